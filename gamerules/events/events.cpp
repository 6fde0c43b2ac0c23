// Firing events: the four trigger functions, the computer's option choice, the pending records and the
// copies for the local player's event windows.
#include "gamerules/events/events.hpp"

#include <deque>

#include "core/rng.hpp"
#include "core/state.hpp"
#include "gamerules/events/events_internal.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "platform/assertion.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace event {

// The whole list is scanned and event, nation and day must all match, so the same event scheduled
// for the same nation on another day does not count as pending.
bool event_is_pending(sys::state const& ws, dcon::national_event_id e, dcon::nation_id n, sys::date d) {
	if(ws.container.national_event.allow_multiple_instances.get(e))
		return false;
	for(auto const& r : ws.scheduled_national_events)
		if(r.e == e && r.n == n && r.date == d)
			return true;
	return false;
}

namespace detail {

// Only the first option is looked at: an event whose sole content sits in a later option still
// counts as empty. The trigger functions ask this before they post, mark or run anything, so an
// empty event leaves no trace.
bool is_empty(dcon::text_key name, dcon::effect_key immediate, options_t const& options) noexcept {
	return !name && !immediate && !options[0].name && !options[0].effect;
}

uint32_t choose_option(sys::state const& ws, options_t const& options, int32_t primary, int32_t this_slot, int32_t from_slot,
	uint32_t key) {
	// Options without an AI weight keep the 0 set here and add nothing to the sum.
	std::array<float, sys::max_event_options> weights{};
	float sum = 0.0f;
	for(uint32_t i = 0; i < sys::max_event_options; ++i) {
		if(options[i].ai_chance) {
			weights[i] = trigger::evaluate_multiplicative_modifier(ws, options[i].ai_chance, primary, this_slot, from_slot);
			sum += weights[i];
		}
	}
	// Written as a negated comparison so that a NaN sum also ends here, before the division by the
	// sum below.
	if(!(sum > 0.0f))
		return 0;
	// The draw lies in [0, 1): the largest value is 65535 / 65536, so x starts below the total of
	// the shares.
	float x = float(rng::random64(ws, key) & 0xFFFFu) / 65536.0f;
	for(uint32_t i = 0; i < sys::max_event_options; ++i) {
		if(!options[i].ai_chance)
			continue;
		// Each share is taken off x, and the option that brings it below 0 wins. With weights 3
		// and 1, a draw of 0.5 becomes -0.25 at option 0, which is chosen; a draw of 0.875 leaves
		// 0.125 there and becomes -0.125 at option 1. A weight of 0 leaves x unchanged and so is
		// not picked.
		x -= weights[i] / sum;
		if(x < 0.0f)
			return i;
	}
	// Reached when rounding in the divided weights leaves x at or just above 0 after the last
	// share.
	return 0;
}

} // namespace detail

namespace {

using detail::slot_argument;

// Runs the option chosen by weight for a receiver that no player controls.
void take_computer_option(sys::state& ws, detail::options_t const& options, int32_t primary, int32_t this_slot,
	int32_t from_slot, uint32_t key, uint32_t r_lo, uint32_t r_hi) {
	// The key only decides which option is drawn; r_lo and r_hi are the separate random values
	// handed to its effect. An option without an effect is a valid choice and does nothing.
	auto const chosen = detail::choose_option(ws, options, primary, this_slot, from_slot, key);
	if(auto const eff = options[chosen].effect)
		effect::execute(ws, eff, primary, this_slot, from_slot, r_lo, r_hi);
}

// Moves the copies waiting for room in an interface ring into it, oldest first, while it has room.
template<typename ring_type, typename record>
void flush(ring_type& ring, std::deque<record>& waiting) {
	// A copy leaves the deque only after the ring has accepted it, so a full ring loses nothing
	// and the order holds.
	while(!waiting.empty() && ring.push(waiting.front()))
		waiting.pop_front();
}

// The local player's event window hears of the record through its ring. The game thread never waits
// for the interface: a copy that finds the ring full waits behind the copies already waiting, and
// moves into the ring as it empties. A game without a local player pushes nothing.
template<typename ring_type, typename record>
void hand_to_interface(ring_type& ring, std::deque<record>& waiting, record const& r) {
	flush(ring, waiting);
	// The ring is tried only if the flush emptied the deque. Without that test, room freed just
	// after the flush would let the new record overtake older ones.
	if(!waiting.empty() || !ring.push(r))
		waiting.push_back(r);
}

// The body of an event's message: a copy of its record, whose event's name and description the
// interface writes with the substitutions of the day it fired.
notification::body_writer event_body(pending_event const& record) {
	// The record is captured by value because the trigger function's own record is a local that is
	// gone once it returns, while the message keeps the writer.
	return [record](sys::state& st, text::layout_base& w) {
		// With no describer installed the body stays empty.
		if(auto const write = st.message_describers.event_text)
			write(st, w, record);
	};
}

// The message of a new national event: a major event tells every player, another one only its
// receiver.
void post_national_message(sys::state& ws, bool is_major, dcon::nation_id n, pending_event const& record) {
	if(!notification::wanted(ws) || (!is_major && n != ws.local_player_nation))
		return;
	if(is_major)
		notification::post(ws, notification::message_type::major_event, "msg_m_event_title", event_body(record), n);
	else
		notification::post(ws, notification::message_type::national_event, "msg_n_event_title", event_body(record), n);
}

void post_provincial_message(sys::state& ws, dcon::nation_id owner, pending_event const& record) {
	// The null test matters for an unowned province: if the local player's nation is null too, the
	// comparison alone would take them for equal.
	if(!owner || owner != ws.local_player_nation)
		return;
	notification::post(ws, notification::message_type::province_event, "msg_p_event_title", event_body(record), owner);
}

int32_t index_of(dcon::nation_id n) noexcept {
	return n.index();
}

} // namespace

// The four ring and deque pairs are independent, so order is kept within one kind of event but not
// between kinds.
void flush_event_queues(sys::state& ws) {
	flush(ws.new_national_event_queue, ws.new_national_event_overflow);
	flush(ws.new_free_national_event_queue, ws.new_free_national_event_overflow);
	flush(ws.new_provincial_event_queue, ws.new_provincial_event_overflow);
	flush(ws.new_free_provincial_event_queue, ws.new_free_provincial_event_overflow);
}

void trigger_national_event(sys::state& ws, dcon::national_event_id e, dcon::nation_id n, uint32_t r_lo, uint32_t r_hi,
	int32_t primary_slot, slot_type pt, int32_t from_slot, slot_type ft) {
	ENGINE_ASSERT(e && n, "a national event fires for an existing event and nation");
	auto& c = ws.container;
	auto const& options = c.national_event.options[e];
	auto const immediate = c.national_event.immediate_effect[e];
	if(detail::is_empty(c.national_event.name[e], immediate, options))
		return;

	// The record carries r_hi + 1, the same second value the computer's option gets below, while
	// the immediate effect uses r_hi itself. With r_hi 7 the immediate effect runs with 7 and the
	// option with 8.
	pending_national_event const record{r_lo, r_hi + 1, primary_slot, from_slot, ws.current_date, e, n, pt, ft, 0};
	post_national_message(ws, c.national_event.is_major.get(e), n, pending_event(record));

	// The record keeps the raw slots with their types; only the values handed to the scripts are
	// converted.
	int32_t const primary = slot_argument(primary_slot, pt);
	int32_t const from = slot_argument(from_slot, ft);
	if(immediate)
		effect::execute(ws, immediate, primary, index_of(n), from, r_lo, r_hi);

	// Every player's nation gets a pending record, but only the local player's also goes to the
	// interface. This is read after the immediate effect has run.
	if(c.nation.is_player_controlled.get(n)) {
		ws.pending_national_events.push_back(record);
		if(n == ws.local_player_nation)
			hand_to_interface(ws.new_national_event_queue, ws.new_national_event_overflow, record);
		return;
	}
	// The key rests on receiver and event alone, so the pair meets the same draw however often it
	// fires in one day. Nation 3 and event 4 give 96 ^ 4 = 100.
	uint32_t const key = (uint32_t(n.index()) << 5) ^ uint32_t(e.index());
	take_computer_option(ws, c.national_event.options[e], primary, index_of(n), from, key, r_lo, r_hi + 1);
}

void trigger_national_event(sys::state& ws, dcon::free_national_event_id e, dcon::nation_id n, uint32_t r_lo, uint32_t r_hi) {
	ENGINE_ASSERT(e && n, "a national event fires for an existing event and nation");
	auto& c = ws.container;
	if(c.free_national_event.only_once.get(e) && c.free_national_event.has_been_triggered.get(e))
		return;
	auto const immediate = c.free_national_event.immediate_effect[e];
	if(detail::is_empty(c.free_national_event.name[e], immediate, c.free_national_event.options[e]))
		return;
	// Set for repeatable events too, though only only_once events consult it. It comes before the
	// immediate effect, so a nested firing of an only_once event would stop at the test above.
	c.free_national_event.has_been_triggered.set(e, true);

	pending_free_national_event const record{r_lo, r_hi + 1, ws.current_date, e, n};
	post_national_message(ws, c.free_national_event.is_major.get(e), n, pending_event(record));

	int32_t const self = index_of(n);
	if(immediate)
		effect::execute(ws, immediate, self, self, -1, r_lo, r_hi);

	if(c.nation.is_player_controlled.get(n)) {
		ws.pending_free_national_events.push_back(record);
		if(n == ws.local_player_nation)
			hand_to_interface(ws.new_free_national_event_queue, ws.new_free_national_event_overflow, record);
		return;
	}
	// Here the event is shifted and not the nation: event 5 and nation 2 give 40 ^ 2 = 42.
	uint32_t const key = (uint32_t(e.index()) << 3) ^ uint32_t(n.index());
	take_computer_option(ws, c.free_national_event.options[e], self, self, -1, key, r_lo, r_hi + 1);
}

void trigger_provincial_event(sys::state& ws, dcon::provincial_event_id e, dcon::province_id p, uint32_t r_lo, uint32_t r_hi,
	int32_t from_slot, slot_type ft) {
	ENGINE_ASSERT(e && p, "a provincial event fires for an existing event and province");
	auto& c = ws.container;
	auto const immediate = c.provincial_event.immediate_effect[e];
	if(detail::is_empty(c.provincial_event.name[e], immediate, c.provincial_event.options[e]))
		return;

	// The province fills both the primary and the this slot; its owner is not passed to the
	// scripts.
	int32_t const self = p.index();
	int32_t const from = slot_argument(from_slot, ft);
	if(immediate)
		effect::execute(ws, immediate, self, self, from, r_lo, r_hi);

	// The immediate effect may have changed hands: the owner after it receives and decides.
	auto const owner = c.province_ownership.nation[p];
	// Unlike the national records, this one keeps r_hi as it came, and the computer's option below
	// gets the same value.
	pending_provincial_event const record{r_lo, r_hi, from_slot, ws.current_date, e, p, ft, {}};
	post_provincial_message(ws, owner, pending_event(record));
	// An unowned province has nobody to ask, so its event falls through to the weighted choice.
	if(owner && c.nation.is_player_controlled.get(owner)) {
		ws.pending_provincial_events.push_back(record);
		if(owner == ws.local_player_nation)
			hand_to_interface(ws.new_provincial_event_queue, ws.new_provincial_event_overflow, record);
		return;
	}
	uint32_t const key = (uint32_t(p.index()) << 5) ^ uint32_t(e.index());
	take_computer_option(ws, c.provincial_event.options[e], self, self, from, key, r_lo, r_hi);
}

void trigger_provincial_event(sys::state& ws, dcon::free_provincial_event_id e, dcon::province_id p, uint32_t r_lo, uint32_t r_hi) {
	ENGINE_ASSERT(e && p, "a provincial event fires for an existing event and province");
	auto& c = ws.container;
	if(c.free_provincial_event.only_once.get(e) && c.free_provincial_event.has_been_triggered.get(e))
		return;
	auto const immediate = c.free_provincial_event.immediate_effect[e];
	if(detail::is_empty(c.free_provincial_event.name[e], immediate, c.free_provincial_event.options[e]))
		return;
	// Marked only once the event is known not to be empty, and before its effect runs, as for the
	// free national events.
	c.free_provincial_event.has_been_triggered.set(e, true);

	int32_t const self = p.index();
	if(immediate)
		effect::execute(ws, immediate, self, self, -1, r_lo, r_hi);

	// Read after the immediate effect, which may have given the province another owner.
	auto const owner = c.province_ownership.nation[p];
	pending_free_provincial_event const record{r_lo, r_hi, ws.current_date, e, p};
	post_provincial_message(ws, owner, pending_event(record));
	if(owner && c.nation.is_player_controlled.get(owner)) {
		ws.pending_free_provincial_events.push_back(record);
		if(owner == ws.local_player_nation)
			hand_to_interface(ws.new_free_provincial_event_queue, ws.new_free_provincial_event_overflow, record);
		return;
	}
	uint32_t const key = (uint32_t(p.index()) << 5) ^ uint32_t(e.index());
	take_computer_option(ws, c.free_provincial_event.options[e], self, self, -1, key, r_lo, r_hi);
}

} // namespace event
