// The tooltips of issue and reform options: title and description, backing or research price, modifier,
// delay, conditions, effect, rules and the upper house's support.
#include "gui/windows/politics/reform_tooltips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/politics/politics.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

using namespace politics_lookups;

namespace {

// Writes the name in yellow and, below it, the description. An option with no description key, or
// with a key that has no text in the current language, gets the name alone.
void title_and_description(sys::state& state, text::multi_column_layout& contents, dcon::text_key name, dcon::text_key desc) {
	auto const n = state.local_player_nation;
	{
		auto box = text::open_layout_box(contents, 0);
		text::add_substitution_to_box(state, contents, box, name, text::text_colour::yellow);
		contents.close_box(box);
	}
	if(desc && text::is_localised(state, desc)) {
		// The description may mention the country, its adjective and its capital, so these are
		// supplied from the local player's nation. The callers have already checked that this
		// nation is valid.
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

// Describes the trigger under a heading. The player's nation fills the first two slots and -1 the
// third, since no other party takes part in a reform.
void condition_block(sys::state& state, text::multi_column_layout& contents, std::string_view heading, dcon::trigger_key k) {
	text::add_key_name_line(state, contents, heading, 0);
	int32_t const slot = state.local_player_nation.index();
	trigger_description(state, contents, k, slot, slot, -1);
}

// The heading depends on whether a condition block was written just before: with one, the effect
// reads as the "then" of that "if"; without one it stands by itself.
void effect_block(sys::state& state, text::multi_column_layout& contents, bool conditional, dcon::effect_key k) {
	auto const n = state.local_player_nation;
	text::add_key_name_line(state, contents, conditional ? "reform_effect_then_desc" : "reform_effect_desc", 0);
	// The values the enactment draws with, so that the outcome shown is the one that happens.
	auto const random = culture::option_effect_random_values(state, n);
	effect_description(state, contents, k, n.index(), n.index(), -1, random.first, random.second);
}

} // namespace

// Adding 0.99 before the cut to a whole number rounds most fractions up. 1.25 times 1001 is
// 1251.25, which becomes 1252.24 and then 1252, while an exact 1000 becomes 1000.99 and stays
// 1000.
int32_t reform_research_cost(float multiplier, int32_t technology_cost) noexcept {
	return narrowing::to_int32(multiplier * float(technology_cost) + 0.99f);
}

void issue_option_description(sys::state& state, text::multi_column_layout& contents, dcon::issue_option_id o) {
	auto const n = state.local_player_nation;
	// The reads below index by both the option and the nation, so an empty option or an invalid
	// nation leaves the tooltip empty.
	if(!o || !valid_nation(state, n))
		return;
	auto const& c = state.container;
	auto const issue = c.issue_option.parent_issue[o];
	// An option without a parent issue gets type 0, which also switches off the delay line below.
	uint8_t const type = issue ? c.issue.issue_type[issue] : uint8_t(0);
	title_and_description(state, contents, c.issue_option.name[o], c.issue_option.desc[o]);
	auto const& d = c.nation.demographics;
	// The test keeps a nation without population from dividing by zero. With 25,000 backers among
	// 100,000 people the share is 0.25, written as a percentage.
	if(float const total = d.get(n, demographics::key(demographics::total)); total > 0.0f)
		text::add_line_with_variable(state, contents, "there_are_backing", text::variable::val,
			text::percentage{d.get(n, demographics::to_key(state, o)) / total});
	if(auto const m = c.issue_option.modifier[o])
		modifier_description(state, contents, m, 0);
	// The delay is counted in months of 30 days from the last change, and a nation with no change
	// on record has none. With a last change on day 1000 and a delay of 12, the earliest day is
	// 1360: the line appears through day 1359 and is gone on 1360. The sum is made in 64 bits and
	// clamped so that it cannot wrap when turned into a date.
	if(auto const last = c.nation.last_issue_or_reform_change[n]; type != 0 && last.value != 0) {
		int64_t const day = int64_t(last.value) + int64_t(30.0f * state.defines.min_delay_between_reforms);
		auto const earliest = sys::date(uint32_t(std::clamp(day, int64_t(0), int64_t(UINT32_MAX))));
		if(state.current_date < earliest)
			text::add_condition_line_with_variable(state, contents, "too_soon_for_reform", false, text::variable::date, earliest);
	}
	if(auto const allow = c.issue_option.allow[o])
		condition_block(state, contents, "allow_reform_cond", allow);
	// Kept in a variable because it is needed twice: for its own block and for choosing the
	// heading of the effect.
	auto const condition = c.issue_option.on_execute_trigger[o];
	if(condition)
		condition_block(state, contents, "reform_effect_if_desc", condition);
	if(auto const effect = c.issue_option.on_execute_effect[o])
		effect_block(state, contents, bool(condition), effect);
	issue_rules_description(state, contents, c.issue_option.rules[o]);
	vertical_space(state, contents);
	// The list of support makes sense only for a change, so the option already in force, or one
	// without an issue, ends here.
	if(!issue || c.nation.issues.get(n, issue) == o)
		return;
	text::add_key_name_line(state, contents, "political_support_for_reform_header", 0);
	bool written = false;
	// Runs from the highest ideology index down to 0, which is the order of the lines.
	for(int32_t gi = int32_t(c.ideology_size()) - 1; gi >= 0; --gi) {
		auto const g = dcon::ideology_id::from_index(gi);
		// The vote's own term, read by the rule that decides it.
		auto const term = (type == 1 || type == 2) ? politics::upper_house_support(state, n, o, type == 2, g)
																							 : politics::upper_house_term{};
		// Written as a negated comparison so that a value that is not a number is skipped too. A
		// term of 0.004 is left out, and -0.05 is listed in red.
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
	// Stands in for the list when no ideology passed the test, so the header is not left with
	// nothing under it.
	if(!written)
		text::add_key_name_line(state, contents, "no_political_support_for_reform", 0);
}

// Follows the same order as the issue tooltip but closes its optional blocks with a blank line
// inside the block, so a missing modifier or condition leaves no double gap.
void reform_option_description(sys::state& state, text::multi_column_layout& contents, dcon::reform_option_id o) {
	auto const n = state.local_player_nation;
	if(!o || !valid_nation(state, n))
		return;
	auto const& c = state.container;
	auto const reform = c.reform_option.parent_reform[o];
	title_and_description(state, contents, c.reform_option.name[o], c.reform_option.desc[o]);
	// Type 3 takes the military multiplier; another type, or an option without a parent reform,
	// takes the economic one.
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

// The option belongs to the parent, not to this text, so it is asked for again on each update. An
// empty answer clears the text and keeps a former name from staying behind.
void issue_option_text::on_update(sys::state& state) {
	auto const o = query_up<dcon::issue_option_id>(state, parent);
	set_text(state, o ? text::key_to_plain_string(state, state.container.issue_option.name[o]) : std::string());
}
// The tooltip depends on the date, the population and the laws in force, which change while it may
// be open, so it is rebuilt after updates.
tooltip_behavior issue_option_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void issue_option_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	issue_option_description(state, contents, query_up<dcon::issue_option_id>(state, parent));
}

} // namespace ui
