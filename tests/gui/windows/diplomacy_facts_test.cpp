// The diplomacy window's details pane on the fixture world: its groups by tab and nation, the
// great powers' rows in a lesser nation, and the war-goal button and texts of the situation group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/all_of.hpp"
#include "text/names.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/military_queries.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/country_facts.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"
#include "text/localisation.hpp"

namespace diplomacy_facts_test {

namespace {

using test_support::all_of;

// Loads the fixture's localisation, opens the diplomacy window and collects the landed nations
// besides the player. facts stays null if the window or its details pane is missing, which the
// tests check before using it.
struct facts_world : test_support::window_world {
	ui::diplomacy_window* window = nullptr;
	ui::diplomacy_country_facts* facts = nullptr;
	std::vector<dcon::nation_id> others;
	facts_world() {
		if(!*this)
			return;
		{
			// The folders are looked up while here is in scope, and the inner block ends it before
			// the window opens. The texts are loaded first so that the window can use them from
			// its creation on.
			test_support::in_folder const here(test_support::data_path("mini_world"));
			text::load_game_localisation(s(), text::content_localisation_folders(s()), text::localisation_column("en-US"));
			if(auto const locale = text::current_locale(s()))
				text::load_locale_localisation(s(), locale);
		}
		window = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
		facts = window ? dynamic_cast<ui::diplomacy_country_facts*>(window->country_facts) : nullptr;
		auto& c = s().container;
		for(auto n : c.nation_range())
			if(c.nation_is_valid(n) && c.nation.owned_province_count[n] != 0 && n != s().local_player_nation)
				others.push_back(n);
	}
	// Selects the nation and then the tab, and finally updates the whole window, so that
	// visibility and texts are current when the test reads them.
	void select(dcon::nation_id n, ui::diplomacy_pane tab) {
		(void)ui::send_up(window, s(), ui::diplomacy_select_nation{n});
		(void)ui::send_up(window, s(), ui::diplomacy_tab{tab});
		window->dispatch_update(s());
	}
	// An empty group counts as a failure for either expectation. std::all_of is true for an empty
	// range, so without the first test a group that lost its elements would pass.
	static bool all_visible(std::vector<ui::element*> const& g, bool visible) {
		return !g.empty() && std::all_of(g.begin(), g.end(), [&](auto* e) { return e->is_visible() == visible; });
	}
	// A tooltip's chunks joined by spaces, with check icons as "[met]" and "[unmet]".
	std::string tooltip(ui::element& e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 800;
		p.bottom = 4000;
		text::multi_column_layout contents(s(), l, p, 10);
		e.fill_tooltip(s(), 0, 0, contents);
		auto const font = p.font_id;
		test_support::glyph_text glyphs;
		std::string out;
		for(auto const& c : l.chunks) {
			bool const icon = c.glyphs.empty() && c.source.is_icon();
			// Chunks with neither glyphs nor an icon add nothing. Each kept chunk is followed by a
			// space, so a full comparison has to expect one at the end.
			if(c.glyphs.empty() && !icon)
				continue;
			out += (icon ? test_support::glyph_text::icon(c.source) : glyphs.of(c, s(), font)) + " ";
		}
		return out;
	}
};

TEST(diplomacy_country_facts, the_groups_follow_the_tab_and_whether_the_nation_is_a_great_power) {
	facts_world w;
	ASSERT_TRUE(w && w.facts);
	ASSERT_GE(w.others.size(), 2u);
	auto& c = w.s().container;
	auto const gp = w.others[0];
	auto const lesser = w.others[1];
	c.nation.is_great_power.set(gp, true);
	c.nation.is_great_power.set(lesser, false);
	auto* f = w.facts;
	// The great powers tab chooses its group by the nation's standing. The wars and casus belli
	// tabs show the situation group for either kind of nation, and the relation group stays
	// throughout.
	struct {
		dcon::nation_id n;
		ui::diplomacy_pane tab;
		bool great, small, situation;
	} const cases[] = {
		{gp, ui::diplomacy_pane::great_powers, true, false, false},
		{lesser, ui::diplomacy_pane::great_powers, false, true, false},
		{gp, ui::diplomacy_pane::wars, false, false, true},
		{lesser, ui::diplomacy_pane::casus_belli, false, false, true},
	};
	for(auto const& k : cases) {
		w.select(k.n, k.tab);
		EXPECT_TRUE(w.all_visible(f->great_power_group, k.great)) << int(k.tab);
		EXPECT_TRUE(w.all_visible(f->lesser_group, k.small)) << int(k.tab);
		EXPECT_TRUE(w.all_visible(f->situation_group, k.situation)) << int(k.tab);
		EXPECT_TRUE(w.all_visible(f->relation_group, true));
	}
	// The player's own nation: no relation with itself.
	w.select(w.s().local_player_nation, ui::diplomacy_pane::great_powers);
	EXPECT_TRUE(w.all_visible(f->relation_group, false));
}

TEST(diplomacy_country_facts, lesser_nation_rows_take_at_most_eight_slots_in_two_columns) {
	// The column length is half the define, rounded down and at least 1, and it is taken before
	// the rows are capped: 12 gives 8 rows but 6 to a column. NaN and negative values give no
	// rows, and infinity gives bounded numbers.
	struct {
		float define;
		uint32_t rows, per_column;
	} const cases[] = {
		{8.0f, 8, 4},
		{1.0f, 1, 1}, // half of one is none: one a column
		{3.0f, 3, 1},
		{12.0f, 8, 6},
		{0.0f, 0, 1},
		{-4.0f, 0, 1},
		{std::numeric_limits<float>::quiet_NaN(), 0, 1},
		{std::numeric_limits<float>::infinity(), 8, 127},
	};
	for(auto const& k : cases) {
		auto const got = ui::non_gp_rows_for(k.define);
		EXPECT_EQ(got.rows, k.rows) << k.define;
		EXPECT_EQ(got.per_column, k.per_column) << k.define;
	}

	facts_world w;
	ASSERT_TRUE(w && w.facts);
	auto const layout = ui::non_gp_rows_for(w.s().defines.great_nations_count);
	auto const& rows = w.facts->lesser_rows;
	ASSERT_EQ(rows.size(), layout.rows);
	ASSERT_GE(rows.size(), 2u);
	// The second column starts a row's width right of the first, back at the top.
	for(size_t s = 0; s < rows.size(); ++s) {
		EXPECT_EQ(rows[s]->slot, s);
		// With 8 rows, 4 to a column, slot 5 falls in column 5 / 4 = 1 at place 5 % 4 = 1: one row
		// width to the right and one row height down.
		EXPECT_EQ(rows[s]->base_data.position_x, rows[0]->base_data.position_x + int32_t(s / layout.per_column) * rows[0]->base_data.size_x);
		EXPECT_EQ(rows[s]->base_data.position_y, rows[0]->base_data.position_y + int32_t(s % layout.per_column) * rows[0]->base_data.size_y);
	}
}

TEST(diplomacy_country_facts, a_great_powers_row_shows_its_standing_and_only_the_penalties_it_bears) {
	facts_world w;
	ASSERT_TRUE(w && w.facts);
	ASSERT_FALSE(w.others.empty());
	auto& s = w.s();
	auto& c = s.container;
	// Taking the power in slot 0 means that its standing appears in the first of the lesser
	// nation's rows, which is read below.
	auto const g = nations::get_nth_great_power(s, 0);
	ASSERT_TRUE(g) << "the fixture has a great power";
	dcon::nation_id lesser;
	for(auto n : w.others)
		if(n != g)
			lesser = n;
	ASSERT_TRUE(lesser);
	c.nation.is_great_power.set(lesser, false);
	// The influenced nation comes first in this lookup. The pair may have no relationship yet, so
	// one is created to hold the values.
	auto r = c.find_gp_relationship(lesser, g);
	if(!r)
		r = c.create_gp_relationship(lesser, g);
	c.gp_relationship.influence[r] = 12.3f;
	// The level and the penalties share one status byte. Setting one of each checks that the row
	// separates them: the level as text, the penalty as an icon.
	c.gp_relationship.status[r] = uint8_t(nations::influence::level_friendly | nations::influence::is_discredited);
	w.select(lesser, ui::diplomacy_pane::great_powers);
	auto* row = w.facts->lesser_rows.at(0);
	ui::non_gp_value_text* values[3] = {};
	// Sorts the three texts by their kind, so the test does not depend on their order in the row.
	// The assert after it catches a kind that is missing.
	for(auto* t : all_of<ui::non_gp_value_text>(*row))
		values[size_t(t->kind)] = t;
	ASSERT_TRUE(values[0] && values[1] && values[2]);
	EXPECT_EQ(values[0]->text, text::get_influence_level_name(s, nations::influence::level_friendly));
	EXPECT_EQ(values[1]->text, "12.3");
	for(auto* icon : all_of<ui::non_gp_penalty_icon>(*row))
		EXPECT_EQ(icon->is_visible(), icon->bit == nations::influence::is_discredited) << int(icon->bit);
	// A slot past the great powers shows the neutral level and nothing else.
	if(w.facts->lesser_rows.size() > s.great_powers.size()) {
		auto* empty = w.facts->lesser_rows[s.great_powers.size()];
		for(auto* t : all_of<ui::non_gp_value_text>(*empty)) {
			if(t->kind == ui::great_power_standing::influence) {
				EXPECT_EQ(t->text, "0.0");
			}
		}
	}
}

// Checks the button in three situations, against oneself, at peace and with the cheat on, and then
// the sign and format of the monthly exhaustion change.
TEST(diplomacy_country_facts, the_war_goal_button_and_the_exhaustion_change) {
	facts_world w;
	ASSERT_TRUE(w && w.facts);
	ASSERT_FALSE(w.others.empty());
	auto& s = w.s();
	auto& c = s.container;
	auto const p = s.local_player_nation;
	auto const n = w.others[0];
	auto buttons = all_of<ui::add_wargoal_button>(*w.facts);
	ASSERT_EQ(buttons.size(), 1u);
	auto* add = buttons[0];

	// Against oneself: one unmet line only.
	w.select(p, ui::diplomacy_pane::wars);
	EXPECT_TRUE(add->disabled);
	// The whole text is compared, including the space after the last chunk, so any further line
	// would fail the test.
	EXPECT_EQ(w.tooltip(*add), "[unmet] Not against ourselves ");
	// Not at war: the list stops at the war line; the cheat enables it all the same.
	w.select(n, ui::diplomacy_pane::wars);
	ASSERT_FALSE(military::find_war_between(s, p, n)) << "the fixture's player is at peace with it";
	EXPECT_TRUE(add->disabled);
	auto const peace = w.tooltip(*add);
	EXPECT_NE(peace.find("[unmet] At war with them"), std::string::npos) << peace;
	EXPECT_EQ(peace.find("Our side"), std::string::npos) << peace;
	// The cheat overrides the unmet war line but takes effect only with the next on_update. It is
	// switched off again before the other checks.
	s.console_cheats.always_allow_wargoals = 1;
	add->on_update(s);
	EXPECT_FALSE(add->disabled);
	s.console_cheats.always_allow_wargoals = 0;

	// The monthly change: +0 white, + and the value red, a fall green.
	auto texts = all_of<ui::war_exhaustion_text>(*w.facts);
	ASSERT_EQ(texts.size(), 1u);
	// A reference into the stored modifier values: assigning to x changes what the tooltip reads,
	// with no recalculation in between that could overwrite it.
	auto& x = c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::war_exhaustion)));
	struct {
		float change;
		std::string_view shown;
	} const changes[] = {{0.0f, "+0"}, {0.5f, "+ 0.50"}, {-0.25f, "-0.25"}};
	// The tooltip helper puts a space after each chunk, so a plus sign and a number in separate
	// chunks read as "+ 0.50".
	for(auto const& k : changes) {
		x = k.change;
		EXPECT_NE(w.tooltip(*texts[0]).find(k.shown), std::string::npos) << k.change << ": " << w.tooltip(*texts[0]);
	}
	x = 0.0f;
}

} // namespace

} // namespace diplomacy_facts_test
