// The options window: the UI scale and autosave steppers with their bounds, the setting
// checkboxes, the pages chosen by tabs, and the settings file written on hiding after a change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "gui/elements/scrollbar.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/locales.hpp"

#include "gui/elements/texts.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/menus/main_menu.hpp"
#include "gui/windows/menus/options_window.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"

namespace options_test {

namespace {

// Both step functions are pure lookups, so this test needs no world. At an end of the table a step
// returns its argument unchanged, which lets a caller see that nothing moves. A scale need not be
// a table entry: from 1.1 the step down gives 1.0, but the step up gives 1.5 and passes over 1.25.
TEST(options, the_ui_scale_steps_along_its_table) {
	struct row {
		// The two results are each taken from scale itself; they are not steps made one after the
		// other.
		float scale, down, up;
	};
	row const rows[] = {
		{1.0f, 0.75f, 1.25f},
		{0.25f, 0.25f, 0.3f},  // left is at its end
		{2.5f, 2.0f, 3.0f},
		{3.0f, 2.5f, 3.0f},    // right is at its end
		{1.1f, 1.0f, 1.5f},    // between entries right skips one
		{3.5f, 2.5f, 3.5f},    // past the table left comes back to 2.5
	};
	for(auto const& r : rows) {
		EXPECT_FLOAT_EQ(ui::ui_scale_step_down(r.scale), r.down) << r.scale;
		EXPECT_FLOAT_EQ(ui::ui_scale_step_up(r.scale), r.up) << r.scale;
	}
}

// A window_world with the main menu opened and its options menu and first page at hand.
// ASSERT_TRUE on it speaks for the world alone: menu and page stay null if a window is absent or
// has another type, so a test must assert them, or a control found through them, before use.
struct options_world : test_support::window_world {
	ui::settings_menu_window* menu = nullptr;
	ui::element* page = nullptr;
	// Fatal gtest assertions cannot stand in a constructor, so each step that fails leaves a null
	// pointer for the test to find.
	options_world() {
		if(!*this)
			return;
		auto* main = dynamic_cast<ui::main_menu_window*>(open(ui::window_id::main_menu));
		menu = main ? dynamic_cast<ui::settings_menu_window*>(main->options_menu) : nullptr;
		page = menu ? menu->pages[0] : nullptr;
	}
	template<typename T = ui::button>
	T* control(std::string_view name) {
		// Looks on the first page without changing which page is shown. The result is null both
		// for an unknown name and for an element that is not a T.
		return page ? dynamic_cast<T*>(page->find_child_by_name(s(), name)) : nullptr;
	}
	// A control of any page, with its page shown (the menu updates only the page it shows).
	template<typename T = ui::button>
	T* any(std::string_view name) {
		// Pages are searched in order and the first one with the name wins, even if its element is
		// not a T; the result is then null although the page was switched. Because each successful
		// lookup shows its page, the last one decides which page the later updates reach. Look a
		// control up again, or last, when its texts or greying are to be checked.
		if(!menu)
			return nullptr;
		for(uint8_t i = 0; i < menu->pages.size(); ++i) {
			auto* e = menu->pages[i] ? menu->pages[i]->find_child_by_name(s(), name) : nullptr;
			if(!e)
				continue;
			menu->show_tab(s(), i);
			return dynamic_cast<T*>(e);
		}
		return nullptr;
	}
	// Presses the button as often as asked, after an update each time as the menu does.
	void press(ui::button& b, int times = 1) {
		// The update before each press sets the disabled flag from the present setting, and a
		// greyed button does not act. Without it a run of presses could step past a bound on a
		// stale flag. The update after the loop brings texts and flags in line with the last
		// press.
		for(int i = 0; i < times; ++i) {
			menu->dispatch_update(s());
			b.button_action(s());
		}
		menu->dispatch_update(s());
	}
};

TEST(options, steppers_stop_at_their_bounds_and_checkboxes_flip_their_byte) {
	options_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.menu, nullptr);
	ASSERT_NE(w.page, nullptr);
	auto& s = w.s();
	auto* left = w.control("auto_save_left");
	auto* right = w.control("auto_save_right");
	auto* value = w.control<ui::simple_text>("auto_save_value");
	ASSERT_NE(left, nullptr);
	ASSERT_NE(right, nullptr);
	ASSERT_NE(value, nullptr);
	// 3 is the upper bound, so after the update the right button is greyed while the left one can
	// still step to 2.
	s.user_settings.autosaves = 3;
	w.menu->dispatch_update(s);
	EXPECT_TRUE(right->disabled);
	right->button_action(s);
	EXPECT_EQ(s.user_settings.autosaves, 3) << "a step at its bound does nothing";
	// A step that does nothing must not mark the settings as changed either, since that mark is
	// what makes hiding the menu write the file.
	EXPECT_FALSE(w.menu->settings_changed);
	left->button_action(s);
	EXPECT_EQ(s.user_settings.autosaves, 2);
	EXPECT_TRUE(w.menu->settings_changed);
	// No update is asked for between the press and this line, so the step itself has to bring the
	// text up to date.
	EXPECT_EQ(value->text, "Monthly") << "monthly, in the world's own text";
	s.user_settings.autosaves = 9; // a damaged file
	w.menu->dispatch_update(s);
	EXPECT_EQ(value->text, "???");
	// A value out of range is stepped from where it stands, 9 to 8, and is not first pulled back
	// to the bound of 3.
	left->button_action(s);
	EXPECT_EQ(s.user_settings.autosaves, 8);
	auto* scale_right = w.control("ui_scale_right");
	ASSERT_NE(scale_right, nullptr);
	s.user_settings.ui_scale = 1.0f;
	scale_right->button_action(s);
	EXPECT_FLOAT_EQ(s.user_settings.ui_scale, 1.25f);
	auto* spoilers = w.control<ui::checkbox>("spoilers_checkbox");
	ASSERT_NE(spoilers, nullptr);
	s.user_settings.spoilers = 0;
	// The checkbox reads the setting byte when asked, so its state is right without an update.
	EXPECT_FALSE(spoilers->is_active(s));
	spoilers->button_action(s);
	EXPECT_EQ(s.user_settings.spoilers, 1);
	EXPECT_TRUE(spoilers->is_active(s));
}

// Every value of the first page ("1.00", "Every year", "English") is named by a text on its line.
TEST(options, every_value_of_the_first_page_has_a_name_on_its_line) {
	options_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.page, nullptr);
	auto& s = w.s();
	w.menu->set_visible(s, true);
	w.menu->show_tab(s, 0);
	w.page->dispatch_update(s);
	std::vector<ui::simple_text*> texts;
	// Walks the page's direct children until child_at returns null; texts nested deeper are not
	// collected.
	for(int32_t i = 0; auto* e = w.page->child_at(i); ++i)
		if(auto* t = dynamic_cast<ui::simple_text*>(e); t && t->is_visible())
			texts.push_back(t);
	int32_t values = 0;
	for(auto* v : texts) {
		// The element's name comes from its definition, not from the text it shows, so the
		// "_value" ending is found whatever the language.
		auto const name = std::string(s.to_string_view(dcon::text_key(v->base_data.name)));
		if(!name.ends_with("_value"))
			continue;
		++values;
		bool named = false;
		// Two texts share a line when their vertical spans overlap. The comparisons are strict, so
		// spans that merely touch do not count: a value at y 100 with height 20 ends at 120, and a
		// text starting at 120 is on the next line. Empty texts and those containing "bramo_" do
		// not count as names.
		for(auto* t : texts)
			named = named || (t != v && !t->text.empty() && t->base_data.position_y < v->base_data.position_y + v->base_data.size_y &&
					v->base_data.position_y < t->base_data.position_y + t->base_data.size_y && t->text.find("bramo_") == std::string::npos);
		EXPECT_TRUE(named) << name << " shows \"" << v->text << "\" with no name beside it";
	}
	// Without this count the test would pass on a page where no value was found.
	EXPECT_EQ(values, 3);
}

TEST(options, tabs_choose_the_page_and_hiding_after_a_change_writes_the_file) {
	options_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.menu, nullptr);
	auto& s = w.s();
	ASSERT_NE(w.menu->pages[1], nullptr);
	EXPECT_FALSE(w.menu->pages[1]->is_visible());
	auto* tab2 = dynamic_cast<ui::settings_menu_tab_button*>(w.menu->find_child_by_name(s, "sub_menu_tab_2"));
	ASSERT_NE(tab2, nullptr);
	w.menu->set_visible(s, true);
	tab2->button_action(s);
	EXPECT_TRUE(tab2->is_active(s));
	EXPECT_TRUE(w.menu->pages[1]->is_visible());
	EXPECT_FALSE(w.menu->pages[0]->is_visible());
	auto const file = w.home.dir.path() / "data/Sorvelin Engine/user_settings.dat";
	// Any earlier file has to go first, or its presence would be taken for a write. Removing a
	// file that does not exist is no error.
	std::filesystem::remove(file);
	w.menu->set_visible(s, false);
	// Choosing a tab is not a change of settings, so the tab press above must not cause a write.
	EXPECT_FALSE(std::filesystem::exists(file)) << "no change, no write";
	w.menu->set_visible(s, true);
	// This is the message that marks the settings as changed; sending it directly tests the write
	// apart from any one control.
	ui::typed_payload changed(ui::setting_changed{0});
	EXPECT_EQ(w.menu->on_message(s, changed), ui::message_result::consumed);
	w.menu->set_visible(s, false);
	EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(options, map_and_graphics_steppers_keep_their_bounds_and_wrap_where_they_wrap) {
	options_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.menu, nullptr);
	auto& s = w.s();
	auto& u = s.user_settings;
	auto* proj_left = w.any("projection_left");
	auto* proj_right = w.any("projection_right");
	auto* proj_value = w.any<ui::simple_text>("projection_value");
	ASSERT_TRUE(proj_left && proj_right && proj_value);
	// The projection's left button steps forward, its right one back; a damaged value comes back in.
	struct projection_case {
		uint8_t start;
		bool left;
		uint8_t after;
	};
	// The cycle has three values, so left goes 1, 2, 0, 1. The out of range value is not simply
	// reduced by remainder: from 7 that would give 8 mod 3 = 2 on the left and 6 mod 3 = 0 on the
	// right, while the expected results are the first value, 0, and the last, 2.
	projection_case const projections[] = {{1, true, 2}, {2, true, 0}, {0, true, 1}, {1, false, 0}, {0, false, 2},
		{2, false, 1}, {7, true, 0}, {7, false, 2}};
	for(auto const& c : projections) {
		u.map_projection = c.start;
		w.press(c.left ? *proj_left : *proj_right);
		// The byte is cast to int because a stream would print a uint8_t as a character.
		EXPECT_EQ(u.map_projection, c.after) << int(c.start) << (c.left ? " left" : " right");
		// A setting that wraps has no end, so neither button is greyed at any value.
		EXPECT_FALSE(proj_left->disabled);
		EXPECT_FALSE(proj_right->disabled);
	}
	u.map_projection = 7;
	w.menu->dispatch_update(s);
	EXPECT_EQ(proj_value->text, "Globe") << "an unknown projection shows the globe";
	auto* zoom_value = w.any<ui::simple_text>("zoom_mode_value");
	ASSERT_NE(zoom_value, nullptr);
	u.zoom_mode = 9;
	w.menu->dispatch_update(s);
	EXPECT_EQ(zoom_value->text, "???");

	// Gamma in single precision: five steps down end just below 0.5; up it passes 2.4999998 and
	// goes once more.
	auto* gamma_left = w.any("gamma_left");
	auto* gamma_right = w.any("gamma_right");
	auto* gamma_value = w.any<ui::simple_text>("gamma_value");
	ASSERT_TRUE(gamma_left && gamma_right && gamma_value);
	u.gamma = 1.0f;
	w.press(*gamma_left, 5);
	// The bound is tested with an ordering, not equality: the rounded sum misses 0.5 slightly, and
	// an equality test would let the value run on. The label rounds to two digits and hides the
	// difference.
	EXPECT_TRUE(gamma_left->disabled);
	EXPECT_LT(u.gamma, 0.5f);
	EXPECT_EQ(gamma_value->text, "0.50");
	// A sixth step would reach about 0.4; the range checked below shows that the value stayed.
	w.press(*gamma_left);
	EXPECT_LT(u.gamma, 0.5f);
	EXPECT_GT(u.gamma, 0.49f) << "a greyed button does not act";
	u.gamma = 1.0f;
	// Fifteen steps of 0.1 should make 2.5 but fall just short, so the button is still live and
	// one more press is taken. The bound is tested before a step, which is why the value ends at
	// 2.60.
	w.press(*gamma_right, 15);
	EXPECT_FALSE(gamma_right->disabled);
	EXPECT_LT(u.gamma, 2.5f);
	w.press(*gamma_right);
	EXPECT_TRUE(gamma_right->disabled);
	EXPECT_EQ(gamma_value->text, "2.60");

	// Blur moves from 1.0 to exactly 1.25 (shown 0 to 16); with antialiasing off both are greyed.
	auto* blur_left = w.any("gaussianblur_left");
	auto* blur_right = w.any("gaussianblur_right");
	auto* blur_value = w.any<ui::simple_text>("gaussianblur_value");
	auto* aa_left = w.any("antialiasing_left");
	auto* aa_right = w.any("antialiasing_right");
	ASSERT_TRUE(blur_left && blur_right && blur_value && aa_left && aa_right);
	// Antialiasing must be on here, because at level 0 the blur buttons are greyed and the presses
	// would do nothing.
	u.antialias_level = 4;
	u.gaussianblur_level = 1.0f;
	w.press(*blur_right, 32);
	// 1.0 and 1.25 are exact in binary, so plain equality holds where gamma needed ranges. The
	// label scales the distance from 1.0: 0.25 x 64 = 16.
	EXPECT_EQ(u.gaussianblur_level, 1.25f);
	EXPECT_TRUE(blur_right->disabled);
	EXPECT_EQ(blur_value->text, "16.00");
	u.antialias_level = 1;
	w.press(*aa_left);
	EXPECT_EQ(u.antialias_level, 0);
	EXPECT_TRUE(aa_left->disabled);
	// Blur still stands at its upper bound, where left would normally be live; the greying comes
	// from antialiasing alone.
	EXPECT_TRUE(blur_left->disabled);
	EXPECT_TRUE(blur_right->disabled);
	// 16 is the upper bound, so this press leaves the level alone.
	u.antialias_level = 16;
	w.press(*aa_right);
	EXPECT_EQ(u.antialias_level, 16);
	EXPECT_TRUE(aa_right->disabled);

	// Labels and railroads ask the map to rebuild.
	auto* label_right = w.any("map_label_right");
	auto* rails = w.any<ui::checkbox>("railroad_checkbox");
	ASSERT_TRUE(label_right && rails);
	u.map_label = 1;
	// The flags are cleared first, so that a 1 afterwards can come only from the press. One label
	// change has to raise both.
	s.map_labels_dirty.store(0);
	s.province_labels_dirty.store(0);
	w.press(*label_right);
	EXPECT_EQ(u.map_label, 2);
	EXPECT_EQ(s.map_labels_dirty.load(), 1);
	EXPECT_EQ(s.province_labels_dirty.load(), 1);
	s.railroads_changed.store(0);
	u.railroads_enabled = 1;
	rails->button_action(s);
	EXPECT_EQ(u.railroads_enabled, 0);
	EXPECT_EQ(s.railroads_changed.load(), 1);
}

TEST(options, the_fog_checkbox_is_greyed_in_a_network_game) {
	// Each mode gets a fresh world, with the mode set before the window opens.
	for(auto const mode : {sys::network_mode_type::single_player, sys::network_mode_type::host}) {
		test_support::window_world base;
		ASSERT_TRUE(base);
		base.s().network_mode = mode;
		auto* main = dynamic_cast<ui::main_menu_window*>(base.open(ui::window_id::main_menu));
		auto* menu = main ? dynamic_cast<ui::settings_menu_window*>(main->options_menu) : nullptr;
		ASSERT_NE(menu, nullptr);
		ASSERT_NE(menu->pages[1], nullptr);
		auto* fow = dynamic_cast<ui::button*>(menu->pages[1]->find_child_by_name(base.s(), "fow_checkbox"));
		ASSERT_NE(fow, nullptr);
		menu->dispatch_update(base.s());
		// The host stands for the network case here: its box is greyed, the single player's is
		// not.
		EXPECT_EQ(fow->disabled, mode != sys::network_mode_type::single_player);
		base.s().network_mode = sys::network_mode_type::single_player;
	}
}

TEST(options, the_click_mode_checkbox_changes_once_per_click_in_either_mode) {
	options_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* box = w.any<ui::checkbox>("mouse_left_click_mode_checkbox");
	ASSERT_NE(box, nullptr);
	for(uint8_t const start : {uint8_t(0), uint8_t(1)}) {
		s.user_settings.left_mouse_click_mode = start;
		(void)box->on_lbutton_down(s, 1, 1, sys::key_modifiers::none);
		(void)box->on_lbutton_up(s, 1, 1, sys::key_modifiers::none, true);
		// A full click is a press and a release. If the box acted on both, the byte would flip
		// twice and end where it began, so comparing after the release catches a double action as
		// well as none.
		EXPECT_EQ(s.user_settings.left_mouse_click_mode, start == 0 ? 1 : 0) << "from " << int(start);
	}
}

// A second locale beside the program's English one; its folder name is its locale name.
dcon::locale_id add_locale(sys::state& s, std::string_view folder, std::string_view script) {
	// The definition is built as two lines of text and handed over as a begin and end pointer. The
	// script is what later decides whether the bitmap fonts may be used.
	std::string const text = "display_name = \"Other\"\nscript = " + std::string(script) + "\n";
	return text::read_locale_definition(s, folder, text.data(), text.data() + text.size());
}

TEST(options, the_language_walks_the_locales_and_leaves_the_bitmap_fonts_off_outside_latin) {
	options_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const english = text::current_locale(s);
	ASSERT_TRUE(english);
	auto const other = add_locale(s, "xx-Cyrl-long-locale-name", "Cyrl");
	ASSERT_TRUE(other);
	auto* right = w.any("language_right");
	auto* value = w.any<ui::simple_text>("language_value");
	auto* fonts = w.any<ui::checkbox>("fonts_checkbox");
	ASSERT_TRUE(right && value && fonts);
	// Bitmap fonts start switched on, so that finding them off after the change of language proves
	// the change did it.
	text::set_bitmap_mode(s, true);
	w.menu->dispatch_update(s);
	EXPECT_EQ(value->text, "English");
	EXPECT_FALSE(fonts->disabled);
	s.ui_refresh_requested.store(0);
	w.press(*right);
	EXPECT_EQ(text::current_locale(s), other);
	EXPECT_EQ(value->text, "Other");
	// The stored name can be shorter than the locale's folder name, so a comparison with the full
	// name would fail for long ones. Reading it through data() relies on a zero byte after the
	// text.
	EXPECT_EQ(std::string(s.user_settings.locale.data()), "xx-Cyrl-long-lo") << "cut to 15 bytes";
	EXPECT_EQ(s.user_settings.use_classic_fonts, 0);
	// The setting and the loaded fonts are separate states; both have to be off, or text in the
	// new script would still be drawn from bitmaps.
	for(auto const& f : text::fonts(s).fonts)
		EXPECT_EQ(f.bitmap_mode, 0);
	EXPECT_TRUE(fonts->disabled);
	EXPECT_EQ(s.ui_refresh_requested.load(), 1);
	EXPECT_TRUE(w.menu->settings_changed);
	w.press(*right);
	EXPECT_EQ(text::current_locale(s), english) << "two locales: the same button twice comes back";
	EXPECT_EQ(std::string(s.user_settings.locale.data()), "en-US");
	EXPECT_EQ(s.user_settings.use_classic_fonts, 0) << "coming back leaves the bitmap fonts off";
	// The checkbox is free again, so the bitmap fonts return only when the player asks for them.
	EXPECT_FALSE(fonts->disabled);
}

TEST(options, the_fonts_checkbox_switches_every_font_and_drops_the_tooltip) {
	options_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* fonts = w.any<ui::checkbox>("fonts_checkbox");
	ASSERT_NE(fonts, nullptr);
	ASSERT_FALSE(text::fonts(s).fonts.empty());
	text::set_bitmap_mode(s, true);
	ASSERT_NE(s.ui_data.tooltip_window.get(), nullptr);
	s.ui_data.tooltip_window->set_visible(s, true);
	// Sets up a tooltip as if the mouse rested on the checkbox. A tooltip laid out in the old font
	// must not stay, and clearing the last element keeps it from being taken as already shown.
	s.ui_data.last_tooltip_element = fonts;
	fonts->button_action(s);
	EXPECT_EQ(s.user_settings.use_classic_fonts, 0);
	for(auto const& f : text::fonts(s).fonts)
		EXPECT_EQ(f.bitmap_mode, 0);
	EXPECT_FALSE(s.ui_data.tooltip_window->is_visible());
	EXPECT_EQ(s.ui_data.last_tooltip_element, nullptr);
	// The second press has to restore every font, not just the setting byte.
	fonts->button_action(s);
	EXPECT_EQ(s.user_settings.use_classic_fonts, 1);
	for(auto const& f : text::fonts(s).fonts)
		EXPECT_EQ(f.bitmap_mode, 1);
}

TEST(options, sliders_show_and_store_their_settings_in_raw_units) {
	options_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& u = s.user_settings;
	auto* zoom = w.any<ui::scrollbar>("zoom_speed_scrollbar");
	ASSERT_NE(zoom, nullptr);
	u.zoom_speed = 20.7f;
	w.menu->dispatch_update(s);
	// The slider holds whole numbers, so the fraction is dropped: 20.7 shows as 20, not 21. In the
	// other direction a raw unit is stored one to one.
	EXPECT_EQ(zoom->raw_value, 20);
	zoom->on_value_change(s, 35);
	EXPECT_EQ(u.zoom_speed, 35.0f);
	EXPECT_TRUE(w.menu->settings_changed);
	auto* master = w.any<ui::scrollbar>("master_volume_scroll_bar");
	auto* music = w.any<ui::scrollbar>("music_volume_scroll_bar");
	ASSERT_TRUE(master && music);
	u.music_volume = 0.3f;
	w.menu->dispatch_update(s);
	EXPECT_EQ(music->raw_value, 38) << "0.3 x 128, truncated";
	// Converting a NaN to an integer is undefined in C++, so it has to be caught before the
	// scaling result is converted.
	u.music_volume = std::numeric_limits<float>::quiet_NaN();
	w.menu->dispatch_update(s);
	EXPECT_EQ(music->raw_value, 0) << "a damaged value shows as 0";
	master->on_value_change(s, 32);
	// Volume is raw / 128, here 32 / 128 = 0.25, which is exact and allows plain equality.
	EXPECT_EQ(u.master_volume, 0.25f);
	master->update_raw_value(s, 64);
	// The tooltip gives the share of the full range: 64 of 128 is 50%.
	EXPECT_NE(test_support::tooltip_of(w.s(), *master).find("50%"), std::string::npos) << test_support::tooltip_of(w.s(), *master);
	master->update_raw_value(s, 128);
	EXPECT_NE(test_support::tooltip_of(w.s(), *master).find("100%"), std::string::npos);
	EXPECT_EQ(zoom->tooltip_kind(s), ui::tooltip_behavior::no_tooltip);
}

TEST(options, the_music_player_wraps_over_its_tracks) {
	struct row {
		int32_t current, count, next, previous;
	};
	// With none playing, previous starts from -1 - 1 = -2. The C++ remainder keeps the sign, so -2
	// % 3 is -2 and needs 3 added to give 1. A count of 0 has to be answered before any remainder
	// is taken, since dividing by zero is undefined.
	row const rows[] = {
		{0, 3, 1, 2},   // previous of the first is the last
		{2, 3, 0, 1},   // next of the last is the first
		{-1, 3, 0, 1},  // none playing: next 0, previous -2 mod n
		{-1, 1, 0, 0},
		{0, 0, -1, -1}, // no tracks: nothing to play
	};
	for(auto const& r : rows) {
		EXPECT_EQ(ui::next_track_index(r.current, r.count), r.next) << r.current << " of " << r.count;
		EXPECT_EQ(ui::previous_track_index(r.current, r.count), r.previous) << r.current << " of " << r.count;
	}
	// Without a sound set nothing plays, and the change is still reported.
	options_world w;
	ASSERT_TRUE(w);
	auto* next = w.any("music_player_left");
	auto* value = w.any<ui::simple_text>("music_player_value");
	ASSERT_TRUE(next && value);
	w.press(*next);
	EXPECT_TRUE(w.menu->settings_changed);
	EXPECT_EQ(value->text, "");
}

} // namespace

} // namespace options_test
