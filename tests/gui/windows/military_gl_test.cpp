// The military window, the outliner, a battle window and an end-of-combat popup drawn with GL on the
// fixture world: each stands where its layout puts it and draws only what it shows.
#include <string>

#include "gui/frame/ingame_root.hpp"
#include "gui/windows/military/battle_window.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "gui/windows/military/outliner_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace military_gl_test {

namespace {

using gltest::rgba;

// One frame of the interface into the target; its picture is named after what it shows.
void draw(test_support::gl_world& w, gltest::framebuffer& target, std::string const& name) {
	w.draw(target);
	test_support::write_png_if_asked(target, "BRAMO_TEST_PNG", "_" + name + ".png");
}

bool black(rgba p) {
	return p.r < 8 && p.g < 8 && p.b < 8;
}

TEST(military_windows_gl, the_outliner_draws_its_rows_and_the_popup_and_military_window_stand_where_defined) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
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
	gltest::framebuffer target(w.width, w.height);
	draw(w, target, "outliner");
	// The outliner at (760, 84), its list 44 below: a header row and two army rows of 20, then the
	// bottom strip; nothing under it.
	int32_t const list_y = 84 + 44;
	EXPECT_FALSE(black(target.pixel(760 + 120, list_y + 20 + 10))) << "the first army's row";
	EXPECT_FALSE(black(target.pixel(760 + 120, list_y + 40 + 10))) << "the second army's row";
	EXPECT_TRUE(black(target.pixel(760 + 120, list_y + 60 + 8 + 20))) << "below the bottom strip";
	// A popup at its definition's place, in front: its background (a near-black panel) changes what
	// the frame showed there.
	auto const before_popup = target.pixel(300 + 200, 120 + 380);
	auto const before_military = target.pixel(500, 84 + 600);
	military::land_battle_report r;
	r.player_won = 1;
	r.attacker_won = 1;
	r.battle_location = home;
	ui::show_land_combat_end_popup(s, r);
	draw(w, target, "popup");
	EXPECT_FALSE(gltest::near(target.pixel(300 + 200, 120 + 380), before_popup, 2)) << "the popup's background";
	// The military window in front of the map, at (0, 84).
	auto* military = ui::open_window(s, ui::window_id::military);
	ASSERT_NE(military, nullptr);
	draw(w, target, "military");
	EXPECT_FALSE(gltest::near(target.pixel(500, 84 + 600), before_military, 2)) << "the military window's background";
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace military_gl_test
