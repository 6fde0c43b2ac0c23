// The tooltip lines of the modes that explain a province by a few fixed figures (terrain, region,
// infrastructure, administration, focus, resource, density, rank, civilisation, crisis, rally
// points) and by who holds it (political, diplomatic, sphere, party loyalty, relations).
#include <string>

#include "core/map_state.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "descriptions/descriptions.hpp"
#include "mapview/map_tooltips/province_tooltip.hpp"
#include "mapview/map_tooltips/tooltip_support.hpp"
#include "queries/nation_queries.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace map {

using namespace tooltip;
using text::text_colour;

namespace {

dcon::text_key rgo_name(sys::state const& s, dcon::province_id p) {
	auto const g = s.container.province.rgo[p];
	return g && uint32_t(g.index()) < s.container.commodity_size() ? s.container.commodity.name[g] : dcon::text_key{};
}

text_colour influence_colour(uint8_t level) {
	switch(level) {
	case 0: return text_colour::yellow;
	case 1: return text_colour::orange;
	case 2: return text_colour::red;
	case 3: return text_colour::white;
	case 4: return text_colour::green;
	default: return text_colour::blue;
	}
}

float relation_value(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	auto const r = s.container.find_diplomatic_relation(a, b);
	return r ? s.container.diplomatic_relation.value[r] : 0.0f;
}

} // namespace

void terrain_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	province_tooltip_header(s, w, p);
	auto const terrain = s.container.province.terrain[p];
	auto b = open(w);
	text::add_key_text_to_box(s, w, b, terrain ? s.container.modifier.name[terrain] : dcon::text_key{});
	text::add_blank_line(s, w, b);
	line_break(s, w, b);
	w.close_box(b);
	if(terrain)
		ui::modifier_description(s, w, terrain, 0);
}

void region_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const state_name = text::get_province_state_name(s, p);
	auto const continent = s.container.province.continent[p];
	text::substitution_map m;
	m.add(text::variable::state, text::substitution{std::string_view(state_name)});
	m.add(text::variable::continentname, text::substitution{continent ? s.container.modifier.name[continent] : dcon::text_key{}});
	auto b = open(w);
	key(s, w, b, "mapmode_tooltip_state_entry", m);
	w.close_box(b);
}

void infrastructure_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto b = open(w);
	name_key(s, w, b, rgo_name(s, p));
	line_break(s, w, b);
	float const r = float(building_level(s, p, economy::province_building_type::railroad));
	float const m = float(max_building_level(s, owner_of(s, p), economy::province_building_type::railroad));
	int64_t const level = m == 0.0f ? 0 : int64_t(uint16_t(whole32(r / m)));
	key(s, w, b, "infra_level_here", text::variable::val, text::substitution{level});
	w.close_box(b);
}

void administration_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const si = s.container.province.state_membership[p];
	auto b = open(w);
	if(owner_of(s, p) && si)
		key(s, w, b, "provinceview_admin", text::variable::value,
			text::substitution{text::fp_one_place{provinces::state_admin_efficiency(s, si) * 100.0f}});
	w.close_box(b);
	if(auto const* crime = crime_of(s, p)) {
		text::add_line_break_to_layout(s, w);
		text::add_line(s, w, crime->name);
		if(crime->modifier)
			ui::modifier_description(s, w, crime->modifier, 0);
	}
}

void national_focus_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const si = s.container.province.state_membership[p];
	auto const focus = si ? s.container.state_instance.owner_focus[si] : dcon::national_focus_id{};
	auto b = open(w);
	if(focus) {
		key(s, w, b, "pw_national_focus");
		name_key(s, w, b, s.container.national_focus.name[focus]);
		if(auto const m = s.container.national_focus.modifier[focus])
			ui::modifier_description(s, w, m, 0);
	}
	w.close_box(b);
}

void rgo_output_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto b = open(w);
	name_key(s, w, b, rgo_name(s, p));
	w.close_box(b);
}

void population_density_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	float const t = province_value(s, p, demographics::total);
	std::string const text = text::key_to_plain_string(s, s.container.province.name[p]) + ": " + text::format_float(t, 0) +
		" (" + text::format_large_number(whole(t)) + ")";
	auto b = open(w);
	key(s, w, b, "population_density_at_province", text::variable::prov, text::substitution{std::string_view(text)});
	w.close_box(b);
}

void rank_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto b = open(w);
	if(auto const o = owner_of(s, p)) {
		auto const status = nations::get_status(s, o);
		if(status == nations::status::great_power)
			key(s, w, b, "sphere_of_infl_great_power", text::variable::country, text::substitution{o});
		else if(status == nations::status::secondary_power)
			key(s, w, b, "world_ranking_secondary_power", text::variable::country, text::substitution{o});
		line_break(s, w, b);
		key(s, w, b, "world_ranking");
		space(s, w, b);
		value(s, w, b, text::substitution{int64_t(s.container.nation.rank[o])}, text_colour::yellow);
	}
	w.close_box(b);
}

void civilization_level_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto b = open(w);
	if(auto const o = owner_of(s, p)) {
		static constexpr std::string_view keys[] = {"diplomacy_greatnation_status", "diplomacy_colonialnation_status",
			"diplomacy_civilizednation_status", "diplomacy_almost_western_nation_status", "diplomacy_uncivilizednation_status",
			"diplomacy_primitivenation_status"};
		auto const status = uint8_t(nations::get_status(s, o));
		if(status < std::size(keys))
			key(s, w, b, keys[status]);
		if(status >= 3 && status <= 5) {
			line_break(s, w, b);
			plain(s, w, b, text::key_name_to_plain_string(s, "modifier_civilization_progress") + ": ");
			plain(s, w, b,
				text::format_percentage(nations::national_modifier(s, o, sys::national_mod_offsets::civilization_progress_modifier), 2),
				text_colour::green);
		}
	}
	w.close_box(b);
}

void crisis_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const si = s.container.province.state_membership[p];
	float const tension = si ? s.container.state_instance.flashpoint_tension[si] : 0.0f;
	std::string const digits = text::format_integer(whole(tension));
	auto b = open(w);
	key(s, w, b, "flashpoint_tension", text::variable::value, text::substitution{std::string_view(digits)});
	w.close_box(b);
}

void rally_points_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	text::add_condition_line(s, w, "mapmode_tooltip_42_1", s.container.province.land_rally_point.get(p));
	text::add_condition_line(s, w, "mapmode_tooltip_42_2", s.container.province.naval_rally_point.get(p));
}

void political_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	province_tooltip_header(s, w, p);
	auto const o = owner_of(s, p);
	auto const h = controller_of(s, p);
	if(h && h != o) {
		auto b = open(w);
		text::add_flag_icon_to_box(s, w, b, identity_of(s, h));
		space(s, w, b);
		text::add_key_text_to_box(s, w, b, text::get_name(s, h));
		w.close_box(b);
	} else if(auto const r = s.container.province_get_rebel_faction(p)) {
		auto b = open(w);
		text::add_flag_icon_to_box(s, w, b, s.national_definitions.rebel_id);
		space(s, w, b);
		plain(s, w, b, rebel::rebel_name(s, r));
		w.close_box(b);
	}
}

void diplomatic_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const o = owner_of(s, p);
	if(!o)
		return; // the box would stay empty
	auto b = open(w);
	auto const selected = s.map_view.selected_province;
	auto const selected_owner =
		selected && uint32_t(selected.index()) < c.province_size() ? owner_of(s, selected) : dcon::nation_id{};
	auto const v = valid_nation(s, selected_owner) ? selected_owner : s.local_player_nation;
	if(v) {
		auto const level = uint8_t(nations::get_influence_level(s, v, o) & 7);
		auto const o_ruler = c.overlord.ruler[o];
		auto const v_ruler = c.overlord.ruler[v];
		bool written = true;
		if(o_ruler == v && c.nation.is_substate.get(o))
			key(s, w, b, "diplo_they_substate");
		else if(v_ruler == o && c.nation.is_substate.get(v))
			key(s, w, b, "diplo_we_substate");
		else if(o_ruler == v)
			key(s, w, b, "diplo_they_satellite");
		else if(v_ruler == o)
			key(s, w, b, "diplo_we_satellite");
		else if(c.nation.is_great_power.get(v) && o != v) {
			value(s, w, b, text::substitution{o}, text_colour::white);
			plain(s, w, b, ": ");
			plain(s, w, b, text::get_influence_level_name(s, level));
		} else
			written = false;
		if(written)
			line_break(s, w, b);
	}
	key(s, w, b, "following_have_claims");
	line_break(s, w, b);
	for(auto k : c.core_of_province(p)) {
		auto const identity = c.core.identity[k];
		plain(s, w, b, "\xE2\x80\xA2 ");
		text::add_flag_icon_to_box(s, w, b, identity);
		text::add_key_text_to_box(s, w, b, identity ? c.national_identity.name[identity] : dcon::text_key{});
		line_break(s, w, b);
	}
	w.close_box(b);
}

void sphere_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const o = owner_of(s, p);
	auto b = open(w);
	if(!o) {
		w.close_box(b);
		return;
	}
	if(c.nation.is_great_power.get(o)) {
		key(s, w, b, "sphere_of_infl_great_power", text::variable::country, text::substitution{o});
		w.close_box(b);
		return;
	}
	if(auto const leader = c.nation.in_sphere_of[o]; valid_nation(s, leader)) {
		text::substitution_map m;
		m.add(text::variable::country1, text::substitution{o});
		m.add(text::variable::country2, text::substitution{leader});
		key(s, w, b, "sphere_of_infl_is_in_sphere", m);
	}
	bool first = true;
	for(auto g : c.gp_relationship_of_influence_target(o)) {
		if(first) {
			line_break(s, w, b);
			key(s, w, b, "sphere_of_infl_is_infl_by", text::variable::country, text::substitution{o});
			line_break(s, w, b);
			first = false;
		}
		value(s, w, b, text::substitution{c.gp_relationship.great_power[g]}, text_colour::yellow);
		plain(s, w, b, "(");
		auto const level = uint8_t(c.gp_relationship.status[g] & 7);
		if(level < 6)
			plain(s, w, b, text::format_float(c.gp_relationship.influence[g], 0), influence_colour(level));
		plain(s, w, b, ")");
		line_break(s, w, b);
	}
	w.close_box(b);
}

void party_loyalty_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const o = owner_of(s, p);
	auto b = open(w);
	if(o) {
		key(s, w, b, "party_loyalty_desc_header", text::variable::prov, text::substitution{p});
		auto const identity = identity_of(s, o);
		if(identity) {
			auto const first = c.national_identity.political_party_first[identity];
			uint32_t const count = c.national_identity.political_party_count[identity];
			for(uint32_t i = 0; first && i < count; ++i) {
				auto const party = dcon::political_party_id(dcon::political_party_id::value_base_t(first.index() + i + 1));
				if(uint32_t(party.index()) >= c.political_party_size() || !politics::political_party_is_active(s, o, party))
					continue;
				auto const ideology = c.political_party.ideology[party];
				float const loyalty = ideology && ideology.value <= c.province.party_loyalty.key_count()
					? c.province.party_loyalty.get(p, ideology) : 0.0f;
				auto const k = loyalty > 0.0f ? text_colour::green : text_colour::yellow;
				line_break(s, w, b);
				plain(s, w, b, "(", k);
				name_key(s, w, b, ideology ? c.ideology.name[ideology] : dcon::text_key{}, k);
				plain(s, w, b, ") ", k);
				name_key(s, w, b, c.political_party.name[party], text_colour::white);
				space(s, w, b);
				value(s, w, b, text::substitution{text::percentage_one_place{loyalty}}, k);
			}
		}
	}
	w.close_box(b);
}

void relations_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	if(!header_then_land(s, w, p))
		return;
	auto const& c = s.container;
	auto const o = owner_of(s, p);
	auto b = open(w);
	auto const selected = s.map_view.selected_province;
	auto const selected_owner =
		selected && uint32_t(selected.index()) < c.province_size() ? owner_of(s, selected) : dcon::nation_id{};
	auto relation_line = [&](dcon::nation_id a) {
		text::substitution_map m;
		m.add(text::variable::country1, text::substitution{a});
		m.add(text::variable::country2, text::substitution{o});
		m.add(text::variable::relation, text::substitution{whole(relation_value(s, a, o))});
		key(s, w, b, "relation_between", m);
	};
	if(o) {
		if(selected && selected_owner != o) {
			if(selected_owner)
				relation_line(selected_owner);
		} else if(o != s.local_player_nation && s.local_player_nation) {
			relation_line(s.local_player_nation);
		}
	}
	w.close_box(b);
}

} // namespace map
