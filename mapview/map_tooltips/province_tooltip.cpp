#include "mapview/map_tooltips/province_tooltip.hpp"

#include "core/state.hpp"
#include "text/layout.hpp"

namespace map {

void province_tooltip(sys::state&, text::multi_column_layout&, dcon::province_id) {
}

} // namespace map
