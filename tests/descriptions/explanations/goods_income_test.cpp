// The goods-income tooltip: the goods table first, then the RGO good's lines with its efficiency.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "descriptions/explanations/goods_income.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/descriptions/effects/effect_world.hpp"
#include "tests/support/glyph_text.hpp"

namespace descriptions_goods_income_test {

namespace {

using effect_world_support::effect_world;

class goods_income : public effect_world {
protected:
	// The chunks' texts, read back from their glyphs.
	std::vector<std::string> chunks(dcon::province_id p) {
		text::layout out;
		text::multi_column_layout writer(*state, out, params(), 10);
		ui::province_goods_income_description(*state, writer, p);
		std::vector<std::string> texts;
		test_support::glyph_text glyphs;
		for(auto const& c : out.chunks) {
			auto const t = glyphs.of(c, *state, params().font_id);
			if(!t.empty())
				texts.push_back(t);
		}
		return texts;
	}
};

TEST_F(goods_income, the_table_then_the_goods_lines_with_the_efficiency) {
	auto& s = *state;
	auto& c = s.container;
	auto const p = dcon::province_id::from_index(0); // owned by nation 0
	auto const coal = dcon::commodity_id::from_index(0);
	auto const grain = dcon::commodity_id::from_index(1);
	c.commodity.name[coal] = s.add_key_win1252("coal");
	c.commodity.name[grain] = s.add_key_win1252("grain");
	c.commodity.is_mine.set(coal, true);
	c.province.rgo_actual_production_per_good.get(p, coal) = 2.5f;
	c.province.rgo_actual_production_per_good.get(p, grain) = 0.00005f; // below the table's threshold
	c.province.rgo_employment[p] = 0.5f;
	c.province.modifier_values.values(uint32_t(sys::provincial_mod_offsets::mine_rgo_eff))[p.value] = 0.2f;
	c.nation.modifier_values.values(uint32_t(sys::national_mod_offsets::mine_rgo_eff))[1] = 0.1f;

	// No RGO good: the table rows alone.
	auto const table = chunks(p);
	ASSERT_EQ(table.size(), 3u);
	EXPECT_EQ(table[0], "coal");
	EXPECT_EQ(table[1], "2.50");

	c.province.rgo[p] = coal;
	auto const all = chunks(p);
	auto const has = [&](std::string const& t) { return std::find(all.begin(), all.end(), t) != all.end(); };
	EXPECT_TRUE(has("Output efficiency:"));
	EXPECT_TRUE(has("130%")); // 1 + 0.2 + 0.1
	EXPECT_TRUE(has("50%"));
	EXPECT_FALSE(has("grain"));

	// A province past the table writes nothing.
	EXPECT_TRUE(chunks(dcon::province_id(dcon::province_id::value_base_t(60000))).empty());
}

} // namespace

} // namespace descriptions_goods_income_test
