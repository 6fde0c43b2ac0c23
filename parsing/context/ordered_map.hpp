// The dictionaries of scenario building: open addressing over entries kept in insertion order.
//
// Building decides ids and second passes by the order in which the game files declare names, so
// iterating a dictionary must give its entries in insertion order, never in hash order. Entries
// live in one vector; a separate bucket array of entry indexes (load at most 0.8, linear probing)
// finds them. Entries are never erased.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace parsers {

namespace detail {
template<typename K>
struct ordered_map_hash {
	using lookup_type = K const&;
	size_t operator()(K const& k) const noexcept {
		if constexpr(std::is_integral_v<K>) {
			// The standard hash of an integer is the integer, and the buckets are its low bits: keys
			// such as packed tags or colours would fall into a few buckets. Every bit is mixed in.
			uint64_t x = uint64_t(k);
			x ^= x >> 33;
			x *= 0xff51afd7ed558ccdull;
			x ^= x >> 33;
			return size_t(x);
		} else {
			return std::hash<K>{}(k);
		}
	}
};
template<>
struct ordered_map_hash<std::string> {
	using lookup_type = std::string_view;
	// The names are short (most under 16 bytes): eight bytes at a time, each piece mixed in by a
	// multiplication and a shift, the last piece holding the bytes left and the length. The library's
	// hash of a view costs a call and a loop made for long texts.
	size_t operator()(std::string_view k) const noexcept {
		uint64_t h = 0x9E3779B97F4A7C15ull;
		size_t i = 0;
		for(; i + 8 <= k.size(); i += 8) {
			uint64_t piece;
			std::memcpy(&piece, k.data() + i, 8);
			h = (h ^ piece) * 0xBF58476D1CE4E5B9ull;
			h ^= h >> 31;
		}
		size_t const left = k.size() - i;
		uint64_t last = 0;
		if(left >= 4) {
			uint32_t a;
			uint32_t b;
			std::memcpy(&a, k.data() + i, 4);
			std::memcpy(&b, k.data() + i + left - 4, 4);
			last = uint64_t(a) | uint64_t(b) << (8 * (left - 4));
		} else if(left > 0) {
			last = uint64_t(uint8_t(k[i])) | uint64_t(uint8_t(k[i + left / 2])) << 8 | uint64_t(uint8_t(k[i + left - 1])) << 16;
		}
		last ^= uint64_t(k.size()) << 56;
		h = (h ^ last) * 0x94D049BB133111EBull;
		return size_t(h ^ (h >> 29));
	}
};
} // namespace detail

template<typename K, typename V>
class ordered_map {
public:
	using key_type = K;
	using value_type = std::pair<K, V>;
	using lookup_type = typename detail::ordered_map_hash<K>::lookup_type;

	// The entry of the key, or null.
	V* find(lookup_type key) noexcept {
		auto const slot = find_slot(key);
		return slot != no_entry ? &entries[slot].second : nullptr;
	}
	V const* find(lookup_type key) const noexcept {
		auto const slot = find_slot(key);
		return slot != no_entry ? &entries[slot].second : nullptr;
	}
	bool contains(lookup_type key) const noexcept {
		return find_slot(key) != no_entry;
	}
	// The hash a lookup computes: a key looked for in several dictionaries of one key type is hashed
	// once and found with find(key, hash).
	static size_t hash_of(lookup_type key) noexcept {
		return detail::ordered_map_hash<K>{}(key);
	}
	V* find(lookup_type key, size_t hash) noexcept {
		auto const slot = find_slot(key, hash);
		return slot != no_entry ? &entries[slot].second : nullptr;
	}
	V const* find(lookup_type key, size_t hash) const noexcept {
		auto const slot = find_slot(key, hash);
		return slot != no_entry ? &entries[slot].second : nullptr;
	}

	// Inserts when absent; true when inserted. The stored value is the existing one otherwise.
	std::pair<V*, bool> try_emplace(lookup_type key, V value) {
		if(auto const slot = find_slot(key); slot != no_entry)
			return { &entries[slot].second, false };
		grow_if_needed();
		entries.emplace_back(K(key), std::move(value));
		place(uint32_t(entries.size() - 1));
		return { &entries.back().second, true };
	}
	// Inserts, or replaces the value of an existing entry (which keeps its place in the order).
	V& insert_or_assign(lookup_type key, V value) {
		auto [v, inserted] = try_emplace(key, value);
		if(!inserted)
			*v = std::move(value);
		return *v;
	}

	size_t size() const noexcept {
		return entries.size();
	}
	bool empty() const noexcept {
		return entries.empty();
	}
	// Insertion order. References stay valid only until the next insert.
	auto begin() noexcept {
		return entries.begin();
	}
	auto end() noexcept {
		return entries.end();
	}
	auto begin() const noexcept {
		return entries.begin();
	}
	auto end() const noexcept {
		return entries.end();
	}
	value_type& at_position(size_t i) noexcept {
		return entries[i];
	}

private:
	static constexpr uint32_t no_entry = ~uint32_t(0);

	uint32_t find_slot(lookup_type key) const noexcept {
		return find_slot(key, hasher(key));
	}
	uint32_t find_slot(lookup_type key, size_t hash) const noexcept {
		if(buckets.empty())
			return no_entry;
		size_t const mask = buckets.size() - 1;
		for(size_t b = hash & mask;; b = (b + 1) & mask) {
			auto const e = buckets[b];
			if(e == no_entry)
				return no_entry;
			if(lookup_type(entries[e].first) == key)
				return e;
		}
	}
	void place(uint32_t entry) noexcept {
		size_t const mask = buckets.size() - 1;
		size_t b = hasher(lookup_type(entries[entry].first)) & mask;
		while(buckets[b] != no_entry)
			b = (b + 1) & mask;
		buckets[b] = entry;
	}
	void grow_if_needed() {
		// Keep the load at most 0.8 after the coming insert.
		if((entries.size() + 1) * 5 <= buckets.size() * 4)
			return;
		buckets.assign(buckets.empty() ? 16 : buckets.size() * 2, no_entry);
		for(uint32_t e = 0; e < entries.size(); ++e)
			place(e);
	}

	std::vector<value_type> entries;
	std::vector<uint32_t> buckets;
	detail::ordered_map_hash<K> hasher;
};

} // namespace parsers
