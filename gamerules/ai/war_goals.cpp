// The war goals a computer nation could ask for: the target's states ranked, the candidates of a cb type,
// their order of preference and whether a land-taking goal is backed by enough occupation.
#include "gamerules/ai/war_goals.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/state_queries.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "queries/sort_keys.hpp"

namespace ai {

namespace cbf = military::cb_flag;

namespace {

// A state of the target with its ranking keys.
struct state_key {
	dcon::state_instance_id state;
	float nearness = 0.0f;
	bool front = false;
};

// The shared lists of the declarations (see new_war_candidates) and the ranked states of
// wargoal_candidates_in_war, reused from call to call.
struct scratch {
	std::vector<dcon::state_instance_id> new_war_states;
	std::vector<wargoal_candidate> new_war_candidates;
	std::vector<dcon::state_instance_id> in_war_states;
	std::vector<state_key> state_keys;
};
thread_local scratch buffers;

bool holds(sys::state const& ws, dcon::trigger_key key, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return trigger::evaluate(ws, key, primary, this_slot, from_slot);
}

// How near the state lies to the nation's capital: the dot product of the two globe positions, greater
// is nearer; 0 without a capital, and a NaN ranks last.
float nearness(sys::state const& ws, dcon::province_id origin, dcon::state_instance_id s) {
	auto const& con = ws.container;
	auto const capital = con.state_instance.capital[s];
	if(!origin || !capital)
		return 0.0f;
	auto const a = con.province.mid_point_b[origin];
	auto const b = con.province.mid_point_b[capital];
	float const d = a.x * b.x + a.y * b.y + a.z * b.z;
	return sorting::nan_lowest(d);
}

dcon::national_identity_id identity_of(dcon::data_container const& con, dcon::nation_id n) {
	return dcon::national_identity_id(con.identity_holder_of_nation(n).value);
}

// The candidate search of one cb type against the target, shared by wars and new wars: `redundant`
// rejects what a war already holds, `add` takes the one candidate found.
template<typename R>
void find_candidate(sys::state const& ws, std::vector<wargoal_candidate>& out, dcon::nation_id n,
	dcon::nation_id t, dcon::cb_type_id c, std::span<dcon::state_instance_id const> ranked, R&& redundant) {
	auto const& con = ws.container;
	auto const can_use = con.cb_type.can_use[c];
	auto const allowed_states = con.cb_type.allowed_states[c];
	auto const allowed_substates = con.cb_type.allowed_substate_regions[c];
	auto const allowed_countries = con.cb_type.allowed_countries[c];
	int32_t const a = n.index();

	if(allowed_substates) {
		if(!con.nation.is_substate.get(t))
			return;
		// A substate's goals are judged against its overlord; one without an overlord has none.
		auto const overlord = con.overlord.ruler[t];
		if(can_use && (!overlord || !holds(ws, can_use, overlord.index(), a, overlord.index())))
			return;
	} else if(can_use && !holds(ws, can_use, t.index(), a, t.index())) {
		return;
	}

	auto const take_first_state = [&](dcon::trigger_key key) {
		for(auto s : ranked) {
			wargoal_candidate const g{t, {}, {}, con.state_instance.definition[s], c};
			if(holds(ws, key, s.index(), a, a) && !redundant(g)) {
				out.push_back(g);
				return;
			}
		}
	};
	if(allowed_states && !allowed_countries) {
		take_first_state(allowed_states);
	} else if(allowed_substates) {
		take_first_state(allowed_substates);
	} else if(allowed_countries) {
		bool const transfer = (con.cb_type.type_bits[c] & cbf::po_transfer_provinces) != 0;
		for(auto v : con.nation_range()) {
			// A nation that owns nothing still counts: it is the one a liberation brings back.
			if(v == n || !holds(ws, allowed_countries, t.index(), a, v.index()))
				continue;
			// A transfer names the receiver by its identity; other goals name the nation.
			wargoal_candidate g{t, {}, {}, {}, c};
			if(transfer)
				g.national_identity = identity_of(con, v);
			else
				g.secondary_nation = v;
			if(!allowed_states) {
				if(!redundant(g)) {
					out.push_back(g);
					return;
				}
				continue;
			}
			// The far end of the ranking first: what goes to a third nation is what the nation itself
			// would want least.
			for(size_t i = ranked.size(); i-- > 0;) {
				auto const s = ranked[i];
				g.state_definition = con.state_instance.definition[s];
				if(holds(ws, allowed_states, s.index(), a, v.index()) && !redundant(g)) {
					out.push_back(g);
					return;
				}
			}
		}
	} else {
		wargoal_candidate const g{t, {}, {}, {}, c};
		if(!redundant(g))
			out.push_back(g);
	}
}

float relation_value(dcon::data_container const& con, dcon::nation_id a, dcon::nation_id b) {
	auto const rel = con.find_diplomatic_relation(a, b);
	float const v = rel ? con.diplomatic_relation.value[rel] : 0.0f;
	return sorting::nan_lowest(v);
}

} // namespace

void rank_target_states(std::vector<dcon::state_instance_id>& out, sys::state const& ws, dcon::nation_id n,
	dcon::nation_id target) {
	auto const& con = ws.container;
	bool const adjacent = bool(con.find_nation_adjacency(n, target));
	bool const ports = con.nation.total_ports[n] > 0 && con.nation.total_ports[target] > 0;
	auto const origin = con.nation.capital[n];
	// Bordering (when the nations touch) and coastal (when both have ports) states form the front part;
	// each part is ordered by nearness alone. The keys are computed once per state.
	auto& keys = buffers.state_keys;
	keys.clear();
	for(auto s : con.state_ownership_of_nation(target)) {
		bool const front =
			(adjacent && provinces::state_borders_nation(ws, n, s)) || (ports && provinces::state_is_coastal(ws, s));
		keys.push_back({s, nearness(ws, origin, s), front});
	}
	std::sort(keys.begin(), keys.end(), [](state_key const& x, state_key const& y) {
		if(x.front != y.front)
			return x.front;
		if(x.nearness != y.nearness)
			return x.nearness > y.nearness;
		return x.state.index() < y.state.index();
	});
	out.clear();
	for(auto const& k : keys)
		out.push_back(k.state);
}

void add_war_wargoal_candidate(sys::state const& ws, std::vector<wargoal_candidate>& out, dcon::nation_id n,
	dcon::nation_id target, dcon::war_id w, dcon::cb_type_id cb, std::span<dcon::state_instance_id const> ranked) {
	find_candidate(ws, out, n, target, cb, ranked, [&](wargoal_candidate const& g) {
		return military::war_goal_is_redundant(ws, n, w, g.target, g.cb_type, g.state_definition, g.national_identity,
			g.secondary_nation);
	});
}

void wargoal_candidates_in_war(std::vector<wargoal_candidate>& out, sys::state const& ws, dcon::nation_id n,
	dcon::war_id w) {
	auto const& con = ws.container;
	out.clear();
	auto const role = military::get_role(ws, w, n);
	if(role == military::war_role::none)
		return;
	bool const attacker = role == military::war_role::attacker;
	auto& ranked = buffers.in_war_states;
	for(auto p : con.war_participant_of_war(w)) {
		if(con.war_participant.is_attacker.get(p) == attacker)
			continue;
		auto const e = con.war_participant.nation[p];
		rank_target_states(ranked, ws, n, e);
		for(auto const& held : con.nation.available_cbs.get(n))
			if(held.target == e.value)
				add_war_wargoal_candidate(ws, out, n, e, w, dcon::cb_type_id(held.cb_type), ranked);
		for(auto c : con.cb_type_range())
			if((con.cb_type.type_bits[c] & cbf::always) != 0)
				add_war_wargoal_candidate(ws, out, n, e, w, c, ranked);
	}
	std::sort(out.begin(), out.end(),
		[&](wargoal_candidate const& a, wargoal_candidate const& b) { return wargoal_candidate_order(ws, n, a, b); });
}

bool wargoal_candidate_order(sys::state const& ws, dcon::nation_id n, wargoal_candidate const& a,
	wargoal_candidate const& b) {
	auto const& con = ws.container;
	auto const rival = con.nation.ai_rival[n];
	bool const ra = rival && a.target == rival;
	bool const rb = rival && b.target == rival;
	if(ra != rb)
		return ra;
	auto const bits_a = con.cb_type.type_bits[a.cb_type];
	auto const bits_b = con.cb_type.type_bits[b.cb_type];
	for(uint32_t flag : {cbf::po_annex, cbf::po_demand_state}) {
		bool const fa = (bits_a & flag) != 0;
		bool const fb = (bits_b & flag) != 0;
		if(fa != fb)
			return fa;
	}
	float const va = relation_value(con, n, a.target);
	float const vb = relation_value(con, n, b.target);
	if(va != vb)
		return va < vb;
	if(a.cb_type != b.cb_type)
		return a.cb_type.index() < b.cb_type.index();
	if(a.target != b.target)
		return a.target.index() < b.target.index();
	if(a.secondary_nation != b.secondary_nation)
		return a.secondary_nation.index() < b.secondary_nation.index();
	if(a.national_identity != b.national_identity)
		return a.national_identity.index() < b.national_identity.index();
	return a.state_definition.index() < b.state_definition.index();
}

void add_new_war_wargoal_candidate(sys::state const& ws, dcon::nation_id n, dcon::nation_id target,
	dcon::cb_type_id cb) {
	find_candidate(ws, buffers.new_war_candidates, n, target, cb, buffers.new_war_states,
		[](wargoal_candidate const&) { return false; });
}

std::vector<dcon::state_instance_id>& new_war_ranked_states() {
	return buffers.new_war_states;
}

std::vector<wargoal_candidate>& new_war_candidates() {
	return buffers.new_war_candidates;
}

bool wargoal_is_feasible(sys::state const& ws, dcon::nation_id n, dcon::war_id w, dcon::cb_type_id cb,
	dcon::state_definition_id state, dcon::nation_id target, dcon::nation_id secondary,
	dcon::national_identity_id tag, military::war_role side) {
	auto const& con = ws.container;
	auto const bits = con.cb_type.type_bits[cb];
	if((bits & (cbf::po_annex | cbf::po_demand_state | cbf::po_transfer_provinces)) == 0)
		return true;
	int32_t concerned = 0;
	int32_t held = 0;
	auto const count = [&](dcon::province_id p) {
		++concerned;
		auto const controller = con.province_control.nation[p];
		if(controller && military::get_role(ws, w, controller) == side)
			++held;
	};
	if(state) {
		for(auto p : con.abstract_state_membership_of_state(state))
			if(con.province_ownership.nation[p] == target)
				count(p);
	} else if((bits & cbf::po_annex) != 0) {
		for(auto p : con.province_ownership_of_nation(target))
			count(p);
	} else {
		auto const allowed_states = con.cb_type.allowed_states[cb];
		if(!allowed_states)
			return false;
		bool const transfer = (bits & cbf::po_transfer_provinces) != 0;
		auto const receiver = secondary ? secondary : tag ? con.national_identity_get_holder(tag) : dcon::nation_id{};
		// A transfer with no nation to receive the land concerns nothing.
		if(transfer && !receiver)
			return false;
		int32_t const from = transfer ? receiver.index() : n.index();
		for(auto s : con.state_ownership_of_nation(target)) {
			if(!holds(ws, allowed_states, s.index(), n.index(), from))
				continue;
			auto const owner = con.state_ownership.nation[s];
			for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[s]))
				if(con.province_ownership.nation[p] == owner)
					count(p);
		}
	}
	return concerned > 0 && float(held) / float(concerned) >= ws.defines.tws_fulfilled_idle_space;
}

bool add_candidate_goal(sys::state& ws, dcon::nation_id n, dcon::war_id w, wargoal_candidate const& g) {
	auto const& con = ws.container;
	if(!military::has_room_for_wargoal(ws, g.state_definition))
		return false;
	auto const before = con.wargoals_attached_of_war(w).size();
	military::add_wargoal(ws, w, n, g.target, g.cb_type, g.state_definition, g.national_identity, g.secondary_nation);
	if(con.wargoals_attached_of_war(w).size() == before)
		return false;
	nations::adjust_relationship(ws, n, g.target, ws.defines.addwargoal_relation_on_accept);
	return true;
}

} // namespace ai
