// The models the map shows in a frame: the instance list built from the game state (buildings,
// constructions, blockades, sieges, ships, floating flags, province flag models) and its drawing
// with each instance's bone palette.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace map {
struct display_data;

// One model to draw: a model id (slot + 1, 0 = none), a map position in province-map pixels, a
// turn about the vertical axis in radians and the animation (0 idle, 1 move, 2 attack).
struct model_instance {
	uint16_t model = 0;
	float x = 0.0f;
	float y = 0.0f;
	float rotation = 0.0f;
	uint8_t animation = 0;
};

inline constexpr uint8_t animation_idle = 0;
inline constexpr uint8_t animation_move = 1;
inline constexpr uint8_t animation_attack = 2;

// The building and construction collectors: each visits the land provinces in id order and appends
// at most one instance per province. The construction collectors show only provinces the player
// sees.
void collect_naval_bases_without_ships(sys::state const& s, display_data const& d, std::vector<model_instance>& out);
void collect_naval_bases_with_ships(sys::state const& s, display_data const& d, std::vector<model_instance>& out);
void collect_factories(sys::state const& s, display_data const& d, std::vector<model_instance>& out);
void collect_building_constructions(sys::state const& s, display_data const& d, std::vector<model_instance>& out);
void collect_naval_constructions(sys::state const& s, display_data const& d, std::vector<model_instance>& out);
void collect_military_constructions(sys::state const& s, display_data const& d, std::vector<model_instance>& out);

// The ships of one sea province and their floating flag, or the two ships of a naval battle.
void add_sea_unit_models(sys::state const& s, display_data const& d, dcon::province_id sea, std::vector<model_instance>& out);

// The frame's whole list, in drawing order: province flags, train stations, naval bases, forts,
// factories and constructions, blockades, sieges, then the ships of every sea province.
void build_model_instances(sys::state const& s, display_data const& d, std::vector<model_instance>& out);

// Removes the instances without a model: each is replaced by the last one.
void remove_empty_instances(std::vector<model_instance>& list);

// Builds the frame's list and draws it with the model program (already in use, its common uniforms
// set by the render pass); nothing while the map's GL objects are not loaded.
void render_models(sys::state& s);
// Draws a built list (the render pass builds it while the frame holds the game, draws it after);
// reads only the display data and the settings.
void draw_model_instances(sys::state& s, std::vector<model_instance> const& list);

} // namespace map
