// Rows of the influence commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> influence_rows() {
	return {};
}

} // namespace command
