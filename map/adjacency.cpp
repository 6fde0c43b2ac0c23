// The 2 x 2 adjacency scan over the province map.
#include "map/adjacency.hpp"

#include <string>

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

} // namespace

bool find_adjacencies(display_data& d, sys::state& s, load_report& report) {
	d.border_vertices.clear();
	size_t const w = d.size_x;
	size_t const h = d.size_y;
	d.diagonal_border_identifiers.assign(w * h, 0);
	uint16_t const* ids = d.province_id_map.data();
	uint8_t* diag = d.diagonal_border_identifiers.data();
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
				if(ul == 0 || other == 0 || ul == other)
					continue;
				if(record_pair(s, ul, other, in_map) == pair_result::full) {
					report.add("The province map needs more than " +
						std::to_string(dcon::detail::province_adjacency_kind::capacity) +
						" adjacencies: the adjacency scan stopped at pixel row " + std::to_string(y));
					return false;
				}
			}
		}
	}
	return true;
}

} // namespace map
