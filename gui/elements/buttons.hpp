// Images and buttons: the sprite of a definition in one of its frames, with hover and disabled
// looks; the button's text, its six actions by mouse button and modifier, its shortcut key and
// click sound; checkboxes, tinted images and buttons, progress bars, the image with a pixel test,
// the close button and the script buttons.
#pragma once

#include <string>
#include <string_view>

#include "core/interface/gfx_objects.hpp"
#include "graphics/primitives.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/factory.hpp"
#include "gui/elements/sounds.hpp"
#include "text/layout.hpp"

namespace ui {

// The sprite an icon or a button definition draws, its renderer handle and the quad's flags; a
// null sprite or a zero texture when there is nothing to draw.
struct sprite_to_draw {
	gfx_object const* sprite = nullptr;
	uint32_t texture = 0;
	uint8_t rotation = 0;
	bool flipped = false;
};
sprite_to_draw resolve_sprite(sys::state& state, element_definition const& d);

class image : public element {
public:
	int32_t frame = 0;
	bool disabled = false;
	bool interactable = true;

	// Images take the click and tooltip probes and swallow presses.
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	message_result on_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	// Draws the sprite over the box: bordered, one frame of a strip, or the whole texture.
	void render(sys::state& state, int32_t x, int32_t y) override;
	// An icon takes the frame of its definition (low seven bits).
	void on_create(sys::state& state) override;
	// Whether the sprite is drawn mirrored: under a right-to-left locale.
	virtual bool is_mirrored(sys::state& state, int32_t x, int32_t y);

	// 2 under the mouse and interactable (3 also disabled), else 1 disabled, else 0.
	uint8_t colour_modification(sys::state& state) const noexcept;
	// Draws the sprite multiplied by the colour, without a look.
	void render_tinted(sys::state& state, int32_t x, int32_t y, ogl::color3 tint, bool mirrored);
	// Where the sprite is missing, draws the program's neutral frame over the box (with the look of
	// the pointer and the disabled state); false when the sprite is there.
	bool render_missing_sprite(sys::state& state, int32_t x, int32_t y);
};

// An image drawn multiplied by its colour; it answers only the tooltip probe.
class tinted_image : public image {
public:
	uint8_t red = 255;
	uint8_t green = 255;
	uint8_t blue = 255;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
};

// An icon drawn from its sprite's two textures up to a fraction.
class progress_bar : public image {
public:
	float progress = 0.0f;
	void render(sys::state& state, int32_t x, int32_t y) override;
};

// An image that takes a probe only on the non-transparent pixels of its sprite's texture.
class image_with_mask : public image {
public:
	dcon::texture_id texture;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	void on_create(sys::state& state) override;
};
// Makes the image with a pixel test from a definition, its sprite set to keep its pixels; null for
// an id without a definition.
std::unique_ptr<image_with_mask> make_image_with_mask(sys::state& state, element_definition_id id);

class button : public image {
public:
	text::layout text_layout;
	std::string text;
	bool black_text = true;
	// Set where the greyed look shows a state of what the button stands for (a header row of a list,
	// say), not a rule that refuses the press: such a button has no unmet condition to name.
	bool greyed_for_state = false;

	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	message_result on_lbutton_up(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods,
			bool under_mouse) override;
	message_result on_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	message_result on_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void on_create(sys::state& state) override;
	void on_reset_text(sys::state& state) override;

	virtual void button_action(sys::state& state);
	virtual void button_right_action(sys::state& state);
	virtual void button_shift_action(sys::state& state);
	virtual void button_shift_right_action(sys::state& state);
	virtual void button_ctrl_action(sys::state& state);
	virtual void button_ctrl_right_action(sys::state& state);
	virtual ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y);

	// Replaces the text and lays it out; nothing when it equals the current one.
	void set_button_text(sys::state& state, std::string_view new_text);

	// Whether a key is the definition's shortcut (a shortcut "-" or "=" also takes the keypad's).
	bool is_shortcut(sys::virtual_key key) const noexcept;

protected:
	// The main action chosen by the modifiers of a left press or a key (shift alone, control alone).
	void act_left(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods);
	void lay_out_text(sys::state& state);
	// A button made without its sprite and without a size takes its text's size and a margin of 4
	// on each side.
	void fit_to_text_without_sprite(sys::state& state);
	// Draws the text's chunks in a colour.
	void render_text(sys::state& state, int32_t x, int32_t y, ogl::color3 colour, uint8_t modification);
	// Draws the sprite in its look or colour-blind tint; answers the text's colour.
	ogl::color3 render_sprite(sys::state& state, int32_t x, int32_t y);
};

// A button whose action is a plain function, whose enabling test, when given, disables it at each
// update and is asked again before it acts, and whose tooltip, when given, is written again after
// each update (or once as the mouse arrives, for a text that does not change): most of a window's
// buttons are a row of its child table with one of these, not a class. The functions receive the button, which asks its ancestors what it acts on. A button that
// keeps state of its own, draws itself or answers other input stays a class.
using button_function = void (*)(sys::state& state, element& self);
using button_test = bool (*)(sys::state& state, element& self);
using button_tooltip = void (*)(sys::state& state, element& self, text::multi_column_layout& contents);

class action_button : public button {
public:
	button_function action = nullptr;
	button_test can_act = nullptr;
	button_tooltip tooltip = nullptr;
	tooltip_behavior tooltip_when = tooltip_behavior::rebuilt_after_updates;

	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// Makes an action button from a definition with its action, test and tooltip (and when the tooltip
// is written); as a row of a window's child table, action_child.
template<button_function Action, button_test CanAct = nullptr, button_tooltip Tooltip = nullptr,
	tooltip_behavior When = tooltip_behavior::rebuilt_after_updates>
owned_element make_action_button(sys::state& state, element_definition_id id) {
	auto made = make_element<action_button>(state, id);
	if(made) {
		made->action = Action;
		made->can_act = CanAct;
		made->tooltip = Tooltip;
		made->tooltip_when = When;
	}
	return made;
}
template<typename Window, button_function Action, button_test CanAct = nullptr, button_tooltip Tooltip = nullptr,
	tooltip_behavior When = tooltip_behavior::rebuilt_after_updates>
owned_element action_child(Window&, sys::state& state, element_definition_id id) {
	return make_action_button<Action, CanAct, Tooltip, When>(state, id);
}
// The action that hides the window the button sits in (a dialog's decline button), or ends one.
void hide_parent(sys::state& state, element& self);

// A button whose text its own update lays out over several lines: drawn as its sprite and the
// lines that fit the box (not also centred on the middle line, which would overlap them).
class multiline_button : public button {
public:
	float line_height = 0.0f;
	int32_t visible_lines = 0;
	int32_t first_line = 0;
	text::layout lines_layout;
	void on_reset_text(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
};

// A button whose frame shows whether it is checked.
class checkbox : public button {
public:
	virtual bool is_active(sys::state& state);
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
};
class checkbox_button : public checkbox { };

// A button drawn in a colour (red in the low byte).
class tinted_button : public button {
public:
	uint32_t color = 0xFFFFFF;
	void render(sys::state& state, int32_t x, int32_t y) override;
};

// Hides its parent.
class generic_close_button : public button {
public:
	void button_action(sys::state& state) override;
};

// A checkbox of a sub-tab, checked when its value equals the page its window shows; the window
// answers the page as a query.
struct page_number {
	uint8_t value = 0;
};
class subtab_checkbox : public checkbox {
public:
	uint8_t value = 0;
	bool is_active(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};

} // namespace ui
