// The splitter of the game's ';'-separated line files: a fixed number of fields per line.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "parsing/text/values.hpp"

namespace parsers {

// The start of the next data line: the rest of the current line, whatever it holds (a file's header
// line too), the line breaks after it and any '#' lines are skipped.
inline char const* next_csv_line(char const* position, char const* end) noexcept {
	char const* p = position;
	while(p < end && *p != '\r' && *p != '\n')
		++p;
	while(p < end && (*p == '\r' || *p == '\n'))
		++p;
	if(p < end && *p == '#')
		return csv_advance_to_next_line(p, end);
	return p;
}

// Cuts the line at `position` into its first N fields (a field also ends at CR or LF; missing
// fields are empty), calls handler(fields), drops the rest of the line and the line breaks after it,
// skips lines beginning with '#', and returns the start of the next line to read (or end).
template<size_t N, typename F>
char const* split_csv_line(char const* position, char const* end, F&& handler) {
	std::array<std::string_view, N> fields;
	char const* p = position;
	for(size_t i = 0; i < N; ++i) {
		char const* stop = p;
		while(stop < end && *stop != ';' && *stop != '\r' && *stop != '\n')
			++stop;
		fields[i] = std::string_view(p, size_t(stop - p));
		p = (stop < end && *stop == ';') ? stop + 1 : stop;
	}
	handler(fields);
	return next_csv_line(p, end);
}


// A field without the blanks, tabs, CR and LF around it.
inline std::string_view trim_csv_field(std::string_view f) noexcept {
	auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
	while(!f.empty() && blank(f.front()))
		f.remove_prefix(1);
	while(!f.empty() && blank(f.back()))
		f.remove_suffix(1);
	return f;
}

} // namespace parsers
