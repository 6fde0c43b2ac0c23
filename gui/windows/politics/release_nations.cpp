// The politics window's release of nations: the list of releasable identities, their descriptions and
// the confirmation popup.
#include "gui/windows/politics/release_nations.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "commands/politics.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "gui/windows/politics/politics_messages.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

using namespace politics_lookups;

namespace {
// The list, the greying of the popup's buttons and the click share this one gate, so they apply
// the same rule. A null identity or a nation that fails valid_nation is refused before the
// command's own check is asked; play_as picks which of the two checks runs.
bool can_release(sys::state const& state, dcon::nation_id n, dcon::national_identity_id i, bool play_as) {
	if(!i || !valid_nation(state, n))
		return false;
	command::national_identity_data const d{i};
	return play_as ? command::can_release_and_play_as(state, n, d) : command::can_release_and_make_vassal(state, n, d);
}
} // namespace

void releasable_identities(sys::state const& state, dcon::nation_id n, std::vector<dcon::national_identity_id>& out) {
	out.clear();
	auto const& c = state.container;
	// Each name is resolved once and kept beside its id, as the sort would otherwise have to look
	// keys up again while comparing.
	std::vector<std::pair<std::string, dcon::national_identity_id>> keyed;
	// Passes play_as as false: an identity is listed when it can be made a vassal, and whether it
	// can also be played is left to the popup's own button.
	for(auto i : c.national_identity_range())
		if(can_release(state, n, i, false))
			keyed.emplace_back(text::key_to_plain_string(state, c.national_identity.name[i]), i);
	// std::sort does not keep equal elements in order, so the tie on the id makes the order
	// repeatable between updates. With "Texas" and two identities named "Ireland", Texas comes
	// first and the two Irelands follow by rising id.
	std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
		if(int const r = a.first.compare(b.first); r != 0)
			return r > 0;
		return a.second.index() < b.second.index();
	});
	for(auto const& k : keyed)
		out.push_back(k.second);
}

void release_description(sys::state& state, text::layout_base& writer, dcon::national_identity_id identity, text::text_colour end_colour) {
	auto const& c = state.container;
	auto const n = state.local_player_nation;
	int32_t count = 0;
	std::string names;
	if(identity) {
		for(auto row : c.core_of_identity(identity)) {
			auto const p = c.core.province[row];
			if(c.province_ownership.nation[p] != n)
				continue;
			// Names stop at five while the count below goes on. Five owned cores give five names
			// and end in "."; seven give five names, a count of 7 and " and others.".
			if(count < 5) {
				if(!names.empty())
					names += ", ";
				names += text::key_to_plain_string(state, c.province.name[p]);
			}
			++count;
		}
	}
	text::substitution_map map;
	text::add_to_substitution_map(map, text::variable::tag, identity);
	text::add_to_substitution_map(map, text::variable::num, int64_t(count));
	text::add_to_substitution_map(map, text::variable::provinces, std::string_view(names));
	auto box = text::open_layout_box(writer, 0);
	text::add_key_name_text_to_box(state, writer, box, "politics_release_vassal_desc", map);
	text::add_string_to_box(state, writer, box, count <= 5 ? "." : " and others.", end_colour);
	writer.close_box(box);
}

void national_identity_name_label::on_update(sys::state& state) {
	auto const i = query_up<dcon::national_identity_id>(state, parent);
	set_text(state, i ? text::key_to_plain_string(state, state.container.national_identity.name[i]) : std::string());
}

void release_description_text::on_update(sys::state& state) {
	auto const i = query_up<dcon::national_identity_id>(state, parent);
	// The layout belongs to the element and outlives the update, so the last text's chunks and
	// line count are dropped before the new text is laid out.
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	// White by default, as on a dark popup.
	auto p = bordered_layout_parameters(state, base_data, false);
	p.suppress_links = 1;
	text::stacked_layout writer(state, text_layout, p);
	release_description(state, writer, i, in_popup ? text::text_colour::white : text::text_colour::black);
	if(in_popup) {
		// Only the ending is given its colour by the call above, so chunks that came out black are
		// turned once the text is written; other colours stay as they are.
		for(auto& chunk : text_layout.chunks)
			if(chunk.colour == text::text_colour::black)
				chunk.colour = text::text_colour::white;
	}
}

namespace {
// Asks for the release of the nation holding the row's identity.
void request_release(sys::state& state, element& self) {
	// The request carries a nation, so the identity is turned into its holder here;
	// release_confirm_popup::on_message makes the way back to an identity. A row without an
	// identity sends a null nation.
	auto const i = query_up<dcon::national_identity_id>(state, self.parent);
	auto const n = i ? state.container.identity_holder.nation[i] : dcon::nation_id{};
	(void)send_up(self.parent, state, release_request{n});
}
constexpr child_row<release_nation_row> release_row_children[] = {
	{"name", &child_of<release_nation_row, national_identity_name_label>},
	{"country_flag", &child_of<release_nation_row, nation_flag_button>},
	{"type", &child_of<release_nation_row, nation_vassal_kind_text>},
	{"desc", &child_of<release_nation_row, release_description_text>},
	{"country_release_vassal", &action_child<release_nation_row, request_release>},
};
static_assert(child_names_unique(release_row_children));
constexpr child_row<release_nation_window> release_window_children[] = {
	{"nations", &child_of<release_nation_window, release_nation_listbox>},
};
static_assert(child_names_unique(release_window_children));
// One button class serves both answers: member_is gives play_as its value for the child, false for
// "agreebutton" and true for "playasbutton".
template<bool PlayAs>
constexpr auto confirm_button = &child_with<release_confirm_popup, release_confirm_button, member_is<&release_confirm_button::play_as, PlayAs>>;
owned_element popup_title(release_confirm_popup&, sys::state& state, element_definition_id id) {
	auto made = make_element<simple_text>(state, id);
	if(made)
		made->set_text(state, text::key_name_to_plain_string(state, "politics_release_vassal"));
	return made;
}
constexpr child_row<release_confirm_popup> popup_children[] = {
	{"background", &dialog_background<release_confirm_popup>},
	{"default_popup_banner", &child_of<release_confirm_popup, image>},
	{"title", &popup_title},
	{"description", &child_with<release_confirm_popup, release_description_text, member_is<&release_description_text::in_popup, true>>},
	{"agreebutton", confirm_button<false>},
	{"declinebutton", &child_of<release_confirm_popup, generic_close_button>},
	{"playasbutton", confirm_button<true>},
};
static_assert(child_names_unique(popup_children));
} // namespace

owned_element release_nation_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<release_nation_row>(release_row_children, *this, state, name, id);
}
void release_nation_listbox::on_update(sys::state& state) {
	releasable_identities(state, state.local_player_nation, items);
	update_rows(state);
}
owned_element release_nation_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<release_nation_window>(release_window_children, *this, state, name, id);
}

void release_confirm_button::on_update(sys::state& state) {
	disabled = !can_release(state, state.local_player_nation, query_up<dcon::national_identity_id>(state, parent), play_as);
}
void release_confirm_button::button_action(sys::state& state) {
	auto const i = query_up<dcon::national_identity_id>(state, parent);
	auto const n = state.local_player_nation;
	// Checked again at the click, since the game may have moved on since on_update last set
	// disabled. When it is refused nothing is posted, yet the popup still closes.
	if(can_release(state, n, i, play_as)) {
		if(play_as)
			command::post::release_and_play_as(state, n, i);
		else
			command::post::release_and_make_vassal(state, n, i);
	}
	if(parent)
		parent->set_visible(state, false);
}

owned_element release_confirm_popup::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<release_confirm_popup>(popup_children, *this, state, name, id);
}
message_result release_confirm_popup::on_message(sys::state& state, typed_payload& payload) {
	// Children of the popup ask for an identity while the candidate is known above it as a nation,
	// so the popup translates. The query starts at the parent, past the popup itself.
	if(answer(payload, [&] { return identity_of(state, query_up<release_candidate_query>(state, parent).nation); }))
		return message_result::consumed;
	return message_result::unseen;
}
void release_confirm_popup::on_create(sys::state& state) {
	// The base class sets the window up first; it is then hidden until asked for, and its position
	// is zeroed whatever place its definition gave.
	window::on_create(state);
	set_visible(state, false);
	base_data.position_x = 0;
	base_data.position_y = 0;
}

} // namespace ui
