// Effect rows: cores, controllers, secession, annexation and inheritance.
#pragma once
#include <tuple>

#include "script/effect_keyword_table.hpp"

namespace effect::keywords {

inline constexpr auto cores_rows = std::array<row, 0>{};

inline constexpr auto cores_block_keys = std::tuple<>{};

} // namespace effect::keywords
