// Effects that schedule a national or provincial event for a later day or for today. They never fire
// the event: they append a record that the daily event update fires when its day has come. The
// record keeps the effect's `this` slot, with its kind, as the event's `from`, and two random words
// for the event's own draws. They draw nothing.
#include "gamerules/events/events.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// The day of a code with a day count (payload word 2), or today.
template<bool with_days>
sys::date event_day(sys::state const& ws, uint16_t const* node) noexcept {
	return with_days ? ws.current_date + int32_t(node[2]) : ws.current_date;
}

// A national event for `n` (none: nothing), unless it already waits for that nation and day.
void schedule_national(sys::state& ws, dcon::nation_id n, uint16_t const* node, sys::date day, int32_t t, event::slot_type tk,
	uint32_t first, uint32_t second) {
	auto const e = dcon::national_event_id(dcon::national_event_id::value_base_t(node[1]));
	if(!n || event::event_is_pending(ws, e, n, day))
		return;
	event::scheduled_national_event r;
	r.r_lo = first;
	r.r_hi = second;
	r.primary_slot = n.index();
	r.from_slot = t;
	r.date = day;
	r.e = e;
	r.n = n;
	r.pt = event::slot_type::nation;
	r.ft = tk;
	ws.scheduled_national_events.push_back(r);
}

void schedule_provincial(sys::state& ws, dcon::province_id p, uint16_t const* node, sys::date day, int32_t t,
	event::slot_type tk, uint32_t first, uint32_t second) {
	if(!p)
		return;
	event::scheduled_provincial_event r;
	r.r_lo = first;
	r.r_hi = second;
	r.from_slot = t;
	r.date = day;
	r.e = dcon::provincial_event_id(dcon::provincial_event_id::value_base_t(node[1]));
	r.p = p;
	r.ft = tk;
	ws.scheduled_provincial_events.push_back(r);
}

} // namespace

// For the primary nation; the record's words are (second value + 1, first value).
#define EFFECT_COUNTRY_EVENT(name, days, kind)                                                                          \
	EFFECT_RUN(name) {                                                                                                  \
		schedule_national(ws, nation_slot(ws, p), node, event_day<days>(ws, node), t, event::slot_type::kind, r_hi + 1, \
			r_lo);                                                                                                      \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(name)
// For the owner of the primary province; the record's words are (first value + 1, second value).
#define EFFECT_OWNER_EVENT(name, days, kind)                                                                            \
	EFFECT_RUN(name) {                                                                                                  \
		auto const province = province_slot(ws, p);                                                                     \
		auto const owner = province_owner(ws, province);                                                                \
		schedule_national(ws, owner, node, event_day<days>(ws, node), t, event::slot_type::kind, r_lo + 1, r_hi);       \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(name)
// For the primary province, with no test for an event already waiting.
#define EFFECT_PROVINCE_EVENT(name, days, kind)                                                                         \
	EFFECT_RUN(name) {                                                                                                  \
		schedule_provincial(ws, province_slot(ws, p), node, event_day<days>(ws, node), t, event::slot_type::kind,       \
			r_hi + 1, r_lo);                                                                                            \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(name)

EFFECT_COUNTRY_EVENT(country_event_this_nation, true, nation)
EFFECT_COUNTRY_EVENT(country_event_immediate_this_nation, false, nation)
EFFECT_COUNTRY_EVENT(country_event_this_state, true, state)
EFFECT_COUNTRY_EVENT(country_event_immediate_this_state, false, state)
EFFECT_COUNTRY_EVENT(country_event_this_province, true, province)
EFFECT_COUNTRY_EVENT(country_event_immediate_this_province, false, province)
EFFECT_COUNTRY_EVENT(country_event_this_pop, true, pop)
EFFECT_COUNTRY_EVENT(country_event_immediate_this_pop, false, pop)
EFFECT_OWNER_EVENT(country_event_province_this_nation, true, nation)
EFFECT_OWNER_EVENT(country_event_immediate_province_this_nation, false, nation)
EFFECT_OWNER_EVENT(country_event_province_this_state, true, state)
EFFECT_OWNER_EVENT(country_event_immediate_province_this_state, false, state)
EFFECT_OWNER_EVENT(country_event_province_this_province, true, province)
EFFECT_OWNER_EVENT(country_event_immediate_province_this_province, false, province)
EFFECT_OWNER_EVENT(country_event_province_this_pop, true, pop)
EFFECT_OWNER_EVENT(country_event_immediate_province_this_pop, false, pop)
EFFECT_PROVINCE_EVENT(province_event_this_nation, true, nation)
EFFECT_PROVINCE_EVENT(province_event_immediate_this_nation, false, nation)
EFFECT_PROVINCE_EVENT(province_event_this_state, true, state)
EFFECT_PROVINCE_EVENT(province_event_immediate_this_state, false, state)
EFFECT_PROVINCE_EVENT(province_event_this_province, true, province)
EFFECT_PROVINCE_EVENT(province_event_immediate_this_province, false, province)
EFFECT_PROVINCE_EVENT(province_event_this_pop, true, pop)
EFFECT_PROVINCE_EVENT(province_event_immediate_this_pop, false, pop)

#undef EFFECT_COUNTRY_EVENT
#undef EFFECT_OWNER_EVENT
#undef EFFECT_PROVINCE_EVENT

} // namespace effect
