// The monthly drift of nation values (infamy, war exhaustion, plurality, diplomatic and suppression
// points), the drift of relations, revanchism, and the two ways of changing a relation.
#include "gamerules/nations/nations.hpp"
#include "queries/cb_queries.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"

#include <algorithm>

namespace nations {

namespace {

// Monthly plurality gain: this x the nation's consciousness / its population.
inline constexpr float plurality_per_consciousness = 0.0222f;
// Relations stay within minus this and this.
inline constexpr float relation_limit = 200.0f;
// The monthly relation changes raise a relation no higher than this (or where it stands).
inline constexpr float monthly_relation_cap = 100.0f;
// Diplomatic points are never above this.
inline constexpr float most_diplomatic_points = 9.0f;
// Each month a subject's relation with its overlord grows by this ...
inline constexpr float subject_relation_gain = 0.25f;
// ... neighbours' relations at peace by this ...
inline constexpr float neighbour_relation_gain = 0.05f;
// ... fall by this for each usable casus belli between them ...
inline constexpr float cb_relation_loss = 0.15f;
// ... military access raises the relation with the nation that grants it by this ...
inline constexpr float access_relation_gain = 0.025f;
// ... and enemies at war lose this for every pair of participants.
inline constexpr float enemy_relation_loss = 0.005f;
// A lost core of another culture counts this much towards revanchism (one of the primary culture 1).
inline constexpr float foreign_culture_revanchism = 0.25f;

// clamp without its precondition: a bound read from broken data (hi below lo) gives hi, not UB.
float bounded(float v, float lo, float hi) noexcept {
	return v < lo ? lo : (hi < v ? hi : v);
}

float population(sys::state const& s, dcon::nation_id n) {
	return s.container.nation.demographics.get(n, demographics::key(demographics::total));
}

} // namespace

float plurality_gain(float total_consciousness, float total_population) noexcept {
	return plurality_per_consciousness * total_consciousness / std::max(total_population, 1.0f);
}

void adjust_relationship(sys::state& s, dcon::nation_id a, dcon::nation_id b, float delta) {
	auto& con = s.container;
	if(a == b || !a || !b || con.nation.owned_province_count[a] == 0)
		return;
	auto rel = con.find_diplomatic_relation(a, b);
	if(!rel)
		rel = con.create_diplomatic_relation(a, b);
	if(!rel) // the relation table is full
		return;
	con.diplomatic_relation.value[rel] = bounded(con.diplomatic_relation.value[rel] + delta, -relation_limit, relation_limit);
}

void adjust_relationship_monthly(sys::state& s, dcon::nation_id a, dcon::nation_id b, float delta) {
	auto& con = s.container;
	if(a == b || !a || !b)
		return;
	auto rel = con.find_diplomatic_relation(a, b);
	if(!rel)
		rel = con.create_diplomatic_relation(a, b);
	if(!rel)
		return;
	float const v = con.diplomatic_relation.value[rel];
	con.diplomatic_relation.value[rel] = std::min(std::max(v + delta, -relation_limit), std::max(monthly_relation_cap, v));
}

void monthly_update(sys::state& s) {
	auto& con = s.container;
	using off = sys::national_mod_offsets;
	auto const bureaucrats = s.culture_definitions.bureaucrats;

	uint32_t const slots = con.nation_size();
	for(uint32_t i = 0; i < slots; ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		con.nation.infamy[n] = std::max(0.0f, con.nation.infamy[n] + national_modifier(s, n, off::badboy));
		con.nation.war_exhaustion[n] = std::max(0.0f, std::min(con.nation.war_exhaustion[n] +
			national_modifier(s, n, off::war_exhaustion), national_modifier(s, n, off::max_war_exhaustion)));

		float const total = population(s, n);
		float const consciousness = con.nation.demographics.get(n, demographics::key(demographics::consciousness));
		con.nation.plurality[n] = bounded(con.nation.plurality[n] + plurality_gain(consciousness, total), 0.0f, 100.0f);

		con.nation.diplomatic_points[n] = bounded(con.nation.diplomatic_points[n] +
			s.defines.base_monthly_diplopoints * (1.0f + national_modifier(s, n, off::diplomatic_points)), 0.0f, most_diplomatic_points);

		float const bureaucrat_share =
			(bureaucrats ? con.nation.demographics.get(n, demographics::to_key(s, bureaucrats)) : 0.0f) /
			std::max(total, 1.0f);
		float const gain = s.defines.suppression_points_gain_base *
			(1.0f + national_modifier(s, n, off::suppression_points_modifier)) * s.defines.suppress_bureaucrat_factor *
			bureaucrat_share;
		con.nation.suppression_points[n] =
			bounded(con.nation.suppression_points[n] + gain, 0.0f, s.defines.max_suppression);
	}

	for(auto n : con.nation_range()) {
		if(auto const overlord = con.nation_get_ruler(n); overlord)
			adjust_relationship_monthly(s, n, overlord, subject_relation_gain);
	}
	for(auto adj : con.nation_adjacency_range()) {
		auto const a = con.nation_adjacency_get_connected_nations(adj, 0);
		auto const b = con.nation_adjacency_get_connected_nations(adj, 1);
		if(!a || !b)
			continue;
		if(!con.nation.is_at_war.get(a) && !con.nation.is_at_war.get(b))
			adjust_relationship_monthly(s, a, b, neighbour_relation_gain);
		if(military::has_usable_cb_against(s, trigger::evaluate, a, b))
			adjust_relationship_monthly(s, a, b, -cb_relation_loss);
		if(military::has_usable_cb_against(s, trigger::evaluate, b, a))
			adjust_relationship_monthly(s, a, b, -cb_relation_loss);
	}
	for(auto row : con.unilateral_relationship_range()) {
		if(con.unilateral_relationship.military_access.get(row))
			adjust_relationship_monthly(s, con.unilateral_relationship_get_source(row),
				con.unilateral_relationship_get_target(row), access_relation_gain);
	}
	for(auto w : con.war_range()) {
		auto const participants = con.war_participant_of_war(w);
		for(auto p : participants) {
			for(auto q : participants) {
				if(con.war_participant.is_attacker.get(p) == con.war_participant.is_attacker.get(q))
					continue;
				adjust_relationship_monthly(s, con.war_participant_get_nation(p), con.war_participant_get_nation(q), -enemy_relation_loss);
			}
		}
	}

	update_revanchism(s);
}

void update_revanchism(sys::state& s) {
	auto& con = s.container;
	for(auto n : con.nation_range()) {
		if(con.nation.owned_province_count[n] == 0)
			continue;
		auto const identity = con.identity_holder_of_nation(n);
		auto const cores = identity ? con.core_of_identity(identity) : std::span<dcon::core_id const>{};
		if(cores.empty()) {
			con.nation.revanchism[n] = 0.0f;
			continue;
		}
		auto const culture = con.nation.primary_culture[n];
		float lost = 0.0f;
		for(auto c : cores) {
			auto const p = con.core_get_province(c);
			if(con.province_ownership.nation[p] == n)
				continue;
			lost += con.province.dominant_culture[p] == culture ? 1.0f : foreign_culture_revanchism;
		}
		con.nation.revanchism[n] = lost / float(cores.size());
	}
}

} // namespace nations
