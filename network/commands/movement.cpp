// Rows of the movement commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> movement_rows() {
	return {};
}

} // namespace command
