// The top bar on the fixture world: its children from the fixture's definition, the speed controls
// and their commands, the indicator's frame, the date tooltip's keys, the tabs and the largest
// imports, exports and domestic goods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "gui/elements/texts.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/nations/nations.hpp"
#include "simulation/game_day.hpp"
#include "queries/demographics.hpp"
#include "core/map_state.hpp"
#include "network/save_stream.hpp"
#include "tests/gui/line_graph_heights.hpp"
#include "tests/gui/nation_world.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/planted_window.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"
#include "text/resolved.hpp"

namespace topbar_test {

namespace {


// The window world with the top bar already opened in it. The member bar stays null when the world
// could not be set up or when the opened window is of another type, so a test asserts w first and
// then the bar or the child it needs before using either.
struct topbar_world : test_support::window_world {
	ui::topbar_window* bar = nullptr;
	topbar_world() {
		// Tests the base's conversion to bool: without a loaded world there is no state to open a
		// window in. The test then stops at its own ASSERT_TRUE(w).
		if(!*this)
			return;
		bar = dynamic_cast<ui::topbar_window*>(open(ui::window_id::topbar));
	}
	// Gives null for a missing bar, an unknown name and a child of another type alike, because the
	// cast fails as quietly as the lookup. One ASSERT_NE in a test therefore checks that the child
	// exists and that the bar made it with the expected class.
	template<typename T>
	T* child(std::string_view name) {
		return bar ? dynamic_cast<T*>(bar->find_child_by_name(s(), name)) : nullptr;
	}
	// Empties both places a command can wait: first the local queue, then the commands meant for
	// the network. Popping removes them, so a second call returns only what was posted since the
	// first, and commands of the local queue come first whatever order they were posted in.
	std::vector<command::command_record> posted() {
		std::vector<command::command_record> out;
		command::command_record r;
		while(s().command_queue.pop(r))
			out.push_back(r);
		while(s().network_data.outgoing_commands.pop(r))
			out.push_back(r);
		return out;
	}
};

TEST(topbar, opens_from_the_fixture_with_its_children_and_answers_the_players_nation) {
	topbar_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.bar, nullptr);
	EXPECT_EQ(ui::window_of(w.s(), ui::window_id::topbar), w.bar);
	EXPECT_NE(w.bar->at_peace_text, nullptr);
	ASSERT_NE(w.bar->background, nullptr);
	// The background is behind every other child.
	int32_t last = 0;
	// child_at answers null past the end, so the loop stops with last on the index of the rearmost
	// child.
	while(w.bar->child_at(last + 1))
		++last;
	EXPECT_EQ(w.bar->child_at(last), w.bar->background);
	std::vector<int32_t> imports;
	for(auto* icon : w.bar->import_icons)
		imports.push_back(icon->position);
	// Sorted because the order in which the icons were collected is no part of the check. The gap
	// between 1 and 12 matters to the commodity test below, which needs a position beyond the
	// number of distinct values.
	std::sort(imports.begin(), imports.end());
	EXPECT_EQ(imports, (std::vector<int32_t>{0, 1, 12}));
	EXPECT_EQ(w.bar->export_icons.size(), 2u);
	EXPECT_EQ(w.bar->produced_icons.size(), 2u);
	EXPECT_NE(w.child<ui::topbar_speed_indicator>("speed_indicator"), nullptr);
	EXPECT_NE(w.child<ui::topbar_tab_button>("topbarbutton_trade"), nullptr);
	auto* date = w.child<ui::topbar_date_text>("datetext");
	ASSERT_NE(date, nullptr);
	EXPECT_EQ(date->text, text::date_to_string(w.s(), w.s().current_date));
	// The question starts at a child, so the answer has to come from further up the tree. This is
	// how the bar's elements learn whose values to show.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), date), w.s().local_player_nation);
	// Moved down one pixel; the definition says 0.
	EXPECT_EQ(w.bar->base_data.position_y, 1);
}

TEST(topbar, a_definition_without_the_top_bars_pieces_still_makes_a_working_window) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// Another window's definition: no peace text, no commodity icons, no controls.
	auto bare = ui::make_element<ui::topbar_window>(s, ui::find_definition_by_name(s, "mini_window"));
	ASSERT_NE(bare, nullptr);
	EXPECT_EQ(bare->at_peace_text, nullptr);
	EXPECT_TRUE(bare->import_icons.empty());
	// War is the case in which the update has to change what stands in the place of the peace
	// text. This window has no such text, so the update and the render must get through with
	// at_peace_text null.
	s.container.nation.is_at_war.set(s.local_player_nation, true);
	bare->dispatch_update(s);
	bare->render(s, 0, 0);
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, bare.get()), s.local_player_nation);
}

TEST(topbar, hovering_every_element_leaves_the_game_unchanged) {
	topbar_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.bar, nullptr);
	// Taken after the bar was opened, so only the hovering lies between the two checksums.
	auto const before = network::state_checksum(w.s());
	// The count keeps the test from passing on nothing: if the walk reached few or no elements,
	// the checksums would agree without proving anything.
	EXPECT_GT(w.hover_subtree(*w.bar), 30);
	EXPECT_TRUE(network::state_checksum(w.s()) == before);
	// Checked besides the checksum because a posted command only waits in a queue. It would change
	// the nations later, when it is carried out.
	EXPECT_TRUE(w.posted().empty());
}

// The diplomatic status: "At peace"; at war the enemies' flags in its place, or "At war" on a bar
// without them (the fixture's), never nothing.
TEST(topbar, the_status_says_at_peace_or_at_war) {
	topbar_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.bar, nullptr);
	// The "At war" text is the fallback for a bar without flags, so the first half of this test
	// holds only while the fixture defines none.
	ASSERT_EQ(w.bar->enemy_flags, nullptr);
	auto const n = w.s().local_player_nation;
	w.s().container.nation.is_at_war.set(n, false);
	w.bar->dispatch_update(w.s());
	EXPECT_TRUE(w.bar->at_peace_text->is_visible());
	EXPECT_EQ(w.bar->at_peace_text->text, "At peace");
	w.s().container.nation.is_at_war.set(n, true);
	w.bar->dispatch_update(w.s());
	EXPECT_TRUE(w.bar->at_peace_text->is_visible());
	EXPECT_EQ(w.bar->at_peace_text->text, "At war");
	// A bar with the enemies' flags shows them instead.
	w.bar->enemy_flags = w.bar->at_peace_text;
	// One element plays both parts here, the peace text and the flags. The update has to hide it
	// as the text and must not show it again as the flags.
	w.bar->dispatch_update(w.s());
	EXPECT_FALSE(w.bar->at_peace_text->is_visible());
	// Ends the borrowing, so that no element has two roles when the bar is torn down.
	w.bar->enemy_flags = nullptr;
}

// ---- Speed

enum class action { up, down, pause };

TEST(topbar_speed, steps_from_every_speed_as_the_table_says) {
	// A speed of 0 or below counts as paused. The held value is paused_game_speed, the speed a
	// resume goes back to. While paused, the steps move the held speed and leave the game's at 0;
	// while running, they move the game's speed and leave the held one alone. Both stay within 1
	// to 5, so slowing down can never pause the game.
	struct row {
		int32_t speed, held;
		action act;
		int32_t speed_after, held_after;
	};
	// Two rows traced: {4, 1, pause} stores the running 4 over the old held 1 and sets the speed
	// to 0. {0, 3, pause} copies the held 3 back and keeps it held. From 9, one step down would
	// still be above the range, so both directions end at 5.
	row const rows[] = {
		{3, 1, action::up, 4, 1},
		{5, 1, action::up, 5, 1},
		{1, 2, action::down, 1, 2}, // never pauses
		{4, 2, action::down, 3, 2},
		{0, 1, action::up, 0, 2}, // paused: the held speed only
		{0, 5, action::up, 0, 5},
		{0, 1, action::down, 0, 1},
		{0, 3, action::pause, 3, 3}, // resumes at the held speed
		{4, 1, action::pause, 0, 4}, // pauses holding the speed
		{-2, 2, action::pause, 2, 2},
		// A speed past the range (a host's tick) still steps into it.
		{9, 1, action::up, 5, 1},
		{9, 1, action::down, 5, 1},
	};
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// Each row sets both speeds before it acts, so the rows don't depend on each other and can be
	// reordered or extended freely.
	for(auto const& r : rows) {
		s.game_speed = r.speed;
		s.ui_data.paused_game_speed = r.held;
		switch(r.act) {
		case action::up:
			ui::topbar_speed_up(s);
			break;
		case action::down:
			ui::topbar_slow_down(s);
			break;
		case action::pause:
			ui::topbar_toggle_pause(s);
			break;
		}
		EXPECT_EQ(s.game_speed.load(), r.speed_after) << r.speed << " " << int(r.act);
		EXPECT_EQ(s.ui_data.paused_game_speed, r.held_after) << r.speed << " " << int(r.act);
	}
	// Asked once after the loop, which covers all rows, the pausing one included. That is the
	// action for which a host does post a command, as a later test shows.
	EXPECT_TRUE(w.posted().empty()) << "single player tells no one";
}

TEST(topbar_speed, two_speed_ups_while_paused_then_resume_runs_at_three) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	s.game_speed = 0;
	s.ui_data.paused_game_speed = 1;
	auto* up = w.child<ui::topbar_speed_up_button>("button_speedup");
	auto* pause = w.child<ui::topbar_pause_button>("pause_bg");
	ASSERT_NE(up, nullptr);
	ASSERT_NE(pause, nullptr);
	// The presses go through the buttons and not the free functions, so the wiring is tested too.
	// The held speed goes from 1 to 2 to 3 while the game's stays 0, and the pause button then
	// copies the 3 into it.
	up->button_action(s);
	up->button_action(s);
	EXPECT_EQ(s.game_speed.load(), 0);
	pause->button_action(s);
	EXPECT_EQ(s.game_speed.load(), 3);
}

TEST(topbar_speed, a_host_posts_one_pause_and_nothing_on_resume) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	s.network_mode = sys::network_mode_type::host;
	s.game_speed = 2;
	ui::topbar_toggle_pause(s);
	// This call also empties the queues, so the check after the resume sees only what the resume
	// itself posted.
	auto const posted = w.posted();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command::command_type::notify_pause_game));
	EXPECT_EQ(posted[0].source, s.local_player_nation);
	ui::topbar_toggle_pause(s);
	EXPECT_EQ(s.game_speed.load(), 2);
	EXPECT_TRUE(w.posted().empty());
	s.network_mode = sys::network_mode_type::single_player;
}

TEST(topbar_speed, keys_and_the_client_disable_the_controls) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// A button's disabled flag follows the state only when it is created or updated, so each
	// change below is followed by on_update before the flag is read.
	auto* pause = w.child<ui::topbar_pause_button>("pause_bg");
	auto* up = w.child<ui::topbar_speed_up_button>("button_speedup");
	ASSERT_NE(pause, nullptr);
	ASSERT_NE(up, nullptr);
	EXPECT_TRUE(pause->is_shortcut(window::vk::space));
	EXPECT_TRUE(up->is_shortcut(window::vk::add));
	// One space press pauses once, although two buttons carry the key.
	s.game_speed = 3;
	// Sent to the bar and not to a button, so the key takes its way through the children. If both
	// buttons with the key acted, the second would resume what the first had paused and the speed
	// would read 3 again; the 0 proves that exactly one acted.
	EXPECT_EQ(w.bar->dispatch_key_down(s, window::vk::space, sys::key_modifiers::none), ui::message_result::consumed);
	EXPECT_EQ(s.game_speed.load(), 0);
	s.paused_by_popup = 1;
	pause->on_update(s);
	EXPECT_TRUE(pause->disabled);
	s.paused_by_popup = 0;
	pause->on_update(s);
	EXPECT_FALSE(pause->disabled);
	s.network_mode = sys::network_mode_type::client;
	pause->on_update(s);
	EXPECT_TRUE(pause->disabled);
	// A button built by hand and never updated: for a client it has to be disabled by on_create
	// alone, so that it can't be pressed before the first update. It borrows the base data of the
	// real button and stands outside the window tree.
	ui::topbar_speed_up_button made;
	made.base_data = up->base_data;
	made.on_create(s);
	EXPECT_TRUE(made.disabled);
	s.network_mode = sys::network_mode_type::single_player;
}

TEST(topbar_speed, the_indicator_frame_stays_in_its_strip) {
	// frames is the number of pictures in the strip and frame the index expected, kept within 0
	// and frames - 1. Speed 9 in a strip of 6 gives 5, speed 5 in a strip of 3 gives 2, and a
	// strip of none gives 0 and not -1. A popup that pauses forces frame 0, except for a client.
	struct row {
		int32_t speed;
		uint8_t popup;
		sys::network_mode_type mode;
		int32_t frames, frame;
	};
	row const rows[] = {
		{3, 0, sys::network_mode_type::single_player, 6, 3},
		{0, 0, sys::network_mode_type::single_player, 6, 0},
		{-4, 0, sys::network_mode_type::single_player, 6, 0},
		{9, 0, sys::network_mode_type::single_player, 6, 5},
		{5, 0, sys::network_mode_type::single_player, 3, 2},
		{4, 1, sys::network_mode_type::single_player, 6, 0}, // a pausing popup
		{4, 1, sys::network_mode_type::client, 6, 4},        // the client shows the host's speed
		{2, 0, sys::network_mode_type::single_player, 0, 0},
	};
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	for(auto const& r : rows) {
		s.game_speed = r.speed;
		s.paused_by_popup = r.popup;
		s.network_mode = r.mode;
		EXPECT_EQ(ui::topbar_speed_frame(s, r.frames), r.frame) << r.speed << " " << r.frames;
	}
	s.paused_by_popup = 0;
	s.network_mode = sys::network_mode_type::single_player;
}

TEST(topbar_date, leap_years_and_seasons) {
	// The four years cover the branches of the Gregorian rule: 1836 is divisible by 4, 1900 by 100
	// but not by 400, 2000 by 400, and 1837 by none of them.
	EXPECT_TRUE(ui::is_leap_year(1836));
	EXPECT_FALSE(ui::is_leap_year(1900));
	EXPECT_TRUE(ui::is_leap_year(2000));
	EXPECT_FALSE(ui::is_leap_year(1837));
	std::string_view const north[] = {"winter", "winter", "spring", "spring", "spring", "summer", "summer", "summer",
		"autumn", "autumn", "autumn", "winter"};
	std::string_view const south[] = {"summer", "summer", "autumn", "autumn", "autumn", "winter", "winter", "winter",
		"spring", "spring", "spring", "summer"};
	// Months count from 1 and the tables from 0, hence m - 1. Seasons change with whole months, so
	// December already belongs to the northern winter, and the southern table is the northern one
	// shifted by six months.
	for(uint32_t m = 1; m <= 12; ++m) {
		EXPECT_EQ(ui::northern_season(m), north[m - 1]) << m;
		EXPECT_EQ(ui::southern_season(m), south[m - 1]) << m;
	}
}

TEST(topbar_date, the_pause_tooltip_names_the_year_and_both_seasons) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto* pause = w.child<ui::topbar_pause_button>("pause_bg");
	ASSERT_NE(pause, nullptr);
	auto& s = w.s();
	// One date that settles all three lines: 1900 is no leap year although 4 divides it, and
	// December is winter in the north and summer in the south. The date is counted from the start
	// date, so the same start date has to be given here.
	s.current_date = sys::date(sys::year_month_day{1900, 12, 5}, s.start_date);
	auto const t = test_support::tooltip_of(w.s(), *pause);
	EXPECT_NE(t.find("Pause or resume"), std::string::npos) << t;
	EXPECT_NE(t.find("Not a leap year"), std::string::npos) << t;
	EXPECT_NE(t.find("North: Winter"), std::string::npos) << t;
	EXPECT_NE(t.find("South: Summer"), std::string::npos) << t;
}

// ---- Tabs

TEST(topbar_tabs, a_tab_shows_its_window_hides_the_other_and_closes_its_own) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* budget_tab = w.child<ui::topbar_tab_button>("topbarbutton_budget");
	auto* production_tab = w.child<ui::topbar_tab_button>("topbarbutton_production");
	ASSERT_NE(budget_tab, nullptr);
	ASSERT_NE(production_tab, nullptr);
	// The military tab shows its window; the next tab hides it.
	auto* military_tab = w.child<ui::topbar_tab_button>("topbarbutton_military");
	ASSERT_NE(military_tab, nullptr);
	military_tab->button_action(s);
	EXPECT_EQ(ui::current_topbar_window(s), ui::window_of(s, ui::window_id::military));
	EXPECT_TRUE(military_tab->is_active(s));
	// Two stand-in windows, as their files would make them.
	auto make_stand_in = [&](ui::window_id id) {
		auto made = ui::make_element_by_name<ui::window>(s, "mini_window");
		// Taken before the move, which leaves made empty. From then on the root owns the window,
		// and this pointer is good for as long as the root keeps it.
		auto* kept = made.get();
		s.ui_data.root->add_child_to_back(std::move(made));
		kept->set_visible(s, false);
		test_support::plant_window(s, id, kept);
		return kept;
	};
	auto* budget = make_stand_in(ui::window_id::budget);
	auto* production = make_stand_in(ui::window_id::production);
	budget_tab->button_action(s);
	EXPECT_TRUE(budget->is_visible());
	EXPECT_TRUE(budget_tab->is_active(s));
	// The background's visibility is checked only after a render, since the bar settles it while
	// drawing. It is shown while a tab's window is open and hidden once none is, as the second
	// render below confirms.
	w.bar->render(s, 0, 0);
	EXPECT_TRUE(w.bar->background->is_visible());
	production_tab->button_action(s);
	EXPECT_FALSE(budget->is_visible());
	EXPECT_TRUE(production->is_visible());
	EXPECT_FALSE(budget_tab->is_active(s));
	EXPECT_TRUE(production_tab->is_active(s));
	// A press on the tab whose window is already shown closes it, so the same button both opens
	// and closes.
	production_tab->button_action(s);
	EXPECT_FALSE(production->is_visible());
	EXPECT_FALSE(production_tab->is_active(s));
	w.bar->render(s, 0, 0);
	EXPECT_FALSE(w.bar->background->is_visible());
}

// ---- Imports, exports, domestic goods

TEST(topbar_commodities, largest_surplus_deficit_and_pool_first_one_per_value) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	uint32_t const goods = c.commodity_size();
	// The values below go to the goods with index 0 to 3. With fewer goods in the fixture they
	// would be written past the end.
	ASSERT_GE(goods, 4u);
	// The loops count goods from 0 and the ids from 1, so good(0) is the first real good.
	auto good = [](uint32_t i) { return dcon::commodity_id(uint8_t(i + 1)); };
	// Wipes the fixture's own trade. With an empty pool and no demand every good has the balance
	// 0, so the numbers planted below are the only others and the ranking is known exactly.
	for(uint32_t i = 0; i < goods; ++i) {
		c.nation.domestic_market_pool.get(n, good(i)) = 0.0f;
		c.nation.real_demand.get(n, good(i)) = 0.0f;
		c.nation.demand_satisfaction.get(n, good(i)) = 1.0f;
	}
	// Good 0: 0 (money), good 1: surplus 7, good 2: the same 7, good 3: deficit 3.5 (pool 1,
	// demand 9 served at half).
	c.nation.domestic_market_pool.get(n, good(1)) = 7.0f;
	c.nation.domestic_market_pool.get(n, good(2)) = 7.0f;
	c.nation.domestic_market_pool.get(n, good(3)) = 1.0f;
	c.nation.real_demand.get(n, good(3)) = 9.0f;
	c.nation.demand_satisfaction.get(n, good(3)) = 0.5f;
	// A NaN compares false with every number, so letting it into an ordering would make the result
	// unpredictable. The case is planted only when the fixture has a fifth good.
	if(goods > 4) // a NaN key takes no place
		c.nation.domestic_market_pool.get(n, good(4)) = std::numeric_limits<float>::quiet_NaN();
	// The distinct balances are now 7, 0 and 1 - 9 × 0.5 = -3.5. Exports rank them from the top, 7
	// then 0, and imports from the bottom, -3.5, 0, 7. An icon shows the value whose place in that
	// order is the icon's position, so the import icon at 12 finds nothing among three values.
	w.bar->fill_commodity_lists(s, n);
	// The icons by their position.
	auto by_position = [](std::vector<ui::topbar_commodity_icon*> list) {
		// Sorts a copy of the list, so the bar's own order is untouched. After it, the index in
		// the list follows the position on the bar: imports[2] is the icon at position 12.
		std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->position < b->position; });
		return list;
	};
	auto const exports = by_position(w.bar->export_icons);
	auto const imports = by_position(w.bar->import_icons);
	ASSERT_EQ(exports.size(), 2u);
	ASSERT_EQ(imports.size(), 3u);
	auto const produced = by_position(w.bar->produced_icons);
	EXPECT_EQ(exports[0]->commodity, good(1)); // the lower id of the two at 7
	EXPECT_FLOAT_EQ(exports[0]->value, 7.0f);
	EXPECT_TRUE(exports[0]->is_visible());
	EXPECT_FLOAT_EQ(exports[1]->value, 0.0f); // the next distinct value
	EXPECT_EQ(imports[0]->commodity, good(3));
	EXPECT_FLOAT_EQ(imports[0]->value, -3.5f);
	EXPECT_FALSE(imports[2]->is_visible()); // position 12: fewer distinct values
	// Domestic goods rank by the pool alone, without demand. Goods 1 and 2 tie at 7 here too, and
	// again the lower id takes the place.
	EXPECT_EQ(produced[0]->commodity, good(1));
	EXPECT_EQ(produced[0]->frame, int32_t(c.commodity.icon[good(1)]));
	EXPECT_NE(test_support::tooltip_of(w.s(), *imports[0]).find(":-3.50"), std::string::npos) << test_support::tooltip_of(w.s(), *imports[0]);
	// Nothing traded: one value, the first good, in both lists.
	for(uint32_t i = 0; i < goods; ++i) {
		// Also overwrites the NaN of the fifth good. The satisfaction of good 3 may stay at one
		// half, since without demand it has nothing to act on.
		c.nation.domestic_market_pool.get(n, good(i)) = 0.0f;
		c.nation.real_demand.get(n, good(i)) = 0.0f;
	}
	w.bar->fill_commodity_lists(s, n);
	// exports and imports hold pointers to the bar's icons, and the second fill writes into those
	// same icons. The lists sorted earlier therefore show the new result without being built
	// again.
	EXPECT_EQ(exports[0]->commodity, good(0));
	EXPECT_EQ(imports[0]->commodity, good(0));
	EXPECT_FALSE(exports[1]->is_visible());
	EXPECT_FALSE(imports[1]->is_visible());
}

TEST(topbar_commodities, the_position_is_the_leading_number_of_the_name) {
	struct row {
		std::string_view rest;
		uint8_t position;
	};
	// Reading stops at the first character that is no digit, so "7x" gives 7, and "x4" or an empty
	// rest gives 0. The result is kept in eight bits: 300 becomes 300 - 256 = 44, and -1 becomes
	// 255. A number too long for any integer type is expected as 255 as well.
	row const rows[] = {{"", 0}, {"3", 3}, {"12", 12}, {"x4", 0}, {"7x", 7}, {"300", 44}, {"99999999999999999999", 255},
		{"-1", 255}};
	for(auto const& r : rows)
		EXPECT_EQ(ui::commodity_icon_position(r.rest), r.position) << r.rest;
}

// ---- Values

TEST(topbar_values, padded_texts_cover_their_icon_and_show_their_values) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const n = s.local_player_nation;
	auto* infamy = w.child<ui::topbar_infamy_text>("politics_infamy_value");
	auto* literacy = w.child<ui::topbar_literacy_text>("tech_literacy_value");
	ASSERT_NE(infamy, nullptr);
	ASSERT_NE(literacy, nullptr);
	// Glyphs only: a space moves the pen and writes no chunk.
	// The fixture places both at x 300 / 420, y 40, 50 wide.
	EXPECT_EQ(infamy->base_data.position_x, 300 - 25);
	EXPECT_EQ(infamy->base_data.position_y, 40 - 3);
	EXPECT_EQ(literacy->base_data.position_x, 420 - 25);
	s.container.nation.infamy[n] = 3.456f;
	infamy->on_update(s);
	EXPECT_EQ(infamy->text, "3.46");
	auto const t = test_support::tooltip_of(w.s(), *infamy);
	EXPECT_NE(t.find("Infamy:3.46/25.00"), std::string::npos) << t;
	auto* prestige = w.child<ui::topbar_prestige_text>("country_prestige");
	ASSERT_NE(prestige, nullptr);
	// A negative prestige is shown as 0, without a sign.
	s.container.nation.prestige[n] = -50.0f;
	prestige->on_update(s);
	EXPECT_EQ(prestige->text, "0");
}

TEST(topbar_military, shares_without_supply_population_or_optimum_are_zero) {
	// a is divided by b in both functions, and a zero b gives 0 where the division would give
	// infinity or NaN. They differ on a NaN in a: the supply share passes it on, the officers'
	// share turns it into 0.
	struct row {
		float a, b, share, of_optimum;
	};
	row const rows[] = {
		{5.0f, 10.0f, 0.5f, 0.5f},
		{5.0f, 0.0f, 0.0f, 0.0f},
		{0.0f, 0.0f, 0.0f, 0.0f},
		{std::numeric_limits<float>::quiet_NaN(), 0.2f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
	};
	for(auto const& r : rows) {
		float const share = ui::navy_supply_share(r.a, r.b);
		// A NaN equals nothing, itself included, so a comparison would fail even on the right
		// result and this row needs a test of its own.
		if(std::isnan(r.share))
			EXPECT_TRUE(std::isnan(share));
		else
			EXPECT_FLOAT_EQ(share, r.share) << r.a << " / " << r.b;
		EXPECT_FLOAT_EQ(ui::officer_share_of_optimum(r.a, r.b), r.of_optimum) << r.a << " / " << r.b;
	}
}

TEST(topbar_military, tooltips_without_supply_officers_optimum_or_war_policy_show_zeros) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const n = s.local_player_nation;
	// Takes away the divisors: no naval supply points and, where the fixture has officers, an
	// optimum of 0. A division without a guard would print nan or inf in one of the tooltips.
	s.container.nation.naval_supply_points[n] = 0;
	auto const officers = s.culture_definitions.officers;
	if(officers)
		s.container.pop_type.research_optimum[officers] = 0.0f;
	auto* leadership = w.child<ui::topbar_leadership_text>("military_leadership_value");
	auto* navy = w.child<ui::topbar_navy_text>("military_navy_value");
	auto* manpower = w.child<ui::topbar_manpower_text>("military_manpower_value");
	ASSERT_NE(leadership, nullptr);
	ASSERT_NE(navy, nullptr);
	ASSERT_NE(manpower, nullptr);
	for(auto const& t : {test_support::tooltip_of(w.s(), *leadership), test_support::tooltip_of(w.s(), *navy), test_support::tooltip_of(w.s(), *manpower)}) {
		EXPECT_EQ(t.find("nan"), std::string::npos) << t;
		EXPECT_EQ(t.find("inf"), std::string::npos) << t;
	}
	// The fixture has no war policy issue: an empty name.
	auto const mp = test_support::tooltip_of(w.s(), *manpower);
	EXPECT_NE(mp.find("()"), std::string::npos) << mp;
}

// ---- Population and money

// The laid-out text of a value.
std::string shown(sys::state& s, ui::multiline_text const& e) {
	// The layout keeps glyphs and not characters, so they have to be turned back into text with
	// the font that the element's definition names.
	test_support::glyph_text glyphs;
	return glyphs.of(e.text_layout, s, ui::definition_font(e.base_data));
}

// Many days between two updates of the top bar (a fast game): each day's treasury and population
// are in the rings all the same, so the bar shows yesterday's change, the population's change over
// thirty days and one chart point per day.
TEST(topbar_history, days_without_an_interface_update_keep_each_days_values) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const n = s.local_player_nation;
	auto* funds = w.child<ui::topbar_treasury_text>("budget_funds");
	auto* population = w.child<ui::topbar_population_text>("population_total_value");
	auto* chart = w.child<ui::topbar_budget_linegraph>("budget_linechart");
	ASSERT_NE(funds, nullptr);
	ASSERT_NE(population, nullptr);
	ASSERT_NE(chart, nullptr);
	// The last update before forty days without one. From here on only the daily tick can fill the
	// histories that the bar reads at the end.
	w.bar->dispatch_update(s);
	// The values at the end of each day, by date; each day gets money and people of its own.
	std::vector<float> money_of(size_t(s.current_date.value) + 41, 0.0f);
	std::vector<float> people_of(money_of.size(), 0.0f);
	auto const pops = s.container.pop_location_of_province(*s.container.province_ownership_of_nation(n).begin());
	ASSERT_FALSE(pops.empty());
	auto const pop = dcon::pop_id(*pops.begin());
	for(int32_t d = 0; d < 40; ++d) {
		// The cycles of 7 and 5 give neighbouring days different amounts, 100 to 700 in money and
		// 50 to 250 in people. A history shifted by a day would then show other numbers than those
		// expected.
		s.container.nation.stockpiles.get(n, economy::money) += 100.0f * float(d % 7 + 1);
		s.container.pop.size[pop] += 50.0f * float(d % 5 + 1);
		sys::single_game_tick(s);
		// Read after the tick, because the day itself also moves money and recounts the people.
		// The amounts added above are therefore not the whole change. The population comes from
		// the nation's demographics and not from the one pop that was enlarged.
		money_of[s.current_date.value] = s.container.nation.stockpiles.get(n, economy::money);
		people_of[s.current_date.value] = s.container.nation.demographics.get(n, demographics::key(demographics::total));
	}
	uint32_t const today = s.current_date.value;
	// Keeps today - 32 and the sums built on it from wrapping below zero, as the dates are
	// unsigned here.
	ASSERT_GT(today, 32u);
	w.bar->dispatch_update(s);

	float const yesterday = money_of[today] - money_of[today - 1];
	// Thirty days back still lies inside a history of 32 days, so the old value hasn't been
	// overwritten yet.
	float const month = people_of[today] - people_of[today - 30];
	// A change of 0 would have no sign to look for in the brackets, so both changes must differ
	// from it. The plus is put in front by hand below, while a minus comes from the formatted
	// number.
	ASSERT_NE(yesterday, 0.0f);
	ASSERT_NE(month, 0.0f);
	EXPECT_NE(shown(s, *funds).find("(" + std::string(yesterday > 0.0f ? "+" : "") + text::format_money(yesterday) + ")"), std::string::npos)
			<< shown(s, *funds) << " " << yesterday;
	EXPECT_NE(shown(s, *population).find("(" + std::string(month > 0.0f ? "+" : "") + text::format_large_number(int64_t(month)) + ")"),
			std::string::npos) << shown(s, *population) << " " << month;
	// Point k is the change from the day 32 - k days back to the next; point 0 repeats point 1.
	std::vector<float> points(32, 0.0f);
	// At k = 31 this is today less yesterday, at k = 1 the day 30 back less the day 31 back. Those
	// are the 32 days the history holds. Point 0 would need the day 32 back, which is gone, and so
	// it repeats its neighbour.
	for(uint32_t k = 1; k < 32; ++k)
		points[k] = money_of[today - 31 + k] - money_of[today - 32 + k];
	points[0] = points[1];
	float const low = *std::min_element(points.begin(), points.end());
	float const high = *std::max_element(points.begin(), points.end());
	// The chart stretches its line from the lowest point at 0 to the highest at 1. With all points
	// equal the division by high - low below would have no meaning.
	ASSERT_LT(low, high);
	auto const heights = test_support::line_heights(*chart);
	ASSERT_EQ(heights.size(), 32u);
	for(size_t k = 0; k < 32; ++k)
		EXPECT_NEAR(heights[k], (points[k] - low) / (high - low), 1e-4f) << k;
}

TEST(topbar_money, treasury_and_population_show_their_change_and_the_budget_its_sections) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const n = s.local_player_nation;
	auto* funds = w.child<ui::topbar_treasury_text>("budget_funds");
	auto* population = w.child<ui::topbar_population_text>("population_total_value");
	auto* focus = w.child<ui::topbar_national_focus_text>("topbar_focus_value");
	ASSERT_NE(funds, nullptr);
	ASSERT_NE(population, nullptr);
	ASSERT_NE(focus, nullptr);
	// Collects the colour of each chunk of the laid-out text, so the checks can ask whether a
	// colour occurs at all, wherever in the text it stands.
	auto colours = [](ui::multiline_text const& e) {
		std::vector<text::text_colour> out;
		for(auto const& c : e.text_layout.chunks)
			out.push_back(c.colour);
		return out;
	};
	// Right after the first sample: no change, in white, no plus.
	w.bar->dispatch_update(s);
	auto const quiet = colours(*population);
	EXPECT_TRUE(std::none_of(quiet.begin(), quiet.end(), [](auto c) { return c == text::text_colour::green || c == text::text_colour::red; }));
	// A day that ends 7 lower than the one before.
	s.current_date = s.current_date + 1;
	s.container.nation.stockpiles.get(n, economy::money) -= 7.0f;
	s.player_stockpile_history[s.current_date.value & 31] = s.container.nation.stockpiles.get(n, economy::money);
	s.player_history_stamp = s.current_date.value;
	w.bar->dispatch_update(s);
	auto const fell = colours(*funds);
	EXPECT_NE(std::find(fell.begin(), fell.end(), text::text_colour::red), fell.end());
	EXPECT_EQ(std::find(fell.begin(), fell.end(), text::text_colour::green), fell.end());
	// Negative tariffs give an empty line among the expenses; the interest has no line of its own.
	funds->values.fill(0.0f);
	funds->scales.fill(1.0f);
	funds->values[0] = 10.0f;
	funds->scales[0] = 0.5f;
	funds->values[10] = -2.0f;
	funds->values[16] = -1.0f;
	auto const t = test_support::tooltip_of(w.s(), *funds);
	EXPECT_NE(t.find("Income:"), std::string::npos) << t;
	EXPECT_NE(t.find("Poor taxes:"), std::string::npos) << t;
	EXPECT_NE(t.find("Expenses:"), std::string::npos) << t;
	EXPECT_EQ(t.find("Tariffs:"), std::string::npos) << t;
	EXPECT_NE(t.find("Net:"), std::string::npos) << t;
	// Fewer focuses set than allowed: the ratio in red.
	focus->on_update(s);
	int32_t const used = nations::national_focuses_in_use(s, n);
	int32_t const allowed = nations::max_national_focuses(s, n);
	// "?R" at the start of the text is the code that colours it red. Comparing two booleans checks
	// both directions: red when focuses are left, and no red when all are in use.
	EXPECT_EQ(focus->text.starts_with("?R"), used < allowed) << focus->text;
}

// ---- Alerts

TEST(topbar_alerts, an_election_lights_only_until_its_last_day) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const n = s.local_player_nation;
	auto* alert = w.child<ui::topbar_election_alert>("alert_is_in_election");
	ASSERT_NE(alert, nullptr);
	struct row {
		// Frame 0 is the lit alert and 1 the quiet one. The last day itself, 0 days away, is
		// already quiet. INT32_MIN stands for a nation with no date at all and is turned into an
		// empty date before anything is added to it, since the sum would overflow.
		int32_t ends_in; // days from today; past the table's end: no election
		int32_t frame;
	};
	row const rows[] = {{1, 0}, {30, 0}, {0, 1}, {-5, 1}, {INT32_MIN, 1}};
	// Moves away from the start of the calendar, so that the row with -5 still gives a real date
	// in the past.
	s.current_date = s.current_date + 100;
	for(auto const& r : rows) {
		s.container.nation.election_ends[n] = r.ends_in == INT32_MIN ? sys::date{} : s.current_date + r.ends_in;
		alert->on_update(s);
		EXPECT_EQ(alert->frame, r.frame) << r.ends_in;
	}
	// Without elections in its government, or without a government, the term is for life.
	auto const government = s.container.nation.government_type[n];
	// An end date in the future, so only the government decides between the two texts. The same
	// date reads as "Rules for life" without elections and as "Election until" with them.
	s.container.nation.election_ends[n] = s.current_date + 10;
	if(government)
		s.container.government_type.has_elections.set(government, false);
	EXPECT_NE(test_support::tooltip_of(w.s(), *alert).find("Rules for life"), std::string::npos) << test_support::tooltip_of(w.s(), *alert);
	if(government) {
		s.container.government_type.has_elections.set(government, true);
		EXPECT_NE(test_support::tooltip_of(w.s(), *alert).find("Election until"), std::string::npos) << test_support::tooltip_of(w.s(), *alert);
	}
}

TEST(topbar_alerts, unemployment_counts_factory_workers_from_one_whole_worker) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	auto const primary = s.culture_definitions.primary_factory_worker;
	ASSERT_TRUE(primary);
	auto const states = c.state_ownership_of_nation(n);
	ASSERT_FALSE(states.empty());
	auto const first = dcon::state_instance_id(*states.begin());
	auto* alert = w.child<ui::topbar_unemployment_alert>("alert_unemployed_workers");
	ASSERT_NE(alert, nullptr);
	// Every worker of every state employed, then 0.6 of them idle in the first: quiet.
	for(auto o : states) {
		auto const st = dcon::state_instance_id(o);
		for(uint32_t i = 0; i < c.pop_type_size(); ++i) {
			dcon::pop_type_id const t(uint8_t(i + 1));
			// The count of employed is set equal to the count of people, type by type, so no state
			// has anyone idle. Whatever the alert finds later comes from the single value changed
			// below.
			c.state_instance.demographics.get(st, demographics::to_employment_key(s, t)) =
					c.state_instance.demographics.get(st, demographics::to_key(s, t));
		}
	}
	// A reference into the container: each assignment to employed changes the state's demographics
	// directly. The size next to it is a copy and stays the fixed point both cases are measured
	// from.
	auto& employed = c.state_instance.demographics.get(first, demographics::to_employment_key(s, primary));
	float const size = c.state_instance.demographics.get(first, demographics::to_key(s, primary));
	// Counts are fractions, and 0.6 of a worker is less than one whole worker, so the alert stays
	// quiet, the list is empty and the tooltip says so.
	employed = size - 0.6f;
	alert->on_update(s);
	EXPECT_EQ(alert->frame, 1);
	EXPECT_TRUE(ui::unemployment_entries(s, n).empty());
	EXPECT_NE(test_support::tooltip_of(w.s(), *alert).find("No unemployed workers"), std::string::npos);
	employed = size - 3.0f;
	alert->on_update(s);
	EXPECT_EQ(alert->frame, 0);
	auto const entries = ui::unemployment_entries(s, n);
	// Everyone else is employed, so the list must hold this one state and type and nothing
	// besides.
	ASSERT_EQ(entries.size(), 1u);
	EXPECT_EQ(entries[0].state, first);
	EXPECT_EQ(entries[0].type, primary);
	EXPECT_FLOAT_EQ(entries[0].unemployed, 3.0f);
	auto const t = test_support::tooltip_of(w.s(), *alert);
	// The space after the 3 keeps the check from accepting a longer number such as 30.
	EXPECT_NE(t.find("Unemployed workers:3 "), std::string::npos) << t;
	EXPECT_EQ(t.find("more"), std::string::npos) << t;
}

TEST(topbar_alerts, losing_great_power_status_and_the_crisis_frames) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const n = s.local_player_nation;
	auto* gp = w.child<ui::topbar_losing_gp_alert>("alert_loosing_gp");
	auto* crisis = w.child<ui::topbar_crisis_alert>("alert_crisis");
	ASSERT_NE(gp, nullptr);
	ASSERT_NE(crisis, nullptr);
	// Pinned so that the ranks in the table mean the same under any fixture: with 8 places, rank 9
	// is outside and rank 8 is the last one inside.
	s.defines.great_nations_count = 8.0;
	struct gp_row {
		bool great;
		uint16_t rank;
		int32_t frame;
		std::string_view line;
	};
	// The alert lights only for a great power whose rank has dropped out of the places. A nation
	// that is none stays quiet whatever its rank.
	gp_row const gp_rows[] = {
		{true, 9, 0, "We are losing our status"},
		{true, 8, 1, "Our status is safe"},
		{false, 20, 1, "We are no great power"},
	};
	for(auto const& r : gp_rows) {
		s.container.nation.is_great_power.set(n, r.great);
		s.container.nation.rank[n] = r.rank;
		gp->on_update(s);
		EXPECT_EQ(gp->frame, r.frame) << r.rank;
		EXPECT_NE(test_support::tooltip_of(w.s(), *gp).find(r.line), std::string::npos) << test_support::tooltip_of(w.s(), *gp);
	}
	struct crisis_row {
		uint8_t type;
		float temperature;
		int32_t frame;
	};
	// Type 0 is no crisis, and its temperature is then ignored. In a crisis the frame changes only
	// above 0.8, and exactly 0.8 is not above. As a float, 0.8 is slightly larger than the double
	// of the same name, so the third row also requires that the limit is compared as a float.
	crisis_row const crisis_rows[] = {{0, 50.0f, 2}, {3, 0.81f, 1}, {3, 0.8f, 0}, {2, 0.0f, 0}};
	for(auto const& r : crisis_rows) {
		s.crisis_state.type = r.type;
		s.crisis_state.temperature = r.temperature;
		crisis->on_update(s);
		EXPECT_EQ(crisis->frame, r.frame) << int(r.type) << " " << r.temperature;
	}
	s.crisis_state = {};
	s.crisis_state.last_crisis_end_date = sys::date{};
	// Compares the whole text and not a part of it, so no line about an earlier crisis may follow.
	// That is why the end date is emptied just before.
	EXPECT_EQ(test_support::tooltip_of(w.s(), *crisis), "No crisis");
}

TEST(topbar_alerts, influence_opens_by_cost_level_sphere_and_ban) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_GE(c.nation_size(), 3u);
	dcon::nation_id const power(uint16_t(1)), target(uint16_t(2)), other(uint16_t(3));
	auto const r = c.create_gp_relationship(target, power);
	// The costs are fixed here so that the influence in the rows falls clearly on one side of
	// them: 60 pays for 50 but not for 100, and 40 pays for nothing.
	s.defines.increaseopinion_influence_cost = 50.0;
	s.defines.addtosphere_influence_cost = 100.0;
	s.defines.removefromsphere_influence_cost = 50.0;
	struct row {
		uint8_t status;
		float influence;
		dcon::nation_id sphere;
		bool open;
	};
	// The status holds the level in its low bits and the ban in 0x80. With 60 points at level 4
	// the sphere decides: adding a nation that is in none costs 100 and is closed, while taking it
	// out of another's costs 50 and is open. The last row has points for everything, so only the
	// ban can close it.
	row const rows[] = {
		{0, 60.0f, {}, true},      // raise the opinion
		{0, 40.0f, {}, false},     // too little
		{4, 60.0f, {}, false},     // friendly: no raise, too little to add to a sphere
		{4, 120.0f, {}, true},     // friendly, in no sphere: add
		{4, 60.0f, other, true},   // friendly, in another's sphere: take out
		{3, 60.0f, other, true},   // cordial: raise
		{5, 60.0f, other, false},  // in sphere, of another: only friendly may take out
		{0x80, 500.0f, {}, false}, // banned
	};
	for(auto const& x : rows) {
		c.gp_relationship.status[r] = x.status;
		c.gp_relationship.influence[r] = x.influence;
		c.nation.in_sphere_of[target] = x.sphere;
		EXPECT_EQ(ui::influence_action_open(s, r), x.open) << int(x.status) << " " << x.influence;
	}
	// Back to the first row's open case, after the last row left the relationship banned. The
	// target must be open for the list and the alert below to find it.
	c.nation.in_sphere_of[target] = {};
	c.gp_relationship.status[r] = 0;
	c.gp_relationship.influence[r] = 60.0f;
	c.nation.is_great_power.set(power, false);
	EXPECT_TRUE(ui::influence_targets(s, power).empty()) << "only a great power spends influence";
	c.nation.is_great_power.set(power, true);
	EXPECT_EQ(ui::influence_targets(s, power), std::vector<dcon::nation_id>{target});
	auto* alert = w.child<ui::topbar_influence_alert>("alert_can_increase_opinion");
	ASSERT_NE(alert, nullptr);
	alert->on_update(s);
	EXPECT_EQ(alert->frame, 0);
	// Presses walk the targets, then open on no nation and start again (nothing opens here: the
	// diplomacy window is not made in this world).
	alert->button_action(s);
	// visited remembers the nations already shown. The first press adds the only target, the
	// second finds none left and clears the list, and the third starts over with the same target.
	EXPECT_EQ(alert->visited, std::vector<dcon::nation_id>{target});
	alert->button_action(s);
	EXPECT_TRUE(alert->visited.empty());
	alert->button_action(s);
	EXPECT_EQ(alert->visited, std::vector<dcon::nation_id>{target});
	EXPECT_TRUE(w.posted().empty());
}

TEST(topbar_alerts, without_colonial_business_the_colonial_alert_is_quiet_and_a_press_does_nothing) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* alert = w.child<ui::topbar_colonial_alert>("alert_colony");
	ASSERT_NE(alert, nullptr);
	auto const n = s.local_player_nation;
	// Whether the fixture gives the player colonial business is left open. The list decides which
	// half of the test runs, so a change to the fixture won't break it.
	auto const list = ui::colonial_alert_provinces(s, n);
	alert->on_update(s);
	if(list.empty()) {
		EXPECT_EQ(alert->frame, 2);
		EXPECT_NE(test_support::tooltip_of(w.s(), *alert).find("No colonial business"), std::string::npos);
		auto const before = s.map_view.selected_province;
		alert->button_action(s);
		EXPECT_EQ(alert->click_index, 0u);
		EXPECT_EQ(s.map_view.selected_province, before);
	} else {
		// The first press shows the second entry, or the first of a list of one.
		alert->button_action(s);
		// The press moves the index before it shows anything: from 0 to 1 in a longer list, and
		// back round to 0 when there is only one entry.
		EXPECT_EQ(alert->click_index, list.size() > 1 ? 1u : 0u);
	}
	EXPECT_TRUE(w.posted().empty());
}

TEST(topbar_alerts, the_politics_alerts_close_a_shown_politics_window_or_open_it) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* rebels = w.child<ui::topbar_rebels_alert>("alert_have_rebels");
	auto* reforms = w.child<ui::topbar_reforms_alert>("alert_can_do_reforms");
	ASSERT_NE(rebels, nullptr);
	ASSERT_NE(reforms, nullptr);
	auto made = ui::make_element_by_name<ui::window>(s, "mini_window");
	auto* politics = made.get();
	s.ui_data.root->add_child_to_back(std::move(made));
	test_support::plant_window(s, ui::window_id::politics, politics);
	EXPECT_TRUE(politics->is_visible());
	rebels->button_action(s);
	EXPECT_FALSE(politics->is_visible());
	reforms->button_action(s);
	EXPECT_TRUE(politics->is_visible());
	EXPECT_TRUE(w.posted().empty());
}

TEST(topbar_alerts, reform_options_wait_for_the_delay_after_the_last_change) {
	topbar_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const n = s.local_player_nation;
	auto* reforms = w.child<ui::topbar_reforms_alert>("alert_can_do_reforms");
	ASSERT_NE(reforms, nullptr);
	// A fixture without a reform to pass can only show the quiet text. The delay has nothing to
	// hold back then, so the test ends here.
	if(!nations::has_reform_available(s, n)) {
		EXPECT_EQ(test_support::tooltip_of(w.s(), *reforms), "No reform can be passed.");
		return;
	}
	s.defines.min_delay_between_reforms = 6.0;
	s.current_date = sys::date(1000);
	// A change 150 days ago still lies within the delay of 6. The empty date set afterwards means
	// that there was no change, so nothing has to be waited for.
	s.container.nation.last_issue_or_reform_change[n] = sys::date(1000 - 150);
	auto const waiting = test_support::tooltip_of(w.s(), *reforms);
	s.container.nation.last_issue_or_reform_change[n] = sys::date{};
	auto const open = test_support::tooltip_of(w.s(), *reforms);
	// The options are added after the text that both cases share, so the shorter tooltip must be
	// the beginning of the longer one.
	EXPECT_TRUE(open.starts_with(waiting));
	EXPECT_GT(open.size(), waiting.size()) << "options listed once the delay has passed";
}

} // namespace

} // namespace topbar_test
