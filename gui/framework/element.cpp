// The element's base bodies: visibility, placement inside the parent, the hit test with its pixel
// tests, and the operations that do nothing until a class gives them a body.
#include "gui/framework/element.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "platform/assertion.hpp"

namespace ui {

namespace {

// Keeps the low 16 bits and reads them as signed, so positions wrap instead of saturating: 40000
// becomes -25536. The casts through unsigned types make this plain modulo 65536 arithmetic for
// negative input too.
int16_t wrap16(int32_t v) noexcept {
	return int16_t(uint16_t(uint32_t(v)));
}

// Sprite ids count from 1 and 0 means no sprite. With 10 records, id 10 gives the record at index
// 9, while 0 and 11 give null, so callers must test the result.
gfx_object const* sprite_record(sys::state const& state, uint16_t sprite) noexcept {
	if(sprite == 0 || sprite > state.ui_definitions.gfx.size())
		return nullptr;
	return &state.ui_definitions.gfx[sprite - 1];
}

// The sprite the hit test and the sizing read: the icon's, or the one a button keeps.
uint16_t definition_sprite(element_definition const& d) noexcept {
	switch(get_kind(d)) {
	case element_kind::image:
		return d.data.image.sprite;
	case element_kind::button:
	case element_kind::listbox:
		return d.data.button.sprite;
	// Kinds without a sprite answer 0, which sprite_record turns into null.
	default:
		return 0;
	}
}

// False when there is no texture, no size query is installed or the query fails; callers read
// width and height only after true.
bool texture_size(sys::state& state, dcon::texture_id texture, int32_t& width, int32_t& height) {
	auto const query = state.ui_data.textures.size;
	return texture && query && query(state, texture, width, height);
}

} // namespace

bool is_rtl(sys::state const& state) noexcept {
	return state.ui_data.rtl;
}

// The size is read from the root element itself, so it follows the root's box, and it is (0, 0)
// while no root exists.
xy_pair screen_size(sys::state const& state) noexcept {
	if(auto const* r = state.ui_data.root.get())
		return xy_pair{r->base_data.size_x, r->base_data.size_y};
	return xy_pair{0, 0};
}

void element::set_visible(sys::state& state, bool visible) {
	// A repeated call with the same state stops here, so the update and the show and hide handlers
	// run only on a real change.
	if(visible == is_visible())
		return;
	if(visible) {
		// The flag changes before the handlers run, so they already see the new state through
		// is_visible. The update comes before on_show, which can therefore rely on refreshed
		// contents.
		flags = uint8_t(flags & ~is_invisible_mask);
		dispatch_update(state);
		on_show(state);
	} else {
		flags = uint8_t(flags | is_invisible_mask);
		on_hide(state);
	}
}

// The orientation picks the parent's edge or middle that the child's offset counts from; the
// child's own size plays no part. In a parent 200 wide, an upper_right child at x -50 starts at
// 150, and a center_up child at x -50 starts at 50. Halves drop the remainder: a width of 201 has
// its middle at 100.
xy_pair element::child_position_unmirrored(element const& parent, element const& child) noexcept {
	int32_t const pw = parent.base_data.size_x;
	int32_t const ph = parent.base_data.size_y;
	int32_t const cx = child.base_data.position_x;
	int32_t const cy = child.base_data.position_y;
	switch(get_orientation(child.base_data)) {
	case orientation::upper_right:
		return xy_pair{wrap16(pw + cx), wrap16(cy)};
	case orientation::lower_left:
		return xy_pair{wrap16(cx), wrap16(ph + cy)};
	case orientation::lower_right:
		return xy_pair{wrap16(pw + cx), wrap16(ph + cy)};
	case orientation::center_up:
		return xy_pair{wrap16(pw / 2 + cx), wrap16(cy)};
	case orientation::center_down:
		return xy_pair{wrap16(pw / 2 + cx), wrap16(ph + cy)};
	case orientation::center:
		return xy_pair{wrap16(pw / 2 + cx), wrap16(ph / 2 + cy)};
	case orientation::upper_left:
	default:
		return xy_pair{wrap16(cx), wrap16(cy)};
	}
}

xy_pair element::child_position(sys::state& state, element const& parent, element const& child) noexcept {
	auto const unmirrored = child_position_unmirrored(parent, child);
	if(!is_rtl(state))
		return unmirrored;
	// Mirroring keeps the child's distance from the opposite edge, so its width now counts: an
	// upper_left child 30 wide at x 10 in a parent 200 wide covers 10 to 40 and, mirrored, 160 to
	// 190. y stays as it was.
	int32_t const pw = parent.base_data.size_x;
	int32_t const cw = child.base_data.size_x;
	int32_t const cx = child.base_data.position_x;
	int32_t x = 0;
	switch(get_orientation(child.base_data)) {
	case orientation::upper_right:
	case orientation::lower_right:
		// The unmirrored start is pw + cx, so the parent's width cancels out of pw - cw - (pw +
		// cx).
		x = -(cw + cx);
		break;
	case orientation::center_up:
	case orientation::center_down:
	case orientation::center:
		x = pw / 2 - cw - cx;
		break;
	case orientation::upper_left:
	case orientation::lower_left:
	default:
		x = pw - cw - cx;
		break;
	}
	return xy_pair{wrap16(x), unmirrored.y};
}

// Walks up to the topmost ancestor and adds each level's offset on the way back, wrapping at each
// step. Each level is mirrored within its own parent.
xy_pair absolute_position(sys::state& state, element const& e) noexcept {
	if(e.parent) {
		auto const p = absolute_position(state, *e.parent);
		auto const c = element::child_position(state, *e.parent, e);
		return xy_pair{wrap16(int32_t(p.x) + c.x), wrap16(int32_t(p.y) + c.y)};
	}
	// An element without a parent is mirrored against the screen's width. Its orientation is not
	// read here, only its position.
	if(is_rtl(state))
		return xy_pair{wrap16(int32_t(screen_size(state).x) - e.base_data.size_x - e.base_data.position_x),
			e.base_data.position_y};
	return xy_pair{e.base_data.position_x, e.base_data.position_y};
}

xy_pair absolute_position_unmirrored(element const& e) noexcept {
	if(e.parent) {
		auto const p = absolute_position_unmirrored(*e.parent);
		auto const c = element::child_position_unmirrored(*e.parent, e);
		return xy_pair{wrap16(int32_t(p.x) + c.x), wrap16(int32_t(p.y) + c.y)};
	}
	return xy_pair{e.base_data.position_x, e.base_data.position_y};
}

uint8_t sprite_alpha_at(sys::state& state, int32_t x, int32_t y, dcon::texture_id texture) {
	auto const query = state.ui_data.textures.alpha_at;
	if(!texture || !query || x < 0 || y < 0)
		return 0;
	return query(state, texture, x, y);
}

void element::set_size_from_sprite(sys::state& state, element_definition& d) {
	// Only a definition with both sizes set keeps them; if either is 0, a sprite that gives a size
	// replaces both.
	if(d.size_x != 0 && d.size_y != 0)
		return;
	float scale = 1.0f;
	// Only images carry a scale; buttons use 1, and other kinds, list boxes included, are left
	// unsized.
	if(get_kind(d) == element_kind::image)
		scale = d.data.image.scale;
	else if(get_kind(d) != element_kind::button)
		return;
	auto const* sprite = sprite_record(state, definition_sprite(d));
	if(!sprite)
		return;
	int32_t width = d.size_x;
	int32_t height = d.size_y;
	// The sprite's own size goes first, judged by its width alone. Otherwise the texture is taken
	// as frames side by side: 96 pixels with 3 frames give a width of 32. A frame count of 0
	// counts as 1, which also avoids a division by zero.
	if(sprite->size.x != 0) {
		width = sprite->size.x;
		height = sprite->size.y;
	} else if(int32_t tw = 0, th = 0; texture_size(state, sprite->primary_texture_handle, tw, th)) {
		int32_t const frames = sprite->number_of_frames == 0 ? 1 : sprite->number_of_frames;
		width = tw / frames;
		height = th;
	}
	if(scale != 1.0f) {
		// The scaled size is limited to the 16-bit range before wrap16, since a large product
		// would otherwise wrap round, possibly to a negative size.
		width = int32_t(narrowing::saturate(float(width) * scale, INT16_MIN, INT16_MAX));
		height = int32_t(narrowing::saturate(float(height) * scale, INT16_MIN, INT16_MAX));
	}
	d.size_x = wrap16(width);
	d.size_y = wrap16(height);
}

// The flag settles the answer without a query; otherwise the texture is asked about on each call
// and the result is not stored here. A sprite that names no texture does not count as missing.
bool element::sprite_missing(sys::state& state) const noexcept {
	if((flags & sprite_missing_mask) != 0)
		return true;
	auto const* sprite = sprite_record(state, definition_sprite(base_data));
	auto const query = state.ui_data.textures.unreadable;
	return sprite && sprite->primary_texture_handle && query && query(state, sprite->primary_texture_handle);
}

// x and y are relative to this element. Tests run from cheap to costly: box, test_mouse, then
// pixels. A miss still returns the relative point, with a null element.
hit_result element::hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	hit_result const miss{nullptr, xy_pair{wrap16(x), wrap16(y)}};
	hit_result const hit{this, miss.relative_location};
	// The far edges are outside: a width of 100 takes x from 0 to 99, and an element with a zero
	// size can't be hit.
	if(x < 0 || y < 0 || x >= base_data.size_x || y >= base_data.size_y)
		return miss;
	// Only consumed lets the point through. The base test_mouse answers unseen, so a class that
	// doesn't override it is never hit by this body.
	if(test_mouse(state, x, y, probe) != message_result::consumed)
		return miss;
	auto const* sprite = sprite_record(state, definition_sprite(base_data));
	if(!sprite)
		return hit;
	auto const primary = sprite->primary_texture_handle;
	// An alpha of exactly 64 does not count as solid; 65 does.
	if((sprite->flags & gfx_object::do_transparency_check) != 0 && primary && sprite_alpha_at(state, x, y, primary) > 64)
		return hit;
	auto const mask = dcon::texture_id(sprite->type_dependent);
	// type_dependent is used as a mask texture only once the type is known to be flag_mask. Any
	// other sprite takes its whole box as hit, so from here on only a masked sprite can still
	// miss.
	if(sprite->get_object_type() != gfx_object::flag_mask || !mask || !primary)
		return hit;
	// The alphas read below need both textures' pixels, which drawing does not keep.
	if(auto const load = state.ui_data.textures.handle) {
		(void)load(state, mask, true);
		(void)load(state, primary, true);
	}
	int32_t mask_width = 0;
	int32_t mask_height = 0;
	if(texture_size(state, mask, mask_width, mask_height)) {
		// The mask is centred on the box: with a box 100 wide and a mask 80 wide, x 10 reads mask
		// column 0, and x 5 reads -5, for which sprite_alpha_at answers 0.
		auto const mx = int32_t(float(x) - float(base_data.size_x - mask_width) * 0.5f);
		auto const my = int32_t(float(y) - float(base_data.size_y - mask_height) * 0.5f);
		if(sprite_alpha_at(state, mx, my, mask) > 64)
			return hit;
	}
	if(sprite_alpha_at(state, x, y, primary) > 64)
		return hit;
	return miss;
}

// The dispatch bodies of a plain element go straight to its own handler. A class with children
// overrides the dispatch to walk them, and leaves the on_ handlers for the element's own reaction.
message_result element::dispatch_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) {
	return on_lbutton_down(state, x, y, mods);
}
message_result element::dispatch_lbutton_up(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods,
	bool under_mouse) {
	return on_lbutton_up(state, x, y, mods, under_mouse);
}
message_result element::dispatch_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) {
	return on_rbutton_down(state, x, y, mods);
}
message_result element::dispatch_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) {
	return on_key_down(state, key, mods);
}
message_result element::dispatch_scroll(sys::state& state, int32_t x, int32_t y, float amount, sys::key_modifiers mods) {
	return on_scroll(state, x, y, amount, mods);
}
message_result element::dispatch_mouse_move(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) {
	return on_mouse_move(state, x, y, mods);
}
void element::dispatch_update(sys::state& state) {
	on_update(state);
}
message_result element::dispatch_broadcast(sys::state& state, typed_payload& payload) {
	return on_broadcast(state, payload);
}
void element::dispatch_render(sys::state& state, int32_t x, int32_t y) {
	render(state, x, y);
}
void element::dispatch_reset_text(sys::state& state) {
	on_reset_text(state);
}
void element::dispatch_drag_end(sys::state& state) {
	on_drag_end(state);
}
tooltip_behavior element::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}
void element::fill_tooltip(sys::state&, int32_t, int32_t, text::multi_column_layout&) { }
message_result element::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	return message_result::unseen;
}
message_result element::on_lbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) {
	return message_result::unseen;
}
message_result element::on_lbutton_up(sys::state&, int32_t, int32_t, sys::key_modifiers, bool) {
	return message_result::unseen;
}
message_result element::on_rbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) {
	return message_result::unseen;
}
message_result element::on_key_down(sys::state&, sys::virtual_key, sys::key_modifiers) {
	return message_result::unseen;
}
message_result element::on_scroll(sys::state&, int32_t, int32_t, float, sys::key_modifiers) {
	return message_result::unseen;
}
message_result element::on_mouse_move(sys::state&, int32_t, int32_t, sys::key_modifiers) {
	return message_result::unseen;
}
message_result element::on_message(sys::state&, typed_payload&) {
	return message_result::unseen;
}
message_result element::on_broadcast(sys::state&, typed_payload&) {
	return message_result::unseen;
}
void element::render(sys::state&, int32_t, int32_t) { }
void element::on_update(sys::state&) { }
void element::on_create(sys::state&) { }
void element::on_drag(sys::state&, int32_t, int32_t, int32_t, int32_t, sys::key_modifiers) { }
void element::on_text(sys::state&, uint32_t) { }
void element::on_show(sys::state&) { }
void element::on_hide(sys::state&) { }
void element::on_reset_text(sys::state&) { }
void element::on_drag_end(sys::state&) { }
// A plain element owns no children, so there is nothing to hand back.
owned_element element::remove_child(element*) noexcept {
	return nullptr;
}
void element::move_child_to_front(element*) noexcept { }
void element::move_child_to_back(element*) noexcept { }
void element::add_child_to_front(owned_element child) noexcept {
	// The child is released as it leaves this call.
	ENGINE_ASSERT(false, "a child was added to an element that is not a container");
	(void)child;
}
void element::add_child_to_back(owned_element child) noexcept {
	ENGINE_ASSERT(false, "a child was added to an element that is not a container");
	(void)child;
}
element* element::find_child_by_name(sys::state&, std::string_view) noexcept {
	return nullptr;
}
element* element::child_at(int32_t) noexcept {
	return nullptr;
}

// Lets an element take the mouse for its tooltip alone: click and scroll probes answer unseen, and
// hit_test then reports a miss for them.
message_result tooltip_probe_only(sys::state& state, element& e, mouse_probe probe) noexcept {
	if(probe == mouse_probe::tooltip && e.tooltip_kind(state) != tooltip_behavior::no_tooltip)
		return message_result::consumed;
	return message_result::unseen;
}

void invisible_element::on_create(sys::state& state) {
	// Goes through set_visible, so on_hide runs as well. create_from_definition tests visibility
	// after on_create, which keeps such an element out of the zero-size report.
	set_visible(state, false);
}

// The old lower left corner becomes the new lower right one: a 30 x 10 box at (100, 50) becomes 10
// x 30 at (90, 30), both touching (100, 60). All four values are read before any is written, as
// each result needs old ones. A second turn restores the size but not the position.
void turn_box_a_quarter(element& e) noexcept {
	auto& d = e.base_data;
	int32_t const x = d.position_x;
	int32_t const y = d.position_y;
	int32_t const w = d.size_x;
	int32_t const h = d.size_y;
	d.position_x = wrap16(x - h);
	d.position_y = wrap16(y + h - w);
	d.size_x = wrap16(h);
	d.size_y = wrap16(w);
}

// Begins with start itself and stops at the first consumed; a null start gives unseen. An answer
// of seen neither stops the walk nor reaches the caller. The parent is read after the handler
// returns, so a handler that doesn't consume the message must leave its element alive.
message_result send_up(element* start, sys::state& state, typed_payload& payload) {
	for(element* e = start; e; e = e->parent) {
		if(e->on_message(state, payload) == message_result::consumed)
			return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
