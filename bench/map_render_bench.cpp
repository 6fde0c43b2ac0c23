// The map's render pass on the generated full-size world at 1280 x 720, each frame waited for with
// glFinish: the flat map at zooms 1 and 10 and the globe, without antialiasing and with 4 samples,
// against a frame that draws only the map surface through the same pass and a frame that only
// clears. Then the main job's map at 1024 x 780 with the default settings (4 samples, the blur of
// radius 1): frames a second, the submission (until the rasteriser is done) against our own frame
// CPU, every thread's CPU a frame (the rasteriser's with ours), a click's time to the screen, and
// each pass's share (the frame with that pass off), and the resolve and blur alone. The surface drawn
// once a pixel is timed against the surface drawn sample by sample in the same run. The
// rasteriser's thread count is set as the program sets it. Needs a display (run under xvfb-run -a).
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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
#include "platform/gl_context.hpp"
#include "platform/parallel.hpp"

namespace {

constexpr int default_width = 1280;
constexpr int default_height = 720;

struct render_world {
	bench::generated_folder folder{ "map_render_bench" };
	bench::hidden_context gl;
	std::unique_ptr<sys::state> state;
	GLuint framebuffer = 0;
	GLuint colour = 0;
	GLuint depth_stencil = 0;
	int width = default_width;
	int height = default_height;
	bool ok = false;

	render_world() {
		// As the program does before its window is made.
		ogl::limit_software_rasteriser_threads(ogl::process_core_count(), parallel::worker_count());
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

		ok = make_target();
	}
	[[nodiscard]] bool make_target() {
		glDeleteFramebuffers(1, &framebuffer);
		glDeleteRenderbuffers(1, &depth_stencil);
		glDeleteTextures(1, &colour);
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
		return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
	}
	// The size drawn to: the target and the window size the pass reads.
	[[nodiscard]] bool set_size(int w, int h) {
		if(w == width && h == height)
			return true;
		width = w;
		height = h;
		state->window_size.x_size = w;
		state->window_size.y_size = h;
		state->mouse_state.mouse_x = w / 2;
		state->mouse_state.mouse_y = h / 2;
		return make_target();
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

bool usable(benchmark::State& bs, int w = default_width, int h = default_height) {
	if(!world().ok || !world().set_size(w, h)) {
		bs.SkipWithError("no GL context or no map (run under xvfb-run -a)");
		return false;
	}
	return true;
}

void timed_frames(benchmark::State& bs, render_world& w) {
	double submit_seconds = 0.0;
	for(auto _ : bs) {
		w.clear();
		// Drawn every time: nothing kept from the frame before.
		map::forget_kept_frame();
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

// The main job's map: the flat map at zoom 1 in the political mode, 4 samples and the blur of radius
// 1 (the settings' defaults), at 1024 x 780.
constexpr int main_width = 1024;
constexpr int main_height = 780;

void set_main_view(render_world& w) {
	w.set_view(0, 4);
	w.state->user_settings.gaussianblur_level = 1.0f;
}

double cpu_seconds(clockid_t clock) {
	timespec t{};
	clock_gettime(clock, &t);
	return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double thread_cpu_seconds() {
	return cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
}

// Every thread's CPU, the rasteriser's included: on a shared machine a steadier measure of the
// frame's work than its wall time.
double process_cpu_seconds() {
	return cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
}

// One frame of the main job's map as the window makes it: prepared (under the hold in the program:
// our own CPU, added to `ours`), then submitted and waited for until the rasteriser is done (added to
// `submission`). Returns the frame's wall time.
double main_frame(render_world& w, double& ours, double& submission) {
	auto const start = std::chrono::steady_clock::now();
	w.clear();
	double const cpu_start = thread_cpu_seconds();
	map::prepare_render(*w.state);
	ours += thread_cpu_seconds() - cpu_start;
	auto const submitted = std::chrono::steady_clock::now();
	map::submit_render(*w.state);
	glFinish();
	auto const end = std::chrono::steady_clock::now();
	submission += std::chrono::duration<double>(end - submitted).count();
	return std::chrono::duration<double>(end - start).count();
}

// Frames a second, the submission and our CPU (the pass's preparation) per frame and their ratio,
// and a click's time to the screen: the frame in flight when the click comes plus the frame that
// shows its selection, the largest of the run. Every fourth frame a click selects another province.
// Args: panning 0 the camera stands still between clicks, 1 it pans every frame (nothing can be kept:
// every frame is drawn, as before the pass kept its picture); surface 1 drawn once a pixel under the
// multisampled layer (what the pass does), 0 drawn sample by sample with the rest (the baseline).
void BM_main_job_map(benchmark::State& bs) {
	if(!usable(bs, main_width, main_height))
		return;
	auto& w = world();
	set_main_view(w);
	auto& s = *w.state;
	bool const panning = bs.range(0) != 0;
	map::set_surface_path(bs.range(1) != 0 ? map::surface_path::once_a_pixel : map::surface_path::every_sample);
	// A click selects the first province, the next one drops the selection.
	dcon::province_id const first = dcon::province_id::null();
	dcon::province_id const second = dcon::province_id::from_index(0);
	double ours = 0.0;
	double submission = 0.0;
	double wall = 0.0;
	double click = 0.0;
	double previous = main_frame(w, ours, submission);
	ours = 0.0;
	submission = 0.0;
	int64_t frames = 0;
	double const process_start = process_cpu_seconds();
	int64_t from_kept = 0;
	for(auto _ : bs) {
		bool const clicked = frames % 4 == 0;
		if(clicked)
			s.map_view.selected_province = s.map_view.selected_province == first ? second : first;
		if(panning)
			s.map_view.camera_position.x = 0.45f + 0.0001f * float(frames % 100);
		double const t = main_frame(w, ours, submission);
		if(clicked) {
			click = std::max(click, previous + t);
			from_kept += map::layer_drawn_from_kept() ? 1 : 0;
		}
		previous = t;
		wall += t;
		++frames;
	}
	double const process = process_cpu_seconds() - process_start;
	bool const once_a_pixel = map::surface_drawn_once_a_pixel();
	map::set_surface_path(map::surface_path::once_a_pixel);
	s.map_view.selected_province = dcon::province_id{};
	s.map_view.camera_position = { 0.45f, 0.4f };
	if(frames == 0 || wall <= 0.0)
		return;
	bs.counters["fps"] = double(frames) / wall;
	bs.counters["submit_ms"] = 1000.0 * submission / double(frames);
	bs.counters["our_cpu_ms"] = 1000.0 * ours / double(frames);
	bs.counters["submit_x_ours"] = ours > 0.0 ? submission / ours : 0.0;
	bs.counters["click_ms"] = 1000.0 * click;
	bs.counters["all_cpu_ms"] = 1000.0 * process / double(frames);
	bs.counters["once_a_pixel"] = once_a_pixel ? 1.0 : 0.0;
	// The share of clicks whose layer started from the kept rivers and border classes.
	bs.counters["clicks_from_kept"] = double(from_kept) / double((frames + 3) / 4);
	if(glGetError() != GL_NO_ERROR)
		bs.SkipWithError("GL error in the frame");
}
BENCHMARK(BM_main_job_map)
		->ArgNames({ "panning", "surface" })
		->ArgsProduct({ { 0, 1 }, { 0, 1 } })
		->Unit(benchmark::kMillisecond)
		->UseRealTime()
		->MinTime(3.0);

// The multisampled target's resolve and blur alone at the main job's size and settings, over the last
// picture the pass drew. Arg: 0 the blur read as its whole kernel at once (the baseline), 1 through
// its rows and columns (what the pass does), 2 no blur (the resolved picture drawn as it is), 3 the
// resolve alone.
void BM_map_post_pass(benchmark::State& bs) {
	if(!usable(bs, main_width, main_height))
		return;
	auto& w = world();
	set_main_view(w);
	map::render(*w.state);
	auto& s = *w.state;
	int const kind = int(bs.range(0));
	if(kind == 2)
		s.user_settings.gaussianblur_level = 0.0f;
	auto const path = kind == 0 ? ogl::blur_path::whole_kernel : ogl::blur_path::separable;
	for(auto _ : bs) {
		if(kind == 3) {
			glBindFramebuffer(GL_READ_FRAMEBUFFER, s.gl_data.msaa_framebuffer);
			glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.gl_data.post_framebuffer);
			glBlitFramebuffer(0, 0, w.width, w.height, 0, 0, w.width, w.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
		} else {
			ogl::finish_msaa_pass(s, w.framebuffer, w.width, w.height, path);
		}
		glFinish();
	}
	set_main_view(w);
	if(glGetError() != GL_NO_ERROR)
		bs.SkipWithError("GL error in the post pass");
}
BENCHMARK(BM_map_post_pass)->ArgName("kind")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where the main job's frame goes: the same frame with one part off (its difference to the whole
// frame is that part's cost). Parts: 0 nothing off, 1 the surface, 2 rivers, 3 borders and coasts,
// 4 labels, 5 the blur, 6 the multisampling (and with it the blur's pass).
void BM_main_job_map_without(benchmark::State& bs) {
	if(!usable(bs, main_width, main_height))
		return;
	auto& w = world();
	set_main_view(w);
	int const part = int(bs.range(0));
	auto& programs = w.state->map_view.map_data.programs;
	auto const kept = programs;
	auto off = [&](map::program_kind k) {
		for(auto& row : programs)
			row[size_t(k)] = 0;
	};
	if(part == 1) {
		off(map::program_kind::map_far);
		off(map::program_kind::map_close);
	} else if(part == 2) {
		off(map::program_kind::textured_line);
	} else if(part == 3) {
		off(map::program_kind::textured_line_b);
	} else if(part == 4) {
		off(map::program_kind::text_line);
	} else if(part == 5) {
		w.state->user_settings.gaussianblur_level = 0.0f;
	} else if(part == 6) {
		w.set_view(0, 0);
	}
	double ours = 0.0;
	double submission = 0.0;
	double wall = 0.0;
	int64_t frames = 0;
	double const process_start = process_cpu_seconds();
	for(auto _ : bs) {
		// The camera pans a little each frame, so every frame is drawn.
		w.state->map_view.camera_position.x = 0.45f + 0.0001f * float(frames % 100);
		wall += main_frame(w, ours, submission);
		++frames;
	}
	programs = kept;
	w.state->map_view.camera_position = { 0.45f, 0.4f };
	double const process = process_cpu_seconds() - process_start;
	if(frames > 0) {
		bs.counters["frame_ms"] = 1000.0 * wall / double(frames);
		bs.counters["all_cpu_ms"] = 1000.0 * process / double(frames);
	}
}
BENCHMARK(BM_main_job_map_without)->ArgName("part")->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
