// The economy's ledger of one day: snapshots at the start and the end of the market pass, the pops'
// basket demand as the consumption pass adds it, and the day's columns read after it.
#include "gamerules/economy/economy_ledger.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "platform/assertion.hpp"

namespace economy {

namespace {

// At most one ledger at a time in a process, with the game it belongs to: another game playing beside
// it (a host and its clients in one test) compares only the game's address and never reads the ledger.
std::atomic<day_ledger*> attached_ledger{nullptr};
// attached() compares this address before it looks at attached_ledger, so begin_ledger_day sets it
// last and end_ledger_day clears it first.
std::atomic<sys::state const*> attached_game{nullptr};

// The tables are laid out good by good, with one entry per nation slot: with 3 slots, good 2 of
// nation 1 is at 2 × 3 + 1 = 7. The cast comes before the product so that it is computed in
// size_t.
size_t cell(day_ledger const& l, uint32_t commodity, uint32_t nation) noexcept {
	return size_t(commodity) * l.nation_slots + nation;
}

// The sum is kept in double because adding many small float savings to one large float total would
// lose the small ones. The income in end_ledger_day is a difference of two such sums, where that
// loss would show.
double pops_savings(sys::state const& ws) {
	auto const& c = ws.container;
	double sum = 0.0;
	for(uint32_t i = 0; i < c.pop_size(); ++i)
		sum += double(c.pop.savings[dcon::pop_id::from_index(int32_t(i))]);
	return sum;
}

// The three vectors must already have the sizes that begin_ledger_day gives them. Index 0 is left
// at the zero written there, as the market loops start at 1.
void snapshot_pools(sys::state const& ws, day_ledger& l, std::vector<float>& pools, std::vector<float>& stocks,
	std::vector<float>& world) {
	auto const& c = ws.container;
	for(uint32_t i = 1; i < l.commodity_count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		for(uint32_t j = 0; j < l.nation_slots; ++j) {
			auto const n = dcon::nation_id::from_index(int32_t(j));
			pools[cell(l, i, j)] = c.nation.domestic_market_pool.get(n, k);
			// A stockpile the nation does not draw on is recorded as zero, so it never counts as
			// offered.
			stocks[cell(l, i, j)] = c.nation.drawing_on_stockpiles.get(n, k) ? c.nation.stockpiles.get(n, k) : 0.0f;
		}
		world[i] = c.commodity.global_market_pool[k];
	}
}

} // namespace

// Null for any game but the one attached. The acquire load pairs with the release store in
// begin_ledger_day: a thread that sees the game's address also sees the ledger pointer and its
// sized vectors.
day_ledger* ledger_detail::attached(sys::state const& ws) noexcept {
	if(attached_game.load(std::memory_order_acquire) != &ws)
		return nullptr;
	return attached_ledger.load(std::memory_order_acquire);
}

void ledger_detail::note_market_pass_start(sys::state const& ws) noexcept {
	if(auto* l = attached(ws))
		snapshot_pools(ws, *l, l->pools_at_start, l->stocks_at_start, l->world_at_start);
}

// Sales are measured as what left each pool between the two snapshots: a domestic pool of 10 at
// the start with 4 left gives 6 sold. This must therefore run after note_market_pass_start and
// before new production enters the pools.
void ledger_detail::note_market_pass_end(sys::state const& ws) noexcept {
	auto* l = attached(ws);
	if(!l)
		return;
	auto const& c = ws.container;
	for(uint32_t i = 1; i < l->commodity_count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		auto& g = l->goods[i];
		// The four sums restart from zero here, so calling this again replaces the figures and
		// does not add to them.
		g.domestic_offered = g.stockpile_offered = g.domestic_sold = g.stockpile_sold = 0.0f;
		for(uint32_t j = 0; j < l->nation_slots; ++j) {
			auto const n = dcon::nation_id::from_index(int32_t(j));
			float const pool = l->pools_at_start[cell(*l, i, j)];
			float const stock = l->stocks_at_start[cell(*l, i, j)];
			g.domestic_offered += pool;
			g.domestic_sold += pool - c.nation.domestic_market_pool.get(n, k);
			g.stockpile_offered += stock;
			if(c.nation.drawing_on_stockpiles.get(n, k))
				g.stockpile_sold += stock - c.nation.stockpiles.get(n, k);
		}
		g.world_offered = l->world_at_start[i];
		g.world_sold = l->world_at_start[i] - c.commodity.global_market_pool[k];
	}
	// Taken after the purchases, so that the later difference in end_ledger_day holds only what
	// the savings gained or lost since the pass.
	l->savings_at_pass_end = pops_savings(ws);
}

// Rows are laid out nation by nation, unlike the commodity-first pool tables, so one nation's
// demand is contiguous and two nations' rows never overlap. With 50 goods, nation 2 starts at 2 ×
// 50 × 3 = 300 and the luxury demand of good 4 is at 300 + 12 + 2 = 314. The pointer is good only
// until the vector is assigned again.
float* ledger_detail::basket_row(sys::state const& ws, dcon::nation_id n) noexcept {
	auto* l = attached(ws);
	// The unsigned cast turns a negative index into a very large one, so the same test rejects it.
	if(!l || uint32_t(n.index()) >= l->nation_slots)
		return nullptr;
	float* row = l->baskets.data() + size_t(n.index()) * l->commodity_count * 3;
	// A second call for the same nation discards what was added to its row before.
	std::fill(row, row + size_t(l->commodity_count) * 3, 0.0f);
	return row;
}

// Every buffer is assigned anew, so a ledger can be used for day after day. Its address is kept
// until end_ledger_day, so it must neither move nor be destroyed in between.
void begin_ledger_day(sys::state const& ws, day_ledger& l) {
	auto const& c = ws.container;
	l.of = &ws;
	l.nation_slots = c.nation_size();
	l.commodity_count = c.commodity_size();
	size_t const cells = size_t(l.commodity_count) * l.nation_slots;
	l.baskets.assign(cells * 3, 0.0f);
	l.pools_at_start.assign(cells, 0.0f);
	l.stocks_at_start.assign(cells, 0.0f);
	l.world_at_start.assign(l.commodity_count, 0.0f);
	l.production_before.assign(l.commodity_count, 0.0f);
	l.goods.assign(l.commodity_count, ledger_good{});
	l.savings_at_pass_end = 0.0;
	l.pops_spending = 0.0;
	l.pops_income = 0.0;
	for(uint32_t i = 0; i < l.commodity_count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		l.goods[i].good = k;
		l.goods[i].cost = c.commodity.cost[k];
		l.goods[i].price_before = c.commodity.current_price[k];
		// Saved now because end_ledger_day reads the same column for the new day's output, while
		// the price step's offer counts the earlier one.
		l.production_before[i] = c.commodity.total_production[k];
	}
	// The exchange succeeds only when no ledger is attached; otherwise the one already there stays
	// in place.
	day_ledger* expected = nullptr;
	bool const free = attached_ledger.compare_exchange_strong(expected, &l);
	ENGINE_ASSERT(free, "one economy ledger is attached at a time");
	attached_game.store(&ws, std::memory_order_release);
}

void end_ledger_day(sys::state const& ws, day_ledger& l) {
	ENGINE_ASSERT(l.of == &ws && attached_game.load(std::memory_order_relaxed) == &ws,
		"the ledger ends the day it began on its game");
	// The game goes first, so that attached() already answers null when the ledger pointer is
	// cleared.
	attached_game.store(nullptr, std::memory_order_release);
	day_ledger* expected = &l;
	bool const was = attached_ledger.compare_exchange_strong(expected, nullptr);
	ENGINE_ASSERT(was, "the ledger ends the day it began");
	l.of = nullptr;
	auto const& c = ws.container;
	// The buffers were laid out with the counts of the day's start, and other counts would make
	// the offsets point at the wrong cells. The ledger is already detached when this returns.
	if(c.commodity_size() != l.commodity_count || c.nation_size() != l.nation_slots)
		return; // the world changed shape during the day: only the prices before are known
	for(uint32_t i = 1; i < l.commodity_count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		auto& g = l.goods[i];
		g.price_after = c.commodity.current_price[k];
		for(uint32_t j = 0; j < demand_category_count && j < c.commodity.demand_by_category.key_count(); ++j)
			g.by_category[j] = c.commodity.demand_by_category.get(k, dcon::demand_category_key::from_index(int32_t(j)));
		g.world_pool = c.commodity.global_market_pool[k];
		g.produced = c.commodity.total_production[k];
		g.price_demand = c.commodity.total_real_demand[k];
		g.consumption = c.commodity.total_consumption[k];
		g.price_offer = l.production_before[i] + g.world_pool;
		// Both sides are raised to at least 1, which avoids a division by zero and gives the cost
		// itself when nothing is demanded or offered. With cost 10, demand 400 and offer 100 the
		// target is about 10 × √4 = 20.
		g.price_target = g.cost * fast_sqrt(std::max(g.price_demand, 1.0f) / std::max(g.price_offer, 1.0f));
	}
	// Negative when the pops' savings shrank after the market pass.
	l.pops_income = pops_savings(ws) - l.savings_at_pass_end;
	// The nations' rows and their provinces' and factories' output, as the settlement books them.
	for(uint32_t j = 0; j < l.nation_slots; ++j) {
		auto const n = dcon::nation_id::from_index(int32_t(j));
		if(!c.nation_is_valid(n))
			continue;
		float const* row = l.baskets.data() + size_t(j) * l.commodity_count * 3;
		for(uint32_t i = 1; i < l.commodity_count; ++i) {
			auto const k = dcon::commodity_id::from_index(int32_t(i));
			auto& g = l.goods[i];
			g.life += row[size_t(i) * 3];
			g.everyday += row[size_t(i) * 3 + 1];
			g.luxury += row[size_t(i) * 3 + 2];
			// Demand is valued only as far as it was served: baskets of 2, 1 and 1 at price 3 with
			// satisfaction 0.5 add 4 × 3 × 0.5 = 6.
			l.pops_spending += (double(row[size_t(i) * 3]) + double(row[size_t(i) * 3 + 1]) + double(row[size_t(i) * 3 + 2])) *
				double(c.nation.effective_prices.get(n, k)) * double(c.nation.demand_satisfaction.get(n, k));
			g.real_demand += c.nation.real_demand.get(n, k);
			g.stockpiles += c.nation.stockpiles.get(n, k);
			// The raw value is the index plus one, so this keeps the index below the column's key
			// count.
			if(k.value <= c.nation.artisan_actual_production.key_count())
				g.artisans += c.nation.artisan_actual_production.get(n, k);
		}
		if(c.province_ownership_of_nation(n).size() == 0)
			continue;
		for(auto p : c.province_ownership_of_nation(n)) {
			for(uint32_t i = 1; i < l.commodity_count; ++i) {
				auto const k = dcon::commodity_id::from_index(int32_t(i));
				if(k.value <= c.province.rgo_actual_production_per_good.key_count())
					l.goods[i].rgo += c.province.rgo_actual_production_per_good.get(p, k);
			}
			for(auto f : c.factory_location_of_province(p)) {
				float const made = c.factory.actual_production[f];
				auto const out = c.factory_type.output[c.factory.building_type[f]];
				// Factories that made nothing, or whose type has no output good, add nothing.
				if(made > 0.0f && out && uint32_t(out.index()) < l.commodity_count)
					l.goods[size_t(out.index())].factories += made;
			}
		}
	}
}

void print_ledger(sys::state const& ws, day_ledger const& l, int32_t day, std::FILE* out) {
	auto const& c = ws.container;
	std::fprintf(out,
		"ledger day %d: price before -> after (cost, target); produced: rgo factories artisans; offered: domestic "
		"stockpile world; sold; demand: life everyday luxury factory artisan construction military stockpile "
		"overseas = real (served); world pool, stockpiles after\n",
		day);
	for(uint32_t i = 1; i < l.goods.size(); ++i) {
		auto const& g = l.goods[i];
		auto const k = g.good;
		if(c.commodity.money_rgo.get(k))
			continue;
		// The name is a view with no promised terminating zero, so it is printed with its length
		// through %.*s.
		std::string_view const name = ws.to_string_view(c.commodity.name[k]);
		auto const& d = g.by_category;
		std::fprintf(out,
			"%-16.*s %7.3f -> %7.3f (%6.2f, %7.3f) | made %10.4g %10.4g %10.4g | offer %10.4g %8.4g %10.4g | sold %10.4g "
			"| need %9.4g %9.4g %9.4g fac %9.4g art %9.4g con %8.4g mil %8.4g stk %7.4g ovs %6.4g = %10.4g (%10.4g) "
			"| pool %10.4g stock %8.4g\n",
			int(name.size()), name.data(), double(g.price_before), double(g.price_after), double(g.cost), double(g.price_target),
			double(g.rgo), double(g.factories), double(g.artisans), double(g.domestic_offered), double(g.stockpile_offered),
			double(g.world_offered), double(g.sold()), double(g.life), double(g.everyday), double(g.luxury),
			double(d[uint32_t(demand_category::factory_inputs)]), double(d[uint32_t(demand_category::artisan_inputs)]),
			double(d[uint32_t(demand_category::construction)]), double(d[uint32_t(demand_category::military_supplies)]),
			double(d[uint32_t(demand_category::stockpile)]), double(d[uint32_t(demand_category::overseas_penalty)]),
			double(g.real_demand), double(g.consumption), double(g.world_pool), double(g.stockpiles));
	}
	// The day's totals over the goods, and how many goods sit at their lowest or highest price.
	uint32_t goods = 0, at_floor = 0, at_ceiling = 0;
	double made = 0.0, sold = 0.0, demand = 0.0, baskets = 0.0, ratio = 0.0;
	for(uint32_t i = 1; i < l.goods.size(); ++i) {
		auto const& g = l.goods[i];
		// Goods without a positive cost are left out, since the ratio below divides by it.
		if(c.commodity.money_rgo.get(g.good) || !(g.cost > 0.0f))
			continue;
		++goods;
		// With a range factor of 5, a good of cost 10 counts as lowest at 2 or less and as highest
		// at 50 or more.
		at_floor += g.price_after <= g.cost / price_range_factor ? 1u : 0u;
		at_ceiling += g.price_after >= g.cost * price_range_factor ? 1u : 0u;
		made += g.produced;
		sold += g.sold();
		demand += g.real_demand;
		baskets += g.life + g.everyday + g.luxury;
		// Each good weighs the same in the mean, however much of it is traded.
		ratio += g.price_after / g.cost;
	}
	std::fprintf(out,
		"ledger day %d totals: made %.6g, sold %.6g, demand %.6g (pops' needs %.6g); mean price / cost %.3f; %u of %u goods "
		"at the lowest price, %u at the highest; pops' spending %.6g against their income %.6g\n",
		day, made, sold, demand, baskets, goods > 0 ? ratio / goods : 0.0, at_floor, goods, at_ceiling, l.pops_spending,
		l.pops_income);
}

} // namespace economy
