// Every column, link and list order of the first rows of the pops of a moves_world.hpp world as text,
// for tests that compare two ways of changing the pop rows.
#pragma once
#include <cstdint>
#include <string>

#include "queries/demographics.hpp"
#include "tests/gamerules/population/moves_world.hpp"

namespace moves_test {

inline std::string pop_rows_text(world& w, uint32_t rows) {
	auto& c = w.con();
	std::string out = "pops " + std::to_string(c.pop_size()) + "\n";
	auto add = [&](auto v) { out += std::to_string(v) + " "; };
	for(uint32_t i = 0; i < rows; ++i) {
		auto const p = dcon::pop_id::from_index(i);
		add(c.pop.poptype[p].value);
		add(c.pop.religion[p].value);
		add(c.pop.culture[p].value);
		for(float v : { c.pop.size[p], c.pop.savings[p], c.pop.consciousness[p], c.pop.militancy[p], c.pop.literacy[p],
				 c.pop.employment[p], c.pop.life_needs_satisfaction[p], c.pop.everyday_needs_satisfaction[p],
				 c.pop.luxury_needs_satisfaction[p], c.pop.political_reform_desire[p], c.pop.social_reform_desire[p] })
			add(v);
		for(uint32_t k = 0; k < c.pop.demographics.key_count(); ++k)
			add(c.pop.demographics.get(p, dcon::pop_demographic_key_key::from_index(k)));
		add(c.pop.dominant_ideology[p].value);
		add(c.pop.dominant_issue_option[p].value);
		add(int(c.pop.is_primary_or_accepted_culture.get(p)));
		add(int(c.pop.ideology_support_changed.get(p)));
		add(int(c.pop.issue_support_changed.get(p)));
		add(c.pop_get_province(p).value);
		add(c.pop_rebellion_membership.rebel_faction[dcon::pop_rebellion_membership_id(p)].value);
		add(c.pop_movement_membership.movement[dcon::pop_movement_membership_id(p)].value);
		out += "\n";
	}
	for(int32_t v = 0; v < province_count; ++v) {
		out += "province";
		for(auto pl : c.pop_location_of_province(prov(v)))
			add(pl.value);
		for(float f : { c.province.daily_net_migration[prov(v)], c.province.daily_net_immigration[prov(v)] })
			add(f);
		add(c.province.last_immigration[prov(v)].value);
		out += "\n";
	}
	for(uint32_t f = 0; f < c.rebel_faction_size(); ++f) {
		out += "faction";
		for(auto m : c.pop_rebellion_membership_of_rebel_faction(dcon::rebel_faction_id::from_index(f)))
			add(m.value);
	}
	for(uint32_t m = 0; m < c.movement_size(); ++m) {
		out += "\nmovement";
		for(auto x : c.pop_movement_membership_of_movement(dcon::movement_id::from_index(m)))
			add(x.value);
	}
	out += "\nregiments";
	for(uint32_t r = 0; r < c.regiment_size(); ++r)
		add(c.regiment_get_pop(dcon::regiment_id::from_index(r)).value);
	out += "\nconstructions";
	for(uint32_t r = 0; r < c.province_land_construction_size(); ++r)
		add(c.province_land_construction_get_pop(dcon::province_land_construction_id::from_index(r)).value);
	return out;
}

} // namespace moves_test
