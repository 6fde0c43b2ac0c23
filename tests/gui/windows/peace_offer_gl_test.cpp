// The peace offer dialog and the crisis page drawn with GL inside the diplomacy window on the fixture
// world: the dialog's title and war score, and the crisis page's stage text.
#include <gtest/gtest.h>

#include "gui/framework/container.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/peace_offer_window.hpp"
#include "queries/military_queries.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace peace_offer_gl_test {

namespace {

using gltest::rgba;

// Dark glyph pixels in a box of the picture.
int32_t dark_pixels(gltest::framebuffer& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
	int32_t dark = 0;
	for(int32_t y = y0; y < y1; ++y)
		for(int32_t x = x0; x < x1; ++x)
			dark += target.pixel(x, y).r < 110 ? 1 : 0;
	return dark;
}

TEST(peace_offer_gl, the_dialog_and_the_crisis_page_draw_their_texts) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto* window = dynamic_cast<ui::diplomacy_window*>(w.open(ui::window_id::diplomacy));
	ASSERT_NE(window, nullptr);
	window->base_data.position_x = 0;
	window->base_data.position_y = 0;

	// Corvania's war against Belmark, from Corvania's side.
	dcon::nation_id cor, bel;
	auto const& c = s.container;
	for(auto war : c.war_range()) {
		cor = c.war.primary_attacker[war];
		bel = c.war.primary_defender[war];
		break;
	}
	ASSERT_TRUE(cor && bel);
	s.local_player_nation = cor;
	ui::typed_payload select(ui::diplomacy_select_nation{bel});
	(void)window->on_message(s, select);
	auto* dialog = ui::open_peace_offer_window(s);
	ASSERT_NE(dialog, nullptr);
	{
		gltest::framebuffer target(w.width, w.height);
		test_support::draw_frame(s, target, *window, test_support::update_first::yes);
		test_support::write_png_if_asked(target, "BRAMO_TEST_PNG_PEACE");
		// The dialog at (200, 100): its background at its right edge, away from its children.
		EXPECT_TRUE(gltest::near(target.pixel(612, 160), rgba{205, 195, 165, 255}, 14)) << "dialog background";
		EXPECT_GT(dark_pixels(target, 240, 108, 400, 126), 20) << "no title";
		EXPECT_GT(dark_pixels(target, 330, 144, 390, 162), 5) << "no war score";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}

	// A crisis heating up over Belmark's state, and the crisis tab.
	dialog->set_visible(s, false);
	auto& cr = s.crisis_state;
	cr.type = 2;
	cr.phase = 3;
	cr.temperature = 60.0f;
	cr.primary_attacker = cor;
	cr.primary_defender = bel;
	cr.liberation_tag = dcon::national_identity_id(c.identity_holder_of_nation(cor).value);
	cr.state = *c.state_ownership_of_nation(bel).begin();
	window->show_tab(s, ui::diplomacy_pane::crisis);
	ASSERT_TRUE(window->crisis_window && window->crisis_window->is_visible());
	{
		gltest::framebuffer target(w.width, w.height);
		test_support::draw_frame(s, target, *window, test_support::update_first::yes);
		test_support::write_png_if_asked(target, "BRAMO_TEST_PNG_CRISIS");
		// The page at (20, 330): its stage text at (320, 22) of it.
		EXPECT_GT(dark_pixels(target, 340, 352, 440, 370), 20) << "no stage text";
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}
}

} // namespace

} // namespace peace_offer_gl_test
