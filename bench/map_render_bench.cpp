// The map's render pass on the generated full-size world at 1280 x 720, each frame waited for with
// glFinish: the flat map at zooms 1 and 10 and the globe, without antialiasing and with 4 samples,
// against a frame that draws only the map surface through the same pass and a frame that only
// clears. Needs a display (run under xvfb-run -a).
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/hidden_context.hpp"
#include "bench/built_world.hpp"
#include "core/interface/interface_records.hpp"
#include "core/map_state.hpp"
#include "core/state.hpp"
#include "graphics/renderer.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/projections.hpp"
#include "mapview/province_colors.hpp"
#include "mapview/render_pass.hpp"

namespace {

constexpr int width = 1280;
constexpr int height = 720;

struct render_world {
	bench::generated_folder folder{ "map_render_bench" };
	bench::hidden_context gl;
	std::unique_ptr<sys::state> state;
	GLuint framebuffer = 0;
	GLuint colour = 0;
	GLuint depth_stencil = 0;
	bool ok = false;

	render_world() {
		if(!gl.open("map render bench"))
			return;

		state = bench::build_world(folder.path);
		// The program's assets of the build tree: shaders and the generated line textures.
		if(!state->file_roots.set_assets_folder(ENGINE_BUILD_ASSETS_DIR))
			return;
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		state->window_size.x_size = width;
		state->window_size.y_size = height;
		state->user_settings.antialias_level = 0;
		state->user_settings.gamma = 1.0f;
		state->mouse_state.mouse_x = width / 2;
		state->mouse_state.mouse_y = height / 2;
		map::load_map(*state);
		auto& d = state->map_view.map_data;
		if(!d.loaded || d.programs[1][size_t(map::program_kind::map_far)] == 0)
			return;

		// A colour per province, as a map mode would give.
		uint32_t const w = map::province_colors::layer_width(state->container.province_size());
		std::vector<uint32_t> colours(2 * size_t(w));
		for(uint32_t i = 0; i < w; ++i) {
			uint32_t const c = (i * 2654435761u) | 0xFF000000u;
			colours[i] = c;
			colours[w + i] = c;
		}
		map::upload_province_texture(d.province_color_texture, colours.data(), colours.size(), 2);

		glGenTextures(1, &colour);
		glBindTexture(GL_TEXTURE_2D, colour);
		glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
		glGenRenderbuffers(1, &depth_stencil);
		glBindRenderbuffer(GL_RENDERBUFFER, depth_stencil);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
		glGenFramebuffers(1, &framebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
		glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_stencil);
		ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
	}
	~render_world() {
		if(state && gl.context) {
			map::release(state->map_view.map_data);
			ogl::delete_msaa_buffers(*state);
			glDeleteFramebuffers(1, &framebuffer);
			glDeleteRenderbuffers(1, &depth_stencil);
			glDeleteTextures(1, &colour);
		}
		state.reset();
	}

	void clear() const {
		glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
		glViewport(0, 0, width, height);
		glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	}

	// The view: 0 flat at zoom 1, 1 flat at zoom 10, 2 the globe at zoom 1; samples 0 or 4.
	void set_view(int view, int samples) {
		auto& s = *state;
		s.user_settings.map_projection = view == 2 ? map::projection::globe : map::projection::flat;
		s.map_view.zoom = view == 1 ? 10.0f : 1.0f;
		s.map_view.camera_position = { 0.45f, 0.4f };
		s.map_view.globe_rotation = map::globe_rotation_for(s.map_view.camera_position);
		s.map_view.active_map_mode = map::mode::political;
		if(samples != int(s.user_settings.antialias_level) || (samples > 0 && !s.gl_data.msaa_enabled)) {
			s.user_settings.antialias_level = uint8_t(samples);
			ogl::create_msaa_buffers(s, width, height);
		}
	}
};

render_world& world() {
	static render_world w;
	return w;
}

bool usable(benchmark::State& bs) {
	if(!world().ok) {
		bs.SkipWithError("no GL context or no map (run under xvfb-run -a)");
		return false;
	}
	return true;
}

void timed_frames(benchmark::State& bs, render_world& w) {
	double submit_seconds = 0.0;
	for(auto _ : bs) {
		w.clear();
		auto const start = std::chrono::steady_clock::now();
		map::render(*w.state);
		submit_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		glFinish();
	}
	bs.counters["submit_ms"] = benchmark::Counter(submit_seconds * 1000.0, benchmark::Counter::kAvgIterations);
	if(glGetError() != GL_NO_ERROR)
		bs.SkipWithError("GL error in the frame");
}

// The whole pass: args (view, samples).
void BM_map_frame(benchmark::State& bs) {
	if(!usable(bs))
		return;
	auto& w = world();
	w.set_view(int(bs.range(0)), int(bs.range(1)));
	timed_frames(bs, w);
}
BENCHMARK(BM_map_frame)
		->ArgNames({ "view", "samples" })
		->Args({ 0, 0 })
		->Args({ 1, 0 })
		->Args({ 2, 0 })
		->Args({ 0, 4 })
		->Args({ 1, 4 })
		->Args({ 2, 4 })
		->Unit(benchmark::kMillisecond)
		->UseRealTime();

// Baseline: the same pass with every program but the two surface programs switched off, so only
// the map surface (and the multisampling tail) is drawn.
void BM_surface_only_frame(benchmark::State& bs) {
	if(!usable(bs))
		return;
	auto& w = world();
	w.set_view(int(bs.range(0)), int(bs.range(1)));
	auto& programs = w.state->map_view.map_data.programs;
	auto const kept = programs;
	for(auto& row : programs)
		for(size_t k = 0; k < row.size(); ++k)
			if(k != size_t(map::program_kind::map_far) && k != size_t(map::program_kind::map_close))
				row[k] = 0;
	timed_frames(bs, w);
	programs = kept;
}
BENCHMARK(BM_surface_only_frame)
		->ArgNames({ "view", "samples" })
		->Args({ 0, 0 })
		->Args({ 1, 0 })
		->Args({ 2, 0 })
		->Args({ 0, 4 })
		->Unit(benchmark::kMillisecond)
		->UseRealTime();

// Baseline: a frame that only clears and waits for the GPU.
void BM_clear_only_frame(benchmark::State& bs) {
	if(!usable(bs))
		return;
	auto& w = world();
	for(auto _ : bs) {
		w.clear();
		glFinish();
	}
}
BENCHMARK(BM_clear_only_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
