// The diplomacy window's details pane of the selected nation, its three groups by tab, and the
// rows of the great powers' standing in a lesser nation.
#include "gui/windows/diplomacy/country_facts.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/definitions/cb_flags.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/frame/nation_lists.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/name_texts.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/politics.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"
#include "queries/military_queries.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Asks the elements from the given one upwards for the selected nation and turns an id that is no
// longer valid into an empty one. Callers thus need a single test before they index nation data.
dcon::nation_id nation_of(sys::state& state, element* from) {
	auto const n = query_up<dcon::nation_id>(state, from);
	return n && state.container.nation_is_valid(n) ? n : dcon::nation_id{};
}
std::string plain(sys::state const& state, dcon::text_key k) {
	return text::key_to_plain_string(state, k);
}
// Moves the layout's cursor down by one line height, which leaves a blank line between two parts
// of a tooltip.
void gap(sys::state& state, text::multi_column_layout& contents) {
	contents.column_y += text::layout_line_advance(state, contents.parameters);
}
// The type ids tested here come from stored casus belli entries as raw numbers, so they are
// checked against the table size before being used as an index.
bool valid_cb(sys::state const& state, dcon::cb_type_id t) {
	return t && uint32_t(t.index()) < state.container.cb_type_size();
}

} // namespace

// Works out how many great-power rows the pane gets and how many stand in one column before the
// next begins. A count of 8 gives 8 rows at 4 a column; a count of 20 still gives 8 rows, but at
// 10 a column, so all of them stand in the first.
non_gp_row_layout non_gp_rows_for(float great_nations_count) noexcept {
	// The count is a float define, so it is brought into the integer range first. The remainder
	// then wraps it: 256 gives 0 and therefore no rows.
	int64_t const g = narrowing::saturate(great_nations_count, 0, INT32_MAX) % 256;
	non_gp_row_layout out;
	out.rows = uint32_t(std::min<int64_t>(g, 8));
	// The lower bound of 1 matters for counts of 0 and 1, where g / 2 is 0: on_create divides the
	// slot by this number.
	out.per_column = uint32_t(std::max<int64_t>(g / 2, 1));
	return out;
}

// ---- texts ----

void nation_status_line::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	if(!n) {
		set_text(state, std::string{});
		return;
	}
	auto const& c = state.container;
	std::string line = nation_status_key(state, n);
	// A nation with an overlord gets a second part after its status: a comma, the substate or
	// satellite wording, and the overlord's name. An independent nation has no ruler here and
	// keeps the status alone.
	if(auto const o = c.overlord.ruler[n]) {
		line += ", ";
		line += text::key_name_to_plain_string(state, c.nation.is_substate.get(n) ? "substate_of_nocolor" : "satellite_of_nocolor");
		line += " ";
		line += plain(state, text::get_name(state, o));
	}
	set_text(state, line);
}

void primary_culture_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	if(!n) {
		set_text(state, std::string{});
		return;
	}
	auto const& c = state.container;
	auto const culture = c.nation.primary_culture[n];
	auto const religion = c.nation.religion[n];
	// Culture and religion are tested separately, so a nation lacking one of them still shows the
	// other, with the comma in between.
	set_text(state, (culture ? plain(state, c.culture.name[culture]) : std::string{}) + ", " +
			(religion ? plain(state, c.religion.name[religion]) : std::string{}));
}
tooltip_behavior primary_culture_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void primary_culture_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	if(!n)
		return;
	auto const& c = state.container;
	auto const culture = c.nation.primary_culture[n];
	auto const religion = c.nation.religion[n];
	// Both lines are written even when the nation has no culture or religion; an empty text key
	// then stands in for the name, as the name tables must not be indexed with an unset id.
	text::add_line_with_variable(state, contents, "is_primary_culture", text::variable::name,
			culture ? c.culture.name[culture] : dcon::text_key{});
	text::add_line_with_variable(state, contents, "is_primary_religion", text::variable::name,
			religion ? c.religion.name[religion] : dcon::text_key{});
}

void accepted_cultures_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	std::string names;
	if(n) {
		auto const& c = state.container;
		// Accepted cultures are held as one flag per culture, so the list is found by walking all
		// cultures and comes out in their id order. The separator is added ahead of every name but
		// the first.
		for(auto k : c.culture_range()) {
			if(!c.nation.accepted_cultures.get(n, k))
				continue;
			if(!names.empty())
				names += ", ";
			names += plain(state, c.culture.name[k]);
		}
	}
	set_text(state, text::key_name_to_plain_string(state, names));
}
tooltip_behavior accepted_cultures_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void accepted_cultures_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	if(!n)
		return;
	auto const& c = state.container;
	for(auto k : c.culture_range())
		if(c.nation.accepted_cultures.get(n, k))
			text::add_line_with_variable(state, contents, "is_accepted_culture2", text::variable::name, c.culture.name[k]);
}

void infamy_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	// With no nation selected the text falls back to 0 instead of keeping the figure of the
	// previous one.
	set_text(state, text::format_float(n ? state.container.nation.infamy[n] : 0.0f, 2));
}

void war_exhaustion_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	// War exhaustion is stored in points of a hundred and the formatter takes a share, hence the
	// division: 12.5 is passed on as 0.125.
	set_text(state, text::format_percentage((n ? state.container.nation.war_exhaustion[n] : 0.0f) / 100.0f, 1));
}
tooltip_behavior war_exhaustion_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void war_exhaustion_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	if(!n)
		return;
	float const x = nations::national_modifier(state, n, sys::national_mod_offsets::war_exhaustion);
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "diplomacy_wx_1");
	// A rising value is bad for the nation and therefore red, a falling one green. The plus sign
	// has to be added by hand, whereas a negative number brings its own minus.
	if(x > 0.0f) {
		text::add_string_to_box(state, contents, box, "+", text::text_colour::red);
		text::add_string_to_box(state, contents, box, text::format_float(x, 2), text::text_colour::red);
	} else if(x == 0.0f) {
		text::add_string_to_box(state, contents, box, "+0", text::text_colour::white);
	} else {
		text::add_string_to_box(state, contents, box, text::format_float(x, 2), text::text_colour::green);
	}
	contents.close_box(box);
	active_modifiers_description(state, contents, n, 15, uint32_t(sys::national_mod_offsets::war_exhaustion), false);
}

// One class serves both the brigade and the ship count; the ships member picks the source here,
// and the wording and technology branch in the tooltip. The child table sets it for "ships_text".
void forces_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	int64_t const count = !n ? 0 : ships ? military::total_ships(state, n) : int64_t(state.container.nation.active_regiments[n]);
	set_text(state, text::format_large_number(count));
}
tooltip_behavior forces_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void forces_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	if(!n)
		return;
	auto const& c = state.container;
	int32_t const count = ships ? military::total_ships(state, n) : int32_t(c.nation.active_regiments[n]);
	text::add_line_with_variable(state, contents, ships ? "diplomacy_ships" : "diplomacy_brigades", text::variable::value,
			text::int_wholenum{count});
	gap(state, contents);
	auto const wanted = ships ? culture::tech_category::navy : culture::tech_category::army;
	auto const& folders = state.culture_definitions.tech_folders;
	int32_t known = 0;
	int32_t all = 0;
	// Counts the technologies of the matching branch and how many of them the nation has: 3 active
	// out of 5 army technologies are shown as 3 and 5.
	for(auto t : c.technology_range()) {
		auto const f = c.technology.folder_index[t];
		// The folder index is checked before it is used, and the order of the two conditions
		// matters: the category may be read only for an index inside the folder list.
		if(f >= folders.size() || folders[f].category != wanted)
			continue;
		++all;
		if(c.nation.active_technologies.get(n, t))
			++known;
	}
	text::add_line_with_two_variables(state, contents, ships ? "navy_technology_levels" : "army_technology_levels",
			text::variable::val, text::int_wholenum{known}, text::variable::max, text::int_wholenum{all});
}

// ---- casus belli against the nation ----

namespace {

// A short name for the evaluator that spells out the order of its slots: primary, THIS, FROM. All
// three are nation indices in the one call below.
bool holds(sys::state const& state, dcon::trigger_key key, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return trigger::evaluate(state, key, primary, this_slot, from_slot);
}

} // namespace

void available_cb_icon::on_update(sys::state& state) {
	// The entry comes from the available_cb_window around the icon, which answers this query with
	// the item it currently shows.
	auto const item = query_up<military::available_cb>(state, parent);
	dcon::cb_type_id const t(item.cb_type);
	frame = wargoal_frame(state, t);
	auto const n = nation_of(state, parent);
	auto const p = state.local_player_nation;
	// Icons are reused for other entries, so the flag is reset on each update. A type without a
	// usage condition, or a missing nation, then leaves the icon enabled.
	disabled = false;
	if(valid_cb(state, t) && n && p)
		if(auto const use = state.container.cb_type.can_use[t])
			disabled = !holds(state, use, n.index(), p.index(), n.index());
}
tooltip_behavior available_cb_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void available_cb_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const item = query_up<military::available_cb>(state, parent);
	dcon::cb_type_id const t(item.cb_type);
	if(!valid_cb(state, t))
		return;
	auto const& c = state.container;
	text::add_line(state, contents, c.cb_type.name[t]);
	// Entries added for types that are always available carry a default date, while held ones
	// bring their own expiration.
	if(item.expiration)
		text::add_line_with_variable(state, contents, "until_date", text::variable::x, item.expiration);
	auto const n = nation_of(state, parent);
	auto const p = state.local_player_nation;
	// The conditions are listed only when the type has some and both nations are known, since the
	// description is worked out for that pair.
	if(auto const use = c.cb_type.can_use[t]; use && n && p) {
		gap(state, contents);
		text::add_key_name_line(state, contents, "cb_conditions_header", 0);
		trigger_description(state, contents, use, n.index(), p.index(), n.index());
	}
}
owned_element available_cb_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "wargoal_icon")
		return make_element<available_cb_icon>(state, id);
	return nullptr;
}
message_result available_cb_window::on_message(sys::state& state, typed_payload& payload) {
	// Queries from the icon below are answered first with the current item. If the payload is no
	// such query, it may be the new content that the icon box sends when it reuses this window.
	if(answer(payload, item))
		return message_result::consumed;
	if(auto* fresh = payload.get<new_row_content<military::available_cb>>()) {
		// The item must be replaced before the update is dispatched, because the icon reads it
		// back through a query during that update.
		item = fresh->item;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}
void available_cb_icons::update_subelement(sys::state& state, available_cb_window& sub, military::available_cb const& item) {
	update_subelement_by_content(state, sub, item);
}
// Gathers two kinds of entries: those the player holds against the selected nation, then the types
// flagged as always available whose conditions are met now. Without a nation or a valid player, or
// when the player looks at their own nation, the box is emptied.
void available_cb_icons::on_update(sys::state& state) {
	contents.clear();
	auto const n = nation_of(state, parent);
	auto const p = state.local_player_nation;
	if(n && p && n != p && state.container.nation_is_valid(p)) {
		auto const& c = state.container;
		// The player's store covers every target, so entries against other nations are passed
		// over.
		for(auto const& held : c.nation.available_cbs.get(p))
			if(dcon::nation_id(held.target) == n)
				contents.push_back(held);
		for(auto t : c.cb_type_range())
			if((c.cb_type.type_bits[t] & military::cb_flag::always) != 0 && military::cb_conditions_satisfied(state, p, n, t))
				contents.push_back(military::available_cb{sys::date{}, n.value, t.value});
	}
	update_subelements(state);
}

owned_element current_wargoal_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "wargoal_icon")
		return make_element<wargoal_icon>(state, id);
	return nullptr;
}
message_result current_wargoal_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, item))
		return message_result::consumed;
	if(auto* fresh = payload.get<new_row_content<wargoal_info>>()) {
		item = fresh->item;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}
void current_wargoal_icons::update_subelement(sys::state& state, current_wargoal_window& sub, wargoal_info const& item) {
	update_subelement_by_content(state, sub, item);
}
// Shows the war goals the player has added against the selected nation in the war they are
// fighting each other in. If there is no such war the box stays empty.
void current_wargoal_icons::on_update(sys::state& state) {
	contents.clear();
	auto const n = nation_of(state, parent);
	auto const p = state.local_player_nation;
	if(n && p && n != p) {
		auto const& c = state.container;
		if(auto const w = military::find_war_between(state, n, p)) {
			for(auto g : c.wargoals_attached_of_war(w)) {
				// A war can hold goals of several nations on both sides; goals added by allies, or
				// aimed at another enemy, are left out.
				if(c.wargoal.added_by[g] != p || c.wargoal.target_nation[g] != n)
					continue;
				contents.push_back(wargoal_info{p, n, c.wargoal.secondary_nation[g], c.wargoal.associated_tag[g],
					c.wargoal.associated_state[g], c.wargoal.type[g]});
			}
		}
	}
	update_subelements(state);
}

// ---- adding a war goal ----

namespace {

// Gives the jingoism share needed to add a goal without holding a casus belli. In a great war the
// base is scaled by a further define: a base of 0.5 and a factor of 0.5 would need 0.25. With no
// war the base is returned.
float jingoism_requirement(sys::state const& state, dcon::war_id w) {
	float r = state.defines.wargoal_jingoism_requirement;
	if(w && state.container.war.is_great.get(w))
		r *= state.defines.gw_wargoal_jingoism_requirement_mod;
	return r;
}
// Both target and type must match in the same entry; a casus belli of this type against a third
// nation does not count.
bool holds_cb_against(sys::state const& state, dcon::nation_id p, dcon::nation_id n, dcon::cb_type_id t) {
	for(auto const& held : state.container.nation.available_cbs.get(p))
		if(dcon::nation_id(held.target) == n && dcon::cb_type_id(held.cb_type) == t)
			return true;
	return false;
}

} // namespace

// Decides whether the player could add at least one goal against the nation. The cheap tests on
// points and war come first, then the types are searched until one fits. The button's tooltip
// lists the same conditions one by one, so a change here has to be repeated there.
bool can_add_wargoal_against(sys::state const& state, dcon::nation_id n) {
	auto const p = state.local_player_nation;
	if(!n || !p)
		return false;
	// The cheat is tested before everything but the two ids, so it also allows nations the player
	// is not at war with.
	if(state.console_cheats.always_allow_wargoals)
		return true;
	auto const& c = state.container;
	if(n == p || c.nation.diplomatic_points[p] < state.defines.addwargoal_diplomatic_cost)
		return false;
	auto const w = military::find_war_between(state, p, n);
	// An attacker passes at once; a defender passes as long as
	// military::defender_has_flagged_wargoals is false for this war.
	if(!w || !(military::is_attacker(state, w, p) || !military::defender_has_flagged_wargoals(state, w)))
		return false;
	// Worked out once before the loop, as neither the share nor the requirement depends on the
	// type.
	bool const jingoistic = military::jingoism_share(state, p) >= jingoism_requirement(state, w);
	for(auto t : c.cb_type_range()) {
		if(!military::cb_conditions_satisfied(state, p, n, t))
			continue;
		uint32_t const bits = c.cb_type.type_bits[t];
		// A type not flagged as always available needs either an entry held against this nation,
		// or enough jingoism and a type without the is_not_constructing_cb flag. So a type with
		// that flag has to be held, however high the share.
		if((bits & military::cb_flag::always) == 0) {
			if(holds_cb_against(state, p, n, t))
				return true;
			if((bits & military::cb_flag::is_not_constructing_cb) == 0 && jingoistic)
				return true;
		} else if(military::cb_conditions_satisfied_for_war(state, p, n, t, w)) {
			return true;
		}
	}
	return false;
}

void add_wargoal_button::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	if(!n)
		return;
	// A permitted goal is not enough: without the war goal dialog there would be nothing to
	// complete the action, so the button is disabled then too. With no nation selected, the
	// earlier return leaves the former state.
	disabled = !can_add_wargoal_against(state, n) || !dialog_was_made(state, parent, made_dialog::war_goal);
}
void add_wargoal_button::button_action(sys::state& state) {
	if(parent && dialog_was_made(state, parent, made_dialog::war_goal))
		(void)send_up(parent, state, diplomacy_action{diplomacy_dialog::add_war_goal});
}
tooltip_behavior add_wargoal_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void add_wargoal_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	auto const p = state.local_player_nation;
	if(!n || !p)
		return;
	// This line comes before the rule checks, so that it also appears when one of the returns
	// below ends the tooltip early.
	if(!dialog_was_made(state, parent, made_dialog::war_goal))
		add_no_dialog_line(state, contents);
	if(n == p) {
		text::add_condition_line(state, contents, "add_wg_1", false);
		return;
	}
	auto const& c = state.container;
	float const cost = state.defines.addwargoal_diplomatic_cost;
	// A cost of zero or less is always met, so the line would say nothing and is left out.
	if(cost > 0.0f)
		text::add_condition_line_with_variable(state, contents, "add_wg_3", cost <= c.nation.diplomatic_points[p],
				text::variable::x, text::int_wholenum{narrowing::to_int32(cost)});
	auto const w = military::find_war_between(state, p, n);
	text::add_condition_line(state, contents, "add_wg_2", bool(w));
	// The remaining conditions are about the war itself, so without one the list ends at the
	// failed war line.
	if(!w)
		return;
	text::add_condition_line(state, contents, "add_wg_5",
			military::is_attacker(state, w, p) || !military::defender_has_flagged_wargoals(state, w));
	// Looks for a type that can be used without any jingoism, either an always available one that
	// fits this war or one held as an entry. If there is one, the requirement does not stand in
	// the way and its line is dropped.
	for(auto t : c.cb_type_range()) {
		if(!military::cb_conditions_satisfied(state, p, n, t))
			continue;
		bool const always = (c.cb_type.type_bits[t] & military::cb_flag::always) != 0;
		if(always ? military::cb_conditions_satisfied_for_war(state, p, n, t, w) : holds_cb_against(state, p, n, t))
			return;
	}
	float const share = military::jingoism_share(state, p);
	float const needed = jingoism_requirement(state, w);
	text::add_condition_line_with_two_variables(state, contents, "add_wg_4", share >= needed, text::variable::x,
			text::percentage_one_place{share}, text::variable::y, text::percentage_one_place{needed});
}

// ---- lesser-nation rows ----

namespace {

// What one lesser-nation row is about: the great power in its slot and that power's relationship
// row with the selected nation. Either may be empty.
struct standing {
	dcon::nation_id great_power;
	dcon::gp_relationship_id relation;
};
// Both answers come from above the element: the slot from the row, which answers for its children,
// and the nation from further up, because the row lets that query pass.
standing standing_of(sys::state& state, element* from) {
	auto const slot = query_up<great_power_slot>(state, from).value;
	auto const g = nations::get_nth_great_power(state, slot);
	auto const n = nation_of(state, from);
	standing out{g, {}};
	// The relationship is looked up only when both nations exist. It may still come back empty,
	// which the callers treat as neutral opinion and zero influence.
	if(g && n)
		out.relation = state.container.find_gp_relationship(n, g);
	return out;
}

} // namespace

dcon::national_identity_id non_gp_flag_button::get_current_nation(sys::state& state) {
	return identity_of(state, standing_of(state, parent).great_power);
}
void non_gp_flag_button::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}

void non_gp_value_text::on_update(sys::state& state) {
	auto const s = standing_of(state, parent);
	auto const& c = state.container;
	switch(kind) {
	case great_power_standing::opinion:
		set_text(state, text::get_influence_level_name(state,
				s.relation ? uint8_t(c.gp_relationship.status[s.relation] & nations::influence::level_mask) : nations::influence::level_neutral));
		break;
	case great_power_standing::influence:
		set_text(state, text::format_float(s.relation ? c.gp_relationship.influence[s.relation] : 0.0f, 1));
		break;
	// Investment is not part of the influence relationship but of a separate one between the two
	// nations. It is therefore looked up here on its own, and a missing row counts as 0.
	case great_power_standing::investment: {
		auto const n = nation_of(state, parent);
		dcon::unilateral_relationship_id row;
		if(s.great_power && n)
			row = c.find_unilateral_relationship(n, s.great_power);
		set_text(state, text::format_money(row ? c.unilateral_relationship.foreign_investment[row] : 0.0f));
		break;
	}
	}
}

void non_gp_penalty_icon::on_update(sys::state& state) {
	auto const s = standing_of(state, parent);
	// The icon stands for a single status flag, chosen by its entry in the child table. The
	// relation is tested first, since its status must not be read through an empty id.
	bool const shown = s.relation && (state.container.gp_relationship.status[s.relation] & bit) != 0;
	// Visibility is set only on a change, so an update that alters nothing does not trigger
	// set_visible.
	if(shown != is_visible())
		set_visible(state, shown);
}
tooltip_behavior non_gp_penalty_icon::tooltip_kind(sys::state&) {
	// A hidden icon has no penalty to explain and so reports no tooltip.
	return is_visible() ? tooltip_behavior::built_on_arrival : tooltip_behavior::no_tooltip;
}
void non_gp_penalty_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const s = standing_of(state, parent);
	if(!s.relation)
		return;
	// Both penalties read the same expiry date field; the icon's flag decides just the wording.
	text::add_line_with_variable(state, contents, bit == nations::influence::is_banned ? "dp_inf_tooltip_ban" : "dp_inf_tooltip_discredit",
			text::variable::x, state.container.gp_relationship.penalty_expires_date[s.relation]);
}

namespace {

// The three value texts and the two penalty icons are each one class. These templates make a child
// and fix its kind or its flag at creation, so the table below needs no separate class per entry.
template<great_power_standing Kind>
constexpr auto value_child = &child_with<non_gp_influence_row, non_gp_value_text, member_is<&non_gp_value_text::kind, Kind>>;
template<uint8_t Bit>
constexpr auto penalty_child = &child_with<non_gp_influence_row, non_gp_penalty_icon, member_is<&non_gp_penalty_icon::bit, Bit>>;

constexpr child_row<non_gp_influence_row> non_gp_children[] = {
	{"country_flag", &child_of<non_gp_influence_row, non_gp_flag_button>},
	{"nongp_country_opinion", value_child<great_power_standing::opinion>},
	{"nongp_country_influence", value_child<great_power_standing::influence>},
	{"nongp_country_invest", value_child<great_power_standing::investment>},
	{"country_discredited", penalty_child<nations::influence::is_discredited>},
	{"country_banned_embassy", penalty_child<nations::influence::is_banned>},
};
// Stops the build if two entries share a name.
static_assert(child_names_unique(non_gp_children));

} // namespace

owned_element non_gp_influence_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<non_gp_influence_row>(non_gp_children, *this, state, name, id);
}
message_result non_gp_influence_row::on_message(sys::state&, typed_payload& payload) {
	// Answers the children's question for the slot, on which standing_of relies. Anything else is
	// reported as unseen, including their question for the nation, which has to reach the elements
	// above.
	if(answer(payload, great_power_slot{slot}))
		return message_result::consumed;
	return message_result::unseen;
}

// ---- the pane ----

namespace {

using facts_maker = owned_element (*)(diplomacy_country_facts&, sys::state&, element_definition_id);

// A child standing Up pixels above its definition's place.
template<typename T, int16_t Up = 0>
constexpr facts_maker made = &child_with<diplomacy_country_facts, T, moved_by<0, int16_t(-Up)>>;

// Says when a child is shown. Those marked always are not tracked at all; each of the others goes
// into the list of its group, which on_update shows or hides as a whole.
enum class group : uint8_t { always, relation, great_power, lesser, situation };
struct facts_row {
	std::string_view name;
	facts_maker make;
	group in;
};

// Ties each child name of the interface definition to the class made for it and to its group. The
// same class may appear under several names: the sphere flags serve both the great-power group and
// the situation group. Most flag boxes are moved up 7 pixels.
constexpr facts_row facts_children[] = {
	{"country_flag", made<nation_flag_button>, group::always},
	{"country_flag_overlay", made<nation_status_icon>, group::always},
	{"country_name", made<nation_name_text>, group::always},
	{"country_status", made<nation_status_line>, group::always},
	{"selected_nation_totalrank", made<nation_overall_rank_text>, group::always},
	{"selected_total_rank", made<nation_overall_rank_text>, group::always},
	{"ideology_icon", made<ruling_ideology_icon>, group::always},
	{"country_party", made<nation_ruling_party_text>, group::always},
	{"country_gov", made<nation_government_text>, group::always},
	{"country_tech", made<tech_school_text>, group::always},
	{"our_relation_icon", made<image>, group::relation},
	{"our_relation", made<nation_opinion_text>, group::relation},
	{"country_prestige", made<nation_prestige_text>, group::always},
	{"selected_prestige_rank", made<nation_prestige_rank_text>, group::always},
	{"country_economic", made<nation_industry_score_text>, group::always},
	{"selected_industry_rank", made<nation_industry_rank_text>, group::always},
	{"country_military", made<nation_military_score_text>, group::always},
	{"selected_military_rank", made<nation_military_rank_text>, group::always},
	{"country_total", made<nation_total_score_text>, group::always},
	{"country_population", made<nation_population_text>, group::always},
	{"country_primary_cultures", made<primary_culture_text>, group::always},
	{"country_accepted_cultures", made<accepted_cultures_text>, group::always},
	{"selected_military_icon", made<nation_mobilized_icon>, group::always},
	{"gp_extra_info_bg", made<image>, group::great_power},
	{"country_gp_friendly_label", made<simple_text>, group::great_power},
	{"country_gp_cordial_label", made<simple_text>, group::great_power},
	{"country_gp_sphere_label", made<simple_text>, group::great_power},
	{"country_gp_friendly", made<overlapping_friendly_flags, 7>, group::great_power},
	{"country_gp_cordial", made<overlapping_cordial_flags, 7>, group::great_power},
	{"country_gp_sphere", made<overlapping_sphere_flags, 7>, group::great_power},
	{"nongp_extra_info_bg", made<image>, group::lesser},
	{"war_extra_info_bg", made<image>, group::situation},
	{"country_wars", made<overlapping_enemy_flags, 7>, group::situation},
	{"country_wars_text", made<simple_text>, group::situation},
	{"country_allies_text", made<simple_text>, group::situation},
	{"country_protected_text", made<simple_text>, group::situation},
	{"country_truce_text", made<simple_text>, group::situation},
	{"country_cb_text", made<simple_text>, group::situation},
	{"infamy_icon", made<image>, group::situation},
	{"warexhastion_icon", made<image>, group::situation},
	{"brigade_icon", made<image>, group::situation},
	{"ships_icon", made<image>, group::situation},
	{"country_allies", made<overlapping_ally_flags, 7>, group::situation},
	{"country_protected", made<overlapping_sphere_flags, 7>, group::situation},
	{"country_truce", made<overlapping_truce_flags, 7>, group::situation},
	{"current_wargoals", made<current_wargoal_icons>, group::situation},
	{"country_cb", made<available_cb_icons>, group::situation},
	{"infamy_text", made<infamy_text>, group::situation},
	{"warexhastion_text", made<war_exhaustion_text>, group::situation},
	{"brigade_text", made<forces_text>, group::situation},
	{"ships_text", &child_with<diplomacy_country_facts, forces_text, member_is<&forces_text::ships, true>>, group::situation},
	{"add_wargoal", made<add_wargoal_button>, group::situation},
};

// The lists must not hold null pointers, as the elements are used unchecked; make_child and
// on_create add an element only after it was made. Elements already in the wanted state are
// skipped.
void show(sys::state& state, std::vector<element*> const& elements, bool visible) {
	for(auto* e : elements)
		if(e->is_visible() != visible)
			e->set_visible(state, visible);
}

} // namespace

// Searches the table for the name, makes the child and files it under its group. A name that is
// not in the table gives null, and so does a child that could not be made, which is then not
// filed.
owned_element diplomacy_country_facts::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	for(auto const& row : facts_children) {
		if(row.name != name)
			continue;
		auto e = row.make(*this, state, id);
		// The groups keep plain pointers, taken before the element is handed to the caller, who
		// owns it from then on. They stay usable as long as the pane keeps its children.
		if(e) {
			switch(row.in) {
			case group::always: break;
			case group::relation: relation_group.push_back(e.get()); break;
			case group::great_power: great_power_group.push_back(e.get()); break;
			case group::lesser: lesser_group.push_back(e.get()); break;
			case group::situation: situation_group.push_back(e.get()); break;
			}
		}
		return e;
	}
	return nullptr;
}

void diplomacy_country_facts::on_create(sys::state& state) {
	window::on_create(state);
	// The rows are not children in the pane's own definition: one definition supplies just the
	// position of the first row and another the row itself. If either is missing, the pane goes
	// without them.
	auto const* anchor = definition_of(state, definition_or_report(state, "diplomacy_non_gp_extra_fact_pos"));
	auto const row_id = definition_or_report(state, "diplomacy_non_gp_extra_info");
	if(!anchor || !row_id)
		return;
	auto const layout = non_gp_rows_for(state.defines.great_nations_count);
	for(uint32_t s = 0; s < layout.rows; ++s) {
		auto row = make_element<non_gp_influence_row>(state, row_id);
		if(!row)
			break;
		// The slot is what the row answers to its children, and through it each row stands for a
		// different great power.
		row->slot = uint8_t(s);
		// Slots fill a column from top to bottom, then move one row width to the right. With 4 a
		// column, slot 5 gives 5 / 4 = 1 and 5 % 4 = 1, the second place of the second column.
		int32_t const x = anchor->position_x + int32_t(s / layout.per_column) * row->base_data.size_x;
		int32_t const y = anchor->position_y + int32_t(s % layout.per_column) * row->base_data.size_y;
		// The sum is formed in 32 bits and clamped, since positions are stored in 16 bits and a
		// far value would otherwise wrap round.
		row->base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		row->base_data.position_y = int16_t(std::clamp(y, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		row->parent = this;
		// The pointers are recorded before the row is moved into the child list, because the local
		// owner is empty afterwards. The row also joins the lesser group, so it is shown and
		// hidden with that group's background.
		lesser_rows.push_back(row.get());
		lesser_group.push_back(row.get());
		add_child_to_front(std::move(row));
	}
}

void diplomacy_country_facts::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	// The relation to oneself has no meaning, so its icon and value are hidden when the player's
	// own nation is selected.
	show(state, relation_group, n != state.local_player_nation);
	bool const on_powers = query_up<diplomacy_tab_query>(state, parent).value == diplomacy_pane::great_powers;
	// An empty selection counts as not great, so on the great powers tab it shows the lesser
	// group.
	bool const great = n && state.container.nation.is_great_power.get(n);
	// At most one of these three groups is visible: the situation group on every tab but the great
	// powers one, and there either the great-power or the lesser group.
	show(state, situation_group, !on_powers);
	show(state, great_power_group, on_powers && great);
	show(state, lesser_group, on_powers && !great);
}

} // namespace ui
