// Alliances and subjects with their cached counts, cutting every tie of a nation, removing a dead
// nation, and prestige.
#include <gtest/gtest.h>

#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_ties_test {

namespace {

using namespace nations_test;

// Exercises alliances, subjects, spheres and the removal or release of nations, on a world where
// nations 0 to 3 own one province each and the local player's nation 4 owns none. Links between
// nations and the counts cached on their rows are stored separately. A test that writes a link
// straight into the container must therefore set the count by hand or call update_relation_counts
// before relying on it. Messages are read through this helper, which empties the whole queue, also
// of messages it does not count; an empty source or target matches any nation.
size_t drain(sys::state& s, notification::message_type type, dcon::nation_id source = {}, dcon::nation_id target = {}) {
	size_t count = 0;
	notification::message m;
	while(s.notification_queue.pop(m)) {
		if(m.type == notification::type_byte(type) && (!source || m.source == source) && (!target || m.target == target))
			++count;
	}
	return count;
}

struct ties : ::testing::Test {
	world w;
	void SetUp() override {
		// Nation 4 serves two purposes: its alliances are not announced, and it is the side
		// without provinces that make_vassal refuses.
		w.s.local_player_nation = nation(4);
		for(int32_t n = 0; n < 4; ++n)
			w.give(n, n);
	}
	uint16_t allies(int32_t n) {
		return w.c.nation.allies_count[nation(n)];
	}
	// Substates are counted here as well: an overlord whose one subject is a substate has 1 both
	// here and in substates().
	uint16_t vassals(int32_t n) {
		return w.c.nation.vassals_count[nation(n)];
	}
	uint16_t substates(int32_t n) {
		return w.c.nation.substates_count[nation(n)];
	}
};

TEST_F(ties, AlliancesKeepTheirCountsAndPostEachTime) {
	nations::make_alliance(w.s, nation(0), nation(1));
	nations::make_alliance(w.s, nation(1), nation(0));
	EXPECT_TRUE(nations::are_allied(w.s, nation(1), nation(0)));
	EXPECT_EQ(allies(0), 1);
	EXPECT_EQ(allies(1), 1);
	// Made twice: counted once, announced twice.
	EXPECT_EQ(drain(w.s, notification::message_type::alliance_starts), 2u);

	// A nation cannot ally with itself. The drain below also covers this call, so it must not post
	// anything either.
	nations::make_alliance(w.s, nation(2), nation(2));
	EXPECT_EQ(allies(2), 0);
	nations::make_alliance(w.s, nation(2), nation(4)); // the local player's alliance is not announced
	EXPECT_EQ(drain(w.s, notification::message_type::alliance_starts), 0u);

	nations::break_alliance(w.s, nation(0), nation(3)); // no relation
	nations::adjust_relationship(w.s, nation(0), nation(3), 5.0f);
	nations::break_alliance(w.s, nation(0), nation(3)); // a relation, no alliance
	// Checks the whole queue, not just alliance_ends: neither call may post any message. The drain
	// above left it empty.
	EXPECT_EQ(w.s.notification_queue.read_available(), 0u);
	EXPECT_EQ(allies(0), 1);

	nations::break_alliance(w.s, nation(1), nation(0));
	EXPECT_FALSE(nations::are_allied(w.s, nation(0), nation(1)));
	EXPECT_EQ(allies(0), 0);
	EXPECT_EQ(allies(1), 0);
	// The nation passed first to break_alliance is the source of the message, and the other is its
	// target.
	EXPECT_EQ(drain(w.s, notification::message_type::alliance_ends, nation(1), nation(0)), 1u);

	// The recount agrees with the counts kept on the way.
	nations::make_alliance(w.s, nation(0), nation(2));
	nations::make_alliance(w.s, nation(0), nation(3));
	auto const kept = w.c.nation.allies_count[nation(0)];
	// A wrong count is planted, so the recount must replace it; adding to it would give 11 instead
	// of 2.
	w.c.nation.allies_count[nation(0)] = 9;
	nations::update_relation_counts(w.s);
	EXPECT_EQ(allies(0), kept);
	EXPECT_EQ(allies(0), 2);
	EXPECT_EQ(allies(2), 2); // also allied with the player's nation
	EXPECT_EQ(allies(1), 0);
}

TEST_F(ties, VassalsSubstatesAndTheirCounts) {
	nations::make_vassal(w.s, nation(1), nation(0));
	EXPECT_EQ(w.c.nation_get_ruler(nation(1)), nation(0));
	EXPECT_EQ(vassals(0), 1);

	// A substate made a vassal of its own overlord stays counted once among the vassals.
	w.c.nation.is_substate.set(nation(1), true);
	w.c.nation.substates_count[nation(0)] = 1;
	nations::make_vassal(w.s, nation(1), nation(0));
	EXPECT_FALSE(w.c.nation.is_substate.get(nation(1)));
	EXPECT_EQ(substates(0), 0);
	EXPECT_EQ(vassals(0), 1);

	// Moving to another overlord releases the first.
	nations::make_vassal(w.s, nation(1), nation(2));
	EXPECT_EQ(w.c.nation_get_ruler(nation(1)), nation(2));
	EXPECT_EQ(vassals(0), 0);
	EXPECT_EQ(vassals(2), 1);

	nations::release_vassal(w.s, nation(1));
	nations::release_vassal(w.s, nation(1)); // nothing the second time
	EXPECT_FALSE(w.c.nation_get_ruler(nation(1)));
	EXPECT_EQ(vassals(2), 0);

	// Refused: the same nation, a side without provinces.
	nations::make_vassal(w.s, nation(2), nation(2));
	// Nation 4 owns nothing and is tried on both sides, first as the subject and then as the
	// overlord.
	nations::make_vassal(w.s, nation(4), nation(2));
	nations::make_vassal(w.s, nation(2), nation(4));
	EXPECT_FALSE(w.c.nation_get_ruler(nation(2)));
	EXPECT_FALSE(w.c.nation_get_ruler(nation(4)));
	EXPECT_EQ(vassals(2), 0);
}

TEST_F(ties, AVassalCannotBecomeTheOverlordOfItsRulers) {
	// Builds the chain 0 over 1 over 2. Putting nation 0 under 1 or 2 would close it into a loop,
	// so both attempts are refused and no count moves.
	nations::make_vassal(w.s, nation(1), nation(0));
	nations::make_vassal(w.s, nation(2), nation(1));
	// Directly and through a subject of a subject.
	nations::make_vassal(w.s, nation(0), nation(1));
	nations::make_vassal(w.s, nation(0), nation(2));
	EXPECT_FALSE(w.c.nation_get_ruler(nation(0)));
	EXPECT_EQ(vassals(1), 1);
	EXPECT_EQ(vassals(2), 0);
	// Unrelated nations may still take either.
	nations::make_vassal(w.s, nation(3), nation(2));
	EXPECT_EQ(w.c.nation_get_ruler(nation(3)), nation(2));
	nations::update_relation_counts(w.s);
	// Counts cover direct subjects only: nation 0 has 1, although nations 1, 2 and 3 all stand
	// below it.
	EXPECT_EQ(vassals(0), 1);
	EXPECT_EQ(vassals(1), 1);
	EXPECT_EQ(vassals(2), 1);
}

TEST_F(ties, RulesOverFollowsTheChainOfRulersAndEndsOnACycleInTheData) {
	// The rulers are written directly, because make_vassal would refuse the loop needed further
	// down.
	w.c.nation_set_ruler(nation(1), nation(0));
	w.c.nation_set_ruler(nation(2), nation(1));
	EXPECT_TRUE(nations::rules_over(w.s, nation(0), nation(1)));
	EXPECT_TRUE(nations::rules_over(w.s, nation(0), nation(2)));
	EXPECT_FALSE(nations::rules_over(w.s, nation(2), nation(0)));
	EXPECT_FALSE(nations::rules_over(w.s, nation(0), nation(0)));
	EXPECT_FALSE(nations::rules_over(w.s, nation(3), nation(2)));
	EXPECT_FALSE(nations::rules_over(w.s, dcon::nation_id{}, nation(2)));
	// A loop written straight into the data: the walk stops after as many steps as there are nations.
	w.c.nation_set_ruler(nation(0), nation(2));
	EXPECT_TRUE(nations::rules_over(w.s, nation(2), nation(0)));
	EXPECT_FALSE(nations::rules_over(w.s, nation(3), nation(0)));
}

TEST_F(ties, CuttingAllTiesKeepsSubstates) {
	auto& c = w.c;
	c.nation.is_great_power.set(nation(0), true);
	c.nation.is_great_power.set(nation(3), true);
	nations::make_vassal(w.s, nation(1), nation(0));
	nations::make_vassal(w.s, nation(2), nation(0));
	// The flag is set directly, so the recount that follows is what brings the overlord to 2
	// vassals, 1 of them a substate.
	c.nation.is_substate.set(nation(2), true);
	nations::update_relation_counts(w.s);
	nations::make_alliance(w.s, nation(0), nation(3));
	// The influenced nation comes first and the great power second. Nation 0 is the great power in
	// two of the four rows and the target in a third; these three must go.
	auto const r1 = c.create_gp_relationship(nation(1), nation(0));
	c.gp_relationship.status[r1] = nations::influence::level_in_sphere;
	c.nation.in_sphere_of[nation(1)] = nation(0);
	(void)c.create_gp_relationship(nation(2), nation(0));
	(void)c.create_gp_relationship(nation(0), nation(3));
	c.nation.in_sphere_of[nation(0)] = nation(3);
	(void)c.create_gp_relationship(nation(2), nation(3));

	nations::break_all_diplomatic_ties(w.s, nation(0));
	EXPECT_TRUE(c.gp_relationship_of_great_power(nation(0)).empty());
	EXPECT_TRUE(c.gp_relationship_of_influence_target(nation(0)).empty());
	EXPECT_EQ(c.gp_relationship_size(), 1u); // nation 3's influence in nation 2 stays
	EXPECT_FALSE(c.nation.in_sphere_of[nation(1)]);
	EXPECT_FALSE(c.nation.in_sphere_of[nation(0)]);
	EXPECT_FALSE(nations::are_allied(w.s, nation(0), nation(3)));
	// The partner's count is already right here, with no recount in between.
	EXPECT_EQ(allies(3), 0);
	EXPECT_FALSE(c.nation_get_ruler(nation(1)));
	EXPECT_EQ(c.nation_get_ruler(nation(2)), nation(0));
	// Nation 1 was released and nation 2 stays as a substate, so the one remaining subject appears
	// in both counts.
	EXPECT_EQ(vassals(0), 1);
	EXPECT_EQ(substates(0), 1);
}

TEST_F(ties, RemovingANationLeavesNothingBehind) {
	auto& c = w.c;
	// Nation 0 loses its province; it was allied, an overlord, a great power with a sphere of two,
	// had relations, investments, a leader and a movement.
	c.province_ownership_set_nation(prov(0), dcon::nation_id{});
	// Ownership was written straight into the container, so the owned count is set to match by
	// hand.
	c.nation.owned_province_count[nation(0)] = 0;
	c.nation.owned_province_count[nation(1)] = 2;
	nations::make_alliance(w.s, nation(0), nation(3));
	// Nation 0 stands in the middle of a chain, with substate 1 below and overlord 2 above. Its
	// removal must free the one and lower the count of the other.
	c.nation_set_ruler(nation(1), nation(0));
	c.nation.is_substate.set(nation(1), true);
	c.nation.vassals_count[nation(0)] = 1;
	c.nation.substates_count[nation(0)] = 1;
	c.nation_set_ruler(nation(0), nation(2));
	c.nation.vassals_count[nation(2)] = 1;
	c.nation.in_sphere_of[nation(2)] = nation(0);
	// Nation 3 is in the sphere through this field alone, without a gp_relationship row. It must
	// still be freed and announced.
	c.nation.in_sphere_of[nation(3)] = nation(0);
	(void)c.create_gp_relationship(nation(2), nation(0));
	nations::adjust_relationship(w.s, nation(2), nation(0), 50.0f);
	// Investment runs both ways, giving one unilateral row with nation 0 as source and one with it
	// as target. Both must be gone afterwards.
	nations::adjust_foreign_investment(w.s, nation(0), nation(3), 10.0f);
	nations::adjust_foreign_investment(w.s, nation(3), nation(0), 10.0f);
	auto const leader = c.create_leader();
	c.leader_set_nation(leader, nation(0));
	auto const movement = c.create_movement();
	c.movement_set_nation(movement, nation(0));
	c.nation.prestige[nation(0)] = 40.0f;

	nations::cleanup_nation(w.s, nation(0));

	// The nation is valid again because its slot is re-created at once: same index and identity,
	// with its prestige back at 0.
	EXPECT_TRUE(c.nation_is_valid(nation(0)));
	EXPECT_EQ(c.nation.prestige[nation(0)], 0.0f);
	EXPECT_EQ(c.identity_holder_of_nation(nation(0)), nth<dcon::national_identity_id>(0));
	EXPECT_EQ(c.nation.color[nation(0)], 0x100u);
	EXPECT_FALSE(c.leader_is_valid(leader));
	EXPECT_EQ(c.movement_size(), 0u);
	EXPECT_TRUE(c.diplomatic_relation_of_related_nations(nation(0)).empty());
	EXPECT_EQ(c.diplomatic_relation_size(), 0u);
	EXPECT_EQ(c.unilateral_relationship_size(), 0u);
	EXPECT_EQ(c.gp_relationship_size(), 0u);
	EXPECT_FALSE(c.nation_get_ruler(nation(1)));
	EXPECT_FALSE(c.nation.is_substate.get(nation(1)));
	EXPECT_FALSE(c.nation_get_ruler(nation(0)));
	EXPECT_EQ(vassals(2), 0);
	EXPECT_FALSE(c.nation.in_sphere_of[nation(2)]);
	EXPECT_FALSE(c.nation.in_sphere_of[nation(3)]);
	// One notification per freed sphere member, from the removed nation.
	notification::message m;
	std::vector<int32_t> freed;
	while(w.s.notification_queue.pop(m)) {
		if(m.type == notification::type_byte(notification::message_type::rem_sphere)) {
			EXPECT_EQ(m.source, nation(0));
			freed.push_back(m.target.index());
		}
	}
	// The comparison is exact, so a missing or repeated message fails, and so does a different
	// order.
	EXPECT_EQ(freed, (std::vector<int32_t>{2, 3}));
	// The alliance partner's count is put right by the recount the removal asks for.
	EXPECT_EQ(w.s.relation_counts_dirty, 1);
	nations::update_relation_counts(w.s);
	EXPECT_EQ(allies(3), 0);
}

TEST_F(ties, RemovingANationHandsTheProvincesItOccupiesBackToTheirOwners) {
	auto& c = w.c;
	c.province_ownership_set_nation(prov(3), dcon::nation_id{});
	c.nation.owned_province_count[nation(3)] = 0;
	// Goes through the rules instead of the container, so the owner's occupied_count is raised
	// along with the change of control.
	provinces::set_province_controller(w.s, prov(0), nation(3));
	provinces::set_province_controller(w.s, prov(1), nation(3));
	EXPECT_EQ(c.nation.occupied_count[nation(0)], 1);
	nations::cleanup_nation(w.s, nation(3));
	EXPECT_EQ(c.province_control.nation[prov(0)], nation(0));
	EXPECT_EQ(c.province_control.nation[prov(1)], nation(1));
	EXPECT_TRUE(c.province_control_of_nation(nation(3)).empty());
	EXPECT_EQ(c.nation.occupied_count[nation(0)], 0);
}

TEST_F(ties, ReleasingANationGivesItTheCoresOfItsIdentity) {
	auto& c = w.c;
	auto const identity = nth<dcon::national_identity_id>(5);
	for(int32_t p = 4; p < 7; ++p)
		w.give(p, 0);
	w.give(8, 1);
	// Nation 0 owns provinces 4, 5 and 6, and nation 1 owns province 8. All four carry the core,
	// but only those of the nation releasing may change hands.
	for(int32_t p : {4, 5, 6, 8})
		(void)c.create_core_if_absent(prov(p), identity);
	c.nation.plurality[nation(0)] = 20.0f;
	// The capital is placed inside the land about to leave, which forces the old nation to choose
	// another. Province 0 is then all it has left.
	c.nation.capital[nation(0)] = prov(5);

	nations::release_nation(w.s, identity, nation(0));
	auto const released = c.identity_holder.nation[identity];
	ASSERT_TRUE(released);
	EXPECT_EQ(released, nation(5));
	for(int32_t p : {4, 5, 6})
		EXPECT_EQ(c.province_ownership.nation[prov(p)], released) << p;
	EXPECT_EQ(c.province_ownership.nation[prov(8)], nation(1));
	EXPECT_EQ(c.province_ownership.nation[prov(0)], nation(0));
	EXPECT_EQ(c.nation.plurality[released], 20.0f); // revived from the nation it left
	EXPECT_EQ(c.province_ownership.nation[c.nation.capital[released]], released);
	EXPECT_EQ(c.nation.capital[nation(0)], prov(0)); // its old capital went with the released nation

	// Without a free nation slot nothing is released.
	world v;
	// Creates nations until the container has no room and returns an empty id. A second world
	// keeps the full table away from the checks on w.
	while(v.c.create_nation()) {
	}
	for(int32_t p : {0, 1})
		v.give(p, 0);
	(void)v.c.create_core_if_absent(prov(1), identity);
	nations::release_nation(v.s, identity, nation(0));
	EXPECT_FALSE(v.c.identity_holder.nation[identity]);
	EXPECT_EQ(v.c.province_ownership.nation[prov(1)], nation(0));
	// Nor from nobody: unowned provinces with the cores stay unowned.
	(void)c.create_core_if_absent(prov(11), identity);
	// An empty nation id equals the owner of an unowned province, so a search by owner alone would
	// match province 11. The call must turn the empty source down first.
	nations::release_nation(w.s, identity, dcon::nation_id{});
	EXPECT_FALSE(c.province_ownership.nation[prov(11)]);
}

TEST_F(ties, RemovingTheLocalPlayersNationEndsASinglePlayerGame) {
	w.c.province_ownership_set_nation(prov(3), dcon::nation_id{});
	w.s.local_player_nation = nation(3);
	// The multiplayer case runs first, since it must leave the scene alone. The second cleanup can
	// use the same nation because the first re-created its slot.
	w.s.network_mode = sys::network_mode_type::host;
	nations::cleanup_nation(w.s, nation(3));
	EXPECT_NE(w.s.current_scene.id, ui::scene_id::game_over);
	w.s.network_mode = sys::network_mode_type::single_player;
	nations::cleanup_nation(w.s, nation(3));
	EXPECT_EQ(w.s.current_scene.id, ui::scene_id::game_over);
}

TEST_F(ties, CoresOfAnIdentityGoFromOwnedProvincesOnly) {
	auto& c = w.c;
	auto const identity = nth<dcon::national_identity_id>(5);
	// Nation 0 will own provinces 0 and 4, nation 1 owns province 1, and nobody owns province 5.
	// The cores on the last two must stay, as must the core of another identity on province 4.
	for(int32_t p : {0, 1, 4, 5})
		(void)c.create_core_if_absent(prov(p), identity);
	w.give(4, 0);
	(void)c.create_core_if_absent(prov(4), nth<dcon::national_identity_id>(1));
	nations::remove_cores_in_owned_provinces(w.s, nation(0), identity);
	EXPECT_FALSE(c.find_core(prov(0), identity));
	EXPECT_FALSE(c.find_core(prov(4), identity));
	EXPECT_TRUE(c.find_core(prov(1), identity));
	EXPECT_TRUE(c.find_core(prov(5), identity));
	EXPECT_TRUE(c.find_core(prov(4), nth<dcon::national_identity_id>(1)));
}

TEST_F(ties, PrestigeGainsAreScaledAndTheTotalStaysInRange) {
	// A gain is multiplied by 1 + modifier, so 10 + 4 x 1.5 = 16, while a loss applies as it is:
	// 10 - 4 = 6. In the third case 3 - 5 = -2 is raised to 0. In the last, the sum of over 3
	// billion is cut to 2147483648, which is 2 to the power of 31.
	struct {
		float start, modifier, delta, expected;
	} const cases[] = {
		{10.0f, 0.5f, 4.0f, 16.0f},     // a gain is scaled
		{10.0f, 0.5f, -4.0f, 6.0f},     // a loss is not
		{3.0f, 0.0f, -5.0f, 0.0f},      // never below 0
		{2147483000.0f, 0.0f, 1.0e9f, 2147483648.0f},
	};
	for(auto const& k : cases) {
		w.c.nation.prestige[nation(1)] = k.start;
		w.modifier(1, sys::national_mod_offsets::prestige) = k.modifier;
		nations::adjust_prestige(w.s, nation(1), k.delta);
		EXPECT_FLOAT_EQ(w.c.nation.prestige[nation(1)], k.expected) << k.start << " " << k.delta;
	}
}

} // namespace

} // namespace nations_ties_test
