// Laid-out text on screen: shaped runs drawn from the font's glyph atlas, or with the bitmap font
// when the classic-fonts setting is on; and the GL form of the text library's texture sink, which
// makes the atlas pages and the bitmap font sheets.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"
#include "graphics/primitives.hpp"
#include "text/atlas.hpp"
#include "text/glyph_run.hpp"
#include "parsing/interface/font_ids.hpp"

namespace ogl {

// Atlas pages (512 x 512, one 8-bit channel, cleared, linear, clamped), tiles into them, RGBA sheets
// and their deletion, with GL on the current context.
text::texture_sink gl_text_sink();

// A shaped run at (x, y), the line's top: in the font of the id's kind at its size, or with the
// id's bitmap font when the classic-fonts setting is on. Glyphs the atlas has no tile for draw
// nothing and still move the pen; a font without an atlas page draws nothing.
void draw_text(sys::state& state, text::glyph_run const& run, uint8_t modification, float x, float y, color3 colour,
		text::font_id font);

// A flag in a line of text: the flag of the identity's nation as it is drawn on the map when that
// nation holds a province, else the identity's own flag type.
void render_text_flag(sys::state& state, dcon::national_identity_id identity, float x, float y, float size,
		float ascender, uint8_t modification);

} // namespace ogl
