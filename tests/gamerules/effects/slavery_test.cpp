// Effects that make slaves and free them: which provinces and pops change, and the worker type a freed
// slave takes from its province's resource.
#include <gtest/gtest.h>
#include <memory>

#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_slavery_test {

namespace {

using eval_test::nth;

// State 2 holds provinces 4 (a mine) and 5 (a farm), both owned by nation 2; pops 4 and 15 live in
// province 4, pops 5 and 16 in province 5. Pop types: 0 farmers, 1 labourers, 2 slaves.
struct slavery : ::testing::Test {
	std::unique_ptr<sys::state> ws = eval_test::make_world();
	void SetUp() override {
		auto& c = ws->container;
		ws->culture_definitions.farmers = nth<dcon::pop_type_id>(0);
		ws->culture_definitions.laborers = nth<dcon::pop_type_id>(1);
		c.commodity.is_mine.set(nth<dcon::commodity_id>(1), true);
		c.province.rgo[nth<dcon::province_id>(4)] = nth<dcon::commodity_id>(1);
		c.province.rgo[nth<dcon::province_id>(5)] = nth<dcon::commodity_id>(0);
		for(int32_t q : {4, 15, 5, 0})
			set_type(q, 2);
		set_type(16, 1);
	}
	void set_type(int32_t q, int32_t type) {
		ws->container.pop.poptype[nth<dcon::pop_id>(q)] = nth<dcon::pop_type_id>(type);
	}
	int32_t type_of(int32_t q) const {
		return ws->container.pop.poptype[nth<dcon::pop_id>(q)].index();
	}
	bool slave_province(int32_t p) const {
		return ws->container.province.is_slave.get(nth<dcon::province_id>(p));
	}
	void run(uint16_t code, int32_t primary) {
		EXPECT_EQ(effect::execute(*ws, sys::commit_effect_data(*ws, {uint16_t(code | effect::no_payload)}), primary, -1, -1, 0, 0),
			0u);
	}
};

TEST_F(slavery, a_state_becomes_slave_and_is_freed_by_its_provinces_resources) {
	bool const other = slave_province(0);
	run(effect::is_slave_state_yes, 2);
	EXPECT_TRUE(slave_province(4));
	EXPECT_TRUE(slave_province(5));
	EXPECT_EQ(slave_province(0), other);
	run(effect::is_slave_state_no, 2);
	EXPECT_FALSE(slave_province(4));
	EXPECT_FALSE(slave_province(5));
	// The mine's slaves become labourers, the farm's farmers; other pops and other states keep theirs.
	EXPECT_EQ(type_of(4), 1);
	EXPECT_EQ(type_of(15), 1);
	EXPECT_EQ(type_of(5), 0);
	EXPECT_EQ(type_of(16), 1);
	EXPECT_EQ(type_of(0), 2);
}

TEST_F(slavery, provinces_and_pops_one_at_a_time) {
	run(effect::is_slave_province_yes, 9);
	EXPECT_TRUE(slave_province(9));
	run(effect::is_slave_province_no, 5);
	EXPECT_FALSE(slave_province(5));
	EXPECT_EQ(type_of(5), 0);
	EXPECT_EQ(type_of(4), 2); // another province
	// Province 0 has no resource: its freed slave farms.
	run(effect::is_slave_pop_no, 0);
	EXPECT_EQ(type_of(0), 0);
	run(effect::is_slave_pop_no, 16); // not a slave: unchanged
	EXPECT_EQ(type_of(16), 1);
	run(effect::is_slave_pop_yes, 16);
	EXPECT_EQ(type_of(16), 2);
	// Empty or foreign slots change nothing, and the null rows keep their defaults.
	run(effect::is_slave_pop_yes, -1);
	run(effect::is_slave_state_no, 1000);
	run(effect::is_slave_province_yes, 14);
	EXPECT_FALSE(ws->container.pop.poptype.values()[0]);
}

TEST_F(slavery, a_world_without_worker_types_keeps_its_slaves) {
	ws->culture_definitions.laborers = dcon::pop_type_id{};
	run(effect::is_slave_state_no, 2);
	EXPECT_EQ(type_of(4), 2); // no labourers to become
	EXPECT_EQ(type_of(5), 0);
	EXPECT_FALSE(slave_province(4));
}

} // namespace

} // namespace effects_slavery_test
