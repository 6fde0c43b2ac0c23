// Tests of the generated data container: construction, row disciplines, links, pair keys, cascades.
#include "core/data_container.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace data_container_test {

namespace {

using namespace dcon;

class container : public ::testing::Test {
protected:
	std::unique_ptr<data_container> owner = std::make_unique<data_container>();
	data_container& c = *owner;

	template<typename T>
	static std::vector<uint32_t> values(std::span<T const> s) {
		std::vector<uint32_t> r;
		for(auto v : s)
			r.push_back(v.value);
		return r;
	}
};

TEST_F(container, construction_state) {
	EXPECT_EQ(c.nation_size(), 0u);
	EXPECT_EQ(c.pop_size(), 0u);
	// Null slots read as zero or empty, bits as false.
	EXPECT_EQ(c.nation.prestige[nation_id()], 0.0f);
	EXPECT_FALSE(c.nation.is_civilized.get(nation_id()));
	EXPECT_EQ(c.province_ownership_get_nation(province_id()), nation_id());
	// Handle columns start all bits set: every list empty.
	EXPECT_EQ(c.nation.current_modifiers.handle(nation_id::from_index(1999)), empty_vector_handle);
	EXPECT_EQ(c.nation.rev_province_ownership_nation.size(nation_id::from_index(0)), 0u);
	EXPECT_TRUE(c.province_ownership_of_nation(nation_id::from_index(5)).empty());
	// Free lists hand out rows in ascending order.
	EXPECT_EQ(c.create_nation().value, 1u);
	EXPECT_EQ(c.create_nation().value, 2u);
	EXPECT_EQ(c.create_war().value, 1u);
	EXPECT_EQ(c.create_colonization(state_definition_id(), nation_id()).value, 1u);
}

TEST_F(container, row_disciplines) {
	// Append only: ids in order, every row below the size in use.
	for(int i = 0; i < 3; ++i)
		EXPECT_EQ(c.create_province().value, uint32_t(i + 1));
	EXPECT_EQ(c.province_size(), 3u);

	// Free list: the lowest free id is reused first, the size stays unless the top row goes.
	for(int i = 0; i < 5; ++i)
		c.create_army();
	c.delete_army(army_id(3));
	EXPECT_EQ(c.army_size(), 5u);
	EXPECT_FALSE(c.army_is_valid(army_id(3)));
	std::vector<uint32_t> seen;
	for(auto a : c.army_range())
		seen.push_back(a.value);
	EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 4, 5}));
	EXPECT_EQ(c.create_army().value, 3u);

	// Nations 1..5: delete 5, 2, 4; the size drops to 3 and ids come back lowest first: 2, then 4.
	for(int i = 0; i < 5; ++i)
		c.create_nation();
	c.delete_nation(nation_id(5));
	EXPECT_EQ(c.nation_size(), 4u);
	c.delete_nation(nation_id(2));
	c.delete_nation(nation_id(4));
	EXPECT_EQ(c.nation_size(), 3u);
	c.delete_nation(nation_id(4)); // not in use: ignored
	EXPECT_EQ(c.create_nation().value, 2u);
	EXPECT_EQ(c.create_nation().value, 4u);

	// Move last: pops 1..10, delete pop 4: unlinking puts 10 in its list slot, then 10 is renamed 4.
	auto p = c.create_province();
	for(int i = 0; i < 10; ++i) {
		auto pop = c.create_pop();
		c.pop.size[pop] = float(i + 1);
		c.pop_set_province(pop, p);
	}
	auto r = c.create_regiment();
	c.regiment_set_pop(r, pop_id(10));
	c.delete_pop(pop_id(4));
	EXPECT_EQ(c.pop_size(), 9u);
	EXPECT_EQ(c.pop.size[pop_id(4)], 10.0f);
	EXPECT_EQ(c.pop.size[pop_id(10)], 0.0f);
	EXPECT_EQ(values(c.pop_location_of_province(p)), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
	EXPECT_EQ(c.regiment_get_pop(r), pop_id(4));
	EXPECT_EQ(values(c.regiment_source_of_pop(pop_id(4))), (std::vector<uint32_t>{r.value}));
	// Deleting the last pop only unlinks it.
	c.delete_pop(pop_id(9));
	EXPECT_EQ(c.pop_size(), 8u);
	EXPECT_EQ(c.pop_location_of_province(p).size(), 8u);
	EXPECT_EQ(c.pop_get_province(pop_id(9)), province_id());
}

TEST_F(container, many_to_one_and_one_to_one_setters) {
	for(int i = 0; i < 9; ++i)
		c.create_province();
	for(int i = 0; i < 4; ++i)
		c.create_nation();
	for(uint16_t p : {5, 7, 9})
		c.province_ownership_set_nation(province_id(p), nation_id(3));
	EXPECT_EQ(values(c.province_ownership_of_nation(nation_id(3))), (std::vector<uint32_t>{5, 7, 9}));
	c.province_ownership_set_nation(province_id(7), nation_id(4));
	EXPECT_EQ(values(c.province_ownership_of_nation(nation_id(3))), (std::vector<uint32_t>{5, 9}));
	c.province_ownership_set_nation(province_id(1), nation_id(4));
	c.province_ownership_set_nation(province_id(7), nation_id(4)); // same target again: moves to the end
	EXPECT_EQ(values(c.province_ownership_of_nation(nation_id(4))), (std::vector<uint32_t>{1, 7}));
	c.province_ownership_set_nation(province_id(5), nation_id()); // unlink: the last item takes the place
	EXPECT_EQ(values(c.province_ownership_of_nation(nation_id(3))), (std::vector<uint32_t>{9}));

	// One-to-one: a leader taken from army B leaves B without a general.
	auto a = c.create_army();
	auto b = c.create_army();
	auto l = c.create_leader();
	auto l2 = c.create_leader();
	c.army_leadership_set_general(a, l2);
	c.army_leadership_set_general(b, l);
	c.army_leadership_set_general(a, l);
	EXPECT_EQ(c.army_leadership_get_general(a), l);
	EXPECT_EQ(c.army_leadership_get_general(b), leader_id());
	EXPECT_EQ(c.army_leadership_of_general(l), a);
	EXPECT_EQ(c.army_leadership_of_general(l2), army_id());
}

TEST_F(container, pair_keys_and_lookups) {
	for(int i = 0; i < 12; ++i)
		c.create_nation();
	for(int i = 0; i < 6; ++i)
		c.create_province();
	for(int i = 0; i < 3; ++i)
		c.create_national_identity();

	auto d = c.create_diplomatic_relation(nation_id(9), nation_id(4));
	EXPECT_EQ(c.find_diplomatic_relation(nation_id(4), nation_id(9)), d);
	EXPECT_EQ(c.diplomatic_relation_get_related_nations(d, 0), nation_id(4));
	EXPECT_EQ(c.diplomatic_relation_get_related_nations(d, 1), nation_id(9));
	c.diplomatic_relation.value[d] = 50.0f;
	auto d2 = c.create_diplomatic_relation(nation_id(4), nation_id(9)); // replaces the old row
	EXPECT_EQ(c.diplomatic_relation_size(), 1u);
	EXPECT_EQ(c.diplomatic_relation.value[d2], 0.0f);
	EXPECT_EQ(c.diplomatic_relation_of_related_nations(nation_id(9)).size(), 1u);

	auto g = c.create_gp_relationship(nation_id(5), nation_id(3));
	EXPECT_EQ(c.gp_relationship.pair_map.at(24581u), g);
	EXPECT_EQ(c.find_gp_relationship(nation_id(5), nation_id(3)), g);
	EXPECT_EQ(c.find_gp_relationship(nation_id(3), nation_id(5)), gp_relationship_id());

	auto u = c.create_unilateral_relationship(nation_id(1), nation_id(2));
	EXPECT_EQ(c.find_unilateral_relationship(nation_id(1), nation_id(2)), u);
	EXPECT_EQ(c.find_unilateral_relationship(nation_id(2), nation_id(1)), unilateral_relationship_id());

	auto n = c.create_nation_adjacency(nation_id(7), nation_id(2));
	EXPECT_EQ(c.nation_adjacency.pair_map.at(28674u), n);
	EXPECT_EQ(c.find_nation_adjacency(nation_id(2), nation_id(7)), n);

	// The core key packs provinces into 15 bits: province 5, identity 2.
	auto k = c.create_core_if_absent(province_id(5), national_identity_id(2));
	ASSERT_TRUE(k);
	EXPECT_EQ(c.core.pair_map.at((2u << 15) | 5u), k);
	EXPECT_EQ(c.find_core(province_id(5), national_identity_id(2)), k);
	EXPECT_FALSE(c.create_core_if_absent(province_id(5), national_identity_id(2)));
	EXPECT_FALSE(c.create_core_if_absent(province_id(), national_identity_id(2)));
	EXPECT_FALSE(c.create_core_if_absent(province_id(5), national_identity_id()));
	EXPECT_EQ(c.core_size(), 1u);
}

TEST_F(container, core_key_keeps_high_provinces_apart) {
	ASSERT_TRUE(c.province_resize(17000));
	ASSERT_TRUE(c.national_identity_resize(3));
	// Under a 14-bit packing these two pairs would share a key.
	auto a = c.create_core_if_absent(province_id(1), national_identity_id(2));
	auto b = c.create_core_if_absent(province_id(16385), national_identity_id(1));
	ASSERT_TRUE(a && b);
	EXPECT_NE(a, b);
	EXPECT_EQ(c.find_core(province_id(1), national_identity_id(2)), a);
	EXPECT_EQ(c.find_core(province_id(16385), national_identity_id(1)), b);
}

TEST_F(container, replacing_a_pair_end_onto_an_existing_pair) {
	for(int i = 0; i < 5; ++i)
		c.create_nation();
	auto first = c.create_nation_adjacency(nation_id(1), nation_id(2));
	auto last = c.create_nation_adjacency(nation_id(3), nation_id(4));
	(void)first;
	// Re-keying the last row onto (1, 2) deletes row 1, which moves the last row into row 1.
	c.nation_adjacency_replace_connected_nation(last, 0, nation_id(1));
	c.nation_adjacency_replace_connected_nation(last, 1, nation_id(2));
	EXPECT_EQ(c.nation_adjacency_size(), 1u);
	auto row = c.find_nation_adjacency(nation_id(1), nation_id(2));
	ASSERT_EQ(row, nation_adjacency_id(1));
	EXPECT_EQ(c.nation_adjacency_get_connected_nations(row, 0), nation_id(1));
	EXPECT_EQ(c.nation_adjacency_get_connected_nations(row, 1), nation_id(2));
	EXPECT_EQ(values(c.nation_adjacency_of_connected_nations(nation_id(2))), (std::vector<uint32_t>{1}));
	EXPECT_TRUE(c.nation_adjacency_of_connected_nations(nation_id(4)).empty());
	EXPECT_TRUE(c.nation_adjacency_of_connected_nations(nation_id(3)).empty());
}

TEST_F(container, deletion_cascades) {
	for(int i = 0; i < 4; ++i)
		c.create_nation();
	auto prov = c.create_province();
	c.province_ownership_set_nation(prov, nation_id(2));

	// An army's regiments and general lose their army.
	auto army = c.create_army();
	auto general = c.create_leader();
	auto r1 = c.create_regiment();
	auto r2 = c.create_regiment();
	c.regiment_set_army(r1, army);
	c.regiment_set_army(r2, army);
	c.army_set_general(army, general);
	c.army_set_location(army, prov);
	c.army.path.push_back(army, prov);
	c.delete_army(army);
	EXPECT_EQ(c.regiment_get_army(r1), army_id());
	EXPECT_EQ(c.regiment_get_army(r2), army_id());
	EXPECT_EQ(c.army_leadership_of_general(general), army_id());
	EXPECT_TRUE(c.army_location_of_location(prov).empty());
	EXPECT_EQ(c.army.path.size(army), 0u);

	// A war's participants are deleted, its wargoals unlinked.
	auto war = c.create_war();
	c.create_war_participant(war, nation_id(1));
	c.create_war_participant(war, nation_id(2));
	auto goal = c.create_wargoal();
	c.wargoals_attached_set_war(goal, war);
	c.delete_war(war);
	EXPECT_EQ(c.war_participant_size(), 0u);
	EXPECT_TRUE(c.war_participant_of_nation(nation_id(1)).empty());
	EXPECT_EQ(c.wargoals_attached_get_war(goal), war_id());

	// A nation leaves no relationship row naming it; others keep their rows.
	c.create_diplomatic_relation(nation_id(1), nation_id(2));
	c.create_diplomatic_relation(nation_id(3), nation_id(4));
	c.create_diplomatic_relation(nation_id(2), nation_id(3));
	c.create_gp_relationship(nation_id(1), nation_id(2));
	c.create_unilateral_relationship(nation_id(2), nation_id(4));
	c.create_nation_adjacency(nation_id(2), nation_id(1));
	auto other_war = c.create_war();
	c.create_war_participant(other_war, nation_id(2));
	auto kept = c.create_war_participant(other_war, nation_id(3));
	c.war_participant.is_attacker.set(kept, true);
	c.overlord_set_ruler(nation_id(4), nation_id(2));
	c.delete_nation(nation_id(2));
	EXPECT_EQ(c.diplomatic_relation_size(), 1u);
	auto remaining = c.find_diplomatic_relation(nation_id(3), nation_id(4));
	ASSERT_TRUE(remaining);
	EXPECT_EQ(values(c.diplomatic_relation_of_related_nations(nation_id(4))), (std::vector<uint32_t>{remaining.value}));
	EXPECT_EQ(c.gp_relationship_size(), 0u);
	EXPECT_EQ(c.unilateral_relationship_size(), 0u);
	EXPECT_EQ(c.nation_adjacency_size(), 0u);
	ASSERT_EQ(c.war_participant_size(), 1u);
	EXPECT_EQ(c.war_participant_get_nation(war_participant_id(1)), nation_id(3));
	EXPECT_TRUE(c.war_participant.is_attacker.get(war_participant_id(1)));
	EXPECT_EQ(c.province_ownership_get_nation(prov), nation_id());
	EXPECT_EQ(c.overlord_get_ruler(nation_id(4)), nation_id());
	EXPECT_EQ(c.find_diplomatic_relation(nation_id(1), nation_id(2)), diplomatic_relation_id());
}

TEST_F(container, capacity_edges) {
	for(int i = 0; i < 126; ++i)
		ASSERT_TRUE(c.create_commodity());
	EXPECT_FALSE(c.create_commodity());
	EXPECT_EQ(c.commodity_size(), 126u);
	for(int i = 0; i < 127; ++i)
		ASSERT_TRUE(c.create_rebel_type());
	EXPECT_FALSE(c.create_rebel_type());
	EXPECT_TRUE(c.culture_group_resize(255));
	EXPECT_FALSE(c.culture_group_resize(256));
	EXPECT_EQ(c.culture_group_size(), 255u);
	EXPECT_TRUE(c.factory_type_resize(256));
	EXPECT_FALSE(c.war_resize(101));
	EXPECT_EQ(c.war_size(), 0u);
	for(int i = 0; i < 100; ++i)
		ASSERT_TRUE(c.create_war());
	EXPECT_FALSE(c.create_war());
	// Pop-back of the last commodity zeroes its row; on an empty table it does nothing.
	c.commodity.cost[commodity_id(126)] = 3.0f;
	c.pop_back_commodity();
	EXPECT_EQ(c.commodity_size(), 125u);
	EXPECT_EQ(c.commodity.cost[commodity_id(126)], 0.0f);
	ASSERT_TRUE(c.commodity_resize(0));
	c.pop_back_commodity();
	EXPECT_EQ(c.commodity_size(), 0u);
	// A keyed creation that would grow its key past the capacity is refused.
	EXPECT_FALSE(c.try_create_rebellion_within(rebel_faction_id(8001), nation_id(1)));
	// A relationship whose free list is used up creates nothing and links nothing into its ends' lists.
	ASSERT_TRUE(c.state_definition_resize(1));
	ASSERT_TRUE(c.nation_resize(1));
	auto const d = state_definition_id::from_index(0);
	auto const n = nation_id::from_index(0);
	for(int i = 0; i < 3000; ++i)
		ASSERT_TRUE(c.create_colonization(d, n));
	EXPECT_FALSE(c.create_colonization(d, n));
	EXPECT_EQ(c.colonization_of_state(d).size(), 3000u);
	EXPECT_EQ(c.colonization_of_colonizer(n).size(), 3000u);
	EXPECT_EQ(c.colonization.colonizer[colonization_id()], nation_id());
}

TEST_F(container, resize_resets_relationships) {
	for(int i = 0; i < 5; ++i)
		c.create_army();
	auto prov = c.create_province();
	auto n = c.create_nation();
	for(uint16_t a = 1; a <= 5; ++a) {
		c.army_set_location(army_id(a), prov);
		c.army_control_set_controller(army_id(a), n);
	}
	c.delete_army(army_id(5));
	ASSERT_TRUE(c.army_resize(3));
	// Shrinking clears every link of the relationship, also below the new size.
	EXPECT_EQ(c.army_get_location(army_id(1)), province_id());
	EXPECT_EQ(c.army_control_get_controller(army_id(2)), nation_id());
	EXPECT_TRUE(c.army_location_of_location(prov).empty());
	EXPECT_TRUE(c.army_control_of_controller(n).empty());
	// Growing leaves the new rows free and hands out the lowest first.
	ASSERT_TRUE(c.army_resize(10));
	EXPECT_EQ(c.army_size(), 10u);
	uint32_t in_use = 0;
	for(auto a : c.army_range()) {
		(void)a;
		++in_use;
	}
	EXPECT_EQ(in_use, 3u);
	EXPECT_EQ(c.create_army().value, 4u);
}

TEST_F(container, keyed_creation) {
	for(int i = 0; i < 2; ++i)
		c.create_nation();
	auto f = c.create_rebel_faction();
	EXPECT_EQ(c.try_create_rebellion_within(f, nation_id(1)), f);
	EXPECT_FALSE(c.try_create_rebellion_within(f, nation_id(2)));
	EXPECT_EQ(c.rebellion_within_get_ruler(f), nation_id(1));
	// The key object grows to take a key beyond its count.
	EXPECT_EQ(c.try_create_movement_within(movement_id(3), nation_id(2)), movement_id(3));
	EXPECT_EQ(c.movement_size(), 3u);
	// An identity goes to a nation that holds none yet.
	c.create_national_identity();
	c.create_national_identity();
	EXPECT_TRUE(c.try_create_identity_holder(nation_id(1), national_identity_id(1)));
	EXPECT_FALSE(c.try_create_identity_holder(nation_id(1), national_identity_id(2)));
	EXPECT_EQ(c.identity_holder_of_nation(nation_id(1)), national_identity_id(1));
	// A refused creation leaves the key object's count alone.
	EXPECT_FALSE(c.try_create_identity_holder(nation_id(1), national_identity_id(5)));
	EXPECT_EQ(c.national_identity_size(), 2u);
	c.national_identity_set_holder(national_identity_id(2), nation_id(2));
	EXPECT_EQ(c.national_identity_get_holder(national_identity_id(2)), nation_id(2));
	EXPECT_EQ(c.identity_holder_of_nation(nation_id(2)), national_identity_id(2));

	// A forced wargoal link grows the wargoals to its id; a null wargoal is refused and costs none of them.
	auto offer = c.create_peace_offer();
	auto goal = c.create_wargoal();
	EXPECT_EQ(c.force_create_peace_offer_item(offer, wargoal_id(4)), wargoal_id(4));
	EXPECT_EQ(c.wargoal_size(), 4u);
	EXPECT_EQ(c.peace_offer_item_get_peace_offer(wargoal_id(4)), offer);
	c.peace_offer_item_set_peace_offer(goal, offer);
	EXPECT_FALSE(c.force_create_peace_offer_item(offer, wargoal_id()));
	EXPECT_EQ(c.wargoal_size(), 4u);
	EXPECT_EQ(c.peace_offer_item_get_peace_offer(goal), offer);
	EXPECT_EQ(c.peace_offer_item_get_peace_offer(wargoal_id()), peace_offer_id());
	EXPECT_EQ(values(c.peace_offer_item_of_peace_offer(offer)), (std::vector<uint32_t>{4, goal.value}));
}

} // namespace

} // namespace data_container_test
