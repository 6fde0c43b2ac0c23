// The diplomacy window's action buttons and the dialogs they open, on the fixture world: labels,
// enabling, tooltips, the records a press posts, and a war declared through the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/alliances.hpp"
#include "commands/commands.hpp"
#include "commands/influence.hpp"
#include "commands/relations.hpp"
#include "commands/war.hpp"
#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/alliances.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/make_cb_dialog.hpp"
#include "queries/modifier_values.hpp"
#include <cmath>
#include <limits>
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/planted_window.hpp"
#include "tests/support/window_world.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/fonts.hpp"
#include "text/names.hpp"

namespace windows_diplomacy_actions_test {

namespace {

using test_support::all_of;

// Opens the diplomacy window on the fixture world and points it at one foreign nation. Tests
// change the game state directly, call on_update and button_action on the buttons themselves, and
// read what was posted through posts(). If the world or the window fails to load, window is null
// or target is invalid, so each test first asserts the members it needs.
struct actions_world : test_support::window_world {
	ui::diplomacy_window* window = nullptr;
	dcon::nation_id player;
	dcon::nation_id target;

	// The loop has no break, so the last nation that fits becomes the target. The final posts()
	// empties the queue, so that a test's first posts() returns only what the test itself caused.
	actions_world() {
		if(!*this)
			return;
		// The cast gives null for a missing window as well as for one of another type, so a single
		// null check covers both.
		window = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
		player = s().local_player_nation;
		auto& c = s().container;
		for(auto const n : c.nation_range()) {
			// The target owns land, is not allied to the player and is not the player's overlord.
			// Tests that need the overlord replace target themselves and call select() again.
			if(n != player && c.nation.owned_province_count[n] != 0 && !nations::are_allied(s(), n, player) &&
				c.nation_get_ruler(player) != n)
				target = n;
		}
		if(window && target)
			select(target);
		(void)posts();
	}
	// Changes only what the window shows: target stays as it was, so a test that wants another
	// target has to assign it as well.
	void select(dcon::nation_id n) {
		(void)ui::send_up(window, s(), ui::diplomacy_select_nation{n});
	}
	// Finds a button by its action, because the label of some buttons changes with the state (the
	// alliance and war buttons). Needs a non-null window and returns null when no button has the
	// action.
	ui::diplomacy_command_button* button(ui::diplomacy_command a) {
		for(auto* b : all_of<ui::diplomacy_command_button>(*window))
			if(b->action == a)
				return b;
		return nullptr;
	}
	// Takes the records out of the queue as it returns them. A second call gives only what was
	// posted since, which is how a test checks one step at a time.
	std::vector<command::command_record> posts() {
		std::vector<command::command_record> out;
		(void)command::take_interface_posts(s(), [&](command::command_record const& r) { out.push_back(r); });
		return out;
	}
	// The tooltip's text, its check marks as [met] and [unmet].
	std::string tooltip_of(ui::element& e) {
		text::layout l;
		text::layout_parameters p;
		// The box is made very wide and tall so that long tooltips have room. The text is built
		// from the laid-out chunks and not from the source strings.
		p.right = 2000;
		p.bottom = 4000;
		p.font_id = s().ui_data.tooltip_font;
		text::multi_column_layout writer(s(), l, p, 10);
		// The tooltip is asked for directly, with no hovering, and is filled anew on each call, so
		// it reflects the state at that moment.
		e.fill_tooltip(s(), 0, 0, writer);
		test_support::glyph_text glyphs;
		auto const font = p.font_id;
		std::string t;
		for(auto const& c : l.chunks) {
			// An icon chunk carries no glyphs, only its source. Writing it as a word lets a test
			// search for a check mark and its line as one phrase, such as "[met] At least 5
			// diplomatic points".
			if(c.glyphs.empty() && c.source.is_icon())
				t += test_support::glyph_text::icon(c.source);
			else
				t += glyphs.of(c, s(), font);
			t += ' ';
		}
		// Chunks meet at word gaps: one space between words.
		std::string out;
		// A space is kept only after a character that is not a space, so "a", two spaces, "b"
		// becomes "a b" and leading spaces vanish. One trailing space can remain, so tests search
		// the text instead of comparing all of it.
		for(char ch : t)
			if(ch != ' ' || (!out.empty() && out.back() != ' '))
				out.push_back(ch);
		return out;
	}
	std::string text_of(ui::simple_text& t) {
		test_support::glyph_text glyphs;
		auto const font = ui::definition_font(t.base_data);
		std::string out;
		for(auto const& c : t.text_layout.chunks)
			out += glyphs.of(c, s(), font);
		return out;
	}
	ui::gp_select_dialog* gp() {
		return window->dialogs.great_power;
	}
	ui::declare_war_dialog* war() {
		return window->dialogs.war;
	}
	// Sets the flag alone. The ranked list in great_powers is not rebuilt, so a nation can hold
	// the flag without a rank, or a rank without the flag.
	void make_great_power(dcon::nation_id n, bool gp) {
		s().container.nation.is_great_power.set(n, gp);
	}
	// Takes the great power first and the influenced nation second, the reverse of the container's
	// order. A missing relationship is created, so the result can be used as an index at once.
	dcon::gp_relationship_id influence_of(dcon::nation_id g, dcon::nation_id t) {
		auto& c = s().container;
		auto r = c.find_gp_relationship(t, g);
		return r ? r : c.create_gp_relationship(t, g);
	}
};

// Walks one button across its price: 0 points against a cost of 5 turns it off, 10 points turn it
// on. The press is then checked down to the record's type, source and target.
TEST(diplomacy_actions, presses_post_their_command_for_the_player_or_nothing_while_not_allowed) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& c = s.container;
	c.nation.is_player_controlled.set(w.player, true);
	c.nation.diplomatic_points[w.player] = 0.0f;
	// The cost is fixed here so that the tooltip's "At least 5" does not depend on the fixture's
	// own defines.
	s.defines.increaserelation_diplomatic_cost = 5.0f;
	auto* relations = w.button(ui::diplomacy_command::increase_relations);
	ASSERT_NE(relations, nullptr);

	// No points: off, and a press posts nothing.
	relations->on_update(s);
	EXPECT_TRUE(relations->disabled);
	// Calling the action directly goes past any click handling, so this shows that the action
	// itself refuses while the button is off.
	relations->button_action(s);
	EXPECT_TRUE(w.posts().empty());

	c.nation.diplomatic_points[w.player] = 10.0f;
	// disabled is a stored field, so on_update has to run after a change of state before the field
	// is read.
	relations->on_update(s);
	EXPECT_FALSE(relations->disabled);
	relations->button_action(s);
	auto got = w.posts();
	ASSERT_EQ(got.size(), 1u);
	// The type is checked before the payload is read, because the payload's layout depends on it.
	EXPECT_EQ(got[0].type, uint8_t(command::command_type::increase_relations));
	EXPECT_EQ(got[0].source, w.player);
	EXPECT_EQ(command::payload_of<command::relations_target_data>(got[0]).target, w.target);

	// The tooltip's lines follow the state: the cost written with x, the self line only for the player.
	auto const tip = w.tooltip_of(*relations);
	EXPECT_NE(tip.find("[met] At least 5 diplomatic points"), std::string::npos) << tip;
	EXPECT_EQ(tip.find("Not our own nation"), std::string::npos) << tip;
	// The player's own nation becomes the selection while w.target keeps its value. This is the
	// one case in which the self line should appear, as unmet.
	w.select(w.player);
	auto const self = w.tooltip_of(*relations);
	EXPECT_NE(self.find("[unmet] Not our own nation"), std::string::npos) << self;
	relations->on_update(s);
	EXPECT_TRUE(relations->disabled);
}

// The alliance is set straight in the container and not through a command, so the only record in
// the queue at the end is the one from the press.
TEST(diplomacy_actions, a_switching_label_follows_the_alliance_and_the_press_then_ends_it) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& c = s.container;
	auto* alliance = w.button(ui::diplomacy_command::alliance);
	ASSERT_NE(alliance, nullptr);
	// The fixture never picks an allied target, so the label has to start out as the asking one.
	alliance->on_update(s);
	EXPECT_EQ(alliance->text, "Ask alliance");

	// The two nations may have no relation object yet; the alliance flag needs one to live on.
	auto rel = c.find_diplomatic_relation(w.player, w.target);
	if(!rel)
		rel = c.create_diplomatic_relation(w.player, w.target);
	c.diplomatic_relation.are_allied.set(rel, true);
	c.nation.diplomatic_points[w.player] = 100.0f;
	// Asked with the nations in the other order than the relation was created with, so it also
	// shows that the alliance reads the same from both sides.
	ASSERT_TRUE(nations::are_allied(s, w.target, w.player));
	// Asks the command's own rule first. If this fails, the test's setup is at fault; if only the
	// later check of disabled fails, the button is.
	ASSERT_TRUE(command::can_cancel_alliance(s, w.player, command::alliance_target_data{w.target}));
	alliance->on_update(s);
	EXPECT_EQ(alliance->text, "End alliance");
	EXPECT_FALSE(alliance->disabled);
	// The same button object now posts a different command: the action follows the alliance at the
	// time of the press, not the label it was created with.
	alliance->button_action(s);
	auto const got = w.posts();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].type, uint8_t(command::command_type::cancel_alliance));
}

// At peace with the target, the war button's tooltip opens with what the button does, in the
// program's words where the game has none of its own (the fixture has none).
TEST(diplomacy_actions, the_war_buttons_tooltip_opens_with_declaring_war) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	// A precondition: at war the same button stands for peace and its text would differ.
	ASSERT_FALSE(military::are_at_war(s, w.player, w.target));
	auto* war_button = w.button(ui::diplomacy_command::war_or_peace);
	ASSERT_NE(war_button, nullptr);
	war_button->on_update(s);
	auto const tip = w.tooltip_of(*war_button);
	// Searching backwards from position 0 can match only at position 0, so this checks that the
	// text starts with the phrase, not merely that it contains it.
	EXPECT_EQ(tip.rfind("Declare war on them.", 0), 0u) << tip;
	EXPECT_EQ(tip.find("peace"), std::string::npos) << tip;
}

// Follows the two-step influence actions: the button only opens the picker, the picker's OK posts.
// The picker works with a slot index among the great powers, while the posted record names the
// rival by nation id.
TEST(diplomacy_actions, influence_buttons_open_the_rival_picker_which_posts_against_the_picked_power) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_NE(w.gp(), nullptr);
	EXPECT_FALSE(w.gp()->is_visible());
	// The target is no great power; the rival is the first ranked one besides it.
	auto const minor = w.target;
	// Both flags are set by hand, since the fixture's target may be a great power and its player
	// may not be one. The ranking is left alone, so the loop below has to skip both nations by id.
	w.make_great_power(minor, false);
	w.make_great_power(w.player, true);
	int32_t rival_index = -1;
	// The first fitting slot is kept because later ones fail the test on rival_index. With the
	// player in slot 0 and another power in slot 1, the result is 1; with no rival at all it stays
	// -1 and the assert stops the test.
	for(uint16_t i = 0; i < s.great_powers.size(); ++i)
		if(rival_index < 0 && nations::get_nth_great_power(s, i) != minor && nations::get_nth_great_power(s, i) != w.player)
			rival_index = i;
	ASSERT_GE(rival_index, 0);
	auto const rival = nations::get_nth_great_power(s, uint16_t(rival_index));
	// Gives the player a large amount of influence with the minor nation, and the next line makes
	// sure that the rival has a relationship there too. The assert on disabled below confirms that
	// this is enough.
	c.gp_relationship.influence[w.influence_of(w.player, minor)] = 500.0f;
	(void)w.influence_of(rival, minor);

	auto* discredit = w.button(ui::diplomacy_command::discredit_advisors);
	ASSERT_NE(discredit, nullptr);
	discredit->on_update(s);
	ASSERT_FALSE(discredit->disabled) << w.tooltip_of(*discredit);
	discredit->button_action(s);
	EXPECT_TRUE(w.posts().empty()) << "the button itself posts nothing";
	auto* dialog = w.gp();
	EXPECT_TRUE(dialog->is_visible());
	// The dialog must take over both the nation and the action from the button, because its OK
	// button later builds the record from them.
	EXPECT_EQ(dialog->target, minor);
	EXPECT_EQ(dialog->action, ui::influence_action::discredit);
	// One option per great-power slot, two to a column.
	uint32_t const slots = ui::great_power_panel_count(s.defines.great_nations_count);
	ASSERT_EQ(dialog->options.size(), size_t(slots));
	ASSERT_GE(slots, 2u);
	EXPECT_EQ(dialog->options[1]->base_data.position_x, dialog->options[0]->base_data.position_x);
	// Slots run down a column before starting the next: slot 0 at the top, slot 1 80 below it,
	// slot 2 back at a new column 110 to the right.
	EXPECT_EQ(dialog->options[1]->base_data.position_y, dialog->options[0]->base_data.position_y + 80);
	// With just two slots there is no second column, and options[2] would be out of range.
	if(slots > 2) {
		EXPECT_EQ(dialog->options[2]->base_data.position_x, dialog->options[0]->base_data.position_x + 110);
	}

	ui::button* agree = nullptr;
	// OK is found by its text, as the dialog also holds other buttons.
	for(auto* b : all_of<ui::button>(*dialog))
		if(b->text == "OK")
			agree = b;
	ASSERT_NE(agree, nullptr);
	// A slot without a great power: agree stays off.
	(void)ui::send_up(dialog, s, ui::select_great_power{int32_t(s.great_powers.size())});
	// With n great powers the valid picks are 0 to n - 1, so n is the first index that names
	// nobody.
	EXPECT_TRUE(agree->disabled);
	(void)ui::send_up(dialog, s, ui::select_great_power{rival_index});
	EXPECT_EQ(dialog->selected, rival_index);
	// The command's own rule is asked first, so a disabled OK after this can only come from the
	// dialog.
	ASSERT_TRUE(command::can_discredit_advisors(s, w.player, command::influence_action_data{minor, rival}));
	EXPECT_FALSE(agree->disabled);
	agree->button_action(s);
	EXPECT_FALSE(dialog->is_visible());
	auto const got = w.posts();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].type, uint8_t(command::command_type::discredit_advisors));
	EXPECT_EQ(got[0].source, w.player);
	auto const d = command::payload_of<command::influence_action_data>(got[0]);
	EXPECT_EQ(d.target, minor);
	EXPECT_EQ(d.rival, rival);

	// Opened again for another action, the pick is kept.
	(void)ui::send_up(discredit, s, ui::open_gp_select_dialog{ui::influence_action::ban_embassy});
	EXPECT_TRUE(dialog->is_visible());
	EXPECT_EQ(dialog->action, ui::influence_action::ban_embassy);
	// The pick survives closing the dialog and opening it for a different action; only the action
	// changes.
	EXPECT_EQ(dialog->selected, rival_index);
}

// Sends the dialog requests straight to the window, without the buttons, and checks after each one
// that exactly the right dialog is visible.
TEST(diplomacy_actions, the_window_opens_the_dialog_each_request_asks_for_and_posts_nothing) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& d = w.window->dialogs;
	ASSERT_TRUE(d.great_power && d.war && d.make_cb);
	// All three dialogs are checked for every request, so one left open by the previous request is
	// caught as well.
	std::vector<ui::element*> const dialogs = {d.great_power, d.war, d.make_cb};
	struct row {
		ui::diplomacy_dialog dialog;
		ui::element* shown;
	};
	// Declaring war and adding a war goal share one dialog. The second row therefore also checks
	// that it stays visible when asked for again in its other role.
	row const rows[] = {
		{ui::diplomacy_dialog::declare_war, d.war},
		{ui::diplomacy_dialog::add_war_goal, d.war},
		{ui::diplomacy_dialog::make_cb, d.make_cb},
	};
	for(auto const& r : rows) {
		(void)ui::send_up(w.window, s, ui::diplomacy_action{r.dialog});
		for(auto* one : dialogs)
			EXPECT_EQ(one->is_visible(), one == r.shown) << int(r.dialog);
		EXPECT_TRUE(w.posts().empty()) << int(r.dialog);
	}
	// Making peace opens the peace offer dialog, the crisis form its own; the next dialog hides it.
	for(auto const& [dialog, id] : {std::pair{ui::diplomacy_dialog::offer_peace, ui::window_id::peace_offer},
			 std::pair{ui::diplomacy_dialog::crisis_peace_offer, ui::window_id::crisis_peace_offer}}) {
		(void)ui::send_up(w.window, s, ui::diplomacy_action{dialog});
		// These two are windows of their own and not members of dialogs, so they are looked up in
		// the registry once the request has been sent.
		auto* offer = ui::window_of(s, id);
		ASSERT_NE(offer, nullptr) << int(dialog);
		EXPECT_TRUE(offer->is_visible()) << int(dialog);
		for(auto* one : dialogs)
			EXPECT_FALSE(one->is_visible()) << int(dialog);
		EXPECT_TRUE(w.posts().empty()) << int(dialog);
		(void)ui::send_up(w.window, s, ui::diplomacy_action{ui::diplomacy_dialog::declare_war});
		// Hiding has to work across both kinds: a request for a dialog inside the diplomacy window
		// must also close the separate offer window.
		EXPECT_FALSE(offer->is_visible()) << int(dialog);
		EXPECT_TRUE(d.war->is_visible()) << int(dialog);
	}
}

// First checks the refused case, then makes both sides fit for a transfer and goes through a
// cancelled pick, a completed one and a pick of no state at all.
TEST(diplomacy_actions, state_transfer_offers_exactly_the_transferable_states_and_a_cancelled_pick_posts_nothing) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& c = s.container;
	auto* transfer = w.button(ui::diplomacy_command::state_transfer);
	ASSERT_NE(transfer, nullptr);
	// The target is no person's nation: nothing may be offered.
	c.nation.is_player_controlled.set(w.target, false);
	transfer->on_update(s);
	EXPECT_TRUE(transfer->disabled);
	transfer->button_action(s);
	EXPECT_TRUE(w.posts().empty());

	// Two people's nations, neither a subject, the giver holding more than one state.
	w.player = w.target;
	// w.player is only the fixture's copy. The window acts for local_player_nation, so both have
	// to change together.
	s.local_player_nation = w.player;
	dcon::nation_id receiver;
	// The receiver is the first landed nation without an overlord.
	for(auto const n : c.nation_range()) {
		if(!receiver && n != w.player && c.nation.owned_province_count[n] != 0 && !c.nation_get_ruler(n))
			receiver = n;
	}
	ASSERT_TRUE(receiver);
	ASSERT_FALSE(c.nation_get_ruler(w.player));
	// Until this call the window still shows the old target, which has just become the player's
	// own nation.
	w.select(receiver);
	c.nation.is_player_controlled.set(w.player, true);
	c.nation.is_player_controlled.set(receiver, true);
	// Only the stored count changes and no land moves. Two is the smallest number that is more
	// than one state.
	c.nation.owned_state_count[w.player] = 2;
	c.nation.is_at_war.set(receiver, false); // an offer needs both nations at peace
	// The state to pick is taken from this list, so the test does not depend on particular states
	// of the fixture.
	std::vector<dcon::state_definition_id> states;
	ui::transferable_states(s, w.player, receiver, states);
	ASSERT_FALSE(states.empty());
	transfer->on_update(s);
	EXPECT_FALSE(transfer->disabled) << w.tooltip_of(*transfer);
	transfer->button_action(s);
	// The press only starts a pick on the map. Cancelling ends it without a record, and the second
	// press below has to be able to start a new one.
	ui::cancel_state_selection(s);
	EXPECT_TRUE(w.posts().empty());
	transfer->button_action(s);
	// state_selected reports whether the running pick accepted the state. On acceptance the record
	// is posted within this call.
	ASSERT_TRUE(ui::state_selected(s, states.front()));
	auto const got = w.posts();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].type, uint8_t(command::command_type::state_transfer));
	EXPECT_EQ(got[0].source, w.player);
	auto const d = command::payload_of<command::state_transfer_data>(got[0]);
	EXPECT_EQ(d.target, receiver);
	EXPECT_EQ(d.state, states.front());
	// A pick outside the offered states is no pick.
	transfer->button_action(s);
	EXPECT_FALSE(ui::state_selected(s, dcon::state_definition_id{}));
	ui::cancel_state_selection(s);
	EXPECT_TRUE(w.posts().empty());
}

// The declare-war dialog's effect panels: each heading holds its panel's text from its creation on
// (the dialog has not been shown), laid out two body sizes below the definition's font, which the
// element keeps.
TEST(diplomacy_actions, the_war_goal_panel_headings_are_set_at_creation_in_the_smaller_body_font) {
	actions_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* dialog = w.war();
	ASSERT_NE(dialog, nullptr);
	// The dialog has not been visible yet, so any text found below was put there without showing
	// it.
	EXPECT_FALSE(dialog->is_visible());
	// The expected font is this id with the bits 0xBF cleared and 12 put in. A low byte of 0x8E
	// (size 14, bit 7 set) becomes 0x0C, while bit 6 and the high byte pass through unchanged.
	auto const definition_font = text::name_to_font_id(s, "garamond_14"); // the fixture's heading font
	// Size bits (0 to 5) 14 - 2 = 12, the header bit (7) cleared, the rest kept.
	auto const expected_font = uint16_t((definition_font & ~uint16_t(0x3F | 0x80)) | 12u);
	struct row {
		char const* panel;
		char const* key;
	};
	row const rows[] = {{"wargoal_add_effect", "wg_result_1"}, {"wargoal_success_effect", "wg_result_2"},
		{"wargoal_failure_effect", "wg_result_3"}};
	for(auto const& r : rows) {
		// The heading has the same name in all three panels, so the search has to start at the
		// panel; starting at the dialog could not tell them apart.
		auto* panel = dialog->find_child_by_name(s, r.panel);
		ASSERT_NE(panel, nullptr) << r.panel;
		auto* heading = dynamic_cast<ui::simple_text*>(panel->find_child_by_name(s, "wargoal_gain_effect_text"));
		ASSERT_NE(heading, nullptr) << r.panel;
		EXPECT_EQ(heading->text, text::key_name_to_plain_string(s, r.key)) << r.panel;
		// The smaller font is used for the layout only. The element's own definition must not be
		// rewritten to get it.
		EXPECT_EQ(ui::definition_font(heading->base_data), definition_font) << r.panel;
		// The same text laid out in the expected font gives the same chunks.
		ui::simple_text reference;
		// Copying base_data gives the reference the same box and settings as the heading, so the
		// font is the only thing that is changed.
		reference.base_data = heading->base_data;
		ui::set_definition_font(reference.base_data, expected_font);
		reference.set_text(s, heading->text);
		// This has to stop the test on failure, since the loop indexes both lists by the same
		// number. The next assert keeps the loop from passing without comparing anything.
		ASSERT_EQ(heading->text_layout.chunks.size(), reference.text_layout.chunks.size()) << r.panel;
		ASSERT_FALSE(reference.text_layout.chunks.empty()) << r.panel;
		for(size_t i = 0; i < reference.text_layout.chunks.size(); ++i) {
			// The chunks are compared by their measured size, so a heading laid out at the
			// definition's size 14 would stand out as wider or taller.
			EXPECT_EQ(heading->text_layout.chunks[i].width, reference.text_layout.chunks[i].width) << r.panel;
			EXPECT_EQ(heading->text_layout.chunks[i].height, reference.text_layout.chunks[i].height) << r.panel;
		}
	}
}

// Runs the whole path from the button through the goal list and the map's state pick to the posted
// record, then executes that record and checks the war itself.
TEST(diplomacy_actions, a_war_declared_through_the_dialog_exists_once_the_command_runs) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_NE(w.war(), nullptr);
	// The fixture's player is a subject: its overlord is the one nation it may declare war on.
	w.target = c.nation_get_ruler(w.player);
	// The fixture leaves the overlord out when it picks a target, so it is assigned here and
	// selected again below.
	ASSERT_TRUE(w.target);
	w.select(w.target);
	// The fixture's conquest as a goal of one state, held against the target.
	dcon::cb_type_id conquest;
	for(auto const cb : c.cb_type_range()) {
		if(!conquest && (c.cb_type.type_bits[cb] & military::cb_flag::po_demand_state) != 0)
			conquest = cb;
	}
	ASSERT_TRUE(conquest);
	// Replaces all the type's flags by this one, so the goal needs a state and carries none of its
	// other demands.
	c.cb_type.type_bits[conquest] = military::cb_flag::po_demand_state;
	(void)c.nation.available_cbs.push_back(w.player, military::available_cb{sys::date{}, w.target.value, conquest.value});
	c.nation.diplomatic_points[w.player] = 100.0f;
	ASSERT_FALSE(military::are_at_war(s, w.player, w.target));

	auto* war_button = w.button(ui::diplomacy_command::war_or_peace);
	ASSERT_NE(war_button, nullptr);
	war_button->on_update(s);
	EXPECT_EQ(war_button->text, "Declare war");
	ASSERT_FALSE(war_button->disabled) << w.tooltip_of(*war_button);
	war_button->button_action(s);
	auto* dialog = w.war();
	ASSERT_TRUE(dialog->is_visible());
	// The dialog starts on the goal list. The country list exists but stays hidden until a goal
	// that names a country is chosen.
	ASSERT_TRUE(dialog->goal_list_window && dialog->goal_list_window->is_visible());
	ASSERT_TRUE(dialog->country_list_window && !dialog->country_list_window->is_visible());

	// Its goal list offers the held casus belli; the agree button waits for a complete goal.
	ui::button* agree = nullptr;
	// The agree button is found by its position, x 60 and y 480. Moving it in the dialog's layout
	// makes the assert below fail.
	for(auto* b : all_of<ui::button>(*dialog))
		if(b->base_data.position_y == 480 && b->base_data.position_x == 60)
			agree = b;
	ASSERT_NE(agree, nullptr);
	EXPECT_TRUE(agree->disabled);
	EXPECT_NE(w.tooltip_of(*agree).find("[unmet] Choose a war goal"), std::string::npos);
	std::vector<ui::button*> goals;
	// The list can hold unused rows and has its own Back button, so hidden, empty and Back entries
	// are left out. One row remains for the one casus belli given above.
	for(auto* b : all_of<ui::button>(*dialog->goal_list_window))
		if(b->parent->is_visible() && !b->text.empty() && b->text != "Back")
			goals.push_back(b);
	ASSERT_EQ(goals.size(), 1u);

	// Choosing it starts the map's state pick; a state of the target completes the goal.
	goals[0]->button_action(s);
	EXPECT_EQ(dialog->goal_cb_type, conquest);
	// This goal needs a state as well, so the casus belli alone does not make the dialog ready.
	EXPECT_FALSE(dialog->ready);
	std::vector<dcon::state_definition_id> states;
	ui::war_goal_states(s, w.player, w.target, conquest, {}, states);
	ASSERT_FALSE(states.empty());
	// The pick calls back into the dialog before returning, so ready and goal_state can be read
	// right after it.
	ASSERT_TRUE(ui::state_selected(s, states.front()));
	EXPECT_TRUE(dialog->ready);
	EXPECT_EQ(dialog->goal_state, states.front());
	// The test does not update the button itself here: completing the goal has to refresh it.
	EXPECT_FALSE(agree->disabled) << w.tooltip_of(*agree);

	agree->button_action(s);
	EXPECT_FALSE(dialog->is_visible());
	auto const got = w.posts();
	ASSERT_EQ(got.size(), 1u);
	ASSERT_EQ(got[0].type, uint8_t(command::command_type::declare_war));
	EXPECT_EQ(got[0].source, w.player);
	auto const d = command::payload_of<command::declare_war_data>(got[0]);
	EXPECT_EQ(d.target, w.target);
	EXPECT_EQ(d.cb, conquest);
	EXPECT_EQ(d.state, states.front());
	// Pressing agree only queued the record. The war begins when the command is executed, which
	// the test does itself.
	command::execute_command(s, got[0]);
	EXPECT_TRUE(military::are_at_war(s, w.player, w.target));

	// At war, the same button offers peace, and the dialog would add a goal.
	war_button->on_update(s);
	EXPECT_EQ(war_button->text, "Offer peace");
}

// Covers the three ways back out of a goal: leaving the country list, cancelling the pick on the
// map, and choosing an empty casus belli after the goal was complete.
TEST(diplomacy_actions, withdrawing_the_casus_belli_or_cancelling_the_state_pick_clears_the_goal) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& c = s.container;
	// The fixture's border_claim names a country; its conquest takes a state for its holder.
	dcon::cb_type_id border_claim;
	dcon::cb_type_id conquest;
	// Takes the first type of each kind. A type that needs a country is never taken as the
	// conquest, even if it needs a state too, because it would open the country list first.
	for(auto const cb : c.cb_type_range()) {
		if(!border_claim && ui::is_country_goal(s, cb))
			border_claim = cb;
		if(!conquest && !ui::is_country_goal(s, cb) && ui::is_state_goal(s, cb))
			conquest = cb;
	}
	ASSERT_TRUE(border_claim);
	ASSERT_TRUE(conquest);
	auto* dialog = w.war();
	(void)ui::send_up(w.window, s, ui::diplomacy_action{ui::diplomacy_dialog::declare_war});
	ASSERT_TRUE(dialog->is_visible());

	// A country goal swaps the goal list for the country list; the country list's back withdraws it.
	(void)ui::send_up(dialog->goal_list_window, s, ui::cb_type_selection{border_claim});
	EXPECT_FALSE(dialog->goal_list_window->is_visible());
	EXPECT_TRUE(dialog->country_list_window->is_visible());
	(void)ui::send_up(dialog->country_list_window, s, ui::war_goal_country_choice{});
	// An empty country choice means "back", and it clears the casus belli along with returning to
	// the goal list.
	EXPECT_FALSE(dialog->goal_cb_type);
	EXPECT_FALSE(dialog->ready);
	EXPECT_TRUE(dialog->goal_list_window->is_visible());

	// A plain state goal: cancelling the pick withdraws the casus belli.
	(void)ui::send_up(dialog->goal_list_window, s, ui::cb_type_selection{conquest});
	ui::cancel_state_selection(s);
	// The cancel reaches the dialog through the callback of the running pick, so the casus belli
	// goes even though no message was sent to the dialog.
	EXPECT_FALSE(dialog->goal_cb_type);
	EXPECT_FALSE(dialog->goal_state);
	EXPECT_FALSE(dialog->ready);

	// A pick after a complete choice is cleared by withdrawing it.
	(void)ui::send_up(dialog->goal_list_window, s, ui::cb_type_selection{conquest});
	std::vector<dcon::state_definition_id> states;
	ui::war_goal_states(s, w.player, w.target, conquest, {}, states);
	ASSERT_FALSE(states.empty());
	ASSERT_TRUE(ui::state_selected(s, states.front()));
	ASSERT_TRUE(dialog->ready);
	(void)ui::send_up(dialog->goal_list_window, s, ui::cb_type_selection{});
	// The state has to go together with its casus belli, or it would be left over for the next one
	// chosen.
	EXPECT_FALSE(dialog->goal_state);
	EXPECT_FALSE(dialog->ready);
}

// Ends a pick while the registry has no diplomacy window, then repeats it with the window back.
// The second half proves that the first half's silence came from the missing window.
TEST(diplomacy_actions, a_state_pick_ending_after_the_window_is_gone_reaches_no_dialog) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& c = s.container;
	dcon::cb_type_id conquest;
	for(auto const cb : c.cb_type_range()) {
		if(!conquest && (c.cb_type.type_bits[cb] & military::cb_flag::po_demand_state) != 0)
			conquest = cb;
	}
	ASSERT_TRUE(conquest);
	// Reduced to the one flag, so that choosing the type goes straight to the state pick.
	c.cb_type.type_bits[conquest] = military::cb_flag::po_demand_state;
	auto* dialog = w.war();
	(void)ui::send_up(w.window, s, ui::diplomacy_action{ui::diplomacy_dialog::declare_war});
	(void)ui::send_up(dialog->goal_list_window, s, ui::cb_type_selection{conquest});
	ASSERT_EQ(dialog->goal_cb_type, conquest);
	// The pick's callables find the dialog through the window registry when they run.
	auto* kept = ui::window_of(s, ui::window_id::diplomacy);
	// Only the registry entry is emptied. The window object lives on, so dialog can still be read
	// afterwards, and kept lets the entry be restored.
	test_support::plant_window(s, ui::window_id::diplomacy, nullptr);
	ui::cancel_state_selection(s);
	// Had the cancel reached the dialog, the casus belli would have been cleared, as the last line
	// of the test shows.
	EXPECT_EQ(dialog->goal_cb_type, conquest) << "nothing reached the dialog";
	EXPECT_TRUE(w.posts().empty());
	test_support::plant_window(s, ui::window_id::diplomacy, kept);
	(void)ui::send_up(dialog->goal_list_window, s, ui::cb_type_selection{conquest});
	ui::cancel_state_selection(s);
	EXPECT_FALSE(dialog->goal_cb_type);
}

TEST(diplomacy_actions, fabrication_days_round_up_and_a_fabrication_that_never_progresses_has_none) {
	actions_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	// The test uses the type with index 1, which exists only if there are at least two.
	ASSERT_GE(c.cb_type_size(), 2u);
	dcon::cb_type_id const cb{dcon::cb_type_id::value_base_t(1)};
	auto const p = w.player;
	float const modifier = nations::national_modifier(s, p, sys::national_mod_offsets::cb_generation_speed_modifier);
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct row {
		float speed;
		float base;
		std::optional<int32_t> days;
	};
	// The nation's own modifier m is part of the divisor: (1 + m) x speed x base.
	float const f = 1.0f + modifier;
	// The rows divide by f and rely on the sign of speed alone deciding between days and none, so
	// f has to be above zero.
	ASSERT_GT(f, 0.0f);
	// First row: f x 1/f x 0.5 = 0.5 and 100 / 0.5 = 200 days. Second: 1.3 x 0.5 = 0.65, and 100 /
	// 0.65 is about 153.8, so 154. Zero, negative and NaN divisors give no value. In the last row
	// the divisor is near 1e-40, still above zero, but the quotient is too large for an int32_t
	// and is held at its maximum.
	row const rows[] = {
		{1.0f / f, 0.5f, 200},
		{1.3f / f, 0.5f, int32_t(std::ceil(100.0f / ((1.0f + modifier) * (1.3f / f * 0.5f))))},
		{0.0f, 0.5f, std::nullopt},
		{1.0f, 0.0f, std::nullopt},
		{-1.0f, 0.5f, std::nullopt},
		{nan, 0.5f, std::nullopt},
		{1.0f, nan, std::nullopt},
		{1.0e-30f, 1.0e-10f, std::numeric_limits<int32_t>::max()},
	};
	for(auto const& r : rows) {
		c.cb_type.construction_speed[cb] = r.speed;
		s.defines.cb_generation_base_speed = r.base;
		EXPECT_EQ(ui::fabrication_days(s, p, cb), r.days) << r.speed << " " << r.base;
	}
}

// Checks the dialog's list against the rule for what may be fabricated, then the choice, the
// infamy warning, the record, and how the dialog looks while a fabrication is running.
TEST(diplomacy_actions, the_fabrication_dialog_lists_the_fabricable_types_and_posts_the_chosen_one) {
	actions_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	// The fixture's player is a subject: it may fabricate only against its overlord.
	w.target = c.nation_get_ruler(w.player);
	ASSERT_TRUE(w.target);
	w.select(w.target);
	c.nation.diplomatic_points[w.player] = 100.0f;
	std::vector<dcon::cb_type_id> fabricable;
	// This list is the expected content of the dialog. It is compared below with the sorted types
	// of the rows, so it has to come in ascending order.
	ui::fabricable_cbs(s, w.player, w.target, fabricable);
	ASSERT_FALSE(fabricable.empty()) << "the fixture's conquest may be fabricated";
	EXPECT_TRUE(ui::can_fabricate_any_cb(s, w.player, w.target));

	auto* make_cb = w.button(ui::diplomacy_command::make_cb);
	ASSERT_NE(make_cb, nullptr);
	make_cb->on_update(s);
	ASSERT_FALSE(make_cb->disabled) << w.tooltip_of(*make_cb);
	make_cb->button_action(s);
	auto* dialog = w.window->dialogs.make_cb;
	ASSERT_NE(dialog, nullptr);
	ASSERT_TRUE(dialog->is_visible());
	EXPECT_TRUE(w.posts().empty());

	// Reads the first multiline text in the dialog afresh on each call, because its content
	// changes with the choice. An empty result means that the dialog has no such element.
	auto description = [&] {
		for(auto* m : all_of<ui::multiline_text>(*dialog)) {
			test_support::glyph_text glyphs;
			auto const font = ui::definition_font(m->base_data);
			std::string out;
			for(auto const& ch : m->text_layout.chunks)
				out += glyphs.of(ch, s, font) + " ";
			return out;
		}
		return std::string{};
	};
	ui::button* agree = nullptr;
	for(auto* b : all_of<ui::button>(*dialog))
		if(b->base_data.position_y == 360 && b->base_data.position_x == 60)
			agree = b;
	ASSERT_NE(agree, nullptr);
	EXPECT_FALSE(dialog->selected);
	EXPECT_NE(description().find("Choose"), std::string::npos) << description();
	EXPECT_TRUE(agree->disabled);

	// One visible row per fabricable type; choosing one greys its button and names it in the detail.
	std::vector<ui::tinted_button*> rows;
	// Unused rows stay in the dialog with a hidden parent, so visibility and not mere existence
	// decides what counts as listed.
	for(auto* b : all_of<ui::tinted_button>(*dialog))
		if(b->parent->is_visible() && !b->text.empty())
			rows.push_back(b);
	ASSERT_EQ(rows.size(), fabricable.size());
	std::vector<dcon::cb_type_id> row_types;
	// A row button does not tell its type itself; the row above it answers the query.
	for(auto* r : rows)
		row_types.push_back(ui::query_up<dcon::cb_type_id>(s, r->parent));
	// The rows may be shown in another order than by id, so they are sorted before comparing. For
	// the same reason the chosen type is asked from the row instead of taken from the front of
	// fabricable.
	std::sort(row_types.begin(), row_types.end());
	EXPECT_EQ(row_types, fabricable);
	auto const chosen = ui::query_up<dcon::cb_type_id>(s, rows[0]->parent);
	rows[0]->button_action(s);
	EXPECT_EQ(dialog->selected, chosen);
	EXPECT_TRUE(rows[0]->disabled);
	EXPECT_NE(description().find("days"), std::string::npos) << description();
	EXPECT_FALSE(agree->disabled);

	// The infamy limit tints the row and heads its tooltip.
	c.nation.infamy[w.player] = s.defines.badboy_limit;
	rows[0]->on_update(s);
	EXPECT_NE(rows[0]->color, 0xFFFFFFu);
	EXPECT_EQ(w.tooltip_of(*rows[0]).rfind("Using it would take our infamy past the limit", 0), 0u) << w.tooltip_of(*rows[0]);
	c.nation.infamy[w.player] = 0.0f;
	rows[0]->on_update(s);
	EXPECT_EQ(rows[0]->color, 0xFFFFFFu);

	agree->button_action(s);
	EXPECT_FALSE(dialog->is_visible());
	auto const got = w.posts();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].type, uint8_t(command::command_type::fabricate_cb));
	EXPECT_EQ(got[0].source, w.player);
	auto const d = command::payload_of<command::fabricate_cb_data>(got[0]);
	EXPECT_EQ(d.target, w.target);
	EXPECT_EQ(d.cb, chosen);
	command::execute_command(s, got[0]);
	EXPECT_EQ(c.nation.constructing_cb_type[w.player], chosen);

	// Fabricating already: nothing more is listed, the choice stays and agree stays off.
	(void)ui::send_up(w.window, s, ui::diplomacy_action{ui::diplomacy_dialog::make_cb});
	ASSERT_TRUE(dialog->is_visible());
	// The choice outlives closing and reopening the dialog, so agree must be off because of the
	// running fabrication and not for lack of a choice.
	EXPECT_EQ(dialog->selected, chosen);
	EXPECT_TRUE(agree->disabled);
	// The row's text is not tested here, since any visible row would already be wrong.
	size_t shown = 0;
	for(auto* b : all_of<ui::tinted_button>(*dialog))
		if(b->parent->is_visible())
			++shown;
	EXPECT_EQ(shown, 0u);
}

// Reads the alliance button's tooltip under three sets of AI values and compares each with the
// answer the AI rule itself gives.
TEST(diplomacy_actions, the_alliance_tooltip_shows_each_test_of_the_computers_answer_as_it_stands) {
	actions_world w;
	ASSERT_TRUE(w && w.window && w.target);
	auto& s = w.s();
	auto& c = s.container;
	auto* alliance = w.button(ui::diplomacy_command::alliance);
	ASSERT_NE(alliance, nullptr);
	// The answer lines are about a nation run by the computer, so the target must not count as a
	// person's.
	c.nation.is_player_controlled.set(w.target, false);
	c.nation.infamy[w.target] = 0.0f;
	// A third nation both would count as their rival.
	dcon::nation_id third;
	for(auto n : c.nation_range())
		if(n != w.player && n != w.target && c.nation.owned_province_count[n] != 0)
			third = n;
	ASSERT_TRUE(third);
	// An empty nation id stands for having no rival. what names the row in failure messages.
	struct row {
		std::string_view what;
		bool threatened;
		dcon::nation_id target_rival, player_rival;
		std::vector<std::string_view> shown;
		bool accepts;
	};
	// First row: without a threat the answer is no, even with no rivalry. Second: the player is
	// the target's rival, which fails both rival lines although the threat is there. Third: both
	// have the third nation as rival, so every listed line is met and the answer is yes.
	row const rows[] = {
		{"not threatened", false, {}, {}, {"[unmet] They feel threatened", "[met] Neither of us"}, false},
		{"rivals", true, w.player, {}, {"[met] They feel threatened", "[unmet] Neither of us", "[unmet] We share their rival"}, false},
		{"a shared rival", true, third, third, {"[met] Neither of us", "[met] We share their rival"}, true},
	};
	// Each row writes all three values, so nothing carries over from the row before.
	for(auto const& r : rows) {
		c.nation.ai_is_threatened.set(w.target, r.threatened);
		c.nation.ai_rival[w.target] = r.target_rival;
		c.nation.ai_rival[w.player] = r.player_rival;
		auto const tip = w.tooltip_of(*alliance);
		for(auto const& line : r.shown)
			EXPECT_NE(tip.find(line), std::string::npos) << r.what << ": " << line << " in " << tip;
		// The ways to a yes follow every line that must hold.
		EXPECT_LT(tip.find("Neither of us"), tip.find("Any of the following")) << r.what;
		// A missing phrase gives npos, the largest value. The comparison above would then still
		// pass, but this one fails, so the two together also prove that the heading is there.
		EXPECT_LT(tip.find("Any of the following"), tip.find("We share their rival")) << r.what;
		// The answering nation comes first and the asking one second. This ties the tooltip's
		// lines to the rule that really decides.
		EXPECT_EQ(ai::will_accept_alliance(s, w.target, w.player), r.accepts) << r.what;
	}
}

} // namespace

} // namespace windows_diplomacy_actions_test
