// The renderer's answers to the interface's texture queries (sizes, kept pixels, handles, flags).
#include "gui/framework/renderer_textures.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/textures.hpp"

namespace ui {

namespace {

// Null for an invalid id or one past the slots, so each caller checks before reading a field.
ogl::texture_slot* slot_of(sys::state& s, dcon::texture_id texture) {
	auto& slots = s.gl_data.textures.slots;
	if(!texture || size_t(texture.index()) >= slots.size())
		return nullptr;
	return &slots[size_t(texture.index())];
}

// A texture whose file cannot be read has no size: its stand-in's is not the sprite's.
bool size_of(sys::state& s, dcon::texture_id texture, int32_t& width, int32_t& height) {
	// Asked for before the slot is read, so that the size and the unreadable mark are read as this
	// call leaves them.
	if(ogl::texture_handle_of(s, texture.value, false) == 0)
		return false;
	auto const* slot = slot_of(s, texture);
	if(!slot || slot->unreadable)
		return false;
	width = slot->width;
	height = slot->height;
	return true;
}

// Loads nothing itself: 0 also stands for no slot, a point outside the texture or a channel count
// other than 4.
uint8_t alpha_of(sys::state& s, dcon::texture_id texture, int32_t x, int32_t y) {
	auto const* slot = slot_of(s, texture);
	if(!slot || slot->channels != 4 || x < 0 || y < 0 || x >= slot->width || y >= slot->height)
		return 0;
	// Four bytes a pixel, alpha last: at width 10, x 2, y 1 reads byte (10 + 2) * 4 + 3 = 51.
	// Where the kept pixels end sooner, the answer is 0.
	size_t const at = (size_t(y) * size_t(slot->width) + size_t(x)) * 4 + 3;
	return at < slot->data.size() ? slot->data[at] : uint8_t(0);
}

uint32_t handle_of(sys::state& s, dcon::texture_id texture, bool keep_pixels) {
	return ogl::texture_handle_of(s, texture.value, keep_pixels);
}

// False until the slot is loaded, so false does not prove the file readable.
bool unreadable_of(sys::state& s, dcon::texture_id texture) {
	auto const* slot = slot_of(s, texture);
	return slot && slot->loaded && slot->unreadable;
}

} // namespace

void install_renderer_texture_queries(sys::state& state) {
	auto& q = state.ui_data.textures;
	q.size = &size_of;
	q.alpha_at = &alpha_of;
	q.handle = &handle_of;
	q.flag = &ogl::flag_texture_handle;
	q.unreadable = &unreadable_of;
}

} // namespace ui
