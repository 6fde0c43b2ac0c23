// The trade window: the player's view of the world market, with its market activity, stockpile and
// common market lists, each sorted by the key its buttons choose.
#include "gui/windows/trade/trade_window.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/commodity_values.hpp"
#include "gui/values/factory_values.hpp"
#include "text/formats.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// A null id fails the first test, and the cast to unsigned makes a negative index a huge number,
// so it fails the second. Code that indexes a per-good array with an id from a message or a query
// asks this first.
bool valid_good(sys::state const& state, dcon::commodity_id c) noexcept {
	return c && uint32_t(c.index()) < state.container.commodity_size();
}
bool valid_nation(sys::state const& state, dcon::nation_id n) noexcept {
	return n && state.container.nation_is_valid(n);
}
// A nation's value of a good; 0 without a nation.
float of_nation(sys::state const& state, auto const& column, dcon::nation_id n, dcon::commodity_id c) {
	// Only the nation is checked here. The good must already be in range: sorted_goods passes ids
	// below the commodity count, and the other callers test valid_good before they come here.
	return valid_nation(state, n) ? column.get(n, c) : 0.0f;
}

// Index 0 is money: sorted_goods skips it in every list, and first_trade_commodity starts at index
// 1 for the same reason.
constexpr dcon::commodity_id money_commodity = dcon::commodity_id::from_index(0);

} // namespace

owned_element make_trade_window(sys::state& state, element_definition_id definition) {
	return make_element<trade_window>(state, definition);
}

dcon::commodity_id first_trade_commodity(sys::state const& state) noexcept {
	// With a size of 1 only the money good exists, so the result is the null id, which valid_good
	// rejects wherever the selection is used.
	return state.container.commodity_size() >= 2 ? dcon::commodity_id::from_index(1) : dcon::commodity_id{};
}

// ---- the lists ----

void trade_goods_list_base::sorted_goods(sys::state& state, dcon::nation_id n, std::vector<dcon::commodity_id>& out) {
	// Both vectors still hold the previous call's goods. `keyed` is a member, so its storage is
	// reused from one update to the next.
	out.clear();
	keyed.clear();
	uint32_t const count = state.container.commodity_size();
	// Starts true for any key but goods and can only drop to false. Once sort_value refuses the
	// key, the test in the loop stops asking it, the remaining goods get 0, and the sort below is
	// skipped as a whole, so values gathered before the refusal do no harm.
	bool by_value = sort_key != trade_sort_key::goods;
	for(uint32_t i = 0; i < count; ++i) {
		auto const c = dcon::commodity_id::from_index(int32_t(i));
		if(c == money_commodity || !holds(state, n, c))
			continue;
		float v = 0.0f;
		if(by_value && !sort_value(state, n, c, sort_key, v))
			by_value = false;
		keyed.emplace_back(v, c);
	}
	// Built in id order: the goods key and a key the list does not know keep it.
	if(by_value) {
		// The comparison is asked both ways, so the id decides only when neither value ranks above
		// the other. Values 2, 5, 2 for the ids 1, 2, 3 give the order 2, 1, 3.
		std::stable_sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			if(greater_nan_last(a.first, b.first))
				return true;
			if(greater_nan_last(b.first, a.first))
				return false;
			return a.second < b.second;
		});
	}
	for(auto const& [v, c] : keyed)
		out.push_back(c);
	// The whole result is turned over, ties included: the order 2, 1, 3 of the example becomes 3,
	// 1, 2, with the smallest values first and equal values by descending id. As `direction`
	// starts false, a new list under the goods key shows its highest id first.
	if(!direction)
		std::reverse(out.begin(), out.end());
}

bool market_activity_listbox::holds(sys::state&, dcon::nation_id, dcon::commodity_id) {
	return true;
}
bool market_activity_listbox::sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) {
	if(key == trade_sort_key::cost) {
		// The price is one figure for the whole world, so this key works without a nation, while
		// activity gives 0 for every good then and leaves the order to the ids.
		out = state.container.commodity.current_price[c];
		return true;
	}
	if(key == trade_sort_key::activity) {
		out = of_nation(state, state.container.nation.demand_satisfaction, n, c);
		return true;
	}
	return false;
}

bool stockpile_listbox::holds(sys::state& state, dcon::nation_id n, dcon::commodity_id c) {
	// Strictly above 0, so a good with an empty stock has no row. Without a nation of_nation gives
	// 0 for every good and the list is empty.
	return of_nation(state, state.container.nation.stockpiles, n, c) > 0.0f;
}
bool stockpile_listbox::sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) {
	if(key == trade_sort_key::value) {
		out = of_nation(state, state.container.nation.stockpiles, n, c);
		return true;
	}
	if(key == trade_sort_key::change) {
		// The change column shows 0 for every good.
		out = 0.0f;
		// True keeps the sort on, but with equal values the ids decide, so this key orders the
		// list just as the goods key does.
		return true;
	}
	return false;
}

bool common_market_listbox::holds(sys::state&, dcon::nation_id, dcon::commodity_id) {
	return true;
}
bool common_market_listbox::sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) {
	auto const& nation = state.container.nation;
	// Each case reads the column that one of the row's texts shows, so the order agrees with the
	// visible numbers: diff goes with the "produce_change" text, exported with "exported" and
	// produced with "total". Change a column here and in common_market_children together.
	switch(key) {
	case trade_sort_key::diff:
		out = of_nation(state, nation.real_demand, n, c);
		return true;
	case trade_sort_key::exported:
		out = of_nation(state, nation.domestic_market_pool, n, c);
		return true;
	case trade_sort_key::produced:
		out = state.container.commodity.global_market_pool[c];
		return true;
	default:
		return false;
	}
}

// Wraps the normal update: first the figures are brought up to date, then the base update runs
// with `updating` set. Within it, holds, sort_value and the rows' queries all read the same
// `values`.
template<needs_value Value>
void goods_needs_listbox<Value>::dispatch_update(sys::state& state) {
	auto const now = query_up<dcon::nation_id>(state, this->parent);
	// Read before the figures are filled and stored after, so a change counted in between leaves
	// the stored count behind and the next update fills them again.
	uint32_t const changes = state.game_state_changes.load(std::memory_order_relaxed);
	// The figures follow the world, which changes only when the change count moves.
	if(!values_kept || now != nation || changes != values_changes || values.size() != state.container.commodity_size()) {
		// `values_kept` forces the first fill: a null nation and a count of 0 would otherwise
		// match the initial members. The size test refills when the number of goods has changed,
		// for instance after another game is loaded.
		nation = now;
		fill_needs_values(state, Value, nation, values);
		values_changes = changes;
		values_kept = true;
	}
	// Marks the span in which `values` is known to match the world and the nation. Once it is
	// cleared, value_of works figures out afresh and on_message leaves queries unanswered.
	updating = true;
	trade_goods_list<goods_needs_row<Value>>::dispatch_update(state);
	updating = false;
}
template<needs_value Value>
message_result goods_needs_listbox<Value>::on_message(sys::state& state, typed_payload& payload) {
	// The query type carries `Value`, so each needs list recognises only the query of its own kind
	// of row.
	if(auto* query = payload.get<goods_needs_query<Value>>()) {
		if(updating && query->nation == nation && valid_good(state, query->good)) {
			query->value = values[size_t(query->good.index())];
			// Set only together with the value. The message is consumed either way, so the asker
			// must look at this flag to know whether `value` was filled in.
			query->answered = true;
		}
		return message_result::consumed;
	}
	return trade_goods_list<goods_needs_row<Value>>::on_message(state, payload);
}
// The one source of figures for holds and sort_value. Inside an update of the same nation it reads
// the kept figure; otherwise it calls `Value` directly, which gives a current answer but does the
// work again on each call.
template<needs_value Value>
float goods_needs_listbox<Value>::value_of(sys::state& state, dcon::nation_id n, dcon::commodity_id c) {
	if(!valid_nation(state, n))
		return 0.0f;
	if(updating && n == nation && valid_good(state, c))
		return values[size_t(c.index())];
	return Value(state, n, c);
}
template<needs_value Value>
bool goods_needs_listbox<Value>::holds(sys::state& state, dcon::nation_id n, dcon::commodity_id c) {
	return valid_nation(state, n) && value_of(state, n, c) > 0.0f;
}
template<needs_value Value>
bool goods_needs_listbox<Value>::sort_value(sys::state& state, dcon::nation_id n, dcon::commodity_id c, trade_sort_key key, float& out) {
	// The goods key does not reach this point, since sorted_goods does not ask for values under
	// it. Other keys are refused, which leaves the list in id order.
	if(key != trade_sort_key::need)
		return false;
	out = value_of(state, n, c);
	return true;
}
// The member bodies are in this source file and the header declares these instantiations extern,
// so another needs list requires a line here as well as one there, or it will not link.
template class goods_needs_listbox<&government_needs_value>;
template class goods_needs_listbox<&factory_needs_value>;
template class goods_needs_listbox<&pop_needs_value>;

// ---- the rows ----

void trade_value_text::on_update(sys::state& state) {
	// The good and the nation are asked from the ancestors on each update, so the text holds no id
	// of its own. The trade window answers the nation query with the local player's nation.
	auto const c = query_up<dcon::commodity_id>(state, parent);
	if(!valid_good(state, c))
		return;
	auto const n = query_up<dcon::nation_id>(state, parent);
	auto const& nation = state.container.nation;
	switch(shows) {
	case trade_value::demand_satisfaction:
		set_text(state, text::format_float(of_nation(state, nation.demand_satisfaction, n, c), 2));
		break;
	case trade_value::stockpile:
		set_text(state, text::format_float(of_nation(state, nation.stockpiles, n, c), 2));
		break;
	case trade_value::stockpile_change:
		set_text(state, "+" + text::format_float(0.0f, 2));
		break;
	case trade_value::global_market_pool:
		set_text(state, text::format_float(state.container.commodity.global_market_pool[c], 2));
		break;
	case trade_value::real_demand:
		set_text(state, text::format_float(of_nation(state, nation.real_demand, n, c), 1));
		break;
	case trade_value::domestic_market_pool:
		set_text(state, text::format_float(of_nation(state, nation.domestic_market_pool, n, c), 2));
		break;
	}
}

namespace {

// Makes a child creator that sets `shows` to the given value, so one text class serves every
// number column and the tables below choose the column at compile time.
template<typename Row, trade_value Shows>
constexpr auto value_child = &child_with<Row, trade_value_text, member_is<&trade_value_text::shows, Shows>>;

constexpr child_row<market_activity_entry> market_activity_children[] = {
	{"goods_type", &child_of<market_activity_entry, commodity_icon>},
	{"cost", &child_of<market_activity_entry, commodity_price_text>},
	{"activity", value_child<market_activity_entry, trade_value::demand_satisfaction>},
};
// A name listed twice stops the build here.
static_assert(child_names_unique(market_activity_children));
constexpr child_row<stockpile_entry> stockpile_children[] = {
	{"goods_type", &child_of<stockpile_entry, commodity_icon>},
	{"value", value_child<stockpile_entry, trade_value::stockpile>},
	{"change", value_child<stockpile_entry, trade_value::stockpile_change>},
};
static_assert(child_names_unique(stockpile_children));
constexpr child_row<common_market_entry> common_market_children[] = {
	{"goods_type", &child_of<common_market_entry, commodity_icon>},
	{"total", value_child<common_market_entry, trade_value::global_market_pool>},
	{"produce_change", value_child<common_market_entry, trade_value::real_demand>},
	{"exported", value_child<common_market_entry, trade_value::domestic_market_pool>},
};
static_assert(child_names_unique(common_market_children));

} // namespace

owned_element market_activity_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<market_activity_entry>(market_activity_children, *this, state, name, id);
}
owned_element stockpile_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<stockpile_entry>(stockpile_children, *this, state, name, id);
}
owned_element common_market_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<common_market_entry>(common_market_children, *this, state, name, id);
}

// ---- the window ----

namespace {

// `Index` must equal the list's trade_list value, because on_message uses that value to index both
// arrays. The same object is stored twice, since trade_goods_list_base holds the sort settings but
// is no element and cannot be updated through that pointer. Neither pointer owns the list;
// ownership leaves with the returned element.
template<typename List, size_t Index>
owned_element list_child(trade_window& window, sys::state& state, element_definition_id id) {
	auto made = make_element<List>(state, id);
	if(made) {
		window.lists[Index] = made.get();
		window.list_elements[Index] = made.get();
	}
	return made;
}

// A sort button sends its fixed message up to the window.
template<trade_list List, trade_sort_key Key>
void sort_goods(sys::state& state, element& self) {
	(void)send_up(&self, state, trade_sort_message{List, Key});
}
// The list and the key are template arguments, so a button carries no data and each pair has its
// own action function.
template<trade_list List, trade_sort_key Key>
owned_element sort_child(trade_window& window, sys::state& state, element_definition_id id) {
	return action_child<trade_window, sort_goods<List, Key>>(window, state, id);
}

// `Group` serves both as the pane's goods group and as its place in `panes`, which has five
// places, so it must stay below 5.
template<uint8_t Group>
owned_element pane_child(trade_window& window, sys::state& state, element_definition_id id) {
	auto made = make_element<goods_group_pane>(state, id, Group);
	if(made)
		window.panes[Group] = made.get();
	return made;
}

// Ties each child's name to its creator. The index given to list_child and the trade_list given to
// sort_child have to agree: "stockpile_list" is made with 1, the value of trade_list::stockpile,
// so its three buttons reach it.
constexpr child_row<trade_window> window_children[] = {
	{"main_bg", &child_of<trade_window, image>},
	{"bg_trade", &child_of<trade_window, image>},
	{"close_button", &child_of<trade_window, generic_close_button>},
	{"market_activity_list", &list_child<market_activity_listbox, 0>},
	{"stockpile_list", &list_child<stockpile_listbox, 1>},
	{"common_market_list", &list_child<common_market_listbox, 2>},
	{"government_needs_list", &list_child<government_needs_listbox, 3>},
	{"factory_needs_list", &list_child<factory_needs_listbox, 4>},
	{"pop_needs_list", &list_child<pop_needs_listbox, 5>},
	{"group_military_goods", &pane_child<0>},
	{"group_raw_material_goods", &pane_child<1>},
	{"group_industrial_goods", &pane_child<2>},
	{"group_consumer_goods", &pane_child<3>},
	{"group_industrial_and_consumer_goods", &pane_child<4>},
	{"trade_details", &kept_child<trade_window, trade_details_window, &trade_window::details>},
	{"market_activity_sort_by_goods", &sort_child<trade_list::market_activity, trade_sort_key::goods>},
	{"market_activity_sort_by_cost", &sort_child<trade_list::market_activity, trade_sort_key::cost>},
	{"market_activity_sort_by_activity", &sort_child<trade_list::market_activity, trade_sort_key::activity>},
	{"stockpile_sort_by_goods", &sort_child<trade_list::stockpile, trade_sort_key::goods>},
	{"stockpile_sort_by_value", &sort_child<trade_list::stockpile, trade_sort_key::value>},
	{"stockpile_sort_by_change", &sort_child<trade_list::stockpile, trade_sort_key::change>},
	{"common_market_sort_by_goods", &sort_child<trade_list::common_market, trade_sort_key::goods>},
	{"common_market_sort_by_diff", &sort_child<trade_list::common_market, trade_sort_key::diff>},
	{"common_market_sort_by_exported", &sort_child<trade_list::common_market, trade_sort_key::exported>},
	{"common_market_sort_by_produced", &sort_child<trade_list::common_market, trade_sort_key::produced>},
	{"needs_government_sort_by_goods", &sort_child<trade_list::government_needs, trade_sort_key::goods>},
	{"needs_government_sort_by_value", &sort_child<trade_list::government_needs, trade_sort_key::need>},
	{"needs_factories_sort_by_goods", &sort_child<trade_list::factory_needs, trade_sort_key::goods>},
	{"needs_factories_sort_by_value", &sort_child<trade_list::factory_needs, trade_sort_key::need>},
	{"needs_pops_sort_by_goods", &sort_child<trade_list::pop_needs, trade_sort_key::goods>},
	{"needs_pops_sort_by_value", &sort_child<trade_list::pop_needs, trade_sort_key::need>},
};
static_assert(child_names_unique(window_children));

} // namespace

owned_element trade_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<trade_window>(window_children, *this, state, name, id);
}

std::string_view buy_from_stockpile_key(uint8_t variant, uint8_t stage) noexcept {
	// Only the second variant has stages beyond the first.
	constexpr std::string_view second[] = {"bramo_stockpile_button_1_0", "bramo_stockpile_button_1_1", "bramo_stockpile_button_1_2"};
	constexpr std::string_view others[] = {"bramo_stockpile_button_0_0", "bramo_stockpile_button_1_0", "bramo_stockpile_button_2_0",
		"bramo_stockpile_button_3_0"};
	// Both arguments are limited to the last entry of their array: variant 1 with stage 7 gives
	// the stage 2 key, and variant 9 gives the key of variant 3. For other variants the stage is
	// ignored.
	if(variant == 1)
		return second[std::min<size_t>(stage, std::size(second) - 1)];
	return others[std::min<size_t>(variant, std::size(others) - 1)];
}

void buy_from_stockpile_button::on_create(sys::state& state) {
	button::on_create(state);
	// A network game fixes variant 3, which the remainder cannot give. In single player a seed of
	// 7 gives 7 % 3 = 1, the variant with stages.
	variant = state.network_mode != sys::network_mode_type::single_player ? uint8_t(3) : uint8_t(state.game_seed % 3);
	stage = 0;
	clicks = 0;
}
void buy_from_stockpile_button::button_action(sys::state&) {
	if(variant != 1)
		return;
	clicks = uint8_t(clicks + 1);
	// The stage only rises: a count that wraps past 255 does not bring the button back.
	uint8_t const reached = clicks >= 15 ? 2 : clicks >= 10 ? 1 : 0;
	stage = std::max(stage, reached);
}
void buy_from_stockpile_button::render(sys::state& state, int32_t x, int32_t y) {
	// Only the drawing is skipped. The button remains a child of the window and its visibility is
	// not changed here.
	if(variant == 1 && stage == 2)
		return;
	button::render(state, x, y);
}
tooltip_behavior buy_from_stockpile_button::tooltip_kind(sys::state&) {
	// The text depends on `stage`, which a click can raise, so a tooltip built once could show an
	// outdated answer.
	return tooltip_behavior::rebuilt_after_updates;
}
void buy_from_stockpile_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, buy_from_stockpile_key(variant, stage));
}

void trade_window::on_create(sys::state& state) {
	// Set before the children are made, so a commodity query sent up during their creation already
	// gets the first good.
	selected = first_trade_commodity(state);
	window::on_create(state);
	// This button and the flow window are not in window_children, so they are made by hand, with
	// the parent set here. If the definition or the element cannot be had, the window goes on
	// without it.
	if(auto const id = definition_or_report(state, "bramo_buy_from_stockpile")) {
		if(auto made = make_element<buy_from_stockpile_button>(state, id)) {
			made->parent = this;
			add_child_to_front(std::move(made));
		}
	}
	if(auto const id = definition_or_report(state, "trade_flow")) {
		if(auto made = make_element<trade_flow_window>(state, id)) {
			// Taken before the move, which leaves `made` empty. It stays null when the flow window
			// was not made, and trade_flow_open tests for that.
			flow_window = made.get();
			made->parent = this;
			add_child_to_front(std::move(made));
		}
	}
	set_visible(state, false);
}

message_result trade_window::on_message(sys::state& state, typed_payload& payload) {
	// Answers the queries that lists, rows and panes send up: a commodity query gets the selected
	// good, a nation query the local player's nation.
	if(answer(payload, selected)
			|| answer(payload, state.local_player_nation))
		return message_result::consumed;
	if(auto const* pick = payload.get<trade_details_select>()) {
		selected = pick->commodity;
		if(details) {
			auto const n = state.local_player_nation;
			// The pending amount is replaced before the pane updates, so its value text does not
			// show the amount of the good selected before. A negative target counts as 0, and an
			// invalid good leaves the old amount.
			if(valid_good(state, selected))
				details->pending_amount = std::max(of_nation(state, state.container.nation.stockpile_targets, n, selected), 0.0f);
			details->dispatch_update(state);
		}
		return message_result::consumed;
	}
	if(auto const* open = payload.get<trade_flow_open>()) {
		// Stored before the flow window updates, so queries from below get the new good. The
		// details pane is not refreshed here; that is left to trade_details_select.
		selected = open->commodity;
		if(flow_window) {
			flow_window->set_visible(state, true);
			flow_window->dispatch_update(state);
		}
		return message_result::consumed;
	}
	if(auto const* sort = payload.get<trade_sort_message>()) {
		size_t const index = size_t(sort->list);
		// The list number comes from the message, so it is checked before it indexes the arrays.
		if(index >= list_count)
			return message_result::consumed;
		trade_sort_key const key = sort->key;
		if(auto* list = lists[index]) {
			// Must come before the key is stored, as it compares the old key with the new one. A
			// new key sets false, smallest values first; clicking it again gives true, largest
			// first, and a third click false again. A fresh list already has the goods key and
			// false, so the first click on goods turns it to ascending ids.
			list->direction = key == list->sort_key && !list->direction;
			list->sort_key = key;
			// list_child fills both arrays together, so a list that is not null has its element
			// too.
			list_elements[index]->dispatch_update(state);
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
