// The scope keys of a condition block as data: the code for each kind of main slot, the any flag,
// and the kind in which the members are compiled.
#pragma once
#include <cstdint>
#include <string_view>

#include "script/trigger/keyword_table.hpp"

namespace trigger::scopes {

using keywords::by_kind;
using keywords::every_kind;

enum class special : uint8_t {
	none,
	by_this_slot,  // the code and the members' kind follow the this slot
	by_from_slot,  // likewise the from slot
	from_is_rebel, // any main slot, provided the from slot holds a rebel
};

struct scope_row {
	std::string_view key;
	std::string_view alias;        // a second key with the same handler, or empty
	std::string_view message_text; // before the main slot's kind name
	by_kind codes;                 // code word (flags other than any included) per main slot kind
	bool any = false;              // write the any flag (never on 739)
	by_kind members = {};          // the members' slot kind per main slot kind; -1: unchanged
	special how = special::none;
};

constexpr by_kind members_all(slot_contents k) {
	return every_kind(int16_t(k));
}

#define SCOPE_MESSAGE(text) text " trigger scope used in an incorrect scope type "
inline constexpr int16_t or_group = 0x42E3;
inline constexpr int16_t not_group = 0x47FF;
using sc = slot_contents;

// clang-format off
inline constexpr scope_row scope_rows[] = {
	{"or", {}, {}, every_kind(or_group)},
	{"not", {}, {}, every_kind(not_group)},
	{"any_neighbor_province", {}, SCOPE_MESSAGE("any_neighbor_province"), {.province = 740, .state = 789}, true, members_all(sc::province)},
	{"any_neighbor_country", {}, SCOPE_MESSAGE("any_neighbor_country"), {.pop = 742, .nation = 741}, true, members_all(sc::nation)},
	{"war_countries", "any_war_countries", SCOPE_MESSAGE("war_countries"), {.pop = 744, .nation = 743}, true, members_all(sc::nation)},
	{"all_war_countries", {}, SCOPE_MESSAGE("all_war_countries"), {.pop = 744, .nation = 743}, false, members_all(sc::nation)},
	{"any_greater_power", {}, {}, every_kind(745), true, members_all(sc::nation)},
	{"all_greater_power", {}, {}, every_kind(745), false, members_all(sc::nation)},
	{"any_country", "any_known_country", {}, every_kind(788), true, members_all(sc::nation)},
	{"every_country", {}, {}, every_kind(788), false, members_all(sc::nation)},
	{"any_owned_province", "any_owned", SCOPE_MESSAGE("any_owned_province"), {.province = 739, .state = 746, .nation = 747}, true, members_all(sc::province)},
	{"any_core", {}, SCOPE_MESSAGE("any_core"), {.province = 748, .nation = 749}, true, {.province = int16_t(sc::nation), .nation = int16_t(sc::province)}},
	{"all_core", {}, SCOPE_MESSAGE("all_core"), {.province = 748, .nation = 749}, false, {.province = int16_t(sc::nation), .nation = int16_t(sc::province)}},
	{"any_state", {}, SCOPE_MESSAGE("any_state"), {.nation = 750}, true, members_all(sc::state)},
	{"all_state", {}, SCOPE_MESSAGE("all_state"), {.nation = 750}, false, members_all(sc::state)},
	{"any_substate", {}, SCOPE_MESSAGE("any_substate"), {.nation = 751}, true},
	{"all_substate", {}, SCOPE_MESSAGE("all_substate"), {.nation = 751}, false},
	{"any_sphere_member", {}, SCOPE_MESSAGE("any_sphere_member"), {.nation = 752}, true},
	{"all_sphere_member", {}, SCOPE_MESSAGE("all_sphere_member"), {.nation = 752}, false},
	{"any_pop", {}, SCOPE_MESSAGE("any_pop"), {.province = 753, .state = 754, .nation = 755}, true, members_all(sc::pop)},
	{"all_pop", {}, SCOPE_MESSAGE("all_pop"), {.province = 753, .state = 754, .nation = 755}, false, members_all(sc::pop)},
	{"owner", {}, SCOPE_MESSAGE("owner"), {.province = 758, .state = 757, .nation = 739}, false, members_all(sc::nation)},
	{"controller", {}, SCOPE_MESSAGE("controller"), {.province = 759}, false, members_all(sc::nation)},
	{"location", {}, SCOPE_MESSAGE("location"), {.province = 739, .pop = 760}, false, {.pop = int16_t(sc::province)}},
	{"country", {}, SCOPE_MESSAGE("country"), {.province = 784, .state = 761, .pop = 762, .nation = 783}, false, members_all(sc::nation)},
	{"capital_scope", {}, SCOPE_MESSAGE("capital_scope"), {.province = 786, .pop = 787, .nation = 763}, false, members_all(sc::province)},
	{"this", {}, SCOPE_MESSAGE("'this'"), {.province = 767, .state = 766, .pop = 764, .nation = 765}, false, {}, special::by_this_slot},
	{"from", {}, SCOPE_MESSAGE("'from'"), {.province = 771, .state = 770, .pop = 768, .nation = 769}, false, {}, special::by_from_slot},
	{"sea_zone", {}, SCOPE_MESSAGE("sea_zone"), {.province = 772}},
	{"cultural_union", {}, SCOPE_MESSAGE("cultural_union"), {.pop = 785, .nation = 773}, false, members_all(sc::nation)},
	{"overlord", {}, SCOPE_MESSAGE("overlord"), {.nation = 774}},
	{"sphere_owner", {}, SCOPE_MESSAGE("sphere_owner"), {.nation = 775}},
	{"independence", {}, SCOPE_MESSAGE("independence"), every_kind(776), false, members_all(sc::nation), special::from_is_rebel},
	{"flashpoint_tag_scope", {}, SCOPE_MESSAGE("flashpoint_tag_scope"), {.state = 777}, false, members_all(sc::nation)},
	{"crisis_state_scope", {}, {}, every_kind(778), false, members_all(sc::state)},
	{"state_scope", {}, SCOPE_MESSAGE("state_scope"), {.province = 780, .state = 739, .pop = 779}, false, members_all(sc::state)},
};
// clang-format on
#undef SCOPE_MESSAGE

inline constexpr size_t scope_row_count = sizeof(scope_rows) / sizeof(scope_rows[0]);

} // namespace trigger::scopes
