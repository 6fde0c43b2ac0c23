// Four-lane helpers: ids, masks and float/integer vectors processed four rows at a time.
//
// Every data-parallel loop and the four-lane condition forms use these types. A lane is a plain
// 32-bit value; the whole project uses SSE2 (the x86-64 baseline), so every machine computes the
// same bits. Float lanes use the same IEEE single-precision operations as scalar code (add, sub,
// mul, div, sqrt are correctly rounded), which keeps vector and scalar results identical.
//
// Groups of four consecutive rows come as `contiguous_tags`, the masked last group of a column as
// `partial_contiguous_tags`, and four arbitrary rows as `tagged_vector`. Columns are laid out so
// that a four-lane load starting at any row below the kind's size stays inside the column; stores
// of a partial group must use `store_partial_lanes` so that rows at or above the size stay zero.
#pragma once

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace ve {

inline constexpr int32_t vector_size = 4;

// Result of a four-lane test: each 32-bit lane is all bits set (true) or zero (false).
struct vbitfield_type {
	__m128i v;

	vbitfield_type() : v(_mm_setzero_si128()) { }
	explicit vbitfield_type(__m128i x) : v(x) { }
	explicit vbitfield_type(bool b) : v(b ? _mm_set1_epi32(-1) : _mm_setzero_si128()) { }
	vbitfield_type(bool a, bool b, bool c, bool d)
		: v(_mm_set_epi32(d ? -1 : 0, c ? -1 : 0, b ? -1 : 0, a ? -1 : 0)) { }

	// Bit i of the result is lane i.
	uint32_t bits() const { return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(v))); }
	bool operator[](int32_t i) const { return (bits() >> i) & 1u; }
};

inline vbitfield_type operator&(vbitfield_type a, vbitfield_type b) { return vbitfield_type(_mm_and_si128(a.v, b.v)); }
inline vbitfield_type operator|(vbitfield_type a, vbitfield_type b) { return vbitfield_type(_mm_or_si128(a.v, b.v)); }
inline vbitfield_type operator^(vbitfield_type a, vbitfield_type b) { return vbitfield_type(_mm_xor_si128(a.v, b.v)); }
inline vbitfield_type operator~(vbitfield_type a) { return vbitfield_type(_mm_xor_si128(a.v, _mm_set1_epi32(-1))); }
// a and not b
inline vbitfield_type and_not(vbitfield_type a, vbitfield_type b) { return vbitfield_type(_mm_andnot_si128(b.v, a.v)); }
inline bool all(vbitfield_type m) { return m.bits() == 0xFu; }
inline bool any(vbitfield_type m) { return m.bits() != 0u; }
inline bool none(vbitfield_type m) { return m.bits() == 0u; }
inline uint32_t compress_mask(vbitfield_type m) { return m.bits(); }
// Lanes below `count` true, the rest false: the live lanes of a group of `count` rows.
inline vbitfield_type lanes_below(int32_t count) {
	return vbitfield_type(_mm_cmplt_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(count)));
}

struct fp_vector {
	__m128 v;

	fp_vector() : v(_mm_setzero_ps()) { }
	explicit fp_vector(__m128 x) : v(x) { }
	fp_vector(float f) : v(_mm_set1_ps(f)) { }
	fp_vector(float a, float b, float c, float d) : v(_mm_set_ps(d, c, b, a)) { }

	float operator[](int32_t i) const {
		alignas(16) float out[4];
		_mm_store_ps(out, v);
		return out[i];
	}
	void set(int32_t i, float f) {
		alignas(16) float out[4];
		_mm_store_ps(out, v);
		out[i] = f;
		v = _mm_load_ps(out);
	}
	fp_vector& operator+=(fp_vector o) { v = _mm_add_ps(v, o.v); return *this; }
	fp_vector& operator-=(fp_vector o) { v = _mm_sub_ps(v, o.v); return *this; }
	fp_vector& operator*=(fp_vector o) { v = _mm_mul_ps(v, o.v); return *this; }
	fp_vector& operator/=(fp_vector o) { v = _mm_div_ps(v, o.v); return *this; }
};

inline fp_vector operator+(fp_vector a, fp_vector b) { return fp_vector(_mm_add_ps(a.v, b.v)); }
inline fp_vector operator-(fp_vector a, fp_vector b) { return fp_vector(_mm_sub_ps(a.v, b.v)); }
inline fp_vector operator*(fp_vector a, fp_vector b) { return fp_vector(_mm_mul_ps(a.v, b.v)); }
inline fp_vector operator/(fp_vector a, fp_vector b) { return fp_vector(_mm_div_ps(a.v, b.v)); }
inline fp_vector operator-(fp_vector a) { return fp_vector(_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))); }
// Lane-wise minimum and maximum with the scalar rule `a < b ? a : b` (b when either is NaN).
inline fp_vector min(fp_vector a, fp_vector b) { return fp_vector(_mm_min_ps(a.v, b.v)); }
inline fp_vector max(fp_vector a, fp_vector b) { return fp_vector(_mm_max_ps(a.v, b.v)); }
inline fp_vector sqrt(fp_vector a) { return fp_vector(_mm_sqrt_ps(a.v)); }
inline fp_vector abs(fp_vector a) { return fp_vector(_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)); }

inline vbitfield_type operator<(fp_vector a, fp_vector b) { return vbitfield_type(_mm_castps_si128(_mm_cmplt_ps(a.v, b.v))); }
inline vbitfield_type operator<=(fp_vector a, fp_vector b) { return vbitfield_type(_mm_castps_si128(_mm_cmple_ps(a.v, b.v))); }
inline vbitfield_type operator>(fp_vector a, fp_vector b) { return vbitfield_type(_mm_castps_si128(_mm_cmpgt_ps(a.v, b.v))); }
inline vbitfield_type operator>=(fp_vector a, fp_vector b) { return vbitfield_type(_mm_castps_si128(_mm_cmpge_ps(a.v, b.v))); }
inline vbitfield_type operator==(fp_vector a, fp_vector b) { return vbitfield_type(_mm_castps_si128(_mm_cmpeq_ps(a.v, b.v))); }
inline vbitfield_type operator!=(fp_vector a, fp_vector b) { return vbitfield_type(_mm_castps_si128(_mm_cmpneq_ps(a.v, b.v))); }

struct int_vector {
	__m128i v;

	int_vector() : v(_mm_setzero_si128()) { }
	explicit int_vector(__m128i x) : v(x) { }
	int_vector(int32_t i) : v(_mm_set1_epi32(i)) { }
	int_vector(int32_t a, int32_t b, int32_t c, int32_t d) : v(_mm_set_epi32(d, c, b, a)) { }

	int32_t operator[](int32_t i) const {
		alignas(16) int32_t out[4];
		_mm_store_si128(reinterpret_cast<__m128i*>(out), v);
		return out[i];
	}
	void set(int32_t i, int32_t x) {
		alignas(16) int32_t out[4];
		_mm_store_si128(reinterpret_cast<__m128i*>(out), v);
		out[i] = x;
		v = _mm_load_si128(reinterpret_cast<__m128i const*>(out));
	}
};

inline int_vector operator+(int_vector a, int_vector b) { return int_vector(_mm_add_epi32(a.v, b.v)); }
inline int_vector operator-(int_vector a, int_vector b) { return int_vector(_mm_sub_epi32(a.v, b.v)); }
// Low 32 bits of the lane products (SSE2 has no 32-bit lane multiply: two 64-bit halves).
inline int_vector operator*(int_vector a, int_vector b) {
	__m128i even = _mm_mul_epu32(a.v, b.v);
	__m128i odd = _mm_mul_epu32(_mm_srli_epi64(a.v, 32), _mm_srli_epi64(b.v, 32));
	return int_vector(_mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
			_mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0))));
}
inline int_vector operator&(int_vector a, int_vector b) { return int_vector(_mm_and_si128(a.v, b.v)); }
inline int_vector operator|(int_vector a, int_vector b) { return int_vector(_mm_or_si128(a.v, b.v)); }
inline int_vector operator^(int_vector a, int_vector b) { return int_vector(_mm_xor_si128(a.v, b.v)); }
inline int_vector operator<<(int_vector a, int s) { return int_vector(_mm_slli_epi32(a.v, s)); }
// Arithmetic shift, as `>>` on a signed 32-bit value.
inline int_vector operator>>(int_vector a, int s) { return int_vector(_mm_srai_epi32(a.v, s)); }

inline vbitfield_type operator<(int_vector a, int_vector b) { return vbitfield_type(_mm_cmplt_epi32(a.v, b.v)); }
inline vbitfield_type operator>(int_vector a, int_vector b) { return vbitfield_type(_mm_cmpgt_epi32(a.v, b.v)); }
inline vbitfield_type operator<=(int_vector a, int_vector b) { return ~vbitfield_type(_mm_cmpgt_epi32(a.v, b.v)); }
inline vbitfield_type operator>=(int_vector a, int_vector b) { return ~vbitfield_type(_mm_cmplt_epi32(a.v, b.v)); }
inline vbitfield_type operator==(int_vector a, int_vector b) { return vbitfield_type(_mm_cmpeq_epi32(a.v, b.v)); }
inline vbitfield_type operator!=(int_vector a, int_vector b) { return ~vbitfield_type(_mm_cmpeq_epi32(a.v, b.v)); }

inline fp_vector to_float(int_vector a) { return fp_vector(_mm_cvtepi32_ps(a.v)); }
// Truncation toward zero, as a scalar `int32_t(f)`.
inline int_vector to_int(fp_vector a) { return int_vector(_mm_cvttps_epi32(a.v)); }

// Lane i of the result is a's lane where the mask is true, else b's.
inline fp_vector select(vbitfield_type m, fp_vector a, fp_vector b) {
	__m128 mask = _mm_castsi128_ps(m.v);
	return fp_vector(_mm_or_ps(_mm_and_ps(mask, a.v), _mm_andnot_ps(mask, b.v)));
}
inline int_vector select(vbitfield_type m, int_vector a, int_vector b) {
	return int_vector(_mm_or_si128(_mm_and_si128(m.v, a.v), _mm_andnot_si128(m.v, b.v)));
}
inline vbitfield_type select(vbitfield_type m, vbitfield_type a, vbitfield_type b) {
	return vbitfield_type(_mm_or_si128(_mm_and_si128(m.v, a.v), _mm_andnot_si128(m.v, b.v)));
}

// Up to four sums kept in the lanes of one register, each value added to the lane it names and a zero
// to the others: a sum that starts at +0 never becomes -0, so adding a zero keeps its bits, and no sum
// waits on a store as sums in an array indexed by the value's lane would. A lane past the last (4 on)
// takes nothing.
struct lane_sums {
	fp_vector sums;
	void add(uint32_t lane, float value) noexcept {
		sums += select(int_vector(int32_t(lane)) == int_vector(0, 1, 2, 3), fp_vector(value), fp_vector(0.0f));
	}
	float operator[](int32_t lane) const noexcept {
		return sums[lane];
	}
};

// A row of no particular kind: lets `contiguous_tags` and `tagged_vector` carry bare row indices
// where the kind is known only to the code that reads them (the condition evaluator's slots).
struct plain_index {
	int32_t value = -1;
	static constexpr plain_index from_index(int32_t i) noexcept { return plain_index{i}; }
	constexpr int32_t index() const noexcept { return value; }
};

// Four consecutive rows of one kind, given by the index of the first: lane i is row first + i.
// `tag` is the kind's typed id; an id of row r is tag::from_index(r).
template<typename tag>
struct contiguous_tags {
	int32_t value = 0;

	constexpr contiguous_tags() = default;
	constexpr explicit contiguous_tags(int32_t first) : value(first) { }
	constexpr tag operator[](int32_t i) const { return tag::from_index(value + i); }
	int_vector to_indices() const { return int_vector(_mm_add_epi32(_mm_set1_epi32(value), _mm_set_epi32(3, 2, 1, 0))); }
};

// The last, partial group of a column: lanes below `subcount` are rows, the others stand for nothing.
template<typename tag>
struct partial_contiguous_tags {
	int32_t value = 0;
	int32_t subcount = 0;

	constexpr partial_contiguous_tags() = default;
	constexpr partial_contiguous_tags(int32_t first, int32_t count) : value(first), subcount(count) { }
	constexpr tag operator[](int32_t i) const { return tag::from_index(value + i); }
	int_vector to_indices() const { return int_vector(_mm_add_epi32(_mm_set1_epi32(value), _mm_set_epi32(3, 2, 1, 0))); }
	vbitfield_type live_lanes() const { return lanes_below(subcount); }
};

// Four arbitrary row indices of one kind; -1 stands for no row (the null id).
template<typename tag>
struct tagged_vector {
	int_vector value;

	tagged_vector() : value(-1) { }
	explicit tagged_vector(int_vector indices) : value(indices) { }
	tagged_vector(tag a, tag b, tag c, tag d) : value(int32_t(a.index()), int32_t(b.index()), int32_t(c.index()), int32_t(d.index())) { }
	tag operator[](int32_t i) const { return tag::from_index(value[i]); }
	void set(int32_t i, tag t) { value.set(i, int32_t(t.index())); }
	int_vector to_indices() const { return value; }
};

inline constexpr int32_t dead_lane = -1;

// Loads of four values from a column whose row r lies at data[r]. Reading index -1 reads the
// column's null slot, which is why columns keep one in front of their data.
template<typename tag>
inline fp_vector load(contiguous_tags<tag> t, float const* data) { return fp_vector(_mm_loadu_ps(data + t.value)); }
template<typename tag>
inline fp_vector load(partial_contiguous_tags<tag> t, float const* data) { return fp_vector(_mm_loadu_ps(data + t.value)); }
template<typename tag>
inline int_vector load(contiguous_tags<tag> t, int32_t const* data) {
	return int_vector(_mm_loadu_si128(reinterpret_cast<__m128i const*>(data + t.value)));
}
template<typename tag>
inline int_vector load(partial_contiguous_tags<tag> t, int32_t const* data) {
	return int_vector(_mm_loadu_si128(reinterpret_cast<__m128i const*>(data + t.value)));
}
template<typename tag>
inline fp_vector load(tagged_vector<tag> t, float const* data) {
	return fp_vector(data[t.value[0]], data[t.value[1]], data[t.value[2]], data[t.value[3]]);
}
template<typename tag>
inline int_vector load(tagged_vector<tag> t, int32_t const* data) {
	return int_vector(data[t.value[0]], data[t.value[1]], data[t.value[2]], data[t.value[3]]);
}

// Four consecutive values starting at `p`, widened to 32-bit lanes (unsigned values zero-extended,
// signed ones sign-extended). The caller keeps the four reads inside the column (columns are padded).
inline int_vector load4_widened(uint8_t const* p) {
	int32_t raw;
	std::memcpy(&raw, p, 4);
	__m128i const zero = _mm_setzero_si128();
	return int_vector(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(raw), zero), zero));
}
inline int_vector load4_widened(int8_t const* p) {
	int32_t raw;
	std::memcpy(&raw, p, 4);
	__m128i const bytes = _mm_cvtsi32_si128(raw);
	return int_vector(_mm_srai_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, bytes), _mm_unpacklo_epi8(bytes, bytes)), 24));
}
inline int_vector load4_widened(uint16_t const* p) {
	int64_t raw;
	std::memcpy(&raw, p, 8);
	return int_vector(_mm_unpacklo_epi16(_mm_cvtsi64_si128(raw), _mm_setzero_si128()));
}
inline int_vector load4_widened(int16_t const* p) {
	int64_t raw;
	std::memcpy(&raw, p, 8);
	__m128i const halves = _mm_cvtsi64_si128(raw);
	return int_vector(_mm_srai_epi32(_mm_unpacklo_epi16(halves, halves), 16));
}
inline int_vector load4_widened(int32_t const* p) {
	return int_vector(_mm_loadu_si128(reinterpret_cast<__m128i const*>(p)));
}
inline int_vector load4_widened(uint32_t const* p) {
	return int_vector(_mm_loadu_si128(reinterpret_cast<__m128i const*>(p)));
}
inline fp_vector load4_widened(float const* p) { return fp_vector(_mm_loadu_ps(p)); }
// Four floats from p on, as they are.
inline void store4(float* p, fp_vector v) { _mm_storeu_ps(p, v.v); }

// The four bits of rows first .. first + 3 of a bit row (row r is bit r mod 8 of byte r / 8) as a
// lane mask. `first` must be a multiple of 4, so the four bits are one nibble of one byte.
inline vbitfield_type load_bit_nibble(uint8_t const* bits, int32_t first) {
	uint32_t const nibble = uint32_t(bits[first >> 3] >> (first & 4)) & 0xFu;
	__m128i const lane_bits = _mm_set_epi32(8, 4, 2, 1);
	return vbitfield_type(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(int32_t(nibble)), lane_bits), lane_bits));
}

template<typename tag>
inline void store(contiguous_tags<tag> t, float* data, fp_vector v) { _mm_storeu_ps(data + t.value, v.v); }
template<typename tag>
inline void store(contiguous_tags<tag> t, int32_t* data, int_vector v) {
	_mm_storeu_si128(reinterpret_cast<__m128i*>(data + t.value), v.v);
}
// Writes only the live lanes of a partial group; rows past the kind's size stay untouched.
template<typename tag>
inline void store_partial_lanes(partial_contiguous_tags<tag> t, float* data, fp_vector v) {
	alignas(16) float lanes[4];
	_mm_store_ps(lanes, v.v);
	std::memcpy(data + t.value, lanes, sizeof(float) * size_t(t.subcount));
}
template<typename tag>
inline void store_partial_lanes(partial_contiguous_tags<tag> t, int32_t* data, int_vector v) {
	alignas(16) int32_t lanes[4];
	_mm_store_si128(reinterpret_cast<__m128i*>(lanes), v.v);
	std::memcpy(data + t.value, lanes, sizeof(int32_t) * size_t(t.subcount));
}
template<typename tag>
inline void store(partial_contiguous_tags<tag> t, float* data, fp_vector v) { store_partial_lanes(t, data, v); }
template<typename tag>
inline void store(partial_contiguous_tags<tag> t, int32_t* data, int_vector v) { store_partial_lanes(t, data, v); }
// Scatter to four arbitrary rows, lane 0 first (a row named twice keeps the last lane's value).
template<typename tag>
inline void store(tagged_vector<tag> t, float* data, fp_vector v) {
	for(int32_t i = 0; i < 4; ++i)
		data[t.value[i]] = v[i];
}

// Calls f(contiguous_tags) for every full group of [0, count) in order, then f(partial_contiguous_tags)
// once for the remaining rows, if any.
template<typename tag, typename F>
inline void execute_serial(uint32_t count, F&& f) {
	uint32_t const full = count & ~uint32_t(3);
	for(uint32_t i = 0; i < full; i += 4)
		f(contiguous_tags<tag>(int32_t(i)));
	if(full != count)
		f(partial_contiguous_tags<tag>(int32_t(full), int32_t(count - full)));
}

// Calls f(row) for each lane and assembles the four float results: for per-lane work that has
// no vector form (lookups through other objects, services of other subsystems).
template<typename tags, typename F>
inline fp_vector apply(tags t, F&& f) {
	return fp_vector(f(t[0]), f(t[1]), f(t[2]), f(t[3]));
}

} // namespace ve
