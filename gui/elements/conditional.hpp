// An image drawn only while it is shown by its owner's test (it keeps its place and probes), and a
// button drawn and answering the mouse only while shown.
#pragma once

#include "gui/elements/buttons.hpp"

namespace ui {

class conditional_image : public image {
public:
	bool shown = false;
	void render(sys::state& state, int32_t x, int32_t y) override;
};

// Shown by its own update, not by visibility: showing it runs no on_show.
class conditional_button : public button {
public:
	bool shown = false;
	void render(sys::state& state, int32_t x, int32_t y) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
};

} // namespace ui
