// The diplomacy window: the nation list with its sort and filter buttons, the selected nation that
// every child asks for, and the tabs that switch the middle pane.
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/crisis_window.hpp"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "commands/alliances.hpp"
#include "commands/influence.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/gui_names.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/name_texts.hpp"
#include "parsing/interface/font_ids.hpp"
#include "platform/ascii.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/diplomacy/cb_list.hpp"
#include "gui/windows/diplomacy/country_facts.hpp"
#include "gui/windows/diplomacy/influence_explanation.hpp"
#include "gui/windows/diplomacy/war_list.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"
#include "text/lines.hpp"

namespace ui {

// ---- the nation list ----

void diplomacy_list_nations(sys::state& state, nation_list_filter filter, nation_sort_state sort, std::vector<dcon::nation_id>& out) {
	// The name places live for this one call, so a caller that sorts by name often keeps its own
	// and uses the other overload, as the country list box does.
	nation_name_places names;
	diplomacy_list_nations(state, filter, sort, out, names);
}

// Refills `out` from the nation table in id order and sorts it in place. What `out` held before is
// dropped, so the list box can pass its item vector again at each update.
void diplomacy_list_nations(sys::state& state, nation_list_filter filter, nation_sort_state sort, std::vector<dcon::nation_id>& out,
	nation_name_places& names) {
	out.clear();
	auto const& nation = state.container.nation;
	for(auto const n : state.container.nation_range()) {
		// A nation without provinces still has an id in the table, so it is left out here, before
		// the filters are asked.
		if(nation.owned_province_count[n] == 0)
			continue;
		if(filter.kind != nation_filter::all && !nation_passes_filter(state, filter.kind, state.local_player_nation, n))
			continue;
		// A null continent means no continent filter. With one set, a nation without a capital is
		// dropped, and the null test has to come first because the capital indexes the province
		// table.
		if(filter.continent) {
			auto const capital = nation.capital[n];
			if(!capital || state.container.province.continent[capital] != filter.continent)
				continue;
		}
		out.push_back(n);
	}
	// The kind, the continent and the sort are independent: the filters have already thinned the
	// list, and the sort orders what is left.
	sort_nations_by(state, out, sort.key, sort.in_order != 0, names);
}

// The button knows nothing of the current order. It sends its key, and the window that holds the
// sort state decides between a new key and a reversal.
void nation_sort_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, nation_sort_key{key});
}
// Buttons made for the "sort_by_gp" names are given no key text, so they show no tooltip; those
// made by sort_child have one.
tooltip_behavior nation_sort_button::tooltip_kind(sys::state&) {
	return tooltip_key.empty() ? tooltip_behavior::no_tooltip : tooltip_behavior::built_on_arrival;
}
void nation_sort_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, tooltip_key, 0);
}

void great_power_flag_sort_button::button_action(sys::state& state) {
	// The low six bits carry the great power's index beside the sort kind, so the mask limits it
	// to 0 to 63. Flag 3 sends the same value as the "sort_by_gp3" button, and pressing one after
	// the other therefore reverses the order.
	if(parent)
		(void)send_up(parent, state, nation_sort_key{uint8_t(uint8_t(nation_sort::great_power_influence) | (gp_index & 0x3F))});
}

void nation_filter_button::button_action(sys::state& state) {
	if(!parent)
		return;
	(void)send_up(parent, state, nation_filter_kind{filter});
	// The "all" button needs a second message because kind and continent are separate parts of the
	// filter. The window's toggles do no harm here: "all" pressed again stays "all", and a null
	// continent sent against a null one stays null.
	if(filter == nation_filter::all)
		(void)send_up(parent, state, dcon::modifier_id{});
}
void nation_filter_button::render(sys::state& state, int32_t x, int32_t y) {
	// The filters without a button of their own show as the nearest one.
	auto shown = query_up<nation_list_filter>(state, parent).kind;
	// Without this mapping a list filtered by, say, would_ally would leave the whole row of filter
	// buttons greyed. The change is to the local copy, so the list's own filter stays as it is.
	switch(shown) {
	case nation_filter::would_ally:
		shown = nation_filter::allies;
		break;
	case nation_filter::neighbours_through_subjects:
		shown = nation_filter::neighbours;
		break;
	case nation_filter::prioritised_outside_sphere:
		shown = nation_filter::sphere;
		break;
	default:
		break;
	}
	// The disabled flag serves as a drawing style here. It is set for the one render call and
	// cleared right after, since a flag left on would make the button refuse the press that
	// chooses its filter.
	disabled = shown != filter;
	button::render(state, x, y);
	disabled = false;
}
tooltip_behavior nation_filter_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void nation_filter_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, tooltip_key, 0);
}

// Walks the provinces and compares the name key of each one's continent with the name, ignoring
// ASCII case. The first match ends the search; a province without a continent is passed over.
dcon::modifier_id continent_named(sys::state const& state, std::string_view name) {
	auto const& c = state.container;
	for(auto const p : c.province_range()) {
		auto const m = c.province.continent[p];
		// Text keys are one per spelling up to case: whichever spelling came first is the key's.
		if(m && text::equals_ascii_ci(state.to_string_view(c.modifier.name[m]), name))
			return m;
	}
	return dcon::modifier_id{};
}
// Pressing the button of the continent already filtered sends the same id, which the window takes
// as a request to clear it. A button whose name matched no continent sends a null id, which also
// leaves the list without a continent filter.
void continent_filter_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, continent);
}
void continent_filter_button::render(sys::state& state, int32_t x, int32_t y) {
	// Greyed for the drawing alone, as with the filter buttons, so the button still takes presses
	// while another continent is chosen.
	disabled = query_up<nation_list_filter>(state, parent).continent != continent;
	button::render(state, x, y);
	disabled = false;
}

void diplomacy_select_button::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	// The row answers with its nation; the window above it with the selected one.
	auto const selected = parent ? query_up<dcon::nation_id>(state, parent->parent) : dcon::nation_id{};
	// The test of `n` matters when nothing is selected: a row without a nation would otherwise
	// equal the null selection and be drawn as chosen.
	frame = n && n == selected ? 1 : 0;
}
// Sends the row's nation up to the window, which stores it and updates its children; the frame
// changes when on_update compares the two again. A row without a nation sends nothing.
void diplomacy_select_button::button_action(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(n && parent)
		(void)send_up(parent, state, diplomacy_select_nation{n});
}

namespace {

// The priority is kept in the status of the relationship between the nation and the player as
// great power. A pair without a relationship counts as priority 0.
uint8_t player_priority_in(sys::state const& state, dcon::nation_id n) {
	auto const r = state.container.find_gp_relationship(n, state.local_player_nation);
	return r ? nations::influence::get_priority(state.container.gp_relationship.status[r]) : uint8_t(0);
}
// Tests the id and its validity before the table is read, so callers may pass a null nation or
// player.
bool is_great_power(sys::state const& state, dcon::nation_id n) {
	return n && state.container.nation_is_valid(n) && state.container.nation.is_great_power.get(n);
}
// Shared by both mouse buttons. It tests the same conditions that on_update uses for the disabled
// flag, then posts a command; the button's frame follows once on_update reads the changed
// relationship.
void post_priority(sys::state& state, element* row, uint8_t step) {
	auto const n = query_up<dcon::nation_id>(state, row);
	auto const player = state.local_player_nation;
	if(!n || !is_great_power(state, player) || is_great_power(state, n))
		return;
	// Priorities form a ring of four, so lowering by one is adding three, which keeps the sum from
	// going negative. From 0, a left press gives 1 and a right press (0 + 3) % 4 = 3; from 3, a
	// left press gives 4 % 4 = 0.
	command::post::change_influence_priority(state, player, n, uint8_t((player_priority_in(state, n) + step) % 4));
}

} // namespace

// The frame number is the priority itself, 0 to 3, so the button's graphic needs a frame for each.
void influence_priority_button::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	frame = n ? player_priority_in(state, n) : 0;
	disabled = !n || !is_great_power(state, state.local_player_nation) || is_great_power(state, n);
}
void influence_priority_button::button_action(sys::state& state) {
	post_priority(state, parent, 1);
}
void influence_priority_button::button_right_action(sys::state& state) {
	post_priority(state, parent, 3);
}
tooltip_behavior influence_priority_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void influence_priority_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	auto const player = state.local_player_nation;
	// The player's own standing is tested first, then the target's. The daily influence is
	// explained when neither stands in the way of setting a priority.
	if(!is_great_power(state, player))
		text::add_condition_line(state, contents, "diplomacy_cannot_set_prio", false);
	else if(is_great_power(state, n))
		text::add_condition_line(state, contents, "diplomacy_cannot_set_prio_gp", false);
	else
		explain_daily_influence(state, n, contents);
	// The description follows in all three cases, in a box of its own that must be closed before
	// anything else is added.
	auto box = text::open_layout_box(contents, 0);
	text::add_line_break_to_box(state, contents, box);
	text::add_key_name_text_to_box(state, contents, box, "diplomacy_set_prio_desc");
	contents.close_box(box);
	// The modifiers listed are those on the player's influence, not the target's, and the nation
	// must be valid before they are looked up.
	if(player && state.container.nation_is_valid(player))
		active_modifiers_description(state, contents, player, 0, uint32_t(sys::national_mod_offsets::influence), false);
}

namespace {

// Maps element names of the row's definition to the functions that make them. The children ask
// upward for their nation, and the row answers, so none of them is handed an id here.
constexpr child_row<diplomacy_country_row> country_row_children[] = {
	{"country_select", &child_of<diplomacy_country_row, diplomacy_select_button>},
	{"country_flag", &child_with<diplomacy_country_row, nation_flag_button, moved_by<0, -2>>},
	{"country_name", &child_of<diplomacy_country_row, nation_name_text>},
	{"country_boss_flag", &child_of<diplomacy_country_row, sphere_leader_flag>},
	{"country_prestige", &child_of<diplomacy_country_row, nation_prestige_rank_text>},
	{"country_economic", &child_of<diplomacy_country_row, nation_industry_rank_text>},
	{"country_military", &child_of<diplomacy_country_row, nation_military_rank_text>},
	{"country_total", &child_of<diplomacy_country_row, nation_overall_rank_text>},
	{"country_opinion", &child_of<diplomacy_country_row, nation_relation_text>},
	{"country_relation", &child_of<diplomacy_country_row, nation_opinion_text>},
	{"country_prio", &child_of<diplomacy_country_row, influence_priority_button>},
};
// Checked at compile time: a name entered twice would leave one of its two rows without effect.
static_assert(child_names_unique(country_row_children));

} // namespace

// The game's row definition sits where the window draws its list; the row moves back to its top.
void diplomacy_country_row::on_create(sys::state& state) {
	listbox_row::on_create(state);
	// The offsets undo the place the definition gives the row, after the base class has set the
	// row up. A definition at 14, 524 ends at 0, 0.
	base_data.position_x = int16_t(base_data.position_x - 14);
	base_data.position_y = int16_t(base_data.position_y - 524);
}

owned_element diplomacy_country_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// The numbered influence columns are taken before the table, which has no entries for them.
	// "country_gp5" becomes the text for great power 5; a number above 63 falls through to the
	// table.
	if(auto n = number_after_prefix(name, "country_gp", "", 63)) {
		auto made = make_element<gp_influence_text>(state, id);
		made->gp_index = uint16_t(*n);
		return made;
	}
	return make_child_from<diplomacy_country_row>(country_row_children, *this, state, name, id);
}

// Pulls filter and sort from the window at each update instead of keeping copies, so the window
// changes its state and then has the list updated. The rows are filled last, from the new items.
void diplomacy_country_listbox::on_update(sys::state& state) {
	diplomacy_list_nations(state, query_up<nation_list_filter>(state, parent), query_up<nation_sort_state>(state, parent), items,
		names);
	update_rows(state);
}

message_result diplomacy_country_listbox::on_message(sys::state& state, typed_payload& payload) {
	if(auto* to = payload.get<scroll_to_nation>()) {
		// The items are rebuilt first, so that the index found below fits the current filter and
		// order.
		on_update(state);
		int32_t const first = slider ? slider->raw_value : 0;
		for(int32_t i = int32_t(items.size()) - 1; i >= 0; --i) {
			if(items[size_t(i)] != to->nation)
				continue;
			// Scrolls when the nation lies outside the visible rows, so selecting a row already in
			// view does not move the list. With the slider at 10 and 20 rows, indices 10 to 29 are
			// in view and index 30 moves the slider to 30. Without a slider nothing is moved.
			if(slider && (i < first || i >= first + int32_t(rows.size()))) {
				slider->update_raw_value(state, i);
				update_rows(state);
			}
			break;
		}
		// Consumed even when the filter hides the nation; the list then stays at its place.
		return message_result::consumed;
	}
	return listbox::on_message(state, payload);
}

// ---- tabs ----

namespace {
// The definition's text and layout, then the tab's own label over them.
void reset_tab_label(sys::state& state, checkbox& tab, std::string_view key) {
	// The qualified name calls the base version directly. An ordinary call would go to the tab's
	// override, which calls this function again without end.
	tab.checkbox::on_reset_text(state);
	// An empty key keeps the definition's text. That covers a reset that comes before label_tab
	// has set the key.
	if(!key.empty())
		tab.set_button_text(state, text::key_name_to_plain_string(state, key));
}
} // namespace

void diplomacy_tab_button::on_reset_text(sys::state& state) {
	reset_tab_label(state, *this, label_key);
}
// The tab stores no pressed state; it compares itself with the window's current tab, so a tab
// changed by the window itself shows correctly too.
bool diplomacy_tab_button::is_active(sys::state& state) {
	return query_up<diplomacy_tab_query>(state, parent).value == tab;
}
void diplomacy_tab_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, diplomacy_tab{tab});
}
ui::click_sound diplomacy_tab_button::click_sound(sys::state&, int32_t, int32_t) {
	return ui::click_sound::subtab;
}

void diplomacy_crisis_tab_button::on_reset_text(sys::state& state) {
	reset_tab_label(state, *this, label_key);
}
bool diplomacy_crisis_tab_button::is_active(sys::state& state) {
	return query_up<diplomacy_tab_query>(state, parent).value == diplomacy_pane::crisis;
}
void diplomacy_crisis_tab_button::on_update(sys::state& state) {
	// A crisis type of 0 means that no crisis runs. The window tests the same value in its
	// on_update to leave the crisis pane.
	disabled = state.crisis_state.type == 0;
}
tooltip_behavior diplomacy_crisis_tab_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void diplomacy_crisis_tab_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// While a crisis runs no line is added, as the tab then needs no explanation.
	if(state.crisis_state.type == 0)
		text::add_condition_line(state, contents, "bramo_crisis_tab_needs_crisis", false);
}
void diplomacy_crisis_tab_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, diplomacy_tab{diplomacy_pane::crisis});
}
ui::click_sound diplomacy_crisis_tab_button::click_sound(sys::state&, int32_t, int32_t) {
	return ui::click_sound::checkbox;
}

// ---- great-power panels ----

uint32_t great_power_panel_count(float define) noexcept {
	// Written as a negated comparison so that NaN, for which every ordering comparison is false,
	// gives 0 together with zero and the negatives.
	if(!(define > 0.0f))
		return 0;
	// The cap comes before the conversion, because turning a floating value too large for the
	// integer type into one is undefined behaviour. Infinity is capped as well.
	double const whole = std::min(double(define), double(INT32_MAX));
	// The fraction is cut off and the remainder keeps the count below 256, so a slot fits its
	// uint8_t: 8.9 gives 8, 256 gives 0 and 300 gives 44. A capped value gives 255.
	return uint32_t(int64_t(whole) % 256);
}

namespace {

// The same kinds of child as in a country row, but here their nation comes from the panel's slot.
constexpr child_row<diplomacy_gp_panel> gp_panel_children[] = {
	{"country_name", &child_of<diplomacy_gp_panel, nation_name_text>},
	{"country_flag", &child_of<diplomacy_gp_panel, nation_flag_button>},
	{"country_puppets", &child_with<diplomacy_gp_panel, overlapping_sphere_flags, moved_by<0, -8>>},
	{"gp_prestige", &child_of<diplomacy_gp_panel, nation_prestige_text>},
	{"gp_economic", &child_of<diplomacy_gp_panel, nation_industry_score_text>},
	{"gp_military", &child_of<diplomacy_gp_panel, nation_military_score_text>},
	{"gp_total", &child_of<diplomacy_gp_panel, nation_total_score_text>},
};
static_assert(child_names_unique(gp_panel_children));

} // namespace

owned_element diplomacy_gp_panel::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<diplomacy_gp_panel>(gp_panel_children, *this, state, name, id);
}
// Answers the children's question for a nation with the great power now at this slot, so the panel
// follows a change of ranks at its next update. It must answer before the question reaches the
// window, which would reply with the selected nation.
message_result diplomacy_gp_panel::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, [&] { return nations::get_nth_great_power(state, slot); }))
		return message_result::consumed;
	return message_result::unseen;
}

// ---- action options ----

template<diplomacy_command Action>
void diplomacy_window::add_action_option(sys::state& state, uint32_t position) {
	// A missing "diplomacy_option" definition leaves this action without a slot instead of failing
	// the window.
	auto made = make_element_by_name<diplomacy_option_window<Action>>(state, "diplomacy_option");
	if(!made)
		return;
	// Unpacks the two halves. The cast back to int16_t restores a negative coordinate: -5 is
	// packed as 0xFFFB and comes out as -5.
	made->base_data.position_x = int16_t(position & 0xFFFF);
	made->base_data.position_y = int16_t(position >> 16);
	made->parent = this;
	// The plain pointer has to be taken before the move, which empties `made`. The window's
	// children own the option; this list merely refers to it.
	action_options.push_back(made.get());
	add_child_to_front(std::move(made));
}

// ---- the window ----

namespace {

// The sort key is a template argument, so each table entry gets its own maker function and the
// tooltip can be checked at compile time. The window parameter is there to fit the table's
// function type.
template<nation_sort Key>
owned_element sort_child(diplomacy_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<nation_sort_button>(state, id);
	made->key = uint8_t(Key);
	// By key, up to the last key the window has a button for.
	constexpr std::string_view keys[] = {"sort_by_country", "sort_by_spherelord", "sort_by_economic_rank", "sort_by_military_rank",
		"sort_by_prestige_rank", "sort_by_rank", "sort_by_relation", "sort_by_opinion", "sort_by_priority"};
	static_assert(size_t(Key) < std::size(keys));
	// The names are indexed by the enum's value, so a change to the order of nation_sort needs the
	// same change in `keys`. The view kept in the button stays valid because it points at a string
	// literal.
	made->tooltip_key = keys[size_t(Key)];
	return made;
}
// Built like sort_child: the filter's enum value picks the tooltip, and a filter beyond the five
// names does not compile.
template<nation_filter Filter>
owned_element filter_child(diplomacy_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<nation_filter_button>(state, id);
	made->filter = Filter;
	// By filter, up to the last filter the window has a button for.
	constexpr std::string_view keys[] = {"filter_all", "filter_neighbours", "filter_sphere", "filter_enemies", "filter_allies"};
	static_assert(size_t(Filter) < std::size(keys));
	made->tooltip_key = keys[size_t(Filter)];
	return made;
}
// A tab in the window's font, its label the tab's text rather than the definition's.
template<typename Tab>
void label_tab(diplomacy_window& w, sys::state& state, Tab& tab, std::string_view key) {
	// Font and key are set before the reset, which then builds the label from both. The reset made
	// while the element was created could not know either.
	set_definition_font(tab.base_data, w.tab_font);
	tab.label_key = key;
	tab.on_reset_text(state);
}
template<diplomacy_pane Tab>
owned_element tab_child(diplomacy_window& w, sys::state& state, element_definition_id id) {
	auto made = make_element<diplomacy_tab_button>(state, id);
	if(!made)
		return made;
	made->tab = Tab;
	// The crisis tab has a class of its own.
	constexpr std::string_view labels[] = {"tut_8c_3", "diplomacy_war_info", "diplomacy_cb_info"};
	// The panes number 0 to 2 here. The crisis pane is 3, past the end of `labels`, so using this
	// maker for it stops the build.
	static_assert(size_t(Tab) < std::size(labels));
	label_tab(w, state, *made, labels[size_t(Tab)]);
	return made;
}
owned_element crisis_tab_child(diplomacy_window& w, sys::state& state, element_definition_id id) {
	auto made = make_element<diplomacy_crisis_tab_button>(state, id);
	if(made)
		label_tab(w, state, *made, "diplomacy_crisis_info");
	return made;
}
// Makes a pane, keeps its pointer in the given window member and hides it. show_tab later switches
// the panes through these pointers; they start hidden because the window opens on the great
// powers.
template<typename T, element* diplomacy_window::*Member>
constexpr auto hidden_pane = &child_with<diplomacy_window, T, kept_in<Member>, set_hidden>;

// The window's named children. The four "_info_text" elements are made invisible because the tabs
// carry their own labels. An element whose name is absent from the definition leaves its pointer
// null, hence the null tests where the pointers are used.
constexpr child_row<diplomacy_window> diplomacy_children[] = {
	{"main_bg", &child_of<diplomacy_window, image>},
	{"bg_diplomacy", &child_of<diplomacy_window, image>},
	{"close_button", &child_of<diplomacy_window, generic_close_button>},
	{"gp_info", &tab_child<diplomacy_pane::great_powers>},
	{"war_info", &tab_child<diplomacy_pane::wars>},
	{"cb_info", &tab_child<diplomacy_pane::casus_belli>},
	{"crisis_info", &crisis_tab_child},
	{"gp_info_text", &child_of<diplomacy_window, invisible_element>},
	{"war_info_text", &child_of<diplomacy_window, invisible_element>},
	{"cb_info_text", &child_of<diplomacy_window, invisible_element>},
	{"crisis_info_text", &child_of<diplomacy_window, invisible_element>},
	{"filter_all", &filter_child<nation_filter::all>},
	{"filter_neighbours", &filter_child<nation_filter::neighbours>},
	{"filter_sphere", &filter_child<nation_filter::sphere>},
	{"filter_enemies", &filter_child<nation_filter::enemies>},
	{"filter_allies", &filter_child<nation_filter::allies>},
	{"cb_info_win", hidden_pane<cb_info_window, &diplomacy_window::cb_window>},
	{"crisis_info_win", hidden_pane<ui::crisis_window, &diplomacy_window::crisis_window>},
	{"war_listbox", hidden_pane<diplomacy_war_listbox, &diplomacy_window::war_list>},
	{"diplomacy_country_facts", &kept_child<diplomacy_window, diplomacy_country_facts, &diplomacy_window::country_facts>},
	{"country_listbox", &kept_child<diplomacy_window, diplomacy_country_listbox, &diplomacy_window::country_list>},
	{"sort_by_country", &sort_child<nation_sort::name>},
	{"sort_by_boss", &sort_child<nation_sort::sphere_leader>},
	{"sort_by_prestige", &sort_child<nation_sort::prestige_rank>},
	{"sort_by_economic", &sort_child<nation_sort::industrial_rank>},
	{"sort_by_military", &sort_child<nation_sort::military_rank>},
	{"sort_by_total", &sort_child<nation_sort::overall_rank>},
	{"sort_by_relation", &sort_child<nation_sort::relations>},
	{"sort_by_opinion", &sort_child<nation_sort::opinion>},
	{"sort_by_prio", &sort_child<nation_sort::influence_priority>},
};
static_assert(child_names_unique(diplomacy_children));

} // namespace

owned_element make_diplomacy_window(sys::state& state, element_definition_id definition) {
	return make_element<diplomacy_window>(state, definition);
}

// Claims the mouse for the whole window whatever the probe asks, so its bare background does not
// pass the pointer on to what lies beneath.
message_result diplomacy_window::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	return message_result::consumed;
}

owned_element diplomacy_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// A great power's slot: its flag first, since "sort_by_gp" is a prefix of it. A slot past the
	// 64 that a sort key can name makes the default element.
	if(auto n = number_after_prefix(name, "sort_by_gpflag", "", 63)) {
		auto made = make_element<great_power_flag_sort_button>(state, id);
		made->gp_index = uint16_t(*n);
		made->base_data.position_y = int16_t(made->base_data.position_y - 2);
		return made;
	}
	if(auto n = number_after_prefix(name, "sort_by_gp", "", 63)) {
		auto made = make_element<nation_sort_button>(state, id);
		// The slot's index goes into the low bits of the key, the same packing the flag button
		// uses when pressed, so both name one sort.
		made->key = uint8_t(uint8_t(nation_sort::great_power_influence) | *n);
		made->base_data.position_y = int16_t(made->base_data.position_y - 2);
		return made;
	}
	// The table has to come before the continent test below, or "filter_all" and the other nation
	// filters would be taken for continents.
	if(auto made = make_child_from<diplomacy_window>(diplomacy_children, *this, state, name, id))
		return made;
	// Any other "filter_" name is a continent's button.
	if(name.size() > 7 && name.substr(0, 7) == "filter_") {
		// The part after the seven characters of "filter_" is the continent's name:
		// "filter_europe" looks up "europe". The id is found once, when the button is made. A bare
		// "filter_" is too short and makes no such button.
		auto made = make_element<continent_filter_button>(state, id);
		made->continent = continent_named(state, name.substr(7));
		return made;
	}
	// Null leaves the name to the default element; "sort_by_gp64" ends here, for example.
	return nullptr;
}

// Hides the three single panes first and then shows the chosen one, so at most one of them is
// visible whichever was open before. It may be called again for the current tab.
void diplomacy_window::show_tab(sys::state& state, diplomacy_pane tab) {
	for(auto* pane : {war_list, cb_window, crisis_window})
		if(pane)
			pane->set_visible(state, false);
	// The great-power view is many panels rather than one element, so it is switched as a group,
	// and `shown` stays null for that tab.
	for(auto* panel : gp_panels)
		panel->set_visible(state, tab == diplomacy_pane::great_powers);
	element* shown = nullptr;
	switch(tab) {
	case diplomacy_pane::great_powers:
		break;
	case diplomacy_pane::wars:
		shown = war_list;
		break;
	case diplomacy_pane::casus_belli:
		shown = cb_window;
		break;
	case diplomacy_pane::crisis:
		shown = crisis_window;
		break;
	}
	if(shown)
		shown->set_visible(state, true);
	current_tab = tab;
	// The new tab is stored before this update, so that a child of the facts asking for the
	// current tab gets the new one.
	if(country_facts && country_facts->is_visible())
		country_facts->dispatch_update(state);
}

message_result diplomacy_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// The broadcast reaches the window after the old game's data is gone, so whatever still refers
	// to it is closed or cleared rather than updated.
	dialogs.hide_all(state);
	// The id would name another nation of the new game.
	selected = dcon::nation_id{};
	return message_result::seen;
}

// One entry point for questions and requests alike. The action dialogs get the payload first, then
// the window answers questions by payload type, and last come the messages that change its state.
message_result diplomacy_window::on_message(sys::state& state, typed_payload& payload) {
	if(route_action_message(*this, state, payload) == message_result::consumed)
		return message_result::consumed;
	if(answer(payload, selected)
			|| answer(payload, diplomacy_tab_query{current_tab})
			|| answer(payload, sort)
			|| answer(payload, filter))
		return message_result::consumed;
	// A hidden list is left alone: it reads filter and sort afresh whenever it updates, so it
	// needs no record of what it missed.
	auto update_list = [&] {
		if(country_list && country_list->is_visible())
			country_list->dispatch_update(state);
	};
	if(auto* t = payload.get<diplomacy_tab>()) {
		show_tab(state, t->value);
		return message_result::consumed;
	}
	if(auto* k = payload.get<nation_sort_key>()) {
		// A new key starts in order; the same key again flips the direction, 1 to 0 and 0 to 1.
		// This must run before the key is stored on the next line, or each press would look like a
		// repeat.
		sort.in_order = k->value != sort.key ? 1 : uint8_t(sort.in_order ? 0 : 1);
		sort.key = k->value;
		update_list();
		return message_result::consumed;
	}
	if(auto* f = payload.get<nation_filter_kind>()) {
		// The active filter pressed again falls back to "all", so a button works as a toggle.
		filter.kind = f->value == filter.kind ? nation_filter::all : f->value;
		update_list();
		return message_result::consumed;
	}
	if(auto* c = payload.get<dcon::modifier_id>()) {
		// Works like the kind: the same continent again clears it, another replaces it, and the
		// kind is left as it is.
		filter.continent = *c == filter.continent ? dcon::modifier_id{} : *c;
		update_list();
		return message_result::consumed;
	}
	if(auto* n = payload.get<diplomacy_select_nation>()) {
		// Stored before the list is told, because the rows ask the window for the selected nation
		// as they update.
		selected = n->nation;
		// Messages normally travel upward, so the window calls its list directly. It does so even
		// while hidden, which leaves the nation in view when the window is opened.
		if(country_list) {
			typed_payload scroll(scroll_to_nation{selected});
			(void)country_list->on_message(state, scroll);
		}
		// Every child that depends on the selected nation is refreshed from here; while hidden the
		// window skips that work.
		if(is_visible())
			dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

void diplomacy_window::on_update(sys::state& state) {
	// A crisis can end while its pane is open. The disabled tab alone would leave that pane
	// showing, so the window returns to the great powers.
	if(current_tab == diplomacy_pane::crisis && state.crisis_state.type == 0)
		show_tab(state, diplomacy_pane::great_powers);
}

void diplomacy_window::on_create(sys::state& state) {
	// The font comes before the base class's on_create, which makes the children: label_tab reads
	// tab_font while the tabs are made.
	tab_font = text::name_to_font_id(state, "pem_22_black");
	window::on_create(state);
	// Two columns of great-power panels, the second beside the first after half of them.
	auto const* start = definition_of(state, definition_or_report(state, "diplomacy_greatpower_pos"));
	auto const panel_id = definition_or_report(state, "diplomacy_greatpower_info");
	uint32_t const count = great_power_panel_count(state.defines.great_nations_count);
	// Without the start position or the panel's definition the window has no great-power panels,
	// and the rest of it is still built.
	if(start && panel_id) {
		int32_t x = start->position_x;
		int32_t y = start->position_y;
		for(uint32_t slot = 0; slot < count; ++slot) {
			auto panel = make_element<diplomacy_gp_panel>(state, panel_id);
			if(!panel)
				break;
			panel->slot = uint8_t(slot);
			// Positions are summed in 32 bits and clamped here, so a long column stops at the
			// limit of int16_t instead of wrapping round.
			panel->base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
			panel->base_data.position_y = int16_t(std::clamp(y, int32_t(INT16_MIN), int32_t(INT16_MAX)));
			y += panel->base_data.size_y;
			// Starts the second column after half the panels. With 8, slots 0 to 3 stand in the
			// first; with 7, 7 / 2 = 3 puts three in the first and four in the second. A single
			// panel has 1 / 2 = 0, which no slot matches.
			if(slot + 1 == count / 2) {
				y = start->position_y;
				x += panel->base_data.size_x / 2 + 62;
			}
			panel->parent = this;
			// Recorded before the move below hands the panel to the window's children. show_tab
			// relies on these pointers being non-null.
			gp_panels.push_back(panel.get());
			add_child_to_front(std::move(panel));
		}
	}
	// The action area: two columns of nine slots, in the order of the actions.
	auto const* actions_at = definition_of(state, definition_or_report(state, "diplomacy_actions_pos"));
	auto const* option = definition_of(state, definition_or_report(state, "diplomacy_option"));
	if(actions_at && option) {
		// Packs a slot's place into one number, x low and y high, as add_action_option unpacks it.
		// The cast to uint16_t keeps a negative x from spilling into the half that holds y.
		auto at = [&](int32_t column, int32_t row) {
			uint16_t const x = uint16_t(actions_at->position_x + column * option->size_x);
			uint16_t const y = uint16_t(actions_at->position_y + row * option->size_y);
			return uint32_t(x) | (uint32_t(y) << 16);
		};
		// The action is a template argument, so a sequence of constants is expanded instead of a
		// loop. The comma fold runs left to right, which keeps the options in the order of the
		// actions. Action 10 gets column 10 / 9 = 1 and row 10 % 9 = 1, the second place of the
		// second column.
		[&]<uint8_t... I>(std::integer_sequence<uint8_t, I...>) {
			(add_action_option<diplomacy_command(I)>(state, at(I / 9, I % 9)), ...);
		}(std::make_integer_sequence<uint8_t, diplomacy_command_count>{});
	}
	make_action_dialogs(*this, state);
	// Starts with the first great power selected, through the same message a press sends, so the
	// list scrolls to it as well. With fewer than two great powers the selection stays empty.
	if(state.great_powers.size() > 1) {
		typed_payload first(diplomacy_select_nation{state.great_powers.front().nation});
		if(on_message(state, first) != message_result::consumed)
			(void)send_up(parent, state, first);
	}
	// Hidden last, once all children exist; the window waits for its opener to show it.
	set_visible(state, false);
}

} // namespace ui
