// Fuzz target of the localisation tables: the input's first byte picks the form (bit 0 UTF-8, bits
// 1-4 the column), the rest is one table, read into a game state's key and text stores. Every entry
// of the index must lie inside the text buffer and hold no 0 byte and no more than a line may give,
// and every key must read back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "parsing/interface/csv_localisation.hpp"
#include "platform/assertion.hpp"
#include "text/localisation.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static std::unique_ptr<sys::state> s = sys::make_state();
	// Each input starts from empty stores, so that nothing grows from one input to the next.
	s->key_lookup.clear();
	s->key_buffer.assign(1, 0);
	s->localised_text_index.clear();
	s->locale_text_buffer.assign(1, 0);
	if(size == 0)
		return 0;
	bool const utf8 = (data[0] & 1) != 0;
	int32_t const column = int32_t((data[0] >> 1) & 0x0F);
	auto const* begin = reinterpret_cast<char const*>(data + 1);
	text::read_localisation_table(*s, begin, begin + (size - 1), utf8, column);

	for(auto const& [key, position] : s->localised_text_index) {
		ENGINE_ASSERT(key.value != 0, "key 0 is never entered");
		ENGINE_ASSERT(size_t(position.offset) + position.length <= s->locale_text_buffer.size(), "a text lies inside the buffer");
		auto const text = s->key_to_localised_text_view(key);
		ENGINE_ASSERT(text.size() == position.length && std::memchr(text.data(), 0, text.size()) == nullptr,
			"a text holds no 0 byte");
		ENGINE_ASSERT(s->find_key(s->to_string_view(key)) == key, "a key reads back as itself");
		// A single-byte text takes at most three bytes a character in UTF-8.
		ENGINE_ASSERT(position.length <= 3 * parsers::max_localisation_text_bytes, "no text is longer than a line may give");
	}
	return 0;
}
