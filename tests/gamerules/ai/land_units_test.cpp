// The computer players' regiment orders and the merging of single-regiment armies.
#include <gtest/gtest.h>
#include <memory>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "gamerules/ai/land_units.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/nations/crisis.hpp"
#include "platform/parallel.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace ai_land_units_test {

namespace {

using namespace units_test;

// Unit types of these tests, from the two base types on. Scores by the nation's stats (set equal to
// the base stats): infantry (attack + 1)^2, support ((0.1 attack + 1) support)^2, over discipline 1.
enum : int32_t {
	// The values are indices into unit_definitions and into each nation's unit_stats, so they must
	// stay consecutive from 0. Their order matters too: when two types score the same, the lower
	// value is chosen.
	t_army_base = 0,
	t_navy_base = 1,
	t_line = 2,      // infantry, home only: (4 + 1)^2 = 25
	t_irregular = 3, // infantry: (0 + 1)^2 = 1
	t_hussars = 4,   // cavalry: (3 + 1)^2 = 16
	t_artillery = 5, // support: ((0.1 * 10 + 1) * 2)^2 = 16
	t_guards = 6,    // infantry, primary culture, home only: 100
	t_marines = 7,   // infantry, primary culture: 36
	t_colonial = 8,  // infantry: 16
	t_frigate = 9,   // a ship
	t_lancers = 10,  // cavalry, locked: 16 (ties the hussars)
	// One past the last type. It sizes the definition table and bounds the copying in reset_stats,
	// so a new type goes before it and raises it by one.
	t_count = 11
};

// Fills the base definition of one type. Scores are read from each nation's own copy, so a stat
// changed here after reset_stats has run does not reach them. The active flag differs: tests clear
// it in the definition alone, later on, and the type is then no longer raised.
void define(sys::state& ws, int32_t t, military::unit_type cls, bool land, float attack, float support = 0.0f,
	bool overseas = true, bool primary = false, bool active = true) {
	auto& d = ws.military_definitions.unit_definitions[size_t(t)];
	d.type = cls;
	d.is_land = land;
	d.attack_or_gun_power = attack;
	d.support = support;
	// Discipline 1 makes the division in the score drop out, leaving a plain square such as (4 +
	// 1)^2 = 25 for t_line.
	d.discipline_or_evasion = 1.0f;
	d.can_build_overseas = overseas;
	d.primary_culture = primary;
	d.active = active;
}

// Copies every type's base stats into every nation's stats.
void reset_stats(sys::state& ws) {
	// Writes one slot for each nation and type, so the container's arrays must already be sized
	// for all t_count types.
	auto& c = ws.container;
	for(int32_t n = 0; n < nation_count; ++n)
		for(int32_t t = 0; t < t_count; ++t)
			c.nation.unit_stats.get(nation(n), unit(t)) = ws.military_definitions.unit_definitions[size_t(t)];
}

// The units world with the unit types above, round regiment sizes, provinces 0-3 (region 1, continent
// of the capital 0) home and 4-5 (region 2, another continent) overseas for nation 0. Nation 1 is
// player-controlled in none of the tests unless a test says so.
std::unique_ptr<sys::state> make_land_world() {
	// Builds on the shared units world in a fixed order: the type table is replaced, the types are
	// defined, the arrays are sized, and then the stats are copied to the nations. Each test gets
	// its own world and may change it freely.
	auto ws = make_world();
	auto& c = ws->container;
	auto& md = ws->military_definitions;
	md.unit_definitions.assign(t_count, military::unit_definition{});
	define(*ws, t_army_base, military::unit_type::infantry, true, 0.0f, 0.0f, true, false, false);
	define(*ws, t_navy_base, military::unit_type::light_ship, false, 0.0f, 0.0f, true, false, false);
	define(*ws, t_line, military::unit_type::infantry, true, 4.0f, 0.0f, false);
	define(*ws, t_irregular, military::unit_type::infantry, true, 0.0f);
	define(*ws, t_hussars, military::unit_type::cavalry, true, 3.0f);
	define(*ws, t_artillery, military::unit_type::support, true, 10.0f, 2.0f);
	define(*ws, t_guards, military::unit_type::infantry, true, 9.0f, 0.0f, false, true);
	define(*ws, t_marines, military::unit_type::infantry, true, 5.0f, 0.0f, true, true);
	define(*ws, t_colonial, military::unit_type::infantry, true, 3.0f);
	define(*ws, t_frigate, military::unit_type::light_ship, false, 50.0f);
	define(*ws, t_lancers, military::unit_type::cavalry, true, 3.0f, 0.0f, true, false, false);
	md.irregular = unit(t_irregular);
	// Stands between the definitions and reset_stats, because the copying writes by unit type and
	// needs a slot for every type defined above.
	dcon::size_all_arrays(*ws);
	reset_stats(*ws);

	// Round sizes keep the expected counts easy to work out. A pop of 1000 backs one regiment, and
	// each full 3000 adds another: 6000 gives 1 + 2 = 3. Outside the cores the 3000 becomes 3000 *
	// 1.5 = 4500, in a colony 3000 * 2 = 6000.
	ws->defines.pop_min_size_for_regiment = 1000.0f;
	ws->defines.pop_size_per_regiment = 3000.0f;
	ws->defines.pop_min_size_for_regiment_colony_multiplier = 2.0f;
	ws->defines.pop_min_size_for_regiment_noncore_multiplier = 1.5f;

	auto const far_continent = dcon::modifier_id::from_index(7);
	for(int32_t p = 0; p < 8; ++p) {
		// Provinces 0 to 3 form region 1, 4 and 5 region 2, 6 and 7 region 3. The merging tests
		// rely on this split, since an army finds no receiver in another region.
		c.province.connected_region_id[prov(p)] = uint16_t(p < 4 ? 1 : p < 6 ? 2 : 3);
		if(p >= 4)
			c.province.continent[prov(p)] = far_continent;
		// Provinces on a line: the sorting distance grows with the difference of the ids.
		float const angle = 0.1f * float(p);
		// The points lie on a unit circle 0.1 radians apart. The whole line spans 0.7 radians, far
		// less than half a turn, so a greater difference of ids means a greater distance: from
		// province 0, province 1 is nearer than province 2.
		c.province.mid_point_b[prov(p)] = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
	}
	return ws;
}

// Returns the type indices of the orders placed for one pop, in the order the container lists
// them. An empty result means that nothing was ordered for the pop.
std::vector<int32_t> ordered_types(sys::state const& ws, dcon::pop_id pop) {
	std::vector<int32_t> out;
	for(auto lc : ws.container.province_land_construction_of_pop(pop))
		out.push_back(ws.container.province_land_construction.type[lc].index());
	return out;
}

// Creates an army that stands still: it gets no path, no arrival date and no navy. Its regiments
// are not tied to a pop, so they count towards the nation's mix of types without using up what any
// pop can back. The state is the raw ai_activity value; in these tests 0 is looking for an army to
// join, 1 on defence, 2 attacking and 3 on the way to merge.
dcon::army_id add_regiments(sys::state& ws, dcon::nation_id n, int32_t p, std::initializer_list<int32_t> types,
	uint8_t state) {
	auto& c = ws.container;
	auto const a = c.create_army();
	c.army_control_set_controller(a, n);
	c.army_set_location(a, prov(p));
	for(int32_t t : types) {
		auto const r = c.create_regiment();
		c.regiment.type[r] = unit(t);
		c.regiment.strength[r] = 1.0f;
		c.regiment_set_army(r, a);
	}
	c.army.ai_activity[a] = state;
	return a;
}

// The stored path has the destination first and the next step last, so it is read from the back. A
// march from 0 over 1 to 2 is stored as 2, 1 and returned as 1, 2.
std::vector<int32_t> path_of(sys::state const& ws, dcon::army_id a) {
	std::vector<int32_t> out;
	auto const steps = ws.container.army.path.get(a);
	for(auto it = steps.end(); it != steps.begin();)
		out.push_back((--it)->index());
	return out;
}

// ---- unit_type_score ------------------------------------------------------------------------------

TEST(ai_land_units, unit_type_score_by_class_with_its_floor_and_guards) {
	constexpr float inf = std::numeric_limits<float>::infinity();
	constexpr float nan = std::numeric_limits<float>::quiet_NaN();
	struct row {
		char const* name;
		military::unit_type cls;
		float attack, support, discipline, expected;
	};
	// The rows cover the formula and then its limits. Cavalry ignores the support stat of 7. Weak
	// infantry gives (-0.5 + 1)^2 = 0.25, lifted to 1. The transport has discipline 0 and still
	// scores 0, so the class decides before the discipline guard gives its 1. 1e30 squared exceeds
	// the range of a float, and the infinite result also falls back to 1.
	row const rows[] = {
		{"infantry (2 + 1) / 0.5 squared", military::unit_type::infantry, 2.0f, 0.0f, 0.5f, 36.0f},
		{"cavalry (3 + 1) / 2 squared", military::unit_type::cavalry, 3.0f, 7.0f, 2.0f, 4.0f},
		{"support (0.1 * 20 + 1) * 3 / 1.5 squared", military::unit_type::support, 20.0f, 3.0f, 1.5f, 36.0f},
		{"special counts as support", military::unit_type::special, 10.0f, 2.5f, 1.0f, 25.0f},
		{"support without support stat: floor 1", military::unit_type::support, 20.0f, 0.0f, 1.0f, 1.0f},
		{"weak infantry: floor 1", military::unit_type::infantry, -0.5f, 0.0f, 1.0f, 1.0f},
		{"a ship class scores 0", military::unit_type::big_ship, 50.0f, 1.0f, 1.0f, 0.0f},
		{"transport scores 0", military::unit_type::transport, 50.0f, 1.0f, 0.0f, 0.0f},
		{"discipline 0", military::unit_type::infantry, 2.0f, 0.0f, 0.0f, 1.0f},
		{"negative discipline", military::unit_type::infantry, 5.0f, 0.0f, -1.0f, 1.0f},
		{"NaN discipline", military::unit_type::cavalry, 5.0f, 0.0f, nan, 1.0f},
		{"infinite attack", military::unit_type::infantry, inf, 0.0f, 1.0f, 1.0f},
		{"square overflows", military::unit_type::infantry, 1e30f, 0.0f, 1.0f, 1.0f},
	};
	auto ws = make_land_world();
	for(auto const& r : rows) {
		// One world serves all rows, so each row must overwrite everything the score depends on:
		// the class in the base definition, and the three stats in nation 0's copy.
		auto& def = ws->military_definitions.unit_definitions[t_line];
		def.type = r.cls;
		auto& stats = ws->container.nation.unit_stats.get(nation(0), unit(t_line));
		stats.attack_or_gun_power = r.attack;
		stats.support = r.support;
		stats.discipline_or_evasion = r.discipline;
		EXPECT_EQ(ai::unit_type_score(*ws, nation(0), unit(t_line)), r.expected) << r.name;
	}
}

TEST(ai_land_units, unit_type_score_reads_the_nations_own_stats) {
	auto ws = make_land_world();
	// Only nation 1's copy changes, to (9 + 1)^2 = 100. Nation 0 keeps the 25 of the base stats,
	// which a score read from a shared place could not give for both.
	ws->container.nation.unit_stats.get(nation(1), unit(t_line)).attack_or_gun_power = 9.0f;
	EXPECT_EQ(ai::unit_type_score(*ws, nation(0), unit(t_line)), 25.0f);
	EXPECT_EQ(ai::unit_type_score(*ws, nation(1), unit(t_line)), 100.0f);
}

// ---- build_units: the type of each order -------------------------------------------------------------

TEST(ai_land_units, each_pop_raises_the_best_type_of_its_variant) {
	struct row {
		char const* name;
		int32_t province; // 0 home, 4 overseas
		int32_t culture;  // 0 primary, 1 other
		bool accept_other;
		std::vector<int32_t> locked;
		int32_t expected;
	};
	row const rows[] = {
		{"primary culture at home: any type", 0, 0, false, {}, t_guards},
		{"primary culture overseas: types built overseas", 4, 0, false, {}, t_marines},
		{"other culture at home: no primary-culture types", 0, 1, false, {}, t_line},
		{"other culture overseas: built overseas, no primary culture", 4, 1, false, {}, t_colonial},
		{"accepted culture at home: any type", 0, 1, true, {}, t_guards},
		{"locked types are not raised", 0, 0, false, {t_guards, t_marines}, t_line},
		{"nothing beats the irregulars", 0, 0, false, {t_guards, t_marines, t_line, t_colonial}, t_irregular},
	};
	for(auto const& r : rows) {
		auto ws = make_land_world();
		for(int32_t t : r.locked)
			ws->military_definitions.unit_definitions[size_t(t)].active = false;
		if(r.accept_other)
			ws->container.nation.accepted_cultures.set(nation(0), dcon::culture_id::from_index(1), true);
		// A pop of exactly the minimum size wants one regiment, so the result is a single type.
		auto const pop = add_pop(*ws, r.province, soldiers, 1000.0f, r.culture);
		ai::build_units(*ws);
		EXPECT_EQ(ordered_types(*ws, pop), std::vector<int32_t>{r.expected}) << r.name;
	}
}

TEST(ai_land_units, orders_cycle_infantry_support_then_five_cavalry) {
	auto ws = make_land_world();
	std::vector<dcon::pop_id> pops;
	for(int32_t i = 0; i < 15; ++i)
		pops.push_back(add_pop(*ws, 0, soldiers, 1000.0f)); // each wants one regiment
	ai::build_units(*ws);
	std::vector<int32_t> got;
	for(auto pop : pops) {
		auto const types = ordered_types(*ws, pop);
		ASSERT_EQ(types.size(), 1u);
		got.push_back(types[0]);
	}
	int32_t const g = t_guards, s = t_artillery, h = t_hussars;
	EXPECT_EQ(got, (std::vector<int32_t>{g, s, h, h, h, h, h, g, s, h, h, h, h, h, g}));
}

TEST(ai_land_units, present_regiments_steer_the_choice_and_one_pop_gets_one_type) {
	// Four infantry and two support regiments, one cavalry: I > P, so support is ordered; the pop
	// wants three regiments and all three are support, though the counts change after the first.
	auto ws = make_land_world();
	(void)add_regiments(*ws, nation(0), 1, {t_line, t_line, t_line, t_line, t_artillery, t_artillery, t_hussars}, 1);
	auto const pop = add_pop(*ws, 0, soldiers, 6000.0f);
	// The second pop shows that the three orders of the first are counted before the next pop
	// chooses, although the first pop's own type stayed fixed.
	auto const next = add_pop(*ws, 0, soldiers, 1000.0f);
	ai::build_units(*ws);
	EXPECT_EQ(ordered_types(*ws, pop), (std::vector<int32_t>{t_artillery, t_artillery, t_artillery}));
	// Now I = 4, P = 5, V = 1: not I > P; I > V / 5 = 0, so cavalry.
	EXPECT_EQ(ordered_types(*ws, next), std::vector<int32_t>{t_hussars});
}

TEST(ai_land_units, the_earliest_type_wins_a_tie_and_unlocked_types_count) {
	auto ws = make_land_world();
	(void)add_regiments(*ws, nation(0), 1, {t_line, t_artillery}, 1);
	// One infantry and one support regiment make the next order cavalry: 1 > 1 fails and 1 > 0
	// holds. That puts the hussars and the lancers side by side.
	auto const tie = add_pop(*ws, 0, soldiers, 1000.0f);
	// Unlocks the type for this nation alone; its definition stays inactive. Either of the two
	// flags is enough for a type to be raised.
	ws->container.nation.active_unit.set(nation(0), unit(t_lancers), true);
	ai::build_units(*ws);
	EXPECT_EQ(ordered_types(*ws, tie), std::vector<int32_t>{t_hussars}) << "lancers only tie the hussars";

	auto ws2 = make_land_world();
	(void)add_regiments(*ws2, nation(0), 1, {t_line, t_artillery}, 1);
	auto const better = add_pop(*ws2, 0, soldiers, 1000.0f);
	// Raises the lancers to (4 + 1)^2 = 25 against the hussars' 16, so from here on only the lock
	// can keep them from being chosen.
	ws2->container.nation.unit_stats.get(nation(0), unit(t_lancers)).attack_or_gun_power = 4.0f;
	ai::build_units(*ws2);
	EXPECT_EQ(ordered_types(*ws2, better), std::vector<int32_t>{t_hussars}) << "still locked";
	ws2->container.nation.active_unit.set(nation(0), unit(t_lancers), true);
	// The first order has to go before the second run. A pop of 1000 backs a single regiment, and
	// a nation with a land construction under way places no orders.
	ws2->container.delete_province_land_construction(ws2->container.province_land_construction_of_pop(better)[0]);
	ai::build_units(*ws2);
	EXPECT_EQ(ordered_types(*ws2, better), std::vector<int32_t>{t_lancers});
}

// ---- build_units: how many -------------------------------------------------------------------------

TEST(ai_land_units, each_pop_orders_what_its_size_backs_less_what_it_already_backs) {
	struct row {
		char const* name;
		int32_t province;
		int32_t type;
		float size;
		int32_t backed; // regiments already raised from the pop
		size_t expected;
	};
	// D = 3000 in a core, 4500 outside the cores (province 4), 6000 in a colony (province 5).
	row const rows[] = {
		{"at the minimum size: one", 0, soldiers, 1000.0f, 0, 1},
		{"below the minimum: none", 0, soldiers, 999.0f, 0, 0},
		{"exactly D: two", 0, soldiers, 3000.0f, 0, 2},
		{"just under 2 D: two", 0, soldiers, 5999.0f, 0, 2},
		{"non-core, exactly its D: two", 4, soldiers, 4500.0f, 0, 2},
		{"non-core, just under its D: one", 4, soldiers, 4499.0f, 0, 1},
		{"colony, exactly its D: two", 5, soldiers, 6000.0f, 0, 2},
		{"already backing two of four", 0, soldiers, 9000.0f, 2, 2},
		{"already backing more than it can", 0, soldiers, 9000.0f, 5, 0},
		{"a province held by another nation", 3, soldiers, 9000.0f, 0, 0},
		{"not soldiers", 0, farmers, 9000.0f, 0, 0},
	};
	auto ws = make_land_world();
	auto& c = ws->container;
	c.province.is_colonial.set(prov(5), true);
	std::vector<dcon::pop_id> pops;
	for(auto const& r : rows) {
		auto const pop = add_pop(*ws, r.province, r.type, r.size);
		// These regiments have no army; the link to the pop is what counts. A pop of 9000 backs 1
		// + 3 = 4, so two raised leave two to order, and five raised leave none rather than a
		// negative number.
		for(int32_t i = 0; i < r.backed; ++i)
			c.regiment_set_pop(c.create_regiment(), pop);
		pops.push_back(pop);
	}
	ai::build_units(*ws);
	// One pop was added per row, in row order, so the same index serves both lists.
	for(size_t i = 0; i < std::size(rows); ++i)
		EXPECT_EQ(c.province_land_construction_of_pop(pops[i]).size(), rows[i].expected) << rows[i].name;
	for(auto lc : c.province_land_construction_of_nation(nation(0)))
		EXPECT_TRUE(c.province_land_construction.type[lc]);
}

TEST(ai_land_units, unusable_regiment_sizes_order_nothing) {
	// Each of these values would spoil the division of a pop's size into regiments. NaN needs its
	// own case because every ordered comparison with it is false, so a plain test for zero or less
	// would let it through.
	for(float per : {0.0f, -3000.0f, std::numeric_limits<float>::quiet_NaN()}) {
		auto ws = make_land_world();
		ws->defines.pop_size_per_regiment = per;
		(void)add_pop(*ws, 0, soldiers, 9000.0f);
		ai::build_units(*ws);
		EXPECT_EQ(ws->container.province_land_construction_size(), 0u) << per;
	}
}

TEST(ai_land_units, with_no_type_to_raise_nothing_is_ordered) {
	// No irregular type and every infantry type locked: the pop's infantry choice stays empty.
	auto ws = make_land_world();
	// Artillery and hussars can still be raised here. That nothing is ordered shows that an empty
	// infantry choice is not replaced by a type of another class.
	ws->military_definitions.irregular = dcon::unit_type_id{};
	for(int32_t t : {t_line, t_irregular, t_guards, t_marines, t_colonial})
		ws->military_definitions.unit_definitions[size_t(t)].active = false;
	auto const pop = add_pop(*ws, 0, soldiers, 9000.0f);
	ai::build_units(*ws);
	EXPECT_TRUE(ws->container.province_land_construction_of_pop(pop).empty());
}

TEST(ai_land_units, nations_that_may_not_order_do_not) {
	struct row {
		char const* name;
		void (*setup)(sys::state&);
		size_t expected;
	};
	// The pop of 3000 wants two regiments, so 2 means the nation was free to order. The
	// disarmament date itself no longer blocks: a date equal to today allows orders, a date of
	// tomorrow does not.
	row const rows[] = {
		{"free to order", [](sys::state&) {}, 2},
		{"player-controlled", [](sys::state& ws) { ws.container.nation.is_player_controlled.set(nation(0), true); }, 0},
		{"disarmed until tomorrow", [](sys::state& ws) { ws.container.nation.disarmed_until[nation(0)] = ws.current_date + 1; }, 0},
		{"disarmed until today", [](sys::state& ws) { ws.container.nation.disarmed_until[nation(0)] = ws.current_date; }, 2},
		{"a land construction under way",
			[](sys::state& ws) {
				// The order under way belongs to a different pop, yet it holds back the whole
				// nation. The expected 1 is this order itself; the pop of 3000 adds nothing.
				auto const other = add_pop(ws, 1, soldiers, 1000.0f);
				ws.container.province_land_construction.type[ws.container.create_province_land_construction(other, nation(0))] =
					unit(t_line);
			},
			1},
	};
	for(auto const& r : rows) {
		auto ws = make_land_world();
		(void)add_pop(*ws, 0, soldiers, 3000.0f);
		r.setup(*ws);
		ai::build_units(*ws);
		EXPECT_EQ(ws->container.province_land_construction_of_nation(nation(0)).size(), r.expected) << r.name;
	}
}

TEST(ai_land_units, a_full_construction_table_orders_nothing_more) {
	auto ws = make_land_world();
	auto& c = ws->container;
	auto const theirs = add_pop(*ws, 6, soldiers, 1000.0f);
	// Creates rows until the table is full and the returned id is invalid. The rows belong to
	// nation 1, so nation 0 has no construction under way and would order if there were room.
	while(c.create_province_land_construction(theirs, nation(1))) {
	}
	auto const size = c.province_land_construction_size();
	auto const pop = add_pop(*ws, 0, soldiers, 9000.0f);
	ai::build_units(*ws);
	EXPECT_EQ(c.province_land_construction_size(), size);
	EXPECT_TRUE(c.province_land_construction_of_pop(pop).empty());
}

// ---- merge_regiments ---------------------------------------------------------------------------------

TEST(ai_land_units, a_lone_regiment_marches_to_the_nearest_army_with_room_and_joins_it) {
	auto ws = make_land_world();
	auto& c = ws->container;
	// Nation 0's armies tempt the lone regiment in different ways. The attacking one is in its own
	// province but cannot receive, the full one is near but has four infantry, and the one in
	// province 2 has room but is farther than the one in province 1.
	auto const lone = add_regiments(*ws, nation(0), 0, {t_line}, 0);
	auto const full = add_regiments(*ws, nation(0), 1, {t_line, t_line, t_line, t_line}, 1);
	auto const far = add_regiments(*ws, nation(0), 2, {t_line}, 1);
	auto const near = add_regiments(*ws, nation(0), 1, {t_line}, 1);
	(void)add_regiments(*ws, nation(0), 0, {t_line}, 2); // attacking: not a receiver
	(void)full;

	ai::merge_regiments(*ws);
	EXPECT_EQ(c.army.ai_activity[lone], 3);
	EXPECT_EQ(c.army.ai_province[lone], prov(1));
	EXPECT_EQ(path_of(*ws, lone), std::vector<int32_t>{1});
	EXPECT_GT(c.army.arrival_time[lone], ws->current_date);
	EXPECT_EQ(c.army.ai_activity[far], 1) << "armies on defence are left as they are";

	// Arrived: the regiment joins the first army there with room (not the full one), and the
	// emptied army looks again later.
	c.army.path.resize(lone, 0);
	// Arrival is imitated by hand: path, arrival date and location are all set, because an army
	// with an arrival date still counts as moving and would be passed over.
	c.army.arrival_time[lone] = sys::date{};
	c.army_set_location(lone, prov(1));
	ai::merge_regiments(*ws);
	EXPECT_TRUE(c.army_membership_of_army(lone).empty());
	EXPECT_EQ(c.army_membership_of_army(near).size(), 2u);
	EXPECT_EQ(c.army_membership_of_army(full).size(), 4u);
	EXPECT_EQ(c.army.ai_activity[lone], 0);
}

TEST(ai_land_units, room_for_a_regiment_depends_on_its_group) {
	struct row {
		char const* name;
		std::initializer_list<int32_t> receiver;
		int32_t regiment;
		bool joins;
	};
	int32_t const i = t_line, s = t_artillery, h = t_hussars;
	// Together the rows show the limits: infantry is taken up to four and support up to five,
	// while four infantry take one cavalry and refuse a second. Each group is counted by itself,
	// so a receiver full for one may still have room for another.
	row const rows[] = {
		{"three infantry take infantry", {i, i, i}, i, true},
		{"four infantry take no infantry", {i, i, i, i}, i, false},
		{"four infantry still take a first cavalry", {i, i, i, i}, h, true},
		{"four infantry and a cavalry take no second", {i, i, i, i, h}, h, false},
		{"cavalry do not count as infantry", {i, i, i, h, h}, i, true},
		{"four support take support", {s, s, s, s, i, i, i, i}, s, true},
		{"five support take no support", {s, s, s, s, s}, s, false},
		{"five support still take infantry", {s, s, s, s, s}, i, true},
	};
	for(auto const& r : rows) {
		auto ws = make_land_world();
		auto& c = ws->container;
		auto const receiver = add_regiments(*ws, nation(0), 1, r.receiver, 1);
		// The giver starts in state 3 and already stands in the receiver's province, so one run
		// carries out the joining step without a search or a march. It ends in state 0 whether or
		// not it could join.
		auto const giver = add_regiments(*ws, nation(0), 1, {r.regiment}, 3);
		ai::merge_regiments(*ws);
		EXPECT_EQ(c.army_membership_of_army(receiver).size(), r.receiver.size() + (r.joins ? 1u : 0u)) << r.name;
		EXPECT_EQ(c.army_membership_of_army(giver).empty(), r.joins) << r.name;
		EXPECT_EQ(c.army.ai_activity[giver], 0) << r.name;
	}
}

TEST(ai_land_units, armies_that_cannot_merge_go_on_defence) {
	auto ws = make_land_world();
	auto& c = ws->container;
	// Two regiments are too many for an army that seeks to join another, so this one goes straight
	// to defence.
	auto const pair = add_regiments(*ws, nation(0), 0, {t_line, t_line}, 0);
	auto const flagged = add_regiments(*ws, nation(0), 0, {t_line, t_hussars}, 3);
	c.army.black_flag.set(flagged, true);
	auto const empty = add_regiments(*ws, nation(0), 2, {}, 0);
	ai::merge_regiments(*ws);
	EXPECT_EQ(c.army.ai_activity[pair], 1);
	EXPECT_EQ(c.army.ai_activity[flagged], 1) << "a black-flagged army searches in whatever state";
	EXPECT_EQ(c.army.ai_activity[empty], 0) << "an army without regiments is left alone";

	// The only army on defence stands overseas, in another region.
	auto ws2 = make_land_world();
	auto& c2 = ws2->container;
	// The army stays within its own region, so the receiver in province 4 does not count although
	// it has room. With nowhere to go the army takes up defence itself and gets no path.
	auto const alone = add_regiments(*ws2, nation(0), 2, {t_line}, 0);
	auto const overseas = add_regiments(*ws2, nation(0), 4, {t_line}, 1);
	ai::merge_regiments(*ws2);
	EXPECT_EQ(c2.army.ai_activity[alone], 1);
	EXPECT_TRUE(c2.army.path.get(alone).empty());
	EXPECT_EQ(c2.army_membership_of_army(overseas).size(), 1u);
}

TEST(ai_land_units, busy_and_player_armies_are_not_merged) {
	auto ws = make_land_world();
	auto& c = ws->container;
	(void)add_regiments(*ws, nation(0), 1, {t_line}, 1);
	// An army on defence with room stands in province 1, so this regiment would be sent there if
	// it were idle. The arrival date alone keeps it in state 0, as being aboard a navy does for
	// the next one.
	auto const moving = add_regiments(*ws, nation(0), 0, {t_line}, 0);
	c.army.arrival_time[moving] = ws->current_date + 3;
	auto const aboard = add_regiments(*ws, nation(0), 0, {t_line}, 0);
	c.army_set_navy(aboard, c.create_navy());
	// Two regiments would put this army on defence as soon as it was organised, so the unchanged 0
	// shows that it was passed over. The army handed over below has the same make-up and does
	// change.
	auto const players = add_regiments(*ws, nation(1), 6, {t_line, t_line}, 0);
	c.nation.is_player_controlled.set(nation(1), true);
	auto const handed_over = add_regiments(*ws, nation(1), 7, {t_line, t_line}, 0);
	c.army.is_ai_controlled.set(handed_over, true);
	ai::merge_regiments(*ws);
	EXPECT_EQ(c.army.ai_activity[moving], 0);
	EXPECT_EQ(c.army.ai_activity[aboard], 0);
	EXPECT_EQ(c.army.ai_activity[players], 0);
	EXPECT_EQ(c.army.ai_activity[handed_over], 1) << "a player's army run by the computer is organised";
}

TEST(ai_land_units, a_merging_army_whose_receiver_left_looks_again) {
	auto ws = make_land_world();
	auto& c = ws->container;
	auto const lone = add_regiments(*ws, nation(0), 0, {t_line}, 0);
	auto const receiver = add_regiments(*ws, nation(0), 0, {t_line}, 1);
	ai::merge_regiments(*ws);
	ASSERT_EQ(c.army.ai_activity[lone], 3);
	EXPECT_EQ(c.army.ai_province[lone], prov(0)) << "a receiver in the same province needs no path";
	EXPECT_TRUE(c.army.path.get(lone).empty());

	// Moving the receiver away leaves the lone army in state 3 with nobody to join. The next run
	// merely sets it back to 0 with its regiment kept; the new search takes place in the run after
	// that.
	c.army_set_location(receiver, prov(2));
	ai::merge_regiments(*ws);
	EXPECT_EQ(c.army.ai_activity[lone], 0);
	EXPECT_EQ(c.army_membership_of_army(lone).size(), 1u);
	ai::merge_regiments(*ws);
	EXPECT_EQ(c.army.ai_activity[lone], 3) << "the next run finds the receiver where it went";
	EXPECT_EQ(c.army.ai_province[lone], prov(2));
	EXPECT_EQ(path_of(*ws, lone), (std::vector<int32_t>{1, 2}));
}

// ---- the fixture world ---------------------------------------------------------------------------

TEST(ai_land_units, orders_on_the_fixture_world_keep_to_the_rules_of_raising) {
	// Its soldier pops back as many regiments as they can; smaller regiments make them want more.
	auto ws = day_test::build_fixture_world();
	auto& c = ws->container;
	ws->defines.pop_size_per_regiment = 400.0f;
	ai::build_units(*ws);
	// Without any orders the loop below would check nothing and still pass.
	ASSERT_GT(c.province_land_construction_size(), 0u);
	for(auto lc : c.province_land_construction_range()) {
		auto const n = c.province_land_construction.nation[lc];
		auto const pop = c.province_land_construction.pop[lc];
		auto const p = c.pop_get_province(pop);
		auto const type = c.province_land_construction.type[lc];
		ASSERT_TRUE(type);
		auto const& def = ws->military_definitions.unit_definitions[size_t(type.index())];
		EXPECT_TRUE(def.is_land);
		EXPECT_TRUE(def.active || c.nation.active_unit.get(n, type));
		EXPECT_TRUE(!def.primary_culture || nations::is_primary_or_accepted_culture(*ws, n, c.pop.culture[pop]));
		EXPECT_EQ(c.pop.poptype[pop], ws->culture_definitions.soldiers);
		EXPECT_EQ(c.province_ownership.nation[p], n);
		EXPECT_EQ(c.province_control.nation[p], n);
		EXPECT_FALSE(c.nation.is_player_controlled.get(n));
		// What a pop has raised and what is on order must add up to exactly what its size backs,
		// so an order too few fails as surely as one too many.
		EXPECT_EQ(c.regiment_source_of_pop(pop).size() + c.province_land_construction_of_pop(pop).size(),
			size_t(military::regiments_possible_from_pop(*ws, pop)));
	}
}

TEST(ai_land_units, the_orders_on_the_fixture_world_do_not_depend_on_the_worker_count) {
	// The nations' soldier pops are looked over side by side; the orders, row by row, are the same.
	auto orders = [](uint32_t workers) {
		auto ws = day_test::build_fixture_world();
		auto& c = ws->container;
		ws->defines.pop_size_per_regiment = 400.0f;
		// The count is set before the workers are made ready, and the inner block ends their use
		// before it is set again.
		parallel::set_worker_count(workers);
		{
			parallel::ready_workers const ready;
			parallel::for_each_range(0, 64, [](size_t, size_t) {});
			ai::build_units(*ws);
		}
		parallel::set_worker_count(0);
		std::vector<int32_t> out;
		// Each order becomes three numbers: nation, pop and type. The rows are read in table
		// order, so the comparison also fails when the same orders were created in another
		// sequence.
		for(auto lc : c.province_land_construction_range()) {
			out.push_back(c.province_land_construction.nation[lc].index());
			out.push_back(int32_t(c.province_land_construction.pop[lc].index()));
			out.push_back(c.province_land_construction.type[lc].index());
		}
		return out;
	};
	// The run with one worker is the reference. It must hold orders, or two empty lists would
	// compare equal and prove nothing.
	auto const one = orders(1);
	ASSERT_FALSE(one.empty());
	EXPECT_EQ(orders(4), one);
}

} // namespace

} // namespace ai_land_units_test
