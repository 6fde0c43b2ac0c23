// Messages set to pop up and pause in the running program at the fastest speed: with the message
// popup the days wait until its OK is pressed; in a world whose interface files have no message popup
// nothing could release such a hold, so the days go on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "commands/commands.hpp"
#include "core/state.hpp"
#include "gamerules/nations/nations.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace message_hold_gl_test {

namespace {

// Checked against the time spent in one step. The running step covers both entering the game and
// the days that follow, so without a popup the game has to start and 20 days have to pass within
// the same 20 seconds.
constexpr uint64_t step_limit_ms = 20'000;
constexpr int32_t days_to_run = 20;

// With a popup the run passes through every step in order; without one it goes from running
// straight to done.
enum class step { start, running, held, ok_pointed, released, done };

// Filled in by frame while the window runs and read by the test after it closes. A step that was
// never reached leaves its fields at these defaults.
struct seen_t : test_support::step_run<step, step::done> {
	bool with_popup = true;
	bool in_game = false;
	int32_t start_day = 0;
	int32_t held_day = 0;
	bool held_day_kept = false;
	int32_t day_after_ok = 0;
	int32_t last_day = 0;
	bool popup_shown = false;
	uint8_t hold_at_end = 0;
	ui::element* ok = nullptr;
	int x = 0;
	int y = 0;
} seen;

// Handed to run_in_fixture_window by the test. They must be set before the first call of frame,
// which calls both without a null check.
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// An element's own flag is not enough: one hidden ancestor hides it too, so the walk goes up to
// the root. Null counts as not shown.
bool shown(ui::element const* e) {
	if(!e)
		return false;
	for(; e; e = e->parent)
		if(!e->is_visible())
			return false;
	return true;
}

// Runs the program's own frame first, so each check sees the state that frame left, then handles
// at most one step before returning.
void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	int32_t const day = s.current_date.value;
	auto* popup = ui::window_of(s, ui::window_id::message_popup);
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		seen.next(step::running);
		break;
	case step::running:
		if(s.current_scene.installed_id != ui::scene_id::in_game) {
			if(seen.waited(step_limit_ms))
				seen.fail("the game never started");
			break;
		}
		// Entered once, on the first frame in the game, so start_day stays the base from which the
		// passed days are counted.
		if(!seen.in_game) {
			seen.in_game = true;
			seen.start_day = day;
			s.game_speed.store(5);
		}
		if(seen.with_popup) {
			// Both are required: a visible popup that holds nothing, or a hold with no popup on
			// screen, keeps waiting until the limit.
			if(shown(popup) && s.paused_by_popup.load() != 0) {
				seen.popup_shown = true;
				seen.held_day = day;
				seen.next(step::held);
			} else if(seen.waited(step_limit_ms)) {
				seen.fail("no message popup held the game");
			}
		} else if(day - seen.start_day >= days_to_run) {
			seen.last_day = day;
			seen.popup_shown = shown(popup);
			seen.hold_at_end = s.paused_by_popup.load();
			seen.at = step::done;
			::window::request_close();
		} else if(seen.waited(step_limit_ms)) {
			// Kept before failing because the test prints the day and the hold in its failure
			// message.
			seen.last_day = day;
			seen.hold_at_end = s.paused_by_popup.load();
			seen.fail("the days stopped");
		}
		break;
	case step::held: {
		// For a second nothing is pressed. Only then is the day compared, so a clock still running
		// at speed 5 has time to show itself.
		if(!seen.waited(1000))
			break;
		seen.held_day_kept = day == seen.held_day;
		seen.ok = popup ? popup->find_child_by_name(s, "centerok") : nullptr;
		if(!seen.ok) {
			seen.fail("the popup has no OK button");
			break;
		}
		auto const at = test_support::middle_in_window(s, *seen.ok);
		// The same point serves the motion, the rest check and the click, so the press lands where
		// the pointer was found to rest.
		seen.x = at.x;
		seen.y = at.y;
		test_support::push_motion(s, at.x, at.y);
		seen.next(step::ok_pointed);
		break;
	}
	case step::ok_pointed:
		if(!seen.waited(200) || !test_support::pointer_rests_on(s, seen.ok, seen.x, seen.y)) {
			if(seen.waited(step_limit_ms))
				seen.fail("the pointer never rested on OK");
			break;
		}
		test_support::push_click(s, seen.x, seen.y);
		seen.next(step::released);
		break;
	case step::released:
		// One day is enough: held on day 40, the step ends at day 41 or later.
		if(day > seen.held_day) {
			seen.day_after_ok = day;
			seen.at = step::done;
			::window::request_close();
		} else if(seen.waited(step_limit_ms)) {
			seen.fail("the days did not go on after OK");
		}
		break;
	case step::done:
		break;
	}
}

// The fixture world, or a copy of it whose popup file names no "defaultpopup".
std::filesystem::path world_for(bool with_popup, std::filesystem::path const& into) {
	if(with_popup)
		return test_support::data_path("mini_world");
	auto const world = into / "world";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	auto const file = world / "interface" / "popup.gui";
	auto text = test_support::read_file(file);
	auto const at = text.find("name = \"defaultpopup\"");
	// The function returns a path, so a fatal ASSERT cannot be used here; the test stops on
	// HasFailure after the call instead.
	EXPECT_NE(at, std::string::npos) << "the fixture's popup file changed";
	// The searched text is 21 characters long and its replacement 20, so the file shrinks by one.
	// Only the first match is renamed.
	if(at != std::string::npos)
		text.replace(at, 21, "name = \"other_popup\"");
	std::FILE* out = std::fopen(file.c_str(), "wb");
	EXPECT_NE(out, nullptr);
	if(out) {
		std::fwrite(text.data(), 1, text.size(), out);
		std::fclose(out);
	}
	return world;
}

class message_hold_gl : public ::testing::TestWithParam<bool> {};

TEST_P(message_hold_gl, pausing_messages_hold_the_days_only_while_a_popup_shows_them) {
	bool const with_popup = GetParam();
	gltest::pointer_lock const pointer;
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	// Declared before the state, so the directory holding the copied world outlives it.
	test_support::temp_home home;
	auto const world = world_for(with_popup, home.dir.path());
	if(HasFailure())
		return;
	std::unique_ptr<sys::state> s;
	{
		// Without its popup in the world the program has no stand-in for it either.
		std::optional<test_support::assets_without_world_interface> assets;
		// The object ends with this block, so it covers only the loading of the state and not the
		// run.
		if(!with_popup)
			assets.emplace();
		s = test_support::running_fixture_state(world);
	}
	ASSERT_TRUE(s);
	command::install_notice_rows();
	s->local_player_nation = dcon::nation_id::from_index(0);
	// Every message pops up and pauses; every nation with land becomes a great power on the first day.
	for(auto* settings : {&s->user_settings.self_message_settings, &s->user_settings.interesting_message_settings,
			&s->user_settings.other_message_settings})
		settings->fill(sys::message_handling::popup | sys::message_handling::pause);
	s->great_powers.clear();
	for(auto n : s->container.nation_range())
		s->container.nation.is_great_power.set(n, false);
	nations::update_great_powers(*s);
	// Without a waiting message nothing could hold the days, and the case without a popup would
	// pass while proving nothing.
	ASSERT_GT(s->notification_queue.read_available(), 0u);
	// Both parameter runs share this global when they run in one process. The reset has to come
	// before with_popup is set, or it would undo it.
	seen = seen_t{};
	seen.with_popup = with_popup;
	ASSERT_EQ(test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768, world), 0);
	ASSERT_EQ(seen.failed_at, "") << "day " << seen.last_day << " from " << seen.start_day << ", hold "
								  << int(seen.hold_at_end);
	if(with_popup) {
		EXPECT_TRUE(seen.held_day_kept) << "the days went on under the popup";
		EXPECT_GT(seen.day_after_ok, seen.held_day);
	} else {
		EXPECT_GE(seen.last_day - seen.start_day, days_to_run);
		EXPECT_EQ(seen.hold_at_end, 0);
		EXPECT_FALSE(seen.popup_shown);
	}
}

// Bool() runs the test with false and with true; the lambda turns each value into a readable
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(worlds, message_hold_gl, ::testing::Bool(),
	[](auto const& info) { return info.param ? std::string("with_popup") : std::string("without_popup"); });

} // namespace

} // namespace message_hold_gl_test
