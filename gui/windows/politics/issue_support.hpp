// The politics window's issue support and upper house: each issue option's share of the people and of
// the votes, the list's sort buttons, and the ideologies seated in the upper house.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/politics/politics_messages.hpp"

namespace ui {

// A sort button of the issue list: sends its order up as a politics_issue_sort.
class politics_value_button : public button {
public:
	issue_order value = issue_order::by_name;
	void button_action(sys::state& state) override;
};
// The share of the nation's people (0 without people) and of its votes that support the option.
float issue_option_people_support(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o);
float issue_option_voter_support(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o);
// Sorts the options in place for the nation: by name ascending, by people or by voters descending (a
// share that is no number last); ties by id. Another order leaves them as they are.
void sort_issue_options(sys::state const& state, dcon::nation_id n, std::vector<dcon::issue_option_id>& items, issue_order order);

class issue_option_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class issue_option_people_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class issue_option_voters_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class issue_option_row : public listbox_row<dcon::issue_option_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// Every option, in id order until a sort button orders them.
class issue_option_listbox : public listbox<issue_option_row, dcon::issue_option_id> {
public:
	std::string_view row_definition_name() override {
		return "issue_option_window";
	}
	void on_create(sys::state& state) override;
};
class ideology_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class upper_house_ideology_row : public listbox_row<dcon::ideology_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class upper_house_listbox : public listbox<upper_house_ideology_row, dcon::ideology_id> {
public:
	std::string_view row_definition_name() override {
		return "ideology_option_window";
	}
	void on_update(sys::state& state) override;
};

} // namespace ui
