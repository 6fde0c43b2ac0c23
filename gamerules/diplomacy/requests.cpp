// Diplomatic requests: the payload fields, posting into the pending slots and the request ring (with
// its game-thread queue for copies that do not fit), validity, acceptance, refusal and expiry.
#include "gamerules/diplomacy/requests.hpp"

#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/alliances.hpp"
#include "gamerules/ai/casus_belli.hpp"
#include "gamerules/ai/crisis.hpp"
#include "gamerules/ai/peace.hpp"
#include "gamerules/diplomacy/request_checks.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "platform/assertion.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

#include <cstring>
#include <deque>
#include <vector>

namespace diplomatic_message {

// The setters below copy the whole struct over the payload, which holds 12 bytes. A larger struct
// could write past it, and a changed layout would misread requests already stored in saves.
static_assert(sizeof(sys::crisis_join_offer) == 10, "a crisis side offer fills payload bytes 0 to 9");
static_assert(sizeof(dcon::war_id) == 1 && sizeof(dcon::peace_offer_id) == 1,
	"war and peace-offer ids travel in one payload byte");

// ---- payload fields

dcon::war_id war_of(message const& m) noexcept {
	// The same payload bytes serve every request type, and nothing here checks which one was
	// written. Read a field only after the message's kind says that it is the one stored.
	return dcon::war_id(m.payload[0]);
}
void set_war(message& m, dcon::war_id w) noexcept {
	m.payload[0] = w.value;
}
dcon::peace_offer_id peace_of(message const& m) noexcept {
	return dcon::peace_offer_id(m.payload[0]);
}
void set_peace(message& m, dcon::peace_offer_id p) noexcept {
	m.payload[0] = p.value;
}
// The payload is a plain byte array, so the two bytes are copied out rather than read through a
// cast pointer, which would break aliasing and perhaps alignment rules. set_state writes them in
// the same native byte order.
dcon::state_definition_id state_of(message const& m) noexcept {
	uint16_t v = 0;
	std::memcpy(&v, m.payload.data(), sizeof(v));
	return dcon::state_definition_id(v);
}
void set_state(message& m, dcon::state_definition_id d) noexcept {
	uint16_t const v = d.value;
	std::memcpy(m.payload.data(), &v, sizeof(v));
}
sys::crisis_join_offer crisis_offer_of(message const& m) noexcept {
	sys::crisis_join_offer o;
	std::memcpy(&o, m.payload.data(), sizeof(o));
	return o;
}
// Fills bytes 0 to 9 and leaves the last two payload bytes as they were.
void set_crisis_offer(message& m, sys::crisis_join_offer const& o) noexcept {
	std::memcpy(m.payload.data(), &o, sizeof(o));
}

namespace {

// A copy for the local player's request popups: behind every copy still waiting, never blocking.
void push_copy(sys::state& s, message const& m) {
	// Older copies get the free room first. If some still wait afterwards, the new one is not even
	// tried on the ring, since it could overtake them. With three waiting and room for two, the
	// flush moves two, and the new copy lines up behind the third.
	flush_request_queue(s);
	if(!s.diplomatic_request_overflow.empty() || !s.diplomatic_request_queue.push(m))
		s.diplomatic_request_overflow.push_back(m);
}

// ---- helpers

bool is_crisis_leader(sys::state const& s, dcon::nation_id n) {
	// The test of n matters while a side has no leader yet: a null nation would otherwise equal
	// the null leader and pass as one.
	return n && (n == s.crisis_state.primary_attacker || n == s.crisis_state.primary_defender);
}

// The listed crisis participant of nation n; none when the list (ended by its first empty entry or
// by its end) does not hold it.
sys::crisis_participant const* find_participant(sys::state const& s, dcon::nation_id n) {
	// The entries are packed from the front, so the first empty one ends the search. The returned
	// pointer refers into the crisis state itself and shows later changes to that entry.
	for(auto const& p : s.crisis_state.participants) {
		if(!p.id)
			return nullptr;
		if(p.id == n)
			return &p;
	}
	return nullptr;
}

// All five fields must agree. Two goals with the same target and type but a different state, for
// instance, are different goals.
bool same_goal(sys::crisis_join_offer const& o, dcon::nation_id target, dcon::state_definition_id state,
	dcon::national_identity_id tag, dcon::nation_id secondary, dcon::cb_type_id cb) {
	return o.target == target && o.wargoal_state == state && o.wargoal_tag == tag &&
		o.wargoal_secondary_nation == secondary && o.wargoal_type == cb;
}

// The sender leads one side and offers the receiver a war goal in return for joining it. Each step
// below drops an offer that the crisis has outgrown since it was posted.
bool take_side_offer_valid(sys::state const& s, message const& m) {
	auto const& con = s.container;
	auto const& crisis = s.crisis_state;
	if(!nations::crisis_heating_up(s) || !is_crisis_leader(s, m.from))
		return false;
	auto const offer = crisis_offer_of(m);
	if(offer.target == m.to || offer.target == m.from)
		return false;
	// The receiver must be listed and still uncommitted. Joining clears merely_interested, so a
	// second offer to the same nation fails here once the first has been accepted.
	auto const* receiver = find_participant(s, m.to);
	if(!receiver || !receiver->merely_interested)
		return false;
	// The goal must be aimed at a nation that has already taken a side; one that is merely
	// interested is no opponent yet.
	auto const* target = find_participant(s, offer.target);
	if(!target || target->merely_interested)
		return false;
	// Refuses a target on the sender's own side. If the target supports the attacker, an offer
	// from the primary attacker fails here and one from the primary defender goes on.
	if(target->supports_attacker ? m.from == crisis.primary_attacker : m.from == crisis.primary_defender)
		return false;
	// The always flag lets a war goal type through whatever its other bits say. Without it, a type
	// flagged is_not_constructing_cb cannot be offered.
	uint32_t const bits = con.cb_type.type_bits[offer.wargoal_type];
	if((bits & military::cb_flag::always) == 0 && (bits & military::cb_flag::is_not_constructing_cb) != 0)
		return false;
	// The conditions are tested with the receiver as the nation pressing the goal, because the
	// goal becomes the receiver's when it joins.
	return military::cb_instance_conditions_satisfied(s, m.to, offer.target, offer.wargoal_type, offer.wargoal_state,
		offer.wargoal_tag, offer.wargoal_secondary_nation);
}

// A goal of the offer is the crisis's own: the colonial goal between the two colonising nations, or
// the liberation of the crisis state by the primary attacker.
bool is_crisis_own_goal(sys::state const& s, dcon::wargoal_id g) {
	auto const& con = s.container;
	auto const& crisis = s.crisis_state;
	auto const adder = con.wargoal.added_by[g];
	auto const target = con.wargoal.target_nation[g];
	auto const cb = con.wargoal.type[g];
	if(crisis.type == 3) {
		auto const colonies = con.colonization_of_state(crisis.colony);
		// The size test comes first and guards the reads of colonies[0] and colonies[1] below.
		if(colonies.size() < 2 || con.wargoal.associated_state[g] != crisis.colony ||
			cb != s.military_definitions.crisis_colony)
			return false;
		auto const first = con.colonization.colonizer[colonies[0]];
		auto const second = con.colonization.colonizer[colonies[1]];
		// Either coloniser may be the one pressing the claim, but it must be against the other; a
		// goal involving a third nation fails.
		return (adder == first && target == second) || (adder == second && target == first);
	}
	// The crisis holds a state instance while the goal holds a state definition, hence the lookup
	// through the instance. The target is compared with the state's present owner, so the goal
	// stops matching if the state changes hands.
	if(crisis.type == 2) {
		return adder == crisis.primary_attacker && cb == s.military_definitions.crisis_liberate &&
			con.wargoal.associated_tag[g] == crisis.liberation_tag &&
			con.wargoal.associated_state[g] == con.state_instance.definition[crisis.state] &&
			target == con.state_ownership.nation[crisis.state];
	}
	return false;
}

// A goal counts when the nation that added it is a participant and the goal equals, field by
// field, the offer that nation joined with. The same goal added by another nation does not match.
bool goal_joined_by_participant(sys::state const& s, dcon::wargoal_id g) {
	auto const& con = s.container;
	for(auto const& p : s.crisis_state.participants) {
		if(!p.id)
			return false;
		if(p.id == con.wargoal.added_by[g] &&
			same_goal(p.joined_with_offer, con.wargoal.target_nation[g], con.wargoal.associated_state[g],
				con.wargoal.associated_tag[g], con.wargoal.secondary_nation[g], con.wargoal.type[g]))
			return true;
	}
	return false;
}

// A backing request still concerns the crisis: it looks for a leader of the side asked for and has none
// yet. An answer that arrives after that (the crisis found its leader, moved on or ended) would name a
// leader of another crisis or ask the next great power of one that is not looking.
bool backing_still_sought(sys::state const& s, message const& m) {
	auto const& crisis = s.crisis_state;
	if(crisis.type == 0)
		return false;
	if(m.kind == be_crisis_primary_attacker)
		return crisis.phase == 1 && !crisis.primary_attacker;
	// Every kind other than the attacker request ends up here, so callers must pass only the two
	// backing kinds.
	return crisis.phase == 2 && !crisis.primary_defender;
}

// The request names a peace offer still standing between its two nations.
bool offer_between(sys::state const& s, dcon::peace_offer_id p, dcon::nation_id from, dcon::nation_id to) {
	// The id is checked for null and validity before its rows are read. Comparing both nations
	// also catches an id that was freed and now belongs to an offer between others.
	auto const& con = s.container;
	return p && con.peace_offer_is_valid(p) && con.pending_peace_offer.nation[p] == from && con.peace_offer.target[p] == to;
}


// Moves only the provinces of the state that the giver owns at this moment; those of third nations
// stay where they are.
void transfer_state(sys::state& s, dcon::state_definition_id d, dcon::nation_id from, dcon::nation_id to) {
	auto& con = s.container;
	// Membership in a state definition never changes with ownership: the list is stable while provinces move.
	for(auto p : con.abstract_state_membership_of_state(d)) {
		if(con.province_ownership.nation[p] == from)
			(void)provinces::change_province_owner(s, p, to); // a refused move (no free state row) keeps the province
	}
	// The derived data is brought up to date once, after the last province has moved, instead of
	// after each one. The two refreshes below run only when something has marked their data stale.
	provinces::update_connected_regions(s);
	if(s.province_statistics_dirty) {
		s.province_statistics_dirty = 0;
		provinces::update_nation_province_statistics(s);
	}
	if(s.relation_counts_dirty) {
		s.relation_counts_dirty = 0;
		nations::update_relation_counts(s);
	}
}

// Relies on can_accept having passed just before: the sender leads a side and the receiver is an
// uncommitted participant.
void join_crisis_side(sys::state& s, message const& m) {
	auto& crisis = s.crisis_state;
	auto const offer = crisis_offer_of(m);
	for(auto& p : crisis.participants) {
		if(!p.id)
			return; // the list ended: the receiver never declared interest, nothing joins and nothing costs
		if(p.id != m.to)
			continue;
		p.merely_interested = 0;
		// The receiver takes the sender's side. A sender that is not the primary attacker is taken
		// to be the primary defender, which the validity check guarantees.
		p.supports_attacker = uint8_t(m.from == crisis.primary_attacker ? 1 : 0);
		p.joined_with_offer = offer;
		break;
	}
	auto const& con = s.container;
	uint32_t const bits = con.cb_type.type_bits[offer.wargoal_type];
	// Either flag makes the goal free of infamy. Otherwise the leader who made the offer pays, not
	// the nation that receives the goal: a type worth 10 infamy with a multiplier of 0.5 adds 5 to
	// the sender.
	float const infamy = (bits & (military::cb_flag::always | military::cb_flag::is_not_constructing_cb)) != 0
		? 0.0f
		: military::cb_infamy(s, offer.wargoal_type);
	if(m.from)
		s.container.nation.infamy[m.from] += infamy * s.defines.crisis_wargoal_infamy_mult;
}

// A crisis backer's body: one line naming the nation that now leads its side (x).
notification::body_writer backer_body(sys::state const& s, char const* key, dcon::nation_id backer) {
	// The nation's identity is captured now, because the text is written when the message is shown
	// and the nation may have changed by then. The key is kept as a bare pointer, so it must
	// outlive the writer; the callers pass string literals.
	return [key, who = notification::identity_at_posting(s, backer)](sys::state& st, text::layout_base& w) {
		text::add_line_with_variable(st, w, key, text::variable::x, who);
	};
}

} // namespace

// ---- services

void flush_request_queue(sys::state& s) {
	// A copy leaves the queue only after the ring has taken it. When the ring is full the push
	// fails, the loop ends and that copy stays at the front for the next call.
	auto& waiting = s.diplomatic_request_overflow;
	while(!waiting.empty() && s.diplomatic_request_queue.push(waiting.front()))
		waiting.pop_front();
}

bool ai_will_accept(sys::state const& s, message const& m) {
	auto const& con = s.container;
	// The switch overrides only the computer's judgement. The answer still goes through accept,
	// which tests validity again, so an outdated or impossible request is not carried out by it.
	if(m.from && con.nation.is_player_controlled.get(m.from) && s.console_cheats.always_accept_deals)
		return true;
	switch(m.kind) {
	case access_request:
		// The receiver is passed first here and in the calls below, since it is the nation
		// deciding; the message itself names the sender first.
		return ai::will_grant_access(s, m.to, m.from);
	case alliance_request:
		return ai::will_accept_alliance(s, m.to, m.from);
	case call_ally_request: {
		auto const w = war_of(m);
		// This check also establishes that the war exists and that the sender fights in it, which
		// the role lookup below depends on.
		if(!command::can_call_to_arms(s, m.from, m.to, w, true))
			return false;
		return ai::will_join_war(s, m.to, w, military::get_role(s, w, m.from) == military::war_role::attacker);
	}
	case be_crisis_primary_defender:
		return ai::will_be_crisis_defender(s, m.to);
	case be_crisis_primary_attacker:
		return ai::will_be_crisis_attacker(s, m.to);
	case peace_offer:
		return ai::will_accept_peace_offer(s, m.to, m.from, peace_of(m));
	case take_crisis_side_offer: {
		auto const offer = crisis_offer_of(m);
		// The null test keeps a receiver without a rival from matching an offer without a target.
		if(offer.target && con.nation.ai_rival[m.to] == offer.target)
			return true;
		uint32_t const bits = con.cb_type.type_bits[offer.wargoal_type];
		return (bits & (military::cb_flag::po_annex | military::cb_flag::po_demand_state)) != 0;
	}
	case crisis_peace_offer:
		return ai::will_accept_crisis_peace_offer(s, m.to, peace_of(m));
	// No computer-run nation agrees to a transfer; can_state_transfer requires a player at both
	// ends anyway.
	case state_transfer:
	case none:
		return false;
	}
	return false;
}

// Routes a request by its receiver: a computer-run nation answers within this call, while a
// player's nation gets a pending slot. The sender's checks and costs are not handled here.
void post(sys::state& s, message const& m) {
	ENGINE_ASSERT(m.to && m.kind != type::none && uint8_t(m.kind) < type_count, "a request needs a receiver and a type");
	auto const& con = s.container;
	if(!con.nation.is_player_controlled.get(m.to)) {
		if(ai_will_accept(s, m))
			accept(s, m);
		else
			decline(s, m);
		return;
	}
	for(auto& slot : s.pending_diplomatic_messages) {
		if(slot.kind != type::none)
			continue;
		slot = m;
		// The game's date replaces whatever the caller put in the message, so the expiry period
		// runs from the day of posting.
		slot.when = s.current_date;
		// The record is saved raw and compared byte by byte in decline_expired, so leftover bytes
		// are cleared.
		slot.padding = {};
		// The stored slot is copied, not the caller's message, so the popup gets the stamped date
		// too.
		if(s.local_player_nation && slot.to == s.local_player_nation)
			push_copy(s, slot);
		return;
	}
	// Every pending slot is taken: the request is dropped.
}

bool can_accept_crisis_peace_offer(sys::state const& s, dcon::nation_id from, dcon::nation_id to,
	dcon::peace_offer_id peace) {
	auto const& con = s.container;
	// The two leaders must be different nations, so the offer runs from one side's leader to the
	// other's.
	if(!nations::crisis_heating_up(s) || from == to || !is_crisis_leader(s, from) || !is_crisis_leader(s, to))
		return false;
	if(!offer_between(s, peace, from, to) || !con.peace_offer.is_crisis_offer.get(peace))
		return false;
	// One goal foreign to the crisis spoils the whole offer. An offer without any items passes, as
	// there is nothing to object to. An item carries the same raw id as its war goal, hence the
	// direct conversion.
	for(auto item : con.peace_offer_item_of_peace_offer(peace)) {
		auto const g = dcon::wargoal_id(item.value);
		if(!goal_joined_by_participant(s, g) && !is_crisis_own_goal(s, g))
			return false;
	}
	return true;
}

// Asks the same rules as when the request was posted, but with the cost ignored for the types that
// have one. Days may have passed since, and wars, alliances or the crisis may have changed.
bool can_accept(sys::state const& s, message const& m) {
	auto const& con = s.container;
	switch(uint8_t(m.kind)) {
	case uint8_t(access_request):
		return m.from && m.to && command::can_ask_for_military_access(s, m.from, m.to, true);
	case uint8_t(alliance_request):
		return m.from && m.to && command::can_ask_for_alliance(s, m.from, m.to, true);
	case uint8_t(call_ally_request):
		return m.from && m.to && command::can_call_to_arms(s, m.from, m.to, war_of(m), true);
	// Crisis offers share the peace-offer ids but have a request type of their own, so one
	// arriving as an ordinary peace offer is refused. offer_between runs first because the flag
	// may only be read from a valid id.
	case uint8_t(peace_offer): {
		auto const p = peace_of(m);
		return offer_between(s, p, m.from, m.to) && !con.peace_offer.is_crisis_offer.get(p) &&
			military::can_accept_peace_offer(s, p);
	}
	case uint8_t(be_crisis_primary_defender):
	case uint8_t(be_crisis_primary_attacker):
		return backing_still_sought(s, m);
	case uint8_t(take_crisis_side_offer):
		return take_side_offer_valid(s, m);
	case uint8_t(crisis_peace_offer):
		return can_accept_crisis_peace_offer(s, m.from, m.to, peace_of(m));
	case uint8_t(state_transfer):
		return m.from && m.to && command::can_state_transfer(s, m.from, m.to, state_of(m));
	// A type byte that matches no case counts as acceptable, but accept then finds no case for it
	// either and changes nothing.
	default:
		return true;
	}
}

void accept(sys::state& s, message const& m) {
	// A request that no longer holds is dropped silently: accepting it neither acts nor counts as
	// a refusal.
	if(!can_accept(s, m))
		return;
	auto const& d = s.defines;
	switch(uint8_t(m.kind)) {
	case uint8_t(access_request):
		nations::adjust_relationship(s, m.from, m.to, d.askmilaccess_relation_on_accept);
		military::give_military_access(s, m.from, m.to);
		notification::post(s, notification::message_type::mil_access_start, "msg_access_granted_title",
			notification::nations_line(s, "msg_access_granted_1", m.from, m.to), m.to, m.from);
		break;
	case uint8_t(alliance_request):
		nations::adjust_relationship(s, m.from, m.to, d.alliance_relation_on_accept);
		nations::make_alliance(s, m.from, m.to);
		break;
	case uint8_t(call_ally_request): {
		auto const w = war_of(m);
		// The called nation joins the caller's side. can_accept has just confirmed that the caller
		// has a role in this war, so not being an attacker means being a defender.
		military::add_to_war(s, w, m.to, military::is_attacker(s, w, m.from), false);
		nations::adjust_relationship(s, m.from, m.to, d.callally_relation_on_accept);
		notification::post(s, notification::message_type::ally_called_accepted, "msg_ally_call_accepted_title",
			write_ally_call_accepted_text(s, m.from, m.to, w), m.to, m.from);
		break;
	}
	case uint8_t(be_crisis_primary_defender):
		nations::add_as_primary_crisis_defender(s, m.to);
		notification::post(s, notification::message_type::crisis_defender_backer, "msg_crisis_defender_title",
			backer_body(s, "msg_crisis_defender_1", m.to), m.to);
		break;
	case uint8_t(be_crisis_primary_attacker):
		nations::add_as_primary_crisis_attacker(s, m.to);
		notification::post(s, notification::message_type::crisis_attacker_backer, "msg_crisis_attacker_title",
			backer_body(s, "msg_crisis_attacker_1", m.to), m.to);
		break;
	case uint8_t(peace_offer):
		military::accept_peace_offer(s, peace_of(m));
		break;
	case uint8_t(take_crisis_side_offer):
		join_crisis_side(s, m);
		notification::post(
			s, notification::message_type::crisis_join_offer_accepted, "msg_crisis_joffer_accepted",
			notification::nations_line(s, "msg_crisis_joffer_accepted_1", m.from, m.to), m.to, m.from);
		break;
	// The order matters: the terms are carried out while the offer still exists, then the offer is
	// deleted, and only then is the crisis they settle cleared away.
	case uint8_t(crisis_peace_offer): {
		auto const p = peace_of(m);
		military::accept_peace_offer(s, p);
		military::cleanup_peace_offer(s, p);
		nations::cleanup_crisis(s);
		notification::post(
			s, notification::message_type::crisis_resolution_accepted, "msg_crisis_settled_title",
			notification::nations_line(s, "msg_crisis_settled_1", m.from, m.to), m.to, m.from);
		break;
	}
	case uint8_t(state_transfer):
		transfer_state(s, state_of(m), m.from, m.to);
		break;
	default:
		break;
	}
}

void decline(sys::state& s, message const& m) {
	auto& con = s.container;
	auto const& d = s.defines;
	switch(uint8_t(m.kind)) {
	case uint8_t(access_request):
		// Refusing a request that has lost its point, for example because war broke out between
		// the two, changes no relations and posts no notice.
		if(!m.from || !m.to || !command::can_ask_for_military_access(s, m.from, m.to, false))
			return;
		nations::adjust_relationship(s, m.from, m.to, d.askmilaccess_relation_on_decline);
		notification::post(
			s, notification::message_type::mil_access_declined, "msg_access_refused_title",
			notification::nations_line(s, "msg_access_refused_1", m.from, m.to), m.to, m.from);
		break;
	case uint8_t(alliance_request):
		if(!m.from || !m.to || !command::can_ask_for_alliance(s, m.from, m.to, false))
			return;
		nations::adjust_relationship(s, m.from, m.to, d.alliance_relation_on_decline);
		notification::post(
			s, notification::message_type::alliance_declined, "msg_alliance_declined_title",
			notification::nations_line(s, "msg_alliance_declined_1", m.from, m.to), m.to, m.from);
		break;
	case uint8_t(call_ally_request): {
		auto const w = war_of(m);
		if(!m.from || !m.to || !command::can_call_to_arms(s, m.from, m.to, w, false))
			return;
		auto const role = military::get_role(s, w, m.from);
		nations::adjust_relationship(s, m.from, m.to, d.callally_relation_on_decline);
		// Refusing costs the alliance only when the caller was defending. An attacker's ally may
		// refuse and stay allied, and a sphere leader called without an alliance has none to end.
		// The notice of the ending depends on end_alliance reporting success.
		if(role == military::war_role::defender && nations::are_allied(s, m.from, m.to)) {
			// Told to everyone, the refuser too: the caller first in the text, the refuser first in the record.
			if(nations::end_alliance(s, m.to, m.from))
				notification::post(
					s, notification::message_type::alliance_ends, "msg_alliance_ends_title",
					notification::nations_line(s, "msg_alliance_ends_1", m.from, m.to), m.to, m.from);
		}
		notification::post(s, notification::message_type::ally_called_declined, "msg_ally_call_declined_title",
			write_ally_call_declined_text(s, m.from, m.to, w), m.to, m.from);
		break;
	}
	case uint8_t(be_crisis_primary_defender):
	case uint8_t(be_crisis_primary_attacker):
		// The crisis moves on only if it is still looking for this side's leader; a late refusal
		// leaves it untouched.
		if(backing_still_sought(s, m))
			nations::reject_crisis_participation(s);
		break;
	case uint8_t(peace_offer):
		military::reject_peace_offer(s, peace_of(m));
		break;
	case uint8_t(take_crisis_side_offer):
		notification::post(
			s, notification::message_type::crisis_join_offer_declined, "msg_crisis_joffer_rejected",
			notification::nations_line(s, "msg_crisis_joffer_reject_1", m.from, m.to), m.to, m.from);
		break;
	case uint8_t(crisis_peace_offer): {
		// A refusal counts only for a crisis offer that still exists while a crisis heats up: an id freed
		// and reused by another offer, or an offer outliving its crisis, is left alone.
		auto const p = peace_of(m);
		if(!offer_between(s, p, m.from, m.to) || !con.peace_offer.is_crisis_offer.get(p) || !nations::crisis_heating_up(s))
			return;
		// The crisis goes on after a refusal, with its temperature changed by the define. The
		// refused offer is deleted, which frees its id for reuse.
		s.crisis_state.temperature += d.crisis_temperature_on_offer_decline;
		military::cleanup_peace_offer(s, p);
		notification::post(
			s, notification::message_type::crisis_resolution_declined, "msg_crisis_not_settled_title",
			notification::nations_line(s, "msg_crisis_not_settled_1", m.from, m.to), m.to, m.from);
		break;
	}
	default:
		break;
	}
}

// Goes over the slots in place, so the refusals take effect in slot order and a later one sees
// what an earlier one changed.
void decline_expired(sys::state& s) {
	for(auto& slot : s.pending_diplomatic_messages) {
		// A request posted on day 100 is kept through day 114 and declined on day 115. One posted
		// by a refusal during this same pass carries today's date and is left alone.
		if(slot.kind == type::none || s.current_date < slot.when + expiry_days)
			continue;
		// The refusal works on a copy because it may free the slot midway: a crisis peace offer is
		// deleted before the notice reads the two nations from the message.
		message const m = slot;
		decline(s, m);
		// The refusal may already have freed the slot (a deleted peace offer frees the requests naming it);
		// only the expired request itself is freed here.
		if(std::memcmp(&slot, &m, sizeof(message)) == 0)
			slot = message{};
	}
	flush_request_queue(s);
}

namespace {

// A call to arms' body: the war's name as it was when the answer came (its key with the leaders'
// adjectives, the defender, the target identity and state, all taken now), then one line naming the
// caller (x), the called (y) and the war (val).
notification::body_writer ally_call_body(sys::state const& s, char const* key, dcon::nation_id from, dcon::nation_id to,
	dcon::war_id w) {
	// An empty writer is returned here, so the notification carries no body text.
	if(!notification::wanted(s))
		return {}; // nobody will show it: spare the capture
	auto const& c = s.container;
	auto const attacker = c.war.primary_attacker[w];
	auto const defender = c.war.primary_defender[w];
	// Everything the sentence needs is captured by value. The war may be over and its row reused
	// by the time the text is written, so the writer must not go back to the war id.
	return [key, name = c.war.name[w],
					 first = text::get_adjective(s, attacker), second = text::get_adjective(s, defender),
					 second_country = notification::identity_at_posting(s, defender), third = c.war.over_tag[w],
					 state = c.war.over_state[w], caller = notification::identity_at_posting(s, from),
					 called = notification::identity_at_posting(s, to)](sys::state& st, text::layout_base& wr) {
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::order, std::string_view{});
		text::add_to_substitution_map(map, text::variable::first, first);
		text::add_to_substitution_map(map, text::variable::second, second);
		text::add_to_substitution_map(map, text::variable::second_country, second_country);
		text::add_to_substitution_map(map, text::variable::third, third);
		text::add_to_substitution_map(map, text::variable::state, state);
		// The war's name is resolved when the message is shown, but from the captured parts. The
		// string is held in a local because the line below receives only a view of it.
		std::string const war = text::resolve_string(st, name, map);
		text::add_line_with_three_variables(st, wr, key, text::variable::x, caller, text::variable::y, called,
			text::variable::val, std::string_view{war});
	};
}

} // namespace

notification::body_writer write_ally_call_accepted_text(sys::state const& s, dcon::nation_id from, dcon::nation_id to,
	dcon::war_id w) {
	return ally_call_body(s, "msg_ally_call_accepted_1", from, to, w);
}

notification::body_writer write_ally_call_declined_text(sys::state const& s, dcon::nation_id from, dcon::nation_id to,
	dcon::war_id w) {
	// Shares the capture with the accepted text; only the key of the line differs. Like that one,
	// it must be called while the war still exists.
	return ally_call_body(s, "msg_ally_call_decline_1", from, to, w);
}

} // namespace diplomatic_message
