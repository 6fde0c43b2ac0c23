// The console's commands that only print: the container's row counts by area, the game's seed and
// world-war switches, the player's province count, the colour codes, and the variables and flags.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/line_sink.hpp"

namespace sys {
struct state;
}

namespace console {

// The areas of `stats`.
enum stats_section : uint8_t {
	stats_demographics = 1, stats_diplomacy = 2, stats_economy = 4, stats_events = 8, stats_military = 16,
	stats_technology = 32, stats_politics = 64, stats_all = 127,
};
// The area a word picks by its first letters ("de" demographics, other "d" diplomacy, "ec" economy,
// other "e" events, "m", "t", "p", "a"); 0 for any other word.
[[nodiscard]] uint8_t stats_section_of(std::string_view word) noexcept;

// `stats` with its word, or its three help lines when it has none.
void write_stats(sys::state const& state, line_sink& out, std::string_view const* word);
void write_game_information(sys::state const& state, line_sink& out);        // gi
void write_ai_eligibility(sys::state const& state, line_sink& out);          // aiel
void write_colour_codes(line_sink& out);                                     // colour
void write_national_variables(sys::state const& state, line_sink& out);      // lnv
void write_national_flags(sys::state const& state, line_sink& out);          // lnf
void write_global_flags(sys::state const& state, line_sink& out);            // lgv
void write_all_variables_and_flags(sys::state const& state, line_sink& out); // laf

} // namespace console
