// A small hand-built world for politics: parties, governments, voters and laws.
//
// Nations: 0 (identity I0, civilised, owns provinces 0-3 in states S0 = {0, 1} and S1 = {2, 3}),
// 1 (identity I1, owns province 4 in state S2), 2 (owns nothing). Ideologies: 0 conservative (group
// G0), 1 liberal and 2 socialist (group G1). Government types: democracy (allows 0 and 1, elections,
// 48 months) and monarchy (allows all, no elections). Parties of I0 in order: P0 conservative,
// P1 liberal, P2 socialist, P3 liberal. Pop types: poor, middle, rich, and a poor type that may not
// vote. Cultures: 0 (nation 0's primary), 1, 2. Issues: party issue (options p0, p1), political issue
// next step only (a0..a4), social issue (b0, b1); reforms: military (m0..m2), economic (e0, e1), a second military (m2: two options).
// Province 5 is a sea province. A factory stands in province 0.
#pragma once
#include <memory>
#include "core/make_state.hpp"
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "queries/demographics.hpp"
#include "tests/gamerules/culture/law_builder.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace politics_test {

using culture::issue_category;

using test_ids::nth;
using test_ids::nation;
using test_ids::prov;
using test_ids::ideology;
using test_ids::party;

inline constexpr int32_t poor = 0;
inline constexpr int32_t middle = 1;
inline constexpr int32_t rich = 2;
inline constexpr int32_t no_vote = 3;

struct world : laws_test::law_builder<world> {
	std::unique_ptr<sys::state> owner = sys::make_state();
	sys::state& s = *owner;
	dcon::data_container& c = s.container;

	dcon::issue_id party_issue, political, social;
	dcon::reform_id military, economic, military2;
	std::vector<dcon::issue_option_id> p, a, b;
	std::vector<dcon::reform_option_id> m, e, m2;
	dcon::state_instance_id s0, s1, s2;
	dcon::government_type_id democracy, monarchy;
	dcon::national_identity_id i0, i1;
	dcon::factory_id factory;

	world() {
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_ideology();
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_ideology_group();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_pop_type();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_culture();
		for(int32_t i = 0; i < 6; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_state_definition();
		democracy = c.create_government_type();
		monarchy = c.create_government_type();
		i0 = c.create_national_identity();
		i1 = c.create_national_identity();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_political_party();
		(void)c.create_commodity();
		(void)c.create_factory_type();
		factory = c.create_factory();
		s.province_definitions.first_sea_province = prov(5);
		s.current_date = sys::date(4000);

		auto& cd = s.culture_definitions;
		cd.conservative = ideology(0);
		for(int32_t i = 0; i < 3; ++i)
			c.ideology.enabled.set(ideology(i), true);
		c.ideology_set_ideology_group(ideology(0), nth<dcon::ideology_group_id>(0));
		c.ideology_set_ideology_group(ideology(1), nth<dcon::ideology_group_id>(1));
		c.ideology_set_ideology_group(ideology(2), nth<dcon::ideology_group_id>(1));
		uint8_t const strata[4] = {0, 1, 2, 0};
		for(int32_t i = 0; i < 4; ++i)
			c.pop_type.strata[nth<dcon::pop_type_id>(i)] = strata[i];
		c.pop_type.voting_forbidden.set(nth<dcon::pop_type_id>(no_vote), true);

		party_issue = add_issue(issue_category::party, 2, p);
		political = add_issue(issue_category::political, 5, a);
		c.issue.is_next_step_only.set(political, true);
		social = add_issue(issue_category::social, 2, b);
		cd.party_issues = {party_issue};
		cd.political_issues = {political};
		cd.social_issues = {social};
		military = add_reform(issue_category::military, 3, m);
		economic = add_reform(issue_category::economic, 2, e);
		military2 = add_reform(issue_category::military, 2, m2);
		cd.military_issues = {military, military2};
		cd.economic_issues = {economic};

		c.government_type.ideologies_allowed[democracy] = 0b011;
		c.government_type.has_elections.set(democracy, true);
		c.government_type.duration[democracy] = 48;
		c.government_type.ideologies_allowed[monarchy] = 0b111;

		c.national_identity_set_holder(i0, nation(0));
		c.national_identity_set_holder(i1, nation(1));
		c.national_identity.political_party_first[i0] = party(0);
		c.national_identity.political_party_count[i0] = 4;
		int32_t const party_ideology[4] = {0, 1, 2, 1};
		for(int32_t i = 0; i < 4; ++i)
			c.political_party.ideology[party(i)] = ideology(party_ideology[i]);

		int32_t const definition_of[5] = {0, 0, 1, 1, 2};
		for(int32_t i = 0; i < 5; ++i)
			c.province_set_state(prov(i), nth<dcon::state_definition_id>(definition_of[i]));
		s0 = add_state(0, 0, {0, 1});
		s1 = add_state(0, 1, {2, 3});
		s2 = add_state(1, 2, {4});
		c.factory_set_province(factory, prov(0));
		c.factory.building_type[factory] = nth<dcon::factory_type_id>(0);

		dcon::size_all_arrays(s);
		c.nation.is_civilized.set(nation(0), true);
		c.nation.primary_culture[nation(0)] = nth<dcon::culture_id>(0);
		c.nation.government_type[nation(0)] = democracy;
		c.nation.government_type[nation(1)] = monarchy;
		for(int32_t i = 0; i < 4; ++i)
			c.political_party.party_issues.get(party(i), party_issue) = p[i % 2];
		for(int32_t n = 0; n < 3; ++n) {
			c.nation.issues.get(nation(n), party_issue) = p[0];
			c.nation.issues.get(nation(n), political) = a[0];
			c.nation.issues.get(nation(n), social) = b[0];
			c.nation.reforms.get(nation(n), military) = m[0];
			c.nation.reforms.get(nation(n), economic) = e[0];
			c.nation.reforms.get(nation(n), military2) = m2[0];
			national(n, sys::national_mod_offsets::poor_vote) = 1.0f;
			national(n, sys::national_mod_offsets::middle_vote) = 1.0f;
			national(n, sys::national_mod_offsets::rich_vote) = 1.0f;
		}
	}

	// A pop of nation 0's primary culture (or the given one) with no opinions yet.
	dcon::pop_id add_pop(int32_t province, int32_t type, float size, int32_t culture = 0) {
		auto const q = c.create_pop();
		c.pop_set_province(q, prov(province));
		c.pop.poptype[q] = nth<dcon::pop_type_id>(type);
		c.pop.size[q] = size;
		c.pop.culture[q] = nth<dcon::culture_id>(culture);
		return q;
	}
	float& national(int32_t n, sys::national_mod_offsets v) {
		return c.nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint8_t(v)));
	}
	float& provincial(int32_t r, sys::provincial_mod_offsets v) {
		return c.province.modifier_values.get(prov(r), dcon::provincial_modifier_value_key(uint8_t(v)));
	}
	float& house(int32_t n, int32_t g) {
		return c.nation.upper_house.get(nation(n), ideology(g));
	}
};

} // namespace politics_test
