// Modifier texts: one modifier's values line by line, and the explanations of one national or
// provincial value as the list of the modifiers that contribute to it, each with its contribution,
// walking the sources of the modifier rebuild (gamerules/modifiers/) in its order and with its
// scales, so the listed contributions add up to the value the rules compute.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

// How one value is shown: kind 0 a whole number, 1 a percentage with one place, 2 and 3 two and
// three places; its name key; whether a positive value is good for its holder.
struct modifier_display_info {
	bool positive_is_good = true;
	uint8_t display_kind = 1;
	std::string_view name;
};
// By value index (1..126, 1..51); index 0 or one past the table has no name.
[[nodiscard]] modifier_display_info national_modifier_display(uint32_t index) noexcept;
[[nodiscard]] modifier_display_info provincial_modifier_display(uint32_t index) noexcept;

// "+" for a value >= 0, then the number by its kind; "x%" for a kind past 3.
[[nodiscard]] std::string format_modifier_value(float value, uint8_t display_kind);

// One line of a source when it holds the value: its name, ":" and scale x its value; the value's
// name as a heading (yellow, at indentation 0) first when `heading_written` is clear, which it then
// sets. A scale of 0 writes nothing.
void national_modifier_source_line(sys::state& state, text::layout_base& layout, dcon::modifier_id source,
	int32_t indentation, bool& heading_written, uint32_t national_index, float scale);
void provincial_modifier_source_line(sys::state& state, text::layout_base& layout, dcon::modifier_id source,
	int32_t indentation, bool& heading_written, uint32_t provincial_index, float scale);

// The national values the province's sources give its owner, as source lines for one national value.
void province_national_modifier_breakdown(sys::state& state, text::layout_base& layout, dcon::province_id province,
	int32_t indentation, bool& heading_written, uint32_t national_index);

} // namespace ui
