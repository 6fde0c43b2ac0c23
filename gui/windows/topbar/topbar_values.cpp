// The top bar's value texts of the player's nation and their tooltips.
#include <algorithm>
#include <cmath>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace topbar_lookups {

// An id counts as valid when it is set and its index lies below the current nation count. The
// emptiness test comes first, so index() is not asked of an empty id.
bool valid(sys::state const& state, dcon::nation_id n) noexcept {
	return n && uint32_t(n.index()) < state.container.nation_size();
}
// Sends a nation query up from the parent; in the top bar the window's on_message answers it with
// the local player's nation. The result is either a valid id or the empty one, so callers need
// only test it for emptiness before they index a nation column.
dcon::nation_id shown_nation(sys::state& state, element& e) {
	auto const n = query_up<dcon::nation_id>(state, e.parent);
	return valid(state, n) ? n : dcon::nation_id{};
}

} // namespace topbar_lookups

using namespace topbar_lookups;

namespace {

using sys::national_mod_offsets;
using text::variable;

// Reads one demographics row of the nation, with 0 for the empty id. The index range is not tested
// here: the callers pass what shown_nation returned, which has been checked already.
float demographic(sys::state const& state, dcon::nation_id n, int32_t row) {
	if(!n)
		return 0.0f;
	return state.container.nation.demographics.get(n, demographics::key(row));
}

// A sum over the pops divided by the nation's population; 0 without population.
float average(sys::state const& state, dcon::nation_id n, int32_t row) {
	float const total = demographic(state, n, demographics::total);
	// A row sum of 5000 over 2000 people gives 2.5. The test on total keeps a nation without
	// people from a division by zero, whose NaN would end up in the text.
	return total > 0.0f ? demographic(state, n, row) / total : 0.0f;
}

// The enum goes on as its plain number, and heading is handed through unchanged. The infamy and
// diplomatic points tooltips pass false for it, the other tooltips pass true. It takes the layout
// and no box, so callers close their own box first.
void modifier_sources(sys::state& state, text::multi_column_layout& contents, dcon::nation_id n,
		national_mod_offsets value, bool heading) {
	active_modifiers_description(state, contents, n, 0, uint32_t(value), heading);
}

// The text is found by its key and its variables are filled from the map; the default empty map
// serves keys that need no variables.
void key_text(sys::state& state, text::multi_column_layout& contents, text::layout_box& box, std::string_view key,
		text::substitution_map const& map = {}) {
	text::add_key_name_text_to_box(state, contents, box, key, map);
}

// The box's line ends with the layout's line advance.
void end_line(sys::state& state, text::multi_column_layout& contents, text::layout_box& box) {
	text::add_line_break_to_box(state, contents, box);
}

// Writes the text as it stands, without a key lookup, which is why it is used for punctuation, ids
// and fixed labels.
void white(sys::state& state, text::multi_column_layout& contents, text::layout_box& box, std::string_view t) {
	text::add_unparsed_text_to_box(state, contents, box, t, text::text_colour::white, {});
}

} // namespace

// ---- The padded text

void topbar_padded_text::on_create(sys::state& state) {
	simple_text::on_create(state);
	// Runs once, after the base creation. pad shifts and grows the box relative to its present
	// values, so a second call would move it again.
	pad(25);
}

// Moves the box left and up by the text offset and enlarges it, while render adds the same offset
// back. With an offset of 10 a box at 100 moves to 90 and its text is drawn at 90 + 10 = 100, so
// the text stays in place inside a larger box.
void topbar_padded_text::pad(int16_t wider) {
	base_data.position_x = int16_t(base_data.position_x - text_offset_x);
	base_data.position_y = int16_t(base_data.position_y - text_offset_y);
	base_data.size_x = int16_t(base_data.size_x + wider);
	base_data.size_y = int16_t(base_data.size_y + 5);
}

// Undoes the shift made by pad for the drawn text only; the box itself keeps its moved position.
void topbar_padded_text::render(sys::state& state, int32_t x, int32_t y) {
	simple_text::render(state, x + text_offset_x, y + text_offset_y);
}

// The base class lays the text out against base_data.size_x, so the width is narrowed to the text
// area for that one call and then put back. A width of 125 with an offset of 10 and a right margin
// of 5 is laid out as 110. Without the restore the box would shrink at every reset.
void topbar_padded_text::on_reset_text(sys::state& state) {
	int16_t const width = base_data.size_x;
	base_data.size_x = int16_t(width - text_offset_x - right_margin);
	simple_text::on_reset_text(state);
	base_data.size_x = width;
}

// Tooltips that quote the nation's current numbers have to be filled again after an update, or
// they would go on showing the old values.
tooltip_behavior topbar_padded_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

// Replaces the text and lays it out again, but only for button and text definitions and only when
// the string differs. Updates that bring the same number therefore cost no new layout.
void topbar_padded_text::show(sys::state& state, std::string_view new_text) {
	auto const kind = get_kind(base_data);
	if((kind != element_kind::button && kind != element_kind::text) || new_text == text)
		return;
	text.assign(new_text);
	// The same text width that on_reset_text uses. A text definition also has a border on both
	// sides, so twice border_x comes off: 125 - 10 - 5 = 110, and with a border of 2 it is 106.
	// The border is read only for the text kind, because a button's data has no such member to
	// read.
	int32_t right = base_data.size_x - text_offset_x - right_margin;
	if(kind == element_kind::text)
		right -= 2 * base_data.data.text.border_x;
	lay_out(state, right);
}

// ---- Name, prestige and scores

std::string topbar_nation_name_text::value_text(sys::state& state, dcon::nation_id n) {
	// The nation's name is a text key, which is resolved to a plain string here; without a valid
	// nation the text is empty.
	return valid(state, n) ? text::key_to_plain_string(state, text::get_name(state, n)) : std::string();
}
tooltip_behavior topbar_nation_name_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_nation_name_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The tooltip stays empty unless the console setting for ids is on.
	if(state.console_cheats.show_ids_in_tooltips == 0)
		return;
	auto box = text::open_layout_box(contents, 0);
	white(state, contents, box, "Nation ID:");
	text::add_space_to_box(state, contents, box);
	// Takes the id from the state directly instead of through shown_nation, and prints its raw
	// value member, which is not the same thing as index().
	white(state, contents, box, std::to_string(state.local_player_nation.value));
	contents.close_box(box);
}

void topbar_prestige_text::on_update(sys::state& state) {
	set_text(state, std::to_string(prestige_score(state, shown_nation(state, *this))));
}
tooltip_behavior topbar_prestige_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_prestige_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	// The entries are picked by the numeric value of the nation's status, so their order has to
	// follow that enum.
	static constexpr std::string_view status_keys[] = {"diplomacy_greatnation_status", "diplomacy_colonialnation_status",
		"diplomacy_civilizednation_status", "diplomacy_almost_western_nation_status", "diplomacy_uncivilizednation_status",
		"diplomacy_primitivenation_status"};
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, "rank_prestige");
	end_line(state, contents, box);
	auto const status = size_t(nations::get_status(state, n));
	// A status beyond the table falls back to the last entry: with six keys a status of 8 reads
	// entry 5 instead of running past the end.
	key_text(state, contents, box, status_keys[std::min(status, std::size(status_keys) - 1)]);
	contents.close_box(box);
	text::add_line_break_to_layout(state, contents);
	// The box is closed by now, because the modifier lists and the line breaks between them are
	// written to the layout itself.
	modifier_sources(state, contents, n, national_mod_offsets::prestige, true);
	text::add_line_break_to_layout(state, contents);
	modifier_sources(state, contents, n, national_mod_offsets::permanent_prestige, true);
}

namespace {
// Puts two texts into one box with a blank line between them. The industry and military score
// tooltips share it and differ only in their keys; neither needs a nation, so they are filled even
// when none is shown.
void two_key_box(sys::state& state, text::multi_column_layout& contents, std::string_view first, std::string_view second) {
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, first);
	text::add_blank_line(state, contents, box);
	key_text(state, contents, box, second);
	contents.close_box(box);
}
} // namespace

// Shows the stored score as a whole number. Without a valid nation the text is empty, not "0", so
// a missing nation can be told from a score of zero.
std::string topbar_industry_score_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.industrial_score[n]) : std::string();
}
tooltip_behavior topbar_industry_score_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_industry_score_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	two_key_box(state, contents, "rank_industry", "rank_industry_d");
}

// Follows the same rule as the industry score: the stored number, or an empty text without a valid
// nation.
std::string topbar_military_score_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.military_score[n]) : std::string();
}
tooltip_behavior topbar_military_score_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_military_score_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	two_key_box(state, contents, "rank_military", "rank_military_d");
}

// ---- Colonial power, infamy, diplomatic points

namespace {
int32_t free_colonial_points(sys::state const& state, dcon::nation_id n) {
	// The used points are cut to a whole number before they are taken off; no floor at 0.
	return nations::max_colonial_points(state, n) - int32_t(nations::used_colonial_points(state, n));
}
} // namespace

// The text is free points against the maximum, such as 88 and 100 for the ratio, and 0 and 0
// without a valid nation.
std::string topbar_colonial_points_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return text::format_ratio(0, 0);
	return text::format_ratio(free_colonial_points(state, n), nations::max_colonial_points(state, n));
}
tooltip_behavior topbar_colonial_points_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_colonial_points_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	// Kept as a named local because the map is given a view of it; the string has to live until
	// the last key_text call that uses the map.
	auto const value = text::format_large_number(free_colonial_points(state, n));
	text::substitution_map map;
	map.add(variable::value, std::string_view(value));
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, "colonial_points", map);
	end_line(state, contents, box);
	key_text(state, contents, box, "explain_colonial_points", map);
	text::add_blank_line(state, contents, box);
	key_text(state, contents, box, "available_colonial_power", map);
	end_line(state, contents, box);
	struct source_line {
		std::string_view key;
		float value;
		text::text_colour colour;
	};
	// The array order is the order of the lines in the tooltip. Sources of points are green and
	// the used points red; the used points are written without a minus sign, so the colour alone
	// marks them as taken off.
	source_line const sources[] = {
		{"colonial_points_from_technology", nations::colonial_points_from_technology(state, n), text::text_colour::green},
		{"colonial_points_from_naval_bases", nations::colonial_points_from_naval_bases(state, n), text::text_colour::green},
		{"colonial_points_from_ships", nations::colonial_points_from_ships(state, n), text::text_colour::green},
		{"used_colonial_maintenance", nations::used_colonial_points(state, n), text::text_colour::red},
	};
	for(size_t i = 0; i < std::size(sources); ++i) {
		key_text(state, contents, box, sources[i].key);
		text::add_space_to_box(state, contents, box);
		text::add_unparsed_text_to_box(state, contents, box, text::format_float(sources[i].value, 0), sources[i].colour, {});
		// A line break goes between entries but not after the last one, so the four sources get
		// three breaks and the box ends without an empty line.
		if(i + 1 < std::size(sources))
			end_line(state, contents, box);
	}
	contents.close_box(box);
}

void topbar_infamy_text::on_update(sys::state& state) {
	auto const n = shown_nation(state, *this);
	// Two decimals, and 0 when no nation is shown.
	show(state, text::format_float(n ? state.container.nation.infamy[n] : 0.0f, 2));
}
void topbar_infamy_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	// Pieces the line together from a key text, plain punctuation and two numbers: an infamy of
	// 3.5 against a limit of 25 gives 3.50 and 25.00 around the slash.
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, "infamy");
	white(state, contents, box, ":");
	text::add_space_to_box(state, contents, box);
	text::add_substitution_to_box(state, contents, box, text::fp_two_places{state.container.nation.infamy[n]},
			text::text_colour::white);
	white(state, contents, box, "/");
	text::add_substitution_to_box(state, contents, box, text::fp_two_places{float(state.defines.badboy_limit)},
			text::text_colour::white);
	end_line(state, contents, box);
	key_text(state, contents, box, "badboy_dro_1");
	contents.close_box(box);
	modifier_sources(state, contents, n, national_mod_offsets::badboy, false);
}

void topbar_diplomatic_points_text::on_update(sys::state& state) {
	auto const n = shown_nation(state, *this);
	show(state, text::format_float(n ? state.container.nation.diplomatic_points[n] : 0.0f, 1));
}
void topbar_diplomatic_points_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	float const base = float(state.defines.base_monthly_diplopoints);
	// The modifier is a share added to 1, so it scales the base gain: a base of 2 with a modifier
	// of 0.25 gives 1.25 * 2 = 2.5, and a modifier of 0 leaves the base as it is.
	float const gain = (1.0f + nations::national_modifier(state, n, national_mod_offsets::diplomatic_points)) * base;
	text::substitution_map a;
	a.add(variable::curr, text::fp_one_place{state.container.nation.diplomatic_points[n]});
	a.add(variable::value, text::fp_one_place{gain});
	// A second map is needed because the value variable stands for the full gain in the first two
	// texts and for the base gain alone in the last one.
	text::substitution_map b;
	b.add(variable::value, text::fp_one_place{base});
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, "topbar_diplopoints", a);
	text::add_blank_line(state, contents, box);
	key_text(state, contents, box, "topbar_diplopoints_gain", a);
	end_line(state, contents, box);
	key_text(state, contents, box, "topbar_diplopoints_basegain", b);
	contents.close_box(box);
	modifier_sources(state, contents, n, national_mod_offsets::diplomatic_points, false);
}

// ---- Population averages

void topbar_literacy_text::on_create(sys::state& state) {
	// Set before the base creation, so that a text layout made during it already uses this margin.
	// Being negative, it widens the text area by 10 instead of narrowing it.
	right_margin = -10;
	// Calls the plain text's creation directly and then pads by 15. Going through the padded
	// text's own on_create would pad by 25 first and shift the box twice.
	simple_text::on_create(state);
	pad(15);
}
void topbar_literacy_text::on_update(sys::state& state) {
	auto const n = shown_nation(state, *this);
	// The divisor is at least 1, so a missing nation or one without people gives 0 / 1 = 0. With
	// 400 literate among 1000 people the share handed to the formatter is 0.4.
	float const total = std::max(demographic(state, n, demographics::total), 1.0f);
	show(state, text::format_percentage(demographic(state, n, demographics::literacy) / total, 1));
}
void topbar_literacy_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	// The average is turned into percentage text beforehand, while the estimated change goes into
	// the map as a number that is formatted when substituted. The string must outlive the map's
	// use, as the map gets a view of it.
	auto const avg = text::format_percentage(average(state, n, demographics::literacy), 1);
	text::substitution_map map;
	map.add(variable::val, text::fp_three_places_alt{demographics::get_estimated_literacy_change(state, n)});
	map.add(variable::avg, std::string_view(avg));
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, "topbar_avg_literacy", map);
	end_line(state, contents, box);
	key_text(state, contents, box, "topbar_avg_change", map);
	contents.close_box(box);
}

namespace {
// Shared by militancy and consciousness, whose averages are plain numbers and not percentages as
// literacy is. The change is printed as given, so the caller has to scale it to the average first.
void average_box(sys::state& state, text::multi_column_layout& contents, std::string_view key, float avg, float change) {
	text::substitution_map map;
	map.add(variable::avg, text::fp_two_places{avg});
	map.add(variable::val, text::fp_three_places_alt{change});
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, key, map);
	end_line(state, contents, box);
	key_text(state, contents, box, "topbar_avg_change", map);
	contents.close_box(box);
}
} // namespace

void topbar_militancy_text::on_update(sys::state& state) {
	// An empty nation needs no test of its own here: average turns it into 0.
	show(state, text::format_float(average(state, shown_nation(state, *this), demographics::militancy), 2));
}
void topbar_militancy_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	float change = 0.0f;
	// Walks the pops in the nation's owned provinces and weights each estimated change by the
	// pop's size. A pop of 100 with +0.02 and one of 300 with -0.01 add up to 2 - 3 = -1, which
	// over 400 people is a change of -0.0025.
	for(auto const p : state.container.province_ownership_of_nation(n))
		for(auto const pop : state.container.pop_location_of_province(dcon::province_id(p)))
			change += demographics::get_estimated_militancy_change(state, dcon::pop_id(pop)) * state.container.pop.size[dcon::pop_id(pop)];
	// The weighted sum has to be divided by the whole population to match the average beside it; a
	// population of 0 gives a change of 0.
	float const total = demographic(state, n, demographics::total);
	average_box(state, contents, "topbar_avg_mil", average(state, n, demographics::militancy), total > 0.0f ? change / total : 0.0f);
	modifier_sources(state, contents, n, national_mod_offsets::global_pop_militancy_modifier, true);
	modifier_sources(state, contents, n, national_mod_offsets::core_pop_militancy_modifier, true);
	modifier_sources(state, contents, n, national_mod_offsets::non_accepted_pop_militancy_modifier, true);
}

void topbar_consciousness_text::on_update(sys::state& state) {
	show(state, text::format_float(average(state, shown_nation(state, *this), demographics::consciousness), 2));
}
void topbar_consciousness_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	// The nation-wide estimate is passed on as it comes, with no sum over the pops such as the
	// militancy tooltip makes.
	average_box(state, contents, "topbar_avg_con", average(state, n, demographics::consciousness),
			demographics::get_estimated_consciousness_change(state, n));
	modifier_sources(state, contents, n, national_mod_offsets::global_pop_consciousness_modifier, true);
	modifier_sources(state, contents, n, national_mod_offsets::core_pop_consciousness_modifier, true);
	modifier_sources(state, contents, n, national_mod_offsets::non_accepted_pop_consciousness_modifier, true);
}

// ---- Research points

void topbar_research_points_text::on_update(sys::state& state) {
	auto const n = shown_nation(state, *this);
	show(state, text::format_float(n ? nations::daily_research_points(state, n) : 0.0f, 2));
}
// Takes the mouse only when it asks for a tooltip; other probes, such as clicks, are reported as
// unseen and can go to what lies behind the text.
message_result topbar_research_points_text::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return probe == mouse_probe::tooltip ? message_result::consumed : message_result::unseen;
}
void topbar_research_points_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	auto const& c = state.container;
	float const total = demographic(state, n, demographics::total);
	// Writes one box for each pop type that yields research points and has people in the nation.
	// The tests are written as a negated "greater than", so a NaN is skipped as well.
	for(uint32_t i = 0; i < c.pop_type_size(); ++i) {
		auto const t = dcon::pop_type_id::from_index(i);
		float const points = c.pop_type.research_points[t];
		// The demographics table holds a head count per pop type; to_key finds the row for this
		// type.
		float const size = c.nation.demographics.get(n, demographics::to_key(state, t));
		if(!(points > 0.0f) || !(size > 0.0f))
			continue;
		float const optimum = c.pop_type.research_optimum[t];
		float const share = total > 0.0f ? size / total : 0.0f;
		// Points grow with the share of the population until the optimum is reached. With an
		// optimum of 0.02, a share of 0.01 earns half of the type's points, and a share of 0.04 is
		// cut from 2 to 1 and earns them in full. Without a positive optimum the full points
		// count, which also avoids dividing by zero.
		float const measured = optimum > 0.0f ? std::min(share / optimum, 1.0f) : 1.0f;
		text::substitution_map map;
		map.add(variable::poptype, c.pop_type.name[t]);
		map.add(variable::value, text::fp_two_places{measured * points});
		// Share and optimum are fractions and the substitution prints bare numbers, so they are
		// multiplied by 100 here: 0.01 becomes 1.00.
		map.add(variable::fraction, text::fp_two_places{share * 100.0f});
		map.add(variable::optimal, text::fp_two_places{optimum * 100.0f});
		auto box = text::open_layout_box(contents, 0);
		key_text(state, contents, box, "tech_daily_researchpoints_tooltip", map);
		contents.close_box(box);
	}
	modifier_sources(state, contents, n, national_mod_offsets::research_points, true);
	text::add_line_break_to_layout(state, contents);
	modifier_sources(state, contents, n, national_mod_offsets::research_points_modifier, true);
	text::add_line_break_to_layout(state, contents);
	// The stored points are mentioned only while no technology is being researched.
	if(!c.nation.current_research[n]) {
		text::substitution_map map;
		map.add(variable::val, text::fp_one_place{c.nation.research_points[n]});
		auto box = text::open_layout_box(contents, 0);
		key_text(state, contents, box, "rp_accumulated", map);
		contents.close_box(box);
	}
}

} // namespace ui

// ---- Military

namespace ui {

// 15 supply out of 60 points gives 0.25. The result is not capped, so it exceeds 1 when the supply
// is above the points, and it is 0 when there are no points.
float navy_supply_share(float supply, float supply_points) noexcept {
	return supply_points > 0.0f ? supply / supply_points : 0.0f;
}
// A share of 0.01 against an optimum of 0.02 gives 0.5, and a share of 0.04 gives 2: unlike the
// research tooltip this has no upper limit. An infinite or NaN share, or an optimum that is not
// positive, gives 0.
float officer_share_of_optimum(float share, float optimum) noexcept {
	return optimum > 0.0f && std::isfinite(share) ? share / optimum : 0.0f;
}

tooltip_behavior topbar_army_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_army_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	// Both counts are read from stored nation columns and not counted here, so they are as recent
	// as the last calculation of those columns.
	text::substitution_map map;
	map.add(variable::curr, int64_t(state.container.nation.active_regiments[n]));
	map.add(variable::max, int64_t(state.container.nation.recruitable_regiments[n]));
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, "topbar_army_tooltip", map);
	contents.close_box(box);
}

tooltip_behavior topbar_navy_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_navy_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	auto const& c = state.container;
	auto const& defs = state.military_definitions.unit_definitions;
	// Counts ships by walking each navy's membership relation; the loop variable is needed for
	// nothing but the count, and the cast to void keeps the compiler from warning about it.
	int64_t ships = 0;
	for(auto v : c.navy_control_of_controller(n))
		for(auto s : c.navy_membership_of_navy(v)) {
			(void)s;
			++ships;
		}
	// The divisor for every navy's share below, so the percentages are measured against the
	// nation's total supply points and not against the points in use.
	float const points = float(c.nation.naval_supply_points[n]);
	{
		text::substitution_map map;
		map.add(variable::curr, ships);
		map.add(variable::tot, text::large_number{int64_t(c.nation.naval_supply_points[n])});
		map.add(variable::req, text::large_number{int64_t(c.nation.used_naval_supply_points[n])});
		auto box = text::open_layout_box(contents, 0);
		key_text(state, contents, box, "bramo_navy_allocation_tt", map);
		contents.close_box(box);
	}
	for(auto v : c.navy_control_of_controller(n)) {
		int64_t supply = 0;
		for(auto s : c.navy_membership_of_navy(v)) {
			auto const type = c.ship.type[s];
			// The type must be set and lie inside the unit definitions before it is used as an
			// index. A ship that fails this adds no supply, though it is part of the ship count
			// above.
			if(type && size_t(type.index()) < defs.size())
				supply += defs[size_t(type.index())].supply_consumption_score;
		}
		auto const navy = dcon::navy_id(v);
		text::substitution_map map;
		map.add(variable::name, state.to_string_view(c.navy.name[navy]));
		map.add(variable::value, supply);
		// With 60 supply points, navies that need 15 and 30 are shown with shares of 0.25 and 0.5.
		map.add(variable::perc, text::percentage{navy_supply_share(float(supply), points)});
		auto box = text::open_layout_box(contents, 0);
		key_text(state, contents, box, "bramo_navy_allocation_2", map);
		contents.close_box(box);
	}
	modifier_sources(state, contents, n, national_mod_offsets::supply_range, true);
}

tooltip_behavior topbar_manpower_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_manpower_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	auto const& c = state.container;
	// The war policy issue: the last issue of that name; none without one.
	dcon::issue_id war_policy;
	// If the key is unknown the scan is skipped; an empty key could otherwise match an issue that
	// has no name. The loop runs to the end without a break, so a later match replaces an earlier
	// one.
	if(auto const key = state.find_key("war_policy"))
		for(uint32_t i = 0; i < c.issue_size(); ++i)
			if(c.issue.name[dcon::issue_id::from_index(i)] == key)
				war_policy = dcon::issue_id::from_index(i);
	// Two separate sums over the owned provinces: regiments that mobilization could raise, and
	// regiments from other pops.
	int64_t raised = 0;
	int64_t other = 0;
	for(auto owned : c.province_ownership_of_nation(n)) {
		raised += military::mobilized_regiments_possible_from_province(state, dcon::province_id(owned));
		other += military::regiments_from_other_pops_in_province(state, dcon::province_id(owned));
	}
	text::substitution_map map;
	// In this map curr is the count from other pops, while the first line of the box is given its
	// own curr, the raised count. The map carries the raised count under units, so the two must
	// not be merged.
	map.add(variable::curr, other);
	map.add(variable::impact,
			text::percentage{nations::national_modifier(state, n, national_mod_offsets::mobilization_impact)});
	// No policy issue or no option set: an empty name, never a lookup through an empty id.
	auto const option = war_policy ? c.nation.issues.get(n, war_policy) : dcon::issue_option_id{};
	// The option's index is checked against the table size before its name is read; otherwise the
	// variable is still set, to an empty text.
	if(option && uint32_t(option.index()) < c.issue_option_size())
		map.add(variable::policy, c.issue_option.name[option]);
	else
		map.add(variable::policy, std::string_view());
	map.add(variable::units, raised);
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_with_variable_to_box(state, contents, box, "topbar_mobilize_tooltip", variable::curr, raised);
	end_line(state, contents, box);
	key_text(state, contents, box, "mobilization_impact_limit_desc", map);
	end_line(state, contents, box);
	key_text(state, contents, box, "mobilization_impact_limit_desc2", map);
	contents.close_box(box);
	modifier_sources(state, contents, n, national_mod_offsets::mobilization_impact, true);
	modifier_sources(state, contents, n, national_mod_offsets::mobilisation_size, true);
}

std::string topbar_leadership_text::value_text(sys::state& state, dcon::nation_id n) {
	// One decimal, and 0 when the nation is not valid.
	return text::format_float(valid(state, n) ? state.container.nation.leadership_points[n] : 0.0f, 1);
}
tooltip_behavior topbar_leadership_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_leadership_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n)
		return;
	auto const& c = state.container;
	auto const officers = state.culture_definitions.officers;
	float share = 0.0f;
	float optimum = 0.0f;
	text::substitution_map map;
	// The officer pop type may be unset. Share and optimum then stay 0 and the map gets no pop
	// type name, but the box and the modifier lists are still written.
	if(officers && uint32_t(officers.index()) < c.pop_type_size()) {
		float const total = demographic(state, n, demographics::total);
		share = total > 0.0f ? c.nation.demographics.get(n, demographics::to_key(state, officers)) / total : 0.0f;
		optimum = c.pop_type.research_optimum[officers];
		map.add(variable::poptype, c.pop_type.name[officers]);
	}
	// The three numbers are scaled differently: value is the plain ratio, fraction takes the raw
	// share because its type formats a percentage, and optimal is multiplied by 100 by hand. A
	// share of 0.01 and an optimum of 0.02 give a value of 0.50 and an optimal of 2.00.
	map.add(variable::value, text::fp_two_places{officer_share_of_optimum(share, optimum)});
	map.add(variable::fraction, text::percentage{share});
	map.add(variable::optimal, text::fp_two_places{optimum * 100.0f});
	auto box = text::open_layout_box(contents, 0);
	key_text(state, contents, box, "bramo_daily_leadership_tt", map);
	contents.close_box(box);
	modifier_sources(state, contents, n, national_mod_offsets::leadership, true);
	modifier_sources(state, contents, n, national_mod_offsets::leadership_modifier, true);
}

} // namespace ui
