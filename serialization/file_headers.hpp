// Headers of scenario and save files, and the checked parsing of both file layouts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "serialization/checksum.hpp"
#include "serialization/compressed_section.hpp"

namespace sys {

inline constexpr uint32_t scenario_file_version = 189;
inline constexpr uint32_t save_file_version = 54;

struct scenario_header {
	uint32_t version = scenario_file_version;
	uint32_t count = 0;
	uint64_t timestamp = 0;
	checksum_key checksum;
};
static_assert(sizeof(scenario_header) == 80);

struct save_header {
	uint32_t version = save_file_version;
	uint32_t count = 0;
	uint64_t timestamp = 0;
	checksum_key checksum;
	uint16_t tag = 0;
	uint8_t government = 0;
	uint8_t reserved = 0;
	uint32_t date = 0;
	char name[32] = {};
};
static_assert(sizeof(save_header) == 120);

// Header and mod path of a scenario file, without its sections.
struct scenario_list_entry {
	std::string mod_path_utf16le; // two bytes per code unit
	uint64_t timestamp = 0;
	uint32_t count = 0;
};

// The parts of a scenario file: [u32 80][header][u32 n][n UTF-16 units][section][section].
struct scenario_file_parts {
	scenario_header header;
	std::string mod_path_utf16le;
	std::vector<uint8_t> scenario_section; // raw, decompressed
	std::vector<uint8_t> save_section;     // raw, decompressed
};

enum class scenario_sections : uint8_t { both, save_only };

// Lays out a whole scenario file; false when a section could not be compressed.
[[nodiscard]] bool build_scenario_file(scenario_header const& header, std::string const& mod_path_utf16le,
	uint8_t const* scenario_section, uint64_t scenario_size, uint8_t const* save_section, uint64_t save_size,
	std::vector<uint8_t>& out);

// Parses a scenario file. Every read is checked against the file size: a file of 84 bytes or
// less, another version, a stated header length, mod path or section that runs past the end,
// or a section that does not decompress to exactly its stated size gives false. With
// save_only the scenario section is skipped by its stated size. The checks, when given, follow
// each section while it is decompressed (read_compressed_section).
[[nodiscard]] bool parse_scenario_file(uint8_t const* data, size_t size, scenario_file_parts& out,
	scenario_sections which = scenario_sections::both, section_check const* scenario_check = nullptr,
	section_check const* save_check = nullptr);

// The header-only reading of the scenario list: an empty entry for a file under 85 bytes or of
// another version; the mod path only when its length, its text and 4 more bytes are there.
scenario_list_entry read_scenario_header(uint8_t const* data, size_t size);

// Save file: [u32 120][header][section].
[[nodiscard]] bool build_save_file(save_header const& header, uint8_t const* save_section, uint64_t save_size, std::vector<uint8_t>& out);

// Header of a save file (min(L, 120) bytes into a zeroed header); false for a file of 124 bytes
// or less, another version, or a stated header length past the end.
[[nodiscard]] bool parse_save_header(uint8_t const* data, size_t size, save_header& out);
// The same answer from the file's first bytes and its size: save_header_start_bytes of them are all
// it reads (a list of saves reads no more of each file).
inline constexpr size_t save_header_start_bytes = 4 + sizeof(save_header);
[[nodiscard]] bool parse_save_header_start(uint8_t const* start, size_t start_size, uint64_t file_size, save_header& out);

// Header and decompressed section; false as parse_save_header, or when the checksum differs
// from `scenario_checksum`, or the section is not exactly its stated size.
[[nodiscard]] bool parse_save_file(uint8_t const* data, size_t size, checksum_key const& scenario_checksum, save_header& header,
	std::vector<uint8_t>& save_section, section_check const* check = nullptr);

// The save name field: the first min(length, 31) bytes, zero to 32 bytes.
void set_save_name(save_header& h, std::string const& name);

} // namespace sys
