// Rebel armies: the faction's area, which armies roam and where (the move draw, the weight of
// neighbours already held), the same paths at 1 and 4 workers; rebel hunters sent to targets and home.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "platform/parallel.hpp"
#include "rebels_world.hpp"

namespace rebels_armies_test {

using namespace rebels_test;
using movement_test::add_army;
using movement_test::infantry;
using movement_test::path_of;

namespace {

// A culture-independence faction of nation 0 fighting for identity 3 (cores on provinces 2 and 3).
dcon::rebel_faction_id add_separatists(world& w, uint8_t independence = rebel::independence_culture,
	uint8_t area = rebel::area_all) {
	auto& c = w.con();
	auto const t = c.create_rebel_type();
	c.rebel_type.independence[t] = independence;
	c.rebel_type.area[t] = area;
	dcon::size_all_arrays(w.s());
	auto const f = c.create_rebel_faction();
	c.rebel_faction.type[f] = t;
	c.rebel_faction.defection_target[f] = identity(3);
	c.rebel_faction.primary_culture[f] = cult(1);
	(void)c.try_create_rebellion_within(f, nation(0));
	return f;
}

dcon::army_id add_rebel_army(world& w, dcon::rebel_faction_id f, int32_t p) {
	auto const a = add_army(w.s(), dcon::nation_id{}, p, {infantry});
	w.con().army_rebel_control_set_controller(a, f);
	return a;
}

void hold(world& w, int32_t p, dcon::rebel_faction_id f) {
	w.con().province_set_rebel_faction(prov(p), f);
	w.con().province_control_set_nation(prov(p), dcon::nation_id{});
}

// Globe positions along a line of latitude: neighbours in the chain are nearest.
void place_provinces(world& w) {
	for(int32_t p = 0; p < movement_test::province_count; ++p)
		w.con().province.mid_point_b[prov(p)] = glm::vec3(std::cos(0.02f * float(p)), std::sin(0.02f * float(p)), 0.0f);
}

} // namespace

TEST(rebel_armies, the_faction_area_by_type) {
	struct area_case {
		uint8_t area;
		int32_t province;
		bool inside;
	};
	// Province 2 has dominant culture 1 and religion 1 and belongs to nation 0; province 4 to nation 1.
	area_case const cases[] = {
		{rebel::area_none, 2, false},        {rebel::area_all, 4, true},
		{rebel::area_nation, 2, true},       {rebel::area_nation, 4, false},
		{rebel::area_culture, 2, true},      {rebel::area_culture, 4, false},
		{rebel::area_nation_culture, 2, true}, {rebel::area_culture_group, 2, true},
		{rebel::area_religion, 2, true},     {rebel::area_nation_religion, 2, true},
		{rebel::area_religion, 4, false},
	};
	for(auto const& k : cases) {
		world w;
		auto& c = w.con();
		auto const f = add_separatists(w, rebel::independence_culture, k.area);
		c.rebel_faction.religion[f] = dcon::religion_id::from_index(1);
		c.rebel_faction.primary_culture_group[f] = dcon::culture_group_id::from_index(0);
		c.national_identity.religion[identity(3)] = dcon::religion_id::from_index(1);
		c.province.dominant_culture[prov(2)] = cult(1);
		c.province.dominant_religion[prov(2)] = dcon::religion_id::from_index(1);
		c.province.dominant_culture[prov(4)] = cult(2);
		EXPECT_EQ(rebel::province_in_faction_area(w.s(), prov(k.province), f), k.inside)
			<< int(k.area) << " " << k.province;
	}
}

TEST(rebel_armies, who_roams_and_who_stays) {
	struct roam_case {
		char const* name;
		uint8_t independence;
		bool held;     // province 1 held by the rebels (else still controlled by nation 0: a siege)
		bool hunter;
		int32_t destination; // -1: stays
	};
	roam_case const cases[] = {
		{"separatists move to the core of their target", rebel::independence_culture, true, true, 2},
		{"a besieging army stays", rebel::independence_culture, false, false, -1},
		{"independence none stays", rebel::independence_none, true, false, -1},
		{"independence any stays", rebel::independence_any, true, false, -1},
	};
	for(auto const& k : cases) {
		world w;
		auto& c = w.con();
		auto const f = add_separatists(w, k.independence);
		if(k.held)
			hold(w, 1, f);
		auto const a = add_rebel_army(w, f, 1);
		c.army.is_rebel_hunter.set(a, k.hunter);
		c.army.dig_in[a] = 3;
		rebel::update_armies(w.s());
		if(k.destination < 0) {
			EXPECT_TRUE(path_of(w.s(), a).empty()) << k.name;
			EXPECT_FALSE(c.army.arrival_time[a]) << k.name;
		} else {
			EXPECT_EQ(path_of(w.s(), a), std::vector<int32_t>{k.destination}) << k.name;
			EXPECT_EQ(c.army.arrival_time[a], military::army_arrival_time(w.s(), a, prov(k.destination))) << k.name;
			EXPECT_EQ(c.army.dig_in[a], 0) << k.name;
			EXPECT_FALSE(c.army.is_rebel_hunter.get(a)) << k.name;
		}
	}
}

// From province 2 the neighbours 1 and 3 both carry a core of the target; 3 is already held by the
// rebels and weighs a ten-thousandth of its draw (q index x army index) mod 100. Visited in adjacency
// order (1, then 3), a weight at least the best so far wins.
TEST(rebel_armies, the_move_draw_prefers_neighbours_not_yet_held) {
	world w;
	auto& c = w.con();
	auto const f = add_separatists(w);
	(void)c.create_core(prov(1), identity(3));
	hold(w, 2, f);
	hold(w, 3, f);
	std::vector<dcon::army_id> armies;
	for(int32_t i = 0; i < 30; ++i)
		armies.push_back(add_rebel_army(w, f, 2));
	rebel::update_armies(w.s());
	int32_t to_three = 0;
	for(auto a : armies) {
		float const u1 = float(rng::random64(w.s(), uint32_t(1 * a.index())) % 100u);
		float const u3 = float(rng::random64(w.s(), uint32_t(3 * a.index())) % 100u) * 0.0001f;
		int32_t const expected = u3 >= u1 ? 3 : 1;
		EXPECT_EQ(path_of(w.s(), a), std::vector<int32_t>{expected}) << a.index();
		to_three += expected == 3 ? 1 : 0;
	}
	EXPECT_LT(to_three, 5);
}

TEST(rebel_armies, the_same_paths_at_one_and_four_workers) {
	auto run = [](uint32_t workers) {
		world w;
		auto& c = w.con();
		auto const f = add_separatists(w);
		for(int32_t p = 0; p < movement_test::land_count; ++p)
			(void)c.create_core(prov(p), identity(3));
		for(int32_t p = 0; p < movement_test::land_count; p += 2)
			hold(w, p, f);
		for(int32_t i = 0; i < 200; ++i)
			(void)add_rebel_army(w, f, (i * 3) % movement_test::land_count);
		parallel::set_worker_count(workers);
		rebel::update_armies(w.s());
		parallel::set_worker_count(0);
		std::vector<int32_t> out;
		for(auto a : c.army_range()) {
			auto const path = path_of(w.s(), a);
			out.push_back(path.empty() ? -1 : path[0]);
			out.push_back(int32_t(c.army.arrival_time[a].value));
		}
		return out;
	};
	auto const one = run(1);
	EXPECT_EQ(one, run(4));
	int32_t moved = 0;
	for(size_t i = 0; i < one.size(); i += 2)
		moved += one[i] >= 0 ? 1 : 0;
	EXPECT_GT(moved, 50);
}

// Nation 0 is a player's; its idle hunters in provinces it controls go after the rebels in its provinces.
TEST(rebel_hunters, the_first_hunter_goes_to_the_nearest_target_only) {
	world w;
	auto& c = w.con();
	place_provinces(w);
	c.nation.is_player_controlled.set(nation(0), true);
	auto const f = add_separatists(w);
	for(int32_t p : {3, 2, 1})
		(void)add_rebel_army(w, f, p);
	auto const hunter = add_army(w.s(), nation(0), 0, {infantry});
	c.army.is_rebel_hunter.set(hunter, true);
	c.army.ai_province[hunter] = prov(0);
	c.army.dig_in[hunter] = 2;

	rebel::update_rebel_hunters(w.s());

	EXPECT_EQ(path_of(w.s(), hunter), std::vector<int32_t>{1});
	EXPECT_EQ(c.army.arrival_time[hunter], military::army_arrival_time(w.s(), hunter, prov(1)));
	EXPECT_EQ(c.army.dig_in[hunter], 0);
}

// A target whose position is not a number (a damaged save) sorts below every other, so the order stays
// total: the hunter goes there first.
TEST(rebel_hunters, a_target_at_a_position_that_is_no_number_comes_first) {
	world w;
	auto& c = w.con();
	place_provinces(w);
	c.nation.is_player_controlled.set(nation(0), true);
	auto const f = add_separatists(w);
	for(int32_t p : {3, 2, 1})
		(void)add_rebel_army(w, f, p);
	c.province.mid_point_b[prov(3)] = glm::vec3(std::nanf(""), 0.0f, 0.0f);
	auto const hunter = add_army(w.s(), nation(0), 0, {infantry});
	c.army.is_rebel_hunter.set(hunter, true);
	c.army.ai_province[hunter] = prov(0);

	rebel::update_rebel_hunters(w.s());

	EXPECT_EQ(path_of(w.s(), hunter), (std::vector<int32_t>{1, 2, 3}));
}

TEST(rebel_hunters, two_hunters_for_two_targets_and_only_players_hunt) {
	for(bool player : {true, false}) {
		world w;
		auto& c = w.con();
		place_provinces(w);
		c.nation.is_player_controlled.set(nation(0), player);
		auto const f = add_separatists(w);
		hold(w, 3, f); // held by rebels, no army there
		(void)add_rebel_army(w, f, 1);
		auto const near = add_army(w.s(), nation(0), 0, {infantry});
		auto const far = add_army(w.s(), nation(0), 0, {infantry});
		for(auto a : {near, far}) {
			c.army.is_rebel_hunter.set(a, true);
			c.army.ai_province[a] = prov(0);
		}
		rebel::update_rebel_hunters(w.s());
		if(player) {
			// Target 1 first (nearest to the first hunter): equal hunters by lower id, so `near` goes to 1
			// and `far` to 3.
			EXPECT_EQ(path_of(w.s(), near), std::vector<int32_t>{1});
			EXPECT_EQ(path_of(w.s(), far), (std::vector<int32_t>{1, 2, 3}));
		} else {
			EXPECT_TRUE(path_of(w.s(), near).empty());
			EXPECT_TRUE(path_of(w.s(), far).empty());
		}
	}
}

// A hunter with nothing to hunt goes home when it stands in a province its owner controls; one in an
// occupied province stays.
TEST(rebel_hunters, idle_hunters_go_home_unless_the_province_is_occupied) {
	for(bool occupied : {false, true}) {
		world w;
		auto& c = w.con();
		place_provinces(w);
		auto const a = add_army(w.s(), nation(0), 2, {infantry});
		c.army.is_rebel_hunter.set(a, true);
		c.army.ai_province[a] = prov(0);
		if(occupied)
			c.province_control_set_nation(prov(2), nation(1));
		rebel::update_rebel_hunters(w.s());
		EXPECT_EQ(path_of(w.s(), a), occupied ? std::vector<int32_t>{} : (std::vector<int32_t>{1, 0})) << occupied;
	}
}

// A hunter sent on from where it stands takes the nearest target other than its own province, and
// goes home when nothing is left to hunt.
TEST(rebel_hunters, a_hunter_sent_on_skips_its_own_province_and_else_goes_home) {
	world w;
	auto& c = w.con();
	place_provinces(w);
	c.nation.is_player_controlled.set(nation(0), true);
	auto const f = add_separatists(w);
	auto const here = add_rebel_army(w, f, 2);
	(void)add_rebel_army(w, f, 3);
	auto const hunter = add_army(w.s(), nation(0), 2, {infantry});
	c.army.is_rebel_hunter.set(hunter, true);
	c.army.ai_province[hunter] = prov(0);
	c.army.dig_in[hunter] = 2;
	military::send_rebel_hunter(w.s(), hunter, prov(2));
	EXPECT_EQ(path_of(w.s(), hunter), std::vector<int32_t>{3});
	EXPECT_EQ(c.army.arrival_time[hunter], military::army_arrival_time(w.s(), hunter, prov(3)));
	EXPECT_EQ(c.army.dig_in[hunter], 0);

	// Only its own province holds rebels: it goes home.
	c.army.path.assign(hunter, std::span<dcon::province_id const>{});
	for(auto a : c.army_location_of_location(prov(3)))
		if(a != hunter && a != here)
			c.army_set_location(a, prov(2));
	military::send_rebel_hunter(w.s(), hunter, prov(2));
	EXPECT_EQ(path_of(w.s(), hunter), (std::vector<int32_t>{1, 0}));
}

// A faction field left unset matches no province, not the provinces without pops (no dominant
// culture or religion).
TEST(rebel_armies, an_unset_faction_field_matches_no_province) {
	for(uint8_t area : {rebel::area_culture, rebel::area_religion, rebel::area_culture_group, rebel::area_nation_culture}) {
		world w;
		auto& c = w.con();
		auto const f = add_separatists(w, rebel::independence_culture, area);
		c.rebel_faction.primary_culture[f] = dcon::culture_id{};
		c.rebel_faction.defection_target[f] = dcon::national_identity_id{};
		EXPECT_FALSE(rebel::province_in_faction_area(w.s(), prov(1), f)) << int(area);
	}
}

} // namespace rebels_armies_test
