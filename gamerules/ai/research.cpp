// What the computer players research: the technologies' fixed attractiveness and the monthly choice.
#include "gamerules/ai/research.hpp"

#include "core/rng.hpp"
#include "gamerules/culture/research.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/sort_keys.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ai {

namespace {

// Weight of a technology modifier on research points.
inline constexpr float research_points_weight = 6.0f;
// Weight of a modifier on tax efficiency or pop growth.
inline constexpr float tax_and_growth_weight = 5.0f;
// Weight of a modifier on national focuses or colonial life rating.
inline constexpr float focus_and_colonial_weight = 4.0f;
// Weight of a modifier on education efficiency.
inline constexpr float education_weight = 3.0f;
// Weight of a modifier on factory input or output.
inline constexpr float factory_goods_weight = 2.0f;
// Weight of a modifier on factory throughput or RGO output.
inline constexpr float throughput_weight = 1.2f;
// Base weight of an army technology ...
inline constexpr float army_tech_weight = 3000.0f;
// ... and of every other technology.
inline constexpr float other_tech_weight = 1000.0f;
// A technology that raises the naval base weighs this many times as much ...
inline constexpr float naval_base_tech_scale = 4.5f;
// ... other navy technologies this share.
inline constexpr float navy_tech_scale = 0.9f;
// A threatened nation weighs army technologies this many times as much.
inline constexpr float threatened_army_tech_scale = 2.0f;

culture::tech_category category_of(sys::state const& ws, dcon::technology_id t) noexcept {
	auto const folder = ws.container.technology.folder_index[t];
	auto const& folders = ws.culture_definitions.tech_folders;
	return folder < folders.size() ? folders[folder].category : culture::tech_category::none_of_them;
}

// The factor a national value of a technology's modifier brings to its attractiveness (1: none).
float value_factor(uint8_t code) noexcept {
	using nv = sys::national_mod_offsets;
	switch(nv(code)) {
	case nv::research_points:
	case nv::research_points_modifier:
		return research_points_weight;
	case nv::tax_efficiency:
	case nv::pop_growth:
		return tax_and_growth_weight;
	case nv::max_national_focus:
	case nv::colonial_life_rating:
		return focus_and_colonial_weight;
	case nv::education_efficiency_modifier:
	case nv::education_efficiency:
		return education_weight;
	case nv::factory_input:
	case nv::factory_output:
		return factory_goods_weight;
	case nv::factory_throughput:
	case nv::rgo_output:
		return throughput_weight;
	default:
		return 1.0f;
	}
}

} // namespace

void compute_technology_weights(sys::state& ws) {
	auto& con = ws.container;
	auto const naval_base =
		dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
	for(auto t : con.technology_range()) {
		auto const category = category_of(ws, t);
		float w = category == culture::tech_category::army ? army_tech_weight : other_tech_weight;
		if(con.technology.increase_building.get(t, naval_base))
			w = w * naval_base_tech_scale;
		else if(category == culture::tech_category::navy)
			w = w * navy_tech_scale;
		if(auto const m = con.technology.modifier[t]) {
			auto const& values = con.modifier.national_values[m];
			for(uint32_t i = 0; i < sys::modifier_definition_size; ++i)
				w = w * value_factor(values.offsets[i]);
		}
		con.technology.ai_weight[t] = w;
	}
}

void update_research(sys::state& ws, uint32_t nation_index) {
	auto& con = ws.container;
	auto const n = dcon::nation_id::from_index(int32_t(nation_index));
	if(!con.nation_is_valid(n))
		return;
	if(con.nation.is_player_controlled.get(n) || con.nation.current_research[n] ||
		!con.nation.is_civilized.get(n) || con.nation.owned_province_count[n] == 0)
		return;

	int32_t const year = ws.current_date.to_ymd(ws.start_date).year;
	bool const threatened = con.nation.ai_is_threatened.get(n);
	uint64_t const draw = rng::random64(ws, uint32_t(n.index()));

	// The best candidate by score, then by the larger (t - 1) XOR draw: the first of the sorted list.
	dcon::technology_id best;
	float best_score = 0.0f;
	uint64_t best_tie = 0;
	for(auto t : con.technology_range()) {
		if(con.nation.active_technologies.get(n, t) || con.technology.year[t] > year)
			continue;
		bool const first_of_folder =
			t.index() == 0 || con.technology.folder_index[dcon::technology_id::from_index(t.index() - 1)] !=
				con.technology.folder_index[t];
		if(!first_of_folder && !con.nation.active_technologies.get(n, dcon::technology_id::from_index(t.index() - 1)))
			continue;
		float weight = con.technology.ai_weight[t];
		if(threatened && category_of(ws, t) == culture::tech_category::army)
			weight = weight * threatened_army_tech_scale;
		float const score =
			sorting::nan_lowest(weight / std::max(1.0f, culture::effective_technology_cost(ws, year, n, t)));
		uint64_t const tie = uint64_t(t.index()) ^ draw;
		if(!best || score > best_score || (score == best_score && tie > best_tie)) {
			best = t;
			best_score = score;
			best_tie = tie;
		}
	}
	if(best)
		con.nation.current_research[n] = best;
}

} // namespace ai
