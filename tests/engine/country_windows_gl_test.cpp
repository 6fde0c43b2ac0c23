// The top bar's country windows in the running program on the fixture world, driven by pushed clicks:
// relations improved in the diplomacy window, research started in the technology window, a reform
// enacted in the politics window, a budget slider stepped and debt spending switched in the budget
// window, a stockpile target stepped in the trade window. Each click's command runs on the game
// thread; then a day passes and the state still carries every change.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/politics.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/budget/budget_window.hpp"
#include "gui/windows/diplomacy/action_buttons.hpp"
#include "gui/windows/politics/reforms.hpp"
#include "gui/windows/technology/technology_window.hpp"
#include "gui/windows/trade/trade_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace country_windows_gl_test {

namespace {

using test_support::push_click;
using test_support::push_motion;

// One click: which window, how to ready it and find the element to press, and what the state shows
// once the command has run.
struct action {
	char const* name;
	ui::window_id window;
	std::function<ui::element*(sys::state&, ui::element&)> find;
	std::function<bool(sys::state const&)> done;
};

enum class step { start, in_game, first_day, opened, pointed, clicked, day, finished };

struct seen_t {
	step at = step::start;
	size_t current = 0;
	uint64_t step_ticks = 0;
	int step_frame = 0;
	int frames = 0;
	int click_x = 0;
	int click_y = 0;
	std::vector<std::string> found;    // the actions whose element was found and enabled
	ui::element* target = nullptr;     // the element of the step being clicked
	std::vector<std::string> missed;   // the actions whose element the frame never found under the pointer
	std::vector<std::string> executed; // the actions whose change the state showed before the day
	std::vector<std::string> kept;     // the actions whose change the state still showed after it
	bool day_passed = false;
} seen;

std::vector<action> actions;
test_support::stepped_days days;
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

uint64_t since(uint64_t ticks) {
	return SDL_GetTicks64() - ticks;
}

void write_screenshot(sys::state& s, char const* name) {
	if(auto const* dir = std::getenv("BRAMO_TEST_PNG_DIR"))
		(void)engine::write_back_buffer(s, std::string(dir) + "/" + name + ".png");
}

void finish() {
	seen.at = step::finished;
	::window::request_close();
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++seen.frames;
	constexpr uint64_t limit_ms = 20000;
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.at = step::in_game;
		seen.step_ticks = SDL_GetTicks64();
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root) {
			if(since(seen.step_ticks) > limit_ms)
				finish();
			break;
		}
		// One day first: the budget's incomes, and with them what the nation may borrow, come from it.
		// The clock stays held: the test runs each day itself, one alone.
		days.next(s);
		seen.at = step::first_day;
		seen.step_ticks = SDL_GetTicks64();
		break;
	case step::first_day:
		if(!days.ran(s)) {
			if(since(seen.step_ticks) > limit_ms)
				finish();
			break;
		}
		seen.at = step::opened;
		seen.current = 0;
		seen.step_frame = -1;
		break;
	case step::opened: {
		if(seen.current >= actions.size()) {
			days.next(s);
			seen.at = step::day;
			seen.step_ticks = SDL_GetTicks64();
			break;
		}
		auto const& a = actions[seen.current];
		if(seen.step_frame < 0) {
			// Opened once: a second open would close it (the top bar's windows toggle).
			auto* w = ui::window_of(s, a.window);
			if(!w || !w->is_visible())
				(void)ui::open_window(s, a.window);
			seen.step_frame = seen.frames;
			seen.step_ticks = SDL_GetTicks64();
			break;
		}
		// Some frames for the window's updates, then its element.
		if(seen.frames < seen.step_frame + 10)
			break;
		auto* w = ui::window_of(s, a.window);
		auto* target = w ? a.find(s, *w) : nullptr;
		if(!target) {
			if(since(seen.step_ticks) > limit_ms)
				finish();
			break;
		}
		seen.found.push_back(a.name);
		seen.target = target;
		write_screenshot(s, a.name);
		auto const at = test_support::middle_in_window(s, *target);
		seen.click_x = at.x;
		seen.click_y = at.y;
		push_motion(s, seen.click_x, seen.click_y);
		seen.at = step::pointed;
		seen.step_frame = seen.frames;
		seen.step_ticks = SDL_GetTicks64();
		break;
	}
	case step::pointed:
		if(seen.frames < seen.step_frame + 3)
			break;
		// The press goes to what the frame found under the pointer. The display's own pointer events (a
		// window of another program opening or closing over this one sends them) may have moved it since
		// the motion: point again until the frame finds the element there.
		if(s.ui_data.under_mouse != seen.target) {
			if(since(seen.step_ticks) > limit_ms) {
				seen.missed.push_back(actions[seen.current].name);
			} else {
				push_motion(s, seen.click_x, seen.click_y);
				seen.step_frame = seen.frames;
				break;
			}
		}
		push_click(s, seen.click_x, seen.click_y);
		seen.at = step::clicked;
		seen.step_ticks = SDL_GetTicks64();
		break;
	case step::clicked: {
		auto const& a = actions[seen.current];
		if(a.done(s)) {
			seen.executed.push_back(a.name);
		} else if(since(seen.step_ticks) <= limit_ms) {
			break;
		}
		++seen.current;
		seen.step_frame = -1;
		seen.at = step::opened;
		break;
	}
	case step::day:
		if(days.ran(s)) {
			seen.day_passed = true;
			for(auto const& a : actions)
				if(a.done(s))
					seen.kept.push_back(a.name);
			finish();
		} else if(since(seen.step_ticks) > limit_ms) {
			finish();
		}
		break;
	case step::finished:
		break;
	}
}

float relation_value(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	auto const rel = s.container.find_diplomatic_relation(a, b);
	return rel ? s.container.diplomatic_relation.value[rel] : 0.0f;
}

float stockpile_target_total(sys::state const& s, dcon::nation_id n) {
	float total = 0.0f;
	for(auto c : s.container.commodity_range())
		total += s.container.nation.stockpile_targets.get(n, c);
	return total;
}

TEST(country_windows_gl, pushed_clicks_change_relations_research_laws_budget_and_stockpiles) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	auto& c = s->container;

	// A player with land that has a technology to start, and another nation with land.
	auto const may_research = [&](dcon::nation_id n) {
		for(auto t : c.technology_range())
			if(command::can_start_research(*s, n, command::start_research_data{t}))
				return true;
		return false;
	};
	dcon::nation_id player;
	for(auto n : c.nation_range())
		if(c.nation.owned_province_count[n] > 0 && may_research(n)) {
			player = n;
			break;
		}
	ASSERT_TRUE(player);
	s->local_player_nation = player;
	dcon::nation_id target;
	for(auto n : c.nation_range())
		if(n != player && c.nation.owned_province_count[n] > 0) {
			target = n;
			break;
		}
	ASSERT_TRUE(target);
	c.nation.diplomatic_points[player] = 9.0f;
	// No upper house of the fixture passes a law at the start: the console's switch lets the player's
	// law buttons enact (the validator reads it; the click, the command and the day are the same).
	s->console_cheats.always_allow_reforms = 1;
	c.nation.is_player_controlled.set(player, true);

	float const relation_before = relation_value(*s, player, target);
	bool const debt_before = c.nation.is_debt_spending.get(player);
	ASSERT_FALSE(debt_before);
	ASSERT_FALSE(c.nation.is_bankrupt.get(player));
	float const stockpile_before = stockpile_target_total(*s, player);
	dcon::technology_id research;
	dcon::issue_id reform_group;
	dcon::issue_option_id reform;
	ui::budget_slider* slider = nullptr;
	int32_t slider_before = 0;

	seen = seen_t{};
	days = test_support::stepped_days{};
	actions.clear();
	actions.push_back({"diplomacy", ui::window_id::diplomacy,
		[&](sys::state& st, ui::element& w) -> ui::element* {
			ui::typed_payload select(ui::diplomacy_select_nation{target});
			(void)w.on_message(st, select);
			return test_support::find_shown<ui::element>(w, [](ui::element& e) {
				auto* b = dynamic_cast<ui::diplomacy_command_button*>(&e);
				return b && b->action == ui::diplomacy_command::increase_relations && !b->disabled;
			});
		},
		[&](sys::state const& st) { return relation_value(st, player, target) > relation_before; }});
	actions.push_back({"technology", ui::window_id::technology,
		[&](sys::state& st, ui::element& w) -> ui::element* {
			// The first technology the player may start, shown in the window's panel.
			for(auto t : st.container.technology_range()) {
				if(!command::can_start_research(st, player, command::start_research_data{t}))
					continue;
				// As a pick in its list does.
				ui::typed_payload select(ui::technology_selection{t});
				(void)w.dispatch_broadcast(st, select);
				research = t;
				break;
			}
			if(!research)
				return nullptr;
			return test_support::find_shown<ui::element>(w, [](ui::element& e) {
				auto* b = dynamic_cast<ui::action_button*>(&e);
				return b && !b->disabled && dynamic_cast<ui::selected_technology_window*>(e.parent);
			});
		},
		[&](sys::state const& st) { return research && st.container.nation.current_research[player] == research; }});
	actions.push_back({"politics", ui::window_id::politics,
		[&](sys::state&, ui::element& w) -> ui::element* {
			// A civilised nation's laws are its issues' options.
			using row_t = ui::law_option_row<dcon::issue_id, dcon::issue_option_id>;
			return test_support::find_shown<ui::element>(w, [&](ui::element& e) {
				auto* b = dynamic_cast<ui::action_button*>(&e);
				if(!b || b->disabled)
					return false;
				for(auto* up = e.parent; up; up = up->parent)
					if(auto* row = dynamic_cast<row_t*>(up)) {
						reform = row->content;
						reform_group = c.issue_option.parent_issue[reform];
						return bool(reform) && c.nation.issues.get(player, reform_group) != reform;
					}
				return false;
			});
		},
		[&](sys::state const& st) { return reform && st.container.nation.issues.get(player, reform_group) == reform; }});
	actions.push_back({"budget_slider", ui::window_id::budget,
		[&](sys::state& st, ui::element& w) -> ui::element* {
			// The right step of a slider below its top.
			auto* found = test_support::find_shown<ui::element>(w, [&](ui::element& e) {
				auto* b = dynamic_cast<ui::budget_slider*>(&e);
				if(!b || !b->kind || !b->right || !b->right->is_visible() || b->current_setting(st) >= 90)
					return false;
				// Its modifiers' upper limit may hold it where it is (they change with the days played).
				int32_t lower = 0, upper = 100;
				return !b->limits(st, lower, upper) || b->current_setting(st) < upper;
			});
			slider = static_cast<ui::budget_slider*>(found);
			if(!slider)
				return nullptr;
			slider_before = slider->current_setting(st);
			return slider->right;
		},
		[&](sys::state const& st) { return slider && slider->current_setting(st) > slider_before; }});
	actions.push_back({"budget_debt", ui::window_id::budget,
		[&](sys::state&, ui::element& w) -> ui::element* {
			return test_support::find_shown<ui::element>(w, [](ui::element& e) {
				auto* b = dynamic_cast<ui::debt_checkbox*>(&e);
				return b && !b->disabled;
			});
		},
		[&](sys::state const& st) {
			auto const& k = st.container.nation;
			return k.is_debt_spending.get(player) != debt_before || k.is_bankrupt.get(player);
		}});
	actions.push_back({"trade", ui::window_id::trade,
		[&](sys::state&, ui::element& w) -> ui::element* {
			auto* found = test_support::find_shown<ui::element>(w, [](ui::element& e) {
				auto* b = dynamic_cast<ui::stockpile_target_slider*>(&e);
				return b && b->right && b->right->is_visible();
			});
			return found ? static_cast<ui::stockpile_target_slider*>(found)->right : nullptr;
		},
		[&](sys::state const& st) { return stockpile_target_total(st, player) > stockpile_before; }});

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);

	std::vector<std::string> const all{"diplomacy", "technology", "politics", "budget_slider", "budget_debt", "trade"};
	EXPECT_EQ(seen.found, all) << "each window showed its enabled element";
	EXPECT_EQ(seen.executed, all) << "each click's command ran; never found under the pointer: "
								  << testing::PrintToString(seen.missed);
	ASSERT_TRUE(seen.day_passed);
	EXPECT_EQ(seen.kept, all) << "the day that followed kept every change";
	EXPECT_GT(relation_value(*s, player, target), relation_before);
	EXPECT_TRUE(research);
	EXPECT_EQ(c.nation.current_research[player], research);
	EXPECT_TRUE(reform);
	EXPECT_EQ(c.nation.issues.get(player, reform_group), reform);
	// Borrowing, the day spent past what the fixture's small incomes allow, and its debt check declared
	// the bankruptcy that also ends the borrowing; without the switch it would have spent only its money.
	EXPECT_TRUE(c.nation.is_debt_spending.get(player) || c.nation.is_bankrupt.get(player));
	EXPECT_GT(stockpile_target_total(*s, player), stockpile_before);
}

} // namespace

} // namespace country_windows_gl_test
