// The province header's game-bound pieces that other windows show too: the terrain picture with
// its tooltip of terrain, climate and continent, and the siege's progress, drawn only during one.
#pragma once

#include "gui/elements/buttons.hpp"

namespace ui {

// The picture of the terrain of the province its ancestors answer (the sprite the scenario found for
// that terrain; unchanged for a terrain without one). Takes presses so they stop here.
class province_terrain_image : public image {
public:
	void on_update(sys::state& state) override;
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// The siege progress of the province its ancestors answer; drawn only while it is above 0, and never
// takes the mouse.
class province_occupation_progress_bar : public progress_bar {
public:
	void on_update(sys::state& state) override;
	void dispatch_render(sys::state& state, int32_t x, int32_t y) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
};

} // namespace ui
