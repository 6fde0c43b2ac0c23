// A small world for pop growth and pop movements: six nations on two continents, nine land
// provinces, six pop types and two cultures. Tests add pops and set what they need on top of it.
//
//   nation 0 (home): provinces 0, 1 (state 0, capital 0), 2 (state 1), 3 (state 2, colonial, on the
//                    other continent); capital 0; civilised, a colonial nation
//   nation 1: province 4, other continent, civilised
//   nation 2: province 5, home continent, borders nation 0, civilised
//   nation 3: province 6, home continent, does not border nation 0, civilised
//   nation 4: province 7, other continent, not civilised
//   nation 5: owns nothing
//   province 8 is unowned. Continents: home = provinces 0-2, 5, 6, 8; other = 3, 4, 7.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <memory>

#include "core/container_sizing.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace moves_test {

inline constexpr int32_t nation_count = 6;
inline constexpr int32_t province_count = 9;

using test_ids::nation;
using test_ids::prov;

struct world {
	std::unique_ptr<sys::state> ws = sys::make_state();
	// Pop types.
	dcon::pop_type_id farmers, laborers, clergy, aristocrats, slaves, craftsmen;
	// Cultures: `home` is nation 0's primary culture (a group that is not overseas); `overseas` is of
	// a group marked overseas.
	dcon::culture_id home, overseas;
	dcon::religion_id religion;
	dcon::ideology_id conservative, liberal;
	dcon::political_party_id party;
	dcon::commodity_id grain, coal; // a farmed and a mined good
	dcon::state_instance_id state_of[3];

	world() {
		auto& c = ws->container;
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_national_identity();
		for(int32_t i = 0; i < province_count; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 8; ++i)
			(void)c.create_state_definition();
		auto const home_continent = c.create_modifier();
		auto const other_continent = c.create_modifier();

		farmers = c.create_pop_type();
		laborers = c.create_pop_type();
		clergy = c.create_pop_type();
		aristocrats = c.create_pop_type();
		slaves = c.create_pop_type();
		craftsmen = c.create_pop_type();
		c.pop_type.strata[clergy] = 1;
		c.pop_type.strata[aristocrats] = 2;
		auto& cd = ws->culture_definitions;
		cd.farmers = farmers;
		cd.laborers = laborers;
		cd.clergy = clergy;
		cd.rgo_owner = aristocrats;
		cd.slaves = slaves;
		cd.primary_factory_worker = craftsmen;

		auto const home_group = c.create_culture_group();
		auto const overseas_group = c.create_culture_group();
		c.culture_group.is_overseas.set(overseas_group, true);
		home = c.create_culture();
		overseas = c.create_culture();
		c.culture_set_group(home, home_group);
		c.culture_set_group(overseas, overseas_group);
		religion = c.create_religion();

		conservative = c.create_ideology();
		liberal = c.create_ideology();
		cd.conservative = conservative;
		party = c.create_political_party();
		c.political_party.ideology[party] = liberal;

		(void)c.create_commodity(); // money
		grain = c.create_commodity();
		coal = c.create_commodity();
		c.commodity.is_mine.set(coal, true);

		ws->current_date = sys::date(uint32_t(1000));
		ws->game_seed = 0x5eedu;

		int32_t const owner[province_count] = {0, 0, 0, 0, 1, 2, 3, 4, -1};
		int32_t const definition[province_count] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
		bool const other[province_count] = {false, false, false, true, true, false, false, true, false};
		for(int32_t p = 0; p < province_count; ++p) {
			c.province.continent[prov(p)] = other[p] ? other_continent : home_continent;
			c.province.connected_region_id[prov(p)] = uint16_t(owner[p] + 2);
			c.province.life_rating[prov(p)] = 35;
			c.province.rgo[prov(p)] = grain;
			c.province_set_state(prov(p), dcon::state_definition_id::from_index(definition[p]));
			if(owner[p] >= 0) {
				c.province_ownership_set_nation(prov(p), nation(owner[p]));
				c.province_control_set_nation(prov(p), nation(owner[p]));
			}
		}
		c.province.is_colonial.set(prov(3), true);
		c.province.connected_region_id[prov(3)] = 9; // a colony apart from the homeland
		for(int32_t s = 0; s < 3; ++s) {
			state_of[s] = c.create_state_instance();
			c.state_instance.definition[state_of[s]] = dcon::state_definition_id::from_index(s);
			c.state_instance_set_nation(state_of[s], nation(0));
		}
		c.province.state_membership[prov(0)] = state_of[0];
		c.province.state_membership[prov(1)] = state_of[0];
		c.province.state_membership[prov(2)] = state_of[1];
		c.province.state_membership[prov(3)] = state_of[2];
		c.state_instance.capital[state_of[0]] = prov(0);
		c.state_instance.capital[state_of[1]] = prov(2);
		c.state_instance.capital[state_of[2]] = prov(3);

		int32_t const capital[nation_count] = {0, 4, 5, 6, 7, -1};
		for(int32_t n = 0; n < nation_count; ++n) {
			auto const id = nation(n);
			(void)c.try_create_identity_holder(id, dcon::national_identity_id::from_index(n));
			if(capital[n] >= 0)
				c.nation.capital[id] = prov(capital[n]);
			c.nation.is_civilized.set(id, n != 4);
			c.nation.ruling_party[id] = party;
			c.nation.administrative_efficiency[id] = 1.0f;
		}
		c.nation.primary_culture[nation(0)] = home;
		c.nation.is_colonial_nation.set(nation(0), true);
		(void)c.create_nation_adjacency(nation(0), nation(2));
		dcon::size_all_arrays(*ws);
	}

	sys::state& state() {
		return *ws;
	}
	dcon::data_container& con() {
		return ws->container;
	}

	// A value modifier without segments: factor × base when additive, the factor when multiplicative.
	dcon::value_modifier_key constant_modifier(float factor, float base) {
		ws->value_modifiers.push_back(sys::value_modifier_description{factor, base, 0, 0});
		return dcon::value_modifier_key(uint16_t(ws->value_modifiers.size()));
	}

	dcon::pop_id add_pop(int32_t province, dcon::pop_type_id type, float size, dcon::culture_id culture = {}) {
		auto& c = ws->container;
		auto const p = c.create_pop();
		c.pop.poptype[p] = type;
		c.pop.size[p] = size;
		c.pop.culture[p] = culture ? culture : home;
		c.pop.religion[p] = religion;
		c.pop.life_needs_satisfaction[p] = 0.5f;
		c.pop.everyday_needs_satisfaction[p] = 0.5f;
		c.pop.luxury_needs_satisfaction[p] = 0.5f;
		c.pop.is_primary_or_accepted_culture.set(p, c.pop.culture[p] == home);
		c.pop_set_province(p, prov(province));
		return p;
	}

	void set_national(int32_t n, sys::national_mod_offsets m, float v) {
		ws->container.nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint8_t(m))) = v;
	}
	void set_provincial(int32_t p, sys::provincial_mod_offsets m, float v) {
		ws->container.province.modifier_values.get(prov(p), dcon::provincial_modifier_value_key(uint8_t(m))) = v;
	}
	// The population figures the demographic sums would give: a province's total and its clergy.
	void set_province_people(int32_t p, float total, float clergy_people) {
		auto& d = ws->container.province.demographics;
		d.get(prov(p), demographics::key(demographics::total)) = total;
		d.get(prov(p), demographics::to_key(*ws, clergy)) = clergy_people;
	}
	void set_nation_people(int32_t n, float total) {
		ws->container.nation.demographics.get(nation(n), demographics::key(demographics::total)) = total;
	}
};

} // namespace moves_test
