// The unit details window in the running program on the fixture world: with the camera on Arnholt, a
// pushed click on its army's icon selects the army and shows its window with the army's name over
// the panel's red background; a pushed click on "split in half" splits it, and the window then shows
// the new army. The frame is written as a PNG.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "commands/commands.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/battle_window.hpp"
#include "gui/windows/military/leader_selection_window.hpp"
#include "gui/windows/military/reorganisation_window.hpp"
#include "gui/windows/military/unit_map_icons.hpp"
#include "mapview/map_view.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/locales.hpp"

namespace military_windows_gl_test {

namespace {

using test_support::push_motion;
using test_support::push_click;

enum class step { start, in_game, icon_drawn, icon_click, shown, split_click, clicked, others, done };

struct seen_t {
	step at = step::start;
	int frames = 0;
	int step_frame = 0;
	uint64_t start_ticks = 0;
	uint64_t step_ticks = 0;
	int click_x = 0;
	int click_y = 0;
	int pushed_again = 0;
	dcon::army_id army;
	dcon::army_id after;
	std::string name_shown;
	std::string name_after;
	gltest::rgba panel_pixel;
	gltest::rgba icon_pixel;
	bool icon_found = false;
	std::vector<bool> others_shown;
	ui::xy_pair icon_at{0, 0};
	bool png_written = false;
	std::string png_path;
	std::string failed_at;
	std::string story; // what the steps saw at their clicks and where they gave up
} seen;
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

void next(step at) {
	seen.at = at;
	seen.step_frame = seen.frames;
	seen.step_ticks = SDL_GetTicks64();
	seen.pushed_again = 0;
}
uint64_t waited() {
	return SDL_GetTicks64() - seen.step_ticks;
}
void note(sys::state& s, std::string const& what) {
	seen.story += "frame " + std::to_string(seen.frames) + ", " + std::to_string(SDL_GetTicks64() - seen.start_ticks) + " ms, day "
		+ std::to_string(s.current_date.value) + ": " + what + "\n";
}
void give_up(sys::state& s, char const* where, std::string const& what) {
	note(s, std::string("gave up at ") + where + ": " + what);
	seen.failed_at = where;
	::window::request_close();
	seen.at = step::done;
}
std::string pointer_text(sys::state& s) {
	auto const* u = s.ui_data.under_mouse;
	return "the program's pointer at " + std::to_string(s.mouse_state.mouse_x) + "," + std::to_string(s.mouse_state.mouse_y)
		+ ", under it " + (u ? typeid(*u).name() : "nothing");
}
std::string selection_text(sys::state& s) {
	std::string t = "selection [";
	for(auto const a : s.selected_armies)
		t += " " + std::to_string(a.index()) + (s.container.army_is_valid(a) ? "" : " (gone)");
	return t + " ]";
}

// Whether the frame found the target under the pointer at the test's point, so that a press now goes
// to it. The display's own pointer events, read after the test's pushed motion (a window of another
// program mapped over this one sends one with the pointer's place before the test moved it), may take
// the program's pointer back: the motion is then pushed again. The first miss of a step is noted, and
// the click's note counts them.
bool rests_on(sys::state& s, ui::element const* target) {
	if(test_support::pointer_rests_on(s, target, seen.click_x, seen.click_y))
		return true;
	if(seen.pushed_again++ == 0)
		note(s, "pointed at " + std::to_string(seen.click_x) + "," + std::to_string(seen.click_y) + " but " + pointer_text(s));
	return false;
}

ui::element* army_child(sys::state& s, std::string_view name) {
	auto* w = ui::window_of(s, ui::window_id::army_status);
	if(!w)
		return nullptr;
	if(auto* e = w->find_child_by_name(s, name))
		return e;
	auto* top = w->child_at(0);
	return top ? top->find_child_by_name(s, name) : nullptr;
}

ui::unit_map_icon* icon_of(sys::state& s, dcon::province_id p) {
	for(int32_t i = 0; auto* e = s.ui_data.units_root->child_at(i); ++i) {
		auto* u = dynamic_cast<ui::unit_map_icon*>(e);
		if(u && u->province == p && !dynamic_cast<ui::port_unit_map_icon*>(e))
			return u;
	}
	return nullptr;
}

std::string text_of(sys::state& s, std::string_view name) {
	auto* t = dynamic_cast<ui::simple_text*>(army_child(s, name));
	return t ? t->text : std::string();
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++seen.frames;
	float const scale = window::interface_scale(s);
	auto to_pixels = [&](int32_t units) { return int(float(units) * scale); };
	auto& c = s.container;
	switch(seen.at) {
	case step::start:
		seen.start_ticks = SDL_GetTicks64();
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		next(step::in_game);
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root) {
			if(waited() > 60000)
				give_up(s, "in game", "the scene never came");
			break;
		}
		// The in-game root's builder makes the icons once it exists; here their own creator does.
		ui::make_unit_map_icons(s);
		s.map_view.zoom = 8.0f;
		push_motion(s, 300, 600); // away from the icon (and from the edges, which scroll the map), which would draw highlighted under the pointer
		// The display's pointer may have rested at an edge of the window before the test took it,
		// scrolling the map: the camera stops where the test puts it.
		s.map_view.camera_velocity = glm::vec2(0.0f);
		map::center_map_on_province(s, c.army_get_location(seen.army));
		next(step::icon_drawn);
		break;
	case step::icon_drawn: {
		// Until the camera has come to rest over the province.
		if(seen.frames < seen.step_frame + 60 || waited() < 1000)
			break;
		auto* icon = icon_of(s, c.army_get_location(seen.army));
		if(!icon || !icon->drawn || !icon->shown) {
			if(waited() > 20000)
				give_up(s, "the army icon", icon ? "not drawn" : "none");
			break;
		}
		seen.icon_found = true;
		seen.icon_at = ui::xy_pair{icon->base_data.position_x, icon->base_data.position_y};
		(void)engine::write_back_buffer(s, (std::filesystem::temp_directory_path() / "military_windows_gl_test_icons.png").string());
		// The icon's army plate where no other part of the icon lies, where the placement puts it;
		// the click lands on its strength text, which passes presses to the background.
		seen.icon_pixel = gltest::back_buffer_pixel(to_pixels(icon->base_data.position_x + 20),
			to_pixels(icon->base_data.position_y + 24), s.window_size.y_size);
		seen.click_x = to_pixels(icon->base_data.position_x + 36);
		seen.click_y = to_pixels(icon->base_data.position_y + 8);
		push_motion(s, seen.click_x, seen.click_y);
		next(step::icon_click);
		break;
	}
	case step::icon_click: {
		auto* icon = icon_of(s, c.army_get_location(seen.army));
		if(!rests_on(s, icon) || seen.frames < seen.step_frame + 3) {
			if(waited() > 20000)
				give_up(s, "the army icon's click", pointer_text(s));
			break;
		}
		note(s, "clicks the army icon at " + std::to_string(seen.click_x) + "," + std::to_string(seen.click_y) + " after "
			+ std::to_string(seen.pushed_again) + " misses");
		push_click(s, seen.click_x, seen.click_y);
		next(step::shown);
		break;
	}
	case step::shown: {
		auto* w = ui::window_of(s, ui::window_id::army_status);
		auto* bg = army_child(s, "unitpanel_bg");
		if(!w || !w->is_visible() || !bg) {
			if(waited() > 20000)
				give_up(s, "the unit window", selection_text(s) + ", " + pointer_text(s));
			break;
		}
		if(seen.frames < seen.step_frame + 3)
			break; // drawn at least once
		seen.name_shown = text_of(s, "unitname");
		auto const at = ui::absolute_position(s, *bg);
		// Right of the attrition text (x 80 to 160), left of the unit buttons (from x 200), below the
		// men (to y 40) and above the leader's name (from y 70): the background alone.
		seen.panel_pixel = gltest::back_buffer_pixel(to_pixels(at.x + 170), to_pixels(at.y + 58), s.window_size.y_size);
		seen.png_written = engine::write_back_buffer(s, seen.png_path);
		auto* split = army_child(s, "splitinhalf");
		if(!split) {
			give_up(s, "the split button", "none in the unit window");
			break;
		}
		auto const p = ui::absolute_position(s, *split);
		seen.click_x = to_pixels(p.x + split->base_data.size_x / 2);
		seen.click_y = to_pixels(p.y + split->base_data.size_y / 2);
		push_motion(s, seen.click_x, seen.click_y);
		next(step::split_click);
		break;
	}
	case step::split_click: {
		auto* split = dynamic_cast<ui::button*>(army_child(s, "splitinhalf"));
		bool const usable = split && !split->disabled;
		if(!rests_on(s, split) || !usable || seen.frames < seen.step_frame + 3) {
			if(waited() > 20000)
				give_up(s, "the split button's click", pointer_text(s) + (usable ? "" : ", the button not usable"));
			break;
		}
		note(s, "clicks split in half at " + std::to_string(seen.click_x) + "," + std::to_string(seen.click_y) + " after "
			+ std::to_string(seen.pushed_again) + " misses, " + selection_text(s));
		push_click(s, seen.click_x, seen.click_y);
		next(step::clicked);
		break;
	}
	case step::clicked: {
		// The split executes on the game thread; the selection follows the new army.
		if(s.selected_armies.size() == 1 && s.selected_armies.front() != seen.army) {
			seen.after = s.selected_armies.front();
			if(seen.frames > seen.step_frame + 5) {
				seen.name_after = text_of(s, "unitname");
				next(step::others);
			}
		} else if(waited() > 20000) {
			std::string army = "gone";
			if(c.army_is_valid(seen.army)) {
				auto const members = c.army_membership_of_army(seen.army);
				army = "with " + std::to_string(members.end() - members.begin()) + " regiments";
			}
			give_up(s, "the split", selection_text(s) + ", the army " + army
				+ ", commands waiting " + (command::interface_posts_waiting(s) ? "yes" : "no") + ", " + pointer_text(s));
		}
		break;
	}
	case step::others: {
		// The other windows over the same game, one a few frames each, written for a human to see.
		int const offset = seen.frames - seen.step_frame - 1;
		int const k = offset / 4;
		bool const first_frame = offset % 4 == 0;
		bool const last_frame = offset % 4 == 3;
		static constexpr ui::window_id shown_windows[] = {ui::window_id::army_reorg, ui::window_id::leader_selection,
			ui::window_id::multi_unit, ui::window_id::land_combat};
		if(k >= int(std::size(shown_windows))) {
			::window::request_close();
			seen.at = step::done;
			break;
		}
		auto const id = shown_windows[k];
		if(first_frame) {
			if(id == ui::window_id::army_reorg) {
				(void)ui::open_window_with(s, ui::window_id::army_reorg, ui::reorganisation_opening<dcon::army_id>{seen.after}, ui::window_keeps_place);
			} else if(id == ui::window_id::leader_selection) {
				(void)ui::open_window_with(s, ui::window_id::army_reorg, ui::reorganisation_opening<dcon::army_id>{seen.after}, ui::window_keeps_place); // closes it
				(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{seen.after, {}, 300, 200});
			} else if(id == ui::window_id::multi_unit) {
				(void)ui::open_window_with(s, ui::window_id::leader_selection, ui::leader_selection_target{seen.after, {}, 300, 200}); // closes it
				ui::select_army(s, seen.army);
				ui::select_army(s, seen.after);
			} else {
				auto const b = c.create_land_battle();
				c.land_battle_set_location(b, c.army_get_location(seen.army));
				c.land_battle.start_date[b] = s.current_date;
				c.army_set_battle(seen.army, b);
				(void)ui::open_window_with(s, ui::window_id::land_combat, ui::battle_opening<dcon::land_battle_id>{b}, ui::window_keeps_place);
			}
		}
		if(last_frame) {
			auto* w = ui::window_of(s, id);
			seen.others_shown.push_back(w && w->is_visible());
			(void)engine::write_back_buffer(s, (std::filesystem::temp_directory_path()
				/ ("military_windows_gl_test_" + std::to_string(k) + ".png")).string());
		}
		break;
	}
	case step::done:
		break;
	}
	if(seen.at != step::done && SDL_GetTicks64() - seen.start_ticks > 150000)
		give_up(s, "the whole run", "150 s passed");
}

TEST(military_windows, selecting_an_army_shows_its_window_and_split_in_half_moves_the_selection_to_the_new_army) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	seen = seen_t{};
	auto& c = s->container;
	for(uint32_t i = 0; i < c.army_size() && !seen.army; ++i) {
		auto const a = dcon::army_id::from_index(int32_t(i));
		if(c.army_is_valid(a) && s->to_string_view(c.army.name[a]) == "Army of Arnholt")
			seen.army = a;
	}
	ASSERT_TRUE(seen.army);
	s->local_player_nation = c.army_control.controller[seen.army];
	// A second infantry regiment, so that the even split has one to move.
	auto const first = dcon::regiment_id(c.army_membership_of_army(seen.army)[0]);
	auto const extra = c.create_regiment();
	c.regiment.type[extra] = c.regiment.type[first];
	c.regiment.strength[extra] = 1.0f;
	c.regiment_set_army(extra, seen.army);
	seen.png_path = (std::filesystem::temp_directory_path() / "military_windows_gl_test.png").string();

	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);
	std::printf("frame written to %s: %s\n%s", seen.png_path.c_str(), seen.png_written ? "yes" : "no", seen.story.c_str());

	EXPECT_EQ(seen.failed_at, "") << seen.story;
	ASSERT_TRUE(seen.icon_found) << "no icon drawn over Arnholt";
	EXPECT_TRUE(gltest::near(seen.icon_pixel, gltest::rgba{52, 62, 38, 255}, 4))
		<< int(seen.icon_pixel.r) << "," << int(seen.icon_pixel.g) << "," << int(seen.icon_pixel.b);
	EXPECT_EQ(seen.name_shown, "Army of Arnholt");
	// The panel's background is the fixture's dark panel.
	EXPECT_TRUE(gltest::near(seen.panel_pixel, gltest::rgba{6, 6, 6, 255}, 4))
		<< int(seen.panel_pixel.r) << "," << int(seen.panel_pixel.g) << "," << int(seen.panel_pixel.b);
	ASSERT_TRUE(seen.after) << "the split did not move the selection\n" << seen.story;
	EXPECT_NE(seen.after, seen.army);
	EXPECT_EQ(seen.name_after, s->to_string_view(c.army.name[seen.after]));
	// The reorganisation window, the leader panel, the multi-unit window and a battle window, each shown.
	EXPECT_EQ(seen.others_shown, (std::vector<bool>{true, true, true, true}));
}

} // namespace

} // namespace military_windows_gl_test
