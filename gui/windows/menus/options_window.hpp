// The options window "settings_menu": four pages chosen by tab buttons, and the controls of the
// interface settings on them; every change takes effect at once and is saved when the window is
// hidden.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// Sent up by a control after its change.
struct setting_changed {
	int32_t value = 0;
};
// Sent up by a tab button: the page to show.
struct settings_menu_tab {
	uint8_t value = 0;
};

// The UI scales the steppers walk.
inline constexpr std::array<float, 12> ui_scales = {0.25f, 0.3f, 0.35f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f};
// The index of the first scale at or above the value (12 when none is).
size_t ui_scale_index(float scale) noexcept;
// The scale one step down or up; the value itself at its end.
float ui_scale_step_down(float scale) noexcept;
float ui_scale_step_up(float scale) noexcept;

// A float setting as a scrollbar position: truncated toward zero, NaN 0, saturated at the ends.
int32_t saturating_raw(float value) noexcept;
// The music player's steps over `count` tracks from `current` (-1 none): wrapping; -1 without tracks.
int32_t next_track_index(int32_t current, int32_t count) noexcept;
int32_t previous_track_index(int32_t current, int32_t count) noexcept;
// Plays the next or the previous track at the settings' music volume; nothing without tracks.
void play_music_track(sys::state& state, bool next);

class settings_menu_tab_button : public checkbox {
public:
	uint8_t tab = 0;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};

// One page of controls.
class options_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

class settings_menu_window : public window {
public:
	uint8_t current_tab = 0;
	bool settings_changed = false;
	std::array<element*, 4> pages{};
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_hide(sys::state& state) override;
	void show_tab(sys::state& state, uint8_t tab);
};

owned_element make_settings_menu_window(sys::state& state, element_definition_id definition);

} // namespace ui
