// The map's programs on a real context: every kind builds for each projection with the uniforms its
// pass sets, and a shader file that does not compile switches off only the programs that use it.
#include "mapview/map_shaders.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include "core/state.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace map_shaders_gl_test {

namespace {

using name_set = std::set<std::string>;

// What each program must locate. Every program that places vertices through the projection reads
// its matrix, and the flat projection also the horizontal offset; every fragment stage ends with
// the gamma. The perspective view ignores height, so the models' height sign is not read there.
name_set expected_names(map::program_kind kind, size_t projection) {
	name_set names;
	switch(kind) {
	case map::program_kind::map_far:
		names = { "map_size", "provinces_texture_sampler", "terrain_texture_sampler", "terrainsheet_texture_sampler",
			"overlay", "province_color", "colormap_political", "province_highlight", "stripes_texture" };
		break;
	case map::program_kind::map_close:
		names = { "time", "subroutines_index_2", "provinces_texture_sampler", "terrain_texture_sampler",
			"terrainsheet_texture_sampler", "water_normal", "colormap_water", "colormap_terrain", "overlay",
			"province_color", "colormap_political", "province_highlight", "stripes_texture", "province_fow",
			"diag_border_identifier" };
		break;
	case map::program_kind::textured_line:
		names = { "width", "map_size", "line_texture", "colormap_water" };
		break;
	case map::program_kind::line_unit_arrow:
		names = { "border_width", "map_size", "unit_arrow" };
		break;
	case map::program_kind::text_line:
		names = { "map_size", "texture_sampler", "is_black", "opaque" };
		break;
	case map::program_kind::drag_box:
		// In window fractions: no projection. White is white under every gamma, so the compiler may
		// drop the gamma the pass sets (a location of -1 makes that call do nothing).
		return {};
	case map::program_kind::textured_line_b:
		names = { "width", "time", "map_size", "line_texture" };
		break;
	case map::program_kind::railroad:
		names = { "width", "map_size", "line_texture" };
		break;
	case map::program_kind::model3d:
		names = { "map_size", "time", "model_offset", "target_facing", "texture_sampler" };
		if(projection != 2)
			names.insert("subroutines_index");
		break;
	case map::program_kind::selection:
		names = { "texture_sampler" };
		break;
	}
	names.insert("gamma");
	names.insert("model_proj_view");
	if(projection == 1)
		names.insert("offset");
	return names;
}

constexpr std::array<map::program_kind, 10> all_kinds = { map::program_kind::map_far, map::program_kind::map_close,
	map::program_kind::textured_line, map::program_kind::line_unit_arrow, map::program_kind::text_line,
	map::program_kind::drag_box, map::program_kind::textured_line_b, map::program_kind::railroad,
	map::program_kind::model3d, map::program_kind::selection };

name_set located_names(map::shader_uniforms const& u) {
	name_set names;
	auto const& all = map::shader_uniform_names();
	for(size_t i = 0; i < all.size(); ++i)
		if(map::uniform_location(u, i) != -1)
			names.insert(all[i]);
	return names;
}

// What the passes set each name with: a float, a vec2, a 4 x 4 matrix, an unsigned integer, or a
// texture unit (glUniform1i, which takes any sampler type).
enum class setter { float1, float2, matrix4, uint1, unit };
std::map<std::string, setter> const& setters() {
	static std::map<std::string, setter> const table = { { "offset", setter::float2 },
		{ "map_size", setter::float2 }, { "gamma", setter::float1 }, { "subroutines_index", setter::uint1 }, { "time", setter::float1 },
		{ "provinces_texture_sampler", setter::unit }, { "terrain_texture_sampler", setter::unit },
		{ "terrainsheet_texture_sampler", setter::unit }, { "water_normal", setter::unit },
		{ "colormap_water", setter::unit }, { "colormap_terrain", setter::unit }, { "overlay", setter::unit },
		{ "province_color", setter::unit }, { "colormap_political", setter::unit }, { "province_highlight", setter::unit },
		{ "stripes_texture", setter::unit }, { "province_fow", setter::unit }, { "diag_border_identifier", setter::unit },
		{ "width", setter::float1 }, { "subroutines_index_2", setter::uint1 }, { "line_texture", setter::unit },
		{ "texture_sampler", setter::unit }, { "opaque", setter::float1 }, { "is_black", setter::float1 },
		{ "border_width", setter::float1 }, { "unit_arrow", setter::unit }, { "model_offset", setter::float2 },
		{ "target_facing", setter::float1 },
		{ "model_proj_view", setter::matrix4 }, { "bones_matrices", setter::matrix4 } };
	return table;
}

bool takes(setter how, GLenum type) {
	switch(how) {
	case setter::float1:
		return type == GL_FLOAT;
	case setter::float2:
		return type == GL_FLOAT_VEC2;
	case setter::matrix4:
		return type == GL_FLOAT_MAT4;
	case setter::uint1:
		return type == GL_UNSIGNED_INT;
	case setter::unit:
		return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_ARRAY || type == GL_UNSIGNED_INT_SAMPLER_2D;
	}
	return false;
}

class map_shaders_gl : public ::testing::Test {
protected:
	void SetUp() override {
		GL_TEST_REQUIRE_CONTEXT();
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		while(glGetError() != GL_NO_ERROR) { }
	}
	void TearDown() override {
		if(!state)
			return;
		for(auto& row : state->map_view.map_data.programs)
			for(auto& p : row)
				if(p)
					glDeleteProgram(p);
	}
	std::unique_ptr<sys::state> state;
};

TEST_F(map_shaders_gl, every_program_builds_in_each_projection_with_the_uniforms_of_its_passes) {
	auto& d = state->map_view.map_data;
	testing::internal::CaptureStderr();
	map::load_shaders(*state, d);
	std::string const messages = testing::internal::GetCapturedStderr();
	EXPECT_EQ(messages, "");
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	for(size_t p = 0; p < map::projection_count; ++p) {
		EXPECT_EQ(d.programs[p][2], 0u) << "slot 2 holds no program";
		for(auto kind : all_kinds) {
			size_t const slot = size_t(kind);
			ASSERT_NE(d.programs[p][slot], 0u) << "projection " << p << " slot " << slot;
			EXPECT_EQ(located_names(d.uniforms[p][slot]), expected_names(kind, p)) << "projection " << p << " slot " << slot;
		}
		EXPECT_NE(d.bones_matrices_uniform[p], -1) << "projection " << p;
	}
	// Every active uniform is one the passes set, of the type their call sets.
	for(size_t p = 0; p < map::projection_count; ++p) {
		for(auto kind : all_kinds) {
			GLuint const program = d.programs[p][size_t(kind)];
			GLint count = 0;
			glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
			for(GLint i = 0; i < count; ++i) {
				std::array<char, 128> name = {};
				GLint size = 0;
				GLenum type = 0;
				glGetActiveUniform(program, GLuint(i), GLsizei(name.size()), nullptr, &size, &type, name.data());
				std::string n = name.data();
				if(auto const bracket = n.find('['); bracket != std::string::npos)
					n.resize(bracket);
				auto const how = setters().find(n);
				ASSERT_NE(how, setters().end()) << n << " in projection " << p << " slot " << size_t(kind);
				EXPECT_TRUE(takes(how->second, type)) << n << " in projection " << p << " slot " << size_t(kind);
				EXPECT_EQ(size, n == "bones_matrices" ? 100 : 1) << n;
			}
		}
	}
	// Every name the record locates is read by some program: the passes set no uniform in vain.
	name_set read;
	for(size_t p = 0; p < map::projection_count; ++p)
		for(auto kind : all_kinds) {
			auto const names = located_names(d.uniforms[p][size_t(kind)]);
			read.insert(names.begin(), names.end());
		}
	for(char const* name : map::shader_uniform_names())
		EXPECT_TRUE(read.count(name)) << name << " is located by no program";
	// Thirty distinct programs.
	std::set<uint32_t> distinct;
	for(auto const& row : d.programs)
		for(auto id : row)
			if(id)
				distinct.insert(id);
	EXPECT_EQ(distinct.size(), 30u);
}

TEST_F(map_shaders_gl, a_close_surface_shader_that_does_not_compile_leaves_only_that_program_out) {
	// A game folder's own assets win over the program's: its broken copy replaces the file, and a
	// file it lacks altogether is reported and builds nothing.
	test_support::temp_dir game;
	game.write("assets/shaders/map_close_f.glsl", "void main() { this is not a shader }\n");
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(game.path());
	ASSERT_TRUE(state->file_roots.add_root("."));
	auto& d = state->map_view.map_data;
	// Stale values from an earlier load must not survive.
	d.uniforms[1][size_t(map::program_kind::map_close)].time = 7;

	testing::internal::CaptureStderr();
	map::load_shaders(*state, d);
	std::string const messages = testing::internal::GetCapturedStderr();
	std::filesystem::current_path(previous);
	EXPECT_NE(messages.find("Shader failed to compile"), std::string::npos) << messages;
	EXPECT_EQ(messages.find("Unable to open a necessary shader file"), std::string::npos) << messages;
	for(size_t p = 0; p < map::projection_count; ++p) {
		for(auto kind : all_kinds) {
			size_t const slot = size_t(kind);
			if(kind == map::program_kind::map_close) {
				EXPECT_EQ(d.programs[p][slot], 0u) << "projection " << p;
				EXPECT_EQ(located_names(d.uniforms[p][slot]), name_set{}) << "projection " << p;
			} else {
				EXPECT_NE(d.programs[p][slot], 0u) << "projection " << p << " slot " << slot;
			}
		}
	}
}

TEST_F(map_shaders_gl, a_missing_shader_file_is_reported_and_its_programs_stay_zero) {
	// An assets folder with every shader but the text line's fragment stage.
	test_support::temp_dir assets;
	for(char const* name : { "map_v.glsl", "map_far_f.glsl", "map_close_f.glsl", "screen_v.glsl", "selection_v.glsl",
				"white_color_f.glsl", "selection_f.glsl", "line_unit_arrow_v.glsl", "line_unit_arrow_f.glsl",
				"text_line_v.glsl", "textured_line_v.glsl", "textured_line_f.glsl", "textured_line_b_v.glsl",
				"textured_line_b_f.glsl", "model3d_v.glsl", "model3d_f.glsl" }) {
		std::string const text =
				test_support::read_file(std::string(ENGINE_TEST_ASSETS_DIR) + "/shaders/" + name);
		ASSERT_FALSE(text.empty()) << name;
		assets.write(std::string("shaders/") + name, text);
	}
	ASSERT_TRUE(state->file_roots.set_assets_folder(assets.path().native()));
	auto& d = state->map_view.map_data;
	testing::internal::CaptureStderr();
	map::load_shaders(*state, d);
	std::string const messages = testing::internal::GetCapturedStderr();
	// One line names the file; the programs that need it are not attempted, so no compile fails.
	std::string const line = "Shader file assets/shaders/text_line_f.glsl could not be opened";
	auto const at = messages.find(line);
	EXPECT_NE(at, std::string::npos) << messages;
	EXPECT_EQ(messages.find(line, at + 1), std::string::npos) << messages;
	EXPECT_EQ(messages.find("Shader failed"), std::string::npos) << messages;
	EXPECT_EQ(messages.find("OpenGL error"), std::string::npos) << messages;
	for(size_t p = 0; p < map::projection_count; ++p) {
		EXPECT_EQ(d.programs[p][size_t(map::program_kind::text_line)], 0u) << "projection " << p;
		EXPECT_NE(d.programs[p][size_t(map::program_kind::map_far)], 0u) << "projection " << p;
		EXPECT_NE(d.programs[p][size_t(map::program_kind::model3d)], 0u) << "projection " << p;
	}
}

} // namespace

} // namespace map_shaders_gl_test
