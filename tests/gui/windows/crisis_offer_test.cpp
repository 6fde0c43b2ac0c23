// The crisis war-goal offer dialog on the fixture world with a heating-up crisis set by hand: opened
// by a fence sitter's offer, its steps from target to a complete goal, its lists, and the one command
// it posts, which executed puts the fence sitter on the leader's side with the goal.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "commands/peace.hpp"
#include "core/definitions/cb_flags.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/crisis_offer_dialog.hpp"
#include "gui/windows/diplomacy/crisis_window.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gamerules/nations/nations.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/window_world.hpp"

namespace windows_crisis_offer_test {

namespace {

// Taking the posts empties the queue: tests call this once with the result dropped, so that a
// later call returns only what the action in between posted.
std::vector<command::command_record> take_posts(sys::state& s) {
	std::vector<command::command_record> out;
	(void)command::take_interface_posts(s, [&](command::command_record const& r) { out.push_back(r); });
	return out;
}

// Listed as the first base of offer_world, so the folder is entered before the window world is
// built and left only after that world is destroyed.
struct in_fixture_folder {
	test_support::in_folder here{test_support::data_path("mini_world")};
};

// Corvania leads the attacker's side against Belmark; Arnholt sits on the fence, Dulmen backs Belmark.
struct offer_world : in_fixture_folder, test_support::window_world {
	dcon::nation_id cor, bel, arn, dul;
	ui::diplomacy_window* diplomacy = nullptr;
	ui::offer_war_goal_dialog* dialog = nullptr;

	offer_world() {
		// A failed load leaves dialog null, and the ASSERT_TRUE(w.dialog) at the start of each
		// test stops it there.
		if(!*this)
			return;
		cor = nation_of("COR");
		bel = nation_of("BEL");
		arn = nation_of("ARN");
		dul = nation_of("DUL");
		diplomacy = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
		// dialog is assigned only past this check, so a non-null dialog also means that the window
		// and all four nations were found.
		if(!diplomacy || !cor || !bel || !arn || !dul)
			return;
		dialog = diplomacy->dialogs.crisis_offer;
		auto& cr = s().crisis_state;
		// assign, unlike resize, also replaces entries already there. Eight empty entries give
		// set() room for the indexes the tests use, and the first one left empty ends the list.
		cr.participants.assign(8, sys::crisis_participant{});
		cr.type = 2;
		// Phase 3 is the heating-up stage; the offer can be made only in it, as the row with phase
		// 1 in the agree test shows.
		cr.phase = 3;
		cr.primary_attacker = cor;
		cr.primary_defender = bel;
		cr.liberation_tag = dcon::national_identity_id(s().container.identity_holder_of_nation(cor).value);
		// Takes Belmark's first state without a check, so the fixture must give Belmark at least
		// one.
		cr.state = *s().container.state_ownership_of_nation(bel).begin();
		set(0, bel, false, false);
		set(1, arn, true, true);
		set(2, dul, false, false);
		s().local_player_nation = cor;
		// Exactly the price of one offer: 0.99 keeps the agree button off, and an executed offer
		// leaves 0.
		s().container.nation.diplomatic_points[cor] = 1.0f;
	}
	// The entry is reset before it is filled, so a goal stored by an earlier offer does not
	// survive. An empty nation id turns the entry into the end of the list, hiding those behind
	// it. The index must stay below 8.
	void set(size_t i, dcon::nation_id n, bool attacker, bool fence) {
		auto& e = s().crisis_state.participants[i];
		e = sys::crisis_participant{};
		e.id = n;
		e.supports_attacker = attacker ? 1 : 0;
		e.merely_interested = fence ? 1 : 0;
	}
	// A goal the fence sitter could take against the target with nothing more to choose: the fixture's
	// conquest made a plain goal.
	dcon::cb_type_id plain_goal(dcon::nation_id target) {
		// Clears both flags on all cb types, and the change lasts as long as this world. A test
		// that needs a state goal must therefore set the flag after calling plain_goal.
		for(auto c : s().container.cb_type_range())
			s().container.cb_type.type_bits[c] &= ~(military::cb_flag::po_demand_state | military::cb_flag::po_transfer_provinces);
		std::vector<dcon::cb_type_id> choices;
		ui::crisis_goal_choices(s(), arn, target, choices);
		for(auto c : choices) {
			command::invite_to_crisis_data d;
			d.invited = arn;
			d.target = target;
			d.cb = c;
			// The command's own check has the last word, with Corvania as sender. It reads the
			// live crisis, so call this while Arnholt still sits on the fence and Corvania has its
			// point. State, tag and secondary nation stay empty in the data.
			if(!ui::is_country_goal(s(), c) && !ui::is_state_goal(s(), c) && command::can_invite_to_crisis(s(), cor, d))
				return c;
		}
		return {};
	}
	// Hands the message straight to the dialog, as if a list row had sent it; the payload is a
	// named variable because on_message takes it by non-const reference.
	template<typename M>
	void send(M m) {
		ui::typed_payload p(m);
		(void)dialog->on_message(s(), p);
	}
	// Finds the button by exclusion: the first child that is a button with a tooltip but not a
	// flag. Another such button placed earlier among the children would be returned instead.
	ui::element* agree() {
		for(int32_t i = 0; auto* child = dialog->child_at(i); ++i)
			if(child->tooltip_kind(s()) != ui::tooltip_behavior::no_tooltip && dynamic_cast<ui::button*>(child) &&
				!dynamic_cast<ui::flag_button*>(child))
				return child;
		return nullptr;
	}
};

TEST(crisis_offer, a_fence_sitters_offer_opens_at_the_target_list_of_the_other_side) {
	offer_world w;
	ASSERT_TRUE(w.dialog);
	auto& s = w.s();
	ASSERT_TRUE(w.dialog->target_list_window && w.dialog->goal_list_window && w.dialog->country_list_window);
	// Leftovers of an earlier offer are cleared on opening.
	w.dialog->ready = true;
	w.dialog->target = w.dul;
	// Sent to the diplomacy window, not to the dialog, so the routing between them is tested as
	// well.
	ui::typed_payload open(ui::crisis_offer_target{w.arn});
	EXPECT_EQ(w.diplomacy->on_message(s, open), ui::message_result::consumed);
	EXPECT_TRUE(w.dialog->is_visible());
	EXPECT_EQ(w.dialog->recipient, w.arn);
	EXPECT_FALSE(w.dialog->target);
	EXPECT_FALSE(w.dialog->ready);
	EXPECT_TRUE(w.dialog->target_list_window->is_visible());
	EXPECT_FALSE(w.dialog->goal_list_window->is_visible());
	EXPECT_FALSE(w.dialog->country_list_window->is_visible());

	// The attacker's leader may aim at the defender's side only; fence sitters are no targets.
	struct row {
		dcon::nation_id player;
		std::vector<dcon::nation_id> targets;
	};
	row const rows[] = {{w.cor, {w.bel, w.dul}}, {w.bel, {w.cor}}, {w.dul, {}}};
	// Corvania leads the attackers, yet it becomes a target for Belmark only through a participant
	// entry, so it needs one before the rows run.
	w.set(3, w.cor, true, false);
	for(auto const& r : rows) {
		std::vector<dcon::nation_id> got;
		ui::crisis_targets(s, r.player, got);
		EXPECT_EQ(got, r.targets) << r.player.index();
	}
	w.set(1, w.arn, true, false);
	std::vector<dcon::nation_id> got;
	ui::crisis_targets(s, w.bel, got);
	// Targets come in the order of their entries: Arnholt from entry 1, then Corvania from entry
	// 3.
	EXPECT_EQ(got, (std::vector<dcon::nation_id>{w.arn, w.cor}));
	// Entries after the first empty one are never read.
	w.set(3, {}, false, false);
	w.set(4, w.cor, true, false);
	// got still holds the two nations of the previous call, so this also checks that
	// crisis_targets replaces the contents of the vector instead of appending.
	ui::crisis_targets(s, w.bel, got);
	EXPECT_EQ(got, std::vector<dcon::nation_id>{w.arn});
}

TEST(crisis_offer, the_steps_lead_to_one_invitation_which_puts_the_fence_sitter_on_the_leaders_side) {
	offer_world w;
	ASSERT_TRUE(w.dialog);
	auto& s = w.s();
	auto const cb = w.plain_goal(w.bel);
	ASSERT_TRUE(cb) << "the fixture has a goal the fence sitter could take against the defender";
	w.dialog->open_for(s, w.arn);
	w.send(ui::war_goal_target_choice{w.bel});
	EXPECT_EQ(w.dialog->target, w.bel);
	EXPECT_TRUE(w.dialog->goal_list_window->is_visible());
	EXPECT_FALSE(w.dialog->target_list_window->is_visible());
	// The rows and descriptions ask the dialog: the target is "the nation", the recipient holds the goal.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, w.dialog->goal_list_window), w.bel);
	EXPECT_EQ(ui::query_up<ui::offer_recipient>(s, w.dialog->goal_list_window).nation, w.arn);

	w.send(ui::cb_type_selection{cb});
	EXPECT_TRUE(w.dialog->ready);
	EXPECT_TRUE(w.dialog->goal_list_window->is_visible());

	// Withdrawing the goal goes back to the target list and forgets the target.
	w.send(ui::cb_type_selection{});
	EXPECT_FALSE(w.dialog->ready);
	EXPECT_FALSE(w.dialog->target);
	EXPECT_TRUE(w.dialog->target_list_window->is_visible());
	EXPECT_FALSE(w.dialog->goal_list_window->is_visible());

	w.send(ui::war_goal_target_choice{w.bel});
	w.send(ui::cb_type_selection{cb});
	auto* button = w.agree();
	ASSERT_NE(button, nullptr);
	auto* agree_button = dynamic_cast<ui::button*>(button);
	// The disabled flag is worked out during an update, so it has to be refreshed before it is
	// read.
	w.dialog->dispatch_update(s);
	EXPECT_FALSE(agree_button->disabled);
	(void)take_posts(s);
	agree_button->button_action(s);
	EXPECT_FALSE(w.dialog->is_visible());
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 1u);
	auto const& r = posts[0];
	EXPECT_EQ(r.type, uint8_t(command::command_type::invite_to_crisis));
	EXPECT_EQ(r.source, w.cor);
	// The recipient in the record's first two payload bytes, the cb type in its last two.
	EXPECT_EQ(r.data[0] | (r.data[1] << 8), w.arn.value);
	EXPECT_EQ(r.data[10] | (r.data[11] << 8), cb.value);
	auto const d = command::payload_of<command::invite_to_crisis_data>(r);
	EXPECT_EQ(d.invited, w.arn);
	EXPECT_EQ(d.target, w.bel);
	EXPECT_EQ(d.cb, cb);
	EXPECT_FALSE(d.state);
	EXPECT_FALSE(d.tag);
	EXPECT_FALSE(d.secondary);

	// Executed: the point is spent and the computer player, a rival of the target, takes the side.
	s.container.nation.ai_rival[w.arn] = w.bel;
	// Rivalry and computer control must be set before the command runs, because the answer is
	// expected in the participant entry as soon as it returns.
	s.container.nation.is_player_controlled.set(w.arn, false);
	command::execute_command(s, r);
	EXPECT_FLOAT_EQ(s.container.nation.diplomatic_points[w.cor], 0.0f);
	// Entry 1 is where the constructor put Arnholt; joining changes that entry in place.
	auto const& e = s.crisis_state.participants[1];
	EXPECT_EQ(e.id, w.arn);
	EXPECT_EQ(e.merely_interested, 0);
	EXPECT_EQ(e.supports_attacker, 1);
	EXPECT_EQ(e.joined_with_offer.target, w.bel);
	EXPECT_EQ(e.joined_with_offer.wargoal_type, cb);
}

TEST(crisis_offer, agree_stays_off_unless_the_offer_is_complete_and_could_be_taken) {
	offer_world w;
	ASSERT_TRUE(w.dialog);
	auto& s = w.s();
	auto const cb = w.plain_goal(w.bel);
	ASSERT_TRUE(cb);
	auto* agree = dynamic_cast<ui::button*>(w.agree());
	ASSERT_NE(agree, nullptr);
	struct row {
		std::string_view what;
		// A plain function pointer suffices because the lambdas capture nothing and reach the
		// world through their parameter.
		void (*change)(offer_world&);
	};
	// Each row after the first spoils a finished offer in one respect. Where the target drops out,
	// Dulmen moves into entry 0, since an empty entry 0 would end the list and hide Arnholt too.
	row const rows[] = {
		{"complete", [](offer_world&) {}},
		{"no goal yet", [](offer_world& x) { x.dialog->ready = false; }},
		{"the crisis no longer heats up", [](offer_world& x) { x.s().crisis_state.phase = 1; }},
		{"the player leads no side", [](offer_world& x) { x.s().local_player_nation = x.dul; }},
		{"the recipient took a side", [](offer_world& x) { x.set(1, x.arn, true, false); }},
		{"the recipient is no participant", [](offer_world& x) { x.set(1, {}, false, false); }},
		{"the target is no participant", [](offer_world& x) { x.set(0, x.dul, false, false); x.set(2, {}, false, false); }},
		{"less than a point", [](offer_world& x) { x.s().container.nation.diplomatic_points[x.cor] = 0.99f; }},
	};
	for(auto const& r : rows) {
		// What the rows change is restored here before each one, so no row depends on those before
		// it.
		w.set(0, w.bel, false, false);
		w.set(1, w.arn, true, true);
		w.set(2, w.dul, false, false);
		s.crisis_state.phase = 3;
		s.local_player_nation = w.cor;
		s.container.nation.is_player_controlled.set(w.cor, true);
		s.container.nation.diplomatic_points[w.cor] = 1.0f;
		w.dialog->open_for(s, w.arn);
		w.send(ui::war_goal_target_choice{w.bel});
		w.send(ui::cb_type_selection{cb});
		// The change comes after the messages: choosing the goal sets ready, which would undo the
		// "no goal yet" row if it came first.
		r.change(w);
		w.dialog->dispatch_update(s);
		EXPECT_EQ(agree->disabled, r.what != "complete") << r.what;
		(void)take_posts(s);
		// The action is called even on a disabled button, so a refused offer must also post
		// nothing, not merely look disabled.
		agree->button_action(s);
		EXPECT_EQ(take_posts(s).size(), r.what == "complete" ? 1u : 0u) << r.what;
	}
}

TEST(crisis_offer, a_state_goal_hides_every_list_while_the_map_picks_and_the_pick_completes_it) {
	offer_world w;
	ASSERT_TRUE(w.dialog);
	auto& s = w.s();
	auto const cb = w.plain_goal(w.bel);
	ASSERT_TRUE(cb);
	// Assigned rather than added, so the demand-state flag is the only bit left on this type. It
	// has to follow plain_goal, which clears that flag.
	s.container.cb_type.type_bits[cb] = military::cb_flag::po_demand_state;
	ASSERT_TRUE(ui::is_state_goal(s, cb));
	ASSERT_FALSE(ui::is_country_goal(s, cb));
	ui::typed_payload open(ui::crisis_offer_target{w.arn});
	(void)w.diplomacy->on_message(s, open);
	w.send(ui::war_goal_target_choice{w.bel});
	w.send(ui::cb_type_selection{cb});
	EXPECT_FALSE(w.dialog->target_list_window->is_visible());
	EXPECT_FALSE(w.dialog->goal_list_window->is_visible());
	EXPECT_FALSE(w.dialog->country_list_window->is_visible());
	// The cb type alone does not complete a state goal; ready waits for the state.
	EXPECT_FALSE(w.dialog->ready);

	// Cancelled, the cb type is withdrawn and the goal list returns.
	ui::cancel_state_selection(s);
	EXPECT_FALSE(w.dialog->goal_cb_type);
	EXPECT_TRUE(w.dialog->goal_list_window->is_visible());

	// Cancelling dropped the cb type but kept the target, so choosing the type again is enough to
	// restart the pick on the map.
	w.send(ui::cb_type_selection{cb});
	std::vector<dcon::state_definition_id> states;
	ui::crisis_goal_states(s, w.arn, w.bel, cb, {}, states);
	ASSERT_FALSE(states.empty());
	// The state comes from the list of those this goal may take, so the pick is accepted; the call
	// stands in for a click on the map.
	ASSERT_TRUE(ui::state_selected(s, states.front()));
	EXPECT_TRUE(w.dialog->ready);
	EXPECT_EQ(w.dialog->goal_state, states.front());
	EXPECT_TRUE(w.dialog->goal_list_window->is_visible());
	EXPECT_FALSE(w.dialog->target_list_window->is_visible());
	auto* agree = dynamic_cast<ui::button*>(w.agree());
	ASSERT_NE(agree, nullptr);
	(void)take_posts(s);
	agree->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 1u);
	// The picked state must travel in the command, where a plain goal leaves that field empty.
	EXPECT_EQ(command::payload_of<command::invite_to_crisis_data>(posts[0]).state, states.front());
}

} // namespace

} // namespace windows_crisis_offer_test
