// Derived data after a load, and the reset of transient values before a save is read over a state in use.
#pragma once

namespace sys {

struct state;

// Recomputes what scenario and save files do not store. Left out, so that a save read back writes
// the bytes it was read from: choosing the flashpoint tags again (only the bits that follow from
// the saved tags are recounted), choosing the computer players' rivals (only their threats), and
// the wars' daily clean-up; the game day runs each on its own schedule. Also left out: a pending
// event of the local player whose definition chooses automatically is neither offered again nor
// answered with its option.
void fill_unsaved_data(state& s);

// Empties the interface's rings of new events and requests and offers the local player's pending
// ones again; events whose definition chooses automatically are left out.
void reoffer_local_player_items(state& s);

// Clears the transient values of objects that a save read over this state must not inherit.
void reset_state(state& s);

} // namespace sys
