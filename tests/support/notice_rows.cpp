// Test programs that reach the network put the notice commands into the command table before any
// test runs, as the program does at start-up.
#include "network/notices.hpp"

namespace {

struct notice_rows_installed {
	notice_rows_installed() {
		command::install_notice_rows();
	}
} const installed;

} // namespace
