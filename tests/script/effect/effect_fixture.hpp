// The condition tests' small world with the names effects use besides, and helpers that compile
// effect text in given slots.
#pragma once
#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/parser.hpp"
#include "tests/script/script_fixture.hpp"

namespace effect_test {

using sc = trigger::slot_contents;
using script_test::expect_cases;
using script_test::keyword_case;
using script_test::words;

// Code words as the compiler writes them: a plain code without payload, a scope with a limit word,
// a random scope with a limit word.
constexpr uint16_t without_payload(effect::code c) {
	return uint16_t(effect::no_payload | c);
}
constexpr uint16_t limited(effect::code c) {
	return uint16_t(effect::scope_has_limit | c);
}
constexpr uint16_t random_limited(effect::code c) {
	return uint16_t(effect::scope_has_limit | effect::is_random_scope | c);
}

// The number of the code with this name; -1 (and a test failure) when no code has it.
inline int code_of(std::string_view name) {
	for(size_t c = 0; c < effect::code_names.size(); ++c)
		if(effect::code_names[c] == name)
			return int(c);
	ADD_FAILURE() << "no effect code is named " << name;
	return -1;
}

// A column of codes by main slot kind, "nation treasury_nation, province treasury_province" or
// "any set_global_flag"; -1 for the kinds it does not name.
inline std::array<int, 6> read_codes(char const* column) {
	std::array<int, 6> expected{-1, -1, -1, -1, -1, -1};
	std::stringstream in(column);
	std::string kind;
	std::string name;
	while(in >> kind >> name) {
		if(name.ends_with(','))
			name.pop_back();
		int const code = code_of(name);
		if(kind == "any")
			expected.fill(code);
		else
			expected[size_t(script_test::kind_named(kind))] = code;
	}
	return expected;
}

template<typename id>
parsers::pending_content<id> row_of(uint16_t v) {
	return parsers::pending_content<id>{{}, id(typename id::value_base_t(v))};
}

struct world : script_test::world {
	world() {
		ctx.map_of_technologies.insert_or_assign("steam", row_of<dcon::technology_id>(20));
		ctx.map_of_technologies.insert_or_assign("shared", row_of<dcon::technology_id>(21)); // also an invention
		ctx.map_of_inventions.insert_or_assign("shared", row_of<dcon::invention_id>(22));
		ctx.map_of_inventions.insert_or_assign("telegraph", row_of<dcon::invention_id>(23));
		ctx.map_of_roptions.insert_or_assign("no_army", row_of<dcon::reform_option_id>(24));
		ctx.map_of_governments.insert_or_assign("monarchy", dcon::government_type_id(25));
		ctx.map_of_crimes.insert_or_assign("piracy", row_of<dcon::crime_id>(26));
		ctx.map_of_poptypes.insert_or_assign("farmers", dcon::pop_type_id(27));
		ctx.map_of_poptypes.insert_or_assign("ABC", dcon::pop_type_id(28)); // a pop type named like a tag
		ctx.map_of_terrain_types.insert_or_assign("hills", parsers::terrain_entry{dcon::modifier_id(29), 0});
		ctx.map_of_unit_types.insert_or_assign("infantry", dcon::unit_type_id(30));
		ctx.map_of_rebeltypes.insert_or_assign("jacobin", row_of<dcon::rebel_type_id>(31));
		ctx.map_of_leader_traits.insert_or_assign("bold", dcon::leader_trait_id(32));
		ctx.map_of_leader_traits.insert_or_assign("veteran", dcon::leader_trait_id(33));
		state->economy_definitions.selector_modifier = dcon::modifier_id(40);
		state->economy_definitions.immigrator_modifier = dcon::modifier_id(41);
	}
};

struct result {
	words w;
	std::string errors;
	std::string warnings;
};

// The members of a block as the handlers write them (no enclosing scope, no simplification).
inline result compile_members(world& w, std::string_view text, sc main, sc this_slot = sc::empty, sc from = sc::empty) {
	parsers::error_handler err("f.txt");
	parsers::token_generator gen(text);
	parsers::effect_building_context e(w.ctx, main, this_slot, from);
	(void)parsers::parse_effect_body(gen, err, e);
	return {e.compiled_effect, err.errors(), err.warnings()};
}

// A whole effect: compiled, simplified and stored; the key and the words stored under it.
struct stored {
	dcon::effect_key key;
	words w;
	std::string errors;
};
inline stored compile_effect(world& w, std::string_view text, sc main, sc this_slot = sc::empty, sc from = sc::empty,
	bool in_event = false) {
	parsers::error_handler err("f.txt");
	parsers::token_generator gen(text);
	parsers::effect_building_context e(w.ctx, main, this_slot, from);
	e.in_event = in_event;
	auto const key = parsers::make_effect(gen, err, e);
	stored r{key, {}, err.errors()};
	auto const& s = *w.state;
	if(key) {
		auto const* p = s.effect_data.data() + s.effect_data_indices[key.value];
		r.w.assign(p, p + effect::node_length(p));
	}
	return r;
}

} // namespace effect_test
