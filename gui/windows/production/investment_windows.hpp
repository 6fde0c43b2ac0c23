// The production window's investment pages: the browser of nations to invest in, the header of
// the nation chosen, and the investment project window.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/windows/diplomacy/nation_list_messages.hpp"

namespace ui {

// ---- the browser ----

// Whether the local player may open the investment page of the nation: the player is a great
// power, the nation is none, is civilised and its rules allow foreign investment.
[[nodiscard]] bool may_invest_in(sys::state const& state, dcon::nation_id n);

class investment_country_row : public listbox_row<dcon::nation_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// The nations that own land, passing the browser's filter and continent, sorted by its key.
class investment_country_listbox : public listbox<investment_country_row, dcon::nation_id> {
public:
	std::string_view row_definition_name() override {
		return "investment_country_entry";
	}
	void on_update(sys::state& state) override;
};

class investment_browser : public window {
public:
	investment_country_listbox* list = nullptr;
	nation_list_filter filter;
	nation_sort_state sort;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// ---- the header of the nation invested in ----

// The player's investment in the nation and its share of all the nation receives; the tooltip
// gives the sphere leader's share.
class foreign_investment_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The flag of the great power of its slot; a press opens the diplomacy window on it.
class great_power_investment_flag : public great_power_flag_button { };

// Answers its children with the nation the production window invests in.
class invest_buttons_window : public window {
public:
	static constexpr uint16_t great_power_slots = 8;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// Made hidden by the production window; nothing opens it yet, and its buttons and slider change
// nothing.
class invest_project_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
};

} // namespace ui
