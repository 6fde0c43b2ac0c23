// Scenario files, save files with autosave slots and bookmark saves, and the out-of-sync and debug dumps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/native_string.hpp"
#include "serialization/file_names.hpp"
#include "serialization/property_mask.hpp"

namespace sys {

struct state;

// The bytes of the state's scenario file, stamped with `timestamp`; sets the state's checksum,
// timestamp and count. False when a section could not be compressed.
[[nodiscard]] bool make_scenario_file(state& s, uint32_t count, uint64_t timestamp, std::vector<uint8_t>& out);

// Writes the state's scenario file into the scenarios folder (atomically: the previous file of
// that name stays until the new one is complete) and sets the state's checksum, timestamp and
// count. False when the file could not be written.
[[nodiscard]] bool write_scenario_file(state& s, native_string const& name, uint32_t count);

// Loads a scenario file: false for a missing, short, malformed or damaged file (a record stream
// that does not match the stored digest, a section that fails its frame checksum) or one whose
// sections are refused; such a file leaves the state untouched. On success the game seed is
// drawn afresh. The file is read into a scratch state first (one kept from the first read on).
[[nodiscard]] bool read_scenario_file(state& s, native_string const& name);
// The same over the bytes of a file. Every part is read into `scratch` (any other state, whose
// contents are overwritten) before the state itself is read.
[[nodiscard]] bool read_scenario_file(state& s, uint8_t const* data, size_t size, native_string const& name,
	state& scratch);

// Reloads only the starting game (the save section) of a scenario file whose checksum equals the
// loaded scenario's; a refused file leaves the state untouched.
[[nodiscard]] bool read_scenario_save_section(state& s, native_string const& name);

// The bytes of a save file of the state, stamped with `timestamp`.
[[nodiscard]] bool make_save_file(state& s, std::string const& name, uint64_t timestamp, std::vector<uint8_t>& out);

// Writes a save file of the given kind into the saved games folder; an autosave advances the slot.
// False when nothing was written (the previous file of that name is kept).
[[nodiscard]] bool write_save_file(state& s, save_kind kind, std::string const& name);
// What a save wrote: the file's name, and for a save that wrote nothing why (an error number of the
// write, or cannot_make_save when the file's bytes could not be made).
struct save_outcome {
	static constexpr int32_t cannot_make_save = -1;
	native_string file_name;
	int32_t error = 0;
};
[[nodiscard]] bool write_save_file(state& s, save_kind kind, std::string const& name, save_outcome& outcome);
// The reason of a failed save in words.
[[nodiscard]] std::string save_failure_reason(int32_t error);

// Loads a save file of the loaded scenario; a refused file leaves the state untouched.
[[nodiscard]] bool read_save_file(state& s, native_string const& name);
// The same over the bytes of a file, read into `scratch` first as read_scenario_file does.
[[nodiscard]] bool read_save_file(state& s, uint8_t const* data, size_t size, native_string const& name,
	state& scratch);

// The one acceptance check of a save section, whatever brought it (a save file, a scenario's
// start, a host's stream, a machine's reload from itself): the section is read into `scratch`,
// which borrows the state's scenario members for the read (they give the widths the section must
// have, and the stores its keys must name), then its bytecode stores and raw records are checked.
// True when all of it is accepted; `read` receives the bits of the records read. The state itself
// is not changed; the reason for a refusal goes to the error output.
[[nodiscard]] bool accept_save_section(state& s, state& scratch, uint8_t const* section, size_t size,
	dcon::property_mask& read);
// A section accept_save_section accepted reaches the state: its records moved over from `scratch`,
// its members swapped in.
void apply_accepted_save(state& s, state& scratch, dcon::property_mask const& read);

// The slot after the newest of the autosaves 0 to 15 (slot 0 when there is none).
uint32_t first_autosave_slot();

// "save.bin" and "all_save.bin"; "scen.bin" and "all_scen.bin"; "unsaved.bin" in the oos folder.
[[nodiscard]] bool write_out_of_sync_dump(state& s);
[[nodiscard]] bool write_scenario_dump(state& s);
[[nodiscard]] bool write_unsaved_dump(state& s);

} // namespace sys
