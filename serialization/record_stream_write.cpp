// Writer and size computation of the record stream, walking the catalogue.
#include "serialization/record_stream.hpp"

#include <cstring>
#include <string_view>

#include "serialization/record_header.hpp"

namespace dcon::stream {

namespace {

// An array property's width as written: the u16 count field holds the number of columns that follow.
uint32_t written_width(record_entry const& r, void const* c) {
	auto w = r.array_width(c);
	// Sizing and writing both take the width from here, so they agree on it. At 70000 columns both
	// use 65535, where a bare cast to uint16_t would wrap to 4464.
	return w > 0xFFFFu ? 0xFFFFu : w;
}

// Bytes of one column, so array callers multiply by the width themselves. Bits round up to whole
// bytes: 9 rows take (9 + 7) >> 3 = 2.
uint64_t column_bytes(record_entry const& r, uint32_t rows) {
	if(r.what == record_kind::bits || r.what == record_kind::bit_array)
		return (uint64_t(rows) + 7) >> 3;
	if(r.what == record_kind::pair)
		return uint64_t(rows) * 2 * r.width; // two ends per row
	return uint64_t(rows) * r.width;
}

// A kind with a key kind has one row per row of that kind, so its own size is not consulted.
uint32_t rows_of(catalogue const& cat, kind_entry const& k, void const* c) {
	return k.key_kind != no_kind ? cat.kinds[k.key_kind].size(c) : k.size(c);
}

// Must count exactly the bytes write_data puts out: the result goes into the header ahead of the
// data, and the reader advances by it to find the next record.
uint64_t data_size(catalogue const& cat, record_entry const& r, void const* c) {
	auto const& k = cat.kinds[r.kind];
	uint32_t const rows = rows_of(cat, k, c);
	switch(r.what) {
	case record_kind::size:
		return 4;
	case record_kind::index_end:
		return 0;
	case record_kind::array:
	case record_kind::bit_array:
		// Name, NUL, u16 width, then the columns: "float" with 3 columns of 10 four-byte rows
		// gives 5 + 1 + 2 + 120 = 128.
		return std::strlen(r.element_name) + 1 + 2 + uint64_t(written_width(r, c)) * column_bytes(r, rows);
	case record_kind::pooled: {
		uint64_t total = std::strlen(r.element_name) + 1;
		auto handles = r.handles(const_cast<void*>(c));
		for(uint32_t i = 0; i < rows; ++i)
			total += 2 + uint64_t(stable_vector_size(handles[i])) * r.width;
		return total;
	}
	default:
		return column_bytes(r, rows);
	}
}

record_header header_of(catalogue const& cat, record_entry const& r, uint64_t size) {
	record_header h;
	h.size = size;
	h.type_name = r.type_name;
	h.object_name = cat.kinds[r.kind].name;
	h.property_name = r.property;
	return h;
}

// Whether the record is written under the mask: a relationship's "$size", links and index record
// go together under its "$size" bit; everything else under its own bit.
bool selected(catalogue const& cat, record_entry const& r, property_mask const& mask) {
	// The reader refuses links outside an open relationship, and its "$size" clears the old ones,
	// so writing only part of the group would lose links or fail the read.
	switch(r.what) {
	case record_kind::size:
	case record_kind::link:
	case record_kind::pair:
	case record_kind::index_end:
		if(cat.kinds[r.kind].relationship)
			return mask.test(cat.kinds[r.kind].size_bit);
		return mask.test(r.bit);
	default:
		return mask.test(r.bit);
	}
}

void put(uint8_t*& cursor, void const* src, uint64_t n) {
	if(n != 0)
		std::memcpy(cursor, src, size_t(n));
	cursor += n;
}

void write_data(catalogue const& cat, record_entry const& r, void const* cc, uint8_t*& cursor) {
	auto c = const_cast<void*>(cc); // accessors are shared with the reader; the writer only reads
	auto const& k = cat.kinds[r.kind];
	uint32_t const rows = rows_of(cat, k, cc);
	switch(r.what) {
	case record_kind::size: {
		// The kind's own count, not `rows`, which may belong to its key kind.
		uint32_t n = k.size(cc);
		put(cursor, &n, 4);
		return;
	}
	case record_kind::index_end:
		return;
	case record_kind::array:
	case record_kind::bit_array: {
		put(cursor, r.element_name, std::strlen(r.element_name) + 1);
		uint16_t const w = uint16_t(written_width(r, cc));
		put(cursor, &w, 2);
		auto const bytes = column_bytes(r, rows);
		for(uint32_t col = 0; col < w; ++col)
			put(cursor, r.array_cells(c, col), bytes);
		return;
	}
	case record_kind::pooled: {
		put(cursor, r.element_name, std::strlen(r.element_name) + 1);
		auto handles = r.handles(c);
		for(uint32_t i = 0; i < rows; ++i) {
			// The count precedes the items because the reader steps from row to row by it; an
			// empty vector still writes its two bytes.
			uint16_t const n = uint16_t(stable_vector_size(handles[i]));
			put(cursor, &n, 2);
			if(n != 0)
				put(cursor, global_pool.items(handles[i]), uint64_t(n) * r.width);
		}
		return;
	}
	default:
		put(cursor, r.cells(c), column_bytes(r, rows));
		return;
	}
}

} // namespace

uint64_t serialize_size(catalogue const& cat, void const* c, property_mask const& mask) {
	uint64_t total = 0;
	// Records go out in catalogue order, so the catalogue must list a relationship's "$size"
	// before its links and its index record after them.
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto const& r = cat.records[i];
		if(!selected(cat, r, mask))
			continue;
		auto const size = data_size(cat, r, c);
		total += header_of(cat, r, size).serialized_size() + size;
	}
	return total;
}

void serialize(catalogue const& cat, void const* c, uint8_t*& cursor, property_mask const& mask) {
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto const& r = cat.records[i];
		if(!selected(cat, r, mask))
			continue;
		// The buffer must hold serialize_size bytes for the same mask and an unchanged container;
		// the cursor ends just past the last record.
		header_of(cat, r, data_size(cat, r, c)).serialize(cursor);
		write_data(cat, r, c, cursor);
	}
}

} // namespace dcon::stream
