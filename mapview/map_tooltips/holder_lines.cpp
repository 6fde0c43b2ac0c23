// The tooltip lines that depend on who holds a province and what the local player may do there:
// supply, colonisation, naval bases, forts and players.
#include <cmath>
#include <string>

#include "core/network/network_state.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/provinces/eligibility.hpp"
#include "gamerules/provinces/paths.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "descriptions/descriptions.hpp"
#include "mapview/map_tooltips/province_tooltip.hpp"
#include "mapview/map_tooltips/tooltip_support.hpp"
#include "queries/nation_queries.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace map {

using namespace tooltip;
using text::text_colour;

namespace {

// Adds the text found under name with no variable filled in and no space after it, so callers add
// their own separator.
void plain_key(sys::state& s, text::multi_column_layout& w, text::layout_box& b, std::string_view name) {
	plain(s, w, b, text::key_name_to_plain_string(s, name));
}

// A whole number from a double, saturated; not a number gives 0.
int64_t whole_double(double v) noexcept {
	// Tested first, since a NaN fails both range tests below and would reach the cast, whose
	// result is then undefined.
	if(std::isnan(v))
		return 0;
	// The bound is a little below 2^63 (about 9.223e18), so whatever passes both tests fits the
	// cast; values between the bound and the true limit also become INT64_MAX.
	if(v >= 9.2e18)
		return INT64_MAX;
	if(v <= -9.2e18)
		return INT64_MIN;
	// The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
	return int64_t(v);
}

} // namespace

// Shows the owner's supply limit, the province's base value and at most one multiplier, chosen by
// how the local player stands to the province. Without an owner the box stays empty.
void supply_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const o = owner_of(s, p);
	auto const h = controller_of(s, p);
	auto const n = s.local_player_nation;
	auto b = open(w);
	if(o) {
		plain(s, w, b, text::key_name_to_plain_string(s, "provinceview_supply_limit") + " ");
		value(s, w, b, text::substitution{int64_t(military::supply_limit_in_province(s, o, p))}, text_colour::yellow);
		line_break(s, w, b);
		plain_key(s, w, b, "base");
		space(s, w, b);
		plain(s, w, b, text::format_float(provinces::provincial_modifier(s, p, sys::provincial_mod_offsets::supply_limit), 1),
			text_colour::yellow);
		line_break(s, w, b);

		// The figure is passed as a callable because its format and colour differ by case; it runs
		// between the label and the line break.
		auto multiplier_line = [&](std::string_view name, auto&& figure) {
			plain_key(s, w, b, name);
			space(s, w, b);
			figure();
			line_break(s, w, b);
		};
		// The colour is captured by copy because it is a parameter of two, which has already
		// returned when the inner lambda runs.
		auto two = [&](text_colour colour) { return [&, colour] { plain(s, w, b, text::format_float(2.0f, 0), colour); }; };
		auto const unilateral = h && n ? c.find_unilateral_relationship(h, n) : dcon::unilateral_relationship_id{};
		auto const identity = identity_of(s, n);
		// The first case that fits wins, so the order is the precedence. A province the player
		// owns but an enemy controls fails here, and if it is also the player's core it reads
		// "supply_core", even under siege. An ally's control comes before both core and siege.
		if(n && o == n && h == n)
			multiplier_line("supply_owner", [&] { value(s, w, b, text::substitution{text::fp_three_places{2.5f}}, text_colour::green); });
		else if(h && n && (nations::are_allied(s, h, n) || c.overlord.ruler[h] == n))
			multiplier_line("supply_allied", two(text_colour::green));
		else if(unilateral && c.unilateral_relationship.military_access.get(unilateral))
			multiplier_line("supply_access", two(text_colour::green));
		else if(identity && c.find_core(p, identity))
			multiplier_line("supply_core", two(text_colour::green));
		else if(c.province.siege_progress[p] > 0.0f)
			multiplier_line("supply_siege", two(text_colour::red));
	}
	w.close_box(b);
}

// Writes up to three boxes in order: range and trade good, the reason colonising cannot start, and
// the colonisers of the state with their levels.
void colonial_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const n = s.local_player_nation;
	auto const capital = n ? c.nation.capital[n] : dcon::province_id{};
	// Without a player nation or a capital the distance is 0.
	float const d = capital ? provinces::distance(s, capital, p) : 0.0f;
	auto b = open(w);
	if(c.province.is_coast.get(p)) {
		// Kept in a named string because the substitution only views it; the text must live until
		// key has used it.
		std::string const range = text::format_float(d, 0);
		key(s, w, b, "colonial_range", text::variable::val, text::substitution{std::string_view(range)});
	}
	line_break(s, w, b);
	auto const g = c.province.rgo[p];
	// The index is checked against the number of commodities before the name is read; a missing or
	// out of range good passes an empty text key.
	name_key(s, w, b, g && uint32_t(g.index()) < c.commodity_size() ? c.commodity.name[g] : dcon::text_key{});
	w.close_box(b);

	auto const definition = c.province_get_state(p);
	// The reasons below cover only some causes, so a refusal can also leave no text. The life
	// rating test stands alone and can apply together with the owner or the distance line, but of
	// those two an owner comes first.
	if(n && definition && !provinces::can_start_colony(s, n, definition)) {
		if(float(c.province.life_rating[p]) > nations::national_modifier(s, n, sys::national_mod_offsets::colonial_life_rating))
			ui::active_modifiers_description(s, w, n, 0, uint8_t(sys::national_mod_offsets::colonial_life_rating), false);
		if(owner_of(s, p)) {
			auto r = open(w);
			line_break(s, w, r);
			key(s, w, r, "colonize_settled");
			line_break(s, w, r);
			// Uses the distance from the capital computed above. The test is strict: a province
			// exactly at the naval base's colonial range gets no line.
			w.close_box(r);
		} else if(d > float(s.economy_definitions.building_definitions[size_t(economy::province_building_type::naval_base)].colonial_range)) {
			auto r = open(w);
			line_break(s, w, r);
			key(s, w, r, "colonize_closest_base_to_far");
			w.close_box(r);
		}
	}
	// Each coloniser starts with a line break, which sets the list off from the boxes before it;
	// without a state or colonisers the box stays empty.
	auto last = open(w);
	if(definition) {
		for(auto k : c.colonization_of_state(definition)) {
			line_break(s, w, last);
			value(s, w, last, text::substitution{c.colonization.colonizer[k]}, text_colour::yellow);
			plain(s, w, last, ": ");
			plain(s, w, last, text::format_float(float(c.colonization.level[k]), 0), text_colour::yellow);
		}
	}
	w.close_box(last);
}

// Beyond the header, only coastal provinces owned by the local player get any lines.
void naval_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const o = owner_of(s, p);
	if(!o || o != s.local_player_nation || !c.province.is_coast.get(p))
		return;
	auto b = open(w);
	auto const level = building_level(s, p, economy::province_building_type::naval_base);
	if(level > 0) {
		key(s, w, b, "mapmode_naval_tooltip_level", text::variable::lvl, text::substitution{int64_t(level)});
		line_break(s, w, b);
		// The capacity doubles with each level: with a base score of 10, level 1 gives 10 and
		// level 3 gives 40. Level is above 0 here, so the exponent is never negative, and
		// whole_double saturates a result too large for the integer.
		double const cap = std::ldexp(1.0, int(level) - 1) * double(s.defines.naval_base_supply_score_base);
		text::substitution_map m;
		m.add(text::variable::cap, text::substitution{whole_double(cap)});
		// This figure is stored per nation, while the capacity above is that of this one base.
		m.add(text::variable::tot, text::substitution{int64_t(c.nation.naval_supply_points[o])});
		key(s, w, b, "mapmode_naval_tooltip_cap", m);
	} else {
		// Looks for the first province of the state that has a naval base. The province itself
		// cannot match, having just failed the same test. A base elsewhere is reported ahead of
		// one under construction here.
		dcon::province_id other;
		if(auto const d = c.province_get_state(p))
			for(auto m : c.abstract_state_membership_of_state(d))
				if(building_level(s, dcon::province_id(m), economy::province_building_type::naval_base) > 0) {
					other = dcon::province_id(m);
					break;
				}
		if(other)
			key(s, w, b, "mapmode_naval_tooltip_in_other", text::variable::prov, text::substitution{other});
		else if(provinces::has_naval_base_being_built(s, p))
			key(s, w, b, "mapmode_naval_tooltip_under_con");
		else
			key(s, w, b, "mapmode_naval_tooltip_no_base");
	}
	// Both the continent and the connected region must differ from the capital's, so a province on
	// another continent that shares the capital's region gets no line. This is added with or
	// without a base.
	if(auto const k = c.nation.capital[o]; k && c.province.continent[p] != c.province.continent[k] &&
		c.province.connected_region_id[p] != c.province.connected_region_id[k]) {
		line_break(s, w, b);
		key(s, w, b, "naval_base_overseas_limit");
	}
	w.close_box(b);
}

// The three parts are independent, each with its own box: a province can show its fort level, a
// fort under construction and the right to build one together, or nothing beyond the header.
void fort_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const level = building_level(s, p, economy::province_building_type::fort);
	if(level > 0) {
		auto b = open(w);
		key(s, w, b, "mapmode_tooltip_fort_level");
		value(s, w, b, text::substitution{int64_t(level)}, text_colour::yellow);
		w.close_box(b);
	}
	if(provinces::has_fort_being_built(s, p)) {
		auto b = open(w);
		key(s, w, b, "mapmode_tooltip_fort_being_built");
		w.close_box(b);
	}
	if(auto const n = s.local_player_nation; n && provinces::can_build_fort(s, p, n)) {
		auto b = open(w);
		key(s, w, b, "mapmode_tooltip_can_build_fort");
		w.close_box(b);
	}
}

// The player's name of a nation: the name field up to its first NUL or blank; "???" when no such
// byte ends it within the field; empty without a player.
static std::string player_name(sys::state const& s, dcon::nation_id n) {
	auto const& names = s.network_data.player_names;
	// Uses find so that a nation without an entry is told apart from one with an empty name field.
	auto const it = names.find(n);
	if(it == names.end())
		return {};
	auto const& field = it->second;
	// The loop is bounded by the field because the bytes need not hold a terminator. A field
	// holding "Red Fox" gives "Red", and one that starts with a NUL gives an empty name.
	for(size_t i = 0; i < field.size(); ++i)
		if(field[i] == 0 || field[i] == ' ')
			return std::string(reinterpret_cast<char const*>(field.data()), i);
	return "???";
}

void players_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const o = owner_of(s, p);
	if(!o)
		return;
	// The substitution in name_key_line only views this string, so it is declared before the
	// lambda and outlives its calls.
	std::string const name = player_name(s, o);
	auto b = open(w);
	auto name_key_line = [&](std::string_view k) {
		key(s, w, b, k, text::variable::x, text::substitution{std::string_view(name)});
	};
	// Another player's nation gets one line and a nation without a player gets the "_ai" line. The
	// last test is separate from the first two, so the local nation gets both lines when it is not
	// marked as player controlled.
	bool const player = s.container.nation.is_player_controlled.get(o);
	if(o == s.local_player_nation)
		name_key_line(s.network_mode != sys::network_mode_type::single_player ? "mapmode_tooltip_34_you" : "mapmode_tooltip_34_you_sp");
	else if(player)
		name_key_line("mapmode_tooltip_34");
	if(!player)
		name_key_line("mapmode_tooltip_34_ai");
	w.close_box(b);
}

} // namespace map
