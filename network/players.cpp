// Players across the network: the state replaced.
#include "network/network.hpp"
#include "core/network/network_state.hpp"

namespace network {

void player_gave_up_nation(sys::state& s, dcon::nation_id n) {
	if(!n)
		return;
	if(s.local_player_nation == n)
		s.local_player_nation = dcon::nation_id{};
	if(s.network_mode != sys::network_mode_type::host)
		return;
	for(auto& c : s.network_data.clients) {
		if(c.socket_fd != -1 && c.handshake == 0 && c.playing_as == n)
			c.move_to(dcon::nation_id{});
	}
}

void play_nation_locally(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	if(c.nation_is_valid(s.local_player_nation))
		c.nation.is_player_controlled.set(s.local_player_nation, false);
	s.local_player_nation = n;
	c.nation.is_player_controlled.set(n, true);
}

void state_replaced(sys::state& s) {
	s.network_data.checksum_cached = 0;
	// A report needs a checksum compared with the new state, which every joined peer was sent: what
	// it reported of the old one is moot. The day of its last relayed report still counts.
	for(auto& c : s.network_data.clients) {
		c.may_report_oos = 0;
		c.oos_report_queued = 0;
		c.oos_report_held = 0;
		c.refused_oos_reports = 0;
	}
}

} // namespace network
