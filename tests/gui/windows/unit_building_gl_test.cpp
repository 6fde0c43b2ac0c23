// The large build-units window drawn with GL on the fixture world: the build button of a pop too
// small for a whole regiment is drawn in the understaffed tint of the colour-blind mode.
#include <string>

#include "core/settings/user_settings.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace unit_building_gl_test {

namespace {

using gltest::rgba;

TEST(large_build_window_gl, an_understaffed_row_is_drawn_in_its_tint) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();

	// The player's province: soldiers of two cultures, the second too few for a whole regiment.
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const home = dcon::province_id(c.province_ownership_of_nation(player).front());
	auto const pops = c.pop_location_of_province(home);
	ASSERT_GE(pops.size(), 2u);
	s.defines.bramo_full_reinforce = 0.0f;
	uint16_t culture = 1;
	for(auto const member : pops) {
		auto const p = dcon::pop_id(member);
		c.pop.poptype[p] = s.culture_definitions.soldiers;
		c.pop.culture[p] = dcon::culture_id(culture);
		c.pop.size[p] = culture == 1 ? 20000.0f : 2500.0f;
		if(++culture > 2)
			break;
	}
	// The large window alone, made at the back of the root as its parent would make it.
	(void)ui::make_window(s, ui::window_id::build_unit_view_large, *s.ui_data.root, false);
	(void)ui::open_window_with(s, ui::window_id::build_unit_view_large, ui::build_units_mode{false});
	auto* large = ui::window_of(s, ui::window_id::build_unit_view_large);
	ASSERT_NE(large, nullptr);
	auto* irregular = dynamic_cast<ui::button*>(large->find_child_by_name(s, "unit_folder_2"));
	ASSERT_NE(irregular, nullptr);
	irregular->button_action(s); // needs no particular culture
	ASSERT_EQ(ui::nation_buildable_units(s, ui::query_up<dcon::unit_type_id>(s, large->find_child_by_name(s, "list")), false).size(), 3u);

	// Window at (100, 60), list at (10, 70), rows 56 high: heading, staffed, understaffed. A point of
	// each button clear of the texts, the cost slots and the button's rim.
	int const x = 100 + 10 + 360;
	int const staffed_y = 60 + 70 + 56 + 32;
	int const understaffed_y = staffed_y + 56;
	struct mode {
		int32_t color_blind;
		float r, g, b;
	};
	for(auto const& m : {mode{0, 1.0f, 0xC4 / 255.0f, 0xC4 / 255.0f}, mode{2, 1.0f, 0x64 / 255.0f, 1.0f},
			mode{3, 1.0f, 0xC4 / 255.0f, 0xC4 / 255.0f}, mode{4, 0xC4 / 255.0f, 0xC4 / 255.0f, 0xC4 / 255.0f}}) {
		s.user_settings.color_blind_mode = sys::colour_blind_mode(m.color_blind);
		gltest::framebuffer target(w.width, w.height);
		s.ui_data.under_mouse = nullptr;
		test_support::draw_frame(s, target, *s.ui_data.root, test_support::update_first::yes);
		test_support::write_png_if_asked(target, "BRAMO_TEST_PNG", "." + std::to_string(m.color_blind) + ".png");
		auto const plain = target.pixel(x, staffed_y);
		auto const tinted = target.pixel(x, understaffed_y);
		ASSERT_GT(int(plain.r) + plain.g + plain.b, 60) << "the staffed button is drawn";
		auto const times = [](uint8_t v, float f) { return uint8_t(float(v) * f + 0.5f); };
		EXPECT_TRUE(gltest::near(tinted, rgba{times(plain.r, m.r), times(plain.g, m.g), times(plain.b, m.b), 255}, 6))
			<< "mode " << m.color_blind;
	}
	s.user_settings.color_blind_mode = sys::colour_blind_mode::none;
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace unit_building_gl_test
