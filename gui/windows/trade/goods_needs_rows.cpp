// The rows of the trade window's needs lists, one class per list, each showing its economy figure.
#include "gui/windows/trade/goods_needs_rows.hpp"

#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/factory_values.hpp"
#include "text/formats.hpp"

namespace ui {

// These three share the signature of needs_value, so each can be the template argument that picks
// a row class and also the pointer that fill_needs_values compares at run time.
float pop_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k) {
	return economy::pop_consumption(state, n, k);
}
float factory_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k) {
	return economy::factory_consumption(state, n, k);
}
float government_needs_value(sys::state const& state, dcon::nation_id n, dcon::commodity_id k) {
	return economy::government_consumption(state, n, k);
}

void fill_needs_values(sys::state const& state, needs_value value, dcon::nation_id n, std::vector<float>& out) {
	auto const& c = state.container;
	uint32_t const count = c.commodity_size();
	// Sized and zeroed before the nation is checked, so that an early return still leaves one 0
	// per good and no figure of an earlier nation.
	out.assign(count, 0.0f);
	if(!n || !c.nation_is_valid(n))
		return;
	// The function's address tells which list is asking. Only the pops have a bulk walk; the other
	// figures are worked out good by good below.
	if(value == &pop_needs_value) {
		economy::pop_consumption_of_goods(state, n, out);
		return;
	}
	for(uint32_t i = 0; i < count; ++i)
		out[i] = value(state, n, dcon::commodity_id::from_index(int32_t(i)));
}

template<needs_value Value>
void goods_needs_text<Value>::on_update(sys::state& state) {
	auto const k = query_up<dcon::commodity_id>(state, parent);
	auto const n = state.local_player_nation;
	if(!k || uint32_t(k.index()) >= state.container.commodity_size() || !n)
		return;
	// The question goes up from the row, and the answer is read back from the same payload. If
	// nobody marked it answered, Value works the figure out here, so the row also works alone.
	typed_payload query(goods_needs_query<Value>{n, k});
	(void)send_up(parent, state, query);
	auto const* answer = query.get<goods_needs_query<Value>>();
	set_text(state, text::format_float(answer && answer->answered ? answer->value : Value(state, n, k), 2));
}

template<needs_value Value>
owned_element goods_needs_row<Value>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using row = goods_needs_row<Value>;
	static constexpr child_row<row> children[] = {
		{"goods_type", &child_of<row, commodity_icon>},
		{"value", &child_of<row, goods_needs_text<Value>>},
	};
	static_assert(child_names_unique(children));
	return make_child_from<row>(children, *this, state, name, id);
}

// The template members are defined in this file only and the header declares these rows extern, so
// a further needs list wants a line in both places.
template class goods_needs_row<&pop_needs_value>;
template class goods_needs_row<&factory_needs_value>;
template class goods_needs_row<&government_needs_value>;

} // namespace ui
