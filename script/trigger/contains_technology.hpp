// Whether a stored condition tests, anywhere in it, that a nation has researched a technology: the
// technology window lists the inventions whose limit names the technology.
#pragma once
#include <cstdint>

#include "core/state.hpp"
#include "script/trigger/codes.hpp"

namespace trigger {

// Walks every scope of the condition (negated and alternative ones too) for a leaf of code
// invention_technology_nation whose payload is the technology, whatever its comparison. Key 0, a key
// past the store and a node running past the data contain nothing.
[[nodiscard]] inline bool contains_technology_test(sys::state const& ws, dcon::trigger_key key, dcon::technology_id t) noexcept {
	if(!key || size_t(key.value) >= ws.trigger_data_indices.size() || !t)
		return false;
	size_t const start = size_t(ws.trigger_data_indices[key.value]);
	size_t const data_end = ws.trigger_data.size();
	if(start >= data_end)
		return false;
	uint16_t const* const base = ws.trigger_data.data();
	size_t const end = start + size_t(node_length(base + start));
	if(end > data_end)
		return false;
	// Leaves and scope headers one after another: a scope's members follow its header words.
	for(size_t i = start; i < end;) {
		uint16_t const code = base[i] & code_mask;
		if(code >= first_scope_code) {
			i += 2 + (scope_has_parameter(base[i]) ? 1 : 0);
			continue;
		}
		if(code == codes::invention_technology_nation && i + 1 < end && base[i + 1] == t.value)
			return true;
		i += size_t(1 + data_sizes[code]);
	}
	return false;
}

} // namespace trigger
