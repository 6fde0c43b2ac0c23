// The messages of the build-units windows: the unit type a button picks, and the mode the large
// window is opened in.
#pragma once

#include "core/container/key_ids.hpp"

namespace ui {

// Sent up by a unit-type button and broadcast down the large window: the unit type chosen.
struct unit_type_selection {
	dcon::unit_type_id type;
};

// What the large window is opened with (the military window's build army / build navy buttons):
// it hides the military window's unit lists and switches to the mode; the opener then shows it and
// brings it to the front of its parent.
struct build_units_mode {
	bool naval = false;
};

} // namespace ui
