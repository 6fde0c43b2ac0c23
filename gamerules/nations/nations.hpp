// The rules of nations and diplomacy: alliances and subjects, removal and release of nations,
// prestige, influence and spheres, rankings and great powers, the monthly update and relations,
// national focuses, colonial points and the derived nation values.
#pragma once

#include "core/state.hpp"
#include "queries/nation_queries.hpp"

#include <cstdint>

namespace nations {

// ---- Alliances, subjects, removal and release

// Allies a and b (nothing when a = b); posts the alliance notification unless the local player's
// nation takes part, even when the pair already was allied.
void make_alliance(sys::state& s, dcon::nation_id a, dcon::nation_id b);
// Ends the alliance of a and b when there is one, and then only posts its notification.
void break_alliance(sys::state& s, dcon::nation_id a, dcon::nation_id b);
// The same without a notification; whether there was an alliance to end.
bool end_alliance(sys::state& s, dcon::nation_id a, dcon::nation_id b);
// Makes `subject` a vassal of `overlord`. Refused (nothing changes) for the same nation, a nation that
// owns no province on either side, or an overlord that the subject rules directly or through others.
void make_vassal(sys::state& s, dcon::nation_id subject, dcon::nation_id overlord);
// Frees a subject from its overlord; nothing without one.
void release_vassal(sys::state& s, dcon::nation_id subject);
// Deletes n's influence both ways (with the spheres), ends its alliances and frees its vassals;
// substates stay.
void break_all_diplomatic_ties(sys::state& s, dcon::nation_id n);
// Removes a nation that owns no province: control, leaders, subjects, relations and movements go, the
// row is re-created empty for its identity, and its sphere members are freed with a notification each.
void cleanup_nation(sys::state& s, dcon::nation_id n);
// Releases identity i from nation `from`: the identity's nation (taken from the free slots when it has
// none) receives every province of `from` with a core of i. Nothing for identity 0 or without a slot.
void release_nation(sys::state& s, dcon::national_identity_id i, dcon::nation_id from);
// Deletes every core of identity i in the provinces that n owns.
void remove_cores_in_owned_provinces(sys::state& s, dcon::nation_id n, dcon::national_identity_id i);
// Adds to n's prestige, a gain scaled by its prestige modifier; the result stays in [0, 2^31].
void adjust_prestige(sys::state& s, dcon::nation_id n, float delta);
// What adjust_prestige adds to n's prestige, worked out in double from the scaled amount (the
// float sum that adjust_prestige stores can round it by a fraction); 0 for the null nation.
[[nodiscard]] double prestige_change(sys::state const& s, dcon::nation_id n, float delta);

// ---- Influence and spheres

namespace influence {

// Bits of `gp_relationship.status`.
inline constexpr uint8_t level_mask = 0x07;
inline constexpr uint8_t priority_mask = 0x18;
inline constexpr uint8_t priority_shift = 3;
inline constexpr uint8_t is_discredited = 0x40;
inline constexpr uint8_t is_banned = 0x80;

// Influence levels as stored; their order is hostile < opposed < neutral < cordial < friendly <
// in sphere.
inline constexpr uint8_t level_neutral = 0;
inline constexpr uint8_t level_opposed = 1;
inline constexpr uint8_t level_hostile = 2;
inline constexpr uint8_t level_cordial = 3;
inline constexpr uint8_t level_friendly = 4;
inline constexpr uint8_t level_in_sphere = 5;

// The status byte with its level one step up (down) the order, other bits kept; the ends do not move
// and a level above 5 is returned unchanged.
[[nodiscard]] uint8_t increase_level(uint8_t status) noexcept;
[[nodiscard]] uint8_t decrease_level(uint8_t status) noexcept;
// Level b lies strictly below level a; false when a is hostile or no valid level.
[[nodiscard]] bool is_greater_level(uint8_t a, uint8_t b) noexcept;
// The priority (0 to 3) a great power gives a target.
[[nodiscard]] constexpr uint8_t get_priority(uint8_t status) noexcept {
	return uint8_t((status & priority_mask) >> priority_shift);
}

} // namespace influence

// Whether great power g gains influence in t through relationship r today.
[[nodiscard]] bool can_accumulate_influence_with(sys::state const& s, dcon::nation_id g, dcon::nation_id t,
	dcon::gp_relationship_id r);
// A nation adjacent to t (other than t) is in g's sphere.
[[nodiscard]] bool borders_sphere_member(sys::state const& s, dcon::nation_id g, dcon::nation_id t);
// The sum of the priorities of the targets in which great power g gains influence today.
[[nodiscard]] int32_t influence_total_weight(sys::state const& s, dcon::nation_id g);
// What great power g gains in t through relationship r today, term by term: the bonuses (discredit,
// neighbour, sphere neighbour, other continent, puppet, relations, investment, population,
// relative strength; a divisor define of 0 or less gives 0), the daily base, g's share of it for
// this target (0 without priority or weight) and the gain before the influence cap.
struct influence_terms {
	float bonus[9] = {};
	float base = 0.0f;
	float share = 0.0f;
	float gain = 0.0f;
};
[[nodiscard]] influence_terms influence_gain_terms(sys::state const& s, dcon::nation_id g, dcon::nation_id t,
	dcon::gp_relationship_id r, int32_t total_weight);
// The daily influence step: penalties expire, then each great power spreads its daily gain.
void update_influence(sys::state& s);
// Adds to great power g's influence in t (found or created), moving levels and spheres as the
// influence crosses 0 or the maximum; the result stays within [0, max_influence].
void adjust_influence(sys::state& s, dcon::nation_id g, dcon::nation_id t, float delta);
// Adds to the investment of `investor` in `target`, never below 0.
void adjust_foreign_investment(sys::state& s, dcon::nation_id investor, dcon::nation_id target, float delta);

// ---- Rankings and great powers

// Recomputes `nation.industrial_score` of every live nation (a tenth moves per run once non-zero).
// One owned state's part of the industrial score: its factory workers, the levels and the workforce
// of the nation's factories in it, and what they add (0 without a workforce).
struct state_industry {
	float workers = 0.0f;
	float levels = 0.0f;
	float workforce = 0.0f;
	float score = 0.0f;
};
[[nodiscard]] state_industry state_industrial_score(sys::state const& s, dcon::nation_id n, dcon::state_instance_id st);
void update_industrial_scores(sys::state& s);
// Recomputes `nation.military_score` of every nation slot.
void update_military_scores(sys::state& s);
// Rebuilds `nations_by_rank` (terminated by 0) and `nation.rank`.
void update_rankings(sys::state& s);
// Rebuilds the three per-category lists and ranks: a step of the day and of the refresh after a
// load; the interface only reads them.
void update_ranking_lists(sys::state& s);
// Both of the above at once: the day's step.
void update_all_rankings(sys::state& s);
// Drops the great powers out of rank past their grace period and adds those ranked within the count.
void update_great_powers(sys::state& s);
// The n-th great power (from 0) in rank order, or 0.
[[nodiscard]] dcon::nation_id get_nth_great_power(sys::state const& s, uint16_t n);

// ---- Monthly update and relations

// Adds to the relation of a and b (row found or created) within [-200, 200]; nothing when a owns no
// province.
void adjust_relationship(sys::state& s, dcon::nation_id a, dcon::nation_id b, float delta);
// The monthly drift: within [-200, max(100, old value)].
void adjust_relationship_monthly(sys::state& s, dcon::nation_id a, dcon::nation_id b, float delta);
// Infamy, war exhaustion, plurality, diplomatic and suppression points, relation drift, revanchism.
void monthly_update(sys::state& s);
// Recomputes `nation.revanchism` of every live nation that owns a province.
void update_revanchism(sys::state& s);
// The monthly plurality gain of a consciousness total c over a population T.
[[nodiscard]] float plurality_gain(float total_consciousness, float total_population) noexcept;

// ---- National focuses

// How many focuses n may use, at least 1.
[[nodiscard]] int32_t max_national_focuses(sys::state const& s, dcon::nation_id n);
// The focuses n uses: its flashpoint focus and its focused owned states.
[[nodiscard]] int32_t national_focuses_in_use(sys::state const& s, dcon::nation_id n);
// Whether n may put focus f (0 clears) on state st.
[[nodiscard]] bool can_set_national_focus(sys::state const& s, dcon::nation_id n, dcon::state_instance_id st,
	dcon::national_focus_id f);
// A promotion focus has done its job in state st.
[[nodiscard]] bool promotion_focus_over_limit(sys::state const& s, dcon::state_instance_id st, dcon::national_focus_id f);

// ---- Colonial points (computed on demand)

[[nodiscard]] float colonial_points_from_ships(sys::state const& s, dcon::nation_id n);
[[nodiscard]] float colonial_points_from_naval_bases(sys::state const& s, dcon::nation_id n);
[[nodiscard]] float colonial_points_from_technology(sys::state const& s, dcon::nation_id n);
// 0 for a nation ranked past the colonial rank; the three sources truncated one by one otherwise.
[[nodiscard]] int32_t max_colonial_points(sys::state const& s, dcon::nation_id n);
// Points invested in running colonisations plus the upkeep of colonial provinces.
[[nodiscard]] float used_colonial_points(sys::state const& s, dcon::nation_id n);
// May be negative when the upkeep exceeds the budget.
[[nodiscard]] int32_t free_colonial_points(sys::state const& s, dcon::nation_id n);

// ---- Derived nation values

// Recounts allies, vassals and substates of every nation from the relations.
void update_relation_counts(sys::state& s);
// Recomputes `nation.administrative_efficiency` of every nation slot (parallel).
void update_administrative_efficiency(sys::state& s);
// The research points n gains today.
[[nodiscard]] float daily_research_points(sys::state const& s, dcon::nation_id n);
// Adds each nation's daily research points within its cap (parallel).
void update_research_points(sys::state& s);
// clamp(base + modifier, 0.1, 1).
[[nodiscard]] float tax_efficiency(sys::state const& s, dcon::nation_id n);
[[nodiscard]] float get_foreign_investment_received(sys::state const& s, dcon::nation_id n);
[[nodiscard]] float get_foreign_investment_made(sys::state const& s, dcon::nation_id n);
// After loading: demand satisfaction columns, great-power bits, spheres, last treasury, counts.
void restore_unsaved_nation_values(sys::state& s);
// Scenario building: one state instance per state definition and owner.
void create_initial_state_instances(sys::state& s);

// ---- Availability (the interface's alerts and the commands ask; nothing changes)

// Some decision not hidden from notifications has its potential and allow conditions holding (or
// none) for n, visiting decisions from the last id down.
[[nodiscard]] bool has_decision_available(sys::state const& s, dcon::nation_id n);
// Some option of some political (social) issue may be enacted by n now, issues in list order.
[[nodiscard]] bool has_political_reform_available(sys::state const& s, dcon::nation_id n);
[[nodiscard]] bool has_social_reform_available(sys::state const& s, dcon::nation_id n);
// Past the delay since n's last change, some law of n's kind (issues when civilised, reforms when not)
// may change now.
[[nodiscard]] bool has_reform_available(sys::state const& s, dcon::nation_id n);
// Appends the parties of n's identity that may stand today, in id order.
void get_active_political_parties(sys::state const& s, dcon::nation_id n, std::vector<dcon::political_party_id>& list);

// ---- Reviving and removing nations

// Prepares nation t, coming back to life, from the nation s it emerges from.
void copy_nation_attributes(sys::state& s, dcon::nation_id target, dcon::nation_id source);
// The daily sweep: marked nations that own nothing are removed; orphaned rebel factions are deleted.
void cleanup_dead_nations(sys::state& s);

// Instant research of the console: every listed nation with a current research gets just the points
// that research costs this year.
void apply_instant_research(sys::state& s);

} // namespace nations
