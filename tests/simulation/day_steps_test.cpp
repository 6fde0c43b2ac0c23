// The game day's own steps on a small hand-filled world: the calendar, crime, nationalism, party
// loyalty from national focuses and digging in.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include <memory>

#include "core/container_sizing.hpp"
#include "core/dates.hpp"
#include "core/rng.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "simulation/game_day.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace day_steps_test {

namespace {

using units_test::nation;
using units_test::prov;

// Runs one task of the day's section of nation and province refreshes, by its name.
void run_refresh(sys::state& s, std::string_view task) {
	auto const* t = sys::find_day_task("nation and province refreshes", task);
	ASSERT_NE(t, nullptr) << task;
	t->run(s, sys::calendar_of(s));
}

TEST(game_day, calendar_values_give_the_day_and_the_length_of_its_month) {
	struct row {
		int32_t y;
		uint32_t m;
		uint32_t d;
		int32_t days_in_month;
	};
	// 1836 is a leap year, 1837 and 1900 are not, 2000 is.
	row const rows[] = {
		{ 1836, 1, 1, 31 }, { 1836, 2, 29, 29 }, { 1837, 2, 1, 28 }, { 1836, 4, 30, 30 },
		{ 1836, 12, 31, 31 }, { 1900, 2, 14, 28 }, { 2000, 2, 3, 29 },
	};
	auto ws = sys::make_state();
	ws->start_date = sys::days_from_civil(1836, 1, 1);
	for(auto const& r : rows) {
		ws->current_date = sys::date(uint32_t(sys::days_from_civil(r.y, r.m, r.d) - ws->start_date + 1));
		auto const dv = sys::calendar_of(*ws);
		EXPECT_EQ(dv.year, r.y);
		EXPECT_EQ(dv.month, int32_t(r.m));
		EXPECT_EQ(dv.day, int32_t(r.d));
		EXPECT_EQ(dv.days_in_month, r.days_in_month) << r.y << "-" << r.m;
	}
}

TEST(game_day, nationalism_decays_on_land_provinces_and_stops_at_zero) {
	auto ws = units_test::make_world();
	auto& c = ws->container;
	struct row {
		int32_t province;
		float before;
		float after;
	};
	row const rows[] = {
		{ 0, 0.5f, 0.5f - 0.083f }, { 1, 0.05f, 0.0f }, { 2, 0.0f, 0.0f }, { 3, 0.083f, 0.0f },
		{ units_test::first_sea, 0.5f, 0.5f }, // sea provinces keep theirs
	};
	for(auto const& r : rows)
		c.province.nationalism[prov(r.province)] = r.before;
	provinces::decay_nationalism(*ws);
	for(auto const& r : rows)
		EXPECT_EQ(c.province.nationalism[prov(r.province)], r.after) << "province " << r.province;
}

struct crime_world {
	std::unique_ptr<sys::state> ws = units_test::make_world();
	dcon::province_id p = prov(1); // nation 0's, on its capital's continent
	crime_world() {
		ws->culture_definitions.crimes.resize(3);
		ws->container.nation.active_crime.set_key_count(3);
		ws->culture_definitions.crimes[1].available_by_default = true;
		ws->culture_definitions.crimes[2].available_by_default = true;
	}
	void fighting(float f) {
		ws->defines.min_crimefight_percent = f;
		ws->defines.max_crimefight_percent = f;
	}
};

TEST(game_day, a_roll_at_or_above_crime_fighting_clears_the_crime) {
	crime_world w;
	auto& c = w.ws->container;
	w.fighting(0.0f); // threshold 0: every roll clears
	c.province.crime[w.p] = dcon::crime_id::from_index(2);
	c.nation.central_crime_count[nation(0)] = 1;
	provinces::update_crime(*w.ws);
	EXPECT_FALSE(c.province.crime[w.p]);
	EXPECT_EQ(c.nation.central_crime_count[nation(0)], 0u);

	// A count already at 0 (a crime the count missed) stays at 0 instead of wrapping around.
	c.province.crime[w.p] = dcon::crime_id::from_index(1);
	provinces::update_crime(*w.ws);
	EXPECT_FALSE(c.province.crime[w.p]);
	EXPECT_EQ(c.nation.central_crime_count[nation(0)], 0u);
}

TEST(game_day, a_roll_below_crime_fighting_brings_a_candidate_crime) {
	crime_world w;
	auto& c = w.ws->container;
	w.fighting(1.0f); // threshold 256: every roll is below
	// Crime 0 is neither active by default nor switched on: the candidates are 1 and 2.
	provinces::update_crime(*w.ws);
	auto const r = rng::random128(*w.ws, uint32_t(4 * w.p.value - 3));
	EXPECT_EQ(c.province.crime[w.p], dcon::crime_id::from_index(1 + uint32_t(r.second % 2)));
	// Every land province of nation 0 lies on its capital's continent, and each got a crime.
	uint32_t owned = 0;
	for(int32_t i = 0; i < units_test::first_sea; ++i)
		owned += c.province_ownership.nation[prov(i)] == nation(0) ? 1u : 0u;
	EXPECT_EQ(c.nation.central_crime_count[nation(0)], owned);
	// A province that already has a crime keeps it while the roll stays below.
	auto const before = c.province.crime[w.p];
	provinces::update_crime(*w.ws);
	EXPECT_EQ(c.province.crime[w.p], before);
	EXPECT_EQ(c.nation.central_crime_count[nation(0)], owned);
}

TEST(game_day, a_crime_switched_on_by_the_owner_is_the_only_candidate) {
	crime_world w;
	auto& c = w.ws->container;
	w.fighting(1.0f);
	w.ws->culture_definitions.crimes[1].available_by_default = false;
	w.ws->culture_definitions.crimes[2].available_by_default = false;
	provinces::update_crime(*w.ws);
	EXPECT_FALSE(c.province.crime[w.p]); // no candidate: nothing happens
	EXPECT_EQ(c.nation.central_crime_count[nation(0)], 0u);
	c.nation.active_crime.set(nation(0), dcon::crime_id::from_index(0), true);
	provinces::update_crime(*w.ws);
	EXPECT_EQ(c.province.crime[w.p], dcon::crime_id::from_index(0));
}

// The crime fought in each province follows its own state's administrative efficiency: states 0 and 1
// (nation 0) at 0.6 and 0 (no population), state 2 (nation 1) at 0.8, so the thresholds are 153, 0
// and 204. A day is picked on which province 1's roll is below 153 and province 6's between 153 and
// 204: any province read with another state's efficiency ends otherwise.
TEST(game_day, crime_fighting_follows_the_state_of_each_province) {
	crime_world w;
	auto& ws = *w.ws;
	auto& c = ws.container;
	ws.defines.min_crimefight_percent = 0.0f;
	ws.defines.max_crimefight_percent = 1.0f;
	ws.defines.admin_efficiency_crimefight_percent = 1.0f;
	ws.defines.base_country_admin_efficiency = 0.6f;
	ws.defines.noncore_tax_penalty = 0.0f;
	units_test::national(ws, nation(1), sys::national_mod_offsets::administrative_efficiency) = 0.2f;
	auto const total = demographics::key(demographics::total);
	for(int32_t s : { 0, 2 })
		c.state_instance.demographics.get(dcon::state_instance_id::from_index(s), total) = 1000.0f;
	auto roll = [&](int32_t p) { return int64_t(rng::random128(ws, uint32_t(4 * prov(p).value - 3)).first & 0xFFu); };
	while(!(roll(1) < 153 && roll(6) >= 153 && roll(6) < 204))
		ws.current_date += 1;

	provinces::update_crime(ws);
	for(int32_t p = 0; p < units_test::first_sea; ++p) {
		int64_t const threshold = int64_t(provinces::crime_fighting_percent(ws, prov(p)) * 256.0f);
		EXPECT_EQ(bool(c.province.crime[prov(p)]), roll(p) < threshold) << "province " << p;
	}
	EXPECT_TRUE(c.province.crime[prov(1)]);
	EXPECT_FALSE(c.province.crime[prov(4)]);
	EXPECT_TRUE(c.province.crime[prov(6)]);
}

TEST(game_day, a_national_focus_with_an_ideology_moves_party_loyalty_within_bounds) {
	auto ws = units_test::make_world();
	auto& c = ws->container;
	auto const ideology = c.create_ideology();
	auto const focus = c.create_national_focus();
	c.national_focus.ideology[focus] = ideology;
	c.national_focus.loyalty_value[focus] = 0.3f;
	auto const plain_focus = c.create_national_focus(); // no ideology
	c.national_focus.loyalty_value[plain_focus] = 0.3f;
	dcon::size_all_arrays(*ws);
	// Provinces 0-3 lie in state 0, 4-5 in state 1 (units fixture).
	c.state_instance.owner_focus[dcon::state_instance_id::from_index(0)] = focus;
	c.state_instance.owner_focus[dcon::state_instance_id::from_index(1)] = plain_focus;
	struct row {
		int32_t province;
		float before;
		float after;
	};
	row const rows[] = {
		{ 0, 0.9f, 1.0f }, { 1, -0.5f, -0.5f + 0.3f }, { 2, 0.0f, 0.3f }, // state 0
		{ 4, 0.5f, 0.5f },                                               // a focus without ideology
		{ 6, 0.5f, 0.5f },                                               // no focus
	};
	for(auto const& r : rows)
		c.province.party_loyalty.get(prov(r.province), ideology) = r.before;
	run_refresh(*ws, "party loyalty from focus");
	for(auto const& r : rows)
		EXPECT_EQ(c.province.party_loyalty.get(prov(r.province), ideology), r.after) << "province " << r.province;

	c.national_focus.loyalty_value[focus] = -5.0f;
	run_refresh(*ws, "party loyalty from focus");
	EXPECT_EQ(c.province.party_loyalty.get(prov(0), ideology), -1.0f);
}

TEST(game_day, idle_armies_dig_in_on_the_days_of_the_define_up_to_their_cap) {
	auto ws = units_test::make_world();
	auto& c = ws->container;
	ws->defines.dig_in_increase_each_days = 5.0f;
	units_test::national(*ws, nation(0), sys::national_mod_offsets::dig_in_cap) = 2.9f; // cap 2
	auto const idle = units_test::add_army(*ws, nation(0), 0, 1);
	auto const moving = units_test::add_army(*ws, nation(0), 1, 1);
	c.army.arrival_time[moving] = sys::date(uint32_t(99999));
	auto const retreating = units_test::add_army(*ws, nation(0), 1, 1);
	c.army.is_retreating.set(retreating, true);
	auto const black_flag = units_test::add_army(*ws, nation(0), 1, 1);
	c.army.black_flag.set(black_flag, true);
	auto const at_cap = units_test::add_army(*ws, nation(0), 2, 1);
	c.army.dig_in[at_cap] = 2;

	struct row {
		int32_t date;
		uint8_t idle_after;
	};
	row const rows[] = { { 10, 1 }, { 11, 1 }, { 14, 1 }, { 15, 2 }, { 20, 2 } };
	for(auto const& r : rows) {
		ws->current_date = sys::date(uint32_t(r.date));
		run_refresh(*ws, "dig-in");
		EXPECT_EQ(c.army.dig_in[idle], r.idle_after) << "date " << r.date;
	}
	EXPECT_EQ(c.army.dig_in[moving], 0u);
	EXPECT_EQ(c.army.dig_in[retreating], 0u);
	EXPECT_EQ(c.army.dig_in[black_flag], 0u);
	EXPECT_EQ(c.army.dig_in[at_cap], 2u);

	// A define below 1 switches digging in off.
	ws->defines.dig_in_increase_each_days = 0.5f;
	ws->current_date = sys::date(uint32_t(25));
	c.army.dig_in[idle] = 0;
	run_refresh(*ws, "dig-in");
	EXPECT_EQ(c.army.dig_in[idle], 0u);
}

} // namespace

} // namespace day_steps_test
