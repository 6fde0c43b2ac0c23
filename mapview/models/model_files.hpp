// Readers of the actor (.xac) and motion (.xsm) model files. Every value is read through one
// bounds-checked reader that never touches a byte outside the file; a read that does not fit is
// reported in the file's error collector and yields a default, so a damaged file still gives a
// (partly empty) model. Nothing is thrown and no status is returned: the texts reach the player
// through the readers' final prints, which go to one print sink.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "parsing/text/error_handler.hpp"

namespace map {

// Where the readers' traces (chunks, nodes, counts, then the file's reports) go: standard output
// (a developer's look at one file), a text (tests), or nowhere (the program, fuzzing, benchmarks).
class model_print_sink {
public:
	enum class target : uint8_t { standard_output, memory, silent };

	explicit model_print_sink(target t = target::standard_output) : where(t) { }

	void write(std::string_view bytes);
	// printf-style, for numbers only; strings go through write so that they print by length.
	[[gnu::format(printf, 2, 3)]] void print(char const* format, ...);

	std::string const& text() const noexcept {
		return memory;
	}

private:
	target where;
	std::string memory;
};

// The bytes of one file and a read position in them. Positions are offsets from the start of the
// file (64-bit, so that they can never wrap); `end` is where reads of the current piece must stop
// (the end of the file, or of the chunk being read). Every failed read is counted.
struct model_reader {
	uint8_t const* bytes = nullptr;
	uint64_t size = 0; // of the whole file
	uint64_t position = 0;
	uint64_t end = 0; // <= size
	parsers::error_handler* errors = nullptr;
	uint64_t failed_reads = 0;

	uint64_t remaining() const noexcept {
		return position < end ? end - position : 0;
	}
	// Copies n bytes into out and advances; else one overflow line, the position unchanged, false.
	bool read_bytes(void* out, uint64_t n);
};

// The value readers of the two formats, one per value kind; each yields its kind's default when it
// does not fit.
uint8_t read_xac_u8(model_reader& r);
uint16_t read_xac_u16(model_reader& r);
uint32_t read_xac_u32(model_reader& r);
float read_xac_f32(model_reader& r);
// A u32 length and that many bytes. A length of 65535 or more is refused ("Invalid string size")
// and the position jumps past it; bytes running past the end give an overflow line, an empty text
// and the position at the end.
void read_xac_string(std::string& out, model_reader& r);

struct xac_material_layer {
	std::string name;
	std::array<float, 6> values = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
	uint16_t unknown = 0xFFFF;
	uint8_t map_type = 0;
};

struct xac_material {
	std::string name;
	std::vector<xac_material_layer> layers;
	std::array<float, 16> colors = {};
	std::array<float, 4> factors = { 1.0f, 1.0f, 1.0f, 1.0f };
	uint8_t first_byte = 0;
	uint8_t second_byte = 0;
};

struct xac_influence {
	float weight = 0.0f;
	int32_t node_index = -1;
};

struct xac_submesh {
	std::vector<uint32_t> indices;
	std::vector<uint32_t> bones;
	uint32_t material_index = 0;
	uint32_t vertex_count = 0;
	uint32_t vertex_offset = 0; // sum of the vertex counts of the submeshes before it
};

struct xac_mesh {
	std::vector<glm::vec4> weights;
	std::vector<glm::vec3> positions; // x negated
	std::vector<glm::vec3> normals;   // x negated
	std::vector<glm::vec2> texture_coordinates;
	std::vector<xac_influence> influences;
	std::vector<xac_submesh> submeshes;
	std::vector<uint32_t> influence_ranges; // per vertex: its skin vertex
	// Per skin vertex, filled by the skinning: entries past the end of these lists (a skinning that
	// is missing or cut short) have no influences.
	std::vector<uint32_t> first_influence;
	std::vector<uint32_t> influence_count;
	uint32_t skin_vertices = 0; // as the mesh header gives it
};

struct xac_node {
	std::string name;
	std::vector<xac_mesh> meshes;
	glm::vec4 rotation = {};
	glm::vec4 second_rotation = {};
	glm::vec3 position = {}; // x negated
	glm::vec3 scale = {};
	std::array<float, 16> transform = {};
	int32_t parent = -1;
	int32_t collision_mesh = -1;
	int32_t visual_mesh = -1;
};

struct xac_model {
	std::vector<xac_node> roots; // copies taken when read: they never get meshes
	std::vector<xac_node> nodes;
	std::vector<xac_material> materials;
	uint32_t num_standard_materials = 0;
	uint32_t num_fx_materials = 0;
	bool skip_chunk_length_check = false;
};

struct xsm_vector_key {
	glm::vec3 value = {};
	float time = 0.0f;
};
struct xsm_rotation_key {
	glm::vec4 rotation = {}; // x, y, z, w
	float time = 0.0f;
};

struct xsm_bone_track {
	std::string name;
	std::array<glm::vec4, 4> rotations = {};
	std::array<glm::vec3, 4> vectors = {};
	std::vector<xsm_vector_key> position_keys;
	std::vector<xsm_vector_key> scale_keys;
	std::vector<xsm_rotation_key> rotation_keys;
	std::vector<xsm_rotation_key> scale_rotation_keys;
	float single_value = 0.0f;
};

struct xsm_animation {
	std::vector<xsm_bone_track> tracks;
	bool compressed_rotations = false;
};

// Reads a whole actor file into model (made empty by the caller), reporting to err and printing
// to sink; err's file_name names the file in the texts.
void parse_xac(xac_model& model, uint8_t const* begin, uint8_t const* end, parsers::error_handler& err, model_print_sink& sink);
// Reads a whole motion file into anim (made empty by the caller).
void parse_xsm(xsm_animation& anim, uint8_t const* begin, uint8_t const* end, parsers::error_handler& err, model_print_sink& sink);

// The chunk readers, each reading from r.position up to r.end.
void parse_xac_nodes(xac_model& model, model_reader& r, model_print_sink& sink);
void parse_xac_material(xac_model& model, model_reader& r, model_print_sink& sink);
void parse_xac_mesh(xac_model& model, model_reader& r, model_print_sink& sink);
void parse_xac_skinning(xac_model& model, model_reader& r, model_print_sink& sink);
void parse_xsm_bones(xsm_animation& anim, model_reader& r, model_print_sink& sink);

// The number of list entries a model or a motion holds (nodes, meshes, values, keys...), the
// measure that a file's size bounds.
uint64_t record_count(xac_model const& model);
uint64_t record_count(xsm_animation const& anim);

} // namespace map
