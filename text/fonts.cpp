// The font manager: records, faces, metrics, glyph tiles, locale activation and the texture sink.
#include "text/fonts.hpp"
#include "text/line_breaks.hpp"

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include "core/interface/interface_members.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/code_pages.hpp"
#include "core/state.hpp"
#include "platform/file_system.hpp"
#include "text/locales.hpp"
#include "text/shaping.hpp"

namespace text {

namespace {

// Loads font files into records, turns their glyphs into atlas tiles on demand and ties both to
// the current locale. load_locale_fonts resolves three font kinds to indices into the manager's
// list, and get_font follows those indices or gives a faceless fallback. The first request for a
// glyph's advance renders it, makes its distance field and gives it the next slot. Tiles go to the
// texture sink, or wait in CPU memory until install_texture_sink uploads them. Cached shaped runs
// depend on the fonts, so adding a font, changing the locale or switching the bitmap mode clears
// them.
constexpr int32_t image_size = glyph_image_size;

void destroy_manager(font_manager* m) {
	delete m;
}

std::string_view bytes_view(std::span<uint8_t const> bytes) {
	return std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size());
}

// The language subtag of a locale name: up to the first "-" once every "_" is a "-".
std::string language_subtag(std::string_view locale_name) {
	std::string name(locale_name);
	for(auto& c : name) {
		if(c == '_')
			c = '-';
	}
	// "zh_Hans_CN" gives "zh". A name without a separator is kept whole, as find then returns
	// npos.
	return name.substr(0, name.find('-'));
}

} // namespace

// Never returns. The explicit flush matters because abort need not flush streams.
void fatal_text_error(char const* caption) noexcept {
	std::fprintf(stderr, "%s: Fatal assert\n", caption);
	std::fflush(stderr);
	std::abort();
}

// ---- records ------------------------------------------------------------------------------------

font::~font() {
	release();
}

font::font(font&& other) noexcept
	: file_name(std::move(other.file_name)), face(other.face), hb_font(other.hb_font), hb_buffer(other.hb_buffer),
	  line_height(other.line_height), ascender(other.ascender), descender(other.descender),
	  half_line_gap(other.half_line_gap), glyph_positions(std::move(other.glyph_positions)),
	  textures(std::move(other.textures)), glyph_count(other.glyph_count), file_data(std::move(other.file_data)),
	  bitmap_mode(other.bitmap_mode), cpu_tiles(std::move(other.cpu_tiles)), owner(other.owner) {
	// The handles now belong to the new record. Left set, they would be freed a second time by the
	// destructor of the moved-from one.
	other.face = nullptr;
	other.hb_font = nullptr;
	other.hb_buffer = nullptr;
}

// The shaping objects go before the face they read, and the face before the bytes it reads.
void font::release() noexcept {
	if(hb_buffer)
		hb_buffer_destroy(hb_buffer);
	if(hb_font)
		hb_font_destroy(hb_font);
	// HarfBuzz's font held its own reference to the face, given up just above, so this call drops
	// the last one.
	if(face)
		FT_Done_Face(face);
	hb_buffer = nullptr;
	hb_font = nullptr;
	face = nullptr;
	file_data.clear();
}

// The old face is released first, so a refused file leaves the record without a face, and data
// must not point into this record's own file_data.
bool font::load_face(uint8_t const* data, size_t size) {
	release();
	if(!owner || !owner->ft_library || !data || size == 0 || size > size_t(INT32_MAX))
		return false;
	// FreeType reads a memory face in place, so the bytes are copied here and have to outlive the
	// face.
	file_data.assign(data, data + size);
	FT_Face f = nullptr;
	if(FT_New_Memory_Face(owner->ft_library, file_data.data(), FT_Long(file_data.size()), 0, &f) != 0 || !f) {
		file_data.clear();
		return false;
	}
	// glyph_of needs the Unicode charmap. The size is in 1/64 points: 0x4000 is 256 points, which
	// at the default 72 dpi makes an em 256 pixels, the side of the glyph image.
	if(FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0 || FT_Set_Char_Size(f, 0x4000, 0x4000, 0, 0) != 0) {
		FT_Done_Face(f);
		file_data.clear();
		return false;
	}
	face = f;
	// Made after the size is set, because HarfBuzz takes its scale from the face's current size.
	hb_font = hb_ft_font_create_referenced(f);
	hb_buffer = hb_buffer_create();
	auto const& m = f->size->metrics;
	// Metrics come in 1/64 pixels of the 256-pixel em; dividing by 256 gives units of which an em
	// has 64, like the tile. FreeType's descender is negative below the baseline and is stored
	// positive. Height 20480, ascender 15360 and descender -3840 become 80, 60 and 15, with a half
	// gap of 2.5.
	line_height = float(m.height) / 256.0f;
	ascender = float(m.ascender) / 256.0f;
	descender = -float(m.descender) / 256.0f;
	half_line_gap = (line_height - (ascender + descender)) * 0.5f;
	return true;
}

// Gives 0, the missing glyph, both for a code point the face lacks and for a record without a
// face.
uint32_t font::glyph_of(uint32_t code_point) const noexcept {
	return face ? uint32_t(FT_Get_Char_Index(face, FT_ULong(code_point))) : 0u;
}

float font::glyph_advance(uint32_t glyph) {
	if(auto it = glyph_positions.find(glyph); it != glyph_positions.end())
		return it->second.advance;
	// Measuring a new glyph also renders it and may upload its tile, so this can call the texture
	// sink.
	make_glyph(glyph);
	if(auto it = glyph_positions.find(glyph); it != glyph_positions.end())
		return it->second.advance;
	return 0.0f;
}

// Tiles lie in slot order, 4096 bytes each: slot 3 starts at byte 12288. A slot past the stored
// bytes gives an empty span.
std::span<uint8_t const> font::cpu_tile(uint16_t slot) const noexcept {
	size_t const at = size_t(slot) * atlas_tile_bytes;
	if(at + atlas_tile_bytes > cpu_tiles.size())
		return {};
	return std::span<uint8_t const>(cpu_tiles.data() + at, atlas_tile_bytes);
}

// Every path leaves an entry for the glyph, so a failed one is not tried again. Only the full
// path, down to the end, takes a slot and sets has_tile.
void font::make_glyph(uint32_t glyph) {
	if(glyph_positions.find(glyph) != glyph_positions.end())
		return;
	if(glyph == 0 || !face || !owner) {
		glyph_positions.insert_or_assign(glyph, glyph_position{});
		return;
	}
	if(FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0 || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
		glyph_positions.insert_or_assign(glyph, glyph_position{});
		return;
	}
	auto const* g = face->glyph;
	auto const& bm = g->bitmap;
	int32_t const w = int32_t(bm.width);
	int32_t const h = int32_t(bm.rows);
	glyph_position pos;
	// The bitmap is centred in the 256-pixel image, so the margin is taken off the bearing to
	// place the image's corner rather than the ink's, then scaled to tile units. A bitmap 100 wide
	// with a bearing of 10 pixels gives (10 - 78) * 0.25 = -17. The vertical bearing is negated
	// because y grows downwards here.
	pos.bearing_x = (float(g->metrics.horiBearingX) / 64.0f - float(128 - w / 2)) * 0.25f;
	pos.bearing_y = (-float(g->metrics.horiBearingY) / 64.0f - float(128 - h / 2)) * 0.25f;
	pos.advance = float(g->metrics.horiAdvance) / 256.0f;
	if(glyph_count == UINT16_MAX) {
		// Slots are 16 bits: a font past them keeps its advances but draws no further glyphs.
		glyph_positions.insert_or_assign(glyph, pos);
		return;
	}

	auto& image = owner->glyph_image;
	auto& distances = owner->glyph_distances;
	image.assign(size_t(image_size * image_size), 0);
	distances.resize(size_t(image_size * image_size));
	int32_t const left = 128 - w / 2;
	int32_t const top = 128 - h / 2;
	for(int32_t r = 0; r < h; ++r) {
		int32_t const y = top + r;
		// Rows and columns outside the image are skipped, so a glyph larger than 256 pixels is cut
		// at the edges instead of written past the buffer.
		if(y < 0 || y >= image_size)
			continue;
		uint8_t const* row = bm.pitch >= 0 ? bm.buffer + size_t(r) * size_t(bm.pitch)
		                                   : bm.buffer + size_t(h - 1 - r) * size_t(-bm.pitch);
		for(int32_t c = 0; c < w; ++c) {
			int32_t const x = left + c;
			if(x < 0 || x >= image_size)
				continue;
			// Coverage becomes a plain inside or outside flag, split at half, which is what
			// make_distance_field expects.
			image[size_t(y * image_size + x)] = row[c] > 127 ? 1 : 0;
		}
	}
	make_distance_field(distances.data(), image.data());
	uint8_t tile[atlas_tile_bytes];
	distance_field_tile(tile, distances.data());

	uint16_t const n = glyph_count;
	auto const& sink = owner->sink;
	// Slots 0, 64, 128 and so on open a page, so the last page is always the one of slot n. An
	// entry is pushed even when it is 0, to keep page indices in step with slots. Slot 70 is on
	// page 1 at texel (384, 0).
	if(n % atlas_cells_per_page == 0)
		textures.push_back(sink.uploads() ? sink.make_atlas_page(sink.context) : 0u);
	uint32_t const page = textures.empty() ? 0u : textures.back();
	if(page != 0 && sink.upload_atlas_tile)
		sink.upload_atlas_tile(sink.context, page, slot_x(n), slot_y(n), tile);
	// Without a page the CPU copy is the only one, so it is kept whatever the sink asks for.
	if(page == 0 || sink.keep_cpu_copies) {
		cpu_tiles.resize(size_t(n) * atlas_tile_bytes); // slots dropped at an upload stay empty
		cpu_tiles.insert(cpu_tiles.end(), tile, tile + atlas_tile_bytes);
	}
	pos.slot = n;
	pos.has_tile = 1;
	glyph_positions.insert_or_assign(glyph, pos);
	// Counted last, so the new slot number is used up only once the tile is stored.
	++glyph_count;
}

// ---- the manager --------------------------------------------------------------------------------

font_manager::font_manager() : shaped_runs(std::make_unique<shaped_run_cache>()) {
	// With a null library load_face refuses every file, and get_font then ends at the fallback.
	if(FT_Init_FreeType(&ft_library) != 0)
		ft_library = nullptr;
}

// Every record goes (its shaping objects, face and bytes) before the library they were made with.
font_manager::~font_manager() {
	fonts.clear();
	if(ft_library)
		FT_Done_FreeType(ft_library);
}

font& font_manager::add_font() {
	auto& f = fonts.emplace_back();
	// The owner gives the record its FreeType library, scratch buffers and sink; without it
	// load_face refuses and make_glyph stores empty entries.
	f.owner = this;
	if(shaped_runs)
		shaped_runs->clear();
	return f;
}

namespace {

std::atomic<uint64_t> rules_generation{1};

} // namespace

uint64_t line_break_rules_generation() noexcept {
	return rules_generation.load(std::memory_order_acquire);
}
void line_break_rules_changed() noexcept {
	// Called after the new rules are stored: a reader that loads the new number with acquire also
	// sees the writes made before it.
	rules_generation.fetch_add(1, std::memory_order_acq_rel);
}

font_manager& fonts(sys::state& state) {
	auto& holder = state.font_collection.manager;
	// The deleter travels with the pointer, so code that destroys the holder does not need the
	// full type of the manager.
	if(!holder)
		holder.reset(new font_manager(), &destroy_manager);
	return *holder;
}

namespace {

// One record for the whole process, never freed. It has neither face nor owner, so its glyph
// lookups give 0 and it never makes a tile.
font& fallback_font() {
	static font* fallback = [] {
		auto* f = new font();
		f->bitmap_mode = 1;
		return f;
	}();
	return *fallback;
}

std::span<uint8_t const> locale_font_name(sys::state& state, dcon::locale_id l, font_kind kind) {
	auto& loc = state.container.locale;
	switch(kind) {
	case font_kind::body: return loc.body_font.get(l);
	case font_kind::header: return loc.header_font.get(l);
	case font_kind::map: return loc.map_font.get(l);
	}
	return {};
}

// The map font is also the way out for a value outside the enum, so there is always an entry to
// refer to.
uint16_t& resolved_index(sys::state& state, dcon::locale_id l, font_kind kind) {
	auto& loc = state.container.locale;
	switch(kind) {
	case font_kind::body: return loc.resolved_body_font[l];
	case font_kind::header: return loc.resolved_header_font[l];
	case font_kind::map: break;
	}
	return loc.resolved_map_font[l];
}

int32_t find_font(font_manager& m, std::string_view name) {
	for(size_t i = 0; i < m.fonts.size(); ++i) {
		if(m.fonts[i].file_name == name)
			return int32_t(i);
	}
	return -1;
}

} // namespace

int32_t add_font_file(sys::state& state, std::string_view file_name, std::span<uint8_t const> bytes) {
	auto& m = fonts(state);
	// A name already loaded returns its index and the new bytes are ignored.
	if(auto i = find_font(m, file_name); i >= 0)
		return i;
	// A refused file adds no record: the kind falls to a later font or the fallback, as a missing one.
	auto& f = m.add_font();
	if(!f.load_face(bytes.data(), bytes.size())) {
		m.fonts.pop_back();
		return -1;
	}
	f.bitmap_mode = state.user_settings.use_classic_fonts != 0 ? 1 : 0;
	// Named only after a successful load, so find_font cannot match a record that has no face.
	f.file_name = std::string(file_name);
	return int32_t(m.fonts.size() - 1);
}

font& get_font(sys::state& state, font_kind kind) {
	auto& m = fonts(state);
	auto const l = state.font_collection.current_locale;
	if(l && state.container.locale_is_valid(l)) {
		uint16_t const index = resolved_index(state, l, kind);
		// An index at or past the end is how load_locale_fonts marks a kind whose file was not
		// found.
		if(index < m.fonts.size())
			return m.fonts[index];
	}
	auto& fallback = fallback_font();
	fallback.bitmap_mode = 1;
	return fallback;
}

void load_locale_fonts(sys::state& state, dcon::locale_id locale) {
	auto& m = fonts(state);
	if(!state.container.locale_is_valid(locale))
		return;
	auto& loc = state.container.locale;
	state.font_collection.current_locale = locale;
	if(m.shaped_runs)
		m.shaped_runs->clear();

	auto const name = bytes_view(loc.locale_name.get(locale));
	auto const subtag = language_subtag(name);
	// Only the language part reaches HarfBuzz: "en_GB" is passed as "en". An empty name leaves the
	// language null.
	loc.resolved_language[locale] = subtag.empty() || name.empty()
	                                    ? nullptr
	                                    : hb_language_from_string(subtag.data(), int(std::min<size_t>(subtag.size(), 63)));

	auto const fonts_folder = fs::subfolder(fs::subfolder(fs::root_folder(state.file_roots), "assets"), "fonts");
	static constexpr char const* missing[] = { "locale body font not found", "locale header font not found",
		"locale map font not found" };
	for(auto kind : { font_kind::body, font_kind::header, font_kind::map }) {
		auto const file_name = std::string(bytes_view(locale_font_name(state, locale, kind)));
		auto& resolved = resolved_index(state, locale, kind);
		// Kinds and locales that name the same file share one record, and with it the glyph tiles
		// already made.
		if(auto i = find_font(m, file_name); i >= 0) {
			resolved = uint16_t(i);
			continue;
		}
		// The name comes from a locale file: fs::open_file finds nothing for ".." or absolute paths.
		std::optional<fs::file> file;
		if(!file_name.empty())
			file = fs::open_file(fonts_folder, text::narrow_to_wide(file_name));
		int32_t added = -1;
		if(file) {
			auto const c = file->contents();
			added = add_font_file(state, file_name,
				std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(c.data), size_t(c.file_size)));
		}
		if(added < 0) {
			std::fprintf(stderr, "%s\n", missing[size_t(kind)]);
			// One past the last font: with two fonts loaded this stores 2. If a later kind then
			// loads its file as font 2, this kind uses it too; otherwise get_font gives the
			// fallback.
			resolved = uint16_t(m.fonts.size());
		} else {
			resolved = uint16_t(added);
		}
	}

	// The line-break rules of the language, in ICU's binary form, for every layout until the next change.
	UErrorCode status = U_ZERO_ERROR;
	// Opened without text, since the iterator serves only to hand over its rules.
	UBreakIterator* it = ubrk_open(UBRK_LINE, subtag.c_str(), nullptr, 0, &status);
	if(!it || U_FAILURE(status))
		fatal_text_error("cant create ubrk iterator");
	// This first call has no buffer and only asks for the length; the second one fills the resized
	// vector. Both share status, and ICU calls do nothing once it holds a failure.
	int32_t const length = ubrk_getBinaryRules(it, nullptr, 0, &status);
	if(length <= 0 || U_FAILURE(status)) {
		ubrk_close(it);
		fatal_text_error("cant create ubrk get_rules");
	}
	m.line_break_rules.resize(size_t(length));
	(void)ubrk_getBinaryRules(it, m.line_break_rules.data(), length, &status);
	line_break_rules_changed();
	ubrk_close(it);
	if(U_FAILURE(status))
		fatal_text_error("cant create ubrk get_rules");

	// The locale's texts: its fallback's tables, then its own.
	make_locale_current(state, locale);
}

void set_bitmap_mode(sys::state& state, bool on) {
	auto& m = fonts(state);
	// The setting is stored as well as the flags, because add_font_file reads it for fonts loaded
	// later and uses_bitmap_font reads it for each query.
	state.user_settings.use_classic_fonts = on ? 1 : 0;
	for(auto& f : m.fonts)
		f.bitmap_mode = on ? 1 : 0;
	if(m.shaped_runs)
		m.shaped_runs->clear();
}

void install_texture_sink(sys::state& state, texture_sink const& sink) {
	auto& m = fonts(state);
	// Stored before the early return, so a sink without uploads also takes effect and later tiles
	// stay on the CPU.
	m.sink = sink;
	if(!sink.uploads())
		return;
	for(auto& f : m.fonts) {
		for(size_t p = 0; p < f.textures.size(); ++p) {
			// Only pages still without a texture are made, so installing a sink again does not
			// replace existing ones.
			if(f.textures[p] == 0)
				f.textures[p] = sink.make_atlas_page(sink.context);
		}
		if(sink.upload_atlas_tile) {
			for(uint32_t s = 0; s < f.glyph_count; ++s) {
				auto const tile = f.cpu_tile(uint16_t(s));
				auto const page = slot_page(uint16_t(s));
				if(!tile.empty() && page < f.textures.size() && f.textures[page] != 0)
					sink.upload_atlas_tile(sink.context, f.textures[page], slot_x(uint16_t(s)), slot_y(uint16_t(s)), tile.data());
			}
		}
		// Swapping with an empty vector gives the memory back, where clear would keep the
		// capacity.
		if(!sink.keep_cpu_copies)
			std::vector<uint8_t>().swap(f.cpu_tiles);
	}
	for(auto& [id, b] : m.bitmap_fonts) {
		if(b.texture == 0 && !b.pixels.empty() && sink.make_rgba_texture)
			b.texture = sink.make_rgba_texture(sink.context, b.pixels.data(), b.texture_width, b.texture_height);
		if(!sink.keep_cpu_copies)
			std::vector<uint8_t>().swap(b.pixels);
	}
}

void release_textures(sys::state& state) {
	auto& m = fonts(state);
	// A copy, as the stored sink is reset below. Call this while the sink's context can still
	// delete textures.
	auto const sink = m.sink;
	auto drop = [&](uint32_t& t) {
		if(t != 0 && sink.delete_texture)
			sink.delete_texture(sink.context, t);
		t = 0;
	};
	for(auto& f : m.fonts) {
		// Ids become 0 but the list keeps its length, so slots still find their page entry and a
		// later sink can fill it.
		for(auto& t : f.textures)
			drop(t);
	}
	for(auto& [id, b] : m.bitmap_fonts)
		drop(b.texture);
	m.sink = texture_sink{};
}

} // namespace text
