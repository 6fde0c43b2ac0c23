// The crisis peace offer dialog and its goal list.
#include "gui/windows/diplomacy/crisis_peace_offer_window.hpp"

#include <string>

#include "commands/peace.hpp"
#include "core/state.hpp"
#include "gamerules/ai/crisis.hpp"
#include "gamerules/military/wars.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/nation_icons.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Compares all six fields, since two goals may differ in just one, such as the state. It lets a
// goal be recognised after its index has changed hands.
bool same_goal(sys::full_wargoal const& a, sys::full_wargoal const& b) {
	return a.added_by == b.added_by && a.target_nation == b.target_nation && a.secondary_nation == b.secondary_nation
		&& a.wargoal_tag == b.wargoal_tag && a.state == b.state && a.cb == b.cb;
}
// An empty goal costs nothing. The war id is left empty because a crisis has no war yet.
int32_t crisis_goal_cost(sys::state const& state, sys::full_wargoal const& g) {
	if(!g.cb)
		return 0;
	return military::peace_cost(state, dcon::war_id{}, g.cb, g.added_by, g.target_nation, g.secondary_nation, g.state,
		g.wargoal_tag);
}
// A row carries only the goal's index in the crisis; the goal is fetched anew at each call, so a
// row shows what stands at that index now.
sys::full_wargoal row_goal(sys::state& state, element* parent) {
	return nations::get_crisis_wargoal(state, int32_t(query_up<uint32_t>(state, parent)));
}

} // namespace

// ---- the goal list ----

void crisis_peace_goal_select_button::on_update(sys::state& state) {
	// The question travels up with selected preset to false, and the dialog writes its answer into
	// the same payload. If nobody answers, the preset stands and the box shows frame 0, unticked.
	typed_payload asked(crisis_goal_selection{query_up<uint32_t>(state, parent), false});
	if(parent)
		(void)send_up(parent, state, asked);
	auto const* answer = asked.get<crisis_goal_selection>();
	frame = answer && answer->selected ? 1 : 0;
}
void crisis_peace_goal_select_button::button_action(sys::state& state) {
	// Only the index is sent. The dialog owns the selection and flips it, then its update brings
	// the new frame back to this button.
	if(parent)
		(void)send_up(parent, state, crisis_goal_toggle{query_up<uint32_t>(state, parent)});
}
tooltip_behavior crisis_peace_goal_select_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}

dcon::national_identity_id crisis_peace_goal_flag::get_current_nation(sys::state& state) {
	auto const g = row_goal(state, parent);
	// One class serves both flags of a row: holder picks the nation that added the goal, otherwise
	// the nation it is aimed at.
	return identity_of(state, holder ? g.added_by : g.target_nation);
}
void crisis_peace_goal_flag::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}

void crisis_peace_goal_description::on_update(sys::state& state) {
	auto const g = row_goal(state, parent);
	set_text(state, wargoal_short_text(state, g.cb, g.target_nation, g.added_by, g.secondary_nation, g.wargoal_tag, g.state));
}

void crisis_peace_goal_cost_text::on_update(sys::state& state) {
	set_text(state, std::to_string(crisis_goal_cost(state, row_goal(state, parent))));
}

namespace {

// Builds the flag's maker with the holder member already set, so both flags can stand in a
// constant table.
template<bool Holder>
constexpr auto crisis_goal_flag_child =
	&child_with<crisis_peace_goal_row, crisis_peace_goal_flag, member_is<&crisis_peace_goal_flag::holder, Holder>>;
constexpr child_row<crisis_peace_goal_row> crisis_goal_row_children[] = {
	{"select", &child_of<crisis_peace_goal_row, crisis_peace_goal_select_button>},
	{"country_flag", crisis_goal_flag_child<false>},
	{"country_flag2", crisis_goal_flag_child<true>},
	{"select_label", &child_of<crisis_peace_goal_row, crisis_peace_goal_description>},
	{"score", &child_of<crisis_peace_goal_row, crisis_peace_goal_cost_text>},
};
static_assert(child_names_unique(crisis_goal_row_children));

} // namespace

owned_element crisis_peace_goal_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<crisis_peace_goal_row>(crisis_goal_row_children, *this, state, name, id);
}

void crisis_peace_goal_listbox::on_update(sys::state& state) {
	items.clear();
	// Equal to the dialog's carried_side, with the concession flag asked of the parents. A primary
	// attacker who demands gets false != true, so true; conceding gives true != true, so false. A
	// primary defender gets the reverse.
	bool const side = query_up<bool>(state, parent) != (state.local_player_nation == state.crisis_state.primary_attacker);
	int32_t const n = nations::num_crisis_wargoals(state);
	// Rows keep the goal's index in the whole crisis, not its place in the filtered list, because
	// the dialog's selection is indexed that way. If only goals 1 and 3 match, the items are 1 and
	// 3.
	for(int32_t i = 0; i < n; ++i)
		if(nations::crisis_wargoal_side(state, i) == side)
			items.push_back(uint32_t(i));
	update_rows(state);
}

namespace {

constexpr child_row<crisis_peace_goals_panel> crisis_goals_children[] = {
	{"wargoal_list", &child_of<crisis_peace_goals_panel, crisis_peace_goal_listbox>},
	{"score", &child_of<crisis_peace_goals_panel, peace_offer_cost_text>},
	{"acceptance", &child_of<crisis_peace_goals_panel, peace_acceptance_text>},
};
static_assert(child_names_unique(crisis_goals_children));

} // namespace

owned_element crisis_peace_goals_panel::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<crisis_peace_goals_panel>(crisis_goals_children, *this, state, name, id);
}

// ---- the dialog ----

void crisis_peace_offer_dialog::reset(sys::state& state) {
	// Must run before each new offer: it starts as a demand with nothing ticked and copies the
	// goals as they stand. Both vectors get the same length, on which counts relies when it reads
	// them with one index.
	is_concession = false;
	// A negative count is raised to zero, as it would turn into a huge size in the cast below.
	int32_t const n = std::max(nations::num_crisis_wargoals(state), 0);
	goal_selected.assign(size_t(n), false);
	goals_at_opening.clear();
	for(int32_t i = 0; i < n; ++i)
		goals_at_opening.push_back(nations::get_crisis_wargoal(state, i));
}

dcon::nation_id crisis_peace_offer_dialog::opposing_leader(sys::state const& state) const {
	auto const& cr = state.crisis_state;
	// Only the primary attacker faces the defender; any other player nation is given the primary
	// attacker.
	return state.local_player_nation == cr.primary_attacker ? cr.primary_defender : cr.primary_attacker;
}

bool crisis_peace_offer_dialog::carried_side(sys::state const& state) const {
	// The side whose goals the offer would grant: the player's own in a demand, the opponent's in
	// a concession. The result is compared with crisis_wargoal_side.
	return (state.local_player_nation == state.crisis_state.primary_attacker) != is_concession;
}

// Tells whether a ticked goal belongs in the offer. The bounds test comes first, as it guards both
// vectors.
bool crisis_peace_offer_dialog::counts(sys::state const& state, uint32_t i) const {
	if(i >= goal_selected.size() || !goal_selected[i])
		return false;
	// A participant that left shifts the later goals: a bit names only the goal it was set for.
	auto const now = nations::get_crisis_wargoal(state, int32_t(i));
	// Say goal 1 was ticked and its holder leaves, so goal 2 moves down to index 1: the goal there
	// now differs from the one copied at opening, and the tick no longer counts. Ticks for the
	// other side are ignored too, so changing between demand and concession need not clear them.
	return now.cb && same_goal(now, goals_at_opening[i]) && nations::crisis_wargoal_side(state, int32_t(i)) == carried_side(state);
}

// Sums just the goals that send would post, so the cost shown matches the offer.
int32_t crisis_peace_offer_dialog::total_cost(sys::state& state) {
	int32_t total = 0;
	for(uint32_t i = 0; i < goal_selected.size(); ++i)
		if(counts(state, i))
			total += crisis_goal_cost(state, goals_at_opening[i]);
	return total;
}

bool crisis_peace_offer_dialog::predicted_acceptance(sys::state& state) {
	auto const& cr = state.crisis_state;
	// Below a temperature of 50 the forecast is a refusal, whatever the strengths. Written as a
	// negated comparison, it also refuses when the value is not a number.
	if(!(cr.temperature >= 50.0f))
		return false;
	bool const side = carried_side(state);
	// Becomes true when a goal of the carried side is left unticked; it matters only for a
	// concession to a receiver that is not clearly weaker.
	bool missing = false;
	for(uint32_t i = 0; i < goal_selected.size(); ++i)
		if(nations::crisis_wargoal_side(state, int32_t(i)) == side && !goal_selected[i])
			missing = true;
	auto const strength = ai::compare_crisis_strength(state);
	auto const receiver = opposing_leader(state);
	// Here own is the receiver's strength. Against 100, a receiver with 60 is under 66 and takes
	// any offer; one with 70 is under 75 and takes any concession but no demand; one with 80 takes
	// only a concession that leaves out none of the goals.
	auto decide = [&](float own, float other) {
		if(own < 0.66f * other)
			return true;
		if(own < 0.75f * other)
			return is_concession;
		return is_concession && !missing;
	};
	// The receiver is tested for null first, since an empty receiver would equal an empty primary
	// attacker. The two branches differ just in which strength is passed as the receiver's own.
	if(receiver && receiver == cr.primary_attacker)
		return decide(strength.attacker_side, strength.defender_side);
	if(receiver && receiver == cr.primary_defender)
		return decide(strength.defender_side, strength.attacker_side);
	return false;
}

void crisis_peace_offer_dialog::send(sys::state& state) {
	auto const player = state.local_player_nation;
	set_visible(state, false);
	// The dialog is already hidden here, so an offer that cannot be started closes it and posts
	// nothing.
	if(!command::can_start_crisis_peace_offer(state, player))
		return;
	// One handler posts the whole sequence: the queue keeps it whole and in order.
	command::post::start_crisis_peace_offer(state, player, is_concession);
	// Goals are added between the start and send commands. Going through counts leaves out ticks
	// that lapsed since opening, and the fields come from the copies, which counts has just found
	// equal to the present goals.
	for(uint32_t i = 0; i < goal_selected.size(); ++i) {
		if(!counts(state, i))
			continue;
		auto const& g = goals_at_opening[i];
		command::post::add_to_crisis_peace_offer(state, player, g.added_by, g.target_nation, g.state, g.wargoal_tag,
			g.secondary_nation, g.cb);
	}
	command::post::send_crisis_peace_offer(state, player);
}

message_result crisis_peace_offer_dialog::on_message(sys::state& state, typed_payload& payload) {
	// The nation asked for is the opposing leader, so shared children such as the right shield
	// show the opponent without knowing about the crisis.
	if(answer(payload, [&] { return opposing_leader(state); })
			|| answer(payload, [&] { return identity_of(state, opposing_leader(state)); }))
		return message_result::consumed;
	if(auto* q = payload.get<crisis_goal_selection>()) {
		// An index beyond the selection leaves the asker's preset in place, yet the question still
		// counts as handled.
		if(q->index < goal_selected.size())
			q->selected = goal_selected[q->index];
		return message_result::consumed;
	}
	if(auto const* t = payload.get<crisis_goal_toggle>()) {
		if(t->index < goal_selected.size())
			goal_selected[t->index] = !goal_selected[t->index];
		// A tick changes the cost and the predicted acceptance as well as its own box, so the
		// whole dialog is updated.
		dispatch_update(state);
		return message_result::consumed;
	}
	// What is not particular to crisis goals goes to the handler shared with the other peace
	// dialogs.
	return answer_peace_dialog_message(*this, state, payload);
}

namespace {

// The send button and title come from the shared peace dialog pieces, with the crisis's own test
// for sending. The war score is made invisible, as no war is being fought that could have one.
constexpr child_row<crisis_peace_offer_dialog> crisis_dialog_children[] = {
	{"background", &dialog_background<crisis_peace_offer_dialog>},
	{"leftshield", &child_of<crisis_peace_offer_dialog, player_flag_button>},
	{"rightshield", &child_of<crisis_peace_offer_dialog, nation_flag_button>},
	{"title", &peace_dialog_title<crisis_peace_offer_dialog>},
	{"warscore", &child_of<crisis_peace_offer_dialog, invisible_element>},
	{"agreebutton", &action_child<crisis_peace_offer_dialog, send_peace_offer, can_send_crisis_peace_offer, peace_offer_send_tooltip>},
	{"declinebutton", &child_of<crisis_peace_offer_dialog, generic_close_button>},
	{"pick_side", &child_of<crisis_peace_offer_dialog, peace_side_panel>},
	{"setup_goals", &child_of<crisis_peace_offer_dialog, crisis_peace_goals_panel>},
};
static_assert(child_names_unique(crisis_dialog_children));

} // namespace

owned_element crisis_peace_offer_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<crisis_peace_offer_dialog>(crisis_dialog_children, *this, state, name, id);
}

} // namespace ui
