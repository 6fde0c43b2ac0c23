// Stand-in for the map modes: the colours are not computed yet, the mode is stored.
#include "mapview/map_mode_stand_in.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace map {

void set_map_mode(sys::state& s, uint8_t mode) {
	s.map_view.active_map_mode = mode;
}

} // namespace map
