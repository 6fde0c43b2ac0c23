// Factories' day: the input multiplier from bonuses and modifiers, input costs, the production scale
// that follows profit, input demand, output and profit, and the settlement of output and subsidies.
#include <algorithm>
#include <cmath>

#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace economy {

using namespace production_detail;

namespace {

// A factory is small below this many levels' worth of workers over the needs scaling factor; its input
// factor then falls linearly, as its levels' worth x small_factory_slope + small_factory_least.
inline constexpr float small_factory_levels = 5.0f;
inline constexpr float small_factory_slope = 0.5f;
inline constexpr float small_factory_least = 0.5f;
// The capitalists' share of the state's population that lowers the input factor is capped at this ...
inline constexpr float capitalist_share_cap = 0.05f;
// ... and lowers it by this x that share.
inline constexpr float capitalist_input_saving = 2.5f;
// The input factor is at least this.
inline constexpr float least_input_factor = 0.1f;
// A factory in an occupied province runs at most at this share of its levels x its primary employment.
inline constexpr float occupied_scale = 0.1f;
// Each share of the secondary workers' employment raises the output factor by this.
inline constexpr float secondary_output_bonus = 1.5f;
// The output per unit counts the efficiency goods' satisfaction x this + efficiency_output_base.
inline constexpr float efficiency_output_share = 0.25f;
inline constexpr float efficiency_output_base = 0.75f;
// The owners move the scale against a cost of (levels x secondary employment / this +
// cost_margin_base) x the cost per unit.
inline constexpr float cost_margin_levels = 150.0f;
inline constexpr float cost_margin_base = 1.2f;
// The largest daily step of the scale is 1 / (output / (the good's demand + production +
// step_market_base) + step_output_base) / step_divisor.
inline constexpr float step_market_base = 10.0f;
inline constexpr float step_output_base = 0.01f;
inline constexpr float step_divisor = 1000.0f;
// The scale's step toward profit is this / (levels x workers per level) ...
inline constexpr float profit_step_workers = 10.0f;
// ... a subsidised factory's rises by levels x that step x this ...
inline constexpr float subsidized_step_scale = 10.0f;
// ... and the gap between revenue and cost moves it by this more.
inline constexpr float profit_gap_step = 0.1f;

} // namespace

void update_factory_triggered_modifiers(sys::state& ws, dcon::factory_id f) {
	auto& c = ws.container;
	float x = 1.0f;
	auto const p = c.factory_location.province[f];
	auto const owner = c.province_ownership.nation[p];
	auto const s = c.province.state_membership[p];
	if(owner && s) {
		auto const type = c.factory.building_type[f];
		auto const& triggers = c.factory_type.bonus_trigger[type];
		auto const& amounts = c.factory_type.bonus_amount[type];
		for(uint32_t i = 0; i < sys::max_factory_bonuses; ++i) {
			// The bonus conditions look at the factory's state and its owner; there is no from slot.
			if(triggers[i] && trigger::evaluate(ws, triggers[i], s.index(), owner.index(), -1))
				x -= amounts[i];
		}
	}
	c.factory.triggered_modifiers[f] = x;
}

namespace {
template<typename set_type>
float input_cost(sys::state const& ws, dcon::nation_id n, set_type const& set) noexcept {
	float sum = 0.0f;
	for_each_input(set, [&](dcon::commodity_id k, float amount) {
		sum += commodity_value(ws.container.nation.effective_prices, n, k) * amount;
	});
	return sum;
}
} // namespace

float factory_input_cost(sys::state const& ws, dcon::nation_id n, dcon::factory_type_id t) noexcept {
	return input_cost(ws, n, ws.container.factory_type.inputs[t]);
}
float factory_efficiency_input_cost(sys::state const& ws, dcon::nation_id n, dcon::factory_type_id t) noexcept {
	return input_cost(ws, n, ws.container.factory_type.efficiency_inputs[t]);
}
float factory_min_input_satisfaction(sys::state const& ws, dcon::nation_id n, dcon::factory_type_id t) noexcept {
	return min_satisfaction(ws, n, ws.container.factory_type.inputs[t]);
}
float factory_min_efficiency_input_satisfaction(sys::state const& ws, dcon::nation_id n,
	dcon::factory_type_id t) noexcept {
	return min_satisfaction(ws, n, ws.container.factory_type.efficiency_inputs[t]);
}

float factory_input_multiplier(sys::state const& ws, dcon::factory_id f, dcon::nation_id n, dcon::province_id p,
	dcon::state_instance_id s) noexcept {
	auto const& c = ws.container;
	float const level = float(c.factory.level[f]);
	float const a = ws.defines.bramo_factory_per_level_employment;
	// Small factories use their inputs less well: below five levels' worth of scaled workers the
	// factor falls linearly toward 0.5.
	float const small = small_factory_levels * a / ws.defines.zv_needs_scaling_factor;
	float const small_factory_factor = small > level * a ? level * a / small * small_factory_slope + small_factory_least : 1.0f;
	float const capitalist_share =
		std::min(demographic_size(ws, c.state_instance.demographics, s, ws.culture_definitions.capitalists) /
					 std::max(demographic_total(c.state_instance.demographics, s), 0.01f),
			capitalist_share_cap);
	float const e = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::local_factory_input) +
		ws.defines.bramo_inputs_base_factor + nations::national_modifier(ws, n, sys::national_mod_offsets::factory_input) -
		capitalist_input_saving * capitalist_share;
	return small_factory_factor * c.factory.triggered_modifiers[f] * std::max(e, least_input_factor);
}

float update_factory_production_scale(sys::state& ws, dcon::factory_id f, float max_scale, float revenue, float cost) {
	auto& c = ws.container;
	auto const type = c.factory.building_type[f];
	auto const output = c.factory_type.output[type];
	float const level = float(c.factory.level[f]);
	float x = c.factory.production_scale[f];
	// A factory without levels has no jobs to scale: its scale stays as it is and it produces nothing.
	if(c.factory.level[f] == 0)
		return 0.0f;
	float const largest_step =
		1.0f /
		(c.factory_type.output_amount[type] / (c.commodity.total_real_demand[output] + c.commodity.total_production[output] + step_market_base) +
			step_output_base) /
		step_divisor;
	float const d = profit_step_workers / (level * ws.defines.bramo_factory_per_level_employment);
	if(c.factory.subsidized.get(f)) {
		x = std::min(x + level * d * subsidized_step_scale, 1.0f);
	} else {
		float const b = (revenue - cost > 0.0f ? 1.0f : -1.0f) * d +
			((revenue / (cost + 0.0001f) - 1.0f) - (cost / (revenue + 0.0001f) - 1.0f)) * profit_gap_step;
		x = clamp_to(x + clamp_to(b, -largest_step, largest_step), 0.0f, 1.0f);
	}
	c.factory.production_scale[f] = x;
	return std::min(max_scale, level * x);
}

factory_figures factory_day_figures(sys::state const& ws, dcon::factory_id f, dcon::nation_id n, dcon::province_id p,
	dcon::state_instance_id s, float mobilization_factor, float wage_factor, bool occupied) noexcept {
	auto const& c = ws.container;
	auto const type = c.factory.building_type[f];
	auto const output = c.factory_type.output[type];
	float const level = float(c.factory.level[f]);
	factory_figures x;

	x.max_scale =
		level * c.factory.primary_employment[f] * (occupied ? occupied_scale : 1.0f) * std::max(mobilization_factor, 0.0f);

	auto const& inputs = c.factory_type.inputs[type];
	auto const& efficiency_inputs = c.factory_type.efficiency_inputs[type];
	float const input_cost_per_unit = factory_input_cost(ws, n, type);
	x.input_satisfaction = min_satisfaction(ws, n, inputs);
	float const efficiency_cost_per_unit = factory_efficiency_input_cost(ws, n, type);
	x.efficiency_satisfaction = min_satisfaction(ws, n, efficiency_inputs);
	x.input_multiplier = factory_input_multiplier(ws, f, n, p, s);
	float const mu = x.input_multiplier;

	x.throughput = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::local_factory_throughput) +
		commodity_value(c.nation.factory_goods_throughput, n, output) +
		nations::national_modifier(ws, n, sys::national_mod_offsets::factory_throughput) + 1.0f;
	x.output_factor = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::local_factory_output) +
		commodity_value(c.nation.factory_goods_output, n, output) +
		nations::national_modifier(ws, n, sys::national_mod_offsets::factory_output) +
		(1.0f - ws.economy_definitions.craftsmen_fraction) * c.factory.secondary_employment[f] * secondary_output_bonus + 1.0f;

	x.efficiency_factor = efficiency_output_share * x.efficiency_satisfaction + efficiency_output_base;
	x.output_per_unit = x.output_factor * (efficiency_output_share * x.efficiency_satisfaction + efficiency_output_base) *
		c.factory_type.output_amount[type] * x.throughput * x.input_satisfaction;
	x.revenue_per_unit = x.output_per_unit * c.commodity.current_price[output];
	x.wage_per_unit = wage_factor * ws.defines.bramo_factory_per_level_employment / ws.defines.zv_needs_scaling_factor;
	x.cost_per_unit =
		wage_factor * ws.defines.bramo_factory_per_level_employment / ws.defines.zv_needs_scaling_factor +
		x.throughput * mu * input_cost_per_unit * x.input_satisfaction +
		mu * efficiency_cost_per_unit * x.efficiency_satisfaction * x.input_satisfaction;
	x.cost_margin = level * c.factory.secondary_employment[f] / cost_margin_levels + cost_margin_base;
	x.input_use = input_use_by_satisfaction * x.input_satisfaction + least_input_use;
	x.maintenance = 1.0f + nations::national_modifier(ws, n, sys::national_mod_offsets::factory_maintenance);
	x.efficiency_use = input_use_by_satisfaction * x.efficiency_satisfaction + least_input_use;
	return x;
}

void update_single_factory(sys::state& ws, dcon::factory_id f, dcon::nation_id n, dcon::province_id p,
	dcon::state_instance_id s, float mobilization_factor, float wage_factor, bool occupied) {
	auto& c = ws.container;
	auto const type = c.factory.building_type[f];
	auto const x = factory_day_figures(ws, f, n, p, s, mobilization_factor, wage_factor, occupied);

	// The nations' turns run at once, and their factories' bits may share a byte.
	c.factory.unprofitable.set_shared(f, !(x.revenue_per_unit - x.cost_per_unit > 0.0f));

	float const scale = update_factory_production_scale(ws, f, x.max_scale, x.revenue_per_unit, x.cost_margin * x.cost_per_unit);

	float const throughput = x.throughput;
	float const mu = x.input_multiplier;
	float const input_use = x.input_use;
	for_each_input(c.factory_type.inputs[type], [&](dcon::commodity_id k, float amount) {
		add_intermediate_demand(ws, n, k, amount * throughput * mu * scale * input_use, demand_category::factory_inputs);
	});
	float const maintenance = x.maintenance;
	float const efficiency_use = x.efficiency_use;
	for_each_input(c.factory_type.efficiency_inputs[type], [&](dcon::commodity_id k, float amount) {
		add_intermediate_demand(ws, n, k, amount * maintenance * throughput * mu * scale * input_use * efficiency_use,
			demand_category::factory_inputs);
	});

	c.factory.actual_production[f] = scale * x.output_per_unit;
	c.factory.full_profit[f] = scale * (x.revenue_per_unit - x.cost_per_unit);
}

void settle_factory_output(sys::state& ws, dcon::factory_id f, dcon::nation_id n, float wage_factor) {
	auto& c = ws.container;
	float const produced = c.factory.actual_production[f];
	if(!(produced > 0.0f))
		return;
	auto const output = c.factory_type.output[c.factory.building_type[f]];
	if(output && output.value <= c.nation.domestic_market_pool.key_count())
		c.nation.domestic_market_pool.get(n, output) += produced;

	if(!c.factory.subsidized.get(f))
		return;
	float const wage_bill = float(c.factory.level[f]) * wage_factor * c.factory.primary_employment[f] *
		ws.defines.bramo_factory_per_level_employment / ws.defines.zv_needs_scaling_factor;
	float const profit = c.factory.full_profit[f];
	if(!(wage_bill > profit))
		return;
	float const deficit = wage_bill - profit;
	float& treasury = c.nation.stockpiles.get(n, money);
	// The subsidy holds while the treasury covers the deficit or the nation may borrow for it.
	if(deficit < treasury || can_take_loans(ws, n)) {
		c.factory.full_profit[f] = wage_bill;
		treasury -= deficit;
		c.nation.subsidies_spending[n] += deficit;
	} else {
		c.factory.full_profit[f] = std::max(profit, 0.0f);
		// The nations settle at once, and their factories' bits may share a byte.
		c.factory.subsidized.set_shared(f, false);
	}
}

} // namespace economy
