// The demographic sums: from the pops into their provinces, land provinces into their states, states
// in use into their owners; the full rebuild and the daily step.
//
// Every province's value of a key is its pops' contributions added in ascending pop id, as a plain
// loop over the pops would add them. The keys being recomputed are split into a few walks, each over
// every pop in row order, adding to its own keys' province columns: rows in order are each province's
// pops in id order, and the walk reads its pop columns front to back where a province's pops, which
// the movements spread over the table, would be gathered row by row. Walks write disjoint columns, so
// they run in parallel, each sum added by one walk in the same order as ever.
#include "gamerules/population/demographics.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>
#include <vector>

#include "core/ve/ve.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "queries/province_kinds.hpp"

namespace demographics {

namespace {

constexpr uint32_t unclaimed = std::numeric_limits<uint32_t>::max();
constexpr uint8_t no_strata = 3;

// The keys one call recomputes, each with an accumulator slot. A pop adds to the keys it contributes
// to through per-category slot tables; what would go to a key not being recomputed lands in the last
// slot (the sink), which is never stored.
struct key_selection {
	std::vector<uint32_t> keys; // 1-based keys, in slot order
	uint32_t sink = 0;          // the number of keys
	bool any_fixed = false;
	uint32_t fixed[fixed_key_count] = {};
	std::vector<uint32_t> by_type;        // the type's size key, by raw pop type id (0: no type)
	std::vector<uint32_t> by_type_work;   // the type's employed size key
	std::vector<uint32_t> by_culture;     // by raw culture id
	std::vector<uint32_t> by_religion;    // by raw religion id
	std::vector<float const*> share_rows; // a selected ideology or option key's pop shares, by pop row
	std::vector<uint32_t> share_slots;
	std::vector<uint32_t> share_pop_keys; // the 1-based pop key of each share row
	std::vector<uint8_t> unemployable; // by raw pop type id: the type counts unemployment
	// By raw pop type id: the lanes a pop of the type adds to the total, the employable and the
	// employed (the employable lane clear where the type counts no unemployment).
	std::vector<ve::fp_vector> employable_lanes;
	std::vector<uint8_t> strata;       // by raw pop type id; no_strata for none

	void start(sys::state const& ws) {
		auto const& con = ws.container;
		uint32_t const types = con.pop_type_size();
		keys.clear();
		share_rows.clear();
		share_slots.clear();
		share_pop_keys.clear();
		any_fixed = false;
		std::fill(std::begin(fixed), std::end(fixed), unclaimed);
		by_type.assign(size_t(types) + 1, unclaimed);
		by_type_work.assign(size_t(types) + 1, unclaimed);
		by_culture.assign(size_t(con.culture_size()) + 1, unclaimed);
		by_religion.assign(size_t(con.religion_size()) + 1, unclaimed);
		unemployable.assign(size_t(types) + 1, 0);
		employable_lanes.resize(size_t(types) + 1);
		strata.assign(size_t(types) + 1, no_strata);
		for(uint32_t t = 0; t <= types; ++t) {
			auto const id = dcon::pop_type_id{ dcon::pop_type_id::value_base_t(t) };
			unemployable[t] = con.pop_type.has_unemployment.get(id) ? 1 : 0;
			employable_lanes[t] = ve::fp_vector(_mm_castsi128_ps(_mm_set_epi32(0, -1, unemployable[t] ? -1 : 0, -1)));
			if(t != 0)
				strata[t] = std::min(con.pop_type.strata[id], no_strata);
		}
	}

	// Selects the key at a 0-based position; a position past the last key, or a key that one of the
	// three arrays lacks, is left alone.
	void add(sys::state const& ws, uint32_t position) {
		auto const& con = ws.container;
		uint32_t const k = position + 1;
		if(position >= size(ws) || k > con.province.demographics.key_count() ||
			k > con.state_instance.demographics.key_count() || k > con.nation.demographics.key_count())
			return;
		uint32_t const slot = uint32_t(keys.size());
		keys.push_back(k);
		uint32_t const types = con.pop_type_size();
		uint32_t p = position;
		if(p < uint32_t(fixed_key_count)) {
			fixed[p] = slot;
			any_fixed = true;
			return;
		}
		p -= uint32_t(fixed_key_count);
		if(p < types) {
			by_type[p + 1] = slot;
			return;
		}
		p -= types;
		if(p < types) {
			// A type that is never unemployed counts its whole size as employed.
			by_type_work[p + 1] = slot;
			return;
		}
		p -= types;
		if(p < con.culture_size()) {
			by_culture[p + 1] = slot;
			return;
		}
		p -= con.culture_size();
		if(p < con.ideology_size() + con.issue_option_size()) {
			// Ideologies, then issue options: the same order as the pop's own shares. Pops carry no
			// shares until their array is sized, and then add nothing: the key's sum stays 0.
			uint32_t const share_key = p + 1;
			if(share_key <= con.pop.demographics.key_count()) {
				share_rows.push_back(con.pop.demographics.values(share_key) + 1);
				share_slots.push_back(slot);
				share_pop_keys.push_back(share_key);
			}
			return;
		}
		p -= con.ideology_size() + con.issue_option_size();
		by_religion[p + 1] = slot;
	}

	// After the last `add`: every entry no key claimed points at the sink.
	void finish() {
		sink = uint32_t(keys.size());
		auto to_sink = [&](uint32_t& slot) {
			if(slot == unclaimed)
				slot = sink;
		};
		std::for_each(std::begin(fixed), std::end(fixed), to_sink);
		for(auto* table : { &by_type, &by_type_work, &by_culture, &by_religion })
			std::for_each(table->begin(), table->end(), to_sink);
	}
};

// Every pop in row order with its raw province id (a pop without one adds nowhere). Ascending rows
// are each province's pops in ascending id, so a sum that one walk adds per province is added in the
// order the keys promise, while the walk reads every column it needs front to back.
template<typename F>
void for_each_located_pop(dcon::data_container const& con, F const& body) {
	auto const* location = con.pop_location.province.values() + 1;
	uint32_t const pops = con.pop_size();
	for(uint32_t i = 0; i < pops; ++i)
		if(uint32_t const p = location[i].value; p != 0)
			body(i, p);
}

// The walks of one recount, each adding to province columns no other walk writes, so that a day's
// recount gives the workers about as many walks as they are: the sizes of the types and their
// employed, the cultures and religions, the fixed keys but the strata's in two parts, the strata's,
// and the share keys eight at a time. A key a walk computes but nobody selected goes to the walk's
// own sink column, which is never read.
enum class sum_walk : uint8_t {
	types, // the sizes of the types and their employed
	cultures_and_religions,
	employment_and_movements, // total, employable, employed, political and social movement support
	weighted_means,           // consciousness, militancy and literacy, times the size
	strata,                   // militancy, life, everyday and luxury needs times the size, and the size
	shares
};

constexpr uint32_t shares_per_walk = 8;

struct sum_walk_task {
	sum_walk walk;
	uint32_t first_share = 0; // shares: the first of the task's share keys
};

// The walks' province columns, resolved once per recount from the selection.
struct sum_columns {
	uint32_t provinces = 0;
	std::vector<float*> of_slot;   // by slot; the sink's entry is null
	std::vector<float*> by_type;   // by raw pop type id: null where its key is not selected
	std::vector<float*> by_type_work;
	std::vector<float*> by_culture;
	std::vector<float*> by_religion;

	void resolve(sys::state& ws, key_selection const& sel) {
		auto& con = ws.container;
		provinces = con.province_size();
		of_slot.assign(size_t(sel.sink) + 1, nullptr);
		for(uint32_t slot = 0; slot < sel.sink; ++slot)
			of_slot[slot] = con.province.demographics.values(sel.keys[slot]);
		auto map = [&](std::vector<float*>& out, std::vector<uint32_t> const& slots) {
			out.resize(slots.size());
			for(size_t i = 0; i < slots.size(); ++i)
				out[i] = of_slot[slots[i]];
		};
		map(by_type, sel.by_type);
		map(by_type_work, sel.by_type_work);
		map(by_culture, sel.by_culture);
		map(by_religion, sel.by_religion);
	}
	// Clears the selected columns among `columns` (nulls are skipped) over every province.
	template<typename range>
	void clear(range const& columns) const {
		for(float* column : columns)
			if(column)
				std::fill(column + 1, column + 1 + provinces, 0.0f);
	}
	void clear(std::initializer_list<float*> columns) const {
		clear<std::initializer_list<float*>>(columns);
	}
	// A fixed key's column, or the walk's sink where it is not selected.
	float* fixed_or(key_selection const& sel, uint32_t position, float* sink) const {
		uint32_t const slot = sel.fixed[position];
		return slot == sel.sink ? sink : of_slot[slot];
	}
};

// A walk's own sink column: a worker's buffer.
float* walk_sink(uint32_t provinces) {
	thread_local std::vector<float> buffer;
	if(buffer.size() < size_t(provinces) + 1)
		buffer.resize(size_t(provinces) + 1);
	return buffer.data();
}

// Sums held four to a vector, `per_province` vectors a province (four floats each): a walk adds four
// of a pop's values at once, lane by lane the same additions as four sums of their own, and no lane
// waits on another's store. A worker's own buffer, cleared.
float* vector_sums(uint32_t provinces, uint32_t per_province) {
	thread_local std::vector<float> buffer;
	buffer.assign(size_t(provinces + 1) * per_province * 4, 0.0f);
	return buffer.data();
}
inline void add_lanes(float* at, ve::fp_vector v) noexcept {
	_mm_storeu_ps(at, _mm_add_ps(_mm_loadu_ps(at), v.v));
}

// Stores lane l of vector `which` of every province into columns[l], where that is not null. Four
// provinces at a time: their four vectors, turned into four lanes' runs, are stored whole.
void store_lanes(float const* sums, uint32_t provinces, uint32_t per_province, uint32_t which,
	float* const (&columns)[4]) {
	size_t const stride = size_t(per_province) * 4;
	float const* from = sums + stride + size_t(which) * 4;
	uint32_t p = 1;
	for(; p + 3 <= provinces; p += 4, from += 4 * stride) {
		__m128 r0 = _mm_loadu_ps(from);
		__m128 r1 = _mm_loadu_ps(from + stride);
		__m128 r2 = _mm_loadu_ps(from + 2 * stride);
		__m128 r3 = _mm_loadu_ps(from + 3 * stride);
		_MM_TRANSPOSE4_PS(r0, r1, r2, r3);
		if(columns[0])
			_mm_storeu_ps(columns[0] + p, r0);
		if(columns[1])
			_mm_storeu_ps(columns[1] + p, r1);
		if(columns[2])
			_mm_storeu_ps(columns[2] + p, r2);
		if(columns[3])
			_mm_storeu_ps(columns[3] + p, r3);
	}
	for(; p <= provinces; ++p, from += stride)
		for(uint32_t l = 0; l < 4; ++l)
			if(float* const column = columns[l])
				column[p] = from[l];
}

void run_sum_walk(sys::state& ws, key_selection const& sel, sum_columns const& cols, sum_walk_task const& task) {
	auto const& con = ws.container;
	float const* const size = con.pop.size.values() + 1;
	auto const* type = con.pop.poptype.values() + 1;
	float const* const employment = con.pop.employment.values() + 1;
	float const* const militancy_of = con.pop.militancy.values() + 1;
	switch(task.walk) {
	case sum_walk::types: {
		// A type that is never unemployed counts its whole size as employed.
		cols.clear(cols.by_type);
		cols.clear(cols.by_type_work);
		float* const* const sizes = cols.by_type.data();
		float* const* const works = cols.by_type_work.data();
		for_each_located_pop(con, [&](uint32_t i, uint32_t p) {
			uint32_t const t = type[i].value;
			float const s = size[i];
			// Picked by index: a branch on the types, mixed along the rows, mispredicted.
			float const size_or_employed[2] = { s, employment[i] };
			if(float* const column = sizes[t])
				column[p] += s;
			if(float* const column = works[t])
				column[p] += size_or_employed[sel.unemployable[t]];
		});
		return;
	}
	case sum_walk::cultures_and_religions: {
		cols.clear(cols.by_culture);
		cols.clear(cols.by_religion);
		auto const* culture = con.pop.culture.values() + 1;
		auto const* religion = con.pop.religion.values() + 1;
		float* const* const cultures = cols.by_culture.data();
		float* const* const religions = cols.by_religion.data();
		for_each_located_pop(con, [&](uint32_t i, uint32_t p) {
			float const s = size[i];
			if(float* const column = cultures[culture[i].value])
				column[p] += s;
			if(float* const column = religions[religion[i].value])
				column[p] += s;
		});
		return;
	}
	case sum_walk::employment_and_movements: {
		// The total, the employable (a type that counts no unemployment adds 0: a sum is never -0, so
		// adding 0 keeps its bits) and the employed in three lanes, the type's mask clearing the
		// employable lane where it adds 0; the movements' support beside them.
		float* const sink = walk_sink(cols.provinces);
		float* const political = cols.fixed_or(sel, political_movement_support, sink);
		float* const social = cols.fixed_or(sel, social_movement_support, sink);
		cols.clear({ political, social });
		auto* const sums = vector_sums(cols.provinces, 1);
		auto const* movement = con.pop_movement_membership.movement.values() + 1;
		for_each_located_pop(con, [&](uint32_t i, uint32_t p) {
			float const s = size[i];
			__m128 const ss = _mm_set1_ps(s);
			__m128 const lanes = _mm_movelh_ps(ss, _mm_set_ss(employment[i])); // s, s, employed, 0
			add_lanes(sums + size_t(p) * 4, ve::fp_vector(_mm_and_ps(lanes, sel.employable_lanes[type[i].value].v)));
			auto const mv = movement[i];
			if(!mv || con.province.is_colonial.get(dcon::province_id{ dcon::province_id::value_base_t(p) }))
				return;
			auto const option = con.movement.associated_issue_option[mv];
			auto const issue = option ? con.issue_option.parent_issue[option] : dcon::issue_id{};
			uint8_t const issue_type = issue ? con.issue.issue_type[issue] : 0;
			if(issue_type == 1)
				political[p] += s;
			else if(issue_type == 2)
				social[p] += s;
		});
		float* const columns[4] = { cols.fixed_or(sel, total, nullptr), cols.fixed_or(sel, employable, nullptr),
			cols.fixed_or(sel, employed, nullptr), nullptr };
		store_lanes(sums, cols.provinces, 1, 0, columns);
		return;
	}
	case sum_walk::weighted_means: {
		auto* const sums = vector_sums(cols.provinces, 1);
		float const* const consciousness_of = con.pop.consciousness.values() + 1;
		float const* const literacy_of = con.pop.literacy.values() + 1;
		for_each_located_pop(con, [&](uint32_t i, uint32_t p) {
			add_lanes(sums + size_t(p) * 4,
				ve::fp_vector(consciousness_of[i], militancy_of[i], literacy_of[i], 0.0f) * ve::fp_vector(size[i]));
		});
		float* const columns[4] = { cols.fixed_or(sel, consciousness, nullptr), cols.fixed_or(sel, militancy, nullptr),
			cols.fixed_or(sel, literacy, nullptr), nullptr };
		store_lanes(sums, cols.provinces, 1, 0, columns);
		return;
	}
	case sum_walk::strata: {
		// A vector a strata: militancy, life, everyday and luxury needs, each times the size; and one of
		// the sizes, in the lane of the pop's strata (0 in the others). A pop of no strata adds nothing.
		auto* const sums = vector_sums(cols.provinces, no_strata + 1);
		float const* const life = con.pop.life_needs_satisfaction.values() + 1;
		float const* const everyday = con.pop.everyday_needs_satisfaction.values() + 1;
		float const* const luxury = con.pop.luxury_needs_satisfaction.values() + 1;
		// The mask of each strata's lane.
		__m128 const size_lane[no_strata] = { _mm_castsi128_ps(_mm_set_epi32(0, 0, 0, -1)),
			_mm_castsi128_ps(_mm_set_epi32(0, 0, -1, 0)), _mm_castsi128_ps(_mm_set_epi32(0, -1, 0, 0)) };
		for_each_located_pop(con, [&](uint32_t i, uint32_t p) {
			uint32_t const st = sel.strata[type[i].value];
			if(st >= no_strata)
				return;
			float const s = size[i];
			float* const at = sums + size_t(p) * (no_strata + 1) * 4;
			add_lanes(at + st * 4, ve::fp_vector(militancy_of[i], life[i], everyday[i], luxury[i]) * ve::fp_vector(s));
			add_lanes(at + no_strata * 4, ve::fp_vector(_mm_and_ps(_mm_set1_ps(s), size_lane[st])));
		});
		for(uint32_t st = 0; st < no_strata; ++st) {
			float* const columns[4] = { cols.fixed_or(sel, poor_militancy + st, nullptr),
				cols.fixed_or(sel, poor_life_needs + st, nullptr), cols.fixed_or(sel, poor_everyday_needs + st, nullptr),
				cols.fixed_or(sel, poor_luxury_needs + st, nullptr) };
			store_lanes(sums, cols.provinces, no_strata + 1, st, columns);
		}
		float* const totals[4] = { cols.fixed_or(sel, poor_total, nullptr), cols.fixed_or(sel, poor_total + 1, nullptr),
			cols.fixed_or(sel, poor_total + 2, nullptr), nullptr };
		store_lanes(sums, cols.provinces, no_strata + 1, no_strata, totals);
		return;
	}
	case sum_walk::shares: {
		// Up to eight share keys a walk, a lane each in two vectors, or in one where four or fewer are
		// left; the lanes left repeat the walk's first key.
		uint32_t const n = std::min<uint32_t>(shares_per_walk, uint32_t(sel.share_rows.size()) - task.first_share);
		float const* rows[shares_per_walk];
		float* columns[shares_per_walk / 4][4] = {};
		for(uint32_t l = 0; l < shares_per_walk; ++l) {
			rows[l] = sel.share_rows[task.first_share + (l < n ? l : 0)];
			if(l < n)
				columns[l / 4][l % 4] = cols.of_slot[sel.share_slots[task.first_share + l]];
		}
		if(n <= 4) {
			auto* const sums = vector_sums(cols.provinces, 1);
			for_each_located_pop(con, [&](uint32_t i, uint32_t p) {
				add_lanes(sums + size_t(p) * 4, ve::fp_vector(rows[0][i], rows[1][i], rows[2][i], rows[3][i]) * ve::fp_vector(size[i]));
			});
			store_lanes(sums, cols.provinces, 1, 0, columns[0]);
			return;
		}
		auto* const sums = vector_sums(cols.provinces, 2);
		for_each_located_pop(con, [&](uint32_t i, uint32_t p) {
			ve::fp_vector const s(size[i]);
			float* const at = sums + size_t(p) * 8;
			add_lanes(at, ve::fp_vector(rows[0][i], rows[1][i], rows[2][i], rows[3][i]) * s);
			add_lanes(at + 4, ve::fp_vector(rows[4][i], rows[5][i], rows[6][i], rows[7][i]) * s);
		});
		store_lanes(sums, cols.provinces, 2, 0, columns[0]);
		store_lanes(sums, cols.provinces, 2, 1, columns[1]);
		return;
	}
	}
}

// The scratch of the calling thread: the selection and the walks live until its parallel work ends.
struct sum_scratch {
	key_selection selection;
	sum_columns columns;
	std::vector<sum_walk_task> tasks;
	std::vector<uint32_t> summed_keys; // the keys whose states and nations are summed from their provinces
	std::vector<uint8_t> zero;         // by share row: every pop's share is 0
	bool in_use = false;
};
sum_scratch& scratch() {
	thread_local sum_scratch s;
	return s;
}

// Keys a call of `sum_states_and_nations` takes: two vectors of four.
constexpr uint32_t keys_per_state_walk = 8;

// Up to eight keys' state and nation values from their province values: land provinces in ascending
// id into their states, states in use in ascending id into their owners. The keys go a lane each, the
// first repeated in the lanes left, so each lane adds its key's values in the same order as a key on
// its own.
void sum_states_and_nations(sys::state& ws, uint32_t const* keys, uint32_t count) {
	auto& con = ws.container;
	constexpr uint32_t vectors = keys_per_state_walk / 4;
	float const* province_values[keys_per_state_walk];
	for(uint32_t l = 0; l < keys_per_state_walk; ++l)
		province_values[l] = con.province.demographics.values(keys[l < count ? l : 0]);
	uint32_t const state_count = con.state_instance_size();
	uint32_t const nation_count = con.nation_size();
	thread_local std::vector<float> by_state;
	thread_local std::vector<float> by_nation;
	by_state.assign(size_t(state_count + 1) * keys_per_state_walk, 0.0f);
	by_nation.assign(size_t(nation_count + 1) * keys_per_state_walk, 0.0f);

	auto const* membership = con.province.state_membership.values();
	uint32_t const land = provinces::land_province_count(ws);
	for(uint32_t v = 1; v <= land; ++v) {
		auto const s = membership[v];
		if(!s || uint32_t(s.index()) >= state_count)
			continue;
		float* const at = by_state.data() + size_t(s.value) * keys_per_state_walk;
		for(uint32_t j = 0; j < vectors; ++j) {
			float const* const* const from = province_values + 4 * j;
			add_lanes(at + 4 * j, ve::fp_vector(from[0][v], from[1][v], from[2][v], from[3][v]));
		}
	}
	auto const* in_use = con.state_instance._index.values();
	auto const* owner = con.state_ownership.nation.values();
	for(uint32_t v = 1; v <= state_count; ++v) {
		if(in_use[v].value != v)
			continue;
		auto const n = owner[v];
		if(!n || uint32_t(n.index()) >= nation_count)
			continue;
		float* const at = by_nation.data() + size_t(n.value) * keys_per_state_walk;
		float const* const from = by_state.data() + size_t(v) * keys_per_state_walk;
		for(uint32_t j = 0; j < vectors; ++j)
			add_lanes(at + 4 * j, ve::fp_vector(_mm_loadu_ps(from + 4 * j)));
	}

	for(uint32_t j = 0; j < vectors; ++j) {
		float* state_columns[4] = {};
		float* nation_columns[4] = {};
		for(uint32_t l = 0; l < 4 && 4 * j + l < count; ++l) {
			state_columns[l] = con.state_instance.demographics.values(keys[4 * j + l]);
			nation_columns[l] = con.nation.demographics.values(keys[4 * j + l]);
		}
		store_lanes(by_state.data(), state_count, vectors, j, state_columns);
		store_lanes(by_nation.data(), nation_count, vectors, j, nation_columns);
	}
}

// Whether every value of a row is +0 or -0, 64 values a step, stopping at the first step with another.
bool row_is_zero(float const* row, uint32_t n) noexcept {
	constexpr uint32_t step = 64;
	__m128i const magnitude = _mm_set1_epi32(0x7FFFFFFF);
	uint32_t i = 0;
	for(; i + step <= n; i += step) {
		__m128i bits = _mm_setzero_si128();
#pragma GCC unroll 16
		for(uint32_t j = 0; j < step; j += 4)
			bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<__m128i const*>(row + i + j)));
		bits = _mm_and_si128(bits, magnitude);
		if(_mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) != 0xFFFF)
			return false;
	}
	for(; i < n; ++i)
		if((std::bit_cast<uint32_t>(row[i]) & 0x7FFFFFFFu) != 0)
			return false;
	return true;
}

bool every_size_is_finite(dcon::data_container const& con) noexcept {
	float const* const size = con.pop.size.values() + 1;
	uint32_t const pops = con.pop_size();
	uint32_t infinite_or_nan = 0;
	for(uint32_t i = 0; i < pops; ++i)
		infinite_or_nan |= uint32_t((std::bit_cast<uint32_t>(size[i]) & 0x7F800000u) == 0x7F800000u);
	return infinite_or_nan == 0;
}

// A share key whose row is 0 in every pop while every size is finite sums to +0 in every province,
// state and nation: each pop adds a size times a zero, a zero, to a sum that starts at +0, and +0
// plus either zero is +0. Such a key's columns are set to +0 over the ranges its walk and its state
// and nation sum would store, and it takes no walk. Its pop key is marked in `zero_rows` (by 1-based
// pop key) and left out of `summed_keys`, which holds the selection's keys on entry. Where some size
// is not finite, nothing is marked.
void zero_fill_empty_shares(sys::state& ws, sum_scratch& sc, std::vector<uint8_t>& zero_rows) {
	auto& con = ws.container;
	auto& sel = sc.selection;
	zero_rows.assign(size_t(con.pop.demographics.key_count()) + 1, 0);
	uint32_t const rows = uint32_t(sel.share_rows.size());
	if(rows == 0 || !every_size_is_finite(con))
		return;
	auto& zero = sc.zero;
	zero.assign(rows, 0);
	uint32_t const pops = con.pop_size();
	uint32_t const provinces = con.province_size();
	uint32_t const states = con.state_instance_size();
	uint32_t const nations = con.nation_size();
	parallel::for_each_range(0, rows, [&](size_t first, size_t last) {
		for(size_t r = first; r < last; ++r) {
			if(!row_is_zero(sel.share_rows[r], pops))
				continue;
			zero[r] = 1;
			uint32_t const k = sel.keys[sel.share_slots[r]];
			float* const in_provinces = con.province.demographics.values(k);
			float* const in_states = con.state_instance.demographics.values(k);
			float* const in_nations = con.nation.demographics.values(k);
			std::fill(in_provinces + 1, in_provinces + 1 + provinces, 0.0f);
			std::fill(in_states + 1, in_states + 1 + states, 0.0f);
			std::fill(in_nations + 1, in_nations + 1 + nations, 0.0f);
		}
	});
	// The keys left keep their walks and their state and nation sums, in the same order.
	std::vector<uint32_t>& summed = sc.summed_keys;
	uint32_t kept = 0;
	for(uint32_t r = 0; r < rows; ++r) {
		if(zero[r]) {
			zero_rows[sel.share_pop_keys[r]] = 1;
			summed[sel.share_slots[r]] = 0;
			continue;
		}
		sel.share_rows[kept] = sel.share_rows[r];
		sel.share_slots[kept] = sel.share_slots[r];
		sel.share_pop_keys[kept] = sel.share_pop_keys[r];
		++kept;
	}
	sel.share_rows.resize(kept);
	sel.share_slots.resize(kept);
	sel.share_pop_keys.resize(kept);
	summed.erase(std::remove(summed.begin(), summed.end(), 0u), summed.end());
}

// Recomputes the keys at the positions `select(selection)` adds: every province (sea provinces too, so
// a pop left in a sea province does not carry yesterday's sum), then the states and nations. With
// `zero_rows`, share keys that are 0 in every pop are filled instead of summed, and marked there.
// beside(0) to beside(beside_count - 1), work that reads and writes nothing the walks do, are items of
// the walks' loop: the first before the walks, the others after them, so that a worker that comes
// free takes the costliest work left.
template<typename F, typename B = void (*)(size_t)>
void sum_keys(sys::state& ws, F const& select, std::vector<uint8_t>* zero_rows = nullptr, size_t beside_count = 0,
	B const& beside = nullptr) {
	auto& sc = scratch();
	ENGINE_ASSERT(!sc.in_use, "the demographic sums do not run inside themselves");
	sc.in_use = true;
	auto& sel = sc.selection;
	sel.start(ws);
	select(sel);
	sel.finish();
	if(sel.sink == 0)
		parallel::for_each_in_order(beside_count, [&](size_t i) { beside(i); });
	if(sel.sink != 0) {
		auto& summed = sc.summed_keys;
		summed.assign(sel.keys.begin(), sel.keys.end());
		if(zero_rows)
			zero_fill_empty_shares(ws, sc, *zero_rows);
		auto& cols = sc.columns;
		cols.resolve(ws, sel);
		auto& tasks = sc.tasks;
		tasks.clear();
		// The costliest walks first, as they take on the full world: the strata's, the types', the
		// employment's, the means', the cultures', then the shares'. A walk with none of its keys
		// selected is left out.
		auto const any = [](std::vector<float*> const& columns) {
			return std::any_of(columns.begin(), columns.end(), [](float* column) { return column != nullptr; });
		};
		if(sel.any_fixed)
			tasks.push_back(sum_walk_task{ sum_walk::strata });
		if(any(cols.by_type) || any(cols.by_type_work))
			tasks.push_back(sum_walk_task{ sum_walk::types });
		if(sel.any_fixed) {
			for(auto const walk : { sum_walk::employment_and_movements, sum_walk::weighted_means })
				tasks.push_back(sum_walk_task{ walk });
		}
		if(any(cols.by_culture) || any(cols.by_religion))
			tasks.push_back(sum_walk_task{ sum_walk::cultures_and_religions });
		for(uint32_t x = 0; x < uint32_t(sel.share_rows.size()); x += shares_per_walk)
			tasks.push_back(sum_walk_task{ sum_walk::shares, x });
		size_t const walks = tasks.size();
		size_t const first = beside_count != 0 ? 1 : 0;
		parallel::for_each_in_order(walks + beside_count, [&](size_t i) {
			if(i < first)
				beside(i);
			else if(i < first + walks)
				run_sum_walk(ws, sel, cols, tasks[i - first]);
			else
				beside(i - walks);
		});
		constexpr uint32_t per_group = keys_per_state_walk;
		uint32_t const count = uint32_t(summed.size());
		parallel::for_each_range(0, (count + per_group - 1) / per_group, [&](size_t first, size_t last) {
			for(size_t group = first; group < last; ++group)
				sum_states_and_nations(ws, summed.data() + group * per_group,
					std::min<uint32_t>(per_group, count - uint32_t(group) * per_group));
		});
	}
	sc.in_use = false;
}

uint32_t daily_key_count(sys::state const& ws) noexcept {
	return uint32_t(fixed_key_count) + 2 * ws.container.pop_type_size();
}

} // namespace

void zero_key_rows(sys::state& ws, dcon::demographic_key_key key) {
	auto& con = ws.container;
	if(key.value == 0 || key.value > con.province.demographics.key_count())
		return;
	float* const values = con.province.demographics.values(key.value);
	std::fill(values + 1, values + 1 + con.province_size(), 0.0f);
}

void regenerate_key(sys::state& ws, uint32_t position) {
	sum_keys(ws, [&](key_selection& sel) { sel.add(ws, position); });
}

void sum_key(sys::state& ws, dcon::demographic_key_key k) {
	if(k)
		regenerate_key(ws, uint32_t(k.index()));
}

void regenerate_from_pop_data(sys::state& ws) {
	uint32_t const count = size(ws);
	thread_local std::vector<uint8_t> zero_rows;
	sum_keys(ws, [&](key_selection& sel) {
		for(uint32_t position = 0; position < count; ++position)
			sel.add(ws, position);
	}, &zero_rows);
	regenerate_aggregates(ws, zero_rows);
}

void regenerate_from_changed_pop_data(sys::state& ws, changed_pop_columns changed) {
	auto const& con = ws.container;
	uint32_t const types = con.pop_type_size();
	uint32_t const first_share = uint32_t(fixed_key_count) + 2 * types + con.culture_size();
	auto sums = [&] {
		sum_keys(ws, [&](key_selection& sel) {
			if(changed.employment) {
				sel.add(ws, uint32_t(employed));
				for(uint32_t t = 0; t < types; ++t)
					sel.add(ws, uint32_t(fixed_key_count) + types + t);
			}
			if(changed.needs) {
				for(int32_t position = poor_life_needs; position <= rich_luxury_needs; ++position)
					sel.add(ws, uint32_t(position));
			}
			if(changed.shares) {
				for(uint32_t share = 0; share < pop_demographics_size(ws); ++share)
					sel.add(ws, first_share + share);
			}
		});
	};
	if(!changed.shares) {
		sums();
		return;
	}
	// The pops' own dominant values read no sums: they are made beside them.
	auto pop_parts = [&] {
		regenerate_aggregate_part(ws, aggregate_part::pop_issue_option);
		regenerate_aggregate_part(ws, aggregate_part::pop_ideology);
	};
	parallel::invoke({ sums, pop_parts });
	using enum aggregate_part;
	constexpr aggregate_part of_sums[] = { province_ideology, state_ideology, nation_ideology, province_issue_option,
		state_issue_option, nation_issue_option };
	parallel::for_each_range(0, std::size(of_sums), [&](size_t first, size_t last) {
		for(size_t part = first; part < last; ++part)
			regenerate_aggregate_part(ws, of_sums[part]);
	});
}

tick_keys tick_keys_for(sys::state& ws) {
	tick_keys k;
	k.ws = &ws;
	k.key_count = size(ws);
	k.daily_keys = std::min(daily_key_count(ws), k.key_count);
	k.group_size = (k.key_count - k.daily_keys + 7u) / 8u;
	return k;
}

uint32_t tick_task_position(tick_keys const& k, sys::date today, uint32_t task) noexcept {
	if(task < k.daily_keys)
		return task;
	return task + (today.to_raw_value() % 8u) * k.group_size;
}

void regenerate_key_in_tick(tick_keys const& k, uint32_t task) {
	uint32_t const position = tick_task_position(k, k.ws->current_date, task);
	if(position < k.key_count)
		regenerate_key(*k.ws, position);
}

void regenerate_in_tick(sys::state& ws) {
	auto const k = tick_keys_for(ws);
	uint32_t const tasks = tick_task_count(k);
	// Today's positions in task order, and the keys they write (by 1-based key); the calling thread's,
	// named through references, which the tasks below read.
	thread_local std::vector<uint32_t> calling_threads_positions;
	thread_local std::vector<uint8_t> calling_threads_written;
	std::vector<uint32_t>& positions = calling_threads_positions;
	std::vector<uint8_t>& written = calling_threads_written;
	positions.clear();
	written.assign(size_t(k.key_count) + 1, 0);
	for(uint32_t task = 0; task < tasks; ++task) {
		uint32_t const position = tick_task_position(k, ws.current_date, task);
		if(position < k.key_count) {
			positions.push_back(position);
			written[position + 1] = 1;
		}
	}
	// The pops' dominant values read only the pops' own shares: each runs beside the sums on its own,
	// writing its own column and flags.
	auto pop_issue_options = [&] { regenerate_aggregate_part_in_tick(ws, aggregate_part::pop_issue_option); };
	auto pop_ideologies = [&] { regenerate_aggregate_part_in_tick(ws, aggregate_part::pop_ideology); };
	// The parts that read none of today's keys (most days the cultures', religions', ideologies' or
	// issue options' dominant values) run beside the sums too, the others after them.
	aggregate_part beside[aggregate_part_count];
	aggregate_part after[aggregate_part_count];
	uint32_t beside_count = 0;
	uint32_t after_count = 0;
	bool accepted_beside = false;
	for(uint32_t part = 0; part < aggregate_part_count; ++part) {
		auto const p = aggregate_part(part);
		if(p == aggregate_part::pop_issue_option || p == aggregate_part::pop_ideology)
			continue;
		bool const reads_today = aggregate_part_reads_keys(ws, p, written);
		if(p == aggregate_part::province_accepted_culture)
			accepted_beside = !reads_today;
		else if(reads_today)
			after[after_count++] = p;
		else
			beside[beside_count++] = p;
	}
	// The dominant accepted culture's lists read no sums: they are made beside them, and its choice
	// follows them there where it reads none of today's keys. They are the calling thread's: a lambda
	// naming a thread_local would name the worker's own.
	thread_local accepted_culture_lists calling_threads;
	accepted_culture_lists& accepted = calling_threads;
	auto list_accepted = [&] {
		list_accepted_cultures(ws, accepted);
		if(accepted_beside)
			choose_accepted_cultures(ws, accepted);
	};
	// Beside the walks, costliest first: the pops' issue options (the longest work of the step), their
	// ideologies, the parts, the lists.
	auto const beside_walks = [&](size_t i) {
		if(i == 0)
			pop_issue_options();
		else if(i == 1)
			pop_ideologies();
		else if(i < 2 + beside_count)
			regenerate_aggregate_part_in_tick(ws, beside[i - 2]);
		else
			list_accepted();
	};
	sum_keys(ws, [&](key_selection& sel) {
		for(uint32_t const position : positions)
			sel.add(ws, position);
	}, nullptr, 3 + beside_count, beside_walks);
	uint32_t const after_tasks = after_count + (accepted_beside ? 0 : 1);
	parallel::for_each_range(0, after_tasks, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			if(i == after_count) {
				choose_accepted_cultures(ws, accepted);
				continue;
			}
			regenerate_aggregate_part_in_tick(ws, after[i]);
		}
	});
}

} // namespace demographics
