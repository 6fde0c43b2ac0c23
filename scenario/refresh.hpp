// Derived data after a load, and the reset of transient values before a save is read over a state in use.
#pragma once

namespace sys {

struct state;

// Recomputes what scenario and save files do not store. The steps whose rules do not exist yet
// are left out: globe positions, nation colours, technology effects, connected regions, province
// flags, issue rules, reform desire, demographic sums, modifiers, budgets, military and ranking
// refreshes, flashpoints, event re-offers and the computer players' set-up.
void fill_unsaved_data(state& s);

// Clears the transient values of objects that a save read over this state must not inherit.
void reset_state(state& s);

} // namespace sys
