// RGOs: effective size under modifiers, daily employment of slaves and paid workers, output and booking.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "production_world.hpp"

namespace economy_production_rgo_test {

namespace {

using namespace production_test;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

TEST(production_rgo, effective_size_follows_farm_or_mine_modifiers_with_a_floor) {
	struct row {
		const char* what;
		bool mine;
		float provincial_size;
		float national_size;
		float tech_size; // nation.rgo_size of the good
		float expected;  // for a base size of 40000
	};
	row const rows[] = {
		{"plain farm", false, 0.0f, 0.0f, 0.0f, 40000.0f},
		{"farm modifiers add", false, 0.5f, 0.25f, 0.25f, 80000.0f},
		{"mine modifiers add", true, 1.0f, 0.5f, 0.5f, 120000.0f},
		{"shrunk below nothing keeps a thousandth", false, -2.0f, 0.0f, 0.0f, 40.0f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		auto const p = prov(0);
		auto const good = r.mine ? w.iron : w.grain;
		c.province.rgo[p] = good;
		c.province.rgo_size[p] = 40000.0f;
		// The other kind's modifiers must not count.
		w.provincial(p, r.mine ? pmod::mine_rgo_size : pmod::farm_rgo_size) = r.provincial_size;
		w.provincial(p, r.mine ? pmod::farm_rgo_size : pmod::mine_rgo_size) = 7.0f;
		w.national(nation(0), r.mine ? nmod::mine_rgo_size : nmod::farm_rgo_size) = r.national_size;
		w.national(nation(0), r.mine ? nmod::farm_rgo_size : nmod::mine_rgo_size) = 7.0f;
		c.nation.rgo_size.get(nation(0), good) = r.tech_size;
		EXPECT_FLOAT_EQ(economy::rgo_effective_size(w.state(), nation(0), p, good), r.expected) << r.what;
		EXPECT_EQ(economy::rgo_effective_size(w.state(), nation(0), p, w.steel), 0.0f) << r.what;
		EXPECT_FLOAT_EQ(economy::rgo_total_effective_size(w.state(), nation(0), p), r.expected) << r.what;
	}
}

// Province 0 (nation 0) with a grain RGO of size 120000, one slave pop and two farmer pops.
TEST(production_rgo, employment_hires_an_eighth_of_the_way_and_employs_pops_by_yesterdays_jobs) {
	struct row {
		const char* what;
		float slaves, farmers;   // farmers split 1:3 over two pops
		float yesterday;         // rgo_employment_per_good of grain
		float jobs_today;        // stored employment of grain
		float slave_rate, farmer_rate;
	};
	row const rows[] = {
		// h = 0.125 x 120000 + 0.875 x 50000 = 58750, capped by the 40000 workers; all of them worked
		// yesterday's 50000 jobs.
		{"rgo larger than its workforce", 10000.0f, 30000.0f, 50000.0f, 40000.0f, 1.0f, 1.0f},
		// Slaves outnumber yesterday's 5000 jobs: a quarter of them work, no free worker does.
		{"slaves outnumber the jobs", 20000.0f, 10000.0f, 5000.0f, 0.125f * 120000.0f + 0.875f * 5000.0f, 0.25f, 0.0f},
		// 25000 jobs: every slave, then half of the 30000 farmers.
		{"free workers take the jobs slaves leave", 10000.0f, 30000.0f, 25000.0f, 0.125f * 120000.0f + 0.875f * 25000.0f,
			1.0f, 0.5f},
		{"no workers at all", 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		auto const p = prov(0);
		c.province.rgo_size[p] = 120000.0f;
		c.province.rgo_employment_per_good.get(p, w.grain) = r.yesterday;
		auto const slave_pop = w.add_pop(p, w.slaves, r.slaves);
		auto const farmer_a = w.add_pop(p, w.farmers, 0.25f * r.farmers);
		auto const farmer_b = w.add_pop(p, w.farmers, 0.75f * r.farmers);
		auto const craftsman = w.add_pop(p, w.craftsmen, 1000.0f);
		c.pop.employment[craftsman] = 123.0f;

		economy::update_province_rgo_employment(w.state(), p);

		EXPECT_FLOAT_EQ(c.province.rgo_employment_per_good.get(p, w.grain), r.jobs_today) << r.what;
		EXPECT_FLOAT_EQ(c.province.rgo_employment[p], r.jobs_today / 120001.0f) << r.what;
		EXPECT_FLOAT_EQ(c.pop.employment[slave_pop], r.slave_rate * r.slaves) << r.what;
		EXPECT_FLOAT_EQ(c.pop.employment[farmer_a], r.farmer_rate * 0.25f * r.farmers) << r.what;
		EXPECT_FLOAT_EQ(c.pop.employment[farmer_b], r.farmer_rate * 0.75f * r.farmers) << r.what;
		EXPECT_EQ(c.pop.employment[craftsman], 123.0f) << r.what << ": factory workers are not the RGO's";
	}
}

TEST(production_rgo, employment_leaves_unowned_provinces_and_counts_a_province_without_rgo_as_full) {
	world w;
	auto& c = w.con();
	auto const unowned = prov(6);
	c.province.rgo_size[unowned] = 40000.0f;
	c.province.rgo_employment_per_good.get(unowned, w.grain) = 7.0f;
	c.province.rgo_employment[unowned] = 0.3f;
	auto const pop = w.add_pop(unowned, w.farmers, 1000.0f);
	c.pop.employment[pop] = 11.0f;

	auto const barren = prov(1);
	c.province.rgo[barren] = dcon::commodity_id{};
	c.province.rgo_employment_per_good.get(barren, w.grain) = 9.0f;

	economy::update_rgo_employment(w.state());

	EXPECT_EQ(c.province.rgo_employment_per_good.get(unowned, w.grain), 7.0f);
	EXPECT_EQ(c.province.rgo_employment[unowned], 0.3f);
	EXPECT_EQ(c.pop.employment[pop], 11.0f);
	EXPECT_EQ(c.province.rgo_employment_per_good.get(barren, w.grain), 0.0f);
	EXPECT_EQ(c.province.rgo_employment[barren], 1.0f);
}

TEST(production_rgo, a_map_without_sea_hires_in_every_province) {
	world w;
	auto& c = w.con();
	w.state().province_definitions.first_sea_province = dcon::province_id{};
	auto const p = prov(5); // nation 1's last province
	c.province.rgo_size[p] = 40000.0f;
	w.add_pop(p, w.farmers, 1000.0f);
	economy::update_rgo_employment(w.state());
	EXPECT_FLOAT_EQ(c.province.rgo_employment_per_good.get(p, w.grain), 1000.0f);
}

// The day's hiring, whose walk that makes the goods a province does not work +0 also sums yesterday's
// jobs from the rows as it finds them, against the plain hiring province by province: the stale
// employment under other goods counts among yesterday's jobs. On a world whose land fills whole
// vectors of provinces and on one whose last two land provinces, given an owner, are past them.
TEST(production_rgo, the_days_hiring_sums_the_rows_it_clears) {
	auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
	for(int32_t const extra : {0, 3}) {
		world day(extra), plain(extra);
		int32_t const land = day.state().province_definitions.first_sea_province.index();
		for(world* w : {&day, &plain}) {
			auto& c = w->con();
			for(int32_t i = 0; i < land; ++i) {
				auto const p = prov(i);
				c.province.rgo[p] = i % 3 == 0 ? w->iron : w->grain;
				c.province.rgo_size[p] = 30000.0f + 1000.0f * float(i);
				float stale = 100.0f * float(i + 1);
				for(auto k : {w->grain, w->iron, w->cloth, w->steel})
					c.province.rgo_employment_per_good.get(p, k) = stale += 250.0f;
				w->add_pop(p, w->slaves, 2000.0f + 100.0f * float(i));
				w->add_pop(p, w->farmers, 9000.0f + 500.0f * float(i));
			}
			for(int32_t i : {land - 2, land - 1})
				c.province_ownership_set_nation(prov(i), nation(2));
		}
		ASSERT_EQ(land % 4, extra == 0 ? 0 : 2);
		economy::update_rgo_employment(day.state());
		for(int32_t i = 0; i < land; ++i)
			economy::update_province_rgo_employment(plain.state(), prov(i));
		auto const& a = plain.con();
		auto const& b = day.con();
		int32_t partly = 0;
		for(int32_t i = 0; i < land; ++i) {
			auto const p = prov(i);
			EXPECT_EQ(bits(a.province.rgo_employment[p]), bits(b.province.rgo_employment[p])) << extra << ", province " << i;
			for(uint32_t g = 0; g < a.commodity_size(); ++g) {
				auto const k = dcon::commodity_id::from_index(int32_t(g));
				EXPECT_EQ(bits(a.province.rgo_employment_per_good.get(p, k)), bits(b.province.rgo_employment_per_good.get(p, k)))
					<< extra << ", province " << i << ", good " << g;
			}
			for(auto pop : a.pop_location_of_province(p)) {
				EXPECT_EQ(bits(a.pop.employment[pop]), bits(b.pop.employment[pop])) << extra << ", province " << i;
				partly += a.pop.employment[pop] > 0.0f && a.pop.employment[pop] < a.pop.size[pop];
			}
		}
		// Yesterday's jobs fall within the workforce somewhere, so that every stale row shows in them.
		EXPECT_GT(partly, 0) << extra;
	}
}

TEST(production_rgo, production_is_jobs_times_output_factor_and_never_nan) {
	struct row {
		const char* what;
		bool mine;
		float size;
		float tech, local, goods; // national efficiency, provincial efficiency, rgo_goods_output
		float expected;
	};
	row const rows[] = {
		{"farm", false, 120000.0f, 0.5f, 0.25f, 0.25f, 40000.0f * 2.0f * 0.00005f},
		{"mine", true, 120000.0f, 1.0f, 0.0f, 0.0f, 40000.0f * 2.0f * 0.00005f},
		{"output factor stops at 0", false, 120000.0f, -3.0f, 0.0f, 0.0f, 0.0f},
		{"an RGO of size 0 produces nothing", false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		auto const p = prov(0);
		auto const good = r.mine ? w.iron : w.grain;
		c.province.rgo[p] = good;
		c.province.rgo_size[p] = r.size;
		c.province.rgo_employment_per_good.get(p, good) = 40000.0f;
		w.national(nation(0), r.mine ? nmod::mine_rgo_eff : nmod::farm_rgo_eff) = r.tech;
		w.provincial(p, r.mine ? pmod::mine_rgo_eff : pmod::farm_rgo_eff) = r.local;
		c.nation.rgo_goods_output.get(nation(0), good) = r.goods;
		c.province.rgo_actual_production_per_good.get(p, w.steel) = 3.0f;

		economy::update_province_rgo_production(w.state(), p, nation(0));

		float const out = c.province.rgo_actual_production_per_good.get(p, good);
		EXPECT_FALSE(std::isnan(out)) << r.what;
		EXPECT_FLOAT_EQ(out, r.expected) << r.what;
		EXPECT_EQ(c.province.rgo_actual_production_per_good.get(p, w.steel), 0.0f) << r.what;
	}
}

TEST(production_rgo, booking_fills_the_market_values_the_output_and_turns_gold_into_cash) {
	world w;
	auto& c = w.con();
	auto const p = prov(0);
	c.province.rgo_actual_production_per_good.get(p, w.gold) = 2.0f;
	c.province.rgo_actual_production_per_good.get(p, w.grain) = 3.0f;
	c.province.rgo_profit_per_good.get(p, w.iron) = 9.0f; // yesterday's, replaced
	c.commodity.current_price[w.gold] = 5.0f;
	c.commodity.current_price[w.grain] = 1.5f;
	c.nation.domestic_market_pool.get(nation(0), w.grain) = 1.0f;
	w.treasury(nation(0)) = 10.0f;
	c.province.rgo_full_profit[p] = 99.0f;

	economy::book_rgo_output(w.state(), p, nation(0));

	EXPECT_FLOAT_EQ(c.nation.domestic_market_pool.get(nation(0), w.gold), 2.0f);
	EXPECT_FLOAT_EQ(c.nation.domestic_market_pool.get(nation(0), w.grain), 4.0f);
	EXPECT_FLOAT_EQ(c.province.rgo_profit_per_good.get(p, w.gold), 10.0f);
	EXPECT_FLOAT_EQ(c.province.rgo_profit_per_good.get(p, w.grain), 4.5f);
	EXPECT_EQ(c.province.rgo_profit_per_good.get(p, w.iron), 0.0f);
	EXPECT_FLOAT_EQ(c.province.rgo_full_profit[p], 14.5f);
	EXPECT_FLOAT_EQ(w.treasury(nation(0)), 10.0f + 2.0f * 0.1f);
}

// A new game sizes each RGO from its workers in steps of 40000 (one and a half steps per started
// step), and the first hiring moves an eighth of the way toward that size.
TEST(production_rgo, starting_sizes_from_the_workforce_and_the_first_hiring) {
	struct row {
		float slaves, farmers;
		float size;
	};
	row const rows[] = {
		{0.0f, 1.0f, 40000.0f},
		{0.0f, 40000.0f, 40000.0f},
		{0.0f, 40001.0f, 120000.0f},
		{20000.0f, 20001.0f, 120000.0f},
		{0.0f, 80001.0f, 160000.0f},
		{0.0f, 0.0f, 0.001f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		auto const p = prov(0);
		if(r.slaves > 0.0f)
			w.add_pop(p, w.slaves, r.slaves);
		if(r.farmers > 0.0f)
			w.add_pop(p, w.farmers, r.farmers);
		w.add_pop(p, w.craftsmen, 50000.0f); // not an RGO worker
		economy::initialize(w.state());
		float const workers = r.slaves + r.farmers;
		EXPECT_EQ(c.province.rgo_size[p], r.size) << workers;
		float const hired = std::min(0.125f * r.size, workers);
		EXPECT_FLOAT_EQ(c.province.rgo_employment_per_good.get(p, w.grain), hired) << workers;
		EXPECT_FLOAT_EQ(c.province.rgo_employment[p], r.size > 1.0f ? hired / (r.size + 1.0f) : 1.0f) << workers;
	}
}

// The day's RGO production and booking (production_detail::update_rgo_production with its booking)
// against the plain ones, bit for bit: stale values under the goods a province does not work,
// gold (a money good) after the provinces' own goods, a province whose good comes between the
// worked goods, and the cases that must be booked good by good; with sea and on a map without it.
TEST(production_rgo, the_days_booking_is_the_plain_booking) {
	struct row {
		const char* what;
		float cloth_price, steel_price;
		float cloth_pool;           // nation 0's
		float steel_output;         // nation 1's rgo_goods_output of steel
		float radio_output;         // and of radio, the last good
		bool nation0_fast, nation1_fast;
	};
	float const nan = std::nanf("");
	row const rows[] = {
		{"every good booked once", 2.0f, 3.0f, 1.0f, 0.0f, 0.0f, true, true},
		{"a negative price values a zero at -0", -2.0f, 3.0f, 1.0f, 0.0f, 0.0f, true, true},
		{"a price of NaN", 2.0f, nan, 1.0f, 0.0f, 0.0f, true, true},
		{"a pool of -0 would become +0", 2.0f, 3.0f, -0.0f, 0.0f, 0.0f, false, true},
		{"an unbounded output modifier", 2.0f, 3.0f, 1.0f, INFINITY, 0.0f, true, false},
		{"an output modifier of NaN of the last good", 2.0f, 3.0f, 1.0f, 0.0f, nan, true, false},
	};
	// Without sea the last two provinces are land too, owned, past the last whole vector of provinces.
	auto make = [](world& w, row const& r, bool sea) {
		auto& c = w.con();
		if(!sea) {
			w.state().province_definitions.first_sea_province = dcon::province_id{};
			for(int32_t i : {world::land_count, world::land_count + 1})
				c.province_ownership_set_nation(prov(i), nation(i % 2));
		}
		int32_t const lands = sea ? world::land_count : world::land_count + 2;
		w.state().nations_by_rank = {nation(1), nation(0), nation(2)};
		auto const goods = {w.money, w.grain, w.iron, w.cloth, w.steel, w.gold, w.radio};
		dcon::commodity_id const own[] = {w.grain, w.iron, w.steel, w.gold, w.iron, dcon::commodity_id{}, w.grain, w.iron};
		float price = 1.0f;
		for(auto k : goods)
			c.commodity.current_price[k] = price += 0.5f;
		c.commodity.current_price[w.cloth] = r.cloth_price;
		c.commodity.current_price[w.steel] = r.steel_price;
		for(int32_t i = 0; i < lands; ++i) {
			auto const p = prov(i);
			c.province.rgo[p] = own[i % world::land_count];
			c.province.rgo_size[p] = 40000.0f + 1000.0f * float(i);
			float stale = 0.25f * float(i + 1);
			for(auto k : goods) {
				c.province.rgo_employment_per_good.get(p, k) = k == own[i % world::land_count] ? 30000.0f : 0.0f;
				c.province.rgo_actual_production_per_good.get(p, k) = stale += 1.0f;
				c.province.rgo_profit_per_good.get(p, k) = -stale;
			}
		}
		for(auto k : goods) {
			c.nation.domestic_market_pool.get(nation(0), k) = 0.5f;
			c.nation.domestic_market_pool.get(nation(1), k) = 0.75f;
		}
		c.nation.domestic_market_pool.get(nation(0), w.cloth) = r.cloth_pool;
		c.nation.rgo_goods_output.get(nation(1), w.steel) = r.steel_output;
		c.nation.rgo_goods_output.get(nation(1), w.radio) = r.radio_output;
		w.treasury(nation(0)) = 10.0f;
		w.treasury(nation(1)) = 20.0f;
	};
	auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
	for(bool const sea : {true, false}) {
		for(auto const& r : rows) {
			int32_t const lands = sea ? world::land_count : world::land_count + 2;
			std::string const what = std::string(r.what) + (sea ? "" : ", without sea");
			world plain, day;
			make(plain, r, sea);
			make(day, r, sea);
			economy::update_rgo_production(plain.state());
			economy::production_detail::rgo_booking booking;
			economy::production_detail::update_rgo_production(day.state(), booking);
			booking.find_pools_and_goods(day.state());
			EXPECT_EQ(booking.pools_plain[0] != 0, r.nation0_fast) << what;
			EXPECT_EQ(booking.others_valued[size_t(prov(3).index())] != 0, r.nation1_fast) << what;
			for(int32_t i = 0; i < lands; ++i) {
				auto const p = prov(i);
				auto const n = plain.con().province_ownership.nation[p];
				if(!n)
					continue;
				economy::book_rgo_output(plain.state(), p, n);
				economy::production_detail::book_rgo_output(day.state(), p, n, booking);
			}
			auto const& a = plain.con();
			auto const& b = day.con();
			for(int32_t i = 0; i < lands; ++i) {
				auto const p = prov(i);
				EXPECT_EQ(bits(a.province.rgo_full_profit[p]), bits(b.province.rgo_full_profit[p])) << what << ", province " << i;
				for(uint32_t g = 0; g < a.commodity_size(); ++g) {
					auto const k = dcon::commodity_id::from_index(int32_t(g));
					EXPECT_EQ(bits(a.province.rgo_actual_production_per_good.get(p, k)),
						bits(b.province.rgo_actual_production_per_good.get(p, k))) << what << ", province " << i << ", good " << g;
					EXPECT_EQ(bits(a.province.rgo_profit_per_good.get(p, k)), bits(b.province.rgo_profit_per_good.get(p, k)))
						<< what << ", province " << i << ", good " << g;
				}
			}
			for(int32_t n = 0; n < 3; ++n) {
				for(uint32_t g = 0; g < a.commodity_size(); ++g) {
					auto const k = dcon::commodity_id::from_index(int32_t(g));
					EXPECT_EQ(bits(a.nation.domestic_market_pool.get(nation(n), k)), bits(b.nation.domestic_market_pool.get(nation(n), k)))
						<< what << ", nation " << n << ", good " << g;
				}
				EXPECT_EQ(bits(plain.treasury(nation(n))), bits(day.treasury(nation(n)))) << what << ", nation " << n;
			}
			EXPECT_GT(day.treasury(nation(1)), 20.0f) << what << ": gold becomes cash";
		}
	}
}

} // namespace

} // namespace economy_production_rgo_test
