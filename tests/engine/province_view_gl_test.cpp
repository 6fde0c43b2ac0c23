// The map, the province view and the unit builders in the running program on the fixture world,
// played with pushed input: a click on a minimap's map-mode button recolours the map, a click on an
// owned province opens its view, a click on one of its buildings' expand buttons starts that
// construction, the build-units window raises a regiment and cancels it, and the army template
// builder saves a template to the user's templates file, reads it back and applies it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/edit_box.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/units/army_templates.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "network/notices.hpp"
#include "queries/province_kinds.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace province_view_gl_test {

namespace {

using test_support::push_click;
using test_support::push_motion;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

constexpr uint64_t wait_limit_ms = 20000;

// The clock of the steps. The frames are not paced: a wait for the program to see a pushed event is
// counted in frames and in time.
struct pacing {
	int frames = 0;
	int step_frame = 0;
	uint64_t step_ticks = 0;
	std::string failure;
	void next() {
		step_frame = frames;
		step_ticks = SDL_GetTicks64();
	}
	bool waited(int at_least_frames, uint64_t at_least_ms) const {
		return frames >= step_frame + at_least_frames && SDL_GetTicks64() >= step_ticks + at_least_ms;
	}
	// Long enough for the frame to have found what is under a moved pointer.
	bool settled() const {
		return waited(3, 300);
	}
	bool too_long() const {
		return SDL_GetTicks64() > step_ticks + wait_limit_ms;
	}
	void fail(std::string why) {
		if(failure.empty())
			failure = std::move(why);
		::window::request_close();
	}
} pace;

gltest::rgba unpacked(uint32_t c) {
	return gltest::rgba{ uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255 };
}

// The province's colour in a mode that colours provinces (the terrain mode draws its texture: none).
bool colour_of_mode(sys::state& s, uint8_t mode, dcon::province_id p, gltest::rgba& out) {
	std::vector<uint32_t> colours;
	if(!map::fill_province_colors(s, mode, colours) || p.value >= colours.size() || (colours[p.value] & 0xFFFFFF) == 0)
		return false;
	out = unpacked(colours[p.value]);
	return true;
}

int distance(gltest::rgba a, gltest::rgba b) {
	return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
}

std::string_view name_of(sys::state& s, ui::element const& e) {
	return s.to_string_view(dcon::text_key(e.base_data.name));
}

// The shown, usable buttons under `e` whose definition is named `name`, in child order.
void usable_buttons(sys::state& s, ui::element& e, std::string_view name, std::vector<ui::button*>& out) {
	if(!e.is_visible())
		return;
	if(auto* b = dynamic_cast<ui::button*>(&e); b && !b->disabled && name_of(s, e) == name)
		out.push_back(b);
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		usable_buttons(s, *child, name, out);
}

ui::button* usable_button(sys::state& s, ui::element* e, std::string_view name) {
	std::vector<ui::button*> found;
	if(e)
		usable_buttons(s, *e, name, found);
	return found.empty() ? nullptr : found.front();
}

// The first shown element under `e` (itself included) whose definition is named `name`.
ui::element* shown_named(sys::state& s, ui::element* e, std::string_view name) {
	if(!e || !e->is_visible())
		return nullptr;
	if(name_of(s, *e) == name)
		return e;
	for(int32_t i = 0; auto* child = e->child_at(i); ++i)
		if(auto* found = shown_named(s, child, name))
			return found;
	return nullptr;
}

struct pointer_at {
	int x = 0;
	int y = 0;
	ui::element* element = nullptr;
	bool frame_found_it = false; // at the click: the frame's own element under the pointer was it
};
pointer_at pointer;

void point_at(sys::state& s, ui::element& e) {
	auto const at = test_support::middle_in_window(s, e);
	pointer = pointer_at{ at.x, at.y, &e };
	push_motion(s, pointer.x, pointer.y);
}
void point_at(sys::state& s, int x, int y) {
	pointer = pointer_at{ x, y, nullptr };
	push_motion(s, x, y);
}

// A press and release there, right behind a motion there: the press goes to what the last motion
// found under the pointer, and the display's own pointer events (a window of another program opening
// or closing over this one sends them) may have moved it since the motion the step waited for.
void click_at(sys::state& s, int x, int y) {
	push_motion(s, x, y);
	push_click(s, x, y);
}

// Whether the frame's own probe found, at the point, what the click is meant for: the element pointed
// at, or the map when none. A press goes to what the frame found, and the display's own pointer events
// read after the test's motion (a window of another program mapped over this one sends one with the
// pointer's place before the motion) may have taken the program's pointer elsewhere: the motion is
// then pushed again.
bool frame_found_pointed(sys::state& s) {
	if(pointer.element)
		return test_support::pointer_rests_on(s, pointer.element, pointer.x, pointer.y);
	if(!s.ui_data.under_mouse && s.mouse_state.mouse_x == pointer.x && s.mouse_state.mouse_y == pointer.y)
		return true;
	push_motion(s, pointer.x, pointer.y);
	return false;
}
std::string program_pointer_text(sys::state& s) {
	auto const* u = s.ui_data.under_mouse;
	return "pointed at " + std::to_string(pointer.x) + "," + std::to_string(pointer.y) + ", the program's pointer at "
		+ std::to_string(s.mouse_state.mouse_x) + "," + std::to_string(s.mouse_state.mouse_y) + ", under it "
		+ (u ? typeid(*u).name() : "the map");
}

// Whether the element pointed at is what a click there reaches: a window that opened over it (an
// event, a message) would take the click instead.
bool pointed_element_under_pointer(sys::state& s) {
	float const scale = window::interface_scale(s);
	auto const hit = s.ui_data.root->hit_test(s, int32_t(float(pointer.x) / scale), int32_t(float(pointer.y) / scale), ui::mouse_probe::click);
	return hit.under_mouse == pointer.element;
}

void screenshot(sys::state& s, char const* variable) {
	if(auto const* out = std::getenv(variable))
		(void)engine::write_back_buffer(s, out);
}

int building_constructions_in(sys::state& s, dcon::province_id p) {
	int n = 0;
	for(auto bc : s.container.province_building_construction_of_province(p)) {
		(void)bc;
		++n;
	}
	return n;
}

// The local player's regiments being raised, with the type of the last one found.
int player_land_constructions(sys::state& s, dcon::unit_type_id* type = nullptr) {
	int n = 0;
	for(auto k : s.container.province_land_construction_of_nation(s.local_player_nation)) {
		++n;
		if(type)
			*type = s.container.province_land_construction.type[dcon::province_land_construction_id(k)];
	}
	return n;
}

// ---- the start both tests share ----

// The province both tests play in and where it is on the screen.
struct target_province {
	dcon::province_id province;
	int x = 0;
	int y = 0;
};

// Whether the province is at the point and around it, and nothing of the interface lies over any of
// it: a click there reaches the map, and the pixels there are the map's.
bool open_point(sys::state& s, dcon::province_id p, int x, int y) {
	glm::vec2 const size{ float(s.window_size.x_size), float(s.window_size.y_size) };
	float const scale = window::interface_scale(s);
	for(auto const& [dx, dy] : { std::pair{ 0, 0 }, { -8, 0 }, { 8, 0 }, { 0, -8 }, { 0, 8 } }) {
		int const px = x + dx;
		int const py = y + dy;
		if(map::province_at_screen(s, glm::vec2(float(px), float(py)), size).province != p)
			return false;
		if(s.ui_data.root && s.ui_data.root->hit_test(s, int32_t(float(px) / scale), int32_t(float(py) / scale), ui::mouse_probe::click).under_mouse)
			return false;
	}
	return true;
}

// Where the province shows on the screen, away from the window's edges, from any window over the map
// and from the province's mid point (where the map draws its icons and names): the open point of a
// coarse grid nearest to the mid point, at least 32 pixels from it when there is one.
bool find_on_screen(sys::state& s, target_province& t) {
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	glm::vec2 const size{ float(w), float(h) };
	auto const& d = s.world_map;
	glm::vec2 const mid = s.container.province.mid_point[t.province];
	glm::vec2 const map_at((mid.x + 0.5f) / float(d.size_x), 1.0f - (mid.y + 0.5f) / float(d.size_y));
	glm::vec2 screen(float(w / 2), float(h / 2));
	(void)map::map_to_screen(s, map_at, size, screen);
	int const margin = 60;
	for(float const least : { 32.0f * 32.0f, 0.0f }) {
		bool found = false;
		float best = 0.0f;
		for(int y = margin; y < h - margin; y += 8) {
			for(int x = margin; x < w - margin; x += 8) {
				float const dd = (float(x) - screen.x) * (float(x) - screen.x) + (float(y) - screen.y) * (float(y) - screen.y);
				if(dd < least || (found && dd >= best) || !open_point(s, t.province, x, y))
					continue;
				found = true;
				best = dd;
				t.x = x;
				t.y = y;
			}
		}
		if(found)
			return true;
	}
	return false;
}

// The point is still open, or another is found; false when the province has none left.
bool keep_open(sys::state& s, target_province& t) {
	return open_point(s, t.province, t.x, t.y) || find_on_screen(s, t);
}

// How many of five pixels around the point (its own and four 5 pixels away) are within `tolerance` of
// the colour: a border line or a small mark there spoils one or two of them, not most.
int pixels_near(int x, int y, int h, gltest::rgba colour, int tolerance) {
	int n = 0;
	for(auto const& [dx, dy] : { std::pair{ 0, 0 }, { -5, 0 }, { 5, 0 }, { 0, -5 }, { 0, 5 } })
		n += gltest::near(gltest::back_buffer_pixel(x + dx, y + dy, h), colour, tolerance) ? 1 : 0;
	return n;
}

// The fixture's provinces have no soldier pops, so nothing can be raised anywhere: the first `count`
// pops of the province become soldiers of the player's primary culture (land units of the primary
// culture only are open to it), each big enough for several regiments.
int arm_the_province(sys::state& s, dcon::province_id p, int count) {
	auto& c = s.container;
	int armed = 0;
	for(auto member : c.pop_location_of_province(p)) {
		if(armed == count)
			break;
		auto const pop = dcon::pop_id(member);
		c.pop.poptype[pop] = s.culture_definitions.soldiers;
		c.pop.size[pop] = 20000.0f;
		c.pop.culture[pop] = c.nation.primary_culture[s.local_player_nation];
		++armed;
	}
	return armed;
}

enum class start_step { first_frames, centred, in_game, done };

struct start_t {
	start_step at = start_step::first_frames;
	dcon::province_id wanted; // set: this province instead of the one at the middle
	target_province target;
	int soldier_pops = 0;
	int still_frames = 0;
	bool camera_kept = false;
	glm::vec2 opening_camera{};
} start;

// Brings the game up on the owned land province at the middle of the view, its owner the player, and
// the map come to rest. True once done (or failed: pace.failure says why).
bool start_the_game(sys::state& s, int soldier_pops) {
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	switch(start.at) {
	case start_step::first_frames:
		if(!start.camera_kept) {
			start.camera_kept = true;
			start.opening_camera = s.map_view.camera_position;
		}
		if(pace.frames < 3)
			return false;
		// The display's pointer stays where the last program on it left it, maybe at an edge of this
		// window, where the map scrolls by itself, and the map's opening zoom is anchored at it: the
		// pointer goes to the middle, where neither moves the province found there. Slow frames under
		// load scroll far in those first frames (and the scroll dies down only frame by frame): the
		// camera goes back to where the first frame had it, at rest.
		point_at(s, w / 2, h / 2);
		s.map_view.camera_position = start.opening_camera;
		s.map_view.camera_velocity = glm::vec2(0.0f);
		start.at = start_step::centred;
		pace.next();
		return false;
	case start_step::centred: {
		if(!pace.settled())
			return false;
		// Read again until the window has its size and the map its province there.
		auto const p = start.wanted ? start.wanted
									: map::province_at_screen(s, glm::vec2(float(w / 2), float(h / 2)), glm::vec2(float(w), float(h))).province;
		if(!p || provinces::is_sea(s, p) || !s.container.province_ownership.nation[p]) {
			if(pace.too_long())
				pace.fail("no owned land province at the middle of the view");
			return pace.too_long();
		}
		start.target.province = p;
		s.local_player_nation = s.container.province_ownership.nation[p];
		// The player may build forts there.
		auto const fort = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::fort));
		s.container.nation.max_building_level.get(s.local_player_nation, fort) = uint8_t(6);
		start.soldier_pops = arm_the_province(s, p, soldier_pops);
		if(start.soldier_pops < soldier_pops) {
			pace.fail("too few pops in the province to arm");
			return true;
		}
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		start.at = start_step::in_game;
		pace.next();
		return false;
	}
	case start_step::in_game: {
		if(s.current_scene.installed_id != ui::scene_id::in_game || !s.ui_data.root) {
			if(pace.too_long())
				pace.fail("the game did not start");
			return pace.too_long();
		}
		// Waited for by the clock: the map's opening zoom and any scrolling have died down, and the map
		// has been drawn since.
		auto const& m = s.map_view;
		bool const still = std::abs(m.zoom_velocity) < 1e-3f && std::abs(m.key_zoom_velocity) < 1e-3f &&
			std::abs(m.camera_velocity.x) < 1e-4f && std::abs(m.camera_velocity.y) < 1e-4f;
		start.still_frames = still ? start.still_frames + 1 : 0;
		if(start.still_frames < 5 || !pace.waited(5, 500)) {
			if(pace.too_long()) {
				pace.fail("the map did not come to rest");
				return true;
			}
			return false;
		}
		if(!find_on_screen(s, start.target)) {
			if(pace.too_long())
				pace.fail("the province is not on the screen");
			return pace.too_long();
		}
		start.at = start_step::done;
		pace.next();
		return true;
	}
	case start_step::done:
		return true;
	}
	return true;
}

// ---- the map, the province view and the build-units window ----

enum class step { starting, mode_pointed, mode_clicked, province_pointed, province_clicked, expand_pointed,
	expand_clicked, build_army_pointed, build_army_clicked, build_row_pointed, build_row_clicked, day_running,
	cancel_pointed, cancel_clicked, done };

struct seen_t {
	step at = step::starting;
	uint8_t mode_before = 0;
	uint8_t mode_chosen = 0;
	gltest::rgba pixel_before{};
	gltest::rgba pixel_after{};
	gltest::rgba pixel_expected{};
	bool mode_switched = false;
	bool view_opened = false;
	bool construction_started = false;
	bool build_window_shown = false;
	int land_constructions = 0;
	bool queue_listed_after_day = false;
	bool cancelled = false;
} seen;
test_support::stepped_days days;

void next(step to) {
	seen.at = to;
	pace.next();
}

void fail(std::string why) {
	seen.at = step::done;
	pace.fail(std::move(why));
}

// Clicks where the pointer went, once the frame has seen it there; false (waiting) while something
// else lies over the element pointed at.
bool click_pointed(sys::state& s, std::string_view what) {
	if(pointer.element && !pointed_element_under_pointer(s)) {
		if(pace.too_long())
			fail(std::string(what) + " is covered at " + std::to_string(pointer.x) + "," + std::to_string(pointer.y));
		return false;
	}
	if(!frame_found_pointed(s)) {
		if(pace.too_long())
			fail(std::string(what) + ": " + program_pointer_text(s));
		return false;
	}
	pointer.frame_found_it = pointer.element && s.ui_data.under_mouse == pointer.element;
	click_at(s, pointer.x, pointer.y);
	return true;
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++pace.frames;
	int const h = s.window_size.y_size;
	auto const target = start.target.province;
	int const tx = start.target.x;
	int const ty = start.target.y;
	switch(seen.at) {
	case step::starting: {
		if(!start_the_game(s, 1))
			break;
		if(!pace.failure.empty()) {
			seen.at = step::done;
			break;
		}
		// A map-mode button of the minimap whose mode colours the province otherwise than now.
		auto* bar = ui::window_of(s, ui::window_id::menubar);
		if(!bar) {
			if(pace.too_long())
				fail("no minimap");
			break;
		}
		seen.mode_before = uint8_t(s.map_view.active_map_mode);
		seen.pixel_before = gltest::back_buffer_pixel(tx, ty, h);
		ui::button* chosen = nullptr;
		for(uint8_t mode = 1; mode < 30 && !chosen; ++mode) {
			if(mode == seen.mode_before)
				continue;
			auto* b = usable_button(s, bar, "mapmode_" + std::to_string(int(mode)));
			gltest::rgba colour{};
			if(b && colour_of_mode(s, mode, target, colour) && distance(colour, seen.pixel_before) > 90) {
				chosen = b;
				seen.mode_chosen = mode;
				seen.pixel_expected = colour;
			}
		}
		if(!chosen) {
			if(pace.too_long())
				fail("no map-mode button recolours the province");
			break;
		}
		point_at(s, *chosen);
		next(step::mode_pointed);
		break;
	}
	case step::mode_pointed:
		if(pace.settled() && click_pointed(s, "the map-mode button"))
			next(step::mode_clicked);
		break;
	case step::mode_clicked: {
		// A window that opened over the point since (a message) moves the probe elsewhere in the province.
		bool const open = keep_open(s, start.target);
		seen.pixel_after = gltest::back_buffer_pixel(start.target.x, start.target.y, h);
		if(open && uint8_t(s.map_view.active_map_mode) == seen.mode_chosen &&
				pixels_near(start.target.x, start.target.y, h, seen.pixel_expected, 40) >= 3) {
			seen.mode_switched = true;
			screenshot(s, "BRAMO_TEST_PNG_MAP_MODE");
			point_at(s, start.target.x, start.target.y);
			next(step::province_pointed);
		} else if(pace.too_long()) {
			fail("the map mode did not change: mode " + std::to_string(int(s.map_view.active_map_mode)) +
				(open ? "" : ", the province covered"));
		}
		break;
	}
	case step::province_pointed:
		if(!pace.settled())
			break;
		if(!open_point(s, target, tx, ty)) {
			if(!keep_open(s, start.target)) {
				if(pace.too_long())
					fail("the province is covered");
				break;
			}
			point_at(s, start.target.x, start.target.y);
			next(step::province_pointed);
			break;
		}
		if(!frame_found_pointed(s)) {
			if(pace.too_long())
				fail("the province's point: " + program_pointer_text(s));
			break;
		}
		click_at(s, tx, ty);
		next(step::province_clicked);
		break;
	case step::province_clicked: {
		auto* view = ui::window_of(s, ui::window_id::province);
		if(!view || !view->is_visible() || s.map_view.selected_province != target) {
			if(pace.too_long())
				fail("the province view did not open on the clicked province");
			break;
		}
		if(!pace.waited(5, 200))
			break; // its rows update before the expand buttons are read
		seen.view_opened = true;
		screenshot(s, "BRAMO_TEST_PNG_PROVINCE_VIEW");
		// The topmost usable one: the building rows stand above the special buildings' rows (whose
		// button is named alike), and of the buildings only forts are open to the player.
		std::vector<ui::button*> found;
		usable_buttons(s, *view, "expand", found);
		ui::button* expand = nullptr;
		for(auto* b : found)
			if(!expand || ui::absolute_position(s, *b).y < ui::absolute_position(s, *expand).y)
				expand = b;
		if(!expand) {
			if(pace.too_long())
				fail("no usable expand button in the province view");
			break;
		}
		point_at(s, *expand);
		next(step::expand_pointed);
		break;
	}
	case step::expand_pointed:
		if(pace.settled() && click_pointed(s, "the expand button"))
			next(step::expand_clicked);
		break;
	case step::expand_clicked:
		if(building_constructions_in(s, target) > 0) {
			seen.construction_started = true;
			if(!pace.waited(3, 100))
				break; // the view's row shows the construction
			screenshot(s, "BRAMO_TEST_PNG_CONSTRUCTION");
			auto* build_army = usable_button(s, ui::window_of(s, ui::window_id::province), "build_army");
			if(!build_army) {
				if(pace.too_long())
					fail("the build-army button is not usable");
				break;
			}
			point_at(s, *build_army);
			next(step::build_army_pointed);
		} else if(pace.too_long()) {
			fail("no construction began (the frame had " + std::string(pointer.frame_found_it ? "" : "not ") +
				"found the button under the pointer at the click): " + std::string(command::can_begin_province_building_construction(s, s.local_player_nation,
				command::province_building_data{ target, uint8_t(economy::province_building_type::fort) }) ? "allowed" : "refused"));
		}
		break;
	case step::build_army_pointed:
		if(pace.settled() && click_pointed(s, "the build-army button"))
			next(step::build_army_clicked);
		break;
	case step::build_army_clicked: {
		auto* window = ui::window_of(s, ui::window_id::build_unit_view);
		auto* row_button = window && window->is_visible() ? usable_button(s, window, "build_button") : nullptr;
		if(!row_button) {
			if(pace.too_long())
				fail(window && window->is_visible() ? "the build-units window lists nothing to build" : "the build-units window did not open");
			break;
		}
		if(!pace.waited(3, 100))
			break;
		seen.build_window_shown = true;
		screenshot(s, "BRAMO_TEST_PNG_BUILD_UNITS");
		point_at(s, *row_button);
		next(step::build_row_pointed);
		break;
	}
	case step::build_row_pointed:
		if(pace.settled() && click_pointed(s, "the build row"))
			next(step::build_row_clicked);
		break;
	case step::build_row_clicked:
		seen.land_constructions = player_land_constructions(s);
		if(seen.land_constructions > 0) {
			// One day is run by the test (the top bar's speed buttons are not what this plays), while
			// the clock stays held.
			days.next(s);
			next(step::day_running);
		} else if(pace.too_long()) {
			fail("no regiment is being raised after the build row's click");
		}
		break;
	case step::day_running: {
		if(!days.ran(s)) {
			if(pace.too_long())
				fail("no day passed");
			break;
		}
		auto* cancel = usable_button(s, ui::window_of(s, ui::window_id::build_unit_view), "button2");
		if(!cancel) {
			if(pace.too_long())
				fail("the queue does not list the regiment after the day");
			break;
		}
		if(!pace.waited(3, 100))
			break;
		seen.queue_listed_after_day = true;
		seen.land_constructions = player_land_constructions(s);
		screenshot(s, "BRAMO_TEST_PNG_UNIT_QUEUE");
		point_at(s, *cancel);
		next(step::cancel_pointed);
		break;
	}
	case step::cancel_pointed:
		if(pace.settled() && click_pointed(s, "the queue's cancel button"))
			next(step::cancel_clicked);
		break;
	case step::cancel_clicked:
		if(player_land_constructions(s) == 0) {
			seen.cancelled = true;
			seen.at = step::done;
			::window::request_close();
		} else if(pace.too_long()) {
			fail("the regiment is still being raised after the cancel's click");
		}
		break;
	case step::done:
		break;
	}
}

void reset_run() {
	pace = pacing{};
	start = start_t{};
	pointer = pointer_at{};
}

TEST(province_view_gl, pushed_clicks_switch_the_map_mode_open_the_province_start_a_fort_and_raise_a_regiment) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	reset_run();
	seen = seen_t{};
	days = test_support::stepped_days{};
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);

	auto const target = start.target.province;
	std::printf("province %d at %d,%d, mode %d -> %d after %d frames\n", int(target.index()), start.target.x,
		start.target.y, int(seen.mode_before), int(seen.mode_chosen), pace.frames);
	EXPECT_EQ(pace.failure, "");
	EXPECT_TRUE(seen.mode_switched) << "pixel " << int(seen.pixel_after.r) << "," << int(seen.pixel_after.g) << ","
		<< int(seen.pixel_after.b) << " wanted " << int(seen.pixel_expected.r) << "," << int(seen.pixel_expected.g)
		<< "," << int(seen.pixel_expected.b);
	EXPECT_TRUE(seen.view_opened);
	EXPECT_TRUE(seen.construction_started);
	ASSERT_TRUE(target);
	bool fort = false;
	for(auto bc : s->container.province_building_construction_of_province(target))
		fort = fort || dcon::nation_id(s->container.province_building_construction.nation[bc]) == s->local_player_nation;
	EXPECT_TRUE(fort) << "the construction is the player's";
	EXPECT_TRUE(seen.build_window_shown);
	EXPECT_EQ(seen.land_constructions, 1) << "one click raises one regiment";
	EXPECT_TRUE(seen.queue_listed_after_day);
	EXPECT_TRUE(seen.cancelled);
}

// ---- the army template builder ----

constexpr std::string_view template_name = "Guard";

enum class template_step { starting, province_pointed, province_clicked, builder_pointed, builder_clicked,
	unit_pointed, unit_clicked, input_pointed, input_clicked, typed, save_pointed, save_clicked,
	entry_pointed, entry_clicked, apply_pointed, apply_clicked, done };

struct template_seen_t {
	template_step at = template_step::starting;
	bool read_back = false; // the second run: the builder starts from the file
	int unit_clicks = 0;
	ui::simple_text* unit_name = nullptr;
	ui::edit_box* input = nullptr;
	std::filesystem::path file;
	std::string stored_entry_name;
	int constructions = 0;
	dcon::unit_type_id constructed_type;
} tseen;

void tnext(template_step to) {
	tseen.at = to;
	pace.next();
}

void tfail(std::string why) {
	tseen.at = template_step::done;
	pace.fail(std::move(why));
}

bool tclick_pointed(sys::state& s, std::string_view what) {
	if(pointer.element && !pointed_element_under_pointer(s)) {
		if(pace.too_long())
			tfail(std::string(what) + " is covered at " + std::to_string(pointer.x) + "," + std::to_string(pointer.y));
		return false;
	}
	if(!frame_found_pointed(s)) {
		if(pace.too_long())
			tfail(std::string(what) + ": " + program_pointer_text(s));
		return false;
	}
	click_at(s, pointer.x, pointer.y);
	return true;
}

ui::element* builder(sys::state& s) {
	auto* w = ui::window_of(s, ui::window_id::macro_builder);
	return w && w->is_visible() ? w : nullptr;
}

void push_text(sys::state& s, std::string_view text) {
	SDL_Event e{};
	e.type = SDL_TEXTINPUT;
	if(s.window_data && s.window_data->window)
		e.text.windowID = SDL_GetWindowID(s.window_data->window);
	std::memcpy(e.text.text, text.data(), std::min(text.size(), sizeof(e.text.text) - 1));
	SDL_PushEvent(&e);
}

std::string trimmed(std::string t) {
	while(!t.empty() && t.back() == ' ')
		t.pop_back();
	return t;
}

void template_frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	++pace.frames;
	auto const target = start.target.province;
	switch(tseen.at) {
	case template_step::starting:
		if(!start_the_game(s, 2))
			break;
		if(!pace.failure.empty()) {
			tseen.at = template_step::done;
			break;
		}
		// The template is applied around the province selected on the map.
		point_at(s, start.target.x, start.target.y);
		tnext(template_step::province_pointed);
		break;
	case template_step::province_pointed:
		if(!pace.settled())
			break;
		if(!open_point(s, target, start.target.x, start.target.y)) {
			if(!keep_open(s, start.target)) {
				if(pace.too_long())
					tfail("the province is covered");
				break;
			}
			point_at(s, start.target.x, start.target.y);
			tnext(template_step::province_pointed);
			break;
		}
		if(!frame_found_pointed(s)) {
			if(pace.too_long())
				tfail("the province's point: " + program_pointer_text(s));
			break;
		}
		click_at(s, start.target.x, start.target.y);
		tnext(template_step::province_clicked);
		break;
	case template_step::province_clicked: {
		if(s.map_view.selected_province != target) {
			if(pace.too_long())
				tfail("the click did not select the province");
			break;
		}
		auto* open = usable_button(s, ui::window_of(s, ui::window_id::menubar), "button_macro");
		if(!open) {
			if(pace.too_long())
				tfail("no usable template builder button on the minimap");
			break;
		}
		point_at(s, *open);
		tnext(template_step::builder_pointed);
		break;
	}
	case template_step::builder_pointed:
		if(pace.settled() && tclick_pointed(s, "the template builder's button"))
			tnext(template_step::builder_clicked);
		break;
	case template_step::builder_clicked: {
		auto* w = builder(s);
		if(!w) {
			if(pace.too_long())
				tfail("the template builder did not open");
			break;
		}
		if(!pace.waited(3, 100))
			break;
		if(tseen.read_back) {
			auto* entry = usable_button(s, shown_named(s, w, "template_listbox"), "background");
			auto* name = entry ? dynamic_cast<ui::simple_text*>(shown_named(s, entry->parent, "name")) : nullptr;
			if(!entry || !name) {
				if(!pace.too_long())
					break;
				auto* list = shown_named(s, w, "template_listbox");
				std::vector<ui::button*> rows;
				if(list)
					usable_buttons(s, *list, "background", rows);
				tfail("the reopened builder lists no template (" + std::string(list ? "a list" : "no list") + ", " +
					std::to_string(rows.size()) + " rows)");
				break;
			}
			tseen.stored_entry_name = name->text;
			screenshot(s, "BRAMO_TEST_PNG_TEMPLATE_READ");
			point_at(s, *entry);
			tnext(template_step::entry_pointed);
			break;
		}
		auto* unit = usable_button(s, shown_named(s, w, "unit_listbox"), "background");
		tseen.unit_name = unit ? dynamic_cast<ui::simple_text*>(shown_named(s, unit->parent, "name")) : nullptr;
		if(!unit || !tseen.unit_name) {
			if(pace.too_long())
				tfail("the builder lists no unit type");
			break;
		}
		point_at(s, *unit);
		tnext(template_step::unit_pointed);
		break;
	}
	case template_step::unit_pointed:
		if(pace.settled() && tclick_pointed(s, "the unit row"))
			tnext(template_step::unit_clicked);
		break;
	case template_step::unit_clicked: {
		// Each click counts one more of the type, and its row says so.
		auto const wanted = "(" + std::to_string(tseen.unit_clicks + 1) + ")";
		if(tseen.unit_name->text.rfind(wanted, 0) != 0) {
			if(pace.too_long())
				tfail("the unit row shows '" + tseen.unit_name->text + "', not " + wanted);
			break;
		}
		if(++tseen.unit_clicks < 2) {
			tnext(template_step::unit_pointed);
			break;
		}
		auto* input = dynamic_cast<ui::edit_box*>(shown_named(s, builder(s), "input"));
		if(!input) {
			if(pace.too_long())
				tfail("the builder has no name entry");
			break;
		}
		tseen.input = input;
		point_at(s, *input);
		tnext(template_step::input_pointed);
		break;
	}
	case template_step::input_pointed:
		if(pace.settled() && tclick_pointed(s, "the name entry"))
			tnext(template_step::input_clicked);
		break;
	case template_step::input_clicked:
		if(s.ui_data.edit_target != tseen.input) {
			if(pace.too_long())
				tfail("the name entry did not take the keyboard");
			break;
		}
		push_text(s, template_name);
		tnext(template_step::typed);
		break;
	case template_step::typed: {
		if(tseen.input->text != template_name) {
			if(pace.too_long())
				tfail("the name entry shows '" + tseen.input->text + "'");
			break;
		}
		auto* save = usable_button(s, builder(s), "save_template");
		if(!save) {
			if(pace.too_long())
				tfail("no usable save button");
			break;
		}
		point_at(s, *save);
		tnext(template_step::save_pointed);
		break;
	}
	case template_step::save_pointed:
		if(pace.settled() && tclick_pointed(s, "the save button"))
			tnext(template_step::save_clicked);
		break;
	case template_step::save_clicked: {
		std::error_code ec;
		if(std::filesystem::file_size(tseen.file, ec) < sizeof(ui::army_template) || ec) {
			if(pace.too_long())
				tfail("the templates file was not written");
			break;
		}
		auto* listed = usable_button(s, shown_named(s, builder(s), "template_listbox"), "background");
		if(!listed) {
			if(pace.too_long())
				tfail("the saved template is not listed");
			break;
		}
		screenshot(s, "BRAMO_TEST_PNG_TEMPLATE_SAVED");
		tseen.at = template_step::done;
		::window::request_close();
		break;
	}
	case template_step::entry_pointed:
		if(pace.settled() && tclick_pointed(s, "the stored template's row"))
			tnext(template_step::entry_clicked);
		break;
	case template_step::entry_clicked: {
		auto* apply = usable_button(s, builder(s), "apply");
		if(!apply) {
			if(pace.too_long())
				tfail("the apply button is not usable after choosing the stored template");
			break;
		}
		point_at(s, *apply);
		tnext(template_step::apply_pointed);
		break;
	}
	case template_step::apply_pointed:
		if(pace.settled() && tclick_pointed(s, "the apply button"))
			tnext(template_step::apply_clicked);
		break;
	case template_step::apply_clicked:
		tseen.constructions = player_land_constructions(s, &tseen.constructed_type);
		if(tseen.constructions >= 2) {
			if(!pace.waited(3, 100))
				break;
			screenshot(s, "BRAMO_TEST_PNG_TEMPLATE_APPLIED");
			tseen.at = template_step::done;
			::window::request_close();
		} else if(pace.too_long()) {
			tfail(std::to_string(tseen.constructions) + " regiments are being raised after the apply's click");
		}
		break;
	case template_step::done:
		break;
	}
}

TEST(province_view_gl, a_template_made_with_pushed_clicks_is_saved_read_back_by_the_next_run_and_applied) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	gltest::pointer_lock const pointer_held;
	test_support::temp_home home;
	std::vector<ui::army_template> stored;
	dcon::nation_id saver;
	native_string scenario;
	dcon::province_id province;
	// The first run makes and saves the template.
	{
		auto s = test_support::running_fixture_state();
		ASSERT_TRUE(s);
		command::install_notice_rows();
		reset_run();
		tseen = template_seen_t{};
		tseen.file = home.dir.path() / "docs/Sorvelin Engine/templates" / s->loaded_scenario_file;
		int const exit_code = test_support::run_in_fixture_window(*s, &template_frame, program_frame, program_submit, 1024, 768);
		ASSERT_EQ(exit_code, 0);
		ASSERT_EQ(pace.failure, "");
		auto const bytes = test_support::read_file(tseen.file);
		ASSERT_EQ(bytes.size(), sizeof(ui::army_template)) << "one record";
		stored = ui::read_army_templates(std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size()));
		ASSERT_EQ(stored.size(), 1u);
		saver = s->local_player_nation;
		scenario = s->loaded_scenario_file;
		province = start.target.province;
		EXPECT_EQ(ui::army_template_nation(*s, stored[0]), saver);
	}
	auto const& t = stored[0];
	EXPECT_EQ(std::string(reinterpret_cast<char const*>(t.name.data()), t.name.size()), "Guard               ");
	int counted_types = 0;
	size_t counted = 0;
	for(size_t i = 0; i < t.counts.size(); ++i)
		if(t.counts[i] != 0) {
			++counted_types;
			counted = i;
		}
	ASSERT_EQ(counted_types, 1) << "two clicks on one unit row";
	EXPECT_EQ(t.counts[counted], 2);

	// The second run, on the scenario and the province the first one played (the templates file is
	// the scenario's; where the map comes to rest is not quite the same from run to run), reads the
	// file when its builder is made, and applies the stored template; two soldier pops raise one
	// regiment each.
	auto s = test_support::load_scenario_file(scenario);
	ASSERT_TRUE(s);
	reset_run();
	start.wanted = province;
	tseen = template_seen_t{};
	tseen.read_back = true;
	int const exit_code = test_support::run_in_fixture_window(*s, &template_frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);
	EXPECT_EQ(pace.failure, "");
	EXPECT_EQ(trimmed(tseen.stored_entry_name), template_name);
	EXPECT_EQ(s->local_player_nation, saver);
	EXPECT_EQ(tseen.constructions, 2);
	EXPECT_EQ(tseen.constructed_type, dcon::unit_type_id(uint8_t(counted + 1)));
}

} // namespace

} // namespace province_view_gl_test
