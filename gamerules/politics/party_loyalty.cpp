// Party loyalty in the provinces, moved by the national focuses that carry an ideology.
#include "gamerules/politics/politics.hpp"

#include "core/state.hpp"
#include "queries/province_kinds.hpp"

namespace politics {

// The focus belongs to the state, so each land province is led to it through its state membership,
// and every province of one state moves by the same amount.
void update_party_loyalty_from_focus(sys::state& s) {
	auto& c = s.container;
	uint32_t const land = provinces::land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		auto const si = c.province.state_membership[p];
		if(!si)
			continue;
		auto const focus = c.state_instance.owner_focus[si];
		if(!focus)
			continue;
		auto const ideology = c.national_focus.ideology[focus];
		if(!ideology || uint32_t(ideology.index()) >= c.ideology_size())
			continue;
		// Only the focus's own ideology moves. A loyalty of 0.95 with a value of 0.1 would reach
		// 1.05 and is stored as 1.
		float& loyalty = c.province.party_loyalty.get(p, ideology);
		float const v = loyalty + c.national_focus.loyalty_value[focus];
		loyalty = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
	}
}

} // namespace politics
