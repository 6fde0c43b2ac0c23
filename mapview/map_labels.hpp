// The political map's labels: one for every contiguous block of land held by one nation (subjects
// count with their top overlord), reading the nation's name where the block holds its capital and a
// derived name (a compass direction, a state, a continent, a claimant's tag) for a detached block.
// The blocks are found from the connected regions of the land provinces; the label curves and glyph
// quads are made from them (label_curves, label_meshes).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_container_ids.hpp"
#include "mapview/label_curves.hpp"

namespace sys {
struct state;
}

namespace map {
struct display_data;

// The nation at the top of n's chain of overlords, climbing only to overlords that own provinces; n
// itself when it has none (or is 0). A chain that loops (a damaged save) stops after as many steps as
// there are nations.
[[nodiscard]] dcon::nation_id top_overlord(sys::state const& s, dcon::nation_id n) noexcept;

// A nation name as a label shows it: the "map_remove_prefix" text taken off its front, then a leading
// "map_expand_acronym" text replaced by "map_expand_acronym_to"; a key the locale has no text for is
// empty here.
[[nodiscard]] std::string expand_acronym(sys::state const& s, std::string_view name);

// For each region, the regions reached from it over land adjacencies whose two owners have the same
// top overlord, ascending and without repeats.
struct label_region_graph {
	std::vector<uint32_t> firsts; // 65537 entries: the neighbours of r are links[firsts[r] .. firsts[r + 1])
	std::vector<uint16_t> links;
	[[nodiscard]] std::span<uint16_t const> neighbours(uint16_t r) const noexcept {
		return std::span<uint16_t const>(links.data() + firsts[r], links.data() + firsts[size_t(r) + 1]);
	}
};
[[nodiscard]] label_region_graph make_label_region_graph(sys::state const& s);

// One block: its regions in the breadth-first order they were found, its anchor (the lowest land
// province in it) and the top overlord of the anchor's owner.
struct label_group {
	std::vector<uint16_t> regions;
	dcon::province_id anchor;
	dcon::nation_id owner;
};
// Every block, in the order of their anchors.
[[nodiscard]] std::vector<label_group> find_label_groups(sys::state const& s);

// Over the land provinces of a block, ascending: their number, those in the anchor's state, and per
// national identity the number holding a core of it, in the order the identities were first counted.
struct label_statistics {
	uint32_t total = 0;
	uint32_t same_state = 0;
	std::vector<std::pair<dcon::national_identity_id, uint32_t>> core_counts;
};
void gather_label_statistics(sys::state const& s, region_set const& regions, dcon::province_id anchor, label_statistics& out);

// The label of a block (`regions` holds exactly its regions); empty for none: an owner without
// provinces, or an empty name on the capital's block. A detached block whose text's key the locale
// has no text for reads as the nation's own name.
[[nodiscard]] std::string label_text(sys::state const& s, label_group const& g, region_set const& regions);

// Rebuilds the map labels from the game state: blocks and texts anew, then shaping with the map font
// and placement only for a block whose owner, provinces or text differ from the last rebuild's block
// at the same anchor (the rest keep their curves, as a full rebuild would make them again), and the
// glyph quads of all (uploaded when the display data is loaded). A change of the map font, the
// locale, the label mode or the map size rebuilds every label.
void update_map_labels(sys::state& s, display_data& d);
// Everything up to the quads: the blocks, texts and curves, kept with keep_map_label_lines for
// make_map_label_list (label_meshes.hpp).
void collect_map_labels(sys::state& s, display_data& d);
// The same, forgetting the last rebuild first: every label shaped and placed.
void rebuild_all_map_labels(sys::state& s, display_data& d);

} // namespace map
