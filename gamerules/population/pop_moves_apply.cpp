// The monthly movements of people between pops: plans made in parallel from a read-only state, then
// applied one kind after another in increasing row order, the new pops they need made in one batch.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "core/rng.hpp"
#include "core/state.hpp"
#include "queries/province_kinds.hpp"
#include "gamerules/population/demographics.hpp"
#include "gamerules/population/pop_changes.hpp"
#include "gamerules/population/pop_day.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gamerules/population/pop_rule_constants.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/candidate_modifier.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/owned_province_answers.hpp"
#include "script/trigger/eval/pop_groups.hpp"

namespace demographics {

namespace {

using nm = sys::national_mod_offsets;
using pm = sys::provincial_mod_offsets;
constexpr int32_t no_slot = -1;
constexpr uint8_t rich_strata = 2;

bool is_type(dcon::pop_type_id t, dcon::pop_type_id special) noexcept {
	return special && t == special;
}

// Rows of block j of the slice, clipped to `rows`.
struct row_span {
	uint32_t first;
	uint32_t last;
};
row_span block_rows(uint32_t slice, uint32_t slice_count, uint32_t j, uint32_t rows) noexcept {
	uint32_t const first = (slice + j * slice_count) * rotation_block_size;
	return { first, std::min(first + rotation_block_size, rows) };
}

void check_slice(uint32_t slice, uint32_t slice_count) noexcept {
	ENGINE_ASSERT(slice_count > 0 && slice < slice_count, "a slice lies below the slice count");
}

// One chance value modifier for the pops of rows [first, last), by row - first: four pops per
// evaluation, the scalar form for a last partial group (it gives the same answers bit for bit). A
// chance the pop types file left out is 0.
void block_chances(sys::state const& ws, dcon::value_modifier_key m, uint32_t first, uint32_t last, float* out) {
	if(!m) {
		std::fill(out, out + (last - first), 0.0f);
		return;
	}
	uint32_t r = first;
	for(; r + 4 <= last; r += 4) {
		auto const v = trigger::evaluate_additive_modifier_contiguous(ws, m, trigger::contiguous_slots(int32_t(r)),
			trigger::contiguous_slots(int32_t(r)));
		for(uint32_t lane = 0; lane < 4; ++lane)
			out[r - first + lane] = v[int32_t(lane)];
	}
	for(; r < last; ++r)
		out[r - first] = trigger::evaluate_additive_modifier(ws, m, int32_t(r), int32_t(r), no_slot);
}

// What a planning body keeps over the rows of one task: nothing, or its draws' caches of shared
// answers (the rows of one province lie together, and its pops mostly share culture and owner).
struct no_scratch {
	explicit no_scratch(sys::state const&) noexcept { }
};
struct draw_caches {
	explicit draw_caches(trigger::pop_condition_plan const& stored) : provinces(stored), nations(stored, provinces) { }
	trigger::shared_answers provinces;
	trigger::shared_answers nations;
};

// The scratches of the plans a thread took ranges of lately, one per plan call: all the ranges of
// one plan that a thread takes share one scratch and what it kept (one worker takes the whole slice
// as one range), where a scratch per range evaluated it all again for every range. A scratch serves
// only the call that made it (the state stands still while a plan is made) and gives the same answers
// whatever it kept. Slots of a type of scratch: the plans that run side by side, and one more.
template<typename Scratch>
class kept_scratches {
public:
	static constexpr size_t slots = 4;
	// The scratch of `call` (a number taken by every plan call) on this thread, made from `source`
	// when the thread has none for it; null when every slot is in use.
	template<typename Source>
	Scratch* take(Source const& source, uint64_t call) {
		size_t oldest = slots;
		for(size_t i = 0; i < slots; ++i) {
			if(kept[i].in_use)
				continue;
			if(kept[i].call == call && kept[i].scratch) {
				kept[i].in_use = true;
				return &*kept[i].scratch;
			}
			if(oldest == slots || kept[i].call < kept[oldest].call)
				oldest = i;
		}
		if(oldest == slots)
			return nullptr;
		auto& k = kept[oldest];
		k.scratch.reset();
		k.scratch.emplace(source);
		k.call = call;
		k.in_use = true;
		return &*k.scratch;
	}
	void give_back(Scratch* scratch) noexcept {
		for(auto& k : kept)
			if(k.scratch && &*k.scratch == scratch)
				k.in_use = false;
	}

private:
	struct slot {
		uint64_t call = 0;
		bool in_use = false;
		std::optional<Scratch> scratch;
	};
	slot kept[slots];
};
template<typename Scratch>
kept_scratches<Scratch>& kept_scratches_of_thread() {
	thread_local kept_scratches<Scratch> kept;
	return kept;
}
// The numbers of the plan calls, from 1 on; they only pick scratches.
std::atomic<uint64_t> plan_calls{0};

// What a plan call's scratches are made from: the stored conditions' plan for the draw caches, found
// once on the calling thread (finding it takes a lock, which the tasks' first ranges contended for),
// else the state.
template<typename Scratch>
decltype(auto) scratch_source(sys::state const& ws) {
	if constexpr(std::is_same_v<Scratch, draw_caches>)
		return trigger::pop_condition_plan_of(ws);
	else
		return ws;
}

// The scratch of one range of a plan call: the thread's kept one, or one of its own (call 0: a body
// that keeps nothing).
template<typename Scratch>
class range_scratch {
public:
	template<typename Source>
	range_scratch(Source const& source, uint64_t call)
		: kept(call != 0 ? kept_scratches_of_thread<Scratch>().take(source, call) : nullptr) {
		if(!kept)
			own.emplace(source);
	}
	~range_scratch() {
		if(kept)
			kept_scratches_of_thread<Scratch>().give_back(kept);
	}
	range_scratch(range_scratch const&) = delete;
	range_scratch& operator=(range_scratch const&) = delete;
	Scratch& get() noexcept {
		return kept ? *kept : *own;
	}

private:
	Scratch* kept;
	std::optional<Scratch> own;
};

// Plans every row of the slice: the row's amount is cleared, then body(pop, row, first chance, second
// chance, scratch) may set amount and target. The chances are evaluated a block at a time; each
// thread keeps one scratch for all the ranges of the call it takes.
template<typename Scratch = no_scratch, typename F>
void plan_rows(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count,
	dcon::value_modifier_key first_chance, dcon::value_modifier_key second_chance, F const& body) {
	check_slice(slice, slice_count);
	uint32_t const pop_count = ws.container.pop_size();
	plan.fit(pop_count);
	plan.pop_count = pop_count;
	uint32_t const blocks = slice_block_count(pop_count, slice, slice_count);
	// Tasks of any number of blocks: the scratch each thread keeps for the call serves them all.
	uint64_t const call = std::is_same_v<Scratch, no_scratch> ? 0 : plan_calls.fetch_add(1, std::memory_order_relaxed) + 1;
	auto const& source = scratch_source<Scratch>(ws);
	// The conditions' owned-province scopes, answered once per nation (or nation and pop culture) for
	// every plan of the section: nothing in it changes what they read.
	auto const owned = trigger::owned_province_answers_of_epoch(ws);
	plan.planned = pop_move_plan::unknown_planned;
	std::atomic<uint32_t> planned{ 0 };
	auto plan_blocks = [&](size_t first, size_t last) {
		float a[rotation_block_size];
		float b[rotation_block_size];
		trigger::keeping_owned_province_answers const keep(owned.answers.get(), owned.generation);
		range_scratch<Scratch> kept(source, call);
		Scratch& scratch = kept.get();
		uint32_t moving = 0;
		for(size_t j = first; j < last; ++j) {
			auto const rows = block_rows(slice, slice_count, uint32_t(j), pop_count);
			block_chances(ws, first_chance, rows.first, rows.last, a);
			block_chances(ws, second_chance, rows.first, rows.last, b);
			for(uint32_t r = rows.first; r < rows.last; ++r) {
				plan.amount[r] = 0.0f;
				body(dcon::pop_id::from_index(int32_t(r)), r, a[r - rows.first], b[r - rows.first], scratch);
				moving += plan.amount[r] > 0.0f ? 1u : 0u;
			}
		}
		planned.fetch_add(moving, std::memory_order_relaxed);
	};
	// The migration plans' blocks differ much in cost (each mover of a block weighs every province of
	// a nation, or every nation): a worker that comes free takes the next block from one counter, where
	// a split range was stolen piece by piece from the workers holding it.
	if constexpr(std::is_same_v<Scratch, draw_caches>)
		parallel::for_each_in_order(blocks, [&](size_t j) { plan_blocks(j, j + 1); });
	else
		parallel::for_each_range(0, blocks, plan_blocks);
	plan.planned = planned.load(std::memory_order_relaxed);
	plan.planned_slice = slice;
	plan.planned_slice_count = slice_count;
}

// The pop that receives a planned move: the pop of this province, culture, religion and type.
struct receiver_key {
	dcon::province_id location;
	dcon::culture_id culture;
	dcon::religion_id religion;
	dcon::pop_type_id type;

	[[nodiscard]] bool operator==(receiver_key const&) const noexcept = default;
};

// Below this many planned moves in a slice, the receivers are looked up on the calling thread.
constexpr uint32_t few_planned_moves = 64;

// Blocks of the slice whose receivers a task looks up at least: a block's few movers take a
// microsecond or two, about what the scheduler spends on a range of its own.
constexpr size_t looked_up_together = 4;

// What the batch knows of each mover's receiver: a pop (its index + 1) or one to be made.
constexpr uint32_t receiver_to_make = ~0u;

// A pop the batch made (or failed to make: the table was full), chained with the others of its province.
struct made_receiver {
	receiver_key key;
	dcon::pop_id pop;
	int32_t next;
};

// What the game thread needs of one mover, gathered by the workers that look up the receivers: its row,
// its receiver, the people planned and the provinces it leaves and joins. The moves read these lines
// front to back instead of the plan's and the pops' rows of each mover.
struct mover {
	uint32_t row;
	uint32_t receiver;
	float amount;
	dcon::province_id from;
	dcon::province_id to;
};
// A receiver to be made, with the literacy of the mover that first needs it, its culture's acceptance
// (which making pops does not change) and where its province's list of pops stood when it was looked
// up: the making fetches that list's lines ahead (the list may have moved since; a fetch never faults).
struct missing_receiver {
	receiver_key key;
	bool accepted;
	float literacy;
	std::span<dcon::pop_location_id const> province_pops;
};

// The plan's amounts of the blocks this far ahead of the one counted are fetched while it is counted.
constexpr uint32_t counted_ahead = 8;
// The movers' lists of the blocks this far ahead of the one whose receivers are counted are fetched
// while it is counted.
constexpr uint32_t blocks_ahead = 4;
// The province lists that the new pops this far ahead of the one made add to are fetched for writing.
constexpr uint32_t lists_ahead = 4;
// Fetches the cache lines of n records from `first` on.
template<typename T>
void fetch_lines(T const* first, uint32_t n) noexcept {
	auto const begin = reinterpret_cast<std::uintptr_t>(first) & ~std::uintptr_t(63);
	auto const end = reinterpret_cast<std::uintptr_t>(first + n);
	for(std::uintptr_t line = begin; line < end; line += 64)
		__builtin_prefetch(reinterpret_cast<void const*>(line));
}
// Movers this far ahead of the one moved have their pops' size lines fetched.
constexpr uint32_t moves_ahead = 8;

// The batch's scratch, kept by the game thread from day to day.
struct batch_scratch {
	// The rows that move: block j's (of the slice), in row order, from place 16 j on, and their count.
	// The slice's lists lie side by side, so the game thread reads a few lines per block, one after
	// the other. Where a mover's receiver is to be made, its key sits at the same place as its record.
	std::vector<mover> movers;
	std::vector<missing_receiver> to_make;
	// The moves in row order, each with its receiver: written by this thread alone, so that it never
	// stores into the lines the workers wrote (a store there waits for the line to be taken back from
	// their caches, and the next read of the record waits for that store).
	std::vector<mover> moves;
	std::vector<uint32_t> block_movers;
	std::vector<int32_t> first_made;   // by province: the newest pop made there, or -1
	std::vector<made_receiver> made;
	std::vector<uint32_t> new_rows;    // by new row: the place of the key it is made with
};
batch_scratch& scratch_of_thread() {
	thread_local batch_scratch scratch;
	return scratch;
}

// The planned rows of the slice, in increasing order, below the plan's and the table's pop counts:
// key_of(pop, row, key) names the receiver (false: nobody moves), move(pop, amount, into, from, to)
// moves the people once it is found or made, from the pop's province to the key's (never called with a
// null receiver in the batch; in the plain order, with the null that a full table leaves).
template<typename K, typename M>
void apply_moves(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count, move_order order,
	K const& key_of, M const& move) {
	check_slice(slice, slice_count);
	auto& c = ws.container;
	uint32_t const rows = std::min({ plan.pop_count, c.pop_size(), uint32_t(plan.amount.size()) });
	uint32_t const blocks = slice_block_count(rows, slice, slice_count);

	if(order == move_order::one_by_one) {
		for(uint32_t j = 0; j < blocks; ++j) {
			auto const span = block_rows(slice, slice_count, j, rows);
			for(uint32_t r = span.first; r < span.last; ++r) {
				auto const p = dcon::pop_id::from_index(int32_t(r));
				receiver_key k;
				if(!(plan.amount[r] > 0.0f) || !key_of(p, r, k))
					continue;
				move(p, plan.amount[r], find_or_create_pop(ws, k.location, k.culture, k.religion, k.type, c.pop.literacy[p]),
					c.pop_get_province(p), k.location);
			}
		}
		return;
	}

	// A slice with few planned moves is looked up on this thread: starting the workers would cost more.
	// A plan counted as it was made for this slice holds the count, and its amounts, written on other
	// threads, are not read for it: the rows are at most the plan's, so a count of 0 is every row's,
	// and any other count only picks where the receivers are looked up, not what is found. Else the
	// count stops at that many (most slices reach it in their first rows); below that many it has
	// seen every row. A slice with none planned makes and moves nobody.
	uint32_t planned = 0;
	if(plan.planned != pop_move_plan::unknown_planned && plan.planned_slice == slice &&
		plan.planned_slice_count == slice_count) {
		planned = plan.planned;
	} else {
		for(uint32_t j = 0; j < blocks && planned < few_planned_moves; ++j) {
			if(j + counted_ahead < blocks)
				__builtin_prefetch(plan.amount.data() + block_rows(slice, slice_count, j + counted_ahead, rows).first);
			auto const span = block_rows(slice, slice_count, j, rows);
			for(uint32_t r = span.first; r < span.last; ++r)
				planned += plan.amount[r] > 0.0f ? 1u : 0u;
		}
	}
	if(planned == 0)
		return;

	auto& scratch = scratch_of_thread();
	// One place per row of the slice, and an eighth more, so that the lists seldom grow.
	size_t const places = size_t(blocks) * rotation_block_size;
	if(scratch.movers.size() < places) {
		scratch.movers.resize(places + places / 8);
		scratch.to_make.resize(places + places / 8);
		scratch.moves.resize(places + places / 8);
	}
	mover* const movers = scratch.movers.data();
	mover* const moves = scratch.moves.data();
	missing_receiver* const to_make = scratch.to_make.data();
	scratch.block_movers.resize(blocks);
	uint32_t* const block_movers = scratch.block_movers.data();
	// The receivers that exist, looked up from the unchanged state; the keys of those to be made kept.
	auto look_up = [&](size_t first, size_t last) {
		for(size_t j = first; j < last; ++j) {
			auto const span = block_rows(slice, slice_count, uint32_t(j), rows);
			uint32_t const list = uint32_t(j) * rotation_block_size;
			uint32_t n = list;
			for(uint32_t r = span.first; r < span.last; ++r) {
				auto const p = dcon::pop_id::from_index(int32_t(r));
				receiver_key k;
				if(!(plan.amount[r] > 0.0f) || !key_of(p, r, k))
					continue;
				k.type = receiving_type(ws, k.location, k.type);
				auto const q = find_pop(ws, k.location, k.culture, k.religion, k.type);
				movers[n] = mover{ r, q ? uint32_t(q.index()) + 1 : receiver_to_make, plan.amount[r], c.pop_get_province(p),
					k.location };
				if(!q)
					to_make[n] = missing_receiver{ k, is_accepted_in(ws, k.location, k.culture), c.pop.literacy[p],
						c.pop_location_of_province(k.location) };
				++n;
			}
			block_movers[j] = n - list;
		}
	};
	if(planned < few_planned_moves)
		look_up(0, blocks);
	else
		parallel::for_each_block_range(0, blocks, looked_up_together, look_up);

	// The missing ones, counted by the table in the order of the rows that first need them, with the
	// first one's literacy: the ids that making them one row after the other gives. The movers that
	// have a receiver are gathered into the moves in the same order.
	uint32_t const first_new = c.pop_size();
	if(scratch.first_made.size() < c.province_size())
		scratch.first_made.resize(c.province_size(), -1);
	scratch.made.clear();
	scratch.new_rows.clear();
	uint32_t moving = 0;
	for(uint32_t j = 0; j < blocks; ++j) {
		// The lists of the blocks a few ahead, written on other threads.
		if(j + blocks_ahead < blocks) {
			uint32_t const ahead = (j + blocks_ahead) * rotation_block_size;
			fetch_lines(movers + ahead, block_movers[j + blocks_ahead]);
			fetch_lines(to_make + ahead, block_movers[j + blocks_ahead]);
		}
		uint32_t const first = j * rotation_block_size;
		for(uint32_t i = first; i < first + block_movers[j]; ++i) {
			mover m = movers[i];
			if(m.receiver == receiver_to_make) {
				receiver_key const& k = to_make[i].key;
				auto& head = scratch.first_made[size_t(k.location.index())];
				int32_t made = head;
				while(made >= 0 && !(scratch.made[size_t(made)].key == k))
					made = scratch.made[size_t(made)].next;
				dcon::pop_id into;
				if(made >= 0) {
					into = scratch.made[size_t(made)].pop;
				} else {
					// Counted now, made below; a full table fails every later pop as well.
					into = c.create_pop();
					if(into)
						scratch.new_rows.push_back(i);
					scratch.made.push_back(made_receiver{ k, into, head });
					head = int32_t(scratch.made.size() - 1);
				}
				if(!into)
					continue;
				m.receiver = uint32_t(into.index()) + 1;
			}
			moves[moving++] = m;
		}
	}
	for(auto const& m : scratch.made)
		scratch.first_made[size_t(m.key.location.index())] = -1;
	// The new rows made as make_pop makes them, one after another; each new pop's support reads only
	// the unchanged state and its own row, and writes only its own row.
	uint32_t const* const new_rows = scratch.new_rows.data();
	uint32_t const new_count = uint32_t(scratch.new_rows.size());
	make_with_initial_support(ws, first_new, c.pop_size(), [&](uint32_t row) {
		uint32_t const n = row - first_new;
		// The province list that the make of a later row adds to.
		if(n + lists_ahead < new_count) {
			auto const list = to_make[new_rows[n + lists_ahead]].province_pops;
			if(!list.empty()) {
				__builtin_prefetch(reinterpret_cast<std::byte const*>(list.data()) - dcon::pool_slot_bytes, 1);
				__builtin_prefetch(list.data() + list.size(), 1);
			}
		}
		missing_receiver const& m = to_make[new_rows[n]];
		auto const p = dcon::pop_id::from_index(int32_t(row));
		c.pop.poptype[p] = m.key.type;
		c.pop.culture[p] = m.key.culture;
		c.pop.religion[p] = m.key.religion;
		c.pop.literacy[p] = m.literacy;
		c.pop_set_province(p, m.key.location);
		c.pop.is_primary_or_accepted_culture.set(p, m.accepted);
	});

	// The moves, in row order. The size lines of the movers a few places ahead are fetched while these
	// move: their rows lie far apart and were last written on other threads.
	float* const sizes = c.pop.size.rows();
	for(uint32_t i = 0; i < moving; ++i) {
		if(i + moves_ahead < moving) {
			mover const& ahead = moves[i + moves_ahead];
			__builtin_prefetch(sizes + ahead.row, 1);
			__builtin_prefetch(sizes + (ahead.receiver - 1), 1);
		}
		mover const& m = moves[i];
		move(dcon::pop_id::from_index(int32_t(m.row)), m.amount, dcon::pop_id::from_index(int32_t(m.receiver - 1)), m.from,
			m.to);
	}
}

// Moves the planned people from p into `into`; nobody moves when the receiving pop could not be made.
// A pop that shrank since the plan was made (battle losses on the same day) gives at most what it has,
// so its size never turns negative. Returns the people moved.
float move_people(sys::state& ws, dcon::pop_id p, dcon::pop_id into, float amount) noexcept {
	auto& size = ws.container.pop.size;
	if(!into || into == p)
		return 0.0f;
	float const moved = std::min(amount, size[p]);
	if(!(moved > 0.0f))
		return 0.0f;
	size[p] -= moved;
	size[into] += moved;
	return moved;
}

// The whole number of people of a planned move, at most the pop's size; 0 below 0.001.
float planned_amount(float n, float size) noexcept {
	return n >= least_planned_move ? std::min(std::ceil(n), size) : 0.0f;
}

bool is_state_capital(sys::state const& ws, dcon::province_id p) noexcept {
	auto const s = ws.container.province.state_membership[p];
	return s && ws.container.state_instance.capital[s] == p;
}

void apply_assimilation_body(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count,
	bool with_religion, move_order order) {
	auto& c = ws.container;
	apply_moves(ws, plan, slice, slice_count, order,
		[&](dcon::pop_id p, uint32_t, receiver_key& k) {
			auto const prov = c.pop_get_province(p);
			auto const accepted = c.province.dominant_accepted_culture[prov];
			auto const culture = accepted ? accepted : c.province.dominant_culture[prov];
			if(!culture)
				return false;
			auto religion = c.pop.religion[p];
			if(with_religion)
				religion = accepted ? c.nation.religion[c.province_ownership.nation[prov]] : c.province.dominant_religion[prov];
			if(!religion)
				return false;
			k = receiver_key{ prov, culture, religion, c.pop.poptype[p] };
			return true;
		},
		[&](dcon::pop_id p, float amount, dcon::pop_id into, dcon::province_id, dcon::province_id) {
			(void)move_people(ws, p, into, amount);
		});
}

void apply_migration_body(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count,
	bool abroad, move_order order) {
	auto& c = ws.container;
	apply_moves(ws, plan, slice, slice_count, order,
		[&](dcon::pop_id p, uint32_t r, receiver_key& k) {
			auto const target = plan.province[r];
			if(!target)
				return false;
			k = receiver_key{ target, c.pop.culture[p], c.pop.religion[p], c.pop.poptype[p] };
			return true;
		},
		[&](dcon::pop_id p, float amount, dcon::pop_id into, dcon::province_id from, dcon::province_id target) {
			float const moved = move_people(ws, p, into, amount);
			if(!(moved > 0.0f))
				return;
			if(abroad) {
				c.province.daily_net_immigration[from] -= moved;
				c.province.daily_net_immigration[target] += moved;
				c.province.last_immigration[target] = ws.current_date;
			} else {
				c.province.daily_net_migration[from] -= moved;
				c.province.daily_net_migration[target] += moved;
			}
		});
}

} // namespace

float pop_chance(sys::state const& ws, dcon::value_modifier_key m, dcon::pop_id p) noexcept {
	return m ? trigger::evaluate_additive_modifier(ws, m, p.index(), p.index(), no_slot) : 0.0f;
}

promotion_chances promotion_chances_of(sys::state const& ws, dcon::pop_id p, float up, float down) noexcept {
	auto const& c = ws.container;
	promotion_chances r;
	auto const prov = c.pop_get_province(p);
	if(!c.province_ownership.nation[prov])
		return r;
	auto const type = c.pop.poptype[p];
	auto const strata = c.pop_type.strata[type];
	float x = up;
	float y = down;
	auto const focus = c.state_instance.owner_focus[c.province.state_membership[prov]];
	auto const f = c.national_focus.promotion_type[focus];
	float const a = f ? c.national_focus.promotion_amount[focus] : 0.0f;
	if(f) {
		if(type == f)
			x = 0.0f;
		else if(c.pop_type.strata[f] < strata)
			y += a;
		else
			x += a;
	}
	r.up = x;
	r.down = y;
	r.focus_type = f;
	r.focus_amount = a;
	return r;
}

float promotion_amount(sys::state const& ws, dcon::pop_id p, promotion_chances const& ch) noexcept {
	auto const& c = ws.container;
	if(!ch.moves())
		return 0.0f;
	auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
	if(!owner)
		return 0.0f;
	bool const promoting = ch.promoting();
	float const size = c.pop.size[p];
	float n = promoting ? std::ceil(ch.up * c.nation.administrative_efficiency[owner] * ws.defines.promotion_scale * size)
						: std::ceil(ch.down * ws.defines.promotion_scale * size);
	if(!promoting && is_type(c.pop.poptype[p], ws.culture_definitions.artisans))
		n *= artisan_demotion_scale;
	if(!(n >= least_planned_move))
		return 0.0f;
	return std::min(n, size);
}

float assimilation_amount(sys::state const& ws, dcon::pop_id p, float ch) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	auto const culture = c.pop.culture[p];
	if(!owner || is_type(c.pop.poptype[p], ws.culture_definitions.slaves) || c.pop.is_primary_or_accepted_culture.get(p))
		return 0.0f;
	if(c.province.is_colonial.get(prov) && provinces::is_overseas(ws, prov))
		return 0.0f;
	if(culture == c.province.dominant_culture[prov])
		return 0.0f;
	float n = c.pop.size[p] * d.assimilation_scale *
		std::max(1.0f + provinces::provincial_modifier(ws, prov, pm::assimilation_rate), 0.0f) *
		std::max(1.0f + nations::national_modifier(ws, owner, nm::global_assimilation_rate), 0.0f) * std::max(ch, 0.0f);
	if(!c.culture_group.is_overseas.get(c.culture_get_group(culture)))
		n /= assimilation_group_divisor;
	for(auto core : c.core_of_province(prov)) {
		if(c.national_identity.primary_culture[c.core.identity[core]] == culture)
			n /= assimilation_core_divisor;
	}
	return planned_amount(n, c.pop.size[p]);
}

float conversion_amount(sys::state const& ws, dcon::pop_id p, float ch) noexcept {
	auto const& c = ws.container;
	auto const& d = ws.defines;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	if(!owner)
		return 0.0f;
	auto const religion = c.nation.religion[owner];
	if(c.pop.religion[p] == religion)
		return 0.0f;
	auto const& keys = c.province.demographics;
	auto const k = religion ? to_key(ws, religion) : dcon::demographic_key_key{};
	float const believers = k && k.value <= keys.key_count() ? keys.get(prov, k) : 0.0f;
	if(believers < 1.0f)
		return 0.0f;
	float const n = c.pop.size[p] * d.conversion_scale *
		std::max(1.0f + provinces::provincial_modifier(ws, prov, pm::conversion_rate), 0.0f) *
		std::max(1.0f + nations::national_modifier(ws, owner, nm::global_conversion_rate), 0.0f) * std::max(ch, 0.0f);
	return planned_amount(n, c.pop.size[p]);
}

float internal_migration_amount(sys::state const& ws, dcon::pop_id p, float ch) noexcept {
	auto const& c = ws.container;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	float const size = c.pop.size[p];
	float const n = size * std::max(ch, 0.0f) *
		std::max(1.0f + provinces::provincial_modifier(ws, prov, pm::immigrant_push), 0.0f) * ws.defines.immigration_scale;
	if(!(n > 0.0f) || !owner || c.province.is_colonial.get(prov) || is_type(c.pop.poptype[p], ws.culture_definitions.slaves))
		return 0.0f;
	return std::min(std::ceil(n), size);
}

float colonial_migration_amount(sys::state const& ws, dcon::pop_id p, float ch) noexcept {
	auto const& c = ws.container;
	auto const& cd = ws.culture_definitions;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	if(!owner)
		return 0.0f;
	auto const type = c.pop.poptype[p];
	float const size = c.pop.size[p];
	float const n = size * std::max(ch, 0.0f) *
		std::max(1.0f + provinces::provincial_modifier(ws, prov, pm::immigrant_push), 0.0f) *
		std::max(1.0f + nations::national_modifier(ws, owner, nm::colonial_migration), 0.0f) * ws.defines.immigration_scale;
	if(!(n > 0.0f) || !c.nation.is_colonial_nation.get(owner) || c.pop_type.strata[type] == rich_strata ||
		c.province.is_colonial.get(prov) || is_type(type, cd.slaves) || is_type(type, cd.primary_factory_worker) ||
		is_type(type, cd.secondary_factory_worker))
		return 0.0f;
	return std::min(std::ceil(n), size);
}

float emigration_amount(sys::state const& ws, dcon::pop_id p, float ch) noexcept {
	auto const& c = ws.container;
	auto const prov = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[prov];
	if(!owner)
		return 0.0f;
	float const size = c.pop.size[p];
	float const push = 1.0f + provinces::provincial_modifier(ws, prov, pm::immigrant_push);
	float const n = ws.defines.immigration_scale * std::max(ch, 0.0f) * size * std::max(push, 0.0f) * std::max(push, 1.0f);
	if(!(n > 0.0f) || !c.nation.is_civilized.get(owner) || c.province.is_colonial.get(prov) ||
		is_type(c.pop.poptype[p], ws.culture_definitions.slaves) ||
		!c.culture_group.is_overseas.get(c.culture_get_group(c.pop.culture[p])))
		return 0.0f;
	return std::min(std::ceil(n), size);
}

void plan_promotion(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count, pop_weighing how) {
	auto const& c = ws.container;
	auto const& cd = ws.culture_definitions;
	uint32_t const type_count = c.pop_type_size();
	auto const& promotion = c.pop_type.promotion;
	plan_rows<trigger::pop_group_conditions>(ws, plan, slice, slice_count, cd.promotion_chance, cd.demotion_chance,
		[&](dcon::pop_id p, uint32_t r, float up, float down, trigger::pop_group_conditions& conditions) {
			plan.type[r] = dcon::pop_type_id{};
			auto const prov = c.pop_get_province(p);
			auto const type = c.pop.poptype[p];
			auto const strata = c.pop_type.strata[type];
			auto const chances = promotion_chances_of(ws, p, up, down);
			float const amount = promotion_amount(ws, p, chances);
			if(!(amount > 0.0f))
				return;
			bool const promoting = chances.promoting();
			auto const f = chances.focus_type;
			float const a = chances.focus_amount;

			bool const capital = is_state_capital(ws, prov);
			auto allowed = [&](dcon::pop_type_id u) {
				if(c.pop_type.state_capital_only.get(u) && !capital)
					return false;
				return promoting ? c.pop_type.strata[u] >= strata : c.pop_type.strata[u] <= strata;
			};
			auto entry = [&](dcon::pop_type_id u) {
				return u.value <= promotion.key_count() ? promotion.get(type, u) : dcon::value_modifier_key{};
			};
			// The targets' weights share members of their conditions: grouped, each is answered once for
			// the pop, and those of its province or owner once for the task's run of pops there.
			auto additive = [&](dcon::value_modifier_key m) {
				return how == pop_weighing::grouped ? conditions.additive(m, p.index())
													: trigger::evaluate_additive_modifier(ws, m, p.index(), p.index(), no_slot);
			};
			if(f && allowed(f)) {
				if(auto const m = entry(f); m) {
					if(additive(m) + a > 0.0f) {
						plan.amount[r] = amount;
						plan.type[r] = f;
						return;
					}
				}
			}
			// Pop type ids are 8-bit: at most 255 types, one weight each, on the task's stack.
			float weights[256];
			ENGINE_ASSERT(type_count <= 256, "pop type ids are 8-bit");
			float sum = 0.0f;
			for(uint32_t i = 0; i < type_count; ++i) {
				auto const u = dcon::pop_type_id::from_index(int32_t(i));
				weights[i] = 0.0f;
				if(u == type || !allowed(u))
					continue;
				auto const m = entry(u);
				if(!m)
					continue;
				weights[i] = std::max(0.0f, additive(m) + (u == f ? a : 0.0f));
				if(weights[i] > 0.0f)
					sum += weights[i];
			}
			if(!(sum > 0.0f))
				return;
			float v = float(rng::random64(ws, r) & 0xFFFF) / 65536.0f;
			for(uint32_t i = type_count; i-- > 0;) {
				v -= weights[i] / sum;
				if(v < 0.0f) {
					plan.amount[r] = amount;
					plan.type[r] = dcon::pop_type_id::from_index(int32_t(i));
					return;
				}
			}
		});
}

void plan_promotion(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count) {
	plan_promotion(ws, plan, slice, slice_count, pop_weighing::grouped);
}

void plan_assimilation(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count) {
	plan_rows(ws, plan, slice, slice_count, ws.culture_definitions.assimilation_chance, dcon::value_modifier_key{},
		[&](dcon::pop_id p, uint32_t r, float ch, float, no_scratch&) { plan.amount[r] = assimilation_amount(ws, p, ch); });
}

void plan_conversion(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count) {
	plan_rows(ws, plan, slice, slice_count, ws.culture_definitions.conversion_chance, dcon::value_modifier_key{},
		[&](dcon::pop_id p, uint32_t r, float ch, float, no_scratch&) { plan.amount[r] = conversion_amount(ws, p, ch); });
}

void plan_internal_migration(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count) {
	auto const& c = ws.container;
	plan_rows<draw_caches>(ws, plan, slice, slice_count, ws.culture_definitions.migration_chance,
		dcon::value_modifier_key{}, [&](dcon::pop_id p, uint32_t r, float ch, float, draw_caches& caches) {
			float const amount = internal_migration_amount(ws, p, ch);
			if(!(amount > 0.0f))
				return;
			plan.province[r] = get_migration_target(ws, c.province_ownership.nation[c.pop_get_province(p)], p, caches.provinces);
			plan.amount[r] = amount;
		});
}

void plan_colonial_migration(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count) {
	auto const& c = ws.container;
	plan_rows<draw_caches>(ws, plan, slice, slice_count, ws.culture_definitions.colonialmigration_chance,
		dcon::value_modifier_key{}, [&](dcon::pop_id p, uint32_t r, float ch, float, draw_caches& caches) {
			float const amount = colonial_migration_amount(ws, p, ch);
			if(!(amount > 0.0f))
				return;
			plan.province[r] =
				get_colonial_migration_target(ws, c.province_ownership.nation[c.pop_get_province(p)], p, caches.provinces);
			plan.amount[r] = amount;
		});
}

void plan_emigration(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count) {
	auto const& c = ws.container;
	// The calling thread's list, read by the tasks on every thread.
	thread_local std::vector<emigration_destination> found;
	std::vector<emigration_destination> const& destinations = found;
	find_emigration_destinations(ws, found);
	plan_rows<draw_caches>(ws, plan, slice, slice_count, ws.culture_definitions.emigration_chance,
		dcon::value_modifier_key{}, [&](dcon::pop_id p, uint32_t r, float ch, float, draw_caches& caches) {
			float const amount = emigration_amount(ws, p, ch);
			if(!(amount > 0.0f))
				return;
			auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
			auto const nation = get_emigration_target(ws, owner, p, ws.current_date.value, caches.nations, destinations);
			plan.province[r] = nation ? get_migration_target(ws, nation, p, caches.provinces) : dcon::province_id{};
			plan.amount[r] = amount;
		});
}

void apply_promotion(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count, move_order order) {
	auto& c = ws.container;
	apply_moves(ws, plan, slice, slice_count, order,
		[&](dcon::pop_id p, uint32_t r, receiver_key& k) {
			auto const target = plan.type[r];
			if(!target)
				return false;
			k = receiver_key{ c.pop_get_province(p), c.pop.culture[p], c.pop.religion[p], target };
			return true;
		},
		[&](dcon::pop_id p, float amount, dcon::pop_id into, dcon::province_id, dcon::province_id) {
			(void)move_people(ws, p, into, amount);
		});
}

void apply_assimilation(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count,
	move_order order) {
	apply_assimilation_body(ws, plan, slice, slice_count, false, order);
}

void apply_assimilation_with_religion(sys::state& ws, pop_move_plan const& plan, uint32_t slice,
	uint32_t slice_count, move_order order) {
	apply_assimilation_body(ws, plan, slice, slice_count, true, order);
}

void apply_migration(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count, move_order order) {
	apply_migration_body(ws, plan, slice, slice_count, false, order);
}

void apply_emigration(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count, move_order order) {
	apply_migration_body(ws, plan, slice, slice_count, true, order);
}

void apply_conversion(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count, move_order order) {
	auto& c = ws.container;
	apply_moves(ws, plan, slice, slice_count, order,
		[&](dcon::pop_id p, uint32_t, receiver_key& k) {
			auto const prov = c.pop_get_province(p);
			auto const owner_religion = c.nation.religion[c.province_ownership.nation[prov]];
			auto const religion = owner_religion ? owner_religion : c.province.dominant_religion[prov];
			if(!religion)
				return false;
			k = receiver_key{ prov, c.pop.culture[p], religion, c.pop.poptype[p] };
			return true;
		},
		[&](dcon::pop_id p, float amount, dcon::pop_id into, dcon::province_id, dcon::province_id) {
			(void)move_people(ws, p, into, amount);
		});
}

void clear_daily_net_migration(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const land = provinces::land_province_count(ws);
	for(uint32_t i = 0; i < land; ++i)
		c.province.daily_net_migration[dcon::province_id::from_index(i)] = 0.0f;
}
void clear_daily_net_immigration(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const land = provinces::land_province_count(ws);
	for(uint32_t i = 0; i < land; ++i)
		c.province.daily_net_immigration[dcon::province_id::from_index(i)] = 0.0f;
}

} // namespace demographics
