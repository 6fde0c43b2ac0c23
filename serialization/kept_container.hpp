// A container's records as kept at one moment (every kind's row count, the plain cells of number and
// bit columns and arrays, links, pairs, free-list slots with their heads, pooled lists row by row) and
// their putting back: undoing what a run changed far faster than reading the state again. What lies
// outside the container, and the records the stream never reads, are the caller's to keep.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dcon {
class data_container;
}

namespace sys {

class kept_container {
public:
	void keep(dcon::data_container const& c);
	// Puts the kept row counts and cells back (objects before relationships: shrinking an object
	// resets the links to it, which the kept links then put back) and rebuilds the relationships whose
	// links changed; false when an array's width changed or a count or rebuild was refused.
	[[nodiscard]] bool put_back(dcon::data_container& c);
	void debug_diff(kept_container const& o) const;

private:
	struct kept_cells {
		uint32_t record;
		uint32_t column; // arrays: the stream column; ~0u otherwise
		std::vector<uint8_t> bytes;
	};
	struct kept_links {
		uint32_t record; // a link, pair or slot record
		std::vector<uint8_t> bytes;
	};
	struct kept_list {
		uint32_t record;                        // a pooled record
		std::vector<std::vector<uint8_t>> rows; // each row's items
	};
	std::vector<kept_cells> kept;
	std::vector<uint32_t> kept_rows;   // by kind
	std::vector<uint32_t> kept_widths; // by record: an array's width as kept
	std::vector<kept_links> kept_link_cells;
	std::vector<kept_list> kept_lists;
	std::vector<std::vector<uint8_t>> kept_free_heads; // by kind; empty without a free list
	std::vector<uint8_t> relink;                       // by kind, while putting back
};

} // namespace sys
