// The province view and the unit windows of a generated world, drawn as the program draws them and
// read back: no pixel inside them shows either colour of the stand-in square the world's mini icon
// is (red in its first frame, blue in its second). A flag's inside shows a nation's flag, which may be
// any colour, so only its rim is read there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gui/elements/flags.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/window_registry.hpp"
#include "queries/province_kinds.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"
#include "tests/support/listed.hpp"
#include "tests/support/placed_army.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace window_pictures_gl_test {

namespace {

// The distinct colours of an uncompressed 32-bit DDS file (its pixels stored B, G, R, A after the
// 128-byte header): the stand-in's own colours, read from the file the world ships.
std::vector<gltest::rgba> colours_of_dds(std::filesystem::path const& file) {
	auto const bytes = test_support::read_file(file);
	std::set<uint32_t> seen;
	std::vector<gltest::rgba> out;
	for(size_t i = 128; i + 4 <= bytes.size(); i += 4) {
		gltest::rgba const c{uint8_t(bytes[i + 2]), uint8_t(bytes[i + 1]), uint8_t(bytes[i]), 255};
		if(seen.insert(uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16).second)
			out.push_back(c);
	}
	return out;
}

struct box {
	int x0, y0, x1, y1; // half open
	[[nodiscard]] bool holds(int x, int y) const noexcept {
		return x >= x0 && y >= y0 && x < x1 && y < y1;
	}
};

// The insides of the shown flags under `e`, 2 pixels in from their boxes' edges.
void flag_insides(sys::state& s, ui::element& e, std::vector<box>& out) {
	if(!e.is_visible())
		return;
	if(dynamic_cast<ui::flag_button*>(&e)) {
		auto const at = ui::absolute_position(s, e);
		out.push_back(box{at.x + 2, at.y + 2, at.x + e.base_data.size_x - 2, at.y + e.base_data.size_y - 2});
		return;
	}
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		flag_insides(s, *child, out);
}

// The pixels of the window's box, outside its flags' insides, within 10 of a stand-in colour.
std::vector<std::string> stand_in_pixels(sys::state& s, ui::element& window, gltest::framebuffer const& target,
		std::vector<gltest::rgba> const& stand_in) {
	std::vector<box> flags;
	flag_insides(s, window, flags);
	auto const at = ui::absolute_position(s, window);
	std::vector<std::string> found;
	int count = 0;
	for(int y = std::max(0, int(at.y)); y < std::min(target.height(), at.y + window.base_data.size_y); ++y)
		for(int x = std::max(0, int(at.x)); x < std::min(target.width(), at.x + window.base_data.size_x); ++x) {
			bool in_flag = false;
			for(auto const& f : flags)
				in_flag = in_flag || f.holds(x, y);
			if(in_flag)
				continue;
			for(auto const& c : stand_in)
				if(gltest::near(target.pixel(x, y), c, 10)) {
					if(++count <= 5)
						found.push_back(std::to_string(x) + "," + std::to_string(y));
					break;
				}
		}
	if(count > 5)
		found.push_back("... " + std::to_string(count) + " in all");
	return found;
}

TEST(window_pictures_gl, the_province_view_and_the_unit_windows_of_a_generated_world_draw_no_stand_in_square) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	auto const stand_in = colours_of_dds(folder.path() / "gfx/interface/mini_icon.dds");
	ASSERT_EQ(stand_in.size(), 2u) << "the stand-in is no longer a red and a blue frame";

	test_support::gl_world w(folder.path());
	ASSERT_TRUE(w.start_as_program());
	auto& s = w.s();
	auto& c = s.container;
	s.window_size.x_size = w.width;
	s.window_size.y_size = w.height;
	s.mouse_state.mouse_x = -10000;
	s.mouse_state.mouse_y = -10000;
	auto const player = s.local_player_nation;
	ASSERT_TRUE(player);
	auto const home = c.nation.capital[player];
	ASSERT_TRUE(home);

	auto check = [&](ui::window_id id, std::string const& what) {
		ui::scene_root(s)->dispatch_update(s);
		auto* window = ui::window_of(s, id);
		ASSERT_NE(window, nullptr) << what;
		ASSERT_TRUE(window->is_visible()) << what;
		gltest::framebuffer target(w.width, w.height);
		w.draw(target);
		test_support::write_png_if_asked(target, "BRAMO_TEST_PNG", "_" + what + ".png");
		auto const found = stand_in_pixels(s, *window, target, stand_in);
		EXPECT_TRUE(found.empty()) << what << " shows the stand-in's colours at " << test_support::listed(found);
	};

	// The province view on the player's capital, as a click on it shows it.
	ui::set_selected_province(s, home);
	check(ui::window_id::province, "province_view");
	ui::set_selected_province(s, dcon::province_id{});

	// Two armies of the player at its capital: one selected shows its unit window, both the window of
	// several units.
	auto const first = test_support::placed_army(s, player, home);
	auto const second = test_support::placed_army(s, player, home);
	s.selected_armies = {first};
	ui::ingame_on_selection_update(s);
	check(ui::window_id::army_status, "army_status");
	s.selected_armies = {first, second};
	ui::ingame_on_selection_update(s);
	check(ui::window_id::multi_unit, "multi_unit");
}

} // namespace

} // namespace window_pictures_gl_test
