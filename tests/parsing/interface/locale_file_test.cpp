// locale.txt: defaults, strings, flags and OpenType feature lists.
#include <gtest/gtest.h>

#include "parsing/interface/locale_file.hpp"

namespace interface_locale_file_test {

namespace {

// Builds a new generator for each text, so the line numbers in reports start again at 1. The test
// of the feature limit calls the parser itself, since it needs a second collector.
parsers::locale_parsing read(std::string_view text, parsers::error_handler& err) {
	parsers::token_generator gen(text);
	return parsers::parse_locale_definition(gen, err);
}

// Packs the characters with the first in the highest byte: k, e, r, n give 0x6B65726E. The step
// through uint8_t matters where char is signed, as a negative one would spread set bits over the
// other bytes.
constexpr uint32_t tag(char a, char b, char c, char d) {
	return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}

TEST(locale_file, only_a_display_name_keeps_the_defaults) {
	parsers::error_handler err("locale.txt");
	auto l = read("display_name = \"English\"", err);
	EXPECT_EQ(l.display_name, "English");
	// No script key is given, so this value and the ones below are the defaults that a short
	// locale file relies on.
	EXPECT_EQ(l.script_name, "Latn");
	EXPECT_FALSE(l.rtl);
	EXPECT_FALSE(l.prevent_map_letterspacing);
	EXPECT_TRUE(l.body_font.empty());
	EXPECT_TRUE(l.body_features.empty());
	EXPECT_EQ(l.gender_mode, 0u);
	EXPECT_TRUE(err.errors().empty());
}

TEST(locale_file, every_key_and_repeated_features) {
	parsers::error_handler err("locale.txt");
	auto l = read("RTL = yes prevent_map_letterspacing = 1 display_name = a display_name = \"B c\" script = Arab\n"
				  "body_font = \"Body Font\" header_font = h map_font = m fallback = f gender_mode = 65539\n"
				  "body_feature = kern body_feature = ss \"body_feature\" = \"\" header_feature = liga5 map_feature = smcp\n"
				  "rtl = no\n"
				  "misspelt = 1 group = { }\n",
		err);
	EXPECT_FALSE(l.rtl); // the last value wins
	EXPECT_TRUE(l.prevent_map_letterspacing);
	EXPECT_EQ(l.display_name, "B c");
	EXPECT_EQ(l.script_name, "Arab");
	EXPECT_EQ(l.body_font, "Body Font");
	EXPECT_EQ(l.header_font, "h");
	EXPECT_EQ(l.map_font, "m");
	EXPECT_EQ(l.fallback, "f");
	EXPECT_EQ(l.gender_mode, 65539u);
	// A name shorter than four characters is filled up with spaces, so "ss" becomes 0x73732020.
	// The empty name still adds an entry, and that entry is 0 rather than four spaces.
	EXPECT_EQ(l.body_features, (std::vector<uint32_t>{tag('k', 'e', 'r', 'n'), tag('s', 's', ' ', ' '), 0u}));
	// Characters after the fourth are dropped: "liga5" is stored as liga.
	EXPECT_EQ(l.header_features, (std::vector<uint32_t>{tag('l', 'i', 'g', 'a')}));
	EXPECT_EQ(l.map_features, (std::vector<uint32_t>{tag('s', 'm', 'c', 'p')}));
	EXPECT_EQ(err.errors(),
		"unexpected value key misspelt found on line 5 of file locale.txt\n"
		"unexpected group key group found on line 5 of file locale.txt\n");
}

TEST(locale_file, features_past_what_a_locale_holds_are_refused_once_per_kind) {
	std::string text;
	for(size_t i = 0; i < parsers::max_locale_features + 2; ++i)
		text += "map_feature = kern\n";
	text += "body_feature = liga\n";
	parsers::error_handler err("locale.txt");
	parsers::error_handler refused("locale.txt");
	auto const l = [&] {
		parsers::token_generator gen(text);
		return parsers::parse_locale_definition(gen, err, refused);
	}();
	EXPECT_EQ(l.map_features.size(), parsers::max_locale_features);
	EXPECT_EQ(l.body_features, std::vector<uint32_t>{tag('l', 'i', 'g', 'a')});
	// Two keys were refused but one report is made, naming the first. It goes to the second
	// collector, and the ordinary one stays empty.
	EXPECT_EQ(refused.errors(), "More than 65535 map_feature keys in file locale.txt: the one on line 65536 and those after it were not read\n");
	EXPECT_TRUE(err.errors().empty());
}

} // namespace

} // namespace interface_locale_file_test
