// The economy's day and its markets: the daily update, effective prices, market clearing, world
// prices, pop needs, pop incomes and the per-nation settlement, and the economy's starting values.
// Factories, RGOs and artisans are in production.hpp; budget, investment, construction and debt in
// budget.hpp.
#pragma once

#include "core/state.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/production.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace economy {

// The money commodity (a nation's treasury is its stockpile of it); goods start at the next id.
inline constexpr dcon::commodity_id money{uint8_t(1)};

// Slots of `commodity.demand_by_category`.
enum class demand_category : uint8_t {
	pop_needs = 0,
	factory_inputs = 1,
	unused = 2,
	artisan_inputs = 3,
	construction = 4,
	military_supplies = 5,
	stockpile = 6,
	overseas_penalty = 7,
};
inline constexpr uint32_t demand_category_count = 8;

// ---- The day

// One economy day; the daily tick passes true (the flag changes nothing in the computation).
void daily_update(sys::state& ws, bool presimulation);
// One of the ten independent preparation tasks of the day (0..9), run concurrently.
void daily_preparation_task(sys::state& ws, uint32_t index);

// ---- Markets and prices

// The economy's square root: a bit-pattern estimate refined twice (prices, weights and times use it).
[[nodiscard]] float fast_sqrt(float x) noexcept;
// tariffs / 100 × clamp(tariff efficiency, 0.01, 1).
[[nodiscard]] float effective_tariff_rate(sys::state const& ws, dcon::nation_id n) noexcept;
// The tariff rate plus the clamped import cost: at 1 or above, domestic goods are bought first.
[[nodiscard]] float import_price_multiplier(sys::state const& ws, dcon::nation_id n) noexcept;
// The share of member b's domestic pool that sphere leader a's market reaches.
[[nodiscard]] float sphere_leader_share(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;
// Writes n's effective prices from its pools, its leader's pool, its stockpiles and the world pool.
void update_effective_prices(sys::state& ws, dcon::nation_id n) noexcept;
// Clears n's market for every good: demand satisfaction, purchases from the pools, imports. P is n's
// import price multiplier of the day.
void clear_national_market(sys::state& ws, dcon::nation_id n, float import_multiplier) noexcept;
// The world pool of a commodity takes every nation's domestic pool and keeps half of its own.
void update_global_market_pool(sys::state& ws, dcon::commodity_id c) noexcept;
// World totals of the day and the commodity's new world price (no update for money goods).
void update_commodity_price(sys::state& ws, dcon::commodity_id c) noexcept;
// Appends the commodity's price, demand and supply to the dump texts and adds its demand by category
// to the running totals.
void append_economy_dump(sys::state& ws, dcon::commodity_id c, float (&category_totals)[demand_category_count]);
// Σ over goods of imports × world price: the tariff base.
[[nodiscard]] float imports_value(sys::state const& ws, dcon::nation_id n) noexcept;

// ---- Pop needs

// Whether the nation can trade the good: available from the start, or its key factory is unlocked.
[[nodiscard]] bool commodity_available(sys::state const& ws, dcon::nation_id n, dcon::commodity_id c) noexcept;
// Weight 1 for every available good that has the basket's need bit.
void initialize_needs_weights(sys::state& ws, dcon::nation_id n) noexcept;
// For each good, the pop types that have it in a basket, in id order (the other types' basket terms
// of the good are zeros), and every pop type for the terms that must all be taken.
struct needs_index {
	std::vector<uint32_t> first; // per good index, then one past the last good
	std::vector<dcon::pop_type_id> needing;
	std::vector<dcon::pop_type_id> all_types;
	// For each good, the places among every type's terms (3 x the type's index + 0, 1 or 2 for life,
	// everyday and luxury) whose need is not a zero, in increasing order: where every other factor is
	// finite, the terms at the other places are zeros. Each good's list is filled up to a multiple of
	// four with the place past the last type's terms (3 x the type count), where the terms are
	// written with a +0 after them.
	std::vector<uint32_t> first_needed; // per good index, then one past the last good
	std::vector<uint16_t> needed_terms;
	// Rebuilds from the pop types' baskets; allocates only when the world grows.
	void build(sys::state const& ws);
	[[nodiscard]] std::span<dcon::pop_type_id const> types_needing(dcon::commodity_id k) const noexcept {
		auto const i = size_t(k.index());
		return {needing.data() + first[i], needing.data() + first[i + 1]};
	}
	[[nodiscard]] std::span<uint16_t const> terms_needed(dcon::commodity_id k) const noexcept {
		auto const i = size_t(k.index());
		return {needed_terms.data() + first_needed[i], needed_terms.data() + first_needed[i + 1]};
	}
};
// Adds the day's basket costs per pop type at n's effective prices (G goods factor, V invention factor).
void populate_needs_costs(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor) noexcept;
// The same with an index built for the world's baskets.
void populate_needs_costs(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor,
	needs_index const& index) noexcept;
// Pops' raw needs values and satisfactions, private investment and the needs demand of n.
void update_pop_consumption(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor) noexcept;
// The same with an index built for the world's baskets.
void update_pop_consumption(sys::state& ws, dcon::nation_id n, float goods_factor, float invention_factor,
	needs_index const& index) noexcept;
// What n's pops consume of good k by the day's rule, weighed at the state as it is now (their
// savings, satisfactions and the day's basket costs); 0 for a good the nation cannot have. A pure read.
[[nodiscard]] float pop_consumption(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept;
// The same for every good at once, with one walk over the pops: out[k] for good k (out holds one
// figure per good); all 0 without a valid nation.
void pop_consumption_of_goods(sys::state const& ws, dcon::nation_id n, std::span<float> out) noexcept;
// The factors of the pops' goods demand: the goods demand modifier with its base, and 1 + the
// inventions' impact.
[[nodiscard]] float pop_goods_factor(sys::state const& ws, dcon::nation_id n) noexcept;
[[nodiscard]] float pop_invention_factor(sys::state const& ws, dcon::nation_id n) noexcept;
// Over the factories in the provinces n owns: each one's production x the amount of good k among
// its type's inputs (each slot that names it).
[[nodiscard]] float factory_consumption(sys::state const& ws, dcon::nation_id n, dcon::commodity_id k) noexcept;
// How well n's market served each basket of a pop type.
struct basket_satisfaction {
	float life = 1.0f;
	float everyday = 1.0f;
	float luxury = 1.0f;
};
[[nodiscard]] basket_satisfaction market_satisfaction_by_pop_type(sys::state const& ws, dcon::nation_id n,
	dcon::pop_type_id t) noexcept;
// The same for each of the given types at once (out[j] for types[j]).
void market_satisfaction_by_pop_types(sys::state const& ws, dcon::nation_id n, std::span<dcon::pop_type_id const> types,
	std::span<basket_satisfaction> out) noexcept;
// The daily drift of n's needs weights toward cheap goods.
void update_needs_weights(sys::state& ws, dcon::nation_id n) noexcept;
// The goods' parts of that drift that every nation shares while the prices stand: each good's
// 1 / sqrt of its price (at least 0.001) and the baskets it is a need of.
struct needs_weight_goods {
	std::vector<float> price_terms; // by good index
	std::vector<uint8_t> baskets;   // by good index, bit b: a need of basket b (life, everyday, luxury)
	// Rebuilds from the goods' prices; allocates only when the world grows.
	void build(sys::state const& ws);
};
// The same drift with the goods' parts built at the prices as they stand.
void update_needs_weights(sys::state& ws, dcon::nation_id n, needs_weight_goods const& goods) noexcept;

// ---- Incomes and the settlement

// The minimum-wage factor of n for the modifier value x.
[[nodiscard]] float pop_min_wage_factor(sys::state const& ws, dcon::nation_id n, float minimum_wage) noexcept;
// Per-head shares of a state's factory profit B at wage factor w.
struct profit_distribution {
	float per_primary_worker = 0.0f;
	float per_secondary_worker = 0.0f;
	float per_capitalist = 0.0f;
};
[[nodiscard]] profit_distribution distribute_factory_profit(sys::state const& ws, dcon::state_instance_id s,
	float wage_factor, float profit) noexcept;
// Government payments (wages, pensions, benefits, investment) to every pop, in parallel blocks of pops.
void pay_government_incomes(sys::state& ws) noexcept;
// The per-nation settlement: taxes, tariffs, refunds, output, wages and profits of one nation.
void update_nation_economy(sys::state& ws, dcon::nation_id n) noexcept;

// ---- Starting values

// Prices, budgets, savings, RGO sizes, employment and first demand of a newly built scenario.
void initialize(sys::state& ws);
// Rebuilds the economy's unsaved lists and columns after a build, a load or a resynchronisation.
void regenerate_unsaved_values(sys::state& ws);

} // namespace economy
