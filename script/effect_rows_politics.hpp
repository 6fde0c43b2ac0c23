// Effect rows: political and population block effects.
#pragma once
#include <tuple>

#include "script/effect_keyword_table.hpp"

namespace effect::keywords {

inline constexpr auto politics_rows = std::array<row, 0>{};

inline constexpr auto politics_block_keys = std::tuple<>{};

} // namespace effect::keywords
