// Pieces of event firing shared by the trigger functions and the daily step.
#pragma once
#include "core/container_types.hpp"
#include "core/state_members.hpp"

#include <array>
#include <cstdint>

namespace sys {
struct state;
}

namespace event::detail {

using options_t = std::array<sys::event_option, sys::max_event_options>;

// The slot value handed to conditions and effects: a slot of type none is the empty slot, -1,
// whatever integer the record holds.
constexpr int32_t slot_argument(int32_t slot, slot_type t) noexcept {
	return t == slot_type::none ? -1 : slot;
}

// An event with no name, no immediate effect and a first option with neither name nor effect is
// ignored when fired.
[[nodiscard]] bool is_empty(dcon::text_key name, dcon::effect_key immediate, options_t const& options) noexcept;

// The option a computer-run receiver takes: drawn by the options' AI weights for the slots given,
// with the low 16 bits of today's draw for `key`; option 0 when no option weighs anything.
[[nodiscard]] uint32_t choose_option(sys::state const& ws, options_t const& options, int32_t primary, int32_t this_slot,
	int32_t from_slot, uint32_t key);

} // namespace event::detail
