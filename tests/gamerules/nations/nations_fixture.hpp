// A small hand-built world for the nation rules: five nations holding identities 0-4 (identity 5 is
// unheld), twelve land provinces and two sea provinces in four state definitions, three cultures
// (0 and 1 in group 0, whose union identity is 5), three pop types, two commodities, two ideologies,
// one issue and two technologies. Nothing is owned until a test gives it.
#pragma once
#include <memory>
#include "core/make_state.hpp"

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace nations_test {

inline constexpr int32_t nation_count = 5;
inline constexpr int32_t land_count = 12;
inline constexpr int32_t province_count = 14;
inline constexpr int32_t identity_count = 6;

using test_ids::nth;
using test_ids::nation;
using test_ids::prov;

struct world {
	std::unique_ptr<sys::state> owner = sys::make_state();
	sys::state& s = *owner;
	dcon::data_container& c = s.container;

	world() {
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_culture();
		(void)c.create_culture_group();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_pop_type();
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_commodity();
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_ideology();
		(void)c.create_issue();
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_technology();
		for(int32_t i = 0; i < identity_count; ++i)
			(void)c.create_national_identity();
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < province_count; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_state_definition();
		s.province_definitions.first_sea_province = prov(land_count);
		s.current_date = sys::date(1000);

		c.culture_set_group(nth<dcon::culture_id>(0), nth<dcon::culture_group_id>(0));
		c.culture_set_group(nth<dcon::culture_id>(1), nth<dcon::culture_group_id>(0));
		c.culture_group_set_identity(nth<dcon::culture_group_id>(0), nth<dcon::national_identity_id>(5));
		for(int32_t i = 0; i < nation_count; ++i) {
			(void)c.try_create_identity_holder(nation(i), nth<dcon::national_identity_id>(i));
			c.nation.primary_culture[nation(i)] = nth<dcon::culture_id>(i % 3);
			c.national_identity.color[nth<dcon::national_identity_id>(i)] = 0x100u + uint32_t(i);
		}
		// Three provinces per state definition.
		for(int32_t p = 0; p < land_count; ++p)
			c.province_set_state(prov(p), nth<dcon::state_definition_id>(p / 3));
		dcon::size_all_arrays(s);
	}

	// Gives province p to nation n (owner and controller), as the province rules would, with the
	// owned province count the statistics keep.
	void give(int32_t p, int32_t n) {
		c.province_ownership_set_nation(prov(p), nation(n));
		c.province_control_set_nation(prov(p), nation(n));
		++c.nation.owned_province_count[nation(n)];
		if(!c.nation.capital[nation(n)])
			c.nation.capital[nation(n)] = prov(p);
	}
	void set_population(int32_t n, float total) {
		c.nation.demographics.get(nation(n), demographics::key(demographics::total)) = total;
	}
	float& modifier(int32_t n, sys::national_mod_offsets offset) {
		return c.nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint32_t(offset)));
	}
};

} // namespace nations_test
