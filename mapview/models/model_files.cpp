/*
 * Decodes two chunked binary formats into xac_model and xsm_animation. parse_xac and parse_xsm
 * check an 8-byte file header, then walk the chunks: each 12-byte chunk header picks a reader by
 * id and version, and the shared model_reader carries position, limit and failure count through
 * all of them. Order matters: nodes must be read before the meshes placed on them, and a mesh
 * before its skinning; in a motion file, chunk 201 decides how the bone chunk's rotations are
 * decoded. Value readers return defaults on failure, so callers notice one by comparing
 * failed_reads with a count taken earlier.
 */
#include "mapview/models/model_files.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace map {

using parsers::make_report;
namespace report = parsers::report;

namespace {

constexpr auto overflow_report = make_report("buffer overflow access! (", report::file, ")\n");
constexpr auto string_size_report = make_report("Invalid string size (", report::name, ")\n");
// A text made here (numbers already written into it), then the file name and a closing.
constexpr auto then_file_paren = make_report(report::name, report::file, ")\n");
constexpr auto then_file_line = make_report(report::name, report::file, "\n");
constexpr auto node_before_parent = make_report("Specified actor node ", report::name, " before parent ", report::file, "\n");
constexpr auto collision_undefined = make_report("Collision mesh not defined for \"", report::name, "\" (", report::file, ")\n");
constexpr auto visual_undefined = make_report("Visual mesh not defined for \"", report::name, "\" (", report::file, ")\n");

// The built text fills the report's name slot and the file name follows it directly, so texts
// passed here end in a space, mostly after "on".
void error_line(model_reader& r, std::string const& text) {
	r.errors->error(then_file_line, text, 0);
}
// The report adds the closing parenthesis after the file name, so the text passed must end with
// the opening one, as in "Object references OOB node (".
void error_paren(model_reader& r, std::string const& text) {
	r.errors->error(then_file_paren, text, 0);
}
void warning_line(model_reader& r, std::string const& text) {
	r.errors->warning(then_file_line, text, 0);
}
void warning_paren(model_reader& r, std::string const& text) {
	r.errors->warning(then_file_paren, text, 0);
}

// Copies through memcpy because the offsets in a record need not be aligned for T. There is no
// bounds check: the caller must already hold offset + sizeof(T) bytes. The bytes are taken in the
// machine's own order.
template<typename T>
T at(uint8_t const* b, size_t offset) {
	T v;
	std::memcpy(&v, b + offset, sizeof(T));
	return v;
}

// Reads all 12 bytes or none, so a cut-off vector gives zeros and never a mix of real and default
// components. A zero vector is also a valid value; callers that must tell the two apart look at
// failed_reads.
glm::vec3 read_vec3(model_reader& r) {
	uint8_t b[12];
	if(!r.read_bytes(b, 12))
		return glm::vec3(0.0f);
	return glm::vec3(at<float>(b, 0), at<float>(b, 4), at<float>(b, 8));
}

glm::vec4 read_vec4(model_reader& r) {
	uint8_t b[16];
	if(!r.read_bytes(b, 16))
		return glm::vec4(0.0f);
	return glm::vec4(at<float>(b, 0), at<float>(b, 4), at<float>(b, 8), at<float>(b, 12));
}

// Mirrors a vector across the plane x = 0. Positions, normals and rotations must all follow the
// same mirroring, or the parts of a model no longer match each other.
glm::vec3 negate_x(glm::vec3 v) {
	return glm::vec3(-v.x, v.y, v.z);
}

// Reads past a u32-length text of any length; a text running past the end gives one overflow
// line and moves the position to the end. The text read, when wanted, goes to out.
std::string_view skip_text(model_reader& r) {
	uint32_t const length = read_xac_u32(r);
	if(r.position + length > r.end) {
		r.errors->error(overflow_report, "", 0);
		++r.failed_reads;
		r.position = std::max(r.position, r.end);
		return {};
	}
	// The view points into the file's own bytes without copying, so it is valid only as long as
	// that buffer is.
	std::string_view text(reinterpret_cast<char const*>(r.bytes + r.position), length);
	r.position += length;
	return text;
}

// Shows the 32 bits as a signed number: 4294967288 is printed as -8.
std::string signed_text(uint32_t v) {
	return std::to_string(int32_t(v));
}

// The readable bytes of a chunk: up to its declared end, never past the file.
uint64_t chunk_limit(model_reader const& r, uint64_t declared_end) {
	// With a file of 100 bytes and a declared end of 140, reads stop at 100. The declared end
	// itself is kept by the callers for the length check.
	return std::min(declared_end, r.size);
}

// Puts the position on the declared end whether the chunk reader stopped early or late, so one
// badly read chunk does not shift the ones after it. The difference is taken modulo 2^32 and shown
// signed: a declared end of 100 with the position at 108 gives -8. A declared end beyond the file
// makes the caller's loop stop.
void check_chunk_end(model_reader& r, uint32_t id, uint64_t declared_end) {
	if(r.position == declared_end)
		return;
	uint32_t const difference = uint32_t(declared_end - r.position);
	error_line(r, "Incorrect parsing for chunk ident " + signed_text(id) + " (difference from expected " + signed_text(difference) +
		") on ");
	r.position = declared_end;
}

void report_unknown_chunk(model_reader& r, model_print_sink& sink, uint32_t id, uint32_t length, uint64_t data_offset) {
	// The trace shows only the low 16 bits of the id, as a signed number (70000 prints as 4464),
	// while the warning below shows all 32 bits.
	sink.print("CT,Unknown-(%i)\n", int(int16_t(uint16_t(id))));
	warning_line(r, "Unknown chunk block type " + signed_text(id) + " (size " + std::to_string(length) + " @ offset " +
		std::to_string(data_offset) + ") on ");
}

void print_reports(model_print_sink& sink, parsers::error_handler const& err) {
	sink.write("Errors:\n");
	sink.write(err.errors());
	sink.write("\nWarns:\n");
	sink.write(err.warnings());
	sink.write("\n");
}

// The 12 bytes before each chunk's data. The length counts only the data after this header.
struct chunk_header {
	uint32_t id = 0;
	uint32_t length = 0;
	uint32_t version = 0;
};

bool read_chunk_header(model_reader& r, chunk_header& h) {
	uint8_t b[12];
	if(!r.read_bytes(b, 12))
		return false;
	h.id = at<uint32_t>(b, 0);
	h.length = at<uint32_t>(b, 4);
	h.version = at<uint32_t>(b, 8);
	return true;
}

// The defaults stand when a file is shorter than 8 bytes. They carry the actor identifier, so such
// a file gets past the identifier check in parse_xac but is reported as invalid by parse_xsm.
struct file_header {
	char identifier[4] = { 'X', 'A', 'C', ' ' };
	uint8_t major = 1;
	uint8_t minor = 0;
};

// Takes 8 bytes but keeps six: the identifier and two version bytes. The identifier is not judged
// here; each caller compares it with its own.
file_header read_file_header(model_reader& r) {
	file_header h;
	uint8_t b[8];
	if(r.read_bytes(b, 8)) {
		std::memcpy(h.identifier, b, 4);
		h.major = b[4];
		h.minor = b[5];
	}
	return h;
}

} // namespace

void model_print_sink::write(std::string_view bytes) {
	switch(where) {
	case target::standard_output:
		std::fwrite(bytes.data(), 1, bytes.size(), stdout);
		break;
	case target::memory:
		memory += bytes;
		break;
	case target::silent:
		break;
	}
}

// Formats into a stack buffer first and uses the heap only for longer texts. A silent sink returns
// before any formatting is done.
void model_print_sink::print(char const* format, ...) {
	if(where == target::silent)
		return;
	char buffer[512];
	va_list args;
	va_start(args, format);
	int const n = std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	if(n <= 0)
		return;
	// vsnprintf returns the length without the terminating zero, so 511 characters still fit in
	// the buffer and 512 do not.
	if(size_t(n) < sizeof(buffer)) {
		write(std::string_view(buffer, size_t(n)));
		return;
	}
	// The first vsnprintf used up the argument list, so it has to be started again. The extra
	// character holds the terminating zero and is cut off before writing.
	std::string big(size_t(n) + 1, '\0');
	va_start(args, format);
	std::vsnprintf(big.data(), big.size(), format, args);
	va_end(args);
	big.resize(size_t(n));
	write(big);
}

bool model_reader::read_bytes(void* out, uint64_t n) {
	// The position is compared first because end - position would wrap to a huge number if the
	// position lay past end, which a refused string or a skipped attribute can cause. Comparing n
	// with the difference also avoids an overflow in position + n.
	if(position <= end && n <= end - position) {
		std::memcpy(out, bytes + position, size_t(n));
		position += n;
		return true;
	}
	errors->error(overflow_report, "", 0);
	++failed_reads;
	return false;
}

uint8_t read_xac_u8(model_reader& r) {
	uint8_t v = 0;
	r.read_bytes(&v, 1);
	return v;
}
uint16_t read_xac_u16(model_reader& r) {
	uint16_t v = 0;
	if(!r.read_bytes(&v, 2))
		return 0;
	return v;
}
uint32_t read_xac_u32(model_reader& r) {
	uint32_t v = 0;
	if(!r.read_bytes(&v, 4))
		return 0;
	return v;
}
float read_xac_f32(model_reader& r) {
	float v = 0.0f;
	if(!r.read_bytes(&v, 4))
		return 0.0f;
	return v;
}

void read_xac_string(std::string& out, model_reader& r) {
	// The function returns nothing, so a caller learns of a failure from failed_reads. The count
	// taken here separates a length that could not be read from a real length of 0, which gives an
	// empty text and no report.
	uint64_t const failed_before = r.failed_reads;
	uint32_t const length = read_xac_u32(r);
	if(r.failed_reads != failed_before) {
		out.clear();
		return;
	}
	// A refused length is not counted in failed_reads, so the caller carries on with the next
	// value, and out keeps what it held before. A length of 70000 moves the position by 70000; if
	// that lands past end, the next read fails there.
	if(length >= 65535) {
		r.errors->error(string_size_report, std::to_string(length), 0);
		r.position += length;
		return;
	}
	if(r.position + length > r.end) {
		r.errors->error(overflow_report, "", 0);
		++r.failed_reads;
		out.clear();
		r.position = std::max(r.position, r.end);
		return;
	}
	out.assign(reinterpret_cast<char const*>(r.bytes + r.position), length);
	r.position += length;
}

// Appends nodes in file order, so a node's index in model.nodes is the number that parents, meshes
// and skinnings refer to. Each record is 156 fixed bytes followed by its name. A record that is
// cut off is dropped and ends the list; the nodes before it stay.
void parse_xac_nodes(xac_model& model, model_reader& r, model_print_sink& sink) {
	uint8_t counts[8];
	int32_t node_count = 0;
	int32_t root_count = 0;
	if(r.read_bytes(counts, 8)) {
		node_count = at<int32_t>(counts, 0);
		root_count = at<int32_t>(counts, 4);
	}
	if(node_count <= 0) {
		error_line(r, "Unexpected number of nodes (on NodeHierachy) on ");
		return;
	}
	if(root_count <= 0) {
		error_line(r, "Unexpected number of RootNodes (on NodeHierachy) on ");
		return;
	}
	// The count comes from the file and is not used to reserve memory. A false, huge count costs
	// nothing, since the first failed read ends the loop.
	for(int32_t i = 0; i < node_count; ++i) {
		uint64_t const failed_before = r.failed_reads;
		uint8_t b[156];
		xac_node node;
		if(!r.read_bytes(b, 156))
			break;
		read_xac_string(node.name, r);
		if(r.failed_reads != failed_before)
			break;
		sink.write(">(Id=" + std::to_string(uint32_t(i)) + "),Name=");
		sink.write(node.name);
		sink.print(",IIBC=%x,Imp=%f,ParentId=%i,NumChild=%u,Unk=%x,%x\n", at<uint32_t>(b, 84), double(at<float>(b, 152)),
			at<int32_t>(b, 76), at<uint32_t>(b, 80), at<uint32_t>(b, 68), at<uint32_t>(b, 72));
		for(int k = 0; k < 4; ++k) {
			node.rotation[k] = at<float>(b, size_t(k) * 4);
			node.second_rotation[k] = at<float>(b, 16 + size_t(k) * 4);
		}
		node.position = negate_x(glm::vec3(at<float>(b, 32), at<float>(b, 36), at<float>(b, 40)));
		node.scale = glm::vec3(at<float>(b, 44), at<float>(b, 48), at<float>(b, 52));
		for(size_t k = 0; k < 16; ++k)
			node.transform[k] = at<float>(b, 88 + k * 4);
		node.parent = at<int32_t>(b, 76);
		// A parent must already be in the list, which rules out cycles and self-references: with
		// three nodes read, a parent of 2 is accepted and 3, the new node's own index, is not. A
		// refused node ends the whole chunk, because leaving it out would shift the index of every
		// later node. The copy for roots is made before the node is moved away.
		if(node.parent == -1) {
			model.roots.push_back(node);
			model.nodes.push_back(std::move(node));
		} else if(node.parent >= 0 && size_t(node.parent) < model.nodes.size()) {
			model.nodes.push_back(std::move(node));
		} else {
			r.errors->error(node_before_parent, node.name, 0);
			return;
		}
	}
}

// Reads 84 fixed bytes, a name, then as many layers as byte 83 says. If the fixed part fails, the
// layer count stays 0 and the material keeps its defaults. The material is stored even when its
// data was cut short, so the ones after it keep their index.
void parse_xac_material(xac_model& model, model_reader& r, model_print_sink& sink) {
	xac_material material;
	uint8_t b[84];
	uint8_t layer_count = 0;
	if(r.read_bytes(b, 84)) {
		for(size_t k = 0; k < 16; ++k)
			material.colors[k] = at<float>(b, k * 4);
		for(size_t k = 0; k < 4; ++k)
			material.factors[k] = at<float>(b, 64 + k * 4);
		material.first_byte = b[80];
		material.second_byte = b[81];
		layer_count = b[83];
	}
	read_xac_string(material.name, r);
	sink.write("Name=");
	sink.write(material.name);
	sink.print(",NumLayers=%u,sz=%zu\n", unsigned(layer_count), size_t(84));
	{
		// Each layer is 28 fixed bytes and a name. A layer is stored only when both could be read.
		for(uint32_t i = 0; i < layer_count; ++i) {
			uint64_t const failed_before = r.failed_reads;
			uint8_t lb[28];
			xac_material_layer layer;
			if(!r.read_bytes(lb, 28))
				break;
			read_xac_string(layer.name, r);
			if(r.failed_reads != failed_before)
				break;
			for(size_t k = 0; k < 6; ++k)
				layer.values[k] = at<float>(lb, k * 4);
			layer.unknown = at<uint16_t>(lb, 24);
			layer.map_type = lb[26];
			sink.write("Name=");
			sink.write(layer.name);
			sink.print(",sz=%zu+%zu,MapType=%u\n", size_t(28), layer.name.size(), unsigned(layer.map_type));
			material.layers.push_back(std::move(layer));
		}
	}
	model.materials.push_back(std::move(material));
	// The count comes from chunk 13, so a material read before that chunk is compared with 0. With
	// 3 declared, the fourth material and each later one give an error but are kept.
	if(model.materials.size() > model.num_standard_materials) {
		error_line(r, "File reports maximum standard materials = " + std::to_string(model.num_standard_materials) +
			", but the file defines more materials than that on ");
	}
	// Tells parse_xac to leave the position where this reader stopped instead of moving it to the
	// declared end; the next chunk header is read from there.
	model.skip_chunk_length_check = true;
}

// Reads a 28-byte header, the attribute layers, then the submeshes, and hangs the result on a node
// that must already exist. A mesh cut short is still stored with whatever was read, so its lists
// can differ in length and must not be assumed to hold total_vertices entries.
void parse_xac_mesh(xac_model& model, model_reader& r, model_print_sink& sink) {
	uint8_t h[28] = {};
	if(!r.read_bytes(h, 28)) {
		std::memset(h, 0, sizeof(h));
		// A node index of -1 sends an unreadable header into the out-of-range error below, instead
		// of attaching an empty mesh to node 0.
		int32_t const none = -1;
		std::memcpy(h, &none, 4);
	}
	int32_t const node_index = at<int32_t>(h, 0);
	uint32_t const skin_vertices = at<uint32_t>(h, 4);
	uint32_t const total_vertices = at<uint32_t>(h, 8);
	uint32_t const submesh_count = at<uint32_t>(h, 16);
	uint32_t const layer_count = at<uint32_t>(h, 20);
	uint8_t const collision = h[24];
	if(node_index < 0 || size_t(node_index) >= model.nodes.size()) {
		error_paren(r, "Object references OOB node (");
		return;
	}
	sink.print("N-AttribLayers=%u\n", layer_count);
	sink.print("IsCollision=%u,Pad=%u,%u,%u\n", unsigned(collision), unsigned(h[25]), unsigned(h[26]), unsigned(h[27]));

	xac_mesh mesh;
	mesh.skin_vertices = skin_vertices;

	// Both tables are indexed by layer type. Slot 4 only keeps type 5 in its place and is never
	// looked up, since known excludes type 4.
	static constexpr char const* layer_names[] = { "vertex", "normal", "weight", "texcoord", "", "influenceRange" };
	static constexpr uint32_t required_sizes[] = { 12, 12, 16, 8, 0, 4 };
	for(uint32_t l = 0; l < layer_count; ++l) {
		uint8_t lh[12];
		if(!r.read_bytes(lh, 12))
			break;
		uint32_t const type = at<uint32_t>(lh, 0);
		uint32_t const attribute_size = at<uint32_t>(lh, 4);
		sink.print("T=%u,AttribSize=%u,NumVertices=%u,IsKeep=%u,IsScale=%u\n", type, attribute_size, total_vertices, unsigned(lh[8]),
			unsigned(lh[9]));
		bool const known = type <= 5 && type != 4;
		if(known && attribute_size == required_sizes[type]) {
			uint64_t const failed_before = r.failed_reads;
			for(uint32_t v = 0; v < total_vertices && r.failed_reads == failed_before; ++v) {
				switch(type) {
				case 0: {
					auto p = read_vec3(r);
					if(r.failed_reads == failed_before)
						mesh.positions.push_back(negate_x(p));
					break;
				}
				case 1: {
					auto n = read_vec3(r);
					if(r.failed_reads == failed_before)
						mesh.normals.push_back(negate_x(n));
					break;
				}
				case 2: {
					auto w = read_vec4(r);
					if(r.failed_reads == failed_before)
						mesh.weights.push_back(w);
					break;
				}
				case 3: {
					uint8_t b[8];
					if(r.read_bytes(b, 8))
						mesh.texture_coordinates.push_back(glm::vec2(at<float>(b, 0), at<float>(b, 4)));
					break;
				}
				// Only type 5 gets here, because known has already ruled out type 4 and everything
				// above 5.
				default: {
					uint32_t const s = read_xac_u32(r);
					if(r.failed_reads == failed_before)
						mesh.influence_ranges.push_back(s);
					break;
				}
				}
			}
			// A failed value leaves fewer than 16 bytes before r.end, so the 16-byte submesh
			// header fails as well and no submesh is built from the leftovers.
			if(r.failed_reads != failed_before)
				break;
		} else {
			// Values skipped by their declared size, which may be 0: at most one report per byte left.
			uint64_t const limit = std::min<uint64_t>(total_vertices, r.remaining());
			for(uint64_t v = 0; v < limit; ++v) {
				if(known)
					r.errors->error(then_file_paren, std::string("Attribute size doesn't match! [") + layer_names[type] + "] (", 0);
				else
					warning_line(r, "Unknown vertex block type " + std::to_string(type) + " on ");
				r.position += attribute_size;
				if(r.position > r.end)
					break;
			}
		}
	}

	// Counts the vertices of the submeshes stored so far. Vertex counts of 100 and 50 give offsets
	// 0 and 100, and a final 150 to compare with the mesh's total.
	uint32_t vertex_offset = 0;
	for(uint32_t s = 0; s < submesh_count; ++s) {
		uint64_t const failed_before = r.failed_reads;
		uint8_t sh[16];
		if(!r.read_bytes(sh, 16))
			break;
		uint32_t const index_count = at<uint32_t>(sh, 0);
		uint32_t const vertex_count = at<uint32_t>(sh, 4);
		uint32_t const bone_count = at<uint32_t>(sh, 12);
		sink.print("SubObj,NumInd=%u,NumVert=%u,NumBone=%u\n", index_count, vertex_count, bone_count);
		if(int32_t(index_count) % 3 != 0)
			warning_paren(r, "Indices not divisible by 3 " + std::to_string(index_count) + " (");
		if(int32_t(index_count) < 0)
			warning_paren(r, "Invalid number of indices " + std::to_string(index_count) + " (");
		if(int32_t(bone_count) < 0)
			warning_paren(r, "Invalid number of bones " + std::to_string(bone_count) + " (");
		xac_submesh sub;
		for(uint32_t i = 0; i < index_count; ++i) {
			uint32_t const index = read_xac_u32(r);
			if(r.failed_reads != failed_before)
				break;
			// An index is checked against its own submesh's vertex count, not the mesh's total. A
			// bad one is only warned about and still stored, so users of the indices must check
			// them again.
			if(index >= vertex_count)
				warning_paren(r, "submeshes index oob " + signed_text(index) + " (");
			sub.indices.push_back(index);
		}
		for(uint32_t i = 0; i < bone_count && r.failed_reads == failed_before; ++i) {
			uint32_t const bone = read_xac_u32(r);
			if(r.failed_reads == failed_before)
				sub.bones.push_back(bone);
		}
		// An incomplete submesh is dropped and ends the loop, so vertex_offset counts complete
		// submeshes only.
		if(r.failed_reads != failed_before)
			break;
		sub.material_index = at<uint32_t>(sh, 8);
		sub.vertex_count = vertex_count;
		sub.vertex_offset = vertex_offset;
		vertex_offset += vertex_count;
		mesh.submeshes.push_back(std::move(sub));
	}

	auto& node = model.nodes[size_t(node_index)];
	// The index the mesh will have once it is pushed at the end. A node with a visual mesh and
	// then a collision mesh gets visual_mesh 0 and collision_mesh 1. On a second mesh of the same
	// kind the newer one takes over the index, while the older one stays in the list.
	int32_t const mesh_number = int32_t(node.meshes.size());
	if(collision != 0) {
		if(node.collision_mesh >= 0)
			error_paren(r, "More than 1 collision object (");
		node.collision_mesh = mesh_number;
	} else {
		if(node.visual_mesh >= 0)
			error_paren(r, "More than 1 visual object (");
		node.visual_mesh = mesh_number;
	}
	if(vertex_offset != total_vertices) {
		warning_paren(r, "Object total meshes doesn't add up to subojects " + std::to_string(vertex_offset) + " != " +
			std::to_string(total_vertices) + " (");
	}
	node.meshes.push_back(std::move(mesh));
}

// Reads 8-byte influences and then one pair, first influence and count, per skin vertex. It adds
// these to the mesh that the node currently names as its visual or collision mesh, so that mesh's
// chunk must come earlier in the file.
void parse_xac_skinning(xac_model& model, model_reader& r, model_print_sink& sink) {
	uint8_t h[16] = {};
	if(!r.read_bytes(h, 16)) {
		std::memset(h, 0, sizeof(h));
		int32_t const none = -1;
		std::memcpy(h, &none, 4);
	}
	int32_t const node_index = at<int32_t>(h, 0);
	uint32_t const influence_total = at<uint32_t>(h, 8);
	uint8_t const collision = h[12];
	sink.print("NInfluences=%u\n", influence_total);

	std::vector<xac_influence> influences;
	// The file's count is capped by what the remaining bytes can hold: a claim of 1000000
	// influences with 800 bytes left reserves room for 100.
	influences.reserve(size_t(std::min<uint64_t>(influence_total, r.remaining() / 8)));
	for(uint32_t i = 0; i < influence_total; ++i) {
		uint8_t b[8];
		if(!r.read_bytes(b, 8))
			break;
		influences.push_back(xac_influence{ at<float>(b, 0), int32_t(at<int16_t>(b, 4)) });
	}
	// The node count is clamped before the cast so that it cannot turn negative. An index of -1,
	// also set when the header could not be read, passes this test and gets its own message below.
	if(node_index >= int32_t(std::min<size_t>(model.nodes.size(), INT32_MAX))) {
		error_paren(r, "Referencing a node in bone data which is OOB (");
		return;
	}
	if(node_index < 0) {
		error_paren(r, "Bone with no associated node (");
		return;
	}
	auto& node = model.nodes[size_t(node_index)];
	// Both indices start at -1, so a skinning without a matching mesh is caught here and reported
	// under the node's name.
	int32_t const mesh_number = collision != 0 ? node.collision_mesh : node.visual_mesh;
	if(mesh_number < 0) {
		r.errors->error(collision != 0 ? collision_undefined : visual_undefined, node.name, 0);
		return;
	}
	auto& mesh = node.meshes[size_t(mesh_number)];
	mesh.influences.insert(mesh.influences.end(), influences.begin(), influences.end());
	// One range per skin vertex, as many as the chunk holds: the tables never outgrow the file.
	size_t const ranges = size_t(std::min<uint64_t>(mesh.skin_vertices, r.remaining() / 8));
	if(mesh.first_influence.size() < ranges) {
		mesh.first_influence.resize(ranges, 0);
		mesh.influence_count.resize(ranges, 0);
	}
	for(size_t i = 0; i < ranges; ++i) {
		uint8_t b[8];
		if(!r.read_bytes(b, 8))
			break;
		mesh.first_influence[i] = at<uint32_t>(b, 0);
		mesh.influence_count[i] = at<uint32_t>(b, 4);
	}
}

void parse_xac(xac_model& model, uint8_t const* begin, uint8_t const* end, parsers::error_handler& err, model_print_sink& sink) {
	model_reader r{ begin, uint64_t(end - begin), 0, uint64_t(end - begin), &err, 0 };
	auto const header = read_file_header(r);
	if(std::memcmp(header.identifier, "XAC ", 4) != 0) {
		err.error(then_file_line, "Invalid XAC identifier on ", 0);
		return;
	}
	// The printed size leaves out the file header already read: a file of 1008 bytes shows 1000.
	sink.print("XacFile-> version %u.%u, totalSize=%u\n", unsigned(header.major), unsigned(header.minor), uint32_t(r.size - r.position));
	// Each pass uses up at least the 12 bytes of a chunk header and the position never moves back
	// before them, so the loop ends for any input, even for chunks of length 0.
	while(r.position < r.size) {
		// The previous chunk may have lowered end, so it is raised again before the next header,
		// which lies outside that chunk.
		r.end = r.size;
		chunk_header h;
		if(!read_chunk_header(r, h))
			break; // fewer than 12 bytes left: the overflow line says so
		sink.print(">>> Id=%u,ChunkVersion=%u(Len=%u)\n", h.id, h.version, h.length);
		model.skip_chunk_length_check = false;
		uint64_t const declared_end = r.position + h.length;
		r.end = chunk_limit(r, declared_end);
		// Reads nothing, so the position stays at the start of the chunk's data. check_chunk_end
		// then reports the full length as the difference and moves past the chunk.
		auto version_error = [&]() {
			if(h.id == 2)
				error_paren(r, "Unsupported version (");
			else
				error_line(r, "unsupported version ");
		};
		switch(h.id) {
		case 1:
			if(h.version == 1)
				parse_xac_mesh(model, r, sink);
			else
				version_error();
			break;
		case 2:
			if(h.version == 3)
				parse_xac_skinning(model, r, sink);
			else
				version_error();
			break;
		case 3:
			if(h.version == 2) {
				// Its reader is not held to the chunk's length: it reads on from where it starts.
				r.end = r.size;
				parse_xac_material(model, r, sink);
			} else {
				version_error();
			}
			break;
		case 7:
			if(h.version == 2) {
				uint8_t skipped[16];
				r.read_bytes(skipped, 16);
				static constexpr char const* labels[] = { "program-name=", "workspace-folder-name=", "edition-or-creation-date=",
					"name-of-the-model=" };
				for(auto label : labels) {
					auto const text = skip_text(r);
					sink.write(label);
					sink.write(text);
					sink.write("\n");
				}
			} else {
				version_error();
			}
			break;
		case 11:
			if(h.version == 1)
				parse_xac_nodes(model, r, sink);
			else
				version_error();
			break;
		case 13:
			if(h.version == 1) {
				uint8_t b[12] = {};
				if(!r.read_bytes(b, 12))
					std::memset(b, 0, sizeof(b));
				// parse_xac_material compares its running count with this number. If the read
				// fails, both counts become 0.
				model.num_standard_materials = at<uint32_t>(b, 4);
				model.num_fx_materials = at<uint32_t>(b, 8);
				sink.print("NumStd=%u,NumFx=%u\n", model.num_standard_materials, model.num_fx_materials);
			} else {
				version_error();
			}
			break;
		default:
			// The position is beyond the chunk header here, so declared_end - length is the offset
			// where the data starts. The continue below goes on with the outer loop, as the
			// position is already on the declared end.
			report_unknown_chunk(r, sink, h.id, h.length, declared_end - h.length);
			r.position = declared_end;
			continue;
		}
		if(!model.skip_chunk_length_check)
			check_chunk_end(r, h.id, declared_end);
	}

	for(auto const& node : model.nodes) {
		sink.write("Node: ");
		sink.write(node.name);
		sink.print("\n* Meshes: %zu\n", node.meshes.size());
		for(auto const& mesh : node.meshes) {
			sink.print("\tMesh\n\t* vertices: %zu\n\t* normals: %zu\n\t* texcoords: %zu\n", mesh.positions.size(), mesh.normals.size(),
				mesh.texture_coordinates.size());
		}
	}
	print_reports(sink, err);
}

// Reads tracks one after another: a fixed part, a name, then four key lists whose lengths stand in
// the fixed part. anim.compressed_rotations must be set by then; without an earlier chunk 201 it
// is false and rotations are read as four floats.
void parse_xsm_bones(xsm_animation& anim, model_reader& r, model_print_sink&) {
	uint32_t const track_count = read_xac_u32(r);
	bool const c = anim.compressed_rotations;
	size_t const rotation_size = c ? 8 : 16;
	// Compressed components are 16-bit integers scaled by 32767, so 32767 becomes 1.0 and -32768
	// falls slightly below -1. Negating y and z is the quaternion form of the mirroring that
	// negate_x does for positions.
	auto rotation_at = [c](uint8_t const* b) {
		glm::vec4 q(0.0f);
		for(int i = 0; i < 4; ++i)
			q[i] = c ? float(at<int16_t>(b, size_t(i) * 2)) / 32767.0f : at<float>(b, size_t(i) * 4);
		return glm::vec4(q.x, -q.y, -q.z, q.w);
	};
	for(uint32_t t = 0; t < track_count; ++t) {
		uint64_t const failed_before = r.failed_reads;
		xsm_bone_track track;
		// The fixed part: four rotations, four vectors, four key counts and one f32.
		uint8_t b[4 * 16 + 48 + 20];
		// The buffer is sized for full rotations, 64 + 48 + 20 = 132 bytes; with compressed ones
		// only 32 + 48 + 20 = 100 are read.
		if(!r.read_bytes(b, 4 * rotation_size + 48 + 20))
			break;
		for(size_t k = 0; k < 4; ++k)
			track.rotations[k] = rotation_at(b + k * rotation_size);
		uint8_t const* v = b + 4 * rotation_size;
		for(size_t k = 0; k < 4; ++k) {
			glm::vec3 const value(at<float>(v, k * 12), at<float>(v, k * 12 + 4), at<float>(v, k * 12 + 8));
			// Vectors 0 and 2 are mirrored and 1 and 3 are kept as stored, in the same way that
			// position keys are mirrored below and scale keys are not.
			track.vectors[k] = (k % 2 == 0) ? negate_x(value) : value;
		}
		uint8_t const* n = v + 48;
		uint32_t const position_keys = at<uint32_t>(n, 0);
		uint32_t const rotation_keys = at<uint32_t>(n, 4);
		uint32_t const scale_keys = at<uint32_t>(n, 8);
		uint32_t const scale_rotation_keys = at<uint32_t>(n, 12);
		track.single_value = at<float>(n, 16);
		read_xac_string(track.name, r);
		uint8_t key[20];
		// failed_reads is tested before each read, so after one failure the remaining key loops do
		// nothing and only one overflow line appears. A vector key takes 16 bytes, a rotation key
		// 20, or 12 when compressed.
		for(uint32_t k = 0; k < position_keys && r.failed_reads == failed_before && r.read_bytes(key, 16); ++k)
			track.position_keys.push_back(xsm_vector_key{ glm::vec3(-at<float>(key, 0), at<float>(key, 4), at<float>(key, 8)), at<float>(key, 12) });
		for(uint32_t k = 0; k < rotation_keys && r.failed_reads == failed_before && r.read_bytes(key, rotation_size + 4); ++k)
			track.rotation_keys.push_back(xsm_rotation_key{ rotation_at(key), at<float>(key, rotation_size) });
		for(uint32_t k = 0; k < scale_keys && r.failed_reads == failed_before && r.read_bytes(key, 16); ++k)
			track.scale_keys.push_back(xsm_vector_key{ glm::vec3(at<float>(key, 0), at<float>(key, 4), at<float>(key, 8)), at<float>(key, 12) });
		for(uint32_t k = 0; k < scale_rotation_keys && r.failed_reads == failed_before && r.read_bytes(key, rotation_size + 4); ++k)
			track.scale_rotation_keys.push_back(xsm_rotation_key{ rotation_at(key), at<float>(key, rotation_size) });
		// A track with a missing part is dropped whole, so stored tracks have all the keys their
		// counts announced.
		if(r.failed_reads != failed_before)
			break;
		anim.tracks.push_back(std::move(track));
	}
}

// Follows the same chunk loop as parse_xac, but holds every chunk to its declared length, with no
// exemption.
void parse_xsm(xsm_animation& anim, uint8_t const* begin, uint8_t const* end, parsers::error_handler& err, model_print_sink& sink) {
	model_reader r{ begin, uint64_t(end - begin), 0, uint64_t(end - begin), &err, 0 };
	auto const header = read_file_header(r);
	if(std::memcmp(header.identifier, "XSM ", 4) != 0) {
		err.error(then_file_line, "Invalid XSM identifier on ", 0);
		return;
	}
	sink.print("XsmFile-> version %u.%u, totalSize=%u\n", unsigned(header.major), unsigned(header.minor), uint32_t(r.size - r.position));
	while(r.position < r.size) {
		r.end = r.size;
		chunk_header h;
		if(!read_chunk_header(r, h))
			break;
		sink.print(">>> Id=%u,ChunkVersion=%u(Len=%u)\n", h.id, h.version, h.length);
		uint64_t const declared_end = r.position + h.length;
		r.end = chunk_limit(r, declared_end);
		// Only the low byte of the id is compared, so 202 and 458 (256 + 202) both count as bone
		// chunks.
		if((h.id & 0xFF) == 202) {
			if(h.version == 1)
				parse_xsm_bones(anim, r, sink);
			else
				error_line(r, "unsupported version ");
		} else if(h.id == 201) {
			// These values are not kept, but they must be read to bring the position to the 16-bit
			// flag, 14 bytes into the chunk.
			read_xac_f32(r);
			read_xac_f32(r);
			read_xac_u32(r);
			read_xac_u8(r);
			read_xac_u8(r);
			// Zero means compressed. A flag that cannot be read also yields 0 and so selects the
			// compressed form.
			anim.compressed_rotations = read_xac_u16(r) == 0;
			for(int i = 0; i < 4; ++i)
				skip_text(r);
		} else {
			report_unknown_chunk(r, sink, h.id, h.length, declared_end - h.length);
			r.position = declared_end;
		}
		check_chunk_end(r, h.id, declared_end);
	}
	print_reports(sink, err);
}

// A root is counted twice, once in roots and once in nodes. Only the meshes under nodes are
// walked, since the copies in roots have none.
uint64_t record_count(xac_model const& model) {
	uint64_t n = model.roots.size() + model.nodes.size() + model.materials.size();
	for(auto const& m : model.materials)
		n += m.layers.size();
	for(auto const& node : model.nodes) {
		n += node.meshes.size();
		for(auto const& mesh : node.meshes) {
			n += mesh.weights.size() + mesh.positions.size() + mesh.normals.size() + mesh.texture_coordinates.size() +
				mesh.influences.size() + mesh.submeshes.size() + mesh.influence_ranges.size() + mesh.first_influence.size() +
				mesh.influence_count.size();
			for(auto const& s : mesh.submeshes)
				n += s.indices.size() + s.bones.size();
		}
	}
	return n;
}

// Counts tracks and their keys; the fixed rotations and vectors inside a track are not list
// entries and are left out.
uint64_t record_count(xsm_animation const& anim) {
	uint64_t n = anim.tracks.size();
	for(auto const& t : anim.tracks)
		n += t.position_keys.size() + t.scale_keys.size() + t.rotation_keys.size() + t.scale_rotation_keys.size();
	return n;
}

} // namespace map
