// The running program in game on the fixture world, by pushed window events: the first view stands on
// the player's capital with the nation and its neighbours on the screen; Escape closes the topmost
// window with a close button (a dialog before the window under it), with none open shows the game
// menu and closes it again; the menu's save puts "Game saved as <name>" in the log; the pointer resting on the top bar at the window's top edge leaves the
// map where it is, while at an edge over the map itself the map scrolls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/interface/popup_request.hpp"
#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/messages/message_log.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "platform/user_folders.hpp"
#include "text/fonts.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/running_game.hpp"
#include "tests/support/running_window.hpp"

namespace keys_and_view_gl_test {

namespace {

constexpr uint64_t step_limit_ms = 20'000;
constexpr uint64_t settle_ms = 400;
constexpr uint64_t resting_ms = 10'000; // as long as the view took to run off the world

enum class step {
	front, starting, first_view, window_escaped, popup_shown, popup_escaped, window_under_popup_escaped,
	menu_shown, save_pointed, saved, log_shown, menu_escaped, on_top_bar, resting, at_map_edge, scrolling, done
};

struct seen_t : test_support::step_run<step, step::done> {
	// The first view.
	bool centred = false;
	int provinces = 0;
	int provinces_on_screen = 0;
	float zoom = 0.0f;
	bool closer_loses_one = false; // a zoom a quarter closer leaves a province of the box off the screen
	// Escape.
	bool window_closed_by_escape = false;
	bool menu_left_hidden = false;
	bool popup_closed_first = false;
	bool window_kept_under_popup = false;
	bool window_closed_after_popup = false;
	bool menu_shown = false;
	bool menu_closed = false;
	// The save.
	std::string saved_line;
	bool saved_file_exists = false;
	ui::element* save_button = nullptr;
	// The edges.
	bool on_interface = false;
	int bar_y = 0;
	glm::vec2 camera_on_bar{};
	glm::vec2 camera_after_rest{};
	glm::vec2 camera_at_map_edge{};
	glm::vec2 camera_after_map_edge{};
	glm::vec2 velocity_at_map_edge{};
	std::string png;
	std::string log_png;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

bool shown(sys::state& s, ui::window_id id) {
	auto* w = ui::window_of(s, id);
	return w && w->is_visible();
}

void escape() {
	test_support::push_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
}

glm::vec2 map_position_of(sys::state& s, dcon::province_id p) {
	auto const mid = s.container.province.mid_point[p];
	return glm::vec2(mid.x / float(s.world_map.size_x), 1.0f - mid.y / float(s.world_map.size_y));
}

// How many of the nation's provinces and their neighbours stand inside the window at the zoom.
int on_screen_at(sys::state& s, float zoom, int& total) {
	auto& c = s.container;
	float const kept = s.map_view.zoom;
	s.map_view.zoom = zoom;
	glm::vec2 const size(float(s.window_size.x_size), float(s.window_size.y_size));
	int inside = 0;
	total = 0;
	auto count = [&](dcon::province_id p) {
		++total;
		glm::vec2 screen;
		if(map::map_to_screen(s, map_position_of(s, p), size, screen) && screen.x >= 0.0f && screen.y >= 0.0f
			&& screen.x <= size.x && screen.y <= size.y)
			++inside;
	};
	for(auto owned : c.province_ownership_of_nation(s.local_player_nation)) {
		auto const p = dcon::province_id(owned);
		count(p);
		for(auto adj : c.province_adjacency_of_connected_provinces(p)) {
			auto const q = c.province_adjacency.connected_provinces[adj][0];
			count(q == p ? c.province_adjacency.connected_provinces[adj][1] : q);
		}
	}
	s.map_view.zoom = kept;
	return inside;
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	auto wait = [&](bool ready, char const* why) {
		if(ready && seen.waited(settle_ms))
			return true;
		if(seen.waited(step_limit_ms))
			seen.fail(why);
		return false;
	};
	switch(seen.at) {
	case step::front:
		if(seen.step_ms == 0)
			seen.step_ms = seen.now();
		if(!wait(s.current_scene.installed_id == ui::scene_id::nation_picking && bool(s.ui_data.nation_picker_root),
			"no front end"))
			break;
		test_support::push_motion(s, w / 2, h / 2);
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.next(step::starting);
		break;
	case step::starting:
		if(!wait(s.current_scene.installed_id == ui::scene_id::in_game && bool(s.ui_data.root) && s.ui_data.ingame_ui_built,
			"the game did not start"))
			break;
		seen.next(step::first_view);
		break;
	case step::first_view: {
		auto const capital = s.container.nation.capital[s.local_player_nation];
		auto const at = map_position_of(s, capital);
		seen.centred = std::abs(s.map_view.camera_position.x - at.x) < 1e-4f && std::abs(s.map_view.camera_position.y - at.y) < 1e-4f;
		seen.zoom = s.map_view.zoom;
		seen.provinces_on_screen = on_screen_at(s, seen.zoom, seen.provinces);
		int total = 0;
		seen.closer_loses_one = on_screen_at(s, std::min(seen.zoom * 1.25f, map::max_zoom), total) < total || seen.zoom >= map::max_zoom;
		if(!seen.png.empty())
			(void)engine::write_back_buffer(s, seen.png);
		// A window, then Escape: it closes, and no menu comes.
		(void)ui::open_window(s, ui::window_id::technology);
		if(!shown(s, ui::window_id::technology)) {
			seen.fail("the technology window did not open");
			break;
		}
		escape();
		seen.next(step::window_escaped);
		break;
	}
	case step::window_escaped:
		if(!wait(true, ""))
			break;
		seen.window_closed_by_escape = !shown(s, ui::window_id::technology);
		seen.menu_left_hidden = !shown(s, ui::window_id::main_menu);
		// A window with a dialog in front of it.
		(void)ui::open_window(s, ui::window_id::technology);
		ui::set_pending_popup(s, "Notice", "A dialog in front of a window.");
		seen.next(step::popup_shown);
		break;
	case step::popup_shown:
		if(!wait(shown(s, ui::window_id::info_popup), "the dialog did not show"))
			break;
		escape();
		seen.next(step::popup_escaped);
		break;
	case step::popup_escaped:
		if(!wait(true, ""))
			break;
		seen.popup_closed_first = !shown(s, ui::window_id::info_popup);
		seen.window_kept_under_popup = shown(s, ui::window_id::technology);
		escape();
		seen.next(step::window_under_popup_escaped);
		break;
	case step::window_under_popup_escaped:
		if(!wait(true, ""))
			break;
		seen.window_closed_after_popup = !shown(s, ui::window_id::technology);
		// None open: the menu comes, and a second Escape closes it.
		escape();
		seen.next(step::menu_shown);
		break;
	case step::menu_shown: {
		if(!wait(true, ""))
			break;
		seen.menu_shown = shown(s, ui::window_id::main_menu);
		auto* menu = ui::window_of(s, ui::window_id::main_menu);
		seen.save_button = menu ? menu->find_child_by_name(s, "save") : nullptr;
		if(!seen.menu_shown || !seen.save_button) {
			seen.fail("no menu with a save button");
			break;
		}
		float const scale = ::window::interface_scale(s);
		auto const at = ui::absolute_position(s, *seen.save_button);
		test_support::push_motion(s, int(float(at.x + seen.save_button->base_data.size_x / 2) * scale),
			int(float(at.y + seen.save_button->base_data.size_y / 2) * scale));
		seen.next(step::save_pointed);
		break;
	}
	case step::save_pointed:
		if(!wait(s.ui_data.under_mouse == seen.save_button, "the pointer did not reach the save button"))
			break;
		test_support::push_click(s, s.mouse_state.mouse_x, s.mouse_state.mouse_y);
		seen.next(step::saved);
		break;
	case step::saved: {
		auto* log = dynamic_cast<ui::message_log_window*>(ui::window_of(s, ui::window_id::message_log));
		bool const logged = log && std::any_of(log->entries.begin(), log->entries.end(), [](notification::message const& m) {
			return m.type == notification::type_byte(notification::message_type::game_saved);
		});
		if(!wait(logged, "no message of the save in the log"))
			break;
		log->set_visible(s, true);
		auto const lines = test_support::all_of<ui::message_log_entry>(*log);
		test_support::glyph_text glyphs;
		for(auto* e : lines) {
			if(!e->is_visible() || e->lines_layout.chunks.empty())
				continue;
			auto const font = ui::definition_font(e->base_data);
			std::string line;
			for(auto const& c : e->lines_layout.chunks)
				line += glyphs.of(c, s, font) + " ";
			if(line.find("saved") != std::string::npos)
				seen.saved_line = line;
		}
		// The row may cut the name with an ellipsis: the file written starts with what it shows.
		auto const at = seen.saved_line.find("Game saved as ");
		if(at != std::string::npos) {
			auto stem = seen.saved_line.substr(at + 14);
			while(!stem.empty() && stem.front() == ' ')
				stem.erase(stem.begin());
			stem = stem.substr(0, std::min(stem.find('.'), stem.find(' ')));
			for(auto const& f : std::filesystem::directory_iterator(fs::save_games_folder().relative_path))
				if(stem.size() >= 8 && f.path().filename().string().starts_with(stem))
					seen.saved_file_exists = true;
		}
		seen.next(step::log_shown);
		break;
	}
	case step::log_shown:
		// Drawn for a while first: the picture is of a frame that showed it.
		if(!seen.waited(settle_ms))
			break;
		if(!seen.log_png.empty())
			(void)engine::write_back_buffer(s, seen.log_png);
		if(auto* log = ui::window_of(s, ui::window_id::message_log))
			log->set_visible(s, false);
		escape();
		seen.next(step::menu_escaped);
		break;
	case step::menu_escaped: {
		if(!wait(true, ""))
			break;
		seen.menu_closed = !shown(s, ui::window_id::main_menu);
		// The pointer onto the top bar, at the window's top edge.
		auto* bar = ui::window_of(s, ui::window_id::topbar);
		if(!bar || !bar->is_visible()) {
			seen.fail("no top bar");
			break;
		}
		float const scale = ::window::interface_scale(s);
		auto const at = ui::absolute_position(s, *bar);
		// Inside the top bar and within the edge's band, the top 2 % of the window.
		seen.bar_y = int(float(at.y) * scale) + 2;
		if(float(seen.bar_y) >= 0.02f * float(h)) {
			seen.fail("the top bar does not reach the window's top edge");
			break;
		}
		test_support::push_motion(s, int(float(at.x + bar->base_data.size_x / 2) * scale), seen.bar_y);
		seen.next(step::on_top_bar);
		break;
	}
	case step::on_top_bar:
		if(!wait(s.mouse_state.mouse_y == seen.bar_y && s.mouse_state.pointer_inside, "the pointer did not reach the top bar"))
			break;
		seen.on_interface = s.ui_data.under_mouse != nullptr || s.mouse_state.pointer_over_interface != 0;
		seen.camera_on_bar = s.map_view.camera_position;
		seen.next(step::resting);
		break;
	case step::resting:
		if(!seen.waited(resting_ms))
			break;
		seen.camera_after_rest = s.map_view.camera_position;
		// The left edge at the middle: the map itself.
		test_support::push_motion(s, 1, h / 2);
		seen.next(step::at_map_edge);
		break;
	case step::at_map_edge:
		if(!wait(s.mouse_state.mouse_x == 1 && s.mouse_state.mouse_y == h / 2, "the pointer did not reach the left edge"))
			break;
		if(s.mouse_state.pointer_over_interface) {
			seen.fail("an element stands at the left edge");
			break;
		}
		seen.camera_at_map_edge = s.map_view.camera_position;
		seen.next(step::scrolling);
		break;
	case step::scrolling:
		if(!seen.waited(300))
			break;
		seen.camera_after_map_edge = s.map_view.camera_position;
		seen.velocity_at_map_edge = s.map_view.camera_velocity;
		test_support::push_motion(s, w / 2, h / 2);
		seen.at = step::done;
		::window::request_close();
		break;
	case step::done:
		break;
	}
}

TEST(keys_and_view_gl, first_view_escape_and_edge_scrolling_in_game) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	launch.play_first_by_rank();
	auto& s = launch.state;
	ASSERT_TRUE(s->local_player_nation);
	s->user_settings.mouse_edge_scrolling = 1;
	seen = seen_t{};
	if(auto const* png = std::getenv("BRAMO_TEST_PNG_FIRST_VIEW"))
		seen.png = png;
	if(auto const* png = std::getenv("BRAMO_TEST_PNG_MESSAGE_LOG"))
		seen.log_png = png;
	ASSERT_EQ(test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768), 0);
	ASSERT_EQ(seen.failed_at, "");

	std::printf("first view: zoom %.2f, %d of %d provinces of the nation and its neighbours on the screen\n", seen.zoom,
		seen.provinces_on_screen, seen.provinces);
	EXPECT_TRUE(seen.centred) << "the first view stands on the player's capital";
	EXPECT_GT(seen.provinces, 0);
	// The fixture's map is too small for them all at the widest zoom: then the view takes that.
	EXPECT_TRUE(seen.provinces_on_screen == seen.provinces || seen.zoom == map::min_zoom)
		<< "the nation and its neighbours are on the screen, or the view is as wide as it goes";
	EXPECT_TRUE(seen.closer_loses_one) << "and no closer zoom keeps them all";

	EXPECT_TRUE(seen.window_closed_by_escape) << "Escape closes the open window";
	EXPECT_TRUE(seen.menu_left_hidden) << "and shows no menu while it does";
	EXPECT_TRUE(seen.popup_closed_first) << "a dialog goes first";
	EXPECT_TRUE(seen.window_kept_under_popup) << "the window under it stays";
	EXPECT_TRUE(seen.window_closed_after_popup) << "the next Escape closes the window";
	EXPECT_TRUE(seen.menu_shown) << "with none open Escape shows the menu";
	EXPECT_TRUE(seen.menu_closed) << "a second Escape closes it";
	std::printf("the save's line: %s\n", seen.saved_line.c_str());
	EXPECT_NE(seen.saved_line.find("Game saved as "), std::string::npos) << seen.saved_line;
	EXPECT_TRUE(seen.saved_file_exists) << "the line names the file written: " << seen.saved_line;

	EXPECT_TRUE(seen.on_interface) << "the frame found the top bar under the pointer";
	EXPECT_EQ(seen.camera_after_rest.x, seen.camera_on_bar.x) << "resting on the top bar moves no map";
	EXPECT_EQ(seen.camera_after_rest.y, seen.camera_on_bar.y);
	// x wraps: the way moved, taken within half a map.
	float const moved = std::remainder(seen.camera_after_map_edge.x - seen.camera_at_map_edge.x, 1.0f);
	EXPECT_GT(std::abs(moved), 1e-3f) << "over the map the edge scrolls";
	EXPECT_LT(seen.velocity_at_map_edge.x, 0.0f) << "the left edge scrolls left";
}

} // namespace

} // namespace keys_and_view_gl_test
