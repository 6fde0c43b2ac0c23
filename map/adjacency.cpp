// The 2 x 2 adjacency scan over the province map.
#include "map/adjacency.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "map/fresh_pages.hpp"
#include "platform/parallel.hpp"
#include "core/world_map.hpp"

namespace map {

namespace {

enum class pair_result { ok, full };

pair_result record_pair(sys::state& s, uint16_t p, uint16_t q, bool touches_in_map) {
	auto& c = s.container;
	dcon::province_id const a{p};
	dcon::province_id const b{q};
	auto row = c.find_province_adjacency(a, b);
	if(!row) {
		row = c.create_province_adjacency(a, b);
		if(!row)
			return pair_result::full;
	}
	// Provinces that share an edge inside the map are a land adjacency, whatever the file said; a
	// pair seen only across the seam keeps its type.
	if(touches_in_map) {
		uint8_t& type = c.province_adjacency.type[row];
		if(type & adjacency_type::sea_crossing)
			type = uint8_t(type & ~(adjacency_type::sea_crossing | adjacency_type::impassable));
	}
	return pair_result::ok;
}

// A pair and its in-map flag as one key; neither province is 0, so no key of a pair is 0.
uint64_t pair_key(uint16_t p, uint16_t q, bool in_map) noexcept {
	uint64_t const lo = p < q ? p : q;
	uint64_t const hi = p < q ? q : p;
	return hi << 32 | lo << 1 | (in_map ? 1u : 0u);
}

// The last few pairs recorded, each with its in-map flag, oldest replaced first.
class recent_pairs {
public:
	bool seen(uint16_t p, uint16_t q, bool in_map) const noexcept {
		uint64_t const k = key(p, q, in_map);
		for(uint64_t const r : keys)
			if(r == k)
				return true;
		return false;
	}
	void add(uint16_t p, uint16_t q, bool in_map) noexcept {
		keys[next] = key(p, q, in_map);
		next = (next + 1) % keys.size();
	}

private:
	static uint64_t key(uint16_t p, uint16_t q, bool in_map) noexcept {
		return pair_key(p, q, in_map); // never 0, the value of an empty slot
	}
	std::array<uint64_t, 4> keys{};
	size_t next = 0;
};

// Whether an edge between two pixels is one the border tracing follows.
bool traced(uint16_t p, uint16_t q) noexcept {
	return p != q && p != 0 && q != 0;
}
bool same_pair(uint16_t p, uint16_t q, uint16_t r, uint16_t t) noexcept {
	return (p == r && q == t) || (p == t && q == r);
}

// The line ends of one inner corner: its four edges run up, right, down and left from it, between
// the pixels of the block around it in clockwise order (upper left, upper right, lower right, lower
// left). A pair has one, two or four of these edges (three of them would close the fourth too).
uint32_t corner_line_ends(uint16_t ul, uint16_t ur, uint16_t lr, uint16_t ll) noexcept {
	uint16_t const around[5] = {ul, ur, lr, ll, ul};
	uint32_t ends = 0;
	for(int i = 0; i < 4; ++i) {
		uint16_t const p = around[i];
		uint16_t const q = around[i + 1];
		if(!traced(p, q))
			continue;
		int same = 0;
		for(int j = 0; j < 4; ++j)
			same += same_pair(p, q, around[j], around[j + 1]) ? 1 : 0;
		// A pair with four edges here is counted four times, once for each of them.
		ends += same == 1 || same == 4 ? 1 : 0;
	}
	return ends;
}

} // namespace

namespace {

// The pixel rows of one band of the parallel scan: each band scans its block rows on its own.
constexpr size_t band_rows = 16;

// Whether the 16 blocks from x on (x + 16 < width, so none wraps) all lie inside one province.
bool sixteen_blocks_uniform(uint16_t const* upper, uint16_t const* lower, size_t x) noexcept {
#if defined(__SSE2__)
	auto load = [](uint16_t const* p) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p)); };
	__m128i differ = _mm_setzero_si128();
	for(size_t k = 0; k < 16; k += 8) {
		__m128i const u = load(upper + x + k);
		__m128i const ur = load(upper + x + k + 1);
		__m128i const l = load(lower + x + k);
		__m128i const lr = load(lower + x + k + 1);
		__m128i const same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(u, ur), _mm_cmpeq_epi16(l, lr)), _mm_cmpeq_epi16(u, l));
		differ = _mm_or_si128(differ, _mm_xor_si128(same, _mm_set1_epi16(-1)));
	}
	return _mm_movemask_epi8(differ) == 0;
#else
	bool differ = false;
	for(size_t k = x; k < x + 16; ++k)
		differ |= (upper[k] != upper[k + 1]) | (lower[k] != lower[k + 1]) | (upper[k] != lower[k]);
	return !differ;
#endif
}

// Scans the blocks of block row y (pixel rows y and y + 1): counts their edges and line ends, marks
// their odd corners (the marks of pixel row y + 1 go to `lower_marks`, a row of w bytes) and calls
// pair(p, q, in_map) for each pair of touching provinces not among the last ones passed; false when
// pair does (the container is full), which ends the row there.
template<typename Pair>
bool scan_block_row(sys::state const& s, uint16_t const* ids, size_t w, size_t h, size_t y, uint8_t* diag, uint8_t* lower_marks,
	border_edge_counts& counts, recent_pairs& recent, Pair&& pair) {
	uint16_t const* const upper = ids + y * w;
	uint16_t const* const lower = upper + w;
	uint8_t* const upper_marks = diag + y * w;
	bool const last_row = y + 2 == h;
	for(size_t x = 0; x < w; ++x) {
		// Inside a province most runs of blocks are uniform: they are passed over 16 at a time.
		while(x + 16 < w && sixteen_blocks_uniform(upper, lower, x))
			x += 16;
		size_t const xr = (x + 1 == w) ? 0 : x + 1;
		uint16_t const ul = upper[x];
		uint16_t const ur = upper[xr];
		uint16_t const ll = lower[x];
		uint16_t const lr = lower[xr];
		if(ul == ur && ur == ll && ll == lr)
			continue;
		// Each edge once: the edge above the block's corner and the one left of it, and in the last
		// block row also the edge below. Edges meeting the top or bottom of the map end a line there.
		bool const top = traced(ul, ur);
		bool const bottom = traced(ll, lr);
		counts.edges += (top ? 1 : 0) + (traced(ul, ll) ? 1 : 0) + (last_row && bottom ? 1 : 0);
		counts.line_ends += corner_line_ends(ul, ur, lr, ll) + (y == 0 && top ? 1 : 0) + (last_row && bottom ? 1 : 0);
		if(ul == ur && ul == ll && lr != ul) {
			lower_marks[xr] |= diagonal_bit::block_up_left;
		} else if(ul == ll && ul == lr && ur != ul) {
			upper_marks[xr] |= diagonal_bit::block_down_left;
		} else if(ul == ur && ul == lr && ll != ul) {
			lower_marks[x] |= diagonal_bit::block_up_right;
		} else if(ur == ll && ur == lr && ul != ur) {
			upper_marks[x] |= diagonal_bit::block_down_right;
		} else if(ul == lr && ur == ll && ul != ur) {
			bool const main_land = !is_water(s, ul);
			bool const anti_land = !is_water(s, ur);
			if(main_land && !anti_land) {
				lower_marks[xr] |= diagonal_bit::block_up_left;
				upper_marks[x] |= diagonal_bit::block_down_right;
			} else if(anti_land && !main_land) {
				lower_marks[x] |= diagonal_bit::block_up_right;
				upper_marks[xr] |= diagonal_bit::block_down_left;
			}
		}
		bool const in_map = x + 1 < w;
		for(uint16_t const other : {ur, ll, lr}) {
			if(ul == 0 || other == 0 || ul == other || recent.seen(ul, other, in_map))
				continue;
			if(!pair(ul, other, in_map))
				return false;
			recent.add(ul, other, in_map);
		}
	}
	return true;
}

void start_scan(world_map& d) {
	d.border_vertices.clear();
	reserve_mapped_for_writing(d.diagonal_border_identifiers, size_t(d.size_x) * d.size_y);
	d.diagonal_border_identifiers.assign(size_t(d.size_x) * d.size_y, 0);
}

std::string capacity_report(size_t y) {
	return "The province map needs more than " + std::to_string(dcon::detail::province_adjacency_kind::capacity) +
		" adjacencies: the adjacency scan stopped at pixel row " + std::to_string(y);
}

// A pair as a band found it first, with its in-map flag.
struct found_pair {
	uint16_t p = 0;
	uint16_t q = 0;
	bool in_map = false;
};

// The keys of the pairs a band has found, open addressed (no key is 0).
class found_keys {
public:
	// True when the key was not there yet.
	bool insert(uint64_t key) {
		if(2 * (count + 1) > slots.size())
			grow();
		size_t i = slot_of(key);
		while(slots[i] != 0) {
			if(slots[i] == key)
				return false;
			i = (i + 1) & (slots.size() - 1);
		}
		slots[i] = key;
		++count;
		return true;
	}

private:
	size_t slot_of(uint64_t key) const noexcept {
		return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots.size() - 1);
	}
	void grow() {
		std::vector<uint64_t> old(slots.empty() ? 256 : slots.size() * 2, 0);
		old.swap(slots);
		for(uint64_t const k : old) {
			if(k == 0)
				continue;
			size_t i = slot_of(k);
			while(slots[i] != 0)
				i = (i + 1) & (slots.size() - 1);
			slots[i] = k;
		}
	}
	std::vector<uint64_t> slots;
	size_t count = 0;
};

struct band_findings {
	std::vector<found_pair> pairs; // each pair with each flag once, in the order the scan met them
	border_edge_counts counts;
	std::vector<uint8_t> marks_below; // the odd corners of the pixel row below the band's last block row
};

} // namespace

bool find_adjacencies_in_one_pass(world_map& d, sys::state& s, load_report& report) {
	start_scan(d);
	size_t const w = d.size_x;
	size_t const h = d.size_y;
	uint8_t* const diag = d.diagonal_border_identifiers.data();
	border_edge_counts counts;
	// Blocks along a border meet the same pairs again and again. Recording a pair a second time with
	// the same in-map flag changes nothing, so the last pairs recorded are passed over.
	recent_pairs recent;
	for(size_t y = 0; y + 1 < h; ++y) {
		bool const went_on = scan_block_row(s, d.province_id_map.data(), w, h, y, diag, diag + (y + 1) * w, counts, recent,
			[&](uint16_t p, uint16_t q, bool in_map) { return record_pair(s, p, q, in_map) == pair_result::ok; });
		if(!went_on) {
			report.add(capacity_report(y));
			return false;
		}
	}
	reserve_mapped_for_writing(d.border_vertices, size_t(border_vertex_bound(counts)));
	return true;
}

// Recording a pair again with a flag it was recorded with changes nothing, and what the first
// recording of a pair creates does not depend on the pairs recorded before it but through the ids
// they took. So the bands scan side by side, each keeping the first time it met a pair with a flag,
// and their pairs are recorded band after band: the rows are created in the one-pass scan's order,
// with its ids and types. A band's last block row keeps the marks of the row below apart, since the
// next band marks that row too. A full container is left to the one-pass scan, which stops where
// it stops, with its report and its marks.
bool find_adjacencies(world_map& d, sys::state& s, load_report& report) {
	size_t const w = d.size_x;
	size_t const h = d.size_y;
	if(h < 2)
		return find_adjacencies_in_one_pass(d, s, report);
	start_scan(d);
	uint8_t* const diag = d.diagonal_border_identifiers.data();
	size_t const block_rows = h - 1;
	size_t const bands = (block_rows + band_rows - 1) / band_rows;
	std::vector<band_findings> found(bands);
	parallel::for_each_range(0, bands, [&](size_t first, size_t last) {
		for(size_t b = first; b < last; ++b) {
			auto& band = found[b];
			band.marks_below.assign(w, 0);
			found_keys keys;
			recent_pairs recent;
			size_t const y_end = std::min(block_rows, (b + 1) * band_rows);
			for(size_t y = b * band_rows; y < y_end; ++y) {
				uint8_t* const lower_marks = y + 1 == y_end ? band.marks_below.data() : diag + (y + 1) * w;
				(void)scan_block_row(s, d.province_id_map.data(), w, h, y, diag, lower_marks, band.counts, recent,
					[&](uint16_t p, uint16_t q, bool in_map) {
						if(keys.insert(pair_key(p, q, in_map)))
							band.pairs.push_back({p, q, in_map});
						return true;
					});
			}
		}
	});
	border_edge_counts counts;
	for(size_t b = 0; b < bands; ++b) {
		auto const& band = found[b];
		for(auto const& f : band.pairs) {
			if(record_pair(s, f.p, f.q, f.in_map) == pair_result::full)
				return find_adjacencies_in_one_pass(d, s, report);
		}
		uint8_t* const below = diag + std::min(block_rows, (b + 1) * band_rows) * w;
		for(size_t x = 0; x < w; ++x)
			below[x] |= band.marks_below[x];
		counts.edges += band.counts.edges;
		counts.line_ends += band.counts.line_ends;
	}
	reserve_mapped_for_writing(d.border_vertices, size_t(border_vertex_bound(counts)));
	return true;
}

} // namespace map
