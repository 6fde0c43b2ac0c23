// The diplomatic request popup: the requests the local player's nation has received, a page each,
// with the offer spelled out and the answers that post the command.
#include "gui/windows/diplomacy/request_windows.hpp"

#include <algorithm>
#include <string>

#include "commands/alliances.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "graphics/sound.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/windows/diplomacy/war_list.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

// Both the popup and the strip purge their lists with this test on every update. A request can die
// before its expiry date, as soon as can_accept turns false for the current state of the game.
bool request_is_live(sys::state const& state, diplomatic_message::message const& m) {
	return state.current_date < m.when + diplomatic_message::expiry_days && diplomatic_message::can_accept(state, m);
}

// Returns an empty view for none and for any unknown kind; the popup title and the icon tooltip
// both test for that and show question marks instead. The three crisis backing kinds share one
// title, though their descriptions differ.
std::string_view request_title_key(diplomatic_message::type kind) noexcept {
	using enum diplomatic_message::type;
	switch(kind) {
	case access_request: return "askmilitaryaccess_di";
	case alliance_request: return "alliance_di";
	case call_ally_request: return "callally_di";
	case be_crisis_primary_defender:
	case be_crisis_primary_attacker:
	case take_crisis_side_offer: return "back_crisis_di";
	case peace_offer: return "peace_di";
	case crisis_peace_offer: return "crisis_offer_di";
	case state_transfer: return "state_transfer_di";
	default: return {};
	}
}

namespace {

using text::variable;

void key_paragraph(sys::state& state, text::layout_base& writer, dcon::text_key key, text::substitution_map const& map) {
	auto box = text::open_layout_box(writer, 0);
	text::add_key_text_to_box(state, writer, box, key, map);
	writer.close_box(box);
}
void name_paragraph(sys::state& state, text::layout_base& writer, std::string_view key, text::substitution_map const& map) {
	auto box = text::open_layout_box(writer, 0);
	text::add_key_name_text_to_box(state, writer, box, key, map);
	writer.close_box(box);
}
// The goal's short description with its parties; $third$ only when the goal names a third party.
void goal_paragraph(sys::state& state, text::layout_base& writer, dcon::cb_type_id cb, dcon::nation_id recipient,
		dcon::nation_id from, dcon::nation_id actor, dcon::nation_id secondary, dcon::national_identity_id tag,
		dcon::state_definition_id st) {
	auto const& c = state.container;
	// The type indexes shortest_desc below, so a null or out-of-range type writes no paragraph at
	// all.
	if(!cb || uint32_t(cb.index()) >= c.cb_type_size())
		return;
	text::substitution_map map;
	text::add_to_substitution_map(map, variable::recipient, recipient);
	text::add_to_substitution_map(map, variable::from, from);
	// The actor is optional: a goal in a peace offer passes the nation that added it, while a
	// crisis side offer passes none.
	if(actor)
		text::add_to_substitution_map(map, variable::actor, actor);
	// The secondary nation takes precedence over the tag, so a goal with both names the nation.
	if(secondary)
		text::add_to_substitution_map(map, variable::third, secondary);
	else if(tag)
		text::add_to_substitution_map(map, variable::third, tag);
	text::add_to_substitution_map(map, variable::state, st);
	key_paragraph(state, writer, c.cb_type.shortest_desc[cb], map);
}
// Writes one paragraph for each goal. The white peace line appears only if no goal was written up,
// which includes a null or no longer valid offer: two goals give two paragraphs and no such line,
// an empty offer gives the line alone.
void offer_goals(sys::state& state, text::layout_base& writer, dcon::peace_offer_id o) {
	auto const& c = state.container;
	bool white_peace = true;
	if(o && c.peace_offer_is_valid(o)) {
		for(auto item : c.peace_offer_item_of_peace_offer(o)) {
			dcon::wargoal_id const g(item.value);
			goal_paragraph(state, writer, c.wargoal.type[g], c.wargoal.target_nation[g], c.wargoal.added_by[g],
					c.wargoal.added_by[g], c.wargoal.secondary_nation[g], c.wargoal.associated_tag[g],
					c.wargoal.associated_state[g]);
			white_peace = false;
		}
	}
	if(white_peace)
		text::add_key_name_line(state, writer, "peace_whitepeace", 0);
}

} // namespace

// Writes the body text for one request into the given layout. A message of kind none or of an
// unknown kind writes nothing, so a popup without a current request gets a blank description.
void describe_diplomatic_request(sys::state& state, text::layout_base& writer, diplomatic_message::message const& m) {
	using enum diplomatic_message::type;
	auto const& c = state.container;
	auto actor_line = [&](std::string_view key) {
		text::add_line_with_variable(state, writer, key, variable::actor, m.from);
	};
	// The kind decides how the payload is read: war_of, peace_of, crisis_offer_of and state_of
	// each fit only their own cases, so a new kind needs the matching reader here.
	switch(m.kind) {
	case access_request:
		actor_line("askmilitaryaccess_offer");
		break;
	case alliance_request:
		actor_line("alliance_offer");
		break;
	case call_ally_request: {
		auto const w = diplomatic_message::war_of(m);
		text::substitution_map map;
		text::add_to_substitution_map(map, variable::actor, m.from);
		// The war may have ended since the request was sent, in which case the name stays empty.
		// The string is a named local because the map is given only a view of it, which must last
		// until the paragraph is written.
		std::string const name = w && c.war_is_valid(w) ? war_name(state, w) : std::string{};
		text::add_to_substitution_map(map, variable::list, std::string_view(name));
		name_paragraph(state, writer, "callally_offer", map);
		break;
	}
	case be_crisis_primary_defender:
	case be_crisis_primary_attacker:
		actor_line("back_crisis_offer");
		break;
	case peace_offer: {
		auto const o = diplomatic_message::peace_of(m);
		// The maker is looked up through the pending offer and not taken from the sender; it stays
		// null when the offer is no longer valid, and the line is written all the same.
		dcon::nation_id maker;
		if(o && c.peace_offer_is_valid(o))
			maker = c.pending_peace_offer_get_nation(dcon::pending_peace_offer_id(o.value));
		text::add_line_with_variable(state, writer, "peaceofferdesc", variable::country, maker);
		offer_goals(state, writer, o);
		break;
	}
	case take_crisis_side_offer: {
		actor_line("bramo_join_crisis_offer");
		auto const offer = diplomatic_message::crisis_offer_of(m);
		// The goal is described as if the receiver had added it: m.to fills the from variable and
		// the offer's target fills the recipient.
		goal_paragraph(state, writer, offer.wargoal_type, offer.target, m.to, {}, offer.wargoal_secondary_nation,
				offer.wargoal_tag, offer.wargoal_state);
		break;
	}
	case crisis_peace_offer: {
		auto const o = diplomatic_message::peace_of(m);
		// Validity is tested before the flag is read. An offer that is gone therefore counts as a
		// demand, and offer_goals then adds the white peace line.
		bool const concession = o && c.peace_offer_is_valid(o) && c.peace_offer.is_concession.get(o);
		text::add_line_with_variable(state, writer, concession ? "crisisofferdesc" : "crisisdemanddesc", variable::country,
				m.from);
		offer_goals(state, writer, o);
		break;
	}
	case state_transfer: {
		actor_line("state_transfer_offer");
		auto const st = diplomatic_message::state_of(m);
		// The state id comes out of the message payload, so it is checked for null and range
		// before use; if it fails, only the sender's line is shown.
		if(st && uint32_t(st.index()) < c.state_definition_size()) {
			auto box = text::open_layout_box(writer, 0);
			text::add_substitution_to_box(state, writer, box, text::substitution{st}, text::text_colour::white);
			writer.close_box(box);
		}
		break;
	}
	default:
		break;
	}
}

// ---- children ----

void diplomatic_request_title_text::on_update(sys::state& state) {
	auto const m = query_up<diplomatic_message::message>(state, parent);
	auto const key = request_title_key(m.kind);
	set_text(state, key.empty() ? std::string("???") : text::key_name_to_plain_string(state, key));
}

void diplomatic_request_description_text::on_create(sys::state& state) {
	// The height is set before make_parts, so that the parts are made for the final size.
	base_data.size_y = 150;
	make_parts(state);
}
void diplomatic_request_description_text::on_update(sys::state& state) {
	if(!text_area)
		return;
	auto const m = query_up<diplomatic_message::message>(state, parent);
	auto& area = *text_area;
	// The previous page's chunks and line count are cleared first, because the new text is laid
	// out into the same text_layout.
	area.text_layout.chunks.clear();
	area.text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, area.base_data, area.black_text);
	text::stacked_layout writer(state, area.text_layout, p);
	describe_diplomatic_request(state, writer, m);
	// This comes last, since the scroll range depends on the number of lines just laid out.
	update_scrollbar(state);
}

// Posts the answer as a command and then has the popup drop the page. The accept flag, set when
// the button is made, is the only difference between agreeing and declining.
void diplomatic_request_answer_button::button_action(sys::state& state) {
	auto const m = query_up<diplomatic_message::message>(state, parent);
	auto const player = state.local_player_nation;
	// Only a request to the player is answered, and always as the player.
	if(m.kind != diplomatic_message::type::none && player && m.to == player)
		command::post::respond_to_diplomatic_message(state, player, m, accept);
	// The popup removes whichever page is current, and does so even if no command was posted.
	if(parent)
		(void)send_up(parent, state, remove_current_request{});
}

dcon::national_identity_id player_shield_flag::get_current_nation(sys::state& state) {
	return identity_of(state, state.local_player_nation);
}
void player_shield_flag::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}

namespace {

// Makes a shield and fits it to its frame: 8 in from each side, starting 6 higher and 32 taller. A
// definition at x 100, y 20 that is 100 wide and 50 high becomes x 108, y 14, 84 wide and 82 high.
// The width cannot fall below zero, nor the height exceed what int16_t holds.
template<typename T>
owned_element shield_child(diplomatic_request_popup&, sys::state& state, element_definition_id id) {
	auto made = make_element<T>(state, id);
	if(made) {
		auto& b = made->base_data;
		b.position_x = int16_t(b.position_x + 8);
		b.position_y = int16_t(b.position_y - 6);
		b.size_x = int16_t(std::max(b.size_x - 16, 0));
		b.size_y = int16_t(std::min(b.size_y + 32, int32_t(INT16_MAX)));
	}
	return made;
}
// Fixes the accept member when the child is built, so one button class serves both answers.
template<bool Accept>
constexpr auto answer_child =
	&child_with<diplomatic_request_popup, diplomatic_request_answer_button, member_is<&diplomatic_request_answer_button::accept, Accept>>;

constexpr child_row<diplomatic_request_popup> popup_children[] = {
	{"title", &child_of<diplomatic_request_popup, diplomatic_request_title_text>},
	{"description", &child_of<diplomatic_request_popup, diplomatic_request_description_text>},
	{"agreebutton", answer_child<true>},
	{"declinebutton", answer_child<false>},
	{"leftshield", &shield_child<player_shield_flag>},
	{"rightshield", &shield_child<nation_flag_button>},
	{"background", &dialog_background<diplomatic_request_popup>},
};
static_assert(child_names_unique(popup_children));

} // namespace

owned_element diplomatic_request_popup::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<diplomatic_request_popup>(popup_children, *this, state, name, id);
}

void diplomatic_request_popup::on_create(sys::state& state) {
	window::on_create(state);
	// The pointer to the page counter is kept for on_update, which tests it for null. The popup
	// starts hidden, and show_waiting_requests brings it up once there is something to show.
	page_text = add_popup_paging(state, *this);
	set_visible(state, false);
}

// Brings current_page back into range by wrapping round. With three requests, 3 becomes 0 and -1
// becomes 2; with none it is 0, which is not a usable index, so callers still have to check for an
// empty list.
void diplomatic_request_popup::normalise_page() noexcept {
	int32_t const n = int32_t(requests.size());
	if(n == 0 || current_page >= n)
		current_page = 0;
	else if(current_page < 0)
		current_page = n - 1;
}

void diplomatic_request_popup::on_update(sys::state& state) {
	// The order matters: dead requests go first, then an emptied popup hides, then the page is
	// corrected for the shorter list, and only then is the counter written. If the last of three
	// pages goes, the index 2 wraps to 0 and the counter reads 1/2; an empty list reads 0/0.
	std::erase_if(requests, [&](auto const& m) { return !request_is_live(state, m); });
	if(requests.empty() && is_visible())
		set_visible(state, false);
	normalise_page();
	if(page_text)
		page_text->set_text(state, std::to_string(requests.empty() ? 0 : current_page + 1) + "/" + std::to_string(requests.size()));
}

message_result diplomatic_request_popup::on_broadcast(sys::state&, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// The stored messages hold ids of the replaced game. The page index may stay as it is, since
	// normalise_page corrects it before its next use.
	requests.clear();
	return message_result::seen;
}

message_result diplomatic_request_popup::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* arrived = payload.get<diplomatic_request_arrived>()) {
		receive_diplomatic_request(state, *arrived->message);
		return message_result::consumed;
	}
	if(payload.holds<diplomatic_requests_waiting>()) {
		show_waiting_requests(state);
		return message_result::consumed;
	}
	// The list can shrink or be cleared between updates, so the index is corrected here before it
	// is used; without this, the lookups below could read past the end.
	normalise_page();
	bool const any = !requests.empty();
	// Children learn the current request through these two answers. With no request they get a
	// null nation and a message of kind none, which the answer button takes as nothing to post.
	if(answer(payload, any ? requests[size_t(current_page)].from : dcon::nation_id{})
			|| answer(payload, any ? requests[size_t(current_page)] : diplomatic_message::message{}))
		return message_result::consumed;
	// A bool is the paging message: true goes back, false goes forward. The step may leave the
	// range by one, and normalise_page turns that into a wrap to the other end.
	if(auto* back = payload.get<bool>()) {
		current_page += *back ? -1 : 1;
		normalise_page();
		dispatch_update(state);
		return message_result::consumed;
	}
	if(payload.holds<remove_current_request>()) {
		if(any) {
			// Erasing moves the next request into the same index, so the following page shows
			// without a page change. After the last request is erased, the update hides the popup.
			requests.erase(requests.begin() + current_page);
			dispatch_update(state);
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

// Only appends: the list is not searched for duplicates, and the popup is neither updated nor
// shown. Callers follow up with show_waiting_requests or the diplomatic_requests_waiting message.
void diplomatic_request_popup::add_request(sys::state&, diplomatic_message::message const& m) {
	requests.push_back(m);
}

void receive_diplomatic_request(sys::state& state, diplomatic_message::message const& m) {
	auto* popup = dynamic_cast<diplomatic_request_popup*>(window_of(state, window_id::request_popup));
	// The player's setting chooses where a new request goes: into the popup, or into the strip
	// when the setting is 0 or there is no popup. Neither branch redraws anything, so several
	// requests can be taken in before one update shows them.
	if(popup && state.user_settings.diplomatic_message_popup != 0) {
		popup->add_request(state, m);
		return;
	}
	if(auto* icons = dynamic_cast<diplomatic_request_icons*>(window_of(state, window_id::request_icons)))
		icons->waiting.push_back(m);
}

// Brings up the popup if it holds any requests, and does nothing otherwise.
void show_waiting_requests(sys::state& state) {
	auto* popup = dynamic_cast<diplomatic_request_popup*>(window_of(state, window_id::request_popup));
	if(!popup || popup->requests.empty())
		return;
	// The popup is made visible before the update, because on_update hides it only if it is
	// visible. Should every request prove dead, the update empties the list and hides it again; in
	// the reverse order an empty popup would be left open.
	if(!popup->is_visible())
		popup->set_visible(state, true);
	popup->dispatch_update(state);
	if(popup->parent)
		popup->parent->move_child_to_front(popup);
}

owned_element make_request_popup_window(sys::state& state, element_definition_id definition) {
	return make_element<diplomatic_request_popup>(state, definition);
}

} // namespace ui
