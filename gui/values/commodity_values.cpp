// Texts of a commodity that its ancestors answer.
#include "gui/values/commodity_values.hpp"

#include "core/state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/formats.hpp"

namespace ui {

void commodity_price_text::on_update(sys::state& state) {
	auto const c = query_up<dcon::commodity_id>(state, parent);
	if(!c || uint32_t(c.index()) >= state.container.commodity_size()) {
		set_text(state, "");
		return;
	}
	set_text(state, text::format_money(state.container.commodity.current_price[c]));
}

} // namespace ui
