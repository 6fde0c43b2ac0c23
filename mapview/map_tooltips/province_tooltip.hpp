// The tooltip of the province under the mouse, written by the active map mode's lines: a common
// header (name, owner, and with units selected the supply limit and the attrition estimate), then
// the mode's own boxes. Main thread, under the game-state lock's shared side.
#pragma once
#include <vector>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}
namespace text {
class multi_column_layout;
}
namespace map {

// Writes the tooltip of province p (never 0) into the tooltip's layout. Map mode 0 and modes past
// the last write nothing; while the nation-picking scene asks for it, the owner's details instead.
void province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

// The common first part: debug lines (console flag), the name and the owner, and while units are
// selected the supply limit with its sources and, for armies, the relative attrition line.
void province_tooltip_header(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

// 1 when the armies (those listed, then those standing in p; black-flagged, retreating and
// transported armies left out) need more supply in p than nation n gets there, else 0.
[[nodiscard]] float province_attrition(sys::state const& s, dcon::nation_id n, std::vector<dcon::army_id> const& armies,
	dcon::province_id p);

// The lines of each mode, header included (the migration mode writes its own first box).
void terrain_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void region_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void infrastructure_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void administration_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void national_focus_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void rgo_output_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void population_density_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void rank_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void civilization_level_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void crisis_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void rally_points_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

void political_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void diplomatic_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void sphere_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void party_loyalty_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void relations_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

void recruitment_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void culture_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void consciousness_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void militancy_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

void supply_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void colonial_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

void migration_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void pop_details_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

void rebels_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void religion_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void ideology_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void factories_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void issues_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void pop_types_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

void income_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void literacy_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void employment_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void population_change_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void life_needs_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void everyday_needs_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void luxury_needs_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void officers_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void factory_workers_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void life_rating_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void crime_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void mobilization_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

void naval_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void fort_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);
void players_province_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::province_id p);

} // namespace map
