// The effect scope keys as data: per key, the scope code for each kind of the main slot, whether
// it picks at random, the kind its members are compiled in, and its wrong-scope message.
#pragma once
#include <cstdint>
#include <string_view>

#include "script/effect/keyword_table.hpp"

namespace effect::scopes {

using keywords::by_kind;
using keywords::every_kind;

// Marks what a row needs beyond a code and a member kind looked up by the main slot. A row holds
// one value, so two special treatments cannot be combined. The this and from rows leave their
// members empty because the member kind comes from another slot, which a table indexed by the main
// slot cannot express. The bounce rows leave them empty too: the main slot keeps its kind and only
// the this or from slot changes.
enum class special : uint8_t {
	none,
	// Both rows list x_country_scope_nation for every kind, so no main slot is refused and they
	// need no wrong-scope message.
	country_choice, // any_country / random_country: the code pair by the define and the event flag
	this_members,   // members in the kind of the this slot
	from_members,   // members in the kind of the from slot
	from_bounce,    // the from slot takes the main slot's kind
	this_bounce,    // the this slot takes the main slot's kind
	simplify_self,  // random_owned: the node is simplified at once
};

// For any_pop in a nation scope the code is x_pop_scope_nation and the members are compiled for a
// pop; random_pop gives the same code with 0x2000 added. With a pop in the main slot neither row
// has a code, and the message is reported. The table fills these fields by position, so a field
// added in the middle shifts the values of every row after that point; a new one belongs at the
// end, with a default.
struct scope_row {
	std::string_view key;
	// A second spelling for the same row, such as else for else_if or any_core for all_core; empty
	// when there is none. The message is shared, so a misplaced any_prov is reported under the
	// name any_owned.
	std::string_view alias = {};
	std::string_view alias2 = {};
	// A kind left out has no code and is a wrong scope. The rows without a message are those that
	// give a code for all six kinds. Where the target is the main slot itself, as for owner in a
	// nation or state_scope in a state, the code is generic_scope.
	by_kind codes;                      // by the main slot's kind
	// Only all_core gives different answers by main kind: from a province the members are nations,
	// from a nation they are provinces. Rows such as if and hidden_tooltip leave this empty, and
	// their members keep the kind of the main slot.
	by_kind members = {};               // the members' kind by the main slot's kind (-1: unchanged)
	// The any_ and random_ rows of a pair list the same codes, and this flag tells them apart. In
	// a province random_owned uses generic_scope, which has a single target and nothing to pick
	// from, so it stays without the bit.
	bool random = false;                // 0x2000 on every code but the generic scope
	special how = special::none;
	std::string_view message = {};      // the wrong-scope text before the file name
};

// Gives the same member kind whatever the main slot holds, including kinds the row has no code
// for; codes alone decides which scopes are accepted. The cast is needed to store the enum value
// as the int16_t used in by_kind.
constexpr by_kind members_all(trigger::slot_contents k) noexcept {
	return every_kind(int16_t(k));
}

// Ends with an open parenthesis because the file name follows. The any_empty_neighbor_province row
// spells its text out, as it has no space before that parenthesis.
#define EFFECT_SCOPE_MESSAGE(key) key " effect scope used in an incorrect scope type ("

using sc = trigger::slot_contents;
// One-letter names keep the table rows short; pop is O because P is already province. Unlike the
// message macro they are not removed after the table, so they stay visible in effect::scopes for
// every file that includes this header.
constexpr auto P = sc::province;
constexpr auto S = sc::state;
constexpr auto O = sc::pop;
constexpr auto N = sc::nation;

// clang-format off
inline constexpr scope_row scope_rows[] = {
	{"if", {}, {}, every_kind(if_scope)},
	{"else_if", "else", {}, every_kind(else_if_scope)},
	{"hidden_tooltip", {}, {}, every_kind(generic_scope)},
	{"any_neighbor_province", {}, {}, {.province = x_neighbor_province_scope}, members_all(P), false, special::none,
		EFFECT_SCOPE_MESSAGE("any_neighbor_province")},
	{"random_neighbor_province", {}, {}, {.province = x_neighbor_province_scope}, members_all(P), true, special::none,
		EFFECT_SCOPE_MESSAGE("random_neighbor_province")},
	{"any_neighbor_country", {}, {}, {.nation = x_neighbor_country_scope}, members_all(N), false, special::none,
		EFFECT_SCOPE_MESSAGE("any_neighbor_country")},
	{"random_neighbor_country", {}, {}, {.nation = x_neighbor_country_scope}, members_all(N), true, special::none,
		EFFECT_SCOPE_MESSAGE("random_neighbor_country")},
	{"any_country", {}, {}, every_kind(x_country_scope_nation), members_all(N), false, special::country_choice},
	{"random_country", {}, {}, every_kind(x_country_scope_nation), members_all(N), true, special::country_choice},
	{"any_empty_neighbor_province", {}, {}, {.province = x_empty_neighbor_province_scope}, members_all(P), false, special::none,
		"any_empty_neighbor_province effect scope used in an incorrect scope type("},
	{"random_empty_neighbor_province", {}, {}, {.province = x_empty_neighbor_province_scope}, members_all(P), true, special::none,
		EFFECT_SCOPE_MESSAGE("random_empty_neighbor_province")},
	{"any_greater_power", {}, {}, every_kind(x_greater_power_scope), members_all(N)},
	{"random_greater_power", {}, {}, every_kind(x_greater_power_scope), members_all(N), true},
	{"poor_strata", {}, {}, {.province = poor_strata_scope_province, .state = poor_strata_scope_state,
		.nation = poor_strata_scope_nation}, members_all(O), false, special::none, EFFECT_SCOPE_MESSAGE("poor_strata")},
	{"middle_strata", {}, {}, {.province = middle_strata_scope_province, .state = middle_strata_scope_state,
		.nation = middle_strata_scope_nation}, members_all(O), false, special::none, EFFECT_SCOPE_MESSAGE("middle_strata")},
	{"rich_strata", {}, {}, {.province = rich_strata_scope_province, .state = rich_strata_scope_state,
		.nation = rich_strata_scope_nation}, members_all(O), false, special::none, EFFECT_SCOPE_MESSAGE("rich_strata")},
	{"any_pop", {}, {}, {.province = x_pop_scope_province, .state = x_pop_scope_state, .nation = x_pop_scope_nation},
		members_all(O), false, special::none, EFFECT_SCOPE_MESSAGE("any_pop")},
	{"random_pop", {}, {}, {.province = x_pop_scope_province, .state = x_pop_scope_state, .nation = x_pop_scope_nation},
		members_all(O), true, special::none, EFFECT_SCOPE_MESSAGE("random_pop")},
	// In a province the members act on the province itself, once, under the limit.
	{"any_owned", "any_owned_province", "any_prov", {.province = generic_scope, .state = x_owned_scope_state,
		.nation = x_owned_scope_nation}, members_all(P), false, special::none,
		EFFECT_SCOPE_MESSAGE("any_owned")},
	{"random_owned", "random_province", {}, {.province = generic_scope, .state = x_owned_scope_state,
		.nation = x_owned_scope_nation}, members_all(P), true, special::simplify_self,
		EFFECT_SCOPE_MESSAGE("random_owned")},
	{"all_core", "any_core", {}, {.province = x_core_scope_province, .nation = x_core_scope}, {.province = int16_t(N),
		.nation = int16_t(P)}, false, special::none,
		EFFECT_SCOPE_MESSAGE("all_core")},
	{"any_state", {}, {}, {.nation = x_state_scope}, members_all(S), false, special::none, EFFECT_SCOPE_MESSAGE("any_state")},
	{"random_state", {}, {}, {.nation = x_state_scope}, members_all(S), true, special::none,
		EFFECT_SCOPE_MESSAGE("random_state")},
	{"any_substate", {}, {}, {.nation = x_substate_scope}, members_all(N), false, special::none,
		EFFECT_SCOPE_MESSAGE("any_substate")},
	{"any_defined_country", {}, {}, {.empty = x_event_country_scope, .province = x_event_country_scope,
		.state = x_event_country_scope, .pop = x_event_country_scope, .nation = x_event_country_scope_nation,
		.rebel = x_event_country_scope}, members_all(N)},
	{"any_existing_country_except_scoped", {}, {}, {.empty = x_decision_country_scope, .province = x_decision_country_scope,
		.state = x_decision_country_scope, .pop = x_decision_country_scope, .nation = x_decision_country_scope_nation,
		.rebel = x_decision_country_scope}, members_all(N)},
	{"owner", {}, {}, {.province = owner_scope_province, .state = owner_scope_state, .nation = generic_scope}, members_all(N),
		false, special::none, EFFECT_SCOPE_MESSAGE("owner")},
	{"controller", {}, {}, {.province = controller_scope}, members_all(N), false, special::none,
		EFFECT_SCOPE_MESSAGE("controller")},
	{"location", {}, {}, {.pop = location_scope}, members_all(P), false, special::none, EFFECT_SCOPE_MESSAGE("location")},
	{"country", {}, {}, {.state = country_scope_state, .pop = country_scope_pop}, members_all(N), false, special::none,
		EFFECT_SCOPE_MESSAGE("country")},
	{"capital_scope", {}, {}, {.province = capital_scope_province, .nation = capital_scope}, members_all(P), false, special::none,
		EFFECT_SCOPE_MESSAGE("capital_scope")},
	{"this", {}, {}, {.province = this_scope_province, .state = this_scope_state, .pop = this_scope_pop,
		.nation = this_scope_nation}, {}, false, special::this_members, EFFECT_SCOPE_MESSAGE("this")},
	{"from", {}, {}, {.province = from_scope_province, .state = from_scope_state, .pop = from_scope_pop,
		.nation = from_scope_nation}, {}, false, special::from_members, EFFECT_SCOPE_MESSAGE("from")},
	{"sea_zone", {}, {}, {.province = sea_zone_scope}, members_all(P), false, special::none, EFFECT_SCOPE_MESSAGE("sea_zone")},
	{"cultural_union", {}, {}, {.nation = cultural_union_scope}, members_all(N), false, special::none,
		EFFECT_SCOPE_MESSAGE("cultural_union")},
	{"overlord", {}, {}, {.nation = overlord_scope}, members_all(N), false, special::none, EFFECT_SCOPE_MESSAGE("overlord")},
	{"sphere_owner", {}, {}, {.nation = sphere_owner_scope}, members_all(N), false, special::none,
		EFFECT_SCOPE_MESSAGE("sphere_owner")},
	{"independence", {}, {}, {.rebel = independence_scope}, members_all(N), false, special::none,
		EFFECT_SCOPE_MESSAGE("independence")},
	{"flashpoint_tag_scope", {}, {}, {.state = flashpoint_tag_scope}, members_all(N), false, special::none,
		EFFECT_SCOPE_MESSAGE("flashpoint_tag_scope")},
	{"crisis_state_scope", {}, {}, every_kind(crisis_state_scope), members_all(S)},
	{"state_scope", {}, {}, {.province = state_scope_province, .state = generic_scope, .pop = state_scope_pop}, members_all(S),
		false, special::none, EFFECT_SCOPE_MESSAGE("state_scope")},
	{"from_bounce", {}, {}, every_kind(from_bounce_scope), {}, false, special::from_bounce},
	{"this_bounce", {}, {}, every_kind(this_bounce_scope), {}, false, special::this_bounce},
};
// clang-format on
inline constexpr size_t scope_row_count = std::size(scope_rows);

#undef EFFECT_SCOPE_MESSAGE

} // namespace effect::scopes
