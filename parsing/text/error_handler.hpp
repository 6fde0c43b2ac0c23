// The collector of parse problems: error and warning lines, the file they name, the fatal flag.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "parsing/text/lexer.hpp"

namespace parsers {

// One piece of a report's wording: literal text, or a slot that the collector fills when it writes
// the report (the name the report is about, the line number in decimal, the collector's file name).
struct report_piece {
	enum class slot : uint8_t { none, name, line, file };
	std::string_view text;
	slot fill = slot::none;

	constexpr report_piece(char const* literal) noexcept : text(literal) { }
	constexpr report_piece(std::string_view literal) noexcept : text(literal) { }
	constexpr report_piece(slot s) noexcept : fill(s) { }
};

namespace report {
inline constexpr auto name = report_piece::slot::name;
inline constexpr auto line = report_piece::slot::line;
inline constexpr auto file = report_piece::slot::file;
} // namespace report

// The wording of one kind of report, written once where the report is made and kept byte for byte:
//	constexpr auto unknown_sprite = parsers::make_report("referenced unknown gfx object  ", report::name,
//		" on line ", report::line, " of file ", report::file, "\n");
template<size_t N>
struct report_form {
	std::array<report_piece, N> pieces;
};
template<typename... P>
constexpr report_form<sizeof...(P)> make_report(P... pieces) noexcept {
	return report_form<sizeof...(P)>{{report_piece(pieces)...}};
}

// One damaged or hostile file must not grow the report without bound: each of the two lists keeps at
// most this many lines per file name, then one closing line that counts the ones left out.
inline constexpr uint32_t max_report_lines_per_file = 1000;
// A text quoted in a report (a token, a name) is cut to this many bytes, followed by "...".
inline constexpr size_t max_quoted_text_bytes = 256;

// Every problem met while reading game files becomes one line of text here; nothing stops a parse.
// The texts are written only through the methods below, each of which appends its wording exactly
// as the call site gives it, within the two limits above.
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
	// "File " + path + " could not be opened\n", path as "common/goods.txt".
	void file_not_opened(std::string_view path);

	// The parts, then "<line> of file <file name>" and a line feed: the common form of the reports
	// that name a line.
	void error_at_line(std::initializer_list<std::string_view> parts, int32_t line);
	void warning_at_line(std::initializer_list<std::string_view> parts, int32_t line);
	// A report of any other form; its slots take name, line and the file name.
	template<size_t N>
	void error(report_form<N> const& form, std::string_view name, int32_t line) {
		append(errors_list, form.pieces.data(), N, name, line);
	}
	template<size_t N>
	void warning(report_form<N> const& form, std::string_view name, int32_t line) {
		append(warnings_list, form.pieces.data(), N, name, line);
	}

	std::string const& errors() const noexcept {
		return errors_list.text;
	}
	// The errors reported so far that leave the block they stand in unsound: every error, listed
	// or not, but a too deeply nested group, which is skipped alone.
	uint64_t unsound_error_count() const noexcept {
		return error_count - nesting_count;
	}
	std::string const& warnings() const noexcept {
		return warnings_list.text;
	}

	// Sets the fatal flag after the problem that stops the build was reported as an error: that
	// error's last line becomes the fatal problem (the first call's stays).
	void mark_fatal();
	std::string const& fatal_problem() const noexcept {
		return fatal_line;
	}

	std::string file_name;
	bool fatal = false;

private:
	// Lines written and left out per file name; the closing line's place in the text, once written.
	struct file_tally {
		uint32_t lines = 0;
		uint64_t left_out = 0;
		size_t note_at = 0;
		size_t note_size = 0;
	};
	struct report_list {
		std::string text;
		std::map<std::string, file_tally, std::less<>> files;
	};

	// True when the list takes one more line of the current file; else counts it as left out.
	bool admit(report_list& list);
	void append(report_list& list, report_piece const* pieces, size_t count, std::string_view name, int32_t line);
	void append_at_line(report_list& list, std::initializer_list<std::string_view> parts, int32_t line);

	report_list errors_list;
	report_list warnings_list;
	uint64_t error_count = 0;
	uint64_t nesting_count = 0;
	std::string last_error; // the last error written, for mark_fatal
	std::string fatal_line;
};

} // namespace parsers
