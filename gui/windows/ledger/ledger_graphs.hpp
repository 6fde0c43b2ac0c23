// The ledger's line-graph pages: the goods price history and the GDP page, with their legends
// whose check boxes hide and show each line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/line_graph.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// The questions for the ledger's visibility bits (bit i: commodity or nation id i + 1).
struct goods_visibility_query {
	std::vector<bool>* bits = nullptr;
};
struct nation_visibility_query {
	std::vector<bool>* bits = nullptr;
};

// The price record slots the goods page shows for the day: oldest first, the current period last.
// Unsigned, so that days before the 255th period still give slots within the record.
uint32_t price_record_slot(uint32_t date_value, uint32_t points, uint32_t k) noexcept;

class ledger_goods_graphs : public window {
public:
	static constexpr uint32_t points = 256;
	std::vector<line_graph*> graphs;
	float maximum = 0.0f; // the shared scale of the last update
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
class ledger_gdp_graphs : public window {
public:
	static constexpr uint32_t points = 128;
	std::vector<line_graph*> graphs;
	void on_create(sys::state& state) override;
};

// A legend's check box: its line's bit.
template<typename Query>
class ledger_legend_checkbox : public checkbox {
public:
	int32_t bit = -1;
	std::vector<bool>* bits(sys::state& state);
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
};

class ledger_goods_legend : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class ledger_gdp_legend : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

} // namespace ui
