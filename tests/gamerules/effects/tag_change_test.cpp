// The tag-change effects: the primary nation takes the payload identity or its union identity with its
// cores, and a nation that held that identity takes the primary nation's old one; the player swap
// moves the player between the primary nation and the holder of such an identity.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace effects_tag_change_test {

namespace {

using namespace war_test;
namespace ec = effect;

dcon::national_identity_id id(int32_t i) {
	return dcon::national_identity_id::from_index(i);
}

TEST(tag_change_effects, the_nation_takes_the_identity_and_its_former_holder_takes_the_old_one) {
	struct row {
		char const* what;
		uint16_t code;
		int32_t payload;      // identity index for the tag form; -1 none
		int32_t union_of;     // the culture group's union identity; -1 none
		int32_t primary;      // nation slot; -1 none
		int32_t n0_after;     // identity held by nation 0 afterwards
		int32_t n1_after;     // identity held by nation 1 afterwards
		int32_t free_holder;  // holder of the free identity afterwards; -1 none
	};
	// Nation i holds identity i; identity `nation_count` is free.
	int32_t const free_id = nation_count;
	std::vector<row> const rows = {
		{"a free identity", ec::change_tag_tag, free_id, -1, 0, free_id, 1, 0},
		{"a held identity: the two exchange", ec::change_tag_tag, 1, -1, 0, 1, 0, -1},
		{"its own identity: nothing", ec::change_tag_tag, 0, -1, 0, 0, 1, -1},
		{"no nation in the slot: nothing", ec::change_tag_tag, free_id, -1, -1, 0, 1, -1},
		{"the union identity", ec::change_tag_culture, -1, free_id, 0, free_id, 1, 0},
		{"a held union identity", ec::change_tag_culture, -1, 1, 0, 1, 0, -1},
		{"no union identity: nothing", ec::change_tag_culture, -1, -1, 0, 0, 1, -1},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		auto& c = w.con();
		auto& s = w.state();
		auto const extra = c.create_national_identity();
		ASSERT_EQ(extra, id(free_id));
		c.national_identity.color[id(0)] = 0x000011;
		c.national_identity.color[id(1)] = 0x000022;
		c.national_identity.color[extra] = 0x000033;
		if(r.union_of >= 0)
			c.culture_group_set_identity(dcon::culture_group_id::from_index(0), id(r.union_of));
		(void)c.create_core(prov(0), id(0));
		(void)c.create_core(prov(1), id(0));
		(void)c.create_core(prov(3), id(1));

		std::vector<uint16_t> words{r.code};
		if(r.code == ec::change_tag_tag)
			words.push_back(uint16_t(r.payload + 1));
		EXPECT_EQ(ec::execute(s, sys::commit_effect_data(s, words), r.primary, -1, -1, 0, 0), 0u);

		EXPECT_EQ(dcon::national_identity_id(c.identity_holder_of_nation(nation(0))), id(r.n0_after));
		EXPECT_EQ(dcon::national_identity_id(c.identity_holder_of_nation(nation(1))), id(r.n1_after));
		auto const free_holder = c.identity_holder.nation[extra];
		EXPECT_EQ(free_holder, r.free_holder < 0 ? dcon::nation_id{} : nation(r.free_holder));
		// Nation 0's cores go with it to its new identity; colours follow the identities held.
		bool const changed = r.n0_after != 0;
		EXPECT_EQ(c.core_of_identity(id(r.n0_after)).size(), r.n0_after == 1 ? 3u : 2u);
		if(changed) {
			EXPECT_TRUE(c.core_of_identity(id(0)).empty());
			EXPECT_EQ(c.nation.color[nation(0)], c.national_identity.color[id(r.n0_after)]);
			if(r.n1_after == 0) {
				EXPECT_EQ(c.nation.color[nation(1)], 0x000011u);
			}
		}
	}
}

TEST(tag_change_effects, the_player_swap_exchanges_control_and_this_machines_player_follows) {
	struct row {
		char const* what;
		uint16_t code;
		int32_t target;        // the identity's holder (tag form) or union identity index; -1 none
		bool n0_played, n1_played;
		int32_t local;         // this machine's nation; -1 none
		bool n0_after, n1_after;
		int32_t local_after;
	};
	std::vector<row> const rows = {
		{"the player leaves for a computer's nation", ec::change_tag_no_core_switch_tag, 1, true, false, 0, false, true, 1},
		{"a player's nation comes to a computer's", ec::change_tag_no_core_switch_tag, 1, false, true, 1, true, false, 0},
		{"two players exchange", ec::change_tag_no_core_switch_tag, 1, true, true, 0, true, true, 1},
		{"another machine's player: the local one stays", ec::change_tag_no_core_switch_tag, 1, true, false, 2, false, true, 2},
		{"the union identity's holder", ec::change_tag_no_core_switch_culture, 1, true, false, 0, false, true, 1},
		{"no union identity: nothing", ec::change_tag_no_core_switch_culture, -1, true, false, 0, true, false, 0},
		{"its own identity: nothing", ec::change_tag_no_core_switch_tag, 0, true, false, 0, true, false, 0},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		auto& c = w.con();
		auto& s = w.state();
		c.nation.is_player_controlled.set(nation(0), r.n0_played);
		c.nation.is_player_controlled.set(nation(1), r.n1_played);
		s.local_player_nation = r.local < 0 ? dcon::nation_id{} : nation(r.local);
		std::vector<uint16_t> words{r.code};
		if(r.code == ec::change_tag_no_core_switch_tag)
			words.push_back(uint16_t(r.target + 1));
		else if(r.target >= 0)
			c.culture_group_set_identity(dcon::culture_group_id::from_index(0), id(r.target));
		EXPECT_EQ(ec::execute(s, sys::commit_effect_data(s, words), 0, -1, -1, 0, 0), 0u);
		EXPECT_EQ(c.nation.is_player_controlled.get(nation(0)), r.n0_after);
		EXPECT_EQ(c.nation.is_player_controlled.get(nation(1)), r.n1_after);
		EXPECT_EQ(s.local_player_nation, r.local_after < 0 ? dcon::nation_id{} : nation(r.local_after));
		// Identities and cores stay where they were.
		EXPECT_EQ(dcon::national_identity_id(c.identity_holder_of_nation(nation(0))), id(0));
		EXPECT_EQ(dcon::national_identity_id(c.identity_holder_of_nation(nation(1))), id(1));
	}
}

} // namespace

} // namespace effects_tag_change_test
