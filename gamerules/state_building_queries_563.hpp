// Read-only questions about what stands in a state's owned provinces: naval bases, ports and
// factories. Only provinces of the state's definition that the state's owner owns count.
#pragma once
#include "core/state.hpp"

namespace military {
// A province of the state owned by the state's owner has a naval base above level 0.
[[nodiscard]] bool state_has_naval_base(sys::state const& ws, dcon::state_instance_id s) noexcept;
} // namespace military

namespace provinces {
// A province of the state owned by the state's owner has a port.
[[nodiscard]] bool state_is_coastal(sys::state const& ws, dcon::state_instance_id s) noexcept;
} // namespace provinces

namespace economy {
// The state has a factory under construction, or a factory stands in one of its owned provinces.
[[nodiscard]] bool state_has_factory(sys::state const& ws, dcon::state_instance_id s) noexcept;
// A factory of the type stands in one of the state's owned provinces.
[[nodiscard]] bool state_has_factory_of_type(sys::state const& ws, dcon::state_instance_id s,
	dcon::factory_type_id type) noexcept;
} // namespace economy
