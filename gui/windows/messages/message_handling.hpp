// The handling of each message type for the player's own, interesting and other nations: the five
// levels (ignore, sound, log, popup, pause), their cycles and the three buttons of a settings row.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/elements/buttons.hpp"

namespace ui {

enum class message_level : uint8_t { ignore, sound, log, popup, pause };

// The level a byte shows: pause, popup, log, sound by its bits, in that order, else ignore.
message_level displayed_level(uint8_t byte) noexcept;
// The byte a level writes (0, 8, 9, 11, 15) and its sprite frame and tooltip key.
uint8_t level_byte(message_level level) noexcept;
int32_t level_frame(message_level level) noexcept;
std::string_view level_tooltip(message_level level) noexcept;
// A left click walks ignore, sound, log, popup, pause and round; a right click back.
uint8_t next_level_byte(uint8_t byte) noexcept;
uint8_t previous_level_byte(uint8_t byte) noexcept;

// A settings row's message setting id.
struct message_setting_row {
	uint32_t value = 0;
	friend bool operator==(message_setting_row, message_setting_row) = default;
};
// Announces a change of the message settings to the settings window.
struct message_settings_changed { };

enum class message_nation_kind : uint8_t { self, interesting, other };

class message_handling_button : public button {
public:
	message_nation_kind kind = message_nation_kind::self;

	// The byte of the row's id in this button's array; null for an id past it.
	uint8_t* setting(sys::state& state);
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	void button_right_action(sys::state& state) override;
	void button_shift_action(sys::state& state) override;
	void button_ctrl_action(sys::state& state) override;
	message_result on_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;

private:
	void write(sys::state& state, uint8_t byte);
};
class self_message_handling_button : public message_handling_button {
public:
	self_message_handling_button() { kind = message_nation_kind::self; }
};
class interesting_message_handling_button : public message_handling_button {
public:
	interesting_message_handling_button() { kind = message_nation_kind::interesting; }
};
class other_message_handling_button : public message_handling_button {
public:
	other_message_handling_button() { kind = message_nation_kind::other; }
};

} // namespace ui
