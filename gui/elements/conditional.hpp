// An image drawn only while it is shown by its owner's test (it keeps its place and probes).
#pragma once

#include "gui/elements/buttons.hpp"

namespace ui {

class conditional_image : public image {
public:
	bool shown = false;
	void render(sys::state& state, int32_t x, int32_t y) override;
};

} // namespace ui
