// Read-only economy questions the conditions ask.
#pragma once
#include "core/state.hpp"

namespace economy {

// A province of the state's definition owned by the state's owner holds a factory of the type.
[[nodiscard]] bool state_has_factory_of_type(sys::state const& ws, dcon::state_instance_id s,
	dcon::factory_type_id type) noexcept;

} // namespace economy
