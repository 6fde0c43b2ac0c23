// A small hand-filled world for condition tests: a few nations (one without provinces), land and sea
// provinces with adjacencies (one impassable), states, pops of several types, cultures, wars, cores
// and identities, with the rest of the read columns filled from a fixed seed. Row counts are chosen
// so that four-lane blocks hit both full groups and tails.
#pragma once
#include <cmath>
#include "core/make_state.hpp"
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/eval/leaves_objects_fixture.hpp"

namespace eval_test {

inline constexpr int32_t nation_count = 6;      // nation 5 owns nothing
inline constexpr int32_t province_count = 14;   // 10 land (0-9), 4 sea (10-13)
inline constexpr int32_t first_sea_index = 10;
inline constexpr int32_t state_definition_count = 4;
inline constexpr int32_t state_count = 5;
inline constexpr int32_t pop_count = 18;
inline constexpr int32_t culture_count = 4;
inline constexpr int32_t religion_count = 3;
inline constexpr int32_t pop_type_count = 3;    // type 2 is the slave type
inline constexpr int32_t technology_count = 4;
inline constexpr int32_t government_count = 3;
inline constexpr int32_t identity_count = 7;
inline constexpr int32_t commodity_count = 3;
inline constexpr int32_t issue_count = 2;

// Deterministic values from a fixed seed.
struct sequence {
	uint64_t x = 0x9E3779B97F4A7C15ull;
	uint32_t next() {
		x ^= x << 13;
		x ^= x >> 7;
		x ^= x << 17;
		return uint32_t(x >> 16);
	}
	int32_t below(int32_t n) { return int32_t(next() % uint32_t(n)); }
	bool chance(int32_t percent) { return below(100) < percent; }
	// Mostly ordinary values, now and then 0, a negative one or NaN.
	float value() {
		switch(below(10)) {
		case 0:
			return 0.0f;
		case 1:
			return -1.5f;
		case 2:
			return std::numeric_limits<float>::quiet_NaN();
		default:
			return float(below(200)) / 100.0f;
		}
	}
};

template<typename Id>
Id nth(int32_t index) {
	return Id::from_index(index);
}

struct segment {
	float factor;
	dcon::trigger_key condition;
};
// A scope node of the given code word with its size word filled in, and nodes written one after another.
inline std::vector<uint16_t> scope_words(uint16_t code_word, std::vector<uint16_t> members) {
	std::vector<uint16_t> node{code_word, 0};
	node.insert(node.end(), members.begin(), members.end());
	node[1] = uint16_t(node.size() - 1);
	return node;
}
inline std::vector<uint16_t> joined_words(std::initializer_list<std::vector<uint16_t>> parts) {
	std::vector<uint16_t> r;
	for(auto const& p : parts)
		r.insert(r.end(), p.begin(), p.end());
	return r;
}

// Stores a value modifier record and its segments; its key.
inline dcon::value_modifier_key add_value_modifier(sys::state& ws, float factor, float base,
	std::vector<segment> const& segments) {
	sys::value_modifier_description d;
	d.factor = factor;
	d.base = base;
	d.first_segment_offset = uint16_t(ws.value_modifier_segments.size());
	d.segments_count = uint16_t(segments.size());
	for(auto const& s : segments) {
		sys::value_modifier_segment seg;
		seg.factor = s.factor;
		seg.condition = s.condition;
		ws.value_modifier_segments.push_back(seg);
	}
	ws.value_modifiers.push_back(d);
	return dcon::value_modifier_key(uint16_t(ws.value_modifiers.size()));
}

// `rows_for_563`: also the rows that codes 563 to 738 read (buildings, factories, ...), which change
// the answers the hand-computed tables of the lower codes expect.
inline std::unique_ptr<sys::state> make_world(bool rows_for_563 = false) {
	auto ws = sys::make_state();
	auto& c = ws->container;
	sequence r;

	for(int32_t i = 0; i < culture_count; ++i)
		(void)c.create_culture();
	for(int32_t i = 0; i < 2; ++i)
		(void)c.create_culture_group();
	for(int32_t i = 0; i < religion_count; ++i)
		(void)c.create_religion();
	for(int32_t i = 0; i < pop_type_count; ++i)
		(void)c.create_pop_type();
	for(int32_t i = 0; i < technology_count; ++i)
		(void)c.create_technology();
	for(int32_t i = 0; i < government_count; ++i)
		(void)c.create_government_type();
	for(int32_t i = 0; i < identity_count; ++i)
		(void)c.create_national_identity();
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < province_count; ++i)
		(void)c.create_province();
	for(int32_t i = 0; i < state_definition_count; ++i)
		(void)c.create_state_definition();
	for(int32_t i = 0; i < state_count; ++i)
		(void)c.create_state_instance();
	for(int32_t i = 0; i < pop_count; ++i)
		(void)c.create_pop();
	for(int32_t i = 0; i < commodity_count; ++i)
		(void)c.create_commodity();
	for(int32_t i = 0; i < issue_count; ++i)
		(void)c.create_issue();
	for(auto name : {"flag_a", "flag_b", "flag_c"})
		ws->national_definitions.flag_variable_names.push_back(ws->add_key_win1252(name));

	ws->province_definitions.first_sea_province = nth<dcon::province_id>(first_sea_index);
	ws->culture_definitions.slaves = nth<dcon::pop_type_id>(2);
	ws->start_date = 0;
	ws->current_date = sys::date(int32_t(365 * 66 + 100));

	c.culture_set_group(nth<dcon::culture_id>(0), nth<dcon::culture_group_id>(0));
	c.culture_set_group(nth<dcon::culture_id>(1), nth<dcon::culture_group_id>(0));
	c.culture_set_group(nth<dcon::culture_id>(2), nth<dcon::culture_group_id>(1));
	c.culture_group_set_identity(nth<dcon::culture_group_id>(0), nth<dcon::national_identity_id>(6));

	for(int32_t t = 0; t < pop_type_count; ++t) {
		c.pop_type.strata[nth<dcon::pop_type_id>(t)] = uint8_t(t);
		c.pop_type.has_unemployment.set(nth<dcon::pop_type_id>(t), t != 1);
	}

	// Identities 0-5 held by nations 0-5 except identity 4 (unheld); identity 6 is the union tag.
	for(int32_t n = 0; n < nation_count; ++n)
		if(n != 4)
			(void)c.try_create_identity_holder(nth<dcon::nation_id>(n), nth<dcon::national_identity_id>(n));

	// Provinces: owners of land 0-9 (province 9 unowned), states, adjacencies in a ring plus sea links.
	int32_t const owner_of[10] = {0, 0, 1, 1, 2, 2, 3, 0, 4, -1};
	int32_t const definition_of[10] = {0, 0, 1, 1, 2, 2, 3, 0, 3, 3};
	int32_t const state_of[10] = {0, 0, 1, 1, 2, 2, 3, 0, 4, -1};
	for(int32_t p = 0; p < 10; ++p) {
		auto const pid = nth<dcon::province_id>(p);
		if(owner_of[p] >= 0) {
			c.province_ownership_set_nation(pid, nth<dcon::nation_id>(owner_of[p]));
			c.province_control_set_nation(pid, nth<dcon::nation_id>(p == 3 ? 0 : owner_of[p]));
		}
		c.province_set_state(pid, nth<dcon::state_definition_id>(definition_of[p]));
		if(state_of[p] >= 0)
			c.province.state_membership[pid] = nth<dcon::state_instance_id>(state_of[p]);
	}
	int32_t const state_owner[state_count] = {0, 1, 2, 3, 4};
	int32_t const state_definition[state_count] = {0, 1, 2, 3, 3};
	int32_t const state_capital[state_count] = {0, 2, 4, 6, 8};
	for(int32_t s = 0; s < state_count; ++s) {
		auto const sid = nth<dcon::state_instance_id>(s);
		c.state_instance_set_nation(sid, nth<dcon::nation_id>(state_owner[s]));
		c.state_instance.definition[sid] = nth<dcon::state_definition_id>(state_definition[s]);
		c.state_instance.capital[sid] = nth<dcon::province_id>(state_capital[s]);
	}
	for(int32_t p = 0; p < 10; ++p) {
		auto const row = c.create_province_adjacency(nth<dcon::province_id>(p), nth<dcon::province_id>((p + 1) % 10));
		if(p == 8)
			c.province_adjacency.type[row] = 8; // impassable
	}
	(void)c.create_province_adjacency(nth<dcon::province_id>(0), nth<dcon::province_id>(10));
	(void)c.create_province_adjacency(nth<dcon::province_id>(11), nth<dcon::province_id>(2));
	(void)c.create_province_adjacency(nth<dcon::province_id>(4), nth<dcon::province_id>(12));
	(void)c.create_province_adjacency(nth<dcon::province_id>(10), nth<dcon::province_id>(11));

	// Nation 1 is a vassal of nation 0 beyond the identity table; nation 3 of nation 2.
	c.nation_set_ruler(nth<dcon::nation_id>(1), nth<dcon::nation_id>(0));
	c.nation_set_ruler(nth<dcon::nation_id>(3), nth<dcon::nation_id>(2));

	for(int32_t n = 0; n < nation_count; ++n) {
		auto const nid = nth<dcon::nation_id>(n);
		c.nation.rank[nid] = uint16_t(r.below(10));
		c.nation.combined_issue_rules[nid] = r.chance(50) ? 0x80000u | r.next() : r.next() & ~0x80000u;
		c.nation.tech_school[nid] = dcon::modifier_id(uint16_t(r.below(3)));
		c.nation.government_type[nid] = dcon::government_type_id(uint8_t(r.below(government_count + 1)));
		c.nation.capital[nid] = n < 4 ? nth<dcon::province_id>(state_capital[n]) : dcon::province_id{};
		c.nation.primary_culture[nid] = n == 5 ? dcon::culture_id{} : dcon::culture_id(uint16_t(r.below(culture_count) + 1));
	}
	// Every keyed array gets the width the builder gives it for these rows.
	dcon::size_all_arrays(*ws);
	for(int32_t n = 0; n < nation_count; ++n) {
		for(int32_t k = 0; k < culture_count; ++k)
			c.nation.accepted_cultures.set(nth<dcon::nation_id>(n), nth<dcon::culture_id>(k), r.chance(40));
		for(int32_t k = 0; k < technology_count; ++k)
			c.nation.active_technologies.set(nth<dcon::nation_id>(n), nth<dcon::technology_id>(k), r.chance(50));
	}

	for(int32_t p = 0; p < province_count; ++p) {
		auto const pid = nth<dcon::province_id>(p);
		c.province.life_rating[pid] = uint8_t(r.below(256));
		c.province.is_coast.set(pid, r.chance(50));
		c.province.is_slave.set(pid, r.chance(30));
	}

	for(int32_t q = 0; q < pop_count; ++q) {
		auto const id = nth<dcon::pop_id>(q);
		c.pop_set_province(id, nth<dcon::province_id>(q % 11));
		c.pop.poptype[id] = nth<dcon::pop_type_id>(r.below(pop_type_count));
		c.pop.culture[id] = nth<dcon::culture_id>(r.below(culture_count));
		c.pop.religion[id] = nth<dcon::religion_id>(r.below(religion_count));
		c.pop.size[id] = q % 7 == 3 ? 0.0f : float(1 + r.below(5000));
		c.pop.employment[id] = r.chance(20) ? r.value() : float(r.below(5000));
	}

	// Relations: neighbours, two wars (nation 2 fights nation 0 in both), cores, spheres, great
	// powers, substates, a region, a crisis state, a rebel faction and flashpoints.
	(void)c.create_nation_adjacency(nth<dcon::nation_id>(0), nth<dcon::nation_id>(1));
	(void)c.create_nation_adjacency(nth<dcon::nation_id>(2), nth<dcon::nation_id>(0));
	(void)c.create_nation_adjacency(nth<dcon::nation_id>(3), nth<dcon::nation_id>(4));
	for(int32_t w = 0; w < 2; ++w) {
		auto const war = c.create_war();
		auto const a = c.create_war_participant(war, nth<dcon::nation_id>(0));
		auto const b = c.create_war_participant(war, nth<dcon::nation_id>(2));
		auto const d = c.create_war_participant(war, nth<dcon::nation_id>(w == 0 ? 1 : 3));
		c.war_participant.is_attacker.set(a, true);
		c.war_participant.is_attacker.set(b, false);
		c.war_participant.is_attacker.set(d, w == 0);
	}
	for(int32_t p = 0; p < 10; ++p) {
		(void)c.create_core(nth<dcon::province_id>(p), nth<dcon::national_identity_id>(p % 5));
		if(p % 3 == 0)
			(void)c.create_core(nth<dcon::province_id>(p), nth<dcon::national_identity_id>((p + 2) % 7));
	}
	auto const sphere = c.create_gp_relationship(nth<dcon::nation_id>(1), nth<dcon::nation_id>(0));
	c.gp_relationship.status[sphere] = 5;
	auto const not_sphere = c.create_gp_relationship(nth<dcon::nation_id>(3), nth<dcon::nation_id>(0));
	c.gp_relationship.status[not_sphere] = 2;
	(void)c.create_gp_relationship(nth<dcon::nation_id>(4), nth<dcon::nation_id>(2));
	c.gp_relationship.status[c.find_gp_relationship(nth<dcon::nation_id>(4), nth<dcon::nation_id>(2))] = 5;
	for(int32_t n : {3, 0, 2, 1, 4, 5})
		ws->nations_by_rank.push_back(nth<dcon::nation_id>(n));
	for(int32_t n : {0, 2, 1})
		c.nation.is_great_power.set(nth<dcon::nation_id>(n), true);
	ws->defines.great_nations_count = 2.0f;
	c.nation.is_substate.set(nth<dcon::nation_id>(3), true);
	c.nation.in_sphere_of[nth<dcon::nation_id>(1)] = nth<dcon::nation_id>(0);
	c.nation.in_sphere_of[nth<dcon::nation_id>(4)] = nth<dcon::nation_id>(2);
	for(int32_t n = 0; n < nation_count; ++n)
		c.nation.owned_province_count[nth<dcon::nation_id>(n)] = uint16_t(c.province_ownership_of_nation(nth<dcon::nation_id>(n)).size());
	auto const region = c.create_region();
	for(int32_t p : {1, 4, 10, 7})
		(void)c.create_region_membership(nth<dcon::province_id>(p), region);
	ws->crisis_state.state = nth<dcon::state_instance_id>(2);
	auto const rebels = c.create_rebel_faction();
	c.rebel_faction.defection_target[rebels] = nth<dcon::national_identity_id>(2);
	(void)c.create_rebel_faction();
	c.state_instance.flashpoint_tag[nth<dcon::state_instance_id>(1)] = nth<dcon::national_identity_id>(3);
	c.state_instance.flashpoint_tag[nth<dcon::state_instance_id>(3)] = nth<dcon::national_identity_id>(4);

	// Stored conditions (the first commit writes the sentinel): "is a port" and "life rating at least 100 or a slave province".
	auto const port = sys::commit_trigger_data(*ws, {uint16_t(3 | trigger::association_eq | trigger::no_payload)});
	auto const rated = sys::commit_trigger_data(*ws, {uint16_t(trigger::or_generic_scope), 5, uint16_t(7 | trigger::association_ge),
		100, uint16_t(20 | trigger::association_eq | trigger::no_payload), uint16_t(0 | trigger::no_payload)});
	c.stored_trigger.function[c.create_stored_trigger()] = port;
	c.stored_trigger.function[c.create_stored_trigger()] = rated;

	// Demographics: random rows, with some objects whose primary-culture share equals the total.
	uint32_t const keys = demographics::size(*ws);
	for(uint32_t k = 1; k <= keys; ++k) {
		for(int32_t i = 0; i < 16; ++i) {
			c.nation.demographics.values(k)[i + 1] = r.value() * 100.0f;
			c.state_instance.demographics.values(k)[i + 1] = r.value() * 100.0f;
			c.province.demographics.values(k)[i + 1] = r.value() * 100.0f;
		}
	}
	for(int32_t n = 0; n < 3; ++n) {
		auto const nid = nth<dcon::nation_id>(n);
		if(auto cul = c.nation.primary_culture[nid])
			c.nation.demographics.get(nid, demographics::to_key(*ws, cul)) =
				c.nation.demographics.get(nid, demographics::key(demographics::total));
	}
	if(rows_for_563)
		add_object_rows(*ws);
	return ws;
}

} // namespace eval_test
