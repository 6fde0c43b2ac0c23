// The map's GL objects: the load from the display data and the content roots, and their release.
#include "mapview/map_gl.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "graphics/dds.hpp"
#include "graphics/textures.hpp"
#include "mapview/label_meshes.hpp"
#include "mapview/map_meshes.hpp"
#include "mapview/map_shaders.hpp"
#include "mapview/render_pass.hpp"
#include "mapview/models/unit_models.hpp"
#include "mapview/province_colors.hpp"
#include "platform/file_system.hpp"
#include "platform/image_decode.hpp"

namespace map {

namespace {

void attribute(GLuint location, GLint components, GLenum type, bool normalised, GLuint offset) {
	glEnableVertexAttribArray(location);
	glVertexAttribFormat(location, components, type, normalised ? GL_TRUE : GL_FALSE, offset);
	glVertexAttribBinding(location, 0);
}

template<typename T>
void upload_static(uint32_t buffer, std::vector<T> const& vertices) {
	if(vertices.empty())
		return;
	glBindBuffer(GL_ARRAY_BUFFER, buffer);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(T)), vertices.data(), GL_STATIC_DRAW);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
}

uint32_t buffer_of(display_data const& d, mesh_slot slot) {
	return d.vertex_buffers[size_t(slot)];
}
void bind_slot(display_data const& d, mesh_slot slot) {
	glBindVertexArray(d.vertex_arrays[size_t(slot)]);
}

// One surface grid: its vertices, its index list kept in the display data and given to the slot's
// element buffer.
void make_surface(display_data const& d, mesh_slot slot, uint32_t element_buffer,
	std::vector<std::array<uint16_t, 2>> const& vertices, std::vector<uint16_t> const& indices) {
	bind_slot(d, slot);
	glBindBuffer(GL_ARRAY_BUFFER, buffer_of(d, slot));
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(vertices[0])), vertices.data(), GL_STATIC_DRAW);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	set_position_format(buffer_of(d, slot));
	// The element buffer binding belongs to the vertex array.
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, element_buffer);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
}

void set_parameters(uint32_t texture, GLenum target, GLenum filter, GLenum wrap) {
	// A texture that did not load stays 0; its parameters would change nothing that is drawn.
	if(texture != 0)
		ogl::set_texture_parameters(texture, target, filter, wrap);
}

// A per-pixel texture of the map: immutable storage of one level, the rows tightly packed.
uint32_t make_pixel_texture(GLenum internal_format, GLenum format, void const* pixels, uint32_t width, uint32_t height) {
	GLuint t = 0;
	glGenTextures(1, &t);
	glBindTexture(GL_TEXTURE_2D, t);
	glTexStorage2D(GL_TEXTURE_2D, 1, internal_format, GLsizei(width), GLsizei(height));
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), format, GL_UNSIGNED_BYTE, pixels);
	glBindTexture(GL_TEXTURE_2D, 0);
	ogl::set_texture_parameters(t, GL_TEXTURE_2D, GL_NEAREST, GL_CLAMP_TO_EDGE);
	return t;
}

void load_pixel_textures(display_data& d, world_map const& w) {
	size_t const pixels = size_t(w.size_x) * size_t(w.size_y);
	// A map of no pixels has no textures of them (storage of size 0 is refused); an array that does
	// not match the map's size is left out rather than read past its end.
	if(pixels == 0)
		return;
	if(w.diagonal_border_identifiers.size() == pixels)
		d.diagonal_border_texture =
			make_pixel_texture(GL_R8UI, GL_RED_INTEGER, w.diagonal_border_identifiers.data(), w.size_x, w.size_y);
	if(w.terrain_id_by_pixel.size() == pixels) {
		d.terrain_texture = ogl::make_gl_texture(w.terrain_id_by_pixel.data(), int32_t(w.size_x), int32_t(w.size_y), 1);
		set_parameters(d.terrain_texture, GL_TEXTURE_2D, GL_NEAREST, GL_CLAMP_TO_EDGE);
	}
	// Each id as two bytes, low then high: red and green.
	if(w.province_id_map.size() == pixels)
		d.province_id_texture = make_pixel_texture(GL_RG8, GL_RG, w.province_id_map.data(), w.size_x, w.size_y);
}

// The sheet's pixels as RGBA rows, top row first: the TGA through the image decoder, the DDS through
// its reader when it is uncompressed. Nothing (width 0) when neither file decodes.
struct sheet_pixels {
	std::vector<uint8_t> rgba;
	ogl::decoded_image decoded;
	int32_t width = 0;
	int32_t height = 0;
	uint8_t const* data() const noexcept {
		return decoded.data ? decoded.pixels() : rgba.data();
	}
};

sheet_pixels read_terrain_sheet(fs::folder const& terrain) {
	sheet_pixels out;
	if(auto tga = fs::open_file(terrain, "texturesheet.tga")) {
		auto const bytes = tga->contents();
		out.decoded = ogl::decode_image_rgba(bytes.data, size_t(bytes.file_size));
		out.width = out.decoded.width;
		out.height = out.decoded.height;
		return out;
	}
	auto dds = fs::open_file(terrain, "texturesheet.dds");
	if(!dds)
		return out;
	auto const bytes = dds->contents();
	auto const parsed = ogl::parse_dds(bytes.data, size_t(bytes.file_size));
	if(!parsed.ok() || ogl::is_compressed(parsed.layout.format))
		return out;
	auto converted = ogl::convert_dds_levels(parsed.layout, bytes.data);
	size_t const count = size_t(parsed.layout.width) * size_t(parsed.layout.height);
	if(parsed.layout.converted_pixel_size() == 4) {
		if(converted.size() < count * 4)
			return out;
		converted.resize(count * 4);
		out.rgba = std::move(converted);
	} else {
		if(converted.size() < count * 3)
			return out;
		out.rgba.resize(count * 4);
		for(size_t i = 0; i < count; ++i) {
			out.rgba[i * 4] = converted[i * 3];
			out.rgba[i * 4 + 1] = converted[i * 3 + 1];
			out.rgba[i * 4 + 2] = converted[i * 3 + 2];
			out.rgba[i * 4 + 3] = 255;
		}
	}
	out.width = parsed.layout.width;
	out.height = parsed.layout.height;
	return out;
}

// The 64 tiles of the sheet as the layers of one array texture, or no handle with the reason when
// the sheet is missing, does not decode or is too small to hold tiles.
ogl::texture_result load_terrain_sheet(fs::folder const& terrain) {
	auto const sheet = read_terrain_sheet(terrain);
	if(sheet.width == 0) {
		bool const present = fs::open_file(terrain, "texturesheet.tga") || fs::open_file(terrain, "texturesheet.dds");
		return { 0, present ? ogl::texture_failure::unreadable : ogl::texture_failure::missing };
	}
	auto const tiles = terrain_sheet_tiles(sheet.width, sheet.height);
	if(!tiles.usable())
		return { 0, ogl::texture_failure::unusable };
	GLuint t = 0;
	glGenTextures(1, &t);
	glBindTexture(GL_TEXTURE_2D_ARRAY, t);
	glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, tiles.tile_width, tiles.tile_height, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE,
		nullptr);
	glPixelStorei(GL_UNPACK_ROW_LENGTH, sheet.width);
	glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, sheet.height);
	for(int32_t layer = 0; layer < 64; ++layer)
		glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, tiles.tile_width, tiles.tile_height, 1, GL_RGBA,
			GL_UNSIGNED_BYTE, sheet.data() + tiles.tile_offset(layer, sheet.width));
	glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
	glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
	glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
	ogl::set_texture_parameters(t, GL_TEXTURE_2D_ARRAY, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
	return { t, ogl::texture_failure::none };
}

// The sheet's stand-in: 64 mid-grey tiles of one texel, which the surface shades as plain tiles.
uint32_t neutral_terrain_sheet() {
	std::array<uint8_t, 64 * 4> grey;
	for(size_t i = 0; i < grey.size(); ++i)
		grey[i] = i % 4 == 3 ? 255 : 128;
	GLuint t = 0;
	glGenTextures(1, &t);
	glBindTexture(GL_TEXTURE_2D_ARRAY, t);
	glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 1, 1, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());
	glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
	ogl::set_texture_parameters(t, GL_TEXTURE_2D_ARRAY, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
	return t;
}

// An RGBA texture of an image file, or no handle with the reason.
ogl::texture_result load_image_texture(fs::folder const& folder, native_string_view name) {
	auto file = fs::open_file(folder, name);
	if(!file)
		return { 0, ogl::texture_failure::missing };
	auto const bytes = file->contents();
	if(!bytes.data || bytes.file_size <= 0)
		return { 0, ogl::texture_failure::empty };
	auto const image = ogl::decode_image_rgba(bytes.data, size_t(bytes.file_size));
	if(!image.data)
		return { 0, ogl::texture_failure::unreadable };
	uint32_t const t = ogl::make_gl_texture(image.pixels(), image.width, image.height, 4);
	return { t, t != 0 ? ogl::texture_failure::none : ogl::texture_failure::no_texture };
}

// The folders below the content roots that the map's texture files lie in.
enum class texture_folder : uint8_t { terrain, assets, anims, test, mapitems, count };
constexpr std::array<std::string_view, size_t(texture_folder::count)> folder_paths = { "map/terrain", "assets",
	"gfx/anims", "gfx/test", "gfx/mapitems" };

// How a texture file is read and sampled: the colour maps keep the DDS reader's own sampling, the
// lines and markers repeat with mipmaps, the arrows are images clamped at their ends.
enum class texture_use : uint8_t { colour_map, line, arrow };

// One texture file of the map and the texel that stands in for it when it cannot be read: the
// colour maps and the overlay are mid-grey where they change nothing, a flat normal makes no
// ripples, stripes of 0 show the primary colour alone, lines and arrows draw in plain dark or light
// grey, and a missing marker is not drawn.
struct texture_file {
	uint32_t display_data::*member;
	texture_folder folder;
	std::string_view file;
	texture_use use;
	std::array<uint8_t, 4> neutral;
};
constexpr std::array<uint8_t, 4> mid_grey = { 128, 128, 128, 255 };
constexpr std::array<uint8_t, 4> dark_line = { 40, 40, 40, 255 };
constexpr std::array<uint8_t, 4> light_line = { 220, 220, 220, 255 };
constexpr std::array<uint8_t, 4> clear = { 0, 0, 0, 0 };
constexpr std::array<texture_file, 23> texture_files = { {
	{ &display_data::water_normal_texture, texture_folder::terrain, "sea_normal.dds", texture_use::colour_map,
		{ 128, 128, 255, 255 } },
	{ &display_data::colormap_water_texture, texture_folder::terrain, "colormap_water.dds", texture_use::colour_map,
		mid_grey },
	{ &display_data::colormap_terrain_texture, texture_folder::terrain, "colormap.dds", texture_use::colour_map, mid_grey },
	{ &display_data::colormap_political_texture, texture_folder::terrain, "colormap_political.dds",
		texture_use::colour_map, mid_grey },
	{ &display_data::overlay_texture, texture_folder::terrain, "map_overlay_tile.dds", texture_use::colour_map, mid_grey },
	{ &display_data::stripes_texture, texture_folder::terrain, "stripes.dds", texture_use::colour_map, { 0, 0, 0, 255 } },
	{ &display_data::shoreline_texture, texture_folder::assets, "shoreline.dds", texture_use::line, dark_line },
	{ &display_data::river_texture, texture_folder::assets, "river.dds", texture_use::line, mid_grey },
	{ &display_data::national_border_texture, texture_folder::assets, "nat_border.dds", texture_use::line, dark_line },
	{ &display_data::state_border_texture, texture_folder::assets, "state_border.dds", texture_use::line, dark_line },
	{ &display_data::province_border_texture, texture_folder::assets, "prov_border.dds", texture_use::line, dark_line },
	{ &display_data::impassable_border_texture, texture_folder::assets, "imp_border.dds", texture_use::line, dark_line },
	{ &display_data::coastal_border_texture, texture_folder::assets, "coastborder.dds", texture_use::line, dark_line },
	{ &display_data::railroad_texture, texture_folder::anims, "railroad.dds", texture_use::line, dark_line },
	{ &display_data::selection_texture, texture_folder::test, "selection.dds", texture_use::line, clear },
	{ &display_data::move_arrow_texture, texture_folder::mapitems, "movearrow.tga", texture_use::arrow, light_line },
	{ &display_data::attack_arrow_texture, texture_folder::mapitems, "attackarrow.tga", texture_use::arrow, light_line },
	{ &display_data::retreat_arrow_texture, texture_folder::mapitems, "retreatarrow.tga", texture_use::arrow, light_line },
	{ &display_data::strategy_arrow_texture, texture_folder::mapitems, "stratarrow.tga", texture_use::arrow, light_line },
	{ &display_data::objective_arrow_texture, texture_folder::mapitems, "objectivearrow.tga", texture_use::arrow,
		light_line },
	{ &display_data::other_objective_arrow_texture, texture_folder::mapitems, "otherobjectivearrow.tga",
		texture_use::arrow, light_line },
	{ &display_data::hover_border_texture, texture_folder::assets, "hover_border.dds", texture_use::line, light_line },
	{ &display_data::capital_texture, texture_folder::mapitems, "building_capital.dds", texture_use::line, clear },
} };

std::string display_name(texture_folder folder, std::string_view file) {
	std::string name(folder_paths[size_t(folder)]);
	name += '/';
	name += file;
	return name;
}

// Every texture file of the table, each one that cannot be read reported by name and replaced by
// its neutral texel.
void load_texture_files(display_data& d, std::array<fs::folder, size_t(texture_folder::count)> const& folders) {
	for(auto const& f : texture_files) {
		auto const& folder = folders[size_t(f.folder)];
		auto loaded = f.use == texture_use::arrow ? load_image_texture(folder, f.file)
			: ogl::load_dds_texture(folder, f.file, ogl::texture_repeat);
		if(loaded.handle == 0) {
			ogl::report_unreadable_texture(display_name(f.folder, f.file), loaded.failure);
			loaded.handle = ogl::make_neutral_texture(f.neutral);
			// The DDS reader sets the colour maps' sampling; the stand-in gets the same wrap.
			if(f.use == texture_use::colour_map)
				set_parameters(loaded.handle, GL_TEXTURE_2D, GL_LINEAR, GL_REPEAT);
		}
		if(f.use == texture_use::line)
			set_parameters(loaded.handle, GL_TEXTURE_2D, GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT);
		else if(f.use == texture_use::arrow)
			set_parameters(loaded.handle, GL_TEXTURE_2D, GL_LINEAR_MIPMAP_LINEAR, GL_CLAMP_TO_EDGE);
		d.*f.member = loaded.handle;
	}
}

uint32_t make_province_texture(GLenum target) {
	GLuint t = 0;
	glGenTextures(1, &t);
	glBindTexture(target, t);
	if(target == GL_TEXTURE_2D_ARRAY)
		glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_RGBA8, 256, 256, 2);
	else
		glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 256, 256);
	glBindTexture(target, 0);
	ogl::set_texture_parameters(t, target, GL_NEAREST, GL_CLAMP_TO_EDGE);
	return t;
}

} // namespace

std::array<uint32_t*, map_texture_count> map_textures(display_data& d) noexcept {
	return {&d.province_id_texture, &d.terrain_texture, &d.water_normal_texture, &d.colormap_water_texture,
		&d.colormap_terrain_texture, &d.colormap_political_texture, &d.overlay_texture, &d.province_highlight_texture,
		&d.stripes_texture, &d.river_texture, &d.national_border_texture, &d.state_border_texture,
		&d.province_border_texture, &d.impassable_border_texture, &d.move_arrow_texture, &d.province_fow_texture,
		&d.coastal_border_texture, &d.diagonal_border_texture, &d.railroad_texture, &d.attack_arrow_texture,
		&d.retreat_arrow_texture, &d.strategy_arrow_texture, &d.objective_arrow_texture,
		&d.other_objective_arrow_texture, &d.hover_border_texture, &d.shoreline_texture, &d.selection_texture,
		&d.capital_texture, &d.terrainsheet_texture, &d.province_color_texture};
}

void set_position_format(uint32_t buffer) {
	glBindVertexBuffer(0, buffer, 0, 4);
	attribute(0, 2, GL_UNSIGNED_SHORT, true, 0);
}

void set_textured_line_format(uint32_t buffer, std::vector<textured_line_vertex> const& vertices) {
	upload_static(buffer, vertices);
	glBindVertexBuffer(0, buffer, 0, sizeof(textured_line_vertex));
	attribute(0, 2, GL_UNSIGNED_SHORT, true, offsetof(textured_line_vertex, position));
	attribute(1, 2, GL_SHORT, true, offsetof(textured_line_vertex, normal));
	attribute(2, 1, GL_UNSIGNED_BYTE, true, offsetof(textured_line_vertex, side));
	attribute(3, 1, GL_UNSIGNED_SHORT, true, offsetof(textured_line_vertex, distance));
}

void set_border_format(uint32_t buffer, std::vector<border_vertex> const& vertices) {
	upload_static(buffer, vertices);
	glBindVertexBuffer(0, buffer, 0, sizeof(border_vertex));
	attribute(0, 2, GL_UNSIGNED_SHORT, true, offsetof(border_vertex, position));
	attribute(1, 2, GL_SHORT, true, offsetof(border_vertex, previous_point));
	attribute(2, 2, GL_SHORT, true, offsetof(border_vertex, next_point));
	attribute(3, 1, GL_UNSIGNED_BYTE, true, offsetof(border_vertex, side));
	attribute(4, 1, GL_UNSIGNED_SHORT, true, offsetof(border_vertex, distance));
}

void set_unit_arrow_format(uint32_t buffer, std::vector<unit_arrow_vertex> const& vertices) {
	upload_static(buffer, vertices);
	glBindVertexBuffer(0, buffer, 0, sizeof(unit_arrow_vertex));
	attribute(0, 2, GL_UNSIGNED_SHORT, true, offsetof(unit_arrow_vertex, position));
	attribute(1, 2, GL_SHORT, true, offsetof(unit_arrow_vertex, normal));
	attribute(2, 2, GL_SHORT, true, offsetof(unit_arrow_vertex, direction));
	attribute(3, 2, GL_UNSIGNED_SHORT, true, offsetof(unit_arrow_vertex, texture));
	attribute(4, 1, GL_UNSIGNED_BYTE, true, offsetof(unit_arrow_vertex, kind));
}

void set_text_line_format(uint32_t buffer) {
	glBindVertexBuffer(0, buffer, 0, sizeof(text_line_vertex));
	attribute(0, 2, GL_FLOAT, false, offsetof(text_line_vertex, position));
	attribute(1, 2, GL_FLOAT, false, offsetof(text_line_vertex, corner));
	attribute(2, 2, GL_FLOAT, false, offsetof(text_line_vertex, direction));
	attribute(3, 2, GL_FLOAT, false, offsetof(text_line_vertex, texture));
	attribute(4, 1, GL_FLOAT, false, offsetof(text_line_vertex, size));
}

void set_screen_quad_format(uint32_t buffer) {
	glBindVertexBuffer(0, buffer, 0, sizeof(screen_quad_vertex));
	attribute(0, 2, GL_UNSIGNED_SHORT, true, offsetof(screen_quad_vertex, position));
	attribute(1, 2, GL_UNSIGNED_SHORT, true, offsetof(screen_quad_vertex, texture));
}

void create_meshes(display_data& d, world_map const& w) {
	std::vector<std::array<uint16_t, 2>> grid;
	build_flat_map_vertices(grid);
	build_flat_map_indices(d.flat_map_indices);
	make_surface(d, mesh_slot::flat_map, d.flat_map_element_buffer, grid, d.flat_map_indices);
	build_globe_map_vertices(grid);
	build_globe_map_indices(d.globe_map_indices);
	make_surface(d, mesh_slot::globe_map, d.globe_map_element_buffer, grid, d.globe_map_indices);

	bind_slot(d, mesh_slot::borders);
	set_border_format(buffer_of(d, mesh_slot::borders), w.border_vertices);
	bind_slot(d, mesh_slot::coastal_borders);
	set_border_format(buffer_of(d, mesh_slot::coastal_borders), w.coastal_vertices);
	bind_slot(d, mesh_slot::rivers);
	set_textured_line_format(buffer_of(d, mesh_slot::rivers), w.river_vertices);
	bind_slot(d, mesh_slot::railroads);
	set_textured_line_format(buffer_of(d, mesh_slot::railroads), d.railroad_vertices);
	constexpr mesh_slot arrows[arrow_kind_count] = {mesh_slot::move_arrows, mesh_slot::attack_arrows,
		mesh_slot::retreat_arrows, mesh_slot::strategy_arrows, mesh_slot::objective_arrows,
		mesh_slot::other_objective_arrows};
	for(size_t k = 0; k < arrow_kind_count; ++k) {
		bind_slot(d, arrows[k]);
		set_unit_arrow_format(buffer_of(d, arrows[k]), d.unit_arrows[k].vertices);
	}
	for(auto slot : {mesh_slot::map_labels, mesh_slot::province_labels}) {
		bind_slot(d, slot);
		set_text_line_format(buffer_of(d, slot));
	}
	// Labels laid out before the load (or kept over a reload) reach their new buffers now.
	upload_label_lists(d);
	bind_slot(d, mesh_slot::drag_box);
	set_position_format(buffer_of(d, mesh_slot::drag_box));
	for(auto slot : {mesh_slot::selection_markers, mesh_slot::capital_markers}) {
		bind_slot(d, slot);
		set_screen_quad_format(buffer_of(d, slot));
	}
	glBindVertexArray(0);
}

void load_map(sys::state& s) {
	auto& d = s.map_view.map_data;
	// Loading again without a release first would lose the names made before.
	if(d.loaded)
		release(d);
	note_map_data_changed();
	forget_sent_colors();
	d.loaded = true;
	glGenVertexArrays(GLsizei(mesh_slot_count), d.vertex_arrays.data());
	glGenBuffers(GLsizei(mesh_slot_count), d.vertex_buffers.data());
	glGenBuffers(1, &d.flat_map_element_buffer);
	glGenBuffers(1, &d.globe_map_element_buffer);

	load_shaders(s, d);
	// The models fill their own slot (buffer and layout) and their textures.
	load_unit_models(s);
	create_meshes(d, s.world_map);

	auto const root = fs::root_folder(s.file_roots);
	std::array<fs::folder, size_t(texture_folder::count)> folders = { root, root, root, root, root };
	for(size_t i = 0; i < folders.size(); ++i) {
		std::string_view path = folder_paths[i];
		while(!path.empty()) {
			auto const slash = path.find('/');
			folders[i] = fs::subfolder(folders[i], path.substr(0, slash));
			path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
		}
	}

	load_pixel_textures(d, s.world_map);
	auto const sheet = load_terrain_sheet(folders[size_t(texture_folder::terrain)]);
	d.terrainsheet_texture = sheet.handle;
	if(sheet.handle == 0) {
		// The TGA is read first; the DDS is named only when it is the one there.
		auto const& terrain = folders[size_t(texture_folder::terrain)];
		bool const dds_alone = !fs::open_file(terrain, "texturesheet.tga") && fs::open_file(terrain, "texturesheet.dds");
		ogl::report_unreadable_texture(dds_alone ? "map/terrain/texturesheet.dds" : "map/terrain/texturesheet.tga",
			sheet.failure);
		d.terrainsheet_texture = neutral_terrain_sheet();
	}
	load_texture_files(d, folders);

	// Per-province textures: province id values up to 65535, 256 per row.
	d.province_color_texture = make_province_texture(GL_TEXTURE_2D_ARRAY);
	d.province_highlight_texture = make_province_texture(GL_TEXTURE_2D);
	d.province_fow_texture = make_province_texture(GL_TEXTURE_2D);

	uint32_t const width = std::min<uint32_t>(province_colors::layer_width(s.container.province_size()), 256 * 256);
	std::vector<uint32_t> colors(width, 0);
	upload_province_texture(d.province_highlight_texture, colors.data(), colors.size(), 1);
	// Until a fog update, every province shows as seen (or as the last fog update left it).
	if(d.province_fow_colors.empty()) {
		colors.assign(width, 0xFFFFFFFF);
		upload_province_texture(d.province_fow_texture, colors.data(), colors.size(), 1);
	} else {
		upload_province_texture(d.province_fow_texture, d.province_fow_colors.data(),
			std::min<size_t>(d.province_fow_colors.size(), 256 * 256), 1);
	}
	// Red (alpha 0) for every province in both layers until the first map mode.
	colors.assign(size_t(width) * 2, 0x000000FF);
	upload_province_texture(d.province_color_texture, colors.data(), colors.size(), 2);
	// The next frame's update puts the map mode's colours and the highlight back (after a reload the
	// selection is still there).
	s.map_view.selection_changed = true;
}

void release_map(sys::state& s) {
	release(s.map_view.map_data);
}

void release(display_data& d) {
	note_map_data_changed();
	forget_kept_frame();
	forget_sent_colors();
	if(d.loaded) {
		for(uint32_t* t : map_textures(d))
			if(*t)
				glDeleteTextures(1, t);
		glDeleteVertexArrays(GLsizei(mesh_slot_count), d.vertex_arrays.data());
		glDeleteBuffers(GLsizei(mesh_slot_count), d.vertex_buffers.data());
		glDeleteBuffers(1, &d.flat_map_element_buffer);
		glDeleteBuffers(1, &d.globe_map_element_buffer);
		for(auto& model : d.model_textures)
			for(uint32_t t : model)
				if(t)
					glDeleteTextures(1, &t);
		for(auto const& projection : d.programs)
			for(uint32_t p : projection)
				if(p)
					glDeleteProgram(p);
	}
	d.loaded = false;
	for(uint32_t* t : map_textures(d))
		*t = 0;
	for(auto& model : d.model_textures)
		model.fill(0);
	d.vertex_arrays.fill(0);
	d.vertex_buffers.fill(0);
	d.flat_map_element_buffer = 0;
	d.globe_map_element_buffer = 0;
	for(auto& projection : d.programs)
		projection.fill(0);
	for(auto& projection : d.uniforms)
		projection.fill(shader_uniforms{});
	d.bones_matrices_uniform.fill(-1);
}

} // namespace map
