// The key translation table.
#include "platform/virtual_keys.hpp"

#include <SDL_keyboard.h>

namespace window {

uint32_t virtual_key_of(int32_t k) noexcept {
	if(k >= SDLK_a && k <= SDLK_z)
		return uint32_t(k - SDLK_a) + 65;
	if(k >= SDLK_0 && k <= SDLK_9)
		return uint32_t(k - SDLK_0) + 48;
	if(k >= SDLK_F1 && k <= SDLK_F12)
		return uint32_t(k - SDLK_F1) + 112;
	if(k >= SDLK_F13 && k <= SDLK_F24)
		return uint32_t(k - SDLK_F13) + 124;
	if(k >= SDLK_KP_1 && k <= SDLK_KP_9)
		return uint32_t(k - SDLK_KP_1) + 97;
	switch(k) {
	case SDLK_BACKSPACE: return 8;
	case SDLK_TAB: return 9;
	case SDLK_RETURN:
	case SDLK_KP_ENTER: return 13;
	case SDLK_LSHIFT:
	case SDLK_RSHIFT: return 16;
	case SDLK_LCTRL:
	case SDLK_RCTRL: return 17;
	case SDLK_LALT:
	case SDLK_RALT: return 18;
	case SDLK_PAUSE: return 19;
	case SDLK_CAPSLOCK: return 20;
	case SDLK_ESCAPE: return 27;
	case SDLK_SPACE: return 32;
	case SDLK_PAGEUP: return 33;
	case SDLK_PAGEDOWN: return 34;
	case SDLK_END: return 35;
	case SDLK_HOME: return 36;
	case SDLK_LEFT: return 37;
	case SDLK_UP: return 38;
	case SDLK_RIGHT: return 39;
	case SDLK_DOWN: return 40;
	case SDLK_INSERT: return 45;
	case SDLK_DELETE: return 46;
	case SDLK_KP_0: return 96;
	case SDLK_KP_MULTIPLY: return 106;
	case SDLK_KP_PLUS: return 107;
	case SDLK_KP_COMMA: return 108;
	case SDLK_KP_MINUS: return 109;
	case SDLK_KP_PERIOD:
	case SDLK_KP_DECIMAL: return 110;
	case SDLK_KP_DIVIDE: return 111;
	case SDLK_NUMLOCKCLEAR: return 144;
	case SDLK_SCROLLLOCK: return 145;
	case SDLK_SEMICOLON: return 186;
	case SDLK_EQUALS: return 187;
	case SDLK_COMMA: return 188;
	case SDLK_MINUS: return 189;
	case SDLK_PERIOD: return 190;
	case SDLK_SLASH: return 191;
	case SDLK_BACKQUOTE: return 192;
	case SDLK_LEFTBRACKET: return 219;
	case SDLK_BACKSLASH: return 220;
	case SDLK_RIGHTBRACKET: return 221;
	case SDLK_QUOTE: return 222;
	default: return 0;
	}
}

uint8_t modifier_bits(uint16_t m) noexcept {
	uint8_t bits = 0;
	if(m & KMOD_SHIFT)
		bits |= 1;
	if(m & KMOD_CTRL)
		bits |= 2;
	if(m & KMOD_ALT)
		bits |= 4;
	return bits;
}

} // namespace window
