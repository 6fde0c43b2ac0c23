// The diplomacy window's action buttons: labels, enabling, requirement tooltips and presses.
#include "gui/windows/diplomacy/action_buttons.hpp"

#include <vector>

#include "commands/alliances.hpp"
#include "commands/influence.hpp"
#include "commands/peace.hpp"
#include "commands/relations.hpp"
#include "commands/war.hpp"
#include "core/state.hpp"
#include "gamerules/ai/alliances.hpp"
#include "gamerules/diplomacy/request_checks.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

using dc = diplomacy_command;

// What the buttons read of the pair: the actor A (the local player) and the target T.
struct pair_view {
	// The view is built for one call and holds the state by reference. Either nation may be empty:
	// take_action_text passes two empty ids.
	sys::state const& s;
	dcon::nation_id a;
	dcon::nation_id t;

	bool gp(dcon::nation_id n) const {
		return n && s.container.nation.is_great_power.get(n);
	}
	bool player(dcon::nation_id n) const {
		return n && s.container.nation.is_player_controlled.get(n);
	}
	bool war() const {
		return military::are_at_war(s, a, t);
	}
	// Empty for a nation without an overlord, so the result serves both as a yes-or-no test and
	// for comparing with the other nation.
	dcon::nation_id overlord(dcon::nation_id n) const {
		return n ? s.container.nation_get_ruler(n) : dcon::nation_id{};
	}
	dcon::nation_id sphere_leader(dcon::nation_id n) const {
		return n ? s.container.nation.in_sphere_of[n] : dcon::nation_id{};
	}
	// A's influence relationship with T (the container takes the target first).
	dcon::gp_relationship_id influence_row() const {
		return a && t ? s.container.find_gp_relationship(t, a) : dcon::gp_relationship_id{};
	}
	// Without a relationship row the influence is 0; level and banned likewise fall back to 0 and
	// false.
	float influence() const {
		auto const r = influence_row();
		return r ? s.container.gp_relationship.influence[r] : 0.0f;
	}
	// One status byte holds the level and flags such as the ban, so the level must be masked out
	// before it is compared.
	uint8_t level() const {
		auto const r = influence_row();
		return r ? uint8_t(s.container.gp_relationship.status[r] & nations::influence::level_mask) : uint8_t(0);
	}
	bool banned() const {
		auto const r = influence_row();
		return r && (s.container.gp_relationship.status[r] & nations::influence::is_banned) != 0;
	}
	bool access_a_to_t() const {
		return command::has_military_access(s, a, t);
	}
	bool access_t_to_a() const {
		return command::has_military_access(s, t, a);
	}
	bool subsidises() const {
		// The receiving nation comes first here too: this is the row of A's grants to T, not the
		// reverse.
		auto const row = a && t ? s.container.find_unilateral_relationship(t, a) : dcon::unilateral_relationship_id{};
		return row && s.container.unilateral_relationship.war_subsidies.get(row);
	}
	float relation() const {
		// Two nations without a relation row count as standing at 0.
		auto const rel = a && t ? s.container.find_diplomatic_relation(a, t) : dcon::diplomatic_relation_id{};
		return rel ? s.container.diplomatic_relation.value[rel] : 0.0f;
	}
	// Indexes by A without testing it, so A must be a real nation. allowed and fill_tooltip make
	// sure of that before this is reached.
	bool points(float cost) const {
		return cost <= s.container.nation.diplomatic_points[a];
	}
	bool crisis() const {
		return s.crisis_state.type != 0;
	}
	// T is player-controlled, or the computer player would take the request from A.
	bool ai_accepts(diplomatic_message::type kind, dcon::war_id w = {}) const {
		// A human target decides for itself once the request arrives, so nothing is predicted for
		// it.
		if(player(t))
			return true;
		diplomatic_message::message m;
		m.from = a;
		m.to = t;
		m.kind = kind;
		// Requests that concern no war leave the message's war unset.
		if(w)
			diplomatic_message::set_war(m, w);
		return diplomatic_message::ai_will_accept(s, m);
	}
	// The influence actions that open the rival picker share the test of their five lines.
	bool influence_ok(float cost) const {
		// The cost is paid from A's influence with T, not from diplomatic points: a cost of 50
		// fails at an influence of 49 and passes at 50. tip::influence_block shows these same
		// tests line by line, so change both together.
		return gp(a) && !gp(t) && cost <= influence() && !banned() && !war();
	}
	bool may_call(dcon::war_id w) const {
		// The command's own rule is asked first; a computer player's answer is worked out only for
		// a call that the rule permits.
		return command::can_call_to_arms(s, a, command::call_to_arms_data{t, w}) &&
			(player(t) || ai_accepts(diplomatic_message::type::call_ally_request, w));
	}
	bool can_declare() const {
		// The declare-war branch of write_tooltip lists these same four tests; a change here
		// belongs there too.
		return t != a && military::has_usable_cb_against(s, a, t) && points(s.defines.declarewar_diplomatic_cost) &&
			!military::are_in_same_war(s, a, t);
	}
};

int32_t whole(float v) {
	return narrowing::to_int32(v);
}

// The wars of A, in the order of its participations.
template<typename F>
void for_each_war_of(sys::state const& s, dcon::nation_id a, F&& f) {
	if(!a)
		return;
	// Visits the wars without a way to stop early, so callers gather their answer in a captured
	// variable.
	for(auto p : s.container.war_participant_of_nation(a))
		f(s.container.war_participant.war[p]);
}

// Decides whether the button may be pressed, while write_tooltip spells out the reasons. Both
// nations must be valid, which allowed checks. Actions with a rival picker use influence_ok, as no
// rival has been chosen at this point.
bool enabled(pair_view const& v, dc action) {
	auto const& s = v.s;
	auto const a = v.a;
	auto const t = v.t;
	command::alliance_target_data const at{t};
	command::relations_target_data const rt{t};
	command::influence_target_data const it{t};
	switch(action) {
	case dc::alliance:
		// An existing alliance makes this the cancel button, which needs no consent; the computer
		// player's answer belongs to the asking branch alone.
		return nations::are_allied(s, t, a) ? command::can_cancel_alliance(s, a, at)
			: command::can_ask_for_alliance(s, a, at) && v.ai_accepts(diplomatic_message::type::alliance_request);
	case dc::call_ally: {
		bool any = false;
		// One war is enough. After the first hit the short circuit spares the remaining wars their
		// check.
		for_each_war_of(s, a, [&](dcon::war_id w) { any = any || v.may_call(w); });
		return any;
	}
	case dc::military_access:
		return v.access_a_to_t() ? command::can_cancel_military_access(s, a, at)
			: command::can_ask_for_military_access(s, a, at) && v.ai_accepts(diplomatic_message::type::access_request);
	case dc::give_military_access:
		return v.access_t_to_a() ? command::can_cancel_given_military_access(s, a, at) : command::can_give_military_access(s, a, at);
	case dc::increase_relations:
		return command::can_increase_relations(s, a, rt);
	case dc::decrease_relations:
		return command::can_decrease_relations(s, a, rt);
	case dc::war_subsidies:
		return v.subsidises() ? command::can_cancel_war_subsidies(s, a, rt) : command::can_give_war_subsidies(s, a, rt);
	case dc::war_or_peace:
		// The peace offer is tested against the war the two nations share; that lookup is made
		// once they are known to be at war.
		if(v.war())
			return command::can_start_peace_offer(s, a, command::start_peace_offer_data{t, military::find_war_between(s, a, t)});
		return v.can_declare();
	case dc::release_subject:
		return command::can_release_subject(s, a, at);
	case dc::discredit_advisors:
		return v.influence_ok(s.defines.discredit_influence_cost) && v.level() != nations::influence::level_hostile;
	case dc::expel_advisors:
		return v.influence_ok(s.defines.expeladvisors_influence_cost) && v.level() != nations::influence::level_opposed &&
			v.level() != nations::influence::level_hostile;
	case dc::ban_embassy:
		return v.influence_ok(s.defines.banembassy_influence_cost) &&
			(v.level() == nations::influence::level_friendly || v.level() == nations::influence::level_in_sphere);
	case dc::increase_opinion:
		return command::can_increase_opinion(s, a, it);
	case dc::decrease_opinion:
		return v.influence_ok(s.defines.decreaseopinion_influence_cost) && v.level() != nations::influence::level_hostile;
	case dc::add_to_sphere:
		return command::can_add_to_sphere(s, a, it);
	case dc::remove_from_sphere:
		// The present sphere leader is passed as the affected nation. It may be the player's own
		// nation or a rival.
		return command::can_remove_from_sphere(s, a, command::influence_action_data{t, v.sphere_leader(t)});
	case dc::make_cb:
		// A must not be fabricating already, a subject may fabricate against its overlord alone,
		// and members of A's own sphere are excluded. The scan over the casus belli types stands
		// last, so it runs when the cheaper tests have passed.
		return t != a && !s.container.nation.constructing_cb_type[a] && (!v.overlord(a) || v.overlord(a) == t) &&
			v.sphere_leader(t) != a && v.points(s.defines.make_cb_diplomatic_cost) && !v.war() &&
			!military::has_truce_with(s, t, a) && can_fabricate_any_cb(s, a, t);
	case dc::state_transfer: {
		std::vector<dcon::state_definition_id> states;
		// Builds the same list that a press offers for selection, so the button is not enabled for
		// an empty choice.
		transferable_states(s, a, t, states);
		return !states.empty();
	}
	}
	// Reached by a value outside the enumerators handled above. Leaving out a default lets
	// compilers warn when a new action has no case.
	return false;
}

// The label key; the five switching ones follow the state.
std::string_view label_key(pair_view const& v, dc action) {
	// Indexed by the action's numeric value, so the entries must follow the order of the
	// enumerators: entry 1 is the call to allies. The empty entries belong to the five actions
	// answered in the switch. A new enumerator needs an entry here, or the index runs past the
	// end.
	constexpr std::string_view fixed[] = {"", "callally_button", "", "", "increaserelation_button", "decreaserelation_button",
		"", "", "bramo_diplo_release_subject", "discredit_button", "expeladvisors_button", "banembassy_button",
		"increaseopinion_button", "decreaseopinion_button", "addtosphere_button", "removefromsphere_button", "make_cb_button",
		"state_transfer_button"};
	switch(action) {
	case dc::alliance:
		return nations::are_allied(v.s, v.t, v.a) ? "cancelalliance_button" : "alliance_button";
	case dc::military_access:
		return v.access_a_to_t() ? "cancelaskmilitaryaccess_button" : "askmilitaryaccess_button";
	case dc::give_military_access:
		return v.access_t_to_a() ? "cancelgivemilitaryaccess_button" : "givemilitaryaccess_button";
	case dc::war_subsidies:
		return v.subsidises() ? "cancel_warsubsidies_button" : "warsubsidies_button";
	case dc::war_or_peace:
		return v.war() ? "peace_button" : "war_button";
	default:
		return fixed[uint8_t(action)];
	}
}

bool switching_label(dc action) {
	// Must name the same actions as the cases in label_key. One left out here would have its label
	// set once with two empty nations and not follow the state afterwards.
	return action == dc::alliance || action == dc::military_access || action == dc::give_military_access ||
		action == dc::war_subsidies || action == dc::war_or_peace;
}

// ---- tooltips

struct tip {
	sys::state& state;
	text::multi_column_layout& out;
	pair_view v;

	void line(std::string_view key) {
		text::add_key_name_line(state, out, key, 0);
	}
	void line_x(std::string_view key, text::substitution x, text::variable var = text::variable::x) {
		text::add_line_with_variable(state, out, key, var, x);
	}
	void blank() {
		text::add_line_break_to_layout(state, out);
	}
	void cond(std::string_view key, bool met, int32_t indent = 0) {
		text::add_condition_line(state, out, key, met, indent);
	}
	void cond_x(std::string_view key, bool met, float define) {
		text::add_condition_line_with_variable(state, out, key, met, text::variable::x, text::int_wholenum{whole(define)});
	}
	// Written when the target is the player's own nation, and then as unmet; otherwise the line is
	// left out instead of being shown as met.
	void self_unmet(std::string_view key) {
		if(v.t == v.a)
			cond(key, false);
	}
	void cost(std::string_view key, float define) {
		// An action that costs nothing gets no cost line. With a cost of 2 and 1 point in hand the
		// line appears as unmet and names 2.
		if(define > 0.0f)
			cond_x(key, v.points(define), define);
	}
	void influence_block(float define) {
		// Takes the tests of influence_ok apart so that the player sees which one fails. The
		// amount shown is the influence needed.
		cond("iaction_explain_5", v.gp(v.a));
		cond("iaction_explain_6", !v.gp(v.t));
		cond_x("iaction_explain_1", define <= v.influence(), define);
		cond("iaction_explain_2", !v.banned());
		cond("iaction_explain_3", !v.war());
	}
};

// A war of A that T may be called into: no civil war, a side T may join, and great wars enabled for
// a crisis war.
bool open_to(pair_view const& v, dcon::war_id w) {
	auto const& s = v.s;
	if(military::is_civil_war(s, w))
		return false;
	// The last argument says whether A attacks, so the question is whether T may join on A's side.
	if(!military::joining_war_is_possible(s, w, v.t, military::is_attacker(s, w, v.a)))
		return false;
	// Ordinary wars pass here; a crisis war needs great wars to be enabled.
	return !s.container.war.is_crisis_war.get(w) || s.military_definitions.great_wars_enabled != 0;
}

// Whether the peace may be offered by its leaders: each leader side meets the other side.
bool leaders_meet(pair_view const& v, dcon::war_id w) {
	auto const& s = v.s;
	auto const& war = s.container.war;
	// Asks for a nation's side in this one war, whatever its part in other wars.
	auto const role = [&](dcon::nation_id n) { return military::get_role(s, w, n); };
	// One leader is enough, provided the other nation stands on the opposite side. If A leads the
	// attackers, T may be a minor defender. If neither nation leads a side the answer is no. A's
	// own leadership is tested before T's.
	if(war.primary_attacker[w] == v.a)
		return role(v.t) == military::war_role::defender;
	if(war.primary_defender[w] == v.a)
		return role(v.t) == military::war_role::attacker;
	if(war.primary_attacker[w] == v.t)
		return role(v.a) == military::war_role::defender;
	if(war.primary_defender[w] == v.t)
		return role(v.a) == military::war_role::attacker;
	return false;
}

// Writes the description and then the conditions one by one, met or not. It does not consult
// enabled, so a rule changed there has to be changed here as well. Both nations must be valid.
void write_tooltip(tip& w, dc action) {
	auto const& v = w.v;
	auto const& s = v.s;
	auto const& d = s.defines;
	switch(action) {
	case dc::alliance:
		// The same test that picks the label, so the tooltip describes the action the button
		// currently offers.
		if(nations::are_allied(s, v.t, v.a)) {
			w.line("cancelalliance_desc");
			w.blank();
			w.self_unmet("cancel_ally_explain_1");
			w.cost("cancel_ally_explain_2", d.cancelalliance_diplomatic_cost);
			w.cond("cancel_ally_explain_3", nations::are_allied(s, v.a, v.t));
			w.cond("cancel_ally_explain_5", v.overlord(v.a) != v.t);
		} else {
			w.line("alliance_desc");
			w.blank();
			w.self_unmet("ally_explain_1");
			w.cost("ally_explain_2", d.alliance_diplomatic_cost);
			w.cond("ally_explain_3", !nations::are_allied(s, v.a, v.t));
			// Fails just when both nations are great powers and a crisis is running; outside a
			// crisis two great powers pass this line.
			w.cond("ally_explain_4", !(v.gp(v.a) && v.gp(v.t) && v.crisis()));
			w.cond("ally_explain_5", !v.overlord(v.a));
			w.cond("ally_explain_8", !v.overlord(v.t));
			w.cond("ally_explain_6", !v.war());
			// The computer player's verdict and its reasons are left out for a human target, whose
			// answer cannot be predicted.
			if(!v.player(v.t)) {
				w.cond("ally_explain_7", v.ai_accepts(diplomatic_message::type::alliance_request));
				ai::alliance_tooltip(w.state, v.t, w.out);
			}
		}
		return;
	case dc::call_ally: {
		w.line("remove_callally_desc");
		w.blank();
		w.cost("call_ally_explain_2", d.callally_diplomatic_cost);
		w.cond("call_ally_explain_1", nations::are_allied(s, v.a, v.t));
		w.cond("call_ally_explain_3", v.a && s.container.nation.is_at_war.get(v.a));
		bool open = false;
		bool accepted = false;
		// Gathers two answers over A's wars: whether one is open to T, and whether T would accept
		// a call into one that is open. Wars that T cannot enter are not put to the computer
		// player.
		for_each_war_of(s, v.a, [&](dcon::war_id war) {
			if(!open_to(v, war))
				return;
			open = true;
			if(!v.player(v.t) && v.ai_accepts(diplomatic_message::type::call_ally_request, war))
				accepted = true;
		});
		w.cond("call_ally_explain_4", open);
		// For a human target `accepted` was not worked out and is still false, so its line must be
		// left out.
		if(!v.player(v.t))
			w.cond("call_ally_explain_5", accepted);
		return;
	}
	case dc::military_access:
		if(v.access_a_to_t()) {
			w.line("cancelaskmilitaryaccess_desc");
			w.blank();
			w.cost("cancel_access_explain_1", d.cancelaskmilaccess_diplomatic_cost);
		} else {
			w.line("askmilitaryaccess_desc");
			w.blank();
			w.self_unmet("ask_access_explain_1");
			w.cost("ask_access_explain_2", d.askmilaccess_diplomatic_cost);
			if(!v.player(v.t)) {
				w.cond("ask_access_explain_3", v.ai_accepts(diplomatic_message::type::access_request));
				// Indented beneath the verdict above as the reason for it. The arguments run the
				// other way round: T is the one granting and comes first.
				w.cond("ai_access_1", v.a && v.t && ai::will_grant_access(s, v.t, v.a), 15);
			}
			w.cond("ask_access_explain_4", !v.war());
		}
		return;
	case dc::give_military_access:
		if(v.access_t_to_a()) {
			w.line("cancelgivemilitaryaccess_desc");
			w.blank();
			w.cost("cancel_given_access_explain_1", d.cancelgivemilaccess_diplomatic_cost);
		} else {
			w.line("givemilitaryaccess_desc");
			w.blank();
			w.self_unmet("give_access_explain_1");
			w.cost("give_access_explain_2", d.givemilaccess_diplomatic_cost);
			w.cond("give_access_explain_3", !v.war());
		}
		return;
	case dc::increase_relations:
		w.line_x("increase_rel_explain_1", text::int_wholenum{whole(d.increaserelation_relation_on_accept)});
		w.blank();
		w.self_unmet("increase_rel_explain_2");
		// Uses cond_x directly and not cost, so this line appears even when the action is free.
		w.cond_x("increase_rel_explain_3", v.points(d.increaserelation_diplomatic_cost), d.increaserelation_diplomatic_cost);
		// At exactly 200 the condition is unmet. A pair without a relation row counts as 0 and
		// passes.
		w.cond("increase_rel_explain_4", v.relation() < 200.0f);
		w.cond("increase_rel_explain_5", !v.war());
		return;
	case dc::decrease_relations:
		w.line_x("decrease_rel_explain_1", text::int_wholenum{whole(d.decreaserelation_relation_on_accept)});
		w.blank();
		w.self_unmet("decrease_rel_explain_2");
		w.cond_x("decrease_rel_explain_3", v.points(d.decreaserelation_diplomatic_cost), d.decreaserelation_diplomatic_cost);
		// The lower bound mirrors the upper one: -200 itself is unmet.
		w.cond("decrease_rel_explain_4", v.relation() > -200.0f);
		w.cond("decrease_rel_explain_5", !v.war());
		return;
	case dc::war_subsidies: {
		// The define is applied as a plain factor: with military costs of 300 and a value of 0.5
		// the amount is 150.
		float const amount = v.t ? s.container.nation.maximum_military_costs[v.t] * d.warsubsidies_percent : 0.0f;
		if(v.subsidises()) {
			w.line_x("cancel_w_sub_explain_1", text::money{amount});
			if(d.cancelwarsubsidy_diplomatic_cost > 0.0f) {
				w.blank();
				w.cond_x("cancel_w_sub_explain_2", v.points(d.cancelwarsubsidy_diplomatic_cost), d.cancelwarsubsidy_diplomatic_cost);
			}
		} else {
			// This text takes the amount under the money variable, unlike the cancelling text
			// above, which takes it as x.
			w.line_x("warsubsidies_desc", text::fp_one_place{amount}, text::variable::money);
			w.blank();
			w.self_unmet("w_sub_explain_1");
			w.cost("w_sub_explain_2", d.warsubsidy_diplomatic_cost);
			w.cond("w_sub_explain_3", !v.war());
			w.cond("w_sub_explain_4", v.t && s.container.nation.is_at_war.get(v.t));
		}
		return;
	}
	case dc::war_or_peace:
		if(v.war()) {
			// The pair is known to be at war here, so there is a war to find.
			auto const war = military::find_war_between(s, v.a, v.t);
			auto const& wars = s.container.war;
			w.line("peace_description");
			w.blank();
			w.cond("peace_explain_1", !v.overlord(v.a));
			w.cond("peace_explain_2", !v.overlord(v.t));
			if(wars.is_crisis_war.get(war)) {
				// A crisis war asks for more than an ordinary one: both nations must be the
				// primary leaders, facing each other in either order. In other wars leaders_meet
				// accepts one leader and a lesser opponent.
				bool const leaders = (wars.primary_attacker[war] == v.a && wars.primary_defender[war] == v.t) ||
					(wars.primary_attacker[war] == v.t && wars.primary_defender[war] == v.a);
				w.cond("peace_explain_4", leaders);
			} else {
				w.cond("peace_explain_3", leaders_meet(v, war));
			}
			// Met while A has no peace offer pending. The link from the nation and the offer
			// itself share one index, so the link's value is turned into an offer id.
			w.cond("peace_explain_5", !s.container.peace_offer_is_valid(dcon::peace_offer_id(s.container.pending_peace_offer_of_nation(v.a).value)));
		} else {
			w.line("act_wardesc");
			w.blank();
			w.self_unmet("war_explain_1");
			w.cost("war_explain_3", d.declarewar_diplomatic_cost);
			w.cond("war_explain_2", military::has_usable_cb_against(s, v.a, v.t));
			w.cond("war_explain_4", !military::are_in_same_war(s, v.a, v.t));
		}
		return;
	case dc::release_subject:
		w.line("bramo_diplo_release_subject_desc");
		// The overlord is compared with A only when A is set; otherwise two empty ids would count
		// as equal.
		w.cond("bramo_diplo_release_subject_0", v.a && v.overlord(v.t) == v.a);
		return;
	case dc::discredit_advisors:
		w.line_x("discredit_desc", text::int_wholenum{whole(d.discredit_days)}, text::variable::days);
		w.blank();
		w.influence_block(d.discredit_influence_cost);
		// This and the level lines of the next actions repeat the level tests in enabled.
		w.cond("discredit_explain_2", v.level() != nations::influence::level_hostile);
		return;
	case dc::expel_advisors:
		w.line("expeladvisors_desc");
		w.blank();
		w.influence_block(d.expeladvisors_influence_cost);
		w.cond("expel_explain_2", v.level() != nations::influence::level_opposed && v.level() != nations::influence::level_hostile);
		return;
	case dc::ban_embassy:
		w.line_x("banembassy_desc", text::int_wholenum{whole(d.banembassy_days)}, text::variable::days);
		w.blank();
		w.influence_block(d.banembassy_influence_cost);
		w.cond("ban_explain_2", v.level() == nations::influence::level_friendly || v.level() == nations::influence::level_in_sphere);
		return;
	case dc::increase_opinion:
		w.line("increaseopinion_desc");
		w.blank();
		w.influence_block(d.increaseopinion_influence_cost);
		w.cond("inc_op_explain_1", v.level() != nations::influence::level_friendly && v.level() != nations::influence::level_in_sphere);
		return;
	case dc::decrease_opinion:
		w.line("decreaseopinion_desc");
		w.blank();
		w.influence_block(d.decreaseopinion_influence_cost);
		w.cond("dec_op_explain_3", v.level() != nations::influence::level_hostile);
		return;
	case dc::add_to_sphere:
		w.line("addtosphere_desc");
		w.blank();
		w.influence_block(d.addtosphere_influence_cost);
		w.cond("add_sphere_explain_1", v.level() == nations::influence::level_friendly);
		w.cond("add_sphere_explain_2", !v.sphere_leader(v.t));
		return;
	case dc::remove_from_sphere: {
		auto const leader = v.sphere_leader(v.t);
		// Tells releasing a nation from A's own sphere apart from taking it out of a rival's. With
		// no leader this is false, and the first condition below shows as unmet.
		bool const own = leader && leader == v.a;
		w.line("removefromsphere_desc");
		// Infamy and prestige are mentioned for A's own sphere alone, and when the define is not
		// zero.
		if(own && d.removefromsphere_infamy_cost != 0.0f)
			w.line_x("rem_sphere_explain_4", text::fp_one_place{d.removefromsphere_infamy_cost});
		if(own && d.removefromsphere_prestige_cost != 0.0f)
			w.line_x("rem_sphere_explain_5", text::fp_one_place{d.removefromsphere_prestige_cost});
		w.blank();
		w.influence_block(d.removefromsphere_influence_cost);
		w.cond("rem_sphere_explain_1", bool(leader));
		// For its own sphere A needs no particular level, so the line is shown as met; against a
		// rival's sphere the level must be friendly.
		if(own)
			w.cond("rem_sphere_explain_3", true);
		else
			w.cond("rem_sphere_explain_2", v.level() == nations::influence::level_friendly);
		return;
	}
	case dc::make_cb:
		w.line("make_cb_desc");
		w.blank();
		w.self_unmet("fab_explain_1");
		w.cost("fab_explain_2", d.make_cb_diplomatic_cost);
		// These lines cover the tests that enabled joins for this action, with the scan over casus
		// belli types as a line of its own.
		w.cond("fab_explain_3", v.a && !s.container.nation.constructing_cb_type[v.a]);
		w.cond("fab_explain_4", !v.overlord(v.a) || v.overlord(v.a) == v.t);
		w.cond("fab_explain_5", v.sphere_leader(v.t) != v.a);
		w.cond("fab_explain_6", !v.war());
		w.cond("fab_explain_7", can_fabricate_any_cb(s, v.a, v.t));
		w.cond("fab_explain_8", !military::has_truce_with(s, v.t, v.a));
		return;
	case dc::state_transfer:
		w.line("state_transfer_desc");
		w.blank();
		// Explains in separate rules what enabled sees as an empty list of transferable states.
		w.cond("state_transfer_explain_1", v.player(v.t));
		w.cond("state_transfer_explain_2", !v.crisis());
		w.cond("state_transfer_explain_3", !v.overlord(v.a));
		w.cond("state_transfer_explain_4", !v.overlord(v.t));
		w.cond("state_transfer_explain_5",
			!(v.a && s.container.nation.is_at_war.get(v.a)) && !(v.t && s.container.nation.is_at_war.get(v.t)));
		// A nation with a single state fails this: it needs at least two to give one away.
		w.cond("state_transfer_explain_6", v.a && s.container.nation.owned_state_count[v.a] > 1);
		return;
	}
}

// The state selection's callables hold the target only; the window is found when they run, so a
// window rebuilt meanwhile is never reached through a stale pointer.
void start_transfer_selection(sys::state& state, dcon::nation_id target) {
	// The list is worked out anew at the press. If it has become empty, no selection is started.
	std::vector<dcon::state_definition_id> states;
	transferable_states(state, state.local_player_nation, target, states);
	if(states.empty())
		return;
	// Captures nothing, so both callables below can carry their own copy of it.
	auto refresh = [](sys::state& s) {
		if(auto* w = window_of(s, window_id::diplomacy); w && w->is_visible())
			w->dispatch_update(s);
	};
	start_state_selection(
		state, std::move(states),
		[target, refresh](sys::state& s, dcon::state_definition_id d) {
			// The giving nation is read when the state is picked, while the target was fixed at
			// the press.
			command::post::state_transfer(s, s.local_player_nation, target, d);
			refresh(s);
		},
		[refresh](sys::state& s) { refresh(s); });
}

// The dialog the action opens, when it opens one the window makes from the game's definitions.
bool dialog_of(pair_view const& v, dc action, made_dialog& dialog) {
	switch(action) {
	case dc::war_or_peace:
		// `dialog` is written even when the answer is false, which happens during a war; callers
		// must look at the answer first.
		dialog = made_dialog::war_goal;
		return !v.war();
	case dc::discredit_advisors:
	case dc::expel_advisors:
	case dc::ban_embassy:
	case dc::decrease_opinion:
		dialog = made_dialog::great_power;
		return true;
	case dc::make_cb:
		dialog = made_dialog::make_cb;
		return true;
	default:
		return false;
	}
}

// The window lacks the dialog that the action needs.
bool lacks_dialog(sys::state& state, element const& self, pair_view const& v, dc action) {
	made_dialog dialog{};
	// The order matters: dialog_of fills in `dialog`, and the window is asked about it only if the
	// action opens one.
	return dialog_of(v, action, dialog) && !dialog_was_made(state, self.parent, dialog);
}

} // namespace

bool can_fabricate_any_cb(sys::state const& state, dcon::nation_id source, dcon::nation_id target) {
	// One accepted type is enough; with no types defined the answer is no.
	bool any = false;
	for(auto const c : state.container.cb_type_range())
		if(command::can_fabricate_cb(state, source, command::fabricate_cb_data{target, c}))
			any = true;
	return any;
}

void transferable_states(sys::state const& state, dcon::nation_id source, dcon::nation_id target,
	std::vector<dcon::state_definition_id>& out) {
	// Emptied before the early return, so a missing nation yields an empty list and not the
	// caller's earlier content.
	out.clear();
	if(!source || !target)
		return;
	auto const& c = state.container;
	for(auto ownership : c.state_ownership_of_nation(source)) {
		// Ownership row and state instance share an index, hence the conversion; the list holds
		// the states' definitions, which the command takes.
		auto const d = c.state_instance.definition[dcon::state_instance_id(ownership)];
		if(command::can_state_transfer(state, source, command::state_transfer_data{target, d}))
			out.push_back(d);
	}
}

void diplomacy_command_button::take_action_text(sys::state& state) {
	// These labels depend on the two nations, which are not looked up here; on_update sets them.
	if(switching_label(action))
		return;
	// Two empty nations will do, because for the remaining actions label_key reads the table and
	// not the pair.
	set_button_text(state, text::key_name_to_plain_string(state, label_key(pair_view{state, {}, {}}, action)));
}

bool diplomacy_command_button::allowed(sys::state const& state, dcon::nation_id target) const {
	auto const player = state.local_player_nation;
	// These checks shield enabled, whose point test indexes by the player's nation. on_update and
	// button_action both come through here.
	if(!player || !target || !state.container.nation_is_valid(target))
		return false;
	return enabled(pair_view{state, player, target}, action);
}

void diplomacy_command_button::on_update(sys::state& state) {
	auto const target = query_up<dcon::nation_id>(state, parent);
	if(switching_label(action))
		set_button_text(state, text::key_name_to_plain_string(state, label_key(pair_view{state, state.local_player_nation, target}, action)));
	// The dialog is looked for when the rules already permit the action. A button whose dialog was
	// not made stays disabled even though the rules are met.
	disabled = !allowed(state, target) || lacks_dialog(state, *this, pair_view{state, state.local_player_nation, target}, action);
}

void diplomacy_command_button::button_action(sys::state& state) {
	auto const target = query_up<dcon::nation_id>(state, parent);
	// Tested again at the press, since the game may have moved on after the last update set
	// `disabled`.
	if(!allowed(state, target))
		return;
	auto const player = state.local_player_nation;
	pair_view const v{state, player, target};
	if(lacks_dialog(state, *this, v, action))
		return;
	// Actions that need a further choice go up to the window as a message; the others post their
	// command straight away.
	auto ask = [&](auto const& message) { (void)send_up(parent, state, message); };
	switch(action) {
	case dc::alliance:
		// The press reads the same state as the label does, here and in the other two-way actions,
		// so it matches the text on the button as long as that state holds.
		if(nations::are_allied(state, target, player))
			command::post::cancel_alliance(state, player, target);
		else
			command::post::ask_for_alliance(state, player, target);
		break;
	case dc::call_ally:
		// One press calls T into each war that passes the check: with three wars and two that
		// pass, two commands are posted.
		for_each_war_of(state, player, [&](dcon::war_id w) {
			if(v.may_call(w))
				command::post::call_to_arms(state, player, target, w);
		});
		break;
	case dc::military_access:
		if(v.access_a_to_t())
			command::post::cancel_military_access(state, player, target);
		else
			command::post::ask_for_military_access(state, player, target);
		break;
	case dc::give_military_access:
		if(v.access_t_to_a())
			command::post::cancel_given_military_access(state, player, target);
		else
			command::post::give_military_access(state, player, target);
		break;
	case dc::increase_relations:
		command::post::increase_relations(state, player, target);
		break;
	case dc::decrease_relations:
		command::post::decrease_relations(state, player, target);
		break;
	case dc::war_subsidies:
		if(v.subsidises())
			command::post::cancel_war_subsidies(state, player, target);
		else
			command::post::give_war_subsidies(state, player, target);
		break;
	case dc::war_or_peace:
		ask(diplomacy_action{v.war() ? diplomacy_dialog::offer_peace : diplomacy_dialog::declare_war});
		break;
	case dc::release_subject:
		command::post::release_subject(state, player, target);
		break;
	case dc::discredit_advisors:
		ask(open_gp_select_dialog{influence_action::discredit});
		break;
	case dc::expel_advisors:
		ask(open_gp_select_dialog{influence_action::expel_advisors});
		break;
	case dc::ban_embassy:
		ask(open_gp_select_dialog{influence_action::ban_embassy});
		break;
	case dc::decrease_opinion:
		ask(open_gp_select_dialog{influence_action::decrease_opinion});
		break;
	case dc::increase_opinion:
		command::post::increase_opinion(state, player, target);
		break;
	case dc::add_to_sphere:
		command::post::add_to_sphere(state, player, target);
		break;
	case dc::remove_from_sphere:
		// Names the leader the target has at the moment of the press, the same nation that enabled
		// tested.
		command::post::remove_from_sphere(state, player, target, v.sphere_leader(target));
		break;
	case dc::make_cb:
		ask(diplomacy_action{diplomacy_dialog::make_cb});
		break;
	case dc::state_transfer:
		start_transfer_selection(state, target);
		break;
	}
}

tooltip_behavior diplomacy_command_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void diplomacy_command_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const target = query_up<dcon::nation_id>(state, parent);
	auto const player = state.local_player_nation;
	// Unlike allowed, this also requires the player's nation to be valid. The conditions below
	// read its data directly.
	if(!player || !target || !state.container.nation_is_valid(player) || !state.container.nation_is_valid(target))
		return;
	tip w{state, contents, pair_view{state, player, target}};
	// Comes first because the conditions below may all be met while the button is still disabled
	// for want of its dialog.
	if(lacks_dialog(state, *this, w.v, action))
		add_no_dialog_line(state, contents);
	write_tooltip(w, action);
}

} // namespace ui
