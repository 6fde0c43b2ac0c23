// Whether a cb type's conditions hold, alone and for a war whose goals already claim some of what the
// cb could take. The stored conditions are replaced by a test that answers from a small table, so each
// case decides exactly which states and third nations a condition accepts.
#include <gtest/gtest.h>

#include <cstdint>

#include "gamerules/military/wars.hpp"
#include "queries/cb_queries.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace military_cb_conditions_test {

namespace {

using war_test::definition;
using war_test::nation;

// The keys the cb types below carry, and what the table test answers for them.
constexpr dcon::trigger_key can_use_key{uint16_t(1)};
constexpr dcon::trigger_key states_key{uint16_t(2)};
constexpr dcon::trigger_key countries_key{uint16_t(3)};
constexpr dcon::trigger_key substates_key{uint16_t(4)};

struct answers {
	bool can_use = true;
	uint32_t state_definitions = 0; // bit i: states of definition i pass the state conditions
	uint32_t third_nations = 0;     // bit i: nation i passes allowed_countries
};
answers table;

bool table_test(sys::state const& ws, dcon::trigger_key key, int32_t primary, int32_t, int32_t from_slot) {
	auto const& c = ws.container;
	auto const definition_bit = [&] {
		auto const d = c.state_instance.definition[dcon::state_instance_id::from_index(primary)];
		return (table.state_definitions >> d.index()) & 1u;
	};
	if(key == can_use_key)
		return table.can_use;
	if(key == states_key || key == substates_key)
		return definition_bit() != 0;
	if(key == countries_key)
		return ((table.third_nations >> from_slot) & 1u) != 0;
	return false;
}

struct cb_world : war_test::world {
	dcon::war_id war;
	// Nation 0 against nation 2, which owns one state, of definition D (index 3).
	dcon::nation_id const actor = nation(0);
	dcon::nation_id const target = nation(2);

	cb_world() {
		table = answers{};
		war = con().create_war();
	}
	dcon::cb_type_id cb(uint32_t bits, dcon::trigger_key states, dcon::trigger_key countries,
		dcon::trigger_key substates = {}) {
		auto const t = add_cb(bits);
		con().cb_type.can_use[t] = can_use_key;
		con().cb_type.allowed_states[t] = states;
		con().cb_type.allowed_countries[t] = countries;
		con().cb_type.allowed_substate_regions[t] = substates;
		return t;
	}
	void goal(dcon::nation_id adder, dcon::cb_type_id type, dcon::state_definition_id state, dcon::nation_id secondary,
		dcon::national_identity_id tag = {}) {
		auto& c = con();
		auto const g = c.create_wargoal();
		c.wargoal.added_by[g] = adder;
		c.wargoal.target_nation[g] = target;
		c.wargoal.type[g] = type;
		c.wargoal.associated_state[g] = state;
		c.wargoal.secondary_nation[g] = secondary;
		c.wargoal.associated_tag[g] = tag;
		c.wargoal_set_war(g, war);
	}
	bool alone(dcon::cb_type_id t) {
		return military::cb_conditions_satisfied(state(), &table_test, actor, target, t);
	}
	bool in_war(dcon::cb_type_id t) {
		return military::cb_conditions_satisfied_for_war(state(), &table_test, actor, target, t, war);
	}
};

TEST(cb_conditions, state_goals_claim_their_states) {
	cb_world w;
	auto const conquest = w.cb(military::cb_flag::po_demand_state, states_key, {});
	auto const every_state = w.cb(military::cb_flag::po_demand_state | military::cb_flag::all_allowed_states, states_key, {});
	// No state of the target passes: neither test holds, with or without goals.
	EXPECT_FALSE(w.alone(conquest));
	EXPECT_FALSE(w.in_war(conquest));
	table.state_definitions = 1u << 3;
	EXPECT_TRUE(w.alone(conquest));
	EXPECT_TRUE(w.in_war(conquest));
	// Goals of another adder, another cb type or another state claim nothing.
	w.goal(nation(1), conquest, definition(3), {});
	w.goal(w.actor, every_state, definition(3), {});
	w.goal(w.actor, conquest, definition(2), {});
	EXPECT_TRUE(w.in_war(conquest));
	// The actor's own goal over the only passing state claims it; the plain test ignores the war.
	w.goal(w.actor, conquest, definition(3), {});
	EXPECT_FALSE(w.in_war(conquest));
	EXPECT_TRUE(w.alone(conquest));
	// A cb over every allowed state is used up by any identical goal, whatever its state.
	EXPECT_FALSE(w.in_war(every_state));
	EXPECT_TRUE(w.alone(every_state));
	// can_use decides first.
	table.can_use = false;
	EXPECT_FALSE(w.alone(conquest));
}

TEST(cb_conditions, third_nations_are_claimed_by_goals_naming_them) {
	cb_world w;
	auto const release = w.cb(0, {}, countries_key);
	auto const liberate_state = w.cb(military::cb_flag::po_transfer_provinces, states_key, countries_key);
	// The actor itself never counts as the third nation.
	table.third_nations = 1u << 0;
	EXPECT_FALSE(w.alone(release));
	table.third_nations = (1u << 0) | (1u << 4);
	table.state_definitions = 1u << 3;
	EXPECT_TRUE(w.alone(release));
	EXPECT_TRUE(w.in_war(liberate_state));

	// A goal naming nation 4 by its identity claims it for the cb without states; nation 5 then
	// passing makes the cb usable again.
	w.goal(w.actor, release, {}, {}, dcon::national_identity_id::from_index(4));
	EXPECT_FALSE(w.in_war(release));
	table.third_nations |= 1u << 5;
	EXPECT_TRUE(w.in_war(release));
	table.third_nations &= ~(1u << 5);

	// With states, a claim needs the state and the nation together.
	w.goal(w.actor, liberate_state, definition(3), nation(5));
	EXPECT_TRUE(w.in_war(liberate_state));
	w.goal(w.actor, liberate_state, definition(2), nation(4));
	EXPECT_TRUE(w.in_war(liberate_state));
	w.goal(w.actor, liberate_state, definition(3), nation(4));
	EXPECT_FALSE(w.in_war(liberate_state));
	EXPECT_TRUE(w.alone(liberate_state));
}

TEST(cb_conditions, substate_regions_need_a_substate_state) {
	cb_world w;
	// Nation 3 (one state, of definition D) is a vassal of the target, nation 2.
	auto const protect = w.cb(0, {}, {}, substates_key);
	table.state_definitions = 1u << 3;
	EXPECT_FALSE(w.alone(protect));
	w.con().nation.is_substate.set(nation(3), true);
	EXPECT_TRUE(w.alone(protect));
	EXPECT_TRUE(w.in_war(protect));
	table.state_definitions = 1u << 2;
	EXPECT_FALSE(w.in_war(protect));
}

} // namespace

} // namespace military_cb_conditions_test
