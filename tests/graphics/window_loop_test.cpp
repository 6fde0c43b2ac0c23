// The window's event table, fed synthetic SDL events: what reaches which handler slot.
#include "graphics/window_loop.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_members.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/gl_context.hpp"

namespace window_loop_test {

namespace {

// The calls the handlers received, in order. The recording lambdas capture nothing, so they share
// this one list, and SetUp empties it so that no test sees the calls of the one before.
std::vector<std::string> calls;

// The notes are compared as whole strings, so the wording built by each handler below is part of
// what the tests expect.
void note(std::string text) {
	calls.push_back(std::move(text));
}

// Stand-ins for elements: the window only passes them on, never looks inside.
alignas(16) unsigned char element_storage[3][16];
// The result is an address and nothing more: no element was ever built there, so reading through
// it is not allowed. The index must be 0 to 2.
ui::element* fake_element(int i) {
	return reinterpret_cast<ui::element*>(element_storage[i]);
}
// Compares addresses without touching the element.
int index_of(ui::element const& e) {
	for(int i = 0; i < 3; ++i)
		if(&e == reinterpret_cast<ui::element const*>(element_storage[i]))
			return i;
	// An element that is none of the three shows up in a note as -1, for example "edit-1 key 109",
	// and fails the comparison.
	return -1;
}

// Fills the slots with recorders, so a test can check which slot ran, with what and in which
// order. The scroll probe and the scroll handler are left out here; the wheel test sets its own.
window::handlers recording_handlers() {
	window::handlers h;
	// Adding 1000 makes a translated key recognisable: 109 in a note came past the translation,
	// 1109 went through it.
	h.translate_key = [](sys::state&, uint32_t key) { return key + 1000; };
	h.on_key_down = [](sys::state&, uint32_t key, window::key_modifiers m) { note("key " + std::to_string(key) + " m" + std::to_string(m)); };
	h.edit_key_down = [](sys::state&, ui::element& e, uint32_t key, window::key_modifiers) {
		note("edit" + std::to_string(index_of(e)) + " key " + std::to_string(key));
	};
	h.on_text = [](sys::state&, ui::element& e, char32_t cp) { note("text" + std::to_string(index_of(e)) + " " + std::to_string(uint32_t(cp))); };
	h.on_map_key_up = [](sys::state&, uint32_t key) { note("map up " + std::to_string(key)); };
	h.lbutton_down_element = [](sys::state&, ui::element& e, int32_t x, int32_t y, window::key_modifiers) {
		note("lpress element" + std::to_string(index_of(e)) + " " + std::to_string(x) + "," + std::to_string(y));
	};
	h.rbutton_down_element = [](sys::state&, ui::element& e, int32_t, int32_t, window::key_modifiers) {
		note("rpress element" + std::to_string(index_of(e)));
	};
	h.on_lbutton_down_map = [](sys::state&, int32_t x, int32_t y, window::key_modifiers) {
		note("lpress map " + std::to_string(x) + "," + std::to_string(y));
	};
	h.on_rbutton_down_map = [](sys::state&, int32_t x, int32_t y, window::key_modifiers) {
		note("rpress map " + std::to_string(x) + "," + std::to_string(y));
	};
	h.on_lbutton_up = [](sys::state&, int32_t x, int32_t y, window::key_modifiers) { note("lup " + std::to_string(x) + "," + std::to_string(y)); };
	h.on_mouse_move = [](sys::state&, int32_t x, int32_t y, window::key_modifiers) { note("move " + std::to_string(x) + "," + std::to_string(y)); };
	h.on_drag = [](sys::state&, ui::element& e, int32_t ox, int32_t oy, int32_t x, int32_t y, window::key_modifiers) {
		note("drag" + std::to_string(index_of(e)) + " " + std::to_string(ox) + "," + std::to_string(oy) + " to " + std::to_string(x) + ","
			+ std::to_string(y));
	};
	// Element 2 plays the part of a unit's map icon, the kind that lets right presses and the
	// wheel through to the map.
	h.in_units_root = [](sys::state&, ui::element const& e) { return index_of(e) == 2; };
	h.on_map_wheel = [](sys::state&, float amount) { note("map wheel " + std::to_string(amount)); };
	h.hide_element = [](sys::state&, ui::element& e) { note("hide" + std::to_string(index_of(e))); };
	h.on_resize = [](sys::state&, int32_t w, int32_t h) { note("resize " + std::to_string(w) + "x" + std::to_string(h)); };
	h.set_root_size = [](sys::state&, int32_t w, int32_t h) { note("root " + std::to_string(w) + "x" + std::to_string(h)); };
	h.set_sound_muted = [](sys::state&, bool muted) { note(muted ? "mute" : "unmute"); };
	return h;
}

// Feeds events straight to the event table, with no window and no queue. Handling is synchronous,
// so once a helper returns, its calls have already been noted.
class window_events : public ::testing::Test {
protected:
	std::unique_ptr<sys::state> s = sys::make_state();
	window::window_data wd;

	void SetUp() override {
		calls.clear();
		wd.slots = recording_handlers();
		// The event table finds its handlers through the state, so the slots have to be reachable
		// from here before the first event is sent.
		s->window_data = &wd;
	}
	void TearDown() override {
		// The members are destroyed in reverse order, wd before s, so without this the state would
		// be destroyed while still pointing at a window_data that is gone.
		s->window_data = nullptr;
	}
	// The returned action matters only to the test of closing; the helpers below drop it.
	window::loop_action send(SDL_Event const& e) {
		return window::handle_event(*s, e);
	}
	// A non-zero repeat marks the key down that a held key produces, and mod takes SDL's KMOD
	// bits.
	void key(uint32_t type, SDL_Keycode sym, uint8_t repeat = 0, uint16_t mod = 0) {
		SDL_Event e{};
		e.type = type;
		e.key.keysym.sym = sym;
		e.key.keysym.mod = mod;
		e.key.repeat = repeat;
		(void)send(e);
	}
	void button(uint32_t type, uint8_t which, int32_t x, int32_t y) {
		SDL_Event e{};
		e.type = type;
		e.button.button = which;
		e.button.x = x;
		e.button.y = y;
		(void)send(e);
	}
	// The buttons are a mask such as SDL_BUTTON_LMASK, held during the move, not a button number
	// as in a press.
	void motion(int32_t x, int32_t y, uint32_t buttons) {
		SDL_Event e{};
		e.type = SDL_MOUSEMOTION;
		e.motion.x = x;
		e.motion.y = y;
		e.motion.state = buttons;
		(void)send(e);
	}
	void wheel(float y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
		SDL_Event e{};
		e.type = SDL_MOUSEWHEEL;
		e.wheel.preciseY = y;
		// The whole-number field loses the fraction: 1.5 becomes 1 and -0.5 becomes 0. The amounts
		// expected below keep their fractions, so they have to come from preciseY.
		e.wheel.y = int32_t(y);
		e.wheel.direction = direction;
		(void)send(e);
	}
	void text(char const* utf8) {
		SDL_Event e{};
		e.type = SDL_TEXTINPUT;
		// The event starts zeroed and the last byte is never written, so the text stays
		// terminated; a longer string would be cut.
		std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
		(void)send(e);
	}
	// For a size change the two values are the new width and height; the other window events here
	// leave them at 0.
	void window_event(uint8_t which, int32_t a = 0, int32_t b = 0) {
		SDL_Event e{};
		e.type = SDL_WINDOWEVENT;
		e.window.event = which;
		e.window.data1 = a;
		e.window.data2 = b;
		(void)send(e);
	}
};

TEST_F(window_events, held_keys_act_once_except_the_editing_and_moving_keys) {
	struct { SDL_Keycode sym; bool repeats; } const cases[] = {
		{ SDLK_a, false }, { SDLK_F5, false }, { SDLK_ESCAPE, false }, { SDLK_LCTRL, false },
		{ SDLK_BACKSPACE, true }, { SDLK_RETURN, true }, { SDLK_LEFT, true }, { SDLK_DOWN, true }, { SDLK_DELETE, true },
	};
	for(auto const& c : cases) {
		calls.clear();
		// One press and two repeats of the same key: a repeating key gives three calls, any other
		// gives just the first.
		key(SDL_KEYDOWN, c.sym, 0);
		key(SDL_KEYDOWN, c.sym, 1);
		key(SDL_KEYDOWN, c.sym, 1);
		EXPECT_EQ(calls.size(), c.repeats ? 3u : 1u) << SDL_GetKeyName(c.sym);
	}
}

TEST_F(window_events, main_keyboard_minus_and_plus_act_as_the_keypad_keys_others_are_translated) {
	// Minus arrives as 109 and equals as 107 without passing the translation. The keypad's minus
	// and W do pass it, giving 109 + 1000 and 87 + 1000. Shift counts as 1, control and alt
	// together as 6, whether the left or the right key is held.
	key(SDL_KEYDOWN, SDLK_MINUS);
	key(SDL_KEYDOWN, SDLK_EQUALS, 0, KMOD_LSHIFT);
	key(SDL_KEYDOWN, SDLK_KP_MINUS);
	key(SDL_KEYDOWN, SDLK_w, 0, KMOD_RCTRL | KMOD_LALT);
	key(SDL_KEYDOWN, SDLK_LGUI); // no virtual key: nothing
	EXPECT_EQ(calls, (std::vector<std::string>{ "key 109 m0", "key 107 m1", "key 1109 m0", "key 1087 m6" }));
}

TEST_F(window_events, keys_go_to_the_edit_box_that_has_the_keyboard_and_control_is_tracked) {
	s->ui_data.edit_target = fake_element(1);
	// Control sets the flag and is also passed to the edit box like any other key, as translated
	// key 1017.
	key(SDL_KEYDOWN, SDLK_LCTRL);
	EXPECT_TRUE(s->ui_data.ctrl_held);
	key(SDL_KEYDOWN, SDLK_MINUS);
	// The right control key clears the flag the left one set: both share it. The release itself
	// reaches neither the edit box nor the map, so it adds no call.
	key(SDL_KEYUP, SDLK_RCTRL);
	EXPECT_FALSE(s->ui_data.ctrl_held);
	EXPECT_EQ(calls, (std::vector<std::string>{ "edit1 key 1017", "edit1 key 109" }));
}

TEST_F(window_events, releasing_keys_lets_go_of_the_held_map_keys_and_wasd_when_set) {
	// Releases the same ten keys each time and returns a copy of the calls, so the two settings
	// can be compared on equal input.
	auto const release_all = [&] {
		calls.clear();
		for(SDL_Keycode k : { SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_e, SDLK_LSHIFT, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_UP, SDLK_HOME })
			key(SDL_KEYUP, k);
		return calls;
	};
	s->user_settings.wasd_for_map_movement = 0;
	// Shift, page up, page down and up are let go whatever the setting. The letters and home give
	// nothing.
	EXPECT_EQ(release_all(), (std::vector<std::string>{ "map up 16", "map up 33", "map up 34", "map up 38" }));
	s->user_settings.wasd_for_map_movement = 1;
	// W, A, S and D now let go of up, left, down and right, that is 38, 37, 40 and 39, ahead of
	// the usual four. Key 38 therefore comes twice, once from W and once from the arrow, while E
	// still gives nothing.
	EXPECT_EQ(release_all(), (std::vector<std::string>{ "map up 38", "map up 37", "map up 40", "map up 39", "map up 16", "map up 33",
								 "map up 34", "map up 38" }));
}

TEST_F(window_events, typed_text_reaches_only_an_edit_box_one_code_point_at_a_time) {
	// With no edit target the text is dropped, not kept for the next edit box.
	text("a");
	EXPECT_TRUE(calls.empty());
	s->ui_data.edit_target = fake_element(0);
	// Sequences of one, two, three and four bytes in one event have to give four separate calls.
	text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // a, e acute, euro, a face
	text("\xC3");                                 // cut short
	text("\xF4\x90\x80\x80");                     // past U+10FFFF
	// Each malformed string gives a single U+FFFD, 65533. The four bytes F4 90 80 80 would decode
	// to 0x110000, one past the last code point, and are replaced as one unit rather than byte by
	// byte.
	EXPECT_EQ(calls, (std::vector<std::string>{ "text0 97", "text0 233", "text0 8364", "text0 128512", "text0 65533", "text0 65533" }));
}

TEST_F(window_events, a_move_with_the_left_button_marks_a_drag_but_never_arms_the_drag_box) {
	// With a scale of 2 the two coordinate systems can be told apart: the move handler gets window
	// pixels, the drag handler gets them halved.
	s->user_settings.ui_scale = 2.0f;
	// A move with no button held marks no drag, but it leaves 10,20 as the position the next move
	// starts from.
	motion(10, 20, 0);
	EXPECT_EQ(s->mouse_state.left_mouse_dragged, 0);
	s->ui_data.drag_target = fake_element(1);
	motion(30, 40, SDL_BUTTON_LMASK);
	EXPECT_EQ(s->mouse_state.left_mouse_dragged, 1);
	EXPECT_EQ(s->mouse_state.is_dragging, 0);
	EXPECT_EQ(s->mouse_state.mouse_x, 30);
	EXPECT_EQ(s->mouse_state.mouse_y, 40);
	// The drag runs from the previous position to the new one, 10,20 to 30,40, which is 5,10 to
	// 15,20 at this scale. The old position must therefore be read before it is overwritten.
	EXPECT_EQ(calls, (std::vector<std::string>{ "move 10,20", "move 30,40", "drag1 5,10 to 15,20" }));
	// A new press starts undragged.
	button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
	EXPECT_EQ(s->mouse_state.left_mouse_dragged, 0);
	EXPECT_EQ(s->mouse_state.is_left_mouse_down, 1);
	EXPECT_EQ(s->mouse_state.is_dragging, 0);
}

// The position counts as the pointer's only from its first motion or press until it leaves the window.
TEST_F(window_events, the_pointer_is_inside_from_its_first_motion_or_press_until_it_leaves) {
	// A fresh state holds a position too, but no event has supplied it, so it must not count as
	// the pointer's.
	EXPECT_EQ(s->mouse_state.pointer_inside, 0);
	motion(10, 20, 0);
	EXPECT_EQ(s->mouse_state.pointer_inside, 1);
	window_event(SDL_WINDOWEVENT_LEAVE);
	EXPECT_EQ(s->mouse_state.pointer_inside, 0);
	window_event(SDL_WINDOWEVENT_ENTER); // where it entered comes with its next motion
	EXPECT_EQ(s->mouse_state.pointer_inside, 0);
	// A press carries its own position, so it is enough without a motion since the pointer
	// entered.
	button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
	EXPECT_EQ(s->mouse_state.pointer_inside, 1);
}

TEST_F(window_events, presses_go_to_the_element_under_the_mouse_or_to_the_map) {
	auto& ui = s->ui_data;
	ui.edit_target = fake_element(0);
	button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6); // nothing under the mouse: the map
	// A press away from the edit box takes the keyboard from it.
	EXPECT_EQ(ui.edit_target, nullptr);
	ui.under_mouse = fake_element(1);
	// Differs from the press position on purpose: the element must get 3,4, relative to itself,
	// and not the 7,8 of the window.
	ui.relative_mouse_location = { 3, 4 };
	button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8);
	EXPECT_EQ(ui.left_mouse_down_on, fake_element(1));
	// The release is reported with its window position, and there is no variant of the slot that
	// names an element.
	button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 10);
	EXPECT_EQ(s->mouse_state.is_left_mouse_down, 0);
	button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 11, 12);
	// A unit's map icon hands the right click to the map.
	ui.under_mouse = fake_element(2);
	button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 13, 14);
	EXPECT_EQ(calls, (std::vector<std::string>{ "lpress map 5,6", "lpress element1 3,4", "lup 9,10", "rpress element1", "rpress map 13,14" }));
	// Presses update the stored position as motions do; no motion was sent in this test.
	EXPECT_EQ(s->mouse_state.mouse_x, 13);
}

TEST_F(window_events, the_wheel_scrolls_what_the_probe_finds_else_zooms_the_map_unless_an_element_is_in_the_way) {
	// The probe captures nothing, so what it was asked and what it should answer are kept in
	// statics that the test body can reach.
	static int32_t probed_x = -1, probed_y = -1;
	static ui::element* probe_answer = nullptr;
	wd.slots.scroll_probe = [](sys::state&, int32_t x, int32_t y, ui::xy_pair& rel) {
		probed_x = x;
		probed_y = y;
		// A fixed location unlike the mouse's shows that the scroll handler gets what the probe
		// wrote here.
		rel = { 7, 8 };
		return probe_answer;
	};
	wd.slots.on_scroll = [](sys::state&, ui::element& e, int32_t x, int32_t y, float amount, window::key_modifiers) {
		note("scroll" + std::to_string(index_of(e)) + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(amount));
	};
	auto& ui = s->ui_data;
	s->user_settings.ui_scale = 2.0f;
	// The wheel events sent here carry no position, so the stored one is used. Divided by the
	// scale of 2, 100,60 reaches the probe as 50,30.
	s->mouse_state.mouse_x = 100;
	s->mouse_state.mouse_y = 60;

	probe_answer = fake_element(0);
	wheel(1.5f);
	EXPECT_EQ(ui.scroll_target, fake_element(0));
	EXPECT_EQ(probed_x, 50);
	EXPECT_EQ(probed_y, 30);
	// A flipped wheel counts the other way, so an amount of 1 arrives as -1.
	wheel(1.0f, SDL_MOUSEWHEEL_FLIPPED);

	probe_answer = nullptr;
	ui.under_mouse = fake_element(1); // an element that takes no wheel: nothing
	wheel(2.0f);
	// The scroll target follows the latest probe, so a wheel turn that finds nothing clears the
	// one left by the turn before.
	EXPECT_EQ(ui.scroll_target, nullptr);
	ui.under_mouse = fake_element(2); // a unit icon: the map zooms
	ui.mouse_sensitive_target = fake_element(1);
	wheel(-0.5f);
	// Zooming moves the map away from under the mouse-sensitive element, which is hidden after the
	// map's handler has run and then forgotten. The next zoom has none to hide, so "hide1" is
	// noted once.
	EXPECT_EQ(ui.mouse_sensitive_target, nullptr);
	ui.under_mouse = nullptr;
	wheel(3.0f);
	EXPECT_EQ(calls, (std::vector<std::string>{ "scroll0 7,8 1.500000", "scroll0 7,8 -1.000000", "map wheel -0.500000", "hide1",
						 "map wheel 3.000000" }));

	// The map's zoom change stays within its bounds however far the wheel turns.
	EXPECT_FLOAT_EQ(window::zoom_change_after(1.0f, 3.0f), 1.5f);
	EXPECT_FLOAT_EQ(window::zoom_change_after(-1.4f, -1.0f), -1.5f);
	// One step from rest stays inside the bounds of -1.5 and 1.5 and shows the size of a step,
	// 0.85.
	EXPECT_FLOAT_EQ(window::zoom_change_after(0.0f, 1.0f), 0.85f);
}

TEST_F(window_events, sizes_reach_the_buffers_and_the_root_and_a_broken_scale_counts_as_one) {
	// The root's size is the window's divided by the scale, 800x600 at 2 giving 400x300. Zero,
	// negative, NaN and infinite scales cannot give a usable size, so the root then gets the
	// window's own. The buffers get unscaled pixels in every row.
	struct { float scale; char const* root; } const cases[] = {
		{ 2.0f, "root 400x300" },
		{ 0.0f, "root 800x600" },
		{ -1.0f, "root 800x600" },
		{ std::numeric_limits<float>::quiet_NaN(), "root 800x600" },
		{ std::numeric_limits<float>::infinity(), "root 800x600" },
	};
	for(auto const& c : cases) {
		calls.clear();
		s->user_settings.ui_scale = c.scale;
		window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
		EXPECT_EQ(calls, (std::vector<std::string>{ "resize 800x600", c.root })) << c.scale;
	}
	EXPECT_EQ(s->window_size.x_size, 800);
	EXPECT_EQ(s->window_size.y_size, 600);
	calls.clear();
	window_event(SDL_WINDOWEVENT_MINIMIZED);
	// Minimising empties the buffers but sends the root no size, so the interface is not laid out
	// for 0x0.
	EXPECT_EQ(calls, (std::vector<std::string>{ "resize 0x0" }));
	EXPECT_TRUE(wd.minimised);
	EXPECT_EQ(s->window_size.x_size, 0);
}

TEST_F(window_events, focus_mutes_only_with_the_setting_and_close_ends_the_loop) {
	// The setting is still off, so this first loss of focus must leave no note.
	window_event(SDL_WINDOWEVENT_FOCUS_LOST);
	s->user_settings.mute_on_focus_lost = 1;
	window_event(SDL_WINDOWEVENT_FOCUS_LOST);
	window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
	EXPECT_EQ(calls, (std::vector<std::string>{ "mute", "unmute" }));

	SDL_Event e{};
	e.type = SDL_WINDOWEVENT;
	e.window.event = SDL_WINDOWEVENT_CLOSE;
	EXPECT_EQ(send(e), window::loop_action::close);
	e = SDL_Event{};
	e.type = SDL_QUIT;
	EXPECT_EQ(send(e), window::loop_action::close);
	// The event was reset above, so this is a key down with no key in it: it reaches no handler
	// and keeps the loop going.
	e.type = SDL_KEYDOWN;
	EXPECT_EQ(send(e), window::loop_action::go_on);
}

TEST(frame_pacing, a_frame_waits_only_for_the_rest_of_the_display_period) {
	struct row {
		// All in nanoseconds. The wait is what remains of the period after now - start, never
		// below 0. A clock reading before the start is a case of its own: 1000 to 500 would
		// otherwise ask for 500 more than a whole period.
		int64_t start, now, period, wait;
	};
	// One frame at 60 Hz, 1'000'000'000 / 60 with the fraction dropped.
	int64_t const p = 16'666'666;
	for(auto const& r : {
				row{ 1000, 1000 + 4'000'000, p, p - 4'000'000 }, // a quick frame waits for the rest
				row{ 1000, 1000, p, p },                         // a frame that took no time waits a period
				row{ 1000, 1000 + p, p, 0 },                     // a frame of one period goes on at once
				row{ 1000, 1000 + 3 * p, p, 0 },                 // a slow frame never waits
				row{ 1000, 500, p, 0 },                          // a clock read before the start: no wait
				row{ 1000, 2000, 0, 0 },                         // no period: no pacing
				row{ 1000, 2000, -5, 0 },
			})
		EXPECT_EQ(window::frame_pacing_wait_ns(r.start, r.now, r.period), r.wait) << r.start << " " << r.now << " " << r.period;
}

TEST(frame_pacing, without_a_window_the_period_is_that_of_the_default_rate) {
	// With no window there is no display to ask. The integer division drops the fraction of a
	// nanosecond, as the expected value does too.
	EXPECT_EQ(window::display_frame_period_ns(nullptr), 1'000'000'000 / window::default_refresh_rate);
}

TEST(software_rasteriser, it_gets_every_core_but_the_game_threads) {
	struct row {
		uint32_t cores;
		uint32_t workers;
		uint32_t threads;
	};
	// One core is kept for the game thread, and each worker beyond the core count takes another: 8
	// cores with 10 workers leave 8 - 1 - 2 = 5. With 40 workers the subtraction would go below
	// zero, which wraps in unsigned arithmetic, so the lower bound of 2 has to be applied with
	// care for that.
	for(auto const& r : {
				row{ 8, 8, 7 },   // the default: one worker per core
				row{ 8, 1, 7 },   // fewer workers leave the same cores to the game thread
				row{ 15, 15, 14 },
				row{ 8, 10, 5 },  // two workers beyond the cores take two more
				row{ 4, 4, 3 },
				row{ 3, 3, 2 },   // never below two
				row{ 1, 1, 2 },
				row{ 8, 40, 2 },
			})
		EXPECT_EQ(ogl::software_rasteriser_thread_count(r.cores, r.workers), r.threads) << r.cores << " " << r.workers;
}

TEST(software_rasteriser, its_thread_count_is_set_unless_the_user_named_one) {
	char const* const name = ogl::software_rasteriser_threads_variable;
	char const* const before = std::getenv(name);
	// Copied at once, because the pointer from getenv may stop being valid when the variable
	// changes below. From here on, before only tells whether there was a value.
	std::string const kept = before ? before : "";
	ASSERT_EQ(unsetenv(name), 0);
	ogl::limit_software_rasteriser_threads(8, 8);
	ASSERT_NE(std::getenv(name), nullptr);
	EXPECT_STREQ(std::getenv(name), "7");
	// A value other than the computed 7, so that overwriting it would show.
	ASSERT_EQ(setenv(name, "3", 1), 0);
	ogl::limit_software_rasteriser_threads(8, 8);
	EXPECT_STREQ(std::getenv(name), "3");
	// The environment belongs to the whole process, so it is put back as found, which includes
	// being unset.
	if(before)
		(void)setenv(name, kept.c_str(), 1);
	else
		(void)unsetenv(name);
}

} // namespace

} // namespace window_loop_test
