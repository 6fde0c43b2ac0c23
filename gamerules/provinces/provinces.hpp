// The rules of provinces: ownership, control and cores; connected regions, per-nation province
// statistics, blockades and state administration; colonisation and colonial states.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "gamerules/provinces/eligibility.hpp"
#include "gamerules/provinces/paths.hpp"
#include "queries/state_queries.hpp"

namespace sys {
struct state;
}

namespace provinces {

// --- Ownership, control and cores -----------------------------------------------------------------

// The province lies on another continent than its owner's capital and in another connected region.
[[nodiscard]] bool is_overseas(sys::state const& ws, dcon::province_id p) noexcept;
// The nation's capital: its identity's capital when owned, else the best owned province (cores first,
// then population); the first owned province when none qualifies; 0 only when it owns nothing.
[[nodiscard]] dcon::province_id pick_capital(sys::state const& ws, dcon::nation_id n) noexcept;
// Gives military control of the province to n (0: no nation), keeping the owner's counters current.
void set_province_controller(sys::state& ws, dcon::province_id p, dcon::nation_id n);
// Gives the province to n (0: nobody) with all side effects on states, pops, units and buildings.
// False, with nothing changed, when n needs a new state instance there and none is free.
[[nodiscard]] bool change_province_owner(sys::state& ws, dcon::province_id p, dcon::nation_id n);
// The change of owner of a peace treaty: research points, conquest militancy and nationalism.
// False, with nothing changed, when the change of owner is refused.
[[nodiscard]] bool conquer_province(sys::state& ws, dcon::province_id p, dcon::nation_id n);
// Adds the identity's core to the province; false when either id is null or no core row is free.
[[nodiscard]] bool add_core(sys::state& ws, dcon::province_id p, dcon::national_identity_id identity);
// Removes the identity's core from the province, if it has one.
void remove_core(sys::state& ws, dcon::province_id p, dcon::national_identity_id identity);
// Sets the province's resource good; farm and mine workers follow a change between farmed and mined.
void set_rgo(sys::state& ws, dcon::province_id p, dcon::commodity_id good);

// --- Connected regions, statistics, blockades, administration ---------------------------------------

// Renumbers the connected regions of same-owner land and the nation adjacencies, when ownership changed.
void update_connected_regions(sys::state& ws);
// Recounts every nation's province counters, core flags, capitals and state capitals.
void update_nation_province_statistics(sys::state& ws);
// Recomputes the blockade flag of every land province.
void update_blockaded_provinces(sys::state& ws);
// Recounts the blockaded central provinces of every nation.
void update_blockades(sys::state& ws);
// After a load: coast flags, state naval-base claims, blockades and statistics.
void refresh_coast_and_ports(sys::state& ws);
// Population of the state's bureaucrats of primary or accepted culture in the owner's provinces.
[[nodiscard]] float state_bureaucrat_population(sys::state const& ws, dcon::state_instance_id s) noexcept;
// Administrative efficiency of a state, in [0, 1].
[[nodiscard]] float state_admin_efficiency(sys::state const& ws, dcon::state_instance_id s) noexcept;
// The share of crime a province's administration fights.
[[nodiscard]] float crime_fighting_percent(sys::state const& ws, dcon::province_id p) noexcept;
// The same for a province of that owner in a state of that administrative efficiency.
[[nodiscard]] float crime_fighting_percent_of(sys::state const& ws, dcon::nation_id owner, float state_efficiency) noexcept;

// --- Colonisation ----------------------------------------------------------------------------------

// The nation colonises the state definition.
[[nodiscard]] bool is_colonizing(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) noexcept;
// Some unowned province of the state definition touches land of n or of one of n's subjects.
[[nodiscard]] bool is_adjacent_for_colony(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d);
// The nation may start colonising the state definition.
[[nodiscard]] bool can_start_colony(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d);
// The same tests with the free points and the coastal target given by the caller; reports adjacency.
[[nodiscard]] bool can_start_colony_with_budget(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d,
	int32_t free_points, dcon::province_id coastal_target, bool& adjacent);
// The nation may put more points into its colonisation of the state definition.
[[nodiscard]] bool can_invest_in_colony(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d);
// Puts the next investment into the nation's colonisation and advances the race.
void increase_colonial_investment(sys::state& ws, dcon::nation_id n, dcon::state_definition_id d);
// The daily progress of every colonisation.
void update_colonization(sys::state& ws);
// Some province of the state owned by its owner borders n or one of n's subjects.
[[nodiscard]] bool state_borders_nation(sys::state const& ws, dcon::nation_id n, dcon::state_instance_id s) noexcept;
// Colonial points the upgrade of a colonial state to a regular one costs.
[[nodiscard]] float colony_upgrade_cost(sys::state const& ws, dcon::state_instance_id s);
// The colonial state may become a regular state now.
[[nodiscard]] bool can_upgrade_colony_to_state(sys::state const& ws, dcon::state_instance_id s);
// Turns the colonial state into a regular state of its owner n.
void upgrade_colonial_state(sys::state& ws, dcon::nation_id n, dcon::state_instance_id s);
// Every colonial state of a nation run by the computer that may become a state becomes one.
void upgrade_computer_colonies(sys::state& ws);

// Every owned land province clears its crime or may gain one, by its crime fighting.
void update_crime(sys::state& s);
// Every land province's nationalism decays by 0.083, not below 0.
void decay_nationalism(sys::state& s);

} // namespace provinces
