// The trade window drawn with GL on the fixture world: a goods entry short of its good is tinted
// red, or grey in the achromatic mode, against a neutral one; the trade flow window opens over it.
#include <vector>

#include "gui/windows/trade/trade_window.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace trade_gl_test {

namespace {

using gltest::rgba;

TEST(trade_window_gl, a_good_in_short_supply_is_tinted_against_a_neutral_one) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();

	auto& c = s.container;
	auto const n = s.local_player_nation;
	for(auto k : c.commodity_range()) {
		c.commodity.is_available_from_start.set(k, true);
		c.nation.demand_satisfaction.get(n, k) = 0.75f;
		c.nation.stockpiles.get(n, k) = float(k.index());
	}
	auto* window = dynamic_cast<ui::trade_window*>(ui::open_window(s, ui::window_id::trade));
	ASSERT_NE(window, nullptr);
	auto* raw = window->panes[1];
	ASSERT_TRUE(raw && raw->entries.size() >= 3);
	// The first raw good shown short, the second neutral (money, among them, is never shown).
	std::vector<ui::goods_entry*> shown;
	for(auto* e : raw->entries)
		if(ui::good_in_use(s, e->good))
			shown.push_back(e);
	ASSERT_GE(shown.size(), 2u);
	auto* shortage = shown[0];
	auto* neutral = shown[1];
	c.nation.demand_satisfaction.get(n, shortage->good) = 0.2f;

	for(int32_t mode : {0, 4}) {
		s.user_settings.color_blind_mode = sys::colour_blind_mode(mode);
		window->dispatch_update(s);
		gltest::framebuffer target(w.width, w.height);
		w.draw(target);
		if(mode == 0)
			test_support::write_png_if_asked(target);
		// The entries' lower right, inside the button where no text or icon stands.
		auto const probe = [&](ui::element& e) {
			auto const at = ui::absolute_position(s, e);
			return target.pixel(at.x + 46, at.y + 26);
		};
		ASSERT_TRUE(shortage->button && neutral->button);
		EXPECT_EQ(shortage->button->color, ui::goods_entry_tint(0.2f, sys::colour_blind_mode(mode)));
		rgba const a = probe(*shortage);
		rgba const b = probe(*neutral);
		if(mode == 0) {
			// (255, 196, 196) against white: red kept, green and blue lowered.
			EXPECT_TRUE(gltest::near(rgba{a.r, 0, 0, 255}, rgba{b.r, 0, 0, 255}, 6)) << int(a.r) << " " << int(b.r);
			EXPECT_LT(int(a.g), int(b.g) - 10);
			EXPECT_LT(int(a.b), int(b.b) - 10);
		} else {
			// (196, 196, 196): every channel lowered alike.
			EXPECT_LT(int(a.r), int(b.r) - 10);
			EXPECT_LT(int(a.g), int(b.g) - 10);
		}
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	}

	// Opened on a good, the flow window stands over the lists in its own panel.
	(void)ui::send_up(window, s, ui::trade_flow_open{shortage->good});
	ASSERT_TRUE(window->flow_window && window->flow_window->is_visible());
	{
		gltest::framebuffer target(w.width, w.height);
		w.draw(target);
		test_support::write_png_if_asked(target, "BRAMO_TEST_PNG_FLOW");
		auto const at = ui::absolute_position(s, *window->flow_window);
		// Low in the panel's middle, clear of its texts and lists.
		EXPECT_TRUE(gltest::near(target.pixel(at.x + 400, at.y + 250), rgba{200, 190, 160, 255}, 10)) << "flow panel";
		// Outside it, the trade window's background.
		EXPECT_TRUE(gltest::near(target.pixel(at.x + 400, at.y + 270), rgba{150, 140, 115, 255}, 10)) << "trade background";
	}
}

} // namespace

} // namespace trade_gl_test
