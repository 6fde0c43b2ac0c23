// Constructions collecting their goods: the daily demand of government constructions and of pop
// projects, the hand-out of the goods bought after the market cleared, and the progress shown.
#include "gamerules/economy/budget.hpp"

#include "gamerules/economy/construction_internal.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"

#include <algorithm>
#include <cstring>

namespace economy {

using namespace detail;

namespace {

// The time factors fall with the date D as numerator / (sqrt(time_date_scale x D + time_date_base) +
// offset) + floor: for units and province buildings with the unit constants, for factories with the
// factory ones (these two float constants, not 2.25 and 15).
inline constexpr float time_date_scale = 0.01f;
// Keeps the value under the root positive at date 0, so the factors start from a finite maximum
// there.
inline constexpr float time_date_base = 2.0f;
inline constexpr float unit_time_numerator = 11.25f;
inline constexpr float unit_time_offset = 7.5f;
// The factor sinks towards this value as the date grows, so late unit and building times approach
// half of the defined days.
inline constexpr float unit_time_floor = 0.5f;
inline constexpr float factory_time_numerator = 2.2499993f;
inline constexpr float factory_time_offset = 14.999998f;
inline constexpr float factory_time_floor = 0.75f;
// A government construction that upgrades a factory takes this share of the type's construction time.
inline constexpr float government_upgrade_time = 0.5f;
// A pop project that upgrades a factory takes this share of it.
inline constexpr float pop_project_upgrade_time = 0.1f;

using nation_goods = dcon::array_property<float, dcon::nation_id, dcon::commodity_id, 2000>;

// Clears one good at a time, since the values of all nations for a good lie side by side. Goods
// are counted by raw id from 1, and the + 1 steps over the slot in front of the first nation. The
// populate functions only add to the column, so without this yesterday's figures would stay in the
// demand.
void zero_nation_goods(sys::state& ws, nation_goods& column) {
	uint32_t const goods = ws.container.commodity_size();
	uint32_t const nations = ws.container.nation_size();
	for(uint32_t k = 1; k <= goods; ++k)
		std::memset(static_cast<void*>(column.values(k) + 1), 0, size_t(nations) * sizeof(float));
}

// Raw ids are one-based: with 48 goods, 1 to 48 are valid, while 0 (an empty cost entry) and 49
// give the null id. Both goods loops below test for that and skip the entry.
dcon::commodity_id good_of(sys::state const& ws, uint8_t raw) noexcept {
	if(raw == 0 || raw > ws.container.commodity_size())
		return dcon::commodity_id{};
	return dcon::commodity_id(dcon::commodity_id::value_base_t(raw));
}

// Adds threshold / time of every cost entry still below its threshold to the nation's demand.
void add_missing_goods(sys::state const& ws, nation_goods& demand, dcon::nation_id n, commodity_set const& cost,
	commodity_set const& purchased, float threshold_factor, float time) {
	for(uint32_t j = 0; j < commodity_set::set_size; ++j) {
		auto const g = good_of(ws, cost.commodity_type[j]);
		if(!g)
			continue;
		float const threshold = threshold_factor * cost.commodity_amounts[j];
		// The entry asks for a full day's share until it reaches the threshold, not for the
		// remainder. With an amount of 100, a factor of 1.5 and a time of 50, the threshold is 150
		// and the demand 3 a day, even when 149 are already there. At exactly 150 it asks for
		// nothing. The time is a divisor, so it must not be zero.
		if(purchased.commodity_amounts[j] < threshold)
			demand.get(n, g) += threshold / time;
	}
}

// The construction takes what it still needs of today's bought goods, one day's share per entry.
void take_goods(sys::state& ws, nation_goods& bought, dcon::nation_id n, commodity_set const& cost,
	commodity_set& purchased, float threshold_factor, float time) {
	for(uint32_t j = 0; j < commodity_set::set_size; ++j) {
		auto const g = good_of(ws, cost.commodity_type[j]);
		if(!g)
			continue;
		float const x = cost.commodity_amounts[j];
		if(!(purchased.commodity_amounts[j] < threshold_factor * x))
			continue;
		// A reference into the nation's pool: what one construction takes is gone for those
		// visited after it, so the order of the caller's walks decides who is served when goods
		// are short.
		float& left = bought.get(n, g);
		// The share is the plain amount over the time; the threshold factor only decides above
		// whether the entry still takes. With an amount of 100, a time of 50 and 1.2 left, the
		// share of 2 is cut to 1.2 and the pool ends at 0. The share is not cut to the remainder,
		// so a last take can carry the entry past its threshold.
		float const take = std::min(std::max(x / time, 0.0f), left);
		purchased.commodity_amounts[j] += take;
		left -= take;
	}
}

// The result points into the unit's definition and is null when the type has none. In that case
// days keeps the caller's value, so callers test the pointer before they use either.
commodity_set const* unit_cost(sys::state const& ws, dcon::unit_type_id t, float& days) noexcept {
	auto const* def = unit_definition_of(ws, t);
	if(!def)
		return nullptr;
	days = build_days(def->build_time);
	return &def->build_cost;
}

// The progress of purchased goods towards f times the cost.
float progress_of(commodity_set const& cost, commodity_set const& purchased, float f) noexcept {
	float got = 0.0f;
	float total = 0.0f;
	for(uint32_t j = 0; j < commodity_set::set_size; ++j) {
		float const need = f * cost.commodity_amounts[j];
		// Each good counts only up to its own need, so a surplus of one cannot hide a shortage of
		// another. With needs of 10 and 30 and 15 bought of each, this gives (10 + 15) / 40 =
		// 0.625, not 0.75.
		got += std::clamp(purchased.commodity_amounts[j], 0.0f, std::max(need, 0.0f));
		total += need;
	}
	// A cost without any amounts shows no progress instead of dividing by zero.
	return total > 0.0f ? got / total : 0.0f;
}

// Land constructions hang on pops, not on provinces, so the province's pops are walked until one
// has a construction. Only that one receives goods in the hand-out; others in the same province
// wait.
dcon::province_land_construction_id first_land_construction(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	for(auto pop : c.pop_location_of_province(p)) {
		auto const list = c.province_land_construction_of_pop(dcon::pop_id(pop));
		if(!list.empty())
			return list[0];
	}
	return dcon::province_land_construction_id{};
}

} // namespace

float build_time_factor(sys::state const& ws) noexcept {
	float const d = float(ws.current_date.to_raw_value());
	// At date 0 this is about 11.25 / (1.41 + 7.5) + 0.5 = 1.76, and at date 10000 about 11.25 /
	// (10.1 + 7.5) + 0.5 = 1.14. The result multiplies the defined days.
	return unit_time_numerator / (fast_sqrt(time_date_scale * d + time_date_base) + unit_time_offset) + unit_time_floor;
}

float factory_build_time_factor(sys::state const& ws) noexcept {
	float const d = float(ws.current_date.to_raw_value());
	// Much flatter than the unit factor: about 0.89 at date 0 and 0.84 at date 10000, so factories
	// take less than their defined days throughout.
	return factory_time_numerator / (fast_sqrt(time_date_scale * d + time_date_base) + factory_time_offset) + factory_time_floor;
}

// Rebuilds the whole column for all nations from the constructions as they stand.
// buy_construction_goods later overwrites the same column with the goods bought, so this has to
// run again before each new round of buying.
void populate_construction_demand(sys::state& ws) {
	auto& c = ws.container;
	auto& demand = c.nation.construction_demand;
	zero_nation_goods(ws, demand);
	float const fu = build_time_factor(ws);
	float const ff = factory_build_time_factor(ws);

	for(auto lc : c.province_land_construction_range()) {
		auto const p = c.pop_get_province(c.province_land_construction.pop[lc]);
		auto const owner = c.province_ownership.nation[p];
		// The demand goes to the province's owner, and an occupied province asks for nothing. The
		// hand-out makes the same test, so such a construction pauses with its purchased goods
		// kept.
		if(!owner || c.province_control.nation[p] != owner)
			continue;
		float days = 1.0f;
		auto const* cost = unit_cost(ws, c.province_land_construction.type[lc], days);
		if(cost)
			add_missing_goods(ws, demand, owner, *cost, c.province_land_construction.purchased_goods[lc],
				admin_factor(ws, owner), fu * days);
	}

	for(uint32_t i = 0; i < provinces::land_province_count(ws); ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		auto const owner = c.province_ownership.nation[p];
		auto const list = c.province_naval_construction_of_province(p);
		if(!owner || c.province_control.nation[p] != owner || list.empty())
			continue;
		// Only the first naval construction of a province asks for goods. It is also the one that
		// the hand-out serves and that resolve_naval_construction completes.
		auto const nc = list[0];
		float days = 1.0f;
		auto const* cost = unit_cost(ws, c.province_naval_construction.type[nc], days);
		if(cost)
			add_missing_goods(ws, demand, owner, *cost, c.province_naval_construction.purchased_goods[nc],
				admin_factor(ws, owner), fu * days);
	}

	auto const& buildings = ws.economy_definitions.building_definitions;
	for(auto bc : c.province_building_construction_range()) {
		if(c.province_building_construction.is_pop_project.get(bc))
			continue;
		auto const p = c.province_building_construction.province[bc];
		auto const n = c.province_building_construction.nation[bc];
		uint8_t const type = c.province_building_construction.type[bc];
		// The type indexes the definitions, so it is checked first. The demand falls on the nation
		// that builds, which need not be the owner; control is therefore compared with the owner
		// and not with n.
		if(!n || type >= buildings.size() || c.province_control.nation[p] != c.province_ownership.nation[p])
			continue;
		auto const& def = buildings[type];
		add_missing_goods(ws, demand, n, def.cost, c.province_building_construction.purchased_goods[bc],
			admin_factor(ws, n), fu * build_days(def.time));
	}

	for(auto sc : c.state_building_construction_range()) {
		if(c.state_building_construction.is_pop_project.get(sc))
			continue;
		auto const n = c.state_building_construction.nation[sc];
		auto const type = c.state_building_construction.type[sc];
		if(!n || !type)
			continue;
		// The modifier is an offset from the full price: -0.1 gives 0.9. It scales the threshold
		// and thereby the daily demand, but not the time.
		float const factory_cost = 1.0f + nations::national_modifier(ws, n, nmod::factory_cost);
		// A shorter time spreads the same threshold over fewer days: at half the time an upgrade
		// asks for twice as much a day.
		float const time = ff * build_days(c.factory_type.construction_time[type]) *
			(c.state_building_construction.is_upgrade.get(sc) ? government_upgrade_time : 1.0f);
		add_missing_goods(ws, demand, n, c.factory_type.construction_costs[type],
			c.state_building_construction.purchased_goods[sc], factory_cost * admin_factor(ws, n), time);
	}
}

// The counterpart for pop projects, kept in a column of its own because it is paid from private
// investment and scaled by another share in buy_construction_goods. The admin factor plays no part
// in these thresholds.
void populate_private_construction_demand(sys::state& ws) {
	auto& c = ws.container;
	auto& demand = c.nation.private_construction_demand;
	zero_nation_goods(ws, demand);
	float const fu = build_time_factor(ws);
	float const ff = factory_build_time_factor(ws);

	auto const& buildings = ws.economy_definitions.building_definitions;
	for(auto bc : c.province_building_construction_range()) {
		if(!c.province_building_construction.is_pop_project.get(bc))
			continue;
		auto const p = c.province_building_construction.province[bc];
		auto const n = c.province_building_construction.nation[bc];
		uint8_t const type = c.province_building_construction.type[bc];
		// Stricter than the government pass: the nation of the project must itself control the
		// province.
		if(!n || type >= buildings.size() || c.province_control.nation[p] != n)
			continue;
		auto const& def = buildings[type];
		add_missing_goods(ws, demand, n, def.cost, c.province_building_construction.purchased_goods[bc], 1.0f,
			fu * build_days(def.time));
	}

	for(auto sc : c.state_building_construction_range()) {
		if(!c.state_building_construction.is_pop_project.get(sc))
			continue;
		auto const n = c.state_building_construction.nation[sc];
		auto const type = c.state_building_construction.type[sc];
		if(!n || !type)
			continue;
		// The lower bound keeps strong modifiers from pushing the threshold, and with it the
		// demand, down to nothing or below.
		float const owner_cost = std::max(nations::national_modifier(ws, n, nmod::factory_owner_cost), least_factory_owner_cost);
		float const factory_cost = 1.0f + nations::national_modifier(ws, n, nmod::factory_cost);
		float const time = ff * build_days(c.factory_type.construction_time[type]) *
			(c.state_building_construction.is_upgrade.get(sc) ? pop_project_upgrade_time : 1.0f);
		add_missing_goods(ws, demand, n, c.factory_type.construction_costs[type],
			c.state_building_construction.purchased_goods[sc], owner_cost * factory_cost, time);
	}
}

// Fills one byte per province, 1 where a pop with a land construction lives, for
// buy_construction_goods to skip the walk over pops elsewhere. The marks are a snapshot: if a
// construction is added or such a pop moves afterwards, a stale 0 would make the hand-out pass
// over it.
void find_land_construction_provinces(sys::state const& ws, std::vector<uint8_t>& marks) {
	auto const& c = ws.container;
	marks.assign(c.province_size(), 0);
	for(auto lc : c.province_land_construction_range()) {
		auto const p = c.pop_get_province(c.province_land_construction.pop[lc]);
		// A pop without a province has no valid index to mark.
		if(p)
			marks[size_t(p.index())] = 1;
	}
}

void buy_construction_goods(sys::state& ws, dcon::nation_id n) {
	buy_construction_goods(ws, n, {});
}

// Works in two steps on the same columns: first the demand is turned in place into the goods
// really bought, then the constructions draw these down. It therefore needs freshly populated
// demand and the market's satisfaction, and a second call on the same demand would scale it again.
void buy_construction_goods(sys::state& ws, dcon::nation_id n, std::span<uint8_t const> land_construction_provinces) {
	auto& c = ws.container;
	// Without marks every province's pops are walked.
	bool const marked = !land_construction_provinces.empty();
	uint32_t const goods = c.commodity_size();
	// The spending setting is a percentage: a setting of 50 at a spending level of 0.8 gives a
	// rate of 0.4.
	float const rate = float(c.nation.construction_spending[n]) * c.nation.spending_level[n] / 100.0f;
	float const private_share = c.nation.private_investment_effective_fraction[n];
	auto& government = c.nation.construction_demand;
	auto& pops = c.nation.private_construction_demand;

	float refund = 0.0f;
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		float const sat = c.nation.demand_satisfaction.get(n, g);
		float& wanted = government.get(n, g);
		// Credits the part the market could not deliver. With 10 wanted, a rate of 0.5, a
		// satisfaction of 0.6 and a price of 2, that is 10 x 0.5 x 0.4 x 2 = 4 in money, and 3
		// units remain to hand out. This must come before the next line, which overwrites the
		// wanted amount. Private demand gets no such refund here.
		refund += wanted * rate * (1.0f - sat) * c.nation.effective_prices.get(n, g);
		wanted = sat * rate * wanted;
		float& private_wanted = pops.get(n, g);
		private_wanted = sat * private_share * private_wanted;
	}
	treasury(ws, n) += refund;

	float const a = admin_factor(ws, n);
	float const fu = build_time_factor(ws);
	float const ff = factory_build_time_factor(ws);

	for(auto ownership : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(ownership);
		if(c.province_control.nation[p] != n)
			continue;
		// A province beyond the end of the marks counts as possibly holding a construction, so a
		// short span costs time but skips nothing.
		bool const may_hold = !marked || size_t(p.index()) >= land_construction_provinces.size() ||
			land_construction_provinces[size_t(p.index())] != 0;
		if(auto const lc = may_hold ? first_land_construction(ws, p) : dcon::province_land_construction_id{}; lc) {
			float days = 1.0f;
			if(auto const* cost = unit_cost(ws, c.province_land_construction.type[lc], days); cost)
				take_goods(ws, government, n, *cost, c.province_land_construction.purchased_goods[lc], a, fu * days);
		}
		if(auto const list = c.province_naval_construction_of_province(p); !list.empty()) {
			auto const nc = list[0];
			float days = 1.0f;
			if(auto const* cost = unit_cost(ws, c.province_naval_construction.type[nc], days); cost)
				take_goods(ws, government, n, *cost, c.province_naval_construction.purchased_goods[nc], a, fu * days);
		}
	}

	auto const& buildings = ws.economy_definitions.building_definitions;
	// Government constructions and pop projects come mixed in this list; the flag picks the pool,
	// so neither kind can use up the other's goods.
	for(auto bc : c.province_building_construction_of_nation(n)) {
		auto const p = c.province_building_construction.province[bc];
		uint8_t const type = c.province_building_construction.type[bc];
		if(type >= buildings.size() || c.province_control.nation[p] != c.province_ownership.nation[p])
			continue;
		auto const& def = buildings[type];
		bool const pop_project = c.province_building_construction.is_pop_project.get(bc);
		take_goods(ws, pop_project ? pops : government, n, def.cost, c.province_building_construction.purchased_goods[bc],
			a, fu * build_days(def.time));
	}

	float const factory_cost = 1.0f + nations::national_modifier(ws, n, nmod::factory_cost);
	// Worked out once for the nation and applied to pop projects only, with the same lower bound
	// as in their demand.
	float const owner_cost = std::max(nations::national_modifier(ws, n, nmod::factory_owner_cost), least_factory_owner_cost);
	for(auto sc : c.state_building_construction_of_nation(n)) {
		auto const type = c.state_building_construction.type[sc];
		if(!type)
			continue;
		bool const pop_project = c.state_building_construction.is_pop_project.get(sc);
		float const time = ff * build_days(c.factory_type.construction_time[type]) *
			(c.state_building_construction.is_upgrade.get(sc) ? pop_project_upgrade_time : 1.0f);
		take_goods(ws, pop_project ? pops : government, n, c.factory_type.construction_costs[type],
			c.state_building_construction.purchased_goods[sc], factory_cost * (pop_project ? owner_cost : 1.0f) * a, time);
	}
}

// Reports the first construction of this type in the province. The true in the result tells one
// with nothing bought yet from none at all.
construction_progress province_building_construction_progress(sys::state const& ws, dcon::province_id p,
	province_building_type type) noexcept {
	auto const& c = ws.container;
	auto const& buildings = ws.economy_definitions.building_definitions;
	for(auto bc : c.province_building_construction_of_province(p)) {
		if(c.province_building_construction.type[bc] != uint8_t(type))
			continue;
		float const f = c.province_building_construction.is_pop_project.get(bc)
			? 1.0f
			: admin_factor(ws, c.province_ownership.nation[p]);
		return {progress_of(buildings[size_t(type)].cost, c.province_building_construction.purchased_goods[bc], f), true};
	}
	return {};
}

// Adds up all goods before dividing, without the limit per good that progress_of has: needs of 10
// and 30 with 15 bought of each give 30 / 40 = 0.75. Goods taken past a threshold count too, so
// the result can exceed 1.
float state_building_construction_progress(sys::state const& ws, dcon::state_building_construction_id sc) noexcept {
	auto const& c = ws.container;
	auto const type = c.state_building_construction.type[sc];
	if(!type)
		return 0.0f;
	// The same factor that resolve_state_building_constructions uses for its completeness test.
	float const f = state_building_cost_factor(ws, sc);
	auto const& cost = c.factory_type.construction_costs[type];
	auto const& bought = c.state_building_construction.purchased_goods[sc];
	float needed = 0.0f;
	float paid = 0.0f;
	for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
		needed += f * cost.commodity_amounts[i];
		paid += bought.commodity_amounts[i];
	}
	return needed > 0.0f ? paid / needed : 0.0f;
}

float province_land_construction_progress(sys::state const& ws, dcon::province_land_construction_id lc) noexcept {
	auto const& c = ws.container;
	float days = 1.0f;
	auto const* cost = unit_cost(ws, c.province_land_construction.type[lc], days);
	if(!cost)
		return 0.0f;
	// Uses the admin factor of the construction's own nation, as the completeness test does, so
	// the display fills up as the regiment becomes ready. The days are not needed here; unit_cost
	// just has to write them somewhere.
	return progress_of(*cost, c.province_land_construction.purchased_goods[lc],
		admin_factor(ws, c.province_land_construction.nation[lc]));
}

float province_naval_construction_progress(sys::state const& ws, dcon::province_naval_construction_id nc) noexcept {
	auto const& c = ws.container;
	float days = 1.0f;
	auto const* cost = unit_cost(ws, c.province_naval_construction.type[nc], days);
	if(!cost)
		return 0.0f;
	// Here too the factor matches the one in resolve_naval_construction. A change to one of them
	// has to be made in both, or the progress shown and the completion drift apart.
	return progress_of(*cost, c.province_naval_construction.purchased_goods[nc],
		admin_factor(ws, c.province_naval_construction.nation[nc]));
}

} // namespace economy
