// Hands what a read of the record stream left in one container over to another of the same catalogue.
#include "serialization/record_stream.hpp"

#include <cstring>
#include <utility>

namespace dcon::stream {

namespace {

uint32_t rows_of(catalogue const& cat, kind_entry const& k, void* c) {
	return k.key_kind != no_kind ? cat.kinds[k.key_kind].size(c) : k.size(c);
}

void copy_cells(void* to, void const* from, uint64_t bytes) {
	std::memcpy(to, from, size_t(bytes));
}

// Pool handles change hands: both columns are of one type, so their blocks are interchangeable
// and each storage may later release the other's.
void swap_handles(stable_vector_handle* a, stable_vector_handle* b, uint32_t rows) {
	for(uint32_t i = 0; i < rows; ++i)
		std::swap(a[i], b[i]);
}

void move_record(catalogue const& cat, record_entry const& r, void* from, void* to) {
	auto const& k = cat.kinds[r.kind];
	uint32_t const rows = rows_of(cat, k, from);
	switch(r.what) {
	case record_kind::column:
	case record_kind::link:
		copy_cells(r.cells(to), r.cells(from), uint64_t(rows) * r.width);
		break;
	case record_kind::pair:
		copy_cells(r.cells(to), r.cells(from), uint64_t(rows) * 2 * r.width);
		break;
	case record_kind::bits:
		copy_cells(r.cells(to), r.cells(from), (uint64_t(rows) + 7) >> 3);
		break;
	case record_kind::slot:
		// The reader rebuilt the free list over the whole capacity.
		copy_cells(r.cells(to), r.cells(from), uint64_t(k.capacity) * k.id_bytes);
		copy_cells(k.free_head(to), k.free_head(from), k.id_bytes);
		break;
	case record_kind::array:
	case record_kind::bit_array:
		// Both hold the same rows (zero past the row count), so exchanging the arrays' blocks
		// gives `to` what copying every key's rows would.
		r.swap_arrays(to, from);
		break;
	case record_kind::pooled:
		swap_handles(r.handles(to), r.handles(from), rows);
		break;
	case record_kind::size:
	case record_kind::index_end: break;
	}
}

} // namespace

bool move_read_records(catalogue const& cat, void* from, void* to, property_mask const& read) {
	// Row counts first, objects before relationships: shrinking an object resets the links to it,
	// as it did while `from` was read. A relationship whose count was read was emptied first.
	for(bool relationships : { false, true }) {
		for(uint32_t i = 0; i < cat.kind_count; ++i) {
			auto const& k = cat.kinds[i];
			if(k.relationship != relationships || !read.test(k.size_bit))
				continue;
			bool const resized = relationships ? k.resize(to, 0) && k.resize(to, k.size(from)) : k.resize(to, k.size(from));
			if(!resized)
				return false;
		}
	}
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto const& r = cat.records[i];
		if(r.what != record_kind::size && r.what != record_kind::index_end && read.test(r.bit))
			move_record(cat, r, from, to);
	}
	// The reverse columns, index lists and pair maps of every relationship that was read: `from`
	// rebuilt them from these links as it read them (links it did not read are empty on both
	// sides), so they change hands instead of being rebuilt again.
	for(uint32_t i = 0; i < cat.kind_count; ++i) {
		auto const& k = cat.kinds[i];
		if(k.relationship && read.test(k.size_bit))
			k.take_links(to, from);
	}
	return true;
}

} // namespace dcon::stream
