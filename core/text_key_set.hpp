// The set of text keys, found by their text: an open-addressed table of (key, hash) slots read
// through the key buffer. A lookup reads its slots one after another and looks at a key's text only
// where the slot's hash is the text's, and allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/container_types.hpp"

namespace sys {

// The key string of a text key: from offset key - 1 to the next zero byte; key 0 is the empty string.
std::string_view key_string(std::vector<char> const& key_buffer, dcon::text_key key);

// Hash and equality of key strings. Bytes are compared with bit 0x20 set on both sides, so ASCII
// letters match regardless of case.
struct text_key_hash {
	using is_transparent = void;
	std::vector<char> const* buffer = nullptr;
	size_t operator()(std::string_view s) const noexcept;
	size_t operator()(dcon::text_key k) const noexcept {
		return (*this)(key_string(*buffer, k));
	}
};
struct text_key_equal {
	using is_transparent = void;
	std::vector<char> const* buffer = nullptr;
	static bool equal(std::string_view a, std::string_view b) noexcept;
	bool operator()(dcon::text_key a, dcon::text_key b) const noexcept {
		return equal(key_string(*buffer, a), key_string(*buffer, b));
	}
	bool operator()(std::string_view a, dcon::text_key b) const noexcept {
		return equal(a, key_string(*buffer, b));
	}
	bool operator()(dcon::text_key a, std::string_view b) const noexcept {
		return equal(key_string(*buffer, a), b);
	}
};

// Keys whose texts are equal (as text_key_equal compares) are held once: the first one inserted.
class text_key_set {
	struct slot {
		dcon::text_key key; // the empty key: an empty slot
		uint32_t hash = 0;
	};

public:
	using key_type = dcon::text_key;
	using value_type = dcon::text_key;

	class const_iterator {
	public:
		using value_type = dcon::text_key;
		using difference_type = std::ptrdiff_t;
		const_iterator() = default;
		dcon::text_key const& operator*() const noexcept {
			return at->key;
		}
		dcon::text_key const* operator->() const noexcept {
			return &at->key;
		}
		const_iterator& operator++() noexcept {
			++at;
			skip_empty();
			return *this;
		}
		const_iterator operator++(int) noexcept {
			auto const was = *this;
			++*this;
			return was;
		}
		bool operator==(const_iterator const& o) const noexcept {
			return at == o.at;
		}

	private:
		friend class text_key_set;
		const_iterator(slot const* at, slot const* end) noexcept : at(at), end(end) {
			skip_empty();
		}
		void skip_empty() noexcept {
			while(at != end && !at->key)
				++at;
		}
		slot const* at = nullptr;
		slot const* end = nullptr;
	};
	using iterator = const_iterator;

	// The set reads key texts through `buffer`, which must outlive it (or be replaced by rehome).
	explicit text_key_set(std::vector<char> const* buffer) noexcept : buffer(buffer) {}

	[[nodiscard]] const_iterator begin() const noexcept {
		return const_iterator(slots.data(), slots.data() + slots.size());
	}
	[[nodiscard]] const_iterator end() const noexcept {
		return const_iterator(slots.data() + slots.size(), slots.data() + slots.size());
	}
	// The key of the text, or end().
	[[nodiscard]] const_iterator find(std::string_view text) const noexcept {
		return find(text, hash_of(text));
	}
	// Adds the key unless a key of an equal text is held (or it is the empty key); whether it was added.
	bool insert(dcon::text_key key);
	// The key of the text; where none is held, the key made by make() (which puts the text in the
	// buffer), added.
	template<typename Make>
	dcon::text_key find_or_add(std::string_view text, Make const& make) {
		uint32_t const h = hash_of(text);
		if(auto const it = find(text, h); it != end())
			return *it;
		dcon::text_key const key = make();
		if((count + 1) * 2 > slots.size())
			grow();
		place(slot{ key, h });
		return key;
	}
	template<typename It>
	void insert(It first, It last) {
		for(; first != last; ++first)
			(void)insert(dcon::text_key(*first));
	}
	[[nodiscard]] size_t size() const noexcept {
		return count;
	}
	[[nodiscard]] bool empty() const noexcept {
		return count == 0;
	}
	void clear() noexcept;
	// Drops the keys for which drop(key) holds; how many it dropped.
	template<typename Drop>
	size_t erase_if(Drop const& drop) {
		std::vector<slot> kept;
		kept.reserve(count);
		for(auto const& s : slots)
			if(s.key && !drop(s.key))
				kept.push_back(s);
		size_t const dropped = count - kept.size();
		make_room(kept.size());
		for(auto const& s : kept)
			place(s);
		return dropped;
	}
	// The buffer the texts are read through; rehome points the set at another (of the same texts).
	[[nodiscard]] std::vector<char> const* key_buffer() const noexcept {
		return buffer;
	}
	void rehome(std::vector<char> const* b) noexcept {
		buffer = b;
	}

private:
	static uint32_t hash_of(std::string_view text) noexcept {
		auto const h = uint64_t(text_key_hash{}(text));
		return uint32_t(h ^ (h >> 32));
	}
	[[nodiscard]] const_iterator find(std::string_view text, uint32_t hash) const noexcept;
	// Puts a slot of a key not yet held; the table has room.
	void place(slot s) noexcept;
	// An empty table with room for `keys` keys.
	void make_room(size_t keys);
	void grow();

	std::vector<char> const* buffer = nullptr;
	std::vector<slot> slots; // empty, or a power of two long, at most half full
	size_t count = 0;
};

} // namespace sys
