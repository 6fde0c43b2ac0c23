// The pops' support for ideologies and issue options: the attraction weights of a slice of pops,
// the daily blend of the shares towards the normalised weights, and a new pop's first shares.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#include <emmintrin.h>
#include <xmmintrin.h>

#include "core/ve/ve.hpp"
#include "gamerules/population/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/pop_groups.hpp"

namespace demographics {

namespace {

// The issue support blend rate is (1 + the owner's issue change speed) x this.
inline constexpr float issue_change_rate = 0.1f;

// One family's weights (one run per ideology or option) and each pop's total, for the pops of one
// slice only: the slice's j-th block of pops has the rows j x 16 .. j x 16 + 15 of every run. Phase 1
// writes them, phase 2 of the same slice reads them the same day, so one slice's worth is all the
// table holds and it stays small enough to stay in the cache between the phases. Every run starts on
// a 64-byte boundary and holds a whole number of blocks, so a block of 16 pops fills exactly one cache
// line of a run and tasks on neighbouring blocks never write the same line.
constexpr size_t line_floats = 64 / sizeof(float);
static_assert(support_block_size == line_floats);

// The blend of all candidates on one block visits one cache line of each candidate's share row: lines
// far apart, which the hardware does not fetch ahead. Each step asks for the lines of the candidate
// `fetch_ahead` places further on.
constexpr uint32_t fetch_ahead = 8;

float* weights_of(sys::support_weight_table const& table, uint32_t candidate) noexcept {
	return table.weights + size_t(candidate) * table.row_capacity;
}

// Grows (zero-filled) when a slice's rows outgrow the table or the candidates change; only at the
// start of phase 1, never while a phase runs. Pops are born a few at a time, so the table grows by an
// eighth more than it needs, or a growing population would refill it every day.
void fit(sys::support_weight_table& table, uint32_t rows, uint32_t candidate_count) {
	if(rows <= table.row_capacity && candidate_count == table.candidates)
		return;
	uint32_t const wanted = rows > table.row_capacity ? rows + rows / 8 : table.row_capacity;
	uint32_t const needed = (wanted + support_block_size - 1) / support_block_size;
	uint32_t const capacity = needed * support_block_size;
	table.storage.assign(size_t(capacity) * (size_t(candidate_count) + 1) + line_floats, 0.0f);
	auto const address = reinterpret_cast<uintptr_t>(table.storage.data());
	table.weights = table.storage.data() + ((64 - address % 64) % 64) / sizeof(float);
	table.totals = table.weights + size_t(capacity) * candidate_count;
	table.row_capacity = capacity;
	table.candidates = candidate_count;
}

// One national value of every nation, by raw nation id ([0], the null nation, holds 0).
float const* national_values(sys::state const& ws, sys::national_mod_offsets offset) noexcept {
	return ws.container.nation.modifier_values.values(uint32_t(offset));
}

dcon::nation_id owner_of_pop(dcon::data_container const& con, uint32_t pop_row) noexcept {
	auto const p = con.pop_location.province.values()[pop_row + 1];
	return con.province_ownership.nation[dcon::province_ownership_id{ p.value }];
}

// The lanes of the four bits of `m` (bit k for lane k).
ve::vbitfield_type lanes_of_bits(uint32_t m) noexcept {
	__m128i const bit = _mm_set_epi32(8, 4, 2, 1);
	return ve::vbitfield_type(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(int32_t(m)), bit), bit));
}

// values[i] * factors[i] into values[i] for the lanes i of `lanes` (below count), four lanes at a
// time with the scalar product lane by lane; the other lanes keep their values.
void scale_lanes(float* values, float const* factors, uint64_t lanes, uint32_t count) noexcept {
	uint32_t const whole = count / 4;
	for(uint32_t q = 0; q < whole; ++q) {
		uint32_t const bits = uint32_t(lanes >> (4 * q)) & 15u;
		if(bits == 0)
			continue;
		ve::fp_vector const v(_mm_loadu_ps(values + 4 * q));
		_mm_storeu_ps(values + 4 * q, ve::select(lanes_of_bits(bits), v * ve::fp_vector(_mm_loadu_ps(factors + 4 * q)), v).v);
	}
	for(uint32_t i = 4 * whole; i < count; ++i)
		if(lanes >> i & 1)
			values[i] = values[i] * factors[i];
}

// A factor of 1 for every lane.
struct lane_ones_table {
	float v[trigger::pop_group_conditions::max_lanes];
	constexpr lane_ones_table() : v() {
		for(float& x : v)
			x = 1.0f;
	}
};
inline constexpr lane_ones_table lane_ones{};

// What a block's pops need of their owners, looked up once per block: the owner, whether it is
// civilised, and its reform desire factors (1 + the national value; the null nation's values are 0).
struct block_owners {
	static constexpr uint32_t capacity = trigger::pop_group_conditions::max_lanes;
	static_assert(support_block_size <= capacity);
	uint32_t first = 0;
	dcon::nation_id owner[capacity];
	bool civilized[capacity];
	float political[capacity];
	float social[capacity];

	block_owners(sys::state const& ws, uint32_t first_row, uint32_t last_row) noexcept : first(first_row) {
		for(uint32_t r = first_row; r < last_row; ++r)
			look_up(ws, r - first_row, r);
	}
	// The same for a batch of lanes, indexed by lane (as rows counted from 0).
	block_owners(sys::state const& ws, int32_t const* rows, uint32_t lanes) noexcept {
		for(uint32_t i = 0; i < lanes; ++i)
			look_up(ws, i, uint32_t(rows[i]));
	}
	void look_up(sys::state const& ws, uint32_t at, uint32_t row) noexcept {
		float const* const political_desire = national_values(ws, sys::national_mod_offsets::political_reform_desire);
		float const* const social_desire = national_values(ws, sys::national_mod_offsets::social_reform_desire);
		auto const n = owner_of_pop(ws.container, row);
		owner[at] = n;
		civilized[at] = ws.container.nation.is_civilized.get(n);
		political[at] = 1.0f + political_desire[n.value];
		social[at] = 1.0f + social_desire[n.value];
	}
	float factor(uint8_t issue_type, uint32_t row) const noexcept {
		return issue_type == 2 ? social[row - first] : (issue_type == 1 ? political[row - first] : 1.0f);
	}
};

// The pop rows of one block, clipped to the pop count, and the block's first row in the table.
struct block_rows {
	uint32_t first;
	uint32_t last;
	uint32_t slot;
	uint32_t count() const noexcept {
		return last - first;
	}
};

// How many blocks of the pops belong to a slice.
uint32_t blocks_in_slice(uint32_t pop_count, uint32_t slice, uint32_t slice_count) noexcept {
	uint32_t const blocks = (pop_count + support_block_size - 1) / support_block_size;
	return slice < blocks ? (blocks - slice + slice_count - 1) / slice_count : 0;
}

void check_slice(uint32_t slice, uint32_t slice_count) noexcept {
	ENGINE_ASSERT(slice_count > 0 && slice < slice_count, "a slice lies below the slice count");
}

// Blocks that one task of a grouped pass walks with one pop_group_conditions: its kept answers of
// owners, types, cultures and religions serve the blocks after the first.
constexpr uint32_t blocks_per_scratch = 8;

// Pops of a task's run of blocks weighed together, grouped: at most max_lanes of them, the lanes of
// one look of the conditions, with their slots in the weights table. The run's pops go to the batches
// by type (the types in the order they first appear, each type's pops in row order), so that one
// value modifier is folded for as many pops of its type as can be.
struct lane_batch {
	static constexpr uint32_t size = trigger::pop_group_conditions::max_lanes;
	uint32_t lanes = 0;
	int32_t rows[size] = {};
	uint32_t slots[size] = {};
	uint32_t type_count = 0;
	dcon::pop_type_id types[size];
	uint64_t of_type[size] = {};
};

// The pops of one task's run of blocks.
constexpr uint32_t run_size = blocks_per_scratch * support_block_size;

// Runs body(batch, owners, conditions) over the slice's blocks, in parallel over runs of
// blocks_per_scratch blocks, the pops of each run in batches by type; each task makes one
// pop_group_conditions for its runs. owners holds the lanes' owners, by lane.
template<typename F>
void for_each_lane_batch(sys::state const& ws, uint32_t pop_count, uint32_t slice, uint32_t slice_count, F const& body) {
	uint32_t const count = blocks_in_slice(pop_count, slice, slice_count);
	uint32_t const runs = (count + blocks_per_scratch - 1) / blocks_per_scratch;
	auto const* type = ws.container.pop.poptype.values() + 1;
	parallel::for_each_range(0, runs, [&](size_t first_run, size_t last_run) {
		trigger::pop_group_conditions conditions(ws);
		lane_batch batch;
		for(size_t run = first_run; run < last_run; ++run) {
			// The run's pops and slots, then their order by type.
			int32_t rows[run_size];
			uint32_t slots[run_size];
			uint32_t pops = 0;
			size_t const last = std::min(size_t(count), (run + 1) * blocks_per_scratch);
			for(size_t j = run * blocks_per_scratch; j < last; ++j) {
				uint32_t const row = (slice + uint32_t(j) * slice_count) * support_block_size;
				uint32_t const row_end = std::min(row + support_block_size, pop_count);
				for(uint32_t r = row; r < row_end; ++r, ++pops) {
					rows[pops] = int32_t(r);
					slots[pops] = uint32_t(j) * support_block_size + (r - row);
				}
			}
			// Each pop's type by the order of its first appearance (pop type ids are 8-bit), then the
			// pops placed by that order, each type's in row order.
			uint8_t order_of_type[256];
			std::memset(order_of_type, 0xFF, sizeof(order_of_type));
			uint32_t run_type_count = 0;
			uint8_t order[run_size];
			uint32_t starts[run_size + 1] = {};
			for(uint32_t i = 0; i < pops; ++i) {
				uint8_t& o = order_of_type[type[rows[i]].value];
				if(o == 0xFF)
					o = uint8_t(run_type_count++);
				order[i] = o;
				++starts[o + 1];
			}
			for(uint32_t t = 0; t < run_type_count; ++t)
				starts[t + 1] += starts[t];
			uint32_t by_type[run_size];
			for(uint32_t i = 0; i < pops; ++i)
				by_type[starts[order[i]]++] = i;
			batch.lanes = 0;
			batch.type_count = 0;
			auto flush = [&] {
				if(batch.lanes == 0)
					return;
				conditions.look_at_lanes(batch.rows, nullptr, batch.lanes);
				block_owners const owners(ws, batch.rows, batch.lanes);
				body(batch, owners, conditions);
				batch.lanes = 0;
				batch.type_count = 0;
			};
			for(uint32_t n = 0; n < pops; ++n) {
				uint32_t const i = by_type[n];
				auto const t = type[rows[i]];
				if(batch.lanes == lane_batch::size)
					flush();
				if(batch.type_count == 0 || batch.types[batch.type_count - 1] != t) {
					batch.types[batch.type_count] = t;
					batch.of_type[batch.type_count] = 0;
					++batch.type_count;
				}
				uint32_t const lane = batch.lanes++;
				batch.rows[lane] = rows[i];
				batch.slots[lane] = slots[i];
				batch.of_type[batch.type_count - 1] |= uint64_t(1) << lane;
			}
			flush();
		}
	});
}

// What the value modifiers of every pop type's support for every ideology and option hold: their
// segments, and whether a condition of theirs reads a pop's shares.
struct support_weight_reads {
	uint64_t segments = 0;
	bool read_shares = false;
};
support_weight_reads support_weights(sys::state const& ws) {
	auto const& con = ws.container;
	auto const& plan = trigger::pop_condition_plan_of(ws);
	support_weight_reads r;
	auto add = [&](dcon::value_modifier_key k) {
		if(!k)
			return;
		r.read_shares = r.read_shares || trigger::modifier_reads_pop_support(plan, k);
		if(uint32_t(k.index()) < ws.value_modifiers.size())
			r.segments += ws.value_modifiers[k.index()].segments_count;
	};
	for(auto t : con.pop_type_range()) {
		for(auto i : con.ideology_range())
			add(con.pop_type.ideology.get(t, i));
		for(auto o : con.issue_option_range())
			add(con.pop_type.issues.get(t, o));
	}
	return r;
}

// A scratch of at least `size` floats, for tables whose every cell is written before it is read: it
// only grows, so a day's calls clear nothing that an earlier, larger call left.
float* scratch_of_size(std::vector<float>& scratch, size_t size) {
	if(scratch.size() < size)
		scratch.resize(size);
	return scratch.data();
}

// Keys of (type << 48 | owner value << 24 | position), made in increasing order of their positions,
// put in increasing order: by owner, then by type, each pass keeping the order of the keys it finds
// alike, so the keys of one type and owner stay in the order of their positions. The same order as a
// sort of the keys, in two passes over them rather than a sort's comparisons (which the keys'
// order by position makes hard to foresee).
void sort_by_type_and_owner(std::vector<uint64_t>& keys, std::vector<uint64_t>& spare, std::vector<uint32_t>& counts) {
	size_t const n = keys.size();
	if(n < 2)
		return;
	uint32_t top_owner = 0;
	uint32_t top_type = 0;
	for(uint64_t const k : keys) {
		top_owner = std::max(top_owner, uint32_t(k >> 24) & 0xFFFFFFu);
		top_type = std::max(top_type, uint32_t(k >> 48));
	}
	spare.resize(n);
	// One stable pass by the part of `shift` bits up, below `top` + 1, from `from` into `to`.
	auto pass = [&](uint64_t const* from, uint64_t* to, uint32_t shift, uint32_t mask, uint32_t top) {
		counts.assign(size_t(top) + 2, 0u);
		for(size_t i = 0; i < n; ++i)
			++counts[((from[i] >> shift) & mask) + 1];
		for(uint32_t b = 1; b <= top; ++b)
			counts[b + 1] += counts[b];
		for(size_t i = 0; i < n; ++i)
			to[counts[(from[i] >> shift) & mask]++] = from[i];
	};
	pass(keys.data(), spare.data(), 24, 0xFFFFFFu, top_owner);
	pass(spare.data(), keys.data(), 48, 0xFFFFu, top_type);
}

// From these many segments on, pops are weighed by type and owner wherever their rows lie: their
// folds then cost more than answering each pop's place members, which the pops of neighbouring rows
// share.
constexpr uint64_t many_support_segments = 1024;

// The slice's pops sorted by type, owner and slot, and cut into batches of one type: what
// for_each_type_batch keeps from day to day.
struct type_batch_scratch {
	std::vector<uint64_t> keys;
	std::vector<uint64_t> spare_keys; // and counts: what their sort takes
	std::vector<uint32_t> counts;
	std::vector<uint32_t> slot_of;   // by position in the order
	std::vector<uint32_t> at_of_slot; // the position of the pop of each slot (~0: none)
	std::vector<uint32_t> batch_at;  // the first position of each batch, and the count at the end
	std::vector<float> weighed;      // per candidate, then for the totals, a column of positions
};
type_batch_scratch& type_batch_scratch_of_thread() {
	thread_local type_batch_scratch scratch;
	return scratch;
}

// Runs body(batch, owners, conditions) over batches of the slice's pops of one type each (at most
// max_lanes, the pops of an owner together), in parallel; a batch's slots are the pops' positions in
// that order (slot_of gives each one's slot in the table).
template<typename F>
void for_each_type_batch(sys::state const& ws, uint32_t pop_count, uint32_t slice, uint32_t slice_count,
	type_batch_scratch& scratch, F const& body) {
	uint32_t const count = blocks_in_slice(pop_count, slice, slice_count);
	auto const* type = ws.container.pop.poptype.values() + 1;
	auto& keys = scratch.keys;
	keys.clear();
	// (type, owner + 1, slot) as one key: slots are below 2^24 (the table holds a slice of the pops).
	for(uint32_t j = 0; j < count; ++j) {
		uint32_t const row = (slice + j * slice_count) * support_block_size;
		uint32_t const row_end = std::min(row + support_block_size, pop_count);
		for(uint32_t r = row; r < row_end; ++r) {
			uint32_t const slot = j * support_block_size + (r - row);
			ENGINE_ASSERT(slot < (1u << 24), "a slice's slots fit the keys of their order");
			keys.push_back(uint64_t(type[r].value) << 48 | uint64_t(owner_of_pop(ws.container, r).value) << 24 | slot);
		}
	}
	sort_by_type_and_owner(keys, scratch.spare_keys, scratch.counts);
	uint32_t const pops = uint32_t(keys.size());
	scratch.slot_of.resize(pops);
	scratch.batch_at.clear();
	for(uint32_t i = 0; i < pops; ++i) {
		scratch.slot_of[i] = uint32_t(keys[i] & 0xFFFFFF);
		bool const new_type = i == 0 || (keys[i] >> 48) != (keys[i - 1] >> 48);
		if(new_type || i - scratch.batch_at.back() == lane_batch::size)
			scratch.batch_at.push_back(i);
	}
	scratch.batch_at.push_back(pops);
	auto const row_of = [&](uint32_t slot) {
		uint32_t const j = slot / support_block_size;
		return (slice + j * slice_count) * support_block_size + slot % support_block_size;
	};
	parallel::for_each_range(0, scratch.batch_at.size() - 1, [&](size_t first, size_t last) {
		trigger::pop_group_conditions conditions(ws);
		lane_batch batch;
		for(size_t b = first; b < last; ++b) {
			batch.lanes = 0;
			for(uint32_t i = scratch.batch_at[b]; i < scratch.batch_at[b + 1]; ++i) {
				batch.rows[batch.lanes] = int32_t(row_of(scratch.slot_of[i]));
				batch.slots[batch.lanes] = i;
				++batch.lanes;
			}
			batch.type_count = 1;
			batch.types[0] = type[batch.rows[0]];
			batch.of_type[0] = batch.lanes == 64 ? ~uint64_t(0) : (uint64_t(1) << batch.lanes) - 1;
			conditions.look_at_lanes(batch.rows, nullptr, batch.lanes);
			block_owners const owners(ws, batch.rows, batch.lanes);
			body(batch, owners, conditions);
		}
	});
}

// Runs body(block_rows) for every block of the slice, one parallel task per block.
template<typename F>
void for_each_block(uint32_t pop_count, uint32_t slice, uint32_t slice_count, F const& body) {
	uint32_t const count = blocks_in_slice(pop_count, slice, slice_count);
	parallel::for_each_range(0, count, [&](size_t first, size_t last) {
		for(size_t j = first; j < last; ++j) {
			uint32_t const row = (slice + uint32_t(j) * slice_count) * support_block_size;
			body(block_rows{ row, std::min(row + support_block_size, pop_count), uint32_t(j) * support_block_size });
		}
	});
}

// The table's rows for a slice of the pops: it holds that slice's weights from here on.
void fit_slice(sys::support_weight_table& table, uint32_t pop_count, uint32_t slice, uint32_t slice_count,
	uint32_t candidate_count) {
	fit(table, blocks_in_slice(pop_count, slice, slice_count) * support_block_size, candidate_count);
	table.pop_count = pop_count;
	table.slice = slice;
	table.slice_count = slice_count;
}

// The pops whose weights the table holds for a blend of the slice: the weights pass must have run on
// the same slice.
uint32_t weighted_pops(sys::support_weight_table const& table, uint32_t slice, uint32_t slice_count,
	uint32_t pop_count) noexcept {
	ENGINE_ASSERT(table.slice == slice && table.slice_count == slice_count,
		"a support blend follows the weights pass of its slice");
	return std::min(pop_count, table.pop_count);
}

// The pop type's value modifier times scale(row) for every qualifying pop of rows [first, last) into
// out (out[0] for row first); 0 for the others and where the type sets none: four pops of one type in
// one four-lane call, the others one by one (the same answers bit for bit).
template<typename key_of, typename qualifies, typename scale_of>
void evaluate_weights(sys::state const& ws, uint32_t first, uint32_t last, key_of const& modifier_of, qualifies const& ok,
	scale_of const& scale, float* out) {
	auto const* type = ws.container.pop.poptype.values() + 1;
	uint32_t r = first;
	for(; r + 4 <= last; r += 4) {
		auto const key = modifier_of(type[r]);
		bool const uniform = key && modifier_of(type[r + 1]) == key && modifier_of(type[r + 2]) == key &&
			modifier_of(type[r + 3]) == key && ok(r) && ok(r + 1) && ok(r + 2) && ok(r + 3);
		if(uniform) {
			auto const v = trigger::evaluate_multiplicative_modifier_contiguous(ws, key,
				trigger::contiguous_slots(int32_t(r)), trigger::contiguous_slots(int32_t(r)));
			for(int32_t lane = 0; lane < 4; ++lane)
				out[r - first + uint32_t(lane)] = v[lane] * scale(r + uint32_t(lane));
			continue;
		}
		for(uint32_t q = r; q < r + 4; ++q) {
			auto const k = modifier_of(type[q]);
			out[q - first] =
				k && ok(q) ? trigger::evaluate_multiplicative_modifier(ws, k, int32_t(q), int32_t(q), -1) * scale(q) : 0.0f;
		}
	}
	for(; r < last; ++r) {
		auto const k = modifier_of(type[r]);
		out[r - first] =
			k && ok(r) ? trigger::evaluate_multiplicative_modifier(ws, k, int32_t(r), int32_t(r), -1) * scale(r) : 0.0f;
	}
}

// Whether an issue option attracts the pops of an owner, and by how much its reform desire scales it.
struct option_rule {
	uint8_t issue_type = 0;
	bool next_step_only = false;
	dcon::issue_id parent;
};
option_rule rule_of(dcon::data_container const& con, dcon::issue_option_id o) noexcept {
	option_rule r;
	r.parent = con.issue_option.parent_issue[o];
	r.issue_type = con.issue.issue_type[r.parent];
	r.next_step_only = r.parent && con.issue.is_next_step_only.get(r.parent);
	return r;
}
bool option_qualifies(sys::state const& ws, option_rule const& rule, dcon::issue_option_id o, dcon::nation_id owner,
	bool civilized) noexcept {
	auto const& con = ws.container;
	if(!(civilized || rule.issue_type == 0))
		return false;
	if(!rule.next_step_only)
		return true;
	auto const current = owner ? con.nation.issues.get(owner, rule.parent) : dcon::issue_option_id{};
	return current && (current == o || current.index() == o.index() + 1 || current.index() + 1 == o.index());
}
float reform_desire_factor(sys::state const& ws, uint8_t issue_type, dcon::nation_id owner) noexcept {
	if(issue_type == 2)
		return 1.0f + nations::national_modifier(ws, owner, sys::national_mod_offsets::social_reform_desire);
	if(issue_type == 1)
		return 1.0f + nations::national_modifier(ws, owner, sys::national_mod_offsets::political_reform_desire);
	return 1.0f;
}

// A usable divisor: a positive, finite total. An infinite total would turn the shares into NaN.
bool usable_total(float t) noexcept {
	return t > 0.0f && std::isfinite(t);
}

float* share_row(dcon::data_container& con, dcon::pop_demographic_key_key k) noexcept {
	return k.value != 0 && k.value <= con.pop.demographics.key_count() ? con.pop.demographics.values(k.value) + 1
																		 : nullptr;
}

} // namespace

namespace {

// Phase 1 of one family on a slice: the table is fitted to the slice, then every block of the slice
// zeroes its totals and writes the weight of each candidate x that the family weighs
// (family.weighed(x)) and adds it to the totals, in candidate order. The family gives a candidate's
// value modifier for a pop type (family.modifier(x, type)), whether a pop qualifies
// (family.qualifies(x, owners, row), a matter of the pop's owner alone) and its factor
// (family.scale(x, owners, row)). Per pop, the block is walked candidate by candidate, four pops at
// a time; grouped, candidate by candidate over batches of blocks, the pops of one type together, so
// that the members of the conditions the pops share are answered once and each value modifier is
// walked once for them all. Every weight and total is the same float either way.
template<typename Family>
void weigh_slice(sys::state& ws, sys::support_weight_table& table, uint32_t slice, uint32_t slice_count,
	uint32_t candidates, pop_weighing how, Family const& family) {
	check_slice(slice, slice_count);
	uint32_t const pop_count = ws.container.pop_size();
	fit_slice(table, pop_count, slice, slice_count, candidates);
	if(how == pop_weighing::per_pop) {
		for_each_block(pop_count, slice, slice_count, [&](block_rows const& b) {
			float* const totals = table.totals + b.slot;
			std::fill(totals, totals + b.count(), 0.0f);
			block_owners const owners(ws, b.first, b.last);
			for(uint32_t x = 0; x < candidates; ++x) {
				if(!family.weighed(x))
					continue;
				float* const w = weights_of(table, x) + b.slot;
				evaluate_weights(ws, b.first, b.last, [&](dcon::pop_type_id t) { return family.modifier(x, t); },
					[&](uint32_t r) { return family.qualifies(x, owners, r); },
					[&](uint32_t r) { return family.scale(x, owners, r); }, w);
				for(uint32_t r = 0; r < b.count(); ++r)
					totals[r] += w[r];
			}
		});
		return;
	}
	(void)trigger::pop_condition_plan_of(ws); // made here, before the tasks share it
	// A batch's weights and totals, written by store(x, weights) per candidate and store(candidates,
	// totals) at the end, lane by lane. The lanes' weights of a candidate and their totals so far are
	// the batch's own, in whole groups of four lanes (those past the batch's pops stay 0), and go to
	// the table as each candidate is done.
	auto weigh_batch = [&](lane_batch const& batch, block_owners const& owners, trigger::pop_group_conditions& conditions,
						   auto const& store) {
		uint32_t const quads = (batch.lanes + 3) / 4;
		alignas(16) float total[lane_batch::size] = {};
		alignas(16) float weight[lane_batch::size];
		uint64_t const all = batch.lanes == 64 ? ~uint64_t(0) : (uint64_t(1) << batch.lanes) - 1;
		uint64_t civilized = 0;
		for(uint32_t lane = 0; lane < batch.lanes; ++lane)
			if(owners.civilized[lane])
				civilized |= uint64_t(1) << lane;
		// Whether a candidate weighs a pop is a matter of its owner: asked once per run of a type's
		// lanes of one owner (the lanes of an owner mostly follow each other), runs by index.
		uint32_t run_first[lane_batch::size];
		uint64_t run_lanes[lane_batch::size];
		uint64_t runs_of_type[lane_batch::size];
		uint32_t runs = 0;
		for(uint32_t t = 0; t < batch.type_count; ++t) {
			runs_of_type[t] = 0;
			uint32_t last = 0;
			for(uint64_t l = batch.of_type[t]; l; l &= l - 1) {
				uint32_t const lane = uint32_t(std::countr_zero(l));
				if(runs_of_type[t] == 0 || owners.owner[lane] != owners.owner[last]) {
					run_first[runs] = lane;
					run_lanes[runs] = 0;
					runs_of_type[t] |= uint64_t(1) << runs;
					++runs;
				}
				run_lanes[runs - 1] |= uint64_t(1) << lane;
				last = lane;
			}
		}
		for(uint32_t x = 0; x < candidates; ++x) {
			if(!family.weighed(x))
				continue;
			for(uint32_t q = 0; q < quads; ++q)
				_mm_store_ps(weight + 4 * q, _mm_setzero_ps());
			// The lanes the candidate's kind allows; only a candidate that asks the owners themselves
			// asks each run.
			uint64_t const allowed = family.allowed(x, civilized, all);
			bool const by_owner = family.asks_owners(x);
			uint64_t weighed_lanes = 0;
			for(uint32_t t = 0; t < batch.type_count; ++t) {
				auto const k = family.modifier(x, batch.types[t]);
				if(!k)
					continue;
				uint64_t asked = allowed & batch.of_type[t];
				if(by_owner) {
					for(uint64_t r = runs_of_type[t]; r; r &= r - 1) {
						uint32_t const run = uint32_t(std::countr_zero(r));
						if((asked & run_lanes[run]) && !family.qualifies(x, owners, run_first[run]))
							asked &= ~run_lanes[run];
					}
				}
				// The lanes of the types are apart: each writes its own.
				conditions.multiplicative_lanes(k, asked, weight);
				weighed_lanes |= asked;
			}
			// Each weighed lane's value times its factor.
			scale_lanes(weight, family.factors(x, owners), weighed_lanes, batch.lanes);
			for(uint32_t q = 0; q < quads; ++q)
				_mm_store_ps(total + 4 * q, _mm_add_ps(_mm_load_ps(total + 4 * q), _mm_load_ps(weight + 4 * q)));
			store(x, weight);
		}
		store(candidates, total);
	};
	if(support_weights(ws).segments < many_support_segments) {
		for_each_lane_batch(ws, pop_count, slice, slice_count,
			[&](lane_batch const& batch, block_owners const& owners, trigger::pop_group_conditions& conditions) {
				weigh_batch(batch, owners, conditions, [&](uint32_t x, float const* values) {
					float* const to = x < candidates ? weights_of(table, x) : table.totals;
					for(uint32_t lane = 0; lane < batch.lanes; ++lane)
						to[batch.slots[lane]] = values[lane];
				});
			});
		return;
	}
	// Many weights: the pops of one type weighed together wherever their rows lie, into a table of
	// positions in their order (a column of positions per candidate, and one of the totals), then
	// into the slots.
	auto& scratch = type_batch_scratch_of_thread();
	size_t const positions = size_t(blocks_in_slice(pop_count, slice, slice_count)) * support_block_size;
	// Every batch writes its positions of each weighed candidate and of the totals, and only those are read.
	float* const weighed = scratch_of_size(scratch.weighed, positions * (size_t(candidates) + 1));
	for_each_type_batch(ws, pop_count, slice, slice_count, scratch,
		[&](lane_batch const& batch, block_owners const& owners, trigger::pop_group_conditions& conditions) {
			// A batch's positions follow each other from its first lane's.
			weigh_batch(batch, owners, conditions, [&](uint32_t x, float const* values) {
				std::copy(values, values + batch.lanes, weighed + size_t(x) * positions + batch.slots[0]);
			});
		});
	// Block by block of slots, so that each task writes whole lines of the table's runs.
	auto& at_of_slot = scratch.at_of_slot;
	at_of_slot.assign(positions, ~0u);
	for(uint32_t i = 0; i < uint32_t(scratch.slot_of.size()); ++i)
		at_of_slot[scratch.slot_of[i]] = i;
	parallel::for_each_block_range(0, at_of_slot.size(), support_block_size, [&](size_t first, size_t last) {
		for(uint32_t x = 0; x <= candidates; ++x) {
			if(x < candidates && !family.weighed(x))
				continue;
			float* const to = x < candidates ? weights_of(table, x) : table.totals;
			float const* const column = weighed + size_t(x) * positions;
			for(size_t slot = first; slot < last; ++slot)
				if(uint32_t const at = at_of_slot[slot]; at != ~0u) // else past the last pop
					to[slot] = column[at];
		}
	});
}

// The ideologies: an enabled one attracts every pop, a civilised-only one the pops of civilised owners.
struct ideology_family {
	dcon::data_container const& con;
	bool weighed(uint32_t x) const noexcept {
		return con.ideology.enabled.get(dcon::ideology_id::from_index(int32_t(x)));
	}
	dcon::value_modifier_key modifier(uint32_t x, dcon::pop_type_id t) const noexcept {
		return t ? con.pop_type.ideology.get(t, dcon::ideology_id::from_index(int32_t(x))) : dcon::value_modifier_key{};
	}
	bool qualifies(uint32_t x, block_owners const& owners, uint32_t r) const noexcept {
		return !con.ideology.is_civilized_only.get(dcon::ideology_id::from_index(int32_t(x))) ||
			owners.civilized[r - owners.first];
	}
	// The lanes that qualify (of `all`, `civilized` those of civilised owners): the owner's kind
	// decides.
	uint64_t allowed(uint32_t x, uint64_t civilized, uint64_t all) const noexcept {
		return con.ideology.is_civilized_only.get(dcon::ideology_id::from_index(int32_t(x))) ? civilized : all;
	}
	bool asks_owners(uint32_t) const noexcept {
		return false;
	}
	float scale(uint32_t, block_owners const&, uint32_t) const noexcept {
		return 1.0f;
	}
	float const* factors(uint32_t, block_owners const&) const noexcept {
		return lane_ones.v;
	}
};

// The issue options, each by the rule of its issue, scaled by the owner's reform desire.
struct issue_family {
	sys::state const& ws;
	std::vector<option_rule> const& rules;
	bool weighed(uint32_t) const noexcept {
		return true;
	}
	dcon::value_modifier_key modifier(uint32_t x, dcon::pop_type_id t) const noexcept {
		return t ? ws.container.pop_type.issues.get(t, dcon::issue_option_id::from_index(int32_t(x)))
				 : dcon::value_modifier_key{};
	}
	bool qualifies(uint32_t x, block_owners const& owners, uint32_t r) const noexcept {
		return option_qualifies(ws, rules[x], dcon::issue_option_id::from_index(int32_t(x)), owners.owner[r - owners.first],
			owners.civilized[r - owners.first]);
	}
	// A party option attracts every pop, the others the pops of civilised owners; of those a next-step
	// option only the pops whose owner's current option is next to it.
	uint64_t allowed(uint32_t x, uint64_t civilized, uint64_t all) const noexcept {
		return rules[x].issue_type == 0 ? all : civilized;
	}
	bool asks_owners(uint32_t x) const noexcept {
		return rules[x].next_step_only;
	}
	float scale(uint32_t x, block_owners const& owners, uint32_t r) const noexcept {
		return owners.factor(rules[x].issue_type, r);
	}
	// The lanes' factors, for owners looked up by lane.
	float const* factors(uint32_t x, block_owners const& owners) const noexcept {
		uint8_t const issue_type = rules[x].issue_type;
		return issue_type == 2 ? owners.social : issue_type == 1 ? owners.political : lane_ones.v;
	}
};

} // namespace

void update_ideology_weights(sys::state& ws, uint32_t slice, uint32_t slice_count, pop_weighing how) {
	weigh_slice(ws, ws.ideology_support_weights, slice, slice_count, ws.container.ideology_size(), how,
		ideology_family{ ws.container });
}

void update_issue_weights(sys::state& ws, uint32_t slice, uint32_t slice_count, pop_weighing how) {
	auto const& con = ws.container;
	// The calling thread's list, kept from day to day; the tasks only read it.
	thread_local std::vector<option_rule> rules_of_thread;
	auto& rules = rules_of_thread;
	rules.clear();
	for(auto o : con.issue_option_range())
		rules.push_back(rule_of(con, o));
	weigh_slice(ws, ws.issue_support_weights, slice, slice_count, con.issue_option_size(), how, issue_family{ ws, rules });
}

namespace {

// Moves a block's shares of one candidate towards its normalised weight, pop p at rate rate_of(p):
// `shares` from the block's first pop, `w` and `totals` from its first row in the table. Every row
// computes the blend and keeps it only where the total is usable, so the loop runs without branches
// (a discarded division by 0 or infinity raises nothing), four pops at a time with the same
// operations (a positive total is finite where it is below infinity).
template<typename Rates, typename Rate>
void blend_rows_at(float* shares, float const* w, float const* totals, Rates const& rates_of, Rate const& rate_of,
	uint32_t count) noexcept {
	ve::fp_vector const zero(0.0f);
	ve::fp_vector const infinite(std::numeric_limits<float>::infinity());
	ve::fp_vector const one(1.0f);
	uint32_t p = 0;
	for(; p + 4 <= count; p += 4) {
		ve::fp_vector const t = ve::load4_widened(totals + p);
		ve::fp_vector const rate = rates_of(p);
		ve::fp_vector const old = ve::load4_widened(shares + p);
		ve::fp_vector const blended = ve::load4_widened(w + p) / t * rate + (one - rate) * old;
		ve::store4(shares + p, ve::select((t > zero) & (t < infinite), blended, old));
	}
	for(; p < count; ++p) {
		float const t = totals[p];
		float const rate = rate_of(p);
		float const blended = w[p] / t * rate + (1.0f - rate) * shares[p];
		shares[p] = usable_total(t) ? blended : shares[p];
	}
}

// At one rate r for the block.
void blend_rows(float* shares, float const* w, float const* totals, float r, uint32_t count) noexcept {
	blend_rows_at(
		shares, w, totals, [r](uint32_t) { return ve::fp_vector(r); }, [r](uint32_t) { return r; }, count);
}

// For an issue option, whose rate is each pop's own (from its owner).
void blend_rows(float* shares, float const* w, float const* totals, float const* rate, uint32_t count) noexcept {
	blend_rows_at(
		shares, w, totals, [rate](uint32_t p) { return ve::load4_widened(rate + p); }, [rate](uint32_t p) { return rate[p]; },
		count);
}

// Marks the block's pops as having changed support, for the day's recomputation of their dominant
// ideology or issue option. Tasks on other blocks mark beside it. A block starts on a multiple of 16
// rows, so the bytes of eight of its rows are its own and take a plain store of all their bits,
// where an atomic change of each bit waited for the blend's stores before it; the rows of a short
// last block's last byte take the atomic change.
template<typename flags>
void mark_changed(flags& changed, block_rows const& b) noexcept {
	ENGINE_ASSERT(b.first % support_block_size == 0, "a block starts on a multiple of its size");
	uint8_t* const bits = changed.bits();
	uint32_t r = b.first;
	for(; r + 8 <= b.last; r += 8)
		bits[r / 8] = 0xFF;
	for(; r < b.last; ++r)
		changed.set_shared(dcon::pop_id::from_index(int32_t(r)), true);
}

// The issue blend rate of a block's pops: (1 + the owner's issue change speed) x 0.1.
void issue_rates(dcon::data_container const& con, float const* speed, block_rows const& b, float* rate) noexcept {
	for(uint32_t p = b.first; p < b.last; ++p)
		rate[p - b.first] = (1.0f + speed[owner_of_pop(con, p).value]) * issue_change_rate;
}

// The shares of an ideology that can be blended, or null: an enabled ideology with a share row and
// weights in the table.
float* ideology_shares(sys::state& ws, dcon::ideology_id i) noexcept {
	auto& con = ws.container;
	if(!i || !con.ideology.enabled.get(i) || uint32_t(i.index()) >= ws.ideology_support_weights.candidates)
		return nullptr;
	return share_row(con, pop_key(ws, i));
}
float* option_shares(sys::state& ws, dcon::issue_option_id o) noexcept {
	if(!o || uint32_t(o.index()) >= ws.issue_support_weights.candidates)
		return nullptr;
	return share_row(ws.container, pop_key(ws, o));
}

} // namespace

void blend_ideology_support(sys::state& ws, dcon::ideology_id i, uint32_t slice, uint32_t slice_count) {
	check_slice(slice, slice_count);
	float* const shares = ideology_shares(ws, i);
	if(!shares)
		return;
	auto const& table = ws.ideology_support_weights;
	uint32_t const pop_count = weighted_pops(table, slice, slice_count, ws.container.pop_size());
	float const* const w = weights_of(table, uint32_t(i.index()));
	float const r = ws.defines.bramo_ideology_base_change_rate;
	for_each_block(pop_count, slice, slice_count, [&](block_rows const& b) {
		blend_rows(shares + b.first, w + b.slot, table.totals + b.slot, r, b.count());
		mark_changed(ws.container.pop.ideology_support_changed, b);
	});
}

void blend_issue_support(sys::state& ws, dcon::issue_option_id o, uint32_t slice, uint32_t slice_count) {
	check_slice(slice, slice_count);
	float* const shares = option_shares(ws, o);
	if(!shares)
		return;
	auto const& con = ws.container;
	auto const& table = ws.issue_support_weights;
	uint32_t const pop_count = weighted_pops(table, slice, slice_count, con.pop_size());
	float const* const w = weights_of(table, uint32_t(o.index()));
	float const* const speed = national_values(ws, sys::national_mod_offsets::issue_change_speed);
	for_each_block(pop_count, slice, slice_count, [&](block_rows const& b) {
		float rate[support_block_size];
		issue_rates(con, speed, b, rate);
		blend_rows(shares + b.first, w + b.slot, table.totals + b.slot, rate, b.count());
		mark_changed(ws.container.pop.issue_support_changed, b);
	});
}

// Runs blend(shares, weights) on the block for every candidate x below `count` that `shares_of` gives
// a share row, fetching the shares of later candidates ahead (the weights are in the cache already).
template<typename S, typename B>
void blend_candidates(sys::support_weight_table const& table, uint32_t count, block_rows const& b,
	S const& shares_of, B const& blend) {
	auto fetch = [&](uint32_t x) {
		if(float const* const shares = shares_of(x)) {
			__builtin_prefetch(shares + b.first, 1);
			__builtin_prefetch(shares + b.last - 1, 1);
		}
	};
	for(uint32_t x = 0; x < count && x < fetch_ahead; ++x)
		fetch(x);
	for(uint32_t x = 0; x < count; ++x) {
		if(x + fetch_ahead < count)
			fetch(x + fetch_ahead);
		if(float* const shares = shares_of(x))
			blend(shares + b.first, weights_of(table, x) + b.slot);
	}
}

void blend_all_ideology_support(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	check_slice(slice, slice_count);
	auto const& con = ws.container;
	auto const& table = ws.ideology_support_weights;
	uint32_t const pop_count = weighted_pops(table, slice, slice_count, con.pop_size());
	float const r = ws.defines.bramo_ideology_base_change_rate;
	for_each_block(pop_count, slice, slice_count, [&](block_rows const& b) {
		blend_candidates(table, con.ideology_size(), b,
			[&](uint32_t x) { return ideology_shares(ws, dcon::ideology_id::from_index(int32_t(x))); },
			[&](float* shares, float const* w) { blend_rows(shares, w, table.totals + b.slot, r, b.count()); });
		mark_changed(ws.container.pop.ideology_support_changed, b);
	});
}

void blend_all_issue_support(sys::state& ws, uint32_t slice, uint32_t slice_count) {
	check_slice(slice, slice_count);
	auto const& con = ws.container;
	auto const& table = ws.issue_support_weights;
	uint32_t const pop_count = weighted_pops(table, slice, slice_count, con.pop_size());
	float const* const speed = national_values(ws, sys::national_mod_offsets::issue_change_speed);
	for_each_block(pop_count, slice, slice_count, [&](block_rows const& b) {
		float rate[support_block_size];
		issue_rates(con, speed, b, rate);
		blend_candidates(table, con.issue_option_size(), b,
			[&](uint32_t x) { return option_shares(ws, dcon::issue_option_id::from_index(int32_t(x))); },
			[&](float* shares, float const* w) { blend_rows(shares, w, table.totals + b.slot, rate, b.count()); });
		mark_changed(ws.container.pop.issue_support_changed, b);
	});
}

namespace {

// Divides the shares of the candidates of the pops of rows first_row .. first_row + count by each
// pop's total, where that total is usable; a candidate's share row is looked up once for them all.
// Four rows at a time, the division of a lane whose total is not usable left out: each share is
// the scalar division's.
template<typename Range>
void normalise_shares(sys::state& ws, Range const& candidates, uint32_t first_row, float const* totals,
	uint32_t count) noexcept {
	constexpr uint32_t lane_limit = trigger::pop_group_conditions::max_lanes;
	ENGINE_ASSERT(count <= lane_limit, "at most max_lanes rows are normalised together");
	uint64_t usable = 0;
	for(uint32_t i = 0; i < count; ++i)
		if(usable_total(totals[i]))
			usable |= uint64_t(1) << i;
	if(!usable)
		return;
	uint32_t const quads = count / 4;
	ve::vbitfield_type quad_usable[lane_limit / 4];
	for(uint32_t q = 0; q < quads; ++q)
		quad_usable[q] = lanes_of_bits(uint32_t(usable >> (4 * q)) & 15u);
	for(auto x : candidates) {
		float* const share = share_row(ws.container, pop_key(ws, x));
		if(!share)
			continue;
		float* const s = share + first_row;
		for(uint32_t q = 0; q < quads; ++q) {
			ve::fp_vector const v(_mm_loadu_ps(s + 4 * q));
			_mm_storeu_ps(s + 4 * q, ve::select(quad_usable[q], v / ve::fp_vector(_mm_loadu_ps(totals + 4 * q)), v).v);
		}
		for(uint32_t i = 4 * quads; i < count; ++i)
			if(usable >> i & 1)
				s[i] = s[i] / totals[i];
	}
}

// A new pop's shares, with weight(key, row, this_slot) giving a value modifier's value for it, and
// written() called before each weight: the pop's shares may have been written since the last.
template<typename Weight, typename Written>
void initial_support(sys::state& ws, dcon::pop_id p, Weight const& value_of, Written const& written) {
	auto& con = ws.container;
	if(!p)
		return;
	uint32_t const row = uint32_t(p.index());
	auto const type = con.pop.poptype[p];
	con.pop.ideology_support_changed.set(p, true);
	con.pop.issue_support_changed.set(p, true);
	auto const owner = owner_of_pop(con, row);
	int32_t const this_slot = owner ? int32_t(owner.index()) : -1;
	bool const civilized = con.nation.is_civilized.get(owner);
	auto weight = [&](dcon::value_modifier_key k) {
		written();
		return value_of(k, int32_t(row), this_slot);
	};

	float ideology_sum = 0.0f;
	for(auto i : con.ideology_range()) {
		float* const share = share_row(con, pop_key(ws, i));
		if(!share)
			continue;
		share[row] = 0.0f;
		if(!con.ideology.enabled.get(i) || (con.ideology.is_civilized_only.get(i) && !civilized))
			continue;
		auto const k = type ? con.pop_type.ideology.get(type, i) : dcon::value_modifier_key{};
		share[row] = k ? weight(k) : 0.0f;
		ideology_sum += share[row];
	}
	normalise_shares(ws, con.ideology_range(), row, &ideology_sum, 1);

	// The owner's reform desire factors, by issue type (party, political, social).
	float const desire[3] = { reform_desire_factor(ws, 0, owner), reform_desire_factor(ws, 1, owner),
		reform_desire_factor(ws, 2, owner) };
	float option_sum = 0.0f;
	for(auto o : con.issue_option_range()) {
		float* const share = share_row(con, pop_key(ws, o));
		if(!share)
			continue;
		share[row] = 0.0f;
		auto const rule = rule_of(con, o);
		if(!option_qualifies(ws, rule, o, owner, civilized))
			continue;
		auto const k = type ? con.pop_type.issues.get(type, o) : dcon::value_modifier_key{};
		float const w = k ? weight(k) : 0.0f;
		share[row] = w * (rule.issue_type < 3 ? desire[rule.issue_type] : 1.0f);
		option_sum += share[row];
	}
	normalise_shares(ws, con.issue_option_range(), row, &option_sum, 1);
}

} // namespace

void set_initial_support(sys::state& ws, dcon::pop_id p, pop_weighing how) {
	if(how == pop_weighing::per_pop) {
		initial_support(
			ws, p,
			[&](dcon::value_modifier_key k, int32_t row, int32_t this_slot) {
				return trigger::evaluate_multiplicative_modifier(ws, k, row, this_slot, -1);
			},
			[] {});
		return;
	}
	// The pop's conditions share many members: grouped, each is answered once for all its weights.
	trigger::pop_group_conditions conditions(ws);
	set_initial_support(ws, p, conditions);
}

namespace {

// New pops weighed together, one lane each (rows first_row + offsets[i]): what their weights need of
// them and of their owners, and their lanes by pop type in the order the types first appear.
struct new_pop_lanes {
	static constexpr uint32_t limit = trigger::pop_group_conditions::max_lanes;
	uint32_t count = 0;
	int32_t rows[limit];
	int32_t this_slots[limit];
	dcon::nation_id owner[limit];
	bool civilized[limit];
	uint32_t type_count = 0;
	dcon::pop_type_id types[limit];
	uint64_t of_type[limit];

	new_pop_lanes(dcon::data_container const& con, uint32_t const* offsets, uint32_t n, uint32_t first_row) noexcept {
		ENGINE_ASSERT(n <= limit, "at most max_lanes new pops are weighed together");
		count = n;
		for(uint32_t i = 0; i < count; ++i) {
			uint32_t const row = first_row + offsets[i];
			rows[i] = int32_t(row);
			owner[i] = owner_of_pop(con, row);
			this_slots[i] = owner[i] ? int32_t(owner[i].index()) : -1;
			civilized[i] = con.nation.is_civilized.get(owner[i]);
			auto const type = con.pop.poptype[dcon::pop_id::from_index(int32_t(row))];
			uint32_t t = 0;
			while(t < type_count && types[t] != type)
				++t;
			if(t == type_count) {
				types[t] = type;
				of_type[t] = 0;
				++type_count;
			}
			of_type[t] |= uint64_t(1) << i;
		}
	}
};

// The runs of neighbouring lanes of one owner: whether an option weighs a pop, and the pop's reform
// desire factors, are matters of its owner, asked once per run.
struct owner_runs {
	uint32_t count = 0;
	uint32_t first[new_pop_lanes::limit];
	uint64_t lanes[new_pop_lanes::limit];
	uint64_t civilized = 0;

	explicit owner_runs(new_pop_lanes const& l) noexcept {
		for(uint32_t i = 0; i < l.count; ++i) {
			if(i == 0 || l.owner[i] != l.owner[i - 1]) {
				first[count] = i;
				lanes[count++] = 0;
			}
			lanes[count - 1] |= uint64_t(1) << i;
			if(l.civilized[i])
				civilized |= uint64_t(1) << i;
		}
	}
	// The lanes of `asked` whose owners' pops the next-step option o may weigh.
	uint64_t next_step_lanes(sys::state const& ws, option_rule const& rule, dcon::issue_option_id o, new_pop_lanes const& l,
		uint64_t asked) const noexcept {
		for(uint32_t run = 0; run < count; ++run) {
			uint32_t const i = first[run];
			if((asked & lanes[run]) && !option_qualifies(ws, rule, o, l.owner[i], l.civilized[i]))
				asked &= ~lanes[run];
		}
		return asked;
	}
	// The owners' reform desire factors by issue type (party, political, social), lane by lane.
	void desires(sys::state const& ws, new_pop_lanes const& l, float (*desire)[new_pop_lanes::limit]) const noexcept {
		for(uint32_t run = 0; run < count; ++run) {
			float factor[3];
			for(uint8_t k = 0; k < 3; ++k)
				factor[k] = reform_desire_factor(ws, k, l.owner[first[run]]);
			for(uint64_t m = lanes[run]; m; m &= m - 1) {
				uint32_t const i = uint32_t(std::countr_zero(m));
				for(uint8_t k = 0; k < 3; ++k)
					desire[k][i] = factor[k];
			}
		}
	}
};

} // namespace

void set_initial_support(sys::state& ws, uint32_t first_row, uint32_t last_row, trigger::pop_group_conditions& conditions) {
	auto& con = ws.container;
	constexpr uint32_t lane_limit = trigger::pop_group_conditions::max_lanes;
	ENGINE_ASSERT(first_row <= last_row && last_row - first_row <= lane_limit && last_row <= con.pop_size(),
		"the new pops weighed together are at most max_lanes rows of the table");
	uint32_t const count = last_row - first_row;
	if(count == 0)
		return;
	uint32_t offsets[lane_limit];
	for(uint32_t i = 0; i < count; ++i)
		offsets[i] = i;
	new_pop_lanes const lanes(con, offsets, count, first_row);
	int32_t const* const rows = lanes.rows;
	for(uint32_t i = 0; i < count; ++i) {
		auto const p = dcon::pop_id::from_index(rows[i]);
		con.pop.ideology_support_changed.set(p, true);
		con.pop.issue_support_changed.set(p, true);
	}
	conditions.look_at_lanes(rows, lanes.this_slots, count);
	auto const& plan = trigger::pop_condition_plan_of(ws);
	float value[lane_limit];
	// Each candidate's weight for the lanes of every type that has one; the lanes' shares are written
	// between the candidates, as initial_support writes each pop's. A weight that reads no pop's
	// shares goes straight to the share row, and the answers of the members that read them are
	// forgotten only before a weight that asks them.
	auto weigh = [&](float* share, uint64_t asked, auto const& modifier_of) {
		for(uint32_t t = 0; t < lanes.type_count; ++t) {
			uint64_t const of_type = asked & lanes.of_type[t];
			auto const k = lanes.types[t] ? modifier_of(lanes.types[t]) : dcon::value_modifier_key{};
			if(!of_type || !k)
				continue;
			if(!trigger::modifier_reads_pop_support(plan, k)) {
				conditions.multiplicative_lanes(k, of_type, share + first_row);
				continue;
			}
			conditions.forget_support_answers();
			conditions.multiplicative_lanes(k, of_type, value);
			for(uint64_t l = of_type; l; l &= l - 1) {
				uint32_t const i = uint32_t(std::countr_zero(l));
				share[rows[i]] = value[i];
			}
		}
	};
	uint64_t const all = count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
	owner_runs const runs(lanes);
	uint64_t const civilized = runs.civilized;
	// The lanes' rows are first_row + i: a candidate's shares of them lie side by side.
	uint32_t const quads = count / 4;
	// A candidate's shares added to the lanes' totals four at a time. The lanes it does not weigh
	// hold +0 and add it: a total that starts at +0 is never -0, so adding +0 keeps its bits.
	auto add_to = [&](float* sum, float const* s) {
		for(uint32_t q = 0; q < quads; ++q)
			_mm_store_ps(sum + 4 * q, _mm_add_ps(_mm_load_ps(sum + 4 * q), _mm_loadu_ps(s + 4 * q)));
		for(uint32_t i = 4 * quads; i < count; ++i)
			sum[i] += s[i];
	};

	alignas(16) float ideology_sum[lane_limit] = {};
	for(auto id : con.ideology_range()) {
		float* const share = share_row(con, pop_key(ws, id));
		if(!share)
			continue;
		std::fill_n(share + first_row, count, 0.0f);
		if(!con.ideology.enabled.get(id))
			continue;
		uint64_t const asked = con.ideology.is_civilized_only.get(id) ? civilized : all;
		weigh(share, asked, [&](dcon::pop_type_id t) { return con.pop_type.ideology.get(t, id); });
		add_to(ideology_sum, share + first_row);
	}
	normalise_shares(ws, con.ideology_range(), first_row, ideology_sum, count);

	// The owners' reform desire factors by issue type (party, political, social; 1 for any other
	// type), lane by lane.
	alignas(16) float desire[4][lane_limit];
	runs.desires(ws, lanes, desire);
	std::fill_n(desire[3], count, 1.0f);
	alignas(16) float option_sum[lane_limit] = {};
	for(auto o : con.issue_option_range()) {
		float* const share = share_row(con, pop_key(ws, o));
		if(!share)
			continue;
		std::fill_n(share + first_row, count, 0.0f);
		auto const rule = rule_of(con, o);
		// Without a next-step rule an option attracts every lane its issue type allows.
		uint64_t asked = rule.issue_type == 0 ? all : civilized;
		if(rule.next_step_only)
			asked = runs.next_step_lanes(ws, rule, o, lanes, asked);
		weigh(share, asked, [&](dcon::pop_type_id t) { return con.pop_type.issues.get(t, o); });
		// The asked lanes' shares scaled and counted four at a time; the others hold +0 and add it: a
		// total that starts at +0 is never -0, so adding +0 keeps its bits.
		float const* const factor = desire[rule.issue_type < 3 ? rule.issue_type : 3];
		float* const s = share + first_row;
		for(uint32_t q = 0; q < quads; ++q) {
			uint32_t const bits = uint32_t(asked >> (4 * q)) & 15u;
			if(bits == 0)
				continue;
			auto const lanes_asked = lanes_of_bits(bits);
			ve::fp_vector const v(_mm_loadu_ps(s + 4 * q));
			auto const scaled = ve::select(lanes_asked, v * ve::fp_vector(_mm_load_ps(factor + 4 * q)), v);
			_mm_storeu_ps(s + 4 * q, scaled.v);
			_mm_store_ps(option_sum + 4 * q, _mm_add_ps(_mm_load_ps(option_sum + 4 * q), scaled.v));
		}
		for(uint32_t i = 4 * quads; i < count; ++i) {
			if(!(asked >> i & 1))
				continue;
			s[i] = s[i] * factor[i];
			option_sum[i] += s[i];
		}
	}
	normalise_shares(ws, con.issue_option_range(), first_row, option_sum, count);
}

namespace {

// Rows of new pops per block of the support loop where the pops' shares are written as they are
// weighed: whole bytes of the bit columns. A block of 64 holds several pops of most types, whose
// value modifiers are then folded once for them all.
constexpr size_t new_pops_per_block = 64;
static_assert(new_pops_per_block <= trigger::pop_group_conditions::max_lanes);

// The candidates of a step's new pops, ideologies then issue options, each with its share row (null:
// the candidate has none and is neither weighed nor counted).
struct support_candidate {
	float* share;
	bool ideology;
	bool enabled;         // an ideology that weighs pops at all
	bool civilized_only;  // an ideology that weighs the pops of civilised owners only
	dcon::ideology_id id;
	dcon::issue_option_id option;
	option_rule rule;
};

// What the weighing of a step's new pops by type and owner keeps from step to step.
struct new_pop_scratch {
	std::vector<support_candidate> candidates;
	std::vector<uint64_t> keys;
	std::vector<uint64_t> spare_keys; // and counts: what their sort takes
	std::vector<uint32_t> counts;
	std::vector<uint32_t> order;  // offsets of the new rows, by type, owner and row
	std::vector<uint32_t> batch_at; // where each batch begins in the order, and the count at the end
	std::vector<float> weighed;   // per candidate, its shares of every new row
	std::vector<float> totals;    // per new row, its ideologies' total, then per new row its options'
};
new_pop_scratch& new_pop_scratch_of_thread() {
	thread_local new_pop_scratch scratch;
	return scratch;
}

// The new pops of rows [first_row, last_row) where no condition reads a pop's shares: the weights,
// then their normalisation, go first to a table of the step (a row of candidates per new pop), the
// pops of one type and owner weighed together as lanes of one look wherever their rows lie; then the
// table goes to the share rows, block by block. Every share is a float of the same operations, in
// the same order, as the pop's own weighing gives.
void weigh_new_pops_by_type(sys::state& ws, uint32_t first_row, uint32_t last_row) {
	auto& con = ws.container;
	auto& scratch = new_pop_scratch_of_thread();
	auto& candidates = scratch.candidates;
	candidates.clear();
	for(auto id : con.ideology_range())
		candidates.push_back(support_candidate{ share_row(con, pop_key(ws, id)), true, con.ideology.enabled.get(id),
			con.ideology.is_civilized_only.get(id), id, {}, {} });
	for(auto o : con.issue_option_range())
		candidates.push_back(support_candidate{ share_row(con, pop_key(ws, o)), false, true, false, {}, o, rule_of(con, o) });
	size_t const width = candidates.size();
	uint32_t const count = last_row - first_row;
	ENGINE_ASSERT(count < (1u << 24), "a step's new pops fit the keys of their order");
	auto const* type = con.pop.poptype.values() + 1;
	// Sorted by type, owner and row: (type, owner + 1, offset) as one key, each part below 2^16,
	// 2^24 and 2^24 (a step makes far fewer pops than that).
	auto& keys = scratch.keys;
	keys.resize(count);
	for(uint32_t i = 0; i < count; ++i)
		keys[i] = uint64_t(type[first_row + i].value) << 48 | uint64_t(owner_of_pop(con, first_row + i).value) << 24 | i;
	sort_by_type_and_owner(keys, scratch.spare_keys, scratch.counts);
	auto& order = scratch.order;
	order.resize(count);
	for(uint32_t i = 0; i < count; ++i)
		order[i] = uint32_t(keys[i] & 0xFFFFFF);
	// A column of the step's new pops per candidate, by offset, and each pop's two totals.
	// Every batch writes its offsets of each candidate with a share and of both totals, and only
	// those are read.
	float* const weighed = scratch_of_size(scratch.weighed, size_t(count) * width);
	float* const ideology_total = scratch_of_size(scratch.totals, size_t(count) * 2);
	float* const option_total = ideology_total + count;
	// Lanes of one look: the pops of one type, at most max_lanes of them, so that each candidate's
	// value modifier is folded once for a batch (a step's few hundred new pops hold pops of most
	// types: a batch or more each).
	auto& batch_at = scratch.batch_at;
	batch_at.clear();
	for(uint32_t i = 0; i < count; ++i)
		if(i == 0 || (keys[i] >> 48) != (keys[i - 1] >> 48) || i - batch_at.back() == trigger::pop_group_conditions::max_lanes)
			batch_at.push_back(i);
	batch_at.push_back(count);

	parallel::for_each_range(0, batch_at.size() - 1, [&](size_t first_batch, size_t last_batch) {
		trigger::pop_group_conditions conditions(ws);
		for(size_t b = first_batch; b < last_batch; ++b) {
			uint32_t const* const offset = order.data() + batch_at[b];
			new_pop_lanes const lanes(con, offset, batch_at[b + 1] - batch_at[b], first_row);
			conditions.look_at_lanes(lanes.rows, lanes.this_slots, lanes.count);
			// The lanes' weights of one candidate: 0 but where a value modifier writes them. Whole
			// groups of four lanes, those past the batch's pops staying 0.
			uint32_t const quads = (lanes.count + 3) / 4;
			// The lanes of one owner lie side by side (the order is by owner within the type).
			owner_runs const runs(lanes);
			uint64_t const civilized = runs.civilized;
			// The owners' reform desire factors by issue type, lane by lane.
			float desire[3][new_pop_lanes::limit];
			runs.desires(ws, lanes, desire);
			alignas(16) float weight[new_pop_lanes::limit];
			alignas(16) float ideology_sum[new_pop_lanes::limit] = {};
			alignas(16) float option_sum[new_pop_lanes::limit] = {};
			uint64_t const all = lanes.count == 64 ? ~uint64_t(0) : (uint64_t(1) << lanes.count) - 1;
			for(size_t x = 0; x < width; ++x) {
				auto const& cand = candidates[x];
				if(!cand.share)
					continue;
				for(uint32_t q = 0; q < quads; ++q)
					_mm_store_ps(weight + 4 * q, _mm_setzero_ps());
				// Only a next-step option asks the owners; the others take the lanes their kind allows.
				uint64_t asked = cand.ideology ? (!cand.enabled ? 0 : cand.civilized_only ? civilized : all)
											   : (cand.rule.issue_type == 0 ? all : civilized);
				if(!cand.ideology && cand.rule.next_step_only)
					asked = runs.next_step_lanes(ws, cand.rule, cand.option, lanes, asked);
				for(uint32_t t = 0; t < lanes.type_count; ++t) {
					uint64_t const of_type = asked & lanes.of_type[t];
					auto const k = !lanes.types[t] ? dcon::value_modifier_key{}
						: cand.ideology            ? con.pop_type.ideology.get(lanes.types[t], cand.id)
												   : con.pop_type.issues.get(lanes.types[t], cand.option);
					if(!of_type || !k)
						continue;
					conditions.multiplicative_lanes(k, of_type, weight);
				}
				// An option's share scaled by its owner's reform desire, then counted. The lanes not
				// asked add their 0: a total that starts at +0 is never -0, so adding +0 leaves it as
				// it is, and the totals are those of adding the asked lanes alone.
				if(!cand.ideology && cand.rule.issue_type < 3)
					scale_lanes(weight, desire[cand.rule.issue_type], asked, lanes.count);
				float* const sum = cand.ideology ? ideology_sum : option_sum;
				for(uint32_t q = 0; q < quads; ++q)
					_mm_store_ps(sum + 4 * q, _mm_add_ps(_mm_load_ps(sum + 4 * q), _mm_load_ps(weight + 4 * q)));
				float* const column = weighed + x * count;
				for(uint32_t i = 0; i < lanes.count; ++i)
					column[offset[i]] = weight[i];
			}
			for(uint32_t i = 0; i < lanes.count; ++i) {
				ideology_total[offset[i]] = ideology_sum[i];
				option_total[offset[i]] = option_sum[i];
			}
		}
	});

	// Each share divided once by its own kind's total, where that is usable.
	parallel::for_each_block_range(first_row, last_row, new_pops_per_block, [&](size_t first, size_t last) {
		for(size_t r = first; r < last; ++r) {
			auto const p = dcon::pop_id::from_index(int32_t(r));
			con.pop.ideology_support_changed.set(p, true);
			con.pop.issue_support_changed.set(p, true);
		}
		for(size_t x = 0; x < width; ++x) {
			float* const share = candidates[x].share;
			if(!share)
				continue;
			float const* const column = weighed + x * count;
			float const* const total = candidates[x].ideology ? ideology_total : option_total;
			// Four rows at a time: a usable total is positive and below infinity (NaN is neither).
			size_t r = first;
			for(; r + 4 <= last; r += 4) {
				ve::fp_vector const t(_mm_loadu_ps(total + (r - first_row)));
				ve::fp_vector const v(_mm_loadu_ps(column + (r - first_row)));
				auto const usable = (t > ve::fp_vector(0.0f)) & (t < ve::fp_vector(std::numeric_limits<float>::infinity()));
				_mm_storeu_ps(share + r, ve::select(usable, v / t, v).v);
			}
			for(; r < last; ++r) {
				float const t = total[r - first_row];
				share[r] = usable_total(t) ? column[r - first_row] / t : column[r - first_row];
			}
		}
	});
}

// Whether the new pops are weighed by type and owner wherever their rows lie: where no weight reads
// a pop's shares and the weights are many.
bool weighs_new_pops_by_type(sys::state const& ws) {
	auto const weights = support_weights(ws);
	return !weights.read_shares && weights.segments >= many_support_segments;
}

// Whether a condition node walks the pops of a nation, a state or a province, or tests a scripted
// condition (which may).
bool walks_pops(uint16_t const* node) noexcept {
	uint16_t const c = node[0] & trigger::code_mask;
	if(c == trigger::codes::test)
		return true;
	if(c < trigger::first_scope_code)
		return false;
	if(c == trigger::codes::x_pop_scope_province || c == trigger::codes::x_pop_scope_state ||
		c == trigger::codes::x_pop_scope_nation)
		return true;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* n = node + (trigger::scope_has_parameter(node[0]) ? 3 : 2); n < end; n += trigger::node_length(n))
		if(walks_pops(n))
			return true;
	return false;
}

// Whether a condition of any value modifier walks pops: such a weight of a new pop would see the
// pops made after it. Found again only when the stored conditions have changed.
bool value_modifiers_walk_pops(sys::state const& ws) {
	struct found {
		trigger::stored_conditions_mark mark;
		bool known = false;
		bool walks = true;
	};
	thread_local found kept;
	trigger::stored_conditions_mark const now(ws);
	if(kept.known && kept.mark == now)
		return kept.walks;
	bool walks = false;
	for(auto const& vm : ws.value_modifiers) {
		for(uint32_t i = vm.first_segment_offset; !walks && i < uint32_t(vm.first_segment_offset) + vm.segments_count; ++i) {
			auto const k = i < ws.value_modifier_segments.size() ? ws.value_modifier_segments[i].condition : dcon::trigger_key{};
			walks = k && walks_pops(trigger::condition_node(ws, k));
		}
		if(walks)
			break;
	}
	kept = found{ now, true, walks };
	return walks;
}

// The support of rows [first_row, last_row), blocks of rows side by side, as in each pop's own weighing.
void weigh_new_pops_by_block(sys::state& ws, uint32_t first_row, uint32_t last_row) {
	constexpr size_t block = new_pops_per_block;
	parallel::for_each_block_range(first_row, last_row, block, [&](size_t first, size_t last) {
		trigger::pop_group_conditions conditions(ws);
		for(size_t q = first; q < last; q = std::min(last, (q / block + 1) * block))
			set_initial_support(ws, uint32_t(q), uint32_t(std::min(last, (q / block + 1) * block)), conditions);
	});
}

// Tasks that weigh the blocks of new pops while they are made: enough to follow the making, which
// makes a block in a few microseconds where weighing it takes tens.
constexpr size_t block_weighers = 7;

} // namespace

void set_initial_support(sys::state& ws, uint32_t first_row, uint32_t last_row) {
	ENGINE_ASSERT(first_row <= last_row && last_row <= ws.container.pop_size(), "the new pops are rows of the table");
	if(first_row == last_row)
		return;
	if(weighs_new_pops_by_type(ws)) {
		weigh_new_pops_by_type(ws, first_row, last_row);
		return;
	}
	// Each weight may read the shares written before it, or the weights are few (each pop's own
	// place members, answered for the neighbouring rows of a block, cost more than folding them):
	// the pops' shares are written as in their own weighing, blocks of rows side by side.
	weigh_new_pops_by_block(ws, first_row, last_row);
}

void make_with_initial_support(sys::state& ws, uint32_t first_row, uint32_t last_row,
	parallel::function_ref<void(uint32_t)> make) {
	ENGINE_ASSERT(first_row <= last_row && last_row <= ws.container.pop_size(), "the new pops are rows of the table");
	if(first_row == last_row)
		return;
	bool const by_type = weighs_new_pops_by_type(ws);
	if(by_type || value_modifiers_walk_pops(ws)) {
		for(uint32_t r = first_row; r < last_row; ++r)
			make(r);
		if(by_type)
			weigh_new_pops_by_type(ws, first_row, last_row);
		else
			weigh_new_pops_by_block(ws, first_row, last_row);
		return;
	}
	// A block's weights read of the new pops only its own rows, which the table's size already
	// counts: a block goes to the weighing once its last row is made. The blocks are whole bytes and
	// words of the bit columns, so the making and the weighing never write the same one. Task 0,
	// the first one a thread takes, makes the rows, then weighs the blocks still left (all made by
	// then); the others wait for each block they take to be made.
	constexpr uint32_t block = uint32_t(new_pops_per_block);
	uint32_t const first_block = first_row / block;
	uint32_t const blocks = (last_row - 1) / block + 1 - first_block;
	std::atomic<uint32_t> made{ first_row };
	std::atomic<uint32_t> next{ 0 };
	parallel::for_each_in_order(1 + std::min(size_t(blocks), block_weighers), [&](size_t task) {
		if(task == 0) {
			for(uint32_t r = first_row; r < last_row; ++r) {
				make(r);
				if((r + 1) % block == 0 || r + 1 == last_row)
					made.store(r + 1, std::memory_order_release);
			}
		}
		// The answers kept for a task's blocks are made only by a task that takes one.
		uint32_t b = next.fetch_add(1, std::memory_order_relaxed);
		if(b >= blocks)
			return;
		trigger::pop_group_conditions conditions(ws);
		for(; b < blocks; b = next.fetch_add(1, std::memory_order_relaxed)) {
			uint32_t const first = std::max(first_row, (first_block + b) * block);
			uint32_t const last = std::min(last_row, (first_block + b + 1) * block);
			while(made.load(std::memory_order_acquire) < last)
				_mm_pause();
			set_initial_support(ws, first, last, conditions);
		}
	});
}

void set_initial_support(sys::state& ws, dcon::pop_id p, trigger::pop_group_conditions& conditions) {
	// The pop's shares are written between its weights: the answers that read them are not kept.
	initial_support(
		ws, p,
		[&](dcon::value_modifier_key k, int32_t row, int32_t this_slot) {
			return conditions.multiplicative(k, row, this_slot);
		},
		[&] { conditions.forget_support_answers(); });
}

} // namespace demographics
