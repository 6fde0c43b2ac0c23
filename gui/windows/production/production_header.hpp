// The production window's header windows: the goods filter, the bulk subsidy buttons, the
// show-empty switch and the state list's sort buttons.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/windows/production/production_messages.hpp"

namespace ui {

// Posts one settings change per factory of the player whose subsidy differs and whose good the
// window shows, in province and factory order; the priority is kept.
void post_subsidies(sys::state& state, element& asker, bool subsidise);

class subsidy_all_button : public tinted_button {
public:
	bool subsidise = true;
	explicit subsidy_all_button(bool on) noexcept : subsidise(on) { }
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Shows (select all) or hides (deselect all) every good.
class goods_selection_button : public button {
public:
	bool show = true;
	explicit goods_selection_button(bool on) noexcept : show(on) { }
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class show_empty_states_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class production_sort_button : public button {
public:
	production_order order = production_order::name;
	std::string_view tooltip;
	production_sort_button(production_order o, std::string_view t) noexcept : order(o), tooltip(t) { }
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class goods_filter_entry : public window {
public:
	dcon::commodity_id commodity;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
// One entry per good some factory makes, 24 to a row.
class goods_filter_grid : public window {
public:
	std::vector<goods_filter_entry*> entries;
	void on_create(sys::state& state) override;
};

class factory_buttons_window : public window {
public:
	goods_filter_grid* grid = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class pop_sort_buttons_window : public window {
public:
	std::vector<production_sort_button*> buttons;
	void on_create(sys::state& state) override;
};

} // namespace ui
