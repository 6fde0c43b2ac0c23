// The notification popup "defaultpopup": the messages routed to a popup, one shown at a time with
// its title, body, flags and page count; its one button discards them all.
#pragma once

#include <vector>

#include "core/state_members.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/popup_paging.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// Discards every message.
struct message_popup_close { };
// Answered with the shown message, or null.
struct current_popup_message {
	notification::message const* message = nullptr;
};

class popup_body_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
};
// The body: a text box of the popup's width and a slider when the text does not fit.
class popup_body : public scrollable_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};

class generic_popup : public window {
public:
	popup_page_count_text* page_text = nullptr;
	int32_t current = 0;
	int32_t last_count = 0;
	simple_text* title_text = nullptr;
	popup_body* body = nullptr;
	std::vector<notification::message> messages; // in arrival order

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	// A replaced game drops the messages of the game that went, with the body callables they own.
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;

private:
	void wrap_current() noexcept;
	notification::message const* shown() const noexcept;
};

owned_element make_message_popup_window(sys::state& state, element_definition_id definition);

} // namespace ui
