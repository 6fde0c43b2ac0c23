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
// refused (scenario mask, widths bounded by their keys). `record_stream`, when given, receives
// where the record stream part begins. A refused section leaves the state partly read: callers
// read into a scratch state first (copy_reading_context).
[[nodiscard]] bool read_scenario_section(uint8_t const* begin, uint8_t const* end, state& s,
	uint8_t const** record_stream = nullptr);

section_sizes sizeof_save_section(state& s);
uint8_t* write_save_section(uint8_t* buffer, state& s);
// As read_scenario_section, under the save mask, with array widths equal to those the loaded
// scenario gives.
[[nodiscard]] bool read_save_section(uint8_t const* begin, uint8_t const* end, state& s);

// Gives `scratch` what decides whether `from` accepts a section: the scenario members and the
// row count of every kind. Whether a section is accepted depends on nothing else in the state
// (the reader refuses by the bytes, by row counts and by widths that the scenario members give),
// so a section that `scratch` accepts, `from` accepts too. The rest of `scratch` is left as it was.
void copy_reading_context(state& from, state& scratch);

// The width of arrays keyed by a counted key (unit types, crimes, demographic keys, flags, variables,
// party issues) as the key's count function gives it; ~0u for a key the catalogue does not hold.
uint32_t counted_array_width(state const& s, uint16_t counted_key);

// The record stream under one mask, written whole.
std::vector<uint8_t> write_record_stream(state const& s, dcon::property_mask const& mask);

} // namespace sys
