// The game's tunable constants: one flat record of floats, its keys and lookup by key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sys {

inline constexpr size_t define_count = 689;

// The position of a value is its identity: the scenario file stores the record whole.
struct defines {
#define BRAMO_DEFINE(key, value) float key = value##f;
#include "core/defines/defines_table.inc"
#undef BRAMO_DEFINE
};
static_assert(sizeof(defines) == define_count * sizeof(float));

// The key of the define at a position (lower case, as the defines files spell it).
std::string_view define_key(size_t position);
// The position of a key, matched ignoring ASCII letter case. The "se_" spelling of the four
// "zv_" keys finds the same define as the "zv_" key.
std::optional<size_t> find_define(std::string_view key);

float& define_at(defines& d, size_t position);
float define_at(defines const& d, size_t position);

} // namespace sys
