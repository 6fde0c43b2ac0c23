// The collector of parse problems: error and warning lines, the file they name, the fatal flag.
#pragma once
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>

#include "parsing/text/lexer.hpp"

namespace parsers {

// Every problem met while reading game files becomes one line of text here; nothing stops a parse.
// Handlers append their own lines to accumulated_errors / accumulated_warnings in the same style.
class error_handler {
public:
	error_handler() = default;
	explicit error_handler(std::string name) : file_name(std::move(name)) { }

	// Reports of the block parsers; the line printed is the token's own.
	void unhandled_free_value(token_and_type const& t);
	void unhandled_association_key(token_and_type const& t);
	void unhandled_group_key(token_and_type const& t);
	void unhandled_free_group(token_and_type const& t);
	// Reports of the value readers.
	void bad_association_token(std::string_view text, int32_t line);
	void bad_unsigned_int(std::string_view text, int32_t line);
	void bad_int(std::string_view text, int32_t line);
	void bad_tag(int32_t line);
	// A group nested past the parsers' depth limit; it is skipped whole.
	void nesting_too_deep(int32_t line, int32_t limit);
	// A "}" closing nothing at the top level of a file; the file's parse ends there.
	void stray_close_brace(int32_t line);
	// Appends the parts, then "<line> of file <file name>" and a line feed, to the errors: the
	// common form of the reports that name a line.
	void error_at_line(std::initializer_list<std::string_view> parts, int32_t line);

	std::string file_name;
	std::string accumulated_errors;
	std::string accumulated_warnings;
	bool fatal = false;
};

} // namespace parsers
