// The record stream of the data container: catalogue entries, writer, size computation and reader.
//
// The catalogue is generated from the container schema and the stream bit table: one entry per
// kind and per record, with small accessors into the container. The routines here walk it; no
// property has code of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/container/stable_pool.hpp"
#include "serialization/property_mask.hpp"

namespace dcon {
struct record_header;
}

namespace dcon::stream {

enum class record_kind : uint8_t {
	size,      // "$size": u32 row count
	column,    // number column (number != none) or value column (exact type name only)
	bits,      // "bitfield"
	link,      // relationship link, stored as an unsigned id
	slot,      // "_index" of a kind with a free list
	pair,      // "std::array<uint16_t,2>": two ids per row
	array,     // "$array" of values
	bit_array, // "$array" of "bitfield"
	pooled,    // "stable_mk_2_tag": per row a u16 count and the items
	index_end, // "$index_end": closes a relationship's links
};

// Arithmetic types of number columns and of number elements, in the order they are tried.
enum class number_type : uint8_t { none, i8, u8, i16, u16, i32, u32, i64, u64, f32, f64 };

// What an array is keyed by, for the width check on reading.
enum class key_source : uint8_t {
	kind_rows, // one column per row of a kind
	fixed,     // a fixed number of columns
	counted,   // a count kept outside the container (flags, variables, unit types, ...)
};

inline constexpr uint16_t no_bit = 0xFFFF;
inline constexpr int16_t no_kind = -1;

struct kind_entry {
	char const* name;
	uint32_t capacity;
	bool relationship;
	int16_t key_kind; // a relationship keyed by a kind shares that kind's rows
	uint8_t id_bytes;
	uint16_t size_bit;
	uint32_t first_record; // range of this kind's records in the catalogue
	uint32_t record_count;
	uint32_t (*size)(void const* c);
	bool (*resize)(void* c, uint32_t n); // false (nothing changed) above the capacity
	// Relationships: rebuilds reverse columns, index lists and the pair map from the link columns;
	// false (links emptied) when a target would be named by more rows than its list holds. Null
	// for objects.
	bool (*rebuild_links)(void* c);
	// Relationships: gives `to`, whose link columns were just copied from `from`, what `from` rebuilt
	// from them (as rebuild_links would give it), and empties `from`'s links. Null for objects.
	void (*take_links)(void* to, void* from);
	void* (*free_head)(void* c);      // null when the kind has no free list
};

struct record_entry {
	uint16_t bit = {};
	uint16_t kind = {};
	record_kind what = {};
	number_type number = {};      // columns, arrays and pooled lists of numbers; none otherwise
	uint8_t width = {};           // bytes per cell, element or item
	bool never_read = {};         // holds a handle of the running process
	char const* property = {};
	char const* type_name = {};   // stored type name in the header
	char const* element_name = {}; // arrays and pooled lists
	int16_t target_kind = {};     // links and pairs
	key_source key = {};          // arrays
	uint16_t key_kind = {};       // key_source::kind_rows
	uint32_t key_count = {};      // fixed: the count; counted: the largest count accepted
	uint16_t counted_key = {};    // counted: which count (index into the counted key names)
	void* (*cells)(void* c) = {}; // row 0 of a column, bit column, link, slot or pair column
	uint32_t (*array_width)(void const* c) = {};
	void (*set_array_width)(void* c, uint32_t w) = {};
	void* (*array_cells)(void* c, uint32_t column) = {}; // row 0 of stream column `column`
	void (*swap_arrays)(void* a, void* b) = {};         // exchanges two containers' rows of the array
	stable_vector_handle* (*handles)(void* c) = {};     // row 0 of a pooled column
	stable_storage* (*pool)(void* c) = {};
	// Links through the container's setters (reverse columns and lists kept, pair maps not).
	void (*set_link)(void* c, uint32_t row, uint32_t target) = {};
	void (*set_pair_end)(void* c, uint32_t row, uint32_t end, uint32_t target) = {};
};

struct catalogue {
	kind_entry const* kinds;
	uint32_t kind_count;
	record_entry const* records; // stream order: all objects, then all relationships
	uint32_t record_count;
	char const* const* counted_key_names;
	uint32_t counted_key_count;
};

uint64_t serialize_size(catalogue const& cat, void const* c, property_mask const& mask);
// Writes the selected records at the cursor, which must have serialize_size bytes of room.
void serialize(catalogue const& cat, void const* c, uint8_t*& cursor, property_mask const& mask);

struct read_options {
	// Records whose bit is outside this mask are refused. Null accepts every record.
	property_mask const* accept = nullptr;
	// A save section: every array width must equal the width its key gives now (a kind's row
	// count, a fixed count, or the counted width reported below). Otherwise widths are only
	// bounded by what the key can hold.
	bool exact_array_widths = false;
	// The width of a counted key as the loaded definitions give it; ~0u when not known, in which
	// case the width is bounded only.
	uint32_t (*counted_width)(void* user, uint16_t counted_key) = nullptr;
	void* user = nullptr;
	// Objects whose "$size" bit is in this mask keep their row count: their "$size" record must
	// repeat the count the container holds (a save may not change how many definitions its
	// scenario made, which widths and outside tables rest on). Null lets every count change.
	property_mask const* fixed_counts = nullptr;
};

// Records the reader does not know (another object, property or stored type) are passed over, up
// to this many in one stream: a stream of nothing else (a section of zeros is one of 11-byte empty
// records) is refused instead of walked for minutes.
inline constexpr uint32_t max_passed_over_records = 0x10000;

// The rows of each kind that bound a stream's records: what the reader's container holds as it
// reads (its "$size" records applied), or, ahead of the read, a kind's "$size" seen in the stream
// and its capacity until then.
struct stream_rows {
	uint32_t (*of_kind)(void const* user, uint32_t kind) = nullptr;
	void const* user = nullptr;
};

// What the records one stream passes over may hold in all: those naming a kind the reader knows
// (a later version's extra columns, a stored form it does not read) passed_over_row_bytes per row
// of the kind and passed_over_kind_bytes besides, those naming kinds it does not know
// passed_over_unknown_kind_bytes together. Their data is never applied, so these bounds, not the
// section's stated size, set what a file of them can make the reader hold.
inline constexpr uint64_t passed_over_row_bytes = 64;
inline constexpr uint64_t passed_over_kind_bytes = 256 * 1024;
inline constexpr uint64_t passed_over_unknown_kind_bytes = 4u << 20;

// The passed-over data of one stream so far, by the kind its records name.
struct passed_over_tally {
	std::vector<uint64_t> kind_bytes = {}; // empty until a record of a known kind is passed over
	uint64_t unknown_kind_bytes = 0;

	// The bytes still allowed to records of `kind` (-1: a kind the catalogue does not hold) at `rows`.
	[[nodiscard]] uint64_t room(catalogue const& cat, int32_t kind, stream_rows rows) const;
	// Counts a passed-over record of `size` data bytes; false (nothing counted) when it does not fit.
	[[nodiscard]] bool charge(catalogue const& cat, int32_t kind, uint64_t size, stream_rows rows);
};

// The bound on one record's data: the most data bytes the record under `h` can carry at those rows
// in the stored form it names, with the first `have` bytes of its data at `data` (an array's element
// name and width, a pooled list's counts): a column or id list holds its rows' cells, an array its
// rows' cells in the columns it states, a pooled list ends after the lists of its rows; parts not
// yet arrived count at the most they can hold. For a record the reader passes over, its own size:
// the stream's passed_over_tally bounds those.
struct record_limit {
	uint64_t bytes = 0;
	bool passed_over = false;
	int32_t kind = -1; // the kind the record names; -1 for one the catalogue does not hold
	uint16_t bit = no_bit; // the record's bit when the reader reads it (a stream holds it once)
};
[[nodiscard]] record_limit limit_of_record(catalogue const& cat, record_header const& h, uint8_t const* data,
	uint64_t have, stream_rows rows);

// The free list of a kind's slots as the reader rebuilds it over the whole capacity, from the top:
// a slot not holding its own id (slot s holding s + 1) is free and comes to name the next higher
// free slot's id (0 for the highest). The lowest free slot's id, the list's head, is returned (0
// when no slot is free). Slots are `id_bytes` (1, 2 or 4) wide.
uint32_t rebuild_free_list(void* slots, uint8_t id_bytes, uint32_t capacity);

// Where a header's names lead in the catalogue: the kind its object names and, within that kind,
// the record its property names (-1 where the catalogue holds no such name).
struct record_place {
	int32_t kind = -1;
	int32_t record = -1;
};
// Finds what headers name, one after another. Names are unique (kinds in the catalogue, properties
// within a kind), so where the search starts changes no result: it starts at the record after the
// last one found, and a stream in catalogue order costs one comparison of each name per record.
struct record_finder {
	uint32_t next_record = 0;
	[[nodiscard]] record_place find(catalogue const& cat, record_header const& h);
};
// limit_of_record for a header whose place was found.
[[nodiscard]] record_limit limit_of_record(catalogue const& cat, record_place at, record_header const& h,
	uint8_t const* data, uint64_t have, stream_rows rows);

// Reads records from the cursor to the end into the container, ORing the bit of every accepted
// record into `read`. True only when the whole stream was read and no record was refused; a
// refused record ends the read at once (a row count above capacity or a changed fixed count, a
// link or pair end above its target's row count, a record outside the accepted mask, an array
// width that breaks its rule, a record longer than limit_of_record allows at the container's
// rows, links or an index record without their relationship's "$size", a
// stream ending inside a record, a relationship whose links name one target more often than an
// index list holds, more than max_passed_over_records records passed over, passed-over data beyond
// what passed_over_tally allows, a record the reader reads given twice).
[[nodiscard]] bool deserialize(catalogue const& cat, void* c, uint8_t const*& cursor, uint8_t const* end,
	property_mask& read, read_options const& options);

// Hands what deserialize calls read into `from` over to `to`, a container of the same catalogue, as
// if `to` had read the same streams: the row counts whose "$size" is in `read` (objects before
// relationships, a relationship emptied first), then every record in `read`. Columns are copied,
// arrays and pooled lists change hands (`from` keeps the rows and lists `to` held) and each
// relationship read gets the reverse columns, index lists and pair map that `from` rebuilt from its
// links as it read them (`from` keeps that relationship's rows with empty links). Every other kind must hold as many rows
// in `to` as in `from`. False when a row count does not fit `to`, which counts that `from` accepted
// never cause.
[[nodiscard]] bool move_read_records(catalogue const& cat, void* from, void* to, property_mask const& read);

} // namespace dcon::stream
