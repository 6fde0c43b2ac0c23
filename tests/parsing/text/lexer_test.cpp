// Tokens, lines and look-ahead of the text-format lexer, and skipping groups.
#include "parsing/text/lexer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using parsers::token_type;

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
		lex_case{"byte_order_mark_joins_first_word", "\xEF\xBB\xBFkey = 1",
			{{id, "\xEF\xBB\xBFkey", 1}, {rel, "=", 1}, {id, "1", 1}, {eof, "", 1}}},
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
	EXPECT_EQ(gen.peek_second().type, ob);
	EXPECT_EQ(gen.get().content, "=");
	EXPECT_EQ(gen.get().type, ob);
	EXPECT_EQ(gen.get().content, "b");
	for(int i = 0; i < 3; ++i) {
		EXPECT_EQ(gen.peek().type, eof);
		EXPECT_EQ(gen.peek_second().type, eof);
		auto t = gen.get();
		EXPECT_EQ(t.type, eof);
		EXPECT_EQ(t.content.data(), nullptr);
		EXPECT_EQ(t.content.size(), 0u);
	}
}

TEST(lexer, copy_is_independent_cursor) {
	parsers::token_generator gen(std::string_view("a b c"));
	gen.peek_second();
	auto copy = gen;
	EXPECT_EQ(gen.get().content, "a");
	EXPECT_EQ(gen.get().content, "b");
	EXPECT_EQ(copy.get().content, "a");
	EXPECT_EQ(copy.get().content, "b");
	EXPECT_EQ(copy.get().content, "c");
	EXPECT_EQ(gen.get().content, "c");
}

TEST(lexer, discard_group) {
	{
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
		gen.discard_group();
		EXPECT_EQ(gen.get().content, "after");
	}
	{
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
		gen.get();
		gen.discard_group();
		EXPECT_EQ(gen.get().content, "tail");
	}
}

} // namespace
