// The SDL key code to virtual-key table, and the modifier byte.
#include "platform/virtual_keys.hpp"

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

namespace virtual_keys_test {

namespace {

// Holds two lookups of the window layer to plain literal numbers: a table of pairs drives
// virtual_key_of one key code at a time, and modifier_bits gets single and combined SDL modifier
// flags. The two tests share nothing, so a failing row points straight at its own mapping.
struct key_case {
	int32_t sdl;
	uint32_t vk;
};

TEST(virtual_keys, table_matches_the_virtual_key_numbers) {
	// SDLK_a is the character code 97 and must give 65, while SDLK_0 keeps its 48, so letters need
	// a shift that digits do not. Left and right modifiers share a number, as do Return and keypad
	// Enter.
	key_case const cases[] = {
		{ SDLK_a, 65 }, { SDLK_w, 87 }, { SDLK_z, 90 }, { SDLK_0, 48 }, { SDLK_9, 57 },
		{ SDLK_F1, 112 }, { SDLK_F12, 123 }, { SDLK_F13, 124 }, { SDLK_F24, 135 },
		{ SDLK_BACKSPACE, 8 }, { SDLK_TAB, 9 }, { SDLK_RETURN, 13 }, { SDLK_KP_ENTER, 13 },
		{ SDLK_LSHIFT, 16 }, { SDLK_RSHIFT, 16 }, { SDLK_LCTRL, 17 }, { SDLK_RCTRL, 17 }, { SDLK_LALT, 18 }, { SDLK_RALT, 18 },
		{ SDLK_PAUSE, 19 }, { SDLK_CAPSLOCK, 20 }, { SDLK_ESCAPE, 27 }, { SDLK_SPACE, 32 },
		{ SDLK_PAGEUP, 33 }, { SDLK_PAGEDOWN, 34 }, { SDLK_END, 35 }, { SDLK_HOME, 36 },
		{ SDLK_LEFT, 37 }, { SDLK_UP, 38 }, { SDLK_RIGHT, 39 }, { SDLK_DOWN, 40 }, { SDLK_INSERT, 45 }, { SDLK_DELETE, 46 },
		{ SDLK_KP_0, 96 }, { SDLK_KP_1, 97 }, { SDLK_KP_9, 105 }, { SDLK_KP_MULTIPLY, 106 }, { SDLK_KP_PLUS, 107 },
		{ SDLK_KP_MINUS, 109 }, { SDLK_KP_PERIOD, 110 }, { SDLK_KP_DIVIDE, 111 },
		{ SDLK_NUMLOCKCLEAR, 144 }, { SDLK_SCROLLLOCK, 145 },
		{ SDLK_SEMICOLON, 186 }, { SDLK_EQUALS, 187 }, { SDLK_COMMA, 188 }, { SDLK_MINUS, 189 }, { SDLK_PERIOD, 190 },
		{ SDLK_SLASH, 191 }, { SDLK_BACKQUOTE, 192 }, { SDLK_LEFTBRACKET, 219 }, { SDLK_BACKSLASH, 220 },
		{ SDLK_RIGHTBRACKET, 221 }, { SDLK_QUOTE, 222 },
		// Keys without a virtual key.
		{ SDLK_LGUI, 0 }, { SDLK_MENU, 0 }, { SDLK_UNKNOWN, 0 }, { 0x40000000 | 0x1FF, 0 },
	};
	// Rows that share a number look alike in a failed comparison, so the message adds the key's
	// name and its code.
	for(auto const& c : cases)
		EXPECT_EQ(window::virtual_key_of(c.sdl), c.vk) << SDL_GetKeyName(c.sdl) << " (" << c.sdl << ")";
}

TEST(virtual_keys, modifier_byte_takes_either_side_of_each_modifier) {
	EXPECT_EQ(window::modifier_bits(KMOD_NONE), 0);
	EXPECT_EQ(window::modifier_bits(KMOD_LSHIFT), 1);
	EXPECT_EQ(window::modifier_bits(KMOD_RCTRL), 2);
	// Shift is 1, control 2 and alt 4, so alt with shift gives 4 + 1 = 5.
	EXPECT_EQ(window::modifier_bits(KMOD_LALT | KMOD_RSHIFT), 5);
	EXPECT_EQ(window::modifier_bits(KMOD_NUM | KMOD_CAPS | KMOD_GUI), 0);
	EXPECT_EQ(window::modifier_bits(KMOD_SHIFT | KMOD_CTRL | KMOD_ALT), 7);
}

} // namespace

} // namespace virtual_keys_test
