// The politics window's release of nations: the identities the nation may release, what each gives up,
// and the popup that releases one as a vassal or to be played.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// The identities the nation may release, names in descending byte order, equal names by id.
void releasable_identities(sys::state const& state, dcon::nation_id n, std::vector<dcon::national_identity_id>& out);
// Writes what releasing the identity gives up: its cores the nation owns, the first five named.
void release_description(sys::state& state, text::layout_base& writer, dcon::national_identity_id identity, text::text_colour end_colour);

class national_identity_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class release_description_text : public multiline_text {
public:
	bool in_popup = false;
	void on_update(sys::state& state) override;
};
class release_nation_row : public listbox_row<dcon::national_identity_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class release_nation_listbox : public listbox<release_nation_row, dcon::national_identity_id> {
public:
	std::string_view row_definition_name() override {
		return "vassal_nation";
	}
	void on_update(sys::state& state) override;
};
class release_nation_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// Releases the candidate as a vassal (12) or to be played (13), then hides the popup.
class release_confirm_button : public button {
public:
	bool play_as = false;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};
class release_confirm_popup : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_create(sys::state& state) override;
};

} // namespace ui
