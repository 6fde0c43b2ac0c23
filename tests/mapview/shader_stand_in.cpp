// Stands in for the map's shader loading while the library has none, so that the loader's tests
// link: it builds no program, as a load whose shader files are all missing would.
#include "mapview/map_shaders.hpp"

namespace map {

void load_shaders(sys::state&, display_data&) {
}

} // namespace map
