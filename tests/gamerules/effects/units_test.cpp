// The leader effects: generals and admirals defined by name and traits, and leaders removed by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace effects_units_test {

namespace {

using namespace units_test;
namespace ec = effect;
using words = std::vector<uint16_t>;

// A name payload holds the name id less one, low half first.
words named(uint16_t code, dcon::unit_name_id name, std::initializer_list<uint16_t> rest = {}) {
	uint32_t const stored = name.value - 1;
	words w{code, uint16_t(stored & 0xFFFF), uint16_t(stored >> 16)};
	w.insert(w.end(), rest.begin(), rest.end());
	return w;
}

uint32_t run(sys::state& ws, words const& w, int32_t primary) {
	return ec::execute(ws, sys::commit_effect_data(ws, w), primary, primary, -1, 3, 5);
}

TEST(unit_effects, define_general_and_admiral_make_idle_leaders_with_the_given_traits) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const ney = ws->add_unit_name("Ney");
	c.nation.leadership_points[nation(1)] = 7.0f;
	EXPECT_EQ(run(*ws, named(ec::define_general, ney, {2, 5}), 1), 0u);
	EXPECT_EQ(run(*ws, named(ec::define_admiral, ney, {3, 6}), 1), 0u);
	auto const leaders = c.leader_loyalty_of_nation(nation(1));
	ASSERT_EQ(leaders.size(), 2u);
	struct expected {
		bool admiral;
		uint16_t personality, background;
	} const want[] = {{false, 2, 5}, {true, 3, 6}};
	for(size_t i = 0; i < 2; ++i) {
		auto const l = leaders[i];
		EXPECT_EQ(c.leader.is_admiral.get(l), want[i].admiral);
		EXPECT_EQ(c.leader.personality[l].value, want[i].personality);
		EXPECT_EQ(c.leader.background[l].value, want[i].background);
		EXPECT_EQ(c.leader.name[l], ney);
		EXPECT_EQ(c.leader.since[l], ws->current_date);
		EXPECT_EQ(c.leader.prestige[l], 0.0f);
		EXPECT_FALSE(c.army_leadership_of_general(l));
	}
	// Defined leaders cost no leadership points.
	EXPECT_EQ(c.nation.leadership_points[nation(1)], 7.0f);

	// No nation in the slot, or a full leader table: nothing.
	EXPECT_EQ(run(*ws, named(ec::define_general, ney, {2, 5}), -1), 0u);
	EXPECT_EQ(run(*ws, named(ec::define_general, ney, {2, 5}), 500), 0u);
	EXPECT_EQ(c.leader_size(), 2u);
	while(c.create_leader()) { }
	EXPECT_EQ(run(*ws, named(ec::define_general, ney, {2, 5}), 0), 0u);
	EXPECT_TRUE(c.leader_loyalty_of_nation(nation(0)).empty());
}

TEST(unit_effects, kill_leader_removes_the_first_leader_whose_name_reads_the_same) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const ney = ws->add_unit_name("Ney");
	auto const murat = ws->add_unit_name("Murat");
	auto const ney_again = ws->add_unit_name("Ney"); // another id with the same text
	for(auto name : {murat, ney, ney})
		(void)run(*ws, named(ec::define_general, name, {2, 5}), 0);
	auto const before = c.leader_loyalty_of_nation(nation(0));
	dcon::leader_id const first_ney = before[1];
	dcon::leader_id const second_ney = before[2];
	dcon::leader_id const the_murat = before[0];
	// Nation 1 has a Ney of its own, which another nation's effect never touches.
	(void)run(*ws, named(ec::define_general, ney, {2, 5}), 1);
	auto const foreign = c.leader_loyalty_of_nation(nation(1))[0];

	EXPECT_EQ(run(*ws, named(ec::kill_leader, ney_again), 0), 0u);
	EXPECT_FALSE(c.leader_is_valid(first_ney));
	EXPECT_TRUE(c.leader_is_valid(second_ney));
	EXPECT_TRUE(c.leader_is_valid(the_murat));
	EXPECT_TRUE(c.leader_is_valid(foreign));

	// A name nobody bears, or no nation: nothing.
	auto const soult = ws->add_unit_name("Soult");
	(void)run(*ws, named(ec::kill_leader, soult), 0);
	(void)run(*ws, named(ec::kill_leader, ney), -1);
	EXPECT_EQ(c.leader_loyalty_of_nation(nation(0)).size(), 2u);
	EXPECT_TRUE(c.leader_is_valid(second_ney));

	// The local player's commanding leader is announced as it dies.
	ws->local_player_nation = nation(0);
	c.army_set_general(add_army(*ws, nation(0), 0, 1), second_ney);
	(void)run(*ws, named(ec::kill_leader, ney), 0);
	EXPECT_FALSE(c.leader_is_valid(second_ney));
	notification::message m;
	ASSERT_TRUE(ws->notification_queue.pop(m));
	EXPECT_EQ(m.type, 25);
	EXPECT_FALSE(ws->notification_queue.pop(m));
}

// The name is read within the table even when its NUL is missing (a table a load refuses, but an
// effect must still not read past it: the sanitizer build would see such a read).
TEST(unit_effects, kill_leader_reads_a_name_no_further_than_the_table) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const murat = ws->add_unit_name("Murat");
	auto const ney = ws->add_unit_name("Ney");
	(void)run(*ws, named(ec::define_general, murat, {2, 5}), 0);
	(void)run(*ws, named(ec::define_general, ney, {2, 5}), 0);
	ws->unit_names.text.pop_back();
	ws->unit_names.text.shrink_to_fit();
	auto const leaders = c.leader_loyalty_of_nation(nation(0));
	ASSERT_EQ(leaders.size(), 2u);
	auto const the_ney = leaders[1];
	(void)run(*ws, named(ec::kill_leader, ney), 0);
	EXPECT_FALSE(c.leader_is_valid(the_ney));
	EXPECT_EQ(c.leader_loyalty_of_nation(nation(0)).size(), 1u);
}

} // namespace

} // namespace effects_units_test
