// The effect description's entry, its table, the member walk and the "where" line, the pieces every
// effect line is written with (key words, signed amounts, slot placeholders, adjectives), and the
// scopes that only hand on: if / else_if and the two bounces.
#include <utility>

#include "descriptions/conditions/frame.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/effects/describer_frame.hpp"
#include "gamerules/effects/targets.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

using namespace effect_text;

// ---- pieces of effect lines ----

void add_key_word(sys::state& state, text::layout_base& layout, text::layout_box& box, std::string_view key_name) {
	text::add_unparsed_text_to_box(state, layout, box, text::key_name_to_plain_string(state, key_name),
		text::text_colour::white, text::substitution{});
}
void add_key_word_line(sys::state& state, text::layout_base& layout, std::string_view key_name, int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	add_key_word(state, layout, box, key_name);
	layout.close_box(box);
}

namespace {

text::text_colour good_colour(bool good) noexcept {
	return good ? text::text_colour::green : text::text_colour::red;
}

void add_signed(bool not_negative, bool positive_is_good, text::substitution const& value, sys::state& state,
	text::layout_base& layout, text::layout_box& box) {
	bool const good = positive_is_good == not_negative;
	if(not_negative)
		text::add_unparsed_text_to_box(state, layout, box, "+", good_colour(good), text::substitution{});
	text::add_substitution_to_box(state, layout, box, value, good_colour(good));
	text::add_space_to_box(state, layout, box);
}

} // namespace

void add_signed_integer(int64_t value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box) {
	add_signed(value >= 0, positive_is_good, text::substitution{value}, state, layout, box);
}
void add_signed_money(float value, bool, sys::state& state, text::layout_base& layout, text::layout_box& box) {
	add_signed(value >= 0.0f, true, text::substitution{text::money{value}}, state, layout, box);
}
void add_signed_percentage(float value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box) {
	add_signed(value >= 0.0f, positive_is_good, text::substitution{text::percentage{value}}, state, layout, box);
}
void add_signed_float(float value, bool positive_is_good, sys::state& state, text::layout_base& layout,
	text::layout_box& box) {
	add_signed(value >= 0.0f, positive_is_good, text::substitution{text::fp_one_place{value}}, state, layout, box);
}

text::substitution slot_placeholder(sys::state const& state, std::string_view key_name) {
	if(auto const key = state.find_key(key_name))
		return text::substitution{key};
	return text::substitution{key_name};
}

namespace {

void set_adjective(sys::state const& state, text::substitution_map& map, dcon::nation_id n, std::string_view placeholder) {
	map.add(text::variable::adj, n ? text::substitution{text::get_adjective(state, n)} : slot_placeholder(state, placeholder));
}

} // namespace

void add_adjective_of_nation(sys::state const& state, text::substitution_map& map, int32_t nation_id) {
	set_adjective(state, map, effect::nation_slot(state, nation_id - 1), "this_nation");
}
void add_adjective_of_province_owner(sys::state const& state, text::substitution_map& map, int32_t province_id) {
	set_adjective(state, map, effect::province_owner(state, effect::province_slot(state, province_id - 1)), "this_nation");
}
void add_adjective_of_state_owner(sys::state const& state, text::substitution_map& map, int32_t state_id) {
	set_adjective(state, map, effect::state_owner(state, effect::state_slot(state, state_id - 1)), "this_nation");
}
void add_adjective_of_pop_owner(sys::state const& state, text::substitution_map& map, int32_t pop_id) {
	set_adjective(state, map, effect::pop_owner(state, effect::pop_slot(state, pop_id - 1)), "this_nation");
}
void add_adjective_of_rebel_independence(sys::state const& state, text::substitution_map& map, int32_t rebel_id) {
	set_adjective(state, map, effect::identity_holder(state, effect::rebel_target_identity(state, rebel_id - 1)),
		"from_nation");
}
void add_adjective_of_from_nation(sys::state const& state, text::substitution_map& map, int32_t nation_id) {
	set_adjective(state, map, effect::nation_slot(state, nation_id - 1), "from_nation");
}
void add_adjective_of_from_province_owner(sys::state const& state, text::substitution_map& map, int32_t province_id) {
	set_adjective(state, map, effect::province_owner(state, effect::province_slot(state, province_id - 1)), "from_nation");
}

// ---- the walk and the "where" line ----

uint32_t describe_effect_children(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p,
	int32_t t, int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain) {
	uint16_t const* const end = node + node[1] + 1;
	uint16_t const* m = node + 2 + effect::scope_extra_header_words(node[0]);
	uint32_t consumed = 0;
	while(m < end) {
		consumed += describe_node(state, m, layout, p, t, f, r_hi + consumed, r_lo, indentation, chain);
		m = next_member(m);
	}
	return consumed;
}

void describe_effect_scope_limit(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t,
	int32_t f, int32_t indentation) {
	auto const limit = effect::limit_of(node);
	if(!limit)
		return;
	add_key_word_line(state, layout, "where", indentation + indentation_step);
	// The limit's own lines, marked for the slots given when there is a primary, bullets without one.
	if(size_t(limit.value) >= state.trigger_data_indices.size())
		return;
	auto const offset = state.trigger_data_indices[limit.value];
	if(offset < 0 || size_t(offset) >= state.trigger_data.size())
		return;
	describe_condition_node(state.trigger_data.data() + offset, state, layout, p, t, f, indentation + 2 * indentation_step,
		p != -1);
}

namespace effect_text {

void key_line(sys::state& state, text::layout_base& layout, std::string_view key, text::substitution_map const& map,
	int32_t indentation) {
	auto box = text::open_layout_box(layout, indentation);
	text::add_key_name_text_to_box(state, layout, box, key, map);
	layout.close_box(box);
}

uint32_t describe_node(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t, int32_t f,
	uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain) {
	uint16_t const c = node[0] & effect::code_mask;
	if(c >= effect::code_count)
		return 0;
	return effect_description_functions[c](state, node, layout, p, t, f, r_lo, r_hi, indentation, chain);
}

void describe_children_unrun(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t,
	int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain) {
	uint8_t const kept = chain;
	(void)describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi, indentation, chain);
	chain = kept;
}

std::string nation_name(sys::state const& state, dcon::nation_id n) {
	return n ? text::key_to_plain_string(state, text::get_name(state, n)) : std::string{};
}

void add_nation_or_word(sys::state& state, text::layout_base& layout, text::layout_box& box, dcon::nation_id n,
	std::string_view empty_key) {
	if(n)
		text::add_substitution_to_box(state, layout, box, text::substitution{n}, text::text_colour::white);
	else
		add_key_word(state, layout, box, empty_key);
}

// ---- if / else_if ----
// Every branch is written with all its members; only a branch execution takes counts and sets the
// chain flag, after its members, as the interpreter does.

EFFECT_DESCRIBER(describe_if) {
	add_key_word_line(state, layout, "et_if", indentation);
	describe_effect_scope_limit(state, node, layout, p, t, f, indentation);
	chain = 0;
	if(!effect::limit_holds(node, state, p, t, f)) {
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi, indentation + 1, chain);
		return 0;
	}
	uint32_t const consumed = describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi, indentation + 1, chain);
	chain = 1;
	return consumed;
}
EFFECT_DESCRIBER(describe_else_if) {
	add_key_word_line(state, layout, "et_else_if", indentation);
	describe_effect_scope_limit(state, node, layout, p, t, f, indentation);
	if(chain != 0 || !effect::limit_holds(node, state, p, t, f)) {
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi, indentation + 1, chain);
		return 0;
	}
	uint32_t const consumed = describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi, indentation + 1, chain);
	chain = 1;
	return consumed;
}

// ---- bounces: the primary becomes from (this), and the members' first value moves on by one ----

namespace {

uint32_t describe_bounce(sys::state& state, uint16_t const* node, text::layout_base& layout, int32_t p, int32_t t,
	int32_t f, uint32_t r_lo, uint32_t r_hi, int32_t indentation, uint8_t& chain, std::string_view key) {
	add_key_word_line(state, layout, key, indentation);
	describe_effect_scope_limit(state, node, layout, p, t, f, indentation);
	if(!effect::limit_holds(node, state, p, t, f)) {
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi + 1, indentation + indentation_step, chain);
		return 0;
	}
	return describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi + 1, indentation + indentation_step, chain);
}

} // namespace

EFFECT_DESCRIBER(describe_from_bounce) {
	return describe_bounce(state, node, layout, p, t, p, r_lo, r_hi, indentation, chain, "becomes_from");
}
EFFECT_DESCRIBER(describe_this_bounce) {
	return describe_bounce(state, node, layout, p, p, f, r_lo, r_hi, indentation, chain, "becomes_this");
}

// Execution resets up to the count of reforms and reports the count consumed whatever it reset.
EFFECT_DESCRIBER(describe_remove_random_reforms) {
	bool const military = (node[0] & effect::code_mask) == effect::code::remove_random_military_reforms;
	auto box = text::open_layout_box(layout, indentation);
	text::substitution_map map;
	map.add(text::variable::value, text::substitution{int64_t(node[1])});
	text::add_key_name_text_to_box(state, layout, box, military ? "remove_mil_reforms" : "remove_econ_reforms", map);
	layout.close_box(box);
	return node[1];
}

// A code whose describer is not written yet: it writes nothing, and a plain code consumes nothing.
EFFECT_DESCRIBER(describe_unbuilt) {
	return 0;
}

namespace {

EFFECT_DESCRIBER(describe_generic_scope) {
	// A limit in a top-level block gates the members like any other limit.
	describe_effect_scope_limit(state, node, layout, p, t, f, indentation);
	if(!effect::limit_holds(node, state, p, t, f)) {
		describe_children_unrun(state, node, layout, p, t, f, r_lo, r_hi, indentation, chain);
		return 0;
	}
	return describe_effect_children(state, node, layout, p, t, f, r_lo, r_hi, indentation, chain);
}

constexpr std::array<effect_describer, effect::code_count> make_table() {
	using enum effect::code;
	std::array<effect_describer, effect::code_count> table{};
	for(auto& e : table)
		e = &describe_unbuilt;
	// Codes that execution skips: the store's word 0, random vassal releases, revolt triggers, sub-units.
	for(uint16_t c : {no_effect, release_vassal_random, release_vassal_province_random, sub_unit_int, sub_unit_this,
			 sub_unit_from, sub_unit_current})
		table[c] = &describe_no_effect;
	// A revolt trigger changes nothing either, but says what it would start.
	for(uint16_t c : {trigger_revolt_nation, trigger_revolt_state, trigger_revolt_province})
		table[c] = &describe_revolt;
	for(uint16_t c : {capital, add_core_int, remove_core_int})
		table[c] = &describe_key_and_province;
	for(uint16_t c : {add_core_tag, add_core_state_tag, remove_core_tag, remove_core_state_tag, remove_core_nation_tag})
		table[c] = &describe_tag_core;
	for(uint16_t first : {add_core_this_nation, add_core_state_this_nation, remove_core_this_nation,
			 remove_core_state_this_nation, remove_core_nation_this_nation})
		for(uint16_t c = first; c < first + 7; ++c)
			table[c] = &describe_slot_core;
	for(uint16_t c : {change_region_name_state, change_region_name_province, change_province_name, trade_goods, religion,
			 tech_school})
		table[c] = &describe_new_name;
	for(uint16_t c : {infrastructure_province, infrastructure_state, money_pop, leadership})
		table[c] = &describe_amount;
	for(uint16_t c : {treasury_nation, war_exhaustion, prestige, badboy})
		table[c] = &describe_national_amount;
	for(uint16_t c : {life_rating_province, life_rating_state, research_points})
		table[c] = &describe_whole_amount;
	for(uint16_t c : {is_slave_state_yes, is_slave_province_yes, is_slave_pop_yes})
		table[c] = &describe_slavery;
	for(uint16_t c : {set_country_flag_nation, set_country_flag_pop, clr_country_flag})
		table[c] = &describe_national_flag;
	for(uint16_t c = country_event_this_nation; c <= province_event_immediate_this_nation; ++c)
		table[c] = &describe_event;
	for(uint16_t c = country_event_this_state; c <= country_event_immediate_province_this_pop; ++c)
		table[c] = &describe_event;
	table[set_variable] = &describe_national_variable;
	table[change_variable] = &describe_national_variable;
	for(uint16_t c : {variable_technology_name_yes, variable_technology_name_no, variable_invention_name_yes,
			 variable_invention_name_no})
		table[c] = &describe_switch_by_name;
	for(uint16_t c : {set_country_flag_province, set_province_flag, clr_province_flag})
		table[c] = &describe_flag_from_province;
	table[add_country_modifier_timed_province] = &describe_owner_modifier;
	for(uint16_t c : {add_country_modifier_province, add_province_modifier_timed_province, add_province_modifier_province,
			 add_country_modifier_timed_nation, add_country_modifier_nation, add_province_modifier_timed_state,
			 add_province_modifier_state})
		table[c] = &describe_owner_modifier;
	for(uint16_t c = relation_province_tag; c <= relation_province_reb; ++c)
		table[c] = &describe_owner_relation;
	table[treasury_province] = &describe_owner_treasury;
	table[kill_leader] = &describe_kill_leader;
	for(uint16_t c = build_bank_in_capital_yes_whole_state_yes_limit; c <= build_university_in_capital_no_whole_state_no_limit; ++c)
		table[c] = &describe_capital_building;
	for(uint16_t c = bank_province; c <= university_state; ++c)
		table[c] = &describe_building_level;
	table[annex_to_null] = &describe_annex_to_nobody;
	table[annex_to_province_null] = &describe_annex_to_nobody;
	for(uint16_t c = clr_global_flags_2; c <= clr_global_flags_12; ++c)
		table[c] = &describe_global_flag_removals;
	table[change_province_name_of_number] = &describe_province_renamed_by_number;
	table[change_terrain_pop] = &describe_terrain_change;
	table[change_terrain_province] = &describe_terrain_change;
	table[masquerade_as_nation_this] = &describe_masquerade;
	table[masquerade_as_nation_from] = &describe_masquerade;
	for(uint16_t c = add_accepted_culture_name; c <= remove_accepted_culture; ++c)
		table[c] = &describe_culture_change;
	for(uint16_t c = add_accepted_culture_this; c <= add_accepted_culture_from_union; ++c)
		table[c] = &describe_culture_change;
	for(uint16_t c : {government_name, government_reb, change_tag_tag, change_tag_culture, change_tag_no_core_switch_tag,
			 change_tag_no_core_switch_culture})
		table[c] = &describe_government_or_tag;
	table[add_tax_relative_income] = &describe_relative_income;
	table[years_of_research] = &describe_years_of_research;
	for(uint16_t c : {reduce_pop_pop, reduce_pop_province, reduce_pop_state, reduce_pop_nation, prestige_factor_positive,
			 prestige_factor_negative})
		table[c] = &describe_factor;
	table[move_pop] = &describe_pop_move_or_type;
	table[pop_type] = &describe_pop_move_or_type;
	for(uint16_t c : {assimilate_province, assimilate_state, assimilate_pop})
		table[c] = &describe_assimilation;
	for(uint16_t c : {literacy, flashpoint_tension_state, flashpoint_tension_province, add_crisis_temperature,
			 consciousness_pop, consciousness_province, consciousness_state, consciousness_nation, militancy_pop,
			 militancy_province, militancy_state, militancy_nation, rgo_size, fort_province, fort_state,
			 naval_base_province, naval_base_state})
		table[c] = &describe_attitude_amount;
	table[add_crisis_interest] = &describe_crisis_interest;
	for(uint16_t c : {enable_ideology, ruling_party_ideology_name, remove_province_modifier_province,
			 remove_province_modifier_state, remove_country_modifier, social_reform_nation, political_reform_nation,
			 social_reform_province, political_reform_province, military_reform, economic_reform, add_crime_name,
			 add_crime_none, nationalize, build_factory_in_capital_state, activate_technology_technology,
			 activate_technology_invention, great_wars_enabled_yes, great_wars_enabled_no, world_wars_enabled_yes,
			 world_wars_enabled_no})
		table[c] = &describe_political_line;
	table[plurality] = &describe_plurality;
	for(uint16_t c = release_vassal_tag; c <= release_vassal_reb; ++c)
		table[c] = &describe_vassal_release;
	for(uint16_t c = release_vassal_province_tag; c <= release_vassal_province_reb; ++c)
		table[c] = &describe_vassal_release;
	for(uint16_t c : {enable_canal, set_global_flag, clr_global_flag, nationalvalue_province, nationalvalue_nation,
			 civilized_yes, civilized_no, is_slave_state_no, is_slave_province_no, is_slave_pop_no, election, neutrality})
		table[c] = &describe_national_status;
	for(uint16_t c : {ideology, upper_house, dominant_issue_pop, dominant_issue_nation, party_loyalty, party_loyalty_province_id})
		table[c] = &describe_support;
	for(uint16_t c = scaled_militancy_issue_pop; c <= scaled_consciousness_unemployment_pop; ++c)
		table[c] = &describe_scaled_attitude;
	for(uint16_t c = scaled_militancy_issue_nation; c <= scaled_consciousness_unemployment_province; ++c)
		table[c] = &describe_scaled_attitude;
	table[define_general] = &describe_new_leader_or_capital_building;
	table[define_admiral] = &describe_new_leader_or_capital_building;
	for(uint16_t c = build_railway_in_capital_yes_whole_state_yes_limit; c <= build_fort_in_capital_no_whole_state_no_limit; ++c)
		table[c] = &describe_new_leader_or_capital_building;
	table[add_war_goal] = &describe_war_goal;
	for(uint16_t c = move_issue_percentage_nation; c <= move_issue_percentage_pop; ++c)
		table[c] = &describe_issue_move;
	table[relation_reb] = &describe_rebel_relation;
	table[variable_commodity_name_nation] = &describe_stockpile;
	table[variable_commodity_name_province] = &describe_stockpile;
	for(uint16_t c = casus_belli_tag; c <= add_casus_belli_from_province; ++c)
		table[c] = &describe_cb_grant;
	for(uint16_t c = remove_casus_belli_tag; c <= this_remove_casus_belli_from_province; ++c)
		table[c] = &describe_cb_removal;
	for(uint16_t c = war_truce_tag; c <= war_truce_from_province; ++c)
		table[c] = &describe_truce;
	table[war_call_allies] = &describe_call_allies;
	table[ruling_party_ideology_this] = &describe_ruling_party_follows;
	table[ruling_party_ideology_from] = &describe_ruling_party_follows;
	for(uint16_t c = war_tag; c <= war_no_ally_from_province; ++c)
		table[c] = &describe_war_declaration;
	// The codes of one nation: each family runs through its target forms.
	for(auto [first, last] : {std::pair<uint16_t, uint16_t>{secede_province_this_nation, annex_to_from_province},
			 {secede_province_state_from_nation, secede_province_state_reb}, {release_tag, change_controller_from_province},
			 {change_controller_state_tag, change_controller_state_from_province}, {create_vassal_tag, end_war_from_province},
			 {military_access_tag, military_access_from_province}, {secede_province_tag, secede_province_tag},
			 {secede_province_state_tag, secede_province_state_tag},
			 {secede_province_state_this_nation, secede_province_state_this_pop},
			 {diplomatic_influence_tag, relation_from_province}, {create_alliance_tag, create_alliance_from_province}})
		for(uint16_t c = first; c <= last; ++c)
			table[c] = &describe_nation_target;
	table[remove_random_military_reforms] = &describe_remove_random_reforms;
	table[remove_random_economic_reforms] = &describe_remove_random_reforms;

	table[generic_scope] = &describe_generic_scope;
	table[if_scope] = &describe_if;
	table[else_if_scope] = &describe_else_if;
	table[from_bounce_scope] = &describe_from_bounce;
	table[this_bounce_scope] = &describe_this_bounce;
	for(uint16_t c = x_neighbor_province_scope; c <= x_state_scope; ++c)
		table[c] = &describe_iterating_scope;
	for(uint16_t c : {x_substate_scope, x_core_scope_province, x_event_country_scope, x_decision_country_scope,
			 x_event_country_scope_nation, x_decision_country_scope_nation})
		table[c] = &describe_iterating_scope;
	table[random_list_scope] = &describe_random_list;
	table[random_scope] = &describe_chance_scope;
	table[random_by_modifier_scope] = &describe_modified_chance_scope;
	for(uint16_t c = owner_scope_state; c <= state_scope_province; ++c)
		table[c] = &describe_slot_change;
	table[capital_scope_province] = &describe_slot_change;
	for(uint16_t c = tag_scope; c <= region_scope; ++c)
		table[c] = &describe_named_scope;
	return table;
}

} // namespace

} // namespace effect_text

constinit std::array<effect_describer, effect::code_count> const effect_description_functions = effect_text::make_table();

bool describer_is_built(uint16_t c) noexcept {
	return c < effect::code_count && effect_description_functions[c] != &effect_text::describe_unbuilt;
}

// ---- the entry ----

void effect_description(sys::state& state, text::layout_base& layout, dcon::effect_key key, int32_t primary,
	int32_t this_slot, int32_t from_slot, uint32_t random_first, uint32_t random_second) {
	if(!key) {
		add_key_word_line(state, layout, "no_effect", 0);
		return;
	}
	if(size_t(key.value) >= state.effect_data_indices.size())
		return;
	uint16_t const* node = state.effect_data.data() + state.effect_data_indices[key.value];
	uint8_t chain = 0;
	// As effect::execute: its sixth argument becomes the root's second value, the seventh its first.
	(void)effect_text::describe_node(state, node, layout, primary, this_slot, from_slot, random_second, random_first, 0,
		chain);
}

} // namespace ui
