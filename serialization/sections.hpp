// Scenario and save sections: sys::state members followed by the container's record stream.
#pragma once
#include <cstdint>
#include <vector>

#include "serialization/property_mask.hpp"

namespace sys {

struct state;

struct section_sizes {
	uint64_t total = 0;
	uint64_t members = 0; // the record stream is the rest
};

section_sizes sizeof_scenario_section(state& s);
// Writes the section into a buffer of sizeof_scenario_section bytes; returns the end.
uint8_t* write_scenario_section(uint8_t* buffer, state& s);
// Reads a whole scenario section; false when a member runs past the end or the record stream is
// refused (scenario mask, widths bounded by their keys).
bool read_scenario_section(uint8_t const* begin, uint8_t const* end, state& s);

section_sizes sizeof_save_section(state& s);
uint8_t* write_save_section(uint8_t* buffer, state& s);
// As read_scenario_section, under the save mask, with array widths equal to those the loaded
// scenario gives.
bool read_save_section(uint8_t const* begin, uint8_t const* end, state& s);

// The record stream under one mask, written whole.
std::vector<uint8_t> write_record_stream(state const& s, dcon::property_mask const& mask);

} // namespace sys
