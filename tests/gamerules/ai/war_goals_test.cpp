// The war goals a computer nation could ask for: the ranking of the target's states, the candidates of a
// cb type under its state, region and country conditions, their order of preference and whether the
// side's occupation backs a land-taking goal.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "gamerules/military/wars.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace ai_war_goals_test {

namespace {

using war_test::definition;
using war_test::nation;
using war_test::prov;
namespace cbf = military::cb_flag;
using words = std::vector<uint16_t>;

dcon::trigger_key always(sys::state& s) {
	return sys::commit_trigger_data(s, {uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_eq)});
}
// Holds for the states that contain one of the provinces.
dcon::trigger_key state_with(sys::state& s, std::initializer_list<int32_t> provinces) {
	words w{uint16_t(trigger::or_generic_scope), uint16_t(1 + 2 * provinces.size())};
	for(auto p : provinces) {
		w.push_back(uint16_t(trigger::codes::state_id_state | trigger::association_eq));
		w.push_back(prov(p).value);
	}
	return sys::commit_trigger_data(s, w);
}
// Holds when the `from` nation holds one of the identities (given by index).
dcon::trigger_key from_is(sys::state& s, std::initializer_list<int32_t> identities) {
	words w{uint16_t(trigger::codes::from_scope_nation), 0, uint16_t(trigger::or_generic_scope),
		uint16_t(1 + 2 * identities.size())};
	for(auto i : identities) {
		w.push_back(uint16_t(trigger::codes::tag_tag_nation | trigger::association_eq));
		w.push_back(dcon::national_identity_id::from_index(i).value);
	}
	w[1] = uint16_t(w.size() - 1);
	return sys::commit_trigger_data(s, w);
}

// ---- ranking ----

// Nation 0 owns province 0 (its capital); nation 1 owns provinces 1 to 5, each a state of its own
// (states 1 to 5 in that order). Province 1 touches province 0; province 3 is a port. Seen from the
// capital, the states' capitals lie at dot products 0.2, 0.9, 0.5, 0.9 and 0.95.
struct ranking_world {
	std::unique_ptr<sys::state> ws = sys::make_state();
	std::vector<dcon::state_instance_id> states;
	ranking_world() {
		auto& c = ws->container;
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < 7; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 6; ++i)
			(void)c.create_state_definition();
		ws->province_definitions.first_sea_province = prov(6);
		float const dots[6] = {1.0f, 0.2f, 0.9f, 0.5f, 0.9f, 0.95f};
		for(int32_t p = 0; p < 6; ++p) {
			auto const owner = nation(p == 0 ? 0 : 1);
			c.province_set_state(prov(p), definition(p));
			c.province_ownership_set_nation(prov(p), owner);
			c.province_control_set_nation(prov(p), owner);
			auto const s = c.create_state_instance();
			c.state_instance.definition[s] = definition(p);
			c.state_instance.capital[s] = prov(p);
			c.state_instance_set_nation(s, owner);
			c.province.state_membership[prov(p)] = s;
			float const d = dots[p];
			c.province.mid_point_b[prov(p)] = glm::vec3(d, std::sqrt(1.0f - d * d), 0.0f);
			if(p > 0)
				states.push_back(s);
		}
		c.nation.capital[nation(0)] = prov(0);
		c.nation.capital[nation(1)] = prov(1);
		(void)c.create_province_adjacency(prov(0), prov(1));
		c.province.port_to[prov(3)] = prov(6);
		dcon::size_all_arrays(*ws);
	}
	// The ranking by the numbers of the states (1 to 5).
	std::vector<int32_t> ranking() {
		std::vector<dcon::state_instance_id> out{dcon::state_instance_id::from_index(3)}; // cleared first
		ai::rank_target_states(out, *ws, nation(0), nation(1));
		std::vector<int32_t> numbers;
		for(auto s : out)
			numbers.push_back(int32_t(std::find(states.begin(), states.end(), s) - states.begin()) + 1);
		return numbers;
	}
};

TEST(ai_war_goals, states_rank_bordering_and_coastal_first_then_by_nearness_and_id) {
	struct row {
		bool nations_touch;
		bool both_have_ports;
		std::vector<int32_t> expected;
	};
	row const rows[] = {
		{false, false, {5, 2, 4, 3, 1}}, // nearness alone; 2 and 4 tie, the lower id first
		{true, false, {1, 5, 2, 4, 3}},  // the bordering state first
		{false, true, {3, 5, 2, 4, 1}},  // the coastal state first
		{true, true, {3, 1, 5, 2, 4}},   // bordering and coastal together, by nearness
	};
	for(auto const& r : rows) {
		ranking_world w;
		auto& c = w.ws->container;
		if(r.nations_touch)
			(void)c.create_nation_adjacency(nation(0), nation(1));
		uint16_t const ports = r.both_have_ports ? 1 : 0;
		c.nation.total_ports[nation(0)] = ports;
		c.nation.total_ports[nation(1)] = ports;
		EXPECT_EQ(w.ranking(), r.expected) << r.nations_touch << r.both_have_ports;
	}
	// Only one side with ports: the coast does not count.
	ranking_world w;
	w.ws->container.nation.total_ports[nation(1)] = 1;
	EXPECT_EQ(w.ranking(), (std::vector<int32_t>{5, 2, 4, 3, 1}));
}

TEST(ai_war_goals, a_nan_position_ranks_last_and_a_nation_without_capital_ranks_by_id) {
	ranking_world w;
	auto& c = w.ws->container;
	c.province.mid_point_b[prov(5)] = glm::vec3(std::nanf(""), 0.0f, 0.0f);
	EXPECT_EQ(w.ranking(), (std::vector<int32_t>{2, 4, 3, 1, 5}));
	c.nation.capital[nation(0)] = dcon::province_id{};
	EXPECT_EQ(w.ranking(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

// ---- order of preference ----

TEST(ai_war_goals, candidate_order_decides_by_rival_annexation_demand_relation_then_ids) {
	war_test::world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const n = nation(0);
	c.nation.ai_rival[n] = nation(4);
	c.diplomatic_relation.value[c.create_diplomatic_relation(n, nation(1))] = -50.0f;
	c.diplomatic_relation.value[c.create_diplomatic_relation(n, nation(2))] = 20.0f;
	c.diplomatic_relation.value[c.create_diplomatic_relation(n, nation(3))] = std::nanf("");
	auto const id = [](int32_t i) { return dcon::national_identity_id::from_index(i); };
	using g = ai::wargoal_candidate;
	struct row {
		g first;
		g second;
		char const* why;
	};
	// In every row `first` goes before `second`.
	row const rows[] = {
		{{nation(4), {}, {}, {}, w.plain}, {nation(1), {}, {}, {}, w.annex}, "the rival before an annexation"},
		{{nation(2), {}, {}, {}, w.annex}, {nation(1), {}, {}, definition(2), w.conquest}, "annexation before a state"},
		{{nation(2), {}, {}, definition(3), w.conquest}, {nation(1), {}, {}, {}, w.plain}, "a state before the rest"},
		{{nation(1), {}, {}, {}, w.status_quo}, {nation(2), {}, {}, {}, w.plain}, "worse relations first"},
		{{nation(3), {}, {}, {}, w.status_quo}, {nation(1), {}, {}, {}, w.plain}, "a NaN relation counts as the worst"},
		{{nation(5), {}, {}, {}, w.plain}, {nation(2), {}, {}, {}, w.plain}, "no relation (0) below 20"},
		{{nation(2), {}, {}, {}, w.plain}, {nation(2), {}, {}, {}, w.status_quo}, "then the lower cb type"},
		{{nation(5), {}, {}, {}, w.plain}, {nation(5), nation(1), {}, {}, w.plain}, "then the lower secondary nation"},
		{{nation(5), nation(1), id(1), {}, w.plain}, {nation(5), nation(1), id(2), {}, w.plain}, "then the lower identity"},
		{{nation(5), nation(1), id(1), definition(0), w.plain}, {nation(5), nation(1), id(1), definition(4), w.plain},
			"then the lower state"},
	};
	for(auto const& r : rows) {
		EXPECT_TRUE(ai::wargoal_candidate_order(s, n, r.first, r.second)) << r.why;
		EXPECT_FALSE(ai::wargoal_candidate_order(s, n, r.second, r.first)) << r.why;
	}
	g const same{nation(1), nation(2), id(3), definition(1), w.plain};
	EXPECT_FALSE(ai::wargoal_candidate_order(s, n, same, same));
}

// ---- candidates ----

// Nation 0 at war with nation 1 (states B = {3} and C = {4, 5}); the ranked list gives B then C.
struct candidate_world : war_test::world {
	dcon::war_id war;
	std::vector<dcon::state_instance_id> ranked;
	std::vector<ai::wargoal_candidate> out;
	candidate_world() {
		auto& c = con();
		// Player-run, so that no nation adds goals of its own when the war starts.
		for(int32_t n = 0; n < war_test::nation_count; ++n)
			c.nation.is_player_controlled.set(nation(n), true);
		war = military::create_war(state(), nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
		for(auto s : c.state_ownership_of_nation(nation(1)))
			ranked.push_back(s);
		std::sort(ranked.begin(), ranked.end(),
			[&](auto a, auto b) { return c.state_instance.definition[a].index() < c.state_instance.definition[b].index(); });
	}
	dcon::cb_type_id type(uint32_t bits, dcon::trigger_key states, dcon::trigger_key countries = {},
		dcon::trigger_key can_use = {}) {
		auto const t = add_cb(bits);
		con().cb_type.allowed_states[t] = states;
		con().cb_type.allowed_countries[t] = countries;
		con().cb_type.can_use[t] = can_use;
		return t;
	}
	void candidates(dcon::cb_type_id t, dcon::nation_id target = nation(1)) {
		out.clear();
		ai::add_war_wargoal_candidate(state(), out, nation(0), target, war, t, ranked);
	}
};

bool operator==(ai::wargoal_candidate const& a, ai::wargoal_candidate const& b) {
	return a.target == b.target && a.secondary_nation == b.secondary_nation && a.national_identity == b.national_identity &&
		a.state_definition == b.state_definition && a.cb_type == b.cb_type;
}

TEST(ai_war_goals, a_state_goal_takes_the_first_allowed_state_the_war_does_not_claim) {
	candidate_world w;
	auto& s = w.state();
	auto const t = w.type(cbf::po_demand_state, state_with(s, {3, 4}));
	w.candidates(t);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_TRUE((w.out[0] == ai::wargoal_candidate{nation(1), {}, {}, definition(1), t}));
	// Claimed by the war: the next allowed state.
	military::add_wargoal(s, w.war, nation(0), nation(1), t, definition(1), {}, {});
	w.candidates(t);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_EQ(w.out[0].state_definition, definition(2));
	// No state allowed: nothing; a failing can_use: nothing.
	w.candidates(w.type(cbf::po_demand_state, state_with(s, {0})));
	EXPECT_TRUE(w.out.empty());
	auto const never = sys::commit_trigger_data(s, {uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_ne)});
	w.candidates(w.type(cbf::po_demand_state, state_with(s, {4}), {}, never));
	EXPECT_TRUE(w.out.empty());
}

TEST(ai_war_goals, a_country_goal_takes_the_first_allowed_nation_and_the_far_end_of_the_ranking) {
	candidate_world w;
	auto& s = w.state();
	auto const countries = from_is(s, {3, 4});
	// With states: the last ranked state (C) first; transfers carry the nation's identity.
	auto const transfer = w.type(cbf::po_transfer_provinces, always(s), countries);
	w.candidates(transfer);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_TRUE((w.out[0] == ai::wargoal_candidate{nation(1), {}, dcon::national_identity_id::from_index(3), definition(2), transfer}));
	// Other goals carry the nation itself; a state allowed for nation 4 only skips nation 3.
	auto const limited = w.type(cbf::po_demand_state, state_with(s, {3}), from_is(s, {4}));
	w.candidates(limited);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_TRUE((w.out[0] == ai::wargoal_candidate{nation(1), nation(4), {}, definition(1), limited}));
	// Without states: the first allowed nation whose goal the war does not hold yet.
	auto const release = w.type(cbf::po_release_puppet, {}, countries);
	w.candidates(release);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_EQ(w.out[0].secondary_nation, nation(3));
	military::add_wargoal(s, w.war, nation(0), nation(1), release, {}, {}, nation(3));
	w.candidates(release);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_EQ(w.out[0].secondary_nation, nation(4));
	// The acting nation itself is never a third nation.
	w.candidates(w.type(cbf::po_release_puppet, {}, from_is(s, {0})));
	EXPECT_TRUE(w.out.empty());
	// Nation 5 owns no province and is a third nation all the same: the only one the condition allows,
	// it receives the last ranked state (C) by its identity 5.
	auto const liberation = w.type(cbf::po_transfer_provinces, always(s), from_is(s, {5}));
	w.candidates(liberation);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_TRUE((w.out[0] == ai::wargoal_candidate{nation(1), {}, dcon::national_identity_id::from_index(5), definition(2), liberation}));
}

TEST(ai_war_goals, region_goals_need_a_substate_and_plain_goals_need_no_state) {
	candidate_world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const region = w.type(cbf::po_demand_state, {});
	c.cb_type.allowed_substate_regions[region] = state_with(s, {4});
	w.candidates(region);
	EXPECT_TRUE(w.out.empty()); // nation 1 is no substate
	c.nation.is_substate.set(nation(1), true);
	c.nation_set_ruler(nation(1), nation(4));
	w.candidates(region);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_EQ(w.out[0].state_definition, definition(2));

	w.candidates(w.plain);
	ASSERT_EQ(w.out.size(), 1u);
	EXPECT_TRUE((w.out[0] == ai::wargoal_candidate{nation(1), {}, {}, {}, w.plain}));
	military::add_wargoal(s, w.war, nation(0), nation(1), w.plain, {}, {}, {});
	w.candidates(w.plain);
	EXPECT_TRUE(w.out.empty());
}

TEST(ai_war_goals, new_war_candidates_skip_no_claimed_goal_and_fill_the_shared_list) {
	candidate_world w;
	auto& s = w.state();
	auto const t = w.type(cbf::po_demand_state, state_with(s, {3, 4}));
	military::add_wargoal(s, w.war, nation(0), nation(1), t, definition(1), {}, {});
	ai::new_war_ranked_states() = w.ranked;
	ai::new_war_candidates().clear();
	ai::add_new_war_wargoal_candidate(s, nation(0), nation(1), t);
	ai::add_new_war_wargoal_candidate(s, nation(0), nation(1), w.plain);
	auto const& list = ai::new_war_candidates();
	ASSERT_EQ(list.size(), 2u);
	EXPECT_EQ(list[0].state_definition, definition(1)); // no war: nothing is claimed
	EXPECT_TRUE((list[1] == ai::wargoal_candidate{nation(1), {}, {}, {}, w.plain}));
	ai::new_war_candidates().clear();
	ai::new_war_ranked_states().clear();
}

TEST(ai_war_goals, candidates_in_war_cover_each_enemy_held_cbs_then_always_types_sorted) {
	candidate_world w;
	auto& s = w.state();
	auto& c = w.con();
	// Nation 2 joins the defenders; nation 4 joins the attackers (nation 0's side, never a target).
	military::add_to_war(s, w.war, nation(2), false, false);
	military::add_to_war(s, w.war, nation(4), true, false);
	c.cb_type.type_bits[w.status_quo] &= ~cbf::always;
	c.cb_type.type_bits[w.colony] &= ~cbf::always;
	c.cb_type.allowed_states[w.conquest] = always(s);
	military::available_cb const held[] = {{sys::date{}, nation(2).value, w.conquest.value},
		{sys::date{}, nation(4).value, w.annex.value}};
	c.nation.available_cbs.assign(nation(0), held);
	c.nation.ai_rival[nation(0)] = nation(1);
	std::vector<ai::wargoal_candidate> out{{nation(5), {}, {}, {}, w.plain}};
	ai::wargoal_candidates_in_war(out, s, nation(0), w.war);
	// Rival first (plain against 1), then the state demand against 2 (its state D), then plain against 2,
	// then plain against 3 (nation 2's vassal, a defender too).
	std::vector<ai::wargoal_candidate> const expected{
		{nation(1), {}, {}, {}, w.plain},
		{nation(2), {}, {}, definition(3), w.conquest},
		{nation(2), {}, {}, {}, w.plain},
		{nation(3), {}, {}, {}, w.plain},
	};
	ASSERT_EQ(out.size(), expected.size());
	for(size_t i = 0; i < out.size(); ++i)
		EXPECT_TRUE(out[i] == expected[i]) << i;
	// A nation outside the war has no candidates.
	ai::wargoal_candidates_in_war(out, s, nation(5), w.war);
	EXPECT_TRUE(out.empty());
}

// ---- feasibility ----

TEST(ai_war_goals, land_goals_need_the_side_to_hold_the_share_of_the_concerned_provinces) {
	// Nation 0 attacks nation 2 (provinces 6 and 7 of state D; its vassal 3 holds province 8).
	war_test::world w;
	auto& s = w.state();
	auto& c = w.con();
	for(int32_t n = 0; n < war_test::nation_count; ++n)
		c.nation.is_player_controlled.set(nation(n), true);
	auto const war = military::create_war(s, nation(0), nation(2), dcon::cb_type_id{}, {}, {}, {});
	military::add_to_war(s, war, nation(4), true, false);
	auto const transfer = w.add_cb(cbf::po_transfer_provinces);
	c.cb_type.allowed_states[w.conquest] = always(s);
	c.cb_type.allowed_states[transfer] = always(s);
	s.defines.tws_fulfilled_idle_space = 0.5f;
	auto const feasible = [&](dcon::cb_type_id cb, dcon::state_definition_id d, dcon::nation_id target,
		dcon::nation_id secondary = {}, dcon::national_identity_id tag = {}, military::war_role side = military::war_role::attacker) {
		return ai::wargoal_is_feasible(s, nation(0), war, cb, d, target, secondary, tag, side);
	};
	EXPECT_TRUE(feasible(w.plain, {}, nation(2)));        // takes no land
	EXPECT_FALSE(feasible(w.conquest, definition(3), nation(2))); // nothing held
	c.province_control_set_nation(prov(6), nation(4));            // an ally holds one of two: 0.5
	EXPECT_TRUE(feasible(w.conquest, definition(3), nation(2)));
	// The defenders hold province 7 themselves: one of two for them too.
	EXPECT_TRUE(feasible(w.conquest, definition(3), nation(2), {}, {}, military::war_role::defender));
	s.defines.tws_fulfilled_idle_space = 0.51f;
	EXPECT_FALSE(feasible(w.conquest, definition(3), nation(2)));
	EXPECT_FALSE(feasible(w.annex, {}, nation(2)));
	c.province_control_set_nation(prov(7), nation(0));
	EXPECT_TRUE(feasible(w.annex, {}, nation(2)));
	EXPECT_FALSE(feasible(w.conquest, definition(0), nation(2))); // the target owns none of state A
	// Without a state: the allowed states of the target count; a transfer's nation comes from the
	// identity; no allowed_states, or no receiver, is infeasible.
	EXPECT_TRUE(feasible(w.conquest, {}, nation(2)));
	EXPECT_TRUE(feasible(transfer, {}, nation(2), {}, dcon::national_identity_id::from_index(4)));
	EXPECT_FALSE(feasible(transfer, {}, nation(2)));
	c.cb_type.allowed_states[w.conquest] = dcon::trigger_key{};
	EXPECT_FALSE(feasible(w.conquest, {}, nation(2)));
	// Taken by a neutral (nation 1): not the side's.
	c.province_control_set_nation(prov(7), nation(1));
	c.province_control_set_nation(prov(6), nation(1));
	EXPECT_FALSE(feasible(w.annex, {}, nation(2)));
}

} // namespace

} // namespace ai_war_goals_test
