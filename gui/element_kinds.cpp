// Images: their mouse test, their frame and their drawing through the state's drawing seam.
#include "gui/element_kinds.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/primitives.hpp"

namespace ui {

// Images answer a press as consumed without acting on it and leave the scroll probe unseen. Their
// frame comes from the definition once, at creation, while each draw looks up the sprite and its
// texture anew. A lookup that fails ends the draw with nothing on screen; otherwise the sprite's
// type and frame count choose between a bordered rectangle, a whole quad and one frame of several.
message_result image::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return probe == mouse_probe::scroll ? message_result::unseen : message_result::consumed;
}
message_result image::on_lbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) {
	return message_result::consumed;
}
message_result image::on_rbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) {
	return message_result::consumed;
}

void image::on_create(sys::state&) {
	if(get_kind(base_data) == element_kind::image)
		frame = base_data.data.image.frame_and_shield & image_frame_mask;
}

bool image::is_mirrored(sys::state& state, int32_t, int32_t) {
	return is_rtl(state);
}

void image::render(sys::state& state, int32_t x, int32_t y) {
	uint16_t sprite_id = 0;
	if(get_kind(base_data) == element_kind::image)
		sprite_id = base_data.data.image.sprite;
	else if(get_kind(base_data) == element_kind::button)
		sprite_id = base_data.data.button.sprite;
	auto const& sprites = state.ui_definitions.gfx;
	// Sprite ids count from one: id 1 is sprites[0], an id equal to the list's size is the last
	// sprite, and 0 stands for no sprite.
	if(sprite_id == 0 || sprite_id > sprites.size())
		return;
	auto const& sprite = sprites[sprite_id - 1];
	auto const get_handle = state.ui_data.textures.handle;
	// The texture lookup is a slot that may be empty, so it is tested before the call.
	if(!sprite.primary_texture_handle || !get_handle)
		return;
	uint32_t const texture = get_handle(state, sprite.primary_texture_handle,
		(sprite.flags & gfx_object::do_transparency_check) != 0);
	if(texture == 0)
		return;

	bool const highlighted = state.ui_data.under_mouse == this && interactable;
	// 0 is plain, 1 disabled, 2 highlighted and 3 both at once.
	uint8_t const modification = highlighted ? (disabled ? 3 : 2) : (disabled ? 1 : 0);
	// The rotation bits go to the quads as they stand in the type byte.
	uint8_t const rotation = uint8_t(base_data.type & type_rotation_mask);
	bool const flipped = (sprite.flags & gfx_object::flip_v) != 0;
	bool const mirrored = is_mirrored(state, x, y);
	float const fx = float(x);
	float const fy = float(y);
	float const w = float(base_data.size_x);
	float const h = float(base_data.size_y);
	// Tested before the frame count, so a bordered sprite with several frames is still drawn as a
	// rectangle.
	if(sprite.get_object_type() == gfx_object::bordered_rect) {
		ogl::draw_bordered_rect(state, modification, float(sprite.type_dependent), fx, fy, w, h, texture, rotation,
			flipped, mirrored);
	} else if(sprite.number_of_frames < 2) {
		ogl::draw_textured_quad(state, modification, fx, fy, w, h, texture, rotation, flipped, mirrored);
	} else {
		int32_t const count = sprite.number_of_frames;
		// With 3 frames, a frame of 7 draws frame 2 and a frame of -1 draws frame 0.
		ogl::draw_sprite_frame(state, modification, std::clamp(frame, 0, count - 1), count, fx, fy, w, h, texture,
			rotation, flipped, mirrored);
	}
}

} // namespace ui
