// The font manager on the CPU sink: faces and metrics, glyph tiles and slots, records shared between
// locales, missing and broken font files, and the upload through a renderer's sink.
#include "text/fonts.hpp"

#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <hb.h>

#include "tests/text/text_world.hpp"

namespace fonts_test {

namespace {

using text_test::bytes_of;
using text_test::read_asset;

// Adds nothing of its own: it names the suite, while state, manager(), make_current and tmp come
// from the world fixture.
class fonts : public text_test::world { };

// Loads one face straight from its bytes, with no locale involved, so the first record gets index
// 0. The pointer checks are ASSERTs because a record without a face has no metrics worth
// comparing.
TEST_F(fonts, a_face_loads_with_metrics_in_atlas_units) {
	auto const i = text::add_font_file(*state, "DejaVuSans.ttf", bytes_of(read_asset("fonts/DejaVuSans.ttf")));
	ASSERT_EQ(i, 0);
	auto& f = manager().fonts[0];
	ASSERT_NE(f.face, nullptr);
	ASSERT_NE(f.hb_font, nullptr);
	ASSERT_NE(f.hb_buffer, nullptr);
	// At 64 pixels per em a Latin face's line is somewhat above 64, its ascender below it.
	EXPECT_GT(f.line_height, 64.0f);
	EXPECT_LT(f.line_height, 100.0f);
	EXPECT_GT(f.ascender, 40.0f);
	EXPECT_LT(f.ascender, 64.0f);
	EXPECT_GT(f.descender, 0.0f);
	// The descender is held as a positive depth, so it is subtracted like the ascender. What is
	// left of the line height is split evenly above and below the text.
	EXPECT_FLOAT_EQ(f.half_line_gap, (f.line_height - f.ascender - f.descender) * 0.5f);
	// Loading the same name again finds the record.
	EXPECT_EQ(text::add_font_file(*state, "DejaVuSans.ttf", bytes_of(read_asset("fonts/DejaVuSans.ttf"))), 0);
	EXPECT_EQ(manager().fonts.size(), 1u);
}

TEST_F(fonts, a_black_square_tile_is_inside_at_its_centre_and_outside_at_its_corners) {
	ASSERT_EQ(text::add_font_file(*state, "DejaVuSans.ttf", bytes_of(read_asset("fonts/DejaVuSans.ttf"))), 0);
	auto& f = manager().fonts[0];
	// U+25A0 is a filled square, so its centre texel must lie inside the shape and the tile's
	// corners outside, whatever the face's style.
	auto const g = f.glyph_of(0x25A0);
	// Index 0 is the face's glyph for characters it lacks. Getting it here would mean that the
	// face has no black square and the test would look at the wrong shape.
	ASSERT_NE(g, 0u);
	f.make_glyph(g);
	auto const& pos = f.glyph_positions.at(g);
	EXPECT_EQ(pos.has_tile, 1);
	EXPECT_EQ(pos.slot, 0);
	EXPECT_GT(pos.advance, 0.0f);
	auto const tile = f.cpu_tile(pos.slot);
	ASSERT_EQ(tile.size(), size_t(text::atlas_tile_bytes));
	// Tiles are 64 by 64 bytes, row by row: row 32, column 32 is byte 2080, and the corners below
	// are bytes 0, 63, 4032 and 4095. The value 128 divides inside from outside.
	EXPECT_GT(tile[32 * 64 + 32], 128);
	for(auto corner : { 0, 63, 63 * 64, 63 * 64 + 63 })
		EXPECT_LT(tile[corner], 128) << corner;
	// The CPU sink: the page is texture 0 and the tile stays here.
	ASSERT_EQ(f.textures.size(), 1u);
	EXPECT_EQ(f.textures[0], 0u);
}

TEST_F(fonts, glyph_zero_has_no_tile_and_the_65th_glyph_opens_a_second_page) {
	ASSERT_EQ(text::add_font_file(*state, "DejaVuSans.ttf", bytes_of(read_asset("fonts/DejaVuSans.ttf"))), 0);
	auto& f = manager().fonts[0];
	// Asking for the advance is enough to create the glyph's record, which at(0) below relies on.
	// Glyph 0 gets a record but takes no slot, so neither the count nor the pages grow.
	EXPECT_EQ(f.glyph_advance(0), 0.0f);
	EXPECT_EQ(f.glyph_positions.at(0).has_tile, 0);
	EXPECT_EQ(f.glyph_count, 0);
	EXPECT_TRUE(f.textures.empty());

	std::vector<uint32_t> glyphs;
	// Collects 65 characters that the face really has, skipping those that map to glyph 0. The
	// counts below also need the glyphs to differ, because a repeated glyph would not take a
	// second slot.
	for(uint32_t c = 'A'; glyphs.size() < 65; ++c) {
		if(auto g = f.glyph_of(c); g != 0)
			glyphs.push_back(g);
	}
	// Each first request for an advance also makes the glyph, so this loop fills slots 0 to 64 in
	// the order of the list.
	for(auto g : glyphs)
		EXPECT_GT(f.glyph_advance(g), 0.0f);
	// A page holds 8 by 8 tiles, slots 0 to 63. Slot 64 is therefore the first tile of page 1, at
	// x 0 and y 0.
	auto const& last = f.glyph_positions.at(glyphs[64]);
	EXPECT_EQ(last.slot, 64);
	EXPECT_EQ(text::slot_page(last.slot), 1u);
	EXPECT_EQ(text::slot_x(last.slot), 0);
	EXPECT_EQ(text::slot_y(last.slot), 0);
	EXPECT_EQ(f.glyph_count, 65);
	EXPECT_EQ(f.textures.size(), 2u);
	EXPECT_EQ(f.cpu_tile(64).size(), size_t(text::atlas_tile_bytes));
	// Asking again makes nothing new.
	f.make_glyph(glyphs[3]);
	EXPECT_EQ(f.glyph_count, 65);
}

TEST_F(fonts, locales_share_records_by_file_name) {
	// The body, header and map fonts are three different files, hence three records. The second
	// locale names the same files and must reuse them, so the count stays at 3 while its resolved
	// indices equal the first locale's.
	auto const a = make_current({ .name = "en-US" });
	EXPECT_EQ(manager().fonts.size(), 3u);
	auto const b = make_current({ .name = "pt_BR" });
	EXPECT_EQ(manager().fonts.size(), 3u);
	auto& loc = state->container.locale;
	EXPECT_EQ(loc.resolved_body_font[a], loc.resolved_body_font[b]);
	EXPECT_EQ(loc.resolved_map_font[a], loc.resolved_map_font[b]);
	EXPECT_NE(loc.resolved_body_font[b], loc.resolved_header_font[b]);
	EXPECT_EQ(state->font_collection.current_locale, b);
	// HarfBuzz hands out one pointer per language, so comparing pointers compares languages.
	// "pt_BR" is cut to "pt" before the lookup; the -1 tells HarfBuzz that the string ends at its
	// null byte.
	EXPECT_EQ(loc.resolved_language[b], hb_language_from_string("pt", -1));
	// Compares addresses, not contents: get_font must return the manager's own record for the
	// current locale, since a copy would not see glyphs made later.
	EXPECT_EQ(&text::get_font(*state, text::font_kind::header), &manager().fonts[loc.resolved_header_font[b]]);
	EXPECT_EQ(text::get_font(*state, text::font_kind::map).file_name, "DejaVuSans-Bold.ttf");
	EXPECT_FALSE(manager().line_break_rules.empty());
}

TEST_F(fonts, missing_and_broken_files_fall_to_the_next_font_or_the_fallback) {
	// A later content root holds a font file that is no font.
	tmp.write("game/mod/assets/fonts/Broken.ttf", "definitely not a font");
	ASSERT_TRUE(state->file_roots.add_root("mod"));
	// Bytes that are no font give -1 and must leave no record behind, or the count of one checked
	// further down would be wrong.
	EXPECT_EQ(text::add_font_file(*state, "Broken.ttf", bytes_of(std::string("junk"))), -1);

	testing::internal::CaptureStderr();
	// Only the header font can be loaded here. The body and map steps each report their failure on
	// stderr, so the capture has to surround this call.
	make_current({ .body = "Broken.ttf", .header = "DejaVuSerif.ttf", .map = "../../etc/passwd" });
	auto const printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("locale body font not found"), std::string::npos);
	EXPECT_NE(printed.find("locale map font not found"), std::string::npos);
	ASSERT_EQ(manager().fonts.size(), 1u);
	// The body kind resolves to the record the header step added after it.
	EXPECT_EQ(&text::get_font(*state, text::font_kind::body), &manager().fonts[0]);
	EXPECT_EQ(text::get_font(*state, text::font_kind::body).file_name, "DejaVuSerif.ttf");
	// Nothing after the map step: the fallback, faceless and per character.
	auto& map = text::get_font(*state, text::font_kind::map);
	// Even without a face the fallback can be asked for an advance: it answers 0 and does not
	// touch the null pointer.
	EXPECT_EQ(map.face, nullptr);
	EXPECT_EQ(map.bitmap_mode, 1);
	EXPECT_EQ(map.glyph_advance(65), 0.0f);
}

TEST_F(fonts, records_take_the_bitmap_setting_when_loaded_and_follow_its_switch) {
	// Set before make_current, because records copy the setting at the moment they are loaded.
	state->user_settings.use_classic_fonts = 1;
	make_current({});
	for(auto const& f : manager().fonts)
		EXPECT_EQ(f.bitmap_mode, 1);
	// One call changes both places that hold the mode: the user setting, for fonts loaded later,
	// and the records already loaded.
	text::set_bitmap_mode(*state, false);
	EXPECT_EQ(state->user_settings.use_classic_fonts, 0);
	for(auto const& f : manager().fonts)
		EXPECT_EQ(f.bitmap_mode, 0);
}

// A sink as the renderer's would be, recording what it is asked to do.
struct recording_sink {
	// Starts at 100 so that a texture made here cannot be mistaken for 0, the value a page has
	// under the CPU sink.
	uint32_t next = 100;
	std::vector<uint32_t> pages;
	std::vector<std::tuple<uint32_t, int32_t, int32_t, uint8_t>> tiles; // page, x, y, centre texel
	std::vector<uint32_t> deleted;

	// The sink carries a bare pointer to this recorder, so the recorder must not move or be
	// destroyed while the sink can still be called. The lambdas capture nothing and reach it
	// through their first argument.
	text::texture_sink sink() {
		text::texture_sink s;
		s.context = this;
		s.make_atlas_page = [](void* c) {
			auto* r = static_cast<recording_sink*>(c);
			r->pages.push_back(r->next);
			return r->next++;
		};
		// Keeps one texel per tile instead of the pointer, which need not outlive the call.
		s.upload_atlas_tile = [](void* c, uint32_t page, int32_t x, int32_t y, uint8_t const* tile) {
			static_cast<recording_sink*>(c)->tiles.emplace_back(page, x, y, tile[32 * 64 + 32]);
		};
		s.make_rgba_texture = [](void* c, uint8_t const*, int32_t, int32_t) { return static_cast<recording_sink*>(c)->next++; };
		s.delete_texture = [](void* c, uint32_t t) { static_cast<recording_sink*>(c)->deleted.push_back(t); };
		return s;
	}
};

TEST_F(fonts, an_installed_sink_uploads_the_kept_tiles_once_and_takes_new_ones_directly) {
	ASSERT_EQ(text::add_font_file(*state, "DejaVuSans.ttf", bytes_of(read_asset("fonts/DejaVuSans.ttf"))), 0);
	auto& f = manager().fonts[0];
	std::vector<uint32_t> glyphs;
	for(uint32_t c = 'a'; glyphs.size() < 66; ++c) {
		if(auto g = f.glyph_of(c); g != 0)
			glyphs.push_back(g);
	}
	// Makes 65 glyphs before any renderer sink exists: page 0 is full and page 1 holds one tile.
	// The 66th glyph is held back for the direct upload.
	for(size_t i = 0; i < 65; ++i)
		f.make_glyph(glyphs[i]);
	// Read before the sink is installed, because installing it empties the kept copies.
	uint8_t const kept_centre = f.cpu_tile(64)[32 * 64 + 32];

	recording_sink rec;
	text::install_texture_sink(*state, rec.sink());
	EXPECT_EQ(rec.pages, (std::vector<uint32_t>{ 100, 101 }));
	EXPECT_EQ(f.textures, (std::vector<uint32_t>{ 100, 101 }));
	ASSERT_EQ(rec.tiles.size(), 65u);
	// Slot 9: page 0, column 1, row 1.
	EXPECT_EQ(std::get<0>(rec.tiles[9]), 100u);
	EXPECT_EQ(std::get<1>(rec.tiles[9]), 64);
	EXPECT_EQ(std::get<2>(rec.tiles[9]), 64);
	EXPECT_EQ(std::get<0>(rec.tiles[64]), 101u);
	EXPECT_EQ(std::get<3>(rec.tiles[64]), kept_centre);
	EXPECT_TRUE(f.cpu_tile(0).empty()); // the copies are dropped

	// Slot 65 is page 1, column 1, row 0. That page already has its texture, so the glyph causes
	// one upload at x 64, y 0 and no new page.
	f.make_glyph(glyphs[65]);
	ASSERT_EQ(rec.tiles.size(), 66u);
	EXPECT_EQ(std::get<0>(rec.tiles[65]), 101u);
	EXPECT_EQ(std::get<1>(rec.tiles[65]), 64);
	EXPECT_EQ(std::get<2>(rec.tiles[65]), 0);
	EXPECT_TRUE(f.cpu_tile(65).empty());

	text::release_textures(*state);
	EXPECT_EQ(rec.deleted, (std::vector<uint32_t>{ 100, 101 }));
	// The page entries are set to 0, not removed, so the list keeps its length of two.
	EXPECT_EQ(f.textures, (std::vector<uint32_t>{ 0, 0 }));
}

} // namespace

} // namespace fonts_test
