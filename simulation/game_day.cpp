// The game day: one schedule of named steps in their fixed order, each with the days it runs on, and
// the three parallel sections. Every machine of a game runs the same steps on the same data, so the
// order and the days are part of the game; the rules themselves live in their folders.
#include "simulation/game_day.hpp"
#include "core/settings/user_settings.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/ai_orders/orders.hpp"
#include "commands/save_notices.hpp"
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
#include "gamerules/events/events.hpp"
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
#include "gamerules/rebels/rebels.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/pop_groups.hpp"
#include "serialization/game_files.hpp"

namespace sys {

namespace {

// The slice of pop rows that the work of offset k takes today: (d + k) mod D.
uint32_t slice_of(day_values const& dv, uint32_t k) noexcept {
	return (uint32_t(dv.day) + k) % uint32_t(dv.days_in_month);
}
uint32_t days_of(day_values const& dv) noexcept {
	return uint32_t(dv.days_in_month);
}

// ---- the first section: support weights and the six pop-movement plans ----------------------------

// The costliest first: the workers take them in this order.
constexpr day_task section_a[] = {
	{ "emigration plan", [](state& s, day_values const& dv) {
		demographics::plan_emigration(s, s.pop_movement_plans.emigration, slice_of(dv, 10), days_of(dv)); },
		{ "pop_movement_plans.emigration" } },
	{ "internal migration plan", [](state& s, day_values const& dv) {
		demographics::plan_internal_migration(s, s.pop_movement_plans.internal_migration, slice_of(dv, 8), days_of(dv)); },
		{ "pop_movement_plans.internal_migration" } },
	{ "ideology weights", [](state& s, day_values const& dv) { demographics::update_ideology_weights(s, slice_of(dv, 0), days_of(dv)); },
		{ "ideology_support_weights" } },
	{ "issue weights", [](state& s, day_values const& dv) { demographics::update_issue_weights(s, slice_of(dv, 1), days_of(dv)); },
		{ "issue_support_weights" } },
	{ "promotion plan", [](state& s, day_values const& dv) {
		demographics::plan_promotion(s, s.pop_movement_plans.promotion, slice_of(dv, 6), days_of(dv)); },
		{ "pop_movement_plans.promotion" } },
	{ "assimilation plan", [](state& s, day_values const& dv) {
		demographics::plan_assimilation(s, s.pop_movement_plans.assimilation, slice_of(dv, 7), days_of(dv)); },
		{ "pop_movement_plans.assimilation" } },
	{ "colonial migration plan", [](state& s, day_values const& dv) {
		demographics::plan_colonial_migration(s, s.pop_movement_plans.colonial_migration, slice_of(dv, 9), days_of(dv)); },
		{ "pop_movement_plans.colonial_migration" } },
	{ "conversion plan", [](state& s, day_values const& dv) {
		demographics::plan_conversion(s, s.pop_movement_plans.conversion, slice_of(dv, 11), days_of(dv)); },
		{ "pop_movement_plans.conversion" } },
};

// ---- the second section: the per-pop updates of the rotation and the migration clears -------------

// The costliest first: the workers take them in this order.
constexpr day_task section_b[] = {
	{ "issue support", [](state& s, day_values const& dv) { demographics::blend_all_issue_support(s, slice_of(dv, 1), days_of(dv)); },
		{ "pop.demographics (issue keys)" } },
	{ "militancy", [](state& s, day_values const& dv) { demographics::update_militancy(s, slice_of(dv, 2), days_of(dv)); },
		{ "pop.militancy" } },
	{ "consciousness", [](state& s, day_values const& dv) { demographics::update_consciousness(s, slice_of(dv, 3), days_of(dv)); },
		{ "pop.consciousness" } },
	{ "literacy", [](state& s, day_values const& dv) { demographics::update_literacy(s, slice_of(dv, 4), days_of(dv)); },
		{ "pop.literacy" } },
	{ "growth", [](state& s, day_values const& dv) { demographics::grow_pops(s, slice_of(dv, 5), days_of(dv)); },
		{ "pop.size" } },
	{ "ideology support", [](state& s, day_values const& dv) { demographics::blend_all_ideology_support(s, slice_of(dv, 0), days_of(dv)); },
		{ "pop.demographics (ideology keys)" } },
	{ "net migration cleared", [](state& s, day_values const&) { demographics::clear_daily_net_migration(s); },
		{ "province.daily_net_migration" } },
	{ "net immigration cleared", [](state& s, day_values const&) { demographics::clear_daily_net_immigration(s); },
		{ "province.daily_net_immigration" } },
};

// ---- the third section: nation- and province-level refreshes ------------------------------------

// The costliest first: the workers take them in this order.
constexpr day_task section_c[] = {
	// Both write the pops' employment, which one pop type may take from both: one task runs both.
	{ "employment", [](state& s, day_values const&) { economy::update_employment(s); },
		{ "pop.employment", "province.rgo_employment", "factory.primary_employment", "factory.secondary_employment" } },
	{ "recruitable regiments", [](state& s, day_values const&) { military::update_recruitable_regiments(s); },
		{ "nation.recruitable_regiments" } },
	{ "naval supply", [](state& s, day_values const&) { military::update_naval_supply_points(s); },
		{ "nation.naval_supply_points", "nation.used_naval_supply_points" } },
	{ "industrial scores", [](state& s, day_values const&) { nations::update_industrial_scores(s); },
		{ "nation.industrial_score" } },
	{ "home ports", [](state& s, day_values const&) { ai::update_home_ports(s); }, { "nation.ai_home_port" } },
	{ "party loyalty from focus", [](state& s, day_values const&) { politics::update_party_loyalty_from_focus(s); },
		{ "province.party_loyalty" } },
	{ "blockaded provinces", [](state& s, day_values const&) { provinces::update_blockaded_provinces(s); },
		{ "province.is_blockaded" } },
	{ "research points", [](state& s, day_values const&) {
		nations::apply_instant_research(s);
		nations::update_research_points(s); }, { "nation.research_points" } },
	{ "flashpoint tension", [](state& s, day_values const&) { nations::update_flashpoint_tension(s); },
		{ "state_instance.flashpoint_tension" } },
	{ "administrative efficiency and factions", [](state& s, day_values const&) {
		nations::update_administrative_efficiency(s);
		rebel::update_factions(s); },
		{ "nation.administrative_efficiency", "rebel_faction.organization", "rebel_faction.possible_regiments" } },
	{ "land unit scores", [](state& s, day_values const&) { military::update_land_unit_scores(s); },
		{ "nation.averge_land_unit_score" } },
	{ "active regiments", [](state& s, day_values const&) { military::update_active_regiments(s); },
		{ "nation.active_regiments" } },
	{ "capital ship scores", [](state& s, day_values const&) { military::update_capital_ship_scores(s); },
		{ "nation.capital_ship_score" } },
	{ "leader deaths", [](state& s, day_values const&) { military::update_leader_deaths(s); },
		{ "leader rows", "notification_queue" } },
	{ "dig-in", [](state& s, day_values const&) { military::update_dig_in(s); }, { "army.dig_in" } },
};

constexpr day_section sections[] = {
	{ "weights and movement plans", section_a },
	{ "pop updates", section_b },
	{ "nation and province refreshes", section_c },
};

void run_section(state& s, day_section const& section, day_values const& dv) {
	parallel::for_each_range(0, section.tasks.size(), [&](size_t first, size_t last) {
		for(size_t t = first; t < last; ++t)
			section.tasks[t].run(s, dv);
	});
}

// The six planned movements, one step each, one after the other in this order, each on its own slice
// and in row order.
void apply_promotions(state& s, day_values const& dv) {
	demographics::apply_promotion(s, s.pop_movement_plans.promotion, slice_of(dv, 6), days_of(dv));
}
void apply_assimilations(state& s, day_values const& dv) {
	auto const& plan = s.pop_movement_plans.assimilation;
	if(s.defines.bramo_nurture_religion_assimilation == 0.0f)
		demographics::apply_assimilation_with_religion(s, plan, slice_of(dv, 7), days_of(dv));
	else
		demographics::apply_assimilation(s, plan, slice_of(dv, 7), days_of(dv));
}
void apply_internal_migration(state& s, day_values const& dv) {
	demographics::apply_migration(s, s.pop_movement_plans.internal_migration, slice_of(dv, 8), days_of(dv));
}
void apply_colonial_migration(state& s, day_values const& dv) {
	demographics::apply_migration(s, s.pop_movement_plans.colonial_migration, slice_of(dv, 9), days_of(dv));
}
void apply_emigration(state& s, day_values const& dv) {
	demographics::apply_emigration(s, s.pop_movement_plans.emigration, slice_of(dv, 10), days_of(dv));
}
void apply_conversions(state& s, day_values const& dv) {
	demographics::apply_conversion(s, s.pop_movement_plans.conversion, slice_of(dv, 11), days_of(dv));
}

// The local player's treasury and population of the day (the top bar's rings and chart) and, every
// sixteenth day, the prices.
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
	// Another nation than the one sampled so far (a pick or a switch): its rings start flat.
	if(s.player_history_stamp == 0 || s.player_history_nation != local) {
		s.player_stockpile_history.fill(stockpile);
		s.player_demographics_history.fill(population);
		s.player_history_nation = local;
	} else {
		s.player_stockpile_history[slot] = stockpile;
		s.player_demographics_history[slot] = population;
	}
	// After the samples: the top bar reads the newest slot by the stamp.
	s.player_history_stamp = s.current_date.value;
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
	// A failed autosave keeps the previous file of its slot and the game goes on; the player is told.
	if(!due)
		return;
	save_outcome outcome;
	bool const written = write_save_file(s, save_kind::autosave, std::string{}, outcome);
	notification::tell_autosave_outcome(s, written, outcome.error, written ? std::string{} : save_failure_reason(outcome.error));
}

// A step that takes no calendar value.
template<void (*F)(state&)>
void plain(state& s, day_values const&) {
	F(s);
}

constexpr day_step steps[] = {
	{ "requests", daily(), plain<diplomatic_message::decline_expired> },
	// Its tasks write only the weights and the plans, which no condition reads: the pops' conditions
	// answered by one of its loops serve the next.
	{ "weights and movement plans", daily(), [](state& s, day_values const& dv) {
		trigger::pop_group_epoch const still(s);
		run_section(s, sections[0], dv); } },
	{ "pop updates", daily(), [](state& s, day_values const& dv) { run_section(s, sections[1], dv); } },
	{ "promotions", daily(), apply_promotions },
	{ "assimilation", daily(), apply_assimilations },
	{ "internal migration", daily(), apply_internal_migration },
	{ "colonial migration", daily(), apply_colonial_migration },
	{ "emigration", daily(), apply_emigration },
	{ "conversion", daily(), apply_conversions },
	{ "pop removal", daily(), [](state& s, day_values const&) { demographics::remove_pops_below(s, 1.0f); } },
	{ "demographics", daily(), plain<demographics::regenerate_in_tick> },
	{ "nation and province refreshes", daily(), [](state& s, day_values const& dv) { run_section(s, sections[2], dv); } },
	// It reads what the section's tasks write, so it runs after them.
	{ "ticking war score", daily(), plain<military::update_ticking_war_score> },
	{ "economy", daily(), [](state& s, day_values const&) { economy::daily_update(s, true); } },
	// On the game thread: the walk over the units costs less than starting a parallel loop.
	{ "organisation", daily(), plain<military::recover_org> },
	{ "sieges", daily(), plain<military::update_sieges> },
	{ "movement", daily(), plain<military::update_movement> },
	{ "naval combat", daily(), plain<military::update_naval_combat> },
	{ "land combat", daily(), plain<military::update_land_combat> },
	{ "mobilisation", daily(), plain<military::advance_mobilizations> },
	{ "colonisation", daily(), plain<provinces::update_colonization> },
	{ "casus belli", daily(), plain<military::update_cbs> },
	{ "events", daily(), plain<event::update_events> },
	{ "research", daily(), [](state& s, day_values const& dv) { culture::update_research(s, uint32_t(dv.year)); } },
	{ "military scores", daily(), plain<nations::update_military_scores> },
	// With the per-category lists, which the interface only reads, ranked side by side from the day's
	// scores.
	{ "rankings", daily(), plain<nations::update_all_rankings> },
	{ "great powers", daily(), plain<nations::update_great_powers> },
	{ "influence", daily(), plain<nations::update_influence> },
	{ "crisis", daily(), plain<nations::update_crisis> },
	{ "elections", daily(), plain<politics::update_elections> },
	{ "colonial investment", every_k_days(4, 0), plain<ai::update_colonial_investment> },
	{ "province threats", daily(), [](state& s, day_values const&) {
		for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::evaluate_province_threats(s, n); }); } },
	{ "army targets", daily(), [](state& s, day_values const&) {
		for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::assign_army_targets(s, n); }); } },
	{ "obsolete ships", daily(), plain<ai::scrap_obsolete_ships> },

	// The days of the month, in the order of the days; a step on several days comes after the steps
	// it follows on each of them.
	{ "monthly nation update", on_days({ 1 }), plain<nations::monthly_update> },
	{ "factory pruning", on_days({ 1 }), plain<economy::prune_factories> },
	// On the game thread: any effect may change every later test, and the effects, which run in nation
	// order, cost more than the tests; tests made ahead at once were thrown away too often to pay.
	{ "computer decisions", on_days({ 1, 16 }), plain<ai::take_ai_decisions> },
	{ "blockades", on_days({ 2 }), plain<provinces::update_blockades> },
	{ "national modifiers", on_days({ 2 }), [](state& s, day_values const&) { recompute_all_national_modifiers(s, true); } },
	{ "province modifiers", on_days({ 2 }), [](state& s, day_values const&) { recompute_all_province_modifiers(s, true); } },
	{ "budget bounds", on_days({ 2 }), plain<economy::bound_all_budget_settings> },
	{ "leaders", on_days({ 3 }), plain<military::update_leaders> },
	{ "computer war goals", on_days({ 3 }), plain<ai::update_war_goals> },
	{ "reinforcement", on_days({ 4 }), plain<military::reinforce_regiments> },
	{ "movements", on_days({ 5 }), plain<rebel::update_movements> },
	{ "rebel membership", on_days({ 5 }), plain<rebel::update_all_pop_rebel_memberships> },
	{ "invalid factions", on_days({ 5 }), plain<rebel::remove_invalid_factions> },
	{ "computer alliances", on_days({ 6 }), plain<ai::form_alliances> },
	{ "rivals and threats", on_days({ 7 }), plain<ai::update_rivals_and_threats> },
	{ "attrition", on_days({ 8 }), plain<military::apply_attrition_to_all_provinces> },
	{ "ship repair", on_days({ 9 }), plain<military::repair_ships> },
	{ "crime", on_days({ 10 }), plain<provinces::update_crime> },
	{ "nationalism", on_days({ 11 }), plain<provinces::decay_nationalism> },
	{ "computer research", on_days({ 12 }), [](state& s, day_values const&) {
		parallel::for_each_range(0, s.container.nation_size(), [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				ai::update_research(s, uint32_t(i));
		}); } },
	{ "computer influence", on_days({ 13 }), plain<ai::perform_influence_actions> },
	{ "computer focuses", on_days({ 14 }), plain<ai::update_national_focuses> },
	{ "inventions", on_days({ 15 }), plain<culture::discover_inventions> },
	{ "computer units", on_days({ 17 }), [](state& s, day_values const&) {
		ai::build_ships(s);
		ai::build_units(s); } },
	{ "computer factories", on_days({ 18 }), plain<ai::update_factory_construction> },
	{ "computer budgets", on_days({ 19 }), [](state& s, day_values const&) {
		for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::update_budget(s, n); }); } },
	{ "flashpoints", on_days({ 20 }), plain<nations::update_flashpoints> },
	{ "computer colonies", on_days({ 21 }), plain<ai::start_colonies> },
	{ "computer reforms", on_days({ 22 }), plain<ai::update_reforms> },
	{ "civilisation", on_days({ 23 }), plain<culture::civilize_computer_nations> },
	{ "computer war declarations", on_days({ 23 }), plain<ai::declare_wars> },
	{ "rebel victories", on_days({ 24 }), plain<rebel::execute_rebel_victories> },
	{ "rebel armies", on_days({ 12, 24, 30 }), plain<rebel::update_armies> },
	{ "rebel hunters", on_days({ 12, 24, 30 }), plain<rebel::update_rebel_hunters> },
	{ "defections", on_days({ 25 }), plain<rebel::update_province_defections> },
	{ "computer peace offers", on_days({ 26 }), plain<ai::make_peace_offers> },
	{ "computer crisis diplomacy", on_days({ 27 }), plain<ai::update_crisis_diplomacy> },
	{ "revolts", on_days({ 28 }), plain<rebel::trigger_revolts> },
	{ "great power interventions", on_days({ 29 }), plain<ai::make_great_power_interventions> },
	{ "computer casus belli", on_days({ 31 }), plain<ai::update_cb_fabrication> },
	{ "computer ruling parties", on_days({ 31 }), plain<ai::update_ruling_party> },

	{ "regiment damage", daily(), plain<military::apply_regiment_damage> },

	// The first days of the months.
	{ "upper houses", in_months({ 1 }), plain<politics::recalculate_upper_houses> },
	{ "computer influence targets", in_months({ 1, 7 }), plain<ai::update_influence_targets> },
	{ "colony upgrades", in_months({ 2 }), plain<provinces::upgrade_computer_colonies> },
	{ "quarterly pulse", in_months({ 3, 6, 9, 12 }), [](state& s, day_values const&) {
		event::fire_pulse(s, s.national_definitions.on_quarterly_pulse); } },
	{ "small pop removal", in_months({ 4 }), [](state& s, day_values const& dv) {
		if(dv.year % 2 == 0)
			demographics::remove_pops_below(s, 20.0f); } },
	{ "alliance pruning", in_months({ 5, 11 }), plain<ai::prune_alliances> },
	{ "yearly pulse", in_months({ 10 }), [](state& s, day_values const&) {
		event::fire_pulse(s, s.national_definitions.on_yearly_pulse); } },

	// The computer players' forces, by the date modulo 8.
	{ "computer navies", every_k_days(8, 0), plain<ai::update_navies> },
	{ "computer army transport", every_k_days(4, 1), plain<ai::update_army_transport> },
	{ "computer regiment merging", every_k_days(8, 2), plain<ai::merge_regiments> },
	{ "computer army moves", every_k_days(4, 3), plain<ai::move_armies> },
	{ "computer transport matching", every_k_days(8, 4), plain<ai::match_armies_with_transports> },

	{ "war clean-up", daily(), plain<military::update_war_cleanup> },
	{ "dead nations", daily(), plain<nations::cleanup_dead_nations> },
	{ "black flags", daily(), plain<military::update_black_flag_status> },
	{ "connected regions", daily(), plain<provinces::update_connected_regions> },
	{ "province statistics", daily(), [](state& s, day_values const&) {
		if(s.province_statistics_dirty) {
			s.province_statistics_dirty = 0;
			provinces::update_nation_province_statistics(s);
		} } },
	{ "relation counts", daily(), [](state& s, day_values const&) {
		if(s.relation_counts_dirty) {
			s.relation_counts_dirty = 0;
			nations::update_relation_counts(s);
		} } },
	{ "history", daily(), [](state& s, day_values const&) {
		record_history(s);
		s.ui_date = s.current_date;
		s.ui_refresh_requested.store(1); } },
	{ "autosave", daily(), autosave },
};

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
	dv.date = s.current_date.value;
	return dv;
}

std::span<day_step const> game_day_steps() noexcept {
	return steps;
}

std::span<day_section const> game_day_sections() noexcept {
	return sections;
}

day_task const* find_day_task(std::string_view section, std::string_view task) noexcept {
	for(auto const& sec : sections) {
		if(section != sec.name)
			continue;
		for(auto const& t : sec.tasks)
			if(task == t.name)
				return &t;
	}
	return nullptr;
}

void run_game_day(state& s, day_watcher* watcher) {
	auto const dv = calendar_of(s);
	parallel::ready_workers const ready;
	for(auto const& step : steps) {
		if(!is_due(step.when, dv))
			continue;
		if(watcher)
			watcher->before_step(s, step);
		step.run(s, dv);
		if(watcher)
			watcher->after_step(s, step);
	}
}

void single_game_tick(state& s, day_watcher* watcher) {
	s.current_date += 1;
	s.game_state_changed();
	if(s.start_date + int64_t(s.current_date.value) - 1 >= s.end_date) {
		// Read by the main thread of a -repeat run while this thread goes on.
		std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::game_over);
		s.ui_refresh_requested.store(1);
		return;
	}
	run_game_day(s, watcher);
}

} // namespace sys
