// The container's record stream functions over its generated catalogue.
#include "serialization/container_stream.hpp"

#include "core/data_container.hpp"

namespace dcon {

// Takes the same catalogue and mask as serialize, so a buffer sized here fits only a write of the
// same container with the same mask.
uint64_t serialize_size(data_container const& c, property_mask const& mask) {
	return stream::serialize_size(container_catalogue(), &c, mask);
}

void serialize(data_container const& c, uint8_t*& cursor, property_mask const& mask) {
	stream::serialize(container_catalogue(), &c, cursor, mask);
}

// The cursor is taken by reference, so the caller's own pointer is what the stream reader works
// on, with end as its bound.
bool deserialize(data_container& c, uint8_t const*& cursor, uint8_t const* end, property_mask& read,
	stream::read_options const& options) {
	return stream::deserialize(container_catalogue(), &c, cursor, end, read, options);
}

bool move_read_records(data_container& from, data_container& to, property_mask const& read) {
	return stream::move_read_records(container_catalogue(), &from, &to, read);
}

} // namespace dcon
