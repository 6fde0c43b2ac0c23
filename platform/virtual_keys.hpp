// SDL key codes as the virtual-key numbers the interface and the console expect, and the modifier byte.
#pragma once

#include <cstdint>

namespace window {

// The virtual-key number of an SDL keycode: letters 65-90, digits 48-57, F1-F24 112-135, the keypad
// 96-111, punctuation by its place on the keyboard (186-192, 219-222), both shifts, controls and
// alts as 16, 17 and 18; 0 for a key without one.
uint32_t virtual_key_of(int32_t sdl_keycode) noexcept;

// The modifier byte of SDL's modifier state: bit 0 shift, bit 1 control, bit 2 alt.
uint8_t modifier_bits(uint16_t sdl_mod) noexcept;

} // namespace window
