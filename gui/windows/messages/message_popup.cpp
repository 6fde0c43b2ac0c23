// The notification popup, its body and its close button.
#include "gui/windows/messages/message_popup.hpp"

#include <string>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/layout.hpp"
#include "text/names.hpp"

namespace ui {

// Shows queued messages one at a time, with a title, a page count and a scrolling body. Messages
// arrive through on_message and are copied into the window's list; on_update then picks the index
// to show, and the body text asks up the tree for that message and lets it write itself. Closing
// empties the whole list, and the update that follows hides the window.
void popup_body_text::on_update(sys::state& state) {
	// Cleared before the early return, so the previous message's text goes even when there is
	// nothing to show.
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto const shown = query_up<current_popup_message>(state, parent);
	if(!shown.message || !shown.message->body)
		return;
	auto const p = box_layout_parameters(state, base_data, black_text);
	text::stacked_layout writer(state, text_layout, p);
	shown.message->body(state, writer);
}

void popup_body::on_create(sys::state& state) {
	scrollable_text::on_create(state);
	// The size is fixed before base_data is copied into the text area below. The width leaves
	// equal margins on both sides: a position_x of 20 gives 492 - 40 = 452.
	base_data.size_y = 108;
	base_data.size_x = int16_t(492 - 2 * int32_t(base_data.position_x));
	auto area = std::make_unique<popup_body_text>();
	area->base_data = base_data;
	element::set_size_from_sprite(state, area->base_data);
	// The area is a child of the body, so the offset and orientation copied with base_data are
	// reset; kept, the offset would count twice.
	area->base_data.position_x = 0;
	area->base_data.position_y = 0;
	area->base_data.type = uint8_t(area->base_data.type & ~type_orientation_mask);
	if(get_kind(area->base_data) == element_kind::text)
		area->base_data.data.text.font = uint16_t(text::name_to_font_id(state, "garamond_16"));
	area->on_create(state);
	// The plain pointer is taken before the move: the child list owns the area from then on.
	text_area = area.get();
	area->parent = this;
	add_child_to_front(std::move(area));
	if(auto bar = make_element_by_name<float_value_slider>(state, "standardlistbox_slider")) {
		text_slider = bar.get();
		bar->parent = this;
		add_child_to_front(std::move(bar));
		text_slider->fit_to_parent();
	}
}
// The text box lays out first (children update after their parent): the slider follows next frame.
void popup_body::on_update(sys::state& state) {
	if(text_area)
		text_area->on_update(state);
	update_scrollbar(state);
}

namespace {

// Asks the popup to close.
void close_popup_message(sys::state& state, element& self) {
	if(self.parent)
		(void)send_up(self.parent, state, message_popup_close{});
}

// The title line spans the popup less its margins, one line high.
owned_element popup_title_line(generic_popup& popup, sys::state& state, element_definition_id id) {
	auto made = make_element<simple_text>(state, id);
	if(made) {
		// The left offset is mirrored on the right: at 30 in a popup 500 wide, the line becomes
		// 440 wide.
		made->base_data.size_x = int16_t(popup.base_data.size_x - 2 * made->base_data.position_x);
		made->base_data.size_y = 22;
		popup.title_text = made.get();
	}
	return made;
}

// These names are tried before the "line" prefix in make_child, so line1 and line3 get their
// controls while a line2 falls through to an invisible element.
constexpr child_row<generic_popup> popup_children[] = {
	{"header", &child_of<generic_popup, invisible_element>},
	{"line1", &popup_title_line},
	{"line3", &kept_child<generic_popup, popup_body, &generic_popup::body>},
	{"agreebutton", &child_of<generic_popup, invisible_element>},
	{"declinebutton", &child_of<generic_popup, invisible_element>},
	{"centerok", &action_child<generic_popup, close_popup_message>},
	{"leftshield", &child_of<generic_popup, nation_flag_button>},
	{"rightshield", &child_of<generic_popup, nation_flag_button>},
	{"background", &dialog_background<generic_popup>},
};
static_assert(child_names_unique(popup_children));

} // namespace

owned_element generic_popup::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<generic_popup>(popup_children, *this, state, name, id))
		return made;
	// The other lines of the definition stay hidden: the body shows the message's text.
	if(name.starts_with("line"))
		return make_element<invisible_element>(state, id);
	return nullptr;
}

void generic_popup::on_create(sys::state& state) {
	window::on_create(state);
	page_text = add_popup_paging(state, *this);
}

// Wraps round at either end: with three messages, 3 becomes 0 and -1 becomes 2. With an empty list
// the index may stay at -1, for which shown gives null.
void generic_popup::wrap_current() noexcept {
	auto const n = int32_t(messages.size());
	if(current >= n)
		current = 0;
	else if(current < 0)
		current = n - 1;
}
notification::message const* generic_popup::shown() const noexcept {
	return current >= 0 && size_t(current) < messages.size() ? &messages[size_t(current)] : nullptr;
}

void generic_popup::on_update(sys::state& state) {
	if(messages.empty()) {
		// The pause flag is released together with hiding, and last_count returns to 0 so that the
		// next message counts as new.
		state.paused_by_popup.store(0);
		set_visible(state, false);
		last_count = 0;
		return;
	}
	auto const n = int32_t(messages.size());
	// The newest is shown first.
	if(n > last_count)
		current = n - 1;
	else
		wrap_current();
	// Stored after the comparison, so an update with an unchanged count keeps the page the player
	// chose. Going from two messages to three sets current to 2 and shows "3/3".
	last_count = n;
	if(page_text)
		page_text->set_text(state, std::to_string(current + 1) + "/" + std::to_string(n));
	if(title_text) {
		auto const* m = shown();
		title_text->set_text(state, m && m->title ? text::key_name_to_plain_string(state, m->title) : std::string());
	}
}

message_result generic_popup::on_broadcast(sys::state&, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// Only the list is emptied here; hiding and releasing the pause are left to on_update.
	messages.clear();
	return message_result::seen;
}

message_result generic_popup::on_message(sys::state& state, typed_payload& payload) {
	// The index may be out of range since the list last changed, and the answers below read the
	// message through it.
	wrap_current();
	auto const source = [&] {
		auto const* m = shown();
		return m ? m->source : dcon::nation_id{};
	};
	if(answer(payload, source) || answer(payload, [&] { return identity_of(state, source()); }))
		return message_result::consumed;
	if(auto const* step = payload.get<bool>()) {
		// True steps back and false forward, possibly past an end; the update brings the index
		// back into range.
		current += *step ? -1 : 1;
		dispatch_update(state);
		return message_result::consumed;
	}
	if(payload.holds<message_popup_close>()) {
		messages.clear();
		dispatch_update(state);
		return message_result::consumed;
	}
	if(answer(payload, [&] { return current_popup_message{shown()}; }))
		return message_result::consumed;
	if(auto const* add = payload.get<message_popup_append>()) {
		// A copy is kept, and the next on_update turns to it because the count has grown. Growing
		// the vector can move its elements, so a pointer from shown must not be held across an
		// append.
		if(add->message)
			messages.push_back(*add->message);
		return message_result::consumed;
	}
	return message_result::unseen;
}

owned_element make_message_popup_window(sys::state& state, element_definition_id definition) {
	return make_element<generic_popup>(state, definition);
}

} // namespace ui
