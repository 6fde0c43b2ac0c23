// The state selection's window: the title and the states a dialog lets the player pick, one button
// each; a press picks that state as a click on the map would.
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

class select_legend_title : public simple_text {
public:
	void on_update(sys::state& s) override {
		set_text(s, text::key_name_to_plain_string(s, "state_select_title"));
	}
};

class select_legend_state_button : public button {
public:
	void on_update(sys::state& s) override {
		auto const d = query_up<dcon::state_definition_id>(s, parent);
		// A row without a state gets an empty label, which also clears an earlier name.
		set_button_text(s, d ? text::key_to_plain_string(s, s.container.state_definition.name[d]) : std::string{});
	}
	// The state is asked of the row at the moment of the press; the button keeps no copy that
	// could go stale when its row receives another state.
	void button_action(sys::state& s) override {
		(void)state_selected(s, query_up<dcon::state_definition_id>(s, parent));
	}
};

// A row: its state, and as the nation the owner of the state's first province (the rebels' nation
// for a state without provinces).
class select_legend_entry : public listbox_row<dcon::state_definition_id> {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		static constexpr child_row<select_legend_entry> rows[] = {
			{"button", &child_of<select_legend_entry, select_legend_state_button>},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<select_legend_entry>(rows, *this, s, name, id);
	}
	message_result on_message(sys::state& s, typed_payload& payload) override {
		// The owner is handed over as a function, so the look-up need not run for messages that
		// ask for something else.
		if(answer(payload, [&] { return owner(s); }))
			return message_result::consumed;
		// All other messages must reach the base class: it keeps the content that owner reads, and
		// this class never sets it.
		return listbox_row<dcon::state_definition_id>::on_message(s, payload);
	}

private:
	dcon::nation_id owner(sys::state const& s) const {
		auto const& c = s.container;
		if(content) {
			// The loop returns in its first pass, so the first member province alone decides. In a
			// state divided between nations the row reports that province's owner, and a null
			// nation if that province is unowned.
			for(auto member : c.abstract_state_membership_of_state(content))
				return c.province_ownership.nation[dcon::province_id(member)];
		}
		// Reached for a row without content or a state without provinces. If no rebel identity is
		// defined the answer is a null nation.
		auto const rebels = s.national_definitions.rebel_id;
		return rebels ? c.national_identity_get_holder(rebels) : dcon::nation_id{};
	}
};

class selectable_states_list : public listbox<select_legend_entry, dcon::state_definition_id> {
public:
	std::string_view row_definition_name() override {
		return "bramo_select_legend_entry";
	}
	void on_update(sys::state& s) override {
		// The items are set afresh at each update and must be in place before update_rows, which
		// brings the rows in line with them.
		items = s.state_selection_states;
		update_rows(s);
	}
};

// Holds no selection of its own: the list reads the selectable states from the game state, and
// each button asks its row, so updating the children is enough to follow a new selection.
class select_legend_window : public window {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = select_legend_window;
		static constexpr child_row<w> rows[] = {
			{"legend_title", &child_of<w, select_legend_title>},
			{"selectable", &child_of<w, selectable_states_list>},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}
};

} // namespace

owned_element make_select_legend_window(sys::state& s, element_definition_id definition) {
	return make_element<select_legend_window>(s, definition);
}

} // namespace ui
