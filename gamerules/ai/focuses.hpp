// The computer nations' domestic habits: which of their states receive a national focus, which
// decisions they take, and when a government that appoints its ruling party changes it.
#pragma once
#include "core/state.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ai {

// The roles a promotion focus can play, by the pop type it promotes.
enum class focus_role : uint8_t {
	clergy,
	soldiers,
	aristocrats,
	capitalists,
	primary_factory_workers,
	secondary_factory_workers,
};
inline constexpr size_t focus_role_count = 6;
static_assert(std::tuple_size_v<decltype(nations::national_definitions::promotion_focuses)> == focus_role_count);

// Finds, for each role, the last focus in id order that promotes the role's pop type, into the
// state's national_definitions.promotion_focuses. Roles without a focus keep what they held.
void identify_focuses(sys::state& ws);

// Clears the focuses of every computer-owned state, then places each computer nation's focuses on
// its most populous states: clergy (or soldiers when it is at war or threatened and has clergy
// enough) where literacy needs it, then factory workers or owners.
void update_national_focuses(sys::state& ws);

// Every decision with an effect is taken by each computer nation that owns a province and for which
// its conditions hold and its computer weight is positive; conditions are tested four nations at a
// time, then again for each nation of a block after an effect of an earlier nation of the block.
void take_ai_decisions(sys::state& ws);

// A computer nation whose government appoints its ruling party, at most once a year and outside an
// election, appoints the active allowed party whose ideology has the most support, when that beats the
// ruling party's.
void update_ruling_party(sys::state& ws);

} // namespace ai
