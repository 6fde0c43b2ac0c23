/*
 * Feeds byte buffers built in memory to the actor (XAC) and motion (XSM) readers and checks three
 * things: the values kept, the exact error and warning texts, and how much a file of a given size
 * can make the readers produce. Each test builds chunks with the writer helpers, wraps them with
 * xac or xsm, and passes them to a read overload together with a fresh result. That result holds
 * the model or animation, the error handler and the printed text. Tables cover single malformed
 * fields, while loops over prefixes and overwritten words cover the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

#include "mapview/models/model_files.hpp"
#include "tests/mapview/model_file_writer.hpp"

namespace model_files_test {

namespace {

using namespace model_files;

// Everything one actor parse writes to. The handler's name "m.xac" ends up in the expected
// messages, and the memory target keeps printed text where a test can compare or measure it.
// Messages accumulate in the handler, so a test needs a new result for each file.
struct xac_result {
	map::xac_model model;
	parsers::error_handler err{ "m.xac" };
	map::model_print_sink sink{ map::model_print_sink::target::memory };
};
struct xsm_result {
	map::xsm_animation anim;
	parsers::error_handler err{ "m.xsm" };
	map::model_print_sink sink{ map::model_print_sink::target::memory };
};

// The result type picks the parser, so test bodies look alike for both formats. The parser gets a
// begin and an end pointer, and the end is its only knowledge of the buffer's size.
void read(xac_result& r, bytes const& b) {
	map::parse_xac(r.model, b.data(), b.data() + b.size(), r.err, r.sink);
}
void read(xsm_result& r, bytes const& b) {
	map::parse_xsm(r.anim, b.data(), b.data() + b.size(), r.err, r.sink);
}

// What a file of n bytes may make: list entries and texts grow at most linearly with its size.
void expect_bounded(uint64_t records, size_t texts, size_t n, std::string const& what) {
	// The constants leave room for small files while still catching a count that is believed
	// without bytes behind it. For 20 bytes the limits are 8 * 20 + 64 = 224 records and 128 * 20
	// + 1048576 = 1051136 characters. A believed count of 0xFFFFFFFF would exceed both.
	EXPECT_LE(records, 8 * n + 64) << what;
	EXPECT_LE(texts, 128 * n + 1024 * 1024) << what;
}
// Errors and warnings are measured twice, because the sink's text repeats them at its end. The
// limit therefore covers the messages as well as the dump.
void expect_bounded(xac_result const& r, size_t n, std::string const& what) {
	expect_bounded(map::record_count(r.model), r.sink.text().size() + r.err.errors().size() + r.err.warnings().size(), n, what);
}
void expect_bounded(xsm_result const& r, size_t n, std::string const& what) {
	expect_bounded(map::record_count(r.anim), r.sink.text().size() + r.err.errors().size() + r.err.warnings().size(), n, what);
}

// The text added by one failed read in an actor file. Table rows repeat it once for each expected
// report, so the number of failed reads is checked too.
std::string overflow = "buffer overflow access! (m.xac)\n";

// Seven bytes hold a whole u32 and then only three more. The second u32 would need bytes 4 to 7,
// so it gives 0 and leaves the position at 4. From there a u16 and a u8 still fit exactly.
TEST(model_value_readers, read_inside_the_file_or_report_and_keep_the_position) {
	bytes b = { 1, 0, 0, 0, 2, 0, 0 };
	parsers::error_handler err{ "f" };
	map::model_reader r{ b.data(), b.size(), 0, b.size(), &err, 0 };
	EXPECT_EQ(map::read_xac_u32(r), 1u);
	EXPECT_EQ(r.position, 4u);
	EXPECT_EQ(map::read_xac_u32(r), 0u); // needs one byte more
	EXPECT_EQ(r.position, 4u);
	EXPECT_EQ(err.errors(), "buffer overflow access! (f)\n");
	EXPECT_EQ(map::read_xac_u16(r), 2u);
	EXPECT_EQ(map::read_xac_u8(r), 0u); // the last byte of the file
	EXPECT_EQ(r.position, 7u);
	// Only the refused u32 counts. The reads that succeeded after it neither add to the counter
	// nor reset it.
	EXPECT_EQ(r.failed_reads, 1u);
}

// The rows bracket the length limit: 65534 is the longest text accepted and 65535 is refused. A
// refused length still moves the position by its full amount, while a length that merely overruns
// the data stops at the end.
TEST(model_value_readers, string_lengths) {
	struct row {
		uint32_t length;
		size_t stored;   // bytes present after the length
		std::string out; // text afterwards ("?" = left as it was)
		// Needs 64 bits: 4 + 0xFFFFFFFF is 4294967299, which a 32-bit position would wrap to 3,
		// back inside the data.
		uint64_t position;
		std::string errors;
	};
	std::vector<row> const rows = {
		{ 0, 0, "", 4, "" },
		{ 3, 3, "aaa", 7, "" },
		{ 65534, 65534, std::string(65534, 'a'), 65538, "" },
		{ 65535, 0, "?", 65539, "Invalid string size (65535)\n" },
		{ 0xFFFFFFFF, 0, "?", 4 + uint64_t(0xFFFFFFFF), "Invalid string size (4294967295)\n" },
		{ 10, 3, "", 7, "buffer overflow access! (f)\n" }, // runs past the end: empty, at the end
	};
	for(auto const& row : rows) {
		writer w;
		// Writes the claimed length and then the row's own number of bytes, so the two can
		// disagree. The row with length 10 has only 3 bytes behind it.
		w.u32(row.length).b.insert(w.b.end(), row.stored, uint8_t('a'));
		parsers::error_handler err{ "f" };
		map::model_reader r{ w.b.data(), w.b.size(), 0, w.b.size(), &err, 0 };
		// The marker separates a string that was left alone from one that was emptied. A refused
		// length keeps "?", while an overrun clears it.
		std::string out = "?";
		map::read_xac_string(out, r);
		EXPECT_EQ(out.size(), row.out.size()) << row.length;
		// Compared as a boolean so that a mismatch in the long row doesn't print 65534 characters.
		EXPECT_TRUE(out == row.out) << row.length;
		EXPECT_EQ(r.position, row.position) << row.length;
		EXPECT_EQ(err.errors(), row.errors) << row.length;
		// Nothing more can be read once the position has jumped past the end.
		if(r.position > r.size) {
			// This comes after the error text was compared, because the read adds an overflow
			// message of its own. A count of exactly 1 also shows that refusing the string length
			// was not counted as a failed read.
			EXPECT_EQ(map::read_xac_u32(r), 0u);
			EXPECT_EQ(r.failed_reads, 1u);
		}
	}
}

TEST(actor_files, cube_reads_whole_and_faces_outward) {
	xac_result r;
	auto const b = cube_xac();
	EXPECT_LT(b.size(), 2048u);
	read(r, b);
	EXPECT_EQ(r.err.errors(), "");
	EXPECT_EQ(r.err.warnings(), "");
	// The size checks that guard an index are fatal, so a failed parse ends the test here instead
	// of indexing an empty list.
	ASSERT_EQ(r.model.nodes.size(), 1u);
	ASSERT_EQ(r.model.roots.size(), 1u);
	// The root entry carries no meshes even though node 0 does. Code that needs geometry has to go
	// through the node list.
	EXPECT_TRUE(r.model.roots[0].meshes.empty());
	auto const& node = r.model.nodes[0];
	EXPECT_EQ(node.name, "cube");
	ASSERT_EQ(node.meshes.size(), 1u);
	// These are indices into the node's mesh list, with -1 for none. The cube has a visual mesh at
	// 0 and no collision mesh.
	EXPECT_EQ(node.visual_mesh, 0);
	EXPECT_EQ(node.collision_mesh, -1);
	auto const& mesh = node.meshes[0];
	ASSERT_EQ(mesh.positions.size(), 8u);
	EXPECT_EQ(mesh.normals.size(), 8u);
	EXPECT_EQ(mesh.texture_coordinates.size(), 8u);
	ASSERT_EQ(mesh.submeshes.size(), 1u);
	auto const& idx = mesh.submeshes[0].indices;
	// Six faces of two triangles with three corners each give 36 indices.
	ASSERT_EQ(idx.size(), 36u);
	for(size_t t = 0; t < 36; t += 3) {
		auto a = mesh.positions[idx[t]], b2 = mesh.positions[idx[t + 1]], c = mesh.positions[idx[t + 2]];
		// The cross product follows the winding order and the other operand is the triangle's
		// centre, so a positive product means the face points away from the origin. This relies on
		// the origin being inside the cube. Negating x alone reverses the winding, so the check
		// fails if the mirroring and the index order stop matching.
		auto const outward = glm::dot(glm::cross(b2 - a, c - a), (a + b2 + c) / 3.0f);
		EXPECT_GT(outward, 0.0f) << "triangle " << t / 3;
	}
	// Normals point the way of the corners after the same x negation.
	EXPECT_GT(glm::dot(mesh.normals[1], mesh.positions[1]), 0.0f);
	ASSERT_EQ(r.model.materials.size(), 1u);
	auto const& mat = r.model.materials[0];
	EXPECT_EQ(mat.name, "cube_mat");
	ASSERT_EQ(mat.layers.size(), 2u);
	EXPECT_EQ(mat.layers[1].name, "cube_tex");
	EXPECT_EQ(mat.layers[1].map_type, 2);
	EXPECT_EQ(mat.first_byte, 7);
	// Skinning is looked up in two steps. Each of the eight vertices names a range in
	// influence_ranges, and that range gives a first influence and a count. Here they all name
	// range 0, which starts at influence 0 and covers one entry.
	ASSERT_EQ(mesh.influences.size(), 1u);
	EXPECT_EQ(mesh.first_influence, std::vector<uint32_t>{ 0 });
	EXPECT_EQ(mesh.influence_count, std::vector<uint32_t>{ 1 });
	EXPECT_EQ(mesh.influence_ranges, std::vector<uint32_t>(8, 0));
}

// Compares the complete dump in one string, so the order of the sections matters: the chunks in
// file order, then the nodes, then errors and warnings.
TEST(actor_files, prints_in_its_formats) {
	xac_result r;
	// The explicit size keeps the zero byte in the name. Output that stopped at a terminator would
	// print only "n" and fail the comparison.
	std::string const name("n\0m", 3); // printed by length
	auto const c1 = nodes_chunk({ node_spec{ name, -1, { 2, 0, 0 } } });
	auto const c2 = totals_chunk(1, 0);
	auto const c3 = material_chunk("m", { layer_spec{ "t", 2 } });
	auto const c4 = metadata_chunk({ "p", "w", "d", "name" });
	// A chunk type the reader doesn't know. Its three bytes are skipped with a warning and no
	// error, and the dump still gets a line for it.
	auto const c5 = chunk(4, 1, bytes(3, 0));
	read(r, xac({ c1, c2, c3, c4, c5 }));
	// The printed Len is the body alone, so the 12 bytes of chunk header are taken off.
	auto len = [](bytes const& c) { return std::to_string(c.size() - 12); };
	// totalSize adds up whole chunks, headers included, but leaves out the 8 bytes of file header.
	// The offset in the warning does include them: 8, the four earlier chunks, and 12 for the
	// unknown chunk's own header, which is where its body begins.
	std::string const expected = "XacFile-> version 1.0, totalSize=" +
		std::to_string(c1.size() + c2.size() + c3.size() + c4.size() + c5.size()) + "\n"
		">>> Id=11,ChunkVersion=1(Len=" + len(c1) + ")\n"
		">(Id=0),Name=" + name + ",IIBC=1bc,Imp=0.500000,ParentId=-1,NumChild=0,Unk=a,b\n"
		">>> Id=13,ChunkVersion=1(Len=12)\n"
		"NumStd=1,NumFx=0\n"
		">>> Id=3,ChunkVersion=2(Len=" + len(c3) + ")\n"
		"Name=m,NumLayers=1,sz=84\n"
		"Name=t,sz=28+1,MapType=2\n"
		">>> Id=7,ChunkVersion=2(Len=" + len(c4) + ")\n"
		"program-name=p\nworkspace-folder-name=w\nedition-or-creation-date=d\nname-of-the-model=name\n"
		">>> Id=4,ChunkVersion=1(Len=3)\n"
		"CT,Unknown-(4)\n"
		"Node: " + name + "\n* Meshes: 0\n"
		"Errors:\n\nWarns:\nUnknown chunk block type 4 (size 3 @ offset " +
		std::to_string(8 + c1.size() + c2.size() + c3.size() + c4.size() + 12) + ") on m.xac\n\n";
	EXPECT_EQ(r.sink.text(), expected);
	// The node was written with x = 2. Node positions are mirrored in x just as mesh positions
	// are.
	EXPECT_FLOAT_EQ(r.model.nodes[0].position.x, -2.0f);
}

TEST(actor_files, skinned_quad_has_two_bones) {
	xac_result r;
	read(r, skinned_quad_xac());
	EXPECT_EQ(r.err.errors(), "");
	EXPECT_EQ(r.err.warnings(), "");
	ASSERT_EQ(r.model.nodes.size(), 2u);
	EXPECT_EQ(r.model.nodes[1].parent, 0);
	EXPECT_EQ(r.model.roots.size(), 1u);
	auto const& mesh = r.model.nodes[0].meshes.at(0);
	ASSERT_EQ(mesh.influences.size(), 4u);
	EXPECT_EQ(mesh.influences[2].node_index, 1);
	EXPECT_FLOAT_EQ(mesh.influences[2].weight, 0.5f);
	// Ranges may share influences: ranges 1 and 2 both start at influence 1 and cover influences 1
	// and 2. The last range starts at 3 and covers one, which accounts for all four influences.
	EXPECT_EQ(mesh.first_influence, (std::vector<uint32_t>{ 0, 1, 1, 3 }));
	EXPECT_EQ(mesh.influence_count, (std::vector<uint32_t>{ 1, 2, 2, 1 }));
	EXPECT_EQ(mesh.submeshes.at(0).bones, (std::vector<uint32_t>{ 0, 1 }));
}

// Hostile actor files: the exact texts, and what is kept.
TEST(actor_files, hostile_table) {
	// Rows about meshes and skinning put this chunk first so that node 0 exists. Without it they
	// would report a missing node rather than the fault they are about.
	auto const nodes = nodes_chunk({ node_spec{ "a", -1 } });
	auto const two_nodes = nodes_chunk({ node_spec{ "a", -1 }, node_spec{ "b", 0 } });
	// The vertex total is passed separately from the layers and submeshes, so a row can make them
	// contradict each other.
	auto mesh_of = [](int32_t node, uint32_t total, std::vector<attribute_layer> layers, std::vector<submesh_spec> subs, bool collision = false) {
		mesh_spec m;
		m.node = node;
		m.total_vertices = total;
		m.layers = std::move(layers);
		m.submeshes = std::move(subs);
		m.collision = collision;
		return m;
	};
	// A valid mesh of one triangle. Rows that damage a single field start from it, so the messages
	// they expect come from that field alone.
	auto const tri = mesh_of(0, 3, { vec3_layer(0, { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }) }, { submesh_spec{ { 0, 1, 2 }, 3, 0, {} } });
	// The body without its chunk header, so offsets count from its start. The mesh header takes 28
	// bytes, with skin vertices at 4, total vertices at 8, submesh count at 16 and layer count at
	// 20. One layer follows with a 12-byte header and 3 * 12 bytes of positions. The submesh then
	// starts at 76 with its index count, and its bone count is at 88.
	auto const tri_body = mesh_body(tri);
	// Takes the bytes by value, so each row changes its own copy and the shared body stays valid
	// for the next one.
	auto with_u32 = [](bytes b, size_t offset, uint32_t v) {
		std::memcpy(b.data() + offset, &v, 4);
		return b;
	};
	struct row {
		std::string name;
		bytes file;
		std::string errors;
		std::string warnings;
	};
	std::string const f = "m.xac";
	// The "difference from expected" is the chunk's declared end minus the position reached. With
	// no roots, reading stops after the two counts and the 161 bytes of node "a" remain. A refused
	// name length of 65535 jumps past the end and gives -65535. Repeated messages matter as well:
	// the size-0 layer claims 4294967295 vertices but expects just two layer warnings.
	std::vector<row> const rows = {
		{ "motion identifier", xsm({}), "Invalid XAC identifier on m.xac\n", "" },
		{ "header only", xac({}), "", "" },
		{ "short header", bytes{ 'X', 'A', 'C' }, overflow + overflow, "" }, // the default header, then no chunk header
		{ "under 12 bytes for a chunk header", [] { auto b = xac({}); b.resize(b.size() + 11, 0); return b; }(), overflow, "" },
		{ "unknown chunk", xac({ chunk(4, 0, bytes(100, 0)) }), "", "Unknown chunk block type 4 (size 100 @ offset 20) on m.xac\n" },
		{ "unknown negative id", xac({ chunk(0xFFFF, 0, {}) }), "", "Unknown chunk block type 65535 (size 0 @ offset 20) on m.xac\n" },
		{ "node chunk of version 2", xac({ chunk(11, 2, bytes(40, 0)) }),
			"unsupported version m.xac\nIncorrect parsing for chunk ident 11 (difference from expected 40) on m.xac\n", "" },
		{ "skinning of version 2", xac({ chunk(2, 2, {}) }), "Unsupported version (m.xac)\n", "" },
		{ "node chunk one byte longer", xac({ chunk_raw(11, 1, uint32_t(nodes.size() - 12 + 1), bytes(nodes.begin() + 12, nodes.end())) }),
			"Incorrect parsing for chunk ident 11 (difference from expected 1) on m.xac\n", "" },
		{ "node chunk one byte shorter", xac({ chunk_raw(11, 1, uint32_t(nodes.size() - 12 - 1), bytes(nodes.begin() + 12, nodes.end())) }),
			overflow + overflow, "" }, // the name runs past the chunk: the position is at its end
		{ "no nodes", xac({ chunk(11, 1, nodes_body({}, 0, 1)) }),
			"Unexpected number of nodes (on NodeHierachy) on m.xac\n", "" },
		{ "node count 0xFFFFFFFF", xac({ chunk(11, 1, nodes_body({}, -1, 1)) }),
			"Unexpected number of nodes (on NodeHierachy) on m.xac\n", "" },
		{ "no roots", xac({ chunk(11, 1, nodes_body({ node_spec{ "a", -1 } }, 1, 0)) }),
			"Unexpected number of RootNodes (on NodeHierachy) on m.xac\nIncorrect parsing for chunk ident 11 (difference from expected 161) on m.xac\n", "" },
		{ "node count past the bytes", xac({ chunk(11, 1, nodes_body({ node_spec{ "a", -1 } }, 0x7FFFFFFF, 1)) }), overflow, "" },
		{ "parent is itself", xac({ chunk(11, 1, nodes_body({ node_spec{ "a", 0 } }, 1, 1)) }), "Specified actor node a before parent m.xac\n", "" },
		{ "parent -2", xac({ nodes_chunk({ node_spec{ "a", -1 }, node_spec{ "b", -2 } }) }), "Specified actor node b before parent m.xac\n", "" },
		{ "parent not yet read, then more nodes", xac({ nodes_chunk({ node_spec{ "a", -1 }, node_spec{ "b", 2 }, node_spec{ "c", 0 } }) }),
			"Specified actor node b before parent m.xac\nIncorrect parsing for chunk ident 11 (difference from expected 161) on m.xac\n", "" },
		{ "name length 65535", xac({ chunk(11, 1, [] { writer w; w.i32(1).i32(1); write_node(w, node_spec{ "", -1 }); w.b.resize(w.b.size() - 4); w.u32(65535); return w.b; }()) }),
			"Invalid string size (65535)\nIncorrect parsing for chunk ident 11 (difference from expected -65535) on m.xac\n", "" },
		{ "mesh before its node", xac({ mesh_chunk(tri) }),
			"Object references OOB node (m.xac)\nIncorrect parsing for chunk ident 1 (difference from expected " + std::to_string(tri_body.size() - 28) +
				") on m.xac\n", "" },
		{ "mesh node -1", xac({ nodes, mesh_chunk(mesh_of(-1, 0, {}, {})) }), "Object references OOB node (m.xac)\n", "" },
		{ "mesh node = count", xac({ nodes, mesh_chunk(mesh_of(1, 0, {}, {})) }), "Object references OOB node (m.xac)\n", "" },
		{ "position size 16 on 3 vertices", xac({ nodes, mesh_chunk(mesh_of(0, 3, { attribute_layer{ 0, 16, bytes(48, 0) } }, {})) }),
			"Attribute size doesn't match! [vertex] (m.xac)\nAttribute size doesn't match! [vertex] (m.xac)\nAttribute size doesn't match! [vertex] (m.xac)\n",
			"Object total meshes doesn't add up to subojects 0 != 3 (m.xac)\n" },
		{ "unknown layer of size 0", xac({ nodes, mesh_chunk(mesh_of(0, 0xFFFFFFFF, { attribute_layer{ 9, 0, bytes(2, 0) } }, {})) }),
			"Incorrect parsing for chunk ident 1 (difference from expected 2) on m.xac\n",
			"Unknown vertex block type 9 on m.xac\nUnknown vertex block type 9 on m.xac\nObject total meshes doesn't add up to subojects 0 != 4294967295 (m.xac)\n" },
		// The submesh is read as a texture coordinate layer of size 3.
		{ "layer count 0xFFFFFFFF", xac({ nodes, chunk(1, 1, with_u32(tri_body, 20, 0xFFFFFFFF)) }),
			"Attribute size doesn't match! [texcoord] (m.xac)\nAttribute size doesn't match! [texcoord] (m.xac)\n"
			"Attribute size doesn't match! [texcoord] (m.xac)\n" + overflow + overflow +
			"Incorrect parsing for chunk ident 1 (difference from expected 7) on m.xac\n",
			"Object total meshes doesn't add up to subojects 0 != 3 (m.xac)\n" },
		{ "vertex count 0xFFFFFFFF", xac({ nodes, chunk(1, 1, with_u32(tri_body, 8, 0xFFFFFFFF)) }),
			overflow + overflow + "Incorrect parsing for chunk ident 1 (difference from expected 4) on m.xac\n",
			"Object total meshes doesn't add up to subojects 0 != 4294967295 (m.xac)\n" },
		{ "submesh count 0xFFFFFFFF", xac({ nodes, chunk(1, 1, with_u32(tri_body, 16, 0xFFFFFFFF)) }), overflow, "" },
		{ "index count 0xFFFFFFFF", xac({ nodes, chunk(1, 1, with_u32(tri_body, 28 + 12 + 36, 0xFFFFFFFF)) }), overflow,
			"Indices not divisible by 3 4294967295 (m.xac)\nInvalid number of indices 4294967295 (m.xac)\nObject total meshes doesn't add up to subojects 0 != 3 (m.xac)\n" },
		{ "bone count 0xFFFFFFFF", xac({ nodes, chunk(1, 1, with_u32(tri_body, 28 + 12 + 36 + 12, 0xFFFFFFFF)) }), overflow,
			"Invalid number of bones 4294967295 (m.xac)\nObject total meshes doesn't add up to subojects 0 != 3 (m.xac)\n" },
		{ "skin vertices 0xFFFFFFFF", xac({ nodes, chunk(1, 1, with_u32(tri_body, 4, 0xFFFFFFFF)) }), "", "" },
		{ "seven indices and one out of range", xac({ nodes, mesh_chunk(mesh_of(0, 3, {}, { submesh_spec{ { 0, 1, 2, 0, 1, 2, 3 }, 3, 0, {} } })) }), "",
			"Indices not divisible by 3 7 (m.xac)\nsubmeshes index oob 3 (m.xac)\n" },
		{ "submeshes of 10 and 20 vertices", xac({ nodes, mesh_chunk(mesh_of(0, 31, {}, { submesh_spec{ {}, 10, 0, {} }, submesh_spec{ {}, 20, 0, {} } })) }), "",
			"Object total meshes doesn't add up to subojects 30 != 31 (m.xac)\n" },
		{ "second visual mesh", xac({ nodes, mesh_chunk(tri), mesh_chunk(tri) }), "More than 1 visual object (m.xac)\n", "" },
		{ "second collision mesh", xac({ nodes, mesh_chunk(mesh_of(0, 0, {}, {}, true)), mesh_chunk(mesh_of(0, 0, {}, {}, true)) }),
			"More than 1 collision object (m.xac)\n", "" },
		{ "skinning without a visual mesh", xac({ nodes, skinning_chunk(0, { influence_spec{} }, { range_spec{} }) }),
			"Visual mesh not defined for \"a\" (m.xac)\nIncorrect parsing for chunk ident 2 (difference from expected 8) on m.xac\n", "" },
		{ "skinning without a collision mesh", xac({ nodes, skinning_chunk(0, {}, {}, true) }), "Collision mesh not defined for \"a\" (m.xac)\n", "" },
		{ "skinning of node 1 of 1", xac({ nodes, skinning_chunk(1, {}, {}) }), "Referencing a node in bone data which is OOB (m.xac)\n", "" },
		{ "skinning of node -1", xac({ nodes, skinning_chunk(-1, {}, {}) }), "Bone with no associated node (m.xac)\n", "" },
		{ "influence count 0xFFFFFFFF", xac({ nodes, mesh_chunk(tri), chunk(2, 3, with_u32(skinning_body(0, {}, {}), 8, 0xFFFFFFFF)) }), overflow, "" },
		{ "two materials and no totals", xac({ material_chunk("x", {}), material_chunk("y", {}) }),
			"File reports maximum standard materials = 0, but the file defines more materials than that on m.xac\n"
			"File reports maximum standard materials = 0, but the file defines more materials than that on m.xac\n", "" },
		{ "metadata length 0xFFFFFFFF", xac({ chunk(7, 2, [] { writer w; w.zeros(16).u32(0xFFFFFFFF); return w.b; }()) }),
			overflow + overflow + overflow + overflow, "" },
	};
	for(auto const& row : rows) {
		xac_result r;
		read(r, row.file);
		// Exact equality covers the wording, the order and the number of messages, so an
		// additional report fails the row as surely as a missing one.
		EXPECT_EQ(r.err.errors(), row.errors) << row.name;
		EXPECT_EQ(r.err.warnings(), row.warnings) << row.name;
		expect_bounded(r, row.file.size(), row.name);
	}
}

TEST(actor_files, refused_and_partial_reads_keep_what_was_read) {
	{ // a size mismatch skips the values by their declared size: the next layer is still read
		xac_result r;
		mesh_spec m;
		m.total_vertices = 2;
		// The first layer declares 4 bytes per value where 12 are expected. Skipping by the
		// declared size moves 2 * 4 = 8 bytes, exactly to the position layer. Skipping by the
		// expected size would move 24 and land inside it.
		m.layers = { attribute_layer{ 1, 4, bytes(8, 0) }, vec3_layer(0, { { 1, 0, 0 }, { 2, 0, 0 } }) };
		read(r, xac({ nodes_chunk({ node_spec{ "a", -1 } }), mesh_chunk(m) }));
		auto const& mesh = r.model.nodes[0].meshes.at(0);
		// A rejected layer leaves its list empty rather than filled with zeros, so the list's size
		// tells whether the data exists.
		EXPECT_TRUE(mesh.normals.empty());
		ASSERT_EQ(mesh.positions.size(), 2u);
		EXPECT_FLOAT_EQ(mesh.positions[1].x, -2.0f);
	}
	{ // a material's layers ending early leave the position there: the next header is read from it
		xac_result r;
		auto m = material_chunk("x", {});
		// Declares 12 bytes more than the material holds, which is the length of the next chunk's
		// header. Jumping to the declared end would skip that header, and the totals checked below
		// would never be read.
		auto const declared = uint32_t(m.size() - 12 + 12);
		read(r, xac({ chunk_raw(3, 2, declared, bytes(m.begin() + 12, m.end())), totals_chunk(1, 0) }));
		EXPECT_EQ(r.model.materials.size(), 1u);
		EXPECT_EQ(r.model.num_standard_materials, 1u);
	}
	{ // a refused parent keeps the nodes before it
		xac_result r;
		read(r, xac({ nodes_chunk({ node_spec{ "a", -1 }, node_spec{ "b", 5 } }) }));
		EXPECT_EQ(r.model.nodes.size(), 1u);
	}
	{ // an influence stored as 0xFFFF is node -1
		xac_result r;
		// The mesh has no geometry, but it has to be there: skinning a node without a visual mesh
		// is an error. Its one skin vertex goes with the single range in the skinning chunk.
		auto const mesh = mesh_body([] { mesh_spec m; m.skin_vertices = 1; return m; }());
		read(r, xac({ nodes_chunk({ node_spec{ "a", -1 } }), chunk(1, 1, mesh), skinning_chunk(0, { influence_spec{ 0.5f, -1 } }, { range_spec{ 0, 1 } }) }));
		// Node -1 in an influence is accepted silently. Code that uses influences can meet it and
		// must test for it before indexing the nodes.
		EXPECT_EQ(r.err.errors(), "");
		EXPECT_EQ(r.model.nodes[0].meshes.at(0).influences.at(0).node_index, -1);
	}
}

TEST(actor_files, every_prefix_and_every_count_stays_bounded) {
	for(auto const& file : { cube_xac(), skinned_quad_xac() }) {
		// Collects the offsets at which a shortened file is still complete. The first is 8, just
		// after the file header, because a file with no chunks is valid.
		std::vector<size_t> chunk_ends = { 8 };
		while(chunk_ends.back() < file.size()) {
			uint32_t length = 0;
			std::memcpy(&length, file.data() + chunk_ends.back() + 4, 4);
			// A chunk's length is stored 4 bytes into its header and excludes the header, so the
			// next chunk starts 12 + length further on.
			chunk_ends.push_back(chunk_ends.back() + 12 + length);
		}
		for(size_t n = 0; n <= file.size(); ++n) {
			xac_result r;
			// A separate copy of exactly n bytes. A read past its end can't quietly pick up the
			// rest of the full file.
			bytes const prefix(file.begin(), file.begin() + ptrdiff_t(n));
			read(r, prefix);
			expect_bounded(r, n, "prefix " + std::to_string(n));
			bool const at_chunk_end = std::find(chunk_ends.begin(), chunk_ends.end(), n) != chunk_ends.end();
			// Checks both directions: a cut inside a header or body must report an error, and a
			// cut between chunks must not.
			EXPECT_EQ(r.err.errors().empty(), at_chunk_end) << n;
		}
		// Every aligned word set to 0xFFFFFFFF: counts, lengths and indices alike.
		for(size_t at = 8; at + 4 <= file.size(); at += 4) {
			auto changed = file;
			std::memset(changed.data() + at, 0xFF, 4);
			xac_result r;
			read(r, changed);
			expect_bounded(r, changed.size(), "word " + std::to_string(at));
		}
	}
}

// The same turn is stored in both key forms and must come out equal, so one set of expectations
// serves both passes.
TEST(motion_files, root_turn_compressed_and_not) {
	for(bool compressed : { false, true }) {
		xsm_result r;
		auto const b = root_turn_xsm(compressed);
		read(r, b);
		EXPECT_EQ(r.err.errors(), "") << compressed;
		EXPECT_EQ(r.err.warnings(), "") << compressed;
		EXPECT_EQ(r.anim.compressed_rotations, compressed);
		ASSERT_EQ(r.anim.tracks.size(), 1u);
		auto const& t = r.anim.tracks[0];
		EXPECT_EQ(t.name, "root");
		ASSERT_EQ(t.rotation_keys.size(), 2u);
		// The square root of 0.5 is both the sine and the cosine of 45 degrees, so the key is a
		// quarter turn about y. The tolerance below allows for 16-bit storage, whose step is
		// 1/32767, about 0.00003.
		float const h = std::sqrt(0.5f);
		EXPECT_NEAR(t.rotation_keys[1].rotation.y, -h, 1e-4);
		EXPECT_NEAR(t.rotation_keys[1].rotation.w, h, 1e-4);
		EXPECT_FLOAT_EQ(t.rotation_keys[1].time, 1.0f);
		ASSERT_EQ(t.position_keys.size(), 1u);
		EXPECT_EQ(t.position_keys[0].value, glm::vec3(-1, 2, 3));
		EXPECT_FLOAT_EQ(t.position_keys[0].time, 0.5f);
		EXPECT_TRUE(t.scale_keys.empty());
		EXPECT_EQ(t.vectors[1], glm::vec3(1, 1, 1)); // the second vector keeps its x
	}
	// The i16 32767 is 1.0, and y and z change sign.
	xsm_result r;
	track_spec t;
	t.name = "b";
	t.rotation_keys = { rotation_key{ { 1, 0, 0, 0 }, 0 } };
	t.scale_keys = { vector_key{ { 1, 2, 3 }, 0.5f } };
	// Both helpers get the same flag, so the form declared in the info chunk matches the way the
	// keys are stored.
	read(r, xsm({ info_chunk(true), bones_chunk({ t }, true) }));
	ASSERT_EQ(r.anim.tracks.size(), 1u);
	auto const q = r.anim.tracks[0].rotation_keys.at(0).rotation;
	EXPECT_EQ(q, glm::vec4(1, 0, 0, 0));
	// Equality treats -0 and 0 as the same, so the comparison above can't see the sign change. The
	// sign bit shows that the zero in y really was negated.
	EXPECT_TRUE(std::signbit(q.y));
	// Scales are not mirrored: x stays 1.
	EXPECT_EQ(r.anim.tracks[0].scale_keys.at(0).value, glm::vec3(1, 2, 3));
	auto const info = info_chunk(true);
	auto const tracks = bones_chunk({ t }, true);
	EXPECT_EQ(r.sink.text(), "XsmFile-> version 1.0, totalSize=" + std::to_string(info.size() + tracks.size()) + "\n"
		">>> Id=201,ChunkVersion=1(Len=" + std::to_string(info.size() - 12) + ")\n>>> Id=202,ChunkVersion=1(Len=" +
		std::to_string(tracks.size() - 12) + ")\nErrors:\n\nWarns:\n\n");
}

TEST(motion_files, hostile_table) {
	auto const bones = bones_chunk({ root_turn_track() }, false);
	// Drops the 12-byte chunk header so that rows can wrap the same track under another id,
	// version or length, and so that offsets count from the track count.
	bytes const bones_body_bytes(bones.begin() + 12, bones.end());
	auto with_u32 = [](bytes b, size_t offset, uint32_t v) {
		std::memcpy(b.data() + offset, &v, 4);
		return b;
	};
	std::string const ov = "buffer overflow access! (m.xsm)\n";
	struct row {
		std::string name;
		bytes file;
		std::string errors;
		std::string warnings;
	};
	// Track layout: count, 4 x 16 rotations, 4 x 12 vectors, then the four key counts.
	size_t const key_counts = 4 + 64 + 48;
	// The keys take 56 bytes: one position key of 16 and two rotation keys of 20. Cut one byte
	// short, the second rotation key doesn't fit and 39 - 20 = 19 bytes remain. The difference is
	// printed in 32 bits: after the refused name length 60 bytes are left, and 60 - 4294967295
	// wraps to 61.
	std::vector<row> const rows = {
		{ "actor identifier", xac({}), "Invalid XSM identifier on m.xsm\n", "" },
		{ "too short for its header", bytes{ 'X', 'S', 'M' }, "buffer overflow access! (m.xsm)\nInvalid XSM identifier on m.xsm\n", "" },
		{ "id 0x1CA reads tracks", xsm({ chunk(0x1CA, 1, bones_body_bytes) }), "", "" },
		{ "id 0x1C9 is unknown", xsm({ chunk(0x1C9, 1, bytes(4, 0)) }), "", "Unknown chunk block type 457 (size 4 @ offset 20) on m.xsm\n" },
		{ "tracks of version 2", xsm({ chunk(202, 2, bytes(64, 0)) }),
			"unsupported version m.xsm\nIncorrect parsing for chunk ident 202 (difference from expected 64) on m.xsm\n", "" },
		{ "under 12 bytes for a chunk header", [] { auto b = xsm({}); b.resize(b.size() + 5, 0); return b; }(), ov, "" },
		{ "track count 0xFFFFFFFF", xsm({ chunk(202, 1, with_u32(bones_body_bytes, 0, 0xFFFFFFFF)) }), ov, "" },
		// The rotation keys are read as two position keys; the 8 bytes after them are skipped.
		{ "position keys 0xFFFFFFFF", xsm({ chunk(202, 1, with_u32(bones_body_bytes, key_counts, 0xFFFFFFFF)) }),
			ov + "Incorrect parsing for chunk ident 202 (difference from expected 8) on m.xsm\n", "" },
		{ "rotation keys 0xFFFFFFFF", xsm({ chunk(202, 1, with_u32(bones_body_bytes, key_counts + 4, 0xFFFFFFFF)) }), ov, "" },
		{ "scale keys 0xFFFFFFFF", xsm({ chunk(202, 1, with_u32(bones_body_bytes, key_counts + 8, 0xFFFFFFFF)) }), ov, "" },
		{ "name length 0xFFFFFFFF", xsm({ chunk(202, 1, with_u32(bones_body_bytes, key_counts + 20, 0xFFFFFFFF)) }),
			"Invalid string size (4294967295)\n" + ov + "Incorrect parsing for chunk ident 202 (difference from expected 61) on m.xsm\n", "" },
		{ "tracks one byte short", xsm({ chunk_raw(202, 1, uint32_t(bones_body_bytes.size() - 1), bones_body_bytes) }),
			ov + "Incorrect parsing for chunk ident 202 (difference from expected 19) on m.xsm\n" + ov, "" },
		{ "info string past the end", xsm({ chunk(201, 1, [] { writer w; w.zeros(16).u32(100); return w.b; }()) }), ov + ov + ov + ov, "" },
	};
	for(auto const& row : rows) {
		xsm_result r;
		read(r, row.file);
		EXPECT_EQ(r.err.errors(), row.errors) << row.name;
		EXPECT_EQ(r.err.warnings(), row.warnings) << row.name;
		expect_bounded(r, row.file.size(), row.name);
	}
	// Only the limits are checked from here on. The table above already fixes the texts for chosen
	// faults.
	for(auto const& file : { root_turn_xsm(false), root_turn_xsm(true) }) {
		for(size_t n = 0; n <= file.size(); ++n) {
			xsm_result r;
			read(r, bytes(file.begin(), file.begin() + ptrdiff_t(n)));
			expect_bounded(r, n, "prefix " + std::to_string(n));
		}
		// Moves by 2 while overwriting 4 bytes, so the windows overlap. The one at 10 damages the
		// last half of the word at 8 and the first half of the word at 12, which gives partly
		// damaged counts as well as full ones.
		for(size_t at = 8; at + 4 <= file.size(); at += 2) {
			auto changed = file;
			std::memset(changed.data() + at, 0xFF, 4);
			xsm_result r;
			read(r, changed);
			expect_bounded(r, changed.size(), "word " + std::to_string(at));
		}
	}
}

} // namespace

} // namespace model_files_test
