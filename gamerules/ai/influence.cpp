// The computer great powers' choice of the nations they court: candidates ranked by what the great power
// lacks and they supply, by culture, by rivalry with other spheres and by distance.
#include "gamerules/ai/influence.hpp"
#include "gamerules/ai/ai.hpp"

#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "platform/assertion.hpp"
#include "queries/sort_keys.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ai {

namespace inf = nations::influence;

namespace {

// Influence of other great powers at the cordial level weighs this much in the sphere candidate score.
inline constexpr float cordial_influence_weight = 50.0f;
// Influence of other great powers at the friendly level weighs this much.
inline constexpr float friendly_influence_weight = 75.0f;
// Influence of the sphere leader itself weighs this much.
inline constexpr float in_sphere_influence_weight = 1.0f;
// A candidate already in a sphere has its score multiplied by this.
inline constexpr float sphered_candidate_scale = 0.25f;
// A candidate of the great power's own primary culture scores (score + 1) x this.
inline constexpr float same_culture_scale = 400.0f;
// A candidate of the same culture group scores this many times as much.
inline constexpr float same_culture_group_scale = 4.0f;
// A sphered candidate the great power holds a usable casus belli against scores (score + 1) x this.
inline constexpr float sphere_cb_scale = 100.0f;
// A neighbouring candidate scores this many times as much.
inline constexpr float neighbour_scale = 10.0f;
// A candidate without central ports and not bordering the sphere scores this share.
inline constexpr float unreachable_scale = 0.25f;

struct candidate {
	dcon::nation_id nation;
	float score = 0.0f;
};

// Buffers kept between runs so that the step allocates nothing once they have grown.
struct scratch {
	std::vector<candidate> influence_candidates;
	std::vector<dcon::gp_relationship_id> rows;
	bool in_use = false;
};
thread_local scratch buffers;

// What P lacks that n has on its own market: for each good P wants and does not get, the share of P's
// demand that n's pool could fill.
float trade_score(sys::state const& ws, dcon::nation_id p, dcon::nation_id n) {
	auto const& con = ws.container;
	float s = 0.0f;
	for(auto c : con.commodity_range()) {
		float const demand = con.nation.real_demand.get(p, c);
		if(demand > 0.001f)
			s += (1.0f - con.nation.demand_satisfaction.get(p, c)) *
				std::min(1.0f, con.nation.domestic_market_pool.get(n, c) / demand);
	}
	return s;
}

// The influence other great powers have spent on n, weighted by the level it bought; rows in id order.
float rivals_influence(sys::state const& ws, dcon::nation_id p, dcon::nation_id n, std::vector<dcon::gp_relationship_id>& rows) {
	auto const& con = ws.container;
	auto const list = con.gp_relationship_of_influence_target(n);
	rows.assign(list.begin(), list.end());
	std::sort(rows.begin(), rows.end(), [](auto a, auto b) { return a.index() < b.index(); });
	float s = 0.0f;
	for(auto r : rows) {
		auto const holder = con.gp_relationship.great_power[r];
		if(holder == p || !con.nation.is_great_power.get(holder))
			continue;
		float const influence = con.gp_relationship.influence[r];
		if(!(influence >= 1.0f))
			continue;
		switch(con.gp_relationship.status[r] & inf::level_mask) {
		case inf::level_cordial:
			s += influence * cordial_influence_weight;
			break;
		case inf::level_friendly:
			s += influence * friendly_influence_weight;
			break;
		case inf::level_in_sphere:
			s += influence * in_sphere_influence_weight;
			break;
		default:
			break;
		}
	}
	return s;
}

bool adjacent(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	return bool(ws.container.find_nation_adjacency(a, b));
}

// Some neighbour of n is P or a member of P's sphere.
bool borders_sphere_of(sys::state const& ws, dcon::nation_id n, dcon::nation_id p) {
	auto const& con = ws.container;
	for(auto a : con.nation_adjacency_of_connected_nations(n)) {
		auto const other = neighbour_of(ws, a, n);
		if(other && (other == p || con.nation.in_sphere_of[other] == p))
			return true;
	}
	return false;
}

float candidate_score(sys::state const& ws, dcon::nation_id p, dcon::nation_id n, std::vector<dcon::gp_relationship_id>& rows) {
	auto const& con = ws.container;
	float s = trade_score(ws, p, n);
	s += rivals_influence(ws, p, n, rows);
	bool const in_a_sphere = bool(con.nation.in_sphere_of[n]);
	if(in_a_sphere)
		s = s * sphered_candidate_scale;
	auto const culture_n = con.nation.primary_culture[n];
	auto const culture_p = con.nation.primary_culture[p];
	if(culture_n == culture_p) {
		s = (s + 1.0f) * same_culture_scale;
	} else if(culture_n && culture_p) {
		auto const group = con.culture_group_membership.group[culture_n];
		if(group && group == con.culture_group_membership.group[culture_p])
			s = s * same_culture_group_scale;
	}
	if(in_a_sphere && military::has_usable_cb_against(ws, p, n))
		s = (s + 1.0f) * sphere_cb_scale;
	if(adjacent(ws, n, p))
		s = s * neighbour_scale;
	else if(con.nation.central_ports[n] == 0 && !borders_sphere_of(ws, n, p))
		s = s * unreachable_scale;
	return s;
}

} // namespace

void update_influence_targets(sys::state& ws) {
	auto& con = ws.container;
	scratch_use const hold(buffers.in_use, "the influence target step is not re-entered");

	for(auto r : con.gp_relationship_range()) {
		if(con.nation.is_player_controlled.get(con.gp_relationship.great_power[r]))
			continue;
		auto& status = con.gp_relationship.status[r];
		status = uint8_t(status & ~inf::priority_mask);
		if((status & inf::level_mask) == inf::level_in_sphere)
			status = uint8_t(status | (1u << inf::priority_shift));
	}

	float const population_limit = ws.defines.large_population_limit;
	auto& candidates = buffers.influence_candidates;
	for(auto const& entry : ws.great_powers) {
		auto const p = entry.nation;
		if(!con.nation_is_valid(p) || con.nation.is_player_controlled.get(p))
			continue;
		candidates.clear();
		for(auto n : con.nation_range()) {
			if(!con.nation_is_valid(n) || con.nation.is_great_power.get(n) || con.nation.owned_province_count[n] == 0 ||
				con.nation.in_sphere_of[n] == p)
				continue;
			if(con.nation.demographics.get(n, demographics::key(demographics::total)) > population_limit)
				continue;
			float const s = sorting::nan_lowest(candidate_score(ws, p, n, buffers.rows));
			candidates.push_back(candidate{n, s});
		}
		std::sort(candidates.begin(), candidates.end(), [](candidate const& a, candidate const& b) {
			if(a.score != b.score)
				return a.score > b.score;
			return a.nation.index() < b.nation.index();
		});
		size_t const chosen = std::min(candidates.size(), size_t(6));
		for(size_t i = 0; i < chosen; ++i) {
			auto const n = candidates[i].nation;
			uint8_t const priority = uint8_t(3 - i / 2);
			auto r = con.find_gp_relationship(n, p);
			if(!r)
				r = con.create_gp_relationship(n, p);
			if(!r)
				continue; // the table is full: this target waits for the next ranking
			auto& status = con.gp_relationship.status[r];
			status = uint8_t(status | (priority << inf::priority_shift));
		}
	}
}

} // namespace ai
