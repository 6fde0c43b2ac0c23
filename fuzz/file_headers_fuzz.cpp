// Fuzz target: scenario and save file layouts (headers, mod path, compressed sections).
#include <cstddef>
#include <cstdint>

#include "serialization/file_headers.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	sys::scenario_file_parts parts;
	bool const whole = sys::parse_scenario_file(data, size, parts);
	sys::scenario_file_parts save_only;
	bool const save = sys::parse_scenario_file(data, size, save_only, sys::scenario_sections::save_only);
	// Skipping the scenario section reads no less than reading it.
	if(whole && (!save || save_only.save_section != parts.save_section || save_only.mod_path_utf16le != parts.mod_path_utf16le))
		__builtin_trap();
	sys::read_scenario_header(data, size);

	sys::save_header h;
	bool const header = sys::parse_save_header(data, size, h);
	std::vector<uint8_t> section;
	sys::save_header again;
	if(sys::parse_save_file(data, size, h.checksum, again, section) && !header)
		__builtin_trap(); // a whole save file whose header alone is refused
	return 0;
}
