// The game day: every step after the date has moved, in its fixed order. Every machine of a game
// runs the same steps on the same data, so the order and the conditions are part of the game.
#include "engine/game_day.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/dates.hpp"
#include "core/state.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/ai/alliances.hpp"
#include "gamerules/ai/armies.hpp"
#include "gamerules/ai/budget.hpp"
#include "gamerules/ai/casus_belli.hpp"
#include "gamerules/ai/crisis.hpp"
#include "gamerules/ai/factories.hpp"
#include "gamerules/ai/focuses.hpp"
#include "gamerules/ai/influence.hpp"
#include "gamerules/ai/land_units.hpp"
#include "gamerules/ai/navies.hpp"
#include "gamerules/ai/peace.hpp"
#include "gamerules/ai/reforms.hpp"
#include "gamerules/ai/research.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/events.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/population/demographics.hpp"
#include "gamerules/population/pop_day.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gamerules/queries/nation_queries.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "network/commands/war.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "core/rng.hpp"
#include "serialization/game_files.hpp"

namespace sys {

namespace {

// Land provinces come first: every id below the first sea province.
uint32_t land_province_count(state const& s) noexcept {
	auto const first_sea = s.province_definitions.first_sea_province;
	return first_sea ? uint32_t(first_sea.index()) : s.container.province_size();
}

} // namespace

namespace {

// The six pop-movement plans: made in the first concurrent part, applied after the second. They
// live as long as the program and only grow.
struct movement_plans {
	demographics::pop_move_plan promotion;
	demographics::pop_move_plan assimilation;
	demographics::pop_move_plan internal_migration;
	demographics::pop_move_plan colonial_migration;
	demographics::pop_move_plan emigration;
	demographics::pop_move_plan conversion;
};
movement_plans& plans() {
	static movement_plans p;
	return p;
}

// The slice of pop rows that the work of offset k takes today: (d + k) mod D.
uint32_t slice_of(day_values const& dv, uint32_t k) noexcept {
	return (uint32_t(dv.day) + k) % uint32_t(dv.days_in_month);
}

// Applies the six planned movements one after the other, each on its own slice, in row order.
void apply_pop_movements(state& s, day_values const& dv) {
	uint32_t const D = uint32_t(dv.days_in_month);
	auto& p = plans();
	demographics::apply_promotion(s, p.promotion, slice_of(dv, 6), D);
	if(s.defines.bramo_nurture_religion_assimilation == 0.0f)
		demographics::apply_assimilation_with_religion(s, p.assimilation, slice_of(dv, 7), D);
	else
		demographics::apply_assimilation(s, p.assimilation, slice_of(dv, 7), D);
	demographics::apply_migration(s, p.internal_migration, slice_of(dv, 8), D);
	demographics::apply_migration(s, p.colonial_migration, slice_of(dv, 9), D);
	demographics::apply_emigration(s, p.emigration, slice_of(dv, 10), D);
	demographics::apply_conversion(s, p.conversion, slice_of(dv, 11), D);
}

// The quarterly and yearly pulses: one pick of the on-action list for every nation that owns a
// province, in id order, with the nation as the event's nation and no from slot.
void fire_pulse(state& s, std::vector<fixed_event> const& list) {
	if(list.empty())
		return;
	auto& c = s.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(i);
		if(c.nation_is_valid(n) && !c.province_ownership_of_nation(n).empty())
			event::fire_fixed_event(s, list, n.index(), event::slot_type::nation, n, -1, event::slot_type::none);
	}
}

inline constexpr uint32_t part_a_tasks = 8;
inline constexpr uint32_t part_b_tasks = 8;
inline constexpr uint32_t part_c_tasks = 17;

// Runs body(task) for every task number below `count` on the parallel-for facility.
template<typename F>
void run_tasks(uint32_t count, F const& body) {
	parallel::for_each_range(0, count, [&](size_t first, size_t last) {
		for(size_t t = first; t < last; ++t)
			body(uint32_t(t));
	});
}

// Removes every pop smaller than `limit`, from the highest id down: a deletion moves the last pop
// into the freed row, which the walk has already visited. The rows are first looked at in parallel,
// a block at a time, and the walk goes only through the blocks that hold a pop to remove.
void remove_pops_below(state& s, float limit) {
	auto& c = s.container;
	constexpr uint32_t block = 1024;
	uint32_t const pops = c.pop_size();
	uint32_t const blocks = (pops + block - 1) / block;
	thread_local std::vector<uint8_t> marks_of_thread;
	auto& marked = marks_of_thread;
	marked.assign(blocks, 0);
	float const* const sizes = c.pop.size.rows();
	parallel::for_each_range(0, blocks, [&](size_t first, size_t last) {
		for(size_t b = first; b < last; ++b) {
			bool below = false;
			for(size_t i = b * block; i < std::min(size_t(pops), (b + 1) * block); ++i)
				below |= sizes[i] < limit;
			marked[b] = below ? 1 : 0;
		}
	});
	for(uint32_t b = blocks; b-- > 0;) {
		if(!marked[b])
			continue;
		for(uint32_t i = std::min(pops, (b + 1) * block); i-- > b * block;) {
			auto const p = dcon::pop_id::from_index(i);
			if(c.pop.size[p] < limit)
				c.delete_pop(p);
		}
	}
}

bool owns_a_province(state const& s, dcon::nation_id n) {
	return !s.container.province_ownership_of_nation(n).empty();
}

// Instant research of the console: every listed nation with a current research gets just the points
// that research costs this year.
void instant_research(state& s) {
	auto& c = s.container;
	int32_t const year = s.current_date.to_ymd(s.start_date).year;
	for(auto n : s.console_cheats.instant_research_nations) {
		if(!c.nation_is_valid(n))
			continue;
		auto const t = c.nation.current_research[n];
		if(!t || uint32_t(t.index()) >= c.technology_size())
			continue;
		c.nation.research_points[n] = culture::effective_technology_cost(s, year, n, t);
	}
}

// A national focus with an ideology moves the loyalty of every land province of its state towards
// that ideology, clamped to [-1, 1].
void update_party_loyalty_from_focus(state& s) {
	auto& c = s.container;
	uint32_t const land = land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		auto const si = c.province.state_membership[p];
		if(!si)
			continue;
		auto const focus = c.state_instance.owner_focus[si];
		if(!focus)
			continue;
		auto const ideology = c.national_focus.ideology[focus];
		if(!ideology || uint32_t(ideology.index()) >= c.ideology_size())
			continue;
		float& loyalty = c.province.party_loyalty.get(p, ideology);
		float const v = loyalty + c.national_focus.loyalty_value[focus];
		loyalty = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
	}
}

// Every define-th day, idle armies dig in one step, up to their controller's cap from technology.
void update_dig_in(state& s) {
	float const every = s.defines.dig_in_increase_each_days;
	if(!(every >= 1.0f && every < 2147483648.0f))
		return;
	int32_t const period = int32_t(every);
	if(s.current_date.value % period != 0)
		return;
	auto& c = s.container;
	for(uint32_t i = 0; i < c.army_size(); ++i) {
		auto const a = dcon::army_id::from_index(i);
		if(!c.army_is_valid(a))
			continue;
		if(c.army.is_retreating.get(a) || c.army.black_flag.get(a) || c.army_battle_participation.battle[a] ||
			c.army_transport.navy[a] || c.army.arrival_time[a].is_valid())
			continue;
		float const cap = nations::national_modifier(s, c.army_control.controller[a], national_mod_offsets::dig_in_cap);
		if(!(cap > -2147483648.0f && cap < 2147483648.0f))
			continue;
		if(int32_t(c.army.dig_in[a]) < int32_t(cap) && c.army.dig_in[a] < UINT8_MAX)
			c.army.dig_in[a] = uint8_t(c.army.dig_in[a] + 1);
	}
}

// Day 5: the movements, every pop's rebel membership, then the factions that have no more reason to be.
void rebel_day(state& s) {
	rebel::update_movements(s);
	for(uint32_t i = 0; i < s.container.pop_size(); ++i)
		rebel::update_pop_rebel_membership(s, dcon::pop_id::from_index(i));
	rebel::remove_invalid_factions(s);
}

// Day 23: a nation run by the computer whose civilisation progress reached 1 becomes civilised.
void civilisation_check(state& s) {
	auto& c = s.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(i);
		if(!c.nation_is_valid(n) || c.nation.is_player_controlled.get(n) || c.nation.is_civilized.get(n))
			continue;
		if(nations::national_modifier(s, n, national_mod_offsets::civilization_progress_modifier) >= 1.0f)
			culture::make_civilized(s, n);
	}
}

// Day 29: each great power run by the computer and at peace may join a war on a side it chooses.
void great_power_interventions(state& s) {
	auto const& c = s.container;
	for(size_t i = 0; i < s.great_powers.size(); ++i) {
		auto const gp = s.great_powers[i].nation;
		if(!gp || c.nation.is_player_controlled.get(gp) || c.nation.is_at_war.get(gp))
			continue;
		auto const choice = ai::intervene_in_wars(s, gp);
		if(choice.war)
			command::execute_intervene_in_war(s, gp, { choice.war, choice.join_attackers });
	}
}

void day_of_month_step(state& s, day_values const& dv) {
	switch(dv.day) {
	case 1:
		nations::monthly_update(s);
		economy::prune_factories(s);
		ai::take_ai_decisions(s);
		break;
	case 2:
		provinces::update_blockades(s);
		sys::recompute_all_national_modifiers(s, true);
		sys::recompute_all_province_modifiers(s, true);
		for(uint32_t i = 0; i < s.container.nation_size(); ++i) {
			auto const n = dcon::nation_id::from_index(i);
			if(s.container.nation_is_valid(n))
				economy::bound_budget_settings(s, n);
		}
		break;
	case 3:
		military::update_leaders(s);
		ai::update_war_goals(s);
		break;
	case 4:
		military::reinforce_regiments(s);
		break;
	case 5:
		rebel_day(s);
		break;
	case 6:
		ai::form_alliances(s);
		break;
	case 7:
		ai::update_rivals_and_threats(s);
		break;
	case 8:
		military::apply_attrition_to_all_provinces(s);
		break;
	case 9:
		military::repair_ships(s);
		break;
	case 10:
		provinces::update_crime(s);
		break;
	case 11:
		provinces::decay_nationalism(s);
		break;
	case 12:
		parallel::for_each_range(0, s.container.nation_size(), [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				ai::update_research(s, uint32_t(i));
		});
		rebel::update_armies(s);
		rebel::update_rebel_hunters(s);
		break;
	case 13:
		ai::perform_influence_actions(s);
		break;
	case 14:
		ai::update_national_focuses(s);
		break;
	case 15:
		culture::discover_inventions(s);
		break;
	case 16:
		ai::take_ai_decisions(s);
		break;
	case 17:
		ai::build_ships(s);
		ai::build_units(s);
		break;
	case 18:
		ai::update_factory_construction(s);
		break;
	case 19:
		for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::update_budget(s, n); });
		break;
	case 20:
		nations::update_flashpoints(s);
		break;
	case 21:
		ai::start_colonies(s);
		break;
	case 22:
		ai::update_reforms(s);
		break;
	case 23:
		civilisation_check(s);
		ai::declare_wars(s);
		break;
	case 24:
		rebel::execute_rebel_victories(s);
		rebel::update_armies(s);
		rebel::update_rebel_hunters(s);
		break;
	case 25:
		rebel::update_province_defections(s);
		break;
	case 26:
		ai::make_peace_offers(s);
		break;
	case 27:
		ai::update_crisis_diplomacy(s);
		break;
	case 28:
		rebel::trigger_revolts(s);
		break;
	case 29:
		great_power_interventions(s);
		break;
	case 30:
		rebel::update_armies(s);
		rebel::update_rebel_hunters(s);
		break;
	case 31:
		ai::update_cb_fabrication(s);
		ai::update_ruling_party(s);
		break;
	default:
		break;
	}
}

void month_step(state& s, day_values const& dv) {
	auto& c = s.container;
	switch(dv.month) {
	case 1:
		for(uint32_t i = 0; i < c.nation_size(); ++i) {
			auto const n = dcon::nation_id::from_index(i);
			if(c.nation_is_valid(n) && owns_a_province(s, n))
				politics::recalculate_upper_house(s, n);
		}
		ai::update_influence_targets(s);
		break;
	case 2:
		for(uint32_t i = 0; i < c.state_instance_size(); ++i) {
			auto const si = dcon::state_instance_id::from_index(i);
			if(!c.state_instance_is_valid(si))
				continue;
			auto const capital = c.state_instance.capital[si];
			auto const owner = c.state_ownership.nation[si];
			if(!capital || !owner || !c.province.is_colonial.get(capital) || c.nation.is_player_controlled.get(owner))
				continue;
			if(provinces::can_upgrade_colony_to_state(s, si))
				provinces::upgrade_colonial_state(s, owner, si);
		}
		break;
	case 3:
	case 6:
	case 9:
	case 12:
		fire_pulse(s, s.national_definitions.on_quarterly_pulse);
		break;
	case 4:
		if(dv.year % 2 == 0)
			remove_pops_below(s, 20.0f);
		break;
	case 5:
	case 11:
		ai::prune_alliances(s);
		break;
	case 7:
		ai::update_influence_targets(s);
		break;
	case 10:
		fire_pulse(s, s.national_definitions.on_yearly_pulse);
		break;
	default:
		break;
	}
}

void record_history(state& s) {
	auto& c = s.container;
	size_t const slot = size_t(uint32_t(s.current_date.value) % uint32_t(player_history_days));
	auto const local = s.local_player_nation;
	float stockpile = 0.0f;
	float population = 0.0f;
	if(local && c.nation_is_valid(local)) {
		if(c.commodity_size() > 0)
			stockpile = c.nation.stockpiles.get(local, dcon::commodity_id::from_index(0));
		population = c.nation.demographics.get(local, demographics::key(demographics::total));
	}
	s.player_stockpile_history[slot] = stockpile;
	s.player_demographics_history[slot] = population;
	if(s.current_date.value % 16 == 0) {
		auto const row = dcon::price_record_slot_key::from_index(uint32_t(s.current_date.value / 16) % 256u);
		for(uint32_t i = 0; i < c.commodity_size(); ++i) {
			auto const com = dcon::commodity_id::from_index(i);
			c.commodity.price_record.get(com, row) = c.commodity.current_price[com];
		}
	}
}

void autosave(state& s, day_values const& dv) {
	bool due = false;
	switch(s.user_settings.autosaves) {
	case 1:
		due = dv.month == 1 && dv.day == 1;
		break;
	case 2:
		due = dv.day == 1;
		break;
	case 3:
		due = true;
		break;
	default:
		break;
	}
	// A failed autosave keeps the previous file of its slot; the game goes on.
	if(due)
		(void)write_save_file(s, save_kind::autosave, std::string{});
}

} // namespace

day_values calendar_of(state const& s) {
	auto const ymd = s.current_date.to_ymd(s.start_date);
	int32_t const next_year = ymd.month == 12 ? ymd.year + 1 : ymd.year;
	uint32_t const next_month = ymd.month == 12 ? 1u : uint32_t(ymd.month) + 1u;
	day_values dv;
	dv.year = ymd.year;
	dv.month = ymd.month;
	dv.day = ymd.day;
	dv.days_in_month = days_from_civil(next_year, next_month, 1) - days_from_civil(ymd.year, ymd.month, 1);
	return dv;
}

void concurrent_part_a(day_values const& dv, state& s, uint32_t task) {
	uint32_t const D = uint32_t(dv.days_in_month);
	uint32_t const d = uint32_t(dv.day);
	switch(task) {
	case 0:
		demographics::update_ideology_weights(s, (d + 0) % D, D);
		break;
	case 1:
		demographics::update_issue_weights(s, (d + 1) % D, D);
		break;
	case 2:
		demographics::plan_promotion(s, plans().promotion, slice_of(dv, 6), D);
		break;
	case 3:
		demographics::plan_assimilation(s, plans().assimilation, slice_of(dv, 7), D);
		break;
	case 4:
		demographics::plan_internal_migration(s, plans().internal_migration, slice_of(dv, 8), D);
		break;
	case 5:
		demographics::plan_colonial_migration(s, plans().colonial_migration, slice_of(dv, 9), D);
		break;
	case 6:
		demographics::plan_emigration(s, plans().emigration, slice_of(dv, 10), D);
		break;
	case 7:
		demographics::plan_conversion(s, plans().conversion, slice_of(dv, 11), D);
		break;
	default:
		break;
	}
}

void concurrent_part_b(day_values const& dv, state& s, uint32_t task) {
	uint32_t const D = uint32_t(dv.days_in_month);
	uint32_t const d = uint32_t(dv.day);
	auto& c = s.container;
	switch(task) {
	case 0:
		demographics::blend_all_ideology_support(s, (d + 0) % D, D);
		break;
	case 1:
		demographics::blend_all_issue_support(s, (d + 1) % D, D);
		break;
	case 2:
		demographics::update_militancy(s, slice_of(dv, 2), D);
		break;
	case 3:
		demographics::update_consciousness(s, slice_of(dv, 3), D);
		break;
	case 4:
		demographics::update_literacy(s, slice_of(dv, 4), D);
		break;
	case 5:
		demographics::grow_pops(s, slice_of(dv, 5), D);
		break;
	case 6: {
		uint32_t const land = land_province_count(s);
		for(uint32_t i = 0; i < land; ++i)
			c.province.daily_net_migration[dcon::province_id::from_index(i)] = 0.0f;
		break;
	}
	case 7: {
		uint32_t const land = land_province_count(s);
		for(uint32_t i = 0; i < land; ++i)
			c.province.daily_net_immigration[dcon::province_id::from_index(i)] = 0.0f;
		break;
	}
	default:
		break;
	}
}

void concurrent_part_c(state& s, uint32_t task) {
	switch(task) {
	case 0:
		ai::update_home_ports(s);
		break;
	case 1:
		instant_research(s);
		nations::update_research_points(s);
		break;
	case 2:
		military::update_land_unit_scores(s);
		break;
	case 3:
		military::update_capital_ship_scores(s);
		break;
	case 4:
		nations::update_industrial_scores(s);
		break;
	case 5:
		military::update_naval_supply_points(s);
		break;
	case 6:
		military::update_recruitable_regiments(s);
		break;
	case 7:
		military::update_active_regiments(s);
		break;
	case 8:
		// Both write the pops' employment, which one pop type may take from both: one task runs both.
		economy::update_rgo_employment(s);
		economy::update_factory_employment(s);
		break;
	case 9:
		break;
	case 10:
		nations::update_administrative_efficiency(s);
		rebel::update_factions(s);
		break;
	case 11:
		military::update_leader_deaths(s);
		break;
	case 12:
		update_party_loyalty_from_focus(s);
		break;
	case 13:
		nations::update_flashpoint_tension(s);
		break;
	case 14:
		// The ticking war score reads what its siblings write: the game thread runs it after the part.
		break;
	case 15:
		update_dig_in(s);
		break;
	case 16:
		provinces::update_blockaded_provinces(s);
		break;
	default:
		break;
	}
}

namespace {

// The steps of the day in their order; each takes the day's calendar values.
void step_requests(state& s, day_values const&) {
	diplomatic_message::decline_expired(s);
}
void step_part_a(state& s, day_values const& dv) {
	run_tasks(part_a_tasks, [&](uint32_t t) { concurrent_part_a(dv, s, t); });
}
void step_part_b(state& s, day_values const& dv) {
	run_tasks(part_b_tasks, [&](uint32_t t) { concurrent_part_b(dv, s, t); });
}
void step_pop_movements(state& s, day_values const& dv) {
	apply_pop_movements(s, dv);
}
void step_pop_removal(state& s, day_values const&) {
	remove_pops_below(s, 1.0f);
}
void step_demographics(state& s, day_values const&) {
	demographics::regenerate_in_tick(s);
}
void step_part_c(state& s, day_values const&) {
	run_tasks(part_c_tasks, [&](uint32_t t) { concurrent_part_c(s, t); });
	// It reads what the part's tasks write, so it runs after them on the game thread.
	military::update_ticking_war_score(s);
}
void step_economy(state& s, day_values const&) {
	economy::daily_update(s, true);
}
void step_military(state& s, day_values const&) {
	military::recover_org(s);
	military::update_sieges(s);
	military::update_movement(s);
	military::update_naval_combat(s);
	military::update_land_combat(s);
}
void step_nations(state& s, day_values const& dv) {
	military::advance_mobilizations(s);
	provinces::update_colonization(s);
	military::update_cbs(s);
	event::update_events(s);
	culture::update_research(s, uint32_t(dv.year));
	nations::update_military_scores(s);
	nations::update_rankings(s);
	nations::update_great_powers(s);
	nations::update_influence(s);
	nations::update_crisis(s);
	politics::update_elections(s);
	if(s.current_date.value % 4 == 0)
		ai::update_colonial_investment(s);
	for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::evaluate_province_threats(s, n); });
	for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::assign_army_targets(s, n); });
	ai::scrap_obsolete_ships(s);
}
void step_calendar(state& s, day_values const& dv) {
	day_of_month_step(s, dv);
	military::apply_regiment_damage(s);
	if(dv.day == 1)
		month_step(s, dv);
	switch(s.current_date.value % 8) {
	case 0:
		ai::update_navies(s);
		break;
	case 1:
	case 5:
		ai::update_army_transport(s);
		break;
	case 2:
		ai::merge_regiments(s);
		break;
	case 3:
	case 7:
		ai::move_armies(s);
		break;
	case 4:
		ai::match_armies_with_transports(s);
		break;
	default:
		break;
	}
}
void step_cleanup(state& s, day_values const&) {
	military::update_war_cleanup(s);
	nations::cleanup_dead_nations(s);
	military::update_black_flag_status(s);
	provinces::update_connected_regions(s);
	if(s.province_statistics_dirty) {
		s.province_statistics_dirty = 0;
		provinces::update_nation_province_statistics(s);
	}
	if(s.relation_counts_dirty) {
		s.relation_counts_dirty = 0;
		nations::update_relation_counts(s);
	}
}
void step_history(state& s, day_values const&) {
	record_history(s);
	s.ui_date = s.current_date;
	s.ui_refresh_requested.store(1);
}
void step_autosave(state& s, day_values const& dv) {
	autosave(s, dv);
}

constexpr day_step steps[] = {
	{ "requests", step_requests },
	{ "concurrent part a", step_part_a },
	{ "concurrent part b", step_part_b },
	{ "pop movements", step_pop_movements },
	{ "pop removal", step_pop_removal },
	{ "demographics", step_demographics },
	{ "concurrent part c", step_part_c },
	{ "economy", step_economy },
	{ "military", step_military },
	{ "nations, events, politics", step_nations },
	{ "day and month steps", step_calendar },
	{ "clean-up", step_cleanup },
	{ "history", step_history },
	{ "autosave", step_autosave },
};

} // namespace

std::span<day_step const> game_day_steps() noexcept {
	return steps;
}

void run_game_day(state& s) {
	auto const dv = calendar_of(s);
	parallel::ready_workers const ready;
	for(auto const& step : steps)
		step.run(s, dv);
}

} // namespace sys

namespace provinces {

namespace {

// A crime may strike a province when it is active by default or switched on by the owner, and its
// condition (if any) holds for the province with the owner as `this`.
bool crime_is_candidate(sys::state const& s, dcon::province_id p, dcon::nation_id owner, uint32_t k) {
	auto const& info = s.culture_definitions.crimes[k];
	auto const& active = s.container.nation.active_crime;
	if(!info.available_by_default && !(k < active.key_count() && active.get(owner, dcon::crime_id::from_index(k))))
		return false;
	return !info.trigger || trigger::evaluate(s, info.trigger, p.index(), owner.index(), -1);
}

} // namespace

void update_crime(sys::state& s) {
	auto& c = s.container;
	auto const& crimes = s.culture_definitions.crimes;
	uint32_t const land = sys::land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		auto const owner = c.province_ownership.nation[p];
		if(!owner)
			continue;
		float const f = crime_fighting_percent(s, p);
		float const scaled = f * 256.0f;
		int64_t const threshold = scaled >= 0.0f ? (scaled < 1.0e9f ? int64_t(scaled) : int64_t(1'000'000'000))
			: (scaled > -1.0e9f ? int64_t(scaled) : int64_t(-1'000'000'000)); // a NaN gives 0
		auto const r = rng::random128(s, uint32_t(4u * uint32_t(p.value) - 3u));
		int64_t const roll = int64_t(r.first & 0xFFu);
		auto const current = c.province.crime[p];
		if(roll >= threshold) {
			if(current) {
				c.province.crime[p] = dcon::crime_id{};
				if(!is_overseas(s, p) && c.nation.central_crime_count[owner] > 0)
					c.nation.central_crime_count[owner] = uint16_t(c.nation.central_crime_count[owner] - 1);
			}
			continue;
		}
		if(current)
			continue;
		// The candidates: crimes active by default or switched on by the owner whose condition holds.
		uint32_t candidates = 0;
		for(uint32_t k = 0; k < crimes.size(); ++k) {
			if(crime_is_candidate(s, p, owner, k))
				++candidates;
		}
		if(candidates == 0)
			continue;
		uint64_t pick = r.second % candidates;
		for(uint32_t k = 0; k < crimes.size(); ++k) {
			if(!crime_is_candidate(s, p, owner, k))
				continue;
			if(pick == 0) {
				c.province.crime[p] = dcon::crime_id::from_index(k);
				break;
			}
			--pick;
		}
		if(!is_overseas(s, p) && c.nation.central_crime_count[owner] < UINT16_MAX)
			c.nation.central_crime_count[owner] = uint16_t(c.nation.central_crime_count[owner] + 1);
	}
}

void decay_nationalism(sys::state& s) {
	auto& c = s.container;
	uint32_t const land = sys::land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		float const v = c.province.nationalism[p] - 0.083f;
		c.province.nationalism[p] = v > 0.0f ? v : 0.0f;
	}
}

} // namespace provinces
