// The national windows played in the running program on the fixture world with pushed clicks: the top
// bar opens the population window and its size button sorts it, the production window builds a
// factory, and the diplomacy window's declare-war dialog starts a war.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "core/definitions/cb_flags.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/action_buttons.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/build_factory_window.hpp"
#include "gui/windows/production/production_window.hpp"
#include "network/notices.hpp"
#include "queries/military_queries.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/click_play.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/war_dialog_steps.hpp"

namespace national_windows_play_gl_test {

namespace {

using namespace test_support::play;

// Gives null while the top bar is missing or holds no child of that name, so a step's finder can
// pass the result on without a check of its own.
ui::element* topbar_button(sys::state& s, char const* name) {
	auto* bar = ui::window_of(s, ui::window_id::topbar);
	return bar ? bar->find_child_by_name(s, name) : nullptr;
}

// The steps lean on one another: the build window hangs off the production window, and the war
// steps need the diplomacy window open on the target. Everything the final checks compare against
// is therefore worked out before the program runs.
TEST(national_windows_play_gl, pushed_clicks_sort_pops_build_a_factory_and_declare_a_war) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	// `run` is shared by the step helpers and outlives a single test, so it is made anew before
	// the folder and the steps are put into it.
	run = run_t{};
	auto const* png = std::getenv("BRAMO_TEST_PNG_FOLDER");
	run.png_folder = png ? std::filesystem::path(png) : std::filesystem::temp_directory_path();
	auto& c = s->container;
	// The nation the windows' tests play.
	s->local_player_nation = dcon::nation_id(uint16_t(1));
	auto const player = s->local_player_nation;
	ASSERT_TRUE(c.nation_is_valid(player));

	// A state of the player where some factory type may be built: the player, whose laws allow
	// factories, is made civilised.
	c.nation.is_civilized.set(player, true);
	// Both ids start out invalid, which tests as false; that is how the loops and the assertion
	// below tell whether a pair was found.
	dcon::state_instance_id factory_state;
	dcon::factory_type_id factory_type;
	for(auto st : c.state_instance_range()) {
		if(c.state_ownership.nation[st] != player)
			continue;
		for(auto t : c.factory_type_range()) {
			// Asks the build command's own check, so the state and type clicked later are a pair
			// the game accepts at the start of the run.
			if(command::can_begin_factory_building_construction(*s, player, command::factory_building_data{st, t, 0, 0})) {
				factory_state = st;
				factory_type = t;
				break;
			}
		}
		// The break above leaves just the loop over types; this one ends the search over states,
		// so the first pair found is kept.
		if(factory_state)
			break;
	}
	ASSERT_TRUE(factory_state) << "the fixture's player may build no factory";
	// The state may already have constructions under way, so the later checks look for one more
	// than this count, not for exactly one.
	size_t const constructions_before = c.state_building_construction_of_state(factory_state).size();

	// The fixture's player is a subject: its overlord is the one nation it may declare war on, with
	// the fixture's conquest held against it as a goal of one state.
	auto const war = ready_a_conquest(*s);
	ASSERT_TRUE(war.target && war.conquest);
	// Without this the last expectation could hold before a click was made.
	ASSERT_FALSE(military::are_at_war(*s, player, war.target));
	ASSERT_FALSE(war.goal_states.empty());

	// The windows are looked up anew at each call instead of being kept as pointers, since they
	// may not exist when the steps are written. The cast gives null for a missing window as well
	// as for one of another type.
	auto population = [](sys::state& st) { return dynamic_cast<ui::population_window*>(ui::window_of(st, ui::window_id::population)); };
	auto production = [](sys::state& st) { return ui::production_window_of(st); };
	auto build_window = [production](sys::state& st) -> ui::build_factory_window* {
		auto* w = production(st);
		return w ? dynamic_cast<ui::build_factory_window*>(w->build_window) : nullptr;
	};

	// A row holds the step's name, a finder for the element to click, a check that the click
	// worked and, for some, a picture's file name. Finders return null while their window or row
	// is not there.
	run.steps = {
		{"the top bar opens the population window", [](sys::state& st) { return topbar_button(st, "topbarbutton_pops"); },
			[population](sys::state& st) { return shown(population(st)); }, "play_population.png"},
		{"the size button sorts the pops largest first",
			[population](sys::state& st) -> ui::element* {
				auto* w = population(st);
				return w ? w->find_child_by_name(st, "sortby_size_button") : nullptr;
			},
			[population](sys::state& st) {
				auto* w = population(st);
				if(!w || w->sort_key != ui::pop_sort_key::size || w->sort_direction != 0)
					return false;
				auto const& pops = ui::population_window_pop_list(st);
				// With fewer than two pops any order would pass as sorted.
				if(pops.size() < 2)
					return false;
				// Measures the pops against the front one: sizes 500, 200 fit, while 200, 500 fail
				// at the second.
				for(auto p : pops)
					if(st.container.pop.size[p] > st.container.pop.size[pops.front()])
						return false;
				// The first row shows that pop.
				auto* list = w->pop_list;
				// The sorted data alone would not prove that the window was refreshed, so the
				// first row's content is compared too. The test for empty rows must come before
				// front().
				return list && !list->rows.empty() && list->rows.front()->content == pops.front();
			},
			"play_population_sorted.png"},
		{"the top bar opens the production window", [](sys::state& st) { return topbar_button(st, "topbarbutton_production"); },
			[production](sys::state& st) { return shown(production(st)); }},
		{"the state row's button opens the build window",
			[production, factory_state](sys::state& st) -> ui::element* {
				auto* w = production(st);
				if(!w || !w->state_list)
					return nullptr;
				// Rows are matched by the state they hold, not by position, and hidden rows are
				// passed over because they can't be clicked.
				for(auto* row : w->state_list->rows)
					if(shown(row) && row->content == factory_state)
						return row->find_child_by_name(st, "build_new_factory");
				return nullptr;
			},
			[build_window](sys::state& st) { return shown(build_window(st)); }},
		{"a type row chooses the type",
			[build_window, factory_type](sys::state& st) -> ui::element* {
				auto* b = build_window(st);
				if(!b || !b->list)
					return nullptr;
				for(auto* r : b->list->rows)
					if(shown(r) && r->content == factory_type)
						return r->find_child_by_name(st, "bg");
				return nullptr;
			},
			[build_window, factory_type](sys::state& st) {
				auto* b = build_window(st);
				// The choice is kept in the build window itself; the next step's button orders
				// whatever is selected there.
				return b && b->selected == factory_type;
			},
			"play_build_factory.png"},
		{"the build button orders the factory",
			[build_window](sys::state& st) -> ui::element* {
				auto* b = build_window(st);
				return b ? b->find_child_by_name(st, "build") : nullptr;
			},
			[factory_state, constructions_before](sys::state& st) {
				// Looks at the world instead of the window: the count grows when the order has
				// taken effect, for example from 0 to 1.
				return st.container.state_building_construction_of_state(factory_state).size() == constructions_before + 1;
			},
			"play_production.png"},
		{"the top bar opens the diplomacy window", [](sys::state& st) { return topbar_button(st, "topbarbutton_diplomacy"); },
			[target = war.target](sys::state& st) {
				// This check also acts. Once the window is shown it sends the selection up from
				// it, so the war steps added below begin with the target chosen.
				auto* w = diplomacy_window_of(st);
				if(!shown(w))
					return false;
				// The nation to act on, as a click on its row of the list picks it.
				(void)ui::send_up(w, st, ui::diplomacy_select_nation{target});
				return true;
			}},
	};
	// Added last because they need the diplomacy window that the step before them opens. The
	// returned list lives until the loop ends, so its steps can be moved out.
	for(auto& step : declare_war_steps(war, nullptr, "play_declare_war.png", "play_war.png"))
		run.steps.push_back(std::move(step));

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);

	for(auto const& r : run.reached)
		std::printf("reached: %s\n", r.c_str());
	// An empty failure and a full count are both needed: a run that ended early without reporting
	// a failure would still fall short on the count.
	EXPECT_EQ(run.failed, "");
	EXPECT_EQ(run.reached.size(), run.steps.size());
	auto const& made = c.state_building_construction_of_state(factory_state);
	// Has to stop the test on a mismatch, since back() below needs at least one construction.
	ASSERT_EQ(made.size(), constructions_before + 1);
	EXPECT_EQ(c.state_building_construction.type[made.back()], factory_type);
	EXPECT_TRUE(military::are_at_war(*s, player, war.target));
}

} // namespace

} // namespace national_windows_play_gl_test
