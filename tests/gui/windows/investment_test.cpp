// The production window's investment pages on the fixture world: the browser's list, sorts,
// filters and numbered names, who may open a nation's page, the header's texts and tooltip, and
// the investment project window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamerules/nations/nations.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/production/investment_windows.hpp"
#include "gui/windows/production/production_window.hpp"
#include "network/save_stream.hpp"
#include "tests/support/all_of.hpp"
#include "text/formats.hpp"
#include "text/locales.hpp"
#include "text/localisation.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"

namespace investment_test {

namespace {

using test_support::all_of;

// Reads the text back from the glyphs of a finished layout, with the font the element's own
// definition names, so a test compares what is laid out rather than a stored string.
std::string glyphs_of(sys::state& s, ui::element const& e, text::layout const& l) {
	test_support::glyph_text glyphs;
	return glyphs.of(l, s, ui::definition_font(e.base_data));
}

// A window world with the production window open and its two investment pages looked up by name.
// The pointers stay null when the world did not start or a lookup fails, so a test asserts the
// world and the pointers it uses before going on.
struct investment_world : test_support::window_world {
	ui::production_window* window = nullptr;
	ui::investment_browser* browser = nullptr;
	ui::invest_buttons_window* header = nullptr;
	investment_world() {
		if(!*this)
			return;
		{
			// The fixture's texts, then the program's over them, as the program loads them.
			test_support::in_folder const here(test_support::data_path("mini_world"));
			text::load_game_localisation(s(), text::content_localisation_folders(s()), text::localisation_column("en-US"));
			if(auto const locale = text::current_locale(s()))
				text::load_locale_localisation(s(), locale);
		}
		// Opened after the texts are loaded, since tests compare the wording the window shows. A
		// null here also leaves the browser and header null.
		window = dynamic_cast<ui::production_window*>(open(ui::window_id::production));
		if(!window)
			return;
		browser = dynamic_cast<ui::investment_browser*>(window->find_child_by_name(s(), "investment_browser"));
		header = dynamic_cast<ui::invest_buttons_window*>(window->find_child_by_name(s(), "invest_buttons"));
	}
	ui::element* browser_child(std::string_view name) {
		return browser->find_child_by_name(s(), name);
	}
	// Nations owning at least one province, in the container's order. That is the set the
	// unfiltered browser should list, but not its order: tests sort a copy before comparing.
	std::vector<dcon::nation_id> landed_nations() {
		std::vector<dcon::nation_id> out;
		auto& c = s().container;
		for(auto n : c.nation_range())
			if(c.nation.owned_province_count[n] != 0)
				out.push_back(n);
		return out;
	}
	// Reads the nations from the list's row elements, top row first, skipping hidden rows.
	// Comparing this with a whole sorted list therefore also needs all those nations to fit into
	// the rows at once.
	std::vector<dcon::nation_id> shown_rows() {
		std::vector<dcon::nation_id> out;
		for(auto* row : browser->list->rows)
			if(row->is_visible())
				out.push_back(row->content);
		return out;
	}
	// Sets what the source has invested in the target; the relationship is keyed target first. An
	// existing record is reused, and the amount replaces the old one instead of adding to it.
	// Nothing is taken from the source's treasury.
	void invest(dcon::nation_id source, dcon::nation_id target, float amount) {
		auto& c = s().container;
		auto r = c.find_unilateral_relationship(target, source);
		if(!r)
			r = c.create_unilateral_relationship(target, source);
		c.unilateral_relationship.foreign_investment[r] = amount;
	}
	void click(std::string_view name) {
		auto* b = dynamic_cast<ui::button*>(browser_child(name));
		// A fatal assertion leaves just this helper: the failure is recorded, but the calling test
		// carries on with its next line.
		ASSERT_NE(b, nullptr) << name;
		b->button_action(s());
	}
};

// The expected orders come from the same sort function the interface offers, so the steps check
// which key and direction a button passes on. The order itself is checked by hand at the end of
// the sorting part, with amounts of 50 and 10.
TEST(investment_browser, lists_the_landed_nations_and_sorts_and_filters_them_as_clicked) {
	investment_world w;
	ASSERT_TRUE(w && w.browser && w.browser->list);
	auto& s = w.s();
	EXPECT_FALSE(w.browser->is_visible());
	auto* tab = dynamic_cast<ui::button*>(w.window->find_child_by_name(s, "tab_invest"));
	ASSERT_NE(tab, nullptr);
	tab->button_action(s);
	ASSERT_TRUE(w.browser->is_visible());

	auto const landed = w.landed_nations();
	ASSERT_GE(landed.size(), 3u);
	auto by_name = landed;
	// Key 0 in order is the country name, the order the browser has before any sort button is
	// pressed.
	ui::sort_nations_by(s, by_name, 0, true);
	EXPECT_EQ(w.shown_rows(), by_name);

	// The player's investment, highest first: the last of the names gets most.
	auto const player = s.local_player_nation;
	// The last name gets 50 and the first gets 10, so sorting by investment reverses these two and
	// cannot be mistaken for the order by name.
	w.invest(player, by_name.back(), 50.0f);
	w.invest(player, by_name.front(), 10.0f);
	struct step {
		std::string_view button;
		uint8_t key;
		uint8_t in_order;
	};
	// The steps depend on one another. A press that changes the key starts with in_order 1, and a
	// press on the current key flips it. The flag shares key 9 with the investment button, so as
	// the third press it turns 0 back into 1; key 11 then starts afresh at 1.
	step const steps[] = {
		{"sort_by_my_invest", 9, 1},
		{"sort_by_my_invest", 9, 0},
		{"sort_by_my_flag", 9, 1},
		{"sort_by_invest_factories", 11, 1},
		{"sort_by_country", 0, 1},
		{"sort_by_country", 0, 0},
	};
	for(auto const& st : steps) {
		w.click(st.button);
		EXPECT_EQ(w.browser->sort.key, st.key) << st.button;
		EXPECT_EQ(w.browser->sort.in_order, st.in_order) << st.button;
		auto expected = landed;
		ui::sort_nations_by(s, expected, st.key, st.in_order != 0);
		EXPECT_EQ(w.shown_rows(), expected) << st.button;
	}
	// The table left the sort on key 0, so this press changes the key and starts at in_order 1,
	// which for investment means highest first: 50, then 10.
	w.click("sort_by_my_invest");
	ASSERT_GE(w.shown_rows().size(), 2u);
	EXPECT_EQ(w.shown_rows()[0], by_name.back());
	EXPECT_EQ(w.shown_rows()[1], by_name.front());

	// A filter clicked twice and a continent tab clicked twice clear themselves; "all" also clears
	// the continent. A tab that names no continent carries none.
	w.click("filter_allies");
	EXPECT_EQ(w.browser->filter.kind, ui::nation_filter::allies);
	w.click("filter_allies");
	EXPECT_EQ(w.browser->filter.kind, ui::nation_filter::all);
	w.click("filter_europe");
	auto* europe_tab = dynamic_cast<ui::continent_filter_button*>(w.browser_child("filter_europe"));
	ASSERT_NE(europe_tab, nullptr);
	auto const europe = europe_tab->continent;
	ASSERT_TRUE(europe);
	// The fixture's player has its capital in Europe, which gives the tab's continent an
	// independent value to be compared with.
	EXPECT_EQ(europe, s.container.province.continent[s.container.nation.capital[player]]);
	EXPECT_EQ(w.browser->filter.continent, europe);
	for(auto n : w.shown_rows())
		EXPECT_EQ(s.container.province.continent[s.container.nation.capital[n]], europe);
	// Gives the next press two things to clear: the sphere filter, and the continent still chosen
	// from the tab above.
	w.click("filter_sphere");
	w.click("filter_all");
	EXPECT_EQ(w.browser->filter.kind, ui::nation_filter::all);
	EXPECT_FALSE(w.browser->filter.continent);
	// The continent's key may be spelled in any case where a GUI or text file met it first.
	EXPECT_EQ(ui::continent_named(s, "EUROPE"), europe);
	EXPECT_EQ(ui::continent_named(s, "Europe"), europe);
	auto* nowhere = dynamic_cast<ui::continent_filter_button*>(w.browser_child("filter_nowhere"));
	ASSERT_NE(nowhere, nullptr);
	EXPECT_FALSE(nowhere->continent);
	// The continent was cleared by "filter_all", so it is chosen again to give the tab without a
	// continent something to clear.
	w.click("filter_europe");
	w.click("filter_nowhere");
	EXPECT_FALSE(w.browser->filter.continent);
}

TEST(investment_browser, great_power_slots_come_from_names_and_stay_within_a_sort_key) {
	investment_world w;
	ASSERT_TRUE(w && w.browser && w.browser->list);
	auto& s = w.s();
	struct name_case {
		std::string_view name;
		bool sort_button;
		uint8_t key;
	};
	// A slot's sort key is 0x80 plus the number in the name, held in eight bits. Slot 200 would
	// give 328, which wraps to 72, a key outside the great-power range. A refused name still makes
	// an element, but not a sort button.
	name_case const cases[] = {
		{"sort_by_gp0", true, 0x80},
		{"sort_by_gp200", false, 0}, // past the 64 slots a key can name: 0x80 + 200 would wrap
		{"sort_by_gpX", false, 0},
	};
	for(auto const& c : cases) {
		auto* e = w.browser_child(c.name);
		ASSERT_NE(e, nullptr) << c.name;
		auto* b = dynamic_cast<ui::nation_sort_button*>(e);
		EXPECT_EQ(b != nullptr, c.sort_button) << c.name;
		if(b) {
			EXPECT_EQ(b->key, c.key) << c.name;
		}
	}
	// The flag above a column sorts by the same key as that column's own button: slot 0 gives
	// 0x80.
	auto* flag = dynamic_cast<ui::great_power_flag_button*>(w.browser_child("sort_by_gpflag0"));
	ASSERT_NE(flag, nullptr);
	flag->button_action(s);
	EXPECT_EQ(w.browser->sort.key, 0x80);

	// The rows' great-power columns: slot 0 and 5 are read, "country_gpX" is the default text.
	ASSERT_FALSE(w.browser->list->rows.empty());
	auto* row = w.browser->list->rows.front();
	auto const columns = all_of<ui::gp_investment_text>(*row);
	ASSERT_EQ(columns.size(), 2u);
	std::vector<uint16_t> slots;
	for(auto* c : columns)
		slots.push_back(c->gp_index);
	// Sorted so that the check does not depend on the order in which the row's children are
	// walked.
	std::sort(slots.begin(), slots.end());
	EXPECT_EQ(slots, (std::vector<uint16_t>{0, 5}));
	// A slot past the great powers there are shows nothing invested.
	for(auto* c : columns) {
		if(c->gp_index == 5) {
			EXPECT_EQ(c->value_text(s, row->content), text::format_money(0.0f));
		}
	}
}

TEST(investment_browser, only_a_great_power_may_open_a_civilised_nation_that_allows_investment) {
	investment_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	dcon::nation_id target;
	for(auto n : w.landed_nations())
		if(n != player)
			target = n;
	ASSERT_TRUE(target);
	struct setting {
		bool player_gp, target_gp, civilised, allowed, may;
	};
	// The first four settings each break one condition: the player is no great power, the target
	// is one, the target is uncivilised, its rules forbid investment. The last meets them all and
	// must stay last, because the row's button is tested below with the state it leaves.
	setting const settings[] = {
		{false, false, true, true, false},
		{true, true, true, true, false},
		{true, false, false, true, false},
		{true, false, true, false, false},
		{true, false, true, true, true},
	};
	uint32_t const rules = c.nation.combined_issue_rules[target];
	for(auto const& st : settings) {
		c.nation.is_great_power.set(player, st.player_gp);
		c.nation.is_great_power.set(target, st.target_gp);
		c.nation.is_civilized.set(target, st.civilised);
		// Changes the one bit for foreign investment and keeps the target's other rules as read
		// before the loop.
		c.nation.combined_issue_rules[target] = st.allowed ? (rules | 0x40000u) : (rules & ~0x40000u);
		EXPECT_EQ(ui::may_invest_in(s, target), st.may)
			<< st.player_gp << st.target_gp << st.civilised << st.allowed;
	}

	// The row's button opens the nation's page, which every child of the header sees.
	ASSERT_TRUE(w.browser && w.browser->list);
	auto* tab = dynamic_cast<ui::button*>(w.window->find_child_by_name(s, "tab_invest"));
	tab->button_action(s);
	ui::action_button* select = nullptr;
	for(auto* row : w.browser->list->rows)
		if(row->is_visible() && row->content == target)
			select = dynamic_cast<ui::action_button*>(row->find_child_by_name(s, "country_select"));
	ASSERT_NE(select, nullptr);
	// The disabled flag is worked out in the update. No frame runs here, so the update is called
	// by hand after the nation's state has changed.
	select->on_update(s);
	EXPECT_FALSE(select->disabled);
	select->button_action(s);
	ASSERT_TRUE(w.header);
	EXPECT_TRUE(w.header->is_visible());
	EXPECT_FALSE(w.browser->is_visible());
	EXPECT_EQ(w.window->current_tab, ui::production_tab::investments);
	auto* name = w.header->find_child_by_name(s, "country_name");
	ASSERT_NE(name, nullptr);
	// The question climbs from the name text through its parents, and the header answers it with
	// the nation of the open page.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, name), target);

	// Another nation's button stays disabled and its press opens nothing.
	c.nation.is_civilized.set(target, false);
	select->on_update(s);
	EXPECT_TRUE(select->disabled);
	// Brings the browser back and hides the header, so that a page opened by the next press would
	// show.
	w.window->show_tab(s, ui::production_tab::investments);
	select->button_action(s);
	EXPECT_FALSE(w.header->is_visible());

	// Back to the browser; the header keeps its nation.
	c.nation.is_civilized.set(target, true);
	select->button_action(s);
	auto* browse = dynamic_cast<ui::button*>(w.header->find_child_by_name(s, "invest_country_browse"));
	ASSERT_NE(browse, nullptr);
	browse->button_action(s);
	EXPECT_TRUE(w.browser->is_visible());
	EXPECT_FALSE(w.header->is_visible());
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, name), target);
}

TEST(investment_header, shows_the_players_share_and_the_sphere_leaders_share) {
	investment_world w;
	ASSERT_TRUE(w && w.header);
	auto& s = w.s();
	auto& c = s.container;
	auto const player = s.local_player_nation;
	std::vector<dcon::nation_id> others;
	for(auto n : w.landed_nations())
		if(n != player)
			others.push_back(n);
	ASSERT_GE(others.size(), 2u);
	auto const target = others[0];
	auto const leader = others[1];
	ui::typed_payload open(ui::open_foreign_investment{target});
	(void)w.window->on_message(s, open);
	ASSERT_TRUE(w.header->is_visible());
	auto* invested = dynamic_cast<ui::foreign_investment_text*>(w.header->find_child_by_name(s, "country_investment"));
	ASSERT_NE(invested, nullptr);

	invested->on_update(s);
	// With nothing invested by anyone the total is zero, and the share reads 0.0% instead of
	// dividing by it.
	EXPECT_EQ(glyphs_of(s, *invested, invested->text_layout), "Invested 0 (0.0%)");
	// The player's 30 of 40 in total is 75%. The leader's 10 is the 0.25 used in the tooltip cases
	// below.
	w.invest(player, target, 30.0f);
	w.invest(leader, target, 10.0f);
	invested->on_update(s);
	EXPECT_EQ(glyphs_of(s, *invested, invested->text_layout), "Invested 30 (75.0%)");

	// The leader holds a quarter of what the target receives.
	s.defines.colonial_rank = 16.0f;
	s.defines.second_rank_base_share_factor = 0.5f;
	s.defines.civ_base_share_factor = 0.75f;
	s.defines.unciv_base_share_factor = 1.0f;
	struct sphere_case {
		bool in_sphere;
		bool civilised;
		uint16_t rank;
		std::string text;
	};
	// An uncivilised target uses the factor 1.0 whatever its rank: (1 - 1) x 0.25 + 1 is 100%. For
	// civilised ones rank 16, equal to colonial_rank, still takes the second-rank factor, and 17
	// takes the civilised one. The results 62.5% and 81.25% are shown without decimals.
	sphere_case const cases[] = {
		{false, true, 3, "In no sphere"},
		{true, false, 3, "Leader takes 100%"},
		{true, true, 16, "Leader takes 62% of 50% base"},  // (1 - 0.5) x 0.25 + 0.5
		{true, true, 17, "Leader takes 81% (civ base 75%)"}, // (1 - 0.75) x 0.25 + 0.75
	};
	for(auto const& k : cases) {
		c.nation.in_sphere_of[target] = k.in_sphere ? leader : dcon::nation_id{};
		c.nation.is_civilized.set(target, k.civilised);
		c.nation.rank[target] = k.rank;
		EXPECT_EQ(test_support::tooltip_of(w.s(), *invested), k.text) << k.rank;
	}

	// Eight great-power slots, each a flag with its amount; and the three worker columns.
	EXPECT_EQ(all_of<ui::great_power_investment_flag>(*w.header).size(), 8u);
	auto const amounts = all_of<ui::gp_investment_text>(*w.header);
	ASSERT_EQ(amounts.size(), 8u);
	EXPECT_EQ(amounts[5]->base_data.position_x, 485 + 134);
	EXPECT_EQ(amounts[5]->base_data.position_y, 120);
	auto* first_flag = all_of<ui::great_power_investment_flag>(*w.header).at(0);
	EXPECT_EQ(first_flag->base_data.position_x, 460);
	EXPECT_EQ(first_flag->base_data.position_y, 70);
}

TEST(investment_project_window, is_made_hidden_and_shows_the_treasury) {
	investment_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto const project = all_of<ui::invest_project_window>(*w.window);
	ASSERT_EQ(project.size(), 1u);
	EXPECT_FALSE(project[0]->is_visible());
	auto const player = s.local_player_nation;
	// Set before the window is shown: no frame runs afterwards, so showing it must itself bring
	// the treasury text up to date.
	s.container.nation.stockpiles.get(player, dcon::commodity_id(uint8_t(1))) = 1234.0f;
	project[0]->set_visible(s, true);
	auto* left = dynamic_cast<ui::simple_text*>(project[0]->find_child_by_name(s, "left_value"));
	ASSERT_NE(left, nullptr);
	EXPECT_EQ(left->text, text::format_money(1234.0f));
	auto* title = dynamic_cast<ui::simple_text*>(project[0]->find_child_by_name(s, "header"));
	ASSERT_NE(title, nullptr);
	EXPECT_EQ(title->text, "Investment project");
}

TEST(investment_pages, hovering_every_element_changes_no_game_state) {
	investment_world w;
	ASSERT_TRUE(w && w.window && w.header);
	auto& s = w.s();
	std::vector<dcon::nation_id> landed = w.landed_nations();
	ASSERT_GE(landed.size(), 2u);
	w.invest(s.local_player_nation, landed[1], 5.0f);
	// Taken after the investment, which does change the state, and before the pages open.
	// Switching the tab and opening the nation's page are thus covered as well as the hovering.
	auto const before = network::state_checksum(s);
	w.window->show_tab(s, ui::production_tab::investments);
	// The lower bound on the count keeps the test from passing when hardly any elements were
	// reached.
	EXPECT_GT(w.hover_subtree(*w.browser), 30);
	ui::typed_payload open(ui::open_foreign_investment{landed[1]});
	(void)w.window->on_message(s, open);
	EXPECT_GT(w.hover_subtree(*w.header), 15);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

} // namespace

} // namespace investment_test
