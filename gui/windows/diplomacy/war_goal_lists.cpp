// The war-goal lists of the declare-war and crisis-offer dialogs and the list windows that show them.
#include "gui/windows/diplomacy/war_goal_lists.hpp"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "core/definitions/cb_flags.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/military/wars.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/war_goal_lookups.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace cb_flag = military::cb_flag;

namespace {

using namespace war_goal_lookups;

} // namespace

void war_goal_choices(sys::state const& s, dcon::nation_id p, dcon::nation_id t, std::vector<dcon::cb_type_id>& out) {
	out.clear();
	if(!p || !t)
		return;
	// A null war means the two are not fighting each other, which switches the loop below to the
	// rules for declaring one.
	auto const w = military::find_war_between(s, p, t);
	for(auto const c : s.container.cb_type_range()) {
		uint32_t const b = bits_of(s, c);
		bool const always = (b & cb_flag::always) != 0;
		if(!w) {
			// To declare war the conditions must hold, and the player must hold the type against
			// the target unless it is flagged always.
			if(military::cb_conditions_satisfied(s, p, t, c) && (always || holds_cb(s, p, t, c)))
				out.push_back(c);
			continue;
		}
		// Redundancy can be judged here only for a type that needs neither state nor country. The
		// others stay in, and goal_countries and goal_states test each candidate once it is known.
		if(!is_state_goal(s, c) && !is_country_goal(s, c) && military::war_goal_is_redundant(s, p, w, t, c, {}, {}, {}))
			continue;
		if(!always) {
			if(!military::cb_conditions_satisfied(s, p, t, c))
				continue;
			// In a war, a type the player does not hold can still be added if it is free of
			// is_not_constructing_cb and jingoism is high enough. With a need of 0.3, a share of
			// 0.3 passes and 0.29 does not.
			if(holds_cb(s, p, t, c) ||
				((b & cb_flag::is_not_constructing_cb) == 0 && military::jingoism_share(s, p) >= jingoism_need(s, w)))
				out.push_back(c);
			continue;
		}
		// An always type is tested against the war itself, with no need to hold it and no jingoism
		// threshold.
		if(military::cb_conditions_satisfied_for_war(s, p, t, c, w))
			out.push_back(c);
	}
}

namespace {

// The lists of both dialogs; the crisis offer's have no war yet, so no goal there is redundant.
void goal_countries(sys::state const& s, dcon::nation_id p, dcon::nation_id t, dcon::cb_type_id c,
	std::vector<dcon::national_identity_id>& out, bool in_war) {
	out.clear();
	// A type without this condition names no country, so the list stays empty, as it does while no
	// type is chosen.
	auto const allowed = c ? s.container.cb_type.allowed_countries[c] : dcon::trigger_key{};
	if(!allowed || !p || !t)
		return;
	// A null war, from in_war being false or from the two being at peace, turns off the redundancy
	// test below.
	auto const w = in_war ? military::find_war_between(s, p, t) : dcon::war_id{};
	bool const transfer = (bits_of(s, c) & cb_flag::po_transfer_provinces) != 0;
	for(auto const n : s.container.nation_range()) {
		// Leaves out the acting nation and nations without provinces. The target itself is not
		// left out here; the type's condition decides on it.
		if(n == p || s.container.nation.owned_province_count[n] == 0)
			continue;
		// The slots are target, acting nation, candidate. The country button's tooltip passes the
		// same order, so it describes the test made here.
		if(!trigger::evaluate(s, allowed, slot(t), slot(p), slot(n)))
			continue;
		// The loop runs over nations but the list holds identities, so a nation without one cannot
		// be offered.
		auto const i = identity_of(s, n);
		if(!i)
			continue;
		// A type that also needs a state is not tested yet, since the same country may be
		// redundant for one state and not for another; goal_states does it per state. For the
		// rest, a po_transfer_provinces type passes the country as an identity, the others as a
		// nation.
		if(w && !is_state_goal(s, c)) {
			if(transfer ? military::war_goal_is_redundant(s, p, w, t, c, {}, i, {})
						: military::war_goal_is_redundant(s, p, w, t, c, {}, {}, n))
				continue;
		}
		out.push_back(i);
	}
}

void goal_states(sys::state const& s, dcon::nation_id p, dcon::nation_id t, dcon::cb_type_id c,
	dcon::national_identity_id i, std::vector<dcon::state_definition_id>& out, bool in_war) {
	out.clear();
	if(!p || !t || !c)
		return;
	auto const& con = s.container;
	auto const w = in_war ? military::find_war_between(s, p, t) : dcon::war_id{};
	// The states' condition takes a nation in its third slot, while the redundancy test takes the
	// identity, so both forms are kept.
	auto const h = holder_of(s, i);
	// Adds each state definition once, in the order first met. The substate branch goes through
	// the target's states once per substate: two substates and five states make ten visits but at
	// most five entries.
	auto add = [&](dcon::state_definition_id d) {
		if(std::find(out.begin(), out.end(), d) == out.end())
			out.push_back(d);
	};
	auto const allowed_states = con.cb_type.allowed_states[c];
	// A type with a substate condition is settled wholly in this branch. Its allowed_states
	// condition is not consulted, and a target without substates yields an empty list.
	if(auto const substates = con.cb_type.allowed_substate_regions[c]) {
		for(auto sub : con.overlord_of_ruler(t)) {
			dcon::nation_id const m(sub.value);
			// Ordinary subjects of the target do not count, only those marked as substates.
			if(!con.nation.is_substate.get(m))
				continue;
			for(auto own : con.state_ownership_of_nation(t)) {
				dcon::state_instance_id const si(own);
				auto const d = con.state_instance.definition[si];
				if(trigger::evaluate(s, substates, slot(si), slot(p), slot(p)) &&
					!military::war_goal_is_redundant(s, p, w, m, c, d, {}, {}))
					add(d);
			}
		}
		return;
	}
	for(auto own : con.state_ownership_of_nation(t)) {
		dcon::state_instance_id const si(own);
		auto const d = con.state_instance.definition[si];
		// A state-goal type without its condition lists every state of the target.
		if(con.cb_type.allowed_countries[c]) {
			// With a country chosen, its holder fills the condition's third slot and its identity
			// goes into the redundancy test. In the branch below, which has no country, the acting
			// nation fills that slot and the identity stays empty.
			if((!allowed_states || trigger::evaluate(s, allowed_states, slot(si), slot(p), slot(h))) &&
				!military::war_goal_is_redundant(s, p, w, t, c, d, i, {}))
				add(d);
		} else if((!allowed_states || trigger::evaluate(s, allowed_states, slot(si), slot(p), slot(p))) &&
			!military::war_goal_is_redundant(s, p, w, t, c, d, {}, {})) {
			add(d);
		}
	}
}

} // namespace

void war_goal_countries(sys::state const& s, dcon::nation_id p, dcon::nation_id t, dcon::cb_type_id c,
	std::vector<dcon::national_identity_id>& out) {
	// Passing true lets an existing war between the two filter out goals it already makes
	// redundant.
	goal_countries(s, p, t, c, out, true);
}
void war_goal_states(sys::state const& s, dcon::nation_id p, dcon::nation_id t, dcon::cb_type_id c,
	dcon::national_identity_id i, std::vector<dcon::state_definition_id>& out) {
	goal_states(s, p, t, c, i, out, true);
}

void crisis_goal_choices(sys::state const& s, dcon::nation_id recipient, dcon::nation_id t, std::vector<dcon::cb_type_id>& out) {
	out.clear();
	if(!recipient || !t)
		return;
	for(auto const c : s.container.cb_type_range()) {
		uint32_t const b = bits_of(s, c);
		// The recipient need not hold the type now; it is enough that the type is always usable or
		// can be constructed. A type flagged both always and is_not_constructing_cb passes through
		// the first test, one with only the latter fails.
		if(military::cb_conditions_satisfied(s, recipient, t, c) &&
			((b & cb_flag::always) != 0 || (b & cb_flag::is_not_constructing_cb) == 0))
			out.push_back(c);
	}
}
void crisis_goal_countries(sys::state const& s, dcon::nation_id recipient, dcon::nation_id t, dcon::cb_type_id c,
	std::vector<dcon::national_identity_id>& out) {
	goal_countries(s, recipient, t, c, out, false);
}
void crisis_goal_states(sys::state const& s, dcon::nation_id recipient, dcon::nation_id t, dcon::cb_type_id c,
	dcon::national_identity_id i, std::vector<dcon::state_definition_id>& out) {
	goal_states(s, recipient, t, c, i, out, false);
}

void crisis_targets(sys::state const& s, dcon::nation_id player, std::vector<dcon::nation_id>& out) {
	out.clear();
	auto const& cr = s.crisis_state;
	// Only the two leaders make offers, so any other nation, or none, gets an empty list.
	if(!player || (player != cr.primary_attacker && player != cr.primary_defender))
		return;
	bool const attacker = player == cr.primary_attacker;
	for(auto const& e : cr.participants) {
		// The first empty id is taken as the end of the participants; nothing after it is read.
		if(!e.id)
			break;
		// A nation that is merely interested is on neither side, so its supports_attacker value
		// must not be read as one.
		if(e.merely_interested)
			continue;
		// Keeps the opposite side. For the leading attacker, an entry with supports_attacker 0
		// gives false against true and is listed, while one with 1 is skipped.
		if((e.supports_attacker != 0) != attacker)
			out.push_back(e.id);
	}
}

namespace {


// ---- the goal list

// The infamy a goal of the type would cost now: its infamy in the war, a broken truce's, or its own.
float goal_infamy(sys::state& state, dcon::war_id w, dcon::cb_type_id c, dcon::nation_id p, dcon::nation_id t) {
	if(w)
		return military::wargoal_infamy(state, w, c, p, t);
	return military::has_truce_with(state, p, t) ? military::truce_break_cb_infamy(state, c) : military::cb_infamy(state, c);
}

class war_goal_select_button : public tinted_button {
public:
	void on_update(sys::state& state) override {
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		auto const p = holder_nation(state, parent);
		auto const t = target_of(state, parent);
		set_button_text(state, c ? text::key_to_plain_string(state, state.container.cb_type.name[c]) : std::string{});
		// Light red when the goal would take the player's infamy to the limit.
		bool const too_much = c && p && t &&
			state.container.nation.infamy[p] + goal_infamy(state, war_of(state, parent), c, p, t) >= state.defines.badboy_limit;
		// Reaching the limit exactly is enough: infamy 20 plus 5 with a limit of 25 tints the
		// button. Red is the low byte of the colour, and a row lacking its type, holder or target
		// stays white.
		color = too_much ? 0xC4C4FFu : 0xFFFFFFu;
	}
	// Works as a toggle. With nothing chosen, a click sends the row's type; on the type already
	// chosen it sends an empty one, which cb_chosen reads as a withdrawal. The chosen type has to
	// be asked for above the row, since the row would answer with its own.
	void button_action(sys::state& state) override {
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		// The row answers with its type; its list's dialog with the chosen one.
		auto const chosen = parent ? query_up<dcon::cb_type_id>(state, parent->parent) : dcon::cb_type_id{};
		(void)send_up(parent, state, cb_type_selection{chosen == c ? dcon::cb_type_id{} : c});
	}
	// The text depends on infamy, truces and the date, which can change while the tooltip is open.
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& out) override {
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		auto const p = holder_nation(state, parent);
		auto const t = target_of(state, parent);
		if(!c || !p || !t)
			return;
		auto const& con = state.container;
		auto const w = war_of(state, parent);
		float const x = w ? military::wargoal_infamy(state, w, c, p, t)
			: military::has_truce_with(state, p, t) ? military::truce_break_cb_infamy(state, c) : 0.0f;
		if(con.nation.infamy[p] + x >= state.defines.badboy_limit)
			text::add_key_name_line(state, out, "bramo_tt_wg_infamy_limit", 0);
		if(auto const k = con.cb_type.can_use[c]) {
			text::add_key_name_line(state, out, "tt_can_use_nation", 0);
			trigger_description(state, out, k, slot(t), slot(p), slot(t));
		}
		if(auto const k = con.cb_type.allowed_substate_regions[c]) {
			bool const sub = con.nation.is_substate.get(t);
			text::add_condition_line(state, out, "is_substate", sub);
			// The ruler is looked up only for a substate. For any other target the failed
			// is_substate line stands alone.
			if(sub)
				trigger_description(state, out, k, slot(con.nation_get_ruler(t)), slot(p), slot(p));
		}
		if(auto const e = con.cb_type.on_add[c]) {
			text::add_key_name_line(state, out, "et_on_add", 0);
			// Mixes the type and both nations into one number: indices 3, 2 and 5 give 24 ^ 256 ^
			// 5 = 285. With the date as the other number, rebuilding the tooltip on the same day
			// passes the same pair.
			uint32_t const r2 = (uint32_t(c.index()) * 8u) ^ (uint32_t(p.index()) * 128u) ^ uint32_t(t.index());
			effect_description(state, out, e, slot(p), slot(p), slot(t), uint32_t(state.current_date.value), r2);
		}
		if(auto const e = con.cb_type.on_po_accepted[c]) {
			text::add_key_name_line(state, out, "et_on_po_accepted", 0);
			uint32_t const r1 = (uint32_t(state.current_date.value) * 256u) ^ uint32_t(t.index());
			// The target comes first here and the player fills the other two slots, whereas on_add
			// has the player in the first two and the target last.
			effect_description(state, out, e, slot(t), slot(p), slot(p), r1, uint32_t(p.index()));
		}
		if(auto const k = con.cb_type.allowed_states[c]) {
			// The condition is described for the first of the target's states that meets it. If
			// none does, this stays null and the description is made without a state.
			dcon::state_instance_id first;
			for(auto own : con.state_ownership_of_nation(t)) {
				dcon::state_instance_id const si(own);
				if(trigger::evaluate(state, k, slot(si), slot(p), slot(p))) {
					first = si;
					break;
				}
			}
			trigger_description(state, out, k, slot(first), slot(p), slot(p));
		}
	}
};
class war_goal_item_icon : public image {
public:
	void on_update(sys::state& state) override {
		frame = wargoal_frame(state, query_up<dcon::cb_type_id>(state, parent));
	}
};
class war_goal_row : public listbox_row<dcon::cb_type_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// Of the two select buttons only select_goal shows; select_goal_invalid is made invisible, and the
// tint marks a goal that costs too much infamy.
constexpr child_row<war_goal_row> war_goal_row_children[] = {
	{"wargoal_icon", &child_of<war_goal_row, war_goal_item_icon>},
	{"select_goal_invalid", &child_of<war_goal_row, invisible_element>},
	{"select_goal", &child_of<war_goal_row, war_goal_select_button>},
};
// A name entered twice in the table stops the build here instead of leaving one entry out of
// reach.
static_assert(child_names_unique(war_goal_row_children));
owned_element war_goal_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<war_goal_row>(war_goal_row_children, *this, state, name, id);
}
class war_goal_listbox : public listbox<war_goal_row, dcon::cb_type_id> {
public:
	std::string_view row_definition_name() override {
		return "wargoal_item";
	}
	void on_update(sys::state& state) override {
		// Once a type is chosen the list shrinks to that one row, which a second click withdraws.
		// Until then the choices are worked out anew on each update, so they follow changes in
		// conditions and held types.
		if(auto const chosen = query_up<dcon::cb_type_id>(state, parent)) {
			items.assign(1, chosen);
		} else {
			war_goal_choices(state, state.local_player_nation, target_of(state, parent), items);
		}
		// Has to come after items is filled, because the rows take their contents from it.
		update_rows(state);
	}
};
// The cancel button of a list: sends up the empty choice that withdraws the list's choice.
template<typename Message>
void withdraw_choice(sys::state& state, element& self) {
	(void)send_up(self.parent, state, Message{});
}
// A list window of the dialogs: its list under the name `ListName`, and, for a list whose choice
// can be withdrawn, the cancel button that withdraws it.
inline constexpr char goal_list_name[] = "wargoal_list";
// These are named arrays because a string literal cannot be a template argument. The crisis
// windows pair them crosswise: their goals sit under country_list and their targets under
// wargoal_list.
inline constexpr char country_list_name[] = "country_list";
template<typename List, typename Choice, char const* ListName>
class choice_list_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		if(name == ListName)
			return make_element<List>(state, id);
		// With void as the choice there is no message to send, so withdraw_choice must not be
		// instantiated. The crisis target list uses this and has no cancel button.
		if constexpr(!std::is_void_v<Choice>) {
			if(name == "cancel_select")
				return make_action_button<&withdraw_choice<Choice>>(state, id);
		}
		return nullptr;
	}
};
using war_goal_list_window = choice_list_window<war_goal_listbox, cb_type_selection, goal_list_name>;

// ---- the country list

class war_goal_country_button : public button {
public:
	void on_update(sys::state& state) override {
		auto const i = query_up<dcon::national_identity_id>(state, parent);
		set_button_text(state, i ? text::key_to_plain_string(state, state.container.national_identity.name[i]) : std::string{});
	}
	// Unlike the goal button this one does not toggle; a chosen country is taken back with the
	// list's cancel button, which sends an empty choice.
	void button_action(sys::state& state) override {
		(void)send_up(parent, state, war_goal_country_choice{query_up<dcon::national_identity_id>(state, parent)});
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& out) override {
		auto const c = query_up<dcon::cb_type_id>(state, parent);
		auto const k = c ? state.container.cb_type.allowed_countries[c] : dcon::trigger_key{};
		// A type that sets no condition on countries, or no type at all, leaves the tooltip empty.
		if(!k)
			return;
		auto const i = query_up<dcon::national_identity_id>(state, parent);
		trigger_description(state, out, k, slot(target_of(state, parent)), slot(holder_nation(state, parent)), slot(holder_of(state, i)));
	}
};
class war_goal_country_row : public listbox_row<dcon::national_identity_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		if(name == "select_country")
			return make_element<war_goal_country_button>(state, id);
		return nullptr;
	}
};
class war_goal_country_listbox : public listbox<war_goal_country_row, dcon::national_identity_id> {
public:
	std::string_view row_definition_name() override {
		return "wargoal_country_item";
	}
	void on_update(sys::state& state) override {
		// The type comes from the dialog, so the list is empty until one is chosen and then fills
		// on the next update.
		war_goal_countries(state, state.local_player_nation, target_of(state, parent), query_up<dcon::cb_type_id>(state, parent), items);
		update_rows(state);
	}
};
using war_country_list_window = choice_list_window<war_goal_country_listbox, war_goal_country_choice, country_list_name>;

// ---- the crisis offer's lists: the goal held by the recipient, against a nation of the other side

class crisis_offer_goal_listbox : public listbox<war_goal_row, dcon::cb_type_id> {
public:
	std::string_view row_definition_name() override {
		return "wargoal_item";
	}
	void on_update(sys::state& state) override {
		// Shrinks to the chosen type as the war dialog's list does, but the choices are made for
		// the holder the dialog answers with, who need not be the local player.
		if(auto const chosen = query_up<dcon::cb_type_id>(state, parent))
			items.assign(1, chosen);
		else
			crisis_goal_choices(state, holder_nation(state, parent), target_of(state, parent), items);
		update_rows(state);
	}
};
using crisis_goal_list_window = choice_list_window<crisis_offer_goal_listbox, cb_type_selection, country_list_name>;
class crisis_offer_country_listbox : public listbox<war_goal_country_row, dcon::national_identity_id> {
public:
	std::string_view row_definition_name() override {
		return "wargoal_country_item";
	}
	void on_update(sys::state& state) override {
		// Uses the recipient as the acting nation and skips the redundancy test, even if the
		// recipient and the target are already at war.
		crisis_goal_countries(state, holder_nation(state, parent), target_of(state, parent), query_up<dcon::cb_type_id>(state, parent), items);
		update_rows(state);
	}
};
using crisis_country_list_window = choice_list_window<crisis_offer_country_listbox, war_goal_country_choice, country_list_name>;
// The row answers with its nation, so the country tooltip's primary scope is that nation.
class crisis_target_button : public war_goal_country_button {
public:
	// Only the text and the click differ from the country button; the tooltip is inherited and
	// finds this row's nation when it asks for the target.
	void on_update(sys::state& state) override {
		auto const n = query_up<dcon::nation_id>(state, parent);
		set_button_text(state, n ? text::key_to_plain_string(state, text::get_name(state, n)) : std::string{});
	}
	void button_action(sys::state& state) override {
		(void)send_up(parent, state, war_goal_target_choice{query_up<dcon::nation_id>(state, parent)});
	}
};
class crisis_target_row : public listbox_row<dcon::nation_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		// The row is built from the same definition as the country rows, so its button has the
		// name select_country although it picks a target.
		if(name == "select_country")
			return make_element<crisis_target_button>(state, id);
		return nullptr;
	}
};
class crisis_target_listbox : public listbox<crisis_target_row, dcon::nation_id> {
public:
	std::string_view row_definition_name() override {
		return "wargoal_country_item";
	}
	void on_update(sys::state& state) override {
		// Needs nothing from the dialog: the crisis and the local player settle the list, and it
		// does not shrink once a target is chosen.
		crisis_targets(state, state.local_player_nation, items);
		update_rows(state);
	}
};
using crisis_target_list_window = choice_list_window<crisis_target_listbox, void, goal_list_name>;

} // namespace

// The window classes are local to this source, so this function and the four after it are the way
// other code creates them.
owned_element make_war_goal_list_window(sys::state& state, element_definition_id id) {
	return make_element<war_goal_list_window>(state, id);
}
owned_element make_war_goal_country_list_window(sys::state& state, element_definition_id id) {
	return make_element<war_country_list_window>(state, id);
}
owned_element make_crisis_goal_list_window(sys::state& state, element_definition_id id) {
	return make_element<crisis_goal_list_window>(state, id);
}
owned_element make_crisis_country_list_window(sys::state& state, element_definition_id id) {
	return make_element<crisis_country_list_window>(state, id);
}
owned_element make_crisis_target_list_window(sys::state& state, element_definition_id id) {
	return make_element<crisis_target_list_window>(state, id);
}

} // namespace ui
