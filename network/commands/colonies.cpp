// Rows of the colonies commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> colony_rows() {
	return {};
}

} // namespace command
