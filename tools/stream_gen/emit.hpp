// The generator's outputs.
#pragma once
#include <string>
#include <vector>

#include "bits_table.hpp"

namespace stream_gen {

bool emit_masks(std::vector<bit_row> const& rows, std::string const& path);

} // namespace stream_gen
