// The peace and crisis commands: peace offers in a war, the crisis peace offer, interest and sides in
// a crisis and invitations to join a side.
#include "commands/peace.hpp"

#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "queries/military_queries.hpp"
#include "commands/command_table.hpp"
#include "platform/assertion.hpp"
#include "text/lines.hpp"

namespace command {

namespace {

// The phase in which great powers join a crisis and take sides.
constexpr uint32_t heating_up_phase = 3;

bool player_controlled(sys::state const& s, dcon::nation_id n) {
	return s.container.nation.is_player_controlled.get(n);
}

// The nation's entry in the crisis participant list; null when it is not listed.
sys::crisis_participant* find_participant(sys::state& s, dcon::nation_id n) {
	// The scan stops at the first entry without an id, so listed nations have to sit at the front
	// of the array without gaps. An entry behind an empty one would count as not listed.
	for(auto& entry : s.crisis_state.participants) {
		if(!entry.id)
			return nullptr;
		if(entry.id == n)
			return &entry;
	}
	return nullptr;
}
// The same scan for a read-only state, which the validators use. Taking a side changes the entry
// it finds and so needs the overload above.
sys::crisis_participant const* find_participant(sys::state const& s, dcon::nation_id n) {
	for(auto const& entry : s.crisis_state.participants) {
		if(!entry.id)
			return nullptr;
		if(entry.id == n)
			return &entry;
	}
	return nullptr;
}

// n leads a side of a crisis in its heating-up phase.
bool leads_heating_crisis(sys::state const& s, dcon::nation_id n) {
	auto const& crisis = s.crisis_state;
	// The test on n comes first because a leader slot of the crisis may be empty: a null sender
	// would otherwise equal it and pass as a leader.
	return n && crisis.phase == heating_up_phase && (n == crisis.primary_attacker || n == crisis.primary_defender);
}

// The nation's pending offer, none when it has none.
dcon::peace_offer_id pending_offer(sys::state const& s, dcon::nation_id n) {
	// The row that links a nation to its offer has the same index as the offer, so its value is
	// taken over as the offer id. The validity test then turns a missing row into the null id, and
	// callers need only test the result.
	auto const p = dcon::peace_offer_id(s.container.pending_peace_offer_of_nation(n).value);
	return s.container.peace_offer_is_valid(p) ? p : dcon::peace_offer_id{};
}

// n is the nation, or a subject of it.
bool is_or_subject_of(sys::state const& s, dcon::nation_id n, dcon::nation_id of) {
	// Looks one level up only: the subject of a subject does not count. The overlord is read only
	// for a non-null n, since the id is used as an index there.
	return n == of || (n && s.container.overlord.ruler[n] == of);
}

// A new offer from the sender, made its pending one; none when the offer table is full.
dcon::peace_offer_id make_offer(sys::state& s, dcon::nation_id source, dcon::nation_id target, bool is_concession) {
	// Sets both flags explicitly, so a caller that wants a crisis offer has to set that flag after
	// this call. No war is linked here either; that is left to the caller.
	auto& con = s.container;
	auto const offer = con.create_peace_offer();
	if(!offer)
		return offer;
	con.peace_offer.target[offer] = target;
	con.peace_offer.is_concession.set(offer, is_concession);
	con.peace_offer.is_crisis_offer.set(offer, false);
	// This link is what makes the offer the sender's pending one: pending_offer finds it by the
	// nation from here on.
	con.peace_offer_set_nation(offer, source);
	return offer;
}

// A goal outside any war, carried by a crisis offer.
void add_crisis_goal(sys::state& s, dcon::peace_offer_id offer, dcon::nation_id added_by, dcon::nation_id target,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary, dcon::cb_type_id cb) {
	auto& con = s.container;
	// With a full goal table the goal is dropped without a word to the caller. Starting a crisis
	// offer therefore checks the room beforehand.
	auto const g = con.create_wargoal();
	if(!g)
		return;
	con.wargoal.added_by[g] = added_by;
	con.wargoal.target_nation[g] = target;
	con.wargoal.type[g] = cb;
	con.wargoal.associated_state[g] = state;
	con.wargoal.associated_tag[g] = tag;
	con.wargoal.secondary_nation[g] = secondary;
	con.wargoal.ticking_war_score[g] = 0.0f;
	// The goal is tied to the offer and to no war. can_add_to_peace_offer, which wants a goal of
	// the offer's own war, thus refuses it for an ordinary offer.
	con.wargoal_set_peace_offer(g, offer);
}

void post_request(sys::state& s, diplomatic_message::type kind, dcon::nation_id from, dcon::nation_id to,
	dcon::peace_offer_id offer) {
	diplomatic_message::message m;
	m.kind = kind;
	m.from = from;
	m.to = to;
	diplomatic_message::set_peace(m, offer);
	diplomatic_message::post(s, m);
}

// The crisis's own goal that a new crisis offer carries, as (added by, target, state, identity, cb);
// nothing when the kind of the offer carries none.
struct crisis_goal {
	dcon::nation_id added_by;
	dcon::nation_id target;
	dcon::state_definition_id state;
	dcon::national_identity_id tag;
	dcon::cb_type_id cb;
};
// The source has to be one of the two crisis leaders, because whoever is not the primary attacker
// is treated as the defender. Read the result only when this returns true: it may be partly filled
// or not filled at all otherwise.
bool own_crisis_goal(sys::state const& s, dcon::nation_id source, bool is_concession, crisis_goal& out) {
	auto const& con = s.container;
	auto const& crisis = s.crisis_state;
	bool const attacker = source == crisis.primary_attacker;
	if(crisis.type == 2) {
		// The goal is carried only where the attacker gets its way: by the attacker's demand or by
		// the defender's concession. An attacker who concedes or a defender who demands starts an
		// offer without this goal.
		if(!((attacker && !is_concession) || (!attacker && is_concession)))
			return false;
		auto const st = crisis.state;
		if(!st || !con.state_instance_is_valid(st) || !s.military_definitions.crisis_liberate)
			return false;
		out.added_by = crisis.primary_attacker;
		// The target is whoever holds the state now, which need not be the defending leader. If
		// nobody holds it, the return below reports that there is no goal.
		out.target = con.state_instance_get_nation(st);
		out.state = con.state_instance.definition[st];
		out.tag = crisis.liberation_tag;
		out.cb = s.military_definitions.crisis_liberate;
		return bool(out.target);
	}
	if(crisis.type == 3) {
		auto const colony = crisis.colony;
		if(!colony || !s.military_definitions.crisis_colony)
			return false;
		auto const rows = con.colonization_of_state(colony);
		// A contest needs two colonizers. The first two rows are the rivals, and their order
		// decides who gains; further rows play no part.
		if(rows.size() < 2)
			return false;
		auto const first = con.colonization_get_colonizer(rows[0]);
		auto const second = con.colonization_get_colonizer(rows[1]);
		// An attacker's demand and a defender's concession favour the first colonizer.
		bool const first_wins = attacker != is_concession;
		// Traced through the line above: an attacker's demand gives true != false, so the first
		// colonizer gains; an attacker's concession gives true != true, so the second does. For
		// the defender, a demand gives false != false (second) and a concession false != true
		// (first).
		out.added_by = first_wins ? first : second;
		out.target = first_wins ? second : first;
		out.state = colony;
		out.tag = dcon::national_identity_id{};
		out.cb = s.military_definitions.crisis_colony;
		return true;
	}
	return false;
}

} // namespace

// ---- Crisis interest and sides

bool can_become_interested_in_crisis(sys::state const& s, dcon::nation_id source) {
	auto const& con = s.container;
	if(!source || !con.nation.is_great_power.get(source) || con.nation.is_at_war.get(source))
		return false;
	// An unset date means no disarmament. A date equal to today no longer bars the nation, since
	// only a later one does.
	auto const disarmed = con.nation.disarmed_until[source];
	if(disarmed && disarmed > s.current_date)
		return false;
	// Being listed at all is enough to refuse, whether the nation is merely interested or has
	// already taken a side.
	return s.crisis_state.phase == heating_up_phase && !find_participant(s, source);
}

void execute_become_interested_in_crisis(sys::state& s, dcon::nation_id source) {
	nations::add_crisis_interest(s, source);
}

void post::become_interested_in_crisis(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::become_interested_in_crisis, source));
}

bool can_take_sides_in_crisis(sys::state const& s, dcon::nation_id source) {
	if(!source || s.crisis_state.phase != heating_up_phase)
		return false;
	auto const* entry = find_participant(s, source);
	// Taking a side clears this mark, so a second attempt to choose fails here and the first
	// choice stands.
	return entry && entry->merely_interested == 1;
}

void execute_take_sides_in_crisis(sys::state& s, dcon::nation_id source, take_sides_in_crisis_data const& d) {
	bool const back_attacker = d.side != 0;
	auto* entry = find_participant(s, source);
	if(!entry)
		return;
	// Both values change together: the cleared mark says that a side was chosen, and the next line
	// says which. The entry is up to date before the notification goes out.
	entry->merely_interested = 0;
	entry->supports_attacker = back_attacker ? 1 : 0;
	// The text function holds only copies, the side and the sender's identity as it was at
	// posting, and takes the state as an argument. It therefore depends on nothing local to this
	// call.
	notification::post(s, notification::message_type::crisis_voluntary_join, "msg_crisis_vol_join_title",
		[back_attacker, x = notification::identity_at_posting(s, source)](sys::state& st, text::layout_base& lw) {
			text::add_line_with_variable(
				st, lw, back_attacker ? "msg_crisis_vol_join_1" : "msg_crisis_vol_join_2", text::variable::x, x);
		},
		source);
}

void post::take_sides_in_crisis(sys::state& s, dcon::nation_id source, bool back_attacker) {
	take_sides_in_crisis_data p;
	p.side = back_attacker ? 1 : 0;
	add_to_command_queue(s, make_record(command_type::take_sides_in_crisis, source, p));
}

// ---- Peace offers in a war

bool can_start_peace_offer(sys::state const& s, dcon::nation_id source, start_peace_offer_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::war_id const w = d.war;
	auto const& con = s.container;
	if(!source || !target || !w || source == target)
		return false;
	auto const pa = con.war.primary_attacker[w];
	auto const pd = con.war.primary_defender[w];
	auto is_primary = [&](dcon::nation_id n) { return n == pa || n == pd; };
	// A subject does not negotiate for itself unless it is a primary leader of this war. The next
	// test asks the same of the target.
	if(con.overlord.ruler[source] && !is_primary(source))
		return false;
	if(con.overlord.ruler[target] && !is_primary(target))
		return false;
	auto const source_role = military::get_role(s, w, source);
	auto const target_role = military::get_role(s, w, target);
	// Both nations have to take part in this war, and on opposite sides; a nation outside it has
	// the role none.
	if(source_role == military::war_role::none || target_role == military::war_role::none || source_role == target_role)
		return false;
	// One end of the offer has to be a primary leader. Two ordinary members of opposite sides
	// cannot settle with each other, while a leader can settle separately with one enemy member.
	if(!is_primary(source) && !is_primary(target))
		return false;
	// A nation has one pending offer at a time, whether from a war or from a crisis, because the
	// later add and send commands name no offer and find it through the sender.
	if(pending_offer(s, source))
		return false;
	if(con.war.is_crisis_war.get(w) && !(is_primary(source) && is_primary(target)))
		return false;
	return true;
}

void execute_start_peace_offer(sys::state& s, dcon::nation_id source, start_peace_offer_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::war_id const w = d.war;
	bool const is_concession = d.is_concession != 0;
	ENGINE_ASSERT(source && target && w, "an offer needs a sender, a target and a war");
	// The rules of the validator are not repeated here, so a direct caller has to have checked
	// them, above all that the sender has no offer pending.
	auto const offer = make_offer(s, source, target, is_concession);
	if(!offer)
		return;
	// The war link marks this as an ordinary offer: adding goals and sending need it, while the
	// crisis commands refuse an offer that has one.
	s.container.peace_offer_set_war(offer, w);
}

void post::start_peace_offer(sys::state& s, dcon::nation_id source, dcon::nation_id target, dcon::war_id w,
	bool is_concession) {
	start_peace_offer_data p;
	p.target = target;
	p.war = w;
	p.is_concession = is_concession ? 1 : 0;
	add_to_command_queue(s, make_record(command_type::start_peace_offer, source, p));
}

bool can_add_to_peace_offer(sys::state const& s, dcon::nation_id source, add_to_peace_offer_data const& d) {
	dcon::wargoal_id const g = d.wargoal;
	auto const& con = s.container;
	if(!source || !g || !con.wargoal_is_valid(g))
		return false;
	auto const offer = pending_offer(s, source);
	if(!offer)
		return false;
	auto const w = con.peace_offer_get_war(offer);
	// A crisis offer has no war and stops here. The goal also has to belong to the very war the
	// offer is about, not to another war between the same nations.
	if(!w || con.wargoal_get_war(g) != w)
		return false;
	auto const target = con.peace_offer.target[offer];
	auto const pa = con.war.primary_attacker[w];
	auto const pd = con.war.primary_defender[w];
	// Between the two primary leaders the whole war is on the table, so a goal from either side
	// may go in, whoever added it and whomever it targets.
	if((source == pa && target == pd) || (source == pd && target == pa))
		return true;
	bool const primary = source == pa || source == pd;
	auto const added_by = con.wargoal.added_by[g];
	auto const goal_target = con.wargoal.target_nation[g];
	// A leader conceding to a single enemy member may yield the goals which that member or its
	// subject added. An ordinary member conceding to the enemy leader may yield only goals aimed
	// at itself or its subject, not those of its allies.
	if(con.peace_offer.is_concession.get(offer))
		return primary ? is_or_subject_of(s, added_by, target) : is_or_subject_of(s, goal_target, source);
	// A demand carries the goals of the sender's side: against the target when the sender leads it,
	// else those the sender (or its subject) added.
	return primary ? is_or_subject_of(s, goal_target, target) : is_or_subject_of(s, added_by, source);
}

void execute_add_to_peace_offer(sys::state& s, dcon::nation_id source, add_to_peace_offer_data const& d) {
	dcon::wargoal_id const g = d.wargoal;
	ENGINE_ASSERT(source && g, "adding needs a sender and a goal");
	auto const offer = pending_offer(s, source);
	// The war's own goal is linked to the offer, not copied. Crisis offers differ: each goal added
	// to them is a new row.
	if(offer)
		s.container.wargoal_set_peace_offer(g, offer);
}

void post::add_to_peace_offer(sys::state& s, dcon::nation_id source, dcon::wargoal_id g) {
	add_to_peace_offer_data p;
	p.wargoal = g;
	add_to_command_queue(s, make_record(command_type::add_to_peace_offer, source, p));
}

bool can_send_peace_offer(sys::state const& s, dcon::nation_id source) {
	auto const offer = source ? pending_offer(s, source) : dcon::peace_offer_id{};
	return offer && bool(s.container.peace_offer_get_war(offer));
}

void execute_send_peace_offer(sys::state& s, dcon::nation_id source) {
	auto const& con = s.container;
	auto const offer = pending_offer(s, source);
	if(!offer)
		return;
	auto const w = con.peace_offer_get_war(offer);
	auto const target = con.peace_offer.target[offer];
	if(!w || !target)
		return;
	// Only a concession gives a player the right to be asked. A demand on a player falls through
	// to the score test below like one on any other nation.
	bool const asks_player = con.peace_offer.is_concession.get(offer) && player_controlled(s, target);
	// The score is the sender's against this one target. Exactly 100 is enough; anything less
	// leads to a request.
	if(military::directed_warscore(s, w, source, target) >= 100.0f && !asks_player) {
		auto const items = con.peace_offer_item_of_peace_offer(offer);
		int32_t cost = 0;
		for(auto item : items) {
			// An item row has the same index as its goal, so its value is the goal's id.
			auto const g = dcon::wargoal_id(item.value);
			cost += military::peace_cost(s, w, con.wargoal.type[g], con.wargoal.added_by[g], con.wargoal.target_nation[g],
				con.wargoal.secondary_nation[g], con.wargoal.associated_state[g], con.wargoal.associated_tag[g]);
		}
		// Goals costing 60 and 40 add up to 100 and are applied at once; 60 and 41 make 101, and
		// the target is asked even at full score. An offer without goals costs nothing and is
		// applied too.
		if(items.empty() || cost <= 100) {
			military::accept_peace_offer(s, offer);
			return;
		}
	}
	post_request(s, diplomatic_message::type::peace_offer, source, target, offer);
}

void post::send_peace_offer(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::send_peace_offer, source));
}

// ---- Crisis peace offers

bool can_start_crisis_peace_offer(sys::state const& s, dcon::nation_id source) {
	return leads_heating_crisis(s, source) && !pending_offer(s, source);
}

void execute_start_crisis_peace_offer(sys::state& s, dcon::nation_id source, start_crisis_peace_offer_data const& d) {
	bool const is_concession = d.is_concession != 0;
	ENGINE_ASSERT(source, "an offer needs a sender");
	auto& con = s.container;
	auto const& crisis = s.crisis_state;
	crisis_goal goal;
	// Worked out before anything is created, because whether there is a goal decides if the goal
	// table needs room as well.
	bool const with_goal = own_crisis_goal(s, source, is_concession, goal);
	// The offer and its goal are made together or not at all.
	if(con.peace_offer_size() >= dcon::detail::peace_offer_kind::capacity ||
		(with_goal && con.wargoal_size() >= dcon::detail::wargoal_kind::capacity))
		return;
	// The offer goes to the other leader: the answer to it is checked against the offer's target.
	auto const other = source == crisis.primary_attacker ? crisis.primary_defender : crisis.primary_attacker;
	auto const offer = make_offer(s, source, other, is_concession);
	if(!offer)
		return;
	// Has to follow make_offer, which clears this flag. The offer gets no war, and this flag is
	// what lets goals be added to it later.
	con.peace_offer.is_crisis_offer.set(offer, true);
	// The crisis's own goal has no secondary nation, so null goes in. The duplicate test in
	// can_add_to_crisis_peace_offer compares that field too and will recognise this goal.
	if(with_goal)
		add_crisis_goal(s, offer, goal.added_by, goal.target, goal.state, goal.tag, dcon::nation_id{}, goal.cb);
}

void post::start_crisis_peace_offer(sys::state& s, dcon::nation_id source, bool is_concession) {
	start_crisis_peace_offer_data p;
	p.is_concession = is_concession ? 1 : 0;
	add_to_command_queue(s, make_record(command_type::start_crisis_peace_offer, source, p));
}

bool can_invite_to_crisis(sys::state const& s, dcon::nation_id source, invite_to_crisis_data const& d) {
	dcon::nation_id const invited = d.invited;
	dcon::nation_id const target = d.target;
	dcon::state_definition_id const state = d.state;
	dcon::national_identity_id const tag = d.tag;
	dcon::nation_id const secondary = d.secondary;
	dcon::cb_type_id const cb = d.cb;
	if(!source || !invited || !target || !cb)
		return false;
	// The price is tested for players only; a nation run by the computer may invite with less than
	// one point.
	if(player_controlled(s, source) && s.container.nation.diplomatic_points[source] < 1.0f)
		return false;
	// The invitation is valid exactly when the invited nation could accept it now.
	diplomatic_message::message m;
	m.kind = diplomatic_message::type::take_crisis_side_offer;
	m.from = source;
	m.to = invited;
	sys::crisis_join_offer offer;
	offer.target = target;
	offer.wargoal_state = state;
	offer.wargoal_tag = tag;
	offer.wargoal_secondary_nation = secondary;
	offer.wargoal_type = cb;
	diplomatic_message::set_crisis_offer(m, offer);
	// The message is built as the executor builds it but is not posted; it only serves to ask the
	// acceptance rule. A field set in one place has to be set in the other, or the check would
	// judge a different offer from the one sent.
	return diplomatic_message::can_accept(s, m);
}

void execute_invite_to_crisis(sys::state& s, dcon::nation_id source, invite_to_crisis_data const& d) {
	dcon::nation_id const invited = d.invited;
	dcon::nation_id const target = d.target;
	dcon::state_definition_id const state = d.state;
	dcon::national_identity_id const tag = d.tag;
	dcon::nation_id const secondary = d.secondary;
	dcon::cb_type_id const cb = d.cb;
	ENGINE_ASSERT(source && invited, "an invitation needs a sender and a receiver");
	auto& con = s.container;
	// Tested again at execution, as the balance may have changed since the command was queued.
	// With 1.5 points a player's first invitation leaves 0.5, and a second one does nothing.
	if(player_controlled(s, source) && con.nation.diplomatic_points[source] < 1.0f)
		return;
	// The point is spent on the invitation itself, before any answer, and nothing here returns it
	// on a refusal. Nations run by the computer pay as well.
	con.nation.diplomatic_points[source] -= 1.0f;
	diplomatic_message::message m;
	m.kind = diplomatic_message::type::take_crisis_side_offer;
	m.from = source;
	m.to = invited;
	sys::crisis_join_offer offer;
	offer.target = target;
	offer.wargoal_state = state;
	offer.wargoal_tag = tag;
	offer.wargoal_secondary_nation = secondary;
	offer.wargoal_type = cb;
	diplomatic_message::set_crisis_offer(m, offer);
	diplomatic_message::post(s, m);
}

void post::invite_to_crisis(sys::state& s, dcon::nation_id source, dcon::nation_id invited, dcon::nation_id target,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary, dcon::cb_type_id cb) {
	invite_to_crisis_data p;
	p.invited = invited;
	p.target = target;
	p.state = state;
	p.tag = tag;
	p.secondary = secondary;
	p.cb = cb;
	add_to_command_queue(s, make_record(command_type::invite_to_crisis, source, p));
}

bool can_add_to_crisis_peace_offer(sys::state const& s, dcon::nation_id source,
	add_to_crisis_peace_offer_data const& d) {
	dcon::nation_id const added_by = d.added_by;
	dcon::nation_id const target = d.target;
	dcon::state_definition_id const state = d.state;
	dcon::national_identity_id const tag = d.tag;
	dcon::nation_id const secondary = d.secondary;
	dcon::cb_type_id const cb = d.cb;
	auto const& con = s.container;
	if(!leads_heating_crisis(s, source))
		return false;
	auto const offer = pending_offer(s, source);
	// The pending offer may stem from a war, since both kinds share the one slot. It has to have
	// no war and carry the crisis flag to take a crisis goal.
	if(!offer || con.peace_offer_get_war(offer) || !con.peace_offer.is_crisis_offer.get(offer))
		return false;
	bool at_stake = false;
	int32_t const count = nations::num_crisis_wargoals(s);
	for(int32_t i = 0; i < count && !at_stake; ++i) {
		auto const g = nations::get_crisis_wargoal(s, i);
		// All six parts have to match one goal of the crisis, null ones included: a proposal that
		// leaves out a tag or secondary nation which the goal has is refused.
		at_stake = g.added_by == added_by && g.target_nation == target && g.secondary_nation == secondary &&
			g.wargoal_tag == tag && g.state == state && g.cb == cb;
	}
	if(!at_stake)
		return false;
	// Goals already in the offer are compared by the same six parts, including the one that
	// starting the offer may have put there, so no goal enters twice.
	for(auto item : con.peace_offer_item_of_peace_offer(offer)) {
		auto const g = dcon::wargoal_id(item.value);
		if(con.wargoal.added_by[g] == added_by && con.wargoal.target_nation[g] == target &&
			con.wargoal.secondary_nation[g] == secondary && con.wargoal.associated_tag[g] == tag &&
			con.wargoal.associated_state[g] == state && con.wargoal.type[g] == cb)
			return false;
	}
	return true;
}

void execute_add_to_crisis_peace_offer(sys::state& s, dcon::nation_id source, add_to_crisis_peace_offer_data const& d) {
	dcon::nation_id const added_by = d.added_by;
	dcon::nation_id const target = d.target;
	dcon::state_definition_id const state = d.state;
	dcon::national_identity_id const tag = d.tag;
	dcon::nation_id const secondary = d.secondary;
	dcon::cb_type_id const cb = d.cb;
	auto const offer = pending_offer(s, source);
	if(!offer)
		return;
	// Makes a new goal row on every call. Neither the match with the crisis nor the duplicate test
	// is repeated here; both rest on the validator.
	add_crisis_goal(s, offer, added_by, target, state, tag, secondary, cb);
}

void post::add_to_crisis_peace_offer(sys::state& s, dcon::nation_id source, dcon::nation_id added_by, dcon::nation_id target,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary, dcon::cb_type_id cb) {
	add_to_crisis_peace_offer_data p;
	p.added_by = added_by;
	p.target = target;
	p.state = state;
	p.tag = tag;
	p.secondary = secondary;
	p.cb = cb;
	add_to_command_queue(s, make_record(command_type::add_to_crisis_peace_offer, source, p));
}

bool can_send_crisis_peace_offer(sys::state const& s, dcon::nation_id source) {
	if(!leads_heating_crisis(s, source))
		return false;
	auto const offer = pending_offer(s, source);
	return offer && !s.container.peace_offer_get_war(offer);
}

void execute_send_crisis_peace_offer(sys::state& s, dcon::nation_id source) {
	auto const offer = pending_offer(s, source);
	if(!offer)
		return;
	// An offer tied to a war does not belong to the crisis, so it is cleaned up instead of being
	// sent to the other leader.
	if(s.container.peace_offer_get_war(offer)) {
		military::cleanup_peace_offer(s, offer);
		return;
	}
	// The crisis may have left its heating-up phase, or the sender its leading place, since the
	// offer was started; then there is nobody to send it to.
	if(leads_heating_crisis(s, source)) {
		auto const& crisis = s.crisis_state;
		auto const other = source == crisis.primary_attacker ? crisis.primary_defender : crisis.primary_attacker;
		if(other) {
			post_request(s, diplomatic_message::type::crisis_peace_offer, source, other, offer);
			return;
		}
	}
	// Reached when the offer can no longer be delivered. Left pending, it would make both start
	// validators refuse this sender.
	military::cleanup_peace_offer(s, offer);
}

void post::send_crisis_peace_offer(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::send_crisis_peace_offer, source));
}

} // namespace command
