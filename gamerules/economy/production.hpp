// Production: factories (output, profit, production scale, subsidies), factory employment and closing,
// the resource-gathering operations (RGOs) of provinces, and the nation's artisans.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "queries/economy_queries.hpp"

namespace sys {
struct state;
}

namespace economy {

// --- Factories: production, profit and subsidies ----------------------------------------------------

// Recomputes the factory's input multiplier from its type's bonuses whose conditions hold for its
// state and owner (1 without an owner or a state). Reads no factory column but its own row.
void update_factory_triggered_modifiers(sys::state& ws, dcon::factory_id f);
// Σ effective price × amount over the type's inputs, at the nation's prices.
[[nodiscard]] float factory_input_cost(sys::state const& ws, dcon::nation_id n, dcon::factory_type_id t) noexcept;
// Σ effective price × amount over the type's efficiency (maintenance) inputs.
[[nodiscard]] float factory_efficiency_input_cost(sys::state const& ws, dcon::nation_id n,
	dcon::factory_type_id t) noexcept;
// min(1, the lowest demand satisfaction of the type's inputs in the nation).
[[nodiscard]] float factory_min_input_satisfaction(sys::state const& ws, dcon::nation_id n,
	dcon::factory_type_id t) noexcept;
// min(1, the lowest demand satisfaction of the type's efficiency inputs in the nation).
[[nodiscard]] float factory_min_efficiency_input_satisfaction(sys::state const& ws, dcon::nation_id n,
	dcon::factory_type_id t) noexcept;
// The factor on the factory's input use: small-factory factor × bonuses × the input modifiers.
[[nodiscard]] float factory_input_multiplier(sys::state const& ws, dcon::factory_id f, dcon::nation_id n,
	dcon::province_id p, dcon::state_instance_id s) noexcept;
// What a factory's day works with, before its scale moves: the most its workers allow, the
// inputs' satisfaction and use, the throughput and output factors, and the revenue and cost of one
// unit of scale. A pure read; the day's factory step is made of it.
struct factory_figures {
	float max_scale = 0.0f;
	float input_satisfaction = 0.0f;
	float efficiency_satisfaction = 0.0f;
	float input_multiplier = 0.0f;
	float throughput = 0.0f;
	float output_factor = 0.0f;
	float efficiency_factor = 0.0f; // the efficiency goods' share of the output
	float output_per_unit = 0.0f;
	float revenue_per_unit = 0.0f;
	float wage_per_unit = 0.0f;
	float cost_per_unit = 0.0f;
	float cost_margin = 0.0f; // the owners aim at this x the cost
	float input_use = 0.0f;
	float maintenance = 0.0f;
	float efficiency_use = 0.0f;
};
[[nodiscard]] factory_figures factory_day_figures(sys::state const& ws, dcon::factory_id f, dcon::nation_id n,
	dcon::province_id p, dcon::state_instance_id s, float mobilization_factor, float wage_factor, bool occupied) noexcept;
// Moves the factory's production scale toward profit (revenue against cost per unit) and returns the
// day's scale, at most max_scale.
float update_factory_production_scale(sys::state& ws, dcon::factory_id f, float max_scale, float revenue,
	float cost);
// One factory's day in the ranked market pass: scale, input demand, output and profit. M is the
// mobilisation factor, W the nation's wage factor, occupied whether another nation controls the province.
void update_single_factory(sys::state& ws, dcon::factory_id f, dcon::nation_id n, dcon::province_id p,
	dcon::state_instance_id s, float mobilization_factor, float wage_factor, bool occupied);
// The settlement of one factory of nation n: its output goes to n's market; a subsidised factory's
// wage bill (at the settlement's wage factor) is covered by the treasury, or the subsidy ends.
void settle_factory_output(sys::state& ws, dcon::factory_id f, dcon::nation_id n, float wage_factor);

// --- Factory employment, priorities, counts and closing ------------------------------------------

// Shares every existing state's factory workers out among its factories (parallel over states).
void update_factory_employment(sys::state& ws);
// update_rgo_employment then update_factory_employment, with the same results: the provinces' and the
// states' hiring side by side, then one walk over the pops.
void update_employment(sys::state& ws);
// Shares one state's factory workers out among its factories and sets those pops' employment.
void update_state_factory_employment(sys::state& ws, dcon::state_instance_id s);
// True when factory a is hired for before b: working ones first, then higher priority, then lower id.
[[nodiscard]] bool factory_employment_order(sys::state const& ws, dcon::factory_id a, dcon::factory_id b) noexcept;
// Sets the hiring priority 0..3 (high bit = priority >= 2, low bit = priority bit 0).
void set_factory_priority(sys::state& ws, dcon::factory_id f, int32_t priority) noexcept;
// The monthly closing of the smallest idle loss-making factory in crowded states.
void prune_factories(sys::state& ws);
// A factory in the nation's provinces stands idle (production scale below 0.0001).
[[nodiscard]] bool nation_has_closed_factories(sys::state const& ws, dcon::nation_id n) noexcept;
// Factories in the state's owned provinces plus its factory constructions that are not upgrades.
[[nodiscard]] int32_t state_factory_count(sys::state const& ws, dcon::state_instance_id s) noexcept;
// Factories in the state's owned provinces.
[[nodiscard]] int32_t state_built_factory_count(sys::state const& ws, dcon::state_instance_id s) noexcept;

// --- Resource-gathering operations ----------------------------------------------------------------

// The size of the province's RGO for the good under the nation's modifiers (0 for another good).
[[nodiscard]] float rgo_effective_size(sys::state const& ws, dcon::nation_id n, dcon::province_id p,
	dcon::commodity_id k) noexcept;
// The sum of the RGO's effective sizes over all goods.
[[nodiscard]] float rgo_total_effective_size(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept;
// The daily RGO employment of every owned land province (parallel over provinces).
void update_rgo_employment(sys::state& ws);
// One province's RGO jobs and the employment of its slaves and paid RGO workers; nothing without owner.
void update_province_rgo_employment(sys::state& ws, dcon::province_id p);
// The day's RGO output of the province for nation n (ranked market pass).
void update_province_rgo_production(sys::state& ws, dcon::province_id p, dcon::nation_id n);
// The day's RGO output of every province owned by a ranked nation, before the ranked market pass
// (nothing in that pass reads the output or writes what it is made from); parallel over nations.
void update_rgo_production(sys::state& ws);
// The settlement of one province's RGO: output to n's market, its value as profit, gold into cash.
void book_rgo_output(sys::state& ws, dcon::province_id p, dcon::nation_id n);

// --- Artisans --------------------------------------------------------------------------------------

// The nation's artisans can make the good: it has an artisan output and is available to the nation.
[[nodiscard]] bool artisans_can_produce(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept;
// The economy's exponential: 0 below -128, else (1 + y + y²/2 + y³/6)^128 with y = x / 128.
[[nodiscard]] float pseudo_exp(float x) noexcept;
// max(6.25 / c, the nation's largest artisan distribution value).
[[nodiscard]] float max_artisan_distribution(sys::state const& ws, dcon::nation_id n, float c) noexcept;
// Σ over goods of pseudo_exp((distribution − m) × c), plus the outside option's term.
[[nodiscard]] float total_artisan_distribution(sys::state const& ws, dcon::nation_id n, float c, float m) noexcept;
// The share of the nation's artisans working on the good.
[[nodiscard]] float artisan_share(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept;
// Artisan profit per unit of the good at world prices.
[[nodiscard]] float base_artisan_profit(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept;
// The artisans' day in the ranked market pass: input demand, output and profit; M the mobilisation factor.
void update_artisan_production(sys::state& ws, dcon::nation_id n, float mobilization_factor);
// The settlement's artisan output: each good's production, cut by its inputs' satisfaction, to the market.
void deliver_artisan_output(sys::state& ws, dcon::nation_id n);
// The settlement's artisan income: the day's profit shared by head among the nation's artisan pops.
void pay_artisans(sys::state& ws, dcon::nation_id n);
// The daily drift of the nation's artisan distribution toward profitable goods (end of the settlement).
void update_artisan_distribution(sys::state& ws, dcon::nation_id n);
// Sizes the two artisan arrays to the commodity count and zeroes the distribution of every good each
// existing nation's artisans can make.
void initialize_artisan_distribution(sys::state& ws);

} // namespace economy
