// The computer players' choice of laws.
#include "gamerules/ai/reforms.hpp"

namespace ai {

void update_reforms(sys::state&) { }

} // namespace ai
