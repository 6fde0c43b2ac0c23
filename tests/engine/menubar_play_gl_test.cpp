// The menu bar in the running program on a generated world, by pushed pointer events: the pointer
// resting on each of the bar's buttons shows that button's tooltip, which names it, and a press on
// the message log's button, whose tooltip says "Message log", opens the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/click_play.hpp"
#include "tests/support/menubar_buttons.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace menubar_play_gl_test {

namespace {

using namespace test_support::play;

using test_support::menubar_buttons;

// What the last hover found, told when the run fails.
std::string seen;

// The tooltip the frame shows is the button's, and reads as expected.
bool shows_tooltip_of(sys::state& s, ui::element* button, std::string_view expected) {
	auto* tip = s.ui_data.tooltip_window.get();
	if(!button || !tip || !tip->is_visible() || s.ui_data.last_tooltip_element != button)
		return false;
	seen = test_support::read_tooltip(s, *button);
	return seen == expected;
}

TEST(menubar_play_gl, resting_on_each_bar_button_names_it_and_the_log_button_opens_the_log) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, folder.path());
	ASSERT_TRUE(launch);
	auto& s = *launch.state;
	launch.play_first_by_rank();
	start_run("menubar_");
	seen.clear();
	for(auto const& b : menubar_buttons) {
		play_step step{b.name, [name = b.name](sys::state& st) { return menubar_button(st, name); },
			[b](sys::state& st) { return shows_tooltip_of(st, menubar_button(st, b.name), b.tooltip); }};
		step.hover_only = true;
		if(std::string_view(b.name) == "openbutton")
			step.png = "log_button_tooltip.png";
		if(std::string_view(b.name) == "mapmode_1")
			step.png = "mapmode_tooltip.png";
		run.steps.push_back(step);
	}
	run.steps.push_back(open_the_message_log("message_log.png"));
	int const exit_code = test_support::run_in_fixture_window(s, &frame, program_frame, program_submit, 1024, 768, folder.path());
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(run.failed, "") << "last tooltip read: '" << seen << "'";
	EXPECT_EQ(run.reached.size(), run.steps.size());
}

} // namespace

} // namespace menubar_play_gl_test
