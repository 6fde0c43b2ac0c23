// Rows of the relations commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> relations_rows() {
	return {};
}

} // namespace command
