// A battle played with pushed input in the running program on the fixture world, as Corvania at war
// with Belmark: a click on the Corvain army's map icon selects it and shows its details; a right
// click on Belmark's Belcastra orders it there; when it arrives the battle's icon shows on the map and
// a click on it shows the battle window; when the battle ends the end-of-combat popup shows the
// losses. The game's clock stays held: the test runs the days itself, one at a time, and looks after
// each. Each step is written as a PNG in the temporary folder. The combat icon is clicked in its
// middle, over its organisation bars, which pass presses to its background.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "commands/commands.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "gui/windows/military/unit_map_icons.hpp"
#include "mapview/map_view.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace military_battle_gl_test {

namespace {

using test_support::push_click;
using test_support::push_motion;

enum class step { start, in_game, icon, icon_click, selected, target, target_click, moving, battle, battle_click,
	battle_shown, popup, done };

struct seen_t {
	step at = step::start;
	uint64_t step_ticks = 0;
	int click_x = 0;
	int click_y = 0;
	dcon::army_id army;
	dcon::army_id enemy;
	dcon::province_id target;
	bool selected = false;
	gltest::rgba panel_pixel;
	bool right_click_found = false;
	bool ordered = false;
	bool battle_started = false;
	bool battle_window_shown = false;
	gltest::rgba battle_pixel;
	bool popup_shown = false;
	military::land_battle_report report{};
	std::string enemy_total_loss;
	std::string our_total_loss;
	std::string failed_at;
} seen;
void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;
uint64_t started_ticks = 0;
test_support::stepped_days days;

std::string png(std::string_view name) {
	return (std::filesystem::temp_directory_path() / ("military_battle_gl_test_" + std::string(name) + ".png")).string();
}

void next(step s) {
	seen.at = s;
	seen.step_ticks = SDL_GetTicks64();
}
uint64_t waited() {
	return SDL_GetTicks64() - seen.step_ticks;
}
void give_up(char const* where) {
	seen.failed_at = where;
	::window::request_close();
	seen.at = step::done;
}

ui::element* find_named(sys::state& s, ui::element* e, std::string_view name) {
	if(!e)
		return nullptr;
	if(auto* f = e->find_child_by_name(s, name))
		return f;
	for(int32_t i = 0; auto* c = e->child_at(i); ++i)
		if(auto* f = find_named(s, c, name))
			return f;
	return nullptr;
}

template<typename Icon>
Icon* icon_in(sys::state& s, dcon::province_id p) {
	for(int32_t i = 0; auto* e = s.ui_data.units_root->child_at(i); ++i) {
		auto* u = dynamic_cast<Icon*>(e);
		if(u && u->province == p && u->shown && u->drawn && !dynamic_cast<ui::port_unit_map_icon*>(e))
			return u;
	}
	return nullptr;
}

// Points at (x, y), the target's point in this frame; true once the point held still since the last
// frame and the frame found the target under the pointer there. The camera may still drift after a
// jump (the display's pointer may have rested at an edge before the test took it), so an icon's point
// is taken afresh each frame; the display's own pointer events may move the program's idea of the
// pointer, so the motion is pushed again until the frame finds the target. Gives up after 20 s.
bool aimed_at(sys::state& s, ui::element const* target, SDL_Point at, char const* step_name) {
	bool rests = false;
	if(target && (at.x != seen.click_x || at.y != seen.click_y)) {
		seen.click_x = at.x;
		seen.click_y = at.y;
		push_motion(s, at.x, at.y);
	} else if(target) {
		rests = test_support::pointer_rests_on(s, target, at.x, at.y);
	}
	if(!rests && waited() > 20000) {
		auto const* u = s.ui_data.under_mouse;
		std::fprintf(stderr, "%s: target %s, pointed at %d,%d, the program's pointer at %d,%d, under it %s\n", step_name,
			target ? "found" : "missing", at.x, at.y, int(s.mouse_state.mouse_x), int(s.mouse_state.mouse_y),
			u ? typeid(*u).name() : "nothing");
		give_up(step_name);
	}
	return rests;
}

ui::land_combat_end_popup* shown_popup(sys::state& s) {
	for(int32_t i = 0; auto* e = s.ui_data.root->child_at(i); ++i)
		if(auto* p = dynamic_cast<ui::land_combat_end_popup*>(e); p && p->is_visible())
			return p;
	return nullptr;
}

// A point of the province on the screen nearest the middle of the screen (where the camera has put
// the province's middle), outside the box where its unit icons stand and left of the unit windows.
bool open_ground_of(sys::state& s, dcon::province_id p, int& x, int& y) {
	glm::vec2 const size(float(s.window_size.x_size), float(s.window_size.y_size));
	int const cx = s.window_size.x_size / 2;
	int const cy = s.window_size.y_size / 2;
	for(int r = 8; r < cy; r += 4) {
		for(int dx = -r; dx <= r; dx += 4) {
			for(int const dy : {r, -r}) {
				int const sx = cx + dx;
				int const sy = cy + dy;
				bool const icons = dx > -70 && dx < 70 && dy > -70 && dy < 30;
				if(icons || sx > cx + 60 || sy < 80)
					continue;
				auto const pick = map::province_at_screen(s, glm::vec2(float(sx), float(sy)), size);
				if(pick.on_map && pick.province == p) {
					x = sx;
					y = sy;
					return true;
				}
			}
		}
	}
	return false;
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	auto& c = s.container;
	float const scale = window::interface_scale(s);
	auto to_pixels = [&](int32_t units) { return int(float(units) * scale); };
	switch(seen.at) {
	case step::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		next(step::in_game);
		break;
	case step::in_game:
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root) {
			if(waited() > 60000)
				give_up("in game");
			break;
		}
		s.game_speed.store(0);
		ui::make_unit_map_icons(s);
		s.map_view.zoom = 8.0f;
		push_motion(s, 300, 600);
		// The display's pointer may have rested at an edge of the window before the test took it,
		// scrolling the map: the camera stops where the test puts it.
		s.map_view.camera_velocity = glm::vec2(0.0f);
		map::center_map_on_province(s, c.army_get_location(seen.army));
		next(step::icon);
		break;
	case step::icon: {
		if(waited() < 1000)
			break; // the camera comes to rest
		if(!icon_in<ui::unit_map_icon>(s, c.army_get_location(seen.army))) {
			if(waited() > 20000)
				give_up("army icon");
			break;
		}
		seen.click_x = seen.click_y = -1;
		next(step::icon_click);
		break;
	}
	case step::icon_click: {
		auto* icon = icon_in<ui::unit_map_icon>(s, c.army_get_location(seen.army));
		SDL_Point const at = icon ? SDL_Point{ to_pixels(icon->base_data.position_x + 36), to_pixels(icon->base_data.position_y + 8) }
								  : SDL_Point{ -1, -1 };
		if(!aimed_at(s, icon, at, "the army icon's pointer") || waited() < 300)
			break;
		push_click(s, seen.click_x, seen.click_y);
		next(step::selected);
		break;
	}
	case step::selected: {
		auto* w = ui::window_of(s, ui::window_id::army_status);
		auto* bg = find_named(s, w, "unitpanel_bg");
		bool const only_ours = s.selected_armies.size() == 1 && s.selected_armies.front() == seen.army;
		if(!w || !w->is_visible() || !bg || !only_ours) {
			if(waited() > 20000)
				give_up("selection");
			break;
		}
		if(waited() < 300)
			break; // drawn
		seen.selected = true;
		auto const at = ui::absolute_position(s, *bg);
		seen.panel_pixel = gltest::back_buffer_pixel(to_pixels(at.x + 100), to_pixels(at.y + 75), s.window_size.y_size);
		(void)engine::write_back_buffer(s, png("selected"));
		map::center_map_on_province(s, seen.target);
		next(step::target);
		break;
	}
	case step::target:
		if(waited() < 1000)
			break;
		if(!open_ground_of(s, seen.target, seen.click_x, seen.click_y)) {
			give_up("a point of the target province");
			break;
		}
		seen.right_click_found = true;
		push_motion(s, seen.click_x, seen.click_y);
		next(step::target_click);
		break;
	case step::target_click:
		if(waited() < 300)
			break;
		push_click(s, seen.click_x, seen.click_y, SDL_BUTTON_RIGHT);
		next(step::moving);
		break;
	case step::moving:
		// The order executes on the game thread: the army has a path to the target, or is there. The
		// clock stays held from then on: the test runs the days one at a time and looks after each,
		// so that the battle is seen on the day it begins and stays while its window is opened.
		if(!seen.ordered && (c.army.path.size(seen.army) > 0 || c.army_get_location(seen.army) == seen.target))
			seen.ordered = true;
		if(seen.ordered && c.army_get_battle(seen.army)) {
			seen.battle_started = true;
			next(step::battle);
		} else if(seen.ordered && days.ran(s)) {
			// The fixture's last step to Belcastra takes many months: it is shortened to two days.
			if(c.army.path.size(seen.army) == 1) {
				auto const soon = s.current_date + 2;
				if(soon < c.army.arrival_time[seen.army])
					c.army.arrival_time[seen.army] = soon;
			}
			days.next(s);
		} else if(waited() > 60000) {
			std::fprintf(stderr, "date %d, army in %d (target %d), path %d, enemy in %d, reports %d\n",
				int(s.current_date.to_raw_value()), int(c.army_get_location(seen.army).index()), int(seen.target.index()),
				int(c.army.path.size(seen.army)), int(c.army_get_location(seen.enemy).index()), shown_popup(s) ? 1 : 0);
			give_up(seen.ordered ? "the battle" : "the move order");
		}
		break;
	case step::battle: {
		if(waited() < 500)
			break;
		if(!find_named(s, icon_in<ui::combat_map_icon>(s, seen.target), "combat_panel_bg")) {
			if(waited() > 20000) {
				auto const battle = c.army_get_battle(seen.army);
				std::fprintf(stderr, "battle %d in %d (target %d), army in %d, date %d\n", int(battle.index()),
					battle ? int(c.land_battle_get_location(battle).index()) : -1, int(seen.target.index()),
					int(c.army_get_location(seen.army).index()), int(s.current_date.to_raw_value()));
				give_up("the combat icon");
			}
			break;
		}
		(void)engine::write_back_buffer(s, png("combat_icon"));
		seen.click_x = seen.click_y = -1;
		next(step::battle_click);
		break;
	}
	case step::battle_click: {
		auto* icon = icon_in<ui::combat_map_icon>(s, seen.target);
		auto* bg = find_named(s, icon, "combat_panel_bg");
		SDL_Point const at = bg ? test_support::middle_in_window(s, *bg) : SDL_Point{ -1, -1 };
		if(!aimed_at(s, icon, at, "the combat icon's pointer") || waited() < 300)
			break;
		push_click(s, seen.click_x, seen.click_y);
		next(step::battle_shown);
		break;
	}
	case step::battle_shown: {
		auto* w = ui::window_of(s, ui::window_id::land_combat);
		if(!w || !w->is_visible()) {
			if(waited() > 20000)
				give_up("the battle window");
			break;
		}
		if(waited() < 300)
			break;
		seen.battle_window_shown = true;
		auto const at = ui::absolute_position(s, *w);
		// Inside the window's bottom left corner, clear of its children: its background alone.
		seen.battle_pixel = gltest::back_buffer_pixel(to_pixels(at.x + 20),
			to_pixels(at.y + w->base_data.size_y - 20), s.window_size.y_size);
		(void)engine::write_back_buffer(s, png("battle"));
		// Belcastra's watch is then worn out, so that the battle ends within days.
		for(auto m : c.army_membership_of_army(seen.enemy)) {
			auto const r = dcon::regiment_id(m);
			c.regiment.strength[r] = std::min(c.regiment.strength[r], 0.05f);
			c.regiment.org[r] = std::min(c.regiment.org[r], 0.05f);
		}
		next(step::popup);
		break;
	}
	case step::popup: {
		auto* p = shown_popup(s);
		if(!p) {
			if(waited() > 60000)
				give_up("the end-of-combat popup");
			else
				days.next(s);
			break;
		}
		if(waited() < 300)
			break;
		seen.popup_shown = true;
		seen.report = p->report;
		if(auto* t = dynamic_cast<ui::simple_text*>(find_named(s, p, "enemy_total_loss")))
			seen.enemy_total_loss = t->text;
		if(auto* t = dynamic_cast<ui::simple_text*>(find_named(s, p, "our_total_loss")))
			seen.our_total_loss = t->text;
		(void)engine::write_back_buffer(s, png("popup"));
		::window::request_close();
		seen.at = step::done;
		break;
	}
	case step::done:
		break;
	}
	if(seen.at != step::done && SDL_GetTicks64() - started_ticks > 240000)
		give_up("the time limit");
}

TEST(military_windows, a_right_click_sends_the_selected_army_into_battle_and_its_end_shows_the_losses) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	seen = seen_t{};
	days = test_support::stepped_days{};
	auto& c = s->container;
	for(uint32_t i = 0; i < c.army_size(); ++i) {
		auto const a = dcon::army_id::from_index(int32_t(i));
		if(!c.army_is_valid(a))
			continue;
		if(s->to_string_view(c.army.name[a]) == "Corvain Levy")
			seen.army = a;
		if(s->to_string_view(c.army.name[a]) == "Belcastra Watch")
			seen.enemy = a;
	}
	ASSERT_TRUE(seen.army);
	ASSERT_TRUE(seen.enemy);
	seen.target = c.army_get_location(seen.enemy);
	ASSERT_NE(seen.target, c.army_get_location(seen.army));
	s->local_player_nation = c.army_control.controller[seen.army];
	for(auto n : c.nation_range())
		c.nation.is_player_controlled.set(n, n == s->local_player_nation);
	// Four more regiments on each side, so that the battle lasts until its window is open: a lone
	// regiment of Corvania's against five could break within the first days, whatever their dice.
	for(auto const army : {seen.enemy, seen.army}) {
		auto const first = dcon::regiment_id(c.army_membership_of_army(army)[0]);
		for(int i = 0; i < 4; ++i) {
			auto const extra = c.create_regiment();
			c.regiment.type[extra] = c.regiment.type[first];
			c.regiment.strength[extra] = 1.0f;
			c.regiment.org[extra] = 1.0f;
			c.regiment_set_army(extra, army);
		}
	}

	started_ticks = SDL_GetTicks64();
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);
	std::printf("frames written to %s, %s, %s\n", png("selected").c_str(), png("battle").c_str(), png("popup").c_str());

	EXPECT_EQ(seen.failed_at, "");
	ASSERT_TRUE(seen.selected) << "the icon's click did not select the army and show its details";
	// The details panel's background is the fixture's dark panel.
	EXPECT_TRUE(gltest::near(seen.panel_pixel, gltest::rgba{6, 6, 6, 255}, 4))
		<< int(seen.panel_pixel.r) << "," << int(seen.panel_pixel.g) << "," << int(seen.panel_pixel.b);
	ASSERT_TRUE(seen.ordered) << "the right click gave no order";
	ASSERT_TRUE(seen.battle_started);
	ASSERT_TRUE(seen.battle_window_shown);
	// The battle window's beige background, not the yellow map under it.
	EXPECT_TRUE(gltest::near(seen.battle_pixel, gltest::rgba{218, 210, 188, 255}, 6))
		<< int(seen.battle_pixel.r) << "," << int(seen.battle_pixel.g) << "," << int(seen.battle_pixel.b);
	ASSERT_TRUE(seen.popup_shown);
	EXPECT_EQ(seen.report.battle_location, seen.target);
	EXPECT_EQ(seen.report.lead_attacker, s->local_player_nation);
	EXPECT_TRUE(seen.report.player_won);
	EXPECT_GT(seen.report.defender_infantry, 0.0f);
	// The enemy's loss total is shown, and it is a loss.
	ASSERT_FALSE(seen.enemy_total_loss.empty());
	EXPECT_EQ(seen.enemy_total_loss.front(), '-') << seen.enemy_total_loss;
	std::printf("losses shown: ours '%s', theirs '%s'\n", seen.our_total_loss.c_str(), seen.enemy_total_loss.c_str());
}

} // namespace

} // namespace military_battle_gl_test
