// The windowed run, the stand-in frame and the screenshot hook.
#include "engine/windowed_start.hpp"

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/interface/interface_members.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "engine/game_loop.hpp"
#include "gamerules/culture/research.hpp"
#include "graphics/primitives.hpp"
#include "graphics/renderer.hpp"
#include "graphics/sound.hpp"
#include "graphics/text_drawing.hpp"
#include "graphics/textures.hpp"
#include "text/bitmap_fonts.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/resolved.hpp"
#include "text/shaping.hpp"

namespace engine {

namespace {

standin_reads reads;
screenshot_request screenshot;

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

// The back buffer as a PNG, the top row first.
bool write_back_buffer(sys::state const& s, std::string const& path) {
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	if(w <= 0 || h <= 0)
		return false;
	size_t const row = size_t(w) * 4;
	std::vector<uint8_t> pixels(row * size_t(h));
	glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	glReadBuffer(GL_BACK);
	glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	std::vector<uint8_t> top_down(pixels.size());
	for(int y = 0; y < h; ++y)
		std::memcpy(top_down.data() + size_t(y) * row, pixels.data() + size_t(h - 1 - y) * row, row);
	return stbi_write_png(path.c_str(), w, h, 4, top_down.data(), int(row)) != 0;
}

// The stand-in's text: the nation's name and the date, shaped again only when they change.
struct standin_text {
	std::string shown;
	text::glyph_run run;
	void update(sys::state& s, std::string_view now) {
		if(now == shown && !run.empty())
			return;
		shown.assign(now);
		text::shape_text(run, s, text::font_kind::body, shown);
	}
};
standin_text nation_line;
standin_text date_line;
int32_t shown_date = -1;
std::string date_text;

// Nominal size 24 of the body font, in a variant no GUI name of the scenario takes before 254
// others of that size do.
constexpr text::font_id standin_font = 24 | (0xFE << 8);

// The stand-in's bitmap font (for the classic-fonts setting): the tooltip font's sheet, put in the
// interface's bitmap font cache under the stand-in's id, so the registry of the game's font names
// (saved with the game) is not written by the window.
void load_standin_bitmap_font(sys::state& s) {
	auto& m = text::fonts(s);
	auto& font = m.bitmap_fonts[standin_font];
	auto const folder = fs::subfolder(fs::subfolder(fs::root_folder(s.file_roots), "gfx"), "fonts");
	std::string const base(text::bitmap_font_file_name("ToolTip_Font"));
	auto description = fs::open_file(folder, base + ".fnt");
	auto sheet = fs::open_file(folder, base + ".tga");
	if(!description || !sheet)
		return;
	auto const d = description->contents();
	auto const t = sheet->contents();
	text::load_bitmap_font(font, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(d.data), size_t(d.file_size)),
		std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(t.data), size_t(t.file_size)), m.sink, base);
}

// A localised text with markup (colour codes and a value), laid out once into a box below the name
// and drawn chunk by chunk as a text element will draw it.
struct standin_markup {
	text::layout laid;
	bool done = false;
	void lay_out(sys::state& s, dcon::nation_id shown) {
		done = true;
		auto const key = s.find_key(standin_markup_key);
		if(!key)
			return;
		text::layout_parameters p;
		p.right = 600;
		p.bottom = 200;
		p.font_id = standin_font;
		p.default_colour = text::text_colour::white;
		text::stacked_layout writer(s, laid, p);
		auto box = text::open_layout_box(writer, 0);
		text::substitution_map map;
		if(shown)
			map.add(text::variable::country, text::substitution{ shown });
		text::add_parsed_text_to_box(s, writer, box, s.key_to_localised_text_view(key), map);
		writer.close_box(box);
	}
};
standin_markup markup;

// The few colours the stand-in shows; the interface's palette comes with its text elements.
ogl::color3 standin_colour(text::text_colour c) {
	switch(c) {
	case text::text_colour::red:
		return { 0.95f, 0.20f, 0.15f };
	case text::text_colour::green:
		return { 0.25f, 0.85f, 0.30f };
	default:
		return { 0.95f, 0.92f, 0.80f };
	}
}

void standin_context_ready(sys::state& s) {
	ogl::init_renderer(s);
	load_standin_bitmap_font(s);
	sound::start_sound(s);
}

void standin_teardown(sys::state& s) {
	ogl::release_renderer(s);
	sound::end_sound(s);
}

void standin_frame(sys::state& s) {
	// Runs under the shared hold: what the game thread writes on its days is read whole here.
	int32_t const date = int32_t(s.current_date.to_raw_value());
	if(reads.frames == 0)
		reads.first_date = date;
	reads.last_date = date;
	// The player's nation, else (every nation played by the computer) the first by rank: a list the
	// game thread rebuilds on its days.
	auto shown = s.local_player_nation;
	if(!shown && !s.nations_by_rank.empty())
		shown = s.nations_by_rank.front();
	reads.nation.assign(nation_name(s, shown)); // keeps its capacity: no allocation per frame
	++reads.frames;
	if(date != shown_date) {
		shown_date = date;
		date_text = text::date_to_string(s, s.current_date);
	}
	nation_line.update(s, reads.nation);
	date_line.update(s, date_text);

	int32_t const w = s.window_size.x_size;
	int32_t const h = s.window_size.y_size;
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, w, h);
	glClearColor(standin_clear_colour[0], standin_clear_colour[1], standin_clear_colour[2], 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	if(s.gl_data.ui_program) {
		ogl::begin_interface_pass(s, w, h);
		// The nation's flag as the textured quad, its name and the date beside it.
		if(auto const identity = shown ? s.container.identity_holder_of_nation(shown) : dcon::national_identity_id{}) {
			auto const flag = ogl::flag_texture_handle(s, identity, culture::get_flag_type_of_nation(s, shown));
			ogl::draw_textured_quad(s, 0, standin_flag_rect[0], standin_flag_rect[1], standin_flag_rect[2],
				standin_flag_rect[3], flag, 0, false, false);
		}
		ogl::color3 const light{ 0.95f, 0.92f, 0.80f };
		ogl::draw_text(s, nation_line.run, 0, standin_text_x, standin_flag_rect[1], light, standin_font);
		ogl::draw_text(s, date_line.run, 0, standin_text_x, standin_flag_rect[1] + 36.0f, light, standin_font);
		if(!markup.done)
			markup.lay_out(s, shown);
		for(auto const& c : markup.laid.chunks)
			ogl::draw_text(s, c.glyphs, 0, standin_text_x + c.x, standin_markup_top + float(c.y), standin_colour(c.colour),
				standin_font);
	}

	if(screenshot.frames != 0 && reads.frames == screenshot.frames) {
		bool const written = write_back_buffer(s, screenshot.path);
		std::printf("screenshot %s %s after %llu frames; dates %d to %d; nation '%s'; track '%s'\n",
			screenshot.path.c_str(), written ? "written" : "not written", static_cast<unsigned long long>(reads.frames),
			reads.first_date, reads.last_date, reads.nation.c_str(), sound::current_track_name(s).c_str());
		std::fflush(stdout);
		window::request_close();
	}
}

} // namespace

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

standin_reads const& last_standin_reads() {
	return reads;
}

window::handlers standin_handlers() {
	window::handlers h;
	h.on_context_ready = &standin_context_ready;
	h.on_frame = &standin_frame;
	h.on_teardown = &standin_teardown;
	h.set_sound_muted = [](sys::state& s, bool muted) { sound::on_focus_changed(s, !muted); };
	h.on_other_event = [](sys::state& s, SDL_Event const& e) { (void)sound::on_music_finished_event(s, e); };
	return h;
}

window::creation_settings creation_settings_from(sys::state const& s) {
	window::creation_settings c;
	c.full_screen = s.user_settings.prefer_fullscreen != 0;
	return c;
}

int run_windowed(sys::state& s, window::creation_settings const& settings, window::handlers const& slots) {
	screenshot = parse_screenshot_request(std::getenv("BRAMO_SCREENSHOT"));
	reads = standin_reads{};
	markup = standin_markup{};
	nation_line = standin_text{};
	date_line = standin_text{};
	shown_date = -1;
	std::thread game_thread([&s] { sys::game_loop(s); });
	int const code = window::run_window(s, settings, slots);
	s.quit_requested.store(1);
	game_thread.join();
	return code;
}

} // namespace engine
