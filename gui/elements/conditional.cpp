// An image drawn only while it is shown.
#include "gui/elements/conditional.hpp"

namespace ui {

void conditional_image::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		image::render(state, x, y);
}

} // namespace ui
