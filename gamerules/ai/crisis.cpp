// The computer players' answers in a crisis: leading a side, the strength of the sides, the goals
// offered to undecided nations, and crisis peace offers.
#include "gamerules/ai/crisis.hpp"

#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/military/wars.hpp"
#include "queries/nation_queries.hpp"

namespace ai {

namespace {

// A crisis peace offer is refused while the crisis temperature is below this.
inline constexpr float crisis_peace_temperature = 50.0f;
// A primary party accepts any crisis peace offer when its side has less than this share of the other side's
// strength.
inline constexpr float crisis_weak_side = 0.66f;
// Below this share of the other side's strength a primary party accepts any concession.
inline constexpr float crisis_weaker_side = 0.75f;

namespace cbf = military::cb_flag;

// The two parties of the crisis: the one that claims (a liberation's identity holder, the first
// coloniser) and the one defended (the owner of the state, the second coloniser). Both none for any
// other crisis and for a colonial crisis with fewer than two colonisers.
struct crisis_parties {
	dcon::nation_id claiming;
	dcon::nation_id defended;
	bool known = false;
};

crisis_parties parties_of(sys::state const& ws) {
	auto const& con = ws.container;
	auto const& cr = ws.crisis_state;
	crisis_parties out;
	if(cr.type == 2) {
		out.known = true;
		if(cr.liberation_tag)
			out.claiming = con.identity_holder.nation[dcon::identity_holder_id(cr.liberation_tag.value)];
		if(cr.state && con.state_instance_is_valid(cr.state))
			out.defended = con.state_ownership.nation[cr.state];
	} else if(cr.type == 3 && cr.colony) {
		auto const rows = con.colonization_of_state(cr.colony);
		if(rows.size() >= 2) {
			out.known = true;
			out.claiming = con.colonization.colonizer[rows[0]];
			out.defended = con.colonization.colonizer[rows[1]];
		}
	}
	return out;
}

bool allied(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	return a && b && nations::are_allied(ws, a, b);
}

// n leads m's sphere.
bool sphere_leader_of(sys::state const& ws, dcon::nation_id n, dcon::nation_id m) {
	return m && n && ws.container.nation.in_sphere_of[m] == n;
}

// r is set and equals x.
bool same_set(dcon::nation_id r, dcon::nation_id x) {
	return r && r == x;
}

// Answer of n to leading one side of a colonial crisis against `other` (the other side's coloniser),
// `other_leader` being the other side's leader.
bool colonial_answer(sys::state const& ws, dcon::nation_id n, dcon::nation_id other, dcon::nation_id other_leader) {
	auto const& con = ws.container;
	auto const rival = con.nation.ai_rival[n];
	if(sphere_leader_of(ws, n, other))
		return false;
	if(same_set(rival, other))
		return true;
	if(auto const leader = other ? con.nation.in_sphere_of[other] : dcon::nation_id{};
		leader && !allied(ws, n, other) && rival == leader)
		return true;
	return same_set(rival, other_leader);
}

// Answer of n to leading the side of `own` against `opposed` in a liberation crisis, `other_leader`
// being the opposed side's leader.
bool liberation_answer(sys::state const& ws, dcon::nation_id n, dcon::nation_id own, dcon::nation_id opposed,
	dcon::nation_id other_leader) {
	auto const& con = ws.container;
	auto const rival = con.nation.ai_rival[n];
	if(n == opposed)
		return false;
	if(n == own)
		return true;
	if(sphere_leader_of(ws, n, opposed) || allied(ws, n, opposed))
		return false;
	if(same_set(rival, opposed))
		return true;
	if(opposed && same_set(rival, con.nation.in_sphere_of[opposed]))
		return true;
	if(sphere_leader_of(ws, n, own) || allied(ws, n, own))
		return true;
	return same_set(rival, other_leader);
}

// A cb type may be offered as a crisis goal against p: it takes no land, names no country, and its
// conditions hold for x against p.
bool fits_crisis_offer(sys::state const& ws, dcon::nation_id x, dcon::nation_id p, dcon::cb_type_id cb) {
	auto const& con = ws.container;
	uint32_t const bits = con.cb_type.type_bits[cb];
	if((bits & (cbf::po_annex | cbf::po_demand_state | cbf::all_allowed_states | cbf::po_transfer_provinces)) != 0)
		return false;
	if(con.cb_type.allowed_countries[cb])
		return false;
	return military::cb_conditions_satisfied(ws, x, p, cb);
}

// The first goal for x against a participant that joined the side `against_attackers` names.
crisis_wargoal pick_against(sys::state const& ws, dcon::nation_id x, bool against_attackers) {
	auto const& con = ws.container;
	for(auto const& entry : ws.crisis_state.participants) {
		if(!entry.id)
			break;
		if(entry.merely_interested || (entry.supports_attacker != 0) != against_attackers)
			continue;
		auto const p = entry.id;
		for(auto const& held : con.nation.available_cbs.get(x)) {
			auto const cb = dcon::cb_type_id(held.cb_type);
			if(held.target == p.value && cb && fits_crisis_offer(ws, x, p, cb))
				return {cb, p};
		}
		for(auto cb : con.cb_type_range()) {
			if((con.cb_type.type_bits[cb] & cbf::always) != 0 && fits_crisis_offer(ws, x, p, cb))
				return {cb, p};
		}
	}
	return {};
}

// The offer holds a goal added by n.
bool offer_has_goal_by(sys::state const& ws, dcon::peace_offer_id offer, dcon::nation_id n) {
	auto const& con = ws.container;
	for(auto item : con.peace_offer_item_of_peace_offer(offer)) {
		if(con.wargoal.added_by[dcon::wargoal_id(item.value)] == n)
			return true;
	}
	return false;
}

// The offer holds a goal of every participant of the side that has joined with a goal.
bool offer_has_side_goals(sys::state const& ws, dcon::peace_offer_id offer, bool attacker_side) {
	for(auto const& entry : ws.crisis_state.participants) {
		if(!entry.id)
			break;
		if(entry.merely_interested || (entry.supports_attacker != 0) != attacker_side ||
			!entry.joined_with_offer.wargoal_type)
			continue;
		if(!offer_has_goal_by(ws, offer, entry.id))
			return false;
	}
	return true;
}

} // namespace

bool will_be_crisis_attacker(sys::state const& ws, dcon::nation_id n) {
	auto const& cr = ws.crisis_state;
	auto const parties = parties_of(ws);
	if(!n || !parties.known)
		return false;
	if(cr.type == 3)
		return colonial_answer(ws, n, parties.defended, cr.primary_defender);
	return liberation_answer(ws, n, parties.claiming, parties.defended, cr.primary_defender);
}

bool will_be_crisis_defender(sys::state const& ws, dcon::nation_id n) {
	auto const& cr = ws.crisis_state;
	auto const parties = parties_of(ws);
	if(!n || !parties.known)
		return false;
	if(cr.type == 3)
		return colonial_answer(ws, n, parties.claiming, cr.primary_attacker);
	return liberation_answer(ws, n, parties.defended, parties.claiming, cr.primary_attacker);
}

crisis_strength compare_crisis_strength(sys::state const& ws) {
	auto const& cr = ws.crisis_state;
	auto const parties = parties_of(ws);
	crisis_strength out;
	if(parties.known) {
		if(parties.claiming && parties.claiming != cr.primary_attacker)
			out.attacker_side = military_strength(ws, parties.claiming);
		if(parties.defended && parties.defended != cr.primary_defender)
			out.defender_side = military_strength(ws, parties.defended);
	}
	for(auto const& entry : cr.participants) {
		if(!entry.id)
			break;
		if(entry.merely_interested)
			continue;
		if(entry.supports_attacker)
			out.attacker_side += military_strength(ws, entry.id);
		else
			out.defender_side += military_strength(ws, entry.id);
	}
	return out;
}

crisis_wargoal pick_crisis_wargoal_for_attacker(sys::state const& ws, dcon::nation_id interested) {
	return interested ? pick_against(ws, interested, false) : crisis_wargoal{};
}

crisis_wargoal pick_crisis_wargoal_for_defender(sys::state const& ws, dcon::nation_id interested) {
	return interested ? pick_against(ws, interested, true) : crisis_wargoal{};
}

bool will_accept_crisis_peace_offer(sys::state const& ws, dcon::nation_id n, dcon::peace_offer_id offer) {
	auto const& con = ws.container;
	auto const& cr = ws.crisis_state;
	if(!n || !offer || !con.peace_offer_is_valid(offer))
		return false;
	if(cr.temperature < crisis_peace_temperature)
		return false;
	auto const strength = compare_crisis_strength(ws);
	float const a = strength.attacker_side;
	float const b = strength.defender_side;
	bool const concession = con.peace_offer.is_concession.get(offer);
	auto const parties = parties_of(ws);
	bool const colonial = cr.type == 3 && parties.known;

	if(n == cr.primary_attacker) {
		if(a < crisis_weak_side * b)
			return true;
		if(a < crisis_weaker_side * b)
			return concession;
		if(!concession)
			return false;
		auto const own = colonial ? parties.claiming : cr.primary_attacker;
		return offer_has_goal_by(ws, offer, own) && offer_has_side_goals(ws, offer, true);
	}
	if(n == cr.primary_defender) {
		if(crisis_weak_side * a > b)
			return true;
		if(b < crisis_weaker_side * a)
			return concession;
		if(!concession)
			return false;
		if(colonial && !offer_has_goal_by(ws, offer, parties.defended))
			return false;
		return offer_has_side_goals(ws, offer, false);
	}
	return false;
}

} // namespace ai
