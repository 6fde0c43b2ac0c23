// Rows of the notices commands (not built yet).
#include "network/commands/command_table.hpp"

namespace command {

std::span<command_row const> notice_rows() {
	return {};
}

} // namespace command
