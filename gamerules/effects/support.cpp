// Effects on political opinion: a pop's support for an ideology or an issue option, the shares of a
// nation's upper house and the loyalty of a province to the parties of an ideology. Supports are
// shares of a whole: raising one rescales its group so that the whole is kept. They draw nothing.
#include <algorithm>
#include <vector>

#include <xmmintrin.h>

#include "platform/parallel.hpp"
#include "queries/demographics.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// An ideology word names its ideology in its low byte; null when no such ideology exists.
dcon::ideology_id ideology_of(sys::state const& ws, uint16_t word) noexcept {
	auto const id = dcon::ideology_id(uint8_t(word & 0xFF));
	return id.value <= ws.container.ideology_size() ? id : dcon::ideology_id{};
}
dcon::issue_option_id issue_option_of(sys::state const& ws, uint16_t word) noexcept {
	auto const id = dcon::issue_option_id(word);
	return id.value <= ws.container.issue_option_size() ? id : dcon::issue_option_id{};
}

// The support of a pop at a key of its demographics, or null when the array holds no such key.
float* support_at(sys::state& ws, dcon::pop_id q, dcon::pop_demographic_key_key k) noexcept {
	auto& supports = ws.container.pop.demographics;
	if(!q || k.value == 0 || k.value > supports.key_count())
		return nullptr;
	return &supports.get(q, k);
}
// The same, marking the pop for the next day's recomputation of its dominant ideology and issue
// option when it has that support.
float* support_of(sys::state& ws, dcon::pop_id q, dcon::pop_demographic_key_key k) noexcept {
	float* const v = support_at(ws, q, k);
	if(v) {
		ws.container.pop.ideology_support_changed.set_shared(q, true);
		ws.container.pop.issue_support_changed.set_shared(q, true);
	}
	return v;
}

// Raises (or lowers) a pop's support of one ideology or issue option, never below 0, then divides the
// supports of its group by the group's new total, taking the old total as 1. The group is left as it
// is when that total is not above 0. The pop is marked once, by the raised support.
template<typename Id>
void raise_share(sys::state& ws, dcon::pop_id q, Id raised, uint32_t group_size, float amount) {
	float* const value = support_of(ws, q, demographics::pop_key(ws, raised));
	if(!value)
		return;
	float const old = *value;
	float const raised_value = std::max(0.0f, old + amount);
	*value = raised_value;
	float const total = 1.0f - old + raised_value;
	if(!(total > 0.0f))
		return;
	for(uint32_t i = 0; i < group_size; ++i)
		if(float* v = support_at(ws, q, demographics::pop_key(ws, Id::from_index(int32_t(i)))))
			*v /= total;
}
void raise_issue_share(sys::state& ws, dcon::pop_id q, dcon::issue_option_id o, float amount) {
	if(o)
		raise_share(ws, q, o, ws.container.issue_option_size(), amount);
}

// Divides each of the rows' values of a column by the row's total, four rows at a time: each quotient
// is the one the row-by-row division gives.
void divide_rows(float* column, uint32_t const* rows, float const* totals, size_t n) {
	size_t const whole = n - n % 4;
	for(size_t r = 0; r < whole; r += 4) {
		alignas(16) float v[4] = {column[rows[r]], column[rows[r + 1]], column[rows[r + 2]], column[rows[r + 3]]};
		_mm_store_ps(v, _mm_div_ps(_mm_load_ps(v), _mm_loadu_ps(totals + r)));
		column[rows[r]] = v[0];
		column[rows[r + 1]] = v[1];
		column[rows[r + 2]] = v[2];
		column[rows[r + 3]] = v[3];
	}
	for(size_t r = whole; r < n; ++r)
		column[rows[r]] /= totals[r];
}

// A run of at least four pops in consecutive rows: its first row, and its first place in the totals.
struct row_run {
	uint32_t row;
	uint32_t first;
	uint32_t length;
};
inline constexpr uint32_t shortest_run = 4;
// From this many divisions on, the options' columns are divided by a parallel loop: with the 48 options
// of a generated world, a nation of 171 pops and more, whose divisions take tens of microseconds on one
// thread and read pop rows other threads wrote.
inline constexpr size_t least_divided_side_by_side = 8192;

// raise_issue_share for each of a list of distinct pops. A pop's supports are its own, so the raise is
// made for every pop first, and then each option's column is divided by the pops' totals four pops at
// a time: each quotient is the one the pop-by-pop division gives, at a fraction of the divisions' cost.
// A province's pops mostly lie in consecutive rows: runs of four or more are divided in place as
// vectors of the column, and the other pops through a list of their rows.
void raise_issue_share_of_pops(sys::state& ws, std::vector<dcon::pop_id> const& pops, dcon::issue_option_id o,
	float amount) {
	auto& supports = ws.container.pop.demographics;
	uint32_t const raised_key = demographics::pop_key(ws, o).value;
	if(!o || raised_key == 0 || raised_key > supports.key_count())
		return;
	thread_local std::vector<uint32_t> rows;
	thread_local std::vector<float> totals;
	thread_local std::vector<row_run> runs;
	thread_local std::vector<uint32_t> scattered_rows;
	thread_local std::vector<float> scattered_totals;
	rows.clear();
	totals.clear();
	runs.clear();
	scattered_rows.clear();
	scattered_totals.clear();
	float* const raised = supports.values(raised_key);
	for(auto const q : pops) {
		if(!q)
			continue;
		ws.container.pop.ideology_support_changed.set_shared(q, true);
		ws.container.pop.issue_support_changed.set_shared(q, true);
		float const old = raised[q.value];
		float const raised_value = std::max(0.0f, old + amount);
		raised[q.value] = raised_value;
		float const total = 1.0f - old + raised_value;
		if(total > 0.0f) {
			rows.push_back(q.value);
			totals.push_back(total);
		}
	}
	size_t const n = rows.size();
	for(size_t r = 0; r < n;) {
		size_t e = r + 1;
		while(e < n && rows[e] == rows[e - 1] + 1)
			++e;
		if(e - r >= shortest_run) {
			runs.push_back(row_run{rows[r], uint32_t(r), uint32_t(e - r)});
		} else {
			scattered_rows.insert(scattered_rows.end(), rows.begin() + ptrdiff_t(r), rows.begin() + ptrdiff_t(e));
			scattered_totals.insert(scattered_totals.end(), totals.begin() + ptrdiff_t(r), totals.begin() + ptrdiff_t(e));
		}
		r = e;
	}
	// Each option's column is divided on its own, so a large nation's options are divided side by side
	// (the lists are the calling thread's, named by reference for the other threads).
	auto const& run_list = runs;
	auto const& run_totals = totals;
	auto const& other_rows = scattered_rows;
	auto const& other_totals = scattered_totals;
	auto divide_options = [&](size_t first_option, size_t last_option) {
		for(size_t i = first_option; i < last_option; ++i) {
			uint32_t const k = demographics::pop_key(ws, dcon::issue_option_id::from_index(int32_t(i))).value;
			if(k == 0 || k > supports.key_count())
				continue;
			float* const column = supports.values(k);
			for(auto const& run : run_list) {
				float* const values = column + run.row;
				float const* const divisors = run_totals.data() + run.first;
				uint32_t const whole = run.length - run.length % 4;
				for(uint32_t j = 0; j < whole; j += 4)
					_mm_storeu_ps(values + j, _mm_div_ps(_mm_loadu_ps(values + j), _mm_loadu_ps(divisors + j)));
				for(uint32_t j = whole; j < run.length; ++j)
					values[j] /= divisors[j];
			}
			divide_rows(column, other_rows.data(), other_totals.data(), other_rows.size());
		}
	};
	size_t const options = ws.container.issue_option_size();
	if(n * options >= least_divided_side_by_side)
		parallel::for_each_range(0, options, divide_options);
	else
		divide_options(0, options);
}

// Moves a fraction of a pop's support of one issue option to another.
void move_support(sys::state& ws, dcon::pop_id q, dcon::issue_option_id from, dcon::issue_option_id to, float fraction) {
	if(!from || !to)
		return;
	float* const source = support_of(ws, q, demographics::pop_key(ws, from));
	float* const target = support_of(ws, q, demographics::pop_key(ws, to));
	if(!source || !target)
		return;
	float const moved = *source * fraction;
	*source -= moved;
	*target += moved;
}

// A pop itself, as the pops of a province, state or nation are visited (frame.hpp).
template<typename Visit>
void the_pop(sys::state const&, dcon::pop_id q, Visit&& visit) {
	visit(q);
}

// Adds a whole number of percent to the loyalty of a province to an ideology's parties, within -1 to 1.
void add_loyalty(sys::state& ws, dcon::province_id p, uint16_t ideology_word, uint16_t amount_word) {
	auto const i = ideology_of(ws, ideology_word);
	auto& loyalty = ws.container.province.party_loyalty;
	if(!p || !i || i.value > loyalty.key_count())
		return;
	float& v = loyalty.get(p, i);
	v = std::clamp(v + float(int16_t(amount_word)) / 100.0f, -1.0f, 1.0f);
}

} // namespace

EFFECT_RUN(ideology) {
	auto const i = ideology_of(ws, node[1]);
	if(i)
		raise_share(ws, pop_slot(ws, p), i, ws.container.ideology_size(), payload_float(node + 2));
	return 0;
}
// The shares are in percent of the house; the amount is a share of the whole house.
EFFECT_RUN(upper_house) {
	auto const n = nation_slot(ws, p);
	auto const i = ideology_of(ws, node[1]);
	auto& shares = ws.container.nation.upper_house;
	if(!n || !i || i.value > shares.key_count())
		return 0;
	float& share = shares.get(n, i);
	float const old = share;
	float const raised = std::max(0.0f, old + payload_float(node + 2) * 100.0f);
	share = raised;
	float const total = 100.0f - old + raised;
	if(!(total > 0.0f))
		return 0;
	float const factor = 100.0f / total;
	for(uint32_t k = 1; k <= shares.key_count() && k <= ws.container.ideology_size(); ++k)
		shares.get(n, dcon::ideology_id(uint8_t(k))) *= factor;
	return 0;
}
EFFECT_RUN(dominant_issue_pop) {
	raise_issue_share(ws, pop_slot(ws, p), issue_option_of(ws, node[1]), payload_float(node + 2));
	return 0;
}
EFFECT_RUN(dominant_issue_nation) {
	auto const n = nation_slot(ws, p);
	auto const o = issue_option_of(ws, node[1]);
	float const amount = payload_float(node + 2);
	if(!n || !o)
		return 0;
	thread_local std::vector<dcon::pop_id> pops;
	pops.clear();
	nation_pops(ws, n, [&](dcon::pop_id q) { pops.push_back(q); });
	raise_issue_share_of_pops(ws, pops, o, amount);
	return 0;
}

// Payload: the source option, the target option and the fraction moved.
#define EFFECT_MOVE_ISSUE(name, slot, each)                                                                            \
	EFFECT_RUN(name) {                                                                                                  \
		auto const target = slot(ws, p);                                                                                \
		auto const from = issue_option_of(ws, node[1]);                                                                 \
		auto const to = issue_option_of(ws, node[2]);                                                                   \
		float const fraction = payload_float(node + 3);                                                                 \
		if(target)                                                                                                      \
			each(ws, target, [&](dcon::pop_id q) { move_support(ws, q, from, to, fraction); });                         \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(name)
EFFECT_MOVE_ISSUE(move_issue_percentage_nation, nation_slot, nation_pops)
EFFECT_MOVE_ISSUE(move_issue_percentage_state, state_slot, state_pops)
EFFECT_MOVE_ISSUE(move_issue_percentage_province, province_slot, province_pops)
EFFECT_MOVE_ISSUE(move_issue_percentage_pop, pop_slot, the_pop)
#undef EFFECT_MOVE_ISSUE

// The province is named by the payload (a stored id), whatever the slots hold.
EFFECT_RUN(party_loyalty_province_id) {
	add_loyalty(ws, province_slot(ws, int32_t(node[1]) - 1), node[2], node[3]);
	return 0;
}
EFFECT_RUN(party_loyalty) {
	add_loyalty(ws, province_slot(ws, p), node[1], node[2]);
	return 0;
}

EFFECT_INSTANTIATE(ideology)
EFFECT_INSTANTIATE(upper_house)
EFFECT_INSTANTIATE(dominant_issue_pop)
EFFECT_INSTANTIATE(dominant_issue_nation)
EFFECT_INSTANTIATE(party_loyalty_province_id)
EFFECT_INSTANTIATE(party_loyalty)

} // namespace effect
