/*
 * Turns a laid-out glyph run into quads for the renderer, and supplies the GL calls with which the
 * text library makes, fills and deletes its textures. draw_text branches on the font setting: the
 * classic route reduces the run to character bytes for a bitmap sheet, while the other looks up
 * each glyph's atlas tile and walks a pen along the run. The sink functions need a current GL
 * context and ignore their first argument. Inline flags go through the texture slots instead of
 * the atlas.
 */
#include "graphics/text_drawing.hpp"

#include <GL/glew.h>

#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "graphics/textures.hpp"
#include "platform/code_pages.hpp"
#include "text/bitmap_fonts.hpp"
#include "text/fonts.hpp"

namespace ogl {
namespace {

void set_sampling(GLuint texture) {
	glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTextureParameteri(texture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTextureParameteri(texture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

uint32_t make_atlas_page(void*) {
	GLuint page = 0;
	glCreateTextures(GL_TEXTURE_2D, 1, &page);
	if(page == 0)
		return 0;
	// The storage is immutable with a single level, so a page never grows; later tiles are written
	// into it in place.
	glTextureStorage2D(page, 1, GL_R8, text::atlas_page_size, text::atlas_page_size);
	uint8_t const zero = 0;
	// Fresh storage has undefined contents, so without the clear the parts of the page with no
	// tile yet could show noise.
	glClearTexImage(page, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
	set_sampling(page);
	return page;
}

void upload_atlas_tile(void*, uint32_t page, int32_t x, int32_t y, uint8_t const* tile) {
	glTextureSubImage2D(page, 0, x, y, text::atlas_tile_size, text::atlas_tile_size, GL_RED, GL_UNSIGNED_BYTE, tile);
}

uint32_t make_rgba_texture(void*, uint8_t const* pixels, int32_t width, int32_t height) {
	if(width <= 0 || height <= 0)
		return 0;
	GLuint t = 0;
	glCreateTextures(GL_TEXTURE_2D, 1, &t);
	if(t == 0)
		return 0;
	glTextureStorage2D(t, 1, GL_RGBA8, width, height);
	glTextureSubImage2D(t, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	set_sampling(t);
	return t;
}

void delete_texture(void*, uint32_t texture) {
	GLuint t = texture;
	if(t)
		glDeleteTextures(1, &t);
}

} // namespace

text::texture_sink gl_text_sink() {
	text::texture_sink s;
	s.make_atlas_page = make_atlas_page;
	s.upload_atlas_tile = upload_atlas_tile;
	s.make_rgba_texture = make_rgba_texture;
	s.delete_texture = delete_texture;
	return s;
}

void draw_text(sys::state& state, text::glyph_run const& run, uint8_t modification, float x, float y, color3 colour,
		text::font_id font) {
	if(text::uses_bitmap_font(state, font)) {
		// One byte per record: the byte of the character a per-character run holds.
		static thread_local std::vector<uint8_t> characters;
		characters.clear();
		for(auto const& g : run)
			characters.push_back(text::bitmap_glyph_byte(g.glyph));
		auto const& sheet_font = text::get_bitmap_font(state, font);
		bitmap_sheet const sheet{ sheet_font.texture, sheet_font.texture_width, sheet_font.texture_height,
			std::span<bitmap_glyph const>(sheet_font.glyphs) };
		render_classic_text(state, characters, x, y, modification, colour, sheet);
		return;
	}
	auto& face = text::get_font(state, text::kind_of(font));
	if(face.textures.empty())
		return;
	float const size = shaped_pixel_size(font);
	static thread_local std::vector<glyph_quad> quads;
	quads.clear();
	float pen = 0.0f;
	// The pen starts at the left edge, but the baseline lies one font size below y, because y is
	// the top of the line.
	float baseline = size;
	for(auto const& g : run) {
		auto const found = face.glyph_positions.find(g.glyph);
		if(found != face.glyph_positions.end()) {
			auto const& p = found->second;
			// The slot number packs two values: the low six bits give the tile in its page, the
			// rest the page. Slot 130 is tile 2 of page 2. A page that has no texture gives handle
			// 0.
			uint32_t const page = uint32_t(p.slot >> 6);
			auto const at = glyph_square_origin(g.x_offset, g.y_offset, p.bearing_x, p.bearing_y, size, pen, baseline);
			quads.push_back(glyph_quad{ page < face.textures.size() ? face.textures[page] : 0u, uint8_t(p.slot & 63),
				p.has_tile, at.x, at.y });
		}
		// Advances apply even to a glyph that was not found, so the text after it keeps its place.
		pen += glyph_advance(g.x_advance, size);
		baseline -= glyph_advance(g.y_advance, size);
	}
	render_new_text(state, glyph_run_view{ quads, size, { } }, x, y, colour);
}

void render_text_flag(sys::state& state, dcon::national_identity_id identity, float x, float y, float size,
		float ascender, uint8_t modification) {
	auto const& c = state.container;
	// The holder is tested before its province count is read, since an identity may have no
	// nation.
	auto const holder = c.national_identity_get_holder(identity);
	uint8_t const type = holder && c.nation.owned_province_count[holder] > 0 ? culture::get_flag_type_of_nation(state, holder)
	                                                                          : culture::get_flag_type_of_identity(state, identity);
	render_text_flag(state, flag_texture_handle(state, identity, type), x, y, size, ascender, modification);
}

} // namespace ogl
