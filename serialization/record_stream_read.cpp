// Reader of the record stream: matches each record against the catalogue and applies it.
#include "serialization/record_stream.hpp"

#include <cstring>
#include <string_view>

#include "platform/parallel.hpp"
#include "serialization/number_conversion.hpp"
#include "serialization/record_header.hpp"

namespace dcon::stream {

namespace {

enum class outcome : uint8_t { applied, passed_over, refused };

// An array record of at least this many bytes has its columns copied in parallel.
constexpr uint64_t parallel_copy_bytes = uint64_t(512) << 10;

struct reader {
	catalogue const& cat;
	void* c;
	property_mask& read;
	read_options const& options;
	// Relationships whose "$size" was read in this call, and the one whose links are open
	// (its "$size" came, its "$index_end" not yet).
	property_mask sizes_read;
	int32_t open_relationship = -1;

	uint32_t rows_of(kind_entry const& k) const {
		return k.key_kind != no_kind ? cat.kinds[k.key_kind].size(c) : k.size(c);
	}
	bool accepted(uint16_t bit) const {
		return !options.accept || options.accept->test(bit);
	}

	outcome size_record(kind_entry const& k, uint16_t kind_index, uint8_t const* data) {
		if(!accepted(k.size_bit))
			return outcome::refused;
		uint32_t n = 0;
		std::memcpy(&n, data, 4);
		if(n > k.capacity)
			return outcome::refused;
		if(!k.relationship && options.fixed_counts && options.fixed_counts->test(k.size_bit) && n != k.size(c))
			return outcome::refused;
		if(k.relationship) {
			// Resizing to 0 first clears every link, reverse index and key map, whatever n is.
			if(!k.resize(c, 0) || !k.resize(c, n))
				return outcome::refused;
			open_relationship = kind_index;
			sizes_read.set(k.size_bit);
		} else {
			uint32_t const before = k.size(c);
			if(!k.resize(c, n))
				return outcome::refused;
			if(n < before && !relink_read_relationships())
				return outcome::refused;
		}
		read.set(k.size_bit);
		return outcome::applied;
	}

	// An object shrunk after relationships were read (no writer orders a stream so, but two streams
	// may): the links to it were emptied without rebuilding what derives from them, which the
	// container that takes these links over gets as they are; they are rebuilt now instead.
	bool relink_read_relationships() {
		for(uint32_t i = 0; i < cat.kind_count; ++i) {
			auto const& k = cat.kinds[i];
			if(k.relationship && read.test(k.size_bit) && !k.rebuild_links(c))
				return false;
		}
		return true;
	}

	// Copies or converts `count` elements of a number column.
	static void read_numbers(number_type from, uint8_t const* data, uint64_t size, number_type to, uint8_t width,
		uint8_t* dest, uint32_t rows) {
		if(from == to) {
			uint64_t n = uint64_t(rows) * width;
			std::memcpy(dest, data, size_t(size < n ? size : n));
			return;
		}
		uint64_t const sw = number_type_widths[uint8_t(from)];
		uint64_t count = size / sw;
		if(count > rows)
			count = rows;
		for(uint64_t i = 0; i < count; ++i)
			convert_number(from, data + i * sw, to, dest + i * width);
	}

	// Links and slots: stored under any unsigned width, kept at the column's width.
	static number_type unsigned_type(std::string_view name) {
		if(name == "uint8_t")
			return number_type::u8;
		if(name == "uint16_t")
			return number_type::u16;
		if(name == "uint32_t")
			return number_type::u32;
		return number_type::none;
	}
	static number_type width_type(uint8_t width) {
		return width == 1 ? number_type::u8 : width == 2 ? number_type::u16 : number_type::u32;
	}
	static uint32_t load_id(uint8_t const* p, uint8_t width) {
		uint32_t v = 0;
		std::memcpy(&v, p, width);
		return v;
	}
	static void store_id(uint8_t* p, uint8_t width, uint32_t v) {
		std::memcpy(p, &v, width);
	}

	// The largest of `count` ids of `width` bytes: one pass without a branch per id.
	template<typename T>
	static uint32_t largest_of(uint8_t const* cells, uint64_t count) {
		T most = 0;
		for(uint64_t i = 0; i < count; ++i) {
			T v;
			std::memcpy(&v, cells + i * sizeof(T), sizeof(T));
			most = v > most ? v : most;
		}
		return most;
	}
	static uint32_t largest_id(uint8_t const* cells, uint64_t count, uint8_t width) {
		switch(width) {
		case 1: return largest_of<uint8_t>(cells, count);
		case 2: return largest_of<uint16_t>(cells, count);
		default: return largest_of<uint32_t>(cells, count);
		}
	}

	// Nulls every id above the target's row count; false when there was one. A column whose
	// largest id is in range, as every writer's is, is passed by that one check.
	bool check_ids(uint8_t* cells, uint64_t count, uint8_t width, uint32_t target_rows) {
		if(largest_id(cells, count, width) <= target_rows)
			return true;
		bool ok = true;
		for(uint64_t i = 0; i < count; ++i) {
			if(load_id(cells + i * width, width) > target_rows) {
				store_id(cells + i * width, width, 0);
				ok = false;
			}
		}
		return ok;
	}

	outcome column(record_entry const& r, std::string_view type, uint8_t const* data, uint64_t size) {
		uint32_t const rows = rows_of(cat.kinds[r.kind]);
		auto dest = static_cast<uint8_t*>(r.cells(c));
		if(r.number == number_type::none) {
			if(type != r.type_name)
				return outcome::passed_over;
			uint64_t n = uint64_t(rows) * r.width;
			std::memcpy(dest, data, size_t(size < n ? size : n));
			return outcome::applied;
		}
		auto from = number_type_of(type);
		if(from == number_type::none)
			return outcome::passed_over;
		read_numbers(from, data, size, r.number, r.width, dest, rows);
		return outcome::applied;
	}

	outcome bits(record_entry const& r, std::string_view type, uint8_t const* data, uint64_t size) {
		if(type != "bitfield")
			return outcome::passed_over;
		uint32_t const rows = rows_of(cat.kinds[r.kind]);
		copy_bits(static_cast<uint8_t*>(r.cells(c)), data, size, rows);
		return outcome::applied;
	}
	// Bits of rows past the row count in the last byte are kept clear.
	static void copy_bits(uint8_t* dest, uint8_t const* data, uint64_t size, uint32_t rows) {
		uint64_t const n = (uint64_t(rows) + 7) >> 3;
		uint64_t const k = size < n ? size : n;
		std::memcpy(dest, data, size_t(k));
		if(k == n && (rows & 7) != 0)
			dest[n - 1] = uint8_t(dest[n - 1] & ((1u << (rows & 7)) - 1));
	}

	outcome link_or_slot(record_entry const& r, std::string_view type, uint8_t const* data, uint64_t size) {
		auto const& k = cat.kinds[r.kind];
		auto from = unsigned_type(type);
		if(from == number_type::none)
			return outcome::passed_over;
		if(r.what == record_kind::link && open_relationship != int32_t(r.kind))
			return outcome::refused;
		uint32_t const rows = rows_of(k);
		auto dest = static_cast<uint8_t*>(r.cells(c));
		read_numbers(from, data, size, width_type(r.width), r.width, dest, rows);
		if(r.what == record_kind::link)
			return check_ids(dest, rows, r.width, cat.kinds[r.target_kind].size(c)) ? outcome::applied : outcome::refused;
		rebuild_free_list(k, dest);
		return outcome::applied;
	}

	void rebuild_free_list(kind_entry const& k, uint8_t* slots) {
		uint32_t const head = dcon::stream::rebuild_free_list(slots, k.id_bytes, k.capacity);
		store_id(static_cast<uint8_t*>(k.free_head(c)), k.id_bytes, head);
	}

	// Two ids per row, stored under any unsigned width and kept at the column's width.
	outcome pair(record_entry const& r, std::string_view type, uint8_t const* data, uint64_t size) {
		uint8_t from_width = type == "std::array<uint16_t,2>" ? 2
			: type == "std::array<uint8_t,2>"                 ? 1
			: type == "std::array<uint32_t,2>"                ? 4
															  : 0;
		if(from_width == 0)
			return outcome::passed_over;
		if(open_relationship != int32_t(r.kind))
			return outcome::refused;
		uint32_t const rows = rows_of(cat.kinds[r.kind]);
		auto dest = static_cast<uint8_t*>(r.cells(c));
		read_numbers(width_type(from_width), data, size, width_type(r.width), r.width, dest, rows * 2);
		return check_ids(dest, uint64_t(rows) * 2, r.width, cat.kinds[r.target_kind].size(c)) ? outcome::applied
																								 : outcome::refused;
	}

	bool width_allowed(record_entry const& r, uint32_t w) const {
		uint32_t expected = ~0u;
		uint32_t bound = 0xFFFFu;
		switch(r.key) {
		case key_source::kind_rows:
			expected = cat.kinds[r.key_kind].size(c);
			bound = cat.kinds[r.key_kind].capacity;
			break;
		case key_source::fixed:
			expected = r.key_count;
			bound = r.key_count;
			break;
		case key_source::counted:
			bound = r.key_count;
			if(options.counted_width)
				expected = options.counted_width(options.user, r.counted_key);
			break;
		}
		if(w > bound)
			return false;
		return !options.exact_array_widths || expected == ~0u || w == expected;
	}

	// The element name at the start of the data, moving `p` past its NUL; false (nothing read)
	// when the data holds no NUL.
	[[nodiscard]] static bool element_name(uint8_t const*& p, uint8_t const* end, std::string_view& out) {
		auto nul = p < end ? static_cast<uint8_t const*>(std::memchr(p, 0, size_t(end - p))) : nullptr;
		if(!nul)
			return false;
		out = std::string_view(reinterpret_cast<char const*>(p), size_t(nul - p));
		p = nul + 1;
		return true;
	}

	// Which stored element names an array or list accepts: its own, or any arithmetic name when
	// its elements are numbers.
	number_type element_type(record_entry const& r, std::string_view name) const {
		if(r.number != number_type::none)
			return number_type_of(name);
		return name == r.element_name ? number_type::none : number_type(0xFF);
	}

	outcome array(record_entry const& r, std::string_view type, uint8_t const* data, uint64_t size) {
		if(type != "$array")
			return outcome::passed_over;
		uint8_t const* p = data;
		uint8_t const* const end = data + size;
		std::string_view name;
		// An array of ours whose element name is cut off is damaged, not another format.
		if(!element_name(p, end, name))
			return outcome::refused;
		number_type from = number_type::none;
		if(r.what == record_kind::bit_array) {
			if(name != "bitfield")
				return outcome::passed_over;
		} else {
			from = element_type(r, name);
			if(from == number_type(0xFF) || (r.number != number_type::none && from == number_type::none))
				return outcome::passed_over;
		}
		uint32_t w = 0;
		if(end - p >= 2) {
			uint16_t w16 = 0;
			std::memcpy(&w16, p, 2);
			p += 2;
			w = w16;
		}
		if(!width_allowed(r, w))
			return outcome::refused;
		// Storage is replaced only when the width changes: an array over a large kind (a
		// column per key over every pop) is not copied again for nothing.
		if(r.array_width(c) != w)
			r.set_array_width(c, w);
		uint32_t const rows = rows_of(cat.kinds[r.kind]);
		if(r.what != record_kind::bit_array && from == r.number && rows != 0) {
			copy_array_columns(r, p, uint64_t(end - p), w, uint64_t(rows) * r.width);
			return outcome::applied;
		}
		for(uint32_t col = 0; col < w && p < end; ++col) {
			auto dest = static_cast<uint8_t*>(r.array_cells(c, col));
			uint64_t const left = uint64_t(end - p);
			if(r.what == record_kind::bit_array) {
				copy_bits(dest, p, left, rows);
				uint64_t const n = (uint64_t(rows) + 7) >> 3;
				p += left < n ? left : n;
			} else if(from == r.number) {
				uint64_t const n = uint64_t(rows) * r.width;
				std::memcpy(dest, p, size_t(left < n ? left : n));
				p += left < n ? left : n;
			} else {
				uint64_t const sw = number_type_widths[uint8_t(from)];
				uint64_t count = left / sw;
				if(count > rows)
					count = rows;
				for(uint64_t i = 0; i < count; ++i)
					convert_number(from, p + i * sw, r.number, dest + i * r.width);
				p += count * sw;
				if(count < rows)
					break;
			}
		}
		return outcome::applied;
	}

	// The columns of an array stored as it is kept, each `column` bytes: as many as the `left` bytes
	// reach, the last one cut where they end. A large array's columns are copied in parallel.
	void copy_array_columns(record_entry const& r, uint8_t const* p, uint64_t left, uint32_t w, uint64_t column) {
		uint64_t const reached = (left + column - 1) / column;
		size_t const columns = size_t(reached < w ? reached : w);
		auto const copy = [&](size_t first, size_t last) {
			for(size_t col = first; col < last; ++col) {
				uint64_t const at = uint64_t(col) * column;
				std::memcpy(r.array_cells(c, uint32_t(col)), p + at, size_t(left - at < column ? left - at : column));
			}
		};
		if(uint64_t(columns) * column >= parallel_copy_bytes)
			parallel::for_each_range(0, columns, copy);
		else
			copy(0, columns);
	}

	outcome pooled(record_entry const& r, std::string_view type, uint8_t const* data, uint64_t size) {
		if(type != "stable_mk_2_tag")
			return outcome::passed_over;
		uint8_t const* p = data;
		uint8_t const* const end = data + size;
		std::string_view name;
		if(!element_name(p, end, name))
			return outcome::refused;
		auto from = element_type(r, name);
		if(from == number_type(0xFF) || (r.number != number_type::none && from == number_type::none))
			return outcome::passed_over;
		uint64_t const stored_width = r.number == number_type::none ? r.width : number_type_widths[uint8_t(from)];
		uint32_t const rows = rows_of(cat.kinds[r.kind]);
		auto handles = r.handles(c);
		auto& storage = *r.pool(c);
		for(uint32_t i = 0; i < rows && p < end; ++i) {
			uint32_t count = 0;
			if(end - p >= 2) {
				uint16_t n = 0;
				std::memcpy(&n, p, 2);
				p += 2;
				uint64_t const fit = uint64_t(end - p) / stored_width;
				count = uint32_t(n < fit ? n : fit);
			}
			if(from == r.number) {
				stable_vector_assign_bytes(storage, handles[i], p, count);
			} else {
				stable_vector_resize(storage, handles[i], count);
				for(uint32_t j = 0; j < count; ++j)
					convert_number(from, p + j * stored_width, r.number,
						reinterpret_cast<uint8_t*>(global_pool.items(handles[i])) + uint64_t(j) * r.width);
			}
			p += uint64_t(count) * stored_width;
		}
		return outcome::applied;
	}

	// Closes the open relationship: the container rebuilds its reverse columns, index lists and
	// pair map from the link columns read since its "$size" in one pass each (ids above their
	// target's rows were refused as they were read).
	outcome index_end(kind_entry const& k, uint16_t kind_index) {
		if(open_relationship != int32_t(kind_index))
			return outcome::refused;
		open_relationship = -1;
		return k.rebuild_links(c) ? outcome::applied : outcome::refused;
	}

	outcome dispatch(record_header const& h, record_place at, uint8_t const* data) {
		if(at.kind < 0)
			return outcome::passed_over;
		uint16_t const kind_index = uint16_t(at.kind);
		kind_entry const* const k = &cat.kinds[kind_index];
		// Between a relationship's "$size" and its "$index_end" only its own links may come:
		// anything else would leave the links read so far without their reverse indexes.
		if(open_relationship >= 0 && (open_relationship != int32_t(kind_index) || h.property_name == "$size"))
			return outcome::refused;
		if(h.property_name == "$size")
			return h.size == 4 ? size_record(*k, kind_index, data) : outcome::passed_over;
		if(at.record >= 0) {
			auto const& r = cat.records[at.record];
			if(r.what == record_kind::index_end)
				return index_end(*k, kind_index);
			if(r.never_read || !accepted(r.bit))
				return outcome::refused;
			if(open_relationship >= 0 && r.what != record_kind::link && r.what != record_kind::pair)
				return outcome::refused;
			outcome o = outcome::passed_over;
			switch(r.what) {
			case record_kind::column: o = column(r, h.type_name, data, h.size); break;
			case record_kind::bits: o = bits(r, h.type_name, data, h.size); break;
			case record_kind::link:
			case record_kind::slot: o = link_or_slot(r, h.type_name, data, h.size); break;
			case record_kind::pair: o = pair(r, h.type_name, data, h.size); break;
			case record_kind::array:
			case record_kind::bit_array: o = array(r, h.type_name, data, h.size); break;
			case record_kind::pooled: o = pooled(r, h.type_name, data, h.size); break;
			default: break;
			}
			if(o != outcome::passed_over)
				read.set(r.bit);
			return o;
		}
		return outcome::passed_over;
	}
};

} // namespace

namespace {

constexpr uint64_t widest_number_bytes = 8;
// An element name no longer than this fits any the reader accepts; until its NUL arrives a name
// counts at this length.
constexpr uint64_t longest_element_name = 1024;
// A stored form the reader passes over: such a record is bounded by the count of passed-over
// records, not by its size.
constexpr uint64_t passed_over = 0;
// What the bounds below give for a record the reader passes over: its data draws on the stream's
// passed-over budget instead (passed_over_tally).
constexpr uint64_t form_passed_over = ~uint64_t(0);

uint64_t ids_width(std::string_view type) {
	return type == "uint8_t" ? 1 : type == "uint16_t" ? 2 : type == "uint32_t" ? 4 : passed_over;
}
uint64_t pair_width(std::string_view type) {
	return type == "std::array<uint8_t,2>" ? 1 : type == "std::array<uint16_t,2>" ? 2
		: type == "std::array<uint32_t,2>" ? 4 : passed_over;
}
// The width of a cell or element stored under `name` for `r`: a number's stored width, else the
// record's own width under its own name.
uint64_t cell_width(record_entry const& r, std::string_view name, char const* own_name) {
	if(r.number != number_type::none) {
		auto const t = number_type_of(name);
		return t == number_type::none ? passed_over : number_type_widths[uint8_t(t)];
	}
	return own_name && name == own_name ? r.width : passed_over;
}

uint64_t array_columns_bound(catalogue const& cat, record_entry const& r) {
	uint64_t const w = r.key == key_source::kind_rows ? cat.kinds[r.key_kind].capacity : r.key_count;
	return w < 0xFFFFu ? w : 0xFFFFu;
}

std::string_view leading_name(uint8_t const* data, uint64_t have, uint64_t& bytes) {
	auto const* nul = have > 0 ? static_cast<uint8_t const*>(std::memchr(data, 0, size_t(have))) : nullptr;
	if(!nul)
		return {};
	bytes = uint64_t(nul - data) + 1;
	return std::string_view(reinterpret_cast<char const*>(data), size_t(bytes - 1));
}

uint64_t largest_array_data(catalogue const& cat, record_entry const& r, record_header const& h, uint8_t const* data,
	uint64_t have, uint64_t rows) {
	if(h.type_name != "$array")
		return form_passed_over;
	uint64_t name = 0;
	auto const element = leading_name(data, have, name);
	if(name == 0) // the element name (and so its type) is still to come; the reader refuses a record without it
		return have >= h.size ? h.size : longest_element_name + 2 + array_columns_bound(cat, r) * rows * widest_number_bytes;
	uint64_t column = 0;
	if(r.what == record_kind::bit_array) {
		if(element != "bitfield")
			return form_passed_over;
		column = (rows + 7) >> 3;
	} else {
		uint64_t const cell = cell_width(r, element, r.element_name);
		if(cell == passed_over)
			return form_passed_over;
		column = rows * cell;
	}
	// A width above its key's bound is refused by the reader in any case.
	uint64_t columns = array_columns_bound(cat, r);
	if(have >= name + 2) {
		uint16_t w = 0;
		std::memcpy(&w, data + name, 2);
		columns = w < columns ? w : columns;
	}
	return name + 2 + columns * column;
}

// A pooled list ends after the count and items of each row; rows whose counts have not arrived
// count at the longest vector.
uint64_t largest_pooled_data(record_entry const& r, record_header const& h, uint8_t const* data, uint64_t have,
	uint64_t rows) {
	if(h.type_name != "stable_mk_2_tag")
		return form_passed_over;
	uint64_t name = 0;
	auto const element = leading_name(data, have, name);
	if(name == 0)
		return have >= h.size ? h.size : longest_element_name + rows * (2 + uint64_t(max_vector_items) * widest_number_bytes);
	uint64_t const cell = cell_width(r, element, r.element_name);
	if(cell == passed_over)
		return form_passed_over;
	uint64_t at = name;
	for(uint64_t row = 0; row < rows && at < h.size; ++row) {
		if(at + 2 > have)
			return at + (rows - row) * (2 + uint64_t(max_vector_items) * cell);
		uint16_t n = 0;
		std::memcpy(&n, data + at, 2);
		at += 2 + uint64_t(n) * cell;
	}
	// A list cut short by the record's end is read as far as it goes.
	return at < h.size ? at : h.size;
}

// A bound of `cells` cells of `width` bytes, or a form the reader passes over.
uint64_t cells_bound(uint64_t cells, uint64_t width) {
	return width == passed_over ? form_passed_over : cells * width;
}

// A name of the stream against a name of the catalogue, without measuring the catalogue's.
bool same_name(std::string_view a, char const* b) {
	for(size_t i = 0; i < a.size(); ++i) {
		if(b[i] == 0 || b[i] != a[i])
			return false;
	}
	return b[a.size()] == 0;
}

template<typename T>
T slot_at(uint8_t const* slots, uint32_t s) {
	T v;
	std::memcpy(&v, slots + uint64_t(s) * sizeof(T), sizeof(T));
	return v;
}
template<typename T>
void set_slot(uint8_t* slots, uint32_t s, uint32_t v) {
	T const t = T(v);
	std::memcpy(slots + uint64_t(s) * sizeof(T), &t, sizeof(T));
}

// Blocks of this many slots are tested at once: one holding only slots in use or only free ones
// is settled without a test per slot.
constexpr uint32_t free_list_block = 16;

template<typename T>
uint32_t rebuild_free_list_of(uint8_t* slots, uint32_t capacity) {
	uint32_t head = 0;
	uint32_t s = capacity;
	while(s > 0) {
		if(s >= free_list_block) {
			uint32_t const base = s - free_list_block;
			uint32_t in_use = 0;
			for(uint32_t j = 0; j < free_list_block; ++j)
				in_use += slot_at<T>(slots, base + j) == T(base + j + 1) ? 1u : 0u;
			if(in_use == free_list_block) {
				s = base;
				continue;
			}
			if(in_use == 0) {
				// Each free slot names the next higher one; the block's top names the head above it.
				for(uint32_t j = 0; j + 1 < free_list_block; ++j)
					set_slot<T>(slots, base + j, base + j + 2);
				set_slot<T>(slots, base + free_list_block - 1, head);
				head = base + 1;
				s = base;
				continue;
			}
		}
		--s;
		if(slot_at<T>(slots, s) != T(s + 1)) {
			set_slot<T>(slots, s, head);
			head = s + 1;
		}
	}
	return head;
}

} // namespace

uint32_t rebuild_free_list(void* slots, uint8_t id_bytes, uint32_t capacity) {
	auto* const p = static_cast<uint8_t*>(slots);
	switch(id_bytes) {
	case 1: return rebuild_free_list_of<uint8_t>(p, capacity);
	case 2: return rebuild_free_list_of<uint16_t>(p, capacity);
	default: return rebuild_free_list_of<uint32_t>(p, capacity);
	}
}

record_place record_finder::find(catalogue const& cat, record_header const& h) {
	record_place at;
	// The kind of the record expected next, else the first of that name.
	if(next_record < cat.record_count && same_name(h.object_name, cat.kinds[cat.records[next_record].kind].name)) {
		at.kind = cat.records[next_record].kind;
	} else {
		for(uint32_t i = 0; i < cat.kind_count; ++i) {
			if(same_name(h.object_name, cat.kinds[i].name)) {
				at.kind = int32_t(i);
				break;
			}
		}
		if(at.kind < 0)
			return at;
	}
	// Its records from the one expected next to the end, then from the first.
	auto const& k = cat.kinds[at.kind];
	uint32_t const first = k.first_record;
	uint32_t const end = k.first_record + k.record_count;
	uint32_t const start = next_record >= first && next_record < end ? next_record : first;
	for(uint32_t n = 0; n < k.record_count; ++n) {
		uint32_t const i = start + n < end ? start + n : start + n - k.record_count;
		if(same_name(h.property_name, cat.records[i].property)) {
			at.record = int32_t(i);
			next_record = i + 1;
			return at;
		}
	}
	return at;
}

record_limit limit_of_record(catalogue const& cat, record_header const& h, uint8_t const* data, uint64_t have,
	stream_rows rows) {
	return limit_of_record(cat, record_finder{}.find(cat, h), h, data, have, rows);
}

record_limit limit_of_record(catalogue const& cat, record_place at, record_header const& h, uint8_t const* data,
	uint64_t have, stream_rows rows) {
	record_limit out;
	if(at.kind < 0) {
		out.passed_over = true; // an object the catalogue does not hold
		out.bytes = h.size;
		return out;
	}
	uint32_t const i = uint32_t(at.kind);
	auto const& k = cat.kinds[i];
	out.kind = at.kind;
	if(h.property_name == "$size") {
		out.passed_over = h.size != 4; // another size is passed over
		out.bytes = h.size == 4 ? 4 : h.size;
		out.bit = h.size == 4 ? k.size_bit : no_bit;
		return out;
	}
	uint64_t const n = rows.of_kind(rows.user, k.key_kind != no_kind ? uint32_t(k.key_kind) : i);
	uint64_t bound = form_passed_over; // a property the catalogue does not hold
	if(at.record >= 0) {
		auto const& r = cat.records[at.record];
		out.bit = r.bit;
		switch(r.what) {
		case record_kind::size: bound = h.size; break;
		case record_kind::index_end: bound = 0; break;
		case record_kind::column: bound = cells_bound(n, cell_width(r, h.type_name, r.type_name)); break;
		case record_kind::bits: bound = h.type_name == "bitfield" ? (n + 7) >> 3 : form_passed_over; break;
		case record_kind::link:
		case record_kind::slot: bound = cells_bound(n, ids_width(h.type_name)); break;
		case record_kind::pair: bound = cells_bound(n * 2, pair_width(h.type_name)); break;
		case record_kind::array:
		case record_kind::bit_array: bound = largest_array_data(cat, r, h, data, have, n); break;
		case record_kind::pooled: bound = largest_pooled_data(r, h, data, have, n); break;
		default: bound = h.size; break;
		}
	}
	out.passed_over = bound == form_passed_over;
	out.bytes = out.passed_over ? h.size : bound;
	if(out.passed_over)
		out.bit = no_bit;
	return out;
}

uint64_t passed_over_tally::room(catalogue const& cat, int32_t kind, stream_rows rows) const {
	if(kind < 0)
		return unknown_kind_bytes < passed_over_unknown_kind_bytes ? passed_over_unknown_kind_bytes - unknown_kind_bytes : 0;
	auto const& k = cat.kinds[kind];
	uint64_t const n = rows.of_kind(rows.user, k.key_kind != no_kind ? uint32_t(k.key_kind) : uint32_t(kind));
	uint64_t const budget = passed_over_kind_bytes + n * passed_over_row_bytes;
	uint64_t const used = size_t(kind) < kind_bytes.size() ? kind_bytes[size_t(kind)] : 0;
	return used < budget ? budget - used : 0;
}

bool passed_over_tally::charge(catalogue const& cat, int32_t kind, uint64_t size, stream_rows rows) {
	if(size > room(cat, kind, rows))
		return false;
	if(kind < 0) {
		unknown_kind_bytes += size;
	} else {
		if(kind_bytes.size() != cat.kind_count)
			kind_bytes.assign(cat.kind_count, 0);
		kind_bytes[size_t(kind)] += size;
	}
	return true;
}

bool deserialize(catalogue const& cat, void* c, uint8_t const*& cursor, uint8_t const* end, property_mask& read,
	read_options const& options) {
	reader rd{ cat, c, read, options, {} };
	stream_rows const rows{ [](void const* user, uint32_t kind) {
		auto const& r = *static_cast<reader const*>(user);
		return r.cat.kinds[kind].size(r.c);
	}, &rd };
	uint32_t passed_over = 0;
	passed_over_tally tally;
	record_finder finder;
	property_mask once; // the records read so far
	while(cursor < end) {
		record_header h;
		if(!h.parse(cursor, end))
			return false;
		uint8_t const* data = cursor;
		// A record longer than its rows can hold is no writer's, and one passed over may not take
		// the stream past what passed-over records may hold: refused before anything is applied.
		auto const at = finder.find(cat, h);
		auto const limit = limit_of_record(cat, at, h, data, h.size, rows);
		if(limit.passed_over ? !tally.charge(cat, limit.kind, h.size, rows) : h.size > limit.bytes)
			return false;
		// No writer gives a record twice: a stream repeating one would be applied again and again.
		if(limit.bit != no_bit) {
			if(once.test(limit.bit))
				return false;
			once.set(limit.bit);
		}
		auto o = rd.dispatch(h, at, data);
		if(o == outcome::refused || (o == outcome::passed_over && ++passed_over > max_passed_over_records))
			return false;
		cursor += h.size;
	}
	return rd.open_relationship < 0;
}

} // namespace dcon::stream
