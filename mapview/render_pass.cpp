// The map's render pass: the surface, rivers, railroads, borders with the selection and hover
// highlights, coasts, markers, the selection box, movement arrows and labels, in that order, into the
// multisampled target while antialiasing is on.
#include "mapview/render_pass.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "core/interface/interface_records.hpp"
#include "core/map_state.hpp"
#include "core/state.hpp"
#include "graphics/renderer.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_meshes.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/map_view.hpp"
#include "mapview/models/model_instances.hpp"
#include "mapview/projections.hpp"
#include "queries/province_kinds.hpp"

namespace map {

namespace {

// The adjacency type bits the border classes read.
namespace adjacency_bits {
inline constexpr uint8_t state_border = 1;
inline constexpr uint8_t national_border = 2;
inline constexpr uint8_t coast = 4;
inline constexpr uint8_t impassable = 8;
inline constexpr uint8_t sea_crossing = 16;
} // namespace adjacency_bits

// The strips of one border class or highlight: first vertex and count of each, kept between frames
// and only grown, so a frame allocates nothing once they have reached the number of border records.
struct strip_list {
	std::vector<int32_t> firsts;
	std::vector<int32_t> counts;
	int32_t size = 0;

	void clear() noexcept { size = 0; }
	void fit(size_t n) {
		if(firsts.size() < n) {
			firsts.resize(n);
			counts.resize(n);
		}
	}
	void add(border_record const& r) noexcept {
		firsts[size_t(size)] = r.first;
		counts[size_t(size)] = r.count;
		++size;
	}
};

// One draw of border strips with its texture and width.
struct strip_draw {
	strip_list strips;
	uint32_t texture = 0;
	float width = 0.0f;
};

// What the submission draws, made from the game while the frame holds it: the decisions and every
// value the pass reads of the game or of the world's map (which a load replaces), copied. The
// submission reads this, the display data and the window's settings only.
struct prepared_pass {
	bool ready = false;    // prepared and not yet submitted
	bool has_map = false;  // the map has pixels: surface, rivers, borders and coasts
	bool game_shown = false; // no load replaces the world: what reads the game is drawn
	bool models = false;
	int32_t width = 0;
	int32_t height = 0;
	int32_t map_x = 0;
	int32_t map_y = 0;
	uint8_t projection = projection::flat;
	glm::mat4 rotation = glm::mat4(1.0f);
	glm::vec2 offset = {};
	float zoom = 1.0f;
	float time = 0.0f;
	std::array<strip_draw, 6> borders;
	size_t border_draws = 0;
	size_t class_draws = 0; // the first border draws: the classes, before the highlights
	std::vector<int32_t> river_starts;
	std::vector<int32_t> river_counts;
	std::vector<int32_t> coastal_starts;
	std::vector<int32_t> coastal_counts;
	std::vector<model_instance> model_list;
};
prepared_pass prepared;

surface_path chosen_surface_path = surface_path::once_a_pixel;
bool last_once_a_pixel = false;
bool last_layer_from_kept = false;

// Everything but their strips that the multisampled layer's rivers, railroads and border classes
// depend on, while the map's GL objects stay (a load or a release forgets the kept layer).
struct layer_key {
	int32_t width = 0;
	int32_t height = 0;
	int32_t map_x = 0;
	int32_t map_y = 0;
	int32_t samples = 0;
	bool has_map = false;
	bool game_shown = false;
	uint8_t projection = 0;
	uint8_t rivers_enabled = 0;
	uint8_t railroads_enabled = 0;
	float gamma = 0.0f;
	float perspective = 0.0f;
	float zoom = 0.0f;
	glm::mat4 rotation = glm::mat4(1.0f);
	glm::vec2 offset = {};
	std::array<std::array<uint32_t, program_slot_count>, projection_count> programs = {};
	std::array<size_t, 2> list_sizes = {};

	bool operator==(layer_key const&) const = default;
};

// Everything of a frame but its strips that its picture depends on: its layer's and the rest. The
// strips are compared against the kept ones.
struct frame_key {
	layer_key layer;
	uint32_t target = 0;
	uint64_t generation = 0;
	mode map_mode = {};
	uint8_t map_label = 0;
	uint8_t black_map_font = 0;
	uint8_t msaa_enabled = 0;
	uint32_t msaa_program = 0;
	float blur = 0.0f;
	std::array<size_t, 6> list_sizes = {};

	bool operator==(frame_key const&) const = default;
};

// The last picture the submission drew, while it may be copied again.
struct kept_frame {
	uint32_t framebuffer = 0;
	uint32_t texture = 0;
	int32_t width = 0;
	int32_t height = 0;
	bool valid = false;
	frame_key key;
	std::array<strip_draw, 6> borders;
	size_t border_draws = 0;
};
kept_frame kept;

// The multisampled layer as its rivers, railroads and border classes left it, while a click (which
// changes the highlights and the surface only) may start from it again. Kept once two drawn frames
// in a row had the same layer: never while the camera moves.
struct kept_layer {
	uint32_t framebuffer = 0;
	uint32_t texture = 0;
	int32_t width = 0;
	int32_t height = 0;
	int32_t samples = 0;
	bool valid = false;
	layer_key key;
	std::array<strip_draw, 4> classes;
	size_t class_draws = 0;
	bool last_drawn_valid = false;
	layer_key last_drawn; // of the last frame that drew its layer
};
kept_layer layer_kept;

void forget_kept_picture() {
	if(kept.framebuffer)
		glDeleteFramebuffers(1, &kept.framebuffer);
	if(kept.texture)
		glDeleteTextures(1, &kept.texture);
	kept.framebuffer = 0;
	kept.texture = 0;
	kept.width = 0;
	kept.height = 0;
	kept.valid = false;
}

void forget_kept_layer() {
	if(layer_kept.framebuffer)
		glDeleteFramebuffers(1, &layer_kept.framebuffer);
	if(layer_kept.texture)
		glDeleteTextures(1, &layer_kept.texture);
	layer_kept = kept_layer{};
}

layer_key layer_key_of(sys::state const& s, display_data const& d, prepared_pass const& w) {
	layer_key k;
	k.width = w.width;
	k.height = w.height;
	k.map_x = w.map_x;
	k.map_y = w.map_y;
	k.samples = s.user_settings.antialias_level;
	k.has_map = w.has_map;
	k.game_shown = w.game_shown;
	k.projection = w.projection;
	auto const& u = s.user_settings;
	k.rivers_enabled = u.rivers_enabled;
	k.railroads_enabled = u.railroads_enabled;
	k.gamma = u.gamma;
	k.perspective = u.map_perspective_factor;
	k.zoom = w.zoom;
	k.rotation = w.rotation;
	k.offset = w.offset;
	k.programs = d.programs;
	k.list_sizes = { w.river_starts.size(), d.railroad_vertices.size() };
	return k;
}

frame_key key_of(sys::state const& s, display_data const& d, prepared_pass const& w, uint32_t target) {
	frame_key k;
	k.layer = layer_key_of(s, d, w);
	k.target = target;
	k.generation = map_data_generation();
	k.map_mode = s.map_view.active_map_mode;
	auto const& u = s.user_settings;
	k.map_label = u.map_label;
	k.black_map_font = u.black_map_font;
	k.msaa_enabled = s.gl_data.msaa_enabled;
	k.msaa_program = s.gl_data.post_program;
	k.blur = u.gaussianblur_level;
	k.list_sizes = { w.coastal_starts.size(), d.map_label_vertices.size(), d.province_label_vertices.size(),
		d.drag_box_vertices.size(), d.selection_markers.size(), d.capital_markers.size() };
	return k;
}

bool same_strips(strip_list const& a, strip_list const& b) {
	return a.size == b.size && std::equal(a.firsts.begin(), a.firsts.begin() + a.size, b.firsts.begin()) &&
			std::equal(a.counts.begin(), a.counts.begin() + a.size, b.counts.begin());
}

// Whether the first `count` border draws of the pass are those kept.
template<size_t N>
bool same_draws(prepared_pass const& w, size_t count, std::array<strip_draw, N> const& kept_draws, size_t kept_count) {
	if(count != kept_count)
		return false;
	for(size_t i = 0; i < count; ++i) {
		auto const& a = w.borders[i];
		auto const& b = kept_draws[i];
		if(a.texture != b.texture || a.width != b.width || !same_strips(a.strips, b.strips))
			return false;
	}
	return true;
}

template<size_t N>
void keep_draws(prepared_pass const& w, size_t count, std::array<strip_draw, N>& kept_draws) {
	for(size_t i = 0; i < count; ++i) {
		auto const& from = w.borders[i];
		auto& to = kept_draws[i];
		to.strips.fit(size_t(from.strips.size));
		to.strips.clear();
		std::copy(from.strips.firsts.begin(), from.strips.firsts.begin() + from.strips.size, to.strips.firsts.begin());
		std::copy(from.strips.counts.begin(), from.strips.counts.begin() + from.strips.size, to.strips.counts.begin());
		to.strips.size = from.strips.size;
		to.texture = from.texture;
		to.width = from.width;
	}
}

bool same_borders(prepared_pass const& w) {
	return same_draws(w, w.border_draws, kept.borders, kept.border_draws);
}

// A frame whose picture depends on the clock (the close surface's water, the moving shoreline) or
// on the models is never kept: those are drawn at zoom above 5 or in the terrain mode only.
bool keepable(sys::state const& s, prepared_pass const& w) {
	return !w.models && w.zoom <= 5.0f && s.map_view.active_map_mode != mode::terrain;
}

void keep_frame(frame_key const& key, prepared_pass const& w) {
	if(kept.texture == 0 || kept.width != w.width || kept.height != w.height) {
		forget_kept_picture();
		glGenTextures(1, &kept.texture);
		glBindTexture(GL_TEXTURE_2D, kept.texture);
		glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w.width, w.height);
		glBindTexture(GL_TEXTURE_2D, 0);
		glGenFramebuffers(1, &kept.framebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
		glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, kept.texture, 0);
		bool const complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
		glBindFramebuffer(GL_FRAMEBUFFER, key.target);
		if(!complete) {
			forget_kept_picture();
			return;
		}
		kept.width = w.width;
		kept.height = w.height;
	}
	glBindFramebuffer(GL_READ_FRAMEBUFFER, key.target);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept.framebuffer);
	glBlitFramebuffer(0, 0, w.width, w.height, 0, 0, w.width, w.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
	glBindFramebuffer(GL_FRAMEBUFFER, key.target);
	kept.key = key;
	kept.border_draws = w.border_draws;
	keep_draws(w, w.border_draws, kept.borders);
	kept.valid = true;
}

void copy_kept_frame(uint32_t target) {
	glBindFramebuffer(GL_READ_FRAMEBUFFER, kept.framebuffer);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
	glBlitFramebuffer(0, 0, kept.width, kept.height, 0, 0, kept.width, kept.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
	glBindFramebuffer(GL_FRAMEBUFFER, target);
}

bool same_classes(prepared_pass const& w) {
	return same_draws(w, w.class_draws, layer_kept.classes, layer_kept.class_draws);
}

// Copies the bound multisampled target's colour (`msaa_framebuffer`) into the kept layer, made or
// remade for its size and samples, and leaves the multisampled target bound.
void keep_layer(layer_key const& key, prepared_pass const& w, uint32_t msaa_framebuffer, uint32_t msaa_texture) {
	if(layer_kept.texture == 0 || layer_kept.width != key.width || layer_kept.height != key.height ||
			layer_kept.samples != key.samples) {
		forget_kept_layer();
		glGenTextures(1, &layer_kept.texture);
		glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, layer_kept.texture);
		glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, key.samples, GL_RGBA8, key.width, key.height, GL_TRUE);
		glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
		glGenFramebuffers(1, &layer_kept.framebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, layer_kept.framebuffer);
		glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, layer_kept.texture, 0);
		bool const complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
		glBindFramebuffer(GL_FRAMEBUFFER, msaa_framebuffer);
		if(!complete) {
			forget_kept_layer();
			for(int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) { }
			return;
		}
		layer_kept.width = key.width;
		layer_kept.height = key.height;
		layer_kept.samples = key.samples;
	}
	glCopyImageSubData(msaa_texture, GL_TEXTURE_2D_MULTISAMPLE, 0, 0, 0, 0, layer_kept.texture, GL_TEXTURE_2D_MULTISAMPLE,
			0, 0, 0, 0, key.width, key.height, 1);
	layer_kept.key = key;
	layer_kept.class_draws = w.class_draws;
	keep_draws(w, w.class_draws, layer_kept.classes);
	layer_kept.valid = true;
}

void copy_kept_layer(uint32_t msaa_texture) {
	glCopyImageSubData(layer_kept.texture, GL_TEXTURE_2D_MULTISAMPLE, 0, 0, 0, 0, msaa_texture, GL_TEXTURE_2D_MULTISAMPLE, 0,
			0, 0, 0, layer_kept.width, layer_kept.height, 1);
}

// What every pass set-up of one frame reads.
struct pass_context {
	sys::state& s;
	display_data& d;
	prepared_pass const& w;
	uint8_t projection = projection::flat;
	glm::vec2 screen = {};
	glm::mat4 rotation = glm::mat4(1.0f);
	glm::vec2 offset = {};
	float zoom = 1.0f;
	float time = 0.0f;
};

float tilt_of(pass_context const& c) {
	return flat_map_tilt_angle(c.zoom, c.s.user_settings.map_perspective_factor);
}

// The matrix every program's calc_gl_position applies.
glm::mat4 view_matrix(pass_context const& c) {
	float aspect = c.screen.x / c.screen.y;
	if(c.projection == projection::flat)
		aspect = (c.screen.y / c.screen.x) * float(c.w.map_x) / float(c.w.map_y);
	return projection_matrix(c.projection, c.rotation, c.offset, aspect, tilt_of(c), c.zoom);
}

shader_uniforms const& begin_map_pass(pass_context const& c, program_kind kind) {
	size_t const p = size_t(c.projection);
	glUseProgram(c.d.programs[p][size_t(kind)]);
	shader_uniforms const& u = c.d.uniforms[p][size_t(kind)];
	glm::mat4 const view = view_matrix(c);
	glUniformMatrix4fv(u.model_proj_view, 1, GL_FALSE, glm::value_ptr(view));
	glUniform2f(u.offset, c.offset.x, c.offset.y);
	glUniform2f(u.map_size, float(c.w.map_x), float(c.w.map_y));
	glUniform1ui(u.subroutines_index, GLuint(c.projection));
	glUniform1f(u.time, c.time);
	glUniform1f(u.gamma, ogl::usable_positive(c.s.user_settings.gamma));
	return u;
}

void bind_texture(uint32_t unit, GLenum target, uint32_t texture) {
	glActiveTexture(GL_TEXTURE0 + unit);
	glBindTexture(target, texture);
}

bool has_program(pass_context const& c, program_kind kind) {
	return c.d.programs[size_t(c.projection)][size_t(kind)] != 0;
}

void multi_draw_strips(std::vector<int32_t> const& firsts, std::vector<int32_t> const& counts) {
	size_t const n = std::min(firsts.size(), counts.size());
	if(n > 0)
		glMultiDrawArrays(GL_TRIANGLE_STRIP, firsts.data(), counts.data(), GLsizei(n));
}

uint8_t adjacency_type(sys::state const& s, border_record const& r) {
	return s.container.province_adjacency_is_valid(r.adj) ? s.container.province_adjacency.type[r.adj] : 0;
}

// The two provinces of a border record (null ones for a record without a valid adjacency).
std::array<dcon::province_id, 2> sides_of(sys::state const& s, border_record const& r) {
	if(!s.container.province_adjacency_is_valid(r.adj))
		return {};
	return { s.container.province_adjacency.connected_provinces[r.adj][0],
		s.container.province_adjacency.connected_provinces[r.adj][1] };
}

dcon::nation_id owner_of(sys::state const& s, dcon::province_id p) {
	return s.container.province_is_valid(p) ? s.container.province_ownership.nation[p] : dcon::nation_id{};
}

// Collects the border strips whose adjacency type, masked, equals `value`.
void collect_class(sys::state const& s, world_map const& d, uint8_t mask, uint8_t value, strip_list& out) {
	out.clear();
	for(auto const& r : d.border_records)
		if((adjacency_type(s, r) & mask) == value)
			out.add(r);
}

// Collects the borders a highlight of the kind draws around province p: the province's own borders,
// those of its state, or those of the nation (p's owner; for the selection, the local player's
// nation when p is null or unowned).
void collect_highlight(sys::state const& s, world_map const& d, ui::selection_border kind, dcon::province_id p,
		bool player_fallback, strip_list& out) {
	out.clear();
	auto const& c = s.container;
	if(kind == ui::selection_border::nation) {
		dcon::nation_id n = owner_of(s, p);
		if(!n && player_fallback)
			n = s.local_player_nation;
		if(!n)
			return;
		for(auto const& r : d.border_records) {
			auto const sides = sides_of(s, r);
			if((owner_of(s, sides[0]) == n || owner_of(s, sides[1]) == n) && (adjacency_type(s, r) & 0x16) != 0)
				out.add(r);
		}
	} else if(kind == ui::selection_border::state) {
		if(!owner_of(s, p))
			return;
		auto const st = c.province.state_membership[p];
		if(!st)
			return;
		auto in_state = [&](dcon::province_id q) { return c.province_is_valid(q) && c.province.state_membership[q] == st; };
		for(auto const& r : d.border_records) {
			auto const sides = sides_of(s, r);
			if((in_state(sides[0]) || in_state(sides[1])) && (adjacency_type(s, r) & 0x17) != 0)
				out.add(r);
		}
	} else {
		if(!p)
			return;
		for(auto const& r : d.border_records) {
			auto const sides = sides_of(s, r);
			if(sides[0] == p || sides[1] == p)
				out.add(r);
		}
	}
}

void draw_strips(shader_uniforms const& u, strip_list const& strips, uint32_t texture, float width) {
	if(strips.size == 0)
		return;
	glUniform1f(u.width, width);
	bind_texture(0, GL_TEXTURE_2D, texture);
	glMultiDrawArrays(GL_TRIANGLE_STRIP, strips.firsts.data(), strips.counts.data(), strips.size);
}

// The land province under the mouse when it has an owner, else null.
dcon::province_id hovered_land_province(sys::state const& s, glm::vec2 screen) {
	glm::vec2 const mouse(float(s.mouse_state.mouse_x), float(s.mouse_state.mouse_y));
	dcon::province_id const p = province_at_screen(s, mouse, screen).province;
	if(!p || !s.container.province_is_valid(p) || provinces::is_sea(s, p) || !owner_of(s, p))
		return {};
	return p;
}

// `under`: blended under what the bound target holds (premultiplied), instead of written over it.
void draw_surface(pass_context const& c, bool under = false) {
	auto const& d = c.d;
	bool const close = (has_program(c, program_kind::map_close) && c.s.map_view.active_map_mode == mode::terrain) || c.zoom > 5.0f;
	program_kind const kind = close ? program_kind::map_close : program_kind::map_far;
	if(!has_program(c, kind))
		return;
	if(close) {
		bind_texture(0, GL_TEXTURE_2D, d.province_id_texture);
		bind_texture(1, GL_TEXTURE_2D, d.terrain_texture);
		bind_texture(3, GL_TEXTURE_2D_ARRAY, d.terrainsheet_texture);
		bind_texture(4, GL_TEXTURE_2D, d.water_normal_texture);
		bind_texture(5, GL_TEXTURE_2D, d.colormap_water_texture);
		bind_texture(6, GL_TEXTURE_2D, d.colormap_terrain_texture);
		bind_texture(7, GL_TEXTURE_2D, d.overlay_texture);
		bind_texture(8, GL_TEXTURE_2D_ARRAY, d.province_color_texture);
		bind_texture(9, GL_TEXTURE_2D, d.colormap_political_texture);
		bind_texture(10, GL_TEXTURE_2D, d.province_highlight_texture);
		bind_texture(11, GL_TEXTURE_2D, d.stripes_texture);
		bind_texture(13, GL_TEXTURE_2D, d.province_fow_texture);
		bind_texture(15, GL_TEXTURE_2D, d.diagonal_border_texture);
		auto const& u = begin_map_pass(c, kind);
		glUniform1i(u.provinces_texture_sampler, 0);
		glUniform1i(u.terrain_texture_sampler, 1);
		glUniform1i(u.terrainsheet_texture_sampler, 3);
		glUniform1i(u.water_normal, 4);
		glUniform1i(u.colormap_water, 5);
		glUniform1i(u.colormap_terrain, 6);
		glUniform1i(u.overlay, 7);
		glUniform1i(u.province_color, 8);
		glUniform1i(u.colormap_political, 9);
		glUniform1i(u.province_highlight, 10);
		glUniform1i(u.stripes_texture, 11);
		glUniform1i(u.province_fow, 13);
		glUniform1i(u.diag_border_identifier, 15);
		glUniform1ui(u.subroutines_index_2, (c.s.map_view.active_map_mode != mode::terrain && c.zoom > 5.0f) ? 1u : 0u);
	} else {
		bind_texture(0, GL_TEXTURE_2D, d.province_id_texture);
		bind_texture(1, GL_TEXTURE_2D, d.terrain_texture);
		bind_texture(2, GL_TEXTURE_2D_ARRAY, d.terrainsheet_texture);
		bind_texture(3, GL_TEXTURE_2D, d.overlay_texture);
		bind_texture(4, GL_TEXTURE_2D_ARRAY, d.province_color_texture);
		bind_texture(5, GL_TEXTURE_2D, d.colormap_political_texture);
		bind_texture(6, GL_TEXTURE_2D, d.province_highlight_texture);
		bind_texture(7, GL_TEXTURE_2D, d.stripes_texture);
		auto const& u = begin_map_pass(c, kind);
		glUniform1i(u.provinces_texture_sampler, 0);
		glUniform1i(u.terrain_texture_sampler, 1);
		glUniform1i(u.terrainsheet_texture_sampler, 2);
		glUniform1i(u.overlay, 3);
		glUniform1i(u.province_color, 4);
		glUniform1i(u.colormap_political, 5);
		glUniform1i(u.province_highlight, 6);
		glUniform1i(u.stripes_texture, 7);
	}
	// The flat projection draws the two-row strip, the globes the 201 x 201 grid; both are strips
	// split by the restart index, drawn from their element buffers.
	bool const flat = c.projection == projection::flat;
	uint32_t const vertex_array = d.vertex_arrays[size_t(flat ? mesh_slot::flat_map : mesh_slot::globe_map)];
	uint32_t const elements = flat ? d.flat_map_element_buffer : d.globe_map_element_buffer;
	size_t const count = flat ? d.flat_map_indices.size() : d.globe_map_indices.size();
	if(vertex_array == 0 || elements == 0 || count == 0)
		return;
	glEnable(GL_PRIMITIVE_RESTART);
	glPrimitiveRestartIndex(0xFFFF);
	glBindVertexArray(vertex_array);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
	// Both surface programs write alpha 1, so blending over would give the same picture: without it the
	// target is only written, not read back for every sample.
	if(!under)
		glDisable(GL_BLEND);
	glDrawElements(GL_TRIANGLE_STRIP, GLsizei(count), GL_UNSIGNED_SHORT, nullptr);
	glEnable(GL_BLEND);
	glDisable(GL_PRIMITIVE_RESTART);
}

// The rows of the screen that the flat surface's top and bottom edges cross, each as (first row, row
// count), when those are its only edges on the screen: the flat projection untilted (its edges are
// then rows and columns of pixels) whose seam and sides, a column of the mesh wide, lie off the
// screen with a pixel to spare. Two rows to spare on each side of an edge's row.
struct surface_edges {
	bool rows_only = false;
	std::array<std::array<int32_t, 2>, 2> bands = {};
	size_t count = 0;
};

surface_edges flat_surface_edges(pass_context const& c) {
	surface_edges e;
	if(c.projection != projection::flat || tilt_of(c) != 0.0f || c.screen.x < 1.0f || c.screen.y < 1.0f)
		return e;
	glm::mat4 const m = view_matrix(c);
	// Untilted, w is 1 and x depends on the map's x alone: the mesh's first and last columns after
	// the seam's wrap, at most one column from 0 and 1.
	float const column = 1.0f / float(flat_map_columns - 1);
	float const pixel = 2.0f / c.screen.x;
	float const left = (m * glm::vec4(column, 0.0f, 0.0f, 1.0f)).x;
	float const right = (m * glm::vec4(1.0f - column, 0.0f, 0.0f, 1.0f)).x;
	if(!(left < -1.0f - pixel && right > 1.0f + pixel))
		return e;
	int32_t const height = int32_t(c.screen.y);
	for(float const y : { 0.0f, 1.0f }) {
		glm::vec4 const v = m * glm::vec4(0.5f, y, 0.0f, 1.0f);
		float const row = (v.y / (v.z + 1.0f) + 1.0f) * 0.5f * c.screen.y;
		if(!std::isfinite(row))
			return e;
		if(row < -3.0f || row > c.screen.y + 3.0f)
			continue;
		int32_t const first = std::clamp(int32_t(std::floor(row)) - 2, 0, height);
		int32_t const last = std::clamp(int32_t(std::floor(row)) + 3, 0, height);
		if(last > first)
			e.bands[e.count++] = { first, last - first };
	}
	e.rows_only = true;
	return e;
}

// The surface's edge rows into the multisampled layer as the reference draws them there, sample by
// sample over opaque black, but under the rivers, railroads and border classes the layer already
// holds (premultiplied, so the order of the two gives the same picture): the surface blended under
// them, then the alpha made opaque, as black under what the surface left uncovered. The layer there
// then hides the surface drawn once a pixel.
void draw_surface_edges(pass_context const& c, surface_edges const& e) {
	if(e.count == 0)
		return;
	glEnable(GL_SCISSOR_TEST);
	glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	for(size_t i = 0; i < e.count; ++i) {
		glScissor(0, e.bands[i][0], GLsizei(c.screen.x), e.bands[i][1]);
		draw_surface(c, true);
		glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
		glClear(GL_COLOR_BUFFER_BIT);
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	}
	glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	glDisable(GL_SCISSOR_TEST);
}

void draw_rivers_and_railroads(pass_context const& c) {
	auto const& d = c.d;
	auto const& settings = c.s.user_settings;
	if(has_program(c, program_kind::textured_line) && settings.rivers_enabled && !c.w.river_starts.empty()) {
		bind_texture(0, GL_TEXTURE_2D, d.river_texture);
		bind_texture(1, GL_TEXTURE_2D, d.colormap_water_texture);
		auto const& u = begin_map_pass(c, program_kind::textured_line);
		glUniform1i(u.line_texture, 0);
		glUniform1i(u.colormap_water, 1);
		glUniform1f(u.width, 0.00008f);
		glBindVertexArray(d.vertex_arrays[size_t(mesh_slot::rivers)]);
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(mesh_slot::rivers)]);
		multi_draw_strips(c.w.river_starts, c.w.river_counts);
	}
	if(has_program(c, program_kind::railroad) && settings.railroads_enabled && c.zoom > 5.0f &&
			!d.railroad_vertices.empty()) {
		bind_texture(0, GL_TEXTURE_2D, d.railroad_texture);
		bind_texture(1, GL_TEXTURE_2D, d.colormap_water_texture);
		auto const& u = begin_map_pass(c, program_kind::railroad);
		glUniform1i(u.line_texture, 0);
		glUniform1i(u.colormap_water, 1);
		glUniform1f(u.width, 0.0001f);
		glUniform1f(u.time, 0.0f);
		glBindVertexArray(d.vertex_arrays[size_t(mesh_slot::railroads)]);
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(mesh_slot::railroads)]);
		multi_draw_strips(d.railroad_starts, d.railroad_counts);
	}
}

// The border draws of the frame, in order: the classes by zoom, the selection's highlight, the hovered
// province's. Reads the adjacencies, owners and states of the game.
void prepare_borders(sys::state const& s, world_map const& w, display_data const& d, float zoom) {
	prepared.border_draws = 0;
	auto next = [&](uint32_t texture, float width) -> strip_list& {
		auto& b = prepared.borders[prepared.border_draws++];
		b.strips.fit(w.border_records.size());
		b.texture = texture;
		b.width = width;
		return b.strips;
	};
	bool const close = zoom > 5.0f;
	float const highlight_width = close ? 0.0004f : 0.00085f;
	if(close) {
		if(zoom > 8.0f)
			collect_class(s, w, 0x1F, 0, next(d.province_border_texture, 0.0001f));
		collect_class(s, w, 0x1F, adjacency_bits::state_border, next(d.state_border_texture, 0.0002f));
		collect_class(s, w, 0x1C, adjacency_bits::impassable, next(d.impassable_border_texture, 0.00085f));
		collect_class(s, w, 0x1E, adjacency_bits::national_border, next(d.national_border_texture, 0.0003f));
	} else {
		// From afar only the national borders, impassable ones among them.
		collect_class(s, w, adjacency_bits::national_border | adjacency_bits::coast | adjacency_bits::sea_crossing,
				adjacency_bits::national_border, next(d.state_border_texture, 0.0003f));
	}
	prepared.class_draws = prepared.border_draws;
	collect_highlight(s, w, s.current_scene.selection_borders, s.map_view.selected_province, true,
			next(d.state_border_texture, highlight_width));
	if(s.ui_data.under_mouse == nullptr) {
		if(auto const hovered = hovered_land_province(s, glm::vec2(float(prepared.width), float(prepared.height))); hovered)
			collect_highlight(s, w, s.current_scene.selection_borders, hovered, false, next(d.hover_border_texture, highlight_width));
	}
}

// The border draws from `first` to `last` (the classes, then the highlights), and with the
// highlights the coasts.
void draw_borders_and_coasts(pass_context const& c, size_t first, size_t last, bool coasts_too) {
	auto const& d = c.d;
	if(!has_program(c, program_kind::textured_line_b))
		return;
	auto const& u = begin_map_pass(c, program_kind::textured_line_b);
	glUniform1f(u.time, 0.0f);
	bool const close = c.zoom > 5.0f;
	if(uint32_t const borders = d.vertex_arrays[size_t(mesh_slot::borders)]; borders != 0 && first < last) {
		glBindVertexArray(borders);
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(mesh_slot::borders)]);
		for(size_t i = first; i < last; ++i) {
			auto const& b = c.w.borders[i];
			draw_strips(u, b.strips, b.texture, b.width);
		}
	}
	if(!coasts_too)
		return;

	if(uint32_t const coasts = d.vertex_arrays[size_t(mesh_slot::coastal_borders)];
			coasts != 0 && !c.w.coastal_starts.empty()) {
		glUniform1f(u.width, 0.0004f);
		if(close) {
			glUniform1f(u.time, c.time * 0.25f);
			bind_texture(0, GL_TEXTURE_2D, d.shoreline_texture);
		} else {
			bind_texture(0, GL_TEXTURE_2D, d.coastal_border_texture);
		}
		glBindVertexArray(coasts);
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(mesh_slot::coastal_borders)]);
		multi_draw_strips(c.w.coastal_starts, c.w.coastal_counts);
	}
}

void draw_markers(pass_context const& c) {
	auto const& d = c.d;
	if(!has_program(c, program_kind::selection) || c.zoom <= 8.0f)
		return;
	auto draw = [&](std::vector<screen_quad_vertex> const& list, uint32_t texture, mesh_slot slot) {
		if(list.empty())
			return;
		begin_map_pass(c, program_kind::selection);
		bind_texture(0, GL_TEXTURE_2D, texture);
		glBindVertexArray(d.vertex_arrays[size_t(slot)]);
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(slot)]);
		glDrawArrays(GL_TRIANGLES, 0, GLsizei(list.size()));
	};
	draw(d.selection_markers, d.selection_texture, mesh_slot::selection_markers);
	draw(d.capital_markers, d.capital_texture, mesh_slot::capital_markers);
}

void draw_drag_box(pass_context const& c) {
	auto const& d = c.d;
	if(!has_program(c, program_kind::drag_box) || d.drag_box_vertices.empty())
		return;
	size_t const p = size_t(c.projection);
	glUseProgram(d.programs[p][size_t(program_kind::drag_box)]);
	glUniform1f(d.uniforms[p][size_t(program_kind::drag_box)].gamma, ogl::usable_positive(c.s.user_settings.gamma));
	glBindVertexArray(d.vertex_arrays[size_t(mesh_slot::drag_box)]);
	glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(mesh_slot::drag_box)]);
	glDrawArrays(GL_TRIANGLES, 0, GLsizei(d.drag_box_vertices.size()));
}

void draw_arrows(pass_context const& c) {
	auto const& d = c.d;
	if(!has_program(c, program_kind::line_unit_arrow) || c.zoom <= 5.0f)
		return;
	bool any = false;
	for(auto const& g : d.unit_arrows)
		any = any || !g.vertices.empty();
	if(!any)
		return;
	auto const& u = begin_map_pass(c, program_kind::line_unit_arrow);
	glUniform1f(u.border_width, 0.0035f);
	glUniform1i(u.unit_arrow, 0);
	std::array<uint32_t, arrow_kind_count> const textures = { d.move_arrow_texture, d.attack_arrow_texture,
		d.retreat_arrow_texture, d.strategy_arrow_texture, d.objective_arrow_texture, d.other_objective_arrow_texture };
	std::array<mesh_slot, arrow_kind_count> const slots = { mesh_slot::move_arrows, mesh_slot::attack_arrows,
		mesh_slot::retreat_arrows, mesh_slot::strategy_arrows, mesh_slot::objective_arrows,
		mesh_slot::other_objective_arrows };
	for(size_t i = 0; i < arrow_kind_count; ++i) {
		auto const& g = d.unit_arrows[i];
		if(g.vertices.empty())
			continue;
		bind_texture(0, GL_TEXTURE_2D, textures[i]);
		glBindVertexArray(d.vertex_arrays[size_t(slots[i])]);
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(slots[i])]);
		multi_draw_strips(g.starts, g.counts);
	}
}

// Draws the glyph quads (six vertices each) in runs of the same texture, one multi-draw per run; the
// draw lists get quad i's first vertex and count at position i.
void draw_label_quads(std::vector<uint32_t> const& textures, size_t vertex_count, std::vector<int32_t>& firsts,
		std::vector<int32_t>& counts) {
	size_t const quads = std::min(textures.size(), vertex_count / 6);
	if(firsts.size() < quads)
		firsts.resize(quads);
	if(counts.size() < quads)
		counts.resize(quads);
	size_t run = 0;
	for(size_t i = 0; i < quads; ++i) {
		firsts[i] = int32_t(6 * i);
		counts[i] = 6;
		if(i + 1 == quads || textures[i + 1] != textures[i]) {
			glBindTexture(GL_TEXTURE_2D, textures[i]);
			glMultiDrawArrays(GL_TRIANGLES, firsts.data() + run, counts.data() + run, GLsizei(i + 1 - run));
			run = i + 1;
		}
	}
}

void draw_labels(pass_context const& c) {
	auto& d = c.d;
	auto const& settings = c.s.user_settings;
	if(!has_program(c, program_kind::text_line) || settings.map_label == 0)
		return;
	auto const& u = begin_map_pass(c, program_kind::text_line);
	glUniform1i(u.texture_sampler, 0);
	glUniform1f(u.is_black, settings.black_map_font ? 1.0f : 0.0f);
	glActiveTexture(GL_TEXTURE0);
	if(uint32_t const labels = d.vertex_arrays[size_t(mesh_slot::map_labels)];
			labels != 0 && !d.map_label_vertices.empty()) {
		glUniform1f(u.opaque, 0.0f);
		glBindVertexArray(labels);
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(mesh_slot::map_labels)]);
		draw_label_quads(d.map_label_textures, d.map_label_vertices.size(), d.map_label_firsts, d.map_label_counts);
	}
	if(uint32_t const labels = d.vertex_arrays[size_t(mesh_slot::province_labels)];
			labels != 0 && c.zoom >= 8.0f && !d.province_label_vertices.empty()) {
		glUniform1f(u.opaque, 1.0f);
		glBindVertexArray(labels);
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(mesh_slot::province_labels)]);
		draw_label_quads(d.province_label_textures, d.province_label_vertices.size(), d.province_label_firsts,
				d.province_label_counts);
	}
}

} // namespace

void prepare_render(sys::state& s) {
	prepared.ready = false;
	auto& d = s.map_view.map_data;
	if(!d.loaded)
		return;
	int32_t const width = s.window_size.x_size;
	int32_t const height = s.window_size.y_size;
	// A minimised window has nothing to draw into (and no aspect ratio).
	if(width <= 0 || height <= 0)
		return;

	auto const& m = s.map_view;
	auto const& w = s.world_map;
	prepared.width = width;
	prepared.height = height;
	prepared.map_x = w.size_x;
	prepared.map_y = w.size_y;
	prepared.projection = projection_of(s.user_settings.map_projection);
	prepared.rotation = glm::mat4(glm::mat3(m.globe_rotation));
	prepared.offset = glm::vec2(m.camera_position.x - std::floor(m.camera_position.x) - 0.5f, m.camera_position.y - 0.5f);
	prepared.zoom = m.zoom;
	prepared.time = m.elapsed_time;
	// A map without pixels has no surface, rivers, borders or coasts.
	prepared.has_map = w.size_x != 0 && w.size_y != 0;
	// While a save or scenario replaces the world, nothing that reads the game is drawn.
	prepared.game_shown = s.pending_load.load(std::memory_order_acquire) == sys::load_request::idle;
	prepared.river_starts.assign(w.river_starts.begin(), w.river_starts.end());
	prepared.river_counts.assign(w.river_counts.begin(), w.river_counts.end());
	prepared.coastal_starts.assign(w.coastal_starts.begin(), w.coastal_starts.end());
	prepared.coastal_counts.assign(w.coastal_counts.begin(), w.coastal_counts.end());
	prepared.border_draws = 0;
	prepared.class_draws = 0;
	prepared.model_list.clear();
	prepared.models = false;
	if(prepared.game_shown) {
		if(prepared.has_map)
			prepare_borders(s, w, d, prepared.zoom);
		// The unit and building models come last: zoom above 8, with the setting on and the model
		// program present.
		prepared.models = d.programs[size_t(prepared.projection)][size_t(program_kind::model3d)] != 0 &&
				prepared.zoom > 8.0f && s.user_settings.render_models != 0;
		if(prepared.models) {
			build_model_instances(s, d, prepared.model_list);
			remove_empty_instances(prepared.model_list);
		}
	}
	prepared.ready = true;
}

void submit_render(sys::state& s) {
	// The uploads the frame's update left for after the hold come before the drawing that uses them.
	upload_pending(s.map_view.map_data, s);
	if(!prepared.ready)
		return;
	prepared.ready = false;
	auto& d = s.map_view.map_data;
	if(!d.loaded)
		return;
	int32_t const width = prepared.width;
	int32_t const height = prepared.height;
	pass_context const c{ s, d, prepared, prepared.projection, glm::vec2(float(width), float(height)), prepared.rotation,
		prepared.offset, prepared.zoom, prepared.time };

	GLint target = 0;
	glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
	bool const keep = keepable(s, prepared);
	frame_key const key = keep ? key_of(s, d, prepared, uint32_t(target)) : frame_key{};
	if(keep && kept.valid && kept.key == key && same_borders(prepared)) {
		copy_kept_frame(uint32_t(target));
		return;
	}
	kept.valid = false;

	glEnable(GL_CULL_FACE);
	glCullFace(GL_BACK);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	// The multisampled target follows the size drawn to (a window made or resized to another size).
	if(s.gl_data.msaa_enabled && (s.gl_data.msaa_width != width || s.gl_data.msaa_height != height))
		ogl::create_msaa_buffers(s, width, height);
	// The surface's pixels have no edges but its own: shaded once a pixel either way, it is written
	// once a pixel instead of once a sample where those edges can go through the layer.
	surface_edges const edges = prepared.has_map && s.gl_data.msaa_enabled &&
			chosen_surface_path == surface_path::once_a_pixel ? flat_surface_edges(c) : surface_edges{};
	bool const layered = edges.rows_only && ogl::begin_layered_msaa_pass(s);
	last_once_a_pixel = layered;
	// Only the models read depth.
	if(!layered)
		ogl::begin_msaa_pass(s, prepared.models);
	glViewport(0, 0, width, height);

	bool const classes_drawn = prepared.game_shown && prepared.has_map;
	last_layer_from_kept = false;
	if(layered) {
		// The layer starts from the one kept while the rivers, railroads and classes stand still,
		// else draws them and keeps them when the last frame drawn had the same layer.
		draw_surface(c);
		uint32_t const msaa = s.gl_data.msaa_framebuffer;
		// Only while the surface's edge rows are off the screen: with them on it, the software
		// rasteriser has been seen to draw those rows under a kept layer a little darker than under
		// the same layer drawn.
		bool const layer_keepable = keep && edges.count == 0;
		layer_key const lk = layer_keepable ? layer_key_of(s, d, prepared) : layer_key{};
		last_layer_from_kept = layer_keepable && layer_kept.valid && layer_kept.key == lk && same_classes(prepared);
		// A kept layer is copied over the whole target: nothing to clear.
		ogl::begin_msaa_layer(s, prepared.models, !last_layer_from_kept);
		if(last_layer_from_kept) {
			copy_kept_layer(s.gl_data.msaa_texture);
		} else {
			draw_rivers_and_railroads(c);
			if(classes_drawn)
				draw_borders_and_coasts(c, 0, prepared.class_draws, false);
			if(layer_keepable && layer_kept.last_drawn_valid && layer_kept.last_drawn == lk)
				keep_layer(lk, prepared, msaa, s.gl_data.msaa_texture);
		}
		layer_kept.last_drawn = lk;
		layer_kept.last_drawn_valid = layer_keepable;
		draw_surface_edges(c, edges);
	} else if(prepared.has_map) {
		layer_kept.last_drawn_valid = false;
		draw_surface(c);
		draw_rivers_and_railroads(c);
		if(classes_drawn)
			draw_borders_and_coasts(c, 0, prepared.class_draws, false);
	}
	if(prepared.game_shown) {
		if(prepared.has_map)
			draw_borders_and_coasts(c, prepared.class_draws, prepared.border_draws, true);
		draw_markers(c);
		draw_drag_box(c);
		draw_arrows(c);
		draw_labels(c);
		if(prepared.models) {
			begin_map_pass(c, program_kind::model3d);
			draw_model_instances(s, prepared.model_list);
		}
	}

	glBindVertexArray(0);
	glDisable(GL_CULL_FACE);
	glDisable(GL_BLEND);
	if(layered)
		ogl::finish_layered_msaa_pass(s, uint32_t(target), width, height);
	else
		ogl::finish_msaa_pass(s, uint32_t(target), width, height);
	if(keep)
		keep_frame(key, prepared);
}

void set_surface_path(surface_path p) {
	if(p != chosen_surface_path) {
		kept.valid = false;
		layer_kept.valid = false;
		layer_kept.last_drawn_valid = false;
	}
	chosen_surface_path = p;
}

bool surface_drawn_once_a_pixel() {
	return last_once_a_pixel;
}

bool layer_drawn_from_kept() {
	return last_layer_from_kept;
}

void forget_kept_frame() {
	forget_kept_picture();
	forget_kept_layer();
}

void render(sys::state& s) {
	prepare_render(s);
	submit_render(s);
}

} // namespace map
