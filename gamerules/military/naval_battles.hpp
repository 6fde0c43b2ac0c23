// Naval battles: a navy entering a sea province with an enemy navy starts or joins a battle; every ship
// holds a slot, picks an enemy, closes in and fires until it sinks or retreats; a side without an
// active ship loses. The end of a battle moves war score and prestige, tells the local player and
// sends the losers home or removes them. Game-thread services except where a comment says otherwise.
#pragma once
#include <cstdint>

#include "core/state.hpp"
#include "gamerules/military/land_battles.hpp"
#include "queries/military_queries.hpp"

namespace military {

// ---- the slot of one ship in a battle (military::ship_in_battle) ----------------------------

// What a ship in a battle is doing; states 1 to 4 are active.
enum class ship_state : uint8_t { sunk = 0, seeking = 1, approaching = 2, engaged = 3, retreating = 4, retreated = 5 };
// The class a ship fights as.
enum class ship_class : uint8_t { transport = 0, big = 1, light = 2 };

// Layout of ship_in_battle.flags: distance in bits 0-9 (0 to 1000), state in bits 10-12, the
// attacking side in bit 13, the class in bits 14-15.
inline constexpr uint16_t ship_distance_mask = 0x03FF;
inline constexpr uint16_t ship_state_shift = 10;
inline constexpr uint16_t ship_state_mask = 0x1C00;
inline constexpr uint16_t ship_attacker_bit = 0x2000;
inline constexpr uint16_t ship_class_shift = 14;
inline constexpr uint16_t ship_class_mask = 0xC000;
// Distance at which a ship joins a battle.
inline constexpr uint16_t ship_max_distance = 1000;

constexpr uint16_t ship_distance(ship_in_battle const& s) noexcept {
	return uint16_t(s.flags & ship_distance_mask);
}
constexpr ship_state get_ship_state(ship_in_battle const& s) noexcept {
	return ship_state((s.flags & ship_state_mask) >> ship_state_shift);
}
constexpr bool ship_is_attacker(ship_in_battle const& s) noexcept {
	return (s.flags & ship_attacker_bit) != 0;
}
constexpr ship_class get_ship_class(ship_in_battle const& s) noexcept {
	return ship_class((s.flags & ship_class_mask) >> ship_class_shift);
}
constexpr bool ship_is_active(ship_in_battle const& s) noexcept {
	auto const st = get_ship_state(s);
	return st >= ship_state::seeking && st <= ship_state::retreating;
}
constexpr void set_ship_distance(ship_in_battle& s, uint32_t d) noexcept {
	s.flags = uint16_t((s.flags & ~ship_distance_mask) | (d > ship_max_distance ? ship_max_distance : d));
}
constexpr void set_ship_state(ship_in_battle& s, ship_state st) noexcept {
	s.flags = uint16_t((s.flags & ~ship_state_mask) | (uint16_t(st) << ship_state_shift));
}
// The flags of a ship joining a battle: distance 1000, seeking (0x67E8 for an attacking big ship).
constexpr uint16_t joining_ship_flags(bool attacker, ship_class cls) noexcept {
	return uint16_t(ship_max_distance | (uint16_t(ship_state::seeking) << ship_state_shift) |
		(attacker ? ship_attacker_bit : 0) | (uint16_t(cls) << ship_class_shift));
}
static_assert(joining_ship_flags(true, ship_class::big) == 0x67E8);
static_assert(joining_ship_flags(false, ship_class::light) == 0x87E8);

// ---- services -------------------------------------------------------------------------------

// The navy is now in the province; at sea it joins a battle there (other than `excluded`) or starts
// one against an enemy navy.
void navy_arrives_in_province(sys::state& ws, dcon::navy_id v, dcon::province_id p, dcon::naval_battle_id excluded);
// Adds the navy's ships to the battle on the side of its war role (attacker or defender of the war).
void add_navy_to_battle(sys::state& ws, dcon::navy_id v, dcon::naval_battle_id b, war_role role);
// Daily: the combat step of every battle (in parallel), then the ends of the battles with a result
// from the highest id down, then the deletion of sunk ships.
void update_naval_combat(sys::state& ws);
// Ends the battle: with a winner, score, prestige and the report; losers retreat or are removed;
// the battle row is deleted.
void end_naval_battle(sys::state& ws, dcon::naval_battle_id b, battle_result result);
// The nation leading the attacking (defending) side: its admiral's nation, else the controller of
// the side's first navy; none when the side has neither.
[[nodiscard]] dcon::nation_id get_naval_battle_lead_attacker(sys::state const& ws, dcon::naval_battle_id b) noexcept;
[[nodiscard]] dcon::nation_id get_naval_battle_lead_defender(sys::state const& ws, dcon::naval_battle_id b) noexcept;
// Deletes the navy with its ships and the armies it carries, ending its battle when it held it alone.
void cleanup_navy(sys::state& ws, dcon::navy_id v);
// Sends the navy home along a retreat path; false (nothing changed) without controller or path.
[[nodiscard]] bool retreat_navy(sys::state& ws, dcon::navy_id v);

} // namespace military
