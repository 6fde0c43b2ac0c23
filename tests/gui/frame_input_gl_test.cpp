// The interface's handlers in the running window loop: SDL events pushed into the queue reach the
// element under the mouse first (press, key, wheel, typed text) and the map otherwise (press, wheel,
// held arrow key), and in the in-game scene a press and drag on the map arms the drag box and its
// release ends it, normalised. A press in the frame of a move goes where the pointer went, and a
// tooltip goes once the pointer has left its element.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/container.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/window_handlers.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/elements/texts.hpp"
#include "parsing/interface/font_ids.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/text/text_world.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"

namespace frame_input_gl_test {

namespace {

struct recorder : ui::element {
	std::vector<std::string> calls;
	recorder(int16_t x = 100, int16_t y = 100, int16_t w = 200, int16_t h = 100) {
		base_data.position_x = x;
		base_data.position_y = y;
		base_data.size_x = w;
		base_data.size_y = h;
	}
	ui::message_result test_mouse(sys::state&, int32_t, int32_t, ui::mouse_probe) override {
		return ui::message_result::consumed;
	}
	ui::message_result on_lbutton_down(sys::state& s, int32_t x, int32_t y, sys::key_modifiers) override {
		calls.push_back("press " + std::to_string(x) + "," + std::to_string(y));
		s.ui_data.edit_target = this; // takes the keyboard, as an edit box does
		return ui::message_result::consumed;
	}
	ui::message_result on_key_down(sys::state&, sys::virtual_key key, sys::key_modifiers) override {
		calls.push_back("key " + std::to_string(key));
		return key == 65 ? ui::message_result::consumed : ui::message_result::unseen;
	}
	ui::message_result on_scroll(sys::state&, int32_t, int32_t, float amount, sys::key_modifiers) override {
		calls.push_back("scroll " + std::to_string(int(amount)));
		return ui::message_result::consumed;
	}
	void on_text(sys::state&, uint32_t cp) override {
		calls.push_back("text " + std::to_string(cp));
	}
};

struct seen_t {
	int frames = 0;
	int step = 0;
	uint64_t step_ticks = 0;
	std::string failed;
	recorder* target = nullptr;
	bool map_press_seen = false;
	float zoom_speed_before = 0.0f;
	float zoom_speed_after = 0.0f;
	bool left_key_held = false;
	uint8_t armed_after_press = 0;
	uint8_t armed_after_release = 1;
	int32_t box_left = 0;
	int32_t box_top = 0;
} seen;

// The display's own pointer is moved there too, so that its motion events (a capture or a grab
// sends them) agree with the pushed ones.
SDL_Window* window_of_test = nullptr;
void push_motion(int x, int y, uint32_t buttons = 0) {
	if(window_of_test)
		SDL_WarpMouseInWindow(window_of_test, x, y);
	SDL_Event e{};
	e.type = SDL_MOUSEMOTION;
	e.motion.x = x;
	e.motion.y = y;
	e.motion.state = buttons;
	SDL_PushEvent(&e);
}
void push_button(bool down, int x, int y) {
	SDL_Event e{};
	e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	e.button.button = SDL_BUTTON_LEFT;
	e.button.x = x;
	e.button.y = y;
	SDL_PushEvent(&e);
}
void push_key(SDL_Keycode k) {
	SDL_Event e{};
	e.type = SDL_KEYDOWN;
	e.key.keysym.sym = k;
	SDL_PushEvent(&e);
}
void push_wheel() {
	SDL_Event e{};
	e.type = SDL_MOUSEWHEEL;
	e.wheel.preciseY = 1.0f;
	SDL_PushEvent(&e);
}

// Whether the frame found the pointer at (x, y) with `expected` under it (null: the map). The display's
// own pointer events, read after a pushed motion (a window of another program mapped over this one
// sends one with the pointer's place before the test moved it), may have taken the program's pointer
// elsewhere: the motion is then pushed again.
bool pointer_at(sys::state& s, int x, int y, ui::element const* expected) {
	if(s.mouse_state.mouse_x == x && s.mouse_state.mouse_y == y && s.ui_data.under_mouse == expected)
		return true;
	push_motion(x, y);
	return false;
}

// A state with the interface's roots whose nation-picking root holds the elements, in order.
template<typename... Elements>
std::unique_ptr<sys::state> state_with_picker(std::unique_ptr<Elements>... elements) {
	auto state = sys::make_state();
	ui::make_interface_roots(*state);
	auto picker = std::make_unique<ui::container>();
	(picker->add_child_to_back(std::move(elements)), ...);
	state->ui_data.nation_picker_root.reset(picker.release(), [](ui::element* e) { delete e; });
	return state;
}

// A 640 x 400 window with the interface's handlers and `frame` as its frame, on the roots the test
// made. The window's exit code.
int run_test_window(sys::state& s, void (*frame)(sys::state&)) {
	::window::handlers h;
	ui::install_interface_handlers(h);
	h.create_ui_roots = nullptr; // the test made its own
	h.on_frame = frame;
	auto const settings = gltest::normal_window(640, 400);
	return ::window::run_window(s, settings, h);
}

void next() {
	++seen.step;
	seen.step_ticks = SDL_GetTicks64();
}

void frame(sys::state& s) {
	window_of_test = s.window_data ? s.window_data->window : nullptr;
	ui::on_frame_ui(s);
	++seen.frames;
	switch(seen.step) {
	case 0:
		push_motion(150, 130);
		next();
		break;
	case 1: // the frame found the element under the mouse: the press, a key, the wheel and text go to it
		if(!pointer_at(s, 150, 130, seen.target))
			break;
		push_button(true, 150, 130);
		push_button(false, 150, 130);
		push_key(SDLK_a);
		push_wheel();
		{
			SDL_Event e{};
			e.type = SDL_TEXTINPUT;
			e.text.text[0] = 'z';
			SDL_PushEvent(&e);
		}
		next();
		break;
	case 2: // on the map: the map takes the press and the wheel
		s.ui_data.edit_target = nullptr;
		seen.zoom_speed_before = s.map_view.zoom_velocity;
		push_motion(500, 300);
		next();
		break;
	case 3:
		if(!pointer_at(s, 500, 300, nullptr))
			break;
		push_button(true, 500, 300);
		push_wheel();
		next();
		break;
	case 4:
		seen.map_press_seen = s.map_view.left_button_down_on_map;
		seen.zoom_speed_after = s.map_view.zoom_velocity;
		push_button(false, 500, 300);
		push_key(SDLK_LEFT);
		next();
		break;
	case 5:
		seen.left_key_held = s.map_view.left_key;
		// In game a press on the map arms the drag box; a release further away ends it.
		// (Events are handled before the frame that would install the scene of a changed id.)
		ui::switch_scene(s, ui::scene_id::in_game);
		s.ui_refresh_requested.store(0);
		push_button(true, 520, 330);
		next();
		break;
	case 6:
		seen.armed_after_press = s.mouse_state.is_dragging;
		push_motion(400, 250, SDL_BUTTON_LMASK);
		push_button(false, 400, 250);
		next();
		break;
	case 7:
		seen.armed_after_release = s.mouse_state.is_dragging;
		seen.box_left = s.mouse_state.drag_start_x;
		seen.box_top = s.mouse_state.drag_start_y;
		next();
		::window::request_close();
		break;
	default:
		break;
	}
	if(seen.step < 8 && SDL_GetTicks64() - seen.step_ticks > 10000) {
		auto const* u = s.ui_data.under_mouse;
		seen.failed = "step " + std::to_string(seen.step) + " gave up: the program's pointer at " + std::to_string(s.mouse_state.mouse_x) + ","
			+ std::to_string(s.mouse_state.mouse_y) + ", under it " + (u == seen.target ? "the element" : u ? "another element" : "the map");
		seen.step = 8;
		::window::request_close();
	}
}

TEST(frame_input, pushed_events_reach_the_element_under_the_mouse_then_the_map) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	gltest::pointer_lock const pointer;
	seen = seen_t{};
	auto state = state_with_picker(std::make_unique<recorder>());
	auto& s = *state;
	seen.target = static_cast<recorder*>(s.ui_data.nation_picker_root->child_at(0));

	ASSERT_EQ(run_test_window(s, &frame), 0);

	ASSERT_EQ(seen.step, 8) << seen.failed;
	// Relative to the element, in interface units; the arrow it does not take goes on to the map.
	EXPECT_EQ(seen.target->calls, (std::vector<std::string>{ "press 50,30", "key 65", "scroll 1", "text 122", "key 37" }));
	EXPECT_TRUE(seen.map_press_seen);
	EXPECT_NE(seen.zoom_speed_after, seen.zoom_speed_before);
	EXPECT_TRUE(seen.left_key_held);
	EXPECT_EQ(seen.armed_after_press, 1);
	EXPECT_EQ(seen.armed_after_release, 0);
	// The box ended normalised: its start is the smaller corner.
	EXPECT_EQ(seen.box_left, 400);
	EXPECT_EQ(seen.box_top, 250);
}

// A move and a press in the same frame: the press goes to what lies under its own position, not to
// what the frame before found under the pointer's old one (element A, then element B, then the map).
struct quick_t {
	int step = 0;
	uint64_t step_ticks = 0;
	std::string failed;
	recorder* a = nullptr;
	recorder* b = nullptr;
	bool map_pressed = false;
	ui::element* down_on_after_b = nullptr;
} quick;

void quick_next() {
	++quick.step;
	quick.step_ticks = SDL_GetTicks64();
}

void quick_frame(sys::state& s) {
	window_of_test = s.window_data ? s.window_data->window : nullptr;
	ui::on_frame_ui(s);
	switch(quick.step) {
	case 0:
		push_motion(150, 130);
		quick_next();
		break;
	case 1: // the frame saw A under the pointer; the pointer goes to B and presses there at once
		if(!pointer_at(s, 150, 130, quick.a))
			break;
		push_motion(450, 150);
		push_button(true, 450, 150);
		push_button(false, 450, 150);
		quick_next();
		break;
	case 2: // the frame saw B; now off every element onto the map, pressed at once
		quick.down_on_after_b = s.ui_data.left_mouse_down_on;
		s.ui_data.edit_target = nullptr;
		if(!pointer_at(s, 450, 150, quick.b))
			break;
		push_motion(40, 350);
		push_button(true, 40, 350);
		quick_next();
		break;
	case 3:
		quick.map_pressed = s.map_view.left_button_down_on_map;
		push_button(false, 40, 350);
		quick_next();
		::window::request_close();
		break;
	default:
		break;
	}
	if(quick.step < 4 && SDL_GetTicks64() - quick.step_ticks > 10000) {
		quick.failed = "step " + std::to_string(quick.step) + " gave up";
		quick.step = 4;
		::window::request_close();
	}
}

TEST(frame_input, a_press_in_the_frame_of_a_move_goes_to_what_lies_under_the_press) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	gltest::pointer_lock const pointer;
	quick = quick_t{};
	auto state = state_with_picker(std::make_unique<recorder>(100, 100, 200, 100), std::make_unique<recorder>(400, 100, 150, 100));
	auto& s = *state;
	quick.a = static_cast<recorder*>(s.ui_data.nation_picker_root->child_at(0));
	quick.b = static_cast<recorder*>(s.ui_data.nation_picker_root->child_at(1));

	ASSERT_EQ(run_test_window(s, &quick_frame), 0);

	ASSERT_EQ(quick.step, 4) << quick.failed;
	EXPECT_TRUE(quick.a->calls.empty());
	// Relative to B, which the press found under its own position.
	EXPECT_EQ(quick.b->calls, (std::vector<std::string>{ "press 50,50" }));
	EXPECT_EQ(quick.down_on_after_b, quick.b);
	EXPECT_TRUE(quick.map_pressed) << "the press off B went to B";
}

// The element tooltip, moved by pushed events: it shows while the pointer rests on its element, and
// once the pointer has left for an element that takes clicks but has no tooltip it is gone, also
// when a list forgot the tooltip's element as the wheel scrolled it in the same frame.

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

struct tip_t {
	int step = 0;
	uint64_t step_ticks = 0;
	std::string failed;
	list_row* row = nullptr;
	plain_button* button = nullptr;
	bool shown_on_row = false;
	bool shown_after_leaving = true;
	bool shown_after_scroll_and_leaving = true;
} tip;

bool tooltip_shown(sys::state& s) {
	auto* t = s.ui_data.tooltip_window.get();
	return t && t->is_visible();
}

void tip_next() {
	++tip.step;
	tip.step_ticks = SDL_GetTicks64();
}

void tip_frame(sys::state& s) {
	window_of_test = s.window_data ? s.window_data->window : nullptr;
	s.ui_refresh_requested.store(0);
	ui::on_frame_ui(s);
	switch(tip.step) {
	case 0:
		push_motion(150, 110);
		tip_next();
		break;
	case 1:
		if(!pointer_at(s, 150, 110, tip.row))
			break;
		tip.shown_on_row = tooltip_shown(s);
		push_motion(350, 120);
		tip_next();
		break;
	case 2:
		if(!pointer_at(s, 350, 120, tip.button))
			break;
		tip.shown_after_leaving = tooltip_shown(s);
		push_motion(150, 110);
		tip_next();
		break;
	case 3: // on the row again; the wheel scrolls its list and the pointer leaves in the same frame
		if(!pointer_at(s, 150, 110, tip.row) || !tooltip_shown(s))
			break;
		push_wheel();
		push_motion(350, 120);
		tip_next();
		break;
	case 4:
		if(!pointer_at(s, 350, 120, tip.button))
			break;
		tip.shown_after_scroll_and_leaving = tooltip_shown(s);
		tip_next();
		::window::request_close();
		break;
	default:
		break;
	}
	if(tip.step < 5 && SDL_GetTicks64() - tip.step_ticks > 10000) {
		tip.failed = "step " + std::to_string(tip.step) + " gave up";
		tip.step = 5;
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
	tip = tip_t{};
	tip.row = row.get();
	tip.button = button.get();
	s.ui_data.root->add_child_to_back(std::move(row));
	s.ui_data.root->add_child_to_back(std::move(button));
	ui::switch_scene(s, ui::scene_id::in_game);

	ASSERT_EQ(run_test_window(s, &tip_frame), 0);

	ASSERT_EQ(tip.step, 5) << tip.failed;
	EXPECT_TRUE(tip.shown_on_row);
	EXPECT_FALSE(tip.shown_after_leaving);
	EXPECT_FALSE(tip.shown_after_scroll_and_leaving);
}

} // namespace

} // namespace frame_input_gl_test
