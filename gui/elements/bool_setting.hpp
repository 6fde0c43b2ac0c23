// A window's yes/no field set by one of its buttons: the button sends the value up, the window
// that owns the field takes it.
#pragma once

namespace ui {

struct bool_setting {
	bool value = false;
};

} // namespace ui
