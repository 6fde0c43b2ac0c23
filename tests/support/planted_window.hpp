// A window a test made by hand (a stand-in or a recording class) put into the registry's slot of a
// row, where the window's own builder would have recorded it; null empties the slot.
#pragma once

#include "core/state.hpp"
#include "gui/framework/window_registry.hpp"

namespace test_support {

inline void plant_window(sys::state& s, ui::window_id id, ui::element* window) {
	auto& windows = s.ui_data.windows;
	if(windows.size() < ui::window_rows().size())
		windows.resize(ui::window_rows().size(), nullptr);
	windows[size_t(id)] = window;
}

} // namespace test_support
