// The explanation of the local player's daily influence gain in a nation.
#include "gui/windows/diplomacy/influence_explanation.hpp"

#include <cmath>
#include <string_view>

#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/military_queries.hpp"
#include "queries/modifier_values.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Writes the breakdown of what the local player gains in influence in one nation each day. The
// cases without a breakdown are settled first: nothing for unusable ids, then a single line for a
// ban, a truce or a war, tested in that order. Otherwise one call to the gamerules yields the
// total, base, share and bonus figures, and these are printed from the total down, with the two
// modifiers explained in between.
void blank_line(sys::state& state, text::layout_base& contents) {
	auto box = text::open_layout_box(contents, 0);
	text::add_blank_line(state, contents, box);
	contents.close_box(box);
}

} // namespace

void explain_daily_influence(sys::state& state, dcon::nation_id target, text::layout_base& contents) {
	auto const player = state.local_player_nation;
	auto& c = state.container;
	if(!player || !target || !c.nation_is_valid(player) || !c.nation_is_valid(target) || player == target)
		return;
	// The pair may have no relationship record yet. The status then reads as 0, so no ban is seen,
	// and the null id is still handed on to the gain terms below.
	auto const r = c.find_gp_relationship(target, player);
	uint8_t const status = r ? c.gp_relationship.status[r] : uint8_t(0);
	if((status & nations::influence::is_banned) != 0) {
		text::add_key_name_line(state, contents, "influence_explain_1", 0);
		return;
	}
	if(military::has_truce_with(state, player, target)) {
		text::add_key_name_line(state, contents, "influence_explain_2", 0);
		return;
	}
	if(military::are_at_war(state, player, target)) {
		text::add_key_name_line(state, contents, "influence_explain_3", 0);
		return;
	}
	// The weight is an input of the gain terms, so it is settled first; below 1 nothing at all is
	// written.
	int32_t const weight = nations::influence_total_weight(state, player);
	if(weight < 1)
		return;

	auto const terms = nations::influence_gain_terms(state, player, target, r, weight);
	// Both modifiers are offsets from zero, so 1 is added wherever they are printed: 0.25 goes out
	// as the factor 1.25, and 0 as 1.
	float const gi = nations::national_modifier(state, player, sys::national_mod_offsets::influence_modifier);
	float const ti = nations::national_modifier(state, player, sys::national_mod_offsets::influence);
	using text::variable;
	text::add_line_with_two_variables(state, contents, "remove_diplomacy_dailyinflulence_gain", variable::num,
			text::fp_two_places{terms.gain}, variable::country, target);
	blank_line(state, contents);
	text::add_line_with_variable(state, contents, "influence_explain_4", variable::x, text::fp_two_places{terms.base});
	text::add_line_with_three_variables(state, contents, "influence_explain_5", variable::x,
			text::fp_two_places{state.defines.base_greatpower_daily_influence}, variable::y, text::percentage{gi + 1.0f},
			variable::val, text::percentage{ti + 1.0f});
	text::add_line_with_variable(state, contents, "influence_explain_6", variable::x, text::percentage{gi + 1.0f});
	active_modifiers_description(state, contents, player, 15, uint32_t(sys::national_mod_offsets::influence_modifier), false);
	text::add_line_with_variable(state, contents, "influence_explain_7", variable::x, text::percentage{ti + 1.0f});
	active_modifiers_description(state, contents, player, 15, uint32_t(sys::national_mod_offsets::influence), false);
	blank_line(state, contents);
	text::add_line_with_variable(state, contents, "influence_explain_8", variable::x, text::fp_two_places{terms.share});

	// A term that is not a number is shown too.
	auto shown = [](float d) { return d != 0.0f || std::isnan(d); };
	// The heading below is written only if some bonus will follow it, so this scan uses the same
	// test as the printing loop.
	bool any = false;
	for(float d : terms.bonus)
		any = any || shown(d);
	if(!any)
		return;
	text::add_key_name_line(state, contents, "influence_explain_9", 0);
	// The order must match that of terms.bonus, since both are read with the same index: bonus[0]
	// is printed with influence_explain_10, bonus[8] with influence_explain_18.
	constexpr std::string_view keys[9] = {"influence_explain_10", "influence_explain_11", "influence_explain_12",
		"influence_explain_13", "influence_explain_14", "influence_explain_15", "influence_explain_16",
		"influence_explain_17", "influence_explain_18"};
	for(int32_t i = 0; i < 9; ++i)
		if(shown(terms.bonus[i]))
			text::add_line_with_variable(state, contents, keys[i], variable::x, text::fp_two_places{terms.bonus[i]}, 15);
}

} // namespace ui
