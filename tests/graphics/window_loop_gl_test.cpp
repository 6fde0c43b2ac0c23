// The window's loop in this process: the context is ready before the first frame, events pushed
// into SDL's queue reach the handlers, text input follows the edit target, the cursors come from the
// game's files (the system arrow for a damaged one), and teardown runs with the context current.
#include "graphics/window_loop.hpp"

#include <GL/glew.h>
#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_members.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "graphics/renderer.hpp"
#include "platform/file_system.hpp"
#include "platform/termination.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace window_loop_gl_test {

namespace {

struct record {
	int context_ready = 0;
	GLint version = 0;
	int frames = 0;
	bool teardown_with_context = false;
	bool text_input_on_at_first = true;
	bool text_input_on_with_edit_target = false;
	std::array<bool, window::cursor_count> arrows = {};
	int32_t minimised_size = -1;
	int32_t restored_size = -1;
	std::vector<std::string> calls;
};
record seen;
alignas(16) unsigned char edit_box[16];

void push(SDL_Event e) {
	SDL_PushEvent(&e);
}

window::handlers test_handlers() {
	window::handlers h;
	h.on_context_ready = [](sys::state&) {
		++seen.context_ready;
		GLint major = 0, minor = 0;
		glGetIntegerv(GL_MAJOR_VERSION, &major);
		glGetIntegerv(GL_MINOR_VERSION, &minor);
		seen.version = major * 10 + minor;
	};
	h.on_frame = [](sys::state& s) {
		++seen.frames;
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		if(seen.frames == 1) {
			seen.text_input_on_at_first = SDL_IsTextInputActive() == SDL_TRUE;
			SDL_Event e{};
			e.type = SDL_MOUSEMOTION;
			e.motion.x = 40;
			e.motion.y = 50;
			push(e);
			e = SDL_Event{};
			e.type = SDL_KEYDOWN;
			e.key.keysym.sym = SDLK_MINUS;
			push(e);
			e.key.repeat = 1;
			push(e); // a held key acts once
			e = SDL_Event{};
			e.type = SDL_MOUSEWHEEL;
			e.wheel.preciseY = 1.0f;
			push(e);
		} else if(seen.frames == 2) {
			s.ui_data.edit_target = reinterpret_cast<ui::element*>(edit_box);
		} else if(seen.frames == 3) {
			seen.text_input_on_with_edit_target = SDL_IsTextInputActive() == SDL_TRUE;
			SDL_Event e{};
			e.type = SDL_TEXTINPUT;
			std::strcpy(e.text.text, "\xC3\xA9");
			push(e);
		} else if(seen.frames == 4) {
			SDL_Event e{};
			e.type = SDL_WINDOWEVENT;
			e.window.event = SDL_WINDOWEVENT_MINIMIZED;
			push(e);
		} else if(seen.frames == 5) {
			// Minimised, frames still come (slowly): the rings are drained.
			seen.minimised_size = s.window_size.x_size;
			SDL_Event e{};
			e.type = SDL_WINDOWEVENT;
			e.window.event = SDL_WINDOWEVENT_RESTORED;
			push(e);
		} else if(seen.frames == 6) {
			seen.restored_size = s.window_size.x_size;
			window::request_close();
		}
	};
	h.on_teardown = [](sys::state& s) {
		seen.teardown_with_context = SDL_GL_GetCurrentContext() != nullptr;
		seen.arrows = s.window_data->cursor_is_arrow;
	};
	h.on_mouse_move = [](sys::state&, int32_t x, int32_t y, window::key_modifiers) {
		// The display's own pointer may move into the window as well: only the pushed move counts.
		if(x == 40 && y == 50)
			seen.calls.push_back("move 40,50");
	};
	h.on_key_down = [](sys::state&, uint32_t key, window::key_modifiers) { seen.calls.push_back("key " + std::to_string(key)); };
	h.on_map_wheel = [](sys::state&, float amount) { seen.calls.push_back("wheel " + std::to_string(int(amount))); };
	h.on_text = [](sys::state&, ui::element&, char32_t cp) { seen.calls.push_back("text " + std::to_string(uint32_t(cp))); };
	return h;
}

// Runs the window over the game folder `folder`, as a normal 640 x 400 window.
int run_over(std::filesystem::path const& folder, sys::state& s) {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(folder);
	[[maybe_unused]] bool const root = s.file_roots.add_root(".");
	seen = record{};
	auto const settings = gltest::normal_window(640, 400);
	int const code = window::run_window(s, settings, test_handlers());
	std::filesystem::current_path(cwd);
	return code;
}

TEST(window_loop, frames_come_after_the_context_pushed_events_arrive_and_teardown_has_the_context) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	auto s = sys::make_state();
	ASSERT_EQ(run_over(test_support::data_path("mini_world"), *s), 0);
	EXPECT_EQ(seen.context_ready, 1);
	EXPECT_GE(seen.version, 45);
	EXPECT_GE(seen.frames, 6);
	EXPECT_EQ(seen.minimised_size, 0);
	EXPECT_EQ(seen.restored_size, 640);
	EXPECT_TRUE(seen.teardown_with_context);
	EXPECT_FALSE(seen.text_input_on_at_first); // no edit box has the keyboard yet
	EXPECT_TRUE(seen.text_input_on_with_edit_target);
	EXPECT_EQ(seen.calls, (std::vector<std::string>{ "move 40,50", "key 109", "wheel 1", "text 233" }));
	EXPECT_EQ(s->window_size.x_size, 640);
	EXPECT_EQ(s->window_size.y_size, 400);
	EXPECT_EQ(s->window_data, nullptr);
	// The fixture world's two cursors were decoded; the others were never asked for.
	EXPECT_FALSE(seen.arrows[size_t(window::cursor_type::normal)]);
	EXPECT_FALSE(seen.arrows[size_t(window::cursor_type::busy)]);
}

TEST(window_loop, a_damaged_or_missing_cursor_file_gives_the_system_arrow) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_dir game;
	game.write("gfx/cursors/normal.cur", std::string("\0\0\2\0\1\0garbage", 13));
	auto s = sys::make_state();
	ASSERT_EQ(run_over(game.path(), *s), 0);
	EXPECT_TRUE(seen.arrows[size_t(window::cursor_type::normal)]);
	EXPECT_TRUE(seen.arrows[size_t(window::cursor_type::busy)]);
	EXPECT_GE(seen.frames, 3);
}

// What the multisampled target was when frames saw it.
struct target_record {
	bool started = false;
	GLint width = 0;
	GLint height = 0;
	int32_t recorded_width = 0;
	int32_t recorded_height = 0;
	int frames = 0;
};
target_record target_seen;

GLint texture_size(GLuint texture, GLenum which) {
	GLint v = 0;
	glGetTextureLevelParameteriv(texture, 0, which, &v);
	return v;
}

TEST(window_loop, a_resize_rebuilds_the_multisampled_target_at_the_new_size) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	auto s = sys::make_state();
	ASSERT_TRUE(s->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	s->user_settings.antialias_level = 4;
	target_seen = target_record{};
	window::handlers h;
	h.on_context_ready = [](sys::state& st) { ogl::init_renderer(st); };
	h.on_frame = [](sys::state& st) {
		auto const& d = st.gl_data;
		++target_seen.frames;
		if(target_seen.frames == 1) {
			target_seen.started = d.msaa_enabled != 0;
			SDL_Event e{};
			e.type = SDL_WINDOWEVENT;
			e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
			e.window.data1 = 320;
			e.window.data2 = 200;
			push(e);
		} else if(target_seen.frames == 2) {
			if(d.msaa_enabled) {
				target_seen.width = texture_size(d.msaa_texture, GL_TEXTURE_WIDTH);
				target_seen.height = texture_size(d.msaa_texture, GL_TEXTURE_HEIGHT);
			}
			target_seen.recorded_width = d.msaa_width;
			target_seen.recorded_height = d.msaa_height;
			window::request_close();
		}
	};
	h.on_teardown = [](sys::state& st) { ogl::release_renderer(st); };
	auto const settings = gltest::normal_window(640, 400);
	ASSERT_EQ(window::run_window(*s, settings, h), 0);
	if(!target_seen.started)
		GTEST_SKIP() << "no multisampled target on this driver";
	// The first size change comes with the window; the pushed one is what frame 2 draws at.
	EXPECT_GE(target_seen.frames, 2);
	EXPECT_EQ(target_seen.recorded_width, 320);
	EXPECT_EQ(target_seen.recorded_height, 200);
	EXPECT_EQ(target_seen.width, 320);
	EXPECT_EQ(target_seen.height, 200);
}

// A termination signal that comes while a long queue of typed characters waits: the loop stops
// handling them and closes, rather than working through the queue first. In a child process, as
// the signal's note stays for the rest of the process.
struct queue_seen {
	int handled = 0;
} queued;
constexpr int queued_characters = 20000;

int run_a_signalled_queue() {
	sys::install_termination_handler();
	auto s = sys::make_state();
	window::handlers h;
	h.on_frame = [](sys::state& st) {
		st.ui_data.edit_target = reinterpret_cast<ui::element*>(edit_box);
		SDL_Event e{};
		e.type = SDL_TEXTINPUT;
		e.text.text[0] = 'a';
		for(int i = 0; i < queued_characters; ++i)
			SDL_PushEvent(&e);
	};
	h.on_text = [](sys::state&, ui::element&, char32_t) {
		if(++queued.handled == 10)
			std::raise(SIGTERM);
	};
	auto const settings = gltest::normal_window(320, 200);
	int const code = window::run_window(*s, settings, h);
	return code == 0 && queued.handled < queued_characters ? 0 : 1;
}

TEST(window_loop_death, a_termination_signal_closes_the_window_without_working_through_the_waiting_events) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(std::exit(run_a_signalled_queue()), ::testing::ExitedWithCode(0), "");
}

} // namespace

} // namespace window_loop_gl_test
