// Windows built from interface files laid out as a game's own are (tests/data/game_layouts/, added
// to a copy of the fixture world): the message log kept inside the game's menu bar, the province
// view's core list and an event window (a great power's banner: game_layouts_gl_test.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/events/event_window.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/flags.hpp"
#include "gui/frame/selection.hpp"
#include "tests/gui/windows/game_layouts_world.hpp"
#include "text/locales.hpp"

namespace game_layouts_test {

namespace {

// The game's files keep the message log inside their own menu bar, and define no log of its own:
// the program's bar makes the log from there, at the place the game's bar gives it on the screen,
// and its open button shows it (hiding itself until the log closes again).
TEST(game_layouts, the_message_log_inside_the_games_menu_bar_opens_where_that_bar_puts_it) {
	layout_world w({{"frontend.gui", {"name = \"messagelog_window\"", "name = \"unused_messagelog_window\""}}}, {"menubar.gui"});
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* bar = ui::window_of(s, ui::window_id::menubar);
	ASSERT_NE(bar, nullptr);
	auto* log = ui::window_of(s, ui::window_id::message_log);
	ASSERT_NE(log, nullptr);
	EXPECT_EQ(log->parent, bar);
	EXPECT_FALSE(log->is_visible());
	// On the 1024 x 768 screen the game's bar starts at (1024 - 420, 768 - 230) = (604, 538); the
	// log 10 right and 20 down of it, one more down as the bar drops its log by a pixel.
	auto const at = ui::absolute_position(s, *log);
	EXPECT_EQ(at.x, 614);
	EXPECT_EQ(at.y, 559);

	auto* open = dynamic_cast<ui::button*>(bar->find_child_by_name(s, "openbutton"));
	ASSERT_NE(open, nullptr);
	open->button_action(s);
	EXPECT_TRUE(log->is_visible());
	bar->dispatch_update(s);
	EXPECT_FALSE(open->is_visible());
	auto* close = dynamic_cast<ui::button*>(log->find_child_by_name(s, "close"));
	ASSERT_NE(close, nullptr);
	close->button_action(s);
	EXPECT_FALSE(log->is_visible());
	bar->dispatch_update(s);
	EXPECT_TRUE(open->is_visible());
}

// The statistics panel of a province of the player holds the core flags box, as a game's own does:
// the box shows one flag per core of the province, the owner's among them.
TEST(game_layouts, the_core_list_of_an_own_province_shows_its_owners_core) {
	std::string const box = "name = \"province_statistics\"\n"
		"\t\t\tOverlappingElementsBoxType = {\n"
		"\t\t\t\tname = \"core_icons\"\n"
		"\t\t\t\tposition = { x = 100 y = 150 }\n"
		"\t\t\t\tsize = { x = 160 y = 24 }\n"
		"\t\t\t\tformat = left\n"
		"\t\t\t\tspacing = 1.0\n"
		"\t\t\t}";
	layout_world w({{"province.gui", {"name = \"province_statistics\"", box}}}, {});
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	auto const identity = dcon::national_identity_id(c.identity_holder_of_nation(player).value);
	ASSERT_TRUE(identity);
	// An own province that is a core of the player.
	dcon::province_id own;
	for(uint32_t i = 0; i < c.province_size() && !own; ++i) {
		auto const p = dcon::province_id::from_index(i);
		if(c.province_ownership.nation[p] != player)
			continue;
		for(auto const k : c.core_of_province(p))
			if(c.core.identity[k] == identity)
				own = p;
	}
	ASSERT_TRUE(own) << "the fixture's player has a core in one of its provinces";
	std::vector<dcon::national_identity_id> cores;
	for(auto const k : c.core_of_province(own))
		cores.push_back(c.core.identity[k]);
	ui::set_selected_province(s, own);
	auto* view = ui::window_of(s, ui::window_id::province);
	ASSERT_NE(view, nullptr);
	auto* statistics = view->find_child_by_name(s, "province_statistics");
	ASSERT_NE(statistics, nullptr);
	EXPECT_TRUE(statistics->is_visible());
	auto* flags = dynamic_cast<ui::overlapping_flags_box*>(statistics->find_child_by_name(s, "core_icons"));
	ASSERT_NE(flags, nullptr);
	EXPECT_TRUE(flags->is_visible());
	std::vector<dcon::national_identity_id> shown;
	for(auto* f : flags->subelements)
		if(f->is_visible())
			shown.push_back(f->identity);
	EXPECT_EQ(shown, cores);
}

// A national event window laid out as a game's own file does (centred, its option start a
// top-level position): the window sits in the middle of the screen with its title and description
// inside its panel, and its options start where the option start says.
TEST(game_layouts, an_event_window_of_a_games_layout_shows_its_parts_in_its_panel) {
	layout_world w({{"events.gui", {"name = \"event_country_window\"", "name = \"unused_event_country_window\""}}}, {"eventwindow.gui"});
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const key = s.find_key("EVT_1001_NAME");
	dcon::national_event_id e;
	for(uint32_t i = 0; i < c.national_event_size(); ++i)
		if(key && c.national_event.name[dcon::national_event_id::from_index(i)] == key)
			e = dcon::national_event_id::from_index(i);
	ASSERT_TRUE(e);
	event::pending_national_event r;
	r.primary_slot = s.local_player_nation.index();
	r.pt = event::slot_type::nation;
	r.date = s.current_date;
	r.e = e;
	r.n = s.local_player_nation;
	ASSERT_TRUE(ui::open_pending_event_windows(s, event::pending_event(r)));
	auto* window = dynamic_cast<ui::event_window*>(s.ui_data.root->child_at(0));
	ASSERT_NE(window, nullptr);
	// The centre of the 1024 x 768 screen less (210, 260).
	auto const at = ui::absolute_position(s, *window);
	EXPECT_EQ(at.x, 302);
	EXPECT_EQ(at.y, 124);
	auto const inside = [&](std::string_view name, int32_t x, int32_t y) {
		auto* e = window->find_child_by_name(s, name);
		ASSERT_NE(e, nullptr) << name;
		auto const p = ui::absolute_position(s, *e);
		EXPECT_EQ(p.x, at.x + x) << name;
		EXPECT_EQ(p.y, at.y + y) << name;
	};
	inside("background", 0, 0);
	inside("title", 20, 10);
	inside("description", 20, 190);
	auto* description = dynamic_cast<ui::scrollable_text*>(window->find_child_by_name(s, "description"));
	ASSERT_TRUE(description && description->text_area);
	EXPECT_FALSE(description->text_area->text_layout.chunks.empty());
	// The options 5 below the option start (20, 360), one row per option of the event.
	ui::event_option_list* list = nullptr;
	for(int32_t i = 0; auto* child = window->child_at(i); ++i)
		if(auto* l = dynamic_cast<ui::event_option_list*>(child))
			list = l;
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->base_data.position_x, 20);
	EXPECT_EQ(list->base_data.position_y, 365);
	EXPECT_FALSE(list->items.empty());
	ASSERT_FALSE(list->rows.empty());
	EXPECT_TRUE(list->rows.front()->is_visible());
}

} // namespace

} // namespace game_layouts_test
