// The player switch: a player moved from one nation to another by a command.
#pragma once
#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace network {

// Moves a player from `old_nation` to `new_nation`: the player's name goes with it, and on the
// host the joined slots that played the old nation play the new one. Nothing when either is 0.
void switch_player_nation(sys::state& s, dcon::nation_id new_nation, dcon::nation_id old_nation);

} // namespace network
