// The build-units window of the province view, made by the view; and the lists it shows, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/interface/ui_definitions.hpp"
#include "core/settings/user_settings.hpp"
#include "gui/framework/element.hpp"
#include "gui/windows/units/units_messages.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

// What a build list, entry or button is of: the army's regiments or the navy's ships.
enum class unit_branch : uint8_t { army = 0, navy = 1 };

// A place to build: a soldier pop's regiments of one unit type (pop set) or a ship (the navy).
struct buildable_unit_entry {
	dcon::pop_id pop;
	dcon::province_id province;
	unit_branch branch = unit_branch::army;
	dcon::modifier_id continent; // set only in a continent heading
	int16_t group_count = 0;
	int16_t possible_regiments = 0;
	dcon::unit_type_id unit_type; // 0: the enclosing window's
	friend bool operator==(buildable_unit_entry const&, buildable_unit_entry const&) = default;
};

// A regiment (the army) or ship (the navy) being built; only the id of its own kind is read.
struct unit_construction_entry {
	dcon::province_land_construction_id land_construction;
	dcon::province_naval_construction_id naval_construction;
	unit_branch branch = unit_branch::army;
	friend bool operator==(unit_construction_entry const&, unit_construction_entry const&) = default;
};

// Made hidden; an empty army or navy id payload switches its mode and refreshes it. The province
// view makes it among its children and registers it.
owned_element make_build_unit_window(sys::state& s, element_definition_id id);
// The military window's large build-units window ("build_unit_view_large"), made hidden. The
// military window makes it among its children through the registry, which records it.
owned_element make_build_unit_large_window(sys::state& s, element_definition_id id);

// The unit type's localised name; empty for none.
[[nodiscard]] std::string unit_type_name(sys::state const& s, dcon::unit_type_id u);
// The frame of the unit type's icon strip: its icon number less one, never below 0.
[[nodiscard]] int32_t unit_icon_frame(sys::state const& s, dcon::unit_type_id u);
// How far the regiments being raised from the province's soldiers (or the ships being built there)
// are: the goods bought over the goods their types cost, each bought amount capped at the cost; 0
// with nothing being built.
[[nodiscard]] float unit_construction_progress(sys::state const& s, dcon::province_id p, bool naval);
// The number a "unit_folder_" name ends in: its leading digits, saturated; 0 without digits.
[[nodiscard]] int32_t unit_folder_number(std::string_view name) noexcept;
// Whether a pop is too small for a whole regiment (and full reinforcement does not make up for it).
[[nodiscard]] bool pop_understaffed(sys::state const& s, dcon::pop_id p);
// The build button's colour for an understaffed pop (0x00BBGGRR) under the colour-blind mode.
[[nodiscard]] uint32_t understaffed_tint(sys::colour_blind_mode color_blind_mode) noexcept;
// The unit-type button's tooltip: name, the player's statistics, and the inventions that activate it.
void unit_type_tooltip(sys::state& s, text::layout_base& layout, dcon::unit_type_id u);
// A build row's tooltip: heading with unit and province, the understaffed line, the statistics.
void unit_build_tooltip(sys::state& s, text::layout_base& layout, dcon::unit_type_id u, dcon::province_id p,
	dcon::pop_id pop, bool naval);

// The large window's list for the unit type: per continent in the order first found, a heading and
// its places (regiments: staffed pops before understaffed ones).
[[nodiscard]] std::vector<buildable_unit_entry> nation_buildable_units(sys::state const& s, dcon::unit_type_id u,
	bool naval);
// Every construction of the mode of the local player, in the order of the nation's list.
[[nodiscard]] std::vector<unit_construction_entry> nation_unit_queue(sys::state const& s, bool naval);
// Orders one regiment per culture (one ship) in every province of the local player on the continent;
// continent none: on every continent.
void post_group_build(sys::state& s, dcon::unit_type_id u, dcon::modifier_id continent, bool naval);

// The regiments a pop may still back: its possible regiments less those raised and being raised.
[[nodiscard]] int32_t possible_regiments_of(sys::state const& s, dcon::pop_id p);
// The first soldier pop of the culture in the province big enough for a regiment; none without one.
[[nodiscard]] dcon::pop_id soldier_pop_of(sys::state const& s, dcon::province_id province, dcon::culture_id culture);
// The cultures of the province's soldier pops big enough for a regiment, in id order, once each.
void soldier_cultures_of(sys::state const& s, dcon::province_id province, std::vector<dcon::culture_id>& out);
// Whether the nation may build the unit type (active from the start, or unlocked).
[[nodiscard]] bool unit_available(sys::state const& s, dcon::nation_id n, dcon::unit_type_id u);
// What the local player can build in the province now, by unit type and then culture.
[[nodiscard]] std::vector<buildable_unit_entry> province_buildable_units(sys::state const& s, dcon::province_id province,
	bool naval);
// What is being built in the province: every ship there, or the local player's regiments of pops living there.
[[nodiscard]] std::vector<unit_construction_entry> province_unit_queue(sys::state const& s, dcon::province_id province,
	bool naval);
// Posts the cancel of the construction for the local player; nothing for another nation's.
void post_cancel(sys::state& s, unit_construction_entry const& e);
[[nodiscard]] bool is_players_construction(sys::state const& s, unit_construction_entry const& e);

} // namespace ui
