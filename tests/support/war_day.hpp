// A day of the war rules for tests and benchmarks, in the order of the game day, while the game day
// itself calls no rules.
#pragma once
#include "core/state.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"

namespace test_support {

// The war's share of the game day, in the day's order: the date, expired requests, the military
// values of the third concurrent part (one after the other here), the ticking war score after it,
// organisation, sieges, movement, naval and land combat, the day-of-month steps of units, losses,
// then the clean-up and the refreshes it asks for.
inline void war_day(sys::state& s) {
	s.current_date += 1;
	diplomatic_message::decline_expired(s);
	military::update_land_unit_scores(s);
	military::update_capital_ship_scores(s);
	military::update_naval_supply_points(s);
	military::update_recruitable_regiments(s);
	military::update_active_regiments(s);
	military::update_leader_deaths(s);
	provinces::update_blockaded_provinces(s);
	military::update_ticking_war_score(s);

	military::recover_org(s);
	military::update_sieges(s);
	military::update_movement(s);
	military::update_naval_combat(s);
	military::update_land_combat(s);
	military::advance_mobilizations(s);
	military::update_cbs(s);

	auto const day = s.current_date.to_ymd(s.start_date).day;
	if(day == 2)
		provinces::update_blockades(s);
	else if(day == 4)
		military::reinforce_regiments(s);
	else if(day == 8)
		military::apply_attrition_to_all_provinces(s);
	else if(day == 9)
		military::repair_ships(s);
	military::apply_regiment_damage(s);

	military::update_war_cleanup(s);
	nations::cleanup_dead_nations(s);
	military::update_black_flag_status(s);
	provinces::update_connected_regions(s);
	if(s.province_statistics_dirty) {
		s.province_statistics_dirty = 0;
		provinces::update_nation_province_statistics(s);
	}
	if(s.relation_counts_dirty) {
		s.relation_counts_dirty = 0;
		nations::update_relation_counts(s);
	}
}

} // namespace test_support
