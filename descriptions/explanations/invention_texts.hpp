// What an invention does for the nation that gets it, line by line, and the line writers it shares
// with the technology texts: an unlocked unit type, an unlocked factory type with its good, goods
// production modifiers and one record of unit statistics.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

void invention_description(sys::state& state, text::layout_base& layout, dcon::invention_id invention, int32_t indentation);

void unit_unlock_line(sys::state& state, text::layout_base& layout, dcon::unit_type_id type, int32_t indentation);
void factory_unlock_lines(sys::state& state, text::layout_base& layout, dcon::factory_type_id type, int32_t indentation);
// One line per record: the good, the mine or the other key, and the amount as a percentage.
void goods_modifier_lines(sys::state& state, text::layout_base& layout, std::span<sys::commodity_modifier const> records,
	std::string_view mine_key, std::string_view other_key, int32_t indentation);
// "<building> tech_max_level: +1"; the plurality line (always at indentation 15); the colonial points.
void building_level_line(sys::state& state, text::layout_base& layout, uint32_t building_type, int32_t indentation);
void plurality_line(sys::state& state, text::layout_base& layout, float plurality);
void colonial_points_line(sys::state& state, text::layout_base& layout, int32_t points, int32_t indentation);
// The record's unit type ("armies" / "navies" for the base types), then each stat that is not 0 at
// indentation + 15.
void unit_modifier_lines(sys::state& state, text::layout_base& layout, sys::unit_modifier const& record, int32_t indentation);

} // namespace ui
