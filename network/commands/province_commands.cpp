// Rows of the province_commands commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> province_rows() {
	return {};
}

} // namespace command
