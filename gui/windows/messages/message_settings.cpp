// The message settings window, its rows and its preset buttons.
#include "gui/windows/messages/message_settings.hpp"

#include <cstdio>

#include "core/interface/interface_records.hpp"
#include "core/settings/user_settings.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Edits the per-message settings in memory and saves them late. Each update rebuilds the list from
// the key table, and a row's text asks upwards for the row's id to find its key. A preset writes
// the user settings at once, then sends message_settings_changed up from its parent. The window
// answers by setting `changed`, and hiding the window writes the file only when that mark is set.
void announce(sys::state& state, element* from) {
	if(from)
		(void)send_up(from, state, message_settings_changed{});
	// Requested even when there is no element to send from, so the interface still refreshes after
	// a change.
	state.ui_refresh_requested.store(1);
}

// The presets: every setting back to its default, or the spectator's.
void reset_settings(sys::state& state, element& self) {
	reset_message_settings(state);
	// Sent from the button's parent, so that it climbs to message_settings_window::on_message.
	// Without it the new values would not make on_hide write the file.
	announce(state, self.parent);
}
void spectator_settings(sys::state& state, element& self) {
	spectator_message_settings(state);
	announce(state, self.parent);
}
// Toggles the rebels-defeat notice; it does not mark the window changed.
class notify_rebels_defeat_checkbox : public checkbox {
public:
	bool is_active(sys::state& state) override {
		return state.user_settings.notify_rebels_defeat != 0;
	}
	void button_action(sys::state& state) override {
		// Any non-zero value counts as on, as in is_active: 2 becomes 0, and 0 becomes 1.
		state.user_settings.notify_rebels_defeat = state.user_settings.notify_rebels_defeat ? 0 : 1;
	}
};

} // namespace

void reset_message_settings(sys::state& state) {
	// A value-initialised user_settings supplies the defaults, so they are stated in the type
	// alone. The settings outside the three message arrays keep the player's values.
	sys::user_settings const defaults{};
	auto& s = state.user_settings;
	s.self_message_settings = defaults.self_message_settings;
	s.interesting_message_settings = defaults.interesting_message_settings;
	s.other_message_settings = defaults.other_message_settings;
}

void spectator_message_settings(sys::state& state) {
	auto& s = state.user_settings;
	// fill overwrites every element, so no earlier choice for a single message survives.
	s.self_message_settings.fill(1);
	s.interesting_message_settings.fill(0);
	s.other_message_settings.fill(0);
}

void message_setting_entry_text::on_update(sys::state& state) {
	// An id at or past the end of the key table gives an empty text instead of a read outside the
	// table.
	auto const id = query_up<message_setting_row>(state, parent).value;
	set_text(state, id < message_setting_keys.size() ? text::key_name_to_plain_string(state, message_setting_keys[id])
																									 : std::string());
}

namespace {

constexpr child_row<message_setting_item> item_children[] = {
	{"entry_text", &child_of<message_setting_item, message_setting_entry_text>},
	{"us_button", &child_of<message_setting_item, self_message_handling_button>},
	{"interesting_button", &child_of<message_setting_item, interesting_message_handling_button>},
	{"other_button", &child_of<message_setting_item, other_message_handling_button>},
};
// Stops the build when two entries share a name, so a definition name selects one child type.
static_assert(child_names_unique(item_children));

} // namespace

owned_element message_setting_item::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<message_setting_item>(item_children, *this, state, name, id);
}

std::string_view message_settings_listbox::row_definition_name() {
	return "bramo_message_setting_item";
}
void message_settings_listbox::on_update(sys::state& state) {
	// Without the clear, the list would grow by a full set of rows on every update. The loop index
	// becomes the row's id, so the rows follow the order of the key table.
	items.clear();
	for(uint32_t i = 0; i < message_setting_keys.size(); ++i)
		items.push_back(message_setting_row{i});
	update_rows(state);
}

namespace {

constexpr child_row<message_settings_window> window_children[] = {
	{"close", &child_of<message_settings_window, generic_close_button>},
	{"messagesettings_bg", &child_of<message_settings_window, image>},
	{"message_settings_items", &child_of<message_settings_window, message_settings_listbox>},
	{"message_reset", &action_child<message_settings_window, reset_settings>},
	{"message_spectator", &action_child<message_settings_window, spectator_settings>},
	{"message_notify_rebels_defeat_checkbox", &child_of<message_settings_window, notify_rebels_defeat_checkbox>},
};
static_assert(child_names_unique(window_children));

} // namespace

owned_element message_settings_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<message_settings_window>(window_children, *this, state, name, id);
}

message_result message_settings_window::on_message(sys::state&, typed_payload& payload) {
	if(payload.holds<message_settings_changed>()) {
		// Only marks the change and leaves the writing to on_hide, so ten changes in one showing
		// cost one write.
		changed = true;
		return message_result::consumed;
	}
	return message_result::unseen;
}

void message_settings_window::on_hide(sys::state& state) {
	if(!changed)
		return;
	// Cleared before the write, so hiding the window again without a new change does not write a
	// second time.
	changed = false;
	if(!save_user_settings(state))
		std::fputs("the settings file could not be written\n", stderr);
}

owned_element make_message_settings_window(sys::state& state, element_definition_id definition) {
	auto made = make_element<message_settings_window>(state, definition);
	// make_element can return null, which is passed on to the caller as it is.
	if(made)
		made->set_visible(state, false);
	return made;
}

} // namespace ui
