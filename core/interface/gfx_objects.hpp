// Stored sprite (gfx object) and unit model actor (emfx object) records, as kept in the scenario file.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/interface/gfx_ids.hpp"

namespace ui {

struct xy_pair {
	int16_t x;
	int16_t y;
};

// One sprite: a texture and how it is cut and drawn.
struct gfx_object {
	enum object_type : uint8_t {
		generic_sprite = 0,
		bordered_rect = 1,
		horizontal_progress_bar = 2,
		vertical_progress_bar = 3,
		flag_mask = 4,
		tile_sprite = 5,
		text_sprite = 6,
		barchart = 7,
		piechart = 8,
		linegraph = 9,
	};
	static constexpr uint8_t type_mask = 0x0F;
	static constexpr uint8_t always_transparent = 0x10;
	static constexpr uint8_t flip_v = 0x20;
	static constexpr uint8_t has_click_sound = 0x40;
	static constexpr uint8_t do_transparency_check = 0x80;

	xy_pair size{0, 0}; // 0 = take it from the texture
	dcon::texture_id primary_texture_handle;
	uint16_t type_dependent = 0; // second texture id, or the border size of a bordered rectangle
	uint8_t flags = 0;
	uint8_t number_of_frames = 1;

	object_type get_object_type() const noexcept { return object_type(flags & type_mask); }
};

// One animated unit model: its files as text keys and its scale.
struct emfx_object {
	uint32_t attack = 0;
	uint32_t idle = 0;
	uint32_t move = 0;
	uint32_t actorfile = 0;
	uint32_t name = 0;
	float scale = 0.0f;
};

// The kind bits of a sprite: its 16-bit flags word (the flags byte, then the frame count) masked with 0x60.
inline uint16_t gfx_object_kind_bits(gfx_object const& o) noexcept {
	return uint16_t((uint16_t(o.flags) | uint16_t(o.number_of_frames) << 8) & 0x60);
}

static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(gfx_object) == 10);
static_assert(offsetof(gfx_object, primary_texture_handle) == 4);
static_assert(offsetof(gfx_object, type_dependent) == 6);
static_assert(offsetof(gfx_object, flags) == 8);
static_assert(offsetof(gfx_object, number_of_frames) == 9);
static_assert(sizeof(emfx_object) == 24);
static_assert(offsetof(emfx_object, name) == 16 && offsetof(emfx_object, scale) == 20);

} // namespace ui
