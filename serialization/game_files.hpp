// Scenario files, save files with autosave slots and bookmark saves, and the out-of-sync and debug dumps.
#pragma once
#include <cstdint>
#include <string>

#include "platform/native_string.hpp"
#include "serialization/file_names.hpp"

namespace sys {

struct state;

// Writes the state's scenario file into the scenarios folder (atomically: the previous file of
// that name stays until the new one is complete) and sets the state's checksum, timestamp and
// count. False when the file could not be written.
bool write_scenario_file(state& s, native_string const& name, uint32_t count);

// Loads a scenario file. The whole file is checked and decompressed before the state is touched;
// false for a missing, short, malformed or refused file.
bool read_scenario_file(state& s, native_string const& name);

// Reloads only the starting game (the save section) of a scenario file whose checksum equals the
// loaded scenario's.
bool read_scenario_save_section(state& s, native_string const& name);

// Writes a save file of the given kind into the saved games folder; an autosave advances the slot.
// False when nothing was written (the previous file of that name is kept).
bool write_save_file(state& s, save_kind kind, std::string const& name);

// Loads a save file of the loaded scenario; checked and decompressed before the state is touched.
bool read_save_file(state& s, native_string const& name);

// The slot after the newest of the autosaves 0 to 15 (slot 0 when there is none).
uint32_t first_autosave_slot();

// "save.bin" and "all_save.bin"; "scen.bin" and "all_scen.bin"; "unsaved.bin" in the oos folder.
bool write_out_of_sync_dump(state& s);
bool write_scenario_dump(state& s);
bool write_unsaved_dump(state& s);

} // namespace sys
