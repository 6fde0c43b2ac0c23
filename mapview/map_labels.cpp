// Map label blocks, their texts and the rebuild of all map labels.
#include "mapview/map_labels.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/interface/interface_records.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "mapview/label_meshes.hpp"
#include "queries/province_kinds.hpp"
#include "text/fonts.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"
#include "text/shaping.hpp"
#include "text/substitutions.hpp"

namespace map {

namespace {

// Region ids are held in uint16_t here, so a table with this many entries can be indexed by one
// without a range check.
constexpr size_t region_count = 65536;

// p must be one of the two ends: when it is not in slot 0, slot 0 is returned without a look at
// slot 1.
dcon::province_id other_end(sys::state const& s, dcon::province_adjacency_id j, dcon::province_id p) noexcept {
	auto const first = s.container.province_adjacency_get_connected_provinces(j, 0);
	return first == p ? s.container.province_adjacency_get_connected_provinces(j, 1) : first;
}

// The top overlord of every nation, by nation index.
std::vector<dcon::nation_id> top_overlords(sys::state const& s) {
	// Climbing once per nation up front spares make_label_region_graph two climbs for each
	// adjacency it looks at.
	std::vector<dcon::nation_id> top(s.container.nation_size());
	for(auto n : s.container.nation_range())
		top[size_t(n.index())] = top_overlord(s, n);
	return top;
}

// An unowned province yields the null id, so two unowned neighbours compare as equal and end up in
// one block.
dcon::nation_id top_of(std::vector<dcon::nation_id> const& top, dcon::nation_id n) noexcept {
	return n && size_t(n.index()) < top.size() ? top[size_t(n.index())] : dcon::nation_id{};
}

// "o ... a" becomes "o ... o" and "a ... o" becomes "a ... a" in a locale whose adjectives agree.
void agree_in_gender(sys::state const& s, std::string& text) {
	auto const l = s.font_collection.current_locale;
	if(!l || !s.container.locale_is_valid(l) || s.container.locale.grammatical_gender_mode[l] != 1)
		return;
	size_t const space = text.find(' ');
	// An empty text leaves here too, since find gives npos for it; text.back() below needs at
	// least one character.
	if(space == std::string::npos || space == 0)
		return;
	// Only the letter before the first space and the last letter of the whole text are compared.
	// "Africa italiano" has 'a' before the space and 'o' at the end, so it becomes "Africa
	// italiana".
	char const before = text[space - 1];
	char& last = text.back();
	if(before == 'o' && last == 'a')
		last = 'o';
	else if(before == 'a' && last == 'o')
		last = 'a';
}

// The text of a block away from the capital.
std::string detached_text(sys::state const& s, label_group const& g, region_set const& regions, std::string const& name) {
	auto const& c = s.container;
	auto const owner = g.owner;
	auto const anchor = g.anchor;
	text::substitution_map values;
	values.add(text::variable::adj, text::get_adjective(s, owner));
	values.add(text::variable::country, std::string_view(name));
	values.add(text::variable::province, anchor);
	auto const state = c.province.state_membership[anchor];
	std::string const state_name = state ? text::get_state_name(s, state) : std::string();
	values.add(text::variable::state, std::string_view(state_name));
	auto const continent = c.province.continent[anchor];
	values.add(text::variable::continentname, continent ? c.modifier.name[continent] : dcon::text_key{});

	// The fallback, kept when no rule below picks another key.
	std::string_view key = "map_label_adj_continent";
	label_statistics stats;
	gather_label_statistics(s, regions, anchor, stats);
	// values is handed a view of this string, so it is declared outside the loop to last until the
	// text is resolved at the end.
	std::string tag_name;
	// The block holds its anchor, so total is at least 1; past this test it is at least 3 and can
	// be divided by.
	if(stats.total <= 2) {
		key = "map_label_adj_province";
	} else {
		auto const own = c.identity_holder_of_nation(owner);
		// Stays null when the owner has no primary culture, the culture no group or the group no
		// union identity; the test in the loop then skips it.
		dcon::national_identity_id own_union;
		if(auto const culture = c.nation.primary_culture[owner])
			if(auto const group = c.culture_group_membership.group[culture])
				own_union = c.cultural_union_of.identity[group];
		auto const capital = c.nation.capital[owner];
		bool claimed = false;
		// Identities come in the order they were first counted, and a later one can replace the
		// key an earlier one set.
		for(auto const& [identity, count] : stats.core_counts) {
			// At least three quarters of the provinces must hold the core: 3 of 4 passes with
			// 0.75, 2 of 3 fails with 0.67.
			if(!(float(count) / float(stats.total) >= 0.75f))
				continue;
			// An identity without a text in this locale is passed over before it can count as a
			// claim.
			auto const identity_name = c.national_identity.name[identity];
			if(!identity_name || !text::is_localised(s, identity_name))
				continue;
			if(identity == own || (own_union && identity == own_union)) {
				if(capital && c.province.continent[capital] == continent) {
					glm::vec2 const from = c.province.mid_point[capital];
					glm::vec2 const to = c.province.mid_point[anchor];
					// The 45 degrees turn each direction into a plain quarter of the circle. An
					// anchor straight to the right of the capital gives 0 + 45 = 45, east; one
					// with a smaller y gives 90 + 45 = 135, south; one to the left gives 225,
					// west.
					float angle = std::atan2(from.y - to.y, to.x - from.x) * 57.29578f + 45.0f;
					angle = std::fmod(angle, 360.0f);
					// fmod keeps the sign, so a larger y gives -90 + 45 = -45, which becomes 315
					// and falls in the north quarter.
					if(angle < 0.0f)
						angle += 360.0f;
					key = "map_label_adj_state";
					if(angle >= 0.0f && angle < 90.0f)
						key = "map_label_east_country";
					else if(angle >= 90.0f && angle < 180.0f)
						key = "map_label_south_country";
					else if(angle >= 180.0f && angle < 270.0f)
						key = "map_label_west_country";
					else if(angle >= 270.0f && angle < 360.0f)
						key = "map_label_north_country";
					break;
				}
				// The owner's own core away from the capital's continent leaves the key as it is,
				// but still keeps the state text below from being chosen.
				claimed = true;
			} else {
				// The first claim names the block. After that, an identity takes over only if it
				// is not that of a cultural union.
				if(!claimed || !c.cultural_union_of_of_identity(identity)) {
					tag_name = expand_acronym(s, text::key_to_plain_string(s, identity_name));
					values.add(text::variable::tag, std::string_view(tag_name));
					key = "map_label_adj_tag";
				}
				claimed = true;
			}
		}
		// Without a claim, half the block in the anchor's state is enough: 3 of 6 provinces gives
		// 0.5 and passes.
		if(!claimed && float(stats.same_state) / float(stats.total) >= 0.5f)
			key = "map_label_adj_state";
	}
	// A game folder without the label texts: the nation's own name, not the key's.
	if(!text::is_localised(s, s.find_key(key)))
		return name;
	return text::resolve_key_name_string(s, key, values);
}

// The key's text, or nothing when the locale has none (its key name would never be part of a name).
std::string localised_or_empty(sys::state const& s, std::string_view key) {
	return text::is_localised(s, s.find_key(key)) ? text::key_name_to_plain_string(s, key) : std::string();
}

} // namespace

dcon::nation_id top_overlord(sys::state const& s, dcon::nation_id n) noexcept {
	auto const& c = s.container;
	// The step count bounds the climb on a looping chain. With two nations ruling each other and a
	// nation_size of 2, each start takes two steps and ends on itself.
	for(uint32_t steps = c.nation_size(); steps > 0 && n && c.nation_is_valid(n); --steps) {
		// A missing, invalid or landless overlord ends the climb at n, so the result is the last
		// nation reached before it.
		auto const r = c.overlord.ruler[n];
		if(!r || !c.nation_is_valid(r) || c.nation.owned_province_count[r] == 0)
			return n;
		n = r;
	}
	return n;
}

std::string expand_acronym(sys::state const& s, std::string_view name) {
	std::string result(name);
	auto const prefix = localised_or_empty(s, "map_remove_prefix");
	// An empty prefix matches every name, but then erases zero characters, so it needs no test of
	// its own.
	if(result.starts_with(prefix))
		result.erase(0, prefix.size());
	auto const acronym = localised_or_empty(s, "map_expand_acronym");
	// Here the empty test matters: an empty acronym would match every name and put the expansion
	// in front of it. The prefix is taken off first so that the acronym is looked for at the new
	// front.
	if(!acronym.empty() && result.starts_with(acronym)) {
		result.erase(0, acronym.size());
		result.insert(0, localised_or_empty(s, "map_expand_acronym_to"));
	}
	return result;
}

label_region_graph make_label_region_graph(sys::state const& s) {
	auto const& c = s.container;
	auto const top = top_overlords(s);
	// Every (region of p, region of q) link as one number, sorted and without repeats: the ordered
	// sets of regions by region, laid out one after another.
	std::vector<uint32_t> pairs;
	for(auto p : c.province_range()) {
		uint32_t const from = c.province.connected_region_id[p];
		auto const owner = top_of(top, c.province_ownership.nation[p]);
		for(auto j : c.province_adjacency_of_connected_provinces(p)) {
			// An adjacency between two land provinces is met from both ends, which gives the link
			// in both directions. Only q has to be land, so a region is entered only through a
			// land province.
			auto const q = other_end(s, j, p);
			if(!q || !provinces::is_land(s, q))
				continue;
			if(top_of(top, c.province_ownership.nation[q]) != owner)
				continue;
			// The source region sits in the high half, so sorting orders by source and then by
			// target. Regions 2 and 5 give 2 * 65536 + 5 = 131077. A region can also link to
			// itself; the search skips it as visited.
			pairs.push_back((from << 16) | uint32_t(c.province.connected_region_id[q]));
		}
	}
	std::sort(pairs.begin(), pairs.end());
	// unique drops only neighbouring repeats, so the sort has to come first.
	pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
	label_region_graph g;
	g.firsts.assign(region_count + 1, 0);
	g.links.reserve(pairs.size());
	for(auto v : pairs) {
		// Each count goes one place past its region, so the running sum below turns counts into
		// start offsets. Links (0,3), (0,7), (2,1) give firsts 0, 2, 2, 3: region 1 has the empty
		// range from 2 to 2.
		++g.firsts[(v >> 16) + 1];
		g.links.push_back(uint16_t(v & 0xFFFF));
	}
	for(size_t r = 0; r < region_count; ++r)
		g.firsts[r + 1] += g.firsts[r];
	return g;
}

std::vector<label_group> find_label_groups(sys::state const& s) {
	auto const& c = s.container;
	auto const graph = make_label_region_graph(s);
	std::vector<uint8_t> visited(region_count, 0);
	std::vector<label_group> groups;
	uint32_t const land = provinces::land_province_count(s);
	// Land provinces are tried in ascending order, so the first one met in an unvisited region is
	// the lowest of its block and becomes the anchor.
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		uint16_t const region = c.province.connected_region_id[p];
		if(visited[region])
			continue;
		visited[region] = 1;
		label_group g;
		g.anchor = p;
		g.owner = top_overlord(s, c.province_ownership.nation[p]);
		g.regions.push_back(region);
		// The region list is its own queue. It grows while it is walked, so it is read by index;
		// iterators would be invalidated by push_back.
		for(size_t next = 0; next < g.regions.size(); ++next) {
			for(auto r : graph.neighbours(g.regions[next])) {
				if(!visited[r]) {
					// Marked when queued, not when expanded, so a region reached from two sides is
					// listed once.
					visited[r] = 1;
					g.regions.push_back(r);
				}
			}
		}
		groups.push_back(std::move(g));
	}
	return groups;
}

// Adds to what out already holds, so the caller passes a fresh one. It scans all land provinces on
// each call.
void gather_label_statistics(sys::state const& s, region_set const& regions, dcon::province_id anchor, label_statistics& out) {
	auto const& c = s.container;
	auto const anchor_state = c.province.state_membership[anchor];
	uint32_t const land = provinces::land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		if(!regions.contains(c.province.connected_region_id[p]))
			continue;
		++out.total;
		if(c.province.state_membership[p] == anchor_state)
			++out.same_state;
		// A province with cores of several identities counts for each of them, so the counts can
		// add up to more than total.
		for(auto core : c.core_of_province(p)) {
			auto const identity = c.core.identity[core];
			auto it = std::find_if(out.core_counts.begin(), out.core_counts.end(), [&](auto const& e) { return e.first == identity; });
			if(it == out.core_counts.end())
				out.core_counts.emplace_back(identity, 1u);
			else
				++it->second;
		}
	}
}

std::string label_text(sys::state const& s, label_group const& g, region_set const& regions) {
	auto const& c = s.container;
	auto const owner = g.owner;
	// Blocks of unowned land have a null owner and stop here without a label.
	if(!owner || !c.nation_is_valid(owner) || c.nation.owned_province_count[owner] == 0)
		return std::string();
	std::string const name = expand_acronym(s, text::key_to_plain_string(s, text::get_name(s, owner)));
	auto const capital = c.nation.capital[owner];
	std::string text = capital && regions.contains(c.province.connected_region_id[capital]) ? name
		: detached_text(s, g, regions, name);
	agree_in_gender(s, text);
	return text;
}

namespace {

// The province ids of every block, ascending: the provinces (land and sea) whose region is the block's.
std::vector<std::vector<uint16_t>> block_provinces(sys::state const& s, std::vector<label_group> const& groups) {
	// -1 marks regions in no block, so their provinces go into no list.
	std::vector<int32_t> block_of_region(region_count, -1);
	for(size_t i = 0; i < groups.size(); ++i)
		for(auto r : groups[i].regions)
			block_of_region[r] = int32_t(i);
	std::vector<std::vector<uint16_t>> out(groups.size());
	auto const& c = s.container;
	// Walking the provinces in id order keeps each list ascending, so comparing two lists as
	// vectors compares them as sets.
	for(auto p : c.province_range())
		if(int32_t const b = block_of_region[c.province.connected_region_id[p]]; b >= 0)
			out[size_t(b)].push_back(uint16_t(p.value));
	return out;
}

} // namespace

// One label as the last rebuild made it: a placement depends only on the block's provinces, its text
// and what the cache records as a whole (font, locale, mode, map size), so an equal block keeps its line.
struct label_cache {
	struct entry {
		dcon::nation_id owner;
		std::vector<uint16_t> provinces;
		std::string text;
		// Empty for a block that got no label. That result is kept as well, so an unchanged block
		// is not tried again.
		std::optional<text_line> line;
	};
	void const* font = nullptr;
	dcon::locale_id locale;
	uint8_t mode = 0;
	uint32_t size_x = 0;
	uint32_t size_y = 0;
	std::vector<entry> entries; // in block order
	std::vector<int32_t> entry_by_anchor; // by anchor province index; -1 for none
};

void collect_map_labels(sys::state& s, display_data& d) {
	auto& font = text::get_font(s, text::font_kind::map);
	auto fresh = std::make_shared<label_cache>();
	fresh->font = font.hb_font;
	fresh->locale = s.font_collection.current_locale;
	fresh->mode = s.user_settings.map_label;
	fresh->size_x = s.world_map.size_x;
	fresh->size_y = s.world_map.size_y;
	// old and the kept pointers below point into the cache that d still owns, so d may take the
	// new cache only after the loop.
	auto const* old = d.map_label_cache.get();
	if(old && (old->font != fresh->font || old->locale != fresh->locale || old->mode != fresh->mode || old->size_x != fresh->size_x
		|| old->size_y != fresh->size_y))
		old = nullptr;

	std::vector<text_line> lines;
	// Without a map font no label is made, and the empty results are still stored below, replacing
	// the previous lines.
	if(font.hb_font) {
		auto const groups = find_label_groups(s);
		auto provinces = block_provinces(s, groups);
		fresh->entries.reserve(groups.size());
		fresh->entry_by_anchor.assign(s.container.province_size(), -1);
		// One set serves all blocks: each adds its regions before its text is made and removes
		// them after placement.
		region_set regions;
		for(size_t i = 0; i < groups.size(); ++i) {
			auto const& g = groups[i];
			regions.add(g.regions);
			// The text is cut before it is stored, so the comparison with the old entry is between
			// cut texts. label_text needs the block's regions to be in the set already.
			label_cache::entry e{g.owner, std::move(provinces[i]), cut_label_text(label_text(s, g, regions), font), std::nullopt};
			label_cache::entry const* kept = nullptr;
			// The old table may be shorter than the present number of provinces, so the anchor is
			// checked against its size.
			if(old && size_t(g.anchor.index()) < old->entry_by_anchor.size())
				if(int32_t const k = old->entry_by_anchor[size_t(g.anchor.index())]; k >= 0) {
					auto const& o = old->entries[size_t(k)];
					if(o.owner == e.owner && o.text == e.text && o.provinces == e.provinces)
						kept = &o;
				}
			if(kept) {
				// Copied, as the old cache is read through a const pointer. An entry without a
				// line passes that on too.
				e.line = kept->line;
			} else if(!e.text.empty()) {
				text::glyph_run glyphs;
				text::shape_bidi_runs(font, s, text::font_kind::map, glyphs, e.text);
				float const width = text::glyph_run_width(glyphs, 0, glyphs.size(), 1.0f);
				// A text that shapes to no width, or to one that is not finite, is not placed.
				if(width > 0.0f && std::isfinite(width))
					e.line = place_label(s, s.world_map, std::move(glyphs), width, regions, fresh->mode);
			}
			// Left in, these regions would count as part of the next block and spoil its capital
			// test and statistics.
			regions.remove(g.regions);
			if(e.line)
				lines.push_back(*e.line);
			// Taken before the push, so the size is the index the entry is about to get.
			fresh->entry_by_anchor[size_t(g.anchor.index())] = int32_t(fresh->entries.size());
			fresh->entries.push_back(std::move(e));
		}
	}
	d.map_label_cache = std::move(fresh);
	keep_map_label_lines(d, s, std::move(lines));
}

void update_map_labels(sys::state& s, display_data& d) {
	collect_map_labels(s, d);
	make_map_label_list(d, s);
}

void rebuild_all_map_labels(sys::state& s, display_data& d) {
	// With no cache left, collect_map_labels finds no old entry to reuse.
	d.map_label_cache.reset();
	update_map_labels(s, d);
}

} // namespace map
