// Players and nations across the network: moving a player to another nation, the state replaced.
#include "network/network.hpp"

namespace network {

void switch_player_nation(sys::state& s, dcon::nation_id new_nation, dcon::nation_id old_nation) {
	// Nation 0 is an observer: it has no name entry to carry and no slot moves from or to it.
	if(!new_nation || !old_nation || new_nation == old_nation)
		return;
	auto& names = s.network_data.player_names;
	if(auto it = names.find(old_nation); it != names.end()) {
		name_block const name = it->second;
		names.insert_or_assign(new_nation, name);
	}
	if(s.network_mode != sys::network_mode_type::host)
		return;
	// Only joined slots hold their nation; one still awaiting its password has no seat yet.
	for(auto& c : s.network_data.clients) {
		if(c.socket_fd != -1 && c.handshake == 0 && c.playing_as == old_nation)
			c.playing_as = new_nation;
	}
}

void player_gave_up_nation(sys::state& s, dcon::nation_id n) {
	if(!n)
		return;
	if(s.local_player_nation == n)
		s.local_player_nation = dcon::nation_id{};
	if(s.network_mode != sys::network_mode_type::host)
		return;
	for(auto& c : s.network_data.clients) {
		if(c.socket_fd != -1 && c.handshake == 0 && c.playing_as == n)
			c.playing_as = dcon::nation_id{};
	}
}

void state_replaced(sys::state& s) {
	s.network_data.checksum_cached = 0;
	// A report needs a checksum compared with the new state.
	for(auto& c : s.network_data.clients)
		c.may_report_oos = 0;
}

} // namespace network
