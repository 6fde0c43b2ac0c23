// The options window: the UI scale and autosave steppers with their bounds, the setting
// checkboxes, the pages chosen by tabs, and the settings file written on hiding after a change.
#include <gtest/gtest.h>

#include <filesystem>

#include "gui/framework/typed_payload.hpp"
#include "gui/windows/menus/main_menu.hpp"
#include "gui/windows/menus/options_window.hpp"
#include "tests/support/window_world.hpp"

namespace options_test {

namespace {

TEST(options, the_ui_scale_steps_along_its_table) {
	struct row {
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

struct options_world : test_support::window_world {
	ui::settings_menu_window* menu = nullptr;
	ui::element* page = nullptr;
	options_world() {
		if(!*this)
			return;
		auto* main = dynamic_cast<ui::main_menu_window*>(open(ui::window_id::main_menu));
		menu = main ? dynamic_cast<ui::settings_menu_window*>(main->options_menu) : nullptr;
		page = menu ? menu->pages[0] : nullptr;
	}
	template<typename T = ui::button>
	T* control(std::string_view name) {
		return page ? dynamic_cast<T*>(page->find_child_by_name(s(), name)) : nullptr;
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
	s.user_settings.autosaves = 3;
	w.menu->dispatch_update(s);
	EXPECT_TRUE(right->disabled);
	right->button_action(s);
	EXPECT_EQ(s.user_settings.autosaves, 3) << "a step at its bound does nothing";
	EXPECT_FALSE(w.menu->settings_changed);
	left->button_action(s);
	EXPECT_EQ(s.user_settings.autosaves, 2);
	EXPECT_TRUE(w.menu->settings_changed);
	EXPECT_EQ(value->text, "auto_save_2") << "monthly (this world shows keys without their texts)";
	s.user_settings.autosaves = 9; // a damaged file
	w.menu->dispatch_update(s);
	EXPECT_EQ(value->text, "???");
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
	EXPECT_FALSE(spoilers->is_active(s));
	spoilers->button_action(s);
	EXPECT_EQ(s.user_settings.spoilers, 1);
	EXPECT_TRUE(spoilers->is_active(s));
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
	std::filesystem::remove(file);
	w.menu->set_visible(s, false);
	EXPECT_FALSE(std::filesystem::exists(file)) << "no change, no write";
	w.menu->set_visible(s, true);
	ui::typed_payload changed(ui::setting_changed{0});
	EXPECT_EQ(w.menu->on_message(s, changed), ui::message_result::consumed);
	w.menu->set_visible(s, false);
	EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace

} // namespace options_test
