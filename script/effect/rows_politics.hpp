// Effect rows: political and population block effects.
#pragma once
#include <tuple>

#include "parsing/text/block_parser.hpp"
#include "script/effect/handlers_nations.hpp"
#include "script/effect/keyword_table.hpp"

namespace effect::keywords {

// No key here takes a plain value. The type is written out because std::to_array cannot build an
// array of length zero.
inline constexpr auto politics_rows = std::array<row, 0>{};

// Each entry pairs a parser with the function that compiles its result. The two scaled keys share
// parse_scaled_effect, so the compile function alone separates consciousness from militancy, and a
// change to the parser reaches both.
inline constexpr auto politics_block_keys = std::make_tuple(
	parsers::group<&parsers::parse_move_issue_percentage_effect, &parsers::compile_effect_move_issue_percentage>(
		"move_issue_percentage"),
	parsers::group<&parsers::parse_scaled_effect, &parsers::compile_effect_scaled_consciousness>("scaled_consciousness"),
	parsers::group<&parsers::parse_scaled_effect, &parsers::compile_effect_scaled_militancy>("scaled_militancy"),
	parsers::group<&parsers::parse_dominant_issue_effect, &parsers::compile_effect_dominant_issue>("dominant_issue"),
	parsers::group<&parsers::parse_party_loyalty_effect, &parsers::compile_effect_party_loyalty>("party_loyalty"),
	parsers::group<&parsers::parse_upper_house_effect, &parsers::compile_effect_upper_house>("upper_house"),
	parsers::group<&parsers::parse_ideology_effect, &parsers::compile_effect_ideology>("ideology"));

} // namespace effect::keywords
