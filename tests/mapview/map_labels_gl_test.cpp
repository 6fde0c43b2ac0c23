// The label vertex lists reach their slots' buffers only while the display data is loaded, and a
// rebuild that makes no vertex leaves the buffer's last contents.
#include <GL/glew.h>

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "mapview/label_meshes.hpp"
#include "tests/support/gl_harness.hpp"

namespace map_labels_gl_test {

namespace {

std::vector<map::text_line_vertex> buffer_contents(uint32_t buffer) {
	glBindBuffer(GL_ARRAY_BUFFER, buffer);
	GLint bytes = 0;
	glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
	std::vector<map::text_line_vertex> out(size_t(bytes) / sizeof(map::text_line_vertex));
	if(!out.empty())
		glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(out.size() * sizeof(map::text_line_vertex)), out.data());
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	return out;
}

std::vector<map::text_line_vertex> quads(size_t n, float mark) {
	std::vector<map::text_line_vertex> v;
	for(size_t i = 0; i < n * 6; ++i)
		v.push_back(map::text_line_vertex{{mark, float(i)}, {1.0f, -1.0f}, {1.0f, 0.0f}, {0.125f, 0.25f}, 0.01f});
	return v;
}

bool same(std::vector<map::text_line_vertex> const& a, std::vector<map::text_line_vertex> const& b) {
	return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

TEST(map_labels_gl, label_lists_are_uploaded_only_while_loaded_and_an_empty_rebuild_keeps_the_buffer) {
	GL_TEST_REQUIRE_CONTEXT();
	auto state = sys::make_state();
	auto& d = state->map_view.map_data;
	auto& wm = state->world_map;
	wm.size_x = 12;
	wm.size_y = 7;
	GLuint buffers[2] = {};
	glGenBuffers(2, buffers);
	d.vertex_buffers[size_t(map::mesh_slot::map_labels)] = buffers[0];
	d.vertex_buffers[size_t(map::mesh_slot::province_labels)] = buffers[1];

	d.map_label_vertices = quads(2, 1.0f);
	d.province_label_vertices = quads(3, 2.0f);
	map::upload_label_lists(d);
	EXPECT_TRUE(buffer_contents(buffers[0]).empty()); // not loaded: nothing sent

	d.loaded = true;
	map::upload_label_lists(d);
	EXPECT_TRUE(same(buffer_contents(buffers[0]), d.map_label_vertices));
	EXPECT_TRUE(same(buffer_contents(buffers[1]), d.province_label_vertices));

	// Without a map font the rebuild empties the lists and sends nothing: the buffers keep their quads,
	// which the render pass does not draw with empty lists.
	auto const kept = d.map_label_vertices;
	map::set_text_lines(d, *state, {});
	map::update_province_labels(*state, d);
	EXPECT_TRUE(d.map_label_vertices.empty() && d.map_label_textures.empty() && d.map_label_firsts.empty());
	EXPECT_TRUE(d.province_label_vertices.empty());
	EXPECT_TRUE(same(buffer_contents(buffers[0]), kept));
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

	d.loaded = false;
	glDeleteBuffers(2, buffers);
	d.vertex_buffers = {};
}

} // namespace

} // namespace map_labels_gl_test
