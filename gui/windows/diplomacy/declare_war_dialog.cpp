// The declare-war dialog with its state selection, descriptions and effect panels.
#include "gui/windows/diplomacy/declare_war_dialog.hpp"

#include <algorithm>
#include <vector>

#include "commands/war.hpp"
#include "core/definitions/cb_flags.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/war_goal_lookups.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace cb_flag = military::cb_flag;

namespace {

using namespace war_goal_lookups;

} // namespace

// Turns a casus belli and the country and state it may need into one war goal, prices and
// describes it, and posts it as a declaration or as an addition to a running war. The children
// keep no copy of the goal: they ask for its parts with query_up, and the dialog answers in
// on_message. Choices travel up the same way; the base war_goal_choice takes them in and names the
// next step, show switches the lists or starts the map's state selection, and dispatch_update
// makes the children ask again. The agree button's test, action and tooltip all read the goal
// through declaration, so they judge the same one.
bool is_country_goal(sys::state const& s, dcon::cb_type_id cb) {
	return cb && (s.container.cb_type.allowed_countries[cb] || (bits_of(s, cb) & cb_flag::po_transfer_provinces) != 0);
}
// One of the four state-bound effects is enough, unless the type takes all allowed states at once,
// when there is no single state to pick. So po_demand_state alone gives true, and po_demand_state
// with all_allowed_states gives false.
bool is_state_goal(sys::state const& s, dcon::cb_type_id cb) {
	uint32_t const b = bits_of(s, cb);
	uint32_t const needs_state = cb_flag::po_demand_state | cb_flag::po_transfer_provinces | cb_flag::po_destroy_forts |
		cb_flag::po_destroy_naval_bases;
	return (b & needs_state) != 0 && (b & cb_flag::all_allowed_states) == 0;
}

// Prices the goal by one of three routes: at once when the type asks for neither state nor
// country, as a sum over owners when it asks for a state, and as a single cost when it asks for a
// country alone. A goal can be both kinds, as with po_transfer_provinces, and then needs both
// choices.
int32_t war_goal_peace_cost(sys::state const& s, dcon::nation_id t, dcon::cb_type_id c, dcon::state_definition_id d,
	dcon::national_identity_id i, dcon::nation_id holder) {
	auto const p = holder ? holder : s.local_player_nation;
	auto const w = military::find_war_between(s, p, t);
	auto const h = holder_of(s, i);
	auto const& con = s.container;
	bool const state_goal = is_state_goal(s, c);
	bool const country_goal = is_country_goal(s, c);
	if(!state_goal && !country_goal)
		return military::peace_cost(s, w, c, p, t, {}, {}, {});
	bool const transfer = (bits_of(s, c) & cb_flag::po_transfer_provinces) != 0;
	if(state_goal) {
		// A cost is never negative one by summing here, so callers must test for -1 before they
		// show the number.
		if(!d || (country_goal && !i))
			return -1;
		int32_t sum = 0;
		bool const attacking = w && military::is_attacker(s, w, p);
		// A state definition can be split between several owners, each with its own state
		// instance, so every instance is looked at and the costs are added. If two owners on the
		// enemy side cost 3 and 4 and a third is neutral, the result is 7.
		for(auto const si : con.state_instance_range()) {
			if(con.state_instance.definition[si] != d)
				continue;
			auto const o = con.state_ownership.nation[si];
			if(!o)
				continue;
			bool counts = false;
			// In a war, any owner on the side opposite the holder counts, not just the target. A
			// nation with no role in the war matches neither test and is left out.
			if(w) {
				auto const role = military::get_role(s, w, o);
				counts = (role == military::war_role::defender && attacking) || (role == military::war_role::attacker && !attacking);
			} else {
				// Before a war there are no sides yet, so the target and the nations it rules
				// stand in for the enemy side.
				counts = o == t || con.nation_get_ruler(o) == t;
			}
			if(!counts)
				continue;
			// The cost is taken against the instance's owner, not the target. A transfer passes
			// the chosen country's identity, a type with an allowed_countries condition passes the
			// nation that holds_of finds for it, and the rest pass neither.
			if(transfer)
				sum += military::peace_cost(s, w, c, p, o, {}, d, i);
			else if(con.cb_type.allowed_countries[c])
				sum += military::peace_cost(s, w, c, p, o, h, d, {});
			else
				sum += military::peace_cost(s, w, c, p, o, {}, d, {});
		}
		return sum;
	}
	if(!i)
		return -1;
	// A transfer reaches this point when all_allowed_states is set, since is_state_goal is then
	// false while is_country_goal stays true.
	return transfer ? military::peace_cost(s, w, c, p, t, {}, {}, i) : military::peace_cost(s, w, c, p, t, h, {}, {});
}

namespace {


// ---- the dialog's own children

class war_dialog_title : public simple_text {
public:
	void on_update(sys::state& state) override {
		// The same dialog serves both uses, so the title is chosen again on each update by whether
		// a war with the target exists.
		set_text(state, text::key_name_to_plain_string(state, war_of(state, parent) ? "wargoaltitle" : "wartitle"));
	}
};

// The shield shows the chosen country, else the target.
class war_goal_shield : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& state) override {
		if(auto const i = query_up<dcon::national_identity_id>(state, parent))
			return i;
		// Between the chosen country and the target comes the recipient of a crisis offer, because
		// this shield is also made for that dialog. In the declare-war dialog there is no
		// recipient and the search falls through to the target.
		if(auto const r = query_up<offer_recipient>(state, parent).nation)
			return identity_of(state, r);
		return identity_of(state, target_of(state, parent));
	}
	void on_update(sys::state& state) override {
		set_current_nation(state, get_current_nation(state));
	}
};

// Writes the goal's name, or the "nocasusbelli" text while none is chosen, and below it the peace
// cost once there is one.
class war_goal_description : public multiline_text {
public:
	void on_update(sys::state& state) override {
		text_layout.chunks.clear();
		text_layout.number_of_lines = 0;
		text::stacked_layout contents(state, text_layout, box_layout_parameters(state, base_data, black_text));
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		text::substitution_map map;
		// Declared outside the branch because the map is given only a view of it; the string must
		// live until the text has been added to the box.
		std::string none;
		if(c) {
			text::add_to_substitution_map(map, text::variable::goal, state.container.cb_type.name[c]);
		} else {
			none = text::key_name_to_plain_string(state, "nocasusbelli");
			text::add_to_substitution_map(map, text::variable::goal, std::string_view(none));
		}
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "add_wargoal_wargoal", map);
		contents.close_box(box);
		if(c) {
			int32_t const cost = war_goal_peace_cost(state, target_of(state, parent), c, query_up<dcon::state_definition_id>(state, parent),
				query_up<dcon::national_identity_id>(state, parent), query_up<offer_recipient>(state, parent).nation);
			// Only -1 hides the line. A cost of 0, as when no owner of the state counts, is still
			// written.
			if(cost != -1)
				text::add_line_with_variable(state, contents, "add_wargoal_peace_cost", text::variable::cost, int64_t(cost));
		}
	}
};
class war_goal_long_description : public multiline_text {
public:
	void on_update(sys::state& state) override {
		// The old text is cleared before the test for a casus belli, so withdrawing the choice
		// leaves the box empty instead of keeping the last description.
		text_layout.chunks.clear();
		text_layout.number_of_lines = 0;
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		if(!c)
			return;
		text::stacked_layout contents(state, text_layout, box_layout_parameters(state, base_data, black_text));
		auto const d = query_up<dcon::state_definition_id>(state, parent);
		text::substitution_map map;
		text::add_to_substitution_map(map, text::variable::recipient, target_of(state, parent));
		text::add_to_substitution_map(map, text::variable::third, query_up<dcon::national_identity_id>(state, parent));
		text::add_to_substitution_map(map, text::variable::actor, holder_nation(state, parent));
		// The chosen state is given under two variables, so a description can name it as either
		// state or region.
		text::add_to_substitution_map(map, text::variable::state, d);
		text::add_to_substitution_map(map, text::variable::region, d);
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, state.container.cb_type.long_desc[c], map);
		contents.close_box(box);
	}
};

// ---- effect panels

enum class panel_kind : uint8_t { add, success, failure, crisis_add };
// Picks the number within a panel, while panel_kind picks the rule that yields it. The panel's
// make_child pairs the two.
enum class value_kind : uint8_t { prestige, infamy, militancy };

// A value with its colour: white "0.0" when nothing, red for a cost, green for a gain.
class war_goal_value_text : public single_color_text {
public:
	// Both fields are set by the effect panel straight after it makes the element; the defaults
	// are just a valid starting pair.
	panel_kind panel = panel_kind::add;
	value_kind value = value_kind::prestige;
	void show(sys::state& state, float x, text::text_colour c) {
		color = c;
		set_text(state, text::format_float(x, 1));
	}
	void zero(sys::state& state) {
		color = text::text_colour::white;
		set_text(state, "0.0");
	}
	void on_update(sys::state& state) override {
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		if(!c) {
			zero(state);
			return;
		}
		auto const p = state.local_player_nation;
		auto const t = target_of(state, parent);
		auto const w = war_of(state, parent);
		auto const& con = state.container;
		// A truce is looked up with the target's ruler when it has one. If B is ruled by A, a
		// truce with A makes a goal against B count as a truce break, and one with B itself is not
		// consulted.
		auto const overlord = t ? con.nation_get_ruler(t) : dcon::nation_id{};
		auto const t2 = overlord ? overlord : t;
		bool const truce = p && t2 && military::has_truce_with(state, p, t2);
		auto const red = text::text_colour::red;
		switch(panel) {
		case panel_kind::crisis_add: {
			// An offered goal costs the infamy of fabricating it, scaled for crises.
			uint32_t const b = bits_of(state, c);
			// Types marked always or is_not_constructing_cb start at zero. Otherwise a type worth
			// 10 infamy with a multiplier of 0.5 shows 5.0 in red.
			float x = (b & (cb_flag::always | cb_flag::is_not_constructing_cb)) != 0 ? 0.0f : military::cb_infamy(state, c);
			x *= state.defines.crisis_wargoal_infamy_mult;
			if(x > 0.0f)
				show(state, x, red);
			else
				zero(state);
			return;
		}
		case panel_kind::add:
			// A running war is tested before a truce, so adding a goal shows the war goal's infamy
			// and no truce cost. At peace, infamy appears only when a truce would be broken.
			if(value == value_kind::infamy) {
				if(w)
					show(state, military::wargoal_infamy(state, w, c, p, t), red);
				else if(truce)
					show(state, military::truce_break_cb_infamy(state, c), red);
				else
					zero(state);
			} else if(!w && truce) {
				// Prestige and militancy change on adding a goal only through a truce break, so a
				// goal added to a running war shows zero for both.
				show(state, value == value_kind::prestige ? military::truce_break_cb_prestige(state, c) : military::truce_break_cb_militancy(state, c), red);
			} else {
				zero(state);
			}
			return;
		case panel_kind::success: {
			// Just the prestige text gets here: the panel makes the other two values of success as
			// fixed zeros.
			float const x = military::successful_cb_prestige(state, c, p);
			if(x > 0.0f)
				show(state, x, text::text_colour::green);
			else
				zero(state);
			return;
		}
		case panel_kind::failure: {
			float const factor = con.cb_type.penalty_factor[c];
			if(value == value_kind::prestige) {
				// Two limits are compared and the lower is scaled by the type's penalty factor.
				// With defines of -0.1 and -20, a prestige of 100 gives min(-10, -20) = -20, and a
				// factor of 0.5 makes it -10.0. A result that is not below zero is shown as
				// nothing.
				float const x = std::min(nations::prestige_score(state, p) * state.defines.war_failed_goal_prestige,
									state.defines.war_failed_goal_prestige_base) * factor;
				if(x < 0.0f)
					show(state, x, red);
				else
					zero(state);
			} else {
				// This branch means militancy, since the infamy of failure is made as a fixed zero
				// and never asks.
				float const x = factor * state.defines.war_failed_goal_militancy;
				if(x > 0.0f)
					show(state, x, red);
				else
					zero(state);
			}
			return;
		}
		}
	}
};
// "0.0" in white, whatever the definition's font asks for, as the value texts write it.
class fixed_zero_text : public single_color_text {
public:
	void on_create(sys::state& state) override {
		single_color_text::on_create(state);
		set_text(state, "0.0");
	}
};
// The panel's heading, its key's text laid out two body sizes smaller; taken again on a text reset.
class war_goal_heading : public small_text {
public:
	explicit war_goal_heading(std::string_view k = {}) noexcept : key(k) { }
	// A view, not a copy: the text it points to must outlive the heading. The effect panel passes
	// string literals, which do.
	std::string_view key;
	void on_reset_text(sys::state& state) override {
		// Dark or light as its definition's font asks, as any text's reset takes it.
		black_text = font_is_black(definition_font(base_data));
		set_small_text(state, key.empty() ? std::string() : text::key_name_to_plain_string(state, key));
	}
};

// The panel kind is a template argument, so the heading's key and the choice between live and
// fixed values follow from the type, and each kind can have its own row in a child table.
template<panel_kind Panel>
class war_goal_effect_panel : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		if(name == "wargoal_gain_effect_text") {
			constexpr std::string_view key = Panel == panel_kind::add || Panel == panel_kind::crisis_add ? "wg_result_1"
				: Panel == panel_kind::success ? "wg_result_2" : "wg_result_3";
			return make_element<war_goal_heading>(state, id, key);
		}
		if(name == "prestige_icon" || name == "infamy_icon" || name == "militancy_icon")
			return make_element<image>(state, id);
		// Set on each path that goes on from here; a name that matches none of the three returns
		// null before it is read.
		value_kind v;
		if(name == "prestige")
			v = value_kind::prestige;
		else if(name == "infamy")
			v = value_kind::infamy;
		else if(name == "militancy")
			v = value_kind::militancy;
		else
			return nullptr;
		// Infamy and militancy of success, and infamy of failure, are nothing.
		if((Panel == panel_kind::success && v != value_kind::prestige) || (Panel == panel_kind::failure && v == value_kind::infamy) ||
			(Panel == panel_kind::crisis_add && v != value_kind::infamy))
			return make_element<fixed_zero_text>(state, id);
		auto made = make_element<war_goal_value_text>(state, id);
		made->panel = Panel;
		made->value = v;
		return made;
	}
};

// ---- agree, decline, call allies

dcon::nation_id secondary_of(sys::state& state, element* from) {
	// The nation that holds the chosen country's identity, derived on each call and not stored, so
	// it cannot drift from the tag.
	return holder_of(state, query_up<dcon::national_identity_id>(state, from));
}

// Collects the goal by asking upward from the given element, which should be the dialog or
// something inside it. Parts not yet chosen are passed on as the queries return them, so callers
// that act on the result need war_goal_ready first.
command::declare_war_data declaration(sys::state& state, element* from) {
	command::declare_war_data d;
	d.target = target_of(state, from);
	d.state = query_up<dcon::state_definition_id>(state, from);
	d.tag = query_up<dcon::national_identity_id>(state, from);
	d.secondary = secondary_of(state, from);
	d.cb = query_up<dcon::cb_type_id>(state, from);
	d.call_allies = query_up<call_allies_query>(state, from).value ? 1 : 0;
	return d;
}
// Reuses declaration and leaves out call_allies, which has no place in an added goal. The caller
// supplies the war.
command::add_war_goal_data goal_addition(sys::state& state, element* from, dcon::war_id w) {
	auto const d = declaration(state, from);
	command::add_war_goal_data a;
	a.target = d.target;
	a.state = d.state;
	a.tag = d.tag;
	a.secondary = d.secondary;
	a.war = w;
	a.cb = d.cb;
	return a;
}

// The agree button: on while the goal is complete and the player may declare the war with it (or, at
// war already, add it); pressed, it posts the declaration or the goal and hides the dialog.
bool can_agree_war_goal(sys::state& state, element& self) {
	auto* const parent = self.parent;
	// Readiness comes first, so the command checks below are not asked about a half-built goal.
	if(!query_up<war_goal_ready>(state, parent).value)
		return false;
	auto const p = state.local_player_nation;
	auto const t = target_of(state, parent);
	if(!p || !t)
		return false;
	// This split between adding and declaring must match the one in agree_war_goal, or the button
	// would be enabled by the rules of one command and post the other.
	if(military::are_at_war(state, p, t))
		return command::can_add_war_goal(state, p, goal_addition(state, parent, military::find_war_between(state, p, t)));
	return command::can_declare_war(state, p, declaration(state, parent));
}
// Reads the goal anew when pressed and checks neither its completeness nor the two nations; it
// relies on can_agree_war_goal, paired with it in the child table.
void agree_war_goal(sys::state& state, element& self) {
	auto* const parent = self.parent;
	auto const p = state.local_player_nation;
	auto const t = target_of(state, parent);
	if(military::are_at_war(state, p, t)) {
		auto const a = goal_addition(state, parent, military::find_war_between(state, p, t));
		command::post::add_war_goal(state, p, a.war, a.target, a.cb, a.state, a.tag, a.secondary);
	} else {
		command::post::declare_war(state, p, declaration(state, parent));
	}
	hide_parent(state, self);
}
// Explains the button's state. An incomplete goal gets a single failed line; otherwise the lines
// follow the declaration check, and the conditions of the casus belli itself close the list in
// both cases.
void war_goal_agree_tooltip(sys::state& state, element& self, text::multi_column_layout& out) {
	auto* const parent = self.parent;
	if(!query_up<war_goal_ready>(state, parent).value) {
		text::add_condition_line(state, out, "wg_not_ready", false);
		return;
	}
	auto const p = state.local_player_nation;
	auto const t = target_of(state, parent);
	if(!p || !t)
		return;
	auto const& con = state.container;
	auto const d = declaration(state, parent);
	auto points = [&](float cost) {
		// A nation not controlled by a player meets the cost whatever its points.
		bool const met = !con.nation.is_player_controlled.get(p) || cost <= con.nation.diplomatic_points[p];
		// The clamp keeps the float within int32_t before the cast, as converting a value beyond
		// its range is undefined in C++.
		text::add_condition_line_with_variable(state, out, "condition_diplo_points", met, text::variable::x,
			text::int_wholenum{int32_t(std::clamp(cost, -2.0e9f, 2.0e9f))});
	};
	if(command::can_declare_war(state, p, d)) {
		auto box = text::open_layout_box(out, 0);
		text::add_key_name_text_to_box(state, out, box, "valid_wartarget");
		out.close_box(box);
		points(state.defines.declarewar_diplomatic_cost);
	} else {
		auto box = text::open_layout_box(out, 0);
		// The two reasons are tested separately, so both, one or neither may be written into the
		// box.
		if(military::are_allied_in_war(state, p, t))
			text::add_key_name_text_to_box(state, out, box, "invalid_wartarget_shared_war");
		if(auto const rel = con.find_diplomatic_relation(p, t); rel && con.diplomatic_relation.are_allied.get(rel))
			text::add_key_name_text_to_box(state, out, box, "no_war_allied");
		out.close_box(box);
		points(state.defines.addwargoal_diplomatic_cost);
		// There may be no war here, for instance when an alliance blocks the declaration;
		// attacking is then false, and the lines below have to cope with an empty war.
		auto const w = military::find_war_between(state, p, t);
		bool const attacking = w && military::is_attacker(state, w, p);
		bool found = false;
		if(w) {
			// Looks for the target among the participants. The opposite-side line is written only
			// if it is found, while the later line for found appears either way.
			for(auto part : con.war_participant_of_war(w)) {
				if(con.war_participant.nation[part] != t)
					continue;
				found = true;
				text::add_condition_line(state, out, "bramo_wg_condition_4", con.war_participant.is_attacker.get(part) != attacking);
				break;
			}
		}
		// Attackers pass at once. A defender fails if the defending side already has flagged war
		// goals, and with no war the condition holds.
		text::add_condition_line(state, out, "bramo_wg_condition_1", attacking || !(w && military::defender_has_flagged_wargoals(state, w)));
		text::add_condition_line(state, out, "bramo_wg_condition_2", found);
		text::add_condition_line(state, out, "bramo_wg_condition_3",
			!military::war_goal_is_redundant(state, p, w, t, d.cb, d.state, d.tag, d.secondary));
		// The jingoism lines matter only for a type that is neither always available nor already
		// held against the target.
		if((bits_of(state, d.cb) & cb_flag::always) == 0 && !holds_cb(state, p, t, d.cb)) {
			text::add_condition_line(state, out, "bramo_wg_condition_7", (bits_of(state, d.cb) & cb_flag::is_not_constructing_cb) == 0);
			float const value = military::jingoism_share(state, p);
			float const need = jingoism_need(state, w);
			text::add_condition_line_with_two_variables(state, out, "bramo_wg_condition_6", value >= need, text::variable::need,
				text::fp_two_places{need}, text::variable::value, text::fp_two_places{value});
		}
	}
	text::add_condition_line(state, out, "bramo_wg_condition_5",
		military::cb_instance_conditions_satisfied(state, p, t, d.cb, d.state, d.tag, d.secondary));
	// The usage trigger is described only when a type is chosen and has one; the target fills the
	// first and third slots and the player the second.
	if(auto const k = d.cb ? con.cb_type.can_use[d.cb] : dcon::trigger_key{}) {
		text::add_key_name_line(state, out, "bramo_wg_usage_trigger", 0);
		trigger_description(state, out, k, slot(t), slot(p), slot(t));
	}
}
// The decline button: hides the dialog and switches back to the in-game scene.
void decline_war_goal(sys::state& state, element& self) {
	hide_parent(state, self);
	switch_scene(state, scene_id::in_game);
}

// Shown only while the dialog declares war.
class call_allies_checkbox : public button {
public:
	// Refreshed in on_update and read by drawing, mouse test, action and tooltip alike, so the box
	// vanishes from all of them together. It is false until the first update.
	bool shown = false;
	void on_update(sys::state& state) override {
		frame = query_up<call_allies_query>(state, parent).value ? 1 : 0;
		shown = !war_of(state, parent);
	}
	void render(sys::state& state, int32_t x, int32_t y) override {
		if(shown)
			button::render(state, x, y);
	}
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override {
		// While not shown, the box reports the mouse as unseen, so it does not claim clicks at a
		// place where nothing is drawn.
		return shown ? button::test_mouse(state, x, y, probe) : message_result::unseen;
	}
	void button_action(sys::state& state) override {
		// Sends the opposite of the current value and leaves its own frame alone. The dialog
		// stores the setting and dispatches an update, and on_update then changes the frame.
		if(shown)
			(void)send_up(parent, state, call_allies_setting{!query_up<call_allies_query>(state, parent).value});
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return shown ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
	}
	// Lists the player's allies with a forecast for each, or one line saying there are none.
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& out) override {
		auto const p = state.local_player_nation;
		auto const t = target_of(state, parent);
		auto const& con = state.container;
		bool any = false;
		if(p) {
			for(auto rel : con.diplomatic_relation_of_related_nations(p)) {
				auto const ally = ai::ally_of(state, rel, p);
				if(!ally)
					continue;
				// The order of the tests decides. A human ally is never forecast; ties to the
				// target outweigh rivalry, so an ally that is the target's rival but also fights
				// beside it is listed as declining. An ally matching no test keeps this default.
				std::string_view key = "att_call_will_decline";
				if(con.nation.is_player_controlled.get(ally))
					key = "att_call_is_human";
				else if(ally == t || military::are_in_same_war(state, t, ally) || military::are_at_war(state, t, ally) ||
						nations::are_allied(state, t, ally))
					key = "att_call_will_decline";
				else if(con.nation.ai_rival[ally] == t || military::has_usable_cb_against(state, ally, t))
					key = "att_call_will_accept";
				text::add_line_with_variable(state, out, key, text::variable::x, ally);
				any = true;
			}
		}
		if(!any)
			text::add_key_name_line(state, out, "att_call_no_allies", 0);
	}
};
class call_allies_label : public simple_text {
public:
	// Worked out from the same question as the checkbox's flag, so the label and the box appear
	// and vanish together.
	bool shown = false;
	void on_update(sys::state& state) override {
		shown = !war_of(state, parent);
	}
	void render(sys::state& state, int32_t x, int32_t y) override {
		if(shown)
			simple_text::render(state, x, y);
	}
};

} // namespace

// The element classes stay private to this source; these functions let the crisis offer dialog
// build them without seeing their types.
owned_element make_war_goal_shield(sys::state& state, element_definition_id id) {
	return make_element<war_goal_shield>(state, id);
}
owned_element make_war_goal_description(sys::state& state, element_definition_id id) {
	return make_element<war_goal_description>(state, id);
}
owned_element make_war_goal_long_description(sys::state& state, element_definition_id id) {
	return make_element<war_goal_long_description>(state, id);
}
owned_element make_crisis_add_effect_panel(sys::state& state, element_definition_id id) {
	// This panel kind has no row in the declare-war child table and is made only through here.
	return make_element<war_goal_effect_panel<panel_kind::crisis_add>>(state, id);
}
owned_element make_war_goal_decline_button(sys::state& state, element_definition_id id) {
	return make_action_button<decline_war_goal>(state, id);
}
// Keeps the two lists exclusive: one is shown exactly when the other is hidden. Either pointer is
// null until make_child has made its list.
void declare_war_dialog::show_lists(sys::state& state, bool goals) {
	if(goal_list_window)
		goal_list_window->set_visible(state, goals);
	if(country_list_window)
		country_list_window->set_visible(state, !goals);
}

void declare_war_dialog::reset(sys::state& state) {
	clear_goal();
	show_lists(state, true);
}

// A withdrawn choice leaves the lists as they are. For a state selection the goal list is brought
// back first, so that it is what the player finds when the map returns an outcome.
void declare_war_dialog::show(sys::state& state, next_step step) {
	switch(step) {
	case next_step::withdrawn:
		break;
	case next_step::goals:
		show_lists(state, true);
		break;
	case next_step::countries:
		show_lists(state, false);
		break;
	case next_step::state_selection:
		show_lists(state, true);
		start_state_selection(state);
		break;
	}
}

void declare_war_dialog::start_state_selection(sys::state& state) {
	std::vector<dcon::state_definition_id> states;
	// The question goes to the parent, the diplomacy window, because the nation is the window's
	// and not part of the dialog's own choice.
	war_goal_states(state, state.local_player_nation, query_up<dcon::nation_id>(state, parent), goal_cb_type, goal_tag, states);
	// The callables find the dialog when they run: it is the diplomacy window's, if that still has one.
	auto dialog = [](sys::state& s) -> declare_war_dialog* {
		// Looked up on each run instead of capturing this, which could dangle if the window were
		// destroyed during the selection. When the lookup fails, the outcome is dropped.
		auto* w = dynamic_cast<diplomacy_window*>(window_of(s, window_id::diplomacy));
		return w ? w->dialogs.war : nullptr;
	};
	// The ui:: is needed: inside the class the plain name finds the member function of the same
	// name, which hides the free one.
	ui::start_state_selection(
		state, std::move(states),
		[dialog](sys::state& s, dcon::state_definition_id d) {
			if(auto* self = dialog(s))
				self->state_chosen(s, d);
		},
		[dialog](sys::state& s) {
			if(auto* self = dialog(s))
				self->state_cancelled(s);
		});
}

void declare_war_dialog::state_chosen(sys::state& state, dcon::state_definition_id d) {
	// The base's function has the same name and is hidden by this one, so it must be qualified. It
	// records the state before show and the update, which lets the children read the new value.
	war_goal_choice::state_chosen(d);
	show(state, next_step::goals);
	dispatch_update(state);
}

void declare_war_dialog::state_cancelled(sys::state& state) {
	// The base decides where a cancelled selection leads, so the dialog may return to either list
	// and not always to the goals.
	show(state, war_goal_choice::state_cancelled(state));
	dispatch_update(state);
}

namespace {

// Maps the names of child elements to the functions that make them. The agree button's row brings
// together its action, its enabling test and its tooltip; the decline button has an action alone.
constexpr child_row<declare_war_dialog> declare_war_dialog_children[] = {
	{"leftshield", &child_of<declare_war_dialog, player_flag_button>},
	{"rightshield", &child_of<declare_war_dialog, war_goal_shield>},
	{"title", &child_of<declare_war_dialog, war_dialog_title>},
	{"description", &child_of<declare_war_dialog, war_goal_description>},
	{"description2", &child_of<declare_war_dialog, war_goal_long_description>},
	{"wargoal_add_effect", &child_of<declare_war_dialog, war_goal_effect_panel<panel_kind::add>>},
	{"wargoal_success_effect", &child_of<declare_war_dialog, war_goal_effect_panel<panel_kind::success>>},
	{"wargoal_failure_effect", &child_of<declare_war_dialog, war_goal_effect_panel<panel_kind::failure>>},
	{"acceptance", &child_of<declare_war_dialog, simple_text_element>},
	{"call_allies_checkbox", &child_of<declare_war_dialog, call_allies_checkbox>},
	{"call_allies_text", &child_of<declare_war_dialog, call_allies_label>},
	{"agreebutton", &action_child<declare_war_dialog, agree_war_goal, can_agree_war_goal, war_goal_agree_tooltip>},
	{"declinebutton", &action_child<declare_war_dialog, decline_war_goal>},
};
// A name entered twice stops the build, so no row can silently hide another.
static_assert(child_names_unique(declare_war_dialog_children));

} // namespace

// Handles by hand the children that need more than making, such as a kept pointer or a hidden
// start, and leaves the rest to the table.
owned_element declare_war_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "background")
		return make_dialog_background(*this, state, id);
	if(name == "diplo_declarewar_bg" || name == "prestige_icon")
		return make_element<image>(state, id);
	if(name == "wargoal_setup") {
		auto made = make_war_goal_list_window(state, id);
		// The pointer is taken before ownership passes to the caller. It does not own the list and
		// is valid only while that element lives.
		goal_list_window = made.get();
		return made;
	}
	if(name == "wargoal_state_select") {
		// The state is picked on the map, so this part of the definition gets an empty, hidden
		// element.
		auto made = make_element<invisible_element>(state, id);
		made->set_visible(state, false);
		return made;
	}
	if(name == "wargoal_country_select") {
		auto made = make_war_goal_country_list_window(state, id);
		country_list_window = made.get();
		// Starts hidden to agree with show_lists(state, true), the goal list being the first step.
		made->set_visible(state, false);
		return made;
	}
	return make_child_from<declare_war_dialog>(declare_war_dialog_children, *this, state, name, id);
}

message_result declare_war_dialog::on_message(sys::state& state, typed_payload& payload) {
	auto const war = [&] {
		return military::find_war_between(state, state.local_player_nation, query_up<dcon::nation_id>(state, parent));
	};
	// Questions are answered before choices are looked at, and without an update: children ask
	// them from on_update, so dispatching one here would recurse.
	if(answer(payload, war) || answer_goal(payload))
		return message_result::consumed;
	if(auto* c = payload.get<call_allies_setting>()) {
		call_allies = c->value;
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto* pick = payload.get<cb_type_selection>()) {
		// The base takes in the choice and returns the step, show applies it, and the update comes
		// last so the children read the finished state.
		show(state, cb_chosen(state, pick->cb));
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto* pick = payload.get<war_goal_country_choice>()) {
		show(state, country_chosen(state, pick->identity));
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
