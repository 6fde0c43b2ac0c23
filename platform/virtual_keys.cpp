// The key translation table.
#include "platform/virtual_keys.hpp"

#include <SDL_keyboard.h>

namespace window {

// Translates SDL keycodes and modifier masks into the program's own key codes and modifier bits.
// virtual_key_of maps contiguous runs by their offset from the run's first key and sends other
// keys through a switch; a key that neither covers gives 0. modifier_bits works independently of
// it, and neither function keeps state.
uint32_t virtual_key_of(int32_t k) noexcept {
	if(k >= SDLK_a && k <= SDLK_z)
		return uint32_t(k - SDLK_a) + vk::a;
	if(k >= SDLK_0 && k <= SDLK_9)
		return uint32_t(k - SDLK_0) + vk::digit_0;
	if(k >= SDLK_F1 && k <= SDLK_F12)
		return uint32_t(k - SDLK_F1) + vk::f1;
	// SDL numbers F13 to F24 apart from F1 to F12, while the results run on: SDLK_F15 gives 2 +
	// vk::f1 + 12, which is vk::f1 + 14.
	if(k >= SDLK_F13 && k <= SDLK_F24)
		return uint32_t(k - SDLK_F13) + vk::f1 + 12;
	// SDL places keypad 0 after keypad 9, so this run starts at 1 and the switch handles zero.
	if(k >= SDLK_KP_1 && k <= SDLK_KP_9)
		return uint32_t(k - SDLK_KP_1) + vk::numpad_1;
	switch(k) {
	case SDLK_BACKSPACE: return vk::backspace;
	case SDLK_TAB: return vk::tab;
	case SDLK_RETURN:
	case SDLK_KP_ENTER: return vk::enter;
	case SDLK_LSHIFT:
	case SDLK_RSHIFT: return vk::shift;
	case SDLK_LCTRL:
	case SDLK_RCTRL: return vk::control;
	case SDLK_LALT:
	case SDLK_RALT: return vk::alt;
	case SDLK_PAUSE: return vk::pause;
	case SDLK_CAPSLOCK: return vk::caps_lock;
	case SDLK_ESCAPE: return vk::escape;
	case SDLK_SPACE: return vk::space;
	case SDLK_PAGEUP: return vk::page_up;
	case SDLK_PAGEDOWN: return vk::page_down;
	case SDLK_END: return vk::end;
	case SDLK_HOME: return vk::home;
	case SDLK_LEFT: return vk::left;
	case SDLK_UP: return vk::up;
	case SDLK_RIGHT: return vk::right;
	case SDLK_DOWN: return vk::down;
	case SDLK_INSERT: return vk::insert;
	case SDLK_DELETE: return vk::del;
	case SDLK_KP_0: return vk::numpad_0;
	case SDLK_KP_MULTIPLY: return vk::multiply;
	case SDLK_KP_PLUS: return vk::add;
	case SDLK_KP_COMMA: return vk::separator;
	case SDLK_KP_MINUS: return vk::subtract;
	case SDLK_KP_PERIOD:
	case SDLK_KP_DECIMAL: return vk::decimal;
	case SDLK_KP_DIVIDE: return vk::divide;
	case SDLK_NUMLOCKCLEAR: return vk::num_lock;
	case SDLK_SCROLLLOCK: return vk::scroll_lock;
	case SDLK_SEMICOLON: return vk::semicolon;
	case SDLK_EQUALS: return vk::equals;
	case SDLK_COMMA: return vk::comma;
	case SDLK_MINUS: return vk::minus;
	case SDLK_PERIOD: return vk::period;
	case SDLK_SLASH: return vk::slash;
	case SDLK_BACKQUOTE: return vk::backquote;
	case SDLK_LEFTBRACKET: return vk::left_bracket;
	case SDLK_BACKSLASH: return vk::backslash;
	case SDLK_RIGHTBRACKET: return vk::right_bracket;
	case SDLK_QUOTE: return vk::quote;
	default: return 0;
	}
}

// Each mask covers the left and the right key, so either one sets the bit: left Shift with right
// Alt gives 1 | 4 = 5. Other modifiers, such as Caps Lock, are dropped.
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
