// A game state of its own on the heap, 64-byte aligned: for scenario building and tests.
#pragma once

#include <memory>

#include "core/state.hpp"

namespace sys {

std::unique_ptr<state> make_state();

} // namespace sys
