// Rows of the cheats commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> cheat_rows() {
	return {};
}

} // namespace command
