// The generator's outputs.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "bits_table.hpp"
#include "tools/schema_reader/schema_reader.hpp"

namespace stream_gen {

bool emit_masks(std::vector<bit_row> const& rows, std::string const& path);

// The record catalogue of the container; `caps` holds the largest width accepted for each array
// key that the container does not count itself.
bool emit_catalogue(schema::table const& t, std::vector<bit_row> const& rows, std::map<std::string, uint32_t> const& caps,
	std::string const& path, std::vector<std::string>& errors);

} // namespace stream_gen
