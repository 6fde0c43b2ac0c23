// Actor (.xac) and motion (.xsm) model files: byte 0 selects the actor reader (0), the motion reader
// (1) or both (2: a u32 length, that many bytes of actor file, the rest a motion file matched with
// the actor's nodes). Then the vertices are built and every bone is sampled as the model pass does.
// Traps: a vertex bone id outside -1..99, or a model, a motion or their texts larger than a file of
// that size justifies.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mapview/models/model_files.hpp"
#include "mapview/models/unit_models.hpp"

namespace {

void check_bounds(uint64_t records, parsers::error_handler const& err, size_t n) {
	if(records > 8 * uint64_t(n) + 64)
		__builtin_trap();
	if(err.errors().size() + err.warnings().size() > 128 * uint64_t(n) + 1024 * 1024)
		__builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	if(size == 0)
		return 0;
	uint8_t const selector = data[0] % 3;
	uint8_t const* rest = data + 1;
	size_t n = size - 1;
	uint8_t const* actor = nullptr;
	size_t actor_size = 0;
	uint8_t const* motion = nullptr;
	size_t motion_size = 0;
	if(selector == 0) {
		actor = rest;
		actor_size = n;
	} else if(selector == 1) {
		motion = rest;
		motion_size = n;
	} else {
		if(n < 4)
			return 0;
		uint32_t length = 0;
		std::memcpy(&length, rest, 4);
		rest += 4;
		n -= 4;
		actor = rest;
		actor_size = length < n ? length : n;
		motion = rest + actor_size;
		motion_size = n - actor_size;
	}

	map::model_print_sink sink{ map::model_print_sink::target::silent };
	map::xac_model model;
	if(actor) {
		parsers::error_handler err{ "fuzz.xac" };
		map::parse_xac(model, actor, actor + actor_size, err, sink);
		check_bounds(map::record_count(model), err, actor_size);
	}
	map::xsm_animation anim;
	if(motion) {
		parsers::error_handler err{ "fuzz.xsm" };
		map::parse_xsm(anim, motion, motion + motion_size, err, sink);
		check_bounds(map::record_count(anim), err, motion_size);
	}

	std::vector<map::model_vertex> vertices;
	auto const built = map::build_actor_vertices(model, 1.5f, vertices);
	if(built.submeshes.size() > map::max_model_submeshes)
		__builtin_trap();
	for(auto const& v : vertices) {
		for(auto b : v.bones) {
			if(b < -1 || b > 99)
				__builtin_trap();
		}
	}
	for(auto const& s : built.submeshes) {
		if(s.first < 0 || s.count < 0 || size_t(s.first) + size_t(s.count) > vertices.size())
			__builtin_trap();
	}

	std::vector<map::bone_animation> bones;
	uint32_t const count = map::append_bone_animations(anim, model, bones);
	std::array<glm::mat4, map::bone_palette_size> palette;
	for(float t : { 0.0f, 0.5f, 1e9f }) {
		for(auto const& b : bones)
			(void)map::bone_global_transform(bones, 0, count, b, t);
		map::fill_bone_palette(bones, 0, count, t, palette);
	}
	return 0;
}
