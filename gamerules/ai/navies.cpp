// The computer players' shipyards: scrapping outdated ships, ordering new ones and choosing home ports.
#include "gamerules/ai/navies.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "gamerules/provinces/paths.hpp"
#include "platform/assertion.hpp"
#include "queries/sort_keys.hpp"

namespace ai {

namespace {

// The best usable type of each ship class (the highest hull; the earlier type on equal hull).
struct best_ship_types {
	dcon::unit_type_id transport;
	dcon::unit_type_id light_ship;
	dcon::unit_type_id big_ship;
};

military::unit_definition const* definition_of(sys::state const& ws, dcon::unit_type_id t) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	if(!t || size_t(t.index()) >= defs.size())
		return nullptr;
	return &defs[size_t(t.index())];
}

best_ship_types find_best_ship_types(sys::state const& ws, dcon::nation_id n) {
	auto const& defs = ws.military_definitions.unit_definitions;
	auto const& unlocked = ws.container.nation.active_unit;
	best_ship_types best;
	auto consider = [&](dcon::unit_type_id& slot, dcon::unit_type_id t) {
		if(!slot || defs[size_t(t.index())].defence_or_hull > defs[size_t(slot.index())].defence_or_hull)
			slot = t;
	};
	// The first two types are the army and navy base types.
	for(size_t i = 2; i < defs.size(); ++i) {
		auto const t = dcon::unit_type_id::from_index(int32_t(i));
		if(!defs[i].active && !(t.value <= unlocked.key_count() && unlocked.get(n, t)))
			continue;
		switch(defs[i].type) {
		case military::unit_type::transport:
			consider(best.transport, t);
			break;
		case military::unit_type::light_ship:
			consider(best.light_ship, t);
			break;
		case military::unit_type::big_ship:
			consider(best.big_ship, t);
			break;
		default:
			break;
		}
	}
	return best;
}

// Whether the ship type is outdated: a light or big ship of other than its class's best type, or a
// transport of other than the best transport type in a navy that carries no army.
bool is_obsolete(military::unit_type cls, dcon::unit_type_id t, best_ship_types const& best, bool carries_army) noexcept {
	switch(cls) {
	case military::unit_type::light_ship:
		return best.light_ship && t != best.light_ship;
	case military::unit_type::big_ship:
		return best.big_ship && t != best.big_ship;
	case military::unit_type::transport:
		return best.transport && t != best.transport && !carries_army;
	default:
		return false;
	}
}

// Ships to scrap, gathered before any is deleted (a deletion reorders the navy's ship list).
thread_local std::vector<dcon::ship_id> ships_to_scrap;
thread_local bool scrapping = false;

// Ports of a nation where it may order ships, nearest to the capital first.
thread_local std::vector<dcon::province_id> shipyards;
thread_local bool building = false;

int32_t supply_score(sys::state const& ws, dcon::unit_type_id t) noexcept {
	auto const* def = definition_of(ws, t);
	return def ? def->supply_consumption_score : 0;
}

// The nation's owned provinces on the coast that it controls, nearest to its capital first (lower id
// first at equal distance).
void collect_shipyards(sys::state const& ws, dcon::nation_id n, std::vector<dcon::province_id>& out) {
	auto const& c = ws.container;
	out.clear();
	for(auto owned : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(owned);
		if(c.province.is_coast.get(p) && c.province_control.nation[p] == n)
			out.push_back(p);
	}
	auto const capital = c.nation.capital[n];
	if(!capital) {
		std::sort(out.begin(), out.end(), [](dcon::province_id a, dcon::province_id b) { return a.index() < b.index(); });
		return;
	}
	std::sort(out.begin(), out.end(), [&](dcon::province_id a, dcon::province_id b) {
		float const da = sorting::nan_lowest(provinces::sorting_distance(ws, a, capital));
		float const db = sorting::nan_lowest(provinces::sorting_distance(ws, b, capital));
		if(da != db)
			return da < db;
		return a.index() < b.index();
	});
}

uint8_t naval_base_level(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& levels = ws.container.province.building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
	return key.value <= levels.key_count() ? levels.get(p, key) : uint8_t(0);
}

// The type may be built in the port: it may be built overseas, or the port is on the continent or in
// the connected region of its owner's capital; and the naval base is large enough.
bool can_build_in(sys::state const& ws, dcon::province_id p, military::unit_definition const& def) noexcept {
	auto const& c = ws.container;
	if(!def.can_build_overseas) {
		auto const capital = c.nation.capital[c.province_ownership.nation[p]];
		if(!capital || (c.province.continent[p] != c.province.continent[capital] &&
			c.province.connected_region_id[p] != c.province.connected_region_id[capital]))
			return false;
	}
	return int32_t(naval_base_level(ws, p)) >= def.min_port_level;
}

// One walk over the ports: at most one ship of the type per port, while `more` allows another.
// `ordered` is called after each order. False when the construction table is full.
template<typename More, typename Ordered>
bool order_ships(sys::state& ws, dcon::nation_id n, dcon::unit_type_id t, More&& more, Ordered&& ordered) {
	auto& c = ws.container;
	auto const& def = *definition_of(ws, t);
	for(auto p : shipyards) {
		if(!more())
			break;
		if(!can_build_in(ws, p, def))
			continue;
		auto const row = c.create_province_naval_construction(p, n);
		if(!row)
			return false;
		c.province_naval_construction.type[row] = t;
		ordered();
	}
	return true;
}

void build_ships_for(sys::state& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	auto const best = find_best_ship_types(ws, n);

	int64_t transports_score = 0; // T
	int32_t transports = 0;       // nT
	int64_t light_score = 0;      // L
	int64_t big_score = 0;        // B
	for(auto control : c.navy_control_of_controller(n)) {
		for(auto member : c.navy_membership_of_navy(dcon::navy_id(control))) {
			auto const* def = definition_of(ws, c.ship.type[dcon::ship_id(member)]);
			if(!def)
				continue;
			switch(def->type) {
			case military::unit_type::transport:
				transports_score += def->supply_consumption_score;
				++transports;
				break;
			case military::unit_type::light_ship:
				light_score += def->supply_consumption_score;
				break;
			case military::unit_type::big_ship:
				big_score += def->supply_consumption_score;
				break;
			default:
				break;
			}
		}
	}

	collect_shipyards(ws, n, shipyards);
	if(shipyards.empty())
		return;

	int64_t const supply = c.nation.naval_supply_points[n];
	int64_t ordered_transports = 0; // N
	if(best.transport) {
		int64_t const s = supply_score(ws, best.transport);
		bool full = false;
		if(3 * transports_score < supply) {
			full = !order_ships(
				ws, n, best.transport, [&] { return 3 * transports_score < supply; },
				[&] {
					transports_score += s;
					ordered_transports += s;
				});
		} else {
			full = !order_ships(
				ws, n, best.transport, [&] { return transports < 10; },
				[&] {
					++transports;
					ordered_transports += s;
				});
		}
		if(full)
			return;
	}

	int64_t const remaining = supply - ordered_transports - big_score - light_score - transports_score; // R
	int64_t const big_weight = std::max(big_score, int64_t(1));                                      // B'
	int64_t const light_weight = std::max(light_score, int64_t(1));                                  // L'
	// Each class's share grows with the other's present supply, which evens the two out over time.
	if(best.light_ship) {
		int64_t budget = best.big_ship ? remaining * big_weight / (big_weight + light_weight) : remaining;
		int64_t const s = supply_score(ws, best.light_ship);
		if(!order_ships(ws, n, best.light_ship, [&] { return s <= budget; }, [&] { budget -= s; }))
			return;
	}
	if(best.big_ship) {
		int64_t budget = best.light_ship ? remaining * light_weight / (big_weight + light_weight) : remaining;
		int64_t const s = supply_score(ws, best.big_ship);
		(void)order_ships(ws, n, best.big_ship, [&] { return s <= budget; }, [&] { budget -= s; });
	}
}

} // namespace

void scrap_obsolete_ships(sys::state& ws) {
	ENGINE_ASSERT(!scrapping, "the scrapping step does not re-enter itself");
	scrapping = true;
	auto& c = ws.container;
	ships_to_scrap.clear();
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		if(!c.nation_is_valid(n) || c.nation.is_player_controlled.get(n) || c.nation.is_at_war.get(n))
			continue;
		bool const has_port = c.nation.total_ports[n] > 0;
		auto const best = has_port ? find_best_ship_types(ws, n) : best_ship_types{};
		for(auto control : c.navy_control_of_controller(n)) {
			auto const v = dcon::navy_id(control);
			if(c.navy_battle_participation.battle[v])
				continue;
			bool const carries_army = !c.army_transport_of_navy(v).empty();
			for(auto member : c.navy_membership_of_navy(v)) {
				auto const s = dcon::ship_id(member);
				if(!has_port) {
					ships_to_scrap.push_back(s);
					continue;
				}
				auto const type = c.ship.type[s];
				auto const* def = definition_of(ws, type);
				if(def && is_obsolete(def->type, type, best, carries_army))
					ships_to_scrap.push_back(s);
			}
		}
	}
	for(auto s : ships_to_scrap)
		c.delete_ship(s);
	ships_to_scrap.clear();
	scrapping = false;
}

void build_ships(sys::state& ws) {
	ENGINE_ASSERT(!building, "the ship building step does not re-enter itself");
	building = true;
	auto const& c = ws.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		if(!c.nation_is_valid(n) || c.nation.is_player_controlled.get(n) ||
			!c.province_naval_construction_of_nation(n).empty())
			continue;
		auto const disarmed = c.nation.disarmed_until[n];
		if(disarmed && disarmed > ws.current_date)
			continue;
		build_ships_for(ws, n);
	}
	shipyards.clear();
	building = false;
}

dcon::province_id best_home_port(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	auto const capital = c.nation.capital[n];
	dcon::province_id best;
	uint8_t best_level = 0;
	float best_distance = 0.0f;
	for(auto owned : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(owned);
		if(!c.province.is_coast.get(p) || c.province_control.nation[p] != n)
			continue;
		uint8_t const level = naval_base_level(ws, p);
		float const distance = capital ? sorting::nan_lowest(provinces::sorting_distance(ws, p, capital)) : 0.0f;
		if(!best || level > best_level || (level == best_level && distance < best_distance)) {
			best = p;
			best_level = level;
			best_distance = distance;
		}
	}
	return best;
}

void update_home_ports(sys::state& ws) {
	auto& c = ws.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		if(!c.nation_is_valid(n) || c.nation.is_player_controlled.get(n) || c.province_ownership_of_nation(n).empty())
			continue;
		c.nation.ai_home_port[n] = best_home_port(ws, n);
	}
}

} // namespace ai
