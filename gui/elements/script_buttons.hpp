// Buttons whose condition and effect come from their GUI definition: a province script button acts
// on the province its window answers, a nation script button on the window's nation (else the
// player's own); they enable themselves by the command's check, post the command on a press and
// explain themselves in their tooltip. Also the draggable window background and the page button.
#pragma once

#include "gui/elements/buttons.hpp"

namespace ui {

class province_script_button : public button {
public:
	explicit province_script_button(element_definition_id id) noexcept : definition(id) { }
	element_definition_id definition;

	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class nation_script_button : public button {
public:
	explicit nation_script_button(element_definition_id id) noexcept : definition(id) { }
	element_definition_id definition;

	// The nation the ancestors answer, else the player's.
	dcon::nation_id target(sys::state& state);
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// A window's background: a press starts dragging the nearest movable window above it.
class draggable_target : public image {
public:
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
};
// A dialog's background: a draggable target the size of the dialog, whatever its own definition
// says; as a row of the dialog's child table, dialog_background.
owned_element make_dialog_background(element& dialog, sys::state& state, element_definition_id id);
template<typename Dialog>
owned_element dialog_background(Dialog& dialog, sys::state& state, element_definition_id id) {
	return make_dialog_background(dialog, state, id);
}

// The page control's button: its text from the definition, the first frame of its sprite.
class page_right_button : public button {
public:
	void on_create(sys::state& state) override;
};

} // namespace ui
