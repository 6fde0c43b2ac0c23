// Typed ids of the container's kinds: row index plus one, zero meaning none; bound ids.
#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>

namespace dcon {

// One distinct type per kind: ids of two kinds never convert into each other, even at one width.
// Declare a kind's id in one line: `using nation_id = dcon::id16<struct nation_id_tag>;`
template<typename tag, typename base_type>
struct typed_id {
	static_assert(std::is_unsigned_v<base_type>);
	using value_base_t = base_type;

	base_type value = 0;

	constexpr typed_id() noexcept = default;
	explicit constexpr typed_id(base_type raw) noexcept : value(raw) { }

	// Two ways to make an id from a number, kept apart by name: a row index counts from 0 (a loop over
	// the rows, an offset), a stored value is the id as written (row index plus one, 0 for none: a
	// payload word, a column holding ids, a file). The raw constructor takes a stored value; code
	// outside the container names which of the two it means.
	static constexpr typed_id from_index(int32_t index) noexcept {
		return typed_id(base_type(index + 1));
	}
	static constexpr typed_id from_value(base_type stored) noexcept {
		return typed_id(stored);
	}
	static constexpr typed_id null() noexcept {
		return typed_id();
	}
	// Row index; -1 for the null id.
	constexpr int32_t index() const noexcept {
		return int32_t(value) - 1;
	}
	constexpr bool is_valid() const noexcept {
		return value != 0;
	}
	explicit constexpr operator bool() const noexcept {
		return value != 0;
	}
	friend constexpr bool operator==(typed_id, typed_id) noexcept = default;
	friend constexpr auto operator<=>(typed_id, typed_id) noexcept = default;
};

template<typename tag>
using id8 = typed_id<tag, uint8_t>;
template<typename tag>
using id16 = typed_id<tag, uint16_t>;
template<typename tag>
using id32 = typed_id<tag, uint32_t>;

template<typename T>
inline constexpr bool is_typed_id_v = false;
template<typename tag, typename base_type>
inline constexpr bool is_typed_id_v<typed_id<tag, base_type>> = true;

namespace detail {
using check_a_id = id16<struct check_a_tag>;
using check_b_id = id16<struct check_b_tag>;
static_assert(!std::is_convertible_v<check_a_id, check_b_id> && !std::is_constructible_v<check_a_id, check_b_id>,
	"ids of two kinds must not convert into each other");
static_assert(!std::is_convertible_v<uint16_t, check_a_id> && !std::is_convertible_v<check_a_id, uint16_t>,
	"ids must not convert to or from raw integers implicitly");
static_assert(sizeof(check_a_id) == 2 && sizeof(id8<struct check_c_tag>) == 1 && sizeof(id32<struct check_d_tag>) == 4);
static_assert(std::is_trivially_copyable_v<check_a_id> && std::is_standard_layout_v<check_a_id>);
} // namespace detail

// A row's id together with its container, so that the row's properties can be reached without
// passing the container again. Valid when the id is not null.
template<typename container_type, typename id_type>
struct bound_id {
	container_type* container = nullptr;
	id_type id;

	constexpr bool is_valid() const noexcept {
		return id.is_valid();
	}
	friend constexpr bool operator==(bound_id const&, bound_id const&) noexcept = default;
};

template<typename container_type, typename tag>
constexpr bound_id<container_type, id8<tag>> make_bound_id8(container_type& container, id8<tag> id) noexcept {
	return {&container, id};
}
template<typename container_type, typename tag>
constexpr bound_id<container_type, id16<tag>> make_bound_id16(container_type& container, id16<tag> id) noexcept {
	return {&container, id};
}
} // namespace dcon
