// The rules of events: firing the four kinds of event, the records of events that wait for a
// player's choice or for their day, the daily polling of the free events and the on-action picks.
#pragma once
#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/dates.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state_members.hpp"

#include <cstdint>
#include <span>

namespace sys {
struct state;
}

namespace event {

// Whether national event `e` already waits among the scheduled events for nation `n` on day `d`; an
// event that allows several instances never waits in this sense, so it is scheduled every time.
[[nodiscard]] bool event_is_pending(sys::state const& ws, dcon::national_event_id e, dcon::nation_id n, sys::date d);

// ---- firing (slots are 0-based object indices; a slot of type none is passed on as -1)

// Moves the copies of new events waiting for room in the interface's rings into them, oldest first,
// while they have room. The game loop calls it on every pass.
void flush_event_queues(sys::state& ws);

// Fires fixed national event `e` for `n`: message, immediate effect (first value r_lo, second r_hi),
// then a pending record for a player's nation or an option chosen at once for a computer's.
void trigger_national_event(sys::state& ws, dcon::national_event_id e, dcon::nation_id n, uint32_t r_lo, uint32_t r_hi,
	int32_t primary_slot, slot_type pt, int32_t from_slot, slot_type ft);
// Fires free national event `e` for `n` (once per game when it is only_once), as the fixed one with
// n as primary and no from slot.
void trigger_national_event(sys::state& ws, dcon::free_national_event_id e, dcon::nation_id n, uint32_t r_lo, uint32_t r_hi);
// Fires fixed provincial event `e` in `p` (first random value r_lo, second r_hi, as the national ones).
// The immediate effect runs before the province's owner (who then receives and decides the event) is read.
void trigger_provincial_event(sys::state& ws, dcon::provincial_event_id e, dcon::province_id p, uint32_t r_lo, uint32_t r_hi,
	int32_t from_slot, slot_type ft);
// Fires free provincial event `e` in `p` (once per game when it is only_once).
void trigger_provincial_event(sys::state& ws, dcon::free_provincial_event_id e, dcon::province_id p, uint32_t r_lo, uint32_t r_hi);

// ---- the daily step and its parts

// The daily event step: polls today's slice of the free national and provincial events, resolves
// events left unanswered for 30 days, then fires the delayed events that are due.
void update_events(sys::state& ws);
// Polls today's thirty-second of the free national events against every nation and fires the winners.
void poll_free_national_events(sys::state& ws);
// Polls today's thirty-second of the free provincial events against every owned land province.
void poll_free_provincial_events(sys::state& ws);
// Takes the first option of every pending event fired 30 or more days ago and drops its record.
void resolve_expired_events(sys::state& ws);
// Fires and removes every scheduled event whose day has come, in passes, until a pass fires nothing
// (at most the define's number of passes). Also run after the event-choice and decision commands.
void fire_delayed_events(sys::state& ws);
// Picks at most one event of an on-action list by weight among the entries whose condition holds for
// (primary, n, from) and fires it for `n`; a list whose kept weights sum to 0 fires nothing.
void fire_fixed_event(sys::state& ws, std::span<sys::fixed_event const> list, int32_t primary_slot, slot_type pt,
	dcon::nation_id n, int32_t from_slot, slot_type ft);
// The quarterly and yearly pulses: one pick of the on-action list for every nation that owns a
// province, in id order, with the nation as the event's nation and no from slot.
void fire_pulse(sys::state& s, std::span<sys::fixed_event const> list);

// The indices [first, last) of the `count` free events that today polls.
struct slice {
	uint32_t first = 0;
	uint32_t last = 0;
};
[[nodiscard]] slice polling_slice(uint32_t count, sys::date today) noexcept;

} // namespace event
