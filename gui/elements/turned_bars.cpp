// A progress bar standing upright.
#include "gui/elements/turned_bars.hpp"

namespace ui {

void turned_progress_bar::on_create(sys::state& state) {
	progress_bar::on_create(state);
	turn_box_a_quarter(*this);
}

} // namespace ui
