// The bookmarks file: the start dates offered, one scenario built per bookmark.
#pragma once
#include <string>
#include <vector>

#include "core/dates.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"

namespace parsers {

struct bookmark_definition {
	sys::year_month_day date{1836, 1, 1};
	std::string name = "fe_new_game"; // localisation key of the title
};

// Reads the whole file, appending one record per bookmark group in file order; afterwards the
// list holds at least the default bookmark. A date part out of range is reported and kept as read.
void parse_bookmarks_file(token_generator& gen, error_handler& err, std::vector<bookmark_definition>& list);
// One bookmark group after its "{", through its "}".
[[nodiscard]] bookmark_definition parse_bookmark(token_generator& gen, error_handler& err, std::vector<bookmark_definition>& list);

} // namespace parsers
