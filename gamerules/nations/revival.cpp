// Nations coming back to life take over the state of affairs of the nation they emerge from; nations
// marked for removal that own nothing are removed at the end of the day.
#include "gamerules/culture/reforms.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"

namespace nations {

namespace {

// Every value of one array property of the nation, copied key by key.
template<typename array>
void copy_array(array& a, dcon::nation_id target, dcon::nation_id source) {
	for(uint32_t k = 1; k <= a.key_count(); ++k) {
		auto const* from = a.values(k);
		a.values(k)[target.value] = from[source.value];
	}
}
template<typename array, typename key>
void copy_bits(array& a, dcon::nation_id target, dcon::nation_id source) {
	for(uint32_t k = 1; k <= a.key_count(); ++k)
		a.set(target, key(k), a.get(source, key(k)));
}

} // namespace

void copy_nation_attributes(sys::state& s, dcon::nation_id t, dcon::nation_id src) {
	auto& con = s.container;
	auto& nation = con.nation;
	if(!t || !src || t == src)
		return;

	nation.is_civilized.set(t, nation.is_civilized.get(src));
	nation.national_value[t] = nation.national_value[src];
	nation.tech_school[t] = nation.tech_school[src];
	nation.government_type[t] = nation.government_type[src];
	nation.plurality[t] = nation.plurality[src];

	nation.prestige[t] = 0.0f;
	nation.infamy[t] = 0.0f;
	nation.revanchism[t] = 0.0f;

	copy_bits<decltype(nation.active_technologies), dcon::technology_id>(nation.active_technologies, t, src);
	copy_bits<decltype(nation.active_inventions), dcon::invention_id>(nation.active_inventions, t, src);

	copy_array(nation.issues, t, src);
	if(!nation.is_civilized.get(src))
		copy_array(nation.reforms, t, src);

	nation.last_issue_or_reform_change[t] = sys::date{};
	culture::update_nation_issue_rules(s, t);

	copy_array(nation.upper_house, t, src);
	nation.is_substate.set(t, false);

	copy_array(nation.rgo_goods_output, t, src);
	copy_array(nation.factory_goods_output, t, src);
	copy_array(nation.rgo_size, t, src);
	copy_array(nation.factory_goods_throughput, t, src);
	copy_array(nation.rebel_org_modifier, t, src);
	copy_array(nation.unit_stats, t, src);
	copy_bits<decltype(nation.active_unit), dcon::unit_type_id>(nation.active_unit, t, src);
	copy_bits<decltype(nation.active_crime), dcon::crime_id>(nation.active_crime, t, src);
	copy_bits<decltype(nation.active_building), dcon::factory_type_id>(nation.active_building, t, src);
	nation.has_gas_attack.set(t, nation.has_gas_attack.get(src));
	nation.has_gas_defense.set(t, nation.has_gas_defense.get(src));
	copy_array(nation.max_building_level, t, src);

	nation.election_ends[t] = sys::date{1};
	nation.education_spending[t] = 100;
	nation.military_spending[t] = 100;
	nation.administrative_spending[t] = 100;
	nation.social_spending[t] = 100;
	nation.land_spending[t] = 100;
	nation.naval_spending[t] = 100;
	nation.construction_spending[t] = 100;
	nation.effective_land_spending[t] = 1.0f;
	nation.effective_naval_spending[t] = 1.0f;
	nation.effective_construction_spending[t] = 1.0f;
	nation.spending_level[t] = 1.0f;
	nation.poor_tax[t] = 50;
	nation.middle_tax[t] = 50;
	nation.rich_tax[t] = 50;
	nation.tariffs[t] = 0;

	// The ruling party: the first active party of t's identity with the source's ruling ideology; else,
	// when t has none, the first active one.
	if(auto const holder = con.identity_holder_of_nation(t); holder) {
		dcon::national_identity_id const own(holder);
		auto const first = con.national_identity.political_party_first[own];
		int32_t const count = first ? int32_t(con.national_identity.political_party_count[own]) : 0;
		auto const source_party = nation.ruling_party[src];
		auto const wanted = source_party ? con.political_party.ideology[source_party] : dcon::ideology_id{};
		dcon::political_party_id same, any;
		for(int32_t i = 0; i < count && !same; ++i) {
			auto const p = dcon::political_party_id::from_index(first.index() + i);
			if(!politics::political_party_is_active(s, t, p))
				continue;
			if(!any)
				any = p;
			if(wanted && con.political_party.ideology[p] == wanted)
				same = p;
		}
		if(same)
			nation.ruling_party[t] = same;
		else if(!nation.ruling_party[t] && any)
			nation.ruling_party[t] = any;
	}

	auto const identity = con.identity_holder_of_nation(t);
	if(identity) {
		auto const primary = con.national_identity.primary_culture[identity];
		nation.primary_culture[t] = primary;
		nation.religion[t] = con.national_identity.religion[identity];
		if(auto const group = con.cultural_union_of_of_identity(identity); group) {
			for(auto c : con.culture_group_membership_of_group(group)) {
				if(c != primary)
					nation.accepted_cultures.set(t, c, true);
			}
		}
		auto const gov = nation.government_type[t];
		uint32_t const gov_color = gov ? con.national_identity.government_color.get(identity, gov) : 0u;
		nation.color[t] = gov_color != 0 ? gov_color : con.national_identity.color[identity];
	}
	s.map_colors_dirty.store(1, std::memory_order_release);
}

void cleanup_dead_nations(sys::state& s) {
	auto& con = s.container;
	for(auto n : con.nation_range()) {
		if(!con.nation.marked_for_gc.get(n))
			continue;
		con.nation.marked_for_gc.set(n, false);
		if(con.province_ownership_of_nation(n).empty())
			cleanup_nation(s, n);
	}
	// Factions whose nation was removed go, from the last id down (a deletion moves the last row into
	// the freed place); the provinces they held are not handed back.
	if(s.rebel_factions_dirty) {
		s.rebel_factions_dirty = 0;
		for(uint32_t i = con.rebel_faction_size(); i-- > 0;) {
			auto const f = dcon::rebel_faction_id::from_index(int32_t(i));
			if(!con.rebel_faction_get_ruler(f))
				con.delete_rebel_faction(f);
		}
	}
}

} // namespace nations
