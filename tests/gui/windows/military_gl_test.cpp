// The military window, the outliner, a battle window and an end-of-combat popup drawn with GL on the
// fixture world: each stands where its layout puts it and draws only what it shows.
#include <cstdlib>
#include <string>

#include "graphics/renderer.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/framework/renderer_textures.hpp"
#include "gui/windows/military/battle_window.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "gui/windows/military/outliner_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"

namespace military_gl_test {

namespace {

using gltest::rgba;

struct drawn_world : test_support::window_world {
	static constexpr int width = 1024;
	static constexpr int height = 768;

	bool start() {
		auto& st = s();
		if(!st.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR))
			return false;
		text::set_bitmap_mode(st, false);
		text::start_locale(st);
		st.user_settings.antialias_level = 0;
		ogl::init_renderer(st);
		ui::install_renderer_texture_queries(st);
		return st.gl_data.ui_program != 0;
	}
	void draw(gltest::framebuffer& target, std::string_view name) {
		target.bind();
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		ogl::begin_interface_pass(s(), width, height);
		s().ui_data.root->dispatch_render(s(), 0, 0);
		if(auto const* out = std::getenv("BRAMO_TEST_PNG"))
			(void)target.write_png(std::string(out) + "_" + std::string(name) + ".png");
	}
};

bool black(rgba p) {
	return p.r < 8 && p.g < 8 && p.b < 8;
}

TEST(military_windows_gl, the_outliner_draws_its_rows_and_the_popup_and_military_window_stand_where_defined) {
	GL_TEST_REQUIRE_CONTEXT();
	drawn_world w;
	ASSERT_TRUE(w);
	test_support::in_folder const here(test_support::data_path("mini_world"));
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto& c = s.container;
	dcon::province_id home;
	for(auto p : c.province_ownership_of_nation(s.local_player_nation)) {
		home = dcon::province_id(p);
		break;
	}
	for(int32_t i = 0; i < 2; ++i) {
		auto const a = c.create_army();
		c.army_control_set_controller(a, s.local_player_nation);
		c.army_set_location(a, home);
	}
	ui::build_ingame_ui(s);
	auto* outliner = ui::window_of(s, ui::window_id::outliner);
	ASSERT_NE(outliner, nullptr);
	outliner->dispatch_update(s);
	gltest::framebuffer target(drawn_world::width, drawn_world::height);
	w.draw(target, "outliner");
	// The outliner at (760, 60), its list 44 below: a header row and two army rows of 20, then the
	// bottom strip; nothing under it.
	int32_t const list_y = 60 + 44;
	EXPECT_FALSE(black(target.pixel(760 + 120, list_y + 20 + 10))) << "the first army's row";
	EXPECT_FALSE(black(target.pixel(760 + 120, list_y + 40 + 10))) << "the second army's row";
	EXPECT_TRUE(black(target.pixel(760 + 120, list_y + 60 + 8 + 20))) << "below the bottom strip";
	// A popup at its definition's place, in front.
	military::land_battle_report r;
	r.player_won = 1;
	r.attacker_won = 1;
	r.battle_location = home;
	ui::show_land_combat_end_popup(s, r);
	w.draw(target, "popup");
	EXPECT_FALSE(black(target.pixel(300 + 200, 120 + 380))) << "the popup's background";
	// The military window in front of the map, at (0, 40).
	auto* military = ui::open_window(s, ui::window_id::military);
	ASSERT_NE(military, nullptr);
	w.draw(target, "military");
	EXPECT_FALSE(black(target.pixel(500, 40 + 600))) << "the military window's background";
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	ogl::release_renderer(s);
}

} // namespace

} // namespace military_gl_test
