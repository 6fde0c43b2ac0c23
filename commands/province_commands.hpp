// Commands of the province view, the budget window and scripted interface buttons: moving the
// capital, switching the selector and immigrator modifiers of a province, switching debt spending,
// and pressing a button that the game data attaches to a province or nation view.
#pragma once

#include "core/interface/gfx_ids.hpp"
#include "core/state.hpp"
#include "commands/payload_fields.hpp"

#include <cstdint>

namespace command {

// ---- payloads (after the record's 4-byte header)

struct province_data {
	dcon::province_id province;
};
static_assert(sizeof(province_data) == 6 - 4);

struct province_button_data {
	ui::element_definition_id button;
	dcon::province_id province;
};
static_assert(sizeof(province_button_data) == 8 - 4);

struct nation_button_data {
	ui::element_definition_id button;
	dcon::nation_id nation;
};
static_assert(sizeof(nation_button_data) == 8 - 4);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<province_data>{ COMMAND_FIELD(province_data, province) };
template<> inline constexpr field_list fields_of<province_button_data>{
	COMMAND_BUTTON_FIELD(province_button_data, button),
	COMMAND_FIELD(province_button_data, province)
};
template<> inline constexpr field_list fields_of<nation_button_data>{
	COMMAND_BUTTON_FIELD(nation_button_data, button),
	COMMAND_FIELD(nation_button_data, nation)
};

// ---- toggle_province_selector (89), toggle_province_immigrator (90)

// Whether the source both owns and controls the province.
[[nodiscard]] bool can_toggle_province_selector(sys::state const& ws, dcon::nation_id source, province_data const& d);
[[nodiscard]] bool can_toggle_province_immigrator(sys::state const& ws, dcon::nation_id source, province_data const& d);
// Removes the building's modifier from the province when it has it, else adds it without expiry.
void execute_toggle_province_selector(sys::state& ws, dcon::nation_id source, province_data const& d);
void execute_toggle_province_immigrator(sys::state& ws, dcon::nation_id source, province_data const& d);
namespace post {
void toggle_province_selector(sys::state& ws, dcon::nation_id source, dcon::province_id p);
void toggle_province_immigrator(sys::state& ws, dcon::nation_id source, dcon::province_id p);
} // namespace post

// ---- toggle_debt_spending (93)

// Flips whether the source may spend beyond its treasury.
void execute_toggle_debt_spending(sys::state& ws, dcon::nation_id source);
namespace post {
void toggle_debt_spending(sys::state& ws, dcon::nation_id source);
} // namespace post

// ---- move_capital (94)

// Whether the source may move its capital to the province now.
[[nodiscard]] bool can_move_capital(sys::state const& ws, dcon::nation_id source, province_data const& d);
void execute_move_capital(sys::state& ws, dcon::nation_id source, province_data const& d);
namespace post {
void move_capital(sys::state& ws, dcon::nation_id source, dcon::province_id p);
} // namespace post

// ---- use_province_button (97), use_nation_button (98)

// The random pair a script button's effect runs with (and its tooltip describes): the date, and
// the definition's index times 16 mixed with the target's index.
struct button_random_pair {
	uint32_t first = 0;
	uint32_t second = 0;
};
[[nodiscard]] button_random_pair script_button_random_pair(sys::state const& ws, ui::element_definition_id button,
	int32_t target_index) noexcept;

// Whether the definition is a button of that scope whose allow condition holds for the target, with
// the source as `from`.
[[nodiscard]] bool can_use_province_button(sys::state const& ws, dcon::nation_id source, province_button_data const& d);
[[nodiscard]] bool can_use_nation_button(sys::state const& ws, dcon::nation_id source, nation_button_data const& d);
// Runs the button's effect on the target with random values drawn from the date, button and target.
void execute_use_province_button(sys::state& ws, dcon::nation_id source, province_button_data const& d);
void execute_use_nation_button(sys::state& ws, dcon::nation_id source, nation_button_data const& d);
namespace post {
void use_province_button(sys::state& ws, dcon::nation_id source, ui::element_definition_id button, dcon::province_id p);
void use_nation_button(sys::state& ws, dcon::nation_id source, ui::element_definition_id button, dcon::nation_id n);
} // namespace post

} // namespace command
