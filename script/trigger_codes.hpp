// The condition bytecode: the code word layout, the payload size and payload kinds of every leaf
// code, and the scope codes. Evaluators, descriptions, the console and the load-time validator
// read the words through these tables, so they are kept here once, as data.
#pragma once
#include <array>
#include <cstdint>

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

using trigger_code = uint16_t;

inline constexpr uint16_t leaf_code_count = 739;
inline constexpr uint16_t first_scope_code = 739;
inline constexpr uint16_t last_scope_code = 790;

inline constexpr uint16_t always_code = 308; // always holds; with ne it never holds
inline constexpr uint16_t never_true_placeholder = 0x6934; // 308 | no_payload | ne
inline constexpr uint16_t placeholder_not_scope = 0x47FF; // a `not` block while it is compiled

// ---- scope codes ----
namespace scope_code {
inline constexpr uint16_t generic_scope = 739;
inline constexpr uint16_t x_neighbor_province_scope = 740;
inline constexpr uint16_t x_neighbor_country_scope_nation = 741;
inline constexpr uint16_t x_neighbor_country_scope_pop = 742;
inline constexpr uint16_t x_war_countries_scope_nation = 743;
inline constexpr uint16_t x_war_countries_scope_pop = 744;
inline constexpr uint16_t x_greater_power_scope = 745;
inline constexpr uint16_t x_owned_province_scope_state = 746;
inline constexpr uint16_t x_owned_province_scope_nation = 747;
inline constexpr uint16_t x_core_scope_province = 748;
inline constexpr uint16_t x_core_scope_nation = 749;
inline constexpr uint16_t x_state_scope = 750;
inline constexpr uint16_t x_substate_scope = 751;
inline constexpr uint16_t x_sphere_member_scope = 752;
inline constexpr uint16_t x_pop_scope_province = 753;
inline constexpr uint16_t x_pop_scope_state = 754;
inline constexpr uint16_t x_pop_scope_nation = 755;
inline constexpr uint16_t x_provinces_in_variable_region = 756;
inline constexpr uint16_t owner_scope_state = 757;
inline constexpr uint16_t owner_scope_province = 758;
inline constexpr uint16_t controller_scope = 759;
inline constexpr uint16_t location_scope = 760;
inline constexpr uint16_t country_scope_state = 761;
inline constexpr uint16_t country_scope_pop = 762;
inline constexpr uint16_t capital_scope = 763;
inline constexpr uint16_t this_scope_pop = 764;
inline constexpr uint16_t this_scope_nation = 765;
inline constexpr uint16_t this_scope_state = 766;
inline constexpr uint16_t this_scope_province = 767;
inline constexpr uint16_t from_scope_pop = 768;
inline constexpr uint16_t from_scope_nation = 769;
inline constexpr uint16_t from_scope_state = 770;
inline constexpr uint16_t from_scope_province = 771;
inline constexpr uint16_t sea_zone_scope = 772;
inline constexpr uint16_t cultural_union_scope = 773;
inline constexpr uint16_t overlord_scope = 774;
inline constexpr uint16_t sphere_owner_scope = 775;
inline constexpr uint16_t independence_scope = 776;
inline constexpr uint16_t flashpoint_tag_scope = 777;
inline constexpr uint16_t crisis_state_scope = 778;
inline constexpr uint16_t state_scope_pop = 779;
inline constexpr uint16_t state_scope_province = 780;
inline constexpr uint16_t tag_scope = 781;
inline constexpr uint16_t integer_scope = 782;
inline constexpr uint16_t country_scope_nation = 783;
inline constexpr uint16_t country_scope_province = 784;
inline constexpr uint16_t cultural_union_scope_pop = 785;
inline constexpr uint16_t capital_scope_province = 786;
inline constexpr uint16_t capital_scope_pop = 787;
inline constexpr uint16_t x_country_scope = 788;
inline constexpr uint16_t x_neighbor_province_scope_state = 789;
inline constexpr uint16_t x_provinces_in_variable_region_proper = 790;
} // namespace scope_code

inline constexpr uint16_t or_generic_scope = scope_code::generic_scope | is_disjunctive_scope; // 0x42E3

// Scopes whose members are tested against several objects (any / every).
constexpr bool scope_iterates(uint16_t code) noexcept {
	return (code >= 740 && code <= 756) || (code >= 788 && code <= 790);
}
// The four scopes with a parameter word after the size word.
constexpr bool scope_has_parameter(uint16_t code_word) noexcept {
	auto const c = code_word & code_mask;
	return c == 756 || c == 781 || c == 782 || c == 790;
}

// ---- payloads ----

// What one payload word holds. Ids are stored values (row index + 1).
enum class payload_kind : uint8_t {
	none,            // no word
	unknown,         // a word whose meaning the compiler of its keyword declares (not yet listed here)
	float_low,       // a float, low 16 bits, followed by float_high
	float_high,
	int32_low,       // a 32-bit integer, low half, followed by int32_high
	int32_high,
	count,           // a small whole number (low 16 bits), or a value already scaled
	hundredths,      // trunc(x * 100), low 16 bits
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
};

namespace detail {
struct code_range {
	uint16_t first;
	uint16_t last;
};
// Leaf codes with one, two and three payload words; every other leaf code has none.
inline constexpr code_range one_word_codes[] = {{1, 2}, {4, 5}, {7, 8}, {11, 12}, {26, 35}, {45, 46}, {59, 59}, {66, 68},
	{71, 72}, {81, 85}, {91, 93}, {100, 101}, {103, 103}, {109, 112}, {119, 124}, {133, 133}, {139, 139}, {152, 152},
	{158, 161}, {166, 166}, {169, 169}, {175, 175}, {182, 182}, {186, 187}, {189, 189}, {194, 194}, {223, 223},
	{229, 232}, {239, 240}, {245, 245}, {248, 248}, {256, 256}, {258, 258}, {268, 271}, {276, 278}, {284, 284},
	{301, 301}, {307, 307}, {310, 310}, {312, 313}, {319, 319}, {331, 336}, {338, 347}, {348, 351}, {367, 367},
	{382, 384}, {387, 387}, {396, 397}, {403, 403}, {413, 413}, {419, 419}, {423, 424}, {426, 426}, {431, 431},
	{440, 443}, {448, 451}, {467, 480}, {526, 529}, {538, 541}, {574, 576}, {600, 601}, {604, 608}, {619, 619},
	{622, 622}, {625, 626}, {632, 632}, {638, 638}, {643, 644}, {663, 665}, {668, 668}, {671, 671}, {674, 678},
	{684, 684}, {693, 697}, {703, 703}, {705, 705}, {711, 711}, {717, 717}, {719, 720}, {723, 726}, {728, 729},
	{734, 734}, {736, 738}};
inline constexpr code_range two_word_codes[] = {{13, 17}, {89, 90}, {102, 102}, {145, 145}, {151, 151}, {183, 184},
	{188, 188}, {190, 193}, {195, 196}, {233, 238}, {241, 243}, {264, 267}, {273, 273}, {292, 292}, {297, 297},
	{328, 328}, {352, 363}, {380, 381}, {385, 386}, {394, 395}, {420, 420}, {429, 430}, {452, 466}, {482, 482},
	{486, 486}, {489, 525}, {534, 537}, {552, 553}, {586, 589}, {597, 597}, {602, 602}, {615, 615}, {621, 621},
	{627, 630}, {645, 646}, {672, 672}, {691, 691}, {704, 704}};
inline constexpr code_range three_word_codes[] = {{530, 533}, {542, 551}, {578, 585}, {590, 594}};

constexpr std::array<int8_t, leaf_code_count> make_data_sizes() {
	std::array<int8_t, leaf_code_count> r{};
	for(auto const& c : one_word_codes)
		for(int i = c.first; i <= c.last; ++i)
			r[i] = 1;
	for(auto const& c : two_word_codes)
		for(int i = c.first; i <= c.last; ++i)
			r[i] = 2;
	for(auto const& c : three_word_codes)
		for(int i = c.first; i <= c.last; ++i)
			r[i] = 3;
	return r;
}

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
// What the payload words hold, for the codes whose keywords are compiled so far. Codes not listed
// keep payload_kind::unknown on each of their words.
inline constexpr code_payload known_payloads[] = {
	{30, 32, one(payload_kind::culture_id)},
	{81, 85, one(payload_kind::national_identity_id)},
	{89, 89, f32},
	{102, 102, f32},
	{139, 139, one(payload_kind::national_identity_id)},
	{151, 151, f32},
	{158, 158, one(payload_kind::modifier_id)},
	{159, 159, one(payload_kind::modifier_id)},
	{169, 169, one(payload_kind::count)},
	{182, 182, one(payload_kind::count)},
	{186, 187, one(payload_kind::ideology_id)},
	{188, 188, {payload_kind::text_key_int32_low, payload_kind::int32_high, payload_kind::none}},
	{189, 189, one(payload_kind::ideology_id)},
	{190, 193, f32},
	{194, 194, one(payload_kind::count)},
	{233, 238, f32},
	{241, 243, f32},
	{256, 256, one(payload_kind::canal_index)},
	{273, 273, {payload_kind::unit_name_int32_low, payload_kind::int32_high, payload_kind::none}},
	{276, 276, one(payload_kind::national_identity_id)},
	{292, 292, f32},
	{297, 297, f32},
	{307, 307, one(payload_kind::count)},
	{310, 310, one(payload_kind::global_flag_id)},
	{328, 328, f32},
	{334, 336, one(payload_kind::hundredths)},
	{338, 340, one(payload_kind::religion_id)},
	{341, 343, one(payload_kind::culture_id)},
	{344, 347, one(payload_kind::issue_option_id)},
	{348, 351, one(payload_kind::ideology_id)},
	{352, 363, f32},
	{367, 367, one(payload_kind::national_identity_id)},
	{383, 384, one(payload_kind::count)},
	{385, 386, f32},
	{387, 387, one(payload_kind::national_identity_id)},
	{394, 395, f32},
	{396, 396, one(payload_kind::cb_type_id)},
	{413, 413, one(payload_kind::national_identity_id)},
	{419, 419, one(payload_kind::count)},
	{423, 424, one(payload_kind::count)},
	{429, 430, f32},
	{431, 431, one(payload_kind::factory_type_id)},
	{440, 443, one(payload_kind::culture_id)},
	{448, 451, one(payload_kind::religion_id)},
	{467, 470, one(payload_kind::hundredths)},
	{475, 478, one(payload_kind::hundredths)},
	{479, 480, one(payload_kind::commodity_id)},
	{482, 482, f32},
	{486, 486, f32},
	{489, 524, f32},
	{578, 581, {payload_kind::ideology_id, payload_kind::float_low, payload_kind::float_high}},
	{582, 585, {payload_kind::issue_option_id, payload_kind::float_low, payload_kind::float_high}},
	{590, 593, {payload_kind::unknown, payload_kind::float_low, payload_kind::float_high}},
	{594, 594, {payload_kind::commodity_id, payload_kind::float_low, payload_kind::float_high}},
	{597, 597, {payload_kind::unknown, payload_kind::ideology_id, payload_kind::none}},
	{600, 601, one(payload_kind::modifier_id)},
	{602, 602, f32},
	{604, 604, one(payload_kind::national_identity_id)},
	{607, 607, one(payload_kind::modifier_id)},
	{608, 608, one(payload_kind::religion_id)},
	{615, 615, f32},
	{619, 619, one(payload_kind::factory_type_id)},
	{621, 621, {payload_kind::unknown, payload_kind::ideology_id, payload_kind::none}},
	{632, 632, one(payload_kind::national_identity_id)},
	{638, 638, one(payload_kind::national_identity_id)},
	{645, 646, f32},
	{665, 665, one(payload_kind::national_identity_id)},
	{671, 671, one(payload_kind::culture_id)},
	{672, 672, f32},
	{674, 674, one(payload_kind::national_identity_id)},
	{678, 678, one(payload_kind::national_identity_id)},
	{684, 684, one(payload_kind::national_identity_id)},
	{691, 691, f32},
	{697, 697, one(payload_kind::national_identity_id)},
	{703, 703, one(payload_kind::ideology_id)},
	{704, 704, f32},
	{705, 705, one(payload_kind::national_identity_id)},
	{711, 711, one(payload_kind::national_identity_id)},
	{728, 729, one(payload_kind::national_identity_id)},
	{734, 734, one(payload_kind::stored_trigger_id)},
	{738, 738, one(payload_kind::provincial_flag_id)},
};

constexpr int payload_words(kinds const& k) {
	int n = 0;
	for(auto x : k)
		n += x != payload_kind::none ? 1 : 0;
	return n;
}
} // namespace detail

// Payload words of each leaf code (0 to 738).
inline constexpr std::array<int8_t, leaf_code_count> data_sizes = detail::make_data_sizes();

constexpr std::array<std::array<payload_kind, 3>, leaf_code_count> make_payload_kinds() {
	std::array<std::array<payload_kind, 3>, leaf_code_count> r{};
	for(size_t c = 0; c < leaf_code_count; ++c)
		for(int i = 0; i < 3; ++i)
			r[c][i] = i < data_sizes[c] ? payload_kind::unknown : payload_kind::none;
	for(auto const& p : detail::known_payloads)
		for(int c = p.first; c <= p.last; ++c)
			r[c] = p.words;
	return r;
}
// The kind of each payload word of each leaf code; payload_kind::none past the code's size.
inline constexpr auto payload_kinds = make_payload_kinds();

constexpr bool payload_kinds_fit_sizes() {
	for(auto const& p : detail::known_payloads)
		for(int c = p.first; c <= p.last; ++c)
			if(detail::payload_words(p.words) != data_sizes[c])
				return false;
	return true;
}
static_assert(payload_kinds_fit_sizes(), "a listed payload disagrees with the code's payload size");

// Words of the node at `node`: 1 + payload for a leaf, 1 + size word for a scope.
inline int32_t node_length(uint16_t const* node) noexcept {
	auto const code = node[0] & code_mask;
	if(code >= first_scope_code)
		return 1 + int32_t(node[1]);
	return 1 + data_sizes[code];
}

} // namespace trigger
