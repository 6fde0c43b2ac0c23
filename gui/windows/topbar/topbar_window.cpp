// The top bar window: its child table, the nation it answers, its background and its largest
// imports, exports and domestic goods.
#include "gui/windows/topbar/topbar_window.hpp"

#include <charconv>
#include <cmath>
#include <map>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/politics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"

namespace ui {

// Reads the icon's place in its list from the rest of the element name after the prefix. Parsing
// stops at the first character that is not part of the number, so "12b" gives 12, and a rest
// without a number gives 0. Only the low byte is kept: 256 becomes 0 and -1 becomes 255.
uint8_t commodity_icon_position(std::string_view rest) noexcept {
	int64_t value = 0;
	auto const* first = rest.data();
	auto const* last = rest.data() + rest.size();
	auto const [end, error] = std::from_chars(first, last, value);
	if(end == first)
		return 0;
	// On overflow from_chars leaves the value untouched, which would be 0 and so the first place
	// in the list. The replacement's low byte is 255 instead.
	if(error == std::errc::result_out_of_range)
		value = INT32_MAX;
	return uint8_t(uint64_t(value) & 0xFF);
}

// ---- Commodity icons

message_result topbar_commodity_icon::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	// Answers the tooltip probe alone, so the icon does not take clicks.
	return probe == mouse_probe::tooltip ? message_result::consumed : message_result::unseen;
}
tooltip_behavior topbar_commodity_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_commodity_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The icon has no commodity until fill_commodity_lists assigns one; until then the tooltip
	// stays empty.
	if(!commodity || uint32_t(commodity.index()) >= state.container.commodity_size())
		return;
	auto box = text::open_layout_box(contents, 0);
	auto const name = text::key_to_plain_string(state, state.container.commodity.name[commodity]);
	text::add_unparsed_text_to_box(state, contents, box, name, text::text_colour::white, {});
	text::add_unparsed_text_to_box(state, contents, box, ":", text::text_colour::white, {});
	text::add_space_to_box(state, contents, box);
	// The value is the number the commodity was ranked by, sign included: for imports and exports
	// it is the balance, which is negative for a shortage, and for produced goods the domestic
	// pool.
	text::add_unparsed_text_to_box(state, contents, box, text::format_float(value, 2), text::text_colour::white, {});
	contents.close_box(box);
}

// Despite its place as the peace text it can also say that the nation is at war, since the window
// keeps it visible then if there are no enemy flags. An empty or out of range nation counts as
// being at peace.
std::string topbar_at_peace_text::value_text(sys::state& state, dcon::nation_id n) {
	bool const at_war = n && uint32_t(n.index()) < state.container.nation_size() && state.container.nation.is_at_war.get(n);
	return text::key_name_to_plain_string(state, at_war ? "bramo_topbar_at_war" : "atpeace");
}

// ---- The window

namespace {

using row = child_row<topbar_window>;

// Fixes the window type, so that a table row needs to name only the element class.
template<typename T>
owned_element child(topbar_window& w, sys::state& state, element_definition_id id) {
	return child_of<topbar_window, T>(w, state, id);
}


struct tab_target {
	std::string_view name;
	window_id id;
	std::string_view by_gui_name; // a window found by its GUI name
	std::string_view tooltip;
};
// The child table refers to these entries by position through tab<I>, so adding or moving one
// means renumbering the rows there. Trade is the only entry with a GUI name.
constexpr tab_target tab_targets[] = {
	{"topbarbutton_production", window_id::production, "", "bramo_topbar_tab_1"},
	{"topbarbutton_budget", window_id::budget, "", "bramo_topbar_tab_1"},
	{"topbarbutton_tech", window_id::technology, "", "bramo_topbar_tab_1"},
	{"topbarbutton_politics", window_id::politics, "", "bramo_topbar_tab_1"},
	{"topbarbutton_pops", window_id::population, "", "bramo_topbar_tab_2"},
	{"topbarbutton_trade", window_id::production, "country_trade", "bramo_topbar_tab_1"},
	{"topbarbutton_diplomacy", window_id::diplomacy, "", "bramo_topbar_tab_1"},
	{"topbarbutton_military", window_id::military, "", "bramo_topbar_tab_1"},
};

// The entry number is a template argument because a table row holds a plain function pointer,
// which has no room for an index of its own.
template<size_t I>
owned_element tab(topbar_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<topbar_tab_button>(state, id);
	if(made) {
		made->target = tab_targets[I].id;
		made->target_name = tab_targets[I].by_gui_name;
		made->tooltip_key = tab_targets[I].tooltip;
	}
	return made;
}

owned_element at_war_flags(topbar_window& w, sys::state& state, element_definition_id id) {
	auto made = make_element<overlapping_enemy_flags>(state, id);
	// The window keeps a bare pointer while ownership goes to the caller with the returned
	// element. It is stored even when creation failed, since on_update tests it for null to decide
	// whether the peace text must stay at war.
	w.enemy_flags = made.get();
	if(made) {
		auto& d = made->base_data;
		// Moves the flags up by a quarter of their y position, in whole numbers: 42 becomes 42 -
		// 10 = 32. The width is halved.
		d.position_y = int16_t(d.position_y - d.position_y / 4);
		d.size_x = int16_t(d.size_x / 2);
	}
	return made;
}

// Names the window member that on_update later uses to show or hide this text.
owned_element peace_text(topbar_window& w, sys::state& state, element_definition_id id) {
	return kept_child<topbar_window, topbar_at_peace_text, &topbar_window::at_peace_text>(w, state, id);
}

// Ties each element name in the window's definition to the function that makes it. Names not
// listed here are tried against the commodity prefixes in make_child.
constexpr row topbar_children[] = {
	{"topbar_bg", &made_by<topbar_window, &make_image_with_mask>},
	{"topbar_paper", &made_by<topbar_window, &make_image_with_mask>},
	{"topbarbutton_production", &tab<0>},
	{"topbarbutton_budget", &tab<1>},
	{"topbarbutton_tech", &tab<2>},
	{"topbarbutton_politics", &tab<3>},
	{"topbarbutton_pops", &tab<4>},
	{"topbarbutton_trade", &tab<5>},
	{"topbarbutton_diplomacy", &tab<6>},
	{"topbarbutton_military", &tab<7>},
	{"button_speedup", &child<topbar_speed_up_button>},
	{"button_speeddown", &child<topbar_speed_down_button>},
	{"pause_bg", &child<topbar_pause_button>},
	{"speed_indicator", &child<topbar_speed_indicator>},
	{"datetext", &child<topbar_date_text>},
	{"countryname", &child<topbar_nation_name_text>},
	{"player_flag", &child<nation_flag_button>},
	{"country_prestige", &child<topbar_prestige_text>},
	{"country_economic", &child<topbar_industry_score_text>},
	{"country_military", &child<topbar_military_score_text>},
	{"country_total", &child<nation_total_score_text>},
	{"country_colonial_power", &child<topbar_colonial_points_text>},
	{"selected_prestige_rank", &child<nation_prestige_rank_text>},
	{"selected_industry_rank", &child<nation_industry_rank_text>},
	{"selected_military_rank", &child<nation_military_rank_text>},
	{"nation_totalrank", &child<nation_overall_rank_text>},
	{"topbar_flag_overlay", &child<nation_status_icon>},
	{"topbar_tech_progress", &child<tech_research_icon>},
	{"tech_current_research", &child<current_research_text>},
	{"topbar_researchpoints_value", &child<topbar_research_points_text>},
	{"tech_literacy_value", &child<topbar_literacy_text>},
	{"politics_party_icon", &child<ruling_ideology_icon>},
	{"politics_ruling_party", &child<nation_ruling_party_text>},
	{"politics_supressionpoints_value", &child<suppression_points_text>},
	{"politics_infamy_value", &child<topbar_infamy_text>},
	{"population_avg_mil_value", &child<topbar_militancy_text>},
	{"population_total_value", &child<topbar_population_text>},
	{"budget_funds", &child<topbar_treasury_text>},
	{"budget_linechart", &child<topbar_budget_linegraph>},
	{"topbar_focus_value", &child<topbar_national_focus_text>},
	{"population_avg_con_value", &child<topbar_consciousness_text>},
	{"diplomacy_status", &peace_text},
	{"diplomacy_at_war", &at_war_flags},
	{"diplomacy_diplopoints_value", &child<topbar_diplomatic_points_text>},
	{"alert_building_factories", &child<topbar_building_factories_alert>},
	{"alert_closed_factories", &child<topbar_closed_factories_alert>},
	{"alert_unemployed_workers", &child<topbar_unemployment_alert>},
	{"alert_is_in_election", &child<topbar_election_alert>},
	{"alert_loosing_gp", &child<topbar_losing_gp_alert>},
	{"alert_can_do_reforms", &child<topbar_reforms_alert>},
	{"alert_can_do_decisions", &child<topbar_decisions_alert>},
	{"alert_have_rebels", &child<topbar_rebels_alert>},
	{"alert_colony", &child<topbar_colonial_alert>},
	{"alert_can_increase_opinion", &child<topbar_influence_alert>},
	{"alert_crisis", &child<topbar_crisis_alert>},
	{"military_army_value", &child<topbar_army_text>},
	{"military_navy_value", &child<topbar_navy_text>},
	{"military_manpower_value", &child<topbar_manpower_text>},
	{"military_leadership_value", &child<topbar_leadership_text>},
	{"topbar_outlinerbutton", &child<invisible_element>},
	{"topbar_outlinerbutton_bg", &child<invisible_element>},
};
// Stops the build if a name is entered twice, as each name may have only one maker.
static_assert(child_names_unique(topbar_children));

// The list is held as a pointer to a member, so the table can be constant and shared; make_child
// and fill_commodity_lists apply it to the window at hand.
struct prefixed_list {
	std::string_view prefix;
	std::vector<topbar_commodity_icon*> topbar_window::*list;
};
// No prefix is the beginning of another, so a name matches at most one entry and the order here is
// free.
constexpr prefixed_list commodity_lists[] = {
	{"topbar_import", &topbar_window::import_icons},
	{"topbar_export", &topbar_window::export_icons},
	{"topbar_produced", &topbar_window::produced_icons},
};

} // namespace

// The fixed table is tried first, then the prefixes; a name that fits neither yields null.
// "topbar_import2", for example, becomes an icon in the import list with position 2.
owned_element topbar_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<topbar_window>(topbar_children, *this, state, name, id))
		return made;
	for(auto const& l : commodity_lists) {
		if(!name.starts_with(l.prefix))
			continue;
		auto made = make_element<topbar_commodity_icon>(state, id);
		if(made) {
			// The lists hold bare pointers to icons owned by the element that is returned, so they
			// may be used only while the window keeps those children.
			made->position = commodity_icon_position(name.substr(l.prefix.size()));
			(this->*l.list).push_back(made.get());
		}
		return made;
	}
	return nullptr;
}

void topbar_window::on_create(sys::state& state) {
	window::on_create(state);
	// The window moves down by 1 and the background up by 1 within it, so the background stays
	// where it would have been without the shift.
	base_data.position_y = int16_t(base_data.position_y + 1);
	if(auto made = make_element<topbar_background>(state, definition_or_report(state, "bg_main_menus"))) {
		made->base_data.position_y = int16_t(made->base_data.position_y - 1);
		// The pointer has to be taken before the element is moved into the child list; render uses
		// it later. Adding it to the back puts it behind the other children.
		background = made.get();
		add_child_to_back(std::move(made));
	}
	// The diplomatic request icons are the diplomacy window's strip, made by its row; the top bar
	// only places it in front of its children.
	(void)make_window(state, window_id::request_icons, *this, true);
	// Comes last, because it fills the peace text and the commodity icons, which have to exist by
	// then.
	on_update(state);
}

// The end point of the nation queries that the value texts send upward. The player's nation is
// given unchecked, and shown_nation tests it on the receiving side.
message_result topbar_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, state.local_player_nation))
		return message_result::consumed;
	return message_result::unseen;
}

void topbar_window::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	// Guards the war lookup below, which is reached only for a valid nation. The peace text is
	// shown without a valid nation, in peace, or when there are no enemy flags to take its place.
	bool const valid = n && uint32_t(n.index()) < state.container.nation_size();
	// At war the enemies' flags stand in its place; a top bar without them says "At war" there.
	if(at_peace_text)
		at_peace_text->set_visible(state, !valid || !state.container.nation.is_at_war.get(n) || !enemy_flags);
	// The children are told of the nation only when it changes, for instance when the player
	// switches country. Icons, in contrast, are refilled at every update, since the market numbers
	// change under the same nation.
	if(n != last_nation) {
		last_nation = n;
		typed_payload payload(n);
		(void)dispatch_broadcast(state, payload);
	}
	// A nation that is out of range is passed on as the empty id, which hides all commodity icons.
	fill_commodity_lists(state, valid ? n : dcon::nation_id{});
}

namespace {

// The commodities by key, one per distinct key (the lowest id), a NaN key left out.
using commodity_map = std::map<float, dcon::commodity_id>;

template<typename Key>
void collect(sys::state const& state, commodity_map& into, Key&& key) {
	// The caller uses one map for two rankings, so the entries of the first must go before the
	// second is collected.
	into.clear();
	for(uint32_t i = 0; i < state.container.commodity_size(); ++i) {
		auto const c = dcon::commodity_id::from_index(i);
		float const k = key(c);
		// A NaN compares false with every key, so the map would treat it as equal to whatever it
		// meets and lose its order. try_emplace keeps the first commodity of a key, so of two with
		// a balance of exactly 0 only the lower id is listed.
		if(!std::isnan(k))
			into.try_emplace(k, c);
	}
}

// Gives the entry at place k to every icon with position k; the icons may be in any order. An icon
// whose position has no entry is not touched and stays hidden.
template<typename It>
void fill(sys::state& state, std::vector<topbar_commodity_icon*> const& icons, It first, It last) {
	int32_t k = 0;
	for(auto it = first; it != last; ++it, ++k) {
		for(auto* icon : icons) {
			if(icon->position != k)
				continue;
			icon->commodity = it->second;
			icon->frame = int32_t(state.container.commodity.icon[it->second]);
			icon->value = it->first;
			icon->set_visible(state, true);
		}
	}
}

} // namespace

void topbar_window::fill_commodity_lists(sys::state& state, dcon::nation_id n) {
	// Everything is hidden first and fill shows only what it assigns, so an icon without an entry,
	// or all of them without a nation, does not keep an old commodity on screen.
	for(auto const& l : commodity_lists)
		for(auto* icon : this->*l.list)
			icon->set_visible(state, false);
	if(!n)
		return;
	auto const& nations = state.container.nation;
	commodity_map map;
	// The balance is the domestic pool less the demand that was met. A pool of 50 with a demand of
	// 80 at a satisfaction of 0.5 gives 50 - 40 = 10, and a pool of 5 gives -35. One ranking
	// serves two lists: exports read it from the highest balance down, imports from the lowest up.
	collect(state, map, [&](dcon::commodity_id c) {
		return nations.domestic_market_pool.get(n, c) - nations.real_demand.get(n, c) * nations.demand_satisfaction.get(n, c);
	});
	fill(state, export_icons, map.rbegin(), map.rend());
	fill(state, import_icons, map.begin(), map.end());
	// Produced goods are ranked by the pool alone, largest first, with demand left out.
	collect(state, map, [&](dcon::commodity_id c) { return nations.domestic_market_pool.get(n, c); });
	fill(state, produced_icons, map.rbegin(), map.rend());
}

// Whether a top bar window is open is asked at each draw, before the children are drawn, so the
// background appears and vanishes with that window without waiting for an update.
void topbar_window::render(sys::state& state, int32_t x, int32_t y) {
	if(background)
		background->set_visible(state, current_topbar_window(state) != nullptr);
	window::render(state, x, y);
}

owned_element make_topbar_window(sys::state& state, element_definition_id definition) {
	return make_element<topbar_window>(state, definition);
}

} // namespace ui
