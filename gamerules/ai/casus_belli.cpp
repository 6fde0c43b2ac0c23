// The computer players' casus belli fabrication and their answer to calls to arms.
#include "gamerules/ai/casus_belli.hpp"

#include <algorithm>
#include <vector>

#include "core/definitions/cb_flags.hpp"
#include "core/rng.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/military/wars.hpp"
#include "queries/military_queries.hpp"
#include "platform/assertion.hpp"

namespace ai {

namespace {

// A civilised nation stops fabricating at the infamy limit divided by this (others at the limit itself).
inline constexpr float civilized_infamy_divisor = 2.5f;
// At war, a nation fabricates only against a target of which it has at least this share of the strength.
inline constexpr float wartime_target_ratio = 0.15f;
// At peace, a nation fabricates only against a target of which it has at least this share of the strength.
inline constexpr float peacetime_target_ratio = 0.66f;
// A target on another continent needs the nation's capital ship score to be at least max(1, this x the target's).
inline constexpr float overseas_capital_ship_ratio = 1.5f;
// A civilised nation picks only a casus belli whose infamy, added to its own, stays within this share of the
// infamy limit (others within the limit).
inline constexpr float civilized_cb_infamy_share = 0.5f;

// The fabrication lists, kept with their capacity. Each thread has its own, so a caller on a worker
// thread cannot disturb the game thread's; `targets_in_use` catches re-entry of the monthly step.
struct scratch {
	std::vector<dcon::nation_id> targets;
	std::vector<dcon::cb_type_id> cb_types;
	bool targets_in_use = false;
};
thread_local scratch lists;

// Element (r x count) >> 32 of a list of count elements, for a 32-bit draw r.
size_t pick_index(uint32_t r, size_t count) {
	return size_t((uint64_t(r) * uint64_t(count)) >> 32);
}

// Both nations have a capital, and the two lie on one continent.
bool capitals_share_continent(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	auto const& con = ws.container;
	if(!a || !b)
		return false;
	auto const ca = con.nation.capital[a];
	auto const cb = con.nation.capital[b];
	return ca && cb && con.province.continent[ca] == con.province.continent[cb];
}

// How much infamy a nation lets itself carry before it stops fabricating.
float infamy_room(sys::state const& ws, dcon::nation_id n) {
	return ws.container.nation.is_civilized.get(n) ? ws.defines.badboy_limit / civilized_infamy_divisor : ws.defines.badboy_limit;
}

// n may fabricate against its rival r this month.
bool rival_is_target(sys::state const& ws, dcon::nation_id n, dcon::nation_id r) {
	auto const& con = ws.container;
	if(con.nation.in_sphere_of[r] == n)
		return false;
	if(auto const ruler = con.nation_get_ruler(n); ruler && ruler != r)
		return false;
	return !military::are_at_war(ws, n, r) && !military::has_usable_cb_against(ws, n, r) &&
		!military::has_truce_with(ws, n, r);
}

// m is one of the targets n draws from when its rival is none. The cheap column tests go first.
bool is_candidate_target(sys::state const& ws, dcon::nation_id n, dcon::nation_id m) {
	auto const& con = ws.container;
	bool const at_war = con.nation.is_at_war.get(m);
	if(!at_war && con.nation.owned_province_count[m] < 3)
		return false;
	if(auto const ruler = con.nation_get_ruler(n); ruler && ruler != m)
		return false;
	if(con.nation.in_sphere_of[m] == n)
		return false;
	float const own = military_strength(ws, n);
	float const theirs = military_strength(ws, m);
	if(at_war) {
		if(!(own >= wartime_target_ratio * theirs))
			return false;
	} else {
		if(!(own >= peacetime_target_ratio * theirs))
			return false;
		if(!capitals_share_continent(ws, n, m) &&
			!(std::max(1.0f, overseas_capital_ship_ratio * con.nation.capital_ship_score[m]) <= con.nation.capital_ship_score[n]))
			return false;
	}
	return !military::are_at_war(ws, m, n) && !military::has_truce_with(ws, n, m) &&
		!military::has_truce_with(ws, m, n);
}

void start_fabrication(sys::state& ws, dcon::nation_id n, dcon::nation_id target, dcon::cb_type_id cb) {
	ws.container.nation.constructing_cb_target[n] = target;
	ws.container.nation.constructing_cb_type[n] = cb;
}

} // namespace

dcon::cb_type_id pick_fabrication_cb(sys::state const& ws, dcon::nation_id n, dcon::nation_id target) {
	auto const& con = ws.container;
	if(con.nation.in_sphere_of[target] == n)
		return dcon::cb_type_id{};
	float const limit = con.nation.is_civilized.get(n) ? civilized_cb_infamy_share * ws.defines.badboy_limit : ws.defines.badboy_limit;
	auto& list = lists.cb_types;
	list.clear();
	for(auto c : con.cb_type_range()) {
		auto const bits = con.cb_type.type_bits[c];
		if((bits & (military::cb_flag::always | military::cb_flag::is_not_constructing_cb)) != 0)
			continue;
		if((bits & (military::cb_flag::po_annex | military::cb_flag::po_demand_state)) == 0)
			continue;
		if(military::cb_infamy(ws, c) + con.nation.infamy[n] > limit)
			continue;
		if(!military::cb_conditions_satisfied(ws, n, target, c))
			continue;
		list.push_back(c);
	}
	if(list.empty())
		return dcon::cb_type_id{};
	uint32_t const value = (uint32_t(n.index()) * 8u) ^ uint32_t(target.index());
	auto const r = uint32_t(rng::random64(ws, value));
	return list[pick_index(r, list.size())];
}

void update_cb_fabrication(sys::state& ws) {
	auto const& con = ws.container;
	scratch_use const hold(lists.targets_in_use, "the fabrication step is not re-entrant");
	auto& targets = lists.targets;
	for(auto n : con.nation_range()) {
		if(con.nation.is_player_controlled.get(n) || con.nation.owned_province_count[n] == 0 ||
			con.nation.is_at_war.get(n) || con.nation.infamy[n] > infamy_room(ws, n) ||
			con.nation.constructing_cb_type[n])
			continue;

		if(auto const rival = con.nation.ai_rival[n]; rival && rival_is_target(ws, n, rival)) {
			if(auto const cb = pick_fabrication_cb(ws, n, rival))
				start_fabrication(ws, n, rival, cb);
			continue;
		}

		targets.clear();
		for(auto m : con.nation_range()) {
			if(m == n || !is_candidate_target(ws, n, m))
				continue;
			targets.push_back(m);
			// An uncivilised target is entered twice: twice the chance to be drawn.
			if(!con.nation.is_civilized.get(m))
				targets.push_back(m);
		}
		if(targets.empty())
			continue;
		auto const r = rng::random64(ws, uint32_t(n.index()));
		auto const target = targets[pick_index(uint32_t(r >> 2), targets.size())];
		if(auto const cb = pick_fabrication_cb(ws, n, target))
			start_fabrication(ws, n, target, cb);
	}
}

bool will_join_war(sys::state const& ws, dcon::nation_id asked, dcon::war_id w, bool as_attacker) {
	auto const& con = ws.container;
	// A call into a war that has ended since it was sent is refused.
	if(!con.war_is_valid(w))
		return false;
	if(!con.nation.is_civilized.get(asked) && !con.nation.is_substate.get(asked) && !con.nation.in_sphere_of[asked] &&
		!con.nation_get_ruler(asked)) {
		if(!capitals_share_continent(ws, asked, con.war.primary_attacker[w]) ||
			!capitals_share_continent(ws, asked, con.war.primary_defender[w]))
			return false;
	}
	auto const rival = con.nation.ai_rival[asked];
	for(auto p : con.war_participant_of_war(w)) {
		// The side it would fight: the defenders when it joins the attackers, and the reverse.
		if(con.war_participant.is_attacker.get(p) == as_attacker)
			continue;
		auto const enemy = con.war_participant.nation[p];
		if((rival && enemy == rival) || military::has_usable_cb_against(ws, asked, enemy))
			return true;
	}
	return false;
}

} // namespace ai
