// The scrollbar: an integer value kept times a fixed scale, changed by its four parts (two step
// buttons, the track and the slider) through messages sent up to it; the pieces that tie it to a
// list and to a scrollable text.
#pragma once

#include "gui/framework/container.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"

namespace ui {

// New range and limits, in the caller's units.
struct scrollbar_settings {
	int32_t lower_value = 0;
	int32_t upper_value = 100;
	int32_t lower_limit = 0;
	int32_t upper_limit = 0;
	bool using_limits = false;
};
// From a part to its scrollbar: a new raw value, or one added to the current.
struct scrollbar_move {
	int32_t amount = 0;
	bool move_slider = false;
	bool relative = false;
};
// The scrollbar's answer to its parts; an unanswered query gives these defaults.
struct scrollbar_metrics {
	int32_t lower_value = 0;
	int32_t upper_value = 100;
	int32_t lower_limit = 0;
	int32_t upper_limit = 0;
	int32_t button_length = 20;
	int32_t track_length = 180;
	int32_t scale = 0;
	bool using_limits = false;
	bool vertical = false;
};
// A list slider's value: the raw value divided by the scale.
struct slider_value {
	int32_t value = 0;
};

class scrollbar : public container {
public:
	element* left = nullptr;
	element* right = nullptr;
	element* slider = nullptr;
	element* maximum_limit_icon = nullptr;
	element* minimum_limit_icon = nullptr;
	int32_t raw_value = 0;
	int32_t lower_value = 0;
	int32_t upper_value = 100;
	int32_t lower_limit = 0;
	int32_t upper_limit = 0;
	int32_t button_length = 20;
	int32_t track_length = 180;
	int32_t scale = 0;
	bool using_limits = false;
	bool vertical = false;
	element* track = nullptr;

	// For a scrollbar definition: the scale, the range and the parts (with four child definitions or more).
	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	virtual void on_value_change(sys::state& state, int32_t value);

	// Clamps and stores the value and moves the slider (unless it is being dragged).
	void update_raw_value(sys::state& state, int32_t value);
	void change_settings(sys::state& state, scrollbar_settings const& settings);
	// Along the right edge of the parent, the bottom button increasing the value.
	void fit_to_parent();

	scrollbar_metrics metrics() const noexcept;
	// The slider's place along the axis for a raw value of the full range.
	int32_t position_of(int32_t value) const noexcept;

private:
	void clamp_to_bounds() noexcept;
	void place_along(element& part, int32_t along) const noexcept;
};

// A step button of the scrollbar: a press moves by `step` toward its end (shift 5 steps, shift with
// the right button to the end); the held signal repeats it.
class scrollbar_step_button : public button {
public:
	int32_t step = 1;
	void button_action(sys::state& state) override;
	void button_shift_action(sys::state& state) override;
	void button_shift_right_action(sys::state& state) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
	// The scrollbar's tooltip, then how the step buttons step.
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;

protected:
	explicit scrollbar_step_button(int32_t toward) noexcept : toward(toward) { }

private:
	int32_t toward; // -1 the lower end, +1 the upper
};
class scrollbar_left_button : public scrollbar_step_button {
public:
	scrollbar_left_button() noexcept : scrollbar_step_button(-1) { }
};
class scrollbar_right_button : public scrollbar_step_button {
public:
	scrollbar_right_button() noexcept : scrollbar_step_button(1) { }
};
class scrollbar_track : public image {
public:
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class scrollbar_slider : public image {
public:
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	void on_drag(sys::state& state, int32_t old_x, int32_t old_y, int32_t x, int32_t y, sys::key_modifiers mods) override;
	void on_drag_end(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// The slider of lists and scrollable texts: scale 1 and step 1 whatever its definition says; each
// change is sent up as a slider_value.
class float_value_slider : public scrollbar {
public:
	void on_create(sys::state& state) override;
	void on_value_change(sys::state& state, int32_t value) override;
};

// A container with a multi-line text area and, when the text does not fit, a slider.
class scrollable_text : public container {
public:
	multiline_text* text_area = nullptr;
	float_value_slider* text_slider = nullptr;

	// Makes the text area from the container's definition and the "standardlistbox_slider".
	void make_parts(sys::state& state);
	// Shows the slider when there are more lines than fit, hides it (and scrolls to the top) else.
	void update_scrollbar(sys::state& state);
	// Whether the last laid-out line is in view (it is when the text fits).
	bool shows_last_line() const noexcept;
	// Scrolls so that the last line is the bottom one in view; call after update_scrollbar.
	void scroll_to_last_line(sys::state& state);
	// Takes the first shown line from the slider.
	message_result on_message(sys::state& state, typed_payload& payload) override;
	// One line per notch, whatever the amount; not taken when the text fits.
	message_result on_scroll(sys::state& state, int32_t x, int32_t y, float amount, sys::key_modifiers mods) override;
};

} // namespace ui
