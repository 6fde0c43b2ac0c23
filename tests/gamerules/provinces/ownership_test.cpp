// Changes of owner and controller, conquest, cores, capitals and resource goods on a small map.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gamerules/provinces/provinces.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/gamerules/provinces/province_fixture.hpp"

namespace provinces_ownership_test {

namespace {

using namespace province_test;

// Nations A (0), B (1), C (2) and D (3, owns nothing). Land 0-7, sea 8-9.
// Definition 0 = {0, 1, 2}, 1 = {3, 4}, 2 = {5, 6, 7}.
// A: 0, 1 (state a0), 3 (a1). B: 2 (b0), 4 (b1), 5, 6 (b2). C: 7 (c2).
struct map : world {
	// Ids that own() returns, named by owner letter and definition index. Later provinces of the
	// same pair return the same id, so the results for provinces 1 and 6 are dropped.
	dcon::state_instance_id a0, a1, b0, b1, b2, c2;
	map() : world(4, 8, 2, {0, 0, 0, 1, 1, 2, 2, 2}, 3) {
		// The order matters: own() makes the first province of an owner and definition pair the
		// capital of the new state. So 0 is the capital of a0 and 5 that of b2, which the tests
		// below rely on when they move exactly those provinces.
		a0 = own(0, 0);
		own(1, 0);
		a1 = own(3, 0);
		b0 = own(2, 1);
		b1 = own(4, 1);
		b2 = own(5, 1);
		own(6, 1);
		c2 = own(7, 2);
		// Joins the land in a chain from 0 to 7. The loop ends at 6 because the partner is p + 1,
		// and 8 would already be sea.
		for(int32_t p = 0; p < 7; ++p)
			adjacent(p, p + 1);
		adjacent(0, 8, 4);
		adjacent(2, 8, 4);
		adjacent(6, 9, 4);
		// D gets no capital because it owns no province.
		c.nation.capital[nat(0)] = prov(0);
		c.nation.capital[nat(1)] = prov(2);
		c.nation.capital[nat(2)] = prov(7);
		// Both marks start at 0, so a test that reads 1 afterwards knows the call under test
		// raised them, and one that reads 0 knows a refused or empty call left them alone.
		ws.province_ownership_changed = 0;
		ws.province_statistics_dirty = 0;
	}
	// Writes the stored modifier value of the nation directly, so a test controls the exact number
	// a rule reads without setting up the source of the modifier.
	void national(int32_t n, sys::national_mod_offsets m, float v) {
		c.nation.modifier_values.get(nat(n), dcon::national_modifier_value_key(uint8_t(m))) = v;
	}
};

TEST(change_province_owner, moves_a_state_capital_into_a_new_state_of_the_new_owner) {
	map m;
	auto& c = m.c;
	auto const p = prov(0);
	// Gives the province a modifier, siege progress and rebel control first, so the checks after
	// the transfer prove that these were cleared and were not merely empty from the start.
	c.province.current_modifiers.push_back(p, sys::dated_modifier{sys::date(5), 1, 0});
	c.province.siege_progress[p] = 0.5f;
	auto const rebels = c.create_rebel_faction();
	c.province_set_rebel_faction(p, rebels);
	(void)c.create_core(p, nth<dcon::national_identity_id>(2));
	// The fixture gives nation i the culture i % 3, so culture 2 is primary for C and culture 0
	// for A. Neither flag is set here; the transfer has to work them out for the new owner.
	auto const own_culture = m.pop(0, farmers, 2, 100.0f); // C's primary culture
	auto const foreign = m.pop(0, farmers, 0, 100.0f);

	// C owns nothing in definition 0, as its one province lies in definition 2, so the move cannot
	// join an existing state and has to create one.
	ASSERT_TRUE(provinces::change_province_owner(m.ws, p, nat(2)));

	EXPECT_EQ(c.province_ownership.nation[p], nat(2));
	EXPECT_EQ(c.province_control.nation[p], nat(2));
	EXPECT_FALSE(c.province_rebel_control.rebel_faction[p]);
	EXPECT_EQ(c.province.current_modifiers.size(p), 0u);
	EXPECT_EQ(c.province.siege_progress[p], 0.0f);
	EXPECT_EQ(c.province.last_control_change[p], m.ws.current_date);
	EXPECT_EQ(m.ws.province_ownership_changed, 1);
	EXPECT_EQ(m.ws.province_statistics_dirty, 1);

	auto const t = c.province.state_membership[p];
	ASSERT_TRUE(t);
	EXPECT_NE(t, m.a0);
	EXPECT_EQ(c.state_ownership.nation[t], nat(2));
	EXPECT_EQ(c.state_instance.definition[t], dcon::state_definition_id::from_index(0));
	EXPECT_EQ(c.state_instance.capital[t], p);
	EXPECT_FALSE(c.province.is_colonial.get(p)) << "a civilised nation took it from a civilised one";
	EXPECT_FALSE(c.nation.is_colonial_nation.get(nat(2)));

	// Province 0 was the capital of a0. The state lives on through province 1, so its capital has
	// to move there and not point at land of another nation.
	EXPECT_EQ(c.state_instance.capital[m.a0], prov(1)) << "the remaining province becomes the old state's capital";
	EXPECT_TRUE(c.state_instance_is_valid(m.a0));
	// A started with 0, 1 and 3 and keeps two of them; C started with 7 alone and now has two.
	EXPECT_EQ(c.nation.owned_province_count[nat(0)], 2);
	EXPECT_EQ(c.nation.owned_province_count[nat(2)], 2);
	EXPECT_FALSE(c.nation.marked_for_gc.get(nat(0)));

	// C's own culture is now accepted and A's is not, and the core created above for identity 2,
	// which C holds, turns the owner core flag on.
	EXPECT_TRUE(c.pop.is_primary_or_accepted_culture.get(own_culture));
	EXPECT_FALSE(c.pop.is_primary_or_accepted_culture.get(foreign));
	EXPECT_TRUE(c.province.is_owner_core.get(p));

	auto const to_1 = c.find_province_adjacency(p, prov(1));
	auto const to_sea = c.find_province_adjacency(p, prov(8));
	// Bit 2 is set on a link whose ends have different owners. This link was created with type 0,
	// so the bit must come from the transfer.
	EXPECT_EQ(c.province_adjacency.type[to_1] & 2, 2) << "A still owns province 1";
	// The sea end has no owner, which also differs from C. Bit 4 was there before and must
	// survive, so the whole value is 4 | 2 = 6.
	EXPECT_EQ(c.province_adjacency.type[to_sea], 4 | 2);

	// Back to A: the new state goes again, the bit clears.
	ASSERT_TRUE(provinces::change_province_owner(m.ws, p, nat(0)));
	// The state made for C held only province 0, so moving that province back empties and deletes
	// it. Province 0 then rejoins a0, which still exists because of province 1.
	EXPECT_FALSE(c.state_instance_is_valid(t));
	EXPECT_EQ(c.province.state_membership[p], m.a0);
	EXPECT_EQ(c.province_adjacency.type[to_1] & 2, 0);
}

TEST(change_province_owner, last_province_deletes_its_state_and_takes_flags_of_the_joined_state) {
	map m;
	auto& c = m.c;
	// Province 4 is the sole member of b1, so its flags stand for that state. Province 3 starts
	// without them and has to pick them up when it joins.
	c.province.is_slave.set(prov(4), true);
	c.province.is_colonial.set(prov(4), true);

	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(3), nat(1)));

	// A held only province 3 in definition 1, so a1 is left empty and goes; a0 is the one state A
	// has left.
	EXPECT_FALSE(c.state_instance_is_valid(m.a1));
	EXPECT_EQ(c.state_ownership_of_nation(nat(0)).size(), 1u);
	EXPECT_EQ(c.province.state_membership[prov(3)], m.b1);
	EXPECT_TRUE(c.province.is_slave.get(prov(3)));
	EXPECT_TRUE(c.province.is_colonial.get(prov(3)));
	// Joining a state does not replace its capital, even though province 3 has the lower index.
	EXPECT_EQ(c.state_instance.capital[m.b1], prov(4));
}

TEST(change_province_owner, taking_the_last_province_marks_the_nation_and_colonial_flags_follow) {
	map m;
	auto& c = m.c;
	// The fixture makes all nations civilised, so the flag is turned off for C. A has no state in
	// definition 2, which means the colonial flag must come from the two nations' status and not
	// from a joined state.
	c.nation.is_civilized.set(nat(2), false);
	// An uncivilised nation's province taken by a civilised one starts a colonial state.
	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(7), nat(0)));
	// Province 7 was all that C owned. The nation is marked here and its row is still readable, so
	// the checks on it below remain valid.
	EXPECT_TRUE(c.nation.marked_for_gc.get(nat(2)));
	EXPECT_EQ(c.nation.owned_province_count[nat(2)], 0);
	EXPECT_FALSE(c.state_instance_is_valid(m.c2));
	EXPECT_TRUE(c.province.is_colonial.get(prov(7)));
	EXPECT_FALSE(c.province.is_slave.get(prov(7)));
	EXPECT_TRUE(c.nation.is_colonial_nation.get(nat(0)));
}

TEST(change_province_owner, one_naval_base_per_state) {
	// Each row moves a level 2 base from A into state b1. With the claim already taken the base is
	// lost (level 0); otherwise it keeps level 2 and brings the claim along.
	struct row {
		char const* name;
		bool target_taken;
		uint8_t expected_level;
	};
	for(auto const& r : {row{"state has a base", true, 0}, row{"state has none", false, 2}}) {
		map m;
		auto& c = m.c;
		m.naval_base(3, 2);
		// The claim is a flag on the state, separate from the building level. The fixture's
		// naval_base() writes the level only, so the flag is set by hand.
		c.state_instance.naval_base_is_taken.set(m.b1, r.target_taken);
		ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(3), nat(1))) << r.name;
		EXPECT_EQ(m.naval_base_level(3), r.expected_level) << r.name;
		// The claim holds in both rows: in the first it was there before, in the second it came
		// with the base.
		EXPECT_TRUE(c.state_instance.naval_base_is_taken.get(m.b1)) << r.name;
	}
	// A base leaving a state frees the state's claim; a new state takes it.
	map m;
	// Province 1 goes to C, which has no state in definition 0. The base meets no rival in the new
	// state and keeps its level, while a0 has no base left and must give up the claim.
	m.naval_base(1, 1);
	m.c.state_instance.naval_base_is_taken.set(m.a0, true);
	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(1), nat(2)));
	EXPECT_FALSE(m.c.state_instance.naval_base_is_taken.get(m.a0));
	EXPECT_TRUE(m.c.state_instance.naval_base_is_taken.get(m.c.province.state_membership[prov(1)]));
	EXPECT_EQ(m.naval_base_level(1), 1);
}

// Lists the factories of a province as pairs of building type and level, sorted, so a test can
// compare the whole content at once.
std::vector<std::pair<int32_t, int32_t>> factories_of(world const& w, int32_t p) {
	std::vector<std::pair<int32_t, int32_t>> out;
	for(auto f : w.c.factory_location_of_province(prov(p)))
		out.emplace_back(int32_t(w.c.factory.building_type[f].value), int32_t(w.c.factory.level[f]));
	std::sort(out.begin(), out.end()); // deletion does not keep the order of a province's list
	return out;
}

TEST(change_province_owner, merges_factories_of_the_state_and_keeps_its_limit) {
	map m;
	// Province 1 joins province 2 in state b0. Together they bring five factories, two of them of
	// type 10, so both the merge of equal types and the limit come into play.
	m.ws.defines.factories_per_state = 3.0f;
	m.factory(1, 10, 2);
	m.factory(1, 11, 1);
	m.factory(1, 12, 1);
	m.factory(2, 10, 3);
	m.factory(2, 13, 1);

	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(1), nat(1)));

	// Type 10 of province 2 merged into province 1's (level 5); the state then holds 4 factories with a
	// limit of 3, so the first factory of province 1 goes.
	using v = std::vector<std::pair<int32_t, int32_t>>;
	EXPECT_EQ(factories_of(m, 1), (v{{11, 1}, {12, 1}}));
	EXPECT_EQ(factories_of(m, 2), (v{{13, 1}}));
	// Counts the rows in the whole container: of five, one went in the merge and one to the limit.
	// Both must really be deleted, not just taken out of a province's list.
	EXPECT_EQ(m.c.factory_size(), 3u);
}

TEST(change_province_owner, merged_factory_levels_saturate) {
	map m;
	// 200 + 100 = 300 does not fit the 8-bit level. A plain sum would wrap to 44, so the merge has
	// to stop at 255.
	m.factory(1, 10, 200);
	m.factory(2, 10, 100);
	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(1), nat(1)));
	using v = std::vector<std::pair<int32_t, int32_t>>;
	EXPECT_EQ(factories_of(m, 1), (v{{10, 255}}));
	// The merge keeps the factory in the province that changed hands and removes the one already
	// in the state.
	EXPECT_TRUE(factories_of(m, 2).empty());
}

TEST(change_province_owner, to_nobody_clears_buildings_factories_and_state) {
	map m;
	auto& c = m.c;
	// Two building types are filled, key 2 here and the naval base under key 3, so that clearing
	// just one kind would be noticed.
	c.province.building_level.get(prov(5), dcon::province_building_type_key(2)) = 3;
	m.naval_base(5, 1);
	m.factory(5, 10, 1);
	auto const pop = m.pop(5, farmers, 1, 10.0f);
	// Culture 1 is B's primary culture. The flag is set by hand because the fixture's pop() leaves
	// it alone, and without an owner there is no nation it could refer to.
	c.pop.is_primary_or_accepted_culture.set(pop, true);

	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(5), dcon::nation_id{}));

	EXPECT_FALSE(c.province_ownership.nation[prov(5)]);
	EXPECT_FALSE(c.province_control.nation[prov(5)]);
	EXPECT_FALSE(c.province.state_membership[prov(5)]);
	// Building keys start at 1, so the loop runs from 1 up to and including key_count().
	for(uint32_t k = 1; k <= c.province.building_level.key_count(); ++k)
		EXPECT_EQ(c.province.building_level.get(prov(5), dcon::province_building_type_key(k)), 0);
	EXPECT_TRUE(c.factory_location_of_province(prov(5)).empty());
	EXPECT_FALSE(c.pop.is_primary_or_accepted_culture.get(pop));
	// Province 5 was the capital of b2; 6 is the remaining member and takes over. B goes from four
	// provinces to three.
	EXPECT_EQ(c.state_instance.capital[m.b2], prov(6));
	EXPECT_EQ(c.nation.owned_province_count[nat(1)], 3);
}

TEST(change_province_owner, regiments_of_the_province_follow_or_are_lost) {
	map m;
	auto& c = m.c;
	// Sets the divisor for the rebel regiments: leaving the faction, this pop takes 7000 / 3000,
	// truncated to 2, from the 5 possible ones, which leaves 3.
	m.ws.defines.pop_size_per_regiment = 3000.0f;
	auto const pop = m.pop(2, soldiers, 0, 7000.0f);
	auto const faction = c.create_rebel_faction();
	c.rebel_faction.possible_regiments[faction] = 5;
	c.pop_set_rebel_faction(pop, faction);
	(void)c.create_province_land_construction(pop, nat(1));

	// Builds an army of B in province 2 with one regiment at full strength raised from the shared
	// pop. Setup runs on the army first, so the three armies differ only in the state it gives
	// them: in battle, retreating, or neither.
	auto army_with = [&](auto&& setup) {
		auto const army = c.create_army();
		c.army_control_set_controller(army, nat(1));
		c.army_set_location(army, prov(2));
		setup(army);
		auto const r = c.create_regiment();
		c.regiment.strength[r] = 1.0f;
		c.regiment_set_army(r, army);
		c.regiment_set_pop(r, pop);
		return std::pair{army, r};
	};
	auto const [fighting, in_battle] = army_with([&](dcon::army_id a) { c.army_set_battle(a, c.create_land_battle()); });
	auto const [fleeing, retreating] = army_with([&](dcon::army_id a) { c.army.is_retreating.set(a, true); });
	auto const [idle, moving] = army_with([](dcon::army_id) { });

	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(2), nat(0)));

	// A regiment that cannot change sides is lost by having its strength set to 0. Its row stays
	// in the old army, as the membership check shows, so nothing is pulled out of a running
	// battle.
	EXPECT_EQ(c.regiment.strength[in_battle], 0.0f);
	EXPECT_EQ(c.regiment.strength[retreating], 0.0f);
	EXPECT_EQ(c.army_membership.army[in_battle], fighting);
	// The free regiment moves to another army, because its old one still belongs to B. The new
	// army must have A as controller and stand in the same province, with the strength untouched.
	auto const fresh = c.army_membership.army[moving];
	EXPECT_NE(fresh, idle);
	EXPECT_EQ(c.army_control.controller[fresh], nat(0));
	EXPECT_EQ(c.army_location.location[fresh], prov(2));
	EXPECT_EQ(c.regiment.strength[moving], 1.0f);
	(void)fleeing;

	// The pop leaves its rebel faction and the land construction that depends on it is dropped, so
	// neither outlives the change of owner.
	EXPECT_EQ(c.rebel_faction.possible_regiments[faction], 3) << "7000 / 3000 truncated is 2 regiments";
	EXPECT_FALSE(c.pop_rebellion_membership.rebel_faction[pop]);
	EXPECT_EQ(c.province_land_construction_size(), 0u);
}

TEST(change_province_owner, a_regiment_without_a_free_army_row_is_lost) {
	map m;
	auto& c = m.c;
	auto const pop = m.pop(2, soldiers, 0, 3000.0f);
	// The army gets no controller and no location. What ties the regiment to province 2 is its
	// pop, and that link alone must be enough to find it.
	auto const army = c.create_army();
	auto const r = c.create_regiment();
	c.regiment.strength[r] = 1.0f;
	c.regiment_set_army(r, army);
	c.regiment_set_pop(r, pop);
	// create_army() returns an invalid id once the table is full, which ends the loop. From then
	// on no new army can be made for the new owner.
	while(c.create_army()) {
	}
	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(2), nat(0)));
	// The transfer still succeeds. The regiment takes the same way out as one in battle: strength
	// 0, and membership of its old army unchanged.
	EXPECT_EQ(c.regiment.strength[r], 0.0f);
	EXPECT_EQ(c.army_membership.army[r], army);
}

TEST(change_province_owner, refused_whole_when_no_state_instance_is_free) {
	map m;
	auto& c = m.c;
	// Fills the table of state instances. C has no state in definition 0, so giving it province 0
	// would need a row that no longer exists.
	while(c.create_state_instance()) {
	}
	auto const p = prov(0);
	// This modifier would be wiped by a transfer that starts. Finding it afterwards shows that the
	// check for a free row comes before the first write.
	c.province.current_modifiers.push_back(p, sys::dated_modifier{sys::date(5), 1, 0});
	uint32_t const states = c.state_instance_size();

	EXPECT_FALSE(provinces::change_province_owner(m.ws, p, nat(2)));
	// Conquest has to pass the refusal on to its caller and must not apply its own effects on top
	// of a transfer that did not happen.
	EXPECT_FALSE(provinces::conquer_province(m.ws, p, nat(2)));

	// Nothing may be half done: owner, state, modifiers, counts, marks and the number of states
	// are each compared with their values from before the two calls.
	EXPECT_EQ(c.province_ownership.nation[p], nat(0));
	EXPECT_EQ(c.province.state_membership[p], m.a0);
	EXPECT_EQ(c.province.current_modifiers.size(p), 1u);
	EXPECT_EQ(c.nation.owned_province_count[nat(0)], 3);
	EXPECT_EQ(m.ws.province_ownership_changed, 0);
	EXPECT_EQ(m.ws.province_statistics_dirty, 0);
	EXPECT_EQ(c.state_instance_size(), states);
	// A move into a state the new owner already has needs no row and goes ahead.
	EXPECT_TRUE(provinces::change_province_owner(m.ws, p, nat(1)));
	// B already has b0 in definition 0, so this transfer succeeds although the table is still
	// full.
	EXPECT_EQ(c.province.state_membership[p], m.b0);
}

TEST(change_province_owner, rebel_armies_in_the_province_lose_their_hold) {
	map m;
	auto& c = m.c;
	// Two armies stand in the same province, one led by rebels and one by B. Only the rebel one
	// may lose its controller and retreat; the other must come through unchanged.
	auto const rebels = c.create_army();
	c.army_set_location(rebels, prov(4));
	c.army_rebel_control_set_controller(rebels, c.create_rebel_faction());
	auto const national = c.create_army();
	c.army_set_location(national, prov(4));
	c.army_control_set_controller(national, nat(1));

	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(4), nat(0)));
	EXPECT_FALSE(c.army_rebel_control.controller[rebels]);
	EXPECT_TRUE(c.army.is_retreating.get(rebels));
	EXPECT_EQ(c.army_control.controller[national], nat(1));
	EXPECT_FALSE(c.army.is_retreating.get(national));
}

TEST(change_province_owner, armies_in_the_province_get_their_black_flag_from_access) {
	map m;
	auto& c = m.c;
	// Creates an army of the nation in province 4 with the black flag already on.
	auto army_of = [&](int32_t n) {
		auto const a = c.create_army();
		c.army_set_location(a, prov(4));
		c.army_control_set_controller(a, nat(n));
		c.army.black_flag.set(a, true);
		return a;
	};
	auto const stranded = army_of(1);
	auto const at_home = army_of(0);
	auto const fighting = army_of(1);
	c.army_set_battle(fighting, c.create_land_battle());
	// Starts this army with the flag off and leaves the one of A with the flag on. Both then have
	// to change, so a transfer that skipped the update would fail on either.
	c.army.black_flag.set(stranded, false);

	ASSERT_TRUE(provinces::change_province_owner(m.ws, prov(4), nat(0)));
	EXPECT_TRUE(c.army.black_flag.get(stranded)) << "B has no access to A's land";
	EXPECT_FALSE(c.army.black_flag.get(at_home));
	EXPECT_TRUE(c.army.black_flag.get(fighting)) << "armies in battle are left alone";
}

TEST(change_province_owner, same_owner_does_nothing) {
	map m;
	// A real transfer clears modifiers, so the one kept here proves that the call returned early.
	// It still returns true: the wanted owner is in place.
	m.c.province.current_modifiers.push_back(prov(0), sys::dated_modifier{sys::date(5), 1, 0});
	EXPECT_TRUE(provinces::change_province_owner(m.ws, prov(0), nat(0)));
	EXPECT_EQ(m.c.province.current_modifiers.size(prov(0)), 1u);
	EXPECT_EQ(m.ws.province_ownership_changed, 0);
}

TEST(conquer_province, research_points_militancy_and_nationalism) {
	map m;
	auto& c = m.c;
	auto& d = m.ws.defines;
	d.research_points_on_conquer_mult = 0.25f;
	d.mil_hit_from_conquest = 4.0f;
	d.years_of_nationalism = 20.0f;
	// The conquest modifier is what lets A gain points at all; the next test leaves it unset and
	// expects none. The 0.5 enters the sum below as the factor 1 + 0.5.
	m.national(0, sys::national_mod_offsets::research_points_on_conquer, 1.0f);
	m.national(0, sys::national_mod_offsets::research_points_modifier, 0.5f);
	c.pop_type.research_points[nth<dcon::pop_type_id>(bureaucrats)] = 2.0f;
	c.pop_type.research_optimum[nth<dcon::pop_type_id>(bureaucrats)] = 0.5f;
	c.nation.research_points[nat(0)] = 10.0f;
	// The two pops make a province total of 1000. The 100 bureaucrats are a share of 0.1, which is
	// 0.2 of their optimum of 0.5.
	auto const clerks = m.pop(5, bureaucrats, 0, 100.0f); // A's primary culture
	auto const angry = m.pop(5, farmers, 1, 900.0f);
	// Starts at 8 so that a hit of 4 would pass the upper bound. The pop of A's own culture starts
	// at 1 and must not be hit at all.
	c.pop.militancy[angry] = 8.0f;
	c.pop.militancy[clerks] = 1.0f;

	ASSERT_TRUE(provinces::conquer_province(m.ws, prov(5), nat(0)));

	// share 100 / (1000 × 0.5) = 0.2; 0.2 × 2 = 0.4; × 0.25 × 1.5 = 0.15.
	EXPECT_FLOAT_EQ(c.nation.research_points[nat(0)], 10.15f);
	EXPECT_EQ(c.pop.militancy[angry], 10.0f) << "8 + 4 clamped to 10";
	EXPECT_EQ(c.pop.militancy[clerks], 1.0f);
	EXPECT_EQ(c.province.nationalism[prov(5)], 20.0f);
}

TEST(conquer_province, no_militancy_on_cores_or_colonies_and_no_points_without_the_modifier) {
	// Both runs use a pop of a foreign culture, which would normally go from 2 to 6. One run makes
	// the province colonial, the other gives A a core on it, and either is enough to spare the
	// pop.
	for(bool colonial : {false, true}) {
		map m;
		auto& c = m.c;
		m.ws.defines.mil_hit_from_conquest = 4.0f;
		c.pop_type.research_points[nth<dcon::pop_type_id>(farmers)] = 5.0f;
		c.pop_type.research_optimum[nth<dcon::pop_type_id>(farmers)] = 0.1f;
		auto const pop = m.pop(5, farmers, 1, 900.0f);
		c.pop.militancy[pop] = 2.0f;
		if(colonial)
			c.province.is_colonial.set(prov(5), true);
		else
			(void)c.create_core(prov(5), nth<dcon::national_identity_id>(0));
		ASSERT_TRUE(provinces::conquer_province(m.ws, prov(5), nat(0)));
		EXPECT_EQ(c.pop.militancy[pop], 2.0f) << colonial;
		EXPECT_EQ(c.nation.research_points[nat(0)], 0.0f);
	}
}

TEST(set_province_controller, keeps_the_owners_running_counters) {
	map m;
	auto& c = m.c;
	auto const p = prov(4);
	// The flag and the count are set together by hand, because set_province_controller adjusts the
	// count step by step and relies on it matching the province beforehand.
	c.province.is_blockaded.set(p, true);
	c.nation.central_blockaded[nat(1)] = 1;

	provinces::set_province_controller(m.ws, p, nat(0));
	EXPECT_EQ(c.province_control.nation[p], nat(0));
	// Leaving the owner's control adds one to the owner's occupied count and takes the province
	// out of its blockaded count.
	EXPECT_EQ(c.nation.occupied_count[nat(1)], 1);
	EXPECT_EQ(c.nation.central_blockaded[nat(1)], 0);
	EXPECT_EQ(c.province.last_control_change[p], m.ws.current_date);

	provinces::set_province_controller(m.ws, p, nat(2));
	// The count belongs to the owner and tells whether the land is held by someone else, so a
	// change between two outsiders must not add to it.
	EXPECT_EQ(c.nation.occupied_count[nat(1)], 1) << "from one occupier to another";

	provinces::set_province_controller(m.ws, p, nat(1));
	EXPECT_EQ(c.nation.occupied_count[nat(1)], 0);

	// Rebels hold it: giving it back to the owner takes it out of both rebel counts; the occupied
	// count, already at 0 after a recount, does not wrap.
	c.province_control_set_nation(p, dcon::nation_id{});
	// These writes go straight to the container and skip the counters, so both rebel counts are
	// raised by hand to match.
	c.province_set_rebel_faction(p, c.create_rebel_faction());
	c.nation.rebel_controlled_count[nat(1)] = 1;
	c.nation.central_rebel_controlled[nat(1)] = 1;
	provinces::set_province_controller(m.ws, p, nat(1));
	EXPECT_FALSE(c.province_rebel_control.rebel_faction[p]);
	EXPECT_EQ(c.nation.rebel_controlled_count[nat(1)], 0);
	EXPECT_EQ(c.nation.central_rebel_controlled[nat(1)], 0);
	EXPECT_EQ(c.nation.occupied_count[nat(1)], 0);

	// The same controller again changes nothing, not even the date.
	m.ws.current_date = m.ws.current_date + 3;
	provinces::set_province_controller(m.ws, p, nat(1));
	EXPECT_NE(c.province.last_control_change[p], m.ws.current_date);
	// Since the counters are kept up to date in place, none of these calls asks for a full
	// recount.
	EXPECT_EQ(m.ws.province_statistics_dirty, 0);
}

TEST(cores, add_and_remove_keep_the_owner_core_flag) {
	map m;
	auto& c = m.c;
	// B owns province 4 and holds identity 1; identity 2 belongs to C. Only a core of the first
	// may turn the owner core flag on.
	auto const own_identity = nth<dcon::national_identity_id>(1);
	auto const other = nth<dcon::national_identity_id>(2);
	EXPECT_FALSE(provinces::add_core(m.ws, prov(4), dcon::national_identity_id{}));
	EXPECT_FALSE(provinces::add_core(m.ws, dcon::province_id{}, own_identity));
	EXPECT_EQ(c.core_size(), 0u);

	EXPECT_TRUE(provinces::add_core(m.ws, prov(4), other));
	EXPECT_FALSE(c.province.is_owner_core.get(prov(4)));
	EXPECT_TRUE(provinces::add_core(m.ws, prov(4), own_identity));
	// Adding a core that is there already reports success without a second row, hence the size of
	// 2 after three calls.
	EXPECT_TRUE(provinces::add_core(m.ws, prov(4), own_identity));
	EXPECT_EQ(c.core_size(), 2u);
	EXPECT_TRUE(c.province.is_owner_core.get(prov(4)));

	// Removing C's core must not touch the flag, which depends on the owner's identity alone.
	provinces::remove_core(m.ws, prov(4), other);
	EXPECT_TRUE(c.province.is_owner_core.get(prov(4)));
	provinces::remove_core(m.ws, prov(4), own_identity);
	EXPECT_FALSE(c.province.is_owner_core.get(prov(4)));
	EXPECT_EQ(c.core_size(), 0u);
	// Removing a core that does not exist is allowed and changes nothing.
	provinces::remove_core(m.ws, prov(4), own_identity);
	EXPECT_EQ(c.core_size(), 0u);
}

TEST(cores, provinces_beyond_16384_have_cores_of_their_own) {
	world w(2, 16400, 0, {}, 0);
	auto const identity = nth<dcon::national_identity_id>(1);
	auto const low = prov(5);
	// 16384 is 2^14, so 5 and 16389 share their low 14 bits. A lookup key that kept only those
	// bits would take the two provinces for one and find a single core.
	auto const high = prov(5 + 16384);
	ASSERT_TRUE(provinces::add_core(w.ws, low, identity));
	ASSERT_TRUE(provinces::add_core(w.ws, high, identity));
	EXPECT_EQ(w.c.core_size(), 2u);
	// Removing the high core must leave the low one, which would fail if both led to the same row.
	provinces::remove_core(w.ws, high, identity);
	EXPECT_TRUE(w.c.find_core(low, identity));
	EXPECT_FALSE(w.c.find_core(high, identity));
}

TEST(cores, a_full_core_table_creates_nothing) {
	world w(2, 6000, 0, {}, 0);
	int32_t p = 0;
	int32_t identity = 0;
	// Fills the table with distinct pairs, going through the 6000 provinces for one identity after
	// another: 6000 + 6000 + 4000 = 16000. It stops at province 4000 of identity 2, the last of
	// the three identities.
	while(w.c.core_size() < 16000) {
		ASSERT_TRUE(w.c.create_core(prov(p), nth<dcon::national_identity_id>(identity)));
		if(++p == 6000) {
			p = 0;
			++identity;
		}
	}
	// Makes sure the next pair is really new. Otherwise the call below would find an existing core
	// and report success.
	ASSERT_FALSE(w.c.find_core(prov(p), nth<dcon::national_identity_id>(identity)));
	EXPECT_FALSE(provinces::add_core(w.ws, prov(p), nth<dcon::national_identity_id>(identity)));
	EXPECT_EQ(w.c.core_size(), 16000u);
	// An existing core is still found and reported.
	EXPECT_TRUE(provinces::add_core(w.ws, prov(0), nth<dcon::national_identity_id>(0)));
}

TEST(pick_capital, prefers_the_identity_capital_then_cores_then_population) {
	struct row {
		char const* name;
		int32_t identity_capital;      // -1: none
		std::vector<float> population; // of provinces 0, 1, 3 (owned by A in that order)
		std::vector<bool> core;
		int32_t expected;
	};
	// Some rows traced: in the second, province 2 belongs to B, so the identity's capital is
	// passed over and 1 wins with 90. In the fourth, 0 and 1 are both cores, and 90 beats 50.
	std::vector<row> const rows = {
		{"identity capital owned", 3, {50, 90, 10}, {false, true, false}, 3},
		{"identity capital not owned", 2, {50, 90, 10}, {false, false, false}, 1},
		{"core beats a more populous non-core", -1, {50, 90, 10}, {false, false, true}, 3},
		{"strictly more populous core", -1, {50, 90, 10}, {true, true, false}, 1},
		{"tie keeps the earlier", -1, {60, 60, 60}, {false, true, true}, 1},
		{"only empty non-cores: first owned", -1, {0, 0, 0}, {false, false, false}, 0},
	};
	for(auto const& r : rows) {
		map m;
		auto& c = m.c;
		int32_t const owned[3] = {0, 1, 3};
		for(int32_t i = 0; i < 3; ++i) {
			// Sets the total directly without creating pops, which shows that the choice reads the
			// stored demographics.
			c.province.demographics.get(prov(owned[i]), demographics::key(demographics::total)) = r.population[size_t(i)];
			if(r.core[size_t(i)])
				(void)c.create_core(prov(owned[i]), nth<dcon::national_identity_id>(0));
		}
		if(r.identity_capital >= 0)
			c.national_identity.capital[nth<dcon::national_identity_id>(0)] = prov(r.identity_capital);
		EXPECT_EQ(provinces::pick_capital(m.ws, nat(0)), prov(r.expected)) << r.name;
	}
	map m;
	// With no owned province, or no nation, the result is an invalid id.
	EXPECT_FALSE(provinces::pick_capital(m.ws, nat(3))) << "owns nothing";
	EXPECT_FALSE(provinces::pick_capital(m.ws, dcon::nation_id{}));
}

TEST(set_rgo, workers_follow_a_change_between_farming_and_mining) {
	map m;
	auto& c = m.c;
	// The fixture marks commodity 1 as mined and leaves 0 unmarked, and set_rgo has to choose the
	// worker type from that mark.
	auto const farm = nth<dcon::commodity_id>(0);
	auto const mine = nth<dcon::commodity_id>(1);
	auto const farmer = m.pop(4, farmers, 0, 10.0f);
	auto const clerk = m.pop(4, bureaucrats, 0, 10.0f);
	// Written directly, so the first set_rgo call meets the good it is asked to set and must leave
	// the workers as they are.
	c.province.rgo[prov(4)] = farm;

	provinces::set_rgo(m.ws, prov(4), farm);
	EXPECT_EQ(c.pop.poptype[farmer], nth<dcon::pop_type_id>(farmers));
	provinces::set_rgo(m.ws, prov(4), mine);
	EXPECT_EQ(c.province.rgo[prov(4)], mine);
	EXPECT_EQ(c.pop.poptype[farmer], nth<dcon::pop_type_id>(laborers));
	// Bureaucrats do not work the resource, so they keep their type.
	EXPECT_EQ(c.pop.poptype[clerk], nth<dcon::pop_type_id>(bureaucrats));
	provinces::set_rgo(m.ws, prov(4), farm);
	EXPECT_EQ(c.pop.poptype[farmer], nth<dcon::pop_type_id>(farmers));
}

TEST(is_overseas, needs_both_another_continent_and_another_region) {
	map m;
	auto& c = m.c;
	auto const home = dcon::modifier_id(1);
	auto const away = dcon::modifier_id(2);
	// Province 0 is A's capital, and province 3, also owned by A, is measured against it. One
	// difference alone is not enough, as rows two and three show.
	c.province.continent[prov(0)] = home;
	c.province.connected_region_id[prov(0)] = 1;
	struct row {
		dcon::modifier_id continent;
		uint16_t region;
		bool overseas;
	};
	for(auto const& r : {row{home, 1, false}, row{away, 1, false}, row{home, 2, false}, row{away, 2, true}}) {
		c.province.continent[prov(3)] = r.continent;
		c.province.connected_region_id[prov(3)] = r.region;
		EXPECT_EQ(provinces::is_overseas(m.ws, prov(3)), r.overseas) << r.continent.value << " " << r.region;
	}
}

} // namespace

} // namespace provinces_ownership_test
