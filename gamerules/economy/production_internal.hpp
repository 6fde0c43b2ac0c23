// Small readers shared by the production sources: modifier values, demographic sizes and the
// commodity-set walks, each safe on a null id and on an array not yet sized for the key.
#pragma once
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <emmintrin.h>

#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"

namespace economy::production_detail {

// A float array keyed by commodity read at k, 0 when the array does not reach k.
template<typename A, typename I>
inline float commodity_value(A const& array, I id, dcon::commodity_id k) noexcept {
	return k && k.value <= array.key_count() ? array.get(id, k) : 0.0f;
}

// The size of a pop type among a province's, state's or nation's demographics; 0 for the null type.
template<typename A, typename I>
inline float demographic_size(sys::state const& ws, A const& demographics, I id, dcon::pop_type_id t) noexcept {
	if(!t)
		return 0.0f;
	auto const key = demographics::to_key(ws, t);
	return key.value <= demographics.key_count() ? demographics.get(id, key) : 0.0f;
}
template<typename A, typename I>
inline float demographic_total(A const& demographics, I id) noexcept {
	auto const key = demographics::key(demographics::total);
	return key.value <= demographics.key_count() ? demographics.get(id, key) : 0.0f;
}

// Calls f(good, amount) for each filled slot of a commodity set, in slot order; the first empty slot ends it.
template<typename set_type, typename F>
inline void for_each_input(set_type const& set, F&& f) {
	for(uint32_t i = 0; i < set_type::set_size; ++i) {
		if(set.commodity_type[i] == 0)
			break;
		f(dcon::commodity_id(dcon::commodity_id::value_base_t(set.commodity_type[i])), set.commodity_amounts[i]);
	}
}

// min(1, the lowest demand satisfaction of the set's goods in the nation); 1 for an empty set.
template<typename set_type>
inline float min_satisfaction(sys::state const& ws, dcon::nation_id n, set_type const& set) noexcept {
	float lowest = 1.0f;
	for_each_input(set, [&](dcon::commodity_id k, float) {
		lowest = std::min(lowest, commodity_value(ws.container.nation.demand_satisfaction, n, k));
	});
	return lowest;
}

// Stores a value only where its bits differ from the stored ones, so that rows which keep their value
// (most goods of a province, say) are not written back.
inline void store_if_changed(float& stored, float value) noexcept {
	if(std::bit_cast<uint32_t>(stored) != std::bit_cast<uint32_t>(value))
		stored = value;
}

// The nation slots in blocks of parallel::ids_per_line, so that no two blocks write one cache line of
// a nation column, the block with the most work first (ties by block): a nation's market turn and its
// settlement go through its provinces, their pops and their factories, which count as its work.
struct nation_blocks {
	std::vector<uint32_t> order;
	std::vector<uint64_t> keys; // scratch: work above, block below
	// Rebuilds from the provinces' owners, pops and factories; allocates only when the world grows.
	void build(sys::state const& ws);
	// Calls body(n) for every nation slot, possibly at once: a block's slots in id order, one after another.
	template<typename F>
	void for_each_nation(sys::state const& ws, F const& body) const {
		for_each_nation_beside(ws, body, 0, [](size_t) { });
	}
	// The same, and beside(i) for every i in [0, count), which the workers take after the blocks: work
	// that neither reads nor writes what a body does, in the time the workers would wait for the
	// longest block.
	template<typename F, typename G>
	void for_each_nation_beside(sys::state const& ws, F const& body, size_t count, G const& beside) const {
		run_blocks(ws, body, count, beside, [] { });
	}
	// The same, with meanwhile(running) for every i in [0, count), taken after the blocks, where
	// `running` counts the blocks not yet ended: work in pieces that the workers take while the
	// longest blocks end, and stop taking once `running` reads 0.
	template<typename F, typename G>
	void for_each_nation_meanwhile(sys::state const& ws, F const& body, size_t count, G const& meanwhile) const {
		std::atomic<uint32_t> running{ uint32_t(order.size()) };
		run_blocks(
			ws, body, count, [&](size_t) { meanwhile(running); },
			[&] { running.fetch_sub(1, std::memory_order_release); });
	}

private:
	template<typename F, typename G, typename E>
	void run_blocks(sys::state const& ws, F const& body, size_t count, G const& beside, E const& block_ended) const {
		size_t const slots = ws.container.nation_size();
		ENGINE_ASSERT(order.size() == (slots + parallel::ids_per_line - 1) / parallel::ids_per_line,
			"the nation blocks are built for this world");
		size_t const blocks = order.size();
		parallel::for_each_in_order(blocks + count, [&](size_t i) {
			if(i >= blocks) {
				beside(i - blocks);
				return;
			}
			size_t const first = size_t(order[i]) * parallel::ids_per_line;
			size_t const last = std::min(first + parallel::ids_per_line, slots);
			for(size_t n = first; n < last; ++n)
				body(dcon::nation_id::from_index(int32_t(n)));
			block_ended();
		});
	}
};

// Writes the amounts that are not zeros (NaNs included) one after another to `out`, which has room
// for all `count`, and returns how many: every amount is written at the next place, which moves on
// past the nonzero ones only; four amounts are compared at once. `out` may be `in`.
inline size_t keep_nonzero(float const* in, size_t count, float* out) noexcept {
	size_t kept = 0;
	size_t i = 0;
	for(; i + 4 <= count; i += 4) {
		auto const nonzero = unsigned(_mm_movemask_ps(_mm_cmpneq_ps(_mm_loadu_ps(in + i), _mm_setzero_ps())));
		float const a = in[i], b = in[i + 1], c = in[i + 2], d = in[i + 3];
		out[kept] = a;
		kept += nonzero & 1u;
		out[kept] = b;
		kept += nonzero >> 1 & 1u;
		out[kept] = c;
		kept += nonzero >> 2 & 1u;
		out[kept] = d;
		kept += nonzero >> 3;
	}
	for(; i < count; ++i) {
		float const a = in[i];
		out[kept] = a;
		kept += a != 0.0f ? 1 : 0;
	}
	return kept;
}

// Writes the amounts at the places `at` of `in` that are not zeros (NaNs included) one after another
// to `out`, which has room for all of them, and returns how many. The places are a multiple of four
// in number, in increasing order but for repeats of a last place that holds a zero (see
// needs_index::needed_terms): `out` may be `in`, as every four places are read before their writes.
// An amount is a zero of either sign when its bits but the sign's are all clear.
inline size_t keep_nonzero_at(float const* in, std::span<uint16_t const> at, float* out) noexcept {
	size_t kept = 0;
	auto const keep = [&](float a) {
		out[kept] = a;
		kept += (std::bit_cast<uint32_t>(a) << 1) != 0 ? 1 : 0;
	};
	ENGINE_ASSERT(at.size() % 4 == 0, "the places come in fours");
	for(size_t e = 0; e < at.size(); e += 4) {
		float const a = in[at[e]], b = in[at[e + 1]], c = in[at[e + 2]], d = in[at[e + 3]];
		keep(a);
		keep(b);
		keep(c);
		keep(d);
	}
	return kept;
}

// One nation's additions to the world's demand by category, in the order they were made: for each
// category, runs of amounts added one after another to one good's sum.
struct category_additions {
	struct run {
		uint16_t good;  // the commodity's index
		uint32_t first; // where its amounts start, right after the previous run's
		uint32_t count; // how many amounts
	};
	// Held by category: the additions to one good's sum of one category stay in the order made. The
	// amounts' vector is only ever grown: its first `used` values are the held ones, so a turn's
	// additions neither zero their room first nor give it back when cleared. A turn makes a
	// category's additions mostly in goods order (its pops' needs, good by good), so its runs' goods
	// mostly ascend: each good then has at most one run, and a task adding a part of the goods finds
	// its runs by a binary search rather than reading every run.
	struct category_list {
		std::vector<run> runs;
		std::vector<float> amounts;
		size_t used = 0;
		bool ascending = true; // every run's good is above the previous run's
	};
	category_list by_category[demand_category_count];

	// The list of a category, with room for `count` more amounts after its held ones.
	category_list& room_for(uint16_t category, size_t count) {
		ENGINE_ASSERT(category < demand_category_count, "a demand category is below the category count");
		auto& list = by_category[category];
		if(list.amounts.size() < list.used + count)
			list.amounts.resize(std::max(list.used + count, 2 * list.amounts.size()));
		return list;
	}
	// Holds the `kept` amounts written after the list's held ones as additions to one good's sum.
	static void hold(category_list& list, uint16_t good, size_t kept) {
		if(kept == 0)
			return;
		if(list.runs.empty() || list.runs.back().good != good) {
			if(!list.runs.empty() && list.runs.back().good > good)
				list.ascending = false;
			list.runs.push_back({good, uint32_t(list.used), 0});
		}
		list.used += kept;
		list.runs.back().count += uint32_t(kept);
	}

	void clear() noexcept {
		for(auto& list : by_category) {
			list.runs.clear();
			list.used = 0;
			list.ascending = true;
		}
	}
	// Amounts added one after another to one good's sum. Zeros are not held: a sum starts at +0 and
	// is only ever added to, so it is never -0, and adding either zero to it keeps its bits. Most
	// amounts of the day are zeros (the needs of types that want none of a good, say).
	void add(uint16_t good, uint16_t category, std::span<float const> added) {
		auto& list = room_for(category, added.size());
		hold(list, good, keep_nonzero(added.data(), added.size(), list.amounts.data() + list.used));
	}
	// The same for the amounts at the places `at` of `in`, as keep_nonzero_at takes them.
	void add_at(uint16_t good, uint16_t category, float const* in, std::span<uint16_t const> at) {
		auto& list = room_for(category, at.size());
		hold(list, good, keep_nonzero_at(in, at, list.amounts.data() + list.used));
	}
	// The same for amounts of which none is a zero.
	void add_nonzero(uint16_t good, uint16_t category, std::span<float const> added) {
		auto& list = room_for(category, added.size());
		std::copy(added.begin(), added.end(), list.amounts.data() + list.used);
		hold(list, good, added.size());
	}
	// Adds one category's amounts to the goods [first, last) to their sums, in the order made; the sum
	// of good g is sums_of_category[g]. A good's sum is the same however the goods are split.
	void apply_category_to(float* sums_of_category, uint16_t category, uint32_t first, uint32_t last) const noexcept {
		auto const& list = by_category[category];
		auto apply = [&](run const& r) {
			float const* const amount = list.amounts.data() + r.first;
			float value = sums_of_category[r.good];
			for(uint32_t i = 0; i < r.count; ++i)
				value += amount[i];
			sums_of_category[r.good] = value;
		};
		if(list.ascending) {
			auto r = std::lower_bound(list.runs.begin(), list.runs.end(), first,
				[](run const& x, uint32_t good) { return x.good < good; });
			for(; r != list.runs.end() && r->good < last; ++r)
				apply(*r);
			return;
		}
		for(auto const& r : list.runs) {
			if(r.good >= first && r.good < last)
				apply(r);
		}
	}
	// How many amounts the category holds.
	size_t amounts_of(uint16_t category) const noexcept {
		return by_category[category].used;
	}
};

// Set on a thread while it works out a nation's market turn ahead of the turn's place in the ranked
// pass: the turn's additions to the world's demand by category wait there, to be added in rank order.
inline thread_local category_additions* held_category_additions = nullptr;

// Adds amounts, one after another, to a good's world demand of one category (held back while a turn
// runs ahead); `nonzero` where none of them is a zero.
template<bool nonzero = false>
inline void add_category_demand(sys::state& ws, dcon::commodity_id k, demand_category category, std::span<float const> amounts) {
	auto& sums = ws.container.commodity.demand_by_category;
	auto const slot = dcon::demand_category_key::from_index(int32_t(category));
	if(slot.value > sums.key_count() || amounts.empty())
		return;
	if(auto* held = held_category_additions) {
		if constexpr(nonzero)
			held->add_nonzero(uint16_t(k.index()), uint16_t(slot.index()), amounts);
		else
			held->add(uint16_t(k.index()), uint16_t(slot.index()), amounts);
		return;
	}
	float& sum = sums.get(k, slot);
	for(float const amount : amounts)
		sum += amount;
}
// The same for the amounts at the places `at` of `amounts` (as keep_nonzero_at takes them), of which those that are
// zeros add nothing; the others may be moved within `amounts`.
inline void add_category_demand_at(sys::state& ws, dcon::commodity_id k, demand_category category, float* amounts,
	std::span<uint16_t const> at) {
	if(auto* held = held_category_additions) {
		auto const slot = dcon::demand_category_key::from_index(int32_t(category));
		if(slot.value > ws.container.commodity.demand_by_category.key_count() || at.empty())
			return;
		held->add_at(uint16_t(k.index()), uint16_t(slot.index()), amounts, at);
		return;
	}
	size_t const kept = keep_nonzero_at(amounts, at, amounts);
	add_category_demand<true>(ws, k, category, std::span<float const>(amounts, kept));
}
inline void add_category_demand(sys::state& ws, dcon::commodity_id k, demand_category category, float amount) {
	// A turn running ahead holds no zeros (see category_additions::add): most single amounts are.
	if(amount == 0.0f && held_category_additions)
		return;
	add_category_demand(ws, k, category, std::span<float const>(&amount, 1));
}

// Adds an amount to the nation's real and intermediate demand of a good and to the good's world demand
// of one category.
inline void add_intermediate_demand(sys::state& ws, dcon::nation_id n, dcon::commodity_id k, float amount,
	demand_category category) noexcept {
	auto& c = ws.container;
	if(!k || k.value > c.nation.real_demand.key_count())
		return;
	c.nation.real_demand.get(n, k) += amount;
	if(k.value <= c.nation.intermediate_demand.key_count())
		c.nation.intermediate_demand.get(n, k) += amount;
	add_category_demand(ws, k, category, amount);
}

// Whether the nation's effective price of one good, worked out now from the pools (the good's world
// pool in `world`) with its sphere leader, import price multiplier and the given demand, is bit for
// bit the one it holds.
[[nodiscard]] bool effective_price_holds(sys::state const& ws, dcon::nation_id n, dcon::nation_id leader,
	dcon::commodity_id k, float multiplier, float demand, float world) noexcept;
// The effective prices update_effective_prices would give the nation now, by commodity index into
// `prices`, the nation's own left as they are.
void find_effective_prices(sys::state const& ws, dcon::nation_id n, float* prices) noexcept;
// One good of clear_national_market: it reads and writes only that good's values, its world pool in
// `world`.
void clear_national_market_good(sys::state& ws, dcon::nation_id n, dcon::nation_id leader, dcon::commodity_id k,
	float import_multiplier, float& world) noexcept;

// The artisans' spread over the goods as a nation's market turn works it out (the distribution's
// steepness, each good's term of its total in goods order, and the total), kept for the nation's
// settlement: between the two nothing writes the distribution or the needs costs the steepness is
// found from, so the settlement's drift of the distribution takes the same values. By nation slot.
struct artisan_spread {
	std::vector<float> terms; // nation slot × goods: the term of good i at [slot × goods + i]
	std::vector<float> steepness;
	std::vector<float> total;
	std::vector<uint8_t> kept; // by nation slot: its turn kept its spread since the last reset
	uint32_t goods = 0;        // the artisan goods' end (good 0 has no term)
	// Sizes the rows for the world and marks no nation's spread kept.
	void reset(sys::state const& ws);
};
// update_artisan_production, keeping n's spread in `spread` where it is given.
void update_artisan_production(sys::state& ws, dcon::nation_id n, float mobilization_factor, artisan_spread* spread);
// update_artisan_distribution from n's spread as its turn kept it, where `spread` kept one.
void update_artisan_distribution(sys::state& ws, dcon::nation_id n, artisan_spread const* spread);

// The part of a nation's turn in the ranked market pass before its market clears: its effective
// prices, needs costs, production, consumption and spending. Other nations' work reaches it only
// through the prices (the pools they left); it writes only the nation's own rows, its pops and
// factories, and the world's demand by category.
void work_out_market_turn(sys::state& ws, dcon::nation_id n, needs_index const& needs);
// Every nation's count of active inventions, by nation index (the market pass finds its nations'
// pop invention factors from them).
void active_invention_counts(sys::state const& ws, std::vector<uint32_t>& out);
// The same with n's pop invention factor given (see pop_invention_factor).
void work_out_market_turn(sys::state& ws, dcon::nation_id n, needs_index const& needs, float invention_factor);
// The same, keeping n's artisan spread in `spread` where it is given.
void work_out_market_turn(sys::state& ws, dcon::nation_id n, needs_index const& needs, float invention_factor,
	artisan_spread* spread);

// The ranked market pass: in rank order each nation works out its turn, then clears its market.
// Returns how many turns' prices at their place differed from those of the pools as the pass found
// them (see market_pass.cpp): the turns that taking every turn from those pools at once would have
// had to work out again.
uint32_t run_ranked_market_pass(sys::state& ws, needs_index const& needs, nation_blocks const& blocks);

// The same pass in its parts, for the day to run some of them beside other work. The pass's kept
// values live on the thread that runs it, from day to day.
struct market_pass;
[[nodiscard]] market_pass& market_pass_of_thread();
// Its start: size_market_pass, then every start part once, possibly at once. The parts keep the
// pops' satisfactions, the factories' scales and the nations' inventions as the day found them,
// and read and write nothing else of the state, so they may run beside the day's preparation.
inline constexpr uint32_t market_pass_start_parts = 5;
void size_market_pass(sys::state const& ws, market_pass& pass);
void start_market_pass_part(sys::state const& ws, market_pass& pass, uint32_t part);
// The turns and the markets' clearing, after the start; returns the count run_ranked_market_pass
// returns. The world's demand by category is not yet that of the turns: every finishing task then
// adds the final turns' additions to its part of the sums, in rank order, possibly at once and beside
// work that neither reads nor writes them. Until they are done the sums are those the day found.
uint32_t run_started_market_pass(sys::state& ws, market_pass& pass, needs_index const& needs, nation_blocks const& blocks);
// The same, with work beside the pass in pieces that the workers take from one counter: take(running)
// runs pieces until none is left or, where `running` is given, until it reads 0. It is called on
// `takers` items of the turns' loop after the blocks, `running` counting the blocks of turns not yet
// ended (the workers that come free take pieces while the longest blocks end), then on `takers`
// items after the tasks that first walk the goods through the ranks, without `running` (those tasks
// leave workers waiting for the longest walk). Which loop runs a piece changes when it runs, not what
// it computes: the work must neither read nor write what the pass does. With `moving_pools`, the pass
// ends with every good's world pool updated as update_global_market_pool does, each good's in the
// task of its last walk, which has its rows at hand.
uint32_t run_started_market_pass(sys::state& ws, market_pass& pass, needs_index const& needs, nation_blocks const& blocks,
	bool moving_pools, size_t takers, parallel::function_ref<void(std::atomic<uint32_t> const*)> take);
[[nodiscard]] size_t market_pass_finishing_tasks(market_pass const& pass) noexcept;
// The artisan spreads the pass's turns kept, for the settlements that follow it.
[[nodiscard]] artisan_spread const& market_pass_artisan_spread(market_pass const& pass) noexcept;
void finish_market_pass_task(sys::state& ws, market_pass& pass, size_t task);

// What the day's RGO production leaves to the settlement's booking (book_rgo_output). Where every
// good but a province's own produced +0, the production pass values those goods at +0 as well,
// and the booking works out only the province's own good and the goods whose +0 output would add
// or come to something: goods of money, or of a price that is not finite or has its sign bit set.
// Adding +0 keeps a pool's bits unless it is -0 or a NaN, so a nation with such a pool is booked in
// full. Additions never make a -0 of other values, so what holds at the settlement's start holds
// through it.
struct rgo_booking {
	std::vector<uint8_t> others_valued; // by province index
	// By nation: 0 unranked, 1 ranked, 2 ranked with every goods output modifier bounded.
	std::vector<uint8_t> ranked;
	std::vector<uint8_t> pools_plain;   // by nation index: no pool is -0 or a NaN
	std::vector<uint32_t> worked_goods; // by index, in order: the goods booked in every province
	// Finds the pools and the goods, after the market pass.
	void find_pools_and_goods(sys::state const& ws);
	// The same where the goods of index below `moved_goods` have just had their pools moved to the
	// world pools (update_global_market_pool leaves each of them +0): their rows are not read.
	void find_pools_and_goods(sys::state const& ws, uint32_t moved_goods);
};
// update_rgo_production, noting in `booking` the provinces whose other goods it valued.
void update_rgo_production(sys::state& ws, rgo_booking& booking);
// The same pass in parts: start_rgo_production, then every task in [0, rgo_production_tasks) once,
// possibly at once. The tasks read the provinces' RGO employment and sizes and the owners' and
// provinces' modifiers, and write only the provinces' RGO production and profits and the booking's
// others_valued: the market turns read and write none of those.
void start_rgo_production(sys::state const& ws, rgo_booking& booking);
[[nodiscard]] size_t rgo_production_tasks(sys::state const& ws) noexcept;
void rgo_production_task(sys::state& ws, rgo_booking& booking, size_t task);
// book_rgo_output after that production pass and find_pools_and_goods.
void book_rgo_output(sys::state& ws, dcon::province_id p, dcon::nation_id n, rgo_booking const& booking);
// update_nation_economy booking the RGOs so, its needs weights drifting by the goods' parts built
// after the market pass. When `paying`, its walk over n's pops first pays the government incomes of
// the pops in n's provinces, as pay_government_incomes would have just before: with
// pay_government_incomes_of_no_nation, every pop is then paid once. With a `spread`, its artisan
// distribution drifts from the spread n's market turn kept, where it kept one. With
// `land_construction_provinces`, its construction purchases walk only the provinces
// find_land_construction_provinces marked for their land constructions (every province where none
// are given).
void update_nation_economy(sys::state& ws, dcon::nation_id n, rgo_booking const& booking,
	needs_weight_goods const& weight_goods, bool paying, artisan_spread const* spread = nullptr,
	std::span<uint8_t const> land_construction_provinces = {}) noexcept;
// The part of pay_government_incomes that no settlement takes: the zero paid to each pop outside
// every owned province.
void pay_government_incomes_of_no_nation(sys::state& ws) noexcept;

// clamp with the bounds' own comparisons, defined whatever the bounds are.
inline float clamp_to(float v, float lo, float hi) noexcept {
	return v < lo ? lo : (hi < v ? hi : v);
}

} // namespace economy::production_detail
