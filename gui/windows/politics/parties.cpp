// The politics window's parties: their positions, their tooltip, the ruling party's window and the list
// of parties the player may appoint.
#include "gui/windows/politics/parties.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/politics.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/politics.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "gui/windows/politics/reform_tooltips.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

using namespace politics_lookups;

// Shows the ruling party, opens the list of active parties and lets the player appoint one. Data
// is pulled from below: a child asks upwards with query_up, and a row or window above answers with
// its party, ideology or issue. This is why party_issues_listbox works unchanged both in a
// party_row and in ruling_party_window. The list window is made on the first click of
// ruling_party_button and afterwards shown or hidden. party_positions feeds both the issue list
// and the party tooltip; it clears its output first and skips issues on which the party has no
// position.
void party_positions(sys::state const& state, dcon::political_party_id p, std::vector<dcon::issue_option_id>& out) {
	out.clear();
	if(!p)
		return;
	for(auto const i : state.culture_definitions.party_issues)
		if(auto const o = state.container.political_party.party_issues.get(p, i))
			out.push_back(o);
}

void issue_name_label::on_update(sys::state& state) {
	// The issue is answered by party_issue_row, which derives it from the row's option. Without an
	// answer the label is emptied.
	auto const i = query_up<dcon::issue_id>(state, parent);
	set_text(state, i ? text::key_to_plain_string(state, state.container.issue.name[i]) : std::string());
}

namespace {
constexpr child_row<party_issue_row> party_issue_children[] = {
	{"issue_group", &child_of<party_issue_row, issue_name_label>},
	{"issue_name", &child_of<party_issue_row, issue_option_text>},
};
// Two rows with the same name stop the build here.
static_assert(child_names_unique(party_issue_children));
} // namespace

owned_element party_issue_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<party_issue_row>(party_issue_children, *this, state, name, id);
}
message_result party_issue_row::on_message(sys::state& state, typed_payload& payload) {
	// Adds the parent issue to what the row can answer; other messages go on to the base row. An
	// empty row answers with a null issue, so the option is not used as an index.
	if(answer(payload, content ? state.container.issue_option.parent_issue[content] : dcon::issue_id{}))
		return message_result::consumed;
	return listbox_row<dcon::issue_option_id>::on_message(state, payload);
}
void party_issues_listbox::on_update(sys::state& state) {
	// The positions are written straight into the list's own items, so update_rows must follow to
	// bring the rows in line. With no party the list becomes empty.
	party_positions(state, query_up<dcon::political_party_id>(state, parent), items);
	update_rows(state);
}

// Serves two callers: the ruling party's button leaves the conditions out, the appointment button
// asks for them.
void party_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::political_party_id p, bool with_conditions) {
	if(!p)
		return;
	auto const& c = state.container;
	{
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, c.political_party.name[p]);
		text::add_space_to_box(state, contents, box);
		text::add_string_to_box(state, contents, box, "(", text::text_colour::white);
		if(auto const i = c.political_party.ideology[p])
			text::add_key_text_to_box(state, contents, box, c.ideology.name[i]);
		text::add_string_to_box(state, contents, box, ")", text::text_colour::white);
		contents.close_box(box);
	}
	uint32_t rules = 0;
	std::vector<dcon::issue_option_id> positions;
	party_positions(state, p, positions);
	for(auto o : positions)
		rules |= c.issue_option.rules[o];
	issue_rules_description(state, contents, rules);
	if(!with_conditions)
		return;
	auto const trigger = c.political_party.trigger[p];
	// Both dates are written in either case; the key alone depends on whether the party has a
	// trigger.
	text::add_line_with_two_variables(state, contents,
		trigger ? "bramo_political_party_trigger" : "bramo_political_party_no_trigger", text::variable::date_long_0,
		c.political_party.start_date[p], text::variable::date_long_1, c.political_party.end_date[p]);
	if(trigger) {
		int32_t const slot = state.local_player_nation.index();
		// The player's nation fills both of the first two slots, the same arrangement holds uses
		// to evaluate a condition, and -1 fills the third.
		trigger_description(state, contents, trigger, slot, slot, -1);
	}
}

namespace {
// Gives a null party for an invalid player nation, so callers need to test just the party.
dcon::political_party_id ruling_party_of(sys::state const& state) {
	auto const n = state.local_player_nation;
	return valid_nation(state, n) ? state.container.nation.ruling_party[n] : dcon::political_party_id{};
}
} // namespace

// The caption is read again on each update, so it follows a change of ruling party.
void ruling_party_button::on_update(sys::state& state) {
	auto const p = ruling_party_of(state);
	set_button_text(state, p ? text::key_to_plain_string(state, state.container.political_party.name[p]) : std::string());
}
void ruling_party_button::button_action(sys::state& state) {
	if(!list) {
		// The button sits in ruling_party_window, so the parent's parent is the window around that
		// one. The list is attached there, beside the ruling party's window and not inside it.
		auto* window = parent ? parent->parent : nullptr;
		if(!window)
			return;
		auto made = make_element_by_name<all_parties_window>(state, "all_party_window");
		if(!made) {
			report_missing_definition(state, "all_party_window");
			return;
		}
		// The plain pointer is taken before the move below hands ownership to the window. The
		// button does not own the list, and a pointer that is not null is what tells later clicks
		// that it exists.
		list = made.get();
		made->parent = window;
		window->add_child_to_front(std::move(made));
		// The list was made between updates, so it is updated at once to fill its rows. The return
		// then matters: falling through to the toggle would act on the window just opened.
		list->dispatch_update(state);
		return;
	}
	list->set_visible(state, !list->is_visible());
}
tooltip_behavior ruling_party_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void ruling_party_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	party_tooltip(state, contents, ruling_party_of(state), false);
}

void appoint_party_button::on_update(sys::state& state) {
	auto const p = query_up<dcon::political_party_id>(state, parent);
	set_button_text(state, p ? text::key_to_plain_string(state, state.container.political_party.name[p]) : std::string());
	auto const n = state.local_player_nation;
	// The party and nation are tested first, so the command's own check runs with valid ids. A
	// party that may not be appointed keeps its name but is disabled.
	disabled = !p || !valid_nation(state, n) || !command::can_appoint_ruling_party(state, n, command::political_party_data{p});
}
void appoint_party_button::button_action(sys::state& state) {
	auto const p = query_up<dcon::political_party_id>(state, parent);
	auto const n = state.local_player_nation;
	// The conditions are checked again at the click, since the state may have changed after the
	// update that set disabled.
	if(p && valid_nation(state, n) && command::can_appoint_ruling_party(state, n, command::political_party_data{p}))
		command::post::appoint_ruling_party(state, n, p);
	// Row, list, then the list's window: it closes at once.
	if(parent && parent->parent && parent->parent->parent)
		parent->parent->parent->set_visible(state, false);
}
tooltip_behavior appoint_party_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void appoint_party_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	party_tooltip(state, contents, query_up<dcon::political_party_id>(state, parent), true);
}

namespace {
// The names must match those in the window definitions, as make_child looks children up by name.
// The button and the issue list appear here and in the ruling party's table under the same names,
// but party_name makes a different class in each.
constexpr child_row<party_row> party_row_children[] = {
	{"party_name", &child_of<party_row, appoint_party_button>},
	{"party_icon", &child_of<party_row, ideology_icon>},
	{"issue_listbox", &child_of<party_row, party_issues_listbox>},
};
static_assert(child_names_unique(party_row_children));
constexpr child_row<all_parties_window> all_parties_children[] = {
	{"all_party_window_close", &child_of<all_parties_window, generic_close_button>},
	{"party_listbox", &child_of<all_parties_window, party_listbox>},
};
static_assert(child_names_unique(all_parties_children));
constexpr child_row<ruling_party_window> ruling_party_children[] = {
	{"politics_selectparty_entrybg", &child_of<ruling_party_window, invisible_element>},
	{"party_name", &child_of<ruling_party_window, ruling_party_button>},
	{"party_icon", &child_of<ruling_party_window, ruling_ideology_icon>},
	{"issue_listbox", &child_of<ruling_party_window, party_issues_listbox>},
};
static_assert(child_names_unique(ruling_party_children));
} // namespace

owned_element party_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<party_row>(party_row_children, *this, state, name, id);
}
message_result party_row::on_message(sys::state& state, typed_payload& payload) {
	// Answers the ideology of the row's party and leaves the rest to the base row. A row without
	// content answers a null ideology.
	if(answer(payload, content ? state.container.political_party.ideology[content] : dcon::ideology_id{}))
		return message_result::consumed;
	return listbox_row<dcon::political_party_id>::on_message(state, payload);
}
void party_listbox::on_update(sys::state& state) {
	// Clearing comes before the validity test, and update_rows runs in both cases, so an invalid
	// nation leaves an empty list and not the old parties.
	items.clear();
	auto const n = state.local_player_nation;
	if(valid_nation(state, n))
		nations::get_active_political_parties(state, n, items);
	update_rows(state);
}

owned_element all_parties_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<all_parties_window>(all_parties_children, *this, state, name, id);
}
void all_parties_window::on_create(sys::state& state) {
	window::on_create(state);
	// Moves the window up by 66 from its defined place: 100 becomes 34. The subtraction is done in
	// 32 bits and held at the lowest 16-bit value, so the cast cannot wrap to a large positive
	// position.
	base_data.position_y = int16_t(std::max(int32_t(base_data.position_y) - 66, int32_t(INT16_MIN)));
}

owned_element ruling_party_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<ruling_party_window>(ruling_party_children, *this, state, name, id);
}
message_result ruling_party_window::on_message(sys::state& state, typed_payload& payload) {
	// The party is passed as a function and not as a value, in contrast to the rows' answers. It
	// reads the current ruling party, so the window stores none that could go stale.
	if(answer(payload, [&] { return ruling_party_of(state); }))
		return message_result::consumed;
	return message_result::unseen;
}
void ruling_party_window::on_create(sys::state& state) {
	window::on_create(state);
	// The position comes from a separate definition that serves as a marker. It is applied after
	// the base on_create, and if the marker is not found the window keeps its own position.
	if(auto const* at = definition_of(state, find_definition_by_name(state, "ruling_party_pos"))) {
		base_data.position_x = at->position_x;
		base_data.position_y = at->position_y;
	}
}

} // namespace ui
