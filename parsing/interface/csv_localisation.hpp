// Localisation CSV lines: a key and up to thirteen language texts separated by ';', no quoting.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "parsing/text/error_handler.hpp"

namespace parsers {

inline constexpr int32_t localisation_field_count = 14;
using localisation_fields = std::array<std::string_view, localisation_field_count>;

// Splits the line starting at pos into its 14 fields; a CR, LF or the end leaves the remaining
// fields empty. Returns the position where splitting stopped (inside the line or at its end).
[[nodiscard]] char const* split_localisation_fields(char const* pos, char const* end, localisation_fields& fields) noexcept;

// Where the line readers put keys and texts; sys::state provides it while localisation is loaded.
class localisation_sink {
public:
	virtual ~localisation_sink() = default;
	virtual uint32_t add_key_utf8(std::string_view text) = 0;
	virtual uint32_t add_key_win1252(std::string_view text) = 0;
	// Append a text to the current locale's text buffer; answers its offset.
	virtual uint32_t add_locale_data_utf8(std::string_view text) = 0;
	virtual uint32_t add_locale_data_win1252(std::string_view text) = 0;
	// Enter (key, offset) in the localised text index, replacing an earlier offset of the key.
	virtual void set_localised_text(uint32_t key, uint32_t offset) = 0;
};

// The longest text a table line may give its key, in the table's own bytes. The longest texts of a
// game's tables (event descriptions) are a few thousand bytes; a longer one would be laid out and
// shaped whole wherever it is shown, and the locale's own strings stop at the same 65,535 bytes.
inline constexpr size_t max_localisation_text_bytes = 65535;

struct localisation_line_context {
	localisation_sink& state;
	int32_t const* column = nullptr; // 1 to 13; any other column stores empty texts
	// Where a text past max_localisation_text_bytes is reported (none: dropped unreported), and the
	// number of the line being read, counted from 1 by the caller.
	error_handler* errors = nullptr;
	int32_t line = 1;
};

// Each reads the line at pos, stores its key and the text of the kept column (a text past
// max_localisation_text_bytes is refused: reported, and the key keeps what it had), and answers the start
// of the next data line (blank and "#" lines skipped), or end. A UTF-8 byte-order mark where the line
// starts (the first line of a file saved with one) is not part of the key.
[[nodiscard]] char const* split_localisation_line_utf8(char const* pos, char const* end, localisation_line_context& context);
[[nodiscard]] char const* split_localisation_line_1252(char const* pos, char const* end, localisation_line_context& context);

} // namespace parsers
