// Keys of the bookmarks file and of one bookmark group.
#include "parsing/definitions/bookmarks.hpp"

#include "parsing/text/block_parser.hpp"

namespace parsers {
namespace {

using bookmark_list = std::vector<bookmark_definition>;

inline constexpr auto bookmark_block = make_block<bookmark_definition, bookmark_list>(field<&bookmark_definition::name>("name"),
	field<&bookmark_definition::date, &parse_checked_date>("date"), ignore_value("desc"), ignore_value("camerax"), ignore_value("cameray"));

void add_bookmark(bookmark_list& list, bookmark_definition&& b) {
	list.push_back(std::move(b));
}
// Tests the list itself, not what this file added: records the caller already had in it also keep
// the default out.
void add_default_when_empty(bookmark_list& list) {
	if(list.empty())
		list.push_back(bookmark_definition{});
}

// The record parse_bookmark returns for a group goes to add_bookmark, which is what keeps file
// order.
inline constexpr auto bookmarks_file_block = make_block<no_result, bookmark_list>(
	group<&parse_bookmark, &add_bookmark>("bookmark"), finish<&add_default_when_empty>());

} // namespace

// Returns the record without appending it; a direct caller has to store it, as add_bookmark does
// for the file block.
bookmark_definition parse_bookmark(token_generator& gen, error_handler& err, std::vector<bookmark_definition>& list) {
	return parse_block(bookmark_block, gen, err, list);
}

void parse_bookmarks_file(token_generator& gen, error_handler& err, std::vector<bookmark_definition>& list) {
	parse_file(bookmarks_file_block, gen, err, list);
}

} // namespace parsers
