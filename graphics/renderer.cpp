// The renderer's core: programs, the interface's buffers and textures, multisampling and release.
#include "graphics/renderer.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/text_drawing.hpp"
#include "graphics/textures.hpp"
#include "text/fonts.hpp"
#include "platform/message_box.hpp"

namespace ogl {

// The order of the entries is the contract with quad_buffer_index: its result selects the entry
// here and the GL buffer made from it. Entry 5, for instance, is rotation 8, not flipped, right to
// left. 65535 stands for 1.0, because the vertex format reads the 16-bit values as normalised.
std::array<quad_vertices, quad_buffer_count> const& quad_vertex_tables() {
	constexpr uint16_t o = 0;
	constexpr uint16_t l = 65535;
	// Each vertex: corner x, y, then texture u, v.
	static constexpr std::array<quad_vertices, quad_buffer_count> tables = { {
		{ { { o, o, o, o }, { o, l, o, l }, { l, l, l, l }, { l, o, l, o } } }, // 0
		{ { { o, o, l, o }, { o, l, l, l }, { l, l, o, l }, { l, o, o, o } } }, // 0, right to left
		{ { { o, o, o, l }, { o, l, o, o }, { l, l, l, o }, { l, o, l, l } } }, // 0, flipped
		{ { { o, o, l, l }, { o, l, l, o }, { l, l, o, o }, { l, o, o, l } } }, // 0, flipped, right to left
		{ { { o, o, l, o }, { o, l, o, o }, { l, l, o, l }, { l, o, l, l } } }, // 8
		{ { { o, o, o, o }, { o, l, l, o }, { l, l, l, l }, { l, o, o, l } } }, // 8, right to left
		{ { { o, o, l, l }, { o, l, o, l }, { l, l, o, o }, { l, o, l, o } } }, // 8, flipped
		{ { { o, o, o, l }, { o, l, l, l }, { l, l, l, o }, { l, o, o, o } } }, // 8, flipped, right to left
		{ { { o, o, o, l }, { o, l, l, l }, { l, l, l, o }, { l, o, o, o } } }, // 16
		{ { { o, l, l, o }, { o, o, o, o }, { l, o, o, l }, { l, l, l, l } } }, // 16, right to left
		{ { { o, o, o, o }, { o, l, l, o }, { l, l, l, l }, { l, o, o, l } } }, // 16, flipped
		{ { { o, o, l, o }, { o, l, o, o }, { l, l, o, l }, { l, o, l, l } } }, // 16, flipped, right to left
	} };
	return tables;
}

// Four entries per rotation, with flipped adding 2 and right to left adding 1: rotation 8, flipped
// and right to left gives 4 + 2 + 1 = 7. Any other rotation gives -1, which must be tested before
// it is used as an index.
int quad_buffer_index(uint8_t rotation, bool flipped, bool right_to_left) {
	int base = 0;
	switch(rotation) {
	case 0:
		base = 0;
		break;
	case 8:
		base = 4;
		break;
	case 16:
		base = 8;
		break;
	default:
		return -1;
	}
	return base + (flipped ? 2 : 0) + (right_to_left ? 1 : 0);
}

// The texture corners of one cell in an 8 x 8 page, counted row by row. Cell 10 is column 2, row
// 1: u runs from 0.25 to 0.375 and v from 0.125 to 0.25, stored as 16383 to 24575 and 8191 to
// 16383. Cells past 63 wrap round to the first row.
quad_vertices glyph_cell_vertices(int cell) {
	float const left = float(cell % 8) * 0.125f;
	float const top = float((cell / 8) % 8) * 0.125f;
	// The cast cuts the fraction off. The largest input is 0.875 + 0.125 = 1.0, which gives
	// exactly 65535 and so still fits 16 bits.
	auto stored = [](float v) { return uint16_t(v * 65535.0f); };
	uint16_t const l = stored(left);
	uint16_t const t = stored(top);
	uint16_t const r = stored(left + 0.125f);
	uint16_t const b = stored(top + 0.125f);
	return { { { 0, 0, l, t }, { 0, 65535, l, b }, { 65535, 65535, r, b }, { 65535, 0, r, t } } };
}

// An unknown projection gives no text, and create_program then fails instead of linking without
// one of its vertex shaders.
std::optional<std::string_view> projection_text(int projection) {
	switch(projection) {
	case projection::globe:
		return globe_text;
	case projection::flat:
		return flat_text;
	case projection::perspective:
		return perspective_text;
	default:
		return std::nullopt;
	}
}

std::string_view gl_error_name(uint32_t code) {
	switch(code) {
	case GL_NO_ERROR:
		return "GL_NO_ERROR";
	case GL_INVALID_ENUM:
		return "GL_INVALID_ENUM";
	case GL_INVALID_VALUE:
		return "GL_INVALID_VALUE";
	case GL_INVALID_OPERATION:
		return "GL_INVALID_OPERATION";
	case GL_STACK_OVERFLOW:
		return "GL_STACK_OVERFLOW";
	case GL_STACK_UNDERFLOW:
		return "GL_STACK_UNDERFLOW";
	case GL_OUT_OF_MEMORY:
		return "GL_OUT_OF_MEMORY";
	case GL_INVALID_FRAMEBUFFER_OPERATION:
		return "GL_INVALID_FRAMEBUFFER_OPERATION";
	default:
		return "Unknown";
	}
}

std::string_view framebuffer_status_name(uint32_t status) {
	switch(status) {
	case GL_FRAMEBUFFER_UNDEFINED:
		return "GL_FRAMEBUFFER_UNDEFINED";
	case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
		return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
	case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
		return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT ";
	case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
		return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
	case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
		return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
	case GL_FRAMEBUFFER_UNSUPPORTED:
		return "GL_FRAMEBUFFER_UNSUPPORTED";
	case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
		return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
	case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS:
		return "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS";
	default:
		return "???";
	}
}

// glGetError also clears the flag it returns, so the message takes one pending error away from
// later checks. A shader that merely fails to compile raises no GL error, and the last line then
// reads GL_NO_ERROR.
void report_gl_errors(std::string_view message) {
	std::string text = "OpenGL error:";
	text += message;
	text += '\n';
	text += gl_error_name(glGetError());
	window::emit_error_message(text, false);
}

void report_missing_shader(std::string_view path) {
	std::string text = "Shader file assets/";
	text += path;
	text += " could not be opened";
	window::emit_error_message(text, false);
}

namespace {

// Discards the errors of an attempt that was allowed to fail, so that a later report_gl_errors
// does not blame them on another call.
void drain_gl_errors() {
	// Bounded: a lost context may report an error on every call.
	for(int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) { }
}

// GL's log length counts the terminating zero while the written count does not, so the final
// resize drops that zero from the string. A shader without a log gives an empty string.
std::string shader_log(GLuint shader) {
	GLint length = 0;
	glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
	std::string log(size_t(length > 0 ? length : 0), '\0');
	if(length > 0) {
		GLsizei written = 0;
		glGetShaderInfoLog(shader, length, &written, log.data());
		log.resize(size_t(written));
	}
	return log;
}

std::string program_log(GLuint program) {
	GLint length = 0;
	glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
	std::string log(size_t(length > 0 ? length : 0), '\0');
	if(length > 0) {
		GLsizei written = 0;
		glGetProgramInfoLog(program, length, &written, log.data());
		log.resize(size_t(written));
	}
	return log;
}

// The view holds a pointer and a length and copies nothing, so the file has to stay open until the
// text has been compiled. The callers keep it in a local variable for that reason.
std::string_view text_of(fs::file const& f) {
	auto const c = f.contents();
	return std::string_view(c.data, size_t(c.file_size));
}

} // namespace

// Returns a shader the caller must delete, or 0 after reporting the reason. On failure nothing is
// left behind in GL.
uint32_t compile_shader(std::string_view source, uint32_t type) {
	// A length GL cannot take (a replaced asset of gigabytes) is no shader.
	if(source.size() > size_t(std::numeric_limits<GLint>::max())) {
		report_gl_errors("Shader failed to compile:\nthe source is too long");
		return 0;
	}
	GLuint const shader = glCreateShader(type);
	if(shader == 0) {
		report_gl_errors("shader creation failed");
		return 0;
	}
	// Sources are read from files without a terminating zero: each text goes with its length.
	std::array<GLchar const*, 2> const texts = { shader_header.data(), source.data() };
	// The cast of the source length cannot overflow, because longer sources were turned away at
	// the top.
	std::array<GLint, 2> const lengths = { GLint(shader_header.size()), GLint(source.size()) };
	// GL compiles the two strings as one text, the shared header first. A constant put before a
	// source by with_constant therefore comes after the header.
	glShaderSource(shader, 2, texts.data(), lengths.data());
	glCompileShader(shader);
	GLint ok = 0;
	glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
	if(!ok) {
		report_gl_errors("Shader failed to compile:\n" + shader_log(shader));
		glDeleteShader(shader);
		return 0;
	}
	return shader;
}

// Links four shaders: the caller's vertex and fragment texts, the shared gamma text as a second
// fragment shader and the projection's text as a second vertex shader. Returns a program the
// caller owns, or 0 with everything made so far deleted.
uint32_t create_program(std::string_view vertex_source, std::string_view fragment_source, int projection) {
	GLuint const program = glCreateProgram();
	if(program == 0) {
		report_gl_errors("program creation failed");
		return 0;
	}
	// A zero marks a shader not compiled yet, which lets the failure path run from any step and
	// delete just what exists.
	std::array<GLuint, 4> shaders = {}; // vertex, fragment, gamma, projection
	auto fail = [&]() -> uint32_t {
		for(auto s : shaders)
			if(s)
				glDeleteShader(s);
		glDeleteProgram(program);
		return 0;
	};
	if(shaders[0] = compile_shader(vertex_source, GL_VERTEX_SHADER); !shaders[0])
		return fail();
	if(shaders[1] = compile_shader(fragment_source, GL_FRAGMENT_SHADER); !shaders[1])
		return fail();
	if(shaders[2] = compile_shader(gamma_text, GL_FRAGMENT_SHADER); !shaders[2])
		return fail();
	auto const projected = projection_text(projection);
	if(!projected)
		return fail();
	if(shaders[3] = compile_shader(*projected, GL_VERTEX_SHADER); !shaders[3])
		return fail();
	glAttachShader(program, shaders[0]);
	glAttachShader(program, shaders[1]);
	glAttachShader(program, shaders[3]);
	glAttachShader(program, shaders[2]);
	glLinkProgram(program);
	GLint ok = 0;
	glGetProgramiv(program, GL_LINK_STATUS, &ok);
	if(!ok) {
		report_gl_errors("Program failed to link:\n" + program_log(program));
		return fail();
	}
	// The shaders are still attached, so GL merely marks them here and frees them together with
	// the program. After this the program is the one name to keep.
	for(auto s : shaders)
		glDeleteShader(s);
	return program;
}

// The path is given without its leading folder: "shaders/ui_f_shader.glsl" is looked up as
// "assets/shaders/ui_f_shader.glsl". An empty result means that it could not be opened.
std::optional<fs::file> open_program_asset(sys::state& state, std::string_view path) {
	// A game or mod folder's own assets win; the program's assets folder is the lowest root.
	std::string in_roots = "assets/";
	in_roots += path;
	return fs::open_file(fs::root_folder(state.file_roots), in_roots);
}

// Both files are opened before either is reported, so two missing files give two messages. On
// failure the program stays 0 or the uniform locations stay as they were, and the rest of the
// start-up goes on.
void build_ui_program(sys::state& state) {
	auto& d = state.gl_data;
	auto fragment = open_program_asset(state, "shaders/ui_f_shader.glsl");
	auto vertex = open_program_asset(state, "shaders/ui_v_shader.glsl");
	if(!fragment)
		report_missing_shader("shaders/ui_f_shader.glsl");
	if(!vertex)
		report_missing_shader("shaders/ui_v_shader.glsl");
	if(!fragment || !vertex)
		return;
	d.ui_program = create_program(text_of(*vertex), text_of(*fragment), projection::globe);
	if(d.ui_program == 0)
		return;
	// The order must match the ui_uniform constants, which index the stored locations. A name the
	// linked program does not use gets -1, and GL ignores values sent to that location.
	static constexpr std::array<char const*, ui_uniform::count> names = { "texture_sampler",
		"secondary_texture_sampler", "screen_width", "screen_height", "gamma", "d_rect", "subroutines_index",
		"inner_color", "subrect", "border_size" };
	for(int i = 0; i < ui_uniform::count; ++i)
		d.ui_uniforms[size_t(i)] = glGetUniformLocation(d.ui_program, names[size_t(i)]);
}

// Makes one static buffer per quad orientation and per glyph cell, and one vertex array that
// describes their common layout. Drawing can then change shape by binding another buffer to
// binding point 0 without describing the attributes again.
void create_ui_vertex_buffers(sys::state& state) {
	auto& d = state.gl_data;
	auto make_buffer = [](void const* data, GLsizeiptr size) {
		GLuint b = 0;
		glGenBuffers(1, &b);
		glBindBuffer(GL_ARRAY_BUFFER, b);
		glBufferData(GL_ARRAY_BUFFER, size, data, GL_STATIC_DRAW);
		return b;
	};
	auto const quads = quad_vertex_tables();
	// The first buffer is made ahead of the others because the vertex array below is set up with
	// it on binding point 0.
	d.quad_buffers[0] = make_buffer(quads[0].data(), sizeof(quads[0]));

	glGenVertexArrays(1, &d.quad_vertex_array);
	glBindVertexArray(d.quad_vertex_array);
	glBindVertexBuffer(0, d.quad_buffers[0], 0, sizeof(quad_vertex));
	glEnableVertexAttribArray(0);
	glEnableVertexAttribArray(1);
	// Two 16-bit corner coordinates at byte 0 and two texture coordinates at byte 4. GL_TRUE makes
	// GL scale 0..65535 to 0..1, which the tables rely on.
	glVertexAttribFormat(0, 2, GL_UNSIGNED_SHORT, GL_TRUE, 0);
	glVertexAttribFormat(1, 2, GL_UNSIGNED_SHORT, GL_TRUE, 4);
	glVertexAttribBinding(0, 0);
	glVertexAttribBinding(1, 0);
	glBindVertexArray(0);

	for(size_t i = 1; i < quads.size(); ++i)
		d.quad_buffers[i] = make_buffer(quads[i].data(), sizeof(quads[i]));
	for(int i = 0; i < glyph_cell_count; ++i) {
		auto const cell = glyph_cell_vertices(i);
		d.glyph_cell_buffers[size_t(i)] = make_buffer(cell.data(), sizeof(cell));
	}
	glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Gives load_dds_image the shape of a dds_loader by dropping the picture's width and height, which
// the fixed textures do not need.
uint32_t load_dds_texture(char const* data, int64_t size, uint32_t flags) {
	int32_t width = 0;
	int32_t height = 0;
	return load_dds_image(data, size_t(size), width, height, flags);
}

// Fills the fixed texture slots through the given loader; without a loader the slots are left
// alone. A file that cannot be opened leaves 0 in its slot, which release_renderer skips.
void load_fixed_ui_textures(sys::state& state, dds_loader load_dds) {
	auto& d = state.gl_data;
	if(!load_dds)
		return;
	constexpr uint32_t repeat = 4;
	// The opened file is a temporary of the calling expression and is gone after the assignment,
	// so the loader has to be done with the bytes when it returns.
	auto load = [&](std::optional<fs::file> const& f) -> uint32_t {
		if(!f)
			return 0;
		auto const c = f->contents();
		return load_dds(c.data, c.file_size, repeat);
	};
	auto const root = fs::root_folder(state.file_roots);
	d.fixed_textures[fixed_texture::money_icon] = load(fs::open_file(root, "gfx/interface/icon_money_big.dds"));
	d.fixed_textures[fixed_texture::cross] = load(open_program_asset(state, "trigger_not.dds"));
	d.fixed_textures[fixed_texture::colour_blind_cross] = load(open_program_asset(state, "trigger_not_cb.dds"));
	d.fixed_textures[fixed_texture::check_mark] = load(open_program_asset(state, "trigger_yes.dds"));
	d.fixed_textures[fixed_texture::navy_icon] =
			load(fs::open_file(root, "gfx/interface/politics_foreign_naval_units.dds"));
	d.fixed_textures[fixed_texture::army_icon] = load(fs::open_file(root, "gfx/interface/topbar_army.dds"));
}

// Runs once the GL context is current. The packing rules come first because they apply to every
// upload that follows, and the texture tables are rebuilt before the map loader runs.
void init_renderer(sys::state& state) {
	// Rows of any width are packed tightly, for every upload and read-back of the run.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	// Values that are not interpolated come from a primitive's first vertex instead of GL's
	// default, the last. Shaders with flat inputs depend on this for their vertex order.
	glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
	glEnable(GL_LINE_SMOOTH);
	build_ui_program(state);
	create_ui_vertex_buffers(state);
	rebuild_texture_tables(state);
	if(state.gl_data.load_map)
		state.gl_data.load_map(state);
	load_fixed_ui_textures(state, load_dds_texture);
	// Glyph tiles and bitmap sheets kept on the CPU so far are uploaded now, later ones as they come.
	text::install_texture_sink(state, gl_text_sink());
	// A starting size. create_msaa_buffers deletes the previous target before it makes a new one,
	// so another size needs no more than another call.
	create_msaa_buffers(state, 1024, 768);
}

namespace {

// The blur's rows, kept for the pass over its columns, and the program of both passes for one reach
// (none when the driver refuses the target or the program does not build: the blur then reads its
// whole kernel at once). Made by the first blurred pass of a multisampled target (a map drawn without
// the blur needs none), its program again when the radius reaches another number of taps, and
// deleted with the target, for the one context.
struct blur_target {
	uint32_t framebuffer = 0;
	uint32_t texture = 0;
	uint32_t program = 0;
	int32_t step_uniform = -1;
	int32_t weights_uniform = -1;
	// The taps on each side that the program was compiled for; a different reach needs a new
	// program, while new weights do not.
	int reach = 0;
	// Set even when the attempt fails, so a driver that refuses is not asked again in each frame.
	// Deleting the target clears it and allows a new attempt.
	bool tried = false;
};
blur_target blur;

// The program that resolves the multisampled layer over the surface drawn once a pixel, for the
// target's sample count. Made by the first layered pass of a multisampled target, deleted with it.
struct layer_resolve {
	uint32_t program = 0;
	bool tried = false;
};
layer_resolve layer;

// A framebuffer (left bound) with one RGBA8 colour texture of the size, clamped to the edge and
// filtered as asked; returns the framebuffer's status.
GLenum make_colour_target(uint32_t& framebuffer, uint32_t& texture, int32_t width, int32_t height, GLint filter) {
	// Both names are written to the caller's variables even when the status is a failure, so the
	// caller has to delete them in either case.
	glGenFramebuffers(1, &framebuffer);
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glBindTexture(GL_TEXTURE_2D, 0);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
	return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

// Twice the radius rounded up, at most 8, as the whole kernel's shader reaches.
int blur_reach(float radius) {
	// Radius 1.3 gives ceil(2.6) = 3 and radius 5 gives 8. The limit is applied before the
	// conversion to int, so a huge radius cannot overflow; zero, negative and NaN radii give 0.
	return radius > 0.0f ? int(std::min(std::ceil(radius * 2.0f), 8.0f)) : 0;
}

// The weights of a row of the kernel by distance from its centre, normalised over the row.
std::array<float, 9> blur_weights(float radius) {
	// Nine entries hold the centre and the largest reach of 8; entries past the reach stay 0. The
	// radius serves as the Gaussian's sigma.
	std::array<float, 9> w = {};
	// Written as a negation so that NaN is caught too. It also keeps the division by the squared
	// radius below away from zero.
	if(!(radius > 0.0f))
		return w;
	int const reach = blur_reach(radius);
	float const two_sigma_squared = 2.0f * radius * radius;
	float line = 0.0f;
	for(int i = 0; i <= reach; ++i) {
		float const d = float(i);
		w[size_t(i)] = std::exp(-d * d / two_sigma_squared);
		// Each distance but 0 occurs on both sides of the centre and counts twice. For radius 1
		// the sum is 1 + 2 x 0.607 + 2 x 0.135 = 2.484, and the weights become about 0.403, 0.244
		// and 0.054. The row adds up to 1, which keeps the brightness.
		line += i == 0 ? w[0] : 2.0f * w[size_t(i)];
	}
	for(int i = 0; i <= reach; ++i)
		w[size_t(i)] /= line;
	return w;
}

// Resets the whole record, including the mark that an attempt was made. A caller that deletes
// after a failure must set that mark again, or the next frame would repeat the attempt.
void delete_blur_target() {
	if(blur.texture)
		glDeleteTextures(1, &blur.texture);
	if(blur.framebuffer)
		glDeleteFramebuffers(1, &blur.framebuffer);
	if(blur.program)
		glDeleteProgram(blur.program);
	blur = blur_target{};
}

// The fragment text with a constant defined before it: the shaders' loops over taps or samples run a
// number known when they are compiled, which the software rasteriser unrolls.
std::string with_constant(std::string_view name, int value, std::string_view text) {
	// For example, BLUR_REACH with 3 puts the line "#define BLUR_REACH 3" before the text.
	std::string out = "#define ";
	out += name;
	out += ' ';
	out += std::to_string(value);
	out += '\n';
	out += text;
	return out;
}

// The intermediate target (once) and the program for `reach` taps on each side.
void make_blur_target(sys::state& state, int32_t width, int32_t height, int reach) {
	if(!blur.tried) {
		blur.tried = true;
		// Eight bits a channel as the resolved picture: the columns' pass then reads as fast, and the
		// rounding between the passes moves a channel by at most 1.
		if(make_colour_target(blur.framebuffer, blur.texture, width, height, GL_NEAREST) != GL_FRAMEBUFFER_COMPLETE) {
			delete_blur_target();
			blur.tried = true;
			drain_gl_errors();
			return;
		}
	}
	// From here on the target exists, and this may be a repeat for another reach: the old program
	// goes and the framebuffer and texture are kept.
	if(blur.program)
		glDeleteProgram(blur.program);
	blur.program = 0;
	auto fragment = open_program_asset(state, "shaders/blur_line_f.glsl");
	auto vertex = open_program_asset(state, "shaders/msaa_v_shader.glsl");
	if(fragment && vertex)
		blur.program = create_program(text_of(*vertex), with_constant("BLUR_REACH", reach, text_of(*fragment)), projection::globe);
	// Without a program the target is of no use and is deleted as well. Program 0 together with
	// the attempt mark makes draw_post_process use the single-pass blur from now on.
	if(blur.program == 0) {
		delete_blur_target();
		blur.tried = true;
		drain_gl_errors();
		return;
	}
	blur.reach = reach;
	blur.step_uniform = glGetUniformLocation(blur.program, "blur_step");
	blur.weights_uniform = glGetUniformLocation(blur.program, "blur_weights");
	// glUniform calls act on the program in use, so it is bound first. The sampler's unit stays
	// with the program and need not be set again for each frame.
	glUseProgram(blur.program);
	glUniform1i(glGetUniformLocation(blur.program, "texture_sampler"), 0);
}

// Draws the two triangles of the full-screen buffer. The program, the viewport, the vertex array
// and texture unit 0 must already be set by the caller.
void draw_post_quad(uint32_t framebuffer, uint32_t texture) {
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
	glBindTexture(GL_TEXTURE_2D, texture);
	glDrawArrays(GL_TRIANGLES, 0, 6);
}

void delete_layer_resolve() {
	if(layer.program)
		glDeleteProgram(layer.program);
	layer = layer_resolve{};
}

void make_layer_resolve(sys::state& state) {
	layer.tried = true;
	auto const& d = state.gl_data;
	GLint samples = 0;
	glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, d.msaa_texture);
	// Asks the texture for its count instead of using the setting, because GL may allocate more
	// samples than were requested and the shader's loop has to cover them all.
	glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &samples);
	glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
	auto fragment = open_program_asset(state, "shaders/msaa_layer_f.glsl");
	auto vertex = open_program_asset(state, "shaders/msaa_v_shader.glsl");
	if(samples > 0 && fragment && vertex)
		layer.program =
				create_program(text_of(*vertex), with_constant("SAMPLE_COUNT", samples, text_of(*fragment)), projection::globe);
	if(layer.program == 0) {
		// The deletion clears the attempt mark, hence the line after it, which stops
		// begin_layered_msaa_pass from trying again until the target is remade.
		delete_layer_resolve();
		layer.tried = true;
		drain_gl_errors();
		return;
	}
	glUseProgram(layer.program);
	glUniform1i(glGetUniformLocation(layer.program, "layer_sampler"), 0);
}

// The resolved picture in the post target, blurred by the setting, into the target framebuffer.
void draw_post_process(sys::state& state, uint32_t target_framebuffer, int32_t width, int32_t height, blur_path path) {
	auto const& d = state.gl_data;
	glViewport(0, 0, width, height);
	glActiveTexture(GL_TEXTURE0);
	glBindVertexArray(d.post_vertex_array);
	float const radius = state.user_settings.gaussianblur_level;
	bool const separable = path == blur_path::separable && radius > 0.0f;
	int const reach = blur_reach(radius);
	// Builds on the first blurred frame and when the reach changes, but not after a failure. Going
	// from radius 1.2 to 1.4 keeps reach 3 and its program; 1.6 needs reach 4 and a new one.
	if(separable && (!blur.tried || (blur.program != 0 && blur.reach != reach)))
		make_blur_target(state, d.msaa_width, d.msaa_height, reach);
	if(separable && blur.program != 0) {
		// Computed for each frame, since the radius can change while the reach stays the same.
		auto const weights = blur_weights(radius);
		glUseProgram(blur.program);
		glUniform1fv(blur.weights_uniform, GLsizei(weights.size()), weights.data());
		// The first pass blurs along the rows into the intermediate texture, and the second blurs
		// that along the columns into the target. Two passes of 2 x reach + 1 taps replace a
		// square kernel.
		glUniform2i(blur.step_uniform, 1, 0);
		draw_post_quad(blur.framebuffer, d.post_texture);
		glUniform2i(blur.step_uniform, 0, 1);
		draw_post_quad(target_framebuffer, blur.texture);
	} else {
		glUseProgram(d.post_program);
		glUniform1f(d.post_gaussian_radius, radius);
		draw_post_quad(target_framebuffer, d.post_texture);
	}
	glBindVertexArray(0);
}

} // namespace

// Can be called on a partly built target or twice in a row: each name is tested before it is
// deleted and set to 0 afterwards. create_msaa_buffers uses it both to start afresh and to clean
// up after a refused sample count.
void delete_msaa_buffers(sys::state& state) {
	auto& d = state.gl_data;
	// Whatever the flag says: a refused sample count leaves objects behind before the flag is set.
	d.msaa_enabled = 0;
	auto del_texture = [](uint32_t& t) {
		if(t)
			glDeleteTextures(1, &t);
		t = 0;
	};
	auto del_framebuffer = [](uint32_t& f) {
		if(f)
			glDeleteFramebuffers(1, &f);
		f = 0;
	};
	del_texture(d.post_texture);
	del_framebuffer(d.post_framebuffer);
	// The blur's texture has the target's size and the layer program its sample count, so neither
	// may outlive it.
	delete_blur_target();
	delete_layer_resolve();
	if(d.msaa_depth_stencil)
		glDeleteRenderbuffers(1, &d.msaa_depth_stencil);
	d.msaa_depth_stencil = 0;
	del_texture(d.msaa_texture);
	del_framebuffer(d.msaa_framebuffer);
	if(d.post_buffer)
		glDeleteBuffers(1, &d.post_buffer);
	d.post_buffer = 0;
	if(d.post_vertex_array)
		glDeleteVertexArrays(1, &d.post_vertex_array);
	d.post_vertex_array = 0;
	if(d.post_program)
		glDeleteProgram(d.post_program);
	d.post_program = 0;
	d.post_gaussian_radius = -1;
	d.msaa_width = 0;
	d.msaa_height = 0;
	glDisable(GL_MULTISAMPLE);
}

// Tells whether the blur's program exists at this moment. It is false until a separable blurred
// pass has built it, and again after the target is deleted.
bool separable_blur_available() {
	return blur.program != 0;
}

void create_msaa_buffers(sys::state& state, int32_t width, int32_t height) {
	delete_msaa_buffers(state);
	auto& d = state.gl_data;
	// A reference into the user's settings: each refused count lowers the setting itself. If 8 to
	// 5 are refused and 4 is accepted, the setting is left at 4; if all are refused, it is left at
	// 0.
	auto& samples = state.user_settings.antialias_level;
	// Remembered because building binds other framebuffers, and each way out has to give the
	// caller's back.
	GLint previous_framebuffer = 0;
	glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_framebuffer);
	bool accepted = false;
	while(samples > 0 && width > 0 && height > 0) {
		glEnable(GL_MULTISAMPLE);
		// Two triangles of four floats per vertex, position and then texture coordinate, which
		// gives the stride of 16 bytes and the offset of 8 used below.
		static constexpr std::array<float, 24> full_screen = { -1.0f, 1.0f, 0.0f, 1.0f, -1.0f, -1.0f, 0.0f, 0.0f,
			1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f, 1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f };
		glGenVertexArrays(1, &d.post_vertex_array);
		glBindVertexArray(d.post_vertex_array);
		glGenBuffers(1, &d.post_buffer);
		glBindBuffer(GL_ARRAY_BUFFER, d.post_buffer);
		glBufferData(GL_ARRAY_BUFFER, sizeof(full_screen), full_screen.data(), GL_STATIC_DRAW);
		glEnableVertexAttribArray(0);
		glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
		glEnableVertexAttribArray(1);
		glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void const*>(8));
		glBindVertexArray(0);
		glBindBuffer(GL_ARRAY_BUFFER, 0);

		glGenFramebuffers(1, &d.msaa_framebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, d.msaa_framebuffer);
		glGenTextures(1, &d.msaa_texture);
		glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, d.msaa_texture);
		// GL_TRUE asks for fixed sample locations. A framebuffer that mixes a multisampled texture
		// with a renderbuffer is incomplete without them, or when the sample counts of the two
		// differ.
		glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
		glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
		glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, d.msaa_texture, 0);
		glGenRenderbuffers(1, &d.msaa_depth_stencil);
		glBindRenderbuffer(GL_RENDERBUFFER, d.msaa_depth_stencil);
		glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
		glBindRenderbuffer(GL_RENDERBUFFER, 0);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.msaa_depth_stencil);
		if(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
			accepted = true;
			break;
		}
		--samples;
		// The caller's framebuffer is bound again before the deletion, because deleting the bound
		// one would make GL fall back to framebuffer 0.
		glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous_framebuffer));
		delete_msaa_buffers(state);
		// The refused storage left its error behind; it is not a later call's.
		drain_gl_errors();
	}
	// Reached with antialiasing off, with an empty size or with every count refused. The enabled
	// flag is still 0 from the deletion, so the multisampled passes do nothing.
	if(!accepted) {
		glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous_framebuffer));
		return;
	}

	if(auto const status = make_colour_target(d.post_framebuffer, d.post_texture, width, height, GL_LINEAR);
			status != GL_FRAMEBUFFER_COMPLETE) {
		std::string text = "MSAA post processing framebuffer wasn't completed: ";
		text += framebuffer_status_name(status);
		report_gl_errors(text);
	}
	glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous_framebuffer));

	auto fragment = open_program_asset(state, "shaders/msaa_f_shader.glsl");
	auto vertex = open_program_asset(state, "shaders/msaa_v_shader.glsl");
	if(fragment && vertex) {
		d.post_program = create_program(text_of(*vertex), text_of(*fragment), projection::globe);
		if(d.post_program) {
			d.post_gaussian_radius = glGetUniformLocation(d.post_program, "gaussian_radius");
		}
	} else {
		if(!fragment)
			report_missing_shader("shaders/msaa_f_shader.glsl");
		if(!vertex)
			report_missing_shader("shaders/msaa_v_shader.glsl");
	}
	d.msaa_width = width;
	d.msaa_height = height;
	// Set last, as the begin and finish functions take this flag to mean that the target is there.
	d.msaa_enabled = 1;
}

// When multisampling is off nothing is bound or cleared, and drawing continues into the caller's
// framebuffer. Without depth, the previous depth and stencil values stay in place.
void begin_msaa_pass(sys::state& state, bool depth) {
	auto const& d = state.gl_data;
	if(!d.msaa_enabled)
		return;
	glBindFramebuffer(GL_FRAMEBUFFER, d.msaa_framebuffer);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

// Starts the pass in which the surface is drawn once a pixel into the post target, and
// begin_msaa_layer then starts the multisampled part above it. False means that nothing was bound
// and the caller has to use the plain pass.
bool begin_layered_msaa_pass(sys::state& state) {
	auto const& d = state.gl_data;
	if(!d.msaa_enabled || d.post_framebuffer == 0)
		return false;
	if(!layer.tried)
		make_layer_resolve(state);
	if(layer.program == 0)
		return false;
	glBindFramebuffer(GL_FRAMEBUFFER, d.post_framebuffer);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	return true;
}

// Does not test the enabled flag itself, so it belongs after a begin_layered_msaa_pass that
// returned true. It leaves separate blend factors behind, which finish_layered_msaa_pass puts
// back.
void begin_msaa_layer(sys::state& state, bool depth, bool colour) {
	glBindFramebuffer(GL_FRAMEBUFFER, state.gl_data.msaa_framebuffer);
	// Alpha 0 marks samples that nothing has covered. Red with alpha 0.5 drawn over such a sample
	// leaves (0.5, 0, 0, 0.5), and the same again raises the alpha to 0.75.
	glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
	GLbitfield const clear = (colour ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
	if(clear != 0)
		glClear(clear);
	// Colour as it shows over the surface, premultiplied by its coverage; alpha is that coverage.
	glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void finish_msaa_pass(sys::state& state, uint32_t target_framebuffer, int32_t width, int32_t height, blur_path path) {
	auto const& d = state.gl_data;
	if(!d.msaa_enabled)
		return;
	// The blit averages the samples into the post texture. GL requires equal rectangles when it
	// reads a multisampled framebuffer, so any scaling to the caller's size is left to the quad
	// drawn afterwards.
	glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msaa_framebuffer);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.post_framebuffer);
	glBlitFramebuffer(0, 0, d.msaa_width, d.msaa_height, 0, 0, d.msaa_width, d.msaa_height, GL_COLOR_BUFFER_BIT,
			GL_NEAREST);
	draw_post_process(state, target_framebuffer, width, height, path);
}

void finish_layered_msaa_pass(sys::state& state, uint32_t target_framebuffer, int32_t width, int32_t height,
		blur_path path) {
	auto const& d = state.gl_data;
	if(!d.msaa_enabled || layer.program == 0)
		return;
	// This draw goes into the post target, which has the multisampled size; draw_post_process then
	// sets the caller's size.
	glViewport(0, 0, d.msaa_width, d.msaa_height);
	glBindFramebuffer(GL_FRAMEBUFFER, d.post_framebuffer);
	glUseProgram(layer.program);
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, d.msaa_texture);
	glBindVertexArray(d.post_vertex_array);
	glEnable(GL_BLEND);
	// The layer's colour is already multiplied by its coverage, hence the factor of one. A layer
	// value of 0.5 at coverage 0.5 over a surface of 0.8 gives 0.5 + 0.8 x 0.5 = 0.9. A plain blit
	// would overwrite the surface.
	glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	glDrawArrays(GL_TRIANGLES, 0, 6);
	// The post quad has to replace the target's pixels, so blending is off before it is drawn. The
	// usual blend factors are restored for whatever enables blending next.
	glDisable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
	draw_post_process(state, target_framebuffer, width, height, path);
}

// Zero, negative, infinite and NaN values become 1, so a damaged setting can neither divide the
// screen size by zero nor reach the shader.
float usable_positive(float value) {
	return std::isfinite(value) && value > 0.0f ? value : 1.0f;
}

void begin_interface_pass(sys::state& state, int32_t width, int32_t height) {
	auto const& d = state.gl_data;
	auto const& u = d.ui_uniforms;
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glUseProgram(d.ui_program);
	float const scale = usable_positive(state.user_settings.ui_scale);
	glUniform1i(u[ui_uniform::texture_sampler], 0);
	glUniform1i(u[ui_uniform::secondary_texture_sampler], 1);
	// The shader works in interface pixels: a window 1920 wide at scale 2 is 960 wide to it. The
	// viewport below keeps the real size.
	glUniform1f(u[ui_uniform::screen_width], float(width) / scale);
	glUniform1f(u[ui_uniform::screen_height], float(height) / scale);
	glUniform1f(u[ui_uniform::gamma], usable_positive(state.user_settings.gamma));
	glViewport(0, 0, width, height);
	glDepthRange(-1.0, 1.0);
	glBindVertexArray(d.quad_vertex_array);
	glActiveTexture(GL_TEXTURE0);
}

// Needs the context to be current. The map's resources go first, while the renderer's shared
// objects still exist, and names are reset to 0 as they are deleted.
void release_renderer(sys::state& state) {
	auto& d = state.gl_data;
	if(d.release_map)
		d.release_map(state);
	// The atlas pages, bitmap font sheets and texture slots, while the context is still current.
	text::release_textures(state);
	release_textures(state);
	delete_msaa_buffers(state);
	if(d.ui_program)
		glDeleteProgram(d.ui_program);
	d.ui_program = 0;
	// Old locations must not be used with a later program; GL ignores values sent to -1.
	d.ui_uniforms.fill(-1);
	if(d.quad_vertex_array)
		glDeleteVertexArrays(1, &d.quad_vertex_array);
	d.quad_vertex_array = 0;
	// Takes any array of buffer names, since the quad and glyph cell arrays differ in length.
	auto delete_buffers = [](auto& buffers) {
		for(auto& b : buffers) {
			if(b)
				glDeleteBuffers(1, &b);
			b = 0;
		}
	};
	delete_buffers(d.quad_buffers);
	delete_buffers(d.glyph_cell_buffers);
	for(auto& t : d.fixed_textures) {
		if(t)
			glDeleteTextures(1, &t);
		t = 0;
	}
}

} // namespace ogl
