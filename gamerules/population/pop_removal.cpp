// The removal of pops too small to count.
#include "gamerules/population/pop_day.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <emmintrin.h>
#include <span>
#include <vector>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"

namespace demographics {

// From the highest id down: a deletion moves the last pop into the freed row, which the walk has
// already visited. The rows are first looked at in parallel, a block at a time, each block listing its
// pops to remove from its highest row down; those lists, from the last block to the first, then give
// every deletion's move at once (a hole and the last row of the table at its turn: no pop above the
// hole is still to be removed, so the last row is always a survivor or the hole itself). The game
// thread reads the short lists, not the sizes that other threads wrote. The links are then undone and
// moved one relationship a task (the provinces' lists of their pops, the movements', the rebel
// factions', the regiments' and the constructions'), beside the tasks that move the rows of the pops'
// own columns, one column (or one key of an array) each, all in the deletions' order: that leaves
// every row as deleting one pop after the other does.
void remove_pops_below(sys::state& s, float limit) {
	auto& c = s.container;
	constexpr uint32_t block = 1024;
	uint32_t const pops = c.pop_size();
	uint32_t const blocks = (pops + block - 1) / block;
	// Block b's rows to remove, from place b * block on, and their count.
	thread_local std::vector<uint32_t> holes_of_thread;
	thread_local std::vector<uint32_t> counts_of_thread;
	thread_local std::vector<dcon::row_move> moves_of_thread;
	auto& holes = holes_of_thread;
	auto& counts = counts_of_thread;
	auto& moves = moves_of_thread;
	if(holes.size() < size_t(blocks) * block)
		holes.resize(size_t(blocks) * block + size_t(blocks) * block / 8);
	counts.resize(blocks);
	moves.clear();
	float const* const sizes = c.pop.size.rows();
	__m128 const below = _mm_set1_ps(limit);
	parallel::for_each_range(0, blocks, [&](size_t first, size_t last) {
		for(size_t b = first; b < last; ++b) {
			uint32_t* const out = holes.data() + b * block;
			uint32_t n = 0;
			// The rows past the last whole sixteen (only in the last block), then sixteen at a time: few
			// pops are removed, so most sixteens compare as one, and the others give their rows by the
			// mask's bits, the highest first.
			size_t const end = std::min(size_t(pops), (b + 1) * block);
			size_t i = end;
			for(; i % 16 != 0; --i) {
				if(sizes[i - 1] < limit)
					out[n++] = uint32_t(i - 1);
			}
			for(; i > b * block; i -= 16) {
				float const* const at = sizes + i - 16;
				unsigned small = unsigned(_mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(at), below))) |
					unsigned(_mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(at + 4), below))) << 4 |
					unsigned(_mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(at + 8), below))) << 8 |
					unsigned(_mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(at + 12), below))) << 12;
				while(small != 0) {
					unsigned const lane = unsigned(std::bit_width(small)) - 1;
					out[n++] = uint32_t(i - 16 + lane);
					small &= ~(1u << lane);
				}
			}
			counts[b] = n;
		}
	});
	uint32_t rows = pops;
	for(uint32_t b = blocks; b-- > 0;) {
		for(uint32_t k = 0; k < counts[b]; ++k)
			moves.push_back(dcon::row_move{ holes[size_t(b) * block + k], --rows });
	}
	if(moves.empty())
		return;
	std::span<dcon::row_move const> const made(moves);
	ENGINE_ASSERT(c.pop_deletions_fit(made), "each deletion moves the table's last row at its turn");
	uint32_t const link_units = c.pop_link_units();
	parallel::for_each_in_order(size_t(link_units) + c.pop_property_units(), [&](size_t task) {
		if(task < link_units)
			c.pop_replay_link_deletions(uint32_t(task), made);
		else
			c.pop_replay_deletions(uint32_t(task - link_units), made);
	});
	c.pop_end_deletions(made);
}

} // namespace demographics
