// Fuzz target: scenario and save file layouts (headers, mod path, compressed sections).
#include <cstddef>
#include <cstdint>

#include "serialization/file_headers.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	sys::scenario_file_parts parts;
	sys::parse_scenario_file(data, size, parts);
	sys::parse_scenario_file(data, size, parts, sys::scenario_sections::save_only);
	sys::read_scenario_header(data, size);
	sys::save_header h;
	sys::parse_save_header(data, size, h);
	std::vector<uint8_t> section;
	sys::parse_save_file(data, size, h.checksum, h, section);
	return 0;
}
