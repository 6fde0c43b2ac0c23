// The fonts of the current locale: the font manager with its records (a FreeType face at 256 pixels
// per em, its HarfBuzz font and buffer, metrics and the glyph atlas), making a locale current, and
// the bitmap font cache. Main thread only: a record's HarfBuzz buffer serves every shaping call on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data_container_ids.hpp"
#include "parsing/interface/bitmap_font_record.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/atlas.hpp"
#include "text/glyph_run.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace sys {
struct state;
}

namespace text {

struct font_manager;
struct shaped_run_cache;

enum class font_kind : uint8_t { body = 0, header = 1, map = 2 };

// The kind of a font id's text: header when bit 7 is set, else body.
inline constexpr font_kind kind_of(font_id id) noexcept {
	return (id & 0x80) != 0 ? font_kind::header : font_kind::body;
}
// The pixel size text of the id is laid out at: the size bits x 3/4 for header fonts, x 5/6 for body
// fonts, rounded down.
inline constexpr int32_t pixel_size(font_id id) noexcept {
	int32_t const size = int32_t(id & 0x3F);
	return (id & 0x80) != 0 ? size * 3 / 4 : size * 5 / 6;
}

// One loaded font file. Metrics are in atlas units (pixels at 64 pixels per em); `descender` is
// positive. Records live in the manager's stable storage: references stay good while fonts are added.
struct font {
	std::string file_name;
	FT_FaceRec_* face = nullptr;
	hb_font_t* hb_font = nullptr;
	hb_buffer_t* hb_buffer = nullptr;
	float line_height = 0.0f;
	float ascender = 0.0f;
	float descender = 0.0f;
	float half_line_gap = 0.0f;
	std::unordered_map<uint32_t, glyph_position> glyph_positions;
	std::vector<uint32_t> textures; // atlas pages; 0 while no texture sink uploads
	uint16_t glyph_count = 0;       // tiles placed so far: the next tile takes this slot
	std::vector<uint8_t> file_data;
	uint8_t bitmap_mode = 0; // body and header text bypass shaping: one glyph per character
	// Tiles of slots 0 .. n-1 (4096 bytes each) kept on the CPU until a sink uploads them.
	std::vector<uint8_t> cpu_tiles;
	font_manager* owner = nullptr;

	font() = default;
	~font();
	font(font const&) = delete;
	font& operator=(font const&) = delete;
	font(font&& other) noexcept;
	font& operator=(font&&) = delete;

	// Copies the bytes, opens the face (Unicode map, 256 pixels per em), makes the HarfBuzz font and
	// buffer and reads the metrics. False, with the record left faceless, when FreeType refuses the
	// bytes: such a font counts as missing.
	[[nodiscard]] bool load_face(uint8_t const* data, size_t size);
	// The glyph's advance in atlas units, making its tile first when it has none yet. Glyph 0 has no
	// tile and advance 0.
	float glyph_advance(uint32_t glyph);
	// Renders the glyph into the atlas and records its position, unless recorded already or glyph 0.
	void make_glyph(uint32_t glyph);
	// The glyph id of a character in the face; 0 when it has none (or there is no face).
	uint32_t glyph_of(uint32_t code_point) const noexcept;
	// The kept tile of a slot, or an empty span once uploaded (or never made).
	std::span<uint8_t const> cpu_tile(uint16_t slot) const noexcept;

private:
	void release() noexcept;
};

struct font_manager {
	FT_LibraryRec_* ft_library = nullptr;
	std::deque<font> fonts; // in load order; a locale's resolved font indices point here
	std::vector<uint8_t> line_break_rules; // the current locale's line-break rules, ICU's binary form
	std::unordered_map<uint16_t, bitmap_font> bitmap_fonts;
	texture_sink sink;
	std::unique_ptr<shaped_run_cache> shaped_runs;
	uint64_t hb_shape_calls = 0; // shaping calls made, for the tests of the cache
	// Scratch of making a glyph: the rendered image and its distance field.
	std::vector<uint8_t> glyph_image;
	std::vector<float> glyph_distances;

	font_manager();
	~font_manager();
	font_manager(font_manager const&) = delete;
	font_manager& operator=(font_manager const&) = delete;

	// An empty record at the end of `fonts`.
	font& add_font();
};

// The state's font manager, made (FreeType started) on first use.
font_manager& fonts(sys::state& state);

// Makes a locale current: its fonts found among the loaded records by file name or loaded from
// "assets/fonts" of the content roots, its HarfBuzz language, its line-break rules, and its texts
// (text::make_locale_current). The current locale is the state's font_collection.current_locale.
void load_locale_fonts(sys::state& state, dcon::locale_id locale);
// Loads a font file's bytes as a new record under `file_name` (or finds the record of that name):
// its index in `fonts`, or -1 when the bytes are no font.
int32_t add_font_file(sys::state& state, std::string_view file_name, std::span<uint8_t const> bytes);

// The current locale's font of the kind, or the fallback record (no face, per-character shaping)
// when there is no current locale or its font did not load.
font& get_font(sys::state& state, font_kind kind);

// Writes the bitmap-font setting and every loaded record's flag, and forgets the shaped runs.
void set_bitmap_mode(sys::state& state, bool on);

// Installs the renderer's sink: kept atlas tiles and bitmap sheets are uploaded now. A sink without
// functions is the CPU sink again.
void install_texture_sink(sys::state& state, texture_sink const& sink);
// Deletes every atlas page and bitmap font texture through the sink (the window's teardown, with its
// context current) and returns to the CPU sink. The CPU copies dropped at upload are not restored.
void release_textures(sys::state& state);

// Text engine failures that leave no way to lay text out: caption and "Fatal assert" on standard
// error, then the process aborts.
[[noreturn]] void fatal_text_error(char const* caption) noexcept;

} // namespace text
