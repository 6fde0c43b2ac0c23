// The government's budget: army and navy supply demand, the day's spending and its payment, the
// government's demand in the market, refunds of goods the market did not supply, war subsidies and
// reparations, and the bounds of the budget sliders.
#include "gamerules/economy/budget.hpp"

#include "gamerules/economy/construction_internal.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "text/lines.hpp"

#include <algorithm>
#include <cstring>

namespace economy {

using namespace detail;
using production_detail::add_category_demand;

namespace {

// A unit's supply wants count 1 + the nation's supply consumption modifier, at least this.
inline constexpr float least_supply_consumption_factor = 0.01f;

// Zeroes one commodity-keyed float array of every nation slot (the null row stays zero).
void zero_nation_goods(sys::state& ws, dcon::array_property<float, dcon::nation_id, dcon::commodity_id, 2000>& column) {
	// Here k is an id value, hence 1 to goods inclusive, unlike the index loops elsewhere. The + 1
	// steps over the null nation's row, and slots without a living nation are cleared too.
	uint32_t const goods = ws.container.commodity_size();
	uint32_t const nations = ws.container.nation_size();
	for(uint32_t k = 1; k <= goods; ++k)
		std::memset(static_cast<void*>(column.values(k) + 1), 0, size_t(nations) * sizeof(float));
}

// Adds one unit's supply wants for nation n into the demand column.
void add_supply_demand(sys::state& ws, dcon::array_property<float, dcon::nation_id, dcon::commodity_id, 2000>& demand,
	dcon::nation_id n, dcon::unit_type_id type) {
	// A type without a definition, or beyond the nation's unit stats, adds nothing.
	auto const* def = unit_definition_of(ws, type);
	if(!def || type.value > ws.container.nation.unit_stats.key_count())
		return;
	float const stat = ws.container.nation.unit_stats.get(n, type).supply_consumption;
	// A modifier of -0.25 gives 0.75, so a unit with stat 1 and a cost of 2 wants 1.5 of the good.
	// The floor keeps a modifier of -1 or less from making the wants zero or negative.
	float const factor = std::max(1.0f + nations::national_modifier(ws, n, nmod::supply_consumption), least_supply_consumption_factor);
	uint32_t const goods = ws.container.commodity_size();
	auto const& cost = def->supply_cost;
	// The first zero type ends the cost list, while an id beyond the world's goods is merely
	// skipped.
	for(uint32_t i = 0; i < commodity_set::set_size && cost.commodity_type[i] != 0; ++i) {
		if(cost.commodity_type[i] > goods)
			continue;
		auto const g = dcon::commodity_id(dcon::commodity_id::value_base_t(cost.commodity_type[i]));
		demand.get(n, g) += stat * cost.commodity_amounts[i] * factor;
	}
}

float slider(int8_t v) noexcept {
	// The value stays in percent; callers divide by 100.
	return float(v);
}

// Bounds one slider by its modifier pair, as the taxes are bounded: an upper bound below 1 means 100.
int8_t bound_percentage(sys::state const& ws, dcon::nation_id n, int8_t value, nmod lo_mod, nmod hi_mod) {
	// Modifiers are fractions and sliders whole percents: bounds of 0.25 and 0.5 become 25 and 50,
	// and a slider at 70 drops to 50.
	int64_t const lo = saturate(nations::national_modifier(ws, n, lo_mod) * 100.0f, INT32_MIN, INT32_MAX);
	int64_t hi = saturate(nations::national_modifier(ws, n, hi_mod) * 100.0f, INT32_MIN, INT32_MAX);
	if(hi < 1)
		hi = 100;
	// The lower bound wins when the two cross, which also meets std::clamp's requirement that lo
	// is not above hi. The last clamp to 0..100 makes the narrowing to int8_t lossless.
	hi = std::max(lo, hi);
	int64_t const v = std::clamp(std::clamp(int64_t(value), lo, hi), int64_t(0), int64_t(100));
	return int8_t(v);
}

} // namespace

void populate_army_demand(sys::state& ws) {
	auto& c = ws.container;
	// The column is a running sum over units, so it has to start from zero on each rebuild.
	zero_nation_goods(ws, c.nation.army_demand);
	for(auto r : c.regiment_range()) {
		if(!c.regiment_is_valid(r))
			continue;
		auto const type = c.regiment.type[r];
		auto const a = c.regiment_get_army(r);
		auto const n = c.army_control.controller[a];
		// A regiment without a type, an army or a controlling nation wants no supplies. The land
		// spending slider is not applied here; full_spending_cost and add_government_demand apply
		// it.
		if(!type || !a || !n)
			continue;
		add_supply_demand(ws, c.nation.army_demand, n, type);
	}
}

void populate_navy_demand(sys::state& ws) {
	auto& c = ws.container;
	zero_nation_goods(ws, c.nation.navy_demand);
	for(auto s : c.ship_range()) {
		if(!c.ship_is_valid(s))
			continue;
		auto const type = c.ship.type[s];
		auto const v = c.ship_get_navy(s);
		auto const n = c.navy_get_controller(v);
		// As for regiments, supplies are charged to the nation that controls the unit's navy, and
		// ships lacking a type, navy or controller are passed over.
		if(!type || !v || !n)
			continue;
		add_supply_demand(ws, c.nation.navy_demand, n, type);
	}
}

// The goods terms mirror those of add_government_demand at a paid share of 1. A change to a
// condition or slider in one has to be made in the other, or the treasury pays for different goods
// than the market is asked for.
float full_spending_cost(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	auto const& e = c.nation.effective_prices;
	uint32_t const goods = c.commodity_size();
	float const land = slider(c.nation.land_spending[n]);
	float const naval = slider(c.nation.naval_spending[n]);
	float const construction = slider(c.nation.construction_spending[n]);

	float military = 0.0f;
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		military += land / 100.0f * c.nation.army_demand.get(n, g) * e.get(n, g) +
			naval / 100.0f * c.nation.navy_demand.get(n, g) * e.get(n, g);
	}
	// The land and naval sliders are already in this figure, the paid share is not.
	// pay_war_subsidies_and_reparations bases subsidies on it, so it must be up to date before
	// that runs.
	c.nation.maximum_military_costs[n] = military;

	float total = military;
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		total += construction / 100.0f * c.nation.construction_demand.get(n, g) * e.get(n, g);
	}
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		float const missing = c.nation.stockpile_targets.get(n, g) - c.nation.stockpiles.get(n, g);
		// A stockpile costs money only while it is below target and not being drawn on; a surplus
		// earns nothing back.
		if(missing > 0.0f && !c.nation.drawing_on_stockpiles.get(n, g))
			total += missing * e.get(n, g);
	}
	float const pen = overseas_penalty_base(ws, n);
	if(pen > 0.0f) {
		float const overseas = slider(c.nation.overseas_spending[n]);
		for(uint32_t i = 1; i < goods; ++i) {
			auto const g = dcon::commodity_id::from_index(int32_t(i));
			// Each available good marked for the penalty is bought in the same amount, `pen`. With
			// pen 2, a price of 3 and the slider at 50, that good costs 2 x 3 x 50 / 100 = 3.
			if(c.commodity.overseas_penalty.get(g) && commodity_available(ws, n, g))
				total += pen * e.get(n, g) * overseas / 100.0f;
		}
	}

	// Payouts to pops, per pop type from the nation's sums and its needs costs.
	auto const& cd = ws.culture_definitions;
	float const investment = slider(c.nation.domestic_investment_spending[n]);
	float payouts = 0.0f;
	{
		float owners = 0.0f;
		if(cd.rgo_owner)
			owners += c.nation.luxury_needs_costs.get(n, cd.rgo_owner) * size_of(ws, n, cd.rgo_owner);
		if(cd.capitalists)
			owners += c.nation.luxury_needs_costs.get(n, cd.capitalists) * size_of(ws, n, cd.capitalists);
		payouts += owners * investment / 100.0f;
	}
	// Indexed directly by a need's income type: 1 is administrative, 2 military and 3 education
	// spending. Entry 0 is filler, and the range tests below keep other values from reading
	// outside the array.
	float const rate_by_income[4] = {0.0f, slider(c.nation.administrative_spending[n]),
		slider(c.nation.military_spending[n]), slider(c.nation.education_spending[n])};
	float const social = slider(c.nation.social_spending[n]);
	float const efficiency = c.nation.administrative_efficiency[n];
	float const pension = nations::national_modifier(ws, n, nmod::pension_level);
	float const benefit = nations::national_modifier(ws, n, nmod::unemployment_benefit);
	for(auto t : c.pop_type_range()) {
		float const size = size_of(ws, n, t);
		if(!(size > 0.0f))
			continue;
		float const life = c.nation.life_needs_costs.get(n, t);
		uint8_t const life_type = c.pop_type.life_needs_income_type[t];
		uint8_t const everyday_type = c.pop_type.everyday_needs_income_type[t];
		uint8_t const luxury_type = c.pop_type.luxury_needs_income_type[t];
		if(life_type >= 1 && life_type <= 3)
			payouts += size * rate_by_income[life_type] / 100.0f * life;
		if(everyday_type >= 1 && everyday_type <= 3)
			payouts += size * rate_by_income[everyday_type] / 100.0f * c.nation.everyday_needs_costs.get(n, t);
		if(luxury_type >= 1 && luxury_type <= 3)
			payouts += size * rate_by_income[luxury_type] / 100.0f * c.nation.luxury_needs_costs.get(n, t);
		// Pops whose life needs are not met by one of the three salaries fall under social
		// spending. For size 1000, slider 50, efficiency 0.8, pension 0.5 and life costs 0.01 the
		// pension is 1000 x 50 x 0.8 / 100 x 0.5 x 0.01 = 2, before the final scale.
		if(life_type < 1 || life_type > 3) {
			payouts += size * social * efficiency / 100.0f * pension * life;
			if(c.pop_type.has_unemployment.get(t)) {
				// Capping the employed at the pop type's size keeps the idle count from going
				// negative.
				float const idle = size - std::min(size, employed_of(ws, n, t));
				payouts += idle * social * efficiency / 100.0f * benefit * life;
			}
		}
	}
	// The scale applies to the payouts alone, not to the goods.
	return total + pop_payment_scale * payouts;
}

float pay_government_spending(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	float const cost = full_spending_cost(ws, n) + interest_payment(ws, n);
	float paid = 1.0f;
	if(can_take_loans(ws, n)) {
		// A nation that may borrow pays in full, and its treasury may go below zero.
		treasury(ws, n) -= cost;
	} else {
		float const available = std::max(treasury(ws, n), 0.0f);
		// A treasury of 30 against a cost of 120 pays a share of 0.25. The test for zero cost
		// avoids 0 / 0, and a nation already in debt that cannot borrow pays a share of 0 for any
		// positive cost.
		paid = (cost == 0.0f || cost <= available) ? 1.0f : available / cost;
		// Rounding in paid x cost could slightly exceed what is there; the minimum keeps the
		// treasury from slipping below zero.
		treasury(ws, n) -= std::min(paid * cost, available);
	}
	// Stored because update_effective_spending_and_refunds needs the same share once the market
	// has cleared.
	c.nation.spending_level[n] = paid;
	return paid;
}

void add_government_demand(sys::state& ws, dcon::nation_id n, float paid_fraction, float private_fraction) {
	auto& c = ws.container;
	uint32_t const goods = c.commodity_size();
	float const u = paid_fraction;
	float const land = slider(c.nation.land_spending[n]);
	float const naval = slider(c.nation.naval_spending[n]);
	float const construction = slider(c.nation.construction_spending[n]);
	float const overseas = slider(c.nation.overseas_spending[n]);
	float const pen = overseas_penalty_base(ws, n);
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		// Demand is added to what other buyers have already registered, so one call per nation and
		// day is assumed. Each amount also goes to a world category, which keeps the two tallies
		// in step.
		float& demand = c.nation.real_demand.get(n, g);

		float const supplies =
			land / 100.0f * c.nation.army_demand.get(n, g) * u + naval / 100.0f * c.nation.navy_demand.get(n, g) * u;
		demand += supplies;
		add_category_demand(ws, g, demand_category::military_supplies, supplies);

		// The government part is scaled by its slider and paid share, the private part by its own
		// fraction alone, since pop projects are paid from a different pool.
		float const building = construction / 100.0f * c.nation.construction_demand.get(n, g) * u +
			private_fraction * c.nation.private_construction_demand.get(n, g);
		demand += building;
		add_category_demand(ws, g, demand_category::construction, building);

		float const missing = c.nation.stockpile_targets.get(n, g) - c.nation.stockpiles.get(n, g);
		if(missing > 0.0f && !c.nation.drawing_on_stockpiles.get(n, g)) {
			float const filling = missing * u;
			demand += filling;
			add_category_demand(ws, g, demand_category::stockpile, filling);
		}

		if(pen > 0.0f && c.commodity.overseas_penalty.get(g) && commodity_available(ws, n, g)) {
			float const penalty = pen * u * overseas / 100.0f;
			demand += penalty;
			add_category_demand(ws, g, demand_category::overseas_penalty, penalty);
		}
	}
}

void update_effective_spending_and_refunds(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	uint32_t const goods = c.commodity_size();
	auto const& e = c.nation.effective_prices;
	auto const& sat = c.nation.demand_satisfaction;
	// Relies on pay_government_spending having run for this day and on the sliders being unchanged
	// since, as the amounts bought are rebuilt from them here.
	float const level = c.nation.spending_level[n];
	float refund = 0.0f;

	// Supplies: the satisfied share of the wanted goods, and the money back for the rest.
	auto supplies = [&](auto const& demand, int8_t spending) {
		// With the slider at 80 and a paid share of 0.5 the rate is 0.4. If 6 of 10 wanted units
		// were supplied, the effective spending is 0.4 x 0.6 = 0.24. Goods are weighed by units,
		// not by price.
		float const rate = slider(spending) * level / 100.0f;
		float wanted = 0.0f;
		float got = 0.0f;
		for(uint32_t i = 1; i < goods; ++i) {
			auto const g = dcon::commodity_id::from_index(int32_t(i));
			float const d = demand.get(n, g);
			got += d * sat.get(n, g);
			wanted += d;
			refund += (1.0f - sat.get(n, g)) * d * rate * e.get(n, g);
		}
		// A nation that wants no supplies gets an effective spending of 0, whatever its slider
		// says.
		return rate * (wanted > 0.0f ? got / wanted : 0.0f);
	};
	c.nation.effective_naval_spending[n] = supplies(c.nation.navy_demand, c.nation.naval_spending[n]);
	c.nation.effective_land_spending[n] = supplies(c.nation.army_demand, c.nation.land_spending[n]);

	{
		float wanted = 0.0f;
		float got = 0.0f;
		for(uint32_t i = 1; i < goods; ++i) {
			auto const g = dcon::commodity_id::from_index(int32_t(i));
			float const d = c.nation.construction_demand.get(n, g);
			got += d * sat.get(n, g);
			wanted += d;
		}
		// No refund is added here for construction goods; buy_construction_goods returns that
		// money.
		c.nation.effective_construction_spending[n] =
			slider(c.nation.construction_spending[n]) * level / 100.0f * (wanted > 0.0f ? got / wanted : 0.0f);
	}

	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		float& stock = c.nation.stockpiles.get(n, g);
		float const missing = c.nation.stockpile_targets.get(n, g) - stock;
		if(missing > 0.0f && !c.nation.drawing_on_stockpiles.get(n, g)) {
			float const s = sat.get(n, g);
			// The shortfall was read before the stock changes, so the refund below uses the same
			// figure. With 10 missing, a paid share of 0.5 and a satisfaction of 0.8, the stock
			// gains 4 and 1 unit is refunded.
			stock += missing * level * s;
			refund += (1.0f - s) * missing * level * c.commodity.current_price[g];
		}
	}

	float const pen = overseas_penalty_base(ws, n);
	if(pen <= 0.0f) {
		// A value of 1 means no penalty applies.
		c.nation.overseas_penalty[n] = 1.0f;
	} else {
		float lowest = 1.0f;
		for(uint32_t i = 1; i < goods; ++i) {
			auto const g = dcon::commodity_id::from_index(int32_t(i));
			if(!c.commodity.overseas_penalty.get(g) || !commodity_available(ws, n, g))
				continue;
			float const s = sat.get(n, g);
			refund += (1.0f - s) * pen * level * c.commodity.current_price[g];
			lowest = std::min(lowest, s);
		}
		// The worst supplied good decides: satisfactions of 0.9 and 0.6 with the slider at 50 give
		// 0.6 x 0.5 = 0.3. If no marked good is available, the slider alone counts.
		c.nation.overseas_penalty[n] = lowest * slider(c.nation.overseas_spending[n]) / 100.0f;
	}

	// The refunds are credited in one sum at the end, and a repeated call would credit supplies
	// again.
	treasury(ws, n) += refund;
}

void pay_war_subsidies_and_reparations(sys::state& ws, dcon::nation_id p) {
	auto& c = ws.container;
	// The list may not change while it is walked: nothing below creates or deletes a relationship.
	for(auto rel : c.unilateral_relationship_of_source(p)) {
		auto const target = c.unilateral_relationship.target[rel];
		if(!target)
			continue;
		if(c.unilateral_relationship.war_subsidies.get(rel)) {
			float const amount = c.nation.maximum_military_costs[target] * ws.defines.warsubsidies_percent;
			// Subsidies are paid whole or not at all. A payer with 50 who owes 60 pays nothing,
			// and the flag is cleared, so the subsidy does not resume by itself when money
			// returns.
			if(treasury(ws, p) < amount) {
				c.unilateral_relationship.war_subsidies.set(rel, false);
				notification::post(ws, notification::message_type::war_subsidies_end, "msg_wsub_end_title",
					notification::nations_line(ws, "msg_wsub_end_1", p, target), p, target);
			} else {
				treasury(ws, p) -= amount;
				treasury(ws, target) += amount;
			}
		}
		// Reparations stop on the end date itself, as the comparison is strict. The flag is left
		// set.
		if(c.unilateral_relationship.reparations.get(rel) && ws.current_date < c.nation.reparations_until[p]) {
			float const income =
				c.nation.total_middle_income[p] + c.nation.total_rich_income[p] + c.nation.total_poor_income[p];
			// A payer in debt pays nothing: the receiver never pays the debtor back.
			float const amount = std::max(
				std::min(nations::tax_efficiency(ws, p) * income * ws.defines.reparations_tax_hit, treasury(ws, p)), 0.0f);
			treasury(ws, p) -= amount;
			treasury(ws, target) += amount;
		}
	}
}

void update_war_subsidies_and_reparations(sys::state& ws) {
	// Transfers take effect at once, so money received from a nation earlier in the order can be
	// passed on the same day.
	for(auto n : ws.container.nation_range())
		pay_war_subsidies_and_reparations(ws, n);
}

void bound_budget_ranges(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	auto const range = [](int8_t v, int8_t lo) { return std::clamp(v, lo, int8_t(100)); };
	c.nation.tariffs[n] = range(c.nation.tariffs[n], int8_t(-100));
	// Land, naval, construction, administrative, education and overseas spending are not touched
	// here.
	for(auto* column : { &c.nation.poor_tax, &c.nation.middle_tax, &c.nation.rich_tax, &c.nation.military_spending,
			&c.nation.social_spending, &c.nation.domestic_investment_spending })
		(*column)[n] = range((*column)[n], int8_t(0));
}

void bound_budget_settings(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	{
		int64_t const lo = saturate(nations::national_modifier(ws, n, nmod::min_tariff) * 100.0f, INT32_MIN, INT32_MAX);
		// Unlike the taxes, a maximum below 1 is not read as 100: bounds of -0.25 and 0 hold the
		// tariff to -25..0. Raising hi to at least lo keeps the clamp valid.
		int64_t const hi =
			std::max(lo, saturate(nations::national_modifier(ws, n, nmod::max_tariff) * 100.0f, INT32_MIN, INT32_MAX));
		int64_t const v = std::clamp(std::clamp(int64_t(c.nation.tariffs[n]), lo, hi), int64_t(-100), int64_t(100));
		c.nation.tariffs[n] = int8_t(v);
	}
	// The three tax strata share one pair of bounds.
	c.nation.poor_tax[n] = bound_percentage(ws, n, c.nation.poor_tax[n], nmod::min_tax, nmod::max_tax);
	c.nation.middle_tax[n] = bound_percentage(ws, n, c.nation.middle_tax[n], nmod::min_tax, nmod::max_tax);
	c.nation.rich_tax[n] = bound_percentage(ws, n, c.nation.rich_tax[n], nmod::min_tax, nmod::max_tax);
	c.nation.military_spending[n] = bound_percentage(ws, n, c.nation.military_spending[n], nmod::min_military_spending,
		nmod::max_military_spending);
	c.nation.social_spending[n] =
		bound_percentage(ws, n, c.nation.social_spending[n], nmod::min_social_spending, nmod::max_social_spending);
	c.nation.domestic_investment_spending[n] = bound_percentage(ws, n, c.nation.domestic_investment_spending[n],
		nmod::min_domestic_investment, nmod::max_domestic_investment);
}

void bound_all_budget_settings(sys::state& ws) {
	for(uint32_t i = 0; i < ws.container.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(i);
		// The loop walks slots, so those without an existing nation have to be skipped.
		if(ws.container.nation_is_valid(n))
			bound_budget_settings(ws, n);
	}
}

} // namespace economy
