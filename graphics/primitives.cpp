// The drawing primitives: their uniform values, their GL form and the calls through the seam.
#include "graphics/primitives.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/draw_sink.hpp"
#include "graphics/renderer.hpp"

namespace ogl {

// Turns interface draws into uniform values and GL calls. The public functions fetch the state's
// current table and call through it with its context; when that is the GL table, each call selects
// a vertex buffer, sets uniforms, binds textures and draws. Placement and texture coordinates come
// from small functions that make no GL call and so work without a context. The GL functions share
// the uniforms and bindings of the current program, reuse some uniforms for different values, and
// expect texture unit 0 to be active on entry, so each one sets what its routine reads and leaves
// unit 0 active.
uint32_t modification_routine(uint8_t modification) {
	switch(modification) {
	case color_modification::disabled:
		return 3;
	case color_modification::interactable:
		return 13;
	case color_modification::interactable_disabled:
		return 14;
	// Any value not named above draws unmodified.
	default:
		return routine::plain_colour;
	}
}

frame_span sprite_frame_span(int32_t frame, int32_t count) {
	// A count of zero or less is taken as one frame, which avoids a division by zero and keeps the
	// clamp's upper bound from falling below 0.
	int32_t const n = count > 0 ? count : 1;
	// A frame out of range shows the nearest one: frame 7 of 4 becomes 3, giving offset 0.75 and
	// width 0.25, and frame -1 becomes 0.
	int32_t const f = std::clamp(frame, 0, n - 1);
	float const width = 1.0f / float(n);
	return frame_span{ float(f) * width, width };
}

glyph_origin glyph_square_origin(int32_t record_x_offset, int32_t record_y_offset, float glyph_x, float glyph_y,
		float pixel_size, float pen_x, float baseline) {
	// Record offsets are in 1/256 of a glyph unit, and 64 glyph units make one pixel size. With x
	// offset 512, glyph_x 3, pixel size 32 and pen 100, x is (2 + 3) * 32 / 64 + 100 = 102.5. The
	// y offset is subtracted, so a positive one gives a smaller y.
	return glyph_origin{ (float(record_x_offset) / 256.0f + glyph_x) * pixel_size / 64.0f + pen_x,
		(glyph_y - float(record_y_offset) / 256.0f) * pixel_size / 64.0f + baseline };
}

float glyph_advance(int32_t record_advance, float pixel_size) {
	// Uses the same units as glyph_square_origin, so pen and glyphs stay in step: an advance of
	// 12800 at pixel size 32 is 50 * 32 / 64 = 25 pixels.
	return float(record_advance) / 256.0f * pixel_size / 64.0f;
}

float shaped_pixel_size(uint16_t font_id) {
	// The low six bits hold a size of 0 to 63; bit 7 picks the ratio and the other bits are
	// ignored.
	int32_t const s = int32_t(font_id & 0x3F);
	bool const kind_one = (font_id & 0x80) != 0;
	// Integer arithmetic, multiplied before it is divided and rounded down: id 0x92 has size 18
	// with bit 7 set and gives 54 / 4 = 13, while 0x12 gives 90 / 6 = 15.
	return float(kind_one ? s * 3 / 4 : s * 5 / 6);
}

// Writes out only when it returns true; a caller must not read it after false.
bool bitmap_subrect(bitmap_glyph const& g, int32_t texture_width, int32_t texture_height, std::array<float, 4>& out) {
	if(texture_width <= 0 || texture_height <= 0)
		return false;
	float const w = float(texture_width);
	float const h = float(texture_height);
	// The order is x start, width, y start, height, as the subrect uniform is filled elsewhere. A
	// glyph at x 32, 16 wide, on a sheet 256 wide gives 0.125 and 0.0625.
	out = { float(g.x) / w, float(g.width) / w, float(g.y) / h, float(g.height) / h };
	return true;
}

icon_placement text_icon_placement(int32_t icon, float x, float y, float size, float ascender,
		sys::colour_blind_mode color_blind_mode) {
	// The ascender is in 64ths of the size. With ascender 48, size 16 and y 100, the top is 12 +
	// 100 - 16 = 96; a check mark then starts at 96 + 1.6 = 97.6.
	float const top = ascender * size / 64.0f + y - size;
	switch(icon) {
	case text_icon::check:
		return { x, top + 0.1f * size, size, fixed_texture::check_mark };
	case text_icon::cross:
		return { x, top + 0.1f * size, size,
			sys::red_green_blind(color_blind_mode) ? fixed_texture::colour_blind_cross : fixed_texture::cross };
	case text_icon::army:
		return { x, top, 1.3f * size, fixed_texture::army_icon };
	case text_icon::navy:
		return { x, top, 1.3f * size, fixed_texture::navy_icon };
	// The -1 says that the icon has no fixed texture; gl_text_icon tests for it before indexing
	// the texture array.
	default:
		return { x, top, size, -1 };
	}
}

std::array<float, 4> text_flag_rect(float x, float y, float size, float ascender) {
	float const top = ascender * size / 64.0f + y - size;
	// The flag is 1.35 sizes wide and 0.9 high, a 3:2 shape. At size 20 it is 27 x 18 and starts 3
	// below the top of the text.
	return { x, top + 0.15f * size, (1.5f * size) * 0.9f, 0.9f * size };
}

// Each point takes four numbers, in floats and again in the 16-bit form that is uploaded. The
// strip starts as a flat line at 0.5 and makes no GL call, so it can be built without a context.
lines::lines(uint32_t count) : points(size_t(count) * 4, 0.0f), staged(size_t(count) * 4, 0), point_count(count) {
	std::vector<float> const flat(count, 0.5f);
	set_y(flat);
}

void lines::set_y(std::span<float const> values) {
	float last = 0.5f;
	for(uint32_t i = 0; i < point_count; ++i) {
		// When values run out, the last one is repeated: 0.2 and 0.8 over four points give 0.2,
		// 0.8, 0.8, 0.8. An empty span gives 0.5 throughout, and values beyond the last point are
		// ignored.
		float v = i < values.size() ? values[i] : last;
		// NaN has to be caught before the clamp, which would let it through to the 16-bit
		// conversion in bind_buffer, where the result is undefined.
		v = std::isnan(v) ? 0.5f : std::clamp(v, 0.0f, 1.0f);
		last = v;
		// Spreads the points evenly from 0 to 1, so five points are 0.25 apart. A single point
		// sits at 0, because the division would be 0 / 0.
		float const x = point_count > 1 ? float(i) / float(point_count - 1) : 0.0f;
		points[size_t(i) * 4 + 0] = x;
		// Flipped, so that a value of 1 lands at 0 and a value of 0 at 1; the fourth number keeps
		// the value unflipped.
		points[size_t(i) * 4 + 1] = 1.0f - v;
		points[size_t(i) * 4 + 2] = 0.5f;
		points[size_t(i) * 4 + 3] = v;
	}
	// Only marks the points as changed; bind_buffer uploads them at the next draw, so several
	// changes between draws cost one upload.
	pending = true;
}

void lines::bind_buffer() {
	// Eight bytes per point are four 16-bit numbers, the same figure as the stride given to
	// glBindVertexBuffer below; the two must change together.
	GLsizeiptr const bytes = GLsizeiptr(point_count) * 8;
	// The buffer is made on the first draw, when a context exists. This only reserves its space;
	// the points follow below, as pending is set by the constructor and by release.
	if(buffer == 0) {
		glGenBuffers(1, &buffer);
		glBindBuffer(GL_ARRAY_BUFFER, buffer);
		glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
	}
	if(pending && point_count > 0) {
		// Maps 0..1 to 0..65535, dropping the fraction: 0.5 becomes 32767.
		for(size_t i = 0; i < points.size(); ++i)
			staged[i] = uint16_t(std::clamp(points[i], 0.0f, 1.0f) * 65535.0f);
		// Bound again because on later uploads the branch above is skipped and another buffer may
		// be bound to this target.
		glBindBuffer(GL_ARRAY_BUFFER, buffer);
		glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staged.data());
	}
	pending = false;
	// Needed on every draw, changed or not, since the quads use the same binding point 0.
	glBindVertexBuffer(0, buffer, 0, 8);
}

// Needs a current context once a buffer exists. The points are kept, and setting pending makes the
// next bind_buffer create a new buffer and fill it again.
void lines::release() {
	if(buffer)
		glDeleteBuffers(1, &buffer);
	buffer = 0;
	pending = true;
}

namespace {

// The GL form. Each binds its quad, sets its uniforms, binds its textures and draws one fan.

int32_t uniform(sys::state const& state, int which) {
	return state.gl_data.ui_uniforms[size_t(which)];
}

void bind_quad(sys::state& state, uint8_t rotation, bool flipped, bool rtl) {
	auto const i = quad_buffer_index(rotation, flipped, rtl);
	// A negative index would become a huge size_t, so the bind is skipped and the previous vertex
	// buffer stays bound.
	if(i >= 0)
		glBindVertexBuffer(0, state.gl_data.quad_buffers[size_t(i)], 0, sizeof(quad_vertex));
}

void bind_plain_quad(sys::state& state) {
	glBindVertexBuffer(0, state.gl_data.quad_buffers[0], 0, sizeof(quad_vertex));
}

void set_rect(sys::state& state, float x, float y, float w, float h) {
	glUniform4f(uniform(state, ui_uniform::d_rect), x, y, w, h);
}

// Both choices travel in one uniform, so they are set together: first how the colour is treated,
// then how the texture is sampled.
void set_routines(sys::state& state, uint32_t colour, uint32_t sampling) {
	glUniform2ui(uniform(state, ui_uniform::subroutines_index), colour, sampling);
}

// Acts on the active texture unit, which is why the functions that use unit 1 switch back to unit
// 0 straight afterwards.
void bind_texture(uint32_t texture) {
	glBindTexture(GL_TEXTURE_2D, texture);
}

void draw_fan() {
	glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void gl_textured_quad(void*, sys::state& state, uint8_t mod, float x, float y, float w, float h, uint32_t tex,
		uint8_t rot, bool flip, bool rtl) {
	bind_quad(state, rot, flip, rtl);
	set_rect(state, x, y, w, h);
	bind_texture(tex);
	set_routines(state, modification_routine(mod), routine::texture);
	draw_fan();
}

void gl_progress_quad(void*, sys::state& state, uint8_t mod, float progress, float x, float y, float w, float h,
		uint32_t tex, uint32_t second, uint8_t rot, bool flip, bool rtl, bool vertical) {
	bind_quad(state, rot, flip, rtl);
	set_rect(state, x, y, w, h);
	// The progress routines read their fraction from the uniform that bordered rectangles use for
	// the border size.
	glUniform1f(uniform(state, ui_uniform::border_size), progress);
	if(second != 0) {
		glActiveTexture(GL_TEXTURE1);
		bind_texture(second);
		// Without this, the main texture would be bound to unit 1 over the second one, and the
		// next draws would bind there too.
		glActiveTexture(GL_TEXTURE0);
	}
	bind_texture(tex);
	set_routines(state, modification_routine(mod), vertical ? routine::vertical_progress : routine::progress);
	draw_fan();
}

void gl_masked_quad(void*, sys::state& state, uint8_t mod, float x, float y, float w, float h, uint32_t tex,
		uint32_t mask, uint8_t rot, bool flip, bool rtl) {
	bind_quad(state, rot, flip, rtl);
	set_rect(state, x, y, w, h);
	bind_texture(tex);
	// Unlike the progress quad's second texture, the mask is bound whatever its name, so 0 unbinds
	// unit 1.
	glActiveTexture(GL_TEXTURE1);
	bind_texture(mask);
	glActiveTexture(GL_TEXTURE0);
	set_routines(state, modification_routine(mod), routine::mask);
	draw_fan();
}

void gl_tinted_quad(void*, sys::state& state, float x, float y, float w, float h, color3 tint, uint32_t tex,
		uint8_t rot, bool flip, bool rtl) {
	bind_quad(state, rot, flip, rtl);
	set_rect(state, x, y, w, h);
	glUniform3f(uniform(state, ui_uniform::inner_color), tint.r, tint.g, tint.b);
	bind_texture(tex);
	set_routines(state, routine::tint, routine::texture);
	draw_fan();
}

void gl_sprite_frame(void*, sys::state& state, uint8_t mod, int32_t frame, int32_t count, float x, float y, float w,
		float h, uint32_t tex, uint8_t rot, bool flip, bool rtl) {
	bind_quad(state, rot, flip, rtl);
	set_rect(state, x, y, w, h);
	auto const span = sprite_frame_span(frame, count);
	// The frame's span travels in the first two parts of the colour uniform: frame 2 of 4 sends
	// 0.5 and 0.25.
	glUniform3f(uniform(state, ui_uniform::inner_color), span.offset, span.width, 0.0f);
	bind_texture(tex);
	set_routines(state, modification_routine(mod), routine::frame);
	draw_fan();
}

void gl_tinted_sprite_frame(void*, sys::state& state, int32_t frame, int32_t count, float x, float y, float w,
		float h, color3 tint, uint32_t tex, uint8_t rot, bool flip, bool rtl) {
	bind_quad(state, rot, flip, rtl);
	set_rect(state, x, y, w, h);
	auto const span = sprite_frame_span(frame, count);
	glUniform3f(uniform(state, ui_uniform::inner_color), span.offset, span.width, 0.0f);
	// The colour uniform is taken by the span, so the tint goes into subrect. That overwrites the
	// texture rectangle, and the draws that read subrect as one set it again.
	glUniform4f(uniform(state, ui_uniform::subrect), tint.r, tint.g, tint.b, 0.0f);
	bind_texture(tex);
	set_routines(state, routine::tint_frame, routine::frame);
	draw_fan();
}

void gl_piechart(void*, sys::state& state, float x, float y, float size, uint32_t tex) {
	bind_plain_quad(state);
	set_rect(state, x, y, size, size);
	bind_texture(tex);
	set_routines(state, routine::plain_colour, routine::piechart);
	draw_fan();
}

void gl_bordered_rect(void*, sys::state& state, uint8_t mod, float border, float x, float y, float w, float h,
		uint32_t tex, uint8_t rot, bool flip, bool rtl) {
	bind_quad(state, rot, flip, rtl);
	set_rect(state, x, y, w, h);
	glUniform1f(uniform(state, ui_uniform::border_size), border);
	bind_texture(tex);
	set_routines(state, modification_routine(mod), routine::bordered);
	draw_fan();
}

void gl_text_icon(void*, sys::state& state, int32_t icon, float x, float y, float size, float ascender,
		uint8_t mod) {
	auto const p = text_icon_placement(icon, x, y, size, ascender, state.user_settings.color_blind_mode);
	bind_plain_quad(state);
	// Tests for -1 before it becomes an index; in that case the texture already bound to the unit
	// is the one sampled.
	if(p.fixed_texture >= 0)
		bind_texture(state.gl_data.fixed_textures[size_t(p.fixed_texture)]);
	set_routines(state, modification_routine(mod), routine::texture);
	set_rect(state, p.x, p.y, p.side, p.side);
	// Selects the whole texture, as start 0 and extent 1 on each axis; an earlier bitmap glyph or
	// tinted frame may have left other values.
	glUniform4f(uniform(state, ui_uniform::subrect), 0.0f, 1.0f, 0.0f, 1.0f);
	draw_fan();
}

void gl_text_flag(void*, sys::state& state, uint32_t flag, float x, float y, float size, float ascender,
		uint8_t mod) {
	auto const r = text_flag_rect(x, y, size, ascender);
	bind_plain_quad(state);
	bind_texture(flag);
	set_routines(state, modification_routine(mod), routine::texture);
	set_rect(state, r[0], r[1], r[2], r[3]);
	glUniform4f(uniform(state, ui_uniform::subrect), 0.0f, 1.0f, 0.0f, 1.0f);
	draw_fan();
}

void gl_shaped_text(void*, sys::state& state, glyph_run_view const& run, float x, float y, color3 colour) {
	// A glyph the face lacks has no tile: cell 0 of page 0 is another glyph. A run with no glyph to
	// draw (none uploaded: no context made the pages) touches nothing.
	auto const drawn = [](glyph_quad const& g) { return g.has_tile && g.page_texture != 0; };
	// Checked before any uniform is set, which is what keeps a run with nothing to draw from
	// changing GL state. An empty run ends here too.
	if(std::none_of(run.glyphs.begin(), run.glyphs.end(), drawn))
		return;
	glUniform3f(uniform(state, ui_uniform::inner_color), colour.r, colour.g, colour.b);
	// Inversely proportional to the text size: 0.04 at 32 pixels and 0.08 at 16.
	glUniform1f(uniform(state, ui_uniform::border_size), 1.28f / run.pixel_size);
	set_routines(state, routine::plain_colour, routine::font_glyph);
	auto const& cells = state.gl_data.glyph_cell_buffers;
	for(auto const& g : run.glyphs) {
		if(!drawn(g))
			continue;
		// The vertex buffer picks the glyph's cell on its page, so no subrect is needed. The mask
		// keeps the index within 0 to 63: cell 70 uses buffer 6.
		glBindVertexBuffer(0, cells[g.cell & 63], 0, sizeof(quad_vertex));
		bind_texture(g.page_texture);
		// Glyph positions are relative to the run's origin, and each square has the full pixel
		// size whatever the glyph's own shape.
		set_rect(state, x + g.x, y + g.y, run.pixel_size, run.pixel_size);
		draw_fan();
	}
}

void gl_bitmap_text(void*, sys::state& state, std::span<uint8_t const> chars, float x, float y, uint8_t mod,
		color3 colour, bitmap_sheet const& sheet) {
	// An undecoded sheet has no size: its rows would divide by zero.
	if(sheet.texture_width <= 0 || sheet.texture_height <= 0)
		return;
	bind_plain_quad(state);
	set_routines(state, modification_routine(mod), routine::bitmap_glyph);
	bind_texture(sheet.texture);
	glUniform3f(uniform(state, ui_uniform::inner_color), colour.r, colour.g, colour.b);
	float pen = x;
	for_each_bitmap_character(chars, [&](uint8_t c) {
		// A code beyond the sheet's table draws nothing and does not move the pen, so the next
		// character takes its place.
		if(c >= sheet.glyphs.size())
			return;
		auto const& g = sheet.glyphs[c];
		std::array<float, 4> sub;
		if(!bitmap_subrect(g, sheet.texture_width, sheet.texture_height, sub))
			return;
		// Offsets and sizes are used as whole sheet pixels, unscaled; bitmap text has no size
		// parameter.
		set_rect(state, pen + float(g.x_offset), y + float(g.y_offset), float(g.width), float(g.height));
		glUniform4f(uniform(state, ui_uniform::subrect), sub[0], sub[1], sub[2], sub[3]);
		draw_fan();
		// Advances by the glyph's own advance rather than its width, so a blank glyph still leaves
		// its gap.
		pen += float(g.x_advance);
	});
}

void gl_line_strip(void*, sys::state& state, lines& strip, float x, float y, float w, float h, uint32_t line_routine,
		color3 colour, float width) {
	// May create or refill the strip's buffer, which is why the strip is not const; it also
	// replaces the quad bound at binding point 0.
	strip.bind_buffer();
	set_rect(state, x, y, w, h);
	set_routines(state, routine::plain_colour, line_routine);
	glUniform3f(uniform(state, ui_uniform::inner_color), colour.r, colour.g, colour.b);
	// GL rejects a width of zero or less and would keep the old one, so such widths are drawn as
	// 1.
	glLineWidth(width > 0.0f ? width : 1.0f);
	glDrawArrays(GL_LINE_STRIP, 0, GLsizei(strip.count()));
	// Line width is context-wide state, so it is put back for whatever draws lines next.
	glLineWidth(1.0f);
}

// Every function pointer must be set here, because callers use them without a null test. The
// context stays null, as the GL functions ignore it.
draw_sink make_gl_table() {
	draw_sink t;
	t.ends_in_gl = true;
	t.textured_quad = gl_textured_quad;
	t.progress_quad = gl_progress_quad;
	t.masked_quad = gl_masked_quad;
	t.tinted_quad = gl_tinted_quad;
	t.sprite_frame = gl_sprite_frame;
	t.tinted_sprite_frame = gl_tinted_sprite_frame;
	t.piechart = gl_piechart;
	t.bordered_rect = gl_bordered_rect;
	t.text_icon = gl_text_icon;
	t.text_flag = gl_text_flag;
	t.shaped_text = gl_shaped_text;
	t.bitmap_text = gl_bitmap_text;
	t.line_strip = gl_line_strip;
	return t;
}

} // namespace

draw_sink const& gl_draw_sink() {
	// Built on the first call and kept until the program ends, so references to it stay valid; C++
	// makes this initialisation safe between threads.
	static draw_sink const table = make_gl_table();
	return table;
}

void draw_textured_quad(sys::state& state, uint8_t modification, float x, float y, float width, float height,
		uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left) {
	// The table is looked up on each call, so a newly installed form takes effect with the next
	// draw. The context must come from the same table as the function, because the function casts
	// it to its own sink type.
	auto const& s = current_draw_sink(state);
	s.textured_quad(s.context, state, modification, x, y, width, height, texture, rotation, flipped, right_to_left);
}

void draw_progress_quad(sys::state& state, uint8_t modification, float progress, float x, float y, float width,
		float height, uint32_t texture, uint32_t second_texture, uint8_t rotation, bool flipped, bool right_to_left,
		bool vertical) {
	auto const& s = current_draw_sink(state);
	s.progress_quad(s.context, state, modification, progress, x, y, width, height, texture, second_texture, rotation,
			flipped, right_to_left, vertical);
}

void draw_progress_quad(sys::state& state, uint8_t modification, float progress, float x, float y, float width,
		float height, uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left) {
	// The 0 leaves texture unit 1 as it is bound, and vertical takes its declared default.
	draw_progress_quad(state, modification, progress, x, y, width, height, texture, 0u, rotation, flipped,
			right_to_left);
}

void draw_masked_quad(sys::state& state, uint8_t modification, float x, float y, float width, float height,
		uint32_t texture, uint32_t mask, uint8_t rotation, bool flipped, bool right_to_left) {
	auto const& s = current_draw_sink(state);
	s.masked_quad(s.context, state, modification, x, y, width, height, texture, mask, rotation, flipped,
			right_to_left);
}

void draw_tinted_quad(sys::state& state, float x, float y, float width, float height, float r, float g, float b,
		uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left) {
	auto const& s = current_draw_sink(state);
	s.tinted_quad(s.context, state, x, y, width, height, color3{ r, g, b }, texture, rotation, flipped,
			right_to_left);
}

void draw_sprite_frame(sys::state& state, uint8_t modification, int32_t frame, int32_t count, float x, float y,
		float width, float height, uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left) {
	auto const& s = current_draw_sink(state);
	s.sprite_frame(s.context, state, modification, frame, count, x, y, width, height, texture, rotation, flipped,
			right_to_left);
}

void draw_tinted_sprite_frame(sys::state& state, int32_t frame, int32_t count, float x, float y, float width,
		float height, float r, float g, float b, uint32_t texture, uint8_t rotation, bool flipped,
		bool right_to_left) {
	auto const& s = current_draw_sink(state);
	s.tinted_sprite_frame(s.context, state, frame, count, x, y, width, height, color3{ r, g, b }, texture, rotation,
			flipped, right_to_left);
}

void render_piechart(sys::state& state, float x, float y, float size, uint32_t byte_texture) {
	auto const& s = current_draw_sink(state);
	s.piechart(s.context, state, x, y, size, byte_texture);
}

void draw_bordered_rect(sys::state& state, uint8_t modification, float border, float x, float y, float width,
		float height, uint32_t texture, uint8_t rotation, bool flipped, bool right_to_left) {
	auto const& s = current_draw_sink(state);
	s.bordered_rect(s.context, state, modification, border, x, y, width, height, texture, rotation, flipped,
			right_to_left);
}

void render_text_icon(sys::state& state, int32_t icon, float x, float y, float size, float ascender,
		uint8_t modification) {
	auto const& s = current_draw_sink(state);
	// Size and ascender are passed on as given; the placement is worked out in the GL form, so
	// stored calls hold the caller's own numbers.
	s.text_icon(s.context, state, icon, x, y, size, ascender, modification);
}

void render_text_flag(sys::state& state, uint32_t flag_texture, float x, float y, float size, float ascender,
		uint8_t modification) {
	auto const& s = current_draw_sink(state);
	s.text_flag(s.context, state, flag_texture, x, y, size, ascender, modification);
}

void render_new_text(sys::state& state, glyph_run_view const& run, float x, float y, color3 colour) {
	auto const& s = current_draw_sink(state);
	// The run needs to stay valid only during this call: the forms that store it copy its glyphs
	// or its text.
	s.shaped_text(s.context, state, run, x, y, colour);
}

void render_classic_text(sys::state& state, std::span<uint8_t const> characters, float x, float y,
		uint8_t modification, color3 colour, bitmap_sheet const& sheet) {
	auto const& s = current_draw_sink(state);
	s.bitmap_text(s.context, state, characters, x, y, modification, colour, sheet);
}

void draw_line_strip(sys::state& state, lines& strip, float x, float y, float width, float height,
		uint32_t line_routine, color3 colour, float line_width) {
	auto const& s = current_draw_sink(state);
	// Under the deferred form the strip's address is kept, so the strip must not be destroyed
	// before the replay.
	s.line_strip(s.context, state, strip, x, y, width, height, line_routine, colour, line_width);
}

} // namespace ogl
