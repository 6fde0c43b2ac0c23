// The windowed tests' harness: one hidden window with the program's OpenGL context, framebuffers
// to draw into, read-back, pixel probes with a tolerance and PNG dumps to look at.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window_sdl.hpp"

namespace gltest {

// The settings of a window the windowed tests open: that size, neither maximised nor minimised.
inline ::window::creation_settings normal_window(int width, int height) {
	::window::creation_settings settings;
	settings.width = width;
	settings.height = height;
	settings.show_state = 0;
	return settings;
}

// Makes the context current on the calling thread, once per process; false (with the reason in
// `why`) when there is no display or the context cannot be made.
[[nodiscard]] bool make_context_current(std::string& why);

// Skips the test when no display is set; fails it when a display is set but the context cannot be
// made, so a broken context never passes as skipped.
#define GL_TEST_REQUIRE_CONTEXT()                                                                                   \
	do {                                                                                                            \
		std::string gl_test_why;                                                                                    \
		if(!::gltest::make_context_current(gl_test_why)) {                                                          \
			if(::gltest::display_missing())                                                                         \
				GTEST_SKIP() << gl_test_why;                                                                        \
			FAIL() << gl_test_why;                                                                                  \
		}                                                                                                           \
	} while(0)

bool display_missing();

// Held by a test that moves the display's pointer, from before its window opens to its end. The
// windowed tests that run at the same time share the display and its one pointer, and their windows
// lie at the same place on it, so one test's moves would reach another's window: one holder at a
// time per display.
class pointer_lock {
public:
	pointer_lock();
	~pointer_lock();
	pointer_lock(pointer_lock const&) = delete;
	pointer_lock& operator=(pointer_lock const&) = delete;

private:
	int fd = -1;
};

struct rgba {
	uint8_t r = 0;
	uint8_t g = 0;
	uint8_t b = 0;
	uint8_t a = 0;
};

// An offscreen target: RGBA8 colour and a 24-bit depth, 8-bit stencil buffer; bound and its
// viewport set on construction.
class framebuffer {
public:
	framebuffer(int width, int height);
	~framebuffer();
	framebuffer(framebuffer const&) = delete;
	framebuffer& operator=(framebuffer const&) = delete;

	void bind() const;
	int width() const { return w; }
	int height() const { return h; }
	GLuint handle() const { return fbo; }

	// The colour buffer as RGBA8 rows, top row first (as the screen shows it).
	std::vector<uint8_t> read() const;
	// The pixel at (x, y), with y counted from the top.
	rgba pixel(int x, int y) const;
	// Writes the colour buffer as a PNG; false when it cannot be written.
	[[nodiscard]] bool write_png(std::string const& path) const;

private:
	int w = 0;
	int h = 0;
	GLuint fbo = 0;
	GLuint colour = 0;
	GLuint depth_stencil = 0;
};

// The pixel (x, y) of the default framebuffer's back buffer, y counted from the top of a window
// `height` pixels high: what the frame just drawn shows there.
rgba back_buffer_pixel(int x, int y, int height);
// The rectangle (x, y, width, height; y counted from the top) of the back buffer the same way, as
// RGBA8 rows from the top.
std::vector<rgba> back_buffer_rect(int x, int y, int width, int height, int window_height);

// Every channel within `tolerance` of the expected one.
::testing::AssertionResult near(rgba got, rgba want, int tolerance = 8);

// Every pixel of the rectangle (x, y, width, height; y counted from the top) within `tolerance` of
// `want`; a failure names the first pixel that differs (rows from the top, left to right) with the
// expected and the observed values, and how many differ. An empty or partly outside rectangle fails.
::testing::AssertionResult probe_rect(framebuffer const& target, int x, int y, int width, int height, rgba want,
		int tolerance = 8);

} // namespace gltest
