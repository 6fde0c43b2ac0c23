// The production window's investment pages: the browser of nations to invest in (with the
// diplomacy window's sort and filter buttons and list), the header of the nation chosen, and the
// investment project window.
#include "gui/windows/production/investment_windows.hpp"

#include <algorithm>
#include <climits>

#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/gui_names.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/production/production_header.hpp"
#include "gui/windows/production/production_messages.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

constexpr uint32_t allow_foreign_investment_rule = 0x40000;
// The highest slot accepted from an element name. The slot is added to a sort key held in a
// uint8_t, so raising this must keep the base key plus the slot within 255.
constexpr uint32_t great_power_slot_limit = 63;

bool is_great_power(sys::state const& state, dcon::nation_id n) {
	return n && state.container.nation_is_valid(n) && state.container.nation.is_great_power.get(n);
}

// The relationship is looked up with the target first and the investor second; swapping them would
// read the investment going the other way. No relationship row means nothing was invested, so it
// gives 0.
float investment_of(sys::state const& state, dcon::nation_id investor, dcon::nation_id target) {
	if(!investor || !target)
		return 0.0f;
	auto const r = state.container.find_unilateral_relationship(target, investor);
	return r ? state.container.unilateral_relationship.foreign_investment[r] : 0.0f;
}


} // namespace

// The nation is checked before its fields are read. The player must be a great power and the
// target must not be one, which also rules out the player's own nation. The target must besides be
// civilized and have the foreign investment bit in its combined issue rules.
bool may_invest_in(sys::state const& state, dcon::nation_id n) {
	auto const& c = state.container;
	if(!n || !c.nation_is_valid(n))
		return false;
	return is_great_power(state, state.local_player_nation) && !is_great_power(state, n) && c.nation.is_civilized.get(n) &&
		(c.nation.combined_issue_rules[n] & allow_foreign_investment_rule) != 0;
}

// ---- the browser ----

namespace {

// A row's select button opens the investment page of its nation while the player may invest there.
bool can_select_country(sys::state& state, element& self) {
	return may_invest_in(state, query_up<dcon::nation_id>(state, self.parent));
}
// The nation comes from the row holding the button, and the message goes straight to the
// production window, since this list isn't the place that switches pages. If the window can't be
// opened, nothing is sent.
void select_country(sys::state& state, element& self) {
	auto* w = open_window(state, window_id::production);
	if(!w)
		return;
	typed_payload open(open_foreign_investment{query_up<dcon::nation_id>(state, self.parent)});
	(void)w->on_message(state, open);
}

// Sorts by the player's investment, showing the player's flag.
class sort_by_player_flag_button : public player_flag_button {
public:
	void button_action(sys::state& state) override {
		if(parent)
			(void)send_up(parent, state, nation_sort_key{uint8_t(nation_sort::player_investment)});
	}
};
// Sorts by the investment of the great power of its slot, showing its flag.
class sort_by_great_power_flag_button : public great_power_flag_button {
public:
	// The slot is added to the first great power key, so slot 3 sends great_power_investment + 3.
	// The "sort_by_gp" button of the same slot carries the same key, and pressing one after the
	// other reverses the order just as pressing one twice does.
	void button_action(sys::state& state) override {
		if(parent)
			(void)send_up(parent, state, nation_sort_key{uint8_t(uint8_t(nation_sort::great_power_investment) + gp_index)});
	}
};

// Makes a sort button for one fixed key, shifted down by Dy (up when negative). A new key used in
// the table below also needs a case in this switch, or its button gets no tooltip key here.
template<nation_sort Key, int16_t Dy>
owned_element sort_child(investment_browser&, sys::state& state, element_definition_id id) {
	auto made = make_moved<nation_sort_button>(state, id, 0, Dy);
	if(!made)
		return made;
	made->key = uint8_t(Key);
	switch(Key) {
	case nation_sort::name: made->tooltip_key = "sort_by_country"; break;
	case nation_sort::sphere_leader: made->tooltip_key = "sort_by_spherelord"; break;
	case nation_sort::industrial_rank: made->tooltip_key = "sort_by_economic_rank"; break;
	case nation_sort::military_rank: made->tooltip_key = "sort_by_military_rank"; break;
	case nation_sort::prestige_rank: made->tooltip_key = "sort_by_prestige_rank"; break;
	case nation_sort::overall_rank: made->tooltip_key = "sort_by_rank"; break;
	case nation_sort::relations: made->tooltip_key = "sort_by_relation"; break;
	case nation_sort::opinion: made->tooltip_key = "sort_by_opinion"; break;
	case nation_sort::influence_priority: made->tooltip_key = "sort_by_priority"; break;
	case nation_sort::player_investment: made->tooltip_key = "sort_by_our_investment"; break;
	case nation_sort::factories: made->tooltip_key = "sort_by_factories"; break;
	default: break;
	}
	return made;
}
// The tooltip keys are indexed by the filter's own value, so their order has to follow the
// nation_filter enumerators. Adding or reordering a filter means changing this array with it.
template<nation_filter Filter>
owned_element filter_child(investment_browser&, sys::state& state, element_definition_id id) {
	auto made = make_element<nation_filter_button>(state, id);
	made->filter = Filter;
	constexpr std::string_view keys[] = {"filter_all", "filter_neighbours", "filter_sphere", "filter_enemies", "filter_allies"};
	made->tooltip_key = keys[size_t(Filter)];
	return made;
}

// Names with a fixed meaning. This table is searched before the prefix rules in make_child, which
// is why "filter_all" or "filter_sphere" becomes a nation filter and not a continent tab.
constexpr child_row<investment_browser> browser_children[] = {
	{"country_listbox", &child_with<investment_browser, investment_country_listbox, moved_by<-13, 0>, kept_in<&investment_browser::list>>},
	{"sort_by_my_flag", &child_with<investment_browser, sort_by_player_flag_button, moved_by<0, -2>>},
	{"sort_by_country", &sort_child<nation_sort::name, -1>},
	{"sort_by_boss", &sort_child<nation_sort::sphere_leader, -1>},
	{"sort_by_prestige", &sort_child<nation_sort::prestige_rank, -1>},
	{"sort_by_economic", &sort_child<nation_sort::industrial_rank, -1>},
	{"sort_by_military", &sort_child<nation_sort::military_rank, -1>},
	{"sort_by_total", &sort_child<nation_sort::overall_rank, -1>},
	{"sort_by_relation", &sort_child<nation_sort::relations, -1>},
	{"sort_by_opinion", &sort_child<nation_sort::opinion, 0>},
	{"sort_by_prio", &sort_child<nation_sort::influence_priority, 0>},
	{"filter_all", &filter_child<nation_filter::all>},
	{"filter_enemies", &filter_child<nation_filter::enemies>},
	{"filter_allies", &filter_child<nation_filter::allies>},
	{"filter_neighbours", &filter_child<nation_filter::neighbours>},
	{"filter_sphere", &filter_child<nation_filter::sphere>},
	{"sort_by_invest_factories", &sort_child<nation_sort::factories, -1>},
	{"sort_by_my_invest", &sort_child<nation_sort::player_investment, 0>},
};
// Children are found by name, so a name listed twice would leave one of its rows without effect;
// the build stops instead.
static_assert(child_names_unique(browser_children));

template<typename T, int16_t Dx, int16_t Dy>
constexpr auto row_child = &child_with<investment_country_row, T, moved_by<Dx, Dy>>;

// The row's cells with fixed names. The great powers' investment cells carry a number in their
// names and are made in investment_country_row::make_child before this table is searched.
constexpr child_row<investment_country_row> row_children[] = {
	{"country_select", &action_child<investment_country_row, select_country, can_select_country>},
	{"country_flag", row_child<nation_flag_button, 0, -2>},
	{"country_name", row_child<nation_name_text, 0, 0>},
	{"invest", row_child<player_investment_text, -4, 0>},
	{"factories", row_child<nation_factory_count_text, 0, 0>},
	{"country_boss_flag", row_child<sphere_leader_flag, 0, -2>},
	{"country_prestige", row_child<nation_prestige_rank_text, 0, 0>},
	{"country_economic", row_child<nation_industry_rank_text, 0, 0>},
	{"country_military", row_child<nation_military_rank_text, 0, 0>},
	{"country_total", row_child<nation_overall_rank_text, 0, 0>},
	{"country_opinion", row_child<nation_opinion_text, 0, 0>},
	{"country_relation", row_child<nation_relation_text, 0, 0>},
};
static_assert(child_names_unique(row_children));

} // namespace

owned_element investment_country_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// The number in the name becomes the slot unchanged, so "country_gp3" shows slot 3. A number
	// above the limit gives no match here and goes on to the table.
	if(auto n = number_after_prefix(name, "country_gp", "", great_power_slot_limit)) {
		auto made = make_moved<gp_investment_text>(state, id, -4, 0);
		if(made)
			made->gp_index = uint16_t(*n);
		return made;
	}
	return make_child_from<investment_country_row>(row_children, *this, state, name, id);
}

// Filter and sort are asked from the parent chain, where investment_browser answers with its
// current state. The items must be listed before the rows are updated, or the rows would show the
// previous selection.
void investment_country_listbox::on_update(sys::state& state) {
	diplomacy_list_nations(state, query_up<nation_list_filter>(state, parent), query_up<nation_sort_state>(state, parent), items);
	update_rows(state);
}

owned_element investment_browser::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<investment_browser>(browser_children, *this, state, name, id))
		return made;
	// Any other "filter_" name is a continent's tab.
	if(name.size() > 7 && name.substr(0, 7) == "filter_") {
		// The seven characters of "filter_" are cut off and the rest is looked up as a continent,
		// so "filter_europe" asks for "europe". A bare "filter_" fails the size test and gets no
		// tab.
		auto made = make_element<continent_filter_button>(state, id);
		if(made)
			made->continent = continent_named(state, name.substr(7));
		return made;
	}
	// A great power's slot: its flag first, since "sort_by_gp" is a prefix of it. A slot past the
	// 64 that a sort key can name makes the default element.
	if(auto n = number_after_prefix(name, "sort_by_gpflag", "", great_power_slot_limit)) {
		auto made = make_moved<sort_by_great_power_flag_button>(state, id, 0, -2);
		if(made)
			made->gp_index = uint16_t(*n);
		return made;
	}
	if(auto n = number_after_prefix(name, "sort_by_gp", "", great_power_slot_limit)) {
		auto made = make_element<nation_sort_button>(state, id);
		if(made)
			made->key = uint8_t(uint8_t(nation_sort::great_power_investment) + *n);
		return made;
	}
	return nullptr;
}

void investment_browser::on_create(sys::state& state) {
	// The base call comes first because the list pointer is filled in when the children are made;
	// before that the slider correction below would be skipped.
	window::on_create(state);
	// The list moved 13 to the left; its scrollbar stays where the definition puts it.
	if(list && list->slider)
		list->slider->base_data.position_x = int16_t(list->slider->base_data.position_x + 13);
	set_visible(state, false);
}

// The browser holds the sort and filter state for everything beneath it. Queries from the list are
// answered from that state; commands from the buttons change it and then update the list alone,
// not the whole window.
message_result investment_browser::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, sort)
			|| answer(payload, filter))
		return message_result::consumed;
	auto update_list = [&] {
		if(list)
			list->dispatch_update(state);
	};
	if(auto const* k = payload.get<nation_sort_key>()) {
		// A new key starts in order, and the same key again flips the direction: pressing one
		// button three times gives 1, 0, 1. The comparison needs the old key, so sort.key is
		// assigned afterwards.
		sort.in_order = k->value != sort.key ? 1 : uint8_t(sort.in_order ? 0 : 1);
		sort.key = k->value;
		update_list();
		return message_result::consumed;
	}
	if(auto const* f = payload.get<nation_filter_kind>()) {
		// Pressing the active filter again turns it off by going back to all.
		filter.kind = f->value == filter.kind ? nation_filter::all : f->value;
		update_list();
		return message_result::consumed;
	}
	if(auto const* c = payload.get<dcon::modifier_id>()) {
		// The same toggle for continents: choosing the active one again clears it to the null id.
		// The kind and the continent are kept apart, so changing one leaves the other in force.
		filter.continent = *c == filter.continent ? dcon::modifier_id{} : *c;
		update_list();
		return message_result::consumed;
	}
	return message_result::unseen;
}

// ---- the header of the nation invested in ----

void foreign_investment_text::on_update(sys::state& state) {
	// The text is laid out afresh on each update, so the old chunks and the line count are cleared
	// first.
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto const n = query_up<dcon::nation_id>(state, parent);
	float const mine = investment_of(state, state.local_player_nation, n);
	float const total = n && state.container.nation_is_valid(n) ? nations::get_foreign_investment_received(state, n) : 0.0f;
	// The player's part of all foreign investment in the nation, in percent: 250 of 1000 gives
	// 25.0. With nothing invested the share is 0, which avoids dividing by zero.
	float const share = total > 0.0f ? mine * 100.0f / total : 0.0f;
	auto const p = box_layout_parameters(state, base_data, black_text);
	text::stacked_layout writer(state, text_layout, p);
	text::add_line_with_two_variables(state, writer, "production_our_invest", text::variable::amount,
		text::large_number{narrowing::saturate(mine, INT64_MIN, INT64_MAX)}, text::variable::percentage,
		text::fp_one_place{share});
}
tooltip_behavior foreign_investment_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// The cases run from the most special to the general: no valid nation leaves the tooltip empty, no
// sphere leader gives one fixed line, an uncivilized nation gives the share without a base, and
// the rest name the base factor too.
void foreign_investment_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	auto const& c = state.container;
	if(!n || !c.nation_is_valid(n))
		return;
	auto const leader = c.nation.in_sphere_of[n];
	if(!leader) {
		text::add_key_name_line(state, contents, "sphere_share_not_in_sphere");
		return;
	}
	// The leader's share as the market takes it; the key and the base factor name its class.
	int64_t const percentage = narrowing::saturate(text::near_whole(economy::sphere_leader_share(state, leader, n) * 100.0f), INT64_MIN, INT64_MAX);
	if(!c.nation.is_civilized.get(n)) {
		text::add_line_with_variable(state, contents, "sphere_share_unciv", text::variable::percentage, percentage);
		return;
	}
	// The rank limit is inclusive. With a colonial_rank of 16, a nation ranked 16 gets the second
	// rank text and base factor, and one ranked 17 gets the civilized ones. Text and factor must
	// be chosen by the same test to agree.
	bool const second_rank = float(c.nation.rank[n]) <= state.defines.colonial_rank;
	float const base = second_rank ? state.defines.second_rank_base_share_factor : state.defines.civ_base_share_factor;
	text::add_line_with_two_variables(state, contents, second_rank ? "sphere_share_2ndrank" : "sphere_share_civ",
		text::variable::percentage, percentage, text::variable::base_percentage, narrowing::saturate(text::near_whole(base * 100.0f), INT64_MIN, INT64_MAX));
}

namespace {

// Back to the browser of nations.
void browse_countries(sys::state& state, element& self) {
	if(self.parent)
		(void)send_up(self.parent, state, production_window_tab{production_tab::investments});
}

// Show is handed to the button's constructor, so one button class serves both names: true for
// "select_all", false for "deselect_all".
template<bool Show>
owned_element selection_child(invest_buttons_window&, sys::state& state, element_definition_id id) {
	return make_element<goods_selection_button>(state, id, Show);
}

constexpr child_row<invest_buttons_window> header_children[] = {
	{"prod_investment_bg", &child_of<invest_buttons_window, image>},
	{"country_flag", &child_of<invest_buttons_window, nation_flag_button>},
	{"country_flag_overlay", &child_of<invest_buttons_window, nation_status_icon>},
	{"country_name", &child_of<invest_buttons_window, nation_name_text>},
	{"country_investment", &child_of<invest_buttons_window, foreign_investment_text>},
	{"invest_country_browse", &action_child<invest_buttons_window, browse_countries>},
	{"select_all", &selection_child<true>},
	{"deselect_all", &selection_child<false>},
	{"show_empty_states", &child_of<invest_buttons_window, show_empty_states_button>},
	{"sort_by_name", &child_with<invest_buttons_window, button, blank_button_text>},
	{"sort_by_factories", &child_with<invest_buttons_window, button, blank_button_text>},
	{"sort_by_infra", &child_with<invest_buttons_window, button, blank_button_text>},
	{"filter_bounds", &child_of<invest_buttons_window, goods_filter_grid>},
};
static_assert(child_names_unique(header_children));

// Takes ownership of the element and hands it to the window. A null element is ignored, so callers
// may pass on a failed creation. Coordinates are clamped because positions are 16-bit.
template<typename T>
void place_at(invest_buttons_window& w, std::unique_ptr<T> made, int32_t x, int32_t y) {
	if(!made)
		return;
	made->base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
	made->base_data.position_y = int16_t(std::clamp(y, int32_t(INT16_MIN), int32_t(INT16_MAX)));
	made->parent = &w;
	w.add_child_to_back(std::move(made));
}

} // namespace

owned_element invest_buttons_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<invest_buttons_window>(header_children, *this, state, name, id);
}

void invest_buttons_window::on_create(sys::state& state) {
	// The eight leading great powers' investments: two rows of four flags, each with its text.
	auto const flag = definition_or_report(state, "flag_list_flag");
	auto const amount = definition_or_report(state, "bramo_investment_text");
	for(uint16_t i = 0; i < great_power_slots; ++i) {
		// Columns are 134 apart and the second row starts at slot 4. Slot 5 has x = 134 and y =
		// 120, so its flag goes to 594 and its text to 619, 25 to the right of the flag.
		int32_t const x = 134 * (i % 4);
		int32_t const y = i < 4 ? 70 : 120;
		if(auto made = make_element<great_power_investment_flag>(state, flag)) {
			made->gp_index = i;
			place_at(*this, std::move(made), 460 + x, y);
		}
		if(auto made = make_element<gp_investment_text>(state, amount)) {
			made->gp_index = i;
			place_at(*this, std::move(made), 485 + x, y);
		}
	}
	window::on_create(state);
	// The worker columns of the state list below, labelled with their pop types.
	auto const* offset = definition_of(state, definition_or_report(state, "sort_by_pop_template_offset"));
	auto const label = definition_or_report(state, "sort_by_pop_template");
	// The offset definition's x is the step between columns and its y a fixed shift. With 40 and 5
	// the labels go to x 478, 518 and 558, at y 238. Without the definition both are 0 and the
	// three labels lie on top of each other.
	int32_t const dx = offset ? offset->position_x : 0;
	int32_t const dy = offset ? offset->position_y : 0;
	auto const& cd = state.culture_definitions;
	dcon::pop_type_id const columns[] = {cd.primary_factory_worker, cd.secondary_factory_worker, cd.capitalists};
	for(int32_t k = 0; k < 3; ++k) {
		auto made = make_element<button>(state, label);
		// The three labels share one definition, so once one can't be made the remaining ones
		// aren't tried.
		if(!made)
			break;
		// An undefined pop type gets an empty label but still takes its column, which keeps the
		// later labels above their own figures.
		made->set_button_text(state, columns[k] ? text::key_to_plain_string(state, state.container.pop_type.name[columns[k]]) : "");
		place_at(*this, std::move(made), 478 + k * dx, 233 + dy);
	}
	set_visible(state, false);
}

message_result invest_buttons_window::on_message(sys::state& state, typed_payload& payload) {
	// The header keeps no nation itself: the answer is taken from the investment target held
	// further up, so the flag, name and investment text follow a change of target at their next
	// update.
	if(answer(payload, [&] { return query_up<investment_target>(state, parent).nation; }))
		return message_result::consumed;
	return message_result::unseen;
}

// ---- the investment project window ----

namespace {

// Shows the money entry of the player's stockpiles, or zero money while there is no valid player
// nation.
std::string player_treasury_value(sys::state& state, element&) {
	auto const p = state.local_player_nation;
	return text::format_money(p && state.container.nation_is_valid(p) ? state.container.nation.stockpiles.get(p, economy::money) : 0.0f);
}
std::string project_title(sys::state& state, element&) {
	return text::key_name_to_plain_string(state, "invest_project_title");
}

constexpr child_row<invest_project_window> project_children[] = {
	{"window_bg", &child_of<invest_project_window, draggable_target>},
	{"close_button", &child_of<invest_project_window, generic_close_button>},
	{"header", &child_of<invest_project_window, value_text<&project_title>>},
	{"invest", &child_with<invest_project_window, button, blank_button_text>},
	{"max", &child_with<invest_project_window, button, blank_button_text>},
	{"left_value", &child_of<invest_project_window, value_text<&player_treasury_value>>},
};
static_assert(child_names_unique(project_children));

} // namespace

owned_element invest_project_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<invest_project_window>(project_children, *this, state, name, id);
}
// The window is built with its children and then hidden, so it stays out of sight until something
// shows it.
void invest_project_window::on_create(sys::state& state) {
	window::on_create(state);
	set_visible(state, false);
}

} // namespace ui
