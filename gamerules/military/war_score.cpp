// War score: the daily ticking score of war goals and the primary and directed scores of a war,
// computed on demand from battles, occupation, blockades and the goals' ticking scores.
#include <algorithm>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/military/wars_internal.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace military {

namespace {

// The blockade share difference counts this many war score points.
inline constexpr float blockade_war_score = 25.0f;
// The battle score ratio of a side whose enemy has no battle score.
inline constexpr float unopposed_battle_ratio = 10.0f;

// The province counts for blockades: it is blockaded and lies on its owner's capital's continent or
// in the capital's connected region.
bool counts_for_blockade(sys::state const& ws, dcon::province_id p) {
	auto const& con = ws.container;
	if(!con.province.is_blockaded.get(p))
		return false;
	// The only caller passes provinces from a nation's ownership list, so the owner read here is a
	// real nation. A blockaded port far from the capital, on another continent and in another
	// region, adds nothing to the share.
	auto const capital = con.nation.capital[con.province_ownership.nation[p]];
	return con.province.continent[p] == con.province.continent[capital] ||
		con.province.connected_region_id[p] == con.province.connected_region_id[capital];
}

// A navy of a nation for which `side` holds lies off the province's port, neither retreating nor
// fighting.
template<typename Side>
bool blockaded_by(sys::state const& ws, dcon::province_id p, Side&& side) {
	auto const& con = ws.container;
	auto const sea = con.province.port_to[p];
	if(!sea)
		return false;
	// One matching navy is enough; further navies in the same sea zone change nothing, so the walk
	// stops at the first.
	for(auto v : con.navy_location_of_location(sea)) {
		if(!con.navy.is_retreating.get(v) && !con.navy_get_battle(v) && side(con.navy_get_controller(v)))
			return true;
	}
	return false;
}

// Share of the owner's ports that `side` blockades, from 0 to 1. With a stored port count of 4 and
// 3 provinces passing both tests it is 0.75; an owner with no such ports gives 0 before the
// division.
template<typename Side>
float blockade_share(sys::state const& ws, dcon::nation_id owner, Side&& side) {
	auto const& con = ws.container;
	auto const ports = con.nation.central_ports[owner];
	if(ports == 0)
		return 0.0f;
	int32_t count = 0;
	for(auto p : con.province_ownership_of_nation(owner))
		if(counts_for_blockade(ws, p) && blockaded_by(ws, p, side))
			++count;
	// The divisor is a stored count while the provinces are counted afresh, so the clamp holds the
	// share at 1 if the two disagree.
	return std::clamp(float(count) / float(ports), 0.0f, 1.0f);
}

// The points of the owner's provinces controlled by a nation for which `side` holds, and of all its
// provinces, valued for `valued_for`.
template<typename Side>
void occupied_points(sys::state const& ws, dcon::nation_id owner, dcon::nation_id valued_for, Side&& side,
	int32_t& occupied, int32_t& total) {
	auto const& con = ws.container;
	// Both outputs start again from zero, which lets callers reuse one pair of variables for two
	// nations in a row.
	occupied = 0;
	total = 0;
	for(auto p : con.province_ownership_of_nation(owner)) {
		int32_t const points = province_point_cost(ws, p, valued_for);
		total += points;
		if(side(con.province_control.nation[p]))
			occupied += points;
	}
}

} // namespace

// Positive values favour the attackers. Only the two leaders' own provinces count, though any
// member of the opposing side may hold them. If attackers hold 30 of the defender's 120 points and
// defenders 10 of the attacker's 50, the result is 25 - 20 = 5.
float primary_warscore_from_occupation(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	auto const pa = con.war.primary_attacker[w];
	auto const pd = con.war.primary_defender[w];
	// The null test comes first so that a province without a controller counts for neither side.
	auto attacker_side = [&](dcon::nation_id n) { return n && get_role(ws, w, n) == war_role::attacker; };
	auto defender_side = [&](dcon::nation_id n) { return n && get_role(ws, w, n) == war_role::defender; };
	int32_t occupied = 0;
	int32_t total = 0;
	float result = 0.0f;
	occupied_points(ws, pd, pd, attacker_side, occupied, total);
	// A leader without provinces has a total of 0; skipping it avoids a division by zero.
	if(total >= 1)
		result += float(occupied) * 100.0f / float(total);
	occupied_points(ws, pa, pa, defender_side, occupied, total);
	if(total >= 1)
		result -= float(occupied) * 100.0f / float(total);
	return result;
}

float primary_warscore_from_blockades(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	auto attacker_side = [&](dcon::nation_id n) { return n && get_role(ws, w, n) == war_role::attacker; };
	auto defender_side = [&](dcon::nation_id n) { return n && get_role(ws, w, n) == war_role::defender; };
	return blockade_war_score * (blockade_share(ws, con.war.primary_defender[w], attacker_side) -
		blockade_share(ws, con.war.primary_attacker[w], defender_side));
}

// A ticking score can be negative, so an attacker's failing goal lowers the sum and a defender's
// failing goal raises it. Goals whose adder is not an attacker all count for the defence.
float primary_warscore_from_war_goals(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	float total = 0.0f;
	for(auto g : con.wargoals_attached_of_war(w)) {
		if(get_role(ws, w, con.wargoal.added_by[g]) == war_role::attacker)
			total += con.wargoal.ticking_war_score[g];
		else
			total -= con.wargoal.ticking_war_score[g];
	}
	return total;
}

float primary_warscore(sys::state const& ws, dcon::war_id w) {
	auto const& con = ws.container;
	float const cap = ws.defines.max_warscore_from_battles;
	// Battles are capped before the other parts are added, so they alone cannot exceed the cap.
	// With a cap of 50, battle scores of 80 and 10 count as 50, not 70.
	float const battles =
		std::clamp(con.war.attacker_battle_score[w] - con.war.defender_battle_score[w], -cap, cap);
	return std::clamp(battles + primary_warscore_from_occupation(ws, w) + primary_warscore_from_blockades(ws, w) +
			primary_warscore_from_war_goals(ws, w),
		-100.0f, 100.0f);
}

// Between the two leaders this is the primary score, seen from `from`, and may be negative. For
// other pairs it is built from occupation, goals and blockades without battles, and stays within 0
// to 100.
float directed_warscore(sys::state const& ws, dcon::war_id w, dcon::nation_id from, dcon::nation_id target) {
	auto const& con = ws.container;
	auto const pa = con.war.primary_attacker[w];
	auto const pd = con.war.primary_defender[w];
	if(from == pa && target == pd)
		return primary_warscore(ws, w);
	if(from == pd && target == pa)
		return -primary_warscore(ws, w);

	// A war leader stands for its whole side; any other nation for itself alone.
	auto side_of = [&](dcon::nation_id who) {
		// The inner lambda outlives the call that makes it, so `who` and the leaders are captured
		// by value.
		return [&ws, w, who, pa, pd](dcon::nation_id n) {
			if(!n)
				return false;
			if(who == pa)
				return get_role(ws, w, n) == war_role::attacker;
			if(who == pd)
				return get_role(ws, w, n) == war_role::defender;
			return n == who;
		};
	};
	auto const from_side = side_of(from);
	auto const target_side = side_of(target);

	float score = 0.0f;
	int32_t occupied = 0;
	int32_t total = 0;
	occupied_points(ws, target, target, from_side, occupied, total);
	if(total >= 1)
		score += float(occupied) * 100.0f / float(total);
	occupied_points(ws, from, from, target_side, occupied, total);
	if(total > 0)
		score -= float(occupied) * 100.0f / float(total);

	auto leads = [&](dcon::nation_id n) { return n == pa || n == pd; };
	for(auto g : con.wargoals_attached_of_war(w)) {
		auto const a = con.wargoal.added_by[g];
		auto const t = con.wargoal.target_nation[g];
		float const tick = con.wargoal.ticking_war_score[g];
		// The first matching branch settles a goal, so each counts at most once. One end of the
		// goal must match exactly, while a leader may stand in for the other: an ally's goal
		// against `target` with a tick of 12 gives its leader 12.
		if((from == a || leads(from)) && target == t)
			score += tick;
		else if(target == a && (from == t || leads(from)))
			score -= tick;
		else if(from == a && (target == t || leads(target)))
			score += tick;
		else if((target == a || leads(target)) && from == t)
			score -= tick;
	}

	score += blockade_war_score * (blockade_share(ws, target, from_side) - blockade_share(ws, from, target_side));
	return std::clamp(score, 0.0f, 100.0f);
}

void update_ticking_war_score(sys::state& ws) {
	auto& con = ws.container;
	for(auto g : con.wargoal_range()) {
		auto const w = con.wargoal_get_war(g);
		if(!w)
			continue;
		auto const cb = con.wargoal.type[g];
		auto const adder = con.wargoal.added_by[g];
		auto const target = con.wargoal.target_nation[g];
		uint32_t const bits = con.cb_type.type_bits[cb];
		// Same split as in primary_warscore_from_war_goals: whoever is not an attacker counts as a
		// defender.
		auto const own = get_role(ws, w, adder) == war_role::attacker ? war_role::attacker : war_role::defender;
		// A reference into the container: every change below is stored directly, and both the land
		// and the battle part may move it in one run.
		float& score = con.wargoal.ticking_war_score[g];

		if((bits & (cb_flag::po_annex | cb_flag::po_demand_state | cb_flag::po_transfer_provinces)) != 0) {
			int32_t d = 0;
			int32_t c = 0;
			// `d` counts the provinces the goal is about, `c` those held by anyone on the adder's
			// side, not just the adder.
			auto count = [&](dcon::province_id p) {
				++d;
				auto const controller = con.province_control.nation[p];
				if(controller && get_role(ws, w, controller) == own)
					++c;
			};
			// A named state takes precedence, then annexation covers all the target's provinces,
			// and otherwise the type's condition picks states. If nothing is counted, `d` stays 0
			// and land leaves the score alone.
			if(auto const state = con.wargoal.associated_state[g]) {
				for(auto p : con.abstract_state_membership_of_state(state))
					if(con.province_ownership.nation[p] == target)
						count(p);
			} else if((bits & cb_flag::po_annex) != 0) {
				for(auto p : con.province_ownership_of_nation(target))
					count(p);
			} else if(auto const condition = con.cb_type.allowed_states[cb]) {
				auto third = adder;
				if((bits & cb_flag::po_transfer_provinces) != 0) {
					auto const secondary = con.wargoal.secondary_nation[g];
					third = secondary ? secondary : con.national_identity_get_holder(con.wargoal.associated_tag[g]);
				}
				for(auto s : con.state_ownership_of_nation(target)) {
					if(!trigger::evaluate(ws, condition, s.index(), adder.index(), third.index()))
						continue;
					auto const owner = con.state_ownership.nation[s];
					for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[s]))
						if(con.province_ownership.nation[p] == owner)
							count(p);
				}
			}
			if(d > 0) {
				float const r = float(c) / float(d);
				auto const grace_end = con.war.start_date[w] + int32_t(ws.defines.tws_grace_period_days);
				// With a threshold of 0.5, holding 3 of 4 provinces adds 0.75 of the speed.
				// Holding 1 of 4 only helps a negative score recover. Holding none lowers a
				// positive score at once, but one at or below zero only after the grace period.
				if(r >= ws.defines.tws_fulfilled_idle_space || (score < 0.0f && c > 0))
					score += r * ws.defines.tws_fulfilled_speed;
				else if(c == 0 && (score > 0.0f || ws.current_date.value >= grace_end.value))
					score -= ws.defines.tws_not_fulfilled_speed;
			}
		}

		float const f = con.cb_type.tws_battle_factor[cb];
		if(f > 0.0f && con.war.number_of_battles[w] >= uint16_t(std::max(0, int32_t(ws.defines.tws_battle_min_count)))) {
			float const ours = own == war_role::attacker ? con.war.attacker_battle_score[w] : con.war.defender_battle_score[w];
			float const theirs = own == war_role::attacker ? con.war.defender_battle_score[w] : con.war.attacker_battle_score[w];
			float const ratio = theirs > 0.0f ? ours / theirs : unopposed_battle_ratio;
			float const aspect = ws.defines.tws_battle_max_aspect;
			// With a factor of 2 and an aspect of 4, scores of 30 to 10 add 0.75 of the speed and
			// 10 to 30 take off as much; ratios between 0.5 and 2 change nothing. Zero has its own
			// branch because the loss formula divides by the ratio.
			if(ratio >= f)
				score += std::min(1.0f, ratio / aspect) * ws.defines.tws_fulfilled_speed;
			else if(ratio > 0.0f && ratio <= 1.0f / f)
				score -= std::min(1.0f, 1.0f / (ratio * aspect)) * ws.defines.tws_fulfilled_speed;
			else if(ratio == 0.0f)
				score -= ws.defines.tws_fulfilled_speed;
		}

		float const cost = float(peace_cost(ws, w, cb, adder, target, con.wargoal.secondary_nation[g],
			con.wargoal.associated_state[g], con.wargoal.associated_tag[g]));
		// A goal can never weigh more than its peace cost in either direction. std::clamp requires
		// that cost not to be negative.
		score = std::clamp(score, -cost, cost);
	}
}

} // namespace military
