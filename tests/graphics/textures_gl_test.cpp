// Textures on the program's context: DDS uploads read back level by level, the slots' file forms,
// the interface's texture ids, byte textures, and the fixture world's flags by flag type.
#include "graphics/textures.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interface/renderer_data.hpp"
#include "core/interface/ui_definitions.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "graphics/draw_sink.hpp"
#include "graphics/text_drawing.hpp"
#include "parsing/text/values.hpp"
#include "tests/graphics/dds_files.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace textures_gl_test {

namespace {

using namespace dds_files;

// The renderer sets these once for the whole run; the uploads rely on them.
void tight_rows() {
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

std::vector<uint8_t> level_pixels(uint32_t texture, int level, int width, int height) {
	std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
	glGetTextureImage(texture, level, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(out.size()), out.data());
	return out;
}

gltest::rgba texel(std::vector<uint8_t> const& pixels, int width, int x, int y) {
	size_t const i = (size_t(y) * size_t(width) + size_t(x)) * 4;
	return { pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3] };
}

int level_param(uint32_t texture, GLenum name) {
	GLint v = -1;
	glGetTextureParameteriv(texture, name, &v);
	return v;
}

struct texture_guard {
	uint32_t handle = 0;
	~texture_guard() {
		if(handle) {
			GLuint h = handle;
			glDeleteTextures(1, &h);
		}
	}
};

TEST(dds_upload, dxt5_levels_read_back_in_their_colours) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	std::vector<dds_files::rgba> const colours = { { 255, 0, 0, 255 }, { 0, 255, 0, 128 }, { 0, 0, 255, 64 }, { 255, 255, 255, 0 } };
	auto const file = solid_dxt("DXT5", 8, 8, colours);
	int32_t w = 0, h = 0;
	texture_guard t{ ogl::load_dds_image(file.data(), file.size(), w, h, ogl::texture_repeat) };
	ASSERT_NE(t.handle, 0u);
	EXPECT_EQ(w, 8);
	EXPECT_EQ(h, 8);
	for(int level = 0; level < 4; ++level) {
		SCOPED_TRACE("level " + std::to_string(level));
		int const side = 8 >> level;
		auto const pixels = level_pixels(t.handle, level, side, side);
		auto const& c = colours[size_t(level)];
		EXPECT_TRUE(gltest::near(texel(pixels, side, 0, 0), { c.r, c.g, c.b, c.a }));
		EXPECT_TRUE(gltest::near(texel(pixels, side, side - 1, side - 1), { c.r, c.g, c.b, c.a }));
	}
	EXPECT_EQ(level_param(t.handle, GL_TEXTURE_MAX_LEVEL), 3);
	EXPECT_EQ(level_param(t.handle, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
	EXPECT_EQ(level_param(t.handle, GL_TEXTURE_WRAP_S), GL_REPEAT);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(dds_upload, uncompressed_levels_of_odd_widths_read_back) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	// 24-bit, 3 x 2 with two levels: rows of 9 bytes, no padding between them.
	auto rgb = header(3, 2, 2, pixel_format{ pf_rgb, 0, 24, {} });
	for(uint8_t v : { 10, 20, 30, 40, 50, 60, 70, 80, 90, 11, 21, 31, 41, 51, 61, 71, 81, 91 })
		rgb.push_back(v);
	rgb.insert(rgb.end(), { 1, 2, 3 });
	// 32-bit without the alpha flag: opaque whatever the fourth byte holds.
	auto xrgb = header(1, 1, 1, pixel_format{ pf_rgb, 0, 32, { 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 } });
	xrgb.insert(xrgb.end(), { 0x30, 0x20, 0x10, 0x00 });

	int32_t w = 0, h = 0;
	texture_guard a{ ogl::load_dds_image(rgb.data(), rgb.size(), w, h, 0) };
	ASSERT_NE(a.handle, 0u);
	auto const level0 = level_pixels(a.handle, 0, 3, 2);
	EXPECT_TRUE(gltest::near(texel(level0, 3, 0, 0), { 30, 20, 10, 255 }, 0));
	EXPECT_TRUE(gltest::near(texel(level0, 3, 2, 0), { 90, 80, 70, 255 }, 0));
	EXPECT_TRUE(gltest::near(texel(level0, 3, 0, 1), { 31, 21, 11, 255 }, 0));
	EXPECT_TRUE(gltest::near(texel(level0, 3, 2, 1), { 91, 81, 71, 255 }, 0));
	EXPECT_TRUE(gltest::near(texel(level_pixels(a.handle, 1, 1, 1), 1, 0, 0), { 3, 2, 1, 255 }, 0));
	EXPECT_EQ(level_param(a.handle, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);

	texture_guard b{ ogl::load_dds_image(xrgb.data(), xrgb.size(), w, h, 0) };
	ASSERT_NE(b.handle, 0u);
	EXPECT_TRUE(gltest::near(texel(level_pixels(b.handle, 0, 1, 1), 1, 0, 0), { 0x10, 0x20, 0x30, 255 }, 0));
	EXPECT_EQ(level_param(b.handle, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

	// 16-bit 565: a full 6-bit green reaches the texture as 255, not 252 or 254.
	auto green565 = header(1, 1, 1, pixel_format{ pf_rgb, 0, 16, { 0xF800, 0x07E0, 0x001F, 0 } });
	green565.insert(green565.end(), { 0xE0, 0x07 });
	texture_guard c{ ogl::load_dds_image(green565.data(), green565.size(), w, h, 0) };
	ASSERT_NE(c.handle, 0u);
	EXPECT_TRUE(gltest::near(texel(level_pixels(c.handle, 0, 1, 1), 1, 0, 0), { 0, 255, 0, 255 }, 0));

	auto short_file = rgb;
	short_file.pop_back();
	w = h = -1;
	EXPECT_EQ(ogl::load_dds_image(short_file.data(), short_file.size(), w, h, 0), 0u);
	EXPECT_EQ(w, -1) << "a refused file gives no size";
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A chain that stops before 1 x 1 still samples: minified draws read its last level instead of
// the black of an incomplete texture.
TEST(dds_upload, a_partial_mipmap_chain_samples_its_levels) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	auto const file = solid_dxt("DXT1", 16, 16, { { 255, 0, 0, 255 }, { 0, 255, 0, 255 } });
	int32_t w = 0, h = 0;
	texture_guard t{ ogl::load_dds_image(file.data(), file.size(), w, h, 0) };
	ASSERT_NE(t.handle, 0u);

	char const* vs = "#version 450 core\n"
					 "out vec2 uv;\n"
					 "void main() { vec2 p = vec2((gl_VertexID & 1) * 4 - 1, (gl_VertexID & 2) * 2 - 1);\n"
					 "uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
	char const* fs = "#version 450 core\n"
					 "in vec2 uv; out vec4 colour; uniform sampler2D tex;\n"
					 "void main() { colour = texture(tex, uv); }\n";
	auto compile = [](GLenum type, char const* src) {
		GLuint s = glCreateShader(type);
		glShaderSource(s, 1, &src, nullptr);
		glCompileShader(s);
		return s;
	};
	GLuint const program = glCreateProgram();
	GLuint const v = compile(GL_VERTEX_SHADER, vs);
	GLuint const f = compile(GL_FRAGMENT_SHADER, fs);
	glAttachShader(program, v);
	glAttachShader(program, f);
	glLinkProgram(program);
	GLint linked = 0;
	glGetProgramiv(program, GL_LINK_STATUS, &linked);
	ASSERT_EQ(linked, GL_TRUE);
	GLuint vao = 0;
	glGenVertexArrays(1, &vao);

	// A 2 x 2 target: the 16 x 16 texture is minified eight times, past both of its levels.
	gltest::framebuffer target(2, 2);
	glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	glUseProgram(program);
	glBindVertexArray(vao);
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, t.handle);
	glUniform1i(glGetUniformLocation(program, "tex"), 0);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	EXPECT_TRUE(gltest::near(target.pixel(0, 0), { 0, 255, 0, 255 }));

	glBindTexture(GL_TEXTURE_2D, 0);
	glBindVertexArray(0);
	glUseProgram(0);
	glDeleteVertexArrays(1, &vao);
	glDeleteShader(v);
	glDeleteShader(f);
	glDeleteProgram(program);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(plain_textures, rows_of_one_to_four_channels_and_byte_textures) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	// 3 x 2 pixels of 3 channels: 9-byte rows.
	std::vector<uint8_t> const rgb = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 };
	texture_guard t{ ogl::make_gl_texture(rgb.data(), 3, 2, 3) };
	ASSERT_NE(t.handle, 0u);
	auto const back = level_pixels(t.handle, 0, 3, 2);
	EXPECT_TRUE(gltest::near(texel(back, 3, 2, 1), { 16, 17, 18, 255 }, 0));
	EXPECT_EQ(ogl::make_gl_texture(rgb.data(), 3, 2, 5), 0u);
	EXPECT_EQ(ogl::make_gl_texture(rgb.data(), 0, 2, 3), 0u);

	// A channel count outside 1 to 4 counts as 1, for the buffer and for the texture.
	ogl::byte_texture odd(5, 9);
	EXPECT_EQ(odd.channels(), 1);
	EXPECT_EQ(odd.data.size(), 5u);
	ogl::byte_texture pie; // 200 texels of 3 channels
	EXPECT_EQ(pie.data.size(), 600u);
	pie.data[597] = 200;
	pie.data[598] = 100;
	pie.data[599] = 50;
	pie.data_updated = 1;
	uint32_t const handle = pie.handle();
	ASSERT_NE(handle, 0u);
	EXPECT_EQ(pie.data_updated, 0);
	EXPECT_EQ(pie.handle(), handle) << "made once";
	auto const row = level_pixels(handle, 0, 200, 1);
	EXPECT_TRUE(gltest::near(texel(row, 200, 199, 0), { 200, 100, 50, 255 }, 0));
	EXPECT_TRUE(gltest::near(texel(row, 200, 0, 0), { 0, 0, 0, 255 }, 0));
	GLint format = 0;
	glGetTextureLevelParameteriv(odd.handle(), 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
	EXPECT_EQ(format, GL_R8);
	EXPECT_EQ(ogl::byte_texture(0, 3).size(), 0);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The program's check mark and crosses, found through a file system's assets folder as the
// renderer finds them: 32 x 32, the mark's colour in the middle, clear in the corners.
TEST(program_textures, generated_marks_load_from_the_assets_folder) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	fs::file_system files;
	ASSERT_TRUE(files.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	auto const assets = fs::subfolder(fs::root_folder(files), "assets");
	struct row {
		char const* name;
		gltest::rgba colour;
	};
	row const rows[] = {
		{ "trigger_yes.dds", { 40, 200, 40, 255 } },
		{ "trigger_not.dds", { 210, 30, 30, 255 } },
		{ "trigger_not_cb.dds", { 40, 90, 230, 255 } },
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.name);
		auto const file = fs::open_file(assets, r.name);
		ASSERT_TRUE(file.has_value());
		int32_t w = 0, h = 0;
		texture_guard t{ ogl::load_dds_image(file->contents().data, size_t(file->contents().file_size), w, h, ogl::texture_repeat) };
		ASSERT_NE(t.handle, 0u);
		EXPECT_EQ(w, 32);
		EXPECT_EQ(h, 32);
		auto const pixels = level_pixels(t.handle, 0, 32, 32);
		// The check's stroke crosses x 13 at y 25 (counted from the top); the crosses meet in the middle.
		bool const check = std::string_view(r.name) == "trigger_yes.dds";
		EXPECT_TRUE(gltest::near(texel(pixels, 32, 13, check ? 25 : 16), r.colour, 0));
		EXPECT_EQ(texel(pixels, 32, 0, 0).a, 0);
		EXPECT_EQ(texel(pixels, 32, 31, 31).a, 0);
	}
}

class texture_files : public ::testing::Test {
protected:
	void SetUp() override {
		dir.write("gfx/a.dds", std::string(reinterpret_cast<char const*>(dds_green.data()), dds_green.size()));
		dir.write("gfx/a.tga", std::string(reinterpret_cast<char const*>(tga_red.data()), tga_red.size()));
		dir.write("gfx/only.tga", std::string(reinterpret_cast<char const*>(tga_red.data()), tga_red.size()));
		dir.write("gfx/picture.png", std::string(reinterpret_cast<char const*>(png_blue.data()), png_blue.size()));
		dir.write("gfx/broken.tga", "not an image at all");
		dir.write("gfx/broken.dds", "DDS and nothing else");
		root = fs::folder{ dir.path().string(), nullptr };
	}
	test_support::temp_dir dir;
	fs::folder root;

	std::vector<uint8_t> const dds_green = [] {
		auto f = header(2, 2, 1, pixel_format{ pf_rgb | pf_alpha, 0, 32, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 } });
		for(int i = 0; i < 4; ++i)
			f.insert(f.end(), { 0, 200, 0, 255 }); // B, G, R, A
		return f;
	}();
	// 2 x 2, uncompressed 24-bit, red.
	std::vector<uint8_t> const tga_red = [] {
		std::vector<uint8_t> f = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0 };
		for(int i = 0; i < 4; ++i)
			f.insert(f.end(), { 0, 0, 200 });
		return f;
	}();
	// 1 x 1 RGBA PNG, blue.
	std::vector<uint8_t> const png_blue = {
		0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
		0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49,
		0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x60, 0xF8, 0xFF, 0x1F, 0x00, 0x03, 0x03, 0x02, 0x00, 0xEF, 0x9A, 0x1A,
		0xB3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82
	};
};

TEST_F(texture_files, each_name_loads_its_first_form_that_decodes) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	struct row {
		char const* name;
		bool keep;
		gltest::rgba colour; // of the kept pixels
		int32_t width;
	};
	row const rows[] = {
		{ "gfx/a.tga", true, { 0, 200, 0, 255 }, 2 }, // its .dds sibling
		{ "gfx/only.tga", true, { 200, 0, 0, 255 }, 2 },
		{ "gfx/picture.dds", true, { 0x00, 0x00, 0xFF, 0xFF }, 1 }, // neither .dds nor the name: its .png form
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.name);
		ogl::texture_slot slot;
		texture_guard t{ ogl::load_texture_slot(r.name, root, slot, r.keep) };
		ASSERT_NE(t.handle, 0u);
		EXPECT_EQ(slot.handle, t.handle);
		EXPECT_EQ(slot.loaded, 1);
		EXPECT_EQ(slot.width, r.width);
		ASSERT_EQ(slot.data.size(), size_t(slot.width) * size_t(slot.height) * 4);
		EXPECT_TRUE(gltest::near({ slot.data[0], slot.data[1], slot.data[2], slot.data[3] }, r.colour, 0));
		auto const back = level_pixels(t.handle, 0, slot.width, slot.height);
		EXPECT_TRUE(gltest::near(texel(back, slot.width, 0, 0), r.colour, 0));
	}
	ogl::texture_slot unkept;
	texture_guard u{ ogl::load_texture_slot("gfx/only.tga", root, unkept, false) };
	EXPECT_NE(u.handle, 0u);
	EXPECT_TRUE(unkept.data.empty());
	// Data neither reader takes, and a name that is nowhere: loaded, no texture.
	for(char const* name : { "gfx/broken.tga", "gfx/missing.tga", "x" }) {
		SCOPED_TRACE(name);
		ogl::texture_slot slot;
		EXPECT_EQ(ogl::load_texture_slot(name, root, slot, false), 0u);
		EXPECT_EQ(slot.loaded, 1);
		EXPECT_EQ(slot.handle, 0u);
	}
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(texture_files, interface_texture_ids_load_once_and_stay_in_bounds) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(dir.path());
	auto s = sys::make_state();
	ASSERT_TRUE(s->file_roots.add_root("."));
	s->ui_definitions.textures.push_back(s->add_key_utf8("gfx\\a.tga").value);
	s->ui_definitions.textures.push_back(s->add_key_utf8("gfx\\missing.tga").value);
	s->ui_definitions.textures.push_back(s->add_key_utf8("gfx\\broken.tga").value);

	EXPECT_EQ(ogl::texture_handle_of(*s, 0, false), 0u);
	testing::internal::CaptureStderr();
	uint32_t const first = ogl::texture_handle_of(*s, 1, false);
	EXPECT_NE(first, 0u);
	// A file that is missing or does not decode: named once, and a mid-grey texel stands in.
	uint32_t const missing = ogl::texture_handle_of(*s, 2, true);
	uint32_t const broken = ogl::texture_handle_of(*s, 3, false);
	EXPECT_EQ(ogl::texture_handle_of(*s, 2, true), missing);
	EXPECT_EQ(ogl::texture_handle_of(*s, 3, false), broken);
	std::string const messages = testing::internal::GetCapturedStderr();
	EXPECT_EQ(messages, "Texture gfx\\missing.tga could not be read (missing): a neutral texture is drawn instead\n"
						"Texture gfx\\broken.tga could not be read (not in a form it can be read in): a neutral texture is "
						"drawn instead\n");
	for(uint32_t t : { missing, broken }) {
		ASSERT_TRUE(glIsTexture(t));
		EXPECT_TRUE(gltest::near(texel(level_pixels(t, 0, 1, 1), 1, 0, 0), { 128, 128, 128, 255 }, 0));
	}
	EXPECT_EQ(s->gl_data.textures.slots[1].loaded, 1);
	EXPECT_EQ(s->gl_data.textures.slots[1].width, 1);
	EXPECT_EQ(s->gl_data.textures.slots[1].data, (std::vector<uint8_t>{ 128, 128, 128, 255 }));
	// Loaded slots answer without the files.
	std::filesystem::current_path(cwd);
	EXPECT_EQ(ogl::texture_handle_of(*s, 1, false), first);
	for(uint32_t past : { 4u, 1000u, 0xFFFFFFFFu })
		EXPECT_EQ(ogl::texture_handle_of(*s, past, false), 0u) << past;
	// After a load the slots load again, from the files: the grey stands in again, unreported.
	std::filesystem::current_path(dir.path());
	ogl::rebuild_texture_tables(*s);
	testing::internal::CaptureStderr();
	EXPECT_NE(ogl::texture_handle_of(*s, 2, false), 0u);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	std::filesystem::current_path(cwd);
	ogl::release_textures(*s);
	EXPECT_FALSE(glIsTexture(first));
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The fixture world: ARN's plain, monarchy and republic flags are three colours, BEL has a DDS
// beside its TGA, REB has no republic flag.
class fixture_flags : public ::testing::Test {
protected:
	static void SetUpTestSuite() {
		auto const cwd = std::filesystem::current_path();
		std::filesystem::current_path(test_support::data_path("mini_world"));
		world = sys::make_state().release();
		EXPECT_TRUE(world->file_roots.roots_from_text(engine::build_mod_path({})));
		parsers::error_handler err;
		engine::build_one_bookmark(*world, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
		std::filesystem::current_path(cwd);
		EXPECT_FALSE(err.fatal) << err.errors();
	}
	static void TearDownTestSuite() {
		if(world)
			ogl::release_textures(*world);
		delete world;
		world = nullptr;
	}
	void SetUp() override {
		cwd = std::filesystem::current_path();
		std::filesystem::current_path(test_support::data_path("mini_world"));
	}
	void TearDown() override {
		std::filesystem::current_path(cwd);
	}

	static dcon::national_identity_id identity(std::string_view tag) {
		auto const& c = world->container;
		for(auto i : c.national_identity_range())
			if(nations::identifying_int_to_tag(c.national_identity.identifying_int[i]) == tag)
				return i;
		return {};
	}
	static gltest::rgba flag_colour(uint32_t texture) {
		GLint w = 0, h = 0;
		glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_WIDTH, &w);
		glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_HEIGHT, &h);
		auto const pixels = level_pixels(texture, 0, w, h);
		return texel(pixels, w, w / 2, h / 2);
	}

	static inline sys::state* world = nullptr;
	std::filesystem::path cwd;
};

constexpr uint8_t plain = 0;
constexpr uint8_t republic = 1;
constexpr uint8_t monarchy = 4;

TEST_F(fixture_flags, each_flag_type_of_a_tag_shows_its_own_file) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	auto const arn = identity("ARN");
	ASSERT_TRUE(bool(arn));
	ogl::rebuild_texture_tables(*world);
	auto const& tables = world->gl_data.textures;
	// The plain flag and ARN's override (republic under a constitutional monarchy) have slots of
	// their own beside the governments' types.
	EXPECT_EQ(tables.flag_types, (std::vector<uint8_t>{ plain, republic, monarchy }));

	struct row {
		char const* tag;
		uint8_t type;
		gltest::rgba colour;
	};
	row const rows[] = {
		{ "ARN", plain, { 40, 90, 170, 255 } },
		{ "ARN", monarchy, { 220, 180, 40, 255 } },
		{ "ARN", republic, { 40, 160, 60, 255 } },
		{ "BEL", plain, { 40, 200, 90, 255 } }, // BEL.dds, not the red BEL.tga
		{ "REB", republic, { 0, 0, 0, 0 } }, // no REB_republic: the plain REB flag, compared below
	};
	std::vector<uint32_t> handles;
	for(auto const& r : rows) {
		SCOPED_TRACE(std::string(r.tag) + " type " + std::to_string(r.type));
		uint32_t const t = ogl::flag_texture_handle(*world, identity(r.tag), r.type);
		ASSERT_NE(t, 0u);
		EXPECT_EQ(ogl::flag_texture_handle(*world, identity(r.tag), r.type), t) << "loaded once";
		if(r.colour.a != 0) {
			EXPECT_TRUE(gltest::near(flag_colour(t), r.colour));
		}
		handles.push_back(t);
	}
	// With BRAMO_TEST_PNG_DIR set, the flags side by side in flags.png, to look at.
	if(char const* png_dir = std::getenv("BRAMO_TEST_PNG_DIR")) {
		gltest::framebuffer strip(int(handles.size()) * 72, 48);
		GLuint read = 0;
		glCreateFramebuffers(1, &read);
		for(size_t i = 0; i < handles.size(); ++i) {
			glNamedFramebufferTexture(read, GL_COLOR_ATTACHMENT0, handles[i], 0);
			GLint w = 0, h = 0;
			glGetTextureLevelParameteriv(handles[i], 0, GL_TEXTURE_WIDTH, &w);
			glGetTextureLevelParameteriv(handles[i], 0, GL_TEXTURE_HEIGHT, &h);
			glBlitNamedFramebuffer(read, strip.handle(), 0, 0, w, h, GLint(i) * 72, 0, GLint(i) * 72 + 64, 48,
				GL_COLOR_BUFFER_BIT, GL_NEAREST);
		}
		glDeleteFramebuffers(1, &read);
		EXPECT_TRUE(strip.write_png(std::string(png_dir) + "/flags.png"));
	}
	std::sort(handles.begin(), handles.end());
	EXPECT_EQ(std::unique(handles.begin(), handles.end()), handles.end()) << "every flag has its own texture";
	uint32_t const reb_plain = ogl::flag_texture_handle(*world, identity("REB"), plain);
	EXPECT_TRUE(gltest::near(flag_colour(ogl::flag_texture_handle(*world, identity("REB"), republic)), flag_colour(reb_plain), 0));
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A flag in a line of text: a nation holding provinces shows the flag it has on the map, an identity
// no nation holds its own flag type (the plain one for the rebels).
TEST_F(fixture_flags, a_flag_in_text_shows_the_holders_map_flag_or_the_identitys_own) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	ogl::rebuild_texture_tables(*world);
	uint32_t const arn_monarchy = ogl::flag_texture_handle(*world, identity("ARN"), monarchy);
	uint32_t const reb_plain = ogl::flag_texture_handle(*world, identity("REB"), plain);
	ogl::recording_sink rec;
	rec.install(*world);
	ogl::render_text_flag(*world, identity("ARN"), 10.0f, 20.0f, 16.0f, 12.0f, 0);
	ogl::render_text_flag(*world, identity("REB"), 10.0f, 20.0f, 16.0f, 12.0f, 0);
	rec.uninstall();
	auto const flags = rec.of_kind(ogl::primitive::text_flag);
	ASSERT_EQ(flags.size(), 2u);
	EXPECT_EQ(flags[0].texture, arn_monarchy);
	EXPECT_EQ(flags[1].texture, reb_plain);
}

// Runs last of the suite: it grows and shrinks the shared world's identities.
TEST_F(fixture_flags, unused_types_and_ids_out_of_range_stay_in_bounds) {
	GL_TEST_REQUIRE_CONTEXT();
	tight_rows();
	ogl::rebuild_texture_tables(*world);
	auto const arn = identity("ARN");
	uint32_t const arn_plain = ogl::flag_texture_handle(*world, arn, plain);
	ASSERT_NE(arn_plain, 0u);
	// A type no government or identity uses, and a value past the table, show the plain flag.
	EXPECT_EQ(ogl::flag_texture_handle(*world, arn, 2), arn_plain);
	EXPECT_EQ(ogl::flag_texture_handle(*world, arn, 200), arn_plain);
	EXPECT_EQ(ogl::flag_texture_handle(*world, dcon::national_identity_id{}, plain), 0u);
	EXPECT_EQ(ogl::flag_texture_handle(*world, dcon::national_identity_id(uint16_t(60000)), plain), 0u);

	// A later state with more identities (a client joining a larger game) rebuilds the tables
	// instead of reading past them.
	auto const before = world->gl_data.textures.slots.size();
	auto const grown = world->container.national_identity_size() + 1;
	ASSERT_TRUE(world->container.national_identity_resize(grown));
	auto const added = dcon::national_identity_id::from_index(int32_t(grown - 1));
	world->container.national_identity.identifying_int[added] = nations::tag_to_identifying_int('Z', 'Z', 'Z');
	EXPECT_EQ(ogl::flag_texture_handle(*world, added, plain), 0u); // no file, but a slot of its own
	EXPECT_EQ(world->gl_data.textures.slots.size(), before + world->gl_data.textures.flag_types.size());
	auto const& tables = world->gl_data.textures;
	EXPECT_TRUE(tables.slots[tables.asset_count + size_t(added.value) * tables.flag_types.size()].loaded);
	EXPECT_FALSE(glIsTexture(arn_plain)) << "the earlier tables' textures are released";
	ASSERT_TRUE(world->container.national_identity_resize(grown - 1));
	// A state of another scenario with as many identities starts afresh as well.
	uint32_t const loaded = ogl::flag_texture_handle(*world, arn, plain);
	ASSERT_NE(loaded, 0u);
	world->scenario_checksum[0] ^= 1;
	EXPECT_EQ(ogl::flag_texture_handle(*world, dcon::national_identity_id{}, plain), 0u);
	EXPECT_FALSE(glIsTexture(loaded));
	EXPECT_NE(ogl::flag_texture_handle(*world, arn, plain), 0u);
	world->scenario_checksum[0] ^= 1;
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

} // namespace textures_gl_test
