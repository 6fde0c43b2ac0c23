// The capital, the province selector and immigrator, debt spending and scripted buttons.
#include "commands/province_commands.hpp"
#include "core/interface/ui_definitions.hpp"

#include "core/interface/gui_element_definition.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "queries/nation_queries.hpp"
#include "commands/command_table.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "commands/commands.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace command {

namespace {

// Settles commands on provinces, the capital, debt spending and scripted interface buttons, with
// checks that read the state, executors that change it and post:: functions that queue a record.
// The two province toggles and the capital move share the test below, which wants the sender to be
// both owner and controller. Scripted buttons take another path: the definition is found by id and
// scope, its allow trigger decides, and its effect then runs on the target's index. The executors
// do not test again, so they rely on the matching check having passed.
bool owns_and_controls(sys::state const& ws, dcon::nation_id source, dcon::province_id p) {
	auto const& c = ws.container;
	return source && p && c.province_ownership.nation[p] == source && c.province_control.nation[p] == source;
}

// Both province toggles end here and differ only in the modifier they pass. The same command
// switches it on and off, so there is no separate command for removal.
void toggle_building_modifier(sys::state& ws, dcon::province_id p, dcon::modifier_id m) {
	// Game data without such a building has no modifier to switch.
	if(m)
		sys::toggle_modifier_from_province(ws, p, m, sys::date{});
}

// The button definition of a scripted button of the given scope (0x20 province, 0x40 nation), or null.
ui::element_definition const* script_button(sys::state const& ws, ui::element_definition_id id, uint16_t scope) {
	auto const& gui = ws.ui_definitions.gui;
	// The id arrives in a command, so it is held against the size of the definitions before it is
	// used as an index.
	if(!id || size_t(id.index()) >= gui.size())
		return nullptr;
	auto const& d = gui[size_t(id.index())];
	// The kind is tested first because the button data has meaning only for a button. The scope
	// must match exactly: a definition carrying both bits, 0x60, would be refused for either
	// scope.
	if(ui::get_kind(d) != ui::element_kind::button || ui::script_button_bits(d) != scope)
		return nullptr;
	return &d;
}

bool can_use_button(sys::state const& ws, dcon::nation_id source, ui::element_definition_id id, uint16_t scope,
	int32_t target) {
	auto const* d = script_button(ws, id, scope);
	if(!d)
		return false;
	// A button without an allow trigger can be used at any time, once its kind and scope are
	// right.
	auto const allow = dcon::trigger_key(d->data.button.allow);
	if(!allow)
		return true;
	// The target fills the first two slots and the sending nation the third, so the trigger can
	// weigh one against the other. use_button passes the same order to the effect.
	return trigger::evaluate(ws, allow, target, target, source.index());
}

// The button's effect on the target, with the same random values on every machine: the date, and
// the button and target mixed.
void use_button(sys::state& ws, dcon::nation_id source, ui::element_definition_id id, int32_t target) {
	auto const& gui = ws.ui_definitions.gui;
	// Indexes the definitions directly, without the bounds and kind tests of script_button, so the
	// id must already have been accepted by can_use_button.
	auto const effect = dcon::effect_key(gui[size_t(id.index())].data.button.effect);
	if(!effect)
		return;
	auto const pair = script_button_random_pair(ws, id, target);
	(void)effect::execute(ws, effect, target, target, source.index(), pair.first, pair.second);
}

} // namespace

// Derives the values from the state alone and changes nothing, so anyone who asks with the same
// button and target on the same day gets the same pair. Button 5 on target 3 gives 80 ^ 3, which
// is 83.
button_random_pair script_button_random_pair(sys::state const& ws, ui::element_definition_id button,
	int32_t target_index) noexcept {
	return button_random_pair{ uint32_t(ws.current_date.to_raw_value()),
		(uint32_t(button.index()) * 16u) ^ uint32_t(target_index) };
}

// ---- toggle_province_selector, toggle_province_immigrator

bool can_toggle_province_selector(sys::state const& ws, dcon::nation_id source, province_data const& d) {
	dcon::province_id const p = d.province;
	// Does not ask whether the game data defines the modifier; in that case the command is
	// accepted and the executor changes nothing.
	return owns_and_controls(ws, source, p);
}
bool can_toggle_province_immigrator(sys::state const& ws, dcon::nation_id source, province_data const& d) {
	dcon::province_id const p = d.province;
	return owns_and_controls(ws, source, p);
}
// The sender is left unnamed because ownership was settled by the check; the toggle needs just the
// province.
void execute_toggle_province_selector(sys::state& ws, dcon::nation_id, province_data const& d) {
	dcon::province_id const p = d.province;
	toggle_building_modifier(ws, p, ws.economy_definitions.selector_modifier);
}
void execute_toggle_province_immigrator(sys::state& ws, dcon::nation_id, province_data const& d) {
	dcon::province_id const p = d.province;
	toggle_building_modifier(ws, p, ws.economy_definitions.immigrator_modifier);
}
void post::toggle_province_selector(sys::state& ws, dcon::nation_id source, dcon::province_id p) {
	add_to_command_queue(ws, make_record(command_type::toggle_province_selector, source, province_data{ p }));
}
void post::toggle_province_immigrator(sys::state& ws, dcon::nation_id source, dcon::province_id p) {
	add_to_command_queue(ws, make_record(command_type::toggle_province_immigrator, source, province_data{ p }));
}

// ---- toggle_debt_spending

void execute_toggle_debt_spending(sys::state& ws, dcon::nation_id source) {
	auto& bit = ws.container.nation.is_debt_spending;
	// The new value is the opposite of the one found when the command runs, not of the one seen
	// when it was posted. Two commands in a row therefore cancel out.
	bit.set(source, !bit.get(source));
}
void post::toggle_debt_spending(sys::state& ws, dcon::nation_id source) {
	add_to_command_queue(ws, make_record(command_type::toggle_debt_spending, source));
}

// ---- move_capital

bool can_move_capital(sys::state const& ws, dcon::nation_id source, province_data const& d) {
	dcon::province_id const p = d.province;
	auto const& c = ws.container;
	if(!source || !p)
		return false;
	// A running crisis blocks the move for every nation, a war just for those fighting in it.
	if(ws.crisis_state.type != 0 || c.nation.is_at_war.get(source))
		return false;
	auto const capital = c.nation.capital[source];
	// A nation without a capital passes the first test, since the province is nonzero here and
	// cannot equal an empty id.
	if(p == capital || c.province.is_colonial.get(p))
		return false;
	// A nation that has lost its capital may name any province that passes the other tests; the tests
	// against the old capital need one.
	if(capital && c.province.continent[p] != c.province.continent[capital])
		return false;
	if(!nations::nation_accepts_culture(ws, source, c.province.dominant_culture[p]))
		return false;
	// Any siege progress above zero blocks the move, at the new site or the old capital. The old
	// capital is tested for existence before its progress is read.
	if(c.province.siege_progress[p] > 0.0f || (capital && c.province.siege_progress[capital] > 0.0f))
		return false;
	// Ownership alone is not enough: a province held by an occupier is refused even when its siege
	// progress is zero.
	if(!owns_and_controls(ws, source, p))
		return false;
	return c.province.is_owner_core.get(p);
}

void execute_move_capital(sys::state& ws, dcon::nation_id source, province_data const& d) {
	dcon::province_id const p = d.province;
	ws.container.nation.capital[source] = p;
}

void post::move_capital(sys::state& ws, dcon::nation_id source, dcon::province_id p) {
	add_to_command_queue(ws, make_record(command_type::move_capital, source, province_data{ p }));
}

// ---- use_province_button, use_nation_button

bool can_use_province_button(sys::state const& ws, dcon::nation_id source, province_button_data const& d) {
	ui::element_definition_id const button = d.button;
	dcon::province_id const p = d.province;
	if(!source || !p)
		return false;
	// The sender need not own the province; whether that matters is up to the button's allow
	// trigger.
	return can_use_button(ws, source, button, ui::button_is_province_script, p.index());
}
bool can_use_nation_button(sys::state const& ws, dcon::nation_id source, nation_button_data const& d) {
	ui::element_definition_id const button = d.button;
	dcon::nation_id const n = d.nation;
	if(!source || !n)
		return false;
	// The target may be the sender itself or another nation. The scope constant keeps a province
	// button from being run with a nation's index.
	return can_use_button(ws, source, button, ui::button_is_nation_script, n.index());
}
void execute_use_province_button(sys::state& ws, dcon::nation_id source, province_button_data const& d) {
	ui::element_definition_id const button = d.button;
	dcon::province_id const p = d.province;
	// Passes the same index the check used as its target, so the effect applies to the province
	// the trigger was evaluated for.
	use_button(ws, source, button, p.index());
}
void execute_use_nation_button(sys::state& ws, dcon::nation_id source, nation_button_data const& d) {
	ui::element_definition_id const button = d.button;
	dcon::nation_id const n = d.nation;
	use_button(ws, source, button, n.index());
}
void post::use_province_button(sys::state& ws, dcon::nation_id source, ui::element_definition_id button, dcon::province_id p) {
	add_to_command_queue(ws, make_record(command_type::use_province_button, source, province_button_data{ button, p }));
}
void post::use_nation_button(sys::state& ws, dcon::nation_id source, ui::element_definition_id button, dcon::nation_id n) {
	// The record carries the button's id and not its effect, so the effect is looked up in the
	// definitions when the command runs.
	add_to_command_queue(ws, make_record(command_type::use_nation_button, source, nation_button_data{ button, n }));
}

} // namespace command
