// The game menu in game and in the nation-picking scene: its pages, saving, and the menu that the
// escape key makes on first use.
#include <gtest/gtest.h>

#include <vector>

#include "commands/commands.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/windows/menus/main_menu.hpp"
#include "tests/support/window_world.hpp"
#include "text/shaping.hpp"

namespace menus_test {

namespace {

// Drives the game menu by calling its buttons' button_action directly, then reads the results from
// the command queue, the pages' visibility and the laid-out label text. In game the menu is opened
// as a window of the world, while in the nation-picking scene the UI roots must be created first,
// because the menu hangs under one of them. The helper type drains the queue and finds typed
// children, and each test builds its own world from it.
struct menu_world : test_support::window_world {
	// Pops until the queue reports empty, so a second call returns just what was posted since the
	// first.
	std::vector<command::command_record> posted() {
		std::vector<command::command_record> out;
		command::command_record r;
		while(s().command_queue.pop(r))
			out.push_back(r);
		return out;
	}
	// The result is null both when no child has the name and when the child is of another type, so
	// callers check it before use.
	template<typename T>
	T* child(ui::element& in, std::string_view name) {
		return dynamic_cast<T*>(in.find_child_by_name(s(), name));
	}
};

TEST(main_menu, saves_with_and_without_quitting_and_shows_its_pages) {
	menu_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* menu = dynamic_cast<ui::main_menu_window*>(w.open(ui::window_id::main_menu));
	ASSERT_NE(menu, nullptr);
	ASSERT_NE(menu->options_menu, nullptr);
	EXPECT_FALSE(menu->options_menu->is_visible());
	auto* save = w.child<ui::save_game_button>(*menu, "save");
	auto* save_and_exit = w.child<ui::save_game_button>(*menu, "save_and_exit");
	auto* settings = w.child<ui::main_menu_page_button>(*menu, "settings");
	auto* messages = w.child<ui::main_menu_page_button>(*menu, "message_settings");
	ASSERT_NE(save, nullptr);
	ASSERT_NE(save_and_exit, nullptr);
	ASSERT_NE(settings, nullptr);
	ASSERT_NE(messages, nullptr);
	// The order of the two presses matters: the loop below compares the quit flag with the
	// record's index, so record 0 must be the plain save (flag 0) and record 1 the save that quits
	// (flag 1).
	save->button_action(s);
	save_and_exit->button_action(s);
	auto const posted = w.posted();
	ASSERT_EQ(posted.size(), 2u);
	for(size_t i = 0; i < 2; ++i) {
		EXPECT_EQ(posted[i].type, uint8_t(command::command_type::save_game));
		EXPECT_EQ(posted[i].source, s.local_player_nation);
		EXPECT_EQ(posted[i].data[0], uint8_t(i)) << "the quit flag";
	}
	// The settings page already counts as the active one before any press, although its panel
	// stays hidden until the button is pressed.
	EXPECT_TRUE(settings->is_active(s));
	settings->button_action(s);
	EXPECT_TRUE(menu->options_menu->is_visible());
	settings->button_action(s);
	EXPECT_TRUE(menu->options_menu->is_visible()) << "twice leaves the settings shown";
	messages->button_action(s);
	EXPECT_FALSE(menu->options_menu->is_visible());
	EXPECT_TRUE(messages->is_active(s));
	EXPECT_FALSE(settings->is_active(s));
}

TEST(main_menu, the_nation_picking_menu_offers_no_saving_and_escape_makes_it_once) {
	menu_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	ui::create_ui_roots(s);
	ASSERT_NE(s.ui_data.nation_picker_root.get(), nullptr);
	ui::show_main_menu(s);
	auto* menu = dynamic_cast<ui::main_menu_window*>(ui::window_of(s, ui::window_id::frontend_main_menu));
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->parent, s.ui_data.nation_picker_root.get());
	EXPECT_TRUE(menu->is_visible());
	for(auto const name : {"save", "save_and_exit", "message_settings"}) {
		auto* b = w.child<ui::disabled_menu_button>(*menu, name);
		ASSERT_NE(b, nullptr) << name;
		EXPECT_TRUE(b->disabled);
		// Calls the action despite the disabled flag; the empty queue checked after the loop shows
		// that the action itself posts nothing.
		b->button_action(s);
	}
	EXPECT_TRUE(w.posted().empty());
	menu->set_visible(s, false);
	// The second call must find the hidden window and show it again; the same pointer as before
	// proves that no second menu was made.
	ui::show_main_menu(s);
	EXPECT_EQ(ui::window_of(s, ui::window_id::frontend_main_menu), menu) << "made once";
	EXPECT_TRUE(menu->is_visible());
}

// The six buttons show their labels: the program's English texts, laid out on one line with the
// menu's font, which the fixture's bitmap fonts have (read from the world's folder), dark on the
// light button sprite.
TEST(main_menu, the_six_buttons_lay_out_their_labels_in_a_real_font) {
	// Declared before the world, so it is in force while the world is built and, as locals are
	// destroyed in reverse order, until the world is gone.
	test_support::in_folder const here(test_support::data_path("mini_world"));
	menu_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* menu = w.open(ui::window_id::main_menu);
	ASSERT_NE(menu, nullptr);
	struct row {
		char const* name;
		char const* label;
	};
	row const rows[] = {{"settings", "Settings"}, {"message_settings", "Message settings"}, {"save", "Save"},
		{"save_and_exit", "Save and quit"}, {"exit", "Quit"}, {"close_button", "Close"}};
	for(auto const& r : rows) {
		auto* b = w.child<ui::button>(*menu, r.name);
		ASSERT_NE(b, nullptr) << r.name;
		EXPECT_EQ(b->text, r.label) << r.name;
		auto const font = b->base_data.data.button.font;
		EXPECT_GT(text::line_height(s, font), 0.0f) << r.name << ": no font";
		// Summed over the chunks, so a label without chunks stays at 0 and fails the first check,
		// while one too long for its button fails the second.
		float width = 0.0f;
		for(auto const& c : b->text_layout.chunks)
			width += float(c.width);
		EXPECT_GT(width, 0.0f) << r.name << ": nothing laid out";
		EXPECT_LE(width, float(b->base_data.size_x)) << r.name;
		EXPECT_TRUE(b->black_text) << r.name << ": a light button's label is drawn dark";
	}
}

} // namespace

} // namespace menus_test
