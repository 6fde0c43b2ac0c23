// Texts of the parse problem reports; players and modders read them in the problem report.
#include "parsing/text/error_handler.hpp"

namespace parsers {
namespace {

void append_line_of_file(std::string& out, int32_t line, std::string const& file_name) {
	out += " found on line ";
	out += std::to_string(line);
	out += " of file ";
	out += file_name;
	out += '\n';
}

} // namespace

void error_handler::unhandled_free_value(token_and_type const& t) {
	accumulated_errors += "unexpected free value ";
	accumulated_errors += t.content;
	append_line_of_file(accumulated_errors, t.line, file_name);
}

void error_handler::unhandled_association_key(token_and_type const& t) {
	accumulated_errors += "unexpected value key ";
	accumulated_errors += t.content;
	append_line_of_file(accumulated_errors, t.line, file_name);
}

void error_handler::unhandled_group_key(token_and_type const& t) {
	accumulated_errors += "unexpected group key ";
	accumulated_errors += t.content;
	append_line_of_file(accumulated_errors, t.line, file_name);
}

void error_handler::unhandled_free_group(token_and_type const& t) {
	accumulated_errors += "unhandled free set beginning with  ";
	accumulated_errors += t.content;
	append_line_of_file(accumulated_errors, t.line, file_name);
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
	accumulated_errors += file_name;
	accumulated_errors += " line ";
	accumulated_errors += std::to_string(line);
	accumulated_errors += ": encountered a tag that was not three characters\n";
}

void error_handler::nesting_too_deep(int32_t line, int32_t limit) {
	accumulated_errors += "too deeply nested group (more than ";
	accumulated_errors += std::to_string(limit);
	accumulated_errors += " levels) skipped, found on line ";
	accumulated_errors += std::to_string(line);
	accumulated_errors += " of file ";
	accumulated_errors += file_name;
	accumulated_errors += '\n';
}

void error_handler::stray_close_brace(int32_t line) {
	accumulated_warnings += "unmatched closing brace found on line ";
	accumulated_warnings += std::to_string(line);
	accumulated_warnings += " of file ";
	accumulated_warnings += file_name;
	accumulated_warnings += "; the rest of the file was not read\n";
}

void error_handler::error_at_line(std::initializer_list<std::string_view> parts, int32_t line) {
	for(auto p : parts)
		accumulated_errors += p;
	accumulated_errors += std::to_string(line);
	accumulated_errors += " of file ";
	accumulated_errors += file_name;
	accumulated_errors += '\n';
}

} // namespace parsers
