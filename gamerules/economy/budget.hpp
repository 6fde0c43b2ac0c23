// The government's side of the economy: budget spending, military and construction demand, refunds,
// war subsidies and reparations, slider bounds, private investment and pop projects, construction
// purchases, progress and completion, new factories, debt and bankruptcy, and the read-only budget
// estimates of the windows and the computer players.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/state.hpp"
#include "queries/economy_queries.hpp"

namespace economy {

// ---- budget, military demand, refunds, subsidies and bounds ----------------------------------------

// Rebuilds every nation's `army_demand`: the supplies its regiments want at full spending.
void populate_army_demand(sys::state& ws);
// Rebuilds every nation's `navy_demand`: the supplies its ships want at full spending.
void populate_navy_demand(sys::state& ws);
// The day's spending of n at full spending level (goods at effective prices and payouts); also
// writes `maximum_military_costs`.
[[nodiscard]] float full_spending_cost(sys::state& ws, dcon::nation_id n);
// The treasury pays the day's spending and interest, all of it when n may borrow; returns the paid
// share u, also stored as `spending_level`.
float pay_government_spending(sys::state& ws, dcon::nation_id n);
// Adds the paid share u of the government's goods and the paid share Z of the pop projects' goods
// to n's `real_demand` and the world's demand categories.
void add_government_demand(sys::state& ws, dcon::nation_id n, float paid_fraction, float private_fraction);
// After the market cleared: effective land, naval and construction spending, stockpile filling,
// the overseas penalty, and the refund of goods the market did not supply.
void update_effective_spending_and_refunds(sys::state& ws, dcon::nation_id n);
// The war subsidies and reparations that p pays, in the order of p's relationships.
void pay_war_subsidies_and_reparations(sys::state& ws, dcon::nation_id p);
// Clamps n's taxes, tariffs and bounded spending sliders into the bounds its modifiers give.
void bound_budget_settings(sys::state& ws, dcon::nation_id n);
// Clamps the same sliders into their fixed ranges only (tariffs -100..100, the others 0..100): the
// bound of values read from a save, which a running game held inside the bounds of modifier tables
// that the refresh after a load cannot rebuild in full (the triggered modifiers wait for the monthly
// rebuild, whose clamp then follows).
void bound_budget_ranges(sys::state& ws, dcon::nation_id n);
// The same for every nation.
void bound_all_budget_settings(sys::state& ws);

// ---- private investment and pop projects -----------------------------------------------------------

// Pays n's pop projects' goods from its private investment pool; returns the paid share Z, also
// stored as `private_investment_effective_fraction`.
float spend_private_investment(sys::state& ws, dcon::nation_id n);
// Starts n's pop projects (factory upgrades, new factories, a railroad) from what is left of its
// pool, then empties the pool.
void start_pop_projects(sys::state& ws, dcon::nation_id n);
// The same, new factories drawn from the given wanted factory types (the computer players' list).
void start_pop_projects(sys::state& ws, dcon::nation_id n, std::span<dcon::factory_type_id const> wanted_types);

// ---- construction demand, purchases and progress ---------------------------------------------------

// The time factor of units and province buildings at today's date.
[[nodiscard]] float build_time_factor(sys::state const& ws) noexcept;
// The time factor of factories at today's date.
[[nodiscard]] float factory_build_time_factor(sys::state const& ws) noexcept;
// Rebuilds every nation's `construction_demand` from its government constructions.
void populate_construction_demand(sys::state& ws);
// Rebuilds every nation's `private_construction_demand` from its pop projects.
void populate_private_construction_demand(sys::state& ws);
// Turns n's satisfied construction demand into purchased goods of its constructions; refunds the rest.
void buy_construction_goods(sys::state& ws, dcon::nation_id n);
// Marks, by province index, the provinces where a pop holds a land construction (1, else 0).
void find_land_construction_provinces(sys::state const& ws, std::vector<uint8_t>& marks);
// The same purchases with those marks found since the last change of land constructions or pop
// locations: only the marked provinces' pops are walked for their first land construction.
void buy_construction_goods(sys::state& ws, dcon::nation_id n, std::span<uint8_t const> land_construction_provinces);

struct construction_progress {
	float progress = 0.0f;
	bool found = false;
};
// The progress of the first construction of the building type in the province.
[[nodiscard]] construction_progress province_building_construction_progress(sys::state const& ws,
	dcon::province_id p, province_building_type type) noexcept;
// A factory construction's bought goods over its scaled cost, summed over its goods (not capped per
// good, so it passes 1 when more was bought than needed); 0 for a construction without cost or type.
[[nodiscard]] float state_building_construction_progress(sys::state const& ws,
	dcon::state_building_construction_id c) noexcept;
[[nodiscard]] float province_land_construction_progress(sys::state const& ws,
	dcon::province_land_construction_id c) noexcept;
[[nodiscard]] float province_naval_construction_progress(sys::state const& ws,
	dcon::province_naval_construction_id c) noexcept;

// ---- construction completion and new factories -----------------------------------------------------

// Finishes every construction whose goods are paid: regiments, ships, buildings, factories.
void resolve_constructions(sys::state& ws);
// Finishes the first naval construction of the land province when its goods are paid.
void resolve_naval_construction(sys::state& ws, dcon::province_id p);
// Enlarges the state's factory of the type (an upgrade), or builds a new one at the state capital.
// False, with nothing changed, when a new factory is needed and no factory row is free.
[[nodiscard]] bool add_factory_to_state(sys::state& ws, dcon::state_instance_id s, dcon::factory_type_id type,
	bool is_upgrade);
// A new factory of the type at once, when the state allows one more of it; false when none was built.
[[nodiscard]] bool try_create_factory_in_state(sys::state& ws, dcon::state_instance_id s, dcon::factory_type_id type);

// ---- debt, interest and bankruptcy -----------------------------------------------------------------

// n switched borrowing on and no bankruptcy bars it.
[[nodiscard]] bool can_take_loans(sys::state const& ws, dcon::nation_id n) noexcept;
// The day's interest on a negative treasury; 0 otherwise.
[[nodiscard]] float interest_payment(sys::state const& ws, dcon::nation_id n) noexcept;
// Declares n bankrupt: timed modifiers, wiped treasury, a ban on borrowing.
void go_bankrupt(sys::state& ws, dcon::nation_id n);
// The daily test of n: the bankrupt bit ends with the ban; a debt beyond n's capacity bankrupts it.
void update_bankruptcy(sys::state& ws, dcon::nation_id n);

// ---- the day's steps over every nation -------------------------------------------------------------

// War subsidies and reparations of every existing nation, in id order.
void update_war_subsidies_and_reparations(sys::state& ws);
// The bankruptcy test of every existing nation, in id order.
void update_bankruptcies(sys::state& ws);
// Pop projects of every existing nation, in id order; every pool is emptied.
void update_pop_projects(sys::state& ws);

// ---- budget estimates (read only) ------------------------------------------------------------------

[[nodiscard]] float estimate_stockpile_filling_spending(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_overseas_penalty_spending(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float government_consumption(sys::state const& ws, dcon::nation_id n, dcon::commodity_id c);
[[nodiscard]] float estimate_factory_input_units(sys::state const& ws, dcon::nation_id n, dcon::commodity_id c);
[[nodiscard]] float estimate_pop_demand(sys::state const& ws, dcon::nation_id n, dcon::commodity_id c);
[[nodiscard]] float estimate_gold_income(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_tariff_income(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_social_spending(sys::state const& ws, dcon::nation_id n);
// The same at another setting in percent (the budget window previews a slider at 100 and scales it).
[[nodiscard]] float estimate_social_spending(sys::state const& ws, dcon::nation_id n, int32_t setting);
[[nodiscard]] float estimate_pop_payouts_by_income_type(sys::state const& ws, dcon::nation_id n, int32_t income_type);
[[nodiscard]] float estimate_tax_income_by_strata(sys::state const& ws, dcon::nation_id n, int32_t strata);
[[nodiscard]] float estimate_tax_income(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_war_subsidies_income(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_reparations_income(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_war_subsidies_spending(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_reparations_spending(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_domestic_investment(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_domestic_investment(sys::state const& ws, dcon::nation_id n, int32_t setting);
[[nodiscard]] float estimate_land_spending(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_naval_spending(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] float estimate_construction_spending(sys::state const& ws, dcon::nation_id n);
// What the constructions that the construction spending pays for take of each good a day, by
// commodity index: every amount whose bought part is below amount x (2 - administrative efficiency)
// adds amount x its factor x the nation's satisfaction of the good / the build days.
void construction_goods_per_day(sys::state const& ws, dcon::nation_id n, std::vector<float>& amounts);

} // namespace economy
