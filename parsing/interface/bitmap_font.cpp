// The block table of bitmap font descriptions: one flat list of key=value pairs.
#include "parsing/interface/bitmap_font.hpp"

#include "parsing/text/block_parser.hpp"

namespace parsers {

namespace {

using ctx_t = bitmap_font_context;

// Writes into the glyph of the latest id at the moment the key is read, so an id has to come
// before the fields it owns; fields read before any id land in glyph 0. The uint8_t index cannot
// leave the 256-entry array.
template<int32_t text::bitmap_font_glyph::*member>
void glyph_field(ctx_t& ctx, int32_t v) {
	ctx.font->glyphs[ctx.current_glyph].*member = v;
}
void kerning_amount(ctx_t& ctx, int32_t v) {
	// Two bytes pack into one key: first 65 and second 86 give 65 * 256 + 86 = 16726. The pair
	// must already be read when the amount arrives, and a repeated pair takes the newer amount.
	auto key = uint16_t(uint32_t(ctx.kerning_first) * 256u + uint32_t(ctx.kerning_second));
	ctx.font->kernings.insert_or_assign(key, v);
}
void line_height(ctx_t& ctx, int32_t v) {
	ctx.font->line_height = v;
}

using glyph = text::bitmap_font_glyph;

constexpr auto font_block = make_block<no_result, ctx_t>(
	field<&ctx_t::current_glyph, &parse_int>("id"), // a negative id keeps its low byte
	value<&glyph_field<&glyph::x>>("x"),
	value<&glyph_field<&glyph::y>>("y"),
	value<&glyph_field<&glyph::width>>("width"),
	value<&glyph_field<&glyph::height>>("height"),
	value<&glyph_field<&glyph::x_offset>>("xoffset"),
	value<&glyph_field<&glyph::y_offset>>("yoffset"),
	value<&glyph_field<&glyph::x_advance>>("xadvance"),
	value<&glyph_field<&glyph::page>>("page"),
	field<&ctx_t::kerning_first>("first"),
	field<&ctx_t::kerning_second>("second"),
	value<&kerning_amount>("amount"),
	value<&line_height>("lineheight"),
	ignore_value("aa"),
	ignore_value("bold"),
	ignore_value("char"),
	ignore_value("face"),
	ignore_value("info"),
	ignore_value("size"),
	ignore_value("count"),
	ignore_value("pages"),
	ignore_value("common"),
	ignore_value("italic"),
	ignore_value("scaleh"),
	ignore_value("scalew"),
	ignore_value("smooth"),
	ignore_value("charset"),
	ignore_value("kerning"),
	ignore_value("padding"),
	ignore_value("spacing"),
	ignore_value("kernings"),
	ignore_value("stretchh"));

} // namespace

void parse_bitmap_font(token_generator& gen, error_handler& err, bitmap_font_context& context) {
	// Without a font the tokens stay unread. The handlers dereference the pointer unchecked, so
	// they rely on this test.
	if(!context.font)
		return;
	parse_file(font_block, gen, err, context);
}

} // namespace parsers
