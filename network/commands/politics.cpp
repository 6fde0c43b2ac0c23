// Rows of the politics commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> politics_rows() {
	return {};
}

} // namespace command
