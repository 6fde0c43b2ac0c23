// The six table entries of one condition code, declared for the table builder. Their definitions
// (trigger/eval/leaf.hpp) are instantiated only in the file that defines the code.
#pragma once
#include <cstdint>

#include "script/trigger/eval/evaluator.hpp"

namespace trigger {

template<uint16_t code>
struct entries {
	static bool scalar(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
	static ve::vbitfield_type contiguous(uint16_t const* node, sys::state const& ws, contiguous_slots p,
		contiguous_slots t, int32_t f);
	static ve::vbitfield_type contiguous_this(uint16_t const* node, sys::state const& ws, int32_t p, contiguous_slots t,
		int32_t f);
	static ve::vbitfield_type broadcast(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f);
	static ve::vbitfield_type gathered(uint16_t const* node, sys::state const& ws, gathered_slots p, int32_t t, int32_t f);
	static ve::vbitfield_type gathered_contiguous_this(uint16_t const* node, sys::state const& ws, gathered_slots p,
		contiguous_slots t, int32_t f);
	static bool defined() noexcept;
};

} // namespace trigger
