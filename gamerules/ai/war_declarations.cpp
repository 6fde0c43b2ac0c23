// The computer players' goals in wars they fight, the extra goals of great wars, the search for a
// target of a new war, naval superiority and mobilisation.
#include <deque>

#include "core/definitions/cb_flags.hpp"
#include "core/rng.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/paths.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "platform/assertion.hpp"

namespace ai {

namespace cbf = military::cb_flag;

namespace {

// A war target must promise a margin above this: allied offensive strength plus own strength minus the target's
// defensive strength.
inline constexpr float least_war_margin = 2.0f;

// Candidate lists of add_wargoals_to_war, one per nesting level: adding a goal runs its cb's on_add
// effect, which may start a war whose computer-run leaders add their goals in turn while the outer
// list is still being walked. A deque keeps the outer lists in place as new levels are added.
struct candidate_frames {
	std::deque<std::vector<wargoal_candidate>> lists;
	uint32_t depth = 0;
};
thread_local candidate_frames frames;

// Scratch of the game-thread steps below that do not nest, reused from call to call.
struct scratch {
	std::vector<dcon::state_instance_id> ranked;
	std::vector<wargoal_candidate> candidates;
	std::vector<dcon::cb_type_id> cb_types;
	std::vector<dcon::nation_id> nations;
	std::vector<dcon::nation_id> participants;
	bool in_use = false;
};
thread_local scratch buffers;

// Path buffers of the target search: one per worker thread, so the parallel bodies share nothing.
thread_local provinces::path_buffers paths;

// The draw used as an index into a list of `count` elements.
uint32_t pick_index(uint64_t r, size_t count) {
	return uint32_t((uint64_t(uint32_t(r)) * uint64_t(count)) >> 32);
}

dcon::nation_id top_of(dcon::data_container const& con, dcon::nation_id n) {
	auto const o = con.overlord.ruler[n];
	return o ? o : n;
}

bool adjacent(dcon::data_container const& con, dcon::nation_id a, dcon::nation_id b) {
	return bool(con.find_nation_adjacency(a, b));
}

} // namespace

void add_wargoals_to_war(sys::state& ws, dcon::nation_id n, dcon::war_id w) {
	auto& con = ws.container;
	if(!n || !w || con.nation.is_player_controlled.get(n))
		return;
	auto const role = military::get_role(ws, w, n);
	if(role == military::war_role::none)
		return;
	if(role == military::war_role::attacker ? military::attacker_has_flagged_wargoals(ws, w)
		: military::defender_has_flagged_wargoals(ws, w))
		return;

	if(frames.depth == frames.lists.size())
		frames.lists.emplace_back();
	auto& list = frames.lists[frames.depth];
	++frames.depth;
	bool added = true;
	while(added) {
		added = false;
		wargoal_candidates_in_war(list, ws, n, w);
		for(size_t i = 0; i < list.size(); ++i) {
			auto const g = list[i];
			if(military::war_goal_is_redundant(ws, n, w, g.target, g.cb_type, g.state_definition, g.national_identity,
				g.secondary_nation) ||
				!wargoal_is_feasible(ws, n, w, g.cb_type, g.state_definition, g.target, g.secondary_nation,
					g.national_identity, role))
				continue;
			// Only a goal that was really added starts another pass.
			if(!add_candidate_goal(ws, n, w, g))
				continue;
			added = true;
			// The on_add effect may have ended the war.
			if(!con.war_is_valid(w) || military::get_role(ws, w, n) == military::war_role::none) {
				added = false;
				break;
			}
		}
	}
	list.clear();
	--frames.depth;
}

void update_war_goals(sys::state& ws) {
	auto& con = ws.container;
	scratch_use const hold(buffers.in_use, "the monthly war-goal step does not nest");
	auto& members = buffers.participants;
	uint32_t const wars = con.war_size();
	for(uint32_t i = 0; i < wars; ++i) {
		auto const w = dcon::war_id::from_index(int32_t(i));
		if(!con.war_is_valid(w) || !con.war.is_great.get(w))
			continue;
		// The members are noted first: a goal's effect may change the participant list.
		members.clear();
		for(auto p : con.war_participant_of_war(w))
			members.push_back(con.war_participant.nation[p]);
		for(auto n : members) {
			if(!con.war_is_valid(w) || military::get_role(ws, w, n) == military::war_role::none ||
				con.nation.is_player_controlled.get(n))
				continue;
			add_great_war_goals(ws, n, w);
		}
	}
	members.clear();
}

dcon::nation_id pick_war_target(sys::state& ws, dcon::nation_id n, dcon::war_id w, bool as_attacker) {
	auto const& con = ws.container;
	auto const enemy = as_attacker ? military::war_role::defender : military::war_role::attacker;
	auto const rival = con.nation.ai_rival[n];
	if(rival && military::get_role(ws, w, rival) == enemy)
		return rival;
	auto& list = buffers.nations;
	list.clear();
	for(auto p : con.war_participant_of_war(w)) {
		auto const other = con.war_participant.nation[p];
		if(con.war_participant.is_attacker.get(p) != as_attacker && adjacent(con, n, other))
			list.push_back(other);
	}
	if(list.empty()) {
		for(auto p : con.war_participant_of_war(w)) {
			auto const other = con.war_participant.nation[p];
			if(con.war_participant.is_attacker.get(p) != as_attacker && con.nation.is_great_power.get(other))
				list.push_back(other);
		}
	}
	if(list.empty())
		return {};
	auto const r = rng::random64(ws, uint32_t(n.index()) ^ 3u);
	auto const chosen = list[pick_index(r, list.size())];
	list.clear();
	return chosen;
}

void add_great_war_goals(sys::state& ws, dcon::nation_id n, dcon::war_id w) {
	auto& con = ws.container;
	auto const r = rng::random64(ws, uint32_t(n.index()) ^ (uint32_t(w.index()) * 4u));
	if((r & 1) == 0)
		return;
	if((n == con.war.primary_attacker[w] || n == con.war.primary_defender[w]) && (r & 2) == 0) {
		add_wargoals_to_war(ws, n, w);
		if(!con.war_is_valid(w) || military::get_role(ws, w, n) == military::war_role::none)
			return;
	}

	if(military::jingoism_share(ws, n) < ws.defines.wargoal_jingoism_requirement * ws.defines.gw_wargoal_jingoism_requirement_mod)
		return;

	bool const attacker = military::is_attacker(ws, w, n);
	float const side_score = attacker
		? military::primary_warscore(ws, w) - float(military::attacker_peace_cost(ws, w))
		: -military::primary_warscore(ws, w) - float(military::defender_peace_cost(ws, w));
	if(!(side_score >= 1.0f))
		return;

	auto const target = pick_war_target(ws, n, w, attacker);
	if(!target)
		return;

	auto& types = buffers.cb_types;
	types.clear();
	float const room = ws.defines.badboy_limit - con.nation.infamy[n];
	for(auto c : con.cb_type_range()) {
		auto const bits = con.cb_type.type_bits[c];
		// Only types that could be fabricated and take land.
		if((bits & (cbf::always | cbf::is_not_constructing_cb)) != 0 ||
			(bits & (cbf::po_annex | cbf::po_demand_state)) == 0)
			continue;
		if(military::cb_infamy(ws, c) * ws.defines.gw_justify_cb_badboy_impact <= room &&
			military::cb_conditions_satisfied(ws, n, target, c))
			types.push_back(c);
	}
	if(types.empty())
		return;
	auto const pick = rng::random64(ws, (uint32_t(n.index()) * 8u) ^ uint32_t(target.index()));
	auto const type = types[pick_index(pick, types.size())];
	types.clear();

	auto& ranked = buffers.ranked;
	auto& candidates = buffers.candidates;
	rank_target_states(ranked, ws, n, target);
	candidates.clear();
	add_war_wargoal_candidate(ws, candidates, n, target, w, type, ranked);
	if(candidates.empty() || !candidates.front().target)
		return;
	// Copied: adding the goal runs effects that may reach these lists again.
	auto const g = candidates.front();
	candidates.clear();
	if(!military::has_room_for_wargoal(ws, g.state_definition))
		return;
	military::add_wargoal(ws, w, n, g.target, g.cb_type, g.state_definition, g.national_identity, g.secondary_nation);
	nations::adjust_relationship(ws, n, g.target, ws.defines.addwargoal_relation_on_accept);
	con.nation.infamy[n] += military::cb_infamy(ws, type) * ws.defines.gw_justify_cb_badboy_impact;
}

bool has_naval_superiority(sys::state const& ws, dcon::nation_id n, dcon::nation_id target) {
	auto const& con = ws.container;
	auto const ours = con.nation.used_naval_supply_points[n];
	auto const top = top_of(con, target);
	if(con.nation.used_naval_supply_points[top] >= ours)
		return false;
	auto const leader = con.nation.in_sphere_of[top];
	if((leader ? con.nation.used_naval_supply_points[leader] : uint16_t(0)) >= ours)
		return false;
	for(auto rel : con.diplomatic_relation_of_related_nations(top)) {
		auto const ally = ally_of(ws, rel, top);
		if(ally && con.nation.used_naval_supply_points[ally] >= ours)
			return false;
	}
	return true;
}

void find_war_target(sys::state const& ws, dcon::nation_id a, dcon::nation_id& slot) {
	auto const& con = ws.container;
	if(con.nation.owned_province_count[a] == 0 || con.nation.is_at_war.get(a) || con.nation.is_player_controlled.get(a) ||
		con.nation.military_score[a] == 0 || con.overlord.ruler[a])
		return;
	float const own = military_strength(ws, a);
	float best = least_war_margin;
	// Later candidates replace the choice only when strictly better.
	auto const score = [&](dcon::nation_id g) {
		auto const o = top_of(con, g);
		float const s = estimate_allied_offensive_strength(ws, a, o) + own - estimate_defensive_strength(ws, o);
		if(s > best) {
			best = s;
			slot = g;
			return true;
		}
		return false;
	};

	if(con.nation.is_great_power.get(a)) {
		auto const origin = con.nation.capital[a];
		for(auto g : con.nation_range()) {
			if(g == a || con.nation.owned_province_count[g] == 0)
				continue;
			auto const o = top_of(con, g);
			if(o == a || con.nation.owned_province_count[o] == 0 || nations::are_allied(ws, a, o) ||
				con.nation.in_sphere_of[g] == a || military::has_truce_with(ws, a, o) ||
				!military::has_usable_cb_against(ws, a, g))
				continue;
			// Reachable over land through the nation's own sphere.
			for(auto adj : con.nation_adjacency_of_connected_nations(g)) {
				auto const neighbour = neighbour_of(ws, adj, g);
				if(!neighbour || con.nation.in_sphere_of[neighbour] != a)
					continue;
				auto const destination = con.nation.capital[neighbour];
				if(!origin || !destination)
					continue;
				if(!provinces::make_safe_land_path(paths, ws, origin, destination, a).empty() && score(g))
					break;
			}
			if(adjacent(con, a, g) || has_naval_superiority(ws, a, g))
				score(g);
		}
	}

	// Neighbours the nation may attack: not allied to it or its overlord, outside its sphere, no truce,
	// and a usable casus belli.
	auto const attackable = [&](dcon::nation_id n, dcon::nation_id o) {
		return o != a && !nations::are_allied(ws, a, o) && !nations::are_allied(ws, a, n) &&
			con.nation.in_sphere_of[o] != a && con.nation.in_sphere_of[n] != a && !military::has_truce_with(ws, a, n) &&
			!military::has_truce_with(ws, a, o) && military::has_usable_cb_against(ws, a, n);
	};
	for(auto adj : con.nation_adjacency_of_connected_nations(a)) {
		auto const n = neighbour_of(ws, adj, a);
		if(n && attackable(n, top_of(con, n)))
			score(n);
	}

	if(con.nation.central_ports[a] > 0) {
		uint32_t const count = con.nation_size();
		for(uint32_t i = 0; i < 6; ++i) {
			auto const r = rng::random64(ws, uint32_t(a.index()) * 8u + i);
			auto const l = dcon::nation_id::from_index(int32_t(pick_index(r, count)));
			if(l == a || !con.nation_is_valid(l))
				continue;
			auto const o = top_of(con, l);
			if(con.nation.owned_province_count[l] == 0 || con.nation.owned_province_count[o] == 0 ||
				con.nation.central_ports[l] == 0 || con.nation.central_ports[o] == 0 || !attackable(l, o))
				continue;
			if(adjacent(con, a, l) || has_naval_superiority(ws, a, l))
				score(l);
		}
	}
}

void update_mobilization(sys::state& ws) {
	auto& con = ws.container;
	for(auto n : con.nation_range()) {
		if(con.nation.is_player_controlled.get(n) || con.nation.owned_province_count[n] == 0)
			continue;
		bool mobilize = false;
		if(con.nation.is_at_war.get(n)) {
			// A nation at war stays mobilised.
			mobilize = con.nation.ai_is_threatened.get(n) || con.nation.is_mobilized.get(n);
		} else if(con.nation.ai_is_threatened.get(n)) {
			for(auto other : con.nation_range()) {
				if(other != n && con.nation.owned_province_count[other] != 0 && con.nation.is_mobilized.get(other) &&
					military::has_usable_cb_against(ws, other, n)) {
					mobilize = true;
					break;
				}
			}
		}
		// Whether a province could raise a regiment matters only to a nation that would mobilise: the walk
		// over the provinces' pops (all of them, for a nation that could raise none) is not made for
		// the others.
		int32_t possible = 0;
		if(mobilize) {
			for(auto p : con.province_ownership_of_nation(n)) {
				possible += military::mobilized_regiments_possible_from_province(ws, p);
				if(possible > 0)
					break;
			}
		}
		if(possible > 0 && mobilize) {
			if(!con.nation.is_mobilized.get(n))
				military::start_mobilization(ws, n);
		} else if(con.nation.is_mobilized.get(n)) {
			military::end_mobilization(ws, n);
		}
	}
}

} // namespace ai
