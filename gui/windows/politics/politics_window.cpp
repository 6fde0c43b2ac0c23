// The politics window: the government and its elections, national value, plurality and revanchism,
// the reform availability, the upper house and ideology charts, the nation's modifiers, and four
// tabs of panes (reforms, movements, decisions, release of nations).
#include "gui/windows/politics/politics_window.hpp"

#include "core/state.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/politics.hpp"
#include "gui/windows/politics/decisions.hpp"
#include "gui/windows/politics/movements.hpp"
#include "gui/windows/politics/national_facts.hpp"
#include "gui/windows/politics/parties.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "gui/windows/politics/reforms.hpp"

namespace ui {

using namespace politics_lookups;

// ---- tabs ----

bool politics_tab_button::is_active(sys::state& state) {
	// The button holds no pressed state of its own. It asks upward on each call, and
	// politics_window::on_message answers with current_tab, so two tab buttons with different
	// values cannot both count as active.
	return query_up<politics_window_tab>(state, parent).value == value;
}
// Changes nothing here: the request travels up to the window, whose show_tab switches the panes
// and then stores the new tab that is_active reads back.
void politics_tab_button::button_action(sys::state& state) {
	(void)send_up(parent, state, politics_tab_change{value});
}
ui::click_sound politics_tab_button::click_sound(sys::state&, int32_t, int32_t) {
	return ui::click_sound::subtab;
}

// ---- the window ----

owned_element make_politics_window(sys::state& state, element_definition_id definition) {
	return make_element<politics_window>(state, definition);
}

// Consumes each probe whatever its position or kind.
message_result politics_window::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	return message_result::consumed;
}

// Serves as the one place where the children's questions and requests meet. Questions are answered
// from the window's own members or the local player's nation, requests change those members, and a
// payload of another type is left as unseen.
message_result politics_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, state.local_player_nation)
			|| answer(payload, politics_window_tab{current_tab}))
		return message_result::consumed;
	if(auto const* tab = payload.get<politics_tab_change>()) {
		show_tab(state, tab->value);
		return message_result::consumed;
	}
	// The candidate is stored before the popup is shown, so a release_candidate_query sent while
	// it becomes visible already gets the new nation. A second request simply replaces the first
	// candidate.
	if(auto const* request = payload.get<release_request>()) {
		release_candidate = request->nation;
		// Stays null when the popup's definition was not found in on_create. The request is still
		// consumed then, and the candidate is still recorded.
		if(release_confirm) {
			release_confirm->set_visible(state, true);
			move_child_to_front(release_confirm);
		}
		return message_result::consumed;
	}
	// Before the first release_request the answer carries an empty nation id, so whoever asks has
	// to be ready for one.
	if(answer(payload, release_candidate_query{release_candidate}))
		return message_result::consumed;
	// The sort reorders the listbox's items in place, and update_rows must follow it, because the
	// rows would otherwise still show the former order. The order is applied once and not stored
	// in the window.
	if(auto const* order = payload.get<politics_issue_sort>()) {
		if(issues) {
			sort_issue_options(state, state.local_player_nation, issues->items, order->value);
			issues->update_rows(state);
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

// Hides whichever panes are visible before showing the chosen one, so at most one of the five is
// open afterwards. The pointers are null until make_child has built the pane, hence the null tests
// here and below.
void politics_window::show_tab(sys::state& state, politics_tab tab) {
	for(auto* pane : {reforms, unciv_reforms, decisions, movements, release})
		if(pane && pane->is_visible())
			pane->set_visible(state, false);
	auto const n = state.local_player_nation;
	// The validity test comes first so that is_civilized is not read for an invalid nation. Such a
	// nation counts as uncivilised and gets the unciv_reforms pane.
	bool const civilized = valid_nation(state, n) && state.container.nation.is_civilized.get(n);
	// The reforms tab stands for two panes, and the nation's status picks one. A value outside the
	// enum's four gives null, which leaves the panes hidden.
	element* shown = tab == politics_tab::reforms ? (civilized ? reforms : unciv_reforms)
		: tab == politics_tab::movements            ? movements
		: tab == politics_tab::decisions            ? decisions
		: tab == politics_tab::release_nations      ? release
													: nullptr;
	if(shown)
		shown->set_visible(state, true);
	// Recorded even when the pane is missing, so the pressed tab button follows the request and
	// not the pane.
	current_tab = tab;
}

// Keeps the reforms tab right when the nation's status changes while the window exists. For
// example, when a nation becomes civilised with unciv_reforms open, that pane is hidden and
// reforms takes its place. current_tab needs no change, since both panes belong to
// politics_tab::reforms.
void politics_window::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	bool const civilized = valid_nation(state, n) && state.container.nation.is_civilized.get(n);
	element* const wrong = civilized ? unciv_reforms : reforms;
	element* const right = civilized ? reforms : unciv_reforms;
	// Acts only when the wrong pane is the visible one. With movements, decisions or release open
	// neither reforms pane is visible, and a swap without this test would put one on top of them.
	if(wrong && wrong->is_visible()) {
		wrong->set_visible(state, false);
		if(right)
			right->set_visible(state, true);
	}
}

namespace {

// Binds a tab button to its tab at compile time. The member defaults to reforms, so a button made
// without its value would act as a second reforms tab.
template<politics_tab Value>
constexpr auto tab_child = &child_with<politics_window, politics_tab_button, member_is<&politics_tab_button::value, Value>>;

// A pane made hidden, kept by the window.
template<typename T, element* politics_window::*Member>
constexpr auto hidden_pane = &child_with<politics_window, T, flagged_hidden, kept_in<Member>>;

// The same binding for the sort buttons, with an issue_order as the value.
template<issue_order Value>
constexpr auto value_child = &child_with<politics_window, politics_value_button, member_is<&politics_value_button::value, Value>>;

using people_ideology_piechart = demographic_piechart<dcon::nation_id, dcon::ideology_id>;

// Pairs the child names of the window's definition with the functions that make them. Of the panes
// only reforms_window is not made hidden, which matches current_tab's starting value; on_update
// swaps it for the uncivilised pane where needed. A new pane needs a row here, a member in the
// window and a place in show_tab's list.
constexpr child_row<politics_window> politics_children[] = {
	{"main_bg", &child_of<politics_window, image>},
	{"bg_politics", &child_of<politics_window, image>},
	{"close_button", &child_of<politics_window, generic_close_button>},
	{"reforms_tab", tab_child<politics_tab::reforms>},
	{"movements_tab", tab_child<politics_tab::movements>},
	{"decisions_tab", tab_child<politics_tab::decisions>},
	{"release_nations_tab", tab_child<politics_tab::release_nations>},
	{"reforms_window", &kept_child<politics_window, reforms_window, &politics_window::reforms>},
	{"unciv_reforms_window", hidden_pane<unciv_reforms_window, &politics_window::unciv_reforms>},
	{"movements_window", hidden_pane<movements_window, &politics_window::movements>},
	{"decision_window", hidden_pane<decision_window, &politics_window::decisions>},
	{"release_nation", hidden_pane<release_nation_window, &politics_window::release>},
	{"country_modifier_overlappingbox", &child_of<politics_window, country_modifiers_box>},
	{"government_name", &child_of<politics_window, nation_government_text>},
	{"government_desc", &child_of<politics_window, government_description>},
	{"national_value", &child_of<politics_window, national_value_icon>},
	{"plurality_value", &child_of<politics_window, plurality_text>},
	{"revanchism_value", &child_of<politics_window, revanchism_text>},
	{"can_do_social_reforms", &child_of<politics_window, social_reforms_available_text>},
	{"social_reforms_bock", &child_of<politics_window, social_reform_icon>},
	{"can_do_political_reforms", &child_of<politics_window, political_reforms_available_text>},
	{"political_reforms_bock", &child_of<politics_window, political_reform_icon>},
	{"chart_upper_house", &child_of<politics_window, upper_house_piechart>},
	{"chart_voters_ideologies", &child_of<politics_window, voter_ideology_piechart>},
	{"chart_people_ideologies", &child_of<politics_window, people_ideology_piechart>},
	{"unciv_overlay", &child_of<politics_window, unciv_overlay>},
	{"hold_election", &action_child<politics_window, hold_election, can_hold_election, hold_election_tooltip>},
	{"upperhouse_ideology_listbox", &child_of<politics_window, upper_house_listbox>},
	{"issue_listbox", &kept_child<politics_window, issue_option_listbox, &politics_window::issues>},
	{"sort_by_issue_name", value_child<issue_order::by_name>},
	{"sort_by_people", value_child<issue_order::by_people>},
	{"sort_by_voters", value_child<issue_order::by_voters>},
};
// Two rows with one name would leave it unclear which maker is meant, so a duplicate stops the
// build.
static_assert(child_names_unique(politics_children));

} // namespace

owned_element politics_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<politics_window>(politics_children, *this, state, name, id);
}

// Adds the two parts that are built from definitions of their own, looked up by name, and so have
// no row in politics_children. The base call comes first, so both are put in front of what it
// created. A missing definition is reported and the window goes on without that part.
void politics_window::on_create(sys::state& state) {
	window::on_create(state);
	if(auto party = make_element_by_name<ruling_party_window>(state, "party_window")) {
		party->parent = this;
		add_child_to_front(std::move(party));
	} else {
		report_missing_definition(state, "party_window");
	}
	if(auto popup = make_element_by_name<release_confirm_popup>(state, "releaseconfirm")) {
		// The plain pointer has to be taken before std::move hands the popup to the child list,
		// because popup is null afterwards. The window's children own the element; release_confirm
		// only refers to it.
		release_confirm = popup.get();
		popup->parent = this;
		add_child_to_front(std::move(popup));
	} else {
		report_missing_definition(state, "releaseconfirm");
	}
	// The window itself starts hidden, whatever the visibility of its panes.
	set_visible(state, false);
}

} // namespace ui
