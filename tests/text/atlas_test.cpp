// Distance fields and atlas tiles: signs, the border, the sampling of tiles and the clamp of
// infinite distances.
#include "text/atlas.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace atlas_test {

namespace {

constexpr int n = text::glyph_image_size;

std::vector<uint8_t> square_image(int first, int last) {
	std::vector<uint8_t> image(n * n, 0);
	for(int y = first; y <= last; ++y)
		for(int x = first; x <= last; ++x)
			image[y * n + x] = 1;
	return image;
}

TEST(atlas, distance_field_of_a_filled_square) {
	auto const image = square_image(100, 155);
	std::vector<float> d(n * n);
	text::make_distance_field(d.data(), image.data());
	auto at = [&](int x, int y) { return d[y * n + x]; };

	// Both sides of an edge are border pixels.
	EXPECT_EQ(at(100, 128), 0.0f);
	EXPECT_EQ(at(99, 128), 0.0f);
	EXPECT_EQ(at(155, 140), 0.0f);
	EXPECT_EQ(at(156, 140), 0.0f);
	// Inside is negative, outside positive, by the distance to the nearest border pixel.
	EXPECT_NEAR(at(128, 128), -27.0f, 1.0f);
	EXPECT_NEAR(at(110, 128), -10.0f, 0.01f);
	EXPECT_NEAR(at(50, 128), 49.0f, 0.01f);
	EXPECT_NEAR(at(128, 20), 79.0f, 0.01f);
	// Off a corner the distance is Euclidean, not along the axes.
	EXPECT_NEAR(at(89, 89), std::sqrt(10.0f * 10 + 11 * 11), 0.01f); // to (99, 100)
	// The outermost rows and columns are never reached.
	EXPECT_TRUE(std::isinf(at(0, 0)));
	EXPECT_TRUE(std::isinf(at(255, 128)));
	EXPECT_TRUE(std::isinf(at(128, 255)));
	for(int y = 1; y < n - 1; ++y)
		for(int x = 1; x < n - 1; ++x)
			ASSERT_EQ(at(x, y) < 0.0f, image[y * n + x] != 0 && at(x, y) != 0.0f) << x << "," << y;
}

TEST(atlas, tiles_sample_every_fourth_pixel_and_clamp_infinite_distances) {
	std::vector<float> d(n * n);
	std::vector<uint8_t> tile(text::atlas_tile_bytes);

	// Nothing inside: no border, every distance infinite, every texel 0.
	std::vector<uint8_t> empty(n * n, 0);
	text::make_distance_field(d.data(), empty.data());
	text::distance_field_tile(tile.data(), d.data());
	for(auto t : tile)
		ASSERT_EQ(t, 0);
	// Everything inside: -infinity, every texel 255.
	std::vector<uint8_t> full(n * n, 1);
	text::make_distance_field(d.data(), full.data());
	text::distance_field_tile(tile.data(), d.data());
	for(auto t : tile)
		ASSERT_EQ(t, 255);

	// Texel (x, y) reads pixel (4x + 2, 4y + 2): 128 - d * 255 / 256, truncated.
	for(auto& v : d)
		v = 1000.0f;
	d[(4 * 3 + 2) * n + 4 * 5 + 2] = 10.0f;  // texel (5, 3)
	d[(4 * 7 + 2) * n + 4 * 1 + 2] = -10.0f; // texel (1, 7)
	d[(4 * 0 + 2) * n + 4 * 0 + 2] = 0.0f;
	text::distance_field_tile(tile.data(), d.data());
	EXPECT_EQ(tile[3 * 64 + 5], 118); // 128 - 9.96
	EXPECT_EQ(tile[7 * 64 + 1], 137); // 128 + 9.96
	EXPECT_EQ(tile[0], 128);
	EXPECT_EQ(tile[63 * 64 + 63], 0);
}

TEST(atlas, slots_name_a_cell_of_a_page) {
	struct slot_case {
		uint16_t slot;
		uint32_t page;
		int32_t x, y;
	};
	slot_case const cases[] = { { 0, 0, 0, 0 }, { 7, 0, 448, 0 }, { 8, 0, 0, 64 }, { 63, 0, 448, 448 }, { 64, 1, 0, 0 },
		{ 64 + 9, 1, 64, 64 } };
	for(auto const& c : cases) {
		EXPECT_EQ(text::slot_page(c.slot), c.page) << c.slot;
		EXPECT_EQ(text::slot_x(c.slot), c.x) << c.slot;
		EXPECT_EQ(text::slot_y(c.slot), c.y) << c.slot;
	}
}

} // namespace

} // namespace atlas_test
