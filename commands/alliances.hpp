// Commands of the agreements between two nations. Asking for military access, for an alliance, for
// an ally to join a war and offering a state post a diplomatic request that the other nation answers
// (respond_to_diplomatic_message); granting and cancelling access, cancelling an alliance and
// releasing a subject act at once.
#pragma once

#include "core/state.hpp"
#include "commands/payload_fields.hpp"
#include "gamerules/diplomacy/request_checks.hpp"
#include "gamerules/diplomacy/requests.hpp"

#include <array>
#include <cstdint>

namespace command {

// ask_for_military_access, ask_for_alliance, cancel_military_access, cancel_alliance,
// cancel_given_military_access, give_military_access, release_subject: the other nation.
struct alliance_target_data {
	dcon::nation_id target;
};
static_assert(sizeof(alliance_target_data) == 2);

// call_to_arms: the ally and the war.
struct call_to_arms_data {
	dcon::nation_id target;
	dcon::war_id war;
	uint8_t padding = 0;
};
static_assert(sizeof(call_to_arms_data) == 4);

// respond_to_diplomatic_message: the request's sender, its type and the answer (0 declines), with
// the request's date and payload, so that of two requests of one kind from one sender the one the
// player saw is answered.
struct diplomatic_answer_data {
	dcon::nation_id from;
	uint8_t type = 0;
	uint8_t accept = 0;
	sys::date when;
	std::array<uint8_t, 12> payload = {};
};
static_assert(sizeof(diplomatic_answer_data) == 20);

// state_transfer: the receiver and the state offered.
struct state_transfer_data {
	dcon::nation_id target;
	dcon::state_definition_id state;
};
static_assert(sizeof(state_transfer_data) == 4);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<alliance_target_data>{ COMMAND_FIELD(alliance_target_data, target) };
template<> inline constexpr field_list fields_of<call_to_arms_data>{
	COMMAND_FIELD(call_to_arms_data, target),
	COMMAND_FIELD(call_to_arms_data, war)
};
template<> inline constexpr field_list fields_of<diplomatic_answer_data>{
	COMMAND_FIELD(diplomatic_answer_data, from),
	COMMAND_SMALL_FIELD(diplomatic_answer_data, type, diplomatic_message::type_count - 1)
};
template<> inline constexpr field_list fields_of<state_transfer_data>{
	COMMAND_FIELD(state_transfer_data, target),
	COMMAND_FIELD(state_transfer_data, state)
};

// Validators (those of the four requests are in gamerules/diplomacy/request_checks.hpp; the
// commands' rules below are theirs with the cost paid).
[[nodiscard]] bool can_ask_for_military_access(sys::state const& s, dcon::nation_id sender,
	alliance_target_data const& d);
[[nodiscard]] bool can_ask_for_alliance(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d);
[[nodiscard]] bool can_call_to_arms(sys::state const& s, dcon::nation_id sender, call_to_arms_data const& d);
[[nodiscard]] bool can_state_transfer(sys::state const& s, dcon::nation_id sender, state_transfer_data const& d);
// An answer names a request type that exists (a free slot's type 0 is none).
[[nodiscard]] bool can_respond_to_diplomatic_message(sys::state const& s, dcon::nation_id sender,
	diplomatic_answer_data const& d);
[[nodiscard]] bool can_give_military_access(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d);
[[nodiscard]] bool can_cancel_military_access(sys::state const& s, dcon::nation_id sender,
	alliance_target_data const& d);
[[nodiscard]] bool can_cancel_given_military_access(sys::state const& s, dcon::nation_id sender,
	alliance_target_data const& d);
[[nodiscard]] bool can_cancel_alliance(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d);
// The subject's overlord is the sender.
[[nodiscard]] bool can_release_subject(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d);

// Pays and posts the access request.
void execute_ask_for_military_access(sys::state& s, dcon::nation_id sender, alliance_target_data const& d);
// Pays and posts the alliance request when it may still be asked (also called by the computer players).
void execute_ask_for_alliance(sys::state& s, dcon::nation_id sender, alliance_target_data const& d);
// Pays and posts the call to arms for the war.
void execute_call_to_arms(sys::state& s, dcon::nation_id sender, call_to_arms_data const& d);
// Accepts or declines the first pending request of that type from `from` to the sender, and frees its slot.
void execute_respond_to_diplomatic_message(sys::state& s, dcon::nation_id sender, diplomatic_answer_data const& d);
// Grants the target access through the sender's land.
void execute_give_military_access(sys::state& s, dcon::nation_id sender, alliance_target_data const& d);
// Gives up the sender's own access through the target.
void execute_cancel_military_access(sys::state& s, dcon::nation_id sender, alliance_target_data const& d);
// Withdraws the target's access through the sender's land.
void execute_cancel_given_military_access(sys::state& s, dcon::nation_id sender, alliance_target_data const& d);
// Ends the alliance of the pair.
void execute_cancel_alliance(sys::state& s, dcon::nation_id sender, alliance_target_data const& d);
// Posts the offer of the state when it may still be made; nothing is paid.
void execute_state_transfer(sys::state& s, dcon::nation_id sender, state_transfer_data const& d);
// Frees the subject when the sender still rules it.
void execute_release_subject(sys::state& s, dcon::nation_id sender, alliance_target_data const& d);

// Posts the command for the sender (interface thread).
namespace post {
void ask_for_military_access(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void ask_for_alliance(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void call_to_arms(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::war_id war);
void respond_to_diplomatic_message(sys::state& s, dcon::nation_id sender, diplomatic_message::message const& request,
	bool accept);
void give_military_access(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void cancel_military_access(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void cancel_given_military_access(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void cancel_alliance(sys::state& s, dcon::nation_id sender, dcon::nation_id target);
void state_transfer(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::state_definition_id state);
void release_subject(sys::state& s, dcon::nation_id sender, dcon::nation_id subject);
} // namespace post

} // namespace command
