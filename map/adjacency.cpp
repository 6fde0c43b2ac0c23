// The 2 x 2 adjacency scan over the province map.
#include "map/adjacency.hpp"

#include <array>
#include <string>

#include "map/large_pages.hpp"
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
	// Neither province is 0, so no key of a pair is 0, the value of an empty slot.
	static uint64_t key(uint16_t p, uint16_t q, bool in_map) noexcept {
		uint64_t const lo = p < q ? p : q;
		uint64_t const hi = p < q ? q : p;
		return hi << 32 | lo << 1 | (in_map ? 1u : 0u);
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

bool find_adjacencies(world_map& d, sys::state& s, load_report& report) {
	d.border_vertices.clear();
	size_t const w = d.size_x;
	size_t const h = d.size_y;
	reserve_mapped_for_writing(d.diagonal_border_identifiers, w * h);
	d.diagonal_border_identifiers.assign(w * h, 0);
	uint16_t const* ids = d.province_id_map.data();
	uint8_t* diag = d.diagonal_border_identifiers.data();
	border_edge_counts counts;
	// Blocks along a border meet the same pairs again and again. Recording a pair a second time with
	// the same in-map flag changes nothing, so the last pairs recorded are passed over.
	recent_pairs recent;
	for(size_t y = 0; y + 1 < h; ++y) {
		for(size_t x = 0; x < w; ++x) {
			size_t const xr = (x + 1 == w) ? 0 : x + 1;
			size_t const ul_i = x + y * w;
			size_t const ur_i = xr + y * w;
			size_t const ll_i = x + (y + 1) * w;
			size_t const lr_i = xr + (y + 1) * w;
			uint16_t const ul = ids[ul_i];
			uint16_t const ur = ids[ur_i];
			uint16_t const ll = ids[ll_i];
			uint16_t const lr = ids[lr_i];
			if(ul == ur && ur == ll && ll == lr)
				continue;
			// Each edge once: the edge above the block's corner and the one left of it, and in the last
			// block row also the edge below. Edges meeting the top or bottom of the map end a line there.
			bool const top = traced(ul, ur);
			bool const bottom = traced(ll, lr);
			bool const last_row = y + 2 == h;
			counts.edges += (top ? 1 : 0) + (traced(ul, ll) ? 1 : 0) + (last_row && bottom ? 1 : 0);
			counts.line_ends += corner_line_ends(ul, ur, lr, ll) + (y == 0 && top ? 1 : 0) + (last_row && bottom ? 1 : 0);
			if(ul == ur && ul == ll && lr != ul) {
				diag[lr_i] |= diagonal_bit::block_up_left;
			} else if(ul == ll && ul == lr && ur != ul) {
				diag[ur_i] |= diagonal_bit::block_down_left;
			} else if(ul == ur && ul == lr && ll != ul) {
				diag[ll_i] |= diagonal_bit::block_up_right;
			} else if(ur == ll && ur == lr && ul != ur) {
				diag[ul_i] |= diagonal_bit::block_down_right;
			} else if(ul == lr && ur == ll && ul != ur) {
				bool const main_land = !is_water(s, ul);
				bool const anti_land = !is_water(s, ur);
				if(main_land && !anti_land) {
					diag[lr_i] |= diagonal_bit::block_up_left;
					diag[ul_i] |= diagonal_bit::block_down_right;
				} else if(anti_land && !main_land) {
					diag[ll_i] |= diagonal_bit::block_up_right;
					diag[ur_i] |= diagonal_bit::block_down_left;
				}
			}
			bool const in_map = x + 1 < w;
			for(uint16_t const other : {ur, ll, lr}) {
				if(ul == 0 || other == 0 || ul == other || recent.seen(ul, other, in_map))
					continue;
				if(record_pair(s, ul, other, in_map) == pair_result::full) {
					report.add("The province map needs more than " +
						std::to_string(dcon::detail::province_adjacency_kind::capacity) +
						" adjacencies: the adjacency scan stopped at pixel row " + std::to_string(y));
					return false;
				}
				recent.add(ul, other, in_map);
			}
		}
	}
	reserve_mapped_for_writing(d.border_vertices, size_t(border_vertex_bound(counts)));
	return true;
}

} // namespace map
