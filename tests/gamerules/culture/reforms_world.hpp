// A small hand-built world for the laws of nations.
//
// Nations 0 and 1 are civilised, nation 2 is not, nation 3 owns nothing. Ideologies: 0 conservative,
// 1 liberal, 2 civilised-only. Issues: party issue 0 (options p0, p1), political issue 1, next step only
// (options a0..a4, consecutive ids), social issue 2 (options b0, b1). Reforms: military reform 0
// (options m0, m1, m2), economic reform 1 (options e0, e1). Pop types: 0 farm workers, 1 mine
// workers, 2 slaves, 3 clergy. Commodities: 0 money, 1 grain (farmed), 2 coal (mined).
//
// Land provinces 0-5 in three state definitions: D0 = {0, 1, 2}, D1 = {3, 4}, D2 = {5}. Nation 0 owns
// 0 and 1 (state S0 of D0) and 3, 4 (state S1 of D1); nation 1 owns 2 (state S2 of D0); 5 is unowned.
// Provinces 0 and 3 grow grain, 1 and 4 dig coal, 2 grows grain, 5 digs coal.
#pragma once
#include <memory>
#include "core/make_state.hpp"
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "queries/demographics.hpp"
#include "tests/gamerules/culture/law_builder.hpp"
#include "tests/support/ids.hpp"

namespace reforms_test {

using culture::issue_category;

using test_ids::nth;
using test_ids::nation;
using test_ids::prov;
using test_ids::ideology;

inline constexpr int32_t farm_workers = 0;
inline constexpr int32_t mine_workers = 1;
inline constexpr int32_t slave_type = 2;
inline constexpr int32_t clergy = 3;

struct world : laws_test::law_builder<world> {
	std::unique_ptr<sys::state> owner = sys::make_state();
	sys::state& s = *owner;
	dcon::data_container& c = s.container;

	dcon::issue_id party, political, social;
	dcon::reform_id military, economic;
	std::vector<dcon::issue_option_id> p, a, b;
	std::vector<dcon::reform_option_id> m, e;
	dcon::state_instance_id s0, s1, s2;

	world() {
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_ideology();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_pop_type();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_commodity();
		for(int32_t i = 0; i < 7; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_state_definition();
		s.province_definitions.first_sea_province = prov(6);
		s.current_date = sys::date(4000);

		auto& cd = s.culture_definitions;
		cd.conservative = ideology(0);
		cd.farmers = nth<dcon::pop_type_id>(farm_workers);
		cd.laborers = nth<dcon::pop_type_id>(mine_workers);
		cd.slaves = nth<dcon::pop_type_id>(slave_type);
		for(int32_t i = 0; i < 3; ++i)
			c.ideology.enabled.set(ideology(i), true);
		c.ideology.is_civilized_only.set(ideology(2), true);

		party = add_issue(issue_category::party, 2, p);
		political = add_issue(issue_category::political, 5, a);
		c.issue.is_next_step_only.set(political, true);
		social = add_issue(issue_category::social, 2, b);
		cd.party_issues = {party};
		cd.political_issues = {political};
		cd.social_issues = {social};
		military = add_reform(issue_category::military, 3, m);
		economic = add_reform(issue_category::economic, 2, e);
		cd.military_issues = {military};
		cd.economic_issues = {economic};

		c.commodity.is_mine.set(nth<dcon::commodity_id>(2), true);
		int32_t const definition_of[6] = {0, 0, 0, 1, 1, 2};
		int32_t const good_of[6] = {1, 2, 1, 1, 2, 2};
		for(int32_t i = 0; i < 6; ++i) {
			c.province_set_state(prov(i), nth<dcon::state_definition_id>(definition_of[i]));
			c.province.rgo[prov(i)] = nth<dcon::commodity_id>(good_of[i]);
		}
		s0 = add_state(0, 0, {0, 1});
		s1 = add_state(0, 1, {3, 4});
		s2 = add_state(1, 0, {2});

		dcon::size_all_arrays(s);
		c.nation.is_civilized.set(nation(0), true);
		c.nation.is_civilized.set(nation(1), true);
		// Everyone starts on the first option of everything.
		for(int32_t n = 0; n < 4; ++n) {
			c.nation.issues.get(nation(n), party) = p[0];
			c.nation.issues.get(nation(n), political) = a[0];
			c.nation.issues.get(nation(n), social) = b[0];
			c.nation.reforms.get(nation(n), military) = m[0];
			c.nation.reforms.get(nation(n), economic) = e[0];
		}
	}

	dcon::pop_id add_pop(int32_t province, int32_t type, float size = 1000.0f) {
		auto const q = c.create_pop();
		c.pop_set_province(q, prov(province));
		c.pop.poptype[q] = nth<dcon::pop_type_id>(type);
		c.pop.size[q] = size;
		return q;
	}
	int32_t type_of(dcon::pop_id q) const {
		return c.pop.poptype[q].index();
	}
};

} // namespace reforms_test
