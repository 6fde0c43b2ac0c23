// The trade flow window's pie charts of who makes and who buys the good.
#include "gui/windows/trade/trade_flow_charts.hpp"

#include <algorithm>
#include <climits>

#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Turns an out-of-range id into the empty id, so callers need only one test before indexing by
// good.
dcon::commodity_id good_of(sys::state& state, element* from) {
	auto const g = query_up<dcon::commodity_id>(state, from);
	return g && uint32_t(g.index()) < state.container.commodity_size() ? g : dcon::commodity_id{};
}

template<typename Chart, typename Column>
void by_nation(sys::state& state, Chart& chart, Column const& column) {
	// Clearing comes before the check on the good and update_chart runs either way, so a missing
	// good empties the chart instead of leaving slices of the previous one.
	chart.entries.clear();
	auto const& c = state.container;
	if(auto const g = good_of(state, chart.parent)) {
		// Skips nations that own no province, even if the column still holds a value for them.
		for(auto n : c.nation_range())
			if(c.nation_is_valid(n) && c.nation.owned_province_count[n] != 0)
				chart.entries.push_back({column.get(n, g), n, 0});
	}
	chart.update_chart(state);
}

} // namespace

void trade_flow_producers_piechart::on_update(sys::state& state) {
	by_nation(state, *this, state.container.nation.domestic_market_pool);
}
void trade_flow_consumers_piechart::on_update(sys::state& state) {
	by_nation(state, *this, state.container.nation.real_demand);
}

void trade_flow_workforce_piechart::on_update(sys::state& state) {
	// Emptied first for the same reason as in by_nation: without a good or a valid player the
	// chart is redrawn with no slices.
	entries.clear();
	auto const& c = state.container;
	auto const g = good_of(state, parent);
	auto const player = state.local_player_nation;
	if(g && player && c.nation_is_valid(player)) {
		float factories = 0.0f;
		float rgo = 0.0f;
		for(auto controlled : c.province_control_of_nation(player)) {
			// The control relation shares its index with the province, so its value is used
			// directly as the province id.
			dcon::province_id const p(controlled.value);
			for(auto fl : c.factory_location_of_province(p)) {
				auto const f = dcon::factory_id(fl);
				auto const type = c.factory.building_type[f];
				// The type is tested first because it indexes the output column.
				if(type && c.factory_type.output[type] == g)
					factories += c.factory.actual_production[f];
			}
			rgo += c.province.rgo_actual_production_per_good.get(p, g);
		}
		float const artisans = c.nation.artisan_actual_production.get(player, g);
		auto const& d = state.culture_definitions;
		// Drops the slice when the scenario defines no such pop type, since an entry needs a valid
		// id as its key.
		auto add = [&](dcon::pop_type_id t, float v) {
			if(t)
				entries.push_back({v, t, 0});
		};
		add(d.capitalists, factories);
		add(d.rgo_owner, rgo);
		add(d.artisans, artisans);
		float const pool = c.nation.domestic_market_pool.get(player, g);
		float const sum = factories + rgo + artisans;
		// Labourers get only the remainder. With a pool of 100 and 40, 30 and 10 from the others,
		// they get 20; with a pool of 60 the difference would be negative, so no slice is added.
		if(pool >= sum)
			add(d.laborers, pool - sum);
	}
	update_chart(state);
}

namespace {

// Indexed by the chart number in on_create, so the order must match the order in which the three
// charts are chosen there.
constexpr std::string_view chart_titles[3] = {"bramo_trade_flow_piechart_producers", "bramo_trade_flow_piechart_consumers",
	"bramo_trade_flow_piechart_workforce"};

// Positions and sizes are 16-bit but computed as 32-bit. Clamping stops a large value from
// wrapping to the other side: 40000 becomes 32767, not a negative number.
int16_t clamp16(int32_t v) noexcept {
	return int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

} // namespace

owned_element trade_flow_price_pane::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "current_price_label") {
		auto made = make_element<simple_text>(state, id);
		if(made) {
			made->base_data.size_x = clamp16(made->base_data.size_x * 2);
			made->set_text(state, text::key_name_to_plain_string(state, "bramo_trade_flow_label"));
		}
		return made;
	}
	// Records the definition for on_create to use as position and title style, then falls through,
	// so the element itself is still built as an invisible one.
	if(name == "price_chart_high")
		chart_anchor = id;
	if(name == "current_price_value" || name == "price_linechart" || name == "price_chart_low" || name == "price_chart_time" ||
			name == "price_chart_high")
		return make_element<invisible_element>(state, id);
	return nullptr;
}

void trade_flow_price_pane::on_create(sys::state& state) {
	window::on_create(state);
	// chart_anchor is filled in by make_child, so the children must have been built before this
	// lookup. If any of the three definitions is missing, no chart is added.
	auto const* anchor = definition_of(state, chart_anchor);
	auto const pie = definition_or_report(state, "generic_piechart");
	auto const overlay = definition_or_report(state, "generic_piechart_overlay");
	if(!anchor || !pie || !overlay)
		return;
	int32_t const x0 = anchor->position_x;
	int32_t const y = anchor->position_y;
	int32_t overlay_width = 0;
	for(int32_t k = 0; k < 3; ++k) {
		// Built before the title and chart because its width sets the column spacing, but added
		// after them.
		auto cover = make_element<image>(state, overlay);
		if(!cover)
			return;
		if(k == 0)
			overlay_width = cover->base_data.size_x;
		// Columns are one overlay width plus 20 pixels apart. With x0 = 10 and a width of 100 they
		// start at 10, 130 and 250.
		int32_t const x = x0 + k * (overlay_width + 20);
		if(auto title = make_element<simple_text>(state, chart_anchor)) {
			title->base_data.position_x = clamp16(x);
			title->base_data.position_y = clamp16(y - 8);
			title->set_text(state, text::key_name_to_plain_string(state, chart_titles[k]));
			title->parent = this;
			add_child_to_front(std::move(title));
		}
		owned_element chart;
		if(k == 0)
			chart = make_element<trade_flow_producers_piechart>(state, pie);
		else if(k == 1)
			chart = make_element<trade_flow_consumers_piechart>(state, pie);
		else
			chart = make_element<trade_flow_workforce_piechart>(state, pie);
		if(chart) {
			// The chart keeps the offset from its own definition and adds the column position to
			// it, whereas the title and the overlay have theirs replaced.
			chart->base_data.position_x = clamp16(chart->base_data.position_x + x);
			chart->base_data.position_y = clamp16(chart->base_data.position_y + y);
			chart->parent = this;
			add_child_to_front(std::move(chart));
		}
		cover->base_data.position_x = clamp16(x);
		cover->base_data.position_y = clamp16(y);
		cover->parent = this;
		// Added to the front last, so the overlay lies above the pie it frames.
		add_child_to_front(std::move(cover));
	}
}

} // namespace ui
