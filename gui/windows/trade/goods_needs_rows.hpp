// The rows of the trade window's three needs lists: a good's icon and how much of it one part of
// the player's nation consumes (its pops, its factories, its government).
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

using needs_value = float (*)(sys::state const& state, dcon::nation_id n, dcon::commodity_id k);

// A needs row's question to its list: the figure of the good for the nation. The list answers while
// it updates, when it holds every good's figure for that nation; else the row works it out.
template<needs_value Value>
struct goods_needs_query {
	dcon::nation_id nation;
	dcon::commodity_id good;
	float value = 0.0f;
	bool answered = false;
};

// What the row's part of the player's nation consumes of the row's good, two decimals; the text
// stays as it was while the row holds no good.
template<needs_value Value>
class goods_needs_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

// Made from "goods_needs_entry"; its item is the good, answered to its children.
template<needs_value Value>
class goods_needs_row : public listbox_row<dcon::commodity_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

float pop_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k);
float factory_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k);
float government_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k);
// Every good's figure at once into `out` (one per good, the money commodity's too), all 0 without a
// valid nation; the pops' comes from one walk over the pops.
void fill_needs_values(sys::state const& state, needs_value value, dcon::nation_id n, std::vector<float>& out);

using pop_needs_row = goods_needs_row<&pop_needs_value>;
using factory_needs_row = goods_needs_row<&factory_needs_value>;
using government_needs_row = goods_needs_row<&government_needs_value>;

extern template class goods_needs_row<&pop_needs_value>;
extern template class goods_needs_row<&factory_needs_value>;
extern template class goods_needs_row<&government_needs_value>;

} // namespace ui
