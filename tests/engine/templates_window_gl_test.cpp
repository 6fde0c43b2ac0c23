// A window of the templates in the running program on the fixture world: made from the fixture's
// GUI file, with a list of the nations and a chart of the cultures of Coldmere, drawn by the real
// frame. The pixel straight above the chart's centre has the colour of the largest culture, resting
// the mouse there names it, the rows show the first nations, and a wheel event pushed into the
// window's queue scrolls the list by one.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/factory.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"
#include "core/settings/user_settings_file.hpp"
#include "network/notices.hpp"
#include "text/layout.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/templates_window.hpp"

namespace templates_window_gl_test {

namespace {

using test_support::push_motion;

using namespace test_support::templates;

// The characters of a laid-out text (each glyph record holds its character with the classic fonts).
std::string characters_of(text::layout const& l) {
	std::string out;
	for(auto const& c : l.chunks) {
		for(auto const& g : c.glyphs)
			out.push_back(char(g.glyph & 0xFF));
		out.push_back(' ');
	}
	return out;
}

enum class step { start, in_game, drawn, wheeled, done };

struct seen_t {
	step at = step::start;
	int frames = 0;
	int step_frame = 0;
	dcon::province_id province;
	dcon::culture_id largest;
	templates_window* window = nullptr;
	gltest::rgba above_centre;
	int probe_x = 0;
	int probe_y = 0;
	std::string tooltip;
	std::vector<std::string> rows_before;
	std::vector<std::string> rows_after;
	bool made = false;
	bool list_took_the_wheel = false;
	int32_t slider_after = -1;
	bool png_written = false;
	std::string png_path;
} seen;
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;
// The program's frame with its drawing, both before the hook reads the back buffer.
void real_frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
}

void frame(sys::state& s) {
	real_frame(s);
	++seen.frames;
	float const scale = window::interface_scale(s);
	auto to_pixels = [&](int32_t units) { return int(float(units) * scale); };
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.at = step::in_game;
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root)
			break;
		if(auto made = ui::make_element_by_name<templates_window>(s, "templates_window")) {
			seen.window = made.get();
			seen.made = made->chart && made->list;
			made->province = seen.province;
			s.ui_data.root->add_child_to_front(std::move(made));
			// One update; the next frame draws it.
			seen.window->dispatch_update(s);
			seen.rows_before = seen.window->list ? seen.window->list->shown() : std::vector<std::string>{};
		}
		seen.at = step::drawn;
		seen.step_frame = seen.frames;
		break;
	case step::drawn: {
		auto* chart = seen.window ? seen.window->chart : nullptr;
		if(!seen.made) {
			::window::request_close();
			seen.at = step::done;
			break;
		}
		auto const at = ui::absolute_position(s, *chart);
		int32_t const r = int32_t(chart->radius);
		int32_t const cx = at.x + r;
		int32_t const cy = at.y + r;
		if(seen.frames == seen.step_frame + 1) {
			// Half the radius straight up of the centre: slice 50.
			seen.probe_x = to_pixels(cx);
			seen.probe_y = to_pixels(cy - r / 2);
			seen.above_centre = gltest::back_buffer_pixel(seen.probe_x, seen.probe_y, s.window_size.y_size);
			seen.png_written = engine::write_back_buffer(s, seen.png_path);
			push_motion(s, seen.probe_x, seen.probe_y);
			break;
		}
		// Once the mouse rests on the chart its tooltip is laid out (or the wait ends).
		if(s.ui_data.tooltip_text && s.ui_data.last_tooltip_element == chart)
			seen.tooltip = characters_of(*s.ui_data.tooltip_text);
		if(!seen.tooltip.empty() || seen.frames > seen.step_frame + 300) {
			auto const list_at = ui::absolute_position(s, *seen.window->list);
			push_motion(s, to_pixels(list_at.x + 40), to_pixels(list_at.y + 40));
			SDL_Event e{};
			e.type = SDL_MOUSEWHEEL;
			e.wheel.y = -1;
			e.wheel.preciseY = -1.0f; // down
			SDL_PushEvent(&e);
			seen.at = step::wheeled;
			seen.step_frame = seen.frames;
		}
		break;
	}
	case step::wheeled: {
		auto* list = seen.window->list;
		seen.rows_after = list->shown();
		if(seen.rows_after != seen.rows_before || seen.frames > seen.step_frame + 60) {
			seen.list_took_the_wheel = s.ui_data.scroll_target == list;
			seen.slider_after = list->slider ? list->slider->raw_value : -1;
			::window::request_close();
			seen.at = step::done;
		}
		break;
	}
	case step::done:
		break;
	}
	if(seen.frames > 900 && seen.at != step::done) {
		::window::request_close();
		seen.at = step::done;
	}
}

TEST(templates_window, a_culture_chart_shows_and_names_the_largest_culture_and_a_nation_list_scrolls_by_one_on_the_wheel) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	launch.play_first_by_rank();

	seen = seen_t{};
	// Coldmere: 7000 dulmish and 3000 belish farmers.
	seen.province = dcon::province_id(uint16_t(3));
	ASSERT_EQ(text::key_to_plain_string(*s, s->container.province.name[seen.province]), "Coldmere");
	for(uint32_t i = 0; i < s->container.culture_size(); ++i) {
		auto const c = dcon::culture_id(uint16_t(i + 1));
		if(text::key_to_plain_string(*s, s->container.culture.name[c]) == "Dulmish")
			seen.largest = c;
	}
	ASSERT_TRUE(seen.largest);
	std::vector<std::string> names;
	for(uint32_t i = 0; i < s->container.nation_size(); ++i)
		names.push_back(nation_name(*s, dcon::nation_id(uint16_t(i + 1))));
	ASSERT_EQ(names.size(), 5u);
	EXPECT_EQ(names[0], "Dulmere"); // localised
	seen.png_path = (std::filesystem::temp_directory_path() / "templates_window_gl_test.png").string();

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 800, 600);
	ASSERT_EQ(exit_code, 0);

	// (The window went with the interface when the program closed.)
	ASSERT_TRUE(seen.made) << "no window with a list and a chart made from templates_window";
	std::printf("frame written to %s: %s; probe at %d,%d\n", seen.png_path.c_str(), seen.png_written ? "yes" : "no",
		seen.probe_x, seen.probe_y);

	// Dulmish holds slices 0-139, so the one straight up (50) is its colour.
	uint32_t const c = s->container.culture.color[seen.largest];
	gltest::rgba const want{uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255};
	EXPECT_TRUE(gltest::near(seen.above_centre, want, 4));
	auto const name = text::key_to_plain_string(*s, ui::piechart_name(*s, seen.largest));
	EXPECT_NE(seen.tooltip.find(name), std::string::npos) << "'" << seen.tooltip << "' lacks '" << name << "'";

	EXPECT_EQ(seen.rows_before, (std::vector<std::string>{names[0], names[1], names[2], names[3]}));
	EXPECT_EQ(seen.rows_after, (std::vector<std::string>{names[1], names[2], names[3], names[4]}));
	EXPECT_EQ(seen.slider_after, 1);
	// The list took the wheel (the map is sent only a wheel no element takes).
	EXPECT_TRUE(seen.list_took_the_wheel);
}

} // namespace

} // namespace templates_window_gl_test
