// Rows of the peace commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> peace_rows() {
	return {};
}

} // namespace command
