// The lexer of the game's text format: separators, comments, quoted strings, relations, words.
#include "parsing/text/lexer.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstdint>
#include <limits>

namespace parsers {
namespace {

enum : uint8_t {
	separator = 1,       // skipped between tokens, besides the line feed
	ends_identifier = 2, // a byte that ends a bare word
	line_feed = 4        // skipped between tokens and counted
};

constexpr std::array<uint8_t, 256> make_classes() {
	std::array<uint8_t, 256> c{};
	for(unsigned char b : {' ', '\t', '\f', '\r', ',', ';'})
		c[b] |= separator;
	for(unsigned char b : {'\t', '\n', '\f', '\r', ' ', '!', '#', ',', ';', '<', '=', '>', '{', '}'})
		c[b] |= ends_identifier;
	c['\n'] |= line_feed;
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

// Words, comments and quoted strings are scanned 16 bytes at a time with SSE2 (every x86-64 has it)
// where that many are left before the end, and byte by byte in the last few: same positions either
// way. Separator runs are short (a blank, a line feed and a few tabs), so they stay byte by byte.
#if defined(__SSE2__)
inline __m128i load16(char const* p) noexcept {
	return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
}
inline __m128i bytes_equal(__m128i v, char c) noexcept {
	return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}
inline uint32_t mask_of(__m128i m) noexcept {
	return uint32_t(_mm_movemask_epi8(m));
}

// Bytes that may end a word: every byte up to '!' (a superset of the blanks, which the class
// table then settles), '#', ',', ';' to '>', '{' and '}'.
inline uint32_t word_end_candidates(__m128i v) noexcept {
	__m128i const low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x21)), v);
	__m128i const shifted = _mm_sub_epi8(v, _mm_set1_epi8(0x3B)); // ';' '<' '=' '>' become 0 to 3
	__m128i const relation = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(3)), shifted);
	__m128i const others = _mm_or_si128(_mm_or_si128(bytes_equal(v, '#'), bytes_equal(v, ',')),
		_mm_or_si128(bytes_equal(v, '{'), bytes_equal(v, '}')));
	return mask_of(_mm_or_si128(_mm_or_si128(low, relation), others));
}
#endif

// The first byte at or after p that ends a word, or e.
inline char const* word_end(char const* p, char const* const e) noexcept {
#if defined(__SSE2__)
	while(e - p >= 16) {
		uint32_t m = word_end_candidates(load16(p));
		while(m != 0) {
			int const i = __builtin_ctz(m);
			if(class_of(p[i]) & ends_identifier)
				return p + i;
			m &= m - 1;
		}
		p += 16;
	}
#endif
	while(p < e && !(class_of(*p) & ends_identifier))
		++p;
	return p;
}

// The first CR, LF or `quote` at or after p, or e (a comment's end: quote is '\n').
inline char const* line_end_or(char const* p, char const* const e, char quote) noexcept {
#if defined(__SSE2__)
	__m128i const q = _mm_set1_epi8(quote);
	while(e - p >= 16) {
		__m128i const v = load16(p);
		uint32_t const m =
			mask_of(_mm_or_si128(_mm_or_si128(bytes_equal(v, '\r'), bytes_equal(v, '\n')), _mm_cmpeq_epi8(v, q)));
		if(m != 0)
			return p + __builtin_ctz(m);
		p += 16;
	}
#endif
	while(p < e && *p != '\r' && *p != '\n' && *p != quote)
		++p;
	return p;
}

} // namespace

// Starts a cache line: placed wherever the link put it, the same code lexed up to 7 % slower after
// changes elsewhere in the program.
[[gnu::aligned(64)]] token_and_type token_generator::internal_next() noexcept {
	char const* p = position;
	char const* const e = file_end;
	int32_t line = current_line;

	for(;;) {
		while(p < e) {
			uint8_t const k = class_of(*p);
			if(!(k & (separator | line_feed)))
				break;
			line += int32_t((k >> 2) & uint8_t(line != std::numeric_limits<int32_t>::max()));
			++p;
		}
		if(p < e && *p == '#') {
			p = line_end_or(p + 1, e, '\n');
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
		char const* const q = line_end_or(start, e, c);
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
			char const* const q = word_end(p + 1, e);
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
