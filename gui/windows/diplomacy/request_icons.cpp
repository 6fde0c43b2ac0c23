// The top bar's strip of diplomatic request icons: one per waiting request, a click moves it into
// the request popup.
#include "gui/windows/diplomacy/request_windows.hpp"

#include <algorithm>
#include <cstring>

#include "core/state.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Two requests count as the same when all five fields agree, payload included, so two requests of
// one kind from one sender on one day still differ if, say, they concern different wars. Requests
// carry no identity of their own, hence the comparison by content.
bool same_request(diplomatic_message::message const& a, diplomatic_message::message const& b) noexcept {
	return a.kind == b.kind && a.from == b.from && a.to == b.to && a.when == b.when && a.payload == b.payload;
}

} // namespace

void diplomatic_request_icon_button::on_update(sys::state& state) {
	using enum diplomatic_message::type;
	// The entry above answers this query with its own request; m is a local copy.
	auto const m = query_up<diplomatic_message::message>(state, parent);
	switch(m.kind) {
	case none:
	case state_transfer: frame = 0; break;
	case access_request: frame = 1; break;
	case alliance_request: frame = 2; break;
	case call_ally_request: frame = 3; break;
	case be_crisis_primary_defender:
	case be_crisis_primary_attacker: frame = 5; break;
	case peace_offer:
	case take_crisis_side_offer:
	case crisis_peace_offer: frame = 4; break;
	default: break; // an unknown kind keeps the frame it has
	}
}

void diplomatic_request_icon_button::button_action(sys::state& state) {
	// This copy is taken before anything changes, because the updates below can rebind or drop the
	// row that answered the query.
	auto const m = query_up<diplomatic_message::message>(state, parent);
	if(m.kind == diplomatic_message::type::none)
		return;
	auto* popup = dynamic_cast<diplomatic_request_popup*>(window_of(state, window_id::request_popup));
	if(popup) {
		// The request goes straight into the popup and not through receive_diplomatic_request,
		// which would put it back in the strip when the popup setting is off.
		popup->add_request(state, m);
		show_waiting_requests(state);
	}
	// Only this icon leaves the strip: a twin of the same day and kind keeps its own.
	if(auto* strip = dynamic_cast<diplomatic_request_icons*>(window_of(state, window_id::request_icons)))
		strip->remove(state, m);
}

tooltip_behavior diplomatic_request_icon_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void diplomatic_request_icon_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const m = query_up<diplomatic_message::message>(state, parent);
	// The key is empty for none and for unknown kinds, which then show as question marks.
	auto const key = request_title_key(m.kind);
	std::string const kind = key.empty() ? std::string("???") : text::key_name_to_plain_string(state, key);
	text::substitution_map map;
	text::add_to_substitution_map(map, text::variable::nation, m.from);
	// This is the first day on which the request is no longer live, since request_is_live compares
	// with a strict less-than. If expiry_days were 10, a request of day 100 would show day 110 and
	// last be answerable on day 109.
	text::add_to_substitution_map(map, text::variable::date, m.when + diplomatic_message::expiry_days);
	text::add_to_substitution_map(map, text::variable::type, std::string_view(kind));
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "diploicon_tip", map);
	contents.close_box(box);
}

void diplomatic_request_icon_flag::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}
// A click on the flag acts as a click on the icon beneath it. The entry keeps a pointer to that
// icon, which is null if the icon was not created.
void diplomatic_request_icon_flag::button_action(sys::state& state) {
	if(auto* entry = dynamic_cast<diplomatic_request_icon_entry*>(parent); entry && entry->icon)
		entry->icon->button_action(state);
}

namespace {

using icon_entry = diplomatic_request_icon_entry;
// The button is a kept child, so its pointer lands in the entry's icon member, where the flag
// looks for it.
constexpr child_row<icon_entry> diplomatic_request_icon_entry_children[] = {
	{"diplomessageicon_button", &kept_child<icon_entry, diplomatic_request_icon_button, &icon_entry::icon>},
	{"flag", &child_of<icon_entry, diplomatic_request_icon_flag>},
	{"messageicon_bg_overlay", &child_of<icon_entry, image>},
};
static_assert(child_names_unique(diplomatic_request_icon_entry_children));

} // namespace

owned_element diplomatic_request_icon_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<diplomatic_request_icon_entry>(diplomatic_request_icon_entry_children, *this, state, name, id);
}
// The entry answers its children's queries from the one stored request: the sender as a nation,
// the sender's identity, or the whole message.
message_result diplomatic_request_icon_entry::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, request.from)
			|| answer(payload, [&] { return identity_of(state, request.from); })
			|| answer(payload, request))
		return message_result::consumed;
	if(auto* fresh = payload.get<new_row_content<diplomatic_message::message>>()) {
		// The request is stored before the update, because the children query it again while they
		// update.
		request = fresh->item;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

message_result diplomatic_request_icon_entry::on_broadcast(sys::state&, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// The old request's ids refer to the game that was replaced, so the row falls back to an empty
	// message of kind none, which gives frame 0 and has no effect when pressed.
	request = diplomatic_message::message{};
	return message_result::seen;
}

void diplomatic_request_icons::update_subelement(sys::state& state, diplomatic_request_icon_entry& sub,
		diplomatic_message::message const& item) {
	update_subelement_by_content(state, sub, item);
}
void diplomatic_request_icons::on_update(sys::state& state) {
	// Dead requests are dropped from waiting first, and only then is it copied to contents, from
	// which the rows are filled. Changes therefore belong in waiting: anything written to contents
	// alone is lost at the next update.
	std::erase_if(waiting, [&](auto const& m) { return !request_is_live(state, m); });
	contents = waiting;
	update_subelements(state);
}
message_result diplomatic_request_icons::on_message(sys::state& state, typed_payload& payload) {
	// Reached when there is no popup to take the request.
	if(auto const* arrived = payload.get<diplomatic_request_arrived>()) {
		// With no popup to be found, this call puts the request in this strip's own waiting list.
		receive_diplomatic_request(state, *arrived->message);
		return message_result::consumed;
	}
	return overlapping_box::on_message(state, payload);
}
message_result diplomatic_request_icons::on_broadcast(sys::state&, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// Both lists are cleared, so no row can be filled from the replaced game before the next
	// update copies waiting again.
	waiting.clear();
	contents.clear();
	return message_result::seen;
}
void diplomatic_request_icons::remove(sys::state& state, diplomatic_message::message const& m) {
	// Only the first match is erased, so of two identical entries one stays. A request that is no
	// longer listed is no error; the strip is just updated.
	auto const it = std::find_if(waiting.begin(), waiting.end(), [&](auto const& w) { return same_request(w, m); });
	if(it != waiting.end())
		waiting.erase(it);
	dispatch_update(state);
}

owned_element make_request_icons_window(sys::state& state, element_definition_id definition) {
	return make_element<diplomatic_request_icons>(state, definition);
}

} // namespace ui
