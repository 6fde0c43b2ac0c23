// Images and buttons: drawing through the state's drawing seam, the button's input rules and text.
#include "gui/elements/buttons.hpp"

#include <algorithm>
#include <cmath>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/primitives.hpp"
#include "gui/framework/factory.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/shaping.hpp"

namespace ui {

namespace {

// Images look up their sprite and texture on each draw and hand them to one helper, which applies
// either a colour modification or a tint. Buttons add input: a left press, a left release or the
// shortcut key ends in act_left, which plays the sound and picks the action by the held modifiers.
// Their text is laid out when it is set or reset, and drawing merely places the finished chunks
// over the sprite. Checkboxes, tinted and multi-line buttons reuse these steps with their own
// frame, colours or layout. The state's under_mouse pointer decides what is highlighted, and
// colour-blind modes replace the modification of a button's sprite by a tint.
uint16_t sprite_id_of(element_definition const& d) noexcept {
	if(get_kind(d) == element_kind::image)
		return d.data.image.sprite;
	if(get_kind(d) == element_kind::button)
		return d.data.button.sprite;
	return 0;
}

// Ids count from one, so id 1 is the first entry and 0 gives null. The pointer leads into the
// state's own list: a flag changed through it changes the sprite for all elements that use it.
gfx_object* mutable_sprite(sys::state& state, uint16_t id) noexcept {
	auto& sprites = state.ui_definitions.gfx;
	if(id == 0 || id > sprites.size())
		return nullptr;
	return &sprites[id - 1];
}

uint8_t to_byte(float v) noexcept {
	// Written as a negated test so that a NaN also gives 0; converting it to an integer would be
	// undefined. The product is cut, not rounded: 0.5 gives 127.
	if(!(v > 0.0f))
		return 0;
	return v >= 1.0f ? uint8_t(255) : uint8_t(v * 255.0f);
}

// The whole modifier set must match. Shift and control held together equal neither one, so such a
// press falls through to the plain action.
bool exactly(sys::key_modifiers held, sys::key_modifiers wanted) noexcept {
	return uint8_t(held) == uint8_t(wanted);
}

// Draws a resolved sprite either with a look or multiplied by a tint.
void draw_sprite(sys::state& state, sprite_to_draw const& s, int32_t frame, float x, float y, float w, float h,
		bool mirrored, uint8_t modification, ogl::color3 const* tint) {
	// The sprite must not be null; callers test it after resolve_sprite.
	auto const& sprite = *s.sprite;
	int32_t const count = sprite.number_of_frames;
	if(sprite.get_object_type() == gfx_object::bordered_rect) {
		ogl::draw_bordered_rect(state, modification, float(sprite.type_dependent), x, y, w, h, s.texture, s.rotation,
				s.flipped, mirrored);
	} else if(count < 2) {
		if(tint)
			ogl::draw_tinted_quad(state, x, y, w, h, tint->r, tint->g, tint->b, s.texture, s.rotation, s.flipped, mirrored);
		else
			ogl::draw_textured_quad(state, modification, x, y, w, h, s.texture, s.rotation, s.flipped, mirrored);
	} else {
		// The count is at least 2 here, so the bounds are in order. With 4 frames, a frame of 9
		// draws the last one, index 3.
		int32_t const f = std::clamp(frame, 0, count - 1);
		if(tint)
			ogl::draw_tinted_sprite_frame(state, f, count, x, y, w, h, tint->r, tint->g, tint->b, s.texture, s.rotation,
					s.flipped, mirrored);
		else
			ogl::draw_sprite_frame(state, modification, f, count, x, y, w, h, s.texture, s.rotation, s.flipped, mirrored);
	}
}

// The program's own frame, drawn where an element's sprite is missing; none without its definition.
element_definition const* missing_sprite_frame(sys::state& state) {
	return definition_of(state, find_definition_by_name(state, "bramo_missing_sprite"));
}

} // namespace

sprite_to_draw resolve_sprite(sys::state& state, element_definition const& d) {
	sprite_to_draw r;
	auto const* sprite = mutable_sprite(state, sprite_id_of(d));
	auto const get_handle = state.ui_data.textures.handle;
	if(!sprite || !sprite->primary_texture_handle || !get_handle)
		return r;
	r.texture = get_handle(state, sprite->primary_texture_handle, (sprite->flags & gfx_object::do_transparency_check) != 0);
	// The sprite field is still null at this return, as at the one before. It is filled only once
	// a texture handle exists, so callers need to test that field alone.
	if(r.texture == 0)
		return r;
	r.sprite = sprite;
	// The rotation bits go to the quads as they stand in the type byte.
	r.rotation = uint8_t(d.type & type_rotation_mask);
	r.flipped = (sprite->flags & gfx_object::flip_v) != 0;
	return r;
}

// ---- images ----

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
	// The image part of the data is read only for an image definition. A button definition leaves
	// the frame at the value it had.
	if(get_kind(base_data) == element_kind::image)
		frame = base_data.data.image.frame_and_shield & image_frame_mask;
	// An icon made as a button (a pop type, a religion) acts on a press even without its sprite.
	if(get_kind(base_data) == element_kind::image && (flags & sprite_missing_mask) != 0 && !dynamic_cast<button const*>(this))
		flags = uint8_t(flags | passes_presses_mask);
}

bool image::is_mirrored(sys::state& state, int32_t, int32_t) {
	return is_rtl(state);
}

uint8_t image::colour_modification(sys::state& state) const noexcept {
	// The pointer is compared by address, so an element is not highlighted because its parent or
	// child is under the mouse.
	bool const highlighted = state.ui_data.under_mouse == this && interactable;
	return highlighted ? (disabled ? ogl::color_modification::interactable_disabled : ogl::color_modification::interactable)
										 : (disabled ? ogl::color_modification::disabled : ogl::color_modification::none);
}

// True means that the sprite is missing and the caller must stop, even when the substitute frame
// could not be found or resolved and nothing was drawn.
bool image::render_missing_sprite(sys::state& state, int32_t x, int32_t y) {
	if(!sprite_missing(state))
		return false;
	auto const* frame_definition = missing_sprite_frame(state);
	auto const s = frame_definition ? resolve_sprite(state, *frame_definition) : sprite_to_draw{};
	// The substitute fills the element's own size, not that of its own definition, and still shows
	// the disabled and highlighted looks.
	if(s.sprite)
		draw_sprite(state, s, 0, float(x), float(y), float(base_data.size_x), float(base_data.size_y), false,
				colour_modification(state), nullptr);
	return true;
}

void image::render(sys::state& state, int32_t x, int32_t y) {
	if(render_missing_sprite(state, x, y))
		return;
	auto const s = resolve_sprite(state, base_data);
	if(!s.sprite)
		return;
	draw_sprite(state, s, frame, float(x), float(y), float(base_data.size_x), float(base_data.size_y),
			is_mirrored(state, x, y), colour_modification(state), nullptr);
}

// The tint alone carries the look here, so no modification is applied with it. Callers work the
// disabled and highlighted states into the tint if they want them shown.
void image::render_tinted(sys::state& state, int32_t x, int32_t y, ogl::color3 tint, bool mirrored) {
	if(render_missing_sprite(state, x, y))
		return;
	auto const s = resolve_sprite(state, base_data);
	if(!s.sprite)
		return;
	draw_sprite(state, s, frame, float(x), float(y), float(base_data.size_x), float(base_data.size_y), mirrored,
			ogl::color_modification::none, &tint);
}

// Answers the tooltip probe alone, so the image can explain itself while presses and the wheel
// find it unseen.
message_result tinted_image::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return probe == mouse_probe::tooltip ? message_result::consumed : message_result::unseen;
}

void tinted_image::render(sys::state& state, int32_t x, int32_t y) {
	render_tinted(state, x, y, ogl::color3{float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f},
			is_rtl(state));
}

void progress_bar::render(sys::state& state, int32_t x, int32_t y) {
	if(get_kind(base_data) != element_kind::image)
		return;
	auto const s = resolve_sprite(state, base_data);
	if(!s.sprite)
		return;
	// The sprite's second value names the texture beyond the fraction, except for a bordered sprite,
	// where it is the border's size.
	uint32_t second = 0;
	auto const second_id = dcon::texture_id(s.sprite->type_dependent);
	auto const get_handle = state.ui_data.textures.handle;
	// The type test keeps a border size from being looked up as if it were a texture id.
	if(second_id && get_handle && s.sprite->get_object_type() != gfx_object::bordered_rect)
		second = get_handle(state, second_id, false);
	ogl::draw_progress_quad(state, colour_modification(state), progress, float(x), float(y), float(base_data.size_x),
			float(base_data.size_y), s.texture, second, s.rotation, s.flipped, is_rtl(state),
			s.sprite->get_object_type() == gfx_object::vertical_progress_bar);
}

// The texture id is kept for the mouse test, which then needs no sprite lookup. A sprite changed
// in the definition data after creation is not followed.
void image_with_mask::on_create(sys::state& state) {
	image::on_create(state);
	if(auto const* sprite = mutable_sprite(state, sprite_id_of(base_data)))
		texture = sprite->primary_texture_handle;
}

message_result image_with_mask::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	if(probe == mouse_probe::scroll)
		return message_result::unseen;
	int32_t w = 0;
	int32_t h = 0;
	auto const size = state.ui_data.textures.size;
	// Without a texture or its size there is no mask to test, so the whole element takes the mouse
	// like a plain image.
	if(!texture || !size || !size(state, texture, w, h))
		return message_result::consumed;
	// A point outside the texture is taken; inside, only where the pixel is not transparent.
	if(x < 0 || y < 0 || x >= w || y >= h)
		return message_result::consumed;
	// The position serves directly as a texture pixel, without scaling; the bounds test above
	// keeps it inside. In a texture 64 wide, x from 0 to 63 reaches this line.
	return sprite_alpha_at(state, x, y, texture) != 0 ? message_result::consumed : message_result::unseen;
}

// Gives null for an id without a definition; otherwise the caller owns the new element.
std::unique_ptr<image_with_mask> make_image_with_mask(sys::state& state, element_definition_id id) {
	auto const* definition = definition_of(state, id);
	if(!definition)
		return nullptr;
	// The flag is set before the element is created, so a handle that resolve_sprite asks for from
	// then on is requested with the transparency check. It stays set on the shared sprite.
	if(auto* sprite = mutable_sprite(state, sprite_id_of(*definition)); sprite && sprite->primary_texture_handle)
		sprite->flags = uint8_t(sprite->flags | gfx_object::do_transparency_check);
	auto made = std::make_unique<image_with_mask>();
	create_from_definition(state, *made, id, *definition);
	return made;
}

// ---- buttons ----

void button::button_action(sys::state&) { }

void hide_parent(sys::state& state, element& self) {
	if(self.parent)
		self.parent->set_visible(state, false);
}

// Without a can_act function the disabled flag is left alone, so a value set elsewhere survives
// the update.
void action_button::on_update(sys::state& state) {
	if(can_act)
		disabled = !can_act(state, *this);
}

void action_button::button_action(sys::state& state) {
	// The condition is asked again at the press, because the answer behind the disabled flag dates
	// from the last update and the game may have moved on since.
	if(!action || (can_act && !can_act(state, *this)))
		return;
	action(state, *this);
}
tooltip_behavior action_button::tooltip_kind(sys::state&) {
	return tooltip ? tooltip_when : tooltip_behavior::no_tooltip;
}
void action_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(tooltip)
		tooltip(state, *this, contents);
}
// The right, shift and control variants all fall back to button_action. A button that defines just
// that one does the same thing for these presses too, unless it overrides the variant.
void button::button_right_action(sys::state& state) {
	button_action(state);
}
void button::button_shift_action(sys::state& state) {
	button_action(state);
}
void button::button_shift_right_action(sys::state& state) {
	button_action(state);
}
void button::button_ctrl_action(sys::state& state) {
	button_action(state);
}
void button::button_ctrl_right_action(sys::state& state) {
	button_action(state);
}
ui::click_sound button::click_sound(sys::state&, int32_t, int32_t) {
	// Before "::" name lookup ignores functions, so click_sound means the type here although the
	// method has the same name.
	return click_sound::click;
}

bool button::is_shortcut(sys::virtual_key key) const noexcept {
	uint8_t const shortcut = base_data.data.button.shortcut;
	// 0 means that the button has no shortcut; leaving here keeps a key of value 0 from matching
	// it.
	if(shortcut == 0)
		return false;
	if(key == shortcut)
		return true;
	// The window layer turns the main keyboard's "-" and "=" into the keypad's.
	return (shortcut == ::window::vk::minus && key == ::window::vk::subtract) || (shortcut == ::window::vk::equals && key == ::window::vk::add);
}

// Shared by the press, the release and the shortcut. The position only helps to choose the sound,
// which is played before the action runs.
void button::act_left(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) {
	play_click(state, click_sound(state, x, y));
	if(exactly(mods, sys::key_modifiers::shift))
		button_shift_action(state);
	else if(exactly(mods, sys::key_modifiers::control))
		button_ctrl_action(state);
	else
		button_action(state);
}

message_result button::on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) {
	// Mode 0 acts on the press, the other modes on the release. on_lbutton_up makes the opposite
	// test, so one click never acts twice. The press is consumed in either case.
	if(state.user_settings.left_mouse_click_mode != 0 || disabled)
		return message_result::consumed;
	act_left(state, x, y, mods);
	return message_result::consumed;
}

message_result button::on_lbutton_up(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods, bool under_mouse) {
	// A release away from the button does nothing, so in this mode the player can cancel a click
	// by moving off before letting go.
	if(state.user_settings.left_mouse_click_mode == 0 || disabled || !under_mouse)
		return message_result::consumed;
	act_left(state, x, y, mods);
	return message_result::consumed;
}

// The right button acts on the press whatever the left click mode says.
message_result button::on_rbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) {
	if(disabled)
		return message_result::consumed;
	play_click(state, click_sound(state, x, y));
	if(exactly(mods, sys::key_modifiers::shift))
		button_shift_right_action(state);
	else if(exactly(mods, sys::key_modifiers::control))
		button_ctrl_right_action(state);
	else
		button_right_action(state);
	return message_result::consumed;
}

message_result button::on_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) {
	// The kind is tested before is_shortcut, which reads the button part of the data; a button
	// made from an image definition has none. An unmatched key is reported unseen.
	if(disabled || get_kind(base_data) != element_kind::button || !is_shortcut(key))
		return message_result::unseen;
	act_left(state, 0, 0, mods);
	return message_result::consumed;
}

void button::on_create(sys::state& state) {
	image::on_create(state);
	on_reset_text(state);
}

void button::lay_out_text(sys::state& state) {
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	// The box is taken from the element's present size, so a change of size needs a new layout.
	// Alignment and the single line are then forced, whatever the definition asked for.
	auto p = box_layout_parameters(state, base_data, black_text);
	p.alignment = text::alignment::centre;
	p.single_line = 1;
	text::single_line_layout writer(text_layout, p, is_rtl(state));
	text::add_parsed_text_to_single_line(writer, state, text);
	writer.close_box(writer.box);
}

void button::on_reset_text(sys::state& state) {
	if(get_kind(base_data) != element_kind::button)
		return;
	black_text = font_is_black(base_data.data.button.font);
	// Without a text key the present text and layout stay, so a text given through set_button_text
	// survives a reset. With a key, the definition's text replaces it.
	if(base_data.data.button.text == 0)
		return;
	text = text::key_to_plain_string(state, dcon::text_key(base_data.data.button.text));
	// The fit comes first, because it leaves a layout made for a far wider box; the layout after
	// it centres the text in the final size.
	fit_to_text_without_sprite(state);
	lay_out_text(state);
}

void button::fit_to_text_without_sprite(sys::state& state) {
	// Only an element with no size at all is fitted. Once fitted its size is no longer zero, so a
	// later reset with a longer or shorter text keeps the first size.
	if((flags & sprite_missing_mask) == 0 || base_data.size_x != 0 || base_data.size_y != 0 || text.empty())
		return;
	float const line = text::line_height(state, definition_font(base_data));
	if(!(line > 0.0f))
		return;
	// Laid out on one line wide enough for any text, then measured.
	base_data.size_x = INT16_MAX / 2;
	base_data.size_y = int16_t(std::min(std::ceil(line), 1024.0f));
	lay_out_text(state);
	// The bounds start crossed over, left at the box's width and right at 0, so a layout without
	// chunks ends with right not above left.
	float left = float(base_data.size_x);
	float right = 0.0f;
	for(auto const& c : text_layout.chunks) {
		left = std::min(left, c.x);
		right = std::max(right, c.x + float(c.width));
	}
	if(right <= left) {
		// Back to no size, so that a later reset can try the fit again.
		base_data.size_x = 0;
		base_data.size_y = 0;
		return;
	}
	constexpr int32_t margin = 4;
	// Chunks from 8150 to 8230.4 measure 81 after rounding up, and the two margins make 89. The
	// limit is applied in 32 bits, before the value is narrowed.
	base_data.size_x = int16_t(std::min(int32_t(std::ceil(right - left)) + 2 * margin, int32_t(INT16_MAX)));
	base_data.size_y = int16_t(base_data.size_y + 2 * margin);
}

void button::set_button_text(sys::state& state, std::string_view new_text) {
	// An unchanged text costs no new layout, so this can be called on every update.
	if(new_text == text)
		return;
	text.assign(new_text);
	lay_out_text(state);
}

void button::render_text(sys::state& state, int32_t x, int32_t y, ogl::color3 colour, uint8_t modification) {
	if(text_layout.chunks.empty())
		return;
	uint16_t const font = definition_font(base_data);
	float const lh = text::line_height(state, font);
	if(lh == 0.0f)
		return;
	// The offset is cut to a whole number before y is added: a height of 30 and a line of 17 give
	// 6, not 6.5. The chunks share this top, as the layout has a single line.
	float const top = float(y + int32_t((float(base_data.size_y) - lh) / 2.0f));
	for(auto const& c : text_layout.chunks)
		draw_chunk(state, c, float(x) + c.x, top, font, colour, modification);
}

// Draws the sprite and returns the colour in which the text over it should be drawn.
ogl::color3 button::render_sprite(sys::state& state, int32_t x, int32_t y) {
	ogl::color3 const white{1.0f, 1.0f, 1.0f};
	ogl::color3 const black{0.0f, 0.0f, 0.0f};
	ogl::color3 text_colour = black_text ? black : white;
	auto const mode = state.user_settings.color_blind_mode;
	if(mode == sys::colour_blind_mode::none) {
		image::render(state, x, y);
	} else {
		bool const highlighted = state.ui_data.under_mouse == this && interactable;
		ogl::color3 tint = white;
		if(disabled) {
			// About 0.5 when highlighted and 0.25 when not. The sprite turns dark, so the text
			// colour is swapped as well: black text becomes white and white becomes black.
			float const g = float(highlighted ? 0x7F : 0x3F) / 255.0f;
			tint = ogl::color3{g, g, g};
			text_colour = black_text ? white : black;
		} else if(highlighted) {
			// The highlight lowers the other channels: tritanopia keeps green full, the other
			// modes keep blue full.
			tint = mode == sys::colour_blind_mode::tritanopia ? ogl::color3{0.75f, 1.0f, 0.75f} : ogl::color3{0.75f, 0.75f, 1.0f};
		}
		render_tinted(state, x, y, tint, is_mirrored(state, x, y));
	}
	return text_colour;
}

void button::render(sys::state& state, int32_t x, int32_t y) {
	auto const colour = render_sprite(state, x, y);
	render_text(state, x, y, colour, colour_modification(state));
}

void multiline_button::on_reset_text(sys::state& state) {
	button::on_reset_text(state);
	// Tested again, because the early return inside the base method does not end this one.
	if(get_kind(base_data) != element_kind::button)
		return;
	black_text = font_is_black(base_data.data.button.font);
	line_height = text::line_height(state, base_data.data.button.font);
	// Guards the division; with no line height the earlier count stays. A height of 100 with lines
	// of 18 gives 5 whole lines.
	if(line_height != 0.0f)
		visible_lines = int32_t(float(base_data.size_y) / line_height);
}

void multiline_button::render(sys::state& state, int32_t x, int32_t y) {
	render_sprite(state, x, y);
	uint16_t const font = definition_font(base_data);
	float const shift = float(first_line) * line_height;
	for(auto const& c : lines_layout.chunks) {
		// With first_line 2 and lines of 20 the shift is 40: a chunk at 40 is drawn at the top and
		// one at 20 is skipped. The test looks at the chunk's top alone, so in a height of 100 an
		// offset of 99 is still drawn.
		float const offset = float(c.y) - shift;
		if(offset < 0.0f || offset > float(base_data.size_y - 1))
			continue;
		draw_chunk(state, c, float(x) + c.x, float(y) + offset, font, get_text_color(state, c.colour),
				ogl::color_modification::none);
	}
}

bool checkbox::is_active(sys::state&) {
	return false;
}
ui::click_sound checkbox::click_sound(sys::state&, int32_t, int32_t) {
	return click_sound::checkbox;
}
void checkbox::render(sys::state& state, int32_t x, int32_t y) {
	// Set on each draw, so the mark follows is_active at once and a frame taken from the
	// definition is overwritten. Frame 1 is the checked look.
	frame = is_active(state) ? 1 : 0;
	button::render(state, x, y);
}

void tinted_button::render(sys::state& state, int32_t x, int32_t y) {
	// Red is the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128 and blue 255,
	// each divided by 255.
	float const r = float(color & 0xFF) / 255.0f;
	float const g = float((color >> 8) & 0xFF) / 255.0f;
	float const b = float((color >> 16) & 0xFF) / 255.0f;
	bool const highlighted = state.ui_data.under_mouse == this && interactable;
	// Brings a channel down to the nearest of 256 steps: for white, a disabled button's 0.75
	// becomes 191/255.
	auto const grey = [&](float v) { return float(to_byte(v)) / 255.0f; };
	ogl::color3 tint{r, g, b};
	if(highlighted && disabled) {
		// A quarter of the channel sum, not a third, so the grey is darker than the colour's
		// average; the 0.1 on top marks the highlight.
		float const v = grey(std::min(0.25f * (r + g + b) + 0.1f, 1.0f));
		tint = ogl::color3{v, v, v};
	} else if(highlighted) {
		tint = ogl::color3{grey(std::min(r + 0.1f, 1.0f)), grey(std::min(g + 0.1f, 1.0f)), grey(std::min(b + 0.1f, 1.0f))};
	} else if(disabled) {
		float const v = grey(0.25f * (r + g + b));
		tint = ogl::color3{v, v, v};
	}
	render_tinted(state, x, y, tint, is_mirrored(state, x, y));
	render_text(state, x, y, black_text ? ogl::color3{0.0f, 0.0f, 0.0f} : ogl::color3{1.0f, 1.0f, 1.0f},
			ogl::color_modification::none);
}

void generic_close_button::button_action(sys::state& state) {
	if(!parent)
		return;
	bool const was_visible = parent->is_visible();
	// The flag is set first, so on_hide already finds the window hidden. It runs only if the
	// window was visible before, so closing it twice does not repeat it.
	parent->flags = uint8_t(parent->flags | element::is_invisible_mask);
	if(was_visible)
		parent->on_hide(state);
}

bool subtab_checkbox::is_active(sys::state& state) {
	// The page shown is asked for from the parent upwards and compared with this button's own
	// value; checkbox::render turns the answer into the frame.
	return query_up<page_number>(state, parent).value == value;
}
ui::click_sound subtab_checkbox::click_sound(sys::state&, int32_t, int32_t) {
	return click_sound::subtab;
}

} // namespace ui
