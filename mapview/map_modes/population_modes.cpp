// Population composition map modes: culture, religion, ideology, issues, pop types and party loyalty.
#include <algorithm>
#include <vector>

#include "mapview/map_modes/mode_colors.hpp"
#include "mapview/map_modes/mode_rules.hpp"
#include "queries/demographics.hpp"

namespace map::rules {

namespace {

// The largest and the second group of a province by share, walking the groups in id order: a
// greater share takes the top (the old top moves to second), else a greater share than the second's
// takes the second; equal shares and shares that are not numbers never replace.
struct top_two {
	int32_t top = -1;
	float top_share = 0.0f;
	int32_t second = -1;
	float second_share = 0.0f;

	void offer(int32_t group, float share) noexcept {
		if(share > top_share) {
			second = top;
			second_share = top_share;
			top = group;
			top_share = share;
		} else if(share > second_share) {
			second = group;
			second_share = share;
		}
	}
};

float province_total(sys::state const& s, dcon::province_id p) noexcept {
	return keyed(s.container.province.demographics, p, demographics::key(demographics::total));
}

// The top two of every province over the groups of one kind, by id value. The walk goes group by
// group over the provinces' column of that group (each column is contiguous), which offers every
// province its groups in ascending order as a walk province by province would. A group the
// demographics do not hold has a share of 0, which never replaces, so it is skipped.
template<typename id_type>
void demographic_top_two(sys::state const& s, uint32_t count, std::vector<top_two>& out, std::vector<float>& totals) {
	auto const& c = s.container;
	auto const& d = c.province.demographics;
	uint32_t const provinces = c.province_size();
	out.assign(size_t(provinces) + 1, top_two{});
	totals.assign(size_t(provinces) + 1, 0.0f);
	for(auto p : c.province_range())
		totals[p.value] = province_total(s, p);
	for(uint32_t i = 0; i < count; ++i) {
		auto const key = demographics::to_key(s, id_type::from_index(int32_t(i)));
		if(key.value == 0 || key.value > d.key_count())
			continue;
		float const* const values = d.values(key.value);
		for(uint32_t v = 1; v <= provinces; ++v)
			out[v].offer(int32_t(i), values[v] / totals[v]);
	}
}

// Culture and religion: the top's colour, striped with the second's when it holds at least 35%.
template<typename id_type, typename color_of>
void majority(sys::state const& s, layers const& out, uint32_t count, color_of&& color) {
	std::vector<top_two> tops;
	std::vector<float> totals;
	demographic_top_two<id_type>(s, count, tops, totals);
	for(auto p : s.container.province_range()) {
		auto const& t = tops[p.value];
		uint32_t const primary = t.top >= 0 ? color(t.top) : 0u;
		out.primary(p, primary);
		out.secondary(p, t.second >= 0 && double(t.second_share) >= 0.35 ? color(t.second) : primary);
	}
}

// Ideology, issues and pop types: striped when the second comes within three quarters of the top,
// light grey when there is no second to stripe with.
void close_second(layers const& out, dcon::province_id p, top_two const& t, uint32_t primary, uint32_t second_color) {
	out.primary(p, primary);
	if(t.second_share >= 0.75f * t.top_share)
		out.secondary(p, t.second >= 0 ? second_color : light_grey_opaque);
	else
		out.secondary(p, primary);
}

// With a selected province: how much of each province belongs to group g, from g's colour to grey.
template<typename share_of>
void share_blend(sys::state const& s, layers const& out, uint32_t k, share_of&& share) {
	uint32_t const q = contrast_grey(k);
	for(auto p : s.container.province_range())
		out.both(p, lerp_packed_color(share(p), k, q));
}

// The mean of a pop-level support value over the province's pops, each pop once; 0 / 0 without pops.
float mean_pop_support(sys::state const& s, dcon::province_id p, dcon::pop_demographic_key_key key) noexcept {
	auto const& c = s.container;
	float sum = 0.0f;
	float count = 0.0f;
	for(auto pop : c.pop_location_of_province(p)) {
		sum += keyed(c.pop.demographics, pop, key);
		count += 1.0f;
	}
	return sum / count;
}

float share_in(sys::state const& s, dcon::province_id p, dcon::demographic_key_key key) noexcept {
	return keyed(s.container.province.demographics, p, key) / province_total(s, p);
}

} // namespace

void culture(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	if(auto const sel = selected_province(s)) {
		auto const g = c.province.dominant_culture[sel];
		if(!g || uint32_t(g.index()) >= c.culture_size())
			return;
		share_blend(s, out, c.culture.color[g], [&](dcon::province_id p) { return share_in(s, p, demographics::to_key(s, g)); });
		return;
	}
	majority<dcon::culture_id>(s, out, c.culture_size(), [&](int32_t i) { return c.culture.color[dcon::culture_id::from_index(i)]; });
}

void religion(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	if(auto const sel = selected_province(s)) {
		auto const g = c.province.dominant_religion[sel];
		if(!g || uint32_t(g.index()) >= c.religion_size())
			return;
		share_blend(s, out, c.religion.color[g], [&](dcon::province_id p) { return share_in(s, p, demographics::to_key(s, g)); });
		return;
	}
	majority<dcon::religion_id>(s, out, c.religion_size(), [&](int32_t i) { return c.religion.color[dcon::religion_id::from_index(i)]; });
}

void ideology(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	if(auto const sel = selected_province(s)) {
		auto const g = c.province.dominant_ideology[sel];
		if(!g || uint32_t(g.index()) >= c.ideology_size())
			return;
		auto const key = demographics::pop_key(s, g);
		share_blend(s, out, c.ideology.color[g], [&](dcon::province_id p) { return mean_pop_support(s, p, key); });
		return;
	}
	std::vector<top_two> tops;
	std::vector<float> totals;
	demographic_top_two<dcon::ideology_id>(s, c.ideology_size(), tops, totals);
	for(auto p : c.province_range()) {
		auto const& t = tops[p.value];
		auto const color = [&](int32_t i) { return c.ideology.color[dcon::ideology_id::from_index(i)]; };
		close_second(out, p, t, t.top >= 0 ? color(t.top) : 0u, t.second >= 0 ? color(t.second) : 0u);
	}
}

void issues(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	if(auto const sel = selected_province(s)) {
		auto const g = c.province.dominant_issue_option[sel];
		if(!g || uint32_t(g.index()) >= c.issue_option_size())
			return;
		auto const key = demographics::pop_key(s, g);
		share_blend(s, out, ui::id_color(g.value), [&](dcon::province_id p) { return mean_pop_support(s, p, key); });
		return;
	}
	std::vector<top_two> tops;
	std::vector<float> totals;
	demographic_top_two<dcon::issue_option_id>(s, c.issue_option_size(), tops, totals);
	for(auto p : c.province_range()) {
		auto const& t = tops[p.value];
		// Group i is issue option id i + 1; no top is id 0's colour.
		close_second(out, p, t, ui::id_color(uint16_t(t.top + 1)), ui::id_color(uint16_t(t.second + 1)));
	}
}

void pop_types(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	uint32_t const types = c.pop_type_size();
	if(auto const sel = selected_province(s)) {
		dcon::pop_type_id g;
		for(uint32_t i = types; i-- > 0;) {
			auto const t = dcon::pop_type_id::from_index(int32_t(i));
			if(keyed(c.province.demographics, sel, demographics::to_key(s, t)) > 0.0f) {
				g = t;
				break;
			}
		}
		if(!g)
			return;
		share_blend(s, out, c.pop_type.color[g], [&](dcon::province_id p) { return share_in(s, p, demographics::to_key(s, g)); });
		return;
	}
	std::vector<float> sizes(types, 0.0f);
	for(auto p : c.province_range()) {
		std::fill(sizes.begin(), sizes.end(), 0.0f);
		for(auto pop : c.pop_location_of_province(p)) {
			auto const t = c.pop.poptype[pop];
			if(t && uint32_t(t.index()) < types)
				sizes[size_t(t.index())] += c.pop.size[pop];
		}
		float const total = province_total(s, p);
		top_two t;
		for(uint32_t i = 0; i < types; ++i)
			t.offer(int32_t(i), sizes[i] / total);
		auto const color = [&](int32_t i) { return c.pop_type.color[dcon::pop_type_id::from_index(i)]; };
		close_second(out, p, t, t.top >= 0 ? color(t.top) : 0u, t.second >= 0 ? color(t.second) : 0u);
	}
}

void party_loyalty(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	struct entry {
		float loyalty;
		uint32_t color;
	};
	std::vector<entry> loyal;
	for(auto p : c.province_range()) {
		loyal.clear();
		for(auto i : c.ideology_range()) {
			float const l = keyed(c.province.party_loyalty, p, i);
			if(l > 0.0f)
				loyal.push_back(entry{l, c.ideology.color[i]});
		}
		// Largest first; equal loyalties keep ideology order (no value here is a NaN: those fail "> 0").
		std::stable_sort(loyal.begin(), loyal.end(), [](entry const& a, entry const& b) { return a.loyalty > b.loyalty; });
		if(loyal.empty()) {
			out.both(p, white);
		} else if(loyal.size() == 1) {
			out.both(p, loyal[0].color);
		} else {
			out.primary(p, loyal[0].color);
			bool const close = double(loyal[1].loyalty) >= 0.75 * double(loyal[0].loyalty);
			out.secondary(p, close ? loyal[1].color : loyal[0].color);
		}
	}
}

} // namespace map::rules
