// Construction of GUI element definition records with their per-kind defaults.
#include "core/interface/gui_element_definition.hpp"

#include <cstring>

namespace ui {

element_definition make_element_definition(element_kind kind) {
	element_definition d;
	std::memset(&d, 0, sizeof(d));
	d.type = uint8_t(kind);
	switch(kind) {
	case element_kind::image:
		d.data.image.scale = 1.0f;
		break;
	case element_kind::overlapping_box:
		d.data.overlapping_box.spacing = 1.0f;
		break;
	case element_kind::scrollbar:
		d.data.scrollbar.max_value = 1;
		break;
	default:
		break;
	}
	return d;
}

} // namespace ui
