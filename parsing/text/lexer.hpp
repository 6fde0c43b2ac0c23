// Tokens of the game's text format and the lexer that cuts one file's text into them.
#pragma once
#include <cstdint>
#include <string_view>

#include "parsing/text/byte_order_mark.hpp"

namespace parsers {

enum class token_type : int32_t {
	identifier = 0,
	quoted_string = 1,
	special_identifier = 2, // a relation: = == < <= > >= != <>
	open_brace = 4,
	close_brace = 5,
	end_of_file = 6, // also marks an empty look-ahead slot
};

// One token: a view into the file's text (without the quotes of a quoted string; empty and null
// at the end of the text), the 1-based line it starts on, and its kind.
struct token_and_type {
	std::string_view content;
	int32_t line = 0;
	token_type type = token_type::end_of_file;
};

// The lexer over [begin, end): never allocates, never copies, never fails. A plain copyable value:
// a copy is an independent cursor with the same look-ahead, which is how blocks are kept for a
// second pass. The text must outlive the generator and every token taken from it. A UTF-8
// byte-order mark at begin is skipped: files saved with one would otherwise lose their first key.
class token_generator {
public:
	token_generator() noexcept = default;
	token_generator(char const* begin, char const* end) noexcept
		: position(skip_byte_order_mark(begin, end)), file_end(end) { }
	explicit token_generator(std::string_view text) noexcept
		: token_generator(text.data(), text.data() + text.size()) { }

	// Consumes and returns the next token.
	token_and_type get() noexcept {
		if(peek_1.type != token_type::end_of_file) {
			token_and_type t = peek_1;
			peek_1 = peek_2;
			peek_2 = token_and_type{};
			return t;
		}
		return internal_next();
	}
	// The next token, not consumed.
	token_and_type peek() noexcept {
		if(peek_1.type == token_type::end_of_file)
			peek_1 = internal_next();
		return peek_1;
	}
	// The token after the next one, not consumed.
	token_and_type peek_second() noexcept {
		if(peek_1.type == token_type::end_of_file)
			peek_1 = internal_next();
		if(peek_2.type == token_type::end_of_file)
			peek_2 = internal_next();
		return peek_2;
	}
	// Puts back the token the last get() gave, for the next get() (or peek()) to give again. Only
	// right after a get(), which always leaves the second slot empty.
	void put_back(token_and_type t) noexcept {
		peek_2 = peek_1;
		peek_1 = t;
	}
	// Skips the rest of a group whose "{" has been consumed, through its matching "}" or to the
	// end of the text, leaving the generator (position, line, look-ahead) as taking its tokens
	// one by one would, but with a plain scan of the bytes. Any depth of nesting is safe.
	void discard_group() noexcept;
	// Lexes one token at the current position, bypassing the look-ahead slots.
	token_and_type internal_next() noexcept;

	// True when nothing is left: both slots empty and the position at the end.
	bool at_end() const noexcept {
		return peek_1.type == token_type::end_of_file && peek_2.type == token_type::end_of_file && position >= file_end;
	}

	char const* position = nullptr;
	char const* file_end = nullptr;
	int32_t current_line = 1; // saturates at the largest int32_t
	// Blocks currently open in the parsers reading this generator; bounds their recursion.
	int32_t nesting = 0;
	token_and_type peek_1;
	token_and_type peek_2;
};

} // namespace parsers
