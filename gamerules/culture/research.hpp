// The rules of research: technologies and inventions and the per-nation tables they feed, the cost
// of a technology, the daily completion of research and the monthly invention rolls; the rebuild of
// those tables, of the nations' rule bits and of the pops' reform desires after a load; and the small
// name and flag services of the culture rules, with the move of cores between identities.
//
// Apply and remove change the derived tables incrementally; the rebuild produces the same integers
// and bits from the saved technology and invention bits (floats up to the order of their additions).
// The national modifier values that technologies and inventions carry are also rebuilt from scratch
// by the modifier rebuild.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "core/definitions/game_definitions.hpp"

namespace sys {
struct state;
enum class national_mod_offsets : uint8_t;
}

namespace culture {

// ---- Technologies and inventions

// Gives n the technology's effects; applying twice adds them twice (callers test the bit).
void apply_technology(sys::state& s, dcon::nation_id n, dcon::technology_id t);
// Takes the technology's effects away again; activation bits it grants end cleared.
void remove_technology(sys::state& s, dcon::nation_id n, dcon::technology_id t);
// Gives n the invention's effects, shared prestige included; no test of prior possession.
void apply_invention(sys::state& s, dcon::nation_id n, dcon::invention_id i);
// The same where the caller keeps count of the invention's holders (n among them), as a walk that
// grants one invention to nation after nation does: each grant would count them all again.
void apply_invention(sys::state& s, dcon::nation_id n, dcon::invention_id i, uint32_t holders);
// The existing nations that hold the invention.
[[nodiscard]] uint32_t invention_holders(sys::state const& s, dcon::invention_id i);
// Takes the invention's effects away; the shared prestige lost is not scaled.
void remove_invention(sys::state& s, dcon::nation_id n, dcon::invention_id i);

// The national value that speeds research in a category; false past the last category.
[[nodiscard]] bool research_bonus_slot(tech_category category, sys::national_mod_offsets& slot) noexcept;
// The research points n pays for t in calendar year `year` (0 or less long after the technology's year).
[[nodiscard]] float effective_technology_cost(sys::state const& s, int32_t year, dcon::nation_id n,
	dcon::technology_id t);
// The day's research: every nation that owns a province and can pay its current research completes it.
void update_research(sys::state& s, uint32_t year);
// The month's invention rolls of every invention for every eligible nation.
void discover_inventions(sys::state& s);

// ---- Rebuild after a load, in this order within the refresh (with the military steps around it):
// military::reset_unit_stats, clear_technology_and_invention_effects, reapply_technology for every
// technology, reapply_invention for every invention, military::apply_base_unit_stats,
// update_all_nations_issue_rules, update_pop_reform_desires for every pop.

// Zeroes the tables technologies and inventions feed (activation and gas bits included) in every
// nation slot, then resets the unit statistics.
void clear_technology_and_invention_effects(sys::state& s);
// Adds the technology's effects to every nation slot that holds it; unit modifiers of the base
// types land on the base rows (military::apply_base_unit_stats spreads them later).
void reapply_technology(sys::state& s, dcon::technology_id t);
// The same for an invention (shared prestige, plurality and colonial points are saved, not rebuilt).
void reapply_invention(sys::state& s, dcon::invention_id i);
// Every nation slot's rule bits from its current issue and reform options, with no side effects.
void update_all_nations_issue_rules(sys::state& s);
// The pop's political and social reform desires from its issue support; kept when it has none.
void update_pop_reform_desires(sys::state& s, dcon::pop_id p);

// ---- Names, flags and cores

// The name of a technology category ("army_tech" ...), "none" for any other value.
[[nodiscard]] std::string_view get_tech_category_name(tech_category c) noexcept;
// The flag variant a nation is drawn with: 0 for a nation without provinces or government.
[[nodiscard]] uint8_t get_flag_type_of_nation(sys::state const& s, dcon::nation_id n);
// The flag variant of the nation holding the identity; 0 when no nation holds it.
[[nodiscard]] uint8_t get_flag_type_of_identity(sys::state const& s, dcon::national_identity_id i);
// Moves every core of `from` to `to` (a province that is a core of both ends with one core of `to`);
// with `to` null the cores of `from` are only removed.
void copy_identity_cores(sys::state& s, dcon::national_identity_id from, dcon::national_identity_id to);

} // namespace culture

namespace economy {

// "railroad", "fort", ... "urban_center"; "???" for any other value.
[[nodiscard]] std::string_view province_building_type_get_name(province_building_type t) noexcept;
// "railroad_level", "fort_level", ... "urban_center_level"; "???" for any other value.
[[nodiscard]] std::string_view province_building_type_get_level_name(province_building_type t) noexcept;

} // namespace economy
