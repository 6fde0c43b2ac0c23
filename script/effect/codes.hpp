// The effect bytecode: the code word layout, the codes by name and their name table, the payload
// layout and size of every plain effect code, and the header words a scope carries. The
// interpreter, the descriptions and the load-time validator read effect words through these
// tables, so they are kept here once, as data.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "script/effect/code_list.hpp"

namespace effect {

// ---- the code word ----
inline constexpr uint16_t code_mask = 0x0FFF;
inline constexpr uint16_t scope_has_limit = 0x1000;
inline constexpr uint16_t is_random_scope = 0x2000;
inline constexpr uint16_t no_payload = 0x4000;

// ---- the codes ----

// Every effect code by name; the numbers are file-format values.
enum code : uint16_t {
#define EFFECT_CODE_ENUMERATOR(name, number) name = number,
	EFFECT_CODES(EFFECT_CODE_ENUMERATOR)
#undef EFFECT_CODE_ENUMERATOR
};

inline constexpr uint16_t code_count = 512;
inline constexpr uint16_t plain_code_count = 444; // codes 0 to 443; 0 is no effect
static_assert(plain_code_count == generic_scope, "the scope codes follow the plain codes");
inline constexpr uint16_t first_scope_code = generic_scope;
inline constexpr uint16_t last_scope_code = random_by_modifier_scope;

inline constexpr uint16_t no_effect_sentinel = no_payload | no_effect; // word 0 of the store

namespace detail {
inline constexpr uint16_t listed_numbers[] = {
#define EFFECT_CODE_NUMBER(name, number) number,
	EFFECT_CODES(EFFECT_CODE_NUMBER)
#undef EFFECT_CODE_NUMBER
};
constexpr bool listed_in_order() {
	for(size_t i = 0; i < std::size(listed_numbers); ++i)
		if(listed_numbers[i] != i)
			return false;
	return true;
}
static_assert(std::size(listed_numbers) == code_count && listed_in_order(), "the code list skips, repeats or reorders a number");
} // namespace detail

// The name of each code, by number.
inline constexpr std::array<std::string_view, code_count> code_names = {
#define EFFECT_CODE_NAME(name, number) #name,
	EFFECT_CODES(EFFECT_CODE_NAME)
#undef EFFECT_CODE_NAME
};
// The name of a code (the low 12 bits of a code word); empty for a number that is no effect code.
constexpr std::string_view code_name(uint16_t c) noexcept {
	return c < code_count ? code_names[c] : std::string_view{};
}
static_assert(code_name(generic_scope) == "generic_scope" && code_name(code_count).empty());

// The scopes with a parameter word after the limit word (after the size word when unlimited).
constexpr bool scope_has_parameter(uint16_t code_word) noexcept {
	auto const c = code_word & code_mask;
	return c == random_scope || (c >= tag_scope && c <= region_scope) ||
		c == random_by_modifier_scope;
}
// The header words after the size word: the limit word when flagged, then the parameter word.
constexpr int32_t scope_extra_header_words(uint16_t code_word) noexcept {
	return ((code_word & scope_has_limit) != 0 ? 1 : 0) + (scope_has_parameter(code_word) ? 1 : 0);
}

// ---- payload kinds ----

// What one payload word holds. Ids are stored values (row index + 1; 0 is none).
enum class payload_kind : uint8_t {
	none,            // no word
	unknown,         // a word no layout names: the keyword rows' check uses it for what it cannot name
	count,           // a whole number's low 16 bits: a value, days, months, a chance
	float_low,       // a float, low 16 bits, followed by float_high
	float_high,
	int32_high,      // the high half of a 32-bit integer whose low half precedes it
	text_key_int32_low,  // a text key less one, as a 32-bit integer (high half int32_high)
	unit_name_int32_low, // a unit name id less one, as a 32-bit integer (high half int32_high)
	canal_index,     // 1-based index into the canal list
	national_identity_id,
	province_id,
	modifier_id,     // terrains are modifiers too
	culture_id,
	religion_id,
	ideology_id,
	government_type_id,
	commodity_id,
	technology_id,
	invention_id,
	issue_option_id,
	reform_option_id,
	crime_id,
	pop_type_id,
	factory_type_id,
	cb_type_id,
	rebel_type_id,
	unit_type_id,
	leader_trait_id,
	national_flag_id,
	provincial_flag_id,
	global_flag_id,
	national_variable_id,
	national_event_id,
	provincial_event_id,
	region_id,             // scope parameters only, like the two below
	state_definition_id,
	value_modifier_index,  // a value modifier's index (key less one); 0xFFFF names none
};

inline constexpr size_t max_payload_words = 12;

namespace detail {
using kinds = std::array<payload_kind, max_payload_words>;
struct code_payload {
	code first;
	code last; // a run of codes with one layout
	kinds words;
	constexpr code_payload(code c, kinds k) : first(c), last(c), words(k) { }
	constexpr code_payload(code f, code l, kinds k) : first(f), last(l), words(k) { }
};
template<typename... K>
constexpr kinds words(K... k) {
	return kinds{k...};
}
using pk = payload_kind;
constexpr kinds one(pk k) {
	return words(k);
}
constexpr kinds f32() {
	return words(pk::float_low, pk::float_high);
}
constexpr kinds id_f32(pk k) {
	return words(k, pk::float_low, pk::float_high);
}
constexpr kinds id_count(pk k) {
	return words(k, pk::count);
}
constexpr kinds text_name() {
	return words(pk::text_key_int32_low, pk::int32_high);
}
// The two war goals of a war: casus belli, province of the state, target; defender's first.
constexpr kinds goals(bool with_target) {
	kinds r{};
	size_t i = 0;
	if(with_target)
		r[i++] = pk::national_identity_id;
	for(int g = 0; g < 2; ++g) {
		r[i++] = pk::cb_type_id;
		r[i++] = pk::province_id;
		r[i++] = pk::national_identity_id;
	}
	return r;
}
constexpr kinds global_flags(size_t n) {
	kinds r{};
	for(size_t i = 0; i < n; ++i)
		r[i] = pk::global_flag_id;
	return r;
}

// The payload of every plain code that a keyword writes, in word order.
inline constexpr code_payload known_payloads[] = {
	{capital, one(pk::province_id)},
	{add_core_tag, one(pk::national_identity_id)},
	{add_core_int, one(pk::province_id)},
	{remove_core_tag, one(pk::national_identity_id)},
	{remove_core_int, one(pk::province_id)},
	{change_region_name_state, change_region_name_province, text_name()},
	{trade_goods, one(pk::commodity_id)},
	{add_accepted_culture_name, one(pk::culture_id)},
	{primary_culture_name, one(pk::culture_id)},
	{remove_accepted_culture, one(pk::culture_id)},
	{life_rating_province, one(pk::count)},
	{religion, one(pk::religion_id)},
	{research_points, one(pk::count)},
	{tech_school, one(pk::modifier_id)},
	{government_name, one(pk::government_type_id)},
	{treasury_nation, prestige, f32()}, // treasury, war_exhaustion, prestige
	{change_tag_tag, one(pk::national_identity_id)},
	{change_tag_no_core_switch_tag, one(pk::national_identity_id)},
	{set_country_flag_nation, clr_country_flag, one(pk::national_flag_id)},
	{military_access_tag, one(pk::national_identity_id)},
	{badboy, f32()},
	{secede_province_tag, one(pk::national_identity_id)},
	{inherit_tag, one(pk::national_identity_id)},
	{annex_to_tag, one(pk::national_identity_id)},
	{release_tag, one(pk::national_identity_id)},
	{change_controller_tag, one(pk::national_identity_id)},
	{infrastructure_province, one(pk::count)},
	{money_pop, f32()},
	{leadership, one(pk::count)},
	{create_vassal_tag, one(pk::national_identity_id)},
	{end_military_access_tag, one(pk::national_identity_id)},
	{leave_alliance_tag, one(pk::national_identity_id)},
	{end_war_tag, one(pk::national_identity_id)},
	{enable_ideology, ruling_party_ideology_name, one(pk::ideology_id)},
	{plurality, f32()},
	{remove_province_modifier_province, remove_country_modifier, one(pk::modifier_id)},
	{create_alliance_tag, one(pk::national_identity_id)},
	{release_vassal_tag, one(pk::national_identity_id)},
	{change_province_name, text_name()},
	{enable_canal, one(pk::canal_index)},
	{set_global_flag, clr_global_flag, one(pk::global_flag_id)},
	{nationalvalue_province, nationalvalue_nation, one(pk::modifier_id)},
	{social_reform_nation, political_reform_nation, one(pk::issue_option_id)},
	{add_tax_relative_income, f32()},
	{reduce_pop_pop, f32()},
	{move_pop, one(pk::province_id)},
	{pop_type, one(pk::pop_type_id)},
	{years_of_research, prestige_factor_negative, f32()}, // years_of_research, prestige_factor
	{military_reform, economic_reform, one(pk::reform_option_id)},
	{remove_random_military_reforms, remove_random_economic_reforms, one(pk::count)},
	{add_crime_name, one(pk::crime_id)},
	{build_factory_in_capital_state, one(pk::factory_type_id)},
	{activate_technology_technology, one(pk::technology_id)},
	{literacy, f32()},
	{flashpoint_tension_state, militancy_pop, f32()}, // flashpoint_tension, crisis temperature, consciousness, militancy
	{rgo_size, naval_base_province, one(pk::count)}, // rgo_size, fort, naval_base
	{trigger_revolt_nation, trigger_revolt_province, words(pk::rebel_type_id, pk::culture_id, pk::religion_id, pk::ideology_id)},
	{diplomatic_influence_tag, id_count(pk::national_identity_id)},
	{diplomatic_influence_this_nation, diplomatic_influence_from_province, one(pk::count)},
	{relation_tag, id_count(pk::national_identity_id)},
	{relation_this_nation, relation_from_province, one(pk::count)},
	{add_province_modifier_timed_province, id_count(pk::modifier_id)},
	{add_province_modifier_province, one(pk::modifier_id)},
	{add_country_modifier_timed_nation, id_count(pk::modifier_id)},
	{add_country_modifier_nation, one(pk::modifier_id)},
	{casus_belli_tag, words(pk::cb_type_id, pk::count, pk::national_identity_id)},
	{casus_belli_int, words(pk::cb_type_id, pk::count, pk::province_id)},
	{casus_belli_this_nation, casus_belli_from_province, id_count(pk::cb_type_id)},
	{add_casus_belli_tag, words(pk::cb_type_id, pk::count, pk::national_identity_id)},
	{add_casus_belli_int, words(pk::cb_type_id, pk::count, pk::province_id)},
	{add_casus_belli_this_nation, add_casus_belli_from_province, id_count(pk::cb_type_id)},
	{remove_casus_belli_tag, words(pk::cb_type_id, pk::national_identity_id)},
	{remove_casus_belli_int, words(pk::cb_type_id, pk::province_id)},
	{remove_casus_belli_this_nation, remove_casus_belli_from_province, one(pk::cb_type_id)},
	{this_remove_casus_belli_tag, words(pk::cb_type_id, pk::national_identity_id)},
	{this_remove_casus_belli_int, words(pk::cb_type_id, pk::province_id)},
	{this_remove_casus_belli_this_nation, this_remove_casus_belli_from_province, one(pk::cb_type_id)},
	{war_tag, goals(true)},
	{war_this_nation, war_from_province, goals(false)},
	{war_no_ally_tag, goals(true)},
	{war_no_ally_this_nation, war_no_ally_from_province, goals(false)},
	{country_event_this_nation, id_count(pk::national_event_id)},
	{country_event_immediate_this_nation, one(pk::national_event_id)},
	{province_event_this_nation, id_count(pk::provincial_event_id)},
	{province_event_immediate_this_nation, one(pk::provincial_event_id)},
	{sub_unit_int, words(pk::unit_type_id, pk::province_id)},
	{sub_unit_this, sub_unit_current, one(pk::unit_type_id)},
	{set_variable, change_variable, id_f32(pk::national_variable_id)},
	{ideology, upper_house, id_f32(pk::ideology_id)},
	{scaled_militancy_issue_pop, id_f32(pk::issue_option_id)},
	{scaled_militancy_ideology_pop, id_f32(pk::ideology_id)},
	{scaled_militancy_unemployment_pop, f32()},
	{scaled_consciousness_issue_pop, id_f32(pk::issue_option_id)},
	{scaled_consciousness_ideology_pop, id_f32(pk::ideology_id)},
	{scaled_consciousness_unemployment_pop, f32()},
	{define_general, define_admiral, words(pk::unit_name_int32_low, pk::int32_high, pk::leader_trait_id, pk::leader_trait_id)},
	{dominant_issue_pop, id_f32(pk::issue_option_id)},
	{add_war_goal, one(pk::cb_type_id)},
	{move_issue_percentage_nation, move_issue_percentage_pop, words(pk::issue_option_id, pk::issue_option_id, pk::float_low,
		pk::float_high)},
	{party_loyalty_province_id, words(pk::province_id, pk::ideology_id, pk::count)},
	{party_loyalty, id_count(pk::ideology_id)},
	{variable_technology_name_no, one(pk::technology_id)},
	{variable_invention_name_yes, one(pk::invention_id)},
	{relation_reb, one(pk::count)},
	{variable_technology_name_yes, one(pk::technology_id)},
	{variable_commodity_name_nation, id_f32(pk::commodity_id)},
	{set_country_flag_province, one(pk::national_flag_id)},
	{add_country_modifier_timed_province, id_count(pk::modifier_id)},
	{add_country_modifier_province, one(pk::modifier_id)},
	{dominant_issue_nation, id_f32(pk::issue_option_id)},
	{relation_province_tag, id_count(pk::national_identity_id)},
	{relation_province_this_nation, relation_province_reb, one(pk::count)},
	{scaled_militancy_issue_nation, id_f32(pk::issue_option_id)},
	{scaled_militancy_ideology_nation, id_f32(pk::ideology_id)},
	{scaled_militancy_unemployment_nation, f32()},
	{scaled_consciousness_issue_nation, id_f32(pk::issue_option_id)},
	{scaled_consciousness_ideology_nation, id_f32(pk::ideology_id)},
	{scaled_consciousness_unemployment_nation, f32()},
	{scaled_militancy_issue_state, id_f32(pk::issue_option_id)},
	{scaled_militancy_ideology_state, id_f32(pk::ideology_id)},
	{scaled_militancy_unemployment_state, f32()},
	{scaled_consciousness_issue_state, id_f32(pk::issue_option_id)},
	{scaled_consciousness_ideology_state, id_f32(pk::ideology_id)},
	{scaled_consciousness_unemployment_state, f32()},
	{scaled_militancy_issue_province, id_f32(pk::issue_option_id)},
	{scaled_militancy_ideology_province, id_f32(pk::ideology_id)},
	{scaled_militancy_unemployment_province, f32()},
	{scaled_consciousness_issue_province, id_f32(pk::issue_option_id)},
	{scaled_consciousness_ideology_province, id_f32(pk::ideology_id)},
	{scaled_consciousness_unemployment_province, f32()},
	{variable_commodity_name_province, id_f32(pk::commodity_id)},
	{treasury_province, f32()},
	{country_event_this_state, id_count(pk::national_event_id)},
	{country_event_immediate_this_state, one(pk::national_event_id)},
	{province_event_this_state, id_count(pk::provincial_event_id)},
	{province_event_immediate_this_state, one(pk::provincial_event_id)},
	{country_event_this_province, id_count(pk::national_event_id)},
	{country_event_immediate_this_province, one(pk::national_event_id)},
	{province_event_this_province, id_count(pk::provincial_event_id)},
	{province_event_immediate_this_province, one(pk::provincial_event_id)},
	{country_event_this_pop, id_count(pk::national_event_id)},
	{country_event_immediate_this_pop, one(pk::national_event_id)},
	{province_event_this_pop, id_count(pk::provincial_event_id)},
	{province_event_immediate_this_pop, one(pk::provincial_event_id)},
	{country_event_province_this_nation, id_count(pk::national_event_id)},
	{country_event_immediate_province_this_nation, one(pk::national_event_id)},
	{country_event_province_this_state, id_count(pk::national_event_id)},
	{country_event_immediate_province_this_state, one(pk::national_event_id)},
	{country_event_province_this_province, id_count(pk::national_event_id)},
	{country_event_immediate_province_this_province, one(pk::national_event_id)},
	{country_event_province_this_pop, id_count(pk::national_event_id)},
	{country_event_immediate_province_this_pop, one(pk::national_event_id)},
	{activate_technology_invention, variable_invention_name_no, one(pk::invention_id)},
	{add_core_state_tag, secede_province_state_tag, one(pk::national_identity_id)}, // add_core, remove_core, secede_province
	{add_province_modifier_timed_state, id_count(pk::modifier_id)},
	{add_province_modifier_state, one(pk::modifier_id)},
	{remove_province_modifier_state, one(pk::modifier_id)},
	{life_rating_state, one(pk::count)},
	{infrastructure_state, naval_base_state, one(pk::count)},
	{change_controller_state_tag, one(pk::national_identity_id)},
	{reduce_pop_province, militancy_nation, f32()},
	{remove_core_nation_tag, one(pk::national_identity_id)},
	{set_country_flag_pop, one(pk::national_flag_id)},
	{social_reform_province, political_reform_province, one(pk::issue_option_id)},
	{flashpoint_tension_province, f32()},
	{release_vassal_province_tag, one(pk::national_identity_id)},
	{bank_province, university_state, one(pk::count)}, // bank, university
	{kill_leader, words(pk::unit_name_int32_low, pk::int32_high)},
	{war_truce_tag, id_count(pk::national_identity_id)},
	{war_truce_this_nation, war_truce_from_province, one(pk::count)},
	{clr_global_flags_2, global_flags(2)},
	{clr_global_flags_3, global_flags(3)},
	{clr_global_flags_4, global_flags(4)},
	{clr_global_flags_5, global_flags(5)},
	{clr_global_flags_6, global_flags(6)},
	{clr_global_flags_7, global_flags(7)},
	{clr_global_flags_8, global_flags(8)},
	{clr_global_flags_9, global_flags(9)},
	{clr_global_flags_10, global_flags(10)},
	{clr_global_flags_11, global_flags(11)},
	{clr_global_flags_12, global_flags(12)},
	{change_province_name_of_number, words(pk::text_key_int32_low, pk::int32_high, pk::province_id)},
	{change_terrain_pop, change_terrain_province, one(pk::modifier_id)},
	{set_province_flag, clr_province_flag, one(pk::provincial_flag_id)},
};

constexpr int payload_words(kinds const& k) {
	int n = 0;
	for(auto x : k)
		n += x != payload_kind::none ? 1 : 0;
	return n;
}
} // namespace detail

constexpr std::array<detail::kinds, plain_code_count> make_payload_kinds() {
	std::array<detail::kinds, plain_code_count> r{};
	for(auto const& p : detail::known_payloads)
		for(int c = p.first; c <= p.last; ++c)
			r[size_t(c)] = p.words;
	return r;
}
// The kind of each payload word of each plain code; payload_kind::none past the code's size.
// Every plain code with a payload is listed, so the layouts also give the sizes.
inline constexpr auto payload_kinds = make_payload_kinds();

constexpr std::array<int8_t, plain_code_count> make_data_sizes() {
	std::array<int8_t, plain_code_count> r{};
	for(size_t c = 0; c < plain_code_count; ++c)
		r[c] = int8_t(detail::payload_words(payload_kinds[c]));
	return r;
}
// Payload words of each plain code (0 to 443).
inline constexpr std::array<int8_t, plain_code_count> data_sizes = make_data_sizes();

constexpr bool payload_layouts_are_sound() {
	for(auto const& p : detail::known_payloads) {
		if(p.first == 0 || p.last < p.first || p.last >= plain_code_count)
			return false;
		// Words are listed without gaps.
		for(size_t i = 1; i < max_payload_words; ++i)
			if(p.words[i] != payload_kind::none && p.words[i - 1] == payload_kind::none)
				return false;
	}
	return true;
}
static_assert(payload_layouts_are_sound(), "a listed payload names no plain code or has a gap");

// The kind of a scope's parameter word (after the size word, and after the limit word when flagged).
constexpr payload_kind scope_parameter_kind(uint16_t code_word) noexcept {
	switch(code_word & code_mask) {
	case random_scope:
		return payload_kind::count; // the chance in percent
	case tag_scope:
		return payload_kind::national_identity_id;
	case integer_scope:
		return payload_kind::province_id;
	case pop_type_scope_nation:
	case pop_type_scope_state:
	case pop_type_scope_province:
		return payload_kind::pop_type_id;
	case region_proper_scope:
		return payload_kind::region_id;
	case region_scope:
		return payload_kind::state_definition_id;
	case random_by_modifier_scope:
		return payload_kind::value_modifier_index;
	default:
		return payload_kind::none;
	}
}

// The code that clears n global flags at once (1 to 9 are made by merging runs of clr_global_flag).
constexpr code clr_global_flags_code(int32_t n) noexcept {
	return n <= 1 ? clr_global_flag : code(clr_global_flags_2 + (n - 2));
}
static_assert(data_sizes[clr_global_flags_code(9)] == 9 && data_sizes[clr_global_flags_12] == 12);

// The payload words of a plain node, or the size word of a scope.
inline int32_t get_effect_payload_size(uint16_t const* node) noexcept {
	auto const c = node[0] & code_mask;
	if(c >= first_scope_code)
		return int32_t(node[1]);
	return data_sizes[c];
}
// Words of the node at `node`.
inline int32_t node_length(uint16_t const* node) noexcept {
	return 1 + get_effect_payload_size(node);
}

} // namespace effect

namespace effect {
constexpr bool parameter_kinds_match_headers() {
	for(uint16_t c = first_scope_code; c <= last_scope_code; ++c)
		if(scope_has_parameter(c) != (scope_parameter_kind(c) != payload_kind::none))
			return false;
	return true;
}
static_assert(parameter_kinds_match_headers(), "a scope with a parameter word has no parameter kind, or the reverse");
} // namespace effect
