// The computer players' laws: each month a computer nation may change one. A civilised nation enacts
// the issue option its strongest movement demands when it may, else the one its pops support most; an
// uncivilised one buys the cheapest reform step it can afford with research points.
#pragma once
#include "core/state.hpp"

namespace ai {

// One pass over the computer nations that own a province, in ascending id.
void update_reforms(sys::state& ws);

} // namespace ai
