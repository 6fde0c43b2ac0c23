// Pop needs: the price of each pop type's baskets, the pops' consumption and satisfaction, the needs
// demand of a nation, how well its market served each basket, and the drift of the basket weights.
#include "gamerules/economy/economy.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/ve/ve.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/economy_ledger.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/assertion.hpp"

namespace economy {

namespace {

using nmod = sys::national_mod_offsets;

// A pop's demand weight for a basket is this x its old satisfaction (held within 0 and 1) + demand_weight_raw
// x what its money covers today.
inline constexpr float demand_weight_keep = 0.9f;
inline constexpr float demand_weight_raw = 0.1f;
// Its satisfaction becomes this x the old one + satisfaction_raw x what its money covers (0.01, not 0.1):
// a pop with no money loses a tenth of it a day.
inline constexpr float satisfaction_keep = 0.9f;
inline constexpr float satisfaction_raw = 0.01f;


// 1 + the nation's needs modifier of a basket for a stratum (0 poor, 1 middle, 2 rich).
struct strata_factors {
	float life[3];
	float everyday[3];
	float luxury[3];
};

strata_factors needs_factors(sys::state const& ws, dcon::nation_id n) noexcept {
	strata_factors f{};
	f.life[0] = 1.0f + nations::national_modifier(ws, n, nmod::poor_life_needs);
	f.life[1] = 1.0f + nations::national_modifier(ws, n, nmod::middle_life_needs);
	f.life[2] = 1.0f + nations::national_modifier(ws, n, nmod::rich_life_needs);
	f.everyday[0] = 1.0f + nations::national_modifier(ws, n, nmod::poor_everyday_needs);
	f.everyday[1] = 1.0f + nations::national_modifier(ws, n, nmod::middle_everyday_needs);
	f.everyday[2] = 1.0f + nations::national_modifier(ws, n, nmod::rich_everyday_needs);
	f.luxury[0] = 1.0f + nations::national_modifier(ws, n, nmod::poor_luxury_needs);
	f.luxury[1] = 1.0f + nations::national_modifier(ws, n, nmod::middle_luxury_needs);
	f.luxury[2] = 1.0f + nations::national_modifier(ws, n, nmod::rich_luxury_needs);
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
	std::vector<float> life_costs;
	std::vector<float> everyday_costs;
	std::vector<float> luxury_costs;
	std::vector<float> type_sums; // by type index: its life, everyday and luxury sums and a zero
	std::vector<float> terms; // one good's life, everyday and luxury terms of each type
	std::vector<float> terms4; // the same of four goods, one after another, each with one float more
	std::vector<float> strata_factors; // each type's life, everyday and luxury strata factors
	std::vector<uint8_t> dead; // by type index: the type's totals are zeros
	std::vector<uint8_t> strata; // by type index
	void reset(uint32_t types) {
		life.assign(types, 0.0f);
		everyday.assign(types, 0.0f);
		luxury.assign(types, 0.0f);
		life_costs.resize(types);
		everyday_costs.resize(types);
		luxury_costs.resize(types);
		type_sums.assign(size_t(types) * 4, 0.0f);
		terms.resize(size_t(types) * 3 + 1); // the last type's vector store writes one float past its terms
		terms4.resize(4 * (size_t(types) * 3 + 1));
		strata_factors.resize(size_t(types) * 3);
		dead.resize(types);
	}
};
thread_local consumption_scratch scratch;

thread_local bool consuming = false;

// A pop's demand weight for a basket, from its satisfaction before today and what its money covers.
float demand_weight(float old, float raw) noexcept {
	float const weight = demand_weight_keep * std::clamp(old, 0.0f, 1.0f) + demand_weight_raw * raw;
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

struct consumption_inputs {
	dcon::nation_id n;
	float factor;
	// The nation's basket costs by pop type, copied out of their columns.
	float const* life_costs;
	float const* everyday_costs;
	float const* luxury_costs;
	bool investing;
	dcon::pop_type_id capitalists;
	dcon::pop_type_id aristocrats;
	// The defines the weighing reads for every pop, read once.
	float invest_capitalist;
	float invest_aristocrat;
	float life_spend;
	float everyday_spend;
	float luxury_spend;
	// By type index, what the pops of four at a time read of their types: all bits set where the type
	// invests (else none) and the share of the money it would invest.
	int32_t invest_masks[dcon::detail::pop_type_kind::capacity];
	float invest_shares[dcon::detail::pop_type_kind::capacity];
	// By type index, the same four read together: the life, everyday and luxury costs and the share.
	alignas(16) float type_rows[dcon::detail::pop_type_kind::capacity][4];
};

bool invests(consumption_inputs const& in, dcon::pop_type_id t) noexcept {
	return in.investing && (t == in.capitalists || t == in.aristocrats);
}

// What one pop's money covers of its three baskets today, and what it invests on the way.
struct basket_raw {
	float life = 0.0f;
	float everyday = 0.0f;
	float luxury = 0.0f;
	float invested = 0.0f;
	bool invests = false;
};
// Each basket's covered share is worked out whether or not it is taken and then chosen, so that the
// money's comparisons cost no mispredicted branches; the values are those of the plain branches.
inline basket_raw pop_basket_raw(sys::state const& ws, consumption_inputs const& in, dcon::pop_id pop, size_t ti) noexcept {
	auto const& c = ws.container;
	float const factor = in.factor;
	auto const t = c.pop.poptype[pop];
	basket_raw r;
	float const size = c.pop.size[pop];
	float money = c.pop.savings[pop];
	float const life_cost = size * in.life_costs[ti] * factor;
	float const everyday_cost = size * in.everyday_costs[ti] * factor;
	float const luxury_cost = size * in.luxury_costs[ti] * factor;

	float const life_share = money / life_cost;
	float life = money < life_cost ? life_share : 1.0f;
	money = std::max(money - std::min(life_cost, money), 0.0f);

	if(invests(in, t)) {
		float const share = t == in.capitalists ? in.invest_capitalist : in.invest_aristocrat;
		float const amount = money * share;
		r.invested = amount;
		r.invests = true;
		money -= amount;
	}

	float const everyday_share = std::max(money / everyday_cost, 0.0f);
	float everyday = money < everyday_cost ? everyday_share : 1.0f;
	money -= std::min(everyday_cost, money);
	float const luxury_share = std::max(money / luxury_cost, 0.0f);
	float luxury = money < luxury_cost ? luxury_share : 1.0f;
	money -= std::min(luxury_cost, money);

	if(money > 0.0f) {
		life += money * in.life_spend / std::max(life_cost, 0.001f);
		everyday += money * in.everyday_spend / std::max(everyday_cost, 0.001f);
		luxury += money * in.luxury_spend / std::max(luxury_cost, 0.001f);
	}
	r.life = life;
	r.everyday = everyday;
	r.luxury = luxury;
	return r;
}

// Four pops' demand weights at once, lane by lane with the operations of `pop_basket_raw` and
// `demand_weight` (std::min(a, b) is ve::min(b, a) and std::max(a, b) is ve::max(b, a): the same
// operand is kept on ties and NaNs), so every lane has the bits of the scalar weighing.
struct weights4 {
	ve::fp_vector life;
	ve::fp_vector everyday;
	ve::fp_vector luxury;
};
struct pops4 {
	ve::fp_vector size;
	ve::fp_vector savings;
	ve::fp_vector life_cost;
	ve::fp_vector everyday_cost;
	ve::fp_vector luxury_cost;
	ve::fp_vector life_satisfaction;
	ve::fp_vector everyday_satisfaction;
	ve::fp_vector luxury_satisfaction;
	ve::vbitfield_type invests;
	ve::fp_vector invest_share;
};
inline ve::fp_vector clamp01(ve::fp_vector v) noexcept {
	return ve::max(ve::fp_vector(0.0f), ve::min(ve::fp_vector(1.0f), v));
}
inline ve::fp_vector demand_weight4(ve::fp_vector old, ve::fp_vector raw) noexcept {
	return clamp01(ve::fp_vector(demand_weight_keep) * clamp01(old) + ve::fp_vector(demand_weight_raw) * raw);
}
// What four pops' money covers of their baskets, and what those that invest invest on the way (zero
// in the other lanes).
struct raw4 {
	ve::fp_vector life;
	ve::fp_vector everyday;
	ve::fp_vector luxury;
	ve::fp_vector invested;
};
inline raw4 pop_basket_raw4(consumption_inputs const& in, pops4 const& p) noexcept {
	ve::fp_vector const zero(0.0f);
	ve::fp_vector const one(1.0f);
	ve::fp_vector const factor(in.factor);
	ve::fp_vector money = p.savings;
	ve::fp_vector const life_cost = p.size * p.life_cost * factor;
	ve::fp_vector const everyday_cost = p.size * p.everyday_cost * factor;
	ve::fp_vector const luxury_cost = p.size * p.luxury_cost * factor;

	ve::fp_vector life = ve::select(money < life_cost, money / life_cost, one);
	money = ve::max(zero, money - ve::min(money, life_cost));
	ve::fp_vector const amount = money * p.invest_share;
	ve::fp_vector const invested = ve::select(p.invests, amount, zero);
	money = ve::select(p.invests, money - amount, money);

	ve::fp_vector everyday = ve::select(money < everyday_cost, ve::max(zero, money / everyday_cost), one);
	money = money - ve::min(money, everyday_cost);
	ve::fp_vector luxury = ve::select(money < luxury_cost, ve::max(zero, money / luxury_cost), one);
	money = money - ve::min(money, luxury_cost);

	ve::fp_vector const least(0.001f);
	auto const left = money > zero;
	life = ve::select(left, life + money * ve::fp_vector(in.life_spend) / ve::max(least, life_cost), life);
	everyday = ve::select(left, everyday + money * ve::fp_vector(in.everyday_spend) / ve::max(least, everyday_cost), everyday);
	luxury = ve::select(left, luxury + money * ve::fp_vector(in.luxury_spend) / ve::max(least, luxury_cost), luxury);
	return {life, everyday, luxury, invested};
}
inline weights4 pop_demand_weights4(consumption_inputs const& in, pops4 const& p) noexcept {
	auto const r = pop_basket_raw4(in, p);
	return {demand_weight4(p.life_satisfaction, r.life), demand_weight4(p.everyday_satisfaction, r.everyday),
		demand_weight4(p.luxury_satisfaction, r.luxury)};
}

// The typed pops of a nation's provinces in walk order, four at a time: body(group) with the lanes'
// pops, their types and their inputs; lanes past the count repeat the first pop and are not used.
struct pop_group4 {
	dcon::pop_id pops[4];
	uint32_t kinds[4];
	int32_t count = 0;
	pops4 in;
};
template<typename F>
void for_each_pop_group4(sys::state const& ws, consumption_inputs const& in, dcon::nation_id n, F const& body) noexcept {
	auto const& c = ws.container;
	pop_group4 g;
	auto const weigh = [&](int32_t count) {
		g.count = count;
		// The lanes are put together in registers: four scalar stores read back as one vector would
		// stall on the store buffer.
		dcon::pop_id const p0 = g.pops[0];
		dcon::pop_id const p1 = g.pops[count > 1 ? 1 : 0];
		dcon::pop_id const p2 = g.pops[count > 2 ? 2 : 0];
		dcon::pop_id const p3 = g.pops[count > 3 ? 3 : 0];
		uint32_t const k0 = g.kinds[0];
		uint32_t const k1 = g.kinds[count > 1 ? 1 : 0];
		uint32_t const k2 = g.kinds[count > 2 ? 2 : 0];
		uint32_t const k3 = g.kinds[count > 3 ? 3 : 0];
		auto const of_pops = [&](auto const& column) {
			return ve::fp_vector(column[p0], column[p1], column[p2], column[p3]);
		};
		// The four types' rows, turned into a vector of each input.
		__m128 life_cost = _mm_load_ps(in.type_rows[k0]);
		__m128 everyday_cost = _mm_load_ps(in.type_rows[k1]);
		__m128 luxury_cost = _mm_load_ps(in.type_rows[k2]);
		__m128 share = _mm_load_ps(in.type_rows[k3]);
		_MM_TRANSPOSE4_PS(life_cost, everyday_cost, luxury_cost, share);
		auto const* const masks = in.invest_masks;
		g.in = pops4{of_pops(c.pop.size), of_pops(c.pop.savings), ve::fp_vector(life_cost), ve::fp_vector(everyday_cost),
			ve::fp_vector(luxury_cost), of_pops(c.pop.life_needs_satisfaction), of_pops(c.pop.everyday_needs_satisfaction),
			of_pops(c.pop.luxury_needs_satisfaction),
			ve::vbitfield_type(_mm_set_epi32(masks[k3], masks[k2], masks[k1], masks[k0])), ve::fp_vector(share)};
		body(g);
	};
	int32_t filled = 0;
	auto const provinces = c.province_ownership_of_nation(n);
	for(size_t j = 0; j < provinces.size(); ++j) {
		// The next province's pops' lines, mostly last written on other threads, are fetched while
		// this one's are weighed.
		if(j + 1 < provinces.size()) {
			for(auto pop : c.pop_location_of_province(provinces[j + 1])) {
				__builtin_prefetch(&c.pop.size[pop]);
				__builtin_prefetch(&c.pop.savings[pop]);
				__builtin_prefetch(&c.pop.life_needs_satisfaction[pop], 1);
				__builtin_prefetch(&c.pop.everyday_needs_satisfaction[pop], 1);
				__builtin_prefetch(&c.pop.luxury_needs_satisfaction[pop], 1);
			}
		}
		for(auto pop : c.pop_location_of_province(provinces[j])) {
			auto const t = c.pop.poptype[pop];
			if(!t)
				continue;
			g.pops[filled] = pop;
			g.kinds[filled] = uint32_t(t.index());
			if(++filled == 4) {
				weigh(4);
				filled = 0;
			}
		}
	}
	if(filled > 0)
		weigh(filled);
}

// The consumption of a nation's pops, four at a time with the operations of `pop_basket_raw` and
// `demand_weight`: each satisfaction moves to satisfaction_keep x the old one + satisfaction_raw x what
// the money covers (held within 0 and 1), and the demand weights and investment are added to the
// nation's totals in pop order.
void consume_pops(sys::state& ws, consumption_inputs const& in, dcon::nation_id n, float& invested) noexcept {
	auto& c = ws.container;
	ve::fp_vector const factor(in.factor);
	ve::fp_vector const keep(satisfaction_keep);
	ve::fp_vector const raw_share(satisfaction_raw);
	// Each type's life, everyday and luxury sums side by side in one vector (and a fourth lane of
	// zeros): every lane adds its pops' weights in pop order, as three sums would.
	float* const sums = scratch.type_sums.data();
	for_each_pop_group4(ws, in, n, [&](pop_group4 const& g) {
		pops4 const& p = g.in;
		auto const r = pop_basket_raw4(in, p);
		__m128 life = (p.size * demand_weight4(p.life_satisfaction, r.life) * factor).v;
		__m128 everyday = (p.size * demand_weight4(p.everyday_satisfaction, r.everyday) * factor).v;
		__m128 luxury = (p.size * demand_weight4(p.luxury_satisfaction, r.luxury) * factor).v;
		__m128 none = _mm_setzero_ps();
		_MM_TRANSPOSE4_PS(life, everyday, luxury, none); // now each holds one lane's pop's three weights
		alignas(16) float weights[4][4];
		_mm_store_ps(weights[0], life);
		_mm_store_ps(weights[1], everyday);
		_mm_store_ps(weights[2], luxury);
		_mm_store_ps(weights[3], none);
		alignas(16) float lanes[4][4];
		_mm_store_ps(lanes[0], clamp01(keep * p.life_satisfaction + raw_share * r.life).v);
		_mm_store_ps(lanes[1], clamp01(keep * p.everyday_satisfaction + raw_share * r.everyday).v);
		_mm_store_ps(lanes[2], clamp01(keep * p.luxury_satisfaction + raw_share * r.luxury).v);
		_mm_store_ps(lanes[3], r.invested.v);
		uint32_t const investing = p.invests.bits();
		for(int32_t j = 0; j < g.count; ++j) {
			auto const pop = g.pops[j];
			uint32_t const ti = g.kinds[j];
			if(investing >> j & 1u)
				invested += lanes[3][j];
			float* const sum = sums + size_t(ti) * 4;
			_mm_storeu_ps(sum, _mm_add_ps(_mm_loadu_ps(sum), _mm_load_ps(weights[j])));
			c.pop.life_needs_satisfaction[pop] = lanes[0][j];
			c.pop.everyday_needs_satisfaction[pop] = lanes[1][j];
			c.pop.luxury_needs_satisfaction[pop] = lanes[2][j];
		}
	});
}

// A nation's factors of one good's basket terms: a type's term is its first factor (the good's price
// for a basket cost, the type's total of the day for a demand) x the type's need x these, multiplied in
// this order.
struct basket_factors {
	float goods_factor = 0.0f;
	float invention_factor = 0.0f;
	strata_factors f{};
	float lw = 0.0f, ew = 0.0f, xw = 0.0f; // the nation's weights of the good
	float life_scale = 0.0f, everyday_scale = 0.0f, luxury_scale = 0.0f;
};
basket_factors basket_factors_of(sys::state const& ws, float goods_factor, float invention_factor, strata_factors const& f) noexcept {
	auto const& d = ws.defines;
	basket_factors m;
	m.goods_factor = goods_factor;
	m.invention_factor = invention_factor;
	m.f = f;
	m.life_scale = d.bramo_lf_needs_scale;
	m.everyday_scale = d.bramo_ev_needs_scale;
	m.luxury_scale = d.bramo_lx_needs_scale;
	return m;
}
// Whether every factor but the weights is finite.
bool factors_finite(basket_factors const& m) noexcept {
	auto const& f = m.f;
	return all_finite({m.goods_factor, m.invention_factor, f.life[0], f.life[1], f.life[2], f.everyday[0], f.everyday[1],
		f.everyday[2], f.luxury[0], f.luxury[1], f.luxury[2], m.life_scale, m.everyday_scale, m.luxury_scale});
}
// The nation's weights of good k, into the factors.
void weigh_good(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k, basket_factors& m) noexcept {
	auto const& c = ws.container;
	m.lw = c.nation.life_needs_weights.get(n, k);
	m.ew = c.nation.everyday_needs_weights.get(n, k);
	m.xw = c.nation.luxury_needs_weights.get(n, k);
}

// One pop type's terms of the three baskets for a good.
struct basket_terms {
	float life;
	float everyday;
	float luxury;
};
inline basket_terms terms_of_type(basket_factors const& m, uint32_t s, float life_first, float everyday_first,
	float luxury_first, float life_need, float everyday_need, float luxury_need) noexcept {
	return {life_first * life_need * m.goods_factor * m.f.life[s] * m.lw * m.life_scale,
		everyday_first * everyday_need * m.goods_factor * m.invention_factor * m.f.everyday[s] * m.ew * m.everyday_scale,
		luxury_first * luxury_need * m.goods_factor * m.invention_factor * m.f.luxury[s] * m.xw * m.luxury_scale};
}

// The types' needs of one good and their strata, by type index.
struct good_needs {
	float const* life;
	float const* everyday;
	float const* luxury;
	uint8_t const* strata;
};
good_needs needs_of_good(sys::state const& ws, dcon::commodity_id k, uint8_t const* strata) noexcept {
	auto const& c = ws.container;
	return {c.pop_type.life_needs.values(k.value) + 1, c.pop_type.everyday_needs.values(k.value) + 1,
		c.pop_type.luxury_needs.values(k.value) + 1, strata};
}
// The types' strata by type index, into `out`.
void strata_by_type(sys::state const& ws, std::vector<uint8_t>& out) {
	uint32_t const types = ws.container.pop_type_size();
	out.resize(types);
	for(uint32_t j = 0; j < types; ++j)
		out[j] = uint8_t(strata_of(ws, dcon::pop_type_id::from_index(int32_t(j))));
}

// Writes the types' terms of one good, from the types' totals of the day, in type order (life,
// everyday, luxury for each); returns how many. The terms are the only memory written, and nothing
// else is read through them: the factors stay in registers.
size_t write_need_terms(float* __restrict terms, float const* __restrict life_total, float const* __restrict everyday_total,
	float const* __restrict luxury_total, good_needs const& needs, std::span<dcon::pop_type_id const> types,
	basket_factors const& m) noexcept {
	// A type's three terms in lanes 0 to 2, with terms_of_type's operations lane by lane: the life lane
	// is multiplied by 1 where the others take the invention factor, which keeps its bits (a NaN too).
	// Each store writes the next type's first lane (or the one float past the terms), which it then
	// overwrites.
	ve::fp_vector const goods(m.goods_factor);
	ve::fp_vector const invention(1.0f, m.invention_factor, m.invention_factor, 1.0f);
	ve::fp_vector const weights(m.lw, m.ew, m.xw, 0.0f);
	ve::fp_vector const scales(m.life_scale, m.everyday_scale, m.luxury_scale, 0.0f);
	ve::fp_vector const by_strata[3] = { ve::fp_vector(m.f.life[0], m.f.everyday[0], m.f.luxury[0], 0.0f),
		ve::fp_vector(m.f.life[1], m.f.everyday[1], m.f.luxury[1], 0.0f),
		ve::fp_vector(m.f.life[2], m.f.everyday[2], m.f.luxury[2], 0.0f) };
	size_t made = 0;
	for(auto const t : types) {
		size_t const j = size_t(t.index());
		ve::fp_vector const first(life_total[j], everyday_total[j], luxury_total[j], 0.0f);
		ve::fp_vector const need(needs.life[j], needs.everyday[j], needs.luxury[j], 0.0f);
		ve::fp_vector const v = first * need * goods * invention * by_strata[needs.strata[j]] * weights * scales;
		_mm_storeu_ps(terms + made, v.v);
		made += 3;
	}
	return made;
}

// The factors of four goods' terms that differ from good to good: their weights and needs.
struct goods4_factors {
	ve::fp_vector lw, ew, xw;
	float const* life[4]; // the goods' needs by type index
	float const* everyday[4];
	float const* luxury[4];
};
// A row of needs has room past its last type for a whole vector from any type on: the lanes past the
// types of a vector read there are not used.
using needs_column = decltype(dcon::detail::pop_type_kind::life_needs);
constexpr bool needs_rows_padded = needs_column::stride >=
	needs_column::header_bytes + (size_t(dcon::detail::pop_type_kind::capacity) + 3) * sizeof(float);
static_assert(needs_rows_padded, "a row of needs holds a whole vector from its last type on");

// Four goods' terms of every type at once, a good in each lane, with terms_of_type's operations lane by
// lane. `terms[g]` receives good g's terms in type order, a type's life, everyday and luxury terms at
// 3 x its index + 0, 1 and 2 (one float more is written past them), and `demand` lane g adds good g's
// terms in that order. Unless `every_type`, a type whose totals are zeros (`dead`) is left out of the
// sums where its needs of the goods are finite, and its terms are written as +0: they are zeros then
// (the caller sees to it that every other factor is finite).
void write_need_terms4(float* __restrict const* terms, float const* __restrict life_total,
	float const* __restrict everyday_total, float const* __restrict luxury_total, float const* __restrict strata_factors,
	uint8_t const* __restrict dead, uint32_t types, bool every_type, basket_factors const& m, goods4_factors const& g,
	ve::fp_vector& demand) noexcept {
	ve::fp_vector const goods(m.goods_factor);
	ve::fp_vector const invention(m.invention_factor);
	ve::fp_vector const ls(m.life_scale), es(m.everyday_scale), xs(m.luxury_scale);
	ve::fp_vector const inf(std::numeric_limits<float>::infinity());
	ve::fp_vector sum = demand;
	for(uint32_t j = 0; j < types; ++j) {
		size_t const made = size_t(j) * 3;
		auto const of_goods = [j](float const* const* rows) { return ve::fp_vector(rows[0][j], rows[1][j], rows[2][j], rows[3][j]); };
		ve::fp_vector const life_need = of_goods(g.life);
		ve::fp_vector const everyday_need = of_goods(g.everyday);
		ve::fp_vector const luxury_need = of_goods(g.luxury);
		if(!every_type && dead[j] &&
			ve::all((ve::abs(life_need) < inf) & (ve::abs(everyday_need) < inf) & (ve::abs(luxury_need) < inf))) {
			for(uint32_t l = 0; l < 4; ++l)
				_mm_storeu_ps(terms[l] + made, _mm_setzero_ps());
			continue;
		}
		float const* const f = strata_factors + size_t(j) * 3;
		ve::fp_vector const life = ve::fp_vector(life_total[j]) * life_need * goods * ve::fp_vector(f[0]) * g.lw * ls;
		ve::fp_vector const everyday = ve::fp_vector(everyday_total[j]) * everyday_need * goods * invention *
			ve::fp_vector(f[1]) * g.ew * es;
		ve::fp_vector const luxury = ve::fp_vector(luxury_total[j]) * luxury_need * goods * invention *
			ve::fp_vector(f[2]) * g.xw * xs;
		sum = sum + life;
		sum = sum + everyday;
		sum = sum + luxury;
		__m128 r0 = life.v, r1 = everyday.v, r2 = luxury.v, r3 = _mm_setzero_ps();
		_MM_TRANSPOSE4_PS(r0, r1, r2, r3);
		_mm_storeu_ps(terms[0] + made, r0);
		_mm_storeu_ps(terms[1] + made, r1);
		_mm_storeu_ps(terms[2] + made, r2);
		_mm_storeu_ps(terms[3] + made, r3);
	}
	demand = sum;
}

consumption_inputs consumption_inputs_of(sys::state const& ws, dcon::nation_id n, float const* life_costs,
	float const* everyday_costs, float const* luxury_costs) noexcept {
	auto const& c = ws.container;
	consumption_inputs in;
	in.n = n;
	in.factor = ws.defines.zv_pop_consumption_factor;
	in.investing = c.nation.is_civilized.get(n) &&
		(c.nation.combined_issue_rules[n] & (culture::issue_rule::pop_build_factory | culture::issue_rule::pop_expand_factory)) != 0;
	in.capitalists = ws.culture_definitions.capitalists;
	in.aristocrats = ws.culture_definitions.rgo_owner;
	in.life_costs = life_costs;
	in.everyday_costs = everyday_costs;
	in.luxury_costs = luxury_costs;
	auto const& d = ws.defines;
	in.invest_capitalist = d.bramo_invest_capitalist;
	in.invest_aristocrat = d.bramo_invest_aristocrat;
	in.life_spend = d.bramo_needs_lf_spend;
	in.everyday_spend = d.bramo_needs_ev_spend;
	in.luxury_spend = d.bramo_needs_lx_spend;
	uint32_t const types = c.pop_type_size();
	ENGINE_ASSERT(types <= dcon::detail::pop_type_kind::capacity, "every type has a place in the tables");
	for(uint32_t j = 0; j < types; ++j) {
		auto const t = dcon::pop_type_id::from_index(int32_t(j));
		in.invest_masks[j] = invests(in, t) ? -1 : 0;
		in.invest_shares[j] = t == in.capitalists ? in.invest_capitalist : in.invest_aristocrat;
		float* const row = in.type_rows[j];
		row[0] = life_costs[j];
		row[1] = everyday_costs[j];
		row[2] = luxury_costs[j];
		row[3] = in.invest_shares[j];
	}
	return in;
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

void needs_index::build(sys::state const& ws) {
	auto const& c = ws.container;
	uint32_t const count = c.commodity_size();
	uint32_t const types = c.pop_type_size();
	first.clear();
	needing.clear();
	all_types.clear();
	first_needed.clear();
	needed_terms.clear();
	static_assert(3 * dcon::detail::pop_type_kind::capacity <= 65536, "a term's place fits 16 bits");
	for(uint32_t j = 0; j < types; ++j)
		all_types.push_back(dcon::pop_type_id::from_index(int32_t(j)));
	for(uint32_t i = 0; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		first.push_back(uint32_t(needing.size()));
		first_needed.push_back(uint32_t(needed_terms.size()));
		for(auto t : all_types) {
			float const needs[3] = {c.pop_type.life_needs.get(t, k), c.pop_type.everyday_needs.get(t, k),
				c.pop_type.luxury_needs.get(t, k)};
			if(needs[0] != 0.0f || needs[1] != 0.0f || needs[2] != 0.0f)
				needing.push_back(t);
			for(uint32_t b = 0; b < 3; ++b) {
				if(needs[b] != 0.0f)
					needed_terms.push_back(uint16_t(3 * uint32_t(t.index()) + b));
			}
		}
		while((needed_terms.size() - first_needed.back()) % 4 != 0)
			needed_terms.push_back(uint16_t(3 * types));
	}
	first.push_back(uint32_t(needing.size()));
	first_needed.push_back(uint32_t(needed_terms.size()));
}

namespace {
// The index of the world a service is called for on its own.
needs_index const& index_of(sys::state const& ws) {
	thread_local needs_index index;
	index.build(ws);
	return index;
}
} // namespace

void populate_needs_costs(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor) noexcept {
	populate_needs_costs(ws, n, goods_factor, invention_factor, index_of(ws));
}

namespace {

// Adds one good's terms at its price to the types' basket costs (by type index). The costs are the
// only memory written, and nothing else is read through them: the factors stay in registers.
void add_basket_costs(float* __restrict life, float* __restrict everyday, float* __restrict luxury, float price,
	good_needs const& needs, std::span<dcon::pop_type_id const> types, basket_factors const& m) noexcept {
	for(auto const t : types) {
		size_t const j = size_t(t.index());
		auto const [l, e, x] = terms_of_type(m, needs.strata[j], price, price, price, needs.life[j], needs.everyday[j],
			needs.luxury[j]);
		life[j] += l;
		everyday[j] += e;
		luxury[j] += x;
	}
}

// The same for every type, four types at a time with the operations of terms_of_type lane by lane;
// f_life, f_everyday and f_luxury are each type's strata factors. A type that needs none of the good
// gains zeros (the price and every factor finite), which keep its costs' bits unless a cost is -0. The
// last four lanes may reach past the types: the costs and factors have room for a whole vector there
// (as the rows of needs have, see needs_rows_padded), and those lanes are not used.
void add_basket_costs_of_all(float* __restrict life, float* __restrict everyday, float* __restrict luxury, float price,
	good_needs const& needs, float const* __restrict f_life, float const* __restrict f_everyday,
	float const* __restrict f_luxury, uint32_t types, basket_factors const& m) noexcept {
	ve::fp_vector const p(price), g(m.goods_factor), v(m.invention_factor);
	ve::fp_vector const lw(m.lw), ew(m.ew), xw(m.xw);
	ve::fp_vector const ls(m.life_scale), es(m.everyday_scale), xs(m.luxury_scale);
	for(uint32_t j = 0; j < types; j += 4) {
		auto const at = [j](float const* row) { return ve::load4_widened(row + j); };
		_mm_storeu_ps(life + j, (at(life) + p * at(needs.life) * g * at(f_life) * lw * ls).v);
		_mm_storeu_ps(everyday + j, (at(everyday) + p * at(needs.everyday) * g * v * at(f_everyday) * ew * es).v);
		_mm_storeu_ps(luxury + j, (at(luxury) + p * at(needs.luxury) * g * v * at(f_luxury) * xw * xs).v);
	}
}

// The nation's basket costs by type index, the types' strata and their strata factors: the thread's
// own, sized once.
struct basket_cost_scratch {
	std::vector<float> costs; // life, everyday and luxury, by type index, each with room for whole vectors
	std::vector<uint8_t> strata;
	std::vector<float> factors; // the same
};
thread_local basket_cost_scratch cost_scratch;

} // namespace

void populate_needs_costs(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor,
	needs_index const& index) noexcept {
	auto& c = ws.container;
	uint32_t const count = c.commodity_size();
	uint32_t const types = c.pop_type_size();
	ENGINE_ASSERT(index.first.size() == size_t(count) + 1 && index.all_types.size() == types,
		"the needs index is built for this world");
	auto m = basket_factors_of(ws, goods_factor, invention_factor, needs_factors(ws, n));
	bool const finite = factors_finite(m);
	// The costs are added to where they stand, each type's in goods order, and stored once.
	auto& sc = cost_scratch;
	size_t const stride = (size_t(types) + 3) / 4 * 4;
	sc.costs.resize(stride * 3);
	strata_by_type(ws, sc.strata);
	float* const life = sc.costs.data();
	float* const everyday = life + stride;
	float* const luxury = everyday + stride;
	bool no_negative_zero = true;
	sc.factors.resize(stride * 3);
	float* const f_life = sc.factors.data();
	float* const f_everyday = f_life + stride;
	float* const f_luxury = f_everyday + stride;
	for(uint32_t j = 0; j < types; ++j) {
		auto const t = dcon::pop_type_id::from_index(int32_t(j));
		life[j] = c.nation.life_needs_costs.get(n, t);
		everyday[j] = c.nation.everyday_needs_costs.get(n, t);
		luxury[j] = c.nation.luxury_needs_costs.get(n, t);
		for(float const cost : {life[j], everyday[j], luxury[j]})
			no_negative_zero = no_negative_zero && std::bit_cast<uint32_t>(cost) != std::bit_cast<uint32_t>(-0.0f);
		uint32_t const st = sc.strata[j];
		f_life[j] = m.f.life[st];
		f_everyday[j] = m.f.everyday[st];
		f_luxury[j] = m.f.luxury[st];
	}
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!commodity_available(ws, n, k))
			continue;
		float const price = c.nation.effective_prices.get(n, k);
		weigh_good(ws, n, k, m);
		auto const needs = needs_of_good(ws, k, sc.strata.data());
		// Every type at once where that gives the same bits: where the terms of the types that need
		// none of the good are zeros that keep the costs, or where every term must be taken anyway.
		if(no_negative_zero || !(finite && all_finite({price, m.lw, m.ew, m.xw})))
			add_basket_costs_of_all(life, everyday, luxury, price, needs, f_life, f_everyday, f_luxury, types, m);
		else
			add_basket_costs(life, everyday, luxury, price, needs, index.types_needing(k), m);
	}
	for(uint32_t j = 0; j < types; ++j) {
		auto const t = dcon::pop_type_id::from_index(int32_t(j));
		c.nation.life_needs_costs.get(n, t) = life[j];
		c.nation.everyday_needs_costs.get(n, t) = everyday[j];
		c.nation.luxury_needs_costs.get(n, t) = luxury[j];
	}
}

void update_pop_consumption(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor) noexcept {
	update_pop_consumption(ws, n, goods_factor, invention_factor, index_of(ws));
}

void update_pop_consumption(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor,
	needs_index const& index) noexcept {
	auto& c = ws.container;
	ENGINE_ASSERT(!consuming, "the consumption pass is not re-entrant on one thread");
	consuming = true;
	uint32_t const types = c.pop_type_size();
	ENGINE_ASSERT(index.first.size() == size_t(c.commodity_size()) + 1 && index.all_types.size() == types,
		"the needs index is built for this world");
	scratch.reset(types);
	for(uint32_t j = 0; j < types; ++j) {
		auto const t = dcon::pop_type_id::from_index(int32_t(j));
		scratch.life_costs[j] = c.nation.life_needs_costs.get(n, t);
		scratch.everyday_costs[j] = c.nation.everyday_needs_costs.get(n, t);
		scratch.luxury_costs[j] = c.nation.luxury_needs_costs.get(n, t);
	}
	auto const in = consumption_inputs_of(ws, n, scratch.life_costs.data(), scratch.everyday_costs.data(), scratch.luxury_costs.data());

	float invested = c.nation.private_investment[n];
	consume_pops(ws, in, n, invested);
	c.nation.private_investment[n] = invested;
	for(uint32_t j = 0; j < types; ++j) {
		scratch.life[j] = scratch.type_sums[size_t(j) * 4];
		scratch.everyday[j] = scratch.type_sums[size_t(j) * 4 + 1];
		scratch.luxury[j] = scratch.type_sums[size_t(j) * 4 + 2];
	}

	auto m = basket_factors_of(ws, goods_factor, invention_factor, needs_factors(ws, n));
	strata_by_type(ws, scratch.strata);
	// Whether every factor but the weights and every type's total is finite, found when a good first asks.
	int32_t finite_found = -1;
	auto const finite = [&]() {
		if(finite_found < 0) {
			auto const is_finite = [](float v) { return std::isfinite(v); };
			finite_found = factors_finite(m) && std::all_of(scratch.life.begin(), scratch.life.end(), is_finite) &&
				std::all_of(scratch.everyday.begin(), scratch.everyday.end(), is_finite) &&
				std::all_of(scratch.luxury.begin(), scratch.luxury.end(), is_finite);
		}
		return finite_found != 0;
	};
	uint32_t const count = c.commodity_size();
	float* const ledger_row = ledger_detail::basket_row(ws, n); // null unless a ledger looks at the day
	// The kept terms of good k go to its world demand together, in type order.
	auto const add_to_world = [&](dcon::commodity_id k, float* terms, size_t made) {
		if(production_detail::held_category_additions) {
			// A held list keeps the terms that are not zeros as it takes them.
			production_detail::add_category_demand(ws, k, demand_category::pop_needs, std::span<float const>(terms, made));
		} else {
			size_t const kept = production_detail::keep_nonzero(terms, made, terms);
			production_detail::add_category_demand<true>(ws, k, demand_category::pop_needs, std::span<float const>(terms, kept));
		}
	};
	// One good's terms of the types that may need it (every type unless each factor is finite), added
	// to the nation's demand in type order. Unless the demand is -0, adding a zero keeps its bits (it
	// never becomes -0), nor does adding one to the world demand, which starts at +0: the zero terms
	// are passed over.
	auto const one_good = [&](uint32_t i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		float* const terms = scratch.terms.data();
		weigh_good(ws, n, k, m);
		bool const only_needing = all_finite({m.lw, m.ew, m.xw}) && finite();
		size_t const made = write_need_terms(terms, scratch.life.data(), scratch.everyday.data(), scratch.luxury.data(),
			needs_of_good(ws, k, scratch.strata.data()),
			only_needing ? index.types_needing(k) : std::span<dcon::pop_type_id const>(index.all_types), m);
		if(ledger_row) {
			for(size_t x = 0; x < made; ++x)
				ledger_row[size_t(i) * 3 + x % 3] += terms[x];
		}
		float demand = c.nation.real_demand.get(n, k);
		bool const from_negative_zero = std::bit_cast<uint32_t>(demand) == std::bit_cast<uint32_t>(-0.0f);
		if(from_negative_zero) {
			for(size_t x = 0; x < made; ++x)
				demand += terms[x];
		}
		size_t const kept = production_detail::keep_nonzero(terms, made, terms);
		if(!from_negative_zero) {
			for(size_t x = 0; x < kept; ++x)
				demand += terms[x];
		}
		c.nation.real_demand.get(n, k) = demand;
		production_detail::add_category_demand<true>(ws, k, demand_category::pop_needs, std::span<float const>(terms, kept));
	};
	if(ledger_row) {
		// A ledger takes every term of the types that may need a good, zeros included.
		for(uint32_t i = 1; i < count; ++i) {
			if(commodity_available(ws, n, dcon::commodity_id::from_index(int32_t(i))))
				one_good(i);
		}
		consuming = false;
		return;
	}
	// The available goods four at a time, a good in each lane, every type's terms taken: a type that
	// needs none of a good has zero terms where the factors and totals are finite, which add nothing
	// to a demand other than -0 and are not passed to the world demand, and otherwise every type's
	// terms are taken anyway. A good whose demand is -0 goes with its group one good at a time.
	constexpr uint32_t capacity = dcon::detail::commodity_kind::capacity;
	uint16_t goods[capacity];
	uint32_t available = 0;
	for(uint32_t i = 1; i < std::min(count, capacity); ++i) {
		if(commodity_available(ws, n, dcon::commodity_id::from_index(int32_t(i))))
			goods[available++] = uint16_t(i);
	}
	float* const strata_factors = scratch.strata_factors.data();
	for(uint32_t j = 0; j < types; ++j) {
		uint32_t const s = scratch.strata[j];
		strata_factors[size_t(j) * 3] = m.f.life[s];
		strata_factors[size_t(j) * 3 + 1] = m.f.everyday[s];
		strata_factors[size_t(j) * 3 + 2] = m.f.luxury[s];
	}
	// A type whose totals are zeros has zero terms of the goods whose weights and its needs are finite,
	// where every other factor and total is: it may be left out of those goods.
	for(uint32_t j = 0; j < types; ++j)
		scratch.dead[j] = scratch.life[j] == 0.0f && scratch.everyday[j] == 0.0f && scratch.luxury[j] == 0.0f;
	bool const all_finite_but_weights = finite();
	float* const terms4[4] = {scratch.terms4.data(), scratch.terms4.data() + (size_t(types) * 3 + 1),
		scratch.terms4.data() + 2 * (size_t(types) * 3 + 1), scratch.terms4.data() + 3 * (size_t(types) * 3 + 1)};
	for(uint32_t x = 0; x < available; x += 4) {
		// Lanes past the last good repeat the group's first; they are not used.
		uint32_t const lanes = std::min(available - x, 4u);
		dcon::commodity_id k[4];
		float demand[4];
		bool plain = true;
		for(uint32_t l = 0; l < 4; ++l) {
			k[l] = dcon::commodity_id::from_index(int32_t(goods[x + (l < lanes ? l : 0)]));
			demand[l] = c.nation.real_demand.get(n, k[l]);
			plain = plain && std::bit_cast<uint32_t>(demand[l]) != std::bit_cast<uint32_t>(-0.0f);
		}
		if(!plain) {
			for(uint32_t l = 0; l < lanes; ++l)
				one_good(uint32_t(k[l].index()));
			continue;
		}
		goods4_factors g;
		auto const of_goods = [&](auto const& column) {
			return ve::fp_vector(column.get(n, k[0]), column.get(n, k[1]), column.get(n, k[2]), column.get(n, k[3]));
		};
		g.lw = of_goods(c.nation.life_needs_weights);
		g.ew = of_goods(c.nation.everyday_needs_weights);
		g.xw = of_goods(c.nation.luxury_needs_weights);
		for(uint32_t l = 0; l < 4; ++l) {
			auto const needs = needs_of_good(ws, k[l], nullptr);
			g.life[l] = needs.life;
			g.everyday[l] = needs.everyday;
			g.luxury[l] = needs.luxury;
		}
		ve::fp_vector const inf(std::numeric_limits<float>::infinity());
		bool const every_type = !all_finite_but_weights ||
			!ve::all((ve::abs(g.lw) < inf) & (ve::abs(g.ew) < inf) & (ve::abs(g.xw) < inf));
		ve::fp_vector sums(demand[0], demand[1], demand[2], demand[3]);
		write_need_terms4(terms4, scratch.life.data(), scratch.everyday.data(), scratch.luxury.data(), strata_factors,
			scratch.dead.data(), types, every_type, m, g, sums);
		alignas(16) float summed[4];
		_mm_store_ps(summed, sums.v);
		for(uint32_t l = 0; l < lanes; ++l) {
			c.nation.real_demand.get(n, k[l]) = summed[l];
			// Where every factor is finite, only a need that is not a zero makes a term that is not one.
			if(every_type)
				add_to_world(k[l], terms4[l], size_t(types) * 3);
			else
				production_detail::add_category_demand_at(ws, k[l], demand_category::pop_needs, terms4[l], index.terms_needed(k[l]));
		}
	}
	consuming = false;
}

namespace {

// The day's pass over a nation's pops as a pure read: each basket weighed without moving its
// satisfaction, summed per pop type (life, everyday and luxury, `types` each) in pop order, and the
// factors every good's terms share. The thread's own, sized once.
struct pop_demand_walk {
	std::vector<float> costs;
	std::vector<float> totals;
	strata_factors f{};
	float goods_factor = 0.0f;
	float invention_factor = 0.0f;
	std::vector<uint8_t> strata; // by type index
	// Every factor and total is finite: a type whose baskets need none of a good adds zeros to its sum.
	bool finite = false;
};
thread_local pop_demand_walk demand_walk;

// The pass as the day weighs each pop, one pop at a time: the reference of the walk four at a time.
void walk_pop_demand_one_by_one(sys::state const& ws, consumption_inputs const& in, dcon::nation_id n, float* totals,
	uint32_t types) noexcept {
	auto const& c = ws.container;
	float const factor = in.factor;
	for(auto p : c.province_ownership_of_nation(n)) {
		for(auto pop : c.pop_location_of_province(p)) {
			auto const t = c.pop.poptype[pop];
			if(!t)
				continue;
			size_t const ti = size_t(t.index());
			float const size = c.pop.size[pop];
			auto const raw = pop_basket_raw(ws, in, pop, ti);
			totals[ti] += size * demand_weight(c.pop.life_needs_satisfaction[pop], raw.life) * factor;
			totals[types + ti] += size * demand_weight(c.pop.everyday_needs_satisfaction[pop], raw.everyday) * factor;
			totals[2 * types + ti] += size * demand_weight(c.pop.luxury_needs_satisfaction[pop], raw.luxury) * factor;
		}
	}
}

// The same sums, the pops weighed four at a time and added to their types' totals in pop order.
void walk_pop_demand_by_fours(sys::state const& ws, consumption_inputs const& in, dcon::nation_id n, float* totals,
	uint32_t types) noexcept {
	for_each_pop_group4(ws, in, n, [&](pop_group4 const& g) {
		pops4 const& p = g.in;
		alignas(16) float lanes[3][4];
		auto const w = pop_demand_weights4(in, p);
		ve::fp_vector const factor(in.factor);
		_mm_store_ps(lanes[0], (p.size * w.life * factor).v);
		_mm_store_ps(lanes[1], (p.size * w.everyday * factor).v);
		_mm_store_ps(lanes[2], (p.size * w.luxury * factor).v);
		for(int32_t j = 0; j < g.count; ++j) {
			totals[g.kinds[j]] += lanes[0][j];
			totals[types + g.kinds[j]] += lanes[1][j];
			totals[2 * types + g.kinds[j]] += lanes[2][j];
		}
	});
}

void walk_pop_demand(sys::state const& ws, dcon::nation_id n, pop_demand_walk& w, bool by_fours) noexcept {
	auto const& c = ws.container;
	uint32_t const types = c.pop_type_size();
	w.costs.assign(size_t(types) * 3, 0.0f);
	w.totals.assign(size_t(types) * 3, 0.0f);
	auto& costs = w.costs;
	auto& totals = w.totals;
	for(uint32_t j = 0; j < types; ++j) {
		auto const t = dcon::pop_type_id::from_index(int32_t(j));
		costs[j] = c.nation.life_needs_costs.get(n, t);
		costs[types + j] = c.nation.everyday_needs_costs.get(n, t);
		costs[2 * types + j] = c.nation.luxury_needs_costs.get(n, t);
	}
	auto const in = consumption_inputs_of(ws, n, costs.data(), costs.data() + types, costs.data() + 2 * types);
	if(by_fours)
		walk_pop_demand_by_fours(ws, in, n, totals.data(), types);
	else
		walk_pop_demand_one_by_one(ws, in, n, totals.data(), types);
	w.f = needs_factors(ws, n);
	w.goods_factor = pop_goods_factor(ws, n);
	w.invention_factor = pop_invention_factor(ws, n);
	strata_by_type(ws, w.strata);
	w.finite = factors_finite(basket_factors_of(ws, w.goods_factor, w.invention_factor, w.f)) &&
		std::all_of(totals.begin(), totals.end(), [](float v) { return std::isfinite(v); });
}

// What the walked pops demand of good k: each type's three basket terms added in type order. With
// `skip_zeros`, a type needing none of the good is passed over where its terms are sure to be zeros
// (adding a zero to a sum started at +0 changes no bit).
float pop_demand_of(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k, pop_demand_walk const& w,
	bool skip_zeros) noexcept {
	uint32_t const types = ws.container.pop_type_size();
	auto m = basket_factors_of(ws, w.goods_factor, w.invention_factor, w.f);
	weigh_good(ws, n, k, m);
	bool const only_needing = skip_zeros && w.finite && all_finite({m.lw, m.ew, m.xw});
	auto const needs = needs_of_good(ws, k, w.strata.data());
	float const* const totals = w.totals.data();
	float demand = 0.0f;
	for(uint32_t j = 0; j < types; ++j) {
		if(only_needing && needs.life[j] == 0.0f && needs.everyday[j] == 0.0f && needs.luxury[j] == 0.0f)
			continue;
		auto const [life, everyday, luxury] = terms_of_type(m, needs.strata[j], totals[j], totals[types + j],
			totals[2 * types + j], needs.life[j], needs.everyday[j], needs.luxury[j]);
		demand += life;
		demand += everyday;
		demand += luxury;
	}
	return demand;
}

} // namespace

float pop_consumption(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	if(!n || !c.nation_is_valid(n) || !k || uint32_t(k.index()) >= c.commodity_size() || !commodity_available(ws, n, k))
		return 0.0f;
	walk_pop_demand(ws, n, demand_walk, false);
	return pop_demand_of(ws, n, k, demand_walk, false);
}

void pop_consumption_of_goods(sys::state const& ws, dcon::nation_id n, std::span<float> out) noexcept {
	auto const& c = ws.container;
	uint32_t const count = c.commodity_size();
	ENGINE_ASSERT(out.size() == size_t(count), "one figure per good");
	std::fill(out.begin(), out.end(), 0.0f);
	if(!n || !c.nation_is_valid(n))
		return;
	walk_pop_demand(ws, n, demand_walk, true);
	for(uint32_t i = 0; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(commodity_available(ws, n, k))
			out[i] = pop_demand_of(ws, n, k, demand_walk, true);
	}
}

basket_satisfaction market_satisfaction_by_pop_type(sys::state const& ws, dcon::nation_id n, dcon::pop_type_id t) noexcept {
	basket_satisfaction r;
	market_satisfaction_by_pop_types(ws, n, std::span<dcon::pop_type_id const>(&t, 1), std::span<basket_satisfaction>(&r, 1));
	return r;
}

void market_satisfaction_by_pop_types(sys::state const& ws, dcon::nation_id n, std::span<dcon::pop_type_id const> types,
	std::span<basket_satisfaction> out) noexcept {
	auto const& c = ws.container;
	// The nation's available goods with their satisfaction and weights, gathered once for all types.
	constexpr uint32_t capacity = dcon::detail::commodity_kind::capacity;
	uint16_t goods[capacity];
	float sat[capacity], life_weight[capacity], everyday_weight[capacity], luxury_weight[capacity];
	uint32_t available = 0;
	uint32_t const count = std::min(c.commodity_size(), capacity);
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(!commodity_available(ws, n, k))
			continue;
		goods[available] = uint16_t(i);
		sat[available] = c.nation.demand_satisfaction.get(n, k);
		life_weight[available] = c.nation.life_needs_weights.get(n, k);
		everyday_weight[available] = c.nation.everyday_needs_weights.get(n, k);
		luxury_weight[available] = c.nation.luxury_needs_weights.get(n, k);
		++available;
	}
	auto finish = [](float served, float total) { return total > 0.0f ? served / total : 1.0f; };
	// Four types of consecutive indices at once, each lane with the operations of one type below: the
	// goods' needs of the four lie side by side. The last one to three types of consecutive indices go
	// the same way, the lanes past them reading the room past a row's last type (see needs_rows_padded)
	// and left unused.
	auto const four = [&](uint32_t t0, size_t first, size_t lanes) {
		ve::fp_vector life_served(0.0f), life_total(0.0f);
		ve::fp_vector everyday_served(0.0f), everyday_total(0.0f);
		ve::fp_vector luxury_served(0.0f), luxury_total(0.0f);
		for(uint32_t x = 0; x < available; ++x) {
			uint32_t const k = goods[x];
			ve::fp_vector const satisfied(sat[x]);
			ve::fp_vector const life = ve::load4_widened(c.pop_type.life_needs.values(k + 1) + 1 + t0) *
				ve::fp_vector(life_weight[x]);
			ve::fp_vector const everyday = ve::load4_widened(c.pop_type.everyday_needs.values(k + 1) + 1 + t0) *
				ve::fp_vector(everyday_weight[x]);
			ve::fp_vector const luxury = ve::load4_widened(c.pop_type.luxury_needs.values(k + 1) + 1 + t0) *
				ve::fp_vector(luxury_weight[x]);
			life_served = life_served + life * satisfied;
			life_total = life_total + life;
			everyday_served = everyday_served + everyday * satisfied;
			everyday_total = everyday_total + everyday;
			luxury_served = luxury_served + luxury * satisfied;
			luxury_total = luxury_total + luxury;
		}
		for(size_t lane = 0; lane < lanes; ++lane) {
			auto& r = out[first + lane];
			r.life = finish(life_served[int32_t(lane)], life_total[int32_t(lane)]);
			r.everyday = finish(everyday_served[int32_t(lane)], everyday_total[int32_t(lane)]);
			r.luxury = finish(luxury_served[int32_t(lane)], luxury_total[int32_t(lane)]);
		}
	};
	auto const consecutive = [&](size_t from, size_t count) {
		for(size_t x = 1; x < count; ++x) {
			if(uint32_t(types[from + x].index()) != uint32_t(types[from].index()) + uint32_t(x))
				return false;
		}
		return true;
	};
	size_t j = 0;
	for(; j + 4 <= types.size() && consecutive(j, 4); j += 4)
		four(uint32_t(types[j].index()), j, 4);
	if(j < types.size() && types.size() - j < 4 && consecutive(j, types.size() - j)) {
		four(uint32_t(types[j].index()), j, types.size() - j);
		j = types.size();
	}
	for(; j < types.size(); ++j) {
		auto const t = types[j];
		float life_served = 0.0f, life_total = 0.0f;
		float everyday_served = 0.0f, everyday_total = 0.0f;
		float luxury_served = 0.0f, luxury_total = 0.0f;
		for(uint32_t x = 0; x < available; ++x) {
			auto const k = dcon::commodity_id::from_index(int32_t(goods[x]));
			float const life = c.pop_type.life_needs.get(t, k) * life_weight[x];
			float const everyday = c.pop_type.everyday_needs.get(t, k) * everyday_weight[x];
			float const luxury = c.pop_type.luxury_needs.get(t, k) * luxury_weight[x];
			life_served += life * sat[x];
			life_total += life;
			everyday_served += everyday * sat[x];
			everyday_total += everyday;
			luxury_served += luxury * sat[x];
			luxury_total += luxury;
		}
		auto& r = out[j];
		r.life = finish(life_served, life_total);
		r.everyday = finish(everyday_served, everyday_total);
		r.luxury = finish(luxury_served, luxury_total);
	}
}

void needs_weight_goods::build(sys::state const& ws) {
	auto const& c = ws.container;
	uint32_t const count = c.commodity_size();
	price_terms.resize(count);
	baskets.resize(count);
	for(uint32_t i = 0; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		price_terms[i] = 1.0f / fast_sqrt(std::max(c.commodity.current_price[k], 0.001f));
		baskets[i] = uint8_t(uint32_t(c.commodity.is_life_need.get(k)) | uint32_t(c.commodity.is_everyday_need.get(k)) << 1 |
			uint32_t(c.commodity.is_luxury_need.get(k)) << 2);
	}
}

void update_needs_weights(sys::state& ws, dcon::nation_id n) noexcept {
	thread_local needs_weight_goods goods;
	goods.build(ws);
	update_needs_weights(ws, n, goods);
}

void update_needs_weights(sys::state& ws, dcon::nation_id n, needs_weight_goods const& weight_goods) noexcept {
	auto& c = ws.container;
	ENGINE_ASSERT(weight_goods.price_terms.size() == c.commodity_size() && weight_goods.baskets.size() == c.commodity_size(),
		"the goods' parts are built for this world");
	// Each basket's weights drift toward 1 / sqrt(price), normalised to 1 on average over its goods that
	// n may buy: the three baskets in one walk over the goods, each basket's sums in goods order.
	constexpr uint32_t capacity = dcon::detail::commodity_kind::capacity;
	float raw[capacity];
	uint8_t baskets[capacity]; // bit b: n may buy the good and it is a need of basket b
	uint32_t const count = std::min(c.commodity_size(), capacity);
	float sum[3] = {0.0f, 0.0f, 0.0f};
	float goods[3] = {0.0f, 0.0f, 0.0f};
	for(uint32_t i = 1; i < count; ++i) {
		bool const available = commodity_available(ws, n, dcon::commodity_id::from_index(int32_t(i)));
		raw[i] = available ? weight_goods.price_terms[i] : 0.0f;
		uint8_t const in = available ? weight_goods.baskets[i] : uint8_t(0);
		baskets[i] = in;
		for(uint32_t b = 0; b < 3; ++b) {
			if(in >> b & 1u) {
				sum[b] += raw[i];
				goods[b] += 1.0f;
			}
		}
	}
	float const speed = ws.defines.bramo_need_drift_speed;
	auto drift = [&](auto& column, uint32_t b) {
		if(goods[b] == 0.0f)
			return;
		for(uint32_t i = 1; i < count; ++i) {
			if(!(baskets[i] >> b & 1u))
				continue;
			float& w = column.get(n, dcon::commodity_id::from_index(int32_t(i)));
			w = speed * raw[i] / sum[b] * goods[b] + (1.0f - speed) * w;
		}
	};
	drift(c.nation.life_needs_weights, 0);
	drift(c.nation.everyday_needs_weights, 1);
	drift(c.nation.luxury_needs_weights, 2);
}

} // namespace economy
