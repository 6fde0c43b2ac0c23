#pragma once
// The constants of the economy's rules that more than one rule file uses: the pops' payments, which the
// daily payments, the budget's full cost and the budget estimates count alike; the input use of
// factories and artisans; the cost factors of constructions; the tariff efficiency and the price range.

namespace economy {

// Government payments per pop are the pop's size x this x the budget rate x the basket's cost.
inline constexpr float pop_payment_scale = 0.00005f;
// Producers use their inputs as (input_use_by_satisfaction x the lowest input satisfaction +
// least_input_use): a producer short of every input still uses this share.
inline constexpr float input_use_by_satisfaction = 0.9f;
inline constexpr float least_input_use = 0.1f;
// The administration factor of a construction's cost is this minus the nation's administrative
// efficiency.
inline constexpr float administration_factor_base = 2.0f;
// A factory pop project costs the nation's factory owner cost modifier, at least this, x the factory cost.
inline constexpr float least_factory_owner_cost = 0.1f;
// The tariff efficiency that the effective tariff rate counts is at least this.
inline constexpr float least_tariff_efficiency = 0.01f;
// A price stays within its good's cost / this and its cost x this.
inline constexpr float price_range_factor = 5.0f;

} // namespace economy
