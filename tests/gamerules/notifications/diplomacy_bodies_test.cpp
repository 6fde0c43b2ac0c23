// The bodies of the diplomatic notifications (relations, military access, influence, decisions and the
// answers to diplomatic requests), written as the interface writes them, on the fixture world with
// the program's English texts. Arnland (ARN) is the local player unless a case says otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/alliances.hpp"
#include "core/definitions/cb_flags.hpp"
#include "commands/influence.hpp"
#include "commands/politics.hpp"
#include "commands/relations.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "tests/support/notification_bodies.hpp"

namespace diplomacy_bodies_test {

namespace {

using notification::message_type;
using test_support::body_of;
using test_support::nation_tagged;
namespace dm = diplomatic_message;

// Holds one fixture world for a test, with the ids of its four nations. The members depend on
// their order: initialisers run in declaration order, so the state must exist before the reference
// to it is bound, and the reference before the tags are looked up through it. Moving a nation
// above them would read an unbound reference.
struct bodies_world {
	std::unique_ptr<sys::state> owned = test_support::notification_world();
	sys::state& s = *owned;
	dcon::nation_id arn = nation_tagged(s, "ARN");
	dcon::nation_id bel = nation_tagged(s, "BEL");
	dcon::nation_id cor = nation_tagged(s, "COR");
	dcon::nation_id dul = nation_tagged(s, "DUL");

	// Arnland plays.
	bodies_world() {
		// A test that needs another player overwrites this once the world is built, as the call to
		// arms test does.
		s.local_player_nation = arn;
	}

	// An id that was not found converts to false, so one missing tag is enough to fail this. Each
	// test asserts it before posting anything.
	bool ready() const {
		return owned && arn && bel && cor && dul;
	}
	// Hands over the records posted so far and empties the queue. Tests also call it for that
	// second effect alone, dropping the result, so that records left from the set-up cannot match
	// a later lookup.
	std::vector<notification::message> posted() {
		return test_support::drain_notifications(s);
	}
	// Builds a request in memory without sending it, so a test can pass it straight to accept or
	// decline. Only the kind and the two nations are filled in; kinds that carry more (a war, a
	// peace offer, a crisis offer) need their setter called on the result first.
	dm::message request(dm::type t, dcon::nation_id from, dcon::nation_id to) {
		dm::message m;
		m.kind = t;
		m.from = from;
		m.to = to;
		return m;
	}
	// A text of the test's own for a key the world registers.
	void localise(char const* key, char const* text) {
		s.set_localised_text(s.add_key_utf8(key), s.add_locale_data_utf8(text));
	}
};

TEST(message_bodies_diplomacy, relations_and_access_commands_name_sender_and_target) {
	bodies_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s;
	(void)w.posted();
	struct body_case {
		char const* name;
		std::function<void()> act;
		message_type type;
		// The nation the record is posted under, which is part of the lookup: two cases below
		// share mil_access_end and differ in this, as well as in their text.
		dcon::nation_id source;
		std::string body;
	};
	// The actions capture the world by reference and run only in the loop below, all on the same
	// world, so what one case changes is still there for the next.
	std::vector<body_case> const cases = {
		{"increase relations", [&] { command::execute_increase_relations(s, w.arn, {w.bel}); },
			message_type::increase_relation, w.arn, "Arnland improved its relations with Belmark.\n"},
		{"decrease relations", [&] { command::execute_decrease_relations(s, w.arn, {w.bel}); },
			message_type::decrease_relation, w.arn, "Arnland worsened its relations with Belmark.\n"},
		{"give war subsidies", [&] { command::execute_give_war_subsidies(s, w.arn, {w.bel}); },
			message_type::war_subsidies_start, w.arn, "Arnland now pays war subsidies to Belmark.\n"},
		// The local player is not told of its own cancellations: Belmark cancels.
		{"cancel war subsidies", [&] { command::execute_cancel_war_subsidies(s, w.bel, {w.arn}); },
			message_type::war_subsidies_end, w.bel, "Belmark stopped paying war subsidies to Arnland.\n"},
		{"cancel military access", [&] { command::execute_cancel_military_access(s, w.arn, {w.cor}); },
			message_type::mil_access_end, w.arn, "Arnland no longer has military access through Corvania.\n"},
		{"cancel given military access", [&] { command::execute_cancel_given_military_access(s, w.dul, {w.arn}); },
			message_type::mil_access_end, w.dul, "Dulmere withdrew the military access it gave Arnland.\n"},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		k.act();
		// Drained once per case, so a body can only come from the action just run.
		auto const p = w.posted();
		EXPECT_EQ(body_of(s, p, k.type, k.source), k.body);
	}

	// Shown after its target is gone, a body still names it.
	command::execute_increase_relations(s, w.arn, {w.bel});
	auto const p = w.posted();
	// The record was drained before this and is turned into text after it, so the name cannot
	// depend on the nation's row still being filled.
	nations::cleanup_nation(s, w.bel);
	EXPECT_EQ(body_of(s, p, message_type::increase_relation, w.arn), "Arnland improved its relations with Belmark.\n");
}

TEST(message_bodies_diplomacy, influence_actions_name_the_rival_and_the_penalty_end) {
	bodies_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s;
	auto& c = s.container;
	// Arnland works in Corvania against Belmark.
	ASSERT_TRUE(c.create_gp_relationship(w.cor, w.arn));
	// A fixed day makes the end dates below exact: 1 March plus 10 whole days is 11 March, and
	// plus 30 days is 31 March.
	s.current_date = sys::date(sys::year_month_day{1840, 3, 1}, s.start_date);
	s.defines.discredit_days = 10.7f;	// whole days: 10
	s.defines.banembassy_days = 30.0f;
	(void)w.posted();
	// No source is kept here, because Arnland carries out every action and the loop looks each
	// record up under it.
	struct body_case {
		char const* name;
		std::function<void()> act;
		message_type type;
		std::string body;
	};
	// Where a command takes two nations, the first is the one being influenced and the second the
	// rival. For the sphere removals the second is the sphere's leader: with Belmark the text says
	// Corvania was removed from Belmark's sphere, and with Arnland, the sender itself, it says
	// Arnland let Corvania leave.
	std::vector<body_case> const cases = {
		{"discredit", [&] { command::execute_discredit_advisors(s, w.arn, {w.cor, w.bel}); }, message_type::discredit,
			"Arnland discredited the advisors of Belmark in Corvania.\nThe discredit lasts until 11 March 1840.\n"},
		{"expel", [&] { command::execute_expel_advisors(s, w.arn, {w.cor, w.bel}); }, message_type::expell,
			"Arnland had the advisors of Belmark expelled from Corvania.\n"},
		{"ban", [&] { command::execute_ban_embassy(s, w.arn, {w.cor, w.bel}); }, message_type::ban,
			"Arnland had the embassy of Belmark banned from Corvania.\nThe ban lasts until 31 March 1840.\n"},
		{"increase opinion", [&] { command::execute_increase_opinion(s, w.arn, {w.cor}); },
			message_type::increase_opinion, "Arnland improved its standing with Corvania.\n"},
		{"decrease opinion", [&] { command::execute_decrease_opinion(s, w.arn, {w.cor, w.bel}); },
			message_type::decrease_opinion, "Arnland worsened the standing of Belmark with Corvania.\n"},
		{"add to sphere", [&] { command::execute_add_to_sphere(s, w.arn, {w.cor}); }, message_type::add_sphere,
			"Arnland brought Corvania into its sphere.\n"},
		{"remove from another's sphere", [&] { command::execute_remove_from_sphere(s, w.arn, {w.cor, w.bel}); },
			message_type::rem_sphere, "Arnland removed Corvania from the sphere of Belmark.\n"},
		{"the leader lets go", [&] { command::execute_remove_from_sphere(s, w.arn, {w.cor, w.arn}); },
			message_type::rem_sphere, "Arnland let Corvania leave its sphere.\n"},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		k.act();
		// The two sphere removals share both type and source, so only draining between them keeps
		// their bodies apart.
		auto const p = w.posted();
		EXPECT_EQ(body_of(s, p, k.type, w.arn), k.body);
	}
}

TEST(message_bodies_diplomacy, a_decision_names_the_nation_and_the_decision) {
	bodies_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s;
	// Starts as no decision and stays so if no title key matches, which the assertion after the
	// loop catches before the id is used.
	dcon::decision_id academy;
	for(auto d : s.container.decision_range())
		if(s.to_string_view(s.container.decision.name[d]) == "found_academy_title")
			academy = d;
	ASSERT_TRUE(academy);
	(void)w.posted();
	command::execute_take_decision(s, w.arn, {academy});
	// The expected text lists the effects in order under the decision's title. Both events read
	// "happens": the five days' delay of the first does not show.
	auto const p = w.posted();
	// Its effect follows: prestige +2, the event 1101 in five days and an event of its own at once.
	EXPECT_EQ(body_of(s, p, message_type::decision, w.arn),
		"Arnland took the decision: Found the Academy.\nEffects:\nPrestige+2\nThe event The Academy Opens happens\n"
		"The event The Academy Is Open happens\n");
}

TEST(message_bodies_diplomacy, answers_to_requests_name_the_asker_and_the_answerer) {
	bodies_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s;
	(void)w.posted();
	struct body_case {
		char const* name;
		std::function<void()> act;
		message_type type;
		// The nation that answers, which in each case is the request's receiver and not its
		// sender: Belmark asks Arnland for access, and the record is found under Arnland.
		dcon::nation_id source;
		std::string body;
	};
	// The requests go directly to accept or decline, so no case depends on a message having been
	// delivered first.
	std::vector<body_case> const cases = {
		{"access granted", [&] { dm::accept(s, w.request(dm::access_request, w.bel, w.arn)); },
			message_type::mil_access_start, w.arn, "Arnland granted Belmark military access.\n"},
		{"access refused", [&] { dm::decline(s, w.request(dm::access_request, w.dul, w.arn)); },
			message_type::mil_access_declined, w.arn, "Arnland refused Dulmere military access.\n"},
		{"alliance refused", [&] { dm::decline(s, w.request(dm::alliance_request, w.arn, w.cor)); },
			message_type::alliance_declined, w.cor, "Corvania refused an alliance with Arnland.\n"},
		{"crisis side offer refused", [&] { dm::decline(s, w.request(dm::take_crisis_side_offer, w.bel, w.dul)); },
			message_type::crisis_join_offer_declined, w.dul,
			"Dulmere refused the offer of Belmark to join its side of the crisis.\n"},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		k.act();
		auto const p = w.posted();
		EXPECT_EQ(body_of(s, p, k.type, k.source), k.body);
	}
}

TEST(message_bodies_diplomacy, crisis_backers_and_settlements_name_their_nations) {
	bodies_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s;
	auto& cr = s.crisis_state;
	(void)w.posted();

	// Finding backers: first the attackers' leader, then the defenders'.
	cr.type = 2;
	// The phase is set by hand before each backer request instead of letting the crisis advance by
	// itself.
	cr.phase = 1;
	// The sender is left empty because no nation makes this request; the text names only the one
	// that answers.
	dm::accept(s, w.request(dm::be_crisis_primary_attacker, {}, w.bel));
	EXPECT_EQ(body_of(s, w.posted(), message_type::crisis_attacker_backer, w.bel),
		"Belmark will back the attacking side of the crisis.\n");
	cr.phase = 2;
	dm::accept(s, w.request(dm::be_crisis_primary_defender, {}, w.cor));
	EXPECT_EQ(body_of(s, w.posted(), message_type::crisis_defender_backer, w.cor),
		"Corvania will back the defending side of the crisis.\n");

	// Heating up between Belmark and Corvania: an offer without goals is refused, then one accepted.
	cr.phase = 3;
	// Both leaders are written directly, so the settlement below passes between known nations
	// whatever the two acceptances above did to the state.
	cr.primary_attacker = w.bel;
	cr.primary_defender = w.cor;
	// Creates a new offer on each call, so the one accepted at the end is not the one refused
	// before it. It is marked as a crisis offer and tied to no war, and the request carries its
	// id.
	auto const offer = [&] {
		auto const o = s.container.create_peace_offer();
		s.container.peace_offer_set_nation(o, w.bel);
		s.container.peace_offer.target[o] = w.cor;
		s.container.peace_offer.is_crisis_offer.set(o, true);
		auto m = w.request(dm::crisis_peace_offer, w.bel, w.cor);
		dm::set_peace(m, o);
		return m;
	};
	// Dulmere, merely interested, takes Belmark's side against Corvania.
	cr.participants.assign(4, sys::crisis_participant{});
	// Belmark leads the attack, Corvania stands on the other side with its attacker flag unset,
	// and Dulmere is the undecided one. The fourth slot keeps its default values.
	cr.participants[0].id = w.bel;
	cr.participants[0].supports_attacker = 1;
	cr.participants[1].id = w.cor;
	cr.participants[2].id = w.dul;
	cr.participants[2].merely_interested = 1;
	auto join = w.request(dm::take_crisis_side_offer, w.bel, w.dul);
	sys::crisis_join_offer side;
	side.target = w.cor;
	side.wargoal_type = dcon::cb_type_id::from_index(0);
	// The flag is or-ed in, which keeps the type's other bits.
	s.container.cb_type.type_bits[side.wargoal_type] |= military::cb_flag::always;
	// Keeps the last state found; the expected text does not name it, so which one it is does not
	// matter there.
	for(auto o : s.container.state_ownership_of_nation(w.cor))
		side.wargoal_state = s.container.state_instance.definition[o];
	dm::set_crisis_offer(join, side);
	// Separates a faulty set-up from a wrong text: if the offer could not be accepted, the test
	// stops here and not at a missing body.
	ASSERT_TRUE(dm::can_accept(s, join));
	dm::accept(s, join);
	EXPECT_EQ(body_of(s, w.posted(), message_type::crisis_join_offer_accepted, w.dul),
		"Dulmere accepted the offer of Belmark and joined its side of the crisis.\n");

	// The refusal has to come first, since accepting a settlement ends the crisis.
	dm::decline(s, offer());
	EXPECT_EQ(body_of(s, w.posted(), message_type::crisis_resolution_declined, w.cor),
		"Corvania refused the settlement Belmark offered.\n");
	dm::accept(s, offer());
	EXPECT_EQ(body_of(s, w.posted(), message_type::crisis_resolution_accepted, w.cor),
		"Corvania accepted the settlement Belmark offered: the crisis is over.\n");
}

TEST(message_bodies_diplomacy, a_call_to_arms_answer_names_the_war_as_it_was) {
	// Arnland attacks Corvania, which calls its ally Dulmere: once accepted, once refused, and refused
	// again while another nation plays: the ended alliance reads the same for everyone.
	for(auto const& [accepted, refuser_plays] : {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}}) {
		SCOPED_TRACE(accepted ? "accepted" : refuser_plays ? "refused" : "refused, Arnland playing");
		// A new world for each round, because answering the call changes the war or the alliance
		// that the next round starts from.
		bodies_world w;
		ASSERT_TRUE(w.ready());
		auto& s = w.s;
		// The alliance is a precondition of the last check: a refusal must have one to end.
		ASSERT_TRUE(nations::are_allied(s, w.cor, w.dul));
		ASSERT_GT(s.container.cb_type_size(), 0u);
		auto const war = military::create_war(s, w.arn, w.cor, dcon::cb_type_id::from_index(0), {}, {}, {});
		ASSERT_TRUE(war);
		// A name of the test's own, with the order (empty), the attacker's adjective and the defender.
		s.container.war.name[war] = s.add_key_utf8("diplomacy_test_war");
		// With an empty order, "Arnish" as the first adjective and Corvania as the second country,
		// this gives "Arnish War on Corvania", the name expected in the bodies below.
		w.localise("diplomacy_test_war", "$order$$first$ War on $second_country$");
		auto m = w.request(dm::call_ally_request, w.cor, w.dul);
		// The request carries the war's id, while the record posted for the answer must keep the
		// name itself, as the renaming below shows.
		dm::set_war(m, war);
		// Played by Dulmere, which also hears here of the alliance a refusal ends (or by Arnland).
		s.local_player_nation = refuser_plays ? w.dul : w.arn;
		(void)w.posted();
		if(accepted)
			dm::accept(s, m);
		else
			dm::decline(s, m);
		// Taken before the renaming and written out after it, so a body that looked the name up
		// late would show the new key.
		auto const p = w.posted();
		// Shown after the war has been renamed, the body keeps the name it had.
		s.container.war.name[war] = s.add_key_utf8("renamed_war");
		if(accepted) {
			EXPECT_EQ(body_of(s, p, message_type::ally_called_accepted, w.dul),
				"Dulmere answered the call of Corvania and joined the Arnish War on Corvania.\n");
		} else {
			EXPECT_EQ(body_of(s, p, message_type::ally_called_declined, w.dul),
				"Dulmere refused the call of Corvania to join the Arnish War on Corvania.\n");
			// A refusal posts two records under Dulmere, the answer and the end of the alliance.
			// Their types tell them apart.
			EXPECT_EQ(body_of(s, p, message_type::alliance_ends, w.dul),
				"The alliance between Corvania and Dulmere has ended.\n");
		}
	}
}

} // namespace

} // namespace diplomacy_bodies_test
