// The element classes the default factory makes, with what the factory and the hit test need of
// them: the image's frame, the button's mouse test and enabled state, the script buttons' definition
// ids. Their drawing, texts, scrollbar parts and the tooltip window's layout are added by their own
// classes' code.
#pragma once

#include "gui/container.hpp"
#include "gui/element.hpp"

namespace ui {

class image : public element {
public:
	int32_t frame = 0;
	// An icon takes the frame of its definition (low seven bits).
	void on_create(sys::state& state) override;
};

class button : public image {
public:
	bool disabled = false;
	// Buttons take the click and the tooltip probes.
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
};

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
