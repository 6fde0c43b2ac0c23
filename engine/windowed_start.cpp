// The windowed run, the frame the window loop calls and the screenshot hook.
#include "engine/windowed_start.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/interface/popup_request.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "engine/game_loop.hpp"
#include "graphics/renderer.hpp"
#include "graphics/sound.hpp"
#include "graphics/window_frame.hpp"
#include "gui/framework/container.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/window_handlers.hpp"
#include "gui/framework/renderer_textures.hpp"
#include "gui/frame/map_legends.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/interface_state.hpp"
#include "mapview/map_gl.hpp"
#include "network/network.hpp"
#include "platform/gl_context.hpp"
#include "platform/message_box.hpp"
#include "platform/parallel.hpp"

namespace engine {

namespace {

frame_reads reads;
screenshot_request screenshot;
// The game thread of the running window, for the end after a lost display.
std::thread* window_game_thread = nullptr;

// The nation's localised name, else its key; empty for none. A view into the state's texts, valid
// while the hold lasts.
std::string_view nation_name(sys::state const& s, dcon::nation_id n) {
	if(!n)
		return {};
	auto const& con = s.container;
	auto const identity = con.identity_holder_of_nation(n);
	if(!identity)
		return {};
	auto const key = con.national_identity.name[identity];
	if(auto it = s.localised_text_index.find(key); it != s.localised_text_index.end()) {
		auto const& at = it->second;
		if(size_t(at.offset) + at.length <= s.locale_text_buffer.size())
			return std::string_view(s.locale_text_buffer.data() + at.offset, at.length);
	}
	return s.to_string_view(key);
}


// min/median/max of a frame measure in milliseconds, as "a/b/c".
std::string spread_ms(std::vector<int64_t> values) {
	if(values.empty())
		return "-";
	std::sort(values.begin(), values.end());
	char text[64];
	std::snprintf(text, sizeof(text), "%.2f/%.2f/%.2f", double(values.front()) / 1e6, double(values[values.size() / 2]) / 1e6,
		double(values.back()) / 1e6);
	return text;
}

// The loop's measures of the frames so far, for the screenshot line.
std::string frame_timing_text(sys::state const& s) {
	auto const& t = window::last_frame_timings();
	double const seconds = double(t.last_frame_ns - t.first_frame_ns) / 1e9;
	double const days_a_second = seconds > 0.0 ? double(reads.last_date - reads.first_date) / seconds : 0.0;
	char text[128];
	std::snprintf(text, sizeof(text), "; longest hold wait %.2f ms; longest day %.2f ms; %.1f days a second; %.1f frames a second",
		double(t.longest_hold_wait_ns) / 1e6, double(s.threads.longest_exclusive_ns.load()) / 1e6, days_a_second,
		seconds > 0.0 ? double(t.frames - 1) / seconds : 0.0);
	return "; frame cpu ms " + spread_ms(t.held_cpu_ns) + "; held ms " + spread_ms(t.held_wall_ns) + "; submit ms " +
		spread_ms(t.submit_ns) + text;
}

void context_ready(sys::state& s) {
	// The renderer loads the map's GL objects through this slot once its own objects exist.
	s.gl_data.load_map = &map::load_map;
	// Choosing a map mode opens its legend; elements ask the renderer for their textures' sizes.
	s.map_view.open_legends = &ui::show_map_legends;
	// The message popup and log write the descriptions that bodies end with.
	ui::set_message_describers(s);
	ogl::init_renderer(s);
	ui::install_renderer_texture_queries(s);
	sound::start_sound(s);
	if(!s.ui_data.root)
		ui::make_interface_roots(s);
}

void teardown(sys::state& s) {
	map::release(s.map_view.map_data);
	ogl::release_renderer(s);
	sound::end_sound(s);
}

// The display is gone and the process ends right after: the game thread finishes its day (an
// autosave under way is written whole), is joined, and the peers learn that this side has left, as
// after a closed window; the state is never destroyed under it.
void end_after_lost_display(sys::state& s) {
	uint8_t running = 0;
	(void)s.quit_requested.compare_exchange_strong(running, 1);
	if(window_game_thread && window_game_thread->joinable())
		window_game_thread->join();
	network::finish(s, true);
}

// Under the shared hold, as every frame and input handler: the interface's frame up to its drawing,
// then what the screenshot hook prints.
void frame(sys::state& s) {
	// The game thread ended the program after a fatal error: the window closes, then the game
	// thread is joined.
	if(sys::ended_by_fatal_error(s))
		window::request_close();
	ui::prepare_frame_ui(s, std::chrono::steady_clock::now());

	int32_t const date = int32_t(s.current_date.to_raw_value());
	if(reads.frames == 0)
		reads.first_date = date;
	reads.last_date = date;
	auto shown = s.local_player_nation;
	if(!shown && !s.nations_by_rank.empty())
		shown = s.nations_by_rank.front();
	reads.nation.assign(nation_name(s, shown)); // keeps its capacity: no allocation per frame
	reads.scene = uint8_t(s.current_scene.installed_id);
	if(auto* root = s.ui_data.root.get()) {
		reads.root_width = root->base_data.size_x;
		reads.root_height = root->base_data.size_y;
	}
	++reads.frames;
}

// After the hold: the frame's drawing from what it kept, then the screenshot hook.
void frame_submit(sys::state& s) {
	int32_t const w = s.window_size.x_size;
	int32_t const h = s.window_size.y_size;
	ogl::clear_window(w, h, { frame_clear_colour[0], frame_clear_colour[1], frame_clear_colour[2] });
	ui::submit_frame_ui(s);

	if(screenshot.frames != 0 && reads.frames == screenshot.frames) {
		bool const written = write_back_buffer(s, screenshot.path);
		std::printf("screenshot %s %s after %llu frames; dates %d to %d; nation '%s'; track '%s'; scene %u; root %dx%d%s\n",
			screenshot.path.c_str(), written ? "written" : "not written", static_cast<unsigned long long>(reads.frames),
			reads.first_date, reads.last_date, reads.nation.c_str(), sound::current_track_name(s).c_str(),
			unsigned(reads.scene), reads.root_width, reads.root_height, frame_timing_text(s).c_str());
		std::fflush(stdout);
		window::request_close();
	}
}

} // namespace

bool write_back_buffer(sys::state const& s, std::string const& path) {
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	auto const top_down = ogl::read_back_buffer(w, h);
	if(top_down.empty())
		return false;
	return stbi_write_png(path.c_str(), w, h, 4, top_down.data(), w * 4) != 0;
}

screenshot_request parse_screenshot_request(char const* text) {
	screenshot_request r;
	if(!text)
		return r;
	char const* colon = std::strchr(text, ':');
	if(!colon || colon == text || colon[1] == 0)
		return r;
	uint64_t frames = 0;
	for(char const* p = text; p < colon; ++p) {
		if(*p < '0' || *p > '9')
			return r;
		frames = frames * 10 + uint64_t(*p - '0');
		if(frames > UINT32_MAX)
			return r;
	}
	r.frames = uint32_t(frames);
	r.path = colon + 1;
	return r;
}

frame_reads const& last_frame_reads() {
	return reads;
}

window::handlers frame_handlers() {
	window::handlers h;
	ui::install_interface_handlers(h);
	h.on_context_ready = &context_ready;
	h.on_frame = &frame;
	h.on_frame_submit = &frame_submit;
	h.on_teardown = &teardown;
	h.set_sound_muted = [](sys::state& s, bool muted) { sound::on_focus_changed(s, !muted); };
	h.on_other_event = [](sys::state& s, SDL_Event const& e) { (void)sound::on_music_finished_event(s, e); };
	h.on_display_lost = &end_after_lost_display;
	return h;
}

window::creation_settings creation_settings_from(sys::state const& s) {
	window::creation_settings c;
	c.full_screen = s.user_settings.prefer_fullscreen != 0;
	return c;
}

int run_windowed(sys::state& s, window::creation_settings const& settings, window::handlers const& slots) {
	screenshot = parse_screenshot_request(std::getenv("BRAMO_SCREENSHOT"));
	reads = frame_reads{};
	// Before the game thread starts and the window is made.
	ogl::limit_software_rasteriser_threads(ogl::process_core_count(), parallel::worker_count());
	// A problem that lets the game go on is shown in the interface's popup, never in a box that would
	// hold the window's thread until the player answers it.
	window::set_notice_sink(
		[](void* context, std::string_view caption, std::string_view text) {
			ui::set_pending_popup(*static_cast<sys::state*>(context), caption, text);
		},
		&s);
	// Networking starts on the game thread with the window open: a connection that takes its time
	// keeps no window from drawing, and one that fails ends the program through the window's close.
	std::thread game_thread([&s] {
		network::init(s);
		sys::game_loop(s);
	});
	window_game_thread = &game_thread;
	int const code = window::run_window(s, settings, slots);
	window_game_thread = nullptr;
	// A fatal error on the game thread raised the flag itself (and closed the window): it is kept.
	uint8_t running = 0;
	(void)s.quit_requested.compare_exchange_strong(running, 1);
	game_thread.join();
	window::set_notice_sink(nullptr, nullptr);
	return sys::ended_by_fatal_error(s) ? 1 : code;
}

} // namespace engine
