// make_bitmap_fonts: renders the fixture world's bitmap fonts (garamond_14, garamond_16, Arial14, vic_18,
// vic_18_black, pem_22 and pem_22_black, a ".fnt" description and a ".tga" sheet each) from DejaVu faces with FreeType. Run
// by hand when the fonts should change; the output is committed with the fixture.
//
//   make_bitmap_fonts <output folder> [face folder]
//
// The face folder defaults to /usr/share/fonts/truetype/dejavu (the fonts-dejavu-core package).
//
// garamond_14, garamond_16 and Arial14 keep the metrics the tests rely on: advances of 8, 9 and 7
// pixels (the full stop's apart), a line height of 16 and the baseline 13 pixels below the line top. vic_18 (and its bold
// sibling vic_18_black, which the save entries and event windows name) and pem_22 with pem_22_black
// (the diplomacy window's tabs) advance 9 pixels with a line
// height of 18 and the baseline at 14, so that a line fits the save entries' 18-pixel title and
// 16-pixel date boxes. Every font has two kerning pairs: A V by -2 and T e-acute (0xE9)
// by -1. A monospaced face is drawn, at the pixel size whose advance is the font's, so that the fixed
// advances hold real letters. The full stop alone is narrow, as in a proportional face: it advances
// 2 pixels with its ink squeezed into the first column, so that the ink of three of them (5 pixels),
// the ellipsis of a cut line, fits the room a layout leaves for it (half the text's pixel size: 5 to
// 8 pixels at the sizes these fonts are named at) and still reads as three dots. Glyphs are the printable ASCII characters
// and 0xA0 to 0xFF (read as Latin-1); each is the face's anti-aliased bitmap, white with the coverage as alpha, packed in
// rows in character order with one transparent pixel between glyphs. Arial14's sheet is 256 x 128, so
// that texture rows differ from texture columns. Sheets are run-length encoded 32-bit TGA files, top
// row first. The same FreeType and face give the same bytes every time.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct font_spec {
	char const* name;
	char const* face_file;
	int pixel_size;
	int advance;
	int line_height;
	int base; // the baseline's distance below the line top
	int sheet_width;
	int sheet_height;
};

constexpr font_spec fonts[] = {
	{ "garamond_14", "DejaVuSansMono.ttf", 13, 8, 16, 13, 256, 256 },
	{ "garamond_16", "DejaVuSansMono.ttf", 15, 9, 16, 13, 256, 256 },
	{ "Arial14", "DejaVuSansMono.ttf", 12, 7, 16, 13, 256, 128 },
	{ "vic_18", "DejaVuSansMono.ttf", 15, 9, 18, 14, 256, 256 },
	{ "vic_18_black", "DejaVuSansMono-Bold.ttf", 15, 9, 18, 14, 256, 256 },
	{ "pem_22", "DejaVuSansMono.ttf", 15, 9, 18, 14, 256, 256 },
	{ "pem_22_black", "DejaVuSansMono-Bold.ttf", 15, 9, 18, 14, 256, 256 },
};

// The full stop's advance and the width of its ink.
constexpr int stop_code = '.';
constexpr int stop_advance = 2;
constexpr int stop_ink_width = 1;

struct kerning_pair {
	int first;
	int second;
	int amount;
};

constexpr kerning_pair kernings[] = { { 65, 86, -2 }, { 84, 0xE9, -1 } };

std::vector<int> character_codes() {
	std::vector<int> codes;
	for(int c = 32; c < 127; ++c)
		codes.push_back(c);
	for(int c = 0xA0; c < 0x100; ++c)
		codes.push_back(c);
	return codes;
}

struct glyph {
	int code = 0;
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;
	int x_offset = 0;
	int y_offset = 0;
	int advance = 0;
};

struct sheet {
	int width = 0;
	int height = 0;
	std::vector<uint8_t> alpha; // one byte a pixel, rows top first
};

// The sheet of one font and its glyph records; false (with the reason) when the face cannot be used
// or the glyphs do not fit.
bool render_font(FT_Library library, std::filesystem::path const& face_path, font_spec const& spec, sheet& out,
		std::vector<glyph>& glyphs, std::string& family, std::string& error) {
	FT_Face face = nullptr;
	if(FT_New_Face(library, face_path.string().c_str(), 0, &face) != 0) {
		error = "cannot open the face " + face_path.string();
		return false;
	}
	family = face->family_name ? face->family_name : "";
	bool ok = FT_Set_Pixel_Sizes(face, 0, FT_UInt(spec.pixel_size)) == 0;
	if(!ok)
		error = "cannot set the pixel size " + std::to_string(spec.pixel_size);

	out.width = spec.sheet_width;
	out.height = spec.sheet_height;
	out.alpha.assign(size_t(out.width) * size_t(out.height), 0);
	glyphs.clear();
	// Shelf packing: left to right in character order, a new row when a glyph would pass the edge.
	int pen_x = 1;
	int pen_y = 1;
	int row_height = 0;
	for(int code : character_codes()) {
		if(!ok)
			break;
		if(FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) != 0) {
			error = "cannot render character " + std::to_string(code);
			ok = false;
			break;
		}
		auto const* slot = face->glyph;
		auto const& bitmap = slot->bitmap;
		if(bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) {
			error = "character " + std::to_string(code) + " did not render in grey levels";
			ok = false;
			break;
		}
		// The face's own advance at this size; the glyph is centred in the font's fixed advance.
		int const face_advance = int((slot->advance.x + 32) >> 6);
		glyph g;
		g.code = code;
		g.width = int(bitmap.width);
		g.height = int(bitmap.rows);
		g.x_offset = slot->bitmap_left + (spec.advance - face_advance) / 2;
		g.y_offset = spec.base - slot->bitmap_top;
		g.advance = spec.advance;
		// The full stop's columns merged (the densest coverage of each row) into its narrow ink.
		std::vector<uint8_t> squeezed;
		auto const* pixels = bitmap.buffer;
		int pitch = bitmap.pitch;
		if(code == stop_code && g.width > stop_ink_width) {
			squeezed.assign(size_t(g.height) * size_t(stop_ink_width), 0);
			for(int row = 0; row < g.height; ++row)
				for(int col = 0; col < g.width; ++col) {
					auto& to = squeezed[size_t(row) * size_t(stop_ink_width) + size_t(col * stop_ink_width / g.width)];
					to = std::max(to, bitmap.buffer[ptrdiff_t(row) * bitmap.pitch + col]);
				}
			pixels = squeezed.data();
			pitch = stop_ink_width;
			g.width = stop_ink_width;
		}
		if(code == stop_code) {
			g.x_offset = 0;
			g.advance = stop_advance;
		}
		if(g.width == 0 || g.height == 0) {
			g.width = 0;
			g.height = 0;
			g.x = pen_x;
			g.y = pen_y;
			glyphs.push_back(g);
			continue;
		}
		if(pen_x + g.width + 1 > out.width) {
			pen_x = 1;
			pen_y += row_height + 1;
			row_height = 0;
		}
		if(pen_y + g.height + 1 > out.height) {
			error = std::string(spec.name) + ": the glyphs do not fit a " + std::to_string(out.width) + " x " +
				std::to_string(out.height) + " sheet";
			ok = false;
			break;
		}
		g.x = pen_x;
		g.y = pen_y;
		for(int row = 0; row < g.height; ++row) {
			auto const* src = pixels + ptrdiff_t(row) * pitch;
			auto* dst = out.alpha.data() + size_t(g.y + row) * size_t(out.width) + size_t(g.x);
			std::copy(src, src + g.width, dst);
		}
		pen_x += g.width + 1;
		row_height = std::max(row_height, g.height);
		glyphs.push_back(g);
	}
	FT_Done_Face(face);
	return ok;
}

std::string description(font_spec const& spec, std::string const& family, std::vector<glyph> const& glyphs) {
	std::string d;
	char line[256];
	std::snprintf(line, sizeof(line),
		"info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
		"spacing=1,1\n",
		family.c_str(), spec.pixel_size);
	d += line;
	std::snprintf(line, sizeof(line), "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", spec.line_height,
		spec.base, spec.sheet_width, spec.sheet_height);
	d += line;
	std::snprintf(line, sizeof(line), "page id=0 file=\"%s.tga\"\n", spec.name);
	d += line;
	std::snprintf(line, sizeof(line), "chars count=%d\n", int(glyphs.size()));
	d += line;
	for(auto const& g : glyphs) {
		std::snprintf(line, sizeof(line),
			"char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=0\n", g.code, g.x,
			g.y, g.width, g.height, g.x_offset, g.y_offset, g.advance);
		d += line;
	}
	std::snprintf(line, sizeof(line), "kernings count=%d\n", int(std::size(kernings)));
	d += line;
	for(auto const& k : kernings) {
		std::snprintf(line, sizeof(line), "kerning first=%d second=%d amount=%d\n", k.first, k.second, k.amount);
		d += line;
	}
	return d;
}

// A run-length encoded true-colour TGA, 32 bits with 8 alpha bits, top row first; every pixel white
// with the sheet's alpha (transparent black where the alpha is 0).
std::string tga(sheet const& s) {
	std::string out;
	auto u8 = [&](int v) { out.push_back(char(uint8_t(v))); };
	auto u16 = [&](int v) {
		u8(v & 0xFF);
		u8((v >> 8) & 0xFF);
	};
	u8(0);  // no image id
	u8(0);  // no colour map
	u8(10); // run-length encoded true colour
	u16(0);
	u16(0);
	u8(0);
	u16(0);
	u16(0);
	u16(s.width);
	u16(s.height);
	u8(32);
	u8(0x28); // 8 alpha bits, top row first
	auto pixel = [&](uint8_t a) {
		uint8_t const c = a == 0 ? 0 : 255;
		u8(c); // blue, green, red, alpha
		u8(c);
		u8(c);
		u8(a);
	};
	for(int y = 0; y < s.height; ++y) {
		auto const* row = s.alpha.data() + size_t(y) * size_t(s.width);
		int i = 0;
		while(i < s.width) {
			int run = 1;
			while(i + run < s.width && run < 128 && row[i + run] == row[i])
				++run;
			if(run > 1) {
				u8(0x80 | (run - 1));
				pixel(row[i]);
				i += run;
				continue;
			}
			// A raw packet up to the next pair of equal pixels (which starts a run).
			int count = 1;
			while(i + count < s.width && count < 128 && !(i + count + 1 < s.width && row[i + count] == row[i + count + 1]))
				++count;
			u8(count - 1);
			for(int k = 0; k < count; ++k)
				pixel(row[i + k]);
			i += count;
		}
	}
	return out;
}

bool write_file(std::filesystem::path const& path, std::string const& bytes) {
	std::ofstream f(path, std::ios::binary | std::ios::trunc);
	f.write(bytes.data(), std::streamsize(bytes.size()));
	return bool(f);
}

} // namespace

int main(int argc, char** argv) {
	if(argc < 2 || argc > 3) {
		std::fprintf(stderr, "usage: make_bitmap_fonts <output folder> [face folder]\n");
		return 2;
	}
	std::filesystem::path const out_folder = argv[1];
	std::filesystem::path const face_folder = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu";
	FT_Library library = nullptr;
	if(FT_Init_FreeType(&library) != 0) {
		std::fprintf(stderr, "make_bitmap_fonts: FreeType does not start\n");
		return 1;
	}
	// Every font is rendered before any file is written: a face that fails leaves the folder as it was.
	struct output {
		std::filesystem::path path;
		std::string bytes;
	};
	std::vector<output> outputs;
	int status = 0;
	for(auto const& spec : fonts) {
		sheet s;
		std::vector<glyph> glyphs;
		std::string family;
		std::string error;
		if(!render_font(library, face_folder / spec.face_file, spec, s, glyphs, family, error)) {
			std::fprintf(stderr, "make_bitmap_fonts: %s\n", error.c_str());
			status = 1;
			break;
		}
		auto const stem = (out_folder / spec.name).string();
		outputs.push_back({ stem + ".fnt", description(spec, family, glyphs) });
		outputs.push_back({ stem + ".tga", tga(s) });
	}
	for(auto const& o : outputs) {
		if(status != 0)
			break;
		if(!write_file(o.path, o.bytes)) {
			std::fprintf(stderr, "make_bitmap_fonts: cannot write %s\n", o.path.string().c_str());
			status = 1;
		}
	}
	FT_Done_FreeType(library);
	return status;
}
