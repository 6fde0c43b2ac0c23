// Choosing a map mode: the legends, the colours of the chosen mode, storing it and the upload.
#include "mapview/map_modes/map_modes.hpp"

#include <algorithm>
#include <cmath>

#include "core/colors.hpp"
#include "core/interface/interface_records.hpp"
#include "core/rng.hpp"
#include "core/state.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/map_modes/mode_colors.hpp"
#include "mapview/map_modes/mode_rules.hpp"
#include "mapview/province_colors.hpp"

namespace map {

namespace rules {

// A stored selection whose index lies at or past the province count is turned into the null
// province here. Callers then need a single null test before they index a province column with the
// result.
dcon::province_id selected_province(sys::state const& s) noexcept {
	auto const p = s.map_view.selected_province;
	return p && uint32_t(p.index()) < s.container.province_size() ? p : dcon::province_id{};
}
dcon::nation_id selected_owner(sys::state const& s) noexcept {
	auto const p = selected_province(s);
	return p ? s.container.province_ownership.nation[p] : dcon::nation_id{};
}
dcon::nation_id reference_nation(sys::state const& s) noexcept {
	auto const o = selected_owner(s);
	return o ? o : s.local_player_nation;
}

} // namespace rules

// Unpacks the colour to hue, saturation and value, shifts each by bits drawn for n, and packs it
// again. The fourth byte of the input is not read.
uint32_t color_with_jitter(sys::state const& s, uint32_t color, dcon::nation_id n) {
	float const r = float(color & 0xFF) / 255.0f;
	float const g = float((color >> 8) & 0xFF) / 255.0f;
	float const b = float((color >> 16) & 0xFF) / 255.0f;
	float const v = std::max({r, g, b});
	float const d = v - std::min({r, g, b});
	float const sat = v > 0.0f ? d / v : 0.0f;
	float hue = 0.0f;
	if(d > 0.0f) {
		// v is a copy of one channel, so the exact comparison finds the largest one. With r = 1, g
		// = 0 and b = 0.5, m is -0.5, becomes 5.5, and the hue is 330 degrees.
		if(v == r) {
			float const m = std::fmod((g - b) / d, 6.0f);
			hue = 60.0f * (m < 0.0f ? m + 6.0f : m);
		} else if(v == g) {
			hue = 60.0f * ((b - r) / d + 2.0f);
		} else {
			hue = 60.0f * ((r - g) / d + 4.0f);
		}
	}
	// The nation's index is both counters of the draw, so the shift is tied to the nation and not
	// to the order in which nations are coloured.
	uint32_t const counter = uint32_t(n.index());
	auto const bits = rng::random128_with_counter(s, counter, counter);
	uint64_t const low = bits.first;
	uint64_t const high = bits.second;
	// Five bits give 0 to 31, so the hue moves by -15.5 to +15.5 degrees.
	float h = hue + float(high & 0x1F) - 15.5f;
	h = std::fmod(h, 360.0f);
	// fmod keeps the sign, so a hue below 0 is wrapped up by 360.
	if(h < 0.0f)
		h += 360.0f;
	// Adding 360 to a tiny negative hue can round to exactly 360, which is brought back to 0 to
	// keep h in [0, 360).
	if(h >= 360.0f)
		h = 0.0f;
	// Eight bits become a shift between -0.1 and +0.1. The clamp matters at the ends: a saturation
	// of 0.95 shifted by 0.1 stays at 1.
	float const s2 = std::clamp(sat + float((high >> 8) & 0xFF) / 255.0f * 0.2f - 0.1f, 0.0f, 1.0f);
	float const v2 = std::clamp(v + float((low >> 4) & 0xFF) / 255.0f * 0.2f - 0.1f, 0.0f, 1.0f);
	return hsv_to_packed_color(h, s2, v2);
}

using namespace rules;

bool fill_province_colors(sys::state& s, uint8_t m, std::vector<uint32_t>& colors) {
	// Tested before the list is touched and before the cast to mode, so a refused number leaves
	// the caller's colours as they were.
	if(m < 2 || m > last_mode)
		return false;
	uint32_t const width = province_colors::layer_width(s.container.province_size());
	// Rules may skip provinces, and those keep the zero written here in one or both layers.
	colors.assign(size_t(width) * 2, 0u);
	layers const out{colors.data(), width};
	switch(mode(m)) {
	case mode::terrain:
		break;
	case mode::political:
		political(s, out);
		break;
	case mode::rebels:
		rebels(s, out);
		break;
	case mode::diplomatic:
		diplomatic(s, out);
		break;
	case mode::region:
		region(s, out);
		break;
	case mode::infrastructure:
		infrastructure(s, out);
		break;
	case mode::colonial:
		colonial(s, out);
		break;
	case mode::recruitment:
		recruitment(s, out);
		break;
	case mode::national_focus:
		national_focus(s, out);
		break;
	case mode::rgo_output:
		rgo_output(s, out);
		break;
	case mode::population_density:
		population_density(s, out);
		break;
	case mode::culture:
		culture(s, out);
		break;
	case mode::sphere:
		sphere(s, out);
		break;
	case mode::party_loyalty:
		party_loyalty(s, out);
		break;
	case mode::rank:
		rank(s, out);
		break;
	case mode::migration:
		migration(s, out);
		break;
	case mode::civilization_level:
		civilization_level(s, out);
		break;
	case mode::naval:
		naval_bases(s, out);
		break;
	case mode::religion:
		religion(s, out);
		break;
	case mode::fort:
		forts(s, out);
		break;
	case mode::ideology:
		ideology(s, out);
		break;
	// These modes share one rule, which receives m to tell them apart.
	case mode::administration:
	case mode::supply:
	case mode::relations:
	case mode::crisis:
	case mode::consciousness:
	case mode::militancy:
	case mode::literacy:
		bounded_ratio(s, m, out);
		break;
	case mode::income:
	case mode::life_needs:
	case mode::everyday_needs:
	case mode::luxury_needs:
	case mode::officers:
	case mode::life_rating:
	case mode::mobilization:
		continent_relative(s, m, out);
		break;
	case mode::employment:
		employment(s, out);
		break;
	case mode::factories:
		factories(s, out);
		break;
	case mode::issues:
		issues(s, out);
		break;
	case mode::population_change:
		population_change(s, out);
		break;
	case mode::players:
		players(s, out);
		break;
	case mode::factory_workers:
		factory_workers(s, out);
		break;
	case mode::crime:
		crime(s, out);
		break;
	case mode::rally_points:
		rally_points(s, out);
		break;
	case mode::pop_types:
		pop_types(s, out);
		break;
	case mode::state_select:
		state_select(s, out);
		break;
	}
	return true;
}

bool refill_map_mode(sys::state& s, uint8_t m, std::vector<uint32_t>& colors) {
	auto& view = s.map_view;
	// The handler runs before m is checked and before the new mode is stored, so during the call
	// the view still holds the previous mode.
	if(view.open_legends)
		view.open_legends(s, m);
	if(m == uint8_t(mode::terrain)) {
		view.active_map_mode = mode::terrain;
		// False here means that there is nothing to upload, although the mode was stored.
		return false;
	}
	if(!fill_province_colors(s, m, colors))
		return false;
	// Stored after the fill has succeeded, so a refused mode leaves the previous one active.
	view.active_map_mode = mode(m);
	return true;
}

void set_map_mode(sys::state& s, uint8_t m) {
	auto& view = s.map_view;
	// Colours a frame left for after its hold are older than these.
	drop_pending_province_colors(view.map_data);
	std::vector<uint32_t> colors;
	// The refill stands first in the condition because it also stores the mode, which must happen
	// even when no texture exists yet.
	if(refill_map_mode(s, m, colors) && view.map_data.province_color_texture != 0)
		upload_province_texture(view.map_data.province_color_texture, colors.data(), colors.size(), 2);
}

} // namespace map
