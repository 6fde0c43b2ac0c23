// Line functions: keys with their markup and variables into boxes, whole lines, flags and names.
#include "text/lines.hpp"

#include <initializer_list>
#include <utility>

#include "core/state.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"

namespace text {

namespace {

// The result is a temporary in every caller. It lives until the end of the full expression, so it
// outlasts the text call that reads it through a const reference.
substitution_map make_map(std::initializer_list<std::pair<variable, substitution>> pairs) {
	substitution_map map;
	for(auto const& [v, value] : pairs)
		map.add(v, value); // a later pair for the same variable replaces an earlier one
	return map;
}

// Opens a box at the indent, writes through `write` and closes the box through the writer.
template<typename Write>
void whole_line(layout_base& writer, int32_t indent, Write&& write) {
	auto box = open_layout_box(writer, indent);
	write(box);
	// The text functions leave their last line open for more text, and this close ends it. It also
	// runs when `write` added nothing, as add_line does for a null key.
	writer.close_box(box);
}

// Each call continues where the last one left the pen, so the icon has to come before the space,
// and the caller's text after both. Kind 0 is the icon for a met condition, kind 1 for one that is
// not.
void condition_prefix(sys::state& state, layout_base& writer, layout_box& box, bool met) {
	add_check_icon_to_box(state, writer, box, met ? 0 : 1);
	add_space_to_box(state, writer, box);
}

} // namespace

void add_key_text_to_box(sys::state& state, layout_base& writer, layout_box& box, dcon::text_key key, substitution_map const& map) {
	// A null key writes nothing, not even a placeholder, and leaves the box as it was.
	if(!key)
		return;
	add_parsed_text_to_box(state, writer, box, state.key_to_localised_text_view(key), map);
}

void add_key_name_text_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string_view name,
	substitution_map const& map) {
	// Without a key the name itself is shown and the map is not used: the caller's values do not
	// appear, and markup signs in the name are shown as written. The chunks get an empty
	// substitution as their source.
	if(auto const key = state.find_key(name); key)
		add_key_text_to_box(state, writer, box, key, map);
	else
		add_unparsed_text_to_box(state, writer, box, name, text_colour::white, substitution{});
}

// The box stays open, so more text can follow on the same line. add_line_with_variable writes the
// same text in a box of its own.
void add_key_name_text_with_variable_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string_view name,
	variable v, substitution value) {
	add_key_name_text_to_box(state, writer, box, name, make_map({ { v, value } }));
}

void add_blank_line(sys::state& state, layout_base& writer, layout_box& box) {
	add_line_break_to_box(state, writer, box);
	// The space goes through the text function because add_space_to_box only moves the pen and
	// makes no chunk, which would leave nothing on this line.
	add_unparsed_text_to_box(state, writer, box, " ", text_colour::white, substitution{});
	add_line_break_to_box(state, writer, box);
}

// The map is empty, so variables in the text get no value here. Successive calls continue the same
// line, as nothing here closes the writer's box.
void add_parsed_text_to_single_line(single_line_layout& writer, sys::state& state, std::string_view text) {
	add_parsed_text_to_box(state, writer, writer.box, text, substitution_map{});
}

void add_line(sys::state& state, layout_base& writer, dcon::text_key key) {
	whole_line(writer, 0, [&](layout_box& box) { add_key_text_to_box(state, writer, box, key); });
}

void add_key_name_line(sys::state& state, layout_base& writer, std::string_view name, int32_t indent) {
	whole_line(writer, indent, [&](layout_box& box) { add_key_name_text_to_box(state, writer, box, name); });
}

void add_condition_line(sys::state& state, layout_base& writer, std::string_view name, bool met, int32_t indent) {
	whole_line(writer, indent, [&](layout_box& box) {
		// The icon is written before the name is looked up, so an unregistered name still shows
		// whether the condition is met.
		condition_prefix(state, writer, box, met);
		add_key_name_text_to_box(state, writer, box, name);
	});
}

void add_condition_line_with_variable(sys::state& state, layout_base& writer, std::string_view name, bool met, variable v,
	substitution value) {
	whole_line(writer, 0, [&](layout_box& box) {
		condition_prefix(state, writer, box, met);
		add_key_name_text_to_box(state, writer, box, name, make_map({ { v, value } }));
	});
}

// The pairs are added in argument order: if v1 and v2 are the same variable, the text shows value2
// in both places.
void add_condition_line_with_two_variables(sys::state& state, layout_base& writer, std::string_view name, bool met,
	variable v1, substitution value1, variable v2, substitution value2) {
	whole_line(writer, 0, [&](layout_box& box) {
		condition_prefix(state, writer, box, met);
		add_key_name_text_to_box(state, writer, box, name, make_map({ { v1, value1 }, { v2, value2 } }));
	});
}

// All three values have the same type, so the compiler does not notice swapped arguments: the
// order is x, n, y.
void add_condition_line_with_x_and_n(sys::state& state, layout_base& writer, std::string_view name, bool met,
	substitution x, substitution n, substitution y) {
	whole_line(writer, 0, [&](layout_box& box) {
		condition_prefix(state, writer, box, met);
		add_key_name_text_to_box(state, writer, box, name,
			make_map({ { variable::x, x }, { variable::n, n }, { variable::y, y } }));
	});
}

void add_line_with_variable(sys::state& state, layout_base& writer, std::string_view name, variable v, substitution value,
	int32_t indent) {
	// The lambda captures the parameters by reference. That holds because whole_line runs it
	// before returning and does not keep it.
	whole_line(writer, indent, [&](layout_box& box) {
		add_key_name_text_to_box(state, writer, box, name, make_map({ { v, value } }));
	});
}

void add_line_with_two_variables(sys::state& state, layout_base& writer, std::string_view name, variable v1,
	substitution value1, variable v2, substitution value2, int32_t indent) {
	whole_line(writer, indent, [&](layout_box& box) {
		add_key_name_text_to_box(state, writer, box, name, make_map({ { v1, value1 }, { v2, value2 } }));
	});
}

void add_line_with_three_variables(sys::state& state, layout_base& writer, std::string_view name, variable v1,
	substitution value1, variable v2, substitution value2, variable v3, substitution value3, int32_t indent) {
	whole_line(writer, indent, [&](layout_box& box) {
		add_key_name_text_to_box(state, writer, box, name, make_map({ { v1, value1 }, { v2, value2 }, { v3, value3 } }));
	});
}

void add_line_with_four_variables(sys::state& state, layout_base& writer, std::string_view name, variable v1,
	substitution value1, variable v2, substitution value2, variable v3, substitution value3, variable v4,
	substitution value4) {
	whole_line(writer, 0, [&](layout_box& box) {
		add_key_name_text_to_box(state, writer, box, name,
			make_map({ { v1, value1 }, { v2, value2 }, { v3, value3 }, { v4, value4 } }));
	});
}

void add_nation_flag_and_name_line(sys::state& state, dcon::nation_id nation, layout_base& writer) {
	whole_line(writer, 15, [&](layout_box& box) {
		// A null nation is not looked up in the container. It ends with a null identity, like a
		// nation that has none, and both cases then take the rebels' flag.
		auto identity = nation ? state.container.identity_holder_of_nation(nation) : dcon::national_identity_id{};
		if(!identity)
			identity = state.national_definitions.rebel_id;
		add_flag_icon_to_box(state, writer, box, identity);
		add_space_to_box(state, writer, box);
		// The name comes from the nation and not from the identity chosen above, so the fallback
		// to the rebels changes the flag only.
		add_key_text_to_box(state, writer, box, get_name(state, nation));
	});
}

} // namespace text
