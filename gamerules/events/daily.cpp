// The daily event step: polling today's slice of the free events, resolving events that players left
// unanswered, firing delayed events, and the on-action picks.
//
// Polling reads the state on the worker pool and only gathers candidates, one list per polled event and
// run of receivers; the candidates are then sorted and fired one by one on the game thread, so neither
// the order of firing nor the draws depend on the number of workers.
#include "gamerules/events/events.hpp"

#include "core/rng.hpp"
#include "core/state.hpp"
#include "core/ve/ve.hpp"
#include "gamerules/events/events_internal.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "queries/province_kinds.hpp"

#include <algorithm>
#include <vector>

namespace event {

namespace {

// A free national event's mean time to happen counts as at least this (also when it has none); above it the
// poll's chance scales as this / the mean time.
inline constexpr float national_shortest_mean_time = 1.0f;
// The same for a free provincial event.
inline constexpr float provincial_shortest_mean_time = 2.0f;

// A pair (event, receiver) that passed its poll; both as row indices. Ordered by event, then receiver.
struct candidate {
	uint32_t event = 0;
	uint32_t receiver = 0;
	friend bool operator<(candidate a, candidate b) noexcept {
		return a.event != b.event ? a.event < b.event : a.receiver < b.receiver;
	}
};

// Game-thread scratch reused from day to day: one list per polling task (written by that task only),
// and their join.
struct polling_scratch {
	std::vector<std::vector<candidate>> per_task;
	std::vector<candidate> joined;

	void prepare(uint32_t tasks) {
		if(per_task.size() < tasks)
			per_task.resize(tasks);
		for(uint32_t i = 0; i < tasks; ++i)
			per_task[i].clear();
		joined.clear();
	}
	// The candidates in (event, receiver) order, whichever task found them.
	void join(uint32_t tasks) {
		for(uint32_t i = 0; i < tasks; ++i)
			joined.insert(joined.end(), per_task[i].begin(), per_task[i].end());
		std::sort(joined.begin(), joined.end());
	}
};

polling_scratch& national_scratch() {
	static polling_scratch s;
	return s;
}
polling_scratch& provincial_scratch() {
	static polling_scratch s;
	return s;
}

// (1 - x)^16 by four squarings: the chance that a poll with daily chance x misses sixteen times.
float miss_chance(float x) noexcept {
	float const y = 1.0f - x;
	float const y2 = y * y;
	float const y4 = y2 * y2;
	float const y8 = y4 * y4;
	return y8 * y8;
}

// The poll's roll for `key` today, uniform in [0, 1) with 24 bits.
float poll_roll(sys::state const& ws, uint32_t key) {
	return float(rng::random64(ws, key) & 0xFFFFFFu) / 16777216.0f;
}

// Each polled event's receivers go in runs of `receivers_per_task` (whole groups of lanes), one task
// each: a day polls only a few events, each over every nation or province, so one task per event would
// leave most workers idle.
constexpr int32_t receivers_per_task = 64;
static_assert(receivers_per_task % int32_t(ve::vector_size) == 0);

int32_t runs_of(int32_t receivers) noexcept {
	return std::max((receivers + receivers_per_task - 1) / receivers_per_task, 1);
}

// Runs body(event index, first receiver, last receiver, task) for each run of receivers of each event of
// [first, last), on the worker pool; task numbers go from 0 in event order, then run order.
template<typename F>
void for_each_polled(uint32_t first, uint32_t last, int32_t receivers, F const& body) {
	uint32_t const runs = uint32_t(runs_of(receivers));
	parallel::for_each_range(0, size_t(last - first) * runs, [&](size_t a, size_t b) {
		for(size_t t = a; t < b; ++t) {
			int32_t const run = int32_t(t % runs);
			int32_t const from = run * receivers_per_task;
			body(first + uint32_t(t / runs), from, std::min(from + receivers_per_task, receivers), uint32_t(t));
		}
	});
}

// Polls the nations of rows [from, to); `to` is the nation count or a multiple of the lane count.
void poll_national_event(sys::state const& ws, dcon::free_national_event_id e, int32_t from, int32_t to,
	std::vector<candidate>& out) {
	auto const& c = ws.container;
	auto const trig = c.free_national_event.trigger[e];
	auto const mtth = c.free_national_event.mtth[e];
	for(int32_t first = from; first < to; first += ve::vector_size) {
		int32_t const live = std::min(to - first, int32_t(ve::vector_size));
		bool lanes[ve::vector_size] = {};
		bool any = false;
		for(int32_t j = 0; j < live; ++j) {
			lanes[j] = c.nation.owned_province_count[dcon::nation_id::from_index(first + j)] != 0;
			any = any || lanes[j];
		}
		if(!any)
			continue;
		ve::vbitfield_type qualifies(lanes[0], lanes[1], lanes[2], lanes[3]);
		auto const group = ve::contiguous_tags<dcon::nation_id>(first);
		if(trig) {
			qualifies = qualifies & trigger::evaluate_contiguous(ws, trig, group, group, -1);
			if(ve::none(qualifies))
				continue;
		}
		ve::fp_vector const m = mtth ? trigger::evaluate_multiplicative_modifier_contiguous(ws, mtth, group, group) : ve::fp_vector(national_shortest_mean_time);
		for(int32_t j = 0; j < live; ++j) {
			if(!qualifies[j])
				continue;
			float const x = m[j] <= national_shortest_mean_time ? 1.0f : national_shortest_mean_time / m[j];
			float const q = miss_chance(x);
			uint32_t const key = uint32_t(first + j) ^ (2u * uint32_t(e.index()));
			if(poll_roll(ws, key) >= q)
				out.push_back(candidate{uint32_t(e.index()), uint32_t(first + j)});
		}
	}
}

// Polls the land provinces of rows [from, to); `to` is the land count or a multiple of the lane count.
void poll_provincial_event(sys::state const& ws, dcon::free_provincial_event_id e, int32_t from, int32_t to,
	std::vector<candidate>& out) {
	auto const& c = ws.container;
	auto const trig = c.free_provincial_event.trigger[e];
	auto const mtth = c.free_provincial_event.mtth[e];
	for(int32_t first = from; first < to; first += ve::vector_size) {
		int32_t const live = std::min(to - first, int32_t(ve::vector_size));
		bool lanes[ve::vector_size] = {};
		bool any = false;
		for(int32_t j = 0; j < live; ++j) {
			lanes[j] = bool(c.province_ownership.nation[dcon::province_id::from_index(first + j)]);
			any = any || lanes[j];
		}
		if(!any)
			continue;
		ve::vbitfield_type qualifies(lanes[0], lanes[1], lanes[2], lanes[3]);
		auto const group = ve::contiguous_tags<dcon::province_id>(first);
		if(trig) {
			qualifies = qualifies & trigger::evaluate_contiguous(ws, trig, group, group, -1);
			if(ve::none(qualifies))
				continue;
		}
		ve::fp_vector const m = mtth ? trigger::evaluate_multiplicative_modifier_contiguous(ws, mtth, group, group) : ve::fp_vector(provincial_shortest_mean_time);
		for(int32_t j = 0; j < live; ++j) {
			if(!qualifies[j])
				continue;
			float const x = m[j] <= provincial_shortest_mean_time ? 1.0f : provincial_shortest_mean_time / m[j];
			float const q = miss_chance(x);
			uint32_t const key = uint32_t(first + j) ^ (2u * uint32_t(e.index()));
			if(poll_roll(ws, key) >= q)
				out.push_back(candidate{uint32_t(e.index()), uint32_t(first + j)});
		}
	}
}

// Moves the last record of `list` into place i.
template<typename record>
void remove_at(std::vector<record>& list, size_t i) {
	list[i] = list.back();
	list.pop_back();
}

template<typename T>
bool due(T const& r, sys::date today) noexcept {
	return r.date <= today;
}

} // namespace

slice polling_slice(uint32_t count, sys::date today) noexcept {
	uint32_t const d = today.to_raw_value() & 31u;
	uint32_t const k = count / 32u;
	return slice{d * k, d == 31u ? count : (d + 1u) * k};
}

void poll_free_national_events(sys::state& ws) {
	auto const range = polling_slice(ws.container.free_national_event_size(), ws.current_date);
	if(range.first >= range.last)
		return;
	int32_t const nations = int32_t(ws.container.nation_size());
	uint32_t const tasks = (range.last - range.first) * uint32_t(runs_of(nations));
	auto& scratch = national_scratch();
	scratch.prepare(tasks);
	sys::state const& read = ws;
	for_each_polled(range.first, range.last, nations, [&](uint32_t i, int32_t from, int32_t to, uint32_t task) {
		auto const e = dcon::free_national_event_id::from_index(int32_t(i));
		auto const& c = read.container;
		if(c.free_national_event.only_once.get(e) && c.free_national_event.has_been_triggered.get(e))
			return;
		poll_national_event(read, e, from, to, scratch.per_task[task]);
	});
	scratch.join(tasks);

	uint32_t const today = ws.current_date.to_raw_value();
	for(auto const& cand : scratch.joined) {
		auto const e = dcon::free_national_event_id::from_index(int32_t(cand.event));
		auto const n = dcon::nation_id::from_index(int32_t(cand.receiver));
		// An event fired earlier today may have changed what the condition sees.
		auto const trig = ws.container.free_national_event.trigger[e];
		if(trig && !trigger::evaluate(ws, trig, n.index(), n.index(), -1))
			continue;
		trigger_national_event(ws, e, n, (uint32_t(e.index()) << 3) ^ today, uint32_t(n.index()));
	}
}

void poll_free_provincial_events(sys::state& ws) {
	auto const range = polling_slice(ws.container.free_provincial_event_size(), ws.current_date);
	if(range.first >= range.last)
		return;
	int32_t const land_provinces = int32_t(provinces::land_province_count(ws));
	uint32_t const tasks = (range.last - range.first) * uint32_t(runs_of(land_provinces));
	auto& scratch = provincial_scratch();
	scratch.prepare(tasks);
	sys::state const& read = ws;
	for_each_polled(range.first, range.last, land_provinces, [&](uint32_t i, int32_t from, int32_t to, uint32_t task) {
		auto const e = dcon::free_provincial_event_id::from_index(int32_t(i));
		auto const& c = read.container;
		if(c.free_provincial_event.only_once.get(e) && c.free_provincial_event.has_been_triggered.get(e))
			return;
		poll_provincial_event(read, e, from, to, scratch.per_task[task]);
	});
	scratch.join(tasks);

	uint32_t const today = ws.current_date.to_raw_value();
	for(auto const& cand : scratch.joined) {
		auto const e = dcon::free_provincial_event_id::from_index(int32_t(cand.event));
		auto const p = dcon::province_id::from_index(int32_t(cand.receiver));
		auto const trig = ws.container.free_provincial_event.trigger[e];
		if(trig && !trigger::evaluate(ws, trig, p.index(), p.index(), -1))
			continue;
		// First value the province, second the event and day.
		trigger_provincial_event(ws, e, p, uint32_t(p.index()), (uint32_t(e.index()) << 3) ^ today);
	}
}

void resolve_expired_events(sys::state& ws) {
	auto& c = ws.container;
	auto const today = ws.current_date;
	auto expired = [&](sys::date fired) { return today >= fired + 30; };

	auto& national = ws.pending_national_events;
	for(size_t i = national.size(); i-- > 0;) {
		if(i >= national.size() || !expired(national[i].date))
			continue;
		auto const r = national[i];
		if(auto const eff = c.national_event.options[r.e][0].effect)
			effect::execute(ws, eff, detail::slot_argument(r.primary_slot, r.pt), r.n.index(),
				detail::slot_argument(r.from_slot, r.ft), r.r_lo, r.r_hi);
		if(i < national.size())
			remove_at(national, i);
	}
	auto& free_national = ws.pending_free_national_events;
	for(size_t i = free_national.size(); i-- > 0;) {
		if(i >= free_national.size() || !expired(free_national[i].date))
			continue;
		auto const r = free_national[i];
		if(auto const eff = c.free_national_event.options[r.e][0].effect)
			effect::execute(ws, eff, r.n.index(), r.n.index(), -1, r.r_lo, r.r_hi);
		if(i < free_national.size())
			remove_at(free_national, i);
	}
	auto& provincial = ws.pending_provincial_events;
	for(size_t i = provincial.size(); i-- > 0;) {
		if(i >= provincial.size() || !expired(provincial[i].date))
			continue;
		auto const r = provincial[i];
		if(auto const eff = c.provincial_event.options[r.e][0].effect)
			effect::execute(ws, eff, r.p.index(), r.p.index(), detail::slot_argument(r.from_slot, r.ft), r.r_lo, r.r_hi);
		if(i < provincial.size())
			remove_at(provincial, i);
	}
	auto& free_provincial = ws.pending_free_provincial_events;
	for(size_t i = free_provincial.size(); i-- > 0;) {
		if(i >= free_provincial.size() || !expired(free_provincial[i].date))
			continue;
		auto const r = free_provincial[i];
		if(auto const eff = c.free_provincial_event.options[r.e][0].effect)
			effect::execute(ws, eff, r.p.index(), r.p.index(), -1, r.r_lo, r.r_hi);
		if(i < free_provincial.size())
			remove_at(free_provincial, i);
	}
}

void fire_delayed_events(sys::state& ws) {
	for(int32_t pass = 0; pass < int32_t(ws.defines.bramo_max_event_iterations); ++pass) {
		auto const today = ws.current_date;
		bool fired = false;

		auto& national = ws.scheduled_national_events;
		if(!national.empty()) {
			size_t const last = national.size() - 1;
			bool fired_here = false;
			for(size_t i = last + 1; i-- > 0;) {
				if(!due(national[i], today))
					continue;
				auto const r = national[i];
				fired_here = true;
				if(r.e && r.n)
					trigger_national_event(ws, r.e, r.n, r.r_lo, r.r_hi, r.primary_slot, r.pt, r.from_slot, r.ft);
			}
			if(fired_here) {
				for(size_t i = last + 1; i-- > 0;)
					if(i < national.size() && due(national[i], today))
						remove_at(national, i);
			}
			fired = fired || fired_here;
		}

		auto& provincial = ws.scheduled_provincial_events;
		if(!provincial.empty()) {
			size_t const last = provincial.size() - 1;
			bool fired_here = false;
			for(size_t i = last + 1; i-- > 0;) {
				if(!due(provincial[i], today))
					continue;
				auto const r = provincial[i];
				fired_here = true;
				// The word at offset 0 goes in as the event's second random value, the one at offset 4
				// as its first.
				if(r.e && r.p)
					trigger_provincial_event(ws, r.e, r.p, r.r_hi, r.r_lo, r.from_slot, r.ft);
			}
			if(fired_here) {
				for(size_t i = last + 1; i-- > 0;)
					if(i < provincial.size() && due(provincial[i], today))
						remove_at(provincial, i);
			}
			fired = fired || fired_here;
		}

		if(!fired)
			return;
	}
}

void fire_fixed_event(sys::state& ws, std::span<sys::fixed_event const> list, int32_t primary_slot, slot_type pt,
	dcon::nation_id n, int32_t from_slot, slot_type ft) {
	ENGINE_ASSERT(n, "an on-action list fires for an existing nation");
	// Kept between calls; the nested firing below comes after its last use.
	static std::vector<sys::fixed_event> kept;
	kept.clear();
	int32_t const primary = detail::slot_argument(primary_slot, pt);
	int32_t const from = detail::slot_argument(from_slot, ft);
	uint32_t sum = 0;
	for(auto const& entry : list) {
		if(!entry.condition || trigger::evaluate(ws, entry.condition, primary, n.index(), from)) {
			kept.push_back(entry);
			sum += entry.chance;
		}
	}
	// No entry, or only entries of weight 0: nothing to draw from.
	if(sum == 0)
		return;
	uint32_t const key = uint32_t(primary_slot) + uint32_t(ws.container.nation.owned_province_count[n]) * 8u;
	int32_t r = int32_t(rng::random64(ws, key) % uint64_t(sum));
	dcon::national_event_id chosen;
	for(auto const& entry : kept) {
		r -= int32_t(entry.chance);
		if(r < 0) {
			chosen = entry.id;
			break;
		}
	}
	if(chosen)
		trigger_national_event(ws, chosen, n, ws.current_date.to_raw_value(), uint32_t(primary_slot), primary_slot, pt,
			from_slot, ft);
}

void update_events(sys::state& ws) {
	poll_free_national_events(ws);
	poll_free_provincial_events(ws);
	resolve_expired_events(ws);
	fire_delayed_events(ws);
}

} // namespace event
