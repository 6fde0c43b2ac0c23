// An interface frame under the GL renderer at 1024 x 768: 500 textured quads and 3,000 glyphs, one
// draw each, timed for the CPU's submission and for the finished frame, against a frame that only
// clears and finishes. Needs a display (run under xvfb-run -a).
#include <benchmark/benchmark.h>

#include "bench/hidden_context.hpp"

#include <GL/glew.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/renderer.hpp"

namespace {

constexpr int width = 1024;
constexpr int height = 768;
constexpr int quad_count = 500;
constexpr int glyph_count = 3000;
constexpr int glyphs_per_run = 30;

struct frame_world {
	bench::hidden_context gl;
	std::unique_ptr<sys::state> state;
	GLuint framebuffer = 0;
	GLuint colour = 0;
	GLuint quad_texture = 0;
	GLuint atlas = 0;
	std::vector<ogl::glyph_quad> glyphs;
	bool ok = false;

	frame_world() {
		if(!gl.open("frame bench"))
			return;

		state = sys::make_state();
		// The committed shaders, unless the program's assets folder is given.
		(void)state->file_roots.set_assets_folder(fs::find_program_assets_folder(ENGINE_SOURCE_ASSETS_DIR));
		state->user_settings.antialias_level = 0;
		ogl::init_renderer(*state);
		if(state->gl_data.ui_program == 0)
			return;

		glGenTextures(1, &colour);
		glBindTexture(GL_TEXTURE_2D, colour);
		glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
		glGenFramebuffers(1, &framebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
		glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);

		std::vector<uint8_t> texels(64 * 64 * 4);
		for(size_t i = 0; i < texels.size(); ++i)
			texels[i] = uint8_t((i * 37) ^ (i >> 5));
		glGenTextures(1, &quad_texture);
		glBindTexture(GL_TEXTURE_2D, quad_texture);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

		// A 512 x 512 distance-field page: a disc in every cell.
		std::vector<uint8_t> page(512 * 512);
		for(int y = 0; y < 512; ++y)
			for(int x = 0; x < 512; ++x) {
				int const dx = x % 64 - 32;
				int const dy = y % 64 - 32;
				int const d = 128 + (24 * 24 - (dx * dx + dy * dy)) / 8;
				page[size_t(y * 512 + x)] = uint8_t(d < 0 ? 0 : d > 255 ? 255 : d);
			}
		glGenTextures(1, &atlas);
		glBindTexture(GL_TEXTURE_2D, atlas);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 512, 512, 0, GL_RED, GL_UNSIGNED_BYTE, page.data());
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

		for(int i = 0; i < glyphs_per_run; ++i)
			glyphs.push_back(ogl::glyph_quad{ atlas, uint8_t((i * 7) % 64), 1, float(i) * 9.0f, 0.0f });
		ok = glGetError() == GL_NO_ERROR;
	}
	~frame_world() {
		if(state && gl.context) {
			glDeleteFramebuffers(1, &framebuffer);
			GLuint const t[] = { colour, quad_texture, atlas };
			glDeleteTextures(3, t);
			ogl::release_renderer(*state);
		}
	}

	void clear() const {
		glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
		glViewport(0, 0, width, height);
		glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
	}

	// The interface's draws of one frame: every quad and glyph is its own draw call.
	void submit() {
		ogl::begin_interface_pass(*state, width, height);
		for(int i = 0; i < quad_count; ++i) {
			float const x = float((i * 53) % (width - 48));
			float const y = float((i * 97) % (height - 48));
			ogl::draw_textured_quad(*state, uint8_t(i % 3), x, y, 48.0f, 32.0f, quad_texture, 0, false, false);
		}
		ogl::glyph_run_view const run{ glyphs, 14.0f, {} };
		for(int r = 0; r < glyph_count / glyphs_per_run; ++r)
			ogl::render_new_text(*state, run, float((r * 131) % (width - 300)), float((r * 17) % (height - 20)),
					ogl::color3{ 1.0f, 1.0f, 1.0f });
	}
};

frame_world& world() {
	static frame_world w;
	return w;
}

// The baseline: a frame that clears and waits for the GPU.
void BM_clear_and_finish_frame(benchmark::State& bs) {
	auto& w = world();
	if(!w.ok) {
		bs.SkipWithError("no GL context (run under xvfb-run -a)");
		return;
	}
	for(auto _ : bs) {
		w.clear();
		glFinish();
	}
}
BENCHMARK(BM_clear_and_finish_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The interface frame: 500 quads and 3,000 glyphs; "submit_ms" is the CPU time of the draw calls
// before the GPU is waited for.
void BM_interface_frame(benchmark::State& bs) {
	auto& w = world();
	if(!w.ok) {
		bs.SkipWithError("no GL context (run under xvfb-run -a)");
		return;
	}
	double submit_seconds = 0.0;
	for(auto _ : bs) {
		w.clear();
		auto const start = std::chrono::steady_clock::now();
		w.submit();
		submit_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		glFinish();
	}
	bs.counters["submit_ms"] = benchmark::Counter(submit_seconds * 1000.0, benchmark::Counter::kAvgIterations);
	bs.counters["draws"] = double(quad_count + glyph_count);
	if(glGetError() != GL_NO_ERROR)
		bs.SkipWithError("GL error in the frame");
}
BENCHMARK(BM_interface_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
