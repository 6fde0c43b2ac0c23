// The demographic sums: from the pops into their provinces, land provinces into their states, states
// in use into their owners; the full rebuild and the daily step.
//
// Every province's value of a key is its pops' contributions added in ascending pop id, as a plain
// loop over the pops would add them. Instead of one pass over every pop per key, one pass over each
// province's pops (its list of located pops, put in id order where it is not) adds to every key being
// recomputed: provinces are independent, so they run in parallel, and each province's sums are added
// by one task in the same order as ever.
#include "gamerules/population/demographics.hpp"

#include <algorithm>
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
	std::vector<uint8_t> unemployable; // by raw pop type id: the type counts unemployment
	std::vector<uint8_t> strata;       // by raw pop type id; no_strata for none

	void start(sys::state const& ws) {
		auto const& con = ws.container;
		uint32_t const types = con.pop_type_size();
		keys.clear();
		share_rows.clear();
		share_slots.clear();
		any_fixed = false;
		std::fill(std::begin(fixed), std::end(fixed), unclaimed);
		by_type.assign(size_t(types) + 1, unclaimed);
		by_type_work.assign(size_t(types) + 1, unclaimed);
		by_culture.assign(size_t(con.culture_size()) + 1, unclaimed);
		by_religion.assign(size_t(con.religion_size()) + 1, unclaimed);
		unemployable.assign(size_t(types) + 1, 0);
		strata.assign(size_t(types) + 1, no_strata);
		for(uint32_t t = 0; t <= types; ++t) {
			auto const id = dcon::pop_type_id{ dcon::pop_type_id::value_base_t(t) };
			unemployable[t] = con.pop_type.has_unemployment.get(id) ? 1 : 0;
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

// The scratch of the calling thread: the selection lives until its parallel work ends.
struct sum_scratch {
	key_selection selection;
	bool in_use = false;
};
sum_scratch& scratch() {
	thread_local sum_scratch s;
	return s;
}

// The rows of the pops located in province p, in ascending order; a worker's own buffer holds them
// when the province's list is out of order.
std::span<uint32_t const> pop_rows_of(dcon::data_container const& con, uint32_t p) {
	auto const members = con.pop_location_of_province(dcon::province_id{ dcon::province_id::value_base_t(p) });
	thread_local std::vector<uint32_t> rows;
	rows.resize(members.size());
	for(size_t j = 0; j < members.size(); ++j)
		rows[j] = uint32_t(members[j].index());
	if(!std::is_sorted(rows.begin(), rows.end()))
		std::sort(rows.begin(), rows.end());
	return rows;
}

// One province's accumulators for the selected keys and the sink; a worker's own buffer.
float* province_accumulators(uint32_t slots) {
	thread_local std::vector<float> buffer;
	if(buffer.size() < slots)
		buffer.resize(slots);
	std::fill(buffer.begin(), buffer.begin() + slots, 0.0f);
	return buffer.data();
}

// The sums over the pops of `rows`, in order, of n share keys' rows times the pops' sizes: the n
// additions of a pop do not wait on one another, and each sum stays in a register of its own.
template<size_t n>
void sum_shares(std::span<uint32_t const> rows, float const* size, float const* const* group, float* sums) noexcept {
	float acc[n] = {};
	float const* row[n];
	for(size_t l = 0; l < n; ++l)
		row[l] = group[l];
	for(uint32_t const i : rows) {
		float const s = size[i];
#pragma GCC unroll 8
		for(size_t l = 0; l < n; ++l)
			acc[l] += row[l][i] * s;
	}
	for(size_t l = 0; l < n; ++l)
		sums[l] = acc[l];
}

// Adds the pops of raw province id p to the accumulators and stores the selected keys' values. Every
// key's sum starts at 0 and adds its pops' contributions in ascending pop id; the fixed keys' sums are
// kept in locals, and each share key's sum is one pass over the pops of its own.
void sum_province(sys::state& ws, key_selection const& sel, uint32_t p) {
	auto& con = ws.container;
	float* const acc = province_accumulators(sel.sink + 1);
	float const* const size = con.pop.size.values() + 1;
	auto const* type = con.pop.poptype.values() + 1;
	auto const* culture = con.pop.culture.values() + 1;
	auto const* religion = con.pop.religion.values() + 1;
	float const* const employment = con.pop.employment.values() + 1;
	float const* const consciousness_of = con.pop.consciousness.values() + 1;
	float const* const militancy_of = con.pop.militancy.values() + 1;
	float const* const literacy_of = con.pop.literacy.values() + 1;
	float const* const life = con.pop.life_needs_satisfaction.values() + 1;
	float const* const everyday = con.pop.everyday_needs_satisfaction.values() + 1;
	float const* const luxury = con.pop.luxury_needs_satisfaction.values() + 1;
	auto const* movement = con.pop_movement_membership.movement.values() + 1;
	bool const colonial = con.province.is_colonial.get(dcon::province_id{ dcon::province_id::value_base_t(p) });
	auto const rows = pop_rows_of(con, p);

	float total_sum = 0.0f;
	float employable_sum = 0.0f;
	float employed_sum = 0.0f;
	float consciousness_sum = 0.0f;
	float militancy_sum = 0.0f;
	float literacy_sum = 0.0f;
	float political_sum = 0.0f;
	float social_sum = 0.0f;
	// By strata: militancy, life, everyday and luxury needs, each times the size, in one vector, and the
	// sizes in the lane of their strata. Each pop adds to every strata's vector, zeros where it is not of
	// that strata: a sum is never -0, so adding 0 keeps its bits, and no sum waits on a store.
	ve::fp_vector strata_values[no_strata];
	ve::lane_sums strata_total;
	ve::fp_vector const zero(0.0f);
	for(uint32_t const i : rows) {
		float const s = size[i];
		uint32_t const t = type[i].value;
		acc[sel.by_type[t]] += s;
		acc[sel.by_type_work[t]] += sel.unemployable[t] ? employment[i] : s;
		// What lands in the sink is never stored: skipping it spares a chain of additions through one slot.
		if(uint32_t const k = sel.by_culture[culture[i].value]; k != sel.sink)
			acc[k] += s;
		if(uint32_t const k = sel.by_religion[religion[i].value]; k != sel.sink)
			acc[k] += s;
		if(!sel.any_fixed)
			continue;
		total_sum += s;
		if(sel.unemployable[t])
			employable_sum += s;
		employed_sum += employment[i];
		consciousness_sum += consciousness_of[i] * s;
		float const m = militancy_of[i];
		militancy_sum += m * s;
		literacy_sum += literacy_of[i] * s;
		if(auto const mv = movement[i]; mv && !colonial) {
			auto const option = con.movement.associated_issue_option[mv];
			auto const issue = option ? con.issue_option.parent_issue[option] : dcon::issue_id{};
			uint8_t const issue_type = issue ? con.issue.issue_type[issue] : 0;
			if(issue_type == 1)
				political_sum += s;
			else if(issue_type == 2)
				social_sum += s;
		}
		// A pop of no strata adds only to the total's unused last lane.
		ve::int_vector const st(int32_t(sel.strata[t]));
		ve::fp_vector const values = ve::fp_vector(m, life[i], everyday[i], luxury[i]) * ve::fp_vector(s);
		for(uint32_t k = 0; k < no_strata; ++k)
			strata_values[k] += ve::select(st == ve::int_vector(int32_t(k)), values, zero);
		strata_total.add(sel.strata[t], s);
	}
	if(sel.any_fixed) {
		uint32_t const* const f = sel.fixed;
		acc[f[total]] = total_sum;
		acc[f[employable]] = employable_sum;
		acc[f[employed]] = employed_sum;
		acc[f[consciousness]] = consciousness_sum;
		acc[f[militancy]] = militancy_sum;
		acc[f[literacy]] = literacy_sum;
		acc[f[political_movement_support]] = political_sum;
		acc[f[social_movement_support]] = social_sum;
		for(uint32_t st = 0; st < no_strata; ++st) {
			acc[f[poor_militancy + st]] = strata_values[st][0];
			acc[f[poor_life_needs + st]] = strata_values[st][1];
			acc[f[poor_everyday_needs + st]] = strata_values[st][2];
			acc[f[poor_luxury_needs + st]] = strata_values[st][3];
			acc[f[poor_total + st]] = strata_total[int32_t(st)];
		}
	}
	// The share keys eight at a time, each its own sum over the pops in order.
	constexpr size_t together = 8;
	size_t const shares = sel.share_rows.size();
	for(size_t x = 0; x < shares; x += together) {
		float sums[together] = {};
		float const* const* const group = sel.share_rows.data() + x;
		switch(std::min(together, shares - x)) {
		case 1: sum_shares<1>(rows, size, group, sums); break;
		case 2: sum_shares<2>(rows, size, group, sums); break;
		case 3: sum_shares<3>(rows, size, group, sums); break;
		case 4: sum_shares<4>(rows, size, group, sums); break;
		case 5: sum_shares<5>(rows, size, group, sums); break;
		case 6: sum_shares<6>(rows, size, group, sums); break;
		case 7: sum_shares<7>(rows, size, group, sums); break;
		default: sum_shares<8>(rows, size, group, sums); break;
		}
		for(size_t l = 0; l < together && x + l < shares; ++l)
			acc[sel.share_slots[x + l]] = sums[l];
	}
	for(uint32_t slot = 0; slot < sel.sink; ++slot)
		con.province.demographics.values(sel.keys[slot])[p] = acc[slot];
}

// One key's state and nation values from its province values: land provinces in ascending id into
// their states, states in use in ascending id into their owners.
void sum_states_and_nations(sys::state& ws, uint32_t k) {
	auto& con = ws.container;
	float const* const province_values = con.province.demographics.values(k);
	float* const state_values = con.state_instance.demographics.values(k);
	uint32_t const state_count = con.state_instance_size();
	std::fill(state_values + 1, state_values + 1 + state_count, 0.0f);
	auto const* membership = con.province.state_membership.values();
	uint32_t const land = provinces::land_province_count(ws);
	for(uint32_t v = 1; v <= land; ++v) {
		auto const s = membership[v];
		if(s && uint32_t(s.index()) < state_count)
			state_values[s.value] += province_values[v];
	}

	float* const nation_values = con.nation.demographics.values(k);
	uint32_t const nation_count = con.nation_size();
	std::fill(nation_values + 1, nation_values + 1 + nation_count, 0.0f);
	auto const* in_use = con.state_instance._index.values();
	auto const* owner = con.state_ownership.nation.values();
	for(uint32_t v = 1; v <= state_count; ++v) {
		if(in_use[v].value != v)
			continue;
		auto const n = owner[v];
		if(n && uint32_t(n.index()) < nation_count)
			nation_values[n.value] += state_values[v];
	}
}

// Recomputes the keys at the positions `select(selection)` adds: every province (sea provinces too, so
// a pop left in a sea province does not carry yesterday's sum), then the states and nations.
template<typename F>
void sum_keys(sys::state& ws, F const& select) {
	auto& sc = scratch();
	ENGINE_ASSERT(!sc.in_use, "the demographic sums do not run inside themselves");
	sc.in_use = true;
	auto& sel = sc.selection;
	sel.start(ws);
	select(sel);
	sel.finish();
	if(sel.sink != 0) {
		uint32_t const provinces = ws.container.province_size();
		parallel::for_each_block_range(0, provinces, parallel::ids_per_line, [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				sum_province(ws, sel, uint32_t(i + 1));
		});
		parallel::for_each_range(0, sel.sink, [&](size_t first, size_t last) {
			for(size_t slot = first; slot < last; ++slot)
				sum_states_and_nations(ws, sel.keys[slot]);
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
	sum_keys(ws, [&](key_selection& sel) {
		for(uint32_t position = 0; position < count; ++position)
			sel.add(ws, position);
	});
	regenerate_aggregates(ws);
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
	auto sums = [&] {
		sum_keys(ws, [&](key_selection& sel) {
			for(uint32_t task = 0; task < tasks; ++task) {
				uint32_t const position = tick_task_position(k, ws.current_date, task);
				if(position < k.key_count)
					sel.add(ws, position);
			}
		});
	};
	auto parts_without_sums = [&] {
		for(uint32_t part = 0; part < aggregate_part_count; ++part)
			if(!aggregate_part_reads_sums(aggregate_part(part)))
				regenerate_aggregate_part_in_tick(ws, aggregate_part(part));
	};
	parallel::invoke({sums, parts_without_sums});
	parallel::for_each_range(0, aggregate_part_count, [&](size_t first, size_t last) {
		for(size_t part = first; part < last; ++part)
			if(aggregate_part_reads_sums(aggregate_part(part)))
				regenerate_aggregate_part_in_tick(ws, aggregate_part(part));
	});
}

} // namespace demographics
