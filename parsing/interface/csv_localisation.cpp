// Localisation CSV lines: field splitting and the two line readers.
#include "parsing/interface/csv_localisation.hpp"

#include "parsing/text/byte_order_mark.hpp"
#include "parsing/text/csv_lines.hpp"

namespace parsers {

char const* split_localisation_fields(char const* pos, char const* end, localisation_fields& fields) noexcept {
	return split_csv_fields(pos, end, fields);
}

namespace {

std::string_view kept_text(localisation_fields const& fields, localisation_line_context const& context) noexcept {
	int32_t column = context.column ? *context.column : 0;
	if(column < 1 || column >= localisation_field_count)
		return std::string_view();
	return fields[size_t(column)];
}

} // namespace

char const* split_localisation_line_utf8(char const* pos, char const* end, localisation_line_context& context) {
	localisation_fields fields;
	auto stop = split_localisation_fields(skip_byte_order_mark(pos, end), end, fields);
	auto key = context.state.add_key_utf8(fields[0]);
	auto offset = context.state.add_locale_data_utf8(kept_text(fields, context));
	context.state.set_localised_text(key, offset);
	return csv_advance_to_next_line(stop, end);
}

char const* split_localisation_line_1252(char const* pos, char const* end, localisation_line_context& context) {
	localisation_fields fields;
	auto stop = split_localisation_fields(skip_byte_order_mark(pos, end), end, fields);
	auto key = context.state.add_key_win1252(fields[0]);
	auto offset = context.state.add_locale_data_win1252(kept_text(fields, context));
	context.state.set_localised_text(key, offset);
	return csv_advance_to_next_line(stop, end);
}

} // namespace parsers
