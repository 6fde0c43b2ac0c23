// The command line: options read in order, exactly and case-sensitively; anything else is skipped.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The environment variable that may carry the lobby password instead of the command line, where
// every user of the machine could read it.
inline constexpr char password_variable[] = "BRAMO_PASSWORD";
// A hook for tests: the TCP port a host binds and a client dials instead of 1984, so that programs
// run side by side on one machine keep apart.
inline constexpr char port_variable[] = "BRAMO_PORT";

struct launch_options {
	bool any_argument = false; // without arguments the development start is made
	int32_t network_mode = 0;  // 0 single player, 1 client, 2 host
	bool start_port_mapping = false; // the first -host asks for it
	std::string host_address = "127.0.0.1";
	std::array<uint8_t, 8> player_name = {};
	std::array<uint8_t, 16> password = {};
	uint8_t as_v6 = 0;
	bool headless = false;
	bool repeat = false;
	bool validate = false;
	int32_t speed = 6;
	bool speed_given = false; // a -speed with its value was read
	std::vector<std::string> mod_files;      // "-mod" values, in order
	std::vector<std::string> scenario_files; // "-scenario" values, loaded in order
};

// The port the text names: decimal digits only, 1 to 65535; 0 (keep the default) for anything else
// and for null.
uint16_t port_from_text(char const* text);

// The decimal integer at the start of the text (0 when it does not start with one).
int32_t leading_integer(char const* text);

// Reads argv[1..argc). The password starts from `password_from_environment` (null: none) and a
// "-password" argument replaces it; that argument's bytes are then overwritten with zeros in
// argv, so that the process's visible command line no longer shows it.
launch_options parse_command_line(int argc, char** argv, char const* password_from_environment);

} // namespace engine
