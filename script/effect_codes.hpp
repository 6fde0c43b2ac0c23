// The effect bytecode: the code word layout, the payload size of every plain effect code, the
// scope codes and the header words a scope carries. The interpreter, the descriptions and the
// load-time validator read effect words through these tables, so they are kept here once, as data.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace effect {

// ---- the code word ----
inline constexpr uint16_t code_mask = 0x0FFF;
inline constexpr uint16_t scope_has_limit = 0x1000;
inline constexpr uint16_t is_random_scope = 0x2000;
inline constexpr uint16_t no_payload = 0x4000;

using effect_code = uint16_t;

inline constexpr uint16_t plain_code_count = 444; // codes 0 to 443; 0 is no effect
inline constexpr uint16_t first_scope_code = 444;
inline constexpr uint16_t last_scope_code = 511;

inline constexpr uint16_t no_effect_sentinel = 0x4000; // word 0 of the store: code 0 without payload

// Plain codes the compiler itself produces or folds into.
inline constexpr uint16_t change_province_name = 129;
inline constexpr uint16_t set_global_flag = 131;
inline constexpr uint16_t clr_global_flag = 132;
inline constexpr uint16_t clr_global_flags_2 = 426; // 426 to 433 clear 2 to 9 global flags at once
inline constexpr uint16_t clr_global_flags_12 = 436;
inline constexpr uint16_t change_province_name_of_number = 437; // 129 with the province appended

namespace scope_code {
inline constexpr uint16_t generic_scope = 444;
inline constexpr uint16_t x_neighbor_province_scope = 445;
inline constexpr uint16_t x_neighbor_country_scope = 446;
inline constexpr uint16_t x_country_scope_nation = 447;
inline constexpr uint16_t x_country_scope = 448;
inline constexpr uint16_t x_empty_neighbor_province_scope = 449;
inline constexpr uint16_t x_greater_power_scope = 450;
inline constexpr uint16_t poor_strata_scope_nation = 451;
inline constexpr uint16_t poor_strata_scope_state = 452;
inline constexpr uint16_t poor_strata_scope_province = 453;
inline constexpr uint16_t middle_strata_scope_nation = 454;
inline constexpr uint16_t middle_strata_scope_state = 455;
inline constexpr uint16_t middle_strata_scope_province = 456;
inline constexpr uint16_t rich_strata_scope_nation = 457;
inline constexpr uint16_t rich_strata_scope_state = 458;
inline constexpr uint16_t rich_strata_scope_province = 459;
inline constexpr uint16_t x_pop_scope_nation = 460;
inline constexpr uint16_t x_pop_scope_state = 461;
inline constexpr uint16_t x_pop_scope_province = 462;
inline constexpr uint16_t x_owned_scope_nation = 463;
inline constexpr uint16_t x_owned_scope_state = 464;
inline constexpr uint16_t x_core_scope = 465;
inline constexpr uint16_t x_state_scope = 466;
inline constexpr uint16_t random_list_scope = 467;
inline constexpr uint16_t random_scope = 468;
inline constexpr uint16_t owner_scope_state = 469;
inline constexpr uint16_t owner_scope_province = 470;
inline constexpr uint16_t controller_scope = 471;
inline constexpr uint16_t location_scope = 472;
inline constexpr uint16_t country_scope_pop = 473;
inline constexpr uint16_t country_scope_state = 474;
inline constexpr uint16_t capital_scope = 475;
inline constexpr uint16_t this_scope_nation = 476;
inline constexpr uint16_t this_scope_state = 477;
inline constexpr uint16_t this_scope_province = 478;
inline constexpr uint16_t this_scope_pop = 479;
inline constexpr uint16_t from_scope_nation = 480;
inline constexpr uint16_t from_scope_state = 481;
inline constexpr uint16_t from_scope_province = 482;
inline constexpr uint16_t from_scope_pop = 483;
inline constexpr uint16_t sea_zone_scope = 484;
inline constexpr uint16_t cultural_union_scope = 485;
inline constexpr uint16_t overlord_scope = 486;
inline constexpr uint16_t sphere_owner_scope = 487;
inline constexpr uint16_t independence_scope = 488;
inline constexpr uint16_t flashpoint_tag_scope = 489;
inline constexpr uint16_t crisis_state_scope = 490;
inline constexpr uint16_t state_scope_pop = 491;
inline constexpr uint16_t state_scope_province = 492;
inline constexpr uint16_t x_substate_scope = 493;
inline constexpr uint16_t capital_scope_province = 494;
inline constexpr uint16_t x_core_scope_province = 495;
inline constexpr uint16_t tag_scope = 496;
inline constexpr uint16_t integer_scope = 497;
inline constexpr uint16_t pop_type_scope_nation = 498;
inline constexpr uint16_t pop_type_scope_state = 499;
inline constexpr uint16_t pop_type_scope_province = 500;
inline constexpr uint16_t region_proper_scope = 501;
inline constexpr uint16_t region_scope = 502;
inline constexpr uint16_t if_scope = 503;
inline constexpr uint16_t else_if_scope = 504;
inline constexpr uint16_t x_event_country_scope = 505;
inline constexpr uint16_t x_decision_country_scope = 506;
inline constexpr uint16_t x_event_country_scope_nation = 507;
inline constexpr uint16_t x_decision_country_scope_nation = 508;
inline constexpr uint16_t from_bounce_scope = 509;
inline constexpr uint16_t this_bounce_scope = 510;
inline constexpr uint16_t random_by_modifier_scope = 511;
} // namespace scope_code

// The scopes with a parameter word after the limit word (after the size word when unlimited).
constexpr bool scope_has_parameter(uint16_t code_word) noexcept {
	auto const c = code_word & code_mask;
	return c == scope_code::random_scope || (c >= scope_code::tag_scope && c <= scope_code::region_scope) ||
		c == scope_code::random_by_modifier_scope;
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
	uint16_t first;
	uint16_t last;
	kinds words;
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
	{1, 1, one(pk::province_id)},                 // capital
	{2, 2, one(pk::national_identity_id)},        // add_core tag
	{3, 3, one(pk::province_id)},                 // add_core number
	{11, 11, one(pk::national_identity_id)},      // remove_core tag
	{12, 12, one(pk::province_id)},               // remove_core number
	{20, 21, text_name()},                        // change_region_name
	{22, 22, one(pk::commodity_id)},              // trade_goods
	{23, 23, one(pk::culture_id)},                // add_accepted_culture
	{25, 25, one(pk::culture_id)},                // primary_culture
	{31, 31, one(pk::culture_id)},                // remove_accepted_culture
	{32, 32, one(pk::count)},                     // life_rating
	{33, 33, one(pk::religion_id)},               // religion
	{36, 36, one(pk::count)},                     // research_points
	{37, 37, one(pk::modifier_id)},               // tech_school
	{38, 38, one(pk::government_type_id)},        // government
	{40, 42, f32()},                              // treasury, war_exhaustion, prestige
	{43, 43, one(pk::national_identity_id)},      // change_tag
	{45, 45, one(pk::national_identity_id)},      // change_tag_no_core_switch
	{47, 48, one(pk::national_flag_id)},          // set / clr_country_flag
	{49, 49, one(pk::national_identity_id)},      // military_access
	{54, 54, f32()},                              // badboy
	{55, 55, one(pk::national_identity_id)},      // secede_province
	{63, 63, one(pk::national_identity_id)},      // inherit
	{70, 70, one(pk::national_identity_id)},      // annex_to
	{77, 77, one(pk::national_identity_id)},      // release
	{84, 84, one(pk::national_identity_id)},      // change_controller
	{89, 89, one(pk::count)},                     // infrastructure
	{90, 90, f32()},                              // money of a pop
	{91, 91, one(pk::count)},                     // leadership
	{92, 92, one(pk::national_identity_id)},      // create_vassal
	{97, 97, one(pk::national_identity_id)},      // end_military_access
	{102, 102, one(pk::national_identity_id)},    // leave_alliance
	{107, 107, one(pk::national_identity_id)},    // end_war
	{112, 113, one(pk::ideology_id)},             // enable_ideology, ruling_party_ideology
	{114, 114, f32()},                            // plurality
	{115, 116, one(pk::modifier_id)},             // remove_province / country_modifier
	{117, 117, one(pk::national_identity_id)},    // create_alliance
	{122, 122, one(pk::national_identity_id)},    // release_vassal
	{129, 129, text_name()},                      // change_province_name
	{130, 130, one(pk::canal_index)},             // enable_canal
	{131, 132, one(pk::global_flag_id)},          // set / clr_global_flag
	{133, 134, one(pk::modifier_id)},             // nationalvalue
	{140, 141, one(pk::issue_option_id)},         // social / political_reform
	{142, 142, f32()},                            // add_tax_relative_income
	{144, 144, f32()},                            // reduce_pop
	{145, 145, one(pk::province_id)},             // move_pop
	{146, 146, one(pk::pop_type_id)},             // pop_type
	{147, 149, f32()},                            // years_of_research, prestige_factor
	{150, 151, one(pk::reform_option_id)},        // military / economic_reform
	{152, 153, one(pk::count)},                   // remove_random_*_reforms
	{154, 154, one(pk::crime_id)},                // add_crime
	{157, 157, one(pk::factory_type_id)},         // build_factory_in_capital_state
	{158, 158, one(pk::technology_id)},           // activate_technology
	{165, 165, f32()},                            // literacy
	{167, 170, f32()},                            // flashpoint_tension, crisis temperature, consciousness, militancy
	{171, 173, one(pk::count)},                   // rgo_size, fort, naval_base
	{174, 176, words(pk::rebel_type_id, pk::culture_id, pk::religion_id, pk::ideology_id)}, // trigger_revolt
	{177, 177, id_count(pk::national_identity_id)}, // diplomatic_influence
	{178, 181, one(pk::count)},
	{182, 182, id_count(pk::national_identity_id)}, // relation
	{183, 186, one(pk::count)},
	{187, 187, id_count(pk::modifier_id)},        // timed province modifier
	{188, 188, one(pk::modifier_id)},
	{189, 189, id_count(pk::modifier_id)},        // timed country modifier
	{190, 190, one(pk::modifier_id)},
	{191, 191, words(pk::cb_type_id, pk::count, pk::national_identity_id)}, // casus_belli
	{192, 192, words(pk::cb_type_id, pk::count, pk::province_id)},
	{193, 198, id_count(pk::cb_type_id)},
	{199, 199, words(pk::cb_type_id, pk::count, pk::national_identity_id)}, // add_casus_belli
	{200, 200, words(pk::cb_type_id, pk::count, pk::province_id)},
	{201, 206, id_count(pk::cb_type_id)},
	{207, 207, words(pk::cb_type_id, pk::national_identity_id)}, // remove_casus_belli
	{208, 208, words(pk::cb_type_id, pk::province_id)},
	{209, 214, one(pk::cb_type_id)},
	{215, 215, words(pk::cb_type_id, pk::national_identity_id)}, // this_remove_casus_belli
	{216, 216, words(pk::cb_type_id, pk::province_id)},
	{217, 222, one(pk::cb_type_id)},
	{223, 223, goals(true)},                      // war
	{224, 229, goals(false)},
	{230, 230, goals(true)},                      // war without allies
	{231, 236, goals(false)},
	{237, 237, id_count(pk::national_event_id)},  // country_event, delayed
	{238, 238, one(pk::national_event_id)},
	{239, 239, id_count(pk::provincial_event_id)}, // province_event, delayed
	{240, 240, one(pk::provincial_event_id)},
	{241, 241, words(pk::unit_type_id, pk::province_id)}, // sub_unit
	{242, 244, one(pk::unit_type_id)},
	{245, 246, id_f32(pk::national_variable_id)}, // set / change_variable
	{247, 248, id_f32(pk::ideology_id)},          // ideology, upper_house
	{249, 249, id_f32(pk::issue_option_id)},      // scaled_militancy
	{250, 250, id_f32(pk::ideology_id)},
	{251, 251, f32()},
	{252, 252, id_f32(pk::issue_option_id)},      // scaled_consciousness
	{253, 253, id_f32(pk::ideology_id)},
	{254, 254, f32()},
	{255, 256, words(pk::unit_name_int32_low, pk::int32_high, pk::leader_trait_id, pk::leader_trait_id)}, // define_general / admiral
	{257, 257, id_f32(pk::issue_option_id)},      // dominant_issue
	{258, 258, one(pk::cb_type_id)},              // add_war_goal
	{259, 262, words(pk::issue_option_id, pk::issue_option_id, pk::float_low, pk::float_high)}, // move_issue_percentage
	{263, 263, words(pk::province_id, pk::ideology_id, pk::count)}, // party_loyalty
	{264, 264, id_count(pk::ideology_id)},
	{265, 265, one(pk::technology_id)},           // a technology by name, no
	{266, 266, one(pk::invention_id)},            // an invention by name, yes
	{275, 275, one(pk::count)},                   // relation with rebels
	{276, 276, one(pk::technology_id)},           // a technology by name, yes
	{277, 277, id_f32(pk::commodity_id)},         // a stockpile by name
	{278, 278, one(pk::national_flag_id)},
	{279, 279, id_count(pk::modifier_id)},
	{280, 280, one(pk::modifier_id)},
	{281, 281, id_f32(pk::issue_option_id)},
	{282, 282, id_count(pk::national_identity_id)},
	{283, 287, one(pk::count)},
	{288, 288, id_f32(pk::issue_option_id)},
	{289, 289, id_f32(pk::ideology_id)},
	{290, 290, f32()},
	{291, 291, id_f32(pk::issue_option_id)},
	{292, 292, id_f32(pk::ideology_id)},
	{293, 293, f32()},
	{294, 294, id_f32(pk::issue_option_id)},
	{295, 295, id_f32(pk::ideology_id)},
	{296, 296, f32()},
	{297, 297, id_f32(pk::issue_option_id)},
	{298, 298, id_f32(pk::ideology_id)},
	{299, 299, f32()},
	{300, 300, id_f32(pk::issue_option_id)},
	{301, 301, id_f32(pk::ideology_id)},
	{302, 302, f32()},
	{303, 303, id_f32(pk::issue_option_id)},
	{304, 304, id_f32(pk::ideology_id)},
	{305, 305, f32()},
	{306, 306, id_f32(pk::commodity_id)},
	{307, 307, f32()},                            // treasury of a province's owner
	{308, 308, id_count(pk::national_event_id)},
	{309, 309, one(pk::national_event_id)},
	{310, 310, id_count(pk::provincial_event_id)},
	{311, 311, one(pk::provincial_event_id)},
	{312, 312, id_count(pk::national_event_id)},
	{313, 313, one(pk::national_event_id)},
	{314, 314, id_count(pk::provincial_event_id)},
	{315, 315, one(pk::provincial_event_id)},
	{316, 316, id_count(pk::national_event_id)},
	{317, 317, one(pk::national_event_id)},
	{318, 318, id_count(pk::provincial_event_id)},
	{319, 319, one(pk::provincial_event_id)},
	{320, 320, id_count(pk::national_event_id)},  // country events fired from a province
	{321, 321, one(pk::national_event_id)},
	{322, 322, id_count(pk::national_event_id)},
	{323, 323, one(pk::national_event_id)},
	{324, 324, id_count(pk::national_event_id)},
	{325, 325, one(pk::national_event_id)},
	{326, 326, id_count(pk::national_event_id)},
	{327, 327, one(pk::national_event_id)},
	{328, 329, one(pk::invention_id)},            // activate_technology, an invention by name, no
	{330, 332, one(pk::national_identity_id)},    // add_core, remove_core, secede_province in a state
	{341, 341, id_count(pk::modifier_id)},
	{342, 342, one(pk::modifier_id)},
	{350, 350, one(pk::modifier_id)},
	{351, 351, one(pk::count)},
	{359, 361, one(pk::count)},
	{364, 364, one(pk::national_identity_id)},
	{369, 377, f32()},
	{378, 378, one(pk::national_identity_id)},
	{386, 386, one(pk::national_flag_id)},
	{387, 388, one(pk::issue_option_id)},
	{389, 389, f32()},
	{390, 390, one(pk::national_identity_id)},
	{405, 408, one(pk::count)},                   // bank, university
	{409, 409, words(pk::unit_name_int32_low, pk::int32_high)}, // kill_leader
	{412, 412, id_count(pk::national_identity_id)}, // truce
	{413, 418, one(pk::count)},
	{426, 426, global_flags(2)},
	{427, 427, global_flags(3)},
	{428, 428, global_flags(4)},
	{429, 429, global_flags(5)},
	{430, 430, global_flags(6)},
	{431, 431, global_flags(7)},
	{432, 432, global_flags(8)},
	{433, 433, global_flags(9)},
	{434, 434, global_flags(10)},
	{435, 435, global_flags(11)},
	{436, 436, global_flags(12)},
	{437, 437, words(pk::text_key_int32_low, pk::int32_high, pk::province_id)}, // renaming a given province
	{438, 439, one(pk::modifier_id)},             // change_terrain
	{442, 443, one(pk::provincial_flag_id)},      // set / clr_province_flag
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
	case scope_code::random_scope:
		return payload_kind::count; // the chance in percent
	case scope_code::tag_scope:
		return payload_kind::national_identity_id;
	case scope_code::integer_scope:
		return payload_kind::province_id;
	case scope_code::pop_type_scope_nation:
	case scope_code::pop_type_scope_state:
	case scope_code::pop_type_scope_province:
		return payload_kind::pop_type_id;
	case scope_code::region_proper_scope:
		return payload_kind::region_id;
	case scope_code::region_scope:
		return payload_kind::state_definition_id;
	case scope_code::random_by_modifier_scope:
		return payload_kind::value_modifier_index;
	default:
		return payload_kind::none;
	}
}

// The code that clears n global flags at once (1 to 9 are made by merging runs of 132).
constexpr uint16_t clr_global_flags_code(int32_t n) noexcept {
	return n <= 1 ? clr_global_flag : uint16_t(clr_global_flags_2 + (n - 2));
}
static_assert(data_sizes[clr_global_flags_code(9)] == 9 && data_sizes[clr_global_flags_12] == 12);

// The payload words of a plain node, or the size word of a scope.
inline int32_t get_effect_payload_size(uint16_t const* node) noexcept {
	auto const code = node[0] & code_mask;
	if(code >= first_scope_code)
		return int32_t(node[1]);
	return data_sizes[code];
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
