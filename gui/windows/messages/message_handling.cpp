// The message handling levels and the settings rows' handling buttons.
#include "gui/windows/messages/message_handling.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Turns a stored settings byte into one of five levels and back through one table, and lets a
// row's buttons step that byte. A click reads the byte through setting, takes the neighbouring
// level's byte and hands it to write, which stores it, sends a notice up and requests a refresh.
// The sprite frame and the tooltip are derived from the same byte when they are updated.
struct level_row {
	uint8_t byte;
	int32_t frame;
	std::string_view tooltip;
};
// The rows stand in the order of message_level, because the functions below index them by the
// enum's value; a reordered row would give another level's byte, frame and tooltip.
constexpr level_row level_rows[] = {
	{0, 0, "msg_handling_ignore"},
	{8, 4, "msg_handling_sound"},
	{9, 1, "msg_handling_log"},
	{11, 2, "msg_handling_popup"},
	{15, 3, "msg_handling_pause"},
};
constexpr size_t level_count = std::size(level_rows);

} // namespace

message_level displayed_level(uint8_t byte) noexcept {
	// Bit 8 is tested last because the bytes of log, popup and pause carry it too: 11 is 8 + 2 + 1
	// and must show popup.
	if(byte & 4)
		return message_level::pause;
	if(byte & 2)
		return message_level::popup;
	if(byte & 1)
		return message_level::log;
	if(byte & 8)
		return message_level::sound;
	return message_level::ignore;
}
uint8_t level_byte(message_level level) noexcept {
	return level_rows[size_t(level)].byte;
}
int32_t level_frame(message_level level) noexcept {
	return level_rows[size_t(level)].frame;
}
std::string_view level_tooltip(message_level level) noexcept {
	return level_rows[size_t(level)].tooltip;
}
uint8_t next_level_byte(uint8_t byte) noexcept {
	// Stepping goes by the displayed level, so a byte outside the table joins the cycle: 2 shows
	// popup and is followed by 15.
	return level_rows[(size_t(displayed_level(byte)) + 1) % level_count].byte;
}
uint8_t previous_level_byte(uint8_t byte) noexcept {
	// Adding level_count first keeps the unsigned sum from going below zero: ignore gives (0 + 5 -
	// 1) % 5 = 4, pause.
	return level_rows[(size_t(displayed_level(byte)) + level_count - 1) % level_count].byte;
}

uint8_t* message_handling_button::setting(sys::state& state) {
	auto const id = query_up<message_setting_row>(state, parent).value;
	auto& settings = state.user_settings;
	auto& bytes = kind == message_nation_kind::self ? settings.self_message_settings
			: kind == message_nation_kind::interesting ? settings.interesting_message_settings
			: settings.other_message_settings;
	return id < bytes.size() ? &bytes[id] : nullptr;
}

void message_handling_button::on_update(sys::state& state) {
	if(auto const* byte = setting(state))
		frame = level_frame(displayed_level(*byte));
}

void message_handling_button::write(sys::state& state, uint8_t byte) {
	auto* at = setting(state);
	if(!at)
		return;
	*at = byte;
	if(parent)
		(void)send_up(parent, state, message_settings_changed{});
	state.ui_refresh_requested.store(1);
}

void message_handling_button::button_action(sys::state& state) {
	if(auto const* byte = setting(state))
		write(state, next_level_byte(*byte));
}
void message_handling_button::button_right_action(sys::state& state) {
	if(auto const* byte = setting(state))
		write(state, previous_level_byte(*byte));
}
// With shift or control held a left click only sounds.
void message_handling_button::button_shift_action(sys::state&) { }
void message_handling_button::button_ctrl_action(sys::state&) { }

message_result message_handling_button::on_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers) {
	// A disabled button still consumes the click, without sound or change.
	if(disabled)
		return message_result::consumed;
	play_click(state, click_sound(state, x, y));
	button_right_action(state);
	return message_result::consumed;
}

tooltip_behavior message_handling_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void message_handling_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(auto const* byte = setting(state))
		text::add_key_name_line(state, contents, level_tooltip(displayed_level(*byte)), 0);
}

} // namespace ui
