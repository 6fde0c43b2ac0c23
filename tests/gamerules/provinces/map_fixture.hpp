// Small hand-drawn maps for the distance, access and path tests: provinces placed on a grid near the
// equator of a 3600 x 1800 pixel map (one grid step is 36 pixels), land ids
// first, then sea, with the adjacencies each test draws.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include <initializer_list>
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

// A map drawn once per case: `copies` unconnected copies of a map of `land` land and `sea` sea
// provinces and `nations` nations, so that a table of cases shares one world. The helpers take the
// indices of one map and act on the copy `site` (land ids of every copy come before the sea ids).
struct map_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& ws = *state;
	dcon::data_container& c = ws.container;
	int32_t land, sea, nations, copies;
	int32_t site = 0;

	map_world(int32_t land_count, int32_t sea_count, int32_t nation_count, int32_t copy_count = 1)
		: land(land_count), sea(sea_count), nations(nation_count), copies(copy_count) {
		for(int32_t i = 0; i < (land + sea) * copies; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < nations * copies; ++i)
			(void)c.create_nation();
		ws.province_definitions.first_sea_province = dcon::province_id::from_index(land * copies);
		ws.world_map.size_x = 3600;
		ws.world_map.size_y = 1800;
		// One unit type, the transport, for the ships of the tests.
		military::unit_definition transport;
		transport.is_land = false;
		transport.type = military::unit_type::transport;
		ws.military_definitions.unit_definitions.push_back(transport);
		dcon::size_all_arrays(ws);
	}

	// The province or nation of the map's index i in the current copy.
	dcon::province_id p(int32_t i) const {
		return dcon::province_id::from_index(i < land ? site * land + i : copies * land + site * sea + (i - land));
	}
	dcon::nation_id n(int32_t i) const {
		return dcon::nation_id::from_index(site * nations + i);
	}
	// The map's index of a province of the current copy.
	int32_t index_of(dcon::province_id q) const {
		int32_t const v = q.index();
		return v < copies * land ? v - site * land : land + (v - copies * land - site * sea);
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

	// A war of the attackers against the defenders.
	void war(std::initializer_list<int32_t> attackers, std::initializer_list<int32_t> defenders) {
		auto const w = c.create_war();
		for(auto a : attackers)
			c.war_participant.is_attacker.set(c.create_war_participant(w, n(a)), true);
		for(auto d : defenders)
			c.war_participant.is_attacker.set(c.create_war_participant(w, n(d)), false);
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

// A path as the map's indices of the current copy, target first.
inline std::vector<int32_t> indices(map_world const& w, std::span<dcon::province_id const> path) {
	std::vector<int32_t> out;
	for(auto q : path)
		out.push_back(w.index_of(q));
	return out;
}

} // namespace paths_test
