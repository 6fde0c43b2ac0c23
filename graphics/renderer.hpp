// The renderer's core: shader compilation with the fixed header and the shared texts, the interface
// program and its uniforms, the quad and glyph-cell buffers, the fixed interface textures, the
// multisampled target of the map pass with its post-process, and their release.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/interface/renderer_data.hpp"
#include "platform/file_system.hpp"

namespace sys {
struct state;
}

namespace ogl {

// Prepended to every shader (every line ends with CR LF).
inline constexpr std::string_view shader_header =
	"#version 140\r\n"
	"#extension GL_ARB_explicit_uniform_location : enable\r\n"
	"#extension GL_ARB_explicit_attrib_location : enable\r\n"
	"#extension GL_ARB_shader_subroutine : enable\r\n"
	"#extension GL_ARB_vertex_array_object : enable\r\n"
	"#define M_PI 3.1415926535897932384626433832795\r\n"
	"#define PI 3.1415926535897932384626433832795\r\n";
static_assert(shader_header.size() == 309);

// Linked into every program's fragment stage: gamma_correct.
inline constexpr std::string_view gamma_text =
	"uniform float gamma;\n"
	"vec4 gamma_correct(vec4 colour) {\n"
	"\treturn vec4(pow(colour.rgb, vec3(1.f / gamma)), colour.a);\n"
	"}\n"
	"\n";
static_assert(gamma_text.size() == 118);

// Linked into every program's vertex stage, one by projection: calc_gl_position.
inline constexpr std::string_view globe_text =
	"uniform vec2 offset;\n"
	"uniform mat4 model_proj_view;\n"
	"vec4 globe_coords(vec3 world_pos) {\n"
	"\t\tvec4 new_world_pos = vec4(1.f);\n"
	"\tnew_world_pos.x = cos(world_pos.x * 2.f * PI) * sin(world_pos.y * PI);\n"
	"\tnew_world_pos.y = 2.f * sin(world_pos.x * PI) * cos(world_pos.x * PI) * sin(world_pos.y * PI);\n"
	"\tnew_world_pos.z = cos(world_pos.y * PI);\n"
	"\t\treturn model_proj_view * new_world_pos * (1.f + world_pos.z);\n"
	"}\n"
	"vec4 calc_gl_position(in vec3 world_pos) {\n"
	"\treturn globe_coords(vec3(world_pos.x, world_pos.z, world_pos.y));\n"
	"}\n";
static_assert(globe_text.size() == 509);

inline constexpr std::string_view flat_text =
	"uniform vec2 offset;\n"
	"uniform mat4 model_proj_view;\n"
	"//Flat coords\n"
	"vec4 flat_coords(vec4 world_pos) {\n"
	"\tworld_pos.x = mod(world_pos.x - offset.x, 1.f);\n"
	"\tvec4 v = model_proj_view * world_pos;\n"
	"\tv.w = v.z + 1.f;\n"
	"\treturn v;\n"
	"}\n"
	"vec4 calc_gl_position(in vec3 world_pos) {\n"
	"\treturn flat_coords(vec4(world_pos.x, world_pos.z, world_pos.y, 1.f));\n"
	"}\n";
static_assert(flat_text.size() == 335);

inline constexpr std::string_view perspective_text =
	"uniform vec2 offset;\n"
	"uniform mat4 model_proj_view;\n"
	"vec4 perspective_coords(vec2 world_pos) {\n"
	"\t\tvec4 new_world_pos = vec4(1.f);\n"
	"\tnew_world_pos.x = cos(world_pos.x * 2.f * PI) * sin(world_pos.y * PI);\n"
	"\tnew_world_pos.y = 2.f * sin(world_pos.x * PI) * cos(world_pos.x * PI) * sin(world_pos.y * PI);\n"
	"\tnew_world_pos.z = cos(world_pos.y * PI);\n"
	"\treturn model_proj_view * new_world_pos;\n"
	"}\n"
	"vec4 calc_gl_position(in vec3 world_pos) {\n"
	"\treturn perspective_coords(vec2(world_pos.x, world_pos.z));\n"
	"}\n";
static_assert(perspective_text.size() == 485);

// Projections of create_program: which text gives calc_gl_position.
namespace projection {
inline constexpr int globe = 0;
inline constexpr int flat = 1;
inline constexpr int perspective = 2;
} // namespace projection

// One vertex of the interface quads: corner in the unit square, then texture coordinate, each
// normalised from 0..65535.
struct quad_vertex {
	uint16_t x = 0;
	uint16_t y = 0;
	uint16_t u = 0;
	uint16_t v = 0;
};
static_assert(sizeof(quad_vertex) == 8);
using quad_vertices = std::array<quad_vertex, 4>; // drawn as a triangle fan

// The twelve quads by rotation (0, 8, 16), flipped and right to left, in buffer order: the plain
// square first.
std::array<quad_vertices, quad_buffer_count> const& quad_vertex_tables();
// The buffer of a rotation, flip and direction, or -1 for a rotation that has none.
int quad_buffer_index(uint8_t rotation, bool flipped, bool right_to_left);
// The quad of cell i of the 8 x 8 glyph atlas grid (0 <= i < 64).
quad_vertices glyph_cell_vertices(int cell);

// The projection's text, or nothing for a value that names none.
std::optional<std::string_view> projection_text(int projection);

// The text of a GL error code ("GL_INVALID_ENUM", ..., "Unknown").
std::string_view gl_error_name(uint32_t code);
// The text of a framebuffer status ("GL_FRAMEBUFFER_UNSUPPORTED", ..., "???").
std::string_view framebuffer_status_name(uint32_t status);

// Shows a problem box: "OpenGL error:" and the message, a line feed and the name of one error code
// read from GL. The program goes on.
void report_gl_errors(std::string_view message);

// "Shader file assets/<path> could not be opened" as a problem, the way report_gl_errors shows one.
void report_missing_shader(std::string_view path);

// A shader of the type with the header before the source, or 0 (reported) when it does not compile.
// The source need not end in a zero byte.
[[nodiscard]] uint32_t compile_shader(std::string_view source, uint32_t type);
// A linked program of the sources and the shared texts (gamma; the projection's), or 0 (reported)
// when a stage does not compile, the projection names no text or the program does not link.
[[nodiscard]] uint32_t create_program(std::string_view vertex_source, std::string_view fragment_source,
		int projection);

// The program's own asset file (a path below "assets", such as "shaders/ui_v_shader.glsl"), through
// the content roots, whose lowest root for "assets" paths is the program's assets folder.
[[nodiscard]] std::optional<fs::file> open_program_asset(sys::state& state, std::string_view path);

// Start-up on the current context: pixel alignment 1, the interface program, the quad and glyph
// buffers, the texture tables, the map's objects, the fixed textures and the multisampled target
// at 1024 x 768 (the first resize rebuilds it at the window's size).
void init_renderer(sys::state& state);
void build_ui_program(sys::state& state);
void create_ui_vertex_buffers(sys::state& state);
// A DDS reader: (data, size, flags) -> GL texture, or 0.
using dds_loader = uint32_t (*)(char const* data, int64_t size, uint32_t flags);
// The DDS reader of the texture side.
uint32_t load_dds_texture(char const* data, int64_t size, uint32_t flags);
// The fixed textures of text icons and the money icon, read with `load_dds` (nothing when null).
void load_fixed_ui_textures(sys::state& state, dds_loader load_dds);

// The multisampled target with as many samples as the setting asks for (0 makes none); a count the
// driver refuses is lowered in the setting until it is accepted or reaches 0. Replaces the target
// made before.
void create_msaa_buffers(sys::state& state, int32_t width, int32_t height);
// Deletes every multisampling object that exists and disables multisampling.
void delete_msaa_buffers(sys::state& state);
// The map pass draws into the multisampled target (cleared to opaque black, and its depth and stencil
// cleared when the pass reads them: `depth`), or into the bound framebuffer while multisampling is off.
void begin_msaa_pass(sys::state& state, bool depth = true);
// How the blur reads: its rows, then its columns through the intermediate target (unless refused),
// or the whole kernel in one pass.
enum class blur_path : uint8_t { separable, whole_kernel };
// Resolves the multisampled target and draws it, blurred by the setting, into the target framebuffer
// (0 the window) of the given size. Nothing while multisampling is off.
void finish_msaa_pass(sys::state& state, uint32_t target_framebuffer, int32_t width, int32_t height,
		blur_path path = blur_path::separable);
// The map pass with its surface drawn once a pixel: begin_layered_msaa_pass binds the resolved
// target, cleared to opaque black, for the surface (false, nothing bound, when multisampling is off
// or the layer's resolve does not build: the pass then draws as begin_msaa_pass). begin_msaa_layer
// then binds the multisampled target cleared to transparent (unless `colour` is false: the caller
// fills it; its depth and stencil as begin_msaa_pass)
// for what has edges, blended so that each
// sample holds its colour premultiplied by its coverage, and finish_layered_msaa_pass resolves that
// layer over the surface and draws the result as finish_msaa_pass does. Where a sample of the layer
// is opaque (a surface edge drawn into it too) the surface under it does not show.
[[nodiscard]] bool begin_layered_msaa_pass(sys::state& state);
void begin_msaa_layer(sys::state& state, bool depth = true, bool colour = true);
void finish_layered_msaa_pass(sys::state& state, uint32_t target_framebuffer, int32_t width, int32_t height,
		blur_path path = blur_path::separable);
// The multisampled target has the blur's intermediate target (made by its first blurred pass): the
// separable path is taken.
bool separable_blur_available();

// A usable gamma or scale: one that is not finite or not above 0 counts as 1.
float usable_positive(float value);

// The frame's interface set-up: blending, the interface program with its per-frame uniforms, the
// viewport of the window's size, the quad vertex array and texture unit 0.
void begin_interface_pass(sys::state& state, int32_t width, int32_t height);

// Deletes everything the renderer made (the map's objects through release_map first, then the atlas
// pages, bitmap font sheets and texture slots); the context must be current.
void release_renderer(sys::state& state);

} // namespace ogl
