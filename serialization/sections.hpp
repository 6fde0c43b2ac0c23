// Scenario and save sections: sys::state members followed by the container's record stream.
#pragma once
#include <cstdint>
#include <vector>

#include "serialization/compressed_section.hpp"
#include "serialization/property_mask.hpp"
#include "serialization/record_stream.hpp"

namespace sys {

struct state;

struct section_sizes {
	uint64_t total = 0;
	uint64_t members = 0; // the record stream is the rest
};

section_sizes sizeof_scenario_section(state& s);
// Writes the section into a buffer of sizeof_scenario_section bytes; returns the end.
uint8_t* write_scenario_section(uint8_t* buffer, state& s);
// Reads a whole scenario section; false when a member runs past the end, a list holds more entries
// than its ids allow, or the record stream is refused (scenario mask, widths bounded by their
// keys). `record_stream`, when given, receives where the record stream part begins, and `read`
// gains the bits of the records read. A refused section leaves the state partly read: callers read
// into a scratch state first, which holds the row counts of the state (copy_row_counts) and, for a
// save section, its scenario members (lent by lend_scenario_only_members).
[[nodiscard]] bool read_scenario_section(uint8_t const* begin, uint8_t const* end, state& s,
	uint8_t const** record_stream = nullptr, dcon::property_mask* read = nullptr);

section_sizes sizeof_save_section(state& s);
uint8_t* write_save_section(uint8_t* buffer, state& s);
// As read_scenario_section, under the save mask, with array widths equal to those the loaded
// scenario gives.
[[nodiscard]] bool read_save_section(uint8_t const* begin, uint8_t const* end, state& s,
	uint8_t const** record_stream = nullptr, dcon::property_mask* read = nullptr);

// Sections that a scratch state accepted reach the state without a second read: the records whose
// bits are in `read` move over from the scratch state's container, and the members by the swaps
// below. The two states must hold the same row counts except where `read` holds a "$size" bit
// (copy_row_counts before the read). False only when a relationship could not be rebuilt.
[[nodiscard]] bool move_read_records(state& scratch, state& s, dcon::property_mask const& read);

// Gives `scratch` the row count of every kind in `from`. Whether a section is accepted depends
// only on the bytes, the row counts and, for a save, the scenario members (which give the widths),
// so a section that `scratch` accepts with these, `from` accepts too.
void copy_row_counts(state& from, state& scratch);

// Swap members between two states: those of both sections, those of the save section, and those
// of the scenario section that the save section does not also hold (a few flags are in both).
void swap_section_members(state& a, state& b);
void swap_save_members(state& a, state& b);
void swap_scenario_only_members(state& a, state& b);
// As swap_scenario_only_members for a lend, but the text-key sets stay where they are and are not
// rebuilt: a second call swaps the same members back and leaves both states exactly as they were.
// In between, each state's key buffer holds the other's keys under its own set, so nothing may look
// a key up in either state until the members are given back; reading a save section into the
// borrowing state and checking its contents look up none.
void lend_scenario_only_members(state& a, state& b);

// The width of arrays keyed by a counted key (unit types, crimes, demographic keys, flags, variables,
// party issues) as the key's count function gives it; ~0u for a key the catalogue does not hold.
uint32_t counted_array_width(state const& s, uint16_t counted_key);

// The save section's members that every machine of a game holds alike (all but the local nation
// and the local player's histories: date, seed, crisis, pending and scheduled events, requests, ...),
// in the bytes the save writes for them, into `out`.
void write_shared_save_members(state const& s, std::vector<uint8_t>& out);

// The longest record header a section may hold: the size and three names. The catalogue's names
// are far shorter; a header running longer marks a section that no writer made.
inline constexpr size_t max_record_header_bytes = 1024;

// Follows a section's layout over its first bytes while it is decompressed, so that a section
// which can only be refused is refused before the rest of it is produced (a small file can state a
// section of gigabytes). It refuses only what the full read refuses as well: a members count that
// needs more bytes than the whole section holds or, for a list its ids bound (crimes, unit types,
// issues, flags, the condition, effect and value modifier tables, sprites, textures, unit models,
// canals, great powers), more entries than those ids allow; a record whose data runs past the
// section's end; more than max_passed_over_records records of kinds the catalogue does not know (a
// section of zeros is one of empty records); a record longer than its kind's rows can hold
// (dcon::stream::limit_of_record); passed-over records holding more than the reader lets them
// (dcon::stream::passed_over_tally); a record the reader reads given twice; besides, a record
// header longer than max_record_header_bytes, which no writer makes.
struct section_scan {
	state const& walked; // the members' walk runs over this state's members, reading none of them
	bool scenario = false;
	uint64_t stated_size = 0; // the section's size as its file states it
	bool members_done = false;
	uint64_t next_record = 0;
	uint32_t unknown_records = 0;
	// Each kind's rows as the section's "$size" records state them (~0u until then: its capacity);
	// a record longer than those rows can hold is refused as its header arrives.
	std::vector<uint32_t> declared_rows = {};
	// The data of the records the reader will pass over, held to the same budget as the reader
	// holds them (at rows no fewer than it has): a record past it is refused as its header arrives.
	dcon::stream::passed_over_tally passed_over = {};
	// The records the reader reads, each of which a section holds once.
	dcon::property_mask read_once = {};
	// Finds each header's kind and record from where the last one was found.
	dcon::stream::record_finder finder = {};

	// Called with every byte produced so far (each time more arrived); false once the section can
	// no longer be accepted.
	[[nodiscard]] bool consistent_so_far(uint8_t const* data, size_t produced);
	// The check read_compressed_section runs with this scan.
	section_check check() {
		return section_check{ [](void* user, uint8_t const* data, size_t produced, uint64_t stated) {
			auto& scan = *static_cast<section_scan*>(user);
			scan.stated_size = stated;
			return scan.consistent_so_far(data, produced);
		}, this };
	}
};

// The record stream under one mask, written whole.
std::vector<uint8_t> write_record_stream(state const& s, dcon::property_mask const& mask);

} // namespace sys
