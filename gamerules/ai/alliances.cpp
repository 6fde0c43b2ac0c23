// Rivals, threats and alliances of the computer players, and their alliance and access answers.
#include "gamerules/ai/alliances.hpp"

#include <algorithm>
#include <vector>

#include "gamerules/ai/ai.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "platform/assertion.hpp"
#include "text/lines.hpp"

namespace ai {

namespace {

// A nation's own strength counts its military score plus this share of its subjects' military scores.
inline constexpr float subject_score_share = 0.75f;
// A rival is dropped once either side is more than this many times as strong as the other.
inline constexpr float rival_drop_ratio = 2.0f;
// A rival candidate must be stronger than this share of the nation's own strength.
inline constexpr float rival_least_ratio = 0.5f;
// A rival candidate may be at most this many times the nation's own strength.
inline constexpr float rival_most_ratio = 1.5f;
// An ally is let go when the defensive strength still needed exceeds this many times the ally's strength (compared
// in double precision).
inline constexpr double ally_outgrown_ratio = 1.25;
// A nation whose infamy reaches this share of the infamy limit accepts no alliance.
inline constexpr float alliance_infamy_share = 0.75f;
// A nearby nation accepts an alliance when it is at most this many times as strong as the asker.
inline constexpr float alliance_strength_ratio = 2.0f;

// The alliance steps' lists, kept with their capacity from run to run. The steps run on the game
// thread one after another; `in_use` catches a step started while another still walks its list.
struct scratch {
	std::vector<dcon::nation_id> alliance_candidates;
	std::vector<dcon::nation_id> ally_list;
	bool in_use = false;
};
thread_local scratch lists;

// Calls f(neighbour) for each nation bordering n, in the order of n's adjacency list.
template<typename F>
void for_each_neighbour(sys::state const& ws, dcon::nation_id n, F&& f) {
	auto const& con = ws.container;
	for(auto adj : con.nation_adjacency_of_connected_nations(n)) {
		if(auto const b = neighbour_of(ws, adj, n))
			f(b);
	}
}

bool is_subject(sys::state const& ws, dcon::nation_id n) {
	return bool(ws.container.nation_get_ruler(n));
}

// b shares n's sphere leader (only when n is in a sphere).
bool shares_sphere_leader(sys::state const& ws, dcon::nation_id n, dcon::nation_id b) {
	auto const leader = ws.container.nation.in_sphere_of[n];
	return leader && ws.container.nation.in_sphere_of[b] == leader;
}

// The strongest neighbour of n that is neither its ally nor under its sphere leader; 0 without one.
float strongest_unallied_neighbour(sys::state const& ws, dcon::nation_id n) {
	float best = 0.0f;
	for_each_neighbour(ws, n, [&](dcon::nation_id b) {
		if(nations::are_allied(ws, n, b) || shares_sphere_leader(ws, n, b))
			return;
		best = std::max(best, military_strength(ws, b));
	});
	return best;
}

// A computer nation spends only the diplomatic points it has, as a player's cancel command must.
bool can_pay_cancel(sys::state const& ws, dcon::nation_id n) {
	return ws.container.nation.diplomatic_points[n] >= ws.defines.cancelalliance_diplomatic_cost;
}

// n cancels its alliance with a as the cancel command would: the diplomatic cost and the relation hit.
void cancel_alliance(sys::state& ws, dcon::nation_id n, dcon::nation_id a) {
	ws.container.nation.diplomatic_points[n] -= ws.defines.cancelalliance_diplomatic_cost;
	nations::adjust_relationship(ws, n, a, ws.defines.cancelalliance_relation_on_accept);
	nations::break_alliance(ws, n, a);
}

// Whether n fears its strongest unallied neighbour; false for a nation without provinces.
bool is_threatened(sys::state const& ws, dcon::nation_id n) {
	if(ws.container.nation.owned_province_count[n] == 0)
		return false;
	return strongest_unallied_neighbour(ws, n) * threat_factor(ws, n) > estimate_defensive_strength(ws, n);
}

void update_one_nation(sys::state& ws, dcon::nation_id n) {
	auto& con = ws.container;
	if(con.nation.owned_province_count[n] == 0) {
		con.nation.ai_is_threatened.set(n, false);
		con.nation.ai_rival[n] = dcon::nation_id{};
		return;
	}

	float subjects = 0.0f;
	for(auto row : con.overlord_of_ruler(n))
		subjects += float(con.nation.military_score[dcon::nation_id(row)]);
	float const own = float(con.nation.military_score[n]) + subject_score_share * subjects;
	bool const threatened = is_threatened(ws, n);
	con.nation.ai_is_threatened.set(n, threatened);

	if(auto const r = con.nation.ai_rival[n]) {
		float const sr = military_strength(ws, r);
		if(is_subject(ws, r) || con.nation.in_sphere_of[r] == n || own > rival_drop_ratio * sr || sr > rival_drop_ratio * own)
			con.nation.ai_rival[n] = dcon::nation_id{};
		return;
	}

	dcon::nation_id rival;
	float rival_strength = 0.0f;
	auto const leader = con.nation.in_sphere_of[n];
	for_each_neighbour(ws, n, [&](dcon::nation_id c) {
		if(is_subject(ws, c) || con.nation.in_sphere_of[c] == n || c == leader)
			return;
		if(threatened && nations::are_allied(ws, n, c))
			return;
		float const s = military_strength(ws, c);
		if(!(rival_least_ratio * own < s && s <= rival_most_ratio * own))
			return;
		if(!rival || s > rival_strength) {
			rival = c;
			rival_strength = s;
		}
	});
	if(!rival)
		return;
	if(!con.nation.is_player_controlled.get(n) && nations::are_allied(ws, n, rival)) {
		// An ally is no rival: without the points to end the alliance, n chooses again next time.
		if(!can_pay_cancel(ws, n))
			return;
		cancel_alliance(ws, n, rival);
	}
	con.nation.ai_rival[n] = rival;
}

} // namespace

std::vector<dcon::nation_id> const& alliance_candidates() {
	return lists.alliance_candidates;
}

void update_rivals_and_threats(sys::state& ws) {
	for(auto n : ws.container.nation_range())
		update_one_nation(ws, n);
}

void update_threats(sys::state& ws) {
	for(auto n : ws.container.nation_range())
		ws.container.nation.ai_is_threatened.set(n, is_threatened(ws, n));
}

void add_alliance_candidates(sys::state& ws, dcon::nation_id n, dcon::nation_id whose_neighbours) {
	auto const& con = ws.container;
	for_each_neighbour(ws, whose_neighbours, [&](dcon::nation_id c) {
		if(c == n || is_subject(ws, c) || nations::are_allied(ws, n, c) || military::are_at_war(ws, c, n))
			return;
		if(con.nation.is_player_controlled.get(c) || will_accept_alliance(ws, c, n))
			lists.alliance_candidates.push_back(c);
	});
}

void find_alliance_candidates(sys::state& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	auto& list = lists.alliance_candidates;
	list.clear();
	add_alliance_candidates(ws, n, n);
	if(list.empty()) {
		if(auto const rival = con.nation.ai_rival[n])
			add_alliance_candidates(ws, n, rival);
	}
	if(!list.empty())
		return;
	for(auto mine : con.war_participant_of_nation(n)) {
		auto const w = con.war_participant.war[mine];
		bool const side = con.war_participant.is_attacker.get(mine);
		for(auto other : con.war_participant_of_war(w)) {
			if(con.war_participant.is_attacker.get(other) == side)
				continue;
			add_alliance_candidates(ws, n, con.war_participant.nation[other]);
			if(!list.empty())
				return;
		}
	}
}

void form_alliances(sys::state& ws) {
	scratch_use const hold(lists.in_use, "the alliance steps are not re-entrant");
	auto const& con = ws.container;
	for(auto n : con.nation_range()) {
		if(con.nation.is_player_controlled.get(n) || !con.nation.ai_is_threatened.get(n) || is_subject(ws, n))
			continue;
		find_alliance_candidates(ws, n);
		auto& list = lists.alliance_candidates;
		if(list.empty())
			continue;
		std::sort(list.begin(), list.end(), stronger_first{&ws});
		auto const first = list.front();
		// A player is not asked here: the request would wait for an answer the step cannot have.
		if(!con.nation.is_player_controlled.get(first))
			nations::make_alliance(ws, n, first);
	}
}

void prune_alliances(sys::state& ws) {
	scratch_use const hold(lists.in_use, "the alliance steps are not re-entrant");
	auto const& con = ws.container;
	auto& allies = lists.ally_list;
	for(auto n : con.nation_range()) {
		if(con.nation.is_player_controlled.get(n) || con.nation.ai_is_threatened.get(n) || is_subject(ws, n))
			continue;
		allies.clear();
		for(auto rel : con.diplomatic_relation_of_related_nations(n)) {
			auto const a = ally_of(ws, rel, n);
			if(!a || con.nation.in_sphere_of[a] == n || military::are_allied_in_war(ws, n, a))
				continue;
			allies.push_back(a);
		}
		if(allies.empty())
			continue;
		std::sort(allies.begin(), allies.end(), weaker_first{&ws});

		float const o = strongest_unallied_neighbour(ws, n);
		float t = estimate_defensive_strength(ws, n) - threat_factor(ws, n) * o;
		// Breaking an alliance changes n's relation list, not this copy of it.
		for(auto const a : allies) {
			float const s = military_strength(ws, a);
			if(double(t) > ally_outgrown_ratio * double(s) || con.nation.infamy[a] >= ws.defines.badboy_limit) {
				if(!can_pay_cancel(ws, n))
					break;
				cancel_alliance(ws, n, a);
				t = t - s;
			} else {
				break;
			}
		}
	}
}

bool is_nearby(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	auto const& con = ws.container;
	if(!a || !b)
		return false;
	auto const ca = con.nation.capital[a];
	auto const cb = con.nation.capital[b];
	// A nation without a capital lies on no continent.
	if(ca && cb && con.province.continent[ca] == con.province.continent[cb])
		return true;
	return bool(con.find_nation_adjacency(a, b));
}

alliance_answer explain_alliance(sys::state const& ws, dcon::nation_id target, dcon::nation_id from) {
	auto const& con = ws.container;
	alliance_answer a;
	a.threatened = con.nation.ai_is_threatened.get(target);
	a.infamy_below_limit = con.nation.infamy[target] < alliance_infamy_share * ws.defines.badboy_limit;
	a.no_rivalry = con.nation.ai_rival[target] != from && con.nation.ai_rival[from] != target;
	a.counts_great_allies = con.nation.is_great_power.get(target) && ws.military_definitions.great_wars_enabled == 0;
	if(a.counts_great_allies) {
		int32_t great_allies = 0;
		for(auto rel : con.diplomatic_relation_of_related_nations(from)) {
			auto const ally = ally_of(ws, rel, from);
			if(ally && con.nation.is_great_power.get(ally))
				++great_allies;
		}
		a.few_great_allies = great_allies < 3;
	}
	a.asks_relation = con.nation.is_player_controlled.get(from);
	if(a.asks_relation) {
		auto const rel = con.find_diplomatic_relation(target, from);
		float const value = rel ? con.diplomatic_relation.value[rel] : 0.0f;
		a.relation_below_limit = value < ws.defines.relation_limit_no_alliance_offer;
	}
	if(auto const leader = con.nation.in_sphere_of[from]) {
		a.in_sphere = true;
		a.target_is_leader = target == leader;
		a.same_sphere = a.target_is_leader || con.nation.in_sphere_of[target] == leader;
	}
	auto const rival = con.nation.ai_rival[target];
	a.shared_rival = rival && con.nation.ai_rival[from] == rival;
	a.nearby = is_nearby(ws, target, from);
	a.strong_enough = military_strength(ws, target) <= alliance_strength_ratio * std::max(1.0f, military_strength(ws, from));
	return a;
}

bool alliance_answer::accepts() const {
	if(!threatened || !infamy_below_limit || !no_rivalry)
		return false;
	if(counts_great_allies && !few_great_allies)
		return false;
	if(asks_relation && !relation_below_limit)
		return false;
	if(in_sphere) {
		if(target_is_leader)
			return true;
		if(!same_sphere)
			return false;
	}
	if(shared_rival)
		return true;
	return nearby && strong_enough;
}

bool will_accept_alliance(sys::state const& ws, dcon::nation_id target, dcon::nation_id from) {
	return explain_alliance(ws, target, from).accepts();
}

void alliance_tooltip(sys::state& ws, dcon::nation_id target, text::layout_base& out) {
	auto const from = ws.local_player_nation;
	if(!target || !from)
		return;
	auto const a = explain_alliance(ws, target, from);
	// Every line that must hold, then the ways to a yes, in the order the answer tries them.
	text::add_condition_line(ws, out, "ai_alliance_1", a.threatened, 15);
	text::add_condition_line(ws, out, "bramo_ai_alliance_infamy", a.infamy_below_limit, 15);
	text::add_condition_line(ws, out, "ai_alliance_3", a.no_rivalry, 15);
	if(a.counts_great_allies)
		text::add_condition_line(ws, out, "bramo_ai_alliance_great_allies", a.few_great_allies, 15);
	if(a.asks_relation)
		text::add_condition_line(ws, out, "bramo_ai_alliance_relation", a.relation_below_limit, 15);
	if(a.in_sphere)
		text::add_condition_line(ws, out, "bramo_ai_alliance_same_sphere", a.same_sphere, 15);
	text::add_key_name_line(ws, out, "any_of_the_following", 15);
	if(a.in_sphere)
		text::add_condition_line(ws, out, "bramo_ai_alliance_sphere_leader", a.target_is_leader, 30);
	text::add_condition_line(ws, out, "ai_alliance_5", a.shared_rival, 30);
	text::add_key_name_line(ws, out, "all_of_the_following", 30);
	text::add_condition_line(ws, out, "ai_alliance_2", a.nearby, 45);
	text::add_condition_line(ws, out, "ai_alliance_4", a.strong_enough, 45);
}

bool will_grant_access(sys::state const& ws, dcon::nation_id target, dcon::nation_id from) {
	auto const& con = ws.container;
	if(!con.nation.is_at_war.get(from))
		return false;
	auto const rival = con.nation.ai_rival[target];
	if(rival == from)
		return false;
	if(rival && military::are_at_war(ws, from, rival))
		return true;
	for(auto mine : con.war_participant_of_nation(target)) {
		auto const w = con.war_participant.war[mine];
		bool const side = con.war_participant.is_attacker.get(mine);
		for(auto other : con.war_participant_of_war(w)) {
			if(con.war_participant.is_attacker.get(other) != side &&
				military::are_at_war(ws, con.war_participant.nation[other], from))
				return true;
		}
	}
	return false;
}

} // namespace ai
