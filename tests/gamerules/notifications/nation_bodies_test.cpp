// The bodies of the notifications that the nations' rules post (debt, subsidies, constructions,
// alliances, spheres, crises, elections, rebels and chat), written as the interface writes
// them on the fixture world with the program's English texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "network/notices.hpp"
#include "text/layout.hpp"
#include "tests/support/notification_bodies.hpp"

namespace nation_bodies_test {

namespace {

using notification::message_type;
using test_support::body_of;
using test_support::localise;
using test_support::nation_tagged;
using test_support::written;

// Walks the provinces in order and returns the first whose name key equals the looked-up key. When
// none matches the id comes back empty, so callers check it before use.
dcon::province_id province_named(sys::state const& s, char const* key) {
	auto const k = s.find_key(key);
	for(auto p : s.container.province_range())
		if(s.container.province.name[p] == k)
			return p;
	return {};
}

// Ids looked up afresh in the world of the row being run. The lambdas take them as an argument
// because the table is built before there is a world to look in.
struct fixture_nations {
	dcon::nation_id arn, bel, cor;
};

// One case: `post` makes the rules post something, then `type` and `source` pick the one
// notification whose text must equal `body`. The source is a tag and not an id because the table
// is filled before a world exists.
struct posting_row {
	char const* what;
	std::function<void(sys::state&, fixture_nations const&)> post;
	message_type type;
	char const* source; // the tag of the record's first nation
	std::string body;
};

// Drives the real rule functions and not the text writers alone, so a row fails if the rule posts
// nothing of its type as well as if the wording or a filled-in value differs.
TEST(message_bodies_nations, each_posting_site_writes_its_text_with_the_values_filled) {
	std::vector<posting_row> const rows = {
		{ "bankruptcy", [](sys::state& s, fixture_nations const& n) { economy::go_bankrupt(s, n.arn); },
			message_type::bankruptcy, "ARN", "Arnland cannot pay its debts and has gone bankrupt.\n" },
		{ "war subsidies the payer cannot afford",
			[](sys::state& s, fixture_nations const& n) {
				auto& c = s.container;
				auto const rel = c.create_unilateral_relationship(n.bel, n.arn);
				// An ASSERT inside a lambda leaves only that lambda. The failure is recorded, but
				// the loop below still goes on to drain and compare.
				ASSERT_TRUE(rel);
				c.unilateral_relationship.war_subsidies.set(rel, true);
				// Belmark's costs of 100 at a rate of 0.5 make 50, more than the 10 of money
				// Arnland is left with, so Arnland is the payer that falls short.
				c.nation.maximum_military_costs[n.bel] = 100.0f;
				s.defines.warsubsidies_percent = 0.5f;
				c.nation.stockpiles.get(n.arn, economy::money) = 10.0f;
				economy::pay_war_subsidies_and_reparations(s, n.arn);
			},
			message_type::war_subsidies_end, "ARN", "Arnland stopped paying war subsidies to Belmark.\n" },
		{ "a factory built at once",
			[](sys::state& s, fixture_nations const& n) {
				auto& c = s.container;
				dcon::state_instance_id where;
				// Looks for the state that Arnland owns and that is flagged as a capital. `where`
				// stays empty if there is none, which the check after the loop catches before a
				// construction is created on it.
				for(auto st : c.state_instance_range())
					if(c.state_ownership.nation[st] == n.arn && c.state_instance.capital[st])
						where = st;
				ASSERT_TRUE(where);
				auto const sc = c.create_state_building_construction(where, n.arn);
				ASSERT_TRUE(sc);
				// The first factory type will do, since the expected text does not name the type.
				c.state_building_construction.type[sc] = dcon::factory_type_id::from_index(0);
				c.state_building_construction.is_pop_project.set(sc, true);
				c.nation.is_player_controlled.set(n.arn, true);
				// The construction has only just been created and was given no goods, so the row
				// leans on this switch to have a single resolve call complete it.
				s.console_cheats.instant_industry = true;
				economy::resolve_constructions(s);
			},
			message_type::factory_complete, "ARN", "A factory is finished\n" },
		{ "an alliance of others",
			[](sys::state& s, fixture_nations const& n) { nations::make_alliance(s, n.bel, n.cor); },
			message_type::alliance_starts, "BEL", "Belmark and Corvania are now allies.\n" },
		{ "an alliance of others ends",
			[](sys::state& s, fixture_nations const& n) {
				// The alliance has to exist before it can be broken. Making it posts a message of
				// its own, which is drained so that only what the break posts is left for the
				// loop.
				nations::make_alliance(s, n.bel, n.cor);
				(void)test_support::drain_notifications(s);
				nations::break_alliance(s, n.bel, n.cor);
			},
			message_type::alliance_ends, "BEL", "The alliance between Belmark and Corvania has ended.\n" },
		{ "a sphere leader removed",
			[](sys::state& s, fixture_nations const& n) {
				// The sphere must be set before the cleanup, or Belmark would have no member to
				// release. The expected text shows that both names can still be written after
				// Belmark has been cleaned up.
				s.container.nation.in_sphere_of[n.cor] = n.bel;
				s.container.nation.owned_province_count[n.bel] = 0;
				nations::cleanup_nation(s, n.bel);
			},
			message_type::rem_sphere, "BEL", "Belmark let Corvania leave its sphere.\n" },
		{ "nobody backs the attacker",
			[](sys::state& s, fixture_nations const&) {
				s.crisis_state.type = 2;
				s.crisis_state.phase = 1;
				// Indices of the great powers end at size minus one, so this stands past the last
				// of them and nobody is left to ask. This row and the next differ only in the
				// phase: 1 gives the text on the attacking side, 2 the one on the defending side.
				s.crisis_state.asked_index = uint32_t(s.great_powers.size());
				nations::reject_crisis_participation(s);
			},
			message_type::crisis_fizzle, "ARN", "Nobody would back the attacking side: the crisis has faded away.\n" },
		{ "nobody backs the defender",
			[](sys::state& s, fixture_nations const&) {
				s.crisis_state.type = 2;
				s.crisis_state.phase = 2;
				s.crisis_state.asked_index = uint32_t(s.great_powers.size());
				nations::reject_crisis_participation(s);
			},
			message_type::crisis_fizzle, "ARN",
			"Nobody would back the defending side: the attackers get what they asked for.\n" },
		{ "an election campaign",
			[](sys::state& s, fixture_nations const& n) {
				// A duration of 1 counts as thirty days here. The end date is put back to its
				// default first, so the row does not depend on one held by the fixture.
				s.defines.campaign_duration = 1.0f;
				s.container.nation.election_ends[n.arn] = sys::date{};
				politics::start_election(s, n.arn);
			},
			// Thirty days after 1 January 1836.
			message_type::electionstart, "ARN", "The campaign has begun. The votes are counted on 31 January 1836.\n" },
		{ "the upper house renewed",
			[](sys::state& s, fixture_nations const& n) {
				auto& c = s.container;
				auto const party = c.nation.ruling_party[n.arn];
				// The ideology is reached through the ruling party, so both must be present before
				// the name is written to that ideology's row.
				ASSERT_TRUE(party && c.political_party.ideology[party]);
				c.ideology.name[c.political_party.ideology[party]] = localise(s, "test_ruling_ideology", "Liberal");
				// Assigned and not added, so this is the one rule in force: the whole house
				// follows the ruling party, which gives the single line of 100.0%.
				c.nation.combined_issue_rules[n.arn] = culture::issue_rule::same_as_ruling_party;
				politics::recalculate_upper_house(s, n.arn);
			},
			message_type::upperhouse, "ARN", "The upper house has been renewed. Its seats:\n100.0% Liberal\n" },
		{ "a chat line",
			[](sys::state& s, fixture_nations const& n) {
				command::post_chat_message(s, ui::chat_message{ n.bel, {}, "Ready when you are" });
			},
			message_type::chat_message, "BEL", "Belmark writes:\nReady when you are\n" },
	};
	// The rows change defines, cheats, crisis state and alliances, so a world is built inside the
	// loop for each of them and nothing carries over to the next.
	for(auto const& row : rows) {
		SCOPED_TRACE(row.what);
		auto s = test_support::notification_world();
		// Here, directly in the test body, a failed ASSERT ends the whole test and the remaining
		// rows are not run.
		ASSERT_TRUE(s);
		fixture_nations const n{ nation_tagged(*s, "ARN"), nation_tagged(*s, "BEL"), nation_tagged(*s, "COR") };
		ASSERT_TRUE(n.arn && n.bel && n.cor);
		// Arnland plays: the messages of the player's own nation are posted for it.
		s->local_player_nation = n.arn;
		// The election row spells out a date counted from this day, so another start date would
		// break its text.
		ASSERT_EQ(s->current_date, sys::date(sys::year_month_day{ 1836, 1, 1 }, s->start_date));
		(void)test_support::drain_notifications(*s);
		// The queue was emptied just before, so what is drained after this call was posted by the
		// row itself.
		row.post(*s, n);
		auto const posted = test_support::drain_notifications(*s);
		// The tag is looked up again after the rule has run, so in the sphere row it must still
		// lead to Belmark after the cleanup.
		EXPECT_EQ(body_of(*s, posted, row.type, nation_tagged(*s, row.source)), row.body);
	}
}

// The order matters: the message is posted and drained under the old name, the name is changed,
// and only then is the body written.
TEST(message_bodies_nations, an_ended_alliance_keeps_the_names_it_was_posted_with) {
	auto s = test_support::notification_world();
	ASSERT_TRUE(s);
	auto const bel = nation_tagged(*s, "BEL");
	auto const cor = nation_tagged(*s, "COR");
	nations::make_alliance(*s, bel, cor);
	(void)test_support::drain_notifications(*s);
	nations::break_alliance(*s, bel, cor);
	auto const posted = test_support::drain_notifications(*s);
	// Belmark takes another name later: the message still tells of Belmark.
	auto const identity = s->container.identity_holder_of_nation(bel);
	// The new name goes to the national identity, from which a nation's name is read. A body that
	// looked the name up while being written would say Greater Belmark.
	s->container.national_identity.name[identity] = localise(*s, "BEL_renamed", "Greater Belmark");
	EXPECT_EQ(body_of(*s, posted, message_type::alliance_ends, bel), "The alliance between Belmark and Corvania has ended.\n");
}

// Fills the escalation record by hand and calls its writer directly, so no crisis has to be played
// out. The record holds national identities, not nations.
TEST(message_bodies_nations, a_crisis_war_is_told_by_its_name_with_leaders_and_target) {
	auto s = test_support::notification_world();
	ASSERT_TRUE(s);
	auto& c = s->container;
	auto const arn = nation_tagged(*s, "ARN");
	auto const bel = nation_tagged(*s, "BEL");
	auto const dul = nation_tagged(*s, "DUL");
	nations::crisis_escalation e;
	e.attacker = c.identity_holder_of_nation(arn);
	e.defender = c.identity_holder_of_nation(bel);
	e.target = c.identity_holder_of_nation(dul);
	// Each placeholder has its own source: first and second are the adjectives of attacker and
	// defender, third and country_adj the name and adjective of the target, second_country the
	// name of the defender. The last one, order, leaves nothing in the result.
	e.name = localise(*s, "test_crisis_war", "$first$-$second$ War over $third$ ($country_adj$) against $second_country$$order$");
	// Adjectives that differ from the country names show which of the two was used: Belmarkish
	// against Belmark, Dulmerian against Dulmere. Arnish comes from the fixture as it is.
	c.national_identity.adjective[e.defender] = localise(*s, "BEL_ADJ_test", "Belmarkish");
	c.national_identity.adjective[e.target] = localise(*s, "DUL_ADJ_test", "Dulmerian");
	EXPECT_EQ(written(*s, [e](sys::state& st, text::layout_base& w) { nations::write_crisis_escalates_text(st, w, e); }),
		"The crisis has become a war: Arnish-Belmarkish War over Dulmere (Dulmerian) against Belmark.\n");
}

TEST(message_bodies_nations, a_revolt_lists_the_provinces_of_its_armies) {
	auto s = test_support::notification_world();
	ASSERT_TRUE(s);
	auto const arnholt = province_named(*s, "PROV1");
	auto const sound = province_named(*s, "PROV4");
	ASSERT_TRUE(arnholt && sound);
	// Each entry pairs a province with a number. The writer keeps the order of the record and puts
	// the number in brackets after the province's name, so { arnholt, 2 } becomes "Arnholt (2)".
	rebel::revolt_record const r{ "Arnish Rebels", { { arnholt, 2 }, { sound, 1 } } };
	EXPECT_EQ(written(*s, [r](sys::state& st, text::layout_base& w) { rebel::revolt_message_text(st, w, r); }),
		"Arnish Rebels have risen in arms, in:\nArnholt (2)\nGlass Sound (1)\n");
}

TEST(message_bodies_nations, a_rebel_victory_writes_the_lines_that_apply) {
	auto s = test_support::notification_world();
	ASSERT_TRUE(s);
	auto& c = s->container;
	// The ids below are made from the bare index 0, which names a real row only if these tables
	// are not empty.
	ASSERT_GT(c.rebel_type_size(), 0u);
	ASSERT_GT(c.government_type_size(), 0u);
	ASSERT_GT(c.ideology_size(), 0u);
	auto const t = dcon::rebel_type_id::from_index(0);
	auto const government = dcon::government_type_id::from_index(0);
	auto const ideology = dcon::ideology_id::from_index(0);
	c.rebel_type.title[t] = localise(*s, "test_rebels_title", "Test Rebels");
	c.government_type.name[government] = localise(*s, "test_government", "Free Republic");
	c.ideology.name[ideology] = localise(*s, "test_ideology", "Liberal");
	// Writes a victory on the shared world, so changes made to the rebel type between two calls
	// show in the next text.
	auto const body = [&](rebel::rebel_victory v) {
		return written(*s, [v](sys::state& st, text::layout_base& w) { rebel::rebels_win_message_text(st, w, v); });
	};

	// The ideology line and the line on cut ties come from the rebel type, while prestige and
	// government come from the victory record.
	c.rebel_type.ideology[t] = ideology;
	c.rebel_type.break_alliance_on_win.set(t, true);
	// An empty effect, so that no effect text joins the expected lines.
	c.rebel_type.demands_enforced_effect[t] = dcon::effect_key{};
	EXPECT_EQ(body({ t, -12.5f, government, {} }),
		"The Test Rebels have forced their demands on us.\nPrestige: -12.5\nThe government is now: Free Republic\n"
		"The ruling ideology is now: Liberal\nEvery tie with other nations is cut.\n");

	// No government, no ideology, ties kept: those lines go; a loss too small to show reads "<0.0".
	c.rebel_type.ideology[t] = dcon::ideology_id{};
	c.rebel_type.break_alliance_on_win.set(t, false);
	// With one decimal -0.04 would show as a plain zero; the sign is kept by the "<" form.
	EXPECT_EQ(body({ t, -0.04f, {}, {} }), "The Test Rebels have forced their demands on us.\nPrestige: <0.0\n");
}

} // namespace

} // namespace nation_bodies_test
