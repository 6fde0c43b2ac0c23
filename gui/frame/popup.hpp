// The info and error popup: a title and a text that any thread may ask the interface to show; the
// next frame shows them in the window made from "defaultinfodialog".
#pragma once

#include <string>
#include <string_view>

#include "gui/framework/container.hpp"

namespace ui {

// The popup window: it remembers its title and description children and holds their texts.
class info_popup : public window {
public:
	element* title = nullptr;
	element* description = nullptr;
	std::string title_text;
	std::string description_text;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// Replaces the pending request's title and text (any thread; the strings and the flag are written
// under the popup's own lock).
void set_pending_popup(sys::state& s, std::string_view title, std::string_view text);
// Once per frame: shows the pending request, making the popup on first use in the current scene's
// root. Without a scene root the request stays pending; without the definition it is dropped.
void make_info_popup(sys::state& s);

} // namespace ui
