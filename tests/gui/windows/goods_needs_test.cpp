// The rows of the trade window's needs lists on the fixture world: each shows its part's figure for
// the row's good, and keeps its text while the row holds no good.
#include <gtest/gtest.h>

#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gui/framework/factory.hpp"
#include "gui/windows/trade/goods_needs_rows.hpp"
#include "tests/support/window_world.hpp"
#include "text/formats.hpp"

namespace goods_needs_test {

namespace {

template<typename Row>
std::unique_ptr<Row> row_for(sys::state& s, dcon::commodity_id k) {
	auto row = ui::make_element_by_name<Row>(s, "goods_needs_entry");
	if(row) {
		row->content = k;
		row->dispatch_update(s);
	}
	return row;
}
std::string value_of(sys::state& s, ui::element& row) {
	auto* text = dynamic_cast<ui::simple_text*>(row.find_child_by_name(s, "value"));
	return text ? text->text : "(no value)";
}

TEST(goods_needs_rows, each_list_shows_its_figure_for_the_rows_good) {
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	auto& c = s.container;
	// Played by the owner of the fixture's factory, which makes 10 units a day.
	dcon::factory_id f;
	for(auto x : c.factory_range())
		f = x;
	ASSERT_TRUE(f);
	s.local_player_nation = c.province_ownership.nation[c.factory_get_province(f)];
	c.factory.actual_production[f] = 10.0f;
	auto const& inputs = c.factory_type.inputs[c.factory.building_type[f]];
	auto const first = dcon::commodity_id(dcon::commodity_id::value_base_t(inputs.commodity_type[0]));
	auto const second = dcon::commodity_id(dcon::commodity_id::value_base_t(inputs.commodity_type[1]));
	ASSERT_TRUE(first && second && inputs.commodity_amounts[0] != inputs.commodity_amounts[1]);

	// Two goods the factories use in different amounts show different values.
	auto a = row_for<ui::factory_needs_row>(s, first);
	auto b = row_for<ui::factory_needs_row>(s, second);
	ASSERT_TRUE(a && b);
	EXPECT_EQ(value_of(s, *a), text::format_float(10.0f * inputs.commodity_amounts[0], 2));
	EXPECT_EQ(value_of(s, *b), text::format_float(10.0f * inputs.commodity_amounts[1], 2));
	EXPECT_NE(value_of(s, *a), value_of(s, *b));
	// Without a good the row keeps what it showed.
	a->content = dcon::commodity_id{};
	a->dispatch_update(s);
	EXPECT_EQ(value_of(s, *a), text::format_float(10.0f * inputs.commodity_amounts[0], 2));

	auto const n = s.local_player_nation;
	auto pops = row_for<ui::pop_needs_row>(s, first);
	auto government = row_for<ui::government_needs_row>(s, first);
	ASSERT_TRUE(pops && government);
	EXPECT_EQ(value_of(s, *pops), text::format_float(economy::pop_consumption(s, n, first), 2));
	EXPECT_EQ(value_of(s, *government), text::format_float(economy::government_consumption(s, n, first), 2));
}

} // namespace

} // namespace goods_needs_test
