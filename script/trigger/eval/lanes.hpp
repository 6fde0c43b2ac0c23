// Lane configurations of the condition evaluator: the slot shapes a test receives and the reads,
// compares and lane operations that let one definition of a code serve all six tables.
//
// A slot has one of three shapes:
//   one     a single row index (scalar slots, and the single primary/`this`/`from` of four-lane forms)
//   contig  four consecutive rows, the first a multiple of 4 for the primary of the contiguous form
//   gath    four arbitrary rows (-1 = none)
// Reading a column through a slot gives a value of the slot's width: int32_t / float / bool for `one`
// and ve::int_vector / ve::fp_vector / ve::vbitfield_type for four rows. Reading a column of ids
// gives a slot again (`one` or `gath`), so links are followed by reading through the result.
// A slot may carry the kind of its rows (a code's main slot does): it then reads only that kind's
// columns, checked when the code compiles.
// Scalar values mix freely with lanes (they are splatted), so a single `this` or payload is read once.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/state.hpp"
#include "core/ve/ve.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace trigger {

// Each shape also carries the kind of the rows it names: a slot of a fixed kind reads only columns of
// that kind (reading another kind's column does not compile) and passes wherever a slot of any kind
// is taken; `any` is a slot whose kind its code does not fix (`this`, `from`, a link's result).
template<code_kind K = code_kind::any>
struct one_of {
	int32_t index = -1;
	constexpr operator one_of<>() const noexcept requires(K != code_kind::any) { return {index}; }
};
template<code_kind K = code_kind::any>
struct contig_of {
	int32_t first = 0;
	constexpr operator contig_of<>() const noexcept requires(K != code_kind::any) { return {first}; }
};
template<code_kind K = code_kind::any>
struct gath_of {
	ve::int_vector index;
	operator gath_of<>() const noexcept requires(K != code_kind::any) { return {index}; }
};
using one = one_of<>;
using contig = contig_of<>;
using gath = gath_of<>;

template<typename S>
struct shape_of;
template<code_kind K>
struct shape_of<one_of<K>> {
	static constexpr code_kind kind = K;
	template<code_kind J>
	using as = one_of<J>;
};
template<code_kind K>
struct shape_of<contig_of<K>> {
	static constexpr code_kind kind = K;
	template<code_kind J>
	using as = contig_of<J>;
};
template<code_kind K>
struct shape_of<gath_of<K>> {
	static constexpr code_kind kind = K;
	template<code_kind J>
	using as = gath_of<J>;
};
// Shape S naming rows of kind K.
template<typename S, code_kind K>
using kinded = typename shape_of<S>::template as<K>;
// Shape S without a kind.
template<typename S>
using unkinded = kinded<S, code_kind::any>;

template<typename S>
inline constexpr bool is_one = std::is_same_v<unkinded<S>, one>;
template<typename S>
inline constexpr bool is_contig = std::is_same_v<unkinded<S>, contig>;
template<typename S>
inline constexpr bool is_four = !is_one<S>;

// The same rows as a slot of kind K.
template<code_kind K, typename S>
inline kinded<S, K> with_kind(S s) {
	if constexpr(is_contig<S>)
		return {s.first};
	else
		return {s.index};
}

// The slot kind whose rows an id names; any for ids that no slot holds.
template<typename Id>
inline constexpr code_kind kind_of_id = code_kind::any;
template<>
inline constexpr code_kind kind_of_id<dcon::province_id> = code_kind::province;
template<>
inline constexpr code_kind kind_of_id<dcon::state_instance_id> = code_kind::state;
template<>
inline constexpr code_kind kind_of_id<dcon::pop_id> = code_kind::pop;
template<>
inline constexpr code_kind kind_of_id<dcon::nation_id> = code_kind::nation;
template<>
inline constexpr code_kind kind_of_id<dcon::rebel_faction_id> = code_kind::rebel;
// Whether slot S may read columns indexed by Id.
template<typename S, typename Id>
inline constexpr bool reads_rows_of = shape_of<S>::kind == code_kind::any || shape_of<S>::kind == kind_of_id<Id>;

// ---- lane configurations ----

template<typename P, typename T, bool wide>
struct lanes {
	using primary = P;
	using this_slot = T;
	static constexpr bool four = wide;
	using result = std::conditional_t<wide, ve::vbitfield_type, bool>;
};
using scalar_lanes = lanes<one, one, false>;
using contiguous_lanes = lanes<contig, contig, true>;
using contiguous_this_lanes = lanes<one, contig, true>;
using broadcast_lanes = lanes<one, one, true>;
using gathered_lanes = lanes<gath, one, true>;
using gathered_contiguous_this_lanes = lanes<gath, contig, true>;

// The configuration that continues with a new primary slot (a scope's hand-over): a primary derived
// per lane stays four lanes (gathered), a single one stays single; `this` and the width are kept.
template<typename L, typename NewP>
using with_primary = lanes<unkinded<std::remove_cvref_t<NewP>>, typename L::this_slot, L::four>;

// ---- converting between the tables' slot types and the shapes ----

inline one to_shape(int32_t i) { return one{i}; }
inline contig to_shape(contiguous_slots c) { return contig{c.value}; }
inline gath to_shape(gathered_slots g) { return gath{g.value}; }
template<code_kind K>
inline int32_t from_shape(one_of<K> s) { return s.index; }
template<code_kind K>
inline contiguous_slots from_shape(contig_of<K> s) { return contiguous_slots(s.first); }
template<code_kind K>
inline gathered_slots from_shape(gath_of<K> s) { return gathered_slots(s.index); }

// Lane k's row index.
template<code_kind K>
inline int32_t lane(one_of<K> s, int32_t) { return s.index; }
template<code_kind K>
inline int32_t lane(contig_of<K> s, int32_t k) { return s.first + k; }
template<code_kind K>
inline int32_t lane(gath_of<K> s, int32_t k) { return s.index[k]; }
// All four row indices as lanes (a single slot splatted).
template<code_kind K>
inline ve::int_vector indices(one_of<K> s) { return ve::int_vector(s.index); }
template<code_kind K>
inline ve::int_vector indices(contig_of<K> s) { return contiguous_slots(s.first).to_indices(); }
template<code_kind K>
inline ve::int_vector indices(gath_of<K> s) { return s.index; }

// ---- scalar lane values and their four-lane packing ----

template<typename V>
inline auto lane_value(V v) {
	if constexpr(dcon::is_typed_id_v<V>)
		return one{v.index()};
	else if constexpr(std::is_same_v<V, bool>)
		return v;
	else if constexpr(std::is_floating_point_v<V>)
		return float(v);
	else
		return int32_t(v);
}
inline ve::int_vector pack4(int32_t a, int32_t b, int32_t c, int32_t d) { return ve::int_vector(a, b, c, d); }
inline ve::fp_vector pack4(float a, float b, float c, float d) { return ve::fp_vector(a, b, c, d); }
inline ve::vbitfield_type pack4(bool a, bool b, bool c, bool d) { return ve::vbitfield_type(a, b, c, d); }
inline gath pack4(one a, one b, one c, one d) { return gath{ve::int_vector(a.index, b.index, c.index, d.index)}; }

// f(id of kind Id) for the slot's row(s), as lane values: the general read, for anything that is not
// a plain column (services, walks, guarded reads).
template<typename Id, typename S, typename F>
inline auto apply(S s, F&& f) {
	static_assert(reads_rows_of<S, Id>, "a slot of one kind is read as another kind");
	if constexpr(is_one<S>) {
		return lane_value(f(Id::from_index(s.index)));
	} else {
		return pack4(lane_value(f(Id::from_index(lane(s, 0)))), lane_value(f(Id::from_index(lane(s, 1)))),
			lane_value(f(Id::from_index(lane(s, 2)))), lane_value(f(Id::from_index(lane(s, 3)))));
	}
}

namespace detail {
template<typename T>
inline auto widen4(T const* p) {
	if constexpr(dcon::is_typed_id_v<T>) {
		typename T::value_base_t raw[4];
		std::memcpy(raw, p, sizeof(raw));
		return gath{ve::load4_widened(static_cast<typename T::value_base_t const*>(raw)) - ve::int_vector(1)};
	} else if constexpr(std::is_same_v<T, float>) {
		return ve::load4_widened(p);
	} else {
		static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "no four-lane form of this column type");
		return ve::load4_widened(p);
	}
}
// The stored id values (index + 1, in the id type's width) of four gathered rows.
template<typename Id>
inline __m128i id_values4(ve::int_vector index) {
	using V = typename Id::value_base_t;
	__m128i const value = _mm_add_epi32(index.v, _mm_set1_epi32(1));
	if constexpr(sizeof(V) < 4)
		return _mm_and_si128(value, _mm_set1_epi32(int32_t((1u << (8 * sizeof(V))) - 1)));
	else
		return value;
}
// A column's values at four gathered rows, converted as the single-row read converts them: the ids
// are made in the lanes and stored once, only the four loads go lane by lane.
template<typename Id, typename Col>
inline auto gather4(Col const& col, ve::int_vector index) {
	using V = typename Id::value_base_t;
	alignas(16) int32_t id[4];
	_mm_store_si128(reinterpret_cast<__m128i*>(id), id_values4<Id>(index));
	return pack4(lane_value(col[Id(V(id[0]))]), lane_value(col[Id(V(id[1]))]), lane_value(col[Id(V(id[2]))]),
		lane_value(col[Id(V(id[3]))]));
}
// A bit column's bits at four gathered rows: the rows' ids, byte offsets and bit positions are worked
// out in the lanes, only the four byte loads go lane by lane. Each lane reads what the column's get
// reads for the id of its row index (the index as the id type stores it; -1 the null id's zero bit).
template<typename Id, typename Col>
inline ve::vbitfield_type gather_bits4(Col const& col, ve::int_vector index) {
	__m128i const one = _mm_set1_epi32(1);
	// As dcon::bit_vector_test: bit (row + 8) mod 8 of byte (row + 8) / 8 - 1, with row = id value - 1.
	__m128i const shifted = _mm_add_epi32(id_values4<Id>(index), _mm_set1_epi32(7));
	alignas(16) int32_t byte_at[4];
	_mm_store_si128(reinterpret_cast<__m128i*>(byte_at), _mm_sub_epi32(_mm_srli_epi32(shifted, 3), one));
	uint8_t const* const bits = col.bits();
	__m128i const bytes = _mm_set_epi32(bits[byte_at[3]], bits[byte_at[2]], bits[byte_at[1]], bits[byte_at[0]]);
	// 1 << (shifted mod 8) per lane, through the exponent of a float (exact for 0 .. 7).
	__m128i const exponent = _mm_add_epi32(_mm_and_si128(shifted, _mm_set1_epi32(7)), _mm_set1_epi32(127));
	__m128i const bit = _mm_cvttps_epi32(_mm_castsi128_ps(_mm_slli_epi32(exponent, 23)));
	return ve::vbitfield_type(_mm_cmpeq_epi32(_mm_and_si128(bytes, bit), bit));
}
} // namespace detail

// A value column (or a link column) read through a slot.
template<typename T, typename Id, uint32_t C, typename S>
inline auto read(S s, dcon::column<T, Id, C> const& col) {
	static_assert(reads_rows_of<S, Id>, "a column is read through a slot of another kind");
	if constexpr(is_contig<S>)
		return detail::widen4(col.rows() + s.first);
	else if constexpr(is_four<S>)
		return detail::gather4<Id>(col, s.index);
	else
		return apply<Id>(s, [&](Id id) { return col[id]; });
}
template<typename T, typename Id, uint32_t C, typename S>
inline auto read(S s, dcon::owned_by_container<dcon::column<T, Id, C>> const& col) {
	static_assert(reads_rows_of<S, Id>, "a column is read through a slot of another kind");
	if constexpr(is_contig<S>)
		return detail::widen4(col.rows() + s.first);
	else if constexpr(is_four<S>)
		return detail::gather4<Id>(col, s.index);
	else
		return apply<Id>(s, [&](Id id) { return col[id]; });
}
template<typename Id, uint32_t C, typename S>
inline auto read(S s, dcon::bit_column<Id, C> const& col) {
	static_assert(reads_rows_of<S, Id>, "a column is read through a slot of another kind");
	if constexpr(is_contig<S>) {
		if((s.first & 3) == 0)
			return ve::load_bit_nibble(col.bits(), s.first);
	} else if constexpr(is_four<S>) {
		return detail::gather_bits4<Id>(col, s.index);
	}
	return apply<Id>(s, [&](Id id) { return col.get(id); });
}
// Whether an array holds a row for the key: the null key and keys beyond the array's key count
// (a world without objects of the key's kind has no rows at all) have none, and read as zero, as a
// null slot does.
template<typename Arr, typename K>
inline bool holds_key(Arr const& arr, K key) {
	return key.value != 0 && uint32_t(key.value) <= arr.key_count();
}
// The value of a column type as lane result R: one value, or the same value in every lane.
template<typename R, typename T>
inline R splat(T v) {
	if constexpr(dcon::is_typed_id_v<T> && !std::is_same_v<R, one>)
		return R{ve::int_vector(v.index())};
	else
		return R(lane_value(v));
}

// One key's row of an array property.
template<typename T, typename Id, typename K, uint32_t C, typename S>
inline auto read(S s, dcon::array_property<T, Id, K, C> const& arr, K key) {
	static_assert(reads_rows_of<S, Id>, "a column is read through a slot of another kind");
	using R = decltype(apply<Id>(s, [&](Id id) { return arr.get(id, key); }));
	if(!holds_key(arr, key))
		return splat<R>(T{});
	if constexpr(is_contig<S>)
		return detail::widen4(arr.values(key.value) + 1 + s.first);
	else
		return apply<Id>(s, [&](Id id) { return arr.get(id, key); });
}
template<typename Id, typename K, uint32_t C, typename S>
inline auto read(S s, dcon::bit_array_property<Id, K, C> const& arr, K key) {
	static_assert(reads_rows_of<S, Id>, "a column is read through a slot of another kind");
	using R = decltype(apply<Id>(s, [&](Id id) { return arr.get(id, key); }));
	if(!holds_key(arr, key))
		return splat<R>(false);
	if constexpr(is_contig<S>) {
		if((s.first & 3) == 0)
			return ve::load_bit_nibble(arr.bits(key.value), s.first);
	}
	return apply<Id>(s, [&](Id id) { return arr.get(id, key); });
}

// The stored id value (index + 1) of a slot's rows.
template<code_kind K>
inline int32_t id_value(one_of<K> s) { return s.index + 1; }
template<typename S>
	requires is_four<S>
inline ve::int_vector id_value(S s) { return indices(s) + ve::int_vector(1); }

// Whether a slot's rows are the row of the id, lane by lane (compared as stored values).
template<typename S, typename Id>
	requires dcon::is_typed_id_v<Id>
inline auto is_id(S s, Id id) {
	using V = decltype(id_value(s));
	return id_value(s) == V(int32_t(id.value));
}

// Whether two slots name the same row, lane by lane.
template<code_kind J, code_kind K>
inline bool same(one_of<J> a, one_of<K> b) { return a.index == b.index; }
template<typename A, typename B>
	requires(is_four<A> || is_four<B>)
inline ve::vbitfield_type same(A a, B b) { return indices(a) == indices(b); }
// Whether a slot is empty (-1) lane by lane.
template<code_kind K>
inline bool is_empty(one_of<K> s) { return s.index < 0; }
template<typename S>
	requires is_four<S>
inline ve::vbitfield_type is_empty(S s) { return indices(s) < ve::int_vector(0); }

// ---- lane logic over bool and masks (a bool mixed with a mask is splatted) ----

inline bool lnot(bool a) { return !a; }
inline ve::vbitfield_type lnot(ve::vbitfield_type a) { return ~a; }
inline ve::vbitfield_type as_mask(bool a) { return ve::vbitfield_type(a); }
inline ve::vbitfield_type as_mask(ve::vbitfield_type a) { return a; }
inline bool land(bool a, bool b) { return a && b; }
template<typename A, typename B>
inline ve::vbitfield_type land(A a, B b) { return as_mask(a) & as_mask(b); }
inline bool lor(bool a, bool b) { return a || b; }
template<typename A, typename B>
inline ve::vbitfield_type lor(A a, B b) { return as_mask(a) | as_mask(b); }
// Lane-wise choice; scalars choose with ?:.
template<typename V>
inline V choose(bool m, V a, V b) { return m ? a : b; }
inline ve::fp_vector choose(ve::vbitfield_type m, ve::fp_vector a, ve::fp_vector b) { return ve::select(m, a, b); }
inline ve::int_vector choose(ve::vbitfield_type m, ve::int_vector a, ve::int_vector b) { return ve::select(m, a, b); }
template<typename S>
	requires requires { shape_of<S>::kind; }
inline gath choose(ve::vbitfield_type m, S a, S b) { return gath{ve::select(m, indices(a), indices(b))}; }

// A scalar or a mask as the table result of configuration L.
template<typename L, typename V>
inline typename L::result to_result(V v) {
	if constexpr(L::four)
		return as_mask(v);
	else
		return v;
}

// ---- the tables by configuration ----

template<typename L>
struct table_of;
template<>
struct table_of<scalar_lanes> {
	static auto const& get() { return scalar_trigger_functions; }
};
template<>
struct table_of<contiguous_lanes> {
	static auto const& get() { return contiguous_trigger_functions; }
};
template<>
struct table_of<contiguous_this_lanes> {
	static auto const& get() { return contiguous_this_trigger_functions; }
};
template<>
struct table_of<broadcast_lanes> {
	static auto const& get() { return broadcast_trigger_functions; }
};
template<>
struct table_of<gathered_lanes> {
	static auto const& get() { return gathered_trigger_functions; }
};
template<>
struct table_of<gathered_contiguous_this_lanes> {
	static auto const& get() { return gathered_contiguous_this_trigger_functions; }
};

// Dispatch of one node through the table of configuration L.
template<typename L>
inline typename L::result dispatch(uint16_t const* node, sys::state const& ws, typename L::primary p,
	typename L::this_slot t, one f) {
	return table_of<L>::get()[node[0] & code_mask](node, ws, from_shape(p), from_shape(t), f.index);
}

// Words of the node at `node` (a scope by its size word, a leaf by its payload size).
inline int32_t node_words(uint16_t const* node) { return node_length(node); }
// Where a scope's members begin: after the size word, and after the parameter word if it has one.
inline uint16_t const* first_member(uint16_t const* node) { return node + (scope_has_parameter(node[0]) ? 3 : 2); }

// The members of a scope combined with the same slots: or/and by the disjunctive flag; the scalar
// form stops at the deciding member, four lanes stop when all lanes are true (or) or none is (and).
template<typename L>
inline typename L::result combine_members(uint16_t const* node, sys::state const& ws, typename L::primary p,
	typename L::this_slot t, one f) {
	uint16_t const* const end = node + 1 + node[1];
	bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
	if constexpr(!L::four) {
		for(uint16_t const* m = first_member(node); m < end; m += node_words(m)) {
			if(dispatch<L>(m, ws, p, t, f) == disjunctive)
				return disjunctive;
		}
		return !disjunctive;
	} else {
		ve::vbitfield_type r(!disjunctive);
		for(uint16_t const* m = first_member(node); m < end; m += node_words(m)) {
			if(disjunctive) {
				r = r | dispatch<L>(m, ws, p, t, f);
				if(ve::all(r))
					return r;
			} else {
				r = r & dispatch<L>(m, ws, p, t, f);
				if(ve::none(r))
					return r;
			}
		}
		return r;
	}
}

// Per-lane scalar work whose answer is a bool: once for the scalar and broadcast forms, once per
// lane otherwise. f(primary index, this index) -> bool.
template<typename L, typename F>
inline typename L::result per_lane(typename L::primary p, typename L::this_slot t, F&& f) {
	if constexpr(!is_four<typename L::primary> && !is_four<typename L::this_slot>) {
		return to_result<L>(bool(f(lane(p, 0), lane(t, 0))));
	} else {
		return ve::vbitfield_type(bool(f(lane(p, 0), lane(t, 0))), bool(f(lane(p, 1), lane(t, 1))),
			bool(f(lane(p, 2), lane(t, 2))), bool(f(lane(p, 3), lane(t, 3))));
	}
}

} // namespace trigger
