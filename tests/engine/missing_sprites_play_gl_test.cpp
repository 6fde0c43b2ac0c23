// A game started from the front end of an interface that leaves sprites out, by pushed clicks in the
// running program: a copy of the fixture world shaped as a mod whose interface relies on the base
// game's sprites. Its play button, the nation list's row buttons, the top bar's tab buttons and the
// bar's background name sprites that no sprite file defines and have no size; a flag stands in front
// of each row button, and a sprite-less icon over each tab button with a label beside the icon, a few
// pixels from it and over no background. Presses on a
// row's name, numbers and flag pick the row's nation (and open no game window), the play button
// starts the game, the pointer resting on a tab's label or icon shows the tab's tooltip, which goes
// once the pointer leaves for the map over a hidden piece or a panel that stood over the tab, presses
// on a tab's label and icon open the tab's window and never reach the map, and each missing sprite is
// named once on standard error.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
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
constexpr std::string_view tab_sprite = "GFX_topbar_tab_missing";
constexpr std::string_view tab_icon_sprite = "GFX_topbar_tab_icon_missing";
constexpr std::string_view bar_sprite = "GFX_topbar_bg_missing";

constexpr std::string_view tab_names[] = {"topbarbutton_production", "topbarbutton_budget", "topbarbutton_tech",
	"topbarbutton_politics", "topbarbutton_pops", "topbarbutton_trade", "topbarbutton_diplomacy",
	"topbarbutton_military"};
// The tabs stand 62 apart from x = 290: each tab's icon (16 x 16 at the tab's corner) and label (40
// wide from 19 past it, 3 right of the icon) end 3 short of the next tab.
constexpr int tab_x0 = 290;
constexpr int tab_step = 62;

// Edits one element block of a GUI file's text: the block of the element of that name, at the depth
// of a window's children.
struct gui_text {
	std::string text;
	bool failed = false;

	std::pair<size_t, size_t> block(std::string_view name) {
		auto const at = text.find("name = \"" + std::string(name) + "\"\n");
		auto const end = at == std::string::npos ? at : text.find("\n\t\t}", at);
		if(end == std::string::npos)
			failed = true;
		return {at, end};
	}
	// The block's sprite, whichever it is, becomes the named one (no sprite file defines it) and its
	// size goes.
	void lose_sprite_and_size(std::string_view name, std::string_view sprite) {
		auto const [at, end] = block(name);
		if(failed)
			return;
		constexpr std::string_view sprite_key = "spriteType = \"";
		auto const sprite_at = text.find(sprite_key, at);
		auto const sprite_end = sprite_at == std::string::npos ? sprite_at : text.find('"', sprite_at + sprite_key.size());
		auto const size_at = text.find("size = {", at);
		if(!(sprite_end < size_at && size_at < end)) {
			failed = true;
			return;
		}
		text.erase(size_at, text.find('}', size_at) + 1 - size_at);
		text.replace(sprite_at, sprite_end + 1 - sprite_at, std::string(sprite_key) + std::string(sprite) + "\"");
	}
	void move(std::string_view name, std::string_view from, std::string const& to) {
		auto const [at, end] = block(name);
		auto const found = failed ? std::string::npos : text.find(from, at);
		if(found == std::string::npos || found > end) {
			failed = true;
			return;
		}
		text.replace(found, from.size(), to);
	}
	// Adds an element after the block: drawn over it.
	void add_after(std::string_view name, std::string const& element) {
		auto const [at, end] = block(name);
		if(!failed)
			text.insert(end + 4, "\n" + element);
	}
};

std::string position(int x, int y) {
	return "position = { x = " + std::to_string(x) + " y = " + std::to_string(y) + " }";
}

// The fixture world copied in the mod's shape described above.
std::filesystem::path world_in_mod_shape(std::filesystem::path const& into) {
	auto const world = into / "world";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	auto const gui = world / "interface" / "frontend.gui";
	gui_text t{test_support::read_file(gui)};
	t.lose_sprite_and_size("play_button", play_sprite);
	t.lose_sprite_and_size("playable_countries_button", row_sprite);
	t.add_after("playable_countries_button",
		"\t\tguiButtonType = {\n\t\t\tname = \"playable_countries_flag\"\n\t\t\tspriteType = \"GFX_tree_masked\"\n"
		"\t\t\tposition = { x = 4 y = 4 }\n\t\t\tsize = { x = 30 y = 20 }\n\t\t}");
	t.lose_sprite_and_size("topbar_bg", bar_sprite);
	for(int i = 0; i < 8; ++i) {
		auto const name = tab_names[i];
		int const x = tab_x0 + tab_step * i;
		t.move(name, "position = { x = " + std::to_string(4 + 125 * i) + " y = 62 }", position(x, 4));
		t.lose_sprite_and_size(name, tab_sprite);
		t.add_after(name, "\t\tinstantTextBoxType = {\n\t\t\tname = \"" + std::string(name) + "_label\"\n\t\t\t" + position(x + 19, 4)
			+ "\n\t\t\tfont = \"garamond_14\"\n\t\t\ttext = \"Tab" + std::to_string(i) + "\"\n\t\t\tmaxWidth = 40\n\t\t\tmaxHeight = 16\n\t\t}");
		t.add_after(name, "\t\ticonType = {\n\t\t\tname = \"" + std::string(name) + "_icon\"\n\t\t\tspriteType = \""
			+ std::string(tab_icon_sprite) + "\"\n\t\t\t" + position(x, 4) + "\n\t\t}");
	}
	// Over the third tab a piece the bar hides, and over the fourth a panel that draws only a note far
	// from it: boxes of empty screen that neither tab takes in.
	t.move("topbar_outlinerbutton_bg", "position = { x = 980 y = 40 }\n\t\t\tsize = { x = 24 y = 16 }",
		position(tab_x0 + 2 * tab_step, 4) + "\n\t\t\tsize = { x = 300 y = 400 }");
	t.add_after(tab_names[3], "\t\twindowType = {\n\t\t\tname = \"topbar_tab_panel\"\n\t\t\t" + position(tab_x0 + 3 * tab_step, 4)
		+ "\n\t\t\tsize = { x = 300 y = 400 }\n\t\t\tinstantTextBoxType = {\n\t\t\t\tname = \"topbar_tab_panel_note\"\n\t\t\t\t"
		+ position(200, 370) + "\n\t\t\t\tfont = \"garamond_14\"\n\t\t\t\ttext = \"Note\"\n\t\t\t\tmaxWidth = 60\n\t\t\t\tmaxHeight = 16\n"
		"\t\t\t}\n\t\t}");
	EXPECT_FALSE(t.failed) << "the fixture's front end changed shape";
	std::FILE* out = std::fopen(gui.c_str(), "wb");
	EXPECT_NE(out, nullptr);
	if(out) {
		std::fwrite(t.text.data(), 1, t.text.size(), out);
		std::fclose(out);
	}
	return world;
}

// Where a press lands in a row, and where on a tab.
enum class row_part { name, numbers, flag };
enum class tab_part { label, icon };
struct tab_press {
	int tab; // index into tab_names
	tab_part part;
	ui::window_id opens;
};
constexpr row_part row_presses[] = {row_part::name, row_part::numbers, row_part::flag};
// The pointer rests on a tab's label, then goes by one move to a point of the map inside the hidden
// piece's box (third tab) or the panel's (fourth tab), in interface units.
struct tab_leave {
	int tab;
	int x;
	int y;
};
constexpr tab_leave tab_leaves[] = {
	{2, tab_x0 + 2 * tab_step + 26, 300},
	{3, tab_x0 + 3 * tab_step + 274, 300},
};
constexpr tab_press tab_presses[] = {
	{0, tab_part::label, ui::window_id::production},
	{1, tab_part::icon, ui::window_id::budget},
	{6, tab_part::label, ui::window_id::diplomacy},
	{7, tab_part::icon, ui::window_id::military},
};

enum class step { front, row_pointed, row_clicked, start_pointed, started, leave_pointed, left, tab_pointed, tab_clicked, done };

struct seen_t : test_support::step_run<step, step::done> {
	int x = 0;
	int y = 0;
	ui::element* pointed = nullptr;
	// What the frame saw of the buttons without sprites.
	bool row_button_missing = false;
	int16_t row_button_w = 0;
	int16_t row_button_h = 0;
	bool play_missing = false;
	int16_t play_w = 0;
	int16_t play_h = 0;
	std::string play_text;
	int16_t tab_w = 0;
	int16_t tab_h = 0;
	// Per press on a row: the row's nation, the nation picked after it, and whether a game window opened.
	size_t row_press = 0;
	dcon::nation_id row_nation;
	std::vector<bool> row_picked;
	std::vector<bool> game_window_after_row;
	bool diplomacy_shown_after_start = false;
	// Per press on a tab: its window opened; the press went to the tab, the map opened no province.
	size_t tab_pressed = 0;
	ui::element* tab = nullptr;
	std::vector<bool> tab_opened;
	std::vector<bool> tab_took_press;
	// Per tab pointed at: the tab's own tooltip was shown once the pointer came to rest by one move.
	std::vector<bool> tab_tooltip_shown;
	// Per leave: the tab's tooltip shown on its label, then a tab's tooltip still shown after the move.
	size_t leave = 0;
	std::vector<bool> shown_before_leaving;
	std::vector<bool> tab_tooltip_after_leaving;
	std::vector<bool> province_opened;
	bool started = false;
	std::string png;        // the front end's picture; empty: none
	std::string topbar_png; // the game's picture after the tab presses; empty: none
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

void point_at_middle(sys::state& s, ui::element& target, ui::element& rests_on, step then) {
	auto const at = test_support::middle_in_window(s, target);
	seen.x = at.x;
	seen.y = at.y;
	seen.pointed = &rests_on;
	push_motion(s, at.x, at.y);
	seen.next(then);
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
bool shown(ui::element const* e) {
	return e && e->is_visible();
}
ui::element* named(sys::state& s, ui::element& in, std::string_view name) {
	if(auto* e = in.find_child_by_name(s, name))
		return e;
	for(int32_t i = 0; auto* child = in.child_at(i); ++i)
		if(auto* e = named(s, *child, name))
			return e;
	return nullptr;
}

// The shown rows of the front end's nation list.
std::vector<ui::playable_country_row*> shown_rows(ui::element& front) {
	std::vector<ui::playable_country_row*> out;
	if(auto* list = test_support::find_shown<ui::playable_countries_listbox>(front))
		for(auto* row : list->rows)
			if(row->is_visible() && row->content)
				out.push_back(row);
	return out;
}

// Points at the next press on a row (a row other than the last pressed, so that each press picks anew).
void point_at_row(sys::state& s, ui::element& front) {
	auto const rows = shown_rows(front);
	if(rows.size() < 2) {
		seen.fail("fewer than two nations in the front end's list");
		return;
	}
	auto* row = rows[seen.row_press % std::min<size_t>(rows.size(), 3)];
	char const* part_name = "country_name";
	if(row_presses[seen.row_press] == row_part::numbers)
		part_name = "prestige_rank";
	else if(row_presses[seen.row_press] == row_part::flag)
		part_name = "playable_countries_flag";
	auto* part = row->find_child_by_name(s, part_name);
	if(!part) {
		seen.fail("a row lacks the part pressed");
		return;
	}
	seen.row_nation = row->content;
	point_at_middle(s, *part, *row, step::row_pointed);
}

bool tooltip_of_tab_shown(sys::state& s, ui::element const* tab) {
	auto const* tip = s.ui_data.tooltip_window.get();
	return tip && tip->is_visible() && s.ui_data.last_tooltip_element == tab;
}
bool any_tab_tooltip_shown(sys::state& s) {
	auto const* tip = s.ui_data.tooltip_window.get();
	return tip && tip->is_visible() && dynamic_cast<ui::topbar_tab_button*>(s.ui_data.last_tooltip_element);
}

void point_at_leave(sys::state& s) {
	auto const name = tab_names[tab_leaves[seen.leave].tab];
	auto* root = s.ui_data.root.get();
	auto* tab = root ? named(s, *root, name) : nullptr;
	auto* label = root ? named(s, *root, std::string(name) + "_label") : nullptr;
	if(!tab || !label) {
		seen.fail("a tab or its label was not made");
		return;
	}
	seen.tab = tab;
	point_at_middle(s, *label, *tab, step::leave_pointed);
}

void point_at_tab(sys::state& s) {
	auto const& press = tab_presses[seen.tab_pressed];
	auto const name = tab_names[press.tab];
	auto* root = s.ui_data.root.get();
	auto* tab = root ? named(s, *root, name) : nullptr;
	auto* part = root ? named(s, *root, std::string(name) + (press.part == tab_part::label ? "_label" : "_icon")) : nullptr;
	if(!tab || !part) {
		seen.fail("a tab or its label or icon was not made");
		return;
	}
	seen.tab = tab;
	if(seen.tab_pressed == 0) {
		seen.tab_w = tab->base_data.size_x;
		seen.tab_h = tab->base_data.size_y;
	}
	point_at_middle(s, *part, *tab, step::tab_pointed);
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
		point_at_row(s, *front);
		break;
	}
	case step::row_pointed:
		(void)click_settled(s, step::row_clicked);
		break;
	case step::row_clicked: {
		bool const picked = s.local_player_nation == seen.row_nation;
		if(!picked && !seen.waited(settle_ms * 3))
			break;
		seen.row_picked.push_back(picked);
		seen.game_window_after_row.push_back(shown(ui::window_of(s, ui::window_id::diplomacy)));
		if(++seen.row_press < std::size(row_presses)) {
			point_at_row(s, *front);
			break;
		}
		auto* play = test_support::find_shown<ui::start_game_button>(*front);
		if(!play || play->disabled) {
			seen.fail("no nation picked: the play button stayed disabled");
			break;
		}
		point_at_middle(s, *play, *play, step::start_pointed);
		break;
	}
	case step::start_pointed:
		(void)click_settled(s, step::started);
		break;
	case step::started:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !seen.waited(settle_ms)) {
			if(seen.waited(step_limit_ms))
				seen.fail("the click on the play button did not start the game");
			break;
		}
		seen.started = true;
		seen.diplomacy_shown_after_start = shown(ui::window_of(s, ui::window_id::diplomacy));
		point_at_leave(s);
		break;
	case step::leave_pointed: {
		if(!seen.waited(settle_ms))
			break;
		seen.shown_before_leaving.push_back(tooltip_of_tab_shown(s, seen.tab));
		float const scale = ::window::interface_scale(s);
		seen.x = int(float(tab_leaves[seen.leave].x) * scale);
		seen.y = int(float(tab_leaves[seen.leave].y) * scale);
		push_motion(s, seen.x, seen.y);
		seen.next(step::left);
		break;
	}
	case step::left:
		if(!seen.waited(settle_ms))
			break;
		// The display's own pointer events may have moved it since: it is pushed there again.
		if(s.mouse_state.mouse_x != seen.x || s.mouse_state.mouse_y != seen.y) {
			if(seen.waited(step_limit_ms))
				seen.fail("the pointer never came to rest on the map");
			push_motion(s, seen.x, seen.y);
			break;
		}
		seen.tab_tooltip_after_leaving.push_back(any_tab_tooltip_shown(s));
		if(++seen.leave < std::size(tab_leaves))
			point_at_leave(s);
		else
			point_at_tab(s);
		break;
	case step::tab_pointed: {
		bool const tab_tooltip = tooltip_of_tab_shown(s, seen.tab);
		if(click_settled(s, step::tab_clicked))
			seen.tab_tooltip_shown.push_back(tab_tooltip);
		break;
	}
	case step::tab_clicked: {
		bool const opened = shown(ui::window_of(s, tab_presses[seen.tab_pressed].opens));
		if(!opened && !seen.waited(settle_ms * 3))
			break;
		seen.tab_opened.push_back(opened);
		seen.tab_took_press.push_back(s.ui_data.left_mouse_down_on == seen.tab);
		seen.province_opened.push_back(shown(ui::window_of(s, ui::window_id::province)));
		if(++seen.tab_pressed < std::size(tab_presses)) {
			point_at_tab(s);
			break;
		}
		if(!seen.topbar_png.empty())
			(void)engine::write_back_buffer(s, seen.topbar_png);
		seen.at = step::done;
		::window::request_close();
		break;
	}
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

TEST(missing_sprites_play_gl, pushed_presses_on_rows_and_tabs_drawn_over_sprite_less_buttons_reach_them) {
	gltest::pointer_lock const pointer;
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	auto const world = world_in_mod_shape(home.dir.path());
	if(HasFailure())
		return;
	testing::internal::CaptureStderr();
	auto s = test_support::running_fixture_state(world);
	int exit_code = -1;
	if(s) {
		command::install_notice_rows();
		s->local_player_nation = dcon::nation_id{};
		seen = seen_t{};
		if(auto const* png = std::getenv("BRAMO_TEST_PNG_MISSING_SPRITES"))
			seen.png = png;
		if(auto const* png = std::getenv("BRAMO_TEST_PNG_MISSING_SPRITES_TOPBAR"))
			seen.topbar_png = png;
		exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768, world);
	}
	auto const reported = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(s);
	ASSERT_EQ(exit_code, 0);
	ASSERT_EQ(seen.failed_at, "") << reported;
	EXPECT_TRUE(seen.row_button_missing);
	// The row's box from the button's place (9 in from the row's edge) on: 376 x 30 less 9.
	EXPECT_EQ(seen.row_button_w, 367);
	EXPECT_EQ(seen.row_button_h, 30);
	EXPECT_TRUE(seen.play_missing);
	EXPECT_FALSE(seen.play_text.empty());
	EXPECT_GT(seen.play_w, 8) << "the play button takes its text's width and the margin";
	EXPECT_GT(seen.play_h, 8);
	// Every press on a row picks the row's nation: on its name, on its numbers, on its flag.
	ASSERT_EQ(seen.row_picked.size(), std::size(row_presses));
	for(size_t i = 0; i < std::size(row_presses); ++i) {
		EXPECT_TRUE(seen.row_picked[i]) << "row press " << i;
		EXPECT_FALSE(seen.game_window_after_row[i]) << "row press " << i << " opened the diplomacy window";
	}
	EXPECT_TRUE(seen.started);
	EXPECT_FALSE(seen.diplomacy_shown_after_start) << "the flag's press left a game window open";
	// The tab's 16 x 16 box joined with its icon (the same box) and the label beside it (40 wide, 19 in):
	// 59 x 16.
	EXPECT_EQ(seen.tab_w, 59);
	EXPECT_EQ(seen.tab_h, 16);
	// A tab's tooltip goes once the pointer leaves it for the map over a hidden piece or a panel that
	// stood over the tab: neither widened the tab's box.
	ASSERT_EQ(seen.tab_tooltip_after_leaving.size(), std::size(tab_leaves));
	for(size_t i = 0; i < std::size(tab_leaves); ++i) {
		EXPECT_TRUE(seen.shown_before_leaving[i]) << "leave " << i;
		EXPECT_FALSE(seen.tab_tooltip_after_leaving[i]) << "leave " << i;
	}
	ASSERT_EQ(seen.tab_opened.size(), std::size(tab_presses));
	for(size_t i = 0; i < std::size(tab_presses); ++i) {
		EXPECT_TRUE(seen.tab_opened[i]) << "tab press " << i;
		EXPECT_TRUE(seen.tab_took_press[i]) << "tab press " << i;
		EXPECT_FALSE(seen.province_opened[i]) << "tab press " << i << " reached the map";
	}
	// Resting on the tab's label or on its sprite-less icon shows the tab's tooltip.
	ASSERT_EQ(seen.tab_tooltip_shown.size(), std::size(tab_presses));
	for(size_t i = 0; i < std::size(tab_presses); ++i)
		EXPECT_TRUE(seen.tab_tooltip_shown[i]) << "tab press " << i;
	for(auto const name : {play_sprite, row_sprite, tab_sprite, tab_icon_sprite, bar_sprite})
		EXPECT_EQ(count_of(reported, "missing sprite " + std::string(name) + "\n"), 1u) << reported;
}

} // namespace

} // namespace missing_sprites_play_gl_test
