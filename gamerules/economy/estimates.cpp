// Read-only estimates of a nation's incomes and expenses and per-good totals, from what the last
// economy day left and the current sliders; for the budget windows and the computer players.
#include "gamerules/economy/budget.hpp"

#include "gamerules/economy/construction_internal.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gamerules/nations/nations.hpp"

#include <algorithm>
#include <vector>

namespace economy {

using namespace detail;

namespace {

// The estimated demand of the pops for a good: this / the needs scaling factor x the needs amounts x
// the sizes.
inline constexpr float estimated_needs_scale = 1.5f;
// The construction estimate counts a government upgrade of a factory with this share of the type's
// construction time (not the share that the construction demand takes).
inline constexpr float estimated_upgrade_time = 0.1f;

// The three strata's incomes before any tax rate; the reparations estimates take their share of
// this sum.
float incomes(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	return c.nation.total_poor_income[n] + c.nation.total_middle_income[n] + c.nation.total_rich_income[n];
}

// The good must both carry the overseas penalty flag and be available to this nation.
bool is_overseas_good(sys::state const& ws, dcon::nation_id n, dcon::commodity_id g) noexcept {
	return ws.container.commodity.overseas_penalty.get(g) && commodity_available(ws, n, g);
}

// Commodity sets store goods as raw bytes, one above the index, with 0 for an empty slot. With 48
// goods, 48 gives index 47 and 49 gives the null id, so a good returned from here can index the
// per-good columns.
dcon::commodity_id good_of(sys::state const& ws, uint8_t raw) noexcept {
	if(raw == 0 || raw > ws.container.commodity_size())
		return dcon::commodity_id{};
	return dcon::commodity_id(dcon::commodity_id::value_base_t(raw));
}

// Σ over the entries below x × t1 × t2 of e × sat × x × amount factor / time.
float missing_goods_value(sys::state const& ws, dcon::nation_id n, commodity_set const& cost,
	commodity_set const& purchased, float t1, float t2, float amount_factor, float time) noexcept {
	auto const& c = ws.container;
	float sum = 0.0f;
	for(uint32_t j = 0; j < commodity_set::set_size; ++j) {
		auto const g = good_of(ws, cost.commodity_type[j]);
		if(!g)
			continue;
		float const x = cost.commodity_amounts[j];
		// An entry counts at its full daily amount until its threshold is reached, not by what is
		// still missing. With x = 100, t1 = 1.2 and t2 = 1, having bought 119 still counts; at
		// price 2, satisfaction 0.5, amount factor 1.2 and 60 days it adds 2 × 0.5 × 100 × 1.2 /
		// 60 = 2. At 120 bought it adds nothing.
		if(purchased.commodity_amounts[j] < x * t1 * t2)
			sum += c.nation.effective_prices.get(n, g) * c.nation.demand_satisfaction.get(n, g) * x * amount_factor / time;
	}
	return sum;
}

// The cost of a demand column at the nation's effective prices, reduced to the share the market
// serves. Land and naval spending differ only in the column they pass.
float supply_spending(sys::state const& ws, dcon::nation_id n,
	dcon::array_property<float, dcon::nation_id, dcon::commodity_id, 2000> const& demand) noexcept {
	auto const& c = ws.container;
	uint32_t const goods = c.commodity_size();
	float sum = 0.0f;
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		sum += demand.get(n, g) * c.nation.effective_prices.get(n, g) * c.nation.demand_satisfaction.get(n, g);
	}
	return sum;
}

} // namespace

// Prices the whole gap to the target at the world price, not at the nation's effective price. A
// target of 50 with 30 in stock, price 2 and satisfaction 0.5 gives 20 × 2 × 0.5 = 20.
float estimate_stockpile_filling_spending(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	uint32_t const goods = c.commodity_size();
	float sum = 0.0f;
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		float const missing = c.nation.stockpile_targets.get(n, g) - c.nation.stockpiles.get(n, g);
		// A surplus must not offset another good's gap, and a good whose stockpile is being drawn
		// on is not being filled.
		if(missing > 0.0f && !c.nation.drawing_on_stockpiles.get(n, g))
			sum += missing * c.commodity.current_price[g] * c.nation.demand_satisfaction.get(n, g);
	}
	return sum;
}

// The same base amount is charged for each overseas good the nation can get, so the cost grows
// with the number of such goods and with their world prices.
float estimate_overseas_penalty_spending(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	float const pen = overseas_penalty_base(ws, n);
	if(pen <= 0.0f)
		return 0.0f;
	uint32_t const goods = c.commodity_size();
	float sum = 0.0f;
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		if(is_overseas_good(ws, n, g))
			sum += pen * c.commodity.current_price[g] * c.nation.demand_satisfaction.get(n, g);
	}
	return sum;
}

// The result is in units of the good, not money, and is not reduced by demand satisfaction.
float government_consumption(sys::state const& ws, dcon::nation_id n, dcon::commodity_id g) {
	auto const& c = ws.container;
	float amount = c.nation.army_demand.get(n, g) + c.nation.navy_demand.get(n, g) + c.nation.construction_demand.get(n, g);
	float const pen = overseas_penalty_base(ws, n);
	// Adds the same per-good amount that estimate_overseas_penalty_spending puts a price on.
	if(pen > 0.0f && is_overseas_good(ws, n, g))
		amount += pen;
	return amount;
}

// Scales each factory type's input amount by what the factory actually made: 3 units of output at
// 20 of the good each add 60. Input modifiers and shortages are not applied. The good must be a
// real one, since empty input slots read as the null id.
float estimate_factory_input_units(sys::state const& ws, dcon::nation_id n, dcon::commodity_id g) {
	auto const& c = ws.container;
	float sum = 0.0f;
	for(auto ownership : c.province_ownership_of_nation(n)) {
		for(auto fl : c.factory_location_of_province(dcon::province_id(ownership))) {
			auto const f = dcon::factory_id(fl);
			auto const& inputs = c.factory_type.inputs[c.factory.building_type[f]];
			float amount = 0.0f;
			for(uint32_t j = 0; j < commodity_set::set_size; ++j) {
				if(good_of(ws, inputs.commodity_type[j]) == g) {
					amount = inputs.commodity_amounts[j];
					// Only the first slot holding the good counts.
					break;
				}
			}
			sum += c.factory.actual_production[f] * amount;
		}
	}
	return sum;
}

// Adds the three baskets' needs per pop type, weighted by the type's size in the nation, without
// regard to what the pops can afford. With needs of 2, a size of 100000 and a scaling factor of
// 50000, the demand is 1.5 / 50000 × 200000 = 6.
float estimate_pop_demand(sys::state const& ws, dcon::nation_id n, dcon::commodity_id g) {
	auto const& c = ws.container;
	// A good the nation cannot get has no demand, whatever the pop types list as needs.
	if(!commodity_available(ws, n, g))
		return 0.0f;
	float sum = 0.0f;
	for(auto t : c.pop_type_range()) {
		float const needs = c.pop_type.life_needs.get(t, g) + c.pop_type.everyday_needs.get(t, g) +
			c.pop_type.luxury_needs.get(t, g);
		sum += needs * size_of(ws, n, t);
	}
	return estimated_needs_scale / ws.defines.zv_needs_scaling_factor * sum;
}

float estimate_gold_income(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	uint32_t const goods = c.commodity_size();
	float sum = 0.0f;
	for(auto ownership : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(ownership);
		for(uint32_t i = 1; i < goods; ++i) {
			auto const g = dcon::commodity_id::from_index(int32_t(i));
			// Only goods marked as money count; the output of other RGOs is sold and not turned
			// into cash here.
			if(c.commodity.money_rgo.get(g))
				sum += c.province.rgo_actual_production_per_good.get(p, g);
		}
	}
	return ws.defines.gold_to_cash_rate * sum;
}

// The three efficiency terms add up before the clamp: 0.1 + 0.2 + 0.5 collects 0.8 of the imports'
// value. A very poor administration still collects 0.01 of it, and no sum of bonuses collects more
// than the whole.
float estimate_tariff_income(sys::state const& ws, dcon::nation_id n) {
	float const efficiency = std::clamp(nations::national_modifier(ws, n, nmod::tariff_efficiency_modifier) +
		ws.defines.base_tariff_efficiency + ws.container.nation.administrative_efficiency[n], least_tariff_efficiency, 1.0f);
	return imports_value(ws, n) * efficiency;
}

// Uses the nation's present slider; the overload below takes a trial setting, so a caller can
// compare settings without changing the nation.
float estimate_social_spending(sys::state const& ws, dcon::nation_id n) {
	return estimate_social_spending(ws, n, int32_t(ws.container.nation.social_spending[n]));
}

float estimate_social_spending(sys::state const& ws, dcon::nation_id n, int32_t setting) {
	auto const& c = ws.container;
	float const k = ws.defines.zv_needs_scaling_factor;
	float const s = float(setting) * c.nation.administrative_efficiency[n] / 100.0f;
	float const pension = nations::national_modifier(ws, n, nmod::pension_level);
	float const benefit = nations::national_modifier(ws, n, nmod::unemployment_benefit);
	float sum = 0.0f;
	for(auto t : c.pop_type_range()) {
		uint8_t const income = c.pop_type.life_needs_income_type[t];
		// Types whose life needs are covered by income types 1 to 3 get neither payment here;
		// estimate_pop_payouts_by_income_type can count those needs.
		if(income >= 1 && income <= 3)
			continue;
		float const size = size_of(ws, n, t);
		float const scaled = size / k;
		// Written as a negated comparison so that a NaN size is skipped along with zero.
		if(!(scaled > 0.0f))
			continue;
		float const life = c.nation.life_needs_costs.get(n, t);
		// A size of 100000 with k = 50000 scales to 2; with s = 0.4, pension level 0.5 and life
		// needs cost 10 this adds 2 × 0.4 × 0.5 × 10 = 4.
		sum += scaled * s * pension * life;
		// The employed count is capped at the size, so the number of unemployed cannot go below
		// zero and reduce the total.
		if(c.pop_type.has_unemployment.get(t))
			sum += (size - std::min(size, employed_of(ws, n, t))) / k * s * benefit * life;
	}
	return sum;
}

// This is the full cost, with no budget slider applied. Each basket is tested on its own, so one
// pop type may add up to three costs for the same income type. A size of 200000 with a basket cost
// of 3 gives 200000 × 0.00005 × 3 = 30.
float estimate_pop_payouts_by_income_type(sys::state const& ws, dcon::nation_id n, int32_t income_type) {
	auto const& c = ws.container;
	float sum = 0.0f;
	for(auto t : c.pop_type_range()) {
		float const size = size_of(ws, n, t);
		if(!(size > 0.0f))
			continue;
		if(int32_t(c.pop_type.life_needs_income_type[t]) == income_type)
			sum += size * c.nation.life_needs_costs.get(n, t);
		if(int32_t(c.pop_type.everyday_needs_income_type[t]) == income_type)
			sum += size * c.nation.everyday_needs_costs.get(n, t);
		if(int32_t(c.pop_type.luxury_needs_income_type[t]) == income_type)
			sum += size * c.nation.luxury_needs_costs.get(n, t);
	}
	return pop_payment_scale * sum;
}

// Strata 1 is the middle and 2 the rich; any other value counts as the poor. No tax rate is
// applied, so the result is what a rate of 100% would bring in.
float estimate_tax_income_by_strata(sys::state const& ws, dcon::nation_id n, int32_t strata) {
	auto const& c = ws.container;
	float const income = strata == 1 ? c.nation.total_middle_income[n]
		: strata == 2                ? c.nation.total_rich_income[n]
									 : c.nation.total_poor_income[n];
	return nations::tax_efficiency(ws, n) * income;
}

// The rates are percentages. At efficiency 0.5, incomes of 1000, 500 and 200 taxed at 20, 40 and
// 50 give 0.5 × (200 + 200 + 100) = 250.
float estimate_tax_income(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	return nations::tax_efficiency(ws, n) *
		(float(c.nation.poor_tax[n]) * c.nation.total_poor_income[n] +
			float(c.nation.middle_tax[n]) * c.nation.total_middle_income[n] +
			float(c.nation.rich_tax[n]) * c.nation.total_rich_income[n]) /
		100.0f;
}

// The sum depends on the receiver's own maximum military costs, not on the payer's wealth, so each
// nation paying subsidies adds the same amount.
float estimate_war_subsidies_income(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	float sum = 0.0f;
	for(auto rel : c.unilateral_relationship_of_target(n))
		if(c.unilateral_relationship.war_subsidies.get(rel))
			sum += c.nation.maximum_military_costs[n] * ws.defines.warsubsidies_percent;
	return sum;
}

// The payer is the source of the relationship: its incomes, its tax efficiency and its end date
// count, not those of the receiving nation.
float estimate_reparations_income(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	float sum = 0.0f;
	for(auto rel : c.unilateral_relationship_of_target(n)) {
		auto const source = c.unilateral_relationship.source[rel];
		// Strict comparison: on the end date itself nothing is paid any more.
		if(c.unilateral_relationship.reparations.get(rel) && ws.current_date < c.nation.reparations_until[source])
			sum += incomes(ws, source) * nations::tax_efficiency(ws, source) * ws.defines.reparations_tax_hit;
	}
	return sum;
}

// Mirrors estimate_war_subsidies_income: each receiver's own military costs set what it is paid,
// so the amounts differ between receivers.
float estimate_war_subsidies_spending(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	float sum = 0.0f;
	for(auto rel : c.unilateral_relationship_of_source(n))
		if(c.unilateral_relationship.war_subsidies.get(rel))
			sum += c.nation.maximum_military_costs[c.unilateral_relationship.target[rel]] * ws.defines.warsubsidies_percent;
	return sum;
}

float estimate_reparations_spending(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	// The end date belongs to the payer and covers all its receivers, so one test before the loop
	// is enough.
	if(!(ws.current_date < c.nation.reparations_until[n]))
		return 0.0f;
	float sum = 0.0f;
	for(auto rel : c.unilateral_relationship_of_source(n))
		if(c.unilateral_relationship.reparations.get(rel))
			sum += incomes(ws, n) * nations::tax_efficiency(ws, n) * ws.defines.reparations_tax_hit;
	return sum;
}

float estimate_domestic_investment(sys::state const& ws, dcon::nation_id n) {
	return estimate_domestic_investment(ws, n, int32_t(ws.container.nation.domestic_investment_spending[n]));
}

// Pays the two owner types a share of their luxury needs: a cost of 4 for 50000 owners at a
// setting of 50 gives 200000 × 0.5 × 0.00005 = 5.
float estimate_domestic_investment(sys::state const& ws, dcon::nation_id n, int32_t setting) {
	auto const& c = ws.container;
	auto const& cd = ws.culture_definitions;
	float owners = 0.0f;
	// Either owner type may be undefined, and its null id must not be used to look up costs.
	if(cd.capitalists)
		owners += c.nation.luxury_needs_costs.get(n, cd.capitalists) * size_of(ws, n, cd.capitalists);
	if(cd.rgo_owner)
		owners += c.nation.luxury_needs_costs.get(n, cd.rgo_owner) * size_of(ws, n, cd.rgo_owner);
	return owners * float(setting) / 100.0f * pop_payment_scale;
}

// Takes army_demand as it stands; no budget slider is applied on this path.
float estimate_land_spending(sys::state const& ws, dcon::nation_id n) {
	return supply_spending(ws, n, ws.container.nation.army_demand);
}

float estimate_naval_spending(sys::state const& ws, dcon::nation_id n) {
	return supply_spending(ws, n, ws.container.nation.navy_demand);
}

namespace {

// Visits every construction the nation's construction spending pays for: its land units recruited
// in provinces it controls, the first ship of each province it owns and controls, and the province
// buildings and factories that are not pop projects (buildings in provinces it controls). Each with
// its goods, what it has bought, its type's build days, the share of them a factory upgrade takes
// (1 otherwise), the factor of its amounts (the factory cost modifier for factories, 1 otherwise)
// and whether it is a factory.
template<typename Visit>
void for_each_paid_construction(sys::state const& ws, dcon::nation_id n, Visit&& visit) {
	auto const& c = ws.container;
	for(auto lc : c.province_land_construction_of_nation(n)) {
		// A land unit has no province of its own here; it is found through the pop it is recruited
		// from.
		auto const p = c.pop_get_province(c.province_land_construction.pop[lc]);
		auto const* def = unit_definition_of(ws, c.province_land_construction.type[lc]);
		if(!def || c.province_control.nation[p] != n)
			continue;
		visit(def->build_cost, c.province_land_construction.purchased_goods[lc], build_days(def->build_time), 1.0f, 1.0f, false);
	}
	for(auto ownership : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(ownership);
		auto const list = c.province_naval_construction_of_province(p);
		// The emptiness test must come before list[0] is read below. Later ships in the same
		// province wait and cost nothing yet.
		if(c.province_control.nation[p] != n || list.empty())
			continue;
		auto const* def = unit_definition_of(ws, c.province_naval_construction.type[list[0]]);
		if(!def)
			continue;
		visit(def->build_cost, c.province_naval_construction.purchased_goods[list[0]], build_days(def->build_time), 1.0f, 1.0f,
			false);
	}
	auto const& buildings = ws.economy_definitions.building_definitions;
	for(auto bc : c.province_building_construction_of_nation(n)) {
		// The type is a raw index, so it is checked against the definitions before it is used.
		uint8_t const type = c.province_building_construction.type[bc];
		if(c.province_building_construction.is_pop_project.get(bc) || type >= buildings.size() ||
			c.province_control.nation[c.province_building_construction.province[bc]] != n)
			continue;
		visit(buildings[type].cost, c.province_building_construction.purchased_goods[bc], build_days(buildings[type].time), 1.0f,
			1.0f, false);
	}
	// A modifier of -0.2 gives a factor of 0.8 on the goods of each factory.
	float const factory_cost = 1.0f + nations::national_modifier(ws, n, nmod::factory_cost);
	for(auto sc : c.state_building_construction_of_nation(n)) {
		auto const type = c.state_building_construction.type[sc];
		if(c.state_building_construction.is_pop_project.get(sc) || !type)
			continue;
		visit(c.factory_type.construction_costs[type], c.state_building_construction.purchased_goods[sc],
			build_days(c.factory_type.construction_time[type]),
			c.state_building_construction.is_upgrade.get(sc) ? estimated_upgrade_time : 1.0f, factory_cost, true);
	}
}

} // namespace

// Sums one day's purchases for each paid construction, with its goods spread evenly over its build
// time.
float estimate_construction_spending(sys::state const& ws, dcon::nation_id n) {
	float const b = admin_factor(ws, n);
	float const fu = build_time_factor(ws);
	float const ff = factory_build_time_factor(ws);
	float sum = 0.0f;
	for_each_paid_construction(ws, n,
		[&](commodity_set const& cost, commodity_set const& purchased, float days, float share, float f, bool factory) {
			// A factory's threshold takes both its cost modifier and the administration factor,
			// while its daily amount takes the modifier only; other constructions use the
			// administration factor for both. An upgrade's shorter time raises its daily cost: 100
			// days at a share of 0.1 spread the goods over 10 days when ff is 1.
			sum += factory ? missing_goods_value(ws, n, cost, purchased, f, b, f, ff * days * share)
										 : missing_goods_value(ws, n, cost, purchased, b, 1.0f, b, fu * days);
		});
	return sum;
}

// Gives units per good, by commodity index, and replaces whatever the vector held. It shares its
// visitor with estimate_construction_spending, so both count the same constructions.
void construction_goods_per_day(sys::state const& ws, dcon::nation_id n, std::vector<float>& amounts) {
	auto const& c = ws.container;
	amounts.assign(c.commodity_size(), 0.0f);
	float const h = admin_factor(ws, n);
	for_each_paid_construction(ws, n,
		[&](commodity_set const& cost, commodity_set const& purchased, float days, float share, float f, bool) {
			// Only the type's days and the upgrade share set the time here; the build time factors
			// are not applied.
			float const t = days * share;
			for(uint32_t j = 0; j < commodity_set::set_size; ++j) {
				auto const g = good_of(ws, cost.commodity_type[j]);
				// The first empty slot ends the list.
				if(!g)
					break;
				float const a = cost.commodity_amounts[j];
				// Goods already bought up to the administration factor's threshold drop out.
				// Otherwise 100 units with f = 1, satisfaction 0.5 and 50 days add 1 a day.
				if(purchased.commodity_amounts[j] < a * h)
					amounts[size_t(g.index())] += a * f * c.nation.demand_satisfaction.get(n, g) / t;
			}
		});
}

} // namespace economy
