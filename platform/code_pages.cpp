// Code-page conversions: the single-byte game-text table, UTF-8 and UTF-16, and path slash helpers.
#include "platform/code_pages.hpp"

#include <algorithm>
#include <array>

namespace text {

namespace {

// Single-byte text is looked up here a byte at a time and re-encoded by append_utf8, or pushed
// straight out as UTF-16 units. UTF-8 input is decoded by next_utf8 one code point at a time and
// written back by append_utf8 or append_utf16, while both UTF-16 readers share one loop that joins
// surrogate pairs. Malformed input becomes U+FFFD along the way and is never reported. The tables
// are compile-time constants and nothing else is shared, so the functions may be called in any
// order.
constexpr char16_t game_text_table[256] = {
	0x0020, 0x0001, 0x0002, 0x0003, 0x0004, 0x0020, 0x0020, 0x0020,
	0x0020, 0x0009, 0x000A, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020,
	0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020,
	0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020,
	0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
	0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
	0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
	0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
	0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
	0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
	0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
	0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
	0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
	0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
	0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
	0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x0020,
	0x20AC, 0x0020, 0x201A, 0x0020, 0x201E, 0x2026, 0x2020, 0x2021,
	0x0020, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
	0x0020, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
	0x0020, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
	0x00A0, 0x02C7, 0x02D8, 0x00A2, 0x00A3, 0x0104, 0x00A6, 0x00A7,
	0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x002D, 0x00AE, 0x017B,
	0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
	0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
	0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
	0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
	0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
	0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
	0x0115, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
	0x00E8, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
	0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
	0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The upper half of the table by character, for finding the byte that gives a character.
struct unit_byte {
	char16_t unit;
	uint8_t byte;
};
// Derived from the table at compile time, so an edit there carries over to the reverse lookup.
constexpr auto upper_half_by_unit = [] {
	std::array<unit_byte, 128> out{};
	for(size_t b = 0; b < out.size(); ++b)
		out[b] = unit_byte{ game_text_table[0x80 + b], uint8_t(0x80 + b) };
	// The binary search in bitmap_glyph_byte needs this order by unit. Several bytes share U+0020
	// and std::sort does not keep equal items in place, so the byte breaks ties.
	std::sort(out.begin(), out.end(), [](unit_byte a, unit_byte b) { return a.unit != b.unit ? a.unit < b.unit : a.byte < b.byte; });
	return out;
}();

constexpr char32_t replacement_character = 0xFFFD;

// The caller passes a valid code point; nothing is checked here. U+20AC takes the three-byte
// branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
	if(cp < 0x80) {
		out.push_back(char(cp));
	} else if(cp < 0x800) {
		out.push_back(char(0xC0 | (cp >> 6)));
		out.push_back(char(0x80 | (cp & 0x3F)));
	} else if(cp < 0x10000) {
		out.push_back(char(0xE0 | (cp >> 12)));
		out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
		out.push_back(char(0x80 | (cp & 0x3F)));
	} else {
		out.push_back(char(0xF0 | (cp >> 18)));
		out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
		out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
		out.push_back(char(0x80 | (cp & 0x3F)));
	}
}

void append_utf16(std::u16string& out, char32_t cp) {
	if(cp < 0x10000) {
		out.push_back(char16_t(cp));
	} else {
		// The subtraction leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, then
		// D83D and DE00.
		cp -= 0x10000;
		out.push_back(char16_t(0xD800 + (cp >> 10)));
		out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
	}
}

// Decodes one code point at i and advances i. Overlong forms, surrogates and values past
// U+10FFFF are malformed; a malformed sequence consumes one byte and gives U+FFFD.
char32_t next_utf8(std::string_view s, size_t& i) {
	// Precondition: i is below s.size(). Each path below advances i by at least one, which is what
	// ends the callers' loops.
	auto const b0 = uint8_t(s[i]);
	if(b0 < 0x80) {
		++i;
		return b0;
	}
	size_t length = 0;
	char32_t cp = 0;
	// The smallest value that needs this length. C1 81 decodes to 0x41, below 0x80, and so is
	// caught as overlong.
	char32_t minimum = 0;
	if((b0 & 0xE0) == 0xC0) {
		length = 2; cp = b0 & 0x1F; minimum = 0x80;
	} else if((b0 & 0xF0) == 0xE0) {
		length = 3; cp = b0 & 0x0F; minimum = 0x800;
	} else if((b0 & 0xF8) == 0xF0) {
		length = 4; cp = b0 & 0x07; minimum = 0x10000;
	} else {
		// A stray continuation byte (80-BF) or a byte from F8 up cannot start a sequence.
		++i;
		return replacement_character;
	}
	// Checked before the continuation bytes are read. A text ending in E2 82 gives two U+FFFD, one
	// for each byte.
	if(i + length > s.size()) {
		++i;
		return replacement_character;
	}
	for(size_t k = 1; k < length; ++k) {
		auto const b = uint8_t(s[i + k]);
		if((b & 0xC0) != 0x80) {
			// Stepping over the lead byte alone keeps what follows: E2 41 gives U+FFFD and then
			// "A".
			++i;
			return replacement_character;
		}
		cp = (cp << 6) | (b & 0x3F);
	}
	if(cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
		++i;
		return replacement_character;
	}
	i += length;
	return cp;
}

// Well-formed text comes back byte for byte. Each malformed byte grows to the three bytes of
// U+FFFD, so the result can outgrow the reserve.
std::string sanitize_utf8(std::string_view s) {
	std::string out;
	out.reserve(s.size());
	size_t i = 0;
	while(i < s.size())
		append_utf8(out, next_utf8(s, i));
	return out;
}

// The accessor returns unit i as a char32_t, so UTF-16 strings and raw byte pairs go through the
// same surrogate handling.
template<typename unit_at>
std::string utf16_units_to_utf8(size_t count, unit_at&& at) {
	std::string out;
	out.reserve(count);
	for(size_t i = 0; i < count; ++i) {
		char32_t const u = at(i);
		if(u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
			char32_t const low = at(i + 1);
			if(low >= 0xDC00 && low <= 0xDFFF) {
				// D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of i then
				// consumes the low half.
				append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
				++i;
				continue;
			}
		}
		// Only the unpaired unit is replaced; the unit after it is examined afresh on the next
		// turn.
		append_utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? replacement_character : u);
	}
	return out;
}

} // namespace

char16_t win1250_code_unit(uint8_t byte) {
	return game_text_table[byte];
}

uint8_t bitmap_glyph_byte(char32_t c) noexcept {
	// Up to U+00FF the low byte: the sheets hold those characters at their own places (the pound
	// sign at 0xA3).
	if(c > 0xFF && c <= 0xFFFF) {
		// The range test above keeps this cast lossless; without it U+10159 would be looked up as
		// U+0159.
		auto const unit = char16_t(c);
		auto const it = std::lower_bound(upper_half_by_unit.begin(), upper_half_by_unit.end(), unit,
			[](unit_byte e, char16_t u) { return e.unit < u; });
		// lower_bound stops at the first unit not below the wanted one, so equality must still be
		// tested.
		if(it != upper_half_by_unit.end() && it->unit == unit)
			return it->byte;
	}
	return uint8_t(c & 0xFF);
}

native_string win1250_to_wide(std::string_view bytes) {
	native_string out;
	out.reserve(bytes.size());
	for(char c : bytes)
		append_utf8(out, game_text_table[uint8_t(c)]);
	return out;
}

bool game_text_is_utf8_as_is(std::string_view bytes) noexcept {
	// Bytes from 0x80 up stay false, since their UTF-8 form is never the single byte itself. Empty
	// text counts as unchanged.
	static constexpr auto as_is = [] {
		std::array<bool, 256> r{};
		for(uint32_t b = 0; b < 0x80; ++b)
			r[b] = game_text_table[b] == char16_t(b);
		return r;
	}();
	return std::all_of(bytes.begin(), bytes.end(), [](char c) { return as_is[uint8_t(c)]; });
}

std::string game_text_to_utf8(std::string_view bytes) {
	std::string out;
	out.reserve(bytes.size());
	for(char c : bytes) {
		char16_t const unit = game_text_table[uint8_t(c)];
		// Only this conversion replaces the section sign; win1250_to_wide and win1250_to_utf16
		// keep it.
		append_utf8(out, unit == u'\u00A7' ? u'?' : unit);
	}
	return out;
}

std::u16string win1250_to_utf16(std::string_view bytes) {
	std::u16string out;
	out.reserve(bytes.size());
	// No table entry is a surrogate, so each byte is one complete unit and offsets match the
	// input's.
	for(char c : bytes)
		out.push_back(game_text_table[uint8_t(c)]);
	return out;
}

native_string narrow_to_wide(std::string_view narrow) {
	return sanitize_utf8(narrow);
}

// U+FFFD is itself valid UTF-8, so text already through either direction passes unchanged.
std::string wide_to_narrow(native_string_view wide) {
	return sanitize_utf8(wide);
}

std::u16string utf8_to_utf16(std::string_view utf8) {
	std::u16string out;
	// An upper bound: no sequence gives more units than it has bytes.
	out.reserve(utf8.size());
	size_t i = 0;
	while(i < utf8.size())
		append_utf16(out, next_utf8(utf8, i));
	return out;
}

std::string utf16_to_utf8(std::u16string_view utf16) {
	return utf16_units_to_utf8(utf16.size(), [&](size_t i) { return char32_t(utf16[i]); });
}

std::string utf8_to_utf16le(std::string_view utf8) {
	auto const units = utf8_to_utf16(utf8);
	std::string out;
	out.reserve(units.size() * 2);
	for(char16_t u : units) {
		// Low byte first, with no byte order mark added: U+20AC is written AC 20.
		out.push_back(char(u & 0xFF));
		out.push_back(char(u >> 8));
	}
	return out;
}

std::string utf16le_to_utf8(std::string_view bytes) {
	// The halved count rounds down, leaving an odd last byte to the check below. The uint8_t casts
	// stop a signed char from spreading its sign bits over the other half. A leading byte order
	// mark is kept as U+FEFF.
	auto out = utf16_units_to_utf8(bytes.size() / 2, [&](size_t i) {
		return char32_t(uint8_t(bytes[2 * i]) | (uint16_t(uint8_t(bytes[2 * i + 1])) << 8));
	});
	if(bytes.size() % 2 != 0)
		append_utf8(out, replacement_character);
	return out;
}

} // namespace text

namespace platform {

std::string_view cut_at_code_point(std::string_view text, size_t max_bytes) noexcept {
	if(text.size() <= max_bytes)
		return text;
	// text[end] is the first byte left out, and it exists because the text is longer than
	// max_bytes. For "a" plus E2 82 AC cut at 3, end backs over AC and 82 to E2, leaving "a".
	size_t end = max_bytes;
	for(int i = 0; i < 3 && end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80; ++i)
		--end;
	return text.substr(0, end);
}

} // namespace platform

namespace fs {

std::string collapse_double_backslashes(std::string_view path) {
	std::string out;
	out.reserve(path.size());
	for(size_t i = 0; i < path.size(); ++i) {
		out.push_back(path[i]);
		// Skipping the partner makes pairs count from the left, so four backslashes become two,
		// not one.
		if(path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\')
			++i;
	}
	return out;
}

native_string to_backslashes(native_string_view path) {
	native_string out(path);
	// Working byte by byte is sound in UTF-8, where the byte of "/" never occurs inside a longer
	// sequence.
	for(auto& c : out) {
		if(c == '/')
			c = '\\';
	}
	return out;
}

} // namespace fs
