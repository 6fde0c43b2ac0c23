// Resource-gathering operations: the effective size of a province's farm or mine, its daily
// employment of slaves and paid RGO workers, the day's output and its booking in the settlement.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include <emmintrin.h>

#include "core/container/byte_rows.hpp"
#include "core/state.hpp"
#include "gamerules/economy/employment_internal.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "platform/parallel.hpp"
#include "queries/province_kinds.hpp"

namespace economy {

using namespace production_detail;

namespace {

// An RGO's size factor (the modifiers plus 1) is at least this.
inline constexpr float least_rgo_size_factor = 0.001f;
// Each day an RGO hires toward this share of its size plus rgo_employment_keep x yesterday's employment.
inline constexpr float rgo_hiring_step = 0.125f;
inline constexpr float rgo_employment_keep = 0.875f;
// An RGO yields its jobs x its output factor x this.
inline constexpr float rgo_output_per_job = 0.00005f;

// The goods the booking goes through.
uint32_t booked_goods(sys::state const& ws) noexcept {
	auto const& c = ws.container;
	return std::min({c.commodity_size(), c.province.rgo_actual_production_per_good.key_count(),
		c.province.rgo_profit_per_good.key_count(), c.nation.domestic_market_pool.key_count()});
}

// The booking of one good's output of the province: to n's market, its value as profit (added to
// `full_profit` unless a zero), gold into cash.
void book_good(sys::state& ws, dcon::province_id p, dcon::nation_id n, dcon::commodity_id k, float& full_profit) noexcept {
	auto& c = ws.container;
	float const y = c.province.rgo_actual_production_per_good.get(p, k);
	c.nation.domestic_market_pool.get(n, k) += y;
	float const value = y * c.commodity.current_price[k];
	store_if_changed(c.province.rgo_profit_per_good.get(p, k), value);
	if(value != 0.0f) // as in rgo_jobs: a zero keeps the sum's bits
		full_profit += value;
	if(c.commodity.money_rgo.get(k))
		c.nation.stockpiles.get(n, money) += y * ws.defines.gold_to_cash_rate;
}

} // namespace

float rgo_effective_size(sys::state const& ws, dcon::nation_id n, dcon::province_id p, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	if(!k || c.province.rgo[p] != k)
		return 0.0f;
	float x = 0.0f;
	if(c.commodity.is_mine.get(k)) {
		x = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::mine_rgo_size) +
			nations::national_modifier(ws, n, sys::national_mod_offsets::mine_rgo_size) + commodity_value(c.nation.rgo_size, n, k) + 1.0f;
	} else {
		x = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::farm_rgo_size) +
			nations::national_modifier(ws, n, sys::national_mod_offsets::farm_rgo_size) + commodity_value(c.nation.rgo_size, n, k) + 1.0f;
	}
	return std::max(x, least_rgo_size_factor) * c.province.rgo_size[p];
}

float rgo_total_effective_size(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	float sum = 0.0f;
	uint32_t const count = ws.container.commodity_size();
	for(uint32_t i = 0; i < count; ++i)
		sum += rgo_effective_size(ws, n, p, dcon::commodity_id::from_index(int32_t(i)));
	return sum;
}

namespace {
// Yesterday's RGO jobs of the province: its employment summed over all goods in id order. The sum
// starts at +0 and so is never -0, and adding a zero of either sign keeps its bits: the zeros (every
// good but the province's own, mostly) are passed over, and the sum waits only on the others.
float rgo_jobs(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& employment = ws.container.province.rgo_employment_per_good;
	uint32_t const count = std::min(ws.container.commodity_size(), employment.key_count());
	float sum = 0.0f;
	for(uint32_t i = 0; i < count; ++i) {
		if(float const v = employment.get(p, dcon::commodity_id::from_index(int32_t(i))); v != 0.0f)
			sum += v;
	}
	return sum;
}

// The same for the provinces of indices [first, last) at once, into jobs[0, last - first): good by
// good over the provinces' row, so each province's sum adds its goods in id order as above.
void rgo_jobs_of(sys::state const& ws, size_t first, size_t last, std::vector<float>& jobs) noexcept {
	auto const& employment = ws.container.province.rgo_employment_per_good;
	uint32_t const count = std::min(ws.container.commodity_size(), employment.key_count());
	size_t const n = last - first;
	jobs.assign(n, 0.0f);
	float* const out = jobs.data();
	for(uint32_t i = 0; i < count; ++i) {
		float const* const row = employment.values(i + 1) + 1 + first;
		size_t j = 0;
		for(; j + 4 <= n; j += 4)
			_mm_storeu_ps(out + j, _mm_add_ps(_mm_loadu_ps(out + j), _mm_loadu_ps(row + j)));
		for(; j < n; ++j)
			out[j] += row[j];
	}
}
thread_local std::vector<float> jobs_of_thread;

// Where own[j] is at least 0 and not the key, a province's value in a row of that key is made +0 (a
// province of own[j] < 0 is left alone; own 0 is the null key, so a province without a good has all
// its rows made +0). Four provinces at a time: keep_lanes gives the lanes kept, zero_unkept applies
// them to a row, storing only where it changes, so that rows already +0 stay clean in the cache.
inline __m128 keep_lanes(int32_t const* own, __m128i key) noexcept {
	__m128i const o = _mm_loadu_si128(reinterpret_cast<__m128i const*>(own));
	return _mm_castsi128_ps(_mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), o), _mm_cmpeq_epi32(o, key)));
}
inline __m128 zero_unkept(float* row, __m128 keep) noexcept {
	__m128 const v = _mm_loadu_ps(row);
	__m128 const kept = _mm_and_ps(v, keep);
	if(_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(kept), _mm_castps_si128(v))) != 0xFFFF)
		_mm_storeu_ps(row, kept);
	return v;
}
inline float zero_unkept(float& value, int32_t own, uint32_t key) noexcept {
	float const v = value;
	value = own >= 0 && own != int32_t(key) ? 0.0f : v;
	return v;
}

// The goods the provinces [first, last) do not work made +0 under every key of `rows` up to `count`
// (see keep_lanes), key by key over the provinces' rows. With `also`, the rows of its keys up to
// `also_count` (at most `count`) are made +0 in the same walk.
template<typename Rows, typename Also = Rows>
void zero_other_goods(Rows& rows, uint32_t count, int32_t const* own, size_t first, size_t last, Also* also = nullptr,
	uint32_t also_count = 0) noexcept {
	ENGINE_ASSERT(also_count <= count, "the second rows' keys are among the first's");
	size_t const n = last - first;
	auto const walk = [&]<bool both>(float* row, float* other, uint32_t key) {
		__m128i const k = _mm_set1_epi32(int32_t(key));
		size_t j = 0;
		for(; j + 4 <= n; j += 4) {
			__m128 const keep = keep_lanes(own + j, k);
			zero_unkept(row + j, keep);
			if constexpr(both)
				zero_unkept(other + j, keep);
		}
		for(; j < n; ++j) {
			zero_unkept(row[j], own[j], key);
			if constexpr(both)
				zero_unkept(other[j], own[j], key);
		}
	};
	for(uint32_t key = 1; key <= count; ++key) {
		float* const row = rows.values(key) + 1 + first;
		if(also && key <= also_count)
			walk.template operator()<true>(row, also->values(key) + 1 + first, key);
		else
			walk.template operator()<false>(row, nullptr, key);
	}
}
thread_local std::vector<int32_t> own_goods_of_thread;

// The hiring's walk: yesterday's jobs of the provinces [first, last) into sums[0, last - first), each
// province's rows under the keys 1 to `count` added in key order from +0 as rgo_jobs_of adds them, and
// the goods they do not work made +0 (see keep_lanes) in the same walk. Four provinces at a time take
// every key, their sums and goods held in registers.
template<typename Rows>
void sum_and_zero_other_goods(Rows& rows, uint32_t count, int32_t const* own, size_t first, size_t last, float* sums) noexcept {
	size_t const n = last - first;
	if(count == 0) {
		std::fill(sums, sums + n, 0.0f);
		return;
	}
	// The keys' rows lie one stride apart.
	float* const row_1 = rows.values(1) + 1 + first;
	constexpr size_t key_step = Rows::stride / sizeof(float);
	static_assert(Rows::stride % sizeof(float) == 0);
	size_t j = 0;
	for(; j + 4 <= n; j += 4) {
		__m128i const o = _mm_loadu_si128(reinterpret_cast<__m128i const*>(own + j));
		__m128i const unowned = _mm_cmpgt_epi32(_mm_setzero_si128(), o);
		__m128 sum = _mm_setzero_ps();
		__m128i key = _mm_set1_epi32(1);
		float* row = row_1 + j;
		for(uint32_t k = 0; k < count; ++k, row += key_step) {
			__m128 const keep = _mm_castsi128_ps(_mm_or_si128(unowned, _mm_cmpeq_epi32(o, key)));
			sum = _mm_add_ps(sum, zero_unkept(row, keep));
			key = _mm_add_epi32(key, _mm_set1_epi32(1));
		}
		_mm_storeu_ps(sums + j, sum);
	}
	for(; j < n; ++j) {
		float sum = 0.0f;
		float* row = row_1 + j;
		for(uint32_t key = 1; key <= count; ++key, row += key_step)
			sum += zero_unkept(*row, own[j], key);
		sums[j] = sum;
	}
}

using employment_detail::rgo_workers_employed;
using employment_detail::rgo_worker_employment;

// The province's RGO employment, from its jobs of yesterday, and the shares of its workers employed
// (none without owner: nothing is written then, and false is returned); with `others_zeroed`, every
// good's employment but the province's own is already +0 (sum_and_zero_other_goods).
bool province_rgo_hiring(sys::state& ws, dcon::province_id p, float jobs, bool others_zeroed, rgo_workers_employed& e) {
	auto& c = ws.container;
	auto const owner = c.province_ownership.nation[p];
	if(!owner)
		return false;
	auto& employment = c.province.rgo_employment_per_good;
	float free_workers = 0.0f;
	for(auto t : ws.culture_definitions.rgo_workers)
		free_workers += demographic_size(ws, c.province.demographics, p, t);
	float const slaves = demographic_size(ws, c.province.demographics, p, ws.culture_definitions.slaves);

	// Worked goods fill in id order from the province's whole workforce; each moves an eighth of the
	// way toward its size a day. Only the province's own good has a size (rgo_effective_size is 0 for
	// every other good).
	uint32_t const count = std::min(c.commodity_size(), employment.key_count());
	auto const good = c.province.rgo[p];
	bool any_worked = false;
	float workforce_left = slaves + free_workers;
	float employed_sum = 0.0f;
	float size_sum = 0.0f;
	auto hire = [&](dcon::commodity_id k) {
		float const size = k == good ? rgo_effective_size(ws, owner, p, k) : 0.0f;
		float& current = employment.get(p, k);
		if(!(size > 0.0f)) {
			store_if_changed(current, 0.0f);
			return;
		}
		any_worked = true;
		float const hired = std::min(rgo_hiring_step * size + rgo_employment_keep * current, workforce_left);
		current = clamp_to(hired, 0.0f, size);
		workforce_left -= hired;
		employed_sum += current;
		size_sum += size;
	};
	if(others_zeroed) {
		if(good && uint32_t(good.index()) < count)
			hire(good);
	} else {
		for(uint32_t i = 0; i < count; ++i)
			hire(dcon::commodity_id::from_index(int32_t(i)));
	}
	c.province.rgo_employment[p] = !any_worked ? 1.0f : (size_sum > 1.0f ? employed_sum / (size_sum + 1.0f) : 1.0f);

	e.slaves = slaves > jobs ? jobs / slaves : 1.0f;
	e.workers = free_workers > jobs - slaves ? std::max((jobs - slaves) / std::max(free_workers, 0.01f), 0.0f) : 1.0f;
	return true;
}

} // namespace

void update_province_rgo_employment(sys::state& ws, dcon::province_id p) {
	auto& c = ws.container;
	rgo_workers_employed e;
	if(!province_rgo_hiring(ws, p, rgo_jobs(ws, p), false, e))
		return;
	for(auto pop : c.pop_location_of_province(p))
		c.pop.employment[pop] = rgo_worker_employment(ws, c.pop.poptype[pop], c.pop.size[pop], c.pop.employment[pop], e);
}

void employment_detail::hire_for_rgos(sys::state& ws, rgo_hiring& out) {
	auto& c = ws.container;
	uint32_t const count = provinces::land_province_count(ws);
	auto& employed = out.employed;
	auto& hiring = out.hiring;
	employed.assign(size_t(count) + 1, rgo_workers_employed{});
	hiring.assign(size_t(count) + 1, 0);
	uint32_t const goods = std::min(c.commodity_size(), c.province.rgo_employment_per_good.key_count());
	parallel::for_each_block_range(0, count, parallel::ids_per_line, [&](size_t begin, size_t end) {
		// The goods an owned province does not work employ no one: made +0 first, in the walk that sums
		// yesterday's jobs; the province's own good is then hired for on its own.
		auto& own = own_goods_of_thread;
		own.resize(end - begin);
		for(size_t i = begin; i < end; ++i) {
			auto const p = dcon::province_id::from_index(int32_t(i));
			own[i - begin] = c.province_ownership.nation[p] ? int32_t(c.province.rgo[p].value) : -1;
		}
		auto& jobs = jobs_of_thread;
		jobs.resize(end - begin);
		sum_and_zero_other_goods(c.province.rgo_employment_per_good, goods, own.data(), begin, end, jobs.data());
		for(size_t i = begin; i < end; ++i) {
			rgo_workers_employed e;
			bool const hired = province_rgo_hiring(ws, dcon::province_id::from_index(int32_t(i)), jobs[i - begin], true, e);
			employed[i + 1] = e;
			hiring[i + 1] = hired ? 1 : 0;
		}
	});
	auto& types = out.types;
	types.clear();
	if(auto const slave_type = ws.culture_definitions.slaves)
		types.push_back(slave_type.value);
	for(auto t : c.pop_type_range())
		if(c.pop_type.is_paid_rgo_worker.get(t) && t != ws.culture_definitions.slaves)
			types.push_back(t.value);
}

void update_rgo_employment(sys::state& ws) {
	thread_local employment_detail::rgo_hiring hiring_of_thread;
	employment_detail::hire_for_rgos(ws, hiring_of_thread);
	employment_detail::employ_pops(ws, &hiring_of_thread, nullptr);
}

namespace {

// Below this size a sum of four modifiers and 1 stays finite.
inline constexpr float bounded_modifier = 1.0e30f;
bool bounded(float v) noexcept {
	return std::fabs(v) < bounded_modifier; // false for NaN
}
// Whether every good's RGO output modifier of n is bounded.
bool goods_outputs_bounded(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	uint32_t const count = c.commodity_size();
	bool all = true;
	for(uint32_t i = 0; i < count; ++i)
		all = all && bounded(commodity_value(c.nation.rgo_goods_output, n, dcon::commodity_id::from_index(int32_t(i))));
	return all;
}

// With every modifier bounded, each good's multiplier is finite and at least 0, so the production of
// every good but the province's own, 0 x 0 x m x the output per job, is +0: it need not be worked
// out. `outputs_bounded` is goods_outputs_bounded(ws, n).
bool others_produce_nothing(sys::state const& ws, dcon::province_id p, dcon::nation_id n, bool outputs_bounded) noexcept {
	return outputs_bounded && bounded(nations::national_modifier(ws, n, sys::national_mod_offsets::mine_rgo_eff)) &&
		bounded(nations::national_modifier(ws, n, sys::national_mod_offsets::farm_rgo_eff)) &&
		bounded(provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::mine_rgo_eff)) &&
		bounded(provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::farm_rgo_eff));
}

// The province's production of every good, from its jobs; `outputs_bounded` is
// goods_outputs_bounded(ws, n). With `others_zeroed`, others_produce_nothing holds and every good's
// production but the province's own is already +0 (zero_other_goods).
void province_rgo_production(sys::state& ws, dcon::province_id p, dcon::nation_id n, float jobs, bool outputs_bounded,
	bool others_zeroed) {
	auto& c = ws.container;
	auto& production = c.province.rgo_actual_production_per_good;
	uint32_t const count = std::min(c.commodity_size(), production.key_count());
	// Only the province's own good has a size; every other good has size 0 and so x = 0 (jobs / 0 is
	// not finite).
	auto const good = c.province.rgo[p];
	float const national_mine = nations::national_modifier(ws, n, sys::national_mod_offsets::mine_rgo_eff);
	float const national_farm = nations::national_modifier(ws, n, sys::national_mod_offsets::farm_rgo_eff);
	float const provincial_mine = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::mine_rgo_eff);
	float const provincial_farm = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::farm_rgo_eff);
	bool const others_zero = others_zeroed || others_produce_nothing(ws, p, n, outputs_bounded);
	uint32_t const from = others_zeroed ? (good ? uint32_t(good.index()) : count) : 0;
	uint32_t const to = others_zeroed ? std::min(from + 1, count) : count;
	for(uint32_t i = from; i < to; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(others_zero && k != good) {
			store_if_changed(production.get(p, k), 0.0f);
			continue;
		}
		float size = 0.0f;
		float x = 0.0f;
		if(k == good) {
			size = rgo_effective_size(ws, n, p, k);
			x = jobs / size;
			if(!std::isfinite(x))
				x = 0.0f;
		}
		bool const mine = c.commodity.is_mine.get(k);
		float const m = std::max(1.0f + (mine ? national_mine : national_farm) + (mine ? provincial_mine : provincial_farm) +
				commodity_value(c.nation.rgo_goods_output, n, k),
			0.0f);
		store_if_changed(production.get(p, k), x * size * m * rgo_output_per_job);
	}
}

} // namespace

void update_province_rgo_production(sys::state& ws, dcon::province_id p, dcon::nation_id n) {
	province_rgo_production(ws, p, n, rgo_jobs(ws, p), goods_outputs_bounded(ws, n), false);
}

namespace {
// By nation: 0 unranked, 1 ranked, 2 ranked with every goods output modifier bounded (as
// goods_outputs_bounded finds it, good by good over the nations' rows).
void mark_ranked_owners(sys::state const& ws, std::vector<uint8_t>& ranked) {
	auto const& c = ws.container;
	uint32_t const nations = c.nation_size();
	thread_local std::vector<uint8_t> bounded_of_thread;
	auto& all_bounded = bounded_of_thread;
	all_bounded.assign(nations, 1);
	auto const& outputs = c.nation.rgo_goods_output;
	uint32_t const keys = std::min(c.commodity_size(), outputs.key_count());
	for(uint32_t key = 1; key <= keys; ++key) {
		float const* const row = outputs.values(key) + 1;
		for(uint32_t i = 0; i < nations; ++i)
			all_bounded[i] = uint8_t(all_bounded[i] & uint8_t(bounded(row[i])));
	}
	ranked.assign(nations, 0);
	for(auto n : ws.nations_by_rank) {
		if(!n)
			break;
		ranked[n.index()] = all_bounded[n.index()] ? 2 : 1;
	}
}

// The production of the provinces [first, last), a range of whole cache lines of provinces; `ranked`
// from mark_ranked_owners.
void rgo_production_of(sys::state& ws, std::vector<uint8_t> const& ranked, rgo_booking* booking, size_t first,
	size_t last) {
	auto& c = ws.container;
	uint32_t const goods = std::min(c.commodity_size(), c.province.rgo_actual_production_per_good.key_count());
	auto& jobs = jobs_of_thread;
	rgo_jobs_of(ws, first, last, jobs);
	// Where the goods a province does not work produce +0, they are made so row by row first.
	auto& own = own_goods_of_thread;
	own.resize(last - first);
	for(size_t i = first; i < last; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		auto const n = c.province_ownership.nation[p];
		bool const zeroed = n && ranked[n.index()] == 2 && others_produce_nothing(ws, p, n, true);
		own[i - first] = zeroed ? int32_t(c.province.rgo[p].value) : -1;
	}
	// With a booking, the profits of those goods are +0 as well: both in one walk over the keys.
	if(booking)
		zero_other_goods(c.province.rgo_actual_production_per_good, goods, own.data(), first, last,
			&c.province.rgo_profit_per_good, booked_goods(ws));
	else
		zero_other_goods(c.province.rgo_actual_production_per_good, goods, own.data(), first, last);
	if(booking) {
		for(size_t i = first; i < last; ++i)
			booking->others_valued[i] = own[i - first] >= 0 ? 1 : 0;
	}
	for(size_t i = first; i < last; ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		auto const n = c.province_ownership.nation[p];
		if(n && ranked[n.index()])
			province_rgo_production(ws, p, n, jobs[i - first], ranked[n.index()] == 2, own[i - first] >= 0);
	}
}

// The provinces of the ranked nations, each on its own: tasks take whole cache lines of provinces.
void rgo_production(sys::state& ws, rgo_booking* booking) {
	thread_local std::vector<uint8_t> ranked_of_thread;
	auto& ranked = booking ? booking->ranked : ranked_of_thread; // the workers read the calling thread's flags
	mark_ranked_owners(ws, ranked);
	if(booking)
		booking->others_valued.assign(ws.container.province_size(), 0);
	parallel::for_each_block_range(0, ws.container.province_size(), parallel::ids_per_line,
		[&](size_t first, size_t last) { rgo_production_of(ws, ranked, booking, first, last); });
}

// The provinces of a task of the production in parts: two cache lines of provinces.
inline constexpr size_t provinces_per_rgo_task = 2 * parallel::ids_per_line;
} // namespace

void update_rgo_production(sys::state& ws) {
	rgo_production(ws, nullptr);
}
void production_detail::update_rgo_production(sys::state& ws, rgo_booking& booking) {
	rgo_production(ws, &booking);
}

void production_detail::start_rgo_production(sys::state const& ws, rgo_booking& booking) {
	mark_ranked_owners(ws, booking.ranked);
	booking.others_valued.assign(ws.container.province_size(), 0);
}

size_t production_detail::rgo_production_tasks(sys::state const& ws) noexcept {
	return (size_t(ws.container.province_size()) + provinces_per_rgo_task - 1) / provinces_per_rgo_task;
}

void production_detail::rgo_production_task(sys::state& ws, rgo_booking& booking, size_t task) {
	size_t const provinces = ws.container.province_size();
	ENGINE_ASSERT(task < rgo_production_tasks(ws) && booking.ranked.size() == ws.container.nation_size() &&
			booking.others_valued.size() == provinces,
		"an RGO production task of a started production");
	size_t const first = task * provinces_per_rgo_task;
	rgo_production_of(ws, booking.ranked, &booking, first, std::min(first + provinces_per_rgo_task, provinces));
}

void book_rgo_output(sys::state& ws, dcon::province_id p, dcon::nation_id n) {
	uint32_t const count = booked_goods(ws);
	float full_profit = 0.0f;
	for(uint32_t i = 0; i < count; ++i)
		book_good(ws, p, n, dcon::commodity_id::from_index(int32_t(i)), full_profit);
	ws.container.province.rgo_full_profit[p] = full_profit;
}

void production_detail::rgo_booking::find_pools_and_goods(sys::state const& ws) {
	find_pools_and_goods(ws, 0);
}

void production_detail::rgo_booking::find_pools_and_goods(sys::state const& ws, uint32_t moved_goods) {
	auto const& c = ws.container;
	uint32_t const nations = c.nation_size();
	pools_plain.assign(nations, 1);
	auto const& pools = c.nation.domestic_market_pool;
	// Good i's pools are the key i + 1.
	for(uint32_t key = moved_goods + 1; key <= pools.key_count(); ++key) {
		float const* const row = pools.values(key) + 1;
		for(uint32_t i = 0; i < nations; ++i) {
			if(std::isnan(row[i]) || std::bit_cast<uint32_t>(row[i]) == 0x80000000u)
				pools_plain[i] = 0;
		}
	}
	worked_goods.clear();
	uint32_t const count = booked_goods(ws);
	for(uint32_t i = 0; i < count; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		float const price = c.commodity.current_price[k];
		if(c.commodity.money_rgo.get(k) || !std::isfinite(price) || std::signbit(price))
			worked_goods.push_back(i);
	}
}

void production_detail::book_rgo_output(sys::state& ws, dcon::province_id p, dcon::nation_id n, rgo_booking const& booking) {
	if(!booking.others_valued[size_t(p.index())] || !booking.pools_plain[size_t(n.index())]) {
		economy::book_rgo_output(ws, p, n);
		return;
	}
	// The province's own good and the worked goods, in id order; every other good's output, profit
	// and additions are +0 and its profit is already stored.
	uint32_t const count = booked_goods(ws);
	auto const good = ws.container.province.rgo[p];
	uint32_t own = good ? uint32_t(good.index()) : count;
	float full_profit = 0.0f;
	for(uint32_t i : booking.worked_goods) {
		if(own < i) {
			book_good(ws, p, n, dcon::commodity_id::from_index(int32_t(own)), full_profit);
			own = count;
		}
		if(i == own)
			own = count;
		book_good(ws, p, n, dcon::commodity_id::from_index(int32_t(i)), full_profit);
	}
	if(own < count)
		book_good(ws, p, n, dcon::commodity_id::from_index(int32_t(own)), full_profit);
	ws.container.province.rgo_full_profit[p] = full_profit;
}

} // namespace economy
