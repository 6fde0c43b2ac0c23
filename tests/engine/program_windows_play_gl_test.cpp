// A world shaped as the large mods are: its interface files lack windows that a mod finds in its base
// game's files (the budget, technology, population and military windows, the event window, the
// outliner, the generic popup and the declare-war dialog), its ideologies are its own (none named
// conservative) and its top bar's tabs are laid out over missing sprites and fonts. The build names
// each missing window once as not in the game's interface, and in the running program the program's
// own definitions stand in: pushed clicks on the top bar's eight tabs open their windows (the world's
// technologies and pops among them); an event fired for the player opens its window; the outliner
// is shown; the declare-war dialog declares a war.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/events/event_window.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/technology/technology_window.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/click_play.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/war_dialog_steps.hpp"

namespace program_windows_play_gl_test {

namespace {

using namespace test_support::play;

std::vector<std::string> const deleted = test_support::base_game_window_names();

ui::element* topbar_button(sys::state& s, char const* name) {
	auto* bar = ui::window_of(s, ui::window_id::topbar);
	return bar ? bar->find_child_by_name(s, name) : nullptr;
}

TEST(program_windows_play_gl, windows_the_game_lacks_are_the_programs_own_and_open_with_the_worlds_data) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto const world = test_support::copy_fixture_world(home.dir.path());
	test_support::delete_top_level_definitions(world, deleted);
	test_support::rename_conservative_ideology(world);
	test_support::shape_tabs_as_the_mod(world);
	ASSERT_FALSE(HasFailure());
	auto const* png = std::getenv("BRAMO_TEST_PNG_FOLDER");
	// The world kept beside the pictures, to be played as a player would.
	if(png)
		std::filesystem::copy(world, std::filesystem::path(png) / "mod_shaped_world",
			std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);

	// The build names each missing definition once among its warnings.
	{
		auto const loaded = test_support::load_world(world);
		ASSERT_FALSE(loaded.built.fatal);
		auto const& report = loaded.report;
		for(auto const& name : deleted) {
			std::string const line = name + " is not in the game's interface: the program's own is used\n";
			auto const at = report.warnings().find(line);
			EXPECT_NE(at, std::string::npos) << line << report.warnings();
			EXPECT_EQ(report.warnings().find(line, at + 1), std::string::npos) << line << " named twice";
		}
		// The windows the world keeps are its own: no other is named.
		size_t named = 0;
		for(auto at = report.warnings().find(" is not in the game's interface"); at != std::string::npos;
			at = report.warnings().find(" is not in the game's interface", at + 1))
			++named;
		EXPECT_EQ(named, deleted.size()) << report.warnings();
	}

	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, world);
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	s->local_player_nation = dcon::nation_id(uint16_t(1));
	// The game's bitmap faces stay on, as a player has them: the tabs' labels, whose font the world
	// lacks, draw in the locale's face.
	ASSERT_EQ(s->user_settings.use_classic_fonts, 1);
	run = run_t{};
	run.png_folder = png ? std::filesystem::path(png) : std::filesystem::temp_directory_path();
	run.png_prefix = "program_windows_";

	auto const war = ready_a_conquest(*s);
	ASSERT_TRUE(war.target && war.conquest);
	ASSERT_FALSE(war.goal_states.empty());
	ASSERT_GT(s->container.national_event_size(), 0u);

	auto event_window_shown = [](sys::state& st) {
		for(int32_t i = 0; auto* e = ui::scene_root(st)->child_at(i); ++i)
			if(dynamic_cast<ui::event_window*>(e) && shown(e))
				return true;
		return false;
	};
	auto close = [](sys::state& st, ui::window_id id) {
		if(auto* w = ui::window_of(st, id))
			w->set_visible(st, false);
	};

	run.steps = {
		{"the outliner is shown", nullptr, [](sys::state& st) { return shown(ui::window_of(st, ui::window_id::outliner)); }},
		{"the top bar opens the production window", [](sys::state& st) { return topbar_button(st, "topbarbutton_production"); },
			[](sys::state& st) { return shown(ui::window_of(st, ui::window_id::production)); }, "production.png"},
		{"the top bar opens the politics window", [](sys::state& st) { return topbar_button(st, "topbarbutton_politics"); },
			[](sys::state& st) { return shown(ui::window_of(st, ui::window_id::politics)); }, "politics.png"},
		{"the top bar opens the trade window", [](sys::state& st) { return topbar_button(st, "topbarbutton_trade"); },
			[](sys::state& st) { return shown(ui::window_of(st, ui::window_id::trade)); }, "trade.png"},
		{"the top bar opens the budget window", [](sys::state& st) { return topbar_button(st, "topbarbutton_budget"); },
			[](sys::state& st) { return shown(ui::window_of(st, ui::window_id::budget)); }, "budget.png"},
		{"the top bar opens the technology window", [](sys::state& st) { return topbar_button(st, "topbarbutton_tech"); },
			[](sys::state& st) {
				auto* w = ui::window_of(st, ui::window_id::technology);
				return shown(w) && !test_support::all_of<ui::technology_entry_button>(*w).empty();
			},
			"technology.png"},
		{"the top bar opens the population window", [](sys::state& st) { return topbar_button(st, "topbarbutton_pops"); },
			[](sys::state& st) {
				auto* w = dynamic_cast<ui::population_window*>(ui::window_of(st, ui::window_id::population));
				return shown(w) && w->pop_list && !w->pop_list->rows.empty() && !ui::population_window_pop_list(st).empty() &&
					w->pop_list->rows.front()->content == ui::population_window_pop_list(st).front();
			},
			"population.png"},
		{"the top bar opens the military window", [](sys::state& st) { return topbar_button(st, "topbarbutton_military"); },
			[](sys::state& st) { return shown(ui::window_of(st, ui::window_id::military)); }, "military.png"},
		{"an event fired for the player opens its window", nullptr,
			[event_window_shown, close](sys::state& st) {
				if(event_window_shown(st))
					return true;
				close(st, ui::window_id::military);
				event::pending_national_event r;
				r.e = dcon::national_event_id::from_index(0);
				r.n = st.local_player_nation;
				r.date = st.current_date;
				r.pt = event::slot_type::nation;
				r.primary_slot = r.n.index();
				(void)ui::open_event_window(st, event::pending_event(r), ui::event_window_kind::national);
				return false;
			},
			"event.png"},
		{"the top bar opens the diplomacy window", [](sys::state& st) { return topbar_button(st, "topbarbutton_diplomacy"); },
			[target = war.target](sys::state& st) {
				for(int32_t i = 0; auto* e = ui::scene_root(st)->child_at(i); ++i)
					if(dynamic_cast<ui::event_window*>(e))
						e->set_visible(st, false);
				auto* w = diplomacy_window_of(st);
				if(!shown(w))
					return false;
				(void)ui::send_up(w, st, ui::diplomacy_select_nation{target});
				return true;
			},
			"diplomacy.png"},
	};
	for(auto& step : declare_war_steps(war, "declare_war.png", "declare_war_goal.png", "war.png"))
		run.steps.push_back(std::move(step));
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768, world);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(run.failed, "");
	EXPECT_EQ(run.reached.size(), run.steps.size());
	EXPECT_TRUE(military::are_at_war(*s, war.player, war.target));
}

} // namespace

} // namespace program_windows_play_gl_test
