// The trade window on the fixture world: the good it starts with, the market lists and their sort
// buttons, and the numbers their rows show.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/make_state.hpp"
#include "gui/windows/trade/trade_window.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"

namespace trade_window_test {

namespace {

using goods = std::vector<dcon::commodity_id>;

dcon::commodity_id good(int32_t id) {
	return dcon::commodity_id(uint8_t(id));
}

struct trade_world : test_support::window_world {
	trade_world() {
		if(!*this)
			return;
		// Known numbers for every good: the price and the player's figures rise with the id.
		auto& c = s().container;
		auto const n = s().local_player_nation;
		for(uint32_t i = 0; i < c.commodity_size(); ++i) {
			auto const k = dcon::commodity_id::from_index(int32_t(i));
			c.commodity.current_price[k] = 1.0f + float(i);
			c.commodity.global_market_pool[k] = 10.0f * float(i);
			c.nation.stockpiles.get(n, k) = 0.0f;
			c.nation.demand_satisfaction.get(n, k) = 0.25f * float(i);
			c.nation.real_demand.get(n, k) = 100.0f - float(i);
			c.nation.domestic_market_pool.get(n, k) = 3.0f;
		}
	}
	int32_t count() {
		return int32_t(s().container.commodity_size());
	}
	ui::trade_window* window() {
		return dynamic_cast<ui::trade_window*>(open(ui::window_id::trade));
	}
	// Every good but money, from the highest id down: a fresh list's order.
	goods every_good_descending() {
		goods out;
		for(int32_t id = count(); id >= 2; --id)
			out.push_back(good(id));
		return out;
	}
	void press(ui::trade_window& w, std::string_view name) {
		auto* b = dynamic_cast<ui::trade_sort_button*>(w.find_child_by_name(s(), name));
		ASSERT_NE(b, nullptr) << name;
		b->button_action(s());
	}
};

template<typename Row>
goods items_of(ui::trade_window& w, size_t index) {
	auto* list = dynamic_cast<ui::listbox<Row, dcon::commodity_id>*>(w.list_elements[index]);
	return list ? list->items : goods{};
}

std::string text_of(sys::state& s, ui::element& row, std::string_view name) {
	auto* t = dynamic_cast<ui::simple_text*>(row.find_child_by_name(s, name));
	return t ? t->text : std::string("(none)");
}

TEST(trade_window, starts_on_the_first_good_after_money_and_answers_the_player) {
	trade_world w;
	ASSERT_TRUE(w);
	ASSERT_GE(w.count(), 4);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(window->is_visible());
	EXPECT_EQ(window->selected, good(2));
	EXPECT_EQ(ui::query_up<dcon::commodity_id>(w.s(), window), good(2));
	EXPECT_EQ(ui::query_up<dcon::nation_id>(w.s(), window), w.s().local_player_nation);
	for(size_t i = 0; i < 3; ++i)
		EXPECT_NE(window->lists[i], nullptr) << i;
	EXPECT_EQ(ui::row_of(ui::window_id::trade).group, ui::window_group::topbar);

	// A goods entry's pick changes the selected good, which survives closing and opening again.
	(void)ui::send_up(window, w.s(), ui::trade_details_select{good(4)});
	EXPECT_EQ(window->selected, good(4));
	(void)ui::send_up(window, w.s(), ui::trade_flow_open{good(3)});
	EXPECT_EQ(window->selected, good(3));
	window->set_visible(w.s(), false);
	EXPECT_EQ(w.window(), window);
	EXPECT_EQ(window->selected, good(3));
}

// With fewer than two goods there is no good after money to start on.
TEST(trade_window, first_good_exists_only_with_a_second_commodity) {
	auto s = sys::make_state();
	EXPECT_FALSE(ui::first_trade_commodity(*s));
	(void)s->container.create_commodity();
	EXPECT_FALSE(ui::first_trade_commodity(*s));
	(void)s->container.create_commodity();
	EXPECT_EQ(ui::first_trade_commodity(*s), good(2));
}

TEST(trade_window, a_fresh_list_shows_the_highest_id_first_and_its_buttons_sort_and_flip) {
	trade_world w;
	ASSERT_TRUE(w);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto const fresh = w.every_good_descending();
	EXPECT_EQ(items_of<ui::market_activity_entry>(*window, 0), fresh);
	EXPECT_EQ(items_of<ui::common_market_entry>(*window, 2), fresh);

	goods ascending(fresh.rbegin(), fresh.rend());
	// The goods button of a fresh list (key 0 already): ascending ids.
	w.press(*window, "market_activity_sort_by_goods");
	EXPECT_EQ(items_of<ui::market_activity_entry>(*window, 0), ascending);

	// Two goods at one price: the first press shows the cheapest first (ties by descending id),
	// the second the dearest first (ties by ascending id).
	auto& price = w.s().container.commodity.current_price;
	price[good(3)] = price[good(2)];
	w.press(*window, "market_activity_sort_by_cost");
	goods cheapest_first = ascending;
	std::swap(cheapest_first[0], cheapest_first[1]);
	EXPECT_EQ(items_of<ui::market_activity_entry>(*window, 0), cheapest_first);
	w.press(*window, "market_activity_sort_by_cost");
	EXPECT_EQ(items_of<ui::market_activity_entry>(*window, 0), goods(cheapest_first.rbegin(), cheapest_first.rend()));
	EXPECT_EQ(window->lists[0]->sort_key, 3);
	EXPECT_TRUE(window->lists[0]->direction);

	// Real demand falls with the id: the common market's "diff" at its first press shows the
	// smallest demand, the highest id, first.
	w.press(*window, "common_market_sort_by_diff");
	EXPECT_EQ(items_of<ui::common_market_entry>(*window, 2), fresh);
	w.press(*window, "common_market_sort_by_produced");
	EXPECT_EQ(items_of<ui::common_market_entry>(*window, 2), ascending);

	// Closing keeps the sort state.
	window->set_visible(w.s(), false);
	ASSERT_EQ(w.window(), window);
	EXPECT_EQ(window->lists[0]->sort_key, 3);
	EXPECT_TRUE(window->lists[0]->direction);
}

TEST(trade_window, sort_messages_for_lists_it_lacks_or_past_the_sixth_change_nothing) {
	trade_world w;
	ASSERT_TRUE(w);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	struct sent {
		uint16_t value;
	};
	for(auto [value] : {sent{6u << 8 | 3}, sent{255u << 8 | 0}, sent{3u << 8 | 9}}) {
		EXPECT_EQ(ui::send_up(window, w.s(), ui::trade_sort_message{value}), ui::message_result::consumed) << value;
		for(size_t i = 0; i < 3; ++i) {
			EXPECT_EQ(window->lists[i]->sort_key, 0) << value;
			EXPECT_FALSE(window->lists[i]->direction) << value;
		}
	}
	// A key the list does not sort by keeps the id order (reversed, the direction being false).
	(void)ui::send_up(window, w.s(), ui::trade_sort_message{uint16_t(0u << 8 | 9)});
	EXPECT_EQ(window->lists[0]->sort_key, 9);
	EXPECT_EQ(items_of<ui::market_activity_entry>(*window, 0), w.every_good_descending());
}

// A NaN sorts after every number, whichever way the list is turned, and the sort stays whole.
TEST(trade_window, a_price_that_is_not_a_number_sorts_last) {
	trade_world w;
	ASSERT_TRUE(w);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	w.s().container.commodity.current_price[good(3)] = std::numeric_limits<float>::quiet_NaN();
	w.press(*window, "market_activity_sort_by_cost");
	w.press(*window, "market_activity_sort_by_cost");
	auto const dearest_first = items_of<ui::market_activity_entry>(*window, 0);
	ASSERT_EQ(dearest_first.size(), size_t(w.count() - 1));
	EXPECT_EQ(dearest_first.back(), good(3));
	EXPECT_EQ(dearest_first.front(), good(w.count()));
}

TEST(trade_window, the_stockpile_list_holds_only_goods_in_store_and_its_rows_show_them) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const n = w.s().local_player_nation;
	c.nation.stockpiles.get(n, good(2)) = 7.5f;
	c.nation.stockpiles.get(n, good(4)) = 12.25f;
	c.nation.stockpiles.get(n, good(3)) = 0.0f;
	c.nation.stockpiles.get(n, good(1)) = 50.0f; // money is never listed
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(items_of<ui::stockpile_entry>(*window, 1), (goods{good(4), good(2)}));
	w.press(*window, "stockpile_sort_by_value");
	EXPECT_EQ(items_of<ui::stockpile_entry>(*window, 1), (goods{good(2), good(4)}));
	w.press(*window, "stockpile_sort_by_value");
	EXPECT_EQ(items_of<ui::stockpile_entry>(*window, 1), (goods{good(4), good(2)}));
	// The change column is 0 for every good: sorting by it is sorting by goods.
	w.press(*window, "stockpile_sort_by_change");
	EXPECT_EQ(items_of<ui::stockpile_entry>(*window, 1), (goods{good(4), good(2)}));

	auto* list = dynamic_cast<ui::stockpile_listbox*>(window->list_elements[1]);
	ASSERT_NE(list, nullptr);
	ASSERT_GE(list->rows.size(), 2u);
	auto& row = *list->rows[0];
	EXPECT_EQ(row.content, good(4));
	EXPECT_EQ(text_of(w.s(), row, "value"), "12.25");
	EXPECT_EQ(text_of(w.s(), row, "change"), "+0.00");
	EXPECT_FALSE(list->rows[2]->is_visible());
}

TEST(trade_window, market_rows_show_the_price_the_satisfaction_and_the_pools) {
	trade_world w;
	ASSERT_TRUE(w);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* market = dynamic_cast<ui::market_activity_listbox*>(window->list_elements[0]);
	auto* common = dynamic_cast<ui::common_market_listbox*>(window->list_elements[2]);
	ASSERT_TRUE(market && common);
	ASSERT_FALSE(market->rows.empty());
	ASSERT_FALSE(common->rows.empty());
	// The first rows show the highest id, index count - 1.
	int32_t const i = w.count() - 1;
	auto& m = *market->rows[0];
	EXPECT_EQ(m.content, good(w.count()));
	EXPECT_EQ(text_of(w.s(), m, "cost"), text::format_money(1.0f + float(i)));
	EXPECT_EQ(text_of(w.s(), m, "activity"), text::format_float(0.25f * float(i), 2));
	auto& r = *common->rows[0];
	EXPECT_EQ(text_of(w.s(), r, "total"), text::format_float(10.0f * float(i), 2));
	EXPECT_EQ(text_of(w.s(), r, "produce_change"), text::format_float(100.0f - float(i), 1));
	EXPECT_EQ(text_of(w.s(), r, "exported"), "3.00");
}

} // namespace

} // namespace trade_window_test
