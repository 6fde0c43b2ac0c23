// The computer players' fleets: scrapping, ship orders, home ports and the navies' state machine.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/ai/navies.hpp"
#include "commands/economy.hpp"
#include "tests/simulation/day_worlds.hpp"

namespace ai_navies_test {

namespace {

// A small coast. Land 0-4, sea 5-11 (a chain 5-6-...-11). Nation 0 owns 0, 1 (capital, inland) and 2;
// ports 0 (on sea 5) and 2 (on sea 6). Nation 1 owns 3 (inland) and 4 (capital, a port on sea 11).
// Nation 2 and 3 own nothing. Land adjacencies 0-1 (100), 1-2 (50), 2-3, 3-4 (100); ports touch
// their sea (10); seas touch their neighbours (100).
inline constexpr int32_t land_count = 5;
// Provinces are numbered with land first, so an index from land_count up is sea. make_coast and
// the expected paths below use the raw numbers; inserting a province would shift nearly every
// expectation in these tests.
inline constexpr int32_t province_count = 12;
inline constexpr int32_t nation_count = 4;

// The values are used directly as unit type indices, so each must match the slot that make_coast
// defines for it. Order matters too: the ironclad comes before the monitor, which has the same
// hull, and the scrapping test expects the earlier one to be kept.
enum : int32_t {
	t_army_base = 0,
	t_navy_base = 1,
	t_infantry = 2,
	t_old_transport = 3, // hull 1
	t_transport = 4,     // hull 2
	t_old_frigate = 5,   // light, hull 1
	t_frigate = 6,       // light, hull 3
	t_ironclad = 7,      // big, hull 5
	t_monitor = 8,       // big, hull 5: ties the earlier ironclad
	t_dreadnought = 9,   // big, hull 10, locked
	t_count = 10
};

dcon::nation_id nation(int32_t i) {
	return dcon::nation_id::from_index(i);
}
dcon::province_id prov(int32_t i) {
	return dcon::province_id::from_index(i);
}
dcon::unit_type_id unit(int32_t i) {
	return dcon::unit_type_id::from_index(i);
}

// Returns a reference into the container, so a test sets a port's base level by assigning to the
// call.
uint8_t& naval_base(sys::state& ws, int32_t p) {
	return ws.container.province.building_level.get(prov(p),
		dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base)));
}

// The point lies on the unit circle in the z = 0 plane, so two provinces are as far apart as their
// angles differ. Distance to the capital can therefore be arranged with one number per province.
void place(sys::state& ws, int32_t p, float angle) {
	ws.container.province.mid_point_b[prov(p)] = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
}

std::unique_ptr<sys::state> make_coast() {
	auto ws = sys::make_state();
	auto& c = ws->container;
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_national_identity();
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < province_count; ++i)
		(void)c.create_province();
	// Every index from 5 up counts as sea from here on. Ownership, control and region are set for
	// the land provinces alone.
	ws->province_definitions.first_sea_province = prov(land_count);

	auto& md = ws->military_definitions;
	md.army_base_type = unit(t_army_base);
	md.navy_base_type = unit(t_navy_base);
	md.infantry = unit(t_infantry);
	md.unit_definitions.assign(t_count, military::unit_definition{});
	// The hull value ranks ships within a class, and the score is the naval supply one ship uses.
	// A transport costs 1, the newer frigate 3 and an ironclad 5, which are the numbers the order
	// tests calculate with.
	auto define = [&](int32_t t, military::unit_type cls, bool land, float hull, int32_t score) {
		auto& d = md.unit_definitions[size_t(t)];
		d.type = cls;
		d.is_land = land;
		d.defence_or_hull = hull;
		d.supply_consumption_score = score;
		d.maximum_speed = 5.0f;
		d.attack_or_gun_power = 1.0f;
		d.discipline_or_evasion = 1.0f;
	};
	define(t_army_base, military::unit_type::infantry, true, 0.0f, 0);
	define(t_navy_base, military::unit_type::light_ship, false, 0.0f, 0);
	// The two base types are switched off, so they cannot turn up as the best infantry or the best
	// light ship.
	md.unit_definitions[t_army_base].active = false;
	md.unit_definitions[t_navy_base].active = false;
	define(t_infantry, military::unit_type::infantry, true, 1.0f, 0);
	define(t_old_transport, military::unit_type::transport, false, 1.0f, 1);
	define(t_transport, military::unit_type::transport, false, 2.0f, 1);
	define(t_old_frigate, military::unit_type::light_ship, false, 1.0f, 1);
	define(t_frigate, military::unit_type::light_ship, false, 3.0f, 3);
	define(t_ironclad, military::unit_type::big_ship, false, 5.0f, 5);
	define(t_monitor, military::unit_type::big_ship, false, 5.0f, 5);
	define(t_dreadnought, military::unit_type::big_ship, false, 10.0f, 5);
	// Inactive in the definitions means locked for every nation, until a test sets the nation's
	// own active_unit flag. That lets one world serve both the locked and the unlocked case.
	md.unit_definitions[t_dreadnought].active = false;

	ws->start_date = 0;
	ws->current_date = sys::date(uint32_t(1000));

	int32_t const owner_of[land_count] = {0, 0, 0, 1, 1};
	for(int32_t p = 0; p < land_count; ++p) {
		c.province_ownership_set_nation(prov(p), nation(owner_of[p]));
		c.province_control_set_nation(prov(p), nation(owner_of[p]));
		// Regions are numbered owner + 1, so nation 0's land is region 1 and nation 1's is region
		// 2. All of nation 0's ports thus start in the same region as its capital.
		c.province.connected_region_id[prov(p)] = uint16_t(owner_of[p] + 1);
	}
	for(int32_t n = 0; n < nation_count; ++n) {
		(void)c.try_create_identity_holder(nation(n), dcon::national_identity_id::from_index(n));
		// The count is taken from the ownership rows just written, so this loop has to follow the
		// one that hands out the land.
		c.nation.owned_province_count[nation(n)] = uint16_t(c.province_ownership_of_nation(nation(n)).size());
	}
	c.nation.capital[nation(0)] = prov(1);
	c.nation.capital[nation(1)] = prov(4);
	// Port totals are plain numbers here, not derived from is_coast. They must agree with the
	// coast set up below: ports 0 and 2 for nation 0, port 4 for nation 1. A test may change the
	// total alone to stage a nation without ports.
	c.nation.total_ports[nation(0)] = 2;
	c.nation.total_ports[nation(1)] = 1;

	auto adjacent = [&](int32_t a, int32_t b, float distance, uint8_t type) {
		auto const adj = c.create_province_adjacency(prov(a), prov(b));
		c.province_adjacency.distance[adj] = distance;
		c.province_adjacency.type[adj] = type;
	};
	adjacent(0, 1, 100.0f, 0);
	adjacent(1, 2, 50.0f, 0);
	adjacent(2, 3, 100.0f, 0);
	adjacent(3, 4, 100.0f, 0);
	// A port needs three things that agree: a link to its sea, port_to naming that sea, and the
	// coast flag. The flag is what the home port test clears to take a port out of the running.
	for(auto [port, sea] : {std::pair{0, 5}, std::pair{2, 6}, std::pair{4, 11}}) {
		adjacent(port, sea, 10.0f, 4);
		c.province.port_to[prov(port)] = prov(sea);
		c.province.is_coast.set(prov(port), true);
	}
	// Links 5-6 up to 10-11, so the sea is a single chain and there is exactly one shortest route
	// between any two seas. This is why the tests can spell out whole paths.
	for(int32_t s = 5; s < 11; ++s)
		adjacent(s, s + 1, 100.0f, 0);
	// Along a line; the capital 1 lies nearer to port 2 than to port 0.
	float const angles[province_count] = {0.0f, 0.3f, 0.35f, 0.5f, 0.6f, 0.05f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.65f};
	// The capital sits at angle 0.3, port 2 at 0.35 and port 0 at 0.0. Port 2 is thus 0.05 away
	// and port 0 is 0.3 away, which decides both the home port and the order in which ports
	// receive ships.
	for(int32_t p = 0; p < province_count; ++p)
		place(*ws, p, angles[p]);

	// Sizing comes after all types are defined and before the per-nation stats are filled. Those
	// stats are copied from the definitions, so a test that edits a definition afterwards changes
	// the definition alone and not the nations' copies.
	dcon::size_all_arrays(*ws);
	for(int32_t n = 0; n < nation_count; ++n)
		for(int32_t t = 0; t < t_count; ++t)
			c.nation.unit_stats.get(nation(n), unit(t)) = md.unit_definitions[size_t(t)];
	return ws;
}

// Each ship starts at full strength, and no path or arrival time is set, so the navy counts as
// standing still. An empty type list gives a navy without ships, which one test fills by hand.
dcon::navy_id add_navy(sys::state& ws, int32_t n, int32_t p, std::initializer_list<int32_t> types, uint8_t state = 0) {
	auto& c = ws.container;
	auto const v = c.create_navy();
	c.navy_control_set_controller(v, nation(n));
	c.navy_set_location(v, prov(p));
	for(int32_t t : types) {
		auto const s = c.create_ship();
		c.ship.type[s] = unit(t);
		c.ship.strength[s] = 1.0f;
		c.ship_set_navy(s, v);
	}
	c.navy.ai_activity[v] = state;
	return v;
}

// A destination of -1 leaves ai_province unset, which is how a test stages an army that has
// nowhere to go.
dcon::army_id add_army(sys::state& ws, int32_t n, int32_t p, uint8_t state, int32_t destination = -1) {
	auto& c = ws.container;
	auto const a = c.create_army();
	c.army_control_set_controller(a, nation(n));
	c.army_set_location(a, prov(p));
	auto const r = c.create_regiment();
	c.regiment.type[r] = unit(t_infantry);
	c.regiment.strength[r] = 1.0f;
	c.regiment_set_army(r, a);
	c.army.ai_activity[a] = state;
	if(destination >= 0)
		c.army.ai_province[a] = prov(destination);
	return a;
}

// Controller and position are read from the navy, so the navy must already have both. The army is
// placed in the navy's province as well as linked to it.
dcon::army_id add_army_aboard(sys::state& ws, dcon::navy_id v, uint8_t state, int32_t destination) {
	auto& c = ws.container;
	auto const n = c.navy_control.controller[v].index();
	auto const a = add_army(ws, n, c.navy_location.location[v].index(), state, destination);
	c.army_set_navy(a, v);
	return a;
}

// The participants and the is_at_war flags are written separately, since creating the rows here is
// not relied on to raise the flags. Tests later clear just the flag to stage peace.
void make_war(sys::state& ws, int32_t attacker, int32_t defender) {
	auto& c = ws.container;
	auto const w = c.create_war();
	c.war_participant.is_attacker.set(c.create_war_participant(w, nation(attacker)), true);
	c.war_participant.is_attacker.set(c.create_war_participant(w, nation(defender)), false);
	c.nation.is_at_war.set(nation(attacker), true);
	c.nation.is_at_war.set(nation(defender), true);
}

// The provinces still to visit, in travel order.
template<typename Id>
std::vector<int32_t> path_of(sys::state const& ws, Id unit) {
	std::vector<int32_t> out;
	std::span<dcon::province_id const> steps;
	if constexpr(std::is_same_v<Id, dcon::navy_id>)
		steps = ws.container.navy.path.get(unit);
	else
		steps = ws.container.army.path.get(unit);
	// Paths are stored backwards, with the next step at the end. A route 7, 6, 2 lies in memory as
	// 2, 6, 7, so reading from the end gives travel order.
	for(auto it = steps.end(); it != steps.begin();)
		out.push_back((--it)->index());
	return out;
}

// The ship types of the navy, in list order.
std::vector<int32_t> ships_of(sys::state const& ws, dcon::navy_id v) {
	std::vector<int32_t> out;
	for(auto s : ws.container.navy_membership_of_navy(v))
		out.push_back(ws.container.ship.type[dcon::ship_id(s)].index());
	// Sorted by type index, so an expected list is written in enum order and does not depend on
	// how the membership list is arranged or on the order in which ships joined.
	std::sort(out.begin(), out.end());
	return out;
}

// Every naval construction of nation 0 as (province, type), in row order.
std::vector<std::pair<int32_t, int32_t>> orders(sys::state const& ws) {
	// Nothing frees a construction in these tests, so row order is the order in which the ships
	// were ordered. Comparing the whole list therefore checks the sequence of types and ports as
	// well as the amounts.
	std::vector<std::pair<int32_t, int32_t>> out;
	auto const& c = ws.container;
	for(auto nc : c.province_naval_construction_range())
		if(c.province_naval_construction.nation[nc] == nation(0))
			out.emplace_back(c.province_naval_construction.province[nc].index(), c.province_naval_construction.type[nc].index());
	return out;
}

// Stops the navy where it is, as if it had arrived.
void arrive(sys::state& ws, dcon::navy_id v, int32_t p) {
	// The path and the arrival time are both cleared because update_navies passes over a navy with
	// an arrival time ahead of it. Left in place, the navy would look as if it were still sailing
	// and the next step would do nothing.
	auto& c = ws.container;
	c.navy_set_location(v, prov(p));
	c.navy.path.resize(v, 0);
	c.navy.arrival_time[v] = sys::date{};
}

namespace state = ai::navy_activity;

// ---- home ports ----------------------------------------------------------------------------------

TEST(ai_navies, home_port_is_the_largest_base_then_the_nearest_then_the_first) {
	struct row {
		char const* name;
		uint8_t base0, base2;
		bool port0_held_by_enemy;
		bool equal_distance;
		bool no_coast;
		int32_t expected;
	};
	// The rows test the tie-breaks in order. With bases 2 and 1, port 0 wins although it is 0.3
	// from the capital against 0.05; with equal bases distance decides; with both equal the first
	// owned port is taken.
	row const rows[] = {
		{"equal bases: the port nearer the capital", 0, 0, false, false, false, 2},
		{"the larger base wins over distance", 2, 1, false, false, false, 0},
		{"equal bases and distance: first owned", 1, 1, false, true, false, 0},
		{"a port held by another nation does not count", 3, 0, true, false, false, 2},
		{"no coastal province: none", 0, 0, false, false, true, -1},
	};
	for(auto const& r : rows) {
		auto ws = make_coast();
		auto& c = ws->container;
		naval_base(*ws, 0) = r.base0;
		naval_base(*ws, 2) = r.base2;
		if(r.port0_held_by_enemy)
			c.province_control_set_nation(prov(0), nation(1));
		// Giving port 2 the same point as port 0 makes the distances exactly equal, so just the
		// order of ownership is left to decide.
		if(r.equal_distance)
			c.province.mid_point_b[prov(2)] = c.province.mid_point_b[prov(0)];
		if(r.no_coast) {
			c.province.is_coast.set(prov(0), false);
			c.province.is_coast.set(prov(2), false);
		}
		// An expected -1 stands for the invalid province id, which best_home_port returns when no
		// province qualifies.
		auto const expected = r.expected < 0 ? dcon::province_id{} : prov(r.expected);
		EXPECT_EQ(ai::best_home_port(*ws, nation(0)), expected) << r.name;
	}
}

TEST(ai_navies, home_ports_are_kept_for_computer_nations_that_own_land) {
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.is_player_controlled.set(nation(1), true);
	// Province 3 is inland, so it could never be chosen as a home port. If it is still there after
	// the update, the nation was really skipped and not given the same answer again.
	c.nation.ai_home_port[nation(1)] = prov(3);
	c.nation.ai_home_port[nation(3)] = prov(3);
	ai::update_home_ports(*ws);
	EXPECT_EQ(c.nation.ai_home_port[nation(0)], prov(2));
	EXPECT_EQ(c.nation.ai_home_port[nation(1)], prov(3)) << "a player's nation is left alone";
	EXPECT_EQ(c.nation.ai_home_port[nation(3)], prov(3)) << "a nation without land is left alone";
}

// ---- scrapping -----------------------------------------------------------------------------------

TEST(ai_navies, outdated_ships_are_scrapped_except_transports_carrying_armies) {
	auto ws = make_coast();
	auto& c = ws->container;
	// One ship of every type, idle in port, so each class has to be cut down to its best: the
	// transport with hull 2, the frigate with hull 3 and the ironclad with hull 5.
	auto const idle = add_navy(*ws, 0, 0,
		{t_old_transport, t_transport, t_old_frigate, t_frigate, t_ironclad, t_monitor, t_dreadnought});
	// The army aboard protects the transport but not its escorts. The old transport stays although
	// a better type exists, while the old frigate and the monitor in the same navy still go.
	auto const carrying = add_navy(*ws, 0, 5, {t_old_transport, t_old_frigate, t_monitor});
	(void)add_army_aboard(*ws, carrying, 4, 2);
	auto const fighting = add_navy(*ws, 0, 6, {t_old_frigate});
	// This frigate is as outdated as the others and survives because its navy is in a battle.
	c.navy_set_battle(fighting, c.create_naval_battle());
	auto const theirs = add_navy(*ws, 1, 11, {t_old_frigate, t_frigate});
	ai::scrap_obsolete_ships(*ws);
	// The dreadnought is locked for nation 0, so the ironclad is its best big ship and the dreadnought
	// goes with the rest; the monitor only ties the ironclad.
	EXPECT_EQ(ships_of(*ws, idle), (std::vector<int32_t>{t_transport, t_frigate, t_ironclad}));
	EXPECT_EQ(ships_of(*ws, carrying), std::vector<int32_t>{t_old_transport});
	EXPECT_EQ(ships_of(*ws, fighting), std::vector<int32_t>{t_old_frigate});
	EXPECT_EQ(ships_of(*ws, theirs), std::vector<int32_t>{t_frigate});
	// Counting valid ids over the whole table shows that the ships were deleted and not merely
	// taken out of their navies. 13 were created; 4 go from the idle navy, 2 from the carrying one
	// and 1 from nation 1, which leaves 6.
	int32_t rows_in_use = 0;
	for(uint32_t i = 0; i < c.ship_size(); ++i)
		rows_in_use += c.ship_is_valid(dcon::ship_id::from_index(int32_t(i))) ? 1 : 0;
	EXPECT_EQ(rows_in_use, 6) << "the seven scrapped ships are freed";
}

TEST(ai_navies, an_unlocked_better_type_makes_the_old_one_obsolete) {
	auto ws = make_coast();
	auto& c = ws->container;
	// The nation's own flag outweighs the inactive definition. With hull 10 available, the
	// ironclad with hull 5 is no longer the best big ship.
	c.nation.active_unit.set(nation(0), unit(t_dreadnought), true);
	auto const v = add_navy(*ws, 0, 0, {t_ironclad, t_dreadnought});
	ai::scrap_obsolete_ships(*ws);
	EXPECT_EQ(ships_of(*ws, v), std::vector<int32_t>{t_dreadnought});
}

TEST(ai_navies, who_scraps_what) {
	struct row {
		char const* name;
		void (*setup)(sys::state&);
		std::vector<int32_t> left;
	};
	row const rows[] = {
		{"a nation at war scraps nothing", [](sys::state& ws) { make_war(ws, 0, 1); },
			{t_old_transport, t_old_frigate, t_frigate}},
		{"a player's nation scraps nothing",
			[](sys::state& ws) { ws.container.nation.is_player_controlled.set(nation(0), true); },
			{t_old_transport, t_old_frigate, t_frigate}},
		{"a nation without ports scraps every ship", [](sys::state& ws) { ws.container.nation.total_ports[nation(0)] = 0; },
			{}},
	};
	for(auto const& r : rows) {
		auto ws = make_coast();
		// The navy exists before the setup runs and always includes the up-to-date frigate. In the
		// row without ports even that one goes, which separates scrapping everything from
		// scrapping what is outdated.
		auto const v = add_navy(*ws, 0, 5, {t_old_transport, t_old_frigate, t_frigate});
		r.setup(*ws);
		ai::scrap_obsolete_ships(*ws);
		EXPECT_EQ(ships_of(*ws, v), r.left) << r.name;
		EXPECT_TRUE(ws->container.navy_is_valid(v)) << r.name << ": the navy stays, even empty";
	}
}

// ---- ship orders ---------------------------------------------------------------------------------

TEST(ai_navies, ships_are_ordered_from_the_supply_nearest_ports_first) {
	// Supply 30, no ships. Transports while 3 T < 30: one per port (T = 2, N = 2). R = 30 - 2 - 0 - 0 - 2
	// = 26; B' = L' = 1: frigates (3) from 13: 2; ironclads (5) from 13: 2. Port 2 is nearer the capital.
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.naval_supply_points[nation(0)] = 30;
	ai::build_ships(*ws);
	using o = std::pair<int32_t, int32_t>;
	// Classes come in the order transports, light ships, big ships, and within each the port
	// nearest the capital goes first. A port takes one ship of each type per run: 13 supply would
	// pay for four frigates at 3 each, yet two are ordered.
	EXPECT_EQ(orders(*ws), (std::vector<o>{{2, t_transport}, {0, t_transport}, {2, t_frigate}, {0, t_frigate},
								  {2, t_ironclad}, {0, t_ironclad}}));
	// Each order is held against the check behind the player's own command, so the computer
	// players gain no right to build that a player lacks.
	for(auto [p, t] : orders(*ws))
		EXPECT_TRUE(command::can_start_naval_unit_construction(*ws, nation(0), { prov(p), unit(t) }))
			<< "a player could order the same ship in province " << p;
	// Nation 1 has no naval supply: 3 T < 0 fails, so it orders transports towards ten, one per port
	// (it has one), and nothing else.
	auto const theirs = c.province_naval_construction_of_nation(nation(1));
	// An assertion that ends the test is needed here, because the next lines read the first
	// element.
	ASSERT_EQ(theirs.size(), 1u);
	EXPECT_EQ(c.province_naval_construction.province[theirs[0]], prov(4));
	EXPECT_EQ(c.province_naval_construction.type[theirs[0]], unit(t_transport));
}

TEST(ai_navies, each_class_takes_the_share_of_the_other_classes_supply) {
	// Two ironclads (B = 10), no light ship (L' = 1), supply 40. Transports: 2 (T = 2, N = 2).
	// R = 40 - 2 - 10 - 0 - 2 = 26: frigates from 26 x 10 / 11 = 23, ironclads from 26 x 1 / 11 = 2.
	auto ws = make_coast();
	ws->container.nation.naval_supply_points[nation(0)] = 40;
	(void)add_navy(*ws, 0, 0, {t_ironclad, t_ironclad});
	ai::build_ships(*ws);
	using o = std::pair<int32_t, int32_t>;
	// Both frigates fit, as 3 + 3 = 6 is within 23. The big ships' share of 2 is below the 5 an
	// ironclad costs, so none is ordered. A fleet heavy in one class is thereby steered towards
	// the other.
	EXPECT_EQ(orders(*ws), (std::vector<o>{{2, t_transport}, {0, t_transport}, {2, t_frigate}, {0, t_frigate}}));
}

TEST(ai_navies, transports_fill_a_third_of_the_supply_or_the_fleet_up_to_ten) {
	struct row {
		char const* name;
		uint16_t supply;
		int32_t present;
		int32_t ordered;
	};
	// Two limits apply, and a transport is ordered while either leaves room. With supply 30 and
	// nine present, 27 < 30 allows one; at ten, 30 < 30 fails and the count of ten is reached.
	// With supply 24 and eight present, 24 < 24 already fails, but the count allows two more. The
	// two ports cap every row at two.
	row const rows[] = {
		{"none yet: one per port", 30, 0, 2},
		{"3 T reaches the supply after one", 30, 9, 1},
		{"already a third: still up to ten", 24, 9, 1},
		{"already a third with eight: two", 24, 8, 2},
		{"ten already: none", 24, 10, 0},
		{"a tiny supply still gets transports", 3, 1, 2},
	};
	for(auto const& r : rows) {
		auto ws = make_coast();
		ws->container.nation.naval_supply_points[nation(0)] = r.supply;
		std::vector<int32_t> fleet(size_t(r.present), t_transport);
		// The navy starts empty and is filled in a loop, because add_navy takes an initializer
		// list, whose length cannot come from a row at run time.
		auto const v = add_navy(*ws, 0, 0, {});
		for(int32_t t : fleet) {
			auto const s = ws->container.create_ship();
			ws->container.ship.type[s] = unit(t);
			ws->container.ship_set_navy(s, v);
		}
		ai::build_ships(*ws);
		// Only transports are counted, since the larger supplies also bring orders for warships.
		int32_t transports = 0;
		for(auto [p, t] : orders(*ws))
			transports += t == t_transport ? 1 : 0;
		EXPECT_EQ(transports, r.ordered) << r.name;
	}
}

TEST(ai_navies, ports_that_cannot_take_a_type_are_passed_over) {
	// Ironclads need a naval base of 1 (port 0 has one); frigates may not be built overseas, and port 2
	// lies on another continent and in another region than the capital.
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.naval_supply_points[nation(0)] = 30;
	// The building limits are changed in the shared definitions after the world is built, so
	// build_ships has to read them there and not from the nations' stats.
	ws->military_definitions.unit_definitions[t_ironclad].min_port_level = 1;
	ws->military_definitions.unit_definitions[t_frigate].can_build_overseas = false;
	naval_base(*ws, 0) = 1;
	// Port 2 has to differ from the capital in both continent and region to be staged as overseas;
	// the ownership stays with nation 0.
	c.province.continent[prov(2)] = dcon::modifier_id::from_index(3);
	c.province.connected_region_id[prov(2)] = 9;
	ai::build_ships(*ws);
	using o = std::pair<int32_t, int32_t>;
	// The share of a port that drops out is not moved elsewhere. The 13 supply for frigates would
	// pay for more, but port 0 still receives one frigate and one ironclad.
	EXPECT_EQ(orders(*ws), (std::vector<o>{{2, t_transport}, {0, t_transport}, {0, t_frigate}, {0, t_ironclad}}));
}

TEST(ai_navies, nations_that_may_not_order_ships_do_not) {
	struct row {
		char const* name;
		void (*setup)(sys::state&);
		size_t expected;
	};
	row const rows[] = {
		{"free to order", [](sys::state&) {}, 6},
		{"a naval construction under way",
			[](sys::state& ws) {
				auto& c = ws.container;
				// The expected 1 in this row is this construction itself: a single unfinished ship
				// keeps the nation from ordering anything more.
				c.province_naval_construction.type[c.create_province_naval_construction(prov(0), nation(0))] = unit(t_frigate);
			},
			1},
		{"player-controlled", [](sys::state& ws) { ws.container.nation.is_player_controlled.set(nation(0), true); }, 0},
		{"disarmed until tomorrow",
			[](sys::state& ws) { ws.container.nation.disarmed_until[nation(0)] = ws.current_date + 1; }, 0},
		{"disarmed until today", [](sys::state& ws) { ws.container.nation.disarmed_until[nation(0)] = ws.current_date; },
			6},
	};
	for(auto const& r : rows) {
		auto ws = make_coast();
		ws->container.nation.naval_supply_points[nation(0)] = 30;
		r.setup(*ws);
		ai::build_ships(*ws);
		EXPECT_EQ(ws->container.province_naval_construction_of_nation(nation(0)).size(), r.expected) << r.name;
	}
}

TEST(ai_navies, a_full_construction_table_stops_the_orders) {
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.naval_supply_points[nation(0)] = 30;
	// Creation returns an invalid id once the table is full, and that ends the loop. Every row
	// then belongs to nation 1, so a single order by nation 0 would show up below.
	while(auto nc = c.create_province_naval_construction(prov(4), nation(1)))
		c.province_naval_construction.type[nc] = unit(t_frigate);
	auto const size = c.province_naval_construction_size();
	ai::build_ships(*ws);
	EXPECT_EQ(c.province_naval_construction_size(), size);
	EXPECT_TRUE(c.province_naval_construction_of_nation(nation(0)).empty());
}

// ---- the state machine ---------------------------------------------------------------------------

TEST(ai_navies, an_unassigned_navy_sails_home_and_settles_there) {
	auto ws = make_coast();
	auto& c = ws->container;
	// The home port is written directly, so these tests do not depend on update_home_ports having
	// run first.
	c.nation.ai_home_port[nation(0)] = prov(2);
	auto const v = add_navy(*ws, 0, 8, {t_frigate}, state::unassigned);
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::returning_home);
	EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{7, 6, 2}));
	EXPECT_GT(c.navy.arrival_time[v], ws->current_date);

	ai::update_navies(*ws);
	EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{7, 6, 2})) << "a moving navy is left alone";

	arrive(*ws, v, 2);
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::in_home_port);

	// Driven off to sea it forgets its post, then goes home again.
	arrive(*ws, v, 6);
	// Each call makes one change of state. The first call only notices that the navy is not at its
	// post and clears the state; the next one gives it the route home.
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::unassigned);
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::returning_home);
	EXPECT_EQ(path_of(*ws, v), std::vector<int32_t>{2});
}

TEST(ai_navies, a_navy_at_home_joins_the_largest_fleet_there) {
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.ai_home_port[nation(0)] = prov(2);
	auto const small = add_navy(*ws, 0, 2, {t_frigate}, state::in_home_port);
	auto const first_large = add_navy(*ws, 0, 2, {t_frigate, t_ironclad}, state::in_home_port);
	// Two ships, like the fleet before it, so the tie must go to the one created first. The
	// ironclad makes no difference, as size is the number of ships.
	auto const second_large = add_navy(*ws, 0, 2, {t_frigate, t_frigate}, state::in_home_port);
	(void)add_navy(*ws, 1, 2, {t_ironclad, t_ironclad, t_ironclad}, state::in_home_port); // another nation's
	auto const back = add_navy(*ws, 0, 2, {t_transport}, state::returning_from_mission);
	auto const army = add_army_aboard(*ws, back, 4, 1);
	ai::update_navies(*ws);
	// The merged navy remains as an empty shell; its ships and the army aboard have moved to the
	// fleet it joined.
	EXPECT_TRUE(c.navy_membership_of_navy(back).empty());
	EXPECT_EQ(ships_of(*ws, first_large), (std::vector<int32_t>{t_transport, t_frigate, t_ironclad}));
	EXPECT_EQ(c.army_transport.navy[army], first_large);
	EXPECT_EQ(ships_of(*ws, second_large).size(), 2u);
	EXPECT_EQ(ships_of(*ws, small).size(), 1u);

	EXPECT_FALSE(ai::merge_navy_in_port(*ws, first_large, prov(5), nation(0))) << "no fleet of the nation there";
}

TEST(ai_navies, the_largest_sound_fleet_hunts_the_nearest_enemy_four_provinces_at_a_time) {
	auto ws = make_coast();
	auto& c = ws->container;
	make_war(*ws, 0, 1);
	c.nation.ai_home_port[nation(0)] = prov(0);
	// Two ships against the single frigate in port 2 make this the largest fleet. The nations'
	// used supply is zero on both sides, which shows that an equal enemy does not hold the hunt
	// back.
	auto const v = add_navy(*ws, 0, 0, {t_frigate, t_ironclad}, state::in_home_port);
	(void)add_navy(*ws, 0, 2, {t_frigate}, state::in_home_port);
	(void)add_navy(*ws, 1, 4, {t_frigate}); // in port 4: met at sea 11
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::hunting);
	// The whole way to sea 11 is seven steps, and the order is cut after four. The hunter
	// therefore stops at sea 8 and picks its target afresh, which the next part relies on.
	EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{5, 6, 7, 8}));

	// On its next look the enemy stands nearer, at sea 9; then it is where the hunter is.
	arrive(*ws, v, 8);
	auto const nearer = add_navy(*ws, 1, 9, {t_frigate});
	ai::update_navies(*ws);
	EXPECT_EQ(path_of(*ws, v), std::vector<int32_t>{9});
	arrive(*ws, v, 9);
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::hunting);
	EXPECT_TRUE(c.navy.path.get(v).empty()) << "the hunter stays with the enemy";
	(void)nearer;

	// Peace: home.
	c.nation.is_at_war.set(nation(0), false);
	// The war and its participants still exist; clearing the nation's flag is enough to end the
	// hunt. The way home is given in full, five steps here, without the limit of four.
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::returning_from_mission);
	EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{8, 7, 6, 5, 0}));
}

TEST(ai_navies, a_fleet_in_port_does_not_hunt_when) {
	struct row {
		char const* name;
		void (*setup)(sys::state&, dcon::navy_id);
	};
	// The unchanged world meets every condition for a hunt, and each row breaks exactly one. A row
	// added here should do the same, or it will not show which condition stopped the fleet.
	row const rows[] = {
		{"at peace", [](sys::state& ws, dcon::navy_id) { ws.container.nation.is_at_war.set(nation(0), false); }},
		{"a ship is damaged",
			[](sys::state& ws, dcon::navy_id v) {
				// One ship just under half strength keeps the whole fleet in port, although the
				// other ship is undamaged.
				ws.container.ship.strength[dcon::ship_id(ws.container.navy_membership_of_navy(v)[1])] = 0.49f;
			}},
		{"another fleet hunts", [](sys::state& ws, dcon::navy_id) { (void)add_navy(ws, 0, 8, {t_frigate}, state::hunting); }},
		{"another fleet is as large",
			[](sys::state& ws, dcon::navy_id) { (void)add_navy(ws, 0, 2, {t_frigate, t_frigate}, state::in_home_port); }},
		{"the enemy uses more naval supply",
			[](sys::state& ws, dcon::navy_id) {
				// 11 against 10 is enough to hold the fleet back, so the comparison has no margin.
				ws.container.nation.used_naval_supply_points[nation(1)] = 11;
				ws.container.nation.used_naval_supply_points[nation(0)] = 10;
			}},
		{"the enemy has no fleet",
			[](sys::state& ws, dcon::navy_id) { ws.container.navy_control_set_controller(dcon::navy_id::from_index(1), nation(3)); }},
	};
	for(auto const& r : rows) {
		auto ws = make_coast();
		make_war(*ws, 1, 0);
		ws->container.nation.ai_home_port[nation(0)] = prov(0);
		auto const v = add_navy(*ws, 0, 0, {t_frigate, t_ironclad}, state::in_home_port);
		(void)add_navy(*ws, 1, 11, {t_frigate});
		// The setup must run after both navies are created, in this order: the last row addresses
		// the enemy fleet as navy index 1.
		r.setup(*ws, v);
		ai::update_navies(*ws);
		EXPECT_EQ(ws->container.navy.ai_activity[v], state::in_home_port) << r.name;
		EXPECT_TRUE(ws->container.navy.path.get(v).empty()) << r.name;
	}
}

TEST(ai_navies, a_damaged_or_outmatched_hunter_goes_home) {
	for(bool damaged : {true, false}) {
		auto ws = make_coast();
		auto& c = ws->container;
		make_war(*ws, 0, 1);
		c.nation.ai_home_port[nation(0)] = prov(0);
		// The hunter is already at sea 7, so the same two conditions that keep a fleet in port are
		// seen here calling one back.
		auto const v = add_navy(*ws, 0, 7, {t_frigate}, state::hunting);
		(void)add_navy(*ws, 1, 11, {t_frigate});
		if(damaged)
			c.ship.strength[dcon::ship_id(c.navy_membership_of_navy(v)[0])] = 0.25f;
		else
			c.nation.used_naval_supply_points[nation(1)] = 1;
		ai::update_navies(*ws);
		EXPECT_EQ(c.navy.ai_activity[v], state::returning_from_mission) << damaged;
		EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{6, 5, 0})) << damaged;
	}
}

TEST(ai_navies, a_transport_sails_once_every_army_is_aboard) {
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.ai_home_port[nation(0)] = prov(2);
	auto const v = add_navy(*ws, 0, 0, {t_transport, t_transport}, state::awaiting_armies);
	auto const aboard = add_army_aboard(*ws, v, 4, 2);
	// No relation ties this army to the navy. Its nation, its state and its position ashore are
	// what make the navy wait.
	auto const late = add_army(*ws, 0, 1, 5, 2);
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::awaiting_armies) << "waits for the army still ashore";
	EXPECT_TRUE(c.navy.path.get(v).empty());

	c.army_set_navy(late, v);
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::carrying_armies);
	EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{5, 6, 2}));
	(void)aboard;
}

TEST(ai_navies, where_a_transport_sails_for_its_armies_destination) {
	struct row {
		char const* name;
		int32_t destination;
		int32_t location;
		std::vector<int32_t> path;
		uint8_t expected;
	};
	// For the inland province 1, the coast is measured from the destination and not from the ship:
	// port 2 is 50 from it and port 0 is 100, so a navy at sea 5 sails past port 0. Port 4 belongs
	// to nation 1 and is closed in peace, so the route ends at sea 11.
	row const rows[] = {
		{"a coastal province of its own: the port", 2, 0, {5, 6, 2}, state::carrying_armies},
		{"inland: the nearest coast", 1, 5, {6, 2}, state::carrying_armies},
		{"a port it may not enter: the sea before it", 4, 0, {5, 6, 7, 8, 9, 10, 11}, state::carrying_armies},
		{"already there: unload at the next step", 4, 11, {}, state::carrying_armies},
		{"no destination: home", -1, 0, {5, 6, 2}, state::returning_from_mission},
	};
	for(auto const& r : rows) {
		auto ws = make_coast();
		auto& c = ws->container;
		c.nation.ai_home_port[nation(0)] = prov(2);
		auto const v = add_navy(*ws, 0, r.location, {t_transport}, state::awaiting_armies);
		(void)add_army_aboard(*ws, v, 5, r.destination);
		ai::update_navies(*ws);
		// State and path are checked together, because an empty path has to mean that the navy has
		// arrived, with the carrying state kept so that the next step unloads.
		EXPECT_EQ(c.navy.ai_activity[v], r.expected) << r.name;
		EXPECT_EQ(path_of(*ws, v), r.path) << r.name;
	}
}

TEST(ai_navies, an_empty_transport_goes_home) {
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.ai_home_port[nation(0)] = prov(2);
	auto const v = add_navy(*ws, 0, 0, {t_transport}, state::awaiting_armies);
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::returning_from_mission);
	EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{5, 6, 2}));
}

TEST(ai_navies, armies_go_ashore_and_the_navy_brings_back_those_that_could_not) {
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.ai_home_port[nation(0)] = prov(0);
	auto const v = add_navy(*ws, 0, 2, {t_transport, t_transport}, state::carrying_armies);
	auto const defender = add_army_aboard(*ws, v, 4, 1);
	// The two armies share a navy but differ in whether a land route exists. This one has to cross
	// province 3 without a war, so it finds no way and stays aboard.
	auto const attacker = add_army_aboard(*ws, v, 5, 4); // beyond nation 1's province 3, closed in peace
	c.army.dig_in[defender] = 2;
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::unloading);
	EXPECT_EQ(path_of(*ws, defender), std::vector<int32_t>{1});
	EXPECT_GT(c.army.arrival_time[defender], ws->current_date);
	// Marching off costs the army its entrenchment, and its state moves from 4 to 1. The army
	// without a route keeps its state of 5.
	EXPECT_EQ(c.army.dig_in[defender], 0);
	EXPECT_EQ(c.army.ai_activity[defender], 1);
	EXPECT_TRUE(c.army.path.get(attacker).empty());
	EXPECT_EQ(c.army.ai_activity[attacker], 5);

	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::unloading) << "waits while an army is on its way ashore";

	// Clearing the link stands in for the army reaching land. What remains aboard is an army with
	// no route, so the navy changes from waiting to stranded.
	c.army_set_navy(defender, dcon::navy_id{});
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::stranded_armies);
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::stranded_armies);
	// The stranded state is kept while the navy sails home, instead of one of the returning
	// states, so it has to be recognised on arrival as well.
	EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{6, 5, 0}));

	arrive(*ws, v, 0);
	ai::update_navies(*ws);
	// The second army is still aboard at this point; that does not keep the navy from settling in
	// its home port.
	EXPECT_EQ(c.navy.ai_activity[v], state::in_home_port);
}

TEST(ai_navies, an_unloading_navy_with_no_army_left_is_free_again) {
	auto ws = make_coast();
	auto& c = ws->container;
	c.nation.ai_home_port[nation(0)] = prov(0);
	auto const v = add_navy(*ws, 0, 2, {t_transport}, state::unloading);
	// The navy is released without being sent anywhere in the same step; a later update would give
	// it the route home.
	ai::update_navies(*ws);
	EXPECT_EQ(c.navy.ai_activity[v], state::unassigned);
}

TEST(ai_navies, navies_the_machine_leaves_alone) {
	struct row {
		char const* name;
		void (*setup)(sys::state&, dcon::navy_id);
	};
	// Without the setup this navy would be sent home, as the first state machine test shows. Each
	// row adds a single reason to leave it alone, so an unchanged state and an empty path can be
	// put down to that reason.
	row const rows[] = {
		{"in a battle", [](sys::state& ws, dcon::navy_id v) { ws.container.navy_set_battle(v, ws.container.create_naval_battle()); }},
		{"moving", [](sys::state& ws, dcon::navy_id v) { ws.container.navy.arrival_time[v] = ws.current_date + 2; }},
		{"no home port", [](sys::state& ws, dcon::navy_id) { ws.container.nation.ai_home_port[nation(0)] = dcon::province_id{}; }},
		{"a player's navy", [](sys::state& ws, dcon::navy_id) { ws.container.nation.is_player_controlled.set(nation(0), true); }},
		{"a nation without land",
			[](sys::state& ws, dcon::navy_id) {
				// Provinces 0 to 2 are all that nation 0 owns, so after this loop it has no land
				// left, although its home port is still set.
				for(int32_t p = 0; p < 3; ++p)
					ws.container.province_ownership_set_nation(prov(p), nation(1));
			}},
		{"an unknown state", [](sys::state& ws, dcon::navy_id v) { ws.container.navy.ai_activity[v] = 9; }},
	};
	for(auto const& r : rows) {
		auto ws = make_coast();
		auto& c = ws->container;
		c.nation.ai_home_port[nation(0)] = prov(2);
		auto const v = add_navy(*ws, 0, 8, {t_frigate}, state::unassigned);
		r.setup(*ws, v);
		// Read after the setup, because the last row changes the state itself and expects its
		// unknown value to be kept.
		auto const before = c.navy.ai_activity[v];
		ai::update_navies(*ws);
		EXPECT_EQ(c.navy.ai_activity[v], before) << r.name;
		EXPECT_TRUE(c.navy.path.get(v).empty()) << r.name;
	}
}

TEST(ai_navies, sending_home_without_a_way_leaves_the_navy_unassigned) {
	auto ws = make_coast();
	auto& c = ws->container;
	auto const v = add_navy(*ws, 0, 8, {t_frigate}, state::hunting);
	ai::send_navy_home(*ws, v, state::returning_from_mission);
	EXPECT_EQ(c.navy.ai_activity[v], state::unassigned) << "no home port";
	// Port 4 belongs to nation 1, yet a route is still given: send_navy_home takes the stored port
	// as it is and does not ask who owns it.
	c.nation.ai_home_port[nation(0)] = prov(4);
	ai::send_navy_home(*ws, v, state::returning_from_mission);
	EXPECT_EQ(c.navy.ai_activity[v], state::returning_from_mission);
	EXPECT_EQ(path_of(*ws, v), (std::vector<int32_t>{9, 10, 11, 4}));
	arrive(*ws, v, 4);
	ai::send_navy_home(*ws, v, state::returning_from_mission);
	// The state passed in is used only when there is a voyage to make. A navy already in the port
	// is settled at once, whatever was asked for.
	EXPECT_EQ(c.navy.ai_activity[v], state::in_home_port);
	c.nation.ai_home_port[nation(0)] = prov(1); // inland: no naval path
	ai::send_navy_home(*ws, v, state::returning_from_mission);
	EXPECT_EQ(c.navy.ai_activity[v], state::unassigned);
}

// ---- the fixture world ---------------------------------------------------------------------------

TEST(ai_navies, home_ports_and_ship_orders_on_the_fixture_world_keep_to_the_rules) {
	auto ws = day_test::build_fixture_world();
	auto& c = ws->container;
	ai::update_home_ports(*ws);
	int32_t ports = 0;
	for(auto n : c.nation_range()) {
		auto const home = c.nation.ai_home_port[n];
		// Compared for every nation, including those whose result is no port at all, so a stale or
		// left-over value would be noticed too.
		EXPECT_EQ(home, ai::best_home_port(*ws, n));
		if(!home)
			continue;
		++ports;
		EXPECT_TRUE(c.province.is_coast.get(home));
		EXPECT_EQ(c.province_ownership.nation[home], n);
		EXPECT_EQ(c.province_control.nation[home], n);
	}
	// Without this, a world in which no nation found a port would pass the loop without checking
	// anything.
	EXPECT_GT(ports, 0);

	ai::build_ships(*ws);
	// An empty table would likewise make the following loop succeed without testing a single
	// order.
	ASSERT_GT(c.province_naval_construction_size(), 0u);
	for(auto nc : c.province_naval_construction_range()) {
		auto const n = c.province_naval_construction.nation[nc];
		EXPECT_TRUE(command::can_start_naval_unit_construction(*ws, n, { c.province_naval_construction.province[nc],
			c.province_naval_construction.type[nc] }));
	}

	// A few runs of the fleets' steps on real data leave every navy in a known state.
	for(int32_t run = 0; run < 4; ++run) {
		ai::scrap_obsolete_ships(*ws);
		ai::update_navies(*ws);
		ws->current_date += 8;
	}
	// The loop covers every row of the table, and a freed one may lie among them, so validity is
	// checked before the state is read.
	for(uint32_t i = 0; i < c.navy_size(); ++i) {
		auto const v = dcon::navy_id::from_index(int32_t(i));
		if(c.navy_is_valid(v)) {
			EXPECT_LT(c.navy.ai_activity[v], ai::navy_activity::count);
		}
	}
}

} // namespace

} // namespace ai_navies_test
