// Crisis requests: offers to join a crisis side with a war goal (validity, the computer's answer,
// joining and its infamy) and crisis peace offers (which goals they may hold, acceptance, refusal,
// and refusals of offers that are gone or no longer crisis offers).
#include <gtest/gtest.h>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"
#include "tests/gamerules/diplomacy/requests_fixture.hpp"

namespace diplomacy_crisis_requests_test {

namespace {

using namespace requests_test;
using note = request_world::note;
namespace cbf = military::cb_flag;

// Leader `from` invites nation 2 to its side with a goal against `target`.
dm::message side_offer(int32_t from, int32_t to, int32_t target, dcon::cb_type_id cb) {
	// The claimed state is fixed, so callers vary only the parties, the target and the cb. The
	// goal travels inside the message and is not a wargoal object yet.
	auto m = request_world::request(dm::take_crisis_side_offer, from, to);
	sys::crisis_join_offer o;
	o.target = nation(target);
	o.wargoal_state = definition(2);
	o.wargoal_type = cb;
	dm::set_crisis_offer(m, o);
	return m;
}

// A valid offer needs a crisis that is heating up, a sender leading one side, a receiver that is
// listed but uncommitted, a target committed to the other side, and a cb usable without
// fabrication. Each refused row breaks one of these.
TEST(crisis_side_offer, validity) {
	struct validity_case {
		char const* name;
		void (*change)(request_world&);
		int32_t from, to, target;
		bool constructible_only; // offer a cb that must be fabricated
		bool valid;
	};
	validity_case const cases[] = {
		{"an interested receiver against the other side", [](request_world&) {}, 0, 2, 1, false, true},
		{"from the defender, against the attacker", [](request_world&) {}, 1, 2, 0, false, true},
		{"against a backer of the other side", [](request_world&) {}, 0, 2, 4, false, true},
		{"the target is the receiver", [](request_world&) {}, 0, 2, 2, false, false},
		{"the target is the sender", [](request_world&) {}, 0, 2, 0, false, false},
		{"against the sender's own side", [](request_world&) {}, 1, 2, 4, false, false},
		{"the sender leads no side", [](request_world&) {}, 4, 2, 0, false, false},
		{"the receiver already chose a side", [](request_world& w) {
			 // Clearing this flag is what commits a participant, so nation 2 can no longer be
			 // courted.
			 w.state().crisis_state.participants[2].merely_interested = 0;
		 }, 0, 2, 1, false, false},
		{"the receiver never declared interest", [](request_world&) {}, 0, 3, 1, false, false},
		{"the target is merely interested", [](request_world& w) {
			 // Nation 3 is listed but has picked no side, so it does not count as an opponent of
			 // the sender.
			 w.state().crisis_state.participants[4] = request_world::participant(3, false, true);
		 }, 0, 2, 3, false, false},
		{"the target is listed only after an empty entry", [](request_world& w) {
			 // Entry 4 stays empty while nation 3 goes into entry 5. The list ends at its first
			 // empty entry, so a participant beyond the gap is not found.
			 w.state().crisis_state.participants[5] = request_world::participant(3, false, false);
		 }, 0, 2, 3, false, false},
		{"a cb that needs fabricating", [](request_world&) {}, 0, 2, 1, true, false},
		{"the crisis is still finding backers", [](request_world& w) { w.state().crisis_state.phase = 2; }, 0, 2, 1,
			false, false},
		{"no crisis", [](request_world& w) { w.state().crisis_state.type = 0; }, 0, 2, 1, false, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		request_world w;
		w.heating_crisis();
		// Runs after heating_crisis, because the changes overwrite participants and phase values
		// which that call sets up.
		k.change(w);
		auto const cb = k.constructible_only ? w.add_cb(cbf::po_demand_state | cbf::is_not_constructing_cb) : w.conquest;
		EXPECT_EQ(dm::can_accept(w.state(), side_offer(k.from, k.to, k.target, cb)), k.valid);
	}
}

TEST(crisis_side_offer, accepting_joins_the_senders_side_with_the_goal_and_costs_infamy) {
	request_world w;
	auto& s = w.state();
	w.heating_crisis();
	s.defines.infamy_demand_state = 6.0f;
	s.defines.crisis_wargoal_infamy_mult = 0.5f;
	auto const always_cb = w.add_cb(cbf::po_demand_state | cbf::always);

	auto const m = side_offer(1, 2, 0, w.conquest);
	dm::accept(s, m);
	// A reference into the crisis state, so the check after the second offer reads the current
	// entry and not a copy from before it.
	auto const& p = s.crisis_state.participants[2];
	EXPECT_EQ(p.merely_interested, 0);
	EXPECT_EQ(p.supports_attacker, 0); // the sender leads the defenders
	EXPECT_EQ(p.joined_with_offer.target, nation(0));
	EXPECT_EQ(p.joined_with_offer.wargoal_type, w.conquest);
	EXPECT_EQ(p.joined_with_offer.wargoal_state, definition(2));
	// The infamy falls on nation 1, which made the offer, and not on nation 2, which joined with
	// the goal.
	EXPECT_FLOAT_EQ(w.con().nation.infamy[nation(1)], 3.0f); // 6 (state demand) x badboy factor 1 x 0.5
	EXPECT_EQ(w.notes(), (std::vector<note>{{message_type::crisis_join_offer_accepted, nation(2), nation(1)}}));
	// Once on a side, a second offer is no longer valid and changes nothing.
	dm::accept(s, side_offer(0, 2, 1, w.conquest));
	// Nation 0 leads the attackers, so this would have become 1 if the second offer had taken
	// effect.
	EXPECT_EQ(p.supports_attacker, 0);

	// A cb usable without fabrication costs no infamy.
	request_world v;
	v.heating_crisis();
	v.state().defines.infamy_demand_state = 6.0f;
	dm::accept(v.state(), side_offer(0, 2, 1, always_cb));
	EXPECT_EQ(v.state().crisis_state.participants[2].supports_attacker, 1);
	EXPECT_EQ(v.con().nation.infamy[nation(0)], 0.0f);
}

TEST(crisis_side_offer, the_computer_joins_against_its_rival_or_for_annexation_and_state_demands) {
	struct answer_case {
		char const* name;
		uint32_t bits;
		bool rival_is_target;
		bool joins;
	};
	// The last two rows share the same cb and differ only in the rival, so the rivalry alone turns
	// a refusal into an acceptance. The first two need no rivalry.
	answer_case const cases[] = {
		{"a state demand", cbf::po_demand_state, false, true},
		{"an annexation", cbf::po_annex, false, true},
		{"a lesser goal", cbf::po_gunboat, false, false},
		{"a lesser goal against its rival", cbf::po_gunboat, true, true},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		request_world w;
		auto& s = w.state();
		w.heating_crisis();
		if(k.rival_is_target)
			w.con().nation.ai_rival[nation(2)] = nation(1);
		// No player runs nation 2, so post has it answer at once. That is why no slot is in use
		// afterwards and the result can be read straight away.
		dm::post(s, side_offer(0, 2, 1, w.add_cb(k.bits)));
		EXPECT_EQ(w.used_slots(), 0u);
		// Joining clears the flag. A refusal leaves nation 2 merely interested, so it can still be
		// approached by either side.
		EXPECT_EQ(s.crisis_state.participants[2].merely_interested, k.joins ? 0 : 1);
		auto const n = w.notes();
		ASSERT_EQ(n.size(), 1u);
		EXPECT_EQ(n[0].type, k.joins ? message_type::crisis_join_offer_accepted : message_type::crisis_join_offer_declined);
	}
}

// A heating-up liberation crisis and crisis offers between its leaders.
struct crisis_offer_world : request_world {
	crisis_offer_world() {
		heating_crisis();
	}
	// The offer is tied to no war. The flag is what marks it as belonging to the crisis, and tests
	// clear it to turn the offer into an ordinary one.
	dcon::peace_offer_id offer(int32_t from, int32_t to) {
		auto& c = con();
		auto const o = c.create_peace_offer();
		c.peace_offer_set_nation(o, nation(from));
		c.peace_offer.target[o] = nation(to);
		c.peace_offer.is_crisis_offer.set(o, true);
		return o;
	}
	// A free goal (no war) listed in the offer.
	dcon::wargoal_id goal(dcon::peace_offer_id o, int32_t adder, int32_t target, dcon::cb_type_id cb,
		dcon::state_definition_id state, dcon::national_identity_id tag) {
		// The goal hangs on the offer alone, so it has no war to fall back to when the offer is
		// refused. It must therefore go away together with the offer.
		auto& c = con();
		auto const g = c.create_wargoal();
		c.wargoal.added_by[g] = nation(adder);
		c.wargoal.target_nation[g] = nation(target);
		c.wargoal.type[g] = cb;
		c.wargoal.associated_state[g] = state;
		c.wargoal.associated_tag[g] = tag;
		c.wargoal_set_peace_offer(g, o);
		return g;
	}
	dm::message request_for(dcon::peace_offer_id o, int32_t from, int32_t to) {
		auto m = request(dm::crisis_peace_offer, from, to);
		dm::set_peace(m, o);
		return m;
	}
};

TEST(crisis_peace_offer, holds_only_goals_at_stake_in_the_crisis) {
	// The tag the crisis is about. Only the liberation rows carry it; the participant's goals
	// leave it unset.
	auto const tag = dcon::national_identity_id::from_index(3);
	struct goal_case {
		char const* name;
		int32_t adder, target;
		bool liberation_cb;
		int32_t state;
		bool tag;
		bool valid;
	};
	// A liberation goal must match the crisis in who added it and in its state. Any other goal
	// must match what its adder joined with: nation 4 joined over state 2, so the same demand over
	// state 3 is refused.
	goal_case const cases[] = {
		{"the crisis's own liberation goal", 0, 1, true, 2, true, true},
		{"the liberation added by another nation", 4, 1, true, 2, true, false},
		{"the liberation of another state", 0, 1, true, 1, true, false},
		{"the goal a participant joined with", 4, 0, false, 2, false, true},
		{"a goal nobody joined with", 4, 0, false, 3, false, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		crisis_offer_world w;
		auto& s = w.state();
		// Nation 4 joined the defenders with a state demand on C against nation 0.
		s.crisis_state.participants[3].joined_with_offer.target = nation(0);
		s.crisis_state.participants[3].joined_with_offer.wargoal_state = definition(2);
		s.crisis_state.participants[3].joined_with_offer.wargoal_type = w.annex;
		// The liberation cb gets a type different from the annexation used for nation 4, so the
		// two kinds of goal cannot be confused by type.
		s.military_definitions.crisis_liberate = w.colony; // a cb of its own
		auto const o = w.offer(0, 1);
		(void)w.goal(o, k.adder, k.target, k.liberation_cb ? w.colony : w.annex, definition(k.state), k.tag ? tag : dcon::national_identity_id{});
		EXPECT_EQ(dm::can_accept_crisis_peace_offer(s, nation(0), nation(1), o), k.valid);
		// The request must give the same verdict as the direct check, since both judge the same
		// offer between the same nations.
		EXPECT_EQ(dm::can_accept(s, w.request_for(o, 0, 1)), k.valid);
	}
	crisis_offer_world w;
	auto& s = w.state();
	auto const empty = w.offer(1, 0);
	// An offer without goals is acceptable, which makes it a good base for the checks below: when
	// one fails, no goal can be the reason.
	EXPECT_TRUE(dm::can_accept_crisis_peace_offer(s, nation(1), nation(0), empty));
	EXPECT_FALSE(dm::can_accept_crisis_peace_offer(s, nation(1), nation(1), empty)); // from = to
	EXPECT_FALSE(dm::can_accept_crisis_peace_offer(s, nation(4), nation(0), empty)); // not a leader
	w.con().peace_offer.is_crisis_offer.set(empty, false);
	EXPECT_FALSE(dm::can_accept_crisis_peace_offer(s, nation(1), nation(0), empty));
	// Restored before the phase changes, so the last refusal rests on the phase alone.
	w.con().peace_offer.is_crisis_offer.set(empty, true);
	s.crisis_state.phase = 2;
	EXPECT_FALSE(dm::can_accept_crisis_peace_offer(s, nation(1), nation(0), empty));
}

TEST(crisis_peace_offer, accepting_settles_and_deletes_the_offer) {
	crisis_offer_world w;
	auto& s = w.state();
	// With a player as receiver, post stores the request instead of answering it, which the test
	// needs in order to see the slot freed later.
	w.player(1);
	auto const o = w.offer(0, 1);
	dm::post(s, w.request_for(o, 0, 1));
	ASSERT_EQ(w.used_slots(), 1u);
	// Copied out of the slot, because accepting deletes the offer and clears the very slot this
	// message came from.
	auto const m = s.pending_diplomatic_messages[0];
	dm::accept(s, m);
	EXPECT_FALSE(w.con().peace_offer_is_valid(o));
	EXPECT_EQ(w.used_slots(), 0u); // deleting the offer freed the request naming it
	auto const n = w.notes();
	ASSERT_FALSE(n.empty());
	EXPECT_EQ(n.back(), (note{message_type::crisis_resolution_accepted, nation(1), nation(0)}));
}

TEST(crisis_peace_offer, a_refusal_heats_the_crisis_only_for_a_crisis_offer_that_still_stands) {
	{
		crisis_offer_world w;
		auto& s = w.state();
		s.crisis_state.temperature = 20.0f;
		auto const o = w.offer(0, 1);
		auto const g = w.goal(o, 0, 1, w.conquest, definition(2), {});
		dm::decline(s, w.request_for(o, 0, 1));
		// The refusal adds the define to the starting temperature of 20. The offer and its goal
		// are then deleted, and the sender is told.
		EXPECT_FLOAT_EQ(s.crisis_state.temperature, 20.0f + s.defines.crisis_temperature_on_offer_decline);
		EXPECT_FALSE(w.con().peace_offer_is_valid(o));
		EXPECT_FALSE(w.con().wargoal_is_valid(g));
		EXPECT_EQ(w.notes(), (std::vector<note>{{message_type::crisis_resolution_declined, nation(1), nation(0)}}));
	}
	// The crisis offer was deleted and its id reused by a war's offer, whose goal is at stake: a late
	// refusal (here by expiry) frees the slot and leaves that offer, its goal and the temperature alone.
	{
		request_world w;
		auto& s = w.state();
		w.heating_crisis();
		w.player(1);
		s.crisis_state.temperature = 20.0f;
		auto& c = w.con();
		auto const crisis_offer = c.create_peace_offer();
		c.peace_offer_set_nation(crisis_offer, nation(0));
		c.peace_offer.target[crisis_offer] = nation(1);
		c.peace_offer.is_crisis_offer.set(crisis_offer, true);
		auto m = w.request(dm::crisis_peace_offer, 0, 1);
		dm::set_peace(m, crisis_offer);
		// Written directly into a slot so that the date can be set by hand: expiry is counted from
		// it.
		s.pending_diplomatic_messages[7] = m; // stored on an earlier day, before the offer's deletion
		s.pending_diplomatic_messages[7].when = s.current_date;
		c.delete_peace_offer(crisis_offer); // gone without freeing its request
		auto const war = military::create_war(s, nation(0), nation(1), w.conquest, definition(2), {}, {});
		auto const reused = c.create_peace_offer();
		// The case depends on the new offer getting the old id. If the container chose another
		// one, the stale request would name nothing and the checks below would pass without
		// testing reuse.
		ASSERT_EQ(reused, crisis_offer);
		c.peace_offer_set_nation(reused, nation(0));
		c.peace_offer.target[reused] = nation(1);
		c.peace_offer_set_war(reused, war);
		// The reused offer lists the war's own goal, so a refusal that acted on the id alone would
		// destroy a goal of a running war.
		auto const g = dcon::wargoal_id(c.wargoals_attached_of_war(war)[0].value);
		c.wargoal_set_peace_offer(g, reused);
		(void)w.notes();

		// The request is already due when exactly expiry_days have passed since its date, not one
		// day later.
		s.current_date = s.current_date + dm::expiry_days;
		dm::decline_expired(s);
		// The slot is freed even though the refusal has no other effect, otherwise a stale request
		// would occupy it for good.
		EXPECT_EQ(s.pending_diplomatic_messages[7].kind, dm::type::none);
		EXPECT_TRUE(c.peace_offer_is_valid(reused));
		EXPECT_TRUE(c.wargoal_is_valid(g));
		EXPECT_EQ(c.wargoal_get_war(g), war);
		EXPECT_EQ(s.crisis_state.temperature, 20.0f);
		EXPECT_TRUE(w.notes().empty());
	}
	// A crisis offer refused after its crisis ended changes nothing either.
	crisis_offer_world w;
	auto& s = w.state();
	auto const o = w.offer(0, 1);
	s.crisis_state.type = 0;
	s.crisis_state.phase = 0;
	dm::decline(s, w.request_for(o, 0, 1));
	// With the crisis over, the refusal does not even delete the offer, unlike the refusal in the
	// first block.
	EXPECT_TRUE(w.con().peace_offer_is_valid(o));
	EXPECT_EQ(s.crisis_state.temperature, 0.0f);
	EXPECT_TRUE(w.notes().empty());
}

} // namespace

namespace {

// A liberation crisis looking for a defender backer among the great powers 2, 3 and 4; nation 0 leads
// the attackers.
struct backing_world : request_world {
	// The order of the list matters: asked_index points into it, so 0 means nation 2 is being
	// asked, 1 nation 3 and 2 nation 4. The defender is left unset, which keeps the place open.
	backing_world() {
		auto& s = state();
		for(int32_t n : {2, 3, 4}) {
			sys::great_nation g;
			g.nation = nation(n);
			s.great_powers.push_back(g);
		}
		s.crisis_state.type = 2;
		s.crisis_state.phase = 2;
		s.crisis_state.primary_attacker = nation(0);
		s.crisis_state.asked_index = 0;
	}
};

TEST(crisis_backing, accepting_names_the_leader_and_declining_asks_the_next_great_power) {
	{
		backing_world w;
		auto& s = w.state();
		auto const m = w.request(dm::be_crisis_primary_defender, 1, 2);
		EXPECT_TRUE(dm::can_accept(s, m));
		dm::accept(s, m);
		EXPECT_EQ(s.crisis_state.primary_defender, nation(2));
		EXPECT_EQ(w.notes(), (std::vector<note>{{message_type::crisis_defender_backer, nation(2), {}}}));
	}
	{
		backing_world w;
		auto& s = w.state();
		s.crisis_state.phase = 1;
		// The attackers' leader is looked for in phase 1, before the defenders'. The set-up has
		// already named one, so it is cleared to open the place again.
		s.crisis_state.primary_attacker = dcon::nation_id{};
		dm::accept(s, w.request(dm::be_crisis_primary_attacker, -1, 2));
		EXPECT_EQ(s.crisis_state.primary_attacker, nation(2));
		EXPECT_EQ(w.notes(), (std::vector<note>{{message_type::crisis_attacker_backer, nation(2), {}}}));
	}
	backing_world w;
	auto& s = w.state();
	w.player(3); // the next great power asked answers later, as a player does
	dm::decline(s, w.request(dm::be_crisis_primary_defender, 1, 2));
	// The index moves from 0 to 1, which is nation 3. As a player it leaves the question pending,
	// so the index stops there and no defender is named yet. A computer nation could answer at
	// once and change both values.
	EXPECT_EQ(s.crisis_state.asked_index, 1u);
	EXPECT_FALSE(s.crisis_state.primary_defender);
}

TEST(crisis_backing, a_late_answer_to_a_crisis_that_moved_on_does_nothing) {
	struct late_case {
		char const* name;
		void (*change)(sys::state&);
	};
	// A defender request is live only while the crisis exists, is still in phase 2 and has no
	// defender. Each row breaks one of these conditions before the answer arrives.
	late_case const cases[] = {
		{"the defender was found", [](sys::state& s) { s.crisis_state.primary_defender = nation(3); }},
		{"the crisis heats up", [](sys::state& s) { s.crisis_state.phase = 3; }},
		{"the crisis ended", [](sys::state& s) {
			 s.crisis_state.type = 0;
			 s.crisis_state.phase = 0;
		 }},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		backing_world w;
		auto& s = w.state();
		k.change(s);
		// Read after the change: nation 3 in the first row, nobody in the other two. A late
		// acceptance must not replace either.
		auto const before = s.crisis_state.primary_defender;
		auto const m = w.request(dm::be_crisis_primary_defender, 1, 2);
		EXPECT_FALSE(dm::can_accept(s, m));
		dm::accept(s, m);
		// Both answers go to the same world, since neither may leave a trace. The refusal in
		// particular must not pass the question on, so asked_index stays at 0.
		dm::decline(s, m);
		EXPECT_EQ(s.crisis_state.primary_defender, before);
		EXPECT_EQ(s.crisis_state.asked_index, 0u);
		EXPECT_TRUE(w.notes().empty());
	}
}

} // namespace

} // namespace diplomacy_crisis_requests_test
