// The map-image thread, the array sizing batches and the finishing steps of a scenario build.
#include "scenario/finishing.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "core/definitions/flag_types.hpp"
#include "core/state.hpp"
#include "parsing/text/values.hpp"
#include "platform/assertion.hpp"
#include "platform/file_system.hpp"
#include "scenario/map_definitions.hpp"
#include "script/effect_compiler.hpp"
#include "script/trigger_compiler.hpp"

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
	// "governmentnt" stays: this is the report text the game's players and their tools know.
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

bool is_sea_province(state const& s, dcon::province_id p) {
	auto const first_sea = s.province_definitions.first_sea_province;
	return first_sea && p.value >= first_sea.value;
}

std::string_view province_name(state const& s, dcon::province_id p) {
	return s.to_string_view(s.container.province.name[p]);
}

std::string tag_of(state const& s, dcon::national_identity_id id) {
	return nations::identifying_int_to_tag(s.container.national_identity.identifying_int[id]);
}

dcon::national_identity_id identity_of(state const& s, dcon::nation_id n) {
	return dcon::national_identity_id(s.container.identity_holder_of_nation(n).value);
}

} // namespace

// A navy in a land province needs a port it can reach; an army cannot stand at sea.
void check_unit_locations(state& s, parsers::error_handler& err) {
	static constexpr auto navy_inland = parsers::make_report("Navy defined in ", parsers::report::name,
		"; but said province isn't connected to a sea province\n");
	static constexpr auto army_at_sea = parsers::make_report("Army defined in ", parsers::report::name,
		" which is a sea province\n");
	auto& c = s.container;
	for(auto n : c.navy_range()) {
		if(!c.navy_is_valid(n))
			continue;
		auto const p = c.navy_get_location(n);
		if(!p || is_sea_province(s, p))
			continue;
		auto const port = c.province.port_to[p];
		if(!port || !c.find_province_adjacency(p, port))
			err.error(navy_inland, province_name(s, p), 0);
	}
	for(auto a : c.army_range()) {
		if(!c.army_is_valid(a))
			continue;
		auto const p = c.army_get_location(a);
		if(p && is_sea_province(s, p))
			err.error(army_at_sea, province_name(s, p), 0);
	}
}

// Every tag needs its plain flag and one flag per distinct flag type of the government types.
void check_flags(state& s, parsers::error_handler& err) {
	static constexpr auto missing = parsers::make_report("Flag missing ", parsers::report::name, "\n");
	auto& c = s.container;
	auto const flags = fs::subfolder(fs::subfolder(fs::root_folder(s.file_roots), "gfx"), "flags");
	for(auto id : c.national_identity_range()) {
		auto const tag = tag_of(s, id);
		if(!fs::find_file(flags, tag + ".tga"))
			err.warning(missing, tag + ".tga", 0);
		std::array<bool, 256> seen{};
		for(auto g : c.government_type_range()) {
			uint8_t const type = c.government_type.flag[g];
			if(seen[type])
				continue;
			seen[type] = true;
			auto const name = tag + ogl::flag_type_suffix(type) + ".tga";
			if(!fs::find_file(flags, name))
				err.warning(missing, name, 0);
		}
	}
}

// The government of every nation with provinces, and the targets of the rebels' government changes,
// must name existing government types.
void check_government_ids(state& s, parsers::error_handler& err) {
	// The name slot holds both names of each report, joined by the text between them.
	static constexpr auto bad_government = parsers::make_report("Government for '", parsers::report::name,
		") is not valid\n");
	static constexpr auto bad_change = parsers::make_report("Government change for rebel type '", parsers::report::name,
		"' is not valid\n");
	auto& c = s.container;
	uint32_t const governments = c.government_type_size();
	for(auto n : c.nation_range()) {
		auto const g = c.nation.government_type[n];
		if(c.province_ownership_of_nation(n).empty() || (g && uint32_t(g.value) <= governments))
			continue;
		auto const id = identity_of(s, n);
		auto const name = s.to_string_view(c.national_identity.name[id]);
		err.error(bad_government, std::string(name) + "' (" + tag_of(s, id), 0);
	}
	uint32_t const keys = std::min(governments, c.rebel_type.government_change.key_count());
	for(uint32_t k = 1; k <= keys; ++k) {
		auto const g = dcon::government_type_id(uint8_t(k));
		for(auto r : c.rebel_type_range()) {
			auto const to = c.rebel_type.government_change.get(r, g);
			if(!to || uint32_t(to.value) <= governments)
				continue;
			err.error(bad_change, std::string(s.to_string_view(c.rebel_type.name[r])) + "' with government '" +
				std::string(s.to_string_view(c.government_type.name[g])), 0);
		}
	}
}

void finish_scenario(state& s, parsers::error_handler& err, parsers::scenario_building_context& context, map_image_thread& map_thread) {
	// Waits for the nation rules (nations::create_initial_state_instances): the state instances.
	size_arrays_at_finish(s);
	// Waits for the technology rules (culture::apply_technology, culture::apply_invention): the
	// starting technologies and inventions. Inventions are not switched on by their limit and chance
	// before apply_invention exists, which would leave them half applied.
	map_thread.join(err);
	parsers::classify_adjacencies(s);
	parsers::set_province_terrain(s, context);
	parsers::mark_lakes(s);
	parsers::mark_impassable_provinces(s, context);
	parsers::set_port_locations(s);
	parsers::fix_rgo_worker_types(s);
	if(!every_owner_has_a_government(s, err))
		return;
	parsers::compile_button_scripts(s, err, context);
	check_unit_locations(s, err);
	check_flags(s, err);
	// Waits for the military rules (military::army_arrives_in_province): regiments raised from
	// another owner's pops. Waits for the nation rules: nations::update_revanchism.
	// sys::fill_unsaved_data lives in the engine layer, above this one; the engine runs it right
	// after a build that is not fatal.
	check_government_ids(s, err);
	// Waits for the nation rules (nations::create_initial_state_instances): provinces owned outside
	// any state instance; every owned province would be reported before state instances exist.
	// Waits for the effect interpreter (effect::execute): the decisions of the country history.
	// Waits for the demographics, economy, military and nation rules: demographics::
	// regenerate_from_pop_data, economy::initialize, pop ideology support, reinforcements, scores,
	// rankings and so the great powers; and culture::fix_slaves_in_province.
	parsers::check_missing_rgos(s, err);
	// Waits for the computer players (ai::identify_focuses, compute_technology_weights,
	// update_influence_targets, update_national_focuses) and the military rules
	// (military::recover_org, leaders for armies and navies without one).
}

} // namespace sys

namespace parsers {

void compile_button_scripts(sys::state& s, error_handler& err, scenario_building_context& context) {
	static constexpr auto both_kinds = make_report("Button ", report::name, " in ", report::file,
		" has both province and nation scripting set\n");
	using trigger::slot_contents;
	auto& gui = context.gfx_context.ui_defs.gui;
	auto const previous_file = std::move(err.file_name);
	context.gfx_context.button_scripts.drain([&](pending_button_script& script) {
		if(!script.target)
			return; // a repeated block, or a button whose record was not stored
		ENGINE_ASSERT(size_t(script.target.index()) < gui.size(), "a script block names a GUI record that does not exist");
		auto& def = gui[size_t(script.target.index())];
		ENGINE_ASSERT(ui::get_kind(def) == ui::element_kind::button, "a script block names a GUI record that is no button");
		auto& button = def.data.button;
		err.file_name = script.file_name;
		bool const nation = script.kind == button_script_pass::nation_allows || script.kind == button_script_pass::nation_effects;
		bool const allow = script.kind == button_script_pass::nation_allows || script.kind == button_script_pass::province_allows;
		if(!nation && (button.button_flags & ui::button_is_nation_script) != 0) {
			err.error(both_kinds, s.to_string_view(dcon::text_key(def.name)), 0);
			return;
		}
		// A nation button's scripts see the nation in every slot; a province button's the province
		// as main and this, and the nation pressing it as from.
		auto const own = nation ? slot_contents::nation : slot_contents::province;
		if(allow) {
			trigger_building_context t(context, own, own, slot_contents::nation);
			button.allow = make_trigger(script.tokens, err, t).value;
		} else {
			effect_building_context e(context, own, own, slot_contents::nation);
			button.effect = make_effect(script.tokens, err, e).value;
		}
		button.button_flags |= nation ? ui::button_is_nation_script : ui::button_is_province_script;
	});
	err.file_name = previous_file;
}

} // namespace parsers
