// Blocks read a second time once every name they may refer to exists, kept in one queue per pass.
//
// Some blocks can only be compiled after the whole scenario has been read (the scripts of GUI
// buttons now; events, decisions and the like later). Their first reader keeps a copy of the lexer
// right after the block's "{" and skips the block; the compile step reads each kept block again.
// The order of the compiles is fixed (it decides the keys the compiled blocks get),
// so every pass has its own queue and the queues are drained pass by pass, in the order the pass
// enumeration lists them, each queue in the order its blocks were kept. Nothing merges them.
//
// The file text a kept lexer points into must stay loaded until its queue has been drained.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "platform/assertion.hpp"

namespace parsers {

// One kept block: its pass, the file it stands in (the error collector's file name while it is
// compiled), a lexer right after its "{", and what it is compiled for (none until known).
template<typename Pass, typename Target>
struct deferred_block {
	Pass kind{};
	std::string file_name;
	token_generator tokens;
	Target target{};
};

// Pass is an enumeration of the passes in drain order, ending with `count`.
template<typename Pass, typename Target>
class deferred_queues {
public:
	using block_type = deferred_block<Pass, Target>;
	static constexpr size_t pass_count = size_t(Pass::count);

	// Keeps the group whose "{" gen has just consumed for the pass, skips it in gen, and answers
	// its position in the pass's queue.
	[[nodiscard]] int32_t keep(Pass pass, error_handler const& err, token_generator& gen) {
		auto& q = queue_of(pass);
		q.push_back(block_type{pass, err.file_name, gen, Target{}});
		gen.discard_group();
		return int32_t(q.size()) - 1;
	}

	// Names what a kept block is compiled for; a position of -1 (nothing kept) is ignored.
	void set_target(Pass pass, int32_t position, Target target) {
		if(position < 0)
			return;
		auto& q = queue_of(pass);
		ENGINE_ASSERT(size_t(position) < q.size(), "a deferred block position outside its queue");
		q[size_t(position)].target = target;
	}

	std::vector<block_type> const& queue(Pass pass) const {
		ENGINE_ASSERT(size_t(pass) < pass_count, "a pass outside the deferred queues");
		return queues[size_t(pass)];
	}

	// Hands every kept block to fn(block&): pass by pass in drain order, each queue in keeping
	// order; the queues are empty afterwards.
	template<typename F>
	void drain(F&& fn) {
		for(auto& q : queues) {
			for(auto& b : q)
				fn(b);
			q.clear();
		}
	}

private:
	std::vector<block_type>& queue_of(Pass pass) {
		ENGINE_ASSERT(size_t(pass) < pass_count, "a pass outside the deferred queues");
		return queues[size_t(pass)];
	}

	std::array<std::vector<block_type>, pass_count> queues;
};

} // namespace parsers
