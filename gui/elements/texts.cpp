// Text elements: layout on change, drawing of their chunks in the palette's colours, links.
#include "gui/elements/texts.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/text_drawing.hpp"
#include "gui/elements/sounds.hpp"
#include "mapview/map_view.hpp"
#include "text/fonts.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/shaping.hpp"

namespace ui {

namespace {

constexpr ogl::color3 grey_of(float v) noexcept {
	return ogl::color3{v, v, v};
}

// Reads only the alignment bits; a value other than 1 or 2 counts as left.
text::alignment alignment_of(uint16_t flags) noexcept {
	switch(flags & text_alignment_mask) {
	case 1:
		return text::alignment::right;
	case 2:
		return text::alignment::centre;
	default:
		return text::alignment::left;
	}
}

// Swaps the definition's font for another for the length of a call.
struct font_swap {
	element_definition& d;
	uint16_t saved;
	// Reads the old font before the replacement is written, so the destructor can put it back on
	// every way out of the scope. For a definition that is neither button nor text both steps
	// change nothing.
	font_swap(element_definition& definition, uint16_t replacement) : d(definition), saved(definition_font(definition)) {
		set(replacement);
	}
	~font_swap() {
		set(saved);
	}
	void set(uint16_t f) noexcept {
		set_definition_font(d, f);
	}
};

} // namespace

// The greys of achromatopsia are tested before the other modes. There several colours share a
// shade: red, green, yellow, orange, lilac and tan are all 0.5, so a text that relies on colour
// alone loses its difference in that mode.
ogl::color3 get_text_color(sys::state& state, text::text_colour colour) {
	auto const mode = state.user_settings.color_blind_mode;
	bool const grey = mode == sys::colour_blind_mode::achromatopsia;
	bool const red_green = sys::red_green_blind(mode);
	bool const blue_yellow = mode == sys::colour_blind_mode::tritanopia;
	using text::text_colour;
	switch(colour) {
	case text_colour::black:
		return grey_of(0.0f);
	case text_colour::white:
		return grey_of(1.0f);
	case text_colour::red:
		// For red-green blindness red turns light blue and the green below turns yellow, which
		// keeps the two apart.
		return grey ? grey_of(0.5f) : red_green ? ogl::color3{0.66f, 0.66f, 1.0f} : ogl::color3{0.9f, 0.2f, 0.1f};
	case text_colour::green:
		return grey ? grey_of(0.5f) : red_green ? ogl::color3{0.95f, 0.95f, 0.2f} : ogl::color3{0.2f, 0.95f, 0.2f};
	case text_colour::yellow:
		return grey ? grey_of(0.5f) : ogl::color3{0.9f, 0.9f, 0.1f};
	case text_colour::blue:
		if(grey)
			return grey_of(0.75f);
		if(red_green)
			return ogl::color3{0.33f, 0.33f, 1.0f};
		return blue_yellow ? ogl::color3{0.5f, 1.0f, 0.5f} : ogl::color3{0.5f, 0.5f, 1.0f};
	case text_colour::dark_blue:
		if(grey)
			return grey_of(0.25f);
		if(red_green)
			return ogl::color3{0.125f, 0.125f, 1.0f};
		return blue_yellow ? ogl::color3{0.2f, 0.8f, 0.2f} : ogl::color3{0.2f, 0.2f, 0.8f};
	case text_colour::orange:
		return grey ? grey_of(0.5f) : ogl::color3{1.0f, 0.7f, 0.1f};
	case text_colour::lilac:
		return grey ? grey_of(0.5f) : ogl::color3{0.8f, 0.7f, 0.3f};
	case text_colour::grey:
		return grey ? grey_of(0.75f) : grey_of(0.5f);
	case text_colour::dark_red:
		return grey ? grey_of(0.25f) : red_green ? ogl::color3{0.32f, 0.32f, 1.0f} : ogl::color3{0.5f, 0.0f, 0.0f};
	case text_colour::dark_green:
		return grey ? grey_of(0.25f) : red_green ? ogl::color3{0.25f, 0.25f, 0.0f} : ogl::color3{0.0f, 0.5f, 0.0f};
	case text_colour::tan:
		return grey ? grey_of(0.5f) : ogl::color3{232.0f / 255.0f, 210.0f / 255.0f, 124.0f / 255.0f};
	case text_colour::brown:
		return grey ? grey_of(0.25f) : ogl::color3{150.0f / 255.0f, 75.0f / 255.0f, 0.0f};
	default:
		return grey_of(0.0f);
	}
}

// Gives the text the whole box without borders and ignores the definition's alignment flags; the
// side follows the text direction only.
text::layout_parameters box_layout_parameters(sys::state const& state, element_definition const& d, bool black_text) noexcept {
	text::layout_parameters p;
	p.right = d.size_x;
	p.bottom = d.size_y;
	p.font_id = definition_font(d);
	p.alignment = is_rtl(state) ? text::alignment::right : text::alignment::left;
	p.default_colour = black_text ? text::text_colour::black : text::text_colour::white;
	return p;
}

text::layout_parameters bordered_layout_parameters(sys::state const& state, element_definition const& d, bool black_text) noexcept {
	bool const is_text = get_kind(d) == element_kind::text;
	// Borders and flags belong to text definitions, so for other kinds they count as 0 and the
	// text part of the data is not read.
	int16_t const bx = is_text ? d.data.text.border_x : int16_t(0);
	int16_t const by = is_text ? d.data.text.border_y : int16_t(0);
	text::layout_parameters p;
	p.left = bx;
	p.top = by;
	p.right = int16_t(d.size_x - 2 * bx);
	p.bottom = int16_t(d.size_y - 2 * by);
	p.font_id = definition_font(d);
	p.alignment = alignment_of(is_text ? d.data.text.text_flags : uint16_t(0));
	// Only left alignment is turned round for right-to-left text; centred text stays centred.
	if(p.alignment == text::alignment::left && is_rtl(state))
		p.alignment = text::alignment::right;
	p.default_colour = black_text ? text::text_colour::black : text::text_colour::white;
	return p;
}

void set_definition_font(element_definition& d, uint16_t font) noexcept {
	if(get_kind(d) == element_kind::button)
		d.data.button.font = font;
	else if(get_kind(d) == element_kind::text)
		d.data.text.font = font;
}

uint16_t definition_font(element_definition const& d) noexcept {
	switch(get_kind(d)) {
	case element_kind::button:
		return d.data.button.font;
	case element_kind::text:
		return d.data.text.font;
	default:
		// Kinds without a font give 0, matching the setter, which ignores them.
		return 0;
	}
}

// The low six bits hold the size, which drops by 2 but not below 1; bit 0x80 is cleared and the
// other bits are kept. 0x018E has size 14 and becomes 0x010C with size 12; sizes 1 and 2 both give
// 1.
uint16_t smaller_body_font(uint16_t font) noexcept {
	int32_t const size = int32_t(font & 0x3F);
	int32_t const smaller = size < 3 ? 1 : size - 2;
	return uint16_t((font & ~uint16_t(0x80) & ~uint16_t(0x3F)) | uint16_t(smaller));
}

// A chunk is a flag, a check icon or a run of glyphs. The icons are scaled to the font's pixel
// size and do not use the colour.
void draw_chunk(sys::state& state, text::text_chunk const& chunk, float x, float y, uint16_t font,
		ogl::color3 colour, uint8_t modification) {
	if(auto const* flag = std::get_if<text::flag_icon>(&chunk.source)) {
		float const size = float(text::pixel_size(font));
		ogl::render_text_flag(state, flag->identity, x, y, size, text::get_font(state, text::kind_of(font)).ascender,
				modification);
		return;
	}
	if(auto const* check = std::get_if<text::check_icon>(&chunk.source)) {
		float const size = float(text::pixel_size(font));
		ogl::render_text_icon(state, int32_t(check->kind), x, y, size, text::get_font(state, text::kind_of(font)).ascender,
				modification);
		return;
	}
	ogl::draw_text(state, chunk.glyphs, modification, x, y, colour, font);
}

// Maps a definition's background number to a texture index of 1 to 3. The 0 for other numbers is
// refused by draw_fixed_dialog_texture, so nothing is drawn.
int32_t background_fixed_texture(uint8_t background) noexcept {
	switch(background) {
	case 1:
		return 2;
	case 2:
		return 3;
	case 3:
		return 1;
	default:
		return 0;
	}
}

void draw_fixed_dialog_texture(sys::state& state, int32_t index, float x, float y, float width, float height,
		uint8_t rotation, bool mirrored) {
	auto const get_handle = state.ui_data.textures.handle;
	// Nothing is drawn while no handle function is set or the definitions have fewer textures than
	// the index needs.
	if(index < 1 || index > 3 || !get_handle || state.ui_definitions.textures.size() < size_t(index))
		return;
	uint32_t const texture = get_handle(state, dcon::texture_id::from_value(index), false);
	if(texture == 0)
		return;
	ogl::draw_bordered_rect(state, ogl::color_modification::none, 16.0f, x, y, width, height, texture, rotation, false,
			mirrored);
}

// ---- the one-line label ----

void simple_text::lay_out(sys::state& state, int32_t right) {
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	text::layout_parameters p;
	p.left = 0;
	p.top = 0;
	// Layout bounds are 16-bit, so the width is clamped and cannot wrap.
	p.right = int16_t(std::clamp(right, int32_t(INT16_MIN), int32_t(INT16_MAX)));
	p.bottom = base_data.size_y;
	p.font_id = definition_font(base_data);
	p.leading = 0;
	uint16_t const flags =
			get_kind(base_data) == element_kind::button ? base_data.data.button.button_flags : base_data.data.text.text_flags;
	p.alignment = alignment_of(flags);
	p.default_colour = black_text ? text::text_colour::black : text::text_colour::white;
	p.suppress_links = 0;
	p.single_line = 1;
	text::single_line_layout writer(text_layout, p, is_rtl(state));
	text::add_parsed_text_to_single_line(writer, state, text);
	writer.close_box(writer.box);
	drop_overflowing_chunks(state);
}

void simple_text::set_text(sys::state& state, std::string_view new_text) {
	auto const kind = get_kind(base_data);
	if(kind != element_kind::button && kind != element_kind::text)
		return;
	// Unchanged text returns early, which makes repeated calls cheap. It also means that a change
	// of size or font alone does not lay the text out again.
	if(new_text == text)
		return;
	text.assign(new_text);
	int32_t const right = kind == element_kind::button ? base_data.size_x : base_data.size_x - 2 * base_data.data.text.border_x;
	lay_out(state, right);
}

// Cuts the line at the first chunk that starts at or beyond the limit, together with everything
// after it. A text 100 wide with a border of 5 has its limit at 95: a chunk at 95 goes, while one
// at 90 stays even if it runs past the edge.
void simple_text::drop_overflowing_chunks(sys::state&) {
	int32_t limit = base_data.size_x;
	if(get_kind(base_data) == element_kind::text)
		limit = base_data.size_x - base_data.data.text.border_x;
	auto& chunks = text_layout.chunks;
	// Walks from the back, so after a cut the next index is still inside the shortened list.
	for(size_t i = chunks.size(); i-- > 0;) {
		if(chunks[i].x >= float(limit))
			chunks.resize(i);
	}
}

message_result simple_text::test_mouse(sys::state& state, int32_t, int32_t, mouse_probe probe) {
	return tooltip_probe_only(state, *this, probe);
}

void simple_text::on_create(sys::state& state) {
	on_reset_text(state);
}

// Goes back to the text of the definition and so replaces whatever set_text had put there. A text
// key of 0 gives an empty string.
void simple_text::on_reset_text(sys::state& state) {
	auto const kind = get_kind(base_data);
	if(kind == element_kind::button) {
		// Has to be known before lay_out, which takes the default colour from it.
		black_text = font_is_black(base_data.data.button.font);
		text = base_data.data.button.text ? text::key_to_plain_string(state, dcon::text_key(base_data.data.button.text))
																			: std::string();
	} else if(kind == element_kind::text) {
		black_text = font_is_black(base_data.data.text.font);
		text = base_data.data.text.text ? text::key_to_plain_string(state, dcon::text_key(base_data.data.text.text))
																		: std::string();
	} else {
		return;
	}
	lay_out(state, base_data.size_x);
}

// Shared by render, which colours each chunk by its own colour, and single_color_text, which
// passes one colour for all of them.
template<typename Colour>
void simple_text::draw_chunks(sys::state& state, int32_t x, int32_t y, Colour&& colour) {
	auto const kind = get_kind(base_data);
	uint16_t const font = definition_font(base_data);
	if(kind == element_kind::button) {
		float const lh = text::line_height(state, font);
		if(lh == 0.0f)
			return;
		// Button text is centred vertically on a whole pixel: height 30 and line height 20 put it
		// 5 below the top. Text elements start at their border and add the chunk's own y.
		float const top = float(y + int32_t((float(base_data.size_y) - lh) / 2.0f));
		for(auto const& c : text_layout.chunks)
			draw_chunk(state, c, float(x) + c.x, top, font, colour(c), ogl::color_modification::none);
	} else if(kind == element_kind::text) {
		float const left = float(x + base_data.data.text.border_x);
		float const top = float(y + base_data.data.text.border_y);
		for(auto const& c : text_layout.chunks)
			draw_chunk(state, c, left + c.x, top + float(c.y), font, colour(c), ogl::color_modification::none);
	}
}

void simple_text::render(sys::state& state, int32_t x, int32_t y) {
	draw_chunks(state, x, y, [&](text::text_chunk const& c) { return get_text_color(state, c.colour); });
}

// The smaller body font, or the definition's own while it draws from a bitmap font and the world has
// none of the smaller size (which would draw in the locale's face beside the bitmap ones).
namespace {
uint16_t small_font(sys::state& state, element_definition const& d) {
	uint16_t const own = definition_font(d);
	uint16_t const smaller = smaller_body_font(own);
	if(text::uses_bitmap_font(state, own) && !text::uses_bitmap_font(state, smaller))
		return own;
	return smaller;
}
} // namespace

void small_text::render(sys::state& state, int32_t x, int32_t y) {
	// The layout methods below make the same swap; text laid out in one size and drawn in another
	// would have wrong gaps between its chunks.
	font_swap swap(base_data, small_font(state, base_data));
	simple_text::render(state, x, y);
}

void small_text::on_reset_text(sys::state& state) {
	font_swap swap(base_data, small_font(state, base_data));
	simple_text::on_reset_text(state);
}

void small_text::set_small_text(sys::state& state, std::string_view new_text) {
	// set_text called directly would lay out in the definition's own font while render draws in
	// the smaller one.
	font_swap swap(base_data, small_font(state, base_data));
	set_text(state, new_text);
}

void single_color_text::render(sys::state& state, int32_t x, int32_t y) {
	// The colour is looked up once, and the colours set inside the text are ignored.
	auto const fixed = get_text_color(state, color);
	draw_chunks(state, x, y, [&](text::text_chunk const&) { return fixed; });
}

// ---- several lines ----

void multiline_text::on_create(sys::state& state) {
	uint16_t const font = definition_font(base_data);
	black_text = font_is_black(font);
	line_height = get_kind(base_data) == element_kind::text ? text::line_height(state, font) : 0.0f;
	// Counts whole lines only: height 100 with line height 18 gives 5. A line height of 0 gives no
	// visible lines and avoids the division.
	visible_lines = line_height > 0.0f ? int32_t(float(base_data.size_y) / line_height) : 0;
}

text::text_chunk const* multiline_text::chunk_at(int32_t x, int32_t y) const noexcept {
	if(line_height == 0.0f)
		return nullptr;
	return text_layout.find_chunk_at(x, y + int32_t(float(current_line) * line_height));
}

namespace {
bool is_link(text::substitution const& s) noexcept {
	// These are the types on_lbutton_down can follow; a type added here needs a branch there as
	// well, or its clicks would be taken without any effect.
	return std::holds_alternative<dcon::province_id>(s) || std::holds_alternative<dcon::state_instance_id>(s) ||
			std::holds_alternative<dcon::nation_id>(s) || std::holds_alternative<dcon::national_identity_id>(s) ||
			std::holds_alternative<dcon::state_definition_id>(s);
}

// Selects the province and brings the map to it, zoomed in to at least 8.
void follow_province_link(sys::state& state, dcon::province_id p) {
	int32_t const count = int32_t(state.container.province_size());
	// Ids are indexes plus one: valid when 1 <= id <= the number of provinces.
	if(!p || int32_t(p.index()) >= count)
		return;
	// Comes after the check, so a link to an invalid province makes no sound and changes nothing.
	play_default_click(state);
	auto& view = state.map_view;
	// The change flag is raised only for a different province; following a link to the selected
	// one just moves the map.
	if(view.selected_province != p)
		view.selection_changed = true;
	view.selected_province = p;
	// Only ever zooms in: a view at 12 stays at 12, one at 3 goes to 8.
	view.zoom = std::max(view.zoom, 8.0f);
	map::center_map_on_province(state, p);
}

void follow_nation_link(sys::state& state, dcon::nation_id n) {
	// The click sounds even if the nation has no capital to move to.
	play_default_click(state);
	// The diplomacy window opens on the nation once it exists; the map moves to the capital.
	if(auto const capital = state.container.nation.capital[n])
		map::center_map_on_province(state, capital);
}
} // namespace

message_result multiline_text::test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) {
	if(probe == mouse_probe::click) {
		auto const* c = chunk_at(x, y);
		// Only links take the click, so a press on plain text can reach what lies behind it.
		return c && is_link(c->source) ? message_result::consumed : message_result::unseen;
	}
	return tooltip_probe_only(state, *this, probe);
}

message_result multiline_text::on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers) {
	auto const* c = chunk_at(x, y);
	if(!c)
		return message_result::unseen;
	auto const& src = c->source;
	auto const& world = state.container;
	if(auto const* p = std::get_if<dcon::province_id>(&src)) {
		follow_province_link(state, *p);
	} else if(auto const* si = std::get_if<dcon::state_instance_id>(&src)) {
		// A state instance leads to its capital province; an invalid capital is refused in
		// follow_province_link.
		follow_province_link(state, world.state_instance.capital[*si]);
	} else if(auto const* sd = std::get_if<dcon::state_definition_id>(&src)) {
		dcon::province_id first;
		// Takes the first member province and stops; a definition without members leaves `first`
		// invalid, and no link is followed.
		for(auto member : world.abstract_state_membership_of_state(*sd)) {
			first = dcon::province_id(member);
			break;
		}
		if(first)
			follow_province_link(state, first);
	} else if(auto const* n = std::get_if<dcon::nation_id>(&src)) {
		follow_nation_link(state, *n);
	} else if(auto const* ni = std::get_if<dcon::national_identity_id>(&src)) {
		// An identity that no nation holds has nothing to open.
		if(auto const holder = world.national_identity_get_holder(*ni))
			follow_nation_link(state, holder);
	}
	// The press is taken for any chunk found, even if no link was followed.
	return message_result::consumed;
}

message_result multiline_text::on_rbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) {
	return message_result::consumed;
}

void multiline_text::render(sys::state& state, int32_t x, int32_t y) {
	if(get_kind(base_data) != element_kind::text)
		return;
	uint16_t const font = definition_font(base_data);
	float const shift = float(current_line) * line_height;
	for(auto const& c : text_layout.chunks) {
		float const offset = float(c.y) - shift;
		if(offset < 0.0f || offset >= float(base_data.size_y))
			continue;
		draw_chunk(state, c, float(x) + c.x, float(y) + offset, font, get_text_color(state, c.colour),
				ogl::color_modification::none);
	}
}

void key_multiline_text::on_update(sys::state& state) {
	// The layout is rebuilt at each update; without the clearing the new chunks would be added to
	// the old ones.
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, base_data, black_text);
	p.suppress_links = 1;
	text::stacked_layout writer(state, text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	text::add_key_text_to_box(state, writer, box, text_key);
	writer.close_box(box);
}

// ---- the tooltip ----

void tooltip_window::render(sys::state& state, int32_t x, int32_t y) {
	draw_fixed_dialog_texture(state, 2, float(x), float(y), float(base_data.size_x), float(base_data.size_y), 0, false);
	// The background is drawn even when there is no text to show.
	if(!state.ui_data.tooltip_text)
		return;
	// This must be the font the tooltip text was laid out with, since the chunk positions depend
	// on it.
	uint16_t const font = state.ui_data.tooltip_font;
	for(auto const& c : state.ui_data.tooltip_text->chunks)
		draw_chunk(state, c, float(x) + c.x, float(y + c.y), font, get_text_color(state, c.colour),
				ogl::color_modification::none);
}

} // namespace ui
