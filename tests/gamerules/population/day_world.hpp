// The small world of moves_world.hpp with the defines of the pops' monthly rotation pinned, so that
// the expected values of the tests do not follow changes to the default defines.
#pragma once
#include <cstdint>

#include "gamerules/population/pop_day.hpp"
#include "tests/gamerules/population/moves_world.hpp"

namespace day_test {

using namespace moves_test;

struct day_world : world {
	day_world() {
		auto& d = ws->defines;
		d.mil_has_luxury_need = -0.2f;
		d.mil_ideology = 0.05f;
		d.mil_ruling_party = -0.05f;
		d.mil_require_reform = 0.1f;
		d.mil_non_accepted = 0.1f;
		d.mil_no_life_need = 0.2f;
		d.mil_has_everyday_need = -0.1f;
		d.mil_lack_everyday_need = 0.1f;
		d.bramo_overseas_mil = 0.1f;
		d.mil_war_exhaustion = 0.05f;
		d.con_luxury_goods = 0.1f;
		d.con_poor_clergy = 0.05f;
		d.con_midrich_clergy = 0.1f;
		d.con_literacy = 0.05f;
		d.con_colonial_factor = 0.5f;
		d.literacy_change_speed = 0.1f;
		d.base_clergy_for_literacy = 0.01f;
		d.max_clergy_for_literacy = 0.02f;
		d.min_life_rating_for_growth = 30.0f;
		d.life_rating_growth_bonus = 0.0001f;
		d.base_popgrowth = 0.0001f;
		d.life_need_starvation_limit = 0.2f;
		d.promotion_scale = 0.01f;
		d.assimilation_scale = 0.01f;
		d.conversion_scale = 0.01f;
		d.immigration_scale = 0.01f;
	}
	void set_support(dcon::pop_id p, dcon::ideology_id i, float v) {
		con().pop.demographics.get(p, demographics::pop_key(*ws, i)) = v;
	}
	// Whole slices: every pop row lies in slice 0 of a one-slice month.
	static constexpr uint32_t all = 1;
};

} // namespace day_test
