// Effect rows: casus belli, war goals, wars, peace, relations and influence.
#pragma once
#include <tuple>

#include "script/effect_keyword_table.hpp"

namespace effect::keywords {

inline constexpr auto war_rows = std::array<row, 0>{};

inline constexpr auto war_block_keys = std::tuple<>{};

} // namespace effect::keywords
