// The rules of modifiers: adding one modifier's values into the value tables, the timed-modifier lists
// of nations and provinces, and the rebuilds of `nation.modifier_values` and `province.modifier_values`.
//
// The tables are derived data. The list operations below never touch them: a modifier added or removed
// takes effect at the next rebuild. Every addition follows the record's list order, one float addition
// per entry, so that every machine builds bit-identical tables.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "core/dates.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace sys {

struct state;

// The value slots of the two tables, under the names the rules use for them.
using national_value_slot = national_mod_offsets;
using provincial_value_slot = provincial_mod_offsets;

// Adds each national value of the modifier to the nation's table, in list order.
void apply_modifier_values_to_nation(sys::state& ws, dcon::nation_id n, dcon::modifier_id m) noexcept;
// Adds the provincial values to the province, then the national values to its owner, if it has one.
void apply_modifier_values_to_province(sys::state& ws, dcon::province_id p, dcon::modifier_id m) noexcept;

// Gives the nation the modifier until `expiration` (the null date: permanently); an entry already held
// only ever lasts longer.
void add_modifier_to_nation(sys::state& ws, dcon::nation_id n, dcon::modifier_id m, sys::date expiration);
// The same for a province.
void add_modifier_to_province(sys::state& ws, dcon::province_id p, dcon::modifier_id m, sys::date expiration);
// Removes the province's entry of the modifier (the last entry takes its place); nothing when absent.
void remove_modifier_from_province(sys::state& ws, dcon::province_id p, dcon::modifier_id m);
// Removes the modifier when the province holds it; appends (expiration, modifier) otherwise.
void toggle_modifier_from_province(sys::state& ws, dcon::province_id p, dcon::modifier_id m, sys::date expiration);

// Rebuilds every nation's table; `full` (the monthly rebuild) also expires timed national modifiers
// first and adds the triggered modifiers last.
void recompute_all_national_modifiers(sys::state& ws, bool full);
// Rebuilds one nation's table, triggered modifiers included, without expiring anything.
void recompute_national_modifiers(sys::state& ws, dcon::nation_id n);
// Rebuilds every land province's table and adds the national values of province-level modifiers to
// the owners; runs after the national rebuild. `full` also expires timed province modifiers first.
void recompute_all_province_modifiers(sys::state& ws, bool full);

} // namespace sys
