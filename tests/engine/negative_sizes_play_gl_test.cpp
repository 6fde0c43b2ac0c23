// A front end whose every size is negative, as in a hostile mod, with sprite-less play and quit
// buttons: the buttons take their text's size as they do without a size, and a pushed click on Play
// starts the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace negative_sizes_play_gl_test {

namespace {

// A step that has not got what it waits for within this time fails with its own message, so a
// stuck run ends instead of hanging.
constexpr uint64_t step_limit_ms = 20'000;
constexpr uint64_t settle_ms = 300;

enum class step { front, pointed, clicked, done };

// The base keeps the current step, its waiting time and the failure text; the fields here carry
// results from one frame to later ones and to the checks after the run.
struct seen_t : test_support::step_run<step, step::done> {
	int16_t play_w = 0;
	int16_t play_h = 0;
	bool started = false;
	ui::element* play = nullptr;
	int x = 0;
	int y = 0;
	std::string png; // the front end's picture, then the game's; empty: none
} seen;

// Null until the fixture's window run, which is handed both, fills them in; frame() calls them
// without a check.
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

// Runs the program's own frame first, so the step below looks at what was just laid out and drawn.
// A call moves on by one step at most.
void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	auto* front = s.ui_data.nation_picker_root.get();
	switch(seen.at) {
	case step::front: {
		auto* play = front && s.current_scene.installed_id == ui::scene_id::nation_picking
			? test_support::find_shown<ui::start_game_button>(*front)
			: nullptr;
		// Waits even when the button is found at once. The time limit is tested inside this
		// branch, so a button that is ready is not failed for lateness.
		if(!play || !seen.waited(settle_ms)) {
			if(seen.waited(step_limit_ms))
				seen.fail("no play button in the front end");
			break;
		}
		// Copied now, before the click leaves the front end, because the size is checked after the
		// window has closed.
		seen.play_w = play->base_data.size_x;
		seen.play_h = play->base_data.size_y;
		if(!seen.png.empty())
			(void)engine::write_back_buffer(s, seen.png + "-front.png");
		seen.play = play;
		auto const at = test_support::middle_in_window(s, *play);
		seen.x = at.x;
		seen.y = at.y;
		test_support::push_motion(s, at.x, at.y);
		seen.next(step::pointed);
		break;
	}
	case step::pointed:
		// The click is held back until the pointer is seen resting on the very button found
		// earlier; otherwise it could land elsewhere.
		if(!seen.waited(settle_ms) || !test_support::pointer_rests_on(s, seen.play, seen.x, seen.y)) {
			if(seen.waited(step_limit_ms))
				seen.fail("the pointer never rested on Play");
			break;
		}
		test_support::push_click(s, seen.x, seen.y);
		seen.next(step::clicked);
		break;
	case step::clicked:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !seen.waited(settle_ms)) {
			if(seen.waited(step_limit_ms))
				seen.fail("the click on Play did not start the game");
			break;
		}
		seen.started = true;
		if(!seen.png.empty())
			(void)engine::write_back_buffer(s, seen.png + "-game.png");
		seen.at = step::done;
		::window::request_close();
		break;
	case step::done:
		break;
	}
}

// The fixture world copied with every size of the front end's window (its own and its children's)
// written as `size`, and its play and quit buttons' sprites named by no sprite file.
std::filesystem::path world_with_sizes(std::filesystem::path const& into, std::string const& size) {
	auto const world = into / "world";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	auto const gui = world / "interface" / "frontend.gui";
	auto text = test_support::read_file(gui);
	// The lobby's part of the file runs from this name to the list item's, and sizes outside it
	// stay as they are.
	auto const start = text.find("name = \"lobby\"");
	auto end = text.find("name = \"playable_countries_list_item\"");
	// A fatal assertion can't be used in a function that returns a value, so the failure is
	// recorded here and the caller stops on HasFailure().
	EXPECT_TRUE(start != std::string::npos && end != std::string::npos && start < end) << "the fixture's front end changed";
	if(start == std::string::npos || end == std::string::npos)
		return world;
	int replaced = 0;
	for(auto at = text.find("size = {", start); at != std::string::npos && at < end; at = text.find("size = {", at + 1)) {
		auto const close = text.find('}', at);
		std::string const written = "size = " + size;
		// Keeps `end` on the same text as lengths change: "size = { 10 10 }" is 16 characters and
		// "size = { -10 -10 }" is 18, so it moves by 2. Adding before subtracting keeps the
		// unsigned sum from wrapping.
		end = end + written.size() - (close + 1 - at);
		text.replace(at, close + 1 - at, written);
		++replaced;
	}
	EXPECT_GT(replaced, 10);
	for(auto const* name : {"play_button", "back_button"}) {
		auto const at = text.find("name = \"" + std::string(name) + "\"");
		constexpr std::string_view key = "spriteType = \"";
		// A failed search passes npos down to sprite_end, so one test there covers all three
		// searches.
		auto const sprite = at == std::string::npos ? at : text.find(key, at);
		auto const sprite_end = sprite == std::string::npos ? sprite : text.find('"', sprite + key.size());
		EXPECT_NE(sprite_end, std::string::npos) << name;
		if(sprite_end != std::string::npos)
			text.replace(sprite, sprite_end + 1 - sprite, "spriteType = \"GFX_lobby_missing\"");
	}
	std::FILE* out = std::fopen(gui.c_str(), "wb");
	EXPECT_NE(out, nullptr);
	if(out) {
		std::fwrite(text.data(), 1, text.size(), out);
		std::fclose(out);
	}
	return world;
}

class negative_sizes_play_gl : public ::testing::TestWithParam<char const*> {};

TEST_P(negative_sizes_play_gl, a_click_on_play_starts_the_game) {
	gltest::pointer_lock const pointer;
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto const world = world_with_sizes(home.dir.path(), GetParam());
	if(HasFailure())
		return;
	// No assertion stands between here and the end of the capture, so an early return can't leave
	// stderr captured.
	testing::internal::CaptureStderr();
	auto s = test_support::running_fixture_state(world);
	int exit_code = -1;
	if(s) {
		command::install_notice_rows();
		s->local_player_nation = s->nations_by_rank.empty() ? dcon::nation_id{} : s->nations_by_rank.front();
		seen = seen_t{};
		// The fourth character tells the parameters apart: '2' in "{ -2147483648 -1 }" gives
		// "-min", and '1' in "{ -10 -10 }" gives "-ten".
		if(auto const* png = std::getenv("BRAMO_TEST_PNG_NEGATIVE_SIZES"))
			seen.png = std::string(png) + (GetParam()[3] == '2' ? "-min" : "-ten");
		exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768, world);
	}
	auto const reported = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(s);
	ASSERT_TRUE(s->local_player_nation);
	ASSERT_EQ(exit_code, 0);
	ASSERT_EQ(seen.failed_at, "") << reported;
	// Its text's width and line with the margins, as a button without a size.
	EXPECT_GT(seen.play_w, 8);
	EXPECT_GT(seen.play_h, 8);
	EXPECT_TRUE(seen.started);
}

// The test names go by index, so they must be kept in step with the order of the values. The
// second value holds the lowest 32-bit integer, whose negation does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(sizes, negative_sizes_play_gl, ::testing::Values("{ -10 -10 }", "{ -2147483648 -1 }"),
	[](auto const& info) { return info.index == 0 ? std::string("minus_ten") : std::string("most_negative"); });

} // namespace

} // namespace negative_sizes_play_gl_test
