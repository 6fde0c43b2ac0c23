// A progress bar standing upright: its box is turned a quarter when it is made.
#pragma once

#include "gui/elements/buttons.hpp"

namespace ui {

class turned_progress_bar : public progress_bar {
public:
	void on_create(sys::state& state) override;
};

} // namespace ui
