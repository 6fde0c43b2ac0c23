// Players across the network: the state replaced.
#include "network/network.hpp"
#include "core/network/network_state.hpp"

namespace network {

void state_replaced(sys::state& s) {
	s.network_data.checksum_cached = 0;
	for(auto& c : s.network_data.clients)
		c.oos_reported = 0;
}

} // namespace network
