// The removal of pops too small to count.
#include "gamerules/population/pop_day.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/state.hpp"
#include "platform/parallel.hpp"

namespace demographics {

// From the highest id down: a deletion moves the last pop into the freed row, which the walk has
// already visited. The rows are first looked at in parallel, a block at a time, and the walk goes only
// through the blocks that hold a pop to remove.
void remove_pops_below(sys::state& s, float limit) {
	auto& c = s.container;
	constexpr uint32_t block = 1024;
	uint32_t const pops = c.pop_size();
	uint32_t const blocks = (pops + block - 1) / block;
	thread_local std::vector<uint8_t> marks_of_thread;
	auto& marked = marks_of_thread;
	marked.assign(blocks, 0);
	float const* const sizes = c.pop.size.rows();
	parallel::for_each_range(0, blocks, [&](size_t first, size_t last) {
		for(size_t b = first; b < last; ++b) {
			bool below = false;
			for(size_t i = b * block; i < std::min(size_t(pops), (b + 1) * block); ++i)
				below |= sizes[i] < limit;
			marked[b] = below ? 1 : 0;
		}
	});
	for(uint32_t b = blocks; b-- > 0;) {
		if(!marked[b])
			continue;
		for(uint32_t i = std::min(pops, (b + 1) * block); i-- > b * block;) {
			auto const p = dcon::pop_id::from_index(i);
			if(c.pop.size[p] < limit)
				c.delete_pop(p);
		}
	}
}

} // namespace demographics
