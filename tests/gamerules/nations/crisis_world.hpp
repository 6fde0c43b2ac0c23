// The war world made ready for a crisis: nations 0, 1 and 2 are the great powers (ranks 1 to 3),
// every capital lies in Europe, and nation 1's state over definition C (provinces 4 and 5) is a
// flashpoint for identity 5 (held by nation 5, which owns nothing; its culture is culture 1, which
// nobody accepts; culture 2 is spare). The crisis cb types exist: a transfer of provinces (liberation) and a colony cb.
#pragma once
#include <cstdint>

#include "core/container_sizing.hpp"
#include "tests/gamerules/military/war_world.hpp"
#include "tests/support/ids.hpp"

namespace crisis_test {

using war_test::definition;
using war_test::nation;
using war_test::prov;

using test_ids::identity;

struct world : war_test::world {
	dcon::state_instance_id flashpoint; // nation 1's state over definition C
	dcon::modifier_id europe;
	dcon::modifier_id america;

	world() {
		auto& c = con();
		auto& s = state();
		for(int32_t i = 0; i < 3; ++i) {
			c.nation.is_great_power.set(nation(i), true);
			s.great_powers.push_back(sys::great_nation{s.current_date, nation(i), 0});
		}
		s.military_definitions.crisis_liberate = add_cb(military::cb_flag::po_transfer_provinces);
		s.military_definitions.crisis_colony = colony;

		europe = c.create_modifier();
		america = c.create_modifier();
		s.province_definitions.europe = europe;
		s.province_definitions.north_america = america;
		for(int32_t p = 0; p < war_test::land_count; ++p)
			c.province.continent[prov(p)] = europe;

		auto const other_culture = dcon::culture_id::from_index(1);
		c.culture_set_group(other_culture, dcon::culture_group_id::from_index(0));
		c.culture_set_group(c.create_culture(), dcon::culture_group_id::from_index(0)); // culture 2
		for(int32_t i = 0; i < war_test::nation_count; ++i)
			c.national_identity.primary_culture[identity(i)] = dcon::culture_id::from_index(0);
		c.national_identity.primary_culture[identity(5)] = other_culture;
		(void)c.create_core(prov(5), identity(5));

		flashpoint = c.province.state_membership[prov(4)];
		for(auto st : c.state_instance_range())
			c.state_instance.capital[st] = c.abstract_state_membership_of_state(c.state_instance.definition[st])[0];
		c.state_instance.capital[flashpoint] = prov(4);
		c.state_instance.flashpoint_tag[flashpoint] = identity(5);
		c.state_instance.flashpoint_tension[flashpoint] = 80.0f;

		// Every roll succeeds unless a test lowers the chance.
		s.defines.crisis_base_chance = 1000.0f;
		s.crisis_state.participants.resize(2000);
		dcon::size_all_arrays(s);
	}

	sys::crisis_record& crisis() {
		return state().crisis_state;
	}
	// The listed participants, up to the first empty entry.
	uint32_t listed() {
		uint32_t n = 0;
		for(auto const& e : crisis().participants) {
			if(!e.id)
				break;
			++n;
		}
		return n;
	}
	void next_day() {
		state().current_date += 1;
	}
	// The great powers are players: a request to lead a side waits for their answer instead of being
	// answered by the computer at once.
	void great_powers_play() {
		for(int32_t i = 0; i < 3; ++i)
			con().nation.is_player_controlled.set(nation(i), true);
	}
};

} // namespace crisis_test
