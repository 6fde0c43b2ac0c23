// The production window's texts that other windows show too: a state's focus, the focus's promotion
// limit and the conditions of a new factory.
#pragma once

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}
namespace text {
class layout_base;
class multi_column_layout;
}

namespace ui {

// The state's name, its focus with the share of the pop type the focus promotes (red past the
// limit of clergy, or for bureaucrats past the state's administration limit), the focus's modifier
// and how the focus button is used.
void production_focus_tooltip(sys::state& state, text::layout_base& contents, dcon::state_instance_id s);
// The production window's limit of a focus's promotion share: the clergy's share past
// "max_clergy_for_literacy", or for bureaucrats the state's administration past
// "max_bureaucracy_percentage".
[[nodiscard]] bool production_focus_over_limit(sys::state const& state, dcon::state_instance_id s, dcon::national_focus_id f);
// The conditions of building a new factory in the state of nation n (the player's or another's).
void new_factory_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::state_instance_id s, dcon::nation_id n);

} // namespace ui
