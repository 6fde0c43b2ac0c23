// Rows of the alliances commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> alliance_rows() {
	return {};
}

} // namespace command
