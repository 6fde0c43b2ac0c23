// Government, politics and research elements, and the tooltips of the politics value texts. A
// window that answers no nation gets empty texts, an empty bar and empty tooltips.
#include "gui/values/politics.hpp"

#include <algorithm>
#include <cmath>

#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gui/framework/typed_payload.hpp"
#include "descriptions/descriptions.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The null id fails the first test. The unsigned comparison then rejects an index at or past the
// nation count, so an id that passes can index the nation arrays.
bool valid(sys::state const& state, dcon::nation_id n) noexcept {
	return n && uint32_t(n.index()) < state.container.nation_size();
}

// Asks the parent chain for a nation and turns an id out of range into null. Callers therefore
// test only for null before they read nation fields.
dcon::nation_id nation_of(sys::state& state, element* parent) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	return valid(state, n) ? n : dcon::nation_id{};
}

// The ideology the parents answer; null for none or an id past the ideologies.
dcon::ideology_id ideology_of(sys::state& state, element* parent) {
	// The size check lets callers index the ideology arrays, such as the colours, with a non-null
	// result.
	auto const i = query_up<dcon::ideology_id>(state, parent);
	return i && uint32_t(i.index()) < state.container.ideology_size() ? i : dcon::ideology_id{};
}

// Reads the nation's total from the demographics table. While that table has no keys the result is
// 0, so a caller that divides by it has to test it first.
float total_population(sys::state const& state, dcon::nation_id n) {
	auto const& d = state.container.nation.demographics;
	return d.key_count() > 0 ? d.get(n, demographics::key(demographics::total)) : 0.0f;
}

// Returns the stored share, on a scale of 0 to 100, or 0 for an ideology past the table's key
// count. The nation is not checked here, so it must already have passed valid().
float upper_house_share(sys::state const& state, dcon::nation_id n, dcon::ideology_id i) {
	auto const& u = state.container.nation.upper_house;
	return uint32_t(i.index()) < u.key_count() ? u.get(n, i) : 0.0f;
}

// The colour is packed with red in the lowest byte, then green, then blue. For example, 0x336699
// gives red 0x99, green 0x66 and blue 0x33; the bits above those 24 are ignored.
void set_tint(tinted_image& icon, uint32_t colour) {
	icon.red = uint8_t(colour & 0xFF);
	icon.green = uint8_t((colour >> 8) & 0xFF);
	icon.blue = uint8_t((colour >> 16) & 0xFF);
}

// The text key of the name of the province's continent; none for no province.
dcon::text_key continent_name(sys::state const& state, dcon::province_id p) {
	auto const continent = p ? state.container.province.continent[p] : dcon::modifier_id{};
	return continent ? state.container.modifier.name[continent] : dcon::text_key{};
}

// The variables that describe a nation: its name, adjective, capital and the capital's continent.
text::substitution_map nation_variables(sys::state const& state, dcon::nation_id n) {
	// The nation may be null here, which leaves the capital null as well.
	auto capital = valid(state, n) ? state.container.nation.capital[n] : dcon::province_id{};
	// A capital past the province count is dropped before continent_name uses it as an array
	// index.
	if(uint32_t(capital.index()) >= state.container.province_size())
		capital = dcon::province_id{};
	text::substitution_map map;
	map.add(text::variable::country, text::substitution{n});
	map.add(text::variable::country_adj, text::substitution{text::get_adjective(state, n)});
	// The capital variable is added even without a capital, then with a null text key in place of
	// a province.
	map.add(text::variable::capital, capital ? text::substitution{capital} : text::substitution{dcon::text_key{}});
	map.add(text::variable::continentname, text::substitution{continent_name(state, capital)});
	return map;
}

// The largest share of the population that supports the nation's current option of an issue of
// the kind; 0 without such an option or without population.
float largest_support_for_current_option(sys::state const& state, dcon::nation_id n, uint8_t issue_type) {
	auto const& c = state.container;
	float const total = total_population(state, n);
	// Written as a negated comparison so that a NaN total also returns here, as well as zero and
	// negative ones, before the division below.
	if(!(total > 0.0f))
		return 0.0f;
	auto const& d = c.nation.demographics;
	float best = 0.0f;
	for(auto issue : c.issue_range()) {
		// The key count is tested before the get below, since an issue past the end of the table
		// has no entry to read.
		if(c.issue.issue_type[issue] != issue_type || uint32_t(issue.index()) >= c.nation.issues.key_count())
			continue;
		auto const option = c.nation.issues.get(n, issue);
		if(!option)
			continue;
		// Support for an option sits in the same demographics table as the total, under a key
		// derived from the option.
		auto const key = demographics::to_key(state, option);
		if(uint32_t(key.index()) >= d.key_count())
			continue;
		// Keeps the maximum over the issues, not their sum. With a total of 100000, options backed
		// by 30000 and 45000 give 0.3 and 0.45, and the result is 0.45.
		best = std::max(best, d.get(n, key) / total);
	}
	return best;
}

// Shared by the social and political texts, which differ only in the issue type they pass. Without
// a nation no line is added.
void reform_support_tooltip(sys::state& state, element* parent, text::multi_column_layout& contents, uint8_t issue_type) {
	auto const n = nation_of(state, parent);
	if(!n)
		return;
	text::add_line_with_variable(state, contents, "percent_wants_to_enact_reform", text::variable::x,
			text::substitution{text::percentage_one_place{largest_support_for_current_option(state, n, issue_type)}});
}

} // namespace

// Used for both the national value and the technology school. A null modifier or one out of range
// adds nothing, so callers can pass null when there is no nation.
void national_modifier_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::modifier_id m) {
	if(!m || uint32_t(m.index()) >= state.container.modifier_size())
		return;
	auto const& c = state.container;
	auto box = text::open_layout_box(contents, 0);
	text::add_substitution_to_box(state, contents, box, text::substitution{c.modifier.name[m]}, text::text_colour::yellow);
	// A modifier whose description is not localised shows just its name, followed by its effects.
	if(auto const desc = c.modifier.desc[m]; text::is_localised(state, desc)) {
		// The description speaks of the player's own nation, whichever nation the element shows.
		text::add_line_break_to_box(state, contents, box);
		text::add_key_text_to_box(state, contents, box, desc, nation_variables(state, state.local_player_nation));
	}
	contents.close_box(box);
	modifier_description(state, contents, m, 0);
}

tooltip_behavior nation_ruling_party_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void nation_ruling_party_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	auto const party = n ? state.container.nation.ruling_party[n] : dcon::political_party_id{};
	if(!party)
		return;
	auto const& c = state.container;
	auto const ideology = c.political_party.ideology[party];
	// The name is a local string because the substitution below is given a view of it; it has to
	// stay alive until the box text has been added.
	std::string const name = text::key_to_plain_string(state, c.political_party.name[party]) + " (" +
													 (ideology ? text::key_to_plain_string(state, c.ideology.name[ideology]) : std::string()) + ")";
	auto box = text::open_layout_box(contents, 0);
	text::substitution_map map;
	map.add(text::variable::curr, text::substitution{std::string_view(name)});
	text::add_key_name_text_to_box(state, contents, box, "topbar_ruling_party", map);
	text::add_blank_line(state, contents, box);
	contents.close_box(box);

	// The rule bits of the party's positions are merged with OR, so a rule set by two positions
	// counts once: 0b0101 and 0b0011 give 0b0111. Issues past the table's key count and issues
	// without a position add nothing.
	uint32_t rules = 0;
	for(auto const issue : state.culture_definitions.party_issues) {
		if(uint32_t(issue.index()) >= c.political_party.party_issues.key_count())
			continue;
		if(auto const position = c.political_party.party_issues.get(party, issue))
			rules |= c.issue_option.rules[position];
	}
	issue_rules_description(state, contents, rules);
}

tooltip_behavior nation_government_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void nation_government_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	auto const government = n ? state.container.nation.government_type[n] : dcon::government_type_id{};
	if(!government)
		return;
	auto const desc = state.container.government_type.desc[government];
	// Without a localised description the tooltip stays empty; no box is opened.
	if(!text::is_localised(state, desc))
		return;
	auto box = text::open_layout_box(contents, 0);
	// The variables come from the nation the element shows, unlike in national_modifier_tooltip,
	// which fills them from the player's nation.
	text::add_key_text_to_box(state, contents, box, desc, nation_variables(state, n));
	contents.close_box(box);
}

tooltip_behavior social_reforms_available_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void social_reforms_available_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	reform_support_tooltip(state, parent, contents, uint8_t(culture::issue_category::social));
}
tooltip_behavior political_reforms_available_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void political_reforms_available_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	reform_support_tooltip(state, parent, contents, uint8_t(culture::issue_category::political));
}

tooltip_behavior national_value_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void national_value_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	national_modifier_tooltip(state, contents, n ? state.container.nation.national_value[n] : dcon::modifier_id{});
}

void tech_school_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	if(!n) {
		set_text(state, std::string_view());
		return;
	}
	auto const school = state.container.nation.tech_school[n];
	// A nation without a school still gets a text, the "traditional_academic" one, while its
	// tooltip stays empty because the modifier passed there is null.
	set_text(state, school ? text::key_to_plain_string(state, state.container.modifier.name[school])
												 : text::key_name_to_plain_string(state, "traditional_academic"));
}
tooltip_behavior tech_school_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void tech_school_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	national_modifier_tooltip(state, contents, n ? state.container.nation.tech_school[n] : dcon::modifier_id{});
}

// Fraction of the current technology's cost already paid: 500 points against a cost of 2000 give
// 0.25. It is 0 without a valid nation or current research, and it is not limited to 1 here.
float research_progress(sys::state const& state, dcon::nation_id n) {
	auto const t = valid(state, n) ? state.container.nation.current_research[n] : dcon::technology_id{};
	if(!t)
		return 0.0f;
	int32_t const year = state.current_date.to_ymd(state.start_date).year;
	float const fraction = state.container.nation.research_points[n] / culture::effective_technology_cost(state, year, n, t);
	// A cost of 0 gives no number to draw.
	return std::isfinite(fraction) ? fraction : 0.0f;
}

void tech_research_icon::on_update(sys::state& state) {
	// The queried id can be passed on unchecked because research_progress validates it itself.
	progress = research_progress(state, query_up<dcon::nation_id>(state, parent));
}
tooltip_behavior tech_research_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void tech_research_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	if(!n)
		return;
	auto const& c = state.container;
	auto const t = c.nation.current_research[n];
	if(!t) {
		text::add_key_name_line(state, contents, "technologyview_no_research_tooltip", 0);
		return;
	}
	int32_t const year = state.current_date.to_ymd(state.start_date).year;
	float const cost = culture::effective_technology_cost(state, year, n, t);
	float const points = c.nation.research_points[n];
	float const daily = nations::daily_research_points(state, n);
	auto const tech = text::substitution{c.technology.name[t]};

	// With no daily points there is no day of completion; nor past the calendar's last year.
	bool dated = false;
	sys::date done;
	if(daily > 0.0f) {
		// The remaining cost divided by the daily points gives the days left: at date value 1000,
		// with cost 3000, 1000 points and 50 a day, 40 days remain and the result is 1040. The
		// quotient is held to the int32 range and added in 64 bits, so the sum cannot overflow.
		int64_t const day = int64_t(state.current_date.value) + narrowing::saturate((cost - points) / daily, INT32_MIN, INT32_MAX);
		// Only a day that fits the unsigned 32-bit date value is converted, so the cast below
		// loses nothing.
		if(day >= 1 && day <= int64_t(UINT32_MAX)) {
			done = sys::date(uint32_t(day));
			dated = done.to_ymd(state.start_date).year <= 9999;
		}
	}
	// Both branches use the same text key; without a usable date, only the technology variable is
	// supplied.
	if(dated)
		text::add_line_with_two_variables(state, contents, "technologyview_research_tooltip", text::variable::tech, tech,
				text::variable::date, text::substitution{done});
	else
		text::add_line_with_variable(state, contents, "technologyview_research_tooltip", text::variable::tech, tech);
	text::add_line_with_two_variables(state, contents, "technologyview_research_invested_tooltip", text::variable::invested,
			text::substitution{narrowing::saturate(points, INT64_MIN, INT64_MAX)}, text::variable::cost,
			text::substitution{narrowing::saturate(cost, INT64_MIN, INT64_MAX)});
}

void ruling_ideology_icon::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	auto const party = n ? state.container.nation.ruling_party[n] : dcon::political_party_id{};
	auto const ideology = party ? state.container.political_party.ideology[party] : dcon::ideology_id{};
	// False when the nation, its party or the party's ideology is missing. The tint then keeps its
	// former value, which does not show because render skips drawing.
	has_party = bool(ideology);
	if(ideology)
		set_tint(*this, state.container.ideology.color[ideology]);
}
void ruling_ideology_icon::render(sys::state& state, int32_t x, int32_t y) {
	if(has_party)
		tinted_image::render(state, x, y);
}
void ideology_icon::on_update(sys::state& state) {
	if(auto const ideology = ideology_of(state, parent))
		set_tint(*this, state.container.ideology.color[ideology]);
}

// A stored share of 37.5 is passed to the formatter as 0.375, with one decimal place.
void upper_house_share_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	auto const ideology = ideology_of(state, parent);
	if(!n || !ideology)
		return;
	// The shares are kept in percent.
	set_text(state, text::format_percentage(upper_house_share(state, n, ideology) * 0.01f, 1));
}

void upper_house_piechart::on_update(sys::state& state) {
	// The entries are rebuilt from nothing on each update; without the clear, every update would
	// append another full set of ideologies.
	entries.clear();
	if(auto const n = nation_of(state, parent)) {
		for(auto i : state.container.ideology_range())
			entries.push_back(entry{upper_house_share(state, n, i), i, 0});
	}
	// Runs without a nation too, so that the chart is updated from the emptied list.
	update_chart(state);
}

// Computes the chart from the pops themselves: it walks the provinces the nation owns, then the
// pops located in each, and adds every pop's weighted support to each ideology. The work grows
// with pops times ideologies on each update.
void voter_ideology_piechart::on_update(sys::state& state) {
	auto const& c = state.container;
	entries.clear();
	auto const n = nation_of(state, parent);
	if(n) {
		// One entry per ideology starts at zero before the pops are read, since the inner loop
		// only adds to existing entries.
		for(auto i : c.ideology_range())
			entries.push_back(entry{0.0f, i, 0});
		auto const& support = c.pop.demographics;
		for(auto owned : c.province_ownership_of_nation(n)) {
			for(auto located : c.pop_location_of_province(dcon::province_id(owned))) {
				auto const pop = dcon::pop_id(located);
				float const weight = politics::pop_vote_weight(state, pop, n);
				// Pops without a positive vote weight, or with a NaN one, are skipped before their
				// support is read.
				if(!(weight > 0.0f))
					continue;
				for(auto& e : entries) {
					auto const key = demographics::pop_key(state, e.key);
					// A pop of weight 200 with a support value of 0.3 adds 60 to that ideology's
					// entry. The sums are not scaled to a total here.
					if(uint32_t(key.index()) < support.key_count())
						e.value += weight * support.get(pop, key);
				}
			}
		}
	}
	update_chart(state);
}

} // namespace ui
