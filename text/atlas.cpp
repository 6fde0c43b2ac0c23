// Distance fields of rendered glyphs and their atlas tiles.
#include "text/atlas.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace text {

namespace {

constexpr int32_t n = glyph_image_size;
constexpr float diagonal_step = 1.4142135f;

} // namespace

void make_distance_field(float* distances, uint8_t const* image) noexcept {
	// Nearest border pixel of each pixel, packed x | y << 8. Read only where the distance is finite,
	// which is where it was written, so it needs no clearing.
	thread_local uint16_t nearest[n * n];
	float const inf = std::numeric_limits<float>::infinity();
	for(int32_t i = 0; i < n * n; ++i)
		distances[i] = inf;

	auto inside = [&](int32_t x, int32_t y) { return image[y * n + x] != 0; };
	for(int32_t y = 1; y < n - 1; ++y) {
		for(int32_t x = 1; x < n - 1; ++x) {
			bool const v = inside(x, y);
			if(v != inside(x - 1, y) || v != inside(x + 1, y) || v != inside(x, y - 1) || v != inside(x, y + 1)) {
				distances[y * n + x] = 0.0f;
				nearest[y * n + x] = uint16_t(x | (y << 8));
			}
		}
	}

	auto relax = [&](int32_t x, int32_t y, int32_t nx, int32_t ny, float step) {
		int32_t const p = y * n + x;
		int32_t const q = ny * n + nx;
		if(distances[p] > distances[q] + step) {
			uint16_t const b = nearest[q];
			nearest[p] = b;
			float const dx = float(x - int32_t(b & 0xFF));
			float const dy = float(y - int32_t(b >> 8));
			distances[p] = std::sqrt(dx * dx + dy * dy);
		}
	};
	for(int32_t y = 1; y < n - 1; ++y) {
		for(int32_t x = 1; x < n - 1; ++x) {
			relax(x, y, x - 1, y - 1, diagonal_step);
			relax(x, y, x, y - 1, 1.0f);
			relax(x, y, x + 1, y - 1, diagonal_step);
			relax(x, y, x - 1, y, 1.0f);
		}
	}
	for(int32_t y = n - 2; y >= 1; --y) {
		for(int32_t x = n - 2; x >= 1; --x) {
			relax(x, y, x + 1, y, 1.0f);
			relax(x, y, x - 1, y + 1, diagonal_step);
			relax(x, y, x, y + 1, 1.0f);
			relax(x, y, x + 1, y + 1, diagonal_step);
		}
	}
	for(int32_t i = 0; i < n * n; ++i) {
		if(image[i] != 0)
			distances[i] = -distances[i];
	}
}

void distance_field_tile(uint8_t* tile, float const* distances) noexcept {
	for(int32_t y = 0; y < atlas_tile_size; ++y) {
		for(int32_t x = 0; x < atlas_tile_size; ++x) {
			float const d = distances[(4 * y + 2) * n + 4 * x + 2];
			float const v = 128.0f - d * 255.0f / 256.0f;
			// Clamped as a float: the distance may be infinite, and converting that is undefined.
			tile[y * atlas_tile_size + x] = !(v > 0.0f) ? uint8_t(0) : v >= 255.0f ? uint8_t(255) : uint8_t(v);
		}
	}
}

} // namespace text
