// The list template's shared bodies: the background and the chat list.
#include "gui/templates/listbox.hpp"

#include "graphics/primitives.hpp"

namespace ui {

void render_listbox_background(sys::state& state, element const& list, int32_t x, int32_t y) {
	auto const& d = list.base_data;
	if(get_kind(d) != element_kind::listbox)
		return;
	uint16_t const sprite_id = d.data.listbox.background;
	auto const& sprites = state.ui_definitions.gfx;
	// Sprite ids count from 1 and 0 means none, so with 10 sprites the ids 1 to 10 are usable and
	// id 10 reads slot 9.
	if(sprite_id == 0 || sprite_id > sprites.size())
		return;
	auto const& sprite = sprites[sprite_id - 1];
	auto const get_handle = state.ui_data.textures.handle;
	if(!sprite.primary_texture_handle || !get_handle)
		return;
	uint32_t const texture =
			get_handle(state, sprite.primary_texture_handle, (sprite.flags & gfx_object::do_transparency_check) != 0);
	if(texture == 0)
		return;
	uint8_t const rotation = uint8_t(d.type & type_rotation_mask);
	bool const flipped = (sprite.flags & gfx_object::flip_v) != 0;
	bool const mirrored = is_rtl(state);
	float const w = float(d.size_x);
	float const h = float(d.size_y);
	if(sprite.get_object_type() == gfx_object::bordered_rect)
		ogl::draw_bordered_rect(state, ogl::color_modification::none, float(sprite.type_dependent), float(x), float(y),
				w, h, texture, rotation, flipped, mirrored);
	else
		ogl::draw_textured_quad(state, ogl::color_modification::none, float(x), float(y), w, h, texture, rotation, flipped,
				mirrored);
}

void fill_chat_items(sys::state const& state, std::vector<chat_message>& out, size_t keep) {
	out.clear();
	auto const& ring = state.chat_messages;
	// The write index may run past the ring, hence the modulo: with 4 slots and index 6, next is 2
	// and the slots are visited as 2, 3, 0, 1.
	size_t const next = size_t(state.chat_message_index) % ring.size();
	for(size_t n = 0; n < ring.size(); ++n) {
		auto const& m = ring[(next + n) % ring.size()];
		// A slot without a source counts as unfilled and is skipped.
		if(m.source)
			out.push_back(m);
	}
	// The oldest messages stand at the front, so the excess is cut there: 5 messages with keep 3
	// lose the first 2.
	if(out.size() > keep)
		out.erase(out.begin(), out.begin() + std::ptrdiff_t(out.size() - keep));
}

} // namespace ui
