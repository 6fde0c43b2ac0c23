// The politics window's parties: the ruling party and its positions, and the list of active parties
// to appoint from.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// A party's positions on the party issues, in the issues' order; none where it takes none.
void party_positions(sys::state const& state, dcon::political_party_id p, std::vector<dcon::issue_option_id>& out);

class issue_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class party_issue_row : public listbox_row<dcon::issue_option_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class party_issues_listbox : public listbox<party_issue_row, dcon::issue_option_id> {
public:
	std::string_view row_definition_name() override {
		return "party_issue_option_window";
	}
	void on_update(sys::state& state) override;
};
// The party's name and ideology, the rules its positions set, and (for an appointment) when it may rule.
void party_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::political_party_id p, bool with_conditions);
class all_parties_window;
class ruling_party_button : public button {
public:
	all_parties_window* list = nullptr;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class appoint_party_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class party_row : public listbox_row<dcon::political_party_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class party_listbox : public listbox<party_row, dcon::political_party_id> {
public:
	std::string_view row_definition_name() override {
		return "party_window";
	}
	void on_update(sys::state& state) override;
};
class all_parties_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
};
class ruling_party_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_create(sys::state& state) override;
};

} // namespace ui
