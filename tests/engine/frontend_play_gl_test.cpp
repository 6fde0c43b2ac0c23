// A game played from the front end in the running program on the fixture world, by pushed clicks
// only: a nation is picked in the list of playable nations, the start button starts the game, the
// top bar's speed button runs the days and its pause button stops them, and a tab opens its window.
// The longer game goes on with pushed input too: the console fires a free event, a click answers it in
// its window, its message is read in the message log, the game menu saves the game, the console runs
// three information commands; then a second start of the program in the same user folder loads that
// save from the front end's save list and starts it with one click on the start button: the load
// makes the saved nation the player's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/element.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/console/console_window.hpp"
#include "gui/windows/events/event_window.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/frontend/save_list.hpp"
#include "gui/windows/menus/main_menu.hpp"
#include "gui/windows/messages/message_log.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/support/running_window.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/names.hpp"

namespace frontend_play_gl_test {

namespace {

using test_support::push_click;
using test_support::push_motion;

constexpr uint64_t step_limit_ms = 20'000;
constexpr uint64_t settle_ms = 300; // between the pointer's arrival and the click

enum class step { front, pick_pointed, picked, start_pointed, started, speed_pointed, resume, resume_pointed,
	running, pause_pointed,
	paused, tab_pointed, tab_clicked,
	// The longer game.
	tab_close_pointed, tab_closed, event_console, event_typed, event_pointed, event_answered, log_pointed, log_shown, menu_pointed, menu_shown,
	save_pointed, saved, info_console, info_typed,
	// The second start: the save loaded from the front end's list.
	load_front, load_pointed, loaded, start_again_pointed, started_again,
	done };

struct seen_t {
	step at = step::front;
	uint64_t step_ms = 0;
	std::string failed_at; // empty when every step completed
	dcon::nation_id picked;
	bool start_enabled_after_pick = false;
	int32_t speed_before = 0;
	int32_t speed_chosen = 0;
	int32_t speed_after_pause = -1;
	sys::date running_from;
	sys::date running_to;
	std::string date_text_before;
	std::string date_text_running;
	sys::date paused_on;
	sys::date paused_later;
	bool tab_window_shown = false;
	int x = 0;
	int y = 0;
	ui::element* pointed = nullptr; // what the last motion pointed at

	bool play_on = false; // past the tab: the event, the log, the save and the console
	std::filesystem::path saves_folder;
	std::string png_prefix; // empty: no pictures
	bool event_line_sent = false;
	int64_t festivities_before = -1; // the event's modifier: its end date, -1 while the nation has none
	int64_t festivities_after = -1;
	std::string option_text;
	std::string log_row; // the text of the log's row of the event's message
	std::string log_title; // that message's title: the first line of its text, the event's name
	std::string log_kind;  // the name of the message's kind, which the row no longer shows
	sys::date saved_date;
	std::string saved_date_text;
	// The played nation's name as its identity gives it: the fixture localises no government's name
	// of a nation, so that is the title of its save.
	std::string saved_name;
	int64_t saved_festivities = -1;
	std::vector<std::string> saves_before;
	std::string save_file;
	std::string console_log;
	std::string answer_seed;      // what the console should have answered, from the state
	std::string answer_provinces;
	uint8_t ids_shown_after = 0;
	// The second start.
	bool save_listed = false;
	sys::date loaded_date;
	std::string listed_title; // the save's row title in the list
	bool load_click_seen = false;
	bool busy_while_queued = false; // the busy cursor in the frame after the click, the load still queued
	bool normal_after_load = false; // the normal cursor once the load has run
	dcon::nation_id played_after_load;
	bool start_enabled_after_load = false;
	sys::date started_date;
	std::string started_date_text;
	int64_t started_festivities = -1;
} seen;

void (*program_frame)(sys::state&) = nullptr;
void (*program_submit)(sys::state&) = nullptr;

uint64_t now() {
	return SDL_GetTicks64();
}
void next(step s) {
	seen.at = s;
	seen.step_ms = now();
}
bool waited(uint64_t ms) {
	return now() >= seen.step_ms + ms;
}
void fail(char const* what) {
	seen.failed_at = what;
	seen.at = step::done;
	::window::request_close();
}
// Moves the pointer to the element's middle; the click follows frames later.
void point_at(sys::state& s, ui::element& e, step then) {
	auto const at = test_support::middle_in_window(s, e);
	seen.x = at.x;
	seen.y = at.y;
	seen.pointed = &e;
	push_motion(s, seen.x, seen.y);
	next(then);
}
ui::scene_id installed(sys::state& s) {
	return s.current_scene.installed_id;
}
// The first visible element of that name under e (names compare as the definitions' do).
ui::element* find_named(sys::state& s, ui::element& e, std::string_view name) {
	if(!e.is_visible())
		return nullptr;
	if(auto* direct = e.find_child_by_name(s, name); direct && direct->is_visible())
		return direct;
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		if(auto* found = find_named(s, *child, name))
			return found;
	return nullptr;
}
// A click on the element pointed at, a settle after the pointer arrived there and the frame found it
// under the pointer (until the step's limit: then the click goes where the pointer is).
bool click_settled(sys::state& s, step then) {
	if(!waited(settle_ms))
		return false;
	if(!test_support::pointer_rests_on(s, seen.pointed, seen.x, seen.y) && !waited(step_limit_ms))
		return false;
	push_click(s, seen.x, seen.y);
	next(then);
	return true;
}
void picture(sys::state& s, char const* what) {
	if(!seen.png_prefix.empty())
		(void)engine::write_back_buffer(s, seen.png_prefix + "_" + what + ".png");
}

void push_key(SDL_Keycode k) {
	SDL_Event e{};
	e.type = SDL_KEYDOWN;
	e.key.keysym.sym = k;
	SDL_PushEvent(&e);
}
void push_text(std::string_view typed) {
	for(char const c : typed) {
		SDL_Event e{};
		e.type = SDL_TEXTINPUT;
		e.text.text[0] = c;
		SDL_PushEvent(&e);
	}
}
// The backtick as the keyboard gives it: the key, then its character (which the console drops).
void push_backtick() {
	push_key(SDLK_BACKQUOTE);
	push_text("`");
}
void push_line(std::string_view line) {
	push_text(line);
	push_key(SDLK_RETURN);
}

ui::console_window* console_of(sys::state& s) {
	return dynamic_cast<ui::console_window*>(ui::window_of(s, ui::window_id::console));
}
bool console_open(sys::state& s) {
	auto* c = console_of(s);
	return c && c->is_visible() && c->edit && s.ui_data.edit_target == c->edit;
}

ui::event_window* shown_event_window(sys::state& s) {
	for(int32_t i = 0; auto* c = s.ui_data.root->child_at(i); ++i)
		if(auto* w = dynamic_cast<ui::event_window*>(c); w && w->is_visible())
			return w;
	return nullptr;
}
ui::event_option_button* first_option(sys::state& s, ui::element& e) {
	if(auto* b = dynamic_cast<ui::event_option_button*>(&e);
		b && e.is_visible() && e.parent && e.parent->is_visible()
		&& ui::query_up<ui::event_option_index>(s, e.parent).value == 0)
		return b;
	for(int32_t i = 0; auto* c = e.child_at(i); ++i)
		if(auto* found = first_option(s, *c))
			return found;
	return nullptr;
}

// When the nation's "royal_festivities" (the fixture event's first option) ends: -1 while it has none.
int64_t festivities_until(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	for(auto const& held : c.nation.current_modifiers.get(n)) {
		if(held.mod_id == 0 || held.mod_id > c.modifier_size())
			continue;
		if(s.to_string_view(c.modifier.name[dcon::modifier_id(held.mod_id)]) == "royal_festivities")
			return held.expiration.to_raw_value();
	}
	return -1;
}

// The text of a log row as drawn: its chunks read back from their glyphs, one space between.
std::string row_text(sys::state& s, ui::message_log_entry& row) {
	auto const font = ui::box_layout_parameters(s, row.base_data, false).font_id;
	test_support::glyph_text glyphs;
	std::string out;
	for(auto const& c : row.lines_layout.chunks) {
		auto const part = c.glyphs.empty() && c.source.is_icon() ? test_support::glyph_text::icon(c.source)
																  : glyphs.of(c, s, font);
		if(part.empty())
			continue;
		if(!out.empty())
			out += ' ';
		out += part;
	}
	return out;
}
void collect_rows(ui::element& e, std::vector<ui::message_log_entry*>& out) {
	if(!e.is_visible())
		return;
	if(auto* r = dynamic_cast<ui::message_log_entry*>(&e))
		out.push_back(r);
	for(int32_t i = 0; auto* c = e.child_at(i); ++i)
		collect_rows(*c, out);
}

std::vector<std::string> save_files(std::filesystem::path const& folder) {
	std::error_code ec;
	std::vector<std::string> found;
	for(auto const& f : std::filesystem::directory_iterator(folder, ec))
		if(f.is_regular_file())
			found.push_back(f.path().filename().string());
	return found;
}
// The save the click wrote: a file not there before it (the scenario's bookmarks are there already).
std::string new_save(std::filesystem::path const& folder, std::vector<std::string> const& before) {
	std::error_code ec;
	for(auto const& name : save_files(folder))
		if(std::find(before.begin(), before.end(), name) == before.end() && std::filesystem::file_size(folder / name, ec) > 0)
			return name;
	return {};
}

void frame(sys::state& s) {
	program_frame(s);
	program_submit(s);
	switch(seen.at) {
	case step::front: {
		if(seen.step_ms == 0)
			seen.step_ms = now();
		auto* front = s.ui_data.nation_picker_root.get();
		auto* pick = front && installed(s) == ui::scene_id::nation_picking ? test_support::find_shown<ui::pick_nation_button>(*front)
																		  : nullptr;
		if(pick && !pick->disabled)
			point_at(s, *pick, step::pick_pointed);
		else if(waited(step_limit_ms))
			fail("no enabled nation in the front end's list");
		break;
	}
	case step::pick_pointed:
		(void)click_settled(s, step::picked);
		break;
	case step::picked: {
		if(!s.local_player_nation) {
			if(waited(step_limit_ms))
				fail("the click on a nation picked none");
			break;
		}
		seen.picked = s.local_player_nation;
		auto* play = test_support::find_shown<ui::start_game_button>(*s.ui_data.nation_picker_root);
		if(!play) {
			fail("no start button");
			break;
		}
		if(play->disabled) {
			if(waited(step_limit_ms))
				fail("the start button stayed disabled");
			break;
		}
		seen.start_enabled_after_pick = true;
		point_at(s, *play, step::start_pointed);
		break;
	}
	case step::start_pointed:
		(void)click_settled(s, step::started);
		break;
	case step::started: {
		if(installed(s) != ui::scene_id::in_game || !s.ui_data.root) {
			if(waited(step_limit_ms))
				fail("the click on the start button did not start the game");
			break;
		}
		auto* up = test_support::find_shown<ui::topbar_speed_up_button>(*s.ui_data.root);
		auto* date = test_support::find_shown<ui::topbar_date_text>(*s.ui_data.root);
		if(!up || !date) {
			if(waited(step_limit_ms))
				fail("no top bar speed button or date");
			break;
		}
		// The speed the top bar shows: the running one, or the one a resume goes back to.
		seen.speed_before = s.game_speed.load() > 0 ? s.game_speed.load() : s.ui_data.paused_game_speed;
		seen.date_text_before = date->text;
		seen.running_from = s.current_date;
		point_at(s, *up, step::speed_pointed);
		break;
	}
	case step::speed_pointed:
		(void)click_settled(s, step::resume);
		break;
	case step::resume: {
		if(!waited(settle_ms))
			break;
		if(s.game_speed.load() > 0) {
			next(step::running);
			break;
		}
		// A game starts paused: the speed chosen waits for the pause button to resume.
		auto* pause = test_support::find_shown<ui::topbar_pause_button>(*s.ui_data.root);
		if(!pause) {
			fail("no pause button");
			break;
		}
		point_at(s, *pause, step::resume_pointed);
		break;
	}
	case step::resume_pointed:
		(void)click_settled(s, step::running);
		break;
	case step::running: {
		seen.speed_chosen = s.game_speed.load();
		auto* date = test_support::find_shown<ui::topbar_date_text>(*s.ui_data.root);
		// A few days at the chosen speed, shown in the top bar.
		if(seen.speed_chosen > 0 && s.current_date.to_raw_value() >= seen.running_from.to_raw_value() + 3 && date
			&& date->text != seen.date_text_before) {
			seen.running_to = s.current_date;
			seen.date_text_running = date->text;
			auto* pause = test_support::find_shown<ui::topbar_pause_button>(*s.ui_data.root);
			if(!pause) {
				fail("no pause button");
				break;
			}
			point_at(s, *pause, step::pause_pointed);
		} else if(waited(step_limit_ms)) {
			fail("the date did not advance after the speed button");
		}
		break;
	}
	case step::pause_pointed:
		(void)click_settled(s, step::paused);
		break;
	case step::paused:
		if(s.game_speed.load() != 0) {
			if(waited(step_limit_ms))
				fail("the pause button did not pause");
			break;
		}
		// A day under way when the click came may still end: the date is read once that has passed.
		if(seen.speed_after_pause != 0) {
			if(!waited(500))
				break;
			seen.speed_after_pause = 0;
			seen.paused_on = s.current_date;
			next(step::paused);
			break;
		}
		if(!waited(1500))
			break;
		seen.paused_later = s.current_date;
		if(auto* tab = test_support::find_shown<ui::topbar_tab_button>(*s.ui_data.root))
			point_at(s, *tab, step::tab_pointed);
		else
			fail("no top bar tab");
		break;
	case step::tab_pointed:
		(void)click_settled(s, step::tab_clicked);
		break;
	case step::tab_clicked: {
		auto* tab = test_support::find_shown<ui::topbar_tab_button>(*s.ui_data.root);
		auto* target = tab ? tab->target_window(s) : nullptr;
		if(target && target->is_visible()) {
			seen.tab_window_shown = true;
			if(auto const* out = std::getenv("BRAMO_TEST_PNG_FRONTEND_PLAY"))
				(void)engine::write_back_buffer(s, out);
			if(seen.play_on) {
				// The tab's window covers the screen: a second click on the tab hides it.
				point_at(s, *tab, step::tab_close_pointed);
				break;
			}
			seen.at = step::done;
			::window::request_close();
		} else if(waited(step_limit_ms)) {
			fail("the tab opened no window");
		}
		break;
	}
	case step::tab_close_pointed:
		(void)click_settled(s, step::tab_closed);
		break;
	case step::tab_closed: {
		auto* tab = test_support::find_shown<ui::topbar_tab_button>(*s.ui_data.root);
		auto* target = tab ? tab->target_window(s) : nullptr;
		if(target && target->is_visible()) {
			if(waited(step_limit_ms))
				fail("a second click on the tab did not hide its window");
			break;
		}
		next(step::event_console);
		break;
	}
	case step::event_console:
		// The console fires the fixture's harvest event for the player; the backtick closes it again.
		if(!waited(settle_ms))
			break;
		push_backtick();
		next(step::event_typed);
		break;
	case step::event_typed: {
		if(!seen.event_line_sent) {
			if(!console_open(s)) {
				if(waited(step_limit_ms))
					fail("the backtick did not open the console");
				break;
			}
			seen.festivities_before = festivities_until(s, seen.picked);
			push_line("event 1002");
			push_backtick();
			seen.event_line_sent = true;
			next(step::event_typed);
			break;
		}
		auto* w = shown_event_window(s);
		auto* option = w ? first_option(s, *w) : nullptr;
		if(!option || console_of(s)->is_visible()) {
			if(waited(step_limit_ms))
				fail("the event typed into the console showed no window");
			break;
		}
		if(!waited(settle_ms)) // drawn once at least before the picture
			break;
		seen.option_text = option->text;
		picture(s, "event");
		point_at(s, *option, step::event_pointed);
		break;
	}
	case step::event_pointed:
		(void)click_settled(s, step::event_answered);
		break;
	case step::event_answered: {
		if(shown_event_window(s) || festivities_until(s, seen.picked) < 0) {
			if(waited(step_limit_ms))
				fail("the click on the option did not answer the event");
			break;
		}
		seen.festivities_after = festivities_until(s, seen.picked);
		if(auto* open = find_named(s, *s.ui_data.root, "openbutton"))
			point_at(s, *open, step::log_pointed);
		else
			fail("no button opens the message log");
		break;
	}
	case step::log_pointed:
		(void)click_settled(s, step::log_shown);
		break;
	case step::log_shown: {
		auto* log = dynamic_cast<ui::message_log_window*>(ui::window_of(s, ui::window_id::message_log));
		if(!log || !log->is_visible()) {
			if(waited(step_limit_ms))
				fail("the button did not show the message log");
			break;
		}
		// The row of the event's message: the player's national event, its title as the log writes it.
		std::vector<ui::message_log_entry*> rows;
		collect_rows(*log, rows);
		for(auto* row : rows) {
			auto const index = ui::query_up<ui::message_log_index>(s, row->parent).value;
			if(index >= log->entries.size())
				continue;
			auto const& m = log->entries[index];
			if(m.type != uint8_t(notification::message_type::national_event) || m.source != seen.picked || !m.title)
				continue;
			seen.log_kind = text::key_name_to_plain_string(s, m.title);
			if(m.body) {
				text::layout l;
				text::layout_parameters p;
				p.right = 2000;
				p.font_id = ui::definition_font(row->base_data);
				test_support::layout_lines writer(s, l, p);
				m.body(s, writer);
				if(!writer.lines.empty())
					seen.log_title = writer.lines.front().substr(writer.lines.front().find('|') + 1);
			}
			seen.log_row = row_text(s, *row);
		}
		if(seen.log_row.empty()) {
			if(waited(step_limit_ms))
				fail("the message log shows no row of the event's message");
			break;
		}
		picture(s, "log");
		if(auto* menu = find_named(s, *s.ui_data.root, "menu_button"))
			point_at(s, *menu, step::menu_pointed);
		else
			fail("no button opens the game menu");
		break;
	}
	case step::menu_pointed:
		(void)click_settled(s, step::menu_shown);
		break;
	case step::menu_shown: {
		auto* menu = ui::window_of(s, ui::window_id::main_menu);
		auto* save = menu && menu->is_visible()
			? test_support::find_shown<ui::save_game_button>(*menu, [](ui::save_game_button const& b) { return !b.and_quit; })
			: nullptr;
		if(!save) {
			if(waited(step_limit_ms))
				fail("the game menu did not show its save button");
			break;
		}
		if(!waited(settle_ms))
			break;
		picture(s, "menu");
		seen.saved_date = s.current_date;
		seen.saved_name = text::key_to_plain_string(s,
			s.container.national_identity.name[s.container.identity_holder_of_nation(seen.picked)]);
		seen.saved_festivities = festivities_until(s, seen.picked);
		seen.saves_before = save_files(seen.saves_folder);
		if(auto* date = test_support::find_shown<ui::topbar_date_text>(*s.ui_data.root))
			seen.saved_date_text = date->text;
		point_at(s, *save, step::save_pointed);
		break;
	}
	case step::save_pointed:
		(void)click_settled(s, step::saved);
		break;
	case step::saved:
		if(seen.save_file.empty()) {
			seen.save_file = new_save(seen.saves_folder, seen.saves_before);
			if(seen.save_file.empty() && waited(step_limit_ms))
				fail("the save button wrote no save");
			if(!seen.save_file.empty())
				next(step::saved);
			break;
		}
		// The file is complete once the game thread has told the save list.
		if(!waited(500))
			break;
		if(seen.saved_date.to_raw_value() != s.current_date.to_raw_value()) {
			fail("the date moved while the game was paused for the save");
			break;
		}
		next(step::info_console);
		break;
	case step::info_console:
		// The menu and the log stay open: the backtick goes past them to the console.
		push_backtick();
		next(step::info_typed);
		break;
	case step::info_typed: {
		auto* console = console_of(s);
		if(seen.answer_seed.empty()) {
			if(!console_open(s)) {
				if(waited(step_limit_ms))
					fail("the backtick did not open the console again");
				break;
			}
			seen.answer_seed = "gi\\nSeed: " + std::to_string(s.game_seed) + "\\n";
			seen.answer_provinces = "aiel\\nOwned provinces: "
				+ std::to_string(s.container.nation.owned_province_count[seen.picked]) + "\\n";
			push_line("gi");
			push_line("aiel");
			push_line("provid");
			next(step::info_typed);
			break;
		}
		seen.console_log = console->log;
		auto const& log = seen.console_log;
		auto const provid = log.find("provid\\n");
		if(log.find(seen.answer_seed) == std::string::npos || log.find(seen.answer_provinces) == std::string::npos
			|| provid == std::string::npos || log.size() <= provid + 8) {
			if(waited(step_limit_ms))
				fail("the console did not answer its three commands");
			break;
		}
		seen.ids_shown_after = s.console_cheats.show_ids_in_tooltips;
		picture(s, "console");
		seen.at = step::done;
		::window::request_close();
		break;
	}
	case step::load_front: {
		if(seen.step_ms == 0)
			seen.step_ms = now();
		auto* front = s.ui_data.nation_picker_root.get();
		auto* row = front && installed(s) == ui::scene_id::nation_picking
			? test_support::find_shown<ui::save_game_row>(*front, [](ui::save_game_row const& r) {
				  return r.content && std::string(r.content->file_name) == seen.save_file;
			  })
			: nullptr;
		auto* select = row ? test_support::find_shown<ui::save_game_select_button>(*row) : nullptr;
		auto* title = row ? test_support::find_shown<ui::save_game_title_text>(*row) : nullptr;
		if(select && !select->disabled && title && waited(settle_ms)) { // drawn before the picture
			seen.save_listed = true;
			seen.listed_title = title->text;
			picture(s, "saves");
			point_at(s, *select, step::load_pointed);
		} else if(waited(step_limit_ms)) {
			fail("the front end's save list does not show the save");
		}
		break;
	}
	case step::load_pointed:
		(void)click_settled(s, step::loaded);
		break;
	case step::loaded: {
		auto* wd = s.window_data;
		if(!seen.load_click_seen && s.pending_load.load() == sys::load_request::requested) {
			// The click's handler and this frame (its drawing too, here) run under one hold: the load
			// waits for it.
			seen.load_click_seen = true;
			seen.busy_while_queued = wd && SDL_GetCursor() == wd->cursors[size_t(::window::cursor_type::busy)];
		}
		auto* front = s.ui_data.nation_picker_root.get();
		if(std::string(s.loaded_save_file) != seen.save_file || s.pending_load.load() != sys::load_request::idle || !front) {
			if(waited(step_limit_ms))
				fail("the click on the save did not load it");
			break;
		}
		seen.loaded_date = s.current_date;
		seen.played_after_load = s.local_player_nation;
		// The loaded game starts at one click: no nation is picked again.
		auto* play = test_support::find_shown<ui::start_game_button>(*front);
		if(!play || play->disabled) {
			if(waited(step_limit_ms))
				fail("the start button stayed disabled after the load");
			break;
		}
		seen.normal_after_load = wd && SDL_GetCursor() == wd->cursors[size_t(::window::cursor_type::normal)];
		seen.start_enabled_after_load = true;
		point_at(s, *play, step::start_again_pointed);
		break;
	}
	case step::start_again_pointed:
		(void)click_settled(s, step::started_again);
		break;
	case step::started_again: {
		auto* date = installed(s) == ui::scene_id::in_game && s.ui_data.root
			? test_support::find_shown<ui::topbar_date_text>(*s.ui_data.root)
			: nullptr;
		if(!date) {
			if(waited(step_limit_ms))
				fail("the loaded game did not start");
			break;
		}
		if(!waited(1000)) // the top bar's first updates
			break;
		seen.started_date = s.current_date;
		seen.started_date_text = date->text;
		seen.started_festivities = festivities_until(s, seen.picked);
		picture(s, "loaded");
		seen.at = step::done;
		::window::request_close();
		break;
	}
	case step::done:
		break;
	}
}

TEST(frontend_play_gl, pushed_clicks_pick_a_nation_start_the_game_run_and_pause_it_and_open_a_tab) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::running_fixture launch;
	ASSERT_TRUE(launch);
	auto& s = launch.state;
	s->local_player_nation = dcon::nation_id{}; // as a new player starts: nothing picked
	seen = seen_t{};
	int const exit_code = test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768);
	ASSERT_EQ(exit_code, 0);

	std::printf("last click at %d,%d; speed %d -> %d; days %u -> %u\n", seen.x, seen.y, seen.speed_before,
		seen.speed_chosen, unsigned(seen.running_from.to_raw_value()), unsigned(seen.running_to.to_raw_value()));
	EXPECT_EQ(seen.failed_at, "");
	EXPECT_TRUE(seen.picked);
	EXPECT_TRUE(seen.start_enabled_after_pick);
	EXPECT_EQ(seen.speed_chosen, std::clamp(seen.speed_before + 1, 1, 5));
	EXPECT_NE(seen.date_text_running, seen.date_text_before);
	EXPECT_EQ(seen.speed_after_pause, 0);
	EXPECT_EQ(seen.paused_later.to_raw_value(), seen.paused_on.to_raw_value()) << "days went on while paused";
	EXPECT_TRUE(seen.tab_window_shown);
}

TEST(frontend_play_gl, pushed_input_answers_an_event_reads_the_log_saves_runs_the_console_and_loads_the_save) {
	gltest::pointer_lock const pointer;
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	test_support::temp_home home;
	command::install_notice_rows();
	seen = seen_t{};
	seen.play_on = true;
	seen.saves_folder = home.saves();
	if(auto const* prefix = std::getenv("BRAMO_TEST_PNG_GAME_PLAY"))
		seen.png_prefix = prefix;
	{
		auto s = test_support::running_fixture_state();
		ASSERT_TRUE(s);
		s->local_player_nation = dcon::nation_id{};
		ASSERT_EQ(test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768), 0);
	}
	std::printf("first start: option \"%s\"; festivities until %lld -> %lld; log row \"%s\"; saved %s on day %u\n",
		seen.option_text.c_str(), (long long)seen.festivities_before, (long long)seen.festivities_after, seen.log_row.c_str(),
		seen.save_file.c_str(), unsigned(seen.saved_date.to_raw_value()));
	ASSERT_EQ(seen.failed_at, "");
	EXPECT_EQ(seen.festivities_before, -1);
	EXPECT_GT(seen.festivities_after, int64_t(seen.saved_date.to_raw_value())) << "the option's modifier was not given";
	EXPECT_NE(seen.log_title, "");
	EXPECT_NE(seen.log_row.find(seen.log_title), std::string::npos) << seen.log_row << " shows the message's title";
	EXPECT_EQ(seen.log_row.find(seen.log_kind), std::string::npos) << seen.log_row << " does not show its kind only";
	EXPECT_TRUE(std::filesystem::exists(home.saves() / seen.save_file));
	EXPECT_NE(seen.console_log.find(seen.answer_seed), std::string::npos) << seen.console_log;
	EXPECT_NE(seen.console_log.find(seen.answer_provinces), std::string::npos) << seen.console_log;
	EXPECT_EQ(seen.ids_shown_after, 1) << "provid did not turn the ids on";

	// The program started again in the same user folder: its front end lists the save.
	seen.at = step::load_front;
	seen.step_ms = 0;
	{
		auto s = test_support::running_fixture_state();
		ASSERT_TRUE(s);
		s->local_player_nation = dcon::nation_id{};
		ASSERT_NE(s->current_date.to_raw_value(), seen.saved_date.to_raw_value()) << "the scenario starts on the saved day";
		ASSERT_EQ(test_support::run_in_fixture_window(*s, &frame, program_frame, program_submit, 1024, 768), 0);
	}
	std::printf("second start: loaded day %u, started day %u (\"%s\"), festivities until %lld\n",
		unsigned(seen.loaded_date.to_raw_value()), unsigned(seen.started_date.to_raw_value()),
		seen.started_date_text.c_str(), (long long)seen.started_festivities);
	ASSERT_EQ(seen.failed_at, "");
	EXPECT_TRUE(seen.save_listed);
	EXPECT_EQ(seen.listed_title, seen.saved_name) << "the save's row title";
	EXPECT_TRUE(seen.busy_while_queued) << "no busy cursor while the chosen load waited";
	EXPECT_TRUE(seen.normal_after_load) << "the busy cursor stayed after the load";
	EXPECT_EQ(seen.loaded_date.to_raw_value(), seen.saved_date.to_raw_value());
	EXPECT_EQ(seen.played_after_load, seen.picked) << "the load did not make the saved nation the player's";
	EXPECT_TRUE(seen.start_enabled_after_load);
	EXPECT_EQ(seen.started_date.to_raw_value(), seen.saved_date.to_raw_value());
	EXPECT_EQ(seen.started_date_text, seen.saved_date_text);
	EXPECT_NE(seen.saved_festivities, -1);
	EXPECT_EQ(seen.started_festivities, seen.saved_festivities) << "the event's modifier was not in the save";
}

} // namespace

} // namespace frontend_play_gl_test
