// The effects that declare wars, add war goals, impose truces and switch the great-war and world-war
// rules, run as stored effects on the war services' world (today is day 1000).
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace effects_war_declarations_test {

namespace {

using namespace war_test;
namespace ec = effect;
using words = std::vector<uint16_t>;
// A war goal: (added by, target, cb id value, state definition index, tag id value, secondary index).
using goal = std::tuple<int32_t, int32_t, uint16_t, int32_t, uint16_t, int32_t>;

uint32_t run(sys::state& s, words const& w, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return ec::execute(s, sys::commit_effect_data(s, w), primary, this_slot, from_slot, 0, 0);
}
uint16_t tag(int32_t identity_index) {
	return dcon::national_identity_id::from_index(identity_index).value;
}

std::vector<goal> goals_of(dcon::data_container const& c, dcon::war_id w) {
	std::vector<goal> out;
	for(auto a : c.wargoals_attached_of_war(w)) {
		auto const g = dcon::wargoal_id(a.value);
		out.emplace_back(c.wargoal.added_by[g].index(), c.wargoal.target_nation[g].index(), c.wargoal.type[g].value,
			c.wargoal.associated_state[g].index(), c.wargoal.associated_tag[g].value,
			c.wargoal.secondary_nation[g].index());
	}
	std::sort(out.begin(), out.end());
	return out;
}
std::vector<dcon::war_id> wars(dcon::data_container const& c) {
	std::vector<dcon::war_id> out;
	for(auto w : c.war_range())
		out.push_back(w);
	return out;
}
// No participation, goal or truce names the null nation.
void expect_null_rows_intact(dcon::data_container const& c) {
	for(auto p : c.war_participant_range())
		EXPECT_TRUE(bool(c.war_participant.nation[p]));
	for(auto g : c.wargoal_range()) {
		EXPECT_TRUE(bool(c.wargoal.added_by[g]));
		EXPECT_TRUE(bool(c.wargoal.target_nation[g]));
	}
	for(auto r : c.diplomatic_relation_range()) {
		EXPECT_TRUE(bool(c.diplomatic_relation_get_related_nations(r, 0)));
		EXPECT_TRUE(bool(c.diplomatic_relation_get_related_nations(r, 1)));
	}
	EXPECT_TRUE(c.war_participant_of_nation(dcon::nation_id{}).empty());
}

// The world's extra objects: a pop in province 5 (nation 1) and a state without owner.
struct declaration_world : world {
	int32_t pop = 0;
	int32_t ownerless_state = 0;
	declaration_world() {
		auto& c = con();
		auto const q = c.create_pop();
		c.pop_location_set_province(q, prov(5));
		pop = q.index();
		ownerless_state = c.create_state_instance().index();
	}
};

// How a form names the target T: the tag word of the first form, the slots; nation 1, or none.
struct form_case {
	char const* what;
	int32_t form; // position in the family: tag, this nation/state/province/pop, from nation/province
	uint16_t tag_word;
	int32_t this_slot, from_slot;
	bool names_nation_1;
};
std::vector<form_case> form_cases(declaration_world const& w) {
	return {
		{"tag", 0, tag(1), -1, -1, true},
		{"tag of a nation without land", 0, tag(5), -1, -1, false},
		{"tag beyond the identities", 0, 900, -1, -1, false},
		{"this nation", 1, 0, 1, -1, true},
		{"this nation is the primary", 1, 0, 0, -1, false},
		{"this nation empty", 1, 0, -1, 1, false},
		{"this state", 2, 0, 3, -1, true},
		{"this state without owner", 2, 0, w.ownerless_state, -1, false},
		{"this province", 3, 0, 4, -1, true},
		{"this province unowned", 3, 0, 11, -1, false},
		{"this pop", 4, 0, w.pop, -1, true},
		{"this pop beyond the pops", 4, 0, w.pop + 7, -1, false},
		{"from nation", 5, 0, -1, 1, true},
		{"from nation beyond the nations", 5, 0, -1, 900, false},
		{"from province", 6, 0, -1, 3, true},
		{"from province unowned", 6, 0, -1, 11, false},
	};
}
// A declaration by the family's code of the form, with the target's tag first for the tag form, then
// the defender's goal and the attacker's goal (cb, province, tag each).
words declaration(uint16_t family_tag, form_case const& r, words const& defender_goal, words const& attacker_goal) {
	words w{uint16_t(family_tag + r.form)};
	if(r.form == 0)
		w.push_back(r.tag_word);
	w.insert(w.end(), defender_goal.begin(), defender_goal.end());
	w.insert(w.end(), attacker_goal.begin(), attacker_goal.end());
	return w;
}

TEST(war_declaration_effects, declarations_by_every_form) {
	static_assert(ec::war_from_province - ec::war_tag == 6 && ec::war_no_ally_from_province - ec::war_no_ally_tag == 6);
	for(auto const& r : form_cases(declaration_world())) {
		SCOPED_TRACE(r.what);
		for(uint16_t family : {uint16_t(ec::war_tag), uint16_t(ec::war_no_ally_tag)}) {
			SCOPED_TRACE(family == ec::war_tag ? "war" : "war without the attacker's allies");
			declaration_world w;
			w.player_run({0, 1}); // the goals are the effect's alone
			auto& c = w.con();
			// The attacker claims state definition B (provinces 2 and 3) by province 3; the defender asks
			// a goal naming the identity of nation 5, who becomes its secondary nation.
			auto const effect =
				declaration(family, r, {w.plain.value, 0, tag(5)}, {w.conquest.value, prov(3).value, 0});
			EXPECT_EQ(run(w.state(), effect, 0, r.this_slot, r.from_slot), 0u);
			auto const all = wars(c);
			if(!r.names_nation_1) {
				EXPECT_TRUE(all.empty());
				EXPECT_EQ(c.wargoal_size(), 0u);
				expect_null_rows_intact(c);
				continue;
			}
			ASSERT_EQ(all.size(), 1u);
			auto const war = all[0];
			EXPECT_EQ(c.war.primary_attacker[war], nation(0));
			EXPECT_EQ(c.war.primary_defender[war], nation(1));
			EXPECT_EQ(c.war_participant_of_war(war).size(), 2u);
			EXPECT_EQ(military::get_role(w.state(), war, nation(0)), military::war_role::attacker);
			EXPECT_EQ(military::get_role(w.state(), war, nation(1)), military::war_role::defender);
			EXPECT_EQ(goals_of(c, war),
				(std::vector<goal>{{0, 1, w.conquest.value, 1, 0, -1}, {1, 0, w.plain.value, -1, tag(5), 5}}));
			expect_null_rows_intact(c);
		}
	}
}

TEST(war_declaration_effects, a_running_war_takes_the_goals_and_no_second_war_starts) {
	declaration_world w;
	w.player_run({0, 1});
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(1), nation(0), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(war);
	// Nation 0 declares on nation 1, whom it already fights as a defender.
	run(s, {ec::war_this_nation, 0, 0, 0, w.conquest.value, prov(3).value, 0}, 0, 1, -1);
	EXPECT_EQ(wars(c), std::vector<dcon::war_id>{war});
	EXPECT_EQ(goals_of(c, war), (std::vector<goal>{{0, 1, w.conquest.value, 1, 0, -1}}));
	// Without an attacker goal only the defender's goal is added.
	run(s, {ec::war_this_nation, w.status_quo.value, 0, 0, 0, 0, 0}, 0, 1, -1);
	EXPECT_EQ(wars(c), std::vector<dcon::war_id>{war});
	EXPECT_EQ(goals_of(c, war),
		(std::vector<goal>{{0, 1, w.conquest.value, 1, 0, -1}, {1, 0, w.status_quo.value, -1, 0, -1}}));
}

TEST(war_declaration_effects, a_partner_in_another_war_leaves_it_first) {
	declaration_world w;
	w.player_run({0, 1, 4});
	auto& s = w.state();
	auto& c = w.con();
	auto const other = military::create_war(s, nation(0), nation(4), dcon::cb_type_id{}, {}, {}, {});
	military::add_to_war(s, other, nation(1), true, false);
	ASSERT_EQ(military::get_role(s, other, nation(1)), military::war_role::attacker);
	run(s, {ec::war_no_ally_this_nation, 0, 0, 0, 0, 0, 0}, 0, 1, -1);
	EXPECT_EQ(military::get_role(s, other, nation(1)), military::war_role::none);
	EXPECT_EQ(military::get_role(s, other, nation(0)), military::war_role::attacker);
	auto const all = wars(c);
	ASSERT_EQ(all.size(), 2u);
	auto const fresh = all[0] == other ? all[1] : all[0];
	EXPECT_EQ(c.war.primary_attacker[fresh], nation(0));
	EXPECT_EQ(c.war.primary_defender[fresh], nation(1));
	EXPECT_TRUE(goals_of(c, fresh).empty());
}

TEST(war_declaration_effects, without_a_free_war_row_nothing_changes) {
	declaration_world w;
	w.player_run({0, 1, 4});
	auto& s = w.state();
	auto& c = w.con();
	auto const other = military::create_war(s, nation(0), nation(4), dcon::cb_type_id{}, {}, {}, {});
	military::add_to_war(s, other, nation(1), true, false);
	while(c.create_war()) {
	}
	auto const war_rows = c.war_size();
	auto const participants = c.war_participant_size();
	run(s, {ec::war_this_nation, w.plain.value, 0, 0, w.conquest.value, prov(3).value, 0}, 0, 1, -1);
	// Nation 1 is still nation 0's partner in the other war, and no goal was made.
	EXPECT_EQ(military::get_role(s, other, nation(1)), military::war_role::attacker);
	EXPECT_EQ(c.war_size(), war_rows);
	EXPECT_EQ(c.war_participant_size(), participants);
	EXPECT_EQ(c.wargoal_size(), 0u);
	expect_null_rows_intact(c);
}

int32_t truce_until(dcon::data_container const& c, int32_t a, int32_t b) {
	auto const rel = c.find_diplomatic_relation(nation(a), nation(b));
	return rel ? int32_t(c.diplomatic_relation.truce_until[rel].value) : 0;
}

TEST(war_declaration_effects, truces_by_every_form) {
	static_assert(ec::war_truce_from_province - ec::war_truce_tag == 6);
	for(auto const& r : form_cases(declaration_world())) {
		SCOPED_TRACE(r.what);
		declaration_world w;
		auto& c = w.con();
		words effect{uint16_t(ec::war_truce_tag + r.form)};
		if(r.form == 0)
			effect.push_back(r.tag_word);
		effect.push_back(12);
		EXPECT_EQ(run(w.state(), effect, 0, r.this_slot, r.from_slot), 0u);
		// 12 months of 30.5 days: 366 days from day 1000.
		if(r.names_nation_1) {
			EXPECT_EQ(truce_until(c, 0, 1), 1366);
			EXPECT_EQ(c.diplomatic_relation_size(), 1u);
		} else {
			EXPECT_EQ(c.diplomatic_relation_size(), 0u);
		}
		EXPECT_TRUE(wars(c).empty());
		expect_null_rows_intact(c);
	}
}

TEST(war_declaration_effects, truce_days_truncate_and_never_shorten_a_truce) {
	declaration_world w;
	auto& s = w.state();
	auto& c = w.con();
	// 3 months are 91.5 days, kept as 91.
	run(s, {ec::war_truce_this_nation, 3}, 0, 2, -1);
	EXPECT_EQ(truce_until(c, 0, 2), 1091);
	// A later end stays; a shorter truce does not cut it.
	run(s, {ec::war_truce_this_nation, 1}, 0, 2, -1);
	EXPECT_EQ(truce_until(c, 0, 2), 1091);
	run(s, {ec::war_truce_tag, tag(2), 4}, 0, -1, -1);
	EXPECT_EQ(truce_until(c, 0, 2), 1122);
}

TEST(war_declaration_effects, the_from_nation_adds_a_goal_only_to_their_war) {
	declaration_world w;
	w.player_run({0, 1});
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	// From nation 1 adds a goal against nation 0, naming nation 0 as the goal's secondary nation.
	EXPECT_EQ(run(s, {ec::add_war_goal, w.status_quo.value}, 0, -1, 1), 0u);
	EXPECT_EQ(goals_of(c, war), (std::vector<goal>{{1, 0, w.status_quo.value, -1, 0, 0}}));
	// Not at war with each other, an empty from slot, the primary itself, no cb type: nothing.
	run(s, {ec::add_war_goal, w.status_quo.value}, 0, -1, 2);
	run(s, {ec::add_war_goal, w.status_quo.value}, 0, 1, -1);
	run(s, {ec::add_war_goal, w.status_quo.value}, 0, -1, 0);
	run(s, {ec::add_war_goal, 0}, 0, -1, 1);
	run(s, {ec::add_war_goal, 900}, 0, -1, 1);
	EXPECT_EQ(c.wargoal_size(), 1u);
	expect_null_rows_intact(c);
}

TEST(war_declaration_effects, allies_are_called_into_every_war_the_primary_leads) {
	declaration_world w;
	auto& s = w.state();
	auto& c = w.con();
	// Nation 0 is allied with 2, 5 and 4 (in that order of relations) and only related to 3. Its allies
	// are players, so the calls wait in the pending slots. It leads the attack on nation 1 and the
	// defence against nation 3.
	nations::make_alliance(s, nation(0), nation(2));
	nations::make_alliance(s, nation(0), nation(5));
	nations::make_alliance(s, nation(0), nation(4));
	(void)c.create_diplomatic_relation(nation(0), nation(3));
	for(int32_t n : {2, 4, 5})
		c.nation.is_player_controlled.set(nation(n), true);
	auto const attack = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
	auto const defence = military::create_war(s, nation(3), nation(0), dcon::cb_type_id{}, {}, {}, {});
	ASSERT_TRUE(attack && defence);
	ASSERT_EQ(c.war.primary_defender[defence], nation(0));
	// Nation 4 has a truce with the attack's defender and is in the sphere of the defence's attacker.
	military::set_truce(s, nation(4), nation(1), 100);
	c.nation.in_sphere_of[nation(4)] = nation(3);

	EXPECT_EQ(run(s, {uint16_t(ec::war_call_allies | ec::no_payload)}, -1, 0, 0), 0u);
	EXPECT_EQ(s.pending_diplomatic_messages[0].kind, diplomatic_message::type::none);
	EXPECT_EQ(run(s, {uint16_t(ec::war_call_allies | ec::no_payload)}, 0, -1, -1), 0u);
	struct call {
		int32_t ally;
		dcon::war_id war;
	};
	call const expected[] = {{2, attack}, {2, defence}, {5, attack}, {5, defence}};
	for(size_t i = 0; i < std::size(expected); ++i) {
		SCOPED_TRACE(i);
		auto const& m = s.pending_diplomatic_messages[i];
		EXPECT_EQ(m.kind, diplomatic_message::call_ally_request);
		EXPECT_EQ(m.from, nation(0));
		EXPECT_EQ(m.to, nation(expected[i].ally));
		EXPECT_EQ(diplomatic_message::war_of(m), expected[i].war);
		EXPECT_EQ(m.when, s.current_date);
	}
	EXPECT_EQ(s.pending_diplomatic_messages[std::size(expected)].kind, diplomatic_message::type::none);
	expect_null_rows_intact(c);
}

TEST(war_declaration_effects, great_war_and_world_war_switches) {
	world w;
	auto& s = w.state();
	auto const& rules = s.military_definitions;
	auto const bare = [](uint16_t code) { return words{uint16_t(code | ec::no_payload)}; };
	run(s, bare(ec::great_wars_enabled_yes), -1, -1, -1);
	EXPECT_EQ(rules.great_wars_enabled, 1);
	EXPECT_EQ(rules.world_wars_enabled, 0);
	run(s, bare(ec::world_wars_enabled_yes), -1, -1, -1);
	EXPECT_EQ(rules.world_wars_enabled, 1);
	run(s, bare(ec::great_wars_enabled_no), -1, -1, -1);
	EXPECT_EQ(rules.great_wars_enabled, 0);
	EXPECT_EQ(rules.world_wars_enabled, 1);
	run(s, bare(ec::world_wars_enabled_no), -1, -1, -1);
	EXPECT_EQ(rules.world_wars_enabled, 0);
}

} // namespace

} // namespace effects_war_declarations_test
