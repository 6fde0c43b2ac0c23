// Markets: effective prices, the clearing of a nation's market, the world pool, world prices and the
// economy dump texts.
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "gamerules/nations/nations.hpp"
#include "queries/nation_queries.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace economy {

namespace {

using nmod = sys::national_mod_offsets;

// The import cost factor that the import price multiplier counts is at least this.
inline constexpr float least_import_cost_factor = 0.01f;
// The world pool keeps this share of itself each day when the domestic pools join it.
inline constexpr float world_pool_keep = 0.5f;
// A price moves by exactly this per day toward its target, never by the gap.
inline constexpr float daily_price_step = 0.01f;

// The goods a nation buys from its sphere leader's pool: none without a leader.
float leader_pool(sys::state const& ws, dcon::nation_id leader, dcon::commodity_id k) noexcept {
	return leader ? ws.container.nation.domestic_market_pool.get(leader, k) : 0.0f;
}

// Stock counts only while the nation's drawing flag is set for the good.
// clear_national_market_good applies the same test, so a price never reckons with stock that the
// clearing would leave alone.
float drawn_stockpile(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	return c.nation.drawing_on_stockpiles.get(n, k) ? c.nation.stockpiles.get(n, k) : 0.0f;
}

// Takes what is left of the demand r from one source: the source keeps its remainder, r shrinks.
void take_from(float& source, float& r) noexcept {
	// Both results need the old source and the old r, so the remainder is held back until r has
	// shrunk. A source of 3 against r = 5 ends as 0 and 2; a source of 5 against r = 3 ends as 2
	// and 0.
	float const left = std::max(source - r, 0.0f);
	r = std::max(r - source, 0.0f);
	source = left;
}

} // namespace

// Estimates 1 / sqrt(x) from the float's bits, sharpens it with two Newton steps, and multiplies
// by x to get the root. It is an approximation for x above zero, and callers hold their arguments
// to a positive floor first. Reordering the arithmetic can change the last bits of every price
// built on it.
float fast_sqrt(float x) noexcept {
	float r = std::bit_cast<float>(uint32_t(0x5F375A86u - (std::bit_cast<uint32_t>(x) >> 1)));
	float const half = 0.5f * x;
	r = r * (1.5f - half * r * r);
	r = r * (1.5f - half * r * r);
	return x * r;
}

// The tariff is a percentage and the efficiency scales it, held between least_tariff_efficiency
// and 1. A tariff of 50 with an efficiency sum of 1.3 gives 0.5, not 0.65.
float effective_tariff_rate(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	float const efficiency = nations::national_modifier(ws, n, nmod::tariff_efficiency_modifier) + ws.defines.base_tariff_efficiency +
		c.nation.administrative_efficiency[n];
	return float(c.nation.tariffs[n]) / 100.0f * std::clamp(efficiency, least_tariff_efficiency, 1.0f);
}

// The cost factor is capped at 1, so an import_cost modifier above zero changes nothing and only a
// negative one cheapens imports. A tariff rate of 0.2 with a modifier of -0.3 gives 0.9. Whether
// the result reaches 1 decides which source a nation uses first.
float import_price_multiplier(sys::state const& ws, dcon::nation_id n) noexcept {
	return effective_tariff_rate(ws, n) + std::clamp(1.0f + nations::national_modifier(ws, n, nmod::import_cost), least_import_cost_factor, 1.0f);
}

// The base share is raised by a's part of the foreign investment in b, which closes that fraction
// of the gap to 1. With a base of 0.5 and 40 of 100 invested by a, the share is 0.5 + 0.5 x 0.4 =
// 0.7. For an uncivilized b, investment plays no part.
float sphere_leader_share(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	auto const& c = ws.container;
	if(!c.nation.is_civilized.get(b))
		return ws.defines.unciv_base_share_factor;
	float const base = float(c.nation.rank[b]) <= ws.defines.colonial_rank ? ws.defines.second_rank_base_share_factor
		: ws.defines.civ_base_share_factor;
	float const received = nations::get_foreign_investment_received(ws, b);
	float invested = 0.0f;
	// With next to nothing received, the quotient would be meaningless or a division by zero, so
	// the base share stands alone.
	if(received > 1e-4f) {
		auto const rel = c.find_unilateral_relationship(b, a);
		invested = rel ? c.unilateral_relationship.foreign_investment[rel] / received : 0.0f;
	}
	return (1.0f - base) * invested + base;
}

namespace {

// A nation's effective price of good k, from the pools as they stand (the world's given) and the
// given demand.
float effective_price(sys::state const& ws, dcon::nation_id n, dcon::nation_id leader, dcon::commodity_id k,
	float multiplier, float demand, float world) noexcept {
	auto const& c = ws.container;
	float const own = c.nation.domestic_market_pool.get(n, k);
	float const led = leader_pool(ws, leader, k);
	float const stock = drawn_stockpile(ws, n, k);
	float const price = c.commodity.current_price[k];
	float result = price;
	// At 1 or more, imports are no cheaper than home goods and only fill the gap home supply
	// leaves. clear_national_market_good branches on the same threshold; the two must change
	// together, or prices would describe another buying order.
	if(multiplier >= 1.0f) {
		float const home = led + own + stock;
		if(demand > home) {
			float const total = world + home;
			// The price is a blend weighted by source. At price 10, multiplier 1.2, demand 100 and
			// home supply 60, it is 10 x (0.4 x 1.2 + 0.6) = 10.8. When demand exceeds everything
			// on offer, the weights are taken over the total instead, as only that much can be
			// bought.
			if(demand <= total)
				result = price * ((1.0f - home / demand) * multiplier + home / demand);
			else if(total > 0.0f)
				result = price * ((1.0f - home / total) * multiplier + home / total);
			else
				result = price * multiplier;
		}
	} else {
		// Below 1 the world pool comes first. A demand of zero also ends here when the pool is not
		// negative, which keeps it out of the divisions below.
		if(world >= demand) {
			result = price * multiplier;
		} else {
			float const total = world + led + own + stock;
			// At price 10, multiplier 0.8, demand 100 and a world pool of 40, with home supply
			// covering the rest, the price is 10 x (0.4 x 0.8 + 0.6) = 9.2.
			if(demand <= total)
				result = price * (world / demand * multiplier + 1.0f - world / demand);
			else if(total > 0.0f)
				result = price * (world / total * multiplier + 1.0f - world / total);
		}
	}
	return result;
}

} // namespace

namespace {

// store(good, price) for each of the nation's effective prices, from the pools as they stand.
template<typename F>
void for_each_effective_price(sys::state const& ws, dcon::nation_id n, F const& store) noexcept {
	auto const& c = ws.container;
	float const multiplier = import_price_multiplier(ws, n);
	auto const leader = c.nation.in_sphere_of[n];
	uint32_t const count = c.commodity_size();
	for(uint32_t i = 0; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		store(k, effective_price(ws, n, leader, k, multiplier, c.nation.real_demand.get(n, k), c.commodity.global_market_pool[k]));
	}
}

} // namespace

void update_effective_prices(sys::state& ws, dcon::nation_id n) noexcept {
	auto& c = ws.container;
	for_each_effective_price(ws, n, [&](dcon::commodity_id k, float price) { c.nation.effective_prices.get(n, k) = price; });
}

// Writes to the caller's array instead of the state. The array is indexed by good and needs room
// for commodity_size() floats, good 0 included.
void production_detail::find_effective_prices(sys::state const& ws, dcon::nation_id n, float* prices) noexcept {
	for_each_effective_price(ws, n, [&](dcon::commodity_id k, float price) { prices[k.index()] = price; });
}

bool production_detail::effective_price_holds(sys::state const& ws, dcon::nation_id n, dcon::nation_id leader,
	dcon::commodity_id k, float multiplier, float demand, float world) noexcept {
	float const now = effective_price(ws, n, leader, k, multiplier, demand, world);
	// Comparing bits demands an exact match: +0 and -0 count as different, and a NaN matches
	// itself if its bits agree.
	return std::bit_cast<uint32_t>(now) == std::bit_cast<uint32_t>(ws.container.nation.effective_prices.get(n, k));
}

void production_detail::clear_national_market_good(sys::state& ws, dcon::nation_id n, dcon::nation_id leader,
	dcon::commodity_id k, float import_multiplier, float& world) noexcept {
	auto& c = ws.container;
	float const delay = ws.defines.bramo_sat_delay_factor;
	bool const drawing = c.nation.drawing_on_stockpiles.get(n, k);
	float own = c.nation.domestic_market_pool.get(n, k);
	float led = leader_pool(ws, leader, k);
	float stock = drawing ? c.nation.stockpiles.get(n, k) : 0.0f;
	float const demand = c.nation.real_demand.get(n, k);

	float const available = led + own + stock + world;
	// For a demand near zero the available amount itself stands in for the ratio, which avoids
	// dividing by it.
	float const ratio = demand > 1e-4f ? available / demand : available;
	float& satisfaction = c.nation.demand_satisfaction.get(n, k);
	// The cap comes after the smoothing. With a delay of 0.8 and an old value of 0.5, a ratio of
	// 0.6 gives 0.52, while a ratio of 10 gives 2.4 and so 1 at once.
	satisfaction = std::min((1.0f - delay) * ratio + delay * satisfaction, 1.0f);

	float rest = demand;
	if(import_multiplier >= 1.0f) {
		take_from(own, rest);
		if(leader)
			take_from(led, rest);
		if(drawing)
			take_from(stock, rest);
		// Imports must be recorded before the world pool shrinks on the next line.
		c.nation.imports.get(n, k) = std::min(rest, world);
		world = std::max(world - rest, 0.0f);
	} else {
		c.nation.imports.get(n, k) = std::min(demand, world);
		rest = std::max(demand - world, 0.0f);
		world = std::max(world - demand, 0.0f);
		take_from(own, rest);
		if(leader)
			take_from(led, rest);
		if(drawing)
			take_from(stock, rest);
	}
	c.nation.domestic_market_pool.get(n, k) = own;
	// The leader's pool is shared, so the next nation in the sphere finds only what this one left.
	if(leader)
		c.nation.domestic_market_pool.get(leader, k) = led;
	// Without drawing, stock was set to 0 above, and storing it would wipe out the stockpile.
	if(drawing)
		c.nation.stockpiles.get(n, k) = stock;
}

// Each call lowers the world pool and the leader's pools, so the order in which nations clear
// affects what they get.
void clear_national_market(sys::state& ws, dcon::nation_id n, float import_multiplier) noexcept {
	auto& c = ws.container;
	auto const leader = c.nation.in_sphere_of[n];
	uint32_t const count = c.commodity_size();
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		production_detail::clear_national_market_good(ws, n, leader, k, import_multiplier, c.commodity.global_market_pool[k]);
	}
}

void update_global_market_pool(sys::state& ws, dcon::commodity_id c) noexcept {
	auto& con = ws.container;
	// The column's first slot is skipped so that pools[i] belongs to the nation with index i.
	float* pools = con.nation.domestic_market_pool.values(c.value) + 1;
	uint32_t const slots = con.nation_size();
	// Four partial sums by slot index mod 4, combined in one fixed order.
	float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	// Float addition depends on grouping, so another split or order of the sums could change the
	// pool's last bits.
	for(uint32_t i = 0; i < slots; ++i) {
		sums[i & 3] += pools[i];
		pools[i] = 0.0f;
	}
	float const total = (sums[1] + sums[0]) + (sums[3] + sums[2]);
	con.commodity.global_market_pool[c] = total + world_pool_keep * con.commodity.global_market_pool[c];
}

void update_commodity_price(sys::state& ws, dcon::commodity_id k) noexcept {
	auto& c = ws.container;
	// Goods flagged money_rgo keep their price, and their totals are not touched here either.
	if(c.commodity.money_rgo.get(k))
		return;
	float demand = 0.0f;
	float consumption = 0.0f;
	float supply = 0.0f;
	uint32_t const slots = c.nation_size();
	for(uint32_t i = 0; i < slots; ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		if(!c.nation_is_valid(n))
			continue;
		float const d = c.nation.real_demand.get(n, k);
		demand += d;
		consumption += d * c.nation.demand_satisfaction.get(n, k);
		supply += c.nation.domestic_market_pool.get(n, k);
	}
	c.commodity.total_consumption[k] = consumption;
	c.commodity.total_real_demand[k] = demand;
	// Reads total_production before the next line replaces it, so the offer is the supply stored
	// by the previous call plus the world pool. The new supply comes from the domestic pools,
	// which update_global_market_pool empties; summed after that, it would be zero.
	float const offered = c.commodity.total_production[k] + c.commodity.global_market_pool[k];
	c.commodity.total_production[k] = supply;

	float const cost = c.commodity.cost[k];
	// The floors of 1 prevent a division by zero and damp thinly traded goods. Cost 2, demand 400
	// and offer 100 give a target of about 4.
	float const target = cost * fast_sqrt(std::max(demand, 1.0f) / std::max(offered, 1.0f));
	float price = c.commodity.current_price[k];
	// A gap of one step or less leaves the price as it is, so it does not swing around its target.
	if(target < price - daily_price_step)
		price = price - daily_price_step;
	else if(target > price + daily_price_step)
		price = price + daily_price_step;
	c.commodity.current_price[k] = std::clamp(price, cost / price_range_factor, cost * price_range_factor);
}

// Handles one good per call and adds to category_totals without clearing them, so the caller must
// zero them before the first good.
void append_economy_dump(sys::state& ws, dcon::commodity_id k, float (&category_totals)[demand_category_count]) {
	auto const& c = ws.container;
	auto& cheats = ws.console_cheats;
	auto append = [](std::string& text, float v) {
		char buffer[64];
		int const length = std::snprintf(buffer, sizeof(buffer), "%f,", double(v));
		// snprintf returns the length the full text would need, hence the limit to what the buffer
		// holds; a negative result is an error and appends nothing.
		if(length > 0)
			text.append(buffer, size_t(std::min(length, int(sizeof(buffer) - 1))));
	};
	append(cheats.prices_dump_text, c.commodity.current_price[k]);
	append(cheats.demand_dump_text, c.commodity.total_real_demand[k]);
	append(cheats.supply_dump_text, c.commodity.total_production[k]);
	auto const& categories = c.commodity.demand_by_category;
	for(uint32_t j = 0; j < demand_category_count && j < categories.key_count(); ++j)
		category_totals[j] += categories.get(k, dcon::demand_category_key::from_index(int32_t(j)));
}

// Values the imports recorded by the last clearing at world prices, so tariffs and import
// modifiers are not included.
float imports_value(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	float sum = 0.0f;
	uint32_t const count = c.commodity_size();
	for(uint32_t i = 1; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		sum += c.nation.imports.get(n, k) * c.commodity.current_price[k];
	}
	return sum;
}

} // namespace economy
