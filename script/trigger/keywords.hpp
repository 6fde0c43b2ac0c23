// Compiling one condition keyword from its row of the keyword table.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/values.hpp"
#include "script/keyword_forms.hpp"

namespace parsers {
struct trigger_building_context;
struct scenario_building_context;
} // namespace parsers

namespace trigger::keywords {

struct row;
using keyword_forms::names;
using keyword_forms::resolve_name;

// The value as the key's reader gave it; the text is always the token's own.
struct keyword_value {
	std::string_view text;
	float number = 0.0f;
	int32_t integer = 0;
	bool yes = false;
};

// Appends the test of one keyword (or nothing, or the never-true placeholder) and its reports.
void compile_keyword(row const& r, parsers::association_type a, keyword_value const& v, parsers::error_handler& err,
	int32_t line, parsers::trigger_building_context& context);

} // namespace trigger::keywords
