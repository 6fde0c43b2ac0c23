// Flashpoints: the identity each state could be liberated for, the daily tension it builds up, the
// two nation bits derived from them, and the culture-acceptance bits of pops.
#include "gamerules/nations/crisis.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"

#include <algorithm>

namespace nations {

namespace {

// A movement's tension: radicalism x the define x its culture's people x its support / (state population x this).
inline constexpr float movement_tension_divisor = 4000.0f;

// The state's population of culture c (none for the null culture).
float culture_population(sys::state const& s, dcon::state_instance_id st, dcon::culture_id c) {
	if(!c)
		return 0.0f;
	return s.container.state_instance.demographics.get(st, demographics::to_key(s, c));
}

// A flashpoint focus of nation f on state st stays only while f could still be liberated there.
bool flashpoint_focus_is_valid(sys::state const& s, dcon::nation_id f, dcon::state_instance_id st) {
	auto const& con = s.container;
	auto const owner = con.state_ownership.nation[st];
	if(f == owner)
		return false;
	auto const identity = con.identity_holder_of_nation(f);
	if(!identity || con.national_identity.is_not_releasable.get(identity))
		return false;
	if(nation_accepts_culture(s, owner, con.national_identity.primary_culture[identity]))
		return false;
	// Great and secondary powers do not stir trouble abroad.
	if(rank_within_colonial_rank(s, con.nation.rank[f]))
		return false;
	for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[st]))
		if(con.province_ownership.nation[p] == owner && con.find_core(p, identity))
			return true;
	return false;
}

// The identity with a core in the owner's part of the state whose culture the owner does not accept,
// the most populous culture winning; the first one met keeps a tie.
dcon::national_identity_id pick_flashpoint_tag(sys::state const& s, dcon::state_instance_id st) {
	auto const& con = s.container;
	auto const owner = con.state_ownership.nation[st];
	dcon::national_identity_id best;
	float best_population = 0.0f;
	for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[st])) {
		if(con.province_ownership.nation[p] != owner)
			continue;
		for(auto core : con.core_of_province(p)) {
			auto const identity = con.core_get_identity(core);
			if(!identity || con.national_identity.is_not_releasable.get(identity))
				continue;
			auto const culture = con.national_identity.primary_culture[identity];
			if(nation_accepts_culture(s, owner, culture))
				continue;
			float const population = culture_population(s, st, culture);
			if(!best || population > best_population) {
				best = identity;
				best_population = population;
			}
		}
	}
	return best;
}

// The rank decay define of ranks 1 to 8.
float rank_tension_decay(sys::state const& s, uint16_t rank) {
	auto const& d = s.defines;
	float const table[8] = {d.rank_1_tension_decay, d.rank_2_tension_decay, d.rank_3_tension_decay,
		d.rank_4_tension_decay, d.rank_5_tension_decay, d.rank_6_tension_decay, d.rank_7_tension_decay,
		d.rank_8_tension_decay};
	return rank >= 1 && rank <= 8 ? table[rank - 1] : 0.0f;
}

dcon::modifier_id continent_of(sys::state const& s, dcon::province_id p) {
	return p ? s.container.province.continent[p] : dcon::modifier_id{};
}

// Some great power at war, or still disarmed, has its capital on one of the two continents.
bool great_power_at_war_near(sys::state const& s, dcon::modifier_id a, dcon::modifier_id b) {
	auto const& con = s.container;
	for(auto const& g : s.great_powers) {
		auto const n = g.nation;
		if(!n)
			continue;
		auto const disarmed = con.nation.disarmed_until[n];
		bool const troubled = con.nation.is_at_war.get(n) || (disarmed && !(disarmed < s.current_date));
		if(!troubled)
			continue;
		auto const continent = continent_of(s, con.nation.capital[n]);
		if(continent && (continent == a || continent == b))
			return true;
	}
	return false;
}

// The day's change of one flashpoint state's tension, its terms added in a fixed order.
float tension_change(sys::state const& s, dcon::state_instance_id st, dcon::national_identity_id tag) {
	auto const& con = s.container;
	auto const& d = s.defines;
	auto const owner = con.state_ownership.nation[st];
	float change = 0.0f;
	if(con.nation.is_target_of_some_cb.get(owner))
		change += d.tension_from_cb;
	for(auto m : con.movement_within_of_nation(owner)) {
		if(con.movement.associated_independence[m] != tag)
			continue;
		float const total = con.state_instance.demographics.get(st, demographics::key(demographics::total));
		if(total > 0.0f) {
			float const people = culture_population(s, st, con.national_identity.primary_culture[tag]);
			change += std::min(d.tension_from_movement_max,
				con.movement.radicalism[m] * d.tension_from_movement * people * con.movement.pop_support[m] /
					(total * movement_tension_divisor));
		}
		break;
	}
	if(con.flashpoint_focus_of_state(st))
		change += s.national_definitions.flashpoint_amount;
	change += d.tension_decay;
	if(s.crisis_state.type != 0)
		change += d.tension_while_crisis;
	uint16_t const rank = con.nation.rank[owner];
	if(rank >= 1 && rank <= great_nations_count(s))
		change += rank_tension_decay(s, rank);
	if(great_power_at_war_near(s, continent_of(s, con.state_instance.capital[st]),
		   continent_of(s, con.nation.capital[owner])))
		change += d.at_war_tension_decay;
	return change;
}

} // namespace

void update_flashpoints(sys::state& s) {
	auto& con = s.container;
	for(auto st : con.state_instance_range()) {
		if(!con.state_instance_is_valid(st))
			continue;
		if(auto const focus = con.flashpoint_focus_of_state(st)) {
			auto const f = dcon::nation_id(focus);
			if(flashpoint_focus_is_valid(s, f, st)) {
				con.state_instance.flashpoint_tag[st] = con.identity_holder_of_nation(f);
				continue;
			}
			con.flashpoint_focus_set_state(focus, dcon::state_instance_id{});
		}
		con.state_instance.flashpoint_tag[st] = pick_flashpoint_tag(s, st);
	}

	for(auto n : con.nation_range())
		con.nation.has_flash_point_state.set(n, false);
	for(auto st : con.state_instance_range()) {
		if(con.state_instance_is_valid(st) && con.state_instance.flashpoint_tag[st])
			if(auto const owner = con.state_ownership.nation[st])
				con.nation.has_flash_point_state.set(owner, true);
	}

	for(auto n : con.nation_range())
		con.nation.is_target_of_some_cb.set(n, false);
	for(auto n : con.nation_range()) {
		if(!con.nation.has_flash_point_state.get(n))
			continue;
		for(auto other : con.nation_range()) {
			if(other == n || !con.nation_is_valid(other) || con.province_ownership_of_nation(other).empty())
				continue;
			if(military::has_usable_cb_against(s, other, n)) {
				con.nation.is_target_of_some_cb.set(n, true);
				break;
			}
		}
	}
}

void update_flashpoint_tension(sys::state& s) {
	auto& con = s.container;
	auto& tension = con.state_instance.flashpoint_tension;
	// On the calling thread: a task of the day's nation refreshes, whose walk over the states costs
	// less than a parallel loop's start on eight workers.
	for(uint32_t i = 0; i < con.state_instance_size(); ++i) {
		auto const st = dcon::state_instance_id::from_index(int32_t(i));
		if(!con.state_instance_is_valid(st))
			continue;
		auto const tag = con.state_instance.flashpoint_tag[st];
		if(!tag) {
			tension[st] = 0.0f;
			continue;
		}
		// Written so that a NaN lands on 0 rather than staying.
		tension[st] = std::min(100.0f, std::max(0.0f, tension[st] + tension_change(s, st, tag)));
	}
}

bool is_primary_or_accepted_culture(sys::state const& s, dcon::nation_id n, dcon::culture_id c) {
	return nation_accepts_culture(s, n, c);
}

void update_pop_acceptance(sys::state& s, dcon::nation_id n) {
	auto& con = s.container;
	if(!n)
		return;
	for(auto p : con.province_ownership_of_nation(n))
		for(auto pop : con.pop_location_of_province(p))
			con.pop.is_primary_or_accepted_culture.set(pop, nation_accepts_culture(s, n, con.pop.culture[pop]));
}

} // namespace nations
