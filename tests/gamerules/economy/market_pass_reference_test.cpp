// The market pass's RGO output, basket costs and pop consumption against plain loops over every good
// and pop type, and the whole ranked pass against its turns taken one by one, bit for bit, on the
// fixture world after a few days with varied savings and satisfactions, at one worker and at four.
#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <thread>
#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_ledger.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "platform/parallel.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "simulation/game_day.hpp"

namespace economy_market_pass_reference_test {

namespace {

using namespace economy::production_detail;
using nmod = sys::national_mod_offsets;

// ---- The plain loops: one good (and one pop type) at a time, every term taken.

void reference_rgo_production(sys::state& ws, dcon::province_id p, dcon::nation_id n) {
	auto& c = ws.container;
	auto& production = c.province.rgo_actual_production_per_good;
	auto const& employment = c.province.rgo_employment_per_good;
	float jobs = 0.0f;
	for(uint32_t i = 0; i < std::min(c.commodity_size(), employment.key_count()); ++i)
		jobs += employment.get(p, dcon::commodity_id::from_index(int32_t(i)));
	for(uint32_t i = 0; i < std::min(c.commodity_size(), production.key_count()); ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		float const size = economy::rgo_effective_size(ws, n, p, k);
		float x = jobs / size;
		if(!std::isfinite(x))
			x = 0.0f;
		bool const mine = c.commodity.is_mine.get(k);
		float const m = std::max(1.0f + nations::national_modifier(ws, n, mine ? nmod::mine_rgo_eff : nmod::farm_rgo_eff) +
				provinces::provincial_modifier(ws, p, mine ? sys::provincial_mod_offsets::mine_rgo_eff : sys::provincial_mod_offsets::farm_rgo_eff) +
				commodity_value(c.nation.rgo_goods_output, n, k),
			0.0f);
		production.get(p, k) = x * size * m * 0.00005f;
	}
}

struct strata_factors {
	float life[3];
	float everyday[3];
	float luxury[3];
};
strata_factors factors_of(sys::state const& ws, dcon::nation_id n) {
	return {{1.0f + nations::national_modifier(ws, n, nmod::poor_life_needs), 1.0f + nations::national_modifier(ws, n, nmod::middle_life_needs),
				1.0f + nations::national_modifier(ws, n, nmod::rich_life_needs)},
		{1.0f + nations::national_modifier(ws, n, nmod::poor_everyday_needs), 1.0f + nations::national_modifier(ws, n, nmod::middle_everyday_needs),
			1.0f + nations::national_modifier(ws, n, nmod::rich_everyday_needs)},
		{1.0f + nations::national_modifier(ws, n, nmod::poor_luxury_needs), 1.0f + nations::national_modifier(ws, n, nmod::middle_luxury_needs),
			1.0f + nations::national_modifier(ws, n, nmod::rich_luxury_needs)}};
}
uint32_t strata_of(sys::state const& ws, dcon::pop_type_id t) {
	return std::min(uint32_t(ws.container.pop_type.strata[t]), 2u);
}

void reference_needs_costs(sys::state& ws, dcon::nation_id n, float g, float v) {
	auto& c = ws.container;
	auto const f = factors_of(ws, n);
	auto const& d = ws.defines;
	for(uint32_t i = 1; i < c.commodity_size(); ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!economy::commodity_available(ws, n, k))
			continue;
		float const price = c.nation.effective_prices.get(n, k);
		for(auto t : c.pop_type_range()) {
			uint32_t const s = strata_of(ws, t);
			c.nation.life_needs_costs.get(n, t) += price * c.pop_type.life_needs.get(t, k) * g * f.life[s] *
				c.nation.life_needs_weights.get(n, k) * d.bramo_lf_needs_scale;
			c.nation.everyday_needs_costs.get(n, t) += price * c.pop_type.everyday_needs.get(t, k) * g * v * f.everyday[s] *
				c.nation.everyday_needs_weights.get(n, k) * d.bramo_ev_needs_scale;
			c.nation.luxury_needs_costs.get(n, t) += price * c.pop_type.luxury_needs.get(t, k) * g * v * f.luxury[s] *
				c.nation.luxury_needs_weights.get(n, k) * d.bramo_lx_needs_scale;
		}
	}
}

float smooth(float& satisfaction, float raw) {
	float const old = satisfaction;
	float const weight = 0.9f * std::clamp(old, 0.0f, 1.0f) + 0.1f * raw;
	satisfaction = std::clamp(0.9f * old + 0.01f * raw, 0.0f, 1.0f);
	return std::clamp(weight, 0.0f, 1.0f);
}

void reference_consumption(sys::state& ws, dcon::nation_id n, float g, float v) {
	auto& c = ws.container;
	auto const& d = ws.defines;
	std::vector<float> life(c.pop_type_size()), everyday(c.pop_type_size()), luxury(c.pop_type_size());
	float const factor = d.zv_pop_consumption_factor;
	bool const investing = c.nation.is_civilized.get(n) &&
		(c.nation.combined_issue_rules[n] & (culture::issue_rule::pop_build_factory | culture::issue_rule::pop_expand_factory)) != 0;
	auto const capitalists = ws.culture_definitions.capitalists;
	auto const aristocrats = ws.culture_definitions.rgo_owner;
	for(auto p : c.province_ownership_of_nation(n)) {
		for(auto pop : c.pop_location_of_province(p)) {
			auto const t = c.pop.poptype[pop];
			if(!t)
				continue;
			float const size = c.pop.size[pop];
			float money = c.pop.savings[pop];
			float const lc = size * c.nation.life_needs_costs.get(n, t) * factor;
			float const ec = size * c.nation.everyday_needs_costs.get(n, t) * factor;
			float const xc = size * c.nation.luxury_needs_costs.get(n, t) * factor;
			float l = money < lc ? money / lc : 1.0f;
			money = std::max(money - std::min(lc, money), 0.0f);
			if(investing && (t == capitalists || t == aristocrats)) {
				float const invested = money * (t == capitalists ? d.bramo_invest_capitalist : d.bramo_invest_aristocrat);
				c.nation.private_investment[n] += invested;
				money -= invested;
			}
			float e = money < ec ? std::max(money / ec, 0.0f) : 1.0f;
			money -= std::min(ec, money);
			float x = money < xc ? std::max(money / xc, 0.0f) : 1.0f;
			money -= std::min(xc, money);
			if(money > 0.0f) {
				l += money * d.bramo_needs_lf_spend / std::max(lc, 0.001f);
				e += money * d.bramo_needs_ev_spend / std::max(ec, 0.001f);
				x += money * d.bramo_needs_lx_spend / std::max(xc, 0.001f);
			}
			size_t const ti = size_t(t.index());
			life[ti] += size * smooth(c.pop.life_needs_satisfaction[pop], l) * factor;
			everyday[ti] += size * smooth(c.pop.everyday_needs_satisfaction[pop], e) * factor;
			luxury[ti] += size * smooth(c.pop.luxury_needs_satisfaction[pop], x) * factor;
		}
	}
	auto const f = factors_of(ws, n);
	auto const pops_needs = dcon::demand_category_key::from_index(int32_t(economy::demand_category::pop_needs));
	for(uint32_t i = 1; i < c.commodity_size(); ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!economy::commodity_available(ws, n, k))
			continue;
		for(auto t : c.pop_type_range()) {
			size_t const j = size_t(t.index());
			uint32_t const s = strata_of(ws, t);
			float const a = life[j] * c.pop_type.life_needs.get(t, k) * g * f.life[s] * c.nation.life_needs_weights.get(n, k) *
				d.bramo_lf_needs_scale;
			float const b = everyday[j] * c.pop_type.everyday_needs.get(t, k) * g * v * f.everyday[s] *
				c.nation.everyday_needs_weights.get(n, k) * d.bramo_ev_needs_scale;
			float const e = luxury[j] * c.pop_type.luxury_needs.get(t, k) * g * v * f.luxury[s] *
				c.nation.luxury_needs_weights.get(n, k) * d.bramo_lx_needs_scale;
			float& demand = c.nation.real_demand.get(n, k);
			float& world = c.commodity.demand_by_category.get(k, pops_needs);
			demand += a;
			demand += b;
			demand += e;
			world += a;
			world += b;
			world += e;
		}
	}
}

// ---- The world and the columns compared.

std::vector<dcon::nation_id> ranked(sys::state const& ws) {
	std::vector<dcon::nation_id> out;
	for(auto n : ws.nations_by_rank) {
		if(!n)
			break;
		out.push_back(n);
	}
	return out;
}

template<typename F>
void append_bits(std::vector<uint32_t>& out, uint32_t count, F&& value) {
	for(uint32_t i = 0; i < count; ++i)
		out.push_back(std::bit_cast<uint32_t>(value(i)));
}

// The fixture world after a few days, its pops' savings and satisfactions spread over poor, getting
// by and rich, and over both sides of the clamps, and every other nation investing.
std::unique_ptr<sys::state> varied_world() {
	auto ws = day_test::build_fixture_world();
	for(int32_t i = 0; i < 4; ++i)
		sys::single_game_tick(*ws);
	auto& c = ws->container;
	for(uint32_t i = 0; i < c.pop_size(); ++i) {
		auto const pop = dcon::pop_id::from_index(int32_t(i));
		c.pop.savings[pop] = float(i % 7) * float(i % 7) * 0.37f * c.pop.size[pop] * 0.001f;
		c.pop.life_needs_satisfaction[pop] = float(i % 5) * 0.3f - 0.2f;
		c.pop.everyday_needs_satisfaction[pop] = float(i % 3) * 0.55f;
		c.pop.luxury_needs_satisfaction[pop] = float(i % 4) * 0.4f - 0.1f;
	}
	auto const nations = ranked(*ws);
	for(size_t i = 0; i < nations.size(); i += 2) {
		c.nation.is_civilized.set(nations[i], true);
		c.nation.combined_issue_rules[nations[i]] |= culture::issue_rule::pop_build_factory;
	}
	return ws;
}

class market_pass_reference : public ::testing::TestWithParam<uint32_t> {
protected:
	void SetUp() override { parallel::set_worker_count(GetParam()); }
	void TearDown() override { parallel::set_worker_count(0); }
};

// Also with one nation's output modifier of one good not finite: then every province of the nation
// produces NaN of that good (0 x 0 x an infinite or NaN multiplier), as the plain loop has it.
TEST_P(market_pass_reference, rgo_output_of_every_ranked_nation_equals_the_plain_loop) {
	for(float const odd : {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
	SCOPED_TRACE(testing::Message() << "one good's output modifier " << odd);
	auto ws = varied_world();
	auto& c = ws->container;
	if(odd != 0.0f)
		c.nation.rgo_goods_output.get(ranked(*ws).front(), dcon::commodity_id::from_index(2)) = odd;
	auto const& production = c.province.rgo_actual_production_per_good;
	auto const nations = ranked(*ws);
	ASSERT_GT(nations.size(), 1u);
	auto take = [&] {
		std::vector<uint32_t> bits;
		for(auto n : nations)
			for(auto p : c.province_ownership_of_nation(n))
				append_bits(bits, production.key_count(), [&](uint32_t i) { return production.get(p, dcon::commodity_id::from_index(int32_t(i))); });
		return bits;
	};
	for(auto n : nations)
		for(auto p : c.province_ownership_of_nation(n))
			reference_rgo_production(*ws, p, n);
	auto const expected = take();
	ASSERT_TRUE(std::any_of(expected.begin(), expected.end(), [](uint32_t b) { return std::bit_cast<float>(b) > 0.0f; }));
	for(auto n : nations)
		for(auto p : c.province_ownership_of_nation(n))
			for(uint32_t i = 0; i < production.key_count(); ++i)
				c.province.rgo_actual_production_per_good.get(p, dcon::commodity_id::from_index(int32_t(i))) = -1.0f;
	economy::update_rgo_production(*ws);
	EXPECT_EQ(take(), expected);
	if(odd != 0.0f) {
		EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](uint32_t b) { return std::isnan(std::bit_cast<float>(b)); }));
	}
	}
}

// Basket costs then consumption of every ranked nation in rank order, for ordinary goods and invention
// factors and for a factor or a weight that is not finite (then every term must be taken, as a zero
// need times an infinite factor is not a zero).
TEST_P(market_pass_reference, basket_costs_and_consumption_equal_the_plain_loops) {
	struct run_case {
		char const* what;
		float goods;
		float inventions;
		bool infinite_weight;
	};
	float const inf = std::numeric_limits<float>::infinity();
	for(auto const& r : {run_case{"ordinary", 1.3f, 1.07f, false}, run_case{"cheap goods, many inventions", 0.45f, 2.5f, false},
			run_case{"infinite goods factor", inf, 1.0f, false}, run_case{"one good's infinite life weight", 1.0f, 1.0f, true}}) {
		SCOPED_TRACE(r.what);
		float const g = r.goods;
		float const v = r.inventions;
		auto plain = varied_world();
		auto fast = varied_world();
		auto const nations = ranked(*plain);
		ASSERT_EQ(nations, ranked(*fast));
		auto take = [&](sys::state& ws) {
			auto const& c = ws.container;
			std::vector<uint32_t> bits;
			for(auto n : nations) {
				for(auto t : c.pop_type_range()) {
					bits.push_back(std::bit_cast<uint32_t>(c.nation.life_needs_costs.get(n, t)));
					bits.push_back(std::bit_cast<uint32_t>(c.nation.everyday_needs_costs.get(n, t)));
					bits.push_back(std::bit_cast<uint32_t>(c.nation.luxury_needs_costs.get(n, t)));
				}
				append_bits(bits, c.commodity_size(), [&](uint32_t i) { return c.nation.real_demand.get(n, dcon::commodity_id::from_index(int32_t(i))); });
				bits.push_back(std::bit_cast<uint32_t>(c.nation.private_investment[n]));
			}
			auto const pops_needs = dcon::demand_category_key::from_index(int32_t(economy::demand_category::pop_needs));
			append_bits(bits, c.commodity_size(), [&](uint32_t i) { return c.commodity.demand_by_category.get(dcon::commodity_id::from_index(int32_t(i)), pops_needs); });
			for(auto pop : c.pop_range()) {
				bits.push_back(std::bit_cast<uint32_t>(c.pop.life_needs_satisfaction[pop]));
				bits.push_back(std::bit_cast<uint32_t>(c.pop.everyday_needs_satisfaction[pop]));
				bits.push_back(std::bit_cast<uint32_t>(c.pop.luxury_needs_satisfaction[pop]));
			}
			return bits;
		};
		if(r.infinite_weight) {
			// A good the first nation trades that some pop type does not need at all.
			auto const& c = plain->container;
			dcon::commodity_id chosen;
			for(uint32_t i = 1; i < c.commodity_size() && !chosen; ++i) {
				auto const k = dcon::commodity_id::from_index(int32_t(i));
				bool unneeded = false;
				for(auto t : c.pop_type_range())
					unneeded = unneeded || (c.pop_type.life_needs.get(t, k) == 0.0f && c.pop_type.everyday_needs.get(t, k) == 0.0f &&
												c.pop_type.luxury_needs.get(t, k) == 0.0f);
				if(unneeded && economy::commodity_available(*plain, nations.front(), k))
					chosen = k;
			}
			ASSERT_TRUE(chosen);
			for(auto* ws : {plain.get(), fast.get()})
				ws->container.nation.life_needs_weights.get(nations.front(), chosen) = inf;
		}
		// The day starts each nation's basket costs at zero.
		for(auto* ws : {plain.get(), fast.get()})
			for(auto n : nations)
				for(auto t : ws->container.pop_type_range()) {
					ws->container.nation.life_needs_costs.get(n, t) = 0.0f;
					ws->container.nation.everyday_needs_costs.get(n, t) = 0.0f;
					ws->container.nation.luxury_needs_costs.get(n, t) = 0.0f;
				}

		for(auto n : nations) {
			reference_needs_costs(*plain, n, g, v);
			reference_consumption(*plain, n, g, v);
		}
		economy::needs_index index;
		index.build(*fast);
		for(auto n : nations) {
			economy::populate_needs_costs(*fast, n, g, v, index);
			economy::update_pop_consumption(*fast, n, g, v, index);
		}
		auto const expected = take(*plain);
		EXPECT_EQ(take(*fast), expected);
		// The pass did something: some basket has a cost and some good a needs demand.
		EXPECT_NE(take(*fast), take(*varied_world()));
	}
}

// The consumption with the goods four at a time against the same pass one good at a time (as it goes
// on a day a ledger looks at), and the basket costs against the plain loop, where the bits are
// delicate: demands that start at -0 (a good with one goes one at a time, adding the terms of the
// types that need it only: with a type that needs it in negative amounts and weighs nothing, the
// demand stays -0, where the other types' +0 terms would make it +0), a good the nations cannot have
// (the goods then fill their groups of four unevenly), types that need a good in more than one
// basket, NaN factors, weights of -0, NaN and infinity, an infinite need of a type that weighs nothing,
// costs of -0, a type that needs a good in a negative amount and whose pops weigh nothing in one nation
// only (its terms there are zeros, where the nation before had others), and the additions held as in a
// turn running ahead, then added to the sums.
TEST_P(market_pass_reference, consumption_by_fours_equals_one_good_at_a_time_where_the_bits_are_delicate) {
	struct delicate_case {
		char const* what;
		float goods;
		float inventions;
		bool negative_zeros; // every third good's demand and every fifth type's basket costs start at -0
		bool unavailable;    // good 1 cannot be had
		bool odd_weights;    // weights of -0, NaN and infinity among the goods
		bool held;
	};
	float const nan = std::numeric_limits<float>::quiet_NaN();
	for(auto const& r : {delicate_case{"demands and costs of -0", 1.3f, 1.07f, true, false, false, false},
			delicate_case{"an unavailable good, held", 1.3f, 1.07f, false, true, false, true},
			delicate_case{"odd weights, -0 demands, held", 0.45f, 2.5f, true, true, true, true},
			delicate_case{"NaN goods factor", nan, 1.0f, false, false, false, false},
			delicate_case{"NaN invention factor, -0 demands, held", 1.0f, nan, true, false, false, true}}) {
		SCOPED_TRACE(r.what);
		auto plain = varied_world();
		auto single = varied_world();
		auto fast = varied_world();
		auto const nations = ranked(*plain);
		auto const& pc = plain->container;
		uint32_t const goods = pc.commodity_size();
		auto const good = [](uint32_t i) { return dcon::commodity_id::from_index(int32_t(i)); };
		// A good that no type needs, whose demand starts at -0 under negative_zeros: the last type needs it
		// in negative amounts, and its pops weigh nothing (they are empty).
		dcon::commodity_id unneeded;
		for(uint32_t i = 2; i < goods && !unneeded; ++i) {
			bool needed = false;
			for(auto t : pc.pop_type_range())
				needed = needed || pc.pop_type.life_needs.get(t, good(i)) != 0.0f || pc.pop_type.everyday_needs.get(t, good(i)) != 0.0f ||
					pc.pop_type.luxury_needs.get(t, good(i)) != 0.0f;
			if(!needed && economy::commodity_available(*plain, nations.front(), good(i)))
				unneeded = good(i);
		}
		ASSERT_TRUE(unneeded);
		dcon::commodity_id infinitely_needed;
		for(uint32_t i = 2; i < goods && !infinitely_needed; ++i) {
			if(good(i) != unneeded && economy::commodity_available(*plain, nations.front(), good(i)))
				infinitely_needed = good(i);
		}
		ASSERT_TRUE(infinitely_needed);
		auto const last_type = dcon::pop_type_id::from_index(int32_t(pc.pop_type_size()) - 1);
		for(auto* ws : {plain.get(), single.get(), fast.get()}) {
			auto& c = ws->container;
			if(r.unavailable) {
				c.commodity.is_available_from_start.set(good(1), false);
				c.commodity.key_factory[good(1)] = dcon::factory_type_id{};
			}
			// Some types need some goods in more than one basket: a good's terms of a type then add in
			// basket order.
			for(auto t : c.pop_type_range()) {
				for(uint32_t i = 0; i < goods && t.index() % 2 == 1; ++i) {
					if(good(i) == unneeded)
						continue;
					c.pop_type.life_needs.get(t, good(i)) += 0.13f * float(1 + i % 5) + 0.0071f * float(t.index());
					c.pop_type.everyday_needs.get(t, good(i)) += 0.37f + 0.0093f * float(i);
					c.pop_type.luxury_needs.get(t, good(i)) += 0.011f * float(1 + t.index());
				}
			}
			// The last type's pops weigh nothing: with a good unavailable it needs another infinitely, a
			// need whose terms are NaNs however little it weighs.
			if(r.unavailable && !r.odd_weights)
				c.pop_type.everyday_needs.get(last_type, infinitely_needed) = std::numeric_limits<float>::infinity();
			c.pop_type.life_needs.get(last_type, unneeded) = -1.0f;
			c.pop_type.everyday_needs.get(last_type, unneeded) = -0.0f;
			c.pop_type.luxury_needs.get(last_type, unneeded) = -0.0f;
			// A type whose pops weigh nothing in one nation whose types' totals are all finite (it has no
			// pops of the last type) and weigh something in the nation before it: its terms of the one are
			// zeros where those of the other were not. It needs a good in a negative amount.
			auto const owner = [&](dcon::pop_id pop) { return c.province_ownership.nation[c.pop_location.province[pop]]; };
			auto const has_pops = [&](dcon::nation_id n, dcon::pop_type_id t) {
				bool found = false;
				for(auto pop : c.pop_range())
					found = found || (owner(pop) == n && c.pop.poptype[pop] == t && c.pop.size[pop] > 0.0f);
				return found;
			};
			size_t emptied = 1;
			while(emptied < nations.size() && has_pops(nations[emptied], last_type))
				++emptied;
			ASSERT_LT(emptied, nations.size());
			dcon::pop_type_id emptied_type;
			for(auto t : c.pop_type_range()) {
				if(!emptied_type && t != last_type && has_pops(nations[emptied], t) && has_pops(nations[emptied - 1], t))
					emptied_type = t;
			}
			ASSERT_TRUE(emptied_type);
			for(auto pop : c.pop_range()) {
				if(c.pop.poptype[pop] == emptied_type && owner(pop) == nations[emptied])
					c.pop.size[pop] = 0.0f;
			}
			dcon::commodity_id negatively_needed;
			for(uint32_t i = 2; i < goods && !negatively_needed; ++i) {
				if(good(i) != unneeded && good(i) != infinitely_needed)
					negatively_needed = good(i);
			}
			ASSERT_TRUE(negatively_needed);
			c.pop_type.life_needs.get(emptied_type, negatively_needed) = -0.25f;
			for(auto pop : c.pop_range()) {
				if(c.pop.poptype[pop] != last_type)
					continue;
				c.pop.size[pop] = 0.0f;
				c.pop.savings[pop] = 0.0f;
				c.pop.life_needs_satisfaction[pop] = -1.0f;
				c.pop.everyday_needs_satisfaction[pop] = -1.0f;
				c.pop.luxury_needs_satisfaction[pop] = -1.0f;
			}
			for(auto n : nations) {
				for(uint32_t i = 0; i < goods; ++i) {
					c.nation.life_needs_weights.get(n, good(i)) = 0.9f + 0.01f * float(i);
					c.nation.everyday_needs_weights.get(n, good(i)) = 1.1f;
					c.nation.luxury_needs_weights.get(n, good(i)) = 0.7f + 0.03f * float(i);
				}
				for(uint32_t i = 0; i < goods; ++i) {
					c.nation.real_demand.get(n, good(i)) = r.negative_zeros && (i % 3 == 1 || good(i) == unneeded) ? -0.0f : 0.0f;
					if(r.odd_weights && i % 4 == 2)
						c.nation.everyday_needs_weights.get(n, good(i)) = i % 8 == 2 ? -0.0f : nan;
					if(r.odd_weights && i == 5)
						c.nation.luxury_needs_weights.get(n, good(i)) = std::numeric_limits<float>::infinity();
				}
				for(auto t : c.pop_type_range()) {
					float const cost = r.negative_zeros && t.index() % 5 == 0 ? -0.0f : 0.0f;
					c.nation.life_needs_costs.get(n, t) = cost;
					c.nation.everyday_needs_costs.get(n, t) = cost;
					c.nation.luxury_needs_costs.get(n, t) = cost;
				}
			}
		}
		if(r.unavailable) {
			ASSERT_FALSE(economy::commodity_available(*plain, nations.front(), good(1)));
		}

		for(auto n : nations)
			reference_needs_costs(*plain, n, r.goods, r.inventions);
		auto const pops_needs = dcon::demand_category_key::from_index(int32_t(economy::demand_category::pop_needs));
		auto const run = [&](sys::state& ws, bool one_at_a_time) {
			economy::needs_index index;
			index.build(ws);
			economy::day_ledger ledger;
			if(one_at_a_time)
				economy::begin_ledger_day(ws, ledger);
			category_additions held;
			held_category_additions = r.held ? &held : nullptr;
			for(auto n : nations) {
				economy::populate_needs_costs(ws, n, r.goods, r.inventions, index);
				economy::update_pop_consumption(ws, n, r.goods, r.inventions, index);
			}
			held_category_additions = nullptr;
			if(one_at_a_time)
				economy::end_ledger_day(ws, ledger);
			if(r.held)
				held.apply_category_to(ws.container.commodity.demand_by_category.values(pops_needs.value) + 1,
					uint16_t(pops_needs.index()), 0, goods);
		};
		run(*single, true);
		run(*fast, false);

		auto const& sc = single->container;
		auto const& fc = fast->container;
		size_t differing = 0;
		auto const same = [&](float expected, float got) {
			bool const equal = std::bit_cast<uint32_t>(expected) == std::bit_cast<uint32_t>(got);
			differing += equal ? 0 : 1;
			return equal;
		};
		size_t nonzero = 0;
		bool kept_negative_zero = false;
		for(auto n : nations) {
			for(auto t : pc.pop_type_range()) {
				EXPECT_TRUE(same(pc.nation.life_needs_costs.get(n, t), fc.nation.life_needs_costs.get(n, t)));
				EXPECT_TRUE(same(pc.nation.everyday_needs_costs.get(n, t), fc.nation.everyday_needs_costs.get(n, t)));
				EXPECT_TRUE(same(pc.nation.luxury_needs_costs.get(n, t), fc.nation.luxury_needs_costs.get(n, t)));
			}
			for(uint32_t i = 0; i < goods; ++i) {
				float const expected = sc.nation.real_demand.get(n, good(i));
				EXPECT_TRUE(same(expected, fc.nation.real_demand.get(n, good(i)))) << "nation " << n.index() << ", good " << i;
				nonzero += expected != 0.0f ? 1 : 0;
			}
			kept_negative_zero = kept_negative_zero ||
				std::bit_cast<uint32_t>(sc.nation.real_demand.get(n, unneeded)) == std::bit_cast<uint32_t>(-0.0f);
			EXPECT_TRUE(same(sc.nation.private_investment[n], fc.nation.private_investment[n]));
		}
		for(uint32_t i = 0; i < goods; ++i)
			EXPECT_TRUE(same(sc.commodity.demand_by_category.get(good(i), pops_needs), fc.commodity.demand_by_category.get(good(i), pops_needs)))
				<< "good " << i;
		for(auto pop : sc.pop_range()) {
			EXPECT_TRUE(same(sc.pop.life_needs_satisfaction[pop], fc.pop.life_needs_satisfaction[pop]));
			EXPECT_TRUE(same(sc.pop.luxury_needs_satisfaction[pop], fc.pop.luxury_needs_satisfaction[pop]));
		}
		EXPECT_EQ(differing, 0u);
		// The case holds what it is about: the goods have some demand, and with the demands of -0 the
		// unneeded good's stays -0 (a factor that is not finite makes its terms NaNs).
		EXPECT_GT(nonzero, 0u);
		EXPECT_EQ(kept_negative_zero, r.negative_zeros && std::isfinite(r.goods) && std::isfinite(r.inventions));
	}
}

// The whole ranked pass against its turns taken one by one, each market cleared before the next turn
// is worked out. With scarce pools and a sphere, the clearing of the turns above changes the prices of
// the turns below, so those turns must be put back and worked out again; with plenty, none is. The
// pass in the parts the day runs gives the same, its start parts and finishing tasks taken in
// reverse order; until the finishing tasks run, the demand by category is the one found.
TEST_P(market_pass_reference, ranked_pass_equals_its_turns_one_by_one) {
	struct pool_case {
		char const* what;
		float own;
		float world;
		float treasury; // 0: as the world has it
		size_t members; // the nations below the first in its sphere
		uint32_t least_again;
		// Unless 0, every third good is held in stockpiles of `stock` that every nation draws on, its only
		// pool the leader's `leader_own`: its prices hold while its clearings take from both.
		float leader_own = 0.0f;
		float stock = 0.0f;
		// Unless 0, every third good's world pool, and every nation's tariff (below 0 the nations import
		// before they take from their home pools).
		float plenty_world = 0.0f;
		int8_t tariffs = 50;
	};
	// With scarce pools the treasuries are small and cannot borrow, so a turn worked out again at new
	// prices pays another share of its spending and adds other amounts to the demand by category. In a
	// wider sphere each member's clearing draws on the leader's pool, which moves the prices of the
	// members below it: turns at several ranks are worked out again, each after the goods walked on.
	// Where every third good's prices hold (held in stockpiles, or imported first from a plenty world
	// pool), its walks pass the turns worked out again, having taken from the leader's pool, the
	// stockpiles or the world pool at the ranks below them.
	for(auto const& r : {pool_case{"scarce pools and a sphere", 1.0f, 0.5f, 0.25f, 1, 1},
			pool_case{"scarce pools and a sphere of three", 1.0f, 0.5f, 0.25f, 3, 2},
			pool_case{"a sphere of three drawing on a leader's pools and stockpiles", 1.0f, 0.5f, 0.25f, 3, 2, 0.01f, 6.0f},
			pool_case{"a sphere of three importing first, every third good from a plenty world pool", 1.0f, 0.5f, 0.25f,
				3, 1, 0.0f, 0.0f, 10.0f, -50},
			pool_case{"plenty", 100.0f, 1.0e6f, 0.0f, 1, 0}}) {
		SCOPED_TRACE(r.what);
		auto plain = varied_world();
		auto fast = varied_world();
		auto parts = varied_world();
		auto moved = varied_world();
		auto fresh = varied_world();
		auto const nations = ranked(*plain);
		ASSERT_GT(nations.size(), 3u);
		for(auto* ws : {plain.get(), fast.get(), parts.get(), moved.get(), fresh.get()}) {
			auto& c = ws->container;
			for(size_t m = 1; m <= r.members; ++m)
				c.nation.in_sphere_of[nations[m]] = nations[0];
			for(auto n : nations) {
				// A pop without a type, which no turn moves (nor puts back).
				for(auto p : c.province_ownership_of_nation(n)) {
					for(auto pop : c.pop_location_of_province(p)) {
						c.pop.poptype[pop] = dcon::pop_type_id{};
						c.pop.life_needs_satisfaction[pop] = 0.375f;
						break;
					}
					break;
				}
				c.nation.tariffs[n] = r.tariffs;
				c.nation.administrative_efficiency[n] = 1.0f;
				if(r.treasury > 0.0f) {
					c.nation.stockpiles.get(n, economy::money) = r.treasury;
					c.nation.is_debt_spending.set(n, false);
					c.nation.construction_spending[n] = 100;
					c.nation.land_spending[n] = 100;
				}
				for(auto t : c.pop_type_range()) {
					c.nation.life_needs_costs.get(n, t) = 0.0f;
					c.nation.everyday_needs_costs.get(n, t) = 0.0f;
					c.nation.luxury_needs_costs.get(n, t) = 0.0f;
				}
				for(uint32_t i = 1; i < c.commodity_size(); ++i) {
					auto const k = dcon::commodity_id::from_index(int32_t(i));
					c.nation.real_demand.get(n, k) = 5.0f;
					c.nation.domestic_market_pool.get(n, k) = r.own;
					if(r.stock > 0.0f && i % 3 == 1) {
						c.nation.domestic_market_pool.get(n, k) = n == nations[0] ? r.leader_own : 0.0f;
						c.nation.drawing_on_stockpiles.set(n, k, true);
						c.nation.stockpiles.get(n, k) = r.stock;
					}
				}
			}
			for(uint32_t i = 1; i < c.commodity_size(); ++i)
				c.commodity.global_market_pool[dcon::commodity_id::from_index(int32_t(i))] =
					r.plenty_world > 0.0f && i % 3 == 1 ? r.plenty_world : r.world;
			// The factories stand in the second nation's first province, which a sphere member's turn
			// worked out again must put back: their scales differ from case to case.
			for(auto f : c.factory_range()) {
				c.factory_set_province(f, *c.province_ownership_of_nation(nations[1]).begin());
				c.factory.production_scale[f] = 0.2f + 0.1f * float(r.members) + 0.05f * float(f.index() % 3);
			}
		}
		auto take = [&](sys::state& ws) {
			auto const& c = ws.container;
			std::vector<uint32_t> bits;
			auto goods = [&](auto const& column, dcon::nation_id n) {
				append_bits(bits, c.commodity_size(), [&](uint32_t i) { return column.get(n, dcon::commodity_id::from_index(int32_t(i))); });
			};
			for(auto n : nations) {
				for(auto const* column : {&c.nation.effective_prices, &c.nation.real_demand, &c.nation.intermediate_demand,
						&c.nation.domestic_market_pool, &c.nation.demand_satisfaction, &c.nation.imports, &c.nation.stockpiles,
						&c.nation.artisan_actual_production})
					goods(*column, n);
				for(auto t : c.pop_type_range())
					bits.push_back(std::bit_cast<uint32_t>(c.nation.everyday_needs_costs.get(n, t)));
				bits.push_back(std::bit_cast<uint32_t>(c.nation.private_investment[n]));
				bits.push_back(std::bit_cast<uint32_t>(c.nation.spending_level[n]));
			}
			for(auto k : c.commodity_range()) {
				bits.push_back(std::bit_cast<uint32_t>(c.commodity.global_market_pool[k]));
				for(uint32_t j = 0; j < c.commodity.demand_by_category.key_count(); ++j)
					bits.push_back(std::bit_cast<uint32_t>(c.commodity.demand_by_category.get(k, dcon::demand_category_key::from_index(int32_t(j)))));
			}
			for(auto pop : c.pop_range()) {
				bits.push_back(std::bit_cast<uint32_t>(c.pop.life_needs_satisfaction[pop]));
				bits.push_back(std::bit_cast<uint32_t>(c.pop.everyday_needs_satisfaction[pop]));
				bits.push_back(std::bit_cast<uint32_t>(c.pop.luxury_needs_satisfaction[pop]));
			}
			for(auto f : c.factory_range())
				bits.push_back(std::bit_cast<uint32_t>(c.factory.production_scale[f]));
			return bits;
		};

		// A turn is worked out again where its prices at its place differ in any bit from those of the
		// pools as the pass found them, which every turn is first worked out at.
		auto const& pc = plain->container;
		auto prices_of = [&](dcon::nation_id n) {
			std::vector<uint32_t> bits;
			append_bits(bits, pc.commodity_size(),
				[&](uint32_t i) { return pc.nation.effective_prices.get(n, dcon::commodity_id::from_index(int32_t(i))); });
			return bits;
		};
		std::vector<std::vector<uint32_t>> found_prices;
		for(auto n : nations) {
			economy::update_effective_prices(*plain, n);
			found_prices.push_back(prices_of(n));
		}
		economy::needs_index index;
		index.build(*plain);
		uint32_t moved_turns = 0;
		for(size_t i = 0; i < nations.size(); ++i) {
			work_out_market_turn(*plain, nations[i], index);
			moved_turns += prices_of(nations[i]) != found_prices[i] ? 1 : 0;
			economy::clear_national_market(*plain, nations[i], economy::import_price_multiplier(*plain, nations[i]));
		}
		nation_blocks blocks;
		blocks.build(*fast);
		uint32_t const again = run_ranked_market_pass(*fast, index, blocks);
		EXPECT_EQ(take(*fast), take(*plain));
		EXPECT_EQ(again, moved_turns);
		if(r.least_again > 0)
			EXPECT_GE(again, r.least_again);
		else
			EXPECT_EQ(again, 0u);

		auto category_bits = [](sys::state const& ws) {
			auto const& sums = ws.container.commodity.demand_by_category;
			std::vector<uint32_t> bits;
			for(auto k : ws.container.commodity_range())
				for(uint32_t j = 0; j < sums.key_count(); ++j)
					bits.push_back(std::bit_cast<uint32_t>(sums.get(k, dcon::demand_category_key::from_index(int32_t(j)))));
			return bits;
		};
		auto const found = category_bits(*parts);
		auto& pass = market_pass_of_thread();
		size_market_pass(*parts, pass);
		for(uint32_t part = market_pass_start_parts; part-- > 0;)
			start_market_pass_part(*parts, pass, part);
		EXPECT_EQ(run_started_market_pass(*parts, pass, index, blocks), again);
		// The demand by category is added by the finishing tasks alone, at least one a category, once
		// every turn is final (worked out again or not): until then the sums are those the day found.
		size_t const finishing = market_pass_finishing_tasks(pass);
		EXPECT_GE(finishing, size_t(parts->container.commodity.demand_by_category.key_count()));
		EXPECT_EQ(category_bits(*parts), found);
		for(size_t t = finishing; t-- > 0;)
			finish_market_pass_task(*parts, pass, t);
		EXPECT_EQ(take(*parts), take(*plain));

		// Each good's pools moved to its world pool by its last walk, the walks past a turn worked out
		// again put back first, leave what the world pools' update leaves after the pass. The work
		// beside it, in pieces taken from one counter beside the turns and then beside the goods'
		// walks, runs every piece once before the pass returns.
		auto run_moving_pools = [&](sys::state& ws, market_pass& with) {
			size_market_pass(ws, with);
			for(uint32_t part = 0; part < market_pass_start_parts; ++part)
				start_market_pass_part(ws, with, part);
			constexpr size_t pieces = 200;
			std::vector<std::atomic<uint32_t>> runs(pieces);
			std::atomic<size_t> next{ 0 };
			std::atomic<uint32_t> calls_beside_turns{ 0 };
			EXPECT_EQ(run_started_market_pass(ws, with, index, blocks, true, 3,
						  [&](std::atomic<uint32_t> const* running) {
							  calls_beside_turns.fetch_add(running ? 1u : 0u);
							  while(!running || running->load() != 0) {
								  size_t const piece = next.fetch_add(1);
								  if(piece >= pieces)
									  return;
								  runs[piece].fetch_add(1);
							  }
						  }),
				again);
			EXPECT_EQ(calls_beside_turns.load(), 3u);
			for(size_t i = 0; i < pieces; ++i)
				EXPECT_EQ(runs[i].load(), 1u) << "piece " << i;
			for(size_t t = 0; t < market_pass_finishing_tasks(with); ++t)
				finish_market_pass_task(ws, with, t);
		};
		run_moving_pools(*moved, pass);
		for(auto k : plain->container.commodity_range())
			economy::update_global_market_pool(*plain, k);
		EXPECT_EQ(take(*moved), take(*plain));

		// The pass keeps from call to call which turns' prices moved, and works those out only at their
		// place the next time: the parts and moved runs take the fast run's, and each case's first run
		// the last case's (the plenty case's turns then hold at their place). On a thread of its own the
		// pass has kept nothing, and its goods walk in index order: every third good's walk (whose prices
		// hold in the plenty world pool case) first passes the last rank and moves the good's pools,
		// and is put back when a later good's walk finds a price that moved.
		std::thread([&] { run_moving_pools(*fresh, market_pass_of_thread()); }).join();
		EXPECT_EQ(take(*fresh), take(*plain));
	}
}

// Held additions added to the sums equal every amount added to its sum as it was made: runs of
// lengths 1 to 7, goods repeated within and across groups of four runs, amounts whose sums round
// differently in any other order, and zeros of both signs (some runs nothing else), which are not
// held. A run's amounts are held one at a time, all at once, or in two parts one after the other.
TEST(category_additions, held_amounts_reach_each_sum_in_the_order_made) {
	category_additions held;
	// Cleared and filled again with other, fewer amounts: only the new ones count.
	for(bool const second : {false, true}) {
		SCOPED_TRACE(second ? "filled again" : "first filled");
		held.clear();
		float expected[2][6] = {};
		size_t nonzero[2] = {};
		uint32_t state = second ? 777u : 12345u;
		auto next = [&] {
			state = state * 1664525u + 1013904223u;
			return state >> 8;
		};
		for(int32_t run = 0; run < (second ? 150 : 400); ++run) {
			uint16_t const category = uint16_t(next() % 2);
			// Mostly goods unlike their neighbours', now and then the same one again.
			uint16_t const good = uint16_t(next() % 6);
			uint32_t const count = 1 + next() % 7;
			float amounts[7];
			bool const zeros_only = next() % 10 == 0;
			for(uint32_t i = 0; i < count; ++i) {
				uint32_t const kind = next() % 8;
				amounts[i] = zeros_only || kind < 2 ? 0.0f
					: kind == 2                     ? -0.0f
													: std::ldexp(float(next() % 1000 + 1), int32_t(next() % 40) - 20);
				expected[category][good] += amounts[i];
				nonzero[category] += amounts[i] != 0.0f ? 1 : 0;
			}
			std::span<float const> const all(amounts, count);
			switch(run % 3) {
			case 0:
				for(float const amount : all)
					held.add(good, category, std::span<float const>(&amount, 1));
				break;
			case 1:
				held.add(good, category, all);
				break;
			default:
				held.add(good, category, all.first(count / 2));
				held.add(good, category, all.subspan(count / 2));
				break;
			}
		}
		// Whole, and split into the goods below 2 and from 2 up (either part first), as the pass splits a
		// category's goods between tasks.
		for(uint16_t category = 0; category < 2; ++category) {
			EXPECT_EQ(held.amounts_of(category), nonzero[category]) << "category " << category;
			float whole[6] = {}, low_first[6] = {}, high_first[6] = {};
			held.apply_category_to(whole, category, 0, 6);
			held.apply_category_to(low_first, category, 0, 2);
			held.apply_category_to(low_first, category, 2, 6);
			held.apply_category_to(high_first, category, 2, 6);
			held.apply_category_to(high_first, category, 0, 2);
			for(int32_t g = 0; g < 6; ++g) {
				uint32_t const bits = std::bit_cast<uint32_t>(expected[category][g]);
				EXPECT_EQ(std::bit_cast<uint32_t>(whole[g]), bits) << "category " << category << ", good " << g;
				EXPECT_EQ(std::bit_cast<uint32_t>(low_first[g]), bits) << "split, category " << category << ", good " << g;
				EXPECT_EQ(std::bit_cast<uint32_t>(high_first[g]), bits) << "split, category " << category << ", good " << g;
			}
		}
	}
}

// Runs whose goods ascend (a turn's usual order) are found by their goods: each part of the goods,
// empty parts and parts past the last good included, gets exactly its goods' amounts in the order
// made and leaves every other sum alone. A good below the last run's turns the list back to reading
// every run, and clearing makes it ascending again.
TEST(category_additions, ascending_runs_are_found_by_their_goods) {
	constexpr uint16_t category = 0;
	constexpr uint32_t goods = 12;
	// The amounts added to each good, one add call after another; some goods come twice in a row
	// (one run), goods 0, 2, 5, 6, 8 and 10 to 11 get none.
	struct addition {
		uint16_t good;
		std::vector<float> amounts;
	};
	std::vector<addition> const ascending = {
		{1, {1.0f, 1e-8f, 3.0f}},
		{3, {1e8f, 1.0f}},
		{3, {-1e8f, 0.5f}},
		{4, {2.0f}},
		{7, {1e-7f, 1e7f, -1e7f}},
		{9, {0.25f, 0.0f, 0.125f}},
	};
	std::vector<addition> const turned_back = {
		{2, {5.0f, 1e-6f}},
		{9, {1e9f, -1e9f}},
		{1, {0.75f}},
	};
	struct part {
		uint32_t first, last;
	};
	part const parts[] = {{0, goods}, {0, 1}, {1, 2}, {2, 4}, {3, 4}, {4, 8}, {5, 7}, {8, 10}, {10, goods}};
	category_additions held;
	std::vector<addition> made;
	auto add_all = [&](std::vector<addition> const& list) {
		for(auto const& a : list) {
			held.add(a.good, category, a.amounts);
			made.push_back(a);
		}
	};
	auto check = [&](char const* when) {
		SCOPED_TRACE(when);
		float expected[goods];
		std::fill(std::begin(expected), std::end(expected), -3.0f);
		for(auto const& a : made)
			for(float v : a.amounts)
				expected[a.good] += v;
		for(auto const& p : parts) {
			float sums[goods];
			std::fill(std::begin(sums), std::end(sums), -3.0f);
			held.apply_category_to(sums, category, p.first, p.last);
			for(uint32_t g = 0; g < goods; ++g) {
				float const want = g >= p.first && g < p.last ? expected[g] : -3.0f;
				EXPECT_EQ(std::bit_cast<uint32_t>(sums[g]), std::bit_cast<uint32_t>(want))
					<< "part [" << p.first << ", " << p.last << "), good " << g;
			}
		}
	};
	add_all(ascending);
	EXPECT_TRUE(held.by_category[category].ascending);
	EXPECT_EQ(held.by_category[category].runs.size(), 5u) << "the two additions to good 3 make one run";
	check("ascending");
	add_all(turned_back);
	EXPECT_FALSE(held.by_category[category].ascending);
	check("turned back");
	held.clear();
	made.clear();
	add_all(ascending);
	EXPECT_TRUE(held.by_category[category].ascending);
	check("cleared and ascending again");
}

INSTANTIATE_TEST_SUITE_P(workers, market_pass_reference, ::testing::Values(1u, 4u));

} // namespace

} // namespace economy_market_pass_reference_test
