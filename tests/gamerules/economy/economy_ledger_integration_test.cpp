// The economy's ledger of a day on the fixture world: it changes nothing in the game, and its figures
// add up: every unit sold was on offer and in demand, the production by source is the day's
// production, the baskets make up the pops' demand, the categories the nations' demand, and the world
// pool after the day is what the market pass left of it, halved, plus the unsold domestic goods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gamerules/economy/economy_ledger.hpp"
#include "network/save_stream.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace economy_economy_ledger_integration_test {

namespace {

// Relative closeness for sums of floats made in another order.
void expect_close(float a, float b, char const* what, std::string_view good) {
	float const scale = std::max({std::fabs(a), std::fabs(b), 1e-3f});
	EXPECT_LE(std::fabs(a - b), 1e-3f * scale) << what << " of " << good << ": " << a << " vs " << b;
}

double total_savings(sys::state const& ws) {
	double sum = 0.0;
	for(uint32_t i = 0; i < ws.container.pop_size(); ++i)
		sum += double(ws.container.pop.savings[dcon::pop_id::from_index(int32_t(i))]);
	return sum;
}

TEST(EconomyLedger, FiguresOfADayAddUpAndTheGameIsUnchanged) {
	auto watched = day_test::build_fixture_world();
	auto plain = day_test::build_fixture_world();
	// Every nation sells from a small stockpile of every good, so the stockpiles are a source too.
	for(auto* ws : {watched.get(), plain.get()}) {
		auto& c = ws->container;
		for(auto n : c.nation_range()) {
			for(uint32_t i = 1; i < c.commodity_size(); ++i) {
				auto const k = dcon::commodity_id::from_index(int32_t(i));
				c.nation.stockpiles.get(n, k) = 2.0f;
				c.nation.drawing_on_stockpiles.set(n, k, true);
			}
		}
	}
	economy::day_ledger ledger;
	bool some_sales = false, some_baskets = false, some_production = false, some_stock_sales = false;
	bool some_spending = false;
	for(int day = 1; day <= 40; ++day) {
		bool const looked_at = day == 1 || day % 3 == 0;
		if(looked_at)
			economy::begin_ledger_day(*watched, ledger);
		double const savings_before = total_savings(*watched);
		sys::single_game_tick(*watched);
		if(looked_at)
			economy::end_ledger_day(*watched, ledger);
		// The pops' income is the day's change of their savings: nothing before the market pass
		// changes savings on this world, where no pop is removed.
		if(looked_at) {
			double const change = total_savings(*watched) - savings_before;
			EXPECT_NEAR(ledger.pops_income, change, 1e-3 * std::max(1.0, std::fabs(change))) << "day " << day;
			EXPECT_GE(ledger.pops_spending, 0.0);
			some_spending = some_spending || ledger.pops_spending > 0.0;
		}
		sys::single_game_tick(*plain);
		ASSERT_EQ(network::state_checksum(*watched), network::state_checksum(*plain)) << "day " << day;
		if(!looked_at)
			continue;

		auto const& c = watched->container;
		for(uint32_t i = 1; i < ledger.goods.size(); ++i) {
			auto const& g = ledger.goods[i];
			auto const k = g.good;
			std::string_view const name = watched->to_string_view(c.commodity.name[k]);
			float const slack = 1e-3f * std::max(g.offered(), 1.0f);
			for(float v : {g.domestic_sold, g.stockpile_sold, g.world_sold, g.rgo, g.factories, g.artisans, g.life, g.everyday,
								g.luxury, g.real_demand, g.consumption})
				EXPECT_GE(v, -slack) << name << " day " << day;
			EXPECT_LE(g.domestic_sold, g.domestic_offered + slack) << name;
			EXPECT_LE(g.stockpile_sold, g.stockpile_offered + slack) << name;
			EXPECT_LE(g.world_sold, g.world_offered + slack) << name;
			EXPECT_LE(g.sold(), std::min(g.offered(), g.real_demand) + slack) << name << " day " << day;
			EXPECT_LE(g.consumption, g.real_demand + slack) << name;

			expect_close(g.rgo + g.factories + g.artisans, g.produced, "production by source", name);
			expect_close(g.life + g.everyday + g.luxury,
				g.by_category[uint32_t(economy::demand_category::pop_needs)], "the baskets", name);
			float categories = 0.0f;
			for(float v : g.by_category)
				categories += v;
			expect_close(categories, g.real_demand, "demand by category", name);
			float const unsold_domestic = g.domestic_offered - g.domestic_sold;
			float const unsold_world = g.world_offered - g.world_sold;
			expect_close(0.5f * unsold_world + unsold_domestic, g.world_pool, "world pool", name);
			EXPECT_EQ(g.price_before, ledger.goods[i].price_before);
			EXPECT_EQ(g.price_after, c.commodity.current_price[k]);
			EXPECT_LE(std::fabs(g.price_after - g.price_before), 0.01f + 1e-5f) << name;

			some_sales = some_sales || g.sold() > 0.0f;
			some_baskets = some_baskets || g.life + g.everyday + g.luxury > 0.0f;
			some_production = some_production || g.produced > 0.0f;
			some_stock_sales = some_stock_sales || g.stockpile_sold > 0.0f;
		}
	}
	// The sums above were tested on days where each source was at work.
	EXPECT_TRUE(some_sales);
	EXPECT_TRUE(some_baskets);
	EXPECT_TRUE(some_production);
	EXPECT_TRUE(some_stock_sales);
	EXPECT_TRUE(some_spending);

	// The printed table has a heading, one line a good (money goods left out) and a line of totals.
	std::FILE* out = std::tmpfile();
	ASSERT_NE(out, nullptr);
	economy::print_ledger(*watched, ledger, 39, out);
	std::rewind(out);
	int lines = 0;
	for(int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out))
		lines += ch == '\n' ? 1 : 0;
	std::fclose(out);
	int goods = 0;
	for(uint32_t i = 1; i < ledger.goods.size(); ++i)
		goods += watched->container.commodity.money_rgo.get(ledger.goods[i].good) ? 0 : 1;
	EXPECT_EQ(lines, goods + 2);
}

} // namespace

} // namespace economy_economy_ledger_integration_test
