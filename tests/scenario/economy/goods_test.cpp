// Goods groups, the money good, commodity capacity and commodity amount blocks.
#include <gtest/gtest.h>

#include <string>

#include "scenario/economy/economy.hpp"
#include "tests/scenario/common_file_support.hpp"

namespace economy_goods_test {

namespace {

using scenario_test::build_fixture;

// Puts the reserved row in place before any text is read. Without it the first ordinary good would
// get id 1, and a good marked as money would have no row to move into.
struct goods_fixture : build_fixture {
	goods_fixture() {
		(void)state->container.create_commodity(); // reserved for money, as the builder does
	}
	void read(std::string_view text) {
		run(&parsers::parse_goods_file, text);
	}
	auto& goods() {
		return state->container.commodity;
	}
};

// Ids and icons both count on across the groups in reading order. With the reserved row at 1, the
// first good has id 2 and icon 1, so the icon is one less than the id as long as no money good is
// read.
TEST(goods_file, goods_get_ids_from_two_with_group_icon_and_values) {
	goods_fixture f;
	f.read(R"(
military_goods = { muskets = { cost = 22.5 color = { 255 0 128 } } }
raw_material_goods = { grain = { } wool = { overseas_penalty = yes tradeable = yes } }
industrial_and_consumer_goods = { lamp_oil = { available_from_start = no } }
)");
	EXPECT_EQ(f.err.errors(), "");
	ASSERT_EQ(f.state->container.commodity_size(), 5u);
	struct row { std::string_view name; uint8_t id, group, icon; bool available; };
	// The group is a number fixed by the group's name, not by its position in the file: the third
	// group here gives 4. Availability is true unless the block says no.
	for(auto r : {row{"muskets", 2, 0, 1, true}, row{"grain", 3, 1, 2, true}, row{"wool", 4, 1, 3, true}, row{"lamp_oil", 5, 4, 4, false}}) {
		auto const id = f.good(r.name);
		EXPECT_EQ(id.value, r.id) << r.name;
		EXPECT_EQ(f.text_of(f.goods().name[id]), r.name);
		EXPECT_EQ(f.goods().commodity_group[id], r.group) << r.name;
		EXPECT_EQ(f.goods().icon[id], r.icon) << r.name;
		EXPECT_EQ(f.goods().is_available_from_start.get(id), r.available) << r.name;
	}
	EXPECT_EQ(f.goods().cost[f.good("muskets")], 22.5f);
	// Red sits in the low byte, green in the next and blue above it: 255 + 0 * 256 + 128 * 65536 =
	// 8388863.
	EXPECT_EQ(f.goods().color[f.good("muskets")], 255u | 128u << 16);
	EXPECT_TRUE(f.goods().overseas_penalty.get(f.good("wool")));
	// Counts the goods read, without the reserved row, so it is one below the commodity_size of 5.
	EXPECT_EQ(f.ctx.number_of_commodities_seen, 4u);
}

TEST(goods_file, group_names_are_exact_and_unknown_ones_are_military) {
	goods_fixture f;
	f.read("Military_goods = { a = { } }\nraw_material_goods = { }\nb = 1\n");
	// The misspelt group is reported, yet its goods are still read, so `a` exists below with group
	// 0. The bare value b creates nothing.
	EXPECT_EQ(f.err.errors(), "Unknown goods category Military_goods found in test.txt\n"
							  "unexpected value key b found on line 3 of file test.txt\n");
	EXPECT_EQ(f.goods().commodity_group[f.good("a")], 0);
	EXPECT_EQ(f.state->container.commodity_size(), 2u);
}

// Grain takes id 2 and silver starts as row 3. At money = yes silver moves to commodity 1 and row
// 3 is removed, which frees id 3 for timber; gold then gets 4. The cost, colour, name and group
// read before the move go along with it.
TEST(goods_file, first_money_good_moves_into_commodity_one) {
	goods_fixture f;
	f.read(R"(
raw_material_goods = {
	grain = { cost = 2 }
	silver = { overseas_penalty = yes cost = 8 color = { 1 2 3 } money = yes available_from_start = no }
	timber = { }
	gold = { money = yes }
}
)");
	EXPECT_EQ(f.err.errors(), "");
	dcon::commodity_id const money{uint8_t(1)};
	EXPECT_EQ(f.good("silver"), money);
	EXPECT_EQ(f.text_of(f.goods().name[money]), "silver");
	EXPECT_EQ(f.goods().cost[money], 8.0f);
	EXPECT_EQ(f.goods().color[money], 1u | 2u << 8 | 3u << 16);
	EXPECT_EQ(f.goods().commodity_group[money], 1);
	EXPECT_TRUE(f.goods().money_rgo.get(money));
	// Keys after money apply to commodity 1; the penalty given before it went with the removed row.
	EXPECT_FALSE(f.goods().is_available_from_start.get(money));
	EXPECT_FALSE(f.goods().overseas_penalty.get(money));
	// The icon follows the count of goods seen, not the id: silver was the second good read, so it
	// keeps 2 even as commodity 1.
	EXPECT_EQ(f.goods().icon[money], 2);
	// The next good takes the id the money good had; a second money good keeps its own row.
	EXPECT_EQ(f.good("timber").value, 3);
	EXPECT_EQ(f.good("gold").value, 4);
	EXPECT_TRUE(f.goods().money_rgo.get(f.good("gold")));
	EXPECT_FALSE(f.goods().overseas_penalty.get(f.good("timber")));
	EXPECT_EQ(f.goods().icon[f.good("gold")], 4);
	EXPECT_EQ(f.state->container.commodity_size(), 4u);
}

TEST(goods_file, duplicate_names_make_two_rows_and_the_map_keeps_the_later) {
	goods_fixture f;
	f.read("military_goods = { a = { } }\nconsumer_goods = { a = { } }\n");
	// The reserved row and two rows named `a`, with ids 2 and 3. The first stays in the container
	// but can no longer be reached by name.
	EXPECT_EQ(f.state->container.commodity_size(), 3u);
	EXPECT_EQ(f.good("a").value, 3);
}

TEST(goods_file, commodities_past_the_capacity_are_refused_with_a_report) {
	goods_fixture f;
	std::string text = "consumer_goods = {\n";
	for(int i = 0; i < 126; ++i)
		text += "g" + std::to_string(i) + " = { cost = 1 }\n";
	text += "}\n";
	f.read(text);
	// 125 goods fit beside the reserved commodity; the 127th row is refused, its block skipped.
	EXPECT_EQ(f.state->container.commodity_size(), 126u);
	EXPECT_EQ(f.err.errors(), "Too many commodities: g125 was not created (test.txt line 127)\n");
	// A refused good must not enter the map, or later files could resolve its name to a row that
	// does not exist.
	EXPECT_FALSE(f.ctx.map_of_commodity_names.contains("g125"));
}

// The result is indexed by id minus one: iron is commodity 3 and fills index 2. A repeated name
// replaces the earlier amount instead of adding to it, and the operator is ignored, so `iron < 5`
// leaves 5, not 7. The text ends with a closing brace because the parser reads the inside of a
// block.
TEST(commodity_amounts, one_amount_per_commodity_by_exact_name) {
	build_fixture f;
	f.add_goods({"coal", "iron", "salt"});
	std::vector<float> result;
	f.run([&](auto& gen, auto& err, auto& ctx) { result = parsers::parse_commodity_amounts(gen, err, ctx); },
		"iron = 2 iron < 5 Iron = 3 junk = { a = 1 } word }");
	// Commodity 1 (money) and the three goods: the list covers every commodity.
	EXPECT_EQ(result, (std::vector<float>{0.0f, 0.0f, 5.0f, 0.0f}));
	EXPECT_EQ(f.err.errors(), "Unknown commodity Iron in file test.txt line 1\n"
							  "unexpected group key junk found on line 1 of file test.txt\n"
							  "unexpected free value word found on line 1 of file test.txt\n");
}

} // namespace

} // namespace economy_goods_test
