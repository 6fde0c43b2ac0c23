/*
 * Opens one hidden window with an OpenGL context for the whole process, and reads pixels back to
 * compare them with expected colours. The window, the context and the outcome of the first attempt
 * sit in one shared holder, so later calls repeat that outcome and only make the context current
 * again. The framebuffer class and the read functions issue GL calls directly, so
 * make_context_current must have succeeded before they are used. Callers count y from the top
 * while GL counts from the bottom, so each read converts its rows.
 */
#include "tests/support/gl_harness.hpp"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stb/stb_image_write.h>

#include "platform/gl_context.hpp"
#include "platform/window_sdl.hpp"

namespace gltest {
namespace {

// A modal message box would hang the run, and no windowed test plays to a sound device: the
// settings of every windowed test process, and of the programs it starts, unless given.
[[maybe_unused]] bool const test_environment = [] {
	// The last argument 0 leaves a value already in the environment untouched. SDL reads its
	// driver name when audio starts, so both are set during static initialisation.
	setenv("BRAMO_MESSAGE_BOXES", "stderr", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	return true;
}();

struct context_holder {
	bool tried = false;
	bool ok = false;
	std::string why;
	SDL_Window* window = nullptr;
	void* context = nullptr;

	// The context goes before the window it was made for, and SDL shuts down last because
	// destroying the window still needs it. `tried` rather than `ok` decides on SDL_Quit, so a
	// start that failed partway is wound up too.
	~context_holder() {
		ogl::delete_context(context);
		if(window)
			SDL_DestroyWindow(window);
		if(tried)
			SDL_Quit();
	}
};

// Built on the first call and destroyed at process exit, so the window and context outlast the
// single tests that share them.
context_holder& holder() {
	static context_holder h;
	return h;
}

} // namespace

// A DISPLAY that is set but empty counts as missing, like one that is unset.
bool display_missing() {
	char const* display = std::getenv("DISPLAY");
	return display == nullptr || *display == 0;
}

pointer_lock::pointer_lock() {
	// The display's name becomes part of the file name, with everything but letters and digits
	// turned into '_': ":0.1" gives "bramo-test-pointer_0_1.lock".
	std::string name = "bramo-test-pointer";
	for(char const* c = std::getenv("DISPLAY"); c && *c; ++c)
		name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
	auto const path = std::filesystem::temp_directory_path() / (name + ".lock");
	// flock waits here until the current holder closes its descriptor. O_CLOEXEC keeps the
	// descriptor out of programs the test starts, which could otherwise hold the lock after the
	// test has ended.
	fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	// Without the lock the test still runs; it may then meet another test's pointer.
	if(fd < 0 || ::flock(fd, LOCK_EX) != 0)
		std::fprintf(stderr, "the pointer lock %s could not be taken\n", path.c_str());
}

// Closing the descriptor releases the lock. The file itself stays, so that waiting and later
// processes lock the same one.
pointer_lock::~pointer_lock() {
	if(fd >= 0)
		::close(fd);
}

bool make_context_current(std::string& why) {
	auto& h = holder();
	if(!h.tried) {
		// Set before the attempt, so a failure is remembered too: later calls return the same
		// reason without going through the retries again.
		h.tried = true;
		// Under a full parallel test run the virtual display has now and then refused one process's
		// connection (SDL reports the driver as not available) while every other process connected:
		// a few more tries, at most a second in all, each noted on standard error with the display
		// asked, before the test fails. A server that refuses a client says why on standard error
		// itself (no authorisation, too many clients); a failure without such a line found no
		// server at that display.
		constexpr int retries = 4;
		bool started = window::start_video();
		for(int retry = 1; !started && retry <= retries; ++retry) {
			std::fprintf(stderr, "SDL_Init failed on display %s (%s): try %d of %d\n", display_missing() ? "(none)" : std::getenv("DISPLAY"),
					SDL_GetError(), retry + 1, retries + 1);
			// Clears what the failed start left behind before the next one. The error text is
			// printed first, while it still belongs to that failure. The waits are 100, 200, 300
			// and 400 ms.
			SDL_Quit();
			SDL_Delay(Uint32(100 * retry));
			started = window::start_video();
		}
		if(!started) {
			h.why = std::string("SDL_Init failed: ") + SDL_GetError();
		} else {
			// SDL applies GL attributes when it creates a window, so they must be set before the
			// next call.
			ogl::set_context_attributes();
			h.window = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
					SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
			if(!h.window) {
				h.why = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
			} else if(auto const made = ogl::make_context(h.window); made.failure != ogl::context_failure::none) {
				h.why = std::string(ogl::failure_text(made.failure)) + ": " + SDL_GetError();
			} else {
				h.context = made.context;
				h.ok = true;
			}
		}
	}
	// Done on every successful call, not just the first, since another window's context may have
	// become current in between.
	if(h.ok)
		SDL_GL_MakeCurrent(h.window, static_cast<SDL_GLContext>(h.context));
	why = h.why;
	return h.ok;
}

framebuffer::framebuffer(int width, int height) : w(width), h(height) {
	glGenFramebuffers(1, &fbo);
	glBindFramebuffer(GL_FRAMEBUFFER, fbo);
	glGenRenderbuffers(1, &colour);
	glBindRenderbuffer(GL_RENDERBUFFER, colour);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
	glGenRenderbuffers(1, &depth_stencil);
	glBindRenderbuffer(GL_RENDERBUFFER, depth_stencil);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_stencil);
	glBindRenderbuffer(GL_RENDERBUFFER, 0);
	bind();
}

framebuffer::~framebuffer() {
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glDeleteRenderbuffers(1, &depth_stencil);
	glDeleteRenderbuffers(1, &colour);
	glDeleteFramebuffers(1, &fbo);
}

// The viewport belongs to the context, not to the framebuffer object, so it is set again with each
// bind; otherwise drawing would keep the previous target's size.
void framebuffer::bind() const {
	glBindFramebuffer(GL_FRAMEBUFFER, fbo);
	glViewport(0, 0, w, h);
}

std::vector<uint8_t> framebuffer::read() const {
	std::vector<uint8_t> bottom_up(size_t(w) * size_t(h) * 4);
	// Only the read binding changes here; the framebuffer being drawn to stays bound.
	glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
	std::vector<uint8_t> top_down(bottom_up.size());
	size_t const row = size_t(w) * 4;
	// Turns the rows over: with h = 3, output row 0 comes from GL row 2 and output row 2 from GL
	// row 0.
	for(int y = 0; y < h; ++y)
		std::memcpy(top_down.data() + size_t(y) * row, bottom_up.data() + size_t(h - 1 - y) * row, row);
	return top_down;
}

rgba framebuffer::pixel(int x, int y) const {
	uint8_t p[4] = { };
	glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
	return rgba{ p[0], p[1], p[2], p[3] };
}

bool framebuffer::write_png(std::string const& path) const {
	auto const pixels = read();
	return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

::testing::AssertionResult near(rgba got, rgba want, int tolerance) {
	// The tolerance is inclusive: with 8, a channel of 108 matches 100 and 109 does not.
	auto const off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
	if(off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
		return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
				<< int(got.a) << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ", "
				<< int(want.a) << ") within " << tolerance;
	return ::testing::AssertionSuccess();
}

::testing::AssertionResult probe_rect(framebuffer const& target, int x, int y, int width, int height, rgba want,
		int tolerance) {
	// An empty rectangle would otherwise pass without a pixel compared, and GL leaves values read
	// from outside the framebuffer undefined.
	if(width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > target.width() || y + height > target.height())
		return ::testing::AssertionFailure() << "rectangle (" << x << ", " << y << ") " << width << " x " << height
				<< " is not inside the " << target.width() << " x " << target.height() << " target";
	// One read of the rectangle: its rows come bottom up.
	std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, target.handle());
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	// GL wants the rectangle's lower edge: in a target 768 high, y = 10 with height 20 starts at
	// GL row 738.
	glReadPixels(x, target.height() - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	auto const off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
	int differing = 0;
	int first_x = 0;
	int first_y = 0;
	rgba first{};
	for(int row = 0; row < height; ++row) {
		uint8_t const* line = pixels.data() + size_t(height - 1 - row) * size_t(width) * 4;
		for(int column = 0; column < width; ++column) {
			uint8_t const* p = line + size_t(column) * 4;
			rgba const got{ p[0], p[1], p[2], p[3] };
			if(!off(got.r, want.r) && !off(got.g, want.g) && !off(got.b, want.b) && !off(got.a, want.a))
				continue;
			// The old count is tested, so only the first mismatch is recorded while counting goes
			// on to the end.
			if(differing++ == 0) {
				first_x = x + column;
				first_y = y + row;
				first = got;
			}
		}
	}
	if(differing == 0)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "pixel (" << first_x << ", " << first_y << ") is (" << int(first.r) << ", "
			<< int(first.g) << ", " << int(first.b) << ", " << int(first.a) << "), want (" << int(want.r) << ", "
			<< int(want.g) << ", " << int(want.b) << ", " << int(want.a) << ") within " << tolerance << "; "
			<< differing << " of " << width * height << " pixels of (" << x << ", " << y << ") " << width << " x "
			<< height << " differ";
}

// Call it before the buffers are swapped, since a swap leaves the back buffer's contents
// undefined.
rgba back_buffer_pixel(int x, int y, int height) {
	uint8_t p[4] = {};
	glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	glReadBuffer(GL_BACK);
	glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
	return rgba{ p[0], p[1], p[2], p[3] };
}

std::vector<rgba> back_buffer_rect(int x, int y, int width, int height, int window_height) {
	std::vector<rgba> out;
	if(width <= 0 || height <= 0)
		return out;
	std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	glReadBuffer(GL_BACK);
	glReadPixels(x, window_height - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
	out.reserve(size_t(width) * size_t(height));
	// With height 3, r takes 2, 1, 0, so the top row is appended first.
	for(int r = height; r-- > 0;) // GL's rows run from the bottom
		for(int c = 0; c < width; ++c) {
			auto const* p = rows.data() + (size_t(r) * size_t(width) + size_t(c)) * 4;
			out.push_back(rgba{ p[0], p[1], p[2], p[3] });
		}
	return out;
}

} // namespace gltest
