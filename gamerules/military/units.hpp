// Land and naval units: leaders, regiments raised from pops, supply, unit statistics and scores,
// mobilisation, attrition, losses, organisation, reinforcement and repair.
#pragma once
#include <cstdint>

#include "core/state.hpp"
#include "gamerules/military/attrition_check.hpp"

namespace military {

// Field by field: integers by integer addition, the eight floats by float addition.
inline void add_stats(sys::unit_variable_stats& to, sys::unit_variable_stats const& from) noexcept {
	to.build_time += from.build_time;
	to.default_organisation += from.default_organisation;
	to.maximum_speed += from.maximum_speed;
	to.defence_or_hull += from.defence_or_hull;
	to.attack_or_gun_power += from.attack_or_gun_power;
	to.supply_consumption += from.supply_consumption;
	to.support += from.support;
	to.siege_or_torpedo_attack += from.siege_or_torpedo_attack;
	to.reconnaissance_or_fire_range += from.reconnaissance_or_fire_range;
	to.discipline_or_evasion += from.discipline_or_evasion;
}
inline void subtract_stats(sys::unit_variable_stats& to, sys::unit_variable_stats const& from) noexcept {
	to.build_time -= from.build_time;
	to.default_organisation -= from.default_organisation;
	to.maximum_speed -= from.maximum_speed;
	to.defence_or_hull -= from.defence_or_hull;
	to.attack_or_gun_power -= from.attack_or_gun_power;
	to.supply_consumption -= from.supply_consumption;
	to.support -= from.support;
	to.siege_or_torpedo_attack -= from.siege_or_torpedo_attack;
	to.reconnaissance_or_fire_range -= from.reconnaissance_or_fire_range;
	to.discipline_or_evasion -= from.discipline_or_evasion;
}

// ---- leaders -------------------------------------------------------------------------------

// A new general (or admiral) for n with drawn traits, name and prestige; n's leadership points pay
// the recruit cost. 0, with nothing changed, when the leader table is full.
[[nodiscard]] dcon::leader_id create_leader(sys::state& ws, dcon::nation_id n, bool is_general);
// Tells the local player when one of their commanding leaders dies, then deletes the leader.
void kill_leader(sys::state& ws, dcon::leader_id l);
// Monthly: leadership points, automatic assignment of idle leaders, automatic recruitment.
void update_leaders(sys::state& ws);
// Daily: leaders older than 26 years may die of age (walked from the highest id down).
void update_leader_deaths(sys::state& ws);

// ---- regiments, supply, statistics and scores -----------------------------------------------

// Ships in all navies the nation controls.
[[nodiscard]] int32_t total_ships(sys::state const& ws, dcon::nation_id n) noexcept;
// Every nation's statistics of every unit type := the type's base statistics.
void reset_unit_stats(sys::state& ws);
// Adds each nation's army_base / navy_base statistics into its real land / naval unit types.
void apply_base_unit_stats(sys::state& ws);
// How many regiments of n a province feeds without attrition.
[[nodiscard]] int32_t supply_limit_in_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept;
// Regiments backed by the province's soldier pops.
[[nodiscard]] int32_t regiments_from_province(sys::state const& ws, dcon::province_id p) noexcept;
// Regiments backed by poor non-soldier pops of a non-colonial province (mobilised regiments).
[[nodiscard]] int32_t regiments_from_other_pops_in_province(sys::state const& ws, dcon::province_id p) noexcept;
// Regiments a pop can back: the soldier rule for soldiers, the mobilisation share for the others.
[[nodiscard]] int32_t regiments_possible_from_pop(sys::state const& ws, dcon::pop_id p) noexcept;
// Regiments the province's soldier pops can back together.
[[nodiscard]] int32_t regiments_max_possible_from_province(sys::state const& ws, dcon::province_id p) noexcept;
// The first soldier pop of the culture in the province that can back one more regiment, or none.
[[nodiscard]] dcon::pop_id find_available_soldier_pop(sys::state const& ws, dcon::province_id p, dcon::culture_id c) noexcept;
// Regiments that mobilisation would raise in the province.
[[nodiscard]] int32_t mobilized_regiments_possible_from_province(sys::state const& ws, dcon::province_id p) noexcept;
// Nation results refreshed by the daily tick and after loading; each writes only its own column.
void update_recruitable_regiments(sys::state& ws);
void update_active_regiments(sys::state& ws);
void update_land_unit_scores(sys::state& ws);
void update_capital_ship_scores(sys::state& ws);
void update_naval_supply_points(sys::state& ws);
// The share of the economy left working while mobilised, in [0, 1].
[[nodiscard]] float mobilization_impact(sys::state const& ws, dcon::nation_id n) noexcept;
// A regiment of the type at full strength and organisation with n's starting experience, linked to
// nothing; 0, with nothing changed, when the regiment table is full.
[[nodiscard]] dcon::regiment_id create_regiment(sys::state& ws, dcon::nation_id n, dcon::unit_type_id type);

// ---- mobilisation ---------------------------------------------------------------------------

// Mobilises n and schedules its provinces, nearest to the capital first; nothing when mobilised.
void start_mobilization(sys::state& ws, dcon::nation_id n);
// Demobilises n: every regiment not backed by a soldier pop loses its strength; nothing when not mobilised.
void end_mobilization(sys::state& ws, dcon::nation_id n);
// Daily: raises the regiments of the provinces whose turn has come.
void advance_mobilizations(sys::state& ws);

// ---- attrition ------------------------------------------------------------------------------

// Monthly attrition of the armies in one land province; writes only their regiments.
void apply_attrition(sys::state& ws, dcon::province_id p);
// apply_attrition for every land province at once.
void apply_attrition_to_all_provinces(sys::state& ws);
// The strength share the army would lose per month in the province: 0 or siege_attrition / 100.
[[nodiscard]] float attrition_in_province(sys::state const& ws, dcon::army_id a, dcon::province_id p) noexcept;
// Whether the army suffers attrition where it stands.
[[nodiscard]] bool will_receive_attrition(sys::state const& ws, dcon::army_id a) noexcept;
// Whether an army counts for its province's attrition load: no black flag, not retreating, not
// carried; in a battle only when asked.
[[nodiscard]] inline bool counts_for_attrition(sys::state const& ws, dcon::army_id a, bool with_battles) noexcept {
	auto const& c = ws.container;
	return !c.army.black_flag.get(a) && !c.army.is_retreating.get(a) && !c.army_transport.navy[a] &&
		(with_battles || !c.army_battle_participation.battle[a]);
}
// The regiment count n can keep in the province without attrition (a tooltip value).
[[nodiscard]] float max_regiments_without_attrition(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept;

// ---- losses, organisation, reinforcement and repair -----------------------------------------

// Daily: pending damage becomes pop losses; regiments without strength are removed or kept for reinforcement.
void apply_regiment_damage(sys::state& ws);
// Daily: organisation of armies and navies out of battle rises towards its cap.
void recover_org(sys::state& ws);
// Monthly: armies at rest regain strength from their pops.
void reinforce_regiments(sys::state& ws);
// Monthly: navies at rest in a naval base regain strength.
void repair_ships(sys::state& ws);
// The goods that the army's (navy's) units consume, as commodity and amount pairs up to the first commodity 0.
[[nodiscard]] economy::commodity_set army_supply_consumption(sys::state const& ws, dcon::nation_id n, dcon::army_id a) noexcept;
[[nodiscard]] economy::commodity_set navy_supply_consumption(sys::state const& ws, dcon::nation_id n, dcon::navy_id v) noexcept;

// Every define-th day, idle armies dig in one step, up to their controller's cap from technology.
void update_dig_in(sys::state& s);

} // namespace military
