// Value readers of the text format: numbers, booleans, tags, dates, relations, CSV line stepping.
#include "parsing/text/values.hpp"

#include <array>
#include <cfloat>
#include <limits>

namespace parsers {
namespace {

// Each literal is the correctly rounded double of its power.
constexpr std::array<double, 309> powers_of_ten = {
	1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
	1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23,
	1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35,
	1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47,
	1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55, 1e56, 1e57, 1e58, 1e59,
	1e60, 1e61, 1e62, 1e63, 1e64, 1e65, 1e66, 1e67, 1e68, 1e69, 1e70, 1e71,
	1e72, 1e73, 1e74, 1e75, 1e76, 1e77, 1e78, 1e79, 1e80, 1e81, 1e82, 1e83,
	1e84, 1e85, 1e86, 1e87, 1e88, 1e89, 1e90, 1e91, 1e92, 1e93, 1e94, 1e95,
	1e96, 1e97, 1e98, 1e99, 1e100, 1e101, 1e102, 1e103, 1e104, 1e105, 1e106, 1e107,
	1e108, 1e109, 1e110, 1e111, 1e112, 1e113, 1e114, 1e115, 1e116, 1e117, 1e118, 1e119,
	1e120, 1e121, 1e122, 1e123, 1e124, 1e125, 1e126, 1e127, 1e128, 1e129, 1e130, 1e131,
	1e132, 1e133, 1e134, 1e135, 1e136, 1e137, 1e138, 1e139, 1e140, 1e141, 1e142, 1e143,
	1e144, 1e145, 1e146, 1e147, 1e148, 1e149, 1e150, 1e151, 1e152, 1e153, 1e154, 1e155,
	1e156, 1e157, 1e158, 1e159, 1e160, 1e161, 1e162, 1e163, 1e164, 1e165, 1e166, 1e167,
	1e168, 1e169, 1e170, 1e171, 1e172, 1e173, 1e174, 1e175, 1e176, 1e177, 1e178, 1e179,
	1e180, 1e181, 1e182, 1e183, 1e184, 1e185, 1e186, 1e187, 1e188, 1e189, 1e190, 1e191,
	1e192, 1e193, 1e194, 1e195, 1e196, 1e197, 1e198, 1e199, 1e200, 1e201, 1e202, 1e203,
	1e204, 1e205, 1e206, 1e207, 1e208, 1e209, 1e210, 1e211, 1e212, 1e213, 1e214, 1e215,
	1e216, 1e217, 1e218, 1e219, 1e220, 1e221, 1e222, 1e223, 1e224, 1e225, 1e226, 1e227,
	1e228, 1e229, 1e230, 1e231, 1e232, 1e233, 1e234, 1e235, 1e236, 1e237, 1e238, 1e239,
	1e240, 1e241, 1e242, 1e243, 1e244, 1e245, 1e246, 1e247, 1e248, 1e249, 1e250, 1e251,
	1e252, 1e253, 1e254, 1e255, 1e256, 1e257, 1e258, 1e259, 1e260, 1e261, 1e262, 1e263,
	1e264, 1e265, 1e266, 1e267, 1e268, 1e269, 1e270, 1e271, 1e272, 1e273, 1e274, 1e275,
	1e276, 1e277, 1e278, 1e279, 1e280, 1e281, 1e282, 1e283, 1e284, 1e285, 1e286, 1e287,
	1e288, 1e289, 1e290, 1e291, 1e292, 1e293, 1e294, 1e295, 1e296, 1e297, 1e298, 1e299,
	1e300, 1e301, 1e302, 1e303, 1e304, 1e305, 1e306, 1e307, 1e308,
};

constexpr bool is_digit(char c) noexcept {
	return c >= '0' && c <= '9';
}

// Reads the leading digits of the text, after one optional sign when signs are allowed.
// has_digits is false when no digit is there; out_of_range is set once the value passes limit, and
// the value is then the first that did (the digits after it are not added).
struct leading_number {
	bool has_digits = false;
	bool out_of_range = false;
	int64_t value = 0;
};
[[gnu::always_inline]] inline leading_number read_leading(std::string_view text, bool allow_sign, int64_t limit) noexcept {
	size_t i = 0;
	bool negative = false;
	if(allow_sign && i < text.size() && (text[i] == '-' || text[i] == '+')) {
		negative = text[i] == '-';
		++i;
	}
	size_t const first_digit = i;
	// The limits are at most 2^32: a value at most the limit takes another digit without overflow.
	int64_t v = 0;
	for(; i < text.size() && is_digit(text[i]); ++i) {
		if(v <= limit)
			v = v * 10 + (text[i] - '0');
	}
	return leading_number{i > first_digit, v > limit, negative ? -v : v};
}

} // namespace

bool parse_bool(std::string_view text, int32_t, error_handler&) noexcept {
	return !text.empty() && (text[0] == '1' || text[0] == 'Y' || text[0] == 'y');
}

float parse_float(std::string_view text, int32_t, error_handler&) noexcept {
	if(text.empty())
		return 0.0f;
	size_t i = 0;
	bool const negative = text[0] == '-';
	if(text[0] == '-' || text[0] == '+')
		i = 1;

	constexpr int64_t limit_div10 = std::numeric_limits<int64_t>::max() / 10;
	constexpr int64_t limit_mod10 = std::numeric_limits<int64_t>::max() % 10;
	int64_t accumulator = 0;
	int32_t decimals = 0;
	int32_t dropped_integer_digits = 0; // integer digits past what the accumulator holds
	bool seen_point = false;
	for(; i < text.size(); ++i) {
		char const c = text[i];
		if(is_digit(c)) {
			int64_t const d = c - '0';
			if(accumulator < limit_div10 || (accumulator == limit_div10 && d <= limit_mod10)) {
				accumulator = accumulator * 10 + d;
				if(seen_point)
					++decimals;
			} else if(!seen_point) {
				++dropped_integer_digits;
			}
			// A fraction digit that does not fit only loses precision: drop it.
		} else if(c == '.') {
			seen_point = true;
		}
	}

	float result;
	if(decimals == 0 && dropped_integer_digits == 0) {
		result = float(accumulator);
	} else {
		double v = double(accumulator);
		if(dropped_integer_digits > 0) {
			v *= powers_of_ten[size_t(dropped_integer_digits > 308 ? 308 : dropped_integer_digits)];
		} else {
			// Leading zeros after the point can count past the table.
			while(decimals > 308) {
				v /= powers_of_ten[308];
				decimals -= 308;
			}
			v /= powers_of_ten[size_t(decimals)];
		}
		if(v > double(FLT_MAX))
			v = double(FLT_MAX);
		result = float(v);
	}
	return negative ? -result : result;
}

int32_t parse_int(std::string_view text, int32_t line, error_handler& err) {
	leading_number const n = read_leading(text, true, int64_t(std::numeric_limits<int32_t>::max()) + 1);
	if(!n.has_digits) {
		err.bad_int(text, line);
		return 0;
	}
	if(n.out_of_range || n.value > std::numeric_limits<int32_t>::max() || n.value < std::numeric_limits<int32_t>::min())
		return 0;
	return int32_t(n.value);
}

uint32_t parse_uint(std::string_view text, int32_t line, error_handler& err) {
	leading_number const n = read_leading(text, false, int64_t(std::numeric_limits<uint32_t>::max()));
	if(!n.has_digits) {
		err.bad_unsigned_int(text, line);
		return 0;
	}
	if(n.out_of_range)
		return 0;
	return uint32_t(n.value);
}

namespace {

void report_past_32_bits(std::string_view text, int32_t line, error_handler& err) {
	err.error_at_line({ "the number ", text, " does not fit 32 bits and is read as 0 on line " }, line);
}

} // namespace

int32_t parse_checked_int(std::string_view text, int32_t line, error_handler& err) {
	leading_number const n = read_leading(text, true, int64_t(std::numeric_limits<int32_t>::max()) + 1);
	if(!n.has_digits) {
		err.bad_int(text, line);
		return 0;
	}
	if(n.out_of_range || n.value > std::numeric_limits<int32_t>::max() || n.value < std::numeric_limits<int32_t>::min()) {
		report_past_32_bits(text, line, err);
		return 0;
	}
	return int32_t(n.value);
}

uint32_t parse_checked_uint(std::string_view text, int32_t line, error_handler& err) {
	leading_number const n = read_leading(text, false, int64_t(std::numeric_limits<uint32_t>::max()));
	if(!n.has_digits) {
		err.bad_unsigned_int(text, line);
		return 0;
	}
	if(n.out_of_range) {
		report_past_32_bits(text, line, err);
		return 0;
	}
	return uint32_t(n.value);
}

uint32_t parse_tag(std::string_view text, int32_t line, error_handler& err) {
	if(text.size() != 3) {
		err.bad_tag(line);
		return 0;
	}
	return nations::tag_to_identifying_int(text[0], text[1], text[2]);
}

namespace {

// The first three runs of digits of a date's text; missing runs are empty.
std::array<std::string_view, 3> date_runs(std::string_view text) noexcept {
	std::array<std::string_view, 3> runs;
	size_t i = 0;
	for(auto& run : runs) {
		while(i < text.size() && !is_digit(text[i]))
			++i;
		size_t const start = i;
		while(i < text.size() && is_digit(text[i]))
			++i;
		run = text.substr(start, i - start);
	}
	return runs;
}

// True when the run is there and its value lies outside [lo, hi].
bool run_out_of_range(std::string_view run, int64_t lo, int64_t hi) noexcept {
	if(run.empty())
		return false;
	leading_number const n = read_leading(run, false, hi);
	return n.out_of_range || n.value < lo;
}

} // namespace

sys::year_month_day parse_date(std::string_view text, int32_t line, error_handler& err) {
	auto const runs = date_runs(text);
	sys::year_month_day r;
	r.year = parse_int(runs[0], line, err);
	r.month = uint16_t(parse_uint(runs[1], line, err));
	r.day = uint16_t(parse_uint(runs[2], line, err));
	return r;
}

sys::year_month_day parse_checked_date(std::string_view text, int32_t line, error_handler& err) {
	auto const r = parse_date(text, line, err);
	auto const runs = date_runs(text);
	if(run_out_of_range(runs[0], 0, std::numeric_limits<int32_t>::max()))
		err.error_at_line({ "the year of date ", text, " does not fit 32 bits on line " }, line);
	if(run_out_of_range(runs[1], 1, 12))
		err.error_at_line({ "the month of date ", text, " is not 1 to 12 on line " }, line);
	if(run_out_of_range(runs[2], 1, 31))
		err.error_at_line({ "the day of date ", text, " is not 1 to 31 on line " }, line);
	return r;
}

association_type parse_association_type(std::string_view text, int32_t line, error_handler& err) {
	if(text.size() == 1) {
		switch(text[0]) {
		case '<':
			return association_type::lt;
		case '=':
			return association_type::eq_default;
		case '>':
			return association_type::gt;
		default:
			break;
		}
	} else if(text.size() == 2 && text[1] == '=') {
		switch(text[0]) {
		case '=':
			return association_type::eq;
		case '<':
			return association_type::le;
		case '>':
			return association_type::ge;
		case '!':
			return association_type::ne;
		default:
			break;
		}
	} else if(text == "<>") {
		return association_type::ne;
	}
	err.bad_association_token(text, line);
	return association_type::none;
}

bool is_integer(char const* begin, char const* end) noexcept {
	if(begin < end && *begin == '-')
		++begin;
	if(begin >= end)
		return false;
	for(; begin < end; ++begin) {
		if(!is_digit(*begin))
			return false;
	}
	return true;
}

char const* csv_advance_to_next_line(char const* position, char const* end) noexcept {
	for(;;) {
		while(position < end && *position != '\r' && *position != '\n')
			++position;
		while(position < end && (*position == '\r' || *position == '\n'))
			++position;
		if(position < end && *position == '#')
			continue;
		return position;
	}
}

} // namespace parsers

namespace nations {

std::string identifying_int_to_tag(uint32_t code) {
	std::string r(3, '\0');
	r[0] = char((code >> 16) & 0xFF);
	r[1] = char((code >> 8) & 0xFF);
	r[2] = char(code & 0xFF);
	return r;
}

} // namespace nations
