// The production window's goods page: a heading per goods category and an entry per good.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// 0 military, 1 raw material, 2 industrial, 3 consumer, 4 industrial and consumer goods.
struct goods_category {
	uint8_t value = 0;
};

class goods_category_header : public window {
public:
	simple_text* title = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};

class goods_production_entry : public window {
public:
	dcon::commodity_id good;
	element* supply = nullptr;
	image* none_made = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// The player's workers making the good: the RGO workers of its provinces for a gathered good (or
// one without a key factory), else its artisans' share and its factories' primary workers.
float goods_workers(sys::state const& state, dcon::nation_id n, dcon::commodity_id good) noexcept;
// Its factories' (and, for a gathered good, artisans') other workers.
float goods_secondary_workers(sys::state const& state, dcon::nation_id n, dcon::commodity_id good) noexcept;

// Lays the headers and entries out from (33, 50), wrapping at the window's width; they start
// hidden and join the group.
void build_goods_production_view(sys::state& state, element& window, std::vector<element*>& group);

} // namespace ui
