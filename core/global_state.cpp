// The process's one game state. Built after the pooled storage is reserved (priority 101) and
// destroyed before it is released.
#include "core/state.hpp"

namespace sys {

__attribute__((init_priority(200))) state game_state;

} // namespace sys
