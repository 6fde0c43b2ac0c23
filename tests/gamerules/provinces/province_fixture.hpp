// A small hand-built map for the province services: nations holding their identities, land provinces
// in state definitions, two sea provinces, adjacencies and pops, with helpers that set ownership the way
// a built scenario holds it (a state instance per owner and definition).
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <memory>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "tests/support/ids.hpp"

namespace province_test {

using test_ids::nth;
using test_ids::prov;
inline constexpr auto nat = &test_ids::nation;

// Pop types of the world.
inline constexpr int32_t farmers = 0;
inline constexpr int32_t laborers = 1;
inline constexpr int32_t bureaucrats = 2;
inline constexpr int32_t soldiers = 3;

struct world {
	std::unique_ptr<sys::state> owned = sys::make_state();
	sys::state& ws = *owned;
	dcon::data_container& c = ws.container;

	// `land` land provinces (0 .. land - 1) then `sea` sea provinces; provinces i belong to state
	// definition definition_of[i] (-1: none).
	world(int32_t nations, int32_t land, int32_t sea, std::initializer_list<int32_t> definition_of, int32_t definitions) {
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_culture();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_pop_type();
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_commodity();
		for(int32_t i = 0; i < nations + 1; ++i)
			(void)c.create_national_identity();
		for(int32_t i = 0; i < nations; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < land + sea; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < definitions; ++i)
			(void)c.create_state_definition();
		ws.province_definitions.first_sea_province = prov(land);
		ws.culture_definitions.farmers = nth<dcon::pop_type_id>(farmers);
		ws.culture_definitions.laborers = nth<dcon::pop_type_id>(laborers);
		ws.culture_definitions.bureaucrats = nth<dcon::pop_type_id>(bureaucrats);
		ws.culture_definitions.soldiers = nth<dcon::pop_type_id>(soldiers);
		ws.current_date = sys::date(uint32_t(365 * 50 + 10));
		c.commodity.is_mine.set(nth<dcon::commodity_id>(1), true);
		// Identity i is held by nation i; the last identity is held by nobody.
		for(int32_t i = 0; i < nations; ++i) {
			(void)c.try_create_identity_holder(nat(i), nth<dcon::national_identity_id>(i));
			c.nation.primary_culture[nat(i)] = nth<dcon::culture_id>(i % 3);
			c.nation.is_civilized.set(nat(i), true);
		}
		int32_t i = 0;
		for(int32_t d : definition_of) {
			if(d >= 0)
				c.province_set_state(prov(i), nth<dcon::state_definition_id>(d));
			++i;
		}
		dcon::size_all_arrays(ws);
	}

	dcon::state_instance_id state_of(dcon::nation_id n, dcon::state_definition_id d) const {
		for(auto s : c.state_ownership_of_nation(n))
			if(c.state_instance.definition[s] == d)
				return s;
		return dcon::state_instance_id{};
	}
	// Ownership and control as a built scenario has them; the first province of a pair of owner and
	// definition creates its state and is its capital.
	dcon::state_instance_id own(int32_t p, int32_t n) {
		auto const pid = prov(p);
		auto const owner = nat(n);
		c.province_ownership_set_nation(pid, owner);
		c.province_control_set_nation(pid, owner);
		auto const d = c.abstract_state_membership.state[pid];
		auto s = state_of(owner, d);
		if(!s) {
			s = c.create_state_instance();
			c.state_instance_set_nation(s, owner);
			c.state_instance.definition[s] = d;
			c.state_instance.capital[s] = pid;
		}
		c.province.state_membership[pid] = s;
		c.nation.owned_province_count[owner] = uint16_t(c.province_ownership_of_nation(owner).size());
		return s;
	}
	dcon::province_adjacency_id adjacent(int32_t a, int32_t b, uint8_t type = 0) {
		auto const row = c.create_province_adjacency(prov(a), prov(b));
		c.province_adjacency.type[row] = type;
		return row;
	}
	// A pop of the type and culture in the province; the province's and its state's totals follow.
	dcon::pop_id pop(int32_t p, int32_t type, int32_t culture, float size) {
		auto const id = c.create_pop();
		c.pop_set_province(id, prov(p));
		c.pop.poptype[id] = nth<dcon::pop_type_id>(type);
		c.pop.culture[id] = nth<dcon::culture_id>(culture);
		c.pop.size[id] = size;
		auto const total = demographics::key(demographics::total);
		c.province.demographics.get(prov(p), total) += size;
		c.province.demographics.get(prov(p), demographics::to_key(ws, nth<dcon::pop_type_id>(type))) += size;
		if(auto s = c.province.state_membership[prov(p)]; s)
			c.state_instance.demographics.get(s, total) += size;
		return id;
	}
	dcon::factory_id factory(int32_t p, int32_t type, uint8_t level) {
		auto const f = c.create_factory();
		c.factory_set_province(f, prov(p));
		c.factory.building_type[f] = dcon::factory_type_id(uint16_t(type));
		c.factory.level[f] = level;
		return f;
	}
	void naval_base(int32_t p, uint8_t level) {
		c.province.building_level.get(prov(p), dcon::province_building_type_key(3)) = level;
	}
	uint8_t naval_base_level(int32_t p) const {
		return c.province.building_level.get(prov(p), dcon::province_building_type_key(3));
	}
};

} // namespace province_test
