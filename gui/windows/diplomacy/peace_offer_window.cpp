// The peace offer dialog, its side panel, goal list and send button.
#include "gui/windows/diplomacy/peace_offer_window.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/peace.hpp"
#include "core/definitions/cb_flags.hpp"
#include "core/state.hpp"
#include "gamerules/ai/peace.hpp"
#include "gamerules/military/wars.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/windows/diplomacy/crisis_peace_offer_window.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "queries/military_queries.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Lets the local player put together a peace offer or demand in a war with the diplomacy window's
// nation and send it. Opening resets goal_selection from the war's goals; row buttons flip its
// entries through messages to the dialog, and the texts query cost and likely acceptance back.
// is_concession, set by the two mode buttons, decides which goals count. Sending posts the start,
// the counted goals and the final command in that order. The templates at the end share this
// message handling with the crisis peace dialog.
dcon::nation_id overlord_of(sys::state const& state, dcon::nation_id n) {
	return n ? state.container.overlord.ruler[n] : dcon::nation_id{};
}
// Looks one level up only: a subject of a subject does not match. The second nation must not be
// null, because an independent nation has a null ruler, which would compare equal to it.
bool is_or_sub_of(sys::state const& state, dcon::nation_id n, dcon::nation_id of) {
	return n && (n == of || overlord_of(state, n) == of);
}
// The null tests come first so that no war record is read for a null war, and so that a null
// nation cannot match an empty leader.
bool leads(sys::state const& state, dcon::war_id war, dcon::nation_id n) {
	auto const& w = state.container.war;
	return war && n && (w.primary_attacker[war] == n || w.primary_defender[war] == n);
}
// A whole number of the value toward zero, 0 for a value that is no number.
int32_t truncated(float v) {
	// Converting a NaN or a float outside the integer's range is undefined in C++, hence this test
	// and the clamp. In range, 7.9 gives 7 and -7.9 gives -7.
	if(!std::isfinite(v))
		return 0;
	return int32_t(std::clamp(v, -1.0e9f, 1.0e9f));
}
// An entry of the dialog can outlast its goal, so the id is checked for validity before its war is
// read, and the war must still be the one at hand.
bool goal_in_war(sys::state const& state, dcon::war_id war, dcon::wargoal_id g) {
	auto const& c = state.container;
	return war && g && c.wargoal_is_valid(g) && c.wargoal_get_war(g) == war;
}
// Reads the goal's fields unchecked, so callers first make sure that the goal is live.
int32_t goal_cost(sys::state const& state, dcon::war_id war, dcon::wargoal_id g) {
	auto const& w = state.container.wargoal;
	return military::peace_cost(state, war, w.type[g], w.added_by[g], w.target_nation[g], w.secondary_nation[g],
		w.associated_state[g], w.associated_tag[g]);
}
// Empties the element's old text, then runs the callback at once on a new layout. The callback may
// therefore capture the caller's locals by reference.
void lay_out_fresh(sys::state& state, multiline_text& e, auto&& write) {
	e.text_layout.chunks.clear();
	e.text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, e.base_data, e.black_text);
	text::stacked_layout writer(state, e.text_layout, p);
	write(writer);
}

} // namespace

// ---- the side panel ----

void peace_war_description::on_update(sys::state& state) {
	auto const target = query_up<dcon::nation_id>(state, parent);
	auto const player = state.local_player_nation;
	// With no war between the two, leads is false for both and the panel shows the two "not
	// leading" texts.
	auto const war = military::find_war_between(state, target, player);
	bool const we_lead = leads(state, war, player);
	bool const they_lead = leads(state, war, target);
	lay_out_fresh(state, *this, [&](text::layout_base& writer) {
		auto box = text::open_layout_box(writer, 0);
		text::add_key_name_text_to_box(state, writer, box, we_lead ? "po_welead" : "po_wenotlead");
		text::add_key_name_text_to_box(state, writer, box, they_lead ? "po_theylead" : "po_theynotlead");
		writer.close_box(box);
	});
}

void peace_mode_button::on_update(sys::state& state) {
	bool const offer = query_up<bool>(state, parent);
	// Both buttons ask the dialog for the same mode and compare it with their own, so exactly one
	// of them shows frame 1.
	frame = offer == is_offer ? 1 : 0;
}
// Sends the button's own mode and not a toggle, so pressing the active button again leaves the
// mode as it is.
void peace_mode_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, bool_setting{is_offer});
}
tooltip_behavior peace_mode_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}

namespace {

// One button class serves both modes; the template argument sets is_offer when the child is made.
template<bool Offer>
constexpr auto mode_child = &child_with<peace_side_panel, peace_mode_button, member_is<&peace_mode_button::is_offer, Offer>>;
constexpr child_row<peace_side_panel> side_children[] = {
	{"war_desc", &child_of<peace_side_panel, peace_war_description>},
	{"offer_button", mode_child<true>},
	{"demand_button", mode_child<false>},
};
static_assert(child_names_unique(side_children));

} // namespace

owned_element peace_side_panel::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<peace_side_panel>(side_children, *this, state, name, id);
}

void peace_dialog_title_text::on_update(sys::state& state) {
	// The bool is the dialog's is_concession: true gives the offer title, false the demand title.
	bool const offer = parent && query_up<bool>(state, parent);
	set_text(state, text::key_name_to_plain_string(state, offer ? "offer_peace" : "demand_peace"));
}

void peace_acceptance_text::on_update(sys::state& state) {
	auto const target = parent ? query_up<dcon::nation_id>(state, parent) : dcon::nation_id{};
	std::string answer;
	// A human ruler decides freely, so the prediction is asked for only when the target is not
	// played by one.
	if(target && state.container.nation_is_valid(target) && state.container.nation.is_player_controlled.get(target))
		answer = text::key_name_to_plain_string(state, "bramo_peace_player_decides");
	else
		answer = text::key_name_to_plain_string(state,
				parent && query_up<peace_offer_acceptance>(state, parent).value ? "bramo_peace_likely" : "bramo_peace_unlikely");
	set_text(state, text::key_name_to_plain_string(state, "peace_acceptance_label") + ": " + answer);
}

void peace_offer_cost_text::on_update(sys::state& state) {
	int32_t const v = parent ? query_up<peace_offer_cost>(state, parent).value : 0;
	text::substitution_map map;
	text::add_to_substitution_map(map, text::variable::val, int64_t(v));
	set_text(state, text::resolve_key_name_string(state, "calculated_warscore", map));
}

// ---- the send button ----

bool can_send_peace_offer(sys::state& state, element& self) {
	auto const player = state.local_player_nation;
	auto const target = query_up<dcon::nation_id>(state, self.parent);
	command::start_peace_offer_data d;
	d.target = target;
	d.war = military::find_war_between(state, target, player);
	return player && target && command::can_start_peace_offer(state, player, d);
}
bool can_send_crisis_peace_offer(sys::state& state, element&) {
	return command::can_start_crisis_peace_offer(state, state.local_player_nation);
}
// The button only passes the request up; the dialog holds the goals and posts the commands.
void send_peace_offer(sys::state& state, element& self) {
	if(self.parent)
		(void)send_up(self.parent, state, peace_offer_send{});
}
void peace_offer_send_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	auto const target = query_up<dcon::nation_id>(state, self.parent);
	auto const player = state.local_player_nation;
	// Written before the return for human targets, so a player who leads the war sees the warning
	// whoever decides on the offer.
	if(leads(state, military::find_war_between(state, target, player), player))
		text::add_key_name_line(state, contents, "bramo_warn_war_ends_for_us", 0);
	if(target && state.container.nation_is_valid(target) && state.container.nation.is_player_controlled.get(target))
		return;
	bool const accepts = self.parent && query_up<peace_offer_acceptance>(state, self.parent).value;
	text::add_key_name_line(state, contents, accepts ? "ai_will_accept_po" : "ai_will_not_accept_po", 0);
}

// ---- the goal panel ----

void peace_warscore_text::on_update(sys::state& state) {
	auto const war = query_up<dcon::war_id>(state, parent);
	auto const target = query_up<dcon::nation_id>(state, parent);
	auto const player = state.local_player_nation;
	int32_t v = 0;
	if(war) {
		auto const pa = state.container.war.primary_attacker[war];
		auto const pd = state.container.war.primary_defender[war];
		// Between the two war leaders the score of the whole war applies. It is counted from the
		// primary attacker's side, so the defender sees it negated: 30 shows as 30 to the attacker
		// and as -30 to the defender. For other pairs, the score directed from the player to the
		// target is used.
		if((target == pa && player == pd) || (target == pd && player == pa)) {
			v = truncated(military::primary_warscore(state, war));
			if(player != pa)
				v = -v;
		} else {
			v = truncated(military::directed_warscore(state, war, player, target));
		}
	}
	set_text(state, std::to_string(v));
}

void peace_goal_select_button::on_update(sys::state& state) {
	auto const g = query_up<dcon::wargoal_id>(state, parent);
	// The question travels up with selected set to false, and the dialog overwrites the payload in
	// place if it has an entry for the goal. A goal without an entry thus shows as not ticked.
	typed_payload asked(peace_goal_selection{g, false});
	if(parent)
		(void)send_up(parent, state, asked);
	auto const* answer = asked.get<peace_goal_selection>();
	frame = answer && answer->selected ? 1 : 0;
}
// Sends only the goal; the dialog flips the entry and updates its children, which brings the new
// frame back through on_update.
void peace_goal_select_button::button_action(sys::state& state) {
	auto const g = query_up<dcon::wargoal_id>(state, parent);
	if(parent)
		(void)send_up(parent, state, peace_goal_toggle{g});
}
tooltip_behavior peace_goal_select_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}

// One class serves both flags of a row: holder picks the nation that added the goal, otherwise its
// target. A goal that is null or no longer valid yields a null identity.
dcon::national_identity_id peace_goal_flag::get_current_nation(sys::state& state) {
	auto const g = query_up<dcon::wargoal_id>(state, parent);
	auto const& c = state.container;
	if(!g || !c.wargoal_is_valid(g))
		return {};
	return identity_of(state, holder ? c.wargoal.added_by[g] : c.wargoal.target_nation[g]);
}
void peace_goal_flag::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}

// Resolves the type's shortest description with the names of the goal's parties. A secondary
// nation and a tag share one variable, and the secondary nation wins; the tag is used only when
// there is none.
std::string wargoal_short_text(sys::state const& state, dcon::cb_type_id cb, dcon::nation_id target,
	dcon::nation_id from, dcon::nation_id secondary, dcon::national_identity_id tag, dcon::state_definition_id st) {
	if(!cb)
		return {};
	// Only ids that name something: a null id would read the record before the first.
	text::substitution_map map;
	if(target)
		text::add_to_substitution_map(map, text::variable::recipient, target);
	if(from)
		text::add_to_substitution_map(map, text::variable::from, from);
	if(secondary)
		text::add_to_substitution_map(map, text::variable::third, secondary);
	else if(tag)
		text::add_to_substitution_map(map, text::variable::third, tag);
	if(st)
		text::add_to_substitution_map(map, text::variable::state, st);
	return text::resolve_string(state, state.container.cb_type.shortest_desc[cb], map);
}

void peace_goal_description::on_update(sys::state& state) {
	auto const g = query_up<dcon::wargoal_id>(state, parent);
	auto const& c = state.container;
	// A goal that has ended clears the text, so the row does not go on showing the old one.
	if(!g || !c.wargoal_is_valid(g)) {
		set_text(state, "");
		return;
	}
	auto const& w = c.wargoal;
	set_text(state, wargoal_short_text(state, w.type[g], w.target_nation[g], w.added_by[g], w.secondary_nation[g],
		w.associated_tag[g], w.associated_state[g]));
}

void peace_goal_cost_text::on_update(sys::state& state) {
	auto const g = query_up<dcon::wargoal_id>(state, parent);
	auto const war = query_up<dcon::war_id>(state, parent);
	// goal_cost reads the goal's record without a check, so a dead or null goal is shown as 0 here
	// instead.
	bool const live = g && state.container.wargoal_is_valid(g);
	set_text(state, std::to_string(live ? goal_cost(state, war, g) : 0));
}

namespace {

// The template argument sets holder at creation, in the same way as for the mode buttons.
template<bool Holder>
constexpr auto goal_flag_child = &child_with<peace_goal_row, peace_goal_flag, member_is<&peace_goal_flag::holder, Holder>>;
constexpr child_row<peace_goal_row> goal_row_children[] = {
	{"select", &child_of<peace_goal_row, peace_goal_select_button>},
	{"country_flag", goal_flag_child<false>},
	{"country_flag2", goal_flag_child<true>},
	{"cb_direction_arrow", &child_of<peace_goal_row, image>},
	{"select_label", &child_of<peace_goal_row, peace_goal_description>},
	{"score", &child_of<peace_goal_row, peace_goal_cost_text>},
};
static_assert(child_names_unique(goal_row_children));

} // namespace

owned_element peace_goal_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<peace_goal_row>(goal_row_children, *this, state, name, id);
}

// Decides which of the war's goals the list shows, by who leads and by the mode. It only filters
// the view: ticks live in the dialog's goal_selection, so switching the mode does not lose them.
void list_peace_goals(sys::state const& state, dcon::nation_id player, dcon::nation_id target, bool offer,
	std::vector<dcon::wargoal_id>& out) {
	out.clear();
	auto const war = military::find_war_between(state, target, player);
	if(!war)
		return;
	auto const& c = state.container;
	bool const we_lead = leads(state, war, player);
	bool const they_lead = leads(state, war, target);
	// Sides are taken from the player's role, and the other side is simply the opposite one.
	auto const their_side = military::is_attacker(state, war, player) ? military::war_role::defender
																	  : military::war_role::attacker;
	auto const our_side = their_side == military::war_role::attacker ? military::war_role::defender
																	 : military::war_role::attacker;
	for(auto g : c.wargoals_attached_of_war(war)) {
		auto const added_by = c.wargoal.added_by[g];
		auto const goal_target = c.wargoal.target_nation[g];
		// If only the target leads, an offer lists the goals against the player or its subjects,
		// and a demand those they added. If only the player leads, an offer lists the goals the
		// target or its subjects added, and a demand those against them. With no leader, only the
		// goal's target decides: the player for an offer, the other nation for a demand.
		bool keep = false;
		// Two leaders settle for their whole sides, so the role of the goal's target decides. An
		// attacking player who demands sees the goals aimed at defenders; in offer mode, those
		// aimed at attackers.
		if(we_lead && they_lead)
			keep = military::get_role(state, war, goal_target) == (offer ? our_side : their_side);
		else if(they_lead)
			keep = offer ? is_or_sub_of(state, goal_target, player) : is_or_sub_of(state, added_by, player);
		else if(we_lead)
			keep = offer ? is_or_sub_of(state, added_by, target) : is_or_sub_of(state, goal_target, target);
		else
			keep = is_or_sub_of(state, goal_target, offer ? player : target);
		if(keep)
			out.push_back(g);
	}
}

void peace_goal_listbox::on_update(sys::state& state) {
	bool const offer = query_up<bool>(state, parent);
	// The mode and the nation are both asked for anew, so a press on a mode button changes the
	// rows with the next update.
	list_peace_goals(state, state.local_player_nation, query_up<dcon::nation_id>(state, parent), offer, items);
	update_rows(state);
}

namespace {

// The panel holds no values of its own; cost and acceptance are queried through it from the
// dialog.
constexpr child_row<peace_goals_panel> goals_children[] = {
	{"wargoal_list", &child_of<peace_goals_panel, peace_goal_listbox>},
	{"score", &child_of<peace_goals_panel, peace_offer_cost_text>},
	{"acceptance", &child_of<peace_goals_panel, peace_acceptance_text>},
};
static_assert(child_names_unique(goals_children));

} // namespace

owned_element peace_goals_panel::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<peace_goals_panel>(goals_children, *this, state, name, id);
}

// ---- the dialog ----

void peace_offer_dialog::reset(sys::state& state) {
	// The old entries and the mode go before the war lookup, so nothing from an earlier opening
	// remains if there is no war.
	goal_selection.clear();
	is_concession = false;
	auto const target = query_up<dcon::nation_id>(state, parent);
	auto const player = state.local_player_nation;
	auto const war = military::find_war_between(state, player, target);
	if(!war)
		return;
	auto const& c = state.container;
	auto const pa = c.war.primary_attacker[war];
	auto const pd = c.war.primary_defender[war];
	bool const leaders = (player == pa && target == pd) || (target == pa && player == pd);
	// The nation whose goals limit a separate peace: the target when the player leads its side,
	// otherwise the player itself. If the player is primary attacker and the target a mere ally of
	// the defender, the target is the anchor.
	auto const anchor = player == pa || player == pd ? target : player;
	// Two leaders take in the whole war. Otherwise a goal enters only if the anchor or one of its
	// direct subjects added it or is its target. Entries start ticked, so the dialog opens with
	// the fullest proposal.
	for(auto g : c.wargoals_attached_of_war(war)) {
		auto const added_by = c.wargoal.added_by[g];
		auto const goal_target = c.wargoal.target_nation[g];
		if(leaders || anchor == added_by || anchor == overlord_of(state, added_by) || anchor == goal_target
			|| anchor == overlord_of(state, goal_target))
			goal_selection.push_back(peace_goal_selection{g, true});
	}
}

bool peace_offer_dialog::counts(sys::state const& state, dcon::war_id war, peace_goal_selection const& entry) const {
	// Besides an unticked entry, this turns away a goal that has left the war, and every goal when
	// the war is null.
	if(!entry.selected || !goal_in_war(state, war, entry.wargoal))
		return false;
	// A demand carries the goals of the player's own side, an offer those of the other side.
	bool const player_attacks = military::is_attacker(state, war, state.local_player_nation);
	// Equality picks the side. An attacking player who demands has false against true, so the
	// attackers' goals count; when offering, true against true gives the defenders' goals. For a
	// defending player both results swap.
	auto const paying = is_concession == player_attacks ? military::war_role::defender : military::war_role::attacker;
	return military::get_role(state, war, state.container.wargoal.added_by[entry.wargoal]) == paying;
}

// Sums the entries that pass counts, so the figure follows both ticks and mode. With ticked goals
// of 20 and 15 added by the player's side and one of 30 by the other, a demand costs 35 and an
// offer 30. Without a war it is 0.
int32_t peace_offer_dialog::total_cost(sys::state& state) {
	auto const war = military::find_war_between(state, state.local_player_nation, query_up<dcon::nation_id>(state, parent));
	int32_t total = 0;
	for(auto const& entry : goal_selection)
		if(counts(state, war, entry))
			total += goal_cost(state, war, entry.wargoal);
	return total;
}

bool peace_offer_dialog::predicted_acceptance(sys::state& state) {
	// The cheat comes before the war lookup, so it answers yes even when there is no war.
	if(state.console_cheats.always_accept_deals)
		return true;
	auto const receiver = query_up<dcon::nation_id>(state, parent);
	auto const sender = state.local_player_nation;
	auto const war = military::find_war_between(state, sender, receiver);
	if(!war)
		return false;
	auto const& c = state.container;
	auto const pa = c.war.primary_attacker[war];
	auto const pd = c.war.primary_defender[war];
	int32_t const days = state.current_date - c.war.start_date[war];
	// The peace cost of the receiver's side: if the sender attacks, the receiver stands with the
	// defenders.
	int32_t const receiver_side = military::is_attacker(state, war, sender) ? military::defender_peace_cost(state, war)
																			: military::attacker_peace_cost(state, war);
	bool const sender_leads = sender == pa || sender == pd;
	// Only offer depends on the ticks; the other four totals take in each listed goal still in the
	// war.
	int32_t offer = 0, gain = 0, against_receiver = 0, loss = 0, against_sender = 0;
	bool status_quo = false;
	for(auto const& entry : goal_selection) {
		auto const g = entry.wargoal;
		// A goal gone from the war since the dialog opened counts for nothing.
		if(!goal_in_war(state, war, g))
			continue;
		int32_t const cost = goal_cost(state, war, g);
		auto const goal_target = c.wargoal.target_nation[g];
		auto const added_by = c.wargoal.added_by[g];
		if(entry.selected) {
			offer += cost;
			// One ticked goal whose type carries the flag is enough to mark the whole proposal.
			if((c.cb_type.type_bits[c.wargoal.type[g]] & military::cb_flag::po_status_quo) != 0)
				status_quo = true;
		}
		if(goal_target == receiver)
			against_receiver += cost;
		if(goal_target == sender)
			against_sender += cost;
		// Narrower than the total above: a goal against the receiver counts as a loss only if the
		// sender added it or leads its side. An ally's goal of 20 against the receiver raises
		// against_receiver in any case, but loss only when the sender leads. The gain below
		// mirrors this for goals the receiver added.
		if(goal_target == receiver && (added_by == sender || sender_leads))
			loss += cost;
		if(added_by == receiver && (goal_target == sender || sender_leads))
			gain += cost;
	}
	// Turned to the receiver's view: a score of 40 becomes -40 when the receiver is on the
	// defending side.
	float war_score = military::primary_warscore(state, war);
	if(!military::is_attacker(state, war, receiver))
		war_score = -war_score;
	// Stays directed from the sender to the receiver and is not turned around like the score
	// above.
	float const directed = military::directed_warscore(state, war, sender, receiver);
	return ai::will_accept_peace_offer_value(state, receiver, sender, pa, pd, war_score, directed, is_concession, offer,
		gain, against_receiver, loss, against_sender, receiver_side, days, status_quo);
}

void peace_offer_dialog::send(sys::state& state) {
	auto const target = query_up<dcon::nation_id>(state, parent);
	auto const player = state.local_player_nation;
	auto const war = military::find_war_between(state, player, target);
	// One handler posts the whole sequence: the queue keeps it whole and in order.
	command::post::start_peace_offer(state, player, target, war, is_concession);
	// The same test as in total_cost, so the goals posted are the ones whose cost the dialog adds
	// up.
	for(auto const& entry : goal_selection)
		if(counts(state, war, entry))
			command::post::add_to_peace_offer(state, player, entry.wargoal);
	command::post::send_peace_offer(state, player);
	// Hides the dialog without waiting for the posted commands to take effect.
	set_visible(state, false);
}

message_result peace_offer_dialog::on_message(sys::state& state, typed_payload& payload) {
	// Handed to answer as a callable, so the lookup need not run for payloads that ask for
	// something else.
	auto const war = [&] {
		return military::find_war_between(state, state.local_player_nation, query_up<dcon::nation_id>(state, parent));
	};
	if(answer(payload, war))
		return message_result::consumed;
	// This payload is a question from a row's button: the matching entry is copied into it. It
	// counts as consumed even without a match, and then keeps the false it arrived with.
	if(auto* q = payload.get<peace_goal_selection>()) {
		for(auto const& entry : goal_selection)
			if(entry.wargoal == q->wargoal) {
				*q = entry;
				break;
			}
		return message_result::consumed;
	}
	// Entries are made only by reset, so a toggle for a goal without one changes nothing. The
	// update afterwards lets the frames, the cost and the prediction be read again.
	if(auto const* t = payload.get<peace_goal_toggle>()) {
		for(auto& entry : goal_selection)
			if(entry.wargoal == t->wargoal) {
				entry.selected = !entry.selected;
				break;
			}
		dispatch_update(state);
		return message_result::consumed;
	}
	// What concerns the mode, cost, acceptance, opening or sending is handled alike for both peace
	// dialogs.
	return answer_peace_dialog_message(*this, state, payload);
}

namespace {

// The agree button is put together from three free functions: the action, the check that enables
// it, and its tooltip.
constexpr child_row<peace_offer_dialog> dialog_children[] = {
	{"background", &dialog_background<peace_offer_dialog>},
	{"diplo_peace_bg", &child_of<peace_offer_dialog, image>},
	{"leftshield", &child_of<peace_offer_dialog, player_flag_button>},
	{"rightshield", &child_of<peace_offer_dialog, nation_flag_button>},
	{"title", &peace_dialog_title<peace_offer_dialog>},
	{"warscore", &child_of<peace_offer_dialog, peace_warscore_text>},
	{"agreebutton", &action_child<peace_offer_dialog, send_peace_offer, can_send_peace_offer, peace_offer_send_tooltip>},
	{"declinebutton", &child_of<peace_offer_dialog, generic_close_button>},
	{"pick_side", &child_of<peace_offer_dialog, peace_side_panel>},
	{"setup_goals", &child_of<peace_offer_dialog, peace_goals_panel>},
};
static_assert(child_names_unique(dialog_children));

} // namespace

owned_element peace_offer_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<peace_offer_dialog>(dialog_children, *this, state, name, id);
}

// The unnamed dialog parameter only fits the signature the child tables expect; both dialogs get
// the same title class, which asks for the mode itself.
template<typename Dialog>
owned_element peace_dialog_title(Dialog&, sys::state& state, element_definition_id id) {
	return make_element<peace_dialog_title_text>(state, id);
}
// Works on any dialog class with reset, send, total_cost, predicted_acceptance, is_concession and
// dispatch_update. Payloads it does not know come back unseen.
template<typename Dialog>
message_result answer_peace_dialog_message(Dialog& dialog, sys::state& state, typed_payload& payload) {
	// The reset must come before the update, or the children would draw the selection of the
	// previous opening.
	if(payload.holds<peace_dialog_opening>()) {
		dialog.reset(state);
		dialog.dispatch_update(state);
		return message_result::consumed;
	}
	if(auto const* b = payload.get<bool_setting>()) {
		dialog.is_concession = b->value;
		dialog.dispatch_update(state);
		return message_result::consumed;
	}
	// A query for a bool means the mode. The cost, like the acceptance below, is given as a
	// callable, since both walk the goals of the war.
	if(answer(payload, bool(dialog.is_concession))
			|| answer(payload, [&] { return peace_offer_cost{dialog.total_cost(state)}; }))
		return message_result::consumed;
	if(payload.holds<peace_offer_send>()) {
		dialog.send(state);
		return message_result::consumed;
	}
	if(answer(payload, [&] { return peace_offer_acceptance{dialog.predicted_acceptance(state)}; }))
		return message_result::consumed;
	return message_result::unseen;
}
template<typename Dialog>
owned_element make_hidden_peace_dialog(sys::state& state, element_definition_id definition) {
	auto made = make_element<Dialog>(state, definition);
	// make_element may yield nothing, in which case the null result is passed on to the caller.
	if(made)
		made->set_visible(state, false);
	return made;
}
template<typename Dialog>
Dialog* open_peace_dialog(sys::state& state, window_id id) {
	// Made on first use inside the diplomacy window, in front of its children, from its row's definition.
	auto* host = window_of(state, window_id::diplomacy);
	// Without the diplomacy window there is no parent to hold the dialog, so the caller gets null
	// and has to check for it.
	if(!host || !make_window(state, id, *host, true))
		return nullptr;
	// It keeps its place among the diplomacy window's children.
	return dynamic_cast<Dialog*>(open_window_with(state, id, peace_dialog_opening{}, window_keeps_place));
}

// The template bodies stand in this source file only, so both dialog types are instantiated here
// for code elsewhere to link against.
template owned_element peace_dialog_title(peace_offer_dialog&, sys::state&, element_definition_id);
template owned_element peace_dialog_title(crisis_peace_offer_dialog&, sys::state&, element_definition_id);
template message_result answer_peace_dialog_message(peace_offer_dialog&, sys::state&, typed_payload&);
template message_result answer_peace_dialog_message(crisis_peace_offer_dialog&, sys::state&, typed_payload&);

owned_element make_peace_offer_window(sys::state& state, element_definition_id definition) {
	return make_hidden_peace_dialog<peace_offer_dialog>(state, definition);
}
owned_element make_crisis_peace_offer_window(sys::state& state, element_definition_id definition) {
	return make_hidden_peace_dialog<crisis_peace_offer_dialog>(state, definition);
}
peace_offer_dialog* open_peace_offer_window(sys::state& state) {
	return open_peace_dialog<peace_offer_dialog>(state, window_id::peace_offer);
}
crisis_peace_offer_dialog* open_crisis_peace_offer_window(sys::state& state) {
	return open_peace_dialog<crisis_peace_offer_dialog>(state, window_id::crisis_peace_offer);
}

} // namespace ui
