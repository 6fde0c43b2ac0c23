// A child table's names must be unique, since the lookup makes the first row of a name: the check
// every table is given where it is defined.
#include <gtest/gtest.h>

#include "gui/framework/child_table.hpp"

namespace child_table_test {

namespace {

struct some_window { };
using row = ui::child_row<some_window>;

constexpr row distinct[] = {{"close", nullptr}, {"close_button", nullptr}, {"clos", nullptr}, {"Close", nullptr}};
constexpr row repeated_next[] = {{"title", nullptr}, {"list", nullptr}, {"list", nullptr}};
constexpr row repeated_far[] = {{"bg", nullptr}, {"title", nullptr}, {"list", nullptr}, {"bg", nullptr}};
constexpr row alone[] = {{"bg", nullptr}};

// Decided at compile time, where the tables of the windows are checked.
static_assert(ui::child_names_unique(distinct));
static_assert(!ui::child_names_unique(repeated_far));

TEST(child_table, names_are_unique_only_when_no_two_rows_share_one) {
	// Names that share a start, or differ in case only, are different names.
	EXPECT_TRUE(ui::child_names_unique(distinct));
	EXPECT_TRUE(ui::child_names_unique(alone));
	EXPECT_FALSE(ui::child_names_unique(repeated_next));
	EXPECT_FALSE(ui::child_names_unique(repeated_far));
}

} // namespace

} // namespace child_table_test
