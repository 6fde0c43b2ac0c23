// The windows' pictures as the program writes them, the production window's factory entry first:
// where a picture's colour or fill is what it tells the player (a lack is red, the gauge fills with
// employment, a profit is green and a loss red, reopen green and close red; no focus is an empty
// ring, a nation's standing a rim around a flag that shows through), the pixels say so.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

TEST(window_pictures, no_focus_is_an_empty_ring_and_a_focus_wears_the_foci_windows_hue) {
	auto const focus = read_strip("bramo_focus.dds", 8);
	auto const foci = read_strip("bramo_national_foci.dds", 16);
	ASSERT_EQ(focus.width, 20 * 8);
	ASSERT_EQ(foci.width, 32 * 16);
	EXPECT_LT(focus.at(0, 10, 10).a, 30) << "no focus: nothing in the ring's middle";
	for(int32_t f = 1; f < 8; ++f) {
		auto const mine = focus.at(f, 10, 10);
		auto const theirs = foci.at(f, 16, 16);
		EXPECT_GT(mine.a, 200) << f;
		EXPECT_TRUE(std::abs(mine.r - theirs.r) < 12 && std::abs(mine.g - theirs.g) < 12 && std::abs(mine.b - theirs.b) < 12)
			<< "the focus of icon " << f + 1 << " in another hue than the foci window's";
	}
}

TEST(window_pictures, the_standing_rims_a_flag_that_shows_through) {
	auto const status = read_strip("bramo_nation_status.dds", 4);
	ASSERT_EQ(status.width, 20 * 4);
	ASSERT_EQ(status.height, 12);
	for(int32_t f = 0; f < 4; ++f) {
		EXPECT_EQ(status.at(f, 10, 6).a, 0) << f;
		EXPECT_EQ(status.at(f, 5, 6).a, 0) << f;
	}
	auto const gold = status.at(0, 10, 1);
	auto const silver = status.at(1, 10, 1);
	EXPECT_TRUE(gold.a > 200 && gold.r > 200 && gold.b < 120) << "a great power's rim is gold";
	EXPECT_TRUE(silver.a > 200 && silver.r > 170 && std::abs(silver.r - silver.b) < 30) << "a secondary power's rim is silver";
	EXPECT_GT(status.count(2, dark), status.count(3, dark)) << "the civilised rim is whole, the rest's dashed";
}

TEST(window_pictures, rebels_fly_red_and_the_two_movements_differ) {
	auto const rebels = read_strip("bramo_rebel_types.dds", 8);
	ASSERT_EQ(rebels.width, 16 * 8);
	for(int32_t f = 0; f < 8; ++f)
		EXPECT_GT(rebels.count(f, red), 30) << f;
	auto const social = read_strip("bramo_movement_social.dds", 16);
	auto const political = read_strip("bramo_movement_political.dds", 16);
	ASSERT_TRUE(social.width == 16 * 16 && political.width == 16 * 16);
	int32_t differing = 0;
	for(int32_t y = 0; y < 16; ++y)
		for(int32_t x = 0; x < 16; ++x)
			differing += social.at(0, x, y).r != political.at(0, x, y).r ? 1 : 0;
	EXPECT_GT(differing, 20) << "a social and a political movement look alike";
	// Neighbouring issues' rims differ in hue.
	for(int32_t f = 1; f < 16; ++f) {
		auto const a = social.at(f - 1, 8, 1);
		auto const b = social.at(f, 8, 1);
		EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 60) << f;
	}
}

TEST(window_pictures, the_backdrop_dims_the_map_and_the_outliner_switch_lights_when_open) {
	// The dark panel stays near black inside its light rim: coloured texts were made to read on it.
	auto const panel = read_strip("bramo_dark_panel.dds", 1);
	ASSERT_EQ(panel.width, 16);
	auto const inside = panel.at(0, 8, 8);
	EXPECT_TRUE(inside.r < 12 && inside.g < 12 && inside.b < 12);
	EXPECT_GT(panel.at(0, 0, 8).r, 120);
	auto const backdrop = read_strip("bramo_backdrop.dds", 1);
	ASSERT_GT(backdrop.width, 0);
	auto const p = backdrop.at(0, 0, 0);
	EXPECT_TRUE(p.a > 150 && p.a < 255) << "dimmed, not hidden";
	EXPECT_TRUE(dark(p));
	auto const button = read_strip("bramo_outliner_button.dds", 2);
	ASSERT_EQ(button.width, 48);
	auto const gold = [](rgba q) { return q.r > 200 && q.g > 150 && q.b < 100; };
	EXPECT_EQ(button.count(0, gold), 0);
	EXPECT_GT(button.count(1, gold), 20);
}

// The building rows' expand button carries the special rows' on and off in white: its face is dark
// and its hammer muted, no pixel near white.
TEST(window_pictures, the_expand_button_leaves_room_for_white_writing) {
	auto const expand = read_strip("bramo_button_expand.dds", 1);
	ASSERT_EQ(expand.width, 24);
	auto const face = expand.at(0, 5, 20);
	EXPECT_LT(int32_t(face.r) + face.g + face.b, 3 * 120);
	EXPECT_EQ(expand.count(0, [](rgba q) { return q.r > 215 && q.g > 215 && q.b > 215; }), 0);
	EXPECT_GT(expand.count(0, [](rgba q) { return q.r > 100 && q.r > q.b + 40; }), 15) << "a hammer";
}

} // namespace

} // namespace production_pictures_test
