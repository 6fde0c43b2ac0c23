// The politics window's reforms tab: a window per issue (civilised nations) or reform (uncivilised
// ones) with its options to enact, and the uncivilised pane's westernisation and research points.
#pragma once

#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// An issue (of the civilised pane) or a reform (of the uncivilised one) and its options.
template<typename Group, typename Option>
struct reform_kind;

// An option's name, greyed ("?W") unless it is in force or may be enacted now.
template<typename Group, typename Option>
class law_option_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
template<typename Group, typename Option>
class law_option_row : public listbox_row<Option> {
public:
	element* selected = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
};
template<typename Group, typename Option>
class law_option_listbox : public listbox<law_option_row<Group, Option>, Option> {
public:
	std::string_view row_definition_name() override {
		return "reform_option_window";
	}
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};
// The group's name over its lines.
template<typename Group, typename Option>
class law_name_text : public multiline_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
// The window of one issue or reform: its name and its options' list.
template<typename Group, typename Option>
class law_window : public window {
public:
	Group group;
	law_option_listbox<Group, Option>* list = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};
using issue_window = law_window<dcon::issue_id, dcon::issue_option_id>;
using reform_window = law_window<dcon::reform_id, dcon::reform_option_id>;

// The last issue (reform) whose name is the element's name; none when no key or issue matches.
dcon::issue_id issue_named(sys::state const& state, std::string_view name);
dcon::reform_id reform_named(sys::state const& state, std::string_view name);

// The civilised pane: one window per child named after an issue.
class reforms_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// The uncivilised pane: the reforms, the westernisation and the research points.
class unciv_reforms_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

} // namespace ui
