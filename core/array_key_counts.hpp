// The count functions of the array keys that are neither a kind nor a fixed width (core/schema/keys.txt):
// each gives the width of every array keyed by its key.
#pragma once
#include <cstdint>

namespace sys {

struct state;

uint32_t unit_type_count(state const& s);
uint32_t crime_count(state const& s);
// The demographic rows before the per-definition ones (totals, needs and militancy by strata).
inline constexpr uint32_t fixed_demographic_key_count = 23;
// The fixed sums, then per pop type (size and employed size), culture, ideology, issue option and religion.
uint32_t demographic_key_count(state const& s);
// One per ideology, then one per issue option.
uint32_t pop_demographic_key_count(state const& s);
uint32_t national_flag_count(state const& s);
uint32_t national_variable_count(state const& s);
uint32_t province_flag_count(state const& s);
// Party positions are kept for the issues up to the last party issue (the party issues come first).
uint32_t party_issue_width(state const& s);
uint32_t issue_option_count(state const& s);

} // namespace sys
