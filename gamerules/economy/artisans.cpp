// Artisans: a nation's artisan pops spread over the goods they can make by a smoothed score of
// profitability, buy inputs, produce, and share the day's profit by head.
#include <algorithm>
#include <cmath>

#include "core/state.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/economy/production_internal.hpp"

namespace economy {

using namespace production_detail;

namespace {

// The artisans' throughput, input and output factors are the nation's modifier plus this ...
inline constexpr float artisan_factor_base = 1.25f;
// ... and at least this.
inline constexpr float least_artisan_factor = 0.1f;
// The distribution's steepness is 1 / (the artisans' everyday needs cost x this + 1).
inline constexpr float steepness_cost_scale = 0.000001f;
// The outside option scores this / the steepness: it takes part of the artisans away from all goods.
inline constexpr float outside_option_score = 6.25f;
// The workers on a good are its share of the nation's artisans / this.
inline constexpr float artisans_per_worker = 1000.0f;
// A good the artisans cannot make scores this / the steepness.
inline constexpr float unmade_good_score = -2.56e7f;
// The daily distribution: (1 - the good's share) x the score x this / the output amount ...
inline constexpr float distribution_score_scale = 0.0001f;
// ... plus this share of the old distribution.
inline constexpr float distribution_keep = 0.8f;

struct artisan_factors {
	float throughput;
	float input;
	float output;
};
// Each factor is floored on its own, so a strongly negative modifier still leaves a positive
// multiplier. With no modifier a factor is 1.25; a modifier of -1.2 gives 0.05, which the floor
// raises to 0.1.
artisan_factors modifier_factors(sys::state const& ws, dcon::nation_id n) noexcept {
	return {std::max(nations::national_modifier(ws, n, sys::national_mod_offsets::artisan_throughput) + artisan_factor_base,
			least_artisan_factor),
		std::max(nations::national_modifier(ws, n, sys::national_mod_offsets::artisan_input) + artisan_factor_base,
			least_artisan_factor),
		std::max(nations::national_modifier(ws, n, sys::national_mod_offsets::artisan_output) + artisan_factor_base,
			least_artisan_factor)};
}

// The steepness of the distribution: near 1 when the artisans' everyday needs are cheap.
float distribution_steepness(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const artisans = ws.culture_definitions.artisans;
	auto const& costs = ws.container.nation.everyday_needs_costs;
	// Without an artisan pop type, or with a cost table too short for it, the cost counts as 0 and
	// the steepness is exactly 1. A cost of 1,000,000 gives 1 / (1 + 1) = 0.5, which flattens the
	// differences between goods.
	float const cost = artisans && artisans.value <= costs.key_count() ? costs.get(n, artisans) : 0.0f;
	return 1.0f / (cost * steepness_cost_scale + 1.0f);
}

// The goods, id 2 on, that the nation's artisan arrays reach.
uint32_t artisan_goods_end(sys::state const& ws) noexcept {
	// The result is an exclusive bound on the index, not on the id: loops run from index 1 to just
	// below it. The smallest of the three counts keeps them inside both nation arrays, whatever
	// key counts those have at the moment.
	auto const& c = ws.container;
	return std::min({c.commodity_size(), c.nation.artisan_distribution.key_count(),
		c.nation.artisan_actual_production.key_count()});
}

} // namespace

bool artisans_can_produce(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	// The negated comparison turns away a NaN amount along with zero and negative ones.
	if(!(c.commodity.artisan_output_amount[k] > 0.0f))
		return false;
	return commodity_available(ws, n, k);
}

// Approximates e^x as (e^(x/128))^128: a third-order series gives the small power, and seven
// squarings raise it to the 128th, since 2^7 = 128.
float pseudo_exp(float x) noexcept {
	// Far below this bound the cubic turns negative and grows in size, and the squarings would
	// make a huge positive number of it. The cutoff returns 0 there instead, also for a score of
	// minus infinity.
	if(x < -128.0f)
		return 0.0f;
	float const y = x / 128.0f;
	float v = 1.0f + y + y * y / 2.0f + y * y * y / 6.0f;
	for(int32_t i = 0; i < 7; ++i)
		v = v * v;
	return v;
}

// Callers subtract this maximum from the scores before pseudo_exp, so the exponents are at most 0
// and the best option's term is exactly 1. That prevents overflow and keeps the total from falling
// to 0. The steepness c must be above 0.
float max_artisan_distribution(sys::state const& ws, dcon::nation_id n, float c) noexcept {
	float m = outside_option_score / c;
	uint32_t const end = artisan_goods_end(ws);
	for(uint32_t i = 1; i < end; ++i)
		m = std::max(m, ws.container.nation.artisan_distribution.get(n, dcon::commodity_id::from_index(int32_t(i))));
	return m;
}

namespace {

// total_artisan_distribution, each good's term also written to terms[i] (good 0 has none).
float artisan_terms(sys::state const& ws, dcon::nation_id n, float c, float m, float* terms) noexcept {
	// The buffer needs room for artisan_goods_end entries, and m must be the maximum found with
	// the same c. Entry 0 stays unwritten, so readers have to start at 1.
	float sum = 0.0f;
	uint32_t const end = artisan_goods_end(ws);
	for(uint32_t i = 1; i < end; ++i) {
		float const term =
			pseudo_exp((ws.container.nation.artisan_distribution.get(n, dcon::commodity_id::from_index(int32_t(i))) - m) * c);
		terms[i] = term;
		sum += term;
	}
	// The outside option joins the sum but gets no entry in terms, so the goods' shares add up to
	// less than 1. With c = 1 and a single good scoring 6.25, both terms are 1, the total is 2 and
	// the good's share is 1 / 2.001, about a half.
	return sum + pseudo_exp((outside_option_score / c - m) * c);
}

constexpr uint32_t term_capacity = dcon::detail::commodity_kind::capacity;

} // namespace

float total_artisan_distribution(sys::state const& ws, dcon::nation_id n, float c, float m) noexcept {
	ENGINE_ASSERT(artisan_goods_end(ws) <= term_capacity, "the artisan goods fit a nation's terms");
	float terms[term_capacity];
	return artisan_terms(ws, n, c, m, terms);
}

// Lays the terms out as one row of `goods` floats per nation slot. Run it again after a change in
// the number of nations or goods and before the day's production, because the row offsets depend
// on both.
void production_detail::artisan_spread::reset(sys::state const& ws) {
	uint32_t const slots = ws.container.nation_size();
	goods = artisan_goods_end(ws);
	terms.resize(size_t(slots) * goods);
	steepness.resize(slots);
	total.resize(slots);
	// Clearing the marks is what invalidates old rows: the resized arrays may still hold earlier
	// values, and update_artisan_distribution reads a row only when its mark is set.
	kept.assign(slots, 0);
}

float artisan_share(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept {
	if(k.index() < 1 || uint32_t(k.index()) >= artisan_goods_end(ws))
		return 0.0f;
	// Steepness, maximum and total are worked out anew on each call, each share thus costing a
	// walk over the goods. The total includes the outside option, as in production.
	float const c = distribution_steepness(ws, n);
	float const m = max_artisan_distribution(ws, n, c);
	float const total = total_artisan_distribution(ws, n, c, m);
	return pseudo_exp((ws.container.nation.artisan_distribution.get(n, k) - m) * c) / (total + 0.001f);
}

float base_artisan_profit(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	// This is the profit of one worker unit at full input satisfaction, before throughput. Inputs
	// are priced at the world's current price here, whereas the production step values them at the
	// nation's effective prices.
	auto const factors = modifier_factors(ws, n);
	float inputs = 0.0f;
	for_each_input(c.commodity.artisan_inputs[k],
		[&](dcon::commodity_id w, float amount) { inputs += c.commodity.current_price[w] * amount; });
	return c.commodity.current_price[k] * c.commodity.artisan_output_amount[k] * factors.output - factors.input * inputs;
}

void update_artisan_production(sys::state& ws, dcon::nation_id n, float mobilization_factor) {
	update_artisan_production(ws, n, mobilization_factor, nullptr);
}

void production_detail::update_artisan_production(sys::state& ws, dcon::nation_id n, float mobilization_factor,
	artisan_spread* spread) {
	auto& c = ws.container;
	auto const factors = modifier_factors(ws, n);
	float const artisans = demographic_size(ws, c.nation.demographics, n, ws.culture_definitions.artisans);
	float const steepness = distribution_steepness(ws, n);
	float const m = max_artisan_distribution(ws, n, steepness);
	float own_terms[term_capacity];
	// With a spread, the terms go straight into this nation's row, so that the later distribution
	// update can reuse them; without one, they live on the stack for this call.
	float* const terms = spread ? spread->terms.data() + size_t(n.index()) * spread->goods : own_terms;
	ENGINE_ASSERT(!spread || (spread->goods == artisan_goods_end(ws) && spread->kept.size() == ws.container.nation_size()),
		"the artisan spread is reset for this world");
	ENGINE_ASSERT(spread || artisan_goods_end(ws) <= term_capacity, "the artisan goods fit a nation's terms");
	float const total = artisan_terms(ws, n, steepness, m, terms);
	if(spread) {
		spread->steepness[n.index()] = steepness;
		spread->total[n.index()] = total;
		// The mark tells update_artisan_distribution that the row, steepness and total belong
		// together. They stay usable as long as the nation's distribution is not changed in
		// between.
		spread->kept[n.index()] = 1;
	}

	float profit_sum = 0.0f;
	uint32_t const end = artisan_goods_end(ws);
	for(uint32_t i = 1; i < end; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		// Zeroed before the test below, so a good that has become unavailable does not keep an
		// earlier day's output.
		c.nation.artisan_actual_production.get(n, k) = 0.0f;
		if(!artisans_can_produce(ws, n, k))
			continue;
		auto const& inputs = c.commodity.artisan_inputs[k];
		float const satisfaction = min_satisfaction(ws, n, inputs);
		float input_cost = 0.0f;
		for_each_input(inputs, [&](dcon::commodity_id w, float amount) {
			input_cost += commodity_value(c.nation.effective_prices, n, w) * amount;
		});
		// With 50,000 artisans, a share of 0.4 and a mobilization factor of 1 this gives 50,000 x
		// 0.4 / 1000 = 20. A negative mobilization factor counts as 0.
		float const workers =
			terms[i] / (total + 0.001f) * artisans / artisans_per_worker * std::max(mobilization_factor, 0.0f);

		// Demand is linear in satisfaction, and least_input_use is the part that remains at a
		// satisfaction of 0. Output below is simply proportional to satisfaction.
		float const input_use = input_use_by_satisfaction * satisfaction + least_input_use;
		for_each_input(inputs, [&](dcon::commodity_id w, float amount) {
			add_intermediate_demand(ws, n, w, factors.throughput * factors.input * workers * amount * input_use,
				demand_category::artisan_inputs);
		});
		float const output_amount = c.commodity.artisan_output_amount[k];
		c.nation.artisan_actual_production.get(n, k) =
			factors.throughput * output_amount * factors.output * workers * satisfaction;
		float const profit = (factors.output * c.commodity.current_price[k] * output_amount - factors.input * input_cost) *
			factors.throughput * workers * satisfaction;
		// Losses are left out good by good: profits of 30 and -10 are stored as 30, and
		// pay_artisans never charges the pops.
		if(profit > 0.0f)
			profit_sum += profit;
	}
	c.nation.artisan_profit[n] = profit_sum;
}

void deliver_artisan_output(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	uint32_t const end = std::min(artisan_goods_end(ws), c.nation.domestic_market_pool.key_count());
	for(uint32_t i = 1; i < end; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		// A reference, so the cut below also lands in `artisan_actual_production`. A second call
		// on the same day would cut again and add to the pool again.
		float& produced = c.nation.artisan_actual_production.get(n, k);
		if(!artisans_can_produce(ws, n, k) || !(produced > 0.0f))
			continue;
		// What the artisans could not buy inputs for after the day's market clearing is not made.
		produced = produced * min_satisfaction(ws, n, c.commodity.artisan_inputs[k]);
		c.nation.domestic_market_pool.get(n, k) += produced;
	}
}

void pay_artisans(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	auto const artisan_type = ws.culture_definitions.artisans;
	float const artisans = demographic_size(ws, c.nation.demographics, n, artisan_type);
	// Avoids dividing by zero when the nation has no artisans; the stored profit is then paid to
	// nobody.
	if(!(artisans > 0.0f))
		return;
	// A profit of 500 over 10,000 artisans is 0.05 a head, so a pop of 2,000 gets 100. The head
	// count comes from the nation's demographics, so the payments add up to the profit only while
	// those agree with the pop sizes.
	float const per_head = c.nation.artisan_profit[n] / artisans;
	for(auto p : c.province_ownership_of_nation(n)) {
		for(auto pop : c.pop_location_of_province(p)) {
			if(c.pop.poptype[pop] == artisan_type)
				c.pop.savings[pop] += per_head * c.pop.size[pop];
		}
	}
}

void update_artisan_distribution(sys::state& ws, dcon::nation_id n) {
	update_artisan_distribution(ws, n, nullptr);
}

void production_detail::update_artisan_distribution(sys::state& ws, dcon::nation_id n, artisan_spread const* spread) {
	auto& c = ws.container;
	uint32_t const end = artisan_goods_end(ws);
	float own_terms[term_capacity];
	float const* terms = own_terms;
	float steepness = 0.0f;
	float total = 0.0f;
	// A kept row saves recomputing the exponentials. The fallback gives the same terms if the
	// distribution and the everyday needs costs are unchanged since production.
	if(spread && spread->kept[n.index()]) {
		ENGINE_ASSERT(spread->goods == end, "the artisan spread is kept for this world");
		terms = spread->terms.data() + size_t(n.index()) * spread->goods;
		steepness = spread->steepness[n.index()];
		total = spread->total[n.index()];
	} else {
		ENGINE_ASSERT(end <= term_capacity, "the artisan goods fit a nation's terms");
		steepness = distribution_steepness(ws, n);
		total = artisan_terms(ws, n, steepness, max_artisan_distribution(ws, n, steepness), own_terms);
	}
	for(uint32_t i = 1; i < end; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		// A good the artisans cannot make scores far below any outside option; one with no artisan
		// output at all is driven to minus infinity, where its share is exactly 0.
		float const score = artisans_can_produce(ws, n, k) ? base_artisan_profit(ws, n, k) : unmade_good_score / steepness;
		float& distribution = c.nation.artisan_distribution.get(n, k);
		// The terms were fixed before this loop began to overwrite the distribution, so the order
		// of the goods does not affect the result.
		float const h = terms[i];
		// The factor (1 - share) slows the growth of goods that already hold many artisans. A
		// score of 1000 with output amount 1 and a share near 0 adds 0.1 a day; as 0.8 of the old
		// value is kept, the distribution settles near 0.1 / 0.2 = 0.5.
		distribution =
			(1.0f - h / (total + 0.001f)) * score * distribution_score_scale / c.commodity.artisan_output_amount[k] +
			distribution_keep * distribution;
	}
}

void initialize_artisan_distribution(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const goods = c.commodity_size();
	// The key counts come first: artisan_goods_end takes its bound from them, and the loop below
	// writes into the resized array.
	c.nation.artisan_distribution.set_key_count(goods);
	c.nation.artisan_actual_production.set_key_count(goods);
	for(auto n : c.nation_range()) {
		for(uint32_t i = 1; i < goods; ++i) {
			auto const k = dcon::commodity_id::from_index(int32_t(i));
			if(artisans_can_produce(ws, n, k))
				c.nation.artisan_distribution.get(n, k) = 0.0f;
		}
	}
}

} // namespace economy
