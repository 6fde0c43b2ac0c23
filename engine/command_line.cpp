// Command-line options of the program.
#include "engine/command_line.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/code_pages.hpp"

namespace engine {

namespace {

template<size_t N>
void copy_prefix(std::array<uint8_t, N>& field, std::string_view text) {
	std::memcpy(field.data(), text.data(), std::min(N, text.size()));
}

void set_password(launch_options& o, std::string_view text) {
	o.password = {};
	copy_prefix(o.password, text);
}

} // namespace

int32_t leading_integer(char const* text) {
	bool negative = false;
	if(*text == '-' || *text == '+') {
		negative = *text == '-';
		++text;
	}
	int64_t value = 0;
	for(; *text >= '0' && *text <= '9'; ++text) {
		value = value * 10 + (*text - '0');
		if(value > int64_t(INT32_MAX) + 1)
			value = int64_t(INT32_MAX) + 1; // saturate: a longer number names no speed anyway
	}
	if(negative)
		return int32_t(-value);
	return int32_t(std::min<int64_t>(value, INT32_MAX));
}

uint16_t port_from_text(char const* text) {
	if(!text || !*text)
		return 0;
	uint32_t value = 0;
	for(; *text; ++text) {
		if(*text < '0' || *text > '9')
			return 0;
		value = value * 10 + uint32_t(*text - '0');
		if(value > 65535)
			return 0;
	}
	return uint16_t(value);
}

launch_options parse_command_line(int argc, char** argv, char const* password_from_environment) {
	launch_options o;
	o.any_argument = argc > 1;
	if(password_from_environment)
		set_password(o, password_from_environment);

	for(int i = 1; i < argc; ++i) {
		std::string_view const a = argv[i];
		bool const has_value = i + 1 < argc;
		if(a == "-host") {
			o.start_port_mapping = true; // one thread, however many -host options
			o.network_mode = 2;
		} else if(a == "-join") {
			o.network_mode = 1;
			o.host_address = "127.0.0.1";
			if(has_value)
				o.host_address = argv[++i];
		} else if(a == "-name") {
			// A name longer than the field ends before the character that would not fit whole.
			if(has_value)
				copy_prefix(o.player_name, platform::cut_at_code_point(argv[++i], o.player_name.size()));
		} else if(a == "-password") {
			if(has_value) {
				++i;
				set_password(o, argv[i]);
				std::memset(argv[i], 0, std::strlen(argv[i]));
			}
		} else if(a == "-v6") {
			o.as_v6 = 1;
		} else if(a == "-v4") {
			o.as_v6 = 0;
		} else if(a == "-headless") {
			o.headless = true;
		} else if(a == "-repeat") {
			o.repeat = true;
		} else if(a == "-speed") {
			if(has_value) {
				o.speed = leading_integer(argv[++i]);
				o.speed_given = true;
			}
		} else if(a == "-mod") {
			if(has_value)
				o.mod_files.emplace_back(argv[++i]);
		} else if(a == "-scenario") {
			// The scan goes on with the file name itself, which is looked at as an option too.
			if(has_value)
				o.scenario_files.emplace_back(argv[i + 1]);
		} else if(a == "-validate") {
			o.validate = true;
		}
	}
	return o;
}

} // namespace engine
