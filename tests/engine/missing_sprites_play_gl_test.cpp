// A game started from the front end of an interface that leaves sprites out, by pushed clicks in the
// running program: a copy of the fixture world whose GUI file names sprites for the play button and
// the nation list's row buttons that no sprite file defines, and gives them no size (as a mod's
// interface does that relies on the base game's sprites). The buttons stand as neutral frames, a
// click on a row's empty part stays in the list, the row's button picks the nation, the play button
// starts the game, and each missing sprite is named once on standard error.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "commands/commands.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/element.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_steps.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace missing_sprites_play_gl_test {

namespace {

using test_support::push_click;
using test_support::push_motion;

constexpr uint64_t step_limit_ms = 20'000;
constexpr uint64_t settle_ms = 300;
constexpr std::string_view play_sprite = "GFX_lobby_play_missing";
constexpr std::string_view row_sprite = "GFX_lobby_country_missing";

// The fixture world copied, its front end's play button and row buttons given sprites that no sprite
// file defines and no size.
std::filesystem::path world_without_sprites(std::filesystem::path const& into) {
	auto const world = into / "world";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	auto const gui = world / "interface" / "frontend.gui";
	auto text = test_support::read_file(gui);
	auto replace_button = [&](std::string_view name, std::string_view sprite) {
		std::string const block = "name = \"" + std::string(name) + "\"\n";
		auto const at = text.find(block);
		ASSERT_NE(at, std::string::npos) << name;
		auto const sprite_at = text.find("spriteType = \"GFX_tree_strip\"", at);
		auto const size_at = text.find("size = {", at);
		auto const end = text.find('}', text.find('}', at) + 1);
		ASSERT_TRUE(sprite_at < size_at && size_at < end) << name;
		text.erase(size_at, text.find('}', size_at) + 1 - size_at);
		text.replace(sprite_at, std::string_view("spriteType = \"GFX_tree_strip\"").size(),
			"spriteType = \"" + std::string(sprite) + "\"");
	};
	replace_button("play_button", play_sprite);
	replace_button("playable_countries_button", row_sprite);
	std::FILE* out = std::fopen(gui.c_str(), "wb");
	EXPECT_NE(out, nullptr);
	if(out) {
		std::fwrite(text.data(), 1, text.size(), out);
		std::fclose(out);
	}
	return world;
}

enum class step { front, row_pointed, row_clicked, pick_pointed, picked, start_pointed, started, done };

struct seen_t : test_support::step_run<step, step::done> {
	int x = 0;
	int y = 0;
	ui::element* pointed = nullptr;
	ui::element* list = nullptr;
	// What the frame saw of the buttons without sprites.
	bool row_button_missing = false;
	int16_t row_button_w = 0;
	int16_t row_button_h = 0;
	bool play_missing = false;
	int16_t play_w = 0;
	int16_t play_h = 0;
	std::string play_text;
	bool row_press_stayed_in_list = false;
	bool nothing_picked_by_row_press = false;
	dcon::nation_id picked;
	bool started = false;
	std::string png; // empty: no picture
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

void point_at(sys::state& s, ui::element& e, int x, int y, step then) {
	seen.x = x;
	seen.y = y;
	seen.pointed = &e;
	push_motion(s, x, y);
	seen.next(then);
}
void point_at_middle(sys::state& s, ui::element& e, step then) {
	auto const at = test_support::middle_in_window(s, e);
	point_at(s, e, at.x, at.y, then);
}
bool click_settled(sys::state& s, step then) {
	if(!seen.waited(settle_ms))
		return false;
	if(!test_support::pointer_rests_on(s, seen.pointed, seen.x, seen.y) && !seen.waited(step_limit_ms))
		return false;
	push_click(s, seen.x, seen.y);
	seen.next(then);
	return true;
}
bool within(ui::element const* e, ui::element const* ancestor) {
	for(; e; e = e->parent)
		if(e == ancestor)
			return true;
	return false;
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	auto* front = s.ui_data.nation_picker_root.get();
	switch(seen.at) {
	case step::front: {
		if(seen.step_ms == 0)
			seen.step_ms = seen.now();
		auto* pick = front && s.current_scene.installed_id == ui::scene_id::nation_picking
			? test_support::find_shown<ui::pick_nation_button>(*front, [](ui::pick_nation_button const& b) { return !b.disabled; })
			: nullptr;
		auto* play = front ? test_support::find_shown<ui::start_game_button>(*front) : nullptr;
		if(!pick || !play) {
			if(seen.waited(step_limit_ms))
				seen.fail("no enabled nation button or no play button in the front end");
			break;
		}
		if(!seen.waited(settle_ms)) // drawn a few times before the picture
			break;
		if(!seen.png.empty())
			(void)engine::write_back_buffer(s, seen.png);
		seen.row_button_missing = pick->sprite_missing(s);
		seen.row_button_w = pick->base_data.size_x;
		seen.row_button_h = pick->base_data.size_y;
		seen.play_missing = play->sprite_missing(s);
		seen.play_w = play->base_data.size_x;
		seen.play_h = play->base_data.size_y;
		seen.play_text = play->text;
		// The row's empty part: past its button, in the middle of the row's height.
		auto* row = pick->parent;
		seen.list = row ? row->parent : nullptr;
		if(!row || !seen.list) {
			seen.fail("the nation button stands in no list");
			break;
		}
		float const scale = ::window::interface_scale(s);
		auto const at = ui::absolute_position(s, *row);
		int const x = int(float(at.x + pick->base_data.size_x + (row->base_data.size_x - pick->base_data.size_x) / 2) * scale);
		int const y = int(float(at.y + row->base_data.size_y / 2) * scale);
		point_at(s, *seen.list, x, y, step::row_pointed);
		break;
	}
	case step::row_pointed:
		(void)click_settled(s, step::row_clicked);
		break;
	case step::row_clicked: {
		if(!seen.waited(settle_ms))
			break;
		seen.row_press_stayed_in_list = within(s.ui_data.left_mouse_down_on, seen.list);
		seen.nothing_picked_by_row_press = !s.local_player_nation;
		auto* pick = test_support::find_shown<ui::pick_nation_button>(*front, [](ui::pick_nation_button const& b) { return !b.disabled; });
		if(!pick) {
			seen.fail("the nation button went away");
			break;
		}
		point_at_middle(s, *pick, step::pick_pointed);
		break;
	}
	case step::pick_pointed:
		(void)click_settled(s, step::picked);
		break;
	case step::picked: {
		auto* play = test_support::find_shown<ui::start_game_button>(*front);
		if(!s.local_player_nation || !play || play->disabled) {
			if(seen.waited(step_limit_ms))
				seen.fail("the click on the nation's button picked none, or the play button stayed disabled");
			break;
		}
		seen.picked = s.local_player_nation;
		point_at_middle(s, *play, step::start_pointed);
		break;
	}
	case step::start_pointed:
		(void)click_settled(s, step::started);
		break;
	case step::started:
		if(s.current_scene.installed_id != ui::scene_id::in_game) {
			if(seen.waited(step_limit_ms))
				seen.fail("the click on the play button did not start the game");
			break;
		}
		seen.started = true;
		seen.at = step::done;
		::window::request_close();
		break;
	case step::done:
		break;
	}
}

size_t count_of(std::string const& text, std::string const& line) {
	size_t n = 0;
	for(auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
		++n;
	return n;
}

TEST(missing_sprites_play_gl, pushed_clicks_pick_a_nation_from_frames_and_start_the_game) {
	gltest::pointer_lock const pointer;
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto const world = world_without_sprites(home.dir.path());
	if(HasFatalFailure())
		return;
	testing::internal::CaptureStderr();
	auto s = test_support::running_fixture_state(world);
	int exit_code = -1;
	if(s) {
		command::install_notice_rows();
		(void)s->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR);
		s->local_player_nation = dcon::nation_id{};
		seen = seen_t{};
		if(auto const* png = std::getenv("BRAMO_TEST_PNG_MISSING_SPRITES"))
			seen.png = png;
		exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768, world);
	}
	auto const reported = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(s);
	ASSERT_EQ(exit_code, 0);
	ASSERT_EQ(seen.failed_at, "") << reported;
	EXPECT_TRUE(seen.row_button_missing);
	EXPECT_EQ(seen.row_button_w, 16);
	EXPECT_EQ(seen.row_button_h, 16);
	EXPECT_TRUE(seen.play_missing);
	EXPECT_FALSE(seen.play_text.empty());
	EXPECT_GT(seen.play_w, 8) << "the play button takes its text's width and the margin";
	EXPECT_GT(seen.play_h, 8);
	EXPECT_TRUE(seen.row_press_stayed_in_list) << "a press on a row reached the map";
	EXPECT_TRUE(seen.nothing_picked_by_row_press);
	EXPECT_TRUE(seen.picked);
	EXPECT_TRUE(seen.started);
	for(auto const name : {play_sprite, row_sprite})
		EXPECT_EQ(count_of(reported, "missing sprite " + std::string(name) + "\n"), 1u) << reported;
}

} // namespace

} // namespace missing_sprites_play_gl_test
