// The popups' page arrows and page count.
#include "gui/elements/popup_paging.hpp"

#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"

namespace ui {

// The button keeps no page number: it sends `back` up from its parent and drops the result, so a
// press without a parent does nothing.
void popup_page_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, back);
}

popup_page_count_text* add_popup_paging(sys::state& state, container& popup) {
	auto const arrow = definition_or_report(state, "bramo_left_right_button");
	auto const count_id = definition_or_report(state, "bramo_page_count");
	auto next = make_element<popup_page_button>(state, arrow);
	auto count = make_element<popup_page_count_text>(state, count_id);
	auto previous = make_element<popup_page_button>(state, arrow);
	// x runs leftwards from the popup's right edge. With a popup 400 wide, arrows 20 and a count
	// 60, the next arrow lands at 360, the count at 300 and the previous arrow at 280. A missing
	// element takes no room, and without the next arrow y stays 0.
	int32_t x = popup.base_data.size_x;
	int32_t y = 0;
	if(next) {
		next->frame = 1;
		x -= 2 * next->base_data.size_x;
		y = next->base_data.size_y;
		next->base_data.position_x = int16_t(x);
		next->base_data.position_y = int16_t(y);
	}
	if(count) {
		x -= count->base_data.size_x;
		count->base_data.position_x = int16_t(x);
		count->base_data.position_y = int16_t(y);
	}
	if(previous) {
		previous->frame = 0;
		previous->back = true;
		x -= previous->base_data.size_x;
		previous->base_data.position_x = int16_t(x);
		previous->base_data.position_y = int16_t(y);
	}
	// Taken before the move below empties `count`; the popup owns the text afterwards.
	auto* shown = count.get();
	if(next) {
		next->parent = &popup;
		popup.add_child_to_front(std::move(next));
	}
	if(count) {
		count->parent = &popup;
		popup.add_child_to_front(std::move(count));
	}
	if(previous) {
		previous->parent = &popup;
		popup.add_child_to_front(std::move(previous));
	}
	return shown;
}

} // namespace ui
