// The politics window: the government and its elections, national value, plurality and revanchism,
// the reform availability, the upper house and ideology charts, the nation's modifiers, and four
// tabs of panes (reforms, movements, decisions, release of nations).
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/windows/politics/issue_support.hpp"
#include "gui/windows/politics/politics_messages.hpp"
#include "gui/windows/politics/release_nations.hpp"

namespace ui {

// A tab: drawn pressed while its value is the window's tab; a press sends the value up.
class politics_tab_button : public checkbox {
public:
	politics_tab value = politics_tab::reforms;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};

class politics_window : public window {
public:
	element* reforms = nullptr;
	element* unciv_reforms = nullptr;
	element* movements = nullptr;
	element* decisions = nullptr;
	element* release = nullptr;
	issue_option_listbox* issues = nullptr;
	release_confirm_popup* release_confirm = nullptr;
	dcon::nation_id release_candidate;
	politics_tab current_tab = politics_tab::reforms;

	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;

	void show_tab(sys::state& state, politics_tab tab);
};

owned_element make_politics_window(sys::state& state, element_definition_id definition);

} // namespace ui
