// The trade flow window: which of the player's factories and provinces make the selected good,
// which use it and which list it without using it, and the player's total production of it.
#include <cstdio>
#include <string>

#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/commodity_values.hpp"
#include "gui/values/factory_values.hpp"
#include "gui/windows/trade/trade_flow_charts.hpp"
#include "gui/windows/trade/trade_window.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

bool valid_good(sys::state const& state, dcon::commodity_id c) noexcept {
	return c && uint32_t(c.index()) < state.container.commodity_size();
}

// Each province of the player's states that the state's owner owns, in list order.
template<typename F>
void for_each_own_province(sys::state const& state, dcon::nation_id n, F&& f) {
	auto const& c = state.container;
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		auto const owner = c.state_ownership.nation[s];
		auto const definition = c.state_instance.definition[s];
		// Without a definition there is no province list to walk, so the state is skipped.
		if(!definition)
			continue;
		for(auto p : c.abstract_state_membership_of_state(definition)) {
			// A state definition can span provinces of several nations. If it lists five and the
			// owner holds three, f runs three times.
			if(c.province_ownership.nation[p] == owner)
				f(dcon::province_id(p));
		}
	}
}

} // namespace

// Adds up factory and RGO output over owned provinces. Artisan output is not part of it, and the
// workforce chart walks controlled provinces instead, so the two can differ during an occupation.
// Invalid input gives 0, which lets callers pass query results unchecked.
float player_production_of(sys::state const& state, dcon::nation_id n, dcon::commodity_id g) {
	auto const& c = state.container;
	if(!n || !c.nation_is_valid(n) || !valid_good(state, g))
		return 0.0f;
	float sum = 0.0f;
	for_each_own_province(state, n, [&](dcon::province_id p) {
		for(auto fl : c.factory_location_of_province(p)) {
			auto const f = dcon::factory_id(fl);
			auto const type = c.factory.building_type[f];
			// An empty building type must be ruled out before it is used to look up the output.
			if(type && c.factory_type.output[type] == g)
				sum += c.factory.actual_production[f];
		}
		// Counts RGO output only where the good is the province's current RGO good.
		if(c.province.rgo[p] == g)
			sum += c.province.rgo_actual_production_per_good.get(p, g);
	});
	return sum;
}

void collect_trade_flows(sys::state const& state, dcon::nation_id n, dcon::commodity_id g, uint8_t flow_kind,
		std::vector<trade_flow_entry>& out) {
	// Cleared before the checks, so an invalid nation or good yields an empty list and not the
	// rows of the last selection.
	out.clear();
	auto const& c = state.container;
	if(!n || !c.nation_is_valid(n) || !valid_good(state, g))
		return;
	if(flow_kind == trade_flow_produced_by) {
		// Producers are gathered province by province, limited to what the state's owner holds,
		// while the two kinds of use below are gathered once for each state.
		for_each_own_province(state, n, [&](dcon::province_id p) { add_province_trade_flows(state, p, g, g, flow_kind, out); });
		return;
	}
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		// Any kind other than produced and used ends up in the listing branch, so a new kind would
		// need its own case here.
		if(flow_kind == trade_flow_used_by)
			add_factories_using_commodity(state, s, g, flow_kind, out);
		else
			add_factories_listing_commodity(state, s, g, flow_kind, out);
	}
}

// ---- the lists ----

void trade_flow_listbox::on_update(sys::state& state) {
	// Refills the row data in place before update_rows, which would otherwise show the previous
	// selection.
	collect_trade_flows(state, query_up<dcon::nation_id>(state, parent), query_up<dcon::commodity_id>(state, parent), flow_kind,
			items);
	update_rows(state);
}

namespace {

// Builds one part of a row and stores a non-owning pointer to it in the member named by the
// template argument. The two icon members get images and the rest get texts; on_update relies on
// that when it casts them back.
template<element* trade_flow_row::*Member>
owned_element row_part(trade_flow_entry_row& row, sys::state& state, element_definition_id id) {
	owned_element made;
	if constexpr(Member == &trade_flow_row::icon || Member == &trade_flow_row::output_icon)
		made = make_element<image>(state, id);
	else
		made = make_element<simple_text>(state, id);
	row.*Member = made.get();
	return made;
}

constexpr child_row<trade_flow_entry_row> row_children[] = {
	{"icon", &row_part<&trade_flow_row::icon>},
	{"title", &row_part<&trade_flow_row::title>},
	{"value", &row_part<&trade_flow_row::value>},
	{"output_icon", &row_part<&trade_flow_row::output_icon>},
};
static_assert(child_names_unique(row_children));

// A null pointer or an element of another type makes the cast yield null, so a row whose layout
// lacks a part simply goes without it.
void set_text_of(sys::state& state, element* e, std::string const& s) {
	if(auto* t = dynamic_cast<simple_text*>(e))
		t->set_text(state, s);
}

} // namespace

owned_element trade_flow_entry_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<trade_flow_entry_row>(row_children, *this, state, name, id);
}

void trade_flow_entry_row::on_update(sys::state& state) {
	auto const& c = state.container;
	auto const& item = content;
	if(!valid_good(state, item.commodity))
		return;
	// The entry kind doubles as the frame number, so the icon's frames have to follow the order of
	// the kinds.
	if(auto* i = dynamic_cast<image*>(icon))
		i->frame = item.entry_kind;
	bool const produced = item.flow_kind == trade_flow_produced_by;
	// Visibility is set on each update because a row can be given a different entry. A producer
	// row has no need to show what it makes, and a row that only might use the good has no amount.
	if(output_icon)
		output_icon->set_visible(state, !produced);
	if(value)
		value->set_visible(state, item.flow_kind != trade_flow_may_be_used_by);
	float amount = 0.0f;
	// The entry kind decides how the bare id is read: as a factory here, as a province in the
	// other branch. Reading it as the wrong kind would name an unrelated object.
	if(item.entry_kind == trade_flow_factory) {
		auto const f = dcon::factory_id(item.id);
		// The entry holds only an id, so the factory is checked again before its columns are read;
		// if it is gone, the row keeps its earlier text.
		if(!c.factory_is_valid(f))
			return;
		auto const type = c.factory.building_type[f];
		if(!type)
			return;
		set_text_of(state, title, text::key_to_plain_string(state, c.factory_type.name[type]));
		if(produced) {
			amount = c.factory.actual_production[f];
		} else {
			auto const& inputs = c.factory_type.inputs[type];
			// Sums every matching input slot, so a good listed twice with 2.0 and 0.5 shows 2.50.
			// This is the amount in the factory type's recipe, not scaled by the size or output of
			// this factory.
			for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i)
				if(inputs.commodity_type[i] == item.commodity.value)
					amount += inputs.commodity_amounts[i];
			auto const out = c.factory_type.output[type];
			// Shows what the factory turns the good into. The output id is checked because it
			// indexes the icon column.
			if(auto* o = dynamic_cast<image*>(output_icon); o && valid_good(state, out))
				o->frame = int32_t(c.commodity.icon[out]);
		}
	} else {
		auto const p = dcon::province_id(item.id);
		if(!p || uint32_t(p.index()) >= c.province_size())
			return;
		set_text_of(state, title, text::key_to_plain_string(state, c.province.name[p]));
		// Only producer rows read a province amount; for any other kind it stays 0.
		if(produced)
			amount = c.province.rgo_actual_production_per_good.get(p, item.commodity);
	}
	if(item.flow_kind != trade_flow_may_be_used_by)
		set_text_of(state, value, text::format_float(amount, 2));
}

// ---- the window ----

namespace {

class total_produced_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		float const sum = player_production_of(state, query_up<dcon::nation_id>(state, parent), query_up<dcon::commodity_id>(state, parent));
		// Separates a true zero from amounts that two decimals would hide: 0.004 shows as >0.00
		// and -0.004 as <0.00, while 0.01 goes on to normal formatting.
		if(sum == 0.0f) {
			set_text(state, "0.00");
		} else if(sum > 0.0f && sum < 0.01f) {
			set_text(state, ">0.00");
		} else if(sum < 0.0f && sum > -0.01f) {
			set_text(state, "<0.00");
		} else {
			// Large enough for any finite float: the biggest has 39 digits before the point, and
			// sign, point and two decimals bring it to 43 characters.
			char buffer[64];
			std::snprintf(buffer, sizeof(buffer), "%.2f", double(sum));
			set_text(state, buffer);
		}
	}
};

// What the player's factories use of the good a day.
class total_used_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const n = query_up<dcon::nation_id>(state, parent);
		auto const g = query_up<dcon::commodity_id>(state, parent);
		// Checked here before the ids go to the economy code, and the old text stays on failure.
		// The produced total needs no such test, since player_production_of makes it and returns
		// 0.
		if(!n || !state.container.nation_is_valid(n) || !g || uint32_t(g.index()) >= state.container.commodity_size())
			return;
		set_text(state, text::format_float(economy::factory_consumption(state, n, g), 2));
	}
};

// A text of one key, set once; `shift` pixels further right than its definition.
template<int16_t Shift>
owned_element key_text(std::string_view key, sys::state& state, element_definition_id id) {
	auto made = make_element<simple_text>(state, id);
	if(made) {
		// The addition is done in int, hence the cast back to the 16-bit position. A shift of 0
		// leaves the element where its definition puts it.
		made->base_data.position_x = int16_t(made->base_data.position_x + Shift);
		made->set_text(state, text::key_name_to_plain_string(state, key));
	}
	return made;
}

template<uint8_t Kind>
owned_element flow_list(trade_flow_window& w, sys::state& state, element_definition_id id) {
	auto made = make_element<trade_flow_listbox>(state, id, Kind);
	// Kind is both the list's flow kind and its index in the window's lists, so the kind values
	// must stay within that array. The stored pointer does not own the list.
	if(made)
		w.lists[Kind] = made.get();
	return made;
}

// The lambdas adapt key_text to the signature the table expects and ignore the window argument.
// They capture nothing, so they can stand beside plain function pointers in a constexpr table.
constexpr child_row<trade_flow_window> flow_children[] = {
	{"close_button", &child_of<trade_flow_window, generic_close_button>},
	{"trade_flow_bg", &child_of<trade_flow_window, draggable_target>},
	{"material_name", &child_of<trade_flow_window, commodity_name_text>},
	{"material_icon_big", &child_of<trade_flow_window, commodity_icon>},
	{"header_produced_by", [](trade_flow_window&, sys::state& s, element_definition_id id) { return key_text<0>("bramo_trade_flow_produced", s, id); }},
	{"header_used_by", [](trade_flow_window&, sys::state& s, element_definition_id id) { return key_text<0>("bramo_trade_flow_consumed", s, id); }},
	{"header_may_be_used_by", [](trade_flow_window&, sys::state& s, element_definition_id id) { return key_text<0>("trade_flow_may_be_used", s, id); }},
	{"total_produced_text", [](trade_flow_window&, sys::state& s, element_definition_id id) { return key_text<48>("trade_flow_total_produced", s, id); }},
	{"total_used_text", [](trade_flow_window&, sys::state& s, element_definition_id id) { return key_text<48>("trade_flow_total_used", s, id); }},
	{"total_produced_value", &child_of<trade_flow_window, total_produced_text>},
	{"total_used_value", &child_of<trade_flow_window, total_used_text>},
	{"produced_by_listbox", &flow_list<trade_flow_produced_by>},
	{"used_by_listbox", &flow_list<trade_flow_used_by>},
	{"may_be_used_by_listbox", &flow_list<trade_flow_may_be_used_by>},
	{"price_graph", &child_of<trade_flow_window, trade_flow_price_pane>},
};
static_assert(child_names_unique(flow_children));

} // namespace

owned_element trade_flow_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<trade_flow_window>(flow_children, *this, state, name, id);
}

void trade_flow_window::on_create(sys::state& state) {
	window::on_create(state);
	// Hidden only after the base class has finished creating the window, so it exists from the
	// start but stays out of sight until something shows it.
	set_visible(state, false);
}

} // namespace ui
