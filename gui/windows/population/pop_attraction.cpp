// How strongly a pop is drawn to an ideology or an issue option, with the value modifiers and the
// national values behind it.
#include "gui/windows/population/pop_attraction.hpp"

#include "core/state.hpp"
#include "descriptions/conditions/value_modifiers.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/nations/nations.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

dcon::nation_id owner_of(sys::state const& state, dcon::pop_id p) {
	// Reads the pop's province without a check, so usable must have passed first, as it has in
	// both tooltips. Callers allow for a province without an owner by testing the nation for null.
	return state.container.province_ownership.nation[state.container.pop_get_province(p)];
}
bool usable(sys::state const& state, dcon::pop_id p) {
	return p && state.container.pop_is_valid(p);
}

} // namespace

void ideology_attraction_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::pop_id p, dcon::ideology_id i) {
	auto const& c = state.container;
	if(!usable(state, p) || !i || !c.ideology_is_valid(i))
		return;
	auto const n = owner_of(state, p);
	bool const civilised = n && c.nation.is_civilized.get(n);
	// An ideology closed to the nation shows a plain 0 with its reason, and no modifier is
	// evaluated. A pop without an owning nation counts as uncivilised here.
	if(!c.ideology.enabled.get(i) || (c.ideology.is_civilized_only.get(i) && !civilised)) {
		text::add_line_with_variable(state, contents, "pop_ideology_attraction_1", text::variable::x, int64_t(0));
		text::add_line_break_to_layout(state, contents);
		text::add_key_name_line(state, contents, "pop_ideology_attraction_2");
		return;
	}
	auto const m = c.pop_type.ideology.get(c.pop.poptype[p], i);
	// The ideology is open at this point; the pop's type merely has no modifier for it, so the
	// tooltip shows 0 over a base of 0.
	if(!m) {
		text::add_line_with_variable(state, contents, "pop_ideology_attraction_1", text::variable::x, text::fp_two_places{0.0f});
		text::add_line_break_to_layout(state, contents);
		auto box = text::open_layout_box(contents, 15);
		text::add_key_name_text_with_variable_to_box(state, contents, box, "comwid_base", text::variable::val, int64_t(0));
		contents.close_box(box);
		return;
	}
	int32_t const slot = int32_t(p.index());
	float const a = trigger::evaluate_multiplicative_modifier(state, m, slot, slot, -1);
	text::add_line_with_variable(state, contents, "pop_ideology_attraction_1", text::variable::x, text::fp_two_places{a});
	text::add_line_break_to_layout(state, contents);
	multiplicative_value_modifier_description(state, contents, m, slot, slot, -1);
}

bool issue_option_open_to_pops(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o) {
	auto const& c = state.container;
	if(!n || !o)
		return false;
	auto const issue = c.issue_option.parent_issue[o];
	if(!issue)
		return false;
	uint8_t const type = c.issue.issue_type[issue];
	// Pops of an uncivilised nation are left with issues of type 0. Types 1 and 2 are the ones
	// issue_attraction_tooltip treats as political and social reforms.
	if(!c.nation.is_civilized.get(n) && type != 0)
		return false;
	if(auto const allow = c.issue_option.allow[o]; allow && !trigger::evaluate(state, allow, int32_t(n.index()), int32_t(n.index()), -1))
		return false;
	auto const current = c.nation.issues.get(n, issue);
	// A reform already in force is not open to be asked for again; issues of type 0 are exempt
	// from this test.
	if(current == o && type != 0)
		return false;
	// The step may go either way and is measured on the raw ids, so it relies on an issue's
	// options having consecutive ids in step order: with 12 in force, 11 and 13 are open and 14 is
	// not.
	if(c.issue.is_next_step_only.get(issue) && current.value + 1 != o.value && o.value + 1 != current.value)
		return false;
	return true;
}

void issue_attraction_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::pop_id p, dcon::issue_option_id o) {
	auto const& c = state.container;
	if(!usable(state, p) || !o || !c.issue_option_is_valid(o))
		return;
	auto const n = owner_of(state, p);
	auto const issue = c.issue_option.parent_issue[o];
	uint8_t const type = issue ? c.issue.issue_type[issue] : uint8_t(0);
	// Reform desire raises the pull of political and social options.
	uint32_t const desire = type == 2 ? uint32_t(sys::national_mod_offsets::social_reform_desire)
		: type == 1 ? uint32_t(sys::national_mod_offsets::political_reform_desire) : 0u;
	// A desire of 0 marks an issue that is neither political nor social: the factor stays 1 and
	// the breakdown below is left out. Otherwise a national modifier of 0.25 gives a factor of
	// 1.25, and an attraction of 0.4 is shown as 0.5.
	float const g = desire && n ? 1.0f + nations::national_modifier(state, n, sys::national_mod_offsets(desire)) : 1.0f;
	if(!issue_option_open_to_pops(state, n, o)) {
		text::add_line_with_variable(state, contents, "pop_issue_attraction_1", text::variable::x, int64_t(0));
		text::add_line_break_to_layout(state, contents);
		text::add_key_name_line(state, contents, "pop_issue_attraction_2");
		return;
	}
	auto const m = c.pop_type.issues.get(c.pop.poptype[p], o);
	int32_t const slot = int32_t(p.index());
	// Without a modifier the attraction is 0, so the total is 0 whatever the factor, and the
	// modifier's description at the end is left out.
	float const a = m ? trigger::evaluate_multiplicative_modifier(state, m, slot, slot, -1) : 0.0f;
	text::add_line_with_variable(state, contents, "pop_issue_attraction_1", text::variable::x, text::fp_two_places{a * g});
	text::add_line_break_to_layout(state, contents);
	if(desire) {
		// Takes the total apart: the factor, the national modifiers behind it, then the pop's own
		// attraction before the factor is applied.
		text::add_key_name_line(state, contents, "pop_issue_attraction_3");
		text::add_line_with_variable(state, contents, "pop_issue_attraction_4", text::variable::x, text::percentage{g});
		if(n)
			active_modifiers_description(state, contents, n, 15, desire, false);
		text::add_line_with_variable(state, contents, "pop_issue_attraction_5", text::variable::x, text::fp_two_places{a});
	}
	if(m)
		multiplicative_value_modifier_description(state, contents, m, slot, slot, -1);
}

} // namespace ui
