// Colonisation: the start test with a given budget, investments and the race, the daily stages and
// the upgrade of a colonial state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gamerules/provinces/provinces.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/gamerules/provinces/province_fixture.hpp"

namespace provinces_colonization_test {

namespace {

using namespace province_test;

// Nations 0-4 (ranks 1-5). Land 0-7, sea 8-9. Definition 0 = {0, 1} of nation 0; definition 1 =
// {2, 3, 4}, unowned and colonisable; definition 2 = {5, 6} of nation 1 and 7, unowned until a test
// gives it to nation 2, which then reaches the colony only by sea. Province 1 touches 2, 5 touches 4.
struct colonies : world {
	// Index 1 picks the definition made of provinces 2, 3 and 4, the colony that the tests fight
	// over.
	dcon::state_definition_id d = nth<dcon::state_definition_id>(1);
	// The list gives the definition index of provinces 0 to 7 in turn, so its third to fifth
	// entries, the 1s, make up the colony. Moving an entry changes which land counts as unowned
	// there.
	colonies() : world(5, 8, 2, {0, 0, 1, 1, 1, 2, 2, 2}, 3) {
		own(0, 0);
		own(1, 0);
		own(5, 1);
		own(6, 1);
		adjacent(1, 2);
		adjacent(4, 5);
		adjacent(2, 8, 4);
		for(int32_t p = 0; p < 8; ++p)
			c.province.life_rating[prov(p)] = 40;
		// Province 2 is the one coastal province of the colony. The overseas cases land there, and
		// clearing this flag takes their landing place away.
		c.province.is_coast.set(prov(2), true);
		auto& def = ws.defines;
		// Colony costs follow from these values: the first claim costs 10, or 10 - 2 = 8 for a
		// neighbour. The budgets in the tests sit just below and exactly on these sums, so
		// changing a define here means working out their numbers again.
		def.colonial_rank = 16.0f;
		def.colonial_liferating = 30.0f;
		def.colonization_interest_cost_initial = 10.0f;
		def.colonization_interest_cost_neighbor_modifier = -2.0f;
		def.colonization_interest_cost = 5.0f;
		def.colonization_influence_cost = 5.0f;
		def.colonization_extra_guard_cost = 10.0f;
		def.colonization_interest_lead = 3.0f;
		def.colonization_days_for_initial_investment = 60.0f;
		def.colonization_months_to_colonize = 12.0f;
		def.colonization_influence_temperature_per_day = 0.01f;
		def.colonization_influence_temperature_per_level = 0.05f;
		def.at_war_tension_decay = -5.0f;
		def.tension_while_crisis = 0.5f;
		// Ranks 1 to 5 all lie within the colonial rank of 16, so rank refuses nobody unless a
		// test changes it.
		for(int32_t n = 0; n < 5; ++n)
			c.nation.rank[nat(n)] = uint16_t(n + 1);
	}
	// Adds a coloniser to the colony, bypassing the start test and its price. days_ago backdates
	// the last investment, on which the waiting periods are measured: 60 just completes the
	// initial wait of 60 days, 59 does not. The stage is left alone and has to be set by the test.
	dcon::colonization_id colonize(int32_t n, uint8_t level, int32_t days_ago = 0) {
		auto const k = c.create_colonization(d, nat(n));
		c.colonization.level[k] = level;
		c.colonization.last_investment[k] = ws.current_date + (-days_ago);
		return k;
	}
	uint8_t& stage() {
		return c.state_definition.colonization_stage[d];
	}
	// Nation indices in the order of the state's own list, which the tests compare as it stands:
	// {0, 2} means that nation 1 has left and the other two kept their order.
	std::vector<int32_t> colonizers() const {
		std::vector<int32_t> out;
		for(auto k : c.colonization_of_state(d))
			out.push_back(c.colonization.colonizer[k].index());
		return out;
	}
	// Colonial points of the nation from a technology of its own (nothing else gives it any here).
	void give_points(int32_t n, int16_t points) {
		// The arrays are sized again after the technology is created and before its id is used as
		// an index, so that the points and the nation's flag for it have a place to be written to.
		auto const t = c.create_technology();
		dcon::size_all_arrays(ws);
		c.technology.colonial_points[t] = points;
		c.nation.active_technologies.set(nat(n), t, true);
	}
	// A point on the globe's equator at the angle given.
	void place(int32_t p, float angle) {
		// Distances come from the angle between two such points, so a test sets how far apart two
		// provinces are with one number for each.
		c.province.mid_point_b[prov(p)] = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
	}
};

TEST(can_start_colony_with_budget, neighbours_pay_less_and_others_need_a_naval_base_in_reach) {
	colonies w;
	// An output of the call: it reports whether the nation reached the colony over a land border.
	// It stays in use across the calls below, so its value is the one left by the latest call.
	bool adjacent = false;
	EXPECT_FALSE(provinces::can_start_colony_with_budget(w.ws, nat(0), w.d, 7, prov(2), adjacent));
	EXPECT_TRUE(provinces::can_start_colony_with_budget(w.ws, nat(0), w.d, 8, prov(2), adjacent));
	EXPECT_TRUE(adjacent);
	// Nation 1 gets the neighbour's price of 8 as well, through the link between provinces 4 and
	// 5.
	EXPECT_TRUE(provinces::can_start_colony_with_budget(w.ws, nat(1), w.d, 8, prov(2), adjacent)) << "by province 5";

	// Nation 2 holds province 7 with a naval base; the colony's coast (province 2) lies 0.2 rad away
	// (about 127.6), inside one level's reach of 160.3, and 0.4 rad (about 255) needs level 2.
	w.own(7, 2);
	w.naval_base(7, 1);
	w.place(7, 0.0f);
	w.place(2, 0.2f);
	EXPECT_FALSE(provinces::can_start_colony_with_budget(w.ws, nat(2), w.d, 10, prov(2), adjacent)) << "no central port";
	// The earlier calls left the flag true, so this shows that a refused call also writes it, here
	// back to false.
	EXPECT_FALSE(adjacent);
	// The base alone was not enough: with the budget of 10 unchanged, the count of central ports
	// turns the refusal into a yes.
	w.c.nation.central_ports[nat(2)] = 1;
	EXPECT_FALSE(provinces::can_start_colony_with_budget(w.ws, nat(2), w.d, 9, prov(2), adjacent)) << "full cost";
	EXPECT_TRUE(provinces::can_start_colony_with_budget(w.ws, nat(2), w.d, 10, prov(2), adjacent));
	// The budget and the base still suffice here; without a coastal province to land on, the
	// overseas way is closed.
	EXPECT_FALSE(provinces::can_start_colony_with_budget(w.ws, nat(2), w.d, 10, dcon::province_id{}, adjacent));
	w.place(2, 0.4f);
	EXPECT_FALSE(provinces::can_start_colony_with_budget(w.ws, nat(2), w.d, 10, prov(2), adjacent));
	w.naval_base(7, 2);
	EXPECT_TRUE(provinces::can_start_colony_with_budget(w.ws, nat(2), w.d, 10, prov(2), adjacent));
	// Control alone changes hands. Nation 2 still owns province 7 with its level 2 base, so the
	// refusal shows that an occupied base gives no reach.
	w.c.province_control_set_nation(prov(7), nat(1));
	EXPECT_FALSE(provinces::can_start_colony_with_budget(w.ws, nat(2), w.d, 10, prov(2), adjacent)) << "base occupied";
}

TEST(can_start_colony_with_budget, refusals) {
	struct row {
		char const* name;
		// A plain function pointer is enough because the lambdas below capture nothing; each
		// changes the world it is handed.
		void (*setup)(colonies&);
	};
	std::vector<row> const rows = {
		{"race under way", [](colonies& w) { w.stage() = 2; }},
		{"rank too low", [](colonies& w) { w.c.nation.rank[nat(0)] = 17; }},
		{"the crisis's colony", [](colonies& w) { w.ws.crisis_state.colony = w.d; }},
		{"land too poor", [](colonies& w) {
			 // The limit is 30, and the whole colony is put one below it, so no province is left
			 // that would pass.
			 for(int32_t p : {2, 3, 4})
				 w.c.province.life_rating[prov(p)] = 29;
		 }},
		{"no unowned land", [](colonies& w) {
			 for(int32_t p : {2, 3, 4})
				 w.own(p, 1);
		 }},
		{"already colonising", [](colonies& w) { w.colonize(0, 1); }},
		{"four colonisers", [](colonies& w) {
			 // Nations 1 to 4 fill the four places, which leaves nation 0 as a fifth. The case
			 // after the loop fills three and lets it in.
			 for(int32_t n = 1; n < 5; ++n)
				 w.colonize(n, 1);
		 }},
	};
	for(auto const& r : rows) {
		// A new world for each row keeps one refusal from causing the next.
		colonies w;
		r.setup(w);
		bool adjacent = false;
		// A budget of 100 is far above the neighbour's price of 8, so the refusal must come from
		// the row's own change and not from the cost.
		EXPECT_FALSE(provinces::can_start_colony_with_budget(w.ws, nat(0), w.d, 100, prov(2), adjacent)) << r.name;
	}
	// The counterpart of the refusals: the same nation and budget pass with three rivals present,
	// so the rows above do not fail for some shared reason.
	colonies w;
	for(int32_t n = 2; n < 5; ++n)
		w.colonize(n, 1);
	bool adjacent = false;
	EXPECT_TRUE(provinces::can_start_colony_with_budget(w.ws, nat(0), w.d, 100, prov(2), adjacent)) << "a fourth joins three";
	// Rank 17 was refused against a limit of 16, while 0 counts as within it: the test is an upper
	// bound with no special case for a missing rank.
	w.c.nation.rank[nat(0)] = 0;
	EXPECT_TRUE(provinces::can_start_colony_with_budget(w.ws, nat(0), w.d, 100, prov(2), adjacent)) << "rank 0 passes";
}

// Here the budget is not given but comes from the nation's points, and the landing province is
// found from the coast flags. Each pair of values stands one below the price and exactly on it.
TEST(can_start_colony, pays_from_the_free_colonial_points) {
	for(int16_t points : {7, 8}) {
		colonies w;
		w.give_points(0, points);
		EXPECT_EQ(provinces::can_start_colony(w.ws, nat(0), w.d), points >= 8) << "a neighbour pays 10 - 2";
	}
	for(int16_t points : {9, 10}) {
		colonies w;
		w.own(7, 2);
		w.naval_base(7, 1);
		w.place(7, 0.0f);
		w.place(2, 0.2f);
		w.c.nation.central_ports[nat(2)] = 1;
		w.give_points(2, points);
		EXPECT_EQ(provinces::can_start_colony(w.ws, nat(2), w.d), points >= 10) << "from overseas: 10";
		// With 10 points the nation could pay a moment ago, so in that pass the missing coast is
		// the sole cause of the refusal.
		w.c.province.is_coast.set(prov(2), false);
		EXPECT_FALSE(provinces::can_start_colony(w.ws, nat(2), w.d)) << "no coast to land on";
	}
}

// The price must fit into what is left after the points already invested: 25 - 10 = 15 just pays
// the 15 of stage 2, 24 - 10 = 14 does not. The refusals for other reasons have 100 points, so
// that money cannot be the cause.
TEST(can_invest_in_colony, needs_a_rival_the_wait_and_the_price) {
	struct row {
		char const* name;
		uint8_t stage;
		int32_t days_since, rivals;
		int16_t points;
		bool expected;
	};
	// Stage 2 at level 5 costs (5 - 4) × 10 + 5 = 15; 10 points are already invested.
	std::vector<row> const rows = {
		{"affordable", 2, 40, 1, 25, true},
		{"one point short", 2, 40, 1, 24, false},
		{"alone", 2, 40, 0, 100, false},
		{"too soon", 2, 29, 1, 100, false},
		{"colonising already", 3, 40, 1, 100, false},
		{"stage 1 costs 5", 1, 40, 1, 15, true},
		{"stage 1 short", 1, 40, 1, 14, false},
	};
	for(auto const& r : rows) {
		colonies w;
		// The wait between investments: the row with 29 days falls one day short, the others with
		// 40 are past it.
		w.ws.defines.colonization_days_between_investment = 30.0f;
		w.stage() = r.stage;
		auto const mine = w.colonize(0, 5, r.days_since);
		w.c.colonization.points_invested[mine] = 10;
		// Rivals are nations 1 and up, so they do not collide with nation 0's own entry.
		for(int32_t k = 0; k < r.rivals; ++k)
			w.colonize(1 + k, 2);
		w.give_points(0, r.points);
		EXPECT_EQ(provinces::can_invest_in_colony(w.ws, nat(0), w.d), r.expected) << r.name;
	}
}

TEST(can_upgrade_colony_to_state, needs_a_colony_enough_bureaucrats_and_the_points) {
	// Sets up a colony that just passes and returns its state instance, so that each block below
	// can break or price one condition. It leaves the place of the colony as close to home, where
	// the upgrade costs nothing.
	auto make = [](colonies& w) {
		auto const s = w.own(2, 0);
		w.c.province.is_colonial.set(prov(2), true);
		w.c.nation.capital[nat(0)] = prov(0);
		// 5 bureaucrats among 100 people give exactly 0.05, so the share may equal the limit.
		// Raising the limit to 0.06 is then enough to refuse.
		w.ws.defines.state_creation_admin_limit = 0.05f;
		auto const clerks = w.pop(2, bureaucrats, 0, 5.0f);
		// The bureaucrats are marked as belonging to the nation's cultures; the farmers get no
		// such mark and serve to fill up the total.
		w.c.pop.is_primary_or_accepted_culture.set(clerks, true);
		(void)w.pop(2, farmers, 0, 95.0f);
		return s;
	};
	{
		colonies w;
		auto const s = make(w);
		EXPECT_TRUE(provinces::can_upgrade_colony_to_state(w.ws, s)) << "5 of 100 are bureaucrats; close to home, free";
		w.c.province.is_colonial.set(prov(2), false);
		EXPECT_FALSE(provinces::can_upgrade_colony_to_state(w.ws, s)) << "not a colony";
	}
	{
		colonies w;
		auto const s = make(w);
		w.ws.defines.state_creation_admin_limit = 0.06f;
		EXPECT_FALSE(provinces::can_upgrade_colony_to_state(w.ws, s));
	}
	for(int16_t points : {0, 1}) {
		colonies w; // overseas: 1 province × 1 × max(1, x) = 1 point
		auto const s = make(w);
		// Another continent and another region than the capital's make the state overseas, which
		// ends the free upgrade.
		w.c.province.continent[prov(2)] = dcon::modifier_id(2);
		w.c.province.connected_region_id[prov(2)] = 2;
		w.c.province.connected_region_id[prov(0)] = 1;
		w.ws.defines.colonization_create_state_cost = 1.0f;
		w.ws.defines.colonization_colony_state_distance = 400.0f;
		w.ws.defines.colonization_colony_province_maintainance = 0.0f;
		w.place(0, 0.0f);
		// 0.1 rad is about 64, and 64 / 400 = 0.16 is raised to the minimum factor of 1, so the
		// price is exactly 1 point.
		w.place(2, 0.1f);
		w.give_points(0, points);
		EXPECT_EQ(provinces::can_upgrade_colony_to_state(w.ws, s), points == 1) << points;
	}
}

TEST(increase_colonial_investment, the_race_is_won_by_the_interest_lead_over_the_best_rival) {
	struct row {
		char const* name;
		uint8_t mine, rival;
		uint8_t stage_after;
		std::vector<int32_t> left;
	};
	// Lead 3: stage 2 ends when the new level reaches 3 + the rival's level.
	for(auto const& r : {row{"8 >= 3 + 4 wins", 7, 4, 3, {0}}, row{"6 < 3 + 4 goes on", 5, 4, 2, {0, 1}}}) {
		colonies w;
		w.stage() = 2;
		auto const mine = w.colonize(0, r.mine, 40);
		w.c.colonization.points_invested[mine] = 30;
		w.colonize(1, r.rival);
		// Nation 0 has been given no colonial points, yet the raise takes effect: this call does
		// not test the price as can_invest_in_colony does.
		provinces::increase_colonial_investment(w.ws, nat(0), w.d);
		EXPECT_EQ(w.c.colonization.level[mine], r.mine + 1) << r.name;
		EXPECT_EQ(w.c.colonization.last_investment[mine], w.ws.current_date) << r.name;
		EXPECT_EQ(w.stage(), r.stage_after) << r.name;
		EXPECT_EQ(w.colonizers(), r.left) << r.name;
	}
	// The cost paid in stage 2 grows past level 4: (7 - 4) × 10 + 5 = 35; at level 4 it is 5.
	colonies w;
	w.stage() = 2;
	auto const guarded = w.colonize(0, 7);
	w.c.colonization.points_invested[guarded] = 30;
	w.colonize(1, 2);
	provinces::increase_colonial_investment(w.ws, nat(0), w.d);
	// 30 + 35 = 65. The cost is taken at level 7, before the raise; at level 8 it would be 45 and
	// the sum 75.
	EXPECT_EQ(w.c.colonization.points_invested[guarded], 65);
}

// In stage 1 the new level is held against the lead alone: 2 becomes 3 and meets 3, though 3 + 1
// for the rival's level would be out of reach. The race then keeps the investor and one rival.
TEST(increase_colonial_investment, reaching_the_lead_in_stage_one_starts_the_race_between_two) {
	colonies w;
	w.stage() = 1;
	auto const mine = w.colonize(0, 2);
	w.colonize(1, 1);
	w.colonize(2, 1); // the later of two equal rivals is the rival
	provinces::increase_colonial_investment(w.ws, nat(0), w.d);
	EXPECT_EQ(w.stage(), 2);
	EXPECT_EQ(w.colonizers(), (std::vector<int32_t>{0, 2}));
	// The cost in stage 1 is the flat 5, as the charge for levels past 4 belongs to stage 2.
	EXPECT_EQ(w.c.colonization.points_invested[mine], 5);

	// One level lower, 1 becomes 2 and misses the lead of 3, so the stage and both colonisers
	// stay.
	colonies below;
	below.stage() = 1;
	below.colonize(0, 1);
	below.colonize(1, 1);
	provinces::increase_colonial_investment(below.ws, nat(0), below.d);
	EXPECT_EQ(below.stage(), 1);
	EXPECT_EQ(below.colonizers().size(), 2u);
}

TEST(update_colonization, race_temperature) {
	struct row {
		char const* name;
		float before;
		bool at_war, crisis;
		float after;
	};
	// + 0.01 per day + 5 (highest level) × 0.05; -5 when a coloniser is at war; +0.5 in a crisis.
	for(auto const& r : {row{"calm", 50.0f, false, false, 50.26f}, row{"at war", 50.0f, true, false, 45.26f},
			row{"crisis", 50.0f, false, true, 50.76f}, row{"capped", 99.9f, false, false, 100.0f},
			row{"floored", 1.0f, true, false, 0.0f}}) {
		colonies w;
		w.stage() = 2;
		w.c.state_definition.colonization_temperature[w.d] = r.before;
		w.colonize(0, 3);
		// Levels 3 and 5 differ so that the sum shows which one counts: 5 × 0.05 + 0.01 = 0.26 a
		// day, where both together would give 0.41. One coloniser at war is enough for the whole
		// -5.
		w.colonize(1, 5);
		w.c.nation.is_at_war.set(nat(1), r.at_war);
		w.ws.crisis_state.type = r.crisis ? 3 : 0;
		provinces::update_colonization(w.ws);
		EXPECT_FLOAT_EQ(w.c.state_definition.colonization_temperature[w.d], r.after) << r.name;
		// Even at the cap of 100 the daily update leaves the stage as it is.
		EXPECT_EQ(w.stage(), 2) << r.name;
	}
	// A disarmament still running counts as war; one that ended does not.
	for(int32_t days : {5, -5}) {
		colonies w;
		w.stage() = 2;
		w.c.state_definition.colonization_temperature[w.d] = 50.0f;
		w.colonize(0, 3);
		w.colonize(1, 5);
		// Nation 0 is the one disarmed and nobody is at war, so the drop to 45.26 can come from
		// the disarmament alone. With a date five days past, the calm 50.26 returns.
		w.c.nation.disarmed_until[nat(0)] = w.ws.current_date + days;
		provinces::update_colonization(w.ws);
		EXPECT_FLOAT_EQ(w.c.state_definition.colonization_temperature[w.d], days > 0 ? 45.26f : 50.26f) << days;
	}
}

TEST(update_colonization, stages_of_a_lone_coloniser) {
	{
		colonies w; // waited long enough: colonising starts, the wait begins again
		w.stage() = 1;
		// With no rival there is no race: the state goes from stage 1 straight to 3. Restarting
		// the date matters because the time allowed for colonising is counted from it.
		auto const k = w.colonize(3, 2, 60);
		provinces::update_colonization(w.ws);
		EXPECT_EQ(w.stage(), 3);
		EXPECT_EQ(w.c.colonization.last_investment[k], w.ws.current_date);
	}
	{
		colonies w;
		w.stage() = 1;
		w.colonize(3, 2, 59);
		provinces::update_colonization(w.ws);
		EXPECT_EQ(w.stage(), 1);
	}
	{
		colonies w; // a computer coloniser takes every unowned province
		w.stage() = 3;
		w.c.state_definition.colonization_temperature[w.d] = 40.0f;
		w.colonize(3, 2, 10);
		provinces::update_colonization(w.ws);
		// Taking the land also closes the colonisation: the provinces become colonial, and the
		// stage, the temperature and the list of colonisers are cleared.
		for(int32_t p : {2, 3, 4})
			EXPECT_EQ(w.c.province_ownership.nation[prov(p)], nat(3)) << p;
		EXPECT_TRUE(w.c.province.is_colonial.get(prov(2)));
		EXPECT_EQ(w.stage(), 0);
		EXPECT_EQ(w.c.state_definition.colonization_temperature[w.d], 0.0f);
		EXPECT_TRUE(w.colonizers().empty());
	}
	{
		colonies w; // a player finishes by command
		w.stage() = 3;
		w.c.nation.is_player_controlled.set(nat(3), true);
		w.colonize(3, 2, 10);
		provinces::update_colonization(w.ws);
		EXPECT_FALSE(w.c.province_ownership.nation[prov(2)]);
		EXPECT_EQ(w.stage(), 3);
		EXPECT_EQ(w.colonizers().size(), 1u);
	}
	{
		colonies w; // a month to colonise, shorter than the initial wait: the colony lapses
		w.ws.defines.colonization_months_to_colonize = 1.0f;
		w.stage() = 3;
		// 40 days are past the single month allowed but short of the 60 of the initial wait, so
		// the lapse follows from the month. It also takes precedence over the computer's
		// finishing, since province 2 stays unowned.
		w.colonize(3, 2, 40);
		provinces::update_colonization(w.ws);
		EXPECT_FALSE(w.c.province_ownership.nation[prov(2)]);
		EXPECT_EQ(w.stage(), 0);
		EXPECT_TRUE(w.colonizers().empty());
	}
}

TEST(update_colonization, ends_without_colonisers_or_unowned_land) {
	{
		colonies w;
		w.stage() = 2;
		provinces::update_colonization(w.ws);
		EXPECT_EQ(w.stage(), 0);
	}
	colonies w;
	w.stage() = 2;
	w.colonize(0, 3);
	w.colonize(1, 3);
	// Nation 4, which is no coloniser, takes the last unowned land, so both claims lose their
	// object and are dropped.
	for(int32_t p : {2, 3, 4})
		w.own(p, 4);
	provinces::update_colonization(w.ws);
	EXPECT_EQ(w.stage(), 0);
	EXPECT_TRUE(w.colonizers().empty());
	// The entry must vanish from the coloniser's side too, not just from the state's list.
	EXPECT_TRUE(w.c.colonization_of_colonizer(nat(0)).empty());
}

TEST(colonial_states, borders_cost_and_upgrade) {
	colonies w;
	auto& c = w.c;
	auto const s = w.own(2, 0);
	w.own(3, 0);
	c.nation.capital[nat(0)] = prov(0);
	EXPECT_TRUE(provinces::state_borders_nation(w.ws, nat(0), s)) << "province 1 is next to 2";
	EXPECT_FALSE(provinces::state_borders_nation(w.ws, nat(1), s));
	// Nation 4 touches nothing itself. It borders the state through its subject, nation 1, by the
	// new link between provinces 3 and 6.
	c.nation_set_ruler(nat(1), nat(4));
	w.adjacent(3, 6);
	EXPECT_TRUE(provinces::state_borders_nation(w.ws, nat(4), s)) << "its subject 1 holds province 6";

	// On the capital's continent: free.
	EXPECT_EQ(provinces::colony_upgrade_cost(w.ws, s), 0.0f);
	// Overseas (another continent and region): 2 provinces × 1 × max(1, distance / 400).
	for(int32_t p : {2, 3}) {
		c.province.continent[prov(p)] = dcon::modifier_id(2);
		c.province.connected_region_id[prov(p)] = 2;
	}
	c.province.connected_region_id[prov(0)] = 1;
	w.ws.defines.colonization_create_state_cost = 1.0f;
	w.ws.defines.colonization_colony_state_distance = 400.0f;
	w.place(0, 0.0f);
	w.place(2, 0.2f);
	// 127.6 / 400 = 0.32 is raised to 1, giving 2 × 1 × 1. With the divisor of 10 below, the
	// factor is about 12.76 and the distance itself shows in the price.
	EXPECT_FLOAT_EQ(provinces::colony_upgrade_cost(w.ws, s), 2.0f);
	w.ws.defines.colonization_colony_state_distance = 10.0f;
	EXPECT_FLOAT_EQ(provinces::colony_upgrade_cost(w.ws, s), 2.0f * provinces::distance(w.ws, prov(2), prov(0)) / 10.0f);

	// The upgrade: colonial flags go, timed modifiers go, permanent ones stay, prestige grows.
	for(int32_t p : {2, 3}) {
		c.province.is_colonial.set(prov(p), true);
		// The modifier with a date is the timed one and the one with an empty date is permanent.
		// Their ids 4 and 5 tell afterwards which of them was kept.
		c.province.current_modifiers.push_back(prov(p), sys::dated_modifier{sys::date(9), 4, 0});
		c.province.current_modifiers.push_back(prov(p), sys::dated_modifier{sys::date{}, 5, 0});
	}
	c.nation.is_colonial_nation.set(nat(0), true);
	w.ws.defines.colony_to_state_prestige_gain = 15.0f;
	// Returns a reference into the nation's modifier values, so the same helper serves to write
	// them.
	auto value = [&](sys::national_mod_offsets m) -> float& {
		return c.nation.modifier_values.get(nat(0), dcon::national_modifier_value_key(uint8_t(m)));
	};
	value(sys::national_mod_offsets::colonial_prestige) = 0.5f;
	value(sys::national_mod_offsets::prestige) = 0.1f;
	c.nation.prestige[nat(0)] = 10.0f;
	provinces::upgrade_colonial_state(w.ws, nat(0), s);
	for(int32_t p : {2, 3}) {
		EXPECT_FALSE(c.province.is_colonial.get(prov(p)));
		// An assertion that ends the test on failure, since the next line reads element 0 and must
		// not do so on an empty list.
		ASSERT_EQ(c.province.current_modifiers.size(prov(p)), 1u);
		EXPECT_EQ(c.province.current_modifiers.get(prov(p))[0].mod_id, 5);
	}
	// (1 + 0.5) × 15 = 22.5, × 1.1 = 24.75, + 10.
	EXPECT_FLOAT_EQ(c.nation.prestige[nat(0)], 34.75f);
	// Both colonial provinces of the nation were upgraded, so it no longer counts as a colonial
	// nation.
	EXPECT_FALSE(c.nation.is_colonial_nation.get(nat(0)));

	// A negative gain is not scaled and prestige stops at 0.
	value(sys::national_mod_offsets::colonial_prestige) = -2.0f;
	c.province.is_colonial.set(prov(3), true);
	provinces::upgrade_colonial_state(w.ws, nat(0), s);
	// (1 - 2) × 15 = -15, and 34.75 - 15 = 19.75. Scaled by 1.1 the loss would be 16.5 and leave
	// 18.25.
	EXPECT_EQ(c.nation.prestige[nat(0)], 19.75f);
	provinces::upgrade_colonial_state(w.ws, nat(0), s);
	EXPECT_EQ(c.nation.prestige[nat(0)], 4.75f);
	// 4.75 - 15 would be -10.25 and is held at 0. The prestige changes on each call, even though
	// no colonial province is left in the state after the first of these three.
	provinces::upgrade_colonial_state(w.ws, nat(0), s);
	EXPECT_EQ(c.nation.prestige[nat(0)], 0.0f);
}

} // namespace

} // namespace provinces_colonization_test
