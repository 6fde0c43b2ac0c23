// Text: laying out a 1,000-word paragraph (vector fonts against one HarfBuzz shape and one line-break
// walk of the same text; bitmap fonts against a loop summing advances), a long typed line cut to one
// line against one HarfBuzz shape of it (by doubling length), markup against its plain
// text, and making glyph tiles against FreeType's rendering alone, the distance field against a
// copy of its floats. The shaped-run cache is emptied before every layout that is meant to shape.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <unicode/ubrk.h>

#include "core/interface/interface_members.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "platform/file_system.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/atlas.hpp"
#include "text/bitmap_fonts.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/shaping.hpp"

namespace {

namespace fsys = std::filesystem;

// A game folder whose assets are the build's and whose gfx is the mini world's, with en-US current.
struct text_world {
	std::unique_ptr<sys::state> state;
	fsys::path folder;
	text::font_id body = 0;
	text::font_id garamond = 0;

	text_world() {
		// The process id keeps two runs at the same time out of each other's folder.
		folder = fsys::temp_directory_path() / ("text_bench_" + std::to_string(getpid()));
		fsys::create_directories(folder);
		std::error_code ec;
		// Links rather than copies: remove_all in the destructor deletes the links themselves and
		// does not follow them into the real assets.
		fsys::create_directory_symlink(ENGINE_BUILD_ASSETS_DIR, folder / "assets", ec);
		fsys::create_directory_symlink(ENGINE_FIXTURE_WORLD "/gfx", folder / "gfx", ec);
		(void)chdir(folder.c_str());
		// The root added below is ".", which means this folder only because the working directory
		// was changed first.
		state = sys::make_state();
		(void)state->file_roots.add_root(".");
		state->user_settings.use_classic_fonts = 0;
		auto& loc = state->container.locale;
		auto const l = state->container.create_locale();
		// The columns hold bytes, so the characters are passed as a span of uint8_t, without a
		// terminating zero.
		auto set = [&](auto& column, std::string_view s) {
			column.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(s.data()), s.size()));
		};
		set(loc.locale_name, "en-US");
		set(loc.body_font, "DejaVuSans.ttf");
		set(loc.header_font, "DejaVuSerif.ttf");
		set(loc.map_font, "DejaVuSans-Bold.ttf");
		loc.hb_script[l] = uint32_t(HB_SCRIPT_LATIN);
		// Has to follow the assignments above, as it loads the fonts of row l by the names and
		// script stored there.
		text::load_locale_fonts(*state, l);
		body = text::name_to_font_id(*state, "arial_14");
		garamond = text::name_to_font_id(*state, "garamond_14");
		(void)text::get_bitmap_font(*state, garamond);
	}
	~text_world() {
		std::error_code ec;
		fsys::remove_all(folder, ec);
	}
	// Called inside the timed loops, so the cost of emptying the cache is part of those figures.
	void forget_shaped_runs() {
		text::fonts(*state).shaped_runs->clear();
	}
};

// One world for all the benchmarks here, so a setting changed by one is still in place for the
// next. That is why the layouts set use_classic_fonts themselves before they start.
text_world& world() {
	static text_world w;
	return w;
}

// A fixed seed picks from 17 words, so the paragraph is the same in each run and for the layouts
// and their baselines alike.
std::string const& paragraph() {
	static std::string const text = [] {
		static char const* const words[] = { "the", "province", "of", "Arnland", "raised", "its", "tariffs", "while",
			"merchants", "in", "Velmora", "complained", "about", "grain", "prices", "and", "shipping" };
		std::string s;
		uint32_t x = 7;
		for(int i = 0; i < 1000; ++i) {
			x = x * 1664525u + 1013904223u;
			if(i)
				s += ' ';
			// Uses the upper 16 bits, which vary better than the low ones in this kind of
			// generator. The divisor follows the size of the array, so words can be added freely.
			s += words[(x >> 16) % (sizeof(words) / sizeof(words[0]))];
		}
		return s;
	}();
	return text;
}

// One HarfBuzz shape of the whole text, left to right in Latin: the baselines' shaping pass.
void shape_once(text::font& f, hb_buffer_t* buf, std::u16string const& units) {
	// Clearing also resets the direction and script, so they are set again below on each call. The
	// buffer itself is kept, which saves creating one per iteration.
	hb_buffer_clear_contents(buf);
	// The lengths are in UTF-16 units, not bytes or characters.
	hb_buffer_add_utf16(buf, reinterpret_cast<uint16_t const*>(units.data()), int(units.size()), 0, int(units.size()));
	hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
	hb_buffer_set_script(buf, HB_SCRIPT_LATIN);
	hb_shape(f.hb_font, buf, nullptr, 0);
}

// A right edge of 300 makes the paragraph wrap over many lines, and a bottom of 30000 leaves them
// plenty of height.
text::layout_parameters box_params(text::font_id id) {
	text::layout_parameters p;
	p.right = 300;
	p.bottom = 30000;
	p.font_id = id;
	return p;
}

void layout_vector(benchmark::State& st) {
	auto& w = world();
	w.state->user_settings.use_classic_fonts = 0;
	// Declared outside the loop, so the same layout object is written to in every iteration.
	text::layout l;
	for(auto _ : st) {
		w.forget_shaped_runs();
		text::stacked_layout writer(*w.state, l, box_params(w.body));
		auto box = text::open_layout_box(writer, 0);
		text::add_unparsed_text_to_box(*w.state, writer, box, paragraph(), text::text_colour::black, text::substitution{});
		writer.close_box(box);
		benchmark::DoNotOptimize(l.chunks.data());
	}
	st.counters["lines"] = double(l.number_of_lines);
}
BENCHMARK(layout_vector)->Unit(benchmark::kMicrosecond);

// The same paragraph laid out again in the same frame: every run comes from the cache.
void layout_vector_cached(benchmark::State& st) {
	auto& w = world();
	w.state->user_settings.use_classic_fonts = 0;
	text::layout l;
	for(auto _ : st) {
		// The cache is deliberately not emptied here. If the paragraph is not in it yet, the first
		// iteration shapes it and the later ones reuse the result.
		text::stacked_layout writer(*w.state, l, box_params(w.body));
		auto box = text::open_layout_box(writer, 0);
		text::add_unparsed_text_to_box(*w.state, writer, box, paragraph(), text::text_colour::black, text::substitution{});
		writer.close_box(box);
		benchmark::DoNotOptimize(l.chunks.data());
	}
}
BENCHMARK(layout_vector_cached)->Unit(benchmark::kMicrosecond);

// Baseline: one HarfBuzz shape of the whole paragraph and one walk over its line breaks.
void layout_vector_baseline(benchmark::State& st) {
	auto& w = world();
	auto& f = text::get_font(*w.state, text::font_kind::body);
	std::u16string units;
	// The conversion to UTF-16 is done once before the loop and is not part of the baseline's
	// time.
	text::utf8_to_utf16_units(paragraph(), units);
	hb_buffer_t* buf = hb_buffer_create();
	// ICU reads these rules in place without copying them, so they must stay alive and unchanged
	// while an iterator opened on them is in use. The same goes for the text in units.
	auto& rules = text::fonts(*w.state).line_break_rules;
	for(auto _ : st) {
		shape_once(f, buf, units);
		// ICU functions do nothing when handed a status that already holds an error, so it must
		// start as zero for each open.
		UErrorCode status = U_ZERO_ERROR;
		auto* it = ubrk_openBinaryRules(rules.data(), int32_t(rules.size()), units.data(), int32_t(units.size()), &status);
		int32_t breaks = 0;
		// ubrk_first returns position 0, so the start of the text is counted as a break as well.
		for(int32_t b = ubrk_first(it); b != UBRK_DONE; b = ubrk_next(it))
			++breaks;
		ubrk_close(it);
		benchmark::DoNotOptimize(breaks);
	}
	hb_buffer_destroy(buf);
}
BENCHMARK(layout_vector_baseline)->Unit(benchmark::kMicrosecond);

void layout_bitmap(benchmark::State& st) {
	auto& w = world();
	w.state->user_settings.use_classic_fonts = 1;
	// Bitmap mode is switched on for this benchmark only and off again after the loop. The
	// use_classic_fonts setting is not written back here; the vector layouts set it to 0 on entry.
	text::set_bitmap_mode(*w.state, true);
	text::layout l;
	for(auto _ : st) {
		text::stacked_layout writer(*w.state, l, box_params(w.garamond));
		auto box = text::open_layout_box(writer, 0);
		text::add_unparsed_text_to_box(*w.state, writer, box, paragraph(), text::text_colour::black, text::substitution{});
		writer.close_box(box);
		benchmark::DoNotOptimize(l.chunks.data());
	}
	st.counters["lines"] = double(l.number_of_lines);
	text::set_bitmap_mode(*w.state, false);
}
BENCHMARK(layout_bitmap)->Unit(benchmark::kMicrosecond);

// Baseline: the bitmap font's advances summed over the paragraph's bytes.
void layout_bitmap_baseline(benchmark::State& st) {
	auto& w = world();
	auto const& f = text::get_bitmap_font(*w.state, w.garamond);
	auto const& s = paragraph();
	for(auto _ : st) {
		int32_t width = 0;
		// char may be signed, so without the cast a byte above 127 could become a negative index
		// into the glyphs.
		for(char c : s)
			width += f.glyphs[uint8_t(c)].x_advance;
		benchmark::DoNotOptimize(width);
	}
}
BENCHMARK(layout_bitmap_baseline)->Unit(benchmark::kMicrosecond);

// A line of n letters without a break (a held key in an edit box): the single-line cut of 600 pixels
// searches the whole run for the ellipsis.
std::string typed_line(int64_t n) {
	std::string s;
	s.reserve(size_t(n));
	for(int64_t i = 0; i < n; ++i)
		s += char('a' + i % 26);
	return s;
}

void single_line_cut(benchmark::State& st) {
	auto& w = world();
	w.state->user_settings.use_classic_fonts = 0;
	auto const line = typed_line(st.range(0));
	text::layout l;
	text::layout_parameters p = box_params(w.body);
	p.right = 600;
	p.single_line = 1;
	for(auto _ : st) {
		w.forget_shaped_runs();
		// Drops the chunks of the previous iteration, so each pass starts from an empty list.
		l.chunks.clear();
		text::single_line_layout writer(l, p, false);
		text::add_unparsed_text_to_box(*w.state, writer, writer.box, line, text::text_colour::black, text::substitution{});
		writer.close_box(writer.box);
		benchmark::DoNotOptimize(l.chunks.data());
	}
	// The number of letters is the N of the complexity fit. The lengths double from 1250 to 10000,
	// so a linear cut would take about twice as long at each step.
	st.SetComplexityN(st.range(0));
}
BENCHMARK(single_line_cut)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

// Baseline: one HarfBuzz shape of the same line.
void single_line_shape_baseline(benchmark::State& st) {
	auto& w = world();
	auto& f = text::get_font(*w.state, text::font_kind::body);
	std::u16string units;
	text::utf8_to_utf16_units(typed_line(st.range(0)), units);
	hb_buffer_t* buf = hb_buffer_create();
	for(auto _ : st) {
		shape_once(f, buf, units);
		benchmark::DoNotOptimize(hb_buffer_get_length(buf));
	}
	hb_buffer_destroy(buf);
	st.SetComplexityN(st.range(0));
}
BENCHMARK(single_line_shape_baseline)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity()->Unit(benchmark::kMicrosecond);

// Markup with six codes and two variables against the same words without them.
std::string const markup_text = "\xC2\xA7YArnland\xC2\xA7! raises \xC2\xA7Rtariffs\xC2\xA7! on $goods$ from \xC2\xA7GVelmora\xC2\xA7! "
                                "until $date$ while merchants complain about grain prices";
// Must stay equal to what markup_text reads as once its codes are dropped, $goods$ becomes "grain"
// and $date$ becomes "1836.1.1"; otherwise the two benchmarks would lay out different words.
std::string const plain_text = "Arnland raises tariffs on grain from Velmora until 1836.1.1 while merchants complain about grain prices";

void markup_parsed(benchmark::State& st) {
	auto& w = world();
	w.state->user_settings.use_classic_fonts = 0;
	// Filled once, outside the timing. The views in it point at string literals, which live as
	// long as the program.
	text::substitution_map map;
	map.add(text::variable::goods, text::substitution{ std::string_view("grain") });
	map.add(text::variable::date, text::substitution{ std::string_view("1836.1.1") });
	text::layout l;
	for(auto _ : st) {
		w.forget_shaped_runs();
		text::stacked_layout writer(*w.state, l, box_params(w.body));
		auto box = text::open_layout_box(writer, 0);
		text::add_parsed_text_to_box(*w.state, writer, box, markup_text, map);
		writer.close_box(box);
		benchmark::DoNotOptimize(l.chunks.data());
	}
}
BENCHMARK(markup_parsed)->Unit(benchmark::kMicrosecond);

void markup_plain_baseline(benchmark::State& st) {
	auto& w = world();
	w.state->user_settings.use_classic_fonts = 0;
	text::layout l;
	for(auto _ : st) {
		w.forget_shaped_runs();
		text::stacked_layout writer(*w.state, l, box_params(w.body));
		auto box = text::open_layout_box(writer, 0);
		text::add_unparsed_text_to_box(*w.state, writer, box, plain_text, text::text_colour::black, text::substitution{});
		writer.close_box(box);
		benchmark::DoNotOptimize(l.chunks.data());
	}
}
BENCHMARK(markup_plain_baseline)->Unit(benchmark::kMicrosecond);

// 300 glyphs of the body face that have outlines.
std::vector<uint32_t> const& glyph_ids() {
	static std::vector<uint32_t> const ids = [] {
		auto& f = text::get_font(*world().state, text::font_kind::body);
		std::vector<uint32_t> v;
		// Starts at 1 because glyph 0 is the face's missing-glyph shape. Glyphs that fail to load
		// or have no outline points, such as a space, are passed over. Finding 300 is the only way
		// out of the loop, so the face must have at least that many with outlines.
		for(uint32_t g = 1; v.size() < 300; ++g) {
			if(FT_Load_Glyph(f.face, g, FT_LOAD_DEFAULT) == 0 && f.face->glyph->outline.n_points > 0)
				v.push_back(g);
		}
		return v;
	}();
	return ids;
}

void glyphs_make(benchmark::State& st) {
	auto& f = text::get_font(*world().state, text::font_kind::body);
	auto const& ids = glyph_ids();
	for(auto _ : st) {
		// Emptying the font is not timed. The positions, count, textures and tiles describe the
		// same set of glyphs and are reset together; with old entries left in, a later iteration
		// would not start from an empty font as the first one does.
		st.PauseTiming();
		f.glyph_positions.clear();
		f.glyph_count = 0;
		f.textures.clear();
		f.cpu_tiles.clear();
		st.ResumeTiming();
		for(auto g : ids)
			f.make_glyph(g);
		benchmark::DoNotOptimize(f.cpu_tiles.data());
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ids.size()));
}
BENCHMARK(glyphs_make)->Unit(benchmark::kMillisecond);

void glyphs_freetype_baseline(benchmark::State& st) {
	auto& f = text::get_font(*world().state, text::font_kind::body);
	auto const& ids = glyph_ids();
	for(auto _ : st) {
		for(auto g : ids) {
			// FreeType renders into the face's single glyph slot, so each bitmap is overwritten by
			// the next load and nothing is stored, unlike the tiles of make_glyph.
			FT_Load_Glyph(f.face, g, FT_LOAD_RENDER);
			benchmark::DoNotOptimize(f.face->glyph->bitmap.buffer);
		}
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(ids.size()));
}
BENCHMARK(glyphs_freetype_baseline)->Unit(benchmark::kMillisecond);

void distance_field(benchmark::State& st) {
	std::vector<uint8_t> image(256 * 256, 0);
	// A filled shape with a slanted left edge: row 60 is set from x = 95 to 179, row 199 from x =
	// 129 to 179. The field so has both straight and sloping borders to measure from.
	for(int y = 60; y < 200; ++y)
		for(int x = 80 + y / 4; x < 180; ++x)
			image[size_t(y) * 256 + size_t(x)] = 1;
	std::vector<float> d(256 * 256);
	for(auto _ : st) {
		text::make_distance_field(d.data(), image.data());
		benchmark::DoNotOptimize(d.data());
	}
}
BENCHMARK(distance_field)->Unit(benchmark::kMicrosecond);

void distance_field_copy_baseline(benchmark::State& st) {
	std::vector<float> from(256 * 256, 1.0f), to(256 * 256);
	for(auto _ : st) {
		std::memcpy(to.data(), from.data(), to.size() * sizeof(float));
		benchmark::DoNotOptimize(to.data());
		// Makes the compiler treat the copied floats as read, so it can't drop the repeated and
		// identical copies.
		benchmark::ClobberMemory();
	}
}
BENCHMARK(distance_field_copy_baseline)->Unit(benchmark::kMicrosecond);

} // namespace
