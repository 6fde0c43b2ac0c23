// Running one console line: parsing, the argument check, the chat echo in a multiplayer game, and
// every command, which posts a cheat record, flips a local switch, prints or writes a dump.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/command_table.hpp"
#include "console/line_sink.hpp"

namespace sys {
struct state;
}

namespace console {

enum class line_result : uint8_t {
	not_a_command,    // nothing was written or sent
	missing_argument, // the line was echoed with what it lacks; nothing ran
	executed,         // the command ran; the caller files the line in its history
};

// Runs the line for the local player on the interface thread, under the frame's hold of the game.
[[nodiscard]] line_result execute_line(sys::state& state, std::string_view line, line_sink& out);

// The first required slot that holds no value of its type, -1 when every one does.
[[nodiscard]] int32_t first_missing_argument(parsed_command const& command) noexcept;

// '• ?Yname?! ?G(required)?! ?Y[(optional)?!name] - description'.
[[nodiscard]] std::string help_line(command_info const& command);

// The days `years` years add, saturated to 32 bits.
[[nodiscard]] int32_t years_to_days(int32_t years) noexcept;

} // namespace console
