// Whole-file reading and atomic replacing writes for scenario, save and dump files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sys {

// A plain file name: not empty, no folder separator, not "." or "..", no control character.
bool is_plain_file_name(std::string const& name);

// Writes the bytes to folder/name through a temporary file in the same folder that is renamed
// over the target only when everything was written and flushed; on failure the previous file
// is left as it was and false is returned. Creates the folder when missing.
bool write_file_replacing(std::filesystem::path const& folder, std::string const& name, uint8_t const* data, size_t size);

// Reads folder/name whole; false when it is missing, unreadable or not a plain name.
bool read_whole_file(std::filesystem::path const& folder, std::string const& name, std::vector<uint8_t>& out);

} // namespace sys
