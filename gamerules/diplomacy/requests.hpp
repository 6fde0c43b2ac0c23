// Diplomatic requests: what one nation asks of another (access, an alliance, a call to arms, backing a
// crisis side, peace, a crisis side with a war goal, a state) and what an answer does.
//
// A request to a nation no person plays is answered at once; one to a player's nation waits in the
// first free of the state's 128 pending slots until the player answers or 15 days pass, and a copy
// goes to the interface's request ring when the receiver is the local player's nation. That ring
// never makes the game thread wait: a copy that does not fit waits in a game-thread queue, flushed in
// order before the next copy is pushed and on every pass of the game loop. A game without a local
// player (headless) pushes nothing.
//
// The record (`diplomatic_message::message`, core/state_members.hpp) is stored raw in saves: payload
// bytes 0-11, the posting date, sender, receiver and the type byte. War and peace-offer ids take the
// first payload byte (their raw id value), a state definition the first two, a crisis side offer
// (`sys::crisis_join_offer`) the first ten.
#pragma once

#include "core/state.hpp"
#include "gamerules/notifications/notifications.hpp"

#include <cstdint>

namespace diplomatic_message {

// The request types, as stored in `message::kind`; `type::none` marks a free pending slot.
using enum type;
inline constexpr uint8_t type_count = 10;

// A pending request unanswered for this many days is declined.
inline constexpr int32_t expiry_days = 15;

// ---- payload fields

[[nodiscard]] dcon::war_id war_of(message const& m) noexcept;
void set_war(message& m, dcon::war_id w) noexcept;
[[nodiscard]] dcon::peace_offer_id peace_of(message const& m) noexcept;
void set_peace(message& m, dcon::peace_offer_id p) noexcept;
[[nodiscard]] dcon::state_definition_id state_of(message const& m) noexcept;
void set_state(message& m, dcon::state_definition_id d) noexcept;
[[nodiscard]] sys::crisis_join_offer crisis_offer_of(message const& m) noexcept;
void set_crisis_offer(message& m, sys::crisis_join_offer const& o) noexcept;

// ---- services

// Delivers a request: answered at once for a computer-run receiver; otherwise kept in the first free
// pending slot with today's date (dropped when all 128 are taken) and, for the local player's
// nation, shown through the request ring.
void post(sys::state& s, message const& m);
// Carries out an acceptance when the request is still valid (`can_accept`); frees no slot.
void accept(sys::state& s, message const& m);
// Carries out a refusal by type; frees no slot.
void decline(sys::state& s, message const& m);
// Whether the request is still valid, so that accepting it would act.
[[nodiscard]] bool can_accept(sys::state const& s, message const& m);
// A crisis peace offer between the two crisis leaders holds only goals that are at stake in the
// crisis, and the crisis is heating up.
[[nodiscard]] bool can_accept_crisis_peace_offer(sys::state const& s, dcon::nation_id from, dcon::nation_id to,
	dcon::peace_offer_id peace);
// The daily expiry, run right after the date advances: every pending request posted 15 or more days
// ago is declined and its slot freed, in slot order.
void decline_expired(sys::state& s);
// Moves the copies waiting for room in the request ring into it, oldest first, while it has room.
// The game loop calls it on every pass.
void flush_request_queue(sys::state& s);

// The computer player's answer to a request: yes for a player sender while the always-accept switch
// is on, else the computer players' judgement by type (a call to arms only while the call is still
// valid; a crisis side offer when it targets the receiver's rival or annexes or takes a state; a
// state transfer never). Also what the diplomacy window previews.
[[nodiscard]] bool ai_will_accept(sys::state const& s, message const& m);

// The bodies of an answered call to arms (`from` called `to` into the war): the war's name with its
// leaders, target and state as they are now, then the accepted or declined line naming both nations.
[[nodiscard]] notification::body_writer write_ally_call_accepted_text(sys::state const& s, dcon::nation_id from,
	dcon::nation_id to, dcon::war_id w);
[[nodiscard]] notification::body_writer write_ally_call_declined_text(sys::state const& s, dcon::nation_id from,
	dcon::nation_id to, dcon::war_id w);

} // namespace diplomatic_message
