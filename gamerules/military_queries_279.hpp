// Read-only military queries of the condition evaluator: naval bases in a state.
#pragma once
#include "core/state.hpp"

namespace military {

// A province of the state's definition owned by the state's owner has a naval base.
[[nodiscard]] bool state_has_naval_base(sys::state const& ws, dcon::state_instance_id s);

} // namespace military
