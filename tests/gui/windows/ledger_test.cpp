// The ledger on the fixture world: its pages, its sort setting and the tables of nations and of
// the player's factories.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/elements/flags.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/sort_orders.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/ledger/ledger_graphs.hpp"
#include "gui/windows/ledger/ledger_window.hpp"
#include "network/save_stream.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "tests/support/window_world.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/drawn_picture.hpp"
#include "text/names.hpp"

namespace ledger_test {

namespace {

// Checks the ledger window by opening it on the fixture world, pressing its real buttons and
// comparing what the window then holds with values worked out by hand or read from the game state.
// A press on a column header changes the window's one sort setting. The tests pass that setting to
// the free functions that sort lists of nations, provinces or factories, and examine the resulting
// order. Most tests build a world of their own, so presses and altered scores don't carry over.
// Where hovering is tested, a state checksum taken before and after shows that the game is
// unchanged.
struct ledger_world : test_support::window_world {
	// Stays null when the fixture has no state or the opened window is not a ledger. button() goes
	// through it unchecked, so a test has to assert w and then window before using either.
	ui::ledger_window* window = nullptr;
	ledger_world() {
		if(state)
			window = dynamic_cast<ui::ledger_window*>(open(ui::window_id::ledger));
	}
	// Gives null both when no child has this name and when the child is not a button, so callers
	// test the result before pressing it.
	ui::button* button(std::string_view name) {
		return dynamic_cast<ui::button*>(window->find_child_by_name(s(), name));
	}
	// The header buttons of a table, left to right.
	std::vector<ui::ledger_sort_button*> headers(ui::element* table) {
		// The sort buttons are grandchildren of the table: the outer loop walks the table's
		// children, the inner one the children of each. Both loops end at the first null child.
		std::vector<ui::ledger_sort_button*> out;
		for(int32_t i = 0; auto* e = table->child_at(i); ++i) {
			for(int32_t k = 0; auto* b = e->child_at(k); ++k) {
				if(auto* sb = dynamic_cast<ui::ledger_sort_button*>(b))
					out.push_back(sb);
			}
		}
		// Child order need not be screen order, so the buttons are sorted by x. Tests can then use
		// an index as the column number, with 0 the leftmost.
		std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->base_data.position_x < b->base_data.position_x; });
		return out;
	}
};

// Pages count from 1 while tables counts from 0, so page 1 shows tables[0] and page 2 shows
// tables[1].
TEST(ledger, pages_wrap_and_show_their_table) {
	ledger_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	EXPECT_EQ(w.window->page, 1);
	ASSERT_NE(w.window->page_number_text, nullptr);
	EXPECT_EQ(w.window->page_number_text->text, "1");
	ASSERT_NE(w.window->tables[0], nullptr);
	EXPECT_TRUE(w.window->tables[0]->is_visible());
	auto* prev = w.button("prev");
	auto* next = w.button("next");
	ASSERT_TRUE(prev && next);
	// One step back from page 1 lands on page 12, and the next step forward returns to 1, so both
	// ends of the wrap go through the real buttons before the bare functions are tried below.
	prev->button_action(s);
	EXPECT_EQ(w.window->page, 12);
	EXPECT_EQ(w.window->page_number_text->text, "12");
	EXPECT_FALSE(w.window->tables[0]->is_visible());
	next->button_action(s);
	EXPECT_EQ(w.window->page, 1);
	next->button_action(s);
	EXPECT_EQ(w.window->page, 2);
	EXPECT_TRUE(w.window->tables[1]->is_visible());
	EXPECT_EQ(w.window->header_text->text, text::key_name_to_plain_string(s, "ledger_header_countrycompare"));
	// Another payload leaves the page.
	ui::typed_payload other(int32_t(5));
	// A bare int32_t is not a page number payload, even though 5 would be a valid page. The window
	// must go by the payload's type and report it unseen.
	EXPECT_EQ(w.window->on_broadcast(s, other), ui::message_result::unseen);
	EXPECT_EQ(w.window->page, 2);
	struct wrap {
		uint8_t page, prev, next;
	};
	for(auto const& c : {wrap{1, 12, 2}, wrap{12, 11, 1}, wrap{6, 5, 7}}) {
		EXPECT_EQ(ui::previous_ledger_page(c.page), c.prev);
		EXPECT_EQ(ui::next_ledger_page(c.page), c.next);
	}
}

// The window's close cross, its page steps and the first table's flags draw pictures of their own:
// they drew the grey stand-in, which hid the flags under it (a flag button draws its sprite over the
// flag, and the frame is clear inside).
TEST(ledger, its_buttons_and_the_rows_flags_draw_pictures_of_their_own) {
	ledger_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	w.window->dispatch_update(s);
	auto texture_of = [&](ui::element const& e) { return test_support::picture_of(s, e).path; };
	struct named {
		char const* element;
		char const* picture;
	};
	for(auto const& b : {named{"close", "bramo_button_close.dds"}, named{"prev", "bramo_step_left.dds"},
			named{"next", "bramo_step_right.dds"}}) {
		auto* e = w.button(b.element);
		ASSERT_NE(e, nullptr) << b.element;
		// Only the end of the path is compared, so the folder holding the picture may change
		// without breaking the test.
		EXPECT_TRUE(texture_of(*e).ends_with(b.picture)) << b.element << ": " << texture_of(*e);
	}
	auto const flags = test_support::all_of<ui::nation_flag_button>(*w.window->tables[0]);
	// Without any flags the loop below would pass without checking anything.
	ASSERT_FALSE(flags.empty());
	for(auto* f : flags)
		EXPECT_TRUE(texture_of(*f).ends_with("bramo_flag_frame.dds")) << texture_of(*f);
}

TEST(ledger, headers_stand_at_their_columns_and_cells_share_the_row) {
	ledger_world w;
	ASSERT_TRUE(w && w.window);
	auto const page_1 = w.headers(w.window->tables[0]);
	ASSERT_EQ(page_1.size(), 8u);
	for(int32_t i = 0; i < 8; ++i) {
		// The eight columns share 948 pixels to the right of a 24 pixel margin: 948 / 8 is 118 in
		// whole numbers, so the headers start at 24, 142, 260 and so on up to 850.
		EXPECT_EQ(page_1[i]->base_data.position_x, 24 + 118 * i);
		EXPECT_EQ(page_1[i]->base_data.size_x, 118);
	}
	// Page 10 has no left margin: six columns of 972 / 6 = 162 start at 0.
	auto const page_10 = w.headers(w.window->tables[9]);
	ASSERT_EQ(page_10.size(), 6u);
	for(int32_t i = 0; i < 6; ++i)
		EXPECT_EQ(page_10[i]->base_data.position_x, 162 * i);
	// A nation row: the flag, then eight cells of (972 - 30) / 8 from the flag's right edge.
	ui::element* row = nullptr;
	for(int32_t i = 0; auto* e = w.window->tables[0]->child_at(i); ++i) {
		if(dynamic_cast<ui::listbox_row<dcon::nation_id>*>(e))
			row = e;
	}
	ASSERT_NE(row, nullptr);
	std::vector<int32_t> xs;
	for(int32_t i = 0; auto* e = row->child_at(i); ++i) {
		// The flag is passed over here; only the text cells count towards the eight.
		if(dynamic_cast<ui::simple_text*>(e))
			xs.push_back(e->base_data.position_x);
	}
	// Sorted so that the cells compare left to right whatever order they were added in. The step
	// is 942 / 8 = 117 in whole numbers, which puts the cells at 30, 147, 264 and so on up to 849,
	// close to the headers' 24 to 850 but not equal to them.
	std::sort(xs.begin(), xs.end());
	ASSERT_EQ(xs.size(), 8u);
	for(int32_t i = 0; i < 8; ++i)
		EXPECT_EQ(xs[i], 30 + (972 - 30) / 8 * i);
}

TEST(ledger, a_header_pressed_twice_reverses_and_another_starts_afresh) {
	ledger_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	auto const names = [&](std::vector<dcon::nation_id> const& v) {
		std::vector<std::string> out;
		for(auto n : v)
			out.push_back(text::key_to_plain_string(s, text::get_name(s, n)));
		return out;
	};
	// A new window: names ascending.
	std::vector<dcon::nation_id> listed;
	// Only nations that own provinces are listed, which the loop below confirms by their province
	// count.
	ui::ledger_nations(s, listed);
	ui::sort_ledger_nation_page(s, listed, w.window->sort, 1);
	auto const first = names(listed);
	EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
	for(auto n : listed)
		EXPECT_NE(c.nation.owned_province_count[n], 0);
	auto const headers = w.headers(w.window->tables[0]);
	ASSERT_EQ(headers.size(), 8u);
	struct press {
		size_t header;
		uint32_t key;
		bool reversed;
	};
	// Pressing the same header again flips the direction, and pressing a different one starts
	// unreversed. The first press on the name column counts as a fresh choice, although a new
	// window already lists names ascending. The last entry leaves names unreversed, which the next
	// press after the loop relies on to get them reversed.
	press const presses[] = {{0, 0, false}, {0, 0, true}, {2, 2, false}, {2, 2, true}, {0, 0, false}};
	for(auto const& p : presses) {
		headers[p.header]->button_action(s);
		EXPECT_EQ(w.window->sort.kind, ui::ledger_sort_kind::column);
		EXPECT_EQ(w.window->sort.key, p.key);
		EXPECT_EQ(w.window->sort.reversed, p.reversed);
	}
	// Reversed names: descending.
	headers[0]->button_action(s);
	// A press only changes the setting; the local list keeps its order until it is sorted again.
	ui::sort_ledger_nation_page(s, listed, w.window->sort, 1);
	auto const back = names(listed);
	EXPECT_TRUE(std::is_sorted(back.rbegin(), back.rend()));
	// Military score, largest first, ties by id.
	headers[2]->button_action(s);
	// Unreversed means A to Z for names but largest first for scores, so this first press on
	// another header must give descending scores.
	ui::sort_ledger_nation_page(s, listed, w.window->sort, 1);
	for(size_t i = 1; i < listed.size(); ++i) {
		auto const a = c.nation.military_score[listed[i - 1]];
		auto const b = c.nation.military_score[listed[i]];
		EXPECT_TRUE(a > b || (a == b && listed[i - 1].index() < listed[i].index()));
	}
	// A column of page 1 leaves page 10 in its own default order.
	std::vector<dcon::factory_id> factories;
	ui::ledger_factories(s, factories);
	ui::sort_ledger_factory_page(s, factories, w.window->sort);
	// Taken after the sorting calls, so the comparison covers only the hovering that follows.
	auto const before = network::state_checksum(s);
	EXPECT_GT(w.hover_subtree(*w.window), 10);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

} // namespace

} // namespace ledger_test

namespace ledger_test {

namespace {

// The sort key is shared by all pages. A page that has the chosen column sorts by it, and a page
// that lacks it falls back to names.
TEST(ledger, one_sort_setting_carries_over_to_the_pages_that_have_its_column) {
	ledger_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_TRUE(w.window->tables[6] && w.window->tables[8]);
	auto const page_7 = w.headers(w.window->tables[6]);
	auto const page_9 = w.headers(w.window->tables[8]);
	ASSERT_EQ(page_7.size(), 9u);
	ASSERT_EQ(page_9.size(), 7u);
	for(int32_t i = 0; i < 9; ++i)
		EXPECT_EQ(page_7[i]->base_data.position_x, 108 * i);
	for(int32_t i = 0; i < 7; ++i)
		EXPECT_EQ(page_9[i]->base_data.position_x, 138 * i);
	// Page 2 sorted by total population: page 7 by the provinces' population, page 9 by name.
	auto const page_2 = w.headers(w.window->tables[1]);
	// The setting made here on page 2 is used unchanged by both province sorts below; no header of
	// page 7 or page 9 is pressed.
	page_2[1]->button_action(s);
	ASSERT_EQ(w.window->sort.key, uint32_t(ui::ledger_country_total_pop));
	std::vector<dcon::province_id> provinces;
	ui::ledger_provinces(s, provinces);
	ASSERT_FALSE(provinces.empty());
	for(auto p : provinces)
		EXPECT_EQ(c.province_ownership.nation[p], s.local_player_nation);
	auto total = [&](dcon::province_id p) { return c.province.demographics.get(p, demographics::key(demographics::total)); };
	ui::sort_ledger_province_page(s, provinces, w.window->sort, 7);
	for(size_t i = 1; i < provinces.size(); ++i)
		EXPECT_GE(total(provinces[i - 1]), total(provinces[i]));
	// Starts from the population order left by the page 7 sort, so names come out ascending only
	// if page 9 really sorts again.
	ui::sort_ledger_province_page(s, provinces, w.window->sort, 9);
	std::vector<std::string> names;
	for(auto p : provinces)
		names.push_back(text::key_to_plain_string(s, c.province.name[p]));
	EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

} // namespace

} // namespace ledger_test

namespace ledger_test {

namespace {

// This column runs the other way from the name column of page 1: the first press gives Z to A and
// the second A to Z.
TEST(ledger, page_3_sorts_ruling_parties_from_z_to_a_and_back) {
	ledger_world w;
	ASSERT_TRUE(w && w.window && w.window->tables[2]);
	auto& s = w.s();
	auto& c = s.container;
	auto const headers = w.headers(w.window->tables[2]);
	ASSERT_EQ(headers.size(), 5u);
	for(int32_t i = 0; i < 5; ++i)
		EXPECT_EQ(headers[i]->base_data.position_x, 24 + 189 * i);
	auto party_names = [&](std::vector<dcon::nation_id> const& v) {
		std::vector<std::string> out;
		for(auto n : v) {
			auto const p = c.nation.ruling_party[n];
			// A nation without a ruling party counts as an empty name, which compares below every
			// other name. Such nations must therefore come last in the Z to A order and first in
			// the A to Z order.
			out.push_back(p ? text::key_to_plain_string(s, c.political_party.name[p]) : std::string());
		}
		return out;
	};
	headers[3]->button_action(s);
	std::vector<dcon::nation_id> listed;
	ui::ledger_nations(s, listed);
	ASSERT_GT(listed.size(), 1u);
	ui::sort_ledger_nation_page(s, listed, w.window->sort, 3);
	auto const down = party_names(listed);
	// Checking the range backwards for ascending order allows equal neighbours, so nations that
	// share a party name don't fail the test.
	EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
	headers[3]->button_action(s);
	ui::sort_ledger_nation_page(s, listed, w.window->sort, 3);
	auto const up = party_names(listed);
	EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
}

} // namespace

} // namespace ledger_test

namespace ledger_test {

namespace {

// The number of columns comes from the scenario's data, so the expected counts and widths are
// computed from the container, with one extra column ahead of the keyed ones.
TEST(ledger, issue_and_pop_type_pages_have_a_column_per_key) {
	ledger_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	for(int32_t page : {4, 5, 6, 8})
		ASSERT_NE(w.window->tables[page - 1], nullptr) << page;
	int32_t const types = int32_t(c.pop_type_size());
	auto const page_6 = w.headers(w.window->tables[5]);
	ASSERT_EQ(page_6.size(), size_t(types + 1));
	// Whole-number division drops the remainder. Eleven pop types, for example, would give 948 /
	// 12 = 79 and headers at 24, 103, 182 and so on.
	int32_t const w6 = 948 / (types + 1);
	EXPECT_EQ(page_6[0]->base_data.position_x, 24);
	for(int32_t i = 0; i < types; ++i) {
		EXPECT_EQ(page_6[i + 1]->base_data.position_x, 24 + w6 * (i + 1));
		EXPECT_EQ(page_6[i + 1]->key_kind, ui::ledger_sort_kind::pop_type);
		// These headers carry no text; the pop type is known from key_kind and sort_key alone.
		EXPECT_EQ(page_6[i + 1]->text, "");
	}
	auto const page_8 = w.headers(w.window->tables[7]);
	ASSERT_EQ(page_8.size(), size_t(types + 1));
	// Page 8 uses the full width without the 24 pixel margin, so with eleven types the step would
	// be 972 / 12 = 81 and the first type would stand at 81.
	int32_t const w8 = 972 / (types + 1);
	for(int32_t i = 0; i < types; ++i)
		EXPECT_EQ(page_8[i + 1]->base_data.position_x, w8 * (i + 1));
	// Page 4: political issues only, each header carrying its issue.
	auto const page_4 = w.headers(w.window->tables[3]);
	size_t political = 0;
	for(auto i : c.issue_range())
		political += c.issue.issue_type[i] == 1 ? 1 : 0;
	ASSERT_EQ(page_4.size(), political + 1);
	for(size_t k = 1; k < page_4.size(); ++k) {
		EXPECT_EQ(page_4[k]->key_kind, ui::ledger_sort_kind::issue);
		// sort_key holds the plain number from which the issue's id is built, so the id can be
		// made again and its type looked up.
		EXPECT_EQ(c.issue.issue_type[dcon::issue_id(dcon::issue_id::value_base_t(page_4[k]->sort_key))], 1);
	}
	// A pop type sorts page 6 by that population, largest first, and page 8 the same; page 4 by name.
	page_6[1]->button_action(s);
	ASSERT_EQ(w.window->sort.kind, ui::ledger_sort_kind::pop_type);
	auto const t = dcon::pop_type_id(dcon::pop_type_id::value_base_t(page_6[1]->sort_key));
	std::vector<dcon::nation_id> nations;
	ui::ledger_nations(s, nations);
	ui::sort_ledger_nation_page(s, nations, w.window->sort, 6);
	for(size_t i = 1; i < nations.size(); ++i)
		EXPECT_GE(c.nation.demographics.get(nations[i - 1], demographics::to_key(s, t)),
			c.nation.demographics.get(nations[i], demographics::to_key(s, t)));
	// Page 4 has no pop type columns, so the same setting must fall back to names there.
	ui::sort_ledger_nation_page(s, nations, w.window->sort, 4);
	std::vector<std::string> names;
	for(auto n : nations)
		names.push_back(text::key_to_plain_string(s, text::get_name(s, n)));
	EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
	// Every page shows and hovers without changing the game.
	auto const before = network::state_checksum(s);
	for(uint8_t page = 1; page <= ui::ledger_page_count; ++page) {
		ui::typed_payload go(ui::ledger_page_number{page});
		(void)w.window->dispatch_broadcast(s, go);
		(void)w.hover_subtree(*w.window);
	}
	EXPECT_TRUE(network::state_checksum(s) == before);
}

} // namespace

} // namespace ledger_test

namespace ledger_test {

namespace {

TEST(ledger_graphs, price_slots_stay_inside_the_record_on_every_day) {
	// The current period last, the 255 before it first; never a negative slot before day 4080.
	struct slot_case {
		uint32_t date;
		uint32_t first;
		uint32_t last;
	};
	// Each slot covers 16 days and the record wraps after 256 slots. For day 16 * 300 the current
	// slot is 300 mod 256 = 44, and the oldest is the one after it, 45. On day 0 the current slot
	// is 0 and the oldest is 1, where plainly subtracting 255 periods would go below zero.
	slot_case const cases[] = {{0, 1, 0}, {16 * 3, 4, 3}, {16 * 254, 255, 254}, {16 * 255, 0, 255}, {16 * 300, 45, 44}};
	for(auto const& c : cases) {
		EXPECT_EQ(ui::price_record_slot(c.date, 256, 0), c.first) << c.date;
		EXPECT_EQ(ui::price_record_slot(c.date, 256, 255), c.last) << c.date;
		for(uint32_t k = 0; k < 256; ++k)
			EXPECT_LT(ui::price_record_slot(c.date, 256, k), 256u);
	}
}

// Follows a good from the legend to the graph: the box clears the good's entry in goods_visible,
// and the next update hides its line and works out the scale again from the goods still shown.
TEST(ledger_graphs, goods_lines_share_one_scale_and_follow_the_legend) {
	ledger_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	ui::typed_payload eleven(ui::ledger_page_number{11});
	(void)w.window->dispatch_broadcast(s, eleven);
	auto* graphs = dynamic_cast<ui::ledger_goods_graphs*>(w.window->goods_graphs);
	ASSERT_NE(graphs, nullptr);
	EXPECT_TRUE(graphs->is_visible());
	ASSERT_EQ(graphs->graphs.size(), size_t(c.commodity_size()));
	// At the start every record holds the base price: the scale is the highest base price.
	float highest = 0.0f;
	for(auto k : c.commodity_range())
		highest = std::max(highest, c.commodity.cost[k]);
	// A single maximum serves all lines, so it has to match the dearest good and not the first or
	// last one.
	EXPECT_FLOAT_EQ(graphs->maximum, highest);
	// Hiding a good through its legend box hides its line and drops it from the scale.
	auto* legend = w.window->goods_legend;
	ASSERT_NE(legend, nullptr);
	// The box sits three levels down: legend, list, row. Rows without such a box give null from
	// the cast and are skipped. Bit 0 stands for the first good, the same index as in
	// goods_visible and graphs.
	ui::ledger_legend_checkbox<ui::goods_visibility_query>* box = nullptr;
	for(int32_t i = 0; auto* list = legend->child_at(i); ++i) {
		for(int32_t k = 0; auto* row = list->child_at(k); ++k) {
			if(auto* b = dynamic_cast<ui::ledger_legend_checkbox<ui::goods_visibility_query>*>(
					   row->find_child_by_name(s, "ledger_legend_checkbox"));
				b && b->bit == 0)
				box = b;
		}
	}
	ASSERT_NE(box, nullptr);
	EXPECT_TRUE(box->is_active(s));
	box->button_action(s);
	EXPECT_FALSE(box->is_active(s));
	EXPECT_FALSE(w.window->goods_visible[0]);
	// The press only asks for a refresh. No interface loop runs in the test, so the update is
	// dispatched by hand below before the graph is examined.
	EXPECT_EQ(s.ui_refresh_requested.load(), 1);
	graphs->dispatch_update(s);
	EXPECT_FALSE(graphs->graphs[0]->is_visible());
	float rest = 0.0f;
	for(auto k : c.commodity_range()) {
		// Leaves out the hidden good, index 0, to get the scale expected from the rest.
		if(k.index() > 0)
			rest = std::max(rest, c.commodity.cost[k]);
	}
	EXPECT_FLOAT_EQ(graphs->maximum, rest);
	// Page 12: a flat line per nation, shown with its legend.
	ui::typed_payload twelve(ui::ledger_page_number{12});
	(void)w.window->dispatch_broadcast(s, twelve);
	EXPECT_FALSE(graphs->is_visible());
	auto* gdp = dynamic_cast<ui::ledger_gdp_graphs*>(w.window->gdp_graphs);
	ASSERT_NE(gdp, nullptr);
	EXPECT_TRUE(gdp->is_visible());
	// One line per nation row, landless nations included, unlike the ledger's tables, which list
	// only nations that own provinces.
	EXPECT_EQ(gdp->graphs.size(), size_t(c.nation_size()));
	EXPECT_TRUE(w.window->gdp_legend->is_visible());
}

} // namespace

} // namespace ledger_test

namespace ledger_test {

namespace {

// A window holding one id for its child label.
template<typename Id>
struct holder : ui::window {
	Id id;
	ui::message_result on_message(sys::state&, ui::typed_payload& payload) override {
		// The label asks its parent for an id by sending a payload of that id's type. The answer
		// is written into the same payload, and consumed tells the label that it was filled in.
		// Other payload types are left untouched.
		if(payload.holds<Id>()) {
			payload.assign(Id(id));
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

TEST(name_texts, a_nation_is_named_after_its_government_only_when_the_language_has_that_name) {
	ledger_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	holder<dcon::nation_id> box;
	auto made = ui::make_element_by_name<ui::nation_name_text>(s, "ledger_default_textbox");
	ASSERT_NE(made, nullptr);
	auto& label = *made;
	// Linked by hand, since the label was made outside any window. The box is declared before the
	// label, so it is destroyed after it and the pointer stays valid.
	label.parent = &box;
	auto const n = s.local_player_nation;
	box.id = n;
	label.on_update(s);
	EXPECT_EQ(label.text, text::key_to_plain_string(s, text::get_name(s, n)));
	// A government name key the language lacks: the identity's own name.
	auto const holder_id = c.identity_holder_of_nation(n);
	ASSERT_TRUE(holder_id);
	// The id of the holder relation also serves as the id of the identity it belongs to, hence the
	// direct conversion.
	dcon::national_identity_id const identity(holder_id);
	auto const government = c.nation.government_type[n];
	if(government) {
		// A reference into the world's own table: writing to it changes what the label looks up,
		// which is why the old key is kept and put back afterwards.
		auto& key = c.national_identity.government_name.get(identity, government);
		auto const kept = key;
		key = s.add_key_utf8("bramo_no_such_government_name");
		label.on_update(s);
		EXPECT_EQ(label.text, text::key_to_plain_string(s, c.national_identity.name[identity]));
		key = kept;
	}
	// No nation: no text.
	box.id = dcon::nation_id{};
	// The label still shows a name from the earlier updates, so an invalid id must clear the text
	// and not merely leave it alone.
	label.on_update(s);
	EXPECT_EQ(label.text, "");
	holder<dcon::commodity_id> goods;
	auto made_good = ui::make_element_by_name<ui::commodity_name_text>(s, "ledger_default_textbox");
	ASSERT_NE(made_good, nullptr);
	auto& good = *made_good;
	good.parent = &goods;
	goods.id = dcon::commodity_id::from_index(1);
	good.on_update(s);
	EXPECT_EQ(good.text, text::key_to_plain_string(s, c.commodity.name[goods.id]));
}

} // namespace

} // namespace ledger_test

namespace ledger_test {

namespace {

// Scores chosen so that the prestige order and the total score order differ in every place.
TEST(ledger, the_gdp_columns_sort_by_total_score_and_the_prestige_column_by_prestige) {
	ledger_world w;
	ASSERT_TRUE(w && w.window);
	auto& s = w.s();
	auto& c = s.container;
	std::vector<dcon::nation_id> n;
	ui::ledger_nations(s, n);
	ASSERT_EQ(n.size(), 4u);
	// Ordered by id so that the scores below go to known nations: n[0] gets the first row, n[1]
	// the second.
	std::sort(n.begin(), n.end());
	struct scores {
		uint16_t industrial, military;
		float prestige;
	};
	// Totals 60, 75, 65 and 70; prestige 50, 5, 60 and 30.
	scores const given[] = {{10, 0, 50.0f}, {40, 30, 5.0f}, {0, 5, 60.0f}, {20, 20, 30.0f}};
	for(size_t i = 0; i < 4; ++i) {
		c.nation.industrial_score[n[i]] = given[i].industrial;
		c.nation.military_score[n[i]] = given[i].military;
		c.nation.prestige[n[i]] = given[i].prestige;
		// The expected orders hold only if the prestige score equals the plain prestige value.
		// Comparing floats exactly works here because small whole numbers are stored without
		// rounding.
		ASSERT_EQ(nations::prestige_score(s, n[i]), given[i].prestige) << "no permanent prestige in the fixture";
	}
	// From the totals 75, 70, 65 and 60. By prestige the order is 60, 50, 30 and 5, so no nation
	// keeps its place and a sort by the wrong score cannot pass.
	std::vector<dcon::nation_id> const by_total = {n[1], n[3], n[2], n[0]};
	std::vector<dcon::nation_id> const by_prestige = {n[2], n[0], n[3], n[1]};
	struct sort_case {
		int32_t key;
		bool reversed;
		std::vector<dcon::nation_id> expected;
	};
	// Both GDP keys expect the total score order, not an order by GDP. No two totals are equal, so
	// a reversed sort is the exact mirror and no tie rule comes into play.
	sort_case const cases[] = {
		{ui::ledger_country_gdp, false, by_total},
		{ui::ledger_country_gdp, true, {by_total.rbegin(), by_total.rend()}},
		{ui::ledger_country_gdp_per_capita, false, by_total},
		{ui::ledger_country_gdp_per_capita, true, {by_total.rbegin(), by_total.rend()}},
		{ui::ledger_country_totalscore, false, by_total},
		{ui::ledger_country_prestige, false, by_prestige},
	};
	for(auto const& t : cases) {
		// Each case starts again from the id order, so no result depends on the sort before it.
		std::vector<dcon::nation_id> listed = n;
		ui::sort_ledger_nations(s, listed, ui::ledger_page{uint32_t(t.key), ui::ledger_sort_kind::column, t.reversed});
		EXPECT_EQ(listed, t.expected) << t.key << (t.reversed ? " reversed" : "");
	}
}

} // namespace

} // namespace ledger_test
