// The top bar's update on the generated full-size world (its values, commodity lists and eleven
// alerts, the colonial alert walking every state definition), against the plainest loop over the
// same rule questions: each decision's two conditions and one colony test per state definition.
// The front end's save list refilled over 200 and 400 saves of the same world (written by the
// program's save writer into a temporary saves folder), against listing the folder and reading each
// file's header bytes. And the in-game frame's CPU with the top bar, the message log and an event
// window open (the update and the drawing into the recording sink), against the frame with none of
// them shown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL.h>

#include "bench/built_world.hpp"
#include "bench/hidden_context.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "graphics/draw_sink.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/renderer_textures.hpp"
#include "graphics/renderer.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/render_pass.hpp"
#include "core/map_state.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/events/event_window.hpp"
#include "gui/windows/frontend/save_list.hpp"
#include "gui/windows/messages/message_log.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "platform/user_folders.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/file_names.hpp"
#include "serialization/game_files.hpp"
#include "text/layout_text.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/locales.hpp"

namespace {

// HOME and the user folders below a temporary folder for the program's run (settings and saves
// among them), removed at its end.
struct temporary_home {
	std::filesystem::path path;
	temporary_home() {
		std::string pattern = "/tmp/bramo_frontend_home_XXXXXX";
		if(!mkdtemp(pattern.data()))
			std::abort();
		path = pattern;
		setenv("HOME", path.c_str(), 1);
		setenv("XDG_DATA_HOME", (path / "data").c_str(), 1);
		documents(0);
	}
	// Each count of saves has its own documents folder, so that the list sees only its own.
	void documents(int32_t saves) const {
		setenv("XDG_DOCUMENTS_DIR", (path / ("docs_" + std::to_string(saves))).c_str(), 1);
	}
	~temporary_home() {
		std::error_code ec;
		std::filesystem::remove_all(path, ec);
	}
};

struct topbar_world {
	temporary_home home;
	bench::generated_folder folder{"bramo_topbar_bench"};
	std::unique_ptr<sys::state> state;
	ui::element* bar = nullptr;
	dcon::nation_id player;

	bench::hidden_context gl;
	bool drawn_with_gl = false;
	int16_t width = 1920;
	int16_t height = 1080;

	// With `with_gl`, a hidden 1280 x 720 window's context, the renderer and the map, as the
	// windowed start makes them (nothing drawn with GL when there is no display).
	explicit topbar_world(bool with_gl = false) {
		bool const context = with_gl && gl.open("front end frame bench", 1280, 720);
		state = bench::build_world(folder.path);
		auto& s = *state;
		ui::load_user_settings(s);
		if(context) {
			width = 1280;
			height = 720;
			if(!s.file_roots.set_assets_folder(ENGINE_BUILD_ASSETS_DIR))
				std::abort();
			s.user_settings.use_classic_fonts = 0;
			s.user_settings.antialias_level = 0;
			s.user_settings.gamma = 1.0f;
		}
		text::start_locale(s);
		s.window_size.x_size = width;
		s.window_size.y_size = height;
		if(context) {
			s.gl_data.load_map = &map::load_map;
			ogl::init_renderer(s);
			ui::install_renderer_texture_queries(s);
			drawn_with_gl = s.gl_data.ui_program != 0 && s.map_view.map_data.loaded;
		}
		ui::fill_definitions_by_name(s);
		ui::install_default_factory(s);
		ui::make_interface_roots(s);
		s.ui_data.root->base_data.size_x = width;
		s.ui_data.root->base_data.size_y = height;
		// The first nation with provinces plays.
		for(uint32_t i = 0; i < s.container.nation_size() && !player; ++i) {
			auto const n = dcon::nation_id::from_index(i);
			if(!s.container.province_ownership_of_nation(n).empty())
				player = n;
		}
		s.local_player_nation = player;
		ui::switch_scene(s, ui::scene_id::in_game);
		bar = ui::make_window(s, ui::window_id::topbar, *s.ui_data.root, true);
		if(!bar)
			std::abort();
		if(drawn_with_gl) {
			map::set_map_mode(s, map::mode::political);
			s.map_view.zoom = 1.0f;
			s.map_view.camera_position = { 0.45f, 0.4f };
		}
	}
	~topbar_world() {
		if(drawn_with_gl) {
			map::release(state->map_view.map_data);
			ogl::release_renderer(*state);
		}
		state.reset();
	}
};

topbar_world& world() {
	static topbar_world w;
	return w;
}

void BM_topbar_update(benchmark::State& st) {
	auto& w = world();
	for(auto _ : st)
		w.bar->dispatch_update(*w.state);
}
BENCHMARK(BM_topbar_update)->Unit(benchmark::kMicrosecond);

// The rule questions alone: every decision's potential and allow for the player, and whether it
// may start a colony in each state definition.
void BM_baseline_decisions_and_colonies(benchmark::State& st) {
	auto& w = world();
	auto const& s = *w.state;
	auto const& c = s.container;
	int32_t const slot = w.player.index();
	for(auto _ : st) {
		int32_t count = 0;
		for(uint32_t i = 0; i < c.decision_size(); ++i) {
			auto const d = dcon::decision_id::from_index(int32_t(i));
			if(auto const p = c.decision.potential[d])
				count += trigger::evaluate(s, p, slot, slot, -1);
			if(auto const a = c.decision.allow[d])
				count += trigger::evaluate(s, a, slot, slot, -1);
		}
		for(uint32_t i = 0; i < c.state_definition_size(); ++i)
			count += provinces::can_start_colony(s, w.player, dcon::state_definition_id::from_index(i));
		benchmark::DoNotOptimize(count);
	}
}
BENCHMARK(BM_baseline_decisions_and_colonies)->Unit(benchmark::kMicrosecond);

// ---- The save list

// The saves folder of `count` saves of the world: each made by the save writer with its own time
// stamp and named as the writer names it. Written once per count.
std::filesystem::path saves_folder(topbar_world& w, int32_t count) {
	auto& s = *w.state;
	w.home.documents(count);
	auto const folder = fs::save_games_folder();
	std::filesystem::path const path = folder.relative_path;
	if(std::filesystem::exists(path / "written"))
		return path;
	auto const& c = s.container;
	auto const identity = c.identity_holder_of_nation(s.local_player_nation);
	auto const tag = sys::tag_letters(c.national_identity.identifying_int[identity]);
	auto const ymd = s.current_date.to_ymd(s.start_date);
	std::vector<uint8_t> bytes;
	for(int32_t i = 0; i < count; ++i) {
		uint64_t const timestamp = 1'700'000'000ull + uint64_t(i) * 60;
		if(!sys::make_save_file(s, "", timestamp, bytes))
			std::abort();
		auto const name = sys::save_file_name(sys::save_kind::normal, timestamp, tag, ymd.year, ymd.month, ymd.day, 0);
		if(!fs::write_file(folder, name, reinterpret_cast<char const*>(bytes.data()), uint32_t(bytes.size())))
			std::abort();
	}
	if(!fs::write_file(folder, "written", "", 0))
		std::abort();
	return path;
}

// The front end's list box of saves, made with the front end (null without its GUI definitions).
ui::save_game_listbox* find_save_listbox(ui::element* e) {
	if(!e)
		return nullptr;
	if(auto* l = dynamic_cast<ui::save_game_listbox*>(e))
		return l;
	for(int32_t i = 0; auto* c = e->child_at(i); ++i)
		if(auto* l = find_save_listbox(c))
			return l;
	return nullptr;
}

// The items alone: the folder listed, each header read and checked, the items sorted.
void BM_save_list_items(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	auto const count = int32_t(st.range(0));
	(void)saves_folder(w, count);
	size_t items = 0;
	for(auto _ : st) {
		auto const list = ui::list_save_games(s);
		items = list.size();
		benchmark::DoNotOptimize(list.data());
	}
	st.counters["items"] = double(items);
	if(items != size_t(count) + 1)
		st.SkipWithError("not every save was listed");
}
BENCHMARK(BM_save_list_items)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

// The list box's refill as the front end runs it when the save list changed: the items and its rows.
void BM_save_list_refill(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	auto const count = int32_t(st.range(0));
	(void)saves_folder(w, count);
	w.home.documents(0);
	auto* frontend = ui::make_root_window(s, ui::window_id::frontend);
	auto* list = find_save_listbox(frontend);
	if(!list) {
		st.SkipWithError("no save list in the front end's GUI");
		return;
	}
	w.home.documents(count);
	for(auto _ : st) {
		list->fill(s);
		benchmark::ClobberMemory();
	}
	st.counters["items"] = double(list->items.size());
	if(list->items.size() != size_t(count) + 1)
		st.SkipWithError("not every save was listed");
}
BENCHMARK(BM_save_list_refill)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

// The baseline: the folder listed with std::filesystem and each file's 124 header bytes read.
void BM_baseline_list_and_read_headers(benchmark::State& st) {
	auto& w = world();
	auto const count = int32_t(st.range(0));
	auto const path = saves_folder(w, count);
	size_t headers = 0;
	for(auto _ : st) {
		headers = 0;
		for(auto const& e : std::filesystem::directory_iterator(path)) {
			if(!e.is_regular_file() || e.path().extension() != ".bin")
				continue;
			uint8_t bytes[124];
			FILE* f = std::fopen(e.path().c_str(), "rb");
			if(!f)
				continue;
			if(std::fread(bytes, 1, sizeof(bytes), f) == sizeof(bytes)) {
				uint32_t length = 0;
				std::memcpy(&length, bytes, sizeof(length));
				headers += length == sizeof(sys::save_header);
			}
			std::fclose(f);
		}
		benchmark::DoNotOptimize(headers);
	}
	st.counters["items"] = double(headers);
	uintmax_t bytes = 0;
	for(auto const& e : std::filesystem::directory_iterator(path))
		bytes += e.is_regular_file() ? e.file_size() : 0;
	st.counters["folder_mb"] = double(bytes) / double(1 << 20);
	if(headers != size_t(count))
		st.SkipWithError("not every header was read");
}
BENCHMARK(BM_baseline_list_and_read_headers)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

// ---- The in-game frame

// The top bar (made with the world), the message log holding its hundred newest messages and the
// first national event's window, shown over the in-game scene; drawn into the recording sink.
struct frame_windows {
	ogl::recording_sink sink;
	ui::element* log = nullptr;
	ui::element* event = nullptr;
	bool ok = false;

	explicit frame_windows(topbar_world& w) {
		auto& s = *w.state;
		auto* made = dynamic_cast<ui::message_log_window*>(ui::make_window(s, ui::window_id::message_log, *s.ui_data.root, true));
		if(!made)
			return;
		for(int32_t i = 0; i < int32_t(ui::message_log_window::entry_limit); ++i) {
			notification::message m;
			m.title = "msg_title";
			m.source = s.local_player_nation;
			m.type = uint8_t(i % ui::notification_type_count);
			m.body = [i](sys::state& s, text::layout_base& writer) {
				auto box = text::open_layout_box(writer, 0);
				text::add_unparsed_text_to_box(s, writer, box, "Message " + std::to_string(i), text::text_colour::white, {});
				writer.close_box(box);
			};
			made->append(s, m);
		}
		made->set_visible(s, true);
		log = made;
		if(s.container.national_event_size() == 0)
			return;
		event::pending_national_event r;
		r.r_lo = 11;
		r.r_hi = 22;
		r.primary_slot = w.player.index();
		r.pt = event::slot_type::nation;
		r.date = s.current_date;
		r.e = dcon::national_event_id::from_value(1);
		r.n = w.player;
		if(!ui::open_event_window(s, event::pending_event(r), ui::event_window_kind::national))
			return;
		for(int32_t i = 0; auto* c = s.ui_data.root->child_at(i); ++i)
			if(auto* e = dynamic_cast<ui::event_window*>(c); e && e->is_visible())
				event = e;
		// The mouse rests at the screen's right edge, away from the windows.
		s.mouse_state.mouse_x = w.width - 20;
		s.mouse_state.mouse_y = w.height / 2;
		w_bar = w.bar;
		ok = event != nullptr;
	}
	void show(sys::state& s, bool shown) const {
		w_bar->set_visible(s, shown);
		log->set_visible(s, shown);
		event->set_visible(s, shown);
	}
	ui::element* w_bar = nullptr;
};

frame_windows& windows() {
	static frame_windows f(world());
	return f;
}

// Arg 1: the three windows shown; 0: none of them (the in-game root's other elements alone). Each
// frame asks for the update after a game day, as the game thread does.
void BM_frame_with_topbar_log_event(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	auto& f = windows();
	if(!f.ok) {
		st.SkipWithError("no message log or event window in the GUI");
		return;
	}
	bool const shown = st.range(0) != 0;
	f.show(s, shown);
	f.sink.install(s);
	auto const now = std::chrono::steady_clock::now();
	s.ui_refresh_requested.store(1);
	ui::prepare_frame_ui(s, now);
	for(auto _ : st) {
		f.sink.clear();
		s.ui_refresh_requested.store(1);
		ui::prepare_frame_ui(s, now);
		benchmark::ClobberMemory();
	}
	st.counters["primitives"] = double(f.sink.records().size());
	f.sink.uninstall();
	f.show(s, true);
}
BENCHMARK(BM_frame_with_topbar_log_event)->ArgName("shown")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// ---- The same frame drawn with GL

topbar_world& gl_world() {
	static topbar_world w(true);
	return w;
}
frame_windows& gl_windows() {
	static frame_windows f(gl_world());
	return f;
}

bool gl_usable(benchmark::State& st) {
	if(!gl_world().drawn_with_gl || !gl_windows().ok) {
		st.SkipWithError("no GL context or map (run under xvfb-run -a), or no log or event window");
		return false;
	}
	return true;
}

void clear_screen(topbar_world const& w) {
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, w.width, w.height);
	glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The whole frame under GL as the window loop runs it, waited for with glFinish (arg 1: the three
// windows shown, 0: none of them); "frame_cpu_ms" is
// the interface's preparation (the update, the map's frame and the drawing into the deferred
// calls) and "submit_ms" their submission to GL.
void BM_gl_frame_with_topbar_log_event(benchmark::State& st) {
	if(!gl_usable(st))
		return;
	auto& w = gl_world();
	auto& s = *w.state;
	auto& f = gl_windows();
	f.show(s, st.range(0) != 0);
	for(int i = 0; i < 2; ++i) {
		clear_screen(w);
		s.ui_refresh_requested.store(1);
		ui::on_frame_ui(s);
		SDL_GL_SwapWindow(w.gl.window);
		glFinish();
	}
	double prepare_seconds = 0.0;
	double submit_seconds = 0.0;
	for(auto _ : st) {
		clear_screen(w);
		s.ui_refresh_requested.store(1);
		auto const start = std::chrono::steady_clock::now();
		ui::prepare_frame_ui(s, start);
		auto const prepared = std::chrono::steady_clock::now();
		ui::submit_frame_ui(s);
		submit_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - prepared).count();
		prepare_seconds += std::chrono::duration<double>(prepared - start).count();
		SDL_GL_SwapWindow(w.gl.window);
		glFinish();
	}
	st.counters["frame_cpu_ms"] = benchmark::Counter(prepare_seconds * 1000.0, benchmark::Counter::kAvgIterations);
	st.counters["submit_ms"] = benchmark::Counter(submit_seconds * 1000.0, benchmark::Counter::kAvgIterations);
	f.show(s, true);
	if(glGetError() != GL_NO_ERROR)
		st.SkipWithError("GL error in the frame");
}
BENCHMARK(BM_gl_frame_with_topbar_log_event)->ArgName("shown")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the scene's map alone (its update and prepared frame, then its render pass);
// "map_cpu_ms" is the preparation, "submit_ms" the render pass before the GPU is waited for.
void BM_gl_map_alone(benchmark::State& st) {
	if(!gl_usable(st))
		return;
	auto& w = gl_world();
	auto& s = *w.state;
	double cpu_seconds = 0.0;
	double submit_seconds = 0.0;
	for(auto _ : st) {
		clear_screen(w);
		auto const start = std::chrono::steady_clock::now();
		ui::render_map(s);
		auto const prepared = std::chrono::steady_clock::now();
		map::submit_render(s);
		submit_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - prepared).count();
		cpu_seconds += std::chrono::duration<double>(prepared - start).count();
		SDL_GL_SwapWindow(w.gl.window);
		glFinish();
	}
	st.counters["map_cpu_ms"] = benchmark::Counter(cpu_seconds * 1000.0, benchmark::Counter::kAvgIterations);
	st.counters["submit_ms"] = benchmark::Counter(submit_seconds * 1000.0, benchmark::Counter::kAvgIterations);
	if(glGetError() != GL_NO_ERROR)
		st.SkipWithError("GL error in the frame");
}
BENCHMARK(BM_gl_map_alone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
