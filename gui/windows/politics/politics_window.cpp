// The politics window: the government and its elections, national value, plurality and revanchism,
// the reform availability, the upper house and ideology charts, the nation's modifiers, and four
// tabs of panes (reforms, movements, decisions, release of nations).
#include "gui/windows/politics/politics_window.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/politics.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/events/decision_substitutions.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/politics.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

bool valid_nation(sys::state const& state, dcon::nation_id n) noexcept {
	return n && state.container.nation_is_valid(n);
}
dcon::nation_id nation_of(sys::state& state, element* from) {
	return query_up<dcon::nation_id>(state, from);
}
bool holds(sys::state const& state, dcon::trigger_key condition, dcon::nation_id n) {
	return trigger::evaluate(state, condition, n.index(), n.index(), -1);
}
void paragraph_of_key(sys::state& state, text::layout_base& writer, std::string_view key) {
	auto box = text::open_layout_box(writer, 0);
	text::add_key_name_text_to_box(state, writer, box, key);
	writer.close_box(box);
}

} // namespace

// ---- tabs ----

bool politics_tab_button::is_active(sys::state& state) {
	return query_up<politics_window_tab>(state, parent).value == value;
}
void politics_tab_button::button_action(sys::state& state) {
	if(!parent)
		return;
	typed_payload tab(politics_tab_change{value});
	if(parent->on_message(state, tab) != message_result::consumed)
		(void)send_up(parent->parent, state, tab);
}
ui::click_sound politics_tab_button::click_sound(sys::state&, int32_t, int32_t) {
	return ui::click_sound::subtab;
}

// ---- small elements ----

void national_value_icon::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	auto const value = valid_nation(state, n) ? state.container.nation.national_value[n] : dcon::modifier_id{};
	if(value)
		frame = state.container.modifier.icon[value];
}
tooltip_behavior national_value_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void national_value_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	auto const value = valid_nation(state, n) ? state.container.nation.national_value[n] : dcon::modifier_id{};
	if(!value)
		return;
	if(text::is_localised(state, state.container.modifier.name[value]))
		text::add_line_with_variable(state, contents, "politics_nationalvalue_tooltip", text::variable::nationalvalue,
			state.container.modifier.name[value]);
	modifier_description(state, contents, value, 0);
}

std::string whole_percent_text(float percent) {
	// Cut toward zero, except that a percent a hair below a whole number is that number.
	return std::to_string(narrowing::to_int32(text::near_whole(percent))) + "%";
}

void plurality_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	set_text(state, whole_percent_text(valid_nation(state, n) ? state.container.nation.plurality[n] : 0.0f));
}
tooltip_behavior plurality_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void plurality_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	if(!valid_nation(state, n))
		return;
	auto const& d = state.container.nation.demographics;
	float const people = std::max(1.0f, d.get(n, demographics::key(demographics::total)));
	float const consciousness = d.get(n, demographics::key(demographics::consciousness)) / people;
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "plurality");
	text::add_line_break_to_box(state, contents, box);
	text::add_key_name_text_to_box(state, contents, box, "plurality_explanation");
	text::add_line_break_to_box(state, contents, box);
	text::add_key_name_text_to_box(state, contents, box, "plurality_change");
	text::add_space_to_box(state, contents, box);
	text::add_string_to_box(state, contents, box, "+" + text::format_float(consciousness * 0.0222f, 2), text::text_colour::green);
	contents.close_box(box);
	text::add_key_name_line(state, contents, "plurality_change_reason", 0);
}

void revanchism_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	set_text(state, whole_percent_text(valid_nation(state, n) ? state.container.nation.revanchism[n] * 100.0f : 0.0f));
}
tooltip_behavior revanchism_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void revanchism_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	for(auto const* key : {"revanchism", "revanchism_explanation", "revanchism_reason"})
		text::add_key_name_line(state, contents, key, 0);
}

void unciv_overlay::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	frame = 0;
	set_visible(state, valid_nation(state, n) && !state.container.nation.is_civilized.get(n));
}

namespace {
bool election_running(sys::state const& state, dcon::nation_id n) {
	auto const ends = state.container.nation.election_ends[n];
	return ends.value != 0 && state.current_date < ends;
}
dcon::government_type_id government_of(sys::state const& state, dcon::nation_id n) {
	return valid_nation(state, n) ? state.container.nation.government_type[n] : dcon::government_type_id{};
}
} // namespace

void hold_election_button::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	auto const g = government_of(state, n);
	disabled = !g || !state.container.government_type.has_elections.get(g) || election_running(state, n);
}
void hold_election_button::button_action(sys::state& state) {
	if(valid_nation(state, state.local_player_nation))
		command::post::start_election(state, state.local_player_nation);
}

void nation_multiline_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto p = bordered_layout_parameters(state, base_data, black_text);
	p.suppress_links = 1;
	text::stacked_layout writer(state, text_layout, p);
	populate_layout(state, writer, n);
}

sys::date next_election_date(sys::state const& state, dcon::nation_id n) {
	auto const g = government_of(state, n);
	int64_t const term = g ? int64_t(30.5f * float(state.container.government_type.duration[g])) : 0;
	int64_t const day = int64_t(state.container.nation.election_ends[n].value) + term;
	return sys::date(uint32_t(std::clamp(day, int64_t(0), int64_t(UINT32_MAX))));
}

void government_description::populate_layout(sys::state& state, text::layout_base& writer, dcon::nation_id n) {
	auto const g = government_of(state, n);
	if(!g)
		return;
	auto const& gt = state.container.government_type;
	if(gt.can_appoint_ruling_party.get(g))
		paragraph_of_key(state, writer, "can_appoint_ruling_party");
	if(!gt.has_elections.get(g)) {
		paragraph_of_key(state, writer, "term_for_life");
		return;
	}
	if(election_running(state, n)) {
		paragraph_of_key(state, writer, "election_info_in_gov");
		return;
	}
	auto box = text::open_layout_box(writer, 0);
	text::add_key_name_text_to_box(state, writer, box, "next_election");
	text::add_string_to_box(state, writer, box, ":", text::text_colour::black);
	text::add_space_to_box(state, writer, box);
	text::add_string_to_box(state, writer, box, text::date_to_string(state, next_election_date(state, n)),
		black_text ? text::text_colour::black : text::text_colour::white);
	writer.close_box(box);
}

void country_modifiers(sys::state const& state, dcon::nation_id n, std::vector<country_modifier_entry>& out) {
	out.clear();
	if(!valid_nation(state, n))
		return;
	for(auto const& m : state.container.nation.current_modifiers.get(n))
		out.push_back(country_modifier_entry{m.expiration, dcon::modifier_id(m.mod_id)});
	for(auto const& t : state.national_definitions.triggered_modifiers) {
		if(t.trigger && t.modifier && holds(state, t.trigger, n))
			out.push_back(country_modifier_entry{sys::date{}, t.modifier});
	}
}

tooltip_behavior country_modifier_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void country_modifier_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const m = entry.modifier;
	if(!m)
		return;
	{
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, state.container.modifier.name[m]);
		contents.close_box(box);
	}
	modifier_description(state, contents, m, 15);
	if(entry.expiration.value != 0)
		text::add_line_with_variable(state, contents, "expires_on", text::variable::date, entry.expiration);
}

namespace {
constexpr child_row<country_modifier_item> modifier_item_children[] = {
	{"country_modifier_icon", &kept_child<country_modifier_item, country_modifier_icon, &country_modifier_item::icon>},
};
} // namespace

owned_element country_modifier_item::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<country_modifier_item>(modifier_item_children, *this, state, name, id);
}
message_result country_modifier_item::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* fresh = payload.get<new_row_content<country_modifier_entry>>()) {
		if(icon) {
			icon->entry = fresh->item;
			icon->frame = fresh->item.modifier ? int32_t(state.container.modifier.icon[fresh->item.modifier]) + 1 : 0;
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

std::string_view country_modifiers_box::subelement_name(sys::state&) {
	return "country_modifier_item";
}
void country_modifiers_box::update_subelement(sys::state& state, country_modifier_item& sub, country_modifier_entry const& item) {
	update_subelement_by_content(state, sub, item);
}
void country_modifiers_box::on_update(sys::state& state) {
	country_modifiers(state, state.local_player_nation, contents);
	update_subelements(state);
}

// ---- the decisions tab ----

void visible_decisions(sys::state const& state, dcon::nation_id n, std::vector<dcon::decision_id>& out) {
	out.clear();
	if(!valid_nation(state, n))
		return;
	auto const& c = state.container;
	bool const all = state.console_cheats.always_display_decisions != 0;
	for(auto d : c.decision_range()) {
		auto const potential = c.decision.potential[d];
		if(all || !potential || holds(state, potential, n))
			out.push_back(d);
	}
	// Allowed now first, each group by id: a total order.
	std::vector<std::pair<uint8_t, dcon::decision_id>> keyed;
	keyed.reserve(out.size());
	for(auto d : out) {
		auto const allow = c.decision.allow[d];
		keyed.emplace_back(uint8_t(!allow || holds(state, allow, n) ? 0 : 1), d);
	}
	std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
		return a.first != b.first ? a.first < b.first : a.second.index() < b.second.index();
	});
	for(size_t i = 0; i < out.size(); ++i)
		out[i] = keyed[i].second;
}

namespace {
dcon::decision_id decision_of(sys::state& state, element* from) {
	return query_up<dcon::decision_id>(state, from);
}
bool valid_decision(sys::state const& state, dcon::decision_id d) noexcept {
	return d && uint32_t(d.index()) < state.container.decision_size();
}
// A decision text with its variables filled for the local player's nation.
void lay_out_key(sys::state& state, multiline_text& e, dcon::text_key key, bool right_to_left) {
	text::substitution_map map;
	fill_decision_substitutions(state, map, state.local_player_nation);
	e.text_layout.chunks.clear();
	e.text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, e.base_data, e.black_text);
	p.suppress_links = 1;
	if(right_to_left)
		p.alignment = text::alignment::right;
	text::stacked_layout writer(state, e.text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	text::add_key_text_to_box(state, writer, box, key, map);
	writer.close_box(box);
}
} // namespace

void decision_name_text::on_update(sys::state& state) {
	auto const d = decision_of(state, parent);
	lay_out_key(state, *this, valid_decision(state, d) ? state.container.decision.name[d] : dcon::text_key{}, state.ui_data.rtl);
}
tooltip_behavior decision_name_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void decision_name_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const d = decision_of(state, parent);
	if(!valid_decision(state, d))
		return;
	if(state.console_cheats.show_ids_in_tooltips) {
		auto box = text::open_layout_box(contents, 0);
		text::add_string_to_box(state, contents, box, "Decision ID: " + std::to_string(d.index()), text::text_colour::white);
		contents.close_box(box);
	}
	auto const desc = state.container.decision.description[d];
	if(text::is_localised(state, desc)) {
		text::substitution_map map;
		fill_decision_substitutions(state, map, state.local_player_nation);
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, desc, map);
		contents.close_box(box);
	}
}

void decision_image::on_update(sys::state& state) {
	auto const d = decision_of(state, parent);
	if(valid_decision(state, d) && state.container.decision.image[d])
		base_data.data.image.sprite = state.container.decision.image[d].value;
}

void decision_description::on_create(sys::state& state) {
	base_data.size_y = 74;
	make_parts(state);
}
void decision_description::on_update(sys::state& state) {
	if(!text_area)
		return;
	auto const d = decision_of(state, parent);
	lay_out_key(state, *text_area, valid_decision(state, d) ? state.container.decision.description[d] : dcon::text_key{},
		state.ui_data.rtl);
	update_scrollbar(state);
}

tooltip_behavior decision_requirement_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void decision_requirement_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const d = decision_of(state, parent);
	if(!valid_decision(state, d))
		return;
	int32_t const slot = state.local_player_nation.index();
	auto const& c = state.container.decision;
	if(kind == 0) {
		// The chance's factors come here once the value-modifier description writer exists.
		text::add_key_name_line(state, contents, "bramo_ai_decision", 0);
		return;
	}
	auto const condition = kind == 1 ? c.potential[d] : c.allow[d];
	if(condition) {
		trigger_description(state, contents, condition, slot, slot, -1);
	}
}

bool decision_ignore_checkbox::is_active(sys::state& state) {
	auto const d = decision_of(state, parent);
	return valid_decision(state, d) && !state.container.decision.hide_notification.get(d);
}
void decision_ignore_checkbox::button_action(sys::state& state) {
	auto const d = decision_of(state, parent);
	if(!valid_decision(state, d))
		return;
	// An interface column outside the save and the checksum: written here under the frame's hold.
	auto& hide = state.container.decision.hide_notification;
	hide.set(d, !hide.get(d));
	state.ui_refresh_requested.store(1);
}
tooltip_behavior decision_ignore_checkbox::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void decision_ignore_checkbox::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, "hide_decision", 0);
}

void make_decision_button::on_update(sys::state& state) {
	auto const d = decision_of(state, parent);
	auto const n = state.local_player_nation;
	disabled = !valid_decision(state, d) || !valid_nation(state, n) || !command::can_take_decision(state, n, command::decision_data{d});
}
void make_decision_button::button_action(sys::state& state) {
	auto const d = decision_of(state, parent);
	auto const n = state.local_player_nation;
	if(valid_decision(state, d) && valid_nation(state, n) && command::can_take_decision(state, n, command::decision_data{d}))
		command::post::take_decision(state, n, d);
}
ui::click_sound make_decision_button::click_sound(sys::state&, int32_t, int32_t) {
	return ui::click_sound::click;
}
tooltip_behavior make_decision_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void make_decision_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const d = decision_of(state, parent);
	auto const n = state.local_player_nation;
	if(!valid_decision(state, d) || !valid_nation(state, n))
		return;
	auto const& c = state.container.decision;
	auto box = text::open_layout_box(contents, 0);
	text::add_key_text_to_box(state, contents, box, c.name[d]);
	contents.close_box(box);
	if(auto const effect = c.effect[d]) {
		// The pair the execution draws with, so that a random outcome shown is the one that happens.
		effect_description(state, contents, effect, n.index(), n.index(), -1, state.current_date.value,
			uint32_t((n.index() << 4) ^ d.index()));
	}
}

namespace {

owned_element make_requirements(decision_entry& entry, sys::state& state, element_definition_id id) {
	auto make = [&](uint8_t kind, int32_t shift) {
		auto icon = make_element<decision_requirement_icon>(state, id);
		if(icon) {
			icon->kind = kind;
			icon->base_data.position_x =
				int16_t(std::clamp(int32_t(icon->base_data.position_x) - shift * icon->base_data.size_x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		}
		return icon;
	};
	if(auto first = make(0, 2)) {
		first->parent = &entry;
		entry.add_child_to_front(std::move(first));
	}
	if(auto second = make(1, 1)) {
		second->parent = &entry;
		entry.add_child_to_front(std::move(second));
	}
	return make(2, 0);
}

constexpr child_row<decision_entry> decision_children[] = {
	{"decision_name", &child_of<decision_entry, decision_name_text>},
	{"decision_image", &child_of<decision_entry, decision_image>},
	{"decision_desc", &child_of<decision_entry, decision_description>},
	{"requirements", &make_requirements},
	{"ignore_checkbox", &child_of<decision_entry, decision_ignore_checkbox>},
	{"make_decision", &child_of<decision_entry, make_decision_button>},
};

constexpr child_row<decision_window> decision_window_children[] = {
	{"decision_listbox", &child_of<decision_window, decision_listbox>},
};

} // namespace

owned_element decision_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<decision_entry>(decision_children, *this, state, name, id);
}

void decision_listbox::on_update(sys::state& state) {
	visible_decisions(state, state.local_player_nation, items);
	update_rows(state);
}

owned_element decision_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<decision_window>(decision_window_children, *this, state, name, id);
}

// ---- issue support and the upper house ----

void politics_value_button::button_action(sys::state& state) {
	(void)send_up(this, state, politics_issue_sort{value});
}

float issue_option_people_support(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o) {
	if(!valid_nation(state, n) || !o)
		return 0.0f;
	auto const& d = state.container.nation.demographics;
	float const total = d.get(n, demographics::key(demographics::total));
	return total > 0.0f ? d.get(n, demographics::to_key(state, o)) / total : 0.0f;
}
float issue_option_voter_support(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o) {
	return valid_nation(state, n) && o ? politics::get_weighted_vote_support(state, n, o) : 0.0f;
}

void sort_issue_options(sys::state const& state, dcon::nation_id n, std::vector<dcon::issue_option_id>& items, uint8_t order) {
	if(order == 0) {
		std::vector<std::pair<std::string, dcon::issue_option_id>> keyed;
		keyed.reserve(items.size());
		for(auto o : items)
			keyed.emplace_back(text::key_to_plain_string(state, state.container.issue_option.name[o]), o);
		std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			if(int const r = a.first.compare(b.first); r != 0)
				return r < 0;
			return a.second.index() < b.second.index();
		});
		for(size_t i = 0; i < items.size(); ++i)
			items[i] = keyed[i].second;
		return;
	}
	if(order != 1 && order != 2)
		return;
	std::vector<std::pair<float, dcon::issue_option_id>> keyed;
	keyed.reserve(items.size());
	for(auto o : items)
		keyed.emplace_back(order == 1 ? issue_option_people_support(state, n, o) : issue_option_voter_support(state, n, o), o);
	std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
		bool const a_nan = std::isnan(a.first);
		bool const b_nan = std::isnan(b.first);
		if(a_nan != b_nan)
			return b_nan;
		if(!a_nan && a.first != b.first)
			return a.first > b.first;
		return a.second.index() < b.second.index();
	});
	for(size_t i = 0; i < items.size(); ++i)
		items[i] = keyed[i].second;
}

void issue_option_name_label::on_update(sys::state& state) {
	auto const o = query_up<dcon::issue_option_id>(state, parent);
	set_text(state, o ? text::key_to_plain_string(state, state.container.issue_option.name[o]) : std::string());
}
void issue_option_people_text::on_update(sys::state& state) {
	auto const o = query_up<dcon::issue_option_id>(state, parent);
	set_text(state, text::format_percentage(issue_option_people_support(state, state.local_player_nation, o), 1));
}
void issue_option_voters_text::on_update(sys::state& state) {
	auto const o = query_up<dcon::issue_option_id>(state, parent);
	set_text(state, text::format_percentage(issue_option_voter_support(state, state.local_player_nation, o), 1));
}

namespace {
constexpr child_row<issue_option_row> issue_row_children[] = {
	{"issue_name", &child_of<issue_option_row, issue_option_name_label>},
	{"people_perc", &child_of<issue_option_row, issue_option_people_text>},
	{"voters_perc", &child_of<issue_option_row, issue_option_voters_text>},
};
constexpr child_row<upper_house_ideology_row> ideology_row_children[] = {
	{"ideology_icon", &child_of<upper_house_ideology_row, ideology_icon>},
	{"ideology_name", &child_of<upper_house_ideology_row, ideology_name_label>},
	{"ideology_perc", &child_of<upper_house_ideology_row, upper_house_share_text>},
};
} // namespace

owned_element issue_option_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<issue_option_row>(issue_row_children, *this, state, name, id);
}
void issue_option_listbox::on_create(sys::state& state) {
	for(auto o : state.container.issue_option_range())
		items.push_back(o);
	listbox::on_create(state);
}

void ideology_name_label::on_update(sys::state& state) {
	auto const i = query_up<dcon::ideology_id>(state, parent);
	set_text(state, i ? text::key_to_plain_string(state, state.container.ideology.name[i]) : std::string());
}
owned_element upper_house_ideology_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<upper_house_ideology_row>(ideology_row_children, *this, state, name, id);
}
void upper_house_listbox::on_update(sys::state& state) {
	items.clear();
	auto const n = state.local_player_nation;
	if(valid_nation(state, n)) {
		for(auto i : state.container.ideology_range())
			if(state.container.nation.upper_house.get(n, i) > 0.0f)
				items.push_back(i);
	}
	update_rows(state);
}

// ---- reform option tooltips ----

namespace {

void title_and_description(sys::state& state, text::multi_column_layout& contents, dcon::text_key name, dcon::text_key desc) {
	auto const n = state.local_player_nation;
	{
		auto box = text::open_layout_box(contents, 0);
		text::add_substitution_to_box(state, contents, box, name, text::text_colour::yellow);
		contents.close_box(box);
	}
	if(desc && text::is_localised(state, desc)) {
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::country, n);
		text::add_to_substitution_map(map, text::variable::country_adj, text::get_adjective(state, n));
		text::add_to_substitution_map(map, text::variable::capital, state.container.nation.capital[n]);
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, desc, map);
		contents.close_box(box);
	}
}

void vertical_space(sys::state& state, text::multi_column_layout& contents) {
	auto box = text::open_layout_box(contents, 0);
	text::add_blank_line(state, contents, box);
	contents.close_box(box);
}

void condition_block(sys::state& state, text::multi_column_layout& contents, std::string_view heading, dcon::trigger_key k) {
	text::add_key_name_line(state, contents, heading, 0);
	int32_t const slot = state.local_player_nation.index();
	trigger_description(state, contents, k, slot, slot, -1);
}

void effect_block(sys::state& state, text::multi_column_layout& contents, bool conditional, dcon::effect_key k) {
	auto const n = state.local_player_nation;
	text::add_key_name_line(state, contents, conditional ? "reform_effect_then_desc" : "reform_effect_desc", 0);
	// The values the enactment draws with, so that the outcome shown is the one that happens.
	auto const random = culture::option_effect_random_values(state, n);
	effect_description(state, contents, k, n.index(), n.index(), -1, random.first, random.second);
}

} // namespace

int32_t reform_research_cost(float multiplier, int32_t technology_cost) noexcept {
	return narrowing::to_int32(multiplier * float(technology_cost) + 0.99f);
}

void issue_option_description(sys::state& state, text::multi_column_layout& contents, dcon::issue_option_id o) {
	auto const n = state.local_player_nation;
	if(!o || !valid_nation(state, n))
		return;
	auto const& c = state.container;
	auto const issue = c.issue_option.parent_issue[o];
	uint8_t const type = issue ? c.issue.issue_type[issue] : uint8_t(0);
	title_and_description(state, contents, c.issue_option.name[o], c.issue_option.desc[o]);
	auto const& d = c.nation.demographics;
	if(float const total = d.get(n, demographics::key(demographics::total)); total > 0.0f)
		text::add_line_with_variable(state, contents, "there_are_backing", text::variable::val,
			text::percentage{d.get(n, demographics::to_key(state, o)) / total});
	if(auto const m = c.issue_option.modifier[o])
		modifier_description(state, contents, m, 0);
	if(auto const last = c.nation.last_issue_or_reform_change[n]; type != 0 && last.value != 0) {
		int64_t const day = int64_t(last.value) + int64_t(30.0f * state.defines.min_delay_between_reforms);
		auto const earliest = sys::date(uint32_t(std::clamp(day, int64_t(0), int64_t(UINT32_MAX))));
		if(state.current_date < earliest)
			text::add_condition_line_with_variable(state, contents, "too_soon_for_reform", false, text::variable::date, earliest);
	}
	if(auto const allow = c.issue_option.allow[o])
		condition_block(state, contents, "allow_reform_cond", allow);
	auto const condition = c.issue_option.on_execute_trigger[o];
	if(condition)
		condition_block(state, contents, "reform_effect_if_desc", condition);
	if(auto const effect = c.issue_option.on_execute_effect[o])
		effect_block(state, contents, bool(condition), effect);
	issue_rules_description(state, contents, c.issue_option.rules[o]);
	vertical_space(state, contents);
	if(!issue || c.nation.issues.get(n, issue) == o)
		return;
	text::add_key_name_line(state, contents, "political_support_for_reform_header", 0);
	bool written = false;
	for(int32_t gi = int32_t(c.ideology_size()) - 1; gi >= 0; --gi) {
		auto const g = dcon::ideology_id::from_index(gi);
		// The vote's own term, read by the rule that decides it.
		auto const term = (type == 1 || type == 2) ? politics::upper_house_support(state, n, o, type == 2, g)
																							 : politics::upper_house_term{};
		if(!term.judged || !(std::abs(double(term.value)) >= 0.01))
			continue;
		auto box = text::open_layout_box(contents, 10);
		text::add_key_text_to_box(state, contents, box, c.ideology.name[g]);
		text::add_space_to_box(state, contents, box);
		text::add_substitution_to_box(state, contents, box, text::percentage{term.value},
			term.value > 0.0f ? text::text_colour::green : text::text_colour::red);
		contents.close_box(box);
		written = true;
	}
	if(!written)
		text::add_key_name_line(state, contents, "no_political_support_for_reform", 0);
}

void reform_option_description(sys::state& state, text::multi_column_layout& contents, dcon::reform_option_id o) {
	auto const n = state.local_player_nation;
	if(!o || !valid_nation(state, n))
		return;
	auto const& c = state.container;
	auto const reform = c.reform_option.parent_reform[o];
	title_and_description(state, contents, c.reform_option.name[o], c.reform_option.desc[o]);
	float const multiplier = reform && c.reform.reform_type[reform] == 3 ? politics::get_military_reform_multiplier(state, n)
																																	: politics::get_economic_reform_multiplier(state, n);
	text::add_line_with_variable(state, contents, "reform_research_cost", text::variable::cost,
		int64_t(reform_research_cost(multiplier, c.reform_option.technology_cost[o])));
	vertical_space(state, contents);
	if(auto const m = c.reform_option.modifier[o]) {
		modifier_description(state, contents, m, 0);
		vertical_space(state, contents);
	}
	if(auto const allow = c.reform_option.allow[o]) {
		condition_block(state, contents, "allow_reform_cond", allow);
		vertical_space(state, contents);
	}
	auto const condition = c.reform_option.on_execute_trigger[o];
	if(condition)
		condition_block(state, contents, "reform_effect_if_desc", condition);
	if(auto const effect = c.reform_option.on_execute_effect[o]) {
		effect_block(state, contents, bool(condition), effect);
		text::add_line_break_to_layout(state, contents);
	}
	issue_rules_description(state, contents, c.reform_option.rules[o]);
}

void issue_option_text::on_update(sys::state& state) {
	auto const o = query_up<dcon::issue_option_id>(state, parent);
	set_text(state, o ? text::key_to_plain_string(state, state.container.issue_option.name[o]) : std::string());
}
tooltip_behavior issue_option_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void issue_option_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	issue_option_description(state, contents, query_up<dcon::issue_option_id>(state, parent));
}

// ---- reforms ----

template<>
struct reform_kind<dcon::issue_id, dcon::issue_option_id> {
	static auto const& options(sys::state const& state, dcon::issue_id g) {
		return state.container.issue.options[g];
	}
	static dcon::text_key group_name(sys::state const& state, dcon::issue_id g) {
		return state.container.issue.name[g];
	}
	static dcon::text_key option_name(sys::state const& state, dcon::issue_option_id o) {
		return state.container.issue_option.name[o];
	}
	static dcon::issue_id parent(sys::state const& state, dcon::issue_option_id o) {
		return state.container.issue_option.parent_issue[o];
	}
	static dcon::issue_option_id in_force(sys::state const& state, dcon::nation_id n, dcon::issue_id g) {
		return state.container.nation.issues.get(n, g);
	}
	static bool can_enact(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o) {
		return command::can_enact_issue(state, n, command::issue_option_data{o});
	}
	static void post(sys::state& state, dcon::nation_id n, dcon::issue_option_id o) {
		command::post::enact_issue(state, n, o);
	}
};
template<>
struct reform_kind<dcon::reform_id, dcon::reform_option_id> {
	static auto const& options(sys::state const& state, dcon::reform_id g) {
		return state.container.reform.options[g];
	}
	static dcon::text_key group_name(sys::state const& state, dcon::reform_id g) {
		return state.container.reform.name[g];
	}
	static dcon::text_key option_name(sys::state const& state, dcon::reform_option_id o) {
		return state.container.reform_option.name[o];
	}
	static dcon::reform_id parent(sys::state const& state, dcon::reform_option_id o) {
		return state.container.reform_option.parent_reform[o];
	}
	static dcon::reform_option_id in_force(sys::state const& state, dcon::nation_id n, dcon::reform_id g) {
		return state.container.nation.reforms.get(n, g);
	}
	static bool can_enact(sys::state const& state, dcon::nation_id n, dcon::reform_option_id o) {
		return command::can_enact_reform(state, n, command::reform_option_data{o});
	}
	static void post(sys::state& state, dcon::nation_id n, dcon::reform_option_id o) {
		command::post::enact_reform(state, n, o);
	}
};

namespace {
// The option is the nation's law now.
template<typename Group, typename Option>
bool option_in_force(sys::state const& state, dcon::nation_id n, Option o) {
	using k = reform_kind<Group, Option>;
	auto const g = o ? k::parent(state, o) : Group{};
	return g && valid_nation(state, n) && k::in_force(state, n, g) == o;
}
// The validator decides, the console's switch included.
template<typename Group, typename Option>
bool option_enactable(sys::state const& state, dcon::nation_id n, Option o) {
	return o && valid_nation(state, n) && reform_kind<Group, Option>::can_enact(state, n, o);
}
} // namespace

template<typename Group, typename Option>
void law_option_text<Group, Option>::on_update(sys::state& state) {
	auto const o = query_up<Option>(state, this->parent);
	if(!o) {
		this->set_text(state, std::string_view());
		return;
	}
	auto const n = state.local_player_nation;
	bool const plain = option_in_force<Group>(state, n, o) || option_enactable<Group>(state, n, o);
	this->set_text(state, (plain ? std::string() : std::string("?W")) +
		text::key_to_plain_string(state, reform_kind<Group, Option>::option_name(state, o)));
}

template<typename Group, typename Option>
void law_option_button<Group, Option>::on_update(sys::state& state) {
	this->disabled = !option_enactable<Group>(state, state.local_player_nation, query_up<Option>(state, this->parent));
}
template<typename Group, typename Option>
void law_option_button<Group, Option>::button_action(sys::state& state) {
	auto const o = query_up<Option>(state, this->parent);
	auto const n = state.local_player_nation;
	if(option_enactable<Group>(state, n, o))
		reform_kind<Group, Option>::post(state, n, o);
}
template<typename Group, typename Option>
tooltip_behavior law_option_button<Group, Option>::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
template<typename Group, typename Option>
void law_option_button<Group, Option>::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const o = query_up<Option>(state, this->parent);
	if constexpr(std::is_same_v<Option, dcon::issue_option_id>)
		issue_option_description(state, contents, o);
	else
		reform_option_description(state, contents, o);
}

template<typename Group, typename Option>
owned_element law_option_row<Group, Option>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "reform_name")
		return make_element<law_option_text<Group, Option>>(state, id);
	if(name == "reform_option")
		return make_element<law_option_button<Group, Option>>(state, id);
	if(name == "selected") {
		auto made = make_element<image>(state, id);
		selected = made.get();
		return made;
	}
	return nullptr;
}
template<typename Group, typename Option>
void law_option_row<Group, Option>::on_update(sys::state& state) {
	if(selected)
		selected->set_visible(state, option_in_force<Group>(state, state.local_player_nation, this->content));
}

template<typename Group, typename Option>
message_result law_option_listbox<Group, Option>::on_broadcast(sys::state& state, typed_payload& payload) {
	auto const* g = payload.get<Group>();
	if(!g)
		return message_result::unseen;
	this->items.clear();
	if(*g) {
		for(auto o : reform_kind<Group, Option>::options(state, *g))
			if(o)
				this->items.push_back(o);
	}
	this->update_rows(state);
	return message_result::consumed;
}

template<typename Group, typename Option>
void law_name_text<Group, Option>::on_create(sys::state& state) {
	this->base_data.position_y = int16_t(std::max(int32_t(this->base_data.position_y) - 7, int32_t(INT16_MIN)));
	multiline_text::on_create(state);
}
template<typename Group, typename Option>
void law_name_text<Group, Option>::on_update(sys::state& state) {
	auto const g = query_up<Group>(state, this->parent);
	this->text_layout.chunks.clear();
	this->text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, this->base_data, this->black_text);
	p.suppress_links = 1;
	p.leading = -4;
	if(state.ui_data.rtl)
		p.alignment = text::alignment::right;
	text::stacked_layout writer(state, this->text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	if(g)
		text::add_key_text_to_box(state, writer, box, reform_kind<Group, Option>::group_name(state, g));
	writer.close_box(box);
}

template<typename Group, typename Option>
owned_element law_window<Group, Option>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "reform_name")
		return make_element<law_name_text<Group, Option>>(state, id);
	return nullptr;
}
template<typename Group, typename Option>
void law_window<Group, Option>::on_create(sys::state& state) {
	window::on_create(state);
	// The options' list has no definition of its own: 130 by 100 at the window's corner.
	auto made = std::make_unique<law_option_listbox<Group, Option>>();
	made->base_data = element_definition{};
	made->base_data.size_x = 130;
	made->base_data.size_y = 100;
	made->parent = this;
	made->on_create(state);
	list = made.get();
	add_child_to_front(std::move(made));
}
template<typename Group, typename Option>
message_result law_window<Group, Option>::on_message(sys::state&, typed_payload& payload) {
	if(payload.holds<Group>()) {
		payload.assign(group);
		return message_result::consumed;
	}
	return message_result::unseen;
}
template<typename Group, typename Option>
message_result law_window<Group, Option>::on_broadcast(sys::state&, typed_payload& payload) {
	if(auto const* g = payload.get<Group>()) {
		group = *g;
		return message_result::consumed;
	}
	return message_result::unseen;
}

template class law_window<dcon::issue_id, dcon::issue_option_id>;
template class law_window<dcon::reform_id, dcon::reform_option_id>;

namespace {
template<typename Id, typename Names>
Id last_named(sys::state const& state, std::string_view name, int32_t count, Names&& name_of) {
	auto const key = state.find_key(name);
	if(!key)
		return Id{};
	Id found{};
	for(int32_t i = 0; i < count; ++i)
		if(name_of(Id::from_index(i)) == key)
			found = Id::from_index(i);
	return found;
}
template<typename Window, typename Group>
owned_element make_law_window(sys::state& state, element_definition_id id, Group g) {
	auto made = make_element<Window>(state, id);
	if(made) {
		typed_payload payload(g);
		(void)made->dispatch_broadcast(state, payload);
	}
	return made;
}
} // namespace

dcon::issue_id issue_named(sys::state const& state, std::string_view name) {
	return last_named<dcon::issue_id>(state, name, int32_t(state.container.issue_size()),
		[&](dcon::issue_id i) { return state.container.issue.name[i]; });
}
dcon::reform_id reform_named(sys::state const& state, std::string_view name) {
	return last_named<dcon::reform_id>(state, name, int32_t(state.container.reform_size()),
		[&](dcon::reform_id r) { return state.container.reform.name[r]; });
}

owned_element reforms_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto const g = issue_named(state, name))
		return make_law_window<issue_window>(state, id, g);
	return nullptr;
}

void westernize_button::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	disabled = !valid_nation(state, n) || state.container.nation.is_civilized.get(n) ||
		!(nations::national_modifier(state, n, sys::national_mod_offsets::civilization_progress_modifier) >= 1.0f);
}
void westernize_button::button_action(sys::state& state) {
	auto const n = nation_of(state, parent);
	if(valid_nation(state, n))
		command::post::civilize_nation(state, n);
}

namespace {
owned_element frame_less_one(unciv_reforms_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<image>(state, id);
	if(made)
		made->frame = std::max(made->frame - 1, 0);
	return made;
}
constexpr child_row<unciv_reforms_window> unciv_children[] = {
	{"civ_progress", &child_of<unciv_reforms_window, civilization_progress_bar>},
	{"westernize_button", &child_of<unciv_reforms_window, westernize_button>},
	{"research_points_val", &child_of<unciv_reforms_window, nation_research_points_text>},
	{"mil_plusminus_icon", &child_of<unciv_reforms_window, military_reform_icon>},
	{"eco_plusminus_icon", &child_of<unciv_reforms_window, economic_reform_icon>},
	{"eco_main_icon", &frame_less_one},
	{"mil_main_icon", &frame_less_one},
};
} // namespace

owned_element unciv_reforms_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// A reform's name comes before the names of the pane's own parts.
	if(auto const g = reform_named(state, name))
		return make_law_window<reform_window>(state, id, g);
	return make_child_from<unciv_reforms_window>(unciv_children, *this, state, name, id);
}

// ---- movements and rebels ----

std::string movement_sort_name(sys::state const& state, dcon::movement_id m) {
	auto const& c = state.container;
	if(auto const identity = c.movement.associated_independence[m])
		return text::key_to_plain_string(state, c.national_identity.name[identity]);
	auto const o = c.movement.associated_issue_option[m];
	return o ? text::key_to_plain_string(state, c.issue_option.movement_name[o]) : std::string();
}

void visible_movements(sys::state const& state, dcon::nation_id n, uint32_t order, std::vector<dcon::movement_id>& out) {
	out.clear();
	if(!valid_nation(state, n))
		return;
	auto const& c = state.container;
	for(auto row : c.movement_within_of_nation(n)) {
		dcon::movement_id const m(row);
		if(c.movement.pop_support[m] >= 1.0f)
			out.push_back(m);
	}
	if(order == 2) {
		std::vector<std::pair<std::string, dcon::movement_id>> keyed;
		keyed.reserve(out.size());
		for(auto m : out)
			keyed.emplace_back(movement_sort_name(state, m), m);
		std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			if(int const r = a.first.compare(b.first); r != 0)
				return r < 0;
			return a.second.index() < b.second.index();
		});
		for(size_t i = 0; i < out.size(); ++i)
			out[i] = keyed[i].second;
	} else if(order == 0 || order == 1) {
		std::vector<std::pair<float, dcon::movement_id>> keyed;
		keyed.reserve(out.size());
		for(auto m : out)
			keyed.emplace_back(order == 0 ? c.movement.pop_support[m] : c.movement.radicalism[m], m);
		std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			bool const a_nan = std::isnan(a.first);
			bool const b_nan = std::isnan(b.first);
			if(a_nan != b_nan)
				return b_nan;
			if(!a_nan && a.first != b.first)
				return a.first > b.first;
			return a.second.index() < b.second.index();
		});
		for(size_t i = 0; i < out.size(); ++i)
			out[i] = keyed[i].second;
	}
}

bool can_pay_suppression(sys::state const& state, dcon::nation_id n, dcon::movement_id m) {
	if(!m || !valid_nation(state, n))
		return false;
	auto const& c = state.container;
	if(c.movement_within.nation[m] != n || c.pop_movement_membership_of_movement(m).empty())
		return false;
	return c.nation.suppression_points[n] >= command::suppression_cost(state, m);
}

void movement_sort_button::button_action(sys::state& state) {
	if(!parent)
		return;
	typed_payload message(movements_sort_order{order});
	if(parent->on_message(state, message) != message_result::consumed)
		(void)send_up(parent->parent, state, message);
}

void movement_suppress_button::on_update(sys::state& state) {
	disabled = !can_pay_suppression(state, nation_of(state, parent), query_up<dcon::movement_id>(state, parent));
}
void movement_suppress_button::button_action(sys::state& state) {
	auto const m = query_up<dcon::movement_id>(state, parent);
	// The player acts for its own nation only.
	auto const n = state.local_player_nation;
	if(nation_of(state, parent) != n || !can_pay_suppression(state, n, m))
		return;
	auto const& c = state.container;
	command::post::suppress_movement(state, n, c.movement.associated_issue_option[m], c.movement.associated_independence[m]);
}

namespace {
constexpr child_row<movement_entry> movement_children[] = {
	{"name", &child_of<movement_entry, movement_issue_text>},
	{"nationalist_name", &child_of<movement_entry, movement_name_text>},
	{"flag",
		[](movement_entry& row, sys::state& state, element_definition_id id) {
			auto made = make_element<nation_flag_button>(state, id);
			row.flag = made.get();
			return owned_element(std::move(made));
		}},
	{"size", &child_of<movement_entry, movement_support_text>},
	{"radical_val", &child_of<movement_entry, movement_radicalism_text>},
	{"suppress_button", &child_of<movement_entry, movement_suppress_button>},
};
} // namespace

owned_element movement_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<movement_entry>(movement_children, *this, state, name, id);
}
message_result movement_entry::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<dcon::national_identity_id>()) {
		payload.assign(content ? state.container.movement.associated_independence[content] : dcon::national_identity_id{});
		return message_result::consumed;
	}
	return listbox_row<dcon::movement_id>::on_message(state, payload);
}
void movement_entry::on_update(sys::state& state) {
	if(flag)
		flag->set_visible(state, content && bool(state.container.movement.associated_independence[content]));
}

void movements_listbox::on_update(sys::state& state) {
	visible_movements(state, state.local_player_nation, order, items);
	update_rows(state);
}

namespace {
dcon::rebel_faction_id faction_of(sys::state& state, element* from) {
	return query_up<dcon::rebel_faction_id>(state, from);
}
} // namespace

void rebel_faction_name_text::on_update(sys::state& state) {
	auto const f = faction_of(state, parent);
	set_text(state, f ? rebel::rebel_name(state, f) : std::string());
}
tooltip_behavior rebel_faction_name_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void rebel_faction_name_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const f = faction_of(state, parent);
	auto const n = state.local_player_nation;
	if(!f || !valid_nation(state, n))
		return;
	auto const& c = state.container;
	auto const t = c.rebel_faction.type[f];
	if(!t)
		return;
	int32_t const nation_slot = n.index();
	auto condition = [&](dcon::trigger_key k, int32_t slot) {
		trigger_description(state, contents, k, slot, slot, -1);
	};
	auto effect = [&](dcon::effect_key k, int32_t slot, int32_t from, uint32_t first, uint32_t second) {
		effect_description(state, contents, k, slot, slot, from, first, second);
	};
	uint32_t const faction_index = uint32_t(f.index());
	if(auto const k = c.rebel_type.demands_enforced_trigger[t]) {
		text::add_key_name_line(state, contents, "bramo_rf_demands_enforced_trigger", 0);
		condition(k, nation_slot);
	}
	if(auto const k = c.rebel_type.demands_enforced_effect[t]) {
		text::add_key_name_line(state, contents, "bramo_rf_demands_enforced_effect", 0);
		effect(k, nation_slot, -1, state.current_date.value, (faction_index << 4) ^ uint32_t(nation_slot));
	}
	auto const capital = c.nation.capital[n];
	if(auto const k = c.rebel_type.siege_won_trigger[t]) {
		text::add_line_with_variable(state, contents, "bramo_rf_siege_won_trigger", text::variable::x, capital);
		condition(k, capital ? capital.index() : -1);
	}
	if(auto const k = c.rebel_type.siege_won_effect[t]) {
		text::add_line_with_variable(state, contents, "bramo_rf_siege_won_effect", text::variable::x, capital);
		effect(k, capital ? capital.index() : -1, int32_t(faction_index), state.current_date.value,
			(faction_index << 4) ^ faction_index);
	}
}

void rebel_faction_type_icon::on_update(sys::state& state) {
	auto const f = faction_of(state, parent);
	auto const t = f ? state.container.rebel_faction.type[f] : dcon::rebel_type_id{};
	uint8_t const icon = t ? state.container.rebel_type.icon[t] : uint8_t(0);
	frame = icon > 0 ? int32_t(icon) - 1 : 0;
}

void rebel_faction_value_text::on_update(sys::state& state) {
	auto const f = faction_of(state, parent);
	if(!f) {
		set_text(state, std::string_view());
		return;
	}
	auto const& c = state.container;
	switch(kind) {
	case 0: {
		float people = 0.0f;
		for(auto p : c.pop_rebellion_membership_of_rebel_faction(f))
			people += c.pop.size[dcon::pop_id(p)];
		set_text(state, text::format_large_number(narrowing::saturate(people, INT64_MIN, INT64_MAX)));
		break;
	}
	case 1:
		set_text(state, text::format_large_number(int64_t(c.rebel_faction.possible_regiments[f]) - rebel::get_faction_active_regiments(state, f)));
		break;
	case 2: set_text(state, text::format_large_number(rebel::get_faction_active_regiments(state, f))); break;
	case 3: set_text(state, text::format_percentage(c.rebel_faction.organization[f], 1)); break;
	default: set_text(state, text::format_percentage(rebel::get_faction_revolt_chance(state, f), 1)); break;
	}
}

namespace {
template<uint8_t Kind>
owned_element faction_value(rebel_faction_entry&, sys::state& state, element_definition_id id) {
	auto made = make_element<rebel_faction_value_text>(state, id);
	if(made)
		made->kind = Kind;
	return made;
}
constexpr child_row<rebel_faction_entry> faction_children[] = {
	{"size", &faction_value<0>},
	{"name", &child_of<rebel_faction_entry, rebel_faction_name_text>},
	{"type", &child_of<rebel_faction_entry, rebel_faction_type_icon>},
	{"brigades_ready", &faction_value<1>},
	{"brigades_active", &faction_value<2>},
	{"organization", &faction_value<3>},
	{"revolt_risk", &faction_value<4>},
};
} // namespace

owned_element rebel_faction_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<rebel_faction_entry>(faction_children, *this, state, name, id);
}

void rebel_factions_listbox::on_update(sys::state& state) {
	items.clear();
	auto const n = state.local_player_nation;
	if(valid_nation(state, n))
		for(auto f : state.container.rebellion_within_of_ruler(n))
			items.push_back(dcon::rebel_faction_id(f));
	update_rows(state);
}

namespace {
template<uint32_t Order, int32_t Lift>
owned_element movement_sort(movements_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<movement_sort_button>(state, id);
	if(made) {
		made->order = Order;
		made->base_data.position_y = int16_t(std::max(int32_t(made->base_data.position_y) - Lift, int32_t(INT16_MIN)));
	}
	return made;
}
constexpr child_row<movements_window> movements_children[] = {
	{"sortby_size_button", &movement_sort<0, 1>},
	{"sortby_radical_button", &movement_sort<1, 1>},
	{"sortby_name_button", &movement_sort<2, 0>},
	{"rebel_listbox", &child_of<movements_window, rebel_factions_listbox>},
	{"movements_listbox",
		[](movements_window& w, sys::state& state, element_definition_id id) {
			auto made = make_element<movements_listbox>(state, id);
			w.list = made.get();
			return owned_element(std::move(made));
		}},
	{"suppression_value", &child_of<movements_window, suppression_points_text>},
};
} // namespace

owned_element movements_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<movements_window>(movements_children, *this, state, name, id);
}
message_result movements_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* order = payload.get<movements_sort_order>()) {
		if(list) {
			list->order = order->value;
			list->dispatch_update(state);
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

// ---- parties ----

void party_positions(sys::state const& state, dcon::political_party_id p, std::vector<dcon::issue_option_id>& out) {
	out.clear();
	if(!p)
		return;
	for(auto const i : state.culture_definitions.party_issues)
		if(auto const o = state.container.political_party.party_issues.get(p, i))
			out.push_back(o);
}

void issue_name_label::on_update(sys::state& state) {
	auto const i = query_up<dcon::issue_id>(state, parent);
	set_text(state, i ? text::key_to_plain_string(state, state.container.issue.name[i]) : std::string());
}

namespace {
constexpr child_row<party_issue_row> party_issue_children[] = {
	{"issue_group", &child_of<party_issue_row, issue_name_label>},
	{"issue_name", &child_of<party_issue_row, issue_option_text>},
};
} // namespace

owned_element party_issue_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<party_issue_row>(party_issue_children, *this, state, name, id);
}
message_result party_issue_row::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<dcon::issue_id>()) {
		payload.assign(content ? state.container.issue_option.parent_issue[content] : dcon::issue_id{});
		return message_result::consumed;
	}
	return listbox_row<dcon::issue_option_id>::on_message(state, payload);
}
void party_issues_listbox::on_update(sys::state& state) {
	party_positions(state, query_up<dcon::political_party_id>(state, parent), items);
	update_rows(state);
}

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
	text::add_line_with_two_variables(state, contents,
		trigger ? "bramo_political_party_trigger" : "bramo_political_party_no_trigger", text::variable::date_long_0,
		c.political_party.start_date[p], text::variable::date_long_1, c.political_party.end_date[p]);
	if(trigger) {
		int32_t const slot = state.local_player_nation.index();
		trigger_description(state, contents, trigger, slot, slot, -1);
	}
}

namespace {
dcon::political_party_id ruling_party_of(sys::state const& state) {
	auto const n = state.local_player_nation;
	return valid_nation(state, n) ? state.container.nation.ruling_party[n] : dcon::political_party_id{};
}
} // namespace

void ruling_party_button::on_update(sys::state& state) {
	auto const p = ruling_party_of(state);
	set_button_text(state, p ? text::key_to_plain_string(state, state.container.political_party.name[p]) : std::string());
}
void ruling_party_button::button_action(sys::state& state) {
	if(!list) {
		auto* window = parent ? parent->parent : nullptr;
		if(!window)
			return;
		auto made = make_element_by_name<all_parties_window>(state, "all_party_window");
		if(!made) {
			report_missing_definition(state, "all_party_window");
			return;
		}
		list = made.get();
		made->parent = window;
		window->add_child_to_front(std::move(made));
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
	disabled = !p || !valid_nation(state, n) || !command::can_appoint_ruling_party(state, n, command::political_party_data{p});
}
void appoint_party_button::button_action(sys::state& state) {
	auto const p = query_up<dcon::political_party_id>(state, parent);
	auto const n = state.local_player_nation;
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
constexpr child_row<party_row> party_row_children[] = {
	{"party_name", &child_of<party_row, appoint_party_button>},
	{"party_icon", &child_of<party_row, ideology_icon>},
	{"issue_listbox", &child_of<party_row, party_issues_listbox>},
};
constexpr child_row<all_parties_window> all_parties_children[] = {
	{"all_party_window_close", &child_of<all_parties_window, generic_close_button>},
	{"party_listbox", &child_of<all_parties_window, party_listbox>},
};
constexpr child_row<ruling_party_window> ruling_party_children[] = {
	{"politics_selectparty_entrybg", &child_of<ruling_party_window, invisible_element>},
	{"party_name", &child_of<ruling_party_window, ruling_party_button>},
	{"party_icon", &child_of<ruling_party_window, ruling_ideology_icon>},
	{"issue_listbox", &child_of<ruling_party_window, party_issues_listbox>},
};
} // namespace

owned_element party_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<party_row>(party_row_children, *this, state, name, id);
}
message_result party_row::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<dcon::ideology_id>()) {
		payload.assign(content ? state.container.political_party.ideology[content] : dcon::ideology_id{});
		return message_result::consumed;
	}
	return listbox_row<dcon::political_party_id>::on_message(state, payload);
}
void party_listbox::on_update(sys::state& state) {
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
	base_data.position_y = int16_t(std::max(int32_t(base_data.position_y) - 66, int32_t(INT16_MIN)));
}

owned_element ruling_party_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<ruling_party_window>(ruling_party_children, *this, state, name, id);
}
message_result ruling_party_window::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<dcon::political_party_id>()) {
		payload.assign(ruling_party_of(state));
		return message_result::consumed;
	}
	return message_result::unseen;
}
void ruling_party_window::on_create(sys::state& state) {
	window::on_create(state);
	if(auto const* at = definition_of(state, find_definition_by_name(state, "ruling_party_pos"))) {
		base_data.position_x = at->position_x;
		base_data.position_y = at->position_y;
	}
}

// ---- release of nations ----

namespace {
dcon::national_identity_id identity_of(sys::state const& state, dcon::nation_id n) {
	return valid_nation(state, n) ? dcon::national_identity_id(state.container.identity_holder_of_nation(n).value)
																: dcon::national_identity_id{};
}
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
	std::vector<std::pair<std::string, dcon::national_identity_id>> keyed;
	for(auto i : c.national_identity_range())
		if(can_release(state, n, i, false))
			keyed.emplace_back(text::key_to_plain_string(state, c.national_identity.name[i]), i);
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
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	// White by default, as on a dark popup.
	auto p = bordered_layout_parameters(state, base_data, false);
	p.suppress_links = 1;
	text::stacked_layout writer(state, text_layout, p);
	release_description(state, writer, i, in_popup ? text::text_colour::white : text::text_colour::black);
	if(in_popup) {
		for(auto& chunk : text_layout.chunks)
			if(chunk.colour == text::text_colour::black)
				chunk.colour = text::text_colour::white;
	}
}

void release_nation_button::button_action(sys::state& state) {
	auto const i = query_up<dcon::national_identity_id>(state, parent);
	auto const n = i ? state.container.identity_holder.nation[i] : dcon::nation_id{};
	(void)send_up(parent, state, release_request{n});
}

namespace {
constexpr child_row<release_nation_row> release_row_children[] = {
	{"name", &child_of<release_nation_row, national_identity_name_label>},
	{"country_flag", &child_of<release_nation_row, nation_flag_button>},
	{"type", &child_of<release_nation_row, nation_vassal_kind_text>},
	{"desc", &child_of<release_nation_row, release_description_text>},
	{"country_release_vassal", &child_of<release_nation_row, release_nation_button>},
};
constexpr child_row<release_nation_window> release_window_children[] = {
	{"nations", &child_of<release_nation_window, release_nation_listbox>},
};
owned_element popup_background(release_confirm_popup& popup, sys::state& state, element_definition_id id) {
	auto made = make_element<draggable_target>(state, id);
	if(made) {
		made->base_data.size_x = popup.base_data.size_x;
		made->base_data.size_y = popup.base_data.size_y;
	}
	return made;
}
template<bool PlayAs>
owned_element confirm_button(release_confirm_popup&, sys::state& state, element_definition_id id) {
	auto made = make_element<release_confirm_button>(state, id);
	if(made)
		made->play_as = PlayAs;
	return made;
}
owned_element popup_description(release_confirm_popup&, sys::state& state, element_definition_id id) {
	auto made = make_element<release_description_text>(state, id);
	if(made)
		made->in_popup = true;
	return made;
}
owned_element popup_title(release_confirm_popup&, sys::state& state, element_definition_id id) {
	auto made = make_element<simple_text>(state, id);
	if(made)
		made->set_text(state, text::key_name_to_plain_string(state, "politics_release_vassal"));
	return made;
}
constexpr child_row<release_confirm_popup> popup_children[] = {
	{"background", &popup_background},
	{"default_popup_banner", &child_of<release_confirm_popup, image>},
	{"title", &popup_title},
	{"description", &popup_description},
	{"agreebutton", &confirm_button<false>},
	{"declinebutton", &child_of<release_confirm_popup, generic_close_button>},
	{"playasbutton", &confirm_button<true>},
};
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
	if(payload.holds<dcon::national_identity_id>()) {
		auto const candidate = query_up<release_candidate_query>(state, parent).nation;
		payload.assign(identity_of(state, candidate));
		return message_result::consumed;
	}
	return message_result::unseen;
}
void release_confirm_popup::on_create(sys::state& state) {
	window::on_create(state);
	set_visible(state, false);
	base_data.position_x = 0;
	base_data.position_y = 0;
}

// ---- the window ----

owned_element make_politics_window(sys::state& state, element_definition_id definition) {
	return make_element<politics_window>(state, definition);
}

message_result politics_window::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	return message_result::consumed;
}

message_result politics_window::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<dcon::nation_id>()) {
		payload.assign(state.local_player_nation);
		return message_result::consumed;
	}
	if(payload.holds<politics_window_tab>()) {
		payload.assign(politics_window_tab{current_tab});
		return message_result::consumed;
	}
	if(auto const* tab = payload.get<politics_tab_change>()) {
		show_tab(state, tab->value);
		return message_result::consumed;
	}
	if(auto const* request = payload.get<release_request>()) {
		release_candidate = request->nation;
		if(release_confirm) {
			release_confirm->set_visible(state, true);
			move_child_to_front(release_confirm);
		}
		return message_result::consumed;
	}
	if(payload.holds<release_candidate_query>()) {
		payload.assign(release_candidate_query{release_candidate});
		return message_result::consumed;
	}
	if(auto const* order = payload.get<politics_issue_sort>()) {
		if(issues) {
			sort_issue_options(state, state.local_player_nation, issues->items, order->value);
			issues->update_rows(state);
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

void politics_window::show_tab(sys::state& state, uint8_t tab) {
	for(auto* pane : {reforms, unciv_reforms, decisions, movements, release})
		if(pane && pane->is_visible())
			pane->set_visible(state, false);
	auto const n = state.local_player_nation;
	bool const civilized = valid_nation(state, n) && state.container.nation.is_civilized.get(n);
	element* shown = tab == 0 ? (civilized ? reforms : unciv_reforms)
		: tab == 1            ? movements
		: tab == 2            ? decisions
		: tab == 3            ? release
													: nullptr;
	if(shown)
		shown->set_visible(state, true);
	current_tab = tab;
}

void politics_window::on_update(sys::state& state) {
	auto const n = state.local_player_nation;
	bool const civilized = valid_nation(state, n) && state.container.nation.is_civilized.get(n);
	element* const wrong = civilized ? unciv_reforms : reforms;
	element* const right = civilized ? reforms : unciv_reforms;
	if(wrong && wrong->is_visible()) {
		wrong->set_visible(state, false);
		if(right)
			right->set_visible(state, true);
	}
}

namespace {

template<uint8_t Value>
owned_element tab_child(politics_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<politics_tab_button>(state, id);
	if(made)
		made->value = Value;
	return made;
}

// A pane made hidden (or shown), kept by the window.
template<typename T, element* politics_window::*Member, bool Shown>
owned_element pane_child(politics_window& w, sys::state& state, element_definition_id id) {
	auto made = make_element<T>(state, id);
	if(made) {
		if(!Shown)
			made->flags = uint8_t(made->flags | element::is_invisible_mask);
		w.*Member = made.get();
	}
	return made;
}

template<uint8_t Value>
owned_element value_child(politics_window&, sys::state& state, element_definition_id id) {
	auto made = make_element<politics_value_button>(state, id);
	if(made)
		made->value = Value;
	return made;
}

using people_ideology_piechart = demographic_piechart<dcon::nation_id, dcon::ideology_id>;

constexpr child_row<politics_window> politics_children[] = {
	{"main_bg", &child_of<politics_window, image>},
	{"bg_politics", &child_of<politics_window, image>},
	{"close_button", &child_of<politics_window, generic_close_button>},
	{"reforms_tab", &tab_child<0>},
	{"movements_tab", &tab_child<1>},
	{"decisions_tab", &tab_child<2>},
	{"release_nations_tab", &tab_child<3>},
	{"reforms_window", &pane_child<reforms_window, &politics_window::reforms, true>},
	{"unciv_reforms_window", &pane_child<unciv_reforms_window, &politics_window::unciv_reforms, false>},
	{"movements_window", &pane_child<movements_window, &politics_window::movements, false>},
	{"decision_window", &pane_child<decision_window, &politics_window::decisions, false>},
	{"release_nation", &pane_child<release_nation_window, &politics_window::release, false>},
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
	{"hold_election", &child_of<politics_window, hold_election_button>},
	{"upperhouse_ideology_listbox", &child_of<politics_window, upper_house_listbox>},
	{"issue_listbox",
		[](politics_window& w, sys::state& state, element_definition_id id) {
			auto made = make_element<issue_option_listbox>(state, id);
			w.issues = made.get();
			return owned_element(std::move(made));
		}},
	{"sort_by_issue_name", &value_child<0>},
	{"sort_by_people", &value_child<1>},
	{"sort_by_voters", &value_child<2>},
};

} // namespace

owned_element politics_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<politics_window>(politics_children, *this, state, name, id);
}

void politics_window::on_create(sys::state& state) {
	window::on_create(state);
	if(auto party = make_element_by_name<ruling_party_window>(state, "party_window")) {
		party->parent = this;
		add_child_to_front(std::move(party));
	} else {
		report_missing_definition(state, "party_window");
	}
	if(auto popup = make_element_by_name<release_confirm_popup>(state, "releaseconfirm")) {
		release_confirm = popup.get();
		popup->parent = this;
		add_child_to_front(std::move(popup));
	} else {
		report_missing_definition(state, "releaseconfirm");
	}
	set_visible(state, false);
}

} // namespace ui
