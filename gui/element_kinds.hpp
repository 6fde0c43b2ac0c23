// The element classes the default factory makes. The image is whole; the others hold what the
// factory and the hit test need of them (the script buttons' definition ids): the button's text,
// actions and looks, the text's layout, the scrollbar's parts and the tooltip window's layout are
// their own classes' code.
#pragma once

#include "gui/container.hpp"
#include "gui/element.hpp"

namespace ui {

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
};

// So far an image; its text, actions and looks are the button's own code.
class button : public image { };

// A button whose condition and effect are read from its definition record.
class province_script_button : public button {
public:
	explicit province_script_button(element_definition_id id) noexcept : definition(id) { }
	element_definition_id definition;
};
class nation_script_button : public button {
public:
	explicit nation_script_button(element_definition_id id) noexcept : definition(id) { }
	element_definition_id definition;
};

class simple_text : public element { };

class scrollbar : public container { };

// The one tooltip element, owned by the interface state.
class tooltip_window : public element { };

} // namespace ui
