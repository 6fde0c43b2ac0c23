// A small world for movements and rebels, grown from the movement world (its chain of eight land
// provinces, two seas, four nations and unit types):
//
//   nation 0: provinces 0-3 (capital 0), primary culture 0    identity i belongs to nation i
//   nation 1: provinces 4-5 (capital 4)                       nation 3 owns nothing
//   nation 2: provinces 6-7 (capital 6)
//
//   cultures 0 and 1 in group 0 (whose union identity is none unless a test sets it), culture 2 in group 1;
//   identity 3 has culture 1 as its primary culture and a core on provinces 2 and 3;
//   issue 0 is political and next-step-only with options 0, 1, 2; issue 1 is social with options 3, 4;
//   every nation has options 0 and 3. Pop type 2 is the slave type; ideologies 0 and 1.
//
// Every number a test reads is set here or in the test.
#pragma once
#include <cstdint>
#include <memory>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "tests/gamerules/military/movement_world.hpp"
#include "tests/support/ids.hpp"

namespace rebels_test {

using movement_test::nation;
using movement_test::prov;

inline constexpr auto cult = &test_ids::culture;
using test_ids::identity;
using test_ids::option;
using test_ids::issue;

struct world {
	std::unique_ptr<sys::state> ws = movement_test::make_world();

	world() {
		auto& c = ws->container;
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_culture_group();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_culture();
		c.culture_set_group(cult(0), dcon::culture_group_id::from_index(0));
		c.culture_set_group(cult(1), dcon::culture_group_id::from_index(0));
		c.culture_set_group(cult(2), dcon::culture_group_id::from_index(1));
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_religion();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_pop_type();
		ws->culture_definitions.slaves = dcon::pop_type_id::from_index(2);
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_ideology();
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_issue();
		for(int32_t i = 0; i < 5; ++i)
			(void)c.create_issue_option();
		c.issue.options[issue(0)] = {};
		c.issue.options[issue(1)] = {};
		for(int32_t o = 0; o < 3; ++o) {
			c.issue.options[issue(0)][size_t(o)] = option(o);
			c.issue_option.parent_issue[option(o)] = issue(0);
		}
		for(int32_t o = 3; o < 5; ++o) {
			c.issue.options[issue(1)][size_t(o - 3)] = option(o);
			c.issue_option.parent_issue[option(o)] = issue(1);
		}
		c.issue.issue_type[issue(0)] = 1;
		c.issue.is_next_step_only.set(issue(0), true);
		c.issue.issue_type[issue(1)] = 2;

		for(int32_t n = 0; n < 4; ++n) {
			c.nation.primary_culture[nation(n)] = cult(0);
			c.national_identity.primary_culture[identity(n)] = cult(0);
		}
		c.national_identity.primary_culture[identity(3)] = cult(1);
		(void)c.create_core(prov(2), identity(3));
		(void)c.create_core(prov(3), identity(3));
		c.nation.capital[nation(0)] = prov(0);
		c.nation.capital[nation(1)] = prov(4);
		c.nation.capital[nation(2)] = prov(6);

		dcon::size_all_arrays(*ws);
		for(int32_t n = 0; n < 4; ++n) {
			c.nation.issues.get(nation(n), issue(0)) = option(0);
			c.nation.issues.get(nation(n), issue(1)) = option(3);
			c.nation.non_colonial_population[nation(n)] = 100000.0f;
			for(int32_t t = 0; t < movement_test::unit_type_count; ++t)
				c.nation.unit_stats.get(nation(n), movement_test::unit(t)) =
					ws->military_definitions.unit_definitions[size_t(t)];
		}
		ws->game_seed = 0x2468ACE1u;
		ws->military_definitions.irregular = movement_test::unit(movement_test::infantry);
	}

	sys::state& s() {
		return *ws;
	}
	dcon::data_container& con() {
		return ws->container;
	}

	struct pop_values {
		int32_t province = 0;
		int32_t culture = 0;
		float size = 1000.0f;
		float militancy = 0.0f;
		float consciousness = 0.0f;
		float literacy = 0.0f;
		bool accepted = true;
		int32_t type = 0;
	};
	dcon::pop_id add_pop(pop_values const& v) {
		auto& c = ws->container;
		auto const p = c.create_pop();
		c.pop_set_province(p, prov(v.province));
		c.pop.culture[p] = cult(v.culture);
		c.pop.religion[p] = dcon::religion_id::from_index(0);
		c.pop.poptype[p] = dcon::pop_type_id::from_index(v.type);
		c.pop.size[p] = v.size;
		c.pop.militancy[p] = v.militancy;
		c.pop.consciousness[p] = v.consciousness;
		c.pop.literacy[p] = v.literacy;
		c.pop.is_primary_or_accepted_culture.set(p, v.accepted);
		return p;
	}
	// The pop's share of the option.
	float& share(dcon::pop_id p, int32_t o) {
		return ws->container.pop.demographics.get(p, demographics::pop_key(*ws, option(o)));
	}
};

} // namespace rebels_test
