// Names of the province building types and technology categories, the flag variant of a nation or an
// identity, and moving the cores of one identity to another.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/state.hpp"
#include "gamerules/culture/research.hpp"

namespace economy {

namespace {

constexpr std::array<std::string_view, max_building_types> building_names = {"railroad", "fort", "naval_base", "bank",
	"university", "mine", "farmland", "urban_center"};
constexpr std::array<std::string_view, max_building_types> building_level_names = {"railroad_level", "fort_level",
	"naval_base_level", "bank_level", "university_level", "mine_level", "farmland_level", "urban_center_level"};

} // namespace

std::string_view province_building_type_get_name(province_building_type t) noexcept {
	auto const i = size_t(t);
	return i < building_names.size() ? building_names[i] : std::string_view("???");
}

std::string_view province_building_type_get_level_name(province_building_type t) noexcept {
	auto const i = size_t(t);
	return i < building_level_names.size() ? building_level_names[i] : std::string_view("???");
}

} // namespace economy

namespace culture {

namespace {

constexpr std::array<std::string_view, 9> category_names = {"army_tech", "navy_tech", "commerce_tech", "culture_tech",
	"industry_tech", "military_theory_tech", "population_tech", "diplomacy_tech", "flavor_tech"};

} // namespace

std::string_view get_tech_category_name(tech_category c) noexcept {
	auto const i = size_t(c);
	return i < category_names.size() ? category_names[i] : std::string_view("none");
}

uint8_t get_flag_type_of_nation(sys::state const& s, dcon::nation_id n) {
	auto const& c = s.container;
	auto const government = c.nation.government_type[n];
	if(!n || c.nation.owned_province_count[n] == 0 || !government)
		return 0;
	auto const identity = c.identity_holder_of_nation(n);
	auto const& overrides = c.national_identity.government_flag_type;
	if(identity && government.value <= overrides.key_count()) {
		uint8_t const v = overrides.get(identity, government);
		if(v > 0)
			return uint8_t(v - 1);
	}
	return c.government_type.flag[government];
}

uint8_t get_flag_type_of_identity(sys::state const& s, dcon::national_identity_id i) {
	return get_flag_type_of_nation(s, s.container.identity_holder.nation[i]);
}

void copy_identity_cores(sys::state& s, dcon::national_identity_id from, dcon::national_identity_id to) {
	auto& c = s.container;
	if(!from)
		return;
	if(to && to != from) {
		// Each new core of `to` stands for a core of `from` that goes, so the move never needs more rows
		// than it frees; when the free rows do not cover the new cores up front, each core of `from`
		// is deleted before its replacement is created, so nothing is left half moved.
		uint32_t needed = 0;
		for(auto core : c.core_of_identity(from)) {
			auto const p = c.core.province[core];
			if(p && !c.find_core(p, to))
				++needed;
		}
		if(c.core_size() + needed <= dcon::detail::core_kind::capacity) {
			for(size_t k = 0; k < c.core_of_identity(from).size(); ++k) {
				auto const p = c.core.province[c.core_of_identity(from)[k]];
				if(p && !c.find_core(p, to))
					(void)c.create_core_if_absent(p, to);
			}
		} else {
			while(!c.core_of_identity(from).empty()) {
				auto const core = c.core_of_identity(from).back();
				auto const p = c.core.province[core];
				c.delete_core(core);
				if(p && !c.find_core(p, to))
					(void)c.create_core_if_absent(p, to);
			}
		}
	}
	while(!c.core_of_identity(from).empty())
		c.delete_core(c.core_of_identity(from).back());
}

} // namespace culture
