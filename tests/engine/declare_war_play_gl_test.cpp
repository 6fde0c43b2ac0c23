// A war declared in the running program by pushed clicks, on the fixture world and on a generated
// one: the diplomacy window's justify button fabricates a casus belli (the fixture's first type,
// which takes a state; on the generated world the first that names a country), the days pass until
// the claim is held, the war button opens the declare-war dialog, its lists choose the goal and the
// country where the type names one, a click on the map picks the state, agree declares the war, and
// the wars tab lists it. The top bar's "At peace" text (its flag and its pixels) goes with the
// declaration while the clock is held, and follows the saves made before and during the war as
// they are loaded back, before any day passes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "commands/commands.hpp"
#include "commands/event_choices.hpp"
#include "commands/war.hpp"
#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/diplomacy_selection.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/diplomacy/action_buttons.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/make_cb_dialog.hpp"
#include "gui/windows/diplomacy/war_goal_lists.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "mapview/map_view.hpp"
#include "network/notices.hpp"
#include "network/save_stream.hpp"
#include "platform/user_folders.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/click_play.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace declare_war_play_gl_test {

namespace {

using namespace test_support::play;

// The step a casus belli that names no country goes without.
constexpr std::string_view country_step = "the country's row chooses it and starts the state pick";

// The days of the fabrication, run by the test one at a time.
test_support::stepped_days fabrication_days;

ui::diplomacy_window* diplomacy(sys::state& s) {
	return dynamic_cast<ui::diplomacy_window*>(ui::window_of(s, ui::window_id::diplomacy));
}
ui::declare_war_dialog* war_dialog(sys::state& s) {
	auto* w = diplomacy(s);
	return w ? w->dialogs.war : nullptr;
}
ui::make_cb_dialog* justify_dialog(sys::state& s) {
	auto* w = diplomacy(s);
	return w ? w->dialogs.make_cb : nullptr;
}
ui::element* action_button(sys::state& s, ui::diplomacy_command action) {
	auto* w = diplomacy(s);
	if(!w)
		return nullptr;
	for(auto* b : test_support::all_of<ui::diplomacy_command_button>(*w))
		if(b->action == action && !b->disabled)
			return b;
	return nullptr;
}
// The named child of the shown list row that holds `content`.
template<typename T>
ui::element* row_child(sys::state& s, ui::element* list, T content, char const* name) {
	if(!list)
		return nullptr;
	for(auto* row : test_support::all_of<ui::listbox_row<T>>(*list))
		if(shown(row) && row->content == content)
			return row->find_child_by_name(s, name);
	return nullptr;
}
ui::element* named_child(sys::state& s, ui::element* e, char const* name) {
	return e ? e->find_child_by_name(s, name) : nullptr;
}

ui::topbar_window* top_bar(sys::state& s) {
	return dynamic_cast<ui::topbar_window*>(ui::window_of(s, ui::window_id::topbar));
}
// Whether the top bar shows its "At peace" text.
bool says_at_peace(sys::state& s) {
	auto* bar = top_bar(s);
	return bar && shown(bar->at_peace_text);
}

// The pixels of the top bar's peace text's place, in the frame drawn now, that stand out from the bar
// behind the text: brighter by far than the place's darkest pixel.
int peace_text_pixels(sys::state& s) {
	auto* bar = top_bar(s);
	if(!bar || !bar->at_peace_text)
		return -1;
	program_submit(s);
	auto const& e = *bar->at_peace_text;
	float const scale = ::window::interface_scale(s);
	auto const at = ui::absolute_position(s, e);
	auto const pixels = gltest::back_buffer_rect(int(float(at.x) * scale), int(float(at.y) * scale),
		int(float(e.base_data.size_x) * scale), int(float(e.base_data.size_y) * scale), s.window_size.y_size);
	auto const light = [](gltest::rgba p) { return int(p.r) + int(p.g) + int(p.b); };
	int darkest = 3 * 255;
	for(auto p : pixels)
		darkest = std::min(darkest, light(p));
	int count = 0;
	for(auto p : pixels)
		count += light(p) > darkest + 180 ? 1 : 0;
	return count;
}

// Saves made by the player's save command and loaded back as the save list loads them.
struct saves_t {
	bool posted = false;
	bool load_asked = false;
	std::string peace; // made before the fabrication (the player may be in another war already)
	std::string war;   // made once the war is declared
	bool first_at_war = false;
	sys::date peace_date{};
	sys::date war_date{};
};
saves_t saves;

// Posts the save command once; true when the saved games folder holds a file that `other` does not
// name, its name in `name`.
bool saved(sys::state& s, std::string& name, std::string const& other) {
	if(!saves.posted) {
		command::post::save_game(s, s.local_player_nation, false);
		saves.posted = true;
		return false;
	}
	for(auto const& f : fs::list_files(fs::save_games_folder(), ".bin")) {
		if(f.name() != other) {
			name = f.name();
			saves.posted = false;
			return true;
		}
	}
	return false;
}

// Asks for the load once; true when the loaded game is the save's, on its day.
bool loaded(sys::state& s, std::string const& name, sys::date day) {
	if(!saves.load_asked) {
		EXPECT_TRUE(network::request_pending_load(s, name, false));
		saves.load_asked = true;
		return false;
	}
	if(s.pending_load.load() != 0 || s.loaded_save_file != name || s.current_date != day)
		return false;
	saves.load_asked = false;
	return true;
}

// The goal the run declares: the player, its target, a casus belli that names a country and takes a
// state, the country and the state.
struct goal {
	dcon::nation_id player;
	dcon::nation_id target;
	dcon::cb_type_id cb;
	dcon::national_identity_id country;
	dcon::state_definition_id state;
};

// The casus belli the run fabricates: the first type the justify dialog offers (one that names a
// country, when asked), player and target in id order (the fixture's windows play nation 1). The
// country and the state are the first the dialog's lists offer once it is held whose goal passes
// the agree button's check (a third country, not the target, receives the state); none when the
// lists offer none, and the run then fails where the player would be stuck.
goal find_goal(sys::state& s, bool first_nation_only, bool naming_a_country) {
	auto& c = s.container;
	std::vector<dcon::cb_type_id> types;
	std::vector<dcon::national_identity_id> countries;
	std::vector<dcon::state_definition_id> states;
	for(auto p : c.nation_range()) {
		if(first_nation_only && p != dcon::nation_id(uint16_t(1)))
			continue;
		if(c.nation.owned_province_count[p] == 0)
			continue;
		for(auto t : c.nation_range()) {
			if(t == p || c.nation.owned_province_count[t] == 0)
				continue;
			ui::fabricable_cbs(s, p, t, types);
			for(auto cb : types) {
				if(naming_a_country && !ui::is_country_goal(s, cb))
					continue;
				goal g{p, t, cb, {}, {}};
				auto const kept = c.nation.available_cbs.size(p);
				(void)c.nation.available_cbs.push_back(p, military::available_cb{s.current_date + 365, t.value, cb.value});
				auto agrees = [&](dcon::national_identity_id i, dcon::state_definition_id d) {
					command::declare_war_data w;
					w.target = t;
					w.cb = cb;
					w.tag = i;
					w.secondary = i ? c.national_identity_get_holder(i) : dcon::nation_id{};
					w.state = d;
					return command::can_declare_war(s, p, w);
				};
				bool found = false;
				if(ui::is_country_goal(s, cb)) {
					ui::war_goal_countries(s, p, t, cb, countries);
					for(auto i : countries) {
						if(found || c.national_identity_get_holder(i) == t)
							continue;
						ui::war_goal_states(s, p, t, cb, i, states);
						for(auto d : states)
							if(!found && agrees(i, d)) {
								g.country = i;
								g.state = d;
								found = true;
							}
					}
				} else {
					ui::war_goal_states(s, p, t, cb, {}, states);
					for(auto d : states)
						if(!found && agrees({}, d)) {
							g.state = d;
							found = true;
						}
				}
				c.nation.available_cbs.resize(p, kept);
				return g;
			}
		}
	}
	return {};
}

// A point of the screen over a land province of the state, away from the interface: the map is
// centred on the province first, as the player scrolls there.
bool state_on_screen(sys::state& s, dcon::state_definition_id d, int& x, int& y) {
	auto& c = s.container;
	dcon::province_id p;
	for(auto m : c.abstract_state_membership_of_state(d)) {
		if(provinces::is_land(s, dcon::province_id(m))) {
			p = dcon::province_id(m);
			break;
		}
	}
	if(!p)
		return false;
	map::center_map_on_province(s, p);
	int const w = s.window_size.x_size;
	int const h = s.window_size.y_size;
	glm::vec2 const size{float(w), float(h)};
	float const scale = ::window::interface_scale(s);
	auto open = [&](int px, int py) {
		for(auto const& [dx, dy] : {std::pair{0, 0}, {-6, 0}, {6, 0}, {0, -6}, {0, 6}}) {
			auto const at = map::province_at_screen(s, glm::vec2(float(px + dx), float(py + dy)), size).province;
			if(!at || c.abstract_state_membership.state[at] != d)
				return false;
			// The scene's own interface (the state pick's) is what lies over the map now.
			auto* root = ui::scene_root(s);
			if(root && root->hit_test(s, int32_t(float(px + dx) / scale), int32_t(float(py + dy) / scale), ui::mouse_probe::click)
						   .under_mouse)
				return false;
		}
		return true;
	};
	// Nearest to the middle of the screen, where the centred province is.
	for(int r = 0; r < w / 2; r += 8) {
		for(int py = h / 2 - r; py <= h / 2 + r; py += 8) {
			for(int px = w / 2 - r; px <= w / 2 + r; px += 8) {
				if(std::abs(px - w / 2) != r && std::abs(py - h / 2) != r)
					continue;
				if(px > 40 && py > 40 && px < w - 40 && py < h - 40 && open(px, py)) {
					x = px;
					y = py;
					return true;
				}
			}
		}
	}
	return false;
}

struct outcome {
	std::vector<std::string> reached;
	std::string failed;
	size_t steps = 0;
	bool at_war = false;
	bool first_at_war = false; // the player, when the first save was made
	goal g;
};

outcome play_a_war(std::filesystem::path const& folder, bool first_nation_only, bool naming_a_country, std::string const& prefix) {
	outcome out;
	test_support::running_fixture launch(test_support::running_fixture::pointer_use::moves, folder);
	EXPECT_TRUE(launch);
	if(!launch)
		return out;
	auto& s = *launch.state;
	auto& c = s.container;
	run = run_t{};
	fabrication_days = test_support::stepped_days{};
	auto const* png = std::getenv("BRAMO_TEST_PNG_FOLDER");
	run.png_folder = png ? std::filesystem::path(png) : std::filesystem::temp_directory_path();
	run.png_prefix = prefix;

	auto const g = find_goal(s, first_nation_only, naming_a_country);
	out.g = g;
	EXPECT_TRUE(g.cb) << "no nation may fabricate a casus belli";
	if(!g.cb)
		return out;
	s.local_player_nation = g.player;
	c.nation.diplomatic_points[g.player] = 100.0f;
	// The fabrication takes a few days, not months: a test waits for it in real time.
	float const daily = s.defines.cb_generation_base_speed;
	EXPECT_GT(daily, 0.0f);
	c.cb_type.construction_speed[g.cb] = 30.0f / daily;

	saves = saves_t{};
	run.steps = {
		{"a save made before the fabrication", nullptr,
			[](sys::state& st) {
				if(!saved(st, saves.peace, {}))
					return false;
				saves.peace_date = st.current_date;
				saves.first_at_war = st.container.nation.is_at_war.get(st.local_player_nation);
				return true;
			}},
		{"the top bar opens the diplomacy window",
			[](sys::state& st) { return named_child(st, ui::window_of(st, ui::window_id::topbar), "topbarbutton_diplomacy"); },
			[g](sys::state& st) {
				auto* w = diplomacy(st);
				if(!shown(w))
					return false;
				// The nation to act on, as a click on its row of the list picks it.
				(void)ui::send_up(w, st, ui::diplomacy_select_nation{g.target});
				return true;
			}},
		{"the justify button opens the fabrication dialog",
			[](sys::state& st) { return action_button(st, ui::diplomacy_command::make_cb); },
			[](sys::state& st) { return shown(justify_dialog(st)); }},
		{"the casus belli's row chooses it",
			[g](sys::state& st) { return row_child(st, justify_dialog(st), g.cb, "select_cb"); },
			[g](sys::state& st) {
				auto* d = justify_dialog(st);
				return d && d->selected == g.cb;
			},
			"justify.png"},
		{"agree starts the fabrication",
			[](sys::state& st) { return named_child(st, justify_dialog(st), "agreebutton"); },
			[g](sys::state& st) { return st.container.nation.constructing_cb_type[g.player] == g.cb; }},
		{"the days pass until the claim is held", nullptr,
			[g](sys::state& st) {
				for(auto const& held : st.container.nation.available_cbs.get(g.player))
					if(held.target == g.target.value && held.cb_type == g.cb.value)
						return true;
				// The clock stays held: the days run one at a time, and the claim is seen on its first.
				fabrication_days.next(st);
				return false;
			}},
		{"the war button opens the declare-war dialog",
			[](sys::state& st) { return action_button(st, ui::diplomacy_command::war_or_peace); },
			[](sys::state& st) { return shown(war_dialog(st)); }},
		{"the goal's row chooses the casus belli and shows the country list or starts the state pick",
			[g](sys::state& st) {
				auto* d = war_dialog(st);
				return d ? row_child(st, d->goal_list_window, g.cb, "select_goal") : nullptr;
			},
			[g](sys::state& st) {
				auto* d = war_dialog(st);
				if(!d || d->goal_cb_type != g.cb)
					return false;
				return ui::is_country_goal(st, g.cb) ? shown(d->country_list_window)
													 : ui::current_scene_id(st) == ui::scene_id::state_selection;
			},
			"goal.png"},
		{country_step.data(),
			[g](sys::state& st) {
				auto* d = war_dialog(st);
				return d ? row_child(st, d->country_list_window, g.country, "select_country") : nullptr;
			},
			[g](sys::state& st) {
				auto* d = war_dialog(st);
				return d && d->goal_tag == g.country && ui::current_scene_id(st) == ui::scene_id::state_selection;
			},
			"state_pick.png"},
		{"a click on the state's land picks it", nullptr,
			[g](sys::state& st) {
				auto* d = war_dialog(st);
				return d && d->ready && d->goal_state == g.state && ui::current_scene_id(st) == ui::scene_id::in_game;
			},
			"goal_ready.png", [g](sys::state& st, int& x, int& y) { return state_on_screen(st, g.state, x, y); }},
		{"agree declares the war",
			[](sys::state& st) {
				auto* d = war_dialog(st);
				return d ? named_child(st, d, "agreebutton") : nullptr;
			},
			[g](sys::state& st) {
				if(!military::are_at_war(st, g.player, g.target) || shown(war_dialog(st)))
					return false;
				// The clock is held: the top bar answers the declaration before any day passes.
				EXPECT_FALSE(says_at_peace(st)) << "the top bar says at peace right after the declaration";
				EXPECT_EQ(peace_text_pixels(st), 0);
				return true;
			}},
		{"a save made during the war", nullptr,
			[](sys::state& st) {
				if(!saved(st, saves.war, saves.peace))
					return false;
				saves.war_date = st.current_date;
				return true;
			}},
		{"the save made before the fabrication loads and the top bar says at peace unless it was at war", nullptr,
			[](sys::state& st) {
				if(!loaded(st, saves.peace, saves.peace_date))
					return false;
				EXPECT_EQ(says_at_peace(st), !saves.first_at_war) << "right after loading the save made before the fabrication";
				if(saves.first_at_war)
					EXPECT_EQ(peace_text_pixels(st), 0);
				else
					EXPECT_GT(peace_text_pixels(st), 20);
				return true;
			}},
		{"the save made during the war loads and the top bar no longer says at peace", nullptr,
			[g](sys::state& st) {
				if(!loaded(st, saves.war, saves.war_date))
					return false;
				EXPECT_TRUE(military::are_at_war(st, g.player, g.target));
				EXPECT_FALSE(says_at_peace(st)) << "the top bar says at peace right after loading a save made during the war";
				EXPECT_EQ(peace_text_pixels(st), 0);
				return true;
			}},
		{"the wars tab lists the war",
			[](sys::state& st) { return named_child(st, diplomacy(st), "war_info"); },
			[g](sys::state& st) {
				auto* w = diplomacy(st);
				auto const war = military::find_war_between(st, g.player, g.target);
				if(!w || !war || !shown(w->war_list))
					return false;
				for(auto* row : test_support::all_of<ui::listbox_row<dcon::war_id>>(*w->war_list))
					if(shown(row) && row->content == war)
						return true;
				return false;
			},
			"war.png"},
	};

	// A type that names no country goes from its row straight to the state pick.
	if(!ui::is_country_goal(s, g.cb))
		EXPECT_EQ(std::erase_if(run.steps, [](play_step const& p) { return p.name == country_step; }), 1u);

	int const exit_code = test_support::run_in_fixture_window(s, &frame, program_frame, program_submit, 1024, 768, folder);
	EXPECT_EQ(exit_code, 0);
	out.reached = run.reached;
	out.failed = run.failed;
	out.steps = run.steps.size();
	out.at_war = military::are_at_war(s, g.player, g.target);
	out.first_at_war = saves.first_at_war;
	return out;
}

void expect_declared(outcome const& o) {
	for(auto const& r : o.reached)
		std::printf("reached: %s\n", r.c_str());
	EXPECT_EQ(o.failed, "");
	EXPECT_EQ(o.reached.size(), o.steps);
	EXPECT_TRUE(o.at_war);
}

TEST(declare_war_play_gl, pushed_clicks_justify_and_declare_a_war_on_the_fixture_world) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	auto const o = play_a_war(test_support::data_path("mini_world"), true, false, "declare_war_fixture_");
	expect_declared(o);
	// The player began at peace: the top bar's text had to come back with the first save's load.
	EXPECT_FALSE(o.first_at_war);
}

TEST(declare_war_play_gl, pushed_clicks_justify_and_declare_a_war_on_a_generated_world) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	auto const o = play_a_war(folder.path(), false, true, "declare_war_generated_");
	expect_declared(o);
}

} // namespace

} // namespace declare_war_play_gl_test
