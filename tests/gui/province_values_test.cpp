// State and province value texts and the RGO tooltips: shares of an empty state or province are 0,
// the profit tooltip leaves out losses and dust, the subsistence tooltip leaves out goods of an
// effective size below 1 but counts their workers in its total, with columns at 120, 180 and 250.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gui/framework/typed_payload.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "tests/support/answering.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/formats.hpp"

namespace province_values_test {

namespace {

using answering_window = test_support::answering<dcon::province_id, dcon::state_instance_id>;

// A laid-out chunk's text and where it starts.
struct chunk_text {
	std::string text;
	float x;
	bool operator==(chunk_text const&) const = default;
};
std::ostream& operator<<(std::ostream& o, chunk_text const& c) {
	return o << '"' << c.text << "\"@" << c.x;
}
using lines = std::vector<std::vector<chunk_text>>;

// Three goods (grain a farm good, coal and iron mine goods) and one province of the first state,
// the province's RGO grain; every per-good column has a row per good.
struct rgo_world : gui_test::gui_text_world {
	answering_window window;
	dcon::commodity_id grain, coal, iron;
	dcon::province_id p;
	dcon::state_instance_id st;
	dcon::nation_id owner;
	rgo_world() {
		auto& c = s().container;
		for(auto [id, name] : {std::pair{&grain, "Grain"}, std::pair{&coal, "Coal"}, std::pair{&iron, "Iron"}}) {
			*id = c.create_commodity();
			c.commodity.name[*id] = s().add_key_win1252(name);
		}
		c.commodity.is_mine.set(coal, true);
		c.commodity.is_mine.set(iron, true);
		EXPECT_TRUE(c.province_resize(1));
		p = dcon::province_id::from_index(0);
		auto& pr = c.province;
		for(auto* a : {&pr.rgo_employment_per_good, &pr.rgo_profit_per_good, &pr.rgo_actual_production_per_good})
			a->set_key_count(3);
		pr.modifier_values.set_key_count(sys::provincial_mod_offset_count);
		pr.demographics.set_key_count(demographics::size(s()));
		c.nation.modifier_values.set_key_count(sys::national_mod_offset_count);
		c.nation.rgo_size.set_key_count(3);
		pr.rgo[p] = grain;
		owner = c.create_nation();
		st = c.create_state_instance();
		c.state_instance.demographics.set_key_count(demographics::size(s()));
		window.value<dcon::province_id>() = p;
		window.value<dcon::state_instance_id>() = st;
	}
	template<typename T>
	T& make() {
		window.add_child_to_front(ui::make_element<T>(s(), definition(ui::element_kind::text, 200, 20)));
		return *static_cast<T*>(window.child_at(0));
	}
	template<typename T>
	std::string shown() {
		auto& t = make<T>();
		t.on_update(s());
		return t.text;
	}
	// The tooltip's lines, each as its chunks.
	lines tooltip(ui::element& e) {
		text::layout l;
		text::layout_parameters params;
		params.right = 400;
		params.bottom = 1000;
		params.font_id = garamond;
		text::multi_column_layout writer(s(), l, params, 10);
		e.fill_tooltip(s(), 0, 0, writer);
		lines out;
		int16_t y = -1;
		test_support::glyph_text glyphs;
		for(auto const& c : l.chunks) {
			if(out.empty() || c.y != y)
				out.emplace_back();
			y = c.y;
			out.back().push_back({glyphs.of(c, s(), params.font_id), c.x});
		}
		return out;
	}
};

TEST(state_value_texts, owner_share_factory_count_and_an_empty_state) {
	rgo_world w;
	auto& c = w.s().container;
	auto const owners = c.create_pop_type();
	w.s().culture_definitions.rgo_owner = owners;
	c.state_instance.demographics.set_key_count(demographics::size(w.s()));
	// No population: 0.0%, and admin efficiency 0.
	EXPECT_EQ(w.shown<ui::state_rgo_owner_share_text>(), text::format_float(0.0f, 1) + "%");
	EXPECT_EQ(w.shown<ui::state_admin_efficiency_text>(), text::format_float(0.0f, 1) + "%");
	// The allowed number is truncated and held within the integers; not a number counts 0.
	struct allowed_row {
		float defined;
		std::string shown;
	};
	allowed_row const allowed[] = {{8.9f, "0/8"}, {-2.5f, "0/-2"}, {3.0e10f, "0/2147483647"},
		{std::numeric_limits<float>::quiet_NaN(), "0/0"}};
	for(auto const& r : allowed) {
		w.s().defines.factories_per_state = r.defined;
		EXPECT_EQ(w.shown<ui::state_factory_count_text>(), r.shown) << r.defined;
	}
	c.state_instance.demographics.get(w.st, demographics::key(demographics::total)) = 400.0f;
	c.state_instance.demographics.get(w.st, demographics::to_key(w.s(), owners)) = 10.0f;
	EXPECT_EQ(w.shown<ui::state_rgo_owner_share_text>(), text::format_float(2.5f, 1) + "%");
	EXPECT_EQ(w.shown<ui::state_population_text>(), text::format_large_number(400));
	// No state answered.
	w.window.value<dcon::state_instance_id>() = dcon::state_instance_id{};
	EXPECT_EQ(w.shown<ui::state_rgo_owner_share_text>(), text::format_float(0.0f, 1) + "%");
	EXPECT_EQ(w.shown<ui::state_name_text>(), "");
}

TEST(province_rgo_texts, own_good_production_profit_workers_and_size) {
	rgo_world w;
	auto& pr = w.s().container.province;
	pr.rgo_actual_production_per_good.get(w.p, w.grain) = 1.23456f;
	pr.rgo_actual_production_per_good.get(w.p, w.coal) = 9.0f; // not the province's good
	pr.rgo_full_profit[w.p] = 12.5f;
	pr.rgo_employment_per_good.get(w.p, w.grain) = 1500.0f;
	pr.rgo_employment_per_good.get(w.p, w.coal) = 700.9f;
	pr.rgo_size[w.p] = 2.5f;
	EXPECT_EQ(w.shown<ui::province_rgo_name_text>(), "Grain");
	EXPECT_EQ(w.shown<ui::province_rgo_production_text>(), text::format_float(1.23456f, 3));
	EXPECT_EQ(w.shown<ui::province_rgo_profit_text>(), text::format_money(12.5f));
	EXPECT_EQ(w.shown<ui::province_subsistence_text>(), text::format_large_number(2200));
	pr.rgo_employment_per_good.get(w.p, w.coal) = 3.0e30f;
	EXPECT_EQ(w.shown<ui::province_subsistence_text>(), text::format_large_number(INT64_MAX));
	pr.rgo_employment_per_good.get(w.p, w.coal) = 700.9f;
	// No owner: the size under no nation's modifiers.
	EXPECT_EQ(w.shown<ui::province_rgo_size_text>(), text::format_float(2.5f, 2));
	// The owner's farm size bonus and its per-good size bonus raise it.
	auto& c = w.s().container;
	c.province_ownership_set_nation(dcon::province_ownership_id(w.p.value), w.owner);
	c.nation.modifier_values.get(w.owner, dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::farm_rgo_size))) = 0.5f;
	c.nation.rgo_size.get(w.owner, w.grain) = 0.5f;
	EXPECT_EQ(w.shown<ui::province_rgo_size_text>(), text::format_float(5.0f, 2));
	// A province that produces nothing.
	pr.rgo[w.p] = dcon::commodity_id{};
	EXPECT_EQ(w.shown<ui::province_rgo_name_text>(), "");
	EXPECT_EQ(w.shown<ui::province_rgo_production_text>(), text::format_float(0.0f, 3));
	EXPECT_EQ(w.shown<ui::province_rgo_size_text>(), text::format_float(0.0f, 2));
}

TEST(province_rgo_tooltips, profit_lists_goods_from_0_0001_and_production_shows_none) {
	rgo_world w;
	auto& profit = w.s().container.province.rgo_profit_per_good;
	profit.get(w.p, w.grain) = -3.0f;
	profit.get(w.p, w.coal) = 0.00009f;
	profit.get(w.p, w.iron) = 4.0f;
	auto& t = w.make<ui::province_rgo_profit_text>();
	EXPECT_EQ(t.tooltip_kind(w.s()), ui::tooltip_behavior::rebuilt_after_updates);
	EXPECT_EQ(w.tooltip(t), (lines{{{"Iron", 0.0f}, {text::format_money(4.0f), 120.0f}}}));
	profit.get(w.p, w.coal) = 0.0001f;
	EXPECT_EQ(w.tooltip(t).size(), 2u);
	auto& production = w.make<ui::province_rgo_production_text>();
	EXPECT_EQ(production.tooltip_kind(w.s()), ui::tooltip_behavior::no_tooltip);
	// Without a province: nothing.
	w.window.value<dcon::province_id>() = dcon::province_id{};
	EXPECT_TRUE(w.tooltip(t).empty());
}

TEST(province_rgo_tooltips, subsistence_leaves_out_sizes_below_1_but_counts_their_workers) {
	rgo_world w;
	auto& pr = w.s().container.province;
	pr.rgo_employment_per_good.get(w.p, w.grain) = 40.7f;
	pr.rgo_employment_per_good.get(w.p, w.coal) = 12.0f; // workers of a good without size
	auto& t = w.make<ui::province_subsistence_text>();
	EXPECT_EQ(t.tooltip_kind(w.s()), ui::tooltip_behavior::rebuilt_after_updates);
	auto const money0 = text::format_money(0.0f);
	struct row {
		float size;
		bool owned;
		lines expected;
	};
	row const rows[] = {
		// Effective size 0.9: only the total line, with every good's workers.
		{0.9f, false, {{{"Subsistence", 0.0f}, {"52", 120.0f}, {"0", 180.0f}, {money0, 250.0f}}}},
		{250.6f, false,
			{{{"Grain", 0.0f}, {"40", 120.0f}, {"250", 180.0f}},
				{{"Subsistence", 0.0f}, {"52", 120.0f}, {"250", 180.0f}, {money0, 250.0f}}}},
		// Owned, the owner's size modifiers apply (none here).
		{1.0f, true,
			{{{"Grain", 0.0f}, {"40", 120.0f}, {"1", 180.0f}},
				{{"Subsistence", 0.0f}, {"52", 120.0f}, {"1", 180.0f}, {money0, 250.0f}}}},
	};
	for(auto const& r : rows) {
		pr.rgo_size[w.p] = r.size;
		w.s().container.province_ownership_set_nation(dcon::province_ownership_id(w.p.value),
				r.owned ? w.owner : dcon::nation_id{});
		EXPECT_EQ(w.tooltip(t), r.expected) << r.size;
	}
}

TEST(province_rgo_tooltips, columns_mirror_under_a_right_to_left_layout) {
	rgo_world w;
	w.s().container.province.rgo_profit_per_good.get(w.p, w.iron) = 4.0f;
	auto& t = w.make<ui::province_rgo_profit_text>();
	text::layout l;
	text::layout_parameters params;
	params.right = 400;
	params.bottom = 1000;
	params.font_id = w.garamond;
	text::multi_column_layout writer(w.s(), l, params, 10);
	writer.right_to_left = 1;
	t.fill_tooltip(w.s(), 0, 0, writer);
	ASSERT_EQ(l.chunks.size(), 2u);
	// The value ends 120 pixels before the name, which ends the line.
	float const line_end = l.chunks[0].x + float(l.chunks[0].width);
	EXPECT_EQ(l.chunks[1].x + float(l.chunks[1].width), line_end - 120.0f);
	EXPECT_LT(l.chunks[1].x, l.chunks[0].x);
}

} // namespace

} // namespace province_values_test
