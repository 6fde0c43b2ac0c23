// The message settings window: one row per message setting with its three handling buttons, the
// reset to the defaults, the spectator preset and the rebels-defeat switch; the settings file is
// written when the window is hidden after a change.
#pragma once

#include <array>
#include <string_view>

#include "gamerules/notifications/notifications.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/messages/message_handling.hpp"

namespace ui {

// The key of each message setting, by id: the rules' own list.
inline auto const& message_setting_keys = notification::setting_keys;

// Every byte of the three arrays back to its default; every own byte to log only and the others
// to ignore. Both announce the change.
void reset_message_settings(sys::state& state);
void spectator_message_settings(sys::state& state);

class message_setting_entry_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class message_setting_item : public listbox_row<message_setting_row> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class message_settings_listbox : public listbox<message_setting_item, message_setting_row> {
public:
	std::string_view row_definition_name() override;
	void on_update(sys::state& state) override;
};

class message_settings_window : public window {
public:
	bool changed = false;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_hide(sys::state& state) override;
};

owned_element make_message_settings_window(sys::state& state, element_definition_id definition);

} // namespace ui
