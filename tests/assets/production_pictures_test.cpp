// The production window's factory entry pictures as the program writes them: where a picture's
// colour or fill is what it tells the player (a lack is red, the gauge fills with employment, a
// profit is green and a loss red, reopen green and close red), the pixels say so.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "graphics/dds.hpp"
#include "tests/support/libraries.hpp"

namespace production_pictures_test {

namespace {

struct rgba {
	uint8_t r, g, b, a;
};

// A strip of frames side by side, read from the build's generated textures.
struct strip {
	int32_t width = 0;
	int32_t height = 0;
	int32_t frames = 1;
	std::vector<uint8_t> pixels; // RGBA, the top row first

	[[nodiscard]] rgba at(int32_t frame, int32_t x, int32_t y) const {
		size_t const i = (size_t(y) * size_t(width) + size_t(frame * (width / frames) + x)) * 4;
		return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
	}
	// The opaque pixels of a frame that pass the test.
	template<typename F>
	[[nodiscard]] int32_t count(int32_t frame, F&& test) const {
		int32_t n = 0;
		for(int32_t y = 0; y < height; ++y)
			for(int32_t x = 0; x < width / frames; ++x) {
				auto const p = at(frame, x, y);
				n += p.a > 128 && test(p) ? 1 : 0;
			}
		return n;
	}
};

strip read_strip(std::string const& name, int32_t frames) {
	auto const bytes = test_support::read_file(std::filesystem::path(ENGINE_TEST_ASSETS_DIR) / "gfx" / name);
	auto const parsed = ogl::parse_dds(bytes.data(), bytes.size());
	strip s;
	if(!parsed.ok() || parsed.layout.converted_pixel_size() != 4)
		return s;
	s.width = parsed.layout.width;
	s.height = parsed.layout.height;
	s.frames = frames;
	s.pixels = ogl::convert_dds_levels(parsed.layout, bytes.data());
	s.pixels.resize(size_t(s.width) * size_t(s.height) * 4);
	return s;
}

bool red(rgba p) noexcept {
	return p.r > p.g + 80 && p.r > p.b + 80;
}
bool green(rgba p) noexcept {
	return p.g > p.r + 50 && p.g > p.b + 50;
}
bool dark(rgba p) noexcept {
	return p.r < 70 && p.g < 70 && p.b < 70;
}

TEST(production_pictures, the_marks_say_what_they_mean_in_their_colours) {
	auto const lack = read_strip("bramo_prod_input_lack.dds", 1);
	ASSERT_EQ(lack.width, 8);
	EXPECT_GT(2 * lack.count(0, red), lack.count(0, [](rgba) { return true; })) << "a lack mark is mostly red";

	// Which frames show green and which red: income 0 a profit, 1 a loss, 2 neither; reopen (0)
	// starts in green, close (1) stops in red; a subsidised button (1) shows a green check.
	struct coloured {
		char const* file;
		int32_t frames, width, frame;
		bool green, red;
	};
	coloured const marks[] = {{"bramo_prod_income.dds", 3, 36, 0, true, false}, {"bramo_prod_income.dds", 3, 36, 1, false, true},
		{"bramo_prod_income.dds", 3, 36, 2, false, false}, {"bramo_prod_open_close.dds", 2, 32, 0, true, false},
		{"bramo_prod_open_close.dds", 2, 32, 1, false, true}, {"bramo_prod_subsidise.dds", 2, 32, 0, false, false},
		{"bramo_prod_subsidise.dds", 2, 32, 1, true, false}};
	for(auto const& m : marks) {
		auto const picture = read_strip(m.file, m.frames);
		ASSERT_EQ(picture.width, m.width) << m.file;
		EXPECT_EQ(picture.count(m.frame, green) > 0, m.green) << m.file << " " << m.frame;
		EXPECT_EQ(picture.count(m.frame, red) > 0, m.red) << m.file << " " << m.frame;
	}
}

TEST(production_pictures, the_gauge_and_the_priority_fill_with_their_frames) {
	// Frame f: f tenths employed; each tenth fills more of the bar.
	auto const gauge = read_strip("bramo_prod_employment.dds", 11);
	ASSERT_EQ(gauge.width, 26 * 11);
	EXPECT_EQ(gauge.count(0, green), 0);
	for(int32_t f = 1; f < 11; ++f)
		EXPECT_GT(gauge.count(f, green), gauge.count(f - 1, green)) << f;
	// Priority f: more bars inked with each step.
	auto const priority = read_strip("bramo_prod_priority.dds", 4);
	ASSERT_EQ(priority.width, 64);
	for(int32_t f = 1; f < 4; ++f)
		EXPECT_GT(priority.count(f, dark), priority.count(f - 1, dark)) << f;
}

TEST(production_pictures, the_panel_is_dark_for_light_text_and_the_bars_tell_their_kinds_apart) {
	auto const panel = read_strip("bramo_prod_factory_bg.dds", 1);
	ASSERT_EQ(panel.width, 100);
	ASSERT_EQ(panel.height, 60);
	EXPECT_EQ(panel.count(0, [](rgba) { return true; }), 100 * 60) << "opaque everywhere";
	for(auto [x, y] : {std::pair{50, 10}, std::pair{50, 30}, std::pair{10, 50}}) {
		auto const p = panel.at(0, x, y);
		EXPECT_TRUE(p.r < 90 && p.g < 90 && p.b < 90) << x << "," << y;
	}
	auto const rim = panel.at(0, 0, 30);
	EXPECT_GT(rim.r, panel.at(0, 50, 30).r + 60) << "a rim lighter than the face";

	auto const build = read_strip("bramo_prod_build_progress.dds", 1);
	auto const upgrade = read_strip("bramo_prod_upgrade_progress.dds", 1);
	auto const empty = read_strip("bramo_prod_progress_empty.dds", 1);
	ASSERT_TRUE(build.width == 94 && upgrade.width == 94 && empty.width == 94);
	auto const b = build.at(0, 47, 2);
	auto const u = upgrade.at(0, 47, 2);
	EXPECT_TRUE(b.r > 200 && b.g > 150 && b.b < 100) << "a construction fills in gold";
	EXPECT_TRUE(u.b > u.r + 80) << "an upgrade fills in blue";
	EXPECT_TRUE(dark(empty.at(0, 47, 2))) << "the rest is dark";
}

} // namespace

} // namespace production_pictures_test
