// Rows of the war commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> war_rows() {
	return {};
}

} // namespace command
