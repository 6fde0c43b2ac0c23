// Unit organisation, leader and automation orders run as records through the dispatch.
#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <tuple>

#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "commands/movement.hpp"
#include "commands/units.hpp"
#include "tests/commands/unit_orders_world.hpp"

namespace commands_units_test {

namespace {

using namespace orders_test;
using command::command_type;
using movement_test::cavalry;
using movement_test::engineers;
using movement_test::frigate;
using movement_test::infantry;
using movement_test::transport;

// The movement world's speed-0 infantry type, made a special unit for the class groups.
constexpr int32_t special = movement_test::immobile;
// Its light ship serves as a second ship class; the transport is the third.
constexpr int32_t light_ship = frigate;

// Builds the payload of a mark order. The ids go to the front of a zeroed array and the slots
// behind them stay null, which the order skips. The copy checks no bounds, so the list must not be
// longer than the payload's array.
command::mark_regiments_data marks(std::initializer_list<dcon::regiment_id> list) {
	command::mark_regiments_data d{};
	std::copy(list.begin(), list.end(), d.regiments.begin());
	return d;
}

// Orders regiments by raw id, so that two lists can be compared as sets. Use it where a split or
// merge may have reordered an army's members and just the membership matters.
std::vector<dcon::regiment_id> sorted(std::vector<dcon::regiment_id> v) {
	std::sort(v.begin(), v.end(), [](auto x, auto y) { return x.value < y.value; });
	return v;
}

// Takes one army through the whole cycle and counts its regiments at every stage: two of four
// split off, merged back, then deleted with the army. The general is there to show who keeps him:
// the old army still has regiments after the split, so he stays with it and the new army starts
// without one.
TEST(unit_orders, mark_split_merge_and_delete_round) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 0, {infantry, infantry, cavalry, engineers});
	auto const general = add_leader(*ws, 0, 0.0f);
	c.army_set_general(a, general);
	auto const r = regiments_of(*ws, a);

	run(*ws, command_type::mark_regiments_to_split, 0, marks({r[1], r[3]}));
	run(*ws, command_type::split_army, 0, command::army_data{a, {}});

	auto const armies = live_armies(*ws);
	ASSERT_EQ(armies.size(), 2u);
	// live_armies lists by id, which does not say which of the two is the new one, so it is picked
	// as the one that is not a.
	auto const b = armies[0] == a ? armies[1] : armies[0];
	EXPECT_EQ(regiments_of(*ws, b), (std::vector<dcon::regiment_id>{r[1], r[3]}));
	EXPECT_EQ(sorted(regiments_of(*ws, a)), (std::vector<dcon::regiment_id>{r[0], r[2]}));
	EXPECT_EQ(c.army_control.controller[b], nation(0));
	EXPECT_EQ(c.army_get_location(b), prov(0));
	// The split has to clear the marks of what it moved. A mark left behind would make the next
	// mark order unmark the regiment, because marking flips the bit.
	EXPECT_FALSE(c.regiment.pending_split.get(r[1]));
	EXPECT_FALSE(c.regiment.pending_split.get(r[3]));
	EXPECT_EQ(c.army_get_general(a), general);
	EXPECT_EQ(c.army_get_general(b), dcon::leader_id{});

	// Gives the kept army a route first. Without it, the checks below that the merge leaves an
	// empty path and a null arrival date would pass on an army that had never been sent anywhere.
	movement_test::send(*ws, a, {1});
	run(*ws, command_type::merge_armies, 0, command::merge_armies_data{a, b});
	EXPECT_EQ(live_armies(*ws), (std::vector<dcon::army_id>{a}));
	EXPECT_EQ(sorted(regiments_of(*ws, a)), sorted(r));
	EXPECT_TRUE(c.army.path.get(a).empty());
	EXPECT_EQ(c.army.arrival_time[a], sys::date{});

	run(*ws, command_type::delete_army, 0, command::army_data{a, {}});
	EXPECT_TRUE(live_armies(*ws).empty());
	for(auto x : r)
		EXPECT_FALSE(c.regiment_is_valid(x));
	// Deleting an army destroys its regiments but just frees its general, who remains a valid
	// leader and can be given another post.
	EXPECT_TRUE(c.leader_is_valid(general));
}

// The other half of the general rule: when all regiments are marked, the old army would be left
// empty, so it is removed and its general goes with the regiments. Compare the partial split
// above, where he stays behind. The regiments also arrive in their old list order.
TEST(unit_orders, splitting_off_every_regiment_hands_the_general_over_and_deletes_the_old_army) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 0, {infantry, cavalry});
	auto const general = add_leader(*ws, 0, 0.0f);
	c.army_set_general(a, general);
	auto const r = regiments_of(*ws, a);
	run(*ws, command_type::mark_regiments_to_split, 0, marks({r[0], r[1]}));
	run(*ws, command_type::split_army, 0, command::army_data{a, {}});

	EXPECT_FALSE(c.army_is_valid(a));
	auto const armies = live_armies(*ws);
	ASSERT_EQ(armies.size(), 1u);
	EXPECT_EQ(regiments_of(*ws, armies[0]), r);
	EXPECT_EQ(c.army_get_general(armies[0]), general);
}

// Zero entries and another nation's regiment are skipped; marking the same regiment again unmarks it.
TEST(unit_orders, marks_flip_only_the_senders_regiments) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const own = add_army(*ws, nation(0), 0, {infantry, infantry});
	auto const foreign = add_army(*ws, nation(1), 4, {infantry});
	auto const mine = regiments_of(*ws, own)[1];
	auto const theirs = regiments_of(*ws, foreign)[0];
	// The null ids stand before and between the real ones on purpose: a null slot is skipped and
	// does not end the list, so the regiment in the fourth slot is still reached, past a null, a
	// foreign regiment and another null.
	auto const record = marks({dcon::regiment_id{}, theirs, dcon::regiment_id{}, mine});

	run(*ws, command_type::mark_regiments_to_split, 0, record);
	EXPECT_TRUE(c.regiment.pending_split.get(mine));
	EXPECT_FALSE(c.regiment.pending_split.get(theirs));
	EXPECT_FALSE(c.regiment.pending_split.get(regiments_of(*ws, own)[0]));

	run(*ws, command_type::mark_regiments_to_split, 0, record);
	EXPECT_FALSE(c.regiment.pending_split.get(mine));

	// With nothing marked a split creates nothing.
	run(*ws, command_type::split_army, 0, command::army_data{own, {}});
	EXPECT_EQ(live_armies(*ws).size(), 2u);
}

TEST(unit_orders, a_split_with_the_army_table_full_changes_nothing) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 0, {infantry, infantry});
	auto const r = regiments_of(*ws, a);
	run(*ws, command_type::mark_regiments_to_split, 0, marks({r[1]}));
	// create_army returns a null id, which tests false, once the table has no room, and that ends
	// the loop. The regiment is marked beforehand so that the split has real work to do and is
	// stopped by the full table alone.
	while(c.create_army()) {
	}
	auto const before = c.army_size();

	// Both kinds of split need a new row. The checks below cover membership and the mark as well
	// as the row count, because an order that cleared marks or moved regiments before finding no
	// room would leave the army half changed.
	run(*ws, command_type::split_army, 0, command::army_data{a, {}});
	run(*ws, command_type::evenly_split_army, 0, command::army_data{a, {}});

	EXPECT_EQ(c.army_size(), before);
	EXPECT_EQ(regiments_of(*ws, a), r);
	EXPECT_TRUE(c.regiment.pending_split.get(r[1]));
}

// The regiments fall into three groups, infantry, cavalry, and support together with special
// units, and the second, fourth and so on of each group move. In the mixed army infantry stands at
// 0, 1, 4, cavalry at 2, 5 and the third group at 3, 6, so 1, 5 and 6 move. With a single regiment
// in each group nothing moves and no army is created.
TEST(unit_orders, an_even_split_moves_every_second_regiment_of_each_class_group) {
	struct split_case {
		char const* name;
		std::vector<int32_t> types;
		std::vector<size_t> moved; // positions in the old list
	};
	split_case const cases[] = {
		{"mixed army", {infantry, infantry, cavalry, engineers, infantry, cavalry, special}, {1, 5, 6}},
		{"one regiment per group", {infantry, cavalry, engineers}, {}},
		{"support and special alternate together", {special, engineers, engineers}, {1}},
	};
	for(auto const& k : cases) {
		auto ws = make_world();
		// Changes the type in this world's definitions before the split reads it; otherwise the
		// regiment would count as infantry. In the mixed army it would then be the fourth infantry
		// regiment and the engineers would stand alone in their group.
		ws->military_definitions.unit_definitions[size_t(special)].type = military::unit_type::special;
		auto const a = add_army(*ws, nation(0), 0, {});
		// Attaches the regiments one at a time in table order, so that a position in types is also
		// a position in the membership list, which is what the moved column refers to.
		for(int32_t t : k.types) {
			auto const r = ws->container.create_regiment();
			ws->container.regiment.type[r] = movement_test::unit(t);
			ws->container.regiment_set_army(r, a);
		}
		auto const r = regiments_of(*ws, a);
		run(*ws, command_type::evenly_split_army, 0, command::army_data{a, {}});

		auto const armies = live_armies(*ws);
		if(k.moved.empty()) {
			EXPECT_EQ(armies.size(), 1u) << k.name;
			EXPECT_EQ(regiments_of(*ws, a), r) << k.name;
			continue;
		}
		ASSERT_EQ(armies.size(), 2u) << k.name;
		std::vector<dcon::regiment_id> expected;
		for(size_t i : k.moved)
			expected.push_back(r[i]);
		// The old army was the first one made in this world and live_armies goes by id, so the new
		// army is at index 1. Its regiments are compared in order, which also fixes the order in
		// which they are moved.
		EXPECT_EQ(regiments_of(*ws, armies[1]), expected) << k.name;
		EXPECT_EQ(regiments_of(*ws, a).size(), r.size() - expected.size()) << k.name;
	}
}

// The fleet that disappears is the one with the admiral and the cargo, so the merge has to carry
// both over to the kept fleet, which has neither. Had it dropped them, the army would point to a
// deleted navy.
TEST(unit_orders, navies_merge_with_their_cargo_and_split_evenly_by_ship_class) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const kept = add_navy(*ws, nation(0), 0, {transport});
	auto const merged = add_navy(*ws, nation(0), 0, {transport, light_ship, light_ship});
	auto const admiral = add_leader(*ws, 0, 0.0f);
	c.navy_set_admiral(merged, admiral);
	auto const cargo = add_army(*ws, nation(0), 0, {infantry});
	c.army_set_navy(cargo, merged);

	// A fleet that carries an army is not split.
	EXPECT_FALSE(command::can_split_navy(*ws, nation(0), { merged }));

	run(*ws, command_type::merge_navies, 0, command::merge_navies_data{kept, merged});
	EXPECT_FALSE(c.navy_is_valid(merged));
	EXPECT_EQ(c.army_get_navy(cargo), kept);
	EXPECT_EQ(c.navy_get_admiral(kept), admiral);
	EXPECT_EQ(ships_of(*ws, kept).size(), 4u);

	// Puts the army ashore, since a fleet with cargo cannot be split. The four ships then form two
	// class groups, transports at 0 and 1 and light ships at 2 and 3, and the second of each
	// moves: one transport and one light ship.
	c.army_set_navy(cargo, dcon::navy_id{});
	auto const ships = ships_of(*ws, kept); // transport, transport, light, light
	run(*ws, command_type::evenly_split_navy, 0, command::navy_data{kept, {}});
	auto const navies = live_navies(*ws);
	ASSERT_EQ(navies.size(), 2u);
	auto const fresh = navies[0] == kept ? navies[1] : navies[0];
	auto const moved = ships_of(*ws, fresh);
	ASSERT_EQ(moved.size(), 2u);
	EXPECT_EQ(c.ship.type[moved[0]], movement_test::unit(transport));
	EXPECT_EQ(c.ship.type[moved[1]], movement_test::unit(light_ship));
	EXPECT_EQ(c.navy_get_location(fresh), prov(0));
}

// The local player's selection follows its units through the orders: a split adds the new unit
// beside a selected one (an even split takes its place), merges and deletes drop what they remove.
TEST(unit_orders, the_local_players_selection_follows_splits_merges_and_deletes) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->local_player_nation = nation(0);
	auto const a = add_army(*ws, nation(0), 0, {infantry, infantry, cavalry, engineers});
	auto const r = regiments_of(*ws, a);
	// Finds the first live army that is not x, or a null id if there is none. The answer is
	// unambiguous while no more than two armies exist, which holds at each call in this test.
	auto const other = [&](dcon::army_id x) {
		auto const live = live_armies(*ws);
		auto const it = std::find_if(live.begin(), live.end(), [&](dcon::army_id y) { return y != x; });
		return it == live.end() ? dcon::army_id{} : *it;
	};
	ws->selected_armies = {a};

	run(*ws, command_type::mark_regiments_to_split, 0, marks({r[1]}));
	run(*ws, command_type::split_army, 0, command::army_data{a, {}});
	auto const b = other(a);
	EXPECT_EQ(ws->selected_armies, (std::vector<dcon::army_id>{a, b}));

	// After the split both armies are selected. The merge deletes b, so b must leave the selection
	// too, or the selection would hold the id of a row that no longer exists.
	run(*ws, command_type::merge_armies, 0, command::merge_armies_data{a, b});
	EXPECT_EQ(ws->selected_armies, (std::vector<dcon::army_id>{a}));

	// The army is whole again with two infantry, one cavalry and one engineers regiment. Just the
	// infantry group has a second member, so the new army gets a single regiment, and it replaces
	// the old army in the selection.
	run(*ws, command_type::evenly_split_army, 0, command::army_data{a, {}});
	auto const half = other(a);
	ASSERT_TRUE(half);
	EXPECT_EQ(ws->selected_armies, (std::vector<dcon::army_id>{half}));

	// Splitting off every regiment deletes the old army: only the new one stays selected.
	for(auto x : regiments_of(*ws, half))
		c.regiment.pending_split.set(x, true);
	run(*ws, command_type::split_army, 0, command::army_data{half, {}});
	EXPECT_FALSE(c.army_is_valid(half));
	auto const whole = other(a);
	EXPECT_EQ(ws->selected_armies, (std::vector<dcon::army_id>{whole}));

	run(*ws, command_type::delete_army, 0, command::army_data{whole, {}});
	EXPECT_TRUE(ws->selected_armies.empty());

	// Another nation's orders leave the local selection as it is.
	ws->local_player_nation = nation(1);
	ws->selected_armies = {a};
	run(*ws, command_type::evenly_split_army, 0, command::army_data{a, {}});
	EXPECT_EQ(ws->selected_armies, (std::vector<dcon::army_id>{a}));

	// Fleets: an even split takes the selected one's place, a merge drops the merged one.
	ws->local_player_nation = nation(0);
	auto const fleet = add_navy(*ws, nation(0), 0, {transport, transport, light_ship, light_ship});
	ws->selected_navies = {fleet};
	run(*ws, command_type::evenly_split_navy, 0, command::navy_data{fleet, {}});
	auto const navies = live_navies(*ws);
	ASSERT_EQ(navies.size(), 2u);
	auto const second = navies[0] == fleet ? navies[1] : navies[0];
	EXPECT_EQ(ws->selected_navies, (std::vector<dcon::navy_id>{second}));
	// The selection held the merged fleet alone, and the kept fleet is not selected in its place,
	// so nothing stays selected.
	run(*ws, command_type::merge_navies, 0, command::merge_navies_data{fleet, second});
	EXPECT_TRUE(ws->selected_navies.empty());
}

TEST(unit_orders, marked_ships_sail_off_and_a_fleet_is_deleted_only_in_a_port_it_may_use) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const fleet = add_navy(*ws, nation(0), 0, {transport, light_ship, light_ship});
	auto const admiral = add_leader(*ws, 0, 0.0f);
	c.navy_set_admiral(fleet, admiral);
	auto const s = ships_of(*ws, fleet);
	// Fills slots 2 and 9 of a zeroed payload and leaves gaps around them, so the order has to
	// look through the array and may not stop at the first null id.
	command::mark_ships_data d{};
	d.ships[2] = s[0];
	d.ships[9] = s[2];
	run(*ws, command_type::mark_ships_to_split, 0, d);
	run(*ws, command_type::split_navy, 0, command::navy_data{fleet, {}});

	auto const navies = live_navies(*ws);
	ASSERT_EQ(navies.size(), 2u);
	auto const fresh = navies[0] == fleet ? navies[1] : navies[0];
	// The marked ships are the first and third of the fleet, on either side of one that stays, and
	// they reach the new fleet in that order. The admiral remains with the old fleet because it
	// still has a ship.
	EXPECT_EQ(ships_of(*ws, fresh), (std::vector<dcon::ship_id>{s[0], s[2]}));
	EXPECT_EQ(ships_of(*ws, fleet), (std::vector<dcon::ship_id>{s[1]}));
	EXPECT_EQ(c.navy_get_admiral(fleet), admiral);
	EXPECT_FALSE(c.ship.pending_split.get(s[0]));

	// At sea no one grants a port: the fleet is kept.
	c.navy_set_location(fresh, prov(movement_test::sea_a));
	run(*ws, command_type::delete_navy, 0, command::navy_data{fresh, {}});
	EXPECT_TRUE(c.navy_is_valid(fresh));
	// The same order succeeds for the fleet left in province 0, which make_world turns into a
	// coastal province. Its remaining ship is deleted with it.
	run(*ws, command_type::delete_navy, 0, command::navy_data{fleet, {}});
	EXPECT_FALSE(c.navy_is_valid(fleet));
	EXPECT_FALSE(c.ship_is_valid(s[1]));
}

// Which orders an army in a battle, or on a transport, may still take.
bool may_split(sys::state const& ws, dcon::army_id a, dcon::army_id) {
	return command::can_split_army(ws, nation(0), { a });
}
// The merge is the one check that needs the second army. The other helpers take it unnamed so that
// all five share one signature and fit the function pointer in the rule table.
bool may_merge(sys::state const& ws, dcon::army_id a, dcon::army_id b) {
	return command::can_merge_armies(ws, nation(0), { a, b });
}
bool may_delete(sys::state const& ws, dcon::army_id a, dcon::army_id) {
	return command::can_delete_army(ws, nation(0), { a });
}
bool may_disband(sys::state const& ws, dcon::army_id a, dcon::army_id) {
	return command::can_disband_undermanned_regiments(ws, nation(0), { a });
}
// Asks with a null leader, which is the order to remove a general. The battle, transport and
// retreat rules thus apply to a removal as well, while an army that has no general may still be
// given the order.
bool may_change_general(sys::state const& ws, dcon::army_id a, dcon::army_id) {
	return command::can_change_general(ws, nation(0), { a, dcon::leader_id{} });
}

// Each rule runs in a fresh world and passes through four states: idle, in a battle, on a
// transport, retreating. The idle check comes first and must pass, and the battle and transport
// links are undone before the next state is set, so that a refusal has a single possible cause.
TEST(unit_orders, battles_and_transports_hold_an_army_back) {
	struct rule {
		char const* name;
		bool (*allowed)(sys::state const&, dcon::army_id, dcon::army_id);
		bool in_battle;
		bool on_transport;
	};
	auto const n = nation(0);
	rule const rules[] = {
		{"split", may_split, false, false},
		{"merge", may_merge, false, false},
		{"delete", may_delete, false, true},
		{"disband", may_disband, false, true},
		{"change general", may_change_general, false, true},
	};
	for(auto const& k : rules) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const a = add_army(*ws, n, 0, {infantry});
		auto const b = add_army(*ws, n, 0, {infantry});
		EXPECT_TRUE(k.allowed(*ws, a, b)) << k.name;

		auto const battle = c.create_land_battle();
		c.army_set_battle(a, battle);
		EXPECT_EQ(k.allowed(*ws, a, b), k.in_battle) << k.name << " in a battle";
		c.army_set_battle(a, dcon::land_battle_id{});

		c.army_set_navy(a, add_navy(*ws, n, 0, {transport}));
		EXPECT_EQ(k.allowed(*ws, a, b), k.on_transport) << k.name << " on a transport";
		c.army_set_navy(a, dcon::navy_id{});

		// Retreating has no column in the table because it blocks all five orders alike.
		c.army.is_retreating.set(a, true);
		EXPECT_FALSE(k.allowed(*ws, a, b)) << k.name << " while retreating";
	}
}

TEST(unit_orders, merging_keeps_the_kept_armys_general_and_refuses_an_army_with_itself) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 0, {infantry});
	auto const b = add_army(*ws, nation(0), 0, {infantry});
	auto const ga = add_leader(*ws, 0, 0.0f);
	auto const gb = add_leader(*ws, 0, 0.0f);
	c.army_set_general(a, ga);
	c.army_set_general(b, gb);

	// Three refusals, each breaking one condition: the two armies must differ, stand in the same
	// province and belong to the nation giving the order. Merging an army with itself would
	// otherwise delete the army that is to be kept.
	EXPECT_FALSE(command::can_merge_armies(*ws, nation(0), { a, a }));
	auto const elsewhere = add_army(*ws, nation(0), 1, {infantry});
	EXPECT_FALSE(command::can_merge_armies(*ws, nation(0), { a, elsewhere }));
	EXPECT_FALSE(command::can_merge_armies(*ws, nation(1), { a, b }));

	run(*ws, command_type::merge_armies, 0, command::merge_armies_data{a, b});
	EXPECT_EQ(c.army_get_general(a), ga);
	EXPECT_TRUE(c.leader_is_valid(gb));
	// Looks the link up from the leader's side. The merged army's general finds no free post, so
	// he survives without one and must not still lead the deleted army.
	EXPECT_EQ(c.army_leadership_of_general(gb), dcon::army_id{});
}

TEST(unit_orders, change_general_assigns_removes_and_refuses_foreign_leaders) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 0, {infantry});
	auto const own = add_leader(*ws, 0, 0.0f);
	auto const foreign = add_leader(*ws, 1, 0.0f);

	run(*ws, command_type::change_general, 0, command::change_general_data{a, foreign});
	EXPECT_EQ(c.army_get_general(a), dcon::leader_id{});
	run(*ws, command_type::change_general, 0, command::change_general_data{a, own});
	EXPECT_EQ(c.army_get_general(a), own);
	// A null leader is a valid value here and means that the post is to be emptied.
	run(*ws, command_type::change_general, 0, command::change_general_data{a, dcon::leader_id{}});
	EXPECT_EQ(c.army_get_general(a), dcon::leader_id{});

	// Where the nation's navies may not go (nation 1's land), no leader is changed.
	auto const abroad = add_army(*ws, nation(0), 4, {infantry});
	EXPECT_FALSE(command::can_change_general(*ws, nation(0), { abroad, own }));

	// Generals lead armies and admirals navies, never the other way round.
	auto const fleet = add_navy(*ws, nation(0), 0, {transport});
	auto const admiral = add_leader(*ws, 0, 0.0f);
	c.leader.is_admiral.set(admiral, true);
	run(*ws, command_type::change_general, 0, command::change_general_data{a, admiral});
	EXPECT_EQ(c.army_get_general(a), dcon::leader_id{});
	// The general was taken off his army above and is free, so what refuses him here is that he is
	// no admiral. The admiral is likewise refused by the army and then accepted by the fleet.
	run(*ws, command_type::change_admiral, 0, command::change_admiral_data{fleet, own});
	EXPECT_EQ(c.navy_get_admiral(fleet), dcon::leader_id{});
	run(*ws, command_type::change_admiral, 0, command::change_admiral_data{fleet, admiral});
	EXPECT_EQ(c.navy_get_admiral(fleet), admiral);
}

// The limit is inclusive: a pop of 1000 keeps its regiment and one of 999 loses it. The first
// regiment has no pop at all and is removed too, with its split mark making no difference.
TEST(unit_orders, disbanding_removes_regiments_without_a_large_enough_pop) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->defines.pop_min_size_for_regiment = 1000.0f;
	auto const a = add_army(*ws, nation(0), 0, {infantry, infantry, infantry});
	auto const r = regiments_of(*ws, a);
	auto const small = c.create_pop();
	auto const large = c.create_pop();
	c.pop.size[small] = 999.0f;
	c.pop.size[large] = 1000.0f;
	c.regiment_set_pop(r[1], small);
	c.regiment_set_pop(r[2], large);
	c.regiment.pending_split.set(r[0], true);

	run(*ws, command_type::disband_undermanned_regiments, 0, command::army_data{a, {}});
	EXPECT_EQ(regiments_of(*ws, a), (std::vector<dcon::regiment_id>{r[2]}));
	EXPECT_FALSE(c.regiment_is_valid(r[0]));
	EXPECT_FALSE(c.regiment_is_valid(r[1]));
	// The pop outlives its regiment, so the link must be gone from the pop's side as well;
	// otherwise the pop would still list a deleted regiment.
	EXPECT_TRUE(c.regiment_source_of_pop(small).empty());

	// An army left empty stays.
	c.pop.size[large] = 10.0f;
	run(*ws, command_type::disband_undermanned_regiments, 0, command::army_data{a, {}});
	EXPECT_TRUE(c.army_is_valid(a));
	EXPECT_TRUE(regiments_of(*ws, a).empty());
}

// Switching rebel hunting on records a home province. This army is sent along 1 and 2, so the home
// is the end of its route, province 2, and not province 0 where it was placed. As it is carried by
// a fleet, the order leaves its path alone. A second order clears the mark.
TEST(unit_orders, rebel_hunting_on_a_carried_army_marks_it_and_names_its_home) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const fleet = add_navy(*ws, nation(0), 0, {transport});
	auto const a = add_army(*ws, nation(0), 0, {infantry});
	c.army_set_navy(a, fleet);
	movement_test::send(*ws, a, {1, 2});

	run(*ws, command_type::toggle_rebel_hunting, 1, command::army_data{a, {}});
	EXPECT_FALSE(c.army.is_rebel_hunter.get(a));
	run(*ws, command_type::toggle_rebel_hunting, 0, command::army_data{a, {}});
	EXPECT_TRUE(c.army.is_rebel_hunter.get(a));
	EXPECT_EQ(c.army.ai_province[a], prov(2));
	EXPECT_EQ(movement_test::path_of(*ws, a), (std::vector<int32_t>{1, 2}));
	run(*ws, command_type::toggle_rebel_hunting, 0, command::army_data{a, {}});
	EXPECT_FALSE(c.army.is_rebel_hunter.get(a));

	// Sets the hunter mark and a non-zero activity by hand so that their reset can be seen.
	// Turning AI control on clears both, and the activity is set again before turning control off
	// because that must reset it as well.
	c.army.is_rebel_hunter.set(a, true);
	c.army.ai_activity[a] = 4;
	run(*ws, command_type::toggle_unit_ai_control, 0, command::army_data{a, {}});
	EXPECT_TRUE(c.army.is_ai_controlled.get(a));
	EXPECT_FALSE(c.army.is_rebel_hunter.get(a));
	EXPECT_EQ(c.army.ai_activity[a], 0);
	c.army.ai_activity[a] = 4;
	run(*ws, command_type::toggle_unit_ai_control, 0, command::army_data{a, {}});
	EXPECT_FALSE(c.army.is_ai_controlled.get(a));
	EXPECT_EQ(c.army.ai_activity[a], 0);
}

TEST(unit_orders, nation_switches_flip_and_leaders_cost_points) {
	auto ws = make_world();
	auto& c = ws->container;
	for(auto type : {command_type::toggle_mobilized_ai_control, command_type::toggle_auto_create_leaders,
			command_type::toggle_auto_assign_leaders}) {
		run(*ws, type, 0);
	}
	EXPECT_TRUE(c.nation.mobilized_is_ai_controlled.get(nation(0)));
	EXPECT_TRUE(c.nation.auto_create_admirals.get(nation(0)));
	EXPECT_TRUE(c.nation.auto_assign_leaders.get(nation(0)));
	EXPECT_FALSE(c.nation.auto_assign_leaders.get(nation(1)));
	run(*ws, command_type::toggle_auto_assign_leaders, 0);
	EXPECT_FALSE(c.nation.auto_assign_leaders.get(nation(0)));

	run(*ws, command_type::toggle_mobilization, 0);
	EXPECT_TRUE(c.nation.is_mobilized.get(nation(0)));
	run(*ws, command_type::toggle_mobilization, 0);
	EXPECT_FALSE(c.nation.is_mobilized.get(nation(0)));

	ws->defines.leader_recruit_cost = 20.0f;
	// The cost is a lower bound that may be met exactly: 19.5 points against a cost of 20 create
	// no leader, while 20 points create one and leave 0.
	c.nation.leadership_points[nation(0)] = 19.5f;
	run(*ws, command_type::make_leader, 0, command::make_leader_data{1});
	EXPECT_EQ(c.leader_size(), 0u);
	c.nation.leadership_points[nation(0)] = 20.0f;
	run(*ws, command_type::make_leader, 0, command::make_leader_data{7});
	ASSERT_EQ(c.leader_size(), 1u);
	// No leader existed before this order, as the size check above shows, so the new one has index
	// 0. Its admiral flag is unset although the payload byte is 7.
	auto const l = dcon::leader_id::from_index(0);
	EXPECT_EQ(c.leader_get_nation(l), nation(0));
	EXPECT_FALSE(c.leader.is_admiral.get(l));
	EXPECT_EQ(c.nation.leadership_points[nation(0)], 0.0f);
}

// What a hostile record could change: every army with its controller, place, regiments and marks,
// and every navy with its ships.
using snapshot = std::vector<std::tuple<uint16_t, uint16_t, uint16_t, std::vector<uint16_t>, uint16_t>>;
// Flattens the units into values that can be compared with ==. A regiment is stored as twice its
// id plus its mark, so regiment 5 gives 10 unmarked and 11 marked. Navies get the top bit, which
// keeps navy 3 (0x8003) apart from army 3. Members are stored in list order, so a difference in
// order counts as a difference.
snapshot take(sys::state const& ws) {
	auto const& c = ws.container;
	snapshot s;
	for(auto a : c.army_range()) {
		std::vector<uint16_t> members;
		for(auto r : c.army_membership_of_army(a))
			members.push_back(uint16_t(r.value * 2 + (c.regiment.pending_split.get(r) ? 1 : 0)));
		s.emplace_back(a.value, c.army_control.controller[a].value, c.army_get_location(a).value, members,
			c.army_get_general(a).value);
	}
	for(auto v : c.navy_range()) {
		std::vector<uint16_t> members;
		for(auto x : c.navy_membership_of_navy(v))
			members.push_back(x.value);
		s.emplace_back(uint16_t(0x8000 | v.value), c.navy_control.controller[v].value, c.navy_get_location(v).value,
			members, c.navy_get_admiral(v).value);
	}
	return s;
}

// Checks that every link between units, their members and their battles reads the same from both
// ends and names rows in use.
void expect_whole(sys::state const& ws, int round) {
	// The ASSERT macros return from this function and not from the test, so a caller that wants to
	// stop has to ask HasFatalFailure. Null links are allowed and passed over; round is printed to
	// show how far the run had come.
	auto const& c = ws.container;
	for(auto a : c.army_range()) {
		for(auto r : c.army_membership_of_army(a))
			ASSERT_EQ(c.regiment_get_army(r), a) << round;
		if(auto const v = c.army_get_navy(a)) {
			ASSERT_TRUE(c.navy_is_valid(v)) << round;
		}
		if(auto const b = c.army_get_battle(a)) {
			ASSERT_TRUE(c.land_battle_is_valid(b)) << round;
		}
	}
	for(auto r : c.regiment_range()) {
		if(auto const a = c.regiment_get_army(r)) {
			ASSERT_TRUE(c.army_is_valid(a)) << round;
		}
	}
	for(auto v : c.navy_range()) {
		for(auto x : c.navy_membership_of_navy(v))
			ASSERT_EQ(c.ship_get_navy(x), v) << round;
		for(auto a : c.army_transport_of_navy(v))
			ASSERT_TRUE(c.army_is_valid(a)) << round;
	}
	for(auto b : c.land_battle_range()) {
		for(auto a : c.army_battle_participation_of_battle(b))
			ASSERT_TRUE(c.army_is_valid(a)) << round;
		// Reserve entries name regiments by id inside the battle's own list, so a regiment that is
		// deleted or disbanded during a battle must be taken out of that list too.
		for(auto const& e : c.land_battle.reserves.get(b))
			ASSERT_TRUE(c.regiment_is_valid(dcon::regiment_id(e.regiment))) << round;
	}
}

// Two nations at war with armies, fleets, leaders and a land battle twenty days old.
std::unique_ptr<sys::state> busy_world() {
	// The order of the steps matters. The war and nation 1's army in province 4 must exist before
	// the arriving army gets there, or the two would not fight. The world has no random input, so
	// two calls give equal worlds, which the test below depends on.
	auto ws = make_world();
	auto& c = ws->container;
	(void)movement_test::make_war(*ws, 0, 1);
	ws->defines.pop_min_size_for_regiment = 1000.0f;
	for(int32_t n : {0, 1, 2}) {
		(void)add_leader(*ws, n, 0.5f);
		c.leader.is_admiral.set(add_leader(*ws, n, 0.0f), true);
	}
	(void)add_army(*ws, nation(1), 4, {infantry, cavalry});
	(void)add_army(*ws, nation(0), 0, {infantry, infantry, cavalry, engineers, special});
	(void)add_army(*ws, nation(0), 0, {infantry, cavalry});
	(void)add_army(*ws, nation(0), 1, {infantry});
	(void)add_army(*ws, nation(2), 6, {infantry, infantry});
	(void)add_navy(*ws, nation(0), 0, {transport, transport, light_ship});
	(void)add_navy(*ws, nation(0), movement_test::sea_a, {light_ship, light_ship});
	(void)add_navy(*ws, nation(1), 5, {transport});
	auto const attacker = add_army(*ws, nation(0), 3, {infantry, cavalry});
	military::army_arrives_in_province(*ws, attacker, prov(4), military::crossing_type::none);
	ws->military_definitions.unit_definitions[size_t(special)].type = military::unit_type::special;
	ws->current_date += 20;
	return ws;
}

// Random records of every unit, movement and province type, with small ids that often name real
// rows: whatever runs, the container stays whole, and the same records give the same world twice.
TEST(unit_orders, random_records_keep_the_container_whole_and_run_alike_twice) {
	uint8_t const types[] = {3, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 78, 79, 80, 85, 86, 87, 88, 89,
		90, 93, 94, 95, 96, 97, 98, 99, 100};
	std::vector<command::command_record> records;
	// A xorshift generator with a fixed seed, so a failing run can be repeated exactly. The state
	// must never start at zero, because the shifts and xors would keep it there. The lowest 11
	// bits are dropped from the result.
	uint64_t x = 0x243F6A8885A308D3ull;
	auto next = [&]() {
		x ^= x << 13;
		x ^= x >> 7;
		x ^= x << 17;
		return uint32_t(x >> 11);
	};
	for(int i = 0; i < 4000; ++i) {
		command::command_record r;
		r.type = types[next() % std::size(types)];
		// Raw value 0 is the null nation, so about a quarter of the records have no source, and
		// the rest come from the first three nations, the ones that busy_world gives units and
		// leaders.
		r.source = dcon::nation_id(uint16_t(next() % 4));
		// Fills ten 16-bit slots, low byte first. Of sixteen picks one gives 65535, two give 0 and
		// thirteen give a value from 0 to 13. For example, 9 is written as 09 00 and 65535 as FF
		// FF. Small values often hit existing rows, and the extremes test the range checks.
		for(size_t k = 0; k < 10; ++k) {
			uint32_t const pick = next() % 16;
			uint16_t const v = pick == 0 ? uint16_t(65535) : uint16_t(pick < 3 ? 0 : next() % 14);
			r.data[2 * k] = uint8_t(v & 0xFF);
			r.data[2 * k + 1] = uint8_t(v >> 8);
		}
		records.push_back(r);
	}

	auto first = busy_world();
	auto second = busy_world();
	size_t ran = 0;
	for(size_t i = 0; i < records.size(); ++i) {
		// Asks before executing, because the order itself may change the answer. The count is used
		// at the end to show that the run was not made up of refusals.
		ran += command::can_perform_command(*first, records[i]) ? 1 : 0;
		command::execute_command(*first, records[i]);
		// Walking all links after each record would be slow, so it is done at every hundredth. A
		// failure reported at 300 therefore comes from one of the records 201 to 300.
		if(i % 100 == 0) {
			expect_whole(*first, int(i));
			if(testing::Test::HasFatalFailure())
				return;
		}
	}
	expect_whole(*first, int(records.size()));
	// The second world just executes the records and is never asked can_perform_command, so a
	// check that altered the world would also show up as a difference between the two snapshots.
	for(auto const& r : records)
		command::execute_command(*second, r);
	EXPECT_EQ(take(*first), take(*second));
	// Many records passed their checks and reorganised the world.
	EXPECT_GT(ran, records.size() / 10);
	// Compares with an untouched world. Without this, two worlds in which no record had any effect
	// would pass the equality check above.
	EXPECT_NE(take(*first), take(*busy_world()));
}

TEST(unit_orders, hostile_records_are_dropped_whole) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const own = add_army(*ws, nation(0), 0, {infantry, infantry});
	auto const other = add_army(*ws, nation(0), 0, {infantry});
	auto const foreign = add_army(*ws, nation(1), 4, {infantry});
	auto const fleet = add_navy(*ws, nation(0), 0, {transport});
	auto const gone = add_army(*ws, nation(0), 0, {infantry});
	// Marks a regiment so that a split of this army would have something to move. If one of the
	// refused splits ran after all, it would create an army and change the snapshot.
	c.regiment.pending_split.set(regiments_of(*ws, own)[0], true);
	// The id has to be read while the army still lists its regiment, since cleanup_army deletes
	// both.
	auto const dead_regiment = regiments_of(*ws, gone)[0];
	military::cleanup_army(*ws, gone);
	auto const own_leader = add_leader(*ws, 0, 0.0f);

	// Ids count from 1, so with n rows the last id is n, and n + 1 is the first one past the
	// table.
	dcon::army_id const beyond(uint16_t(c.army_size() + 1));
	dcon::army_id const maximum(uint16_t(65535));
	struct hostile {
		char const* name;
		command::command_record record;
	};
	// Builds a record from any payload type. A source of -1 stands for a null nation, which
	// nation() is not asked to produce.
	auto rec = [](command_type t, int32_t source, auto const& payload) {
		return command::make_record(t, source < 0 ? dcon::nation_id{} : nation(source), payload);
	};
	// Apart from its bad field, a case tends to name real rows. The marks record puts a valid
	// regiment ahead of the deleted one: the snapshot includes marks, so it shows whether the
	// valid one was flipped before the record was refused.
	hostile const cases[] = {
		{"split of army 0", rec(command_type::split_army, 0, command::army_data{dcon::army_id{}, {}})},
		{"split past the last army", rec(command_type::split_army, 0, command::army_data{beyond, {}})},
		{"split of army 65535", rec(command_type::split_army, 0, command::army_data{maximum, {}})},
		{"split of a deleted army", rec(command_type::split_army, 0, command::army_data{gone, {}})},
		{"split of another nation's army", rec(command_type::split_army, 1, command::army_data{own, {}})},
		{"split without a source", rec(command_type::split_army, -1, command::army_data{own, {}})},
		{"delete of another nation's army", rec(command_type::delete_army, 1, command::army_data{own, {}})},
		{"even split of a foreign army", rec(command_type::evenly_split_army, 0, command::army_data{foreign, {}})},
		{"merge with a foreign army", rec(command_type::merge_armies, 0, command::merge_armies_data{own, foreign})},
		{"merge with a deleted army", rec(command_type::merge_armies, 0, command::merge_armies_data{own, gone})},
		{"marks naming a deleted regiment",
			rec(command_type::mark_regiments_to_split, 0, marks({regiments_of(*ws, other)[0], dead_regiment}))},
		{"general for a foreign army", rec(command_type::change_general, 1, command::change_general_data{own, own_leader})},
		{"general past the last leader",
			rec(command_type::change_general, 0, command::change_general_data{own, dcon::leader_id(uint16_t(900))})},
		{"move of a foreign army", rec(command_type::move_army, 1, command::move_army_data{own, prov(1), 1, 0})},
		{"move to province 0", rec(command_type::move_army, 0, command::move_army_data{own, dcon::province_id{}, 1, 0})},
		{"move past the last province",
			rec(command_type::move_army, 0, command::move_army_data{own, dcon::province_id(uint16_t(4000)), 1, 0})},
		{"embark of a deleted army", rec(command_type::embark_army, 0, command::army_data{gone, {}})},
		{"split of a navy of 0", rec(command_type::split_navy, 0, command::navy_data{dcon::navy_id{}, {}})},
		{"delete of a foreign fleet", rec(command_type::delete_navy, 1, command::navy_data{fleet, {}})},
		{"disband of a foreign army", rec(command_type::disband_undermanned_regiments, 1, command::army_data{own, {}})},
		{"rebel hunting with a foreign army", rec(command_type::toggle_rebel_hunting, 1, command::army_data{own, {}})},
	};
	// One snapshot serves for all cases, since none of them may change the world. The hunter mark
	// and the path are not part of the snapshot and are checked separately in the loop.
	auto const before = take(*ws);
	for(auto const& k : cases) {
		command::execute_command(*ws, k.record);
		EXPECT_EQ(take(*ws), before) << k.name;
		EXPECT_FALSE(c.army.is_rebel_hunter.get(own)) << k.name;
		EXPECT_TRUE(c.army.path.get(own).empty()) << k.name;
	}
}

} // namespace

} // namespace commands_units_test
