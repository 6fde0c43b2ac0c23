// The computer players' factories and province buildings: the factory types worth building and the
// monthly construction of a computer nation within its budget of construction points.
#include "gamerules/ai/factories.hpp"
#include "gamerules/ai/ai.hpp"

#include "core/rng.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/provinces/eligibility.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "queries/state_queries.hpp"
#include "platform/assertion.hpp"
#include "queries/sort_keys.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ai {

namespace {

using building = economy::province_building_type;
namespace rule = culture::issue_rule;

// A good counts as short below this share of its demand satisfied.
inline constexpr float short_supply = 0.98f;
// A factory is doing well at this share of its production scale and of its workers.
inline constexpr float good_performance = 0.9f;

// The input cost factor of a factory type counts at least this.
inline constexpr float least_input_factor = 0.1f;
// A type is worth building when its output is worth at least this share of its inputs' cost (compared in double
// precision).
inline constexpr double worthwhile_output = 0.9;
// A nation builds nothing while its construction spending exceeds this share of its daily income.
inline constexpr float construction_income_share = 0.5f;
// A nation builds nothing while this share of its recruitable regiments exceeds its active regiments (double
// precision).
inline constexpr double recruited_share = 0.7;
// Construction points of the month: max(8, treasury / this).
inline constexpr float treasury_per_construction_point = 64000.0f;

// The month's step runs on the game thread only; its lists keep their capacity from month to month.
thread_local std::vector<dcon::factory_type_id> desired_types;
// Scratch list of build_factories: cleared and refilled for each nation, so its contents mean
// nothing between calls.
thread_local std::vector<dcon::state_instance_id> candidate_states;
// Scratch list of build_province_buildings, refilled for each nation. All three building passes
// there walk it in the same sorted order.
thread_local std::vector<dcon::province_id> candidate_provinces;
// Held for the whole of update_factory_construction. A nested run would overwrite the shared lists
// while the outer one is still iterating over them.
thread_local bool construction_running = false;

// The whole part of x toward zero; 0 for NaN, saturated beyond the int range.
int32_t whole(double x) noexcept {
	// Only NaN differs from itself. It has to be caught here because both range checks below are
	// false for it and it would reach the cast.
	if(!(x == x))
		return 0;
	// The range is checked before the cast, since converting a double that does not fit into an
	// int is undefined behaviour in C++.
	if(x >= 2147483647.0)
		return std::numeric_limits<int32_t>::max();
	if(x <= -2147483648.0)
		return std::numeric_limits<int32_t>::min();
	return int32_t(x);
}

// The treasury of n, or 0 when the stockpiles have no slot for money.
float money_of(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& stock = ws.container.nation.stockpiles;
	return economy::money.value <= stock.key_count() ? stock.get(n, economy::money) : 0.0f;
}

// Reads a per-commodity array. An unset commodity, or one beyond the array's keys, reads as 0,
// which the demand satisfaction tests then take as short supply.
template<typename A, typename I>
float commodity_value(A const& array, I id, dcon::commodity_id k) noexcept {
	return k && k.value <= array.key_count() ? array.get(id, k) : 0.0f;
}

// Calls f(good, amount) for each filled slot of the set; the first empty slot ends it.
template<typename F>
void for_each_input(economy::commodity_set const& set, F&& f) {
	for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
		if(set.commodity_type[i] == 0)
			break;
		f(dcon::commodity_id(dcon::commodity_id::value_base_t(set.commodity_type[i])), set.commodity_amounts[i]);
	}
}

// Current price of k, or 0 for an unset or out of range commodity, so such a good adds nothing to
// a cost or an output value.
float price_of(sys::state const& ws, dcon::commodity_id k) noexcept {
	auto const& c = ws.container;
	return k && k.index() < int32_t(c.commodity_size()) ? c.commodity.current_price[k] : 0.0f;
}

// A type is open to n if everyone has it from the start or if n's own active_building flag is set.
// The key check keeps the flag read inside the array.
bool may_build_type(sys::state const& ws, dcon::nation_id n, dcon::factory_type_id t) noexcept {
	auto const& c = ws.container;
	if(c.factory_type.is_available_from_start.get(t))
		return true;
	return t.value <= c.nation.active_building.key_count() && c.nation.active_building.get(n, t);
}

// True if any project of type t is recorded in the state. Only the type is compared, so new
// factories, upgrades and pop projects all count.
bool state_builds_type(sys::state const& ws, dcon::state_instance_id s, dcon::factory_type_id t) noexcept {
	auto const& c = ws.container;
	for(auto sc : c.state_building_construction_of_state(s))
		if(c.state_building_construction.type[sc] == t)
			return true;
	return false;
}

// A government (not pop) project in the state; false, with nothing changed, when the table is full.
bool start_state_construction(sys::state& ws, dcon::state_instance_id s, dcon::nation_id n, dcon::factory_type_id t,
	bool upgrade) {
	auto& c = ws.container;
	// The capacity is tested before anything is created, so a refusal leaves no half-filled
	// project behind. Callers take points off only when this function returns true.
	if(c.state_building_construction_size() >= dcon::detail::state_building_construction_kind::capacity)
		return false;
	auto const sc = c.create_state_building_construction(s, n);
	if(!sc)
		return false;
	c.state_building_construction.type[sc] = t;
	c.state_building_construction.is_pop_project.set(sc, false);
	c.state_building_construction.is_upgrade.set(sc, upgrade);
	return true;
}

// Counterpart of start_state_construction for one province: same capacity test, same result, and
// again a government project. The caller pays the points.
bool start_province_construction(sys::state& ws, dcon::province_id p, dcon::nation_id n, building type) {
	auto& c = ws.container;
	if(c.province_building_construction_size() >= dcon::detail::province_building_construction_kind::capacity)
		return false;
	auto const bc = c.create_province_building_construction(p, n);
	if(!bc)
		return false;
	c.province_building_construction.type[bc] = uint8_t(type);
	c.province_building_construction.is_pop_project.set(bc, false);
	return true;
}

bool builds_in_province(sys::state const& ws, dcon::province_id p, building type) noexcept {
	auto const& c = ws.container;
	for(auto bc : c.province_building_construction_of_province(p))
		if(c.province_building_construction.type[bc] == uint8_t(type))
			return true;
	return false;
}

using provinces::for_each_owned_province;

// The modifier that lowers the level limit of a building in a province. Types without one give
// none, which room_for treats as no reduction.
sys::provincial_mod_offsets level_modifier(building type) noexcept {
	switch(type) {
	case building::railroad:
		return sys::provincial_mod_offsets::min_build_railroad;
	case building::fort:
		return sys::provincial_mod_offsets::min_build_fort;
	case building::naval_base:
		return sys::provincial_mod_offsets::min_build_naval_base;
	case building::bank:
		return sys::provincial_mod_offsets::min_build_bank;
	case building::university:
		return sys::provincial_mod_offsets::min_build_university;
	default:
		return sys::provincial_mod_offsets::none;
	}
}

uint8_t level_of(sys::state const& ws, dcon::province_id p, building type) noexcept {
	auto const& levels = ws.container.province.building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(type));
	return key.value <= levels.key_count() ? levels.get(p, key) : uint8_t(0);
}

// Levels of the building n may still add in p.
int32_t room_for(sys::state const& ws, dcon::nation_id n, dcon::province_id p, building type) noexcept {
	// The result may be zero or negative, so callers test for <= 0. With a limit of 4, a modifier
	// of 1.7 and a present level of 1, the modifier is cut to 1 and the room is 4 - 1 - 1 = 2. A
	// negative modifier adds room.
	auto const& limits = ws.container.nation.max_building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(type));
	int32_t const limit = key.value <= limits.key_count() ? int32_t(limits.get(n, key)) : 0;
	auto const m = level_modifier(type);
	int32_t const lowered = m == sys::provincial_mod_offsets::none ? 0 : whole(provinces::provincial_modifier(ws, p, m));
	return limit - lowered - int32_t(level_of(ws, p, type));
}

bool is_defined(sys::state const& ws, building type) noexcept {
	return ws.economy_definitions.building_definitions[size_t(type)].defined != 0;
}

// The new factories, upgrades and drawn factory types of one nation's month.
void build_factories(sys::state& ws, dcon::nation_id n, int32_t& points) {
	// points is the nation's shared budget. Whatever is taken here is gone when
	// build_province_buildings runs on the same variable.
	auto& c = ws.container;
	uint32_t const rules = c.nation.combined_issue_rules[n];
	bool const may_build = (rules & rule::build_factory) != 0;
	bool const may_expand = (rules & rule::expand_factory) != 0;
	if(!may_build && !may_expand)
		return;

	auto& states = candidate_states;
	states.clear();
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		// States with a colonial capital province are left out of both the upgrades and the new
		// factories below.
		if(!c.province.is_colonial.get(c.state_instance.capital[s]))
			states.push_back(s);
	}
	auto const& sums = c.state_instance.demographics;
	auto const total = demographics::key(demographics::total);
	// Sort key of a state. NaN must not reach the comparison, because it would break the strict
	// ordering that std::sort requires.
	auto population = [&](dcon::state_instance_id s) {
		float const v = total.value <= sums.key_count() ? sums.get(s, total) : 0.0f;
		return sorting::nan_lowest(v);
	};
	std::sort(states.begin(), states.end(), [&](dcon::state_instance_id a, dcon::state_instance_id b) {
		float const pa = population(a);
		float const pb = population(b);
		if(pa != pb)
			return pa > pb;
		// Equal populations fall back to the index. std::sort is not stable, so without this the
		// order of ties would be unspecified.
		return a.index() < b.index();
	});

	// Upgrades of factories that already do well come first, in the most populous states, and new
	// types get only the points left over.
	if(may_expand) {
		for(auto s : states) {
			if(points < 1)
				break;
			for_each_owned_province(ws, s, [&](dcon::province_id p) { expand_good_factories(ws, p, n, s, points); });
		}
	}

	if(!may_build)
		return;
	auto& wanted = desired_types;
	// The clearing is required: get_desired_factory_types returns at once when the list it is
	// given is not empty.
	wanted.clear();
	get_desired_factory_types(ws, n, wanted);
	// This also protects the draw below, which takes a remainder by the size of the list.
	if(wanted.empty())
		return;

	for(auto s : states) {
		if(points <= 0)
			break;
		uint64_t const r = rng::random64(ws, uint32_t(n.index()) + uint32_t(points));
		// Each state gets one draw a month. With 5 wanted types and r = 17, the remainder 2 picks
		// the third type. If that type does not suit the state, the state is passed over without a
		// second draw.
		auto const type = wanted[size_t(r % uint64_t(wanted.size()))];
		if(c.factory_type.is_coastal.get(type) && !provinces::state_is_coastal(ws, s))
			continue;
		if(state_builds_type(ws, s, type))
			continue;
		bool exists = false;
		bool underperforms = false;
		for_each_owned_province(ws, s, [&](dcon::province_id p) {
			for(auto fl : c.factory_location_of_province(p)) {
				auto const f = dcon::factory_id(fl);
				if(c.factory.building_type[f] != type)
					continue;
				exists = true;
				// Written as negated >= tests so that NaN counts as a poor result. A factory at
				// scale 0.95 with employment 0.85 underperforms, since both must reach 0.9.
				if(!(c.factory.production_scale[f] >= good_performance) || !(c.factory.primary_employment[f] >= good_performance))
					underperforms = true;
			}
		});
		// One weak factory of the drawn type anywhere in the state blocks both an upgrade and a
		// new project of that type.
		if(underperforms)
			continue;
		// A type already present is upgraded, never built a second time, and without the expansion
		// rule nothing happens. Only a type new to the state is held to the limit of factories per
		// state.
		if(exists) {
			if(may_expand && start_state_construction(ws, s, n, type, true))
				--points;
		} else if(float(economy::state_factory_count(ws, s)) < ws.defines.factories_per_state) {
			if(start_state_construction(ws, s, n, type, false))
				--points;
		}
	}
}

// The province buildings of one nation's month, nearest to its capital first.
void build_province_buildings(sys::state& ws, dcon::nation_id n, int32_t& points) {
	auto& c = ws.container;
	auto& owned = candidate_provinces;
	owned.clear();
	for(auto ownership : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(ownership);
		// Provinces held by someone else or with siege progress are no building sites.
		if(c.province_control.nation[p] == n && !(c.province.siege_progress[p] > 0.0f))
			owned.push_back(p);
	}
	auto const capital = c.nation.capital[n];
	// Without a capital the centre is the zero vector. All dot products are then 0 and the sort
	// falls back to the index.
	auto const centre = capital ? c.province.mid_point_b[capital] : glm::vec3(0.0f);
	// Nearness is the dot product of the two mid points, which for vectors of equal length grows
	// as the angle between them shrinks. The sort therefore puts larger values first.
	auto nearness = [&](dcon::province_id p) {
		auto const v = c.province.mid_point_b[p];
		float const d = v.x * centre.x + v.y * centre.y + v.z * centre.z;
		return sorting::nan_lowest(d);
	};
	std::sort(owned.begin(), owned.end(), [&](dcon::province_id a, dcon::province_id b) {
		float const da = nearness(a);
		float const db = nearness(b);
		if(da != db)
			return da > db;
		return a.index() < b.index();
	});

	// Naval base: one a month, where the state has none and none is under way.
	if(points >= 1) {
		// Naval bases already under way are charged 4 points each before a new one is considered.
		// With 8 points and two under way nothing is left, neither for a third nor for the
		// buildings further down.
		for(auto ownership : c.province_ownership_of_nation(n)) {
			auto const p = dcon::province_id(ownership);
			if(c.province_control.nation[p] == n && c.province.is_coast.get(p) && provinces::has_naval_base_being_built(ws, p))
				points -= 4;
		}
		for(auto p : owned) {
			if(points <= 0)
				break;
			if(!c.province.is_coast.get(p) || room_for(ws, n, p, building::naval_base) <= 0 ||
				provinces::has_naval_base_being_built(ws, p))
				continue;
			// The state's flag only bars a first naval base. A province that already has one may
			// still raise its level.
			auto const s = c.province.state_membership[p];
			if(level_of(ws, p, building::naval_base) == 0 && s && c.state_instance.naval_base_is_taken.get(s))
				continue;
			if(start_province_construction(ws, p, n, building::naval_base)) {
				// The flag is set when construction starts, not when it ends, so the state counts
				// as taken from now on.
				if(s)
					c.state_instance.naval_base_is_taken.set(s, true);
				points -= 4;
			}
			// Ends the search after the first suitable province, even if the project could not be
			// started.
			break;
		}
	}

	uint32_t const rules = c.nation.combined_issue_rules[n];
	struct civil_building {
		building type;
		uint32_t rule_bit;
		bool needs_definition;
	};
	// The order is the priority: railroads may use up the points before banks and universities get
	// a turn.
	civil_building const civil[] = {
		{building::railroad, rule::build_railway, false},
		{building::bank, rule::build_bank, true},
		{building::university, rule::build_university, true},
	};
	for(auto const& b : civil) {
		if((rules & b.rule_bit) == 0 || (b.needs_definition && !is_defined(ws, b.type)))
			continue;
		// Goes outward from the capital and starts at most one level per province and type, at 1
		// point each.
		for(auto p : owned) {
			if(points <= 0)
				break;
			if(room_for(ws, n, p, b.type) <= 0 || builds_in_province(ws, p, b.type))
				continue;
			if(start_province_construction(ws, p, n, b.type))
				points -= 1;
		}
	}

	// Forts: what is under way already takes its points first.
	for(auto ownership : c.province_ownership_of_nation(n)) {
		// Each fort under way in a province the nation controls costs 2 points. This comes after
		// the other buildings, so it reduces only what new forts can use.
		auto const p = dcon::province_id(ownership);
		if(c.province_control.nation[p] == n && provinces::has_fort_being_built(ws, p))
			points -= 2;
	}
	for(auto p : owned) {
		if(points <= 0)
			break;
		if(room_for(ws, n, p, building::fort) <= 0 || provinces::has_fort_being_built(ws, p))
			continue;
		if(start_province_construction(ws, p, n, building::fort))
			points -= 2;
	}
}

} // namespace

void get_desired_factory_types(sys::state const& ws, dcon::nation_id n, std::vector<dcon::factory_type_id>& list) {
	// A list that already has entries is left as it is, so callers must pass an empty one to get
	// fresh results.
	if(!list.empty())
		return;
	auto const& c = ws.container;
	float const output_bonus = nations::national_modifier(ws, n, sys::national_mod_offsets::factory_output);
	// The floor keeps strong input bonuses from bringing the factor to zero or below, where almost
	// any output would look worthwhile.
	float const input_factor = std::max(least_input_factor,
		ws.defines.bramo_inputs_base_factor + nations::national_modifier(ws, n, sys::national_mod_offsets::factory_input));
	for(auto t : c.factory_type_range()) {
		if(!may_build_type(ws, n, t))
			continue;
		auto const& inputs = c.factory_type.inputs[t];
		bool inputs_supplied = true;
		float input_value = 0.0f;
		for_each_input(inputs, [&](dcon::commodity_id k, float amount) {
			// A single input below the threshold rules the type out, whatever its output is worth.
			// NaN fails the >= test and counts as short.
			if(!(commodity_value(c.nation.demand_satisfaction, n, k) >= short_supply))
				inputs_supplied = false;
			input_value += price_of(ws, k) * amount;
		});
		if(!inputs_supplied)
			continue;
		auto const output = c.factory_type.output[t];
		bool const output_short = !(commodity_value(c.nation.demand_satisfaction, n, output) >= short_supply);
		// The bonuses are added together before they multiply: 0.1 for the good and 0.2 for the
		// nation make a factor of 1.3, not 1.32.
		float const output_value = (1.0f + commodity_value(c.nation.factory_goods_output, n, output) + output_bonus) *
			c.factory_type.output_amount[t] * price_of(ws, output);
		// A short output qualifies the type even at a loss. Otherwise, with inputs worth 100 and
		// an input factor of 1, an output worth 90 or more is enough, so a slight loss is
		// accepted.
		if(output_short || double(output_value) >= worthwhile_output * double(input_factor) * double(input_value))
			list.push_back(t);
	}
}

void expand_good_factories(sys::state& ws, dcon::province_id p, dcon::nation_id n, dcon::state_instance_id s,
	int32_t& construction_points) {
	auto& c = ws.container;
	for(auto fl : c.factory_location_of_province(p)) {
		auto const f = dcon::factory_id(fl);
		auto const type = c.factory.building_type[f];
		// Projects are recorded by state and type, not by factory. Once one is started,
		// state_builds_type is true for a second good factory of the same type, so the state gets
		// one upgrade of it at a time.
		if(c.factory.unprofitable.get(f) || c.factory.level[f] == 255 ||
			!(c.factory.primary_employment[f] >= good_performance) || state_builds_type(ws, s, type))
			continue;
		if(start_state_construction(ws, s, n, type, true))
			--construction_points;
	}
}

void update_factory_construction(sys::state& ws) {
	// Must stay alive until the function returns, because the lists are in use throughout the
	// loop.
	scratch_use const hold(construction_running, "the computer players' factory step is not re-entrant");
	auto& c = ws.container;
	for(auto n : c.nation_range()) {
		if(!c.nation_is_valid(n) || c.nation.owned_province_count[n] == 0 || !c.nation.is_civilized.get(n) ||
			c.nation.is_player_controlled.get(n))
			continue;
		float const treasury = money_of(ws, n);
		// The treasury counts as income spread over a year. With a tax income of 100 and a
		// treasury of 36500 the daily income is 200, and a nation spending more than 100 on
		// construction is skipped.
		if(economy::estimate_construction_spending(ws, n) >
			construction_income_share * (economy::estimate_tax_income(ws, n) + treasury / 365.0f))
			continue;
		// The army comes first: with 10 recruitable regiments the bar is 7, so a nation with 6
		// active ones builds nothing and one with 8 goes on.
		if(recruited_share * double(c.nation.recruitable_regiments[n]) > double(c.nation.active_regiments[n]))
			continue;
		// A treasury of 1280000 gives 20 points, while anything below 576000 gives the minimum of
		// 8. The variable is local to the loop, so unspent points do not carry over to the next
		// month.
		int32_t points = std::max(8, whole(double(treasury / treasury_per_construction_point)));
		build_factories(ws, n, points);
		build_province_buildings(ws, n, points);
	}
}

} // namespace ai
