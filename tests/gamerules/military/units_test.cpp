// Rally points, the black flag after an access change, and navies ejected from ports.
#include <gtest/gtest.h>

#include "gamerules/military/movement.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "movement_world.hpp"

namespace military_units_test {

using namespace movement_test;

namespace {

// Places provinces 0-3 on a line of the unit sphere so that a larger index lies further from 0.
void place_on_globe(sys::state& ws) {
	for(int32_t p = 0; p < land_count; ++p) {
		// x is close to the angle from province 0 and 1 - x * x / 2 to its cosine, so the points
		// stay almost on the sphere. The dot product with province 0 falls as the index grows:
		// 0.995 for 1, 0.98 for 2, 0.955 for 3.
		float const x = 0.1f * float(p);
		ws.container.province.mid_point_b[prov(p)] = glm::vec3(1.0f - x * x / 2.0f, x, 0.0f);
	}
}

} // namespace

TEST(rally_points, a_new_army_of_a_player_goes_to_the_nearest_rally_point_of_its_region_and_merges) {
	auto ws = make_world();
	auto& c = ws->container;
	place_on_globe(*ws);
	c.nation.is_player_controlled.set(nation(0), true);
	// With two candidates, the path {1, 2} expected below shows that the nearer one is picked.
	for(int32_t p : {2, 3})
		c.province.land_rally_point.set(prov(p), true);
	auto const a = add_army(*ws, nation(0), 0, {infantry});
	military::move_new_army_to_rally_point(*ws, nation(0), a, prov(0), dcon::province_id{});
	EXPECT_EQ(path_of(*ws, a), (std::vector<int32_t>{1, 2}));
	EXPECT_EQ(c.army.arrival_time[a], ws->current_date + 25);
	EXPECT_TRUE(c.army.moving_to_merge.get(a));

	// Another region, another controller or no player: nothing.
	auto const b = add_army(*ws, nation(0), 0, {infantry});
	// Only province 0 leaves the region, so both rally points are still marked and controlled but
	// no longer count. The value is put back below, so that the next check turns on control alone.
	c.province.connected_region_id[prov(0)] = 7;
	military::move_new_army_to_rally_point(*ws, nation(0), b, prov(0), dcon::province_id{});
	EXPECT_TRUE(path_of(*ws, b).empty());
	c.province.connected_region_id[prov(0)] = 0;
	c.province_control_set_nation(prov(2), nation(1));
	c.province_control_set_nation(prov(3), nation(1));
	military::move_new_army_to_rally_point(*ws, nation(0), b, prov(0), dcon::province_id{});
	EXPECT_TRUE(path_of(*ws, b).empty());
	auto const computer = add_army(*ws, nation(1), 4, {infantry});
	// The rally point is in place, so what keeps this army still is that the test made only nation
	// 0 a player.
	c.province.land_rally_point.set(prov(5), true);
	military::move_new_army_to_rally_point(*ws, nation(1), computer, prov(4), dcon::province_id{});
	EXPECT_TRUE(path_of(*ws, computer).empty());
}

TEST(rally_points, an_army_raised_at_its_rally_point_joins_the_army_standing_there) {
	auto ws = make_world();
	auto& c = ws->container;
	c.nation.is_player_controlled.set(nation(0), true);
	auto const standing = add_army(*ws, nation(0), 1, {infantry});
	auto const fresh = add_army(*ws, nation(0), 1, {infantry, cavalry});
	// This test marks no province as a rally point; the one passed in is enough. The army already
	// stands there, so its regiments change armies at once: 1 + 2 = 3.
	military::move_new_army_to_rally_point(*ws, nation(0), fresh, prov(1), prov(1));
	EXPECT_TRUE(c.army_membership_of_army(fresh).empty());
	EXPECT_EQ(c.army_membership_of_army(standing).size(), 3u);
	// A given rally province that the nation does not control takes nothing.
	auto const other = add_army(*ws, nation(0), 1, {infantry});
	military::move_new_army_to_rally_point(*ws, nation(0), other, prov(1), prov(4));
	// The empty path and the unchanged size together rule out both a move to 4 and a merge with
	// the army standing in 1.
	EXPECT_TRUE(path_of(*ws, other).empty());
	EXPECT_EQ(c.army_membership_of_army(other).size(), 1u);
}

TEST(rally_points, a_new_navy_sails_to_the_naval_rally_point) {
	auto ws = make_world();
	auto& c = ws->container;
	c.nation.is_player_controlled.set(nation(1), true);
	c.province.naval_rally_point.set(prov(5), true);
	auto const v = add_navy(*ws, nation(1), sea_a, {frigate});
	military::move_new_navy_to_rally_point(*ws, nation(1), v, prov(sea_a), dcon::province_id{});
	// Asserted rather than expected, so that the test ends before front() is called on an empty
	// path.
	ASSERT_GT(c.navy.path.size(v), 0u);
	EXPECT_EQ(c.navy.path.get(v).front(), prov(5));
	EXPECT_TRUE(c.navy.moving_to_merge.get(v));
	// At the rally port itself its ships join the fleet there.
	auto const docked = add_navy(*ws, nation(1), 5, {frigate});
	auto const fresh = add_navy(*ws, nation(1), 5, {transport});
	military::move_new_navy_to_rally_point(*ws, nation(1), fresh, prov(5), dcon::province_id{});
	EXPECT_TRUE(c.navy_membership_of_navy(fresh).empty());
	// The first navy is still at sea, so the fleet in port holds the docked ship and the new one,
	// 2 in all.
	EXPECT_EQ(c.navy_membership_of_navy(docked).size(), 2u);
}

TEST(black_flag, recomputed_only_after_an_access_change) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const trespasser = add_army(*ws, nation(0), 4, {infantry});
	auto const at_home = add_army(*ws, nation(0), 2, {infantry});
	// This army and the rebels start with the opposite of the flag expected later, so the recount
	// has to clear it.
	c.army.black_flag.set(at_home, true);
	auto const aboard = add_army(*ws, nation(0), 4, {infantry});
	// Placed in province 4 like the trespasser, so its transport is what spares it from the flag.
	c.army_set_navy(aboard, add_navy(*ws, nation(0), sea_a, {transport}));
	auto const rebels = add_army(*ws, dcon::nation_id{}, 4, {infantry});
	c.army.black_flag.set(rebels, true);

	ws->military_access_changed = 0;
	military::update_black_flag_status(*ws);
	EXPECT_FALSE(c.army.black_flag.get(trespasser));
	EXPECT_TRUE(c.army.black_flag.get(at_home));

	ws->military_access_changed = 1;
	military::update_black_flag_status(*ws);
	// The update resets the marker, which is why the test sets it again before the last recount.
	EXPECT_EQ(ws->military_access_changed, 0);
	EXPECT_TRUE(c.army.black_flag.get(trespasser));
	EXPECT_FALSE(c.army.black_flag.get(at_home));
	EXPECT_FALSE(c.army.black_flag.get(aboard));
	EXPECT_FALSE(c.army.black_flag.get(rebels));

	// Nation 1 at war with nation 0 opens the way.
	make_war(*ws, 0, 1);
	ws->military_access_changed = 1;
	military::update_black_flag_status(*ws);
	EXPECT_FALSE(c.army.black_flag.get(trespasser));
}

TEST(eject_ships, navies_without_naval_access_leave_the_port_with_their_armies) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const own = add_navy(*ws, nation(0), 1, {frigate});
	auto const foreign = add_navy(*ws, nation(1), 1, {transport});
	auto const aboard = add_army(*ws, nation(1), 1, {infantry});
	c.army_set_navy(aboard, foreign);
	// Gives the carried army a path, so that the checks below can show that the ejection cancels
	// it.
	send(*ws, aboard, {2});
	auto const foreign_too = add_navy(*ws, nation(2), 1, {frigate});
	military::eject_ships(*ws, prov(1));
	EXPECT_EQ(c.navy_location.location[own], prov(1));
	EXPECT_EQ(c.navy_location.location[foreign], prov(sea_a));
	EXPECT_EQ(c.navy_location.location[foreign_too], prov(sea_a));
	EXPECT_EQ(c.army_location.location[aboard], prov(sea_a));
	EXPECT_EQ(c.army_transport.navy[aboard], foreign);
	EXPECT_TRUE(path_of(*ws, aboard).empty());
	EXPECT_FALSE(c.army.arrival_time[aboard]);

	// A province without a port sends nobody away.
	auto const inland = add_navy(*ws, nation(1), 3, {frigate});
	// Nation 1 was turned out of province 1 above, so it is the lack of a port that keeps its navy
	// here.
	military::eject_ships(*ws, prov(3));
	EXPECT_EQ(c.navy_location.location[inland], prov(3));
}

TEST(eject_ships, a_port_changing_owner_sends_away_the_fleets_of_the_old_owner) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const fleet = add_navy(*ws, nation(0), 1, {frigate});
	// The test never calls eject_ships itself: the change of owner has to set it off. The assert
	// keeps a refused change from being mistaken for a fleet that was not sent away.
	ASSERT_TRUE(provinces::change_province_owner(*ws, prov(1), nation(2)));
	EXPECT_EQ(c.navy_location.location[fleet], prov(sea_a));
}

} // namespace military_units_test
