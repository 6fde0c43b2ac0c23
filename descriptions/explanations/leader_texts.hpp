// The tooltip of a leader: the sums of its two traits' combat values, one line each, and the form
// with its name above them.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

// "no_leader" for leader 0; then each non-zero sum of personality and background (the defaults
// "no_personality" / "no_background" for a missing one) as "key +value", two places.
void leader_description(sys::state& state, dcon::leader_id leader, text::layout_base& layout, int32_t indentation);
// The leader's name on a line of its own, then its description at indentation 15.
void write_leader_name(sys::state& state, dcon::leader_id leader, text::layout_base& layout);

} // namespace ui
