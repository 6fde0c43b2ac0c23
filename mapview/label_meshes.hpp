// Label glyph quads: each text line's curve is measured, a font size is chosen so that the text fills
// it (from a fixed geometric scale for the map labels), the letters are spread when the curve is
// longer than the text, and each glyph becomes six vertices with its atlas cell. The quads are
// ordered by atlas texture so that the render pass draws each texture's run at once. Two lists are
// built this way: the map labels and one small straight label per named province.
#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/map_state.hpp"
#include "mapview/label_curves.hpp"
#include "text/glyph_run.hpp"

namespace sys {
struct state;
}
namespace text {
struct font;
}

namespace map {

// What the quad builders read of the map font: the atlas record of each glyph, the atlas pages and the
// glyph of the space character (which makes no quad).
struct label_font {
	std::unordered_map<uint32_t, text::glyph_position> const* positions = nullptr;
	std::span<uint32_t const> textures;
	uint32_t space_glyph = 0;
};
[[nodiscard]] label_font label_font_of(text::font const& f) noexcept;

// The most characters a label holds: the names on the map (nations, detached blocks, provinces) are
// under 50 characters in real game folders. A longer text is cut and ends in an ellipsis (U+2026, or
// "..." when the map font has none) within the same count, so that a label costs at most this many
// characters' glyphs whatever its text.
inline constexpr size_t max_label_characters = 64;
[[nodiscard]] std::string cut_label_text(std::string text, text::font const& map_font);

// The quantised size of a map label whose raw size (curve length over text width) is z: whole powers
// of 1.618034^(1/5) up to 1.618034, whole powers of 1.618034 above, at most 1.618034^9.
[[nodiscard]] float map_label_size(float z) noexcept;
// The size of a province name of raw size z: above 200 it grows at half the rate.
[[nodiscard]] float province_label_size(float z) noexcept;

// Appends six vertices per drawn glyph of each line and the atlas texture of each quad. Lines with a
// non-finite coefficient, origin or size, a size of 0, no glyphs, a text without width or a curve
// without length are skipped. `map_w` and `map_h` are the map's size in pixels.
// No label is larger than `size_cap` (map pixels an em), and none covers another: the labels are laid
// larger box first (ties by list order), and one whose glyph boxes would meet those of a label laid
// before steps down in size, five fifths of a power of the scale at most, and is left out when even the
// smallest step still meets one. The quads come out in list order.
void build_map_label_quads(label_font const& f, std::span<text_line const> lines, float map_w, float map_h,
	bool prevent_letterspace, std::vector<text_line_vertex>& vertices, std::vector<uint32_t>& textures,
	float size_cap = std::numeric_limits<float>::infinity());

// The box a glyph quad covers on the map, in map pixels: its cell's extent along both axes.
struct label_box {
	glm::vec2 low;
	glm::vec2 high;
};
// The boxes of the quads of a vertex list (six vertices a quad), appended in quad order.
void label_quad_boxes(std::span<text_line_vertex const> vertices, float map_w, float map_h, std::vector<label_box>& out);
[[nodiscard]] bool label_boxes_overlap(label_box const& a, label_box const& b) noexcept;

// A nation's name on the map is at most this many times the interface's body text high on screen.
inline constexpr float map_label_height_in_body_text = 3.0f;
// The interface's body text: the size an 18-point body font is laid out at, in pixels at scale 1.
inline constexpr float body_text_pixels = 15.0f;
// The largest map label size (map pixels an em) for the view: screen pixels per map pixel are
// zoom x window height / map height. Rounded down to a fifth of a power of 1.618034, so that the
// labels are made again only when the zoom crosses such a step; infinite without a window or map.
[[nodiscard]] float map_label_size_cap(float zoom, float window_height, float map_height, float ui_scale) noexcept;
void build_province_label_quads(label_font const& f, std::span<text_line const> lines, float map_w, float map_h,
	std::vector<text_line_vertex>& vertices, std::vector<uint32_t>& textures);

// Orders the quads (six vertices each, one texture entry each) by texture, descending; quads of one
// texture keep their order.
void sort_label_quads(std::vector<text_line_vertex>& vertices, std::vector<uint32_t>& textures);

// The text lines of the two label lists as the last update read them from the game, with what else
// their quads take from it: the locale's letter spacing and the map's size. The quads are made from
// this record and the map font alone, so that they can be made after the frame lets go of the game.
struct label_lines {
	std::vector<text_line> map_lines;
	std::vector<text_line> province_lines;
	bool prevent_letterspace = false;
	glm::vec2 map_size = {};
	glm::vec2 province_map_size = {};
	float size_cap = std::numeric_limits<float>::infinity(); // map_label_size_cap of the view the list was made for
};
// Keeps the lines of one list in the display data's record (the letter spacing and the map's size
// read from `s` now).
void keep_map_label_lines(display_data& d, sys::state const& s, std::vector<text_line> lines);
void keep_province_label_lines(display_data& d, sys::state const& s, std::vector<text_line> lines);
// Rebuild one list (vertices, textures, and the draw lists sized to the quad count) from its kept
// lines with the current locale's map font, and upload the vertices into the slot's buffer when the
// display data is loaded. Without a loaded map font, or with no lines kept, the list stays empty.
void make_map_label_list(display_data& d, sys::state& s);
void make_province_label_list(display_data& d, sys::state& s);

// Both steps at once, for the given lines.
void set_text_lines(display_data& d, sys::state& s, std::span<text_line const> lines);
void set_province_text_lines(display_data& d, sys::state& s, std::span<text_line const> lines);

// Records the size cap of the current view for the map labels; true when it differs from the one the
// list was made for, so that the list is to be made again.
[[nodiscard]] bool follow_label_size_cap(display_data& d, float size_cap);

// Uploads both label vertex lists as they are, when the display data is loaded: for a load of the GL
// objects after the lists were built.
void upload_label_lists(display_data const& d);

// One straight label along a 10-pixel path at the mid point of every province with a name, sea
// provinces too: collect_province_labels keeps their lines, update_province_labels then makes the
// list.
void collect_province_labels(sys::state& s, display_data& d);
void update_province_labels(sys::state& s, display_data& d);

} // namespace map
