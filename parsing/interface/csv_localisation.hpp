// Localisation CSV lines: a key and up to thirteen language texts separated by ';', no quoting.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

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

struct localisation_line_context {
	localisation_sink& state;
	int32_t const* column = nullptr; // 1 to 13; any other column stores empty texts
};

// Each reads the line at pos, stores its key and the text of the kept column, and answers the start
// of the next data line (blank and "#" lines skipped), or end. A UTF-8 byte-order mark where the line
// starts (the first line of a file saved with one) is not part of the key.
[[nodiscard]] char const* split_localisation_line_utf8(char const* pos, char const* end, localisation_line_context& context);
[[nodiscard]] char const* split_localisation_line_1252(char const* pos, char const* end, localisation_line_context& context);

} // namespace parsers
