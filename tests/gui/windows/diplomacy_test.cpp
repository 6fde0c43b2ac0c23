// The diplomacy window on the fixture world: its children, the selection, the tabs, and the nation
// list with its sorts and filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "commands/commands.hpp"
#include "commands/influence.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/flags.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/window_world.hpp"
#include "gui/elements/sounds.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/localisation.hpp"
#include "text/names.hpp"

namespace windows_diplomacy_test {

namespace {

using test_support::all_of;

// Shared setup for the tests that need the window open at once. Construction loads the world and
// opens the window, so a test has two things to assert before it goes on: the world itself through
// its bool conversion, and `window`, which stays null when the load or the cast fails. The helpers
// dereference `window` unchecked, so they may run only after both assertions.
struct diplomacy_world : test_support::window_world {
	ui::diplomacy_window* window = nullptr;
	diplomacy_world() {
		// The base converts to false when its setup failed; leaving here keeps `window` null and
		// never calls `open` on such a world.
		if(!*this)
			return;
		// The cast yields null if the window that opens is of another class, and the tests' null
		// check then stops them.
		window = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
	}
	// The nations of the list's visible rows, top to bottom.
	std::vector<dcon::nation_id> shown_rows() {
		// The list has a fixed set of rows and may have more of them than nations. Surplus rows
		// are hidden, and their `content` says nothing about the list, so visibility decides what
		// counts.
		std::vector<dcon::nation_id> out;
		for(auto* row : window->country_list->rows)
			if(row->is_visible())
				out.push_back(row->content);
		return out;
	}
	std::vector<dcon::nation_id> landed_nations() {
		std::vector<dcon::nation_id> out;
		// Landed means a non-zero `owned_province_count`, the field some tests set to 0 to take a
		// nation off the list. The result is in id order, so callers sort it before comparing it
		// with the list.
		auto& c = s().container;
		for(auto const n : c.nation_range())
			if(c.nation.owned_province_count[n] != 0)
				out.push_back(n);
		return out;
	}
	ui::nation_sort_button* sort_button(uint8_t key) {
		// Gives null when no button has the key. The callers use the result unchecked, so they
		// must ask for a key that has a button, such as 0 or 5.
		for(auto* b : all_of<ui::nation_sort_button>(*window))
			if(b->key == key)
				return b;
		return nullptr;
	}
	ui::nation_filter_button* filter_button(ui::nation_filter filter) {
		// Each filter kind is matched against the button's own `filter`, so the lookup does not
		// depend on element names. Null comes back for a kind without a button, and callers do not
		// check for it.
		for(auto* b : all_of<ui::nation_filter_button>(*window))
			if(b->filter == filter)
				return b;
		return nullptr;
	}
};

TEST(diplomacy_window, opens_with_its_children_and_reads_great_power_slots_from_names) {
	diplomacy_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto* win = w.window;
	EXPECT_TRUE(win->is_visible());
	ASSERT_NE(win->country_list, nullptr);
	ASSERT_TRUE(win->war_list && win->cb_window && win->crisis_window && win->country_facts);
	EXPECT_EQ(all_of<ui::diplomacy_tab_button>(*win).size(), 3u);
	EXPECT_EQ(all_of<ui::diplomacy_crisis_tab_button>(*win).size(), 1u);
	EXPECT_EQ(all_of<ui::nation_filter_button>(*win).size(), 5u);
	// Nine columns and the number of slot 0; "sort_by_gpX" names no slot and is not a sort button.
	auto const sorts = all_of<ui::nation_sort_button>(*win);
	// Nine columns with keys 0 to 8 plus one slot button with key 0x40 make ten. A button made for
	// "sort_by_gpX" would raise this to eleven.
	EXPECT_EQ(sorts.size(), 10u);
	EXPECT_EQ(std::count_if(sorts.begin(), sorts.end(), [](auto* b) { return b->key == 0x40; }), 1);
	// The key is a `uint8_t`, which a stream would print as a character; the cast to int makes the
	// failure message show a number.
	for(auto* b : sorts)
		EXPECT_TRUE(b->key <= 8 || b->key == 0x40) << int(b->key);
	// The flag of slot 0 shows the first great power and sorts by its influence.
	auto const flags = all_of<ui::great_power_flag_sort_button>(*win);
	ASSERT_EQ(flags.size(), 1u);
	EXPECT_EQ(flags[0]->gp_index, 0);
	auto& s = w.s();
	(void)ui::send_up(win, s, ui::nation_sort_key{3});
	// The sort was just moved to key 3, so 0x40 below can come only from this press. Starting from
	// another key also matters for the direction: a press on the key already in use would reverse
	// the order and not begin at 1.
	flags[0]->button_action(s);
	EXPECT_EQ(win->sort.key, 0x40);
	EXPECT_EQ(win->sort.in_order, 1);
	// The rows' great-power column reads its slot from its name.
	ASSERT_FALSE(win->country_list->rows.empty());
	EXPECT_EQ(all_of<ui::gp_influence_text>(*win->country_list->rows.front()).size(), 1u);
}

// Every column head of the nation list says what its column holds: each sort button shows a word
// of the game's texts, none blank and none a raw key.
TEST(diplomacy_window, every_column_head_has_a_label) {
	diplomacy_world w;
	ASSERT_TRUE(w);
	{
		// The folder object has to live across the load call, which works with paths relative to
		// the fixture's data. The enclosing block ends its life before the window is touched
		// again.
		test_support::in_folder const here(test_support::data_path("mini_world"));
		text::load_game_localisation(w.s(), text::content_localisation_folders(w.s()), text::localisation_column("en-US"));
	}
	// The window was opened before these texts were loaded, so its buttons still hold what they
	// found then. The reset goes through the root and makes the elements take their labels again.
	w.s().ui_data.root->dispatch_reset_text(w.s());
	auto const sorts = all_of<ui::nation_sort_button>(*w.window);
	ASSERT_EQ(sorts.size(), 10u);
	for(auto* b : sorts) {
		EXPECT_FALSE(b->text.empty()) << int(b->key);
		// A key without a text would show as the key itself, and the keys of the column heads
		// contain "diplo_head"; finding that piece in a label means the lookup failed.
		EXPECT_EQ(b->text.find("diplo_head"), std::string::npos) << b->text;
	}
}

TEST(diplomacy_window, the_list_holds_the_landed_nations_in_the_chosen_order) {
	diplomacy_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* win = w.window;
	auto const landed = w.landed_nations();
	ASSERT_GE(landed.size(), 2u);
	// With more nations than rows the visible rows would be just a part of the list, and the
	// comparisons of `shown_rows` with whole sorted lists below could not hold.
	ASSERT_LE(landed.size(), win->country_list->rows.size()) << "the fixture's nations fit in the list's rows";

	auto by_name = landed;
	// The expected order comes from the same function the game code offers, so this test covers
	// which key and direction the window uses, not the comparison rule itself. A new window sorts
	// by key 0 in order.
	ui::sort_nations_by(s, by_name, 0, true);
	// `items` is the list's data and `shown_rows` is what the rows display; both are compared,
	// since a sort could reach one and not the other.
	EXPECT_EQ(win->country_list->items, by_name);
	EXPECT_EQ(w.shown_rows(), by_name);

	// The same key again reverses the order; another key starts in its own order.
	w.sort_button(0)->button_action(s);
	EXPECT_EQ(win->sort.in_order, 0);
	auto reversed = by_name;
	// Reversal is exact: the test expects the mirror image of the ordered list, so nations that
	// tie on a key must swap places too.
	std::reverse(reversed.begin(), reversed.end());
	EXPECT_EQ(w.shown_rows(), reversed);
	w.sort_button(5)->button_action(s);
	EXPECT_EQ(win->sort.key, 5);
	EXPECT_EQ(win->sort.in_order, 1);
	auto by_rank = landed;
	ui::sort_nations_by(s, by_rank, 5, true);
	EXPECT_EQ(w.shown_rows(), by_rank);
	// The direction flips with each press on the same key: 1 after the first press on key 5, 0
	// here, 1 again after the next.
	w.sort_button(5)->button_action(s);
	EXPECT_EQ(win->sort.in_order, 0);
	w.sort_button(5)->button_action(s);
	EXPECT_EQ(win->sort.in_order, 1);

	// A nation that loses its last province leaves the list on the next update.
	auto& c = s.container;
	auto const gone = by_rank.back();
	auto const count = c.nation.owned_province_count[gone];
	// The count is written straight into the world, which tells the window nothing; the list drops
	// the nation only when the update below rebuilds it.
	c.nation.owned_province_count[gone] = 0;
	win->dispatch_update(s);
	EXPECT_EQ(std::count(win->country_list->items.begin(), win->country_list->items.end(), gone), 0);
	// Puts the saved count back. No update follows, so the window's list still lacks the nation at
	// this point.
	c.nation.owned_province_count[gone] = count;
}

TEST(diplomacy_window, filters_toggle_and_the_continent_goes_with_the_all_button) {
	diplomacy_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* win = w.window;
	auto const player = s.local_player_nation;
	struct step {
		ui::nation_filter press;
		ui::nation_filter kind_after;
	};
	using enum ui::nation_filter;
	// The steps build on one another. Pressing the active filter returns to `all` (neighbours
	// twice, sphere twice), while pressing a different one switches straight over, as from enemies
	// to allies to sphere without passing through `all`.
	step const steps[] = {{neighbours, neighbours}, {neighbours, all}, {enemies, enemies}, {allies, allies}, {sphere, sphere},
		{sphere, all}};
	for(auto const& st : steps) {
		w.filter_button(st.press)->button_action(s);
		EXPECT_EQ(win->filter.kind, st.kind_after) << int(st.press);
		// The expected list is rebuilt from the landed nations for each step, then sorted with the
		// window's current key and direction, because the vectors are compared element by element.
		// An empty result is a valid outcome for a filter.
		std::vector<dcon::nation_id> expected;
		for(auto n : w.landed_nations())
			if(ui::nation_passes_filter(s, st.kind_after, player, n))
				expected.push_back(n);
		// `in_order` is stored as a number, 1 or 0, whereas the sort function takes a bool.
		ui::sort_nations_by(s, expected, win->sort.key, win->sort.in_order != 0);
		EXPECT_EQ(win->country_list->items, expected) << int(st.press);
	}

	// A continent keeps the nations whose capital lies on it; the same one again clears it.
	auto& c = s.container;
	auto const capital = c.nation.capital[player];
	// An invalid capital or continent id would make the comparisons below meaningless, so both are
	// required before the button is pressed.
	ASSERT_TRUE(capital);
	auto const continent = c.province.continent[capital];
	ASSERT_TRUE(continent);
	// The fixture's one continent has its button.
	auto const continent_buttons = all_of<ui::continent_filter_button>(*win);
	ASSERT_EQ(continent_buttons.size(), 1u);
	EXPECT_EQ(continent_buttons[0]->continent, continent);
	// A name that matches no continent gives an invalid id, which tests as false.
	EXPECT_FALSE(ui::continent_named(s, "atlantis"));
	continent_buttons[0]->button_action(s);
	EXPECT_EQ(win->filter.continent, continent);
	for(auto n : win->country_list->items)
		EXPECT_EQ(c.province.continent[c.nation.capital[n]], continent);
	// The loop above passes on an empty list as well; finding the player, whose capital chose the
	// continent, shows that the filter kept something.
	EXPECT_NE(std::count(win->country_list->items.begin(), win->country_list->items.end(), player), 0);
	continent_buttons[0]->button_action(s);
	EXPECT_FALSE(win->filter.continent);
	// The continent was cleared by the second press, so it is set once more. The enemies filter is
	// then put on top, which gives the all button both a kind and a continent to clear.
	continent_buttons[0]->button_action(s);
	w.filter_button(ui::nation_filter::enemies)->button_action(s);
	w.filter_button(ui::nation_filter::all)->button_action(s);
	EXPECT_EQ(win->filter.kind, ui::nation_filter::all);
	EXPECT_FALSE(win->filter.continent) << "the all button clears the continent too";
	// With both parts of the filter gone, the list is back to every landed nation; the size
	// suffices, as the order is covered elsewhere.
	EXPECT_EQ(win->country_list->items.size(), w.landed_nations().size());
}

TEST(diplomacy_window, a_row_press_and_a_flag_select_the_nation_and_the_nation_query_is_kept_apart) {
	diplomacy_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* win = w.window;
	// The starting value just gives the pointer something to hold. The loop leaves it at the last
	// visible row, and the assertion after it fails if no row was visible at all.
	auto* row = win->country_list->rows.back();
	for(auto* r : win->country_list->rows)
		if(r->is_visible())
			row = r;
	ASSERT_TRUE(row->is_visible());
	auto const target = row->content;
	auto selects = all_of<ui::diplomacy_select_button>(*row);
	ASSERT_EQ(selects.size(), 1u);
	selects.front()->button_action(s);
	EXPECT_EQ(win->selected, target);
	// Frame 1 marks the selected row's button and frame 0 the others. No update is dispatched
	// here, so the press itself must have brought the frames of all visible rows up to date.
	EXPECT_EQ(selects.front()->frame, 1);
	for(auto* r : win->country_list->rows) {
		if(r != row && r->is_visible()) {
			EXPECT_EQ(all_of<ui::diplomacy_select_button>(*r).front()->frame, 0);
		}
	}
	// The row answers its own nation; the window its selected one.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, row), target);
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, win), target);

	// The openers send the selection message: the window takes it as a selection.
	auto const other = win->country_list->rows.front()->content;
	// The first row must hold a different nation from the last visible one, or the selection below
	// would change nothing and prove nothing.
	ASSERT_NE(other, target);
	// The call returns the window that is already open, so the message changes that one and no
	// second window is made.
	EXPECT_EQ(ui::open_window_with(s, ui::window_id::diplomacy, ui::diplomacy_select_nation{other}), win);
	EXPECT_EQ(win->selected, other);
	EXPECT_TRUE(win->is_visible());
}

// The tabs of a definition that gives them neither text nor font (as the game's own does): each in
// the window's font with its own label; the crisis tab a checkbox that only a running crisis enables.
TEST(diplomacy_window, the_tabs_take_the_windows_font_and_their_labels_and_the_crisis_tab_needs_a_crisis) {
	// The plain world is used here because the crisis state has to be set before the window is
	// opened, and `diplomacy_world` opens it on construction.
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	s.crisis_state.type = 0;
	auto* win = dynamic_cast<ui::diplomacy_window*>(w.open(ui::window_id::diplomacy));
	ASSERT_NE(win, nullptr);
	auto const font = text::name_to_font_id(s, "pem_22_black");
	// Pairs each tab's element name with the label it must show.
	struct row {
		char const* name;
		char const* label; // the fixture's texts of "tut_8c_3", "diplomacy_war_info", ...
	};
	row const rows[] = {{"gp_info", "Great powers"}, {"war_info", "Wars"}, {"cb_info", "Casus belli"}, {"crisis_info", "Crisis"}};
	// A reset of the texts (a change of language) takes the labels again.
	win->dispatch_reset_text(s);
	for(auto const& r : rows) {
		// The cast is to the common `button` base, since the crisis tab is of another class than
		// the three other tabs.
		auto* b = dynamic_cast<ui::button*>(win->find_child_by_name(s, r.name));
		ASSERT_NE(b, nullptr) << r.name;
		EXPECT_EQ(b->base_data.data.button.font, font) << r.name;
		EXPECT_EQ(b->text, r.label) << r.name;
		// Setting `text` alone draws nothing: the layout must have been made from it, and in the
		// tab's font, which an empty chunk list would disprove.
		EXPECT_FALSE(b->text_layout.chunks.empty()) << r.name;
	}
	auto* crisis = dynamic_cast<ui::diplomacy_crisis_tab_button*>(win->find_child_by_name(s, "crisis_info"));
	ASSERT_NE(crisis, nullptr);
	EXPECT_EQ(crisis->click_sound(s, 0, 0), ui::click_sound::checkbox);
	// The crisis type is written directly into the state, so the tab learns of it through an
	// update. A type of 0 means that no crisis runs; the 2 used later is a running one.
	win->dispatch_update(s);
	EXPECT_TRUE(crisis->disabled);
	EXPECT_FALSE(crisis->is_active(s));
	s.crisis_state.type = 2;
	win->dispatch_update(s);
	EXPECT_FALSE(crisis->disabled);
	crisis->button_action(s);
	EXPECT_EQ(win->current_tab, ui::diplomacy_pane::crisis);
	EXPECT_TRUE(crisis->is_active(s));
	s.crisis_state.type = 0;
	// The crisis ends while its own tab is open. The same update both disables the tab and moves
	// the window back to the great powers, so no disabled tab stays current.
	win->dispatch_update(s);
	EXPECT_TRUE(crisis->disabled);
	EXPECT_EQ(win->current_tab, ui::diplomacy_pane::great_powers);
}

TEST(diplomacy_window, tabs_show_one_pane_and_the_crisis_tab_falls_back_without_a_crisis) {
	diplomacy_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* win = w.window;
	// Finds the button of a tab. The crisis tab is not among the `diplomacy_tab_button` elements,
	// so it is looked up by name; the others are matched by their `tab` value.
	auto tab = [&](ui::diplomacy_pane t) -> ui::button* {
		if(t == ui::diplomacy_pane::crisis)
			return dynamic_cast<ui::button*>(win->find_child_by_name(s, "crisis_info"));
		for(auto* b : all_of<ui::diplomacy_tab_button>(*win))
			if(b->tab == t)
				return b;
		return nullptr;
	};
	auto active = [&](ui::diplomacy_pane t) {
		// A `dynamic_cast` of a null pointer gives null, so a tab that was not found, or is not a
		// checkbox, simply counts as inactive.
		auto* b = dynamic_cast<ui::checkbox*>(tab(t));
		return b && b->is_active(s);
	};
	auto shown = [&] {
		// Collects the visible ones of the three panes that are single elements. The great powers'
		// tab has none of these, so an empty result is the right one for it.
		std::vector<ui::element*> out;
		for(auto* p : {win->war_list, win->cb_window, win->crisis_window})
			if(p->is_visible())
				out.push_back(p);
		return out;
	};
	EXPECT_TRUE(shown().empty());
	EXPECT_TRUE(active(ui::diplomacy_pane::great_powers));
	struct row {
		ui::diplomacy_pane tab;
		ui::element* pane;
	};
	// Each press must show its own pane and hide the one before. The null entry comes last, so it
	// also checks that going back to the great powers hides the crisis pane.
	row const rows[] = {{ui::diplomacy_pane::wars, win->war_list}, {ui::diplomacy_pane::casus_belli, win->cb_window}, {ui::diplomacy_pane::crisis, win->crisis_window},
		{ui::diplomacy_pane::great_powers, nullptr}};
	for(auto const& r : rows) {
		tab(r.tab)->button_action(s);
		EXPECT_EQ(win->current_tab, r.tab);
		EXPECT_TRUE(active(r.tab));
		EXPECT_EQ(shown(), r.pane ? std::vector<ui::element*>{r.pane} : std::vector<ui::element*>{});
	}
	s.crisis_state.type = 0;
	tab(ui::diplomacy_pane::crisis)->button_action(s);
	// The loop above dispatched no update between press and check. Here one follows the press, and
	// with no crisis running the window must have left the crisis tab by then.
	win->dispatch_update(s);
	EXPECT_EQ(win->current_tab, ui::diplomacy_pane::great_powers);
	EXPECT_TRUE(shown().empty());
	s.crisis_state.type = 2;
	tab(ui::diplomacy_pane::crisis)->button_action(s);
	win->dispatch_update(s);
	EXPECT_EQ(win->current_tab, ui::diplomacy_pane::crisis);
	s.crisis_state.type = 0;
}

TEST(diplomacy_window, great_power_panels_come_from_the_define_and_show_their_slot) {
	struct row {
		float define;
		uint32_t panels;
	};
	// The fraction is cut off (8.9 gives 8), and zero, negative values and NaN give 0. The whole
	// number is then taken modulo 256: 260 leaves 4. Values too large for an `int32_t`, infinity
	// included, are first held at INT32_MAX, whose remainder is 255.
	row const rows[] = {{8.0f, 8}, {8.9f, 8}, {0.0f, 0}, {-3.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
		{260.0f, 4}, {1e20f, uint32_t(INT32_MAX % 256)}, {std::numeric_limits<float>::infinity(), uint32_t(INT32_MAX % 256)}};
	for(auto const& r : rows)
		EXPECT_EQ(ui::great_power_panel_count(r.define), r.panels) << r.define;

	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	// The define is read while the window is being built, so it is changed first and the window is
	// then made by hand instead of being opened earlier with the world.
	s.defines.great_nations_count = 5.0f;
	auto made = ui::make_element_by_name<ui::diplomacy_window>(s, "country_diplomacy");
	ASSERT_NE(made, nullptr);
	// `made` owns the window and `win` merely points to it. Being declared after the world, `made`
	// is destroyed before it.
	auto* win = made.get();
	uint32_t const count = 5;
	ASSERT_EQ(win->gp_panels.size(), size_t(count));
	win->set_visible(s, true);
	for(size_t i = 0; i < win->gp_panels.size(); ++i) {
		auto* panel = win->gp_panels[i];
		EXPECT_EQ(panel->slot, i);
		// A query started at a panel must give the great power of that panel's slot, so the
		// elements inside it need not know their slot.
		EXPECT_EQ(ui::query_up<dcon::nation_id>(s, panel), nations::get_nth_great_power(s, uint16_t(i)));
		EXPECT_TRUE(panel->is_visible());
	}
	// Two in the first column (half of five), the rest beside it from the same top.
	auto const* first = win->gp_panels[0];
	// Five panels split as 5 / 2 = 2: slots 0 and 1 fill the first column, slots 2, 3 and 4 the
	// second.
	auto const* second_column = win->gp_panels[count / 2];
	// Slot 4 is the third panel of the second column, so it sits two panel heights below the
	// common top.
	EXPECT_EQ(win->gp_panels[4]->base_data.position_y, first->base_data.position_y + 2 * first->base_data.size_y);
	EXPECT_EQ(second_column->base_data.position_y, first->base_data.position_y);
	// The step to the second column is half the panel's `size_x` plus 62, not its full width.
	EXPECT_EQ(second_column->base_data.position_x, first->base_data.position_x + first->base_data.size_x / 2 + 62);
	EXPECT_EQ(win->gp_panels[1]->base_data.position_y, first->base_data.position_y + first->base_data.size_y);
	// Another tab hides them; the great powers' tab shows them again.
	(void)ui::send_up(win, s, ui::diplomacy_tab{ui::diplomacy_pane::wars});
	for(auto* panel : win->gp_panels)
		EXPECT_FALSE(panel->is_visible());
	(void)ui::send_up(win, s, ui::diplomacy_tab{ui::diplomacy_pane::great_powers});
	for(auto* panel : win->gp_panels)
		EXPECT_TRUE(panel->is_visible());
}

TEST(diplomacy_window, the_priority_button_posts_the_next_priority_for_the_player_only_as_a_great_power) {
	diplomacy_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	ui::diplomacy_country_row* row = nullptr;
	// Takes the last visible row whose nation is not the player, because the player cannot be the
	// target of their own influence.
	for(auto* r : w.window->country_list->rows)
		if(r->is_visible() && r->content != player)
			row = r;
	ASSERT_NE(row, nullptr);
	auto const target = row->content;
	auto buttons = all_of<ui::influence_priority_button>(*row);
	ASSERT_EQ(buttons.size(), 1u);
	auto* button = buttons.front();
	// The order of the arguments matters: the influenced nation comes first, the influencing one
	// second. The record may not exist yet and is then created, so that every step below has a
	// status to write.
	auto rel = c.find_gp_relationship(target, player);
	if(!rel)
		rel = c.create_gp_relationship(target, player);
	auto const was_gp = c.nation.is_great_power.get(player);
	auto const target_was_gp = c.nation.is_great_power.get(target);
	auto const status = c.gp_relationship.status[rel];

	// One press in one situation. `posted` is the priority the command must carry; -1 means that
	// the button is off and the press posts nothing.
	struct step {
		bool player_gp;
		bool target_gp;
		uint8_t current;
		bool right;
		int32_t posted; // -1: nothing
	};
	// A left press goes up and wraps, 0 to 1 and 3 to 0; a right press goes down and wraps, 0 to 3
	// and 2 to 1. The last two steps break one condition each: the player is no great power, then
	// the target is one.
	step const steps[] = {{true, false, 0, false, 1}, {true, false, 3, false, 0}, {true, false, 0, true, 3}, {true, false, 2, true, 1},
		{false, false, 1, false, -1}, {true, true, 1, true, -1}};
	for(auto const& st : steps) {
		c.nation.is_great_power.set(player, st.player_gp);
		c.nation.is_great_power.set(target, st.target_gp);
		// Only the priority bits are replaced; the rest of the saved status stays. Each step
		// writes its own starting priority, so no step depends on an earlier command having been
		// carried out.
		c.gp_relationship.status[rel] = uint8_t((status & ~nations::influence::priority_mask) | (st.current << nations::influence::priority_shift));
		// The button takes its frame and its disabled state from the world on update, so this has
		// to follow the writes above. The frame equals the current priority even when the button
		// is off.
		button->on_update(s);
		EXPECT_EQ(button->frame, st.current);
		EXPECT_EQ(button->disabled, st.posted < 0);
		if(st.right)
			button->button_right_action(s);
		else
			button->button_action(s);
		// Taking the posts also empties the queue, so a command left over from one step cannot be
		// counted in the next.
		std::vector<command::influence_priority_data> got;
		(void)command::take_interface_posts(s, [&](command::command_record const& r) {
			// The type is checked before the payload is read, since the payload's layout depends
			// on it.
			EXPECT_EQ(r.type, uint8_t(command::command_type::change_influence_priority));
			EXPECT_EQ(r.source, player);
			got.push_back(command::payload_of<command::influence_priority_data>(r));
		});
		if(st.posted < 0) {
			EXPECT_TRUE(got.empty());
		} else {
			ASSERT_EQ(got.size(), 1u);
			EXPECT_EQ(got[0].target, target);
			EXPECT_EQ(got[0].priority, st.posted);
		}
	}
	// Restores the three values the steps overwrote.
	c.nation.is_great_power.set(player, was_gp);
	c.nation.is_great_power.set(target, target_was_gp);
	c.gp_relationship.status[rel] = status;
}

TEST(diplomacy_window, priority_and_influence_columns_read_the_players_relationship_with_the_nation) {
	diplomacy_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* win = w.window;
	auto const player = s.local_player_nation;
	std::vector<dcon::nation_id> others;
	for(auto n : w.landed_nations())
		if(n != player)
			others.push_back(n);
	// With at least two nations, `front` and `back` are different ones, and each can be given a
	// priority of its own.
	ASSERT_GE(others.size(), 2u);
	// The player influences the last nation at priority 2 and the first at 1.
	auto const high = others.back();
	auto const low = others.front();
	// Uses the existing record or creates one, as a pair of nations without any influence between
	// them may have none.
	auto const rh = c.find_gp_relationship(high, player) ? c.find_gp_relationship(high, player) : c.create_gp_relationship(high, player);
	auto const rl = c.find_gp_relationship(low, player) ? c.find_gp_relationship(low, player) : c.create_gp_relationship(low, player);
	// The whole status is overwritten, not just the priority bits, so no influence level from the
	// fixture remains that could place the nation in a sphere and out of this filter.
	c.gp_relationship.status[rh] = uint8_t(2 << nations::influence::priority_shift);
	c.gp_relationship.status[rl] = uint8_t(1 << nations::influence::priority_shift);
	// The other direction (the nation influencing the player) must not count.
	auto const back = c.find_gp_relationship(player, high) ? c.find_gp_relationship(player, high) : c.create_gp_relationship(player, high);
	c.gp_relationship.status[back] = uint8_t(3 << nations::influence::priority_shift);

	w.filter_button(ui::nation_filter::enemies)->button_action(s); // any filter, then the prioritised one by message
	(void)ui::send_up(win, s, ui::nation_filter_kind{ui::nation_filter::prioritised_outside_sphere});
	EXPECT_EQ(win->filter.kind, ui::nation_filter::prioritised_outside_sphere);
	auto items = win->country_list->items;
	// The list stands in the order of the current sort key, which does not matter here; sorting
	// both sides by id compares just which nations are in it.
	std::sort(items.begin(), items.end());
	auto expected = std::vector<dcon::nation_id>{low, high};
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(items, expected);

	(void)ui::send_up(win, s, ui::nation_sort_key{8});
	ASSERT_EQ(win->country_list->items.size(), 2u);
	// Key 8 sorts by priority, and its own order puts the higher one first: 2 before 1.
	EXPECT_EQ(win->country_list->items[0], high);
	EXPECT_EQ(win->country_list->items[1], low);
}

// One line per element of the subtree: its class, whether it is shown, where it sits and what it
// shows (a text with its laid-out chunks and glyphs, a frame, a flag); a hidden element's children
// are left out.
void describe(ui::element& e, std::string const& indent, std::vector<std::string>& out) {
	// `typeid` on a reference to a polymorphic object names its actual class. The spelling of that
	// name varies between compilers, which does no harm here, as the lines are compared only
	// within one run.
	std::string line = indent + typeid(e).name() + (e.is_visible() ? " shown" : " hidden") + " at "
		+ std::to_string(e.base_data.position_x) + "," + std::to_string(e.base_data.position_y);
	// The casts here and below are independent of one another, so an element that is a text, an
	// image and a flag at once gets all three parts on its line.
	if(auto* t = dynamic_cast<ui::simple_text*>(&e)) {
		line += " '" + t->text + "' lines " + std::to_string(t->text_layout.number_of_lines);
		for(auto const& ch : t->text_layout.chunks) {
			line += " [" + std::to_string(ch.x) + "," + std::to_string(ch.y) + " " + std::to_string(ch.width) + "x"
				+ std::to_string(ch.height) + " c" + std::to_string(int(ch.colour)) + ":";
			for(auto const& g : ch.glyphs)
				line += " " + std::to_string(g.glyph) + "+" + std::to_string(g.x_advance);
			line += "]";
		}
	}
	if(auto* i = dynamic_cast<ui::image*>(&e))
		line += " frame " + std::to_string(i->frame) + (i->disabled ? " disabled" : "");
	if(auto* f = dynamic_cast<ui::flag_button*>(&e))
		line += " flag " + std::to_string(f->flag_texture_handle);
	out.push_back(line);
	if(!e.is_visible())
		return; // nothing of it is drawn
	// `child_at` returns null past the last child, which ends the loop. The parent's line is
	// already written, so the output runs from parent to children with two more spaces per level.
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		describe(*child, indent + "  ", out);
}

uint32_t flag_of(sys::state&, dcon::national_identity_id i, uint8_t type) {
	// Takes the place of the texture lookup and gives each pair of identity and type its own
	// number: value 5 with type 2 gives 1000 * 3 + 5 = 3005. The numbers stay distinct while
	// identity values are below 1000, and a wrong flag then shows up in the description.
	return 1000u * (uint32_t(type) + 1) + i.value;
}

// The rows keep what they made while its inputs stay; after each change of the world, of the texts
// or of the interface, the list must show what a window built afresh shows.
TEST(diplomacy_window, the_list_shows_what_a_window_built_afresh_shows_as_the_world_changes) {
	diplomacy_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	s.ui_data.textures.flag = &flag_of;
	auto* win = w.window;
	auto const definition = ui::find_definition_by_name(s, "country_diplomacy");
	ASSERT_TRUE(definition);
	auto const landed = w.landed_nations();
	// Three are needed because a later step takes `landed.back()` off the list. `other` is the
	// first nation that is not the player, so with three or more it is never the last and still
	// has a row at the end.
	ASSERT_GE(landed.size(), 3u);
	ASSERT_GE(c.government_type_size(), 2u);
	auto const player = s.local_player_nation;
	dcon::nation_id other;
	for(auto n : landed)
		if(n != player && !other)
			other = n;
	ASSERT_TRUE(other);
	// Enters a text under a key, replacing the one the key had, and returns the key so that it can
	// be stored as a name.
	auto const localise = [&](std::string_view key, std::string_view text) {
		auto const k = s.add_key_utf8(key);
		s.set_localised_text(k, s.add_locale_data_utf8(text));
		return k;
	};

	// The other nation has a name of its own under another government (the text is entered before
	// the first step, so that the government's step changes nothing else).
	auto const now_government = c.nation.government_type[other];
	// Picks index 1 if the present government has index 0, and index 0 otherwise, so it always
	// differs from the present one; hence the need for two government types.
	auto const next_government = dcon::government_type_id::from_index(now_government.index() == 0 ? 1 : 0);
	c.national_identity.government_name.get(c.identity_holder_of_nation(other), next_government) =
		localise("other_named_by_government", "Zed Commonwealth");

	// `name` goes into the failure messages, and `change` alters the world, the texts or the
	// window before the comparison.
	struct step {
		char const* name;
		std::function<void()> change;
	};
	// The steps run in order and none is undone, so each comparison covers the sum of the changes
	// so far. The functions capture by reference and see the values at the moment they run.
	std::vector<step> const steps = {
		{"as opened", [] {}},
		// By rank, so that a new name moves no nation to another row.
		{"by rank", [&] { w.sort_button(5)->button_action(s); }},
		{"ranks move", [&] {
			 // The four writes touch four different rank fields, over two nations, so a row that
			 // failed to watch one of these inputs would show an old number.
			 c.nation.prestige_rank[other] = uint16_t(c.nation.prestige_rank[other] + 7);
			 c.nation.industrial_rank[player] = uint16_t(c.nation.industrial_rank[player] + 11);
			 c.nation.military_rank[other] = 99;
			 c.nation.rank[other] = 42;
		 }},
		{"the player's influence level and opinion", [&] {
			 auto r = c.find_gp_relationship(other, player);
			 if(!r)
				 r = c.create_gp_relationship(other, player);
			 c.gp_relationship.status[r] = nations::influence::level_friendly;
			 auto d = c.find_diplomatic_relation(other, player);
			 if(!d)
				 d = c.create_diplomatic_relation(other, player);
			 c.diplomatic_relation.value[d] = 57.0f;
		 }},
		{"a government with a name of its own", [&] { c.nation.government_type[other] = next_government; }},
		{"the name's text and a level's text replaced", [&] {
			 // The key is fetched when the step runs, after the government has changed, so it
			 // belongs to the name then in use. The text changes under the same key: a row that
			 // compared keys alone would keep the old name.
			 auto const key = text::get_name(s, other);
			 s.set_localised_text(key, s.add_locale_data_utf8("Aardvark Union"));
			 (void)localise("rel_friendly", "Very Friendly");
		 }},
		{"the order reversed", [&] { w.sort_button(win->sort.key)->button_action(s); }},
		{"by name, so the rows take other nations", [&] { w.sort_button(0)->button_action(s); }},
		{"another nation selected", [&] { win->selected = other; }},
		{"another player", [&] { s.local_player_nation = other; }},
		{"a nation leaves the list", [&] { c.nation.owned_province_count[landed.back()] = 0; }},
	};
	for(auto const& st : steps) {
		st.change();
		win->dispatch_update(s);
		// A new window has no earlier content to hold on to, so its list serves as the reference
		// for the one that has lived through all the steps.
		auto fresh_made = ui::make_diplomacy_window(s, definition);
		auto* fresh = dynamic_cast<ui::diplomacy_window*>(fresh_made.get());
		ASSERT_TRUE(fresh && fresh->country_list) << st.name;
		// Only the pointer upwards is set, so that queries from the new window find their answers;
		// it is not added to the parent's children and goes away with `fresh_made` at the end of
		// the step.
		fresh->parent = win->parent;
		// Filter, sort and selection belong to the window and not to the world. They are copied
		// before the update, because the update builds the list from them.
		fresh->filter = win->filter;
		fresh->sort = win->sort;
		fresh->selected = win->selected;
		fresh->dispatch_update(s);
		EXPECT_EQ(win->country_list->items, fresh->country_list->items) << st.name;
		std::vector<std::string> kept;
		std::vector<std::string> made;
		// The description starts at the list, so differences elsewhere in the two windows play no
		// part.
		describe(*win->country_list, "", kept);
		describe(*fresh->country_list, "", made);
		EXPECT_EQ(kept, made) << st.name;
	}
	// The steps changed what the rows show.
	auto const row_of_other = std::find(win->country_list->items.begin(), win->country_list->items.end(), other);
	ASSERT_NE(row_of_other, win->country_list->items.end());
	// The rows show the items from the first one on, so an item's index is also the index of its
	// row.
	auto* row = win->country_list->rows[size_t(row_of_other - win->country_list->items.begin())];
	auto const names = all_of<ui::nation_name_text>(*row);
	ASSERT_EQ(names.size(), 1u);
	EXPECT_EQ(names[0]->text, "Aardvark Union");
	s.local_player_nation = player;
}

TEST(diplomacy_window, action_options_sit_in_their_column_and_row_and_post_for_the_player_when_allowed) {
	diplomacy_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* win = w.window;
	ASSERT_EQ(win->action_options.size(), size_t(ui::diplomacy_command_count));
	// diplomacy_actions_pos (580, 370), diplomacy_option 160 x 24: two columns of nine, in action order.
	ui::diplomacy_command_button* opinion = nullptr;
	// Options fill a column downwards before the next begins. Option 10, for example, has 10 / 9 =
	// 1 and 10 % 9 = 1, and so sits at x 580 + 160 = 740 and y 370 + 24 = 394.
	for(uint8_t i = 0; i < ui::diplomacy_command_count; ++i) {
		auto* option = win->action_options[i];
		EXPECT_EQ(option->base_data.position_x, 580 + (i / 9) * 160) << int(i);
		EXPECT_EQ(option->base_data.position_y, 370 + (i % 9) * 24) << int(i);
		auto buttons = all_of<ui::diplomacy_command_button>(*option);
		ASSERT_EQ(buttons.size(), 1u);
		EXPECT_EQ(buttons[0]->action, ui::diplomacy_command(i));
		if(buttons[0]->action == ui::diplomacy_command::increase_opinion)
			opinion = buttons[0];
	}
	ASSERT_NE(opinion, nullptr);

	auto const player = s.local_player_nation;
	dcon::nation_id target;
	for(auto n : w.landed_nations())
		if(n != player)
			target = n;
	ASSERT_TRUE(target);
	(void)ui::send_up(win, s, ui::diplomacy_select_nation{target});
	// Empties the queue of posted commands and returns their payloads, checking on the way that
	// each is an opinion command sent by the player.
	auto posts = [&] {
		std::vector<command::influence_target_data> got;
		(void)command::take_interface_posts(s, [&](command::command_record const& r) {
			EXPECT_EQ(r.type, uint8_t(command::command_type::increase_opinion));
			EXPECT_EQ(r.source, player);
			got.push_back(command::payload_of<command::influence_target_data>(r));
		});
		return got;
	};
	// Not allowed: off, and a press posts nothing.
	c.nation.is_great_power.set(player, false);
	// The rule itself is asserted first, so a disabled button below is known to follow from it and
	// not from some other state.
	ASSERT_FALSE(command::can_increase_opinion(s, player, command::influence_target_data{target}));
	opinion->on_update(s);
	EXPECT_TRUE(opinion->disabled);
	// The action is called directly, although the button is disabled, so the action itself has to
	// refuse to post.
	opinion->button_action(s);
	EXPECT_TRUE(posts().empty());
	// Allowed: a great power with influence to spend.
	c.nation.is_great_power.set(player, true);
	c.nation.is_great_power.set(target, false);
	// The influence is stored in the record of the target and the player, in that order; it is
	// created if the pair has none.
	auto const r = c.find_gp_relationship(target, player) ? c.find_gp_relationship(target, player) : c.create_gp_relationship(target, player);
	c.gp_relationship.influence[r] = 1000.0f;
	// Confirms that the values just written satisfy the rule, including that 1000 influence is
	// enough, before the button is expected to follow it.
	ASSERT_TRUE(command::can_increase_opinion(s, player, command::influence_target_data{target}));
	opinion->on_update(s);
	EXPECT_FALSE(opinion->disabled);
	opinion->button_action(s);
	auto const got = posts();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].target, target);
}

} // namespace

} // namespace windows_diplomacy_test
