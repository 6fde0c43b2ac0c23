// Uploads of the map's runtime meshes and per-province colour lists.
#include "mapview/map_uploads.hpp"

#include <GL/glew.h>

#include <algorithm>

#include "core/map_state.hpp"
#include "mapview/fog_of_war.hpp"
#include "mapview/label_meshes.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_meshes.hpp"
#include "mapview/railroads.hpp"

namespace map {

namespace {

// `kept_from_afar`: the slot is drawn at the zooms where the render pass keeps its picture, so an
// upload into it makes the pass draw again (arrows, markers and railroads show only closer).
template<typename T>
void upload_slot(display_data const& d, mesh_slot slot, std::vector<T> const& vertices, bool kept_from_afar) {
	if(kept_from_afar)
		note_map_data_changed();
	glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(slot)]);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(T)), vertices.empty() ? nullptr : vertices.data(),
		GL_DYNAMIC_DRAW);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// A per-province texture holds 256 x 256 texels: ids past 65535 have no texel.
constexpr size_t province_texels = 256 * 256;

void upload_colors(uint32_t texture, std::vector<uint32_t> const& colors) {
	if(texture == 0 || colors.empty())
		return;
	upload_province_texture(texture, colors.data(), std::min(colors.size(), province_texels), 1);
}

// Main thread only, as every GL call.
uint64_t generation = 0;

// What each per-province texture last received: the same colours again (a map mode refilled after a
// day that changed none of them) are not sent, so the kept picture stays.
struct sent_colors {
	uint32_t texture = 0;
	uint32_t layer_count = 0;
	std::vector<uint32_t> colors;
};
std::vector<sent_colors> sent;

// True when the texture already holds exactly these colours; else remembers them.
bool already_sent(uint32_t texture, uint32_t const* colors, size_t count, uint32_t layer_count) {
	auto it = std::find_if(sent.begin(), sent.end(), [texture](sent_colors const& c) { return c.texture == texture; });
	if(it == sent.end()) {
		sent.push_back(sent_colors{ texture, 0, {} });
		it = sent.end() - 1;
	}
	if(it->layer_count == layer_count && it->colors.size() == count && std::equal(colors, colors + count, it->colors.begin()))
		return true;
	it->layer_count = layer_count;
	it->colors.assign(colors, colors + count);
	return false;
}

constexpr mesh_slot arrow_slots[arrow_kind_count] = {mesh_slot::move_arrows, mesh_slot::attack_arrows,
	mesh_slot::retreat_arrows, mesh_slot::strategy_arrows, mesh_slot::objective_arrows, mesh_slot::other_objective_arrows};

} // namespace

uint64_t map_data_generation() noexcept {
	return generation;
}

void note_map_data_changed() noexcept {
	++generation;
}

void forget_sent_colors() noexcept {
	sent.clear();
}

void upload_province_texture(uint32_t texture, uint32_t const* colors, size_t count, uint32_t layer_count) {
	if(already_sent(texture, colors, count, layer_count))
		return;
	note_map_data_changed();
	GLenum const target = layer_count <= 1 ? GL_TEXTURE_2D : GL_TEXTURE_2D_ARRAY;
	glBindTexture(target, texture);
	for_each_province_texture_region(count, layer_count, [&](texture_region const& r) {
		if(target == GL_TEXTURE_2D)
			glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, colors + r.first);
		else
			glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, r.x, r.y, r.layer, r.width, r.height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
				colors + r.first);
	});
	glBindTexture(GL_TEXTURE_2D, 0);
	glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

void upload_unit_arrows(display_data& d) {
	if(!d.loaded)
		return;
	for(size_t k = 0; k < arrow_kind_count; ++k)
		upload_slot(d, arrow_slots[k], d.unit_arrows[k].vertices, false);
	upload_slot(d, mesh_slot::selection_markers, d.selection_markers, false);
	upload_slot(d, mesh_slot::capital_markers, d.capital_markers, false);
}

void upload_railroads(display_data& d) {
	if(d.loaded)
		upload_slot(d, mesh_slot::railroads, d.railroad_vertices, false);
}

void upload_drag_box(display_data& d) {
	if(d.loaded)
		upload_slot(d, mesh_slot::drag_box, d.drag_box_vertices, true);
}

void upload_province_highlight(display_data& d) {
	if(d.loaded)
		upload_colors(d.province_highlight_texture, d.province_highlight_colors);
}

void upload_fog_of_war(display_data& d) {
	if(d.loaded)
		upload_colors(d.province_fow_texture, d.province_fow_colors);
}

void refresh_fog_of_war(display_data& d, sys::state const& s) {
	update_fog_of_war(d, s);
	upload_fog_of_war(d);
}

void defer_upload(display_data& d, pending_upload what) {
	d.pending_uploads |= uint8_t(what);
}

void drop_pending_province_colors(display_data& d) {
	d.pending_uploads &= uint8_t(~uint8_t(pending_upload::province_colors));
}

bool upload_waits(display_data const& d, pending_upload what) {
	return (d.pending_uploads & uint8_t(what)) != 0;
}

void upload_pending(display_data& d, sys::state& s) {
	uint8_t const kinds = d.pending_uploads;
	d.pending_uploads = 0;
	auto const has = [kinds](pending_upload k) { return (kinds & uint8_t(k)) != 0; };
	// The lists made from what the frame collected under the hold; the label lists send themselves.
	if(has(pending_upload::railroads))
		build_railroad_mesh(d);
	if(has(pending_upload::map_labels))
		make_map_label_list(d, s);
	if(has(pending_upload::province_labels))
		make_province_label_list(d, s);
	if(!d.loaded)
		return;
	if(has(pending_upload::unit_arrows))
		upload_unit_arrows(d);
	if(has(pending_upload::railroads))
		upload_railroads(d);
	if(has(pending_upload::highlight))
		upload_province_highlight(d);
	if(has(pending_upload::fog))
		upload_fog_of_war(d);
	if(has(pending_upload::province_colors) && d.province_color_texture != 0 && !d.pending_province_colors.empty())
		upload_province_texture(d.province_color_texture, d.pending_province_colors.data(), d.pending_province_colors.size(), 2);
}

void refresh_fog_of_war_before_drawing(display_data& d, sys::state const& s) {
	update_fog_of_war(d, s);
	defer_upload(d, pending_upload::fog);
}

} // namespace map
