// The ranked market pass: every nation's turn worked out at once, then kept or worked out again in
// rank order as its prices hold or not, each market cleared at its place.
#include "gamerules/economy/economy.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

#include "gamerules/military/units.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"

namespace economy {

namespace {

using nmod = sys::national_mod_offsets;


uint32_t active_invention_count(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	uint32_t count = 0;
	uint32_t const inventions = c.invention_size();
	for(uint32_t i = 0; i < inventions; ++i)
		count += c.nation.active_inventions.get(n, dcon::invention_id::from_index(int32_t(i))) ? 1u : 0u;
	return count;
}

} // namespace

// Each invention's row of nation bits (the lowest bit of a byte first) is walked once.
void production_detail::active_invention_counts(sys::state const& ws, std::vector<uint32_t>& out) {
	auto const& c = ws.container;
	uint32_t const nations = c.nation_size();
	out.assign(nations, 0u);
	uint32_t const bytes = (nations + 7) / 8;
	for(uint32_t i = 0; i < c.invention_size(); ++i) {
		uint8_t const* const bits = c.nation.active_inventions.bits(dcon::invention_id::from_index(int32_t(i)).value);
		for(uint32_t b = 0; b < bytes; ++b) {
			uint32_t set = bits[b];
			if(b + 1 == bytes && nations % 8 != 0)
				set &= (1u << (nations % 8)) - 1u;
			for(; set != 0; set &= set - 1)
				++out[b * 8 + uint32_t(std::countr_zero(set))];
		}
	}
}

namespace {

float invention_factor_of(sys::state const& ws, uint32_t active_inventions) noexcept {
	return 1.0f + float(active_inventions) * ws.defines.invention_impact_on_demand;
}

} // namespace

// The ranked market pass: nation by nation in rank order, each works out its demand at prices set by
// the pools the nations above it left, then clears its market against those pools. The prices rarely
// depend on the other nations' clearing, so every turn is first worked out at once, from the pools as
// the pass finds them. Then, in rank order, a turn whose prices come out bit for bit the same at its
// place keeps that work and clears its market; any other turn is put back as the day found it and
// worked out again. The result is that of taking the turns one by one, for any number of workers.
// A turn whose prices moved at its place the day before is worked out only at its place: most move
// again, and working them out first as well was work put back.
//
// Checking a price and clearing touch one good's values only, and neither reads the demand by
// category, so while every turn keeps its work the goods go through the ranks side by side, each
// walk stopping at its first price that moved (or where a walk beside it found one), and beside them
// one task per category adds the turns' additions to that category's demand in rank order. At the
// first price that moved, the walks past it are put back and taken again up to it, that turn is
// worked out again and the goods walk on from the next rank.
struct production_detail::market_pass {
	std::vector<dcon::nation_id> ranked;
	// What working out a turn changes in place, as the day found it.
	std::vector<float> demand;     // commodity index × nation slot: the real demand
	std::vector<float> life;       // by pop index: the needs satisfactions
	std::vector<float> everyday;
	std::vector<float> luxury;
	std::vector<float> scale;      // by factory index: the production scale
	std::vector<float> investment; // by nation index: the private investment pool
	std::vector<float> treasury;   // by nation index
	production_detail::artisan_spread artisans;                    // as the turns kept them
	std::vector<production_detail::category_additions> additions; // by rank position
	std::vector<uint32_t> position_of;                             // by nation index; `unranked` for none
	std::vector<uint32_t> invention_counts;                        // by nation index: its active inventions
	static constexpr uint32_t unranked = ~0u;
	std::vector<dcon::nation_id> leaders; // by rank position: the sphere leader
	std::vector<float> multipliers;       // by rank position: the import price multiplier
	// What a checking walk of a good changed, so that it can be put back: the values of each rank's
	// cells as the walk found them before clearing there, in the order it cleared them, and the good's
	// world pool as the walk found it. A walk mostly stops within a few ranks, where keeping every
	// nation's row of the good cost more than the walk.
	struct cleared_cells {
		dcon::nation_id nation;
		dcon::nation_id leader;
		float satisfaction;
		float imports;
		float pool;
		float leader_pool;
		float stockpile;
	};
	std::vector<std::vector<cleared_cells>> cleared; // by commodity index
	// By commodity index: the good's domestic pools as its walk left them, kept before a walk past
	// the last rank moved them to the world pool (pools_at_end), commodity index × nation slot.
	std::vector<uint8_t> pools_moved;
	std::vector<float> pools;
	std::vector<float> world;
	std::vector<uint32_t> stopped_at; // by commodity index: the rank position its walk stopped at
	// By nation index: whether the nation's prices moved at its place in the last pass. Those turns
	// mostly move again the next day (the same nations' prices move day after day), so the pass works
	// them out only at their place, where working them out first as well is put back and done again.
	// Which turns go so changes what is worked out, not a bit of the result.
	std::vector<uint8_t> at_place;
	// By rank position: the turn is worked out only at its place and is not yet; every walk stops there.
	std::vector<uint8_t> pending;
	// By rank position: the turn's prices moved at its place.
	std::vector<uint8_t> moved_turn;
	// By rank position × commodity index: a pending turn's prices from the pools as the pass found
	// them, which working it out first would have taken; its prices moved where those at its place
	// differ in any bit.
	std::vector<float> start_prices;
	// The lowest rank at which a walk of the goods side by side found a price that moved, so far.
	// Every walk past it would be put back and taken again, so the other walks stop there too (see
	// walk_good).
	std::atomic<uint32_t> lowest_stop{~0u};
	// The goods in the order their walks are taken: those whose walks last found a price that moved
	// first, so that the other walks find their stop soon (the order changes what is walked again,
	// not the result).
	std::vector<uint32_t> walk_order;
	std::vector<uint32_t> reordered;  // scratch of order_walks
	std::vector<uint8_t> moved;       // by commodity index: its walk found a price that moved
	// Puts the goods whose walks found a price that moved first, the others after them, each in the
	// order they had.
	void order_walks() {
		if(std::find(moved.begin(), moved.end(), uint8_t(1)) == moved.end())
			return;
		reordered.clear();
		for(uint32_t i : walk_order) {
			if(moved[i] != 0)
				reordered.push_back(i);
		}
		for(uint32_t i : walk_order) {
			if(moved[i] == 0)
				reordered.push_back(i);
		}
		walk_order.swap(reordered);
		std::fill(moved.begin(), moved.end(), uint8_t(0));
	}
	// Each good's walk that passes the last rank ends with the world pool's update of the good (see
	// run_started_market_pass).
	bool pools_at_end = false;
	// The tasks that add the turns' additions to the category sums: a category's goods [first, last),
	// the tasks with the most amounts first.
	struct category_task {
		uint16_t category;
		uint16_t first;
		uint16_t last;
		size_t amounts;
	};
	std::vector<category_task> category_tasks;
	size_t finishing = 0; // the category tasks of the finishing tasks
	// About as many amounts as a task adds (the day's pops' needs alone are some 360,000 on the
	// full-size world, so their category is split by goods).
	static constexpr size_t amounts_per_task = 32768;

	// Sizes the kept values for the world; they are filled by each turn as it starts.
	void size_kept(sys::state const& ws) {
		auto const& c = ws.container;
		demand.resize(size_t(c.commodity_size()) * c.nation_size());
		investment.resize(c.nation_size());
		treasury.resize(c.nation_size());
		scale.resize(c.factory_size());
		life.resize(c.pop_size());
		everyday.resize(c.pop_size());
		luxury.resize(c.pop_size());
	}

	// Part 0 to 3 keep every pop's satisfactions and every factory's scale as the day found them, a
	// column a part, before any turn: a turn changes only its own nation's pops and factories, so
	// each of them still has its day's values when its turn starts. Part 4 counts the inventions,
	// which no turn changes.
	void keep_part(sys::state const& ws, uint32_t part) {
		auto const& c = ws.container;
		// Large blocks: 64 KB a task.
		constexpr size_t per_task = 16384;
		auto copy = [](std::vector<float>& kept, float const* column) {
			parallel::for_each_block_range(0, kept.size(), per_task, [&](size_t first, size_t last) {
				std::memcpy(kept.data() + first, column + first, (last - first) * sizeof(float));
			});
		};
		ENGINE_ASSERT(part < production_detail::market_pass_start_parts,
			"a start part of the market pass is below market_pass_start_parts");
		if(part == 4) {
			production_detail::active_invention_counts(ws, invention_counts);
			return;
		}
		std::vector<float>* const kept[] = { &life, &everyday, &luxury, &scale };
		float const* const columns[] = { c.pop.life_needs_satisfaction.values() + 1,
			c.pop.everyday_needs_satisfaction.values() + 1, c.pop.luxury_needs_satisfaction.values() + 1,
			c.factory.production_scale.values() + 1 };
		copy(*kept[part], columns[part]);
	}

	// Keeps the rest of what n's turn changes in place, as the day found it: the values that put_back
	// restores. No other turn writes them, so a turn keeps its own before it starts.
	void keep(sys::state const& ws, dcon::nation_id n) {
		auto const& c = ws.container;
		uint32_t const slots = c.nation_size();
		uint32_t const commodities = c.commodity_size();
		for(uint32_t i = 0; i < commodities; ++i)
			demand[size_t(i) * slots + n.index()] = c.nation.real_demand.get(n, dcon::commodity_id::from_index(int32_t(i)));
		investment[n.index()] = c.nation.private_investment[n];
		if(commodities > 0)
			treasury[n.index()] = c.nation.stockpiles.get(n, money);
	}

	void put_back(sys::state& ws, dcon::nation_id n) const {
		auto& c = ws.container;
		uint32_t const slots = c.nation_size();
		uint32_t const commodities = c.commodity_size();
		for(uint32_t i = 0; i < commodities; ++i)
			c.nation.real_demand.get(n, dcon::commodity_id::from_index(int32_t(i))) = demand[size_t(i) * slots + n.index()];
		for(auto p : c.province_ownership_of_nation(n)) {
			for(auto pop : c.pop_location_of_province(p)) {
				c.pop.life_needs_satisfaction[pop] = life[pop.index()];
				c.pop.everyday_needs_satisfaction[pop] = everyday[pop.index()];
				c.pop.luxury_needs_satisfaction[pop] = luxury[pop.index()];
			}
			for(auto f : c.factory_location_of_province(p))
				c.factory.production_scale[f] = scale[f.index()];
		}
		c.nation.private_investment[n] = investment[n.index()];
		if(commodities > 0)
			c.nation.stockpiles.get(n, money) = treasury[n.index()];
		for(auto t : c.pop_type_range()) {
			c.nation.life_needs_costs.get(n, t) = 0.0f;
			c.nation.everyday_needs_costs.get(n, t) = 0.0f;
			c.nation.luxury_needs_costs.get(n, t) = 0.0f;
		}
	}

	// Works out the turn at the given position, its category additions held in its own list.
	void work_out(sys::state& ws, size_t position, needs_index const& needs) {
		auto const n = ranked[position];
		keep(ws, n);
		auto& held = additions[position];
		held.clear();
		production_detail::held_category_additions = &held;
		production_detail::work_out_market_turn(ws, n, needs, invention_factor_of(ws, invention_counts[n.index()]), &artisans);
		production_detail::held_category_additions = nullptr;
	}

	// Puts back the values of good i that its last checking walk changed, the latest first: the good's
	// values are then those the walk found.
	void put_back_good(sys::state& ws, uint32_t i) {
		auto& c = ws.container;
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(pools_moved[i] != 0) {
			uint32_t const slots = c.nation_size();
			std::memcpy(c.nation.domestic_market_pool.values(k.value) + 1, pools.data() + size_t(i) * slots,
				slots * sizeof(float));
			pools_moved[i] = 0;
		}
		auto& log = cleared[i];
		for(auto e = log.rbegin(); e != log.rend(); ++e) {
			if(e->leader)
				c.nation.domestic_market_pool.get(e->leader, k) = e->leader_pool;
			c.nation.domestic_market_pool.get(e->nation, k) = e->pool;
			c.nation.stockpiles.get(e->nation, k) = e->stockpile;
			c.nation.imports.get(e->nation, k) = e->imports;
			c.nation.demand_satisfaction.get(e->nation, k) = e->satisfaction;
		}
		log.clear();
		c.commodity.global_market_pool[k] = world[i];
	}

	// Good i's walk through the ranks [from, to); it stops before the first rank whose price of the
	// good moved (stopped_at[i], else `to`). A checking walk keeps what it changes, for put_back_good;
	// `going_on`, it goes on from `from`, where the good's walk before it ended without a stop, and
	// keeps what that one kept.
	// The good's world pool sits beside other goods' in memory, so the walk works on its own copy. With
	// pools_at_end, a walk past the last rank then moves the good's domestic pools to its world pool,
	// on the rows the walk has just read and written: a good whose walk is taken again is first put
	// back, its pools and world pool with it, so each good's pools are moved once, by its last walk
	// (or after the walks, see run_started). Where the good's prices at the ranks [from, to) are known
	// to hold, `checking` false, the walk only clears them: the next checking walk of the good starts
	// after it, before any walk is put back.
	//
	// A checking walk also stops at the lowest rank any walk beside it has stopped at so far
	// (lowest_stop), its prices there unchecked. What the pass does with the walks depends only on
	// where they stopped against the first rank at which a price moved: that rank is the lowest stop
	// once every walk is done, since a walk stops below its own first moved price only at a rank
	// where another walk found one, and the walks stopped above it are put back and taken again. So
	// how far the walks beside one another got first changes how much is walked again, not a bit of
	// the result.
	template<bool checking = true>
	void walk_good(sys::state& ws, uint32_t i, size_t from, size_t to, bool going_on = false) {
		auto& c = ws.container;
		uint32_t const slots = c.nation_size();
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		float const* const found_demand = demand.data() + size_t(i) * slots;
		auto& log = cleared[i];
		float world_pool = c.commodity.global_market_pool[k];
		if constexpr(checking) {
			if(!going_on) {
				log.clear();
				world[i] = world_pool;
			}
		}
		stopped_at[i] = uint32_t(to);
		// Stops at rank r, where its turn must be worked out, and lets the walks beside it know.
		auto const stop_here = [&](size_t r) {
			stopped_at[i] = uint32_t(r);
			uint32_t lowest = lowest_stop.load(std::memory_order_relaxed);
			while(uint32_t(r) < lowest && !lowest_stop.compare_exchange_weak(lowest, uint32_t(r), std::memory_order_relaxed)) {
			}
		};
		for(size_t r = from; r < to; ++r) {
			if constexpr(checking) {
				if(r >= lowest_stop.load(std::memory_order_relaxed)) {
					stopped_at[i] = uint32_t(r);
					break;
				}
				if(pending[r] != 0) {
					stop_here(r);
					break;
				}
			}
			auto const n = ranked[r];
			if constexpr(checking) {
				if(!production_detail::effective_price_holds(ws, n, leaders[r], k, multipliers[r], found_demand[n.index()],
					world_pool)) {
					moved[i] = 1;
					stop_here(r);
					break;
				}
			}
			if(k == money) // money is not traded
				continue;
			if constexpr(checking) {
				auto const leader = leaders[r];
				log.push_back(cleared_cells{ n, leader, c.nation.demand_satisfaction.get(n, k), c.nation.imports.get(n, k),
					c.nation.domestic_market_pool.get(n, k), leader ? c.nation.domestic_market_pool.get(leader, k) : 0.0f,
					c.nation.stockpiles.get(n, k) });
			}
			production_detail::clear_national_market_good(ws, n, leaders[r], k, multipliers[r], world_pool);
		}
		c.commodity.global_market_pool[k] = world_pool;
		if(pools_at_end && stopped_at[i] == ranked.size()) {
			// Only a checking walk passes the last rank: one taken again stops at a worked-out turn. A
			// world without nations keeps nothing (its vectors have no storage).
			if(slots > 0) {
				std::memcpy(pools.data() + size_t(i) * slots, c.nation.domestic_market_pool.values(k.value) + 1,
					slots * sizeof(float));
				pools_moved[i] = 1;
			}
			update_global_market_pool(ws, k);
		}
	}

	// Every good's walk from `from`; returns the first rank any walk stopped at. The good first in
	// walk_order walks first, on this thread, over the next few ranks: where it stops there (as it
	// mostly does where many turns are worked out again), the other walks stop there too and go on
	// this thread, where a loop over them would cost more than they do. Else they go side by side,
	// and the first one goes on beside them (its walk in two parts clears the same ranks as in one).
	uint32_t walk_goods(sys::state& ws, size_t from) {
		uint32_t const goods = ws.container.commodity_size();
		size_t const count = ranked.size();
		if(goods == 0)
			return uint32_t(count);
		lowest_stop.store(~0u, std::memory_order_relaxed);
		uint32_t const first = walk_order[0];
		size_t const probed = std::min(count, from + probed_ranks);
		walk_good(ws, first, from, probed);
		uint32_t const first_stop = lowest_stop.load(std::memory_order_relaxed);
		if(first_stop != ~0u && size_t(first_stop - from) * (goods - 1) <= few_walk_steps) {
			for(uint32_t i = 1; i < goods; ++i)
				walk_good(ws, walk_order[i], from, count);
		} else if(first_stop != ~0u || probed == count) {
			parallel::for_each_in_order(goods - 1, [&](size_t i) { walk_good(ws, walk_order[i + 1], from, count); });
		} else {
			parallel::for_each_in_order(goods, [&](size_t i) {
				if(i == 0)
					walk_good(ws, first, probed, count, true);
				else
					walk_good(ws, walk_order[i], from, count);
			});
		}
		order_walks();
		return *std::min_element(stopped_at.begin(), stopped_at.end());
	}
	// The ranks the first walk takes on this thread before the others start.
	static constexpr size_t probed_ranks = 16;
	// The ranks the walks after the first one take, in all, below which they go on one thread. Between
	// the turns worked out at their place one after another, a loop over the goods cost more on eight
	// workers than walking up to about 90 ranks of every good here (the lines a walk reads were
	// written on other threads either way).
	static constexpr size_t few_walk_steps = 4096;

	// Every turn's additions to one category's sums of the task's goods, in rank order, on the task's
	// own copy of them, from the state's sums.
	void add_turns(sys::state& ws, category_task const& t) {
		auto& c = ws.container;
		uint32_t const goods = c.commodity_size();
		auto const key = dcon::demand_category_key::from_index(int32_t(t.category));
		thread_local std::vector<float> sums;
		sums.resize(goods);
		for(uint32_t i = t.first; i < t.last; ++i)
			sums[i] = c.commodity.demand_by_category.get(dcon::commodity_id::from_index(int32_t(i)), key);
		for(size_t r = 0; r < ranked.size(); ++r)
			additions[r].apply_category_to(sums.data(), t.category, t.first, t.last);
		for(uint32_t i = t.first; i < t.last; ++i)
			c.commodity.demand_by_category.get(dcon::commodity_id::from_index(int32_t(i)), key) = sums[i];
	}

	// Splits each category's goods evenly into one task for every amounts_per_task of its turns'
	// amounts (at least one task, at most one a good), the tasks with the most amounts first, ties by
	// category and first good.
	void make_category_tasks(uint32_t categories, uint32_t goods) {
		category_tasks.clear();
		for(uint16_t g = 0; g < categories; ++g) {
			size_t amounts = 0;
			for(size_t r = 0; r < ranked.size(); ++r)
				amounts += additions[r].amounts_of(g);
			size_t const wanted = (amounts + amounts_per_task - 1) / amounts_per_task;
			size_t const parts = std::clamp<size_t>(wanted, 1, std::max(goods, 1u));
			for(size_t k = 0; k < parts; ++k)
				category_tasks.push_back(category_task{ g, uint16_t(goods * k / parts), uint16_t(goods * (k + 1) / parts),
					amounts / parts });
		}
		std::sort(category_tasks.begin(), category_tasks.end(), [](category_task const& x, category_task const& y) {
			if(x.amounts != y.amounts)
				return x.amounts > y.amounts;
			return x.category != y.category ? x.category < y.category : x.first < y.first;
		});
	}

	uint32_t run_started(sys::state& ws, needs_index const& needs, production_detail::nation_blocks const& blocks,
		bool moving_pools, size_t takers, parallel::function_ref<void(std::atomic<uint32_t> const*)> take) {
		auto& c = ws.container;
		finishing = 0;
		pools_at_end = moving_pools;
		ranked.clear();
		for(auto n : ws.nations_by_rank) {
			if(!n)
				break;
			ranked.push_back(n);
		}
		size_t const count = ranked.size();
		if(additions.size() < count)
			additions.resize(count);
		artisans.reset(ws);

		// The turns go by blocks of nation slots, so that no two tasks write the same line of the
		// nations' columns. A turn to be worked out only at its place keeps its prices as the pass
		// found the pools instead, and adds nothing to the demand by category yet.
		uint32_t const goods = c.commodity_size();
		position_of.assign(c.nation_size(), unranked);
		for(size_t i = 0; i < count; ++i)
			position_of[ranked[i].index()] = uint32_t(i);
		if(at_place.size() != c.nation_size())
			at_place.assign(c.nation_size(), 0);
		pending.assign(count, 0);
		moved_turn.assign(count, 0);
		start_prices.resize(count * size_t(goods));
		blocks.for_each_nation_meanwhile(
			ws,
			[&](dcon::nation_id n) {
				uint32_t const position = position_of[n.index()];
				if(position == unranked)
					return;
				if(at_place[n.index()] != 0) {
					pending[position] = 1;
					additions[position].clear();
					production_detail::find_effective_prices(ws, n, start_prices.data() + size_t(position) * goods);
				} else {
					work_out(ws, position, needs);
				}
			},
			takers, [&](std::atomic<uint32_t> const& running) { take(&running); });

		uint32_t const categories = c.commodity.demand_by_category.key_count();
		leaders.resize(count);
		multipliers.resize(count);
		for(size_t i = 0; i < count; ++i) {
			leaders[i] = c.nation.in_sphere_of[ranked[i]];
			multipliers[i] = import_price_multiplier(ws, ranked[i]);
		}
		pools.resize(size_t(goods) * c.nation_size());
		pools_moved.assign(goods, 0);
		cleared.resize(goods);
		for(auto& log : cleared)
			log.reserve(count);
		world.resize(goods);
		stopped_at.resize(goods);
		if(walk_order.size() != goods) {
			walk_order.resize(goods);
			for(uint32_t i = 0; i < goods; ++i)
				walk_order[i] = i;
			moved.assign(goods, 0);
		}
		// The first tasks walk one good each, the others take the pieces of the work beside the pass
		// left, while the longest walks end. The turns' additions to the demand by category are added
		// by the finishing tasks, once every turn is final.
		lowest_stop.store(~0u, std::memory_order_relaxed);
		parallel::for_each_in_order(goods + takers, [&](size_t task) {
			if(task < goods)
				walk_good(ws, walk_order[task], 0, count);
			else
				take(nullptr);
		});
		order_walks();
		uint32_t stop = goods ? *std::min_element(stopped_at.begin(), stopped_at.end()) : uint32_t(count);
		if(stop == count) {
			std::fill(at_place.begin(), at_place.end(), uint8_t(0));
			make_category_tasks(categories, goods);
			finishing = category_tasks.size();
			return 0;
		}

		// A walk stopped, so the turn at the first stop must be worked out again at its place: every
		// good that walked past it goes back to its values as its walk found them and walks again up
		// to that rank; then that turn is put back, worked out again and its market cleared, and the
		// goods walk on from the next rank (see walk_goods). Nothing here reads the category sums, which
		// the finishing tasks add. A walk taken again clears the ranks it cleared before from the
		// same values, and no turn among them has changed since, so every price there holds again: it
		// is not checked.
		uint32_t worked_again = 0;
		size_t from = 0;
		while(stop < count) {
			// Most walks stopped right there (see walk_good): their values are those at that rank already.
			if(std::any_of(stopped_at.begin(), stopped_at.end(), [stop](uint32_t at) { return at != stop; })) {
				parallel::for_each_in_order(goods, [&](size_t i) {
					if(stopped_at[i] == stop)
						return;
					put_back_good(ws, uint32_t(i));
					walk_good<false>(ws, uint32_t(i), from, stop);
				});
			}
			auto const n = ranked[stop];
			bool moved_here = true;
			if(pending[stop] != 0) {
				// The turn sets its prices first, and nothing after changes them.
				work_out(ws, stop, needs);
				pending[stop] = 0;
				float const* const found = start_prices.data() + size_t(stop) * goods;
				bool same = true;
				for(uint32_t i = 0; i < goods && same; ++i) {
					float const now = c.nation.effective_prices.get(n, dcon::commodity_id::from_index(int32_t(i)));
					same = std::bit_cast<uint32_t>(now) == std::bit_cast<uint32_t>(found[i]);
				}
				moved_here = !same;
			} else {
				put_back(ws, n);
				work_out(ws, stop, needs);
			}
			worked_again += moved_here ? 1u : 0u;
			moved_turn[stop] = moved_here ? 1 : 0;
			clear_national_market(ws, n, import_price_multiplier(ws, n));
			from = size_t(stop) + 1;
			stop = from < count ? walk_goods(ws, from) : uint32_t(count);
		}
		// After a turn worked out again at the last rank no walk passes it: the pools move here.
		if(pools_at_end && from == count) {
			for(uint32_t i = 0; i < goods; ++i)
				update_global_market_pool(ws, dcon::commodity_id::from_index(int32_t(i)));
		}
		std::fill(at_place.begin(), at_place.end(), uint8_t(0));
		for(size_t i = 0; i < count; ++i)
			at_place[ranked[i].index()] = moved_turn[i];
		make_category_tasks(categories, goods);
		finishing = category_tasks.size();
		return worked_again;
	}
};

float pop_goods_factor(sys::state const& ws, dcon::nation_id n) noexcept {
	return nations::national_modifier(ws, n, nmod::goods_demand) + ws.defines.base_goods_demand;
}
float pop_invention_factor(sys::state const& ws, dcon::nation_id n) noexcept {
	return invention_factor_of(ws, active_invention_count(ws, n));
}

float factory_consumption(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	if(!n || !c.nation_is_valid(n) || !k)
		return 0.0f;
	float total = 0.0f;
	for(auto p : c.province_ownership_of_nation(n)) {
		for(auto f : c.factory_location_of_province(p)) {
			auto const& inputs = c.factory_type.inputs[c.factory.building_type[f]];
			for(uint32_t i = 0; i < commodity_set::set_size; ++i) {
				if(inputs.commodity_type[i] == k.value)
					total += c.factory.actual_production[f] * inputs.commodity_amounts[i];
			}
		}
	}
	return total;
}

// The part of a nation's turn in the ranked market pass before its market clears: its effective
// prices, needs costs, production, consumption and spending. Other nations' work reaches it only
// through the prices (the pools they left); it writes only the nation's own rows, its pops and
// factories, and the world's demand by category.
void production_detail::work_out_market_turn(sys::state& ws, dcon::nation_id n, needs_index const& needs) {
	work_out_market_turn(ws, n, needs, pop_invention_factor(ws, n));
}

void production_detail::work_out_market_turn(sys::state& ws, dcon::nation_id n, needs_index const& needs,
	float invention_factor) {
	work_out_market_turn(ws, n, needs, invention_factor, nullptr);
}

void production_detail::work_out_market_turn(sys::state& ws, dcon::nation_id n, needs_index const& needs,
	float invention_factor, artisan_spread* spread) {
	auto& c = ws.container;
	update_effective_prices(ws, n);
	float const goods_factor = pop_goods_factor(ws, n);
	populate_needs_costs(ws, n, goods_factor, invention_factor, needs);

	float const mobilization = c.nation.is_mobilized.get(n) ? military::mobilization_impact(ws, n) : 1.0f;
	float const wage = pop_min_wage_factor(ws, n, nations::national_modifier(ws, n, nmod::minimum_wage));

	uint32_t const commodities = c.commodity_size();
	for(uint32_t i = 0; i < commodities; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		c.nation.real_demand.get(n, k) = 0.0f;
		c.nation.intermediate_demand.get(n, k) = 0.0f;
	}

	update_artisan_production(ws, n, mobilization, spread);
	for(auto p : c.province_ownership_of_nation(n)) {
		bool const occupied = c.province_control.nation[p] != n;
		auto const s = c.province.state_membership[p];
		for(auto f : c.factory_location_of_province(p))
			update_single_factory(ws, f, n, p, s, mobilization, wage, occupied);
	}

	update_pop_consumption(ws, n, goods_factor, invention_factor, needs);

	float const paid = pay_government_spending(ws, n);
	float const private_paid = spend_private_investment(ws, n);
	add_government_demand(ws, n, paid, private_paid);
}

production_detail::market_pass& production_detail::market_pass_of_thread() {
	thread_local market_pass pass;
	return pass;
}

void production_detail::size_market_pass(sys::state const& ws, market_pass& pass) {
	pass.size_kept(ws);
}

void production_detail::start_market_pass_part(sys::state const& ws, market_pass& pass, uint32_t part) {
	pass.keep_part(ws, part);
}

uint32_t production_detail::run_started_market_pass(sys::state& ws, market_pass& pass, needs_index const& needs,
	nation_blocks const& blocks) {
	return pass.run_started(ws, needs, blocks, false, 0, [](std::atomic<uint32_t> const*) { });
}

uint32_t production_detail::run_started_market_pass(sys::state& ws, market_pass& pass, needs_index const& needs,
	nation_blocks const& blocks, bool moving_pools, size_t takers,
	parallel::function_ref<void(std::atomic<uint32_t> const*)> take) {
	return pass.run_started(ws, needs, blocks, moving_pools, takers, take);
}

size_t production_detail::market_pass_finishing_tasks(market_pass const& pass) noexcept {
	return pass.finishing;
}

production_detail::artisan_spread const& production_detail::market_pass_artisan_spread(market_pass const& pass) noexcept {
	return pass.artisans;
}

void production_detail::finish_market_pass_task(sys::state& ws, market_pass& pass, size_t task) {
	ENGINE_ASSERT(task < pass.finishing, "a finishing task of the market pass is below their count");
	pass.add_turns(ws, pass.category_tasks[task]);
}

uint32_t production_detail::run_ranked_market_pass(sys::state& ws, needs_index const& needs,
	nation_blocks const& blocks) {
	auto& pass = market_pass_of_thread();
	size_market_pass(ws, pass);
	for(uint32_t part = 0; part < market_pass_start_parts; ++part)
		start_market_pass_part(ws, pass, part);
	uint32_t const again = run_started_market_pass(ws, pass, needs, blocks);
	parallel::for_each_in_order(market_pass_finishing_tasks(pass), [&](size_t t) { finish_market_pass_task(ws, pass, t); });
	return again;
}

} // namespace economy
