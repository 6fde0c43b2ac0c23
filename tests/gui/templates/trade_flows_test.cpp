// The trade flow collectors and the outliner's loops on a small hand-made world, and the flow
// rows in their list.
#include "gui/elements/default_factory.hpp"
#include "gui/templates/trade_flows.hpp"

#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/container_sizing.hpp"
#include "core/make_state.hpp"
#include "tests/gui/gui_world.hpp"

namespace templates_trade_flows_test {

namespace {

using ui::trade_flow_entry;

// The fixture: owner holds state st with p1 (two mills) and p2 (a smithy), while other holds
// foreign with a third mill. The state pointer has to stay the first member, because s and c are
// references bound through it and members initialise in declaration order.
struct flow_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	dcon::data_container& c = s.container;
	dcon::commodity_id iron, timber, steel, coal;
	dcon::factory_type_id mill, smithy;
	dcon::province_id p1, p2, foreign;
	dcon::nation_id owner, other;
	dcon::state_instance_id st;
	dcon::factory_id mill_a, mill_b, smithy_f, foreign_mill;

	flow_world() {
		iron = c.create_commodity();
		timber = c.create_commodity();
		steel = c.create_commodity();
		coal = c.create_commodity();
		mill = c.create_factory_type();
		smithy = c.create_factory_type();
		p1 = c.create_province();
		p2 = c.create_province();
		foreign = c.create_province();
		owner = c.create_nation();
		other = c.create_nation();
		auto const def = c.create_state_definition();
		st = c.create_state_instance();
		// Runs after the commodities, provinces and nations exist and before their fields are
		// written. The outliner test repeats this order for the states it adds.
		dcon::size_all_arrays(s);

		c.factory_type.output[mill] = steel;
		auto& in = c.factory_type.inputs[mill];
		in.commodity_type[0] = uint8_t(iron.value);
		in.commodity_amounts[0] = 0.8f;
		in.commodity_type[1] = uint8_t(timber.value);
		in.commodity_amounts[1] = 0.5f;
		in.commodity_type[2] = uint8_t(coal.value); // listed, none needed
		in.commodity_amounts[2] = 0.0f;
		c.factory_type.output[smithy] = iron;
		auto& in2 = c.factory_type.inputs[smithy];
		in2.commodity_type[0] = uint8_t(coal.value); // listed twice: the first slot decides
		in2.commodity_amounts[0] = 2.0f;
		// If this slot were looked at, its zero amount would put the smithy among the factories
		// that merely list coal, and the coal test expects just the two mills there.
		in2.commodity_type[1] = uint8_t(coal.value);
		in2.commodity_amounts[1] = 0.0f;

		// The foreign province shares the state definition with p1 and p2, so its mill can be told
		// apart only by the province's owner.
		for(auto p : {p1, p2, foreign})
			c.abstract_state_membership_set_state(p, def);
		c.state_instance.definition[st] = def;
		c.state_ownership_set_nation(st, owner);
		c.province_ownership_set_nation(p1, owner);
		c.province_ownership_set_nation(p2, owner);
		c.province_ownership_set_nation(foreign, other);

		auto factory = [&](dcon::factory_type_id t, dcon::province_id p) {
			auto const f = c.create_factory();
			c.factory_set_province(f, p);
			c.factory.building_type[f] = t;
			return f;
		};
		// The tests compare whole vectors, so order counts: mill_a is expected before mill_b.
		mill_a = factory(mill, p1);
		mill_b = factory(mill, p1);
		smithy_f = factory(smithy, p2);
		foreign_mill = factory(mill, foreign);
		// Gives p1 steel of its own besides its two steel mills, so both kinds of producer appear
		// in one list.
		c.province.rgo_actual_production_per_good.get(p1, steel) = 0.5f;
	}
	// The flow number is the one the collector was asked for: 0 for used by, 1 for produced by, 2
	// for may be used by.
	trade_flow_entry factory_entry(dcon::commodity_id g, uint8_t flow, dcon::factory_id f) const {
		return {g, ui::trade_flow_factory, flow, uint16_t(f.value)};
	}
	trade_flow_entry province_entry(dcon::commodity_id g, dcon::province_id p) const {
		return {g, ui::trade_flow_province, ui::trade_flow_produced_by, uint16_t(p.value)};
	}
};

TEST(trade_flows, producers_of_a_province_factories_first_then_the_province) {
	flow_world w;
	std::vector<trade_flow_entry> items;
	ui::add_province_trade_flows(w.s, w.p1, w.steel, w.steel, ui::trade_flow_produced_by, items);
	EXPECT_EQ(items, (std::vector<trade_flow_entry>{w.factory_entry(w.steel, 1, w.mill_a),
											 w.factory_entry(w.steel, 1, w.mill_b), w.province_entry(w.steel, w.p1)}));

	struct row {
		dcon::province_id p;
		dcon::commodity_id g;
		uint8_t flow;
		float rgo;
		size_t expected;
	};
	float const nan = std::numeric_limits<float>::quiet_NaN();
	// Each row with a province overwrites the production it tests, so no row depends on an earlier
	// one. The iron row expects 1 although its flow is 0: the smithy is matched by its output,
	// since its inputs hold nothing but coal.
	for(auto const& r : {
					row{w.p2, w.steel, 1, 0.5f, 1},  // no steel factory: the province alone
					row{w.p2, w.steel, 1, 0.0f, 0},  // nothing produced
					row{w.p2, w.steel, 1, nan, 0},   // not a number: nothing
					row{w.p2, w.steel, 1, -1.0f, 0}, // negative: nothing
					row{w.p2, w.steel, 0, 5.0f, 0},  // another list: never the province
					row{w.p2, w.iron, 0, 0.0f, 1},   // the smithy outputs iron
					row{dcon::province_id{}, w.steel, 1, 0.0f, 0},
			}) {
		// The row without a province has no production cell to write, but the collector is still
		// called with it and has to add nothing.
		if(r.p)
			w.c.province.rgo_actual_production_per_good.get(r.p, r.g) = r.rgo;
		items.clear();
		ui::add_province_trade_flows(w.s, r.p, r.g, r.g, r.flow, items);
		EXPECT_EQ(items.size(), r.expected) << r.p.value << "/" << r.g.value << "/" << int(r.flow) << "/" << r.rgo;
	}
}

TEST(trade_flows, users_and_listers_of_a_commodity_in_a_state) {
	flow_world w;
	std::vector<trade_flow_entry> items;
	// Iron sits in the mill's first slot with 0.8. The smithy makes iron but does not take it, so
	// it is not a user.
	ui::add_factories_using_commodity(w.s, w.st, w.iron, ui::trade_flow_used_by, items);
	// Both mills of p1, not the one in a province another nation owns.
	EXPECT_EQ(items, (std::vector<trade_flow_entry>{w.factory_entry(w.iron, 0, w.mill_a), w.factory_entry(w.iron, 0, w.mill_b)}));

	items.clear();
	ui::add_factories_listing_commodity(w.s, w.st, w.coal, ui::trade_flow_may_be_used_by, items);
	// The mills list coal with no amount; the smithy's first coal slot needs 2, so it only uses it.
	EXPECT_EQ(items, (std::vector<trade_flow_entry>{w.factory_entry(w.coal, 2, w.mill_a), w.factory_entry(w.coal, 2, w.mill_b)}));
	items.clear();
	// The reverse of the listing call: the mills' 0.0 of coal keeps them out, and the smithy's 2.0
	// brings it in.
	ui::add_factories_using_commodity(w.s, w.st, w.coal, ui::trade_flow_used_by, items);
	EXPECT_EQ(items, (std::vector<trade_flow_entry>{w.factory_entry(w.coal, 0, w.smithy_f)}));
	items.clear();
	// Steel is an output here and nobody's input, so the mills that make it must not show up as
	// users.
	ui::add_factories_using_commodity(w.s, w.st, w.steel, ui::trade_flow_used_by, items);
	EXPECT_TRUE(items.empty());
}

// Changes one field at a time and restores b from a in between, so each inequality rests on a
// single field. The vector comparisons in the other tests lean on this equality.
TEST(trade_flows, entries_differ_by_every_field_including_the_commodity) {
	trade_flow_entry const a{dcon::commodity_id::from_index(0), 0, 1, 7};
	auto b = a;
	EXPECT_EQ(a, b);
	b.commodity = dcon::commodity_id::from_index(1);
	EXPECT_NE(a, b);
	b = a;
	b.entry_kind = ui::trade_flow_province; // a factory and a province with the same id value
	EXPECT_NE(a, b);
	b = a;
	b.flow_kind = 0;
	EXPECT_NE(a, b);
	b = a;
	b.id = 8;
	EXPECT_NE(a, b);
}

struct flow_list : ui::listbox<ui::trade_flow_row, trade_flow_entry> {
	std::string_view row_definition_name() override { return "trade_flow_entry"; }
};

TEST(trade_flows, a_row_is_sent_the_entry_again_when_only_the_commodity_changed) {
	gui_test::gui_world w;
	parsers::state_text_keys keys(*w.state);
	parsers::building_gfx_context context(keys, w.state->ui_definitions);
	parsers::token_generator gen(R"(guiTypes = { windowType = { name = "trade_flow_entry" position = { x = 0 y = 0 } size = { x = 100 y = 20 } } })");
	parsers::parse_gui_file(gen, w.err, context);
	// The name index is filled after the parse, so that the row definition can be found by name
	// when the list creates its rows.
	ui::fill_definitions_by_name(w.s());
	ui::install_default_factory(w.s());
	flow_list list;
	list.base_data = ui::make_element_definition(ui::element_kind::listbox);
	list.base_data.size_y = 40;
	list.on_create(w.s());
	// The list is 40 high and a row definition 20, so 40 / 20 gives two rows; the single item
	// below lands in the first.
	ASSERT_EQ(list.rows.size(), 2u);
	list.items = {trade_flow_entry{dcon::commodity_id::from_index(0), 1, 1, 3}};
	list.update_rows(w.s());
	EXPECT_EQ(list.rows[0]->content.commodity, dcon::commodity_id::from_index(0));
	list.items[0].commodity = dcon::commodity_id::from_index(2);
	list.update_rows(w.s());
	EXPECT_EQ(list.rows[0]->content.commodity, dcon::commodity_id::from_index(2));
	// The query starts at the row itself and has to return the current item, not the one from the
	// first update.
	EXPECT_EQ(ui::query_up<trade_flow_entry>(w.s(), list.rows[0]), list.items[0]);
}

TEST(trade_flows, the_outliners_constructions_and_foci) {
	flow_world w;
	auto& c = w.c;
	auto const sc1 = c.create_state_building_construction(w.st, w.owner);
	auto const sc2 = c.create_state_building_construction(w.st, w.owner);
	(void)c.create_state_building_construction(w.st, w.other);
	auto const nc = c.create_province_naval_construction(w.p1, w.owner);
	auto const focus = c.create_national_focus();
	auto const st2 = c.create_state_instance();
	auto const st3 = c.create_state_instance();
	// The new states and the focus need their arrays sized before owner and focus are written
	// below.
	dcon::size_all_arrays(w.s);
	c.state_ownership_set_nation(st2, w.owner);
	c.state_ownership_set_nation(st3, w.owner);
	c.state_instance.owner_focus[w.st] = focus;
	// One focus exists, so index 5 names none and st3 must be skipped; st2 has no focus at all and
	// is skipped too.
	c.state_instance.owner_focus[st3] = dcon::national_focus_id::from_index(5); // past the foci

	std::vector<ui::outliner_item> out;
	ui::add_outliner_factory_constructions(w.s, w.owner, out);
	ui::add_outliner_naval_constructions(w.s, w.owner, out);
	ui::add_outliner_national_foci(w.s, w.owner, out);
	// The third construction belongs to the other nation and is absent. A focus item carries the
	// id of the state it is set on, not the focus id.
	std::vector<ui::outliner_item> expected{{uint16_t(sc1.value), 4, 0}, {uint16_t(sc2.value), 4, 0},
		{uint16_t(nc.value), 7, 0}, {uint16_t(w.st.value), 8, 0}};
	// Sorts by kind, then id, so the check does not depend on the order in which the collectors
	// find things; expected is already written in that order.
	auto sorted_part = [](std::vector<ui::outliner_item> v) {
		std::sort(v.begin(), v.end(), [](auto const& a, auto const& b) { return a.kind != b.kind ? a.kind < b.kind : a.id < b.id; });
		return v;
	};
	EXPECT_EQ(sorted_part(out), expected);
	out.clear();
	ui::add_outliner_national_foci(w.s, dcon::nation_id{}, out);
	EXPECT_TRUE(out.empty());
}

} // namespace

} // namespace templates_trade_flows_test
