// Read-only economy questions the conditions ask: factories in a state and defaulted debts.
#pragma once
#include "core/state.hpp"

namespace economy {

// The state has a factory under construction, or a factory stands in a province of its definition
// that the state's owner owns.
[[nodiscard]] bool state_has_factory(sys::state const& ws, dcon::state_instance_id s) noexcept;
// A factory of the type stands in one of the state's owned provinces.
[[nodiscard]] bool state_has_factory_of_type(sys::state const& ws, dcon::state_instance_id s,
	dcon::factory_type_id type) noexcept;

// The debtor is bankrupt and owes the creditor more than 0.1.
[[nodiscard]] bool is_bankrupt_debtor_of(sys::state const& ws, dcon::nation_id debtor, dcon::nation_id creditor);

} // namespace economy
