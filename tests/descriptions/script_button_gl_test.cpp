// The fixture's "mini_gamble" button in the running program: made by name at the back of the in-game
// root, hovered by a pushed mouse motion until its tooltip shows the random list of its effect (its
// text drawn on each of the tooltip's lines), then clicked: the click posts the button's command and,
// once the game thread has run it, the player's prestige has moved by one of the two amounts the
// tooltip named.
#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "gui/elements/default_factory.hpp"
#include "commands/commands.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "core/interface/ui_state.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/layout.hpp"
#include "text/locales.hpp"

namespace descriptions_script_button_gl_test {

namespace {

using test_support::push_motion;
using test_support::push_click;

enum class step { start, in_game, aimed, shown, clicked, done };

struct line_probe {
	int y = 0;       // the line's middle, in window pixels
	int x0 = 0, x1 = 0; // the span of its chunks
	bool drawn = false; // more than one colour along the span
};

struct seen_t {
	step at = step::start;
	int frames = 0;
	int step_frame = 0;
	ui::element* button = nullptr;
	int x = 0, y = 0;
	int tip_x = 0, tip_y = 0, tip_w = 0, tip_h = 0;
	std::vector<float> amounts; // the signed values the tooltip wrote, in order
	std::vector<line_probe> lines;
	bool probed = false;
	bool png = false;
	float prestige_before = 0.0f;
	float prestige_after = 0.0f;
	bool moved = false;
	std::chrono::steady_clock::time_point step_start;
} seen;

// Each step waits at most this long (the game thread may be slow on a loaded machine).
constexpr auto step_limit = std::chrono::seconds(30);
bool step_overdue() {
	return std::chrono::steady_clock::now() - seen.step_start > step_limit;
}
void next_step(step s) {
	seen.at = s;
	seen.step_frame = seen.frames;
	seen.step_start = std::chrono::steady_clock::now();
}
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// Reads one row of the back buffer across [x0, x1) and says whether it holds more than one colour.
bool row_has_text(int y, int x0, int x1, int view_height) {
	int const w = std::max(1, x1 - x0);
	std::vector<uint8_t> px(size_t(w) * 4);
	glReadBuffer(GL_BACK);
	glReadPixels(x0, view_height - 1 - y, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
	std::set<uint32_t> colours;
	for(int i = 0; i < w; ++i)
		colours.insert(uint32_t(px[4 * i]) << 16 | uint32_t(px[4 * i + 1]) << 8 | px[4 * i + 2]);
	return colours.size() > 1;
}

void frame(sys::state& s) {
	program_frame(s);
	++seen.frames;
	float const scale = window::interface_scale(s);
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		next_step(step::in_game);
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root)
			break;
		s.game_speed.exchange(0); // paused: the day, and so the button's random pair, stays
		// Made by name as the default factory makes a definition of its type: a nation script button.
		if(auto b = ui::make_element_by_gui_type(s, ui::find_definition_by_name(s, "mini_gamble"))) {
			// The fixture's sprite has no image: the button takes a size of its own.
			b->base_data.size_x = 24;
			b->base_data.size_y = 24;
			seen.button = b.get();
			s.ui_data.root->add_child_to_back(std::move(b));
		}
		if(!seen.button) {
			seen.at = step::done;
			::window::request_close();
			break;
		}
		s.ui_data.root->move_child_to_front(seen.button);
		{
			auto const at = ui::absolute_position(s, *seen.button);
			seen.x = int(float(at.x + 12) * scale);
			seen.y = int(float(at.y + 12) * scale);
		}
		push_motion(s, seen.x, seen.y);
		next_step(step::aimed);
		break;
	case step::aimed: {
		auto* tip = s.ui_data.tooltip_window.get();
		if(tip && tip->is_visible() && s.ui_data.tooltip_text && !s.ui_data.tooltip_text->chunks.empty()) {
			seen.tip_x = tip->base_data.position_x;
			seen.tip_y = tip->base_data.position_y;
			seen.tip_w = tip->base_data.size_x;
			seen.tip_h = tip->base_data.size_y;
			seen.amounts.clear();
			seen.lines.clear();
			for(auto const& c : s.ui_data.tooltip_text->chunks) {
				// The prestige lines' amounts are whole numbers.
				if(auto const* v = std::get_if<int64_t>(&c.source))
					seen.amounts.push_back(float(*v));
				if(c.glyphs.empty())
					continue;
				int const mid = int(float(seen.tip_y + c.y + c.height / 2) * scale);
				int const x0 = int(float(seen.tip_x + c.x) * scale);
				int const x1 = int(float(seen.tip_x + c.x + c.width) * scale);
				auto it = std::find_if(seen.lines.begin(), seen.lines.end(), [&](line_probe const& l) { return l.y == mid; });
				if(it == seen.lines.end())
					seen.lines.push_back(line_probe{mid, x0, x1, false});
				else
					it->x0 = std::min(it->x0, x0), it->x1 = std::max(it->x1, x1);
			}
			next_step(step::shown);
		} else if((seen.frames - seen.step_frame) % 10 == 5) {
			s.ui_data.root->move_child_to_front(seen.button); // windows opened since stay behind it
			push_motion(s, seen.x + (seen.frames / 10) % 2, seen.y);
		} else if(step_overdue()) {
			seen.at = step::done;
			::window::request_close();
		}
		break;
	}
	case step::shown:
		if(seen.frames > seen.step_frame + 3) {
			seen.prestige_before = s.container.nation.prestige[s.local_player_nation];
			push_click(s, seen.x, seen.y);
			next_step(step::clicked);
		}
		break;
	case step::clicked: {
		float const now = s.container.nation.prestige[s.local_player_nation];
		if(now != seen.prestige_before || step_overdue()) {
			seen.prestige_after = now;
			seen.moved = now != seen.prestige_before;
			seen.at = step::done;
			::window::request_close();
		}
		break;
	}
	case step::done:
		break;
	}
	if(seen.at != step::done && seen.at != step::start && step_overdue()) {
		seen.at = step::done;
		::window::request_close();
	}
}

void frame_submit(sys::state& s) {
	program_submit(s);
	if(seen.at == step::shown && !seen.probed && seen.frames > seen.step_frame + 1) {
		int vw = 0, vh = 0;
		SDL_GetWindowSizeInPixels(s.window_data->window, &vw, &vh);
		for(auto& l : seen.lines)
			l.drawn = row_has_text(l.y, l.x0, l.x1, vh);
		seen.png = engine::write_back_buffer(s, (std::filesystem::temp_directory_path() / "script_button_gamble.png").string());
		seen.probed = true;
	}
}

TEST(script_button_gl, the_gamble_tooltip_names_its_draws_and_the_click_runs_one_of_them) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	launch.play_first_by_rank();
	ASSERT_TRUE(s->local_player_nation);
	seen = seen_t{};
	seen.step_start = std::chrono::steady_clock::now();

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 800, 600,
		test_support::data_path("mini_world"), &frame_submit);
	ASSERT_EQ(exit_code, 0);
	ASSERT_NE(seen.button, nullptr) << "mini_gamble was not made";
	ASSERT_TRUE(seen.probed) << "the tooltip never showed";
	std::printf("tooltip at %d,%d size %dx%d, %zu lines; prestige %.3f -> %.3f\n", seen.tip_x, seen.tip_y, seen.tip_w,
		seen.tip_h, seen.lines.size(), seen.prestige_before, seen.prestige_after);
	// The heading, two chance lines and the two prestige lines at least, each with its text drawn.
	EXPECT_GE(seen.lines.size(), 5u);
	for(auto const& l : seen.lines)
		EXPECT_TRUE(l.drawn) << "no text pixels on the line at y " << l.y;
	EXPECT_TRUE(seen.png);
	// The two entries' prestige amounts, one up and one down; the click ran one of them.
	ASSERT_GE(seen.amounts.size(), 2u);
	EXPECT_TRUE(std::any_of(seen.amounts.begin(), seen.amounts.end(), [](float v) { return v > 0.0f; }));
	EXPECT_TRUE(std::any_of(seen.amounts.begin(), seen.amounts.end(), [](float v) { return v < 0.0f; }));
	ASSERT_TRUE(seen.moved) << "the click changed nothing";
	float const change = seen.prestige_after - seen.prestige_before;
	EXPECT_TRUE(std::any_of(seen.amounts.begin(), seen.amounts.end(), [&](float v) { return std::abs(v - change) < 0.05f; }))
		<< "prestige moved by " << change;
}

} // namespace

} // namespace descriptions_script_button_gl_test
