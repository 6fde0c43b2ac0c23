// The in-game interface's buttons stand clear of the map's edge-scrolling band: while the pointer
// rests within 2 % of an edge of the window the map scrolls, so a button there cannot be pressed
// without the map moving under the player.
#include <gtest/gtest.h>

#include <string>

#include "gui/elements/buttons.hpp"
#include "gui/frame/ingame_root.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/generated_window_world.hpp"
#include "tests/support/window_world.hpp"

namespace map_edge_test {

namespace {

using test_support::for_each_shown;

// The buttons of the in-game scene as it opens, at a window of the size given, whose middle lies in
// the band (the map scrolls when the pointer is under 2 % of the width from the left or right edge,
// or of the height from the top or bottom).
std::string buttons_in_the_band(test_support::window_world& w, int32_t width, int32_t height) {
	auto& s = w.s();
	auto* root = ui::scene_root(s);
	root->base_data.size_x = int16_t(width);
	root->base_data.size_y = int16_t(height);
	std::string found;
	for_each_shown(*root, [&](ui::element& e) {
		if(!dynamic_cast<ui::button*>(&e) || e.base_data.size_x <= 0 || e.base_data.size_y <= 0)
			return;
		auto const at = ui::absolute_position(s, e);
		float const fx = float(at.x + e.base_data.size_x / 2) / float(width);
		float const fy = float(at.y + e.base_data.size_y / 2) / float(height);
		if(fx < 0.02f || fx > 0.98f || fy < 0.02f || fy > 0.98f)
			found += "\n  " + std::string(s.to_string_view(dcon::text_key(e.base_data.name))) + " at (" + std::to_string(at.x) + ", " +
					std::to_string(at.y) + ")";
	});
	return found;
}

void expect_clear_of_the_band(test_support::window_world& w) {
	ASSERT_TRUE(w);
	// The in-game interface as the program builds it once a game is chosen.
	ui::build_ingame_ui(w.s());
	ASSERT_NE(ui::window_of(w.s(), ui::window_id::topbar), nullptr);
	// The program's first window, a small laptop's screen and a common desktop's.
	for(auto const& [width, height] : {std::pair{1024, 780}, std::pair{1366, 768}, std::pair{1920, 1080}}) {
		auto const found = buttons_in_the_band(w, width, height);
		EXPECT_TRUE(found.empty()) << width << "x" << height << ":" << found;
	}
}

TEST(map_edge, the_fixture_worlds_buttons_stand_clear_of_the_edge_scrolling_band) {
	test_support::window_world w;
	expect_clear_of_the_band(w);
}

TEST(map_edge, a_generated_worlds_buttons_stand_clear_of_the_edge_scrolling_band) {
	test_support::generated_window_world world;
	ASSERT_TRUE(world.generated) << world.error;
	auto& w = world.world;
	expect_clear_of_the_band(w);
}

} // namespace

} // namespace map_edge_test
