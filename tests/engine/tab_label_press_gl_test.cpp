// The top bar's tabs laid out as a mod lays them out over a base game that is not installed, in the
// running program: eight tabs 127 apart, each a button and an icon whose sprites no sprite file
// defines, then a shadow and a label, 124 x 32 with a fixed size, in a font that does not exist, the
// label's box reaching over the next tab's icon and button. Pushed presses on the pixels of each
// label's and shadow's glyphs (found by drawing the bar with and without the labels) open that tab's
// window and never reach the map; presses on the next tab's icon and button, inside that box, open
// the next tab. The same with the label 12 pixels after the icon.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/running_window.hpp"

namespace tab_label_press_gl_test {

namespace {

using test_support::push_click;
using test_support::push_motion;

constexpr ui::window_id tab_windows[] = {ui::window_id::production, ui::window_id::budget, ui::window_id::technology,
	ui::window_id::politics, ui::window_id::population, ui::window_id::trade, ui::window_id::diplomacy, ui::window_id::military};
constexpr uint64_t limit_ms = 20'000;

// One pushed press: where (window pixels), the tab it must open, and what it aims at.
struct press {
	int x = 0;
	int y = 0;
	int tab = 0;
	std::string what;
};

enum class step { start, in_game, drawn, hidden, point, pointed, pressed, done };

struct seen_t : test_support::step_run<step, step::done> {
	std::vector<gltest::rgba> with;        // the window with the labels drawn
	std::vector<int> glyph_pixels;         // per tab: the pixels its label and shadow drew
	std::vector<press> presses;
	size_t current = 0;
	std::vector<std::string> wrong;        // the presses that did not open their tab alone
	bool started = false;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

ui::element* bar_child(sys::state& s, std::string const& name) {
	auto* bar = ui::window_of(s, ui::window_id::topbar);
	return bar ? bar->find_child_by_name(s, name) : nullptr;
}

bool shown(ui::element const* e) {
	for(; e; e = e->parent)
		if(!e->is_visible())
			return false;
	return true;
}

void set_labels_visible(sys::state& s, bool visible) {
	for(auto const name : test_support::mod_tab_names)
		for(char const* part : {"_label", "_shadow"})
			if(auto* e = bar_child(s, std::string(name) + part))
				e->set_visible(s, visible);
}

void close_windows(sys::state& s) {
	for(auto id : tab_windows)
		if(auto* w = ui::window_of(s, id))
			w->set_visible(s, false);
	if(auto* w = ui::window_of(s, ui::window_id::province))
		w->set_visible(s, false);
}

// Window pixels of an element's box.
struct pixel_box {
	int x0, y0, x1, y1;
	bool holds(int x, int y) const {
		return x0 <= x && x < x1 && y0 <= y && y < y1;
	}
};
pixel_box box_of(sys::state& s, ui::element const& e) {
	float const scale = ::window::interface_scale(s);
	auto const at = ui::absolute_position(s, e);
	return pixel_box{int(float(at.x) * scale), int(float(at.y) * scale), int(float(at.x + e.base_data.size_x) * scale),
		int(float(at.y + e.base_data.size_y) * scale)};
}
SDL_Point middle_of(pixel_box b) {
	return SDL_Point{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

// The presses, from the pixels that differ between the bar drawn with and without its labels.
void plan_presses(sys::state& s, std::vector<gltest::rgba> const& without) {
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	seen.glyph_pixels.assign(8, 0);
	for(int k = 0; k < 8; ++k) {
		std::string const name(test_support::mod_tab_names[k]);
		auto* label = bar_child(s, name + "_label");
		auto* shadow = bar_child(s, name + "_shadow");
		if(!label || !shadow) {
			seen.fail("a tab's label or shadow was not made");
			return;
		}
		auto const lb = box_of(s, *label);
		auto const sb = box_of(s, *shadow);
		std::vector<SDL_Point> glyphs;
		for(int y = std::min(lb.y0, sb.y0); y < std::max(lb.y1, sb.y1) && y < h; ++y)
			for(int x = std::min(lb.x0, sb.x0); x < std::max(lb.x1, sb.x1) && x < w; ++x) {
				if(x < 0 || y < 0 || !(lb.holds(x, y) || sb.holds(x, y)))
					continue;
				auto const& a = seen.with[size_t(y) * size_t(w) + size_t(x)];
				auto const& b = without[size_t(y) * size_t(w) + size_t(x)];
				if(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 48)
					glyphs.push_back(SDL_Point{x, y});
			}
		seen.glyph_pixels[size_t(k)] = int(glyphs.size());
		if(glyphs.empty())
			continue;
		// The glyphs' outermost pixels on each side, and one from their middle.
		auto by = [&](auto less) { return *std::min_element(glyphs.begin(), glyphs.end(), less); };
		SDL_Point const picks[] = {by([](SDL_Point a, SDL_Point b) { return a.x < b.x; }),
			by([](SDL_Point a, SDL_Point b) { return a.x > b.x; }), by([](SDL_Point a, SDL_Point b) { return a.y < b.y; }),
			by([](SDL_Point a, SDL_Point b) { return a.y > b.y; }), glyphs[glyphs.size() / 2]};
		char const* const pick_names[] = {"leftmost", "rightmost", "topmost", "bottommost", "middle"};
		for(size_t i = 0; i < std::size(picks); ++i)
			seen.presses.push_back({picks[i].x, picks[i].y, k,
				name + " glyph pixel " + pick_names[i] + " (" + std::to_string(picks[i].x) + "," + std::to_string(picks[i].y) + ")"});
		// The next tab's icon and button, where this label's box reaches over them.
		if(k + 1 < 8) {
			std::string const next(test_support::mod_tab_names[k + 1]);
			auto* icon = bar_child(s, next + "_icon");
			auto* button = bar_child(s, next);
			if(!icon || !button) {
				seen.fail("a tab's icon or button was not made");
				return;
			}
			auto const ib = box_of(s, *icon);
			seen.presses.push_back({ib.x0, middle_of(ib).y, k + 1, next + " icon's left edge"});
			seen.presses.push_back({middle_of(box_of(s, *button)).x, middle_of(box_of(s, *button)).y, k + 1, next + " button's middle"});
		}
	}
}

void frame(sys::state& s) {
	program_frame(s);
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.next(step::in_game);
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root) {
			if(seen.waited(limit_ms))
				seen.fail("the game never started");
			break;
		}
		s.game_speed.exchange(0);
		seen.started = true;
		// The pointer away from the bar, over the map's lower edge.
		push_motion(s, w / 2, h - 4);
		seen.next(step::drawn);
		break;
	case step::drawn:
		if(!seen.waited(500))
			break;
		// Read back after the frame's draw calls and before the swap.
		program_submit(s);
		if(auto const* png = std::getenv("BRAMO_TEST_PNG_TAB_LABELS"))
			(void)engine::write_back_buffer(s, png);
		seen.with = gltest::back_buffer_rect(0, 0, w, h, h);
		set_labels_visible(s, false);
		seen.next(step::hidden);
		return;
	case step::hidden: {
		if(!seen.waited(200))
			break;
		program_submit(s);
		auto const without = gltest::back_buffer_rect(0, 0, w, h, h);
		set_labels_visible(s, true);
		plan_presses(s, without);
		if(seen.at == step::done)
			return;
		if(seen.presses.empty()) {
			seen.fail("no label drew a pixel");
			return;
		}
		seen.next(step::point);
		return;
	}
	case step::point: {
		auto const& p = seen.presses[seen.current];
		push_motion(s, p.x, p.y);
		seen.next(step::pointed);
		break;
	}
	case step::pointed: {
		auto const& p = seen.presses[seen.current];
		// The frame has seen the pointer there (a press goes to what it found under it).
		if(s.mouse_state.mouse_x != p.x || s.mouse_state.mouse_y != p.y || !seen.waited(50)) {
			if(seen.waited(limit_ms))
				seen.fail("the pointer never came to a press's place");
			else if(seen.waited(500))
				push_motion(s, p.x, p.y);
			break;
		}
		push_click(s, p.x, p.y);
		seen.next(step::pressed);
		break;
	}
	case step::pressed: {
		auto const& p = seen.presses[seen.current];
		auto* tab = bar_child(s, std::string(test_support::mod_tab_names[p.tab]));
		bool const opened = shown(ui::window_of(s, tab_windows[p.tab]));
		if(!opened && !seen.waited(1500))
			break;
		bool const took = tab && s.ui_data.left_mouse_down_on == tab;
		bool const map = shown(ui::window_of(s, ui::window_id::province));
		if(!opened || !took || map)
			seen.wrong.push_back(p.what + ": " + (opened ? "" : "its window did not open; ") + (took ? "" : "its tab did not take the press; ") +
				(map ? "the map opened a province" : ""));
		close_windows(s);
		if(++seen.current == seen.presses.size()) {
			seen.at = step::done;
			::window::request_close();
		} else {
			seen.next(step::point);
		}
		break;
	}
	case step::done:
		break;
	}
	program_submit(s);
}

void expect_labels_take_their_presses(int label_after_icon) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_dir folder;
	auto const world = test_support::copy_fixture_world(folder.path());
	test_support::shape_tabs_as_the_mod(world, label_after_icon);
	ASSERT_FALSE(testing::Test::HasFailure());
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, world);
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	s->local_player_nation = dcon::nation_id(uint16_t(1));
	// The game's bitmap faces stay on, as a player has them: the labels' font, which the game lacks,
	// draws in the locale's face.
	ASSERT_EQ(s->user_settings.use_classic_fonts, 1);
	seen = seen_t{};
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768, world);
	ASSERT_EQ(exit_code, 0);
	ASSERT_EQ(seen.failed_at, "");
	ASSERT_EQ(seen.glyph_pixels.size(), 8u);
	for(int k = 0; k < 8; ++k)
		EXPECT_GE(seen.glyph_pixels[size_t(k)], 20) << test_support::mod_tab_names[k] << ": its label drew almost nothing";
	// Five glyph pixels of each tab, and the next tab's icon and button after each but the last.
	EXPECT_EQ(seen.presses.size(), 8u * 5u + 7u * 2u);
	EXPECT_EQ(seen.current, seen.presses.size());
	std::string wrong;
	for(auto const& w : seen.wrong)
		wrong += "\n  " + w;
	EXPECT_TRUE(seen.wrong.empty()) << wrong;
}

TEST(tab_label_press_gl, presses_on_a_sprite_less_tabs_label_open_it_and_the_next_tabs_icon_and_button_open_the_next) {
	expect_labels_take_their_presses(-1);
}

TEST(tab_label_press_gl, a_label_12_pixels_after_the_icon_takes_its_tabs_presses) {
	expect_labels_take_their_presses(12);
}

} // namespace

} // namespace tab_label_press_gl_test
