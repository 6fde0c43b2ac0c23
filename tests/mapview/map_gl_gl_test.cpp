// The map's GL objects on the program's context: the load from the fixture world and the program's
// assets, per-pixel textures read back, missing files, an empty map, release and reload, and the
// runtime uploads.
#include "mapview/map_gl.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/map_view.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace map_gl_gl_test {

namespace {

// The renderer sets these once for the whole run; the map's uploads rely on them.
void tight_rows() {
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void drain_errors() {
	while(glGetError() != GL_NO_ERROR) {
	}
}

std::vector<uint8_t> read_texture(uint32_t texture, GLenum format, size_t bytes) {
	std::vector<uint8_t> out(bytes, 0xEE);
	glGetTextureImage(texture, 0, format, GL_UNSIGNED_BYTE, GLsizei(out.size()), out.data());
	return out;
}

// 256 x 256 RGBA texels (times the layers) of a per-province texture, as u32 values.
std::vector<uint32_t> read_province_texture(uint32_t texture, int layers) {
	std::vector<uint32_t> out(size_t(256) * 256 * size_t(layers), 0xEEEEEEEE);
	glGetTextureImage(texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(out.size() * 4), out.data());
	return out;
}

int buffer_size(uint32_t buffer) {
	GLint size = -1;
	glGetNamedBufferParameteriv(buffer, GL_BUFFER_SIZE, &size);
	return size;
}

using test_support::in_folder;

// The fixture world's 1836 scenario with the program's assets folder of the build tree.
class fixture_map : public ::testing::Test {
protected:
	static void SetUpTestSuite() {
		in_folder here(test_support::data_path("mini_world"));
		world = sys::make_state().release();
		EXPECT_TRUE(world->file_roots.roots_from_text(engine::build_mod_path({})));
		EXPECT_TRUE(world->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		parsers::error_handler err;
		engine::build_one_bookmark(*world, parsers::bookmark_definition{{1836, 1, 1}, "BM_FIRST_THAW"}, err);
		EXPECT_FALSE(err.fatal) << err.errors();
	}
	static void TearDownTestSuite() {
		if(world)
			map::release(world->map_view.map_data);
		delete world;
		world = nullptr;
	}
	void load() {
		in_folder here(test_support::data_path("mini_world"));
		tight_rows();
		drain_errors();
		map::load_map(*world);
	}
	static map::display_data& data() {
		return world->map_view.map_data;
	}

	static inline sys::state* world = nullptr;
};

TEST_F(fixture_map, load_makes_every_mesh_and_texture_of_the_fixture) {
	GL_TEST_REQUIRE_CONTEXT();
	load();
	auto& d = data();
	auto const& wm = world->world_map;
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(d.loaded);
	// Every slot has its names; all but the models' (laid out by the model loader) have their layout.
	for(size_t k = 0; k < map::mesh_slot_count; ++k) {
		EXPECT_NE(d.vertex_arrays[k], 0u) << k;
		EXPECT_NE(d.vertex_buffers[k], 0u) << k;
		if(k != size_t(map::mesh_slot::models)) {
			EXPECT_TRUE(glIsVertexArray(d.vertex_arrays[k])) << k;
		}
	}
	auto const textures = map::map_textures(d);
	for(size_t k = 0; k < textures.size(); ++k)
		EXPECT_TRUE(glIsTexture(*textures[k])) << "texture " << k;

	// The surfaces draw from their element buffers, held by their vertex arrays.
	GLint element = 0;
	glGetVertexArrayiv(d.vertex_arrays[size_t(map::mesh_slot::flat_map)], GL_ELEMENT_ARRAY_BUFFER_BINDING, &element);
	EXPECT_EQ(uint32_t(element), d.flat_map_element_buffer);
	EXPECT_EQ(buffer_size(d.flat_map_element_buffer), 87 * 2);
	glGetVertexArrayiv(d.vertex_arrays[size_t(map::mesh_slot::globe_map)], GL_ELEMENT_ARRAY_BUFFER_BINDING, &element);
	EXPECT_EQ(uint32_t(element), d.globe_map_element_buffer);
	EXPECT_EQ(buffer_size(d.globe_map_element_buffer), 200 * 403 * 2);
	EXPECT_EQ(buffer_size(d.vertex_buffers[size_t(map::mesh_slot::globe_map)]), 201 * 201 * 4);
	EXPECT_EQ(buffer_size(d.vertex_buffers[size_t(map::mesh_slot::borders)]), int(wm.border_vertices.size() * 16));
	ASSERT_FALSE(wm.border_vertices.empty());
	// Each slot's layout: the record's stride at binding 0 and its attributes (size, type, normalised,
	// offset), read back from the vertex array.
	struct attribute {
		GLint size;
		GLenum type;
		bool normalised;
		GLint offset;
	};
	struct layout {
		map::mesh_slot slot;
		GLint stride;
		std::vector<attribute> attributes;
	};
	std::vector<attribute> const line{{2, GL_UNSIGNED_SHORT, true, 0}, {2, GL_SHORT, true, 4}, {1, GL_UNSIGNED_BYTE, true, 8},
		{1, GL_UNSIGNED_SHORT, true, 10}};
	std::vector<attribute> const border{{2, GL_UNSIGNED_SHORT, true, 0}, {2, GL_SHORT, true, 4}, {2, GL_SHORT, true, 8},
		{1, GL_UNSIGNED_BYTE, true, 12}, {1, GL_UNSIGNED_SHORT, true, 14}};
	std::vector<attribute> const arrow{{2, GL_UNSIGNED_SHORT, true, 0}, {2, GL_SHORT, true, 4}, {2, GL_SHORT, true, 8},
		{2, GL_UNSIGNED_SHORT, true, 12}, {1, GL_UNSIGNED_BYTE, true, 16}};
	std::vector<attribute> const text{{2, GL_FLOAT, false, 0}, {2, GL_FLOAT, false, 8}, {2, GL_FLOAT, false, 16},
		{2, GL_FLOAT, false, 24}, {1, GL_FLOAT, false, 32}};
	std::vector<attribute> const quad{{2, GL_UNSIGNED_SHORT, true, 0}, {2, GL_UNSIGNED_SHORT, true, 4}};
	std::vector<attribute> const position{{2, GL_UNSIGNED_SHORT, true, 0}};
	using ms = map::mesh_slot;
	std::vector<layout> const layouts{{ms::flat_map, 4, position}, {ms::globe_map, 4, position}, {ms::drag_box, 4, position},
		{ms::borders, 16, border}, {ms::coastal_borders, 16, border}, {ms::rivers, 12, line}, {ms::railroads, 12, line},
		{ms::move_arrows, 18, arrow}, {ms::attack_arrows, 18, arrow}, {ms::retreat_arrows, 18, arrow},
		{ms::strategy_arrows, 18, arrow}, {ms::objective_arrows, 18, arrow}, {ms::other_objective_arrows, 18, arrow},
		{ms::map_labels, 36, text}, {ms::province_labels, 36, text}, {ms::selection_markers, 8, quad},
		{ms::capital_markers, 8, quad}};
	for(auto const& l : layouts) {
		auto const vao = d.vertex_arrays[size_t(l.slot)];
		GLint stride = 0, bound = 0;
		glGetVertexArrayIndexediv(vao, 0, GL_VERTEX_BINDING_STRIDE, &stride);
		glGetVertexArrayIndexediv(vao, 0, GL_VERTEX_BINDING_BUFFER, &bound);
		EXPECT_EQ(stride, l.stride) << int(l.slot);
		EXPECT_EQ(uint32_t(bound), d.vertex_buffers[size_t(l.slot)]) << int(l.slot);
		for(GLuint a = 0; a < 6; ++a) {
			GLint enabled = 0, size = 0, type = 0, normalised = 0, offset = 0, binding = -1;
			glGetVertexArrayIndexediv(vao, a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
			EXPECT_EQ(enabled != 0, a < l.attributes.size()) << int(l.slot) << " attribute " << a;
			if(a >= l.attributes.size())
				continue;
			glGetVertexArrayIndexediv(vao, a, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
			glGetVertexArrayIndexediv(vao, a, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
			glGetVertexArrayIndexediv(vao, a, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalised);
			glGetVertexArrayIndexediv(vao, a, GL_VERTEX_ATTRIB_RELATIVE_OFFSET, &offset);
			glGetVertexArrayIndexediv(vao, a, GL_VERTEX_ATTRIB_BINDING, &binding);
			auto const& want = l.attributes[a];
			EXPECT_EQ(size, want.size) << int(l.slot) << " attribute " << a;
			EXPECT_EQ(GLenum(type), want.type) << int(l.slot) << " attribute " << a;
			EXPECT_EQ(normalised != 0, want.normalised) << int(l.slot) << " attribute " << a;
			EXPECT_EQ(offset, want.offset) << int(l.slot) << " attribute " << a;
			EXPECT_EQ(binding, 0) << int(l.slot) << " attribute " << a;
		}
	}

	// Per-pixel textures hold the map's arrays as they are.
	size_t const pixels = size_t(wm.size_x) * wm.size_y;
	ASSERT_GT(pixels, 0u);
	auto const ids = read_texture(d.province_id_texture, GL_RG, pixels * 2);
	EXPECT_EQ(0, std::memcmp(ids.data(), wm.province_id_map.data(), pixels * 2));
	EXPECT_EQ(read_texture(d.terrain_texture, GL_RED, pixels), wm.terrain_id_by_pixel);
	EXPECT_EQ(read_texture(d.diagonal_border_texture, GL_RED_INTEGER, pixels), wm.diagonal_border_identifiers);

	// Per-province textures start as no highlight, all seen and red in both colour layers.
	auto const colours = read_province_texture(d.province_color_texture, 2);
	EXPECT_TRUE(std::all_of(colours.begin(), colours.begin() + 256, [](uint32_t c) { return c == 0x000000FF; }));
	EXPECT_TRUE(std::all_of(colours.begin() + 65536, colours.begin() + 65536 + 256, [](uint32_t c) { return c == 0x000000FF; }));
	auto const highlight = read_province_texture(d.province_highlight_texture, 1);
	EXPECT_TRUE(std::all_of(highlight.begin(), highlight.begin() + 256, [](uint32_t c) { return c == 0; }));
	auto const fog = read_province_texture(d.province_fow_texture, 1);
	EXPECT_TRUE(std::all_of(fog.begin(), fog.begin() + 256, [](uint32_t c) { return c == 0xFFFFFFFF; }));

	// The sheet's tile 8 r + c is its tile at column c of row r: colour (32 c + 16, 32 r + 16, 100).
	GLint layers = 0, tile = 0;
	glGetTextureLevelParameteriv(d.terrainsheet_texture, 0, GL_TEXTURE_DEPTH, &layers);
	glGetTextureLevelParameteriv(d.terrainsheet_texture, 0, GL_TEXTURE_WIDTH, &tile);
	ASSERT_EQ(layers, 64);
	ASSERT_EQ(tile, 8);
	auto const sheet = read_texture(d.terrainsheet_texture, GL_RGBA, size_t(64) * 8 * 8 * 4);
	for(int r = 0; r < 8; ++r)
		for(int c = 0; c < 8; ++c) {
			size_t const first = size_t(8 * r + c) * 8 * 8 * 4;
			size_t const last = first + (8 * 8 - 1) * 4;
			for(size_t at : {first, last}) {
				EXPECT_EQ(sheet[at], 32 * c + 16) << r << " " << c;
				EXPECT_EQ(sheet[at + 1], 32 * r + 16) << r << " " << c;
				EXPECT_EQ(sheet[at + 2], 100) << r << " " << c;
			}
		}
	// An arrow comes from its TGA, the border lines from the program's assets.
	auto const attack = read_texture(d.attack_arrow_texture, GL_RGBA, 8 * 8 * 4);
	EXPECT_TRUE(gltest::near({attack[0], attack[1], attack[2], attack[3]}, {220, 40, 40, 255}, 0));
	GLint border_width = 0;
	glGetTextureLevelParameteriv(d.national_border_texture, 0, GL_TEXTURE_WIDTH, &border_width);
	EXPECT_EQ(border_width, 16);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(fixture_map, release_deletes_every_name_and_a_reload_makes_them_again) {
	GL_TEST_REQUIRE_CONTEXT();
	load();
	auto& d = data();
	std::vector<uint32_t> textures;
	for(uint32_t* t : map::map_textures(d))
		textures.push_back(*t);
	auto const arrays = d.vertex_arrays;
	auto const buffers = d.vertex_buffers;
	uint32_t const elements = d.globe_map_element_buffer;
	// The fixture's cube model has its texture.
	std::vector<uint32_t> model_textures;
	for(auto const& model : d.model_textures)
		for(uint32_t t : model)
			if(t)
				model_textures.push_back(t);
	ASSERT_FALSE(model_textures.empty());

	map::release(d);
	EXPECT_FALSE(d.loaded);
	for(uint32_t t : textures)
		EXPECT_FALSE(glIsTexture(t)) << t;
	for(size_t k = 0; k < map::mesh_slot_count; ++k) {
		EXPECT_FALSE(glIsVertexArray(arrays[k])) << k;
		EXPECT_FALSE(glIsBuffer(buffers[k])) << k;
		EXPECT_EQ(d.vertex_arrays[k], 0u);
		EXPECT_EQ(d.vertex_buffers[k], 0u);
	}
	EXPECT_FALSE(glIsBuffer(elements));
	for(uint32_t t : model_textures)
		EXPECT_FALSE(glIsTexture(t)) << t;
	for(auto const& model : d.model_textures)
		for(uint32_t t : model)
			EXPECT_EQ(t, 0u);
	for(uint32_t* t : map::map_textures(d))
		EXPECT_EQ(*t, 0u);
	// A second release, of data no longer loaded, changes nothing.
	map::release(d);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

	// Twice in a row the same set of objects.
	for(int round = 0; round < 2; ++round) {
		load();
		size_t made = 0;
		for(uint32_t* t : map::map_textures(d))
			made += glIsTexture(*t) ? 1 : 0;
		EXPECT_EQ(made, map::map_texture_count) << round;
		EXPECT_TRUE(glIsVertexArray(d.vertex_arrays[size_t(map::mesh_slot::capital_markers)])) << round;
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << round;
		map::release(d);
	}
	// Loading over a load releases the first set instead of losing it: each of its textures is gone
	// or was made again as one of the new set.
	load();
	std::vector<uint32_t> first;
	for(uint32_t* t : map::map_textures(d))
		first.push_back(*t);
	load();
	std::vector<uint32_t> second;
	for(uint32_t* t : map::map_textures(d))
		second.push_back(*t);
	for(uint32_t t : first)
		EXPECT_TRUE(!glIsTexture(t) || std::find(second.begin(), second.end(), t) != second.end()) << t;
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Labels laid out while nothing was loaded reach the buffers the load makes.
TEST_F(fixture_map, labels_laid_out_before_the_load_reach_their_buffers) {
	GL_TEST_REQUIRE_CONTEXT();
	auto& d = data();
	map::release(d);
	d.map_label_vertices.assign(6, map::text_line_vertex{ {0.5f, 0.5f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, 0.01f });
	d.province_label_vertices.assign(12, map::text_line_vertex{});
	load();
	auto const size_of = [&](map::mesh_slot slot) {
		glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(slot)]);
		GLint bytes = 0;
		glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
		glBindBuffer(GL_ARRAY_BUFFER, 0);
		return bytes;
	};
	EXPECT_EQ(size_of(map::mesh_slot::map_labels), GLint(6 * sizeof(map::text_line_vertex)));
	EXPECT_EQ(size_of(map::mesh_slot::province_labels), GLint(12 * sizeof(map::text_line_vertex)));
	d.map_label_vertices.clear();
	d.province_label_vertices.clear();
}

TEST_F(fixture_map, runtime_uploads_reach_their_slots_only_while_loaded) {
	GL_TEST_REQUIRE_CONTEXT();
	auto& d = data();
	auto& s = *world;
	// A load (or reload) starts with no highlight; the next frame's update puts the selection's back.
	s.map_view.selected_province = dcon::province_id{3};
	s.map_view.selection_changed = false;
	load();
	EXPECT_EQ(read_province_texture(d.province_highlight_texture, 1)[3], 0u);
	map::update(s, 1'000'000);
	auto const highlight = read_province_texture(d.province_highlight_texture, 1);
	EXPECT_EQ(highlight[3], 0x2B2B2B2Bu);
	EXPECT_EQ(highlight[2], 0u);

	// The selection box: 24 vertices of two 16-bit positions.
	map::set_drag_box(d, true, {0.6f, 0.2f}, {0.3f, 0.5f}, {0.01f, 0.01f});
	EXPECT_EQ(buffer_size(d.vertex_buffers[size_t(map::mesh_slot::drag_box)]), 24 * 4);

	// The fog: a list of 3249 entries fills 12 rows and 177 texels of the 13th; the rest stays.
	std::vector<uint32_t> const before(size_t(256) * 256, 0xAAAAAAAA);
	map::upload_province_texture(d.province_fow_texture, before.data(), before.size(), 1);
	d.province_fow_colors.assign(3249, 0);
	for(size_t i = 0; i < d.province_fow_colors.size(); ++i)
		d.province_fow_colors[i] = uint32_t(i) | 0x55000000;
	map::upload_fog_of_war(d);
	auto const fog = read_province_texture(d.province_fow_texture, 1);
	EXPECT_EQ(fog[0], 0x55000000u);
	EXPECT_EQ(fog[12 * 256 - 1], 0x55000000u | (12 * 256 - 1));
	EXPECT_EQ(fog[12 * 256 + 176], 0x55000000u | 3248);
	EXPECT_EQ(fog[12 * 256 + 177], 0xAAAAAAAAu);
	EXPECT_EQ(fog[13 * 256], 0xAAAAAAAAu);

	// The fog of the game: single player with the fog off sees everything.
	map::refresh_fog_of_war(d, s);
	auto const seen = read_province_texture(d.province_fow_texture, 1);
	EXPECT_EQ(seen[1], 0xFFFFFFFFu);
	// With the fog on in an in-game scene and no player nothing is seen; entry 0 belongs to no province.
	auto const player = s.local_player_nation;
	s.local_player_nation = dcon::nation_id{};
	s.user_settings.fow_enabled = true;
	s.current_scene.no_fog_of_war = 0;
	map::refresh_fog_of_war(d, s);
	s.current_scene.no_fog_of_war = 1;
	s.user_settings.fow_enabled = false;
	s.local_player_nation = player;
	auto const unseen = read_province_texture(d.province_fow_texture, 1);
	EXPECT_EQ(unseen[0], 0xFFFFFFFFu);
	for(uint32_t p = 1; p <= s.container.province_size(); ++p)
		EXPECT_EQ(unseen[p], 0x7B7B7B7Bu) << p;
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

	// Released, the uploads touch no GL object (a context-less run takes the same path).
	map::release(d);
	map::set_drag_box(d, true, {0.1f, 0.1f}, {0.2f, 0.2f}, {0.01f, 0.01f});
	map::upload_fog_of_war(d);
	map::upload_province_highlight(d);
	map::upload_unit_arrows(d);
	map::upload_railroads(d);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(fixture_map, the_frames_update_leaves_its_uploads_for_after_the_hold) {
	GL_TEST_REQUIRE_CONTEXT();
	auto& d = data();
	auto& s = *world;
	load();
	s.map_view.active_map_mode = map::mode::political;
	map::set_map_mode(s, map::mode::political);
	auto const colours_before = read_province_texture(d.province_color_texture, 2);

	// A selection and a game change: the update builds the highlight and the mode's colours; the
	// textures keep what they had until the uploads are sent.
	s.map_view.selected_province = dcon::province_id{3};
	s.map_view.selection_changed = true;
	s.map_colors_dirty.store(1);
	s.map_view.active_map_mode = map::mode::infrastructure; // other colours than the texture's
	map::update_before_drawing(s, 2'000'000);
	EXPECT_EQ(read_province_texture(d.province_highlight_texture, 1)[3], 0u);
	EXPECT_EQ(read_province_texture(d.province_color_texture, 2), colours_before);
	for(auto k : {map::pending_upload::unit_arrows, map::pending_upload::highlight, map::pending_upload::province_colors})
		EXPECT_TRUE(map::upload_waits(d, k)) << int(k);
	EXPECT_FALSE(map::upload_waits(d, map::pending_upload::fog));

	map::upload_pending(d, s);
	EXPECT_EQ(read_province_texture(d.province_highlight_texture, 1)[3], 0x2B2B2B2Bu);
	auto const colours_after = read_province_texture(d.province_color_texture, 2);
	EXPECT_NE(colours_after, colours_before);
	EXPECT_FALSE(map::upload_waits(d, map::pending_upload::highlight));

	// A mode the player picks before the frame is drawn wins over colours left by an earlier update.
	s.map_colors_dirty.store(1);
	map::update_before_drawing(s, 3'000'000);
	map::set_map_mode(s, map::mode::political);
	EXPECT_FALSE(map::upload_waits(d, map::pending_upload::province_colors));
	EXPECT_EQ(read_province_texture(d.province_color_texture, 2), colours_before);
	map::upload_pending(d, s);
	EXPECT_EQ(read_province_texture(d.province_color_texture, 2), colours_before);

	// The fog of a game update waits the same way.
	d.province_fow_colors.assign(size_t(s.container.province_size()) + 1, 0);
	map::upload_fog_of_war(d);
	map::refresh_fog_of_war_before_drawing(d, s);
	EXPECT_EQ(read_province_texture(d.province_fow_texture, 1)[1], 0u);
	map::upload_pending(d, s);
	EXPECT_EQ(read_province_texture(d.province_fow_texture, 1)[1], 0xFFFFFFFFu);

	// Marks for a display data that is released are forgotten, and uploads nothing.
	s.map_view.selection_changed = true;
	map::update_before_drawing(s, 4'000'000);
	map::release(d);
	map::upload_pending(d, s);
	EXPECT_FALSE(map::upload_waits(d, map::pending_upload::highlight));
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	s.map_view.selected_province = dcon::province_id{};
	s.map_view.active_map_mode = map::mode::terrain;
}

// A state of its own with a hand-made map and no content roots: no file is found.
struct bare_map {
	std::unique_ptr<sys::state> s = sys::make_state();
	test_support::temp_dir empty;
	map::display_data& d = s->map_view.map_data;
	map::world_map& w = s->world_map;
	void load() {
		in_folder here(empty.path());
		tight_rows();
		drain_errors();
		map::load_map(*s);
	}
	~bare_map() {
		map::release(d);
	}
};

TEST(map_gl, rows_of_an_odd_width_map_are_read_tightly) {
	GL_TEST_REQUIRE_CONTEXT();
	bare_map m;
	auto& d = m.d;
	auto& wm = m.w;
	wm.size_x = 13;
	wm.size_y = 3;
	for(uint32_t i = 0; i < 13 * 3; ++i) {
		wm.province_id_map.push_back(uint16_t(i * 37 + 1)); // high bytes 0 to 5
		wm.terrain_id_by_pixel.push_back(uint8_t(i * 5));
		wm.diagonal_border_identifiers.push_back(uint8_t(i % 7));
	}
	testing::internal::CaptureStderr();
	m.load();
	std::string const messages = testing::internal::GetCapturedStderr();
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

	auto const ids = read_texture(d.province_id_texture, GL_RG, 13 * 3 * 2);
	for(uint32_t i = 0; i < 13 * 3; ++i) {
		EXPECT_EQ(ids[2 * i], (i * 37 + 1) & 0xFF) << i;
		EXPECT_EQ(ids[2 * i + 1], (i * 37 + 1) >> 8) << i;
	}
	EXPECT_EQ(read_texture(d.terrain_texture, GL_RED, 13 * 3), wm.terrain_id_by_pixel);
	EXPECT_EQ(read_texture(d.diagonal_border_texture, GL_RED_INTEGER, 13 * 3), wm.diagonal_border_identifiers);

	// Every file is missing: each is named once, and a neutral texel of one pixel stands in (the
	// colour maps mid-grey, the normals flat, the stripes off, the markers clear).
	struct neutral {
		uint32_t texture;
		char const* name;
		gltest::rgba texel;
	};
	for(auto const& n : { neutral{ d.water_normal_texture, "map/terrain/sea_normal.dds", { 128, 128, 255, 255 } },
				neutral{ d.colormap_terrain_texture, "map/terrain/colormap.dds", { 128, 128, 128, 255 } },
				neutral{ d.stripes_texture, "map/terrain/stripes.dds", { 0, 0, 0, 255 } },
				neutral{ d.river_texture, "assets/river.dds", { 128, 128, 128, 255 } },
				neutral{ d.railroad_texture, "gfx/anims/railroad.dds", { 40, 40, 40, 255 } },
				neutral{ d.move_arrow_texture, "gfx/mapitems/movearrow.tga", { 220, 220, 220, 255 } },
				neutral{ d.selection_texture, "gfx/test/selection.dds", { 0, 0, 0, 0 } },
				neutral{ d.capital_texture, "gfx/mapitems/building_capital.dds", { 0, 0, 0, 0 } } }) {
		SCOPED_TRACE(n.name);
		ASSERT_TRUE(glIsTexture(n.texture));
		auto const texel = read_texture(n.texture, GL_RGBA, 4);
		EXPECT_TRUE(gltest::near({ texel[0], texel[1], texel[2], texel[3] }, n.texel, 0));
		std::string const line = std::string("Texture ") + n.name + " could not be read (missing)";
		auto const at = messages.find(line);
		EXPECT_NE(at, std::string::npos) << messages;
		EXPECT_EQ(messages.find(line, at + 1), std::string::npos) << messages;
	}
	GLint layers = 0;
	glGetTextureLevelParameteriv(d.terrainsheet_texture, 0, GL_TEXTURE_DEPTH, &layers);
	EXPECT_EQ(layers, 64);
	EXPECT_NE(messages.find("Texture map/terrain/texturesheet.tga could not be read (missing)"), std::string::npos);
	// Each of the 23 files and the sheet once, and every map texture exists.
	size_t lines = 0;
	for(size_t at = messages.find("Texture "); at != std::string::npos; at = messages.find("Texture ", at + 1))
		++lines;
	EXPECT_EQ(lines, 24u) << messages;
	for(uint32_t* t : map::map_textures(d))
		EXPECT_TRUE(glIsTexture(*t));
}

TEST(map_gl, an_empty_map_has_no_pixel_textures_and_no_error) {
	GL_TEST_REQUIRE_CONTEXT();
	bare_map m;
	testing::internal::CaptureStderr();
	m.load();
	(void)testing::internal::GetCapturedStderr();
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(m.d.loaded);
	EXPECT_EQ(m.d.province_id_texture, 0u);
	EXPECT_EQ(m.d.terrain_texture, 0u);
	EXPECT_EQ(m.d.diagonal_border_texture, 0u);
	EXPECT_TRUE(glIsTexture(m.d.province_color_texture));
	EXPECT_TRUE(glIsVertexArray(m.d.vertex_arrays[size_t(map::mesh_slot::flat_map)]));

	// Arrays that do not match the map's size are left out rather than read past their end.
	map::release(m.d);
	m.w.size_x = 64;
	m.w.size_y = 64;
	m.w.province_id_map.assign(10, 1);
	testing::internal::CaptureStderr();
	m.load();
	(void)testing::internal::GetCapturedStderr();
	EXPECT_EQ(m.d.province_id_texture, 0u);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(map_gl, a_sheet_that_does_not_decode_or_is_too_small_is_reported_and_replaced) {
	GL_TEST_REQUIRE_CONTEXT();
	struct row {
		char const* name;
		std::string bytes;
		char const* why;
	};
	// A 4 x 4 32-bit TGA: too small for 8 x 8 tiles.
	std::string small = std::string("\0\0\2\0\0\0\0\0\0\0\0\0", 12) + std::string("\4\0\4\0\x20\x28", 6) + std::string(64, '\x7F');
	for(auto const& r : {row{"texturesheet.tga", "not an image", "not in a form it can be read in"},
			row{"texturesheet.tga", small, "too small for what it holds"},
			row{"texturesheet.dds", "DDS junk", "not in a form it can be read in"}}) {
		bare_map m;
		m.empty.write(std::string("map/terrain/") + r.name, r.bytes);
		ASSERT_TRUE(m.s->file_roots.add_root("."));
		testing::internal::CaptureStderr();
		m.load();
		std::string const messages = testing::internal::GetCapturedStderr();
		EXPECT_NE(messages.find(std::string("Texture map/terrain/") + r.name + " could not be read (" + r.why + ")"),
				std::string::npos) << r.name << " " << r.bytes.size() << "\n" << messages;
		// 64 mid-grey tiles of one texel.
		GLint layers = 0, side = 0;
		glGetTextureLevelParameteriv(m.d.terrainsheet_texture, 0, GL_TEXTURE_DEPTH, &layers);
		glGetTextureLevelParameteriv(m.d.terrainsheet_texture, 0, GL_TEXTURE_WIDTH, &side);
		EXPECT_EQ(layers, 64) << r.name;
		EXPECT_EQ(side, 1) << r.name;
		auto const tiles = read_texture(m.d.terrainsheet_texture, GL_RGBA, 64 * 4);
		EXPECT_TRUE(gltest::near({ tiles[252], tiles[253], tiles[254], tiles[255] }, { 128, 128, 128, 255 }, 0));
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << r.name;
	}
}

} // namespace

} // namespace map_gl_gl_test
