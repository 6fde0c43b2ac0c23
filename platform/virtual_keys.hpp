// SDL key codes as the virtual-key numbers the interface and the console expect, and the modifier byte.
#pragma once

#include <cstdint>

namespace window {

// The virtual-key numbers by name.
namespace vk {
inline constexpr uint8_t backspace = 8;
inline constexpr uint8_t tab = 9;
inline constexpr uint8_t enter = 13;
inline constexpr uint8_t shift = 16;
inline constexpr uint8_t control = 17;
inline constexpr uint8_t alt = 18;
inline constexpr uint8_t pause = 19;
inline constexpr uint8_t caps_lock = 20;
inline constexpr uint8_t escape = 27;
inline constexpr uint8_t space = 32;
inline constexpr uint8_t page_up = 33;
inline constexpr uint8_t page_down = 34;
inline constexpr uint8_t end = 35;
inline constexpr uint8_t home = 36;
inline constexpr uint8_t left = 37;
inline constexpr uint8_t up = 38;
inline constexpr uint8_t right = 39;
inline constexpr uint8_t down = 40;
inline constexpr uint8_t insert = 45;
inline constexpr uint8_t del = 46;
// The digits run from digit_0 to digit_9, the letters from 'A' to 'Z'.
inline constexpr uint8_t digit_0 = 48;
inline constexpr uint8_t digit_1 = 49;
inline constexpr uint8_t digit_9 = 57;
inline constexpr uint8_t a = 'A';
inline constexpr uint8_t d = 'D';
inline constexpr uint8_t s = 'S';
inline constexpr uint8_t w = 'W';
// The keypad's digits run from numpad_0 to numpad_9.
inline constexpr uint8_t numpad_0 = 96;
inline constexpr uint8_t numpad_1 = 97;
inline constexpr uint8_t numpad_9 = 105;
inline constexpr uint8_t multiply = 106;
inline constexpr uint8_t add = 107;
inline constexpr uint8_t separator = 108;
inline constexpr uint8_t subtract = 109;
inline constexpr uint8_t decimal = 110;
inline constexpr uint8_t divide = 111;
// F1 to F24 run from f1.
inline constexpr uint8_t f1 = 112;
inline constexpr uint8_t num_lock = 144;
inline constexpr uint8_t scroll_lock = 145;
// The punctuation keys, by their place on the keyboard.
inline constexpr uint8_t semicolon = 186;
inline constexpr uint8_t equals = 187;
inline constexpr uint8_t comma = 188;
inline constexpr uint8_t minus = 189;
inline constexpr uint8_t period = 190;
inline constexpr uint8_t slash = 191;
inline constexpr uint8_t backquote = 192;
inline constexpr uint8_t left_bracket = 219;
inline constexpr uint8_t backslash = 220;
inline constexpr uint8_t right_bracket = 221;
inline constexpr uint8_t quote = 222;
} // namespace vk

// The virtual-key number of an SDL keycode: letters 65-90, digits 48-57, F1-F24 112-135, the keypad
// 96-111, punctuation by its place on the keyboard (186-192, 219-222), both shifts, controls and
// alts as 16, 17 and 18; 0 for a key without one.
uint32_t virtual_key_of(int32_t sdl_keycode) noexcept;

// The modifier byte of SDL's modifier state: bit 0 shift, bit 1 control, bit 2 alt.
uint8_t modifier_bits(uint16_t sdl_mod) noexcept;

} // namespace window
