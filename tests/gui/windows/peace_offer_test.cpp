// The peace offer dialog on the fixture world's war (Corvania against Belmark): its goals by the two
// nations' places in the war, offer and demand, the totals and texts, and the posted sequence that,
// run on the game thread, makes the peace.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "commands/peace.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/peace_offer_window.hpp"
#include "network/save_stream.hpp"
#include "parsing/text/values.hpp"
#include "queries/military_queries.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"

namespace windows_peace_offer_test {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using test_support::all_of;
template<typename T>
T* one_of(ui::element& e) {
	auto const all = all_of<T>(e);
	return all.size() == 1 ? all[0] : nullptr;
}

std::vector<command::command_record> take_posts(sys::state& s) {
	std::vector<command::command_record> out;
	(void)command::take_interface_posts(s, [&](command::command_record const& r) { out.push_back(r); });
	return out;
}

// The game's texts are read from the fixture's folder while the test runs in it.
struct in_fixture_folder {
	test_support::in_folder here{test_support::data_path("mini_world")};
};

struct peace_world : in_fixture_folder, test_support::window_world {
	dcon::nation_id cor, bel, arn;
	dcon::war_id war;
	dcon::wargoal_id conquest; // Corvania's against Belmark
	dcon::wargoal_id status_quo; // Belmark's against Corvania
	ui::diplomacy_window* diplomacy = nullptr;

	peace_world() {
		if(!*this)
			return;
		auto& c = s().container;
		cor = nation_of("COR");
		bel = nation_of("BEL");
		arn = nation_of("ARN");
		war = military::find_war_between(s(), cor, bel);
		for(auto g : c.wargoals_attached_of_war(war))
			(c.wargoal.added_by[g] == cor ? conquest : status_quo) = g;
		// The goals' ticking starts at 0; the tests set it.
		for(auto g : c.wargoals_attached_of_war(war))
			c.wargoal.ticking_war_score[g] = 0.0f;
		diplomacy = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
	}
	bool ready() const {
		return state && cor && bel && arn && war && conquest && status_quo && diplomacy;
	}
	dcon::nation_id nation_of(std::string_view tag) {
		auto const& c = s().container;
		for(auto n : c.nation_range())
			if(auto const id = c.identity_holder_of_nation(n); id
				&& nations::identifying_int_to_tag(c.national_identity.identifying_int[dcon::national_identity_id(id.value)]) == tag)
				return n;
		return {};
	}
	// The player, the diplomacy window on the other nation, and the dialog opened for it.
	ui::peace_offer_dialog* open_dialog(dcon::nation_id player, dcon::nation_id target) {
		s().local_player_nation = player;
		typed_payload_select(target);
		return ui::open_peace_offer_window(s());
	}
	void typed_payload_select(dcon::nation_id n) {
		ui::typed_payload select(ui::diplomacy_select_nation{n});
		(void)diplomacy->on_message(s(), select);
	}
};

std::vector<dcon::wargoal_id> selected_goals(ui::peace_offer_dialog const& d) {
	std::vector<dcon::wargoal_id> out;
	for(auto const& e : d.goal_selection)
		if(e.selected)
			out.push_back(e.wargoal);
	return out;
}

TEST(peace_offer, a_demand_sent_from_the_dialog_ends_the_war_once_the_game_runs_it) {
	peace_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	// Far more than the war's other scores take away: Corvania has won outright.
	c.wargoal.ticking_war_score[w.conquest] = 200.0f;
	ASSERT_FLOAT_EQ(military::primary_warscore(s, w.war), 100.0f);
	auto* d = w.open_dialog(w.cor, w.bel);
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(d->parent, w.diplomacy) << "the dialog lives in the diplomacy window and asks it for its nation";
	EXPECT_EQ(ui::window_of(s, ui::window_id::peace_offer), d);
	EXPECT_TRUE(d->is_visible());
	EXPECT_FALSE(d->is_concession);
	// The two leaders: every goal of the war, all selected.
	std::vector<dcon::wargoal_id> in_war;
	for(auto g : c.wargoals_attached_of_war(w.war))
		in_war.push_back(g);
	ASSERT_EQ(in_war.size(), 2u);
	EXPECT_EQ(selected_goals(*d), in_war);
	EXPECT_EQ(d->goal_selection.size(), 2u);

	auto* list = one_of<ui::peace_goal_listbox>(*d);
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->items, std::vector<dcon::wargoal_id>{w.conquest}) << "a demand lists the goals against their side";
	int32_t const cost = military::peace_cost(s, w.war, c.wargoal.type[w.conquest], w.cor, w.bel,
		c.wargoal.secondary_nation[w.conquest], c.wargoal.associated_state[w.conquest], c.wargoal.associated_tag[w.conquest]);
	ASSERT_GT(cost, 0);
	ASSERT_LE(cost, 100);
	EXPECT_EQ(one_of<ui::peace_offer_cost_text>(*d)->text, "Total: " + std::to_string(cost));
	EXPECT_EQ(one_of<ui::peace_warscore_text>(*d)->text, "100");
	auto* row = list->rows.front();
	EXPECT_EQ(one_of<ui::peace_goal_cost_text>(*row)->text, std::to_string(cost));
	EXPECT_THAT(one_of<ui::peace_goal_description>(*row)->text, HasSubstr("Take "));
	EXPECT_THAT(one_of<ui::peace_goal_description>(*row)->text, HasSubstr(" from Belmark for Corvania"));

	// The hovered dialog changes nothing; the send button's press posts the sequence and hides it.
	auto const before = network::state_checksum(s);
	EXPECT_GT(w.hover_subtree(*d), 20);
	EXPECT_TRUE(network::state_checksum(s) == before);
	auto* send = one_of<ui::action_button>(*d);
	ASSERT_NE(send, nullptr);
	EXPECT_FALSE(send->disabled);
	(void)take_posts(s);
	send->button_action(s);
	EXPECT_FALSE(d->is_visible());
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 3u);
	EXPECT_EQ(posts[0].type, uint8_t(command::command_type::start_peace_offer));
	auto const start = command::payload_of<command::start_peace_offer_data>(posts[0]);
	EXPECT_EQ(start.target, w.bel);
	EXPECT_EQ(start.war, w.war);
	EXPECT_EQ(start.is_concession, 0);
	EXPECT_EQ(posts[1].type, uint8_t(command::command_type::add_to_peace_offer));
	EXPECT_EQ(command::payload_of<command::add_to_peace_offer_data>(posts[1]).wargoal, w.conquest);
	EXPECT_EQ(posts[2].type, uint8_t(command::command_type::send_peace_offer));
	for(auto const& r : posts) {
		EXPECT_EQ(r.source, w.cor);
		EXPECT_TRUE(command::can_perform_command(s, r)) << int(r.type);
		command::execute_command(s, r);
	}
	// Won outright and demanded of a computer player: settled at once, the war is over.
	EXPECT_FALSE(military::find_war_between(s, w.cor, w.bel));
	EXPECT_FALSE(c.war_is_valid(w.war));
}

TEST(peace_offer, offer_and_demand_pick_their_side_and_keep_the_selection) {
	peace_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	auto* d = w.open_dialog(w.cor, w.bel);
	ASSERT_NE(d, nullptr);
	auto* list = one_of<ui::peace_goal_listbox>(*d);
	auto* cost = one_of<ui::peace_offer_cost_text>(*d);
	auto const modes = all_of<ui::peace_mode_button>(*d);
	ASSERT_EQ(modes.size(), 2u);
	auto* offer = modes[0]->is_offer ? modes[0] : modes[1];
	auto* demand = modes[0]->is_offer ? modes[1] : modes[0];
	auto cost_of = [&](dcon::wargoal_id g) {
		return military::peace_cost(s, w.war, c.wargoal.type[g], c.wargoal.added_by[g], c.wargoal.target_nation[g],
			c.wargoal.secondary_nation[g], c.wargoal.associated_state[g], c.wargoal.associated_tag[g]);
	};
	EXPECT_EQ(demand->frame, 1);
	EXPECT_EQ(offer->frame, 0);

	// The conquest goal unselected in demand mode: the demand carries nothing.
	auto* select = one_of<ui::peace_goal_select_button>(*list->rows.front());
	ASSERT_NE(select, nullptr);
	EXPECT_EQ(select->frame, 1);
	select->button_action(s);
	EXPECT_EQ(select->frame, 0);
	EXPECT_EQ(cost->text, "Total: 0");

	// An offer lists and carries the other side's goal, whose selection is untouched.
	offer->button_action(s);
	EXPECT_TRUE(d->is_concession);
	EXPECT_EQ(offer->frame, 1);
	EXPECT_EQ(demand->frame, 0);
	EXPECT_EQ(list->items, std::vector<dcon::wargoal_id>{w.status_quo});
	EXPECT_EQ(cost->text, "Total: " + std::to_string(cost_of(w.status_quo)));
	// A goal without a third party or a state: those variables are left unset, never read from id 0.
	EXPECT_EQ(one_of<ui::peace_goal_description>(*list->rows.front())->text, "Status quo against Corvania (???, ???" ")");
	demand->button_action(s);
	EXPECT_FALSE(d->is_concession);
	EXPECT_EQ(select->frame, 0) << "switching twice keeps the goal deselected";

	// An empty demand posts a start and a send and no goal.
	(void)take_posts(s);
	one_of<ui::action_button>(*d)->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 2u);
	EXPECT_EQ(posts[0].type, uint8_t(command::command_type::start_peace_offer));
	EXPECT_EQ(posts[1].type, uint8_t(command::command_type::send_peace_offer));

	// Opened again: the selection is taken afresh. A goal that leaves the war meanwhile counts for
	// nothing and is not sent.
	d = w.open_dialog(w.cor, w.bel);
	offer->button_action(s);
	ASSERT_EQ(cost->text, "Total: " + std::to_string(cost_of(w.status_quo)));
	c.delete_wargoal(w.status_quo);
	d->dispatch_update(s);
	EXPECT_EQ(cost->text, "Total: 0");
	EXPECT_TRUE(list->items.empty());
	one_of<ui::action_button>(*d)->button_action(s);
	auto const after = take_posts(s);
	ASSERT_EQ(after.size(), 2u);
	EXPECT_EQ(command::payload_of<command::start_peace_offer_data>(after[0]).is_concession, 1);
}

// The title names what the dialog sends, offer or demand, and the acceptance label is followed by
// the answer expected: the computer player's, or that the person playing the nation decides.
TEST(peace_offer, the_title_follows_the_mode_and_acceptance_shows_the_expected_answer) {
	peace_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto* d = w.open_dialog(w.cor, w.bel);
	ASSERT_NE(d, nullptr);
	auto* title = one_of<ui::peace_dialog_title_text>(*d);
	auto* acceptance = one_of<ui::peace_acceptance_text>(*d);
	ASSERT_NE(title, nullptr);
	ASSERT_NE(acceptance, nullptr);
	auto const modes = all_of<ui::peace_mode_button>(*d);
	ASSERT_EQ(modes.size(), 2u);
	auto* offer = modes[0]->is_offer ? modes[0] : modes[1];
	auto* demand = modes[0]->is_offer ? modes[1] : modes[0];
	EXPECT_EQ(title->text, "Demand peace");
	EXPECT_EQ(acceptance->text, "Acceptance: Unlikely");
	offer->button_action(s);
	EXPECT_EQ(title->text, "Offer peace");
	s.console_cheats.always_accept_deals = 1;
	d->dispatch_update(s);
	EXPECT_EQ(acceptance->text, "Acceptance: Likely");
	s.console_cheats.always_accept_deals = 0;
	s.container.nation.is_player_controlled.set(w.bel, true);
	d->dispatch_update(s);
	EXPECT_EQ(acceptance->text, "Acceptance: Their choice");
	s.container.nation.is_player_controlled.set(w.bel, false);
	demand->button_action(s);
	EXPECT_EQ(title->text, "Demand peace");
}

TEST(peace_offer, a_member_of_a_side_sees_only_its_own_goals) {
	peace_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	// Arnland, a great power, joins Belmark's side and takes the lead of it; Corvania holds a goal
	// against it and it one against Corvania. Player-run nations add no goals of their own on joining.
	for(auto n : {w.cor, w.bel, w.arn})
		c.nation.is_player_controlled.set(n, true);
	military::add_to_war(s, w.war, w.arn, false, false);
	ASSERT_EQ(c.war.primary_defender[w.war], w.arn);
	auto const status_quo_cb = c.wargoal.type[w.status_quo];
	military::add_wargoal(s, w.war, w.cor, w.arn, status_quo_cb, {}, {}, {});
	military::add_wargoal(s, w.war, w.arn, w.cor, status_quo_cb, {}, {}, {});
	ASSERT_EQ(c.wargoals_attached_of_war(w.war).size(), 4u);

	// Belmark no longer leads: only the goals it added or that are held against it.
	auto* d = w.open_dialog(w.bel, w.cor);
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(selected_goals(*d), (std::vector<dcon::wargoal_id>{w.conquest, w.status_quo}));
	auto* list = one_of<ui::peace_goal_listbox>(*d);
	EXPECT_EQ(list->items, std::vector<dcon::wargoal_id>{w.status_quo}) << "a member demands what it added";
	(void)ui::send_up(one_of<ui::peace_side_panel>(*d), s, ui::bool_setting{true});
	EXPECT_EQ(list->items, std::vector<dcon::wargoal_id>{w.conquest}) << "and offers what is held against it";

	// The war does not end for a member: the send tooltip has no warning.
	auto* send = one_of<ui::action_button>(*d);
	send->on_update(s);
	EXPECT_FALSE(send->disabled);
	auto const tip = test_support::tooltip_of(w.s(), *send);
	EXPECT_THAT(tip, Not(HasSubstr("The war ends for us")));
	EXPECT_THAT(tip, Not(HasSubstr("They will"))) << "Corvania is player-run";

	// Its demand, run, carries the goal it added.
	(void)ui::send_up(one_of<ui::peace_side_panel>(*d), s, ui::bool_setting{false});
	(void)take_posts(s);
	send->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 3u);
	EXPECT_EQ(command::payload_of<command::add_to_peace_offer_data>(posts[1]).wargoal, w.status_quo);
	for(auto const& r : posts) {
		EXPECT_TRUE(command::can_perform_command(s, r)) << int(r.type);
		command::execute_command(s, r);
	}
	auto const offer = dcon::peace_offer_id(c.pending_peace_offer_of_nation(w.bel).value);
	ASSERT_TRUE(c.peace_offer_is_valid(offer));
	EXPECT_EQ(c.wargoal_get_peace_offer(w.status_quo), offer);
}

TEST(peace_offer, the_war_score_is_shown_from_the_players_side_and_cut_toward_zero) {
	struct row {
		char const* player;
		char const* target;
		float conquest_score; // the attacker's goal
		float status_quo_score; // the defender's goal
		std::string_view shown;
	};
	row const rows[] = {
		{"BEL", "COR", 37.9f, 0.0f, "-37"},
		{"COR", "BEL", 0.0f, 0.4f, "0"},
		{"COR", "BEL", 12.6f, 0.0f, "12"},
		{"BEL", "COR", 0.0f, 55.5f, "55"},
	};
	peace_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	for(auto const& r : rows) {
		// The war's score besides its goals' ticking.
		c.wargoal.ticking_war_score[w.conquest] = 0.0f;
		c.wargoal.ticking_war_score[w.status_quo] = 0.0f;
		float const rest = military::primary_warscore(s, w.war);
		c.wargoal.ticking_war_score[w.conquest] = r.conquest_score - rest;
		c.wargoal.ticking_war_score[w.status_quo] = r.status_quo_score;
		ASSERT_NEAR(military::primary_warscore(s, w.war), r.conquest_score - r.status_quo_score, 1e-4f);
		auto* d = w.open_dialog(w.nation_of(r.player), w.nation_of(r.target));
		ASSERT_NE(d, nullptr);
		EXPECT_EQ(one_of<ui::peace_warscore_text>(*d)->text, r.shown) << r.player << " " << r.conquest_score;
	}
}

TEST(peace_offer, the_send_tooltip_warns_and_predicts_for_a_computer_player_only) {
	peace_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	auto* d = w.open_dialog(w.cor, w.bel);
	ASSERT_NE(d, nullptr);
	auto* send = one_of<ui::action_button>(*d);
	ASSERT_NE(send, nullptr);
	EXPECT_EQ(send->tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates);

	// A demand of everything in a war without score: refused.
	auto const refused = test_support::tooltip_of(w.s(), *send);
	EXPECT_THAT(refused, HasSubstr("The war ends for us"));
	EXPECT_THAT(refused, HasSubstr("They will refuse."));
	EXPECT_EQ(ui::query_up<ui::peace_offer_acceptance>(s, send->parent).value, false);
	// The cheat accepts every deal.
	s.console_cheats.always_accept_deals = 1;
	EXPECT_THAT(test_support::tooltip_of(w.s(), *send), HasSubstr("They will accept."));
	s.console_cheats.always_accept_deals = 0;
	// A player-run target is asked, not predicted.
	c.nation.is_player_controlled.set(w.bel, true);
	auto const asked = test_support::tooltip_of(w.s(), *send);
	EXPECT_THAT(asked, HasSubstr("The war ends for us"));
	EXPECT_THAT(asked, Not(HasSubstr("They will")));
	c.nation.is_player_controlled.set(w.bel, false);

	// A pending offer of the player's own turns the button off.
	command::execute_start_peace_offer(s, w.cor, command::start_peace_offer_data{w.bel, w.war, 0});
	send->on_update(s);
	EXPECT_TRUE(send->disabled);
	(void)take_posts(s);
	send->button_action(s);
	EXPECT_TRUE(take_posts(s).empty());
}

TEST(peace_offer, behind_a_full_ring_the_offer_arrives_whole_and_a_new_one_may_follow) {
	peace_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	c.nation.is_player_controlled.set(w.bel, true); // asked, not settled: the offer stays to be answered
	auto* d = w.open_dialog(w.cor, w.bel);
	ASSERT_NE(d, nullptr);
	(void)take_posts(s);
	// The ring filled with sends that find no offer; the dialog's three records wait behind them.
	size_t const filler = sys::command_queue_capacity + 3;
	for(size_t i = 0; i < filler; ++i)
		command::post::send_peace_offer(s, w.cor);
	one_of<ui::action_button>(*d)->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), filler + 3);
	EXPECT_EQ(posts[filler].type, uint8_t(command::command_type::start_peace_offer));
	EXPECT_EQ(posts[filler + 1].type, uint8_t(command::command_type::add_to_peace_offer));
	EXPECT_EQ(posts[filler + 2].type, uint8_t(command::command_type::send_peace_offer));
	for(auto const& r : posts)
		command::execute_command(s, r);
	// The offer went to Belmark; once it is answered and gone the player may offer again.
	auto const sent = dcon::peace_offer_id(c.pending_peace_offer_of_nation(w.cor).value);
	ASSERT_TRUE(c.peace_offer_is_valid(sent));
	auto* send = one_of<ui::action_button>(*d);
	send->on_update(s);
	EXPECT_TRUE(send->disabled);
	military::reject_peace_offer(s, sent);
	military::cleanup_peace_offer(s, sent);
	d = w.open_dialog(w.cor, w.bel);
	send->on_update(s);
	EXPECT_FALSE(send->disabled);
}

TEST(peace_offer, against_a_nation_at_peace_the_dialog_opens_on_nothing) {
	peace_world w;
	ASSERT_TRUE(w.ready());
	// DUL is at war with nobody: no goals, no cost, the button off, the texts at their defaults.
	auto* d = w.open_dialog(w.cor, w.nation_of("DUL"));
	ASSERT_NE(d, nullptr);
	EXPECT_TRUE(d->goal_selection.empty());
	EXPECT_TRUE(one_of<ui::peace_goal_listbox>(*d)->items.empty());
	EXPECT_EQ(one_of<ui::peace_offer_cost_text>(*d)->text, "Total: 0");
	EXPECT_EQ(one_of<ui::peace_warscore_text>(*d)->text, "0");
	EXPECT_TRUE(one_of<ui::action_button>(*d)->disabled);
	auto* desc = one_of<ui::peace_war_description>(*d);
	ASSERT_NE(desc, nullptr);
	EXPECT_FALSE(desc->text_layout.chunks.empty());
}

} // namespace

} // namespace windows_peace_offer_test
