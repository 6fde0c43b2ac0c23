// The economy's ledger of one day, good by good: the world price before and after the day, the day's
// production by source, what the market pass had on offer and sold from the nations' pools, their
// stockpiles and the world pool, the demand by source (the pops' three baskets apart), and the terms of
// the price step. It only reads: a game with a ledger attached plays exactly as one without, and a day
// without a ledger pays one pointer test per nation for it.
//
//   economy::day_ledger ledger;
//   economy::begin_ledger_day(ws, ledger);
//   sys::single_game_tick(ws);          // or economy::daily_update
//   economy::end_ledger_day(ws, ledger);
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"

namespace economy {

struct ledger_good {
	dcon::commodity_id good;
	float cost = 0.0f;
	float price_before = 0.0f;
	float price_after = 0.0f;

	// The day's production, put into the domestic pools in the settlement (tomorrow's offer).
	float rgo = 0.0f;
	float factories = 0.0f;
	float artisans = 0.0f;
	float produced = 0.0f; // the sum of the domestic pools after the day: the three sources above

	// The market pass: what the nations found on offer (yesterday's production after the sphere
	// pooling, the stockpiles of the nations that draw on them, the world pool) and what they took.
	float domestic_offered = 0.0f;
	float stockpile_offered = 0.0f;
	float world_offered = 0.0f;
	float domestic_sold = 0.0f;
	float stockpile_sold = 0.0f;
	float world_sold = 0.0f;

	// The day's demand: the pops' baskets, then the world's demand by category (its pops' slot is the
	// three baskets' sum), and the nations' real demand with the share of it the market could serve.
	float life = 0.0f;
	float everyday = 0.0f;
	float luxury = 0.0f;
	float by_category[demand_category_count] = {};
	float real_demand = 0.0f;
	float consumption = 0.0f; // Σ real demand × demand satisfaction

	// After the day.
	float world_pool = 0.0f; // after the unsold domestic goods joined it
	float stockpiles = 0.0f; // Σ of the existing nations' stockpiles

	// The price step: the demand and the offer it compares and the target it moves toward.
	float price_demand = 0.0f;
	float price_offer = 0.0f; // yesterday's production + the world pool
	float price_target = 0.0f;

	[[nodiscard]] float offered() const noexcept { return domestic_offered + stockpile_offered + world_offered; }
	[[nodiscard]] float sold() const noexcept { return domestic_sold + stockpile_sold + world_sold; }
};

struct day_ledger {
	std::vector<ledger_good> goods; // by commodity index; the money commodity's row stays empty

	// Filled while the day runs (the ledger's own scratch).
	sys::state const* of = nullptr;
	uint32_t nation_slots = 0;
	uint32_t commodity_count = 0;
	std::vector<float> baskets;          // nation slot × commodity × 3: life, everyday, luxury
	std::vector<float> pools_at_start;   // commodity × nation slot: the domestic pools as the pass starts
	std::vector<float> stocks_at_start;  // commodity × nation slot: drawn stockpiles as the pass starts
	std::vector<float> world_at_start;   // by commodity
	std::vector<float> production_before; // by commodity: total_production before the day
	double savings_at_pass_end = 0.0;     // Σ pops' savings as the market pass ends

	// The pops' money over the day: what the needs they bought are worth at the prices their nations
	// pay, and what their savings gained from the end of the market pass (payments, wages, profits,
	// less income tax) to the end of the day.
	double pops_spending = 0.0;
	double pops_income = 0.0;
};

// Attaches the ledger to the game for its next economy day and notes the prices before it.
void begin_ledger_day(sys::state const& ws, day_ledger& ledger);
// Detaches the ledger and fills its goods from the day that ran since begin_ledger_day.
void end_ledger_day(sys::state const& ws, day_ledger& ledger);
// Prints the ledger as a table, one good a line, under a heading naming the day, and a line of the
// day's totals with the count of goods at their lowest and highest price and the pops' spending
// against their income.
void print_ledger(sys::state const& ws, day_ledger const& ledger, int32_t day, std::FILE* out);

namespace ledger_detail {
// The ledger attached to this game, or null (one relaxed load).
[[nodiscard]] day_ledger* attached(sys::state const& ws) noexcept;
// The steps of the day the ledger looks at (each a no-op without a ledger).
void note_market_pass_start(sys::state const& ws) noexcept;
void note_market_pass_end(sys::state const& ws) noexcept;
// The row of a nation's basket demand (3 floats a commodity), zeroed; null without a ledger.
[[nodiscard]] float* basket_row(sys::state const& ws, dcon::nation_id n) noexcept;
} // namespace ledger_detail

} // namespace economy
