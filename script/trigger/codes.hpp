// The condition bytecode: the code word layout, the payload size and payload kinds of every leaf
// code, and the scope codes. Evaluators, descriptions, the console and the load-time validator
// read the words through these tables, so they are kept here once, as data.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace trigger {

// ---- the code word ----
inline constexpr uint16_t code_mask = 0x07FF;
inline constexpr uint16_t no_payload = 0x0800;
inline constexpr uint16_t association_mask = 0x7000;
inline constexpr uint16_t is_existence_scope = 0x2000;
inline constexpr uint16_t is_disjunctive_scope = 0x4000;

inline constexpr uint16_t association_eq = 0x1000;
inline constexpr uint16_t association_gt = 0x2000;
inline constexpr uint16_t association_ge = 0x3000;
inline constexpr uint16_t association_lt = 0x4000;
inline constexpr uint16_t association_le = 0x5000;
inline constexpr uint16_t association_ne = 0x6000;
inline constexpr int association_shift = 12; // the comparison is bits 12 to 14 of the code word

// The comparison that holds exactly where `a` does not: eq and ne, gt and le, ge and lt swap.
constexpr uint16_t inverse_association(uint16_t a) noexcept {
	return uint16_t((7 - (a >> association_shift)) << association_shift);
}
static_assert(inverse_association(association_eq) == association_ne && inverse_association(association_gt) == association_le &&
	inverse_association(association_ge) == association_lt);

using trigger_code = uint16_t;

// ---- the codes by name ----
// `codes::x` is the number of code x (an unscoped enumeration, so it joins the code word's bits as it
// is); the list and the rule its names follow are in trigger/code_list.inc.
namespace codes {
enum name : uint16_t {
#define TRIGGER_CODE(n, v, ...) n = v,
#define TRIGGER_SCOPE_CODE(n, v, ...) n = v,
#include "script/trigger/code_list.inc"
#undef TRIGGER_CODE
#undef TRIGGER_SCOPE_CODE
};
} // namespace codes

namespace detail {
inline constexpr uint16_t listed_numbers[] = {
#define TRIGGER_CODE(n, v, ...) v,
#define TRIGGER_SCOPE_CODE(n, v, ...) v,
#include "script/trigger/code_list.inc"
#undef TRIGGER_CODE
#undef TRIGGER_SCOPE_CODE
};
inline constexpr uint16_t listed_leaf_count = 0
#define TRIGGER_CODE(n, v, ...) +1
#define TRIGGER_SCOPE_CODE(n, v, ...)
#include "script/trigger/code_list.inc"
#undef TRIGGER_CODE
#undef TRIGGER_SCOPE_CODE
	;
// Every number from 0 up appears once, in order: the tables indexed by code have no gaps.
constexpr bool numbers_dense() {
	for(size_t i = 0; i < std::size(listed_numbers); ++i)
		if(listed_numbers[i] != i)
			return false;
	return true;
}
static_assert(numbers_dense(), "the code list must number its codes 0, 1, 2, ... in order");
} // namespace detail

inline constexpr uint16_t leaf_code_count = detail::listed_leaf_count;
inline constexpr uint16_t first_scope_code = leaf_code_count;
inline constexpr uint16_t last_scope_code = uint16_t(std::size(detail::listed_numbers) - 1);
static_assert(leaf_code_count == 739 && last_scope_code == 790, "codes are file-format values: never renumber");

inline constexpr uint16_t always_code = codes::always; // always holds; with ne it never holds
inline constexpr uint16_t never_true_placeholder = codes::always | no_payload | association_ne; // 0x6934
inline constexpr uint16_t placeholder_not_scope = 0x47FF; // a `not` block while it is compiled

// ---- scope codes ----
namespace scope_code {
#define TRIGGER_CODE(n, v, ...)
#define TRIGGER_SCOPE_CODE(n, v, ...) inline constexpr uint16_t n = codes::n;
#include "script/trigger/code_list.inc"
#undef TRIGGER_CODE
#undef TRIGGER_SCOPE_CODE
} // namespace scope_code

// ---- the kinds of the main slot ----

// What a code reads its main slot as, in the numbering of the slot kinds (province 1 to rebel 5);
// `any`: the code does not read it. `same` appears only as the members' kind of a scope that keeps
// its main slot.
enum class code_kind : uint8_t { any = 0, province = 1, state = 2, pop = 3, nation = 4, rebel = 5, same = 6 };

// The main kind of every code.
inline constexpr std::array<code_kind, last_scope_code + 1> main_kinds = {
#define TRIGGER_CODE(n, v, k) code_kind::k,
#define TRIGGER_SCOPE_CODE(n, v, k, m) code_kind::k,
#include "script/trigger/code_list.inc"
#undef TRIGGER_CODE
#undef TRIGGER_SCOPE_CODE
};
// The main kind the members of each scope see, by code - first_scope_code.
inline constexpr std::array<code_kind, last_scope_code + 1 - first_scope_code> member_kinds = {
#define TRIGGER_CODE(n, v, k)
#define TRIGGER_SCOPE_CODE(n, v, k, m) code_kind::m,
#include "script/trigger/code_list.inc"
#undef TRIGGER_CODE
#undef TRIGGER_SCOPE_CODE
};
static_assert(main_kinds[codes::rank_nation] == code_kind::nation && member_kinds[0] == code_kind::same);

// The main kind a scope's members see when the scope itself is seen with main kind `outer`.
constexpr code_kind members_main_kind(uint16_t scope, code_kind outer) noexcept {
	code_kind const m = member_kinds[(scope & code_mask) - first_scope_code];
	return m == code_kind::same ? outer : m;
}
// Whether a code may be seen with main kind `k` (`any` as k: the kind is not known).
constexpr bool main_kind_fits(uint16_t code, code_kind k) noexcept {
	code_kind const need = main_kinds[code & code_mask];
	return need == code_kind::any || k == code_kind::any || need == k;
}

inline constexpr uint16_t or_generic_scope = scope_code::generic_scope | is_disjunctive_scope; // 0x42E3

// Scopes whose members are tested against several objects (any / every).
constexpr bool scope_iterates(uint16_t code) noexcept {
	return (code >= codes::x_neighbor_province_scope && code <= codes::x_provinces_in_variable_region) ||
		(code >= codes::x_country_scope && code <= codes::x_provinces_in_variable_region_proper);
}
// The four scopes with a parameter word after the size word.
constexpr bool scope_has_parameter(uint16_t code_word) noexcept {
	auto const c = code_word & code_mask;
	return c == codes::x_provinces_in_variable_region || c == codes::tag_scope || c == codes::integer_scope ||
		c == codes::x_provinces_in_variable_region_proper;
}

// ---- payloads ----

// What one payload word holds. Ids are stored values (row index + 1).
enum class payload_kind : uint8_t {
	none,            // no word
	float_low,       // a float, low 16 bits, followed by float_high
	float_high,
	int32_low,       // a 32-bit integer, low half, followed by int32_high
	int32_high,
	count,           // a small whole number (low 16 bits, read unsigned), or a value already scaled
	signed_count,    // a whole number that may be negative (low 16 bits, read signed)
	hundredths,      // trunc(x * 100), low 16 bits, read signed
	canal_index,     // 1-based index into the canal list
	text_key_int32_low, // a text key less one, as a 32-bit integer (high half int32_high)
	unit_name_int32_low, // a unit name id less one, as a 32-bit integer (high half int32_high)
	religion_id,
	culture_id,
	ideology_id,
	modifier_id,
	national_identity_id,
	commodity_id,
	factory_type_id,
	cb_type_id,
	issue_option_id,
	provincial_flag_id,
	global_flag_id,
	stored_trigger_id,
	culture_group_id,
	technology_id,
	invention_id,
	crime_id,
	rebel_type_id,
	government_type_id,
	province_id,
	state_definition_id,
	region_id,
	pop_type_id,
	reform_option_id,
	issue_id,
	reform_id,
	national_flag_id,
	national_variable_id,
	national_focus_id, // in the low byte
};
// The kind a word is written as: a signed count is written like a count, as the number's low 16 bits;
// only its reader tells the sign.
constexpr payload_kind written_as(payload_kind k) noexcept {
	return k == payload_kind::signed_count ? payload_kind::count : k;
}

namespace detail {
using kinds = std::array<payload_kind, 3>;
struct code_payload {
	uint16_t first;
	uint16_t last;
	kinds words;
};
inline constexpr kinds f32 = {payload_kind::float_low, payload_kind::float_high, payload_kind::none};
inline constexpr kinds one(payload_kind k) {
	return {k, payload_kind::none, payload_kind::none};
}
inline constexpr kinds two(payload_kind a, payload_kind b) {
	return {a, b, payload_kind::none};
}
inline constexpr kinds id_f32(payload_kind k) {
	return {k, payload_kind::float_low, payload_kind::float_high};
}
inline constexpr kinds f32_id(payload_kind k) {
	return {payload_kind::float_low, payload_kind::float_high, k};
}
// What the payload words hold, for every leaf code with a payload; every other leaf code has none.
// The payload sizes are derived from this table.
inline constexpr code_payload payloads[] = {
	{codes::year, codes::month, one(payload_kind::count)},
	{codes::rank_nation, codes::rank_nation, one(payload_kind::count)},
	{codes::invention_technology_nation, codes::invention_technology_nation, one(payload_kind::technology_id)},
	{codes::life_rating_province, codes::life_rating_state, one(payload_kind::signed_count)},
	{codes::state_id_province, codes::state_id_state, one(payload_kind::province_id)},
	{codes::cash_reserves_pop, codes::unemployment_pop, f32},
	{codes::government_nation, codes::government_pop, one(payload_kind::government_type_id)},
	{codes::capital_nation, codes::capital_nation, one(payload_kind::province_id)},
	{codes::tech_school_nation, codes::tech_school_nation, one(payload_kind::modifier_id)},
	{codes::is_primary_culture_nation, codes::culture_nation, one(payload_kind::culture_id)},
	{codes::culture_group_nation, codes::culture_group_pop, one(payload_kind::culture_group_id)},
	{codes::religion_pop, codes::religion_pop, one(payload_kind::religion_id)},
	{codes::terrain_province, codes::terrain_pop, one(payload_kind::modifier_id)},
	{codes::trade_goods_province, codes::trade_goods_province, one(payload_kind::commodity_id)},
	{codes::has_faction_nation, codes::has_faction_pop, one(payload_kind::rebel_type_id)},
	{codes::is_cultural_union_tag_nation, codes::is_cultural_union_tag_this_nation, one(payload_kind::national_identity_id)},
	{codes::war_exhaustion_nation, codes::blockade_nation, f32},
	{codes::owns_nation, codes::is_core_nation, one(payload_kind::province_id)},
	{codes::is_core_tag_province, codes::is_core_tag_province, one(payload_kind::national_identity_id)},
	{codes::num_of_revolts_nation, codes::num_of_revolts_nation, one(payload_kind::count)},
	{codes::revolt_percentage_nation, codes::revolt_percentage_nation, f32},
	{codes::num_of_cities_nation, codes::num_of_cities_nation, one(payload_kind::count)},
	{codes::num_of_ports_nation, codes::num_of_vassals_nation, one(payload_kind::count)},
	{codes::owned_by_tag_province, codes::owned_by_tag_province, one(payload_kind::national_identity_id)},
	{codes::exists_tag, codes::exists_tag, one(payload_kind::national_identity_id)},
	{codes::has_country_flag_nation, codes::has_country_flag_nation, one(payload_kind::national_flag_id)},
	{codes::continent_nation, codes::continent_pop, one(payload_kind::modifier_id)},
	{codes::casus_belli_tag_nation, codes::casus_belli_tag_nation, one(payload_kind::national_identity_id)},
	{codes::military_access_tag_nation, codes::military_access_tag_nation, one(payload_kind::national_identity_id)},
	{codes::prestige_nation, codes::prestige_nation, f32},
	{codes::badboy_nation, codes::badboy_nation, f32},
	{codes::has_building_state, codes::has_building_state, one(payload_kind::factory_type_id)},
	{codes::has_country_modifier_nation, codes::has_province_modifier_province, one(payload_kind::modifier_id)},
	{codes::region_state_province, codes::region_state_province, one(payload_kind::state_definition_id)},
	{codes::tag_tag_nation, codes::tag_tag_nation, one(payload_kind::national_identity_id)},
	{codes::neighbour_tag_nation, codes::neighbour_tag_nation, one(payload_kind::national_identity_id)},
	{codes::units_in_province_province, codes::units_in_province_province, one(payload_kind::count)},
	{codes::war_with_tag_nation, codes::war_with_tag_nation, one(payload_kind::national_identity_id)},
	{codes::total_amount_of_divisions_nation, codes::total_amount_of_divisions_nation, one(payload_kind::count)},
	{codes::money_nation, codes::lost_national_nation, f32},
	{codes::ruling_party_ideology_pop, codes::ruling_party_ideology_nation, one(payload_kind::ideology_id)},
	{codes::ruling_party_nation, codes::ruling_party_nation, {payload_kind::text_key_int32_low, payload_kind::int32_high, payload_kind::none}},
	{codes::is_ideology_enabled, codes::is_ideology_enabled, one(payload_kind::ideology_id)},
	{codes::political_reform_want_nation, codes::social_reform_want_pop, f32},
	{codes::total_amount_of_ships_nation, codes::total_amount_of_ships_nation, one(payload_kind::count)},
	{codes::plurality_nation, codes::corruption_nation, f32},
	{codes::in_sphere_tag_nation, codes::in_sphere_tag_nation, one(payload_kind::national_identity_id)},
	{codes::produces_nation, codes::produces_pop, one(payload_kind::commodity_id)},
	{codes::average_militancy_nation, codes::average_consciousness_province, f32},
	{codes::is_next_reform_issue_option_nation, codes::is_next_reform_issue_option_pop, one(payload_kind::issue_option_id)},
	{codes::rebel_power_fraction_nation, codes::recruited_percentage_pop, f32},
	{codes::nationalism_province, codes::nationalism_province, one(payload_kind::count)},
	{codes::controlled_by_tag_province, codes::controlled_by_tag_province, one(payload_kind::national_identity_id)},
	{codes::is_canal_enabled, codes::is_canal_enabled, one(payload_kind::canal_index)},
	{codes::truce_with_tag_nation, codes::truce_with_tag_nation, one(payload_kind::national_identity_id)},
	{codes::total_pops_nation, codes::total_pops_pop, f32},
	{codes::has_pop_type_nation, codes::has_pop_type_pop, one(payload_kind::pop_type_id)},
	{codes::has_leader_nation, codes::has_leader_nation, {payload_kind::unit_name_int32_low, payload_kind::int32_high, payload_kind::none}},
	{codes::is_possible_vassal_tag_nation, codes::is_possible_vassal_tag_nation, one(payload_kind::national_identity_id)},
	{codes::province_id_province, codes::province_id_province, one(payload_kind::province_id)},
	{codes::vassal_of_tag_nation, codes::vassal_of_tag_nation, one(payload_kind::national_identity_id)},
	{codes::alliance_with_tag_nation, codes::alliance_with_tag_nation, one(payload_kind::national_identity_id)},
	{codes::mobilisation_size_nation, codes::mobilisation_size_nation, f32},
	{codes::agree_with_ruling_party_pop, codes::agree_with_ruling_party_pop, f32},
	{codes::in_default_tag_nation, codes::in_default_tag_nation, one(payload_kind::national_identity_id)},
	{codes::total_num_of_ports_nation, codes::total_num_of_ports_nation, one(payload_kind::count)},
	{codes::has_global_flag, codes::has_global_flag, one(payload_kind::global_flag_id)},
	{codes::nationalvalue_nation, codes::nationalvalue_nation, one(payload_kind::modifier_id)},
	{codes::industrial_score_nation, codes::industrial_score_nation, one(payload_kind::count)},
	{codes::military_score_nation, codes::military_score_nation, one(payload_kind::count)},
	{codes::national_provinces_occupied_nation, codes::national_provinces_occupied_nation, f32},
	{codes::rich_tax_nation, codes::social_spending_province, one(payload_kind::hundredths)},
	{codes::pop_majority_religion_nation, codes::pop_majority_religion_province, one(payload_kind::religion_id)},
	{codes::pop_majority_culture_nation, codes::pop_majority_culture_province, one(payload_kind::culture_id)},
	{codes::pop_majority_issue_nation, codes::pop_majority_issue_pop, one(payload_kind::issue_option_id)},
	{codes::pop_majority_ideology_nation, codes::pop_majority_ideology_pop, one(payload_kind::ideology_id)},
	{codes::poor_strata_militancy_nation, codes::rich_strata_militancy_pop, f32},
	{codes::this_culture_union_tag_nation, codes::this_culture_union_tag_nation, one(payload_kind::national_identity_id)},
	{codes::revanchism_nation, codes::revanchism_pop, f32},
	{codes::has_crime_province, codes::has_crime_province, one(payload_kind::crime_id)},
	{codes::num_of_substates_nation, codes::num_of_vassals_no_substates_nation, one(payload_kind::count)},
	{codes::brigades_compare_nation_this_nation, codes::brigades_compare_nation_from_nation, f32},
	{codes::constructing_cb_tag_nation, codes::constructing_cb_tag_nation, one(payload_kind::national_identity_id)},
	{codes::constructing_cb_progress_nation, codes::civilization_progress_nation, f32},
	{codes::constructing_cb_type_nation, codes::constructing_cb_type_nation, one(payload_kind::cb_type_id)},
	{codes::is_our_vassal_tag_nation, codes::is_our_vassal_tag_nation, one(payload_kind::national_identity_id)},
	{codes::substate_of_tag_nation, codes::substate_of_tag_nation, one(payload_kind::national_identity_id)},
	{codes::is_sphere_leader_of_tag_nation, codes::is_sphere_leader_of_tag_nation, one(payload_kind::national_identity_id)},
	{codes::number_of_states_nation, codes::number_of_states_nation, one(payload_kind::count)},
	{codes::war_score_nation, codes::war_score_nation, f32},
	{codes::has_recent_imigration_province, codes::province_control_days_province, one(payload_kind::count)},
	{codes::big_producer_nation, codes::big_producer_nation, one(payload_kind::commodity_id)},
	{codes::social_movement_strength_nation, codes::political_movement_strength_nation, f32},
	{codes::can_build_factory_in_capital_state_nation, codes::can_build_factory_in_capital_state_nation, one(payload_kind::factory_type_id)},
	{codes::has_pop_culture_pop, codes::has_pop_culture_nation, one(payload_kind::culture_id)},
	{codes::has_pop_religion_pop, codes::has_pop_religion_nation, one(payload_kind::religion_id)},
	{codes::life_needs_pop, codes::militancy_nation, f32},
	{codes::military_spending_pop, codes::education_spending_nation, one(payload_kind::hundredths)},
	{codes::trade_goods_in_state_state, codes::trade_goods_in_state_province, one(payload_kind::commodity_id)},
	{codes::flashpoint_tension_state, codes::flashpoint_tension_state, f32},
	{codes::crisis_temperature, codes::crisis_temperature, f32},
	{codes::rich_strata_life_needs_nation, codes::poor_strata_luxury_needs_pop, f32},
	{codes::diplomatic_influence_tag_nation, codes::diplomatic_influence_tag_nation, two(payload_kind::count, payload_kind::national_identity_id)},
	{codes::diplomatic_influence_this_nation, codes::diplomatic_influence_from_province, one(payload_kind::count)},
	{codes::pop_unemployment_nation, codes::pop_unemployment_pop, f32_id(payload_kind::pop_type_id)},
	{codes::pop_unemployment_this_nation, codes::pop_unemployment_this_province, f32},
	{codes::relation_tag_nation, codes::relation_tag_nation, two(payload_kind::signed_count, payload_kind::national_identity_id)},
	{codes::relation_this_nation, codes::relation_from_province, one(payload_kind::signed_count)},
	{codes::check_variable, codes::check_variable, f32_id(payload_kind::national_variable_id)},
	{codes::upper_house, codes::upper_house, f32_id(payload_kind::ideology_id)},
	{codes::unemployment_by_type_nation, codes::unemployment_by_type_pop, f32_id(payload_kind::pop_type_id)},
	{codes::party_loyalty_nation_province_id, codes::party_loyalty_from_province_province_id, {payload_kind::province_id, payload_kind::signed_count, payload_kind::ideology_id}},
	{codes::party_loyalty_from_province, codes::party_loyalty_province_from_nation, two(payload_kind::signed_count, payload_kind::ideology_id)},
	{codes::work_available_nation, codes::work_available_province, one(payload_kind::pop_type_id)},
	{codes::variable_ideology_name_nation, codes::variable_ideology_name_pop, id_f32(payload_kind::ideology_id)},
	{codes::variable_issue_name_nation, codes::variable_issue_name_pop, id_f32(payload_kind::issue_option_id)},
	{codes::variable_issue_group_name_nation, codes::variable_issue_group_name_pop, two(payload_kind::issue_id, payload_kind::issue_option_id)},
	{codes::variable_pop_type_name_nation, codes::variable_pop_type_name_pop, id_f32(payload_kind::pop_type_id)},
	{codes::variable_good_name, codes::variable_good_name, id_f32(payload_kind::commodity_id)},
	{codes::party_loyalty_province_from_province, codes::party_loyalty_province_from_province, two(payload_kind::signed_count, payload_kind::ideology_id)},
	{codes::nationalvalue_pop, codes::nationalvalue_province, one(payload_kind::modifier_id)},
	{codes::war_exhaustion_pop, codes::war_exhaustion_pop, f32},
	{codes::tag_tag_pop, codes::tag_tag_pop, one(payload_kind::national_identity_id)},
	{codes::has_country_flag_pop, codes::has_country_flag_province, one(payload_kind::national_flag_id)},
	{codes::has_country_modifier_province, codes::has_country_modifier_province, one(payload_kind::modifier_id)},
	{codes::religion_nation, codes::religion_nation, one(payload_kind::religion_id)},
	{codes::war_exhaustion_province, codes::war_exhaustion_province, f32},
	{codes::has_building_province, codes::has_building_province, one(payload_kind::factory_type_id)},
	{codes::party_loyalty_province, codes::party_loyalty_province, two(payload_kind::signed_count, payload_kind::ideology_id)},
	{codes::invention_invention_nation, codes::invention_invention_nation, one(payload_kind::invention_id)},
	{codes::is_next_reform_reform_option_nation, codes::is_next_reform_reform_option_pop, one(payload_kind::reform_option_id)},
	{codes::variable_reform_group_name_nation, codes::variable_reform_group_name_pop, two(payload_kind::reform_id, payload_kind::reform_option_id)},
	{codes::owned_by_tag_state, codes::owned_by_tag_state, one(payload_kind::national_identity_id)},
	{codes::units_in_province_tag_province, codes::units_in_province_tag_province, one(payload_kind::national_identity_id)},
	{codes::invention_technology_province, codes::invention_technology_province, one(payload_kind::technology_id)},
	{codes::invention_invention_province, codes::invention_invention_province, one(payload_kind::invention_id)},
	{codes::brigades_compare_province_this_nation, codes::brigades_compare_province_from_nation, f32},
	{codes::culture_group_province, codes::culture_group_state, one(payload_kind::culture_group_id)},
	{codes::have_core_in_tag_nation, codes::have_core_in_tag_nation, one(payload_kind::national_identity_id)},
	{codes::owns_province, codes::owns_province, one(payload_kind::province_id)},
	{codes::primary_culture_pop, codes::primary_culture_pop, one(payload_kind::culture_id)},
	{codes::plurality_pop, codes::plurality_pop, f32},
	{codes::stronger_army_than_tag_nation, codes::stronger_army_than_tag_nation, one(payload_kind::national_identity_id)},
	{codes::region_state_state, codes::owns_state_nation, one(payload_kind::state_definition_id)},
	{codes::is_core_tag_state, codes::is_core_tag_state, one(payload_kind::national_identity_id)},
	{codes::country_units_in_state_tag_state, codes::country_units_in_state_tag_state, one(payload_kind::national_identity_id)},
	{codes::flashpoint_tension_province, codes::flashpoint_tension_province, f32},
	{codes::has_country_flag_state, codes::has_country_flag_state, one(payload_kind::national_flag_id)},
	{codes::rich_tax_pop, codes::poor_tax_pop, one(payload_kind::hundredths)},
	{codes::is_core_tag_pop, codes::is_core_tag_pop, one(payload_kind::national_identity_id)},
	{codes::ruling_party_ideology_province, codes::ruling_party_ideology_province, one(payload_kind::ideology_id)},
	{codes::money_province, codes::money_province, f32},
	{codes::is_our_vassal_tag_province, codes::is_our_vassal_tag_province, one(payload_kind::national_identity_id)},
	{codes::vassal_of_tag_province, codes::vassal_of_tag_province, one(payload_kind::national_identity_id)},
	{codes::relation_this_pop, codes::relation_this_pop, one(payload_kind::signed_count)},
	{codes::invention_technology_pop, codes::invention_technology_pop, one(payload_kind::technology_id)},
	{codes::invention_invention_pop, codes::invention_invention_pop, one(payload_kind::invention_id)},
	{codes::region_region_province, codes::owns_region_nation, one(payload_kind::region_id)},
	{codes::military_score_tag_nation, codes::industrial_score_tag_nation, one(payload_kind::national_identity_id)},
	{codes::test, codes::test, one(payload_kind::stored_trigger_id)},
	{codes::has_national_focus_state, codes::has_national_focus_province, one(payload_kind::national_focus_id)},
	{codes::has_province_flag_province, codes::has_province_flag_province, one(payload_kind::provincial_flag_id)},
};

constexpr int payload_words(kinds const& k) {
	int n = 0;
	for(auto x : k)
		n += x != payload_kind::none ? 1 : 0;
	return n;
}
} // namespace detail

constexpr std::array<int8_t, leaf_code_count> make_data_sizes() {
	std::array<int8_t, leaf_code_count> r{};
	for(auto const& p : detail::payloads)
		for(int c = p.first; c <= p.last; ++c)
			r[c] = int8_t(detail::payload_words(p.words));
	return r;
}
// Payload words of each leaf code.
inline constexpr std::array<int8_t, leaf_code_count> data_sizes = make_data_sizes();

constexpr std::array<std::array<payload_kind, 3>, leaf_code_count> make_payload_kinds() {
	std::array<std::array<payload_kind, 3>, leaf_code_count> r{};
	for(auto const& p : detail::payloads)
		for(int c = p.first; c <= p.last; ++c)
			r[c] = p.words;
	return r;
}
// The kind of each payload word of each leaf code; payload_kind::none past the code's size.
inline constexpr auto payload_kinds = make_payload_kinds();

// Each code is listed once, in increasing order, and only leaf codes have payloads.
constexpr bool payloads_ordered() {
	int last = -1;
	for(auto const& p : detail::payloads) {
		if(p.first <= last || p.last < p.first || p.last >= leaf_code_count || detail::payload_words(p.words) == 0)
			return false;
		last = p.last;
	}
	return true;
}
static_assert(payloads_ordered(), "payload rows must be ordered, disjoint leaf codes with at least one word");

// What the parameter word of a scope holds (after its size word); none for the scopes without one.
constexpr payload_kind scope_parameter_kind(uint16_t code_word) noexcept {
	switch(code_word & code_mask) {
	case codes::x_provinces_in_variable_region:
		return payload_kind::state_definition_id;
	case codes::tag_scope:
		return payload_kind::national_identity_id;
	case codes::integer_scope:
		return payload_kind::province_id;
	case codes::x_provinces_in_variable_region_proper:
		return payload_kind::region_id;
	default:
		return payload_kind::none;
	}
}
constexpr bool scope_parameters_agree() {
	for(uint16_t c = first_scope_code; c <= last_scope_code; ++c)
		if(scope_has_parameter(c) != (scope_parameter_kind(c) != payload_kind::none))
			return false;
	return true;
}
static_assert(scope_parameters_agree(), "a scope with a parameter word needs its parameter kind");

// Words of the node at `node`: 1 + payload for a leaf, 1 + size word for a scope.
inline int32_t node_length(uint16_t const* node) noexcept {
	auto const code = node[0] & code_mask;
	if(code >= first_scope_code)
		return 1 + int32_t(node[1]);
	return 1 + data_sizes[code];
}

} // namespace trigger
