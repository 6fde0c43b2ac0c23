// What the computer players research: a fixed attractiveness per technology, rebuilt after every
// scenario build, load or resynchronisation, and the monthly choice of a technology for each computer
// nation that researches nothing.
#pragma once
#include "core/state.hpp"

#include <cstdint>

namespace ai {

// Gives every technology its attractiveness (technology.ai_weight): army technologies start higher,
// naval-base technologies much higher, and each useful national value of its modifier multiplies it.
void compute_technology_weights(sys::state& ws);

// Starts research for one computer nation (by row index) that is civilised, owns a province and
// researches nothing: the best reachable technology by weight over cost, ties settled by a draw of the
// day. A parallel body: reads shared data only and writes only that nation's current_research.
void update_research(sys::state& ws, uint32_t nation_index);

} // namespace ai
