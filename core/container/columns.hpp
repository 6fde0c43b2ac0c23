// Property columns of the container: value, bit, array, bit-array and pooled columns with a null slot.
//
// Every column is indexed by the typed id of the kind that owns it and by no other: a nation
// column does not take a province id. Columns the container keeps consistent with others (links,
// reverse columns and index lists) are wrapped in `owned_by_container`, readable by everyone and
// writable only by the container and the record stream reader.
//
// Every column is 64-byte aligned: a header of e bytes raised to a multiple of 64 whose last e bytes
// answer for the null id (always zero), then the data area of capacity x e bytes raised to a multiple
// of 64, so a four-lane access that starts below the kind's size stays inside the column. Indexing by
// the raw id value from the null slot reaches every row and the null id without a test.
#pragma once

#include "core/container/fatal.hpp"
#include "core/container/ids.hpp"
#include "core/container/stable_pool.hpp"
#include "core/container/zeroed_block.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace dcon {

constexpr size_t round_up_64(size_t bytes) noexcept {
	return (bytes + 63) & ~size_t(63);
}

// A 64-byte aligned block of heap memory for array properties and scratch buffers; bytes is a
// multiple of 64. Ends the process when memory is exhausted.
inline std::byte* allocate_aligned_block(size_t bytes) noexcept {
	void* p = std::aligned_alloc(64, bytes);
	if(!p)
		fatal_error("Fatal error", "Out of memory for a container array");
	return static_cast<std::byte*>(p);
}

// ---- value columns -------------------------------------------------------------------------

template<typename T, typename id_type, uint32_t capacity>
class column {
public:
	static_assert(is_typed_id_v<id_type>, "a column is indexed by its kind's typed id");
	static constexpr size_t header_bytes = round_up_64(sizeof(T));
	static constexpr size_t data_bytes = round_up_64(size_t(capacity) * sizeof(T));
	static constexpr size_t total_bytes = header_bytes + data_bytes;
	static_assert(alignof(T) <= 64);

	column() noexcept {
		std::memset(storage, 0, total_bytes);
		if constexpr(!std::is_trivially_default_constructible_v<T>) {
			for(uint32_t v = 0; v <= capacity; ++v)
				::new(static_cast<void*>(values() + v)) T{};
		}
	}
	~column() {
		if constexpr(!std::is_trivially_destructible_v<T>) {
			for(uint32_t v = 0; v <= capacity; ++v)
				values()[v].~T();
		}
	}
	column(column const&) = delete;
	column& operator=(column const&) = delete;

	// Indexed by raw id value: [0] is the null slot, [i + 1] row i.
	T* values() noexcept {
		return reinterpret_cast<T*>(storage + header_bytes - sizeof(T));
	}
	T const* values() const noexcept {
		return reinterpret_cast<T const*>(storage + header_bytes - sizeof(T));
	}
	// Indexed by row index; 64-byte aligned.
	T* rows() noexcept {
		return reinterpret_cast<T*>(storage + header_bytes);
	}
	T const* rows() const noexcept {
		return reinterpret_cast<T const*>(storage + header_bytes);
	}
	std::byte* bytes() noexcept {
		return storage;
	}

	T& operator[](id_type id) noexcept {
		return values()[id.value];
	}
	T const& operator[](id_type id) const noexcept {
		return values()[id.value];
	}

	// Rows first .. first + count - 1 back to the value-initialised state.
	void zero_rows(uint32_t first, uint32_t count) noexcept {
		if constexpr(std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>) {
			std::memset(static_cast<void*>(rows() + first), 0, size_t(count) * sizeof(T));
		} else {
			for(uint32_t i = first; i < first + count; ++i)
				rows()[i] = T{};
		}
	}
	// Copies row `from` to row `to` and clears row `from` (so from == to just clears the row).
	void move_row(uint32_t from, uint32_t to) noexcept {
		rows()[to] = rows()[from];
		rows()[from] = T{};
	}

private:
	alignas(64) std::byte storage[total_bytes];
};

// ---- bit columns ---------------------------------------------------------------------------

// Row `index` is bit index mod 8 of byte index / 8, lowest bit first. Index -1 (the null id) is
// bit 7 of the byte before `bits`, which stays zero.
inline bool bit_vector_test(uint8_t const* bits, int32_t index) noexcept {
	uint32_t const shifted = uint32_t(index + 8);
	return ((bits[int32_t(shifted >> 3) - 1] >> (shifted & 7)) & 1) != 0;
}
inline void bit_vector_set(uint8_t* bits, int32_t index, bool value) noexcept {
	uint32_t const shifted = uint32_t(index + 8);
	uint8_t& byte = bits[int32_t(shifted >> 3) - 1];
	uint8_t const mask = uint8_t(1u << (shifted & 7));
	byte = value ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
}

// The same as one atomic change of the bit's byte: for tasks that run at once and write the bits of
// different rows, which may share a byte.
inline void bit_vector_set_shared(uint8_t* bits, int32_t index, bool value) noexcept {
	uint32_t const shifted = uint32_t(index + 8);
	std::atomic_ref<uint8_t> byte(bits[int32_t(shifted >> 3) - 1]);
	uint8_t const mask = uint8_t(1u << (shifted & 7));
	if(value)
		byte.fetch_or(mask, std::memory_order_relaxed);
	else
		byte.fetch_and(uint8_t(~mask), std::memory_order_relaxed);
}

// Clears bits first .. first + count - 1: partial bytes bit by bit, whole bytes at once.
inline void bit_vector_clear_range(uint8_t* bits, uint32_t first, uint32_t count) noexcept {
	uint32_t i = first;
	uint32_t const end = first + count;
	for(; i < end && (i & 7) != 0; ++i)
		bit_vector_set(bits, int32_t(i), false);
	uint32_t const whole_end = end & ~7u;
	if(i < whole_end) {
		std::memset(bits + i / 8, 0, (whole_end - i) / 8);
		i = whole_end;
	}
	for(; i < end; ++i)
		bit_vector_set(bits, int32_t(i), false);
}

template<typename id_type, uint32_t capacity>
class bit_column {
public:
	static_assert(is_typed_id_v<id_type>, "a column is indexed by its kind's typed id");
	static constexpr size_t data_bytes = round_up_64((size_t(capacity) + 7) / 8);
	static constexpr size_t total_bytes = 64 + data_bytes;

	bit_column() noexcept {
		std::memset(storage, 0, total_bytes);
	}
	bit_column(bit_column const&) = delete;
	bit_column& operator=(bit_column const&) = delete;

	// The first data byte.
	uint8_t* bits() noexcept {
		return storage + 64;
	}
	uint8_t const* bits() const noexcept {
		return storage + 64;
	}

	bool get(id_type id) const noexcept {
		return bit_vector_test(bits(), id.index());
	}
	void set(id_type id, bool value) noexcept {
		bit_vector_set(bits(), id.index(), value);
	}
	// set for a task that runs beside others writing other rows' bits of this column.
	void set_shared(id_type id, bool value) noexcept {
		bit_vector_set_shared(bits(), id.index(), value);
	}
	void zero_rows(uint32_t first, uint32_t count) noexcept {
		bit_vector_clear_range(bits(), first, count);
	}
	void move_row(uint32_t from, uint32_t to) noexcept {
		bit_vector_set(bits(), int32_t(to), bit_vector_test(bits(), int32_t(from)));
		bit_vector_set(bits(), int32_t(from), false);
	}

private:
	alignas(64) uint8_t storage[total_bytes];
};

// ---- array properties ----------------------------------------------------------------------

namespace detail {

// A heap block of (key count + 1) rows of `stride` bytes: row 0 for the null key, row k for key k.
template<size_t stride>
class keyed_rows {
public:
	keyed_rows() noexcept = default;
	~keyed_rows() {
		resize_zeroed_block(block, bytes_for(count), 0);
	}
	keyed_rows(keyed_rows const&) = delete;
	keyed_rows& operator=(keyed_rows const&) = delete;

	uint32_t key_count() const noexcept {
		return count;
	}
	std::byte* row(uint32_t key_value) const noexcept {
		return block + size_t(key_value) * stride;
	}
	bool has_block() const noexcept {
		return block != nullptr;
	}

	// Keeps the rows of the keys that remain; rows of added keys start zero.
	void set_key_count(uint32_t n) noexcept {
		block = resize_zeroed_block(block, bytes_for(count), n == 0 ? 0 : bytes_for(n));
		count = block ? n : 0;
	}
	// Exchanges the blocks and key counts of two properties of one type: no row is copied.
	void swap(keyed_rows& other) noexcept {
		std::swap(block, other.block);
		std::swap(count, other.count);
	}

private:
	// The null key's row and one row per key.
	static constexpr size_t bytes_for(uint32_t n) noexcept {
		return (size_t(n) + 1) * stride;
	}

	std::byte* block = nullptr;
	uint32_t count = 0;
};

} // namespace detail

// One value per row and per key; each key's row is laid out like a column of the owning kind.
template<typename T, typename id_type, typename key_type, uint32_t capacity>
class array_property {
public:
	static_assert(std::is_trivially_copyable_v<T>);
	static_assert(is_typed_id_v<id_type> && is_typed_id_v<key_type>, "arrays are indexed by typed ids and keys");
	static constexpr size_t header_bytes = round_up_64(sizeof(T));
	static constexpr size_t stride = round_up_64(header_bytes + (size_t(capacity) + 1) * sizeof(T));

	uint32_t key_count() const noexcept {
		return keys.key_count();
	}
	void set_key_count(uint32_t n) noexcept {
		keys.set_key_count(n);
	}
	// Exchanges every key's rows with another property of this type (the null key's and the null
	// id's slots and the rows past the row count included, which are zero in both).
	void swap(array_property& other) noexcept {
		keys.swap(other.keys);
	}

	// The row of one key, indexed by raw id value ([0] is the null slot). Key value 0 is the null key.
	T* values(uint32_t key_value) noexcept {
		return reinterpret_cast<T*>(keys.row(key_value) + header_bytes - sizeof(T));
	}
	T const* values(uint32_t key_value) const noexcept {
		return reinterpret_cast<T const*>(keys.row(key_value) + header_bytes - sizeof(T));
	}
	T& get(id_type id, key_type key) noexcept {
		return values(key.value)[id.value];
	}
	T const& get(id_type id, key_type key) const noexcept {
		return values(key.value)[id.value];
	}

	// Zeroes rows first .. first + count - 1 under every key (not the null key's row).
	void zero_rows(uint32_t first, uint32_t count) noexcept {
		for(uint32_t k = 1; k <= keys.key_count(); ++k)
			zero_key_rows(k, first, count);
	}
	void move_row(uint32_t from, uint32_t to) noexcept {
		for(uint32_t k = 1; k <= keys.key_count(); ++k)
			move_key_row(k, from, to);
	}
	// The same under one key only (1 to the key count): each key's row is memory of its own.
	void zero_key_rows(uint32_t key_value, uint32_t first, uint32_t count) noexcept {
		std::memset(static_cast<void*>(values(key_value) + 1 + first), 0, size_t(count) * sizeof(T));
	}
	void move_key_row(uint32_t key_value, uint32_t from, uint32_t to) noexcept {
		values(key_value)[to + 1] = values(key_value)[from + 1];
		values(key_value)[from + 1] = T{};
	}

private:
	detail::keyed_rows<stride> keys;
};

// One bit column per key.
template<typename id_type, typename key_type, uint32_t capacity>
class bit_array_property {
public:
	static_assert(is_typed_id_v<id_type> && is_typed_id_v<key_type>, "arrays are indexed by typed ids and keys");
	static constexpr size_t stride = bit_column<id_type, capacity>::total_bytes;

	uint32_t key_count() const noexcept {
		return keys.key_count();
	}
	void set_key_count(uint32_t n) noexcept {
		keys.set_key_count(n);
	}
	// Exchanges every key's rows with another property of this type (the null key's and the null
	// id's slots and the rows past the row count included, which are zero in both).
	void swap(bit_array_property& other) noexcept {
		keys.swap(other.keys);
	}

	// The first data byte of one key's bit row.
	uint8_t* bits(uint32_t key_value) noexcept {
		return reinterpret_cast<uint8_t*>(keys.row(key_value)) + 64;
	}
	uint8_t const* bits(uint32_t key_value) const noexcept {
		return reinterpret_cast<uint8_t const*>(keys.row(key_value)) + 64;
	}
	bool get(id_type id, key_type key) const noexcept {
		return bit_vector_test(bits(key.value), id.index());
	}
	void set(id_type id, key_type key, bool value) noexcept {
		bit_vector_set(bits(key.value), id.index(), value);
	}

	void zero_rows(uint32_t first, uint32_t count) noexcept {
		for(uint32_t k = 1; k <= keys.key_count(); ++k)
			zero_key_rows(k, first, count);
	}
	void move_row(uint32_t from, uint32_t to) noexcept {
		for(uint32_t k = 1; k <= keys.key_count(); ++k)
			move_key_row(k, from, to);
	}
	// The same under one key only (1 to the key count): each key's bits are memory of their own.
	void zero_key_rows(uint32_t key_value, uint32_t first, uint32_t count) noexcept {
		bit_vector_clear_range(bits(key_value), first, count);
	}
	void move_key_row(uint32_t key_value, uint32_t from, uint32_t to) noexcept {
		bit_vector_set(bits(key_value), int32_t(to), bit_vector_test(bits(key_value), int32_t(from)));
		bit_vector_set(bits(key_value), int32_t(from), false);
	}

private:
	detail::keyed_rows<stride> keys;
};

// ---- pooled columns ------------------------------------------------------------------------

inline constexpr uint32_t vector_property_minimum = 16;
inline constexpr uint32_t index_list_minimum = 4;

// A column of pool handles (all bits set = empty, the null slot included) and the storage that owns
// their blocks. Items are T; a handle is only ever used with this column's storage.
template<typename T, typename id_type, uint32_t capacity, uint32_t minimum_items>
class pooled_column {
public:
	static_assert(std::is_trivially_copyable_v<T>);

	pooled_column() noexcept : storage(uint32_t(sizeof(T)), minimum_items) {
		std::memset(handles.bytes(), 0xFF, handles.total_bytes);
	}

	// Indexed by raw id value; [0] is the null id's (always empty) handle. Whoever writes through
	// it may give any row a vector: the rows a reset visits are all rows again.
	stable_vector_handle* handle_values() noexcept {
		row_bound = capacity;
		return handles.values();
	}
	// As handle_values(), for a writer that gives vectors to the first `rows` rows only.
	stable_vector_handle* handle_values_of_rows(uint32_t rows) noexcept {
		note_rows(rows);
		return handles.values();
	}
	stable_vector_handle& handle(id_type id) noexcept {
		note_id(id);
		return handles[id];
	}
	std::span<T> get(id_type id) const noexcept {
		return stable_vector_span<T>(handles.values()[id.value]);
	}
	uint32_t size(id_type id) const noexcept {
		return stable_vector_size(handles.values()[id.value]);
	}
	uint32_t push_back(id_type id, T const& item) noexcept {
		note_id(id);
		return stable_vector_push_back(storage, handles[id], item);
	}
	void assign(id_type id, std::span<T const> items) noexcept {
		note_id(id);
		stable_vector_assign(storage, handles[id], items.data(), items.data() + items.size());
	}
	void resize(id_type id, uint32_t n) noexcept {
		note_id(id);
		stable_vector_resize(storage, handles[id], n);
	}
	void release(id_type id) noexcept {
		stable_vector_release(storage, handles[id]);
	}

	// Most rows of a reset hold no vector: only those that do call into the pool, and the rows at
	// or past the bound are not visited at all (a reset over a kind's whole capacity then costs
	// only the rows that ever held a vector).
	void release_rows(uint32_t first, uint32_t count) noexcept {
		uint32_t const end = first + count < row_bound ? first + count : row_bound;
		for(uint32_t i = first; i < end; ++i)
			if(handles.rows()[i] != empty_vector_handle)
				stable_vector_release(storage, handles.rows()[i]);
		if(first < row_bound && first + count >= row_bound)
			row_bound = first;
	}
	// Row `to` takes row `from`'s vector (its own, if any, is released); row `from` becomes empty
	// (so from == to releases the row's vector).
	void move_row(uint32_t from, uint32_t to) noexcept {
		stable_vector_release(storage, handles.rows()[to]);
		handles.rows()[to] = handles.rows()[from];
		handles.rows()[from] = empty_vector_handle;
		if(handles.rows()[to] != empty_vector_handle)
			note_rows(to + 1);
	}
	// One past the highest row that may hold a vector.
	uint32_t rows_bound() const noexcept {
		return row_bound;
	}

	stable_storage storage;

private:
	void note_rows(uint32_t rows) noexcept {
		row_bound = rows > row_bound ? (rows < capacity ? rows : capacity) : row_bound;
	}
	void note_id(id_type id) noexcept {
		if(id.value != 0)
			note_rows(uint32_t(id.value));
	}

	column<stable_vector_handle, id_type, capacity> handles;
	uint32_t row_bound = 0; // rows at or past it hold no vector
};

// A vector property of an object kind.
template<typename T, typename id_type, uint32_t capacity>
using vector_property = pooled_column<T, id_type, capacity, vector_property_minimum>;
// A relationship's index list on its target kind: the ids of the rows that link to each target row.
template<typename T, typename id_type, uint32_t capacity>
using index_list_column = pooled_column<T, id_type, capacity, index_list_minimum>;

// ---- columns only the container writes -------------------------------------------------------

class data_container;
namespace stream {
// Write access for the record stream reader, which fills link columns in bulk before the container
// rebuilds what derives from them. Defined only in the generated stream catalogue.
struct link_cells;
} // namespace stream

// A link column, a reverse column or an index list: anyone reads it, only the container writes it,
// so that links, their reverse columns, index lists and pair maps cannot drift apart.
template<typename inner_type>
class owned_by_container {
public:
	template<typename id_type>
	decltype(auto) operator[](id_type id) const noexcept {
		return std::as_const(inner)[id];
	}
	template<typename id_type>
	auto get(id_type id) const noexcept {
		auto items = inner.get(id);
		return std::span<typename decltype(items)::element_type const>(items.data(), items.size());
	}
	template<typename id_type>
	uint32_t size(id_type id) const noexcept {
		return inner.size(id);
	}
	auto const* rows() const noexcept {
		return std::as_const(inner).rows();
	}
	auto const* values() const noexcept {
		return std::as_const(inner).values();
	}

private:
	friend class data_container;
	friend struct stream::link_cells;
	inner_type& writable() noexcept {
		return inner;
	}
	inner_type inner;
};

} // namespace dcon
