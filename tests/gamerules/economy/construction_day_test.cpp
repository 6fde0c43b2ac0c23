// A construction carried by whole economy days: its demand enters the market, the goods bought reach
// it when the nation settles its day, and it finishes; at one and at four workers alike.
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <vector>

#include "gamerules/economy/economy.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/economy/market_world.hpp"

namespace economy_construction_day_test {

namespace {

using namespace market_test;
using building_type = economy::province_building_type;

// Farmers and laborers grow grain and iron everywhere; nation 0 orders a fort in province 0 (4 grain
// over 4 days) and a pop project railroad in province 2 (2 iron over 2 days).
std::unique_ptr<sys::state> make_fort_world() {
	auto ws = make_world();
	auto& c = ws->container;
	for(int32_t p = 0; p < first_sea; ++p)
		(void)add_pop(*ws, p, p % 2 == 0 ? farmers : laborers, 40000.0f);
	for(int32_t t : {farmers, laborers})
		c.pop_type.life_needs.get(pop_type(t), good(grain)) = 1.0f;
	auto& defs = ws->economy_definitions.building_definitions;
	defs[size_t(building_type::fort)].cost.commodity_type[0] = uint8_t(good(grain).value);
	defs[size_t(building_type::fort)].cost.commodity_amounts[0] = 4.0f;
	defs[size_t(building_type::fort)].time = 4;
	defs[size_t(building_type::railroad)].cost.commodity_type[0] = uint8_t(good(iron).value);
	defs[size_t(building_type::railroad)].cost.commodity_amounts[0] = 2.0f;
	defs[size_t(building_type::railroad)].time = 2;
	auto const n = nation(0);
	for(auto b : {building_type::fort, building_type::railroad})
		c.nation.max_building_level.get(n, dcon::province_building_type_key::from_index(int32_t(b))) = 1;
	sum_pop_types(*ws);
	economy::initialize(*ws);
	sum_pop_types(*ws);
	c.nation.construction_spending[n] = 100;
	c.nation.administrative_efficiency[n] = 1.0f;
	treasury(*ws, n) = 100000.0f;
	auto const fort = c.create_province_building_construction(prov(0), n);
	c.province_building_construction.type[fort] = uint8_t(building_type::fort);
	auto const rail = c.create_province_building_construction(prov(2), n);
	c.province_building_construction.type[rail] = uint8_t(building_type::railroad);
	c.province_building_construction.is_pop_project.set(rail, true);
	return ws;
}

uint8_t level(sys::state& ws, int32_t p, building_type b) {
	return ws.container.province.building_level.get(prov(p), dcon::province_building_type_key::from_index(int32_t(b)));
}

TEST(ConstructionDay, GovernmentConstructionBuysThroughTheMarketAndFinishes) {
	std::vector<uint32_t> purchased[2];
	uint32_t const workers[2] = {1, 4};
	for(int32_t i = 0; i < 2; ++i) {
		parallel::set_worker_count(workers[i]);
		auto ws = make_fort_world();
		auto& c = ws->container;
		auto const fort = dcon::province_building_construction_id::from_index(0);
		economy::daily_update(*ws, true);
		// The first day's demand (4 / (Fu × 4) grain at full spending) is bought and handed over.
		float const fu = economy::build_time_factor(*ws);
		EXPECT_GT(c.nation.demand_satisfaction.get(nation(0), good(grain)), 0.0f);
		float const first_day = c.province_building_construction.purchased_goods[fort].commodity_amounts[0];
		EXPECT_GT(first_day, 0.0f);
		EXPECT_LE(first_day, 1.0f / fu + 1e-6f);
		purchased[i].push_back(std::bit_cast<uint32_t>(first_day));
		int32_t days = 1;
		for(; days < 60 && c.province_building_construction_size() > 1; ++days) {
			sum_pop_types(*ws);
			ws->current_date += 1;
			economy::daily_update(*ws, true);
			if(c.province_building_construction_size() > 1)
				purchased[i].push_back(
					std::bit_cast<uint32_t>(c.province_building_construction.purchased_goods[fort].commodity_amounts[0]));
		}
		EXPECT_LT(days, 60);
		EXPECT_EQ(level(*ws, 0, building_type::fort), 1);
		// Nobody's pops invest here (no capitalists, no aristocrats): the pop project waits for money.
		ASSERT_EQ(c.province_building_construction_size(), 1u);
		EXPECT_TRUE(c.province_building_construction.is_pop_project.get(fort));
		EXPECT_EQ(level(*ws, 2, building_type::railroad), 0);
	}
	parallel::set_worker_count(0);
	EXPECT_EQ(purchased[0], purchased[1]);
}

} // namespace

} // namespace economy_construction_day_test
