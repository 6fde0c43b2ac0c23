// Effect rows: alliances, access, vassals, releases and tag changes.
#pragma once
#include <tuple>

#include "script/effect_keyword_table.hpp"

namespace effect::keywords {

inline constexpr auto nations_rows = std::array<row, 0>{};

inline constexpr auto nations_block_keys = std::tuple<>{};

} // namespace effect::keywords
