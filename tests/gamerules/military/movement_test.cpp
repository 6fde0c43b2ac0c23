// Speeds, step dates and the daily walk of armies and navies: access, transport, landing, sea
// crossings, the end of a retreat and merging on arrival.
#include <gtest/gtest.h>

#include <cmath>

#include "gamerules/military/movement.hpp"
#include "movement_world.hpp"

namespace military_movement_test {

using namespace movement_test;

namespace {

// A negative index becomes an empty trait id, so one argument list covers leaders with both
// traits, one or none. Valid indices are 0 to 3, the traits make_world creates; 1 adds 0.25 to
// speed and 3 takes off 0.5. The leader belongs to no unit until the caller attaches it.
dcon::leader_id add_leader(sys::state& ws, int32_t personality, int32_t background) {
	auto& c = ws.container;
	auto const l = c.create_leader();
	c.leader.personality[l] = personality < 0 ? dcon::leader_trait_id{} : dcon::leader_trait_id::from_index(personality);
	c.leader.background[l] = background < 0 ? dcon::leader_trait_id{} : dcon::leader_trait_id::from_index(background);
	return l;
}

} // namespace

TEST(movement_speed, army_speed_takes_railroad_slowest_regiment_retreat_and_general) {
	struct speed_case {
		char const* name;
		std::initializer_list<int32_t> regiments;
		uint8_t railroad;
		bool retreating;
		int32_t personality; // -1: no general
		int32_t background;
		float expected;
	};
	// Trait bonuses are summed before they multiply the speed: both traits give 1 + 0.25 - 0.5 =
	// 0.75, not 1.25 x 0.5 = 0.625. "Everything" therefore comes to 1.16 x 12 x 0.75 = 10.44. An
	// army without regiments has no slowest member and is expected to report 10000 instead of 0.
	speed_case const cases[] = {
		{"infantry alone", {infantry}, 0, false, -1, -1, 4.0f},
		{"slowest regiment", {infantry, engineers, cavalry}, 0, false, -1, -1, 2.0f},
		{"railroad level 2", {infantry}, 2, false, -1, -1, (1.0f + 2.0f * 0.16f) * 4.0f},
		{"retreat doubles", {infantry, engineers}, 0, true, -1, -1, 4.0f},
		{"fast general", {infantry}, 0, false, 1, -1, 4.0f * 1.25f},
		{"missing traits count as none", {infantry}, 0, false, -1, 3, 4.0f * 0.5f},
		{"both traits", {infantry}, 0, false, 1, 3, 4.0f * 0.75f},
		{"everything", {cavalry}, 1, true, 1, 3, (1.0f + 0.16f) * (2.0f * 6.0f) * 0.75f},
		{"no regiments", {}, 0, false, -1, -1, 10000.0f},
	};
	for(auto const& k : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		// The railroad goes into province 2, where the army is placed below, because the bonus is
		// taken from the province the army stands in.
		building(*ws, prov(2), economy::province_building_type::railroad) = k.railroad;
		auto const a = add_army(*ws, nation(0), 2, k.regiments);
		c.army.is_retreating.set(a, k.retreating);
		// With both indices at -1 no general is attached at all. That differs from the case with
		// personality -1 and background 3, where a general exists but one of his trait ids is
		// empty.
		if(k.personality >= 0 || k.background >= 0)
			c.army_set_general(a, add_leader(*ws, k.personality, k.background));
		EXPECT_FLOAT_EQ(military::army_speed(*ws, a), k.expected) << k.name;
	}
}

// The transport's 5 beats the frigate's 8 as the fleet's speed. Retreat and the admiral then act
// on that same navy, giving 2 x 5 x 1.25 = 12.5, so the plain speed has to be checked before the
// two setters run.
TEST(movement_speed, navy_speed_takes_slowest_ship_retreat_and_admiral) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const v = add_navy(*ws, nation(0), sea_a, {frigate, transport});
	EXPECT_FLOAT_EQ(military::navy_speed(*ws, v), 5.0f);
	c.navy.is_retreating.set(v, true);
	c.navy_set_admiral(v, add_leader(*ws, 1, -1));
	EXPECT_FLOAT_EQ(military::navy_speed(*ws, v), 2.0f * 5.0f * 1.25f);
	EXPECT_FLOAT_EQ(military::navy_speed(*ws, add_navy(*ws, nation(0), sea_a, {})), 10000.0f);
}

// Only the computed date is compared, so no day is run and no unit moves. The days are the
// distance, scaled by 1 + 2 x the movement cost, divided by the speed and rounded up. The last
// case expects a unit of speed 0 to get a finite date as well, 50 days ahead.
TEST(movement_speed, arrival_date_from_distance_movement_cost_and_speed) {
	struct date_case {
		char const* name;
		int32_t from, to;
		float movement_cost; // of the destination
		int32_t regiment;
		int32_t days;
	};
	date_case const cases[] = {
		// ceil(100 / 4) = 25
		{"plain step", 1, 2, 0.0f, infantry, 25},
		// (1 + 2 x 0.5) x 100 = 200; ceil(200 / 6) = 34
		{"costly destination", 1, 2, 0.5f, cavalry, 34},
		// (1 - 2) x 100 < 0.1: one day
		{"negative cost counts 0.1", 1, 2, -1.0f, infantry, 1},
		// no adjacency between 1 and 5: cost 0, which counts 0.1
		{"no adjacency", 1, 5, 0.0f, infantry, 1},
		{"speed 0", 1, 2, 0.0f, immobile, 50},
	};
	for(auto const& k : cases) {
		auto ws = make_world();
		// The modifier is set on the destination alone and the origin stays at 0. Reading the
		// wrong end would turn the 34 days of the costly case into ceil(100 / 6) = 17.
		provincial(*ws, prov(k.to), sys::provincial_mod_offsets::movement_cost) = k.movement_cost;
		auto const a = add_army(*ws, nation(0), k.from, {k.regiment});
		EXPECT_EQ(military::army_arrival_time(*ws, a, prov(k.to)), ws->current_date + k.days) << k.name;
	}
	auto ws = make_world();
	auto const v = add_navy(*ws, nation(0), sea_a, {frigate});
	// ceil(200 / 8) = 25
	EXPECT_EQ(military::navy_arrival_time(*ws, v, prov(sea_b)), ws->current_date + 25);
}

TEST(movement_step, army_walks_its_path_one_step_per_arrival_date) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 0, {infantry});
	// The steps are given in travel order but stored reversed, so the next province sits at the
	// back of the path. Only the first step gets a date here; later steps must be dated by the
	// daily update.
	send(*ws, a, {1, 2});
	// Computed before any day is run, since run_days moves current_date forward.
	auto const first = ws->current_date + 25;
	EXPECT_EQ(c.army.arrival_time[a], first);
	// Stops one day before the arrival date, to show that the army does not move early.
	run_days(*ws, 24);
	EXPECT_EQ(c.army_location.location[a], prov(0));
	run_days(*ws, 1);
	EXPECT_EQ(c.army_location.location[a], prov(1));
	EXPECT_EQ(path_of(*ws, a), std::vector<int32_t>{2});
	// The second step is dated from the day of the first arrival: another 100 / 4 = 25 days.
	EXPECT_EQ(c.army.arrival_time[a], first + 25);
	run_days(*ws, 25);
	EXPECT_EQ(c.army_location.location[a], prov(2));
	EXPECT_TRUE(path_of(*ws, a).empty());
	// An empty arrival date is what marks a unit as standing still, so it has to be cleared
	// together with the last step.
	EXPECT_FALSE(c.army.arrival_time[a]);
}

TEST(movement_step, access_decides_whether_an_army_enters) {
	auto ws = make_world();
	auto& c = ws->container;
	// Nation 1's province 4: no access for nation 0 in peace.
	auto const refused = add_army(*ws, nation(0), 3, {infantry});
	// Sending does no access check, so the army walks its 25 days and is turned back only on the
	// arrival date. The refusal drops the whole path, including province 5 behind the closed one.
	send(*ws, refused, {4, 5});
	// At war, nation 0 may enter.
	auto const ws2 = make_world();
	make_war(*ws2, 0, 1);
	auto const allowed = add_army(*ws2, nation(0), 3, {infantry});
	send(*ws2, allowed, {4, 5});
	run_days(*ws, 25);
	run_days(*ws2, 25);
	EXPECT_EQ(c.army_location.location[refused], prov(3));
	EXPECT_TRUE(path_of(*ws, refused).empty());
	EXPECT_FALSE(c.army.arrival_time[refused]);
	EXPECT_EQ(ws2->container.army_location.location[allowed], prov(4));
	EXPECT_EQ(path_of(*ws2, allowed), std::vector<int32_t>{5});
}

// Without a war nation 0 has no access to provinces 4 and 5. The flag lets the army enter 4 and
// survives there; it goes only on entering 3, which nation 0 owns.
TEST(movement_step, a_black_flagged_army_moves_without_access_and_loses_the_flag_where_it_has_access) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 5, {infantry});
	c.army.black_flag.set(a, true);
	send(*ws, a, {4, 3});
	run_days(*ws, 25);
	EXPECT_EQ(c.army_location.location[a], prov(4));
	EXPECT_TRUE(c.army.black_flag.get(a));
	run_days(*ws, 25);
	EXPECT_EQ(c.army_location.location[a], prov(3));
	EXPECT_FALSE(c.army.black_flag.get(a));
}

TEST(transport, capacity_counts_transports_and_carried_regiments) {
	auto ws = make_world();
	auto& c = ws->container;
	// The frigate adds no capacity, so four ships carry three regiments.
	auto const v = add_navy(*ws, nation(0), sea_a, {transport, frigate, transport, transport});
	EXPECT_EQ(military::transport_capacity(*ws, v), 3);
	c.army_set_navy(add_army(*ws, nation(0), sea_a, {infantry, infantry}), v);
	EXPECT_EQ(military::free_transport_capacity(*ws, v), 1);
	// army_set_navy is called directly and puts four regiments on three transports. Free capacity
	// is then 3 - 4 = -1: it is signed and not clamped to 0.
	c.army_set_navy(add_army(*ws, nation(0), sea_a, {infantry, infantry}), v);
	EXPECT_EQ(military::free_transport_capacity(*ws, v), -1);

	// The first navy of the nation that holds the whole army, in the province's list order.
	auto const small = add_navy(*ws, nation(0), sea_b, {transport});
	auto const foreign = add_navy(*ws, nation(1), sea_b, {transport, transport});
	auto const big = add_navy(*ws, nation(0), sea_b, {transport, transport});
	auto const big_too = add_navy(*ws, nation(0), sea_b, {transport, transport, transport});
	(void)foreign;
	(void)big_too;
	// For two regiments the search passes over small, which holds one, and foreign, which has the
	// room but belongs to nation 1. It stops at big, though big_too has more room.
	auto const two = add_army(*ws, nation(0), 5, {infantry, infantry});
	EXPECT_EQ(military::find_transport_navy(*ws, nation(0), prov(sea_b), two), big);
	auto const one = add_army(*ws, nation(0), 5, {infantry});
	EXPECT_EQ(military::find_transport_navy(*ws, nation(0), prov(sea_b), one), small);
	// Four regiments exceed even the three transports of big_too, and an army is not split over
	// several fleets, so the result is an empty id.
	auto const none = add_army(*ws, nation(0), 5, {infantry, infantry, infantry, infantry});
	EXPECT_FALSE(military::find_transport_navy(*ws, nation(0), prov(sea_b), none));
	// An army without regiments fits anywhere.
	EXPECT_EQ(military::find_transport_navy(*ws, nation(0), prov(sea_b), add_army(*ws, nation(0), 5, {})), small);
}

TEST(transport, army_embarks_onto_a_transport_at_sea_or_stops_without_one) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const v = add_navy(*ws, nation(0), sea_a, {transport, transport});
	auto const fits = add_army(*ws, nation(0), 0, {infantry, infantry});
	// Boarding is expected to clear the black flag, just as entering a province with access does.
	c.army.black_flag.set(fits, true);
	send(*ws, fits, {sea_a});
	// Both armies are 50 away from the sea and arrive on the same day. Three regiments exceed the
	// two transports whichever army is handled first.
	auto const too_big = add_army(*ws, nation(0), 1, {infantry, infantry, infantry});
	send(*ws, too_big, {sea_a});
	run_days(*ws, 13); // ceil(50 / 4)
	EXPECT_EQ(c.army_location.location[fits], prov(sea_a));
	EXPECT_EQ(c.army_transport.navy[fits], v);
	EXPECT_FALSE(c.army.black_flag.get(fits));
	EXPECT_EQ(c.army_location.location[too_big], prov(1));
	EXPECT_FALSE(c.army_transport.navy[too_big]);
	EXPECT_TRUE(path_of(*ws, too_big).empty());
}

TEST(transport, carried_army_lands_unless_its_fleet_is_fighting) {
	for(bool fighting : {false, true}) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const v = add_navy(*ws, nation(0), sea_a, {transport});
		// A battle with nothing else filled in is enough: the link from the navy to it is what
		// marks the fleet as fighting.
		if(fighting)
			c.navy_set_battle(v, c.create_naval_battle());
		auto const a = add_army(*ws, nation(0), sea_a, {infantry});
		c.army_set_navy(a, v);
		send(*ws, a, {1, 2});
		run_days(*ws, 13);
		// A refused landing leaves the army aboard but cancels its whole path, so it does not land
		// by itself once the battle ends. A successful one cuts the link to the navy and goes on
		// to the next step.
		if(fighting) {
			EXPECT_EQ(c.army_location.location[a], prov(sea_a));
			EXPECT_EQ(c.army_transport.navy[a], v);
			EXPECT_TRUE(path_of(*ws, a).empty());
			EXPECT_FALSE(c.army.arrival_time[a]);
		} else {
			EXPECT_EQ(c.army_location.location[a], prov(1));
			EXPECT_FALSE(c.army_transport.navy[a]);
			EXPECT_EQ(path_of(*ws, a), std::vector<int32_t>{2});
		}
	}
}

TEST(transport, a_sea_crossing_is_refused_while_an_enemy_fleet_lies_off_the_port) {
	for(bool enemy_fleet : {false, true}) {
		auto ws = make_world();
		auto& c = ws->container;
		make_war(*ws, 1, 0);
		// A strait from province 1 (port on sea 8) to province 2.
		auto const strait = c.find_province_adjacency(prov(1), prov(2));
		c.province_adjacency.type[strait] = 0x10;
		// A fleet lies on the sea in both runs. Nation 2 is not at war with nation 0, so the
		// control run shows that it takes an enemy to block the crossing, not just any foreign
		// fleet.
		add_navy(*ws, nation(enemy_fleet ? 1 : 2), sea_a, {frigate});
		auto const a = add_army(*ws, nation(0), 1, {infantry});
		send(*ws, a, {2});
		run_days(*ws, 25);
		EXPECT_EQ(c.army_location.location[a], prov(enemy_fleet ? 1 : 2)) << enemy_fleet;
		EXPECT_FALSE(c.army.arrival_time[a]);
	}
}

TEST(retreat, a_retreat_ends_on_arrival_and_a_refused_last_step_ends_it_where_the_army_stands) {
	struct retreat_case {
		char const* name;
		bool war; // nation 0 may enter nation 1's province 4
		int32_t expected_location;
	};
	retreat_case const cases[] = {
		{"arrives", true, 4},
		{"last step refused", false, 3},
	};
	for(auto const& k : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		if(k.war)
			make_war(*ws, 0, 1);
		auto const a = add_army(*ws, nation(0), 3, {infantry});
		// Must come before send, which computes the arrival date from the speed at that moment.
		// Set afterwards, the date would be 25 days off instead of 13.
		c.army.is_retreating.set(a, true);
		send(*ws, a, {4});
		run_days(*ws, 13); // ceil(100 / 8): retreating doubles the speed
		EXPECT_EQ(c.army_location.location[a], prov(k.expected_location)) << k.name;
		EXPECT_FALSE(c.army.is_retreating.get(a)) << k.name;
		EXPECT_FALSE(c.army.arrival_time[a]) << k.name;
		EXPECT_TRUE(path_of(*ws, a).empty()) << k.name;
	}
}

TEST(retreat, a_navy_stops_retreating_at_the_end_of_its_path_at_sea_or_in_port) {
	for(int32_t end : {sea_b, 5}) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const v = add_navy(*ws, nation(1), sea_a, {frigate});
		c.navy.is_retreating.set(v, true);
		send(*ws, v, {sea_b});
		// Replaces the path after send has dated the first step. The date stays valid because that
		// step is still sea_b. The vector is in stored order, last province first, so the fleet
		// goes to sea_b and then to port 5.
		if(end == 5)
			c.navy.path.assign(v, std::vector<dcon::province_id>{prov(5), prov(sea_b)});
		run_days(*ws, 13); // ceil(200 / 16)
		// The 4 days rely on the doubled speed, so the fleet must still be retreating when it
		// passes sea_b with a step left.
		if(end == 5)
			run_days(*ws, 4); // ceil(50 / 16)
		EXPECT_EQ(c.navy_location.location[v], prov(end));
		EXPECT_FALSE(c.navy.is_retreating.get(v)) << end;
		EXPECT_FALSE(c.navy.arrival_time[v]) << end;
	}
}

// Four armies wait in province 2, created in the order foreign, merging_too, target, later. The
// first belongs to another nation and the second is itself marked as merging, so target is the
// first that qualifies and ends with 1 + 2 = 3 regiments.
TEST(merge, an_army_moving_to_merge_joins_the_first_idle_army_of_its_nation) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const foreign = add_army(*ws, nation(1), 2, {infantry});
	auto const merging_too = add_army(*ws, nation(0), 2, {infantry});
	c.army.moving_to_merge.set(merging_too, true);
	auto const target = add_army(*ws, nation(0), 2, {infantry});
	auto const later = add_army(*ws, nation(0), 2, {infantry});
	auto const a = add_army(*ws, nation(0), 1, {infantry, cavalry});
	c.army.moving_to_merge.set(a, true);
	send(*ws, a, {2});
	run_days(*ws, 25);
	EXPECT_FALSE(c.army.moving_to_merge.get(a));
	// The arriving army hands over its regiments and is left empty; its id is still read here.
	EXPECT_TRUE(c.army_membership_of_army(a).empty());
	EXPECT_EQ(c.army_membership_of_army(target).size(), 3u);
	for(auto other : {foreign, merging_too, later})
		EXPECT_EQ(c.army_membership_of_army(other).size(), 1u);
}

TEST(merge, a_navy_hands_over_ships_and_carried_armies) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const target = add_navy(*ws, nation(0), sea_b, {frigate});
	auto const v = add_navy(*ws, nation(0), sea_a, {transport, frigate});
	auto const a = add_army(*ws, nation(0), sea_a, {infantry});
	c.army_set_navy(a, v);
	c.navy.moving_to_merge.set(v, true);
	send(*ws, v, {sea_b});
	run_days(*ws, 40); // ceil(200 / 5)
	EXPECT_EQ(c.navy_location.location[v], prov(sea_b));
	EXPECT_TRUE(c.navy_membership_of_navy(v).empty());
	EXPECT_EQ(c.navy_membership_of_navy(target).size(), 3u);
	// The carried army must follow its transport to the new fleet. Left on the old one, it would
	// be tied to a navy without ships.
	EXPECT_EQ(c.army_transport.navy[a], target);
	EXPECT_EQ(c.army_location.location[a], prov(sea_b));
	EXPECT_FALSE(c.navy.moving_to_merge.get(v));
}

TEST(navy_step, a_fleet_carries_its_armies_and_unloads_them_in_a_port_it_may_use) {
	auto ws = make_world();
	auto& c = ws->container;
	// Splits the two armies aboard: nation 0 is run by a player, nation 3 is not. Only the army of
	// nation 3 should get new orders on unloading.
	c.nation.is_player_controlled.set(nation(0), true);
	auto const v = add_navy(*ws, nation(0), sea_a, {transport, transport, transport});
	auto const player = add_army(*ws, nation(0), sea_a, {infantry});
	c.army_set_navy(player, v);
	// A computer-run army of nation 3, which may enter nation 0's land as its partner in a war.
	auto const w = c.create_war();
	// Built by hand because make_war takes one nation per side, while here nations 0 and 3 must
	// share the attacking side.
	c.war_participant.is_attacker.set(c.create_war_participant(w, nation(0)), true);
	c.war_participant.is_attacker.set(c.create_war_participant(w, nation(3)), true);
	c.war_participant.is_attacker.set(c.create_war_participant(w, nation(2)), false);
	auto const computer = add_army(*ws, nation(3), sea_a, {infantry});
	c.army_set_navy(computer, v);
	c.army.ai_province[computer] = prov(3);
	c.army.ai_activity[computer] = 5;
	c.army.path.assign(computer, std::vector<dcon::province_id>{prov(1)}); // dropped when the fleet moves
	send(*ws, v, {sea_b});
	run_days(*ws, 40);
	EXPECT_EQ(c.navy_location.location[v], prov(sea_b));
	for(auto a : {player, computer}) {
		EXPECT_EQ(c.army_location.location[a], prov(sea_b));
		EXPECT_TRUE(path_of(*ws, a).empty());
		EXPECT_EQ(c.army_transport.navy[a], v);
	}
	// Into nation 0's port 1 via sea 8: back first.
	send(*ws, v, {sea_a, 1});
	run_days(*ws, 40);
	run_days(*ws, 10); // ceil(50 / 5)
	EXPECT_EQ(c.navy_location.location[v], prov(1));
	EXPECT_FALSE(c.navy.arrival_time[v]);
	for(auto a : {player, computer}) {
		EXPECT_EQ(c.army_location.location[a], prov(1));
		EXPECT_FALSE(c.army_transport.navy[a]);
	}
	EXPECT_TRUE(path_of(*ws, player).empty());
	// On unloading in province 1 the computer army gets a path to its ai_province 3, and its first
	// step is dated from the same day: 100 / 4 = 25. The player's army gets none and waits for
	// orders.
	EXPECT_EQ(path_of(*ws, computer), (std::vector<int32_t>{2, 3}));
	EXPECT_EQ(c.army.arrival_time[computer], ws->current_date + 25);
	EXPECT_EQ(c.army.ai_activity[computer], 7);
}

// Port 5 belongs to nation 1, with which nation 2 has neither a war nor an alliance here. As with
// armies, the refusal comes on the arrival date and clears both path and date.
TEST(navy_step, a_fleet_without_naval_access_stays_at_sea) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const v = add_navy(*ws, nation(2), sea_b, {frigate});
	send(*ws, v, {5});
	run_days(*ws, 7); // ceil(50 / 8)
	EXPECT_EQ(c.navy_location.location[v], prov(sea_b));
	EXPECT_EQ(c.navy.path.size(v), 0u);
	EXPECT_FALSE(c.navy.arrival_time[v]);
}

// Nation 0 is not marked as player-controlled here and ai_province is left unset. With nowhere to
// send the army, unloading changes its activity from 4 to 1.
TEST(navy_step, a_computer_army_without_a_target_is_set_idle_on_unloading) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const v = add_navy(*ws, nation(0), sea_a, {transport});
	auto const a = add_army(*ws, nation(0), sea_a, {infantry});
	c.army_set_navy(a, v);
	c.army.ai_activity[a] = 4;
	send(*ws, v, {0});
	run_days(*ws, 10);
	EXPECT_EQ(c.army_location.location[a], prov(0));
	EXPECT_EQ(c.army.ai_activity[a], 1);
}

} // namespace military_movement_test
