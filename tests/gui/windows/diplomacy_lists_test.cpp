// The diplomacy window's war and casus belli lists and the daily influence explanation, on the
// fixture world with wars, goals and fabrications made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/war.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/cb_list.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/influence_explanation.hpp"
#include "gui/windows/diplomacy/war_list.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/locales.hpp"
#include "text/localisation.hpp"

namespace diplomacy_lists_test {

namespace {

using test_support::all_of;

// The fixture behind the tests of both lists and of the influence explanation. It starts from a
// loaded world without wars and with the diplomacy window open; a test then writes wars, goals or
// fabrications straight into the container, sends a tab change up from the window, calls
// dispatch_update and reads the rows. If the world did not load, the constructor leaves early with
// the vectors empty and the window null, so a test asserts `w`, and `w.window` where it needs it,
// before anything else.
struct lists_world : test_support::window_world {
	ui::diplomacy_window* window = nullptr;
	std::vector<dcon::nation_id> nations; // landed nations other than the player
	std::vector<dcon::nation_id> others;  // every nation but the player
	lists_world() {
		if(!*this)
			return;
		{
			// `here` lives only in this block, around the loading of the texts; the rest of the
			// constructor runs after it is gone. The tests compare English wording, so the en-US
			// column has to be loaded before a window or a tooltip is read.
			test_support::in_folder const here(test_support::data_path("mini_world"));
			text::load_game_localisation(s(), text::content_localisation_folders(s()), text::localisation_column("en-US"));
			if(auto const locale = text::current_locale(s()))
				text::load_locale_localisation(s(), locale);
		}
		auto& c = s().container;
		// Valid nations in the order of the range, with those owning no province left out. Tests
		// take them by index, so each asserts the size it needs first.
		for(auto n : c.nation_range())
			if(c.nation_is_valid(n) && c.nation.owned_province_count[n] != 0 && n != s().local_player_nation)
				nations.push_back(n);
		for(auto n : c.nation_range())
			if(c.nation_is_valid(n) && n != s().local_player_nation)
				others.push_back(n);
		// The fixture's own wars leave the stage to the tests'.
		std::vector<dcon::war_id> wars;
		// Ids are gathered first and deleted afterwards, so that the range is not changed while it
		// is walked. The goals of each war below are handled the same way.
		for(auto w : c.war_range())
			if(c.war_is_valid(w))
				wars.push_back(w);
		for(auto w : wars) {
			std::vector<dcon::wargoal_id> goals;
			for(auto g : c.wargoals_attached_of_war(w))
				goals.push_back(dcon::wargoal_id(g));
			// The goals go before their war, so that none is left behind without one.
			for(auto g : goals)
				c.delete_wargoal(g);
			c.delete_war(w);
		}
		// The cast gives null when the opened window is of another type, which is what the tests'
		// check of `window` catches.
		window = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
	}
	// Makes a war of two sides with one participant each. The primaries and the participants are
	// separate records, so both are written and have to agree: the attacker's entry has
	// is_attacker true, the defender's false. `start` is the raw day number of sys::date. The
	// great and crisis flags are left for a test to set.
	dcon::war_id war(dcon::nation_id attacker, dcon::nation_id defender, uint32_t start) {
		auto& c = s().container;
		auto const w = c.create_war();
		c.war.primary_attacker[w] = attacker;
		c.war.primary_defender[w] = defender;
		c.war.start_date[w] = sys::date(start);
		c.war_participant.is_attacker.set(c.create_war_participant(w, attacker), true);
		c.war_participant.is_attacker.set(c.create_war_participant(w, defender), false);
		return w;
	}
	// Attaches a goal to `w` without asking whether `by` takes part in it; the test of the
	// outsider's goal relies on that. The type is the first casus belli type throughout, so tests
	// tell goals apart by id.
	dcon::wargoal_id goal(dcon::war_id w, dcon::nation_id by, dcon::nation_id target) {
		auto& c = s().container;
		auto const g = c.create_wargoal();
		c.wargoal.added_by[g] = by;
		c.wargoal.target_nation[g] = target;
		c.wargoal.type[g] = dcon::cb_type_id::from_index(0);
		c.wargoals_attached_set_war(g, w);
		return g;
	}
	// Runs `write` on a fresh layout and hands back what it wrote, one string per line. Each
	// string starts with a number and a bar, as in "15|Relations 0.60", and tests that compare
	// whole lines have to include them.
	template<typename F>
	std::vector<std::string> lines(F&& write) {
		text::layout l;
		text::layout_parameters p;
		p.right = 800;
		p.bottom = 4000;
		test_support::layout_lines writer(s(), l, p);
		write(writer);
		return writer.lines;
	}
	// The lines of an element's tooltip: the chunks of each row of the layout, joined by spaces.
	std::vector<std::string> tooltip(ui::element& e) {
		// Fills the tooltip on a layout of its own at each call, so a test can change the world
		// and ask again without updating the window.
		text::layout l;
		text::layout_parameters p;
		p.right = 800;
		p.bottom = 4000;
		text::multi_column_layout contents(s(), l, p, 10);
		e.fill_tooltip(s(), 0, 0, contents);
		auto const font = p.font_id;
		test_support::glyph_text glyphs;
		std::vector<std::string> out;
		std::vector<float> rows;
		// Chunks are grouped by their y, in the order in which each y first turns up. `rows` and
		// `out` grow together, so one index serves both: chunks at y 0, 0 and 20 give two strings,
		// the first holding two chunks with a space between them.
		for(auto const& c : l.chunks) {
			// An icon has no glyphs either, so its source tells it from an empty chunk. It is kept
			// as text, since a condition's line is recognised by the mark in front of it.
			bool const icon = c.glyphs.empty() && c.source.is_icon();
			if(c.glyphs.empty() && !icon)
				continue;
			// The index is worked out before the push_back, which may move the vector's storage
			// and make `at` invalid. For a y not seen yet it equals the old size, which is just
			// where the new entry lands.
			auto const at = std::find(rows.begin(), rows.end(), c.y);
			size_t const i = size_t(at - rows.begin());
			if(at == rows.end()) {
				rows.push_back(c.y);
				out.emplace_back();
			}
			if(!out[i].empty())
				out[i] += ' ';
			out[i] += icon ? test_support::glyph_text::icon(c.source) : glyphs.of(c, s(), font);
		}
		return out;
	}
	// Taking the posts also empties the queue, so each call returns what was posted since the last
	// one. Tests call it once and drop the result before the presses they want to count.
	std::vector<command::command_record> posts() {
		std::vector<command::command_record> out;
		(void)command::take_interface_posts(s(), [&](command::command_record const& r) { out.push_back(r); });
		return out;
	}
};

// Spaces left out: the layouts read the gap around a substitution as a space of its own.
std::string without_spaces(std::string_view text) {
	std::string out;
	for(char c : text)
		if(c != ' ')
			out.push_back(c);
	return out;
}
// Both sides lose their spaces before the search, so "Share 0.25" is found however wide the gap
// was laid out. The part may start anywhere in a line but has to lie within a single one.
bool has(std::vector<std::string> const& lines, std::string_view part) {
	auto const wanted = without_spaces(part);
	return std::any_of(lines.begin(), lines.end(), [&](auto const& l) { return without_spaces(l).find(wanted) != std::string::npos; });
}

// ---- the war list ----

TEST(diplomacy_war_list, wars_of_the_player_crisis_and_great_wars_first_then_oldest_first) {
	lists_world w;
	ASSERT_TRUE(w && w.window);
	ASSERT_GE(w.nations.size(), 3u);
	auto& s = w.s();
	auto& c = s.container;
	auto const p = s.local_player_nation;
	auto const& n = w.nations;
	// The constructor deleted the fixture's wars, so the list has to come back empty here; a war
	// left over would also upset the exact order expected below.
	std::vector<dcon::war_id> none;
	ui::list_wars(s, none);
	EXPECT_TRUE(none.empty());

	// The foreign wars start first, on days 10 and 20, yet have to end up last: an order by date
	// alone would put them in front.
	auto const old_foreign = w.war(n[0], n[1], 10);
	auto const new_foreign = w.war(n[1], n[2], 20);
	auto const players = w.war(p, n[0], 40);
	auto const great = w.war(n[2], n[0], 30);
	c.war.is_great.set(great, true);
	auto const crisis = w.war(n[0], n[2], 40); // starts with the player's: the id decides
	c.war.is_crisis_war.set(crisis, true);
	std::vector<dcon::war_id> got;
	ui::list_wars(s, got);
	// Two groups, each by start day: the great war (30), the player's (40) and the crisis war
	// (40), then the foreign ones (10 and 20). The player's war was created before the crisis war,
	// so it wins the tie on day 40.
	EXPECT_EQ(got, (std::vector<dcon::war_id>{great, players, crisis, old_foreign, new_foreign}));

	// The tab shows one row per war, in that order.
	(void)ui::send_up(w.window, s, ui::diplomacy_tab{ui::diplomacy_pane::wars});
	// The rows are filled by the update, so they are read only after the tab has been changed and
	// this has run.
	w.window->dispatch_update(s);
	auto* list = dynamic_cast<ui::diplomacy_war_listbox*>(w.window->war_list);
	ASSERT_NE(list, nullptr);
	ASSERT_TRUE(list->is_visible());
	EXPECT_EQ(list->items, got);
	ASSERT_FALSE(list->rows.empty());
	EXPECT_EQ(list->rows[0]->content, great);
	auto backgrounds = all_of<ui::war_entry_background>(*list->rows[0]);
	ASSERT_EQ(backgrounds.size(), 1u);
	// The first row holds the great war, and its background is expected on frame 2.
	EXPECT_EQ(backgrounds[0]->frame, 2);
}

TEST(diplomacy_war_list, peace_cost_markers_move_from_the_middle_to_the_ends) {
	// A bar starting at 220 and 100 wide has its middle at 270. The marker is 6 wide, so 3 comes
	// off to centre it.
	ui::war_score_bar_position const bar{220, 32, 100};
	struct {
		int32_t cost;
		bool attacker;
		int16_t x;
	} const cases[] = {
		{0, true, 220 + 50 - 3},
		{0, false, 220 + 50 - 3},
		{50, true, 220 + 75 - 3},
		{50, false, 220 + 25 - 3},
		{100, true, 220 + 100 - 3},
		{250, true, 220 + 100 - 3},
		{100, false, 220 - 3},
		{250, false, 220 - 3},
	};
	// A cost of 50 moves the marker by a quarter of the bar, to the right for attackers: 270 + 25
	// - 3 = 292. At 100 it reaches the end, and 250 gives the same x as 100, so a dear peace never
	// leaves the bar.
	for(auto const& k : cases)
		EXPECT_EQ(ui::war_marker_x(bar, k.cost, k.attacker, 6), k.x) << k.cost << (k.attacker ? " attackers" : " defenders");
}

TEST(diplomacy_war_list, goals_go_to_the_side_of_their_adder_and_a_goal_of_one_who_left_to_the_defenders) {
	lists_world w;
	ASSERT_TRUE(w && w.window);
	ASSERT_GE(w.nations.size(), 3u);
	auto& s = w.s();
	auto const& n = w.nations;
	auto const war = w.war(n[0], n[1], 10);
	auto const by_attacker = w.goal(war, n[0], n[1]);
	auto const by_defender = w.goal(war, n[1], n[0]);
	// n[2] has no participant record in this war, so its goal belongs to neither side by
	// membership and has to fall to the defenders.
	auto const by_outsider = w.goal(war, n[2], n[1]);
	(void)ui::send_up(w.window, s, ui::diplomacy_tab{ui::diplomacy_pane::wars});
	w.window->dispatch_update(s);
	auto* list = dynamic_cast<ui::diplomacy_war_listbox*>(w.window->war_list);
	ASSERT_TRUE(list && !list->rows.empty());
	auto boxes = all_of<ui::war_side_wargoals>(*list->rows[0]);
	ASSERT_EQ(boxes.size(), 2u);
	// The two boxes are told apart by their `attackers` flag and not by their place in the row.
	// The comparison covers order too: the defenders' own goal was created before the outsider's.
	for(auto* box : boxes) {
		if(box->attackers) {
			EXPECT_EQ(box->contents, (std::vector<dcon::wargoal_id>{by_attacker}));
		} else {
			EXPECT_EQ(box->contents, (std::vector<dcon::wargoal_id>{by_defender, by_outsider}));
		}
	}
	// Each goal's icon answers its goal; the flags put each side's primary first.
	auto icons = all_of<ui::war_goal_window>(*list->rows[0]);
	// Only visible icons are counted, because a row may hold icons that have no goal to show.
	// Three goals make three.
	EXPECT_EQ(std::count_if(icons.begin(), icons.end(), [](auto* i) { return i->is_visible(); }), 3);
	auto flags = all_of<ui::war_side_flags>(*list->rows[0]);
	ASSERT_EQ(flags.size(), 2u);
	// One flag a side: adding a goal does not make the outsider a participant, so it gets no flag.
	for(auto* f : flags)
		EXPECT_EQ(f->contents.size(), 1u);
}

TEST(diplomacy_war_list, a_goal_tooltip_tells_its_ticking_score_and_the_grace_period_until_its_last_day) {
	lists_world w;
	ASSERT_TRUE(w);
	ASSERT_GE(w.nations.size(), 3u);
	auto& s = w.s();
	auto& c = s.container;
	auto const& n = w.nations;
	auto const war = w.war(n[0], n[1], 100);
	auto const g = w.goal(war, n[0], n[1]);
	c.wargoal.secondary_nation[g] = n[2];
	// With the war starting on day 100, a grace period of 30 days ends on day 130. The dates below
	// stand on either side of that.
	s.defines.tws_grace_period_days = 30.0f;

	// The icon is used without a window. It learns its goal from its parent, so the holder carries
	// the goal, has to be linked before the tooltip is filled, and is declared first so that it
	// outlives the icon.
	ui::war_goal_window holder;
	holder.goal = g;
	ui::war_goal_icon icon;
	icon.parent = &holder;
	// Without a ticking score: name, gap, adder, target, the secondary nation.
	auto quiet = w.tooltip(icon);
	EXPECT_TRUE(has(quiet, "For"));
	EXPECT_FALSE(has(quiet, "Ticking"));
	EXPECT_FALSE(has(quiet, "grace"));
	// An identity replaces the secondary nation's line.
	c.wargoal.associated_tag[g] = dcon::national_identity_id(c.identity_holder_of_nation(n[2]).value);
	EXPECT_TRUE(has(w.tooltip(icon), "For the people of"));

	// Until now the ticking score was 0 and the tooltip left out both the ticking and the grace
	// lines; a score above 0 brings them in. Day 129 is one short of 100 + 30, the last day that
	// still reads "grace until".
	c.wargoal.ticking_war_score[g] = 2.5f;
	s.current_date = sys::date(129);
	auto ticking = w.tooltip(icon);
	EXPECT_TRUE(has(ticking, "Ticking 2.5"));
	EXPECT_TRUE(has(ticking, "Grace 30 days"));
	EXPECT_TRUE(has(ticking, "grace until"));
	s.current_date = sys::date(130); // the start plus the grace period is today
	auto ended = w.tooltip(icon);
	EXPECT_TRUE(has(ended, "grace ended"));
	EXPECT_FALSE(has(ended, "grace until"));
}

TEST(diplomacy_war_list, joining_posts_for_the_player_when_the_validator_allows_and_the_tooltip_says_why_not) {
	lists_world w;
	ASSERT_TRUE(w && w.window);
	ASSERT_GE(w.nations.size(), 2u);
	auto& s = w.s();
	auto& c = s.container;
	auto const p = s.local_player_nation;
	auto const& n = w.nations;
	s.current_date = sys::date(500);
	auto const war = w.war(n[0], n[1], 10);
	// These values, the great power flag and the friendly status together meet the conditions for
	// joining the defenders, so a refusal can only come from the side chosen or from what the test
	// changes later.
	s.defines.min_months_to_intervene = 0.0f;
	s.defines.min_warscore_to_intervene = 100.0f;
	c.nation.is_great_power.set(p, true);
	// The influenced nation comes first and the great power second. A relationship is created only
	// when the pair has none, and its whole status is then replaced, so nothing the fixture had
	// there remains.
	auto rel = c.find_gp_relationship(n[1], p);
	if(!rel)
		rel = c.create_gp_relationship(n[1], p);
	c.gp_relationship.status[rel] = nations::influence::level_friendly;
	(void)w.posts();

	(void)ui::send_up(w.window, s, ui::diplomacy_tab{ui::diplomacy_pane::wars});
	w.window->dispatch_update(s);
	auto* list = dynamic_cast<ui::diplomacy_war_listbox*>(w.window->war_list);
	ASSERT_TRUE(list && !list->rows.empty());
	ASSERT_EQ(list->rows[0]->content, war);
	ui::war_intervene_button* join_attackers = nullptr;
	ui::war_intervene_button* join_defenders = nullptr;
	// Sorts the row's buttons by the side they join. Both pointers start as null, so the assertion
	// below fails if either side has no button.
	for(auto* b : all_of<ui::war_intervene_button>(*list->rows[0]))
		(b->attackers ? join_attackers : join_defenders) = b;
	ASSERT_TRUE(join_attackers && join_defenders);
	EXPECT_TRUE(join_attackers->disabled);
	EXPECT_FALSE(join_defenders->disabled);


	// Only the defenders of a war that is not great; no waiting line when the define is 0.
	auto const tip_a = w.tooltip(*join_attackers);
	auto const tip_d = w.tooltip(*join_defenders);
	EXPECT_TRUE(has(tip_a, "[unmet] Joining the defenders"));
	EXPECT_TRUE(has(tip_d, "[met] Joining the defenders"));
	EXPECT_TRUE(has(tip_d, "[met] Friendly with the defender"));
	EXPECT_FALSE(has(tip_d, "Going on"));

	// button_action is called directly, disabled or not. The attackers' button must therefore
	// refuse by itself: no record may reach the queue.
	join_attackers->button_action(s);
	EXPECT_TRUE(w.posts().empty());
	join_defenders->button_action(s);
	auto const got = w.posts();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].type, uint8_t(command::command_type::intervene_in_war));
	EXPECT_EQ(got[0].source, p);
	auto const data = command::payload_of<command::intervene_in_war_data>(got[0]);
	EXPECT_EQ(data.war, war);
	// Side 0 stands for the defenders here, as it is their button that was pressed.
	EXPECT_EQ(data.side, 0);

	// Not a great power: both off, the line unmet.
	c.nation.is_great_power.set(p, false);
	// Changing the nation does not touch the button; its `disabled` is worked out again in
	// on_update. The tooltip needs no such step, as it is filled on request.
	join_defenders->on_update(s);
	EXPECT_TRUE(join_defenders->disabled);
	EXPECT_TRUE(has(w.tooltip(*join_defenders), "[unmet] We are a great power"));
	join_defenders->button_action(s);
	EXPECT_TRUE(w.posts().empty());
}

// ---- the casus belli list ----

TEST(diplomacy_cb_list, the_players_fabrication_first_then_discovered_ones_with_a_valid_type_in_id_order) {
	lists_world w;
	ASSERT_TRUE(w && w.window);
	// Landless nations will do here, since a fabrication needs no province of its maker. Four are
	// needed: two that are listed and two that are left out.
	ASSERT_GE(w.others.size(), 4u);
	auto& s = w.s();
	auto& c = s.container;
	auto const p = s.local_player_nation;
	auto const& n = w.others;
	auto const cb = dcon::cb_type_id::from_index(0);
	// Writes the three fields of a fabrication directly, with no command and no check, so that
	// states such as an unknown type can be set up too.
	auto fabricate = [&](dcon::nation_id who, dcon::nation_id target, dcon::cb_type_id type, bool discovered) {
		c.nation.constructing_cb_type[who] = type;
		c.nation.constructing_cb_target[who] = target;
		c.nation.constructing_cb_is_discovered.set(who, discovered);
	};
	std::vector<dcon::nation_id> got;
	ui::list_cb_fabrications(s, got);
	EXPECT_TRUE(got.empty());

	fabricate(n[3], p, cb, true);
	fabricate(n[0], p, cb, false); // not discovered: never listed, though it targets the player
	// Its target is another nation, not the player, and it is still listed: being discovered is
	// what counts.
	fabricate(n[1], n[0], cb, true);
	fabricate(n[2], p, dcon::cb_type_id::from_index(int32_t(c.cb_type_size())), true); // no such type
	// The player's own fabrication is not discovered and has to be listed all the same, in front
	// of the others.
	fabricate(p, n[0], cb, false);
	ui::list_cb_fabrications(s, got);
	// std::min and std::max spell out the id order, so the expectation holds whichever of the two
	// nations has the lower id. n[3] was set up first on purpose of the order: it must not come
	// first for that.
	EXPECT_EQ(got, (std::vector<dcon::nation_id>{p, std::min(n[1], n[3]), std::max(n[1], n[3])}));

	// The cancel button shows on the player's row only and posts only for the player.
	(void)ui::send_up(w.window, s, ui::diplomacy_tab{ui::diplomacy_pane::casus_belli});
	w.window->dispatch_update(s);
	auto* info = dynamic_cast<ui::cb_info_window*>(w.window->cb_window);
	ASSERT_TRUE(info && info->list);
	ASSERT_GE(info->list->rows.size(), 2u);
	EXPECT_EQ(info->list->items, got);
	(void)w.posts();
	// Row 0 is the player's, row 1 a foreign one. Both buttons are pressed, the hidden one
	// included, so the single post counted below shows that hiding is not the only thing that
	// stops it.
	for(size_t i = 0; i < 2; ++i) {
		auto buttons = all_of<ui::cancel_cb_fabrication_button>(*info->list->rows[i]);
		ASSERT_EQ(buttons.size(), 1u);
		EXPECT_EQ(buttons[0]->is_visible(), i == 0);
		buttons[0]->button_action(s);
	}
	auto const posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command::command_type::cancel_cb_fabrication));
	EXPECT_EQ(posted[0].source, p);
	// Once it runs, the player's row is gone at the next update.
	command::execute_cancel_cb_fabrication(s, p);
	// A press only posts; the row goes once the command has run and the list is updated. The first
	// item is then the lower of the two foreign ids.
	info->list->dispatch_update(s);
	EXPECT_EQ(info->list->items.front(), std::min(n[1], n[3]));
}

TEST(diplomacy_cb_list, progress_shows_its_whole_percent_and_the_finish_date_only_while_it_advances) {
	lists_world w;
	ASSERT_TRUE(w && w.window);
	ASSERT_GE(w.nations.size(), 1u);
	auto& s = w.s();
	auto& c = s.container;
	auto const p = s.local_player_nation;
	auto const cb = dcon::cb_type_id::from_index(0);
	c.nation.constructing_cb_type[p] = cb;
	c.nation.constructing_cb_target[p] = w.nations[0];
	// Speed 2.0 times the base of 0.5, with the modifier at 0, advances by 1 a day. From 45.4
	// there is 54.6 to go, a part of a day counts as a whole one, and day 200 + 55 is 255.
	c.nation.constructing_cb_progress[p] = 45.4f;
	c.cb_type.construction_speed[cb] = 2.0f;
	s.defines.cb_generation_base_speed = 0.5f;
	c.nation.modifier_values.get(p, dcon::national_modifier_value_key(uint32_t(sys::national_mod_offsets::cb_generation_speed_modifier))) = 0.0f;
	s.current_date = sys::date(200);

	// 54.6 left at 1 a day: 55 days.
	auto const finish = ui::cb_fabrication_finish(s, p);
	ASSERT_TRUE(finish.has_value());
	EXPECT_EQ(finish->value, 255u);
	// No date can be given for a rate that is zero, negative, not a number or infinite. The tiny
	// rate does advance, but would need about 1e32 days, far more than a 32-bit day count holds,
	// so the finish has to be limited instead of wrapping round to a day before today.
	struct {
		float speed;
		bool dated;
	} const rates[] = {{0.0f, false}, {-1.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false},
		{std::numeric_limits<float>::infinity(), false}, {1.0e-30f, true}};
	for(auto const& k : rates) {
		c.cb_type.construction_speed[cb] = k.speed;
		auto const f = ui::cb_fabrication_finish(s, p);
		EXPECT_EQ(f.has_value(), k.dated) << k.speed;
		if(f) {
			EXPECT_GE(f->value, s.current_date.value) << "a far finish never wraps";
		}
	}
	// Back to the speed of 1 a day, as the "Ready on" line below depends on a rate that advances.
	c.cb_type.construction_speed[cb] = 2.0f;

	(void)ui::send_up(w.window, s, ui::diplomacy_tab{ui::diplomacy_pane::casus_belli});
	w.window->dispatch_update(s);
	auto* info = dynamic_cast<ui::cb_info_window*>(w.window->cb_window);
	ASSERT_TRUE(info && info->list && !info->list->rows.empty());
	auto& row = *info->list->rows[0];
	auto texts = all_of<ui::cb_progress_text>(row);
	auto bars = all_of<ui::cb_progress_bar>(row);
	ASSERT_EQ(texts.size(), 1u);
	ASSERT_EQ(bars.size(), 1u);
	// The text drops the fraction of 45.4 while the bar keeps it as 0.454.
	EXPECT_EQ(texts[0]->text, "45%");
	EXPECT_FLOAT_EQ(bars[0]->progress, 0.454f);
	EXPECT_TRUE(has(w.tooltip(*bars[0]), "Ready on"));
	// In the crisis it waits.
	sys::crisis_participant joined;
	joined.id = p;
	// The player becomes the sole participant of the crisis. The tooltip reads this when it is
	// filled, so no update is needed in between.
	s.crisis_state.participants.assign(1, joined);
	auto const paused = w.tooltip(*bars[0]);
	EXPECT_TRUE(has(paused, "Paused by the crisis"));
	EXPECT_FALSE(has(paused, "Ready on"));
	s.crisis_state.participants.clear();
}

// ---- the influence explanation ----

struct influence_case : lists_world {
	// Both nations get the same priority from the player, so `other` is there to take half of the
	// daily influence away from `target`.
	dcon::nation_id target, other;
	dcon::gp_relationship_id rel;
	influence_case() {
		// Without a world or two landed nations `rel` stays empty, which is why the tests assert
		// `w.rel` as well as `w`.
		if(!*this || nations.size() < 2)
			return;
		auto& c = s().container;
		auto& d = s().defines;
		auto const p = s().local_player_nation;
		target = nations[0];
		other = nations[1];
		// Equal scores and prestige for the three keep differences of strength out of the sum.
		for(auto n : {p, target, other}) {
			c.nation.military_score[n] = 0;
			c.nation.industrial_score[n] = 0;
			c.nation.prestige[n] = 100.0f;
			c.nation.is_great_power.set(n, false);
		}
		c.nation.is_great_power.set(p, true);
		// Being a great power is held in two places, the nation's flag and the state's list. The
		// player is added to the list only if missing, so it is never there twice.
		if(std::none_of(s().great_powers.begin(), s().great_powers.end(), [&](auto const& g) { return g.nation == p; })) {
			sys::great_nation entry;
			entry.nation = p;
			s().great_powers.push_back(entry);
		}
		for(auto m : {sys::national_mod_offsets::influence, sys::national_mod_offsets::influence_modifier})
			c.nation.modifier_values.get(p, dcon::national_modifier_value_key(uint32_t(m))) = 0.0f;
		d.max_influence = 100.0f;
		d.base_greatpower_daily_influence = 0.5f;
		// Each factor at 0 takes its term out of the sum, and the huge population limit does the
		// same for that term. Only the base, the share and the relations are left to work out by
		// hand.
		d.discredit_influence_gain_factor = 0.0f;
		d.neighbour_bonus_influence_percent = 0.0f;
		d.sphere_neighbour_bonus_influence_percent = 0.0f;
		d.other_continent_bonus_influence_percent = 0.0f;
		d.puppet_bonus_influence_percent = 0.0f;
		d.investment_influence_defense = 0.0f;
		d.large_population_limit = 1.0e30f;
		d.relation_influence_modifier = 100.0f;
		// The call takes a change and not a value, so the present relation is subtracted: from -20
		// it adds 80, and either way the result is 60.
		nations::adjust_relationship(s(), p, target, 60.0f - relation(p, target));
		for(auto n : {target, other}) {
			auto r = c.find_gp_relationship(n, p);
			if(!r)
				r = c.create_gp_relationship(n, p);
			// Priority 2 is written as the whole status, which also clears a ban or a level the
			// fixture may have set. The two targets weigh 2 each, so the share is 2 of 4.
			c.gp_relationship.status[r] = uint8_t(2 << nations::influence::priority_shift);
			c.gp_relationship.influence[r] = 0.0f;
		}
		rel = c.find_gp_relationship(target, p);
	}
	// A pair without a relation counts as 0.
	float relation(dcon::nation_id a, dcon::nation_id b) {
		auto const r = s().container.find_diplomatic_relation(a, b);
		return r ? s().container.diplomatic_relation.value[r] : 0.0f;
	}
	std::vector<std::string> explained() {
		return lines([&](text::layout_base& l) { ui::explain_daily_influence(s(), target, l); });
	}
};

TEST(diplomacy_influence_explanation, the_gain_and_its_terms_by_hand_and_the_day_adds_the_gain_shown) {
	influence_case w;
	ASSERT_TRUE(w && w.rel);
	// Base 0.5, share 0.5 x 2 / 4 = 0.25, relations 60 / 100 = 0.6: gain 0.25 x 1.6 = 0.4.
	auto const got = w.explained();
	ASSERT_FALSE(got.empty());

	// rfind with position 0 matches only at the very start, so this checks the line's beginning
	// and leaves its ending open.
	EXPECT_EQ(without_spaces(got[0]).rfind("0|Dailygain0.40in", 0), 0u) << got[0];
	EXPECT_TRUE(has(got, "0|Base 0.50"));
	EXPECT_TRUE(has(got, "0|From 0.50 by 100% and 100%"));
	EXPECT_TRUE(has(got, "0|Share 0.25"));
	EXPECT_TRUE(has(got, "0|Bonuses"));
	EXPECT_EQ(got.back(), "15|Relations 0.60");
	// Terms that come to 0 are left out altogether, not written as 0.00.
	for(auto const* absent : {"Discredit", "Neighbour", "continent", "Puppet", "Investment", "Population", "Strength"})
		EXPECT_FALSE(has(got, absent)) << absent;

	// influence_case set the influence to 0, so after one day its value is the gain itself and has
	// to match the 0.40 shown.
	nations::update_influence(w.s());
	EXPECT_NEAR(w.s().container.gp_relationship.influence[w.rel], 0.4f, 1e-6f);
}

TEST(diplomacy_influence_explanation, a_ban_a_truce_or_a_war_replace_it_and_no_weight_writes_nothing) {
	influence_case w;
	ASSERT_TRUE(w && w.rel);
	auto& s = w.s();
	auto& c = s.container;
	auto const p = s.local_player_nation;
	// A truce and a ban: the ban's line alone.
	auto const dr = c.find_diplomatic_relation(p, w.target);
	ASSERT_TRUE(dr);
	c.diplomatic_relation.truce_until[dr] = s.current_date + 100;
	// The ban is or-ed in and the priority kept, since the later steps still need it. Clearing it
	// below goes through a cast because `~` works on int.
	c.gp_relationship.status[w.rel] |= nations::influence::is_banned;
	EXPECT_EQ(w.explained(), (std::vector<std::string>{"0|Banned"}));
	c.gp_relationship.status[w.rel] &= uint8_t(~nations::influence::is_banned);
	EXPECT_EQ(w.explained(), (std::vector<std::string>{"0|Truce"}));
	c.diplomatic_relation.truce_until[dr] = sys::date{};

	// No priority here while another target has one: a share of 0.
	c.gp_relationship.status[w.rel] = 0;
	// The target now weighs 0 and the other nation still 2, so the share is 0 / 2 = 0. The gain
	// and the share are still written, as zeros.
	auto const zero = w.explained();
	ASSERT_FALSE(zero.empty());
	EXPECT_EQ(without_spaces(zero[0]).rfind("0|Dailygain0.00", 0), 0u) << zero[0];
	EXPECT_TRUE(has(zero, "0|Share 0.00"));
	// No target with priority at all: nothing.
	c.gp_relationship.status[c.find_gp_relationship(w.other, p)] = 0;
	// With both weights at 0 there is no total to divide by, so nothing is written, not even a
	// gain of zero.
	EXPECT_TRUE(w.explained().empty());
}

} // namespace

} // namespace diplomacy_lists_test
