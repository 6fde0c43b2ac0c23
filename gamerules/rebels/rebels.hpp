// Movements and rebels: pops that band together for an issue option or a people's independence
// inside their nation, militant pops that join rebel factions, factions that rise in revolt, rebel
// victories, provinces that defect to the nation the rebels fight for, the roaming of rebel armies and
// the player's rebel hunters.
//
// Everything here runs on the game thread, except `update_factions` (a daily parallel task that writes
// only faction columns) and the per-army step of `update_armies` (one army per task).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/state.hpp"

namespace rebel {

// ---- rebel type enumerations (as read from the rebel types file) ----

// `rebel_type.defection`
inline constexpr uint8_t defection_none = 0;
inline constexpr uint8_t defection_culture = 1;
inline constexpr uint8_t defection_culture_group = 2;
inline constexpr uint8_t defection_religion = 3;
inline constexpr uint8_t defection_ideology = 4;
inline constexpr uint8_t defection_any = 5;
inline constexpr uint8_t defection_pan_nationalist = 6;
// `rebel_type.independence`
inline constexpr uint8_t independence_none = 0;
inline constexpr uint8_t independence_culture = 1;
inline constexpr uint8_t independence_culture_group = 2;
inline constexpr uint8_t independence_religion = 3;
inline constexpr uint8_t independence_colonial = 4;
inline constexpr uint8_t independence_any = 5;
inline constexpr uint8_t independence_pan_nationalist = 6;
// `rebel_type.area`
inline constexpr uint8_t area_none = 0;
inline constexpr uint8_t area_nation = 1;
inline constexpr uint8_t area_culture = 2;
inline constexpr uint8_t area_nation_culture = 3;
inline constexpr uint8_t area_nation_religion = 4;
inline constexpr uint8_t area_religion = 5;
inline constexpr uint8_t area_culture_group = 6;
inline constexpr uint8_t area_all = 7;

// ---- movements ----

// The first movement of n demanding the option (identity), in n's list order; 0 when none.
[[nodiscard]] dcon::movement_id get_movement_by_issue_option(sys::state const& s, dcon::nation_id n,
	dcon::issue_option_id o);
[[nodiscard]] dcon::movement_id get_movement_by_independence(sys::state const& s, dcon::nation_id n,
	dcon::national_identity_id i);
// Moves the pop into the movement (leaving its old one), adding size x support to the movement's support.
void add_pop_to_movement(sys::state& s, dcon::pop_id p, dcon::movement_id m);
// Takes the pop out of its movement, if any, subtracting its contribution.
void remove_pop_from_movement(sys::state& s, dcon::pop_id p);
// Whether n's pops may demand the option: not the current option, adjacent for next-step-only issues,
// and its allow condition (if any) holds for n.
[[nodiscard]] bool movement_goal_is_valid(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o);
// The suppress-movement command: raises the transient radicalism, sets the members' consciousness to 1
// and empties the movement.
void suppress_movement(sys::state& s, dcon::nation_id n, dcon::movement_id m);
// One pop's monthly decision to leave, keep or join a movement.
void update_pop_movement(sys::state& s, dcon::pop_id p);
// The monthly step (day 5): every pop's movement, validity, values, collapse of radical movements.
void update_movements(sys::state& s);
// Recomputes every movement's support and radicalism (also after a load).
void update_movement_values(sys::state& s);
// The largest nationalism of n's provinces that are cores of an independence movement's identity; 0 for
// an issue movement.
[[nodiscard]] float nationalism_of_movement(sys::state const& s, dcon::movement_id m);

// ---- rebel factions and revolts ----

// Regiments a pop of the given size could raise: size / pop_size_per_regiment, truncated.
[[nodiscard]] int32_t regiment_worth(sys::state const& s, dcon::pop_id p) noexcept;
// Moves the pop into the faction (leaving its old one), adding its regiment worth.
void add_pop_to_faction(sys::state& s, dcon::pop_id p, dcon::rebel_faction_id f);
// Takes the pop out of its faction, if any, subtracting its current regiment worth.
void remove_pop_from_faction(sys::state& s, dcon::pop_id p);
// Whether the pop fits an existing faction.
[[nodiscard]] bool pop_fits_faction(sys::state const& s, dcon::pop_id p, dcon::rebel_faction_id f);
// Whether the pop could found a faction of the type.
[[nodiscard]] bool pop_can_form_faction(sys::state const& s, dcon::pop_id p, dcon::rebel_type_id t);
// One pop's day-5 faction membership (leave, join, or found a faction).
void update_pop_rebel_membership(sys::state& s, dcon::pop_id p);
// The same for every pop, in id order.
void update_all_pop_rebel_memberships(sys::state& s);
// Day 5, after every pop: factions without pops go, and factions fighting for their own nation's
// identity calm their pops and go.
void remove_invalid_factions(sys::state& s);
// Daily: every faction's possible regiments and organisation (parallel over factions).
void update_factions(sys::state& s);
// Regiments in all armies the faction controls.
[[nodiscard]] int32_t get_faction_active_regiments(sys::state const& s, dcon::rebel_faction_id f);
// The monthly chance in [0, 1] that the faction rises.
[[nodiscard]] float get_faction_revolt_chance(sys::state const& s, dcon::rebel_faction_id f);
// Day 28: factions roll and the risen ones raise rebel regiments from their pops.
void trigger_revolts(sys::state& s);
// The army of the faction in the province that is not in a battle, else a new one there (recorded
// among the newly raised armies); 0 when no army row is free.
[[nodiscard]] dcon::army_id find_or_create_rebel_army(sys::state& s, dcon::rebel_faction_id f,
	dcon::province_id p);
// Hands the provinces the faction controls back to their owners and deletes the faction.
void delete_faction(sys::state& s, dcon::rebel_faction_id f);
// The faction's display name, for the interface and the revolt message: its type's name with the
// variables "country", "country_adj", "culture", "religion", "indep" and "union_adj" substituted.
[[nodiscard]] std::string rebel_name(sys::state const& s, dcon::rebel_faction_id f);
// The text keys rebel_name substitutes (0 where a variable has no value).
struct rebel_name_keys {
	dcon::text_key country_adjective; // the government's adjective when localised, else the identity's
	dcon::text_key culture;           // the faction's culture, else the nation's primary culture
	dcon::text_key religion;          // the faction's religion
	dcon::text_key independence;      // the adjective of the defection target
	dcon::text_key union_adjective;   // the defection target's, else the primary culture group's union
};
[[nodiscard]] rebel_name_keys rebel_name_substitutions(sys::state const& s, dcon::rebel_faction_id f);

// What the message of a revolt tells, taken when the faction rose: its name, and each province
// holding its armies (in the order of its army list, each once) with the number of them there.
struct revolt_record {
	std::string name;
	std::vector<std::pair<dcon::province_id, int32_t>> armies;
};
[[nodiscard]] revolt_record revolt_of(sys::state const& s, dcon::rebel_faction_id f);
// The body of that message: "msg_revolt_1" with the name, then a line per province ("Province (2)").
void revolt_message_text(sys::state& s, text::layout_base& w, revolt_record const& r);

// ---- rebel victories and defection ----

// Day 24: factions whose demands condition holds enforce their demands and dissolve.
void execute_rebel_victories(sys::state& s);
// What the message of a rebel victory tells, taken when it was enforced: the rebels' type, the
// prestige the nation lost and the government it was given (0 for none).
struct rebel_victory {
	dcon::rebel_type_id type;
	float prestige_change = 0.0f;
	dcon::government_type_id government;
	dcon::nation_id nation;
	// The random pair the demands ran with.
	uint32_t random_first = 0;
	uint32_t random_second = 0;
};
// The body of that message: the lines "msg_rebels_win_1" to "msg_rebels_win_6" that apply, the last
// followed by the description of the demands (the nation as primary and this slot, no from slot).
void rebels_win_message_text(sys::state& s, text::layout_base& w, rebel_victory const& v);
// Day 25: rebel-held provinces pass, after their type's delay, to the nation the rebels fight for.
void update_province_defections(sys::state& s);
// The nation that receives province p from faction f's rebels (reviving one if needed); 0 for none.
[[nodiscard]] dcon::nation_id get_defection_nation(sys::state& s, dcon::province_id p, dcon::rebel_faction_id f);

// ---- rebel armies and hunters ----

// Whether the province lies in the area the faction's type cares about.
[[nodiscard]] bool province_in_faction_area(sys::state const& s, dcon::province_id p, dcon::rebel_faction_id f);
// One rebel army's choice of the neighbour it moves to next.
void update_army(sys::state& s, dcon::army_id a);
// Days 24 and 30: every rebel army's step (parallel over armies).
void update_armies(sys::state& s);
// A province of n with rebels in it, and the rebels' strength there.
struct rebel_target {
	dcon::province_id province;
	float strength = 0.0f;
};
// Appends the provinces n owns that rebels hold or stand in.
void get_rebel_targets(sys::state const& s, dcon::nation_id n, std::vector<rebel_target>& out);
// Days 12, 24 and 30: players' idle rebel hunters go after rebels, the others go home.
void update_rebel_hunters(sys::state& s);

} // namespace rebel
