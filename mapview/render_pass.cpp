#include "mapview/render_pass.hpp"

#include "core/state.hpp"

namespace map {

void render(sys::state&) {
}

} // namespace map
