#pragma once
// The constants of the pops' daily militancy, consciousness, literacy, growth and move rules, shared by
// the daily updates and by the estimates of the same changes that the nation's figures show.

namespace demographics {

// A needs satisfaction above this raises militancy by the define for that need, one below it lowers it.
inline constexpr float needs_neutral_point = 0.5f;
// Militancy grows by this x the reform define x the pop's political plus social reform desire (not in
// colonies).
inline constexpr float reform_desire_militancy = 0.25f;
// Overseas pops' militancy: this x the overseas define x (overseas_base - the owner's overseas penalty x
// spending level).
inline constexpr float overseas_militancy_scale = 2.0f;
inline constexpr float overseas_base = 0.5f;
// The owner's plurality is divided by this in the consciousness from literacy ...
inline constexpr float plurality_divisor = 10.0f;
// ... and that whole term by this.
inline constexpr float literacy_consciousness_divisor = 10.0f;
// Literacy grows by the literacy change speed define x this x the clergy ramp x the education factor.
inline constexpr float literacy_speed_scale = 0.01f;
// Literacy never falls below this.
inline constexpr float least_literacy = 0.01f;
// The life rating that pop growth counts is capped at this.
inline constexpr float growth_life_rating_cap = 40.0f;
// The growth from life rating is multiplied by (life needs - starvation limit) x this.
inline constexpr float growth_life_needs_scale = 4.0f;
// The growth modifiers of province and nation count this share.
inline constexpr float growth_modifier_scale = 0.1f;
// Assimilation is divided by this unless the pop's culture group is marked overseas ...
inline constexpr float assimilation_group_divisor = 10.0f;
// ... and by this once for every core of the province whose identity has the pop's culture as its primary.
inline constexpr float assimilation_core_divisor = 100.0f;
// A demoting artisan pop moves this many times as many people.
inline constexpr float artisan_demotion_scale = 10.0f;
// A planned move of fewer people than this is not planned.
inline constexpr float least_planned_move = 0.001f;

} // namespace demographics
