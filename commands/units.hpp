// Commands that reorganise a nation's armies and navies (merge, split by marks, split evenly,
// delete, disband weak regiments), manage leaders (recruit, assign) and switch its military
// automation (mobilisation, rebel hunting, computer control, automatic leaders).
//
// A usable unit is one the source controls that is not retreating. A split that would need
// a new army or navy row while that table is full creates nothing and changes nothing.
#pragma once

#include "core/state.hpp"
#include "commands/payload_fields.hpp"
#include "gamerules/military/unit_order_checks.hpp"

#include <array>
#include <cstdint>

namespace command {

// ---- payloads (after the record's 4-byte header)

struct make_leader_data {
	uint8_t is_general = 0; // non-zero: a general; zero: an admiral
};
static_assert(sizeof(make_leader_data) == 5 - 4);

struct merge_armies_data {
	dcon::army_id kept;
	dcon::army_id merged;
};
static_assert(sizeof(merge_armies_data) == 8 - 4);

struct merge_navies_data {
	dcon::navy_id kept;
	dcon::navy_id merged;
};
static_assert(sizeof(merge_navies_data) == 8 - 4);

struct army_data {
	dcon::army_id army;
	uint8_t unused[4] = {};
};
static_assert(sizeof(army_data) == 10 - 4);

struct navy_data {
	dcon::navy_id navy;
	uint8_t unused[4] = {};
};
static_assert(sizeof(navy_data) == 10 - 4);

inline constexpr size_t split_marks_per_record = 10;

struct mark_regiments_data {
	std::array<dcon::regiment_id, split_marks_per_record> regiments; // 0: an empty entry
};
static_assert(sizeof(mark_regiments_data) == 24 - 4);

struct mark_ships_data {
	std::array<dcon::ship_id, split_marks_per_record> ships;
};
static_assert(sizeof(mark_ships_data) == 24 - 4);

struct change_admiral_data {
	dcon::navy_id navy;
	dcon::leader_id leader; // 0: no admiral
};
static_assert(sizeof(change_admiral_data) == 8 - 4);

struct change_general_data {
	dcon::army_id army;
	dcon::leader_id leader; // 0: no general
};
static_assert(sizeof(change_general_data) == 8 - 4);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<merge_armies_data>{
	COMMAND_FIELD(merge_armies_data, kept),
	COMMAND_FIELD(merge_armies_data, merged)
};
template<> inline constexpr field_list fields_of<merge_navies_data>{
	COMMAND_FIELD(merge_navies_data, kept),
	COMMAND_FIELD(merge_navies_data, merged)
};
template<> inline constexpr field_list fields_of<army_data>{ COMMAND_FIELD(army_data, army) };
template<> inline constexpr field_list fields_of<navy_data>{ COMMAND_FIELD(navy_data, navy) };
template<> inline constexpr field_list fields_of<mark_regiments_data>{
	COMMAND_FIELD(mark_regiments_data, regiments, zero_allowed)
};
template<> inline constexpr field_list fields_of<mark_ships_data>{
	COMMAND_FIELD(mark_ships_data, ships, zero_allowed)
};
template<> inline constexpr field_list fields_of<change_admiral_data>{
	COMMAND_FIELD(change_admiral_data, navy),
	COMMAND_FIELD(change_admiral_data, leader, zero_allowed)
};
template<> inline constexpr field_list fields_of<change_general_data>{
	COMMAND_FIELD(change_general_data, army),
	COMMAND_FIELD(change_general_data, leader, zero_allowed)
};

// ---- leaders

// Whether the source has the leadership points that recruiting a leader costs.
[[nodiscard]] bool can_make_leader(sys::state const& ws, dcon::nation_id source);
void execute_make_leader(sys::state& ws, dcon::nation_id source, make_leader_data const& d);
namespace post {
void make_leader(sys::state& ws, dcon::nation_id source, bool is_general);
} // namespace post

// Whether the unit is usable, out of battle, where the source's navies may go, and the leader is
// none or one of the source's own generals (admirals for a navy). The rules themselves are in
// gamerules/military/unit_order_checks.hpp; these are their forms for the command's payload.
[[nodiscard]] bool can_change_general(sys::state const& ws, dcon::nation_id source, change_general_data const& d);
[[nodiscard]] bool can_change_admiral(sys::state const& ws, dcon::nation_id source, change_admiral_data const& d);
// The leader takes the unit (leaving any unit it led); leader 0 removes the unit's leader.
void execute_change_general(sys::state& ws, dcon::nation_id source, change_general_data const& d);
void execute_change_admiral(sys::state& ws, dcon::nation_id source, change_admiral_data const& d);
namespace post {
void change_general(sys::state& ws, dcon::nation_id source, dcon::army_id a, dcon::leader_id l);
void change_admiral(sys::state& ws, dcon::nation_id source, dcon::navy_id v, dcon::leader_id l);
} // namespace post

// ---- merging

[[nodiscard]] bool can_merge_armies(sys::state const& ws, dcon::nation_id source, merge_armies_data const& d);
[[nodiscard]] bool can_merge_navies(sys::state const& ws, dcon::nation_id source, merge_navies_data const& d);
// Every regiment (ship, carried army) of `merged` moves to `kept`, which takes its leader when it
// has none and stops; `merged` is deleted.
void execute_merge_armies(sys::state& ws, dcon::nation_id source, merge_armies_data const& d);
void execute_merge_navies(sys::state& ws, dcon::nation_id source, merge_navies_data const& d);
namespace post {
void merge_armies(sys::state& ws, dcon::nation_id source, dcon::army_id kept, dcon::army_id merged);
void merge_navies(sys::state& ws, dcon::nation_id source, dcon::navy_id kept, dcon::navy_id merged);
} // namespace post

// ---- splitting

// Flips the split mark of each listed regiment (ship) of the source's units; 0 entries and units of
// other nations are skipped.
void execute_mark_regiments_to_split(sys::state& ws, dcon::nation_id source, mark_regiments_data const& d);
void execute_mark_ships_to_split(sys::state& ws, dcon::nation_id source, mark_ships_data const& d);
namespace post {
void mark_regiments_to_split(sys::state& ws, dcon::nation_id source,
	std::array<dcon::regiment_id, split_marks_per_record> const& regiments);
void mark_ships_to_split(sys::state& ws, dcon::nation_id source, std::array<dcon::ship_id, split_marks_per_record> const& ships);
} // namespace post

// Whether the army (navy) may be split, by marks or evenly.
[[nodiscard]] bool can_split_army(sys::state const& ws, dcon::nation_id source, army_data const& d);
[[nodiscard]] bool can_split_navy(sys::state const& ws, dcon::nation_id source, navy_data const& d);
// The marked regiments (ships) form a new unit where the old one stands; an emptied old unit hands
// its leader to the new one and is deleted.
void execute_split_army(sys::state& ws, dcon::nation_id source, army_data const& d);
void execute_split_navy(sys::state& ws, dcon::nation_id source, navy_data const& d);
// Every second regiment (ship) of each class group forms a new unit where the old one stands.
void execute_evenly_split_army(sys::state& ws, dcon::nation_id source, army_data const& d);
void execute_evenly_split_navy(sys::state& ws, dcon::nation_id source, navy_data const& d);
namespace post {
void split_army(sys::state& ws, dcon::nation_id source, dcon::army_id a);
void split_navy(sys::state& ws, dcon::nation_id source, dcon::navy_id v);
void evenly_split_army(sys::state& ws, dcon::nation_id source, dcon::army_id a);
void evenly_split_navy(sys::state& ws, dcon::nation_id source, dcon::navy_id v);
} // namespace post

// ---- deleting and disbanding

[[nodiscard]] bool can_delete_army(sys::state const& ws, dcon::nation_id source, army_data const& d);
[[nodiscard]] bool can_delete_navy(sys::state const& ws, dcon::nation_id source, navy_data const& d);
void execute_delete_army(sys::state& ws, dcon::nation_id source, army_data const& d);
void execute_delete_navy(sys::state& ws, dcon::nation_id source, navy_data const& d);
namespace post {
void delete_army(sys::state& ws, dcon::nation_id source, dcon::army_id a);
void delete_navy(sys::state& ws, dcon::nation_id source, dcon::navy_id v);
} // namespace post

[[nodiscard]] bool can_disband_undermanned_regiments(sys::state const& ws, dcon::nation_id source, army_data const& d);
// Deletes every regiment of the army without a pop large enough to back it; the army stays.
void execute_disband_undermanned_regiments(sys::state& ws, dcon::nation_id source, army_data const& d);
namespace post {
void disband_undermanned_regiments(sys::state& ws, dcon::nation_id source, dcon::army_id a);
} // namespace post

// ---- military automation (always valid; each acts only for the source's own units)

void execute_toggle_mobilization(sys::state& ws, dcon::nation_id source);
void execute_toggle_rebel_hunting(sys::state& ws, dcon::nation_id source, army_data const& d);
void execute_toggle_unit_ai_control(sys::state& ws, dcon::nation_id source, army_data const& d);
void execute_toggle_mobilized_ai_control(sys::state& ws, dcon::nation_id source);
void execute_toggle_auto_create_leaders(sys::state& ws, dcon::nation_id source);
void execute_toggle_auto_assign_leaders(sys::state& ws, dcon::nation_id source);
namespace post {
void toggle_mobilization(sys::state& ws, dcon::nation_id source);
void toggle_rebel_hunting(sys::state& ws, dcon::nation_id source, dcon::army_id a);
void toggle_unit_ai_control(sys::state& ws, dcon::nation_id source, dcon::army_id a);
void toggle_mobilized_ai_control(sys::state& ws, dcon::nation_id source);
void toggle_auto_create_leaders(sys::state& ws, dcon::nation_id source);
void toggle_auto_assign_leaders(sys::state& ws, dcon::nation_id source);
} // namespace post

} // namespace command
