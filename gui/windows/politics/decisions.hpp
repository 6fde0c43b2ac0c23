// The politics window's decisions tab: the decisions the nation may see, each row with its name,
// picture, description, requirement icons, alert switch and the button that takes it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// The decisions the nation may see, those allowed now first, each group by id.
void visible_decisions(sys::state const& state, dcon::nation_id n, std::vector<dcon::decision_id>& out);

class decision_name_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class decision_image : public image {
public:
	void on_update(sys::state& state) override;
};
class decision_description : public scrollable_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
// What a requirement icon of a decision explains.
enum class decision_requirement : uint8_t { computer_chance = 0, potential = 1, allow = 2 };
class decision_requirement_icon : public button {
public:
	decision_requirement kind = decision_requirement::computer_chance; // the chance, who may see it, who may take it
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Silences the decision's alerts: an interface column outside the save and the checksum.
class decision_ignore_checkbox : public checkbox {
public:
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class make_decision_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class decision_entry : public listbox_row<dcon::decision_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class decision_listbox : public listbox<decision_entry, dcon::decision_id> {
public:
	std::string_view row_definition_name() override {
		return "decision_entry";
	}
	void on_update(sys::state& state) override;
};
class decision_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

} // namespace ui
