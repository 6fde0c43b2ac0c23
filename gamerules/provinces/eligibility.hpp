// Whether a nation may order the next level of a railroad, fort or naval base in a province now.
#pragma once
#include "core/state.hpp"

namespace provinces {

// The province has a construction of a railroad, a fort or a naval base under way.
[[nodiscard]] bool has_railroad_being_built(sys::state const& ws, dcon::province_id p) noexcept;
[[nodiscard]] bool has_fort_being_built(sys::state const& ws, dcon::province_id p) noexcept;
[[nodiscard]] bool has_naval_base_being_built(sys::state const& ws, dcon::province_id p) noexcept;

// The owner, when it controls the province, may build within its own rules; a great power may also
// build railroads in a civilised minor that allows foreign investment and is not at war with it.
[[nodiscard]] bool can_build_railroad(sys::state const& ws, dcon::province_id p, dcon::nation_id n) noexcept;
// Only the owner, in a province it controls that no one besieges.
[[nodiscard]] bool can_build_fort(sys::state const& ws, dcon::province_id p, dcon::nation_id n) noexcept;
// Only the owner, on a coast it controls that no one besieges; one province per state holds a naval base.
[[nodiscard]] bool can_build_naval_base(sys::state const& ws, dcon::province_id p, dcon::nation_id n) noexcept;

} // namespace provinces
