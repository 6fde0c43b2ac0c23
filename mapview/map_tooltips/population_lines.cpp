// The tooltip lines of the modes that explain a province by its people: recruitment, cultures,
// consciousness and militancy, the ranked lists (rebels, religions, ideologies, factories, issues,
// pop types), the single figures (income, literacy, employment, growth, needs, officers, factory
// workers, life rating, crime, mobilisation) and the owner's details while a nation is picked.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/map_state.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "descriptions/descriptions.hpp"
#include "mapview/map_tooltips/province_tooltip.hpp"
#include "mapview/map_tooltips/tooltip_support.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace map {

using namespace tooltip;
using text::text_colour;

namespace {

// A share of the province's people in percent with two decimals; 0.00% without people.
std::string share_text(float part, float total) {
	return text::format_percentage(share(part, total), 2);
}

// Entries of a ranked list: an id and the value that ranks it.
template<typename T>
struct entry {
	T id;
	float value = 0.0f;
};
// Largest first; equal values keep collection order, NaN after every number.
template<typename T>
void rank(std::vector<entry<T>>& list) {
	std::stable_sort(list.begin(), list.end(), [](auto const& a, auto const& b) { return larger_first(a.value, b.value); });
}

void share_entry(sys::state& s, text::multi_column_layout& w, text::layout_box& b, dcon::text_key name, float v, float total) {
	line_break(s, w, b);
	space(s, w, b);
	name_key(s, w, b, name);
	space(s, w, b);
	plain(s, w, b, "(");
	plain(s, w, b, share_text(v, total));
	plain(s, w, b, ")");
}

// Every id that some pop of the province has (the pop's `id_of`), in the pops' order, with the
// province's population of it.
template<typename Id, typename F>
std::vector<entry<Id>> held_by_pops(sys::state const& s, dcon::province_id p, F&& id_of) {
	std::vector<entry<Id>> list;
	for(auto pl : s.container.pop_location_of_province(p)) {
		Id const id = id_of(dcon::pop_id(pl));
		if(!id || std::any_of(list.begin(), list.end(), [&](auto const& e) { return e.id == id; }))
			continue;
		list.push_back({id, province_value(s, p, demographics::to_key(s, id))});
	}
	return list;
}

// Every id of the range of which the province holds anyone, with that population.
template<typename Id, typename Range>
std::vector<entry<Id>> held_in_province(sys::state const& s, dcon::province_id p, Range&& ids) {
	std::vector<entry<Id>> list;
	for(auto i : ids)
		if(float const v = province_value(s, p, demographics::to_key(s, i)); v > 0.0f)
			list.push_back({i, v});
	return list;
}

// The heading naming the province, then at most `shown` of the list, largest first, each with its
// share of the province's people.
template<typename Id, typename Names>
void share_lines(sys::state& s, text::multi_column_layout& w, dcon::province_id p, std::string_view heading,
		std::vector<entry<Id>>& list, Names const& names, size_t shown) {
	float const total = province_value(s, p, demographics::total);
	rank(list);
	auto b = open(w);
	key(s, w, b, heading, text::variable::prov, text::substitution{p});
	for(size_t i = 0; i < list.size() && i < shown; ++i)
		share_entry(s, w, b, names[list[i].id], list[i].value, total);
	w.close_box(b);
}

bool accepted_by(sys::state const& s, dcon::nation_id o, dcon::culture_id c) {
	if(!o || !c)
		return false;
	auto const& n = s.container.nation;
	return n.primary_culture[o] == c || (c.value <= n.accepted_cultures.key_count() && n.accepted_cultures.get(o, c));
}

void average_lines(sys::state& s, text::multi_column_layout& w, dcon::province_id p, std::string_view name, text::variable v,
	int32_t row, sys::provincial_mod_offsets provincial, std::initializer_list<sys::national_mod_offsets> national) {
	if(!header_then_land(s, w, p))
		return;
	float const average = share(province_value(s, p, row), province_value(s, p, demographics::total));
	text::add_line_with_variable(s, w, name, v, text::substitution{text::fp_one_place{average}});
	bool heading_written = false;
	ui::province_modifier_breakdown(s, w, p, 0, heading_written, uint8_t(provincial));
	if(auto const h = controller_of(s, p))
		for(auto slot : national)
			ui::active_modifiers_description(s, w, h, 0, uint8_t(slot), true);
}

float pop_type_population(sys::state const& s, dcon::province_id p, dcon::pop_type_id t) {
	return t ? province_value(s, p, demographics::to_key(s, t)) : 0.0f;
}

} // namespace

void recruitment_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto b = open(w);
	if(auto const o = owner_of(s, p); o && o == s.local_player_nation) {
		int64_t const max = military::regiments_max_possible_from_province(s, p);
		int64_t current = military::regiments_from_province(s, p);
		auto const recruitable = s.military_definitions.recruitable_pop_type;
		for(auto pl : c.pop_location_of_province(p)) {
			auto const pop = dcon::pop_id(pl);
			if(recruitable && c.pop.poptype[pop] == recruitable)
				current += int64_t(c.province_land_construction_of_pop(pop).size());
		}
		if(max == 0) {
			key(s, w, b, "solmp_no_soldier_pops");
		} else {
			text::substitution_map m;
			m.add(text::variable::current, text::substitution{current});
			m.add(text::variable::allowed, text::substitution{max});
			key(s, w, b, "solmp_details", m);
		}
	}
	w.close_box(b);
}

void culture_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const o = owner_of(s, p);
	float const total = province_value(s, p, demographics::total);
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_culture_majorities", text::variable::prov, text::substitution{p});
	auto cultures = held_by_pops<dcon::culture_id>(s, p, [&](dcon::pop_id pop) { return c.pop.culture[pop]; });
	rank(cultures);
	constexpr size_t shown = 10;
	for(size_t i = 0; i < cultures.size() && i < shown; ++i) {
		line_break(s, w, b);
		space(s, w, b);
		name_key(s, w, b, c.culture.name[cultures[i].id]);
		space(s, w, b);
		plain(s, w, b, "(");
		plain(s, w, b, share_text(cultures[i].value, total), accepted_by(s, o, cultures[i].id) ? text_colour::green : text_colour::white);
		plain(s, w, b, ")");
	}
	if(cultures.size() > shown) {
		float rest = 0.0f;
		for(size_t i = shown; i < cultures.size(); ++i)
			if(std::isfinite(cultures[i].value))
				rest += cultures[i].value;
		if(rest > 1.0f) {
			line_break(s, w, b);
			key(s, w, b, "mapmode_tooltip_culture_minorities", text::variable::x, text::substitution{text::percentage{share(rest, total)}});
		}
	}
	w.close_box(b);
}

void consciousness_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	average_lines(s, w, p, "mapmode_tooltip_con_average", text::variable::val, demographics::consciousness,
		sys::provincial_mod_offsets::pop_consciousness_modifier,
		{sys::national_mod_offsets::core_pop_consciousness_modifier, sys::national_mod_offsets::global_pop_consciousness_modifier,
			sys::national_mod_offsets::non_accepted_pop_consciousness_modifier});
}

void militancy_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	average_lines(s, w, p, "avg_mil_on_map", text::variable::value, demographics::militancy,
		sys::provincial_mod_offsets::pop_militancy_modifier,
		{sys::national_mod_offsets::core_pop_militancy_modifier, sys::national_mod_offsets::global_pop_militancy_modifier,
			sys::national_mod_offsets::non_accepted_pop_militancy_modifier});
}

void pop_details_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	province_tooltip_header(s, w, p);
	auto const o = owner_of(s, p);
	if(!o)
		return;
	auto const& n = s.container.nation;
	auto b = open(w);
	value(s, w, b, text::substitution{text::get_name(s, o)}, text_colour::yellow);
	line_break(s, w, b);
	auto key_line = [&](std::string_view name, text::substitution_map const& m) {
		key(s, w, b, name, m);
		line_break(s, w, b);
	};
	float const total = nation_value(s, o, demographics::total);
	if(total > 0.0f) {
		text::substitution_map m;
		m.add(text::variable::x, text::substitution{text::large_number{whole(total)}});
		key_line("bramo_pnt_pops", m);
		for(auto [name, row] : {std::pair{"bramo_pnt_rpops", demographics::rich_total}, std::pair{"bramo_pnt_mpops", demographics::middle_total},
				std::pair{"bramo_pnt_ppops", demographics::poor_total}}) {
			float const part = nation_value(s, o, row);
			text::substitution_map sm;
			sm.add(text::variable::x, text::substitution{text::large_number{whole(part)}});
			sm.add(text::variable::y, text::substitution{text::percentage_one_place{share(part, total)}});
			key_line(name, sm);
		}
	}
	auto name_line = [&](std::string_view name, dcon::text_key k) {
		text::substitution_map m;
		m.add(text::variable::x, text::substitution{k});
		key_line(name, m);
	};
	if(auto const culture = n.primary_culture[o])
		name_line("bramo_pnt_culture", s.container.culture.name[culture]);
	if(auto const religion = n.religion[o])
		name_line("bramo_pnt_religion", s.container.religion.name[religion]);
	if(auto const religion = n.dominant_religion[o])
		name_line("bramo_pnt_dominant_religion", s.container.religion.name[religion]);
	if(auto const ideology = n.dominant_ideology[o])
		name_line("bramo_pnt_dominant_ideology", s.container.ideology.name[ideology]);
	line_break(s, w, b);
	w.close_box(b);
}

void rebels_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	std::vector<entry<dcon::rebel_faction_id>> factions;
	float total = 0.0f;
	for(auto pl : c.pop_location_of_province(p)) {
		auto const pop = dcon::pop_id(pl);
		auto const f = c.pop_get_rebel_faction(pop);
		if(!f)
			continue;
		float const size = c.pop.size[pop];
		total += size;
		auto it = std::find_if(factions.begin(), factions.end(), [&](auto const& e) { return e.id == f; });
		if(it == factions.end())
			factions.push_back({f, size});
		else
			it->value += size;
	}
	auto b = open(w);
	if(!(total > 0.0f)) {
		key(s, w, b, "mapmode_tooltip_rebels_none");
		w.close_box(b);
		return;
	}
	key(s, w, b, "mapmode_tooltip_rebels_amount");
	plain(s, w, b, text::format_large_number(whole(total)), text_colour::yellow);
	rank(factions);
	for(auto const& e : factions) {
		line_break(s, w, b);
		space(s, w, b);
		plain(s, w, b, rebel::rebel_name(s, e.id), text_colour::yellow);
		space(s, w, b);
		plain(s, w, b, "(");
		plain(s, w, b, text::format_large_number(whole(e.value)));
		plain(s, w, b, ")");
	}
	w.close_box(b);
}

void religion_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto list = held_by_pops<dcon::religion_id>(s, p, [&](dcon::pop_id pop) { return c.pop.religion[pop]; });
	share_lines(s, w, p, "mapmode_tooltip_religion_majorities", list, c.religion.name, SIZE_MAX);
}

void ideology_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto list = held_in_province<dcon::ideology_id>(s, p, c.ideology_range());
	share_lines(s, w, p, "mapmode_tooltip_dominant_ideology", list, c.ideology.name, SIZE_MAX);
}

void factories_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const o = owner_of(s, p);
	if(!o)
		return;
	std::vector<entry<dcon::factory_id>> list;
	auto collect = [&](dcon::province_id q) {
		if(owner_of(s, q) != o)
			return;
		for(auto f : c.factory_location_of_province(q))
			list.push_back({dcon::factory_id(f), float(c.factory.level[dcon::factory_id(f)])});
	};
	if(auto const d = c.province_get_state(p)) {
		for(auto m : c.abstract_state_membership_of_state(d))
			collect(dcon::province_id(m));
	} else {
		collect(p);
	}
	rank(list);
	auto const state_name = text::get_province_state_name(s, p);
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_factory_count", text::variable::state, text::substitution{std::string_view(state_name)});
	plain(s, w, b, text::format_large_number(int64_t(list.size())), text_colour::yellow);
	for(auto const& e : list) {
		auto const type = c.factory.building_type[e.id];
		line_break(s, w, b);
		space(s, w, b);
		name_key(s, w, b, type ? c.factory_type.name[type] : dcon::text_key{});
		space(s, w, b);
		plain(s, w, b, "(");
		value(s, w, b, text::substitution{int64_t(c.factory.level[e.id])}, text_colour::white);
		plain(s, w, b, ")");
	}
	w.close_box(b);
}

void issues_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto list = held_in_province<dcon::issue_option_id>(s, p, c.issue_option_range());
	share_lines(s, w, p, "mapmode_tooltip_dominant_issues", list, c.issue_option.name, 5);
}

void pop_types_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	float const total = province_value(s, p, demographics::total);
	auto heading = open(w);
	key(s, w, heading, "mapmode_tooltip_43");
	w.close_box(heading);
	for(auto t : c.pop_type_range()) {
		float const v = pop_type_population(s, p, t);
		if(!(v > 0.0f))
			continue;
		auto b = open(w);
		name_key(s, w, b, c.pop_type.name[t], text_colour::white);
		plain(s, w, b, ":");
		space(s, w, b);
		plain(s, w, b, text::format_large_number(whole(v)), text_colour::yellow);
		space(s, w, b);
		plain(s, w, b, "(", text_colour::yellow);
		plain(s, w, b, text::format_percentage(share(v, total), 1), text_colour::yellow);
		plain(s, w, b, ")", text_colour::yellow);
		w.close_box(b);
	}
}

void income_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	float income = 0.0f;
	for(auto pl : c.pop_location_of_province(p))
		income += c.pop.savings[dcon::pop_id(pl)];
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_total_income", text::variable::prov, text::substitution{p});
	plain(s, w, b, text::format_money(income), text_colour::yellow);
	w.close_box(b);
}

void literacy_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	float const l = share(province_value(s, p, demographics::literacy), province_value(s, p, demographics::total));
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_literacy_rate");
	plain(s, w, b, text::format_percentage(l, 1), text_colour::yellow);
	w.close_box(b);
}

void employment_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const primary = s.culture_definitions.primary_factory_worker;
	auto const secondary = s.culture_definitions.secondary_factory_worker;
	float size = 0.0f;
	float employed = 0.0f;
	for(auto pl : c.pop_location_of_province(p)) {
		auto const pop = dcon::pop_id(pl);
		auto const t = c.pop.poptype[pop];
		if(t && (t == primary || t == secondary)) {
			size += c.pop.size[pop];
			employed += c.pop.employment[pop];
		}
	}
	auto b = open(w);
	if(size != 0.0f && !std::isnan(size)) {
		float const e = share(employed, size);
		key(s, w, b, "mapmode_tooltip_total_employment");
		auto const colour = e >= 0.75f ? text_colour::green : e >= 0.25f ? text_colour::orange : text_colour::red;
		plain(s, w, b, text::format_percentage(e, 1), colour);
	} else {
		key(s, w, b, "mapmode_tooltip_employment_none");
	}
	w.close_box(b);
}

void population_change_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	float const g = demographics::get_monthly_pop_increase_of_province(s, p);
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_population_change");
	plain(s, w, b, text::format_float(g, 0), text_colour::yellow);
	w.close_box(b);
}

namespace {

template<typename F>
void needs_line(sys::state& s, text::multi_column_layout& w, dcon::province_id p, std::string_view name, F satisfaction) {
	if(!header_then_land(s, w, p))
		return;
	auto const pops = s.container.pop_location_of_province(p);
	if(pops.empty())
		return;
	double sum = 0.0;
	for(auto pl : pops)
		sum += double(satisfaction(dcon::pop_id(pl)));
	float const average = float(sum / double(pops.size()));
	auto b = open(w);
	key(s, w, b, name, text::variable::x, text::substitution{text::percentage_one_place{std::isfinite(average) ? average : 0.0f}});
	w.close_box(b);
}

} // namespace

void life_needs_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	needs_line(s, w, p, "mapmode_tooltip_35", [&](dcon::pop_id x) { return s.container.pop.life_needs_satisfaction[x]; });
}
void everyday_needs_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	needs_line(s, w, p, "mapmode_tooltip_36", [&](dcon::pop_id x) { return s.container.pop.everyday_needs_satisfaction[x]; });
}
void luxury_needs_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	needs_line(s, w, p, "mapmode_tooltip_37", [&](dcon::pop_id x) { return s.container.pop.luxury_needs_satisfaction[x]; });
}

void officers_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	float const officers = pop_type_population(s, p, s.culture_definitions.officers);
	float const total = province_value(s, p, demographics::total);
	text::substitution_map m;
	m.add(text::variable::x, text::substitution{text::large_number{whole(officers)}});
	m.add(text::variable::y, text::substitution{text::percentage_one_place{share(officers, total > 1.0f ? total : 1.0f)}});
	m.add(text::variable::value, text::substitution{text::percentage_one_place{0.02f}});
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_38", m);
	w.close_box(b);
}

void factory_workers_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	float const primary = pop_type_population(s, p, s.culture_definitions.primary_factory_worker);
	float const secondary = pop_type_population(s, p, s.culture_definitions.secondary_factory_worker);
	float const both = primary + secondary;
	text::substitution_map m;
	m.add(text::variable::x, text::substitution{text::large_number{whole(primary)}});
	m.add(text::variable::y, text::substitution{text::large_number{whole(secondary)}});
	m.add(text::variable::fraction, text::substitution{text::percentage_one_place{share(primary, both > 1.0f ? both : 1.0f)}});
	m.add(text::variable::value, text::substitution{text::percentage_one_place{s.economy_definitions.craftsmen_fraction}});
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_39", m);
	w.close_box(b);
}

void life_rating_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_40", text::variable::x,
		text::substitution{text::large_number{int64_t(s.container.province.life_rating[p])}});
	w.close_box(b);
}

void crime_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const* crime = crime_of(s, p);
	if(!crime)
		return;
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_41", text::variable::x, text::substitution{crime->name});
	w.close_box(b);
	if(crime->modifier)
		ui::modifier_description(s, w, crime->modifier, 0);
}

void mobilization_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	int64_t const m = military::mobilized_regiments_possible_from_province(s, p);
	int64_t const r = military::regiments_from_other_pops_in_province(s, p);
	text::substitution_map map;
	map.add(text::variable::x, text::substitution{text::large_number{m}});
	map.add(text::variable::y, text::substitution{text::large_number{r}});
	auto b = open(w);
	key(s, w, b, m != 0 ? "mapmode_tooltip_44" : "mapmode_tooltip_44_2", map);
	w.close_box(b);
}

} // namespace map
