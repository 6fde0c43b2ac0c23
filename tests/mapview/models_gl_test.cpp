// The models buffer and the model pass on GL: the fixture cube loaded into the buffer with its
// vertex layout, and drawn at its instance by the model pass. The map's own model program comes with
// the map shaders; a stand-in program of the same inputs (skinning by the bone palette, the facing
// and the offset, a flat top view) draws here.
#include <filesystem>
#include <memory>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "mapview/models/model_instances.hpp"
#include "mapview/models/unit_models.hpp"
#include "tests/mapview/model_file_writer.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace models_gl_test {

namespace {

char const* const vertex_source = R"(#version 450 core
layout(location = 0) in vec3 p;
layout(location = 3) in ivec4 bones;
layout(location = 4) in vec4 weights;
uniform mat4 bones_matrices[100];
uniform vec2 model_offset;
uniform float target_facing;
uniform vec2 map_size;
void main() {
	vec4 skinned = vec4(0.0);
	bool any = false;
	for(int i = 0; i < 4; ++i) {
		if(bones[i] >= 0 && bones[i] < 100) {
			skinned += weights[i] * (bones_matrices[bones[i]] * vec4(p, 1.0));
			any = true;
		}
	}
	vec3 q = any ? skinned.xyz : p;
	float f = -target_facing;
	vec2 px = model_offset + vec2(q.x * cos(f) + q.z * sin(f), q.x * sin(f) - q.z * cos(f));
	gl_Position = vec4(2.0 * px.x / map_size.x - 1.0, 1.0 - 2.0 * px.y / map_size.y, -q.y / map_size.x, 1.0);
}
)";
char const* const fragment_source = R"(#version 450 core
uniform float time;
out vec4 colour;
void main() {
	colour = vec4(1.0, 0.0, 0.0, 1.0);
}
)";

GLuint compile(GLenum type, char const* source) {
	GLuint const s = glCreateShader(type);
	glShaderSource(s, 1, &source, nullptr);
	glCompileShader(s);
	GLint ok = 0;
	glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
	EXPECT_TRUE(ok);
	return s;
}

TEST(models_gl, the_cube_loads_into_the_buffer_and_draws_at_its_instance) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir dir;
	auto const cube = model_files::cube_xac();
	auto const idle = model_files::cube_idle_xsm();
	dir.write("gfx/anims/cube.xac", std::string(cube.begin(), cube.end()));
	dir.write("gfx/anims/cube_idle.xsm", std::string(idle.begin(), idle.end()));
	auto const previous = std::filesystem::current_path();
	std::filesystem::current_path(dir.path());
	auto state = sys::make_state();
	auto& s = *state;
	ASSERT_TRUE(s.file_roots.add_root("."));
	ui::emfx_object o;
	o.name = s.add_key_win1252("building_factory").value;
	o.actorfile = s.add_key_win1252("gfx\\anims\\cube.xac").value;
	o.idle = s.add_key_win1252("gfx\\anims\\cube_idle.xsm").value;
	o.scale = 8.0f;
	s.ui_definitions.emfx.push_back(o);

	// One land province with a factory, at the middle of a 100 x 50 map.
	auto& c = s.container;
	ASSERT_TRUE(c.province_resize(1));
	c.province.mid_point[dcon::province_id(1)] = glm::vec2(50.0f + 1.77777f, 25.0f + 1.77777f);
	auto const f = c.create_factory();
	c.factory_set_province(f, dcon::province_id(1));

	auto& d = s.map_view.map_data;
	auto const slot = size_t(map::mesh_slot::models);
	glGenVertexArrays(1, &d.vertex_arrays[slot]);
	glGenBuffers(1, &d.vertex_buffers[slot]);
	d.loaded = true;
	map::model_print_sink sink{ map::model_print_sink::target::memory };
	map::load_unit_models(s, sink);
	std::filesystem::current_path(previous);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	ASSERT_EQ(d.model_vertex_count, 36u);

	// The buffer holds the vertices; the layout is the model vertex's.
	glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[slot]);
	GLint64 bytes = 0;
	glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
	EXPECT_EQ(bytes, 36 * 40);
	glBindVertexArray(d.vertex_arrays[slot]);
	struct attribute {
		GLint size;
		GLenum type;
		GLint normalized;
		GLint integer;
	};
	attribute const expected[] = { { 3, GL_FLOAT, 0, 0 }, { 2, GL_UNSIGNED_BYTE, 1, 0 }, { 2, GL_UNSIGNED_SHORT, 1, 0 }, { 4, GL_BYTE, 0, 1 },
		{ 4, GL_FLOAT, 0, 0 } };
	for(GLuint a = 0; a < 5; ++a) {
		GLint v = 0;
		glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
		EXPECT_EQ(v, 1) << a;
		glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_SIZE, &v);
		EXPECT_EQ(v, expected[a].size) << a;
		glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_TYPE, &v);
		EXPECT_EQ(GLenum(v), expected[a].type) << a;
		glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &v);
		EXPECT_EQ(v, expected[a].normalized) << a;
		glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &v);
		EXPECT_EQ(v, expected[a].integer) << a;
	}
	glBindVertexArray(0);

	// The stand-in program as the model program of the flat view.
	GLuint const program = glCreateProgram();
	GLuint const vs = compile(GL_VERTEX_SHADER, vertex_source);
	GLuint const fs = compile(GL_FRAGMENT_SHADER, fragment_source);
	glAttachShader(program, vs);
	glAttachShader(program, fs);
	glLinkProgram(program);
	GLint linked = 0;
	glGetProgramiv(program, GL_LINK_STATUS, &linked);
	ASSERT_TRUE(linked);
	s.user_settings.map_projection = 1;
	auto& u = d.uniforms[1][size_t(map::program_kind::model3d)];
	d.programs[1][size_t(map::program_kind::model3d)] = program;
	u.model_offset = glGetUniformLocation(program, "model_offset");
	u.target_facing = glGetUniformLocation(program, "target_facing");
	u.time = glGetUniformLocation(program, "time");
	d.bones_matrices_uniform[1] = glGetUniformLocation(program, "bones_matrices");
	ASSERT_NE(d.bones_matrices_uniform[1], -1);

	gltest::framebuffer target(256, 128);
	glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glUseProgram(program);
	glUniform2f(glGetUniformLocation(program, "map_size"), 100.0f, 50.0f);
	s.map_view.elapsed_time = 0.5f; // the cube is half-way through its turn: still covering the middle
	map::render_models(s);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
	// The cube is 16 map pixels wide (41 screen pixels) about the factory's place, the middle.
	EXPECT_TRUE(gltest::near(target.pixel(128, 64), gltest::rgba{ 255, 0, 0, 255 }));
	EXPECT_TRUE(gltest::near(target.pixel(128 + 12, 64 + 12), gltest::rgba{ 255, 0, 0, 255 }));
	EXPECT_TRUE(gltest::near(target.pixel(128 + 40, 64), gltest::rgba{ 0, 0, 255, 255 }));
	EXPECT_TRUE(gltest::near(target.pixel(20, 20), gltest::rgba{ 0, 0, 255, 255 }));
	(void)target.write_png((std::filesystem::temp_directory_path() / "models_gl_cube.png").string());

	// Not loaded: nothing is drawn.
	glClear(GL_COLOR_BUFFER_BIT);
	d.loaded = false;
	map::render_models(s);
	EXPECT_TRUE(gltest::near(target.pixel(128, 64), gltest::rgba{ 0, 0, 255, 255 }));

	glUseProgram(0);
	glDeleteProgram(program);
	glDeleteShader(vs);
	glDeleteShader(fs);
	glDeleteVertexArrays(1, &d.vertex_arrays[slot]);
	glDeleteBuffers(1, &d.vertex_buffers[slot]);
}

} // namespace

} // namespace models_gl_test
