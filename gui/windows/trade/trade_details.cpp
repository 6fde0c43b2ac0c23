// The trade window's details pane: the selected good's price chart with its highest and lowest
// price, the player's stockpile of it, and the draw flag and target the player sets for it.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "commands/economy.hpp"
#include "core/state.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/elements/line_graph.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/commodity_values.hpp"
#include "gui/values/factory_values.hpp"
#include "gui/windows/trade/trade_window.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Sets both the number of points drawn and how far back the highest and lowest prices look, so a
// change here alters the graph and both texts together.
constexpr int32_t chart_points = 32;

// The size check guards the table reads that follow. The cast to unsigned turns a negative index
// into a huge one, which fails the same comparison.
bool valid_good(sys::state const& state, dcon::commodity_id c) noexcept {
	return c && uint32_t(c.index()) < state.container.commodity_size();
}
// The good and the player the pane's elements ask about; false when either is missing.
bool good_and_player(sys::state& state, element* from, dcon::commodity_id& c, dcon::nation_id& n) {
	// Both outputs are written before they are checked, so after a false result they may hold
	// unusable ids and callers must not read them.
	c = query_up<dcon::commodity_id>(state, from);
	n = query_up<dcon::nation_id>(state, from);
	return valid_good(state, c) && n && state.container.nation_is_valid(n);
}
// The slot the day writes now, from the current date.
int32_t current_slot(sys::state const& state) noexcept {
	// A slot lasts 16 steps of the date value and the ring holds 256 slots, so a price is
	// overwritten after 4096 steps. A date value of 4100 gives 256 after the division and wraps to
	// slot 0.
	return int32_t(uint32_t(state.current_date.value) / 16u % 256u);
}
// Wraps the slot into 0 to 255. The second step handles negative slots, since % keeps the sign in
// C++: -1 becomes 255 and 256 becomes 0. This lets callers do plain arithmetic around the current
// slot.
float recorded(sys::state const& state, dcon::commodity_id c, int32_t slot) {
	return state.container.commodity.price_record.get(c, dcon::price_record_slot_key::from_index((slot % 256 + 256) % 256));
}
// The highest (or lowest) recorded price over the chart's last 31 points and the current slot.
float recorded_extreme(sys::state const& state, dcon::commodity_id c, bool highest) {
	int32_t const a = current_slot(state);
	// Starting from a real price matters for the lowest: starting from 0 would leave the minimum
	// at 0 for any good with positive prices.
	float out = recorded(state, c, a);
	for(int32_t i = 1; i < chart_points; ++i) {
		// Steps back through the ring. With the current slot at 5, i = 5 reads slot 0, i = 6 reads
		// slot 255 and the last step, i = 31, reads slot 230.
		float const v = recorded(state, c, a + 256 - i);
		out = highest ? std::max(out, v) : std::min(out, v);
	}
	return out;
}

class price_chart : public line_graph {
public:
	price_chart() : line_graph(chart_points) { }
	void on_update(sys::state& state) override {
		auto const c = query_up<dcon::commodity_id>(state, parent);
		// Without a usable good the chart keeps the points it already has.
		if(!valid_good(state, c))
			return;
		int32_t const a = current_slot(state);
		std::array<float, chart_points> points{};
		// Fills the points oldest first and ends one slot before the current one. With the current
		// slot at 10, i = 0 reads 234 and i = 31 reads 9.
		for(int32_t i = 0; i < chart_points; ++i)
			points[size_t(i)] = recorded(state, c, a + 256 - chart_points + i);
		set_data_points(points);
	}
};

// The template flag becomes the argument that picks maximum or minimum, so one class fills both
// the high and the low row of the child table.
template<bool Highest>
class price_chart_extreme_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const c = query_up<dcon::commodity_id>(state, parent);
		if(valid_good(state, c))
			set_text(state, text::format_money(recorded_extreme(state, c, Highest)));
	}
};

class stockpile_mode_label : public simple_text {
public:
	void on_update(sys::state& state) override {
		dcon::commodity_id c;
		dcon::nation_id n;
		// The key names the mode in force: drawing from the stockpile shows trade_use, otherwise
		// trade_fill. With no good or player the previous text stays.
		if(good_and_player(state, parent, c, n))
			set_text(state, text::key_name_to_plain_string(state, state.container.nation.drawing_on_stockpiles.get(n, c) ? "trade_use" : "trade_fill"));
	}
};

class stockpile_target_label : public simple_text {
public:
	// This text depends on neither the good nor the player, so it is set once here and needs no
	// on_update.
	void on_create(sys::state& state) override {
		simple_text::on_create(state);
		set_text(state, text::key_name_to_plain_string(state, "trade_stockpile_target"));
	}
};

class pending_stockpile_amount_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		// Asks the details window for its pending amount instead of reading the nation's stored
		// target, so the number follows the slider during a drag, before any command has been
		// posted.
		auto const amount = query_up<pending_stockpile_amount_query>(state, parent).amount;
		// The amount is a float and may lie outside the 64-bit range, where a plain cast would be
		// undefined; saturating pins it to the nearest limit.
		set_text(state, text::format_large_number(narrowing::saturate(amount, INT64_MIN, INT64_MAX)));
	}
};

class current_stockpile_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		dcon::commodity_id c;
		dcon::nation_id n;
		if(good_and_player(state, parent, c, n))
			set_text(state, text::key_name_to_plain_string(state, "trade_stockpile_current") +
					text::format_float(state.container.nation.stockpiles.get(n, c), 1));
	}
};

class domestic_supply_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		dcon::commodity_id c;
		dcon::nation_id n;
		if(!good_and_player(state, parent, c, n))
			return;
		text::substitution_map map;
		float const pool = state.container.nation.domestic_market_pool.get(n, c);
		// The text must be stored in the member before the map is filled, because the substitution
		// receives only a view of it.
		held = text::format_large_number(narrowing::saturate(pool, INT64_MIN, INT64_MAX));
		text::add_to_substitution_map(map, text::variable::val, text::substitution{std::string_view(held)});
		set_text(state, text::resolve_key_name_string(state, "produced_detail_remove", map));
	}

private:
	// Backs the string view placed in the substitution map. It has to stay alive and unchanged
	// until the key has been resolved.
	std::string held;
};

// The details pane does not open the flow window itself. It sends the selected good to the trade
// window as a message, and the click does nothing if there is no trade window to receive it.
void open_trade_flow(sys::state& state, element& self) {
	auto const c = query_up<dcon::commodity_id>(state, self.parent);
	if(auto* w = made_trade_window(state))
		(void)send_up(w, state, trade_flow_open{c});
}

// Matches element names from the layout to the functions that build them. Rows with
// invisible_element claim a name whose element should not be seen. slider_value is absent because
// make_child handles it before consulting this table.
constexpr child_row<trade_details_window> details_children[] = {
	{"trade_flow_bg", &child_of<trade_details_window, image>},
	{"goods_icon", &child_of<trade_details_window, commodity_icon>},
	{"goods_title", &child_of<trade_details_window, commodity_name_text>},
	{"goods_price", &child_of<trade_details_window, commodity_price_text>},
	{"automate_label", &child_of<trade_details_window, invisible_element>},
	{"automate", &child_of<trade_details_window, invisible_element>},
	{"price_linechart", &child_of<trade_details_window, price_chart>},
	{"price_chart_high", &child_of<trade_details_window, price_chart_extreme_text<true>>},
	{"price_chart_low", &child_of<trade_details_window, price_chart_extreme_text<false>>},
	{"price_chart_time", &child_of<trade_details_window, invisible_element>},
	{"sell_stockpile", &child_of<trade_details_window, stockpile_draw_checkbox>},
	{"sell_stockpile_label", &child_of<trade_details_window, stockpile_mode_label>},
	{"sell_slidier_desc", &child_of<trade_details_window, stockpile_target_label>},
	{"sell_slider", &child_of<trade_details_window, stockpile_target_slider>},
	{"confirm_trade", &child_of<trade_details_window, current_stockpile_text>},
	{"goods_details", &action_child<trade_details_window, open_trade_flow>},
	{"goods_need_gov_desc", &child_of<trade_details_window, invisible_element>},
	{"goods_need_factory_desc", &child_of<trade_details_window, invisible_element>},
	{"goods_need_pop_desc", &child_of<trade_details_window, invisible_element>},
	{"produced_detail_desc", &child_of<trade_details_window, domestic_supply_text>},
};
static_assert(child_names_unique(details_children));

} // namespace

// Slider positions run one above the target: raw 1 means a target of 0 and raw 501 means 500. Raw
// 0 and raw 1 both give 0.
float stockpile_target_of_raw(int32_t raw) noexcept {
	// A raw value of 0 would ask for a target of -1.
	return float(std::max(raw, 1) - 1);
}

// Inverse of stockpile_target_of_raw for whole targets: 0 becomes raw 1 and 500 becomes raw 501.
// The two must change together or the slider would drift from the stored setting.
int32_t stockpile_raw_of_target(float target) noexcept {
	return narrowing::to_int32(target + 1.0f);
}

owned_element trade_details_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "slider_value") {
		auto made = make_element<pending_stockpile_amount_text>(state, id);
		// Keeps a non-owning pointer so that on_message can refresh this text directly; ownership
		// goes to the caller with the return value.
		slider_value_text = made.get();
		return made;
	}
	return make_child_from<trade_details_window>(details_children, *this, state, name, id);
}

message_result trade_details_window::on_message(sys::state& state, typed_payload& payload) {
	// The slider reports each new amount here. It is stored first and the text updated second,
	// because the text's update comes back to this method with a query for pending_amount.
	if(auto const* m = payload.get<stockpile_amount_message>()) {
		pending_amount = m->amount;
		// The pointer is null until make_child has built the text, and a message may arrive
		// without one.
		if(slider_value_text)
			slider_value_text->dispatch_update(state);
		return message_result::consumed;
	}
	if(answer(payload, pending_stockpile_amount_query{pending_amount}))
		return message_result::consumed;
	return message_result::unseen;
}

// ---- the settings ----

bool stockpile_draw_checkbox::is_active(sys::state& state) {
	dcon::commodity_id c;
	dcon::nation_id n;
	// The short circuit keeps the flag from being read with unusable ids; the box then shows as
	// not active.
	return good_and_player(state, parent, c, n) && state.container.nation.drawing_on_stockpiles.get(n, c);
}

void stockpile_draw_checkbox::button_action(sys::state& state) {
	dcon::commodity_id c;
	dcon::nation_id n;
	if(!good_and_player(state, parent, c, n))
		return;
	auto const& k = state.container.nation;
	// The command carries both settings, so a click sends the current target along with the
	// flipped flag. A negative stored target is sent as 0.
	command::post::change_stockpile_settings(state, n, c, std::max(k.stockpile_targets.get(n, c), 0.0f), !k.drawing_on_stockpiles.get(n, c));
}

void stockpile_target_slider::on_update(sys::state& state) {
	// While the player holds the slider, an update must not move it back to the stored target.
	if(slider && state.ui_data.drag_target == slider)
		return;
	dcon::commodity_id c;
	dcon::nation_id n;
	if(!good_and_player(state, parent, c, n))
		return;
	// A negative target counts as 0, which puts the slider at raw 1. The same amount then goes to
	// the window, so the number beside the slider agrees with it.
	float const target = std::max(state.container.nation.stockpile_targets.get(n, c), 0.0f);
	update_raw_value(state, stockpile_raw_of_target(target));
	(void)send_up(parent, state, stockpile_amount_message{target});
}

void stockpile_target_slider::on_value_change(sys::state& state, int32_t value) {
	(void)send_up(parent, state, stockpile_amount_message{stockpile_target_of_raw(value)});
	// The text has already been told of the new amount. During a drag the command waits for
	// on_drag_end, so one drag posts a single command and not one for each step.
	if(slider && state.ui_data.drag_target == slider)
		return;
	post(state);
}

void stockpile_target_slider::on_drag_end(sys::state& state) {
	post(state);
}

// Takes the target from raw_value, not from an argument, so raw_value must be up to date when this
// runs. The draw flag is sent back as it stands because the command sets both.
void stockpile_target_slider::post(sys::state& state) {
	dcon::commodity_id c;
	dcon::nation_id n;
	if(!good_and_player(state, parent, c, n))
		return;
	command::post::change_stockpile_settings(state, n, c, stockpile_target_of_raw(raw_value),
			state.container.nation.drawing_on_stockpiles.get(n, c));
}

} // namespace ui
