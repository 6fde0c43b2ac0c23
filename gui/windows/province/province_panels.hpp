// The province view's panels, made by the view's own factory.
#pragma once

#include "core/interface/ui_definitions.hpp"
#include "gui/framework/element.hpp"

namespace sys {
struct state;
}

namespace ui {

// The buildings panel of a province of the player: the building rows, made as the game defines
// the building types.
owned_element make_province_buildings_panel(sys::state& s, element_definition_id id);

} // namespace ui

#include <array>
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "core/map_mode.hpp"
#include "text/layout.hpp"

namespace economy {
enum class province_building_type : uint8_t;
}

namespace ui {

// The header: names, terrain, siege, administration, colony upgrade and the capital move.
owned_element make_province_view_header(sys::state& s, element_definition_id id);
// A building row's progress bar tooltip: for the first construction of the type in the province, per
// goods of its cost the amount bought and the amount needed.
void province_building_progress_tooltip(sys::state& s, text::layout_base& contents, dcon::province_id p,
	economy::province_building_type t);
// The statistics panel's goods icon: the RGO's goods, with what it produces and earns as its tooltip.
owned_element make_province_goods_income_icon(sys::state& s, element_definition_id id);
// The RGO employment's tooltip: the province's RGO modifier values, then the controller's.
void rgo_employment_tooltip(sys::state& s, text::layout_base& contents, dcon::province_id p);
// The colony invest button's checklist: the start conditions while the player does not colonise the
// province's state, else those of the next investment.
void colony_invest_tooltip(sys::state& s, text::layout_base& contents, dcon::province_id province);
// The life rating bar's tooltip: the rating, then the inventions raising colonial life rating.
void province_liferating_tooltip(sys::state& s, text::layout_base& contents, dcon::province_id p);
// The province view's national focus window, made by the view among its children; the header's
// focus button opens it and hides it through the registry.
owned_element make_province_focus_window(sys::state& s, element_definition_id definition);

// Whether each condition of moving the nation's capital to the province holds, in the order of the
// move button's tooltip: no crisis, not at war, not the capital, not colonial, the capital's
// continent, an accepted culture, no siege there, no siege of the capital, owned, controlled, a core
// of its owner. A nation without a capital meets the two tests against it; nation or province 0
// meets none.
inline constexpr size_t move_capital_condition_count = 11;
std::array<bool, move_capital_condition_count> move_capital_conditions(sys::state const& s, dcon::nation_id n,
	dcon::province_id p);

} // namespace ui

namespace ui {

// The statistics panel of a province of the player.
owned_element make_province_statistics_panel(sys::state& s, element_definition_id id);

// The RGO's employment as the statistics panel shows it: the effective size S, the employed E, the
// icon's frame E / (S + 1) x 10 kept to 0..10, and the tooltip's ceil(E / (S + 1) x S) and ceil(S).
struct employment_figures {
	float size = 0.0f;
	float employed = 0.0f;
	int32_t frame = 0;
	int64_t shown_employed = 0;
	int64_t shown_size = 0;
};
employment_figures rgo_employment_figures(sys::state const& s, dcon::province_id p);

} // namespace ui

namespace ui {

// The rally point children of the province panels: the buttons ("rallypoint_checkbox",
// "rallypoint_checkbox_naval"), lit while the province gathers the player's new armies (navies),
// enabled for the province's owner only (and a coast for navies), a press posting the switch for the
// local player; and the merge switches and icons beside them, made invisible. Null for any other name.
owned_element make_rally_point_child(sys::state& s, std::string_view name, element_definition_id id);

} // namespace ui

#include <vector>

namespace ui {

// The colony panel of a province without owner.
owned_element make_province_colony_panel(sys::state& s, element_definition_id id);

// The colony panel's rows for a state: its colonisations in list order, then the player's start row
// (id 0) unless the player colonises it already or the race is closed (not in stage 1, or four in it).
std::vector<dcon::colonization_id> colonist_rows(sys::state const& s, dcon::state_definition_id d);
// A row's level codes: c >= 0 a level reached (an icon of frame c), c < 0 the level the player may buy
// next (a button of frame ~c). The start row has one button; a state in stage 3 five icons; a foreign
// race min(L, 5) icons; the player's min(L, 4) icons and the button.
std::vector<int8_t> colonist_level_codes(sys::state const& s, dcon::state_definition_id d, dcon::colonization_id r);

} // namespace ui

#include <string_view>

namespace ui {

// The foreign panel of a province of another nation.
owned_element make_province_other_panel(sys::state& s, element_definition_id id);
// The foreign panel's building level icon of that GUI name ("build_icon_infra", "build_icon_fort", ...),
// with its tooltip; null for another name.
owned_element make_foreign_level_icon(sys::state& s, std::string_view name, element_definition_id id);
// The railroad's expand button, as the railroad row and the foreign panel's investment make it.
owned_element make_railroad_expand_button(sys::state& s, element_definition_id id);

} // namespace ui

namespace ui {

// How many of the eight province building types the game defines.
[[nodiscard]] int32_t defined_building_types(sys::state const& s);
// Whether a "build_icon..." name's eleventh character is the digit; never for a name of ten
// characters or fewer, nor for a value past 9.
[[nodiscard]] bool special_icon_digit_matches(std::string_view name, int32_t digit);

} // namespace ui

namespace ui {

// The pieces several panels place by name: "goods_type" (the province's good, frame = its icon
// number), "supply_limit", "core_icons" (the flags of every core on the province), "send_diplomat"
// (the diplomacy window on the owner) and "infra_progress_win" (the railroad's construction, drawn
// only while one runs); null for another name.
owned_element make_province_element(sys::state& s, std::string_view name, element_definition_id id);

} // namespace ui

namespace ui {

// Brings a province details window up to date as if its province had just come onto the screen (tests).
void force_province_details_update(element& e, sys::state& s);

} // namespace ui

namespace ui {

// A legend's place: centred at the bottom of the root, 12 above its edge, or the message log's
// height plus 54 while the log is shown.
[[nodiscard]] xy_pair legend_position(int32_t root_width, int32_t root_height, int32_t width, int32_t height,
	element const* message_log);
// The gradient legend's picture frame for a map mode.
[[nodiscard]] int32_t gradient_legend_frame(map::mode mode) noexcept;

} // namespace ui
