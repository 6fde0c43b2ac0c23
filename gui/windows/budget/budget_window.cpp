// The budget window: the treasury, the thirteen sliders of taxes, tariff and spending, the money
// lines that preview a slider while it moves, the detail texts and the two loan dialogs. This file
// holds the window and its table of children; each part has a file of its own (budget_*.cpp).
#include "gui/windows/budget/budget_window.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/budget/budget_parts.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

using namespace budget_parts;

owned_element make_budget_window(sys::state& state, element_definition_id definition) {
	return make_element<budget_window>(state, definition);
}

// The meeting point of the children's messages: it answers their query for a nation with the
// player's, opens a loan dialog on a bool and passes slider changes on to all the children.
message_result budget_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, state.local_player_nation))
		return message_result::consumed;
	// True stands for taking a loan and false for repaying one. The pointer is null when the
	// dialog's definition was not found; the message is then still consumed, so it travels no
	// further up.
	if(auto const* take = payload.get<bool>()) {
		if(auto* dialog = *take ? take_loan : repay_loan) {
			dialog->set_visible(state, true);
			// The dialogs are siblings of the other children, so one that is merely made visible
			// could lie behind elements that were brought forward later.
			move_child_to_front(dialog);
		}
		return message_result::consumed;
	}
	// A slider can only send upward; broadcasting from here is what brings its preview to the
	// money lines and the tariff text.
	if(payload.holds<budget_scale_change>()) {
		(void)dispatch_broadcast(state, payload);
		return message_result::unseen;
	}
	return message_result::unseen;
}

namespace {

// Binding the strata as a template argument gives each of the three charts its own plain function
// pointer, as the table requires, from a single chart class.
template<uint8_t Strata>
constexpr auto strata_chart_child = &child_with<budget_window, strata_needs_chart, member_is<&strata_needs_chart::strata, Strata>>;

// Moves the text 10 to the right of its defined position. The sum is made in 32 bits and capped,
// so 32760 ends at 32767 where a 16-bit sum would wrap to a negative position.
owned_element tariff_percent(budget_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<budget_tariff_percent_text>(state, id);
	if(made)
		made->base_data.position_x = int16_t(std::min(int32_t(made->base_data.position_x) + 10, int32_t(INT16_MAX)));
	return made;
}

// The rows take_loan and repay_loan are elements of the window's own definition, bound here to
// invisible ones. The dialogs held in the members of the same names are made in on_create under
// other definition names.
constexpr child_row<budget_window> window_children[] = {
	{"main_bg", &child_of<budget_window, image>},
	{"bg_budget", &child_of<budget_window, image>},
	{"close_button", &child_of<budget_window, generic_close_button>},
	{"domestic_investment_value", &child_of<budget_window, domestic_investment_value_text>},
	{"overseas_maintenance_value", &child_of<budget_window, overseas_maintenance_value_text>},
	{"tariffs_percent", &tariff_percent},
	{"total_funds_val", &child_of<budget_window, nation_treasury_text>},
	{"national_bank_val", &child_of<budget_window, zero_money_text>},
	{"debt_val", &child_of<budget_window, nation_debt_text>},
	{"interest_val", &child_of<budget_window, nation_interest_text>},
	{"gold_inc", &child_of<budget_window, gold_income_text>},
	{"admin_efficiency", &child_of<budget_window, administrative_efficiency_text>},
	{"ind_sub_val", &child_of<budget_window, subsidies_text>},
	{"diplomatic_balance", &child_of<budget_window, diplomatic_balance_text>},
	{"tariff_mid", &child_of<budget_window, invisible_element>},
	{"tab_takenloans", &child_of<budget_window, invisible_element>},
	{"tab_givenloans", &child_of<budget_window, invisible_element>},
	{"givenloans_text", &child_of<budget_window, invisible_element>},
	{"take_loan", &child_of<budget_window, invisible_element>},
	{"repay_loan", &child_of<budget_window, invisible_element>},
	{"gunboat_alert", &child_of<budget_window, invisible_element>},
	{"overlay_0", &child_of<budget_window, invisible_element>},
	{"overlay_1", &child_of<budget_window, invisible_element>},
	{"overlay_2", &child_of<budget_window, invisible_element>},
	{"debt_checkbox", &child_of<budget_window, debt_checkbox>},
	{"debt_listbox", &child_of<budget_window, debt_listbox>},
	{"chart_debt", &child_of<budget_window, debt_piechart>},
	{"chart_0", strata_chart_child<0>},
	{"chart_1", strata_chart_child<1>},
	{"chart_2", strata_chart_child<2>},
};
// A name listed twice would leave one of its rows without effect, so duplicates stop the build.
static_assert(child_names_unique(window_children));

} // namespace

// Tries the fixed table first, then the sliders, the pop lists and the money lines, and the first
// match wins. A name added to two of these tables would therefore silently get the earlier kind.
// An unknown name gives null.
owned_element budget_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<budget_window>(window_children, *this, state, name, id))
		return made;
	if(auto const* k = budget_slider_kind_of(name)) {
		// The kind is known before the scrollbar's creation sets its range from the definition.
		auto slider = make_element<budget_slider>(state, id);
		if(slider)
			slider->kind = k;
		return slider;
	}
	if(auto const* k = pop_list_kind_of(name)) {
		auto list = make_element<budget_pop_list>(state, id);
		// The kind must be set before fill, which depends on it to know which pop types to list.
		if(list) {
			list->kind = k;
			list->fill(state);
		}
		return list;
	}
	if(auto const* k = line_kind_of(name)) {
		auto line = make_element<budget_scaled_text>(state, id);
		if(line)
			line->kind = k;
		return line;
	}
	return nullptr;
}

// The base call comes first and makes the defined children, so the dialogs are added in front of
// them.
void budget_window::on_create(sys::state& state) {
	window::on_create(state);
	auto dialog = [&](std::string_view name) -> loan_dialog* {
		auto made = make_element_by_name<loan_dialog>(state, name);
		if(!made) {
			report_missing_definition(state, name);
			return nullptr;
		}
		// The raw pointer is taken before the move, after which made is empty. The window's
		// children own the dialog from then on, and the member only refers to it.
		auto* kept = made.get();
		// Raises the dialog by 66, so a position of 100 becomes 34. The floor keeps a very low
		// value from wrapping round when it is cut to 16 bits.
		made->base_data.position_y = int16_t(std::max(int32_t(made->base_data.position_y) - 66, int32_t(INT16_MIN)));
		made->set_visible(state, false);
		add_child_to_front(std::move(made));
		return kept;
	};
	take_loan = dialog("take_loan_window");
	repay_loan = dialog("repay_loan_window");
	// The window starts out hidden, like its dialogs, and has to be shown from outside.
	set_visible(state, false);
}

} // namespace ui
