// Attrition: the monthly step of one province, the estimate and the tooltip value.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "gamerules/military/units.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace military_attrition_test {

namespace {

using namespace units_test;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

void make_war(sys::state& ws, int32_t attacker, int32_t defender) {
	auto& c = ws.container;
	auto const war = c.create_war();
	c.war_participant.is_attacker.set(c.create_war_participant(war, nation(attacker)), true);
	c.war_participant.is_attacker.set(c.create_war_participant(war, nation(defender)), false);
}

float strength_of(sys::state const& ws, dcon::army_id a) {
	float total = 0.0f;
	for(auto r : ws.container.army_membership_of_army(a))
		total += ws.container.regiment.strength[r];
	return total;
}

// Nation 0's army of 2 full regiments in its own province 1: load 3 x 2 = 6 against a supply of
// int(2.5) = 2, so it suffers unless something raises the threshold to 6.
TEST(attrition, a_fixed_share_when_the_load_exceeds_supply_or_the_province_is_besieged) {
	struct row {
		char const* what;
		std::function<void(sys::state&)> setup;
		bool suffers;
	} const rows[] = {
		{"excess", [](sys::state&) { }, true},
		{"supply just enough: int(2.5 x 2.5) = 6", [](sys::state& ws) { provincial(ws, prov(1), pmod::supply_limit) = 1.5f; }, false},
		{"ample supply but besieged",
			[](sys::state& ws) {
				provincial(ws, prov(1), pmod::supply_limit) = 10.0f;
				ws.container.province.siege_progress[prov(1)] = 0.25f;
			},
			true},
		{"local attrition modifier 4 raises the threshold", [](sys::state& ws) { provincial(ws, prov(1), pmod::attrition) = 4.0f; }, false},
		{"an enemy fort of level 3 next door and a modifier of 1",
			[](sys::state& ws) {
				provincial(ws, prov(1), pmod::attrition) = 1.0f;
				building(ws, prov(2), economy::province_building_type::fort) = 3;
				ws.container.province_control_set_nation(prov(2), nation(1));
				make_war(ws, 1, 0);
			},
			false},
		{"the same fort without a war",
			[](sys::state& ws) {
				provincial(ws, prov(1), pmod::attrition) = 1.0f;
				building(ws, prov(2), economy::province_building_type::fort) = 3;
				ws.container.province_control_set_nation(prov(2), nation(1));
			},
			true},
		{"the enemy fort across an impassable border",
			[](sys::state& ws) {
				auto& c = ws.container;
				provincial(ws, prov(1), pmod::attrition) = 1.0f;
				building(ws, prov(2), economy::province_building_type::fort) = 3;
				c.province_control_set_nation(prov(2), nation(1));
				c.province_adjacency.type[c.find_province_adjacency(prov(1), prov(2))] = 8;
				make_war(ws, 1, 0);
			},
			true},
		{"land attrition technology -0.5 halves the load", [](sys::state& ws) {
			 national(ws, nation(0), nmod::land_attrition) = -0.5f;
			 provincial(ws, prov(1), pmod::attrition) = 1.0f;
		 },
			false},
		{"a negative maximum still lets the excess count", [](sys::state& ws) {
			 provincial(ws, prov(1), pmod::max_attrition) = -5.0f;
		 },
			true},
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto const a = add_army(*ws, nation(0), 1, 2);
		r.setup(*ws);
		EXPECT_EQ(military::will_receive_attrition(*ws, a), r.suffers) << r.what;
		EXPECT_FLOAT_EQ(military::attrition_in_province(*ws, a, prov(1)), r.suffers ? 0.01f : 0.0f) << r.what;
		military::apply_attrition(*ws, prov(1));
		// Any excess takes the full share, however large: 0.01 of strength from every regiment.
		for(auto reg : ws->container.army_membership_of_army(a)) {
			EXPECT_FLOAT_EQ(ws->container.regiment.strength[reg], r.suffers ? 0.99f : 1.0f) << r.what;
			EXPECT_FLOAT_EQ(ws->container.regiment.pending_damage[reg], r.suffers ? 0.01f : 0.0f) << r.what;
		}
	}
}

// The check against its plain form, which always looks for the enemy fort next door: 1 to 3
// regiments, with and without local attrition, a level-3 fort of an enemy or of the army's own
// nation, a siege and land attrition technology.
TEST(attrition, the_check_agrees_with_the_formula_that_always_looks_at_the_forts) {
	int32_t suffering = 0, cases = 0, decided_by_the_fort = 0;
	for(int32_t regiments = 1; regiments <= 3; ++regiments) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const a = add_army(*ws, nation(0), 1, regiments);
		make_war(*ws, 1, 0);
		building(*ws, prov(2), economy::province_building_type::fort) = 3;
		for(float const local : {0.0f, 1.0f, 4.0f})
			for(bool const enemy_fort : {false, true})
				for(float const siege : {0.0f, 0.25f})
					for(float const technology : {-0.5f, 0.0f, 0.5f}) {
						provincial(*ws, prov(1), pmod::attrition) = local;
						c.province_control_set_nation(prov(2), nation(enemy_fort ? 1 : 0));
						c.province.siege_progress[prov(1)] = siege;
						national(*ws, nation(0), nmod::land_attrition) = technology;
						float const load = 3.0f * strength_of(*ws, a);
						float const supply = float(military::supply_limit_in_province(*ws, nation(0), prov(1)));
						float const excess = (1.0f + technology) * load - (supply + local + (enemy_fort ? 3.0f : 0.0f));
						float const most = std::max(provincial(*ws, prov(1), pmod::max_attrition), 0.001f);
						bool const expected = std::min(std::max(excess, 0.0f), most) + siege > 0.0f;
						float const unfortified = (1.0f + technology) * load - (supply + local);
						decided_by_the_fort += expected != (std::min(std::max(unfortified, 0.0f), most) + siege > 0.0f) ? 1 : 0;
						EXPECT_EQ(military::will_receive_attrition(*ws, a), expected)
							<< regiments << " regiments, local " << local << (enemy_fort ? ", enemy fort" : "") << ", siege "
							<< siege << ", technology " << technology;
						suffering += expected ? 1 : 0;
						++cases;
					}
	}
	// Both answers occur, and the fort decides some of them.
	EXPECT_GT(suffering, 0);
	EXPECT_LT(suffering, cases);
	EXPECT_GT(decided_by_the_fort, 0);
}

// Where the province's supply covers the load the check answers from the siege alone; that must be
// the formula's answer to the bit, for excesses of +0 and -0, a maximum that is not a number and
// sieges of 0, -0, below 0 and not a number. The check given the load and the nation's inputs
// (what the map's unit icons ask) answers the same.
TEST(attrition, the_answer_from_the_siege_alone_is_the_formulas_where_the_supply_covers_the_load) {
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct row {
		char const* what;
		float strength;     // of each of 2 regiments: the load is 6 x this
		float supply_limit; // the province's modifier: the supply is int(2.5 x (1 + this))
		float local;
		float max_attrition;
		float siege;
	} const rows[] = {
		{"an excess of exactly +0", 1.0f, 1.5f, 0.0f, 0.0f, 0.0f},
		{"+0 besieged", 1.0f, 1.5f, 0.0f, 0.0f, 0.25f},
		{"+0 with a siege of -0", 1.0f, 1.5f, 0.0f, 0.0f, -0.0f},
		{"an excess of -0 (no strength, no supply)", -0.0f, -1.0f, 0.0f, 0.0f, 0.0f},
		{"-0 with a siege of -0", -0.0f, -1.0f, 0.0f, 0.0f, -0.0f},
		{"-0 besieged", -0.0f, -1.0f, 0.0f, 0.0f, 0.5f},
		{"covered, the maximum not a number", 1.0f, 10.0f, 0.0f, nan, 0.0f},
		{"covered, the maximum not a number, besieged", 1.0f, 10.0f, 0.0f, nan, 0.25f},
		{"covered, a siege below 0", 1.0f, 10.0f, 0.0f, 0.0f, -0.25f},
		{"covered, a siege not a number", 1.0f, 10.0f, 0.0f, 0.0f, nan},
		{"covered by the local modifier", 1.0f, 0.0f, 4.0f, 0.0f, 0.0f},
		{"not covered, the maximum not a number", 1.0f, 0.0f, 0.0f, nan, 0.0f},
		{"not covered, a negative maximum", 1.0f, 0.0f, 0.0f, -5.0f, 0.0f},
	};
	int32_t covered = 0;
	for(auto const& r : rows) {
		auto ws = make_world();
		auto const a = add_army(*ws, nation(0), 1, 2, r.strength);
		provincial(*ws, prov(1), pmod::supply_limit) = r.supply_limit;
		provincial(*ws, prov(1), pmod::attrition) = r.local;
		provincial(*ws, prov(1), pmod::max_attrition) = r.max_attrition;
		ws->container.province.siege_progress[prov(1)] = r.siege;
		// The formula as written, with no fort next door.
		float const load = 3.0f * strength_of(*ws, a);
		float const supply = float(military::supply_limit_in_province(*ws, nation(0), prov(1)));
		float const excess = load - (supply + r.local + 0.0f);
		bool const expected = std::min(std::max(excess, 0.0f), std::max(r.max_attrition, 0.001f)) + r.siege > 0.0f;
		covered += load - (supply + r.local) <= 0.0f ? 1 : 0;
		EXPECT_EQ(military::will_receive_attrition(*ws, a), expected) << r.what;
		EXPECT_EQ(military::will_receive_attrition(*ws, nation(0), prov(1), strength_of(*ws, a),
					  military::attrition_inputs_of(*ws, nation(0))),
			expected)
			<< r.what;
	}
	EXPECT_EQ(covered, 11); // all but the last two rows take the early answer
}

TEST(attrition, which_armies_count_and_suffer) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->defines.siege_attrition = 5.0f;
	// Supply 2 + modifier 1 = 3: one full regiment (load 3) stays within it.
	provincial(*ws, prov(1), pmod::attrition) = 1.0f;
	auto const alone = add_army(*ws, nation(0), 1, 1);
	auto const fighting = add_army(*ws, nation(0), 1, 1);
	c.army_set_battle(fighting, c.create_land_battle());
	auto const retreating = add_army(*ws, nation(0), 1, 3);
	c.army.is_retreating.set(retreating, true);
	auto const flagged = add_army(*ws, nation(0), 1, 3);
	c.army.black_flag.set(flagged, true);
	auto const carried = add_army(*ws, nation(0), 1, 3);
	c.army_set_navy(carried, add_navy(*ws, nation(0), first_sea, {frigate}));
	// The monthly step leaves out the army in battle: the load is 3, nobody suffers.
	military::apply_attrition(*ws, prov(1));
	EXPECT_FLOAT_EQ(strength_of(*ws, alone), 1.0f);
	// The estimate counts it: load 6 > 3.
	EXPECT_FLOAT_EQ(military::attrition_in_province(*ws, alone, prov(1)), 0.05f);
	EXPECT_TRUE(military::will_receive_attrition(*ws, fighting));

	// A rebel army (no nation: a supply of 1) suffers alongside: the load is 6 now.
	auto const rebels = add_army(*ws, dcon::nation_id{}, 1, 1);
	c.army_rebel_control_set_controller(rebels, c.create_rebel_faction());
	military::apply_attrition(*ws, prov(1));
	EXPECT_FLOAT_EQ(strength_of(*ws, alone), 0.95f);
	EXPECT_FLOAT_EQ(strength_of(*ws, rebels), 0.95f);
	EXPECT_FLOAT_EQ(strength_of(*ws, fighting), 1.0f);
	EXPECT_FLOAT_EQ(strength_of(*ws, retreating), 3.0f);
	EXPECT_FLOAT_EQ(strength_of(*ws, flagged), 3.0f);
	EXPECT_FLOAT_EQ(strength_of(*ws, carried), 3.0f);
}

// A regiment with less strength than the share (one at 0 waiting for reinforcement, one nearly
// spent) stops at 0; the whole share still goes to its pending damage, the pops' loss.
TEST(attrition, strength_stops_at_0) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const a = add_army(*ws, nation(0), 1, 3);
	auto const regiments = c.army_membership_of_army(a);
	ASSERT_EQ(regiments.size(), 3u);
	dcon::regiment_id const r[] = {regiments[0], regiments[1], regiments[2]};
	c.regiment.strength[r[0]] = 0.0f;
	c.regiment.strength[r[1]] = 0.004f;
	military::apply_attrition(*ws, prov(1));
	EXPECT_EQ(c.regiment.strength[r[0]], 0.0f);
	EXPECT_EQ(c.regiment.strength[r[1]], 0.0f);
	EXPECT_FLOAT_EQ(c.regiment.strength[r[2]], 0.99f);
	for(auto reg : r)
		EXPECT_FLOAT_EQ(c.regiment.pending_damage[reg], 0.01f);
}

TEST(attrition, regiments_without_attrition_for_the_tooltip) {
	auto ws = make_world();
	provincial(*ws, prov(1), pmod::attrition) = 1.0f;
	national(*ws, nation(0), nmod::land_attrition) = 0.5f;
	// (int(2.5) + 1) / ((1 + 0.5) x 3)
	EXPECT_FLOAT_EQ(military::max_regiments_without_attrition(*ws, nation(0), prov(1)), 3.0f / 4.5f);
}

} // namespace

} // namespace military_attrition_test
