// The diplomacy window's war list: rows, their bar, markers, flags and goals, and the intervention
// buttons with their requirements.
#include "gui/windows/diplomacy/war_list.hpp"

#include <algorithm>
#include <cmath>

#include "commands/war.hpp"
#include "core/state.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/nation_queries.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/flags_box.inl"
#include "gui/framework/child_table.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/shared.hpp"
#include "queries/military_queries.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// A non-null id can still name a war that the container no longer holds, so both tests are needed
// before its fields are read.
bool valid_war(sys::state const& state, dcon::war_id w) {
	return w && state.container.war_is_valid(w);
}
// Asks upwards from the given element and turns an id that fails valid_war into null, so callers
// need just one null test before they index the war's fields.
dcon::war_id war_of(sys::state& state, element* from) {
	auto const w = query_up<dcon::war_id>(state, from);
	return valid_war(state, w) ? w : dcon::war_id{};
}
// The three reasons count alike: a small war the player fights does not rank above a great war the
// player stays out of.
bool listed_first(sys::state const& state, dcon::war_id w) {
	auto const& c = state.container;
	return military::get_role(state, w, state.local_player_nation) != military::war_role::none ||
		c.war.is_crisis_war.get(w) || c.war.is_great.get(w);
}
void blank_line(sys::state& state, text::multi_column_layout& contents) {
	contents.column_y += text::layout_line_advance(state, contents.parameters);
}

} // namespace

// Each test decides only when the two wars differ on it, which gives std::sort the strict order it
// needs. A great war begun today comes before an ordinary foreign war begun years ago, because
// dates count only within the same group.
bool compare_wars(sys::state const& state, dcon::war_id a, dcon::war_id b) {
	bool const fa = listed_first(state, a);
	bool const fb = listed_first(state, b);
	if(fa != fb)
		return fa;
	auto const da = state.container.war.start_date[a];
	auto const db = state.container.war.start_date[b];
	if(da != db)
		return da < db;
	// std::sort does not keep equal items in place, so without this last test two wars begun on
	// the same day could change places when other wars enter or leave the list.
	return a.index() < b.index();
}

void list_wars(sys::state const& state, std::vector<dcon::war_id>& out) {
	out.clear();
	for(auto w : state.container.war_range())
		if(state.container.war_is_valid(w))
			out.push_back(w);
	std::sort(out.begin(), out.end(), [&](dcon::war_id a, dcon::war_id b) { return compare_wars(state, a, b); });
}

// Sets the same variables whatever key war_name_key picks, so one map serves ordinary and special
// names. The second side is the original target rather than the current primary defender, while
// the first is the current primary attacker.
std::string war_name(sys::state const& state, dcon::war_id w) {
	auto const& c = state.container;
	text::substitution_map map;
	auto const target = c.war.original_target[w];
	auto const tag = c.war.over_tag[w];
	text::add_to_substitution_map(map, text::variable::order, std::string_view{});
	text::add_to_substitution_map(map, text::variable::first, text::get_adjective(state, c.war.primary_attacker[w]));
	text::add_to_substitution_map(map, text::variable::second, text::get_adjective(state, target));
	text::add_to_substitution_map(map, text::variable::second_country, target);
	text::add_to_substitution_map(map, text::variable::third, tag);
	text::add_to_substitution_map(map, text::variable::state, c.war.over_state[w]);
	text::add_to_substitution_map(map, text::variable::country_adj,
			tag ? c.national_identity.adjective[tag] : dcon::text_key{});
	return text::resolve_string(state, military::war_name_key(state, w), map);
}

// Works on the scale of war_score_bar, where the middle stands for 0 and each end for 100. With a
// bar at x 10 and 200 wide, a cost of 50 and a marker 10 wide, the attackers' marker is at 0.75 of
// the width: 10 + 150 - 5 = 155. The defenders' is at 0.25: 10 + 50 - 5 = 55.
int16_t war_marker_x(war_score_bar_position bar, int32_t cost, bool attacker, int32_t w) noexcept {
	float const c = float(std::min(cost, 100));
	float const at = attacker ? c / 200.0f + 0.5f : 0.5f - c / 200.0f;
	// Half the marker's own width is taken off so that its centre, not its left edge, points at
	// the cost. The sum is made in 32 bits and clamped before the cast.
	int32_t const x = int32_t(bar.x) + narrowing::to_int32(at * float(bar.width)) - w / 2;
	return int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

// ---- row elements ----

void war_entry_background::on_update(sys::state& state) {
	auto const w = war_of(state, parent);
	if(!w)
		return;
	auto const& c = state.container;
	// A great war is tested first, so a war with both flags shows the great war's frame.
	frame = c.war.is_great.get(w) ? 2 : c.war.is_crisis_war.get(w) ? 1 : 0;
}

void war_name_text::on_update(sys::state& state) {
	auto const w = war_of(state, parent);
	set_text(state, w ? war_name(state, w) : std::string{});
}

namespace {

float side_strength(sys::state const& state, dcon::war_id w, bool attackers) {
	auto const& c = state.container;
	float sum = 0.0f;
	for(auto p : c.war_participant_of_war(w))
		if(c.war_participant.is_attacker.get(p) == attackers)
			sum += float(c.nation.military_score[c.war_participant.nation[p]]);
	return sum;
}

} // namespace

void war_side_strength_button::on_update(sys::state& state) {
	auto const w = war_of(state, parent);
	set_button_text(state, w ? text::format_float(side_strength(state, w, attackers), 0) : std::string{});
}
tooltip_behavior war_side_strength_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void war_side_strength_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const w = war_of(state, parent);
	if(!w)
		return;
	auto const& c = state.container;
	{
		auto box = text::open_layout_box(contents, 0);
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::date, c.war.start_date[w]);
		text::add_key_name_text_to_box(state, contents, box, "war_start_date_desc", map);
		contents.close_box(box);
	}
	// The filter is the one side_strength uses, so the scores listed here are those that make up
	// the button's total.
	for(auto p : c.war_participant_of_war(w)) {
		if(c.war_participant.is_attacker.get(p) != attackers)
			continue;
		auto const n = c.war_participant.nation[p];
		auto box = text::open_layout_box(contents, 0);
		text::add_string_to_box(state, contents, box, text::key_to_plain_string(state, text::get_name(state, n)),
				text::text_colour::yellow);
		text::add_string_to_box(state, contents, box, ":", text::text_colour::yellow);
		text::add_space_to_box(state, contents, box);
		text::add_string_to_box(state, contents, box, text::format_float(float(c.nation.military_score[n]), 0),
				text::text_colour::white);
		contents.close_box(box);
	}
}

// Maps the score from -100..100 to 0..1: -100 gives 0, 0 gives 0.5 and 50 gives 0.75. The clamp
// keeps the bar within its ends should the score go beyond that range. Without a war the last
// progress stays.
void war_score_bar::on_update(sys::state& state) {
	if(auto const w = war_of(state, parent))
		progress = std::clamp(military::primary_warscore(state, w) / 200.0f + 0.5f, 0.0f, 1.0f);
}
tooltip_behavior war_score_bar::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void war_score_bar::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const w = war_of(state, parent);
	if(!w)
		return;
	auto const& c = state.container;
	float const m = state.defines.max_warscore_from_battles;
	float const battles = c.war.attacker_battle_score[w] - c.war.defender_battle_score[w];
	// Battles count only up to the define in either direction: with a limit of 50, scores of 80
	// against 10 show 50, not 70. A negative limit would put the lower bound above the upper one,
	// which std::clamp does not allow, so the clamp is skipped then.
	float const from_battles = m >= 0.0f ? std::clamp(battles, -m, m) : battles;
	using text::variable;
	text::add_line_with_variable(state, contents, "war_score_1", variable::x,
			text::fp_one_place{military::primary_warscore_from_occupation(state, w)});
	text::add_line_with_variable(state, contents, "war_score_2", variable::x, text::fp_one_place{from_battles});
	text::add_line_with_variable(state, contents, "war_score_3", variable::x,
			text::fp_one_place{military::primary_warscore_from_war_goals(state, w)});
	text::add_line_with_variable(state, contents, "war_score_4", variable::x,
			text::fp_one_place{military::primary_warscore_from_blockades(state, w)});
}

// Depends on the row answering war_score_bar_position, which diplomacy_war_row::on_message does
// with the place stored by bar_child. Markers and bar are children of the same row, so the bar's
// coordinates can be used unchanged.
void war_score_marker::on_update(sys::state& state) {
	auto const w = war_of(state, parent);
	if(!w)
		return;
	auto const bar = query_up<war_score_bar_position>(state, parent);
	int32_t const cost = attacker ? military::attacker_peace_cost(state, w) : military::defender_peace_cost(state, w);
	base_data.position_x = war_marker_x(bar, cost, attacker, base_data.size_x);
	base_data.position_y = bar.bottom;
}

void war_score_text::on_update(sys::state& state) {
	// The score is in points and the formatter takes a fraction: 35 is passed as 0.35.
	if(auto const w = war_of(state, parent))
		set_text(state, text::format_percentage(military::primary_warscore(state, w) / 100.0f, 0));
}

void war_side_flags::on_update(sys::state& state) {
	populate(state);
}
// Rebuilds the whole side each time. The update at the end also runs without a war, on an empty
// list, so the flags of a war that is gone do not stay.
void war_side_flags::populate(sys::state& state) {
	contents.clear();
	auto const w = war_of(state, parent);
	if(w) {
		auto const& c = state.container;
		auto const primary = attackers ? c.war.primary_attacker[w] : c.war.primary_defender[w];
		if(primary)
			contents.push_back(identity_of(state, primary));
		// The primary is already in front, so the loop passes over it to avoid showing its flag
		// twice. Without a primary, every participant of the side is added here.
		for(auto p : c.war_participant_of_war(w)) {
			auto const n = c.war_participant.nation[p];
			if(c.war_participant.is_attacker.get(p) == attackers && n != primary)
				contents.push_back(identity_of(state, n));
		}
	}
	update_subelements(state);
}

// ---- war goals ----

void war_goal_icon::on_update(sys::state& state) {
	auto const g = query_up<dcon::wargoal_id>(state, parent);
	frame = g ? wargoal_frame(state, state.container.wargoal.type[g]) : 0;
}
tooltip_behavior war_goal_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void war_goal_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const g = query_up<dcon::wargoal_id>(state, parent);
	if(!g)
		return;
	auto const& c = state.container;
	auto const t = c.wargoal.type[g];
	using text::variable;
	if(t && uint32_t(t.index()) < c.cb_type_size())
		text::add_line(state, contents, c.cb_type.name[t]);
	blank_line(state, contents);
	text::add_line_with_variable(state, contents, "war_goal_1", variable::x, c.wargoal.added_by[g]);
	text::add_line_with_variable(state, contents, "war_goal_2", variable::x, c.wargoal.target_nation[g]);
	if(auto const st = c.wargoal.associated_state[g])
		text::add_line_with_variable(state, contents, "war_goal_3", variable::x, st);
	// The tag has precedence: a goal with both a tag and a secondary nation shows only the tag.
	if(auto const tag = c.wargoal.associated_tag[g])
		text::add_line_with_variable(state, contents, "war_goal_10", variable::x, tag);
	else if(auto const second = c.wargoal.secondary_nation[g])
		text::add_line_with_variable(state, contents, "war_goal_4", variable::x, second);
	float const ticking = c.wargoal.ticking_war_score[g];
	if(ticking == 0.0f)
		return;
	text::add_line_with_variable(state, contents, "war_goal_5", variable::x, text::fp_one_place{ticking});
	auto paragraph = [&](std::string_view key, text::substitution x, text::substitution y) {
		auto box = text::open_layout_box(contents, 0);
		text::substitution_map map;
		text::add_to_substitution_map(map, variable::x, x);
		text::add_to_substitution_map(map, variable::y, y);
		text::add_key_name_text_to_box(state, contents, box, key, map);
		contents.close_box(box);
	};
	auto const& d = state.defines;
	paragraph("war_goal_6", text::percentage{d.tws_fulfilled_idle_space}, text::fp_two_places{d.tws_fulfilled_speed});
	// The grace period is turned into whole days once, so that the number shown and the end date
	// reckoned from it agree.
	int32_t const grace = narrowing::to_int32(d.tws_grace_period_days);
	paragraph("war_goal_7", text::large_number{grace}, text::fp_two_places{d.tws_not_fulfilled_speed});
	auto const w = c.wargoals_attached_get_war(g);
	auto const start = w ? c.war.start_date[w] : sys::date{};
	auto const end = start + grace;
	// With a grace of 30 days, the first text is used up to 29 days after the start; on the 30th
	// the end is no longer later than today, and the second one applies.
	paragraph(end > state.current_date ? "war_goal_8" : "war_goal_9", start, end);
}

owned_element war_goal_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "wargoal_icon")
		return make_element<war_goal_icon>(state, id);
	return nullptr;
}
// The goal is stored before dispatch_update, because the icon asks for it while updating; in the
// other order it would show the goal the window held before.
message_result war_goal_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, goal))
		return message_result::consumed;
	if(auto* fresh = payload.get<new_row_content<dcon::wargoal_id>>()) {
		goal = fresh->item;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

void war_side_wargoals::update_subelement(sys::state& state, war_goal_window& sub, dcon::wargoal_id const& item) {
	update_subelement_by_content(state, sub, item);
}
void war_side_wargoals::on_update(sys::state& state) {
	contents.clear();
	if(auto const w = war_of(state, parent)) {
		auto const& c = state.container;
		for(auto g : c.wargoals_attached_of_war(w)) {
			auto const p = military::find_participation(state, w, c.wargoal.added_by[g]);
			// The participation is tested first so that a null one is never looked up; such a goal
			// counts as not added by an attacker.
			bool const by_attacker = p && c.war_participant.is_attacker.get(p);
			if(by_attacker == attackers)
				contents.push_back(dcon::wargoal_id(g));
		}
	}
	update_subelements(state);
}

// ---- intervention ----

bool takes_part_in_crisis(sys::state const& state, dcon::nation_id n) noexcept {
	auto const& crisis = state.crisis_state;
	// An unset leader would equal a null n, so n must be a real nation; the intervention tooltip
	// checks the player for null before asking.
	if(n == crisis.primary_attacker || n == crisis.primary_defender)
		return true;
	// The list is taken to be filled from the front: the first empty entry ends the search, and
	// anything behind it is not looked at.
	for(auto const& entry : crisis.participants) {
		if(!entry.id)
			break;
		if(entry.id == n)
			return true;
	}
	return false;
}

void war_intervene_button::on_create(sys::state& state) {
	button::on_create(state);
	set_button_text(state, "");
}
// Puts the same question to can_intervene_in_war as button_action does, with the side passed as 1
// for attackers and 0 for defenders, so the two calls must be changed together.
void war_intervene_button::on_update(sys::state& state) {
	auto const w = war_of(state, parent);
	disabled = !w || !command::can_intervene_in_war(state, state.local_player_nation,
			command::intervene_in_war_data{w, uint8_t(attackers ? 1 : 0)});
}
void war_intervene_button::button_action(sys::state& state) {
	auto const w = war_of(state, parent);
	auto const player = state.local_player_nation;
	// Asked again here because the game may have moved on since the last update enabled the
	// button; the command is posted only if the answer still holds.
	if(!w || !player || !command::can_intervene_in_war(state, player, command::intervene_in_war_data{w, uint8_t(attackers ? 1 : 0)}))
		return;
	command::post::intervene_in_war(state, player, w, attackers);
}
tooltip_behavior war_intervene_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Only explains the rules; whether the button is on comes from can_intervene_in_war, so a changed
// rule has to be changed in both. After the shared conditions, an ordinary war ends with its own
// list and a great war goes on to another.
void war_intervene_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const w = war_of(state, parent);
	auto const p = state.local_player_nation;
	if(!w || !p)
		return;
	auto const& c = state.container;
	auto const& d = state.defines;
	bool const great = c.war.is_great.get(w);
	using text::variable;
	auto whole = [](float v) { return text::int_wholenum{narrowing::to_int32(v)}; };

	text::add_key_name_line(state, contents, great ? "intervene_2" : "intervene_1", 0);
	blank_line(state, contents);
	text::add_condition_line(state, contents, "intervene_3", c.nation.is_great_power.get(p));
	text::add_condition_line(state, contents, "intervene_4", !takes_part_in_crisis(state, p));
	if(d.min_months_to_intervene > 0.0f) {
		// Months count as 30 days: a define of 2 gives 60 days, and the condition is met from the
		// 60th day after the start. Without a positive wait the line is left out.
		int32_t const wait = narrowing::to_int32(30.0f * d.min_months_to_intervene);
		text::add_condition_line_with_variable(state, contents, "intervene_5",
				!(state.current_date < c.war.start_date[w] + wait), variable::x, whole(d.min_months_to_intervene));
	}
	text::add_condition_line(state, contents, "intervene_6", military::war_sides_compatible(state, p, w, attackers));
	auto const primary_attacker = c.war.primary_attacker[w];
	auto const primary_defender = c.war.primary_defender[w];
	// Whoever joins the defenders faces the primary attacker, so that truce is the one looked at.
	// The attackers' side gets its truce line further down, for great wars only.
	if(!attackers)
		text::add_condition_line(state, contents, "intervene_8", !military::has_truce_with(state, p, primary_attacker));

	if(!great) {
		// The validator also accepts a nation in the player's sphere.
		uint8_t const level = nations::get_influence_level(state, p, primary_defender);
		text::add_condition_line(state, contents, "intervene_17",
				level == nations::influence::level_friendly || level == nations::influence::level_in_sphere);
		text::add_condition_line(state, contents, "intervene_7", !c.war.is_crisis_war.get(w));
		text::add_condition_line(state, contents, "intervene_9", !attackers);
		text::add_condition_line(state, contents, "intervene_10", !military::defender_has_wargoals(state, w));
		// The score is the primary attacker's and the define is negated: with 25, a score of -25
		// still passes and -26 does not.
		text::add_condition_line_with_variable(state, contents, "intervene_11",
				military::primary_warscore(state, w) >= -d.min_warscore_to_intervene, variable::x,
				whole(-d.min_warscore_to_intervene));
		return;
	}
	if(attackers)
		text::add_condition_line(state, contents, "intervene_8", !military::has_truce_with_any_defender(state, p, w));
	text::add_condition_line_with_variable(state, contents, "intervene_12",
			d.gw_intervene_max_exhaustion > c.nation.war_exhaustion[p], variable::x, whole(d.gw_intervene_max_exhaustion));
	// Relations are measured with the leader of the side to be joined, not with the enemy. Two
	// nations without a relation record count as having 0.
	auto const leader = attackers ? primary_attacker : primary_defender;
	auto const relation = c.find_diplomatic_relation(p, leader);
	float const value = relation ? c.diplomatic_relation.value[relation] : 0.0f;
	text::add_condition_line_with_variable(state, contents, "intervene_13", d.gw_intervene_min_relations <= value,
			variable::x, whole(d.gw_intervene_min_relations));
	// Gathered over the whole opposing side, so that each condition is shown once however many
	// enemies there are.
	bool sphere = false;
	bool allied = false;
	bool armies = false;
	for(auto part : c.war_participant_of_war(w)) {
		if(c.war_participant.is_attacker.get(part) == attackers)
			continue;
		auto const enemy = c.war_participant.nation[part];
		sphere = sphere || c.nation.in_sphere_of[enemy] == p;
		allied = allied || nations::are_allied(state, p, enemy);
		for(auto control : c.army_control_of_controller(p)) {
			// The army_control id carries the same value as its army's id, so it converts
			// directly. An army without a location is passed over; the others count when they
			// stand in a province an enemy owns, whoever controls it.
			auto const where = c.army_get_location(dcon::army_id(control.value));
			armies = armies || (where && c.province_ownership.nation[where] == enemy);
		}
	}
	text::add_condition_line(state, contents, "intervene_14", !sphere);
	text::add_condition_line(state, contents, "intervene_15", !allied);
	text::add_condition_line(state, contents, "intervene_16", !armies);
}

// ---- rows and list ----

namespace {

// A child of one side, standing Up pixels above its definition's place.
template<typename T, bool Attackers, int16_t Up>
constexpr auto side_child = &child_with<diplomacy_war_row, T, member_is<&T::attackers, Attackers>, moved_by<0, int16_t(-Up)>>;
template<bool Attacker>
constexpr auto marker_child = &child_with<diplomacy_war_row, war_score_marker, member_is<&war_score_marker::attacker, Attacker>>;
// Besides making the bar, records its place in the row for the markers. With y 20 and height 12
// the bottom is 32, summed in 32 bits and clamped to fit. If no element is made, the row's bar is
// left as it was.
owned_element bar_child(diplomacy_war_row& row, sys::state& state, element_definition_id id) {
	auto made = make_element<war_score_bar>(state, id);
	if(made) {
		auto const& b = made->base_data;
		row.bar = war_score_bar_position{b.position_x, int16_t(std::clamp(int32_t(b.position_y) + b.size_y,
			int32_t(INT16_MIN), int32_t(INT16_MAX))), b.size_x};
	}
	return made;
}

// Both sides use the same classes and only the flag given here tells them apart, so swapping true
// and false would show the other side's data.
constexpr child_row<diplomacy_war_row> war_row_children[] = {
	{"diplo_war_entrybg", &child_of<diplomacy_war_row, war_entry_background>},
	{"war_name", &child_of<diplomacy_war_row, war_name_text>},
	{"attackers_mil_strength", side_child<war_side_strength_button, true, 4>},
	{"defenders_mil_strength", side_child<war_side_strength_button, false, 4>},
	{"warscore", &bar_child},
	{"diplo_warscore_marker1", marker_child<true>},
	{"diplo_warscore_marker2", marker_child<false>},
	{"warscore_text", &child_with<diplomacy_war_row, war_score_text, moved_by<0, -2>>},
	{"attackers", side_child<war_side_flags, true, 6>},
	{"defenders", side_child<war_side_flags, false, 6>},
	{"attackers_wargoals", side_child<war_side_wargoals, true, 0>},
	{"defenders_wargoals", side_child<war_side_wargoals, false, 0>},
	{"join_attackers", side_child<war_intervene_button, true, 0>},
	{"join_defenders", side_child<war_intervene_button, false, 0>},
};
static_assert(child_names_unique(war_row_children));

} // namespace

void diplomacy_war_row::on_create(sys::state& state) {
	listbox_row::on_create(state);
	base_data.position_x = 0;
	base_data.position_y = 0;
}
owned_element diplomacy_war_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<diplomacy_war_row>(war_row_children, *this, state, name, id);
}
// Answers the markers' question for the bar. Other payloads must still go on to listbox_row, or
// the row would lose what its base handles.
message_result diplomacy_war_row::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, bar))
		return message_result::consumed;
	return listbox_row::on_message(state, payload);
}

void diplomacy_war_listbox::on_update(sys::state& state) {
	list_wars(state, items);
	update_rows(state);
}

} // namespace ui
