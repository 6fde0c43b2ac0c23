// Pop needs: the price of each pop type's baskets, the pops' consumption and satisfaction, the needs
// demand of a nation, how well its market served each basket, and the drift of the basket weights.
#include "gamerules/economy/economy.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"

namespace economy {

namespace {

using nmod = sys::national_mod_offsets;

using production_detail::national_value;

// 1 + the nation's needs modifier of a basket for a stratum (0 poor, 1 middle, 2 rich).
struct strata_factors {
	float life[3];
	float everyday[3];
	float luxury[3];
};

strata_factors needs_factors(sys::state const& ws, dcon::nation_id n) noexcept {
	strata_factors f{};
	f.life[0] = 1.0f + national_value(ws, n, nmod::poor_life_needs);
	f.life[1] = 1.0f + national_value(ws, n, nmod::middle_life_needs);
	f.life[2] = 1.0f + national_value(ws, n, nmod::rich_life_needs);
	f.everyday[0] = 1.0f + national_value(ws, n, nmod::poor_everyday_needs);
	f.everyday[1] = 1.0f + national_value(ws, n, nmod::middle_everyday_needs);
	f.everyday[2] = 1.0f + national_value(ws, n, nmod::rich_everyday_needs);
	f.luxury[0] = 1.0f + national_value(ws, n, nmod::poor_luxury_needs);
	f.luxury[1] = 1.0f + national_value(ws, n, nmod::middle_luxury_needs);
	f.luxury[2] = 1.0f + national_value(ws, n, nmod::rich_luxury_needs);
	return f;
}

uint32_t strata_of(sys::state const& ws, dcon::pop_type_id t) noexcept {
	return std::min(uint32_t(ws.container.pop_type.strata[t]), 2u);
}

// Per pop type totals of one call of the consumption pass: the thread's own, sized once.
struct consumption_scratch {
	std::vector<float> life;
	std::vector<float> everyday;
	std::vector<float> luxury;
	void reset(uint32_t types) {
		life.assign(types, 0.0f);
		everyday.assign(types, 0.0f);
		luxury.assign(types, 0.0f);
	}
};
thread_local consumption_scratch scratch;

// One pop's part of its nation's consumption: its type (none for a pop that takes no part), the demand
// weights it adds to its type's totals and what it invests. Kept in the order the nation's pops are
// walked (province by province), written by the pass over the pops and added up in that order after it.
struct pop_consumption {
	dcon::pop_type_id type;
	float life;
	float everyday;
	float luxury;
	float invested;
};
thread_local std::vector<pop_consumption> pop_results;
thread_local std::vector<uint32_t> province_offsets;
thread_local bool consuming = false;

// Owners with at least this many provinces have their pops' consumption worked out in parallel.
constexpr size_t parallel_consumption_provinces = 24;

// The raw value of one basket: 1 when the money covers the cost, else the covered share.
float covered(float money, float cost) noexcept {
	return money < cost ? money / cost : 1.0f;
}

// Smooths a basket's satisfaction and returns the pop's demand weight for it.
float smooth(float& satisfaction, float raw) noexcept {
	float const old = satisfaction;
	float const weight = 0.9f * std::clamp(old, 0.0f, 1.0f) + 0.1f * raw;
	satisfaction = std::clamp(0.9f * old + 0.01f * raw, 0.0f, 1.0f);
	return std::clamp(weight, 0.0f, 1.0f);
}

// Whether a product that has a zero factor and these other factors is a zero: then a basket term
// whose need amount is zero adds nothing to a sum and can be left out (a sum started at +0 never
// becomes -0, and adding ±0 leaves any other value as it is).
bool all_finite(std::initializer_list<float> factors) noexcept {
	bool finite = true;
	for(float v : factors)
		finite = finite && std::isfinite(v);
	return finite;
}

// Whether the good is in none of the pop type's baskets.
bool needs_none(sys::state const& ws, dcon::pop_type_id t, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	return c.pop_type.life_needs.get(t, k) == 0.0f && c.pop_type.everyday_needs.get(t, k) == 0.0f &&
		c.pop_type.luxury_needs.get(t, k) == 0.0f;
}

struct consumption_inputs {
	dcon::nation_id n;
	float factor;
	bool investing;
	dcon::pop_type_id capitalists;
	dcon::pop_type_id aristocrats;
};

bool invests(consumption_inputs const& in, dcon::pop_type_id t) noexcept {
	return in.investing && (t == in.capitalists || t == in.aristocrats);
}

// The consumption of the pops of one province: their satisfactions and their entries, from `results` on.
void consume_in_province(sys::state& ws, consumption_inputs const& in, dcon::province_id p,
	pop_consumption* results) noexcept {
	auto& c = ws.container;
	auto const& d = ws.defines;
	auto const n = in.n;
	float const factor = in.factor;
	for(auto pop : c.pop_location_of_province(p)) {
		auto& r = *results++;
		auto const t = c.pop.poptype[pop];
		r.type = t;
		if(!t)
			continue;
		float const size = c.pop.size[pop];
		float money = c.pop.savings[pop];
		float const life_cost = size * c.nation.life_needs_costs.get(n, t) * factor;
		float const everyday_cost = size * c.nation.everyday_needs_costs.get(n, t) * factor;
		float const luxury_cost = size * c.nation.luxury_needs_costs.get(n, t) * factor;

		float life = covered(money, life_cost);
		money = std::max(money - std::min(life_cost, money), 0.0f);

		r.invested = 0.0f;
		if(invests(in, t)) {
			float const share = t == in.capitalists ? d.bramo_invest_capitalist : d.bramo_invest_aristocrat;
			r.invested = money * share;
			money -= r.invested;
		}

		float everyday = money < everyday_cost ? std::max(money / everyday_cost, 0.0f) : 1.0f;
		money -= std::min(everyday_cost, money);
		float luxury = money < luxury_cost ? std::max(money / luxury_cost, 0.0f) : 1.0f;
		money -= std::min(luxury_cost, money);

		if(money > 0.0f) {
			life += money * d.bramo_needs_lf_spend / std::max(life_cost, 0.001f);
			everyday += money * d.bramo_needs_ev_spend / std::max(everyday_cost, 0.001f);
			luxury += money * d.bramo_needs_lx_spend / std::max(luxury_cost, 0.001f);
		}

		r.life = size * smooth(c.pop.life_needs_satisfaction[pop], life) * factor;
		r.everyday = size * smooth(c.pop.everyday_needs_satisfaction[pop], everyday) * factor;
		r.luxury = size * smooth(c.pop.luxury_needs_satisfaction[pop], luxury) * factor;
	}
}

} // namespace

bool commodity_available(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	if(c.commodity.is_available_from_start.get(k))
		return true;
	auto const f = c.commodity.key_factory[k];
	return f && c.nation.active_building.get(n, f);
}

void initialize_needs_weights(sys::state& ws, dcon::nation_id n) noexcept {
	auto& c = ws.container;
	uint32_t const count = c.commodity_size();
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!commodity_available(ws, n, k))
			continue;
		if(c.commodity.is_life_need.get(k))
			c.nation.life_needs_weights.get(n, k) = 1.0f;
		if(c.commodity.is_everyday_need.get(k))
			c.nation.everyday_needs_weights.get(n, k) = 1.0f;
		if(c.commodity.is_luxury_need.get(k))
			c.nation.luxury_needs_weights.get(n, k) = 1.0f;
	}
}

void populate_needs_costs(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor) noexcept {
	auto& c = ws.container;
	auto const f = needs_factors(ws, n);
	auto const& d = ws.defines;
	uint32_t const count = c.commodity_size();
	uint32_t const types = c.pop_type_size();
	bool const factors_finite = all_finite({goods_factor, invention_factor, f.life[0], f.life[1], f.life[2], f.everyday[0],
		f.everyday[1], f.everyday[2], f.luxury[0], f.luxury[1], f.luxury[2], d.bramo_lf_needs_scale, d.bramo_ev_needs_scale,
		d.bramo_lx_needs_scale});
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!commodity_available(ws, n, k))
			continue;
		float const price = c.nation.effective_prices.get(n, k);
		float const lw = c.nation.life_needs_weights.get(n, k);
		float const ew = c.nation.everyday_needs_weights.get(n, k);
		float const xw = c.nation.luxury_needs_weights.get(n, k);
		bool const skip_unneeded = factors_finite && all_finite({price, lw, ew, xw});
		for(uint32_t j = 0; j < types; ++j) {
			auto const t = dcon::pop_type_id::from_index(int32_t(j));
			if(skip_unneeded && needs_none(ws, t, k))
				continue;
			uint32_t const s = strata_of(ws, t);
			c.nation.life_needs_costs.get(n, t) +=
				price * c.pop_type.life_needs.get(t, k) * goods_factor * f.life[s] * lw * d.bramo_lf_needs_scale;
			c.nation.everyday_needs_costs.get(n, t) += price * c.pop_type.everyday_needs.get(t, k) * goods_factor *
				invention_factor * f.everyday[s] * ew * d.bramo_ev_needs_scale;
			c.nation.luxury_needs_costs.get(n, t) += price * c.pop_type.luxury_needs.get(t, k) * goods_factor *
				invention_factor * f.luxury[s] * xw * d.bramo_lx_needs_scale;
		}
	}
}

void update_pop_consumption(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor) noexcept {
	auto& c = ws.container;
	auto const& d = ws.defines;
	ENGINE_ASSERT(!consuming, "the consumption pass is not re-entrant on one thread");
	consuming = true;
	uint32_t const types = c.pop_type_size();
	scratch.reset(types);
	consumption_inputs in;
	in.n = n;
	in.factor = d.zv_pop_consumption_factor;
	in.investing = c.nation.is_civilized.get(n) &&
		(c.nation.combined_issue_rules[n] & (culture::issue_rule::pop_build_factory | culture::issue_rule::pop_expand_factory)) != 0;
	in.capitalists = ws.culture_definitions.capitalists;
	in.aristocrats = ws.culture_definitions.rgo_owner;

	auto const provinces = c.province_ownership_of_nation(n);
	province_offsets.resize(provinces.size());
	uint32_t pops = 0;
	for(size_t i = 0; i < provinces.size(); ++i) {
		province_offsets[i] = pops;
		pops += uint32_t(c.pop_location_of_province(provinces[i]).size());
	}
	if(pop_results.size() < pops)
		pop_results.resize(pops);

	// Each pop's part is its own; only the sums below are taken in pop order.
	pop_consumption* results = pop_results.data();
	uint32_t const* offsets = province_offsets.data();
	auto consume = [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			consume_in_province(ws, in, provinces[i], results + offsets[i]);
	};
	if(provinces.size() >= parallel_consumption_provinces)
		parallel::for_each_range(0, provinces.size(), consume);
	else
		consume(0, provinces.size());

	float invested = c.nation.private_investment[n];
	for(uint32_t i = 0; i < pops; ++i) {
		auto const& r = results[i];
		if(!r.type)
			continue;
		if(invests(in, r.type))
			invested += r.invested;
		size_t const ti = size_t(r.type.index());
		scratch.life[ti] += r.life;
		scratch.everyday[ti] += r.everyday;
		scratch.luxury[ti] += r.luxury;
	}
	c.nation.private_investment[n] = invested;

	auto const f = needs_factors(ws, n);
	bool const factors_finite = all_finite({goods_factor, invention_factor, f.life[0], f.life[1], f.life[2], f.everyday[0],
		f.everyday[1], f.everyday[2], f.luxury[0], f.luxury[1], f.luxury[2], d.bramo_lf_needs_scale, d.bramo_ev_needs_scale,
		d.bramo_lx_needs_scale}) &&
		std::all_of(scratch.life.begin(), scratch.life.end(), [](float v) { return std::isfinite(v); }) &&
		std::all_of(scratch.everyday.begin(), scratch.everyday.end(), [](float v) { return std::isfinite(v); }) &&
		std::all_of(scratch.luxury.begin(), scratch.luxury.end(), [](float v) { return std::isfinite(v); });
	auto const pops_needs = dcon::demand_category_key::from_index(int32_t(demand_category::pop_needs));
	uint32_t const count = c.commodity_size();
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!commodity_available(ws, n, k))
			continue;
		float const lw = c.nation.life_needs_weights.get(n, k);
		float const ew = c.nation.everyday_needs_weights.get(n, k);
		float const xw = c.nation.luxury_needs_weights.get(n, k);
		bool const skip_unneeded = factors_finite && all_finite({lw, ew, xw});
		float& demand = c.nation.real_demand.get(n, k);
		float& world = c.commodity.demand_by_category.get(k, pops_needs);
		for(uint32_t j = 0; j < types; ++j) {
			auto const t = dcon::pop_type_id::from_index(int32_t(j));
			if(skip_unneeded && needs_none(ws, t, k))
				continue;
			uint32_t const s = strata_of(ws, t);
			float const life = scratch.life[j] * c.pop_type.life_needs.get(t, k) * goods_factor * f.life[s] * lw *
				d.bramo_lf_needs_scale;
			float const everyday = scratch.everyday[j] * c.pop_type.everyday_needs.get(t, k) * goods_factor *
				invention_factor * f.everyday[s] * ew * d.bramo_ev_needs_scale;
			float const luxury = scratch.luxury[j] * c.pop_type.luxury_needs.get(t, k) * goods_factor * invention_factor *
				f.luxury[s] * xw * d.bramo_lx_needs_scale;
			demand += life;
			demand += everyday;
			demand += luxury;
			world += life;
			world += everyday;
			world += luxury;
		}
	}
	consuming = false;
}

basket_satisfaction market_satisfaction_by_pop_type(sys::state const& ws, dcon::nation_id n, dcon::pop_type_id t) noexcept {
	auto const& c = ws.container;
	float life_served = 0.0f, life_total = 0.0f;
	float everyday_served = 0.0f, everyday_total = 0.0f;
	float luxury_served = 0.0f, luxury_total = 0.0f;
	uint32_t const count = c.commodity_size();
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!commodity_available(ws, n, k))
			continue;
		float const sat = c.nation.demand_satisfaction.get(n, k);
		float const life = c.pop_type.life_needs.get(t, k) * c.nation.life_needs_weights.get(n, k);
		float const everyday = c.pop_type.everyday_needs.get(t, k) * c.nation.everyday_needs_weights.get(n, k);
		float const luxury = c.pop_type.luxury_needs.get(t, k) * c.nation.luxury_needs_weights.get(n, k);
		life_served += life * sat;
		life_total += life;
		everyday_served += everyday * sat;
		everyday_total += everyday;
		luxury_served += luxury * sat;
		luxury_total += luxury;
	}
	basket_satisfaction r;
	r.life = life_total > 0.0f ? life_served / life_total : 1.0f;
	r.everyday = everyday_total > 0.0f ? everyday_served / everyday_total : 1.0f;
	r.luxury = luxury_total > 0.0f ? luxury_served / luxury_total : 1.0f;
	return r;
}

namespace {

// One basket's weights drift toward 1 / sqrt(price), normalised to 1 on average over its goods.
template<typename need_bit, typename weights>
void drift_weights(sys::state& ws, dcon::nation_id n, need_bit const& is_need, weights& column) noexcept {
	auto& c = ws.container;
	float const speed = ws.defines.bramo_need_drift_speed;
	uint32_t const count = c.commodity_size();
	auto eligible = [&](dcon::commodity_id k) { return is_need.get(k) && commodity_available(ws, n, k); };
	auto raw = [&](dcon::commodity_id k) { return 1.0f / fast_sqrt(std::max(c.commodity.current_price[k], 0.001f)); };
	float sum = 0.0f;
	float goods = 0.0f;
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!eligible(k))
			continue;
		sum += raw(k);
		goods += 1.0f;
	}
	if(goods == 0.0f)
		return;
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!eligible(k))
			continue;
		float& w = column.get(n, k);
		w = speed * raw(k) / sum * goods + (1.0f - speed) * w;
	}
}

} // namespace

void update_needs_weights(sys::state& ws, dcon::nation_id n) noexcept {
	auto& c = ws.container;
	drift_weights(ws, n, c.commodity.is_life_need, c.nation.life_needs_weights);
	drift_weights(ws, n, c.commodity.is_everyday_need, c.nation.everyday_needs_weights);
	drift_weights(ws, n, c.commodity.is_luxury_need, c.nation.luxury_needs_weights);
}

} // namespace economy
