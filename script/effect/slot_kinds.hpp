// The kinds of object each effect code reads its three slots as, and what a scope hands its members.
// The main kind is the kind in force where the compiler writes the code (one letter per plain code
// below, checked against the keyword rows); the `this` and `from` kinds follow the code's name (a
// code that the this or from slot picks is named after that slot's kind, `reb` after the rebels in
// from; checked against the rows too); a scope's kinds come from the scope rows. Constant data
// only: the interpreter reads a slot outside its kind's rows as empty, and the load-time validator
// refuses a code whose kind the holder does not give.
#pragma once
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "script/effect/codes.hpp"
#include "script/effect/keyword_rows.hpp"
#include "script/effect/scopes.hpp"
#include "script/trigger/codes.hpp"

namespace effect {

using trigger::code_kind;

// What a scope's members see in their slots.
enum class member_slots : uint8_t {
	same,            // the slots of the scope
	province,        // a province (state, pop, nation) as main; this and from unchanged
	state,
	pop,
	nation,
	this_kind,       // the this slot's object as main
	from_kind,       // the from slot's object as main
	from_takes_main, // the main slot's object as from too
	this_takes_main, // the main slot's object as this too
};

struct code_slot_kinds {
	code_kind main = code_kind::any;
	code_kind this_slot = code_kind::any;
	code_kind from_slot = code_kind::any;
	member_slots members = member_slots::same; // scopes only
};

namespace detail {

// The main kind of the plain codes 0 to 443, one letter each: P province, S state, O pop, N nation,
// - any (a code that reads no slot, or reads whatever it is given).
inline constexpr std::string_view plain_main_kinds =
	"-NPNPPPPPPPPNPPPPPPPSPPNNNNNNNNNPNSONNNNNNNNNNNNNN" // 0
	"NNNNNPPPPPPPPNNNNNNNNNNNNNNNNNNNNNPPPPPPONNNNNNNNN" // 50
	"NNNNNNNNNNNN-NNPNNNNNNNNNNNNNP---PNNNSONNNNNOOONNN" // 100
	"NNNNP-NNN----POONS-OOPPP---NNNNNNNNNNPPNNNNNNNNNNN" // 150
	"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNPP----NNONO" // 200
	"OOOOONNONNSPO-PNNNNNNNNNNNNNPPPNPPPPPPNNNNNNSSSSSS" // 250
	"PPPPPPPPNNPPNNPPNNPPPPPPPPPPNNSSSSSSSSSSSSSSSSSSSS" // 300
	"SSSSSSSSSSSSPPSSSSSPSNPSNPSNNNNNNNNNOPPPPPPPPP-NNN" // 350
	"NNNNNPSPSNNPNNNNNNNNNNNNNN------------OPNNPP";       // 400
static_assert(plain_main_kinds.size() == plain_code_count);

constexpr code_kind kind_of_letter(char c) noexcept {
	switch(c) {
	case 'P':
		return code_kind::province;
	case 'S':
		return code_kind::state;
	case 'O':
		return code_kind::pop;
	case 'N':
		return code_kind::nation;
	default:
		return code_kind::any;
	}
}

constexpr bool ends_with(std::string_view s, std::string_view tail) noexcept {
	return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
// The kind a plain code's name gives the slot `which` ("this" or "from"): "<...>_<which>_<kind>",
// and for from, "<...>_reb" (the rebels).
constexpr code_kind named_slot_kind(std::string_view name, std::string_view which) noexcept {
	constexpr std::pair<std::string_view, code_kind> kinds[] = {{"nation", code_kind::nation}, {"state", code_kind::state},
		{"province", code_kind::province}, {"pop", code_kind::pop}};
	for(auto const& [word, k] : kinds) {
		std::string_view const tails[] = {"_this_", "_from_"};
		std::string_view const tail = which == "this" ? tails[0] : tails[1];
		if(name.size() > tail.size() + word.size() && ends_with(name, word) &&
			name.substr(name.size() - word.size() - tail.size(), tail.size()) == tail)
			return k;
	}
	if(which == "from" && ends_with(name, "_reb"))
		return code_kind::rebel;
	return code_kind::any;
}

constexpr member_slots members_of(trigger::slot_contents k) noexcept {
	switch(k) {
	case trigger::slot_contents::province:
		return member_slots::province;
	case trigger::slot_contents::state:
		return member_slots::state;
	case trigger::slot_contents::pop:
		return member_slots::pop;
	case trigger::slot_contents::nation:
		return member_slots::nation;
	default:
		return member_slots::same;
	}
}

// The scope codes: main kind and members. Codes that several main kinds reach are `any`.
struct scope_entry {
	code c;
	code_kind main;
	member_slots members;
};
using ck = code_kind;
using ms = member_slots;
inline constexpr scope_entry scope_entries[] = {
	{generic_scope, ck::any, ms::same},
	{x_neighbor_province_scope, ck::province, ms::province},
	{x_neighbor_country_scope, ck::nation, ms::nation},
	{x_country_scope_nation, ck::any, ms::nation},
	{x_country_scope, ck::nation, ms::nation},
	{x_empty_neighbor_province_scope, ck::province, ms::province},
	{x_greater_power_scope, ck::any, ms::nation},
	{poor_strata_scope_nation, ck::nation, ms::pop},
	{poor_strata_scope_state, ck::state, ms::pop},
	{poor_strata_scope_province, ck::province, ms::pop},
	{middle_strata_scope_nation, ck::nation, ms::pop},
	{middle_strata_scope_state, ck::state, ms::pop},
	{middle_strata_scope_province, ck::province, ms::pop},
	{rich_strata_scope_nation, ck::nation, ms::pop},
	{rich_strata_scope_state, ck::state, ms::pop},
	{rich_strata_scope_province, ck::province, ms::pop},
	{x_pop_scope_nation, ck::nation, ms::pop},
	{x_pop_scope_state, ck::state, ms::pop},
	{x_pop_scope_province, ck::province, ms::pop},
	{x_owned_scope_nation, ck::nation, ms::province},
	{x_owned_scope_state, ck::state, ms::province},
	{x_core_scope, ck::nation, ms::province},
	{x_state_scope, ck::nation, ms::state},
	{random_list_scope, ck::any, ms::same},
	{random_scope, ck::any, ms::same},
	{owner_scope_state, ck::state, ms::nation},
	{owner_scope_province, ck::province, ms::nation},
	{controller_scope, ck::province, ms::nation},
	{location_scope, ck::pop, ms::province},
	{country_scope_pop, ck::pop, ms::nation},
	{country_scope_state, ck::state, ms::nation},
	{capital_scope, ck::nation, ms::province},
	{this_scope_nation, ck::nation, ms::this_kind},
	{this_scope_state, ck::state, ms::this_kind},
	{this_scope_province, ck::province, ms::this_kind},
	{this_scope_pop, ck::pop, ms::this_kind},
	{from_scope_nation, ck::nation, ms::from_kind},
	{from_scope_state, ck::state, ms::from_kind},
	{from_scope_province, ck::province, ms::from_kind},
	{from_scope_pop, ck::pop, ms::from_kind},
	{sea_zone_scope, ck::province, ms::province},
	{cultural_union_scope, ck::nation, ms::nation},
	{overlord_scope, ck::nation, ms::nation},
	{sphere_owner_scope, ck::nation, ms::nation},
	{independence_scope, ck::rebel, ms::nation},
	{flashpoint_tag_scope, ck::state, ms::nation},
	{crisis_state_scope, ck::any, ms::state},
	{state_scope_pop, ck::pop, ms::state},
	{state_scope_province, ck::province, ms::state},
	{x_substate_scope, ck::nation, ms::nation},
	{capital_scope_province, ck::province, ms::province},
	{x_core_scope_province, ck::province, ms::nation},
	{tag_scope, ck::any, ms::nation},
	{integer_scope, ck::any, ms::province},
	{pop_type_scope_nation, ck::nation, ms::pop},
	{pop_type_scope_state, ck::state, ms::pop},
	{pop_type_scope_province, ck::province, ms::pop},
	{region_proper_scope, ck::any, ms::province},
	{region_scope, ck::any, ms::province},
	{if_scope, ck::any, ms::same},
	{else_if_scope, ck::any, ms::same},
	{x_event_country_scope, ck::any, ms::nation},
	{x_decision_country_scope, ck::any, ms::nation},
	{x_event_country_scope_nation, ck::nation, ms::nation},
	{x_decision_country_scope_nation, ck::nation, ms::nation},
	{from_bounce_scope, ck::any, ms::from_takes_main},
	{this_bounce_scope, ck::any, ms::this_takes_main},
	{random_by_modifier_scope, ck::any, ms::same},
};
static_assert(std::size(scope_entries) == code_count - first_scope_code);

} // namespace detail

constexpr std::array<code_slot_kinds, code_count> make_code_slot_kinds() {
	std::array<code_slot_kinds, code_count> r{};
	for(uint16_t c = 0; c < plain_code_count; ++c) {
		r[c].main = detail::kind_of_letter(detail::plain_main_kinds[c]);
		r[c].this_slot = detail::named_slot_kind(code_names[c], "this");
		r[c].from_slot = detail::named_slot_kind(code_names[c], "from");
	}
	for(auto const& e : detail::scope_entries) {
		r[e.c].main = e.main;
		r[e.c].members = e.members;
	}
	return r;
}

// The slot kinds of every code.
inline constexpr auto code_slot_kinds_table = make_code_slot_kinds();

namespace detail {

constexpr bool fits(code_kind need, int32_t k) noexcept {
	return need == code_kind::any || int32_t(need) == k;
}

// Every code a keyword row writes fits the slots the row writes it for: a code the main slot picks
// reads that kind as main (or any kind), a code the this or from slot picks reads that slot as the
// picking kind, and a code whose main kind is fixed is written only where the row admits that kind.
constexpr bool rows_agree_with_slot_kinds() {
	for(auto const& r : keywords::keyword_rows) {
		for(size_t i = 0; i < r.form_count; ++i) {
			auto const& f = r.forms[i];
			auto const codes = f.codes.all();
			for(size_t k = 0; k < codes.size(); ++k) {
				if(codes[k] <= 0)
					continue;
				auto const& kinds = code_slot_kinds_table[size_t(codes[k])];
				switch(f.by) {
				case keyword_forms::pick::main_slot:
					if(k != 0 && !fits(kinds.main, int32_t(k)))
						return false;
					break;
				case keyword_forms::pick::this_slot:
					if(int32_t(kinds.this_slot) != int32_t(k))
						return false;
					break;
				case keyword_forms::pick::from_slot:
					if(int32_t(kinds.from_slot) != int32_t(k))
						return false;
					break;
				}
				if(kinds.main != code_kind::any &&
					!keyword_forms::has_kind(uint8_t(f.main_kinds & r.main_first), trigger::slot_contents(int32_t(kinds.main))))
					return false;
			}
		}
	}
	return true;
}
static_assert(rows_agree_with_slot_kinds(), "a keyword row writes a code for slots its kinds do not fit");

// Every scope code a scope row writes for a main kind reads that kind (or any) and gives its members
// the kinds the row compiles them in.
constexpr bool scopes_agree_with_slot_kinds() {
	for(auto const& r : scopes::scope_rows) {
		auto const codes = r.codes.all();
		for(size_t k = 0; k < codes.size(); ++k) {
			if(codes[k] < 0)
				continue;
			auto const& kinds = code_slot_kinds_table[size_t(codes[k])];
			if(r.how == scopes::special::country_choice)
				continue; // the define and the event flag pick among four codes (below)
			if(!fits(kinds.main, int32_t(k)) && codes[k] != generic_scope)
				return false;
			member_slots expected = member_slots::same;
			switch(r.how) {
			case scopes::special::this_members:
				expected = member_slots::this_kind;
				break;
			case scopes::special::from_members:
				expected = member_slots::from_kind;
				break;
			case scopes::special::from_bounce:
				expected = member_slots::from_takes_main;
				break;
			case scopes::special::this_bounce:
				expected = member_slots::this_takes_main;
				break;
			default: {
				// The generic scope stands for a scope whose members keep the main kind.
				int16_t const m = r.members.of(trigger::slot_contents(int32_t(k)));
				if(codes[k] == generic_scope) {
					if(m >= 0 && m != int16_t(k))
						return false;
				} else if(m >= 0) {
					expected = members_of(trigger::slot_contents(m));
				}
				break;
			}
			}
			if(kinds.members != expected)
				return false;
		}
	}
	// any_country and random_country: the nation-main codes read a nation, the others any kind.
	return code_slot_kinds_table[x_country_scope].main == code_kind::nation &&
		code_slot_kinds_table[x_event_country_scope_nation].main == code_kind::nation &&
		code_slot_kinds_table[x_decision_country_scope_nation].main == code_kind::nation &&
		code_slot_kinds_table[x_country_scope_nation].main == code_kind::any &&
		code_slot_kinds_table[x_event_country_scope].main == code_kind::any &&
		code_slot_kinds_table[x_decision_country_scope].main == code_kind::any;
}
static_assert(scopes_agree_with_slot_kinds(), "a scope row compiles its members in other kinds than the table gives");

} // namespace detail

static_assert(code_slot_kinds_table[add_core_this_state].main == code_kind::province &&
	code_slot_kinds_table[add_core_this_state].this_slot == code_kind::state &&
	code_slot_kinds_table[add_core_state_reb].from_slot == code_kind::rebel &&
	code_slot_kinds_table[war_from_province].from_slot == code_kind::province &&
	code_slot_kinds_table[this_scope_pop].members == member_slots::this_kind &&
	code_slot_kinds_table[prestige].this_slot == code_kind::any);

} // namespace effect
