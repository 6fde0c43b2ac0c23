// The message handling levels: the level each byte shows, the left and right cycles, and a row's
// button that edits its array's byte, announces the change and asks for a refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/settings/user_settings.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/menus/main_menu.hpp"
#include "gui/windows/messages/message_handling.hpp"
#include "gui/windows/messages/message_settings.hpp"
#include "tests/support/answering.hpp"
#include "tests/support/window_world.hpp"

namespace message_handling_test {

namespace {

TEST(message_handling, each_byte_shows_its_level_and_cycles_both_ways) {
	struct row {
		uint8_t byte;
		ui::message_level level;
		int32_t frame;
		uint8_t left, right;
	};
	// Bytes that show the same level step to the same neighbours, whatever their exact bits: 4, 6
	// and 15 all show pause and go left to 0 and right to 11. For 0xF8 the low four bits give 8,
	// so it acts as sound and steps left to 9, with the high bits dropped from the result.
	row const rows[] = {
		{0, ui::message_level::ignore, 0, 8, 15},
		{8, ui::message_level::sound, 4, 9, 0},
		{9, ui::message_level::log, 1, 11, 8},
		{1, ui::message_level::log, 1, 11, 8}, // log only, as the spectator setting writes it
		{11, ui::message_level::popup, 2, 15, 9},
		{15, ui::message_level::pause, 3, 0, 11},
		{4, ui::message_level::pause, 3, 0, 11},
		{6, ui::message_level::pause, 3, 0, 11},
		{0xF8, ui::message_level::sound, 4, 9, 0}, // the other bits are not kept
		{0xF0, ui::message_level::ignore, 0, 8, 15},
	};
	for(auto const& r : rows) {
		EXPECT_EQ(ui::displayed_level(r.byte), r.level) << int(r.byte);
		EXPECT_EQ(ui::level_frame(ui::displayed_level(r.byte)), r.frame) << int(r.byte);
		EXPECT_EQ(ui::next_level_byte(r.byte), r.left) << int(r.byte);
		EXPECT_EQ(ui::previous_level_byte(r.byte), r.right) << int(r.byte);
	}
	// Five steps close the circle 0, 8, 9, 11, 15 from any of its members. Bytes such as 1 are
	// left out because stepping never leads back to them: 1 goes left to 11, 15, 0, 8 and ends at
	// 9.
	for(uint8_t start : {uint8_t(0), uint8_t(8), uint8_t(9), uint8_t(11), uint8_t(15)}) {
		uint8_t left = start, right = start;
		for(int i = 0; i < 5; ++i) {
			left = ui::next_level_byte(left);
			right = ui::previous_level_byte(right);
		}
		EXPECT_EQ(left, start);
		EXPECT_EQ(right, start);
	}
}

// Parent for the button under test: it counts the change announcements and leaves other messages
// to the answering base, which replies with the row given to set().
struct settings_row : test_support::answering<ui::message_setting_row> {
	int32_t changes = 0;
	ui::message_result on_message(sys::state& s, ui::typed_payload& p) override {
		if(p.holds<ui::message_settings_changed>()) {
			++changes;
			return ui::message_result::consumed;
		}
		return answering::on_message(s, p);
	}
};

TEST(message_handling, a_rows_button_edits_its_own_array_and_announces_the_change) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	settings_row row;
	// The button learns which setting it edits from its parent, so this id selects byte 7 in the
	// arrays below.
	row.set(ui::message_setting_row{7});
	ui::other_message_handling_button button;
	button.parent = &row;
	auto& settings = s.user_settings;
	// The two arrays start with different values, and the second is checked after the press, so a
	// write to the wrong array would show.
	settings.other_message_settings[7] = 1;
	settings.self_message_settings[7] = 0;
	s.ui_refresh_requested.store(0);
	button.on_update(s);
	EXPECT_EQ(button.frame, 1);
	// A left press takes the next level: 1 shows as log, so it becomes 11, the popup level.
	button.button_action(s);
	EXPECT_EQ(settings.other_message_settings[7], 11);
	EXPECT_EQ(settings.self_message_settings[7], 0) << "only its own array";
	EXPECT_EQ(row.changes, 1);
	EXPECT_EQ(s.ui_refresh_requested.load(), 1);
	(void)button.on_rbutton_down(s, 0, 0, sys::key_modifiers::none);
	// The right button goes the other way, from 11 back to 9, and not to the 1 it started from.
	EXPECT_EQ(settings.other_message_settings[7], 9);
	button.button_shift_action(s);
	EXPECT_EQ(settings.other_message_settings[7], 9) << "shift only sounds";
	EXPECT_EQ(row.changes, 2);
	// An id past the array touches nothing.
	row.set(ui::message_setting_row{100000});
	button.button_action(s);
	EXPECT_EQ(row.changes, 2);
	// The row is a local object that the button merely points to; the link is dropped while both
	// still exist.
	button.parent = nullptr;
}

TEST(message_settings, presets_the_list_and_writing_the_file_only_after_a_change) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* menu = dynamic_cast<ui::main_menu_window*>(w.open(ui::window_id::main_menu));
	ASSERT_NE(menu, nullptr);
	auto* settings = dynamic_cast<ui::message_settings_window*>(menu->message_settings);
	ASSERT_NE(settings, nullptr) << "the in-game menu makes the message settings beside itself";
	EXPECT_FALSE(settings->is_visible());
	EXPECT_EQ(settings->parent, s.ui_data.root.get());
	// The menu's page shows it; the list holds every setting, the last the failed autosave.
	auto* page = dynamic_cast<ui::main_menu_page_button*>(menu->find_child_by_name(s, "message_settings"));
	ASSERT_NE(page, nullptr);
	page->button_action(s);
	EXPECT_TRUE(settings->is_visible());
	auto* list = dynamic_cast<ui::message_settings_listbox*>(settings->find_child_by_name(s, "message_settings_items"));
	ASSERT_NE(list, nullptr);
	// The list's items are indices into the key table, which is how the last one is turned into
	// its name below.
	ASSERT_EQ(list->items.size(), 104u);
	EXPECT_EQ(ui::message_setting_keys[list->items.back().value], "bmsg_autosave_failed");
	// Spectator: log only for the own nation, nothing for the others; the defaults come back whole.
	auto& us = s.user_settings;
	// Kept to show that the reset restores the message arrays and leaves the other user settings
	// alone.
	float const volume = us.master_volume;
	ui::spectator_message_settings(s);
	EXPECT_TRUE(std::all_of(us.self_message_settings.begin(), us.self_message_settings.end(), [](uint8_t b) { return b == 1; }));
	EXPECT_TRUE(std::all_of(us.other_message_settings.begin(), us.other_message_settings.end(), [](uint8_t b) { return b == 0; }));
	ui::reset_message_settings(s);
	sys::user_settings const defaults{};
	EXPECT_EQ(us.self_message_settings, defaults.self_message_settings);
	EXPECT_EQ(us.interesting_message_settings, defaults.interesting_message_settings);
	EXPECT_FLOAT_EQ(us.master_volume, volume);
	// Hiding without a change writes nothing; after one, the file once.
	auto const file = w.home.dir.path() / "data/Sorvelin Engine/user_settings.dat";
	// Removing a file that does not exist is no error, so this works whether or not an earlier
	// step wrote one.
	std::filesystem::remove(file);
	// The window was shown by the menu's page button, so this is a real hide. The presets above
	// changed the settings without sending the window an announcement, so nothing is written.
	settings->set_visible(s, false);
	EXPECT_FALSE(std::filesystem::exists(file));
	settings->set_visible(s, true);
	// The same announcement that a row's button makes after an edit; the window consumes it and
	// remembers that there is something to write.
	ui::typed_payload changed(ui::message_settings_changed{});
	EXPECT_EQ(settings->on_message(s, changed), ui::message_result::consumed);
	settings->set_visible(s, false);
	EXPECT_TRUE(std::filesystem::exists(file));
	// Writing clears the mark, so another hide without a new change has nothing to save.
	EXPECT_FALSE(settings->changed);
}

} // namespace

} // namespace message_handling_test
