// The railroad network on the map: long greedy chains through the provinces with a railroad, then
// short spurs (more in well-run states), each laid as a textured line between province mid points.
// Nothing of it is stored: it is rebuilt from the railroad levels when they change.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "core/data_container_ids.hpp"
#include "core/map_state.hpp"

namespace sys {
struct state;
}

namespace map {

// Rebuilds railroad_vertices, railroad_starts and railroad_counts: collect_railroad_lines, then
// build_railroad_mesh.
void update_railroads(display_data& d, sys::state const& s);
// The two halves: the lines read from the game (railroad_points, railroad_line_firsts and the map's
// size), and the strips made from those lines alone, which reads nothing of the game.
void collect_railroad_lines(display_data& d, sys::state const& s);
void build_railroad_mesh(display_data& d);

// Appends mid(a) and a point between a and b, pushed sideways by a seeded jitter of up to 4 pixels.
void add_railroad_step(sys::state const& s, std::vector<glm::vec2>& points, dcon::province_id a, dcon::province_id b);

// Working sets of one rebuild: flags by province index and by adjacency index.
struct railroad_walk {
	std::vector<uint8_t> visited;
	std::vector<uint8_t> used_adjacency;
};
// Extends the chain from a through the nearest unvisited railroad neighbour of each province in turn;
// false when a has no railroad or was visited already.
bool extend_railroad_chain(sys::state const& s, railroad_walk& walk, std::vector<dcon::province_id>& chain, dcon::province_id a);

// Whether a railroad may run from a to the other province of adjacency j: the other has a railroad, the
// adjacency is no impassable border, sea crossing or canal, and the link does not cross the seam.
bool railroad_link_usable(sys::state const& s, dcon::province_id a, dcon::province_adjacency_id j, dcon::province_id& other) noexcept;

} // namespace map
