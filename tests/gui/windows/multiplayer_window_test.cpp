// The multiplayer window: what its chat entry sends for a typed text, and the window in game and in
// the front end (players, kick buttons, the back button, the Tab key) on the fixture world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interface/interface_members.hpp"
#include "core/network/network_state.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/roots.hpp"
#include "gui/windows/frontend/multiplayer_window.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"
#include "text/layout.hpp"
#include "text/names.hpp"

namespace multiplayer_window_test {

namespace {

// The fixture world's identity with the tag, and the nation holding it.
dcon::nation_id holder_of(sys::state const& s, char const* tag) {
	auto const code = nations::tag_to_identifying_int(tag[0], tag[1], tag[2]);
	for(uint32_t i = 0; i < s.container.national_identity_size(); ++i) {
		auto const id = dcon::national_identity_id::from_index(int32_t(i));
		if(s.container.national_identity.identifying_int[id] == code)
			return s.container.identity_holder.nation[id];
	}
	return {};
}

TEST(multiplayer_window, the_chat_entry_trims_finds_the_target_and_cuts_pieces) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const arn = holder_of(s, "ARN");
	ASSERT_TRUE(arn);
	std::string const hundred(100, 'x');
	// 41 letters, a space, then 10: the space at the 42nd byte is past the first piece's room.
	std::string const forty_one = std::string(41, 'a') + " " + std::string(10, 'b');
	// A space as the 41st byte counts: the piece ends before it.
	std::string const space_at_41 = std::string(40, 'a') + " " + std::string(10, 'b');
	struct chat_case {
		std::string typed;
		dcon::nation_id target;
		std::vector<std::string> pieces;
	};
	std::vector<chat_case> const cases = {
		{ "  \t hello there \r\n", {}, { "hello there" } },
		{ " \t\r\n ", {}, {} },
		{ "", {}, {} },
		{ hundred, {}, { std::string(41, 'x'), std::string(41, 'x'), std::string(18, 'x') } },
		{ "@ARN hello", arn, { "@ARN hello" } },
		{ "@arn hello", {}, { "@arn hello" } },
		{ "@QQZ hello", {}, { "@QQZ hello" } },
		{ "@ARN", {}, { "@ARN" } }, // four characters in all: never a target
		{ "@AR", {}, { "@AR" } },
		{ forty_one, {}, { std::string(41, 'a'), std::string(10, 'b') } },
		{ space_at_41, {}, { std::string(40, 'a'), std::string(10, 'b') } },
		{ "one two   three", {}, { "one two   three" } },
	};
	for(auto const& c : cases) {
		auto const plan = ui::plan_chat_message(s, c.typed);
		EXPECT_EQ(plan.target, c.target) << '"' << c.typed << '"';
		EXPECT_EQ(plan.pieces, c.pieces) << '"' << c.typed << '"';
	}
	// A run without a space is cut where a character starts, so that every piece is whole text:
	// é takes two bytes, € three, U+1F600 four.
	auto times = [](std::string_view s, int n) {
		std::string out;
		for(int i = 0; i < n; ++i)
			out += s;
		return out;
	};
	std::string const e_acute = "\xC3\xA9";
	std::string const euro = "\xE2\x82\xAC";
	std::string const smile = "\xF0\x9F\x98\x80";
	std::vector<chat_case> const wide_cases = {
		{ times(e_acute, 30), {}, { times(e_acute, 20), times(e_acute, 10) } },          // 41 bytes would halve the 21st
		{ "a" + times(e_acute, 30), {}, { "a" + times(e_acute, 20), times(e_acute, 10) } }, // 41 bytes end a character
		{ times(euro, 14), {}, { times(euro, 13), euro } },
		{ times(smile, 11), {}, { times(smile, 10), smile } },
		{ times(e_acute, 19) + " " + times(e_acute, 19), {}, { times(e_acute, 19), times(e_acute, 19) } },
		{ "@ARN " + times(euro, 13), arn, { "@ARN", times(euro, 13) } }, // the space is the last that fits
		{ "@ARN" + times(euro, 13), arn, { "@ARN" + times(euro, 12), euro } },
	};
	for(auto const& c : wide_cases) {
		auto const plan = ui::plan_chat_message(s, c.typed);
		EXPECT_EQ(plan.target, c.target) << '"' << c.typed << '"';
		EXPECT_EQ(plan.pieces, c.pieces) << '"' << c.typed << '"';
	}
	// Words longer than a piece among spaces: each piece breaks before the last space that fits.
	std::string const words = std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c');
	auto const plan = ui::plan_chat_message(s, words);
	EXPECT_EQ(plan.pieces, (std::vector<std::string>{ std::string(30, 'a'), std::string(30, 'b'), std::string(30, 'c') }));
}

ui::multiplayer_lobby_window* lobby_window(sys::state& s, ui::window_id id) {
	return dynamic_cast<ui::multiplayer_lobby_window*>(ui::window_of(s, id));
}

using test_support::all_of;

TEST(multiplayer_window, in_game_it_lists_the_players_and_tab_toggles_it_with_the_chat_entry) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::build_ingame_ui(s);
	// The in-game root made both: the chat list over the map and the multiplayer window, hidden in
	// single player.
	auto* chat = ui::window_of(s, ui::window_id::chat);
	ASSERT_NE(dynamic_cast<ui::ingame_chat_list*>(chat), nullptr);
	EXPECT_EQ(chat->test_mouse(s, 5, 5, ui::mouse_probe::click), ui::message_result::unseen);
	auto* window = lobby_window(s, ui::window_id::ingame_lobby);
	ASSERT_NE(window, nullptr);
	ASSERT_NE(window->chat, nullptr);
	ASSERT_NE(window->chat_entry, nullptr);
	EXPECT_FALSE(window->is_visible());

	// Tab shows it, in front, with the keyboard in the entry; Tab in the entry hides it and lets go.
	s.current_scene.toggle_chat(s);
	EXPECT_TRUE(window->is_visible());
	EXPECT_EQ(s.ui_data.edit_target, window->chat_entry);
	EXPECT_EQ(s.ui_data.root->child_at(0), window);
	window->chat_entry->on_key_down(s, ::window::vk::tab, sys::key_modifiers::none);
	EXPECT_FALSE(window->is_visible());
	EXPECT_EQ(s.ui_data.edit_target, nullptr);
	s.current_scene.toggle_chat(s);
	EXPECT_TRUE(window->is_visible());
	EXPECT_EQ(s.ui_data.edit_target, window->chat_entry);

	// Single player: the player's row alone, named "player", its kick button disabled; the back
	// button works in game.
	auto const player = s.local_player_nation;
	s.container.nation.is_player_controlled.set(player, true);
	window->dispatch_update(s);
	auto lists = all_of<ui::multiplayer_player_list>(*window);
	ASSERT_EQ(lists.size(), 1u);
	EXPECT_EQ(lists[0]->items, (std::vector<dcon::nation_id>{ player }));
	auto const& rows = lists[0]->rows;
	ASSERT_GE(rows.size(), 2u);
	EXPECT_TRUE(rows[0]->is_visible());
	EXPECT_FALSE(rows[1]->is_visible());
	auto names = all_of<ui::player_name_text>(*rows[0]);
	ASSERT_EQ(names.size(), 1u);
	EXPECT_EQ(names[0]->text, text::key_name_to_plain_string(s, "player"));
	auto kicks = all_of<ui::kick_player_button>(*rows[0]);
	ASSERT_EQ(kicks.size(), 1u);
	EXPECT_TRUE(kicks[0]->disabled);
	auto backs = all_of<ui::back_to_lobby_button>(*window);
	ASSERT_EQ(backs.size(), 1u);
	EXPECT_FALSE(backs[0]->disabled);
	EXPECT_EQ(backs[0]->text, "Back to lobby");
}

TEST(multiplayer_window, in_the_lobby_the_front_ends_instance_disables_the_back_button) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::create_ui_roots(s);
	ui::switch_scene(s, ui::scene_id::nation_picking);
	s.current_scene.toggle_chat(s);
	auto* window = lobby_window(s, ui::window_id::frontend_chat);
	ASSERT_NE(window, nullptr);
	EXPECT_NE(window, lobby_window(s, ui::window_id::ingame_lobby));
	EXPECT_TRUE(window->is_visible());
	EXPECT_EQ(s.ui_data.edit_target, window->chat_entry);
	auto backs = all_of<ui::back_to_lobby_button>(*window);
	ASSERT_EQ(backs.size(), 1u);
	EXPECT_TRUE(backs[0]->disabled);
	EXPECT_EQ(test_support::tooltip_of(s, *backs[0]), "The players are in the lobby already.");
}

} // namespace

} // namespace multiplayer_window_test
