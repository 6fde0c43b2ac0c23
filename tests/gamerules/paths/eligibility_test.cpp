// Whether a nation may order the next railroad, fort or naval base level in a province.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "gamerules/provinces/eligibility.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/gamerules/paths/map_fixture.hpp"

namespace {

using paths_test::map_world;
using building = economy::province_building_type;

// These are indices of the three nations the world creates, turned into ids by `map_world::n`. In
// the case tables -1 stands for no nation.
constexpr int32_t owner = 0;   // a civilised minor
constexpr int32_t power = 1;   // a great power
// Gets building levels like the others, but is made neither civilised nor a great power.
constexpr int32_t stranger = 2;

// Province 0, coastal, in state 1 together with the coastal province 1; owned and held by nation 0,
// which may build railroads and allows foreign investment. Every nation reaches level 3 of each
// building; province 0 has railroad level 1 and nothing else.
struct building_world : map_world {
	dcon::state_instance_id state;
	// The base constructor has created the provinces and nations and sized the arrays before this
	// body runs, so rows can be filled at once. There are no sea provinces; the coast flag is set
	// by hand.
	building_world() : map_world(2, 0, 3) {
		state = c.create_state_instance();
		for(int32_t i = 0; i < 2; ++i) {
			// Sets owner and controller together. Cases on occupation then move only the
			// controller.
			own(i, owner);
			c.province.is_coast.set(p(i), true);
			c.province.state_membership[p(i)] = state;
		}
		// The loop variable hides the function `n`, hence the qualified call inside.
		for(int32_t n = 0; n < 3; ++n)
			for(int32_t b = 0; b < 3; ++b)
				c.nation.max_building_level.get(map_world::n(n), key(building(b))) = 3;
		c.nation.is_civilized.set(n(owner), true);
		// The whole rule set is assigned, so a case takes one rule away by writing only the other
		// bit.
		c.nation.combined_issue_rules[n(owner)] = (1u << 30) | (1u << 18); // build_railway, allow_foreign_investment
		c.nation.is_great_power.set(n(power), true);
		c.nation.is_civilized.set(n(power), true);
		// At level 1 with a highest level of 3 the plain world has room for two more levels, so a
		// case that expects a refusal owes it to its own change.
		level(building::railroad) = 1;
	}
	// The enum value serves directly as the column index. Static, so the case lambdas can use it
	// without a world.
	static dcon::province_building_type_key key(building b) {
		return dcon::province_building_type_key::from_index(int32_t(b));
	}
	// Returns a reference into the container, so a test sets a level by assigning to the call.
	uint8_t& level(building b, int32_t province = 0) {
		return c.province.building_level.get(p(province), key(b));
	}
	// Writes the final modifier value of province 0 directly, with no modifier behind it. The key
	// is built from the offset's raw value and not through from_index like the other ids here.
	void slot(sys::provincial_mod_offsets o, float v) {
		c.province.modifier_values.get(p(0), dcon::provincial_modifier_value_key(uint8_t(o))) = v;
	}
	// Adds a construction in province 0 on the owner's account. Levels stay as they are; only the
	// row shows that work has begun.
	void building_under_way(building b) {
		auto const row = c.create_province_building_construction(p(0), n(owner));
		c.province_building_construction.type[row] = uint8_t(b);
	}
	// Puts `a` on the attacking and `b` on the defending side, since two nations in the same war
	// are opponents only if their sides differ.
	void war(int32_t a, int32_t b) {
		auto const w = c.create_war();
		c.war_participant.is_attacker.set(c.create_war_participant(w, n(a)), true);
		c.war_participant.is_attacker.set(c.create_war_participant(w, n(b)), false);
	}
};

// `setup` changes the plain world before the question is asked for `nation`, so an empty setup
// tests the plain world itself.
struct case_t {
	char const* name;
	int32_t nation;
	std::function<void(building_world&)> setup;
	bool expected;
};

// The three eligibility functions share one signature, so one runner serves them all. It asks
// about province 0 only, which is why the setups aim their changes there.
void run(case_t const* first, case_t const* last, bool (*test)(sys::state const&, dcon::province_id, dcon::nation_id)) {
	for(auto const* tc = first; tc != last; ++tc) {
		// A new world for each case, so one setup cannot affect the next.
		building_world w;
		tc->setup(w);
		// A negative index becomes the empty id, which the function under test must answer without
		// a nation to look at.
		auto const n = tc->nation < 0 ? dcon::nation_id{} : map_world::n(tc->nation);
		EXPECT_EQ(test(w.ws, map_world::p(0), n), tc->expected) << tc->name;
	}
}

using slot = sys::provincial_mod_offsets;
using bw = building_world;

// There are two ways to qualify: as the owner with the railway rule, or as a great power in a
// civilised minor that allows foreign investment and is not its enemy. The limit compared is that
// of the nation asking, not the owner's.
TEST(can_build_railroad, the_owner_and_foreign_great_powers) {
	case_t const cases[] = {
		{"the owner with the railway rule", owner, [](bw&) {}, true},
		{"the owner without the railway rule", owner, [](bw& w) { w.c.nation.combined_issue_rules[map_world::n(owner)] = 1u << 18; },
			false},
		{"one level left", owner, [](bw& w) { w.level(building::railroad) = 2; }, true},
		{"at the nation's highest level", owner, [](bw& w) { w.level(building::railroad) = 3; }, false},
		// The province's adjustment is taken off the nation's level: +1 reaches one level less.
		{"an adjustment of +1 at level 2", owner,
			[](bw& w) {
				// The limit becomes 3 - 1 = 2 and the province already stands at 2, so no level is
				// left.
				w.level(building::railroad) = 2;
				w.slot(slot::min_build_railroad, 1.0f);
			},
			false},
		{"an adjustment of -1 at level 3", owner,
			[](bw& w) {
				// Taking off -1 raises the limit to 3 + 1 = 4, so a province at 3 may go one
				// further.
				w.level(building::railroad) = 3;
				w.slot(slot::min_build_railroad, -1.0f);
			},
			true},
		{"an adjustment of 1.9 counts as 1", owner, [](bw& w) { w.slot(slot::min_build_railroad, 1.9f); }, true},
		{"an adjustment of 1.9 counts as 1, at level 2", owner,
			[](bw& w) {
				// Together with the case before, this pins the fraction down. Cut to 1, the limit
				// is 2: level 1 passes and level 2 does not. Rounding up to 2 would refuse level 1
				// as well.
				w.level(building::railroad) = 2;
				w.slot(slot::min_build_railroad, 1.9f);
			},
			false},
		{"an adjustment of -0.9 counts as 0, at level 3", owner,
			[](bw& w) {
				// Cut towards zero, -0.9 leaves the limit at 3 and the province is full. Rounding
				// down to -1 would make it 4 and allow the building.
				w.level(building::railroad) = 3;
				w.slot(slot::min_build_railroad, -0.9f);
			},
			false},
		{"an adjustment that is not a number adjusts nothing", owner,
			[](bw& w) { w.slot(slot::min_build_railroad, std::numeric_limits<float>::quiet_NaN()); }, true},
		{"any siege progress", owner, [](bw& w) { w.c.province.siege_progress[map_world::p(0)] = 0.01f; }, false},
		{"held by another nation", owner, [](bw& w) { w.control(0, stranger); }, false},
		{"a railroad under way", owner, [](bw& w) { w.building_under_way(building::railroad); }, false},
		{"a fort under way does not matter", owner, [](bw& w) { w.building_under_way(building::fort); }, true},
		{"a great power in a minor that allows foreign investment", power, [](bw&) {}, true},
		{"a great power, even without the minor's railway rule", power,
			[](bw& w) { w.c.nation.combined_issue_rules[map_world::n(owner)] = 1u << 18; }, true},
		{"a great power within its own highest level", power,
			[](bw& w) { w.c.nation.max_building_level.get(map_world::n(power), bw::key(building::railroad)) = 1; }, false},
		{"a great power at war with the minor", power, [](bw& w) { w.war(power, owner); }, false},
		{"a great power at war with someone else", power, [](bw& w) { w.war(power, stranger); }, true},
		{"a minor that does not allow foreign investment", power,
			[](bw& w) { w.c.nation.combined_issue_rules[map_world::n(owner)] = 1u << 30; }, false},
		{"an uncivilised minor", power, [](bw& w) { w.c.nation.is_civilized.set(map_world::n(owner), false); }, false},
		{"an owner that is a great power too", power, [](bw& w) { w.c.nation.is_great_power.set(map_world::n(owner), true); },
			false},
		{"a nation that is not a great power", stranger, [](bw&) {}, false},
		{"no nation", -1, [](bw&) {}, false},
		{"an unowned province", owner,
			[](bw& w) {
				// Owner and controller are separate relations, so both are cleared to leave the
				// province with nobody.
				w.c.province_ownership_set_nation(map_world::p(0), dcon::nation_id{});
				w.control(0, -1);
			},
			false},
	};
	run(std::begin(cases), std::end(cases), provinces::can_build_railroad);
}

// The plain world allows foreign investment, yet the great power is refused: that way in holds for
// railroads and not for forts.
TEST(can_build_fort, only_the_owner_of_a_province_it_holds) {
	case_t const cases[] = {
		{"the owner", owner, [](bw&) {}, true},
		{"a great power", power, [](bw&) {}, false},
		{"at the highest level", owner, [](bw& w) { w.level(building::fort) = 3; }, false},
		{"an adjustment of +1 at level 2", owner,
			[](bw& w) {
				// Same sum as for railroads, read from the fort's own modifier: 3 - 1 = 2, already
				// reached.
				w.level(building::fort) = 2;
				w.slot(slot::min_build_fort, 1.0f);
			},
			false},
		{"any siege progress", owner, [](bw& w) { w.c.province.siege_progress[map_world::p(0)] = 0.5f; }, false},
		{"held by another nation", owner, [](bw& w) { w.control(0, stranger); }, false},
		{"a fort under way", owner, [](bw& w) { w.building_under_way(building::fort); }, false},
		{"a naval base under way does not matter", owner, [](bw& w) { w.building_under_way(building::naval_base); }, true},
	};
	run(std::begin(cases), std::end(cases), provinces::can_build_fort);
}

// Beyond level, siege and control, this depends on the coast and on a flag kept by the state,
// which the setups must set themselves because raising a level does not touch it.
TEST(can_build_naval_base, one_per_state_on_a_coast_the_owner_holds) {
	case_t const cases[] = {
		{"the owner", owner, [](bw&) {}, true},
		{"another nation", power, [](bw&) {}, false},
		{"inland", owner, [](bw& w) { w.c.province.is_coast.set(map_world::p(0), false); }, false},
		{"the state's naval base is elsewhere", owner,
			[](bw& w) {
				// The base stands in province 1 of the same state while province 0 has none, so
				// the taken flag bars a first level here.
				w.level(building::naval_base, 1) = 1;
				w.c.state_instance.naval_base_is_taken.set(w.state, true);
			},
			false},
		{"upgrading the state's naval base", owner,
			[](bw& w) {
				// The same flag, but now the base is in province 0 itself, so going from level 1
				// to 2 is an upgrade and stays allowed.
				w.level(building::naval_base) = 1;
				w.c.state_instance.naval_base_is_taken.set(w.state, true);
			},
			true},
		{"outside any state", owner, [](bw& w) { w.c.province.state_membership[map_world::p(0)] = {}; }, true},
		{"at the highest level", owner, [](bw& w) { w.level(building::naval_base) = 3; }, false},
		{"an adjustment of +1 at level 2", owner,
			[](bw& w) {
				// The flag is left unset, so the refusal can only come from the limit of 3 - 1 =
				// 2.
				w.level(building::naval_base) = 2;
				w.slot(slot::min_build_naval_base, 1.0f);
			},
			false},
		{"any siege progress", owner, [](bw& w) { w.c.province.siege_progress[map_world::p(0)] = 0.5f; }, false},
		{"held by another nation", owner, [](bw& w) { w.control(0, stranger); }, false},
		{"a naval base under way", owner, [](bw& w) { w.building_under_way(building::naval_base); }, false},
	};
	run(std::begin(cases), std::end(cases), provinces::can_build_naval_base);
}

TEST(buildings_under_way, each_test_sees_only_its_own_type) {
	building_world w;
	auto const p = map_world::p(0);
	// Province 0 already has a finished railroad level, which must not count as one under way.
	EXPECT_FALSE(provinces::has_railroad_being_built(w.ws, p) || provinces::has_fort_being_built(w.ws, p)
		|| provinces::has_naval_base_being_built(w.ws, p));
	w.building_under_way(building::fort);
	EXPECT_FALSE(provinces::has_railroad_being_built(w.ws, p));
	EXPECT_TRUE(provinces::has_fort_being_built(w.ws, p));
	EXPECT_FALSE(provinces::has_naval_base_being_built(w.ws, p));
	// Province 1 shares owner and state with province 0, so this shows that the lookup goes by
	// province.
	EXPECT_FALSE(provinces::has_fort_being_built(w.ws, map_world::p(1)));
}

} // namespace
