// Fuzz target: a bitmap font's description and sheet, then the input as text measured and laid out
// in the font read (bitmap mode: a stacked layout with its markup read, and a right-to-left label
// that cuts it). The input is both the description and the sheet (a sheet seed reads as a faulty
// description, a description seed as an undecodable sheet).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/interface/interface_members.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/bitmap_fonts.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"

namespace {

struct fuzz_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	text::font_id id = 0;
	fuzz_world() {
		state->user_settings.use_classic_fonts = 1;
		id = text::name_to_font_id(*state, "fuzz_font_14");
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static fuzz_world world;
	std::span<uint8_t const> const bytes(data, size);
	std::string_view const text(reinterpret_cast<char const*>(data), size);

	auto& font = text::fonts(*world.state).bitmap_fonts[world.id];
	text::load_bitmap_font(font, bytes, bytes, text::texture_sink{}, "fuzz.fnt");
	if(font.pixels.size() != size_t(font.texture_width) * size_t(font.texture_height) * 4)
		__builtin_trap();
	if((font.texture_width == 0) != (font.texture_height == 0))
		__builtin_trap();
	(void)text::text_width(font, text);

	text::layout l;
	text::layout_parameters p;
	p.right = 100;
	p.bottom = 400;
	p.font_id = world.id;
	{
		text::stacked_layout writer(*world.state, l, p);
		auto box = text::open_layout_box(writer, 0);
		text::add_parsed_text_to_box(*world.state, writer, box, text, text::substitution_map{});
		writer.close_box(box);
		for(auto const& c : l.chunks) {
			if(c.y < 0)
				__builtin_trap();
		}
	}
	{
		text::single_line_layout label(l, p, true);
		text::add_unparsed_text_to_box(*world.state, label, label.box, text, text::text_colour::white, text::substitution{});
		label.close_box(label.box);
		if(l.chunks.size() > 1)
			__builtin_trap();
	}
	return 0;
}
