// The interpreter's frame: the entry point, the member walk, the chain of if / else_if, the random
// values handed down through nested scopes, and the scopes that select other objects. Effects are
// written as words here and observed through a national variable that `change_variable` adds to.
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/rng.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_frame_test {

namespace {

using words = std::vector<uint16_t>;
namespace ec = effect;

// A node that adds `amount` to national variable 1 of the primary.
words add(float amount) {
	uint32_t const bits = std::bit_cast<uint32_t>(amount);
	return {ec::change_variable, 1, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}
// A scope node: code word (with the limit flag when `limit` is given), size, limit, parameter, members.
words scope(uint16_t code, std::initializer_list<words> members, uint16_t limit = 0, int32_t parameter = -1) {
	words body;
	if(limit != 0)
		body.push_back(limit);
	if(parameter >= 0)
		body.push_back(uint16_t(parameter));
	for(auto const& m : members)
		body.insert(body.end(), m.begin(), m.end());
	words r{uint16_t(code | (limit != 0 ? ec::scope_has_limit : 0)), uint16_t(body.size() + 1)};
	r.insert(r.end(), body.begin(), body.end());
	return r;
}
words random_form(words w) {
	w[0] |= ec::is_random_scope;
	return w;
}

struct frame : ::testing::Test {
	std::unique_ptr<sys::state> ws = eval_test::make_world();
	uint16_t yes = 0; // conditions that always and never hold
	uint16_t no = 0;
	void SetUp() override {
		for(auto name : {"tally", "other"})
			ws->national_definitions.variable_names.push_back(ws->add_key_win1252(name));
		for(auto name : {"marked", "visited"})
			ws->province_definitions.flag_variable_names.push_back(ws->add_key_win1252(name));
		dcon::size_all_arrays(*ws);
		ws->game_seed = 0x5EED1234u;
		using namespace trigger;
		yes = sys::commit_trigger_data(*ws, {uint16_t(codes::always | no_payload | association_eq)}).value;
		no = sys::commit_trigger_data(*ws, {uint16_t(codes::always | no_payload | association_ne)}).value;
	}
	float tally(int32_t nation) const {
		return ws->container.nation.variables.get(dcon::nation_id::from_index(nation), dcon::national_variable_key(1));
	}
	uint32_t run(words const& w, int32_t p = 0, int32_t t = -1, int32_t f = -1, uint32_t r_hi = 0, uint32_t r_lo = 0) {
		return ec::execute(*ws, sys::commit_effect_data(*ws, w), p, t, f, r_hi, r_lo);
	}
};

TEST_F(frame, key_zero_and_no_op_codes_change_nothing_and_draw_nothing) {
	EXPECT_EQ(ec::execute(*ws, dcon::effect_key{}, 0, -1, -1, 1, 2), 0u);
	// A revolt trigger (four payload words) and a sub-unit by province (two) are skipped by their size.
	words const w = scope(ec::generic_scope, {{ec::trigger_revolt_nation, 1, 2, 3, 4}, add(1.0f),
		{ec::sub_unit_int, 7, 0}, add(2.0f), {uint16_t(ec::release_vassal_random | ec::no_payload)}});
	EXPECT_EQ(run(w), 0u);
	EXPECT_EQ(tally(0), 3.0f);
}

TEST_F(frame, the_chain_flag_of_if_and_else_if) {
	struct chain_case {
		char const* what;
		words effect;
		float expected;
	};
	auto const if_ = [&](uint16_t limit, std::initializer_list<words> m) { return scope(ec::if_scope, m, limit); };
	auto const else_ = [&](std::initializer_list<words> m) { return scope(ec::else_if_scope, m); };
	auto const else_if = [&](uint16_t limit, std::initializer_list<words> m) { return scope(ec::else_if_scope, m, limit); };
	std::vector<chain_case> const cases = {
		{"a false if, then else", scope(ec::generic_scope, {if_(no, {add(1)}), else_({add(10)})}), 10},
		{"a true if, then else", scope(ec::generic_scope, {if_(yes, {add(1)}), else_({add(10)})}), 1},
		{"a chain inside a taken branch cannot make the outer else run",
			scope(ec::generic_scope, {if_(yes, {if_(no, {add(100)}), else_({add(1000)})}), else_({add(10)})}), 1000},
		{"an if that runs inside a scope between if and else decides for the else",
			scope(ec::generic_scope, {if_(no, {add(1)}), scope(ec::generic_scope, {if_(yes, {add(100)})}), else_({add(10)})}),
			100},
		{"else_if at the start runs when its limit holds", scope(ec::generic_scope, {else_if(yes, {add(5)})}), 5},
		{"else_if after a taken else_if", scope(ec::generic_scope, {if_(no, {add(1)}), else_if(yes, {add(2)}),
			else_if(yes, {add(4)}), else_({add(8)})}), 2},
		{"a false limit on a top-level block gates its members", scope(ec::generic_scope, {add(1)}, no), 0},
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		float const before = tally(0);
		EXPECT_EQ(run(c.effect), 0u);
		EXPECT_EQ(tally(0) - before, c.expected);
	}
}

// The random values change places at every level: a member gets (its scope's second value advanced by
// what its elder siblings consumed, its scope's first value).
TEST_F(frame, random_values_are_handed_down_and_counted_as_the_protocol_says) {
	uint32_t const date = 24000, value = 0xABCDu;
	auto const R = [&](uint32_t a, uint32_t b) { return rng::draw64(ws->game_seed, a, b); };
	auto const every_nation = [&](std::initializer_list<words> m) { return random_form(scope(ec::x_event_country_scope, m)); };
	// root (value, date): [random nation {+1}, generic {random 100% {random nation {+2}}}]
	words const w = scope(ec::generic_scope, {every_nation({add(1)}),
		scope(ec::generic_scope, {scope(ec::random_scope, {every_nation({add(2)})}, 0, 100)})});
	EXPECT_EQ(run(w, 0, -1, -1, date, value), 3u);
	int32_t const nations = eval_test::nation_count;
	// First member: (date, value), one draw. Second member: (date + 1, value); its random scope gets
	// (value, date + 1), draws, and hands (value, date + 2) to its walk, whose member gets (date + 2, value).
	int32_t const first = int32_t(R(date, value) % uint64_t(nations));
	int32_t const second = int32_t(R(date + 2, value) % uint64_t(nations));
	for(int32_t n = 0; n < nations; ++n)
		EXPECT_EQ(tally(n), (n == first ? 1.0f : 0.0f) + (n == second ? 2.0f : 0.0f)) << "nation " << n;

	// A single node at the root gets (the seventh argument, the sixth).
	words const alone = every_nation({add(4)});
	EXPECT_EQ(run(alone, 0, -1, -1, date, value), 1u);
	int32_t const third = int32_t(R(value, date) % uint64_t(nations));
	EXPECT_EQ(tally(third) - (third == first ? 1.0f : 0.0f) - (third == second ? 2.0f : 0.0f), 4.0f);

	// Every nation in turn, each running [random nation {+8}]: candidate j's walk gets (value, date + j),
	// j being what the candidates before it consumed, so its member draws R(date + j, value).
	std::vector<float> before;
	for(int32_t n = 0; n < nations; ++n)
		before.push_back(tally(n));
	EXPECT_EQ(run(scope(ec::x_event_country_scope, {every_nation({add(8)})}), 0, -1, -1, date, value), uint32_t(nations));
	std::vector<float> expected = before;
	for(int32_t j = 0; j < nations; ++j)
		expected[size_t(R(date + uint32_t(j), value) % uint64_t(nations))] += 8.0f;
	for(int32_t n = 0; n < nations; ++n)
		EXPECT_EQ(tally(n), expected[size_t(n)]) << "nation " << n;
}

TEST_F(frame, random_list_chooses_by_weight_and_may_fall_through) {
	uint32_t const date = 100;
	auto const R = [&](uint32_t a, uint32_t b) { return rng::draw64(ws->game_seed, a, b); };
	for(uint32_t value = 0; value < 40; ++value) {
		// Entries 30 and 50 of a total of 100: draws 80 to 99 run nothing and report nothing consumed.
		words w{ec::random_list_scope, 0, 100, 30};
		auto const a = add(1), b = add(10);
		w.insert(w.end(), a.begin(), a.end());
		w.push_back(50);
		w.insert(w.end(), b.begin(), b.end());
		w[1] = uint16_t(w.size() - 1);
		float const before = tally(0);
		uint64_t const d = R(value, date) % 100;
		EXPECT_EQ(run(w, 0, -1, -1, date, value), d < 80 ? 1u : 0u);
		EXPECT_EQ(tally(0) - before, d < 30 ? 1.0f : d < 80 ? 10.0f : 0.0f) << "draw " << d;
	}
}

TEST_F(frame, chance_scopes_draw_first_and_count_one) {
	// A chance of 0 never runs and a false limit still consumes the draw.
	EXPECT_EQ(run(scope(ec::random_scope, {add(1)}, 0, 0)), 1u);
	EXPECT_EQ(run(scope(ec::random_scope, {add(1)}, no, 100)), 1u);
	EXPECT_EQ(tally(0), 0.0f);
	EXPECT_EQ(run(scope(ec::random_scope, {add(1)}, yes, 100)), 1u);
	EXPECT_EQ(tally(0), 1.0f);
	// No value modifier (0xFFFF): drawn, nothing runs.
	EXPECT_EQ(run(scope(ec::random_by_modifier_scope, {add(1)}, 0, 0xFFFF)), 1u);
	EXPECT_EQ(tally(0), 1.0f);
}

TEST_F(frame, scopes_select_their_objects_and_gate_by_limit) {
	auto& c = ws->container;
	// Flags 1 on nations 1 and 3: the limit of the country scope admits just them.
	c.nation.flag_variables.set(dcon::nation_id::from_index(1), dcon::national_flag_key(1), true);
	c.nation.flag_variables.set(dcon::nation_id::from_index(3), dcon::national_flag_key(1), true);
	uint16_t const flagged =
		sys::commit_trigger_data(*ws, {uint16_t(trigger::codes::has_country_flag_nation | trigger::association_eq), 1}).value;
	EXPECT_EQ(run(scope(ec::x_event_country_scope, {add(1)}, flagged)), 0u);
	// Every other scope runs for its one target; an empty or foreign slot runs nothing.
	EXPECT_EQ(run(scope(ec::this_scope_nation, {add(10)}), 0, 2), 0u);
	EXPECT_EQ(run(scope(ec::from_scope_nation, {add(100)}), 0, -1, -1), 0u);
	EXPECT_EQ(run(scope(ec::owner_scope_province, {add(1000)}), 9), 0u); // province 9 has no owner
	EXPECT_EQ(run(scope(ec::owner_scope_province, {add(1000)}), 4), 0u); // nation 2 owns province 4
	EXPECT_EQ(run(scope(ec::tag_scope, {add(10000)}, 0, 4 + 1)), 0u);     // identity 4 is held by nobody
	EXPECT_EQ(run(scope(ec::tag_scope, {add(10000)}, 0, 5 + 1)), 0u);     // identity 5 by nation 5
	EXPECT_EQ(run(add(1), 1000), 0u);                                     // a primary beyond the nations
	float const expected[eval_test::nation_count] = {0, 1, 1010, 1, 0, 10000};
	for(int32_t n = 0; n < eval_test::nation_count; ++n)
		EXPECT_EQ(tally(n), expected[n]) << "nation " << n;
	// The null row keeps its default.
	EXPECT_EQ(c.nation.variables.values(1)[0], 0.0f);
}

// The sea zone scope runs its members on the first neighbouring sea province; on a map that records
// no sea every province is land, and it runs nothing.
TEST_F(frame, the_sea_zone_scope_finds_sea_only_where_the_map_has_it) {
	auto& c = ws->container;
	words const mark = scope(ec::sea_zone_scope, {{ec::set_province_flag, 1}});
	EXPECT_EQ(run(mark, 0), 0u); // province 0 borders sea province 10
	EXPECT_TRUE(c.province.flag_variables.get(dcon::province_id::from_index(10), dcon::province_flag_key(1)));
	ws->province_definitions.first_sea_province = dcon::province_id{};
	words const visit = scope(ec::sea_zone_scope, {{ec::set_province_flag, 2}});
	EXPECT_EQ(run(visit, 0), 0u);
	for(int32_t p = 0; p < eval_test::province_count; ++p)
		EXPECT_FALSE(c.province.flag_variables.get(dcon::province_id::from_index(p), dcon::province_flag_key(2))) << p;
}

// Iterating scopes take their candidates, limits tested, before any member runs; the named lists test
// each candidate when its turn comes, so they see what earlier members changed.
TEST_F(frame, iterating_scopes_take_their_candidates_first_and_named_lists_test_them_in_turn) {
	auto& c = ws->container;
	uint16_t const unflagged =
		sys::commit_trigger_data(*ws, {uint16_t(trigger::codes::has_country_flag_nation | trigger::association_ne), 1}).value;
	// Each nation's members flag nation 1 (identity 1 + 1), whose limit would then fail.
	words const flag_nation_1 = scope(ec::tag_scope, {{ec::set_country_flag_nation, 1}}, 0, 1 + 1);
	EXPECT_EQ(run(scope(ec::x_event_country_scope, {add(1), flag_nation_1}, unflagged)), 0u);
	for(int32_t n = 0; n < eval_test::nation_count; ++n)
		EXPECT_EQ(tally(n), 1.0f) << "nation " << n;

	// The region holds provinces 1, 4, 10 and 7; province 1's members mark province 4 first.
	uint16_t const unmarked =
		sys::commit_trigger_data(*ws, {uint16_t(trigger::codes::has_province_flag_province | trigger::association_ne), 1}).value;
	words const mark_4 = scope(ec::integer_scope, {{ec::set_province_flag, 1}}, 0, 4 + 1);
	EXPECT_EQ(run(scope(ec::region_proper_scope, {{ec::set_province_flag, 2}, mark_4}, unmarked, 1)), 0u);
	for(int32_t p : {1, 4, 10, 7})
		EXPECT_EQ(c.province.flag_variables.get(dcon::province_id::from_index(p), dcon::province_flag_key(2)), p != 4)
			<< "province " << p;
}

// Every named code runs its own function; only numbers the list leaves unused stop the program.
TEST(effect_table, every_named_code_has_its_function) {
	std::vector<char const*> missing;
#define EFFECT_CHECK_BUILT(name, number)                                                                                \
	if(!ec::code_is_built(uint16_t(number)))                                                                            \
		missing.push_back(#name);
	EFFECT_CODES(EFFECT_CHECK_BUILT)
#undef EFFECT_CHECK_BUILT
	EXPECT_TRUE(missing.empty()) << missing.size() << " codes without a function, the first " << missing.front();
	EXPECT_FALSE(ec::code_is_built(uint16_t(ec::code_count)));
}

} // namespace

} // namespace effects_frame_test
