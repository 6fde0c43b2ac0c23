// The header in front of every record of the record stream: data size and three names.
#pragma once
#include <bit>
#include <cstdint>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian and copied raw");

namespace dcon {

// On disk: [u64 data size][type name NUL][object name NUL][property name NUL], then the data.
// The names are views into the caller's strings or buffer; the header owns nothing.
struct record_header {
	uint64_t size = 0;
	std::string_view type_name;
	std::string_view object_name;
	std::string_view property_name;

	record_header() = default;
	record_header(uint32_t size, char const* type, char const* object, char const* property)
		: size(size), type_name(type), object_name(object), property_name(property) { }

	uint64_t serialized_size() const {
		return 11 + uint64_t(type_name.size()) + object_name.size() + property_name.size();
	}

	// Writes the header and advances the cursor past it.
	void serialize(uint8_t*& cursor) const;

	// Reads one whole header at the cursor. False when fewer than 8 bytes remain, a name has no
	// NUL before the end, or the data size exceeds the bytes left after the header; the cursor
	// then stays where it was and never moves past the end.
	bool parse(uint8_t const*& cursor, uint8_t const* end);
};

} // namespace dcon
