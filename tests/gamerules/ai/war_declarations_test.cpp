// The computer players' war aims in action: the goals a computer nation adds when a war starts or when
// it joins one, the monthly goals of great wars with their draws, the target of a new war and its
// overseas draws, naval superiority, the monthly declarations and mobilisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/ai_orders/orders.hpp"
#include "core/definitions/cb_flags.hpp"
#include "core/rng.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "queries/demographics.hpp"
#include "commands/war.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "tests/gamerules/military/units_fixture.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace ai_war_declarations_test {

namespace {

using war_test::definition;
using war_test::nation;
using war_test::prov;
namespace cbf = military::cb_flag;

// The draw used as an index into a list of `count`.
size_t index_of(uint64_t r, size_t count) {
	return size_t((uint64_t(uint32_t(r)) * count) >> 32);
}

// The war world with every nation player-run except those a test hands to the computer, and with only
// the plain cb usable without fabrication. The conquest cb takes any state of the target.
struct ai_world : war_test::world {
	ai_world() {
		auto& s = state();
		auto& c = con();
		for(int32_t n = 0; n < war_test::nation_count; ++n)
			c.nation.is_player_controlled.set(nation(n), true);
		c.cb_type.type_bits[status_quo] &= ~cbf::always;
		c.cb_type.type_bits[colony] &= ~cbf::always;
		c.cb_type.allowed_states[conquest] =
			sys::commit_trigger_data(s, {uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_eq)});
		s.defines.tws_fulfilled_idle_space = 0.25f;
		s.defines.addwargoal_relation_on_accept = -10.0f;
	}
	void computer(int32_t n) {
		con().nation.is_player_controlled.set(nation(n), false);
	}
	void hold_cb(int32_t n, int32_t target, dcon::cb_type_id cb) {
		auto& c = con();
		auto list = c.nation.available_cbs.get(nation(n));
		std::vector<military::available_cb> held(list.begin(), list.end());
		held.push_back({sys::date{}, nation(target).value, cb.value});
		c.nation.available_cbs.assign(nation(n), held);
	}
	float relation(int32_t a, int32_t b) {
		auto const rel = con().find_diplomatic_relation(nation(a), nation(b));
		return rel ? con().diplomatic_relation.value[rel] : 0.0f;
	}
	struct goal {
		int32_t adder, target;
		dcon::cb_type_id cb;
		dcon::state_definition_id state;
		bool operator==(goal const&) const = default;
	};
	std::vector<goal> goals(dcon::war_id w) {
		std::vector<goal> out;
		auto& c = con();
		for(auto a : c.wargoals_attached_of_war(w)) {
			auto const g = dcon::wargoal_id(a.value);
			out.push_back({c.wargoal.added_by[g].index(), c.wargoal.target_nation[g].index(), c.wargoal.type[g],
				c.wargoal.associated_state[g]});
		}
		return out;
	}
};

// ---- goals in wars ----

TEST(ai_war_declarations, a_computer_attacker_adds_its_feasible_goals_when_the_war_starts) {
	struct row {
		bool computer;
		bool occupies;             // nation 0 holds province 6 of state D (one of nation 2's two)
		bool status_quo_first;     // the war's first goal is a status quo
		size_t goals;
	};
	row const rows[] = {
		{true, true, false, 4},  // plain (first), conquest of D against 2 and its vassal 3, plain against 3
		{true, false, false, 2}, // the conquest lacks occupation
		{true, true, true, 1},   // the attackers already ask for the status quo
		{false, true, false, 1}, // a player decides alone
	};
	for(auto const& r : rows) {
		ai_world w;
		auto& s = w.state();
		auto& c = w.con();
		if(r.computer)
			w.computer(0);
		w.hold_cb(0, 2, w.conquest);
		if(r.occupies)
			c.province_control_set_nation(prov(6), nation(0));
		auto const war = military::create_war(s, nation(0), nation(2), r.status_quo_first ? w.status_quo : w.plain, {}, {}, {});
		ASSERT_TRUE(war);
		auto const goals = w.goals(war);
		EXPECT_EQ(goals.size(), r.goals) << r.computer << r.occupies << r.status_quo_first;
		if(r.goals == 4) {
			std::vector<ai_world::goal> const expected{{0, 2, w.plain, {}}, {0, 2, w.conquest, definition(3)},
				{0, 3, w.conquest, definition(3)}, {0, 3, w.plain, {}}};
			EXPECT_EQ(goals, expected);
			// One relation change per goal added, against the named target.
			EXPECT_FLOAT_EQ(w.relation(0, 2), -10.0f);
			EXPECT_FLOAT_EQ(w.relation(0, 3), -10.0f);
			EXPECT_TRUE(c.nation.available_cbs.get(nation(0)).empty()); // the fabricated cb is used up
		}
	}
}

TEST(ai_war_declarations, a_computer_nation_joining_later_adds_goals_its_subjects_at_the_start_do_not) {
	ai_world w;
	auto& s = w.state();
	w.computer(4);
	w.computer(3);
	// Nation 3, the defender's vassal, joins with its overlord as the war is made: no goals of its own.
	auto const war = military::create_war(s, nation(0), nation(2), w.plain, {}, {}, {});
	auto goals = w.goals(war);
	ASSERT_EQ(goals.size(), 1u);
	// Nation 4 joins the attackers: the plain goals against 2 and 3 (2's is already held).
	military::add_to_war(s, war, nation(4), true, false);
	goals = w.goals(war);
	ASSERT_EQ(goals.size(), 2u);
	EXPECT_EQ(goals[1], (ai_world::goal{4, 3, w.plain, {}}));
	// A second call finds nothing new.
	ai::add_wargoals_to_war(s, nation(4), war);
	EXPECT_EQ(w.goals(war).size(), 2u);
	// A computer-run subject joining a running war with its overlord adds its goals: nation 4, nation
	// 1's vassal, comes in when 1 joins the defenders.
	ai_world v;
	v.computer(4);
	v.con().nation_set_ruler(nation(4), nation(1));
	auto const later = military::create_war(v.state(), nation(0), nation(2), v.plain, {}, {}, {});
	military::add_to_war(v.state(), later, nation(1), false, false);
	goals = v.goals(later);
	ASSERT_EQ(goals.size(), 2u);
	EXPECT_EQ(goals[1], (ai_world::goal{4, 0, v.plain, {}}));
}

// ---- great wars ----

// A great war of nation 0 against nation 2 (and its vassal 3), joined by nation 4 on the attackers'
// side; the attackers lead by 50 battle points; nations 2 and 3 are great powers. Nation 4's people
// are 20 % jingoist. Conquest goals name no state here.
struct great_war_world : ai_world {
	dcon::war_id war;
	great_war_world() {
		auto& s = state();
		auto& c = con();
		war = military::create_war(s, nation(0), nation(2), dcon::cb_type_id{}, {}, {}, {});
		military::add_to_war(s, war, nation(4), true, false);
		c.war.is_great.set(war, true);
		c.war.attacker_battle_score[war] = 50.0f;
		s.defines.max_warscore_from_battles = 100.0f;
		c.nation.is_great_power.set(nation(2), true);
		c.nation.is_great_power.set(nation(3), true);
		s.defines.wargoal_jingoism_requirement = 0.5f;
		s.defines.gw_wargoal_jingoism_requirement_mod = 0.2f;
		s.defines.gw_justify_cb_badboy_impact = 0.5f;
		s.defines.badboy_limit = 25.0f;
		s.defines.infamy_annex = 10.0f;
		s.defines.infamy_demand_state = 5.0f;
		c.cb_type.allowed_states[conquest] = dcon::trigger_key{};
		set_jingoism(4, 0.2f);
		computer(4);
	}
	void set_jingoism(int32_t n, float share) {
		auto& c = con();
		c.nation.demographics.get(nation(n), demographics::key(demographics::total)) = 1000.0f;
		c.nation.demographics.get(nation(n), demographics::to_key(state(), war_test::world::jingoism)) = 1000.0f * share;
	}
	void remove_goals() {
		auto& c = con();
		while(!c.wargoals_attached_of_war(war).empty())
			c.delete_wargoal(dcon::wargoal_id(c.wargoals_attached_of_war(war)[0].value));
	}
};

TEST(ai_war_declarations, great_war_participants_act_on_their_draws_and_pick_target_and_cb_at_random) {
	great_war_world w;
	auto& s = w.state();
	auto& c = w.con();
	// Eligible types in type order: conquest (a state) and annexation; the plain one is always usable.
	std::vector<dcon::cb_type_id> const types{w.conquest, w.annex};
	std::vector<dcon::nation_id> const targets{nation(2), nation(3)};
	int32_t acted = 0;
	for(uint32_t day = 2000; day < 2024; ++day) {
		s.current_date = sys::date(day);
		c.nation.infamy[nation(4)] = 0.0f;
		auto const r = rng::random64(s, uint32_t(4) ^ (uint32_t(w.war.index()) * 4));
		ai::add_great_war_goals(s, nation(4), w.war);
		auto const goals = w.goals(w.war);
		if((r & 1) == 0) {
			EXPECT_TRUE(goals.empty()) << day;
			continue;
		}
		++acted;
		auto const target = targets[index_of(rng::random64(s, 4u ^ 3u), 2)];
		auto const type = types[index_of(rng::random64(s, (4u * 8u) ^ uint32_t(target.index())), 2)];
		ASSERT_EQ(goals.size(), 1u) << day;
		EXPECT_EQ(goals[0], (ai_world::goal{4, target.index(), type, {}})) << day;
		EXPECT_FLOAT_EQ(c.nation.infamy[nation(4)], military::cb_infamy(s, type) * 0.5f) << day;
		w.remove_goals();
	}
	EXPECT_GT(acted, 4);
	EXPECT_LT(acted, 20);
}

TEST(ai_war_declarations, great_war_goals_need_jingoism_a_lead_room_for_infamy_and_a_great_war) {
	// Every case on a day on which nation 4 acts.
	struct row {
		char const* what;
		void (*change)(great_war_world&);
	};
	row const rows[] = {
		{"jingoism below 0.5 x 0.2", [](great_war_world& w) { w.set_jingoism(4, 0.099f); }},
		{"the side's lead below 1", [](great_war_world& w) { w.con().war.attacker_battle_score[w.war] = 0.5f; }},
		{"infamy leaves no room", [](great_war_world& w) { w.con().nation.infamy[nation(4)] = 25.0f; }},
		{"not a great war: the monthly step passes it by", [](great_war_world& w) { w.con().war.is_great.set(w.war, false); }},
		{"a player-run participant", [](great_war_world& w) { w.con().nation.is_player_controlled.set(nation(4), true); }},
		{"a full goal table", [](great_war_world& w) {
			 while(w.con().create_wargoal()) {
			 }
		 }},
	};
	great_war_world probe;
	uint32_t day = 2000;
	for(;; ++day) {
		probe.state().current_date = sys::date(day);
		if(rng::random64(probe.state(), uint32_t(4) ^ (uint32_t(probe.war.index()) * 4)) & 1)
			break;
	}
	{
		great_war_world w;
		w.state().current_date = sys::date(day);
		ai::update_war_goals(w.state());
		EXPECT_EQ(w.goals(w.war).size(), 1u) << "the unchanged world acts";
	}
	for(auto const& r : rows) {
		great_war_world w;
		w.state().current_date = sys::date(day);
		r.change(w);
		float const infamy = w.con().nation.infamy[nation(4)];
		ai::update_war_goals(w.state());
		EXPECT_TRUE(w.goals(w.war).empty()) << r.what;
		// Nothing else changes either.
		EXPECT_EQ(w.con().nation.infamy[nation(4)], infamy) << r.what;
		EXPECT_EQ(w.relation(4, 2) + w.relation(4, 3), 0.0f) << r.what;
	}
}

TEST(ai_war_declarations, a_war_leader_adds_its_own_goals_on_its_draw_before_the_jingoism_test) {
	int32_t by_leader = 0;
	for(uint32_t day = 2000; day < 2016; ++day) {
		great_war_world w;
		auto& s = w.state();
		s.current_date = sys::date(day);
		w.computer(0);
		w.set_jingoism(0, 0.0f);
		w.hold_cb(0, 2, w.conquest);
		w.con().cb_type.allowed_states[w.conquest] =
			sys::commit_trigger_data(s, {uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_eq)});
		w.con().province_control_set_nation(prov(6), nation(0));
		auto const r = rng::random64(s, uint32_t(0) ^ (uint32_t(w.war.index()) * 4));
		ai::add_great_war_goals(s, nation(0), w.war);
		bool const expected = (r & 1) != 0 && (r & 2) == 0;
		by_leader += expected;
		// Its goals: conquest of D against 2 and 3, plain against 2 and 3.
		EXPECT_EQ(w.goals(w.war).size(), expected ? 4u : 0u) << day;
	}
	EXPECT_GT(by_leader, 0);
}

TEST(ai_war_declarations, the_war_target_is_the_rival_else_a_neighbour_else_a_great_power_at_random) {
	great_war_world w;
	auto& s = w.state();
	auto& c = w.con();
	// Great powers 2 and 3, drawn with nation 4's value.
	for(uint32_t day = 2000; day < 2008; ++day) {
		s.current_date = sys::date(day);
		auto const expected = std::vector{nation(2), nation(3)}[index_of(rng::random64(s, 4u ^ 3u), 2)];
		EXPECT_EQ(ai::pick_war_target(s, nation(4), w.war, true), expected) << day;
	}
	// A neighbour on the other side comes before the great powers.
	(void)c.create_nation_adjacency(nation(4), nation(3));
	EXPECT_EQ(ai::pick_war_target(s, nation(4), w.war, true), nation(3));
	// The rival, when it fights on the other side.
	c.nation.ai_rival[nation(4)] = nation(2);
	EXPECT_EQ(ai::pick_war_target(s, nation(4), w.war, true), nation(2));
	// Seen from the defenders: the rival 0 is an attacker; without it, no attacker borders nation 2 or
	// is a great power.
	c.nation.ai_rival[nation(2)] = nation(0);
	EXPECT_EQ(ai::pick_war_target(s, nation(2), w.war, false), nation(0));
	c.nation.ai_rival[nation(2)] = nation(3);
	EXPECT_EQ(ai::pick_war_target(s, nation(2), w.war, false), dcon::nation_id{});
}

// ---- the target of a new war ----

// Nation 0 (strength 100) beside nations 1 and 2; nation 2 rules nation 3. Every nation is computer-run
// and the plain cb gives everyone a usable cb against everyone.
struct search_world : ai_world {
	search_world() {
		auto& c = con();
		for(int32_t n = 0; n < war_test::nation_count; ++n)
			computer(n);
		int32_t const score[] = {100, 30, 50, 10, 5, 0};
		for(int32_t n = 0; n < war_test::nation_count; ++n)
			c.nation.military_score[nation(n)] = uint16_t(score[n]);
		(void)c.create_nation_adjacency(nation(0), nation(1));
		(void)c.create_nation_adjacency(nation(0), nation(3));
	}
	dcon::nation_id target(int32_t n = 0) {
		dcon::nation_id slot;
		ai::find_war_target(state(), nation(n), slot);
		return slot;
	}
};

TEST(ai_war_declarations, the_war_target_is_the_neighbour_that_leaves_the_greatest_margin_above_2) {
	struct row {
		char const* what;
		void (*change)(search_world&);
		int32_t expected; // -1: none
	};
	row const rows[] = {
		// 100 - 30 = 70 against 1; 3 is defended by its overlord: 100 - (50 + 10) = 40.
		{"the weaker neighbour", [](search_world&) {}, 1},
		{"equal margins: the first neighbour", [](search_world& w) { w.con().nation.military_score[nation(1)] = 60; }, 1},
		{"a stronger margin later wins", [](search_world& w) { w.con().nation.military_score[nation(1)] = 61; }, 3},
		{"a margin of exactly 2 is not enough",
			[](search_world& w) {
				w.con().nation.military_score[nation(1)] = 98;
				w.con().nation.military_score[nation(2)] = 88;
			},
			-1},
		{"an ally of the target's overlord", [](search_world& w) {
			 w.con().nation.military_score[nation(1)] = 99;
			 w.con().diplomatic_relation.are_allied.set(w.con().create_diplomatic_relation(nation(0), nation(2)), true);
			 w.state().defines.bramo_ai_offensive_strength_overestimate = 0.0f; // the ally brings nothing
		 }, -1},
		{"a truce with the neighbour",
			[](search_world& w) { military::set_truce(w.state(), nation(0), nation(1), 100); }, 3},
		{"the neighbour in the nation's sphere", [](search_world& w) { w.con().nation.in_sphere_of[nation(1)] = nation(0); }, 3},
		{"an ally's help counts", [](search_world& w) {
			 auto& c = w.con();
			 c.nation.military_score[nation(1)] = 98;
			 c.nation.military_score[nation(2)] = 88;
			 c.nation.military_score[nation(4)] = 40;
			 c.diplomatic_relation.are_allied.set(c.create_diplomatic_relation(nation(0), nation(4)), true);
			 w.state().defines.bramo_ai_offensive_strength_overestimate = 1.0f;
		 }, 1}, // 40 + 100 - 98 = 42 against 1 and 40 + 100 - 98 = 42 against 3: the first
	};
	for(auto const& r : rows) {
		search_world w;
		r.change(w);
		auto const t = w.target();
		EXPECT_EQ(t, r.expected < 0 ? dcon::nation_id{} : nation(r.expected)) << r.what;
	}
}

TEST(ai_war_declarations, nations_at_war_player_run_without_army_or_with_an_overlord_look_for_no_target) {
	void (*const changes[])(search_world&) = {
		[](search_world& w) { w.con().nation.is_at_war.set(nation(0), true); },
		[](search_world& w) { w.con().nation.is_player_controlled.set(nation(0), true); },
		[](search_world& w) { w.con().nation.military_score[nation(0)] = 0; },
		[](search_world& w) { w.con().nation_set_ruler(nation(0), nation(4)); },
		[](search_world& w) { w.con().nation.owned_province_count[nation(0)] = 0; },
	};
	for(size_t i = 0; i < std::size(changes); ++i) {
		search_world w;
		changes[i](w);
		EXPECT_EQ(w.target(), dcon::nation_id{}) << i;
	}
}

TEST(ai_war_declarations, overseas_targets_come_from_six_draws_and_need_naval_superiority) {
	// Nation 0 and nation 4 have central ports; they share no border. Nation 4 is the only overseas
	// candidate: the target exactly when one of the six draws names its row.
	int32_t found = 0;
	int32_t missed = 0;
	search_world w;
	auto& s = w.state();
	auto& c = w.con();
	c.delete_nation_adjacency(c.find_nation_adjacency(nation(0), nation(1)));
	c.delete_nation_adjacency(c.find_nation_adjacency(nation(0), nation(3)));
	c.nation.central_ports[nation(0)] = 1;
	c.nation.central_ports[nation(4)] = 1;
	c.nation.used_naval_supply_points[nation(0)] = 10;
	for(uint32_t day = 3000; day < 3040; ++day) {
		s.current_date = sys::date(day);
		c.nation.used_naval_supply_points[nation(4)] = 0;
		bool drawn = false;
		for(uint32_t i = 0; i < 6; ++i)
			drawn = drawn || index_of(rng::random64(s, 0u * 8u + i), war_test::nation_count) == 4;
		(drawn ? found : missed) += 1;
		EXPECT_EQ(w.target(), drawn ? nation(4) : dcon::nation_id{}) << day;
		// A navy as large as ours on the target's side: no superiority.
		c.nation.used_naval_supply_points[nation(4)] = 10;
		EXPECT_EQ(w.target(), dcon::nation_id{}) << day;
	}
	EXPECT_GT(found, 0);
	EXPECT_GT(missed, 0);
}

TEST(ai_war_declarations, a_great_power_reaches_a_target_over_land_through_its_sphere) {
	// Nation 0, a great power, has nation 1 in its sphere; nation 1 borders nation 2, which nation 0
	// does not touch. Land runs 0-1-2-3-4 (nation 0's provinces 0 to 2, nation 1's 3 and 4).
	search_world w;
	auto& c = w.con();
	c.delete_nation_adjacency(c.find_nation_adjacency(nation(0), nation(3)));
	(void)c.create_nation_adjacency(nation(1), nation(2));
	c.nation.is_great_power.set(nation(0), true);
	c.nation.military_score[nation(1)] = 99; // not worth attacking
	c.diplomatic_relation.are_allied.set(c.create_diplomatic_relation(nation(0), nation(1)), true);
	EXPECT_EQ(w.target(), dcon::nation_id{}) << "no way to nation 2 yet";
	c.nation.in_sphere_of[nation(1)] = nation(0);
	EXPECT_EQ(w.target(), dcon::nation_id{}) << "no land path yet";
	for(int32_t p = 0; p < 4; ++p)
		(void)c.create_province_adjacency(prov(p), prov(p + 1));
	EXPECT_EQ(w.target(), nation(2)); // 100 - (50 + 10) = 40
}

TEST(ai_war_declarations, naval_superiority_needs_more_used_supply_than_the_targets_overlord_sphere_and_allies) {
	struct row {
		char const* what;
		uint16_t overlord, leader, ally;
		bool expected;
	};
	// Nation 0 (10 points) against nation 3, whose overlord is 2; 2 is in 4's sphere and allied with 1.
	row const rows[] = {
		{"all below", 9, 9, 9, true},
		{"the overlord equal", 10, 0, 0, false},
		{"the sphere leader equal", 0, 10, 0, false},
		{"an ally equal", 0, 0, 10, false},
	};
	for(auto const& r : rows) {
		search_world w;
		auto& c = w.con();
		c.nation.in_sphere_of[nation(2)] = nation(4);
		c.diplomatic_relation.are_allied.set(c.create_diplomatic_relation(nation(2), nation(1)), true);
		c.nation.used_naval_supply_points[nation(0)] = 10;
		c.nation.used_naval_supply_points[nation(3)] = 50; // the target itself does not count
		c.nation.used_naval_supply_points[nation(2)] = r.overlord;
		c.nation.used_naval_supply_points[nation(4)] = r.leader;
		c.nation.used_naval_supply_points[nation(1)] = r.ally;
		EXPECT_EQ(ai::has_naval_superiority(w.state(), nation(0), nation(3)), r.expected) << r.what;
	}
	search_world w;
	EXPECT_FALSE(ai::has_naval_superiority(w.state(), nation(0), nation(4))) << "no navy at all";
}

// ---- declarations ----

TEST(ai_war_declarations, a_computer_nation_declares_with_its_preferred_goal_and_the_attacked_stay_at_peace) {
	// Nation 0 holds a conquest cb against its neighbour 1; nation 1 would attack its neighbour 4.
	for(bool const zero_declares : {true, false}) {
		search_world w;
		auto& s = w.state();
		auto& c = w.con();
		c.delete_nation_adjacency(c.find_nation_adjacency(nation(0), nation(3)));
		(void)c.create_nation_adjacency(nation(1), nation(4));
		c.nation.is_player_controlled.set(nation(0), !zero_declares);
		w.hold_cb(0, 1, w.conquest);
		c.nation.diplomatic_points[nation(0)] = 5.0f;
		s.defines.declarewar_diplomatic_cost = 2.0f;
		if(zero_declares) {
			// The step's first choice: the conquest of nation 1's first state (B, of the lower state id),
			// which the command's validation accepts.
			EXPECT_TRUE(command::can_declare_war(s, nation(0), { .target = nation(1), .state = definition(1),
				.tag = {}, .secondary = {}, .cb = w.conquest }));
		}
		ai::declare_wars(s);
		std::vector<dcon::war_id> wars;
		for(auto war : c.war_range())
			if(c.war_is_valid(war))
				wars.push_back(war);
		ASSERT_EQ(wars.size(), 1u) << zero_declares;
		auto const war = wars[0];
		if(zero_declares) {
			EXPECT_EQ(c.war.primary_attacker[war], nation(0));
			EXPECT_EQ(c.war.primary_defender[war], nation(1));
			// The declared goal, then what the leaders add at once: the attacker's plain goal (it holds no
			// other cb), the defender's plain goal against it.
			std::vector<ai_world::goal> const expected{{0, 1, w.conquest, definition(1)}, {0, 1, w.plain, {}},
				{1, 0, w.plain, {}}};
			EXPECT_EQ(w.goals(war), expected);
			EXPECT_FLOAT_EQ(c.nation.diplomatic_points[nation(0)], 3.0f);
			EXPECT_FALSE(c.nation.is_at_war.get(nation(4))) << "nation 1, attacked first, declares nothing";
		} else {
			EXPECT_EQ(c.war.primary_attacker[war], nation(1));
			EXPECT_EQ(c.war.primary_defender[war], nation(4));
		}
	}
}

TEST(ai_war_declarations, no_declaration_when_the_war_table_is_full) {
	search_world w;
	auto& c = w.con();
	while(c.war_size() < dcon::detail::war_kind::capacity && c.create_war()) {
	}
	auto const before = c.war_size();
	ai::declare_wars(w.state());
	EXPECT_EQ(c.war_size(), before);
	EXPECT_FALSE(c.nation.is_at_war.get(nation(1)));
	EXPECT_FLOAT_EQ(w.relation(0, 1), 0.0f);
}

TEST(ai_war_declarations, the_target_search_gives_the_same_game_at_one_and_four_workers) {
	day_test::worker_count_guard guard;
	test_support::run_record runs[2];
	size_t wars[2] = {};
	uint32_t const workers[2] = {1, 4};
	for(int k = 0; k < 2; ++k) {
		auto s = day_test::build_fixture_world();
		auto& c = s->container;
		// Give every nation an army of its own size so that the search finds targets.
		for(auto n : c.nation_range()) {
			c.nation.is_player_controlled.set(n, false);
			c.nation.military_score[n] = uint16_t(1 + (n.index() * 37) % 90);
		}
		parallel::set_worker_count(workers[k]);
		ai::declare_wars(*s);
		for(auto war : c.war_range())
			wars[k] += c.war_is_valid(war);
		test_support::state_checksummer sums;
		runs[k].add(*s, sums);
	}
	EXPECT_GT(wars[0], 0u);
	EXPECT_EQ(wars[0], wars[1]);
	EXPECT_EQ(test_support::first_divergence(runs[0], runs[1]), "");
}

// ---- mobilisation ----

TEST(ai_war_declarations, threatened_nations_mobilise_when_a_mobilised_nation_could_attack_them) {
	using namespace units_test;
	struct row {
		char const* what;
		bool threatened, at_war, mobilized, other_mobilized, player;
		bool expected;
	};
	row const rows[] = {
		{"threatened by a mobilised nation", true, false, false, true, false, true},
		{"threatened, nobody mobilised", true, false, false, false, false, false},
		{"mobilised but no longer threatened: stands down", false, false, true, true, false, false},
		{"at war and threatened", true, true, false, false, false, true},
		{"at war stays mobilised", false, true, true, false, false, true},
		{"at war, neither", false, true, false, true, false, false},
		{"a player's mobilisation is left alone", false, false, true, true, true, true},
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const plain = c.create_cb_type();
		c.cb_type.type_bits[plain] = cbf::always | cbf::po_gunboat;
		national(*ws, nation(0), sys::national_mod_offsets::mobilisation_size) = 0.1f;
		ws->defines.pop_size_per_regiment = 1000.0f;
		(void)add_pop(*ws, 1, farmers, 60000.0f);
		c.nation.ai_is_threatened.set(nation(0), r.threatened);
		c.nation.is_at_war.set(nation(0), r.at_war);
		c.nation.is_mobilized.set(nation(0), r.mobilized);
		c.nation.is_mobilized.set(nation(1), r.other_mobilized);
		c.nation.is_player_controlled.set(nation(0), r.player);
		c.nation.is_player_controlled.set(nation(1), true);
		ai::update_mobilization(*ws);
		EXPECT_EQ(c.nation.is_mobilized.get(nation(0)), r.expected) << r.what;
	}
	// Nobody to raise: a threatened nation stands down.
	auto ws = make_world();
	auto& c = ws->container;
	c.nation.ai_is_threatened.set(nation(0), true);
	c.nation.is_at_war.set(nation(0), true);
	c.nation.is_mobilized.set(nation(0), true);
	c.nation.is_player_controlled.set(nation(1), true);
	ai::update_mobilization(*ws);
	EXPECT_FALSE(c.nation.is_mobilized.get(nation(0)));
	// A nation without provinces is not visited.
	c.nation.is_mobilized.set(nation(2), true);
	ai::update_mobilization(*ws);
	EXPECT_TRUE(c.nation.is_mobilized.get(nation(2)));
}

} // namespace

} // namespace ai_war_declarations_test
