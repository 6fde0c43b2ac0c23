// Rows of the units commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> unit_rows() {
	return {};
}

} // namespace command
