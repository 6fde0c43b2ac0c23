// The marks and flags of tooltips in the running program, read back from the drawn frame: a
// decision whose first condition holds and whose second fails shows a green check mark and a red
// cross on its requirement tooltip, and the province tooltip shows its owner's flag. Each chunk's
// box is probed against the colours of the program's mark textures and of the fixture's flag.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "commands/commands.hpp"
#include "core/interface/ui_state.hpp"
#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_frame.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/frame.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/politics/decisions.hpp"
#include "gui/windows/politics/politics_window.hpp"
#include "mapview/map_view.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/layout.hpp"
#include "text/substitutions.hpp"

namespace tooltip_marks_gl_test {

namespace {

using gltest::rgba;
using test_support::push_motion;

// The program's mark textures (assets/make_assets.py) and the fixture's Corvanian flag colour, which
// every one of its flag files holds.
constexpr rgba met_green{ 40, 200, 40, 255 };
constexpr rgba unmet_red{ 210, 30, 30, 255 };
constexpr rgba corvania_gold{ 200, 170, 40, 255 };
constexpr int tolerance = 30;

struct box {
	int x = 0, y = 0, w = 0, h = 0;
};

// How many pixels of the box in the frame just drawn lie near the colour.
int count_near(sys::state& s, box const& b, rgba want) {
	if(b.w <= 0 || b.h <= 0)
		return 0;
	int n = 0;
	for(auto const& p : gltest::back_buffer_rect(b.x, b.y, b.w, b.h, s.window_size.y_size))
		n += gltest::near(p, want, tolerance) ? 1 : 0;
	return n;
}

// Where the frame drew the tooltip (its place, or beside the pointer in the following mode).
SDL_Point drawn_tooltip_origin(sys::state& s) {
	auto* tip = s.ui_data.tooltip_window.get();
	int x = tip->base_data.position_x;
	int y = tip->base_data.position_y;
	if(s.user_settings.tooltip_mode != 0) {
		auto const m = ui::mouse_in_interface_units(s);
		auto const screen = ui::screen_size(s);
		x = m.x + 10 + tip->base_data.size_x > screen.x ? screen.x - tip->base_data.size_x : m.x + 10;
		y = m.y + 10 + tip->base_data.size_y > screen.y ? screen.y - tip->base_data.size_y : m.y + 10;
	}
	return SDL_Point{ x, y };
}

// A chunk's box in the window's pixels.
box chunk_box(sys::state& s, SDL_Point origin, text::text_chunk const& c) {
	float const scale = ::window::interface_scale(s);
	return box{ int((float(origin.x) + c.x) * scale), int(float(origin.y + c.y) * scale), int(float(c.width) * scale),
		int(float(c.height) * scale) };
}

// The same box moved into the tooltip's left margin, where only the background is drawn.
box margin_box(sys::state& s, SDL_Point origin, box const& b) {
	float const scale = ::window::interface_scale(s);
	return box{ int(float(origin.x + 1) * scale), b.y, std::min(b.w, int(14.0f * scale)), b.h };
}

void write_screenshot(sys::state& s, char const* name) {
	if(auto const* dir = std::getenv("BRAMO_TEST_PNG_DIR"))
		(void)engine::write_back_buffer(s, std::string(dir) + "/" + name + ".png");
}

// A copy of the fixture world in the folder with a locale that names the program's own faces, as a
// game with its fonts has them (without them the bitmap fonts, which give icons no size, are drawn).
std::filesystem::path world_with_fonts(test_support::temp_dir const& games) {
	auto const world = games.path() / "mini_world";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	std::filesystem::create_directories(world / "assets");
	std::filesystem::copy(std::filesystem::path(ENGINE_TEST_ASSETS_DIR) / "fonts", world / "assets/fonts",
		std::filesystem::copy_options::recursive);
	games.write("mini_world/assets/localisation/en-US/locale.txt",
		"script = Latn\nbody_font = DejaVuSans.ttf\nheader_font = DejaVuSerif.ttf\nmap_font = DejaVuSans-Bold.ttf\n");
	return world;
}

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// ---- the decision's requirement tooltip ----

// A decision anyone may see: prestige of at least 1 (given) and of at least 1000 (not reached).
constexpr char const* marks_decision = "political_decisions = {\n"
																			 "\ttooltip_marks = {\n"
																			 "\t\tallow = {\n"
																			 "\t\t\tprestige = 1\n"
																			 "\t\t\tprestige = 1000\n"
																			 "\t\t}\n"
																			 "\t}\n"
																			 "}\n";

enum class step { start, in_game, opened, pointed, shown, done };

struct decision_seen_t {
	step at = step::start;
	int frames = 0;
	int step_frame = 0;
	uint64_t step_ms = 0;
	dcon::decision_id decision;
	ui::element* icon = nullptr;
	SDL_Point point{};
	std::vector<int> marks;          // the kinds of the tooltip's check chunks, in order
	std::vector<int> green, red;     // per check chunk: its pixels near each mark colour
	int margin_green = -1, margin_red = -1; // the same in the margin beside the first mark
	std::string failed;
} dseen;

void decision_fail(char const* why) {
	dseen.failed = why;
	dseen.at = step::done;
	::window::request_close();
}

ui::decision_requirement_icon* allow_icon(sys::state& s) {
	auto* w = ui::window_of(s, ui::window_id::politics);
	if(!w)
		return nullptr;
	auto* row = test_support::find_shown<ui::decision_entry>(*w, [&](ui::decision_entry const& r) { return r.content == dseen.decision; });
	if(!row)
		return nullptr;
	return test_support::find_shown<ui::decision_requirement_icon>(*row, [](ui::decision_requirement_icon const& i) { return i.kind == ui::decision_requirement::allow; });
}

void decision_frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++dseen.frames;
	if(dseen.at != step::done && SDL_GetTicks64() > dseen.step_ms + 20000)
		return decision_fail("a step timed out");
	switch(dseen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		dseen.at = step::in_game;
		dseen.step_ms = SDL_GetTicks64();
		break;
	case step::in_game: {
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root)
			break;
		s.container.nation.prestige[s.local_player_nation] = 10.0f;
		auto* w = dynamic_cast<ui::politics_window*>(ui::open_window(s, ui::window_id::politics));
		if(!w)
			return decision_fail("no politics window");
		w->show_tab(s, ui::politics_tab::decisions);
		dseen.at = step::opened;
		dseen.step_frame = dseen.frames;
		dseen.step_ms = SDL_GetTicks64();
		break;
	}
	case step::opened:
		if(dseen.frames < dseen.step_frame + 5)
			break;
		dseen.icon = allow_icon(s);
		if(!dseen.icon)
			break;
		dseen.point = test_support::middle_in_window(s, *dseen.icon);
		push_motion(s, dseen.point.x, dseen.point.y);
		dseen.at = step::pointed;
		dseen.step_frame = dseen.frames;
		dseen.step_ms = SDL_GetTicks64();
		break;
	case step::pointed:
		// The frame just drawn shows the icon's tooltip once the frame built it for the icon.
		if(s.ui_data.last_tooltip_element != dseen.icon || !s.ui_data.tooltip_window->is_visible()) {
			if(dseen.frames > dseen.step_frame + 10) {
				push_motion(s, dseen.point.x, dseen.point.y);
				dseen.step_frame = dseen.frames;
			}
			break;
		}
		dseen.at = step::shown;
		dseen.step_frame = dseen.frames;
		break;
	case step::shown: {
		if(dseen.frames < dseen.step_frame + 2)
			break;
		auto const origin = drawn_tooltip_origin(s);
		for(auto const& c : ui::tooltip_layout(s).chunks) {
			auto const* check = std::get_if<text::check_icon>(&c.source);
			if(!check)
				continue;
			auto const b = chunk_box(s, origin, c);
			dseen.marks.push_back(check->kind);
			dseen.green.push_back(count_near(s, b, met_green));
			dseen.red.push_back(count_near(s, b, unmet_red));
			if(dseen.marks.size() == 1) {
				auto const m = margin_box(s, origin, b);
				dseen.margin_green = count_near(s, m, met_green);
				dseen.margin_red = count_near(s, m, unmet_red);
			}
		}
		write_screenshot(s, "decision_tooltip_marks");
		dseen.at = step::done;
		::window::request_close();
		break;
	}
	case step::done:
		break;
	}
}

TEST(tooltip_marks_gl, a_decision_tooltip_draws_the_met_and_the_unmet_mark) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_dir games;
	auto const world = world_with_fonts(games);
	games.write("mini_world/decisions/Marks.txt", marks_decision);
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, world);
	ASSERT_TRUE(launch);
	launch.play_first_by_rank();
	auto& s = *launch.state;
	ASSERT_TRUE(s.local_player_nation);
	auto const title = s.find_key("tooltip_marks_title");
	for(auto d : s.container.decision_range())
		if(title && s.container.decision.name[d] == title)
			dseen.decision = d;
	ASSERT_TRUE(dseen.decision) << "the copy's decision was not read";
	dseen.step_ms = SDL_GetTicks64();
	ASSERT_EQ(test_support::run_in_fixture_window(s, &decision_frame, program_frame, program_submit, 1024, 768, world), 0);
	ASSERT_EQ(dseen.failed, "");
	// The group of both conditions, not met, then one line per condition: the first met, the second not.
	ASSERT_EQ(dseen.marks, (std::vector<int>{ 1, 0, 1 }));
	EXPECT_GE(dseen.red[0], 3) << "no cross drawn for the group";
	EXPECT_EQ(dseen.green[0], 0);
	EXPECT_GE(dseen.green[1], 3) << "no check mark drawn";
	EXPECT_EQ(dseen.red[1], 0);
	EXPECT_GE(dseen.red[2], 3) << "no cross drawn";
	EXPECT_EQ(dseen.green[2], 0);
	EXPECT_EQ(dseen.margin_green, 0) << "the background beside the marks has their colours";
	EXPECT_EQ(dseen.margin_red, 0);
}

// ---- the province tooltip's flag ----

enum class pstep { start, in_game, centred, pointed, shown, done };

struct province_seen_t {
	pstep at = pstep::start;
	int frames = 0;
	int step_frame = 0;
	uint64_t step_ms = 0;
	dcon::province_id province;
	SDL_Point point{};
	int flags = 0;
	int gold = -1;        // the flag chunk's pixels near the flag's colour
	int margin_gold = -1; // the same beside it, in the margin
	std::string failed;
} pseen;

void province_fail(char const* why) {
	pseen.failed = why;
	pseen.at = pstep::done;
	::window::request_close();
}

void province_frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++pseen.frames;
	if(pseen.at != pstep::done && SDL_GetTicks64() > pseen.step_ms + 20000)
		return province_fail("a step timed out");
	switch(pseen.at) {
	case pstep::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		pseen.at = pstep::in_game;
		pseen.step_ms = SDL_GetTicks64();
		break;
	case pstep::in_game: {
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root)
			break;
		// Close enough for the province tooltip, the province in the middle of the view.
		s.map_view.zoom = 6.0f;
		map::center_map_on_province(s, pseen.province);
		pseen.at = pstep::centred;
		pseen.step_frame = pseen.frames;
		break;
	}
	case pstep::centred: {
		if(pseen.frames < pseen.step_frame + 5)
			break;
		// A point of the province away from the top bar and the windows' edges: the first found on a
		// grid over the middle of the view.
		int const w = s.window_size.x_size;
		int const h = s.window_size.y_size;
		bool found = false;
		for(int y = h / 4; y < h * 3 / 4 && !found; y += 8)
			for(int x = w / 4; x < w * 3 / 4 && !found; x += 8)
				if(map::province_at_screen(s, glm::vec2(float(x), float(y)), glm::vec2(float(w), float(h))).province == pseen.province &&
						map::province_at_screen(s, glm::vec2(float(x + 6), float(y + 6)), glm::vec2(float(w), float(h))).province == pseen.province) {
					pseen.point = SDL_Point{ x + 3, y + 3 };
					found = true;
				}
		if(!found)
			return province_fail("the province is not on the screen");
		push_motion(s, pseen.point.x, pseen.point.y);
		pseen.at = pstep::pointed;
		pseen.step_frame = pseen.frames;
		pseen.step_ms = SDL_GetTicks64();
		break;
	}
	case pstep::pointed: {
		bool has_flag = false;
		if(s.ui_data.tooltip_window->is_visible() && !s.ui_data.last_tooltip_element)
			for(auto const& c : ui::tooltip_layout(s).chunks)
				has_flag = has_flag || std::holds_alternative<text::flag_icon>(c.source);
		if(!has_flag) {
			if(pseen.frames > pseen.step_frame + 10) {
				push_motion(s, pseen.point.x, pseen.point.y);
				pseen.step_frame = pseen.frames;
			}
			break;
		}
		pseen.at = pstep::shown;
		pseen.step_frame = pseen.frames;
		break;
	}
	case pstep::shown: {
		if(pseen.frames < pseen.step_frame + 2)
			break;
		auto const origin = drawn_tooltip_origin(s);
		for(auto const& c : ui::tooltip_layout(s).chunks) {
			if(!std::holds_alternative<text::flag_icon>(c.source))
				continue;
			++pseen.flags;
			auto const b = chunk_box(s, origin, c);
			pseen.gold = count_near(s, b, corvania_gold);
			pseen.margin_gold = count_near(s, margin_box(s, origin, b), corvania_gold);
		}
		write_screenshot(s, "province_tooltip_flag");
		pseen.at = pstep::done;
		::window::request_close();
		break;
	}
	case pstep::done:
		break;
	}
}

TEST(tooltip_marks_gl, the_province_tooltip_draws_the_owners_flag) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_dir games;
	auto const world = world_with_fonts(games);
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, world);
	ASSERT_TRUE(launch);
	launch.play_first_by_rank();
	auto& s = *launch.state;
	// A Corvanian province: the fixture's province 6 is Corvania's.
	auto const name = s.find_key("PROV6");
	for(auto p : s.container.province_range())
		if(name && s.container.province.name[p] == name)
			pseen.province = p;
	ASSERT_TRUE(pseen.province);
	pseen.step_ms = SDL_GetTicks64();
	ASSERT_EQ(test_support::run_in_fixture_window(s, &province_frame, program_frame, program_submit, 1024, 768, world), 0);
	ASSERT_EQ(pseen.failed, "");
	ASSERT_EQ(pseen.flags, 1);
	EXPECT_GE(pseen.gold, 20) << "no flag drawn";
	EXPECT_EQ(pseen.margin_gold, 0) << "the background beside the flag has its colour";
}

} // namespace

} // namespace tooltip_marks_gl_test
