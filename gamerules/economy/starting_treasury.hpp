// The treasuries the great powers of a new game start with.
#pragma once

namespace sys {
struct state;
}

namespace economy {

// Each great power's treasury by its rank: run once the great powers list of a new game is filled.
void give_great_powers_starting_treasury(sys::state& ws);

} // namespace economy
