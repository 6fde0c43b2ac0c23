// Scrollbars: the scaled value, its range and limits, the parts' messages and their arithmetic,
// and the list and scrollable-text sliders. Every division by a length or a range takes a divisor
// of at least 1, and every float result is stored through a saturating conversion.
#include "gui/elements/scrollbar.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Guards the divisors below: a range whose ends are equal, or a track no longer than its button,
// divides by 1, so the fraction stays finite.
int32_t at_least_one(int32_t v) noexcept {
	return v < 1 ? 1 : v;
}

// Element positions are 16-bit. Clamping turns 40000 into 32767, where a plain cast would wrap it
// to a negative place.
int16_t to_i16(int32_t v) noexcept {
	return int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

// Scale 0 (a scrollbar never created from its definition) counts as 1.
int32_t usable_scale(int32_t scale) noexcept {
	return scale == 0 ? 1 : scale;
}

// The move starts at the part's parent, the scrollbar. Both kinds sent from here ask it to move
// the slider; `relative` decides whether the amount is added to the raw value or replaces it.
void send_move(sys::state& state, element& part, int32_t amount, bool relative) {
	scrollbar_move move{amount, true, relative};
	send_up(part.parent, state, move);
}

// The scrollbar's tooltip, then one line about the step buttons.
void step_tooltip(sys::state& state, element& part, int32_t step, std::string_view key,
		text::multi_column_layout& contents) {
	if(part.parent)
		part.parent->fill_tooltip(state, 0, 0, contents);
	// The step is widened before the multiplication, so five steps cannot overflow 32 bits.
	text::add_line_with_two_variables(state, contents, key, text::variable::value, text::substitution{int64_t(step)},
			text::variable::x, text::substitution{int64_t(step) * 5});
}

} // namespace

// The fields are filled by position, so this order must follow the declaration of
// scrollbar_metrics; swapping two of the integers would still compile.
scrollbar_metrics scrollbar::metrics() const noexcept {
	return scrollbar_metrics{lower_value, upper_value, lower_limit, upper_limit, button_length, track_length, scale,
		using_limits, vertical};
}

// The slider travels from button_length (lower_value) to track_length (upper_value), where its far
// end meets the end of the track if it is as long as a button. With button 20, track 180 and range
// 0 to 100, value 50 gives 20 + 0.5 * 160 = 100. The slider's on_drag repeats this formula and its
// inverse, so all of them change together.
int32_t scrollbar::position_of(int32_t value) const noexcept {
	float const fraction = float(value - lower_value) / float(at_least_one(upper_value - lower_value));
	return button_length + narrowing::to_int32(fraction * float(track_length - button_length));
}

void scrollbar::place_along(element& part, int32_t along) const noexcept {
	if(vertical)
		part.base_data.position_y = to_i16(along);
	else
		part.base_data.position_x = to_i16(along);
}

// Sets scale and range first, then makes the parts, measures them and lays them out along the
// axis. For a definition of another kind the members keep their defaults, scale 0 included.
void scrollbar::on_create(sys::state& state) {
	if(get_kind(base_data) != element_kind::scrollbar)
		return;
	auto const& d = base_data.data.scrollbar;
	step_size const step_kind = get_step_size(base_data);
	// The scale keeps fractions in an integer: with one_tenth a max_value of 5 becomes a raw range
	// of 0 to 50, and raw 37 means 3.7. The kinds in the default case keep scale 1 and may differ
	// in their step, chosen further down.
	switch(step_kind) {
	case step_size::one_tenth:
		scale = 10;
		break;
	case step_size::one_hundredth:
		scale = 100;
		break;
	case step_size::one_thousandth:
		scale = 1000;
		break;
	default:
		scale = 1;
		break;
	}
	raw_value = 0;
	lower_value = 0;
	lower_limit = 0;
	upper_value = int32_t(d.max_value) * scale;
	upper_limit = upper_value;
	vertical = (d.scrollbar_flags & scrollbar_horizontal) == 0;

	// The parts are found by a fixed offset from the first child definition, so the order of the
	// child definitions matters.
	auto const child = [&](int32_t k) { return element_definition_id(uint16_t(d.first_child + k)); };
	auto const append = [&](owned_element e) -> element* {
		if(!e)
			return nullptr;
		// The raw pointer is taken before the move. The container owns the part afterwards, and
		// the members only point at it.
		element* raw = e.get();
		add_child_to_back(std::move(e));
		return raw;
	};
	auto const hidden_icon = [&](int32_t k) -> element* {
		auto* e = append(make_element<image>(state, child(k)));
		if(e)
			e->flags = uint8_t(e->flags | is_invisible_mask);
		return e;
	};
	// Range and value are already set here, so a scrollbar without child definitions still holds
	// and clamps a value.
	if(d.first_child == 0)
		return;
	// The limit icons are optional: the fifth child definition brings the maximum icon, the sixth
	// the minimum one. Both start hidden until change_settings finds a limit inside the range.
	if(d.child_count > 5)
		minimum_limit_icon = hidden_icon(scrollbar_part_range_limit_min_icon);
	if(d.child_count > 4)
		maximum_limit_icon = hidden_icon(scrollbar_part_range_limit_max_icon);
	if(d.child_count < 4)
		return;
	slider = append(make_element<scrollbar_slider>(state, child(scrollbar_part_slider)));
	// The typed pointers are kept because `left` and `right` are plain elements, through which
	// `step` could not be set.
	auto left_made = make_element<scrollbar_left_button>(state, child(scrollbar_part_left_button));
	auto right_made = make_element<scrollbar_right_button>(state, child(scrollbar_part_right_button));
	auto* left_button = left_made.get();
	auto* right_button = right_made.get();
	left = append(std::move(left_made));
	right = append(std::move(right_made));
	track = append(make_element<scrollbar_track>(state, child(scrollbar_part_track)));

	// One length serves both step buttons and the slider in the position arithmetic; it is
	// measured on the left button.
	if(left)
		button_length = vertical ? left->base_data.size_y : left->base_data.size_x;
	// Steps are in raw units. The fractional kinds use 1 because their scale already makes one raw
	// unit a tenth, hundredth or thousandth.
	int32_t const step = step_kind == step_size::twenty_five ? 25 : step_kind == step_size::two ? 2 : 1;
	if(left_button)
		left_button->step = step;
	if(right_button)
		right_button->step = step;
	if(track)
		track_length = vertical ? track->base_data.size_y : track->base_data.size_x;

	// Lines a part up on the other axis. The track is not passed through here and keeps the offset
	// of its definition.
	auto const across = [&](element* e) {
		if(!e)
			return;
		if(vertical)
			e->base_data.position_x = 0;
		else
			e->base_data.position_y = 0;
	};
	if(left) {
		place_along(*left, 0);
		across(left);
	}
	if(track)
		place_along(*track, button_length);
	if(slider) {
		// This equals position_of(lower_value), which matches the raw value of 0 set above.
		place_along(*slider, button_length);
		across(slider);
	}
	if(right) {
		place_along(*right, button_length + track_length);
		across(right);
	}
}

void scrollbar::clamp_to_bounds() noexcept {
	// With limits in use they replace the range as bounds: limits 10 and 60 turn a raw 75 into 60
	// and a raw 5 into 10.
	int32_t const lo = using_limits ? lower_limit : lower_value;
	int32_t const hi = using_limits ? upper_limit : upper_value;
	// The lower bound first, then the upper: with inverted bounds the upper one wins.
	if(raw_value < lo)
		raw_value = lo;
	if(raw_value > hi)
		raw_value = hi;
}

// Does not call on_value_change, so code that sets the value itself has to read raw_value back for
// the clamped result, as scrollable_text does.
void scrollbar::update_raw_value(sys::state& state, int32_t value) {
	raw_value = value;
	clamp_to_bounds();
	// A dragged slider has already placed itself in on_drag; placing it again from the rounded
	// value would make it jump under the pointer.
	if(slider && state.ui_data.drag_target != slider)
		place_along(*slider, position_of(raw_value));
}

// Takes the caller's units and stores raw ones: at scale 10 an upper value of 5 is stored as 50.
// The range must be stored before the icons are placed, since position_of reads it.
void scrollbar::change_settings(sys::state& state, scrollbar_settings const& settings) {
	int32_t const k = scale;
	lower_value = settings.lower_value * k;
	upper_value = settings.upper_value * k;
	lower_limit = settings.lower_limit * k;
	upper_limit = settings.upper_limit * k;
	using_limits = settings.using_limits;
	// Only an inverted range is replaced, by one raw unit. Equal ends are left alone, as
	// at_least_one covers them.
	if(upper_value < lower_value)
		upper_value = lower_value + 1;
	if(using_limits) {
		if(minimum_limit_icon) {
			// The icon appears only where the limit cuts something off the range; a limit at or
			// below the lower end hides it.
			bool const shown = lower_value < lower_limit;
			minimum_limit_icon->flags = uint8_t(shown ? minimum_limit_icon->flags & ~is_invisible_mask
																								: minimum_limit_icon->flags | is_invisible_mask);
			if(shown)
				place_along(*minimum_limit_icon, position_of(lower_limit));
		}
		if(maximum_limit_icon) {
			bool const shown = upper_value > upper_limit;
			maximum_limit_icon->flags = uint8_t(shown ? maximum_limit_icon->flags & ~is_invisible_mask
																								: maximum_limit_icon->flags | is_invisible_mask);
			if(shown)
				place_along(*maximum_limit_icon, position_of(upper_limit) + button_length - 10);
		}
		if(raw_value < lower_limit || raw_value > upper_limit)
			update_raw_value(state, raw_value);
	} else {
		for(auto* icon : {minimum_limit_icon, maximum_limit_icon})
			if(icon)
				icon->flags = uint8_t(icon->flags | is_invisible_mask);
		if(raw_value < lower_value || raw_value > upper_value)
			update_raw_value(state, raw_value);
	}
}

// A hook for derived classes. It runs after each move sent by a part, with the clamped raw value.
void scrollbar::on_value_change(sys::state&, int32_t) { }

// Answers the parts' metrics query by filling the payload in place, and applies the moves they
// send: clamp, place the slider, then on_value_change.
message_result scrollbar::on_message(sys::state& state, typed_payload& payload) {
	if(auto* m = payload.get<scrollbar_metrics>()) {
		// Measured again at each query, since the track may have been resized after on_create.
		// Without a track the length is 1.
		track_length = track ? (vertical ? track->base_data.size_y : track->base_data.size_x) : 1;
		*m = metrics();
		return message_result::consumed;
	}
	if(auto const* move = payload.get<scrollbar_move>()) {
		// The sum is made in 64 bits and cut back to 32, so a large relative step near the end of
		// the integer range ends at the bound and does not wrap.
		int64_t const wanted = int64_t(move->amount) + (move->relative ? int64_t(raw_value) : 0);
		int32_t const value = int32_t(std::clamp(wanted, int64_t(INT32_MIN), int64_t(INT32_MAX)));
		if(move->move_slider) {
			update_raw_value(state, value);
		} else {
			// Stores the value but leaves the slider where it is.
			raw_value = value;
			clamp_to_bounds();
		}
		// A press on the track goes on as a drag of the slider.
		if(!move->relative && move->move_slider && !state.ui_data.drag_target && slider)
			state.ui_data.drag_target = slider;
		on_value_change(state, raw_value);
		return message_result::unseen;
	}
	return message_result::unseen;
}

// Lays the bar out upright beside its parent: the right button on top, the left one at the bottom,
// the track between them. A parent 200 high with buttons of 16 gives a track of 168 starting at 16
// and the bottom button at 184. It needs the parent's size, so it does nothing before the bar has
// been added to one.
void scrollbar::fit_to_parent() {
	if(!parent)
		return;
	base_data.size_y = parent->base_data.size_y;
	base_data.position_x = parent->base_data.size_x;
	int32_t const h = parent->base_data.size_y;
	if(left)
		left->base_data.position_y = to_i16(h - left->base_data.size_y);
	int32_t right_height = 0;
	if(right) {
		right->base_data.position_y = 0;
		right_height = right->base_data.size_y;
	}
	if(track) {
		track->base_data.size_y = to_i16(h - 2 * right_height);
		track->base_data.position_y = to_i16(right_height);
		track->base_data.position_x = 5;
		track_length = track->base_data.size_y;
	}
	if(slider)
		slider->base_data.position_x = 0;
	// The buttons have swapped ends, so the step is negated: the bottom button has toward -1, and
	// -1 * -1 raises the value by 1. usable_scale keeps the step from being 0, which would make
	// the buttons do nothing.
	int32_t const step = -usable_scale(scale);
	for(auto* part : { left, right })
		if(auto* b = dynamic_cast<scrollbar_step_button*>(part))
			b->step = step;
}

// ---- the parts ----

void scrollbar_step_button::button_action(sys::state& state) {
	send_move(state, *this, toward * step, true);
}
void scrollbar_step_button::button_shift_action(sys::state& state) {
	send_move(state, *this, toward * 5 * step, true);
}
void scrollbar_step_button::button_shift_right_action(sys::state& state) {
	// Overshoots on purpose of the clamp: at step 1 a value of 30 in a range of 0 to 100 becomes
	// 10030 and is then cut to 100.
	send_move(state, *this, toward * 10000 * step, true);
}
message_result scrollbar_step_button::on_broadcast(sys::state&, typed_payload& payload) {
	return payload.holds<scrollbar_metrics>() ? message_result::consumed : message_result::unseen;
}
ui::click_sound scrollbar_step_button::click_sound(sys::state&, int32_t, int32_t) {
	return toward < 0 ? click_sound::step_left : click_sound::step_right;
}
tooltip_behavior scrollbar_step_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void scrollbar_step_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	step_tooltip(state, *this, step, toward < 0 ? "bramo_slider_controls_2" : "bramo_slider_controls", contents);
}

void scrollbar_track::fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) {
	// Track and slider show the scrollbar's own tooltip, so the bar reads as one element.
	if(parent)
		parent->fill_tooltip(state, x, y, contents);
}
void scrollbar_slider::fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) {
	if(parent)
		parent->fill_tooltip(state, x, y, contents);
}

tooltip_behavior scrollbar_track::tooltip_kind(sys::state& state) {
	return parent ? parent->tooltip_kind(state) : tooltip_behavior::no_tooltip;
}

// Finds the value that would centre the slider on the press. With button 20, track 180 and range 0
// to 100, a press at 90 gives (90 - 10) / 160 = 0.5 and value 50; a press at 5 is moved to 10 and
// gives 0.
message_result scrollbar_track::on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers) {
	auto const m = query_up<scrollbar_metrics>(state, parent);
	int32_t const h = m.button_length / 2;
	int32_t c = m.vertical ? y : x;
	// Clamped into [h, track - h]; a track shorter than the button gives its lower end.
	c = std::min(c, m.track_length - h);
	c = std::max(c, h);
	if(m.track_length - h < h)
		c = h;
	float f = float(c - h) / float(at_least_one(m.track_length - m.button_length));
	// Only a horizontal bar is mirrored for right-to-left text: 0.25 becomes 0.75.
	if(!m.vertical && is_rtl(state))
		f = 1.0f - f;
	int32_t const value = narrowing::to_int32(float(m.upper_value - m.lower_value) * f + float(m.lower_value));
	// Sent as an absolute move, which the scrollbar clamps to its limits and which also makes the
	// slider the drag target.
	send_move(state, *this, value, false);
	return message_result::consumed;
}

tooltip_behavior scrollbar_slider::tooltip_kind(sys::state&) {
	// Lets the text follow the value while the slider is being dragged.
	return tooltip_behavior::rebuilt_every_frame;
}

message_result scrollbar_slider::on_lbutton_down(sys::state& state, int32_t, int32_t, sys::key_modifiers) {
	// The press alone changes no value; on_drag does. This pointer is also what update_raw_value
	// checks before it moves the slider.
	state.ui_data.drag_target = this;
	return message_result::consumed;
}

void scrollbar_slider::on_drag(sys::state& state, int32_t old_x, int32_t old_y, int32_t x, int32_t y, sys::key_modifiers) {
	auto const m = query_up<scrollbar_metrics>(state, parent);
	auto const here = absolute_position(state, *this);
	int32_t const old_along = m.vertical ? old_y - here.y : old_x - here.x;
	int32_t const size_along = m.vertical ? base_data.size_y : base_data.size_x;
	// Movement counts only if the pointer was on the slider before it. With a slider 20 long
	// stopped at its end, a pointer 25 past its start moves nothing until it is back over the
	// slider.
	if(old_along < 0 || old_along >= size_along)
		return;
	int32_t delta = m.vertical ? y - old_y : x - old_x;
	if(!m.vertical && is_rtl(state))
		delta = -delta;
	int32_t const position = m.vertical ? base_data.position_y : base_data.position_x;
	int32_t lo = m.button_length;
	int32_t hi = m.track_length;
	if(m.using_limits) {
		// The same formula as scrollbar::position_of, worked out from the answered metrics; the
		// two must agree or the drag would stop beside the limit.
		auto const pixel = [&](int32_t v) {
			float const fr = float(v - m.lower_value) / float(at_least_one(m.upper_value - m.lower_value));
			return m.button_length + narrowing::to_int32(fr * float(m.track_length - m.button_length));
		};
		lo = pixel(m.lower_limit);
		hi = pixel(m.upper_limit);
	}
	int32_t next = position + delta;
	// Upper bound first, then lower, so the lower one wins if they cross.
	if(next > hi)
		next = hi;
	if(next < lo)
		next = lo;
	// The slider has to place itself, because the scrollbar skips it while it is the drag target.
	if(m.vertical)
		base_data.position_y = to_i16(next);
	else
		base_data.position_x = to_i16(next);
	// The inverse of position_of for an even button length: with button 20 and track 180, position
	// 100 gives 80 / 160 = 0.5.
	float const fraction = float(next - 2 * (m.button_length / 2)) / float(at_least_one(m.track_length - m.button_length));
	int32_t const value =
			narrowing::to_int32(fraction * float(m.upper_value - m.lower_value) + float(m.lower_value));
	send_move(state, *this, value, false);
}

void scrollbar_slider::on_drag_end(sys::state& state) {
	if(parent)
		parent->dispatch_drag_end(state);
}

// ---- list sliders and scrollable texts ----

void float_value_slider::on_create(sys::state& state) {
	// Must come before the base on_create, which derives both the scale and the button step from
	// these bits.
	base_data.data.scrollbar.scrollbar_flags = uint8_t(base_data.data.scrollbar.scrollbar_flags & ~step_size_mask);
	scrollbar::on_create(state);
}

void float_value_slider::on_value_change(sys::state& state, int32_t value) {
	// Sent from the slider itself: the base on_message does not know slider_value and leaves it
	// unseen, so it can go on to the list or text above.
	send_up(this, state, slider_value{value / usable_scale(scale)});
}

void scrollable_text::make_parts(sys::state& state) {
	auto area = std::make_unique<multiline_text>();
	// The text area starts as a copy of the container's definition. Position and orientation
	// already place the container, so they are cleared in the copy and not applied a second time.
	area->base_data = base_data;
	element::set_size_from_sprite(state, area->base_data);
	area->base_data.position_x = 0;
	area->base_data.position_y = 0;
	area->base_data.type = uint8_t(area->base_data.type & ~type_orientation_mask);
	// on_create derives visible_lines from the height, so the size has to be set before it.
	area->on_create(state);
	text_area = area.get();
	add_child_to_front(std::move(area));
	auto bar = make_element_by_name<float_value_slider>(state, "standardlistbox_slider");
	// Without that definition text_slider stays null; the other methods check for this and scroll
	// the text directly.
	if(!bar)
		return;
	text_slider = bar.get();
	add_child_to_front(std::move(bar));
	// Only after the bar has been added, because fit_to_parent reads the parent.
	text_slider->fit_to_parent();
}

void scrollable_text::update_scrollbar(sys::state& state) {
	if(!text_area)
		return;
	int32_t const laid = text_area->text_layout.number_of_lines;
	int32_t const visible = text_area->visible_lines;
	if(visible < laid && text_slider) {
		text_slider->set_visible(state, true);
		text_slider->change_settings(state, scrollbar_settings{0, laid - visible, 0, 0, false});
	} else {
		if(text_slider)
			text_slider->set_visible(state, false);
		text_area->current_line = 0;
	}
}

bool scrollable_text::shows_last_line() const noexcept {
	return !text_area || text_area->current_line >= text_area->text_layout.number_of_lines - text_area->visible_lines;
}

void scrollable_text::scroll_to_last_line(sys::state& state) {
	if(!text_area)
		return;
	int32_t const last = std::max(text_area->text_layout.number_of_lines - text_area->visible_lines, 0);
	if(text_slider) {
		// The slider clamps to the range set by update_scrollbar, and the clamped value is read
		// back so that text and slider stay on the same line.
		text_slider->update_raw_value(state, last);
		text_area->current_line = std::clamp(text_slider->raw_value, 0, last);
	} else {
		text_area->current_line = last;
	}
}

message_result scrollable_text::on_scroll(sys::state& state, int32_t, int32_t, float amount, sys::key_modifiers) {
	if(!text_area)
		return message_result::unseen;
	int32_t const lines = text_area->text_layout.number_of_lines;
	int32_t const visible = text_area->visible_lines;
	// Text that fits does not take the scroll, which leaves it to other elements.
	if(lines <= visible)
		return message_result::unseen;
	// The slider counts lines (scale 1), so a notch is one line whatever the definition's step.
	int32_t const delta = !(amount == amount) ? 0 : amount > 0.0f ? -1 : amount < 0.0f ? 1 : 0;
	int32_t value = text_area->current_line + delta;
	if(text_slider) {
		text_slider->update_raw_value(state, value);
		value = text_slider->raw_value;
	}
	// Clamps again because without a slider nothing has bounded the value yet.
	text_area->current_line = std::clamp(value, 0, lines - visible);
	return message_result::consumed;
}

message_result scrollable_text::on_message(sys::state&, typed_payload& payload) {
	// Arrives from the slider's on_value_change after a part was used.
	if(auto const* v = payload.get<slider_value>()) {
		if(text_area)
			text_area->current_line = v->value;
		return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
