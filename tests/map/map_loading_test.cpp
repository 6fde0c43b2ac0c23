// The map-loading body on tiny image sets: province ids, mid points, terrain, rivers and the refusals.
#include "map/adjacency.hpp"
#include "core/make_state.hpp"
#include "map/map_images.hpp"
#include "tests/map/map_fixture.hpp"
#include "core/world_map.hpp"
#include "platform/file_system.hpp"

namespace map_loading_test {

namespace {

using map_test::map_world;
using map_test::rgb;

rgb hex(uint32_t v) {
	return rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A PNG in array coordinates (row 0 first), stored with the bottom row on top as the PNG set reads it.
std::string png_of_rows(std::vector<std::vector<rgb>> const& rows) {
	std::vector<rgb> px;
	for(size_t r = rows.size(); r-- > 0;)
		px.insert(px.end(), rows[r].begin(), rows[r].end());
	return map_test::png_bytes(int32_t(rows[0].size()), int32_t(rows.size()), px);
}

class map_loading : public map_world {
protected:
	void run() {
		map::load_map_data(d, ctx);
	}
	map::loading_context ctx = context();
};

TEST(terrain_colour_table, fixed_entries_in_order) {
	auto const t = map::make_color_index_table();
	ASSERT_EQ(t.entries.size(), 65u);
	EXPECT_EQ(t.entries[0], (std::pair<uint32_t, uint8_t>{0xECECEC, 0}));
	EXPECT_EQ(t.entries[8], (std::pair<uint32_t, uint8_t>{0x83D398, 8}));
	EXPECT_EQ(t.entries[63], (std::pair<uint32_t, uint8_t>{0x290B10, 63}));
	EXPECT_EQ(t.entries[64], (std::pair<uint32_t, uint8_t>{0xFFFFFF, 255}));
	EXPECT_EQ(t.index_by_colour.size(), 65u);
}

TEST(river_classes, of_png_colours) {
	EXPECT_EQ(map::river_class_of_colour(0, 200, 0), 0);
	EXPECT_EQ(map::river_class_of_colour(200, 0, 0), 1);
	EXPECT_EQ(map::river_class_of_colour(0, 0, 255), 2);
	EXPECT_EQ(map::river_class_of_colour(255, 255, 255), 255);
}

TEST_F(map_loading, png_set_gives_ids_mid_points_terrain_and_river_crossings) {
	provinces(10, 10); // 10 ('A') is sea; 3 has no pixel
	write_png_grid("bramo_provinces.png", {"11AA", "112A", "1222"});
	rgb const t5 = hex(0x565656), t8 = hex(0x98D383), t9 = hex(0x86BF5C), t20 = hex(0x25607E);
	rgb const white = hex(0xFFFFFF), stray = hex(0x123457);
	write_map_file("bramo_terrain.png", png_of_rows({
		{t8, t8, t20, t20},
		{t8, stray, white, t9}, // stray: its left neighbour wins over the pixel above it (t20)
		{t9, t20, t20, t5},
	}));
	rgb const land = hex(0xFFFFFF), river = hex(0x0000FF);
	write_map_file("bramo_rivers.png", png_of_rows({{land, river, land, land}, {land, land, land, land}, {land, land, land, land}}));
	write_map_file("terrain.bmp", "BM garbage that must not be read");
	run();

	EXPECT_TRUE(ctx.png_map_images);
	EXPECT_TRUE(ctx.report.accumulated_errors.empty()) << ctx.report.accumulated_errors;
	ASSERT_EQ(d.size_x, 4u);
	ASSERT_EQ(d.size_y, 3u);
	EXPECT_EQ(d.province_id_map, (std::vector<uint16_t>{1, 1, 10, 10, 1, 1, 2, 10, 1, 2, 2, 2}));

	EXPECT_EQ(mid_point(1), glm::vec2(0, 0)); // (2 / 5, 4 / 5) truncated
	EXPECT_EQ(mid_point(2), glm::vec2(2, 1)); // (8 / 4, 7 / 4)
	EXPECT_EQ(mid_point(10), glm::vec2(2, 0));
	EXPECT_EQ(mid_point(3), glm::vec2(0, 0)); // no pixel

	EXPECT_EQ(d.terrain_id_by_pixel, (std::vector<uint8_t>{8, 8, 255, 255, 8, 8, 5, 255, 9, 20, 20, 5}));
	// Province 2: two pixels of 5 and two of 20; the higher index wins the tie.
	EXPECT_EQ(d.dominant_terrain_by_province[2], 20);
	EXPECT_EQ(d.land_pixels_by_province[2], 4u);
	EXPECT_EQ(d.dominant_terrain_by_province[1], 8);
	EXPECT_EQ(d.land_pixels_by_province[1], 5u);
	EXPECT_EQ(d.dominant_terrain_by_province[10], 64); // sea: no land pixel
	EXPECT_EQ(d.land_pixels_by_province[10], 1u);
	EXPECT_EQ(d.dominant_terrain_by_province[0], 0);

	// The river pixel at (1, 0) lies on the lines 1-2 and 1-10, not on 2-10.
	EXPECT_EQ(type_of(1, 2), map::adjacency_type::river_crossing);
	EXPECT_EQ(type_of(1, 10), map::adjacency_type::river_crossing);
	EXPECT_EQ(type_of(2, 10), 0);
	EXPECT_FALSE(d.border_records.empty());
	EXPECT_FALSE(d.coastal_counts.empty());
}

TEST_F(map_loading, terrain_without_a_table_colour_nearby_takes_the_nearest_colour) {
	provinces(1, 0);
	write_png_grid("bramo_provinces.png", {"11", "11"});
	rgb const near8 = hex(0x99D484);
	write_map_file("bramo_terrain.png", png_of_rows({{near8, near8}, {near8, near8}}));
	run();
	EXPECT_EQ(d.terrain_id_by_pixel, (std::vector<uint8_t>(4, 8)));
}

TEST_F(map_loading, a_terrain_image_of_another_size_leaves_land_at_the_default) {
	provinces(1, 0);
	write_png_grid("bramo_provinces.png", {"11", "11"});
	write_png_grid("bramo_terrain.png", {"111", "111"});
	run();
	EXPECT_EQ(d.terrain_id_by_pixel, (std::vector<uint8_t>(4, 5)));
	EXPECT_NE(ctx.report.accumulated_errors.find("bramo_terrain.png"), std::string::npos);
	EXPECT_FALSE(ctx.report.fatal);
}

TEST_F(map_loading, bitmap_set_pads_the_picture_and_reads_the_8_bit_terrain) {
	provinces(2, 0);
	// Ten picture rows: five of province 1 over five of province 2, top row first.
	std::vector<std::string> picture_top_first(5, "1111");
	picture_top_first.insert(picture_top_first.end(), 5, "2222");
	std::vector<std::string> bottom_first(picture_top_first.rbegin(), picture_top_first.rend());
	auto const px = map_test::grid_pixels_bottom_up(bottom_first);
	std::vector<uint8_t> rgb_bytes;
	for(auto const& p : px)
		rgb_bytes.insert(rgb_bytes.end(), {p.r, p.g, p.b});
	std::string provinces_bmp;
	stbi_write_bmp_to_func(
		[](void* c, void* data, int size) { static_cast<std::string*>(c)->append(static_cast<char*>(data), size_t(size)); },
		&provinces_bmp, 4, 10, 3, rgb_bytes.data());
	write_map_file("provinces.bmp", provinces_bmp);
	// terrain.bmp: 8-bit, bottom row first; one pixel of index 200 in the picture's bottom row.
	std::string terrain = "BM";
	auto put32 = [&](uint32_t v) {
		for(int i = 0; i < 4; ++i)
			terrain.push_back(char(v >> (8 * i)));
	};
	put32(0), put32(0), put32(54), put32(40), put32(4), put32(10), put32(0x00080001), put32(0);
	terrain.append(54 - terrain.size(), '\0');
	std::string pixels(40, '\x07');
	pixels[0] = char(200);
	write_map_file("terrain.bmp", terrain + pixels);
	run();

	EXPECT_FALSE(ctx.png_map_images);
	EXPECT_TRUE(ctx.report.accumulated_errors.empty()) << ctx.report.accumulated_errors;
	ASSERT_EQ(d.size_x, 4u);
	ASSERT_EQ(d.size_y, 13u); // trunc(10 x 1.3)
	// One row of no province above the picture (three fifths of three), two below.
	for(uint32_t y = 0; y < 13; ++y) {
		uint16_t const expected = y == 0 || y > 10 ? 0 : (y <= 5 ? 1 : 2);
		EXPECT_EQ(d.province_id_map[y * 4], expected) << "row " << y;
	}
	EXPECT_EQ(mid_point(1), glm::vec2(1, 3));
	EXPECT_EQ(mid_point(2), glm::vec2(1, 8));
	// The bitmap's first row lands on the picture's bottom row (map row 10).
	EXPECT_EQ(d.terrain_id_by_pixel[0 + 10 * 4], 5);
	EXPECT_EQ(d.terrain_id_by_pixel[1 + 10 * 4], 7);
	EXPECT_EQ(d.terrain_id_by_pixel[0], 255); // no province
	EXPECT_TRUE(row_of(1, 2));
}

TEST_F(map_loading, unusable_province_images_build_nothing) {
	struct refusal {
		char const* name;
		char const* file;
		std::string bytes;
		bool reported;
	};
	refusal const cases[] = {
		{"no province image", "other.png", map_test::png_bytes(2, 2, std::vector<rgb>(4)), false},
		{"one pixel wide", "bramo_provinces.png", map_test::png_bytes(1, 5, std::vector<rgb>(5)), true},
		{"one pixel high", "provinces.bmp", map_test::png_bytes(5, 1, std::vector<rgb>(5)), true},
		{"not an image", "bramo_provinces.png", "not an image at all", true},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		test_support::temp_dir folder;
		ASSERT_EQ(chdir(folder.path().c_str()), 0);
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.add_root("."));
		provinces(2, 0);
		folder.write("map/" + std::string(tc.file), tc.bytes);
		d = map::world_map{};
		map::loading_context c{*state, colours};
		map::load_map_data(d, c);
		EXPECT_EQ(d.size_x, 0u);
		EXPECT_TRUE(d.province_id_map.empty());
		EXPECT_EQ(state->container.province_adjacency_size(), 0u);
		EXPECT_EQ(c.report.accumulated_errors.empty(), !tc.reported);
		EXPECT_FALSE(c.report.fatal);
		ASSERT_EQ(chdir(previous.c_str()), 0);
	}
}

TEST_F(map_loading, an_unknown_bitmap_type_is_a_fatal_report_of_the_build) {
	provinces(1, 0);
	std::string provinces_bmp;
	std::vector<uint8_t> rgb_bytes(2 * 2 * 3, 0);
	for(size_t i = 0; i < 4; ++i) {
		uint32_t const c = map_test::colour_of(1);
		rgb_bytes[i * 3] = uint8_t(c), rgb_bytes[i * 3 + 1] = uint8_t(c >> 8), rgb_bytes[i * 3 + 2] = uint8_t(c >> 16);
	}
	stbi_write_bmp_to_func(
		[](void* c, void* data, int size) { static_cast<std::string*>(c)->append(static_cast<char*>(data), size_t(size)); },
		&provinces_bmp, 2, 2, 3, rgb_bytes.data());
	write_map_file("provinces.bmp", provinces_bmp);
	std::string rivers = provinces_bmp;
	rivers[14] = 56; // an information header size no reader knows
	write_map_file("rivers.bmp", rivers);
	run();
	EXPECT_EQ(d.size_x, 2u);
	EXPECT_TRUE(ctx.report.fatal);
	EXPECT_NE(ctx.report.accumulated_errors.find("unknown map bitmap type"), std::string::npos);
	EXPECT_NE(ctx.report.accumulated_errors.find("rivers.bmp"), std::string::npos);
}

// A large map of one province's pixels, without images: what the per-pixel passes read.
struct large_map {
	std::unique_ptr<sys::state> state = sys::make_state();
	map::colour_to_province_map colours;
	map::loading_context ctx{*state, colours};
	map::world_map d;

	large_map(uint32_t provinces, uint32_t width, uint32_t height) {
		EXPECT_TRUE(state->container.province_resize(provinces));
		d.size_x = width;
		d.size_y = height;
		d.province_id_map.assign(size_t(width) * height, 1);
	}
};

TEST(mid_points, sums_of_a_full_size_map_do_not_overflow) {
	large_map m(1, 5616, 2808);
	map::compute_province_mid_points(m.d, m.ctx);
	EXPECT_EQ(m.state->container.province.mid_point[dcon::province_id{1}], glm::vec2(2807, 1403));
}

// A map of more than one counting part (2^20 pixels each): province 2 straddles the first boundary,
// where its first part holds 600 pixels of terrain 3 and 400 of terrain 7, its second 600 more of
// terrain 7; only the parts added give 7 over 1,600 pixels. Province 1 fills the rest with terrain 4,
// past the last whole part.
TEST(province_terrain, the_counts_of_every_part_of_a_large_map_are_added) {
	large_map m(2, 1500, 800);
	auto& d = m.d;
	size_t const total = size_t(d.size_x) * d.size_y;
	size_t const boundary = size_t(1) << 20;
	d.terrain_id_by_pixel.assign(total, 4);
	for(size_t i = boundary - 1000; i < boundary + 600; ++i) {
		d.province_id_map[i] = 2;
		d.terrain_id_by_pixel[i] = i < boundary - 400 ? 3 : 7;
	}
	map::compute_province_terrain(d, m.ctx);
	EXPECT_EQ(d.dominant_terrain_by_province[2], 7);
	EXPECT_EQ(d.land_pixels_by_province[2], 1600u);
	EXPECT_EQ(d.dominant_terrain_by_province[1], 4);
	EXPECT_EQ(d.land_pixels_by_province[1], uint32_t(total - 1600));
}

} // namespace

} // namespace map_loading_test
