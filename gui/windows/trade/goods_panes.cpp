// The trade window's goods panes: one per goods group, a grid of entries with each good's prices,
// price trend and stockpile use; a click on an entry selects its good.
#include <algorithm>
#include <string>

#include "core/state.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/commodity_values.hpp"
#include "gui/values/factory_values.hpp"
#include "gui/windows/trade/trade_window.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The null test comes first, because only a set id has an index to compare with the table's size.
bool valid_good(sys::state const& state, dcon::commodity_id c) noexcept {
	return c && uint32_t(c.index()) < state.container.commodity_size();
}
// Turns a nation that is no longer valid into the null id, so that callers need to test only for
// null before they read the nation's columns.
dcon::nation_id player_of(sys::state& state, element* from) {
	auto const n = query_up<dcon::nation_id>(state, from);
	return n && state.container.nation_is_valid(n) ? n : dcon::nation_id{};
}
// Element positions are 16 bits wide: a sum of 40000 is held at 32767 instead of wrapping to a
// negative place.
int16_t clamp16(int32_t v) noexcept {
	return int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

} // namespace

// Null while the registry has no such window or holds one of another type, so callers test the
// result before they send to it.
trade_window* made_trade_window(sys::state const& state) noexcept {
	return dynamic_cast<trade_window*>(window_of(state, window_id::trade));
}

// Decides whether a pane shows the good. The money good never counts; a good available from the
// start does at once; another one counts as soon as some nation with land has its factory type
// active.
bool good_in_use(sys::state const& state, dcon::commodity_id c) {
	auto const& k = state.container;
	if(!valid_good(state, c) || k.commodity.money_rgo.get(c))
		return false;
	if(k.commodity.is_available_from_start.get(c))
		return true;
	// A good that is neither there from the start nor made by a factory type can't come into use
	// by the scan below, so it ends here.
	auto const key = k.commodity.key_factory[c];
	if(!key)
		return false;
	// Nations without provinces are passed over, so a building left active in a nation without
	// land doesn't bring the good into view. The first match ends the walk.
	for(auto n : k.nation_range()) {
		if(k.nation_is_valid(n) && k.nation.owned_province_count[n] != 0 && k.nation.active_building.get(n, key))
			return true;
	}
	return false;
}

// Colours the entry by demand satisfaction: below 0.5 a shortage, from 1.0 a surplus, white
// between, so exactly 0.5 is already white. The lambda packs red into the lowest byte: rgb(255,
// 196, 196) gives 0xC4C4FF.
uint32_t goods_entry_tint(float s, sys::colour_blind_mode mode) noexcept {
	auto const rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
	if(s < 0.5f) {
		if(sys::red_green_blind(mode))
			return rgb(255, 100, 255);
		return mode == sys::colour_blind_mode::achromatopsia ? rgb(196, 196, 196) : rgb(255, 196, 196);
	}
	if(s >= 1.0f) {
		if(sys::red_green_blind(mode))
			return rgb(114, 150, 77);
		return mode == sys::colour_blind_mode::achromatopsia ? rgb(128, 128, 128) : rgb(196, 255, 196);
	}
	// Between, and a NaN satisfaction: neutral.
	return rgb(255, 255, 255);
}

// ---- an entry ----

message_result goods_entry::on_message(sys::state&, typed_payload& payload) {
	// The entry's children find their good by asking upwards with query_up. This answers them, so
	// each child needs no copy of the id.
	if(answer(payload, good))
		return message_result::consumed;
	return message_result::unseen;
}

namespace {

// The price definition makes two texts: the world price at its place and the player's price half
// its height lower.
owned_element price_texts(goods_entry& entry, sys::state& state, element_definition_id id) {
	// Both texts come from the one definition, but the table can hand back only one element. The
	// world price is returned for the caller to place, while the player's price is given its
	// parent and added here.
	auto world = make_element<commodity_price_text>(state, id);
	if(auto own = make_element<effective_price_text>(state, id)) {
		// With a position of 10 and a height of 30 the second text starts at 25. The sum is taken
		// in 32 bits and clamped before it is stored.
		own->base_data.position_y = clamp16(own->base_data.position_y + own->base_data.size_y / 2);
		own->parent = &entry;
		entry.add_child_to_front(std::move(own));
	}
	return world;
}

// The button's row also keeps a pointer in goods_entry::button. The automation indicator is made
// as an invisible element, so its definition is used up without showing anything.
constexpr child_row<goods_entry> entry_children[] = {
	{"entry_button", &kept_child<goods_entry, goods_entry_button, &goods_entry::button>},
	{"goods_type", &child_of<goods_entry, commodity_icon>},
	{"price", &price_texts},
	{"trend_indicator", &child_of<goods_entry, price_trend_indicator>},
	{"selling_indicator", &child_of<goods_entry, selling_indicator>},
	{"automation_indicator", &child_of<goods_entry, invisible_element>},
};
static_assert(child_names_unique(entry_children));

} // namespace

owned_element goods_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<goods_entry>(entry_children, *this, state, name, id);
}

void goods_entry_button::on_update(sys::state& state) {
	auto const c = query_up<dcon::commodity_id>(state, parent);
	auto const n = player_of(state, parent);
	// Leaves the last tint in place when there is no good or no valid nation to read a
	// satisfaction for.
	if(!valid_good(state, c) || !n)
		return;
	color = goods_entry_tint(state.container.nation.demand_satisfaction.get(n, c), state.user_settings.color_blind_mode);
}

void goods_entry_button::button_action(sys::state& state) {
	// Sent to the trade window the top bar made, wherever this entry sits.
	auto const c = query_up<dcon::commodity_id>(state, parent);
	// Without a made trade window the click does nothing.
	if(auto* w = made_trade_window(state))
		(void)send_up(w, state, trade_details_select{c});
}

// Does what a left click does and then opens the good's trade flow. The selection is sent first,
// so both messages name the same good and the details are already on it.
void goods_entry_button::button_right_action(sys::state& state) {
	auto const c = query_up<dcon::commodity_id>(state, parent);
	if(auto* w = made_trade_window(state)) {
		(void)send_up(w, state, trade_details_select{c});
		(void)send_up(w, state, trade_flow_open{c});
	}
}

tooltip_behavior goods_entry_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void goods_entry_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const g = query_up<dcon::commodity_id>(state, parent);
	// The button lends its own producers vector as working space, so a tooltip that is rebuilt
	// often can reuse the memory. Its contents mean nothing between calls.
	if(valid_good(state, g))
		goods_tooltip(state, contents, g, player_of(state, parent), producers);
}

namespace {
// An empty line of the layout's line height.
void empty_line(sys::state& state, text::layout_base& writer) {
	auto box = text::open_layout_box(writer, 0);
	text::add_blank_line(state, writer, box);
	writer.close_box(box);
}
} // namespace

// Writes the good's name, the player's prices, the world totals, the largest producers and last
// the split of production by source. Without a nation the player's parts are left out and the
// world's remain. `producers` is scratch space that the call overwrites.
void goods_tooltip(sys::state& state, text::layout_base& contents, dcon::commodity_id g, dcon::nation_id n,
		std::vector<std::pair<float, dcon::nation_id>>& producers) {
	using text::variable;
	using text::substitution;
	if(!valid_good(state, g))
		return;
	auto const& c = state.container;
	// An invalid nation is treated like none, so the tests of n below are enough to guard the
	// reads of its columns.
	if(n && !c.nation_is_valid(n))
		n = dcon::nation_id{};
	// The good at index 0 is the money good: it gets no price block and has its own production
	// line.
	bool const money = g == dcon::commodity_id::from_index(0);

	text::add_line(state, contents, c.commodity.name[g]);
	if(!money && n) {
		// Uses the same limits of 0.5 and 1.0 as goods_entry_tint, so the line agrees with the
		// entry's colour.
		float const s = c.nation.demand_satisfaction.get(n, g);
		if(s < 0.5f)
			text::add_key_name_line(state, contents, "commodity_shortage");
		else if(s >= 1.0f)
			text::add_key_name_line(state, contents, "commodity_surplus");
		// The substitutions hold views: the strings live to the end of the block.
		std::string const price = text::format_money(c.commodity.current_price[g]);
		std::string const cost = text::format_money(c.commodity.cost[g]);
		std::string const own = text::format_money(c.nation.effective_prices.get(n, g));
		text::add_line_with_variable(state, contents, "bramo_commodity_cprice", variable::x, substitution{std::string_view(price)});
		text::add_line_with_variable(state, contents, "bramo_commodity_cost", variable::x, substitution{std::string_view(cost)});
		text::add_line_with_variable(state, contents, "bramo_commodity_eprice", variable::x, substitution{std::string_view(own)});
		empty_line(state, contents);
	}
	text::add_line_with_variable(state, contents, "trade_commodity_report_1", variable::x,
			substitution{text::fp_one_place{c.commodity.total_real_demand[g]}});
	text::add_line_with_variable(state, contents, "trade_commodity_report_2", variable::x,
			substitution{text::fp_one_place{c.commodity.total_production[g]}});
	text::add_line_with_variable(state, contents, "trade_commodity_report_4", variable::x,
			substitution{text::fp_one_place{c.commodity.global_market_pool[g]}});
	empty_line(state, contents);

	// The vector still holds the producers of the previous tooltip.
	producers.clear();
	for(auto m : c.nation_range()) {
		if(!c.nation_is_valid(m))
			continue;
		float const pool = c.nation.domestic_market_pool.get(m, g);
		// Amounts are printed with one decimal, so a pool of 0.04 would read as 0.0 and is left
		// out. A NaN pool fails the comparison too, so it never reaches the sort.
		if(pool >= 0.05f)
			producers.emplace_back(pool, m);
	}
	if(producers.empty()) {
		text::add_key_name_line(state, contents, "bramo_trade_no_producers");
		return;
	}
	// The define is brought into whole numbers of 0 or more. With the minimum below, `shown` can't
	// pass the vector's end, which the partial sort relies on.
	int64_t const slots = std::max(narrowing::saturate(state.defines.great_nations_count, 0, INT32_MAX), int64_t(0));
	int64_t const shown = std::min(int64_t(producers.size()), slots);
	// Largest first; ties by id so that the tooltip reads the same every time. Only the shown ones are
	// put in order: the order is total, so they are the first of the whole sort.
	std::partial_sort(producers.begin(), producers.begin() + shown, producers.end(), [](auto const& a, auto const& b) {
		// Neither amount being greater means a tie, which the lower id wins: of two nations with
		// 12.0 each, id 3 stands before id 7.
		if(greater_nan_last(a.first, b.first))
			return true;
		if(greater_nan_last(b.first, a.first))
			return false;
		return a.second < b.second;
	});
	text::add_line_with_variable(state, contents, "bramo_trade_top_producers", variable::value, substitution{shown});
	for(int64_t i = 0; i < shown; ++i) {
		auto const [amount, m] = producers[size_t(i)];
		auto identity = dcon::national_identity_id(c.identity_holder_of_nation(m).value);
		// A nation that holds no identity is drawn with the rebels' flag, so the flag icon has an
		// identity to show.
		if(!identity)
			identity = state.national_definitions.rebel_id;
		auto box = text::open_layout_box(contents, 15);
		text::add_flag_icon_to_box(state, contents, box, identity);
		(void)text::add_space_to_box(state, contents, box);
		text::add_string_to_box(state, contents, box, text::key_to_plain_string(state, text::get_name(state, m)), contents.parameters.default_colour);
		(void)text::add_space_to_box(state, contents, box);
		text::add_string_to_box(state, contents, box, text::format_float(amount, 1), text::text_colour::white);
		contents.close_box(box);
	}
	empty_line(state, contents);

	// Only owned provinces add to the sum. The three sums are kept apart because each line below
	// also gives its share of their total.
	float rgo = 0.0f;
	for(auto p : c.province_range()) {
		if(c.province_ownership.nation[p])
			rgo += c.province.rgo_actual_production_per_good.get(p, g);
	}
	float artisans = 0.0f;
	for(auto m : c.nation_range()) {
		if(c.nation_is_valid(m))
			artisans += c.nation.artisan_actual_production.get(m, g);
	}
	float factories = 0.0f;
	for(auto f : c.factory_range()) {
		// A factory counts by what its building type puts out, since actual_production is one
		// number without a good of its own.
		if(c.factory_is_valid(f) && c.factory_type.output[c.factory.building_type[f]] == g)
			factories += c.factory.actual_production[f];
	}
	// Each share is divided only inside a branch where its own part is above 0, so the total is
	// above 0 there as well. With 30 from provinces, 10 from artisans and 60 from factories the
	// shares are 0.3, 0.1 and 0.6.
	float const total = artisans + rgo + factories;
	if(rgo > 0.0f) {
		std::string_view const key = money ? "rgo_trade_prod_3" : (c.commodity.is_mine.get(g) ? "rgo_trade_prod_2" : "rgo_trade_prod_1");
		text::add_line_with_two_variables(state, contents, key, variable::x, substitution{text::fp_one_place{rgo}}, variable::y,
				substitution{text::percentage{rgo / total}});
	}
	if(artisans > 0.0f) {
		text::add_line_with_two_variables(state, contents, "bramo_artisan_trade_prod", variable::x,
				substitution{text::fp_one_place{artisans}}, variable::y, substitution{text::percentage{artisans / total}});
		if(n) {
			// The profit as far as the inputs the player gets allow.
			float m = 1.0f;
			auto const& inputs = c.commodity.artisan_inputs[g];
			// The scarcest input decides: satisfactions of 0.8 and 0.6 leave m at 0.6. As m starts
			// at 1, a surplus of inputs doesn't raise the profit. The first empty slot ends the
			// list.
			for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
				auto const input = dcon::commodity_id(inputs.commodity_type[i]);
				if(!input)
					break;
				if(valid_good(state, input))
					m = std::min(m, c.nation.demand_satisfaction.get(n, input));
			}
			text::add_line_with_variable(state, contents, "w_artisan_profit", variable::x,
					substitution{text::fp_one_place{economy::base_artisan_profit(state, n, g) * m}});
			// The share is a fraction and is printed as a plain number, so 0.125 has to become
			// 12.5 first.
			text::add_line_with_variable(state, contents, "w_artisan_distribution", variable::x,
					substitution{text::fp_one_place{economy::artisan_share(state, n, g) * 100.0f}});
		}
	}
	if(factories > 0.0f) {
		text::add_line_with_two_variables(state, contents, "bramo_factory_trade_prod", variable::x,
				substitution{text::fp_one_place{factories}}, variable::y, substitution{text::percentage{factories / total}});
	}
	// Written even when nothing is produced, so the tooltip then ends with a total of 0.
	text::add_line_with_variable(state, contents, "bramo_all_trade_prod", variable::x, substitution{text::fp_one_place{total}});
}

void effective_price_text::on_update(sys::state& state) {
	auto const c = query_up<dcon::commodity_id>(state, parent);
	auto const n = player_of(state, parent);
	if(!valid_good(state, c) || !n) {
		// Cleared rather than kept, so that no price of an earlier nation or good stays on show.
		set_text(state, "");
		return;
	}
	set_text(state, text::format_money(state.container.nation.effective_prices.get(n, c)));
}

void price_trend_indicator::on_update(sys::state& state) {
	auto const c = query_up<dcon::commodity_id>(state, parent);
	if(!valid_good(state, c))
		return;
	// Dates count up from 0, so the slot's arithmetic never sees a negative value.
	int32_t const slot = int32_t(uint32_t(state.ui_date.value) / 16u % 256u);
	// The price record is a ring of 256 slots, each standing for 16 steps of the date. Adding 255
	// steps one back without going below 0: date 4096 falls in slot 0, and the slot before it is
	// 255.
	int32_t const previous = (slot + 255) % 256;
	auto const& record = state.container.commodity.price_record;
	float const p = record.get(c, dcon::price_record_slot_key::from_index(slot));
	float const q = record.get(c, dcon::price_record_slot_key::from_index(previous));
	// Frame 0 is a risen price, 2 a fallen one and 1 an unchanged one. A NaN price fails both
	// comparisons and also shows 1.
	frame = p > q ? 0 : (p < q ? 2 : 1);
}

void selling_indicator::on_update(sys::state& state) {
	auto const c = query_up<dcon::commodity_id>(state, parent);
	auto const n = player_of(state, parent);
	if(!valid_good(state, c) || !n)
		return;
	auto const& k = state.container.nation;
	float const s = k.stockpiles.get(n, c);
	// Frame 2 means the stockpile is being drawn on and holds something, 1 that it is still below
	// its target, 0 neither. Drawing is tested first, so the target plays no part while it is on.
	if(k.drawing_on_stockpiles.get(n, c))
		frame = s > 0.0f ? 2 : 0;
	else
		frame = k.stockpile_targets.get(n, c) > s ? 1 : 0;
}

tooltip_behavior selling_indicator::tooltip_kind(sys::state& state) {
	auto const c = query_up<dcon::commodity_id>(state, parent);
	auto const n = player_of(state, parent);
	if(!valid_good(state, c) || !n)
		return tooltip_behavior::no_tooltip;
	auto const& k = state.container.nation;
	// The target must lie above the stock: with both at 50 nothing is being filled and no tooltip
	// appears.
	if(!k.drawing_on_stockpiles.get(n, c) && !(k.stockpile_targets.get(n, c) > k.stockpiles.get(n, c)))
		return tooltip_behavior::no_tooltip;
	return tooltip_behavior::rebuilt_after_updates;
}

void selling_indicator::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const c = query_up<dcon::commodity_id>(state, parent);
	auto const n = player_of(state, parent);
	if(!valid_good(state, c) || !n)
		return;
	auto const& k = state.container.nation;
	float const s = k.stockpiles.get(n, c);
	if(k.drawing_on_stockpiles.get(n, c)) {
		if(s > 0.0f)
			text::add_key_name_line(state, contents, "trade_setting_drawing");
	} else if(k.stockpile_targets.get(n, c) > s) {
		// Reached only while the nation isn't drawing, the same case in which on_update picks
		// frame 1.
		text::add_key_name_line(state, contents, "trade_setting_filling");
	}
}

// ---- a pane ----

void goods_group_pane::on_create(sys::state& state) {
	window::on_create(state);
	// Without the entry's definition the pane stays empty, and on_update then has nothing to
	// place.
	auto const definition = definition_or_report(state, "goods_entry");
	if(!definition)
		return;
	uint32_t const count = state.container.commodity_size();
	for(uint32_t i = 0; i < count; ++i) {
		auto const c = dcon::commodity_id::from_index(int32_t(i));
		// Every good of the group gets an entry, even one not in use yet. on_update only shows or
		// hides them, so a good that comes into use later needs no new element.
		if(state.container.commodity.commodity_group[c] != group)
			continue;
		auto made = make_element<goods_entry>(state, definition);
		if(!made)
			continue;
		made->good = c;
		made->parent = this;
		// The pointer is taken before the move hands the entry to the child list, which owns it.
		// `entries` keeps the order of the goods, which the grid follows, while adding to the
		// front reverses it among the children.
		entries.push_back(made.get());
		add_child_to_front(std::move(made));
	}
}

void goods_group_pane::on_update(sys::state& state) {
	int32_t dx = 0;
	int32_t dy = 0;
	// The position of this definition isn't a place but the step from one entry to the next.
	// Without it both steps stay 0 and the shown entries all lie in the top left corner.
	if(auto const* step = definition_of(state, definition_or_report(state, "goods_entry_offset"))) {
		dx = step->position_x;
		dy = step->position_y;
	}
	int32_t const width = base_data.size_x;
	int32_t const height = base_data.size_y;
	int32_t x = 0;
	int32_t y = 0;
	for(auto* entry : entries) {
		// A hidden entry takes no cell, because x and y move on only for shown ones. The grid
		// therefore closes up, and entries shift when a good comes into use.
		if(!good_in_use(state, entry->good)) {
			entry->set_visible(state, false);
			continue;
		}
		entry->base_data.position_x = clamp16(x);
		entry->base_data.position_y = clamp16(y);
		x += dx;
		// Starts a new row when the next entry would pass the right edge. With a width of 200 and
		// a step of 60 the entries stand at 0, 60 and 120; x is then 180, and 240 is too wide.
		if(x + dx > width) {
			x = 0;
			y += dy;
			// A pane too short for its goods starts over at the top, one step in.
			if(dy > 0 && y + dy >= height) {
				// With a height of 100 and a row step of 40, rows stand at 0 and 40. The next
				// would begin at 80 and reach 120, so placing goes back to the top row.
				x = dx;
				y = 0;
			}
		}
		entry->set_visible(state, true);
	}
}

} // namespace ui
