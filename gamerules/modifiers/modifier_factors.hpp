// The per-nation factors the national modifier rebuild scales its static modifiers by, read-only, so
// that the explanations of a value list the contributions the rebuild adds.
#pragma once
#include "core/data_container_ids.hpp"

namespace sys {
struct state;

// The nation's literate share of its population; 0 without population.
[[nodiscard]] float literacy_factor(sys::state const& ws, dcon::nation_id n) noexcept;
// The share of its central ports that are blockaded; 0 without ports.
[[nodiscard]] float blockade_factor(sys::state const& ws, dcon::nation_id n) noexcept;
// The share of its owned provinces on its capital's continent that another nation controls.
[[nodiscard]] float occupation_factor(sys::state const& ws, dcon::nation_id n) noexcept;
// Whether the bankruptcy modifier is added: bankrupt, and not holding it as a timed modifier already.
[[nodiscard]] bool takes_bankruptcy_modifier(sys::state const& ws, dcon::nation_id n) noexcept;

} // namespace sys
