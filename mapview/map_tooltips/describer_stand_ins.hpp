// The modifier explanations the tooltips call: one line per value of a modifier, and the sources
// of one national or provincial modifier value. Declared with their final signatures; until the
// modifier texts are written their bodies add nothing to the layout.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}
namespace text {
class layout_base;
}

namespace ui {

// Every value of the modifier, one line each.
void modifier_description(sys::state& state, text::layout_base& layout, dcon::modifier_id mod, int indentation);
// The sources of one national value of nation n, with the value's name as heading when asked.
void active_modifiers_description(sys::state& state, text::layout_base& layout, dcon::nation_id n, int indentation,
	uint8_t national_value, bool show_heading);
// The sources of one provincial value of province p; the heading goes before the first source
// unless `heading_written` is already set (it is set once written).
void province_modifier_breakdown(sys::state& state, text::layout_base& layout, dcon::province_id p, int indentation,
	bool& heading_written, uint8_t provincial_value);

} // namespace ui
