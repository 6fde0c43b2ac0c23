// A world with ideologies of its own (none named conservative, none that can reduce militancy) in the
// running program: pushed clicks on the top bar open its politics window and its population window,
// which lists the player's pops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "core/state.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/population/population_window.hpp"
#include "tests/support/click_play.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/running_window.hpp"

namespace own_ideologies_play_gl_test {

namespace {

using namespace test_support::play;

ui::element* topbar_button(sys::state& s, char const* name) {
	auto* bar = ui::window_of(s, ui::window_id::topbar);
	return bar ? bar->find_child_by_name(s, name) : nullptr;
}

std::string_view ideology_name(sys::state& s, dcon::ideology_id i) {
	return s.to_string_view(s.container.ideology.name[i]);
}

TEST(own_ideologies_play_gl, the_politics_and_population_windows_of_a_world_without_a_conservative_ideology_open) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	// Declared before the launch, so it is destroyed after it and the folder outlasts the running
	// state.
	test_support::temp_dir folder;
	auto const world = test_support::copy_fixture_world(folder.path());
	// The rename must come before the launch, which loads the world from this folder.
	test_support::rename_conservative_ideology(world);
	ASSERT_FALSE(HasFailure());
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, world);
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	// Proves that the loaded world really lacks the ideology; otherwise the windows would open
	// without testing anything new.
	ASSERT_FALSE(s->culture_definitions.conservative);
	bool renamed = false;
	// Looks for the new name as well, so that an ideology that was dropped in loading is not taken
	// for a renamed one.
	for(auto i : s->container.ideology_range())
		renamed = renamed || ideology_name(*s, i) == "traditional";
	ASSERT_TRUE(renamed);
	s->local_player_nation = dcon::nation_id(uint16_t(1));
	run = run_t{};
	auto const* png = std::getenv("BRAMO_TEST_PNG_FOLDER");
	run.png_folder = png ? std::filesystem::path(png) : std::filesystem::temp_directory_path();
	// Sets this test's pictures apart from those of other tests that write to the same folder.
	run.png_prefix = "own_ideologies_";

	run.steps = {
		{"the top bar opens the politics window", [](sys::state& st) { return topbar_button(st, "topbarbutton_politics"); },
			[](sys::state& st) {
				return shown(ui::window_of(st, ui::window_id::politics));
			},
			"politics.png"},
		{"the top bar opens the population window", [](sys::state& st) { return topbar_button(st, "topbarbutton_pops"); },
			[](sys::state& st) {
				auto* w = dynamic_cast<ui::population_window*>(ui::window_of(st, ui::window_id::population));
				// An open window is not enough: the list must have rows, and front() below may not
				// be called on an empty one.
				if(!shown(w) || !w->pop_list || w->pop_list->rows.empty())
					return false;
				auto const& pops = ui::population_window_pop_list(st);
				// Ties the first row to the list's first pop, then follows that pop's province to
				// its owner, so another nation's pops would fail the step.
				return !pops.empty() && w->pop_list->rows.front()->content == pops.front() &&
					st.container.province_ownership.nation[st.container.pop_get_province(pops.front())] == st.local_player_nation;
			},
			"population.png"},
	};
	// Takes the altered world's folder again, so that the window run uses the same files as the
	// loaded state.
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768, world);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(run.failed, "");
	// Catches a run that closed before both windows were seen, even if no step reported a failure.
	EXPECT_EQ(run.reached.size(), run.steps.size());
}

} // namespace

} // namespace own_ideologies_play_gl_test
