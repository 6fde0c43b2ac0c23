// The budget window's loan dialogs and their yes and no buttons.
#include "gui/windows/budget/budget_window.hpp"

#include "core/state.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/budget/budget_parts.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

using namespace budget_parts;

// Turns a press on the yes or no button into a bool sent upwards, and builds the loan dialog's
// children from a table of GUI names. The message starts at the button's parent, so what yes or no
// means is up to whoever handles it there. The result is dropped, so the button does not learn
// whether anyone did.
void send_bool_up(element& button, sys::state& state, bool value) {
	(void)send_up(button.parent, state, value);
}
void yes_button::button_action(sys::state& state) {
	send_bool_up(*this, state, true);
}
void no_button::button_action(sys::state& state) {
	send_bool_up(*this, state, false);
}

namespace {
constexpr child_row<loan_dialog> loan_children[] = {
	{"bg", &child_of<loan_dialog, image>},
	{"take_loan_label", &child_of<loan_dialog, simple_text>},
	{"repay_loan_label", &child_of<loan_dialog, simple_text>},
	{"ok", &child_of<loan_dialog, button>},
	{"cancel", &child_of<loan_dialog, generic_close_button>},
	{"money_value", &child_of<loan_dialog, simple_text>},
};
// A name listed twice stops the build, so each name stands for one class.
static_assert(child_names_unique(loan_children));
} // namespace

owned_element loan_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<loan_dialog>(loan_children, *this, state, name, id);
}

} // namespace ui
