// An image drawn only while it is shown.
#include "gui/elements/conditional.hpp"

namespace ui {

void conditional_image::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		image::render(state, x, y);
}

void conditional_button::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		button::render(state, x, y);
}

message_result conditional_button::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	return shown ? button::test_mouse(state, x, y, probe) : message_result::unseen;
}

} // namespace ui
