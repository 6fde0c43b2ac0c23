// The page arrows and the page count of the popups that show one of several items at a time.
#pragma once

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// Sends its step up as a bool: true one page back, false one page on.
class popup_page_button : public button {
public:
	bool back = false;
	void button_action(sys::state& state) override;
};
class popup_page_count_text : public simple_text { };

// Adds, from "bramo_left_right_button" and "bramo_page_count", the next-page arrow (frame 1) at
// x = W - 2 x its width and y = its height, the count to its left and the previous-page arrow
// (frame 0) to the left of that. The count text, or null when its definition is missing.
popup_page_count_text* add_popup_paging(sys::state& state, container& popup);

} // namespace ui
