// The player switch: the name and, on the host, the joined slots follow the player.
#include "commands/player_switch.hpp"
#include "core/network/network_state.hpp"

#include "core/state.hpp"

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
			c.move_to(new_nation);
	}
}

} // namespace network
