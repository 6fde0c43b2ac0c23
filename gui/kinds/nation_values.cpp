// Nation value texts. A window that answers no nation gets empty texts and zeros.
#include "gui/kinds/nation_values.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/typed_payload.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

std::string localised(sys::state& state, std::string_view key) {
	return text::key_to_plain_string(state, state.find_key(key));
}

// Guards the direct indexing below: a null id fails, and so does an index at or past the number of
// nations. The unsigned cast makes a negative index fail the same comparison.
bool valid(sys::state const& state, dcon::nation_id n) noexcept {
	return n && uint32_t(n.index()) < state.container.nation_size();
}

// Does not check `n`, so callers test `valid` first. The amount may be below zero, which is what
// nation_debt_text shows.
float treasury(sys::state const& state, dcon::nation_id n) {
	return state.container.nation.stockpiles.get(n, economy::money);
}

} // namespace

// The shared update of the nation texts: the nation is asked for from the parent upwards at each
// update and handed to the virtual `value_text`. A derived text overrides only that, and since the
// id is passed on unchecked, an override that reads nation data has to handle an invalid one.
void nation_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, query_up<dcon::nation_id>(state, parent)));
}
std::string nation_value_text::value_text(sys::state&, dcon::nation_id) {
	return std::string();
}
// Works as nation_value_text does, with a movement as the subject; the override again receives the
// id unchecked.
void movement_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, query_up<dcon::movement_id>(state, parent)));
}
std::string movement_value_text::value_text(sys::state&, dcon::movement_id) {
	return std::string();
}
void rebel_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, query_up<dcon::rebel_faction_id>(state, parent)));
}
std::string rebel_value_text::value_text(sys::state&, dcon::rebel_faction_id) {
	return std::string();
}

// The stored prestige plus the permanent prestige modifier, bounded before the cast because
// converting an out-of-range float to an integer is undefined. A stored 10 with a modifier of -13
// gives 0, not -3. The total score uses this same function, so both texts agree on the prestige
// part.
int32_t prestige_score(sys::state const& state, dcon::nation_id n) noexcept {
	if(!valid(state, n))
		return 0;
	float const v = state.container.nation.prestige[n] +
									nations::national_modifier(state, n, sys::national_mod_offsets::permanent_prestige);
	return int32_t(narrowing::saturate(v, 0, INT32_MAX));
}

std::string not_available_text::value_text(sys::state&, dcon::nation_id) {
	return "N/A";
}
std::string nation_prestige_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(prestige_score(state, n)) : std::string();
}
std::string nation_industry_score_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.industrial_score[n]) : std::string();
}
std::string nation_military_score_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.military_score[n]) : std::string();
}
// The parts are added as floats and narrowed once at the end, so the addition cannot overflow an
// integer. Industry 120, prestige 35 and military 60 give "215". The prestige part is never
// negative, as prestige_score stops at 0.
std::string nation_total_score_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return std::string();
	auto const& c = state.container;
	float const sum = float(c.nation.industrial_score[n]) + float(prestige_score(state, n)) + float(c.nation.military_score[n]);
	return std::to_string(narrowing::to_int32(sum));
}
std::string nation_prestige_rank_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.prestige_rank[n]) : std::string();
}
std::string nation_industry_rank_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.industrial_rank[n]) : std::string();
}
std::string nation_military_rank_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.military_rank[n]) : std::string();
}
std::string nation_overall_rank_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.rank[n]) : std::string();
}

// The two keys are not treated alike: the colon is appended here only for a nation that is in a
// sphere. An invalid nation gets the general label.
std::string nation_sphere_label_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n) || !state.container.nation.in_sphere_of[n])
		return localised(state, "diplomacy_sphere_label");
	return localised(state, "rel_sphere_of_influence") + ":";
}

// The order of the tests decides the label: a nation with subjects of its own gets the puppets
// label even if it is a substate itself. The satellite label is the fallback, also for an
// independent or invalid nation.
std::string nation_overlord_text::value_text(sys::state& state, dcon::nation_id n) {
	if(valid(state, n)) {
		auto const subjects = state.container.overlord_of_ruler(n);
		if(subjects.begin() != subjects.end())
			return localised(state, "country_puppets_list");
		if(state.container.nation.is_substate.get(n))
			return localised(state, "substate_of_nocolor") + ":";
	}
	return localised(state, "satellite_of_nocolor") + ":";
}

std::string nation_vassal_kind_text::value_text(sys::state& state, dcon::nation_id n) {
	return localised(state, valid(state, n) && state.container.nation.is_substate.get(n) ? "substate" : "satellite");
}

// `status` holds more than the influence level, so the mask keeps just the level bits before the
// name is looked up. An invalid nation, no player nation or no relationship record between the two
// all read as neutral.
std::string nation_relation_text::value_text(sys::state& state, dcon::nation_id n) {
	auto const player = state.local_player_nation;
	if(valid(state, n) && player) {
		if(auto const r = state.container.find_gp_relationship(n, player))
			return text::get_influence_level_name(state, uint8_t(state.container.gp_relationship.status[r] &
																																 nations::influence::level_mask));
	}
	return localised(state, "rel_neutral");
}

// Gives "0" rather than an empty text when there is nothing to compare, including when the player
// looks at their own nation. A pair without a relation record also counts as 0.
std::string nation_opinion_text::value_text(sys::state& state, dcon::nation_id n) {
	auto const player = state.local_player_nation;
	if(!valid(state, n) || !player || n == player)
		return "0";
	auto const r = state.container.find_diplomatic_relation(n, player);
	return std::to_string(r ? narrowing::to_int32(state.container.diplomatic_relation.value[r]) : 0);
}

std::string nation_treasury_text::value_text(sys::state& state, dcon::nation_id n) {
	return text::format_money(valid(state, n) ? treasury(state, n) : 0.0f);
}
std::string zero_money_text::value_text(sys::state&, dcon::nation_id) {
	return text::format_money(0.0f);
}
// Shows the debt as a positive amount: a treasury of -250 gives 250, while one of 100 gives 0.
std::string nation_debt_text::value_text(sys::state& state, dcon::nation_id n) {
	float const t = valid(state, n) ? treasury(state, n) : 0.0f;
	return text::format_money(t < 0.0f ? -t : 0.0f);
}
std::string nation_infamy_text::value_text(sys::state& state, dcon::nation_id n) {
	return text::format_float(valid(state, n) ? state.container.nation.infamy[n] : 0.0f, 2);
}
// With no demographic keys there is no total to read, so the key count is tested before `get`. The
// total is bounded to the 64-bit range before the cast, as an out-of-range conversion would be
// undefined.
std::string nation_population_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n) || state.container.nation.demographics.key_count() == 0)
		return text::format_large_number(0);
	float const total = state.container.nation.demographics.get(n, demographics::key(demographics::total));
	return text::format_large_number(int64_t(narrowing::saturate(total, INT64_MIN, INT64_MAX)));
}
// Shows the points still free against the maximum: with a maximum of 100 and 30 used, the pair is
// 70 and 100. The free part is not held at 0, so 120 used would give -20.
std::string nation_colonial_points_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return text::format_ratio(0, 0);
	int32_t const max = nations::max_colonial_points(state, n);
	int32_t const used = narrowing::to_int32(nations::used_colonial_points(state, n));
	return text::format_ratio(max - used, max);
}

// The index is checked against the movement count before the read; a null or out-of-range movement
// shows a support of 0 instead of an empty text.
std::string movement_support_text::value_text(sys::state& state, dcon::movement_id m) {
	if(!m || uint32_t(m.index()) >= state.container.movement_size())
		return text::format_large_number(0);
	return text::format_large_number(int64_t(narrowing::saturate(state.container.movement.pop_support[m], INT64_MIN,
			INT64_MAX)));
}
std::string movement_radicalism_text::value_text(sys::state& state, dcon::movement_id m) {
	if(!m || uint32_t(m.index()) >= state.container.movement_size())
		return text::format_float(0.0f, 1);
	return text::format_float(state.container.movement.radicalism[m], 1);
}

} // namespace ui

namespace ui {

namespace {

bool valid_movement(sys::state const& state, dcon::movement_id m) noexcept {
	return m && uint32_t(m.index()) < state.container.movement_size();
}

} // namespace

// An identity counts as a cultural union when a union link refers to it. The null test comes
// first, so a null identity answers false without a lookup.
bool is_cultural_union(sys::state const& state, dcon::national_identity_id identity) {
	return identity && bool(state.container.cultural_union_of_of_identity(identity));
}

// The option stays null both for an invalid movement and for one with no issue attached, and
// either way the text is emptied. Movements for independence are named by movement_name_text
// instead.
void movement_issue_text::on_update(sys::state& state) {
	auto const m = query_up<dcon::movement_id>(state, parent);
	auto const option = valid_movement(state, m) ? state.container.movement.associated_issue_option[m] : dcon::issue_option_id{};
	set_text(state, option ? text::key_to_plain_string(state, state.container.issue_option.movement_name[option]) : std::string());
}
tooltip_behavior movement_issue_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Finds the option afresh instead of keeping it from the update, so the tooltip follows the
// movement the window currently answers. It inserts the option's own name, whereas the label uses
// its `movement_name`. Without an option no line is added.
void movement_issue_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const m = query_up<dcon::movement_id>(state, parent);
	auto const option = valid_movement(state, m) ? state.container.movement.associated_issue_option[m] : dcon::issue_option_id{};
	if(option)
		text::add_line_with_variable(state, contents, "reform_movement_desc", text::variable::reform,
				text::substitution{state.container.issue_option.name[option]});
}

// Writes into the layout directly instead of through `set_text`, because the name is a localised
// pattern with a variable to fill in. The old chunks and line count are dropped before the early
// return, otherwise an element whose movement has no independence identity would keep showing the
// previous name.
void movement_name_text::on_update(sys::state& state) {
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto const m = query_up<dcon::movement_id>(state, parent);
	auto const identity =
			valid_movement(state, m) ? state.container.movement.associated_independence[m] : dcon::national_identity_id{};
	if(!identity)
		return;
	// The layout is bounded by the element's own size, and the alignment follows the language's
	// reading direction, not the definition.
	text::layout_parameters p;
	p.right = base_data.size_x;
	p.bottom = base_data.size_y;
	p.font_id = definition_font(base_data);
	p.alignment = is_rtl(state) ? text::alignment::right : text::alignment::left;
	p.default_colour = black_text ? text::text_colour::black : text::text_colour::white;
	text::stacked_layout writer(state, text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	// Both patterns receive the adjective but under different variables: the union pattern reads
	// `country_adj`, the liberation pattern `country`. Changing a key therefore means checking
	// which variable its text uses.
	auto const adjective = text::substitution{state.container.national_identity.adjective[identity]};
	if(is_cultural_union(state, identity))
		text::add_key_name_text_with_variable_to_box(state, writer, box, "nationalist_union_movement",
				text::variable::country_adj, adjective);
	else
		text::add_key_name_text_with_variable_to_box(state, writer, box, "nationalist_liberation_movement",
				text::variable::country, adjective);
	writer.close_box(box);
}
tooltip_behavior movement_name_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Chooses between union and liberation by the same test as the label, so the two cannot disagree.
// These descriptions take the identity's name, not its adjective, and take it under the `reform`
// variable.
void movement_name_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const m = query_up<dcon::movement_id>(state, parent);
	auto const identity =
			valid_movement(state, m) ? state.container.movement.associated_independence[m] : dcon::national_identity_id{};
	if(!identity)
		return;
	text::add_line_with_variable(state, contents,
			is_cultural_union(state, identity) ? "NATIONALIST_UNION_MOVEMENT_DESC" : "NATIONALIST_LIBERATION_MOVEMENT_DESC",
			text::variable::reform, text::substitution{state.container.national_identity.name[identity]});
}

} // namespace ui

#include "mapview/descriptions.hpp"

namespace ui {

// Shortens UTF-8 text to at most `max_bytes` without splitting a character, so the result may be
// shorter than the limit. The result is a view into the caller's text and is valid only as long as
// that text. With the bytes 61 C3 A9 and a limit of 2, the byte at index 2 is a continuation byte,
// so the cut moves back to 1 and only the 61 remains.
std::string_view cut_at_code_point(std::string_view text, size_t max_bytes) noexcept {
	if(text.size() <= max_bytes)
		return text;
	// Index `end` is the first byte to be dropped; it can be read because the text is longer than
	// the limit here.
	size_t end = max_bytes;
	// Back from the cut to the start of the sequence it would split.
	while(end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80)
		--end;
	return text.substr(0, end);
}

tooltip_behavior nation_military_score_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

// Lists the stored inputs behind the score and does not recompute the score. The lines are
// numbered by their keys, so their order here is the order of the explanation.
void nation_military_score_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(!valid(state, n))
		return;
	auto const& c = state.container;
	using text::substitution;
	using text::variable;
	text::add_line_with_variable(state, contents, "military_score_explain_1", variable::x,
			substitution{text::fp_two_places{c.nation.capital_ship_score[n]}});
	text::add_line_with_variable(state, contents, "military_score_explain_2", variable::x,
			substitution{int64_t(c.nation.recruitable_regiments[n])});
	text::add_line_with_variable(state, contents, "military_score_explain_3", variable::x,
			substitution{int64_t(c.nation.active_regiments[n])});
	// The comparison is passed on as the line's condition instead of skipping the call. It is
	// strict, so on the `disarmed_until` date itself the condition is already false.
	text::add_condition_line_with_variable(state, contents, "military_score_explain_4",
			state.current_date < c.nation.disarmed_until[n], variable::x,
			substitution{text::fp_two_places{state.defines.disarmament_army_hit}});
	// The modifier is an offset from 1 and the result has a floor of 0.1: a modifier of -0.25
	// gives 0.75, and one of -0.95 gives 0.1 instead of 0.05.
	float const supply = std::max(0.1f, 1.0f + nations::national_modifier(state, n, sys::national_mod_offsets::supply_consumption));
	text::add_line_with_variable(state, contents, "military_score_explain_5", variable::x,
			substitution{text::fp_two_places{supply}});
	// Added straight after the supply line so that the modifiers making up that factor are listed
	// beneath it.
	active_modifiers_description(state, contents, n, 0, uint32_t(sys::national_mod_offsets::supply_consumption), false);
	text::add_line_with_variable(state, contents, "military_score_explain_6", variable::x,
			substitution{text::fp_two_places{c.nation.averge_land_unit_score[n]}});
}

// Shows the points the nation holds now, to one decimal; the tooltip explains the gain instead.
void suppression_points_text::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	set_text(state, text::format_float(valid(state, n) ? state.container.nation.suppression_points[n] : 0.0f, 1));
}

tooltip_behavior suppression_points_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

// Works out the gain as the product of a base, a bureaucrat share and a modifier factor. With
// 2,000 bureaucrats among 100,000 people and a bureaucrat factor of 10, the share term is 0.02 *
// 10 = 0.2; a base of 1 and a modifier of 0.5 then give 1.5 * 1 * 0.2 = 0.3.
void suppression_points_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(!valid(state, n))
		return;
	auto const& c = state.container;
	auto const& d = c.nation.demographics;
	auto const bureaucrat_type = state.culture_definitions.bureaucrats;
	// Both the demographic keys and the bureaucrat type must exist before a key can be formed and
	// read; without either, the count is 0 and so is the gain.
	float const bureaucrat_pop = d.key_count() > 0 && bureaucrat_type ? d.get(n, demographics::to_key(state, bureaucrat_type)) : 0.0f;
	float const total = d.key_count() > 0 ? d.get(n, demographics::key(demographics::total)) : 0.0f;
	// The divisor is at least 1, so a nation without population gives 0 instead of dividing by
	// zero.
	float const bureaucrats = bureaucrat_pop / std::max(1.0f, total) * state.defines.suppress_bureaucrat_factor;
	float const tech = 1.0f + nations::national_modifier(state, n, sys::national_mod_offsets::suppression_points_modifier);
	float const base = state.defines.suppression_points_gain_base;
	using text::substitution;
	using text::variable;
	text::add_line_with_variable(state, contents, "sup_point_gain", variable::val,
			substitution{text::fp_two_places{tech * base * bureaucrats}});
	text::add_line_break_to_layout(state, contents);
	// Shows the three factors of the gain above, so the same variables must feed both lines. Each
	// is rounded for display, and the printed factors may not multiply exactly to the printed
	// gain.
	text::add_line_with_three_variables(state, contents, "sup_point_explain", variable::x,
			substitution{text::fp_three_places{base}}, variable::y, substitution{text::fp_two_places{bureaucrats}},
			variable::val, substitution{text::fp_two_places{tech}});
	text::add_line_break_to_layout(state, contents);
	// Breaks down the last factor, `tech`; the offset must be the one `tech` was read from, or the
	// list would not explain the number.
	active_modifiers_description(state, contents, n, 0, uint32_t(sys::national_mod_offsets::suppression_points_modifier),
			false);
}

} // namespace ui
