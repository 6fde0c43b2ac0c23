// Localisation CSV lines: field splitting.
#include <gtest/gtest.h>

#include <string_view>

#include "parsing/csv_localisation.hpp"

namespace {

TEST(csv_localisation, splits_fourteen_fields_without_quoting) {
	std::string_view line = "key;one;\"two;three\";;five\r\nnext";
	parsers::localisation_fields f;
	auto stop = parsers::split_localisation_fields(line.data(), line.data() + line.size(), f);
	EXPECT_EQ(f[0], "key");
	EXPECT_EQ(f[1], "one");
	EXPECT_EQ(f[2], "\"two");
	EXPECT_EQ(f[3], "three\"");
	EXPECT_EQ(f[4], "");
	EXPECT_EQ(f[5], "five");
	for(int i = 6; i < 14; ++i)
		EXPECT_EQ(f[i], "") << i;
	EXPECT_EQ(*stop, '\r');
}

TEST(csv_localisation, ignores_what_follows_the_fourteenth_field) {
	std::string_view line = "k;1;2;3;4;5;6;7;8;9;10;11;12;13;x;y";
	parsers::localisation_fields f;
	auto stop = parsers::split_localisation_fields(line.data(), line.data() + line.size(), f);
	EXPECT_EQ(f[13], "13");
	EXPECT_EQ(std::string_view(stop, size_t(line.data() + line.size() - stop)), "x;y");
}

TEST(csv_localisation, line_without_separator_is_all_key) {
	std::string_view line = "only a key";
	parsers::localisation_fields f;
	auto stop = parsers::split_localisation_fields(line.data(), line.data() + line.size(), f);
	EXPECT_EQ(f[0], "only a key");
	EXPECT_EQ(f[1], "");
	EXPECT_EQ(stop, line.data() + line.size());
}

} // namespace
