// Game-text table, UTF-8/UTF-16 conversions and path slash helpers.
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"

#include <gtest/gtest.h>
#include <map>

namespace code_pages_test {

namespace {

TEST(game_text, table_entries) {
	struct entry {
		uint8_t byte;
		char16_t unit;
	};
	entry const entries[] = {
		{ 0x00, 0x20 }, { 0x01, 0x01 }, { 0x04, 0x04 }, { 0x05, 0x20 }, { 0x08, 0x20 }, { 0x09, 0x09 },
		{ 0x0A, 0x0A }, { 0x0B, 0x20 }, { 0x0D, 0x20 }, { 0x1F, 0x20 }, { 0x41, 0x41 }, { 0x7E, 0x7E },
		{ 0x7F, 0x20 }, { 0x80, 0x20AC }, { 0x81, 0x20 }, { 0x83, 0x20 }, { 0x88, 0x20 }, { 0x8A, 0x0160 },
		{ 0x90, 0x20 }, { 0x98, 0x20 }, { 0x9F, 0x017A }, { 0xA3, 0x00A2 }, { 0xA4, 0x00A3 }, { 0xA5, 0x0104 },
		{ 0xAD, 0x002D }, { 0xB3, 0x0142 }, { 0xC8, 0x010C }, { 0xE0, 0x0115 }, { 0xE8, 0x00E8 },
		{ 0xE9, 0x00E9 }, { 0xFF, 0x02D9 },
	};
	for(auto const& e : entries)
		EXPECT_EQ(text::win1250_code_unit(e.byte), e.unit) << int(e.byte);

	EXPECT_EQ(text::win1250_to_utf16(std::string_view("\x41\x0D\x0A\x09\x00", 5)), u"A \n\t ");
}

// Apart from the bytes that become a space or '-', no two bytes share a character, so game
// text converts back byte for byte.
// The bytes whose text is taken as it is are exactly those the conversion gives back unchanged: each
// byte alone, and texts of them with one other byte anywhere.
TEST(game_text, texts_taken_as_they_are_are_those_the_conversion_keeps) {
	size_t as_is = 0;
	for(uint32_t b = 0; b < 256; ++b) {
		std::string const one(1, char(b));
		bool const kept = text::game_text_to_utf8(one) == one;
		EXPECT_EQ(text::game_text_is_utf8_as_is(one), kept) << b;
		as_is += kept;
		for(std::string const& s : { "GER_" + one, one + "_ADJ", "a" + one + "b" })
			EXPECT_EQ(text::game_text_is_utf8_as_is(s), text::game_text_to_utf8(s) == s) << b;
	}
	// Printable ASCII, 0x01 to 0x04, tab and line feed.
	EXPECT_EQ(as_is, size_t(95 + 4 + 2));
	EXPECT_TRUE(text::game_text_is_utf8_as_is(""));
}

TEST(game_text, table_round_trips) {
	std::map<char16_t, uint8_t> back;
	std::string all;
	for(int b = 0; b < 256; ++b) {
		all.push_back(char(b));
		auto const u = text::win1250_code_unit(uint8_t(b));
		if(u == u' ' || u == u'-')
			continue;
		EXPECT_TRUE(back.emplace(u, uint8_t(b)).second) << "byte " << b << " repeats a character";
	}
	EXPECT_EQ(back.size(), 256u - 33u - 2u); // 33 bytes give a space, 2 a hyphen

	auto const units = text::win1250_to_utf16(all);
	ASSERT_EQ(units.size(), 256u);
	EXPECT_EQ(text::win1250_to_wide(all), text::utf16_to_utf8(units));
	EXPECT_EQ(text::utf8_to_utf16(text::win1250_to_wide(all)), units);
}

TEST(unicode, conversions_round_trip) {
	char const* const texts[] = {
		"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC 12", "\xF0\x9D\x84\x9E clef", "\xE4\xB8\xAD\xE6\x96\x87",
	};
	for(auto t : texts) {
		EXPECT_EQ(text::utf16_to_utf8(text::utf8_to_utf16(t)), t);
		EXPECT_EQ(text::utf16le_to_utf8(text::utf8_to_utf16le(t)), t);
		EXPECT_EQ(text::narrow_to_wide(text::wide_to_narrow(t)), t);
	}
	EXPECT_EQ(text::utf8_to_utf16le("a\xE2\x82\xAC"), std::string("a\0\xAC\x20", 4));
	EXPECT_EQ(text::utf8_to_utf16("\xF0\x9D\x84\x9E"), u"\xD834\xDD1E");
}

TEST(unicode, malformed_input_becomes_replacement_characters) {
	std::string const fffd = "\xEF\xBF\xBD";
	struct bad_utf8 {
		std::string input;
		std::string expected;
	};
	bad_utf8 const cases[] = {
		{ "a\xC3", "a" + fffd }, // cut short
		{ "\xC0\x80", fffd + fffd }, // overlong
		{ "\xED\xA0\x80", fffd + fffd + fffd }, // a surrogate
		{ "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd }, // past U+10FFFF
		{ "\x80z", fffd + "z" },
	};
	for(auto const& c : cases)
		EXPECT_EQ(text::narrow_to_wide(c.input), c.expected);
	EXPECT_EQ(text::utf16_to_utf8(u"\xD800x"), fffd + "x");
	EXPECT_EQ(text::utf16_to_utf8(u"x\xDC00"), "x" + fffd);
	EXPECT_EQ(text::utf16le_to_utf8(std::string("a\0b", 3)), "a" + fffd);
}

TEST(unicode, a_cut_never_ends_inside_a_character) {
	struct row {
		std::string_view text;
		size_t max;
		std::string_view expected;
	};
	row const rows[] = {
		{ "Arnland", 20, "Arnland" },
		{ "abcdefghijklmnopqrst", 20, "abcdefghijklmnopqrst" },
		{ "abcdefghijklmnopqrs\xC3\xA9", 20, "abcdefghijklmnopqrs" }, // é would straddle byte 20
		{ "abcdefghijklmnopq\xE2\x82\xAC" "x", 20, "abcdefghijklmnopq\xE2\x82\xAC" }, // the euro ends at 20
		{ "abcdefghijklmnopqr\xF0\x9F\x98\x80", 20, "abcdefghijklmnopqr" },
		{ "\xC3\xA9\xC3\xA9", 3, "\xC3\xA9" },
		{ "\xC3\xA9", 1, "" },
		{ "\xC3\xA9", 0, "" },
		{ "", 0, "" },
		// No character starts within three bytes of the cut: not UTF-8, cut three bytes back.
		{ "ab\x80\x80\x80\x80\x80\x80", 7, "ab\x80\x80" },
	};
	for(auto const& r : rows)
		EXPECT_EQ(platform::cut_at_code_point(r.text, r.max), r.expected) << r.text << " at " << r.max;
}

TEST(path_text, slash_helpers) {
	EXPECT_EQ(fs::collapse_double_backslashes("gfx\\\\interface\\\\a.dds"), "gfx\\interface\\a.dds");
	EXPECT_EQ(fs::collapse_double_backslashes("a\\\\\\b"), "a\\\\b");
	EXPECT_EQ(fs::collapse_double_backslashes("a\\\\\\\\b"), "a\\\\b");
	EXPECT_EQ(fs::collapse_double_backslashes("plain/path\\x"), "plain/path\\x");
	EXPECT_EQ(fs::to_backslashes("mod/a/b"), "mod\\a\\b");
}

} // namespace

} // namespace code_pages_test
