// The election window: the player's active parties with their stance on the election's issue and
// their popularity, the two enlarged pie charts, and the issue's options with their sorts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gamerules/nations/nations.hpp"
#include "gui/windows/events/election_lists.hpp"
#include "gui/windows/events/event_window.hpp"
#include "queries/demographics.hpp"
#include "tests/support/window_world.hpp"
#include "text/names.hpp"

namespace election_test {

namespace {

// Opens the election window on a fixture world and checks its lists, charts and sorts against data
// the tests write themselves. The constructor picks an issue, ties an event to it, opens that
// event for the player's nation and keeps the resulting window. Each test builds its own world,
// asserts that both world and window exist, changes population figures in the container, then
// calls dispatch_update so that the window reads them. Expected values come from the same
// container, so a test follows the fixture's data instead of fixed names.
struct election_world : test_support::window_world {
	ui::event_window* window = nullptr;
	dcon::issue_id issue;
	election_world() {
		if(!state)
			return;
		auto& c = s().container;
		auto const key = s().find_key("trade_policy");
		for(auto i : c.issue_range())
			if(c.issue.name[i] == key)
				issue = i;
		if(!issue || c.national_event_size() == 0)
			return; // the tests find no window and fail there
		auto const e = dcon::national_event_id::from_index(0);
		// Ties the event to the chosen issue in the election table before the window opens; the
		// tests then expect stances and options of this issue.
		sys::fixed_election_event entry;
		entry.id = e;
		entry.issue_group = issue;
		s().national_definitions.on_election_tick.push_back(entry);
		event::pending_national_event r;
		r.e = e;
		r.n = s().local_player_nation;
		r.date = s().current_date;
		r.pt = event::slot_type::nation;
		r.primary_slot = r.n.index();
		// EXPECT, not ASSERT: a fatal assertion returns from its function, which a constructor
		// does not allow. On failure window stays null and the tests stop at their own check.
		EXPECT_TRUE(ui::open_event_window(s(), event::pending_event(r), ui::event_window_kind::election));
		// The walk ends at the first null child. Were several visible election windows open, the
		// last one would be kept.
		for(int32_t i = 0; auto* ch = s().ui_data.root->child_at(i); ++i)
			if(auto* w = dynamic_cast<ui::election_event_window*>(ch); w && w->is_visible())
				window = w;
	}
	// Null when there is no window, no child of that name, or a child of another type, so callers
	// assert the result before using it.
	template<typename T>
	T* child(std::string_view name) {
		return window ? dynamic_cast<T*>(window->find_child_by_name(s(), name)) : nullptr;
	}
	// Returns a reference into the container: assigning to it changes the nation's figure, which
	// the window shows after its next update.
	float& population(dcon::nation_id n, dcon::demographic_key_key k) {
		return s().container.nation.demographics.get(n, k);
	}
};

TEST(election_window, the_party_lists_show_the_active_parties_their_stance_and_popularity) {
	election_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	auto* parties = w.child<ui::election_parties_list>("parties_listbox");
	auto* popularity = w.child<ui::election_popularity_list>("popularity_listbox");
	ASSERT_TRUE(parties && popularity);
	std::vector<dcon::political_party_id> active;
	nations::get_active_political_parties(s, n, active);
	// Everything below uses active[0] and row 0, so an empty list has to stop the test here.
	ASSERT_FALSE(active.empty()) << "the fixture's nation has active parties";
	auto const total = demographics::key(demographics::total);
	w.population(n, total) = 1000.0f;
	// Clears every ideology first, so that only the one set below counts: 250 of 1000 people gives
	// the 25% expected in the first row.
	for(auto i : c.ideology_range())
		w.population(n, demographics::to_key(s, i)) = 0.0f;
	auto const ideology = c.political_party.ideology[active[0]];
	w.population(n, demographics::to_key(s, ideology)) = 250.0f;
	w.window->dispatch_update(s);
	EXPECT_EQ(parties->items, active);
	EXPECT_EQ(popularity->items, active);
	auto* row = parties->rows.at(0);
	ASSERT_NE(row->desc_text, nullptr);
	auto const stance = c.political_party.party_issues.get(active[0], w.issue);
	// The stance indexes the option names on the next line, so it must be a valid id.
	ASSERT_TRUE(stance);
	EXPECT_EQ(row->desc_text->text, text::key_to_plain_string(s, c.issue_option.name[stance]));
	auto* pop_row = popularity->rows.at(0);
	ASSERT_TRUE(pop_row->value_text && pop_row->title_text);
	EXPECT_EQ(pop_row->value_text->text, "25%");
	EXPECT_EQ(pop_row->title_text->text, text::key_to_plain_string(s, c.political_party.name[active[0]]));
	// The row answers the party's ideology (its colour icon reads it).
	dcon::ideology_id asked;
	ui::typed_payload query(asked);
	(void)pop_row->on_message(s, query);
	EXPECT_EQ(*query.get<dcon::ideology_id>(), ideology);
	// Without population the percentages stay as they were.
	w.population(n, total) = 0.0f;
	w.window->dispatch_update(s);
	EXPECT_EQ(pop_row->value_text->text, "25%");
}

TEST(election_window, the_charts_are_enlarged_and_the_popularity_chart_counts_active_parties_only) {
	election_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	auto* ideology_chart = w.child<ui::election_ideology_chart>("chart_ideology");
	auto* chart = w.child<ui::election_popularity_chart>("chart_popularity");
	ASSERT_TRUE(ideology_chart && chart);
	// Definitions of 20 x 20 at x 120 and 320: four times the size, moved by -42.
	EXPECT_EQ(ideology_chart->base_data.size_x, 80);
	EXPECT_EQ(ideology_chart->base_data.size_y, 80);
	EXPECT_EQ(ideology_chart->base_data.position_x, 120 - 42);
	// Half of the enlarged side of 80.
	EXPECT_FLOAT_EQ(chart->radius, 40.0f);
	EXPECT_EQ(chart->base_data.position_x, 320 - 42);
	std::vector<dcon::political_party_id> active;
	nations::get_active_political_parties(s, n, active);
	auto const total = demographics::key(demographics::total);
	w.population(n, total) = 1000.0f;
	for(auto i : c.ideology_range())
		w.population(n, demographics::to_key(s, i)) = 100.0f;
	w.window->dispatch_update(s);
	float sum = 0.0f;
	for(auto const& e : chart->entries) {
		bool const is_active = std::find(active.begin(), active.end(), e.key) != active.end();
		// The chart may hold entries for inactive parties, but they must take no slices.
		if(!is_active) {
			EXPECT_EQ(e.slices, 0) << "party " << e.key.index() << " is not active";
		}
		// Adds inactive entries too, so the values of the whole chart together must make 1, within
		// float rounding.
		sum += e.value;
	}
	EXPECT_FALSE(chart->entries.empty());
	EXPECT_NEAR(sum, 1.0f, 1e-4f);
	w.population(n, total) = 0.0f;
	w.window->dispatch_update(s);
	EXPECT_TRUE(chart->entries.empty()) << "no population, no chart";
}

TEST(election_window, the_issue_list_holds_the_options_of_the_issue_and_keeps_its_sort) {
	election_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto& s = w.s();
	auto& c = s.container;
	auto* list = w.child<ui::election_issues_list>("issues_listbox");
	ASSERT_NE(list, nullptr);
	w.window->dispatch_update(s);
	std::vector<dcon::issue_option_id> expected;
	for(auto o : c.issue_option_range())
		if(c.issue_option.parent_issue[o] == w.issue)
			expected.push_back(o);
	// With a single option every order would look the same and the sorts would prove nothing.
	ASSERT_GE(expected.size(), 2u);
	EXPECT_EQ(list->items, expected);
	auto* by_name = w.child<ui::button>("sort_by_issue_name");
	ASSERT_NE(by_name, nullptr);
	// The click alone must reorder the list: it is compared before any further update.
	by_name->button_action(s);
	auto by_name_order = expected;
	// Stable, so options with equal names are expected to stay in container order.
	std::stable_sort(by_name_order.begin(), by_name_order.end(), [&](auto a, auto b) {
		return text::key_to_plain_string(s, c.issue_option.name[a]) < text::key_to_plain_string(s, c.issue_option.name[b]);
	});
	EXPECT_EQ(list->items, by_name_order);
	w.window->dispatch_update(s);
	EXPECT_EQ(list->items, by_name_order) << "an update keeps the chosen order";
	// By people: descending share of the nation's population.
	auto const n = s.local_player_nation;
	c.nation.demographics.get(n, demographics::key(demographics::total)) = 100.0f;
	// Gives the options 1, 2, 3 and so on out of 100 people. The shares are distinct and rising,
	// so descending order is exactly the container order reversed, with no ties.
	for(size_t i = 0; i < expected.size(); ++i)
		c.nation.demographics.get(n, demographics::to_key(s, expected[i])) = float(i + 1);
	auto* by_people = w.child<ui::button>("sort_by_people");
	ASSERT_NE(by_people, nullptr);
	// No update runs between writing the figures and this click, so the sort has to work from the
	// current population.
	by_people->button_action(s);
	std::vector<dcon::issue_option_id> reversed(expected.rbegin(), expected.rend());
	EXPECT_EQ(list->items, reversed);
}

} // namespace

} // namespace election_test
