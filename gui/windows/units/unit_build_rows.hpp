// The rows both build-units windows share: a place to build (or, in the large window, a continent
// heading) with its costs and build buttons, and a construction in the queue with its cancel button.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/units/unit_building.hpp"

namespace ui {

// Something that takes its branch from its window.
struct naval_flag {
	unit_branch branch = unit_branch::army;
};

class unit_build_button : public tinted_button, public naval_flag {
public:
	void on_update(sys::state& s) override;
	void button_action(sys::state& s) override;
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// A continent heading's button: builds in every province of the continent, with shift in all.
class unit_build_group_button : public button, public naval_flag {
public:
	void button_action(sys::state& s) override;
	void button_shift_action(sys::state& s) override;
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// One goods of a build cost: its icon and amount.
class unit_build_cost : public window {
public:
	uint8_t icon = 0;
	float amount = 0.0f;
	image* goods_type = nullptr;
	simple_text* value = nullptr;
	owned_element make_child(sys::state& s, std::string_view n, element_definition_id id) override;
	void on_update(sys::state& s) override;
};

class buildable_unit_row : public window {
public:
	static constexpr size_t cost_slot_count = 8;
	buildable_unit_entry entry;
	unit_build_button* build_button = nullptr;
	simple_text* name = nullptr;
	image* unit_strip = nullptr;
	simple_text* time_to_build = nullptr;
	simple_text* popsize = nullptr;
	simple_text* brigades = nullptr;
	unit_build_group_button* build_button_group = nullptr;
	simple_text* province = nullptr;
	std::array<unit_build_cost*, cost_slot_count> cost_slots{};
	std::string pop_size_text;

	void on_create(sys::state& s) override;
	owned_element make_child(sys::state& s, std::string_view n, element_definition_id id) override;
	message_result on_message(sys::state& s, typed_payload& payload) override;
	void on_update(sys::state& s) override;

private:
	void fill_costs(sys::state& s, dcon::unit_type_id u, float factor);
};

class cancel_unit_construction_button : public button, public naval_flag {
public:
	void on_update(sys::state& s) override;
	void button_action(sys::state& s) override;
	// Off, it says the construction is not ours.
	tooltip_behavior tooltip_kind(sys::state& s) override;
	void fill_tooltip(sys::state& s, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class unit_construction_row : public listbox_row<unit_construction_entry> {
public:
	cancel_unit_construction_button* cancel_button = nullptr;
	image* unit_strip = nullptr;
	simple_text* name = nullptr;

	owned_element make_child(sys::state& s, std::string_view n, element_definition_id id) override;
	message_result on_message(sys::state& s, typed_payload& payload) override;
	void on_update(sys::state& s) override;

private:
	dcon::province_id province_of(sys::state const& s) const;
};

// The cancel-all tooltip both windows' buttons show.
void fill_cancel_all_tooltip(sys::state& s, text::multi_column_layout& contents);

} // namespace ui
