// The diplomacy window's list of casus belli fabrications: the local player's own, then every
// discovered one of other nations, with progress, finish date and the player's cancel button.
#pragma once

#include <optional>
#include <vector>

#include "core/dates.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// The player's fabrication first (when its type is valid), then the discovered ones in id order.
// Every listed nation fabricates a valid type.
void list_cb_fabrications(sys::state const& state, std::vector<dcon::nation_id>& out);
// The day the nation's fabrication completes at today's daily progress; none when it does not
// advance (no positive, finite daily progress). Far days stop at the last date.
[[nodiscard]] std::optional<sys::date> cb_fabrication_finish(sys::state const& state, dcon::nation_id n);

class cb_type_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class cb_progress_bar : public progress_bar {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class cb_progress_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// The fabricating nation's flag, or its target's.
class cb_side_flags : public overlapping_flags_box {
public:
	bool target = false;
	void on_update(sys::state& state) override;
	void populate(sys::state& state) override;
};
// Shown on the local player's row only; abandons the player's fabrication.
class cancel_cb_fabrication_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};

class cb_fabrication_row : public listbox_row<dcon::nation_id> {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class cb_fabrication_listbox : public listbox<cb_fabrication_row, dcon::nation_id> {
public:
	std::string_view row_definition_name() override {
		return "diplomacy_cb_info_player";
	}
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
class cb_info_window : public window {
public:
	cb_fabrication_listbox* list = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

} // namespace ui
