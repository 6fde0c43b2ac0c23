// The lexer of the game's text format: separators, comments, quoted strings, relations, words.
#include "parsing/text/lexer.hpp"

#include <array>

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

inline uint8_t class_of(char c) noexcept {
	return byte_class[static_cast<unsigned char>(c)];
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
				++line;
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
				++line;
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
	for(;;) {
		if(at_end())
			return;
		token_and_type const t = get();
		if(t.type == token_type::open_brace) {
			++depth;
		} else if(t.type == token_type::close_brace) {
			if(--depth < 0)
				return;
		}
	}
}

} // namespace parsers
