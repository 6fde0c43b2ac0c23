// The alliance, access, call-to-arms, answer, state transfer and release commands, run as records
// through the command dispatch on the war world: nations 0 to 4 are players with five diplomatic
// points each; nation 3 is a vassal of nation 2; nation 5 (the local player) owns nothing.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "commands/alliances.hpp"
#include "commands/command_table.hpp"
#include "tests/gamerules/diplomacy/requests_fixture.hpp"

namespace alliances_test {

namespace {

using namespace requests_test;
using command::command_type;

// Every helper that acts goes through make_record and execute_command, so a test sees what the
// dispatch does with a record, including one it refuses. The helpers that read, points and
// pending, look straight at the state.
struct alliance_world : request_world {
	alliance_world() {
		for(int32_t n = 0; n < 5; ++n) {
			player(n);
			// The paid commands tested here cost one point each, so five leaves room for several
			// in a row, and the whole numbers (5, 4, 3) can be compared exactly as floats.
			con().nation.diplomatic_points[nation(n)] = 5.0f;
		}
		// Figures derived from province ownership must be filled in before a test runs: the state
		// transfer rules depend on owned_state_count, which one test expects to be 2 for nation 0.
		provinces::update_nation_province_statistics(state());
	}
	// Serves the commands whose payload is just a target nation: asking for, giving and cancelling
	// access, asking for and cancelling alliances, and releasing a subject.
	void run(command_type t, int32_t sender, int32_t target) {
		command::alliance_target_data d;
		d.target = nation(target);
		command::execute_command(state(), command::make_record(t, nation(sender), d));
	}
	// The roles are turned round from the request: sender is the nation that answers, and from is
	// the nation that asked. A request run as (0, 1) is therefore answered with answer(1, 0, ...).
	void answer(int32_t sender, int32_t from, dm::type t, bool accept) {
		command::diplomatic_answer_data d;
		d.from = nation(from);
		d.type = uint8_t(t);
		d.accept = accept ? 1 : 0;
		// The answer names the request it answers: the first pending one of that kind.
		for(auto const& m : state().pending_diplomatic_messages)
			if(m.kind == t && m.from == nation(from) && m.to == nation(sender)) {
				// Kind and sender alone may fit two requests, so the date and payload are copied
				// to single one out.
				d.when = m.when;
				d.payload = m.payload;
				break;
			}
		// The record is sent even when the loop found no request. Its date and payload then keep
		// their defaults, which is how the tests send answers that match nothing.
		command::execute_command(state(), command::make_record(command_type::respond_to_diplomatic_message, nation(sender), d));
	}
	// The war id is passed on as it is, so a test can name a war that has already ended.
	void call(int32_t sender, int32_t target, dcon::war_id war) {
		command::call_to_arms_data d;
		d.target = nation(target);
		d.war = war;
		command::execute_command(state(), command::make_record(command_type::call_to_arms, nation(sender), d));
	}
	void transfer(int32_t sender, int32_t target, int32_t def) {
		command::state_transfer_data d;
		d.target = nation(target);
		d.state = definition(def);
		command::execute_command(state(), command::make_record(command_type::state_transfer, nation(sender), d));
	}
	float points(int32_t n) {
		return con().nation.diplomatic_points[nation(n)];
	}
	// The pointer leads into the state's own message slots, so read it before the answer is run:
	// answering sets the slot's kind back to none.
	dm::message const* pending(int32_t from, int32_t to) {
		// A slot whose kind is none is free and is skipped, whatever nations it may still name.
		for(auto const& m : state().pending_diplomatic_messages)
			if(m.kind != dm::type::none && m.from == nation(from) && m.to == nation(to))
				return &m;
		return nullptr;
	}
};

TEST(alliance_commands, asking_for_access_pays_posts_and_the_answer_grants_it) {
	alliance_world w;
	auto& s = w.state();
	w.run(command_type::ask_for_military_access, 0, 1);
	EXPECT_EQ(w.points(0), 4.0f);
	// The request is in place but grants nothing yet: has_access(0, 1), nation 0 moving through
	// nation 1, stays false until nation 1 answers.
	auto const* m = w.pending(0, 1);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->kind, dm::access_request);
	EXPECT_EQ(m->when, s.current_date);
	EXPECT_FALSE(w.has_access(0, 1));

	w.answer(1, 0, dm::access_request, true);
	EXPECT_TRUE(w.has_access(0, 1));
	// Access runs one way, so nation 1 gains nothing in nation 0 by agreeing.
	EXPECT_FALSE(w.has_access(1, 0));
	EXPECT_EQ(w.relation(0, 1), s.defines.askmilaccess_relation_on_accept);
	EXPECT_EQ(w.used_slots(), 0u);
	EXPECT_FALSE(command::can_ask_for_military_access(s, nation(0), nation(1), false)) << "already has access";

	// Giving it up: the sender's own access through the target goes.
	w.run(command_type::cancel_military_access, 0, 1);
	EXPECT_FALSE(w.has_access(0, 1));
	// Asking and giving up cost one point each, 5 - 1 - 1 = 3; the acceptance in between took
	// nothing more from nation 0.
	EXPECT_EQ(w.points(0), 3.0f);
	EXPECT_EQ(w.relation(0, 1), s.defines.askmilaccess_relation_on_accept - 5.0f);
	EXPECT_FALSE(command::can_cancel_military_access(s, nation(0), { nation(1) }));
}

TEST(alliance_commands, a_declined_alliance_changes_the_relation_and_frees_the_slot) {
	alliance_world w;
	auto& s = w.state();
	w.run(command_type::ask_for_alliance, 0, 1);
	EXPECT_EQ(w.points(0), 4.0f);
	ASSERT_NE(w.pending(0, 1), nullptr);
	w.answer(1, 0, dm::alliance_request, false);
	EXPECT_FALSE(w.allied(0, 1));
	EXPECT_EQ(w.relation(0, 1), s.defines.alliance_relation_on_decline);
	EXPECT_EQ(w.used_slots(), 0u);

	// A refusal does not bar a second request. The first one's slot is free again, so the same
	// pair can go through the whole exchange once more.
	w.run(command_type::ask_for_alliance, 0, 1);
	w.answer(1, 0, dm::alliance_request, true);
	EXPECT_TRUE(w.allied(0, 1));
	EXPECT_FALSE(command::can_ask_for_alliance(s, nation(0), nation(1), false)) << "already allied";

	// Nation 1 ends an alliance that nation 0 asked for: either partner may do so, and the one who
	// cancels pays, which takes nation 1 from 5 points to 4.
	w.run(command_type::cancel_alliance, 1, 0);
	EXPECT_FALSE(w.allied(0, 1));
	EXPECT_EQ(w.points(1), 4.0f);
	// The relation has been through three changes by now: the first refusal, the later acceptance,
	// and the loss of 90 for breaking the alliance.
	EXPECT_EQ(w.relation(0, 1), s.defines.alliance_relation_on_decline + s.defines.alliance_relation_on_accept - 90.0f);
}

TEST(alliance_commands, an_answer_must_match_a_request_addressed_to_the_sender) {
	alliance_world w;
	w.run(command_type::ask_for_alliance, 0, 1);
	w.answer(1, 0, dm::access_request, true); // wrong type
	w.answer(1, 2, dm::alliance_request, true); // wrong sender
	w.answer(2, 0, dm::alliance_request, true); // not addressed to 2
	// None of the three answers used up the request. Had one of them freed the slot, the correct
	// answer below would have nothing to accept.
	EXPECT_EQ(w.used_slots(), 1u);
	EXPECT_FALSE(w.allied(0, 1));
	w.answer(1, 0, dm::alliance_request, true);
	EXPECT_TRUE(w.allied(0, 1));
	EXPECT_EQ(w.used_slots(), 0u);
}

// The messages are written straight into the slots and the answer is a refusal, so no war has to
// exist behind the ids 1 and 2.
TEST(alliance_commands, of_two_requests_of_one_kind_and_sender_the_answer_takes_the_one_it_names) {
	alliance_world w;
	// Two calls to arms of one ally for two wars, posted the same day.
	dm::message first;
	first.kind = dm::call_ally_request;
	first.from = nation(0);
	first.to = nation(1);
	first.when = sys::date(7);
	dm::set_war(first, dcon::war_id(uint8_t(1)));
	// Copying the first message keeps kind, nations and date equal, which leaves the war in the
	// payload as the one thing that tells the two apart.
	dm::message second = first;
	dm::set_war(second, dcon::war_id(uint8_t(2)));
	w.state().pending_diplomatic_messages[0] = first;
	w.state().pending_diplomatic_messages[1] = second;

	command::diplomatic_answer_data d;
	d.from = nation(0);
	d.type = uint8_t(dm::call_ally_request);
	d.accept = 0;
	d.when = second.when;
	d.payload = second.payload;
	command::execute_command(w.state(), command::make_record(command_type::respond_to_diplomatic_message, nation(1), d));
	// An answer matched by kind and sender alone would have taken slot 0. The payload names war 2,
	// so slot 1 is freed and slot 0 keeps its request for war 1.
	EXPECT_EQ(w.state().pending_diplomatic_messages[0].kind, dm::call_ally_request);
	EXPECT_EQ(dm::war_of(w.state().pending_diplomatic_messages[0]), dcon::war_id(uint8_t(1)));
	EXPECT_EQ(w.state().pending_diplomatic_messages[1].kind, dm::type::none);
	// Another day answers neither.
	d.payload = first.payload;
	// The payload now fits the remaining request and the date does not, which shows that both must
	// agree.
	d.when = sys::date(8);
	command::execute_command(w.state(), command::make_record(command_type::respond_to_diplomatic_message, nation(1), d));
	EXPECT_EQ(w.state().pending_diplomatic_messages[0].kind, dm::call_ally_request);
}

TEST(alliance_commands, alliances_are_refused_to_subjects_great_powers_in_crisis_and_enemies) {
	struct case_t {
		char const* name;
		int32_t sender, target;
		// A plain function pointer is enough because the setups capture nothing; each one changes
		// the fresh world it is handed.
		void (*setup)(alliance_world&);
		bool allowed;
	};
	case_t const cases[] = {
		{ "plain", 0, 1, [](alliance_world&) {}, true },
		{ "target has an overlord", 0, 3, [](alliance_world&) {}, false },
		{ "sender has an overlord", 3, 0, [](alliance_world&) {}, false },
		{ "the overlord asks its own subject", 2, 3, [](alliance_world&) {}, false },
		{ "same nation", 0, 0, [](alliance_world&) {}, false },
		{ "at war", 0, 1, [](alliance_world& w) { (void)military::create_war(w.state(), nation(0), nation(1), w.plain, {}, {}, {}); },
			false },
		{ "two great powers in a crisis", 0, 1, [](alliance_world& w) {
			 w.con().nation.is_great_power.set(nation(0), true);
			 w.con().nation.is_great_power.set(nation(1), true);
			 w.state().crisis_state.type = 2; }, false },
		{ "one great power in a crisis", 0, 1, [](alliance_world& w) {
			 // With the same crisis state as the case above but one great power in the pair, the
			 // request is allowed: the bar needs both nations to be great powers.
			 w.con().nation.is_great_power.set(nation(0), true);
			 w.state().crisis_state.type = 2; }, true },
		{ "player short of points", 0, 1, [](alliance_world& w) { w.con().nation.diplomatic_points[nation(0)] = 0.5f; },
			false },
	};
	for(auto const& c : cases) {
		// A new world for each case keeps one setup, such as a war or a crisis, from leaking into
		// the next.
		alliance_world w;
		c.setup(w);
		EXPECT_EQ(command::can_ask_for_alliance(w.state(), nation(c.sender), nation(c.target), false), c.allowed) << c.name;
		// Taken after the setup, because one case lowers the sender to 0.5 points. A refused
		// command must leave whatever was there, not the usual 5.
		float const before = w.points(c.sender);
		// The command is run even where the check above said no, so the check and the dispatch
		// have to agree in every row.
		w.run(command_type::ask_for_alliance, c.sender, c.target);
		EXPECT_EQ(w.points(c.sender) != before, c.allowed) << c.name;
		EXPECT_EQ(w.used_slots(), c.allowed ? 1u : 0u) << c.name;
	}
	// The cost is not asked again when the request code re-checks a paid request.
	alliance_world w;
	// The last argument says that the cost is already paid. With it true, 0 points pass, while the
	// table's 0.5 points were refused with it false.
	w.con().nation.diplomatic_points[nation(0)] = 0.0f;
	EXPECT_TRUE(command::can_ask_for_alliance(w.state(), nation(0), nation(1), true));
}

TEST(alliance_commands, given_access_is_the_targets_and_is_withdrawn_by_the_giver) {
	alliance_world w;
	auto& s = w.state();
	// This runs before any access exists between the two, so the check has to cope with a missing
	// relationship row and answer no.
	EXPECT_FALSE(command::can_cancel_given_military_access(s, nation(0), { nation(1) })) << "nothing given, no row";
	w.run(command_type::give_military_access, 0, 1);
	// Giving takes effect at once, with no request to answer. The direction is the reverse of
	// asking: nation 1 may now move through nation 0.
	EXPECT_TRUE(w.has_access(1, 0));
	EXPECT_FALSE(w.has_access(0, 1));
	EXPECT_EQ(w.points(0), 4.0f);
	EXPECT_EQ(w.relation(0, 1), 10.0f);
	EXPECT_FALSE(command::can_give_military_access(s, nation(0), { nation(1) })) << "already given";
	// The two cancel commands act on opposite directions: this one gives up the sender's own
	// access, the other takes back what the sender granted.
	EXPECT_FALSE(command::can_cancel_military_access(s, nation(0), { nation(1) })) << "0 has no access through 1";

	(void)w.notes();
	w.run(command_type::cancel_given_military_access, 0, 1);
	EXPECT_FALSE(w.has_access(1, 0));
	EXPECT_EQ(w.points(0), 3.0f);
	// Giving raised the relation by 10 and withdrawing lowers it by 5, so 5 remains.
	EXPECT_EQ(w.relation(0, 1), 5.0f);
	// The whole list is compared, so the withdrawal must send exactly one note. Notes from the
	// earlier gift were taken out beforehand.
	EXPECT_EQ(w.notes(), (std::vector<request_world::note>{ { message_type::mil_access_end, nation(0), nation(1) } }));
}

// Nation 0 attacks nation 1; nation 2 is allied with nation 0, nation 4 leads nation 1's sphere.
struct call_world : alliance_world {
	dcon::war_id war;
	call_world() {
		war = military::create_war(state(), nation(0), nation(1), plain, {}, {}, {});
		// Made through the game rule rather than a command, so nation 0 spends nothing and still
		// has its five points when a test makes the call.
		nations::make_alliance(state(), nation(0), nation(2));
		// The index is the sphere's member and the value its leader.
		con().nation.in_sphere_of[nation(1)] = nation(4);
		(void)notes();
	}
};

TEST(alliance_commands, an_accepted_call_to_arms_brings_the_ally_in_on_the_callers_side) {
	call_world w;
	auto& s = w.state();
	w.call(0, 2, w.war);
	EXPECT_EQ(w.points(0), 4.0f);
	auto const* m = w.pending(0, 2);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->kind, dm::call_ally_request);
	// The war travels inside the message, so the answer need not name it separately for the ally
	// to join the right one.
	EXPECT_EQ(dm::war_of(*m), w.war);
	w.answer(2, 0, dm::call_ally_request, true);
	// The side comes from the caller: nation 0 is the attacker in this war, so nation 2 becomes
	// one too.
	EXPECT_EQ(military::get_role(s, w.war, nation(2)), military::war_role::attacker);
	EXPECT_EQ(w.relation(0, 2), s.defines.callally_relation_on_accept);
	EXPECT_EQ(w.used_slots(), 0u);
}

TEST(alliance_commands, who_may_be_called_to_arms) {
	struct case_t {
		char const* name;
		int32_t sender, target;
		void (*setup)(call_world&);
		bool allowed;
	};
	case_t const cases[] = {
		{ "ally of the attacker", 0, 2, [](call_world&) {}, true },
		{ "sphere leader of the primary defender", 1, 4, [](call_world&) {}, true },
		{ "sphere leader, caller not the primary defender", 0, 4, [](call_world& w) {
			 // Nation 0 does have nation 4 as sphere leader here. It is still refused, because
			 // that route is open to the war's primary defender and nation 0 is the attacker.
			 w.con().nation.in_sphere_of[nation(0)] = nation(4); }, false },
		{ "neither ally nor sphere leader", 1, 2, [](call_world&) {}, false },
		{ "caller outside the war", 3, 2, [](call_world& w) { nations::make_alliance(w.state(), nation(3), nation(2)); }, false },
		{ "ally already on the other side", 0, 2, [](call_world& w) {
			 // Nation 2 joins the defenders first, so its alliance with nation 0 no longer makes
			 // it someone nation 0 can call into this war.
			 military::add_to_war(w.state(), w.war, nation(2), false, false); }, false },
		{ "a civil war", 0, 2, [](call_world& w) { w.con().cb_type.type_bits[w.plain] |= military::cb_flag::is_civil_war; },
			false },
		{ "crisis war without great wars", 0, 2, [](call_world& w) { w.con().war.is_crisis_war.set(w.war, true); }, false },
		{ "crisis war with great wars", 0, 2, [](call_world& w) {
			 w.con().war.is_crisis_war.set(w.war, true);
			 // The same crisis war as in the row above, with this switch as the one difference; it
			 // turns the refusal into a yes.
			 w.state().military_definitions.great_wars_enabled = 1; }, true },
		{ "player short of points", 0, 2, [](call_world& w) { w.con().nation.diplomatic_points[nation(0)] = 0.0f; }, false },
	};
	for(auto const& c : cases) {
		call_world w;
		c.setup(w);
		EXPECT_EQ(command::can_call_to_arms(w.state(), nation(c.sender), nation(c.target), w.war, false), c.allowed)
			<< c.name;
		w.call(c.sender, c.target, w.war);
		EXPECT_EQ(w.pending(c.sender, c.target) != nullptr, c.allowed) << c.name;
	}
	// A window holding the id of a war that has ended since.
	call_world w;
	// The id in w.war now outlives the war it named. A caller may still hold it, so both the check
	// and the command must refuse it, and no point may be spent.
	military::end_war(w.state(), w.war, military::war_result::none);
	EXPECT_FALSE(command::can_call_to_arms(w.state(), nation(0), nation(2), w.war, false));
	w.call(0, 2, w.war);
	EXPECT_EQ(w.points(0), 5.0f);
}

TEST(alliance_commands, a_state_is_offered_between_players_at_peace_and_handed_over_on_acceptance) {
	alliance_world w;
	auto& s = w.state();
	auto& c = w.con();
	// The rest of the test rests on this count: a nation cannot offer its last state, so nation 0
	// needs two to hand one over.
	ASSERT_EQ(c.nation.owned_state_count[nation(0)], 2); // A = {0, 1}, B = {2}
	w.transfer(0, 1, 1);
	EXPECT_EQ(w.points(0), 5.0f) << "an offer costs nothing";
	auto const* m = w.pending(0, 1);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->kind, dm::state_transfer);
	EXPECT_EQ(dm::state_of(*m), definition(1));
	w.answer(1, 0, dm::state_transfer, true);
	EXPECT_EQ(c.province_ownership.nation[prov(2)], nation(1));
	// Province 3 belongs to the same test of the handover although it was not among nation 0's
	// provinces; nation 1 holds it afterwards together with province 2.
	EXPECT_EQ(c.province_ownership.nation[prov(3)], nation(1));
	EXPECT_EQ(c.province_ownership.nation[prov(0)], nation(0));
	EXPECT_EQ(w.used_slots(), 0u);
	// Handing over B leaves nation 0 with A alone, 2 - 1 = 1 state, so the same nation that could
	// offer before is now refused.
	EXPECT_FALSE(command::can_state_transfer(s, nation(0), { nation(1), definition(0) })) << "its last state";
}

TEST(alliance_commands, state_transfers_are_refused_outside_peace_between_free_players) {
	struct case_t {
		char const* name;
		int32_t sender, target;
		void (*setup)(alliance_world&);
		bool allowed;
	};
	// Both war cases use nation 4 as the opponent, so a war with a third nation is enough to block
	// the transfer; sender and target need not be fighting each other.
	case_t const cases[] = {
		{ "plain", 0, 1, [](alliance_world&) {}, true },
		{ "target run by the computer", 0, 1, [](alliance_world& w) { w.con().nation.is_player_controlled.set(nation(1), false); },
			false },
		{ "sender run by the computer", 0, 1, [](alliance_world& w) { w.con().nation.is_player_controlled.set(nation(0), false); },
			false },
		{ "a crisis", 0, 1, [](alliance_world& w) { w.state().crisis_state.type = 3; }, false },
		{ "sender at war", 0, 1, [](alliance_world& w) { (void)military::create_war(w.state(), nation(0), nation(4), w.plain, {}, {}, {}); },
			false },
		{ "target at war", 0, 1, [](alliance_world& w) { (void)military::create_war(w.state(), nation(4), nation(1), w.plain, {}, {}, {}); },
			false },
		{ "target has an overlord", 0, 3, [](alliance_world&) {}, false },
		{ "a province of the state occupied", 0, 1, [](alliance_world& w) {
			 // Province 2 lies in the state on offer. Its controller changes while nation 0 stays
			 // the owner, so ownership alone does not make a state transferable.
			 w.con().province_control_set_nation(prov(2), nation(4)); }, false },
		{ "sender owns one state", 0, 1, [](alliance_world& w) { w.con().nation.owned_state_count[nation(0)] = 1; }, false },
	};
	for(auto const& c : cases) {
		alliance_world w;
		c.setup(w);
		EXPECT_EQ(command::can_state_transfer(w.state(), nation(c.sender), { nation(c.target), definition(1) }),
			c.allowed) << c.name;
		w.transfer(c.sender, c.target, 1);
		EXPECT_EQ(w.used_slots(), c.allowed ? 1u : 0u) << c.name;
	}
}

TEST(alliance_commands, an_overlord_releases_its_subject_and_nobody_else_can) {
	alliance_world w;
	auto& c = w.con();
	// Nation 0 is not nation 3's overlord, so the record must leave nation 2 in place as ruler.
	w.run(command_type::release_subject, 0, 3);
	EXPECT_EQ(c.nation_get_ruler(nation(3)), nation(2));
	w.run(command_type::release_subject, 2, 3);
	// An empty ruler id means a free nation, and the second release is refused because there is no
	// longer a subject to let go.
	EXPECT_EQ(c.nation_get_ruler(nation(3)), dcon::nation_id{});
	EXPECT_FALSE(command::can_release_subject(w.state(), nation(2), { nation(3) }));
}

TEST(alliance_commands, an_alliance_with_ones_overlord_cannot_be_cancelled_by_the_subject) {
	alliance_world w;
	// Set up through the game rule, because the alliance request is refused between an overlord
	// and its subject.
	nations::make_alliance(w.state(), nation(2), nation(3));
	EXPECT_FALSE(command::can_cancel_alliance(w.state(), nation(3), { nation(2) }));
	EXPECT_TRUE(command::can_cancel_alliance(w.state(), nation(2), { nation(3) }));
	EXPECT_FALSE(command::can_cancel_alliance(w.state(), nation(0), { nation(1) })) << "not allied";
}

TEST(alliance_commands, hostile_records_change_nothing) {
	call_world w;
	auto& s = w.state();
	// A real request from nation 1 to nation 2 is left pending, so that the malformed answers
	// below have something they could wrongly accept. It costs nation 1 a point.
	w.run(command_type::ask_for_alliance, 1, 2);
	ASSERT_EQ(w.used_slots(), 1u);
	std::vector<command::command_record> hostile;
	auto const with = [&](command_type t, auto payload) {
		hostile.push_back(command::make_record(t, nation(0), payload));
	};
	with(command_type::call_to_arms, command::call_to_arms_data{ nation(2), dcon::war_id{}, 0 });
	// An id can be non-empty and still name no war, so testing for the empty id is not enough; the
	// nation id in the next record makes the same point.
	with(command_type::call_to_arms, command::call_to_arms_data{ nation(2), dcon::war_id(uint8_t(200)), 0 });
	with(command_type::call_to_arms, command::call_to_arms_data{ dcon::nation_id(uint16_t(0xFFFF)), w.war, 0 });
	for(uint8_t type : { uint8_t(0), uint8_t(10), uint8_t(255) }) {
		// Sender and requester fit the pending request here, so it is the kind, date and payload
		// that must stop these answers.
		hostile.push_back(command::make_record(command_type::respond_to_diplomatic_message, nation(2),
			command::diplomatic_answer_data{ nation(1), type, 1, sys::date{}, {} }));
	}
	hostile.push_back(command::make_record(command_type::respond_to_diplomatic_message, nation(2),
		command::diplomatic_answer_data{ dcon::nation_id{}, uint8_t(dm::alliance_request), 1, sys::date{}, {} }));
	with(command_type::state_transfer, command::state_transfer_data{ nation(1), dcon::state_definition_id{} });
	with(command_type::state_transfer, command::state_transfer_data{ nation(1), dcon::state_definition_id(uint16_t(6)) });
	for(auto t : { command_type::ask_for_military_access, command_type::ask_for_alliance, command_type::give_military_access,
			 command_type::cancel_military_access, command_type::cancel_given_military_access, command_type::cancel_alliance,
			 command_type::release_subject }) {
		with(t, command::alliance_target_data{ dcon::nation_id{} });
		// Ids count from one, so the last nation's id equals nation_count, and adding one gives
		// the first id past the rows.
		with(t, command::alliance_target_data{ dcon::nation_id(uint16_t(war_test::nation_count + 1)) });
	}
	for(auto const& r : hostile) {
		EXPECT_FALSE(command::can_perform_command(s, r)) << int(r.type);
		// Run in spite of the failed check, since the dispatch has to refuse such a record itself
		// and not rely on its caller to ask first.
		command::execute_command(s, r);
	}
	// Nation 1 stands at 4 because of its own request above; the others must still have all five
	// points.
	for(int32_t n = 0; n < 5; ++n)
		EXPECT_EQ(w.points(n), n == 1 ? 4.0f : 5.0f);
	EXPECT_EQ(w.used_slots(), 1u);
	EXPECT_FALSE(w.allied(1, 2));
	EXPECT_EQ(military::get_role(s, w.war, nation(2)), military::war_role::none);
}

} // namespace

namespace {

// With every one-way relationship row taken, granting access to a nation without a row spends
// nothing and changes no relation.
TEST(alliance_commands, a_full_relationship_table_leaves_given_access_undone) {
	auto ws = sys::make_state();
	auto& s = *ws;
	auto& c = s.container;
	constexpr int32_t count = 226; // sources 2 to 225, each with 225 targets: 50400 pairs
	for(int32_t i = 0; i < count; ++i)
		(void)c.create_nation();
	dcon::size_all_arrays(s);
	auto const giver = nation(0);
	auto const taker = nation(1);
	c.nation.owned_province_count[giver] = 1; // so that a relation change would show
	c.nation.diplomatic_points[giver] = 5.0f;
	// Both loops test the size, so filling stops at exactly 50000 rows. Each source gives 225
	// rows, skipping itself: 222 sources make 49950, and the next one supplies the last 50.
	// Nations 0 and 1 are never sources, so the row the gift needs does not exist.
	for(int32_t a = 2; a < count && c.unilateral_relationship_size() < 50000; ++a)
		for(int32_t b = 0; b < count && c.unilateral_relationship_size() < 50000; ++b)
			if(a != b)
				(void)c.create_unilateral_relationship(nation(b), nation(a));
	ASSERT_EQ(c.unilateral_relationship_size(), 50000u);

	command::alliance_target_data d;
	d.target = taker;
	auto const r = command::make_record(command_type::give_military_access, giver, d);
	// The full table is no ground for refusal in the check, so the command does reach its
	// execution, and it is there that nothing may change.
	ASSERT_TRUE(command::can_perform_command(s, r));
	command::execute_command(s, r);
	// The point must not be taken unless the access can be recorded, so a missing row has to be
	// noticed before payment.
	EXPECT_EQ(c.nation.diplomatic_points[giver], 5.0f);
	EXPECT_FALSE(c.find_diplomatic_relation(giver, taker));
	EXPECT_FALSE(c.find_unilateral_relationship(giver, taker));
}

} // namespace

} // namespace alliances_test
