// The renderer's core on a real context: the programs build with every projection, a broken shader
// reports its log, the buffers hold the quads, multisampling settles on what the driver gives
// without leaking objects, and the post-process resolves and blurs, through rows and columns as
// through the whole kernel.
#include "graphics/renderer.hpp"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>
#include <memory>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "tests/support/gl_harness.hpp"

namespace renderer_gl_test {

namespace {

// Gives an empty string when the file cannot be opened, so a caller must check for that before
// compiling. The length comes from the file size, so the contents need no terminating zero.
std::string read_asset(char const* name) {
	std::string path = std::string(ENGINE_TEST_ASSETS_DIR) + "/shaders/" + name;
	auto f = fs::file::open_path(path, true);
	if(!f)
		return {};
	auto const c = f->contents();
	return std::string(c.data, size_t(c.file_size));
}

// Names of one kind of GL object that exist among the first few thousand.
template<typename F>
int live_names(F is) {
	int n = 0;
	// Starts at 1 because 0 never names an object. glIs* answers false for a name that was
	// generated but never bound or created, so only real objects count.
	for(GLuint i = 1; i < 4096; ++i)
		n += is(i) ? 1 : 0;
	return n;
}

// A snapshot to compare with another one. The tests look at differences, so objects already alive
// in the context do not disturb them.
struct object_counts {
	int framebuffers = 0;
	int textures = 0;
	int renderbuffers = 0;
	int buffers = 0;
	int programs = 0;
};
object_counts count_objects() {
	return { live_names([](GLuint i) { return glIsFramebuffer(i); }), live_names([](GLuint i) { return glIsTexture(i); }),
		live_names([](GLuint i) { return glIsRenderbuffer(i); }), live_names([](GLuint i) { return glIsBuffer(i); }),
		live_names([](GLuint i) { return glIsProgram(i); }) };
}

// Each test gets a state of its own with the renderer started on it. The assets folder has to be
// set before init_renderer, which loads from it.
class renderer_gl : public ::testing::Test {
protected:
	void SetUp() override {
		GL_TEST_REQUIRE_CONTEXT();
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		ogl::init_renderer(*state);
	}
	void TearDown() override {
		// GoogleTest calls TearDown even when SetUp stopped early, and then no state may exist to
		// release.
		if(state)
			ogl::release_renderer(*state);
	}
	// Null until SetUp has made it. A test that releases the renderer itself either resets this or
	// gets a second release from TearDown, so releasing twice must work.
	std::unique_ptr<sys::state> state;
};

TEST_F(renderer_gl, our_programs_build_with_each_projection_and_a_missing_projection_gives_none) {
	auto const ui_v = read_asset("ui_v_shader.glsl");
	auto const ui_f = read_asset("ui_f_shader.glsl");
	auto const msaa_v = read_asset("msaa_v_shader.glsl");
	auto const msaa_f = read_asset("msaa_f_shader.glsl");
	ASSERT_FALSE(ui_v.empty() || ui_f.empty() || msaa_v.empty() || msaa_f.empty());
	for(int p : { 0, 1, 2 }) {
		for(auto const& [v, f] : { std::pair{ &ui_v, &ui_f }, std::pair{ &msaa_v, &msaa_f } }) {
			// The projection number goes in as a parameter, so the same two sources must build in
			// three variants: 0, 1 and 2. The first value without a projection is 3, tried below.
			GLuint const program = ogl::create_program(*v, *f, p);
			EXPECT_NE(program, 0u) << "projection " << p;
			glDeleteProgram(program);
		}
	}
	// The failure below is expected, so whatever it prints is captured and dropped.
	testing::internal::CaptureStderr();
	EXPECT_EQ(ogl::create_program(ui_v, ui_f, 3), 0u);
	testing::internal::GetCapturedStderr();

	// The interface program found every uniform the primitives set.
	ASSERT_NE(state->gl_data.ui_program, 0u);
	// A uniform location is -1 when the linked program has no active uniform of that name, so a
	// misspelt or optimised-away uniform fails here by its index.
	for(int i = 0; i < ogl::ui_uniform::count; ++i)
		EXPECT_GE(state->gl_data.ui_uniforms[size_t(i)], 0) << "uniform " << i;
	EXPECT_GE(state->gl_data.post_gaussian_radius, 0);
	// A GL error stays recorded until glGetError takes it, so one call at the end covers every GL
	// call since the last query.
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(renderer_gl, a_source_is_read_to_its_length_and_a_broken_one_reports_its_log) {
	// The valid shader is followed in memory by text that does not compile.
	std::string const buffer = "out vec4 c; void main() { c = vec4(1.0); } this is not GLSL";
	// The view ends after the closing brace, 42 characters in, with no terminator there. A compile
	// that read on to the string's end would take in the trailing text and fail.
	std::string_view const valid(buffer.data(), buffer.find(" this"));
	GLuint const shader = ogl::compile_shader(valid, GL_FRAGMENT_SHADER);
	EXPECT_NE(shader, 0u);
	glDeleteShader(shader);

	auto const before = count_objects();
	testing::internal::CaptureStderr();
	EXPECT_EQ(ogl::compile_shader(buffer, GL_FRAGMENT_SHADER), 0u);
	// The vertex source is good and only the fragment source fails, so create_program has to clean
	// up after a half-finished build.
	EXPECT_EQ(ogl::create_program(read_asset("ui_v_shader.glsl"), buffer, 0), 0u);
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("Sorvelin Engine has encountered the following problems\nOpenGL error:Shader failed to compile:\n"),
			std::string::npos)
			<< err;
	// A shader that does not compile raises no GL error, only a failed compile status, so the
	// error name in the report is GL_NO_ERROR.
	EXPECT_NE(err.find("GL_NO_ERROR"), std::string::npos) << err;
	// The failed program and its compiled vertex shader are gone.
	EXPECT_EQ(count_objects().programs, before.programs);
}

TEST_F(renderer_gl, the_quad_buffers_hold_the_quads_and_the_last_glyph_cell_its_corner) {
	auto const& d = state->gl_data;
	auto const& tables = ogl::quad_vertex_tables();
	for(size_t i = 0; i < tables.size(); ++i) {
		ASSERT_NE(d.quad_buffers[i], 0u);
		ogl::quad_vertices got = {};
		// Reads back by buffer name, without binding. The numbers are copied and not computed, so
		// they must match the tables exactly.
		glGetNamedBufferSubData(d.quad_buffers[i], 0, sizeof(got), got.data());
		for(size_t k = 0; k < 4; ++k) {
			EXPECT_EQ(got[k].x, tables[i][k].x) << "quad " << i << " vertex " << k;
			EXPECT_EQ(got[k].y, tables[i][k].y) << "quad " << i << " vertex " << k;
			EXPECT_EQ(got[k].u, tables[i][k].u) << "quad " << i << " vertex " << k;
			EXPECT_EQ(got[k].v, tables[i][k].v) << "quad " << i << " vertex " << k;
		}
	}
	ogl::quad_vertices cell = {};
	glGetNamedBufferSubData(d.glyph_cell_buffers[63], 0, sizeof(cell), cell.data());
	// Each row is x, y, u, v. Cell 63 is the last of an 8 by 8 grid, so its texture coordinates
	// run from 7/8 to 1: 65535 * 7 / 8 is 57343.125, stored as 57343, up to 65535.
	uint16_t const expected[4][4] = { { 0, 0, 57343, 57343 }, { 0, 65535, 57343, 65535 }, { 65535, 65535, 65535, 65535 },
		{ 65535, 0, 65535, 57343 } };
	for(size_t k = 0; k < 4; ++k) {
		EXPECT_EQ(cell[k].x, expected[k][0]);
		EXPECT_EQ(cell[k].y, expected[k][1]);
		EXPECT_EQ(cell[k].u, expected[k][2]);
		EXPECT_EQ(cell[k].v, expected[k][3]);
	}
	// The vertex array reads two normalised 16-bit pairs per 8-byte vertex.
	GLint type = 0, normalised = 0, offset = 0;
	// Attribute 1 is the u, v pair. It starts at byte 4, after the two 16-bit position values, and
	// normalising turns 65535 into 1.0 in the shader.
	glGetVertexArrayIndexediv(d.quad_vertex_array, 1, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
	glGetVertexArrayIndexediv(d.quad_vertex_array, 1, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalised);
	glGetVertexArrayIndexediv(d.quad_vertex_array, 1, GL_VERTEX_ATTRIB_RELATIVE_OFFSET, &offset);
	EXPECT_EQ(type, GL_UNSIGNED_SHORT);
	EXPECT_EQ(normalised, GL_TRUE);
	EXPECT_EQ(offset, 4);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(renderer_gl, a_refused_sample_count_settles_on_the_highest_given_without_leaking) {
	GLint max_samples = 0;
	glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
	ASSERT_GT(max_samples, 0);
	// 8 where the driver gives fewer (4 on the software rasteriser), else one more than it gives.
	int const asked = std::min(std::max(8, max_samples + 1), 255);

	// Start-up may already have made a set, so it is removed first to get a baseline without one.
	ogl::delete_msaa_buffers(*state);
	auto const none = count_objects();
	state->user_settings.antialias_level = uint8_t(asked);
	ogl::create_msaa_buffers(*state, 64, 48);
	// create_msaa_buffers writes the count it settled on back into the setting, so the setting
	// shows what is really in use.
	EXPECT_EQ(state->user_settings.antialias_level, std::min(max_samples, asked));
	EXPECT_EQ(state->gl_data.msaa_enabled, 1);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	auto const made = count_objects();
	// One accepted set: the two framebuffers, two textures, the renderbuffer, the quad and the program.
	EXPECT_EQ(made.framebuffers - none.framebuffers, 2);
	EXPECT_EQ(made.textures - none.textures, 2);
	EXPECT_EQ(made.renderbuffers - none.renderbuffers, 1);
	EXPECT_EQ(made.buffers - none.buffers, 1);
	EXPECT_EQ(made.programs - none.programs, 1);

	// Made again (a resize): the old set is replaced, not added to.
	GLuint const old_framebuffer = state->gl_data.msaa_framebuffer;
	// A different size, so the old storage cannot simply serve again.
	ogl::create_msaa_buffers(*state, 80, 60);
	auto const again = count_objects();
	EXPECT_EQ(again.framebuffers, made.framebuffers);
	EXPECT_EQ(again.textures, made.textures);
	// The driver may hand out a freed name again, so an equal name is accepted. A different one
	// means the old framebuffer must be gone.
	EXPECT_TRUE(old_framebuffer == state->gl_data.msaa_framebuffer || !glIsFramebuffer(old_framebuffer));

	// No samples, or no size, make nothing.
	for(auto [samples, w, h] : { std::tuple{ 0, 64, 48 }, std::tuple{ 4, 0, 48 }, std::tuple{ 4, 64, 0 } }) {
		// The first case starts with the 80x60 set still alive, so it also shows that asking for
		// nothing removes what was there.
		state->user_settings.antialias_level = uint8_t(samples);
		ogl::create_msaa_buffers(*state, w, h);
		EXPECT_EQ(state->gl_data.msaa_enabled, 0) << samples << " " << w << "x" << h;
		auto const after = count_objects();
		EXPECT_EQ(after.framebuffers, none.framebuffers);
		EXPECT_EQ(after.textures, none.textures);
		EXPECT_EQ(after.renderbuffers, none.renderbuffers);
	}
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(renderer_gl, the_map_pass_resolves_into_the_target_and_blurs_by_the_setting) {
	// An even width puts the colour edge exactly between columns 15 and 16.
	constexpr int w = 32, h = 16;
	state->user_settings.antialias_level = 4;
	ogl::create_msaa_buffers(*state, w, h);
	ASSERT_EQ(state->gl_data.msaa_enabled, 1);
	gltest::framebuffer target(w, h);

	auto draw_halves = [&](float radius) {
		state->user_settings.gaussianblur_level = radius;
		ogl::begin_msaa_pass(*state);
		// Left half red, right half blue.
		glEnable(GL_SCISSOR_TEST);
		// glClear obeys the scissor box but not the viewport, so two scissored clears paint the
		// halves without any shader.
		glScissor(0, 0, w / 2, h);
		glClearColor(1, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		glScissor(w / 2, 0, w / 2, h);
		glClearColor(0, 0, 1, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		// The scissor test also cuts blits and draws. Left on, it would limit the resolve to the
		// right half.
		glDisable(GL_SCISSOR_TEST);
		ogl::finish_msaa_pass(*state, target.handle(), w, h);
	};
	draw_halves(0.0f);
	EXPECT_TRUE(gltest::near(target.pixel(2, 8), { 255, 0, 0, 255 }));
	// Columns 15 and 16 touch the edge, so any blur left at radius 0 would show in them.
	EXPECT_TRUE(gltest::near(target.pixel(w / 2 - 1, 8), { 255, 0, 0, 255 }));
	EXPECT_TRUE(gltest::near(target.pixel(w / 2, 8), { 0, 0, 255, 255 }));
	draw_halves(2.0f);
	// Beside the edge both colours mix; far from it the colour stays.
	auto const edge = target.pixel(w / 2 - 1, 8);
	EXPECT_GT(edge.b, 40);
	EXPECT_GT(edge.r, 100);
	// Column 1 is 15 columns from the nearest blue, beyond the blur's reach of eight pixels at
	// most. The tolerance of 12 allows for rounding in the weights.
	EXPECT_TRUE(gltest::near(target.pixel(1, 8), { 255, 0, 0, 255 }, 12));
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(renderer_gl, release_deletes_what_the_renderer_made) {
	// A copy, not a reference: release clears the names in the state, and they are needed
	// afterwards to ask GL about them.
	auto const d = state->gl_data;
	ogl::release_renderer(*state);
	EXPECT_FALSE(glIsProgram(d.ui_program));
	EXPECT_FALSE(glIsVertexArray(d.quad_vertex_array));
	for(auto b : d.quad_buffers)
		EXPECT_FALSE(glIsBuffer(b));
	EXPECT_FALSE(glIsBuffer(d.glyph_cell_buffers[63]));
	// This also holds if no multisample set was made, since glIsFramebuffer answers false for 0.
	EXPECT_FALSE(glIsFramebuffer(d.msaa_framebuffer));
	EXPECT_FALSE(glIsProgram(d.post_program));
	EXPECT_EQ(state->gl_data.ui_program, 0u);
	EXPECT_EQ(state->gl_data.msaa_enabled, 0);
	// The renderer is already released, so the empty pointer makes TearDown skip its own release.
	state.reset();
}

// The log of the map hooks below. Their lambdas capture nothing, so it lives outside the tests,
// and each test clears it before use.
std::vector<std::string> start_steps;

TEST_F(renderer_gl, release_runs_the_map_release_first_while_the_interface_objects_exist) {
	start_steps.clear();
	state->gl_data.release_map = [](sys::state& s) {
		// The objects are checked while the hook runs, because after release_renderer returns they
		// are gone either way.
		start_steps.push_back(glIsProgram(s.gl_data.ui_program) && s.gl_data.quad_vertex_array != 0 ? "map first" : "map late");
	};
	ogl::release_renderer(*state);
	// Exactly one entry: the hook ran once, and before the interface program was deleted.
	EXPECT_EQ(start_steps, (std::vector<std::string>{ "map first" }));
	EXPECT_EQ(state->gl_data.ui_program, 0u);
}

TEST_F(renderer_gl, start_up_packs_rows_tightly_and_runs_the_texture_and_map_steps_in_order) {
	// SetUp has already started the renderer without a map hook, so it is released here and
	// started again with one.
	ogl::release_renderer(*state);
	// 4 is GL's default. Setting it here makes sure the 1 read later comes from init_renderer and
	// not from an earlier test.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	start_steps.clear();
	state->gl_data.load_map = [](sys::state& s) {
		// The interface's buffers and the texture tables exist by then; the fixed textures do not yet.
		start_steps.push_back(s.gl_data.quad_buffers[11] != 0 ? "buffers" : "no buffers");
		start_steps.push_back(s.gl_data.textures.built ? "textures" : "no textures");
		// This relies on the release above having emptied the slot, as the first start-up had
		// filled it.
		start_steps.push_back(s.gl_data.fixed_textures[ogl::fixed_texture::check_mark] == 0 ? "map" : "map after icons");
	};
	ogl::init_renderer(*state);
	GLint unpack = 0, pack = 0;
	glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
	glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
	// With an alignment of 4, a 9-byte row of three RGB pixels would be taken as 12 bytes and
	// later rows would shift.
	EXPECT_EQ(unpack, 1);
	EXPECT_EQ(pack, 1);
	EXPECT_EQ(start_steps, (std::vector<std::string>{ "buffers", "textures", "map" }));
	// The check mark comes from the program's assets folder after the map.
	EXPECT_NE(state->gl_data.fixed_textures[ogl::fixed_texture::check_mark], 0u);
	EXPECT_EQ(state->gl_data.msaa_width, 1024);
	EXPECT_EQ(state->gl_data.msaa_height, 768);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(renderer_gl, the_blur_through_rows_and_columns_gives_the_whole_kernels_picture) {
	// Odd sizes and a colour per pixel that changes from each pixel to the next: every weight, edge
	// clamp and rounding shows.
	constexpr int w = 37, h = 23;
	state->user_settings.antialias_level = 4;
	ogl::create_msaa_buffers(*state, w, h);
	ASSERT_EQ(state->gl_data.msaa_enabled, 1);
	std::vector<uint8_t> picture(4 * size_t(w * h));
	// A multiplicative hash of the index gives scattered but repeatable bytes: 0, 187, 119 for the
	// first three.
	for(size_t i = 0; i < picture.size(); ++i)
		picture[i] = uint8_t((i * 2654435761u) >> 13);
	GLuint source = 0;
	glGenTextures(1, &source);
	glBindTexture(GL_TEXTURE_2D, source);
	glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
	GLuint source_framebuffer = 0;
	glGenFramebuffers(1, &source_framebuffer);
	// A blit copies between framebuffers, so the texture needs one of its own to be read from.
	glBindFramebuffer(GL_FRAMEBUFFER, source_framebuffer);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source, 0);
	gltest::framebuffer target(w, h);

	auto blurred = [&](float radius, ogl::blur_path path) {
		state->user_settings.gaussianblur_level = radius;
		ogl::begin_msaa_pass(*state);
		glBindFramebuffer(GL_READ_FRAMEBUFFER, source_framebuffer);
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state->gl_data.msaa_framebuffer);
		// Blitting from a single-sample source into a multisampled target gives every sample of a
		// pixel the same value, so the resolve returns the picture unchanged and only the blur can
		// alter it.
		glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
		ogl::finish_msaa_pass(*state, target.handle(), w, h, path);
		return target.read();
	};
	// The unblurred picture, against which the loop checks that the reference really blurs.
	auto const sharp = blurred(0.0f, ogl::blur_path::whole_kernel);
	// Radius 0.4 reaches one pixel, 1 (the default) two, 2.5 five and 6 the most, eight.
	for(float radius : { 0.4f, 1.0f, 2.5f, 6.0f }) {
		auto const reference = blurred(radius, ogl::blur_path::whole_kernel);
		auto const separable = blurred(radius, ogl::blur_path::separable);
		// If the separable path were not available, matching pictures would prove nothing about
		// it.
		ASSERT_TRUE(ogl::separable_blur_available());
		ASSERT_EQ(reference.size(), separable.size());
		int worst = 0;
		size_t worst_at = 0;
		int changed = 0;
		for(size_t i = 0; i < reference.size(); ++i) {
			// Every fourth byte is alpha, which is left out of the comparison.
			if(i % 4 == 3)
				continue;
			int const d = std::abs(int(reference[i]) - int(separable[i]));
			if(d > worst) {
				worst = d;
				worst_at = i;
			}
			// Counts colour values that moved by more than 8. There are 3 * 851 = 2553 of them,
			// and over a third must move, or two barely blurred pictures would agree too easily.
			changed += std::abs(int(reference[i]) - int(sharp[i])) > 8 ? 1 : 0;
		}
		// One step of difference is allowed, since two passes round differently from one. Index
		// 500 would be reported as pixel 14, 3, channel 0.
		EXPECT_LE(worst, 1) << "radius " << radius << ": pixel " << (worst_at / 4) % w << ", " << (worst_at / 4) / w
												<< " channel " << worst_at % 4;
		EXPECT_GT(changed, w * h) << "radius " << radius << ": the reference hardly blurs";
	}
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	// The renderer does not know these two objects, so its release would leave them in the
	// context.
	glDeleteFramebuffers(1, &source_framebuffer);
	glDeleteTextures(1, &source);
}

} // namespace

} // namespace renderer_gl_test
