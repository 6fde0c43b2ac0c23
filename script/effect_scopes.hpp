// The effect scope keys as data: per key, the scope code for each kind of the main slot, whether
// it picks at random, the kind its members are compiled in, and its wrong-scope message.
#pragma once
#include <cstdint>
#include <string_view>

#include "script/effect_keyword_table.hpp"

namespace effect::scopes {

using keywords::by_kind;
using keywords::every_kind;

enum class special : uint8_t {
	none,
	country_choice, // any_country / random_country: the code pair by the define and the event flag
	this_members,   // members in the kind of the this slot
	from_members,   // members in the kind of the from slot
	from_bounce,    // the from slot takes the main slot's kind
	this_bounce,    // the this slot takes the main slot's kind
	simplify_self,  // random_owned: the node is simplified at once
};

struct scope_row {
	std::string_view key;
	std::string_view alias = {};
	std::string_view alias2 = {};
	by_kind codes;                      // by the main slot's kind
	by_kind members = {};               // the members' kind by the main slot's kind (-1: unchanged)
	bool random = false;                // 0x2000 on every code but the generic scope
	special how = special::none;
	std::string_view message = {};      // the wrong-scope text before the file name
};

constexpr by_kind members_all(trigger::slot_contents k) noexcept {
	return every_kind(int16_t(k));
}

#define EFFECT_SCOPE_MESSAGE(key) key " effect scope used in an incorrect scope type ("

using sc = trigger::slot_contents;
constexpr auto P = sc::province;
constexpr auto S = sc::state;
constexpr auto O = sc::pop;
constexpr auto N = sc::nation;

// clang-format off
inline constexpr scope_row scope_rows[] = {
	{"if", {}, {}, every_kind(503)},
	{"else_if", "else", {}, every_kind(504)},
	{"hidden_tooltip", {}, {}, every_kind(444)},
	{"any_neighbor_province", {}, {}, {.province = 445}, members_all(P), false, special::none, EFFECT_SCOPE_MESSAGE("any_neighbor_province")},
	{"random_neighbor_province", {}, {}, {.province = 445}, members_all(P), true, special::none, EFFECT_SCOPE_MESSAGE("random_neighbor_province")},
	{"any_neighbor_country", {}, {}, {.nation = 446}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("any_neighbor_country")},
	{"random_neighbor_country", {}, {}, {.nation = 446}, members_all(N), true, special::none, EFFECT_SCOPE_MESSAGE("random_neighbor_country")},
	{"any_country", {}, {}, every_kind(447), members_all(N), false, special::country_choice},
	{"random_country", {}, {}, every_kind(447), members_all(N), true, special::country_choice},
	{"any_empty_neighbor_province", {}, {}, {.province = 449}, members_all(P), false, special::none,
		"any_empty_neighbor_province effect scope used in an incorrect scope type("},
	{"random_empty_neighbor_province", {}, {}, {.province = 449}, members_all(P), true, special::none,
		EFFECT_SCOPE_MESSAGE("random_empty_neighbor_province")},
	{"any_greater_power", {}, {}, every_kind(450), members_all(N)},
	{"random_greater_power", {}, {}, every_kind(450), members_all(N), true},
	{"poor_strata", {}, {}, {.province = 453, .state = 452, .nation = 451}, members_all(O), false, special::none, EFFECT_SCOPE_MESSAGE("poor_strata")},
	{"middle_strata", {}, {}, {.province = 456, .state = 455, .nation = 454}, members_all(O), false, special::none, EFFECT_SCOPE_MESSAGE("middle_strata")},
	{"rich_strata", {}, {}, {.province = 459, .state = 458, .nation = 457}, members_all(O), false, special::none, EFFECT_SCOPE_MESSAGE("rich_strata")},
	{"any_pop", {}, {}, {.province = 462, .state = 461, .nation = 460}, members_all(O), false, special::none, EFFECT_SCOPE_MESSAGE("any_pop")},
	{"random_pop", {}, {}, {.province = 462, .state = 461, .nation = 460}, members_all(O), true, special::none, EFFECT_SCOPE_MESSAGE("random_pop")},
	// In a province the members act on the province itself, once, under the limit.
	{"any_owned", "any_owned_province", "any_prov", {.province = 444, .state = 464, .nation = 463}, members_all(P), false, special::none,
		EFFECT_SCOPE_MESSAGE("any_owned")},
	{"random_owned", "random_province", {}, {.province = 444, .state = 464, .nation = 463}, members_all(P), true, special::simplify_self,
		EFFECT_SCOPE_MESSAGE("random_owned")},
	{"all_core", "any_core", {}, {.province = 495, .nation = 465}, {.province = int16_t(N), .nation = int16_t(P)}, false, special::none,
		EFFECT_SCOPE_MESSAGE("all_core")},
	{"any_state", {}, {}, {.nation = 466}, members_all(S), false, special::none, EFFECT_SCOPE_MESSAGE("any_state")},
	{"random_state", {}, {}, {.nation = 466}, members_all(S), true, special::none, EFFECT_SCOPE_MESSAGE("random_state")},
	{"any_substate", {}, {}, {.nation = 493}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("any_substate")},
	{"any_defined_country", {}, {}, {505, 505, 505, 505, 507, 505}, members_all(N)},
	{"any_existing_country_except_scoped", {}, {}, {506, 506, 506, 506, 508, 506}, members_all(N)},
	{"owner", {}, {}, {.province = 470, .state = 469, .nation = 444}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("owner")},
	{"controller", {}, {}, {.province = 471}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("controller")},
	{"location", {}, {}, {.pop = 472}, members_all(P), false, special::none, EFFECT_SCOPE_MESSAGE("location")},
	{"country", {}, {}, {.state = 474, .pop = 473}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("country")},
	{"capital_scope", {}, {}, {.province = 494, .nation = 475}, members_all(P), false, special::none, EFFECT_SCOPE_MESSAGE("capital_scope")},
	{"this", {}, {}, {.province = 478, .state = 477, .pop = 479, .nation = 476}, {}, false, special::this_members, EFFECT_SCOPE_MESSAGE("this")},
	{"from", {}, {}, {.province = 482, .state = 481, .pop = 483, .nation = 480}, {}, false, special::from_members, EFFECT_SCOPE_MESSAGE("from")},
	{"sea_zone", {}, {}, {.province = 484}, members_all(P), false, special::none, EFFECT_SCOPE_MESSAGE("sea_zone")},
	{"cultural_union", {}, {}, {.nation = 485}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("cultural_union")},
	{"overlord", {}, {}, {.nation = 486}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("overlord")},
	{"sphere_owner", {}, {}, {.nation = 487}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("sphere_owner")},
	{"independence", {}, {}, {.rebel = 488}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("independence")},
	{"flashpoint_tag_scope", {}, {}, {.state = 489}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("flashpoint_tag_scope")},
	{"crisis_state_scope", {}, {}, every_kind(490), members_all(S)},
	{"state_scope", {}, {}, {.province = 492, .state = 444, .pop = 491}, members_all(S), false, special::none, EFFECT_SCOPE_MESSAGE("state_scope")},
	{"from_bounce", {}, {}, every_kind(509), {}, false, special::from_bounce},
	{"this_bounce", {}, {}, every_kind(510), {}, false, special::this_bounce},
};
// clang-format on
inline constexpr size_t scope_row_count = std::size(scope_rows);

#undef EFFECT_SCOPE_MESSAGE

} // namespace effect::scopes
