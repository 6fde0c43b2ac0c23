// Typed messages between elements: one value holder whose type is known only at run time, the walk
// up the tree that offers it to each ancestor, and the query that asks the ancestors which value of
// a type applies at an element.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "core/data_container_ids.hpp"
#include "gui/framework/element.hpp"
#include "platform/assertion.hpp"

namespace ui {

// The identity of a message type: the address of its key object.
template<typename T>
inline constexpr char payload_type_key = 0;

// What a payload does with the value it holds; one constant record per type.
struct payload_operations {
	void* (*get_if)(void* storage, void const* type_key) noexcept;
	void (*copy)(void* destination, void const* source);
	void (*move)(void* destination, void* source) noexcept;
	void (*destroy)(void* storage) noexcept;
	void const* type_key;
};

namespace detail {
inline void* empty_get_if(void*, void const*) noexcept {
	return nullptr;
}
inline void empty_copy(void*, void const*) { }
inline void empty_move(void*, void*) noexcept { }
// The shared body of every type without a destructor: callers skip it.
inline void no_destroy(void*) noexcept { }
inline constexpr char empty_type_key = 0;

template<typename T>
void* get_if(void* storage, void const* key) noexcept {
	return key == &payload_type_key<T> ? storage : nullptr;
}
template<typename T>
void copy(void* destination, void const* source) {
	::new(destination) T(*static_cast<T const*>(source));
}
template<typename T>
void move(void* destination, void* source) noexcept {
	::new(destination) T(std::move(*static_cast<T*>(source)));
}
template<typename T>
void destroy(void* storage) noexcept {
	static_cast<T*>(storage)->~T();
}
} // namespace detail

inline constexpr payload_operations empty_payload_operations = {
	&detail::empty_get_if, &detail::empty_copy, &detail::empty_move, &detail::no_destroy, &detail::empty_type_key };

// The largest message is a chat line with its body and its sender's name.
inline constexpr size_t payload_capacity = 72;
inline constexpr size_t payload_alignment = 8;

template<typename T>
inline constexpr payload_operations payload_ops_of = {
	&detail::get_if<T>,
	&detail::copy<T>,
	&detail::move<T>,
	std::is_trivially_destructible_v<T> ? &detail::no_destroy : &detail::destroy<T>,
	&payload_type_key<T>,
};

class typed_payload {
public:
	payload_operations const* ops = &empty_payload_operations;
	alignas(payload_alignment) std::byte storage[payload_capacity];

	typed_payload() noexcept = default;
	template<typename T>
		requires(!std::is_same_v<std::decay_t<T>, typed_payload>)
	explicit typed_payload(T&& value) {
		emplace<std::decay_t<T>>(std::forward<T>(value));
	}
	typed_payload(typed_payload const& other) {
		other.ops->copy(storage, other.storage);
		ops = other.ops;
	}
	// Moves the value over; the source is left empty, its value destroyed.
	typed_payload(typed_payload&& other) noexcept {
		take(other);
	}
	typed_payload& operator=(typed_payload const& other) {
		if(this != &other) {
			typed_payload copy(other);
			reset();
			take(copy);
		}
		return *this;
	}
	typed_payload& operator=(typed_payload&& other) noexcept {
		if(this != &other) {
			reset();
			take(other);
		}
		return *this;
	}
	~typed_payload() {
		reset();
	}

	// Replaces the held value with one of type T; answers the stored value.
	template<typename T>
	std::decay_t<T>* assign(T&& value) {
		reset();
		return emplace<std::decay_t<T>>(std::forward<T>(value));
	}
	// The held value when it is a T, else null.
	template<typename T>
	T* get() noexcept {
		if(ops == &payload_ops_of<T>)
			return std::launder(reinterpret_cast<T*>(storage));
		return static_cast<T*>(ops->get_if(storage, &payload_type_key<T>));
	}
	template<typename T>
	T const* get() const noexcept {
		return const_cast<typed_payload*>(this)->get<T>();
	}
	template<typename T>
	bool holds() const noexcept {
		return ops->type_key == &payload_type_key<T>;
	}
	bool empty() const noexcept {
		return ops == &empty_payload_operations;
	}
	void const* type_key() const noexcept {
		return ops->type_key;
	}
	void reset() noexcept {
		if(ops->destroy != &detail::no_destroy)
			ops->destroy(storage);
		ops = &empty_payload_operations;
	}

private:
	template<typename T, typename V>
	T* emplace(V&& value) {
		static_assert(sizeof(T) <= payload_capacity, "a message type must fit the payload's storage");
		static_assert(alignof(T) <= payload_alignment, "a message type must fit the payload's alignment");
		T* stored = ::new(static_cast<void*>(storage)) T(std::forward<V>(value));
		ops = &payload_ops_of<T>;
		return stored;
	}
	void take(typed_payload& other) noexcept {
		other.ops->move(storage, other.storage);
		ops = other.ops;
		other.reset();
	}
};

// Offers the payload to the element, then to each ancestor, until one consumes it: consumed then,
// else unseen (seen answers along the way do not stop it).
message_result send_up(element* start, sys::state& state, typed_payload& payload);

template<typename T>
message_result send_up(element* start, sys::state& state, T const& value) {
	typed_payload payload(value);
	return send_up(start, state, payload);
}

// Which T applies at the element: the answer of the nearest element, from `start` up, that consumes
// the query; T{} when none does or `start` is null. An element asking about its own context passes
// its parent.
template<typename T>
T query_up(sys::state& state, element* start) {
	if(!start)
		return T{};
	typed_payload payload(T{});
	send_up(start, state, payload);
	if(T const* answer = payload.get<T>())
		return *answer;
	ENGINE_ASSERT(false, "an element answered a query with a value of another type");
	return T{};
}

// Answers a query for a value of the type of `value`: when the payload holds one, replaces it with
// `value` and is true, else false. `value` may instead be a function making the value, called only
// when the payload asks for its type (for an answer that costs a lookup). An element answers its
// queries in on_message as
//     if(answer(payload, province) || answer(payload, [&] { return owner_of(state, province); }))
//         return message_result::consumed;
template<typename V>
[[nodiscard]] bool answer(typed_payload& payload, V&& value) {
	if constexpr(std::is_invocable_v<V&>) {
		using T = std::decay_t<std::invoke_result_t<V&>>;
		if(!payload.holds<T>())
			return false;
		payload.assign(T(value()));
	} else {
		using T = std::decay_t<V>;
		if(!payload.holds<T>())
			return false;
		payload.assign(T(std::forward<V>(value)));
	}
	return true;
}

} // namespace ui
