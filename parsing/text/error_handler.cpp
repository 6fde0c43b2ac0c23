// Texts of the parse problem reports; players and modders read them in the problem report.
#include "parsing/text/error_handler.hpp"

namespace parsers {

void error_handler::append(std::string& out, report_piece const* pieces, size_t count, std::string_view name,
	int32_t line) const {
	for(size_t i = 0; i < count; ++i) {
		switch(pieces[i].fill) {
		case report_piece::slot::none:
			out += pieces[i].text;
			break;
		case report_piece::slot::name:
			out += name;
			break;
		case report_piece::slot::line:
			out += std::to_string(line);
			break;
		case report_piece::slot::file:
			out += file_name;
			break;
		}
	}
}

void error_handler::append_line_of_file(std::string& out, int32_t line) const {
	out += std::to_string(line);
	out += " of file ";
	out += file_name;
	out += '\n';
}

void error_handler::unhandled_free_value(token_and_type const& t) {
	error_at_line({ "unexpected free value ", t.content, " found on line " }, t.line);
}

void error_handler::unhandled_association_key(token_and_type const& t) {
	error_at_line({ "unexpected value key ", t.content, " found on line " }, t.line);
}

void error_handler::unhandled_group_key(token_and_type const& t) {
	error_at_line({ "unexpected group key ", t.content, " found on line " }, t.line);
}

void error_handler::unhandled_free_group(token_and_type const& t) {
	error_at_line({ "unhandled free set beginning with  ", t.content, " found on line " }, t.line);
}

void error_handler::bad_association_token(std::string_view text, int32_t line) {
	error_at_line({ "tried to parse  ", text, " as equality or comparison on line " }, line);
}

void error_handler::bad_unsigned_int(std::string_view text, int32_t line) {
	error_at_line({ "tried to parse  ", text, " as an unsigned integer on line " }, line);
}

void error_handler::bad_int(std::string_view text, int32_t line) {
	error_at_line({ "tried to parse  ", text, " as an integer on line " }, line);
}

void error_handler::bad_tag(int32_t line) {
	static constexpr auto form = make_report(report::file, " line ", report::line, ": encountered a tag that was not three characters\n");
	error(form, {}, line);
}

void error_handler::nesting_too_deep(int32_t line, int32_t limit) {
	error_at_line({ "too deeply nested group (more than ", std::to_string(limit), " levels) skipped, found on line " }, line);
}

void error_handler::stray_close_brace(int32_t line) {
	static constexpr auto form = make_report("unmatched closing brace found on line ", report::line, " of file ", report::file,
		"; the rest of the file was not read\n");
	warning(form, {}, line);
}

void error_handler::file_not_opened(std::string_view path) {
	errors_text += "File ";
	errors_text += path;
	errors_text += " could not be opened\n";
}

void error_handler::error_at_line(std::initializer_list<std::string_view> parts, int32_t line) {
	for(auto p : parts)
		errors_text += p;
	append_line_of_file(errors_text, line);
}

void error_handler::warning_at_line(std::initializer_list<std::string_view> parts, int32_t line) {
	for(auto p : parts)
		warnings_text += p;
	append_line_of_file(warnings_text, line);
}

} // namespace parsers
