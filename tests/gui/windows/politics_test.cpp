// The politics window on the fixture world: its tabs and panes, the reforms pane that follows the
// nation's civilisation, its small texts, the election button and the decisions tab.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/politics.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gui/windows/politics/decisions.hpp"
#include "gui/windows/politics/issue_support.hpp"
#include "gui/windows/politics/movements.hpp"
#include "gui/windows/politics/national_facts.hpp"
#include "gui/windows/politics/parties.hpp"
#include "gui/windows/politics/politics_window.hpp"
#include "gui/windows/politics/reform_tooltips.hpp"
#include "gui/windows/politics/reforms.hpp"
#include "gui/windows/politics/release_nations.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/read_tooltip.hpp"
#include "text/names.hpp"
#include "tests/support/window_world.hpp"

namespace windows_politics_test {

namespace {

using test_support::all_of;

// The fixture world with the politics window open for the local player's nation. If the world did
// not come up, the constructor stops early, the nation id stays unset and the window stays null.
// That is why a test asserts the world before it touches either one.
struct politics_world : test_support::window_world {
	dcon::nation_id n;
	ui::politics_window* window = nullptr;
	politics_world() {
		if(!*this)
			return;
		n = s().local_player_nation;
		// The cast leaves null if what opened is not a politics window, so a null here means
		// either a failed open or a wrong type.
		window = dynamic_cast<ui::politics_window*>(open(ui::window_id::politics));
	}
	// Searches the window's elements for the tab button with this value and gives null if none has
	// it. It needs an open window, since it dereferences the pointer without a check.
	ui::politics_tab_button* tab(ui::politics_tab value) {
		for(auto* b : all_of<ui::politics_tab_button>(*window))
			if(b->value == value)
				return b;
		return nullptr;
	}
	// Takes the commands that the interface has posted and returns them in the order received.
	// Tests call it once and drop the result just before a press, so that the next call holds what
	// that press posted and nothing from the setup.
	std::vector<command::command_record> posts() {
		std::vector<command::command_record> out;
		(void)command::take_interface_posts(s(), [&](command::command_record const& r) { out.push_back(r); });
		return out;
	}
};

TEST(politics_window, tabs_show_one_pane_and_the_reforms_pane_follows_civilisation) {
	politics_world w;
	ASSERT_TRUE(w);
	ASSERT_NE(w.window, nullptr);
	auto* win = w.window;
	ASSERT_TRUE(win->reforms && win->unciv_reforms && win->movements && win->decisions && win->release);
	auto& c = w.s().container;
	c.nation.is_civilized.set(w.n, true);
	win->dispatch_update(w.s());
	// Collects whichever of the five panes are visible. Comparing the result with a one-element
	// vector checks two things at once: the expected pane is up and the other four are hidden.
	auto shown = [&] {
		std::vector<ui::element*> out;
		for(auto* p : {win->reforms, win->unciv_reforms, win->movements, win->decisions, win->release})
			if(p->is_visible())
				out.push_back(p);
		return out;
	};
	EXPECT_EQ(shown(), (std::vector<ui::element*>{win->reforms}));
	EXPECT_TRUE(w.tab(ui::politics_tab::reforms)->is_active(w.s()));

	struct row {
		ui::politics_tab tab;
		ui::element* pane;
	};
	// The reforms tab is open at the start, so the rows begin with another tab to make the first
	// press a real change. They end on reforms because the civilisation check below needs that tab
	// open.
	row const rows[] = {{ui::politics_tab::decisions, win->decisions}, {ui::politics_tab::movements, win->movements}, {ui::politics_tab::release_nations, win->release},
		{ui::politics_tab::reforms, win->reforms}};
	for(auto const& r : rows) {
		w.tab(r.tab)->button_action(w.s());
		EXPECT_EQ(win->current_tab, r.tab);
		EXPECT_EQ(shown(), (std::vector<ui::element*>{r.pane})) << int(r.tab);
		EXPECT_TRUE(w.tab(r.tab)->is_active(w.s()));
	}

	// An uncivilised nation gets the other reforms pane at the next update, only while the tab is open.
	c.nation.is_civilized.set(w.n, false);
	win->dispatch_update(w.s());
	EXPECT_EQ(shown(), (std::vector<ui::element*>{win->unciv_reforms}));
	// With the decisions tab open, the change of civilisation and the update must leave the
	// decisions pane alone and bring up neither reforms pane.
	w.tab(ui::politics_tab::decisions)->button_action(w.s());
	c.nation.is_civilized.set(w.n, true);
	win->dispatch_update(w.s());
	EXPECT_EQ(shown(), (std::vector<ui::element*>{win->decisions}));
	// Closed and opened again, it keeps its tab.
	ui::hide_group(w.s(), ui::window_group::topbar);
	// The same pointer comes back, so the window is kept while hidden and its state, the chosen
	// tab included, survives.
	EXPECT_EQ(w.open(ui::window_id::politics), win);
	EXPECT_EQ(win->current_tab, ui::politics_tab::decisions);
}

TEST(politics_window, values_are_whole_percents_and_the_election_date_adds_the_term) {
	politics_world w;
	ASSERT_TRUE(w);
	float const nan = std::numeric_limits<float>::quiet_NaN();
	// The fraction is cut towards zero, not rounded down: -3.5 shows as -3%, not -4%. A value that
	// is no number shows as 0%.
	struct row {
		float percent;
		std::string_view shown;
	};
	// 0.53f * 100 is 52.999996, a hair below the 53 a script wrote; 52.99 is cut as any other value.
	row const rows[] = {{55.9f, "55%"}, {12.9f, "12%"}, {-3.5f, "-3%"}, {nan, "0%"}, {0.53f * 100.0f, "53%"},
		{52.99f, "52%"}, {-0.53f * 100.0f, "-53%"}};
	for(auto const& r : rows)
		EXPECT_EQ(ui::whole_percent_text(r.percent), r.shown) << r.percent;

	auto& c = w.s().container;
	// The two fields use different scales. Plurality is stored as a percentage already, so 55.9
	// shows 55%, while revanchism is a fraction: 0.129 becomes 12.9 and shows 12%.
	c.nation.plurality[w.n] = 55.9f;
	c.nation.revanchism[w.n] = 0.129f;
	w.window->dispatch_update(w.s());
	EXPECT_EQ(all_of<ui::plurality_text>(*w.window).at(0)->text, "55%");
	EXPECT_EQ(all_of<ui::revanchism_text>(*w.window).at(0)->text, "12%");
	// The value a hair below 53 again, this time through the field and the window's update instead
	// of the bare text function.
	c.nation.revanchism[w.n] = 0.53f;
	w.window->dispatch_update(w.s());
	EXPECT_EQ(all_of<ui::revanchism_text>(*w.window).at(0)->text, "53%");

	auto const g = c.nation.government_type[w.n];
	ASSERT_TRUE(g);
	// With an empty end date the count starts from 0, so a duration of 48 gives 30.5 * 48 = 1464
	// as the date's value.
	c.government_type.duration[g] = 48;
	c.nation.election_ends[w.n] = sys::date{};
	EXPECT_EQ(ui::next_election_date(w.s(), w.n).value, uint32_t(30.5f * 48.0f));

	// The election button: off without elections or while one runs.
	auto* election = dynamic_cast<ui::action_button*>(w.window->find_child_by_name(w.s(), "hold_election"));
	ASSERT_NE(election, nullptr);
	c.government_type.has_elections.set(g, false);
	election->on_update(w.s());
	EXPECT_TRUE(election->disabled);
	c.government_type.has_elections.set(g, true);
	// An end date five past the current one stands for an election under way, which must switch
	// the button off although the government now holds elections.
	c.nation.election_ends[w.n] = sys::date(w.s().current_date.value + 5);
	election->on_update(w.s());
	EXPECT_TRUE(election->disabled);
	// Clearing the end date removes the last obstacle. The button has to be updated before the
	// press, because its disabled flag is set in the update.
	c.nation.election_ends[w.n] = sys::date{};
	election->on_update(w.s());
	EXPECT_FALSE(election->disabled);
	(void)w.posts();
	election->button_action(w.s());
	auto const posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command::command_type::start_election));
	EXPECT_EQ(posted[0].source, w.n);
}

// The election button's tooltip names what keeps it off, each condition with its mark: a government
// without elections, and an election under way.
TEST(politics_window, the_election_tooltip_names_the_unmet_condition) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const g = c.nation.government_type[w.n];
	ASSERT_TRUE(g);
	auto* election = dynamic_cast<ui::action_button*>(w.window->find_child_by_name(w.s(), "hold_election"));
	ASSERT_NE(election, nullptr);
	// One state of the two conditions and the tooltip it must give. An ends_in of 0 means no
	// election is under way and is turned into the empty date; any other value is added to the
	// current date.
	struct case_row {
		char const* name;
		bool elections;
		int32_t ends_in;
		bool disabled;
		char const* expected;
	};
	// Both conditions appear in each text, in the same order, and only their marks change. The
	// first two cases break one condition each, so a mark tied to the wrong condition would show.
	case_row const cases[] = {
		{"no elections", false, 0, true, "[unmet] The government holds elections [met] No election under way"},
		{"one under way", true, 5, true, "[met] The government holds elections [unmet] No election under way"},
		{"may hold one", true, 0, false, "[met] The government holds elections [met] No election under way"},
	};
	for(auto const& k : cases) {
		c.government_type.has_elections.set(g, k.elections);
		c.nation.election_ends[w.n] = k.ends_in ? sys::date(w.s().current_date.value + uint32_t(k.ends_in)) : sys::date{};
		election->on_update(w.s());
		EXPECT_EQ(election->disabled, k.disabled) << k.name;
		EXPECT_EQ(test_support::marked_tooltip(w.s(), *election), k.expected) << k.name;
	}
}

// Follows decisions from the sorted list through the pane's rows to the posted command, then tries
// the checkbox that silences one.
TEST(politics_window, decisions_are_listed_allowed_first_and_taken_by_command) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	ASSERT_EQ(c.decision_size(), 1u);
	auto const academy = dcon::decision_id::from_index(0);
	// Without prestige the academy is visible but not allowed. It has the lowest id, so finding it
	// last below shows that being allowed counts before id order.
	c.nation.prestige[w.n] = 0.0f; // the academy asks for 5
	// Two more that anyone may see and take.
	auto const b = c.create_decision();
	auto const d = c.create_decision();
	// The vector is reused for each call without being cleared here, so the exact comparisons also
	// show that a call replaces the old contents and does not append.
	std::vector<dcon::decision_id> out;
	ui::visible_decisions(w.s(), w.n, out);
	EXPECT_EQ(out, (std::vector<dcon::decision_id>{b, d, academy}));
	// One the nation may not see is left out, unless every decision is shown.
	c.decision.potential[b] = c.decision.allow[academy];
	// Decision b now has the academy's condition for being seen, which fails at 0 prestige, so it
	// drops out. Its own condition for being taken is untouched.
	ui::visible_decisions(w.s(), w.n, out);
	EXPECT_EQ(out, (std::vector<dcon::decision_id>{d, academy}));
	// The switch overrides only what may be seen. Decision b returns among the allowed ones
	// because it can still be taken, and the academy stays last.
	w.s().console_cheats.always_display_decisions = 1;
	ui::visible_decisions(w.s(), w.n, out);
	EXPECT_EQ(out, (std::vector<dcon::decision_id>{b, d, academy})); // still allowed first
	w.s().console_cheats.always_display_decisions = 0;

	// The pane's list and its rows.
	w.tab(ui::politics_tab::decisions)->button_action(w.s());
	auto* list = all_of<ui::decision_listbox>(*w.window).at(0);
	EXPECT_EQ(list->items, (std::vector<dcon::decision_id>{d, academy}));
	// Finds the take button on the visible row that shows this decision, or null if no such row is
	// up. It is asked again after an update, since a change in what is allowed can reorder the
	// list and put the decision on another row.
	auto make_button_of = [&](dcon::decision_id which) -> ui::make_decision_button* {
		for(auto* row : list->rows)
			if(row->is_visible() && row->content == which)
				return all_of<ui::make_decision_button>(*row).at(0);
		return nullptr;
	};
	auto* take_academy = make_button_of(academy);
	ASSERT_NE(take_academy, nullptr);
	EXPECT_TRUE(take_academy->disabled);
	c.nation.prestige[w.n] = 10.0f;
	w.window->dispatch_update(w.s());
	take_academy = make_button_of(academy);
	ASSERT_NE(take_academy, nullptr);
	// The button is compared with the validator instead of a fixed answer, so the test holds
	// whether or not prestige is all the academy asks for.
	EXPECT_EQ(take_academy->disabled, !command::can_take_decision(w.s(), w.n, command::decision_data{academy}));
	(void)w.posts();
	take_academy->button_action(w.s());
	auto const posted = w.posts();
	// Both outcomes are checked: an enabled button posts exactly one command that carries the
	// academy, and a disabled one posts nothing when pressed.
	if(!take_academy->disabled) {
		ASSERT_EQ(posted.size(), 1u);
		EXPECT_EQ(posted[0].type, uint8_t(command::command_type::take_decision));
		EXPECT_EQ(command::payload_of<command::decision_data>(posted[0]).d, academy);
	} else {
		EXPECT_TRUE(posted.empty());
	}

	// The checkbox silences the decision in the interface only and asks for a refresh.
	ui::decision_ignore_checkbox* ignore = nullptr;
	for(auto* row : list->rows)
		if(row->is_visible() && row->content == academy)
			ignore = all_of<ui::decision_ignore_checkbox>(*row).at(0);
	ASSERT_NE(ignore, nullptr);
	EXPECT_TRUE(ignore->is_active(w.s()));
	// The flag is cleared first so that the 1 read afterwards can only come from this press.
	w.s().ui_refresh_requested.store(0);
	ignore->button_action(w.s());
	EXPECT_TRUE(c.decision.hide_notification.get(academy));
	EXPECT_FALSE(ignore->is_active(w.s()));
	EXPECT_EQ(w.s().ui_refresh_requested.load(), 1);
	// A second press undoes the first. The box is active while notifications are shown, so its
	// state is the inverse of hide_notification.
	ignore->button_action(w.s());
	EXPECT_FALSE(c.decision.hide_notification.get(academy));
}

// Checks the order in two stretches: the nation's timed modifiers come first in their stored order
// with their own end dates, and whatever follows has an expiration of 0.
TEST(politics_window, the_modifier_box_lists_timed_then_triggered_modifiers) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	std::vector<ui::country_modifier_entry> out;
	ui::country_modifiers(w.s(), w.n, out);
	size_t timed = c.nation.current_modifiers.get(w.n).size();
	// This must stop the test on failure, since the loop below indexes the result once for each
	// timed modifier.
	ASSERT_GE(out.size(), timed);
	size_t k = 0;
	for(auto const& m : c.nation.current_modifiers.get(w.n)) {
		EXPECT_EQ(out[k].modifier, dcon::modifier_id(m.mod_id));
		EXPECT_EQ(out[k].expiration, m.expiration);
		++k;
	}
	for(; k < out.size(); ++k)
		EXPECT_EQ(out[k].expiration.value, 0u);
	// The vector is passed in again as it stands, so for an invalid nation the function has to
	// empty it and not merely return.
	ui::country_modifiers(w.s(), dcon::nation_id{}, out);
	EXPECT_TRUE(out.empty());
}

} // namespace

} // namespace windows_politics_test

namespace windows_politics_test {

namespace {

TEST(politics_issues, options_start_in_id_order_and_sort_by_each_key) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	ASSERT_NE(w.window->issues, nullptr);
	std::vector<dcon::issue_option_id> ids;
	for(auto o : c.issue_option_range())
		ids.push_back(o);
	// Three options are needed because the first three ids each get a support value of their own
	// below.
	ASSERT_GE(ids.size(), 3u);
	EXPECT_EQ(w.window->issues->items, ids);

	// People support from the nation's sums: three options with known shares.
	auto& d = c.nation.demographics;
	float const total = 1000.0f;
	// Support is the option's sum divided by this total, so 300 of 1000 gives 0.3 and 100 gives
	// 0.1.
	d.get(w.n, demographics::key(demographics::total)) = total;
	for(auto o : ids)
		d.get(w.n, demographics::to_key(w.s(), o)) = 0.0f;
	d.get(w.n, demographics::to_key(w.s(), ids[0])) = 100.0f;
	d.get(w.n, demographics::to_key(w.s(), ids[2])) = 300.0f;
	// A value that is no number compares false with everything, which would break the ordering a
	// sort relies on. The sort therefore needs a fixed place for it, and the test expects that to
	// be the end.
	d.get(w.n, demographics::to_key(w.s(), ids[1])) = std::numeric_limits<float>::quiet_NaN();
	EXPECT_FLOAT_EQ(ui::issue_option_people_support(w.s(), w.n, ids[2]), 0.3f);

	for(auto* b : all_of<ui::politics_value_button>(*w.window))
		if(b->value == ui::issue_order::by_people)
			b->button_action(w.s());
	// Highest share first: 0.3, then 0.1, then the options at 0, then the one without a number.
	// The loop below starts at index 2 and stops short of the last entry, so it compares only the
	// options at 0 with each other.
	auto const& sorted = w.window->issues->items;
	ASSERT_EQ(sorted.size(), ids.size());
	EXPECT_EQ(sorted[0], ids[2]);
	EXPECT_EQ(sorted[1], ids[0]);
	EXPECT_EQ(sorted.back(), ids[1]); // no number: last
	// The rest hold 0 and stand in id order between.
	for(size_t i = 2; i + 2 < sorted.size(); ++i)
		EXPECT_LT(sorted[i].index(), sorted[i + 1].index());

	// By name: byte order of the names.
	std::vector<dcon::issue_option_id> by_name = ids;
	// The check allows equal neighbours, so options that share a name do not fail it.
	ui::sort_issue_options(w.s(), w.n, by_name, ui::issue_order::by_name);
	for(size_t i = 0; i + 1 < by_name.size(); ++i)
		EXPECT_LE(text::key_to_plain_string(w.s(), c.issue_option.name[by_name[i]]),
			text::key_to_plain_string(w.s(), c.issue_option.name[by_name[i + 1]]));
	// Another value leaves the order.
	std::vector<dcon::issue_option_id> same = ids;
	// The value 7 matches no sort key, and the function must then leave the list as it was given.
	ui::sort_issue_options(w.s(), w.n, same, ui::issue_order(7));
	EXPECT_EQ(same, ids);
	// No people: every share is 0.
	d.get(w.n, demographics::key(demographics::total)) = 0.0f;
	// The option's own sum is still 300, so a plain division by the zero total would give
	// infinity. The expected 0 shows that an empty nation is handled apart.
	EXPECT_EQ(ui::issue_option_people_support(w.s(), w.n, ids[2]), 0.0f);
}

TEST(politics_issues, the_upper_house_lists_the_ideologies_with_seats) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	std::vector<dcon::ideology_id> ideologies;
	for(auto i : c.ideology_range()) {
		ideologies.push_back(i);
		c.nation.upper_house.get(w.n, i) = 0.0f;
	}
	// Two are needed so that the one with seats can be the second. A list that merely showed the
	// first ideology would then fail.
	ASSERT_GE(ideologies.size(), 2u);
	c.nation.upper_house.get(w.n, ideologies[1]) = 12.5f;
	w.window->dispatch_update(w.s());
	auto* list = all_of<ui::upper_house_listbox>(*w.window).at(0);
	EXPECT_EQ(list->items, (std::vector<dcon::ideology_id>{ideologies[1]}));
}

} // namespace

} // namespace windows_politics_test

namespace windows_politics_test {

namespace {

// Compares each option row with the validator and presses its button, then repeats the button and
// text checks with the console's switch on.
TEST(politics_reforms, each_issue_window_lists_its_options_and_enacts_through_the_validator) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	c.nation.is_civilized.set(w.n, true);
	w.window->show_tab(w.s(), ui::politics_tab::reforms);
	auto const windows = all_of<ui::issue_window>(*w.window);
	ASSERT_EQ(windows.size(), 3u);
	auto const voting = ui::issue_named(w.s(), "voting_right");
	ASSERT_TRUE(voting);
	// An unknown name gives an invalid id, which tests as false, and not some default issue.
	EXPECT_FALSE(ui::issue_named(w.s(), "no_such_issue"));
	ui::issue_window* vote = nullptr;
	for(auto* iw : windows)
		if(iw->group == voting)
			vote = iw;
	ASSERT_NE(vote, nullptr);
	ASSERT_NE(vote->list, nullptr);
	// An issue's option slots may be empty. The window must list the filled ones in slot order, so
	// the expected list is built by skipping invalid ids.
	std::vector<dcon::issue_option_id> options;
	for(auto o : c.issue.options[voting])
		if(o)
			options.push_back(o);
	EXPECT_EQ(vote->list->items, options);
	ASSERT_EQ(options.size(), 3u);

	// The option in force is marked; each button asks the validator.
	c.nation.issues.get(w.n, voting) = options[0];
	w.window->dispatch_update(w.s());
	using button_t = ui::action_button;
	using text_t = ui::law_option_text<dcon::issue_id, dcon::issue_option_id>;
	for(auto* row : vote->list->rows) {
		if(!row->is_visible())
			continue;
		auto const o = row->content;
		ASSERT_NE(row->selected, nullptr);
		EXPECT_EQ(row->selected->is_visible(), o == options[0]);
		auto* b = all_of<button_t>(*row).at(0);
		bool const allowed = command::can_enact_issue(w.s(), w.n, command::issue_option_data{o});
		EXPECT_EQ(b->disabled, !allowed);
		auto* t = all_of<text_t>(*row).at(0);
		// The text starts with "?W" only when the option can be neither enacted nor is already in
		// force. The option in force goes without the prefix even though its button may be off.
		EXPECT_EQ(t->text.starts_with("?W"), !(allowed || o == options[0])) << t->text;
		(void)w.posts();
		b->button_action(w.s());
		auto const posted = w.posts();
		EXPECT_EQ(posted.size(), allowed ? 1u : 0u);
		if(allowed && !posted.empty()) {
			EXPECT_EQ(posted[0].type, uint8_t(command::command_type::enact_issue));
			EXPECT_EQ(command::payload_of<command::issue_option_data>(posted[0]).option, o);
		}
	}
	// The console's switch is the validator's: every other option of the player opens with it.
	w.s().console_cheats.always_allow_reforms = 1;
	c.nation.is_player_controlled.set(w.n, true);
	w.window->dispatch_update(w.s());
	for(auto* row : vote->list->rows) {
		if(row->is_visible() && row->content != options[0]) {
			EXPECT_FALSE(all_of<button_t>(*row).at(0)->disabled);
			EXPECT_FALSE(all_of<text_t>(*row).at(0)->text.starts_with("?W"));
		}
	}
}

TEST(politics_reforms, the_uncivilised_pane_holds_the_reforms_and_the_westernise_button) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	c.nation.is_civilized.set(w.n, false);
	w.window->show_tab(w.s(), ui::politics_tab::reforms);
	ASSERT_TRUE(w.window->unciv_reforms->is_visible());
	EXPECT_EQ(all_of<ui::reform_window>(*w.window).size(), 2u);
	auto* westernize = dynamic_cast<ui::action_button*>(w.window->unciv_reforms->find_child_by_name(w.s(), "westernize_button"));
	ASSERT_NE(westernize, nullptr);
	// A reference into the nation's stored modifier values, so each assignment to it below changes
	// what the button reads at its next update.
	auto& progress = c.nation.modifier_values.get(w.n,
		dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::civilization_progress_modifier)));
	struct row {
		float progress;
		bool civilized;
		bool disabled;
	};
	// One row for each way the button can stand: on at full progress, off just below it at 0.999,
	// and off at full progress for a nation that is already civilised.
	row const rows[] = {{1.0f, false, false}, {0.999f, false, true}, {1.0f, true, true}};
	for(auto const& r : rows) {
		progress = r.progress;
		c.nation.is_civilized.set(w.n, r.civilized);
		// Only the button is updated. An update of the whole window would also swap the reforms
		// pane once a row makes the nation civilised.
		westernize->on_update(w.s());
		EXPECT_EQ(westernize->disabled, r.disabled) << r.progress << r.civilized;
	}
	// The last row left the nation civilised, so the state that permits the command is restored
	// before the press.
	c.nation.is_civilized.set(w.n, false);
	progress = 1.0f;
	(void)w.posts();
	westernize->button_action(w.s());
	auto const posted = w.posts();
	ASSERT_EQ(posted.size(), 1u);
	EXPECT_EQ(posted[0].type, uint8_t(command::command_type::civilize_nation));
}

} // namespace

} // namespace windows_politics_test

namespace windows_politics_test {

namespace {

TEST(politics_movements, movements_with_support_are_listed_in_the_order_asked) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	// Creates a movement for one option and ties it to the nation. Without that tie it would not
	// be among the nation's movements that the listing looks through.
	auto make = [&](dcon::issue_option_id o, float support, float radicalism) {
		auto const m = c.create_movement();
		EXPECT_TRUE(m);
		c.movement.associated_issue_option[m] = o;
		c.movement.pop_support[m] = support;
		c.movement.radicalism[m] = radicalism;
		EXPECT_TRUE(c.try_create_movement_within(m, w.n));
		return m;
	};
	std::vector<dcon::issue_option_id> options;
	for(auto o : c.issue_option_range())
		options.push_back(o);
	ASSERT_GE(options.size(), 4u);
	// The fixture may have listed movements of its own. Counting them first lets the test expect
	// exactly two more, from a and b.
	std::vector<dcon::movement_id> before;
	ui::visible_movements(w.s(), w.n, ui::movement_order::by_support, before);
	// Movement a has the greater support (500 against 1) and b the greater radicalism (3 against
	// 1), so the two orders must place them in opposite ways.
	auto const a = make(options[0], 500.0f, 1.0f);
	auto const b = make(options[1], 1.0f, 3.0f);  // exactly 1: listed
	auto const d = make(options[2], 0.5f, 9.0f);  // below 1: not listed
	auto const e = make(options[3], std::numeric_limits<float>::quiet_NaN(), 2.0f); // no number: not listed
	(void)d;
	(void)e;
	std::vector<dcon::movement_id> out;
	ui::visible_movements(w.s(), w.n, ui::movement_order::by_support, out);
	ASSERT_EQ(out.size(), before.size() + 2);
	// The index of a movement in the current result. A movement that is not listed gives the size
	// of the list.
	auto position = [&](dcon::movement_id m) { return std::find(out.begin(), out.end(), m) - out.begin(); };
	EXPECT_LT(position(a), position(b));
	ui::visible_movements(w.s(), w.n, ui::movement_order::by_radicalism, out);
	EXPECT_LT(position(b), position(a));
	ui::visible_movements(w.s(), w.n, ui::movement_order::by_name, out);
	for(size_t i = 0; i + 1 < out.size(); ++i)
		EXPECT_LE(ui::movement_sort_name(w.s(), out[i]), ui::movement_sort_name(w.s(), out[i + 1]));

	// The tab's buttons set the list's order.
	w.window->show_tab(w.s(), ui::politics_tab::movements);
	auto* list = all_of<ui::movements_listbox>(*w.window).at(0);
	for(auto* sort : all_of<ui::movement_sort_button>(*w.window))
		if(sort->order == ui::movement_order::by_radicalism)
			sort->button_action(w.s());
	EXPECT_EQ(list->order, ui::movement_order::by_radicalism);
	ui::visible_movements(w.s(), w.n, ui::movement_order::by_radicalism, out);
	EXPECT_EQ(list->items, out);

	// The suppression needs members and the points the movement costs.
	c.nation.suppression_points[w.n] = 1000.0f;
	// Its pop_support is 500 and the points are ample, yet it is refused: members are the pops
	// that belong to the movement, not its support figure.
	EXPECT_FALSE(ui::can_pay_suppression(w.s(), w.n, a)); // no members
	ASSERT_FALSE(c.pop_movement_membership_of_movement(a).size() > 0);
	dcon::pop_id member;
	// Any pop in the nation's provinces will do. The loops overwrite the id each time and so end
	// with the last one found, or with an invalid id if there are none.
	for(auto owned : c.province_ownership_of_nation(w.n))
		for(auto located : c.pop_location_of_province(dcon::province_id(owned)))
			member = dcon::pop_id(located);
	ASSERT_TRUE(member);
	c.pop_set_movement(member, a);
	EXPECT_TRUE(ui::can_pay_suppression(w.s(), w.n, a));
	// The limit is inclusive: a nation holding exactly the cost can pay.
	c.nation.suppression_points[w.n] = command::suppression_cost(w.s(), a); // exactly the cost
	EXPECT_TRUE(ui::can_pay_suppression(w.s(), w.n, a));
	// With no number for the points, the answer must be a refusal.
	c.nation.suppression_points[w.n] = std::numeric_limits<float>::quiet_NaN();
	EXPECT_FALSE(ui::can_pay_suppression(w.s(), w.n, a));
}

} // namespace

} // namespace windows_politics_test

namespace windows_politics_test {

namespace {

TEST(politics_parties, the_ruling_party_opens_the_list_of_active_parties_that_appoints) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const parties = all_of<ui::ruling_party_window>(*w.window);
	ASSERT_EQ(parties.size(), 1u);
	auto* ruling = parties[0];
	EXPECT_EQ(ruling->base_data.position_x, 580); // at "ruling_party_pos"
	auto const party = c.nation.ruling_party[w.n];
	ASSERT_TRUE(party);
	w.window->dispatch_update(w.s());
	auto* issues = all_of<ui::party_issues_listbox>(*ruling).at(0);
	std::vector<dcon::issue_option_id> positions;
	ui::party_positions(w.s(), party, positions);
	EXPECT_EQ(issues->items, positions);
	for(auto o : positions)
		EXPECT_TRUE(o);

	// A press opens the list, a second closes it; it stands 66 above its definition.
	auto* name = all_of<ui::ruling_party_button>(*ruling).at(0);
	EXPECT_EQ(name->text, text::key_to_plain_string(w.s(), c.political_party.name[party]));
	name->button_action(w.s());
	ASSERT_NE(name->list, nullptr);
	EXPECT_TRUE(name->list->is_visible());
	// The definition's 200 less 66 puts the list at 134.
	EXPECT_EQ(name->list->base_data.position_y, 200 - 66);
	auto* list = all_of<ui::party_listbox>(*name->list).at(0);
	// The list is compared with the game rule's own result, so it must hold the same parties in
	// the same order.
	std::vector<dcon::political_party_id> active;
	nations::get_active_political_parties(w.s(), w.n, active);
	EXPECT_EQ(list->items, active);
	ASSERT_FALSE(active.empty());

	// Each appoint button asks the validator; a press posts and closes the list.
	(void)w.posts();
	for(auto* row : list->rows) {
		if(!row->is_visible())
			continue;
		auto* appoint = all_of<ui::appoint_party_button>(*row).at(0);
		bool const allowed = command::can_appoint_ruling_party(w.s(), w.n, command::political_party_data{row->content});
		EXPECT_EQ(appoint->disabled, !allowed);
		if(allowed) {
			appoint->button_action(w.s());
			auto const posted = w.posts();
			ASSERT_EQ(posted.size(), 1u);
			EXPECT_EQ(posted[0].type, uint8_t(command::command_type::appoint_ruling_party));
			EXPECT_FALSE(name->list->is_visible());
			// One appointment is enough, as the press has closed the list that the remaining rows
			// stand in. If no party may be appointed, the loop checks only the disabled states.
			break;
		}
	}
	// The loop may have ended with the list open or closed. Opening it here makes the next press a
	// closing one in both cases.
	name->list->set_visible(w.s(), true);
	name->button_action(w.s());
	EXPECT_FALSE(name->list->is_visible());
}

} // namespace

} // namespace windows_politics_test

namespace windows_politics_test {

namespace {

// Sends the window the request a row would send, then presses both buttons of the popup. It runs
// even if the fixture has no nation that may release another; the buttons must then be off and
// post nothing.
TEST(politics_release, a_row_asks_for_confirmation_and_the_popup_posts_the_release) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	// A nation of the fixture that may release another, played by us.
	dcon::nation_id releaser;
	dcon::national_identity_id released;
	for(auto n : c.nation_range()) {
		for(auto i : c.national_identity_range()) {
			// The first pair the validator accepts is kept. Once the releaser is set this
			// condition stays false, so the loops run on without changing it.
			if(!releaser && command::can_release_and_make_vassal(w.s(), n, command::national_identity_data{i})) {
				releaser = n;
				released = i;
			}
		}
	}
	auto* popup = w.window->release_confirm;
	ASSERT_NE(popup, nullptr);
	EXPECT_FALSE(popup->is_visible());
	auto buttons = all_of<ui::release_confirm_button>(*popup);
	ASSERT_EQ(buttons.size(), 2u);

	if(releaser) {
		// The window and its buttons act for the local player, so the test takes the place of the
		// nation that may release.
		w.s().local_player_nation = releaser;
		std::vector<dcon::national_identity_id> out;
		ui::releasable_identities(w.s(), releaser, out);
		EXPECT_NE(std::find(out.begin(), out.end(), released), out.end());
		// The list runs backwards by name, each name at or after the next one in byte order.
		for(size_t i = 0; i + 1 < out.size(); ++i)
			EXPECT_GE(text::key_to_plain_string(w.s(), c.national_identity.name[out[i]]),
				text::key_to_plain_string(w.s(), c.national_identity.name[out[i + 1]]));
	}
	// The row's press: the candidate is the nation holding the identity, and the popup comes up.
	auto const identity = released ? released : dcon::national_identity_id::from_index(0);
	auto const holder = c.identity_holder.nation[identity];
	// The request carries the nation that holds the identity, not the identity. The popup has to
	// find its way back to the identity, which the query below checks.
	ui::typed_payload request(ui::release_request{holder});
	EXPECT_EQ(w.window->on_message(w.s(), request), ui::message_result::consumed);
	EXPECT_EQ(w.window->release_candidate, holder);
	EXPECT_TRUE(popup->is_visible());
	EXPECT_EQ(ui::query_up<dcon::national_identity_id>(w.s(), popup), identity);
	(void)w.posts();
	for(auto* b : buttons) {
		// Each press hides the popup, so it is shown again before the next button gets its turn.
		popup->set_visible(w.s(), true);
		b->on_update(w.s());
		bool const allowed = !b->disabled;
		EXPECT_EQ(allowed, released && (b->play_as ? command::can_release_and_play_as(w.s(), w.s().local_player_nation, {identity})
																							 : command::can_release_and_make_vassal(w.s(), w.s().local_player_nation, {identity})));
		// The press closes the popup whether or not it was allowed, but a command goes out only if
		// it was. The test merely collects that command, so the first button's release does not
		// change the state for the second.
		b->button_action(w.s());
		EXPECT_FALSE(popup->is_visible());
		auto const posted = w.posts();
		ASSERT_EQ(posted.size(), allowed ? 1u : 0u);
		if(allowed) {
			EXPECT_EQ(posted[0].type, uint8_t(b->play_as ? command::command_type::release_and_play_as
																									: command::command_type::release_and_make_vassal));
			EXPECT_EQ(command::payload_of<command::national_identity_data>(posted[0]).identity, identity);
		}
	}
}

} // namespace

} // namespace windows_politics_test

namespace windows_politics_test {

namespace {

// A fraction of up to a hundredth is dropped and a larger one rounds up: 1.05 * 10 = 10.5 becomes
// 11, while 1.0009 * 10 = 10.009 stays 10. No number gives 0, and infinity stops at the largest
// int32_t.
TEST(politics_option_tooltips, the_research_price_rounds_up_past_a_hundredth) {
	struct row {
		float multiplier;
		int32_t cost;
		int32_t shown;
	};
	row const rows[] = {
		{1.0f, 10, 10},
		{1.05f, 10, 11},
		{1.0009f, 10, 10},
		{std::numeric_limits<float>::quiet_NaN(), 10, 0},
		{std::numeric_limits<float>::infinity(), 10, INT32_MAX},
	};
	for(auto const& r : rows)
		EXPECT_EQ(ui::reform_research_cost(r.multiplier, r.cost), r.shown) << r.multiplier;
}

TEST(politics_option_tooltips, the_support_section_is_left_out_for_the_option_in_force) {
	politics_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const voting = ui::issue_named(w.s(), "voting_right");
	ASSERT_TRUE(voting);
	auto const in_force = c.issue.options[voting][0];
	auto const other = c.issue.options[voting][1];
	c.nation.issues.get(w.n, voting) = in_force;
	// Writes the option's description into a fresh layout and returns its number of lines. Both
	// options get the same width, so their texts wrap alike and the counts can be compared.
	auto lines_of = [&](dcon::issue_option_id o) {
		text::layout l;
		text::layout_parameters p;
		p.right = 600;
		p.bottom = 2000;
		text::multi_column_layout writer(w.s(), l, p, 10);
		ui::issue_option_description(w.s(), writer, o);
		return l.number_of_lines;
	};
	// The header, then a line per ideology with a say or the line that none has.
	EXPECT_GE(lines_of(other), lines_of(in_force) + 2);
	// The ideologies' parts are the vote's own terms.
	for(auto g : c.ideology_range()) {
		auto const term = politics::upper_house_support(w.s(), w.n, other, false, g);
		// An ideology that has no say must give a term of exactly 0, so that adding it to a sum
		// changes nothing.
		if(!term.judged) {
			EXPECT_EQ(term.value, 0.0f);
		}
	}
}

} // namespace

} // namespace windows_politics_test
