// Writes small actor (.xac) and motion (.xsm) files, little-endian, for the model readers' tests,
// the fuzz seeds and the fixture world's committed models.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace model_files {

using bytes = std::vector<uint8_t>;

struct writer {
	bytes b;

	writer& u8(uint8_t v) {
		b.push_back(v);
		return *this;
	}
	writer& u16(uint16_t v) {
		return raw(&v, 2);
	}
	writer& i16(int16_t v) {
		return raw(&v, 2);
	}
	writer& u32(uint32_t v) {
		return raw(&v, 4);
	}
	writer& i32(int32_t v) {
		return raw(&v, 4);
	}
	writer& f32(float v) {
		return raw(&v, 4);
	}
	writer& floats(std::initializer_list<float> v) {
		for(float f : v)
			f32(f);
		return *this;
	}
	writer& zeros(size_t n) {
		b.insert(b.end(), n, uint8_t(0));
		return *this;
	}
	// A u32 length, then the bytes.
	writer& str(std::string_view s) {
		u32(uint32_t(s.size()));
		b.insert(b.end(), s.begin(), s.end());
		return *this;
	}
	writer& raw(void const* p, size_t n) {
		auto const* c = static_cast<uint8_t const*>(p);
		b.insert(b.end(), c, c + n);
		return *this;
	}
	writer& append(bytes const& other) {
		b.insert(b.end(), other.begin(), other.end());
		return *this;
	}
};

// A chunk header with the length of body, then body.
inline bytes chunk(uint32_t id, uint32_t version, bytes const& body) {
	writer w;
	w.u32(id).u32(uint32_t(body.size())).u32(version).append(body);
	return w.b;
}
// A chunk header with any length, then body.
inline bytes chunk_raw(uint32_t id, uint32_t version, uint32_t length, bytes const& body) {
	writer w;
	w.u32(id).u32(length).u32(version).append(body);
	return w.b;
}

inline bytes file(char const (&identifier)[5], std::initializer_list<bytes> chunks) {
	writer w;
	w.raw(identifier, 4).u8(1).u8(0).u16(0);
	for(auto const& c : chunks)
		w.append(c);
	return w.b;
}
inline bytes xac(std::initializer_list<bytes> chunks) {
	return file("XAC ", chunks);
}
inline bytes xsm(std::initializer_list<bytes> chunks) {
	return file("XSM ", chunks);
}

// ---- actor files ----

struct node_spec {
	std::string name;
	int32_t parent = -1;
	std::array<float, 3> position = { 0.0f, 0.0f, 0.0f }; // as stored (the reader negates x)
};

// The node record of 156 bytes and its name.
inline void write_node(writer& w, node_spec const& n) {
	w.floats({ 0.0f, 0.0f, 0.0f, 1.0f });                          // rotation
	w.floats({ 0.0f, 0.0f, 0.0f, 1.0f });                          // second rotation
	w.floats({ n.position[0], n.position[1], n.position[2] });    // position
	w.floats({ 1.0f, 1.0f, 1.0f });                                // scale
	w.zeros(12);                                                   // unused
	w.u32(0xA).u32(0xB);                                           // the two printed values
	w.i32(n.parent);
	w.u32(0);          // children
	w.u32(0x1BC);      // flags
	for(int i = 0; i < 16; ++i)
		w.f32(i % 5 == 0 ? 1.0f : 0.0f);
	w.f32(0.5f);       // importance
	w.str(n.name);
}

// Node count and root count (any values), then the nodes.
inline bytes nodes_body(std::vector<node_spec> const& nodes, int32_t node_count, int32_t root_count) {
	writer w;
	w.i32(node_count).i32(root_count);
	for(auto const& n : nodes)
		write_node(w, n);
	return w.b;
}
inline bytes nodes_chunk(std::vector<node_spec> const& nodes) {
	int32_t roots = 0;
	for(auto const& n : nodes)
		roots += n.parent == -1 ? 1 : 0;
	return chunk(11, 1, nodes_body(nodes, int32_t(nodes.size()), roots));
}

struct layer_spec {
	std::string name;
	uint8_t map_type = 2;
};

inline bytes material_body(std::string_view name, std::vector<layer_spec> const& layers) {
	writer w;
	for(int i = 0; i < 16; ++i)
		w.f32(0.25f);
	w.floats({ 1.0f, 1.0f, 1.0f, 1.0f });
	w.u8(7).u8(8).u8(0).u8(uint8_t(layers.size()));
	w.str(name);
	for(auto const& l : layers) {
		w.floats({ 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f });
		w.u16(3).u8(l.map_type).u8(0);
		w.str(l.name);
	}
	return w.b;
}
inline bytes material_chunk(std::string_view name, std::vector<layer_spec> const& layers) {
	return chunk(3, 2, material_body(name, layers));
}
inline bytes totals_chunk(uint32_t standard, uint32_t fx) {
	writer w;
	w.u32(standard + fx).u32(standard).u32(fx);
	return chunk(13, 1, w.b);
}

// One attribute layer: type, bytes per value, and the values' bytes as they follow.
struct attribute_layer {
	uint32_t type = 0;
	uint32_t size = 0;
	bytes values;
};

inline attribute_layer vec3_layer(uint32_t type, std::vector<std::array<float, 3>> const& v) {
	attribute_layer l{ type, 12, {} };
	writer w;
	for(auto const& p : v)
		w.floats({ p[0], p[1], p[2] });
	l.values = w.b;
	return l;
}
inline attribute_layer uv_layer(std::vector<std::array<float, 2>> const& v) {
	attribute_layer l{ 3, 8, {} };
	writer w;
	for(auto const& p : v)
		w.floats({ p[0], p[1] });
	l.values = w.b;
	return l;
}
inline attribute_layer range_layer(std::vector<uint32_t> const& v) {
	attribute_layer l{ 5, 4, {} };
	writer w;
	for(auto s : v)
		w.u32(s);
	l.values = w.b;
	return l;
}

struct submesh_spec {
	std::vector<uint32_t> indices;
	uint32_t vertex_count = 0;
	uint32_t material = 0;
	std::vector<uint32_t> bones;
};

struct mesh_spec {
	int32_t node = 0;
	uint32_t skin_vertices = 0;
	uint32_t total_vertices = 0;
	bool collision = false;
	std::vector<attribute_layer> layers;
	std::vector<submesh_spec> submeshes;
};

inline bytes mesh_body(mesh_spec const& m) {
	writer w;
	uint32_t indices = 0;
	for(auto const& s : m.submeshes)
		indices += uint32_t(s.indices.size());
	w.i32(m.node).u32(m.skin_vertices).u32(m.total_vertices).u32(indices).u32(uint32_t(m.submeshes.size()))
		.u32(uint32_t(m.layers.size())).u8(m.collision ? 1 : 0).u8(0).u8(0).u8(0);
	for(auto const& l : m.layers) {
		w.u32(l.type).u32(l.size).u8(1).u8(0).u16(0);
		w.append(l.values);
	}
	for(auto const& s : m.submeshes) {
		w.u32(uint32_t(s.indices.size())).u32(s.vertex_count).u32(s.material).u32(uint32_t(s.bones.size()));
		for(auto i : s.indices)
			w.u32(i);
		for(auto bone : s.bones)
			w.u32(bone);
	}
	return w.b;
}
inline bytes mesh_chunk(mesh_spec const& m) {
	return chunk(1, 1, mesh_body(m));
}

struct influence_spec {
	float weight = 1.0f;
	int16_t node = 0;
};
struct range_spec {
	uint32_t first = 0;
	uint32_t count = 0;
};

inline bytes skinning_body(int32_t node, std::vector<influence_spec> const& influences, std::vector<range_spec> const& ranges,
	bool collision = false) {
	writer w;
	w.i32(node).u32(0).u32(uint32_t(influences.size())).u8(collision ? 1 : 0).u8(0).u8(0).u8(0);
	for(auto const& i : influences)
		w.f32(i.weight).i16(i.node).u16(0);
	for(auto const& r : ranges)
		w.u32(r.first).u32(r.count);
	return w.b;
}
inline bytes skinning_chunk(int32_t node, std::vector<influence_spec> const& influences, std::vector<range_spec> const& ranges,
	bool collision = false) {
	return chunk(2, 3, skinning_body(node, influences, ranges, collision));
}

inline bytes metadata_chunk(std::initializer_list<std::string_view> texts) {
	writer w;
	w.zeros(16);
	for(auto t : texts)
		w.str(t);
	return chunk(7, 2, w.b);
}

// ---- motion files ----

inline bytes info_chunk(bool compressed) {
	writer w;
	w.f32(1.0f).f32(0.0f).u32(0).u8(30).u8(0).u16(compressed ? 0 : 1);
	w.str("tool").str("").str("today").str("motion");
	return chunk(201, 1, w.b);
}

using quat = std::array<float, 4>; // x, y, z, w as stored
using vec3 = std::array<float, 3>;

struct vector_key {
	vec3 value;
	float time = 0.0f;
};
struct rotation_key {
	quat value;
	float time = 0.0f;
};

struct track_spec {
	std::string name;
	std::array<quat, 4> rotations = { quat{ 0, 0, 0, 1 }, quat{ 0, 0, 0, 1 }, quat{ 0, 0, 0, 1 }, quat{ 0, 0, 0, 1 } };
	std::array<vec3, 4> vectors = { vec3{ 0, 0, 0 }, vec3{ 1, 1, 1 }, vec3{ 0, 0, 0 }, vec3{ 1, 1, 1 } };
	std::vector<vector_key> position_keys;
	std::vector<rotation_key> rotation_keys;
	std::vector<vector_key> scale_keys;
	std::vector<rotation_key> scale_rotation_keys;
};

inline void write_rotation(writer& w, quat const& q, bool compressed) {
	if(compressed) {
		for(float c : q)
			w.i16(int16_t(std::lround(c * 32767.0f)));
	} else {
		w.floats({ q[0], q[1], q[2], q[3] });
	}
}

inline bytes bones_body(std::vector<track_spec> const& tracks, bool compressed) {
	writer w;
	w.u32(uint32_t(tracks.size()));
	for(auto const& t : tracks) {
		for(auto const& q : t.rotations)
			write_rotation(w, q, compressed);
		for(auto const& v : t.vectors)
			w.floats({ v[0], v[1], v[2] });
		w.u32(uint32_t(t.position_keys.size())).u32(uint32_t(t.rotation_keys.size())).u32(uint32_t(t.scale_keys.size()))
			.u32(uint32_t(t.scale_rotation_keys.size()));
		w.f32(0.0f);
		w.str(t.name);
		for(auto const& k : t.position_keys)
			w.floats({ k.value[0], k.value[1], k.value[2], k.time });
		for(auto const& k : t.rotation_keys) {
			write_rotation(w, k.value, compressed);
			w.f32(k.time);
		}
		for(auto const& k : t.scale_keys)
			w.floats({ k.value[0], k.value[1], k.value[2], k.time });
		for(auto const& k : t.scale_rotation_keys) {
			write_rotation(w, k.value, compressed);
			w.f32(k.time);
		}
	}
	return w.b;
}
inline bytes bones_chunk(std::vector<track_spec> const& tracks, bool compressed) {
	return chunk(202, 1, bones_body(tracks, compressed));
}

// ---- the valid files ----

// A cube of side 2 about the origin on one root node "cube": 8 corners, 12 triangles that turn
// counter-clockwise seen from outside once the reader has negated x, every corner bound to the
// node with weight 1, and a material whose image layer (map type 2) is "cube_tex".
inline bytes cube_xac() {
	std::vector<std::array<float, 3>> corners; // as read (x already negated back below)
	for(int i = 0; i < 8; ++i)
		corners.push_back({ (i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f });
	std::vector<uint32_t> indices;
	for(int axis = 0; axis < 3; ++axis) {
		for(int sign = -1; sign <= 1; sign += 2) {
			// The face's corners in a loop around it: the two other axes' bits in Gray-code order.
			int const a1 = (axis + 1) % 3;
			int const a2 = (axis + 2) % 3;
			uint32_t loop[4];
			static constexpr int gray[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
			for(int k = 0; k < 4; ++k)
				loop[k] = uint32_t(((sign > 0) << axis) | (gray[k][0] << a1) | (gray[k][1] << a2));
			// Turn the loop so that it runs counter-clockwise about the outward normal.
			auto const& p0 = corners[loop[0]];
			auto const& p1 = corners[loop[1]];
			auto const& p2 = corners[loop[2]];
			float const e1[3] = { p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2] };
			float const e2[3] = { p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2] };
			float const n_axis = e1[(axis + 1) % 3] * e2[(axis + 2) % 3] - e1[(axis + 2) % 3] * e2[(axis + 1) % 3];
			if(n_axis * float(sign) < 0.0f)
				std::swap(loop[1], loop[3]);
			indices.insert(indices.end(), { loop[0], loop[1], loop[2], loop[0], loop[2], loop[3] });
		}
	}
	std::vector<std::array<float, 3>> stored;
	std::vector<std::array<float, 3>> normals;
	std::vector<std::array<float, 2>> uvs;
	float const s = 1.0f / std::sqrt(3.0f);
	for(auto const& c : corners) {
		stored.push_back({ -c[0], c[1], c[2] });
		normals.push_back({ -c[0] * s, c[1] * s, c[2] * s });
		uvs.push_back({ c[0] > 0 ? 1.0f : 0.0f, c[1] > 0 ? 1.0f : 0.0f });
	}
	mesh_spec mesh;
	mesh.node = 0;
	mesh.skin_vertices = 1;
	mesh.total_vertices = 8;
	mesh.layers = { vec3_layer(0, stored), vec3_layer(1, normals), uv_layer(uvs), range_layer(std::vector<uint32_t>(8, 0)) };
	mesh.submeshes = { submesh_spec{ indices, 8, 0, { 0 } } };
	return xac({ nodes_chunk({ node_spec{ "cube", -1, { 0, 0, 0 } } }), totals_chunk(1, 0),
		material_chunk("cube_mat", { layer_spec{ "cube_spec", 3 }, layer_spec{ "cube_tex", 2 } }), mesh_chunk(mesh),
		skinning_chunk(0, { influence_spec{ 1.0f, 0 } }, { range_spec{ 0, 1 } }) });
}

// A quad of two triangles on the root "root" with a child bone "bone": its left corners follow the
// root, its right corners the bone, the middle ones both by halves.
inline bytes skinned_quad_xac() {
	mesh_spec mesh;
	mesh.node = 0;
	mesh.skin_vertices = 4;
	mesh.total_vertices = 4;
	mesh.layers = { vec3_layer(0, { { 0, 0, 0 }, { -1, 0, 0 }, { 0, 0, 1 }, { -1, 0, 1 } }), range_layer({ 0, 1, 2, 3 }) };
	mesh.submeshes = { submesh_spec{ { 0, 1, 2, 2, 1, 3 }, 4, 0, { 0, 1 } } };
	return xac({ nodes_chunk({ node_spec{ "root", -1, { 0, 0, 0 } }, node_spec{ "bone", 0, { -1, 0, 0 } } }), totals_chunk(1, 0),
		material_chunk("quad_mat", { layer_spec{ "quad_tex", 2 } }), mesh_chunk(mesh),
		skinning_chunk(0, { influence_spec{ 1.0f, 0 }, influence_spec{ 0.5f, 0 }, influence_spec{ 0.5f, 1 }, influence_spec{ 1.0f, 1 } },
			{ range_spec{ 0, 1 }, range_spec{ 1, 2 }, range_spec{ 1, 2 }, range_spec{ 3, 1 } }) });
}

// A track "root" that turns 90 degrees about the vertical axis over one second.
inline track_spec root_turn_track() {
	track_spec t;
	t.name = "root";
	float const h = std::sqrt(0.5f);
	t.rotation_keys = { rotation_key{ { 0, 0, 0, 1 }, 0.0f }, rotation_key{ { 0, h, 0, h }, 1.0f } };
	t.position_keys = { vector_key{ { 1, 2, 3 }, 0.5f } };
	return t;
}
inline bytes root_turn_xsm(bool compressed) {
	return xsm({ info_chunk(compressed), bones_chunk({ root_turn_track() }, compressed) });
}

// The fixture world's cube motion: the node "cube" turning 90 degrees about the vertical axis over
// one second, rotations compressed.
inline bytes cube_idle_xsm() {
	auto t = root_turn_track();
	t.name = "cube";
	return xsm({ info_chunk(true), bones_chunk({ t }, true) });
}

} // namespace model_files
