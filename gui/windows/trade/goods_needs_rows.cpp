// The rows of the trade window's needs lists, one class per list, each showing its economy figure.
#include "gui/windows/trade/goods_needs_rows.hpp"

#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/factory_values.hpp"
#include "text/formats.hpp"

namespace ui {

float pop_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k) {
	return economy::pop_consumption(state, n, k);
}
float factory_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k) {
	return economy::factory_consumption(state, n, k);
}
float government_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k) {
	return economy::government_consumption(state, n, k);
}

template<needs_value Value>
void goods_needs_text<Value>::on_update(sys::state& state) {
	auto const k = query_up<dcon::commodity_id>(state, parent);
	auto const n = state.local_player_nation;
	if(!k || uint32_t(k.index()) >= state.container.commodity_size() || !n)
		return;
	set_text(state, text::format_float(Value(state, n, k), 2));
}

template<needs_value Value>
owned_element goods_needs_row<Value>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "goods_type")
		return make_element<commodity_icon>(state, id);
	if(name == "value")
		return make_element<goods_needs_text<Value>>(state, id);
	return nullptr;
}

template class goods_needs_row<&pop_needs_value>;
template class goods_needs_row<&factory_needs_value>;
template class goods_needs_row<&government_needs_value>;

} // namespace ui
