// The game loop: paces the days by the game speed; the game day.
#pragma once
#include <array>
#include <cstdint>

namespace sys {

struct state;

// Milliseconds between days at speeds 1 to 4, from the defines (truncated toward zero; a value
// that is not a number or out of range becomes the most negative integer: no delay).
std::array<int32_t, 4> speed_delays(state const& s);

// One pass of the game loop: a requested load, the network pass (or the single-player commands),
// then a day when one is due.
void game_loop_pass(state& s, std::array<int32_t, 4> const& delays);
// The body of the game thread; returns once quit_requested is set.
void game_loop(state& s);
// Whether the game thread asked to end the program after a fatal error (its message shown): the
// program then ends with exit code 1 once the game loop has returned.
[[nodiscard]] bool ended_by_fatal_error(state const& s);

} // namespace sys
