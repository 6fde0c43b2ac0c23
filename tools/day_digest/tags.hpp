// The tag a nation is printed by in the digest's ledgers.
#pragma once
#include <string>

#include "core/state.hpp"
#include "parsing/text/values.hpp"

namespace digest {

// The tag of the identity the nation holds; "?" for a nation that holds none.
inline std::string tag_of(sys::state const& s, dcon::nation_id n) {
	if(!n)
		return "?";
	auto const& c = s.container;
	auto const id = c.identity_holder_of_nation(n);
	return id ? nations::identifying_int_to_tag(c.national_identity.identifying_int[dcon::national_identity_id(id.value)])
		: std::string("?");
}

} // namespace digest
