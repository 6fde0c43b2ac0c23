// Rows of the event_choices commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> event_choice_rows() {
	return {};
}

} // namespace command
