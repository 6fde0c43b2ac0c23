// Writing and parsing record headers.
#include "serialization/record_header.hpp"

#include <cstring>

namespace dcon {

namespace {

void put_name(uint8_t*& cursor, std::string_view name) {
	std::memcpy(cursor, name.data(), name.size());
	cursor += name.size();
	*cursor++ = 0;
}

bool scan_name(uint8_t const*& p, uint8_t const* end, std::string_view& out) {
	auto nul = static_cast<uint8_t const*>(std::memchr(p, 0, size_t(end - p)));
	if(!nul)
		return false;
	out = std::string_view(reinterpret_cast<char const*>(p), size_t(nul - p));
	p = nul + 1;
	return true;
}

} // namespace

void record_header::serialize(uint8_t*& cursor) const {
	std::memcpy(cursor, &size, 8);
	cursor += 8;
	put_name(cursor, type_name);
	put_name(cursor, object_name);
	put_name(cursor, property_name);
}

bool record_header::parse(uint8_t const*& cursor, uint8_t const* end) {
	*this = record_header{};
	if(end - cursor < 8)
		return false;
	uint8_t const* p = cursor;
	uint64_t s = 0;
	std::memcpy(&s, p, 8);
	p += 8;
	record_header h;
	h.size = s;
	if(!scan_name(p, end, h.type_name) || !scan_name(p, end, h.object_name) || !scan_name(p, end, h.property_name))
		return false;
	if(s > uint64_t(end - p))
		return false;
	*this = h;
	cursor = p;
	return true;
}

} // namespace dcon
