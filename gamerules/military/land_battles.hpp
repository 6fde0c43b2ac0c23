// Land battles: starting and joining them when armies arrive, the daily combat on two lines of up
// to 30 regiments a side fed from the reserves, the end of a battle (retreat or removal of the
// losers, battle score, prestige, the report for the local player), the lead nation of each side,
// the deletion of an army, and the score by which leaders are chosen anew for a battle.
//
// Game-thread services, except the daily step of one battle, which `update_land_combat` runs for
// every battle in parallel: a step writes only its own battle, the regiments in its lines and
// reserves and its own result.
#pragma once
#include <array>
#include <cstdint>

#include "core/state.hpp"
#include "queries/military_queries.hpp"

namespace military {

// How a land or naval battle ends.
enum class battle_result : uint8_t {
	indecisive = 0,   // the battle dissolves; nobody wins
	attacker_won = 1,
	defender_won = 2,
};

// What the arriving army crossed to reach the province; matters only for a battle it starts.
enum class crossing_type : uint8_t {
	none = 0,
	river = 1, // the attacker loses 1 on its roll
	sea = 2,   // a landing from ships or a crossing over the sea: the attacker loses 2
};

// The type of a reserve entry (`reserve_regiment::flags`): side and class of the waiting regiment.
namespace reserve_type {
inline constexpr uint16_t defender_infantry = 0;
inline constexpr uint16_t attacker_infantry = 1;
inline constexpr uint16_t defender_cavalry = 2;
inline constexpr uint16_t attacker_cavalry = 3;
inline constexpr uint16_t defender_support = 4;
inline constexpr uint16_t attacker_support = 5;
} // namespace reserve_type

// Slots of each battle line.
inline constexpr uint32_t battle_line_width = 30;
// A battle lost this many days after its start or sooner destroys the losing armies.
inline constexpr int32_t battle_loss_window_days = 11;

// The army is now in the province: it joins a battle there (other than `excluded`) or starts one
// against a hostile army standing there. Retreating, black-flagged and empty armies only move.
void army_arrives_in_province(sys::state& ws, dcon::army_id a, dcon::province_id p, crossing_type crossing,
	dcon::land_battle_id excluded = dcon::land_battle_id{});
// The army joins the battle with its war role (for a battle against rebels: attacker for rebels,
// defender for nations): its regiments enter the reserves and it stops moving.
void add_army_to_battle(sys::state& ws, dcon::army_id a, dcon::land_battle_id b, war_role role);
// Two dice 0-9 from the value's draw of today: the attacker's in the low nibble, the defender's in
// the high one.
[[nodiscard]] uint8_t make_dice_rolls(sys::state const& ws, uint32_t value);
// The share of its damage a side deals by its roll, held within [0, 18]; land and naval battles alike.
[[nodiscard]] float battle_roll_factor(int64_t roll) noexcept;
// The daily combat step of one battle; its result (none while it goes on). Writes only the battle,
// its regiments and the experience of its own regiments, so different battles may run at once.
[[nodiscard]] battle_result land_battle_daily_step(sys::state& ws, dcon::land_battle_id b);
// Moves the occupied slots of one battle line below `width` towards the centre: the even slots and
// the odd slots each keep their order; then an empty centre takes the regiment of slot 1.
void compact_battle_line(std::array<dcon::regiment_id, 30>& line, uint32_t width) noexcept;
// Daily: the combat step of every battle (in parallel), then the battles with a result end, from
// the highest id down.
void update_land_combat(sys::state& ws);
// Ends the battle: the losers retreat or are removed, the winners go on along their paths, the war
// counts the battle and its score, prestige moves, the local player gets a report; the survivors may
// start another battle where they stand; the battle row is deleted.
void end_land_battle(sys::state& ws, dcon::land_battle_id b, battle_result result);
// The nation leading each side; none for a rebel side.
[[nodiscard]] dcon::nation_id get_land_battle_lead_attacker(sys::state const& ws, dcon::land_battle_id b) noexcept;
[[nodiscard]] dcon::nation_id get_land_battle_lead_defender(sys::state const& ws, dcon::land_battle_id b) noexcept;
// Deletes the army with its regiments, ending its battle when no partner stays in it.
void cleanup_army(sys::state& ws, dcon::army_id a);
// How well a leader would lead a battle side: its weighted trait values times (1 + prestige); 0 for
// no leader.
[[nodiscard]] float leader_value_score(sys::state const& ws, dcon::leader_id l) noexcept;
// The leader's prestige moves by delta and stays within [0, 1]; nothing for no leader.
void adjust_leader_prestige(sys::state& ws, dcon::leader_id l, float delta);
// The army takes a retreat path from where it stands; false (nothing changed) for a rebel army or
// when no path exists.
[[nodiscard]] bool retreat_army(sys::state& ws, dcon::army_id a);
// The army loses its controllers and is marked retreating; the daily war clean-up deletes it.
void mark_army_for_removal(sys::state& ws, dcon::army_id a);

} // namespace military
