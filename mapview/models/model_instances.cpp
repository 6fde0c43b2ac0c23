/*
 * Rebuilds the list of models the map should show in a frame and issues the draw calls for it.
 * Collectors walk the land provinces by id, then the sea provinces, and append instances whose
 * model may be 0 when no definition filled that role; those are dropped before drawing. Turns that
 * look random come from counters made of ids, levels and positions rather than from the clock.
 * Drawing works from the finished list, and finds each instance's animation range, submeshes and
 * textures under the model number minus one.
 */
#include "mapview/models/model_instances.hpp"

#include <array>
#include <cmath>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include "core/rng.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "mapview/models/unit_models.hpp"
#include "mapview/projections.hpp"
#include "mapview/unit_arrows.hpp"
#include "queries/province_kinds.hpp"

namespace map {

namespace {

// Distances in map pixels from the province's mid point, which keep a factory, a fort and the
// construction sites from standing on top of each other.
constexpr float building_offset = 1.77777f;
constexpr float battle_offset = 3.55554f;

// Province ids count from 1 with the land provinces first, so index i is id i + 1. A `return`
// inside the callback only moves on to the next province.
template<typename F>
void for_each_land_province(sys::state const& s, F&& f) {
	uint32_t const land = provinces::land_province_count(s);
	for(uint32_t i = 0; i < land; ++i)
		f(dcon::province_id(uint16_t(i + 1)));
}

uint32_t owner_value(sys::state const& s, dcon::province_id p) {
	return s.container.province_ownership.nation[p].value;
}

glm::vec2 mid_point(sys::state const& s, dcon::province_id p) {
	return s.container.province.mid_point[p];
}

// atan(((R mod 360) / 180) - 1): between -pi/4 and just below pi/4.
float random_tilt(sys::state const& s, uint32_t a, uint32_t b) {
	// A draw with remainder 270 gives 270 / 180 - 1 = 0.5, and atan(0.5) is about 0.46 radians.
	uint64_t const r = rng::random64_with_counter(s, a, b);
	return std::atan(float(r % 360) / 180.0f - 1.0f);
}

// A whole number of radians from 0 to 179.
float random_turn(sys::state const& s, uint32_t a, uint32_t b) {
	uint64_t const r = rng::random64_with_counter(s, a, b);
	// Scales the low 32 bits to the range without a modulo: 0x80000000 * 180 >> 32 is 90. The
	// product needs the 64-bit type.
	return float(((r & 0xFFFFFFFFull) * 180) >> 32);
}

// The integer part of a map position as the draw's counter takes it: through int32, then u32.
uint32_t truncated_position(float x) {
	// Converting a float outside the int32 range is undefined. The negated test also catches NaN,
	// for which both comparisons are false.
	if(!(x > -2147483648.0f && x < 2147483648.0f))
		return 0;
	// Fractions are cut toward zero and negatives wrap: -3.7 becomes -3, then 4294967293.
	return uint32_t(int32_t(x));
}

// The negated angle of the line from the port to the mid point. With the mid point at (10, 10) and
// the port at (10, 5) it is -atan2(5, 0), about -1.57.
float facing_port(glm::vec2 mid, glm::vec2 port) {
	return -std::atan2(mid.y - port.y, mid.x - port.x);
}

uint8_t level_of(sys::state const& s, dcon::province_id p, economy::province_building_type b) {
	return provinces::building_level(s, p, b);
}

// Handles each base in exactly one of two passes, depending on whether a navy is located in the
// land province itself. The pass also chooses the model table.
void collect_naval_bases(sys::state const& s, display_data const& d, std::vector<model_instance>& out, bool with_ships) {
	for_each_land_province(s, [&](dcon::province_id p) {
		uint8_t const level = level_of(s, p, economy::province_building_type::naval_base);
		if(level == 0)
			return;
		bool const ships = !s.container.navy_location_of_location(p).empty();
		if(ships != with_ships)
			return;
		auto const port = get_port_location(s, p);
		auto const& table = with_ships ? d.model_naval_base_ships : d.model_naval_base;
		// The tables are used up to entry 6, so higher levels share the last model.
		out.push_back(model_instance{ table[level > 6 ? 6 : level], port.x, port.y, facing_port(mid_point(s, p), port), animation_idle });
	});
}

bool seen(display_data const& d, dcon::province_id p) {
	return d.visible_provinces.test(p);
}

} // namespace

void collect_naval_bases_without_ships(sys::state const& s, display_data const& d, std::vector<model_instance>& out) {
	collect_naval_bases(s, d, out, false);
}

void collect_naval_bases_with_ships(sys::state const& s, display_data const& d, std::vector<model_instance>& out) {
	collect_naval_bases(s, d, out, true);
}

// Shows one model per province however many factories it has, and without a visibility test.
void collect_factories(sys::state const& s, display_data const& d, std::vector<model_instance>& out) {
	for_each_land_province(s, [&](dcon::province_id p) {
		auto const factories = s.container.factory_location_of_province(p);
		if(factories.empty())
			return;
		// Both values count from 1, so taking off 2 adds their zero-based indices: owner 3 and
		// province 10 give 11. With owner value 0 and province 1 the unsigned sum wraps to
		// 4294967295, which is well defined.
		uint32_t const a = owner_value(s, p) + p.value - 2u;
		// The level of the first listed factory enters the second counter, so the tilt can change
		// when that factory is expanded.
		uint32_t const b = a ^ uint32_t(s.container.factory.level[dcon::factory_id(factories[0])]);
		auto const m = mid_point(s, p);
		out.push_back(model_instance{ d.model_factory, m.x - building_offset, m.y - building_offset, random_tilt(s, a, b), animation_idle });
	});
}

void collect_building_constructions(sys::state const& s, display_data const& d, std::vector<model_instance>& out) {
	for_each_land_province(s, [&](dcon::province_id p) {
		if(!seen(d, p) || s.container.province_building_construction_of_province(p).empty())
			return;
		auto const m = mid_point(s, p);
		float const x = m.x + building_offset;
		uint32_t const a = owner_value(s, p) + p.value - 2u;
		// The counter uses the position after the offset was added, so changing the offset also
		// changes the turns.
		uint32_t const b = a ^ truncated_position(x);
		out.push_back(model_instance{ d.model_construction, x, m.y + building_offset, random_turn(s, a, b), animation_idle });
	});
}

void collect_naval_constructions(sys::state const& s, display_data const& d, std::vector<model_instance>& out) {
	for_each_land_province(s, [&](dcon::province_id p) {
		if(!seen(d, p) || s.container.province_naval_construction_of_province(p).empty())
			return;
		auto const port = get_port_location(s, p);
		out.push_back(model_instance{ d.model_construction_naval, port.x, port.y, facing_port(mid_point(s, p), port), animation_idle });
	});
}

void collect_military_constructions(sys::state const& s, display_data const& d, std::vector<model_instance>& out) {
	for_each_land_province(s, [&](dcon::province_id p) {
		if(!seen(d, p))
			return;
		// The first pop with a land construction supplies the instance and the counter; the return
		// below then leaves the province, which keeps it to one model.
		for(auto located : s.container.pop_location_of_province(p)) {
			auto const pop = dcon::pop_id(located);
			if(s.container.province_land_construction_of_pop(pop).empty())
				continue;
			auto const m = mid_point(s, p);
			float const x = m.x - building_offset;
			uint32_t const a = uint32_t(pop.index());
			uint32_t const b = a ^ truncated_position(x);
			out.push_back(model_instance{ d.model_construction_military, x, m.y - building_offset, random_turn(s, a, b), animation_idle });
			return;
		}
	});
}

// Reduces all navies in a sea province to one ship model, one heading and one animation. When no
// ship type has a model, the number stays 0 and the instance is left for remove_empty_instances.
void add_sea_unit_models(sys::state const& s, display_data const& d, dcon::province_id sea, std::vector<model_instance>& out) {
	auto const& c = s.container;
	auto const navies = c.navy_location_of_location(sea);
	if(!seen(d, sea) || navies.empty())
		return;
	glm::vec2 const mid = mid_point(s, sea);
	glm::vec2 target = mid;
	bool moving = false;
	uint16_t model = 0;
	uint32_t best = 0;
	for(auto located : navies) {
		auto const navy = dcon::navy_id(located);
		auto const path = c.navy.path.get(navy);
		// One moving navy is enough to animate the model. If several move, the last one visited
		// sets the heading.
		if(!path.empty()) {
			moving = true;
			target = mid_point(s, path.back());
		}
		auto const controller = c.navy_control.controller[navy];
		// Culture 0 serves a navy without a controlling nation, a nation without an identity, and
		// a culture number beyond the tables.
		uint32_t culture = 0;
		if(controller) {
			auto const holder = c.identity_holder_of_nation(controller);
			if(holder)
				culture = c.national_identity.graphical_culture[dcon::national_identity_id(holder)];
		}
		if(culture >= graphical_culture_slot_count)
			culture = 0;
		auto const& table = d.model_gc_unit[culture].unit_type_models;
		for(auto member : c.navy_membership_of_navy(navy)) {
			auto const type = c.ship.type[dcon::ship_id(member)];
			if(!type || type.index() >= int32_t(table.size()))
				continue;
			uint16_t const m = table[size_t(type.index())];
			// The highest type value that has a model wins, over all navies. Because of `>=`, a
			// later ship of the same type replaces an earlier one, so its controller's culture
			// decides the look.
			if(m != 0 && type.value >= best) {
				best = type.value;
				model = m;
			}
		}
	}
	// Equal points have no direction, so a fixed quarter turn stands in. It is negated when the
	// instance is added, so a resting ship is drawn at +1.57.
	float const angle = target == mid ? -1.5707964f : std::atan2(target.y - mid.y, target.x - mid.x);
	if(!c.naval_battle_location_of_location(sea).empty()) {
		// A battle shows the same model twice, to the left and right of the mid point, and leaves
		// out the flag.
		out.push_back(model_instance{ model, mid.x - battle_offset, mid.y, -1.5707964f, animation_attack });
		out.push_back(model_instance{ model, mid.x + battle_offset, mid.y, -1.5707964f, animation_attack });
		return;
	}
	out.push_back(model_instance{ model, mid.x, mid.y, -angle, moving ? animation_move : animation_idle });
	out.push_back(model_instance{ d.model_flag_floating, mid.x, mid.y, 0.0f, animation_idle });
}

void build_model_instances(sys::state const& s, display_data const& d, std::vector<model_instance>& out) {
	auto const& c = s.container;
	auto const& flags = c.province.flag_variables;
	for_each_land_province(s, [&](dcon::province_id p) {
		auto const m = mid_point(s, p);
		// Key k belongs to entry k - 1. The loop stops at the shorter of the two ranges, so a flag
		// without a table entry is not looked up.
		for(uint32_t k = 1; k <= flags.key_count() && k <= d.model_province_flags.size(); ++k) {
			if(flags.get(p, dcon::province_flag_key(k)))
				out.push_back(model_instance{ d.model_province_flags[k - 1], m.x, m.y, 0.0f, animation_idle });
		}
	});
	for_each_land_province(s, [&](dcon::province_id p) {
		uint8_t const level = level_of(s, p, economy::province_building_type::railroad);
		if(level == 0)
			return;
		uint32_t const a = owner_value(s, p) + level + p.value - 2u;
		auto const m = mid_point(s, p);
		out.push_back(model_instance{ d.model_trainstation, m.x, m.y, random_tilt(s, a, a ^ level), animation_idle });
	});
	collect_naval_bases_without_ships(s, d, out);
	collect_naval_bases_with_ships(s, d, out);
	for_each_land_province(s, [&](dcon::province_id p) {
		uint8_t const level = level_of(s, p, economy::province_building_type::fort);
		if(level == 0)
			return;
		// Unsigned wrap is expected here: province 5, owner 9 and level 1 give -3, stored as
		// 4294967293.
		uint32_t const a = p.value - owner_value(s, p) + level;
		auto const m = mid_point(s, p);
		out.push_back(model_instance{ d.model_fort[level > 6 ? 6 : level], m.x + building_offset, m.y - building_offset,
			random_tilt(s, a, a ^ level), animation_idle });
	});
	collect_factories(s, d, out);
	collect_building_constructions(s, d, out);
	collect_naval_constructions(s, d, out);
	collect_military_constructions(s, d, out);
	for_each_land_province(s, [&](dcon::province_id p) {
		if(!seen(d, p) || !c.province.is_blockaded.get(p))
			return;
		auto const port = get_port_location(s, p);
		out.push_back(model_instance{ d.model_port_blockade, port.x, port.y, facing_port(mid_point(s, p), port), animation_idle });
	});
	for_each_land_province(s, [&](dcon::province_id p) {
		// Written as a negated comparison, so a NaN progress shows no siege.
		if(!seen(d, p) || !(c.province.siege_progress[p] > 0.0f))
			return;
		auto const m = mid_point(s, p);
		out.push_back(model_instance{ d.model_siege, m.x, m.y, 0.0f, animation_idle });
	});
	uint32_t const all = c.province_size();
	// Sea provinces follow the land ones: with 100 land provinces the first sea id is 101.
	for(uint32_t i = provinces::land_province_count(s); i < all; ++i)
		add_sea_unit_models(s, d, dcon::province_id(uint16_t(i + 1)), out);
}

void remove_empty_instances(std::vector<model_instance>& list) {
	// The index stays put after a removal, because the element moved in may be empty too. Models
	// 3, 0, 5, 0 become 3, 0, 5 and then 3, 5. The order of the list is not kept.
	for(size_t i = 0; i < list.size();) {
		if(list[i].model == 0) {
			list[i] = list.back();
			list.pop_back();
		} else {
			++i;
		}
	}
}

void render_models(sys::state& s) {
	auto& d = s.map_view.map_data;
	if(!d.loaded)
		return;
	std::vector<model_instance> list;
	build_model_instances(s, d, list);
	remove_empty_instances(list);
	draw_model_instances(s, list);
}

void draw_model_instances(sys::state& s, std::vector<model_instance> const& list) {
	auto& d = s.map_view.map_data;
	if(!d.loaded || list.empty())
		return;
	size_t const projection = projection_of(s.user_settings.map_projection);
	auto const program = d.programs[projection][size_t(program_kind::model3d)];
	if(program == 0)
		return;
	auto const& u = d.uniforms[projection][size_t(program_kind::model3d)];
	auto const slot = size_t(mesh_slot::models);
	glBindVertexArray(d.vertex_arrays[slot]);
	glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[slot]);
	glEnable(GL_DEPTH_TEST);
	// Clearing the depth here means the models hide one another but are not tested against depth
	// written earlier in the frame.
	glClear(GL_DEPTH_BUFFER_BIT);
	glClearDepth(1.0);
	glDepthFunc(GL_LESS);
	glActiveTexture(GL_TEXTURE0);
	float const time = s.map_view.elapsed_time;
	std::array<glm::mat4, bone_palette_size> palette;
	for(auto const& instance : list) {
		// Model 0 would wrap to the largest size_t and be skipped by the range check as well.
		size_t const o = size_t(instance.model) - 1;
		if(o >= max_model_slots)
			continue;
		size_t const kind = instance.animation < model_animation_kinds ? instance.animation : 0;
		// The palette is refilled for each instance from the shared clock, so instances with the
		// same model and animation move in step.
		fill_bone_palette(d.bone_animations, d.model_animation_starts[o][kind], d.model_animation_counts[o][kind], time, palette);
		glUniformMatrix4fv(d.bones_matrices_uniform[projection], GLsizei(bone_palette_size), GL_FALSE, glm::value_ptr(palette[0]));
		glUniform2f(u.model_offset, instance.x, instance.y);
		glUniform1f(u.target_facing, instance.rotation);
		auto const& starts = d.model_submesh_starts[o];
		auto const& counts = d.model_submesh_counts[o];
		// The second bound protects the texture arrays, which have a fixed number of entries per
		// model.
		for(size_t i = 0; i < starts.size() && i < max_model_submeshes; ++i) {
			glBindTexture(GL_TEXTURE_2D, d.model_textures[o][i]);
			// A factor of 0 holds the shader's time at 0 for this submesh; 0.5 runs it at half
			// speed.
			glUniform1f(u.time, time * d.model_texture_animation[o][i]);
			glDrawArrays(GL_TRIANGLES, starts[i], counts[i]);
		}
	}
	// Switched off again so that whatever is drawn next is not depth tested.
	glDisable(GL_DEPTH_TEST);
}

} // namespace map
