// How the computer great powers court smaller nations: twice a year each ranks the nations worth its
// influence and sets its relationships' priorities, and each month it spends what influence has grown
// on raising opinion, taking nations into its sphere, pulling them out of others' and lowering its
// rivals' standing with its own sphere members.
#pragma once
#include "core/state.hpp"

namespace ai {

// Clears the priorities of every computer great power's relationships (keeping 1 on its sphere
// members), then gives its six best candidates priorities 3, 3, 2, 2, 1, 1. A relationship that must be
// created while the table is full is skipped.
void update_influence_targets(sys::state& ws);

} // namespace ai
