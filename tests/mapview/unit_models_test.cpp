// Unit and building models: roles by name, vertices built from model files (indices kept inside
// their lists), bone sampling, and loading the slots from a game folder.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "mapview/models/unit_models.hpp"
#include "tests/mapview/model_file_writer.hpp"
#include "tests/support/temp_dir.hpp"

namespace unit_models_test {

namespace {

map::xac_model read_xac(model_files::bytes const& b) {
	map::xac_model m;
	parsers::error_handler err{ "t.xac" };
	map::model_print_sink sink{ map::model_print_sink::target::silent };
	map::parse_xac(m, b.data(), b.data() + b.size(), err, sink);
	return m;
}
map::xsm_animation read_xsm(model_files::bytes const& b) {
	map::xsm_animation a;
	parsers::error_handler err{ "t.xsm" };
	map::model_print_sink sink{ map::model_print_sink::target::silent };
	map::parse_xsm(a, b.data(), b.data() + b.size(), err, sink);
	return a;
}

// Two unit types (sprites "Infantry" and "Frigate") and two province flags.
struct role_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	map::display_data& d = s.map_view.map_data;
	role_world() {
		for(auto sprite : { "Infantry", "Frigate" }) {
			military::unit_definition u;
			u.sprite = s.add_key_win1252(sprite);
			s.military_definitions.unit_definitions.push_back(u);
		}
		for(auto flag : { "harbour_flag", "Fort_Flag" })
			s.province_definitions.flag_variable_names.push_back(s.add_key_win1252(flag));
		for(auto& g : d.model_gc_unit)
			g.unit_type_models.resize(2, 0);
		d.model_province_flags.resize(2, 0);
	}
};

TEST(unit_models, roles_by_name) {
	role_world w;
	auto& d = w.d;
	char const* const names[] = { "building_fort", "building_fort3", "building_fort9", "building_naval_base", "building_naval_base2_ships",
		"building_naval_base_ships", "BritishGCInfantry", "britishgcinfantry2", "FORT_FLAG", "wake", "Wake", "genericfrigate1",
		"building_factory", "flagfloating" };
	for(uint16_t i = 0; i < std::size(names); ++i)
		map::assign_model_role(w.s, d, names[i], uint16_t(i + 1));
	EXPECT_EQ(d.model_fort[1], 1);
	EXPECT_EQ(d.model_fort[3], 2);
	EXPECT_EQ(d.model_fort[6], 3);
	EXPECT_EQ(d.model_naval_base[0], 4);
	EXPECT_EQ(d.model_naval_base_ships[2], 5);
	EXPECT_EQ(d.model_naval_base_ships[6], 6); // the prefix followed directly by "_ships"
	auto const& british = d.model_gc_unit[2].unit_type_models;
	EXPECT_EQ(british[0], 7); // the first definition of the culture and sprite wins
	EXPECT_EQ(british[1], 0);
	EXPECT_EQ(d.model_province_flags[1], 9); // any case; no other role
	EXPECT_EQ(d.model_province_flags[0], 0);
	EXPECT_EQ(d.model_wake, 10); // exact names are case-sensitive
	EXPECT_EQ(d.model_texture_animation[9][15], 0.5f);
	EXPECT_EQ(d.model_texture_animation[10][0], 0.0f);
	EXPECT_EQ(d.model_gc_unit[0].unit_type_models[1], 12); // one trailing digit dropped
	EXPECT_EQ(d.model_factory, 13);
	EXPECT_EQ(d.model_flag_floating, 14);

	// Fallbacks: the type's model of another culture first, then any model.
	map::fill_culture_fallbacks(d);
	EXPECT_EQ(d.model_gc_unit[5].unit_type_models[0], 7);
	EXPECT_EQ(d.model_gc_unit[5].unit_type_models[1], 12);
	EXPECT_EQ(d.model_gc_unit[2].unit_type_models[1], 12);
	role_world empty;
	map::fill_culture_fallbacks(empty.d);
	EXPECT_EQ(empty.d.model_gc_unit[3].unit_type_models[0], 0);
	role_world only_frigate;
	map::assign_model_role(only_frigate.s, only_frigate.d, "zulugcfrigate", 4);
	map::fill_culture_fallbacks(only_frigate.d);
	EXPECT_EQ(only_frigate.d.model_gc_unit[0].unit_type_models[0], 4); // no infantry anywhere: any model
}

TEST(unit_models, vertices_of_the_test_files) {
	std::vector<map::model_vertex> out;
	auto const cube = read_xac(model_files::cube_xac());
	auto const built = map::build_actor_vertices(cube, 2.0f, out);
	ASSERT_EQ(built.submeshes.size(), 1u);
	EXPECT_EQ(built.submeshes[0].first, 0);
	EXPECT_EQ(built.submeshes[0].count, 36);
	EXPECT_EQ(built.submeshes[0].texture, "cube_tex");
	ASSERT_EQ(out.size(), 36u);
	for(auto const& v : out) {
		EXPECT_EQ(std::abs(v.position.x), 2.0f);
		EXPECT_EQ(v.bones, (std::array<int8_t, 4>{ 0, -1, -1, -1 }));
		EXPECT_EQ(v.weights, (std::array<float, 4>{ 1.0f, 0.0f, 0.0f, 0.0f }));
	}
	// A normal component of -1/sqrt(3) keeps the low bits of trunc(-147.2).
	EXPECT_EQ(out[0].normal[0], uint8_t(int32_t(cube.nodes[0].meshes[0].normals[cube.nodes[0].meshes[0].submeshes[0].indices[0]].x * 255.0f)));

	out.clear();
	auto const quad = read_xac(model_files::skinned_quad_xac());
	ASSERT_EQ(map::build_actor_vertices(quad, 1.0f, out).submeshes.size(), 1u);
	ASSERT_EQ(out.size(), 6u);
	EXPECT_EQ(out[1].bones, (std::array<int8_t, 4>{ 0, 1, -1, -1 }));
	EXPECT_EQ(out[1].weights[1], 0.5f);
	EXPECT_EQ(out[5].bones, (std::array<int8_t, 4>{ 1, -1, -1, -1 }));
	// Without texture coordinates the position's x and y stand in: x = 1 after negation, 0.25 x 65535.
	EXPECT_EQ(out[1].uv[0], uint16_t(0.25f * 65535.0f));
}

// Hand-made meshes whose indices point outside their lists.
TEST(unit_models, indices_from_the_file_stay_inside_their_lists) {
	auto mesh_model = [](map::xac_mesh mesh) {
		map::xac_model m;
		m.nodes.emplace_back();
		m.nodes[0].name = "n";
		m.nodes[0].visual_mesh = 0;
		m.nodes[0].meshes.push_back(std::move(mesh));
		return m;
	};
	map::xac_mesh base;
	base.positions = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
	base.submeshes.push_back(map::xac_submesh{ { 0, 1, 2 }, {}, 7, 3, 0 }); // material 7 does not exist
	{ // influences: a range past the skin table, one past the influences, ids 100, -1, and five for one vertex
		auto mesh = base;
		mesh.influence_ranges = { 0, 5 }; // vertex 2 has no range, vertex 1 a skin vertex past the table
		mesh.first_influence = { 1 };
		mesh.influence_count = { 0xFFFFFFFF }; // clipped to the influences
		mesh.influences = { { 1.0f, 9 }, { 0.1f, 100 }, { 0.2f, -1 }, { 0.3f, 1 }, { 0.4f, 2 }, { 0.5f, 3 }, { 0.6f, 4 }, { 0.7f, 5 } };
		std::vector<map::model_vertex> out;
		auto const built = map::build_actor_vertices(mesh_model(mesh), 1.0f, out);
		ASSERT_EQ(out.size(), 3u);
		EXPECT_EQ(out[0].bones, (std::array<int8_t, 4>{ 1, 2, 3, 4 })); // 100 and -1 fill no slot; a fifth is dropped
		EXPECT_EQ(out[0].weights, (std::array<float, 4>{ 0.3f, 0.4f, 0.5f, 0.6f }));
		EXPECT_EQ(out[1].bones, (std::array<int8_t, 4>{ -1, -1, -1, -1 }));
		EXPECT_EQ(out[2].bones, (std::array<int8_t, 4>{ -1, -1, -1, -1 }));
		EXPECT_TRUE(built.invalid_bone);
		EXPECT_EQ(built.submeshes.at(0).texture, "");
	}
	{ // no positions: nothing; indices past the lists wrap around them
		auto mesh = base;
		mesh.positions.clear();
		std::vector<map::model_vertex> out;
		EXPECT_TRUE(map::build_actor_vertices(mesh_model(mesh), 1.0f, out).submeshes.empty());
		EXPECT_TRUE(out.empty());
		mesh = base;
		mesh.submeshes[0].indices = { 4, 0xFFFFFFFF, 2, 7 }; // a trailing index without a triangle
		mesh.normals = { { 0, 0, 1 } };
		map::build_actor_vertices(mesh_model(mesh), 1.0f, out);
		ASSERT_EQ(out.size(), 3u);
		EXPECT_EQ(out[0].position, glm::vec3(1, 0, 0));
		EXPECT_EQ(out[1].position, glm::vec3(0, 0, 0)); // 0xFFFFFFFF mod 3
	}
	{ // 18 submeshes of one vertex each: the 17th and 18th are dropped; each one moves the base by 1
		auto mesh = base;
		mesh.submeshes.clear();
		for(int i = 0; i < 18; ++i)
			mesh.submeshes.push_back(map::xac_submesh{ { 0, 0, 0 }, {}, 0, 1, uint32_t(i) });
		mesh.positions.clear();
		for(int i = 0; i < 18; ++i)
			mesh.positions.push_back({ float(i), 0, 0 });
		std::vector<map::model_vertex> out;
		auto const built = map::build_actor_vertices(mesh_model(mesh), 1.0f, out);
		ASSERT_EQ(built.submeshes.size(), 16u);
		EXPECT_EQ(out.size(), 48u);
		EXPECT_EQ(out.back().position.x, 15.0f); // submesh 15 reads from base 15
	}
	{ // the collision mesh and the nodes "pCube1" and "polySurface95" are not drawn; bases restart per mesh
		auto m = mesh_model(base);
		m.nodes[0].meshes.push_back(base);
		m.nodes[0].collision_mesh = 0;
		m.nodes.push_back(m.nodes[0]);
		m.nodes.back().name = "pCube1";
		m.nodes.push_back(m.nodes[0]);
		m.nodes.back().name = "polySurface95";
		std::vector<map::model_vertex> out;
		EXPECT_EQ(map::build_actor_vertices(m, 1.0f, out).submeshes.size(), 1u);
		EXPECT_EQ(out.size(), 3u);
		EXPECT_EQ(out[1].position, glm::vec3(1, 0, 0));
	}
}

map::bone_animation turn_bone() {
	auto const quad = read_xac(model_files::skinned_quad_xac());
	std::vector<map::bone_animation> list;
	EXPECT_EQ(map::append_bone_animations(read_xsm(model_files::root_turn_xsm(false)), quad, list), 1u);
	return list.at(0);
}

glm::vec3 turn(glm::mat4 const& m, glm::vec3 v) {
	return glm::vec3(m * glm::vec4(v, 1.0f));
}

TEST(unit_models, bone_samples) {
	auto const b = turn_bone();
	EXPECT_EQ(b.node_index, 0);
	EXPECT_EQ(b.parent_index, -1);
	EXPECT_FLOAT_EQ(b.duration, 1.0f);
	ASSERT_EQ(b.scale_keys.size(), 1u); // an empty list gets the bind pose at time 0
	EXPECT_EQ(b.scale_keys[0].value, glm::vec3(1, 1, 1));
	ASSERT_EQ(b.scale_rotation_keys.size(), 1u);

	// The reader turns (0, s, 0, s) into (0, -s, 0, s): -90 degrees about y at t = 1.
	struct row {
		float time;
		float degrees;
	};
	for(auto r : { row{ 0.0f, 0.0f }, row{ 0.5f, -45.0f }, row{ 0.25f, -22.5f }, row{ 1.75f, -67.5f }, row{ 1e9f, 0.0f } }) {
		auto const m = map::sample_bone_animation(b, r.time);
		auto const expected = glm::rotate(glm::mat4(1.0f), glm::radians(r.degrees), glm::vec3(0, 1, 0));
		auto const p = turn(m, { 1, 0, 0 });
		auto const q = turn(expected, { 1, 0, 0 });
		EXPECT_NEAR(p.x, q.x, 1e-4) << r.time;
		EXPECT_NEAR(p.z, q.z, 1e-4) << r.time;
	}
	// Without a positive, finite duration the time is 0.
	for(float duration : { 0.0f, -1.0f, NAN, INFINITY }) {
		auto c = b;
		c.duration = duration;
		EXPECT_EQ(map::sample_bone_animation(c, 0.5f), map::sample_bone_animation(b, 0.0f)) << duration;
	}
	// Past the last key but within the duration: that list gives its second key's value.
	auto longer = b;
	longer.duration = 4.0f;
	auto const late = turn(map::sample_bone_animation(longer, 3.0f), { 1, 0, 0 });
	EXPECT_NEAR(late.z, 1.0f, 1e-4);
}

TEST(unit_models, parents_and_the_palette) {
	auto parent = turn_bone();
	auto child = parent;
	child.node_index = 1;
	child.parent_index = 0;
	auto orphan = parent;
	orphan.node_index = 120; // outside the palette: skipped
	orphan.parent_index = 1;
	auto far = parent;
	far.node_index = 5;
	far.parent_index = 4; // no record: its own transform
	std::vector<map::bone_animation> list = { orphan, child, parent, far };
	auto const global = map::bone_global_transform(list, 0, 4, child, 0.5f);
	auto const p = turn(global, { 1, 0, 0 });
	EXPECT_NEAR(p.z, 1.0f, 1e-4); // -45 twice
	std::array<glm::mat4, map::bone_palette_size> palette;
	palette.fill(glm::mat4(3.0f));
	map::fill_bone_palette(list, 0, 4, 0.5f, palette);
	EXPECT_EQ(palette[1], global);
	EXPECT_EQ(palette[0], map::sample_bone_animation(parent, 0.5f));
	EXPECT_EQ(palette[5], map::sample_bone_animation(far, 0.5f));
	EXPECT_EQ(palette[2], glm::mat4(0.0f));
	EXPECT_EQ(palette[99], glm::mat4(0.0f));
	// A range past the list's end reads what is there.
	map::fill_bone_palette(list, 2, 100, 0.5f, palette);
	EXPECT_EQ(palette[1], glm::mat4(0.0f));
	EXPECT_EQ(palette[0], map::sample_bone_animation(parent, 0.5f));
}

TEST(unit_models, committed_fixtures_are_the_writers_files) {
	auto const xac = test_support::read_file(test_support::data_path("mini_world/gfx/anims/cube.xac"));
	auto const xsm = test_support::read_file(test_support::data_path("mini_world/gfx/anims/cube_idle.xsm"));
	auto const cube = model_files::cube_xac();
	auto const idle = model_files::cube_idle_xsm();
	EXPECT_EQ(xac, std::string(cube.begin(), cube.end())) << "rebuild with write_model_fixtures assets/world_interface/gfx/anims";
	EXPECT_EQ(xsm, std::string(idle.begin(), idle.end()));
	EXPECT_LT(xac.size(), 2048u);
	EXPECT_LT(xsm.size(), 2048u);
}

// A game folder with the cube and its motion, and three actor definitions.
class model_folder : public ::testing::Test {
protected:
	void SetUp() override {
		auto write = [&](char const* name, model_files::bytes const& b) { dir.write(name, std::string(b.begin(), b.end())); };
		write("gfx/anims/cube.xac", model_files::cube_xac());
		write("gfx/anims/cube_idle.xsm", model_files::cube_idle_xsm());
		write("gfx/anims/quad.xac", model_files::skinned_quad_xac());
		write("gfx/anims/turn.xsm", model_files::root_turn_xsm(true));
		previous = std::filesystem::current_path();
		std::filesystem::current_path(dir.path());
		ASSERT_TRUE(s.file_roots.add_root("."));
		military::unit_definition u;
		u.sprite = s.add_key_win1252("Infantry");
		s.military_definitions.unit_definitions.push_back(u);
		add("building_factory", "gfx\\\\anims\\\\cube.xac", "gfx\\\\anims\\\\cube_idle.xsm", "", 2.0f);
		add("GenericInfantry", "gfx/anims/QUAD.xac", "gfx\\anims\\turn.xsm", "gfx\\anims\\turn.xsm", 1.0f);
		add("siege", "gfx\\anims\\missing.xac", "", "", 1.0f);
	}
	void TearDown() override {
		std::filesystem::current_path(previous);
	}
	void add(char const* name, char const* actor, char const* idle, char const* move, float scale) {
		ui::emfx_object o;
		o.name = s.add_key_win1252(name).value;
		o.actorfile = s.add_key_win1252(actor).value;
		o.idle = s.add_key_win1252(idle).value;
		o.move = s.add_key_win1252(move).value;
		o.scale = scale;
		s.ui_definitions.emfx.push_back(o);
	}
	test_support::temp_dir dir;
	std::filesystem::path previous;
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	map::display_data& d = s.map_view.map_data;
};

TEST_F(model_folder, slots_fill_from_the_files_and_reload_from_scratch) {
	map::model_print_sink sink{ map::model_print_sink::target::memory };
	map::load_unit_models(s, sink);
	EXPECT_EQ(d.model_factory, 1);
	EXPECT_EQ(d.model_gc_unit[0].unit_type_models, std::vector<uint16_t>{ 2 });
	EXPECT_EQ(d.model_gc_unit[21].unit_type_models, std::vector<uint16_t>{ 2 }); // the fallback
	EXPECT_EQ(d.model_siege, 3); // its actor file is missing: the role stays, no meshes
	EXPECT_EQ(d.model_submesh_starts[0], std::vector<int32_t>{ 0 });
	EXPECT_EQ(d.model_submesh_counts[0], std::vector<int32_t>{ 36 });
	EXPECT_EQ(d.model_submesh_starts[1], std::vector<int32_t>{ 36 });
	EXPECT_EQ(d.model_submesh_counts[1], std::vector<int32_t>{ 6 });
	EXPECT_TRUE(d.model_submesh_starts[2].empty());
	EXPECT_EQ(d.model_vertex_count, 42u);
	EXPECT_EQ(d.model_textures[0][0], 0u); // no GL objects: no texture
	// The cube's idle motion moves node "cube"; the quad's motions node "root" (idle and move).
	ASSERT_EQ(d.bone_animations.size(), 3u);
	EXPECT_EQ(d.model_animation_starts[0][0], 0u);
	EXPECT_EQ(d.model_animation_counts[0][0], 1u);
	EXPECT_EQ(d.model_animation_counts[0][1], 0u);
	EXPECT_EQ(d.model_animation_starts[1][1], 2u);
	EXPECT_EQ(d.model_animation_counts[1][1], 1u);
	EXPECT_EQ(d.bone_animations[0].bone_name, "cube");
	EXPECT_NE(sink.text().find("XacFile-> version 1.0"), std::string::npos);
	EXPECT_NE(sink.text().find("XsmFile-> version 1.0"), std::string::npos);

	// A reload where the motions are gone: no range keeps pointing into the rebuilt list.
	std::filesystem::remove(dir.path() / "gfx/anims/turn.xsm");
	std::filesystem::remove(dir.path() / "gfx/anims/cube.xac");
	s.file_roots.add_ignored_path("nothing"); // new listings: the removed files are seen as gone
	map::load_unit_models(s, sink);
	EXPECT_TRUE(d.model_submesh_starts[0].empty());
	EXPECT_EQ(d.model_submesh_starts[1], std::vector<int32_t>{ 0 });
	EXPECT_TRUE(d.bone_animations.empty());
	for(size_t o = 0; o < 3; ++o) {
		for(size_t k = 0; k < 3; ++k)
			EXPECT_EQ(d.model_animation_counts[o][k], 0u) << o << " " << k;
	}
	EXPECT_EQ(d.model_factory, 1);
}

} // namespace

} // namespace unit_models_test
