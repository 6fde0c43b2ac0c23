// Effects on religion, assimilation and life rating, with the values computed by hand.
#include <gtest/gtest.h>
#include <memory>

#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_culture_test {

namespace {

using eval_test::nth;
using words = std::vector<uint16_t>;

struct culture_effects : ::testing::Test {
	std::unique_ptr<sys::state> ws = eval_test::make_world();
	void run(words w, int32_t primary) {
		if(w.size() == 1)
			w[0] |= effect::no_payload;
		EXPECT_EQ(effect::execute(*ws, sys::commit_effect_data(*ws, w), primary, -1, -1, 0, 0), 0u);
	}
	dcon::culture_id culture_of(int32_t q) const {
		return ws->container.pop.culture[nth<dcon::pop_id>(q)];
	}
	bool counted(int32_t q) const {
		return ws->container.pop.is_primary_or_accepted_culture.get(nth<dcon::pop_id>(q));
	}
	uint8_t& rating(int32_t p) {
		return ws->container.province.life_rating[nth<dcon::province_id>(p)];
	}
};

// State 2 holds provinces 4 and 5 of nation 2, with pops 4 and 15, and 5 and 16; province 9 has no owner.
TEST_F(culture_effects, assimilation_gives_pops_their_owners_primary_culture) {
	auto& c = ws->container;
	auto const culture = c.nation.primary_culture[nth<dcon::nation_id>(2)];
	ASSERT_TRUE(culture);
	for(int32_t q : {4, 15, 5, 16, 9, 0})
		c.pop.culture[nth<dcon::pop_id>(q)] = dcon::culture_id{};
	run({effect::assimilate_state}, 2);
	for(int32_t q : {4, 15, 5, 16}) {
		EXPECT_EQ(culture_of(q), culture) << "pop " << q;
		EXPECT_TRUE(counted(q)) << "pop " << q;
	}
	run({effect::assimilate_province}, 9); // no owner: no pop changes
	run({effect::assimilate_pop}, 9);
	EXPECT_FALSE(culture_of(9));
	run({effect::assimilate_pop}, 0); // province 0 of nation 0
	EXPECT_EQ(culture_of(0), c.nation.primary_culture[nth<dcon::nation_id>(0)]);
	EXPECT_FALSE(c.pop.culture.values()[0]);
}

TEST_F(culture_effects, religion_and_life_rating) {
	// The religion's low byte; the high byte is not part of it.
	run({effect::religion, uint16_t(0x0100 | 2)}, 3);
	EXPECT_EQ(ws->container.nation.religion[nth<dcon::nation_id>(3)], dcon::religion_id(2));
	run({effect::religion, 2}, -1);
	EXPECT_FALSE(ws->container.nation.religion.values()[0]);

	rating(0) = 35;
	rating(1) = 250;
	rating(4) = 10;
	rating(5) = 20;
	rating(6) = 30;
	run({effect::life_rating_province, uint16_t(int16_t(-300))}, 0);
	EXPECT_EQ(rating(0), 0);
	run({effect::life_rating_province, 300}, 1);
	EXPECT_EQ(rating(1), 255);
	run({effect::life_rating_state, uint16_t(int16_t(-15))}, 2); // provinces 4 and 5 only
	EXPECT_EQ(rating(4), 0);
	EXPECT_EQ(rating(5), 5);
	EXPECT_EQ(rating(6), 30);
	run({effect::life_rating_province, 7}, 14); // no province 14
	EXPECT_EQ(ws->container.province.life_rating.values()[0], 0);
}

} // namespace

} // namespace effects_culture_test
