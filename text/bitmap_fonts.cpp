// Bitmap fonts: the GUI-name table, loading a description and sheet, the cache and text widths.
#include "text/bitmap_fonts.hpp"

#include "core/interface/interface_members.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "parsing/interface/bitmap_font.hpp"
#include "parsing/interface/ui_definitions_loader.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"
#include "platform/image_decode.hpp"
#include "text/fonts.hpp"

namespace text {

// Turns a font id into a cached record of glyph advances, kernings and a sheet, and measures byte
// strings with it. get_bitmap_font finds the GUI name of the id, maps it to a file name, reads the
// two files and has load_bitmap_font fill the record in the font manager's map. uses_bitmap_font
// goes through the same cache, so asking it can load files. text_width and longest_prefix_within
// walk the bytes by the same rules and must change together. A name outside the table comes back
// as the caller's own view, which lives only as long as its bytes.
std::string_view bitmap_font_file_name(std::string_view gui_name) noexcept {
	struct row {
		std::string_view gui;
		std::string_view file;
	};
	static constexpr row table[] = {
		{ "Main_14", "garamond_14" },
		{ "Main_14_plain", "garamond_14" },
		{ "Main_14_eu", "garamond_14" },
		{ "Main_14_grey", "garamond_14_bold" },
		{ "Main_14_black", "garamond_14_bold" },
		{ "Main_14_red", "garamond_14_bold" },
		{ "Main_14_bold", "garamond_14_bold" },
		{ "Main_14_orange", "garamond_14_bold" },
		{ "tahoma_60", "mapfont_56" },
		{ "mapfont_56_small", "pem_22_bl" },
		{ "ToolTip_Font", "garamond_16" },
		{ "FPS_Font", "Arial14" },
	};
	for(auto const& r : table) {
		if(r.gui == gui_name)
			return r.file;
	}
	return gui_name;
}

void load_bitmap_font(bitmap_font& font, std::span<uint8_t const> description, std::span<uint8_t const> sheet,
	texture_sink const& sink, std::string_view label) {
	// Clears whatever the record held, texture id included, without deleting that texture: pass a
	// record that owns none.
	font = bitmap_font{};
	auto image = ogl::decode_image_rgba(sheet.data(), sheet.size());
	if(image.pixels() && image.width > 0 && image.height > 0) {
		font.texture_width = image.width;
		font.texture_height = image.height;
		size_t const bytes = size_t(image.width) * size_t(image.height) * 4;
		if(sink.make_rgba_texture)
			font.texture = sink.make_rgba_texture(sink.context, image.pixels(), image.width, image.height);
		// Tested after the sink has had its chance: without a texture the pixels are the only
		// copy, and install_texture_sink uploads them later.
		if(font.texture == 0 || sink.keep_cpu_copies)
			font.pixels.assign(image.pixels(), image.pixels() + bytes);
	}
	// The parser writes into the record through this context, whether or not the sheet decoded.
	// The errors it collects end with the handler.
	parsers::bitmap_font_context context{ &font };
	parsers::error_handler errors{ std::string(label) };
	parsers::token_generator gen(reinterpret_cast<char const*>(description.data()),
		reinterpret_cast<char const*>(description.data()) + description.size());
	parsers::parse_bitmap_font(gen, errors, context);
}

bitmap_font& get_bitmap_font(sys::state& state, font_id id) {
	auto& m = fonts(state);
	if(auto it = m.bitmap_fonts.find(id); it != m.bitmap_fonts.end())
		return it->second;
	// The empty record enters the cache before anything is read, so each early return below leaves
	// it there and later calls for the id do not try the files again.
	auto& font = m.bitmap_fonts[id];

	std::string_view gui_name;
	auto const& names = state.font_collection.font_names;
	if(auto it = names.find(id); it != names.end())
		gui_name = state.to_string_view(dcon::text_key{ it->second });
	// Names come from game files (GUI definitions): fs::open_file refuses ".." and absolute paths.
	auto folder = fs::subfolder(fs::subfolder(fs::root_folder(state.file_roots), "gfx"), "fonts");
	// The program's own fonts are read from its world interface, never from a game's folder.
	if(gui_name.starts_with(ui::world_interface_texture_prefix)) {
		// The prefix goes before the table lookup, which compares whole names.
		gui_name.remove_prefix(ui::world_interface_texture_prefix.size());
		auto const& assets = state.file_roots.assets_folder();
		if(assets.empty())
			return font;
		folder = fs::folder{ assets + "/" + native_string(ui::world_interface_folder_name) + "/gfx/fonts", nullptr };
	}
	auto const base = bitmap_font_file_name(gui_name);
	// An id without a name would otherwise look for files called just ".fnt" and ".tga".
	if(base.empty())
		return font;
	auto description = fs::open_file(folder, text::win1250_to_wide(std::string(base) + ".fnt"));
	auto sheet = fs::open_file(folder, text::win1250_to_wide(std::string(base) + ".tga"));
	if(description && sheet) {
		auto const d = description->contents();
		auto const s = sheet->contents();
		load_bitmap_font(font, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(d.data), size_t(d.file_size)),
			std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(s.data), size_t(s.file_size)), m.sink,
			text::wide_to_narrow(description->path()));
	}
	return font;
}

bool uses_bitmap_font(sys::state& state, font_id id) {
	// The setting is tested first, so no bitmap font is loaded on this path while the setting is
	// off.
	if(state.user_settings.use_classic_fonts == 0)
		return false;
	return get_bitmap_font(state, id).line_height > 0;
}

float text_width(bitmap_font const& font, std::string_view bytes) noexcept {
	float width = 0.0f;
	size_t const n = bytes.size();
	for(size_t i = 0; i < n; ++i) {
		uint8_t c = uint8_t(bytes[i]);
		// The joined pair advances i onto its second byte, so the kerning below looks at the byte
		// after the pair. With i = 0 the test fails and C2 and A3 count as two glyphs.
		if(i != 0 && i + 1 < n && c == 0xC2 && uint8_t(bytes[i + 1]) == 0xA3) {
			c = 0xA3;
			++i;
		} else if(c == 0xA4) {
			c = 0xA3;
		}
		if(i + 1 < n) {
			// The glyph is the high byte and the next byte, as it stands in the text, the low one:
			// "AV" gives 0x4156. With advances of 10 and a kerning of -2 for that pair, "AV" is 18
			// wide.
			auto const key = uint16_t(uint32_t(c) << 8 | uint32_t(uint8_t(bytes[i + 1])));
			if(auto it = font.kernings.find(key); it != font.kernings.end())
				width += float(it->second);
		}
		width += float(font.glyphs[c].x_advance);
	}
	return width;
}

prefix_fit longest_prefix_within(bitmap_font const& font, std::string_view bytes, float extra, float room) noexcept {
	// A prefix is measured as text_width measures it: every step before its last byte as in the whole
	// run (the kerning with the next byte included), its last step without kerning and, when it would
	// join C2 A3, with the lone C2. `before` is the width of the whole steps so far.
	auto const kerning = [&](float w, uint8_t c, uint8_t next) {
		if(auto it = font.kernings.find(uint16_t(uint32_t(c) << 8 | uint32_t(next))); it != font.kernings.end())
			w += float(it->second);
		return w;
	};
	prefix_fit best;
	// A longer prefix that fits replaces a shorter one, and the walk goes on after a misfit
	// because widths need not grow. If C2 advances 12 and A3 advances 8, a room of 10 refuses the
	// prefix ending in the lone C2 but takes the one ending in C2 A3.
	auto const consider = [&](size_t count, float w) {
		if(w + extra <= room)
			best = prefix_fit{ count, w };
	};
	float before = 0.0f;
	size_t const n = bytes.size();
	for(size_t i = 0; i < n;) {
		uint8_t const c = uint8_t(bytes[i]);
		if(i != 0 && i + 1 < n && c == 0xC2 && uint8_t(bytes[i + 1]) == 0xA3) {
			consider(i + 1, before + float(font.glyphs[0xC2].x_advance));
			consider(i + 2, before + float(font.glyphs[0xA3].x_advance));
			if(i + 2 < n)
				before = kerning(before, 0xA3, uint8_t(bytes[i + 2]));
			before += float(font.glyphs[0xA3].x_advance);
			i += 2;
			continue;
		}
		uint8_t const g = c == 0xA4 ? uint8_t(0xA3) : c;
		consider(i + 1, before + float(font.glyphs[g].x_advance));
		// Kerning joins the running width only after the prefix ending here was considered, since
		// text_width adds none after a last byte.
		if(i + 1 < n)
			before = kerning(before, g, uint8_t(bytes[i + 1]));
		before += float(font.glyphs[g].x_advance);
		++i;
	}
	return best;
}

} // namespace text
