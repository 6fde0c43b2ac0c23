// Movement orders of armies and navies: moving along a route (appended to the current one or
// replacing it), embarking on and disembarking from a transport fleet, and leaving a battle.
//
// A unit's path lists provinces from its final destination (element 0) back to the next province it
// enters (the last element); a new leg is written in front of the old route so that the unit first
// finishes what it was doing. A unit may leave a battle by command only once the battle is more
// than 11 days old.
#pragma once

#include "core/state.hpp"
#include "commands/payload_fields.hpp"
#include "gamerules/provinces/paths.hpp"

#include <cstdint>
#include <span>

namespace command {

// ---- payloads (after the record's 4-byte header)

struct move_army_data {
	dcon::army_id army;
	dcon::province_id destination;
	uint8_t reset = 0; // non-zero: replace the route; zero: append to it
	uint8_t padding = 0;
};
static_assert(sizeof(move_army_data) == 10 - 4);

struct move_navy_data {
	dcon::navy_id navy;
	dcon::province_id destination;
	uint8_t reset = 0;
	uint8_t padding = 0;
};
static_assert(sizeof(move_navy_data) == 10 - 4);

struct embark_army_data {
	dcon::army_id army;
	uint8_t unused[4] = {};
};
static_assert(sizeof(embark_army_data) == 10 - 4);

struct naval_battle_data {
	dcon::naval_battle_id battle;
};
static_assert(sizeof(naval_battle_data) == 6 - 4);

struct land_battle_data {
	dcon::land_battle_id battle;
};
static_assert(sizeof(land_battle_data) == 6 - 4);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<move_army_data>{
	COMMAND_FIELD(move_army_data, army),
	COMMAND_FIELD(move_army_data, destination)
};
template<> inline constexpr field_list fields_of<move_navy_data>{
	COMMAND_FIELD(move_navy_data, navy),
	COMMAND_FIELD(move_navy_data, destination)
};
template<> inline constexpr field_list fields_of<embark_army_data>{ COMMAND_FIELD(embark_army_data, army) };
template<> inline constexpr field_list fields_of<naval_battle_data>{ COMMAND_FIELD(naval_battle_data, battle) };
template<> inline constexpr field_list fields_of<land_battle_data>{ COMMAND_FIELD(land_battle_data, battle) };

// ---- the battle age rule

// Whether a unit may leave a battle that started on `start` by command today: only once more than
// 11 days have passed since the start.
[[nodiscard]] bool battle_allows_leaving(sys::state const& ws, sys::date start) noexcept;

// ---- move_army (61), move_navy (62)

// The route the army would take to `destination` (target first, next province last); empty when the
// order is not allowed. The span lives in `b` until its next search. Also the map's route preview.
[[nodiscard]] std::span<dcon::province_id const> can_move_army(provinces::path_buffers& b, sys::state const& ws,
	dcon::nation_id source, dcon::army_id a, dcon::province_id destination);
// The same with the calling thread's scratch, returned as a copy.
[[nodiscard]] provinces::path can_move_army(sys::state const& ws, dcon::nation_id source, dcon::army_id a,
	dcon::province_id destination);
// The navy's route to `destination`; empty when the order is not allowed.
[[nodiscard]] std::span<dcon::province_id const> can_move_navy(provinces::path_buffers& b, sys::state const& ws,
	dcon::nation_id source, dcon::navy_id v, dcon::province_id destination);
[[nodiscard]] provinces::path can_move_navy(sys::state const& ws, dcon::nation_id source, dcon::navy_id v,
	dcon::province_id destination);
// The command's rule: the order finds a route.
[[nodiscard]] bool can_move_army(sys::state const& ws, dcon::nation_id source, move_army_data const& d);
[[nodiscard]] bool can_move_navy(sys::state const& ws, dcon::nation_id source, move_navy_data const& d);
// Gives the army its new leg (destination 0 stops it); an army in a land battle retreats from it.
void execute_move_army(sys::state& ws, dcon::nation_id source, move_army_data const& d);
// Gives the navy its new leg; a navy in a naval battle retreats from it.
void execute_move_navy(sys::state& ws, dcon::nation_id source, move_navy_data const& d);
namespace post {
void move_army(sys::state& ws, dcon::nation_id source, dcon::army_id a, dcon::province_id destination, bool reset);
void move_navy(sys::state& ws, dcon::nation_id source, dcon::navy_id v, dcon::province_id destination, bool reset);
} // namespace post

// ---- embark_army (63)

// Whether the army may board a fleet where it stands, or leave the one that carries it.
[[nodiscard]] bool can_embark_army(sys::state const& ws, dcon::nation_id source, embark_army_data const& d);
// Disembarks a carried army, else boards the first fleet there with room for it.
void execute_embark_army(sys::state& ws, dcon::nation_id source, embark_army_data const& d);
namespace post {
void embark_army(sys::state& ws, dcon::nation_id source, dcon::army_id a);
} // namespace post

// ---- retreat_from_naval_battle (72), retreat_from_land_battle (73)

// Whether the source leads a side of the battle and the battle is old enough to leave.
[[nodiscard]] bool can_retreat_from_naval_battle(sys::state const& ws, dcon::nation_id source,
	naval_battle_data const& d);
[[nodiscard]] bool can_retreat_from_land_battle(sys::state const& ws, dcon::nation_id source,
	land_battle_data const& d);
// Ends the battle at once as lost by the source's side.
void execute_retreat_from_naval_battle(sys::state& ws, dcon::nation_id source, naval_battle_data const& d);
void execute_retreat_from_land_battle(sys::state& ws, dcon::nation_id source, land_battle_data const& d);
namespace post {
void retreat_from_naval_battle(sys::state& ws, dcon::nation_id source, dcon::naval_battle_id b);
void retreat_from_land_battle(sys::state& ws, dcon::nation_id source, dcon::land_battle_id b);
} // namespace post

} // namespace command
