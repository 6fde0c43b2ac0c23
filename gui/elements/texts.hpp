// Text elements: the one-line label every window uses (and its smaller-font and one-colour forms),
// the multi-line text whose chunks can be links, the text of one key, and the tooltip window. All
// of them draw their chunks in the colours of one palette that follows the colour-blind mode.
#pragma once

#include <string>
#include <string_view>

#include "graphics/primitives.hpp"
#include "gui/framework/element.hpp"
#include "text/colours.hpp"
#include "text/layout.hpp"

namespace ui {

// The colour of a text colour code under the user's colour-blind mode.
ogl::color3 get_text_color(sys::state& state, text::text_colour colour);

// The font of a definition (its button or text font; 0 for other kinds) and whether it asks for
// dark text (bit 6 of the low byte).
uint16_t definition_font(element_definition const& d) noexcept;
// Gives a button or text definition another font; other kinds have none and are left alone.
void set_definition_font(element_definition& d, uint16_t font) noexcept;
inline bool font_is_black(uint16_t font) noexcept {
	return (font & 0x40) != 0;
}
// The layout parameters of text filling an element's box: the box's size, the definition's font,
// written from the reading side of the locale, in dark or light text. Callers change what differs.
text::layout_parameters box_layout_parameters(sys::state const& state, element_definition const& d, bool black_text) noexcept;
// The layout parameters of a multi-line text drawn inside its definition's border: left and top at
// the border, right and bottom the size less both borders, the definition's alignment (left turns
// right under a right-to-left locale), in dark or light text.
text::layout_parameters bordered_layout_parameters(sys::state const& state, element_definition const& d, bool black_text) noexcept;

// Font id two sizes smaller and of the body kind; sizes below 3 become 1.
uint16_t smaller_body_font(uint16_t font) noexcept;

// Draws one chunk at (x, y): flags and check icons as icons, text in `colour` and the font.
void draw_chunk(sys::state& state, text::text_chunk const& chunk, float x, float y, uint16_t font,
		ogl::color3 colour, uint8_t modification);

class simple_text : public element {
public:
	std::string text;
	text::layout text_layout;
	bool black_text = true;

	// Replaces the text and lays it out; nothing when it equals the current one. For button and
	// text definitions only.
	void set_text(sys::state& state, std::string_view new_text);
	// Cuts the chunks from the first one that starts at or past the box's limit.
	void drop_overflowing_chunks(sys::state& state);

	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void on_create(sys::state& state) override;
	void on_reset_text(sys::state& state) override;

protected:
	// Lays out the current text over `right` pixels.
	void lay_out(sys::state& state, int32_t right);
	// Draws every chunk, each text chunk in colour(chunk).
	template<typename Colour>
	void draw_chunks(sys::state& state, int32_t x, int32_t y, Colour&& colour);
};

// The label with nothing added.
class simple_text_element : public simple_text { };

// A label showing a value of the game: its text is the function's answer for the element (which
// asks its ancestors what it shows), set anew at each update.
template<std::string (*Value)(sys::state& state, element& self)>
class value_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		set_text(state, Value(state, *this));
	}
};

// A label laid out, reset and drawn in the body font two sizes smaller.
class small_text : public simple_text {
public:
	void render(sys::state& state, int32_t x, int32_t y) override;
	void on_reset_text(sys::state& state) override;
	void set_small_text(sys::state& state, std::string_view new_text);
};

// A label whose chunks are all drawn in one colour.
class single_color_text : public simple_text {
public:
	text::text_colour color = text::text_colour::white;
	void render(sys::state& state, int32_t x, int32_t y) override;
};

// Several lines scrolled by a first visible line; chunks that stand for provinces, states and
// nations are links.
class multiline_text : public element {
public:
	float line_height = 0.0f;
	int32_t current_line = 0;
	int32_t visible_lines = 0;
	bool black_text = true;
	text::layout text_layout;

	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	message_result on_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	// Takes the font's line height, the lines that fit and the dark-text bit from the definition.
	void on_create(sys::state& state) override;

	// The chunk under a point of the box, the scroll position added; null when none.
	text::text_chunk const* chunk_at(int32_t x, int32_t y) const noexcept;
};

// The localised text of one key over the whole box.
class key_multiline_text : public multiline_text {
public:
	dcon::text_key text_key;
	void on_update(sys::state& state) override;
};

// The one tooltip element, owned by the interface state: a bordered background and the tooltip's
// layout (the interface state's tooltip text, which the frame fills), every chunk drawn as the text
// elements draw theirs: flags and marks as icons, text in the palette's colours.
class tooltip_window : public element {
public:
	void render(sys::state& state, int32_t x, int32_t y) override;
};

// The dialog backgrounds of text definitions (1 tiles, 2 transparency, 3 small tiles) as indexes of
// the fixed dialog textures (1 small tiles, 2 tiles, 3 transparency); 0 for none.
int32_t background_fixed_texture(uint8_t background) noexcept;
// Draws fixed dialog texture `index` (1 to 3) as a bordered rectangle; nothing without it.
void draw_fixed_dialog_texture(sys::state& state, int32_t index, float x, float y, float width, float height,
		uint8_t rotation, bool mirrored);

} // namespace ui
