// An event window in the running program on the fixture world: an event handed to the interface's
// ring opens its window at the next game update, the frame draws it (written as a PNG to look at),
// and a pushed click on its option button closes it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "commands/commands.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/factory.hpp"
#include "gui/windows/events/event_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/locales.hpp"

namespace event_window_gl_test {

namespace {

using test_support::push_motion;
using test_support::push_click;

ui::event_window* open_event_window(sys::state& s) {
	if(!s.ui_data.root)
		return nullptr;
	for(int32_t i = 0; auto* c = s.ui_data.root->child_at(i); ++i) {
		if(auto* w = dynamic_cast<ui::event_window*>(c); w && w->is_visible())
			return w;
	}
	return nullptr;
}

ui::event_option_button* first_option(sys::state& s, ui::element& e) {
	if(auto* b = dynamic_cast<ui::event_option_button*>(&e);
		b && e.is_visible() && e.parent && e.parent->is_visible() &&
		ui::query_up<ui::event_option_index>(s, e.parent).value == 0)
		return b;
	for(int32_t i = 0; auto* c = e.child_at(i); ++i) {
		if(auto* found = first_option(s, *c))
			return found;
	}
	return nullptr;
}

enum class step { start, in_game, shown, aimed, clicked, done };

struct seen_t {
	step at = step::start;
	uint64_t step_ms = 0; // when the current step began
	event::pending_national_event fired;
	bool window_shown = false;
	std::string button_text;
	bool closed_by_click = false;
	bool png_written = false;
	std::string png_path;
	int x = 0;
	int y = 0;
	std::string failed; // the step that gave up and what the frame had under the pointer then
} seen;
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	uint64_t const now = SDL_GetTicks64();
	if(seen.step_ms == 0)
		seen.step_ms = now;
	float const scale = window::interface_scale(s);
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.at = step::in_game;
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root)
			break;
		s.game_speed.exchange(0); // the event must not expire while the test looks at it
		seen.fired.date = s.current_date;
		seen.fired.n = s.local_player_nation;
		(void)s.new_national_event_queue.push(seen.fired);
		s.ui_refresh_requested.store(1);
		seen.at = step::shown;
		seen.step_ms = now;
		break;
	case step::shown: {
		auto* w = open_event_window(s);
		auto* button = w ? first_option(s, *w) : nullptr;
		if(button && now > seen.step_ms + 300) { // drawn before the picture
			seen.window_shown = true;
			seen.button_text = button->text;
			seen.png_written = engine::write_back_buffer(s, seen.png_path);
			auto const at = ui::absolute_position(s, *button);
			seen.x = int(float(at.x + button->base_data.size_x / 2) * scale);
			seen.y = int(float(at.y + button->base_data.size_y / 2) * scale);
			push_motion(s, seen.x, seen.y);
			seen.at = step::aimed;
			seen.step_ms = now;
		}
		break;
	}
	case step::aimed: {
		// The press goes to what the frame found under the mouse after the motion. The display's own
		// pointer events (a window of another program mapped over this one) may have taken the
		// program's pointer elsewhere since: the motion is pushed again until the frame finds the option.
		auto* w = open_event_window(s);
		auto* button = w ? first_option(s, *w) : nullptr;
		if(now > seen.step_ms + 300 && test_support::pointer_rests_on(s, button, seen.x, seen.y)) {
			push_click(s, seen.x, seen.y);
			seen.at = step::clicked;
			seen.step_ms = now;
		}
		break;
	}
	case step::clicked:
		if(!open_event_window(s)) {
			seen.closed_by_click = true;
			::window::request_close();
			seen.at = step::done;
		}
		break;
	case step::done:
		break;
	}
	// Steps wait by the clock: the machine may be busy and frames are unpaced.
	if(seen.at != step::done && now > seen.step_ms + 20'000) {
		auto const* u = s.ui_data.under_mouse;
		seen.failed = std::string(seen.at == step::aimed ? "the option's pointer" : seen.at == step::clicked ? "the click" : "a step before the click")
			+ ": pointed at " + std::to_string(seen.x) + "," + std::to_string(seen.y) + ", the program's pointer at "
			+ std::to_string(s.mouse_state.mouse_x) + "," + std::to_string(s.mouse_state.mouse_y) + ", under it "
			+ (u ? typeid(*u).name() : "nothing");
		::window::request_close();
		seen.at = step::done;
	}
}

TEST(event_window, a_fired_event_shows_its_window_and_a_click_on_its_option_closes_it) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	launch.play_first_by_rank();
	seen = seen_t{};
	auto const fair = s->find_key("EVT_1001_NAME");
	for(uint32_t i = 0; i < s->container.national_event_size(); ++i) {
		dcon::national_event_id const e(uint16_t(i + 1));
		if(fair && s->container.national_event.name[e] == fair)
			seen.fired.e = e;
	}
	ASSERT_TRUE(seen.fired.e);
	seen.png_path = (std::filesystem::temp_directory_path() / "event_window_gl_test.png").string();

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 800, 600);
	ASSERT_EQ(exit_code, 0);
	std::printf("frame written to %s: %s\n", seen.png_path.c_str(), seen.png_written ? "yes" : "no");
	EXPECT_TRUE(seen.window_shown);
	EXPECT_EQ(seen.button_text, "Celebrate the harvest");
	EXPECT_TRUE(seen.closed_by_click) << seen.failed;
}

} // namespace

} // namespace event_window_gl_test
