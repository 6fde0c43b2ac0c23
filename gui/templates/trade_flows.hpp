// The trade flow lists' entries (a factory or a province that produces, uses or may use a
// commodity), their collectors, and the outliner's construction and focus entries.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/outliner_list.hpp"

namespace ui {

// The id's kind.
inline constexpr uint8_t trade_flow_factory = 0;
inline constexpr uint8_t trade_flow_province = 1;
// The list's kind.
inline constexpr uint8_t trade_flow_used_by = 0;
inline constexpr uint8_t trade_flow_produced_by = 1;
inline constexpr uint8_t trade_flow_may_be_used_by = 2;

struct trade_flow_entry {
	dcon::commodity_id commodity;
	uint8_t entry_kind = 0;
	uint8_t flow_kind = 0;
	uint16_t id = 0;
	// The commodity counts too: a row kept across a change of commodity would show the old one.
	friend bool operator==(trade_flow_entry const&, trade_flow_entry const&) = default;
};
static_assert(sizeof(trade_flow_entry) == 6);

// The row: the entry it shows and its four children (set by the window's child factory).
class trade_flow_row : public listbox_row<trade_flow_entry> {
public:
	element* icon = nullptr;
	element* title = nullptr;
	element* value = nullptr;
	element* output_icon = nullptr;
};

// The producers of a province: each factory of it (in its list order) whose type outputs `match`,
// then, for the producers' list only, the province itself when its resource output of `written`
// is positive. The entries carry `written` and `flow_kind`.
void add_province_trade_flows(sys::state const& state, dcon::province_id province, dcon::commodity_id match,
		dcon::commodity_id written, uint8_t flow_kind, std::vector<trade_flow_entry>& items);

// Over the provinces of the state that its owner owns, each factory whose type's first input slot
// for the commodity has a positive amount (using) or an amount of exactly 0 (listing); in the
// producers' mode also the province with a positive resource output.
void add_factories_using_commodity(sys::state const& state, dcon::state_instance_id s, dcon::commodity_id commodity,
		uint8_t list_mode, std::vector<trade_flow_entry>& items);
void add_factories_listing_commodity(sys::state const& state, dcon::state_instance_id s, dcon::commodity_id commodity,
		uint8_t list_mode, std::vector<trade_flow_entry>& items);

// The outliner's entry kinds these add.
inline constexpr uint8_t outliner_factory_construction = 4;
inline constexpr uint8_t outliner_naval_construction = 7;
inline constexpr uint8_t outliner_national_focus = 8;

// One entry per factory construction, per naval construction of the nation, and per state of it
// with a valid national focus.
void add_outliner_factory_constructions(sys::state const& state, dcon::nation_id n, std::vector<outliner_item>& out);
void add_outliner_naval_constructions(sys::state const& state, dcon::nation_id n, std::vector<outliner_item>& out);
void add_outliner_national_foci(sys::state const& state, dcon::nation_id n, std::vector<outliner_item>& out);

} // namespace ui
