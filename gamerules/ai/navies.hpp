// The computer players' fleets: scrapping ships of outdated types, ordering new ships in the nation's
// ports, the home port each nation's fleets return to, and the small state machine that moves every
// computer-run navy (stay in port, hunt enemy fleets, carry armies and bring them home).
//
// Navies are moved by writing their path and arrival date; the daily movement step does the sailing.
// New ships are naval construction rows, which the economy supplies and completes. Every step here
// runs on the game thread, except update_home_ports, which may run beside other nation refreshes of
// the day because it writes nothing but nation.ai_home_port.
#pragma once
#include <cstdint>

#include "core/state.hpp"

namespace ai {

// Values of navy.ai_activity.
namespace navy_activity {
inline constexpr uint8_t unassigned = 0;
inline constexpr uint8_t awaiting_armies = 1;      // in port, waiting for the armies it is to carry
inline constexpr uint8_t carrying_armies = 2;      // sailing with armies to their destination
inline constexpr uint8_t returning_from_mission = 3;
inline constexpr uint8_t hunting = 4;              // hunting enemy navies
inline constexpr uint8_t returning_home = 5;       // going home from the unassigned state
inline constexpr uint8_t in_home_port = 6;
inline constexpr uint8_t unloading = 7;
inline constexpr uint8_t stranded_armies = 8;      // still carrying armies that found no way ashore
inline constexpr uint8_t count = 9;
} // namespace navy_activity

// Daily: every nation no person runs and not at war scraps its light and big ships of other than the
// best type of their class, and its transports of other than the best transport type in navies that
// carry no army; a nation without a port scraps every ship. Navies in battle keep their ships.
void scrap_obsolete_ships(sys::state& ws);
// Monthly: each computer nation without a naval construction under way orders transports up to a
// third of its naval supply (or up to ten transports), then light and big ships with the rest of its
// supply, one ship per port and pass, nearest ports to the capital first.
void build_ships(sys::state& ws);
// Daily: every computer nation that owns a province takes best_home_port as nation.ai_home_port.
void update_home_ports(sys::state& ws);
// Every eighth day: each computer-run navy that is neither moving nor fighting takes one step of its
// state machine.
void update_navies(sys::state& ws);

// The nation's owned, coastal province under its control with the highest naval base level; on equal
// level the nearer to the capital, then the first in its owned-province list. 0 when there is none.
[[nodiscard]] dcon::province_id best_home_port(sys::state const& ws, dcon::nation_id n);

// Sends the navy to its controller's home port in state `state_after`; at the home port it is in state
// in_home_port, and without a home port or a way there it becomes unassigned.
void send_navy_home(sys::state& ws, dcon::navy_id v, uint8_t state_after);
// Some ship of the navy has strength below one half.
[[nodiscard]] bool navy_has_damaged_ship(sys::state const& ws, dcon::navy_id v);
// No nation on the other side of any of n's wars uses more naval supply than n.
[[nodiscard]] bool naval_supremacy(sys::state const& ws, dcon::nation_id n);
// Sets the navy after the enemy navy nearest to `location`, at most four provinces at a time (state
// hunting). True when it set a course or already stands where that enemy is; false when there is no
// enemy navy or no way to it.
[[nodiscard]] bool hunt_enemy_navy(sys::state& ws, dcon::nation_id n, dcon::province_id location, dcon::navy_id v);
// Every army aboard that has a way by land to its destination takes it (a defensive army goes back on
// defence, an attacking one marches on its target); the navy is then unloading.
void unload_armies(sys::state& ws, dcon::navy_id v);
// Hands every ship and carried army of the navy to the largest other navy of the nation at `location`;
// false, with nothing changed, when there is none.
[[nodiscard]] bool merge_navy_in_port(sys::state& ws, dcon::navy_id v, dcon::province_id location, dcon::nation_id n);

} // namespace ai
