// The ledger: twelve pages of statistics, one shown at a time, ten of them sortable tables.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/ledger_page.hpp"

namespace ui {

// The page shown, 1 to 12.
struct ledger_page_number {
	uint8_t value = 1;
};
inline constexpr uint8_t ledger_page_count = 12;
inline constexpr uint8_t ledger_table_count = 10;

// The page before and after: 1 follows 12 and 12 precedes 1.
uint8_t previous_ledger_page(uint8_t page) noexcept;
uint8_t next_ledger_page(uint8_t page) noexcept;

class ledger_page_button : public button {
public:
	bool forward = true;
	uint8_t page = 0;
	explicit ledger_page_button(bool next) noexcept : forward(next) { }
	void button_action(sys::state& state) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};

class ledger_window : public window {
public:
	element_definition_id list_definition;
	element_definition_id header_definition;
	simple_text* page_number_text = nullptr;
	simple_text* header_text = nullptr;
	element* goods_graphs = nullptr;
	element* goods_legend = nullptr;
	element* goods_background = nullptr;
	element* gdp_graphs = nullptr;
	element* gdp_legend = nullptr;
	element* gdp_background = nullptr;
	uint8_t page = 1;
	element* tables[ledger_table_count] = {};
	ledger_page sort;
	std::vector<bool> goods_visible;
	std::vector<bool> nations_visible;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};

// The nations pages 1 to 6 list: every nation in use holding a province, in id order.
void ledger_nations(sys::state const& state, std::vector<dcon::nation_id>& out);
// Pages 7 to 9's provinces: those of the player's states that the states' owner holds.
void ledger_provinces(sys::state const& state, std::vector<dcon::province_id>& out);
// Page 7 and 9's order: the page's column when it has one, else province names ascending.
void sort_ledger_province_page(sys::state const& state, std::vector<dcon::province_id>& provinces, ledger_page const& sort,
	uint8_t page);
// Page 10's factories: those of the player's provinces, in state, province and factory order.
void ledger_factories(sys::state const& state, std::vector<dcon::factory_id>& out);
// Page 1 and 2's order: the page's column when it has one, else names ascending.
void sort_ledger_nation_page(sys::state const& state, std::vector<dcon::nation_id>& nations, ledger_page const& sort,
	uint8_t page);
// Page 10's order: its column when it has one, else the state names of the factories ascending.
void sort_ledger_factory_page(sys::state const& state, std::vector<dcon::factory_id>& factories, ledger_page const& sort);

ledger_window* ledger_window_of(sys::state& state) noexcept;
owned_element make_ledger_window(sys::state& state, element_definition_id definition);

} // namespace ui
