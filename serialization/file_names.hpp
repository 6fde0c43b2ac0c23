// Names of scenario files, save files and autosave slots.
#pragma once
#include <cstdint>
#include <string>

namespace sys {

enum class save_kind : uint8_t { normal = 0, autosave = 1, bookmark = 2 };

inline constexpr uint32_t autosave_slot_count = 16;

// 16 letters: each 4-bit group of the value, most significant first, as 'a' + group.
std::string timestamp_to_letters(uint64_t value);

// The first bookmark's scenario: the time in upper-case hexadecimal digits, least significant
// digit first, then "-" and n, then ".bin".
std::string scenario_file_name(uint64_t timestamp, uint32_t n);
// The development start's scenario, named by what it was built from (a digest of the content
// stamp): "development_test_file-", 16 letters of the value, ".bin".
inline constexpr char development_scenario_file_prefix[] = "development_test_file-";
std::string development_scenario_file_name(uint64_t content_digest);

// The three letters of a 24-bit tag code (first letter in bits 16 to 23); a character that is
// not a letter or digit becomes '_'.
std::string tag_letters(uint32_t identifying_int);

// letters-TAG-y-m-d.bin, autosave_<slot>.bin, bookmark_letters-y-m-d.bin.
std::string save_file_name(save_kind kind, uint64_t timestamp, std::string const& tag, int32_t year, uint32_t month,
	uint32_t day, uint32_t autosave_slot);

// The name with "-" and n put before its ".bin" (n = 0: the name itself), for a name already taken.
std::string numbered_file_name(std::string const& name, uint32_t n);

} // namespace sys
