// DDS files: a 2048 x 2048 DXT5 file with its whole mipmap chain uploaded through load_dds_image
// against glCompressedTexImage2D of the same level bytes, and the conversion of a 1024 x 1024
// masked 32-bit file against a memcpy of its pixels. The uploads need a display (run under
// xvfb-run); without one they are skipped.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/dds.hpp"
#include "graphics/textures.hpp"
#include "tests/graphics/dds_files.hpp"

namespace {

// A hidden window with the program's 4.5 core context, made once.
bool have_context() {
	static bool const ok = [] {
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		if(SDL_Init(SDL_INIT_VIDEO) != 0)
			return false;
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
		SDL_Window* window = SDL_CreateWindow("dds bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		if(!window || !SDL_GL_CreateContext(window))
			return false;
		glewExperimental = GL_TRUE;
		if(glewInit() != GLEW_OK)
			return false;
		while(glGetError() != GL_NO_ERROR) { }
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		return true;
	}();
	return ok;
}

// 2048 x 2048 DXT5, 12 levels, blocks of varied colours.
std::vector<uint8_t> const& dxt5_file() {
	static std::vector<uint8_t> const file = [] {
		std::vector<dds_files::rgba> colours;
		for(uint8_t i = 0; i < 12; ++i)
			colours.push_back({ uint8_t(i * 20), uint8_t(255 - i * 20), uint8_t(i * 7), uint8_t(128 + i) });
		auto f = dds_files::solid_dxt("DXT5", 2048, 2048, colours);
		uint32_t x = 1;
		for(size_t i = 128; i < f.size(); ++i) {
			x = x * 1664525u + 1013904223u;
			f[i] = uint8_t(x >> 24);
		}
		return f;
	}();
	return file;
}

// 1024 x 1024, 32 bits a pixel, A8 B8 G8 R8 masks (not the byte order of the output), one level.
std::vector<uint8_t> const& argb_file() {
	static std::vector<uint8_t> const file = [] {
		auto f = dds_files::header(1024, 1024, 1,
			dds_files::pixel_format{ dds_files::pf_rgb | dds_files::pf_alpha, 0, 32, { 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 } });
		size_t const start = f.size();
		f.resize(start + 1024 * 1024 * 4);
		uint32_t x = 7;
		for(size_t i = start; i < f.size(); ++i) {
			x = x * 1664525u + 1013904223u;
			f[i] = uint8_t(x >> 24);
		}
		return f;
	}();
	return file;
}

void BM_dxt5_load_dds_image(benchmark::State& state) {
	if(!have_context()) {
		state.SkipWithError("no display");
		return;
	}
	auto const& f = dxt5_file();
	for(auto _ : state) {
		int32_t w = 0, h = 0;
		GLuint t = ogl::load_dds_image(f.data(), f.size(), w, h, 0);
		glFinish();
		benchmark::DoNotOptimize(t);
		glDeleteTextures(1, &t);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.size()));
}
BENCHMARK(BM_dxt5_load_dds_image)->Unit(benchmark::kMillisecond);

// The same levels, their sizes and offsets known in advance, straight to GL, into a texture with
// the same level range (Mesa's upload is slower into a texture whose range is left open).
void BM_dxt5_compressed_upload_alone(benchmark::State& state) {
	if(!have_context()) {
		state.SkipWithError("no display");
		return;
	}
	auto const& f = dxt5_file();
	auto const layout = ogl::parse_dds(f.data(), f.size()).layout;
	for(auto _ : state) {
		GLuint t = 0;
		glGenTextures(1, &t);
		glBindTexture(GL_TEXTURE_2D, t);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(layout.level_count - 1));
		for(uint32_t i = 0; i < layout.level_count; ++i) {
			auto const& l = layout.levels[i];
			glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, l.width, l.height, 0,
				GLsizei(l.size), f.data() + l.offset);
		}
		glBindTexture(GL_TEXTURE_2D, 0);
		glFinish();
		benchmark::DoNotOptimize(t);
		glDeleteTextures(1, &t);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.size()));
}
BENCHMARK(BM_dxt5_compressed_upload_alone)->Unit(benchmark::kMillisecond);

void BM_argb32_convert(benchmark::State& state) {
	auto const& f = argb_file();
	for(auto _ : state) {
		auto const parsed = ogl::parse_dds(f.data(), f.size());
		auto pixels = ogl::convert_dds_levels(parsed.layout, f.data());
		benchmark::DoNotOptimize(pixels.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024 * 4);
}
BENCHMARK(BM_argb32_convert)->Unit(benchmark::kMicrosecond);

void BM_argb32_memcpy(benchmark::State& state) {
	auto const& f = argb_file();
	std::vector<uint8_t> out(1024 * 1024 * 4);
	for(auto _ : state) {
		std::memcpy(out.data(), f.data() + 128, out.size());
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024 * 4);
}
BENCHMARK(BM_argb32_memcpy)->Unit(benchmark::kMicrosecond);

} // namespace
