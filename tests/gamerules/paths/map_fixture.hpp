// Small hand-drawn maps for the distance, access and path tests: provinces placed on a grid near the
// equator of a 3600 x 1800 pixel map (one grid step is 36 pixels), land ids
// first, then sea, with the adjacencies each test draws.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/paths.hpp"

namespace paths_test {

inline constexpr uint8_t land_to_sea = 4;
inline constexpr uint8_t impassable = 8;
inline constexpr uint8_t sea_crossing = 16;

struct map_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& ws = *state;
	dcon::data_container& c = ws.container;

	// `land` land provinces (indices 0 ..), then `sea` sea provinces, and `nations` nations.
	map_world(int32_t land, int32_t sea, int32_t nations) {
		for(int32_t i = 0; i < land + sea; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < nations; ++i)
			(void)c.create_nation();
		ws.province_definitions.first_sea_province = dcon::province_id::from_index(land);
		ws.map_view.map_data.size_x = 3600;
		ws.map_view.map_data.size_y = 1800;
		// One unit type, the transport, for the ships of the tests.
		military::unit_definition transport;
		transport.is_land = false;
		transport.type = military::unit_type::transport;
		ws.military_definitions.unit_definitions.push_back(transport);
		dcon::size_all_arrays(ws);
	}

	static dcon::province_id p(int32_t i) {
		return dcon::province_id::from_index(i);
	}
	static dcon::nation_id n(int32_t i) {
		return dcon::nation_id::from_index(i);
	}

	void place(int32_t province, float x, float y) {
		c.province.mid_point[p(province)] = glm::vec2(1000.0f + 36.0f * x, 900.0f + 36.0f * y);
	}
	dcon::province_adjacency_id link(int32_t a, int32_t b, uint8_t type = 0) {
		auto const row = c.create_province_adjacency(p(a), p(b));
		c.province_adjacency.type[row] = type;
		return row;
	}
	// Positions and adjacency distances from the placed centres.
	void finish() {
		provinces::compute_globe_positions(ws);
	}

	void own(int32_t province, int32_t nation) {
		c.province_ownership_set_nation(p(province), n(nation));
		c.province_control_set_nation(p(province), n(nation));
	}
	void control(int32_t province, int32_t nation) {
		c.province_control_set_nation(p(province), nation < 0 ? dcon::nation_id{} : n(nation));
	}
	void grant_access(int32_t from, int32_t to) {
		auto const row = c.create_unilateral_relationship(n(from), n(to));
		c.unilateral_relationship.military_access.set(row, true);
	}

	dcon::army_id army(int32_t nation, int32_t province, int32_t regiments) {
		auto const a = c.create_army();
		c.army_control_set_controller(a, n(nation));
		c.army_set_location(a, p(province));
		for(int32_t i = 0; i < regiments; ++i)
			c.regiment_set_army(c.create_regiment(), a);
		return a;
	}
	dcon::navy_id navy(int32_t nation, int32_t province, int32_t transports, int32_t warships = 0) {
		auto const v = c.create_navy();
		c.navy_set_controller(v, n(nation));
		c.navy_set_location(v, p(province));
		for(int32_t i = 0; i < transports + warships; ++i) {
			auto const s = c.create_ship();
			// Warships get a type the definitions do not hold, so they carry nothing.
			c.ship.type[s] = dcon::unit_type_id::from_index(i < transports ? 0 : 5);
			c.ship_set_navy(s, v);
		}
		return v;
	}
};

// A path as province indices, target first.
inline std::vector<int32_t> indices(std::span<dcon::province_id const> path) {
	std::vector<int32_t> out;
	for(auto q : path)
		out.push_back(q.index());
	return out;
}

} // namespace paths_test
