// The controls of a production window factory slot. Each posts its command as the local player;
// the buttons read the factory their slot answers.
#pragma once

#include "gui/elements/buttons.hpp"
#include "gui/values/factory_values.hpp"

namespace ui {

// Frame: the primary workers' filled share in tenths.
class factory_employment_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Cycles the priority 0, 1, 2, 3, keeping the subsidy.
class factory_priority_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Upgrades the factory; shift: every factory of its state, ctrl: of the nation; with the right
// button only the busy ones (primary workers 95% or more, production above 80%).
class factory_upgrade_button : public button {
public:
	bool drawn = true;
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void button_action(sys::state& state) override;
	void button_right_action(sys::state& state) override;
	void button_shift_action(sys::state& state) override;
	void button_shift_right_action(sys::state& state) override;
	void button_ctrl_action(sys::state& state) override;
	void button_ctrl_right_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;

private:
	void upgrade_state(sys::state& state, bool only_busy);
	void upgrade_nation(sys::state& state, bool only_busy);
};
class factory_subsidise_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class factory_delete_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Reopens a closed factory with a subsidy.
class factory_reopen_button : public button {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Closes (deletes) a running factory; there, and taking the mouse, only while it produces.
class factory_close_button : public factory_delete_button {
public:
	bool shown = false;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
};
// The slot's construction (or upgrade) progress.
class slot_progress_bar : public progress_bar {
public:
	bool construction = true;
	explicit slot_progress_bar(bool new_factory) noexcept : construction(new_factory) { }
	void on_update(sys::state& state) override;
	// The goods the construction has bought against those it needs.
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class cancel_factory_construction_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// The slot's background: its tooltip tells how the factory does (scale, output, profit, the goods
// it uses with their cost, the wages and what the owners aim at), from the figures the day uses.
class factory_stats_image : public image {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// One input good of the slot's factory type, set by the slot; nothing while it holds none.
class factory_input_icon : public commodity_icon {
public:
	dcon::commodity_id good;
	dcon::commodity_id shown_good(sys::state& state) override;
};

// The goods lines of the first construction of type t in state s: bought / needed, the bought
// amount held within 0 and the need when `clamped`.
void construction_goods_tooltip(sys::state& state, text::layout_base& contents, dcon::state_instance_id s,
	dcon::factory_type_id t, bool clamped);
// The statistics tooltip of the factory, for its owner.
void factory_stats_tooltip(sys::state& state, text::layout_base& contents, dcon::factory_id f);

} // namespace ui
