// The record stream of dcon::data_container: writer, exact size, reader, under one catalogue.
#pragma once
#include <cstdint>

#include "serialization/property_mask.hpp"
#include "serialization/record_stream.hpp"

namespace dcon {

class data_container;

// Generated from the container schema and the stream bit table.
stream::catalogue const& container_catalogue();

// The exact number of bytes that serialize writes for the same container and mask.
uint64_t serialize_size(data_container const& c, property_mask const& mask);
// Writes the selected records at the cursor and advances it; the caller provides serialize_size bytes.
void serialize(data_container const& c, uint8_t*& cursor, property_mask const& mask);
// Reads a record stream (see stream::deserialize): true only when all of it was read and no
// record was refused.
[[nodiscard]] bool deserialize(data_container& c, uint8_t const*& cursor, uint8_t const* end, property_mask& read,
	stream::read_options const& options);

// What deserialize calls read into `from`, handed over to `to` (see stream::move_read_records).
[[nodiscard]] bool move_read_records(data_container& from, data_container& to, property_mask const& read);

} // namespace dcon
