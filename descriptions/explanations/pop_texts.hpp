// The explanations of a pop's changes for the population window's tooltips: the expected result
// first (the number the day's rule itself computes, gamerules/population/pop_changes.hpp), then the
// factors that make it, line by line, each with its modifier sources where it has them.
#pragma once
#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

// Members converting to the owner's religion ("pop_conver_1" .. "pop_conver_8").
void describe_conversion(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// Internal migration ("pop_mig_1" .. "pop_mig_4").
void describe_migration(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// Migration to the colonies ("pop_cmig_1" .. "pop_cmig_7").
void describe_colonial_migration(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// Emigration ("pop_emg_1" .. "pop_emg_6").
void describe_emigration(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// Promotion and demotion ("pop_prom_1" .. "pop_prom_9").
void describe_promotion_demotion(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// Consciousness per update ("pop_con_1" .. "pop_con_15", "bramo_con_decay_description").
void describe_consciousness(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// Militancy per update ("pop_mil_1" .. "pop_mil_13", "bramo_overseas_mil_description",
// "bramo_mil_decay_description"); a rise is bad, so a value of 0 or more shows red.
void describe_militancy(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// Literacy per update ("pop_lit_1" .. "pop_lit_8").
void describe_literacy(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// Growth in people per update ("pop_growth_1" .. "pop_growth_11").
void describe_growth(sys::state& state, text::layout_base& layout, dcon::pop_id pop);
// People assimilated ("pop_assim_1" .. "pop_assim_12").
void describe_assimilation(sys::state& state, text::layout_base& layout, dcon::pop_id pop);

} // namespace ui
