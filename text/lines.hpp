// Line functions for tooltips, descriptions and window texts: a key's localised text (with its
// markup and a few variables) into a box the caller keeps open, or as a whole line in a box of its
// own, perhaps behind a check icon; blank lines, a nation's flag and name, and single-line labels.
// A key name that is not registered is written as it is, in white, so a missing text shows its key.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "text/layout.hpp"
#include "text/substitutions.hpp"
#include "text/variable_names.hpp"

namespace sys {
struct state;
}

namespace text {

// Into an open box.
void add_key_text_to_box(sys::state& state, layout_base& writer, layout_box& box, dcon::text_key key,
	substitution_map const& map = {});
void add_key_name_text_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string_view name,
	substitution_map const& map = {});
void add_key_name_text_with_variable_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string_view name,
	variable v, substitution value);
// Ends the line, then writes a line holding one space and ends it too: an empty line of full height.
void add_blank_line(sys::state& state, layout_base& writer, layout_box& box);
// Text with markup into a single-line layout's own box, which stays open.
void add_parsed_text_to_single_line(single_line_layout& writer, sys::state& state, std::string_view text);

// Whole lines: a box of their own, opened at the indent and closed through the writer.
void add_line(sys::state& state, layout_base& writer, dcon::text_key key);
void add_key_name_line(sys::state& state, layout_base& writer, std::string_view name, int32_t indent = 0);
// A check icon (met: the icon of "@(T)", else of "@(F)"), a space, then the text.
void add_condition_line(sys::state& state, layout_base& writer, std::string_view name, bool met, int32_t indent = 0);
void add_condition_line_with_variable(sys::state& state, layout_base& writer, std::string_view name, bool met, variable v,
	substitution value);
void add_condition_line_with_two_variables(sys::state& state, layout_base& writer, std::string_view name, bool met,
	variable v1, substitution value1, variable v2, substitution value2);
// The variables x, n and y.
void add_condition_line_with_x_and_n(sys::state& state, layout_base& writer, std::string_view name, bool met,
	substitution x, substitution n, substitution y);
void add_line_with_variable(sys::state& state, layout_base& writer, std::string_view name, variable v, substitution value,
	int32_t indent = 0);
void add_line_with_two_variables(sys::state& state, layout_base& writer, std::string_view name, variable v1,
	substitution value1, variable v2, substitution value2, int32_t indent = 0);
void add_line_with_three_variables(sys::state& state, layout_base& writer, std::string_view name, variable v1,
	substitution value1, variable v2, substitution value2, variable v3, substitution value3, int32_t indent = 0);
void add_line_with_four_variables(sys::state& state, layout_base& writer, std::string_view name, variable v1,
	substitution value1, variable v2, substitution value2, variable v3, substitution value3, variable v4,
	substitution value4);
// At indent 15: the flag of the nation's identity (the rebels' for a nation without one), a space,
// and the nation's name.
void add_nation_flag_and_name_line(sys::state& state, dcon::nation_id nation, layout_base& writer);

} // namespace text
