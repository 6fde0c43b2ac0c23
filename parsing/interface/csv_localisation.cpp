// Localisation CSV lines: field splitting and the two line readers.
#include "parsing/interface/csv_localisation.hpp"

#include "parsing/text/byte_order_mark.hpp"
#include "parsing/text/csv_lines.hpp"

namespace parsers {

char const* split_localisation_fields(char const* pos, char const* end, localisation_fields& fields) noexcept {
	return split_csv_fields(pos, end, fields);
}

namespace {

// Field 0 is the key, so only columns 1 to 13 are texts. A null column pointer counts as column 0
// and gives an empty text, as does 14 or above.
std::string_view kept_text(localisation_fields const& fields, localisation_line_context const& context) noexcept {
	int32_t column = context.column ? *context.column : 0;
	if(column < 1 || column >= localisation_field_count)
		return std::string_view();
	return fields[size_t(column)];
}

constexpr auto text_too_long = make_report("The text of ", report::name, " on line ", report::line, " of file ",
	report::file, " is longer than 65535 bytes and was not read\n");

// Whether the text may be stored; a refused one is reported under its key.
bool admitted(std::string_view key, std::string_view text, localisation_line_context const& context) {
	// The limit is inclusive: 65535 bytes pass, 65536 are refused.
	if(text.size() <= max_localisation_text_bytes)
		return true;
	if(context.errors)
		context.errors->error(text_too_long, key, context.line);
	return false;
}

} // namespace

// The key is added before the text is judged, but the text enters the locale buffer only once
// admitted, so a refused one leaves the buffer and the index unchanged. An empty text is admitted
// and replaces an earlier one.
char const* split_localisation_line_utf8(char const* pos, char const* end, localisation_line_context& context) {
	localisation_fields fields;
	auto stop = split_localisation_fields(skip_byte_order_mark(pos, end), end, fields);
	auto key = context.state.add_key_utf8(fields[0]);
	auto const text = kept_text(fields, context);
	if(admitted(fields[0], text, context))
		context.state.set_localised_text(key, context.state.add_locale_data_utf8(text));
	// With more than 14 fields the splitter stops inside the line; the rest is skipped here.
	return csv_advance_to_next_line(stop, end);
}

char const* split_localisation_line_1252(char const* pos, char const* end, localisation_line_context& context) {
	localisation_fields fields;
	auto stop = split_localisation_fields(skip_byte_order_mark(pos, end), end, fields);
	// Key and text come from the same bytes, so both must go through the 1252 calls.
	auto key = context.state.add_key_win1252(fields[0]);
	auto const text = kept_text(fields, context);
	if(admitted(fields[0], text, context))
		context.state.set_localised_text(key, context.state.add_locale_data_win1252(text));
	return csv_advance_to_next_line(stop, end);
}

} // namespace parsers
