// Variable names: one list gives the enumeration and the lookup.
#include <gtest/gtest.h>

#include <string>

#include "text/variable_names.hpp"

namespace variable_names_test {

namespace {

using text::variable;

TEST(variable_names, every_name_finds_its_own_value) {
	// Two equal names would both find the first, so this also shows the names are unique.
	for(uint16_t v = 1; v <= text::variable_count; ++v) {
		// Values run from 1 to variable_count inclusive; 0 is what the lookup gives for an unknown
		// name.
		auto const name = text::variable_name(variable(v));
		ASSERT_FALSE(name.empty()) << v;
		EXPECT_EQ(uint16_t(text::variable_name_to_id(name)), v) << name;
		// Just a to z are raised, so digits and underscores stay: tag_0_0 becomes TAG_0_0 and must
		// still give 292.
		std::string upper(name);
		for(auto& c : upper)
			if(c >= 'a' && c <= 'z')
				c = char(c - 'a' + 'A');
		EXPECT_EQ(uint16_t(text::variable_name_to_id(upper)), v) << upper;
	}
	// The count is written out and 395 below is the first value past it, so a list of another
	// length needs both changed.
	EXPECT_EQ(text::variable_count, 394);
	EXPECT_TRUE(text::variable_name(variable::none).empty());
	EXPECT_TRUE(text::variable_name(variable(395)).empty());
}

TEST(variable_names, lookups) {
	struct row {
		std::string_view name;
		uint16_t value;
	};
	// A name matches as a whole, ASCII case aside. The last row passes its length, 7, since a view
	// made from the bare literal would end at the null and read "count".
	row const rows[] = {
		{ "action", 1 },
		{ "adj", 4 },
		{ "continentname", 42 },
		{ "country", 46 },
		{ "Country", 46 },
		{ "COUNTRY", 46 },
		{ "day", 72 },
		{ "for", 99 },
		{ "month", 165 },
		{ "province", 244 },
		{ "state", 277 },
		{ "tag", 290 },
		{ "tag0_0", 291 },
		{ "tag_0_0", 292 },
		{ "tag_0_0_", 293 },
		{ "x", 361 },
		{ "X", 361 },
		{ "y", 362 },
		{ "year", 363 },
		{ "n", 373 },
		{ "crisisdefender_continent", 387 },
		{ "spheremaster_union_adj", 394 },
		{ "", 0 },
		{ "xx", 0 },
		{ " country", 0 },
		{ "country ", 0 },
		{ "c\xC3\xB6untry", 0 },
		{ "crisisdefender_continenx", 0 },
		{ "abcdefghijklmnopqrstuvwxy", 0 }, // 25 characters
		{ std::string_view("count\0y", 7), 0 },
	};
	for(auto const& r : rows)
		EXPECT_EQ(uint16_t(text::variable_name_to_id(r.name)), r.value) << r.name;
	// `for` and `union` are C++ keywords, so the enumerators carry an underscore that the
	// looked-up name lacks.
	EXPECT_EQ(variable::for_, variable(99));
	EXPECT_EQ(variable::union_, text::variable_name_to_id("union"));
}

} // namespace

} // namespace variable_names_test
