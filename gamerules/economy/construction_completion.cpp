// Constructions that have all their goods become what they were for: a regiment in a new army, a
// ship in a new navy, a province building level, a new or larger factory. Also the factories that
// effects create at once.
#include "gamerules/economy/budget.hpp"

#include "gamerules/economy/construction_internal.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "text/lines.hpp"
#include "queries/economy_queries.hpp"
#include "queries/state_queries.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace economy {

namespace {

// The finished construction and unit messages: the body is the title key's own line, the same for
// every message of its kind (the record names neither the building nor the province).
void post_key_line(sys::state& ws, notification::message_type type, char const* key, dcon::nation_id n) {
	notification::post(ws, type, key,
		[key](sys::state& st, text::layout_base& w) { text::add_key_name_line(st, w, key); }, n);
}

} // namespace

using namespace detail;

namespace {

// An upgrade raises a factory's level by 1 + this x the square root of its level.
inline constexpr float upgrade_level_root_share = 0.5f;

// Every cost entry with a good has at least f times its amount purchased.
bool is_complete(commodity_set const& cost, commodity_set const& purchased, float f) noexcept {
	for(uint32_t j = 0; j < commodity_set::set_size; ++j) {
		if(cost.commodity_type[j] == 0)
			continue;
		if(!(purchased.commodity_amounts[j] >= f * cost.commodity_amounts[j]))
			return false;
	}
	return true;
}

bool is_local_player(sys::state const& ws, dcon::nation_id n) noexcept {
	return n && n == ws.local_player_nation;
}

// Rows left in an appended kind.
template<typename kind>
bool has_free_row(uint32_t size) noexcept {
	return size < kind::capacity;
}

// Whether the construction has what it needs to become a regiment: a unit, a nation, and its goods
// (or the console's instant armies for a player).
bool land_construction_is_complete(sys::state const& ws, dcon::province_land_construction_id lc) noexcept {
	auto const& c = ws.container;
	auto const e = c.province_land_construction.nation[lc];
	auto const* def = unit_definition_of(ws, c.province_land_construction.type[lc]);
	if(!def || !e)
		return false;
	bool const instant = c.nation.is_player_controlled.get(e) && ws.console_cheats.instant_army;
	return instant || is_complete(def->build_cost, c.province_land_construction.purchased_goods[lc], admin_factor(ws, e));
}

void resolve_land_constructions(sys::state& ws) {
	auto& c = ws.container;
	// Raising a regiment changes nothing a completeness test reads, and a deletion moves the last
	// construction, already visited, into the freed row: so every construction is tested first, and
	// the walk from the highest row down takes those that were complete. The tests are a few
	// instructions each: on the game thread they cost less than a parallel loop, whose tasks would
	// write the marks' shared lines.
	uint32_t const count = c.province_land_construction_size();
	thread_local std::vector<uint8_t> complete_of_thread;
	auto& complete = complete_of_thread;
	complete.resize(count);
	for(uint32_t i = 0; i < count; ++i)
		complete[i] = land_construction_is_complete(ws, dcon::province_land_construction_id::from_index(int32_t(i))) ? 1 : 0;
	for(uint32_t i = count; i-- > 0;) {
		if(!complete[i])
			continue;
		auto const lc = dcon::province_land_construction_id::from_index(int32_t(i));
		auto const e = c.province_land_construction.nation[lc];
		auto const type = c.province_land_construction.type[lc];
		// The regiment and its army need rows; without them the construction waits.
		if(!c.regiment.m_first_free || !c.army.m_first_free)
			continue;
		auto const pop = c.province_land_construction.pop[lc];
		auto const p = c.pop_get_province(pop);
		// A regiment is raised from a pop where it lives: without one the construction waits.
		if(!p)
			continue;
		auto const r = military::create_regiment(ws, e, type);
		if(!r)
			continue;
		auto const a = c.create_army();
		c.army_control_set_controller(a, e);
		c.regiment_set_army(r, a);
		c.regiment_set_pop(r, pop);
		auto const rally = c.province_land_construction.template_province[lc];
		military::army_arrives_in_province(ws, a, p, military::crossing_type::none);
		military::move_new_army_to_rally_point(ws, e, a, p, rally);
		c.delete_province_land_construction(lc);
		if(is_local_player(ws, e))
			post_key_line(ws, notification::message_type::army_built, "bmsg_army_built", e);
	}
}

void resolve_province_building_constructions(sys::state& ws) {
	auto& c = ws.container;
	auto const& buildings = ws.economy_definitions.building_definitions;
	for(uint32_t i = c.province_building_construction_size(); i-- > 0;) {
		auto const bc = dcon::province_building_construction_id::from_index(int32_t(i));
		auto const e = c.province_building_construction.nation[bc];
		auto const p = c.province_building_construction.province[bc];
		uint8_t const type = c.province_building_construction.type[bc];
		if(type >= buildings.size())
			continue;
		float const f = c.province_building_construction.is_pop_project.get(bc) ? 1.0f : admin_factor(ws, e);
		if(!is_complete(buildings[type].cost, c.province_building_construction.purchased_goods[bc], f))
			continue;
		auto const key = dcon::province_building_type_key::from_index(int32_t(type));
		auto const owner = c.province_ownership.nation[p];
		bool raised = false;
		if(p && key.value <= c.province.building_level.key_count() &&
			c.province.building_level.get(p, key) < c.nation.max_building_level.get(owner, key)) {
			c.province.building_level.get(p, key) += 1;
			raised = true;
			if(type == uint8_t(province_building_type::railroad))
				ws.railroads_changed = 1;
		}
		c.delete_province_building_construction(bc);
		if(!raised || !is_local_player(ws, e))
			continue;
		switch(province_building_type(type)) {
		case province_building_type::railroad:
			post_key_line(ws, notification::message_type::rr_complete, "bmsg_rr_complete", e);
			break;
		case province_building_type::fort:
			post_key_line(ws, notification::message_type::fort_complete, "bmsg_fort_complete", e);
			break;
		case province_building_type::naval_base:
			post_key_line(ws, notification::message_type::naval_base_complete, "bmsg_naval_base_complete", e);
			break;
		default:
			break;
		}
	}
}

void resolve_state_building_constructions(sys::state& ws) {
	auto& c = ws.container;
	for(uint32_t i = c.state_building_construction_size(); i-- > 0;) {
		auto const sc = dcon::state_building_construction_id::from_index(int32_t(i));
		auto const e = c.state_building_construction.nation[sc];
		auto const s = c.state_building_construction.state[sc];
		auto const type = c.state_building_construction.type[sc];
		if(!type)
			continue;
		bool const pop_project = c.state_building_construction.is_pop_project.get(sc);
		float const f = state_building_cost_factor(ws, sc);
		// The console's instant industry serves every player's nation alike, never this machine's only.
		bool const instant = c.nation.is_player_controlled.get(e) && ws.console_cheats.instant_industry;
		if(!instant && !is_complete(c.factory_type.construction_costs[type], c.state_building_construction.purchased_goods[sc], f))
			continue;
		// Without a free factory row (or a capital to put it in) the construction waits.
		if(!add_factory_to_state(ws, s, type, c.state_building_construction.is_upgrade.get(sc)))
			continue;
		c.delete_state_building_construction(sc);
		if(pop_project && is_local_player(ws, e))
			post_key_line(ws, notification::message_type::factory_complete, "bmsg_factory_complete", e);
	}
}

dcon::factory_id new_factory_at_capital(sys::state& ws, dcon::state_instance_id s, dcon::factory_type_id type) {
	auto& c = ws.container;
	auto const capital = c.state_instance.capital[s];
	if(!capital || !has_free_row<dcon::detail::factory_kind>(c.factory_size()))
		return dcon::factory_id{};
	auto const f = c.create_factory();
	if(!f)
		return f;
	c.factory.building_type[f] = type;
	c.factory.level[f] = 1;
	c.factory.production_scale[f] = 1.0f;
	c.factory_set_province(f, capital);
	return f;
}

} // namespace

void resolve_naval_construction(sys::state& ws, dcon::province_id p) {
	auto& c = ws.container;
	auto const list = c.province_naval_construction_of_province(p);
	if(list.empty())
		return;
	auto const nc = list[0];
	auto const e = c.province_naval_construction.nation[nc];
	auto const type = c.province_naval_construction.type[nc];
	auto const* def = unit_definition_of(ws, type);
	if(!def || !e)
		return;
	bool const instant = c.nation.is_player_controlled.get(e) && ws.console_cheats.instant_navy;
	if(!instant && !is_complete(def->build_cost, c.province_naval_construction.purchased_goods[nc], admin_factor(ws, e)))
		return;
	// The ship and its navy need rows; without them the construction waits.
	if(!c.ship.m_first_free || !c.navy.m_first_free)
		return;
	auto const ship = c.create_ship();
	if(!ship)
		return;
	c.ship.type[ship] = type;
	c.ship.strength[ship] = 1.0f;
	c.ship.org[ship] = 1.0f;
	float const start = (nations::national_modifier(ws, e, nmod::regular_experience_level) +
		nations::national_modifier(ws, e, nmod::naval_unit_start_experience)) * 0.01f;
	c.ship.experience[ship] = std::isnan(start) ? 0.0f : std::clamp(start, 0.0f, 1.0f);
	auto const v = c.create_navy();
	c.navy_set_controller(v, e);
	c.navy_set_location(v, p);
	c.ship_set_navy(ship, v);
	auto const rally = c.province_naval_construction.template_province[nc];
	auto const where = c.province_naval_construction.province[nc];
	c.delete_province_naval_construction(nc);
	military::move_new_navy_to_rally_point(ws, e, v, where, rally);
	if(is_local_player(ws, e))
		post_key_line(ws, notification::message_type::navy_built, "bmsg_navy_built", e);
}

void resolve_constructions(sys::state& ws) {
	auto& c = ws.container;
	resolve_land_constructions(ws);
	// Each land province's first naval construction, the provinces in id order. A province without
	// one has nothing to resolve, and resolving one only removes that province's construction: so
	// only the land provinces that hold one are taken, found from the few constructions rather than
	// by a look at every province's list.
	uint32_t const land = provinces::land_province_count(ws);
	thread_local std::vector<uint16_t> building_ships_of_thread;
	auto& building_ships = building_ships_of_thread;
	building_ships.clear();
	for(uint32_t i = 0; i < c.province_naval_construction_size(); ++i) {
		auto const p = c.province_naval_construction.province[dcon::province_naval_construction_id::from_index(int32_t(i))];
		if(p && uint32_t(p.index()) < land)
			building_ships.push_back(uint16_t(p.index()));
	}
	std::sort(building_ships.begin(), building_ships.end());
	building_ships.erase(std::unique(building_ships.begin(), building_ships.end()), building_ships.end());
	for(uint16_t const i : building_ships)
		resolve_naval_construction(ws, dcon::province_id::from_index(int32_t(i)));
	resolve_province_building_constructions(ws);
	resolve_state_building_constructions(ws);
}

bool add_factory_to_state(sys::state& ws, dcon::state_instance_id s, dcon::factory_type_id type, bool is_upgrade) {
	auto& c = ws.container;
	if(!s || !type)
		return false;
	if(is_upgrade) {
		dcon::factory_id found;
		(void)provinces::any_owned_province(ws, s, [&](dcon::province_id p) {
			for(auto f : c.factory_location_of_province(p)) {
				if(c.factory.building_type[dcon::factory_id(f)] == type) {
					found = dcon::factory_id(f);
					return true;
				}
			}
			return false;
		});
		if(found) {
			float const level = float(c.factory.level[found]);
			c.factory.level[found] = uint8_t(std::min(level + 1.0f + upgrade_level_root_share * fast_sqrt(level), 255.0f));
			return true;
		}
	}
	return bool(new_factory_at_capital(ws, s, type));
}

bool try_create_factory_in_state(sys::state& ws, dcon::state_instance_id s, dcon::factory_type_id type) {
	auto& c = ws.container;
	if(!s || !type)
		return false;
	if(c.factory_type.is_coastal.get(type) && !provinces::state_is_coastal(ws, s))
		return false;
	for(auto sc : c.state_building_construction_of_state(s))
		if(c.state_building_construction.type[sc] == type)
			return false;
	if(state_has_factory_of_type(ws, s, type))
		return false;
	if(state_factory_count(ws, s) >= to_int32(ws.defines.factories_per_state))
		return false;
	return bool(new_factory_at_capital(ws, s, type));
}

} // namespace economy
