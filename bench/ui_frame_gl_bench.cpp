// A whole interface frame under GL at 1280 x 720 as the window loop runs it (clear, the frame with
// the political map of the generated full-size world, one window of icons over it and the province
// tooltip under the mouse, then the swap), against the map's drawing alone and a frame that only
// clears and swaps. Each frame is waited for with glFinish. Needs a display (run under xvfb-run -a);
// UI_FRAME_BENCH_PNG=<path> writes the frame to look at.
// And the in-game frame at 1920 x 1080 on the generated world with the province view, the top bar
// and the menu bar open, against the same frame with the three hidden and the map alone (its CPU
// preparation and its GL submission); with the CPU side of the interface (its update walk and its
// drawing into the recording sink). UI_FRAME_BENCH_INGAME_PNG=<path> writes that frame.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/built_world.hpp"
#include "bench/hidden_context.hpp"
#include "graphics/draw_sink.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/window_registry.hpp"
#include "core/interface/interface_records.hpp"
#include "core/map_state.hpp"
#include "core/state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/textures.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/frame/element_kinds.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/framework/renderer_textures.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/render_pass.hpp"
#include "queries/province_kinds.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"
#include "text/shaping.hpp"

namespace {

constexpr int width = 1280;
constexpr int height = 720;

// The window's two textures: a framed background and a strip of three coloured frames.
GLuint background_texture = 0;
GLuint strip_texture = 0;
constexpr uint16_t background_id = 60001;
constexpr uint16_t strip_id = 60002;

// The window's own, else the renderer's (the tooltip's background among them).
uint32_t window_textures(sys::state& s, dcon::texture_id t, bool keep_pixels) {
	if(t.value == background_id)
		return background_texture;
	if(t.value == strip_id)
		return strip_texture;
	return ogl::texture_handle_of(s, t.value, keep_pixels);
}

GLuint make_texture(int w, int h, std::vector<uint8_t> const& rgba) {
	GLuint t = 0;
	glGenTextures(1, &t);
	glBindTexture(GL_TEXTURE_2D, t);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	return t;
}

void delete_root(ui::element* e) {
	delete e;
}

struct frame_world {
	bench::generated_folder folder{ "ui_frame_gl_bench" };
	bench::hidden_context gl;
	std::unique_ptr<sys::state> state;
	bool ok = false;
	int32_t land_x = 0;
	int32_t land_y = 0;

	frame_world() {
		if(!gl.open("interface frame bench", width, height))
			return;
		state = bench::build_world(folder.path);
		auto& s = *state;
		if(!s.file_roots.set_assets_folder(ENGINE_BUILD_ASSETS_DIR))
			return;
		// The locale's shaped fonts (the generated world has no bitmap fonts).
		s.user_settings.use_classic_fonts = 0;
		text::start_locale(s);
		s.window_size.x_size = width;
		s.window_size.y_size = height;
		s.user_settings.antialias_level = 0;
		s.user_settings.gamma = 1.0f;
		// As the windowed start does once the context exists.
		s.gl_data.load_map = &map::load_map;
		ogl::init_renderer(s);
		ui::install_renderer_texture_queries(s);
		ui::make_interface_roots(s);
		if(s.gl_data.ui_program == 0 || !s.map_view.map_data.loaded)
			return;
		s.ui_data.textures.handle = &window_textures;
		make_window(s);
		s.ui_data.tooltip_font = text::name_to_font_id(s, "ToolTip_Font");
		ui::switch_scene(s, ui::scene_id::nation_picking);
		map::set_map_mode(s, map::mode::political);
		s.map_view.zoom = 1.0f;
		s.map_view.camera_position = { 0.45f, 0.4f };
		place_mouse_on_land(s);
		// Two frames first: the map uploads its colours and the tooltip is laid out.
		frame();
		frame();
		if(char const* path = std::getenv("UI_FRAME_BENCH_PNG"))
			write_frame(path);
		ok = glGetError() == GL_NO_ERROR;
	}
	~frame_world() {
		if(state && gl.context) {
			map::release(state->map_view.map_data);
			ogl::release_renderer(*state);
			glDeleteTextures(1, &background_texture);
			glDeleteTextures(1, &strip_texture);
		}
		state.reset();
	}

	// A 420 x 300 window at (40, 40): its framed background and 8 x 5 icons of a three-frame strip.
	void make_window(sys::state& s) {
		std::vector<uint8_t> frame_texels(32 * 32 * 4);
		for(int y = 0; y < 32; ++y)
			for(int x = 0; x < 32; ++x) {
				bool const edge = x < 6 || y < 6 || x >= 26 || y >= 26;
				uint8_t* p = &frame_texels[size_t(y * 32 + x) * 4];
				p[0] = edge ? 180 : 40;
				p[1] = edge ? 150 : 40;
				p[2] = edge ? 90 : 50;
				p[3] = 230;
			}
		background_texture = make_texture(32, 32, frame_texels);
		std::vector<uint8_t> strip_texels(96 * 32 * 4);
		for(int y = 0; y < 32; ++y)
			for(int x = 0; x < 96; ++x) {
				uint8_t* p = &strip_texels[size_t(y * 96 + x) * 4];
				p[0] = uint8_t(x < 32 ? 220 : 40);
				p[1] = uint8_t(x >= 32 && x < 64 ? 220 : 40);
				p[2] = uint8_t(x >= 64 ? 220 : 40);
				p[3] = 255;
			}
		strip_texture = make_texture(96, 32, strip_texels);

		auto& gfx = s.ui_definitions.gfx;
		ui::gfx_object background{};
		background.flags = uint8_t(ui::gfx_object::bordered_rect);
		background.type_dependent = 6;
		background.primary_texture_handle = dcon::texture_id(background_id);
		gfx.push_back(background);
		uint16_t const background_sprite = uint16_t(gfx.size());
		ui::gfx_object strip{};
		strip.primary_texture_handle = dcon::texture_id(strip_id);
		strip.number_of_frames = 3;
		gfx.push_back(strip);
		uint16_t const strip_sprite = uint16_t(gfx.size());

		auto window = std::make_unique<ui::container>();
		window->base_data.position_x = 40;
		window->base_data.position_y = 40;
		window->base_data.size_x = 420;
		window->base_data.size_y = 300;
		for(int i = 0; i < 40; ++i) {
			auto icon = std::make_unique<ui::image>();
			icon->base_data = ui::make_element_definition(ui::element_kind::image);
			icon->base_data.data.image.sprite = strip_sprite;
			icon->base_data.position_x = int16_t(20 + (i % 8) * 50);
			icon->base_data.position_y = int16_t(20 + (i / 8) * 55);
			icon->base_data.size_x = 40;
			icon->base_data.size_y = 40;
			icon->frame = i % 3;
			window->add_child_to_back(std::move(icon));
		}
		// Behind the icons.
		auto bg = std::make_unique<ui::image>();
		bg->base_data = ui::make_element_definition(ui::element_kind::image);
		bg->base_data.data.image.sprite = background_sprite;
		bg->base_data.size_x = 420;
		bg->base_data.size_y = 300;
		window->add_child_to_back(std::move(bg));
		auto root = std::make_unique<ui::container>();
		root->base_data.size_x = width;
		root->base_data.size_y = height;
		root->add_child_to_back(std::move(window));
		s.ui_data.nation_picker_root.reset(root.release(), &delete_root);
		s.ui_data.root->base_data.size_x = width;
		s.ui_data.root->base_data.size_y = height;
	}

	// The first point right of the window and down the middle of the screen over a land province.
	void place_mouse_on_land(sys::state& s) {
		for(int y = height / 2; y < height; y += 8)
			for(int x = 500; x < width; x += 8) {
				auto const p = map::province_at_screen(s, glm::vec2(float(x), float(y)), glm::vec2(float(width), float(height))).province;
				if(p && !provinces::is_sea(s, p)) {
					land_x = s.mouse_state.mouse_x = x;
					land_y = s.mouse_state.mouse_y = y;
					return;
				}
			}
	}

	// The last frame's back buffer as a PNG, to look at.
	void write_frame(char const* path) {
		clear();
		ui::on_frame_ui(*state);
		glFinish();
		std::vector<uint8_t> pixels(size_t(width) * height * 4);
		glReadBuffer(GL_BACK);
		glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		// The window shows colour only: the alpha left in the buffer would make a viewer blend the picture.
		for(size_t i = 3; i < pixels.size(); i += 4)
			pixels[i] = 255;
		std::vector<uint8_t> top_down(pixels.size());
		size_t const row = size_t(width) * 4;
		for(int y = 0; y < height; ++y)
			std::memcpy(top_down.data() + size_t(y) * row, pixels.data() + size_t(height - 1 - y) * row, row);
		if(!stbi_write_png(path, width, height, 4, top_down.data(), int(row)))
			std::fprintf(stderr, "could not write %s\n", path);
	}

	void clear() const {
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glViewport(0, 0, width, height);
		glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	}
	void frame() {
		clear();
		ui::on_frame_ui(*state);
		SDL_GL_SwapWindow(gl.window);
		glFinish();
	}
};

frame_world& world() {
	static frame_world w;
	return w;
}

bool usable(benchmark::State& bs) {
	if(world().ok)
		SDL_GL_MakeCurrent(world().gl.window, world().gl.context);
	if(!world().ok) {
		bs.SkipWithError("no GL context, no map or a GL error (run under xvfb-run -a)");
		return false;
	}
	return true;
}

// Arg 1: the mouse over a land province, whose tooltip is laid out each frame; 0: over the window.
void interface_frame(benchmark::State& bs) {
	if(!usable(bs))
		return;
	auto& w = world();
	bool const over_land = bs.range(0) != 0;
	w.state->mouse_state.mouse_x = over_land ? w.land_x : 100;
	w.state->mouse_state.mouse_y = over_land ? w.land_y : 100;
	w.frame();
	bool const shown = w.state->ui_data.tooltip_window && w.state->ui_data.tooltip_window->is_visible();
	double cpu_seconds = 0.0;
	for(auto _ : bs) {
		w.clear();
		auto const start = std::chrono::steady_clock::now();
		ui::on_frame_ui(*w.state);
		cpu_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		SDL_GL_SwapWindow(w.gl.window);
		glFinish();
	}
	bs.counters["frame_cpu_ms"] = benchmark::Counter(cpu_seconds * 1000.0, benchmark::Counter::kAvgIterations);
	bs.counters["tooltip"] = shown ? 1.0 : 0.0;
	if(over_land != shown)
		bs.SkipWithError(over_land ? "no province tooltip over the land" : "a tooltip over the window");
	if(glGetError() != GL_NO_ERROR)
		bs.SkipWithError("GL error in the frame");
}
BENCHMARK(interface_frame)->ArgName("tooltip")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map's share: the same frame with only the scene's map drawing (its update and prepared frame,
// then the render pass that submits it: the preparation alone draws nothing).
template<typename World>
void time_map_alone(benchmark::State& bs, World& w) {
	for(auto _ : bs) {
		w.clear();
		ui::render_map(*w.state);
		map::submit_render(*w.state);
		SDL_GL_SwapWindow(w.gl.window);
		glFinish();
	}
	if(glGetError() != GL_NO_ERROR)
		bs.SkipWithError("GL error in the frame");
}
void map_alone(benchmark::State& bs) {
	if(!usable(bs))
		return;
	time_map_alone(bs, world());
}
BENCHMARK(map_alone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: a frame that only clears and swaps.
void clear_and_swap(benchmark::State& bs) {
	if(!usable(bs))
		return;
	auto& w = world();
	for(auto _ : bs) {
		w.clear();
		SDL_GL_SwapWindow(w.gl.window);
		glFinish();
	}
}
BENCHMARK(clear_and_swap)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the in-game frame with the province view, the top bar and the menu bar

constexpr int full_width = 1920;
constexpr int full_height = 1080;

struct ingame_world {
	bench::generated_folder folder{ "ui_frame_gl_ingame_bench" };
	bench::hidden_context gl;
	std::unique_ptr<sys::state> state;
	ui::element* windows[3] = {};
	dcon::province_id shown;
	bool ok = false;
	char const* failure = "no GL context (run under xvfb-run -a)";

	ingame_world() {
		if(!gl.open("in-game frame bench", full_width, full_height))
			return;
		// With the program's interface files (the menu bar is one of them).
		state = bench::build_world(folder.path, ENGINE_BUILD_ASSETS_DIR);
		auto& s = *state;
		s.user_settings.use_classic_fonts = 0;
		text::start_locale(s);
		s.window_size.x_size = full_width;
		s.window_size.y_size = full_height;
		s.user_settings.antialias_level = 0;
		s.user_settings.gamma = 1.0f;
		s.gl_data.load_map = &map::load_map;
		ogl::init_renderer(s);
		ui::install_renderer_texture_queries(s);
		ui::fill_definitions_by_name(s);
		ui::install_default_factory(s);
		ui::make_interface_roots(s);
		failure = "no interface program or no map";
		if(s.gl_data.ui_program == 0 || !s.map_view.map_data.loaded)
			return;
		s.ui_data.root->base_data.size_x = full_width;
		s.ui_data.root->base_data.size_y = full_height;
		s.ui_data.tooltip_font = text::name_to_font_id(s, "ToolTip_Font");
		// The first nation with provinces plays; the view shows its first province.
		for(uint32_t i = 0; i < s.container.nation_size() && !s.local_player_nation; ++i) {
			auto const n = dcon::nation_id::from_index(i);
			for(auto p : s.container.province_ownership_of_nation(n)) {
				s.local_player_nation = n;
				shown = dcon::province_id(p);
				break;
			}
		}
		ui::build_ingame_ui(s);
		ui::switch_scene(s, ui::scene_id::in_game);
		map::set_map_mode(s, map::mode::political);
		s.map_view.zoom = 1.0f;
		s.map_view.camera_position = { 0.45f, 0.4f };
		s.map_view.selected_province = shown;
		ui::set_selected_province(s, shown);
		windows[0] = ui::window_of(s, ui::window_id::province);
		windows[1] = ui::window_of(s, ui::window_id::topbar);
		windows[2] = ui::window_of(s, ui::window_id::menubar);
		// The mouse over the map right of the middle, away from the three windows.
		s.mouse_state.mouse_x = full_width * 3 / 4;
		s.mouse_state.mouse_y = full_height / 2;
		frame();
		frame();
		if(char const* path = std::getenv("UI_FRAME_BENCH_INGAME_PNG"))
			write_png(path);
		failure = !shown ? "no nation owns a province" : !windows[0] ? "no province view" : !windows[1] ? "no top bar"
			: !windows[2] ? "no menu bar" : !open() ? "a window is hidden" : "a GL error";
		ok = shown && open() && glGetError() == GL_NO_ERROR;
	}
	~ingame_world() {
		if(state && gl.context) {
			SDL_GL_MakeCurrent(gl.window, gl.context);
			map::release(state->map_view.map_data);
			ogl::release_renderer(*state);
		}
		state.reset();
	}
	bool open() const {
		for(auto* w : windows)
			if(!w || !w->is_visible())
				return false;
		return true;
	}
	void show_windows(bool visible) {
		for(auto* w : windows)
			if(w)
				w->set_visible(*state, visible);
	}
	void clear() const {
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glViewport(0, 0, full_width, full_height);
		glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	}
	void frame() {
		clear();
		text::begin_text_frame(*state);
		ui::on_frame_ui(*state);
		SDL_GL_SwapWindow(gl.window);
		glFinish();
	}
	void write_png(char const* path) {
		clear();
		text::begin_text_frame(*state);
		ui::on_frame_ui(*state);
		glFinish();
		std::vector<uint8_t> pixels(size_t(full_width) * full_height * 4);
		glReadBuffer(GL_BACK);
		glReadPixels(0, 0, full_width, full_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		for(size_t i = 3; i < pixels.size(); i += 4)
			pixels[i] = 255;
		std::vector<uint8_t> top_down(pixels.size());
		size_t const row = size_t(full_width) * 4;
		for(int y = 0; y < full_height; ++y)
			std::memcpy(top_down.data() + size_t(y) * row, pixels.data() + size_t(full_height - 1 - y) * row, row);
		if(!stbi_write_png(path, full_width, full_height, 4, top_down.data(), int(row)))
			std::fprintf(stderr, "could not write %s\n", path);
	}
};

ingame_world& ingame() {
	static ingame_world w;
	return w;
}

bool ingame_usable(benchmark::State& bs) {
	auto& w = ingame();
	if(!w.ok) {
		bs.SkipWithError(w.failure);
		return false;
	}
	SDL_GL_MakeCurrent(w.gl.window, w.gl.context);
	return true;
}

// Arg 1: the province view, the top bar and the menu bar shown; 0: the three hidden (the in-game
// root's other windows and the map icons stay).
void ingame_frame(benchmark::State& bs) {
	if(!ingame_usable(bs))
		return;
	auto& w = ingame();
	bool const shown = bs.range(0) != 0;
	w.show_windows(shown);
	w.frame();
	double cpu_seconds = 0.0;
	for(auto _ : bs) {
		w.clear();
		auto const start = std::chrono::steady_clock::now();
		text::begin_text_frame(*w.state);
		ui::on_frame_ui(*w.state);
		cpu_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		SDL_GL_SwapWindow(w.gl.window);
		glFinish();
	}
	bs.counters["frame_cpu_ms"] = benchmark::Counter(cpu_seconds * 1000.0, benchmark::Counter::kAvgIterations);
	bool const open = w.open();
	w.show_windows(true);
	if(open != shown)
		bs.SkipWithError("the windows' visibility changed in the frame");
	if(glGetError() != GL_NO_ERROR)
		bs.SkipWithError("GL error in the frame");
}
BENCHMARK(ingame_frame)->ArgName("windows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map alone at the same size: its CPU preparation and its GL submission.
void ingame_map_alone(benchmark::State& bs) {
	if(!ingame_usable(bs))
		return;
	time_map_alone(bs, ingame());
}
BENCHMARK(ingame_map_alone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side of the three windows: each one's update walk and its drawing into the recording
// sink (no GL), in microseconds. Arg 0: the update and the drawing; 1: the drawing alone.
void ingame_windows_cpu(benchmark::State& bs) {
	if(!ingame_usable(bs))
		return;
	auto& w = ingame();
	auto& s = *w.state;
	bool const draw_only = bs.range(0) != 0;
	ogl::recording_sink sink;
	sink.install(s);
	size_t primitives = 0;
	for(auto _ : bs) {
		sink.clear();
		text::begin_text_frame(s);
		for(auto* e : w.windows) {
			if(!draw_only)
				e->dispatch_update(s);
			auto const at = ui::absolute_position(s, *e);
			e->dispatch_render(s, at.x, at.y);
		}
		primitives = sink.records().size();
		benchmark::ClobberMemory();
	}
	sink.uninstall();
	bs.counters["primitives"] = double(primitives);
	if(primitives == 0)
		bs.SkipWithError("the windows drew nothing");
}
BENCHMARK(ingame_windows_cpu)->ArgName("draw_only")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
