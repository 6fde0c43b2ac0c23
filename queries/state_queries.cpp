// Whether a state's owned provinces have a port.
#include "queries/state_queries.hpp"

namespace provinces {

bool state_is_coastal(sys::state const& ws, dcon::state_instance_id s) noexcept {
	return any_owned_province(ws, s, [&](dcon::province_id p) { return bool(ws.container.province.port_to[p]); });
}

} // namespace provinces
