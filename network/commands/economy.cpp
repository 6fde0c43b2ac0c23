// Rows of the economy commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> economy_rows() {
	return {};
}

} // namespace command
