// The computer players' colonies: which contested colonisation each ranked nation puts its points
// into, and the colonisations they start with their free colonial points.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/ai/factories.hpp"
#include "commands/colonies.hpp"
#include "tests/gamerules/provinces/province_fixture.hpp"

namespace ai_colonies_test {

namespace {

using namespace province_test;

// Nations 0-4 hold ranks 1-5. Land 0-7, sea 8-9. Definition 0 = {0, 1} of nation 0; definition 1 =
// {2, 3, 4}, unowned, with coastal province 2; definition 2 = {5, 6} of nation 1 and 7, unowned and
// out of everyone's reach. Province 1 touches 2, province 5 touches 4.
struct colony_world : world {
	// Definition 1, the unowned land that the tests contest; colonize(), stage() and colonisers()
	// all work on it.
	dcon::state_definition_id d = nth<dcon::state_definition_id>(1);
	colony_world() : world(5, 8, 2, {0, 0, 1, 1, 1, 2, 2, 2}, 3) {
		own(0, 0);
		own(1, 0);
		own(5, 1);
		own(6, 1);
		adjacent(1, 2);
		adjacent(4, 5);
		// 40 lies above the colonial_liferating of 30 set below.
		for(int32_t p = 0; p < 8; ++p)
			c.province.life_rating[prov(p)] = 40;
		c.province.is_coast.set(prov(2), true);
		auto& def = ws.defines;
		def.colonial_rank = 16.0f;
		def.colonial_liferating = 30.0f;
		// Starting next to land one already owns costs 10 - 2 = 8, the figure the start tests
		// expect; a later investment at stage 1 costs 5.
		def.colonization_interest_cost_initial = 10.0f;
		def.colonization_interest_cost_neighbor_modifier = -2.0f;
		def.colonization_interest_cost = 5.0f;
		def.colonization_influence_cost = 5.0f;
		def.colonization_extra_guard_cost = 10.0f;
		def.colonization_interest_lead = 30.0f;
		def.colonization_days_between_investment = 30.0f;
		// The rank field and the position in nations_by_rank must agree, so both are filled in the
		// same pass: nation 0 gets rank 1 and the first place.
		for(int32_t n = 0; n < 5; ++n) {
			c.nation.rank[nat(n)] = uint16_t(n + 1);
			ws.nations_by_rank.push_back(nat(n));
		}
	}
	// Writes the row directly, without the command's checks or payment: points_invested and the
	// definition's stage stay as they were, so a test sets them itself where they matter.
	dcon::colonization_id colonize(int32_t n, uint8_t level, int32_t days_ago) {
		auto const k = c.create_colonization(d, nat(n));
		c.colonization.level[k] = level;
		c.colonization.last_investment[k] = ws.current_date + (-days_ago);
		return k;
	}
	// Colonial points of the nation from a technology of its own (nothing else gives it any here).
	void give_points(int32_t n, int16_t points) {
		// The arrays are sized again between creating the technology and marking it active, so
		// that the nation's technology bits have room for the new id. Calls add up: 20 points and
		// then 5 give 25.
		auto const t = c.create_technology();
		dcon::size_all_arrays(ws);
		c.technology.colonial_points[t] = points;
		c.nation.active_technologies.set(nat(n), t, true);
	}
	uint8_t& stage() {
		return c.state_definition.colonization_stage[d];
	}
};

// Nation 0 (level 1, 40 days since its last investment) races nation 1, a player's nation (level 2).
struct race : colony_world {
	dcon::colonization_id mine;
	dcon::colonization_id theirs;
	// Nothing is invested yet, so nation 0 starts with 20 free points. Its row is created before
	// that of nation 1.
	race() {
		stage() = 1;
		mine = colonize(0, 1, 40);
		theirs = colonize(1, 2, 40);
		c.nation.is_player_controlled.set(nat(1), true);
		give_points(0, 20);
		give_points(1, 20);
	}
};

TEST(ai_colonies, a_ranked_computer_nation_invests_in_a_contested_race) {
	race w;
	auto const today = w.ws.current_date;
	// The player's command must allow the same investment that the computer's step is about to
	// make.
	EXPECT_TRUE(command::can_invest_in_colony(w.ws, nat(0), { prov(2) }));
	ai::update_colonial_investment(w.ws);
	EXPECT_EQ(w.c.colonization.level[w.mine], 2);
	EXPECT_EQ(w.c.colonization.points_invested[w.mine], 5); // the interest cost at stage 1
	EXPECT_EQ(w.c.colonization.last_investment[w.mine], today);
	EXPECT_EQ(w.c.colonization.level[w.theirs], 2) << "a player's nation invests by itself";
}

TEST(ai_colonies, what_keeps_a_nation_from_investing) {
	struct hold_case {
		char const* name;
		void (*setup)(race&);
		bool invests;
	};
	// Every case starts from a race in which nation 0 does invest, and changes what its name says.
	// Limits come in pairs: 20 points less 16 invested leave 4, too few for 5, while 15 invested
	// leave exactly 5.
	hold_case const cases[] = {
		{"raced by one nation only", [](race& w) { w.c.delete_colonization(w.theirs); }, false},
		{"invested 29 days ago", [](race& w) { w.c.colonization.last_investment[w.mine] = w.ws.current_date + (-29); }, false},
		{"invested 30 days ago", [](race& w) { w.c.colonization.last_investment[w.mine] = w.ws.current_date + (-30); }, true},
		{"4 free points for a cost of 5", [](race& w) { w.c.colonization.points_invested[w.mine] = 16; }, false},
		{"5 free points for a cost of 5", [](race& w) { w.c.colonization.points_invested[w.mine] = 15; }, true},
		{"past the colonial rank", [](race& w) { w.c.nation.rank[nat(0)] = 17; }, false},
		{"a player's nation", [](race& w) { w.c.nation.is_player_controlled.set(nat(0), true); }, false},
		{"the state of the crisis", [](race& w) { w.ws.crisis_state.colony = w.d; }, false},
		{"at war while a crisis war runs", [](race& w) {
			 // The war has no participants: the is_at_war flag together with a set crisis war is
			 // enough to hold nation 0 back. The next case sets the flag alone, and it invests.
			 w.ws.crisis_state.war = w.c.create_war();
			 w.c.nation.is_at_war.set(nat(0), true);
		 }, false},
		{"at war, no crisis war", [](race& w) { w.c.nation.is_at_war.set(nat(0), true); }, true},
		{"the colony is being taken over", [](race& w) { w.stage() = 3; }, false},
		// At stage 2 a level-6 coloniser pays 5 + (6 - 4) x 10.
		{"24 points for a guard of 25", [](race& w) {
			 // 20 + 5 points less the 1 invested leave 24, one short.
			 w.stage() = 2;
			 w.c.colonization.level[w.mine] = 6;
			 w.c.colonization.points_invested[w.mine] = 1;
			 w.give_points(0, 5);
		 }, false},
		{"25 points for a guard of 25", [](race& w) {
			 // The same 25 points with nothing invested just cover the cost, so level 6 becomes 7.
			 w.stage() = 2;
			 w.c.colonization.level[w.mine] = 6;
			 w.give_points(0, 5);
		 }, true},
	};
	for(auto const& t : cases) {
		race w;
		t.setup(w);
		// Read after the setup, since the guard cases raise the level to 6 first.
		uint8_t const before = w.c.colonization.level[w.mine];
		ai::update_colonial_investment(w.ws);
		EXPECT_EQ(w.c.colonization.level[w.mine], t.invests ? before + 1 : before) << t.name;
	}
}

TEST(ai_colonies, each_rank_invests_in_its_first_eligible_race_only) {
	race w;
	// A second race of nation 0 in definition 2, listed after the first.
	auto const other = nth<dcon::state_definition_id>(2);
	// The stage is set by hand because creating rows does not set it. Nation 2's row below makes
	// this race contested too; a lone coloniser does not invest.
	w.c.state_definition.colonization_stage[other] = 1;
	auto const second = w.c.create_colonization(other, nat(0));
	w.c.colonization.level[second] = 1;
	(void)w.c.create_colonization(other, nat(2));
	ai::update_colonial_investment(w.ws);
	// The first investment costs 5 of 20 points, so the 15 left would pay for the second race as
	// well: points are not what stops it.
	EXPECT_EQ(w.c.colonization.level[w.mine], 2);
	EXPECT_EQ(w.c.colonization.level[second], 1);
}

struct started {
	int32_t nation;
	int32_t level;
	int32_t points;
	bool operator==(started const&) const = default;
};
// Lists the rows in the order the state holds them, so comparisons depend on order. It also
// expects today's date on each row, so call it before moving the date. A fatal ASSERT_ would not
// compile here, as the function returns a value.
std::vector<started> colonisers(colony_world const& w) {
	std::vector<started> out;
	for(auto k : w.c.colonization_of_state(w.d)) {
		EXPECT_EQ(w.c.colonization.last_investment[k], w.ws.current_date);
		out.push_back({w.c.colonization.colonizer[k].index(),
			int32_t(w.c.colonization.level[k]), int32_t(w.c.colonization.points_invested[k])});
	}
	return out;
}

TEST(ai_colonies, ranked_computer_nations_start_colonies_with_their_free_points) {
	colony_world w;
	w.give_points(0, 17); // 9 left after the colony next door
	// Exactly the price of 8, which must be enough.
	w.give_points(1, 8);
	w.give_points(2, 20);
	w.c.nation.is_player_controlled.set(nat(2), true);
	// Asked before the step runs, while the stage is still 0 and nobody has a row.
	EXPECT_TRUE(command::can_invest_in_colony(w.ws, nat(0), { prov(2) }));
	EXPECT_TRUE(command::can_invest_in_colony(w.ws, nat(1), { prov(2) }));
	ai::start_colonies(w.ws);
	// Both neighbours pay 10 - 2; the player's nation and those without points start nothing.
	EXPECT_EQ(colonisers(w), (std::vector<started>{{0, 1, 8}, {1, 1, 8}}));
	// Nation 1 joins the race that nation 0 opened; a second starter does not push the stage
	// further.
	EXPECT_EQ(w.stage(), 1);
	EXPECT_TRUE(w.c.colonization_of_state(nth<dcon::state_definition_id>(2)).empty()) << "out of reach";
}

TEST(ai_colonies, a_nation_fighting_the_crisis_war_starts_no_colony) {
	colony_world w;
	w.give_points(0, 10);
	w.give_points(1, 10);
	// Nation 0 is tied to the crisis war by a participant row here, not by the is_at_war flag.
	// Nation 1 has the same 10 points but no part in the war, so it still starts.
	auto const war = w.c.create_war();
	(void)w.c.create_war_participant(war, nat(0));
	w.ws.crisis_state.war = war;
	ai::start_colonies(w.ws);
	EXPECT_EQ(colonisers(w), (std::vector<started>{{1, 1, 8}}));

	// 10 points would cover the price of 8, so the stage is what keeps nation 0 out.
	colony_world late;
	late.give_points(0, 10);
	late.stage() = 2;
	ai::start_colonies(late.ws);
	EXPECT_TRUE(colonisers(late).empty()) << "a race already under way takes no newcomers";
}

TEST(ai_colonies, a_full_colonisation_table_starts_nothing) {
	colony_world w;
	w.give_points(0, 10);
	auto const elsewhere = nth<dcon::state_definition_id>(2);
	// Takes free rows until the free list is empty. They go to nation 4 in definition 2, so the
	// checks on definition 1 and nation 0 below see no filler rows.
	while(w.c.colonization.m_first_free)
		(void)w.c.create_colonization(elsewhere, nat(4));
	auto const rows = w.c.colonization_size();
	ai::start_colonies(w.ws);
	EXPECT_EQ(w.c.colonization_size(), rows);
	EXPECT_TRUE(w.c.colonization_of_state(w.d).empty());
	EXPECT_TRUE(w.c.colonization_of_colonizer(nat(0)).empty());
	// A start that gets no row must not raise the stage either, or the definition would show a
	// race without colonisers.
	EXPECT_EQ(w.stage(), 0);
}

} // namespace

} // namespace ai_colonies_test
