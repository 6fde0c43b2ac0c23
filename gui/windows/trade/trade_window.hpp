// The trade window: the player's view of the world market, with its market activity, stockpile and
// common market lists, each sorted by the key its buttons choose.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings/user_settings.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/trade_flows.hpp"
#include "gui/windows/trade/goods_needs_rows.hpp"
#include "text/layout.hpp"

namespace ui {

// A goods entry's click: the details pane shows the good.
struct trade_details_select {
	dcon::commodity_id commodity;
};
// A right click or the details' button: the trade flow window explains the good.
struct trade_flow_open {
	dcon::commodity_id commodity;
};
// The window's goods lists, by their place in trade_window::lists.
enum class trade_list : uint8_t {
	market_activity = 0,
	stockpile = 1,
	common_market = 2,
	government_needs = 3,
	factory_needs = 4,
	pop_needs = 5,
};
// The keys the goods lists sort by: goods (the id order) for every list; value (the stockpile) and
// change for the stockpile; cost (the price) and activity (the demand satisfaction) for the market
// activity; need (the amount) for the needs lists; diff (the real demand), exported (the domestic
// market pool) and produced (the global market pool) for the common market.
enum class trade_sort_key : uint8_t {
	goods = 0,
	value = 1,
	change = 2,
	cost = 3,
	activity = 4,
	need = 5,
	diff = 7,
	exported = 8,
	produced = 9,
};
// A sort button: the list it sorts and the key.
struct trade_sort_message {
	trade_list list = trade_list::market_activity;
	trade_sort_key key = trade_sort_key::goods;
};

// The good a trade window selects when it is made: the first after the money commodity, none in a
// game with fewer than two goods.
[[nodiscard]] dcon::commodity_id first_trade_commodity(sys::state const& state) noexcept;

// One of the window's goods lists: the goods its filter holds, in the order of its key (ascending
// id for the goods key; descending values for the others, ties by ascending id), reversed while the
// direction is false. A key the list does not know keeps the id order.
class trade_goods_list_base {
public:
	trade_sort_key sort_key = trade_sort_key::goods;
	bool direction = false;
	virtual ~trade_goods_list_base() = default;
	// Builds the list's goods for the nation into `out`.
	void sorted_goods(sys::state& state, dcon::nation_id n, std::vector<dcon::commodity_id>& out);
	// Whether the list holds the good (never the money commodity, which the caller skips).
	virtual bool holds(sys::state& state, dcon::nation_id n, dcon::commodity_id c) = 0;
	// The good's value under the key; false for a key the list does not sort by.
	virtual bool sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) = 0;

private:
	std::vector<std::pair<float, dcon::commodity_id>> keyed;
};

template<typename Row>
class trade_goods_list : public listbox<Row, dcon::commodity_id>, public trade_goods_list_base {
public:
	void on_update(sys::state& state) override {
		sorted_goods(state, query_up<dcon::nation_id>(state, this->parent), this->items);
		this->update_rows(state);
	}
};

class market_activity_entry : public listbox_row<dcon::commodity_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class stockpile_entry : public listbox_row<dcon::commodity_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class common_market_entry : public listbox_row<dcon::commodity_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

class market_activity_listbox : public trade_goods_list<market_activity_entry> {
public:
	std::string_view row_definition_name() override {
		return "market_activity_entry";
	}
	bool holds(sys::state& state, dcon::nation_id n, dcon::commodity_id c) override;
	bool sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) override;
};
class stockpile_listbox : public trade_goods_list<stockpile_entry> {
public:
	std::string_view row_definition_name() override {
		return "stockpile_entry";
	}
	bool holds(sys::state& state, dcon::nation_id n, dcon::commodity_id c) override;
	bool sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) override;
};
class common_market_listbox : public trade_goods_list<common_market_entry> {
public:
	std::string_view row_definition_name() override {
		return "common_market_entry";
	}
	bool holds(sys::state& state, dcon::nation_id n, dcon::commodity_id c) override;
	bool sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) override;
};

// A needs list: the goods one part of the player's nation consumes (above 0), by good or (key need)
// by the amount. Each update works out every good's figure once; the filter, the sort and the rows
// (updated within it) read them.
template<needs_value Value>
class goods_needs_listbox : public trade_goods_list<goods_needs_row<Value>> {
public:
	std::string_view row_definition_name() override {
		return "goods_needs_entry";
	}
	void dispatch_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	bool holds(sys::state& state, dcon::nation_id n, dcon::commodity_id c) override;
	bool sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) override;

private:
	std::vector<float> values; // per good, for `nation`, as the world was at `values_changes`
	dcon::nation_id nation;
	uint32_t values_changes = 0;
	bool values_kept = false;
	bool updating = false;
	[[nodiscard]] float value_of(sys::state& state, dcon::nation_id n, dcon::commodity_id c);
};
using government_needs_listbox = goods_needs_listbox<&government_needs_value>;
using factory_needs_listbox = goods_needs_listbox<&factory_needs_value>;
using pop_needs_listbox = goods_needs_listbox<&pop_needs_value>;
extern template class goods_needs_listbox<&government_needs_value>;
extern template class goods_needs_listbox<&factory_needs_value>;
extern template class goods_needs_listbox<&pop_needs_value>;

// What a list row's number shows of the good (and the nation the window answers).
enum class trade_value : uint8_t {
	demand_satisfaction, // the nation's, 2 decimals
	stockpile,           // the nation's, 2 decimals
	stockpile_change,    // always +0.00
	global_market_pool,  // the world's, 2 decimals
	real_demand,         // the nation's, 1 decimal
	domestic_market_pool // the nation's, 2 decimals
};
// A row's number; a row without a good leaves its text as it is.
class trade_value_text : public simple_text {
public:
	trade_value shows = trade_value::stockpile;
	void on_update(sys::state& state) override;
};

// ---- the goods panes ----

// Whether a good shows in the goods panes: not a money good, and available from the start or its
// key factory active in some nation that owns a province.
[[nodiscard]] bool good_in_use(sys::state const& state, dcon::commodity_id c);

// The tint of a goods entry for the player's demand satisfaction `s` (red in the low byte), by the
// colour-blind mode.
[[nodiscard]] uint32_t goods_entry_tint(float s, sys::colour_blind_mode colour_blind_mode) noexcept;

// The goods tooltip for the nation `n` (none: the player's lines are left out); `producers` is
// scratch space kept by the caller.
void goods_tooltip(sys::state& state, text::layout_base& contents, dcon::commodity_id g, dcon::nation_id n,
		std::vector<std::pair<float, dcon::nation_id>>& producers);

// A good in a pane: answers its children's commodity query.
class goods_entry_button;
class goods_entry : public window {
public:
	dcon::commodity_id good;
	goods_entry_button* button = nullptr;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// Tinted by the player's demand satisfaction; a left click selects the good in the details pane,
// a right click also opens the trade flow window for it.
class goods_entry_button : public tinted_button {
public:
	void on_update(sys::state& state) override;
	// The good explained: prices, the world's demand and supply, the largest suppliers and the
	// world's production by source.
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void button_action(sys::state& state) override;
	void button_right_action(sys::state& state) override;

private:
	std::vector<std::pair<float, dcon::nation_id>> producers; // kept between tooltips
};
// The player's price of the good.
class effective_price_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// Frame 0 when the good's price rose since the last recorded slot, 2 when it fell, else 1.
class price_trend_indicator : public image {
public:
	void on_update(sys::state& state) override;
};
// Whether the player draws on its stockpile of the good (frame 2) or fills it (frame 1).
class selling_indicator : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// One goods group's entries, laid out in a grid of the step "goods_entry_offset" gives; an entry
// not in use is hidden and takes no place.
class goods_group_pane : public window {
public:
	explicit goods_group_pane(uint8_t g = 0) noexcept : group(g) { }
	uint8_t group = 0;
	std::vector<goods_entry*> entries;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};

// ---- the details pane ----

// The slider's amount while it is moved, sent up to the pane.
struct stockpile_amount_message {
	float amount = 0.0f;
};
// The pane's pending amount, asked by its value text.
struct pending_stockpile_amount_query {
	float amount = 0.0f;
};

// The stockpile target a slider's raw value sets: one below the raw value, never below 0.
[[nodiscard]] float stockpile_target_of_raw(int32_t raw) noexcept;
// The slider's raw value for a target: the target plus one, truncated and saturated.
[[nodiscard]] int32_t stockpile_raw_of_target(float target) noexcept;

// The selected good: its price chart, the player's stockpile and the two stockpile settings.
class trade_details_window : public window {
public:
	element* slider_value_text = nullptr;
	float pending_amount = 0.0f;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// Ticking it posts the current target with the draw bit turned over.
class stockpile_draw_checkbox : public checkbox {
public:
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
};
// The stockpile target; moving it shows the amount, letting go (or a step) posts it.
class stockpile_target_slider : public scrollbar {
public:
	void on_update(sys::state& state) override;
	void on_value_change(sys::state& state, int32_t value) override;
	void on_drag_end(sys::state& state) override;
	void post(sys::state& state);
};
// ---- the trade flow window ----

// The player's own production of the good: its factories making it and its provinces whose
// resource it is, over the provinces of its states that it owns.
[[nodiscard]] float player_production_of(sys::state const& state, dcon::nation_id n, dcon::commodity_id g);
// The items of one of the trade flow lists, walking the player's states in their list order.
void collect_trade_flows(sys::state const& state, dcon::nation_id n, dcon::commodity_id g, uint8_t flow_kind,
		std::vector<trade_flow_entry>& out);

class trade_flow_entry_row : public trade_flow_row {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
};
class trade_flow_listbox : public listbox<trade_flow_entry_row, trade_flow_entry> {
public:
	explicit trade_flow_listbox(uint8_t kind = trade_flow_produced_by) noexcept : flow_kind(kind) { }
	uint8_t flow_kind = trade_flow_produced_by;
	std::string_view row_definition_name() override {
		return "trade_flow_entry";
	}
	void on_update(sys::state& state) override;
};
// Where the selected good comes from and goes in the player's country; made hidden.
class trade_flow_window : public window {
public:
	std::array<trade_flow_listbox*, 3> lists{}; // by flow kind
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// The button beside the stockpile settings: it buys nothing, and its tooltip answers the player in
// one of four moods, chosen once from the game's seed (always the last one in a network game). In
// the second mood the answer changes at the 10th and the 15th click, and after the 15th the button
// is no longer drawn.
class buy_from_stockpile_button : public button {
public:
	uint8_t variant = 0; // 0 to 3
	uint8_t stage = 0;   // 0 to 2, above 0 only in variant 1
	uint8_t clicks = 0;
	void on_create(sys::state& state) override;
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The text key of the button's tooltip: the stockpile button key of the variant and the stage (bramo_stockpile_button_1_2 for variant 1, stage 2).
[[nodiscard]] std::string_view buy_from_stockpile_key(uint8_t variant, uint8_t stage) noexcept;

class trade_window : public window {
public:
	static constexpr size_t list_count = 6;
	dcon::commodity_id selected;
	// By list index: market activity, stockpile, common market, then the government's, the
	// factories' and the pops' needs (null when not made).
	std::array<trade_goods_list_base*, list_count> lists{};
	std::array<element*, list_count> list_elements{};
	trade_details_window* details = nullptr;
	trade_flow_window* flow_window = nullptr;
	std::array<goods_group_pane*, 5> panes{};

	message_result on_message(sys::state& state, typed_payload& payload) override;
	// The children, then hidden until the top bar shows it.
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// The trade window once the top bar has made it; null before.
[[nodiscard]] trade_window* made_trade_window(sys::state const& state) noexcept;

} // namespace ui
