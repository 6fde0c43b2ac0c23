// The edit box: a one-line text that takes the keyboard focus when clicked and edits its UTF-8
// text around a cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/framework/container.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"

namespace ui {

class edit_box : public simple_text {
public:
	// Longer than any line a box of the program takes: each typed character lays the whole text out
	// again, so the text is bounded.
	static constexpr size_t default_max_bytes = 256;

	int32_t cursor = 0; // in bytes, always at the start of a code point
	// A typed character that would make the text longer is refused.
	size_t max_bytes = default_max_bytes;

	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	// Takes the focus.
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	message_result on_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) override;
	// A typed character as a code point, stored as UTF-8; codes below 32, 96 and 127 are ignored, and
	// so is one that would take the text past max_bytes.
	void on_text(sys::state& state, uint32_t code_point) override;
	// The background, then the text with a bar at the cursor.
	void render(sys::state& state, int32_t x, int32_t y) override;
	// Only the dark-text bit: the typed text stays.
	void on_reset_text(sys::state& state) override;
	void on_create(sys::state& state) override;

	virtual void edit_box_tab(sys::state& state, std::string_view text);
	virtual void edit_box_enter(sys::state& state, std::string_view text);
	virtual void edit_box_update(sys::state& state, std::string_view text);
	virtual void edit_box_up(sys::state& state);
	virtual void edit_box_down(sys::state& state);
	virtual void edit_box_esc(sys::state& state);
	virtual void edit_box_backtick(sys::state& state);
	virtual void edit_box_back_slash(sys::state& state);
	virtual void set_cursor(sys::state& state, int32_t position);

	bool has_focus(sys::state const& state) const noexcept;

private:
	// The text changed: stored, laid out and announced.
	void changed(sys::state& state, std::string next);
};

// The UTF-8 bytes of a code point; empty for surrogates and values past U+10FFFF.
std::string utf8_of(uint32_t code_point);

} // namespace ui
