// The lexer of the game's text format: separators, comments, quoted strings, relations, words.
#include "parsing/text/lexer.hpp"

#include <array>
#include <limits>

namespace parsers {
namespace {

enum : uint8_t {
	separator = 1,      // skipped between tokens (line feed handled apart)
	ends_identifier = 2 // a byte that ends a bare word
};

constexpr std::array<uint8_t, 256> make_classes() {
	std::array<uint8_t, 256> c{};
	for(unsigned char b : {' ', '\t', '\f', '\r', ',', ';'})
		c[b] |= separator;
	for(unsigned char b : {'\t', '\n', '\f', '\r', ' ', '!', '#', ',', ';', '<', '=', '>', '{', '}'})
		c[b] |= ends_identifier;
	return c;
}
constexpr std::array<uint8_t, 256> byte_class = make_classes();

// What a byte does where a token may start, for the group skip.
enum class at_start : uint8_t { word, separator, line_feed, comment, open, close, quote, relation, bang };

constexpr std::array<at_start, 256> make_starts() {
	std::array<at_start, 256> a{};
	for(unsigned char b : {' ', '\t', '\f', '\r', ',', ';'})
		a[b] = at_start::separator;
	a['\n'] = at_start::line_feed;
	a['#'] = at_start::comment;
	a['{'] = at_start::open;
	a['}'] = at_start::close;
	a['"'] = at_start::quote;
	a['\''] = at_start::quote;
	a['<'] = at_start::relation;
	a['='] = at_start::relation;
	a['>'] = at_start::relation;
	a['!'] = at_start::bang;
	return a;
}
constexpr std::array<at_start, 256> start_action = make_starts();

inline uint8_t class_of(char c) noexcept {
	return byte_class[static_cast<unsigned char>(c)];
}

// The line counter stops at its largest value instead of overflowing.
inline int32_t next_line(int32_t line) noexcept {
	return line == std::numeric_limits<int32_t>::max() ? line : line + 1;
}

} // namespace

token_and_type token_generator::internal_next() noexcept {
	char const* p = position;
	char const* const e = file_end;
	int32_t line = current_line;

	for(;;) {
		while(p < e) {
			char const c = *p;
			if(c == '\n') {
				line = next_line(line);
				++p;
			} else if(class_of(c) & separator) {
				++p;
			} else {
				break;
			}
		}
		if(p < e && *p == '#') {
			while(p < e && *p != '\r' && *p != '\n')
				++p;
			continue;
		}
		break;
	}

	if(p >= e) {
		position = e;
		current_line = line;
		return token_and_type{std::string_view{}, line, token_type::end_of_file};
	}

	char const c = *p;
	token_and_type t;
	t.line = line;
	if(c == '{' || c == '}') {
		t.content = std::string_view(p, 1);
		t.type = c == '{' ? token_type::open_brace : token_type::close_brace;
		++p;
	} else if(c == '"' || c == '\'') {
		char const* const start = p + 1;
		char const* q = start;
		while(q < e && *q != c && *q != '\r' && *q != '\n')
			++q;
		t.content = std::string_view(start, size_t(q - start));
		t.type = token_type::quoted_string;
		if(q < e) {
			if(*q == '\n')
				line = next_line(line);
			p = q + 1;
		} else {
			p = e;
		}
	} else {
		if(e - p >= 2) {
			char const d = p[1];
			if((c == '=' && d == '=') || (c == '<' && d == '=') || (c == '>' && d == '=') || (c == '<' && d == '>') ||
				(c == '!' && d == '=')) {
				t.content = std::string_view(p, 2);
				t.type = token_type::special_identifier;
				position = p + 2;
				current_line = line;
				return t;
			}
		}
		if(c == '<' || c == '=' || c == '>') {
			t.content = std::string_view(p, 1);
			t.type = token_type::special_identifier;
			++p;
		} else {
			// A lone "!" begins a word; after the first byte it ends one.
			char const* q = p + 1;
			while(q < e && !(class_of(*q) & ends_identifier))
				++q;
			t.content = std::string_view(p, size_t(q - p));
			t.type = token_type::identifier;
			p = q;
		}
	}
	position = p;
	current_line = line;
	return t;
}

void token_generator::discard_group() noexcept {
	int32_t depth = 0;
	// Tokens already in the look-ahead slots count first, as get() would hand them out.
	while(peek_1.type != token_type::end_of_file) {
		token_type const t = peek_1.type;
		peek_1 = peek_2;
		peek_2 = token_and_type{};
		if(t == token_type::open_brace) {
			++depth;
		} else if(t == token_type::close_brace && --depth < 0) {
			return;
		}
	}

	// Then a scan of the bytes that follows the lexer's rules without building tokens: a quote
	// opens a string only where a token starts, "#" starts a comment there, and a word runs to the
	// bytes that end a word. It stops where lexing token by token would stop, with the same line.
	char const* p = position;
	char const* const e = file_end;
	int32_t line = current_line;
	while(p < e) {
		char const c = *p;
		switch(start_action[static_cast<unsigned char>(c)]) {
		case at_start::separator:
			++p;
			break;
		case at_start::line_feed:
			line = next_line(line);
			++p;
			break;
		case at_start::comment:
			while(p < e && *p != '\r' && *p != '\n')
				++p;
			break;
		case at_start::open:
			++depth;
			++p;
			break;
		case at_start::close:
			++p;
			if(--depth < 0) {
				position = p;
				current_line = line;
				return;
			}
			break;
		case at_start::quote:
			++p;
			while(p < e && *p != c && *p != '\r' && *p != '\n')
				++p;
			if(p < e) {
				if(*p == '\n')
					line = next_line(line);
				++p;
			}
			break;
		case at_start::relation:
			// Its bytes end words and open nothing, so one byte at a time will do.
			++p;
			break;
		case at_start::bang:
			if(e - p >= 2 && p[1] == '=') { // "!=", else a word that begins with "!"
				++p;
				break;
			}
			[[fallthrough]];
		case at_start::word:
			++p;
			while(p < e && !(class_of(*p) & ends_identifier))
				++p;
			break;
		}
	}
	position = p;
	current_line = line;
}

} // namespace parsers
