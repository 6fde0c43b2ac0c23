// Edit boxes: the cursor steps over whole code points and is clamped to the text before every edit.
#include "gui/elements/edit_box.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/factory.hpp"
#include "gui/elements/sounds.hpp"
#include "gui/framework/typed_payload.hpp"
#include "platform/code_pages.hpp"
#include "text/layout_text.hpp"

namespace ui {

namespace {

// Edits a line of UTF-8 through a cursor counted in bytes, with helpers that keep it on the start
// of a code point. Typed characters arrive in on_text and editing keys in on_key_down, and both
// are ignored unless the box is the state's edit target and visible. Each of them clamps the
// cursor, builds the new string, moves the cursor and then hands the string to changed, which
// stores it and calls the update hook. Rendering borrows the same text to show the cursor bar and
// puts it back afterwards.
bool is_continuation(char c) noexcept {
	return (uint8_t(c) & 0xC0) == 0x80;
}
// The start of the code point before position p (p > 0).
int32_t previous_boundary(std::string const& s, int32_t p) noexcept {
	// With "a" followed by a two-byte character and p = 3, q starts at 2 on a continuation byte
	// and steps back to 1.
	int32_t q = p - 1;
	while(q > 0 && is_continuation(s[size_t(q)]))
		--q;
	return q;
}
// The start of the code point after the one at p (p < length).
int32_t next_boundary(std::string const& s, int32_t p) noexcept {
	int32_t q = p + 1;
	while(q < int32_t(s.size()) && is_continuation(s[size_t(q)]))
		++q;
	return q;
}
// A position inside the text, moved back to the start of its code point.
int32_t clamp_to_text(std::string const& s, int32_t p) noexcept {
	// The clamp comes first because the cut needs a length within the string; a position inside a
	// character then falls back to its first byte.
	p = std::clamp(p, 0, int32_t(s.size()));
	return int32_t(platform::cut_at_code_point(s, size_t(p)).size());
}

} // namespace

std::string utf8_of(uint32_t c) {
	std::string out;
	// U+00E9 takes the second branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
	if(c < 0x80) {
		out.push_back(char(c));
	} else if(c < 0x800) {
		out.push_back(char(0xC0 | (c >> 6)));
		out.push_back(char(0x80 | (c & 0x3F)));
	} else if(c >= 0xD800 && c <= 0xDFFF) {
		// Surrogates are caught before the three-byte branch, whose range would otherwise include
		// them; the empty result makes on_text drop the character.
		return out;
	} else if(c < 0x10000) {
		out.push_back(char(0xE0 | (c >> 12)));
		out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
		out.push_back(char(0x80 | (c & 0x3F)));
	} else if(c <= 0x10FFFF) {
		out.push_back(char(0xF0 | (c >> 18)));
		out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
		out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
		out.push_back(char(0x80 | (c & 0x3F)));
	}
	return out;
}

bool edit_box::has_focus(sys::state const& state) const noexcept {
	// A hidden box may still be the edit target, so visibility is tested too and keys pass it by.
	return state.ui_data.edit_target == this && is_visible();
}

message_result edit_box::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	return message_result::consumed;
}

message_result edit_box::on_lbutton_down(sys::state& state, int32_t, int32_t, sys::key_modifiers) {
	state.ui_data.edit_target = this;
	play_default_click(state);
	return message_result::consumed;
}

void edit_box::on_create(sys::state& state) {
	on_reset_text(state);
}

void edit_box::on_reset_text(sys::state&) {
	black_text = font_is_black(definition_font(base_data));
}

void edit_box::changed(sys::state& state, std::string next) {
	// Callers move the cursor first, so the hook already sees text and cursor in agreement.
	set_text(state, next);
	edit_box_update(state, text);
}

void edit_box::on_text(sys::state& state, uint32_t code_point) {
	if(!has_focus(state))
		return;
	if(code_point < 32 || code_point == 96 || code_point == 127)
		return;
	auto const bytes = utf8_of(code_point);
	// The limit counts bytes, not characters: at 255 of 256 a one-byte letter still fits, a
	// two-byte one does not.
	if(bytes.empty() || text.size() + bytes.size() > max_bytes)
		return;
	cursor = clamp_to_text(text, cursor);
	std::string next = text;
	next.insert(size_t(cursor), bytes);
	cursor += int32_t(bytes.size());
	changed(state, std::move(next));
}

message_result edit_box::on_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) {
	if(!has_focus(state))
		return message_result::unseen;
	// The text can be replaced without the cursor being moved, so it is brought back into range
	// before it is used as an index.
	cursor = clamp_to_text(text, cursor);
	int32_t const length = int32_t(text.size());
	switch(key) {
	case ::window::vk::backspace:
		if(cursor <= 0)
			break;
		if(uint8_t(mods) == uint8_t(sys::key_modifiers::control)) {
			// Back over spaces, then over the word, to the space before it (or the start).
			int32_t stop = cursor - 1;
			// Stepping by bytes is sound here, as a space byte never occurs inside a longer UTF-8
			// sequence. From the end of "ab cd" the stop lands on 2, and the space goes with the
			// word, leaving "ab".
			while(stop > 0 && text[size_t(stop)] == ' ')
				--stop;
			while(stop > 0 && text[size_t(stop)] != ' ')
				--stop;
			std::string next = text;
			next.erase(size_t(stop), size_t(cursor - stop));
			cursor = stop;
			changed(state, std::move(next));
		} else {
			int32_t const from = previous_boundary(text, cursor);
			std::string next = text;
			next.erase(size_t(from), size_t(cursor - from));
			cursor = from;
			changed(state, std::move(next));
		}
		break;
	case ::window::vk::tab:
		edit_box_tab(state, text);
		break;
	case ::window::vk::enter: {
		// The hook gets a view of this copy, which stays valid even if the hook changes the box's
		// text. The clearing below goes past changed, so no update is announced.
		std::string const entered = text;
		edit_box_enter(state, entered);
		cursor = 0;
		set_text(state, "");
		break;
	}
	case ::window::vk::escape:
		edit_box_esc(state);
		break;
	case ::window::vk::left:
		if(cursor > 0)
			cursor = previous_boundary(text, cursor);
		break;
	case ::window::vk::up:
		edit_box_up(state);
		break;
	case ::window::vk::right:
		if(cursor < length)
			cursor = next_boundary(text, cursor);
		break;
	case ::window::vk::down:
		edit_box_down(state);
		break;
	case ::window::vk::del:
		if(cursor < length) {
			std::string next = text;
			next.erase(size_t(cursor), size_t(next_boundary(text, cursor) - cursor));
			changed(state, std::move(next));
		}
		break;
	case ::window::vk::backquote:
		edit_box_backtick(state);
		break;
	case ::window::vk::backslash:
		edit_box_back_slash(state);
		break;
	default:
		break;
	}
	// While focused the box consumes even the keys it has no case for.
	return message_result::consumed;
}

void edit_box::render(sys::state& state, int32_t x, int32_t y) {
	if(get_kind(base_data) == element_kind::text) {
		uint8_t const background =
				uint8_t((base_data.data.text.text_flags & text_background_mask) >> text_background_shift);
		draw_fixed_dialog_texture(state, background_fixed_texture(background), float(x), float(y),
				float(base_data.size_x), float(base_data.size_y), uint8_t(base_data.type & type_rotation_mask), is_rtl(state));
	}
	// The bar is put into the text itself for the drawing: "ab" with the cursor at 1 is drawn as
	// "a|b". Calling set_text directly keeps edit_box_update from seeing the bar, and the last
	// call restores the saved text.
	std::string const plain = text;
	int32_t const at = clamp_to_text(plain, cursor);
	std::string with_bar;
	with_bar.reserve(plain.size() + 1);
	with_bar.append(plain, 0, size_t(at)).append("|").append(plain, size_t(at));
	set_text(state, with_bar);
	simple_text::render(state, x, y);
	set_text(state, plain);
}

void edit_box::edit_box_tab(sys::state&, std::string_view) { }
void edit_box::edit_box_enter(sys::state&, std::string_view) { }
void edit_box::edit_box_update(sys::state&, std::string_view) { }
void edit_box::edit_box_up(sys::state&) { }
void edit_box::edit_box_down(sys::state&) { }
void edit_box::edit_box_esc(sys::state&) { }
void edit_box::edit_box_backtick(sys::state&) { }
void edit_box::edit_box_back_slash(sys::state&) { }
void edit_box::set_cursor(sys::state&, int32_t position) {
	cursor = clamp_to_text(text, position);
}

} // namespace ui
