// The railroad chain walk as a plain recursion, the reference the loop of mapview/railroads is
// checked and measured against: each province tries its usable unvisited neighbours by increasing
// distance and stops at the first that extends the chain.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "core/state.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "mapview/railroads.hpp"

namespace map_test {

inline bool recursive_extend(sys::state const& s, map::railroad_walk& walk, std::vector<dcon::province_id>& chain,
		dcon::province_id a) {
	if(provinces::building_level(s, a, economy::province_building_type::railroad) == 0 || walk.visited[size_t(a.index())])
		return false;
	walk.visited[size_t(a.index())] = 1;
	chain.push_back(a);
	std::vector<std::pair<dcon::province_adjacency_id, dcon::province_id>> candidates;
	for(auto j : s.container.province_adjacency_of_connected_provinces(a)) {
		dcon::province_id b;
		if(map::railroad_link_usable(s, a, j, b) && !walk.visited[size_t(b.index())])
			candidates.push_back({ j, b });
	}
	std::stable_sort(candidates.begin(), candidates.end(), [&](auto const& x, auto const& y) {
		return s.container.province_adjacency.distance[x.first] < s.container.province_adjacency.distance[y.first];
	});
	for(auto const& [j, b] : candidates) {
		if(recursive_extend(s, walk, chain, b)) {
			walk.used_adjacency[size_t(j.index())] = 1;
			break;
		}
	}
	return true;
}

} // namespace map_test
