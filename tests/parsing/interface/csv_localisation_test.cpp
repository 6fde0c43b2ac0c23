// Localisation CSV lines: field splitting.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/interface/csv_localisation.hpp"

namespace interface_csv_localisation_test {

namespace {

TEST(csv_localisation, splits_fourteen_fields_without_quoting) {
	// Quotes do not protect a separator: "two;three" falls into two fields, each keeping its quote
	// character.
	std::string_view line = "key;one;\"two;three\";;five\r\nnext";
	parsers::localisation_fields f;
	auto stop = parsers::split_localisation_fields(line.data(), line.data() + line.size(), f);
	EXPECT_EQ(f[0], "key");
	EXPECT_EQ(f[1], "one");
	EXPECT_EQ(f[2], "\"two");
	EXPECT_EQ(f[3], "three\"");
	EXPECT_EQ(f[4], "");
	EXPECT_EQ(f[5], "five");
	// Fields the line does not reach are empty, so a caller can read all fourteen without a count.
	for(int i = 6; i < 14; ++i)
		EXPECT_EQ(f[i], "") << i;
	// The reader stops at the line end without consuming it; stepping over it is left to the
	// caller.
	EXPECT_EQ(*stop, '\r');
}

TEST(csv_localisation, ignores_what_follows_the_fourteenth_field) {
	std::string_view line = "k;1;2;3;4;5;6;7;8;9;10;11;12;13;x;y";
	parsers::localisation_fields f;
	auto stop = parsers::split_localisation_fields(line.data(), line.data() + line.size(), f);
	EXPECT_EQ(f[13], "13");
	// The separator behind the fourteenth field is consumed, so the rest starts at x. The length
	// is worked out from the end pointer because the view carries no terminator to rely on.
	EXPECT_EQ(std::string_view(stop, size_t(line.data() + line.size() - stop)), "x;y");
}

TEST(csv_localisation, line_without_separator_is_all_key) {
	std::string_view line = "only a key";
	parsers::localisation_fields f;
	auto stop = parsers::split_localisation_fields(line.data(), line.data() + line.size(), f);
	EXPECT_EQ(f[0], "only a key");
	EXPECT_EQ(f[1], "");
	// Without a line end the result is the end pointer itself, which must be compared and not
	// dereferenced.
	EXPECT_EQ(stop, line.data() + line.size());
}

} // namespace

namespace {

// Records what the line readers store, in order.
struct recording_sink : parsers::localisation_sink {
	std::vector<std::string> keys;
	std::vector<std::string> texts;
	std::map<uint32_t, uint32_t> index;
	std::vector<std::string> calls;

	// Handles are positions plus one, so 0 names no key. A key seen before gets its old handle,
	// which lets a later line replace the text of an earlier one.
	uint32_t key_of(std::string_view k) {
		for(size_t i = 0; i < keys.size(); ++i) {
			if(keys[i] == k)
				return uint32_t(i + 1);
		}
		keys.emplace_back(k);
		return uint32_t(keys.size());
	}
	// The four add functions store the bytes unchanged and log which encoding was asked for, so a
	// test can tell the two line readers apart.
	uint32_t add_key_utf8(std::string_view t) override {
		calls.push_back("key8");
		return key_of(t);
	}
	uint32_t add_key_win1252(std::string_view t) override {
		calls.push_back("key1252");
		return key_of(t);
	}
	// Returns the position in texts, counted from 0, unlike the key handles.
	uint32_t add_locale_data_utf8(std::string_view t) override {
		calls.push_back("text8");
		texts.emplace_back(t);
		return uint32_t(texts.size() - 1);
	}
	uint32_t add_locale_data_win1252(std::string_view t) override {
		calls.push_back("text1252");
		texts.emplace_back(t);
		return uint32_t(texts.size() - 1);
	}
	// A second text for a key replaces the offset; the first text stays in texts but is no longer
	// reached.
	void set_localised_text(uint32_t key, uint32_t offset) override { index[key] = offset; }

	// Looking up an unknown key adds it to keys, and at() then throws. Check keys before calling
	// this.
	std::string text_of(std::string_view key) {
		return texts[index.at(key_of(key))];
	}
};

// Each call handles one line and returns where the next begins. The loop depends on that position
// moving forward.
void read_file(std::string_view text, parsers::localisation_line_context& ctx, bool utf8) {
	char const* pos = text.data();
	char const* end = text.data() + text.size();
	while(pos < end)
		pos = utf8 ? parsers::split_localisation_line_utf8(pos, end, ctx) : parsers::split_localisation_line_1252(pos, end, ctx);
}

TEST(csv_localisation, line_readers_store_the_kept_column_and_skip_blank_and_comment_lines) {
	recording_sink sink;
	// Column 0 is the key, so 2 picks the second text. The context keeps a pointer to this
	// variable, which must outlive it.
	int32_t column = 2;
	parsers::localisation_line_context ctx{sink, &column};
	// Mixes \r\n, \r and \n as line ends and leaves the last line without one. The #header line at
	// the very start is stored as a key, while "# note" and "#more" further down are skipped.
	read_file("#header;x;y\r\n\r\nalpha;A1;A2;A3\r\n# note;n;n\n\n#more\rbeta;B1\rgamma;G1;G2\nalpha;later;L2",
		ctx, false);
	// Keys stand in order of first appearance, and alpha is there once although two lines name it.
	EXPECT_EQ(sink.keys, (std::vector<std::string>{"#header", "alpha", "beta", "gamma"}));
	EXPECT_EQ(sink.text_of("#header"), "y");
	EXPECT_EQ(sink.text_of("alpha"), "L2"); // the later line wins
	EXPECT_EQ(sink.text_of("beta"), ""); // too few fields: an empty text
	EXPECT_EQ(sink.text_of("gamma"), "G2");
	// The key is stored before its text.
	EXPECT_EQ(sink.calls[0], "key1252");
	EXPECT_EQ(sink.calls[1], "text1252");

	recording_sink own;
	int32_t first = 1;
	parsers::localisation_line_context own_ctx{own, &first};
	read_file("key;text\n", own_ctx, true);
	EXPECT_EQ(own.keys, (std::vector<std::string>{"key"}));
	EXPECT_EQ(own.text_of("key"), "text");
	EXPECT_EQ(own.calls[0], "key8");

	recording_sink bad;
	// One past the last field, which has index 13. The key is still stored, with an empty text and
	// not with the last field.
	int32_t out_of_range = 14;
	parsers::localisation_line_context bad_ctx{bad, &out_of_range};
	read_file("k;1;2;3;4;5;6;7;8;9;10;11;12;13\n", bad_ctx, true);
	EXPECT_EQ(bad.text_of("k"), "");
}

TEST(csv_localisation, a_byte_order_mark_at_the_start_is_not_part_of_the_first_key) {
	for(bool const utf8 : {true, false}) {
		recording_sink sink;
		int32_t column = 1;
		parsers::localisation_line_context ctx{sink, &column};
		// The literal is split on purpose: f is a hex digit, so in one piece \xBF would run on
		// into "first" and form a different escape.
		read_file("\xEF\xBB\xBF" "first;one\nsecond;two\n", ctx, utf8);
		EXPECT_EQ(sink.keys, (std::vector<std::string>{"first", "second"})) << utf8;
		EXPECT_EQ(sink.text_of("first"), "one");
	}
	// A field that holds the mark further on keeps it.
	recording_sink sink;
	int32_t column = 1;
	parsers::localisation_line_context ctx{sink, &column};
	// No split is needed here, since t is not a hex digit and ends the escape.
	read_file("key;\xEF\xBB\xBFtext\n", ctx, true);
	EXPECT_EQ(sink.text_of("key"), "\xEF\xBB\xBFtext");
}

} // namespace

} // namespace interface_csv_localisation_test
