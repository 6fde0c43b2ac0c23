// The lexer against a byte-at-a-time model of the format on random texts long enough to cross its
// 16-byte scans, with every byte that ends a word, opens a string or a comment, and the control
// bytes that only look like blanks to a coarse test.
#include "parsing/text/lexer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace text_lexer_model_test {

namespace {

using parsers::token_type;

struct tok {
	token_type type;
	std::string_view text; // a view into the same buffer, so positions are compared too
	int32_t line;
	bool operator==(tok const&) const = default;
};

bool is_separator(char c) {
	return c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == ',' || c == ';';
}
bool ends_word(char c) {
	return c == '\n' || is_separator(c) || c == '!' || c == '#' || c == '<' || c == '=' || c == '>' || c == '{' || c == '}';
}

// The rules of the format, one byte at a time.
std::vector<tok> model(std::string_view s) {
	std::vector<tok> out;
	size_t i = 0;
	int32_t line = 1;
	if(s.substr(0, 3) == "\xEF\xBB\xBF")
		i = 3;
	for(;;) {
		while(i < s.size() && (s[i] == '\n' || is_separator(s[i]) || s[i] == '#')) {
			if(s[i] == '#') {
				while(i < s.size() && s[i] != '\r' && s[i] != '\n')
					++i;
				continue;
			}
			line += s[i] == '\n';
			++i;
		}
		if(i >= s.size()) {
			out.push_back({token_type::end_of_file, {}, line});
			return out;
		}
		char const c = s[i];
		char const d = i + 1 < s.size() ? s[i + 1] : '\0';
		if(c == '{' || c == '}') {
			out.push_back({c == '{' ? token_type::open_brace : token_type::close_brace, s.substr(i, 1), line});
			++i;
		} else if(c == '"' || c == '\'') {
			size_t j = i + 1;
			while(j < s.size() && s[j] != c && s[j] != '\r' && s[j] != '\n')
				++j;
			out.push_back({token_type::quoted_string, s.substr(i + 1, j - i - 1), line});
			if(j < s.size() && s[j] == '\n')
				++line;
			i = j < s.size() ? j + 1 : j;
		} else if((c == '<' || c == '=' || c == '>' || c == '!') && (d == '=' || (c == '<' && d == '>'))) {
			out.push_back({token_type::special_identifier, s.substr(i, 2), line});
			i += 2;
		} else if(c == '<' || c == '=' || c == '>') {
			out.push_back({token_type::special_identifier, s.substr(i, 1), line});
			++i;
		} else {
			size_t j = i + 1;
			while(j < s.size() && !ends_word(s[j]))
				++j;
			out.push_back({token_type::identifier, s.substr(i, j - i), line});
			i = j;
		}
	}
}

std::vector<tok> lexed(std::string_view s) {
	parsers::token_generator gen(s);
	std::vector<tok> out;
	for(;;) {
		auto const t = gen.get();
		out.push_back({t.type, t.content, t.line});
		if(t.type == token_type::end_of_file)
			return out;
	}
}

TEST(lexer_model, random_texts_lex_as_the_model_says) {
	// Word bytes weigh most, so that words, strings and comments often run past 16 bytes.
	std::string alphabet = "abcdefgh_.-0123456789abcdefgh_.-0123456789\xE9\xFF\x80";
	static constexpr char specials[] = "{}\"'#\n\r \t\f,;<=>!\v\x01\x1F\x00\x0B\x0E\x7C\x7E:?";
	alphabet.append(specials, sizeof(specials) - 1);
	std::mt19937 rng(20261217u);
	for(int round = 0; round < 20000; ++round) {
		size_t const size = rng() % 80;
		// A fresh buffer of exactly the text's size, so that reads past the end show under sanitizers.
		std::vector<char> text(size);
		for(auto& c : text)
			c = alphabet[rng() % alphabet.size()];
		if(round % 7 == 0 && size >= 3) {
			text[0] = '\xEF';
			text[1] = '\xBB';
			text[2] = '\xBF';
		}
		std::string_view const view(text.data(), text.size());
		ASSERT_EQ(lexed(view), model(view)) << "round " << round << " [" << std::string(view) << "]";
	}
}

TEST(lexer_model, long_runs_of_one_kind) {
	for(size_t n : {15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
		std::string const word(n, 'w');
		for(std::string const& text : {word, word + "=x", "\"" + word + "\" y", "'" + word + "\ny", "#" + word + "\nz",
				"#" + word + "\r" + word, word + "\x01" + word + "}", "a\n\n" + word + "\n\n\n" + word}) {
			EXPECT_EQ(lexed(text), model(text)) << text;
		}
	}
}

} // namespace

} // namespace text_lexer_model_test
