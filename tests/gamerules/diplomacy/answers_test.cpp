// Answers to requests between nations: access, alliances, calls to arms, states and peace offers, with
// their relations, consequences and notifications, and peace offers that no longer stand.
#include <gtest/gtest.h>

#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "tests/gamerules/diplomacy/requests_fixture.hpp"

namespace diplomacy_answers_test {

namespace {

using namespace requests_test;
using note = request_world::note;

// One answer per row, each given in a fresh world where nation 0 asks and nation 1 replies. The
// relation column is the whole value expected afterwards, not a change to add to an earlier one.
struct simple_case {
	char const* name;
	dm::type type;
	bool accept;
	float relation;           // the define's default, as the answer applies it
	bool access, allied;
	message_type posted;      // the one notification, from the receiver (1) to the sender (0)
};

TEST(answers, access_and_alliance_requests) {
	simple_case const cases[] = {
		{"access accepted", dm::access_request, true, 10.0f, true, false, message_type::mil_access_start},
		{"access declined", dm::access_request, false, -10.0f, false, false, message_type::mil_access_declined},
		// make_alliance announces the alliance itself, from the sender.
		{"alliance accepted", dm::alliance_request, true, 80.0f, false, true, message_type::alliance_starts},
		{"alliance declined", dm::alliance_request, false, -10.0f, false, false, message_type::alliance_declined},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		request_world w;
		auto& s = w.state();
		auto const m = w.request(k.type, 0, 1);
		// Checked before a refusal as well as before an acceptance, so a declined row is a real
		// refusal. A request that is no longer valid can be declined without any effect, and the
		// row would then prove nothing.
		EXPECT_TRUE(dm::can_accept(s, m));
		if(k.accept)
			dm::accept(s, m);
		else
			dm::decline(s, m);
		EXPECT_EQ(w.relation(0, 1), k.relation);
		EXPECT_EQ(w.has_access(0, 1), k.access);
		// Access runs one way: the asking nation gains it in the receiver's land, and nothing is
		// granted in return.
		EXPECT_FALSE(w.has_access(1, 0));
		EXPECT_EQ(w.allied(0, 1), k.allied);
		auto const n = w.notes();
		// The size is asserted, not just expected, because n[0] is read right after and an empty
		// list would make that read invalid.
		ASSERT_EQ(n.size(), 1u);
		EXPECT_EQ(n[0].type, k.posted);
		// The parties are compared for the three answers sent by the receiver. The alliance
		// announcement comes from the sender, so only its type is checked.
		if(k.posted != message_type::alliance_starts) {
			EXPECT_EQ(n[0], (note{k.posted, nation(1), nation(0)}));
		}
	}
}

// Nation 0 attacks nation 1; nation 2 is allied with both leaders.
struct call_world : request_world {
	dcon::war_id war;
	// The alliances come before the war, so nation 2 is bound to both leaders but stands outside
	// the fighting until it answers a call. The last step empties the notification list, which
	// lets the tests compare it with exactly what an answer posts.
	call_world() {
		nations::make_alliance(state(), nation(2), nation(1));
		nations::make_alliance(state(), nation(2), nation(0));
		war = military::create_war(state(), nation(0), nation(1), plain, {}, {}, {});
		(void)notes();
	}
	// Builds the message without posting it, so a test hands it straight to accept or decline. The
	// war has to be written into it, since that tells the answer which war to join.
	dm::message call(int32_t from, int32_t to) {
		auto m = request(dm::call_ally_request, from, to);
		dm::set_war(m, war);
		return m;
	}
};

TEST(answers, an_accepted_call_to_arms_joins_the_callers_side) {
	for(int32_t caller : {0, 1}) {
		call_world w;
		auto& s = w.state();
		// Read before the answer so the check measures the change made by the call, whatever
		// relation the set-up left behind.
		float const before = w.relation(caller, 2);
		dm::accept(s, w.call(caller, 2));
		// The side follows the caller's own role: a call from nation 0 makes nation 2 an attacker,
		// one from nation 1 makes it a defender.
		EXPECT_EQ(military::get_role(s, w.war, nation(2)), caller == 0 ? military::war_role::attacker : military::war_role::defender);
		EXPECT_EQ(w.relation(caller, 2), before + s.defines.callally_relation_on_accept);
		auto const n = w.notes();
		ASSERT_FALSE(n.empty());
		// Only the last notification is pinned, which leaves room for others posted while nation 2
		// enters the war. The assertion above is needed because back() on an empty vector is
		// undefined.
		EXPECT_EQ(n.back(), (note{message_type::ally_called_accepted, nation(2), nation(caller)}));
	}
}

TEST(answers, a_declined_call_to_arms_ends_the_alliance_only_with_a_defending_caller) {
	{
		call_world w;
		auto& s = w.state();
		float const before = w.relation(0, 2);
		// Nation 0 leads the attackers, so the refusal costs relation but leaves the alliance in
		// place, and the exact list below shows that no alliance_ends is posted.
		dm::decline(s, w.call(0, 2));
		EXPECT_TRUE(w.allied(0, 2));
		EXPECT_EQ(w.relation(0, 2), before + s.defines.callally_relation_on_decline);
		EXPECT_EQ(w.notes(), (std::vector<note>{{message_type::ally_called_declined, nation(2), nation(0)}}));
	}
	// A defending caller loses the ally. The outcome, including both notifications, must be the
	// same whether or not the refusing nation is the local player.
	for(bool receiver_is_local : {false, true}) {
		call_world w;
		auto& s = w.state();
		if(receiver_is_local)
			s.local_player_nation = nation(2);
		// The allies count is stored apart from the alliance itself, so the test checks that the
		// two move together: the count must drop by exactly one.
		auto const allies_before = w.con().nation.allies_count[nation(1)];
		dm::decline(s, w.call(1, 2));
		EXPECT_FALSE(w.allied(1, 2));
		EXPECT_EQ(w.con().nation.allies_count[nation(1)], allies_before - 1);
		EXPECT_EQ(military::get_role(s, w.war, nation(2)), military::war_role::none);
		// The order matters in this comparison: the end of the alliance is posted before the
		// refusal that caused it.
		EXPECT_EQ(w.notes(), (std::vector<note>{{message_type::alliance_ends, nation(2), nation(1)},
								 {message_type::ally_called_declined, nation(2), nation(1)}}));
	}
	// A call to a war that is over is no longer valid, and declining it does nothing.
	call_world w;
	auto& s = w.state();
	// Built while the war is still running, so it keeps naming that war after the next line ends
	// it.
	auto const m = w.call(1, 2);
	military::end_war(s, w.war, military::war_result::none);
	(void)w.notes();
	EXPECT_FALSE(dm::can_accept(s, m));
	// Read after the war has ended, so that any effect of the ending itself is not mistaken for an
	// effect of the refusal.
	float const before = w.relation(1, 2);
	dm::decline(s, m);
	EXPECT_TRUE(w.allied(1, 2));
	EXPECT_EQ(w.relation(1, 2), before);
	EXPECT_TRUE(w.notes().empty());
}

TEST(answers, declaring_a_war_calls_the_defenders_allies_and_a_players_ally_gets_the_request) {
	request_world w;
	auto& s = w.state();
	// Both allies are players, so their calls wait in the pending slots where the test can inspect
	// them.
	w.player(2);
	w.player(4);
	nations::make_alliance(s, nation(1), nation(2));
	nations::make_alliance(s, nation(0), nation(4));
	auto const war = military::create_war(s, nation(0), nation(1), w.plain, {}, {}, {});
	// The defender's allies are called first, which is why slot 0 holds the call from nation 1 and
	// slot 1 the call from nation 0.
	military::call_defender_allies(s, war);
	military::call_attacker_allies(s, war);
	ASSERT_EQ(w.used_slots(), 2u);
	auto const& first = s.pending_diplomatic_messages[0];
	EXPECT_EQ(first.kind, dm::call_ally_request);
	EXPECT_EQ(first.from, nation(1));
	EXPECT_EQ(first.to, nation(2));
	EXPECT_EQ(dm::war_of(first), war);
	auto const& second = s.pending_diplomatic_messages[1];
	EXPECT_EQ(second.from, nation(0));
	EXPECT_EQ(second.to, nation(4));
	EXPECT_EQ(dm::war_of(second), war);
	// The player answers yes.
	dm::accept(s, first);
	EXPECT_EQ(military::get_role(s, war, nation(2)), military::war_role::defender);
}

TEST(answers, an_accepted_state_moves_only_the_senders_provinces_of_that_state) {
	request_world w;
	auto& s = w.state();
	auto& c = w.con();
	w.player(0);
	w.player(2);
	auto m = w.request(dm::state_transfer, 2, 0);
	dm::set_state(m, definition(3)); // provinces 6 and 7 of nation 2, 8 of its vassal nation 3
	dm::decline(s, m);
	EXPECT_EQ(c.province_ownership.nation[prov(6)], nation(2));
	// A nation never gives away its only state: the acceptance re-checks the transfer.
	c.nation.owned_state_count[nation(2)] = 1;
	dm::accept(s, m);
	EXPECT_EQ(c.province_ownership.nation[prov(6)], nation(2));
	// The count is written by hand and no province changes, so the state count alone decides
	// between the refused transfer above and the one that now succeeds.
	c.nation.owned_state_count[nation(2)] = 2; // as if it owned a second state elsewhere
	dm::accept(s, m);
	EXPECT_EQ(c.province_ownership.nation[prov(6)], nation(0));
	EXPECT_EQ(c.province_ownership.nation[prov(7)], nation(0));
	EXPECT_EQ(c.province_ownership.nation[prov(8)], nation(3));
	EXPECT_EQ(c.province_ownership.nation[prov(0)], nation(0));
	// The statistics must already be recomputed when accept returns, or the counts below would be
	// stale. Gaining provinces 6 and 7 takes nation 0 from 3 to 5, and nation 2 drops from 2 to 0.
	EXPECT_EQ(s.province_statistics_dirty, 0);
	EXPECT_EQ(c.nation.owned_province_count[nation(0)], 5);
	EXPECT_EQ(c.nation.owned_province_count[nation(2)], 0);
}

// Nation 0 attacks nation 1 over state C, nation 4 joins the attackers.
struct offer_world : request_world {
	dcon::war_id war;
	offer_world() {
		auto& s = state();
		s.defines.base_truce_months = 6.0f;
		war = military::create_war(s, nation(0), nation(1), conquest, definition(2), {}, {});
		military::add_to_war(s, war, nation(4), true, false);
		(void)notes();
	}
	// With a goal, the war's first attached goal is listed in the offer, so accepting has
	// something to enforce. The attachment shares its index with the goal, hence the conversion
	// through value.
	dcon::peace_offer_id offer(int32_t from, int32_t to, bool with_goal) {
		auto& c = con();
		auto const o = c.create_peace_offer();
		c.peace_offer_set_nation(o, nation(from));
		c.peace_offer.target[o] = nation(to);
		c.peace_offer_set_war(o, war);
		if(with_goal)
			c.wargoal_set_peace_offer(dcon::wargoal_id(c.wargoals_attached_of_war(war)[0].value), o);
		return o;
	}
	dm::message request_for(dcon::peace_offer_id o, int32_t from, int32_t to) {
		auto m = request(dm::peace_offer, from, to);
		dm::set_peace(m, o);
		return m;
	}
};

TEST(answers, an_accepted_peace_offer_enforces_it_and_a_declined_one_is_rejected) {
	{
		offer_world w;
		auto& s = w.state();
		auto const m = w.request_for(w.offer(0, 1, true), 0, 1);
		EXPECT_TRUE(dm::can_accept(s, m));
		dm::accept(s, m);
		// Province 4 lies in the state the goal claims. Enforcing the offer hands it to nation 0,
		// and peace between the two leaders removes the war.
		EXPECT_EQ(w.con().province_ownership.nation[prov(4)], nation(0));
		EXPECT_FALSE(w.con().war_is_valid(w.war));
	}
	offer_world w;
	auto& s = w.state();
	auto const o = w.offer(0, 1, true);
	dm::decline(s, w.request_for(o, 0, 1));
	EXPECT_EQ(w.con().province_ownership.nation[prov(4)], nation(1));
	EXPECT_TRUE(w.con().war_is_valid(w.war));
	EXPECT_FALSE(w.con().war_settlement.war[o]); // detached: the clean-up deletes it
	EXPECT_EQ(w.notes(), (std::vector<note>{{message_type::peace_rejected, nation(1), nation(0)}}));
}

TEST(answers, a_peace_offer_is_valid_only_while_it_settles_a_live_war_of_both_parties) {
	struct stale_case {
		char const* name;
		void (*spoil)(offer_world&, dcon::peace_offer_id);
		// These may differ from the nations in the offer itself, as the last row needs.
		int32_t from, to; // the request's nations
	};
	stale_case const cases[] = {
		{"the war ended", [](offer_world& w, dcon::peace_offer_id) {
			 military::end_war(w.state(), w.war, military::war_result::none);
		 }, 0, 1},
		{"the receiver left the war", [](offer_world& w, dcon::peace_offer_id) {
			 military::remove_from_war(w.state(), w.war, nation(4), false);
		 }, 0, 4},
		{"the offer was deleted", [](offer_world& w, dcon::peace_offer_id o) {
			 w.con().delete_peace_offer(o);
		 }, 0, 1},
		{"it became a crisis offer", [](offer_world& w, dcon::peace_offer_id o) {
			 w.con().peace_offer.is_crisis_offer.set(o, true);
			 w.state().crisis_state.type = 2;
			 w.state().crisis_state.phase = 3;
		 }, 0, 1},
		{"the request names other nations", [](offer_world&, dcon::peace_offer_id) {}, 4, 1},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		offer_world w;
		auto& s = w.state();
		// The offer comes from nation 0 in every row. In the last one the request claims nation 4
		// as its sender, so request and offer disagree although the war and the offer are intact.
		auto const o = w.offer(0, k.from == 4 ? 1 : k.to, true);
		auto const m = w.request_for(o, k.from, k.to);
		// The offer is spoiled only after the request names it, as happens when a request waits
		// while the world changes.
		k.spoil(w, o);
		EXPECT_FALSE(dm::can_accept(s, m));
		// Taken after the spoiling, because ending a war may itself move prestige. What remains to
		// compare is the effect of accept, which must be none.
		auto const prestige = w.con().nation.prestige[nation(0)];
		dm::accept(s, m);
		EXPECT_EQ(w.con().province_ownership.nation[prov(4)], nation(1));
		EXPECT_EQ(w.con().nation.prestige[nation(0)], prestige);
	}
}

} // namespace

} // namespace diplomacy_answers_test
