// Conversion of stored numbers of one arithmetic type into another, with defined results.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "serialization/record_stream.hpp"

namespace dcon::stream {

inline constexpr std::string_view number_type_names[] = { "", "int8_t", "uint8_t", "int16_t", "uint16_t", "int32_t",
	"uint32_t", "int64_t", "uint64_t", "float", "double" };
inline constexpr uint8_t number_type_widths[] = { 0, 1, 1, 2, 2, 4, 4, 8, 8, 4, 8 };

inline number_type number_type_of(std::string_view name) {
	for(uint8_t t = 1; t < 11; ++t) {
		if(number_type_names[t] == name)
			return number_type(t);
	}
	return number_type::none;
}

inline bool is_float(number_type t) {
	return t == number_type::f32 || t == number_type::f64;
}
inline bool is_signed(number_type t) {
	return t == number_type::i8 || t == number_type::i16 || t == number_type::i32 || t == number_type::i64;
}

// A stored element read into its widest form of the same family.
struct number_value {
	bool floating = false;
	uint64_t bits = 0; // integers: two's-complement value, sign-extended or zero-extended
	double real = 0;
};

inline number_value load_number(number_type t, uint8_t const* p) {
	number_value v;
	switch(t) {
	case number_type::i8: { int8_t x; std::memcpy(&x, p, 1); v.bits = uint64_t(int64_t(x)); break; }
	case number_type::u8: { uint8_t x; std::memcpy(&x, p, 1); v.bits = x; break; }
	case number_type::i16: { int16_t x; std::memcpy(&x, p, 2); v.bits = uint64_t(int64_t(x)); break; }
	case number_type::u16: { uint16_t x; std::memcpy(&x, p, 2); v.bits = x; break; }
	case number_type::i32: { int32_t x; std::memcpy(&x, p, 4); v.bits = uint64_t(int64_t(x)); break; }
	case number_type::u32: { uint32_t x; std::memcpy(&x, p, 4); v.bits = x; break; }
	case number_type::i64:
	case number_type::u64: std::memcpy(&v.bits, p, 8); break;
	case number_type::f32: { float x; std::memcpy(&x, p, 4); v.floating = true; v.real = x; break; }
	case number_type::f64: { double x; std::memcpy(&x, p, 8); v.floating = true; v.real = x; break; }
	default: break;
	}
	v.floating = is_float(t);
	if(!v.floating && t != number_type::none)
		v.real = 0;
	return v;
}

// Float to integer: truncated toward zero, saturated at the target's range, NaN giving 0.
template<typename I>
I saturate(double x) {
	if(std::isnan(x))
		return I(0);
	x = std::trunc(x);
	if(x <= double(std::numeric_limits<I>::min()))
		return std::numeric_limits<I>::min();
	if(x >= double(std::numeric_limits<I>::max()))
		return std::numeric_limits<I>::max();
	return I(x);
}

template<typename I>
void store_integer(uint8_t* dest, number_value const& v) {
	I out;
	if(v.floating)
		out = saturate<I>(v.real);
	else
		out = I(v.bits); // low bits of the two's-complement value
	std::memcpy(dest, &out, sizeof(I));
}

template<typename F>
void store_real(uint8_t* dest, number_value const& v, number_type source) {
	F out;
	if(v.floating) {
		// A double beyond float's range becomes infinity, as IEEE rounding gives, without an
		// out-of-range conversion.
		if(sizeof(F) == 4 && std::isfinite(v.real) && std::fabs(v.real) > double(std::numeric_limits<float>::max()))
			out = v.real > 0 ? std::numeric_limits<F>::infinity() : -std::numeric_limits<F>::infinity();
		else
			out = F(v.real);
	}
	else if(is_signed(source))
		out = F(int64_t(v.bits));
	else
		out = F(v.bits);
	std::memcpy(dest, &out, sizeof(F));
}

inline void convert_number(number_type from, uint8_t const* src, number_type to, uint8_t* dest) {
	auto v = load_number(from, src);
	switch(to) {
	case number_type::i8: store_integer<int8_t>(dest, v); break;
	case number_type::u8: store_integer<uint8_t>(dest, v); break;
	case number_type::i16: store_integer<int16_t>(dest, v); break;
	case number_type::u16: store_integer<uint16_t>(dest, v); break;
	case number_type::i32: store_integer<int32_t>(dest, v); break;
	case number_type::u32: store_integer<uint32_t>(dest, v); break;
	case number_type::i64: store_integer<int64_t>(dest, v); break;
	case number_type::u64: store_integer<uint64_t>(dest, v); break;
	case number_type::f32: store_real<float>(dest, v, from); break;
	case number_type::f64: store_real<double>(dest, v, from); break;
	default: break;
	}
}

} // namespace dcon::stream
