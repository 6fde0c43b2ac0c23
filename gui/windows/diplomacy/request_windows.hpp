// The windows of the diplomatic requests the local player's nation receives: the popup that shows
// them a page at a time with their answers, and the top bar's strip of icons that wait for a click.
#pragma once

#include "gui/elements/popup_paging.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamerules/diplomacy/requests.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// Sent up by an answer button: the popup drops the request it shows.
struct remove_current_request { };

// The request is still open: before its 15th day and still acceptable.
[[nodiscard]] bool request_is_live(sys::state const& state, diplomatic_message::message const& m);
// The title key of the request's kind; empty for a kind outside 1-9 (shown as "???").
[[nodiscard]] std::string_view request_title_key(diplomatic_message::type kind) noexcept;
// The offer the request makes, paragraph by paragraph.
void describe_diplomatic_request(sys::state& state, text::layout_base& writer, diplomatic_message::message const& m);
// Where a request arriving for the local player goes: the popup when the setting asks for it and
// the popup exists, else the icons; neither: dropped (the day declines it when it expires).
void receive_diplomatic_request(sys::state& state, diplomatic_message::message const& m);
// After the requests of an update have arrived: a popup holding any is shown, in front.
void show_waiting_requests(sys::state& state);

class diplomatic_request_title_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class diplomatic_request_description_text : public scrollable_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
// Answers the shown request for the local player, then drops it from the popup.
class diplomatic_request_answer_button : public button {
public:
	bool accept = true;
	void button_action(sys::state& state) override;
};
// The local player's flag.
class player_shield_flag : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
};

class diplomatic_request_popup : public window {
public:
	std::vector<diplomatic_message::message> requests;
	int32_t current_page = 0;
	simple_text* page_text = nullptr;

	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	// A replaced game drops the requests of the game that went.
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	// Adds a request at the end of the pages.
	void add_request(sys::state& state, diplomatic_message::message const& m);

private:
	void normalise_page() noexcept;
};

// ---- the icons ----

class diplomatic_request_icon_button : public button {
public:
	void on_update(sys::state& state) override;
	// Moves the entry's request into the popup.
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class diplomatic_request_icon_flag : public flag_button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};
class diplomatic_request_icon_entry : public window {
public:
	diplomatic_message::message request;
	diplomatic_request_icon_button* icon = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};
class diplomatic_request_icons : public overlapping_box<diplomatic_message::message, diplomatic_request_icon_entry> {
public:
	std::vector<diplomatic_message::message> waiting;
	std::string_view subelement_name(sys::state&) override {
		return "bramo_diplomessageicon_entry_window";
	}
	void update_subelement(sys::state& state, diplomatic_request_icon_entry& sub, diplomatic_message::message const& item) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	// Takes the first waiting request equal to this one in every field out of the strip.
	void remove(sys::state& state, diplomatic_message::message const& m);
};

owned_element make_request_popup_window(sys::state& state, element_definition_id definition);
owned_element make_request_icons_window(sys::state& state, element_definition_id definition);

} // namespace ui
