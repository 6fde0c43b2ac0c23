// The info and error popup: a title and a text that any thread may ask the interface to show
// (ui::set_pending_popup); the next frame shows them in the window made from "defaultinfodialog".
#pragma once

#include <string>
#include <string_view>

#include "core/interface/popup_request.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// The popup's text: the whole string, unparsed, in one box inside the definition's border.
class info_popup_description : public scrollable_text {
public:
	std::string text;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};

// The popup window: it remembers its title and description children and holds their texts.
class info_popup : public window {
public:
	simple_text* title = nullptr;
	info_popup_description* description = nullptr;
	std::string title_text;
	std::string description_text;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// Once per frame: when the popup is not shown, shows the oldest pending request, making the popup on
// first use; the popup moves to the front of the current scene's root, also while it is shown. Without a scene
// root the request stays pending; without the definition every pending request is dropped.
void make_info_popup(sys::state& s);
// A shown popup moves to the front of the current scene's root, in front of the windows opened
// after it.
void keep_info_popup_in_front(sys::state& s);

} // namespace ui
