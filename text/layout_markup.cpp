// Localised text with its markup into a box: each run of the markup reader through the plain-text
// writer, icons and line breaks; and single values.
#include "text/layout_text.hpp"

#include "core/state.hpp"
#include "text/markup.hpp"

namespace text {

void add_substitution_to_box(sys::state& state, layout_base& writer, layout_box& box, substitution const& value, text_colour colour) {
	auto const text = substitution_to_string(state, value);
	add_unparsed_text_to_box(state, writer, box, text, colour, value);
}

void add_parsed_text_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string_view text,
	substitution_map const& map) {
	read_markup(state, text, map, writer.parameters.default_colour, markup_options{}, [&](markup_run const& r) {
		switch(r.kind) {
		case markup_run_kind::text:
			add_unparsed_text_to_box(state, writer, box, r.text, r.colour, substitution{});
			break;
		case markup_run_kind::value:
			add_substitution_to_box(state, writer, box, r.source, r.colour);
			break;
		case markup_run_kind::line_break:
			add_line_break_to_box(state, writer, box);
			break;
		case markup_run_kind::icon:
			if(auto const* check = std::get_if<check_icon>(&r.source))
				add_check_icon_to_box(state, writer, box, check->kind);
			else if(auto const* flag = std::get_if<flag_icon>(&r.source))
				add_flag_icon_to_box(state, writer, box, flag->identity);
			break;
		}
	});
}

} // namespace text
