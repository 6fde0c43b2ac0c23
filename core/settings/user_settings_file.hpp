// The player's settings file: 479 bytes, little-endian, packed without gaps and without a header,
// read as far as the file reaches and repaired after reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/settings/user_settings.hpp"

namespace sys {
struct state;
}

namespace ui {

inline constexpr size_t user_settings_file_size = 479;
inline constexpr char user_settings_file_name[] = "user_settings.dat";

using user_settings_bytes = std::array<uint8_t, user_settings_file_size>;

// The settings in the file's layout.
user_settings_bytes write_user_settings(sys::user_settings const& settings) noexcept;
// Reads the fields in file order while the bytes hold all of a field (the outliner flags and each
// message array as a whole); the first field that does not fit ends the reading, so it and every
// later one keep what they had. Bytes past the last field are ignored. Answers the bytes read.
size_t read_user_settings(sys::user_settings& settings, uint8_t const* bytes, size_t size) noexcept;
// Brings values a damaged file can hold back into the range the program works with: non-finite
// floats, a scale that would divide by zero, counts and choices beyond their range.
void repair_user_settings(sys::user_settings& settings) noexcept;

// Reads the settings file of the settings folder over the state's settings (defaults stay where
// the file is missing or short), repairs what was read and ends the locale name with a zero. The
// locale is chosen from the name by the start-up's locale step.
void load_user_settings(sys::state& state);
// Writes the state's settings to the settings folder; false when the file could not be written
// (the settings in memory stay as they are).
[[nodiscard]] bool save_user_settings(sys::state const& state);

} // namespace ui
