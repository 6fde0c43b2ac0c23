// The computer players' great powers joining wars on the side they choose.
#pragma once

namespace sys {
struct state;
}

namespace ai {

// Each great power run by the computer and at peace may join a war on a side it chooses.
void make_great_power_interventions(sys::state& s);

} // namespace ai
