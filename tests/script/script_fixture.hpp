// A small scenario building context with a few names of each kind, and helpers that compile
// condition text in given slots.
#pragma once
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/text/error_handler.hpp"
#include "script/trigger/compiler.hpp"
#include "script/trigger/parser.hpp"

namespace script_test {

using sc = trigger::slot_contents;

struct world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context ctx{*state};

	world() {
		ctx.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('E', 'N', 'G'), dcon::national_identity_id(3));
		ctx.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('F', 'R', 'A'), dcon::national_identity_id(4));
		// A tag byte of 0x80 or more packs as an unsigned byte.
		ctx.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('\xC4', 'N', 'G'), dcon::national_identity_id(5));
		ctx.map_of_culture_names.try_emplace("british", dcon::culture_id(2));
		ctx.map_of_religion_names.try_emplace("protestant", dcon::religion_id(5));
		ctx.map_of_ideologies.try_emplace("liberal", parsers::pending_content<dcon::ideology_id>{{}, dcon::ideology_id(6)});
		ctx.map_of_modifiers.try_emplace("harbour", dcon::modifier_id(7));
		ctx.map_of_commodity_names.try_emplace("grain", dcon::commodity_id(8));
		ctx.map_of_factory_names.try_emplace("mill", dcon::factory_type_id(9));
		ctx.map_of_cb_types.try_emplace("conquest", parsers::pending_content<dcon::cb_type_id>{{}, dcon::cb_type_id(10)});
		ctx.map_of_ioptions.try_emplace("free_trade", parsers::pending_content<dcon::issue_option_id>{{}, dcon::issue_option_id(11)});
		ctx.map_of_state_names.try_emplace("NORTH", dcon::state_definition_id(12));
		ctx.map_of_state_names.try_emplace("ENG", dcon::state_definition_id(14)); // a state named like a tag
		ctx.map_of_region_names.try_emplace("north_sea", dcon::region_id(13));
		ctx.map_of_region_names.try_emplace("NORTH", dcon::region_id(15));
		ctx.map_of_culture_group_names.try_emplace("anglo", dcon::culture_group_id(2));
		ctx.map_of_ideologies.try_emplace("reactionary", parsers::pending_content<dcon::ideology_id>{{}, dcon::ideology_id(7)});
		ctx.map_of_technologies.try_emplace("steam", parsers::pending_content<dcon::technology_id>{{}, dcon::technology_id(20)});
		ctx.map_of_technologies.try_emplace("shared", parsers::pending_content<dcon::technology_id>{{}, dcon::technology_id(21)});
		ctx.map_of_technologies.try_emplace("reactionary", parsers::pending_content<dcon::technology_id>{{}, dcon::technology_id(22)});
		ctx.map_of_inventions.try_emplace("shared", parsers::pending_content<dcon::invention_id>{{}, dcon::invention_id(30)});
		ctx.map_of_inventions.try_emplace("telegraph", parsers::pending_content<dcon::invention_id>{{}, dcon::invention_id(31)});
		ctx.map_of_crimes.try_emplace("smuggling", parsers::pending_content<dcon::crime_id>{{}, dcon::crime_id(2)});
		ctx.map_of_rebeltypes.try_emplace("jacobin", parsers::pending_content<dcon::rebel_type_id>{{}, dcon::rebel_type_id(3)});
		ctx.map_of_governments.try_emplace("monarchy", dcon::government_type_id(4));
		ctx.map_of_terrain_types.try_emplace("hills", parsers::terrain_entry{dcon::modifier_id(40), 0});
		ctx.map_of_poptypes.try_emplace("clerk", dcon::pop_type_id(3));
		ctx.map_of_poptypes.try_emplace("farmer", dcon::pop_type_id(4));
		ctx.map_of_roptions.try_emplace("yes_slavery", parsers::pending_content<dcon::reform_option_id>{{}, dcon::reform_option_id(5)});
		ctx.map_of_roptions.try_emplace("free_trade", parsers::pending_content<dcon::reform_option_id>{{}, dcon::reform_option_id(6)});
		ctx.map_of_issue_names.try_emplace("trade_policy", dcon::issue_id(2));
		ctx.map_of_reform_names.try_emplace("slavery", dcon::reform_id(3));
		state->economy_definitions.selector_modifier = dcon::modifier_id(50);
		state->economy_definitions.immigrator_modifier = dcon::modifier_id(51);
		for(uint16_t i = 0; i < 10; ++i)
			ctx.original_id_to_prov_id_map.push_back(dcon::province_id(i == 0 ? 0 : uint16_t(100 + i)));
		state->province_definitions.canals.push_back({});
		state->province_definitions.canals.push_back({});
	}
};

struct result {
	std::vector<uint16_t> words;
	std::string errors;
};

// The members of a block (no enclosing group, no simplification), as the handlers write them.
inline result compile_members(world& w, std::string_view text, sc main, sc this_slot = sc::empty, sc from = sc::empty) {
	parsers::error_handler err("f.txt");
	parsers::token_generator gen(text);
	parsers::trigger_building_context t(w.ctx, main, this_slot, from);
	(void)parsers::parse_trigger_body(gen, err, t);
	return {t.compiled_trigger, err.errors()};
}

// A whole condition: compiled, simplified and stored; the words stored under the key.
struct stored {
	dcon::trigger_key key;
	std::vector<uint16_t> words;
	std::string errors;
	bool fatal = false;
};
inline stored compile_condition(world& w, std::string_view text, sc main, sc this_slot = sc::empty, sc from = sc::empty) {
	parsers::error_handler err("f.txt");
	parsers::token_generator gen(text);
	parsers::trigger_building_context t(w.ctx, main, this_slot, from);
	auto const key = parsers::make_trigger(gen, err, t);
	return {key, t.compiled_trigger, err.errors(), err.fatal};
}

using words = std::vector<uint16_t>;

inline sc kind_named(std::string const& n) {
	if(n == "nation")
		return sc::nation;
	if(n == "state")
		return sc::state;
	if(n == "province")
		return sc::province;
	if(n == "empty")
		return sc::empty;
	if(n == "rebel")
		return sc::rebel;
	return sc::pop;
}

// The codes of a code-table column ("nation 12, state 13" or "any 7") by slot kind; -1 where the
// column gives none.
inline std::array<int, 6> read_column(char const* column) {
	std::array<int, 6> expected{-1, -1, -1, -1, -1, -1};
	std::stringstream in(column);
	std::string kind;
	int code = 0;
	while(in >> kind >> code) {
		if(kind == "any")
			expected.fill(code);
		else
			expected[size_t(kind_named(kind))] = code;
		in.ignore(1); // the comma
	}
	return expected;
}

// One case of a table of keys: the text in given slots, the words its members write and the exact
// reports (file "f.txt").
struct keyword_case {
	char const* text;
	sc main;
	sc this_slot;
	sc from;
	words expected;
	char const* errors;
	char const* warnings = "";
};

// Compiles the members of every case in the world (condition or effect, found by the world's
// namespace) and compares words and reports.
template<typename World, size_t N>
void expect_cases(World& w, keyword_case const (&cases)[N]) {
	for(auto const& c : cases) {
		SCOPED_TRACE(c.text);
		auto const r = compile_members(w, c.text, c.main, c.this_slot, c.from);
		if constexpr(requires { r.warnings; }) {
			EXPECT_EQ(r.w, c.expected);
			EXPECT_EQ(r.warnings, c.warnings);
		} else {
			EXPECT_EQ(r.words, c.expected);
		}
		EXPECT_EQ(r.errors, c.errors);
	}
}

} // namespace script_test
