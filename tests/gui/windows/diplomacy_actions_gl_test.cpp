// The diplomacy window's action dialogs drawn with GL on the fixture world: each one opened by its
// message covers its place in the window, and the window shows again where it closes.
#include <cstdlib>
#include <string>

#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/make_cb_dialog.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"

namespace diplomacy_actions_gl_test {

namespace {

// Checks by pixel comparison that the dialogs really reach the framebuffer. One pixel per dialog
// is read with all of them closed, then again as each is opened by a message sent up from the
// window, and last after they are all hidden. The dialogs stay in one window throughout, so each
// round starts with the previous dialog still open.
TEST(diplomacy_dialogs_gl, each_dialog_opened_by_its_message_is_drawn_over_the_window) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::gl_world w;
	ASSERT_TRUE(w.start());
	auto& s = w.s();

	auto* window = dynamic_cast<ui::diplomacy_window*>(ui::open_window(s, ui::window_id::diplomacy));
	ASSERT_NE(window, nullptr);
	auto const target = s.container.nation_get_ruler(s.local_player_nation);
	ASSERT_TRUE(target);
	(void)ui::send_up(window, s, ui::diplomacy_select_nation{target});
	s.container.nation.diplomatic_points[s.local_player_nation] = 100.0f;

	gltest::framebuffer target_buffer(w.width, w.height);
	auto draw = [&](std::string const& name) {
		test_support::draw_frame(s, target_buffer, *s.ui_data.root, test_support::update_first::yes);
		test_support::write_png_if_asked(target_buffer, "BRAMO_TEST_PNG_DIR", "/" + name + ".png");
	};
	struct shown {
		std::string name;
		ui::element* dialog;
		int32_t x, y; // a point of the dialog's background, in the window
	};
	auto& d = window->dialogs;
	ASSERT_TRUE(d.great_power && d.war && d.make_cb);
	// Window coordinates; the reads below add 40 to both, so great_power at (660, 350) is sampled
	// at pixel (700, 390).
	shown const dialogs[] = {
		{"great_power", d.great_power, 200 + 460, 150 + 200},
		{"declare_war", d.war, 150 + 390, 60 + 440},
		{"make_cb", d.make_cb, 200 + 300, 120 + 380},
	};
	draw("closed");
	// Runs parallel to dialogs: before[i] is the closed-window colour at the point of dialogs[i].
	std::vector<gltest::rgba> before;
	for(auto const& one : dialogs)
		before.push_back(target_buffer.pixel(40 + one.x, 40 + one.y));

	// Any name but the first two falls through to make_cb, so a new entry in dialogs needs its own
	// branch here.
	auto open = [&](std::string const& name) {
		if(name == "great_power")
			(void)ui::send_up(window, s, ui::open_gp_select_dialog{ui::influence_action::discredit});
		else if(name == "declare_war")
			(void)ui::send_up(window, s, ui::diplomacy_action{ui::diplomacy_dialog::declare_war});
		else
			(void)ui::send_up(window, s, ui::diplomacy_action{ui::diplomacy_dialog::make_cb});
	};
	for(size_t i = 0; i < std::size(dialogs); ++i) {
		auto const& one = dialogs[i];
		open(one.name);
		ASSERT_TRUE(one.dialog->is_visible()) << one.name;
		// With no type selected yet, the first one that can be fabricated against the target is
		// chosen; if there is none, the dialog is drawn without a selection.
		if(one.name == "make_cb" && !window->dialogs.make_cb->selected) {
			std::vector<dcon::cb_type_id> types;
			ui::fabricable_cbs(s, s.local_player_nation, target, types);
			if(!types.empty())
				(void)ui::send_up(window->dialogs.make_cb, s, ui::cb_type_selection{types.front()});
		}
		draw(one.name);
		auto const now = target_buffer.pixel(40 + one.x, 40 + one.y);
		EXPECT_FALSE(gltest::near(now, before[i], 8)) << one.name << ": nothing drawn where the dialog stands";
		// Every other dialog is closed by the opening of this one.
		for(auto const& other : dialogs) {
			if(other.dialog != one.dialog) {
				EXPECT_FALSE(other.dialog->is_visible()) << one.name << " left " << other.name << " open";
			}
		}
	}
	// The loop leaves its last dialog, make_cb, open.
	d.hide_all(s);
	draw("closed_again");
	for(size_t i = 0; i < std::size(dialogs); ++i)
		EXPECT_TRUE(gltest::near(target_buffer.pixel(40 + dialogs[i].x, 40 + dialogs[i].y), before[i], 8)) << dialogs[i].name;
	// GL holds an error flag until it is read, so a single read here can still report an error
	// from an earlier draw.
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace diplomacy_actions_gl_test
