// The peace and crisis commands through their records: offers in a war (who may offer what, sending
// and acceptance), crisis offers, crisis goals, invitations, interest and sides, hostile payloads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "commands/command_table.hpp"
#include "commands/peace.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace peace_test {

namespace {

using namespace war_test;
using military::war_role;
namespace cbf = military::cb_flag;

// The record only carries the request. Callers pass it to can_perform_command to ask whether it is
// allowed, or to execute_command to run it, so one helper serves both the accepting and the
// refusing checks.
command::command_record start_record(int32_t source, int32_t target, dcon::war_id war, bool concession) {
	command::start_peace_offer_data p;
	p.target = nation(target);
	p.war = war;
	p.is_concession = concession ? 1 : 0;
	return command::make_record(command::command_type::start_peace_offer, nation(source), p);
}
command::command_record add_record(int32_t source, dcon::wargoal_id g) {
	command::add_to_peace_offer_data p;
	p.wargoal = g;
	return command::make_record(command::command_type::add_to_peace_offer, nation(source), p);
}
// Sending has no payload: the offer meant is the one pending for the source nation, so a nation
// must have started an offer before this record can do anything.
command::command_record send_record(int32_t source) {
	return command::make_record(command::command_type::send_peace_offer, nation(source));
}
command::command_record crisis_start_record(int32_t source, bool concession) {
	command::start_crisis_peace_offer_data p;
	p.is_concession = concession ? 1 : 0;
	return command::make_record(command::command_type::start_crisis_peace_offer, nation(source), p);
}

// The relation's link is rebuilt as a peace_offer_id and checked against the live rows. A nation
// without a pending offer, or one whose offer was deleted, gives an empty id, so tests can treat
// the result as a yes or no.
dcon::peace_offer_id pending_of(world& w, int32_t n) {
	auto const p = dcon::peace_offer_id(w.con().pending_peace_offer_of_nation(nation(n)).value);
	return w.con().peace_offer_is_valid(p) ? p : dcon::peace_offer_id{};
}

// The pending requests of a kind from one nation to another.
std::vector<diplomatic_message::message> requests(world& w, diplomatic_message::type kind, int32_t from, int32_t to) {
	// Messages are copied out, so the result stays usable after the pending array changes, for
	// example when one of them is accepted.
	std::vector<diplomatic_message::message> out;
	for(auto const& m : w.state().pending_diplomatic_messages)
		if(m.kind == kind && m.from == nation(from) && m.to == nation(to))
			out.push_back(m);
	return out;
}

// Attackers 0 (leader) and 4; defenders 1 (leader), 2 and its subject 3. Goals:
//   a: 0 -> 1   b: 4 -> 1   c: 1 -> 0   d: 2 -> 4   e: 3 -> 0   f: 0 -> 3
struct war_of_two_sides : world {
	dcon::war_id war;
	dcon::wargoal_id a, b, c, d, e, f;
	war_of_two_sides() {
		auto& s = state();
		// Creating the war also attaches its first goal, 0 -> 1, which is why a is read back with
		// goal_at(0) and not added like the others.
		war = military::create_war(s, nation(0), nation(1), plain, {}, {}, {});
		military::add_to_war(s, war, nation(4), true, false);
		// Nation 3 must be in the war before goals e and f, which name it as adder and as target,
		// are added below.
		military::add_to_war(s, war, nation(2), false, false); // brings its subject 3
		a = goal_at(0);
		b = add(4, 1);
		c = add(1, 0);
		d = add(2, 4);
		e = add(3, 0);
		f = add(0, 3);
	}
	// Position follows the order in which goals were attached, so index 0 is the goal that
	// create_war made.
	dcon::wargoal_id goal_at(size_t i) {
		return dcon::wargoal_id(con().wargoals_attached_of_war(war)[i].value);
	}
	// The new goal is taken from the end of the war's list. This holds only while add_wargoal
	// appends and really adds one; if it refused, the previous goal would be returned under the
	// new name.
	dcon::wargoal_id add(int32_t adder, int32_t target) {
		military::add_wargoal(state(), war, nation(adder), nation(target), plain, {}, {}, {});
		auto const goals = con().wargoals_attached_of_war(war);
		return dcon::wargoal_id(goals[goals.size() - 1].value);
	}
};

TEST(peace_commands, who_may_offer_peace_to_whom) {
	war_of_two_sides w;
	// Nation 3 was never added by hand. If it had not followed nation 2 into the war, the rows
	// with 3 would be refused for not being in the war and would prove nothing about subjects.
	ASSERT_EQ(military::get_role(w.state(), w.war, nation(3)), war_role::defender);
	struct row {
		int32_t source, target;
		bool crisis_war;
		bool valid;
	};
	// At least one end of a valid offer is a war leader, the two ends are on opposite sides, and
	// neither is a subject without a war of its own to lead. 4 -> 2 breaks the first rule, 0 -> 4
	// the second, 3 -> 0 and 0 -> 3 the third.
	row const rows[] = {
		{ 0, 1, false, true },  // the two leaders
		{ 1, 0, false, true },
		{ 4, 1, false, true },  // a member to the other side's leader
		{ 0, 2, false, true },  // a leader to a member of the other side
		{ 4, 2, false, false }, // two members cannot negotiate
		{ 0, 4, false, false }, // same side
		{ 3, 0, false, false }, // a subject that leads nothing
		{ 0, 3, false, false },
		{ 0, 1, true, true },   // a crisis war: only its leaders
		{ 4, 1, true, false },
	};
	for(auto const& r : rows) {
		// One war serves all rows because can_perform_command only asks. The flag is set on each
		// pass, so no row inherits it from the row before.
		w.con().war.is_crisis_war.set(w.war, r.crisis_war);
		EXPECT_EQ(command::can_perform_command(w.state(), start_record(r.source, r.target, w.war, false)), r.valid)
			<< r.source << " -> " << r.target << (r.crisis_war ? " in a crisis war" : "");
	}
	// The last row leaves the war marked as a crisis war, in which 4 -> 1 is refused, so the flag
	// has to be cleared before that same offer is executed.
	w.con().war.is_crisis_war.set(w.war, false);
	// A concession is used so that the check of is_concession below sees a set flag, which a
	// default value could not imitate.
	command::execute_command(w.state(), start_record(4, 1, w.war, true));
	auto const offer = pending_of(w, 4);
	ASSERT_TRUE(offer);
	EXPECT_EQ(w.con().peace_offer.target[offer], nation(1));
	EXPECT_EQ(w.con().peace_offer_get_war(offer), w.war);
	EXPECT_TRUE(w.con().peace_offer.is_concession.get(offer));
	EXPECT_FALSE(w.con().peace_offer.is_crisis_offer.get(offer));
	// A second offer while one is pending is refused.
	EXPECT_FALSE(command::can_perform_command(w.state(), start_record(4, 1, w.war, false)));
}

TEST(peace_commands, which_goals_an_offer_may_carry) {
	war_of_two_sides w;
	auto& s = w.state();
	// A second war supplies a live goal that belongs elsewhere. It is used at the end of the test
	// to show that being a valid goal is not enough.
	auto const other_war = military::create_war(s, nation(2), nation(4), w.plain, {}, {}, {});
	struct row {
		char const* what;
		int32_t source, target;
		bool concession;
		// A pointer to member lets the table name a goal of the fixture by its letter. It is
		// resolved against the actual world with w.*r.goal when the row runs.
		dcon::wargoal_id war_of_two_sides::*goal;
		bool valid;
	};
	// What fits depends on who offers and in which direction. Between leaders even d (2 -> 4),
	// which touches neither of them, may be settled. When 0 concedes to 2, goals added by 2 or its
	// subject 3 fit, so d and e pass, but c, added by 1, does not. When 0 demands from 2, the goal
	// must target 2 or 3, so f passes and a does not.
	row const rows[] = {
		{ "leaders: any goal", 0, 1, false, &war_of_two_sides::d, true },
		{ "leader concedes: added by the target", 0, 2, true, &war_of_two_sides::d, true },
		{ "leader concedes: added by the target's subject", 0, 2, true, &war_of_two_sides::e, true },
		{ "leader concedes: added by another", 0, 2, true, &war_of_two_sides::c, false },
		{ "member concedes: against itself", 4, 1, true, &war_of_two_sides::d, true },
		{ "member concedes: against another", 4, 1, true, &war_of_two_sides::b, false },
		{ "leader demands: against the target's subject", 0, 2, false, &war_of_two_sides::f, true },
		{ "leader demands: against another", 0, 2, false, &war_of_two_sides::a, false },
		{ "member demands: added by itself", 4, 1, false, &war_of_two_sides::b, true },
		{ "member demands: added by the target", 4, 1, false, &war_of_two_sides::c, false },
		{ "member demands: added by another", 4, 1, false, &war_of_two_sides::d, false },
	};
	for(auto const& r : rows) {
		// The executor is called directly because this test is about the goals. Who may offer to
		// whom has its own test above.
		command::execute_start_peace_offer(s, nation(r.source), { nation(r.target), w.war, r.concession });
		auto const offer = pending_of(w, r.source);
		ASSERT_TRUE(offer) << r.what;
		EXPECT_EQ(command::can_perform_command(s, add_record(r.source, w.*r.goal)), r.valid) << r.what;
		// Sources repeat between rows and a nation has one pending offer at a time, so the offer
		// is removed here to free the sender for the next row.
		military::cleanup_peace_offer(s, offer);
	}
	// A goal of another war never fits.
	auto const foreign = dcon::wargoal_id(w.con().wargoals_attached_of_war(other_war)[0].value);
	// An offer between the two leaders takes any goal of its war, so the refusal below can only
	// come from the goal belonging to the other war.
	command::execute_start_peace_offer(s, nation(0), { nation(1), w.war, false });
	EXPECT_FALSE(command::can_perform_command(s, add_record(0, foreign)));
	// Without a pending offer nothing fits.
	EXPECT_FALSE(command::can_perform_command(s, add_record(4, w.b)));
}

// Built, sent and accepted: the target is a player, so the offer waits for its answer.
TEST(peace_commands, an_offer_is_built_sent_and_accepted) {
	war_of_two_sides w;
	auto& s = w.state();
	auto& c = w.con();
	// A player target keeps the offer waiting as a message, which lets the test look at the state
	// between sending and accepting.
	c.nation.is_player_controlled.set(nation(1), true);
	EXPECT_FALSE(command::can_perform_command(s, send_record(0))); // nothing to send yet
	command::execute_command(s, start_record(0, 1, w.war, false));
	command::execute_command(s, add_record(0, w.a));
	auto const offer = pending_of(w, 0);
	ASSERT_TRUE(offer);
	ASSERT_EQ(c.peace_offer_item_of_peace_offer(offer).size(), 1u);
	// The link is checked from the goal's side as well, since the goal stays attached to its war
	// while it is also an item of the offer.
	EXPECT_EQ(c.wargoal_get_peace_offer(w.a), offer);

	command::execute_command(s, send_record(0));
	auto const asked = requests(w, diplomatic_message::type::peace_offer, 0, 1);
	ASSERT_EQ(asked.size(), 1u);
	// The message refers to the same offer row that was built, so that row has to outlive the
	// sending until the request is answered.
	EXPECT_EQ(diplomatic_message::peace_of(asked[0]), offer);
	EXPECT_TRUE(c.war_is_valid(w.war)); // nothing applied before the answer

	// Acceptance is checked first because the offer, its war and its goal must still be valid at
	// the time of the answer, not just when the offer was sent.
	ASSERT_TRUE(diplomatic_message::can_accept(s, asked[0]));
	diplomatic_message::accept(s, asked[0]);
	// Both ends lead their side, so accepting ends the whole war and not just one nation's part in
	// it. Nation 0 has no other war, hence its is_at_war flag drops too.
	EXPECT_FALSE(c.war_is_valid(w.war));
	EXPECT_FALSE(c.nation.is_at_war.get(nation(0)));
	EXPECT_TRUE(military::has_truce_with(s, nation(0), nation(1)));
}

// A sender with war score 100 has its offer applied at once when the goals cost at most 100 (gunboat
// goals: 60 each here), never when it concedes to a player.
TEST(peace_commands, a_won_war_is_settled_without_asking) {
	struct row {
		char const* what;
		float battle_score;
		int32_t goals; // 0: none, 1: a, 2: a and b
		bool concession, target_player;
		bool applied;
	};
	// The two limits are tested from both sides: a score of 100 settles and 99 does not, a cost of
	// 60 settles and 60 + 60 = 120 does not. The last two rows differ only in who controls the
	// target.
	row const rows[] = {
		{ "no goals", 100.0f, 0, false, false, true },
		{ "one goal of 60", 100.0f, 1, false, false, true },
		{ "two goals of 60", 100.0f, 2, false, false, false },
		{ "score 99", 99.0f, 1, false, false, false },
		{ "a concession to a player", 100.0f, 0, true, true, false },
		{ "a concession to a computer player", 100.0f, 0, true, false, true },
	};
	for(auto const& r : rows) {
		// An applied offer deletes the war, so each row needs a world of its own.
		war_of_two_sides w;
		auto& s = w.state();
		auto& c = w.con();
		// Both defines are fixed here so that the row's numbers do not depend on the defaults:
		// battles alone can bring the score to 100, and one goal costs 60.
		s.defines.max_warscore_from_battles = 100.0f;
		s.defines.peace_cost_gunboat = 60.0f;
		// Nation 0 leads the attackers, so a positive attacker battle score counts in its favour.
		c.war.attacker_battle_score[w.war] = r.battle_score;
		// A computer-run target answers nothing yet: an offer that is not applied waits for a player.
		c.nation.is_player_controlled.set(nation(1), r.target_player || !r.applied);
		// This confirms that nothing but battles adds to the score. Without it, a row such as 99
		// could cross the limit through some other contribution and fail for an unclear reason.
		ASSERT_FLOAT_EQ(military::directed_warscore(s, w.war, nation(0), nation(1)), r.battle_score) << r.what;
		command::execute_start_peace_offer(s, nation(0), { nation(1), w.war, r.concession });
		if(r.goals >= 1)
			command::execute_add_to_peace_offer(s, nation(0), { w.a });
		if(r.goals >= 2)
			command::execute_add_to_peace_offer(s, nation(0), { w.b });
		command::execute_command(s, send_record(0));
		// The two outcomes exclude each other: either the war is gone and nobody was asked, or the
		// war goes on and exactly one request is waiting.
		EXPECT_EQ(!c.war_is_valid(w.war), r.applied) << r.what;
		EXPECT_EQ(requests(w, diplomatic_message::type::peace_offer, 0, 1).size(), r.applied ? 0u : 1u) << r.what;
	}
}

// A liberation crisis led by 0 (attacker) and 1 (defender) over nation 1's state of definition 2.
struct crisis_world : world {
	dcon::cb_type_id liberate;
	// Stays empty if nation 1 owns no state of definition 2. Tests that depend on the state assert
	// it first, since an empty state would make the goal checks meaningless.
	dcon::state_instance_id contested;
	crisis_world() {
		auto& s = state();
		auto& c = con();
		liberate = add_cb(cbf::po_transfer_provinces);
		// The crisis goal takes its type from this definition, so tests can compare the goal's
		// type with liberate.
		s.military_definitions.crisis_liberate = liberate;
		for(auto st : c.state_ownership_of_nation(nation(1)))
			if(c.state_instance.definition[st] == definition(2))
				contested = st;
		auto& cr = s.crisis_state;
		// Type 2 is the liberation crisis and 3, set by a later test, the colonial one. Phase 3 is
		// the one in which offers and invitations are allowed; tests set phase 2 to see them
		// refused.
		cr.type = 2;
		cr.phase = 3;
		cr.primary_attacker = nation(0);
		cr.primary_defender = nation(1);
		cr.state = contested;
		cr.liberation_tag = dcon::national_identity_id::from_index(5);
		// Eight slots with the leaders in the first two leave slot 2 as the first free one. Later
		// tests write to it, or expect a newly interested nation to appear there.
		cr.participants.resize(8);
		// After the nation and its join offer come supports_attacker and merely_interested. Both
		// leaders have the last at 0, since they have already taken their sides.
		cr.participants[0] = sys::crisis_participant{ nation(0), {}, 1, 0 };
		cr.participants[1] = sys::crisis_participant{ nation(1), {}, 0, 0 };
	}
};

TEST(peace_commands, a_crisis_offer_carries_the_crisis_goal_where_its_kind_does) {
	struct row {
		int32_t source;
		bool concession;
		bool with_goal;
	};
	// The liberation favours the attacker, so it belongs in his demand and in the defender's
	// concession, which amount to the same settlement. The other two kinds start empty.
	row const rows[] = {
		{ 0, false, true },  // the attacker demands the liberation
		{ 1, true, true },   // the defender concedes it
		{ 0, true, false },
		{ 1, false, false },
	};
	for(auto const& r : rows) {
		crisis_world w;
		auto& s = w.state();
		auto& c = w.con();
		ASSERT_TRUE(w.contested);
		ASSERT_TRUE(command::can_perform_command(s, crisis_start_record(r.source, r.concession)));
		command::execute_command(s, crisis_start_record(r.source, r.concession));
		auto const offer = pending_of(w, r.source);
		ASSERT_TRUE(offer);
		EXPECT_TRUE(c.peace_offer.is_crisis_offer.get(offer));
		// A crisis offer belongs to no war, so the empty war link and the is_crisis_offer flag go
		// together.
		EXPECT_FALSE(c.peace_offer_get_war(offer));
		// The record names no target; the executor finds it from the crisis. With leaders 0 and 1,
		// 1 - source gives the other one.
		EXPECT_EQ(c.peace_offer.target[offer], nation(1 - r.source)); // the other leader
		EXPECT_EQ(c.peace_offer.is_concession.get(offer), r.concession);
		auto const items = c.peace_offer_item_of_peace_offer(offer);
		ASSERT_EQ(items.size(), r.with_goal ? 1u : 0u) << r.source << " " << r.concession;
		if(r.with_goal) {
			auto const g = dcon::wargoal_id(items[0].value);
			// The goal runs from 0 to 1 in both rows that carry it. When the defender concedes,
			// the sender of the offer is thus the goal's target and not its adder.
			EXPECT_EQ(c.wargoal.added_by[g], nation(0));
			EXPECT_EQ(c.wargoal.target_nation[g], nation(1));
			EXPECT_EQ(c.wargoal.associated_state[g], definition(2));
			EXPECT_EQ(c.wargoal.associated_tag[g], dcon::national_identity_id::from_index(5));
			EXPECT_EQ(c.wargoal.type[g], w.liberate);
		}
		// One pending offer at a time.
		EXPECT_FALSE(command::can_perform_command(s, crisis_start_record(r.source, r.concession)));
	}
	// A fresh world has no pending offer, so these refusals come from the nation not leading and
	// from the phase, not from the limit of one offer.
	crisis_world w;
	EXPECT_FALSE(command::can_perform_command(w.state(), crisis_start_record(4, false))); // no leader
	w.state().crisis_state.phase = 2;
	EXPECT_FALSE(command::can_perform_command(w.state(), crisis_start_record(0, false)));
}

// The goal of a colonial crisis sets one colonizer against the other. With a single colonizer
// there is nobody to name as the other party, so the offer is still made but holds no goal.
TEST(peace_commands, a_colonial_crisis_offer_needs_two_colonizers) {
	for(int32_t colonizers : { 1, 2 }) {
		for(bool attacker : { true, false }) {
			crisis_world w;
			auto& s = w.state();
			auto& c = w.con();
			auto const colony_cb = w.add_cb(cbf::po_colony);
			s.military_definitions.crisis_colony = colony_cb;
			s.crisis_state.type = 3;
			s.crisis_state.colony = definition(4);
			(void)c.create_colonization(definition(4), nation(2));
			// Creation order matters: nation 2 is the first colonizer and nation 4 the second, and
			// the expected adder and target below rest on that.
			if(colonizers == 2)
				(void)c.create_colonization(definition(4), nation(4));
			int32_t const source = attacker ? 0 : 1;
			// Both leaders demand here, so only the side of the sender differs between the two
			// runs.
			command::execute_command(s, crisis_start_record(source, false));
			auto const offer = pending_of(w, source);
			ASSERT_TRUE(offer);
			auto const items = c.peace_offer_item_of_peace_offer(offer);
			ASSERT_EQ(items.size(), colonizers == 2 ? 1u : 0u);
			if(colonizers == 2) {
				// The attacker's demand favours the first colonizer, the defender's the second.
				auto const g = dcon::wargoal_id(items[0].value);
				// The goal is between the colonizers, not the crisis leaders: 2 against 4 when
				// nation 0 demands, 4 against 2 when nation 1 does.
				EXPECT_EQ(c.wargoal.added_by[g], nation(attacker ? 2 : 4));
				EXPECT_EQ(c.wargoal.target_nation[g], nation(attacker ? 4 : 2));
				EXPECT_EQ(c.wargoal.associated_state[g], definition(4));
				EXPECT_EQ(c.wargoal.type[g], colony_cb);
			}
		}
	}
}

command::command_record crisis_goal_record(command::add_to_crisis_peace_offer_data const& p, int32_t source = 0) {
	return command::make_record(command::command_type::add_to_crisis_peace_offer, nation(source), p);
}

// Only a goal at stake in the crisis, compared field by field, joins a crisis offer, once.
TEST(peace_commands, crisis_goals_are_only_those_at_stake) {
	crisis_world w;
	auto& s = w.state();
	auto& c = w.con();
	// These five fields repeat what crisis_world put at stake, and secondary keeps its default
	// because the liberation names no second nation.
	command::add_to_crisis_peace_offer_data stake;
	stake.added_by = nation(0);
	stake.target = nation(1);
	stake.state = definition(2);
	stake.tag = dcon::national_identity_id::from_index(5);
	stake.cb = w.liberate;
	EXPECT_FALSE(command::can_perform_command(s, crisis_goal_record(stake))); // no pending offer

	// A demand would bring the liberation along by itself, and adding it again would then be
	// refused as a duplicate. The attacker's concession gives an empty offer to add to.
	command::execute_command(s, crisis_start_record(0, true)); // a concession: no goal of its own
	auto const offer = pending_of(w, 0);
	ASSERT_TRUE(offer);
	struct row {
		char const* what;
		command::add_to_crisis_peace_offer_data goal;
	};
	// Takes a pointer to a field and a value and changes that one field in a copy of stake, so a
	// refused row shows that the field is really compared.
	auto changed = [&](auto field, auto value) {
		auto g = stake;
		g.*field = value;
		return g;
	};
	using data = command::add_to_crisis_peace_offer_data;
	row const refused[] = {
		{ "another adder", changed(&data::added_by, nation(4)) },
		{ "another target", changed(&data::target, nation(2)) },
		{ "adder and target swapped", [&] { auto g = stake; g.added_by = nation(1); g.target = nation(0); return g; }() },
		{ "another state", changed(&data::state, definition(3)) },
		{ "another identity", changed(&data::tag, dcon::national_identity_id::from_index(4)) },
		{ "a secondary nation", changed(&data::secondary, nation(4)) },
		{ "another cb", changed(&data::cb, w.plain) },
	};
	for(auto const& r : refused)
		EXPECT_FALSE(command::can_perform_command(s, crisis_goal_record(r.goal))) << r.what;
	EXPECT_FALSE(command::can_perform_command(s, crisis_goal_record(stake, 4))); // not a leader

	// The unchanged goal passes with the same offer and sender, which shows that each refusal
	// above came from the altered field.
	ASSERT_TRUE(command::can_perform_command(s, crisis_goal_record(stake)));
	command::execute_command(s, crisis_goal_record(stake));
	auto const items = c.peace_offer_item_of_peace_offer(offer);
	ASSERT_EQ(items.size(), 1u);
	auto const g = dcon::wargoal_id(items[0].value);
	EXPECT_EQ(c.wargoal.added_by[g], nation(0));
	EXPECT_EQ(c.wargoal.target_nation[g], nation(1));
	EXPECT_EQ(c.wargoal.associated_tag[g], stake.tag);
	// A goal added through a crisis offer is a new row tied to no war, unlike a goal of a war
	// offer, which is picked from those the war already has.
	EXPECT_FALSE(c.wargoal_get_war(g));
	EXPECT_FALSE(command::can_perform_command(s, crisis_goal_record(stake))); // already present

	// A participant's goal is at stake too.
	s.crisis_state.participants[2] = sys::crisis_participant{
		nation(4), sys::crisis_join_offer{ nation(1), definition(2), {}, {}, w.plain }, 1, 0 };
	command::add_to_crisis_peace_offer_data joined;
	joined.added_by = nation(4);
	joined.target = nation(1);
	joined.state = definition(2);
	joined.cb = w.plain;
	EXPECT_TRUE(command::can_perform_command(s, crisis_goal_record(joined)));
}

// The exploit: a goal with any adder slipped into a pending offer of a war.
TEST(peace_commands, crisis_goals_never_join_a_war_offer) {
	crisis_world w;
	auto& s = w.state();
	auto const war = military::create_war(s, nation(0), nation(1), w.plain, {}, {}, {});
	command::execute_start_peace_offer(s, nation(0), { nation(1), war, false });
	ASSERT_TRUE(pending_of(w, 0));
	// This goal really is at stake in the crisis and nation 0 really leads it, so the only thing
	// that can stop it is that the pending offer belongs to a war.
	command::add_to_crisis_peace_offer_data stake;
	stake.added_by = nation(0);
	stake.target = nation(1);
	stake.state = definition(2);
	stake.tag = dcon::national_identity_id::from_index(5);
	stake.cb = w.liberate;
	// Counting the goal rows catches a goal that was created but not attached, which the check of
	// the offer's items alone would miss.
	auto const goals = w.con().wargoal_size();
	command::execute_command(s, crisis_goal_record(stake));
	EXPECT_EQ(w.con().wargoal_size(), goals);
	EXPECT_EQ(w.con().peace_offer_item_of_peace_offer(pending_of(w, 0)).size(), 0u);
	// Sending it as a crisis offer is refused; the executor called directly deletes the war offer.
	auto const crisis_send = command::make_record(command::command_type::send_crisis_peace_offer, nation(0));
	EXPECT_FALSE(command::can_perform_command(s, crisis_send));
	// Calling the executor skips the check made just above, so it has to notice by itself that the
	// pending offer is not a crisis offer.
	command::execute_send_crisis_peace_offer(s, nation(0));
	EXPECT_FALSE(pending_of(w, 0));
}

TEST(peace_commands, a_crisis_offer_is_sent_to_the_other_leader) {
	crisis_world w;
	auto& s = w.state();
	w.con().nation.is_player_controlled.set(nation(1), true);
	command::execute_command(s, crisis_start_record(0, false));
	auto const offer = pending_of(w, 0);
	ASSERT_TRUE(offer);
	command::execute_command(s, command::make_record(command::command_type::send_crisis_peace_offer, nation(0)));
	auto const asked = requests(w, diplomatic_message::type::crisis_peace_offer, 0, 1);
	ASSERT_EQ(asked.size(), 1u);
	EXPECT_EQ(diplomatic_message::peace_of(asked[0]), offer);
	// The other leader may accept it: the offer names it as its receiver.
	EXPECT_TRUE(diplomatic_message::can_accept(s, asked[0]));

	// Sent after the sender stopped leading: the offer is deleted instead.
	crisis_world v;
	command::execute_command(v.state(), crisis_start_record(0, false));
	ASSERT_TRUE(pending_of(v, 0));
	// Phase 2 stands for a crisis that moved on between building and sending. The executor must
	// not leave the offer behind, or the sender would stay blocked by a pending offer it cannot
	// send.
	v.state().crisis_state.phase = 2;
	command::execute_send_crisis_peace_offer(v.state(), nation(0));
	EXPECT_FALSE(pending_of(v, 0));
	EXPECT_EQ(requests(v, diplomatic_message::type::crisis_peace_offer, 0, 1).size(), 0u);
}

command::command_record invite_record(int32_t source, int32_t invited, int32_t target, dcon::state_definition_id state,
	dcon::cb_type_id cb) {
	// Identity and secondary nation are left at their defaults. The invitation test relies on this
	// when it expects both to arrive empty.
	command::invite_to_crisis_data p;
	p.invited = nation(invited);
	p.target = nation(target);
	p.state = state;
	p.cb = cb;
	return command::make_record(command::command_type::invite_to_crisis, nation(source), p);
}

TEST(peace_commands, an_invitation_costs_one_point_and_must_be_acceptable) {
	crisis_world w;
	auto& s = w.state();
	auto& c = w.con();
	// The slot holds merely_interested = 1 and no side yet, which is the state an invited nation
	// must be in.
	s.crisis_state.participants[2] = sys::crisis_participant{ nation(4), {}, 0, 1 }; // interested
	c.nation.is_player_controlled.set(nation(4), true);                              // answers later
	auto const invite = invite_record(0, 4, 1, definition(2), w.conquest);
	EXPECT_TRUE(command::can_perform_command(s, invite)); // a computer player needs no points
	c.nation.is_player_controlled.set(nation(0), true);
	// Half a point is below the cost of one, and exactly one point, set next, is enough. After
	// execution the balance is 1 - 1 = 0.
	c.nation.diplomatic_points[nation(0)] = 0.5f;
	EXPECT_FALSE(command::can_perform_command(s, invite));
	c.nation.diplomatic_points[nation(0)] = 1.0f;
	ASSERT_TRUE(command::can_perform_command(s, invite));
	// Refused: a goal against the inviter's own side, a receiver not merely interested, no heating crisis.
	EXPECT_FALSE(command::can_perform_command(s, invite_record(0, 4, 0, definition(2), w.conquest)));
	s.crisis_state.participants[2].merely_interested = 0;
	EXPECT_FALSE(command::can_perform_command(s, invite));
	// Each condition is restored before the next is broken, so every refusal has a single cause
	// and the invitation is valid again when it is executed.
	s.crisis_state.participants[2].merely_interested = 1;
	s.crisis_state.phase = 2;
	EXPECT_FALSE(command::can_perform_command(s, invite));
	s.crisis_state.phase = 3;

	command::execute_command(s, invite);
	EXPECT_FLOAT_EQ(c.nation.diplomatic_points[nation(0)], 0.0f);
	auto const asked = requests(w, diplomatic_message::type::take_crisis_side_offer, 0, 4);
	ASSERT_EQ(asked.size(), 1u);
	// The joining terms travel inside the message, so the invited nation sees the same target,
	// state and cb that the record named.
	auto const offer = diplomatic_message::crisis_offer_of(asked[0]);
	EXPECT_EQ(offer.target, nation(1));
	EXPECT_EQ(offer.wargoal_state, definition(2));
	EXPECT_EQ(offer.wargoal_type, w.conquest);
	EXPECT_FALSE(offer.wargoal_tag);
	EXPECT_FALSE(offer.wargoal_secondary_nation);
}

TEST(peace_commands, interest_then_a_side_in_the_crisis) {
	crisis_world w;
	auto& s = w.state();
	auto& c = w.con();
	c.nation.is_great_power.set(nation(4), true);
	auto const interest = command::make_record(command::command_type::become_interested_in_crisis, nation(4));
	command::take_sides_in_crisis_data side;
	// Side 1 supports the attacker, which shows up as supports_attacker = 1 once the record is
	// executed.
	side.side = 1;
	auto const take_side = command::make_record(command::command_type::take_sides_in_crisis, nation(4), side);
	EXPECT_FALSE(command::can_perform_command(s, take_side)); // not listed yet

	// The bound is exclusive: a date of tomorrow still refuses, while today's date, set next,
	// already allows it.
	c.nation.disarmed_until[nation(4)] = s.current_date + 1;
	EXPECT_FALSE(command::can_perform_command(s, interest));
	c.nation.disarmed_until[nation(4)] = s.current_date; // disarmed until today: free again
	// The disarmament is already lifted here, so great power status is the only thing missing.
	c.nation.is_great_power.set(nation(4), false);
	EXPECT_FALSE(command::can_perform_command(s, interest));
	c.nation.is_great_power.set(nation(4), true);
	ASSERT_TRUE(command::can_perform_command(s, interest));
	command::execute_command(s, interest);
	// Leaders hold slots 0 and 1, so the newcomer lands in slot 2. It starts as merely interested,
	// and that mark is what makes taking a side possible.
	EXPECT_EQ(s.crisis_state.participants[2].id, nation(4));
	EXPECT_EQ(s.crisis_state.participants[2].merely_interested, 1);
	EXPECT_FALSE(command::can_perform_command(s, interest)); // listed already

	ASSERT_TRUE(command::can_perform_command(s, take_side));
	command::execute_command(s, take_side);
	// Taking a side clears the mark, so the same record is refused afterwards and the choice
	// cannot be repeated or reversed through it.
	EXPECT_EQ(s.crisis_state.participants[2].merely_interested, 0);
	EXPECT_EQ(s.crisis_state.participants[2].supports_attacker, 1);
	EXPECT_FALSE(command::can_perform_command(s, take_side)); // decided

	// A great power at war cannot become interested.
	c.nation.is_great_power.set(nation(2), true);
	c.nation.is_at_war.set(nation(2), true);
	EXPECT_FALSE(command::can_perform_command(s, command::make_record(command::command_type::become_interested_in_crisis, nation(2))));
}

TEST(peace_commands, hostile_records_are_dropped) {
	war_of_two_sides w;
	auto& s = w.state();
	auto& c = w.con();
	c.nation.is_great_power.set(nation(4), true);
	// Overwrites bytes of a copy of the record and leaves the original intact. With width 1 the
	// first byte of value is copied, which is its low byte on a little-endian machine. Offsets
	// follow the payload layout that the posts test below pins down.
	auto patch = [](command::command_record r, size_t offset, uint16_t value, size_t width) {
		std::memcpy(r.data.data() + offset, &value, width);
		return r;
	};
	command::take_sides_in_crisis_data side;
	auto const sides = command::make_record(command::command_type::take_sides_in_crisis, nation(4), side);
	auto const start = start_record(4, 1, w.war, false);
	command::add_to_crisis_peace_offer_data goal;
	goal.added_by = nation(0);
	goal.target = nation(1);
	goal.cb = w.plain;
	auto const crisis_goal = crisis_goal_record(goal);
	auto const invite = invite_record(0, 4, 1, {}, w.plain);
	// Ids are stored as index plus one, so 0 means no id and the valid cb values run from 1 to
	// cb_type_size(); cb_type_size() + 1 is the first one past the end.
	std::vector<command::command_record> const hostile = {
		patch(sides, 0, 2, 1),                                    // side 2
		patch(start, 0, 0, 2),                                    // no target
		patch(start, 2, 0, 1),                                    // no war
		patch(start, 2, 77, 1),                                   // a war not in use
		add_record(4, dcon::wargoal_id{}),                        // no goal
		add_record(4, dcon::wargoal_id::from_index(900)),         // a goal not in use
		patch(crisis_goal, 0, 0, 2),                              // no adder
		patch(crisis_goal, 10, 0, 2),                             // no cb
		patch(crisis_goal, 10, uint16_t(c.cb_type_size() + 1), 2), // cb out of range
		patch(invite, 0, 0, 2),                                   // nobody invited
		patch(invite, 2, 65535, 2),                               // target out of range
		command::make_record(command::command_type::send_peace_offer, dcon::nation_id{}),
		command::make_record(command::command_type::become_interested_in_crisis, dcon::nation_id{}),
	};
	// The row counts are taken before the loop, so a record that was dropped only after it had
	// created something would still be noticed.
	auto const offers = c.peace_offer_size();
	auto const goals = c.wargoal_size();
	for(size_t i = 0; i < hostile.size(); ++i) {
		EXPECT_FALSE(command::can_perform_command(s, hostile[i])) << i;
		// Execution is tried despite the refusal, because a record from a peer may reach
		// execute_command without having been checked by its sender.
		command::execute_command(s, hostile[i]);
	}
	EXPECT_EQ(c.peace_offer_size(), offers);
	EXPECT_EQ(c.wargoal_size(), goals);
	// Without this, the patched start records might be refused for a reason that has nothing to do
	// with the patch, and the list would prove little.
	EXPECT_TRUE(command::can_perform_command(s, start)); // the unpatched offer is sound
}

} // namespace

namespace {

// Copying the bytes reads a 16-bit field at any offset without relying on the alignment of the
// data array.
uint16_t u16_at(command::command_record const& r, size_t offset) {
	uint16_t v = 0;
	std::memcpy(&v, r.data.data() + offset, sizeof(v));
	return v;
}

// The posts lay every field at its place in the record, as peers read it; both concession flags sit
// at +3.
TEST(peace_commands, posts_lay_out_their_records) {
	war_test::world w;
	auto& s = w.state();
	s.current_scene.id = ui::scene_id::in_game;
	auto const n = [](int32_t i) { return war_test::nation(i); };
	auto const cb = dcon::cb_type_id::from_index(5);
	// The indices are chosen so that their stored values can be told from zero padding: war index
	// 6 is written as 7, and goal index 299 as 300, which needs both bytes of its field.
	command::post::start_peace_offer(s, n(0), n(1), dcon::war_id::from_index(6), true);
	command::post::start_crisis_peace_offer(s, n(0), true);
	command::post::add_to_peace_offer(s, n(0), dcon::wargoal_id::from_index(299));
	command::post::take_sides_in_crisis(s, n(4), true);
	command::post::invite_to_crisis(s, n(0), n(4), n(1), war_test::definition(2), dcon::national_identity_id::from_index(3),
		n(2), cb);
	command::post::add_to_crisis_peace_offer(s, n(0), n(4), n(1), war_test::definition(2),
		dcon::national_identity_id::from_index(3), n(2), cb);
	command::post::become_interested_in_crisis(s, n(4));
	command::post::send_peace_offer(s, n(0));
	command::post::send_crisis_peace_offer(s, n(0));

	// Records are popped in the order they were posted, so the checks below must keep the order of
	// the calls above.
	command::command_record r;
	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::start_peace_offer));
	EXPECT_EQ(u16_at(r, 0), 2);
	EXPECT_EQ(r.data[2], 7);
	EXPECT_EQ(r.data[3], 1);

	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::start_crisis_peace_offer));
	// A crisis offer names neither target nor war, yet its flag stays at +3, so the three bytes in
	// front of it must be zero and not leftover memory.
	EXPECT_EQ(r.data[0] | r.data[1] | r.data[2], 0);
	EXPECT_EQ(r.data[3], 1);
	EXPECT_EQ(command::wire_size(r.type), 8u);

	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::add_to_peace_offer));
	EXPECT_EQ(u16_at(r, 0), 300);

	ASSERT_TRUE(s.command_queue.pop(r));
	EXPECT_EQ(r.type, uint8_t(command::command_type::take_sides_in_crisis));
	EXPECT_EQ(r.data[0], 1);

	// Both commands use the same six 16-bit fields at offsets 0 to 10, so one set of checks serves
	// both. State definition 2 is stored as 3, identity 3 as 4 and cb 5 as 6.
	for(auto type : { command::command_type::invite_to_crisis, command::command_type::add_to_crisis_peace_offer }) {
		ASSERT_TRUE(s.command_queue.pop(r));
		EXPECT_EQ(r.type, uint8_t(type));
		EXPECT_EQ(u16_at(r, 0), 5);  // invited, or the goal's adder
		EXPECT_EQ(u16_at(r, 2), 2);  // goal target
		EXPECT_EQ(u16_at(r, 4), 3);  // state
		EXPECT_EQ(u16_at(r, 6), 4);  // identity
		EXPECT_EQ(u16_at(r, 8), 3);  // secondary nation
		EXPECT_EQ(u16_at(r, 10), 6); // cb type
	}
	for(auto type : { command::command_type::become_interested_in_crisis, command::command_type::send_peace_offer,
			 command::command_type::send_crisis_peace_offer }) {
		ASSERT_TRUE(s.command_queue.pop(r));
		EXPECT_EQ(r.type, uint8_t(type));
		EXPECT_EQ(command::wire_size(r.type), 5u);
	}
	// An empty queue at the end shows that each post queued exactly one record.
	EXPECT_FALSE(s.command_queue.pop(r));
}

} // namespace

namespace {

// Without a free offer row nothing starts; a crisis offer that carries the crisis goal also needs a
// free goal row, or it is not made at all.
TEST(peace_commands, full_tables_start_no_offer) {
	{
		war_of_two_sides w;
		auto& c = w.con();
		// Rows are created until the table hands back an empty id, which means it is full.
		while(c.create_peace_offer()) {
		}
		auto const before = c.peace_offer_size();
		command::execute_command(w.state(), start_record(0, 1, w.war, false));
		EXPECT_FALSE(pending_of(w, 0));
		EXPECT_EQ(c.peace_offer_size(), before);
	}
	{
		crisis_world w;
		auto& c = w.con();
		// Only the goal table is filled, so there is still room for an offer and the missing goal
		// row is the one obstacle.
		while(c.create_wargoal()) {
		}
		auto const before = c.peace_offer_size();
		command::execute_command(w.state(), crisis_start_record(0, false)); // would carry the liberation
		EXPECT_FALSE(pending_of(w, 0));
		// The unchanged count shows that no empty offer is left behind when its goal cannot be
		// created.
		EXPECT_EQ(c.peace_offer_size(), before);
		// The same nation succeeds with an offer that needs no goal, which confirms that the
		// refusal above came from the full goal table.
		command::execute_command(w.state(), crisis_start_record(0, true)); // carries no goal: made
		EXPECT_TRUE(pending_of(w, 0));
	}
}

} // namespace

} // namespace peace_test
