// The map's shader programs: ten kinds, each built for the three projections.
#include "mapview/map_shaders.hpp"

#include <GL/glew.h>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/map_state.hpp"
#include "core/state.hpp"
#include "graphics/renderer.hpp"

namespace map {

namespace {

// The shader files, in the order they are read.
enum shader_file : uint8_t {
	map_v,
	map_far_f,
	map_close_f,
	screen_v,
	selection_v,
	white_color_f,
	selection_f,
	line_unit_arrow_v,
	line_unit_arrow_f,
	text_line_v,
	text_line_f,
	textured_line_v,
	textured_line_f,
	textured_line_b_v,
	textured_line_b_f,
	model3d_v,
	model3d_f,
	shader_file_count
};

// Indexed by shader_file, so the names must stand in the order of the enumerators: load_shaders
// stores the file opened under file_names[i] as files[i]. A name too few would compile and leave
// an empty view at the end, which asks for the bare path "shaders/".
constexpr std::array<std::string_view, shader_file_count> file_names = { "map_v.glsl", "map_far_f.glsl",
	"map_close_f.glsl", "screen_v.glsl", "selection_v.glsl", "white_color_f.glsl", "selection_f.glsl",
	"line_unit_arrow_v.glsl", "line_unit_arrow_f.glsl", "text_line_v.glsl", "text_line_f.glsl",
	"textured_line_v.glsl", "textured_line_f.glsl", "textured_line_b_v.glsl", "textured_line_b_f.glsl",
	"model3d_v.glsl", "model3d_f.glsl" };

// One program to build: kind is its slot in the display data, vertex and fragment are indexes into
// the arrays of opened files.
struct program_files {
	program_kind kind;
	shader_file vertex;
	shader_file fragment;
};
// The order of rows is free, because the slot comes from kind. Files may serve several programs:
// railroad joins the vertex file of textured_line to the fragment file of textured_line_b.
constexpr std::array<program_files, 10> program_table = { {
	{ program_kind::map_far, map_v, map_far_f },
	{ program_kind::map_close, map_v, map_close_f },
	{ program_kind::textured_line, textured_line_v, textured_line_f },
	{ program_kind::line_unit_arrow, line_unit_arrow_v, line_unit_arrow_f },
	{ program_kind::text_line, text_line_v, text_line_f },
	{ program_kind::drag_box, screen_v, white_color_f },
	{ program_kind::textured_line_b, textured_line_b_v, textured_line_b_f },
	{ program_kind::railroad, textured_line_v, textured_line_b_f },
	{ program_kind::model3d, model3d_v, model3d_f },
	{ program_kind::selection, selection_v, selection_f },
} };

} // namespace

std::array<char const*, shader_uniform_count> const& shader_uniform_names() {
	// Name i belongs to the i-th int32_t of shader_uniforms: "gamma" is index 2, so its location
	// lies at bytes 8 to 11. A new member needs its name at the same place here and a higher
	// shader_uniform_count.
	static constexpr std::array<char const*, shader_uniform_count> names = { "offset", "map_size", "gamma",
		"subroutines_index", "time", "provinces_texture_sampler", "terrain_texture_sampler",
		"terrainsheet_texture_sampler", "water_normal", "colormap_water", "colormap_terrain", "overlay",
		"province_color", "colormap_political", "province_highlight", "stripes_texture", "province_fow",
		"diag_border_identifier", "width", "subroutines_index_2", "line_texture", "texture_sampler", "opaque",
		"is_black", "border_width", "unit_arrow", "model_offset", "target_facing", "model_proj_view" };
	return names;
}

// Reads the record as a row of int32_t, which holds only while its members are all of that size
// without padding. Copying the bytes avoids indexing past a single member.
int32_t uniform_location(shader_uniforms const& u, size_t i) {
	int32_t v = -1;
	if(i < shader_uniform_count)
		std::memcpy(&v, reinterpret_cast<unsigned char const*>(&u) + i * sizeof(int32_t), sizeof(int32_t));
	return v;
}

// An index past the end writes nothing.
void set_uniform_location(shader_uniforms& u, size_t i, int32_t location) {
	if(i < shader_uniform_count)
		std::memcpy(reinterpret_cast<unsigned char*>(&u) + i * sizeof(int32_t), &location, sizeof(int32_t));
}

void load_shaders(sys::state& s, display_data& d) {
	// A missing file is reported once by name; the programs that need it are not built (building
	// them from nothing would report a failed compile for each program and projection).
	std::array<std::optional<fs::file>, shader_file_count> files;
	// These views do not own the text, so files has to live until the last program is built.
	std::array<std::string_view, shader_file_count> sources = {};
	for(size_t i = 0; i < shader_file_count; ++i) {
		std::string path = "shaders/";
		path += file_names[i];
		files[i] = ogl::open_program_asset(s, path);
		if(!files[i]) {
			ogl::report_missing_shader(path);
			continue;
		}
		auto const c = files[i]->contents();
		sources[i] = std::string_view(c.data, size_t(c.file_size));
	}

	auto const& names = shader_uniform_names();
	for(size_t p = 0; p < projection_count; ++p) {
		// Everything is reset first, so a program skipped below is left at 0 with its record in
		// the default state.
		d.programs[p].fill(0);
		d.uniforms[p].fill(shader_uniforms{});
		d.bones_matrices_uniform[p] = -1;
		for(auto const& entry : program_table) {
			size_t const slot = size_t(entry.kind);
			if(!files[entry.vertex] || !files[entry.fragment])
				continue;
			// The projection index is the only thing that differs between the three builds of one
			// row.
			uint32_t const program = ogl::create_program(sources[entry.vertex], sources[entry.fragment], int(p));
			d.programs[p][slot] = program;
			if(program == 0)
				continue;
			// Every program is asked for the full list; GL answers -1 for a uniform it does not
			// use, and setting location -1 is ignored.
			for(size_t i = 0; i < names.size(); ++i)
				set_uniform_location(d.uniforms[p][slot], i, glGetUniformLocation(program, names[i]));
		}
		// The bone matrices are outside the shared record and looked up for the model program
		// alone; without that program the location stays -1.
		if(uint32_t const model = d.programs[p][size_t(program_kind::model3d)]; model != 0)
			d.bones_matrices_uniform[p] = glGetUniformLocation(model, "bones_matrices");
	}
}

} // namespace map
