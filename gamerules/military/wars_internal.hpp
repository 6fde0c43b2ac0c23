// Helpers shared by the war services' source files; not part of the services' interface.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "queries/military_queries.hpp"
#include "queries/modifier_values.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace military::detail {

// The size of the participant table (core/schema/kinds.txt).
inline constexpr uint32_t participant_capacity = 3000;

// The identity a nation holds; none for a nation without one.
inline dcon::national_identity_id identity_of(sys::state const& ws, dcon::nation_id n) noexcept {
	return dcon::national_identity_id(ws.container.identity_holder_of_nation(n).value);
}

// The text key of a key string; none when the key store does not know it.
inline dcon::text_key find_text_key(sys::state const& ws, std::string_view key) {
	auto const it = ws.key_lookup.find(key);
	return it == ws.key_lookup.end() ? dcon::text_key{} : *it;
}

// A list of provinces reused by the game-thread services that gather before they change what they
// walk; never used from a worker or the interface thread.
inline std::vector<dcon::province_id>& province_scratch() {
	thread_local std::vector<dcon::province_id> scratch;
	return scratch;
}

// Every province the nation owns multiplies its loyalty to the ideology of the nation's ruling party
// by (1 - party_loyalty_hit_on_war_loss); nothing when that ideology is none.
inline void apply_loyalty_hit(sys::state& ws, dcon::nation_id n) {
	auto& con = ws.container;
	auto const party = con.nation.ruling_party[n];
	auto const ideology = party ? con.political_party.ideology[party] : dcon::ideology_id{};
	if(!ideology || ideology.value > con.province.party_loyalty.key_count())
		return;
	float const keep = 1.0f - ws.defines.party_loyalty_hit_on_war_loss;
	for(auto p : con.province_ownership_of_nation(n))
		con.province.party_loyalty.get(p, ideology) *= keep;
}

// Every pop living in a province the nation owns gains militancy, up to 10.
inline void raise_militancy(sys::state& ws, dcon::nation_id n, float amount) {
	auto& con = ws.container;
	for(auto p : con.province_ownership_of_nation(n))
		for(auto pop : con.pop_location_of_province(p))
			con.pop.militancy[pop] = std::min(10.0f, con.pop.militancy[pop] + amount);
}

// The nations the war leader of one side calls to arms, each passed to f(leader, ally) in call order:
// the leader's allies in relation-list order, then (for the defender) its sphere leader. Nothing in a
// civil war.
template<typename F>
void for_each_ally_to_call(sys::state const& ws, dcon::war_id w, bool attackers, F&& f) {
	auto const& con = ws.container;
	if(!w || is_civil_war(ws, w))
		return;
	auto const leader = attackers ? con.war.primary_attacker[w] : con.war.primary_defender[w];
	auto const primary_attacker = con.war.primary_attacker[w];
	auto const primary_defender = con.war.primary_defender[w];
	for(auto rel : con.diplomatic_relation_of_related_nations(leader)) {
		if(!con.diplomatic_relation.are_allied.get(rel))
			continue;
		auto ally = con.diplomatic_relation_get_related_nations(rel, 0);
		if(ally == leader)
			ally = con.diplomatic_relation_get_related_nations(rel, 1);
		if(!ally || ally == leader)
			continue;
		if(attackers && has_truce_with(ws, ally, primary_defender))
			continue;
		if(war_sides_compatible(ws, ally, w, attackers) && con.nation.in_sphere_of[ally] != primary_attacker &&
			con.overlord.ruler[ally] != primary_attacker)
			f(leader, ally);
	}
	if(!attackers) {
		auto const sphere = con.nation.in_sphere_of[leader];
		if(sphere && war_sides_compatible(ws, sphere, w, false))
			f(leader, sphere);
	}
}

} // namespace military::detail
