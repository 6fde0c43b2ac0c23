// The one effect keyword table: the rows of every topic file, concatenated, and the block-form
// keys of every topic file (see effect/keyword_table.hpp for how a file adds keys).
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>

#include "script/effect/keyword_table.hpp"
#include "script/effect/rows_cores.hpp"
#include "script/effect/rows_events.hpp"
#include "script/effect/rows_nations.hpp"
#include "script/effect/rows_objects.hpp"
#include "script/effect/rows_politics.hpp"
#include "script/effect/rows_province.hpp"
#include "script/effect/rows_values.hpp"
#include "script/effect/rows_war.hpp"

namespace effect::keywords {

namespace detail {
template<size_t... N>
constexpr auto concatenate(std::array<row, N> const&... parts) {
	std::array<row, (N + ... + 0)> r{};
	size_t i = 0;
	((std::copy(parts.begin(), parts.end(), r.begin() + i), i += N), ...);
	return r;
}
} // namespace detail

inline constexpr auto keyword_rows = detail::concatenate(values_rows, province_rows, objects_rows, events_rows, nations_rows,
	cores_rows, war_rows, politics_rows);
inline constexpr size_t keyword_row_count = keyword_rows.size();

inline constexpr auto block_keys = std::tuple_cat(values_block_keys, province_block_keys, objects_block_keys, events_block_keys,
	nations_block_keys, cores_block_keys, war_block_keys, politics_block_keys);

// The row of a handler name; keyword_row_count when there is none.
constexpr size_t row_of(std::string_view handler) noexcept {
	for(size_t i = 0; i < keyword_row_count; ++i)
		if(keyword_rows[i].key == handler)
			return i;
	return keyword_row_count;
}

} // namespace effect::keywords
