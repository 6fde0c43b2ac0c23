// The effects on a nation's stockpiles (goods, and money given in a province scope) and its research
// points, run as stored effects on the war services' world with three commodities (the first is
// money) and one research-giving pop type.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "core/container_sizing.hpp"
#include "queries/demographics.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace effects_goods_and_research_test {

namespace {

using namespace war_test;
namespace ec = effect;
using words = std::vector<uint16_t>;

uint32_t run(sys::state& s, words const& w, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return ec::execute(s, sys::commit_effect_data(s, w), primary, this_slot, from_slot, 0, 0);
}
words with_float(words w, float v) {
	uint32_t const bits = std::bit_cast<uint32_t>(v);
	w.push_back(uint16_t(bits & 0xFFFF));
	w.push_back(uint16_t(bits >> 16));
	return w;
}

struct holdings_world : world {
	dcon::pop_type_id clerks;
	holdings_world() {
		auto& c = con();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_commodity();
		clerks = c.create_pop_type();
		dcon::size_all_arrays(*ws);
		for(int32_t n = 0; n < nation_count; ++n)
			for(int32_t k = 0; k < 3; ++k)
				c.nation.stockpiles.get(nation(n), dcon::commodity_id::from_index(k)) = 10.0f;
	}
	float held(int32_t n, int32_t k) {
		return con().nation.stockpiles.get(nation(n), dcon::commodity_id::from_index(k));
	}
	// Every stockpile, the null row's included.
	std::vector<float> all_stockpiles() {
		auto const& c = con();
		std::vector<float> out;
		for(uint32_t k = 1; k <= c.nation.stockpiles.key_count(); ++k)
			out.insert(out.end(), c.nation.stockpiles.values(k), c.nation.stockpiles.values(k) + c.nation_size() + 1);
		return out;
	}
};

TEST(goods_effects, a_good_changes_for_the_nation_or_the_province_owner_never_below_zero) {
	struct row {
		char const* what;
		words effect;
		int32_t primary;
		int32_t nation, commodity; // the stockpile that changes (-1: none)
		float now;
	};
	uint16_t const grain = dcon::commodity_id::from_index(2).value;
	std::vector<row> const rows = {
		{"nation", with_float({ec::variable_commodity_name_nation, grain}, 2.5f), 3, 3, 2, 12.5f},
		{"nation, below zero", with_float({ec::variable_commodity_name_nation, grain}, -25.0f), 3, 3, 2, 0.0f},
		{"nation: empty slot", with_float({ec::variable_commodity_name_nation, grain}, 2.5f), -1, -1, -1, 0.0f},
		{"nation: commodity 0", with_float({ec::variable_commodity_name_nation, 0}, 2.5f), 3, -1, -1, 0.0f},
		{"nation: beyond the commodities", with_float({ec::variable_commodity_name_nation, 9}, 2.5f), 3, -1, -1, 0.0f},
		{"province owner", with_float({ec::variable_commodity_name_province, grain}, -4.0f), 9, 4, 2, 6.0f},
		{"province without owner", with_float({ec::variable_commodity_name_province, grain}, 4.0f), 11, -1, -1, 0.0f},
		{"province owner, money below zero", with_float({ec::variable_commodity_name_province, 1}, -12.0f), 9, 4, 0, 0.0f},
		// A computer player's treasury stops at 0; a player's may go into debt (below).
		{"treasury of the province owner", with_float({ec::treasury_province}, 7.0f), 6, 2, 0, 17.0f},
		{"treasury of a computer player", with_float({ec::treasury_province}, -30.0f), 6, 2, 0, 0.0f},
		{"treasury: province without owner", with_float({ec::treasury_province}, 7.0f), 11, -1, -1, 0.0f},
		{"treasury: empty slot", with_float({ec::treasury_province}, 7.0f), -1, -1, -1, 0.0f},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		holdings_world w;
		auto expected = w.all_stockpiles();
		if(r.nation >= 0)
			expected[size_t(r.commodity) * (w.con().nation_size() + 1) + size_t(r.nation + 1)] = r.now;
		EXPECT_EQ(run(w.state(), r.effect, r.primary, -1, -1), 0u);
		EXPECT_EQ(w.all_stockpiles(), expected);
	}
}

TEST(goods_effects, a_player_treasury_may_go_into_debt) {
	holdings_world w;
	w.con().nation.is_player_controlled.set(nation(2), true);
	run(w.state(), with_float({ec::treasury_province}, -30.0f), 7, -1, -1);
	EXPECT_EQ(w.held(2, 0), -20.0f);
}

TEST(research_effects, years_of_research_are_the_daily_points_times_365_a_year) {
	holdings_world w;
	auto& c = w.con();
	// Nation 1's only research-giving type holds 100 of its 1000 people; without an optimum share any
	// such population counts in full: 2 points a day.
	c.pop_type.research_points[w.clerks] = 2.0f;
	c.nation.demographics.get(nation(1), demographics::key(demographics::total)) = 1000.0f;
	c.nation.demographics.get(nation(1), demographics::to_key(w.state(), w.clerks)) = 100.0f;
	c.nation.research_points[nation(1)] = 5.0f;
	run(w.state(), with_float({ec::years_of_research}, 0.5f), 1, -1, -1);
	EXPECT_EQ(c.nation.research_points[nation(1)], 370.0f); // 5 + 2 × 365 × 0.5
	// A nation without population gains nothing; the empty slot changes nothing.
	run(w.state(), with_float({ec::years_of_research}, 3.0f), 2, -1, -1);
	run(w.state(), with_float({ec::years_of_research}, 3.0f), -1, -1, -1);
	for(uint32_t id = 0; id <= c.nation_size(); ++id)
		EXPECT_EQ(c.nation.research_points.values()[id], id == nation(1).value ? 370.0f : 0.0f) << "nation id " << id;
}

} // namespace

} // namespace effects_goods_and_research_test
