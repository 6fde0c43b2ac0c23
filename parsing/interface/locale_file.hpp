// The locale description file (locale.txt): display name, script, fonts, OpenType features and switches.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"

namespace parsers {

struct locale_parsing {
	bool rtl = false;
	bool prevent_map_letterspacing = false;
	std::string display_name;
	std::string script_name = "Latn";
	std::string body_font;
	std::string header_font;
	std::string map_font;
	std::string fallback;
	std::vector<uint32_t> body_features;
	std::vector<uint32_t> header_features;
	std::vector<uint32_t> map_features;
	uint32_t gender_mode = 0;
};

// The longest string value and the most features of one kind a locale keeps: the container holds a
// locale's strings and feature lists as pooled vectors, which hold at most 65,535 items.
inline constexpr size_t max_locale_value_bytes = 65535;
inline constexpr size_t max_locale_features = 65535;

// Reads a whole locale.txt. Repeated string and flag keys keep the last value; features keep file order.
// A string value longer than max_locale_value_bytes and a feature past max_locale_features are not
// read (the earlier value stays), each with one report line naming its key, line and file in
// `refused` (in `err` when none is given).
[[nodiscard]] locale_parsing parse_locale_definition(token_generator& gen, error_handler& err);
[[nodiscard]] locale_parsing parse_locale_definition(token_generator& gen, error_handler& err, error_handler& refused);

// An OpenType tag from the first four characters (stopping at a NUL), padded with spaces; empty gives 0.
[[nodiscard]] uint32_t opentype_tag_from_text(std::string_view text) noexcept;

} // namespace parsers
