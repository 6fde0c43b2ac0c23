// Pop growth and the movements of people between pops: the monthly growth and change estimates, the
// estimates of promotion, assimilation, migration and emigration, the random choice of where migrants
// go, and the search for (or creation of) the pop that receives them. Every estimate and target draw
// only reads the state and keeps no scratch of its own (but the cache a caller hands it), so any
// thread may call it at any time; find_or_create_pop creates rows and belongs to the game thread alone.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}
namespace trigger {
class shared_answers;
}

namespace demographics {

// --- Growth and change estimates -------------------------------------------------------------------

// People the pop gains in a month (negative when it shrinks); 0 for slaves.
[[nodiscard]] float get_monthly_pop_increase(sys::state const& ws, dcon::pop_id p) noexcept;
// The monthly growth of every pop of the province.
[[nodiscard]] float get_monthly_pop_increase_of_province(sys::state const& ws, dcon::province_id p) noexcept;
// The monthly growth of the pops in those provinces of the state's definition that its owner owns.
[[nodiscard]] float get_monthly_pop_increase_of_state(sys::state const& ws, dcon::state_instance_id s) noexcept;
// The monthly growth of the pops of every province the nation owns.
[[nodiscard]] float get_monthly_pop_increase_of_nation(sys::state const& ws, dcon::nation_id n) noexcept;
// How much the pop's militancy moves in one update.
[[nodiscard]] float get_estimated_militancy_change(sys::state const& ws, dcon::pop_id p) noexcept;
// The size-weighted average consciousness change of the nation's pops; 0 without population.
[[nodiscard]] float get_estimated_consciousness_change(sys::state const& ws, dcon::nation_id n) noexcept;
// The size-weighted average literacy change of the nation's pops; 0 without population.
[[nodiscard]] float get_estimated_literacy_change(sys::state const& ws, dcon::nation_id n) noexcept;

// --- Movements of people ---------------------------------------------------------------------------

// People leaving the pop by promotion or demotion in one update: a whole number, at most its size.
[[nodiscard]] float get_estimated_promotion(sys::state const& ws, dcon::pop_id p) noexcept;
// Whether those people promote (a tie of the two chances counts as promotion) rather than demote.
[[nodiscard]] bool estimated_type_change_is_promotion(sys::state const& ws, dcon::pop_id p) noexcept;
// People of the pop taking the province's culture in one update.
[[nodiscard]] float get_estimated_assimilation(sys::state const& ws, dcon::pop_id p) noexcept;
// People of the pop moving to another province of their nation in one update.
[[nodiscard]] float get_estimated_internal_migration(sys::state const& ws, dcon::pop_id p) noexcept;
// People of the pop moving to the nation's colonies in one update.
[[nodiscard]] float get_estimated_colonial_migration(sys::state const& ws, dcon::pop_id p) noexcept;
// People of the pop leaving the nation in one update.
[[nodiscard]] float get_estimated_emigration(sys::state const& ws, dcon::pop_id p) noexcept;
// The expected monthly change of the nation's population of pop type t: the people promoted or
// demoted into it, less those leaving it, plus its growth, less its emigrants.
[[nodiscard]] float get_estimated_type_change(sys::state const& ws, dcon::nation_id n, dcon::pop_type_id t) noexcept;

// A province of n drawn, by the pop type's migration weights, for the pop's internal migrants; 0 when
// the type has no migration weights or no province of n attracts them. Drawn anew every day.
[[nodiscard]] dcon::province_id get_migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p) noexcept;
// The same among n's colonial provinces, with a draw of its own.
[[nodiscard]] dcon::province_id get_colonial_migration_target(sys::state const& ws, dcon::nation_id n,
	dcon::pop_id p) noexcept;
// A nation drawn among the three that attract the pop's emigrants most (abroad or bordering the owner),
// with the counter word `counter` (the day of the move); 0 when none attracts them.
[[nodiscard]] dcon::nation_id get_emigration_target(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p,
	uint32_t counter) noexcept;

// The same three draws starting from the shared answers that `cache` keeps for the pops of one culture
// and owner (see trigger::shared_answers): the same results; one cache per thread, used while the
// state does not change.
[[nodiscard]] dcon::province_id get_migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p,
	trigger::shared_answers& cache) noexcept;
[[nodiscard]] dcon::province_id get_colonial_migration_target(sys::state const& ws, dcon::nation_id n, dcon::pop_id p,
	trigger::shared_answers& cache) noexcept;
[[nodiscard]] dcon::nation_id get_emigration_target(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p,
	uint32_t counter, trigger::shared_answers& cache) noexcept;

// The nations that the emigrants of any pop may go to (civilised, with provinces), in row order, with
// the continent of each one's capital: a pop's emigrants go to those abroad, or on its continent where
// the nation borders their owner. A nation's weight for an emigrant is its country migration weight
// times its attraction, max(1 + its global immigrant attraction, 0), which is the same for every pop.
struct emigration_destination {
	dcon::nation_id nation;
	dcon::modifier_id capital_continent;
	float attraction = 0.0f;
};
void find_emigration_destinations(sys::state const& ws, std::vector<emigration_destination>& out);
// get_emigration_target among the destinations found while the state stood as it does.
[[nodiscard]] dcon::nation_id get_emigration_target(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p,
	uint32_t counter, trigger::shared_answers& cache, std::span<emigration_destination const> destinations) noexcept;

// The same three draws with every weight evaluated plainly, each condition for each candidate: the
// reference that the draws above are tested and measured against (they keep the parts of the
// conditions that no candidate changes). The same results, the same random draws.
[[nodiscard]] dcon::province_id get_migration_target_plain(sys::state const& ws, dcon::nation_id n,
	dcon::pop_id p) noexcept;
[[nodiscard]] dcon::province_id get_colonial_migration_target_plain(sys::state const& ws, dcon::nation_id n,
	dcon::pop_id p) noexcept;
[[nodiscard]] dcon::nation_id get_emigration_target_plain(sys::state const& ws, dcon::nation_id owner, dcon::pop_id p,
	uint32_t counter) noexcept;

// The pop of the province with this culture, religion and type (farm and mine workers follow the
// province's resource), created with the given literacy and size 0 when there is none. 0 when a new
// pop is needed and the pop table is full: the caller then moves nobody. Game thread only.
[[nodiscard]] dcon::pop_id find_or_create_pop(sys::state& ws, dcon::province_id location, dcon::culture_id c,
	dcon::religion_id r, dcon::pop_type_id t, float literacy);

// The parts of find_or_create_pop, for a caller that makes many pops at once. The type a receiving pop
// of the province has (farm and mine workers follow the province's resource); any thread.
[[nodiscard]] dcon::pop_type_id receiving_type(sys::state const& ws, dcon::province_id location,
	dcon::pop_type_id t) noexcept;
// The first pop of the province with this culture, religion and type (as receiving_type gives it), in
// the province's list order; 0 when there is none. Any thread, while no pop is made or removed.
[[nodiscard]] dcon::pop_id find_pop(sys::state const& ws, dcon::province_id location, dcon::culture_id c,
	dcon::religion_id r, dcon::pop_type_id t) noexcept;
// A new pop of size 0 in the province, with its culture's acceptance set but not its support (the
// caller sets that with set_initial_support); 0 when the table is full. Game thread only.
[[nodiscard]] dcon::pop_id make_pop(sys::state& ws, dcon::province_id location, dcon::culture_id c,
	dcon::religion_id r, dcon::pop_type_id t, float literacy);
// Whether a pop of this culture in the province is of its owner's primary or an accepted culture (false
// for an unowned province); any thread.
[[nodiscard]] bool is_accepted_in(sys::state const& ws, dcon::province_id location, dcon::culture_id c) noexcept;
// make_pop with that acceptance found beforehand (as is_accepted_in gives it while the state stands).
[[nodiscard]] dcon::pop_id make_pop(sys::state& ws, dcon::province_id location, dcon::culture_id c,
	dcon::religion_id r, dcon::pop_type_id t, float literacy, bool accepted);

// The loop body of the migration balance of nation `selected`, for the nation of index x: adds to
// balance[d] (one float per nation slot) the emigrants of `selected`'s pops heading to d (negative)
// and of x's pops heading to `selected` (positive). The counter of each pop's draw is the date its
// emigration is processed on. Run for every x other than `selected` at once, then for `selected` alone.
void estimate_emigration_balance(sys::state const& ws, dcon::nation_id selected, uint32_t x, std::span<float> balance);

} // namespace demographics
