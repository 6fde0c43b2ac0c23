// A great power's banner in the diplomacy window drawn with GL, on a copy of the fixture world whose
// masked sprite has the files a game's banner has.
#include <cstdint>
#include <string>

#include "gamerules/nations/nations.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "tests/gui/windows/game_layouts_world.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"

namespace game_layouts_gl_test {

using game_layouts_test::layout_world;

namespace {

// A press on the element under a screen point, as the frame routes it: the root's click probe finds
// the element, which takes the press at the point's place in it. Answers the element pressed.
ui::element* press_at(sys::state& s, int32_t x, int32_t y) {
	auto const hit = s.ui_data.root->hit_test(s, x, y, ui::mouse_probe::click);
	if(hit.under_mouse)
		(void)hit.under_mouse->on_lbutton_down(s, hit.relative_location.x, hit.relative_location.y, sys::key_modifiers::none);
	return hit.under_mouse;
}

// A game's great-power banner: its sprite is a masked flag whose overlay is a frame, clear inside,
// and whose mask is opaque there (the fixture's masked sprite names these two files). The frame
// draws the window first, so its textures are loaded before the press looks at their pixels.
std::string tga(int32_t w, int32_t h, bool frame_only) {
	std::string out(18, '\0');
	out[2] = 2; // uncompressed true colour
	out[12] = char(w & 0xFF);
	out[13] = char(w >> 8);
	out[14] = char(h & 0xFF);
	out[15] = char(h >> 8);
	out[16] = 32;
	out[17] = 0x28; // top-left origin, 8 alpha bits
	for(int32_t y = 0; y < h; ++y)
		for(int32_t x = 0; x < w; ++x) {
			bool const edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
			uint8_t const alpha = !frame_only || edge ? 255 : 0;
			out += char(40);
			out += char(40);
			out += char(160);
			out += char(alpha);
		}
	return out;
}

TEST(game_layouts_gl, a_press_on_a_great_powers_banner_selects_that_nation) {
	GL_TEST_REQUIRE_CONTEXT();
	layout_world w({}, {}, {{"gfx/interface/tree_flag.tga", tga(20, 12, true)}, {"gfx/interface/tree_mask.tga", tga(16, 8, false)}});
	ASSERT_TRUE(w);
	auto& s = w.s();
	test_support::in_folder const here(w.folder.path() / "mini_world");
	ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	ASSERT_TRUE(test_support::start_renderer(s));
	auto* win = dynamic_cast<ui::diplomacy_window*>(ui::open_window(s, ui::window_id::diplomacy));
	ASSERT_NE(win, nullptr);
	ASSERT_GE(s.great_powers.size(), 2u);
	{
		gltest::framebuffer target(1024, 768);
		test_support::draw_frame(s, target, *s.ui_data.root);
	}
	int32_t pressed = 0;
	for(auto* panel : win->gp_panels) {
		auto const gp = nations::get_nth_great_power(s, panel->slot);
		if(!gp)
			continue;
		auto* flag = panel->find_child_by_name(s, "country_flag");
		ASSERT_NE(flag, nullptr);
		// Another nation selected first, then the banner pressed in its middle, inside the frame.
		auto const other = s.great_powers[panel->slot == 0 ? 1 : 0].nation;
		(void)ui::send_up(win, s, ui::diplomacy_select_nation{other});
		ASSERT_EQ(win->selected, other);
		auto const at = ui::absolute_position(s, *flag);
		EXPECT_EQ(press_at(s, at.x + flag->base_data.size_x / 2, at.y + flag->base_data.size_y / 2), flag) << int(panel->slot);
		EXPECT_EQ(win->selected, gp) << int(panel->slot);
		EXPECT_TRUE(win->is_visible());
		++pressed;
	}
	EXPECT_GE(pressed, 2);
	ogl::release_renderer(s);
}

} // namespace

} // namespace game_layouts_gl_test
