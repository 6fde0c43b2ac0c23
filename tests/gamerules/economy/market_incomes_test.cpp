// Government pay, the minimum wage, the split of factory profit, income tax and the RGO and profit
// pay of the settlement, by hand.
#include <gtest/gtest.h>

#include <bit>

#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/economy/market_world.hpp"

namespace economy_market_incomes_test {

namespace {

using namespace market_test;
using nmod = sys::national_mod_offsets;

// Nation 0 pays at half its spending level: administration 40, military 20, education 30, social 50
// and investment 10 percent, administrative efficiency 0.8, pensions 0.1 and benefits 0.2. Every pop
// type's baskets cost 2, 3 and 4 per person; pops have 10000 people (s = 0.5).
TEST(market_incomes, government_pay_by_income_type) {
	struct row {
		const char* what;
		int32_t type;
		uint8_t life_type, everyday_type, luxury_type;
		float employment;
		float expected;
	} const rows[] = {
		// administration pays life and everyday: 0.2 x 0.5 x 2 + 0.2 x 0.5 x 3; no pension
		{"bureaucrats", bureaucrats, 1, 1, 0, 0.0f, 0.5f},
		// pension 2 x 0.1 x 0.2 x 0.5; benefits 2 x 0.2 x 4000 x 0.2 x 0.00005
		{"unemployed farmers", farmers, 0, 0, 0, 6000.0f, 0.02f + 0.016f},
		{"employed farmers", farmers, 0, 0, 0, 10000.0f, 0.02f},
		// a "reforms" life type is none of the three budgets: pension and benefits, and education
		// pays the everyday basket: 0.15 x 0.5 x 3
		{"reform craftsmen", craftsmen, 4, 3, 0, 10000.0f, 0.225f + 0.02f},
		// the military pays the luxury basket, the life basket from administration: no pension
		{"paid clerks", clerks, 1, 0, 2, 0.0f, 0.2f + 0.05f * 4.0f},
		// investment 0.05 x 0.5 x 4, and the pension
		{"capitalists", capitalists, 0, 0, 0, 0.0f, 0.1f + 0.02f},
		{"aristocrats", aristocrats, 0, 0, 0, 0.0f, 0.1f + 0.02f},
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const n = nation(0);
		c.nation.spending_level[n] = 0.5f;
		c.nation.administrative_spending[n] = 40;
		c.nation.military_spending[n] = 20;
		c.nation.education_spending[n] = 30;
		c.nation.social_spending[n] = 50;
		c.nation.domestic_investment_spending[n] = 10;
		c.nation.administrative_efficiency[n] = 0.8f;
		national(*ws, n, nmod::pension_level) = 0.1f;
		national(*ws, n, nmod::unemployment_benefit) = 0.2f;
		auto const t = pop_type(r.type);
		c.pop_type.life_needs_income_type[t] = r.life_type;
		c.pop_type.everyday_needs_income_type[t] = r.everyday_type;
		c.pop_type.luxury_needs_income_type[t] = r.luxury_type;
		c.nation.life_needs_costs.get(n, t) = 2.0f;
		c.nation.everyday_needs_costs.get(n, t) = 3.0f;
		c.nation.luxury_needs_costs.get(n, t) = 4.0f;
		auto const pop = add_pop(*ws, 1, r.type, 10000.0f, 1.0f);
		c.pop.employment[pop] = r.employment;
		economy::pay_government_incomes(*ws);
		EXPECT_FLOAT_EQ(c.pop.savings[pop], 1.0f + r.expected) << r.what;
	}
}

TEST(market_incomes, investment_paid_twice_to_a_type_that_owns_both) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->culture_definitions.rgo_owner = pop_type(capitalists);
	c.nation.domestic_investment_spending[n] = 10;
	c.nation.luxury_needs_costs.get(n, pop_type(capitalists)) = 4.0f;
	auto const pop = add_pop(*ws, 0, capitalists, 10000.0f);
	economy::pay_government_incomes(*ws);
	EXPECT_FLOAT_EQ(c.pop.savings[pop], 2.0f * 0.1f * 0.5f * 4.0f);
}

TEST(market_incomes, no_pay_without_owner_or_spending) {
	auto ws = make_world();
	auto& c = ws->container;
	c.nation.administrative_spending[nation(0)] = 100;
	c.nation.administrative_spending[nation(1)] = 100;
	c.nation.spending_level[nation(1)] = 0.0f; // the treasury covered nothing
	for(auto n : {nation(0), nation(1)})
		c.nation.life_needs_costs.get(n, pop_type(bureaucrats)) = 2.0f;
	auto const unowned = add_pop(*ws, 3, bureaucrats, 10000.0f, 1.0f);
	c.province_ownership_set_nation(prov(3), dcon::nation_id{});
	auto const unpaid = add_pop(*ws, 4, bureaucrats, 10000.0f, 1.0f);
	auto const paid = add_pop(*ws, 0, bureaucrats, 10000.0f, 1.0f);
	economy::pay_government_incomes(*ws);
	EXPECT_EQ(c.pop.savings[unowned], 1.0f);
	EXPECT_EQ(c.pop.savings[unpaid], 1.0f);
	EXPECT_FLOAT_EQ(c.pop.savings[paid], 2.0f);
}

// Blocks of 16 pops run on the workers, the rest on the calling thread: every pop is paid once.
TEST(market_incomes, every_pop_paid_once_at_any_worker_count) {
	for(uint32_t workers : {1u, 4u}) {
		parallel::set_worker_count(workers);
		auto ws = make_world();
		auto& c = ws->container;
		c.nation.administrative_spending[nation(0)] = 100;
		c.nation.life_needs_costs.get(nation(0), pop_type(bureaucrats)) = 2.0f;
		for(int32_t i = 0; i < 37; ++i)
			(void)add_pop(*ws, i % 4, bureaucrats, 20000.0f);
		economy::pay_government_incomes(*ws);
		for(auto pop : c.pop_range())
			EXPECT_FLOAT_EQ(c.pop.savings[pop], 2.0f) << workers << " " << pop.index();
	}
	parallel::set_worker_count(0);
}

// The day pays the government incomes in the settlements' walks over the pops, and the pops of no
// nation apart: every pop's savings, satisfactions, incomes and treasuries come out bit for bit as
// paying them all first. Occupied provinces are paid by their owner but not taxed; a pop of no
// nation or without a type gains a zero (a -0 becomes +0), and so does a pop without a place.
TEST(market_incomes, settlements_pay_as_the_government_pass) {
	struct row {
		const char* what;
		bool occupied;
		bool unplaced;
	} const rows[] = {
		{"every province its owner's", false, false},
		{"an occupied province", true, false},
		{"a pop without a place", false, true},
	};
	auto make = [](row const& r) {
		auto ws = make_world();
		auto& c = ws->container;
		int32_t const admin[2] = {40, 70};
		for(int32_t i = 0; i < 2; ++i) {
			auto const n = nation(i);
			c.nation.spending_level[n] = 0.5f + 0.25f * float(i);
			c.nation.administrative_spending[n] = int8_t(admin[i]);
			c.nation.military_spending[n] = 20;
			c.nation.education_spending[n] = int8_t(30 - 10 * i);
			c.nation.social_spending[n] = 50;
			c.nation.domestic_investment_spending[n] = 10;
			c.nation.administrative_efficiency[n] = 0.8f;
			c.nation.poor_tax[n] = 30;
			c.nation.middle_tax[n] = 20;
			c.nation.rich_tax[n] = 10;
			national(*ws, n, nmod::pension_level) = 0.1f + 0.05f * float(i);
			national(*ws, n, nmod::unemployment_benefit) = 0.2f;
			for(int32_t t = 0; t < pop_type_count; ++t) {
				c.nation.life_needs_costs.get(n, pop_type(t)) = 2.0f + 0.1f * float(t + i);
				c.nation.everyday_needs_costs.get(n, pop_type(t)) = 3.0f + 0.3f * float(t);
				c.nation.luxury_needs_costs.get(n, pop_type(t)) = 4.0f + 0.7f * float(i);
			}
		}
		c.pop_type.luxury_needs_income_type[pop_type(clerks)] = 2;
		c.pop_type.everyday_needs_income_type[pop_type(craftsmen)] = 3;
		// A type paid for its life needs takes no unemployment benefit, even where it has unemployment.
		c.pop_type.has_unemployment.set(pop_type(bureaucrats), true);
		// Two pops of every type in every land province, savings below and above the cap.
		for(int32_t p = 0; p < first_sea; ++p) {
			for(int32_t t = 0; t < pop_type_count; ++t) {
				auto const pop = add_pop(*ws, p, t, 1000.0f + 37.0f * float(p * pop_type_count + t), 0.5f + 300.0f * float(t));
				c.pop.employment[pop] = 600.0f + float(t);
				c.pop.life_needs_satisfaction[pop] = 0.5f;
				c.pop.everyday_needs_satisfaction[pop] = 0.25f;
				c.pop.luxury_needs_satisfaction[pop] = 0.125f;
				auto const rich = add_pop(*ws, p, t, 20.0f + float(t), 2500.0f);
				c.pop.employment[rich] = 20.0f;
			}
		}
		auto const untyped = add_pop(*ws, 1, farmers, 500.0f, -0.0f);
		c.pop.poptype[untyped] = dcon::pop_type_id{};
		sum_pop_types(*ws);
		c.province_ownership_set_nation(prov(3), dcon::nation_id{});
		(void)add_pop(*ws, 3, bureaucrats, 700.0f, -0.0f);
		if(r.occupied)
			c.province_control_set_nation(prov(1), nation(1));
		if(r.unplaced) {
			auto const pop = c.create_pop();
			c.pop.poptype[pop] = pop_type(bureaucrats);
			c.pop.size[pop] = 900.0f;
			c.pop.savings[pop] = -0.0f;
		}
		return ws;
	};
	auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
	for(auto const& r : rows) {
		auto plain = make(r);
		auto day = make(r);
		economy::production_detail::rgo_booking plain_booking, day_booking;
		economy::production_detail::update_rgo_production(*plain, plain_booking);
		economy::production_detail::update_rgo_production(*day, day_booking);
		plain_booking.find_pools_and_goods(*plain);
		day_booking.find_pools_and_goods(*day);
		economy::pay_government_incomes(*plain);
		economy::production_detail::pay_government_incomes_of_no_nation(*day);
		economy::needs_weight_goods plain_goods, day_goods;
		plain_goods.build(*plain);
		day_goods.build(*day);
		for(int32_t i = 0; i < nation_count; ++i) {
			economy::production_detail::update_nation_economy(*plain, nation(i), plain_booking, plain_goods, false);
			economy::production_detail::update_nation_economy(*day, nation(i), day_booking, day_goods, true);
		}
		auto const& a = plain->container;
		auto const& b = day->container;
		ASSERT_EQ(a.pop_size(), b.pop_size());
		for(auto pop : a.pop_range()) {
			EXPECT_EQ(bits(a.pop.savings[pop]), bits(b.pop.savings[pop])) << r.what << ", pop " << pop.index();
			EXPECT_EQ(bits(a.pop.life_needs_satisfaction[pop]), bits(b.pop.life_needs_satisfaction[pop])) << r.what;
			EXPECT_EQ(bits(a.pop.luxury_needs_satisfaction[pop]), bits(b.pop.luxury_needs_satisfaction[pop])) << r.what;
		}
		for(int32_t i = 0; i < nation_count; ++i) {
			auto const n = nation(i);
			EXPECT_EQ(bits(treasury(*plain, n)), bits(treasury(*day, n))) << r.what << ", nation " << i;
			EXPECT_EQ(bits(a.nation.total_poor_income[n]), bits(b.nation.total_poor_income[n])) << r.what << ", nation " << i;
			EXPECT_EQ(bits(a.nation.total_middle_income[n]), bits(b.nation.total_middle_income[n])) << r.what << ", nation " << i;
			EXPECT_EQ(bits(a.nation.total_rich_income[n]), bits(b.nation.total_rich_income[n])) << r.what << ", nation " << i;
		}
		// The pass paid something, and the -0 savings became +0.
		EXPECT_GT(a.nation.total_middle_income[nation(0)], 0.0f) << r.what;
		EXPECT_EQ(bits(b.pop.savings[dcon::pop_id::from_index(int32_t(b.pop_size() - 1))]), 0u) << r.what;
	}
}

TEST(market_incomes, minimum_wage_follows_employment_cubed) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	c.nation.life_needs_costs.get(n, pop_type(craftsmen)) = 2.0f;
	c.nation.everyday_needs_costs.get(n, pop_type(craftsmen)) = 3.0f;
	EXPECT_FLOAT_EQ(economy::pop_min_wage_factor(*ws, n, 0.5f), 5.0f * 0.5f * 1.1f); // no craftsmen: ratio 1
	auto const pop = add_pop(*ws, 0, craftsmen, 100.0f);
	c.pop.employment[pop] = 50.0f;
	sum_pop_types(*ws);
	EXPECT_FLOAT_EQ(economy::pop_min_wage_factor(*ws, n, 0.5f), 5.0f * 0.5f * 1.1f * 0.125f);
}

TEST(market_incomes, factory_profit_split) {
	struct row {
		const char* what;
		float primary, secondary, owners, employed_primary, employed_secondary, profit;
		float per_primary, per_secondary, per_owner;
	} const rows[] = {
		// wages 0.5 x 80 and 0.5 x 40; surplus 40: 10 % to primary, 20 % to secondary, 70 % to owners
		{"owners", 100.0f, 50.0f, 10.0f, 80.0f, 40.0f, 100.0f, 0.44f, 0.56f, 2.8f},
		{"no owners", 100.0f, 50.0f, 0.0f, 80.0f, 40.0f, 100.0f, 0.6f, 0.8f, 0.0f},
		{"only primary", 100.0f, 0.0f, 0.0f, 80.0f, 0.0f, 100.0f, 1.0f, 0.0f, 0.0f},
		// below the wage bill: even shares per head, employed or not
		{"short", 100.0f, 50.0f, 10.0f, 80.0f, 40.0f, 30.0f, 0.2f, 0.2f, 0.0f},
		{"nobody", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -5.0f, 0.0f, 0.0f, 0.0f},
		{"no primary", 0.0f, 50.0f, 10.0f, 0.0f, 40.0f, 100.0f, 0.0f, (0.2f * 80.0f + 20.0f) / 50.0f, 5.6f},
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const s = state(0);
		auto set = [&](dcon::demographic_key_key k, float v) { c.state_instance.demographics.get(s, k) = v; };
		set(demographics::to_key(*ws, pop_type(craftsmen)), r.primary);
		set(demographics::to_key(*ws, pop_type(clerks)), r.secondary);
		set(demographics::to_key(*ws, pop_type(capitalists)), r.owners);
		set(demographics::to_employment_key(*ws, pop_type(craftsmen)), r.employed_primary);
		set(demographics::to_employment_key(*ws, pop_type(clerks)), r.employed_secondary);
		auto const split = economy::distribute_factory_profit(*ws, s, 0.5f, r.profit);
		EXPECT_FLOAT_EQ(split.per_primary_worker, r.per_primary) << r.what;
		EXPECT_FLOAT_EQ(split.per_secondary_worker, r.per_secondary) << r.what;
		EXPECT_FLOAT_EQ(split.per_capitalist, r.per_owner) << r.what;
	}
}

// Tax efficiency 0.4; poor, middle and rich taxes 50, 20 and 10 percent.
TEST(market_incomes, income_tax_from_controlled_provinces) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->defines.base_country_tax_efficiency = 0.4f;
	c.nation.poor_tax[n] = 50;
	c.nation.middle_tax[n] = 20;
	c.nation.rich_tax[n] = 10;
	c.nation.total_rich_income[n] = 50.0f;
	auto const rich_farmer = add_pop(*ws, 0, farmers, 1000.0f, 3000.0f);
	auto const poor_farmer = add_pop(*ws, 2, farmers, 1000.0f, 1500.0f);
	auto const indebted = add_pop(*ws, 0, clerks, 1000.0f, -5.0f);
	auto const owner = add_pop(*ws, 2, capitalists, 10.0f, 100.0f);
	auto const occupied = add_pop(*ws, 1, farmers, 1000.0f, 2500.0f);
	c.province_control_set_nation(prov(1), nation(1));
	treasury(*ws, n) = 10.0f;
	economy::update_nation_economy(*ws, n);

	EXPECT_FLOAT_EQ(c.pop.savings[rich_farmer], 2000.0f - 2000.0f * 0.4f * 0.5f); // cut to 2000 first
	EXPECT_FLOAT_EQ(c.pop.savings[poor_farmer], 1500.0f - 1500.0f * 0.4f * 0.5f);
	EXPECT_EQ(c.pop.savings[indebted], 0.0f);
	EXPECT_FLOAT_EQ(c.pop.savings[owner], 100.0f - 100.0f * 0.4f * 0.1f);
	EXPECT_EQ(c.pop.savings[occupied], 2500.0f); // occupied: neither cut nor taxed
	// The poor sum 3500 is held to the last total + 2000; rich income 100 is below 50 + 2000.
	EXPECT_FLOAT_EQ(c.nation.total_poor_income[n], 2000.0f);
	EXPECT_FLOAT_EQ(c.nation.total_middle_income[n], 0.0f);
	EXPECT_FLOAT_EQ(c.nation.total_rich_income[n], 100.0f);
	EXPECT_FLOAT_EQ(treasury(*ws, n), 10.0f + (2000.0f * 50.0f + 100.0f * 10.0f) / 100.0f * 0.4f);
}

TEST(market_incomes, tariffs_on_imports_at_world_prices) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(1);
	(void)add_pop(*ws, 4, farmers, 10.0f);
	c.nation.tariffs[n] = 20;
	c.nation.administrative_efficiency[n] = 0.3f; // tariff efficiency 0.2 + 0.3
	c.nation.imports.get(n, good(iron)) = 5.0f;
	c.nation.imports.get(n, good(wine)) = 2.0f;
	economy::update_nation_economy(*ws, n);
	EXPECT_FLOAT_EQ(treasury(*ws, n), (5.0f * 4.0f + 2.0f * 8.0f) * 0.2f * 0.5f);
}

// State 0 (provinces 0 and 1): a farm whose output is worth 100 in province 0, 1000 farmers of whom 800 work, 100
// aristocrats and 10 capitalists; farm wage (2 + 3) x 1 x 1.1 per worker, needs scaling 1000.
TEST(market_incomes, rgo_value_and_owner_shares) {
	for(bool owners : {true, false}) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const n = nation(0);
		ws->defines.zv_needs_scaling_factor = 1000.0f;
		national(*ws, n, nmod::minimum_wage) = 1.0f;
		c.nation.life_needs_costs.get(n, pop_type(farmers)) = 2.0f;
		c.nation.everyday_needs_costs.get(n, pop_type(farmers)) = 3.0f;
		auto const farmer = add_pop(*ws, 0, farmers, 1000.0f);
		c.pop.employment[farmer] = 800.0f;
		auto const aristocrat = owners ? add_pop(*ws, 1, aristocrats, 90.0f) : dcon::pop_id{};
		auto const capitalist = owners ? add_pop(*ws, 0, capitalists, 10.0f) : dcon::pop_id{};
		auto const laborer = add_pop(*ws, 1, laborers, 500.0f); // works the iron mine, which made nothing
		sum_pop_types(*ws);
		c.province.rgo_actual_production_per_good.get(prov(0), good(grain)) = 50.0f; // worth 100 at price 2
		economy::update_nation_economy(*ws, n);

		if(owners) {
			// need 5.5 / 1000 x 800 = 4.4; owners 5 + 0.8 x (95 - 4.4); workers 0.2 x 90.6 + 4.4.
			float const pool = 5.0f + 0.8f * (95.0f - 4.4f);
			EXPECT_FLOAT_EQ(c.pop.savings[farmer], 0.2f * (95.0f - 4.4f) + 4.4f);
			EXPECT_FLOAT_EQ(c.pop.savings[aristocrat], pool / 100.0f * 90.0f);
			EXPECT_FLOAT_EQ(c.pop.savings[capitalist], pool / 100.0f * 10.0f);
		} else {
			EXPECT_FLOAT_EQ(c.pop.savings[farmer], 100.0f); // no owners: the workers get it all
		}
		EXPECT_EQ(c.pop.savings[laborer], 0.0f);
	}
}

// State 2 of nation 1: a factory earning 100 and one losing money; 100 craftsmen (80 employed), 50
// clerks (40 employed) and 10 capitalists at a wage factor of 0.5 per worker.
TEST(market_incomes, factory_profit_paid_by_head) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(1);
	ws->defines.zv_needs_scaling_factor = 2.0f;
	national(*ws, n, nmod::minimum_wage) = 1.0f;
	c.nation.life_needs_costs.get(n, pop_type(craftsmen)) = 1.0f / 1.1f; // wage factor 1 at full employment
	auto const craftsman = add_pop(*ws, 4, craftsmen, 100.0f);
	c.pop.employment[craftsman] = 100.0f;
	auto const clerk = add_pop(*ws, 5, clerks, 50.0f);
	c.pop.employment[clerk] = 40.0f;
	auto const capitalist = add_pop(*ws, 5, capitalists, 10.0f);
	sum_pop_types(*ws);
	for(float profit : {100.0f, -30.0f}) {
		auto const f = c.create_factory();
		c.factory_set_province(f, prov(4));
		c.factory.full_profit[f] = profit;
	}
	economy::update_nation_economy(*ws, n);
	// Wages 0.5 x 100 and 0.5 x 40; surplus 30: 0.1, 0.2 and 0.7 of it.
	EXPECT_NEAR(c.pop.savings[craftsman], 3.0f + 50.0f, 1e-4f);
	EXPECT_NEAR(c.pop.savings[clerk], 6.0f + 20.0f, 1e-4f);
	EXPECT_NEAR(c.pop.savings[capitalist], 21.0f, 1e-4f);
}

// The settlement pays in the state's walk over its owned provinces' pops, occupied ones untaxed: a
// pop whose type takes neither the RGO wage nor a share of the profits keeps its savings' bits (a -0
// and a NaN's payload too), while the farmers beside them take the wage and the capitalists a share.
TEST(market_incomes, state_pay_leaves_the_savings_of_types_it_does_not_pay) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->defines.zv_needs_scaling_factor = 1000.0f;
	national(*ws, n, nmod::minimum_wage) = 1.0f;
	c.province_control_set_nation(prov(1), nation(1));
	float const payload = std::bit_cast<float>(0x7fc01234u);
	auto const zero = add_pop(*ws, 1, bureaucrats, 100.0f, -0.0f);
	auto const nan = add_pop(*ws, 1, bureaucrats, 100.0f, payload);
	auto const farmer = add_pop(*ws, 0, farmers, 1000.0f);
	auto const capitalist = add_pop(*ws, 1, capitalists, 10.0f, -0.0f);
	sum_pop_types(*ws);
	c.province.rgo_actual_production_per_good.get(prov(0), good(grain)) = 50.0f; // worth 100 at price 2
	economy::update_nation_economy(*ws, n);
	EXPECT_EQ(std::bit_cast<uint32_t>(c.pop.savings[zero]), std::bit_cast<uint32_t>(-0.0f));
	EXPECT_EQ(std::bit_cast<uint32_t>(c.pop.savings[nan]), 0x7fc01234u);
	// No worker needs a wage: the owners take 5 + 0.8 x 95, the farmers 0.2 x 95.
	EXPECT_FLOAT_EQ(c.pop.savings[farmer], 0.2f * 95.0f);
	EXPECT_FLOAT_EQ(c.pop.savings[capitalist], 5.0f + 0.8f * 95.0f);
}

// The artisans' profit is paid by head to every artisan of the provinces the nation owns: in the states'
// walks over the pops where those take each such province once, else in a walk of its own. Artisans
// of 3000 (province 0, state 0), 2000 (province 2, state 1) and 5000 (province 4, whose state is nation
// 1's) people share 100.
TEST(market_incomes, artisans_paid_by_head_in_every_owned_province) {
	struct case_ {
		char const* what;
		bool province_4_taken; // owned by nation 0, still in nation 1's state
		bool artisans_are_capitalists; // the artisans also take the capitalists' share (of 0 here)
		// Province 3 given to nation 1 and a second state of nation 0 made of state 1's definition: with
		// province 4 taken, the walks take province 2 twice and province 4 never, as many provinces as
		// nation 0 owns.
		bool province_2_in_two_states;
		bool empty; // the artisans' pops hold no one: nothing is paid (100 / 0 x 0 would be a NaN)
	};
	for(auto const& r : {case_{"every province in a state of the owner", false, false, false, false},
			case_{"a province outside the owner's states", true, false, false, false},
			case_{"artisans that take a share", false, true, false, false},
			case_{"a province outside the owner's states, one in two", true, false, true, false},
			case_{"no artisans", false, false, false, true}}) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const n = nation(0);
		int32_t const type = r.artisans_are_capitalists ? capitalists : artisans;
		ws->culture_definitions.artisans = pop_type(type);
		if(r.province_4_taken)
			c.province_ownership_set_nation(prov(4), n);
		if(r.province_2_in_two_states) {
			c.province_ownership_set_nation(prov(3), nation(1));
			auto const again = c.create_state_instance();
			c.state_instance_set_nation(again, n);
			c.state_instance.definition[again] = c.state_instance.definition[state(1)];
		}
		float const people = r.empty ? 0.0f : 1.0f;
		auto const first = add_pop(*ws, 0, type, 3000.0f * people);
		auto const second = add_pop(*ws, 2, type, 2000.0f * people, 1.0f);
		auto const third = add_pop(*ws, 4, type, 5000.0f * people);
		sum_pop_types(*ws);
		float const total = r.province_4_taken ? 10000.0f : 5000.0f;
		float const per_head = r.empty ? 0.0f : 100.0f / total;
		c.nation.artisan_profit[n] = 100.0f;
		economy::update_nation_economy(*ws, n);
		EXPECT_EQ(c.pop.savings[first], per_head * 3000.0f) << r.what;
		EXPECT_EQ(c.pop.savings[second], 1.0f + per_head * 2000.0f) << r.what;
		EXPECT_EQ(c.pop.savings[third], r.province_4_taken ? per_head * 5000.0f : 0.0f) << r.what;
	}
}

TEST(market_incomes, satisfaction_capped_by_the_market_in_controlled_provinces) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	c.pop_type.life_needs.get(pop_type(farmers), good(grain)) = 1.0f;
	c.nation.life_needs_weights.get(n, good(grain)) = 1.0f;
	c.nation.demand_satisfaction.get(n, good(grain)) = 0.3f;
	auto const home = add_pop(*ws, 0, farmers, 10.0f);
	auto const occupied = add_pop(*ws, 1, farmers, 10.0f);
	c.province_control_set_nation(prov(1), nation(1));
	for(auto pop : {home, occupied}) {
		c.pop.life_needs_satisfaction[pop] = 0.8f;
		c.pop.everyday_needs_satisfaction[pop] = 0.8f;
	}
	economy::update_nation_economy(*ws, n);
	EXPECT_FLOAT_EQ(c.pop.life_needs_satisfaction[home], 0.3f);
	EXPECT_FLOAT_EQ(c.pop.everyday_needs_satisfaction[home], 0.8f); // no everyday good: market value 1
	EXPECT_FLOAT_EQ(c.pop.life_needs_satisfaction[occupied], 0.8f);
}

TEST(market_incomes, a_nation_without_provinces_is_not_settled) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(2);
	c.nation.tariffs[n] = 100;
	c.nation.imports.get(n, good(iron)) = 5.0f;
	treasury(*ws, n) = 7.0f;
	c.nation.total_poor_income[n] = 3.0f;
	economy::update_nation_economy(*ws, n);
	EXPECT_EQ(treasury(*ws, n), 7.0f);
	EXPECT_EQ(c.nation.total_poor_income[n], 3.0f);
}

} // namespace

} // namespace economy_market_incomes_test
