// The modifier keys and virtual-key codes that input handlers receive.
#pragma once

#include <cstdint>

#include "platform/virtual_keys.hpp"

namespace sys {

// Bit flags of the modifier keys held during an input message.
enum class key_modifiers : uint8_t { none = 0, shift = 1, control = 2, alt = 4 };

constexpr key_modifiers operator|(key_modifiers a, key_modifiers b) noexcept {
	return key_modifiers(uint8_t(a) | uint8_t(b));
}
constexpr bool has(key_modifiers held, key_modifiers wanted) noexcept {
	return (uint8_t(held) & uint8_t(wanted)) != 0;
}

// A platform virtual-key code (named in window::vk).
using virtual_key = uint8_t;

} // namespace sys
