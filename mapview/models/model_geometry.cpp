/*
 * Turns parsed actor and motion data into a flat triangle list, a shared list of bone animations,
 * and the bone matrices for one moment. At load time nodes are expanded into vertices and motion
 * tracks are matched to the same nodes by name, so a node's position in the model is the number
 * that ties vertex bones, animations and palette slots together. At draw time the palette is
 * filled from one range of the shared list, by sampling a bone, walking up its parents and
 * multiplying in the inverse bind matrix. Nothing is kept between calls.
 */
#include "mapview/models/unit_models.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "map/vertex_encoding.hpp"

namespace map {

namespace {

// The files' vectors hold x, y, z, w, while this glm constructor takes w first.
glm::quat to_quat(glm::vec4 v) {
	return glm::quat(v.w, v.x, v.y, v.z);
}

// The slerp of a key list at time t, the bind pose standing in for a missing key.
glm::quat sample_rotation(std::vector<model_rotation_key> const& keys, glm::vec4 bind, float t) {
	size_t const n = keys.size();
	size_t i = 0;
	// A time on a shared boundary takes the earlier pair: with keys at 0, 10 and 20, t = 10 gives
	// i = 0 and f = 1, which is the key at 10.
	for(size_t k = 0; k + 1 < n; ++k) {
		if(keys[k].time <= t && t <= keys[k + 1].time) {
			i = k;
			break;
		}
	}
	model_rotation_key const stand_in{ bind, 0.0f };
	auto const& a = i < n ? keys[i] : stand_in;
	auto const& b = i + 1 < n ? keys[i + 1] : stand_in;
	float f = 0.0f;
	if(a.time != b.time) {
		f = std::clamp((t - a.time) / (b.time - a.time), 0.0f, 1.0f);
		// std::clamp lets a NaN through, so it has to be caught separately.
		if(!std::isfinite(f))
			f = 0.0f;
	}
	return glm::normalize(glm::slerp(to_quat(a.rotation), to_quat(b.rotation), f));
}

} // namespace

// Takes the first layer of map type 2 whose name is not one of three ignored names, else the first
// layer of whatever type. The result is a view, so callers that outlive the material must copy it.
std::string_view material_texture_name(xac_material const& m) noexcept {
	for(auto const& l : m.layers) {
		if(l.map_type == 2 && l.name != "test256texture" && l.name != "unionjacksquare" && l.name != "nospec")
			return l.name;
	}
	if(!m.layers.empty())
		return m.layers[0].name;
	return {};
}

// Expands indexed triangles into plain vertices appended to `out`, so each submesh can be drawn
// from a first vertex and a count. `first` counts from the start of `out`, which lets several
// actors share one list.
built_actor build_actor_vertices(xac_model const& model, float scale, std::vector<model_vertex>& out) {
	built_actor built;
	for(auto const& node : model.nodes) {
		if(node.name == "polySurface95")
			continue;
		for(size_t k = 0; k < node.meshes.size(); ++k) {
			auto const& mesh = node.meshes[k];
			// The test for empty positions also protects the modulo by their count further down.
			bool const skipped = int32_t(k) == node.collision_mesh || node.name == "pCube1" || mesh.positions.empty();
			uint64_t base = 0; // restarts with every mesh
			for(auto const& sub : mesh.submeshes) {
				// The limit counts submeshes over the whole actor, not per mesh. Those beyond it
				// add neither vertices nor an entry.
				bool const drawn = !skipped && built.submeshes.size() < max_model_submeshes;
				if(drawn) {
					size_t const first = out.size();
					bool invalid_bone = false;
					// An incomplete triangle at the end is dropped: 8 indices give 2 triangles.
					for(size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
						for(size_t c = 0; c < 3; ++c) {
							// Indices are relative to their submesh. If the first submesh has 100
							// vertices, index 5 of the second is vertex 105 of the mesh.
							uint64_t const i = base + sub.indices[t + c];
							model_vertex v;
							// The modulo keeps an index past the end inside the array; normals and
							// texture coordinates wrap by their own sizes.
							glm::vec3 const p = mesh.positions[size_t(i % mesh.positions.size())];
							glm::vec3 const n = mesh.normals.empty() ? p : mesh.normals[size_t(i % mesh.normals.size())];
							glm::vec2 const uv = mesh.texture_coordinates.empty()
								? glm::vec2(p.x, p.y)
								: mesh.texture_coordinates[size_t(i % mesh.texture_coordinates.size())];
							v.position = p * scale;
							v.normal = { unorm8_wrapped(n.x), unorm8_wrapped(n.y) };
							v.uv = { unorm16_wrapped(uv.x * 0.25f), unorm16_wrapped(uv.y * 0.25f) };
							// Influences use the unwrapped index, so a vertex past the table keeps
							// its default bones and weights instead of borrowing another vertex's.
							if(i < mesh.influence_ranges.size()) {
								uint32_t const s = mesh.influence_ranges[size_t(i)];
								if(s < mesh.first_influence.size() && s < mesh.influence_count.size()) {
									uint64_t const from = mesh.first_influence[s];
									// The 64-bit sum cannot wrap, and the bound cuts off a range
									// that runs past the influence list.
									uint64_t const to = std::min<uint64_t>(from + mesh.influence_count[s], mesh.influences.size());
									size_t used = 0;
									for(uint64_t j = from; j < to; ++j) {
										int32_t const id = mesh.influences[size_t(j)].node_index;
										// This is tested before the limit of four, so a bad bone
										// is reported even when four good ones are already stored.
										// Negative ids are passed over without a report.
										if(id >= int32_t(bone_palette_size)) {
											invalid_bone = true;
										} else if(id >= 0 && used < 4) {
											v.bones[used] = int8_t(id);
											v.weights[used] = mesh.influences[size_t(j)].weight;
											++used;
										}
									}
								}
							}
							out.push_back(v);
						}
					}
					built_submesh b;
					b.first = int32_t(first);
					b.count = int32_t(out.size() - first);
					if(sub.material_index < model.materials.size())
						b.texture = std::string(material_texture_name(model.materials[sub.material_index]));
					built.submeshes.push_back(std::move(b));
					built.invalid_bone = built.invalid_bone || invalid_bone;
				}
				// Skipped submeshes advance the base too, otherwise the indices of the later ones
				// would point at the wrong vertices.
				base += sub.vertex_count;
			}
		}
	}
	return built;
}

// Appends one entry per track whose name matches a node and returns how many were added. The
// caller needs that count, because unmatched tracks are left out and the range can be shorter than
// the track list.
uint32_t append_bone_animations(xsm_animation const& anim, xac_model const& model, std::vector<bone_animation>& list) {
	uint32_t added = 0;
	for(auto const& track : anim.tracks) {
		auto const node = std::find_if(model.nodes.begin(), model.nodes.end(), [&](xac_node const& n) { return n.name == track.name; });
		if(node == model.nodes.end())
			continue;
		bone_animation b;
		b.bone_name = track.name;
		b.bind_position = track.vectors[0];
		b.bind_rotation = track.rotations[0];
		b.bind_scale = track.vectors[1];
		b.bind_scale_rotation = track.rotations[2];
		// The longest time over all four key lists becomes the loop length, so the bone's tracks
		// wrap together.
		float duration = 0.0f;
		for(auto const& k : track.position_keys) {
			b.position_keys.push_back(model_vector_key{ k.value, k.time });
			duration = std::max(duration, k.time);
		}
		for(auto const& k : track.scale_keys) {
			b.scale_keys.push_back(model_vector_key{ k.value, k.time });
			duration = std::max(duration, k.time);
		}
		for(auto const& k : track.rotation_keys) {
			b.rotation_keys.push_back(model_rotation_key{ k.rotation, k.time });
			duration = std::max(duration, k.time);
		}
		for(auto const& k : track.scale_rotation_keys) {
			b.scale_rotation_keys.push_back(model_rotation_key{ k.rotation, k.time });
			duration = std::max(duration, k.time);
		}
		// Each list ends up with at least one key; an empty one gets its bind value at time 0,
		// which leaves the duration unchanged.
		if(b.position_keys.empty())
			b.position_keys.push_back(model_vector_key{ b.bind_position, 0.0f });
		if(b.scale_keys.empty())
			b.scale_keys.push_back(model_vector_key{ b.bind_scale, 0.0f });
		if(b.rotation_keys.empty())
			b.rotation_keys.push_back(model_rotation_key{ b.bind_rotation, 0.0f });
		if(b.scale_rotation_keys.empty())
			b.scale_rotation_keys.push_back(model_rotation_key{ b.bind_scale_rotation, 0.0f });
		b.duration = duration;
		b.node_index = int32_t(node - model.nodes.begin());
		b.parent_index = node->parent;
		list.push_back(std::move(b));
		++added;
	}
	return added;
}

glm::mat4 sample_bone_animation(bone_animation const& b, float time) {
	float t = 0.0f;
	// Time loops over the duration: 5 seconds into a 2 second motion samples t = 1. A still bone
	// or a non-finite value samples t = 0, as fmod by zero would give NaN.
	if(b.duration > 0.0f && std::isfinite(b.duration) && std::isfinite(time))
		t = std::fmod(time, b.duration);
	auto const rotation = sample_rotation(b.rotation_keys, b.bind_rotation, t);
	auto const scale_rotation = sample_rotation(b.scale_rotation_keys, b.bind_scale_rotation, t);
	return glm::mat4_cast(rotation) * glm::mat4_cast(scale_rotation);
}

// Multiplies each ancestor in from the left until the root, or until a parent has no entry in the
// range. The search stays inside the range because node indices repeat from one model to the next.
// The step limit also ends a chain that loops back on itself.
glm::mat4 bone_global_transform(std::vector<bone_animation> const& list, uint32_t first, uint32_t count, bone_animation const& b,
	float time) {
	glm::mat4 result = sample_bone_animation(b, time);
	size_t const from = std::min<size_t>(first, list.size());
	size_t const to = std::min<size_t>(size_t(first) + count, list.size());
	bone_animation const* current = &b;
	// Parents come before their children in the actor file, so a chain ends within count steps.
	for(uint32_t steps = 0; current->parent_index != -1 && steps < count; ++steps) {
		bone_animation const* parent = nullptr;
		for(size_t k = from; k < to; ++k) {
			if(list[k].node_index == current->parent_index) {
				parent = &list[k];
				break;
			}
		}
		if(!parent)
			break;
		result = sample_bone_animation(*parent, time) * result;
		current = parent;
	}
	return result;
}

void fill_bone_palette(std::vector<bone_animation> const& list, uint32_t first, uint32_t count, float time,
	std::array<glm::mat4, bone_palette_size>& palette) {
	// Slots without a bone stay zero matrices, so nothing remains from the previously drawn model.
	palette.fill(glm::mat4(0.0f));
	size_t const to = std::min<size_t>(size_t(first) + count, list.size());
	for(size_t k = first; k < to; ++k) {
		auto const& b = list[k];
		if(b.node_index < 0 || b.node_index >= int32_t(bone_palette_size))
			continue;
		// The inverse bind matrix stands on the right and is therefore applied to a vertex first.
		palette[size_t(b.node_index)] = bone_global_transform(list, first, count, b, time) * b.inverse_bind;
	}
}

} // namespace map
