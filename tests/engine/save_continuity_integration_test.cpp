// A loaded save is the game that was saved: it writes the same bytes, holds the same state checksum,
// creates the same ids and plays the days after as the game that went on without the save did.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "network/save_stream.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "tests/support/state_checksum_compare.hpp"

namespace save_continuity_integration_test {

namespace {

using namespace day_test;

// Every property that differs between two fingerprints, as "kind.property".
std::set<std::string> differences(test_support::state_fingerprint const& a, test_support::state_fingerprint const& b) {
	std::set<std::string> out;
	EXPECT_EQ(a.bits, b.bits);
	for(size_t i = 0; i < a.bits.size() && i < b.bits.size(); ++i)
		if(!(a.digests[i] == b.digests[i])) {
			auto const d = test_support::name_of_bit(a.bits[i]);
			out.insert(d.kind + "." + d.property);
		}
	if(!(a.members == b.members))
		out.insert("state.saved members");
	return out;
}

// The known differences of a load. Both lie in derived values that no file holds, which
// the load computes afresh where the running game keeps those of its last update: the ranks and
// great-power bits (recomputed by the load over the modifiers it rebuilds), and the triggered
// modifiers (left out of the modifiers the load rebuilds, while the running game keeps those it
// applied on the second day of the month, until both recompute them on the next second day).
// Being derived they are not in a state's saved fingerprint themselves; what a day computes from
// them may reach saved properties, so these are allowed to differ: the ranks on any day, the
// modifier values until the next second day of a month. On the fixture world none of it shows.
// A third: the demographic sums, which the load computes whole while the running game refreshes a
// slice of them each day. The industrial scores read those sums, and the great powers' daily
// influence reads the scores, so both may part from the running game's after a load.
bool known_difference(std::string const& property, bool before_modifier_update) {
	static std::set<std::string> const ranks = { "nation.rank", "nation.is_great_power", "nation.industrial_rank",
		"nation.military_rank", "nation.prestige_rank", "nation.industrial_score", "gp_relationship.influence" };
	static std::set<std::string> const modifiers = { "nation.modifier_values", "province.modifier_values" };
	return ranks.count(property) != 0 || (before_modifier_update && modifiers.count(property) != 0);
}

// Three armies of the first nation, the middle one deleted: a hole in the army free list below its
// count, as a game leaves behind when a unit dies.
void leave_an_army_hole(sys::state& s) {
	auto& c = s.container;
	auto const n = *c.nation_range().begin();
	dcon::army_id made[3];
	for(auto& a : made) {
		a = c.create_army();
		ASSERT_TRUE(a);
		c.army_control_set_controller(a, n);
	}
	c.delete_army(made[1]);
	for(auto a : { made[0], made[2] })
		c.delete_army(a); // the outer ones go too, after the hole is already in the list
	dcon::army_id again[2] = { c.create_army(), c.create_army() };
	c.delete_army(again[0]); // a hole left in the middle of what the day created
	(void)again[1];
}

TEST(save_continuity, a_loaded_game_is_the_saved_game_and_plays_on_as_it) {
	temp_home home;
	worker_count_guard restore;
	native_string const scenario = "continuity-0.bin";
	constexpr int32_t save_day = 20;
	constexpr int32_t days_after = 40;

	auto going_on = build_fixture_world();
	ASSERT_TRUE(sys::write_scenario_file(*going_on, scenario, 1));
	(void)play(*going_on, 1, save_day);
	leave_an_army_hole(*going_on);
	auto const saved = save_file(*going_on);

	auto loaded = load_game(scenario, saved);
	// Save, load, save: the same bytes, the free lists' order included.
	EXPECT_TRUE(save_file(*loaded) == saved);
	EXPECT_TRUE(network::state_checksum(*loaded) == network::state_checksum(*going_on));
	// The next units get the ids the game that went on gives them.
	auto& lc = loaded->container;
	auto& gc = going_on->container;
	for(int i = 0; i < 3; ++i) {
		auto const a = lc.create_army();
		auto const b = gc.create_army();
		EXPECT_EQ(a, b) << i;
		auto const r = lc.create_regiment();
		auto const q = gc.create_regiment();
		EXPECT_EQ(r, q) << i;
		lc.delete_army(a);
		gc.delete_army(b);
		lc.delete_regiment(r);
		gc.delete_regiment(q);
	}
	EXPECT_TRUE(network::state_checksum(*loaded) == network::state_checksum(*going_on));

	// The days after: every saved property the same every day, but for the known differences.
	auto const after_going_on = play(*going_on, 1, days_after);
	auto const after_loaded = play(*loaded, 1, days_after);
	ASSERT_EQ(after_going_on.prints.size(), after_loaded.prints.size());
	bool before_modifier_update = true;
	for(size_t day = 0; day < after_loaded.prints.size(); ++day) {
		// A state dated the third has run the second day of its month, which recomputed them.
		if(sys::date(uint32_t(after_loaded.days[day])).to_ymd(loaded->start_date).day == 3)
			before_modifier_update = false;
		for(auto const& d : differences(after_going_on.prints[day], after_loaded.prints[day]))
			EXPECT_TRUE(known_difference(d, before_modifier_update)) << "day " << day + 1 << " after the load: " << d;
	}
}

} // namespace

} // namespace save_continuity_integration_test
