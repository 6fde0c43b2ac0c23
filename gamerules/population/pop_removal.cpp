// The removal of pops too small to count.
#include "gamerules/population/pop_day.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/state.hpp"
#include "platform/parallel.hpp"

namespace demographics {

// From the highest id down: a deletion moves the last pop into the freed row, which the walk has
// already visited. The rows are first looked at in parallel, a block at a time, and the walk goes only
// through the blocks that hold a pop to remove. The walk unlinks the pops and moves their links; the
// rows of the pops' own columns then take the walk's moves in its order, one column (or one key of an
// array) per task, which leaves every row as deleting one pop after the other does.
void remove_pops_below(sys::state& s, float limit) {
	auto& c = s.container;
	constexpr uint32_t block = 1024;
	uint32_t const pops = c.pop_size();
	uint32_t const blocks = (pops + block - 1) / block;
	thread_local std::vector<uint8_t> marks_of_thread;
	thread_local std::vector<dcon::row_move> moves_of_thread;
	auto& marked = marks_of_thread;
	auto& moves = moves_of_thread;
	marked.assign(blocks, 0);
	moves.clear();
	float const* const sizes = c.pop.size.rows();
	parallel::for_each_range(0, blocks, [&](size_t first, size_t last) {
		for(size_t b = first; b < last; ++b) {
			bool below = false;
			for(size_t i = b * block; i < std::min(size_t(pops), (b + 1) * block); ++i)
				below |= sizes[i] < limit;
			marked[b] = below ? 1 : 0;
		}
	});
	// The walk reads only rows below every hole so far, which no move has touched yet.
	for(uint32_t b = blocks; b-- > 0;) {
		if(!marked[b])
			continue;
		for(uint32_t i = std::min(pops, (b + 1) * block); i-- > b * block;) {
			dcon::row_move m;
			if(sizes[i] < limit && c.delete_pop_leaving_properties(dcon::pop_id::from_index(i), m))
				moves.push_back(m);
		}
	}
	if(moves.empty())
		return;
	std::span<dcon::row_move const> const made(moves);
	parallel::for_each_range(0, c.pop_property_units(), [&](size_t first, size_t last) {
		for(size_t u = first; u < last; ++u)
			c.pop_replay_deletions(uint32_t(u), made);
	});
}

} // namespace demographics
