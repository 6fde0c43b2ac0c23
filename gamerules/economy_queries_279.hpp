// Read-only economy queries of the condition evaluator: factories in a state and defaulted debts.
#pragma once
#include "core/state.hpp"

namespace economy {

// A factory is being built in the state, or a province of its definition that the state's owner
// owns holds a factory.
[[nodiscard]] bool state_has_factory(sys::state const& ws, dcon::state_instance_id s);

// The debtor is bankrupt and owes the creditor more than 0.1.
[[nodiscard]] bool is_bankrupt_debtor_of(sys::state const& ws, dcon::nation_id debtor, dcon::nation_id creditor);

} // namespace economy
