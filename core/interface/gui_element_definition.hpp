// The 32-byte GUI element definition record, its per-kind data and its bit fields (also its on-disk layout).
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/interface/gfx_ids.hpp"

namespace ui {

enum class element_kind : uint8_t {
	window = 0,
	button = 1,
	text = 2,
	image = 3,
	overlapping_box = 5,
	listbox = 6,
	scrollbar = 7,
};

enum class rotation : uint8_t { upright = 0, plus_90 = 1, minus_90 = 2 };

// The point of the parent from which an element's position is measured.
enum class orientation : uint8_t {
	upper_left = 0,
	upper_right = 1,
	lower_left = 2,
	lower_right = 3,
	center_up = 4,
	center_down = 5,
	center = 6,
};

enum class alignment : uint8_t { left = 0, right = 1, centered = 2, justified = 3 };

enum class click_sound_kind : uint8_t { none = 0, click = 1, close_window = 2, start_game = 3 };

// Selects one of the three fixed dialog textures (texture ids 1 to 3).
enum class text_background : uint8_t { none = 0, tiles_dialog = 1, transparency = 2, small_tiles_dialog = 3 };

// Read from scrollbar_flags masked with step_size_mask.
enum class step_size : uint8_t {
	one = 0x00,
	two = 0x01,
	one_tenth = 0x02,
	one_hundredth = 0x03,
	one_thousandth = 0x04,
	twenty_five = 0x40,
};

// type byte: kind in bits 0-2, rotation in bits 3-4, orientation in bits 5-7
inline constexpr uint8_t type_kind_mask = 0x07;
inline constexpr uint8_t type_rotation_mask = 0x18;
inline constexpr uint8_t type_rotation_shift = 3;
inline constexpr uint8_t type_orientation_mask = 0xE0;
inline constexpr uint8_t type_orientation_shift = 5;

// flags byte
inline constexpr uint8_t flag_top_level = 0x01;
// The GUI file wrote a size whose width or height is 0 (the element is then sized like one without a size).
inline constexpr uint8_t flag_zero_size_written = 0x02;

// window_flags
inline constexpr uint8_t window_is_dialog = 0x01;
inline constexpr uint8_t window_fullscreen = 0x02;
inline constexpr uint8_t window_moveable = 0x04;

// button_flags
inline constexpr uint16_t button_alignment_mask = 0x0003;
inline constexpr uint16_t button_click_sound_mask = 0x000C;
inline constexpr uint16_t button_click_sound_shift = 2;
inline constexpr uint16_t button_is_checkbox = 0x0010;
inline constexpr uint16_t button_is_province_script = 0x0020;
inline constexpr uint16_t button_is_nation_script = 0x0040;
inline constexpr uint16_t button_script_mask = 0x0060;

// text_flags
inline constexpr uint16_t text_alignment_mask = 0x0003;
inline constexpr uint16_t text_background_mask = 0x000C;
inline constexpr uint16_t text_background_shift = 2;
inline constexpr uint16_t text_fixed_size = 0x0010;
inline constexpr uint16_t text_is_instant = 0x0020;
inline constexpr uint16_t text_is_edit = 0x0040;

// frame_and_shield
inline constexpr uint8_t image_frame_mask = 0x7F;
inline constexpr uint8_t image_is_shield = 0x80;

// scrollbar_flags
inline constexpr uint8_t step_size_mask = 0x47;
inline constexpr uint8_t scrollbar_user_range_limit = 0x08;
inline constexpr uint8_t scrollbar_lockable = 0x10;
inline constexpr uint8_t scrollbar_horizontal = 0x20;

// A window or scrollbar stores at most this many direct children (child_count is 8 bits).
inline constexpr int32_t max_child_count = 255;

// Scrollbar part slots.
inline constexpr int32_t scrollbar_part_left_button = 0;
inline constexpr int32_t scrollbar_part_right_button = 1;
inline constexpr int32_t scrollbar_part_slider = 2;
inline constexpr int32_t scrollbar_part_track = 3;
inline constexpr int32_t scrollbar_part_range_limit_max_icon = 4;
inline constexpr int32_t scrollbar_part_range_limit_min_icon = 5;

struct window_data {
	uint16_t first_child;
	uint8_t child_count;
	uint8_t window_flags;
	uint8_t unused[12];
};
struct button_data {
	uint32_t text; // text_key
	uint16_t font; // text::font_id
	uint16_t button_flags;
	uint16_t sprite; // gfx object id
	uint16_t allow; // trigger key
	uint16_t effect; // effect key
	uint8_t shortcut; // virtual-key code
	uint8_t unused;
};
struct text_data {
	uint32_t text; // text_key
	uint16_t font; // text::font_id
	uint16_t text_flags;
	int16_t border_x;
	int16_t border_y;
	uint8_t unused[4];
};
struct image_data {
	float scale;
	uint16_t sprite; // gfx object id
	uint8_t frame_and_shield;
	uint8_t unused[9];
};
struct overlapping_box_data {
	float spacing;
	uint8_t alignment;
	uint8_t unused[11];
};
struct listbox_data {
	int16_t border_x;
	int16_t border_y;
	int16_t offset_x;
	int16_t offset_y;
	uint16_t background; // gfx object id
	uint8_t spacing;
	uint8_t unused[5];
};
struct scrollbar_data {
	int16_t border_x;
	int16_t border_y;
	uint16_t max_value;
	uint16_t first_child;
	uint8_t child_count;
	uint8_t scrollbar_flags;
	uint8_t unused[6];
};

// Each record uses the member of its kind only; a freshly made record is zero throughout.
union element_data {
	window_data window;
	button_data button;
	text_data text;
	image_data image;
	overlapping_box_data overlapping_box;
	listbox_data listbox;
	scrollbar_data scrollbar;
	uint8_t bytes[16];
};

struct element_definition {
	int16_t position_x;
	int16_t position_y;
	int16_t size_x;
	int16_t size_y;
	uint32_t name; // text_key, 0 = unnamed
	element_data data;
	uint8_t type;
	uint8_t flags;
	uint8_t reserved[2];
};

// A top-level element declared with "extends": the UI creates it first inside every window of that name.
struct window_extension {
	uint32_t window_name; // text_key
	element_definition_id definition;
	uint16_t padding;
};

// A sprite that an icon's or button's definition names and no sprite file defines: the interface
// draws the element without it and names the sprite once.
struct missing_sprite {
	element_definition_id definition;
	uint16_t padding;
	uint32_t name; // text_key of the sprite's name as the GUI file wrote it
};

static_assert(std::endian::native == std::endian::little, "the record is stored little-endian as it lies in memory");
static_assert(sizeof(element_definition) == 32);
static_assert(offsetof(element_definition, name) == 8);
static_assert(offsetof(element_definition, data) == 12);
static_assert(offsetof(element_definition, type) == 28);
static_assert(offsetof(element_definition, flags) == 29);
static_assert(sizeof(element_data) == 16);
static_assert(offsetof(window_data, child_count) == 2 && offsetof(window_data, window_flags) == 3);
static_assert(offsetof(button_data, font) == 4 && offsetof(button_data, button_flags) == 6);
static_assert(offsetof(button_data, sprite) == 8 && offsetof(button_data, allow) == 10);
static_assert(offsetof(button_data, effect) == 12 && offsetof(button_data, shortcut) == 14);
static_assert(offsetof(text_data, font) == 4 && offsetof(text_data, text_flags) == 6);
static_assert(offsetof(text_data, border_x) == 8 && offsetof(text_data, border_y) == 10);
static_assert(offsetof(image_data, sprite) == 4 && offsetof(image_data, frame_and_shield) == 6);
static_assert(offsetof(overlapping_box_data, alignment) == 4);
static_assert(offsetof(listbox_data, offset_x) == 4 && offsetof(listbox_data, background) == 8);
static_assert(offsetof(listbox_data, spacing) == 10);
static_assert(offsetof(scrollbar_data, max_value) == 4 && offsetof(scrollbar_data, first_child) == 6);
static_assert(offsetof(scrollbar_data, child_count) == 8 && offsetof(scrollbar_data, scrollbar_flags) == 9);
static_assert(sizeof(window_extension) == 8);
static_assert(sizeof(missing_sprite) == 8);

// A record of the given kind before any key is read: zero, except the kind's defaults.
element_definition make_element_definition(element_kind kind);

inline constexpr element_kind get_kind(element_definition const& d) noexcept {
	return element_kind(d.type & type_kind_mask);
}
inline constexpr rotation get_rotation(element_definition const& d) noexcept {
	return rotation((d.type & type_rotation_mask) >> type_rotation_shift);
}
inline constexpr orientation get_orientation(element_definition const& d) noexcept {
	return orientation((d.type & type_orientation_mask) >> type_orientation_shift);
}
inline constexpr bool is_top_level(element_definition const& d) noexcept {
	return (d.flags & flag_top_level) != 0;
}
inline constexpr step_size get_step_size(element_definition const& d) noexcept {
	return step_size(d.data.scrollbar.scrollbar_flags & step_size_mask);
}
// 0x20 province script button, 0x40 nation script button, 0 for a plain button
inline constexpr uint16_t script_button_bits(element_definition const& d) noexcept {
	return uint16_t(d.data.button.button_flags & button_script_mask);
}

} // namespace ui
