// A closed market of two nations stepped through two whole economy days, every figure worked out by
// hand from the rules: needs, consumption and demand, RGO, factory and artisan output, clearing, the
// world pool, taxes, tariffs, wages and profit shares, savings and prices.
#include <gtest/gtest.h>
#include <memory>

#include <algorithm>

#include "gamerules/economy/economy.hpp"
#include "tests/gamerules/economy/market_world.hpp"

namespace economy_day_closed_market_test {

namespace {

using namespace market_test;

// The artisans' exponential, squared seven times.
float exp128(float x) {
	if(x < -128.0f)
		return 0.0f;
	float const y = x / 128.0f;
	float v = 1.0f + y + y * y / 2.0f + y * y * y / 6.0f;
	for(int32_t i = 0; i < 7; ++i)
		v = v * v;
	return v;
}

// Nation 0, province 0 (state 0): 40000 farmers, 10000 craftsmen, 1000 capitalists and 5000 artisans;
// a level-1 cloth mill without inputs at half its primary employment; artisans make wine without
// inputs. Nation 1, province 5 (state 2): 40000 laborers in an iron mine, with no needs. Life needs:
// grain 1 a head (capitalists 2); capitalists want 1 wine as luxury. The world holds 4 wine. Every
// budget slider is 0, so the government neither spends nor pays; taxes are 20, 10 and 40 percent at
// a tax efficiency of 0.5; tariffs 10 percent at a tariff efficiency of 0.2.
struct closed_market {
	std::unique_ptr<sys::state> ws = make_world();
	dcon::pop_id farmer, craftsman, capitalist, artisan, laborer;
	dcon::factory_id mill;

	closed_market() {
		auto& c = ws->container;
		auto& d = ws->defines;
		d.zv_needs_scaling_factor = 100000.0f;
		d.zv_pop_consumption_factor = 1e-5f;
		d.base_country_tax_efficiency = 0.5f;
		d.base_tariff_efficiency = 0.2f;
		c.pop_type.life_needs.get(pop_type(farmers), good(grain)) = 1.0f;
		c.pop_type.life_needs.get(pop_type(craftsmen), good(grain)) = 1.0f;
		c.pop_type.life_needs.get(pop_type(capitalists), good(grain)) = 2.0f;
		c.pop_type.luxury_needs.get(pop_type(capitalists), good(wine)) = 1.0f;
		c.pop_type.life_needs.get(pop_type(artisans), good(grain)) = 1.0f;
		c.commodity.artisan_output_amount[good(wine)] = 1.0f;
		c.commodity.global_market_pool[good(wine)] = 4.0f;
		c.nation.active_building.set(nation(0), nth<dcon::factory_type_id>(0), true);

		farmer = add_pop(*ws, 0, farmers, 40000.0f);
		craftsman = add_pop(*ws, 0, craftsmen, 10000.0f);
		capitalist = add_pop(*ws, 0, capitalists, 1000.0f);
		artisan = add_pop(*ws, 0, artisans, 5000.0f);
		laborer = add_pop(*ws, 5, laborers, 40000.0f);
		mill = c.create_factory();
		c.factory_set_province(mill, prov(0));
		c.factory.building_type[mill] = nth<dcon::factory_type_id>(0);
		c.factory.level[mill] = 1;
		sum_pop_types(*ws);
		economy::initialize(*ws);
		sum_pop_types(*ws); // the first hiring's employment

		c.factory.primary_employment[mill] = 0.5f;
		c.factory.secondary_employment[mill] = 0.0f;
		for(int32_t n = 0; n < 2; ++n) {
			auto const id = nation(n);
			for(auto* slider : {&c.nation.administrative_spending, &c.nation.military_spending, &c.nation.education_spending,
					&c.nation.social_spending, &c.nation.domestic_investment_spending, &c.nation.land_spending,
					&c.nation.naval_spending, &c.nation.construction_spending, &c.nation.overseas_spending})
				(*slider)[id] = 0;
			c.nation.poor_tax[id] = 20;
			c.nation.middle_tax[id] = 10;
			c.nation.rich_tax[id] = 40;
			c.nation.tariffs[id] = 10;
		}
	}
	void day() {
		economy::daily_update(*ws, true);
		ws->current_date += 1;
	}
};

TEST(day_closed_market, starting_values) {
	closed_market m;
	auto& c = m.ws->container;
	EXPECT_EQ(c.pop.savings[m.farmer], 0.4f);     // 40000 / 100000
	EXPECT_EQ(c.province.rgo_size[prov(0)], 40000.0f);
	// The first hiring takes an eighth of the RGO's size.
	EXPECT_EQ(c.province.rgo_employment_per_good.get(prov(0), good(grain)), 5000.0f);
	EXPECT_EQ(c.province.rgo_employment_per_good.get(prov(5), good(iron)), 5000.0f);
	EXPECT_EQ(c.nation.life_needs_weights.get(nation(0), good(grain)), 1.0f);
	EXPECT_EQ(c.nation.luxury_needs_weights.get(nation(0), good(wine)), 1.0f);
}

TEST(day_closed_market, two_days_by_hand) {
	closed_market m;
	auto& c = m.ws->container;
	auto const home = nation(0);
	auto const mine = nation(1);
	auto pool = [&](dcon::nation_id n, int32_t k) { return c.nation.domestic_market_pool.get(n, good(k)); };

	m.day();

	// Basket costs at the world prices (no demand yet): grain 2 a head, capitalists 4 and wine 8.
	EXPECT_FLOAT_EQ(c.nation.life_needs_costs.get(home, pop_type(farmers)), 2.0f);
	EXPECT_FLOAT_EQ(c.nation.life_needs_costs.get(home, pop_type(capitalists)), 4.0f);
	EXPECT_FLOAT_EQ(c.nation.luxury_needs_costs.get(home, pop_type(capitalists)), 8.0f);

	// Life needs cost 40000 x 2 x 1e-5 = 0.8 for the farmers, who have 0.4: raw 0.5. Craftsmen and
	// artisans the same; capitalists 0.01 of 0.04: raw 0.25, and nothing for wine.
	float const farmer_weight = 0.9f + 0.1f * 0.5f;
	float const capitalist_weight = 0.9f + 0.1f * 0.25f;
	float const grain_demand = 40000.0f * farmer_weight * 1e-5f + 10000.0f * farmer_weight * 1e-5f +
		1000.0f * capitalist_weight * 1e-5f * 2.0f + 5000.0f * farmer_weight * 1e-5f;
	float const wine_demand = 1000.0f * 0.9f * 1e-5f;
	EXPECT_FLOAT_EQ(c.nation.real_demand.get(home, good(grain)), grain_demand);
	EXPECT_FLOAT_EQ(c.nation.real_demand.get(home, good(wine)), wine_demand);
	EXPECT_FLOAT_EQ(c.commodity.total_real_demand[good(grain)], grain_demand);
	EXPECT_FLOAT_EQ(c.commodity.demand_by_category.get(good(grain), dcon::demand_category_key::from_index(0)), grain_demand);
	// Nothing was offered yet: grain satisfaction 0.25 x 0 + 0.75 x 1. The wine came from the world.
	EXPECT_FLOAT_EQ(c.nation.demand_satisfaction.get(home, good(grain)), 0.75f);
	EXPECT_FLOAT_EQ(c.nation.demand_satisfaction.get(home, good(wine)), 1.0f);
	EXPECT_FLOAT_EQ(c.nation.imports.get(home, good(wine)), wine_demand);

	// Output: the RGOs employ 5000 of 40000 (0.25 a day); the mill runs at half scale, 1 cloth a unit
	// worth 10 with no wage cost; the artisans spread over four goods and the outside option.
	float const pe = exp128(-6.25f);
	float const workers = pe / (4.0f * pe + 1.0f + 0.001f) * 5000.0f / 1000.0f;
	float const wine_made = 1.25f * 1.0f * 1.25f * workers;
	float const artisan_profit = (1.25f * 8.0f * 1.0f - 0.0f) * 1.25f * workers;
	EXPECT_FLOAT_EQ(c.factory.actual_production[m.mill], 0.5f);
	EXPECT_FLOAT_EQ(c.factory.full_profit[m.mill], 5.0f);
	EXPECT_FLOAT_EQ(c.nation.artisan_profit[home], artisan_profit);
	EXPECT_FLOAT_EQ(pool(home, grain), 0.25f);
	EXPECT_FLOAT_EQ(pool(home, cloth), 0.5f);
	EXPECT_FLOAT_EQ(pool(home, wine), wine_made);
	EXPECT_FLOAT_EQ(pool(mine, iron), 0.25f);
	EXPECT_FLOAT_EQ(c.province.rgo_full_profit[prov(0)], 0.5f);
	EXPECT_FLOAT_EQ(c.province.rgo_full_profit[prov(5)], 1.0f);

	// The world keeps half of what the nation left: (4 - wine bought) / 2. Its supply 1.9955 pulls
	// the wine's target to 8 x sqrt(1 / 1.9955): the price falls a cent. Grain and cloth saw less
	// than 1 of demand and supply: their targets are their costs.
	float const world_wine = 0.5f * (4.0f - wine_demand);
	EXPECT_FLOAT_EQ(c.commodity.global_market_pool[good(wine)], world_wine);
	EXPECT_FLOAT_EQ(c.commodity.current_price[good(wine)], 7.99f);
	EXPECT_FLOAT_EQ(c.commodity.current_price[good(grain)], 2.0f);
	EXPECT_FLOAT_EQ(c.commodity.current_price[good(cloth)], 10.0f);
	EXPECT_FLOAT_EQ(c.commodity.total_production[good(wine)], wine_made);

	// Taxes at efficiency 0.5: poor 0.4 + 0.1, middle 0.05, rich 0.01; tariffs 0.1 x 0.2 on the wine
	// bought at 8.
	float const taxes = (0.5f * 20.0f + 0.05f * 10.0f + 0.01f * 40.0f) / 100.0f * 0.5f;
	float const tariffs = wine_demand * 8.0f * (0.1f * 0.2f);
	EXPECT_FLOAT_EQ(c.nation.total_poor_income[home], 0.5f);
	EXPECT_FLOAT_EQ(c.nation.total_middle_income[home], 0.05f);
	EXPECT_FLOAT_EQ(c.nation.total_rich_income[home], 0.01f);
	EXPECT_FLOAT_EQ(treasury(*m.ws, home), taxes + tariffs);
	EXPECT_FLOAT_EQ(c.nation.spending_level[home], 1.0f); // nothing to pay

	// Pay: the farm's 0.5 leaves 5 % and then 80 % of the rest to the owners (no minimum wage); the
	// mill's profit 5 goes 10 % to the craftsmen and 70 % to the capitalists (no clerks to take 20 %).
	float const farm_to_workers = 0.2f * (0.95f * 0.5f);
	float const owner_pool = 0.05f * 0.5f + 0.8f * (0.95f * 0.5f);
	EXPECT_FLOAT_EQ(c.pop.savings[m.farmer], 0.4f - 0.4f * 0.5f * 0.2f + farm_to_workers);
	EXPECT_FLOAT_EQ(c.pop.savings[m.craftsman], 0.1f - 0.1f * 0.5f * 0.2f + 10000.0f * (0.1f * 5.0f / 10000.0f));
	EXPECT_FLOAT_EQ(c.pop.savings[m.capitalist],
		0.01f - 0.01f * 0.5f * 0.4f + 1000.0f * (0.7f * 5.0f / 1000.0f + owner_pool / 1000.0f));
	EXPECT_FLOAT_EQ(c.pop.savings[m.artisan], 0.05f - 0.05f * 0.5f * 0.1f + artisan_profit);
	// The mine has no owners: its whole value 0.25 x 4 goes to the laborers.
	EXPECT_FLOAT_EQ(c.pop.savings[m.laborer], 0.4f - 0.4f * 0.5f * 0.2f + 1.0f);

	// Satisfactions: 0.9 x 1 + 0.01 x raw, then held to the market's 0.75 for grain.
	EXPECT_FLOAT_EQ(c.pop.life_needs_satisfaction[m.farmer], 0.75f);
	EXPECT_FLOAT_EQ(c.pop.everyday_needs_satisfaction[m.farmer], 0.91f);
	EXPECT_FLOAT_EQ(c.pop.luxury_needs_satisfaction[m.capitalist], 0.9f);

	float const farmer_savings = c.pop.savings[m.farmer];
	float const craftsman_savings = c.pop.savings[m.craftsman];
	float const capitalist_savings = c.pop.savings[m.capitalist];
	float const artisan_savings = c.pop.savings[m.artisan];
	float const treasury_before = treasury(*m.ws, home);

	m.day();

	// Grain: last day's demand exceeds the 0.25 at home and nothing is abroad, so the price is the home
	// share of the supply at the world price: 2 x ((1 - 1) x 1.02 + 1).
	EXPECT_FLOAT_EQ(c.nation.effective_prices.get(home, good(grain)), 2.0f);
	// Farmers: 0.8 against savings of 0.4 - 0.04 + 0.095.
	float const farmer_raw = farmer_savings / 0.8f;
	float const farmer_weight2 = 0.9f * 0.75f + 0.1f * farmer_raw;
	EXPECT_FLOAT_EQ(c.pop.everyday_needs_satisfaction[m.farmer], 0.9f * 0.91f + 0.01f);
	// Craftsmen cover their 0.2 and spend 0.2 of the rest on more: raw 1 + 0.39 x 0.2 / 0.2.
	float const craftsman_left = craftsman_savings - 0.2f;
	float const craftsman_weight2 = 0.9f * 0.75f + 0.1f * (1.0f + craftsman_left * 0.2f / 0.2f);
	// Capitalists are rich enough for every basket: weight 1.
	float const capitalist_left = capitalist_savings - 0.04f - 0.08f;
	EXPECT_GT(capitalist_left, 0.0f);
	// Artisans: 0.1 of life needs.
	float const artisan_raw = std::min(artisan_savings / 0.1f, 1.0f) +
		(artisan_savings > 0.1f ? (artisan_savings - 0.1f) * 0.2f / 0.1f : 0.0f);
	float const artisan_weight2 = std::clamp(0.9f * 0.75f + 0.1f * artisan_raw, 0.0f, 1.0f);
	float const grain_demand2 = 40000.0f * farmer_weight2 * 1e-5f + 10000.0f * craftsman_weight2 * 1e-5f +
		1000.0f * 1.0f * 1e-5f * 2.0f + 5000.0f * artisan_weight2 * 1e-5f;
	EXPECT_FLOAT_EQ(c.nation.real_demand.get(home, good(grain)), grain_demand2);
	// The day-one grain at home is bought up: satisfaction 0.25 x 0.25 / demand + 0.75 x 0.75.
	EXPECT_FLOAT_EQ(c.nation.demand_satisfaction.get(home, good(grain)), 0.25f * (0.25f / grain_demand2) + 0.75f * 0.75f);
	// What nobody bought went to the world: nation 1's iron, nation 0's cloth.
	EXPECT_FLOAT_EQ(c.commodity.global_market_pool[good(iron)], 0.25f);
	EXPECT_FLOAT_EQ(c.commodity.global_market_pool[good(cloth)], 0.5f);
	EXPECT_FLOAT_EQ(c.commodity.global_market_pool[good(grain)], 0.0f);
	// The wine's supply is yesterday's output plus the world pool: the price falls another cent.
	EXPECT_FLOAT_EQ(c.commodity.current_price[good(wine)], 7.98f);
	// The treasury grows by the day's taxes; the rich pay on savings cut to what the day left them.
	EXPECT_GT(treasury(*m.ws, home), treasury_before);
	EXPECT_FLOAT_EQ(c.nation.total_poor_income[home], farmer_savings + craftsman_savings);
}

// The government pays administration 20 percent to 2000 bureaucrats whose life needs (grain 1 a
// head, 2 at the world price) it funds: payouts 2000 x 0.2 x 2, the day's spending 0.00005 of that.
// A treasury of 1 pays it all; one of 0.02 pays half, and the bureaucrats get half as much.
TEST(day_closed_market, the_treasury_pays_what_the_pops_receive) {
	struct row {
		float treasury, level;
	} const rows[] = {{1.0f, 1.0f}, {0.02f, 0.5f}};
	for(auto const& r : rows) {
		closed_market m;
		auto& c = m.ws->container;
		auto const home = nation(0);
		c.pop_type.life_needs.get(pop_type(bureaucrats), good(grain)) = 1.0f;
		auto const bureaucrat = add_pop(*m.ws, 0, bureaucrats, 2000.0f);
		sum_pop_types(*m.ws);
		c.nation.administrative_spending[home] = 20;
		treasury(*m.ws, home) = r.treasury;

		m.day();
		float const spending = 0.00005f * (2000.0f * 20.0f / 100.0f * 2.0f);
		EXPECT_FLOAT_EQ(c.nation.spending_level[home], r.level) << r.treasury;
		float const pay = 20.0f * r.level / 100.0f * (2000.0f * 0.00005f) * 2.0f;
		EXPECT_FLOAT_EQ(c.pop.savings[bureaucrat], pay - pay * 0.5f * 10.0f / 100.0f) << r.treasury;
		// Taxes as on the first day, the bureaucrats' pay joining the middle stratum; tariffs on the wine.
		float const taxes = (0.5f * 20.0f + (0.05f + pay) * 10.0f + 0.01f * 40.0f) / 100.0f * 0.5f;
		float const tariffs = 1000.0f * 0.9f * 1e-5f * 8.0f * (0.1f * 0.2f);
		EXPECT_FLOAT_EQ(treasury(*m.ws, home), r.treasury - spending * r.level + taxes + tariffs) << r.treasury;
	}
}

} // namespace

} // namespace economy_day_closed_market_test
