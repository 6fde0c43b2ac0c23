// The alliance, military access, call-to-arms, answer, state transfer and release commands: their
// rules and effects.
#include "commands/alliances.hpp"

#include "core/definitions/cb_flags.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "gamerules/diplomacy/request_checks.hpp"
#include "commands/command_table.hpp"
#include "commands/commands.hpp"

namespace command {

namespace {

// Subtracts without looking at the balance, so affordability has to be settled beforehand by a
// validator that calls can_pay_diplomatic_cost.
void pay(sys::state& s, dcon::nation_id sender, float cost) {
	s.container.nation.diplomatic_points[sender] -= cost;
}

// The message comes in by value with at most its payload filled in (a war or a state). The four
// header fields are overwritten here, so a caller can't preset them.
void send_request(sys::state& s, diplomatic_message::type kind, dcon::nation_id from, dcon::nation_id to,
	diplomatic_message::message m = {}) {
	m.from = from;
	m.to = to;
	m.kind = kind;
	// The date is part of what an answer must match in execute_respond_to_diplomatic_message, so
	// it tells apart two requests of one kind between the same nations.
	m.when = s.current_date;
	diplomatic_message::post(s, m);
}

// The access messages' body line, once written: the title's "_1" key with x = sender and y = target.

void post_target(sys::state& s, command_type t, dcon::nation_id sender, dcon::nation_id target) {
	// Serves the commands whose payload is only the other nation. It checks no rule and changes
	// nothing but the queue.
	alliance_target_data d;
	d.target = target;
	add_to_command_queue(s, make_record(t, sender, d));
}

} // namespace

// Passing the nation instead of the payload selects the four-argument rule from
// request_checks.hpp, so this is not a recursive call. The same holds for the three adapters that
// follow.
bool can_ask_for_military_access(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d) {
	return can_ask_for_military_access(s, sender, d.target, false);
}
bool can_ask_for_alliance(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d) {
	return can_ask_for_alliance(s, sender, d.target, false);
}
bool can_call_to_arms(sys::state const& s, dcon::nation_id sender, call_to_arms_data const& d) {
	return can_call_to_arms(s, sender, d.target, d.war, false);
}
// Unlike the other three requests, this rule takes no final flag, and execute_state_transfer
// charges nothing for the offer.
bool can_state_transfer(sys::state const& s, dcon::nation_id sender, state_transfer_data const& d) {
	return can_state_transfer(s, sender, d.target, d.state);
}
// Refuses only the type of a free slot. Whether a matching request is still pending is found out
// on execution, where an answer without a match does nothing.
bool can_respond_to_diplomatic_message(sys::state const&, dcon::nation_id, diplomatic_answer_data const& d) {
	return d.type != 0;
}

// ---- validators

bool can_give_military_access(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	// A nation can't grant access to itself, and it must be able to afford the cost that
	// execute_give_military_access takes.
	if(sender == target || !can_pay_diplomatic_cost(s, sender, s.defines.givemilaccess_diplomatic_cost))
		return false;
	// The first nation passed to has_military_access is the one that may move, the second the one
	// whose land is crossed. Here that asks whether the target already has what would be granted.
	if(has_military_access(s, target, sender))
		return false;
	return !military::are_at_war(s, sender, target);
}

// For access the sender enjoys: the sender comes first in the has_military_access call. Compare
// can_cancel_given_military_access, where the two are swapped.
bool can_cancel_military_access(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(sender == target || !can_pay_diplomatic_cost(s, sender, s.defines.cancelaskmilaccess_diplomatic_cost))
		return false;
	return has_military_access(s, sender, target);
}

// For access the sender has granted to the target. Swapping the last call's arguments would test
// the opposite direction, since access is held one way and need not be mutual.
bool can_cancel_given_military_access(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(sender == target || !can_pay_diplomatic_cost(s, sender, s.defines.cancelgivemilaccess_diplomatic_cost))
		return false;
	return has_military_access(s, target, sender);
}

bool can_cancel_alliance(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(sender == target || !can_pay_diplomatic_cost(s, sender, s.defines.cancelalliance_diplomatic_cost))
		return false;
	if(!nations::are_allied(s, sender, target))
		return false;
	// A subject can't leave the alliance with its own ruler. The test runs one way only: a ruler
	// is not stopped here from ending the alliance with its subject.
	return s.container.nation_get_ruler(sender) != target;
}

bool can_release_subject(sys::state const& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const subject = d.target;
	// The sender is tested for null first, because a nation without a ruler yields a null ruler,
	// which would compare equal to a null sender. Releasing has no diplomatic cost.
	return sender && s.container.nation_get_ruler(subject) == sender;
}

// ---- executions

void execute_ask_for_military_access(sys::state& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	// The rules are not checked again here, unlike in execute_ask_for_alliance, so
	// can_ask_for_military_access has to hold before the call.
	pay(s, sender, s.defines.askmilaccess_diplomatic_cost);
	send_request(s, diplomatic_message::type::access_request, sender, target);
}

void execute_ask_for_alliance(sys::state& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	// Checked again because this function is also called directly, without the command's
	// validator. A refusal returns before any points are taken.
	if(!can_ask_for_alliance(s, sender, target, false))
		return;
	pay(s, sender, s.defines.alliance_diplomatic_cost);
	send_request(s, diplomatic_message::type::alliance_request, sender, target);
}

void execute_call_to_arms(sys::state& s, dcon::nation_id sender, call_to_arms_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::war_id const war = d.war;
	pay(s, sender, s.defines.callally_diplomatic_cost);
	diplomatic_message::message m;
	// The war travels in the message's payload, which send_request leaves as it is. The answer
	// later has to carry the same payload to match.
	diplomatic_message::set_war(m, war);
	send_request(s, diplomatic_message::type::call_ally_request, sender, target, m);
}

void execute_respond_to_diplomatic_message(sys::state& s, dcon::nation_id sender, diplomatic_answer_data const& d) {
	dcon::nation_id const from = d.from;
	uint8_t const type = d.type;
	bool const accept = d.accept != 0;
	// Kind, both nations, date and payload must all agree. Comparing slot.to with the sender means
	// that a nation can answer only requests addressed to itself.
	for(auto& slot : s.pending_diplomatic_messages) {
		if(uint8_t(slot.kind) != type || slot.from != from || slot.to != sender || slot.when != d.when ||
				slot.payload != d.payload)
			continue;
		// The slot is freed before the answer runs: what the answer does may post requests of its own
		// (into this slot, too) or free the requests that name a deleted peace offer.
		diplomatic_message::message const m = slot;
		// From here on the slot is blank, so accept and decline work from the copy m and not from
		// the slot.
		slot = diplomatic_message::message{};
		if(accept)
			diplomatic_message::accept(s, m);
		else
			diplomatic_message::decline(s, m);
		// One answer settles one request: an identical second one stays pending. If no slot
		// matches, the loop ends and nothing happens.
		return;
	}
}

void execute_give_military_access(sys::state& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	auto& con = s.container;
	// The target's access through the sender's land: its row is (source = target, target = sender).
	auto row = con.find_unilateral_relationship(sender, target);
	// The row is found or created before payment, so that a full table can't cost the sender
	// points for access that was never granted.
	if(!row)
		row = con.create_unilateral_relationship(sender, target);
	if(!row)
		return; // the relationship table is full: nothing is paid and nothing changes
	pay(s, sender, s.defines.givemilaccess_diplomatic_cost);
	military::give_military_access(s, target, sender);
	nations::adjust_relationship(s, sender, target, s.defines.givemilaccess_relation_on_accept);
}

// The sender is the one who loses access, hence sender first in remove_military_access.
// can_cancel_military_access must have passed, as points and relations change unconditionally.
void execute_cancel_military_access(sys::state& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	military::remove_military_access(s, sender, target);
	pay(s, sender, s.defines.cancelaskmilaccess_diplomatic_cost);
	nations::adjust_relationship(s, sender, target, s.defines.cancelaskmilaccess_relation_on_accept);
	notification::post(s, notification::message_type::mil_access_end, "msg_access_canceled_a_title",
		notification::nations_line(s, "msg_access_canceled_a_1", sender, target), sender, target);
}

void execute_cancel_given_military_access(sys::state& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	military::remove_military_access(s, target, sender);
	pay(s, sender, s.defines.cancelgivemilaccess_diplomatic_cost);
	nations::adjust_relationship(s, sender, target, s.defines.cancelgivemilaccess_relation_on_accept);
	// A player who withdraws the access is not notified of their own action. Only this message
	// depends on the local player; the changes above happen whoever the sender is.
	if(sender != s.local_player_nation)
		notification::post(s, notification::message_type::mil_access_end, "msg_access_canceled_b_title",
			notification::nations_line(s, "msg_access_canceled_b_1", sender, target), sender, target);
}

// Payment, relation change and the break itself are all unconditional, so can_cancel_alliance must
// hold beforehand.
void execute_cancel_alliance(sys::state& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const target = d.target;
	pay(s, sender, s.defines.cancelalliance_diplomatic_cost);
	nations::adjust_relationship(s, sender, target, s.defines.cancelalliance_relation_on_accept);
	nations::break_alliance(s, sender, target);
}

void execute_state_transfer(sys::state& s, dcon::nation_id sender, state_transfer_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::state_definition_id const state = d.state;
	// The braces build a state_transfer_data, which selects this command's own validator. An offer
	// that has become impossible since it was queued is dropped silently.
	if(!can_state_transfer(s, sender, { target, state }))
		return;
	diplomatic_message::message m;
	diplomatic_message::set_state(m, state);
	send_request(s, diplomatic_message::type::state_transfer, sender, target, m);
}

void execute_release_subject(sys::state& s, dcon::nation_id sender, alliance_target_data const& d) {
	dcon::nation_id const subject = d.target;
	// Repeats can_release_subject at the moment of execution, so a second release, or one queued
	// before the subject changed rulers, has no effect.
	if(sender && s.container.nation_get_ruler(subject) == sender)
		nations::release_vassal(s, subject);
}

// ---- posting

void post::ask_for_military_access(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post_target(s, command_type::ask_for_military_access, sender, target);
}
void post::ask_for_alliance(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post_target(s, command_type::ask_for_alliance, sender, target);
}
void post::call_to_arms(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::war_id war) {
	call_to_arms_data d;
	d.target = target;
	d.war = war;
	add_to_command_queue(s, make_record(command_type::call_to_arms, sender, d));
}
// The sender here is the nation that answers, that is, the request's receiver. Date and payload
// are copied unchanged from the request shown, because the execution looks for an exact match.
void post::respond_to_diplomatic_message(sys::state& s, dcon::nation_id sender, diplomatic_message::message const& request,
	bool accept) {
	diplomatic_answer_data d;
	d.from = request.from;
	d.type = uint8_t(request.kind);
	d.accept = uint8_t(accept ? 1 : 0);
	d.when = request.when;
	d.payload = request.payload;
	add_to_command_queue(s, make_record(command_type::respond_to_diplomatic_message, sender, d));
}
void post::give_military_access(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post_target(s, command_type::give_military_access, sender, target);
}
void post::cancel_military_access(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post_target(s, command_type::cancel_military_access, sender, target);
}
void post::cancel_given_military_access(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post_target(s, command_type::cancel_given_military_access, sender, target);
}
void post::cancel_alliance(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post_target(s, command_type::cancel_alliance, sender, target);
}
void post::state_transfer(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::state_definition_id state) {
	state_transfer_data d;
	d.target = target;
	d.state = state;
	add_to_command_queue(s, make_record(command_type::state_transfer, sender, d));
}
void post::release_subject(sys::state& s, dcon::nation_id sender, dcon::nation_id subject) {
	// The subject travels in the payload's target field, where can_release_subject and
	// execute_release_subject read it.
	post_target(s, command_type::release_subject, sender, subject);
}

} // namespace command
