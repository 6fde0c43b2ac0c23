// The describers of the scope codes (739 to 790).
#pragma once
#include <cstdint>

#include "descriptions/conditions/frame.hpp"

namespace ui::conditions {

// The describer of a scope code; null for any other code.
[[nodiscard]] trigger_describer scope_describer(uint16_t code) noexcept;

} // namespace ui::conditions
