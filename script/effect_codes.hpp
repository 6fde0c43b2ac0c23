// The effect bytecode: the code word layout, the payload size of every plain effect code, the
// scope codes and the header words a scope carries. The interpreter, the descriptions and the
// load-time validator read effect words through these tables, so they are kept here once, as data.
#pragma once
#include <array>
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

namespace detail {
struct code_range {
	uint16_t first;
	uint16_t last;
};
// Plain codes by payload size; every code not listed has none.
inline constexpr code_range one_word_codes[] = {{1, 3}, {11, 12}, {22, 23}, {25, 25}, {31, 33}, {36, 38}, {43, 43}, {45, 45},
	{47, 49}, {55, 55}, {63, 63}, {70, 70}, {77, 77}, {84, 84}, {89, 89}, {91, 92}, {97, 97}, {102, 102}, {107, 107}, {112, 113},
	{115, 117}, {122, 122}, {130, 134}, {140, 141}, {145, 146}, {150, 154}, {157, 158}, {171, 173}, {178, 181}, {183, 186},
	{188, 188}, {190, 190}, {209, 214}, {217, 222}, {238, 238}, {240, 240}, {242, 244}, {258, 258}, {265, 266}, {275, 276},
	{278, 278}, {280, 280}, {283, 287}, {309, 309}, {311, 311}, {313, 313}, {315, 315}, {317, 317}, {319, 319}, {321, 321},
	{323, 323}, {325, 325}, {327, 332}, {342, 342}, {350, 351}, {359, 361}, {364, 364}, {378, 378}, {386, 388}, {390, 390},
	{405, 408}, {413, 418}, {438, 439}, {442, 443}};
inline constexpr code_range two_word_codes[] = {{20, 21}, {40, 42}, {54, 54}, {90, 90}, {114, 114}, {129, 129}, {142, 142},
	{144, 144}, {147, 149}, {165, 165}, {167, 170}, {177, 177}, {182, 182}, {187, 187}, {189, 189}, {193, 198}, {201, 208},
	{215, 216}, {237, 237}, {239, 239}, {241, 241}, {251, 251}, {254, 254}, {264, 264}, {279, 279}, {282, 282}, {290, 290},
	{293, 293}, {296, 296}, {299, 299}, {302, 302}, {305, 305}, {307, 308}, {310, 310}, {312, 312}, {314, 314}, {316, 316},
	{318, 318}, {320, 320}, {322, 322}, {324, 324}, {326, 326}, {341, 341}, {369, 377}, {389, 389}, {409, 409}, {412, 412},
	{426, 426}};
inline constexpr code_range three_word_codes[] = {{191, 192}, {199, 200}, {245, 250}, {252, 253}, {257, 257}, {263, 263},
	{277, 277}, {281, 281}, {288, 289}, {291, 292}, {294, 295}, {297, 298}, {300, 301}, {303, 304}, {306, 306}, {427, 427},
	{437, 437}};
inline constexpr code_range four_word_codes[] = {{174, 176}, {255, 256}, {259, 262}, {428, 428}};
inline constexpr code_range five_word_codes[] = {{429, 429}};
inline constexpr code_range six_word_codes[] = {{224, 229}, {231, 236}, {430, 430}};
inline constexpr code_range seven_word_codes[] = {{223, 223}, {230, 230}, {431, 431}};

constexpr std::array<int8_t, plain_code_count> make_data_sizes() {
	std::array<int8_t, plain_code_count> r{};
	auto fill = [&r](auto const& ranges, int8_t n) {
		for(auto const& c : ranges)
			for(int i = c.first; i <= c.last; ++i)
				r[size_t(i)] = n;
	};
	fill(one_word_codes, 1);
	fill(two_word_codes, 2);
	fill(three_word_codes, 3);
	fill(four_word_codes, 4);
	fill(five_word_codes, 5);
	fill(six_word_codes, 6);
	fill(seven_word_codes, 7);
	for(int i = 432; i <= 436; ++i) // clearing 8 to 12 global flags at once
		r[size_t(i)] = int8_t(8 + (i - 432));
	return r;
}
} // namespace detail

// Payload words of each plain code (0 to 443).
inline constexpr std::array<int8_t, plain_code_count> data_sizes = detail::make_data_sizes();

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
