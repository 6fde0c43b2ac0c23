// The tooltip of the province under the mouse, written by the active map mode's lines.
#pragma once

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}
namespace text {
class multi_column_layout;
}
namespace map {

// Writes the tooltip of province p (never 0) into the tooltip's layout.
void province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

} // namespace map
