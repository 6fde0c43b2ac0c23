// The element tooltip in the running window loop, moved by pushed SDL events: it shows while the
// pointer rests on its element, and once the pointer has left for an element that takes clicks but
// has no tooltip it is gone, also when a list forgot the tooltip's element as the wheel scrolled it
// in the same frame.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "graphics/window_loop.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/window_handlers.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/interface_state.hpp"
#include "parsing/interface/font_ids.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/text/text_world.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"

namespace frame_tooltip_gl_test {

namespace {

// A row of a list: a tooltip of its own, and the wheel scrolls the list, which forgets the element
// whose tooltip is shown (its row may show other content now).
struct list_row : ui::element {
	list_row() {
		base_data.position_x = 100;
		base_data.position_y = 100;
		base_data.size_x = 120;
		base_data.size_y = 30;
	}
	ui::message_result test_mouse(sys::state&, int32_t, int32_t, ui::mouse_probe) override {
		return ui::message_result::consumed;
	}
	ui::tooltip_behavior tooltip_kind(sys::state&) override {
		return ui::tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto box = text::open_layout_box(contents, 0);
		text::add_unparsed_text_to_box(s, contents, box, "Arnholt", text::text_colour::white, text::substitution{});
		contents.close_box(box);
	}
	ui::message_result on_scroll(sys::state& s, int32_t, int32_t, float, sys::key_modifiers) override {
		s.ui_data.last_tooltip_element = nullptr;
		return ui::message_result::consumed;
	}
};

// Takes clicks, has no tooltip.
struct plain_button : ui::element {
	plain_button() {
		base_data.position_x = 300;
		base_data.position_y = 100;
		base_data.size_x = 100;
		base_data.size_y = 50;
	}
	ui::message_result test_mouse(sys::state&, int32_t, int32_t, ui::mouse_probe probe) override {
		return probe == ui::mouse_probe::click ? ui::message_result::consumed : ui::message_result::unseen;
	}
};

struct seen_t {
	int step = 0;
	uint64_t step_ticks = 0;
	std::string failed;
	list_row* row = nullptr;
	plain_button* button = nullptr;
	bool shown_on_row = false;
	bool shown_after_leaving = true;
	bool shown_after_scroll_and_leaving = true;
} seen;

SDL_Window* window_of_test = nullptr;
void push_motion(int x, int y) {
	if(window_of_test)
		SDL_WarpMouseInWindow(window_of_test, x, y);
	SDL_Event e{};
	e.type = SDL_MOUSEMOTION;
	e.motion.x = x;
	e.motion.y = y;
	SDL_PushEvent(&e);
}
void push_wheel() {
	SDL_Event e{};
	e.type = SDL_MOUSEWHEEL;
	e.wheel.preciseY = 1.0f;
	SDL_PushEvent(&e);
}

bool tooltip_shown(sys::state& s) {
	auto* tip = s.ui_data.tooltip_window.get();
	return tip && tip->is_visible();
}
// The frame found the pointer there, with `expected` under it; else the motion goes again (the
// display's own pointer events may have moved it).
bool pointer_at(sys::state& s, int x, int y, ui::element const* expected) {
	if(s.mouse_state.mouse_x == x && s.mouse_state.mouse_y == y && s.ui_data.under_mouse == expected)
		return true;
	push_motion(x, y);
	return false;
}

void next() {
	++seen.step;
	seen.step_ticks = SDL_GetTicks64();
}

void frame(sys::state& s) {
	window_of_test = s.window_data ? s.window_data->window : nullptr;
	s.ui_refresh_requested.store(0);
	ui::on_frame_ui(s);
	switch(seen.step) {
	case 0:
		push_motion(150, 110);
		next();
		break;
	case 1:
		if(!pointer_at(s, 150, 110, seen.row))
			break;
		seen.shown_on_row = tooltip_shown(s);
		push_motion(350, 120);
		next();
		break;
	case 2:
		if(!pointer_at(s, 350, 120, seen.button))
			break;
		seen.shown_after_leaving = tooltip_shown(s);
		push_motion(150, 110);
		next();
		break;
	case 3: // on the row again; the wheel scrolls its list and the pointer leaves in the same frame
		if(!pointer_at(s, 150, 110, seen.row) || !tooltip_shown(s))
			break;
		push_wheel();
		push_motion(350, 120);
		next();
		break;
	case 4:
		if(!pointer_at(s, 350, 120, seen.button))
			break;
		seen.shown_after_scroll_and_leaving = tooltip_shown(s);
		next();
		::window::request_close();
		break;
	default:
		break;
	}
	if(seen.step < 5 && SDL_GetTicks64() - seen.step_ticks > 10000) {
		seen.failed = "step " + std::to_string(seen.step) + " gave up";
		seen.step = 5;
		::window::request_close();
	}
}

class frame_tooltip_gl : public text_test::world { };

TEST_F(frame_tooltip_gl, a_tooltip_goes_when_the_pointer_leaves_for_an_element_without_one) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	gltest::pointer_lock const pointer;
	make_current({});
	auto& s = *state;
	ui::make_interface_roots(s);
	s.ui_data.root->base_data.size_x = 640;
	s.ui_data.root->base_data.size_y = 400;
	s.ui_data.tooltip_font = text::name_to_font_id(s, "ToolTip_Font");
	s.user_settings.tooltip_mode = 0;
	auto row = std::make_unique<list_row>();
	auto button = std::make_unique<plain_button>();
	seen = seen_t{};
	seen.row = row.get();
	seen.button = button.get();
	s.ui_data.root->add_child_to_back(std::move(row));
	s.ui_data.root->add_child_to_back(std::move(button));
	ui::switch_scene(s, ui::scene_id::in_game);

	::window::handlers h;
	ui::install_interface_handlers(h);
	h.create_ui_roots = nullptr;
	h.set_root_size = nullptr; // the test's root keeps its size
	h.on_frame = &frame;
	::window::creation_settings settings;
	settings.width = 640;
	settings.height = 400;
	settings.show_state = 0;
	ASSERT_EQ(::window::run_window(s, settings, h), 0);

	ASSERT_EQ(seen.step, 5) << seen.failed;
	EXPECT_TRUE(seen.shown_on_row);
	EXPECT_FALSE(seen.shown_after_leaving);
	EXPECT_FALSE(seen.shown_after_scroll_and_leaving);
}

} // namespace

} // namespace frame_tooltip_gl_test
