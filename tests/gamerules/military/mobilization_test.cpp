// Mobilisation: the schedule by distance and railroads, the daily raising and demobilisation.
#include <gtest/gtest.h>
#include <memory>

#include <cmath>
#include <limits>

#include "gamerules/military/units.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace military_mobilization_test {

namespace {

using namespace units_test;
using nmod = sys::national_mod_offsets;

// Nation 0 mobilises 5 regiments (10 active x impact 0.5) from farmers of 60000 (2 regiments each
// at mobilisation size 0.1) in provinces 1, 2 and 5. Province 3 is occupied, province 4's farmers
// are of a foreign culture. Seen from the capital 0, province 2 lies 60 degrees away, 1 and 5 both
// 30 degrees; province 1 has railroads of level 5.
struct mobilization_world {
	std::unique_ptr<sys::state> ws = make_world();
	sys::date today;
	dcon::pop_id farmer1, farmer2, farmer5;
	mobilization_world() {
		auto& c = ws->container;
		// Kept before any test moves the date, because all the expected days count from it.
		today = ws->current_date;
		// 0.5 and h are the cosines of 60 and 30 degrees. The centres are unit vectors, so the dot
		// product with the capital's (1, 0, 0) is the cosine of the distance: h for provinces 1
		// and 5, 0.5 for province 2.
		float const s = 0.5f;
		float const h = std::sqrt(3.0f) / 2.0f;
		c.province.mid_point_b[prov(0)] = glm::vec3(1.0f, 0.0f, 0.0f);
		c.province.mid_point_b[prov(1)] = glm::vec3(h, s, 0.0f);
		c.province.mid_point_b[prov(5)] = glm::vec3(h, 0.0f, s);
		c.province.mid_point_b[prov(2)] = glm::vec3(s, h, 0.0f);
		c.province.mid_point_b[prov(3)] = glm::vec3(0.0f, 1.0f, 0.0f);
		building(*ws, prov(1), economy::province_building_type::railroad) = 5;
		// A tenth of 60000 farmers is 6000 men, enough for two regiments of 3000.
		national(*ws, nation(0), nmod::mobilisation_size) = 0.1f;
		national(*ws, nation(0), nmod::mobilization_impact) = 0.5f;
		c.nation.active_regiments[nation(0)] = 10;
		c.nation.mobilized_is_ai_controlled.set(nation(0), true);
		farmer1 = add_pop(*ws, 1, farmers, 60000.0f);
		farmer2 = add_pop(*ws, 2, farmers, 60000.0f);
		(void)add_pop(*ws, 5, slaves, 60000.0f);
		(void)add_pop(*ws, 5, soldiers, 30000.0f);
		// Added after slaves and soldiers of the same province, so raising has to pass over those
		// two pops to find the farmers.
		farmer5 = add_pop(*ws, 5, farmers, 60000.0f);
		(void)add_pop(*ws, 3, farmers, 60000.0f);
		(void)add_pop(*ws, 4, farmers, 60000.0f, 1);
	}
	// The day is counted from the start of the world, not from the previous call. Days in between
	// are skipped, and the mobilisation step runs once per call.
	void advance_to(int32_t days) {
		ws->current_date = today + days;
		military::advance_mobilizations(*ws);
	}
	// Gives the first army standing in the province, or an empty id when there is none.
	dcon::army_id army_in(int32_t p) const {
		auto const armies = ws->container.army_location_of_location(prov(p));
		return armies.empty() ? dcon::army_id{} : armies[0];
	}
	int32_t regiments_in(int32_t p) const {
		auto const a = army_in(p);
		return a ? int32_t(ws->container.army_membership_of_army(a).size()) : 0;
	}
};

// The waits add up from the nearest province outwards, so each province is due later than all
// nearer ones. The list is stored the other way round, with the next one due at its end.
TEST(mobilization, the_schedule_goes_farthest_first_and_railroads_shorten_the_waits) {
	mobilization_world w;
	auto& c = w.ws->container;
	military::start_mobilization(*w.ws, nation(0));
	EXPECT_TRUE(c.nation.is_mobilized.get(nation(0)));
	EXPECT_EQ(c.nation.mobilization_remaining[nation(0)], 5);
	auto const orders = c.nation.mobilization_schedule.get(nation(0));
	ASSERT_EQ(orders.size(), 3u);
	// Farthest first, the tie of 1 and 5 by id. From the nearest: 5 waits 1 / 0.2 = 5 days; 1 waits
	// int(1 / (2 x 0.2)) = 2 more; 2 waits 5 more.
	EXPECT_EQ(orders[0].where, prov(2).value);
	EXPECT_EQ(orders[1].where, prov(1).value);
	// The nearest province is last in the list but first to be raised.
	EXPECT_EQ(orders[2].where, prov(5).value);
	EXPECT_EQ(orders[2].when, w.today + 5);
	EXPECT_EQ(orders[1].when, w.today + 7);
	// 5 + 2 + 5 days. The railroads of level 5 in province 1 halve only its own wait, 2.5 cut down
	// to 2, but every province behind it gains from that too.
	EXPECT_EQ(orders[0].when, w.today + 12);

	// Starting again changes nothing.
	c.nation.active_regiments[nation(0)] = 100;
	// With 100 active regiments a second calculation would give a budget of 50. The 5 that remains
	// shows that a mobilised nation is left as it is.
	military::start_mobilization(*w.ws, nation(0));
	EXPECT_EQ(c.nation.mobilization_remaining[nation(0)], 5);
	EXPECT_EQ(c.nation.mobilization_schedule.size(nation(0)), 3u);
}

TEST(mobilization, each_province_raises_on_its_day_until_the_budget_is_spent) {
	mobilization_world w;
	auto& c = w.ws->container;
	military::start_mobilization(*w.ws, nation(0));
	// The day before the first order is due nothing may appear.
	w.advance_to(4);
	EXPECT_FALSE(w.army_in(5));
	w.advance_to(5);
	// Only the accepted poor farmers: two regiments of infantry in a new army of nation 0.
	auto const army = w.army_in(5);
	ASSERT_TRUE(army);
	EXPECT_EQ(c.army_control.controller[army], nation(0));
	EXPECT_TRUE(c.army.is_ai_controlled.get(army));
	ASSERT_EQ(w.regiments_in(5), 2);
	for(auto r : c.army_membership_of_army(army)) {
		EXPECT_EQ(c.regiment.type[r], unit(infantry));
		// Raised regiments begin at full strength but with little organisation.
		EXPECT_FLOAT_EQ(c.regiment.org[r], 0.1f);
		EXPECT_EQ(c.regiment.strength[r], 1.0f);
		EXPECT_EQ(c.regiment_get_pop(r), w.farmer5);
	}
	// The budget falls by the regiments actually raised: 5 - 2 = 3.
	EXPECT_EQ(c.nation.mobilization_remaining[nation(0)], 3);
	w.advance_to(7);
	EXPECT_EQ(w.regiments_in(1), 2);
	w.advance_to(12);
	// The farmers here could fill two regiments, but provinces 5 and 1 have used 4 of the 5.
	EXPECT_EQ(w.regiments_in(2), 1); // the last of the budget
	EXPECT_EQ(c.nation.mobilization_remaining[nation(0)], 0);
	EXPECT_EQ(c.nation.mobilization_schedule.size(nation(0)), 0u);
	EXPECT_EQ(c.regiment_size(), 5u);
}

// A player's new army does not wait where it was raised: province 4, the only rally point, lies
// next to province 5, so the army raised there on day 5 sets off with the one-step path {4}.
TEST(mobilization, a_players_new_army_sets_off_for_the_rally_point) {
	mobilization_world w;
	auto& c = w.ws->container;
	c.nation.is_player_controlled.set(nation(0), true);
	// The rally point is set before the army exists, since the order to march is given while the
	// army is being raised.
	c.province.land_rally_point.set(prov(4), true);
	military::start_mobilization(*w.ws, nation(0));
	w.advance_to(5);
	auto const army = w.army_in(5);
	ASSERT_TRUE(army);
	EXPECT_EQ(w.regiments_in(5), 2); // both of the farmers' regiments, in the one army
	ASSERT_EQ(c.army.path.size(army), 1u);
	EXPECT_EQ(c.army.path.get(army)[0], prov(4));
	EXPECT_GT(c.army.arrival_time[army], w.ws->current_date);
	// The flag marks the march as one that is to end in a merge at the rally point.
	EXPECT_TRUE(c.army.moving_to_merge.get(army));
}

TEST(mobilization, an_occupied_province_loses_its_turn) {
	mobilization_world w;
	auto& c = w.ws->container;
	military::start_mobilization(*w.ws, nation(0));
	w.advance_to(5);
	// Control changes between the start and the day of province 1, so eligibility has to be
	// checked again when the order falls due, not only when the schedule is made.
	c.province_control_set_nation(prov(1), nation(1));
	w.advance_to(7);
	EXPECT_EQ(w.regiments_in(1), 0);
	// The order is used up without spending anything, so the 3 regiments stay available for later
	// provinces.
	EXPECT_EQ(c.nation.mobilization_remaining[nation(0)], 3);
	EXPECT_EQ(c.nation.mobilization_schedule.size(nation(0)), 1u);
	// Without infantry available, irregulars.
	w.ws->military_definitions.unit_definitions[infantry].active = false;
	w.advance_to(12);
	// Both regiments are raised here, where the budget otherwise allowed one, because province 1
	// spent nothing.
	ASSERT_EQ(w.regiments_in(2), 2);
	EXPECT_EQ(c.regiment.type[c.army_membership_of_army(w.army_in(2))[0]], unit(irregular));
}

TEST(mobilization, full_tables_raise_nothing_and_leave_nothing_half_made) {
	{
		mobilization_world w;
		auto& c = w.ws->container;
		military::start_mobilization(*w.ws, nation(0));
		// Fills the table until creation fails, so the raising on day 5 finds no free row.
		while(c.create_regiment()) { }
		uint32_t const regiments = c.regiment_size();
		w.advance_to(5);
		// An army made before the regiments failed would stand here empty.
		EXPECT_FALSE(w.army_in(5));
		EXPECT_EQ(c.regiment_size(), regiments);
		EXPECT_EQ(c.nation.mobilization_remaining[nation(0)], 5);
	}
	{
		mobilization_world w;
		auto& c = w.ws->container;
		military::start_mobilization(*w.ws, nation(0));
		while(c.create_army()) { }
		w.advance_to(5);
		// Without an army to hold them, no regiments may be created or charged to the budget.
		EXPECT_EQ(c.regiment_size(), 0u);
		EXPECT_EQ(c.nation.mobilization_remaining[nation(0)], 5);
		// An army of nation 0 standing there takes the regiments without a new row.
		auto const a = c.army_range().begin();
		// One of the filler armies is handed to nation 0 and placed in province 1, whose turn
		// comes on day 7.
		c.army_control_set_controller(*a, nation(0));
		c.army_set_location(*a, prov(1));
		w.advance_to(7);
		EXPECT_EQ(c.army_membership_of_army(*a).size(), 2u);
	}
}

// The product is cut to a whole number and held between 0 and 65535: 60000 x 2 = 120000 becomes
// 65535, and 10 x -1 becomes 0. NaN also gives 0. With no active regiments, the limit of 9 x 0.5 =
// 4.5 gives 4.
TEST(mobilization, budget_from_active_regiments_held_in_16_bits) {
	struct row {
		uint16_t active;
		float impact, limit;
		uint16_t expected;
	} const rows[] = {
		{10, 0.5f, 0.01f, 5},
		{0, 0.5f, 9.0f, 4}, // at least the define's integer part
		{60000, 2.0f, 0.0f, 65535},
		{10, -1.0f, 0.0f, 0},
		{10, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
	};
	for(auto const& r : rows) {
		mobilization_world w;
		w.ws->container.nation.active_regiments[nation(0)] = r.active;
		national(*w.ws, nation(0), nmod::mobilization_impact) = r.impact;
		w.ws->defines.min_mobilize_limit = r.limit;
		military::start_mobilization(*w.ws, nation(0));
		EXPECT_EQ(w.ws->container.nation.mobilization_remaining[nation(0)], r.expected) << r.active << " " << r.impact;
	}
}

TEST(mobilization, no_eligible_province_and_unusable_speed_defines) {
	mobilization_world w;
	auto& c = w.ws->container;
	c.nation.active_regiments[nation(1)] = 4;
	national(*w.ws, nation(1), nmod::mobilization_impact) = 1.0f;
	// Nation 1 gets its budget of 4 x 1 although no province can raise anything.
	military::start_mobilization(*w.ws, nation(1));
	EXPECT_EQ(c.nation.mobilization_remaining[nation(1)], 4);
	EXPECT_EQ(c.nation.mobilization_schedule.size(nation(1)), 0u);
	w.advance_to(1);
	// With an empty schedule the rest of the budget can never be spent, so the next step clears
	// it.
	EXPECT_EQ(c.nation.mobilization_remaining[nation(1)], 0);

	// A speed that cannot divide waits one day per province.
	for(float base : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
		mobilization_world v;
		v.ws->defines.mobilization_speed_base = base;
		military::start_mobilization(*v.ws, nation(0));
		auto const orders = v.ws->container.nation.mobilization_schedule.get(nation(0));
		ASSERT_EQ(orders.size(), 3u);
		// The first entry is the farthest of three provinces, reached after 1 + 1 + 1 days.
		EXPECT_EQ(orders[0].when, v.today + 3) << base;
	}
}

// Demobilising does not delete regiments itself. It sets their strength to 0 and cuts the link to
// the pop, and the damage step then removes them as destroyed regiments without a source.
TEST(mobilization, demobilisation_strips_every_regiment_not_raised_from_soldiers) {
	mobilization_world w;
	auto& c = w.ws->container;
	military::start_mobilization(*w.ws, nation(0));
	w.advance_to(5);
	auto const army = w.army_in(5);
	auto const soldier = add_pop(*w.ws, 5, soldiers, 6000.0f);
	auto const kept = c.create_regiment();
	// Strength is given by hand, because at 0 the damage step would count this regiment as
	// destroyed too.
	c.regiment.strength[kept] = 1.0f;
	c.regiment_set_army(kept, army);
	c.regiment_set_pop(kept, soldier);
	// A regiment without any pop counts as not raised from soldiers and is stripped with the
	// others.
	auto const orphan = c.create_regiment();
	c.regiment.strength[orphan] = 1.0f;
	c.regiment_set_army(orphan, army);

	military::end_mobilization(*w.ws, nation(0));
	EXPECT_FALSE(c.nation.is_mobilized.get(nation(0)));
	EXPECT_EQ(c.nation.mobilization_remaining[nation(0)], 0);
	EXPECT_EQ(c.nation.mobilization_schedule.size(nation(0)), 0u);
	for(auto r : c.army_membership_of_army(army)) {
		EXPECT_EQ(c.regiment.strength[r], r == kept ? 1.0f : 0.0f);
		EXPECT_EQ(bool(c.regiment_get_pop(r)), r == kept);
	}
	EXPECT_TRUE(c.regiment_source_of_pop(w.farmer5).empty());
	// The daily damage step removes them.
	military::apply_regiment_damage(*w.ws);
	ASSERT_EQ(c.army_membership_of_army(army).size(), 1u);
	EXPECT_EQ(c.army_membership_of_army(army)[0], kept);
	// Ending again changes nothing.
	c.regiment.strength[kept] = 0.5f;
	// The nation is no longer mobilised, so the second call returns without touching the
	// regiments.
	military::end_mobilization(*w.ws, nation(0));
	EXPECT_EQ(c.regiment.strength[kept], 0.5f);
}

TEST(mobilization, start_and_end_are_announced_once) {
	mobilization_world w;
	// The local player is a different nation, so the messages here are about someone else's
	// mobilisation.
	w.ws->local_player_nation = nation(1);
	for(int32_t i = 0; i < 2; ++i)
		military::start_mobilization(*w.ws, nation(0));
	for(int32_t i = 0; i < 2; ++i)
		military::end_mobilization(*w.ws, nation(0));
	notification::message m;
	ASSERT_TRUE(w.ws->notification_queue.pop(m));
	EXPECT_EQ(m.type, 14);
	EXPECT_EQ(m.source, nation(0));
	EXPECT_STREQ(m.title, "msg_mobilize_start_title");
	ASSERT_TRUE(w.ws->notification_queue.pop(m));
	EXPECT_EQ(m.type, 15);
	EXPECT_STREQ(m.title, "msg_mobilize_end_title");
	// Two starts and two ends leave exactly one message each, in the order they happened; the
	// repeated calls announce nothing.
	EXPECT_FALSE(w.ws->notification_queue.pop(m));
}

} // namespace

} // namespace military_mobilization_test
