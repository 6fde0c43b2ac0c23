// The candidate pops of the state pop scopes: which pops of a state take part (by strata, under a
// limit, never those of a province of the definition that another nation owns), in which order, and
// what the scopes run over them.
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <vector>

#include "core/container_sizing.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "gamerules/effects/state_pops.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_state_pops_test {

namespace {

using eval_test::nth;
using list = std::vector<int32_t>;

// State 0 (nation 0) holds provinces 0, 1 and 7 of definition 0; province 0 holds pops 0 and 11,
// province 1 pops 1 and 12, province 7 pop 7. State 3 (nation 3) shares definition 3 with state 4
// (nation 4): province 6 (pops 6 and 17) is state 3's, province 8 (pop 8) state 4's, province 9 (pop
// 9) nobody's. A pop type's strata is its index: 0 poor, 1 middle, 2 rich.
struct state_pops : ::testing::Test {
	std::unique_ptr<sys::state> ws = eval_test::make_world();
	void SetUp() override {
		ws->national_definitions.variable_names.push_back(ws->add_key_win1252("tally"));
		dcon::size_all_arrays(*ws);
		int32_t const types[][2] = {{0, 0}, {11, 1}, {1, 2}, {12, 0}, {7, 1}, {6, 0}, {17, 2}, {8, 0}, {9, 0}};
		for(auto const& [q, t] : types)
			ws->container.pop.poptype[nth<dcon::pop_id>(q)] = nth<dcon::pop_type_id>(t);
	}
	// The container's lists the expected orders below are written from.
	void lists_as_written() {
		auto const& c = ws->container;
		list provinces;
		for(auto p : c.abstract_state_membership_of_state(nth<dcon::state_definition_id>(0)))
			provinces.push_back(p.index());
		ASSERT_EQ(provinces, (list{0, 1, 7}));
		list pops;
		for(auto q : c.pop_location_of_province(nth<dcon::province_id>(0)))
			pops.push_back(q.index());
		ASSERT_EQ(pops, (list{0, 11}));
	}
	using body = void (*)(sys::state const&, dcon::state_instance_id, effect::state_pop_gathering const&);
	list gather(body b, int32_t state, dcon::trigger_key limit = {}, list start = {}) {
		list out = std::move(start);
		b(*ws, state < 0 ? dcon::state_instance_id{} : nth<dcon::state_instance_id>(state), {limit, -1, -1, out});
		return out;
	}
	float tally(int32_t nation) const {
		return ws->container.nation.variables.get(nth<dcon::nation_id>(nation), dcon::national_variable_key(1));
	}
};

TEST_F(state_pops, pops_come_by_province_in_the_definitions_order_and_by_strata) {
	lists_as_written();
	if(HasFatalFailure())
		return;
	using namespace effect;
	EXPECT_EQ(gather(&collect_state_pops, 0), (list{0, 11, 1, 12, 7}));
	EXPECT_EQ(gather(&collect_poor_state_pops, 0), (list{0, 12}));
	EXPECT_EQ(gather(&collect_middle_state_pops, 0), (list{11, 7}));
	EXPECT_EQ(gather(&collect_rich_state_pops, 0), (list{1}));
	// The shared definition: each state gets the pops of its own owner's provinces only, and the
	// unowned province's pop belongs to neither.
	EXPECT_EQ(gather(&collect_state_pops, 3), (list{6, 17}));
	EXPECT_EQ(gather(&collect_state_pops, 4), (list{8}));
	EXPECT_EQ(gather(&collect_rich_state_pops, 4), (list{}));
	// The bodies only append; the null state gives nothing.
	EXPECT_EQ(gather(&collect_rich_state_pops, 3, {}, {42}), (list{42, 17}));
	EXPECT_EQ(gather(&collect_state_pops, -1), (list{}));
}

TEST_F(state_pops, the_limit_is_tested_with_the_pop_as_main) {
	using namespace trigger;
	// has_pop_type = the middle type
	auto const middle = sys::commit_trigger_data(*ws, {uint16_t(codes::has_pop_type_pop | association_eq), 2});
	EXPECT_EQ(gather(&effect::collect_state_pops, 0, middle), (list{11, 7}));
	EXPECT_EQ(gather(&effect::collect_poor_state_pops, 0, middle), (list{}));
}

// The state scopes run their members over the gathered pops: each member adds 1 to the owner's
// tally through the pop's country, so the count of pops shows in nation 0's tally.
TEST_F(state_pops, the_state_scopes_run_over_the_gathered_pops) {
	uint32_t const one = std::bit_cast<uint32_t>(1.0f);
	auto const run = [&](uint16_t code, int32_t state) {
		std::vector<uint16_t> const words{code, 7, effect::country_scope_pop, 5, effect::change_variable, 1,
			uint16_t(one & 0xFFFF), uint16_t(one >> 16)};
		return effect::execute(*ws, sys::commit_effect_data(*ws, words), state, -1, -1, 0, 0);
	};
	struct scope_case {
		uint16_t code;
		float tally; // nation 0's, after the run on state 0
	};
	scope_case const cases[] = {
		{effect::x_pop_scope_state, 5.0f},
		{effect::poor_strata_scope_state, 2.0f},
		{effect::middle_strata_scope_state, 2.0f},
		{effect::rich_strata_scope_state, 1.0f},
	};
	for(auto const& k : cases) {
		float const before = tally(0);
		EXPECT_EQ(run(k.code, 0), 0u) << effect::code_name(k.code);
		EXPECT_EQ(tally(0) - before, k.tally) << effect::code_name(k.code);
	}
	// random_pop picks one pop with one draw; over no pop it draws nothing.
	float const before = tally(0);
	EXPECT_EQ(run(uint16_t(effect::x_pop_scope_state | effect::is_random_scope), 0), 1u);
	EXPECT_EQ(tally(0) - before, 1.0f);
	EXPECT_EQ(run(uint16_t(effect::x_pop_scope_state | effect::is_random_scope), 1000), 0u);
	// The strata scopes ignore the random bit.
	EXPECT_EQ(run(uint16_t(effect::poor_strata_scope_state | effect::is_random_scope), 0), 0u);
	EXPECT_EQ(tally(0) - before, 3.0f);
}

} // namespace

} // namespace effects_state_pops_test
