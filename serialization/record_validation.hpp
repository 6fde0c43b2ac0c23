// Load-time check of the raw records a file carries: the unit name table (its last NUL), the nation
// rows (none free below the count), the pending diplomatic requests and the crisis participants
// (blocks copied byte for byte), and the pooled list items the rules index with (cbs, timed
// modifiers, mobilisation orders, battle reserves and ship slots, research modifier records,
// technology folders). The rules read their ids without checking, so a record naming an object
// past its kind's count, or a type or state byte past its range, makes the file unreadable.
#pragma once
#include "serialization/bytecode_validation.hpp"

namespace sys {
struct state;
}

namespace records {

[[nodiscard]] bytecode::validation_result validate_records(sys::state const& ws);

} // namespace records
