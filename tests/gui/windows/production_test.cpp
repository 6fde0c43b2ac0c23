// The production window on the fixture world: its pages, the state list and rows, the factory
// slots, the numbers read from element names and the counts read from the defines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "text/formats.hpp"
#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/gui_names.hpp"
#include "gui/framework/container.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/build_factory_window.hpp"
#include "gui/windows/production/factory_controls.hpp"
#include "gui/windows/production/goods_production_view.hpp"
#include "gui/windows/production/pop_projects.hpp"
#include "gui/windows/production/production_header.hpp"
#include "queries/modifier_values.hpp"
#include "gui/windows/production/production_window.hpp"
#include "text/names.hpp"
#include "network/save_stream.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"
#include "tests/support/drawn_picture.hpp"

namespace production_test {

namespace {

using test_support::picture_of;

// Puts a production window on top of the window_world fixture, played by the nation that owns the
// first factory's province. The constructor picks the state and the player first and opens the
// window last, so the window opens for that nation. Passing false leaves the window unopened, for
// tests that must change a define first or that open it through open_window_with.
struct production_world : test_support::window_world {
	// Stays null when open_now is false, when no state was loaded or when the cast fails. Tests
	// assert it before they use child or row_of, which both dereference it unchecked.
	ui::production_window* window = nullptr;
	// The state instance holding the first factory's province. It keeps its invalid default when
	// the world has no factory, which is why tests that need it assert it too.
	dcon::state_instance_id factory_state;
	explicit production_world(bool open_now = true) {
		// Without a loaded state both fields stay unset, so a test's ASSERT_TRUE(w && w.window)
		// stops it before anything reaches into the state.
		if(!state)
			return;
		// Played by the owner of the fixture's steel mill.
		auto& c = s().container;
		// The break takes the first factory. Several tests below loop to the end instead and keep
		// the last one, then expect it in factory_state, so the tests agree as long as the fixture
		// has a single factory.
		for(auto f : c.factory_range()) {
			auto const p = c.factory_get_province(f);
			factory_state = c.province.state_membership[p];
			s().local_player_nation = c.province_ownership.nation[p];
			break;
		}
		if(open_now)
			window = dynamic_cast<ui::production_window*>(open(ui::window_id::production));
	}
	ui::element* child(std::string_view name) {
		return window->find_child_by_name(s(), name);
	}
	// Looks through the rows of the player's own state list, not the investment list, and skips
	// hidden rows even if their content matches. The rows are read as they stand, so tests run
	// dispatch_update first when they have changed data; null means no shown row holds the state.
	ui::production_state_row* row_of(dcon::state_instance_id st) {
		for(auto* row : window->state_list->rows) {
			if(row->is_visible() && row->content == st)
				return row;
		}
		return nullptr;
	}
};

// Collects the commands the interface has posted, in posting order, without executing them.
// Because taking them empties the queue, tests call it once and drop the result before an action,
// so that what they count afterwards comes from that action alone.
std::vector<command::command_record> take_posts(sys::state& s) {
	std::vector<command::command_record> out;
	(void)command::take_interface_posts(s, [&](command::command_record const& r) { out.push_back(r); });
	return out;
}

// Presses each tab from one table and checks named children as shown or hidden, then opens another
// nation's investment page by message. No dispatch_update follows a tab press here, so visibility
// has to be right as soon as button_action returns.
TEST(production_window, opens_on_the_factories_page_and_switches_pages) {
	production_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	EXPECT_TRUE(w.window->show_empty_states);
	// The filter has one entry per commodity and is indexed by the commodity's index, so it must
	// cover them all, including goods no factory makes.
	EXPECT_EQ(w.window->goods_filter.size(), size_t(s.container.commodity_size()));
	struct page {
		std::string_view tab;
		std::vector<std::string_view> shown;
		std::vector<std::string_view> hidden;
	};
	// The investment tab shows the browser while invest_buttons and state_listbox_invest stay
	// hidden: those two appear once a nation has been chosen, which the message further down does.
	page const pages[] = {
		{"tab_factories", {"factory_buttons", "state_listbox", "pop_sort_buttons"},
			{"investment_browser", "invest_buttons", "state_listbox_invest", "sort_by_state"}},
		{"tab_invest", {"investment_browser"}, {"factory_buttons", "state_listbox", "invest_buttons", "state_listbox_invest"}},
		{"tab_popprojects", {"sort_by_state", "sort_by_projecteers"}, {"factory_buttons", "investment_browser"}},
		{"tab_goodsproduction", {}, {"factory_buttons", "investment_browser", "sort_by_state"}},
	};
	for(auto const& p : pages) {
		auto* tab = dynamic_cast<ui::button*>(w.child(p.tab));
		ASSERT_NE(tab, nullptr) << p.tab;
		tab->button_action(s);
		for(auto name : p.shown) {
			ASSERT_NE(w.child(name), nullptr) << name;
			EXPECT_TRUE(w.child(name)->is_visible()) << p.tab << ": " << name;
		}
		for(auto name : p.hidden) {
			ASSERT_NE(w.child(name), nullptr) << name;
			EXPECT_FALSE(w.child(name)->is_visible()) << p.tab << ": " << name;
		}
		// The tab buttons learn the shown page from the window.
		EXPECT_EQ(ui::query_up<ui::list_filter_state>(s, tab).value, uint8_t(w.window->current_tab));
	}
	EXPECT_FALSE(w.child("tab_factories_text")->is_visible());

	// The investment page of another nation: its states, and the rows see that nation.
	dcon::nation_id other;
	// A nation with no states would leave the investment list empty and its checks without
	// anything to look at, so the search wants a nation other than the player that owns at least
	// one state.
	for(auto n : s.container.nation_range()) {
		if(n != s.local_player_nation && s.container.state_ownership_of_nation(n).begin() != s.container.state_ownership_of_nation(n).end()) {
			other = n;
			break;
		}
	}
	ASSERT_TRUE(other);
	ui::typed_payload invest(ui::open_foreign_investment{other});
	(void)w.window->on_message(s, invest);
	EXPECT_TRUE(w.child("invest_buttons")->is_visible());
	EXPECT_TRUE(w.child("state_listbox_invest")->is_visible());
	EXPECT_FALSE(w.child("investment_browser")->is_visible());
	// The update comes before the list is read, so that its items and rows are those of the nation
	// just opened.
	w.window->dispatch_update(s);
	auto* list = w.window->invest_state_list;
	ASSERT_TRUE(list && !list->items.empty());
	for(auto st : list->items)
		EXPECT_EQ(s.container.state_ownership.nation[st], other);
	// Controls inside a row find their nation by asking upwards. On this page the answer has to be
	// the nation being looked at, not the local player, or they would work on the wrong country.
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, list->rows[0]), other);
}

// Checks one row of the list: the factory count, the places of the three column texts and the
// wording of very small infrastructure values.
TEST(production_window, state_rows_show_counts_shares_and_infrastructure) {
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	w.window->dispatch_update(s);
	auto* row = w.row_of(w.factory_state);
	ASSERT_NE(row, nullptr);
	auto* count = dynamic_cast<ui::simple_text*>(row->find_child_by_name(s, "factory_count"));
	ASSERT_NE(count, nullptr);
	// The limit is written out as 8, so this line depends on the fixture's number of factories per
	// state as well as on the count.
	EXPECT_EQ(count->text, std::to_string(economy::state_factory_count(s, w.factory_state)) + "/8");
	// Three column texts at 500, 596 and 692 in the factory count's box.
	std::vector<int32_t> xs;
	// child_at gives null past the last child, which ends the loop. The three texts are recognised
	// by position alone, so any other child placed at 500 or further right would add an entry and
	// fail the comparison.
	for(int32_t i = 0; auto* e = row->child_at(i); ++i) {
		if(e->base_data.position_x >= 500)
			xs.push_back(e->base_data.position_x);
	}
	// Sorted because the order of the children is not what is tested. The columns are 96 apart,
	// the same step the three worker sort buttons use in the header test.
	std::sort(xs.begin(), xs.end());
	EXPECT_EQ(xs, (std::vector<int32_t>{500, 596, 692}));
	struct row_case {
		float value;
		std::string_view text;
	};
	// Three decimals would turn 0.0004 and -0.0004 both into 0.000, so a leading > or < tells them
	// from a true zero, which has no mark. 0.16 is padded to 0.160.
	row_case const cases[] = {{0.0f, "0.000"}, {0.0004f, ">0.000"}, {-0.0004f, "<0.000"}, {0.16f, "0.160"}};
	for(auto const& c : cases)
		EXPECT_EQ(ui::average_infrastructure_text(c.value), c.text);
}

// Fills the slots directly with fill_production_slots, first for the standing factory alone, then
// with an upgrade and a new construction added, then with a filter, and last checks that the row's
// elements show the same order.
TEST(production_window, slots_show_constructions_then_upgrades_then_factories) {
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	auto const st = w.factory_state;
	auto const n = s.local_player_nation;
	dcon::factory_id existing;
	for(auto f : c.factory_range())
		existing = f;
	auto const existing_type = c.factory.building_type[existing];
	// A new factory of another type in the making, and an upgrade of the standing one.
	dcon::factory_type_id other_type;
	// The new construction needs a type of its own so that slot 0 can be told from the standing
	// factory. The filter step below also needs the two types to make different goods, since it
	// hides by output.
	for(auto t : c.factory_type_range()) {
		if(t != existing_type) {
			other_type = t;
			break;
		}
	}
	ASSERT_TRUE(other_type);
	std::vector<ui::production_slot> slots(8);
	// The caller supplies the room, eight slots here, and the function returns how many it filled.
	// A null filter means no good is left out.
	EXPECT_EQ(ui::fill_production_slots(s, st, slots, nullptr), 1u);
	EXPECT_EQ(slots[0].kind, ui::production_slot_kind::factory);
	EXPECT_EQ(slots[0].factory, existing);
	// The upgrade is created before the new factory, yet it is expected behind it in the list. The
	// order therefore comes from the kind of slot and not from the order of creation.
	auto const upgrade = c.create_state_building_construction(st, n);
	c.state_building_construction.type[upgrade] = existing_type;
	c.state_building_construction.is_upgrade.set(upgrade, true);
	auto const fresh = c.create_state_building_construction(st, n);
	c.state_building_construction.type[fresh] = other_type;
	// Two and not three: the upgrade takes the place of the standing factory's own slot. Its type
	// matches that factory's type, which is how the slot can still name the factory.
	ASSERT_EQ(ui::fill_production_slots(s, st, slots, nullptr), 2u);
	EXPECT_EQ(slots[0].kind, ui::production_slot_kind::construction);
	EXPECT_EQ(slots[0].type, other_type);
	EXPECT_EQ(slots[1].kind, ui::production_slot_kind::upgrade);
	EXPECT_EQ(slots[1].factory, existing);
	// Hiding the new factory's good moves the upgrade forward.
	ui::goods_filter_bits filter(c.commodity_size(), true);
	// An entry of true lets a good through. Clearing the new factory's output leaves the upgrade
	// alone in the list, so it moves from slot 1 to slot 0.
	filter[size_t(c.factory_type.output[other_type].index())] = false;
	ASSERT_EQ(ui::fill_production_slots(s, st, slots, &filter), 1u);
	EXPECT_EQ(slots[0].kind, ui::production_slot_kind::upgrade);
	// The row's slot elements follow: the upgrade group shown, the construction group hidden.
	w.window->dispatch_update(s);
	// The filter above went to the direct call alone. The window has its own goods_filter, which
	// still passes every good, so the row shows both slots again: the construction in element 0
	// and the upgrade in element 1.
	auto* row = w.row_of(st);
	ASSERT_NE(row, nullptr);
	auto* bounds = dynamic_cast<ui::factory_info_bounds*>(row->find_child_by_name(s, "factory_info_bounds"));
	ASSERT_NE(bounds, nullptr);
	// The row keeps an element for each of the eight possible slots and hides those it does not
	// need, so the size stays 8 with two in use.
	ASSERT_EQ(bounds->infos.size(), 8u);
	EXPECT_TRUE(bounds->infos[0]->is_visible());
	EXPECT_TRUE(bounds->infos[1]->is_visible());
	EXPECT_FALSE(bounds->infos[2]->is_visible());
	auto* info = bounds->infos[1];
	// Any child would do here. The point is that a control inside the slot, asking upwards,
	// reaches the factory of its own slot.
	EXPECT_EQ(ui::query_up<dcon::factory_id>(s, info->child_at(0)), existing);
	EXPECT_TRUE(info->find_child_by_name(s, "upgrade_factory_progress")->is_visible());
	EXPECT_FALSE(info->find_child_by_name(s, "build_factory_progress")->is_visible());
	EXPECT_TRUE(bounds->infos[0]->find_child_by_name(s, "build_factory_progress")->is_visible());
}

// First runs number_after_prefix through good and bad names, then checks in a real factory slot
// that out of range names did not land in the input arrays.
TEST(production_window, numbers_in_element_names_stay_inside_their_arrays) {
	struct name_case {
		std::string_view name;
		std::string_view suffix;
		uint32_t max;
		int32_t expected; // -1: none
	};
	// The limit is inclusive: with a maximum of 7, input_7 gives 7 and input_9 gives nothing. Text
	// left over after the digits also gives nothing, so input_3_lack2 yields 3 with the suffix
	// _lack2 but none with an empty suffix. 99999999999 does not fit into 32 bits and must be
	// refused, not wrapped into a small number.
	name_case const cases[] = {
		{"input_3", "", 7, 3},          {"input_7", "", 7, 7},           {"input_9", "", 7, -1},
		{"input_-1_amount", "_amount", 7, -1}, {"input_3_lack2", "_lack2", 7, 3}, {"input_3_lack2", "", 7, -1},
		{"input_x", "", 7, -1},         {"input_", "", 7, -1},           {"input_99999999999", "", 7, -1},
		{"sort_by_gp200", "", 63, -1}, {"sort_by_gp12", "", 63, 12},     {"country_gpX", "", 63, -1},
	};
	for(auto const& c : cases) {
		std::string_view const p = c.name.starts_with("input_") ? "input_"
			: c.name.starts_with("sort_by_gp")                   ? "sort_by_gp"
																	: "country_gp";
		auto const got = ui::number_after_prefix(c.name, p, c.suffix, c.max);
		// 999 is above every expected number in the table, so an empty result fails the comparison
		// instead of passing as some valid value.
		if(c.expected < 0)
			EXPECT_FALSE(got.has_value()) << c.name;
		else
			EXPECT_EQ(got.value_or(999), uint32_t(c.expected)) << c.name;
	}
	// The factory slot keeps inputs 0 to 3 and their lack icons; input_9, input_x and
	// input_-1_amount make plain elements stored nowhere.
	production_world w;
	ASSERT_TRUE(w && w.window);
	w.window->dispatch_update(w.s());
	auto* row = w.row_of(w.factory_state);
	ASSERT_NE(row, nullptr);
	auto* bounds = dynamic_cast<ui::factory_info_bounds*>(row->find_child_by_name(w.s(), "factory_info_bounds"));
	ASSERT_TRUE(bounds && !bounds->infos.empty());
	auto* info = bounds->infos[0];
	// The arrays are longer than the four inputs the layout defines. The entries from 4 up stay
	// null, so code that walks inputs or lacks has to test each pointer.
	for(uint32_t i = 0; i < ui::factory_info::input_slots; ++i) {
		EXPECT_EQ(info->inputs[i] != nullptr, i < 4) << i;
		EXPECT_EQ(info->lacks[i] != nullptr, i < 4) << i;
	}
	// A name whose number is refused still produces an element, and it can be found by name; it is
	// merely absent from the arrays.
	EXPECT_NE(info->find_child_by_name(w.s(), "input_9"), nullptr);
}

// Opens a fresh window for each value of the define and compares the slot count, the row height
// and the container height. Zero, a negative number and NAN must all end as no slots.
TEST(production_window, slot_counts_from_the_define_never_go_below_none) {
	struct define_case {
		float factories;
		size_t slots;
		int32_t row_growth;    // slot heights the row grows by
		int32_t bounds_growth; // slot heights the container grows by
	};
	// Eight slots fit on one line. Ten need a second line, so the container is 2 x 60 = 120 high
	// and the row grows by one slot height, 90 + 60 = 150. With no slots the container shrinks to
	// 0 while the row keeps its 90.
	define_case const cases[] = {{8.0f, 8, 0, 1}, {10.0f, 10, 1, 2}, {0.0f, 0, 0, 0}, {-1.0f, 0, 0, 0}, {NAN, 0, 0, 0}};
	for(auto const& c : cases) {
		production_world w(false);
		ASSERT_TRUE(w);
		// The define has to be written before the window opens, because the number of slots and
		// the row height are taken from it when the window is made. That is why the world is
		// created with false.
		w.s().defines.factories_per_state = c.factories;
		auto* window = dynamic_cast<ui::production_window*>(w.open(ui::window_id::production));
		ASSERT_NE(window, nullptr);
		auto* row = window->state_list->rows.at(0);
		EXPECT_EQ(row->base_data.size_y, 90 + 60 * c.row_growth) << c.factories;
		auto* bounds = dynamic_cast<ui::factory_info_bounds*>(row->find_child_by_name(w.s(), "factory_info_bounds"));
		ASSERT_NE(bounds, nullptr);
		EXPECT_EQ(bounds->slots.size(), c.slots) << c.factories;
		EXPECT_EQ(bounds->base_data.size_y, 60 * c.bounds_growth) << c.factories;
		// Index 8 is the first slot of the second line: x returns to 0 and y is one slot height of
		// 60 less an offset of 26, which makes 34.
		if(c.slots == 10) {
			EXPECT_EQ(bounds->infos[8]->base_data.position_x, 0);
			EXPECT_EQ(bounds->infos[8]->base_data.position_y, 60 - 26);
		}
	}
}

// Works through two buttons of one row: the build button selects the state, the focus button also
// opens the focus window, and a right click on it posts a command with an empty focus.
TEST(production_window, row_buttons_select_the_state_and_the_focus_button_posts_a_removal) {
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	w.window->dispatch_update(s);
	auto* row = w.row_of(w.factory_state);
	ASSERT_NE(row, nullptr);
	auto* build = dynamic_cast<ui::button*>(row->find_child_by_name(s, "build_new_factory"));
	auto* focus = dynamic_cast<ui::button*>(row->find_child_by_name(s, "state_focus"));
	ASSERT_TRUE(build && focus);
	// Building selects the state but must leave the focus window closed; the two buttons share the
	// selection and nothing more.
	build->button_action(s);
	EXPECT_EQ(w.window->selected_state, w.factory_state);
	EXPECT_FALSE(w.window->focus_window->is_visible());
	focus->button_action(s);
	EXPECT_TRUE(w.window->focus_window->is_visible());
	// The focus window is moved to the button that opened it, so its x has to equal that button's
	// own x.
	EXPECT_EQ(w.window->focus_window->base_data.position_x, focus->base_data.position_x);
	// The focus window asks the production window for its state.
	EXPECT_EQ(ui::query_up<dcon::state_instance_id>(s, w.window->focus_window->child_at(0)), w.factory_state);
	(void)take_posts(s);
	// The right click posts and does not change the state itself. The posts of the left click were
	// dropped just above, so exactly one command is left to find.
	focus->button_right_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(posts[0].type, uint8_t(command::command_type::set_national_focus));
	auto const d = command::payload_of<command::national_focus_data>(posts[0]);
	EXPECT_EQ(d.target_state, w.factory_state);
	// An invalid focus id in the command is how the removal of a focus is expressed, so the
	// default id is the expected value and not a missing one.
	EXPECT_EQ(d.focus, dcon::national_focus_id{});
}

// Runs the focus tooltip into a recording writer and returns its lines. The box of 800 by 4000
// gives the text ample room, and the final true is what the other tests leave out: here the
// recorded lines carry colour marks such as {red}, which the test below looks for.
std::vector<std::string> focus_lines(sys::state& s, dcon::state_instance_id st) {
	text::layout l;
	text::layout_parameters p;
	p.right = 800;
	p.bottom = 4000;
	test_support::layout_lines writer(s, l, p, true);
	ui::production_focus_tooltip(s, writer, st);
	return writer.lines;
}

// Covers the tooltip without a focus, then with a promotion focus under four pairs of limits, and
// ends with the disabled button. The fixture's focus is borrowed and changed for each case, then
// put back.
TEST(production_window, the_focus_tooltip_colours_the_promoted_share_past_its_limit) {
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	w.window->dispatch_update(s);
	auto* row = w.row_of(w.factory_state);
	ASSERT_NE(row, nullptr);
	auto* focus = dynamic_cast<ui::button*>(row->find_child_by_name(s, "state_focus"));
	ASSERT_NE(focus, nullptr);
	// No focus: the state's name and how the button is used.
	c.state_instance.owner_focus[w.factory_state] = dcon::national_focus_id{};
	EXPECT_EQ(focus->tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates);
	auto const bare = focus_lines(s, w.factory_state);
	// Without a focus there are two lines, the state's name and the help text, and the help text
	// comes last. The cases below expect it last as well.
	ASSERT_EQ(bare.size(), 2u);
	EXPECT_EQ(bare[1], "0|" + text::key_name_to_plain_string(s, "bramo_nf_controls"));

	dcon::national_focus_id f;
	for(auto nf : c.national_focus_range())
		if(c.national_focus.promotion_type[nf])
			f = nf;
	ASSERT_TRUE(f) << "the fixture has a promotion focus";
	c.state_instance.owner_focus[w.factory_state] = f;
	auto const& cd = s.culture_definitions;
	ASSERT_TRUE(cd.clergy && cd.bureaucrats);
	// A share lies between 0 and 1, so a limit of -1 is passed whatever the share is and a limit
	// of 2 is never reached. The cases therefore do not depend on the fixture's population.
	struct limit_case {
		dcon::pop_type_id promoted;
		float clergy_limit;
		float bureaucracy_limit;
		bool red;
	};
	// Clergy compare their share; bureaucrats the state's administration, whatever their share.
	limit_case const cases[] = {
		{cd.clergy, -1.0f, 2.0f, true},
		{cd.clergy, 2.0f, -1.0f, false},
		{cd.bureaucrats, -1.0f, 2.0f, false},
		{cd.bureaucrats, 2.0f, -1.0f, true},
	};
	// The loop overwrites the focus's promotion type in the world's data, so the original is kept
	// here and written back after the last case.
	auto const promoted = c.national_focus.promotion_type[f];
	for(auto const& k : cases) {
		c.national_focus.promotion_type[f] = k.promoted;
		s.defines.max_clergy_for_literacy = k.clergy_limit;
		s.defines.max_bureaucracy_percentage = k.bureaucracy_limit;
		auto const lines = focus_lines(s, w.factory_state);
		ASSERT_GE(lines.size(), 2u);
		std::string const share = text::format_percentage(ui::focus_promotion_share(s, w.factory_state, f), 2);
		// The mark is searched for together with the share that follows it, so the colour has to
		// belong to this figure and not to some other part of the line.
		EXPECT_NE(lines[0].find((k.red ? "{red}" : "{white}") + share), std::string::npos) << lines[0];
		EXPECT_EQ(lines.back(), "0|" + text::key_name_to_plain_string(s, "bramo_nf_controls"));
	}
	c.national_focus.promotion_type[f] = promoted;

	// A right click on a disabled button posts nothing.
	(void)take_posts(s);
	// The flag is set directly and no update runs before the click, so nothing recomputes it in
	// between.
	focus->disabled = true;
	focus->button_right_action(s);
	EXPECT_TRUE(take_posts(s).empty());
}

// Opens the window with a state as its argument, first one of the player's and then a foreign one.
// The world starts without a window, so w.window stays null here and the test uses
// production_window_of.
TEST(production_window, opening_at_a_state_lands_on_its_owners_page) {
	production_world w(false);
	ASSERT_TRUE(w && w.factory_state);
	auto& s = w.s();
	(void)ui::open_window_with(s, ui::window_id::production, ui::production_at_state{w.factory_state});
	auto* window = ui::production_window_of(s);
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(window->is_visible());
	EXPECT_EQ(window->current_tab, ui::production_tab::factories);
	EXPECT_EQ(window->selected_state, w.factory_state);
	// A foreign state: the investment page of its owner.
	dcon::state_instance_id foreign;
	// The second opening goes to a window that already exists. The same pointer is checked
	// afterwards, so the open call has to redirect the window rather than replace it.
	for(auto st : s.container.state_instance_range()) {
		if(s.container.state_ownership.nation[st] != s.local_player_nation) {
			foreign = st;
			break;
		}
	}
	ASSERT_TRUE(foreign);
	(void)ui::open_window_with(s, ui::window_id::production, ui::production_at_state{foreign});
	EXPECT_EQ(window->current_tab, ui::production_tab::investments);
	EXPECT_EQ(window->investment_nation, s.container.state_ownership.nation[foreign]);
	EXPECT_TRUE(window->invest_state_list->is_visible());
	// Building tooltips must not change the game. The checksum is taken before and after hovering
	// over the whole window, and the count above 20 guards against a walk that visited next to
	// nothing.
	auto const before = network::state_checksum(s);
	EXPECT_GT(w.hover_subtree(*window), 20);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

} // namespace

} // namespace production_test

namespace production_test {

namespace {

// Finds the header through w.child, so the window must be open. The result is null if the element
// is absent or of another type, and each caller asserts it.
ui::factory_buttons_window* header_of(production_world& w) {
	return dynamic_cast<ui::factory_buttons_window*>(w.child("factory_buttons"));
}

// Builds the expected list of goods itself, compares the grid's entries and positions with it, and
// then runs the toggle and the two buttons that set all goods.
TEST(production_header, the_goods_filter_lists_factory_goods_in_rows_of_24) {
	production_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* header = header_of(w);
	ASSERT_TRUE(header && header->grid);
	std::vector<dcon::commodity_id> made;
	// The inner break adds a good once however many factory types make it, and the outer loop
	// keeps commodity order, which the grid has to follow.
	for(auto k : c.commodity_range()) {
		for(auto t : c.factory_type_range()) {
			if(c.factory_type.output[t] == k) {
				made.push_back(k);
				break;
			}
		}
	}
	auto const& entries = header->grid->entries;
	ASSERT_EQ(entries.size(), made.size());
	ASSERT_FALSE(entries.empty());
	for(size_t i = 0; i < entries.size(); ++i) {
		EXPECT_EQ(entries[i]->commodity, made[i]);
		// Columns are 31 apart and rows 30, with 24 goods to a row. Entry 23 sits at x 713, y 0;
		// entry 24 starts the next row at 0, 30; entry 25 is at 31, 30.
		EXPECT_EQ(entries[i]->base_data.position_x, int32_t(i % 24) * 31);
		EXPECT_EQ(entries[i]->base_data.position_y, int32_t(i / 24) * 30);
	}
	// A toggle hides the good; deselect all hides every good, select all shows them again.
	auto* toggle = dynamic_cast<ui::button*>(entries[0]->find_child_by_name(s, "filter_button"));
	ASSERT_NE(toggle, nullptr);
	toggle->button_action(s);
	EXPECT_FALSE(ui::good_passes(&w.window->goods_filter, made[0]));
	auto* none = dynamic_cast<ui::button*>(header->find_child_by_name(s, "deselect_all"));
	auto* all = dynamic_cast<ui::button*>(header->find_child_by_name(s, "select_all"));
	ASSERT_TRUE(none && all);
	// The first good is already hidden by the toggle at this point, so deselecting all must set
	// each entry and not flip it, or that good would come back.
	none->button_action(s);
	for(auto k : c.commodity_range())
		EXPECT_FALSE(ui::good_passes(&w.window->goods_filter, k));
	all->button_action(s);
	for(auto k : c.commodity_range())
		EXPECT_TRUE(ui::good_passes(&w.window->goods_filter, k));
}

// Select all and deselect all set every good with one message: the window ends as a toggle per good
// that differs (the way they worked before, kept here as the reference) leaves it, from any filter.
TEST(production_header, select_and_deselect_all_end_as_one_toggle_per_differing_good) {
	production_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* header = header_of(w);
	ASSERT_NE(header, nullptr);
	auto* none = dynamic_cast<ui::goods_selection_button*>(header->find_child_by_name(s, "deselect_all"));
	auto* all = dynamic_cast<ui::goods_selection_button*>(header->find_child_by_name(s, "select_all"));
	ASSERT_TRUE(none && all);
	size_t const goods = w.window->goods_filter.size();
	// With two goods, hiding the first and hiding every other one give the same filter, hidden
	// then shown. From three goods on they differ, so the four starting filters are four separate
	// cases.
	ASSERT_GE(goods, 3u);
	// A snapshot of everything a filter change can move: the filter itself, the states in the list
	// and the factory types in the shown slots. The defaulted comparison needs all three to be
	// equal.
	struct shown_rows {
		std::vector<bool> filter;
		std::vector<dcon::state_instance_id> states;
		std::vector<dcon::factory_type_id> slots; // what the shown rows' factory slots show
		bool operator==(shown_rows const&) const = default;
	};
	// A std::function because the lambda calls itself for each child. It follows visible children
	// only, so hidden rows and their slots do not count.
	std::function<void(ui::element*, shown_rows&)> read_slots = [&](ui::element* e, shown_rows& r) {
		if(auto* b = dynamic_cast<ui::factory_info_bounds*>(e)) {
			for(auto const& slot : b->slots)
				r.slots.push_back(slot.type);
			// An empty id closes the slots of each row. Without this separator the same types
			// spread differently over two rows would give equal lists.
			r.slots.push_back(dcon::factory_type_id{});
		}
		if(auto* box = dynamic_cast<ui::container*>(e))
			for(auto& child : box->children)
				if(child->is_visible())
					read_slots(child.get(), r);
	};
	auto seen = [&] {
		shown_rows r{w.window->goods_filter, w.window->state_list->items, {}};
		read_slots(w.window->state_list, r);
		return r;
	};
	// Writes the filter straight into the window, past its messages, so an update is needed to
	// bring the list and the rows into line before the button is pressed.
	auto start_from = [&](std::vector<bool> const& filter) {
		w.window->goods_filter = filter;
		w.window->dispatch_update(s);
	};
	std::vector<bool> every_other(goods, true);
	for(size_t i = 0; i < goods; i += 2)
		every_other[i] = false;
	std::vector<bool> first_hidden(goods, true);
	first_hidden[0] = false;
	std::vector<bool> const starts[] = {std::vector<bool>(goods, true), std::vector<bool>(goods, false), first_hidden, every_other};
	for(auto const& start : starts) {
		for(auto* button : {none, all}) {
			start_from(start);
			button->button_action(s);
			// The snapshot is taken without a further update, so the button's single message has
			// to leave the filter, the list and the slots finished.
			auto const pressed = seen();
			start_from(start);
			for(uint32_t i = 0; i < c.commodity_size(); ++i) {
				auto const k = dcon::commodity_id::from_index(int32_t(i));
				// A toggle flips, so it is sent only for goods whose entry differs from what the
				// button sets; a good that already agrees would be flipped away. It starts at the
				// button's parent, so it climbs to the window from the same place.
				if(ui::good_passes(&w.window->goods_filter, k) != button->show)
					(void)ui::send_up(button->parent, s, ui::commodity_filter_toggle{uint8_t(k.value)});
			}
			auto const toggled = seen();
			EXPECT_TRUE(pressed == toggled) << button->show;
			// The comparison with the reference could hold if both ways did nothing. Counting the
			// entries equal to button->show and expecting all of them rules that out.
			EXPECT_EQ(std::count(pressed.filter.begin(), pressed.filter.end(), button->show), std::ptrdiff_t(goods));
		}
	}
}

// Follows the two subsidy buttons through what they post, when they post nothing, when the
// nation's rules disable them and which colours they take. No command is executed, so the factory
// stays unsubsidised throughout.
TEST(production_header, subsidise_all_posts_for_shown_unsubsidised_factories_and_keeps_priority) {
	production_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* header = header_of(w);
	ASSERT_NE(header, nullptr);
	auto* subsidise = dynamic_cast<ui::subsidy_all_button*>(header->find_child_by_name(s, "prod_subsidize_all"));
	auto* unsubsidise = dynamic_cast<ui::subsidy_all_button*>(header->find_child_by_name(s, "prod_unsubsidize_all"));
	ASSERT_TRUE(subsidise && unsubsidise);
	dcon::factory_id f;
	for(auto x : c.factory_range())
		f = x;
	ASSERT_TRUE(f);
	// The two flags form one number, high counting 2 and low 1. Both set give 3, the value the
	// command below must carry unchanged, since one command holds the priority and the subsidy
	// together.
	c.factory.priority_high.set(f, true);
	c.factory.priority_low.set(f, true);
	c.factory.subsidized.set(f, false);
	(void)take_posts(s);
	subsidise->button_action(s);
	auto posts = take_posts(s);
	// One command because the player's shown factories come down to one unsubsidised factory in
	// the fixture; a second such factory would add a post.
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(posts[0].type, uint8_t(command::command_type::change_factory_settings));
	auto const d = command::payload_of<command::factory_settings_data>(posts[0]);
	EXPECT_EQ(d.priority, 3);
	EXPECT_EQ(d.subsidized, 1);
	EXPECT_EQ(d.location, c.factory_get_province(f));
	// Already unsubsidised: unsubsidise posts nothing; every good hidden: subsidise posts nothing.
	unsubsidise->button_action(s);
	EXPECT_TRUE(take_posts(s).empty());
	auto* none = dynamic_cast<ui::button*>(header->find_child_by_name(s, "deselect_all"));
	none->button_action(s);
	subsidise->button_action(s);
	EXPECT_TRUE(take_posts(s).empty());
	// Without the rule both are disabled and say why.
	auto const n = s.local_player_nation;
	auto const rules = c.nation.combined_issue_rules[n];
	// The rule bit is changed in the nation's data behind the buttons' backs. They read it in
	// on_update, so each is updated by hand before its disabled flag is looked at, and the other
	// bits of rules are kept.
	c.nation.combined_issue_rules[n] = rules & ~0x20u;
	subsidise->on_update(s);
	unsubsidise->on_update(s);
	EXPECT_TRUE(subsidise->disabled && unsubsidise->disabled);
	c.nation.combined_issue_rules[n] = rules | 0x20u;
	subsidise->on_update(s);
	EXPECT_FALSE(subsidise->disabled);
	// Colour-blind tints: 1 and 2 green and pink, 4 greys, 3 white.
	struct tint_case {
		int32_t mode;
		uint32_t on;
		uint32_t off;
	};
	// The first colour belongs to the subsidise button and the second to the unsubsidise button.
	// Modes 0 and 3 expect white for both, which leaves the picture untinted.
	tint_case const tints[] = {{0, 0xFFFFFF, 0xFFFFFF}, {1, 0x4D9672, 0xFF64FF}, {2, 0x4D9672, 0xFF64FF}, {3, 0xFFFFFF, 0xFFFFFF},
		{4, 0x808080, 0xC4C4C4}};
	for(auto const& t : tints) {
		s.user_settings.color_blind_mode = sys::colour_blind_mode(t.mode);
		subsidise->on_update(s);
		unsubsidise->on_update(s);
		EXPECT_EQ(subsidise->color, t.on) << t.mode;
		EXPECT_EQ(unsubsidise->color, t.off) << t.mode;
	}
}

// Presses the header's empty-states button and the sort buttons and reads the result from the
// window's state list straight after each press.
TEST(production_header, show_empty_and_the_sort_buttons_drive_the_state_list) {
	production_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* header = header_of(w);
	ASSERT_NE(header, nullptr);
	auto* empty = dynamic_cast<ui::show_empty_states_button*>(header->find_child_by_name(s, "show_empty_states"));
	ASSERT_NE(empty, nullptr);
	// The text names what a press will do. Empty states are shown at first, so the button offers
	// to hide them.
	empty->on_update(s);
	EXPECT_EQ(empty->text, text::key_name_to_plain_string(s, "production_hide_empty_states"));
	empty->button_action(s);
	EXPECT_FALSE(w.window->show_empty_states);
	// Without empty states, a state without a visible factory leaves the list.
	ASSERT_FALSE(w.window->state_list->items.empty());
	// The ASSERT before this loop matters: an empty list would pass it without one state having
	// been checked.
	for(auto st : w.window->state_list->items)
		EXPECT_GT(economy::state_factory_count(s, st), 0);
	auto* pops = dynamic_cast<ui::pop_sort_buttons_window*>(w.child("pop_sort_buttons"));
	ASSERT_TRUE(pops && pops->buttons.size() == 3);
	ui::production_order const orders[] = {ui::production_order::primary_workers, ui::production_order::secondary_workers, ui::production_order::capitalists};
	// The three worker buttons stand 96 apart, at 0, 96 and 192, and each sets a different sort
	// order. Button and order are paired by index, so the orders array has to follow the order in
	// which the buttons were made.
	for(int32_t k = 0; k < 3; ++k) {
		EXPECT_EQ(pops->buttons[k]->base_data.position_x, 96 * k);
		pops->buttons[k]->button_action(s);
		EXPECT_EQ(w.window->state_list->sort_order, orders[k]);
	}
	auto* by_focus = dynamic_cast<ui::production_sort_button*>(header->find_child_by_name(s, "sort_by_focus"));
	ASSERT_NE(by_focus, nullptr);
	by_focus->button_action(s);
	EXPECT_EQ(w.window->state_list->sort_order, ui::production_order::focus);
}

// The header's subsidy, selection and sort buttons each draw a picture of their own (the texture the
// program draws for it) at the size the header's row leaves them.
TEST(production_header, each_subsidy_selection_and_sort_button_has_a_picture_of_its_own) {
	production_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto* header = header_of(w);
	ASSERT_NE(header, nullptr);
	struct named {
		char const* element;
		std::string_view picture;
	};
	// The element and picture names differ for the subsidy pair, whose elements start with prod_.
	// The check adds bramo_prod_ and .dds, so the table holds the middle part alone.
	named const buttons[] = {{"prod_subsidize_all", "subsidize_all"}, {"prod_unsubsidize_all", "unsubsidize_all"},
		{"select_all", "select_all"}, {"deselect_all", "deselect_all"}, {"sort_by_name", "sort_by_name"},
		{"sort_by_factories", "sort_by_factories"}, {"sort_by_infra", "sort_by_infra"}, {"sort_by_focus", "sort_by_focus"}};
	for(auto const& b : buttons) {
		auto* e = header->find_child_by_name(s, b.element);
		ASSERT_NE(e, nullptr) << b.element;
		EXPECT_EQ(e->base_data.size_x, 24) << b.element;
		EXPECT_EQ(e->base_data.size_y, 16) << b.element;
		auto const path = picture_of(s, *e).path;
		// Only the end of the path is compared, so the folder the texture lies in does not matter.
		EXPECT_TRUE(path.ends_with("bramo_prod_" + std::string(b.picture) + ".dds")) << b.element << ": " << path;
	}
}

// The picture an element draws: its sprite's texture file and frames; none without a sprite.
struct entry_box {
	// The corner x1, y1 lies one past the last pixel, since box_of adds the size to the position.
	// Both tests below rely on this.
	int32_t x0, y0, x1, y1;
	// Strict comparisons let boxes share an edge: one from 0 to 16 and one from 16 to 32 do not
	// meet, while 0 to 17 and 16 to 32 do.
	[[nodiscard]] bool meets(entry_box const& o) const noexcept {
		return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
	}
	// Equal edges count as inside, so a box is within itself. Two boxes that are each within the
	// other are therefore the same box, which is how the tests below check an exact overlay.
	[[nodiscard]] bool within(entry_box const& o) const noexcept {
		return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1;
	}
};
// Positions are relative to the parent, so boxes can be compared between children of one parent,
// or with a box that starts at 0, 0 and has the parent's size.
entry_box box_of(ui::element const& e) {
	auto const& d = e.base_data;
	return {d.position_x, d.position_y, d.position_x + d.size_x, d.position_y + d.size_y};
}

// Updates the window and returns the first slot of the factory state's row, which holds the
// fixture's factory as long as nothing is under construction there. A missing row, container or
// slot gives null, so callers assert the result.
ui::factory_info* first_slot(production_world& w) {
	w.window->dispatch_update(w.s());
	auto* row = w.row_of(w.factory_state);
	auto* bounds = row ? dynamic_cast<ui::factory_info_bounds*>(row->find_child_by_name(w.s(), "factory_info_bounds")) : nullptr;
	return bounds && !bounds->infos.empty() ? bounds->infos[0] : nullptr;
}

// Each element of a factory entry draws a picture of its own at its size, all inside the entry's
// 100 x 60, and the elements shown together leave each other room: only a lack mark sits on its
// own input, the ticks on the upgrade's bar and the backgrounds under everything.
TEST(factory_entry, each_element_draws_its_own_picture_inside_the_entry_and_none_covers_another) {
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	auto* info = first_slot(w);
	ASSERT_NE(info, nullptr);
	EXPECT_EQ(info->base_data.size_x, 100);
	EXPECT_EQ(info->base_data.size_y, 60);
	// The entry's area in its own coordinates, starting at 0, 0 because the children's positions
	// are relative to the entry and not to the window.
	entry_box const whole{0, 0, 100, 60};
	struct drawn {
		char const* element;
		std::string_view picture;
		int16_t width, height;
	};
	drawn const table[] = {{"prod_factory_bg", "bramo_prod_factory_bg", 100, 60},
		{"prod_factory_inprogress_bg", "bramo_prod_factory_in_progress", 100, 60},
		{"closed_overlay", "bramo_prod_factory_closed", 100, 60}, {"output", "bramo_goods", 16, 16},
		{"income_icon", "bramo_prod_income", 12, 12}, {"input_0", "bramo_goods", 16, 16}, {"input_1", "bramo_goods", 16, 16},
		{"input_2", "bramo_goods", 16, 16}, {"input_3", "bramo_goods", 16, 16}, {"input_0_lack2", "bramo_prod_input_lack", 8, 8},
		{"input_1_lack2", "bramo_prod_input_lack", 8, 8}, {"input_2_lack2", "bramo_prod_input_lack", 8, 8},
		{"input_3_lack2", "bramo_prod_input_lack", 8, 8}, {"employment_ratio", "bramo_prod_employment", 26, 14},
		{"build_factory_progress", "bramo_prod_build_progress", 94, 5},
		{"upgrade_factory_progress", "bramo_prod_upgrade_progress", 94, 5},
		{"progress_overlay_16_64", "bramo_prod_progress_ticks", 94, 5}, {"priority", "bramo_prod_priority", 16, 16},
		{"upgrade", "bramo_prod_upgrade", 16, 16}, {"subsidise", "bramo_prod_subsidise", 16, 16},
		{"delete_factory", "bramo_prod_delete_factory", 16, 16}, {"open_close", "bramo_prod_open_close", 16, 16},
		{"prod_cancel_progress", "bramo_prod_cancel_progress", 16, 16}};
	for(auto const& d : table) {
		auto* e = info->find_child_by_name(s, d.element);
		ASSERT_NE(e, nullptr) << d.element;
		auto const picture = picture_of(s, *e);
		EXPECT_TRUE(picture.path.ends_with(std::string(d.picture) + ".dds")) << d.element << ": " << picture.path;
		EXPECT_EQ(e->base_data.size_x, d.width) << d.element;
		EXPECT_EQ(e->base_data.size_y, d.height) << d.element;
		EXPECT_TRUE(box_of(*e).within(whole)) << d.element;
	}
	// Every child, the texts and the plain elements too, stays inside the entry.
	for(int32_t i = 0; auto* e = info->child_at(i); ++i)
		EXPECT_TRUE(box_of(*e).within(whole)) << i;

	// The foreground: pairwise apart, except two pairs never shown together (the close or reopen
	// button of a factory and the cancel button of a construction; the two kinds of bar).
	std::vector<std::string_view> const apart = {"output", "level", "income", "income_icon", "input_0", "input_1", "input_2",
		"input_3", "employment_ratio", "build_factory_progress", "upgrade_factory_progress", "priority", "upgrade", "subsidise",
		"delete_factory", "open_close", "prod_cancel_progress"};
	// Tries the two names both ways round, so the answer does not depend on which of them comes
	// first in the list.
	auto exclusive = [](std::string_view a, std::string_view b) {
		auto pair = [&](std::string_view x, std::string_view y) { return (a == x && b == y) || (a == y && b == x); };
		return pair("open_close", "prod_cancel_progress") || pair("build_factory_progress", "upgrade_factory_progress");
	};
	for(size_t i = 0; i < apart.size(); ++i) {
		auto* a = info->find_child_by_name(s, apart[i]);
		ASSERT_NE(a, nullptr) << apart[i];
		// Starting at i + 1 visits each pair once and never compares an element with itself. The
		// 17 names make 136 pairs, of which the two exclusive ones are let off.
		for(size_t j = i + 1; j < apart.size(); ++j) {
			auto* b = info->find_child_by_name(s, apart[j]);
			ASSERT_NE(b, nullptr) << apart[j];
			if(!exclusive(apart[i], apart[j])) {
				// Visibility is not asked for, so elements have to keep apart even if they are
				// hidden at the moment; the exclusive pairs are the one exception.
				EXPECT_FALSE(box_of(*a).meets(box_of(*b))) << apart[i] << " covers " << apart[j];
			}
		}
	}
	// A lack mark sits on its own input's corner and on no other input.
	for(int32_t i = 0; i < 4; ++i) {
		auto* lack = info->find_child_by_name(s, "input_" + std::to_string(i) + "_lack2");
		ASSERT_NE(lack, nullptr) << i;
		for(int32_t k = 0; k < 4; ++k) {
			auto* input = info->find_child_by_name(s, "input_" + std::to_string(k));
			ASSERT_NE(input, nullptr) << k;
			if(k == i) {
				EXPECT_TRUE(box_of(*lack).within(box_of(*input))) << i;
			} else {
				EXPECT_FALSE(box_of(*lack).meets(box_of(*input))) << i << " on " << k;
			}
		}
	}
	auto* ticks = info->find_child_by_name(s, "progress_overlay_16_64");
	auto* bar = info->find_child_by_name(s, "upgrade_factory_progress");
	ASSERT_TRUE(ticks && bar);
	// Being within each other both ways means the ticks have exactly the bar's position and size,
	// so the marks fall on the right lengths.
	EXPECT_TRUE(box_of(*ticks).within(box_of(*bar)) && box_of(*bar).within(box_of(*ticks)));
	// The backgrounds draw first (the last children), under everything; the in-progress one right
	// over the plain one.
	int32_t count = 0;
	// The children are counted by walking until child_at gives null. Drawing runs from the last
	// child to the first, so the plain background has to be the last one and the in-progress one
	// next to last, or it would be painted over.
	while(info->child_at(count))
		++count;
	ASSERT_GE(count, 2);
	EXPECT_EQ(info->find_child_by_name(s, "prod_factory_bg"), info->child_at(count - 1));
	EXPECT_EQ(info->find_child_by_name(s, "prod_factory_inprogress_bg"), info->child_at(count - 2));
}

// Where a frame says something (the gauge's tenths, the priority, the subsidy, reopen or close, the
// profit's sign, a good, a focus), the frames the code sets are frames the sprite has, and the
// states differ in their frames.
TEST(factory_entry, the_frames_the_code_sets_are_frames_of_their_sprites) {
	// Each part changes the factory's data, calls on_update on one element and compares the frame
	// it chose with the number of frames in its sprite. A frame equal to that number would already
	// be one past the last, hence the strict comparisons.
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	auto* info = first_slot(w);
	ASSERT_NE(info, nullptr);
	auto const f = info->slot(s).factory;
	ASSERT_TRUE(f);
	// The result of the lookup is dereferenced without a test, so the helper is for names known to
	// be in the entry.
	auto frames_of = [&](char const* name) { return picture_of(s, *info->find_child_by_name(s, name)).frames; };

	auto* gauge = dynamic_cast<ui::factory_employment_icon*>(info->find_child_by_name(s, "employment_ratio"));
	ASSERT_NE(gauge, nullptr);
	// Starts at -1 so that frame 0 passes for an empty factory. After that each higher employment
	// has to give a higher frame than the one before.
	int32_t last = -1;
	for(float e : {0.0f, 0.35f, 0.71f, 1.0f}) {
		c.factory.primary_employment[f] = e;
		gauge->on_update(s);
		EXPECT_GT(gauge->frame, last) << e;
		EXPECT_LT(gauge->frame, frames_of("employment_ratio")) << e;
		last = gauge->frame;
	}
	// Employment of 3.0 is far above full. The gauge has to stop at a frame the sprite has instead
	// of scaling on past its end.
	c.factory.primary_employment[f] = 3.0f;
	gauge->on_update(s);
	EXPECT_LT(gauge->frame, frames_of("employment_ratio"));

	auto* priority = dynamic_cast<ui::factory_priority_button*>(info->find_child_by_name(s, "priority"));
	ASSERT_NE(priority, nullptr);
	std::vector<int32_t> seen;
	// p runs through the two flags as bits: 1 is low, 2 is high and 3 is both. No frame may
	// repeat, so the four priorities stay distinguishable.
	for(int32_t p = 0; p < 4; ++p) {
		c.factory.priority_high.set(f, (p & 2) != 0);
		c.factory.priority_low.set(f, (p & 1) != 0);
		priority->on_update(s);
		EXPECT_LT(priority->frame, frames_of("priority")) << p;
		EXPECT_EQ(std::count(seen.begin(), seen.end(), priority->frame), 0) << p;
		seen.push_back(priority->frame);
	}

	auto* subsidy = dynamic_cast<ui::factory_subsidise_button*>(info->find_child_by_name(s, "subsidise"));
	ASSERT_NE(subsidy, nullptr);
	c.factory.subsidized.set(f, false);
	subsidy->on_update(s);
	int32_t const plain = subsidy->frame;
	c.factory.subsidized.set(f, true);
	subsidy->on_update(s);
	EXPECT_NE(subsidy->frame, plain);
	// Checking the larger of the two frames covers both of them at once.
	EXPECT_LT(std::max(plain, subsidy->frame), frames_of("subsidise"));

	// One sprite, two buttons: reopen and close each on a frame of it, not the same one.
	ui::factory_reopen_button* reopen = nullptr;
	// The reopen button is found by its type, since it shares its place with the close button; the
	// close button comes from the entry's own pointer.
	for(int32_t i = 0; auto* e = info->child_at(i); ++i) {
		if(auto* r = dynamic_cast<ui::factory_reopen_button*>(e))
			reopen = r;
	}
	auto* close = dynamic_cast<ui::factory_close_button*>(info->close_button);
	ASSERT_TRUE(reopen && close);
	EXPECT_NE(reopen->frame, close->frame);
	EXPECT_LT(std::max(reopen->frame, close->frame), frames_of("open_close"));

	auto* income = dynamic_cast<ui::image*>(info->find_child_by_name(s, "income_icon"));
	ASSERT_NE(income, nullptr);
	// The vector still holds the priority frames. Left in place, they would count as repeats of
	// the income frames.
	seen.clear();
	// Zero is a case of its own beside gain and loss, so the icon needs three different frames.
	for(float profit : {5.0f, -5.0f, 0.0f}) {
		c.factory.full_profit[f] = profit;
		income->on_update(s);
		EXPECT_LT(income->frame, frames_of("income_icon")) << profit;
		EXPECT_EQ(std::count(seen.begin(), seen.end(), income->frame), 0) << profit;
		seen.push_back(income->frame);
	}

	// Every good's icon is a frame of the goods sprite the inputs and the output draw.
	info->on_update(s);
	// A good's icon number is used directly as a frame, so the largest icon number in the data has
	// to stay below the sprite's frame count. The output is checked against the same count because
	// it draws the same goods.
	int32_t const goods_frames = frames_of("input_0");
	for(auto g : c.commodity_range())
		EXPECT_LT(int32_t(c.commodity.icon[g]), goods_frames) << g.index();
	EXPECT_TRUE(info->inputs[0]->is_visible());
	EXPECT_EQ(frames_of("output"), goods_frames);

	// The state row's focus: none, then each focus, the frame of its icon number - 1 within the focus
	// picture's frames.
	auto* row = w.row_of(w.factory_state);
	ASSERT_NE(row, nullptr);
	auto* focus = dynamic_cast<ui::button*>(row->find_child_by_name(s, "state_focus"));
	ASSERT_NE(focus, nullptr);
	int32_t const focus_frames = picture_of(s, *focus).frames;
	EXPECT_TRUE(picture_of(s, *focus).path.ends_with("bramo_focus.dds"));
	c.state_instance.owner_focus[w.factory_state] = dcon::national_focus_id{};
	focus->on_update(s);
	EXPECT_EQ(focus->frame, 0);
	ASSERT_GT(c.national_focus_size(), 0u);
	for(auto nf : c.national_focus_range()) {
		c.state_instance.owner_focus[w.factory_state] = nf;
		focus->on_update(s);
		EXPECT_LT(focus->frame, focus_frames) << nf.index();
		// An icon number of 5 gives frame 4 and 1 gives frame 0. An icon of 0 would give -1, so it
		// is held at 0, the same frame as having no focus.
		EXPECT_EQ(focus->frame, std::max(int32_t(c.national_focus.icon[nf]) - 1, 0)) << nf.index();
	}
}

// The state row's buttons, the goods, pop projects and investment pages draw pictures of their
// own; the goods page's worker icons sit beside their figures, inside their 100 x 60.
TEST(factory_entry, the_rows_and_pages_around_the_entries_draw_their_own_pictures) {
	// Goes through the pictures outside the factory entry: the row's build button, the investment
	// pages, the project sort buttons, a goods filter, a project row and a goods entry. The pages
	// are not opened for this; their elements exist while hidden.
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	w.window->dispatch_update(s);
	auto* row = w.row_of(w.factory_state);
	ASSERT_NE(row, nullptr);
	// A missing parent or element gives a text that matches no picture, so the check fails with a
	// readable message instead of dereferencing null.
	auto path_of = [&](ui::element* parent, std::string_view name) {
		auto* e = parent ? parent->find_child_by_name(s, name) : nullptr;
		return e ? picture_of(s, *e).path : std::string("(no element)");
	};
	EXPECT_TRUE(path_of(row, "build_new_factory").ends_with("bramo_button_factory.dds")) << path_of(row, "build_new_factory");
	EXPECT_TRUE(path_of(w.child("invest_buttons"), "prod_investment_bg").ends_with("bramo_dark_bg.dds"));
	EXPECT_TRUE(path_of(w.child("invest_project_window"), "window_bg").ends_with("bramo_dark_bg.dds"))
		<< path_of(w.child("invest_project_window"), "window_bg");
	// The investment browser's flag: its overlay lies on it exactly, a frame for each of the four
	// standings the code shows (great, secondary, civilised, the rest).
	if(auto* browser = w.child("invest_buttons")) {
		auto* flag = browser->find_child_by_name(s, "country_flag");
		auto* overlay = browser->find_child_by_name(s, "country_flag_overlay");
		ASSERT_TRUE(flag && overlay);
		auto const picture = picture_of(s, *overlay);
		EXPECT_TRUE(picture.path.ends_with("bramo_nation_status.dds")) << picture.path;
		EXPECT_EQ(picture.frames, 4);
		auto const a = box_of(*flag);
		auto const b = box_of(*overlay);
		// Each box within the other means the same box, so the overlay neither leaves part of the
		// flag bare nor sticks out over its edge.
		EXPECT_TRUE(a.within(b) && b.within(a)) << "the overlay covers the flag and no more";
	} else {
		ADD_FAILURE() << "no investment browser";
	}
	for(auto name : {"sort_by_state", "sort_by_projects", "sort_by_completion", "sort_by_projecteers"})
		EXPECT_TRUE(path_of(w.window, name).ends_with("bramo_prod_" + std::string(name) + ".dds")) << name;

	// A good's filter: shown and filtered out on two frames of its own picture.
	auto* header = header_of(w);
	ASSERT_TRUE(header && header->grid && !header->grid->entries.empty());
	auto* filter = header->grid->entries[0];
	auto* mark = dynamic_cast<ui::image*>(filter->find_child_by_name(s, "filter_enabled"));
	auto* toggle = dynamic_cast<ui::button*>(filter->find_child_by_name(s, "filter_button"));
	ASSERT_TRUE(mark && toggle);
	auto const filter_picture = picture_of(s, *mark);
	EXPECT_TRUE(filter_picture.path.ends_with("bramo_prod_goods_filter.dds")) << filter_picture.path;
	// The frame is set in on_update, so the mark is updated before each reading, once with the
	// good shown and once after the press has filtered it out.
	mark->on_update(s);
	int32_t const shown = mark->frame;
	toggle->button_action(s);
	mark->on_update(s);
	EXPECT_NE(mark->frame, shown);
	EXPECT_LT(std::max(shown, mark->frame), filter_picture.frames);
	// The second press lets the good through again, so the checks after it see an unfiltered
	// window.
	toggle->button_action(s);
	if(auto* good = filter->find_child_by_name(s, "goods_type")) {
		EXPECT_TRUE(box_of(*good).within(box_of(*mark)));
	}

	auto* projects = dynamic_cast<ui::pop_project_listbox*>(w.child("project_listbox"));
	// No pop project was created, yet a row has to exist. The list therefore makes its row
	// elements whether or not there is anything to show in them.
	ASSERT_TRUE(projects && !projects->rows.empty());
	ui::element* project = projects->rows[0];
	EXPECT_TRUE(path_of(project, "state_bg").ends_with("bramo_dark_bg.dds"));
	EXPECT_TRUE(path_of(project, "pop_icon").ends_with("bramo_pop_types.dds"));
	EXPECT_TRUE(path_of(project, "invest_project").ends_with("bramo_prod_invest_project.dds"));

	auto const& goods = w.window->goods_group;
	ui::goods_production_entry* entry = nullptr;
	// The group also contains category headers. The cast turns those into null, so the loop keeps
	// looking until it has the first goods entry.
	for(auto* e : goods) {
		if(!entry)
			entry = dynamic_cast<ui::goods_production_entry*>(e);
	}
	ASSERT_NE(entry, nullptr);
	entry_box const whole{0, 0, entry->base_data.size_x, entry->base_data.size_y};
	struct beside {
		char const* icon;
		std::string_view picture;
		char const* figure; // the text the icon stands before
	};
	beside const pairs[] = {{"pop_factory", "bramo_pop_types", "output"}, {"pop_factory2", "bramo_pop_types", "output2"},
		{"prod_producing_not_total", "bramo_prod_not_produced", "output_total"}};
	std::vector<entry_box> placed;
	// Added without an assertion of its own. If the icon were missing, the count of 7 below, one
	// good plus three icons and three figures, would show it.
	if(auto* good = entry->find_child_by_name(s, "output_factory"))
		placed.push_back(box_of(*good));
	for(auto const& p : pairs) {
		auto* icon = entry->find_child_by_name(s, p.icon);
		auto* figure = entry->find_child_by_name(s, p.figure);
		ASSERT_TRUE(icon && figure) << p.icon;
		EXPECT_TRUE(picture_of(s, *icon).path.ends_with(std::string(p.picture) + ".dds")) << p.icon;
		EXPECT_EQ(icon->base_data.size_x, 16) << p.icon;
		EXPECT_EQ(icon->base_data.size_y, 16) << p.icon;
		auto const a = box_of(*icon);
		auto const b = box_of(*figure);
		EXPECT_TRUE(a.within(whole) && b.within(whole)) << p.icon;
		// The icon has to end before its figure begins, and the next check wants their heights to
		// overlap, so the two read as one line.
		EXPECT_LE(a.x1, b.x0) << p.icon;
		EXPECT_TRUE(a.y0 < b.y1 && b.y0 < a.y1) << p.icon << " is not on its figure's line";
		placed.push_back(a);
		placed.push_back(b);
	}
	ASSERT_EQ(placed.size(), 7u);
	for(size_t i = 0; i < placed.size(); ++i)
		for(size_t j = i + 1; j < placed.size(); ++j)
			EXPECT_FALSE(placed[i].meets(placed[j])) << i << " covers " << j;
}

// Checks that the pressed look of a tab comes from the window's current page, and that a sort key
// sent from the factories page is also taken by the hidden investment list.
TEST(production_header, tabs_follow_the_shown_page_and_sort_keys_reach_the_hidden_list) {
	production_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto tab = [&](std::string_view name) {
		auto* t = dynamic_cast<ui::production_tab_button*>(w.child(name));
		// An EXPECT, because a fatal assertion returns without a value and cannot be used in a
		// lambda that returns a pointer. The caller asserts the two pointers instead.
		EXPECT_NE(t, nullptr) << name;
		return t;
	};
	auto* factories = tab("tab_factories");
	auto* invest = tab("tab_invest");
	ASSERT_TRUE(factories && invest);
	EXPECT_TRUE(factories->is_active(s));
	EXPECT_FALSE(invest->is_active(s));
	// Pressing the tab of the page already shown must leave it pressed; a tab is not a switch that
	// turns off again.
	factories->button_action(s);
	EXPECT_EQ(w.window->current_tab, ui::production_tab::factories);
	EXPECT_TRUE(factories->is_active(s));
	// The pressed tab follows the page whoever changed it: here the opening of a nation's page.
	dcon::nation_id other;
	for(auto n : s.container.nation_range())
		if(n != s.local_player_nation)
			other = n;
	ui::typed_payload open(ui::open_foreign_investment{other});
	(void)w.window->on_message(s, open);
	// Neither tab was pressed and no update has run since the message, so is_active has to ask the
	// window instead of remembering the last press.
	EXPECT_TRUE(invest->is_active(s));
	EXPECT_FALSE(factories->is_active(s));
	EXPECT_EQ(invest->click_sound(s, 0, 0), ui::click_sound::subtab);

	// The two worker columns share a tooltip, not a key; a key sent while the investment list is
	// hidden becomes its key all the same.
	factories->button_action(s);
	ASSERT_FALSE(w.window->invest_state_list->is_visible());
	auto* pops = dynamic_cast<ui::pop_sort_buttons_window*>(w.child("pop_sort_buttons"));
	ASSERT_TRUE(pops && pops->buttons.size() == 3);
	// Equal tooltips mean the two columns cannot be told apart by text. The order each button
	// holds is what decides the sorting, and the next two lines check that it differs.
	EXPECT_EQ(pops->buttons[0]->tooltip, pops->buttons[1]->tooltip);
	EXPECT_EQ(pops->buttons[0]->order, ui::production_order::primary_workers);
	EXPECT_EQ(pops->buttons[1]->order, ui::production_order::secondary_workers);
	pops->buttons[1]->button_action(s);
	// Both lists take the key although the investment list is hidden, so it is already sorted by
	// it when its page is opened.
	EXPECT_EQ(w.window->invest_state_list->sort_order, ui::production_order::secondary_workers);
	EXPECT_EQ(w.window->state_list->sort_order, ui::production_order::secondary_workers);
}

} // namespace

} // namespace production_test

namespace production_test {

namespace {

// Replays the layout with its own x and y and takes the group's elements one by one, so a missing,
// extra or misplaced element shows up at once. The expected order is by category, and by commodity
// index within a category.
TEST(goods_production, goods_are_laid_out_by_category_and_wrap_at_the_window_width) {
	production_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto* tab = dynamic_cast<ui::button*>(w.child("tab_goodsproduction"));
	ASSERT_NE(tab, nullptr);
	tab->button_action(s);
	auto const& group = w.window->goods_group;
	ASSERT_FALSE(group.empty());
	// Walk the group as the layout made it: a header, then its goods; the first good never shown.
	int32_t x = 33;
	int32_t y = 50;
	size_t i = 0;
	size_t goods = 0;
	for(uint8_t g = 0; g < 5; ++g) {
		std::vector<dcon::commodity_id> of;
		// Starts at 1, because the commodity at index 0 has no entry on the page.
		for(uint32_t k = 1; k < c.commodity_size(); ++k) {
			if(c.commodity.commodity_group[dcon::commodity_id::from_index(k)] == g)
				of.push_back(dcon::commodity_id::from_index(k));
		}
		// A category without goods gets no header either and takes no height, so i and y stay as
		// they are.
		if(of.empty())
			continue;
		ASSERT_LT(i, group.size());
		auto* header = dynamic_cast<ui::goods_category_header*>(group[i++]);
		ASSERT_NE(header, nullptr) << int(g);
		EXPECT_EQ(header->base_data.position_y, y);
		EXPECT_TRUE(header->is_visible());
		y += 20;
		x = 33;
		for(auto k : of) {
			ASSERT_LT(i, group.size());
			auto* entry = dynamic_cast<ui::goods_production_entry*>(group[i++]);
			ASSERT_NE(entry, nullptr);
			EXPECT_EQ(entry->good, k);
			EXPECT_EQ(entry->base_data.position_x, x);
			EXPECT_EQ(entry->base_data.position_y, y);
			// Nobody makes it: the marker instead of the supply.
			bool const made = c.commodity.total_production[k] > 0.0f;
			EXPECT_EQ(entry->supply->is_visible(), made);
			// Exactly one of the two is visible, depending on whether world production of the good
			// is above zero.
			EXPECT_EQ(entry->none_made->is_visible(), !made);
			x += 100;
			if(x + 100 >= 1000) {
				x = 33;
				y += 60;
			}
			++goods;
		}
		// Closes a line that is partly filled. When the last entry has just completed a line, x is
		// back at 33 and y has already moved, so adding 60 again would leave a gap before the next
		// header.
		if(x > 33)
			y += 60;
	}
	// Every element of the group has been matched; anything left over would mean an entry the
	// layout should not have made.
	EXPECT_EQ(i, group.size());
	EXPECT_GT(goods, 0u);
	// An RGO good counts the RGO workers of all the player's provinces.
	auto const n = s.local_player_nation;
	float rgo = 0.0f;
	// Each ownership record's id is turned into the id of the province it stands for, so the sum
	// runs over the provinces the player owns, whatever good each of them produces.
	for(auto po : c.province_ownership_of_nation(n))
		rgo += c.province.rgo_employment[dcon::province_id(po)];
	for(auto k : c.commodity_range()) {
		if(k.index() > 0 && c.commodity.rgo_amount[k] > 0.0f) {
			// The same total is expected for every RGO good. The workers are not divided by the
			// good their province extracts.
			EXPECT_FLOAT_EQ(ui::goods_workers(s, n, k), rgo);
		}
	}
	w.window->show_tab(s, ui::production_tab::factories);
	EXPECT_FALSE(group.front()->is_visible());
}

} // namespace

} // namespace production_test

namespace production_test {

namespace {

// Sets up a province building and two factories, one of them an ordinary construction, and checks
// the collected list, the cost of the factory project and the rows of the page.
TEST(pop_projects, factories_first_then_province_buildings_with_their_goods) {
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	dcon::factory_type_id type;
	for(auto t : c.factory_type_range())
		type = t;
	ASSERT_TRUE(type);
	auto const province = c.state_instance.capital[w.factory_state];
	// The province building is created first so that its second place in the list proves an
	// ordering by kind and not by creation.
	auto const building = c.create_province_building_construction(province, n);
	c.province_building_construction.is_pop_project.set(building, true);
	// This construction is never marked as a pop project. It must not appear, which is why two
	// items are expected from three constructions.
	auto const ordered = c.create_state_building_construction(w.factory_state, n);
	c.state_building_construction.type[ordered] = type;
	auto const project = c.create_state_building_construction(w.factory_state, n);
	c.state_building_construction.type[project] = type;
	c.state_building_construction.is_pop_project.set(project, true);
	std::vector<ui::pop_project_item> items;
	ui::pop_project_items(s, n, items);
	ASSERT_EQ(items.size(), 2u);
	EXPECT_EQ(items[0], (ui::pop_project_item{uint16_t(project.value), ui::pop_project_kind::state_building}));
	EXPECT_EQ(items[1], (ui::pop_project_item{uint16_t(building.value), ui::pop_project_kind::province_building}));
	// A cost with a gap: entries for the used slots only, in slot order; nothing bought spends 0.
	auto& costs = c.factory_type.construction_costs[type];
	costs = economy::commodity_set{};
	auto const a = dcon::commodity_id::from_index(1);
	auto const b = dcon::commodity_id::from_index(2);
	// Slots 0 and 3 are used and 1 and 2 left empty. A reader that stopped at the first empty slot
	// would find one good instead of two.
	costs.commodity_type[0] = uint8_t(a.value);
	costs.commodity_amounts[0] = 10.0f;
	costs.commodity_type[3] = uint8_t(b.value);
	costs.commodity_amounts[3] = 4.0f;
	c.state_building_construction.purchased_goods[project] = economy::commodity_set{};
	ui::pop_project_cost cost;
	ui::pop_project_goods(s, items[0], cost);
	ASSERT_EQ(cost.goods.size(), 2u);
	EXPECT_EQ(cost.goods[0].commodity, a);
	EXPECT_EQ(cost.goods[1].commodity, b);
	EXPECT_EQ(cost.goods[0].purchased, 0.0f);
	EXPECT_EQ(cost.spent, 0.0f);
	// The player's owner-cost modifier counts as at least 0.1, times one plus the cost modifier.
	float const owner = nations::national_modifier(s, n, sys::national_mod_offsets::factory_owner_cost);
	float const extra = nations::national_modifier(s, n, sys::national_mod_offsets::factory_cost);
	// With no owner-cost modifier and no cost modifier, 10 units come to 10 x 0.1 x 1 = 1. An
	// owner cost of 0.8 would give 8, as the lower bound of 0.1 then has no effect.
	EXPECT_FLOAT_EQ(cost.goods[0].needed, 10.0f * std::max(owner, 0.1f) * (1.0f + extra));
	// The page lists them in its rows, the factory's row with its good's icon and no rail image.
	auto* tab = dynamic_cast<ui::button*>(w.child("tab_popprojects"));
	ASSERT_NE(tab, nullptr);
	tab->button_action(s);
	auto* list = dynamic_cast<ui::pop_project_listbox*>(w.child("project_listbox"));
	ASSERT_NE(list, nullptr);
	EXPECT_TRUE(list->is_visible());
	ASSERT_GE(list->rows.size(), 2u);
	EXPECT_EQ(list->rows[0]->content, items[0]);
	EXPECT_TRUE(list->rows[0]->icon->is_visible());
	EXPECT_FALSE(list->rows[0]->infra->is_visible());
	EXPECT_TRUE(list->rows[1]->infra->is_visible());
	// The province building's row answers with a state too. It was placed in the capital of
	// factory_state, so that is the state expected.
	EXPECT_EQ(ui::query_up<dcon::state_instance_id>(s, list->rows[1]->name), w.factory_state);
	ASSERT_NE(list->rows[0]->goods, nullptr);
	EXPECT_EQ(list->rows[0]->goods->contents.size(), 2u);
}

} // namespace

} // namespace production_test

namespace production_test {

namespace {

// Opens the window at the player's state, chooses a type from the list and orders it twice, once
// with shift and once without. The last part executes one command to show that it is accepted by
// the game.
TEST(build_factory, a_factory_is_chosen_and_built_in_the_selected_state) {
	production_world w(false);
	ASSERT_TRUE(w && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	(void)ui::open_window_with(s, ui::window_id::production, ui::production_at_state{w.factory_state});
	auto* window = ui::production_window_of(s);
	ASSERT_NE(window, nullptr);
	auto* build = dynamic_cast<ui::build_factory_window*>(window->build_window);
	ASSERT_NE(build, nullptr);
	EXPECT_TRUE(build->is_visible());
	ASSERT_NE(build->list, nullptr);
	auto const& types = build->list->items;
	ASSERT_EQ(types.size(), size_t(c.factory_type_size()));
	// Buildable types before the others.
	auto const n = s.local_player_nation;
	// The same test the game applies to the command, asked without posting anything. It gives the
	// expected split of the list independently of how the window sorts it.
	auto can = [&](dcon::factory_type_id t) {
		return command::can_begin_factory_building_construction(s, n, command::factory_building_data{w.factory_state, t, 0, 0});
	};
	// Turns true at the first type that cannot be built. A buildable type found after that means
	// the two groups are mixed.
	bool past_buildable = false;
	dcon::factory_type_id buildable_type;
	for(auto t : types) {
		if(can(t)) {
			EXPECT_FALSE(past_buildable);
			if(!buildable_type)
				buildable_type = t;
		} else {
			past_buildable = true;
		}
	}
	ASSERT_TRUE(buildable_type) << "no factory type may be built in the fixture state";
	// A row's button chooses its type; the details follow.
	ui::factory_type_row* row = nullptr;
	// Rows exist for the visible part of the list alone. The first buildable type heads the sorted
	// list, so it should be among them without scrolling.
	for(auto* r : build->list->rows) {
		if(r->is_visible() && r->content == buildable_type)
			row = r;
	}
	ASSERT_NE(row, nullptr);
	auto* pick = dynamic_cast<ui::button*>(row->find_child_by_name(s, "bg"));
	ASSERT_NE(pick, nullptr);
	// The button is (139 + 21) x 2 = 320 wide.
	EXPECT_EQ(pick->base_data.size_x, (139 + 21) * 2);
	EXPECT_EQ(pick->base_data.size_y, 30);
	pick->button_action(s);
	EXPECT_EQ(build->selected, buildable_type);
	auto* name = dynamic_cast<ui::simple_text*>(build->find_child_by_name(s, "building_name"));
	ASSERT_NE(name, nullptr);
	EXPECT_EQ(name->text, text::key_to_plain_string(s, c.factory_type.name[buildable_type]));
	// input_-1_amount is no input slot: a plain element.
	EXPECT_EQ(dynamic_cast<ui::factory_type_row*>(build->find_child_by_name(s, "input_-1_amount")), nullptr);
	// Shift posts and keeps the window; a plain click posts and closes it.
	auto* order = dynamic_cast<ui::build_factory_button*>(build->find_child_by_name(s, "build"));
	ASSERT_NE(order, nullptr);
	// The disabled flag is worked out in on_update, so the button is updated after the type was
	// chosen and before it is read or pressed.
	order->on_update(s);
	ASSERT_FALSE(order->disabled);
	(void)take_posts(s);
	order->button_shift_action(s);
	EXPECT_TRUE(build->is_visible());
	order->button_action(s);
	EXPECT_FALSE(build->is_visible());
	auto const posts = take_posts(s);
	// One post from the shift click and one from the plain click, in that order; posts[1] is the
	// one that also closed the window.
	ASSERT_EQ(posts.size(), 2u);
	EXPECT_EQ(posts[1].type, uint8_t(command::command_type::begin_factory_building_construction));
	auto const d = command::payload_of<command::factory_building_data>(posts[1]);
	EXPECT_EQ(d.location, w.factory_state);
	EXPECT_EQ(d.type, buildable_type);
	EXPECT_EQ(d.is_upgrade, 0);
	// Run on the game thread, the state has the construction.
	size_t const before = c.state_building_construction_of_state(w.factory_state).size();
	command::execute_command(s, posts[1]);
	EXPECT_EQ(c.state_building_construction_of_state(w.factory_state).size(), before + 1);
}

} // namespace

} // namespace production_test

namespace production_test {

namespace {

// Records the tooltip of a factory type at two dates and for a state that does not exist, and
// compares the lines by position.
TEST(build_factory, the_type_tooltip_lists_inputs_and_counts_the_bonuses_met_in_the_state) {
	production_world w(false);
	ASSERT_TRUE(w && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	dcon::factory_type_id mill;
	for(auto t : c.factory_type_range())
		if(c.factory_type.bonus_trigger[t][0])
			mill = t;
	ASSERT_TRUE(mill) << "the fixture has a factory type with a bonus";
	// Sets the world's date and leaves it there. The starting date is written back at the end of
	// the test.
	auto lines_at = [&](sys::date d, dcon::state_instance_id st, bool recommended) {
		s.current_date = d;
		text::layout l;
		text::layout_parameters p;
		p.right = 800;
		p.bottom = 4000;
		test_support::layout_lines writer(s, l, p);
		ui::factory_type_tooltip(s, writer, mill, st, recommended);
		return writer.lines;
	};
	auto const start = s.current_date;
	auto const before = lines_at(start, w.factory_state, false);
	// Workforce, the inputs heading, one line per input, the bonus with its condition, the total.
	auto const& inputs = c.factory_type.inputs[mill];
	std::vector<std::string> goods_lines;
	for(uint32_t k = 0; k < economy::commodity_set::set_size; ++k) {
		// An empty input slot gives an invalid id and is skipped, so goods_lines holds the used
		// inputs in slot order, each as price times amount.
		auto const g = dcon::commodity_id(dcon::commodity_id::value_base_t(inputs.commodity_type[k]));
		if(!g)
			continue;
		float const price = c.commodity.current_price[g];
		goods_lines.push_back(text::format_money(price * inputs.commodity_amounts[k]));
	}
	ASSERT_EQ(goods_lines.size(), 2u);
	ASSERT_GE(before.size(), 6u);
	EXPECT_NE(before[0].find("10000"), std::string::npos) << before[0];
	for(size_t k = 0; k < goods_lines.size(); ++k)
		EXPECT_NE(before[2 + k].find("= " + goods_lines[k]), std::string::npos) << before[2 + k];
	EXPECT_NE(before[4].find("0.250"), std::string::npos) << before[4];
	// The fixture's bonus holds from 1840: not yet at the start, then it lowers the total.
	EXPECT_EQ(before.back(), "0|Total bonus: 0.000");
	// 365 x 6 = 2190 days on, the condition holds and its 0.250 is taken off the total. Passing
	// true puts the recommendation in front, which moves the other lines down by one, so this run
	// looks at the first and last lines only.
	auto const later = lines_at(start + 365 * 6, w.factory_state, true);
	EXPECT_EQ(later.front(), "0|Recommended");
	EXPECT_EQ(later.back(), "0|Total bonus: -0.250");
	// A state past the states there are has no owner to test the condition with.
	auto const nowhere = lines_at(start + 365 * 6, dcon::state_instance_id(uint16_t(c.state_instance_size() + 5)), false);
	EXPECT_EQ(nowhere.back(), "0|Total bonus: 0.000");
	s.current_date = start;
}

// Presses the controls of an open factory and reads their commands, then closes the factory in the
// data and does the same with the reopen button.
TEST(factory_controls, priority_subsidy_close_and_reopen_post_their_commands) {
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	// Adds the three rule bits the controls depend on and keeps the nation's other rules.
	c.nation.combined_issue_rules[n] |= 0x8u | 0x10u | 0x20u;
	dcon::factory_id f;
	for(auto x : c.factory_range())
		f = x;
	c.factory.priority_high.set(f, true);
	c.factory.priority_low.set(f, true);
	c.factory.subsidized.set(f, false);
	// A production scale of 1 makes the factory count as open; setting it to 0 further down makes
	// it closed. The update after each change lets the buttons take it up.
	c.factory.production_scale[f] = 1.0f;
	w.window->dispatch_update(s);
	auto* row = w.row_of(w.factory_state);
	ASSERT_NE(row, nullptr);
	auto* bounds = dynamic_cast<ui::factory_info_bounds*>(row->find_child_by_name(s, "factory_info_bounds"));
	ASSERT_TRUE(bounds && !bounds->infos.empty());
	auto* info = bounds->infos[0];
	auto* priority = dynamic_cast<ui::factory_priority_button*>(info->find_child_by_name(s, "priority"));
	auto* subsidise = dynamic_cast<ui::factory_subsidise_button*>(info->find_child_by_name(s, "subsidise"));
	auto* close = dynamic_cast<ui::factory_close_button*>(info->close_button);
	ASSERT_TRUE(priority && subsidise && close);
	EXPECT_EQ(priority->frame, 3);
	EXPECT_TRUE(close->shown);
	EXPECT_TRUE(close->is_visible());
	(void)take_posts(s);
	// The commands are taken but not executed between the presses, so each button starts from the
	// same factory: the second post still carries priority 3 although the first asked for 0.
	priority->button_action(s);
	subsidise->button_action(s);
	close->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 3u);
	auto const next = command::payload_of<command::factory_settings_data>(posts[0]);
	EXPECT_EQ(next.priority, 0); // 3 wraps to 0
	EXPECT_EQ(next.subsidized, 0);
	auto const subsidy = command::payload_of<command::factory_settings_data>(posts[1]);
	EXPECT_EQ(subsidy.priority, 3);
	EXPECT_EQ(subsidy.subsidized, 1);
	EXPECT_EQ(posts[2].type, uint8_t(command::command_type::delete_factory));
	// A closed factory: the close button gives way to the reopen button under it.
	c.factory.production_scale[f] = 0.0f;
	w.window->dispatch_update(s);
	EXPECT_FALSE(close->shown);
	// Hiding the picture is not enough. The close button has to let the click pass as well, or it
	// would keep it from the reopen button lying beneath.
	EXPECT_EQ(close->test_mouse(s, 1, 1, ui::mouse_probe::click), ui::message_result::unseen);
	ui::factory_reopen_button* reopen = nullptr;
	for(int32_t i = 0; auto* e = info->child_at(i); ++i) {
		if(auto* r = dynamic_cast<ui::factory_reopen_button*>(e))
			reopen = r;
	}
	ASSERT_NE(reopen, nullptr);
	EXPECT_TRUE(reopen->is_visible());
	reopen->button_action(s);
	auto const again = take_posts(s);
	ASSERT_EQ(again.size(), 1u);
	// Reopening is sent as a settings command with the subsidy switched on, not as a command of
	// its own.
	EXPECT_EQ(command::payload_of<command::factory_settings_data>(again[0]).subsidized, 1);
}

// Reads the tooltips under three sets of rules, then the worker counts, and finally looks at the
// same factory as another player through the investment page.
TEST(factory_controls, tooltips_follow_the_rules_and_stay_empty_on_another_nations_page) {
	production_world w;
	ASSERT_TRUE(w && w.window && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	dcon::factory_id f;
	for(auto x : c.factory_range())
		f = x;
	c.factory.subsidized.set(f, false);
	c.factory.level[f] = 2;
	c.factory.primary_employment[f] = 0.5f;
	c.factory.secondary_employment[f] = 0.25f;
	w.window->dispatch_update(s);
	auto* row = w.row_of(w.factory_state);
	ASSERT_NE(row, nullptr);
	auto* bounds = dynamic_cast<ui::factory_info_bounds*>(row->find_child_by_name(s, "factory_info_bounds"));
	ASSERT_TRUE(bounds && !bounds->infos.empty());
	auto* info = bounds->infos[0];
	auto* priority = dynamic_cast<ui::factory_priority_button*>(info->find_child_by_name(s, "priority"));
	auto* subsidise = dynamic_cast<ui::factory_subsidise_button*>(info->find_child_by_name(s, "subsidise"));
	auto* upgrade = dynamic_cast<ui::factory_upgrade_button*>(info->find_child_by_name(s, "upgrade"));
	auto* employment = dynamic_cast<ui::factory_employment_icon*>(info->find_child_by_name(s, "employment_ratio"));
	ASSERT_TRUE(priority && subsidise && upgrade && employment);
	auto has = [](std::string const& text, std::string_view part) { return text.find(part) != std::string::npos; };
	// A line is found by the text of its key (the game's, else the program's).
	auto has_key = [&](std::string const& text, std::string_view key) { return has(text, text::key_name_to_plain_string(s, key)); };

	// The rules decide which lines the priority and subsidy buttons explain themselves with.
	struct rules_case {
		uint32_t rules;
		bool subsidised;
		std::vector<std::string_view> priority_keys, subsidy_keys;
	};
	// The third case has no rule at all but a subsidised factory: the tooltip then offers to
	// cancel the subsidy and mentions neither permission nor refusal, as the checks after the keys
	// confirm.
	rules_case const cases[] = {
		{0x10u | 0x20u, false, {"production_allowed_to_change_prio_tooltip", "production_prio_factory_desc_tooltip"},
			{"production_allowed_to_subsidise_tooltip", "production_subsidies_desc"}},
		{0u, false, {"production_not_allowed_to_change_prio_tooltip", "cant_prioritize_explanation"},
			{"production_not_allowed_to_subsidise_tooltip", "cant_subsidize_explanation", "production_subsidies_desc"}},
		{0u, true, {"cant_prioritize_explanation"}, {"production_cancel_subsidies", "production_subsidies_desc"}},
	};
	uint32_t const rules = c.nation.combined_issue_rules[n];
	for(auto const& k : cases) {
		// Clears the two bits under test and sets those of the case, so the remaining rules stay
		// as the fixture has them. The subsidy flag and the rules are both read through the update
		// that follows.
		c.nation.combined_issue_rules[n] = (rules & ~0x30u) | k.rules;
		c.factory.subsidized.set(f, k.subsidised);
		w.window->dispatch_update(s);
		auto const p = test_support::tooltip_of(s, *priority);
		for(auto key : k.priority_keys)
			EXPECT_TRUE(has_key(p, key)) << key << " in " << p;
		auto const sub = test_support::tooltip_of(s, *subsidise);
		for(auto key : k.subsidy_keys)
			EXPECT_TRUE(has_key(sub, key)) << key << " in " << sub;
		if(k.subsidised) {
			EXPECT_FALSE(has_key(sub, "production_allowed_to_subsidise_tooltip")) << sub;
			EXPECT_FALSE(has_key(sub, "production_not_allowed_to_subsidise_tooltip")) << sub;
		} else {
			EXPECT_FALSE(has_key(sub, "production_cancel_subsidies")) << sub;
		}
	}
	c.nation.combined_issue_rules[n] = rules;

	// Workers of two levels: 20000 places, four fifths for the primary type.
	auto const workers = test_support::tooltip_of(s, *employment);
	float const share = s.economy_definitions.craftsmen_fraction;
	float const places = 2.0f * s.defines.bramo_factory_per_level_employment;
	// Employed and available places are both rounded up. With 20000 places and a primary share of
	// 0.8, half employment reads 8000 / 16000, and a quarter of the secondary places reads 1000 /
	// 4000.
	auto counts = [](float employed, float of) {
		return ": " + std::to_string(int64_t(std::ceil(employed))) + " / " + std::to_string(int64_t(std::ceil(of)));
	};
	EXPECT_TRUE(has(workers, counts(places * 0.5f * share, places * share))) << workers;
	EXPECT_TRUE(has(workers, counts(places * 0.25f * (1.0f - share), places * (1.0f - share)))) << workers;

	// The player's own upgrade asks the expansion rule; another nation's page the investment
	// conditions, and there the player's controls explain nothing.
	auto const own = test_support::tooltip_of(s, *upgrade);
	EXPECT_TRUE(has_key(own, "factory_upgrade_condition_8")) << own;
	EXPECT_FALSE(has_key(own, "factory_upgrade_condition_4")) << own;
	dcon::nation_id other;
	for(auto x : c.nation_range())
		if(x != n)
			other = x;
	// Another player looking at the owner's page.
	s.local_player_nation = other;
	ui::typed_payload as_other(ui::open_foreign_investment{n});
	(void)w.window->on_message(s, as_other);
	w.window->dispatch_update(s);
	ui::factory_info* foreign_info = nullptr;
	// The investment list has rows of its own, so the slot must be looked up again; the info used
	// above belongs to the player's list.
	for(auto* r : w.window->invest_state_list->rows) {
		if(!r->is_visible() || r->content != w.factory_state)
			continue;
		auto* b = dynamic_cast<ui::factory_info_bounds*>(r->find_child_by_name(s, "factory_info_bounds"));
		if(b && !b->infos.empty())
			foreign_info = b->infos[0];
	}
	ASSERT_NE(foreign_info, nullptr);
	auto* foreign_upgrade = foreign_info->find_child_by_name(s, "upgrade");
	auto* foreign_priority = foreign_info->find_child_by_name(s, "priority");
	auto* foreign_subsidise = foreign_info->find_child_by_name(s, "subsidise");
	ASSERT_TRUE(foreign_upgrade && foreign_priority && foreign_subsidise);
	auto const foreign = test_support::tooltip_of(s, *foreign_upgrade);
	// All four investment conditions are listed on the foreign page, while condition 8, which the
	// owner saw, is gone. The two tooltips therefore share the button but not their lines.
	for(auto key : {"factory_upgrade_condition_4", "factory_upgrade_condition_5", "factory_upgrade_condition_6", "factory_upgrade_condition_7"})
		EXPECT_TRUE(has_key(foreign, key)) << key << " in " << foreign;
	EXPECT_FALSE(has_key(foreign, "factory_upgrade_condition_8"));
	EXPECT_EQ(test_support::tooltip_of(s, *foreign_priority), "");
	EXPECT_EQ(test_support::tooltip_of(s, *foreign_subsidise), "");
	s.local_player_nation = n;
}

// Computes the expected figures with the same economy function the day uses and compares them with
// recorded lines, first for a running factory and then for a mobilised nation.
TEST(factory_controls, the_statistics_tooltip_uses_the_days_figures_and_mobilisation_stops_them) {
	production_world w;
	ASSERT_TRUE(w && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	dcon::factory_id f;
	for(auto x : c.factory_range())
		f = x;
	ASSERT_TRUE(f);
	auto const p = c.factory_get_province(f);
	auto const n = c.province_ownership.nation[p];
	c.factory.level[f] = 2;
	c.factory.primary_employment[f] = 1.0f;
	c.factory.secondary_employment[f] = 0.5f;
	c.factory.production_scale[f] = 0.5f;
	auto lines = [&] {
		text::layout l;
		text::layout_parameters lp;
		lp.right = 800;
		lp.bottom = 4000;
		test_support::layout_lines writer(s, l, lp);
		ui::factory_stats_tooltip(s, writer, f);
		return writer.lines;
	};
	// Supplies what the figures depend on: the factory's owner, province and state, the minimum
	// wage factor from the owner's modifier, and whether the province is controlled by someone
	// other than its owner.
	auto figures = [&] {
		return economy::factory_day_figures(s, f, n, p, c.province.state_membership[p], 1.0f,
			economy::pop_min_wage_factor(s, n, nations::national_modifier(s, n, sys::national_mod_offsets::minimum_wage)),
			c.province_control.nation[p] != n);
	};
	auto const x = figures();
	// Level 2 at half production scale asks for 2 x 0.5 = 1 unit of scale, and the day's maximum
	// may lower that further. Every expected amount below is multiplied by this scale.
	float const scale = std::min(x.max_scale, 2.0f * 0.5f);
	ASSERT_GT(scale, 0.0f);
	auto const running = lines();
	// The output row: the day's output per unit of scale times the scale, with its value.
	auto const output = c.factory_type.output[c.factory.building_type[f]];
	float const produced = x.output_per_unit * scale;
	auto const output_row = text::key_to_plain_string(s, c.commodity.name[output]) + " " + text::format_float(produced, 2) + " " +
		text::format_money(produced * c.nation.effective_prices.get(n, output));
	EXPECT_NE(std::find(running.begin(), running.end(), "0|" + output_row), running.end()) << output_row;
	// The owners aim at the margin times every expense above it.
	auto const row_of = [&](std::string_view key) { return "0|" + text::key_name_to_plain_string(s, key); };
	// rfind with position 0 can match at the start alone, so this finds the line by its label
	// whatever amount follows. The amount is then compared in full, with wages written as a
	// negative sum.
	auto const wage_row = std::find_if(running.begin(), running.end(), [&](auto const& l) { return l.rfind(row_of("factory_stats_wage"), 0) == 0; });
	ASSERT_NE(wage_row, running.end());
	EXPECT_EQ(*wage_row, row_of("factory_stats_wage") + " " + text::format_money(-x.wage_per_unit * scale));

	// Mobilised with size x impact at 1.2: nothing is used, paid or made.
	c.nation.is_mobilized.set(n, true);
	// Size 1.0 times impact 1.2 gives 1.2, more than the whole workforce, so production has to
	// stop at zero and not turn negative.
	c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::mobilization_impact))) = 1.2f;
	c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::mobilisation_size))) = 1.0f;
	auto const stopped = lines();
	EXPECT_EQ(std::find(stopped.begin(), stopped.end(), "0|" + output_row), stopped.end());
	auto const zero = text::format_money(0.0f);
	// Counts the matching rows so the zero check cannot pass by finding none: wage, expenses and
	// desired income must each still be listed.
	int32_t money_rows = 0;
	for(auto const& l : stopped) {
		if(l.rfind(row_of("factory_stats_wage"), 0) == 0 || l.rfind(row_of("factory_stats_expenses"), 0) == 0 ||
			l.rfind(row_of("factory_stats_desired_income"), 0) == 0) {
			EXPECT_NE(l.find(zero), std::string::npos) << l;
			++money_rows;
		}
	}
	EXPECT_EQ(money_rows, 3);
	c.nation.is_mobilized.set(n, false);
	// A construction slot (no factory) writes nothing.
	text::layout l;
	text::layout_parameters lp;
	test_support::layout_lines writer(s, l, lp);
	ui::factory_stats_tooltip(s, writer, dcon::factory_id{});
	EXPECT_TRUE(writer.lines.empty());
}

// Gives a construction three times the goods it needs and reads the tooltip under three ways of
// paying, then asks about a type the state is not building.
TEST(factory_controls, construction_goods_show_bought_against_needed_at_the_builders_cost) {
	production_world w(false);
	ASSERT_TRUE(w && w.factory_state);
	auto& s = w.s();
	auto& c = s.container;
	auto const n = s.local_player_nation;
	dcon::factory_type_id t;
	for(auto x : c.factory_type_range())
		if(c.factory_type.construction_costs[x].commodity_type[0] != 0)
			t = x;
	ASSERT_TRUE(t) << "a fixture factory type with construction goods";
	auto const k = c.create_state_building_construction(w.factory_state, n);
	c.state_building_construction.type[k] = t;
	auto const& costs = c.factory_type.construction_costs[t];
	float const need = costs.commodity_amounts[0];
	// Buying 3 x need exceeds each needed amount in the table, the largest being 1.5 x need, so
	// the clamped and unclamped results cannot be confused.
	c.state_building_construction.purchased_goods[k].commodity_amounts[0] = 3.0f * need; // more than needed
	auto lines = [&](bool clamped) {
		text::layout l;
		text::layout_parameters p;
		p.right = 800;
		p.bottom = 4000;
		test_support::layout_lines writer(s, l, p);
		ui::construction_goods_tooltip(s, writer, w.factory_state, t, clamped);
		return writer.lines;
	};
	auto const g = dcon::commodity_id(dcon::commodity_id::value_base_t(costs.commodity_type[0]));
	auto const name = text::key_to_plain_string(s, c.commodity.name[g]);
	struct cost_case {
		bool pop_project;
		float efficiency, owner_cost;
		bool clamped;
		float factor; // of the type's amount
	};
	// An efficiency of 0.5 gives the government 2 - 0.5 = 1.5. For pops an owner cost of 0 is
	// raised to 0.1, while 0.8 is used as it is; efficiency plays no part there.
	cost_case const cases[] = {
		{false, 0.5f, 0.0f, true, 1.5f},   // the government pays 2 - its efficiency
		{true, 0.5f, 0.0f, true, 0.1f},    // pops pay the owners' cost, at least a tenth
		{true, 0.5f, 0.8f, false, 0.8f},
	};
	for(auto const& k2 : cases) {
		c.state_building_construction.is_pop_project.set(k, k2.pop_project);
		c.nation.administrative_efficiency[n] = k2.efficiency;
		c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::factory_owner_cost))) =
			k2.owner_cost;
		// The general cost modifier is set to zero so that the factor in the table is the whole
		// difference between the type's amount and the needed one.
		c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::factory_cost))) = 0.0f;
		auto const out = lines(k2.clamped);
		ASSERT_FALSE(out.empty());
		float const needed = k2.factor * need;
		// Clamped, the bought amount stops at what is needed, 1.5 x need out of 1.5 x need in the
		// first case. Unclamped it shows all that was bought, 3 x need out of 0.8 x need.
		float const shown = k2.clamped ? needed : 3.0f * need;
		// The recording reads the gap between the two runs as a space.
		EXPECT_EQ(out[0], "0|" + name + " : " + text::format_float(shown, 1) + " / " + text::format_float(needed, 1)) << k2.factor;
	}
	// A type the state is not building: nothing.
	dcon::factory_type_id other;
	for(auto x : c.factory_type_range())
		if(x != t)
			other = x;
	text::layout l;
	text::layout_parameters p;
	test_support::layout_lines writer(s, l, p);
	ui::construction_goods_tooltip(s, writer, w.factory_state, other, true);
	EXPECT_TRUE(writer.lines.empty());
}

} // namespace

} // namespace production_test
