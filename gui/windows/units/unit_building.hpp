// The build-units window of the province view, made by the view; and the lists it shows, for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/interface/ui_definitions.hpp"
#include "gui/framework/element.hpp"

namespace sys {
struct state;
}

namespace ui {

// A place to build: a soldier pop's regiments of one unit type (pop set) or a ship (naval 1).
struct buildable_unit_entry {
	dcon::pop_id pop;
	dcon::province_id province;
	uint8_t naval = 0;
	dcon::modifier_id continent; // set only in a continent heading
	int16_t group_count = 0;
	int16_t possible_regiments = 0;
	dcon::unit_type_id unit_type; // 0: the enclosing window's
	friend bool operator==(buildable_unit_entry const&, buildable_unit_entry const&) = default;
};

// A regiment (naval 0) or ship (naval 1) being built; only the id of its own kind is read.
struct unit_construction_entry {
	dcon::province_land_construction_id land_construction;
	dcon::province_naval_construction_id naval_construction;
	uint8_t naval = 0;
	friend bool operator==(unit_construction_entry const&, unit_construction_entry const&) = default;
};

// Made hidden; an empty army or navy id payload switches its mode and refreshes it.
owned_element make_build_unit_window(sys::state& s, element_definition_id id);

// The regiments a pop may still back: its possible regiments less those raised and being raised.
[[nodiscard]] int32_t possible_regiments_of(sys::state const& s, dcon::pop_id p);
// The first soldier pop of the culture in the province big enough for a regiment; none without one.
[[nodiscard]] dcon::pop_id soldier_pop_of(sys::state const& s, dcon::province_id province, dcon::culture_id culture);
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
