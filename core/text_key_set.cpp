// The text-key set: open addressing with linear probing over (key, hash) slots.
#include "core/text_key_set.hpp"

#include <cstring>

namespace sys {

std::string_view key_string(std::vector<char> const& key_buffer, dcon::text_key key) {
	if(!key.is_valid() || key.value > key_buffer.size())
		return std::string_view();
	char const* start = key_buffer.data() + (key.value - 1);
	size_t const rest = key_buffer.size() - (key.value - 1);
	auto const* const zero = static_cast<char const*>(std::memchr(start, 0, rest));
	return std::string_view(start, zero ? size_t(zero - start) : rest);
}

size_t text_key_hash::operator()(std::string_view s) const noexcept {
	// The bytes as the equality sees them (bit 0x20 set), eight at a time, each piece mixed in by a
	// multiplication and a shift; the last piece holds the bytes left and the length.
	constexpr uint64_t folded = 0x2020202020202020ull;
	uint64_t h = 0x9E3779B97F4A7C15ull;
	size_t i = 0;
	for(; i + 8 <= s.size(); i += 8) {
		uint64_t piece;
		std::memcpy(&piece, s.data() + i, 8);
		h = (h ^ (piece | folded)) * 0xBF58476D1CE4E5B9ull;
		h ^= h >> 31;
	}
	uint64_t last = uint64_t(s.size()) << 56;
	for(size_t k = 0; i + k < s.size(); ++k)
		last |= uint64_t(uint8_t(s[i + k]) | 0x20u) << (8 * k);
	h = (h ^ last) * 0x94D049BB133111EBull;
	return size_t(h ^ (h >> 29));
}

bool text_key_equal::equal(std::string_view a, std::string_view b) noexcept {
	if(a.size() != b.size())
		return false;
	for(size_t i = 0; i < a.size(); ++i) {
		if((uint8_t(a[i]) | 0x20u) != (uint8_t(b[i]) | 0x20u))
			return false;
	}
	return true;
}

text_key_set::const_iterator text_key_set::find(std::string_view text, uint32_t h) const noexcept {
	if(count == 0)
		return end();
	size_t const mask = slots.size() - 1;
	for(size_t i = h & mask;; i = (i + 1) & mask) {
		auto const& s = slots[i];
		if(!s.key)
			return end();
		if(s.hash == h && text_key_equal::equal(text, key_string(*buffer, s.key)))
			return const_iterator(&s, slots.data() + slots.size());
	}
}

bool text_key_set::insert(dcon::text_key key) {
	if(!key)
		return false; // the empty key is the empty text, which no lookup finds
	bool added = false;
	(void)find_or_add(key_string(*buffer, key), [&] {
		added = true;
		return key;
	});
	return added;
}

void text_key_set::place(slot s) noexcept {
	size_t const mask = slots.size() - 1;
	size_t i = s.hash & mask;
	while(slots[i].key)
		i = (i + 1) & mask;
	slots[i] = s;
	++count;
}

void text_key_set::make_room(size_t keys) {
	size_t length = 64;
	while(length < keys * 2)
		length *= 2;
	slots.assign(length, slot{});
	count = 0;
}

void text_key_set::grow() {
	std::vector<slot> was;
	was.swap(slots);
	make_room(count + 1);
	for(auto const& s : was)
		if(s.key)
			place(s);
}

void text_key_set::clear() noexcept {
	slots.clear();
	count = 0;
}

} // namespace sys
