// Armies on defence marching to their posts, and the shipping of those that cannot walk there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamerules/ai/armies.hpp"
#include "gamerules/ai/navies.hpp"
#include "gamerules/military/movement.hpp"
#include "tests/gamerules/ai/army_world.hpp"

namespace ai_army_transport_test {

namespace {

using namespace army_test;
namespace activity = ai::army_activity;

void arrive(world& w, dcon::army_id a, int32_t p) {
	w.c.army_set_location(a, prov(p));
	w.c.army.path.assign(a, std::span<dcon::province_id const>{});
	w.c.army.arrival_time[a] = sys::date{};
}
void arrive(world& w, dcon::navy_id v, int32_t p) {
	w.c.navy_set_location(v, prov(p));
	w.c.navy.path.assign(v, std::span<dcon::province_id const>{});
	w.c.navy.arrival_time[v] = sys::date{};
}

TEST(ai_army_transport, armies_on_defence_walk_to_their_posts) {
	world w;
	auto const walker = w.army(0, 0, {infantry});
	w.c.army.ai_province[walker] = prov(2);
	w.c.army.dig_in[walker] = 3;
	// Stranded in nation 1's land without access: only a path that ignores access gets it home.
	auto const flagged = w.army(0, 4, {infantry});
	w.c.army.ai_province[flagged] = prov(2);
	w.c.army.black_flag.set(flagged, true);
	auto const handed_over = w.army(3, 1, {infantry}); // a player's army the computer runs
	w.c.army.ai_province[handed_over] = prov(0);
	w.c.army.is_ai_controlled.set(handed_over, true);
	w.c.nation.is_player_controlled.set(nation(3), true);
	w.c.province_control_set_nation(prov(0), nation(3));

	struct row {
		std::string name;
		std::function<void(dcon::army_id)> setup;
	};
	std::vector<row> const idle = {
		{"a player's own army", [&](dcon::army_id a) { w.c.army_control_set_controller(a, nation(3)); }},
		{"at its post", [&](dcon::army_id a) { w.c.army.ai_province[a] = prov(1); }},
		{"without a post", [&](dcon::army_id a) { w.c.army.ai_province[a] = dcon::province_id{}; }},
		{"attacking", [&](dcon::army_id a) { w.c.army.ai_activity[a] = activity::gathering; }},
		{"in a battle", [&](dcon::army_id a) { w.c.army_set_battle(a, w.c.create_land_battle()); }},
	};
	std::vector<dcon::army_id> others;
	for(auto const& r : idle) {
		others.push_back(w.army(0, 1, {infantry}));
		w.c.army.ai_province[others.back()] = prov(2);
		r.setup(others.back());
	}
	auto const marooned = w.army(3, island_a, {infantry});
	w.c.army.ai_province[marooned] = prov(0);
	w.c.army.is_ai_controlled.set(marooned, true);
	w.navy(3, 0, {transport, transport});

	ai::update_army_transport(w.ws);

	EXPECT_EQ(w.path_of(walker), (std::vector<int32_t>{1, 2}));
	EXPECT_EQ(w.c.army.arrival_time[walker], military::army_arrival_time(w.ws, walker, prov(1)));
	EXPECT_EQ(w.c.army.dig_in[walker], 0);
	EXPECT_EQ(w.c.army.ai_activity[walker], activity::on_defence);
	EXPECT_EQ(w.path_of(flagged), (std::vector<int32_t>{3, 2}));
	EXPECT_EQ(w.path_of(handed_over), (std::vector<int32_t>{0}));
	for(size_t i = 0; i < idle.size(); ++i)
		EXPECT_TRUE(w.c.army.path.get(others[i]).empty()) << idle[i].name;
	// A player's army that the computer runs is never shipped.
	EXPECT_EQ(w.c.army.ai_activity[marooned], activity::on_defence);
	EXPECT_EQ(w.c.army.ai_province[marooned], prov(0));
}

// Nation 0 sends armies to the island: the first is shipped from the coast it stands on, an inland
// army bound for the island joins it, a large one waits for the next time, and one bound elsewhere
// finds no free navy left.
TEST(ai_army_transport, a_navy_is_sent_for_a_group_bound_for_one_region) {
	world w;
	auto const navy = w.navy(0, 0, {transport, transport});
	auto const first = w.army(0, 1, {infantry});
	w.c.army.ai_province[first] = prov(island_b);
	w.c.army.black_flag.set(first, true);
	auto const inland = w.army(0, 2, {infantry});
	w.c.army.ai_province[inland] = prov(island_a);
	auto const large = w.army(0, 2, {infantry, infantry});
	w.c.army.ai_province[large] = prov(island_b);
	auto const elsewhere = w.army(0, 2, {infantry}); // nation 2's province: no way in by land
	w.c.army.ai_province[elsewhere] = prov(5);

	ai::update_army_transport(w.ws);

	EXPECT_EQ(w.c.navy.ai_activity[navy], ai::navy_activity::awaiting_armies);
	EXPECT_EQ(w.path_of(navy), (std::vector<int32_t>{sea_west, 1}));
	EXPECT_EQ(w.c.navy.arrival_time[navy], military::navy_arrival_time(w.ws, navy, prov(sea_west)));
	EXPECT_EQ(w.c.army.ai_activity[first], activity::shipped_to_post);
	EXPECT_TRUE(w.c.army.path.get(first).empty());
	EXPECT_EQ(w.c.army.ai_activity[inland], activity::shipped_to_post);
	EXPECT_EQ(w.path_of(inland), (std::vector<int32_t>{1}));
	EXPECT_EQ(w.c.army.ai_activity[large], activity::on_defence);
	EXPECT_EQ(w.c.army.ai_province[large], prov(island_b));
	EXPECT_TRUE(w.c.army.path.get(large).empty());
	EXPECT_EQ(w.c.army.ai_activity[elsewhere], activity::on_defence);
	EXPECT_EQ(w.c.army.ai_province[elsewhere], dcon::province_id{});

	// The armies embark once the navy is beside them, each as it arrives.
	ai::match_armies_with_transports(w.ws);
	EXPECT_FALSE(w.c.army_get_navy(first));
	arrive(w, navy, 1);
	ai::match_armies_with_transports(w.ws);
	EXPECT_EQ(w.c.army_get_navy(first), navy);
	EXPECT_FALSE(w.c.army.black_flag.get(first));
	EXPECT_FALSE(w.c.army_get_navy(inland));
	arrive(w, inland, 1);
	ai::match_armies_with_transports(w.ws);
	EXPECT_EQ(w.c.army_get_navy(inland), navy);
	EXPECT_EQ(w.c.army.ai_activity[inland], activity::shipped_to_post);
}

// An inland army walks to the coast first: to the nearest one its navies may use, or when it is
// black-flagged to the nearest one of all; a navy may not enter a foreign port and waits offshore.
TEST(ai_army_transport, an_inland_army_walks_to_the_coast_to_embark) {
	for(bool black_flag : {false, true}) {
		world w;
		w.c.province_control_set_nation(prov(1), nation(1));
		auto const navy = w.navy(0, 0, {transport, transport});
		auto const a = w.army(0, 2, {infantry});
		w.c.army.ai_province[a] = prov(island_b);
		w.c.army.black_flag.set(a, black_flag);
		ai::update_army_transport(w.ws);
		if(!black_flag) {
			EXPECT_EQ(w.c.army.ai_province[a], dcon::province_id{});
			EXPECT_EQ(w.c.navy.ai_activity[navy], ai::navy_activity::in_home_port);
			continue;
		}
		EXPECT_EQ(w.path_of(a), (std::vector<int32_t>{1}));
		EXPECT_EQ(w.c.army.ai_activity[a], activity::shipped_to_post);
		EXPECT_EQ(w.path_of(navy), (std::vector<int32_t>{sea_west}));

		// At the coast with the navy offshore it steps onto the sea province.
		arrive(w, a, 1);
		arrive(w, navy, sea_west);
		ai::match_armies_with_transports(w.ws);
		EXPECT_EQ(w.path_of(a), (std::vector<int32_t>{sea_west}));
		EXPECT_EQ(w.c.army.arrival_time[a], military::army_arrival_time(w.ws, a, prov(sea_west)));
	}
}

// Without a navy fit to carry it, every army of the nation waiting on the list gives up its post.
TEST(ai_army_transport, without_a_suitable_navy_the_armies_give_up_their_destinations) {
	struct row {
		std::string name;
		std::function<void(world&)> setup;
		bool shipped;
	};
	std::vector<row> const rows = {
		{"a free navy", [](world& w) { w.navy(0, 0, {transport, transport}); }, true},
		{"no navy", [](world&) {}, false},
		{"a single ship", [](world& w) { w.navy(0, 0, {transport}); }, false},
		{"too few transports", [](world& w) { w.navy(0, 0, {transport, frigate}); }, false},
		{"the largest navy is busy",
			[](world& w) {
				w.navy(0, 0, {transport, transport});
				w.navy(0, 0, {transport, transport, frigate}, ai::navy_activity::carrying_armies);
			},
			false},
		{"the largest navy carries an army",
			[](world& w) {
				auto const v = w.navy(0, 0, {transport, transport, transport});
				w.c.army_set_navy(w.army(0, sea_west, {infantry}), v);
			},
			false},
		{"at war and ruling the sea",
			[](world& w) {
				w.navy(0, 0, {transport, transport});
				(void)w.war(0, 2);
				w.c.nation.used_naval_supply_points[nation(0)] = 5;
				w.c.nation.used_naval_supply_points[nation(2)] = 5;
			},
			true},
		{"at war against a larger fleet",
			[](world& w) {
				w.navy(0, 0, {transport, transport});
				(void)w.war(0, 2);
				w.c.nation.used_naval_supply_points[nation(2)] = 6;
				w.c.nation.used_naval_supply_points[nation(0)] = 5;
			},
			false},
	};
	for(auto const& r : rows) {
		world w;
		r.setup(w);
		auto const a = w.army(0, 1, {infantry, infantry});
		w.c.army.ai_province[a] = prov(island_b);
		auto const b = w.army(0, 1, {infantry});
		w.c.army.ai_province[b] = prov(5);
		ai::update_army_transport(w.ws);
		EXPECT_EQ(w.c.army.ai_activity[a], r.shipped ? activity::shipped_to_post : activity::on_defence) << r.name;
		EXPECT_EQ(w.c.army.ai_province[a], r.shipped ? prov(island_b) : dcon::province_id{}) << r.name;
		// The other army of the list loses its destination with the first; when the first is shipped it
		// is left for another time, the ships being full.
		EXPECT_EQ(w.c.army.ai_province[b], r.shipped ? prov(5) : dcon::province_id{}) << r.name;
	}
}

// An attacker whose shipping is cancelled also goes back on defence.
TEST(ai_army_transport, a_cancelled_attacker_goes_back_on_defence) {
	world w;
	auto const a = w.army(0, 1, {infantry});
	w.c.army.ai_activity[a] = activity::waiting_for_ships;
	w.c.army.ai_province[a] = prov(island_b);
	std::vector<dcon::army_id> list = {a};
	ai::arrange_transport(w.ws, list, activity::shipped_to_target);
	EXPECT_TRUE(list.empty());
	EXPECT_EQ(w.c.army.ai_activity[a], activity::on_defence);
	EXPECT_EQ(w.c.army.ai_province[a], dcon::province_id{});
}

TEST(ai_army_transport, waiting_armies_match_the_navy_that_waits_for_them) {
	struct row {
		std::string name;
		std::function<void(world&)> setup;
		bool embarked;
		bool keeps_plan;
	};
	std::vector<row> const rows = {
		{"no navy at all", [](world&) {}, false, false},
		{"no navy waiting", [](world& w) { w.navy(0, 0, {transport}, ai::navy_activity::hunting); }, false, false},
		{"the navy waits here", [](world& w) { w.navy(0, 0, {transport}, ai::navy_activity::awaiting_armies); }, true, true},
		{"the navy waits elsewhere", [](world& w) { w.navy(0, 1, {transport}, ai::navy_activity::awaiting_armies); }, false, false},
		{"the navy still sails",
			[](world& w) {
				auto const v = w.navy(0, 1, {transport}, ai::navy_activity::awaiting_armies);
				w.c.navy.arrival_time[v] = w.ws.current_date + 2;
			},
			false, true},
		{"the navy fights",
			[](world& w) {
				auto const v = w.navy(0, 1, {transport}, ai::navy_activity::awaiting_armies);
				w.c.navy_set_battle(v, w.c.create_naval_battle());
			},
			false, true},
		// The last waiting navy of the nation's list is the one that counts.
		{"the last waiting navy",
			[](world& w) {
				w.navy(0, 0, {transport}, ai::navy_activity::awaiting_armies);
				w.navy(0, 1, {transport}, ai::navy_activity::awaiting_armies);
			},
			false, false},
	};
	for(auto const& r : rows) {
		world w;
		r.setup(w);
		auto const a = w.army(0, 0, {infantry});
		w.c.army.ai_activity[a] = activity::shipped_to_target;
		w.c.army.ai_province[a] = prov(island_b);
		ai::match_armies_with_transports(w.ws);
		EXPECT_EQ(bool(w.c.army_get_navy(a)), r.embarked) << r.name;
		EXPECT_EQ(w.c.army.ai_activity[a], r.keeps_plan ? activity::shipped_to_target : activity::on_defence) << r.name;
		EXPECT_EQ(w.c.army.ai_province[a], r.keeps_plan ? prov(island_b) : dcon::province_id{}) << r.name;
	}
}

} // namespace

} // namespace ai_army_transport_test
