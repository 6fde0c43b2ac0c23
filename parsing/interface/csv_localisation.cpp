// Localisation CSV lines: field splitting and the two line readers.
#include "parsing/interface/csv_localisation.hpp"

#include "parsing/text/values.hpp"

namespace parsers {

char const* split_localisation_fields(char const* pos, char const* end, localisation_fields& fields) noexcept {
	for(auto& f : fields) {
		char const* start = pos;
		while(pos < end && *pos != ';' && *pos != '\r' && *pos != '\n')
			++pos;
		f = std::string_view(start, size_t(pos - start));
		if(pos < end && *pos == ';')
			++pos;
	}
	return pos;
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
	auto stop = split_localisation_fields(pos, end, fields);
	auto key = context.state.add_key_utf8(fields[0]);
	auto offset = context.state.add_locale_data_utf8(kept_text(fields, context));
	context.state.set_localised_text(key, offset);
	return csv_advance_to_next_line(stop, end);
}

char const* split_localisation_line_1252(char const* pos, char const* end, localisation_line_context& context) {
	localisation_fields fields;
	auto stop = split_localisation_fields(pos, end, fields);
	auto key = context.state.add_key_win1252(fields[0]);
	auto offset = context.state.add_locale_data_win1252(kept_text(fields, context));
	context.state.set_localised_text(key, offset);
	return csv_advance_to_next_line(stop, end);
}

} // namespace parsers
