// The trade window on the fixture world: the good it starts with, the market lists and their sort
// buttons, and the numbers their rows show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "commands/commands.hpp"
#include "commands/economy.hpp"
#include "core/make_state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gui/windows/trade/trade_window.hpp"
#include "gui/windows/trade/trade_flow_charts.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/drawn_picture.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/support/recording_layout.hpp"
#include "tests/support/window_world.hpp"
#include "gui/framework/factory.hpp"
#include "gui/values/factory_values.hpp"
#include "text/fonts.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/layout.hpp"
#include "text/locales.hpp"
#include "text/localisation.hpp"
#include "text/resolved.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace trade_test {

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
		auto* b = dynamic_cast<ui::button*>(w.find_child_by_name(s(), name));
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

// The buy-from-stockpile button: in front of the window's own children (behind the trade flow
// window), its variant from the seed (the last one in a network game), its tooltip key by variant
// and stage, the stage of the second variant rising at the 10th and the 15th click.
std::string without_spaces(std::string_view text); // below, with the goods tooltip's tests

TEST(trade_window, the_stockpile_button_answers_by_the_seed_and_its_clicks) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->child_at(0), window->flow_window);
	auto* button = dynamic_cast<ui::buy_from_stockpile_button*>(window->child_at(1));
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(button->tooltip_kind(s), ui::tooltip_behavior::rebuilt_after_updates);

	struct row {
		uint32_t seed;
		sys::network_mode_type mode;
		uint8_t variant;
		char const* key;
	};
	row const rows[] = {
		{9, sys::network_mode_type::single_player, 0, "bramo_stockpile_button_0_0"},
		{7, sys::network_mode_type::single_player, 1, "bramo_stockpile_button_1_0"},
		{11, sys::network_mode_type::single_player, 2, "bramo_stockpile_button_2_0"},
		{7, sys::network_mode_type::host, 3, "bramo_stockpile_button_3_0"},
		{9, sys::network_mode_type::client, 3, "bramo_stockpile_button_3_0"},
	};
	auto const tooltip_of = [&](ui::element& e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 4000;
		p.bottom = 4000;
		p.font_id = s.ui_data.tooltip_font;
		text::multi_column_layout writer(s, l, p, 10);
		e.fill_tooltip(s, 0, 0, writer);
		// The words read back from the glyphs, without the gaps between them.
		test_support::glyph_text glyphs;
		auto const font = p.font_id;
		std::string out;
		for(auto const& ch : l.chunks)
			out += glyphs.of(ch, s, font);
		return without_spaces(out);
	};
	auto const english = [&](char const* key) { return text::key_name_to_plain_string(s, key); };
	for(auto const& r : rows) {
		s.game_seed = r.seed;
		s.network_mode = r.mode;
		auto made = ui::make_element_by_name<ui::buy_from_stockpile_button>(s, "bramo_buy_from_stockpile");
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(made->variant, r.variant) << r.seed;
		EXPECT_EQ(made->stage, 0);
		EXPECT_EQ(ui::buy_from_stockpile_key(made->variant, made->stage), r.key);
		// Each key has a text of the program's own, and the tooltip shows it.
		EXPECT_NE(english(r.key), r.key);
		EXPECT_EQ(tooltip_of(*made), without_spaces(english(r.key))) << r.key;
		// Clicks change nothing but in the second variant.
		for(int32_t i = 0; i < 20; ++i)
			made->button_action(s);
		EXPECT_EQ(made->stage, r.variant == 1 ? 2 : 0);
	}
	s.network_mode = sys::network_mode_type::single_player;

	s.game_seed = 7;
	auto second = ui::make_element_by_name<ui::buy_from_stockpile_button>(s, "bramo_buy_from_stockpile");
	ASSERT_NE(second, nullptr);
	struct click_row {
		int32_t clicks; // in all
		uint8_t stage;
	};
	click_row const clicks[] = {{1, 0}, {9, 0}, {10, 1}, {14, 1}, {15, 2}, {255, 2}, {256, 2}, {270, 2}};
	int32_t done = 0;
	for(auto const& c : clicks) {
		for(; done < c.clicks; ++done)
			second->button_action(s);
		EXPECT_EQ(second->stage, c.stage) << c.clicks;
	}
	EXPECT_EQ(ui::buy_from_stockpile_key(1, 1), std::string_view("bramo_stockpile_button_1_1"));
	EXPECT_EQ(ui::buy_from_stockpile_key(1, 2), std::string_view("bramo_stockpile_button_1_2"));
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
	EXPECT_EQ(window->lists[0]->sort_key, ui::trade_sort_key::cost);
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
	EXPECT_EQ(window->lists[0]->sort_key, ui::trade_sort_key::cost);
	EXPECT_TRUE(window->lists[0]->direction);
}

TEST(trade_window, sort_messages_for_lists_it_lacks_or_past_the_sixth_change_nothing) {
	trade_world w;
	ASSERT_TRUE(w);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	for(auto const sent : {ui::trade_sort_message{ui::trade_list(6), ui::trade_sort_key::cost},
			 ui::trade_sort_message{ui::trade_list(255), ui::trade_sort_key::goods},
			 ui::trade_sort_message{ui::trade_list::government_needs, ui::trade_sort_key::produced}}) {
		int const value = int(sent.list) << 8 | int(sent.key);
		EXPECT_EQ(ui::send_up(window, w.s(), sent), ui::message_result::consumed) << value;
		for(size_t i = 0; i < 3; ++i) {
			EXPECT_EQ(window->lists[i]->sort_key, ui::trade_sort_key::goods) << value;
			EXPECT_FALSE(window->lists[i]->direction) << value;
		}
	}
	// A key the list does not sort by keeps the id order (reversed, the direction being false).
	(void)ui::send_up(window, w.s(), ui::trade_sort_message{ui::trade_list::market_activity, ui::trade_sort_key::produced});
	EXPECT_EQ(window->lists[0]->sort_key, ui::trade_sort_key::produced);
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

// The needs lists hold the goods their part of the nation uses, and their rows show the amounts: the
// factory figures are worked out by hand from the fixture's one factory.
TEST(trade_window, the_needs_lists_hold_what_each_part_uses_and_sort_by_the_amount) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	ASSERT_EQ(c.factory_size(), 1u);
	auto const f = dcon::factory_id::from_index(0);
	s.local_player_nation = c.province_ownership.nation[c.factory_get_province(f)];
	c.factory.actual_production[f] = 10.0f;
	auto const& inputs = c.factory_type.inputs[c.factory.building_type[f]];
	struct used {
		dcon::commodity_id good;
		float amount;
	};
	std::vector<used> by_hand;
	for(size_t i = 0; i < std::size(inputs.commodity_type); ++i) {
		auto const k = dcon::commodity_id(dcon::commodity_id::value_base_t(inputs.commodity_type[i]));
		if(k && inputs.commodity_amounts[i] > 0.0f)
			by_hand.push_back({k, 10.0f * inputs.commodity_amounts[i]});
	}
	ASSERT_GE(by_hand.size(), 2u);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* factories = dynamic_cast<ui::factory_needs_listbox*>(window->list_elements[4]);
	ASSERT_NE(factories, nullptr);
	ASSERT_NE(dynamic_cast<ui::government_needs_listbox*>(window->list_elements[3]), nullptr);
	ASSERT_NE(dynamic_cast<ui::pop_needs_listbox*>(window->list_elements[5]), nullptr);

	// Fresh: the used goods only, highest id first; then the least used first, then the most.
	auto ids_desc = by_hand;
	std::sort(ids_desc.begin(), ids_desc.end(), [](used a, used b) { return b.good < a.good; });
	goods expected;
	for(auto u : ids_desc)
		expected.push_back(u.good);
	EXPECT_EQ(factories->items, expected);
	auto most_first = by_hand;
	std::sort(most_first.begin(), most_first.end(), [](used a, used b) {
		return a.amount != b.amount ? a.amount > b.amount : a.good < b.good;
	});
	goods most;
	for(auto u : most_first)
		most.push_back(u.good);
	goods least(most.rbegin(), most.rend());
	(void)ui::send_up(window, s, ui::trade_sort_message{ui::trade_list::factory_needs, ui::trade_sort_key::need});
	EXPECT_EQ(factories->items, least);
	(void)ui::send_up(window, s, ui::trade_sort_message{ui::trade_list::factory_needs, ui::trade_sort_key::need});
	EXPECT_EQ(factories->items, most);
	ASSERT_GE(factories->rows.size(), by_hand.size());
	for(size_t i = 0; i < most_first.size(); ++i) {
		EXPECT_EQ(factories->rows[i]->content, most_first[i].good) << i;
		EXPECT_EQ(text_of(s, *factories->rows[i], "value"), text::format_float(most_first[i].amount, 2)) << i;
	}

	// The other two lists hold exactly the goods their part consumes above 0, never money, and the
	// government's key 9 is one it does not sort by: the id order stays (reversed).
	auto const n = s.local_player_nation;
	auto const holds = [&](auto value) {
		goods out;
		for(int32_t id = w.count(); id >= 2; --id)
			if(value(s, n, good(id)) > 0.0f)
				out.push_back(good(id));
		return out;
	};
	(void)ui::send_up(window, s, ui::trade_sort_message{ui::trade_list::government_needs, ui::trade_sort_key::produced});
	EXPECT_EQ(items_of<ui::government_needs_row>(*window, 3), holds(&economy::government_consumption));
	EXPECT_EQ(items_of<ui::pop_needs_row>(*window, 5), holds(&economy::pop_consumption));
	EXPECT_FALSE(holds(&economy::pop_consumption).empty());
}

// The pops' list sorted by the amount shows each good's figure as the pops are now, and a row
// updated on its own after the figures changed shows the new figure, not the list's of its last update.
TEST(trade_window, the_pops_needs_rows_show_the_figures_of_the_pops_as_they_are) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* pops = dynamic_cast<ui::pop_needs_listbox*>(window->list_elements[5]);
	ASSERT_NE(pops, nullptr);
	auto const n = s.local_player_nation;
	auto const figure = [&](dcon::commodity_id k) { return economy::pop_consumption(s, n, k); };
	s.defines.zv_pop_consumption_factor = 1.0f; // figures that show in two decimals
	s.game_state_changed();                     // changed outside a day or a command

	(void)ui::send_up(window, s, ui::trade_sort_message{ui::trade_list::pop_needs, ui::trade_sort_key::need});
	(void)ui::send_up(window, s, ui::trade_sort_message{ui::trade_list::pop_needs, ui::trade_sort_key::need});
	goods most_first;
	for(int32_t id = 2; id <= w.count(); ++id)
		if(figure(good(id)) > 0.0f)
			most_first.push_back(good(id));
	std::stable_sort(most_first.begin(), most_first.end(), [&](auto a, auto b) { return figure(a) > figure(b); });
	ASSERT_GE(most_first.size(), 2u);
	EXPECT_EQ(pops->items, most_first);
	size_t shown = 0;
	for(auto* row : pops->rows) {
		if(!row->is_visible())
			continue;
		EXPECT_EQ(text_of(s, *row, "value"), text::format_float(figure(row->content), 2)) << row->content.index();
		++shown;
	}
	EXPECT_EQ(shown, std::min(pops->rows.size(), most_first.size()));

	auto* row = pops->rows[0];
	auto const before = text_of(s, *row, "value");
	s.defines.zv_pop_consumption_factor = 3.0f;
	row->dispatch_update(s);
	EXPECT_NE(text_of(s, *row, "value"), before);
	EXPECT_EQ(text_of(s, *row, "value"), text::format_float(figure(row->content), 2));

	// The list keeps its figures while the world's change count stays; once it moves (a day, a
	// command, a load) the rows show the figures as they are again.
	s.defines.zv_pop_consumption_factor = 5.0f;
	s.game_state_changed();
	pops->dispatch_update(s);
	for(auto* shown_row : pops->rows) {
		if(shown_row->is_visible()) {
			EXPECT_EQ(text_of(s, *shown_row, "value"), text::format_float(figure(shown_row->content), 2)) << shown_row->content.index();
		}
	}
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

// ---- the goods panes ----

struct pane_world : trade_world {
	dcon::commodity_id grain, iron_ore, wool, silverleaf, timber;
	dcon::factory_type_id some_factory;
	pane_world() {
		if(!*this)
			return;
		auto& c = s().container;
		for(auto k : c.commodity_range()) {
			auto const name = c.commodity.name[k];
			if(name == s().find_key("grain"))
				grain = k;
			if(name == s().find_key("iron_ore"))
				iron_ore = k;
			if(name == s().find_key("wool"))
				wool = k;
			if(name == s().find_key("silverleaf"))
				silverleaf = k;
			if(name == s().find_key("timber"))
				timber = k;
		}
		for(auto f : c.factory_type_range()) {
			some_factory = f;
			break;
		}
		// Every good in use but money, and no key factory anywhere.
		for(auto k : c.commodity_range()) {
			c.commodity.is_available_from_start.set(k, true);
			c.commodity.key_factory[k] = dcon::factory_type_id{};
		}
		for(auto n : c.nation_range())
			for(auto f : c.factory_type_range())
				c.nation.active_building.set(n, f, false);
	}
	ui::goods_entry* entry_of(ui::trade_window& w, dcon::commodity_id k) {
		for(auto* pane : w.panes)
			if(pane)
				for(auto* e : pane->entries)
					if(e->good == k)
						return e;
		return nullptr;
	}
};

struct at {
	int32_t x, y;
	friend bool operator==(at, at) = default;
};
std::vector<at> shown_places(ui::goods_group_pane& pane) {
	std::vector<at> out;
	for(auto* e : pane.entries)
		if(e->is_visible())
			out.push_back(at{e->base_data.position_x, e->base_data.position_y});
	return out;
}

TEST(trade_goods_panes, money_and_goods_nobody_can_make_stay_hidden) {
	pane_world w;
	ASSERT_TRUE(w);
	ASSERT_TRUE(w.grain && w.silverleaf && w.timber && w.some_factory);
	auto& c = w.s().container;
	EXPECT_FALSE(ui::good_in_use(w.s(), w.silverleaf));
	EXPECT_TRUE(ui::good_in_use(w.s(), w.grain));
	c.commodity.is_available_from_start.set(w.timber, false);
	EXPECT_FALSE(ui::good_in_use(w.s(), w.timber));
	// Its key factory, active in a nation: in use while that nation owns a province.
	c.commodity.key_factory[w.timber] = w.some_factory;
	auto const n = w.s().local_player_nation;
	c.nation.active_building.set(n, w.some_factory, true);
	ASSERT_NE(c.nation.owned_province_count[n], 0);
	EXPECT_TRUE(ui::good_in_use(w.s(), w.timber));
	auto const provinces = c.nation.owned_province_count[n];
	c.nation.owned_province_count[n] = 0;
	EXPECT_FALSE(ui::good_in_use(w.s(), w.timber));
	c.nation.owned_province_count[n] = provinces;
	EXPECT_FALSE(ui::good_in_use(w.s(), dcon::commodity_id{}));
}

TEST(trade_goods_panes, entries_fill_rows_of_the_pane_width_and_a_hidden_one_takes_no_place) {
	pane_world w;
	ASSERT_TRUE(w);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* raw = window->panes[1];
	ASSERT_NE(raw, nullptr);
	// Grain, iron ore, wool, silverleaf (money) and timber, in id order.
	ASSERT_EQ(raw->entries.size(), 5u);
	ASSERT_EQ(raw->base_data.size_x, 136);
	EXPECT_EQ(shown_places(*raw), (std::vector<at>{{0, 0}, {68, 0}, {0, 36}, {68, 36}}));
	EXPECT_FALSE(w.entry_of(*window, w.silverleaf)->is_visible());
	w.s().container.commodity.is_available_from_start.set(w.iron_ore, false);
	raw->dispatch_update(w.s());
	EXPECT_FALSE(w.entry_of(*window, w.iron_ore)->is_visible());
	EXPECT_EQ(shown_places(*raw), (std::vector<at>{{0, 0}, {68, 0}, {0, 36}}));
}

// The panes hold six rows of entries and end above the needs lists, which end inside the window:
// no entry covers a list's row.
TEST(trade_goods_panes, six_rows_fit_above_the_needs_lists) {
	pane_world w;
	ASSERT_TRUE(w);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	for(size_t l = 3; l < 6; ++l) {
		auto* list = window->list_elements[l];
		ASSERT_NE(list, nullptr);
		auto const& ld = list->base_data;
		EXPECT_LE(ld.position_y + ld.size_y, window->base_data.size_y) << l;
		for(auto* pane : window->panes) {
			ASSERT_NE(pane, nullptr);
			auto const& pd = pane->base_data;
			EXPECT_GE(pd.size_y, 6 * 36 + 1);
			bool const beside = pd.position_x + pd.size_x <= ld.position_x || ld.position_x + ld.size_x <= pd.position_x;
			EXPECT_TRUE(beside || pd.position_y + pd.size_y <= ld.position_y) << l;
		}
	}
}

TEST(trade_goods_panes, the_tint_follows_the_demand_met_and_the_colour_blind_mode) {
	auto const rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
	struct row {
		float s;
		int32_t mode;
		uint32_t tint;
	};
	float const nan = std::numeric_limits<float>::quiet_NaN();
	for(auto const& r : {row{0.49f, 0, rgb(255, 196, 196)}, row{0.5f, 0, rgb(255, 255, 255)}, row{0.99f, 3, rgb(255, 255, 255)},
			row{1.0f, 0, rgb(196, 255, 196)}, row{1.0f, 3, rgb(196, 255, 196)}, row{0.0f, 1, rgb(255, 100, 255)},
			row{2.0f, 2, rgb(114, 150, 77)}, row{0.1f, 4, rgb(196, 196, 196)}, row{1.0f, 4, rgb(128, 128, 128)},
			row{nan, 0, rgb(255, 255, 255)}})
		EXPECT_EQ(ui::goods_entry_tint(r.s, sys::colour_blind_mode(r.mode)), r.tint) << r.s << " in mode " << r.mode;
}

TEST(trade_goods_panes, a_click_selects_the_good_and_the_entry_shows_its_numbers) {
	pane_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const n = w.s().local_player_nation;
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* grain = w.entry_of(*window, w.grain);
	auto* wool = w.entry_of(*window, w.wool);
	ASSERT_TRUE(grain && wool && grain->button && wool->button);
	grain->button->button_action(w.s());
	EXPECT_EQ(window->selected, w.grain);
	wool->button->button_right_action(w.s());
	EXPECT_EQ(window->selected, w.wool);

	// Grain: the price rose since the last recorded slot, the player draws on a stockpile.
	w.s().ui_date = sys::date(16 * 5 + 3);
	c.commodity.price_record.get(w.grain, dcon::price_record_slot_key::from_index(5)) = 2.0f;
	c.commodity.price_record.get(w.grain, dcon::price_record_slot_key::from_index(4)) = 1.0f;
	c.nation.drawing_on_stockpiles.set(n, w.grain, true);
	c.nation.stockpiles.get(n, w.grain) = 4.0f;
	c.nation.effective_prices.get(n, w.grain) = 2.5f;
	c.nation.demand_satisfaction.get(n, w.grain) = 0.5f;
	grain->dispatch_update(w.s());
	auto* trend = dynamic_cast<ui::price_trend_indicator*>(grain->find_child_by_name(w.s(), "trend_indicator"));
	auto* selling = dynamic_cast<ui::selling_indicator*>(grain->find_child_by_name(w.s(), "selling_indicator"));
	ASSERT_TRUE(trend && selling);
	EXPECT_EQ(trend->frame, 0);
	EXPECT_EQ(selling->frame, 2);
	EXPECT_EQ(grain->button->color, 0xFFFFFFu);
	c.nation.demand_satisfaction.get(n, w.grain) = 0.2f;
	grain->dispatch_update(w.s());
	EXPECT_EQ(grain->button->color, ui::goods_entry_tint(0.2f, sys::colour_blind_mode::none));
	c.nation.demand_satisfaction.get(n, w.grain) = 0.5f;
	std::vector<std::string> prices;
	for(int32_t i = 0; auto* child = grain->child_at(i); ++i)
		if(auto* t = dynamic_cast<ui::simple_text*>(child); t && !dynamic_cast<ui::button*>(child))
			prices.push_back(t->text);
	EXPECT_EQ(prices.size(), 2u);
	EXPECT_NE(std::find(prices.begin(), prices.end(), text::format_money(2.5f)), prices.end());
	EXPECT_NE(std::find(prices.begin(), prices.end(), text::format_money(c.commodity.current_price[w.grain])), prices.end());

	// Falling, unchanged; filling toward a target, then nothing to show.
	c.commodity.price_record.get(w.grain, dcon::price_record_slot_key::from_index(4)) = 3.0f;
	c.nation.drawing_on_stockpiles.set(n, w.grain, false);
	c.nation.stockpile_targets.get(n, w.grain) = 10.0f;
	grain->dispatch_update(w.s());
	EXPECT_EQ(trend->frame, 2);
	EXPECT_EQ(selling->frame, 1);
	EXPECT_EQ(selling->tooltip_kind(w.s()), ui::tooltip_behavior::rebuilt_after_updates);
	c.commodity.price_record.get(w.grain, dcon::price_record_slot_key::from_index(4)) = 2.0f;
	c.nation.stockpile_targets.get(n, w.grain) = 4.0f;
	grain->dispatch_update(w.s());
	EXPECT_EQ(trend->frame, 1);
	EXPECT_EQ(selling->frame, 0);
	EXPECT_EQ(selling->tooltip_kind(w.s()), ui::tooltip_behavior::no_tooltip);
}

// ---- the details pane ----

std::vector<command::stockpile_settings_data> stockpile_posts(sys::state& s) {
	std::vector<command::stockpile_settings_data> out;
	(void)command::take_interface_posts(s, [&](command::command_record const& r) {
		EXPECT_EQ(r.type, uint8_t(command::command_type::change_stockpile_settings));
		EXPECT_EQ(r.source, s.local_player_nation);
		out.push_back(command::payload_of<command::stockpile_settings_data>(r));
	});
	return out;
}

template<typename T>
T* child_as(sys::state& s, ui::element& parent, std::string_view name) {
	return dynamic_cast<T*>(parent.find_child_by_name(s, name));
}

TEST(trade_details, selecting_a_good_shows_its_target_and_the_slider_posts_the_amount_it_shows) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const n = w.s().local_player_nation;
	c.nation.stockpile_targets.get(n, good(3)) = 250.0f;
	c.nation.drawing_on_stockpiles.set(n, good(3), true);
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	auto* details = window->details;
	ASSERT_NE(details, nullptr);
	auto* slider = child_as<ui::stockpile_target_slider>(w.s(), *details, "sell_slider");
	ASSERT_NE(slider, nullptr);
	(void)stockpile_posts(w.s());

	(void)ui::send_up(window, w.s(), ui::trade_details_select{good(3)});
	EXPECT_EQ(details->pending_amount, 250.0f);
	EXPECT_EQ(slider->raw_value, 251);
	EXPECT_EQ(child_as<ui::simple_text>(w.s(), *details, "slider_value")->text, text::format_large_number(250));
	EXPECT_TRUE(stockpile_posts(w.s()).empty());

	// A step (no drag) posts at once: one below the raw value, the draw bit as it is.
	slider->update_raw_value(w.s(), 101);
	slider->on_value_change(w.s(), 101);
	EXPECT_EQ(details->pending_amount, 100.0f);
	auto posts = stockpile_posts(w.s());
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(posts[0].c, good(3));
	EXPECT_EQ(posts[0].amount, 100.0f);
	EXPECT_EQ(posts[0].draw_on_stockpiles, 1);

	// While the thumb is dragged only the amount follows; letting go posts it.
	w.s().ui_data.drag_target = slider->slider;
	slider->update_raw_value(w.s(), 41);
	slider->on_value_change(w.s(), 41);
	EXPECT_EQ(details->pending_amount, 40.0f);
	EXPECT_TRUE(stockpile_posts(w.s()).empty());
	w.s().ui_data.drag_target = nullptr;
	slider->on_drag_end(w.s());
	posts = stockpile_posts(w.s());
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(posts[0].amount, 40.0f);
}

// The slider at its bottom asks for a target of -1 as written; the pane stops at 0, and a stored
// negative target shows and posts as 0.
TEST(trade_details, a_target_never_goes_below_zero) {
	EXPECT_EQ(ui::stockpile_target_of_raw(0), 0.0f);
	EXPECT_EQ(ui::stockpile_target_of_raw(-5), 0.0f);
	EXPECT_EQ(ui::stockpile_target_of_raw(1), 0.0f);
	EXPECT_EQ(ui::stockpile_target_of_raw(2), 1.0f);
	EXPECT_EQ(ui::stockpile_raw_of_target(2.5f), 3);
	EXPECT_EQ(ui::stockpile_raw_of_target(std::numeric_limits<float>::infinity()), INT32_MAX);
	EXPECT_EQ(ui::stockpile_raw_of_target(std::numeric_limits<float>::quiet_NaN()), 0);

	trade_world w;
	ASSERT_TRUE(w);
	auto const n = w.s().local_player_nation;
	w.s().container.nation.stockpile_targets.get(n, good(2)) = -3.0f;
	auto* window = w.window();
	ASSERT_TRUE(window && window->details);
	auto* slider = child_as<ui::stockpile_target_slider>(w.s(), *window->details, "sell_slider");
	auto* draw = child_as<ui::stockpile_draw_checkbox>(w.s(), *window->details, "sell_stockpile");
	ASSERT_TRUE(slider && draw);
	(void)stockpile_posts(w.s());
	(void)ui::send_up(window, w.s(), ui::trade_details_select{good(2)});
	EXPECT_EQ(window->details->pending_amount, 0.0f);
	slider->update_raw_value(w.s(), 0);
	slider->on_value_change(w.s(), 0);
	draw->button_action(w.s());
	auto const posts = stockpile_posts(w.s());
	ASSERT_EQ(posts.size(), 2u);
	EXPECT_EQ(posts[0].amount, 0.0f);
	EXPECT_EQ(posts[1].amount, 0.0f);
}

TEST(trade_details, the_draw_box_posts_the_turned_bit_and_the_label_follows_once_it_ran) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const n = w.s().local_player_nation;
	c.nation.stockpile_targets.get(n, good(2)) = 30.0f;
	c.nation.stockpiles.get(n, good(2)) = 12.5f;
	auto* window = w.window();
	ASSERT_TRUE(window && window->details);
	auto& details = *window->details;
	auto* draw = child_as<ui::stockpile_draw_checkbox>(w.s(), details, "sell_stockpile");
	auto* label = child_as<ui::simple_text>(w.s(), details, "sell_stockpile_label");
	ASSERT_TRUE(draw && label);
	EXPECT_EQ(window->selected, good(2));
	EXPECT_FALSE(draw->is_active(w.s()));
	EXPECT_EQ(label->text, text::key_name_to_plain_string(w.s(), "trade_fill"));
	EXPECT_EQ(child_as<ui::simple_text>(w.s(), details, "confirm_trade")->text,
			text::key_name_to_plain_string(w.s(), "trade_stockpile_current") + "12.5");
	(void)stockpile_posts(w.s());
	draw->button_action(w.s());
	auto const posts = stockpile_posts(w.s());
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(posts[0].amount, 30.0f);
	EXPECT_EQ(posts[0].draw_on_stockpiles, 1);
	command::execute_change_stockpile_settings(w.s(), n, posts[0]);
	details.dispatch_update(w.s());
	EXPECT_TRUE(draw->is_active(w.s()));
	EXPECT_EQ(label->text, text::key_name_to_plain_string(w.s(), "trade_use"));
}

// The high text reads the current slot as well, which the chart leaves out.
TEST(trade_details, the_highest_price_counts_the_current_slot) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const k = good(2);
	w.s().current_date = sys::date(16 * 3 + 1); // slot 3
	for(int32_t i = 0; i < 256; ++i)
		c.commodity.price_record.get(k, dcon::price_record_slot_key::from_index(i)) = 2.0f;
	auto* window = w.window();
	ASSERT_TRUE(window && window->details);
	auto* high = child_as<ui::simple_text>(w.s(), *window->details, "price_chart_high");
	auto* low = child_as<ui::simple_text>(w.s(), *window->details, "price_chart_low");
	ASSERT_TRUE(high && low);
	EXPECT_EQ(high->text, text::format_money(2.0f));
	EXPECT_EQ(low->text, text::format_money(2.0f));
	c.commodity.price_record.get(k, dcon::price_record_slot_key::from_index(3)) = 9.0f;
	// Slot 3 - 31 (wrapped to 228) is the oldest the texts read; 227 is before them.
	c.commodity.price_record.get(k, dcon::price_record_slot_key::from_index(228)) = 0.5f;
	c.commodity.price_record.get(k, dcon::price_record_slot_key::from_index(227)) = 0.1f;
	window->details->dispatch_update(w.s());
	EXPECT_EQ(high->text, text::format_money(9.0f));
	EXPECT_EQ(low->text, text::format_money(0.5f));
}

// ---- the goods tooltip ----

struct tooltip_world : trade_world {
	tooltip_world() {
		if(!*this)
			return;
		test_support::in_folder const here(test_support::data_path("mini_world"));
		text::load_game_localisation(s(), text::content_localisation_folders(s()), text::localisation_column("en-US"));
		// The program's own texts over the game's, as the program loads them.
		if(auto const locale = text::current_locale(s()))
			text::load_locale_localisation(s(), locale);
		for(auto n : s().container.nation_range())
			for(auto k : s().container.commodity_range())
				s().container.nation.domestic_market_pool.get(n, k) = 0.0f;
	}
	std::vector<std::string> lines(dcon::commodity_id g) {
		text::layout l;
		text::layout_parameters p;
		p.right = 600;
		p.bottom = 2000;
		test_support::layout_lines writer(s(), l, p);
		std::vector<std::pair<float, dcon::nation_id>> scratch;
		ui::goods_tooltip(s(), writer, g, s().local_player_nation, scratch);
		return writer.lines;
	}
};

// Spaces left out: the recording reads the gap around a substitution as a space of its own.
std::string without_spaces(std::string_view text) {
	std::string out;
	for(char c : text)
		if(c != ' ')
			out.push_back(c);
	return out;
}
bool has_line(std::vector<std::string> const& lines, std::string_view part) {
	auto const wanted = without_spaces(part);
	return std::any_of(lines.begin(), lines.end(), [&](auto const& l) { return without_spaces(l).find(wanted) != std::string::npos; });
}
// A line of the key as the tooltip writes it, with one or two variables.
std::string line_of(sys::state& s, std::string_view key, text::variable v = text::variable::none, text::substitution a = {},
		text::variable v2 = text::variable::none, text::substitution b = {}) {
	text::substitution_map map;
	if(v != text::variable::none)
		text::add_to_substitution_map(map, v, a);
	if(v2 != text::variable::none)
		text::add_to_substitution_map(map, v2, b);
	return "0|" + text::resolve_key_name_string(s, key, map);
}
size_t supplier_lines(std::vector<std::string> const& lines) {
	return size_t(std::count_if(lines.begin(), lines.end(), [](auto const& l) { return l.rfind("15|", 0) == 0; }));
}

TEST(trade_goods_tooltip, without_suppliers_it_ends_after_the_world_figures) {
	tooltip_world w;
	ASSERT_TRUE(w);
	auto const lines = w.lines(good(3));
	ASSERT_FALSE(lines.empty());
	EXPECT_EQ(lines.back(), line_of(w.s(), "bramo_trade_no_producers"));
	std::string const price = text::format_money(w.s().container.commodity.current_price[good(3)]);
	EXPECT_TRUE(has_line(lines, line_of(w.s(), "bramo_commodity_cprice", text::variable::x, text::substitution{std::string_view(price)})));
	EXPECT_FALSE(has_line(lines, line_of(w.s(), "bramo_all_trade_prod", text::variable::x, text::substitution{text::fp_one_place{0.0f}})));
	EXPECT_EQ(supplier_lines(lines), 0u);
}

TEST(trade_goods_tooltip, the_largest_suppliers_in_order_and_no_more_than_the_great_powers) {
	tooltip_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	std::vector<dcon::nation_id> nations;
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n))
			nations.push_back(n);
	ASSERT_GE(nations.size(), 3u);
	auto const g = good(3);
	c.nation.domestic_market_pool.get(nations[0], g) = 1.5f;
	c.nation.domestic_market_pool.get(nations[1], g) = 7.25f;
	c.nation.domestic_market_pool.get(nations[2], g) = 0.04f; // below the threshold
	auto const top = [&](int64_t v) { return line_of(w.s(), "bramo_trade_top_producers", text::variable::value, text::substitution{v}); };
	auto lines = w.lines(g);
	EXPECT_TRUE(has_line(lines, top(2)));
	std::vector<std::string> suppliers;
	for(auto const& l : lines)
		if(l.rfind("15|", 0) == 0)
			suppliers.push_back(l);
	ASSERT_EQ(suppliers.size(), 2u);
	EXPECT_NE(suppliers[0].find("7.2"), std::string::npos) << suppliers[0];
	EXPECT_NE(suppliers[1].find("1.5"), std::string::npos) << suppliers[1];

	// More suppliers than slots, two of them tied: the named ones are the largest, the tie by id.
	auto const name_of = [&](dcon::nation_id n) { return text::key_to_plain_string(w.s(), text::get_name(w.s(), n)); };
	c.nation.domestic_market_pool.get(nations[0], g) = 5.0f;
	c.nation.domestic_market_pool.get(nations[1], g) = 9.0f;
	c.nation.domestic_market_pool.get(nations[2], g) = 5.0f;
	w.s().defines.great_nations_count = 2.0f;
	suppliers.clear();
	for(auto const& l : w.lines(g))
		if(l.rfind("15|", 0) == 0)
			suppliers.push_back(l);
	ASSERT_EQ(suppliers.size(), 2u);
	ASSERT_NE(name_of(nations[0]), name_of(nations[2]));
	EXPECT_NE(suppliers[0].find(name_of(nations[1])), std::string::npos) << suppliers[0];
	EXPECT_NE(suppliers[1].find(name_of(nations[0])), std::string::npos) << suppliers[1];
	EXPECT_EQ(suppliers[1].find(name_of(nations[2])), std::string::npos) << suppliers[1];

	// With one great power slot only the largest is named.
	w.s().defines.great_nations_count = 1.0f;
	lines = w.lines(g);
	EXPECT_TRUE(has_line(lines, top(1)));
	EXPECT_EQ(supplier_lines(lines), 1u);
	// A define that is not a number names none rather than converting it.
	w.s().defines.great_nations_count = std::numeric_limits<float>::quiet_NaN();
	lines = w.lines(g);
	EXPECT_TRUE(has_line(lines, top(0)));
	EXPECT_EQ(supplier_lines(lines), 0u);
}

TEST(trade_goods_tooltip, money_has_no_prices_and_a_factory_only_good_shows_its_whole_share) {
	tooltip_world w;
	ASSERT_TRUE(w);
	auto& c = w.s().container;
	auto const n = w.s().local_player_nation;
	c.nation.domestic_market_pool.get(n, good(1)) = 1.0f;
	c.nation.demand_satisfaction.get(n, good(1)) = 0.0f;
	auto lines = w.lines(good(1));
	EXPECT_FALSE(has_line(lines, line_of(w.s(), "commodity_shortage")));
	std::string const price = text::format_money(c.commodity.current_price[good(1)]);
	EXPECT_FALSE(has_line(lines, line_of(w.s(), "bramo_commodity_cprice", text::variable::x, text::substitution{std::string_view(price)})));

	// A good only factories make: the factory line at 100% and the total, nothing else.
	dcon::factory_id made;
	for(auto f : c.factory_range())
		if(c.factory_is_valid(f)) {
			made = f;
			break;
		}
	ASSERT_TRUE(made);
	auto const g = c.factory_type.output[c.factory.building_type[made]];
	ASSERT_TRUE(g);
	for(auto f : c.factory_range())
		c.factory.actual_production[f] = f == made ? 4.0f : 0.0f;
	for(auto p : c.province_range())
		c.province.rgo_actual_production_per_good.get(p, g) = 0.0f;
	for(auto m : c.nation_range())
		c.nation.artisan_actual_production.get(m, g) = 0.0f;
	c.nation.domestic_market_pool.get(n, g) = 2.0f;
	lines = w.lines(g);
	EXPECT_TRUE(has_line(lines, line_of(w.s(), "bramo_factory_trade_prod", text::variable::x, text::substitution{text::fp_one_place{4.0f}},
			text::variable::y, text::substitution{text::percentage{1.0f}})));
	EXPECT_EQ(lines.back(), line_of(w.s(), "bramo_all_trade_prod", text::variable::x, text::substitution{text::fp_one_place{4.0f}}));
	// Before them only the supplier's line and an empty one: no RGO or artisan line.
	ASSERT_GE(lines.size(), 4u);
	EXPECT_EQ(lines[lines.size() - 4].rfind("15|", 0), 0u) << lines[lines.size() - 4];
}

// ---- the trade flow window ----

struct flow_world : trade_world {
	dcon::factory_id f;
	dcon::province_id p;
	dcon::factory_type_id type;
	flow_world() {
		if(!*this)
			return;
		auto& c = s().container;
		// The player is the owner of the first factory.
		for(auto k : c.factory_range())
			if(c.factory_is_valid(k) && c.factory.building_type[k]) {
				f = k;
				break;
			}
		if(!f)
			return;
		p = c.factory_location.province[f];
		type = c.factory.building_type[f];
		s().local_player_nation = c.province_ownership.nation[p];
	}
	std::string total_text(ui::trade_window& w) {
		auto* t = dynamic_cast<ui::simple_text*>(w.flow_window->find_child_by_name(s(), "total_produced_value"));
		return t ? t->text : std::string("(none)");
	}
};

TEST(trade_flow_window, a_right_click_opens_it_on_the_good_with_its_producers_and_users) {
	flow_world w;
	ASSERT_TRUE(w);
	ASSERT_TRUE(w.f && w.p && w.type);
	auto& c = w.s().container;
	auto const g = c.factory_type.output[w.type];
	ASSERT_TRUE(g);
	// The factory's province also yields the good: it is listed after the province's factories.
	c.province.rgo_actual_production_per_good.get(w.p, g) = 3.0f;
	auto* window = w.window();
	ASSERT_TRUE(window && window->flow_window);
	EXPECT_FALSE(window->flow_window->is_visible());
	(void)ui::send_up(window, w.s(), ui::trade_flow_open{g});
	EXPECT_TRUE(window->flow_window->is_visible());
	EXPECT_EQ(window->selected, g);
	auto* produced = window->flow_window->lists[ui::trade_flow_produced_by];
	ASSERT_NE(produced, nullptr);
	auto const& items = produced->items;
	auto const mine = std::find_if(items.begin(), items.end(), [&](auto const& e) {
		return e.entry_kind == ui::trade_flow_factory && e.id == w.f.value;
	});
	auto const province = std::find_if(items.begin(), items.end(), [&](auto const& e) {
		return e.entry_kind == ui::trade_flow_province && e.id == w.p.value;
	});
	ASSERT_NE(mine, items.end());
	ASSERT_NE(province, items.end());
	EXPECT_LT(mine - items.begin(), province - items.begin());
	for(auto const& e : items)
		EXPECT_EQ(e.commodity, g);

	// An input named twice: one row, the two amounts summed.
	auto& inputs = c.factory_type.inputs[w.type];
	auto const input = good(2) == g ? good(3) : good(2);
	inputs.commodity_type[0] = input.value;
	inputs.commodity_amounts[0] = 1.5f;
	inputs.commodity_type[1] = input.value;
	inputs.commodity_amounts[1] = 0.25f;
	(void)ui::send_up(window, w.s(), ui::trade_flow_open{input});
	auto* used = window->flow_window->lists[ui::trade_flow_used_by];
	ASSERT_NE(used, nullptr);
	auto const n_rows = std::count_if(used->items.begin(), used->items.end(), [&](auto const& e) { return e.id == w.f.value; });
	EXPECT_EQ(n_rows, 1);
	ui::trade_flow_entry_row* row = nullptr;
	for(auto* r : used->rows)
		if(r->is_visible() && r->content.id == w.f.value)
			row = r;
	ASSERT_NE(row, nullptr);
	ASSERT_NE(row->value, nullptr);
	EXPECT_EQ(dynamic_cast<ui::simple_text*>(row->value)->text, "1.75");
	EXPECT_TRUE(row->output_icon && row->output_icon->is_visible());

	// The total used is what the player's factories take of it a day: both slots, 4 units made.
	ASSERT_EQ(c.factory_size(), 1u);
	c.factory.actual_production[w.f] = 4.0f;
	window->flow_window->dispatch_update(w.s());
	auto* used_total = dynamic_cast<ui::simple_text*>(window->flow_window->find_child_by_name(w.s(), "total_used_value"));
	ASSERT_NE(used_total, nullptr);
	EXPECT_EQ(used_total->text, "7.00");
}

using test_support::all_of;

TEST(trade_flow_window, three_charts_share_the_good_among_suppliers_buyers_and_the_players_workers) {
	flow_world w;
	ASSERT_TRUE(w);
	ASSERT_TRUE(w.f && w.p && w.type);
	auto& s = w.s();
	auto& c = s.container;
	auto const g = c.factory_type.output[w.type];
	auto const player = s.local_player_nation;
	std::vector<dcon::nation_id> landed;
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n) && c.nation.owned_province_count[n] != 0) {
			landed.push_back(n);
			c.nation.domestic_market_pool.get(n, g) = 0.0f;
			c.nation.real_demand.get(n, g) = 0.0f;
		}
	ASSERT_GE(landed.size(), 2u);
	auto const other = landed[0] == player ? landed[1] : landed[0];
	c.nation.domestic_market_pool.get(player, g) = 30.0f;
	c.nation.domestic_market_pool.get(other, g) = 10.0f;
	c.nation.real_demand.get(other, g) = 5.0f;
	// The player's workers: factories 6, the RGO 4, artisans 2; the supply's 30 leaves 18 to labourers.
	for(auto k : c.factory_range())
		c.factory.actual_production[k] = 0.0f;
	c.factory.actual_production[w.f] = 6.0f;
	for(auto pc : c.province_control_of_nation(player))
		c.province.rgo_actual_production_per_good.get(dcon::province_id(pc.value), g) = 0.0f;
	ASSERT_EQ(c.province_control.nation[w.p], player);
	c.province.rgo_actual_production_per_good.get(w.p, g) = 4.0f;
	c.nation.artisan_actual_production.get(player, g) = 2.0f;

	auto* window = w.window();
	ASSERT_TRUE(window && window->flow_window);
	(void)ui::send_up(window, s, ui::trade_flow_open{g});
	auto producers = all_of<ui::trade_flow_producers_piechart>(*window->flow_window);
	auto consumers = all_of<ui::trade_flow_consumers_piechart>(*window->flow_window);
	auto workforce = all_of<ui::trade_flow_workforce_piechart>(*window->flow_window);
	ASSERT_EQ(producers.size(), 1u);
	ASSERT_EQ(consumers.size(), 1u);
	ASSERT_EQ(workforce.size(), 1u);
	// Largest first; a nation without supply keeps its place without a slice.
	ASSERT_EQ(producers[0]->entries.size(), landed.size());
	for(size_t i = 2; i < landed.size(); ++i)
		EXPECT_EQ(producers[0]->entries[i].slices, 0);
	EXPECT_EQ(producers[0]->entries[0].key, player);
	EXPECT_EQ(producers[0]->entries[0].slices, 150);
	EXPECT_EQ(producers[0]->entries[1].slices, 50);
	ASSERT_FALSE(consumers[0]->entries.empty());
	EXPECT_EQ(consumers[0]->entries[0].key, other);
	EXPECT_EQ(consumers[0]->entries[0].slices, 200);
	auto const& d = s.culture_definitions;
	auto share_of = [&](dcon::pop_type_id t) {
		for(auto const& e : workforce[0]->entries)
			if(e.key == t)
				return int(e.slices);
		return -1;
	};
	ASSERT_TRUE(d.capitalists && d.rgo_owner && d.artisans && d.laborers);
	EXPECT_EQ(share_of(d.laborers), 121);   // 18 of 30, and the slice the others leave over
	EXPECT_EQ(share_of(d.capitalists), 40); // 6
	EXPECT_EQ(share_of(d.rgo_owner), 26);   // 4: 26.7
	EXPECT_EQ(share_of(d.artisans), 13);    // 2: 13.3
	// Less supply than the three make: no labourers.
	c.nation.domestic_market_pool.get(player, g) = 5.0f;
	window->flow_window->dispatch_update(s);
	EXPECT_EQ(share_of(d.laborers), -1);
}

TEST(trade_flow_window, the_produced_total_marks_amounts_too_small_to_show) {
	flow_world w;
	ASSERT_TRUE(w);
	ASSERT_TRUE(w.f);
	auto& c = w.s().container;
	auto const g = c.factory_type.output[w.type];
	for(auto k : c.factory_range())
		c.factory.actual_production[k] = 0.0f;
	for(auto q : c.province_range())
		c.province.rgo_actual_production_per_good.get(q, g) = 0.0f;
	auto* window = w.window();
	ASSERT_TRUE(window && window->flow_window);
	struct row {
		float amount;
		char const* shown;
	};
	for(auto const& r : {row{0.0f, "0.00"}, row{0.004f, ">0.00"}, row{-0.004f, "<0.00"}, row{12.345f, "12.35"}, row{-2.5f, "-2.50"}}) {
		c.factory.actual_production[w.f] = r.amount;
		(void)ui::send_up(window, w.s(), ui::trade_flow_open{g});
		EXPECT_EQ(w.total_text(*window), r.shown) << r.amount;
	}
}


// A supplier's name is written in the tooltip's own colour (its layout's default, here yellow so that
// it cannot pass for white or black), its amount in white.
TEST(trade_goods_tooltip, a_suppliers_name_takes_the_tooltips_colour_and_its_amount_is_white) {
	tooltip_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto const g = good(3);
	auto const supplier = s.local_player_nation;
	s.container.nation.domestic_market_pool.get(supplier, g) = 2.5f;
	text::layout l;
	text::layout_parameters p;
	p.right = 600;
	p.bottom = 2000;
	p.default_colour = text::text_colour::yellow;
	test_support::recording_layout writer(s, l, p);
	std::vector<std::pair<float, dcon::nation_id>> scratch;
	ui::goods_tooltip(s, writer, g, supplier, scratch);
	std::vector<test_support::recorded_chunk> words;
	for(auto const& b : writer.boxes)
		if(b.indent == 15)
			for(auto const& ch : b.chunks)
				if(!ch.icon)
					words.push_back(ch);
	ASSERT_GE(words.size(), 2u) << writer.text();
	EXPECT_EQ(words.back().text, "2.5");
	EXPECT_EQ(words.back().colour, text::text_colour::white);
	std::string name;
	for(size_t i = 0; i + 1 < words.size(); ++i) {
		name += words[i].text;
		EXPECT_EQ(words[i].colour, text::text_colour::yellow) << words[i].text;
	}
	EXPECT_EQ(without_spaces(name), without_spaces(text::key_to_plain_string(s, text::get_name(s, supplier))));
}

// The goods' pictures: every goods icon of the window, its lists, its panes and its trade flow window
// draws the program's goods strip, which has a frame for each of a generated world's 45 goods (the
// window's own strip had 10, and every later good showed a grey square); the stockpile's fill box
// draws a check box of two frames.
TEST(trade_window, every_goods_icon_draws_a_frame_of_its_own_for_each_good) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	window->dispatch_update(s);
	auto const icons = test_support::all_of<ui::commodity_icon>(*window);
	// The details' icon, the panes' entries, the three lists' rows and the trade flow's icons.
	ASSERT_GE(icons.size(), size_t(w.count()));
	for(auto* icon : icons) {
		auto const picture = test_support::picture_of(s, *icon);
		EXPECT_TRUE(picture.path.ends_with("bramo_goods.dds")) << picture.path;
		EXPECT_GE(picture.frames, 45);
	}
	auto const fills = test_support::all_of<ui::stockpile_draw_checkbox>(*window);
	ASSERT_EQ(fills.size(), size_t(1));
	auto const box = test_support::picture_of(s, *fills[0]);
	EXPECT_TRUE(box.path.ends_with("bramo_checkbox.dds")) << box.path;
	EXPECT_EQ(box.frames, 2);
}

// The sell slider's step buttons point their ways and its knob is the lists' knob (the three drew
// grey stand-ins).
TEST(trade_details, the_sell_sliders_parts_draw_their_own_pictures) {
	trade_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto* window = w.window();
	ASSERT_NE(window, nullptr);
	window->dispatch_update(s);
	auto* slider = test_support::named_in(s, *window, "sell_slider");
	ASSERT_NE(slider, nullptr);
	EXPECT_EQ(test_support::picture_faults(s, *slider,
				  {{"sell_slider_left", "bramo_step_left.dds"}, {"sell_slider_right", "bramo_step_right.dds"},
					  {"sell_slider_thumb", "bramo_scroll_knob.dds"}}),
		"");
}

} // namespace

} // namespace trade_test
