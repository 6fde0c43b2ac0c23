// Regiment damage, organisation, reinforcement, repair and supply consumption, by hand.
#include <gtest/gtest.h>

#include <limits>

#include "gamerules/military/units.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace military_losses_test {

namespace {

using namespace units_test;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

// Puts a bare infantry regiment into an army with a strength, source pop and pending damage chosen
// by the test. The pop may be an empty id and the strength zero or negative, because the tests
// below need regiments without a source and regiments that already count as destroyed.
dcon::regiment_id regiment_of(sys::state& ws, dcon::army_id a, dcon::pop_id pop, float strength, float pending = 0.0f) {
	auto& c = ws.container;
	auto const r = c.create_regiment();
	c.regiment.type[r] = unit(infantry);
	c.regiment.strength[r] = strength;
	c.regiment.pending_damage[r] = pending;
	c.regiment_set_army(r, a);
	c.regiment_set_pop(r, pop);
	return r;
}

// The first row worked out: 0.5 x 3000 x 0.1 = 150, divided by 3 gives a loss of 50, so 5000
// becomes 4950. A loss modifier of 1 doubles the divisor to 6 and halves the loss to 25. Negative
// and NaN damage cost the pop nothing.
TEST(losses, pending_damage_becomes_pop_losses) {
	struct row {
		float pending, loss_tech, size, expected_size;
	} const rows[] = {
		// pending x 3000 x 0.1 / ((1 + tech) x 3)
		{0.5f, 0.0f, 5000.0f, 4950.0f},
		{0.5f, 1.0f, 5000.0f, 4975.0f},
		{0.0f, 0.0f, 5000.0f, 5000.0f},
		{-2.0f, 0.0f, 5000.0f, 5000.0f},
		{std::numeric_limits<float>::quiet_NaN(), 0.0f, 5000.0f, 5000.0f},
		{0.5f, 0.0f, 51.0f, 1.0f}, // left with 1: deleted
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		national(*ws, nation(0), nmod::soldier_to_pop_loss) = r.loss_tech;
		auto const pop = add_pop(*ws, 0, soldiers, r.size);
		auto const a = add_army(*ws, nation(0), 0, 0);
		// Strength 0.5 keeps the regiment clear of destruction, so the pop's size is the only
		// thing that can change here.
		auto const reg = regiment_of(*ws, a, pop, 0.5f, r.pending);
		military::apply_regiment_damage(*ws);
		// The field is cleared in every row, also for negative and NaN damage. A NaN left in place
		// would fail this comparison, since NaN equals nothing.
		EXPECT_EQ(c.regiment.pending_damage[reg], 0.0f);
		// 51 - 50 leaves a pop of 1, which is removed. The regiment then outlives its source and
		// only loses the link to it.
		if(r.expected_size <= 1.0f) {
			EXPECT_EQ(c.pop_size(), 0u);
			EXPECT_FALSE(c.regiment_get_pop(reg));
		} else {
			EXPECT_FLOAT_EQ(c.pop.size[pop], r.expected_size) << r.pending << " " << r.loss_tech;
		}
		EXPECT_TRUE(c.regiment_is_valid(reg)); // strength 0.5 is left
	}
}

// Four regiments in one army cover the outcomes: destroyed with a pop of 5000 behind it (kept at
// strength 0), destroyed with a pop of only 900 (deleted), destroyed without a pop (deleted), and
// still alive at 0.2.
TEST(losses, destroyed_regiments_raise_war_exhaustion_and_go_or_wait_for_reinforcement) {
	auto ws = make_world();
	auto& c = ws->container;
	c.nation.recruitable_regiments[nation(0)] = 4;
	// The limit lies below the 2 x 0.125 = 0.25 that the losses add up to, so the cap decides the
	// result.
	national(*ws, nation(0), nmod::max_war_exhaustion) = 0.2f;
	auto const big = add_pop(*ws, 0, soldiers, 5000.0f);
	auto const small = add_pop(*ws, 0, soldiers, 900.0f);
	auto const a = add_army(*ws, nation(0), 0, 0);
	auto const kept = regiment_of(*ws, a, big, -0.1f);
	auto const gone = regiment_of(*ws, a, small, -0.1f);
	// Strength of exactly 0 already counts as destroyed; it need not be negative.
	auto const no_pop = regiment_of(*ws, a, dcon::pop_id{}, 0.0f);
	auto const alive = regiment_of(*ws, a, big, 0.2f);
	military::apply_regiment_damage(*ws);
	EXPECT_TRUE(c.regiment_is_valid(kept));
	EXPECT_EQ(c.regiment_get_army(kept), a);
	EXPECT_EQ(c.regiment.strength[kept], 0.0f); // a kept regiment waits at 0, not below
	EXPECT_FALSE(c.regiment_is_valid(gone));
	EXPECT_FALSE(c.regiment_is_valid(no_pop));
	EXPECT_TRUE(c.regiment_is_valid(alive));
	// Two regiments with a source pop: 0.5 / 4 each, capped at 0.2.
	EXPECT_FLOAT_EQ(c.nation.war_exhaustion[nation(0)], 0.2f);
	// Deleting the regiment also takes it out of the pop's own list, so no dead row is reachable
	// from the pop.
	EXPECT_EQ(c.regiment_source_of_pop(small).size(), 0u);

	// One loss alone adds 0.125; no recruitable regiments, none.
	c.nation.war_exhaustion[nation(0)] = 0.0f;
	// A waiting regiment still stands at strength 0, so without reinforcement in between each
	// further call counts it as a new loss.
	military::apply_regiment_damage(*ws); // the kept regiment is destroyed again
	EXPECT_FLOAT_EQ(c.nation.war_exhaustion[nation(0)], 0.125f);
	// The number of recruitable regiments is the divisor of the exhaustion. At 0 the step must add
	// nothing: the value stays at 0.125 and does not jump to the cap of 0.2.
	c.nation.recruitable_regiments[nation(0)] = 0;
	military::apply_regiment_damage(*ws);
	EXPECT_FLOAT_EQ(c.nation.war_exhaustion[nation(0)], 0.125f);
}

// A defeat divides the militancy of the source pop by the define: 5 / 4 = 1.25. With a define of 0
// there is nothing to divide by, and the militancy stays at 5.
TEST(losses, destroyed_rebel_regiments_calm_their_pops_and_leave_the_battle_reserves) {
	for(float reduction : {4.0f, 0.0f}) {
		auto ws = make_world();
		auto& c = ws->container;
		ws->defines.reduction_after_defeat = reduction;
		auto const faction = c.create_rebel_faction();
		// The faction gets nation 0 as its ruler so that the last check can show that this nation
		// pays no war exhaustion for a dead rebel regiment.
		c.rebel_faction_set_ruler(faction, nation(0));
		auto const pop = add_pop(*ws, 0, farmers, 50000.0f);
		c.pop.militancy[pop] = 5.0f;
		// A rebel army has no controlling nation. It belongs to its faction through the separate
		// rebel control relation set on the next line.
		auto const a = add_army(*ws, dcon::nation_id{}, 0, 0);
		c.army_rebel_control_set_controller(a, faction);
		auto const first = regiment_of(*ws, a, pop, 1.0f);
		// The dead regiment sits between two living ones, so its removal from the reserves has to
		// close a gap and leave the others in their order.
		auto const dead = regiment_of(*ws, a, pop, 0.0f);
		auto const last = regiment_of(*ws, a, pop, 1.0f);
		auto const battle = c.create_land_battle();
		c.army_set_battle(a, battle);
		// Reserves hold plain regiment id values, not relations that the container cleans up by
		// itself. The damage step has to remove the entry of a deleted regiment, or the battle
		// would keep naming a row that no longer exists.
		for(auto r : {first, dead, last})
			(void)c.land_battle.reserves.push_back(battle, military::reserve_regiment{uint16_t(r.value), 0});
		military::apply_regiment_damage(*ws);
		// Deleted although its pop is large: a rebel regiment is never reinforced.
		EXPECT_FALSE(c.regiment_is_valid(dead));
		EXPECT_FLOAT_EQ(c.pop.militancy[pop], reduction > 0.0f ? 1.25f : 5.0f);
		auto const reserves = c.land_battle.reserves.get(battle);
		ASSERT_EQ(reserves.size(), 2u);
		EXPECT_EQ(reserves[0].regiment, first.value);
		EXPECT_EQ(reserves[1].regiment, last.value);
		EXPECT_EQ(c.nation.war_exhaustion[nation(0)], 0.0f);
	}
}

// One call recovers armies and navies of all nations, so both sets of units are prepared first.
// Each unit gains its rate and stops at its cap, but a value already above the cap is not lowered.
TEST(losses, organisation_rises_by_the_rate_up_to_the_cap) {
	auto ws = make_world();
	auto& c = ws->container;
	// Army: spending 0.8, a general of prestige 0.2 and morale 0.1 + 0.4, regain 0.5.
	// cap = 0.75 x 0.8 + 0.25 + 0.2 x 0.5 = 0.95; rate = 0.8 x (0.5 + 0.5 + 1) / 150.
	c.nation.effective_land_spending[nation(0)] = 0.8f;
	national(*ws, nation(0), nmod::org_regain) = 0.5f;
	auto const a = add_army(*ws, nation(0), 0, 3);
	auto const general = c.create_leader();
	c.leader.prestige[general] = 0.2f;
	// The personality and background traits supply the morale parts 0.1 and 0.4, which together
	// make one of the two 0.5 terms in the rate.
	c.leader.personality[general] = nth<dcon::leader_trait_id>(1);
	c.leader.background[general] = nth<dcon::leader_trait_id>(4);
	c.army_set_general(a, general);
	// The rate is about 0.0107. The first regiment has room for all of it, the second would reach
	// 0.9557 and is held at 0.95, and the third starts above the cap.
	float const before[3] = {0.5f, 0.945f, 1.2f};
	auto const regiments = c.army_membership_of_army(a);
	for(int32_t i = 0; i < 3; ++i)
		c.regiment.org[regiments[i]] = before[i];
	auto const fighting = add_army(*ws, nation(0), 0, 1);
	// An army in battle recovers nothing, so its regiment must still be at 0.5 afterwards.
	c.army_set_battle(fighting, c.create_land_battle());
	c.regiment.org[c.army_membership_of_army(fighting)[0]] = 0.5f;

	// Navy: 15 of 10 supply points used: G = (2 - 1.5) x spending 0.8 = 0.4; admiral prestige 0.1.
	// cap = 0.1 x 0.5 + 0.75 x 0.4 + 0.25 = 0.6; rate = 0.4 x (0 + 0 + 1 + 0.1 x 0.5) / 150.
	c.nation.naval_supply_points[nation(0)] = 10;
	c.nation.used_naval_supply_points[nation(0)] = 15;
	c.nation.effective_naval_spending[nation(0)] = 0.8f;
	national(*ws, nation(0), nmod::org_regain) = 0.5f;
	auto const v = add_navy(*ws, nation(0), first_sea, {frigate, frigate});
	auto const admiral = c.create_leader();
	c.leader.prestige[admiral] = 0.1f;
	c.navy_set_admiral(v, admiral);
	auto const ships = c.navy_membership_of_navy(v);
	c.ship.org[ships[0]] = 0.2f;
	// One step of about 0.0041 would take this ship to 0.603, so it ends at the cap of 0.6.
	c.ship.org[ships[1]] = 0.599f;
	// Nation 1 without naval supply points recovers at a quarter.
	auto const w = add_navy(*ws, nation(1), first_sea, {frigate});

	military::recover_org(*ws);
	float const rate = 0.8f * (0.5f + 0.5f + 1.0f) / 150.0f;
	EXPECT_FLOAT_EQ(c.regiment.org[regiments[0]], 0.5f + rate);
	EXPECT_FLOAT_EQ(c.regiment.org[regiments[1]], 0.95f);
	EXPECT_FLOAT_EQ(c.regiment.org[regiments[2]], 1.2f); // above the cap: kept
	EXPECT_FLOAT_EQ(c.regiment.org[c.army_membership_of_army(fighting)[0]], 0.5f);
	// The terms are the regain modifier 0.5, the base 1 and half of the admiral's prestige,
	// together 1.55.
	float const naval_rate = 0.4f * (0.5f + 1.0f + 0.05f) / 150.0f;
	EXPECT_FLOAT_EQ(c.ship.org[ships[0]], 0.2f + naval_rate);
	EXPECT_FLOAT_EQ(c.ship.org[ships[1]], 0.6f);
	EXPECT_FLOAT_EQ(c.ship.org[c.navy_membership_of_navy(w)[0]], 0.25f * 1.0f / 150.0f);

	// Used supply beyond 1.75 times the points counts as 1.75: G = 0.25 x spending.
	c.nation.used_naval_supply_points[nation(0)] = 40;
	// 40 of 10 points is a ratio of 4, and 2 - 4 would turn the recovery negative. Held at 1.75
	// the factor is 2 - 1.75 = 0.25. Starting from 0 makes the result equal to one step.
	c.ship.org[ships[0]] = 0.0f;
	military::recover_org(*ws);
	EXPECT_FLOAT_EQ(c.ship.org[ships[0]], 0.25f * 0.8f * 1.55f / 150.0f);
}

// The gain is the product of spending, a factor for the place and the two reinforcement modifiers.
// The result is then limited by how much of a full regiment the source pop can fill.
TEST(losses, reinforcement_by_place_spending_and_pop_size) {
	auto ws = make_world();
	auto& c = ws->container;
	// gain = 0.5 x 0.1 x 2 (owned) x (1 + 0.5) x (1 + 1) = 0.3; least experience (10 + 5) x 0.01.
	c.nation.effective_land_spending[nation(0)] = 0.5f;
	national(*ws, nation(0), nmod::reinforce_speed) = 0.5f;
	national(*ws, nation(0), nmod::reinforce_rate) = 1.0f;
	national(*ws, nation(0), nmod::land_unit_start_experience) = 10.0f;
	national(*ws, nation(0), nmod::regular_experience_level) = 5.0f;
	// This is the lowest value the cap can take, used when the pop is small or absent.
	ws->defines.bramo_full_reinforce = 0.4f;
	auto const large = add_pop(*ws, 0, soldiers, 6000.0f);
	auto const half = add_pop(*ws, 0, soldiers, 1500.0f);
	auto const a = add_army(*ws, nation(0), 0, 0);
	auto const full = regiment_of(*ws, a, large, 0.5f);
	// At 0.9 this regiment stands above what its pop of 1500 can fill, so reinforcement lowers its
	// strength.
	auto const capped = regiment_of(*ws, a, half, 0.9f);
	auto const orphan = regiment_of(*ws, a, dcon::pop_id{}, 0.0f);
	c.regiment.experience[full] = 0.6f;
	c.regiment.experience[capped] = 0.3f;
	c.regiment.experience[orphan] = 0.1f;
	// Other places: occupied foreign land 0.1; controlled, not owned 1 (nation 1 in province 3).
	auto const abroad = add_army(*ws, nation(0), 6, 1, 0.2f);
	auto const occupier = add_army(*ws, nation(1), 3, 1, 0.2f);
	auto const retreating = add_army(*ws, nation(0), 0, 1, 0.5f);
	c.army.is_retreating.set(retreating, true);

	military::reinforce_regiments(*ws);
	EXPECT_FLOAT_EQ(c.regiment.strength[full], 0.8f);
	// New men dilute experience: a gain of 0.3 divides it by 0.3 / 3 + 1 = 1.1, so 0.6 becomes
	// about 0.545.
	EXPECT_FLOAT_EQ(c.regiment.experience[full], 0.6f / (0.3f / 3.0f + 1.0f));
	// Cap max(min(1500 / 3000, 1), 0.4) = 0.5: cut down from 0.9.
	EXPECT_FLOAT_EQ(c.regiment.strength[capped], 0.5f);
	// The change in strength enters with its sign. A cut of 0.4 makes the divisor about 0.867,
	// below 1, so the experience rises from 0.3 to about 0.346.
	EXPECT_FLOAT_EQ(c.regiment.experience[capped], 0.3f / (-0.4f / 3.0f + 1.0f));
	// No pop: the define's cap 0.4; experience not below the least.
	EXPECT_FLOAT_EQ(c.regiment.strength[orphan], 0.3f);
	// Dilution alone would give 0.1 / 1.1, about 0.09, which is lifted to the least value of 0.15.
	EXPECT_FLOAT_EQ(c.regiment.experience[orphan], 0.15f);
	// The place factor is 0.1 where own land has 2: 0.5 x 0.1 x 0.1 x 1.5 x 2 = 0.015.
	EXPECT_FLOAT_EQ(c.regiment.strength[c.army_membership_of_army(abroad)[0]], 0.2f + 0.015f);
	// Nation 1: spending 1, no modifiers: 1 x 0.1 x 1.
	EXPECT_FLOAT_EQ(c.regiment.strength[c.army_membership_of_army(occupier)[0]], 0.3f);
	// Left alone: not cut down to the cap 0.4 either.
	EXPECT_FLOAT_EQ(c.regiment.strength[c.army_membership_of_army(retreating)[0]], 0.5f);
}

// Three navies differ only in their situation: one rests in a province with a naval base, one is
// in the same province but has a path, and one is at sea. Only the first may gain strength.
TEST(losses, ships_are_repaired_at_rest_in_a_naval_base) {
	auto ws = make_world();
	auto& c = ws->container;
	building(*ws, prov(0), economy::province_building_type::naval_base) = 1;
	provincial(*ws, prov(0), pmod::local_repair) = 0.5f;
	c.nation.effective_naval_spending[nation(0)] = 0.2f;
	c.nation.naval_supply_points[nation(0)] = 10;
	c.nation.used_naval_supply_points[nation(0)] = 5;
	national(*ws, nation(0), nmod::naval_unit_start_experience) = 20.0f;
	auto const docked = add_navy(*ws, nation(0), 0, {frigate, frigate});
	auto const moving = add_navy(*ws, nation(0), 0, {frigate});
	(void)c.navy.path.push_back(moving, dcon::province_id(prov(first_sea)));
	auto const at_sea = add_navy(*ws, nation(0), first_sea, {frigate});
	for(auto v : {docked, moving, at_sea})
		for(auto s : c.navy_membership_of_navy(v))
			c.ship.strength[s] = 0.3f;
	auto const ships = c.navy_membership_of_navy(docked);
	// Set after the loop, which would otherwise put it back to 0.3. 0.9 + 0.3 passes full strength
	// and is held at 1.
	c.ship.strength[ships[1]] = 0.9f;
	c.ship.experience[ships[0]] = 0.5f;
	military::repair_ships(*ws);
	// gain = (1 + 0.5) x (1 + 0) x 1 x 0.2 = 0.3.
	EXPECT_FLOAT_EQ(c.ship.strength[ships[0]], 0.6f);
	EXPECT_FLOAT_EQ(c.ship.experience[ships[0]], 0.5f / (0.3f / 3.0f + 1.0f));
	EXPECT_FLOAT_EQ(c.ship.strength[ships[1]], 1.0f);
	EXPECT_FLOAT_EQ(c.ship.experience[ships[1]], 0.2f); // the least experience
	EXPECT_FLOAT_EQ(c.ship.strength[c.navy_membership_of_navy(moving)[0]], 0.3f);
	EXPECT_FLOAT_EQ(c.ship.strength[c.navy_membership_of_navy(at_sea)[0]], 0.3f);
}

// Goods are summed over the regiments into one list, with a single entry per commodity even when
// several unit types use it.
TEST(losses, supply_consumption_gathers_goods_by_commodity) {
	auto ws = make_world();
	auto& c = ws->container;
	auto& infantry_cost = ws->military_definitions.unit_definitions[infantry].supply_cost;
	infantry_cost.commodity_type[0] = 2;
	infantry_cost.commodity_amounts[0] = 1.5f;
	infantry_cost.commodity_type[1] = 3;
	infantry_cost.commodity_amounts[1] = 0.5f;
	infantry_cost.commodity_type[3] = 4; // after the first empty entry: not read
	infantry_cost.commodity_amounts[3] = 9.0f;
	auto& irregular_cost = ws->military_definitions.unit_definitions[irregular].supply_cost;
	irregular_cost.commodity_type[0] = 3;
	irregular_cost.commodity_amounts[0] = 1.0f;
	// The infantry's own consumption of 2 is written after the reset, so that it is the value in
	// force when the goods are summed.
	military::reset_unit_stats(*ws);
	c.nation.unit_stats.get(nation(0), unit(infantry)).supply_consumption = 2.0f;
	national(*ws, nation(0), nmod::supply_consumption) = -0.5f;
	auto const a = add_army(*ws, nation(0), 0, 2);
	auto const extra = c.create_regiment();
	c.regiment.type[extra] = unit(irregular);
	c.regiment_set_army(extra, a);

	auto const set = military::army_supply_consumption(*ws, nation(0), a);
	EXPECT_EQ(set.commodity_type[0], 2);
	// Two regiments, each 2 x 1.5 halved by the modifier of -0.5, need 3 in all.
	EXPECT_FLOAT_EQ(set.commodity_amounts[0], 2.0f * (2.0f * 1.5f * 0.5f));
	EXPECT_EQ(set.commodity_type[1], 3);
	// Commodity 3 is used by both types: the infantry brings 1.0 and the irregulars 0.5, added in
	// the same entry to 1.5.
	EXPECT_FLOAT_EQ(set.commodity_amounts[1], 2.0f * (2.0f * 0.5f * 0.5f) + 1.0f * 1.0f * 0.5f);
	// Type 0 ends the list, so commodity 4 from behind the gap was not gathered.
	EXPECT_EQ(set.commodity_type[2], 0);
	// The factor never falls below 0.01.
	national(*ws, nation(0), nmod::supply_consumption) = -3.0f;
	// 1 - 3 would give a factor of -2 and negative goods; with the floor the amount is 6 x 0.01 =
	// 0.06.
	EXPECT_FLOAT_EQ(military::army_supply_consumption(*ws, nation(0), a).commodity_amounts[0], 2.0f * (2.0f * 1.5f * 0.01f));

	auto& frigate_cost = ws->military_definitions.unit_definitions[frigate].supply_cost;
	frigate_cost.commodity_type[0] = 5;
	frigate_cost.commodity_amounts[0] = 2.0f;
	auto const v = add_navy(*ws, nation(0), first_sea, {frigate});
	EXPECT_EQ(military::navy_supply_consumption(*ws, nation(0), v).commodity_type[0], 5);
	// The modifier of -3 is still set, so the floor of 0.01 applies to ships as well.
	EXPECT_FLOAT_EQ(military::navy_supply_consumption(*ws, nation(0), v).commodity_amounts[0], 2.0f * 0.01f);
	// Without a nation there are no stats or modifiers to read, and the list comes back empty.
	EXPECT_EQ(military::navy_supply_consumption(*ws, dcon::nation_id{}, v).commodity_type[0], 0);
}

} // namespace

} // namespace military_losses_test
