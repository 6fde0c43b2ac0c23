// Tokens, lines and look-ahead of the text-format lexer, and skipping groups.
#include "parsing/text/lexer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace text_lexer_test {

namespace {

using parsers::token_type;

// Turns whole texts into lists of tokens and compares them with lists written by hand, then drives
// the generator call by call to pin look-ahead, copying and the line counter. Group skipping is
// tested against a second, slower way of doing it. One generator is set up and copied, the
// original skips with discard_group, the copy takes tokens one at a time, and the two must end in
// the same state. The generator hands out views into the text it was given, so that text has to
// outlive it.
struct tok {
	token_type type;
	std::string text;
	int32_t line;
	bool operator==(tok const&) const = default;
};

std::vector<tok> lex_all(std::string_view text) {
	parsers::token_generator gen(text);
	std::vector<tok> out;
	for(;;) {
		auto t = gen.get();
		out.push_back(tok{t.type, std::string(t.content), t.line});
		// The cap keeps a generator that never reaches the end of file from looping forever: the
		// list stops at 101 tokens and the comparison fails instead.
		if(t.type == token_type::end_of_file || out.size() > 100)
			return out;
	}
}

constexpr auto id = token_type::identifier;
constexpr auto qs = token_type::quoted_string;
constexpr auto rel = token_type::special_identifier;
constexpr auto ob = token_type::open_brace;
constexpr auto cb = token_type::close_brace;
constexpr auto eof = token_type::end_of_file;

struct lex_case {
	char const* name;
	std::string input;
	std::vector<tok> expected;
};

class lexer_cases : public ::testing::TestWithParam<lex_case> { };

// The vectors are compared through the defaulted operator== of tok, so a wrong type, text or line
// in a single token fails the case.
TEST_P(lexer_cases, yields_expected_tokens) {
	EXPECT_EQ(lex_all(GetParam().input), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(lexer, lexer_cases,
	::testing::Values(lex_case{"empty", "", {{eof, "", 1}}},
		lex_case{"only_separators_and_comments", " \t,;\r\n# note\n#x\r\n\n", {{eof, "", 5}}},
		lex_case{"tight", "a=b", {{id, "a", 1}, {rel, "=", 1}, {id, "b", 1}, {eof, "", 1}}},
		lex_case{"spaced", "a = b", {{id, "a", 1}, {rel, "=", 1}, {id, "b", 1}, {eof, "", 1}}},
		lex_case{"commas", "a,=,b", {{id, "a", 1}, {rel, "=", 1}, {id, "b", 1}, {eof, "", 1}}},
		lex_case{"two_byte_relations", "a==b c<>d e!=f g<=h i>=j",
			{{id, "a", 1}, {rel, "==", 1}, {id, "b", 1}, {id, "c", 1}, {rel, "<>", 1}, {id, "d", 1}, {id, "e", 1}, {rel, "!=", 1},
				{id, "f", 1}, {id, "g", 1}, {rel, "<=", 1}, {id, "h", 1}, {id, "i", 1}, {rel, ">=", 1}, {id, "j", 1}, {eof, "", 1}}},
		lex_case{"relation_runs", "<== =<", {{rel, "<=", 1}, {rel, "=", 1}, {rel, "=", 1}, {rel, "<", 1}, {eof, "", 1}}},
		lex_case{"comment_after_word", "key#note = x\nv", {{id, "key", 1}, {id, "v", 2}, {eof, "", 2}}},
		lex_case{"braces", "{a}{", {{ob, "{", 1}, {id, "a", 1}, {cb, "}", 1}, {ob, "{", 1}, {eof, "", 1}}},
		lex_case{"quoted_keeps_specials", "\"a#b{c}\" x", {{qs, "a#b{c}", 1}, {id, "x", 1}, {eof, "", 1}}},
		lex_case{"single_quotes", "'it\"s' ''", {{qs, "it\"s", 1}, {qs, "", 1}, {eof, "", 1}}},
		lex_case{"unterminated_at_lf", "\"abc\nd", {{qs, "abc", 1}, {id, "d", 2}, {eof, "", 2}}},
		lex_case{"unterminated_at_crlf", "\"abc\r\nd", {{qs, "abc", 1}, {id, "d", 2}, {eof, "", 2}}},
		lex_case{"unterminated_at_end", "x \"abc", {{id, "x", 1}, {qs, "abc", 1}, {eof, "", 1}}},
		lex_case{"quote_inside_word", "ab\"c d", {{id, "ab\"c", 1}, {id, "d", 1}, {eof, "", 1}}},
		lex_case{"byte_order_mark_at_start_skipped", "\xEF\xBB\xBFkey = 1",
			{{id, "key", 1}, {rel, "=", 1}, {id, "1", 1}, {eof, "", 1}}},
		lex_case{"byte_order_mark_alone", "\xEF\xBB\xBF", {{eof, "", 1}}},
		lex_case{"byte_order_mark_later_is_text", "a \xEF\xBB\xBF\xEF\xBB\xBF" "b",
			{{id, "a", 1}, {id, "\xEF\xBB\xBF\xEF\xBB\xBF" "b", 1}, {eof, "", 1}}},
		lex_case{"partial_byte_order_mark_is_text", "\xEF\xBBkey", {{id, "\xEF\xBBkey", 1}, {eof, "", 1}}},
		lex_case{"vertical_tab_joins", "a\vb c", {{id, "a\vb", 1}, {id, "c", 1}, {eof, "", 1}}},
		lex_case{"nul_joins", std::string("a\0b", 3), {{id, std::string("a\0b", 3), 1}, {eof, "", 1}}},
		lex_case{"bang", "!x a!b", {{id, "!x", 1}, {id, "a", 1}, {id, "!b", 1}, {eof, "", 1}}},
		lex_case{"cr_only_is_one_line", "a\rb\rc", {{id, "a", 1}, {id, "b", 1}, {id, "c", 1}, {eof, "", 1}}},
		lex_case{"lines_counted", "a\n\nb # c\n\n# d\ne", {{id, "a", 1}, {id, "b", 3}, {id, "e", 6}, {eof, "", 6}}}),
	[](auto const& info) { return std::string(info.param.name); });

TEST(lexer, look_ahead_order_and_end_of_file) {
	parsers::token_generator gen(std::string_view("a = { b"));
	EXPECT_EQ(gen.peek().content, "a");
	EXPECT_EQ(gen.peek_second().content, "=");
	EXPECT_EQ(gen.get().content, "a");
	EXPECT_EQ(gen.peek().content, "=");
	// The second slot already shows the brace while "=" is still waiting in the first, and the
	// gets below must still return both in text order.
	EXPECT_EQ(gen.peek_second().type, ob);
	EXPECT_EQ(gen.get().content, "=");
	EXPECT_EQ(gen.get().type, ob);
	EXPECT_EQ(gen.get().content, "b");
	// Reading past the end is allowed any number of times: peeks and gets keep giving the end of
	// file.
	for(int i = 0; i < 3; ++i) {
		EXPECT_EQ(gen.peek().type, eof);
		EXPECT_EQ(gen.peek_second().type, eof);
		auto t = gen.get();
		EXPECT_EQ(t.type, eof);
		// The end token has a null view, not an empty view into the text, so code that uses the
		// pointer must look at the type first.
		EXPECT_EQ(t.content.data(), nullptr);
		EXPECT_EQ(t.content.size(), 0u);
	}
}

TEST(lexer, copy_is_independent_cursor) {
	parsers::token_generator gen(std::string_view("a b c"));
	// Fills both slots before the copy is made. A copy that took over the read position but not
	// the slots would start at "c" and lose "a" and "b".
	gen.peek_second();
	auto copy = gen;
	EXPECT_EQ(gen.get().content, "a");
	EXPECT_EQ(gen.get().content, "b");
	EXPECT_EQ(copy.get().content, "a");
	EXPECT_EQ(copy.get().content, "b");
	EXPECT_EQ(copy.get().content, "c");
	// Draining the copy must not have moved the original, which has taken two tokens and still has
	// "c" to give.
	EXPECT_EQ(gen.get().content, "c");
}

TEST(lexer, discard_group) {
	{
		// The skip expects the opening brace to be taken already. It starts inside the group and
		// also consumes the brace that closes it, so the next token is "d".
		parsers::token_generator gen(std::string_view("{ a { b } c } d"));
		ASSERT_EQ(gen.get().type, ob);
		gen.discard_group();
		EXPECT_EQ(gen.get().content, "d");
	}
	{
		// Braces in quotes and comments do not count; tokens in the look-ahead are used first.
		parsers::token_generator gen(std::string_view("{ x = \"}\" # }\n { } } after"));
		ASSERT_EQ(gen.get().type, ob);
		gen.peek_second();
		// The skip starts with x and "=" in the slots. The inner pair raises the depth to 1 and
		// back to 0, and the last brace closes the group.
		gen.discard_group();
		EXPECT_EQ(gen.get().content, "after");
	}
	{
		// A group that is never closed is skipped to the end of the text, without an endless loop.
		parsers::token_generator gen(std::string_view("{ a { b"));
		gen.get();
		gen.discard_group();
		EXPECT_TRUE(gen.at_end());
		EXPECT_EQ(gen.get().type, eof);
	}
	{
		// Far deeper than any parser recursion: skipped without recursing.
		std::string deep(200000, '{');
		deep += std::string(200000, '}');
		deep += " tail";
		parsers::token_generator gen(deep);
		// Takes the first brace, so the skip meets 199,999 more opening braces and has to stop at
		// the last closing one.
		gen.get();
		gen.discard_group();
		EXPECT_EQ(gen.get().content, "tail");
	}
}

// The plain way to skip a group: take tokens until the depth falls below zero.
void discard_by_tokens(parsers::token_generator& gen) {
	// Depth 0 means directly inside the group being skipped. For "{ } } x" it goes 1, 0, -1 and
	// the loop returns with x still unread.
	int32_t depth = 0;
	while(!gen.at_end()) {
		auto const t = gen.get();
		if(t.type == ob)
			++depth;
		else if(t.type == cb && --depth < 0)
			return;
	}
}

// Compares the address of the text and not its bytes, so two equal words from different places in
// the text count as different tokens.
bool same_token(parsers::token_and_type const& a, parsers::token_and_type const& b) {
	return a.type == b.type && a.line == b.line && a.content.data() == b.content.data() && a.content.size() == b.content.size();
}

// Skips from the start of text (after taking `taken` tokens and filling `peeked` look-ahead slots)
// both ways and compares everything the generator holds.
::testing::AssertionResult scan_matches_tokens(std::string const& text, int taken, int peeked,
	int32_t first_line = 1) {
	parsers::token_generator gen(text);
	// Set before any token is read, so that all counting starts from it. This lets a caller begin
	// close to the largest line.
	gen.current_line = first_line;
	for(int i = 0; i < taken; ++i)
		gen.get();
	if(peeked == 1)
		gen.peek();
	else if(peeked == 2)
		gen.peek_second();
	// Copied after the slots are filled, so both ways of skipping start from the same look-ahead.
	auto by_tokens = gen;
	gen.discard_group();
	discard_by_tokens(by_tokens);
	// Stopping at the right byte is not enough: a wrong line, nesting or slot would only show up
	// in tokens read later.
	if(gen.position != by_tokens.position || gen.current_line != by_tokens.current_line || gen.nesting != by_tokens.nesting ||
		!same_token(gen.peek_1, by_tokens.peek_1) || !same_token(gen.peek_2, by_tokens.peek_2)) {
		return ::testing::AssertionFailure() << "scan stops at " << (gen.position - text.data()) << " line " << gen.current_line
											 << ", tokens at " << (by_tokens.position - text.data()) << " line "
											 << by_tokens.current_line;
	}
	return ::testing::AssertionSuccess();
}

TEST(lexer, discard_group_scan_equals_the_token_loop) {
	// Each text is skipped from its start, as if its "{" had just been taken.
	std::vector<std::string> const cases = {
		"", "}", "} x", "a } b", "{ } } x", "{ { } x", "{\n{\n}\n}\n} tail\n",
		"\"}\" } x", "'}' } x", "\"a\n} b", "\"a\r\n} b", "\"a\r} b", "'it\"s }' } x", "\"abc", "'",
		"ab\"} c\" } x",      // a quote inside a word opens nothing
		"a!\"} x\" } y",      // nor inside a word that a "!" starts
		"!\"} x } y", "a != \"}\" } b", "a =\"}\" } b", "a<\"}\" } b", "{\"}\"} } b",
		"# } \n } x", "a#}\n} x", "#}\r} x\n} y", "# only a comment", "\"#\" } x # }",
		"\v} x", std::string("a\0} b", 5), "x\r\r\n\n\r} y", ",;\t\f} z", "\xEF\xBB\xBF} x",
		"a\n\"\n\"\n} b\n", "''} x", "\"\"} x", "!} x", "! = } x", "<=>} x"};
	for(auto const& text : cases) {
		// Taking one token first moves the start. In "{ } } x" the skip then begins in the inner
		// group, and in "} x" the closing brace is gone and the skip runs to the end.
		for(int taken = 0; taken < 2; ++taken) {
			// With slots filled, the closing brace may already have been read ahead, so the skip
			// has to look in the slots before it scans the text.
			for(int peeked = 0; peeked <= 2; ++peeked)
				EXPECT_TRUE(scan_matches_tokens(text, taken, peeked)) << "[" << text << "] taken " << taken << " peeked " << peeked;
		}
	}
}

TEST(lexer, discard_group_scan_equals_the_token_loop_on_random_text) {
	// Texts drawn from the bytes the rules turn on, with a fixed seed.
	static constexpr char alphabet[] = {'{', '}', '{', '}', '"', '\'', '#', '\n', '\r', ' ', '=', '!', '<', '>', 'a', 'b', ',', '\v'};
	std::mt19937 rng(20261216u);
	for(int round = 0; round < 20000; ++round) {
		std::string text(rng() % 40, ' ');
		for(auto& c : text)
			c = alphabet[rng() % sizeof(alphabet)];
		int const taken = int(rng() % 3);
		int const peeked = int(rng() % 3);
		ASSERT_TRUE(scan_matches_tokens(text, taken, peeked)) << "[" << text << "] taken " << taken << " peeked " << peeked;
	}
}

TEST(lexer, line_counter_saturates) {
	constexpr int32_t top = std::numeric_limits<int32_t>::max();
	std::string const text = "a\nb\n\n\"q\nc # x\n";
	parsers::token_generator gen(text);
	gen.current_line = top - 1;
	std::vector<int32_t> lines;
	for(auto t = gen.get(); t.type != eof; t = gen.get())
		lines.push_back(t.line);
	// Without the limit the lines would be top - 1, top, top + 2 and top + 3, and the last two do
	// not fit an int32_t.
	EXPECT_EQ(lines, (std::vector<int32_t>{top - 1, top, top, top}));
	EXPECT_EQ(gen.current_line, top);

	// Skipping a group stops at the same largest line.
	EXPECT_TRUE(scan_matches_tokens("\n\n\"\n\n{ } # \n} x\n", 0, 0, top - 1));
	// Three line feeds from top - 1 would lead to top + 2, so the token after the group must
	// report top.
	parsers::token_generator skip(std::string_view("\n\n\n} x"));
	skip.current_line = top - 1;
	skip.discard_group();
	EXPECT_EQ(skip.get().line, top);
}

} // namespace

} // namespace text_lexer_test
