// The map-image thread, the array sizing batches and the finishing steps of a scenario build.
#include "scenario/finishing.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "core/state.hpp"
#include "parsing/text/values.hpp"
#include "scenario/map_definitions.hpp"

namespace sys {

map_image_thread::~map_image_thread() {
	if(worker.joinable())
		worker.join();
}

void map_image_thread::start(state& s, parsers::scenario_building_context const& context, parsers::error_handler& err) {
	colours.clear();
	for(auto const& [colour, province] : context.province_by_colour)
		colours.emplace(colour, province);
	loading = std::make_unique<map::loading_context>(s, colours);
	// std::thread reports a failure to start as an exception; the build reports it and goes on.
	try {
		worker = std::thread([this, &s]() { map::load_map_data(s.map_view.map_data, *loading); });
	} catch(std::system_error const&) {
		static constexpr auto not_started = parsers::make_report("The map image thread could not be started\n");
		err.error(not_started, {}, 0);
		err.fatal = true;
		loading.reset();
	}
}

void map_image_thread::join(parsers::error_handler& err) {
	if(!worker.joinable())
		return;
	worker.join();
	static constexpr auto as_is = parsers::make_report(parsers::report::name);
	auto const& text = loading->report.accumulated_errors;
	if(!text.empty())
		err.error(as_is, text, 0);
	if(loading->report.fatal)
		err.fatal = true;
	loading.reset();
}

namespace {

uint32_t unit_type_count(state const& s) {
	return uint32_t(s.military_definitions.unit_definitions.size());
}

uint32_t crime_count(state const& s) {
	return uint32_t(s.culture_definitions.crimes.size());
}

// Party positions are kept for the party issues, which come first among the issues.
uint32_t party_issue_width(state const& s) {
	uint32_t w = 0;
	for(auto id : s.culture_definitions.party_issues)
		w = std::max(w, uint32_t(id.value));
	return w;
}

} // namespace

void size_arrays_after_unit_checks(state& s, parsers::scenario_building_context&) {
	auto& c = s.container;
	uint32_t const units = unit_type_count(s);
	uint32_t const commodities = c.commodity_size();
	uint32_t const ideologies = c.ideology_size();
	uint32_t const governments = c.government_type_size();
	uint32_t const factory_types = c.factory_type_size();

	c.national_identity.unit_names_first.set_key_count(units);
	c.national_identity.unit_names_count.set_key_count(units);
	c.political_party.party_issues.set_key_count(party_issue_width(s));
	c.province.party_loyalty.set_key_count(ideologies);
	c.province.building_level.set_key_count(8);
	c.pop_type.everyday_needs.set_key_count(commodities);
	c.pop_type.luxury_needs.set_key_count(commodities);
	c.pop_type.life_needs.set_key_count(commodities);
	c.pop_type.ideology.set_key_count(ideologies);
	c.pop_type.issues.set_key_count(c.issue_option_size());
	c.pop_type.promotion.set_key_count(c.pop_type_size());
	c.national_focus.production_focus.set_key_count(commodities);
	c.technology.activate_building.set_key_count(factory_types);
	c.technology.activate_unit.set_key_count(units);
	c.technology.increase_building.set_key_count(8);
	c.invention.increase_building.set_key_count(8);
	c.invention.activate_building.set_key_count(factory_types);
	c.invention.activate_unit.set_key_count(units);
	c.invention.activate_crime.set_key_count(crime_count(s));
	c.rebel_type.government_change.set_key_count(governments);
	c.nation.max_building_level.set_key_count(8);
	c.nation.active_inventions.set_key_count(c.invention_size());
	c.nation.active_technologies.set_key_count(c.technology_size());
	c.nation.upper_house.set_key_count(ideologies);
	c.national_identity.government_flag_type.set_key_count(governments);
	c.national_identity.government_name.set_key_count(governments);
	c.national_identity.government_adjective.set_key_count(governments);
	c.national_identity.government_ruler_name.set_key_count(governments);
	c.national_identity.government_color.set_key_count(governments);
}

void size_arrays_after_country_files(state& s) {
	s.container.province.rgo_max_size_per_good.set_key_count(s.container.commodity_size());
}

void size_arrays_after_crimes(state& s) {
	s.container.issue_option.support_modifiers.set_key_count(s.container.issue_option_size());
}

void size_arrays_after_diplomacy(state& s) {
	auto& c = s.container;
	c.province.flag_variables.set_key_count(uint32_t(s.province_definitions.flag_variable_names.size()));
	c.nation.flag_variables.set_key_count(uint32_t(s.national_definitions.flag_variable_names.size()));
	c.nation.accepted_cultures.set_key_count(c.culture_size());
}

namespace {

// Every national identity that no nation holds gets one.
void make_missing_nations(state& s) {
	auto& c = s.container;
	for(auto id : c.national_identity_range()) {
		if(c.national_identity_get_holder(id))
			continue;
		auto const n = c.create_nation();
		if(!n)
			return; // the nation kind has the identities' capacity, so this cannot happen before them
		(void)c.try_create_identity_holder(n, id);
	}
}

void size_arrays_at_finish(state& s) {
	auto& c = s.container;
	uint32_t const commodities = c.commodity_size();
	uint32_t const units = unit_type_count(s);
	c.nation.stockpiles.set_key_count(commodities);
	c.nation.variables.set_key_count(uint32_t(s.national_definitions.variable_names.size()));
	c.pop.demographics.set_key_count(c.ideology_size() + c.issue_option_size());
	make_missing_nations(s);
	c.nation.modifier_values.set_key_count(126);
	for(auto* p : {&c.nation.rgo_goods_output, &c.nation.factory_goods_output, &c.nation.factory_goods_throughput,
			&c.nation.rgo_size, &c.nation.domestic_market_pool, &c.nation.real_demand, &c.nation.intermediate_demand,
			&c.nation.stockpile_targets, &c.nation.imports, &c.nation.army_demand, &c.nation.navy_demand,
			&c.nation.construction_demand, &c.nation.private_construction_demand, &c.nation.demand_satisfaction,
			&c.nation.effective_prices, &c.nation.everyday_needs_weights, &c.nation.luxury_needs_weights,
			&c.nation.life_needs_weights, &c.nation.artisan_distribution, &c.nation.artisan_actual_production})
		p->set_key_count(commodities);
	c.nation.drawing_on_stockpiles.set_key_count(commodities);
	c.nation.rebel_org_modifier.set_key_count(c.rebel_type_size());
	c.nation.active_unit.set_key_count(units);
	c.nation.active_crime.set_key_count(crime_count(s));
	c.nation.active_building.set_key_count(c.factory_type_size());
	c.nation.unit_stats.set_key_count(units);
	c.nation.max_building_level.set_key_count(8);
	c.province.modifier_values.set_key_count(51);
	for(auto* p : {&c.province.rgo_profit_per_good, &c.province.rgo_actual_production_per_good, &c.province.rgo_employment_per_good,
			&c.province.rgo_target_employment_per_good})
		p->set_key_count(commodities);
	c.nation.life_needs_costs.set_key_count(c.pop_type_size());
	c.nation.everyday_needs_costs.set_key_count(c.pop_type_size());
	c.nation.luxury_needs_costs.set_key_count(c.pop_type_size());
	c.commodity.price_record.set_key_count(256);
	c.commodity.demand_by_category.set_key_count(8);
	s.nations_by_rank.resize(2000);
	s.nations_by_industrial_score.resize(2000);
	s.nations_by_military_score.resize(2000);
	s.nations_by_prestige.resize(2000);
}

// A nation with provinces but no government cannot run: the rest of the finishing is skipped and
// the build is marked fatal, so no scenario is written from it.
bool every_owner_has_a_government(state& s, parsers::error_handler& err) {
	static constexpr auto no_government = parsers::make_report(parsers::report::name,
		" exists but has no governmentnt (This will result in a crash)\n");
	auto& c = s.container;
	bool all = true;
	for(auto n : c.nation_range()) {
		if(c.province_ownership_of_nation(n).empty() || c.nation.government_type[n])
			continue;
		auto const holder = c.identity_holder_of_nation(n);
		auto const identity = dcon::national_identity_id(holder.value);
		err.error(no_government, nations::identifying_int_to_tag(c.national_identity.identifying_int[identity]), 0);
		all = false;
	}
	if(!all)
		err.fatal = true;
	return all;
}

} // namespace

void finish_scenario(state& s, parsers::error_handler& err, parsers::scenario_building_context& context, map_image_thread& map_thread) {
	// Waits for the rules: nations::create_initial_state_instances.
	size_arrays_at_finish(s);
	// Wait for the rules and the condition evaluator: culture::apply_technology, the starting
	// inventions (trigger::evaluate, evaluate_additive_modifier) and culture::apply_invention.
	map_thread.join(err);
	parsers::classify_adjacencies(s);
	parsers::set_province_terrain(s, context);
	parsers::mark_lakes(s);
	parsers::mark_impassable_provinces(s, context);
	parsers::set_port_locations(s);
	parsers::fix_rgo_worker_types(s);
	if(!every_owner_has_a_government(s, err))
		return;
	// Wait for the compilers, the effect interpreter and the rule modules: the script buttons, the
	// unit placement checks, fill_unsaved_data, the history decisions and the start-of-game
	// computations, great powers and the computer players.
	parsers::check_missing_rgos(s, err);
	// Wait for the rule modules: the computer players' first choices, organisation and leaders.
}

} // namespace sys
