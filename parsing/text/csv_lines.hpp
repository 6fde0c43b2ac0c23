// The one splitter of the game's ';'-separated line files (map tables, history tables, localisation):
// fields end at ';', CR or LF, there is no quoting, and "#" lines after a data line are skipped.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "parsing/text/byte_order_mark.hpp"
#include "parsing/text/values.hpp"

namespace parsers {

// Cuts the line at `position` into its first N fields. Each field runs up to the next ';', CR, LF or
// the end; a ';' is skipped, so the next field starts after it, while a CR, LF or the end leaves
// every remaining field empty. Returns where splitting stopped: after the N-th field's ';', or at
// the line's end.
template<size_t N>
[[nodiscard]] char const* split_csv_fields(char const* position, char const* end, std::array<std::string_view, N>& fields) noexcept {
	char const* p = position;
	for(auto& field : fields) {
		char const* stop = p;
		while(stop < end && *stop != ';' && *stop != '\r' && *stop != '\n')
			++stop;
		field = std::string_view(p, size_t(stop - p));
		p = (stop < end && *stop == ';') ? stop + 1 : stop;
	}
	return p;
}

// The start of the next data line: the rest of the current line, whatever it holds (a file's header
// line too), the line breaks after it and any '#' lines are skipped.
[[nodiscard]] inline char const* next_csv_line(char const* position, char const* end) noexcept {
	return csv_advance_to_next_line(position, end);
}

// Splits the line at `position` into its first N fields, calls handler(fields), drops the rest of the
// line and the line breaks after it, skips lines beginning with '#', and returns the start of the
// next line to read (or end).
template<size_t N, typename F>
char const* split_csv_line(char const* position, char const* end, F&& handler) {
	std::array<std::string_view, N> fields;
	char const* const stop = split_csv_fields(position, end, fields);
	handler(fields);
	return csv_advance_to_next_line(stop, end);
}

// A field without the blanks, tabs, CR and LF around it.
[[nodiscard]] inline std::string_view trim_csv_field(std::string_view f) noexcept {
	auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
	while(!f.empty() && blank(f.front()))
		f.remove_prefix(1);
	while(!f.empty() && blank(f.back()))
		f.remove_suffix(1);
	return f;
}

// Each line of a whole file without a header, from its first byte (past a byte-order mark), split into
// up to N trimmed fields and handed to row(fields); "#" lines after a row are skipped.
template<size_t N, typename F>
void for_each_csv_row(char const* begin, char const* end, F&& row) {
	char const* position = skip_byte_order_mark(begin, end);
	while(position < end) {
		std::array<std::string_view, N> fields;
		char const* const stop = split_csv_fields(position, end, fields);
		for(auto& f : fields)
			f = trim_csv_field(f);
		row(fields);
		position = csv_advance_to_next_line(stop, end);
	}
}

} // namespace parsers
