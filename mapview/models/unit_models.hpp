// Unit and building models (the loader in unit_models.cpp, the geometry and bone sampling in
// model_geometry.cpp): the model slots built from the actor definitions of the gfx files (their
// roles by name, the vertices of their actor files, the bone animations of their motion files), the
// vertex layout of the models buffer, and the sampling of the bone animations.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "core/map_state.hpp"
#include "mapview/models/model_files.hpp"

namespace sys {
struct state;
}

namespace map {

// One vertex of the models buffer (40 bytes).
struct model_vertex {
	glm::vec3 position = {};            // scaled by the actor's scale
	std::array<uint8_t, 2> normal = {}; // low 8 bits of trunc(n x 255)
	std::array<uint16_t, 2> uv = {};    // low 16 bits of trunc(c x 65535 x 0.25)
	std::array<int8_t, 4> bones = { -1, -1, -1, -1 }; // node ids 0-99, -1 unused
	uint8_t padding[2] = {};
	std::array<float, 4> weights = {};
};
static_assert(sizeof(model_vertex) == 40);
static_assert(offsetof(model_vertex, normal) == 12 && offsetof(model_vertex, uv) == 14 && offsetof(model_vertex, bones) == 18 &&
	offsetof(model_vertex, weights) == 24);

// The name of the image of a material: its first layer of map type 2 that is none of the stand-in
// images, else its first layer, else nothing.
std::string_view material_texture_name(xac_material const& m) noexcept;

// One drawn submesh of an actor as built: its vertex range in the list and its texture file name
// (without ".dds"; empty for none).
struct built_submesh {
	int32_t first = 0;
	int32_t count = 0;
	std::string texture;
};
struct built_actor {
	std::vector<built_submesh> submeshes; // at most max_model_submeshes
	bool invalid_bone = false;            // an influence named a bone id of 100 or more
};

// Appends the triangles of the actor's meshes to `out`, positions multiplied by scale. Indices from
// the file are taken inside their lists only; the 17th and later submeshes are dropped with their
// vertices, and so are influences past the fourth of a vertex and bone ids outside 0-99.
built_actor build_actor_vertices(xac_model const& model, float scale, std::vector<model_vertex>& out);

// Appends the tracks of a motion whose actor node of the same name exists to `list`; each empty key
// list gets the bind pose at time 0. Returns the number appended.
uint32_t append_bone_animations(xsm_animation const& anim, xac_model const& model, std::vector<bone_animation>& list);

// The bone's local matrix at the time: its rotation keys' and scale rotation keys' slerps.
glm::mat4 sample_bone_animation(bone_animation const& b, float time);
// The bone's matrix with its parents' (found among records first .. first + count - 1) applied.
glm::mat4 bone_global_transform(std::vector<bone_animation> const& list, uint32_t first, uint32_t count, bone_animation const& b,
	float time);
// The palette of one model slot's animation: zeros, then each record's global transform times its
// inverse bind matrix at its node index (records with a node index outside 0-99 are skipped).
void fill_bone_palette(std::vector<bone_animation> const& list, uint32_t first, uint32_t count, float time,
	std::array<glm::mat4, bone_palette_size>& palette);

// The roles of an actor definition's name, applied to the display data's role tables for model id
// `model`; a province flag name takes precedence and excludes every other role.
void assign_model_role(sys::state const& s, display_data& d, std::string_view name, uint16_t model);
// Fills the unit type entries still 0 from the other cultures, as load_unit_models does at its end.
void fill_culture_fallbacks(display_data& d);

// Loads every actor definition into its model slot (the first 320): roles, vertices, textures
// (with the GL objects loaded) and bone animations, then uploads the vertices into the models buffer
// and declares its vertex layout when the display data is loaded. Resets every slot's submeshes,
// animation ranges and the bone animation list first. The readers' traces go to `sink` (nowhere
// for the program); a damaged file gives one line on standard error naming it, once per load.
void load_unit_models(sys::state& s, model_print_sink& sink);
void load_unit_models(sys::state& s);

} // namespace map
