// A data container filled with deterministic rows in every kind, through the stream catalogue.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <memory>
#include <vector>

#include "core/data_container.hpp"
#include "serialization/container_stream.hpp"

namespace stream_test {

struct rng {
	uint64_t s;
	explicit rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) { }
	uint32_t next() {
		s ^= s << 13;
		s ^= s >> 7;
		s ^= s << 17;
		return uint32_t(s >> 11);
	}
	uint32_t below(uint32_t n) { return n == 0 ? 0 : next() % n; }
};

inline void random_bytes(rng& r, void* dest, size_t n) {
	auto p = static_cast<uint8_t*>(dest);
	for(size_t i = 0; i < n; ++i)
		p[i] = uint8_t(r.next());
}

inline void random_bits(rng& r, uint8_t* bits, uint32_t rows) {
	random_bytes(r, bits, (size_t(rows) + 7) / 8);
	if(rows & 7)
		bits[rows / 8] &= uint8_t((1u << (rows & 7)) - 1);
}

inline void store_id(uint8_t* p, uint8_t width, uint32_t v) {
	std::memcpy(p, &v, width);
}

// Cell contents: random bytes everywhere (the hardest input for the reader's checks), or what a
// game's save holds: mostly zeros and small numbers, some null links, short lists.
enum class content : uint8_t { random, realistic };

// One cell of `width` bytes as a save would hold it: zero most of the time, else a small number
// of the cell's own type (a float of a few units, a small integer); other records stay mostly zero.
inline void realistic_cell(rng& r, uint8_t* cell, uint8_t width, dcon::stream::number_type number) {
	using dcon::stream::number_type;
	std::memset(cell, 0, width);
	if(r.below(10) < 6)
		return;
	uint32_t const small = 1 + r.below(r.below(8) == 0 ? 1000 : 20);
	if(number == number_type::f32) {
		float const v = float(small) * 0.25f;
		std::memcpy(cell, &v, 4);
	} else if(number == number_type::f64) {
		double const v = double(small) * 0.25;
		std::memcpy(cell, &v, 8);
	} else if(number != number_type::none) {
		std::memcpy(cell, &small, width < 4 ? width : 4);
	} else if(r.below(4) == 0) {
		cell[0] = uint8_t(small); // records: an occasional small field
	}
}

inline void fill_cells(rng& r, content how, uint8_t* cells, uint32_t rows, uint8_t width, dcon::stream::number_type number) {
	if(how == content::random) {
		random_bytes(r, cells, size_t(rows) * width);
		return;
	}
	for(uint32_t i = 0; i < rows; ++i)
		realistic_cell(r, cells + size_t(i) * width, width, number);
}

inline void fill_bits(rng& r, content how, uint8_t* bits, uint32_t rows) {
	if(how == content::random) {
		random_bits(r, bits, rows);
		return;
	}
	std::memset(bits, 0, (size_t(rows) + 7) / 8);
	for(uint32_t i = 0; i < rows; ++i)
		if(r.below(10) == 0)
			bits[i / 8] = uint8_t(bits[i / 8] | (1u << (i & 7)));
}

// Rows of the kind a record belongs to.
inline uint32_t rows_of(dcon::stream::catalogue const& cat, dcon::stream::kind_entry const& k, void const* c) {
	return k.key_kind != dcon::stream::no_kind ? cat.kinds[k.key_kind].size(c) : k.size(c);
}

// Counted array widths as a loaded game gives them: one pop demographic column per ideology and
// issue option, three of everything else (flags, variables, unit types, ...).
inline uint32_t counted_width(void* user, uint16_t key) {
	auto const& cat = dcon::container_catalogue();
	auto const& dc = *static_cast<dcon::data_container const*>(user);
	if(std::string_view(cat.counted_key_names[key]) == "pop_demographic_key")
		return dc.ideology_size() + dc.issue_option_size();
	return 3;
}

// Fills every kind with up to `rows` rows: column bytes as `how` says, every seventh slot of a free-list
// kind but the nations free (with the free list as the reader rebuilds it), array widths as their keys give them
// (3 for counted keys), short pooled lists, and links and pair ends set through the setters.
// Kinds of at most 3000 rows (the definitions, mostly) get `small_rows` rows when it is given.
inline void populate(dcon::data_container& dc, uint64_t seed, uint32_t rows, uint32_t small_rows = 0,
	content how = content::random) {
	using namespace dcon::stream;
	auto const& cat = dcon::container_catalogue();
	rng r(seed);
	void* c = &dc;
	for(uint32_t ki = 0; ki < cat.kind_count; ++ki) {
		auto const& k = cat.kinds[ki];
		uint32_t const want = small_rows != 0 && k.capacity <= 3000 ? small_rows : rows;
		if(!k.relationship || k.key_kind == no_kind)
			k.resize(c, want < k.capacity ? want : k.capacity);
	}
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto const& rec = cat.records[i];
		auto const& k = cat.kinds[rec.kind];
		uint32_t const n = rows_of(cat, k, c);
		switch(rec.what) {
		case record_kind::column:
			fill_cells(r, how, static_cast<uint8_t*>(rec.cells(c)), n, rec.width, rec.number);
			break;
		case record_kind::bits:
			fill_bits(r, how, static_cast<uint8_t*>(rec.cells(c)), n);
			break;
		case record_kind::slot: {
			auto slots = static_cast<uint8_t*>(rec.cells(c));
			std::vector<uint32_t> free_slots;
			// A game never leaves a nation's row free (a file that does is refused).
			bool const holes = std::string_view(k.name) != "nation";
			for(uint32_t s = 0; s < n; ++s) {
				if(holes && s % 7 == 3)
					free_slots.push_back(s);
				else
					store_id(slots + size_t(s) * k.id_bytes, k.id_bytes, s + 1);
			}
			uint32_t const beyond = n < k.capacity ? n + 1 : 0;
			for(size_t f = 0; f < free_slots.size(); ++f) {
				uint32_t next = f + 1 < free_slots.size() ? free_slots[f + 1] + 1 : beyond;
				store_id(slots + size_t(free_slots[f]) * k.id_bytes, k.id_bytes, next);
			}
			store_id(static_cast<uint8_t*>(k.free_head(c)), k.id_bytes, free_slots.empty() ? beyond : free_slots[0] + 1);
			break;
		}
		case record_kind::array:
		case record_kind::bit_array: {
			uint32_t w = rec.key == key_source::kind_rows ? cat.kinds[rec.key_kind].size(c)
				: rec.key == key_source::fixed           ? rec.key_count
														 : counted_width(&dc, rec.counted_key);
			rec.set_array_width(c, w);
			for(uint32_t col = 0; col < w; ++col) {
				auto cells = static_cast<uint8_t*>(rec.array_cells(c, col));
				if(rec.what == record_kind::bit_array)
					fill_bits(r, how, cells, n);
				else
					fill_cells(r, how, cells, n, rec.width, rec.number);
			}
			break;
		}
		case record_kind::pooled: {
			auto handles = rec.handles(c);
			std::vector<uint8_t> items;
			for(uint32_t row = 0; row < n; ++row) {
				uint32_t count = how == content::random || r.below(3) == 0 ? r.below(4) : 0;
				items.resize(size_t(count) * rec.width);
				fill_cells(r, how, items.data(), count, rec.width, rec.number);
				dcon::stable_vector_assign_bytes(*rec.pool(c), handles[row], items.data(), count);
			}
			break;
		}
		case record_kind::link: {
			uint32_t const targets = cat.kinds[rec.target_kind].size(c);
			for(uint32_t row = 0; row < n; ++row) {
				// Realistic links: a fifth null, the rest near the row's own place among the targets
				// (pops of a province lie together, as do a nation's armies).
				uint32_t target = r.below(targets + 1);
				if(how == content::realistic && targets > 0)
					target = r.below(5) == 0 ? 0 : 1 + (uint64_t(row) * targets / (n ? n : 1) + r.below(3)) % targets;
				rec.set_link(c, row, target);
			}
			break;
		}
		case record_kind::pair: {
			uint32_t const targets = cat.kinds[rec.target_kind].size(c);
			for(uint32_t row = 0; row < n; ++row) {
				uint32_t a = 1 + r.below(targets);
				uint32_t b = 1 + r.below(targets);
				rec.set_pair_end(c, row, 0, a < b ? a : b);
				rec.set_pair_end(c, row, 1, a < b ? b : a);
			}
			break;
		}
		default:
			break;
		}
	}
	for(uint32_t ki = 0; ki < cat.kind_count; ++ki) {
		if(cat.kinds[ki].rebuild_links && !cat.kinds[ki].rebuild_links(c))
			std::abort(); // the fixture's lists stay far below the limit
	}
}

inline std::vector<uint8_t> write_stream(dcon::data_container const& dc, dcon::property_mask const& mask) {
	std::vector<uint8_t> out(size_t(dcon::serialize_size(dc, mask)));
	uint8_t* cursor = out.data();
	dcon::serialize(dc, cursor, mask);
	out.resize(size_t(cursor - out.data()));
	return out;
}

inline dcon::stream::read_options section_options(dcon::data_container& dc, dcon::property_mask const& accept, bool save) {
	dcon::stream::read_options o;
	o.user = &dc;
	o.accept = &accept;
	o.exact_array_widths = save;
	o.counted_width = save ? &counted_width : nullptr;
	// As a save section: the definitions the scenario sized keep their counts.
	static dcon::property_mask const scenario_counts = [] {
		dcon::property_mask m;
		dcon::make_scenario_mask(m);
		return m;
	}();
	o.fixed_counts = save ? &scenario_counts : nullptr;
	return o;
}

[[nodiscard]] inline bool read_stream(dcon::data_container& dc, std::vector<uint8_t> const& bytes, dcon::property_mask const& accept,
	bool save, dcon::property_mask* read_out = nullptr) {
	dcon::property_mask read;
	auto o = section_options(dc, accept, save);
	uint8_t const* cursor = bytes.data();
	bool ok = dcon::deserialize(dc, cursor, bytes.data() + bytes.size(), read, o);
	if(read_out)
		*read_out = read;
	return ok;
}

} // namespace stream_test
