// The effect descriptions' frame and scopes: the random choices and counts agree with execution on a
// grid of random pairs, the scope lines (headings, "where", indentation, empty-slot words), the
// hostile inputs, and the sweep of every code that must change nothing in the state.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "descriptions/descriptions.hpp"
#include "tests/descriptions/effects/effect_world.hpp"
#include "tests/support/state_checksum_compare.hpp"

namespace descriptions_effect_scopes_test {

namespace {

using namespace effect_world_support;
namespace ec = effect;

// Adds a province flag to both worlds on top of the base setup. Every test then describes effects
// in state, while the test that executes them does so in run_ws, so the description's side stays
// untouched by execution.
class effect_scopes : public effect_world {
protected:
	void SetUp() override {
		effect_world::SetUp();
		// Both worlds get the new name in the same position, so one flag key means the same flag
		// in each. The arrays are sized again afterwards because the base setup sized them before
		// this flag existed.
		for(auto* ws : {state.get(), run_ws.get()})
			ws->province_definitions.flag_variable_names.push_back(ws->add_key_win1252("marked"));
		for(auto* ws : {state.get(), run_ws.get()})
			dcon::size_all_arrays(*ws);
	}
	// The one province flagged by execution since the last call (its flag cleared), -1 for none.
	int32_t take_marked_province() {
		// Reads the execution world, since describing an effect must never set the flag in state.
		auto& c = run_ws->container;
		int32_t found = -1;
		for(int32_t q = 0; q < int32_t(c.province_size()); ++q) {
			auto const id = dcon::province_id::from_index(q);
			if(c.province.flag_variables.get(id, dcon::province_flag_key(1))) {
				// A non-fatal check: with two marked provinces the test fails here, the loop still
				// clears both flags, and the higher index is returned.
				EXPECT_EQ(found, -1) << "two provinces marked";
				found = q;
				// Clearing the flag gives the next pair a clean start; otherwise the province
				// marked by one pair would be found again after the next.
				c.province.flag_variables.set(id, dcon::province_flag_key(1), false);
			}
		}
		return found;
	}
};

// A plain node with a one-word payload, flag key 1, the same key that take_marked_province looks
// for. It makes the province picked by a random scope visible after execution.
words mark() {
	return {ec::set_province_flag, 1};
}

// The key test: for every random scope, on a grid of pairs, the object the description names is the
// one execution changes, and the count is execution's.
TEST_F(effect_scopes, random_choices_and_counts_agree_with_execution) {
	// The probe used by most cases: it makes a random choice of its own, so running it or skipping
	// it shows in the returned count, and its 100 lands in the tally of the nation it picked. A
	// plain add(1) beside it makes no such choice, which tells the two entries of a list apart.
	auto const nested_random_nation = random_form(scope(ec::x_event_country_scope, {add(100)}));
	words const remove_three = {ec::remove_random_military_reforms, 3};
	// The same modifier is added to both worlds, so the one index fits both and the second result
	// can be dropped. The scope's parameter word is a zero-based index while the key's value
	// starts at 1, hence the "- 1" where the case uses it.
	auto const chance_50 = eval_test::add_value_modifier(*state, 50.0f, 0.0f, {});
	(void)eval_test::add_value_modifier(*run_ws, 50.0f, 0.0f, {});
	// Tells which evidence a case offers besides the count: nothing more, the nation whose tally
	// moved, or the province that was flagged. Cases that can change several things, or whose last
	// link need not be the change, use count_only.
	enum class observe { count_only, nation, province };
	struct example {
		char const* what;
		words effect;
		int32_t p, t, f;
		observe how;
	};
	// Many count_only cases put a probe in a branch that must be skipped and another one after it.
	// In the if / else_if case the first limit fails, the second branch runs, the third is skipped
	// although its limit holds, and the last probe runs; a describer that lost track of the chain
	// would return another count than execution. The flagged limit fails for nation 0 and holds
	// for nation 1, which is why the primary differs between the two limited chance cases.
	std::vector<example> const cases = {
		{"random list 25/75, entries of different counts", random_list(100, {{25, nested_random_nation}, {75, add(1)}}),
			0, -1, -1, observe::count_only},
		{"random list 40 of 100 (an entry removed)", random_list(100, {{40, nested_random_nation}}), 0, -1, -1,
			observe::nation},
		{"random 30 without limit", scope(ec::random_scope, {nested_random_nation}, 0, 30), 0, -1, -1, observe::nation},
		{"random 30 with a failing limit", scope(ec::random_scope, {nested_random_nation}, flagged, 30), 0, -1, -1,
			observe::count_only},
		{"random 30 with a holding limit", scope(ec::random_scope, {nested_random_nation}, flagged, 30), 1, -1, -1,
			observe::nation},
		{"random by modifier (50)", scope(ec::random_by_modifier_scope, {nested_random_nation}, 0, chance_50.value - 1), 0,
			-1, -1, observe::nation},
		{"random neighbour country", random_form(scope(ec::x_neighbor_country_scope, {add(1), nested_random_nation})), 0,
			-1, -1, observe::count_only},
		{"random neighbour country, alone", random_form(scope(ec::x_neighbor_country_scope, {add(1)})), 0, -1, -1,
			observe::nation},
		{"random neighbour province", random_form(scope(ec::x_neighbor_province_scope, {mark()})), 3, -1, -1,
			observe::province},
		{"random owned province", random_form(scope(ec::x_owned_scope_nation, {mark()})), 0, -1, -1, observe::province},
		{"random owned province of a state", random_form(scope(ec::x_owned_scope_state, {mark()})), 1, -1, -1,
			observe::province},
		{"random great power", random_form(scope(ec::x_greater_power_scope, {add(1)})), 0, -1, -1, observe::nation},
		{"random country (448)", random_form(scope(ec::x_country_scope, {add(1)})), 0, -1, -1, observe::nation},
		{"random country with a limit (507)", random_form(scope(ec::x_event_country_scope_nation, {add(1)}, flagged)), 1,
			-1, -1, observe::nation},
		{"random country but the primary (508)", random_form(scope(ec::x_decision_country_scope_nation, {add(1)})), 0, -1,
			-1, observe::nation},
		{"random pop", random_form(scope(ec::x_pop_scope_nation, {nested_random_nation})), 0, -1, -1, observe::count_only},
		{"random pop of a state", random_form(scope(ec::x_pop_scope_state, {nested_random_nation})), 1, -1, -1,
			observe::count_only},
		{"if / else_if branches holding random lists",
			scope(ec::generic_scope, {scope(ec::if_scope, {random_list(10, {{5, nested_random_nation}, {5, add(1)}})}, no),
				scope(ec::else_if_scope, {random_list(10, {{3, add(1)}, {7, nested_random_nation}})}, yes),
				scope(ec::else_if_scope, {nested_random_nation}, yes), nested_random_nation}),
			0, -1, -1, observe::count_only},
		{"an if inside a taken branch leaves the outer chain taken",
			scope(ec::generic_scope, {scope(ec::if_scope, {scope(ec::if_scope, {add(1)}, no)}, yes),
				scope(ec::else_if_scope, {nested_random_nation}, yes), nested_random_nation}),
			0, -1, -1, observe::count_only},
		{"slot scope without a target", scope(ec::generic_scope, {scope(ec::owner_scope_province, {nested_random_nation}),
			nested_random_nation}), 9, -1, -1, observe::count_only},
		{"slot scope whose limit fails", scope(ec::generic_scope, {scope(ec::owner_scope_province, {nested_random_nation}, no),
			nested_random_nation}), 4, -1, -1, observe::count_only},
		{"this scope with an empty slot", scope(ec::generic_scope, {scope(ec::this_scope_nation, {nested_random_nation}),
			nested_random_nation}), 0, -1, -1, observe::count_only},
		{"tag scope held by nobody", scope(ec::generic_scope, {scope(ec::tag_scope, {nested_random_nation}, 0, 4 + 1),
			nested_random_nation}), 0, -1, -1, observe::count_only},
		{"bounce", scope(ec::from_bounce_scope, {nested_random_nation}), 0, -1, -1, observe::nation},
		{"random reforms before a random list", scope(ec::generic_scope, {remove_three,
			random_list(100, {{50, nested_random_nation}, {50, add(1)}})}), 0, -1, -1, observe::count_only},
	};
	// With the setting off the heading is left out, and with it the province link that the
	// province cases compare.
	state->user_settings.spoilers = 1; // the random owned provinces are named
	// Used for both members of the pair, so each case runs 64 times. The values include zero, the
	// largest 16-bit and 32-bit numbers, and one with bits set in both halves.
	uint32_t const values[] = {0u, 1u, 77u, 1000u, 24000u, 0xFFFFu, 0x12345678u, 0xFFFFFFFFu};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		auto const key = store(c.effect);
		// Counts the pairs for which a change was really compared with a link, so that a case
		// cannot pass merely because its chance never came up.
		int32_t runs_observed = 0;
		for(uint32_t a : values)
			for(uint32_t b : values) {
				SCOPED_TRACE(testing::Message() << "pair " << a << ", " << b);
				auto const d = describe(key, c.p, c.t, c.f, a, b);
				// The execution world is not reset between pairs or cases, so tallies keep
				// growing. Only the difference from a snapshot taken before this execution shows
				// which nation was changed now.
				std::vector<float> before(eval_test::nation_count);
				for(int32_t n = 0; n < eval_test::nation_count; ++n)
					before[n] = tally(*run_ws, n);
				EXPECT_EQ(d.count, ec::execute(*run_ws, key, c.p, c.t, c.f, a, b));
				if(c.how == observe::nation) {
					// Staying at -1 is a valid outcome: a 30% chance, or a 40 of 100 list, leaves
					// all tallies alone for some pairs.
					int32_t changed = -1;
					for(int32_t n = 0; n < eval_test::nation_count; ++n)
						if(tally(*run_ws, n) != before[n])
							changed = n;
					// A nation holding no identity has no name to show, and so no link.
					bool const nameless = changed >= 0 &&
						!run_ws->container.identity_holder_of_nation(dcon::nation_id::from_index(changed));
					if(changed >= 0 && !nameless) {
						++runs_observed;
						// A fatal check, because back() on an empty vector in the next step would
						// be undefined. The last link is the one compared, since headings of
						// enclosing scopes come before that of the innermost scope.
						ASSERT_FALSE(d.links.empty());
						EXPECT_EQ(std::get<dcon::nation_id>(d.links.back()).index(), changed);
					}
				} else if(c.how == observe::province) {
					int32_t const changed = take_marked_province();
					// Unlike the nation cases, these have neither a chance nor a limit, so each
					// pair has to mark a province.
					ASSERT_GE(changed, 0);
					++runs_observed;
					ASSERT_FALSE(d.links.empty());
					EXPECT_EQ(std::get<dcon::province_id>(d.links.back()).index(), changed);
				}
			}
		if(c.how != observe::count_only) {
			EXPECT_GT(runs_observed, 0) << "no pair ran the members: the case tests nothing";
		}
	}
}

// Each expected line is the indentation in pixels, a bar and the text. A scope's limit is written
// as "where" at 15 and its conditions at 30, and members stand at 15, except under If and Else-if,
// where they stand at 1. A condition starts with [met] or [unmet] when a verdict is given, and
// with a bullet when it is only listed.
TEST_F(effect_scopes, scope_lines_headings_where_and_indentation) {
	struct example {
		char const* what;
		words effect;
		int32_t p, t, f;
		std::vector<std::string> lines;
	};
	// The inner pop scope is empty, so it writes a single heading and serves as a visible marker
	// of where members are placed. The same words are used again below for the spoilers check.
	auto const owned = scope(ec::x_owned_scope_nation, {scope(ec::this_scope_pop, {})});
	// Parameters follow the limit in a scope's words: the chance of 45 with a limit is stored as
	// code, size 3, limit, 45. A describer that took the first word after the size as the chance
	// would print the limit's key as a percentage.
	std::vector<example> const cases = {
		{"an if with a limit: its members one pixel deeper",
			scope(ec::if_scope, {scope(ec::from_scope_pop, {})}, yes), 0, -1, -1, {"0|If:", "15|where", "30|[met] Always", "1|From pop"}},
		{"an else_if that would not run is written whole", scope(ec::else_if_scope, {scope(ec::this_scope_pop, {})}, no),
			0, -1, -1, {"0|Else, if:", "15|where", "30|[unmet] Never", "1|This pop"}},
		{"a bounce", scope(ec::this_bounce_scope, {scope(ec::this_scope_pop, {})}), 0, -1, -1,
			{"0|becomes_this", "15|This pop"}},
		{"a top-level block with a limit writes its where line", scope(ec::generic_scope, {scope(ec::from_scope_pop, {})}, no),
			0, -1, -1, {"15|where", "30|[unmet] Never", "0|From pop"}},
		{"every owned province of no nation", owned, -1, -1, -1, {"0|Every owned province that nation", "15|This pop"}},
		{"random owned province of no nation", random_form(owned), -1, -1, -1,
			{"0|A random owned province that nation", "15|This pop"}},
		{"pops are never named", random_form(scope(ec::x_pop_scope_nation, {}, yes)), -1, -1, -1,
			{"0|A random pop", "15|where", "30|\xE2\x80\xA2 Always"}},
		{"strata pops", scope(ec::rich_strata_scope_province, {}), 2, -1, -1, {"0|Every rich_strata_pop"}},
		{"owner of no state", scope(ec::owner_scope_state, {scope(ec::this_scope_pop, {})}), -1, -1, -1,
			{"0|Owner of that state", "15|This pop"}},
		{"this nation of an empty slot", scope(ec::this_scope_nation, {}), 0, -1, -1, {"0|This nation"}},
		{"from province of an empty slot", scope(ec::from_scope_province, {}), 0, -1, -1, {"0|From province"}},
		{"the containing state of a pop", scope(ec::state_scope_pop, {}), 0, -1, -1, {"0|The state of that pop"}},
		{"the capital of an unowned province", scope(ec::capital_scope_province, {}), 9, -1, -1,
			{"0|Capital of that nation"}},
		{"the crisis state", scope(ec::crisis_state_scope, {}, yes), 0, -1, -1, {"0|The state at stake in the crisis", "15|where", "30|\xE2\x80\xA2 Always"}},
		{"a chance of 30", scope(ec::random_scope, {scope(ec::this_scope_pop, {})}, 0, 30), 0, -1, -1,
			{"0|30% chance of", "15|This pop"}},
		{"a chance with a limit reads the chance after it", scope(ec::random_scope, {}, yes, 45), 0, -1, -1,
			{"0|45% chance of", "15|where", "30|\xE2\x80\xA2 Always"}},
		{"a random list 25 / 75, entries 15 deeper",
			random_list(100, {{25, scope(ec::this_scope_pop, {})}, {75, scope(ec::from_scope_pop, {})}}), 0, -1, -1,
			{"0|25% chance of", "15|This pop", "0|75% chance of", "15|From pop"}},
		{"no value modifier: no chance line", scope(ec::random_by_modifier_scope, {scope(ec::this_scope_pop, {})}, 0, 0xFFFF),
			0, -1, -1, {"15|This pop"}},
		{"a pop type scope", scope(ec::pop_type_scope_state, {scope(ec::this_scope_pop, {})}, 0, 1), 1, -1, -1,
			{"0|Every pop", "15|This pop"}},
		{"random reforms", {ec::remove_random_economic_reforms, 2}, 0, -1, -1, {"0|Economic reforms are undone: 2"}},
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		// The whole list is compared, so a surplus line fails as surely as a missing or misplaced
		// one.
		EXPECT_EQ(describe(store(c.effect), c.p, c.t, c.f, 7, 9).lines, c.lines);
	}
	// The spoilers setting shows the heading of a random owned province; without it the members stand
	// at the scope's own place, for the same province.
	auto const key = store(random_form(owned));
	state->user_settings.spoilers = 1;
	auto const shown = describe(key, 0, -1, -1, 7, 9);
	// Slots and random pair stay the same as for the first description, so the setting is the only
	// difference between the two.
	state->user_settings.spoilers = 0;
	auto const hidden = describe(key, 0, -1, -1, 7, 9);
	ASSERT_EQ(shown.lines.size(), 2u);
	EXPECT_EQ(shown.lines[1], "15|This pop");
	EXPECT_EQ(hidden.lines, (std::vector<std::string>{"0|This pop"}));
	ASSERT_EQ(shown.links.size(), 1u);
	EXPECT_EQ(shown.links[0].tag(), text::substitution_tag::province_id);
	// Hiding the heading must not hide the random choice from the count; if it did, later random
	// members would be described with other rolls than execution uses.
	EXPECT_EQ(shown.count, hidden.count);
}

// Every member of a scope is reached behind the right header words.
TEST_F(effect_scopes, members_start_behind_the_limit_and_parameter_words) {
	auto const pop = scope(ec::this_scope_pop, {});
	// Each of these codes carries one parameter word ahead of its members. Without a limit the
	// members begin at word 3 of the node, with one at word 4; starting one word off would take a
	// parameter or a size for a code.
	for(uint16_t code : {ec::tag_scope, ec::integer_scope, ec::pop_type_scope_nation, ec::region_scope, ec::random_scope,
			 ec::random_by_modifier_scope}) {
		for(uint16_t limit : {uint16_t(0), yes}) {
			SCOPED_TRACE(testing::Message() << ec::code_name(code) << " limit " << limit);
			auto const lines = describe(store(scope(code, {pop, pop}, limit, 1)), 0, -1, -1, 7, 9).lines;
			// How many heading and condition lines come first depends on the code and the limit,
			// so only the last two lines, the two members, are compared.
			ASSERT_GE(lines.size(), 2u);
			EXPECT_EQ(lines[lines.size() - 1], "15|This pop");
			EXPECT_EQ(lines[lines.size() - 2], "15|This pop");
		}
	}
}

TEST_F(effect_scopes, the_entry_writes_no_effect_for_key_zero_and_the_root_for_a_key) {
	test_support::layout_lines w(*state, l, params());
	ui::effect_description(*state, w, dcon::effect_key{}, 0, -1, -1, 1, 2);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|No effect"}));
	auto const key = store(random_form(scope(ec::x_country_scope, {scope(ec::this_scope_pop, {})})));
	// The writer collects lines across calls, so "No effect" has to be removed before the next
	// description.
	w.lines.clear();
	// The entry takes the pair in the order execute does, whereas describe hands it to the root
	// describer reversed, as 77 and 24000. Two unequal values are used so that an entry passing
	// them on in the wrong order can pick another nation.
	ui::effect_description(*state, w, key, 0, -1, -1, 24000, 77);
	auto const direct = describe(key, 0, -1, -1, 24000, 77);
	EXPECT_EQ(w.lines, direct.lines);
}

// One member of every plain code in one block: each writes at least one line, and the block writes
// the members' lines in order, as each writes them alone (a payload size misread would shift every
// member after it).
TEST_F(effect_scopes, a_block_of_every_plain_code_writes_each_members_lines_in_order) {
	state->user_settings.spoilers = 1; // the flag lines show
	std::vector<std::string> expected;
	words members;
	for(uint16_t c = 0; c < ec::first_scope_code; ++c) {
		// A plain node is its code followed by as many payload words as data_sizes gives: a code
		// with two payload words becomes {c, 1, 1}.
		words node{c};
		for(int32_t i = 0; i < ec::data_sizes[c]; ++i)
			node.push_back(1); // ids of the first rows: identity 1 and province 1 belong to nation 0
		auto const alone = describe(store(node), 0, 1, 2, 5, 6).lines;
		EXPECT_FALSE(alone.empty()) << ec::code_name(c) << " writes nothing";
		expected.insert(expected.end(), alone.begin(), alone.end());
		members.insert(members.end(), node.begin(), node.end());
	}
	// The size word counts itself as well as the members, hence the + 1. A generic scope without a
	// limit adds neither heading nor indentation, so the block's lines can equal the members' own.
	words block{ec::generic_scope, uint16_t(members.size() + 1)};
	block.insert(block.end(), members.begin(), members.end());
	EXPECT_EQ(describe(store(block), 0, 1, 2, 5, 6).lines, expected);
}

// A code added to the list without its describer fails here.
TEST_F(effect_scopes, every_code_has_its_describer) {
// Expands to one check for each listed code, printing the code's name on failure. The check after
// the list asks about code_count, the first number past the codes, which must have no describer.
#define EFFECT_CODE_DESCRIBED(name, number) EXPECT_TRUE(ui::describer_is_built(ec::name)) << #name;
	EFFECT_CODES(EFFECT_CODE_DESCRIBED)
#undef EFFECT_CODE_DESCRIBED
	EXPECT_FALSE(ui::describer_is_built(ec::code_count));
}

// Hostile payloads: ids of 0 and past their tables, a random list of total 0, a modifier past the
// table; every code with empty and valid slots, spoilers off and on. Nothing crashes and nothing in
// the state changes.
TEST_F(effect_scopes, every_code_with_hostile_payloads_changes_nothing) {
	test_support::state_checksummer sums;
	std::vector<words> nodes;
	for(uint16_t c = 0; c < ec::first_scope_code; ++c)
		for(uint16_t fill : {uint16_t(0), uint16_t(1), uint16_t(0xFFFF)}) {
			words w{c};
			for(int32_t i = 0; i < ec::data_sizes[c]; ++i)
				w.push_back(fill);
			nodes.push_back(w);
		}
	// Scope codes get parameters at both ends of the 16-bit range. 0xFFFF stands for "no modifier"
	// in the modifier chance scope, so 0xFFFE is included as an index that is merely far too
	// large.
	for(uint16_t c = ec::first_scope_code; c < ec::code_count; ++c)
		for(uint16_t parameter : {uint16_t(0), uint16_t(1), uint16_t(0xFFFE), uint16_t(0xFFFF)}) {
			// A random list has its own layout, a total followed by chance and member pairs, which
			// scope() does not build. In the first node the size word covers only itself and there
			// are no entries; in the second the chances add up to more than the total, for example
			// 3 + 0 against a total of 0.
			if(c == ec::random_list_scope) {
				nodes.push_back({c, 1, parameter});
				nodes.push_back(random_list(parameter, {{3, add(1)}, {parameter, add(2)}}));
				continue;
			}
			// Passing -1 makes scope() leave the parameter out; a word given to a code that takes
			// none would be read as the first member.
			bool const has_parameter = ec::scope_extra_header_words(c) > 0;
			nodes.push_back(scope(c, {add(1)}, 0, has_parameter ? parameter : -1));
			nodes.push_back(random_form(scope(c, {add(1)}, flagged, has_parameter ? parameter : -1)));
		}
	std::vector<dcon::effect_key> keys;
	for(auto const& w : nodes)
		keys.push_back(sys::commit_effect_data(*state, w));
	// Taken after all nodes are stored, so that the storing itself cannot count as a change made
	// by describing.
	auto const stored = sums.take(*state);
	for(uint8_t spoilers : {uint8_t(0), uint8_t(1)}) {
		state->user_settings.spoilers = spoilers;
		for(auto key : keys)
			for(auto slots : {std::array<int32_t, 3>{-1, -1, -1}, std::array<int32_t, 3>{0, 1, 2},
					 std::array<int32_t, 3>{4, 3, 1}, std::array<int32_t, 3>{100000, 70000, -5}}) {
				// The lines written are not examined; what counts is that each call returns. The
				// slot sets run from all empty, through two valid ones, to indices far past the
				// tables and a negative one other than -1.
				test_support::layout_lines w(*state, l, params());
				ui::effect_description(*state, w, key, slots[0], slots[1], slots[2], 3, 4);
			}
	}
	// One comparison covers all the calls, so a failure tells what differs in the state but not
	// which node or slots caused it.
	EXPECT_FALSE(test_support::first_difference(stored, sums.take(*state)).has_value());
}

} // namespace

} // namespace descriptions_effect_scopes_test
