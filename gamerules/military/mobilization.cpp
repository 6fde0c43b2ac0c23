// Mobilisation: the schedule of provinces, the daily raising of regiments from poor pops and the
// demobilisation that takes them away again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/units_common.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "queries/nation_queries.hpp"
#include "gamerules/provinces/paths.hpp"
#include "text/lines.hpp"

namespace military {

namespace {

// Each railroad level speeds mobilization by the rails define divided by this.
inline constexpr float rail_mobilization_divisor = 5.0f;
// A regiment raised by mobilization starts with this organisation.
inline constexpr float mobilized_org = 0.1f;

using nmod = sys::national_mod_offsets;

// The body of a mobilisation message: the key's line naming the nation.
notification::body_writer nation_line(char const* key, dcon::national_identity_id x) {
	return [key, x](sys::state& st, text::layout_base& lw) { text::add_line_with_variable(st, lw, key, text::variable::x, x); };
}

// Days between two provinces' turns: railroads shorten the wait, never below a day.
int32_t mobilization_delay(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& levels = ws.container.province.building_level;
	auto const rail = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::railroad));
	float const level = rail.value <= levels.key_count() ? float(levels.get(p, rail)) : 0.0f;
	float const denominator = (level * ws.defines.mobilization_speed_rails_mult / rail_mobilization_divisor + 1.0f) * ws.defines.mobilization_speed_base;
	if(!detail::usable_divisor(denominator))
		return 1;
	return std::max(1, detail::to_int32(1.0f / denominator));
}

// Whether a pop of the province gives regiments to mobilisation: poor, neither soldiers nor slaves,
// of a primary or accepted culture.
bool mobilizes(sys::state const& ws, dcon::pop_id pop) noexcept {
	auto const& c = ws.container;
	auto const type = c.pop.poptype[pop];
	return type != ws.culture_definitions.soldiers && type != ws.culture_definitions.slaves &&
		c.pop.is_primary_or_accepted_culture.get(pop) && c.pop_type.strata[type] == 0;
}

dcon::army_id army_of_in(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	for(auto a : c.army_location_of_location(p))
		if(c.army_control.controller[a] == n)
			return a;
	return {};
}

dcon::unit_type_id mobilized_unit_type(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	auto const infantry = ws.military_definitions.infantry;
	if(infantry && size_t(infantry.index()) < defs.size()) {
		bool const unlocked = infantry.value <= ws.container.nation.active_unit.key_count() &&
			ws.container.nation.active_unit.get(n, infantry);
		if(defs[size_t(infantry.index())].active || unlocked)
			return infantry;
	}
	return ws.military_definitions.irregular;
}

// Raises the regiments of one province whose turn has come; false when a table is full, which ends
// the raising for the day.
bool raise_in_province(sys::state& ws, dcon::nation_id n, dcon::province_id p) {
	auto& c = ws.container;
	float const per = ws.defines.pop_size_per_regiment;
	if(!detail::usable_divisor(per))
		return true;
	float const share = nations::national_modifier(ws, n, nmod::mobilisation_size);
	auto const type = mobilized_unit_type(ws, n);
	for(auto pop : c.pop_location_of_province(p)) {
		if(c.nation.mobilization_remaining[n] == 0)
			break;
		if(!mobilizes(ws, pop))
			continue;
		int32_t const count = detail::to_int32(share * c.pop.size[pop] / per);
		if(count <= 0)
			continue;
		auto army = army_of_in(ws, n, p);
		// A new army only when its first regiment has a row too: nothing is left half made.
		if(!c.regiment.m_first_free || (!army && !c.army.m_first_free))
			return false;
		bool const created = !army;
		if(!army) {
			army = c.create_army();
			c.army_control_set_controller(army, n);
			c.army.is_ai_controlled.set(army, c.nation.mobilized_is_ai_controlled.get(n));
			c.army_set_location(army, p);
		}
		bool full = false;
		for(int32_t i = 0; i < count && c.nation.mobilization_remaining[n] > 0; ++i) {
			auto const r = create_regiment(ws, n, type);
			if(!r) {
				full = true;
				break;
			}
			c.regiment.org[r] = mobilized_org;
			c.regiment_set_army(r, army);
			c.regiment_set_pop(r, pop);
			--c.nation.mobilization_remaining[n];
		}
		// A new army arrives where it was raised, fighting enemies standing there, and a player's sets
		// off for the nearest rally point (the pops after this one still join it where it stands).
		if(created) {
			army_arrives_in_province(ws, army, p, crossing_type::none);
			move_new_army_to_rally_point(ws, n, army, p, dcon::province_id{});
		}
		if(full)
			return false;
	}
	return true;
}

} // namespace

void start_mobilization(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	if(!n || c.nation.is_mobilized.get(n))
		return;
	c.nation.is_mobilized.set(n, true);
	int32_t const least = detail::to_int32(ws.defines.min_mobilize_limit);
	float const base = float(std::max(int32_t(c.nation.active_regiments[n]), least));
	c.nation.mobilization_remaining[n] = detail::to_u16(base * nations::national_modifier(ws, n, nmod::mobilization_impact));

	auto& schedule = c.nation.mobilization_schedule;
	schedule.resize(n, 0);
	for(auto p : c.province_ownership_of_nation(n)) {
		if(!c.province.is_colonial.get(p) && detail::controller_of(ws, p) == n &&
			mobilized_regiments_possible_from_province(ws, p) > 0)
			schedule.push_back(n, military::mobilization_order{sys::date{}, uint16_t(p.value), 0});
	}
	// Farthest from the capital first; equal distances by ascending province id.
	auto const capital = c.nation.capital[n];
	auto const orders = schedule.get(n);
	std::sort(orders.begin(), orders.end(), [&](military::mobilization_order const& a, military::mobilization_order const& b) {
		float const da = provinces::distance(ws, dcon::province_id(a.where), capital);
		float const db = provinces::distance(ws, dcon::province_id(b.where), capital);
		if(da != db)
			return da > db;
		return a.where < b.where;
	});

	// The nearest province (the last order) comes first: each order waits for all those after it.
	int64_t waited = 0;
	for(size_t i = orders.size(); i-- > 0;) {
		waited = std::min<int64_t>(waited + mobilization_delay(ws, dcon::province_id(orders[i].where)), INT32_MAX);
		orders[i].when = ws.current_date + int32_t(waited);
	}
	// A heating crisis grows hotter for each participant entry naming n.
	if(nations::crisis_heating_up(ws)) {
		for(auto const& entry : ws.crisis_state.participants) {
			if(!entry.id)
				break;
			if(entry.id == n)
				ws.crisis_state.temperature += ws.defines.crisis_temperature_on_mobilize;
		}
	}
	notification::post(ws, notification::message_type::mobilization_start, "msg_mobilize_start_title",
		nation_line("msg_mobilize_start_1", notification::identity_at_posting(ws, n)), n);
}

void end_mobilization(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	if(!n || !c.nation.is_mobilized.get(n))
		return;
	c.nation.is_mobilized.set(n, false);
	c.nation.mobilization_remaining[n] = 0;
	c.nation.mobilization_schedule.resize(n, 0);
	auto const soldiers = ws.culture_definitions.soldiers;
	for(auto a : c.army_control_of_controller(n)) {
		for(auto r : c.army_membership_of_army(a)) {
			auto const pop = c.regiment_get_pop(r);
			if(!pop || c.pop.poptype[pop] != soldiers) {
				c.regiment.strength[r] = 0.0f;
				c.regiment_set_pop(r, dcon::pop_id{});
			}
		}
	}
	notification::post(ws, notification::message_type::mobilization_end, "msg_mobilize_end_title",
		nation_line("msg_mobilize_end_1", notification::identity_at_posting(ws, n)), n);
}

void advance_mobilizations(sys::state& ws) {
	auto& c = ws.container;
	for(auto n : c.nation_range()) {
		if(c.nation.mobilization_remaining[n] == 0)
			continue;
		auto& schedule = c.nation.mobilization_schedule;
		uint32_t const size = schedule.size(n);
		if(size == 0) {
			c.nation.mobilization_remaining[n] = 0;
			continue;
		}
		auto const last = schedule.get(n)[size - 1];
		if(last.when != ws.current_date)
			continue;
		schedule.resize(n, size - 1);
		auto const p = dcon::province_id(last.where);
		// A province that n no longer holds, or that another nation occupies, raises nothing; its turn is lost.
		if(!p || detail::owner_of(ws, p) != n || detail::controller_of(ws, p) != n)
			continue;
		(void)raise_in_province(ws, n, p);
	}
}

} // namespace military
