// The colonial commands run through the dispatch on the small war world: state definition E holds
// provinces 9 and 10 of nation 4 and the unowned province 11, which borders 10.
#include <gtest/gtest.h>

#include "queries/demographics.hpp"
#include "commands/colonies.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace colonies_test {

namespace {

using namespace war_test;

struct colony_world : world {
	dcon::state_definition_id e = definition(4);

	colony_world() {
		auto& c = con();
		(void)c.create_province_adjacency(prov(10), prov(11));
		c.province.life_rating[prov(11)] = 50;
		// A technology worth colonial points for every nation: enough to start a colony.
		auto const t = c.create_technology();
		c.technology.colonial_points[t] = 30;
		dcon::size_all_arrays(state());
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.active_technologies.set(nation(n), t, true);
	}

	void run(command::command_type type, dcon::nation_id source, dcon::province_id p) {
		command::execute_command(state(), command::make_record(type, source, command::colony_province_data{p}));
	}
	std::vector<std::pair<dcon::nation_id, int32_t>> colonizers() {
		std::vector<std::pair<dcon::nation_id, int32_t>> out;
		for(auto k : con().colonization_of_state(e))
			out.emplace_back(con().colonization.colonizer[k], int32_t(con().colonization.points_invested[k]));
		return out;
	}
};

using cmd = command::command_type;

TEST(colony_commands, a_neighbour_starts_a_colony_for_the_initial_cost_plus_the_neighbour_modifier) {
	colony_world w;
	auto& s = w.state();
	// The defines: 10 initial, -2 next to one's own or a subject's land.
	ASSERT_EQ(s.defines.colonization_interest_cost_initial, 10.0f);
	ASSERT_EQ(s.defines.colonization_interest_cost_neighbor_modifier, -2.0f);

	w.run(cmd::invest_in_colony, nation(4), prov(9)); // any province of the state names it
	ASSERT_EQ(w.colonizers().size(), 1u);
	EXPECT_EQ(w.colonizers()[0], std::make_pair(nation(4), 8));
	auto const k = w.con().colonization_of_state(w.e)[0];
	EXPECT_EQ(w.con().colonization.level[k], 1);
	EXPECT_EQ(w.con().colonization.last_investment[k], s.current_date);
	EXPECT_EQ(w.con().state_definition.colonization_stage[w.e], 1);

	// Not next to the state: the full initial cost (called directly, as the computer players do).
	command::execute_invest_in_colony(s, nation(1), { prov(11) });
	ASSERT_EQ(w.colonizers().size(), 2u);
	EXPECT_EQ(w.colonizers()[1], std::make_pair(nation(1), 10));
}

TEST(colony_commands, abandoning_removes_only_the_senders_colonization) {
	colony_world w;
	auto& s = w.state();
	command::execute_invest_in_colony(s, nation(4), { prov(11) });
	command::execute_invest_in_colony(s, nation(1), { prov(11) });
	ASSERT_EQ(w.colonizers().size(), 2u);

	w.run(cmd::abandon_colony, nation(0), prov(11)); // not colonising: refused, nothing changes
	EXPECT_EQ(w.colonizers().size(), 2u);
	w.run(cmd::abandon_colony, nation(1), prov(11));
	EXPECT_EQ(w.colonizers(), (std::vector<std::pair<dcon::nation_id, int32_t>>{{nation(4), 8}}));
}

TEST(colony_commands, finishing_takes_only_the_unowned_provinces_and_ends_every_colonization) {
	colony_world w;
	auto& s = w.state();
	auto& c = w.con();
	command::execute_invest_in_colony(s, nation(1), { prov(11) });
	command::execute_invest_in_colony(s, nation(4), { prov(11) });
	c.state_definition.colonization_temperature[w.e] = 42.0f;

	// Stage 1: nobody may finish yet.
	w.run(cmd::finish_colonization, nation(1), prov(11));
	EXPECT_FALSE(c.province_ownership.nation[prov(11)]);

	c.state_definition.colonization_stage[w.e] = 3;
	// Only the colonizer of the first colonization may finish.
	w.run(cmd::finish_colonization, nation(4), prov(11));
	EXPECT_FALSE(c.province_ownership.nation[prov(11)]);

	w.run(cmd::finish_colonization, nation(1), prov(10));
	EXPECT_EQ(c.province_ownership.nation[prov(11)], nation(1));
	EXPECT_EQ(c.province_ownership.nation[prov(9)], nation(4));
	EXPECT_EQ(c.province_ownership.nation[prov(10)], nation(4));
	EXPECT_TRUE(w.colonizers().empty());
	EXPECT_EQ(c.state_definition.colonization_stage[w.e], 0);
	EXPECT_EQ(c.state_definition.colonization_temperature[w.e], 0.0f);
}

TEST(colony_commands, sea_provinces_and_bad_ids_are_refused_by_every_colonial_command) {
	colony_world w;
	auto& s = w.state();
	auto& c = w.con();
	command::execute_invest_in_colony(s, nation(4), { prov(11) });
	c.state_definition.colonization_stage[w.e] = 3;
	auto const before = w.colonizers();

	// A sea province has no state definition (it would be id 0); 0 and ids past the table are no province.
	dcon::province_id const bad[] = {prov(12), prov(13), dcon::province_id{}, prov(province_count),
		dcon::province_id(uint16_t(65535))};
	for(auto p : bad) {
		for(auto t : {cmd::upgrade_colony_to_state, cmd::invest_in_colony, cmd::abandon_colony, cmd::finish_colonization}) {
			EXPECT_FALSE(command::can_perform_command(s, command::make_record(t, nation(4), command::colony_province_data{p})))
				<< int(t) << " " << p.value;
			w.run(t, nation(4), p);
		}
	}
	EXPECT_EQ(w.colonizers(), before);
	EXPECT_FALSE(c.province_ownership.nation[prov(11)]);
	EXPECT_FALSE(command::can_invest_in_colony(s, nation(4), { prov(12) }));
	EXPECT_FALSE(command::can_finish_colonization(s, nation(4), { prov(12) }));

	// A land province outside every state definition names no state either.
	c.province_set_state(prov(11), dcon::state_definition_id{});
	EXPECT_FALSE(command::can_abandon_colony(s, nation(4), { prov(11) }));
	EXPECT_FALSE(command::can_finish_colonization(s, nation(4), { prov(11) }));
	EXPECT_TRUE(command::can_abandon_colony(s, nation(4), { prov(10) }));
}

TEST(colony_commands, the_owner_upgrades_a_colonial_state_with_enough_bureaucrats) {
	colony_world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const st = c.province.state_membership[prov(9)];
	c.state_instance.capital[st] = prov(9);
	c.province.is_colonial.set(prov(9), true);
	c.province.is_colonial.set(prov(10), true);
	auto const bureaucrats = c.create_pop_type();
	s.culture_definitions.bureaucrats = bureaucrats;
	dcon::size_all_arrays(s);
	c.state_instance.demographics.get(st, demographics::key(demographics::total)) = 1000.0f;
	auto const pop = c.create_pop();
	c.pop_set_province(pop, prov(9));
	c.pop.poptype[pop] = bureaucrats;
	c.pop.is_primary_or_accepted_culture.set(pop, true);
	c.pop.size[pop] = 49.0f; // below the 5 % the define asks

	w.run(cmd::upgrade_colony_to_state, nation(4), prov(10));
	EXPECT_TRUE(c.province.is_colonial.get(prov(9)));
	c.pop.size[pop] = 50.0f;
	w.run(cmd::upgrade_colony_to_state, nation(1), prov(10)); // not the owner
	EXPECT_TRUE(c.province.is_colonial.get(prov(9)));
	w.run(cmd::upgrade_colony_to_state, nation(4), prov(10));
	EXPECT_FALSE(c.province.is_colonial.get(prov(9)));
	EXPECT_FALSE(c.province.is_colonial.get(prov(10)));
}

} // namespace

namespace {

TEST(colony_commands_death, an_executor_called_without_a_nation_stops_loudly) {
	war_test::world w;
	EXPECT_DEATH(command::execute_invest_in_colony(w.state(), dcon::nation_id{}, { war_test::prov(11) }),
		"existing nation");
}

} // namespace

} // namespace colonies_test
