// Bitmap fonts: the GUI-name table, loading from the content roots once, empty records for missing
// files, sheets that are not square, widths with kerning, and hostile descriptions and sheets.
#include "text/bitmap_fonts.hpp"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "parsing/interface/font_ids.hpp"
#include "tests/text/text_world.hpp"

namespace bitmap_fonts_test {

namespace {

using text_test::bytes_of;

TEST(bitmap_font_names, gui_names_map_to_file_base_names) {
	struct name_case {
		char const* gui;
		char const* file;
	};
	name_case const cases[] = {
		{ "Main_14", "garamond_14" }, { "Main_14_eu", "garamond_14" }, { "Main_14_red", "garamond_14_bold" },
		{ "tahoma_60", "mapfont_56" }, { "mapfont_56_small", "pem_22_bl" }, { "ToolTip_Font", "garamond_16" },
		{ "FPS_Font", "Arial14" }, { "tooltip_font", "tooltip_font" }, { "garamond_14", "garamond_14" }, { "", "" },
	};
	for(auto const& c : cases)
		EXPECT_EQ(text::bitmap_font_file_name(c.gui), c.file) << c.gui;
}

TEST(bitmap_font_width, kerning_and_the_pound_sign_rules) {
	text::bitmap_font f;
	auto adv = [&](uint8_t c, int32_t a) { f.glyphs[c].x_advance = a; };
	adv('A', 10);
	adv('V', 20);
	adv('x', 1);
	adv('T', 5);
	adv(0xC2, 3);
	adv(0xA3, 7);
	adv(0xA4, 100);
	adv(0xE9, 9);
	f.kernings[uint16_t('A' << 8 | 'V')] = -2;
	f.kernings[uint16_t('T' << 8 | 0xE9)] = -1;
	struct width_case {
		std::string bytes;
		float width;
	};
	width_case const cases[] = {
		{ "", 0 },
		{ "A", 10 },
		{ "AV", 28 },
		{ "VA", 30 },
		{ "T\xE9", 13 },           // a pair whose second byte is above 0x7F
		{ "x\xC2\xA3", 8 },        // C2 A3 past the first position is one glyph A3
		{ "x\xC2\xA3" "A", 18 },
		{ "\xC2\xA3", 10 },        // at the first position: C2, then A3
		{ "x\xC2", 4 },            // C2 last: itself
		{ "\xA4", 7 },             // A4 draws as A3
	};
	for(auto const& c : cases)
		EXPECT_EQ(text::text_width(f, c.bytes), c.width) << c.bytes;
}

class bitmap_fonts : public text_test::world { };

TEST_F(bitmap_fonts, a_font_id_loads_its_files_once_from_the_content_roots) {
	// Copies in a later root, removed after the first request: the second comes from the cache.
	auto const fixture = test_support::data_path("mini_world/gfx/fonts");
	std::filesystem::create_directories("mod/gfx/fonts");
	for(auto ext : { ".fnt", ".tga" })
		std::filesystem::copy_file(fixture / (std::string("garamond_16") + ext), std::string("mod/gfx/fonts/garamond_16") + ext);
	ASSERT_TRUE(state->file_roots.add_root("mod"));

	auto const id = text::name_to_font_id(*state, "ToolTip_Font");
	auto& f = text::get_bitmap_font(*state, id);
	EXPECT_EQ(f.line_height, 16);
	EXPECT_EQ(f.glyphs['A'].x_advance, 9);
	EXPECT_EQ(f.glyphs[0xE9].x_advance, 9);
	EXPECT_EQ(f.kernings.at(uint16_t('A' << 8 | 'V')), -2);
	EXPECT_EQ(f.texture_width, 256);
	EXPECT_EQ(f.texture_height, 256);
	EXPECT_EQ(f.texture, 0u);
	ASSERT_EQ(f.pixels.size(), size_t(256 * 256 * 4));
	// Glyph 'A' is a letter at its rectangle: its apex inked at the top middle, the top corners beside
	// the apex clear, white ink, and the sheet transparent in the column beside the rectangle.
	auto const& a = f.glyphs['A'];
	ASSERT_GE(a.width, 5);
	ASSERT_GE(a.height, 8);
	auto texel = [&](int x, int y, int channel) { return f.pixels[(size_t(y) * 256 + size_t(x)) * 4 + size_t(channel)]; };
	int apex = 0;
	for(int x = a.x + a.width / 2 - 1; x <= a.x + (a.width + 1) / 2; ++x)
		apex = std::max(apex, int(texel(x, a.y, 3)));
	EXPECT_GE(apex, 160);
	EXPECT_LT(texel(a.x, a.y, 3), 64);
	EXPECT_LT(texel(a.x + a.width - 1, a.y, 3), 64);
	for(int y = a.y; y < a.y + a.height; ++y) {
		EXPECT_EQ(texel(a.x + a.width, y, 3), 0) << y;
		for(int x = a.x; x < a.x + a.width; ++x)
			if(texel(x, y, 3) != 0) {
				EXPECT_EQ(texel(x, y, 0), 255) << x << ", " << y;
			}
	}

	std::filesystem::remove_all("mod");
	EXPECT_EQ(&text::get_bitmap_font(*state, id), &f);
	EXPECT_EQ(f.line_height, 16);
}

TEST_F(bitmap_fonts, a_sheet_taller_or_shorter_than_wide_keeps_both_sizes) {
	auto& f = text::get_bitmap_font(*state, text::name_to_font_id(*state, "FPS_Font"));
	EXPECT_EQ(f.texture_width, 256);
	EXPECT_EQ(f.texture_height, 128);
	EXPECT_EQ(f.glyphs['A'].x_advance, 7);
	// Every glyph rectangle lies inside the sheet.
	for(auto const& g : f.glyphs) {
		EXPECT_LE(g.x + g.width, f.texture_width);
		EXPECT_LE(g.y + g.height, f.texture_height);
	}
}

// Every font that the fixture's and the program's interface files name draws from a sheet of the
// fixture: with the classic-font setting on, a name without files would draw its texts as nothing.
TEST_F(bitmap_fonts, every_font_the_interface_files_name_loads_from_the_fixture) {
	std::set<std::string> names{ "ToolTip_Font", "FPS_Font" };
	std::regex const font_line(R"re([fF]ont\s*=\s*"?([A-Za-z0-9_]+))re");
	for(auto const& folder : { test_support::data_path("mini_world/interface"), text_test::assets_dir() / "interface" }) {
		for(auto const& e : std::filesystem::directory_iterator(folder)) {
			if(e.path().extension() != ".gui")
				continue;
			std::string const text = test_support::read_file(e.path());
			for(std::sregex_iterator it(text.begin(), text.end(), font_line), end; it != end; ++it)
				names.insert((*it)[1].str());
		}
	}
	EXPECT_GE(names.size(), 5u);
	for(auto const& name : names) {
		auto const& f = text::get_bitmap_font(*state, text::name_to_font_id(*state, name));
		EXPECT_GT(f.line_height, 0) << name;
		EXPECT_GT(f.glyphs['A'].x_advance, 0) << name;
		EXPECT_GT(f.glyphs['A'].width, 0) << name;
		EXPECT_GT(f.texture_width, 0) << name;
	}
}

// The fonts of the program's own windows come from its world interface, never from a game's font of
// the same name: the game's vic_18 here is another font (lines 31 high, 'A' 40 wide), the program's is
// 18 high.
TEST_F(bitmap_fonts, the_programs_fonts_are_read_from_its_own_files_beside_a_games_font_of_the_same_name) {
	auto const program = text_test::assets_dir() / "world_interface" / "gfx" / "fonts";
	std::string description = test_support::read_file(program / "vic_18.fnt");
	description = std::regex_replace(description, std::regex("lineHeight=\\d+"), "lineHeight=31");
	auto const a = description.find("xadvance=", description.find("char id=65 "));
	ASSERT_NE(a, std::string::npos);
	description.replace(a, description.find(' ', a) - a, "xadvance=40");
	tmp.write("game/mod/gfx/fonts/vic_18.fnt", description);
	std::filesystem::copy_file(program / "vic_18.tga", "mod/gfx/fonts/vic_18.tga");
	ASSERT_TRUE(state->file_roots.add_root("mod"));

	auto const game = text::name_to_font_id(*state, "vic_18");
	auto const own = text::program_font_id(*state, "vic_18");
	EXPECT_NE(game, own);
	// Size, weight and kind are the name's: only the variant tells them apart.
	EXPECT_EQ(game & 0xFF, own & 0xFF);
	EXPECT_EQ(text::get_bitmap_font(*state, game).line_height, 31);
	EXPECT_EQ(text::get_bitmap_font(*state, game).glyphs['A'].x_advance, 40);
	// Without the program's assets folder the program has no fonts of its own.
	EXPECT_EQ(text::get_bitmap_font(*state, own).line_height, 0);

	text::fonts(*state).bitmap_fonts.clear();
	ASSERT_TRUE(state->file_roots.set_assets_folder(text_test::assets_dir().native()));
	auto const& f = text::get_bitmap_font(*state, own);
	EXPECT_EQ(f.line_height, 18);
	EXPECT_GT(f.glyphs['A'].x_advance, 0);
	EXPECT_NE(f.glyphs['A'].x_advance, 40);
	EXPECT_GT(f.texture_width, 0);
	EXPECT_EQ(text::get_bitmap_font(*state, game).line_height, 31);
}

TEST_F(bitmap_fonts, missing_files_give_an_empty_record) {
	std::filesystem::create_directories("mod/gfx/fonts");
	std::filesystem::copy_file(test_support::data_path("mini_world/gfx/fonts/garamond_14.fnt"), "mod/gfx/fonts/lonely_12.fnt");
	ASSERT_TRUE(state->file_roots.add_root("mod"));
	for(auto name : { "lonely_12", "nothing_here_12" }) {
		auto& f = text::get_bitmap_font(*state, text::name_to_font_id(*state, name));
		EXPECT_EQ(f.line_height, 0) << name;
		EXPECT_EQ(f.glyphs['A'].x_advance, 0) << name;
		EXPECT_EQ(f.texture_width, 0) << name;
		EXPECT_EQ(text::text_width(f, "AV"), 0.0f) << name;
	}
	// An id with no registered name is empty too.
	EXPECT_EQ(text::get_bitmap_font(*state, 0x7777).line_height, 0);
}

TEST(bitmap_font_load, hostile_descriptions_and_sheets) {
	std::string const sheet = test_support::read_file(test_support::data_path("mini_world/gfx/fonts/Arial14.tga"));
	ASSERT_FALSE(sheet.empty());
	struct hostile_case {
		std::string description;
		std::string sheet;
		int32_t line_height;
		int32_t advance_a;
		int32_t sheet_width;
	};
	hostile_case const cases[] = {
		{ "", "", 0, 0, 0 },
		{ std::string("\0\xFF\xFE{{}}=== \"", 12), std::string("\x00\x00\x0A", 3), 0, 0, 0 },
		{ "common lineHeight=99999999999999999999 char id=65 xadvance=-7", sheet, 0, -7, 256 },
		{ "char id=321 xadvance=4", sheet, 0, 4, 256 },        // id 321 is glyph 65
		{ "char id=-191 xadvance=5", sheet, 0, 5, 256 },       // so is -191
		{ "char id=65 xadvance=3 kerning first=65 second=", "not an image", 0, 3, 0 },
		// A cut sheet decodes with the missing bytes as 0: the decoder never reads past the bytes.
		{ "char id=65 xadvance=6 info face=\"unterminated", sheet.substr(0, 40), 0, 6, 256 },
		// Groups are no part of the format: skipped whole.
		{ "lineheight = 12 { char id = 65 xadvance = 2 } }}}", sheet, 12, 0, 256 },
	};
	for(auto const& c : cases) {
		text::bitmap_font f;
		text::load_bitmap_font(f, bytes_of(c.description), bytes_of(c.sheet), text::texture_sink{}, "hostile.fnt");
		EXPECT_EQ(f.line_height, c.line_height) << c.description;
		EXPECT_EQ(f.glyphs['A'].x_advance, c.advance_a) << c.description;
		EXPECT_EQ(f.texture_width, c.sheet_width) << c.description;
		EXPECT_EQ(f.pixels.size(), size_t(f.texture_width) * size_t(f.texture_height) * 4) << c.description;
		(void)text::text_width(f, c.description);
	}
}

} // namespace

} // namespace bitmap_fonts_test
