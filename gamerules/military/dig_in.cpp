// Digging in: idle armies entrench, a step every few days.
#include "gamerules/military/units.hpp"

#include "core/state.hpp"
#include "queries/modifier_values.hpp"

namespace military {

void update_dig_in(sys::state& s) {
	float const every = s.defines.dig_in_increase_each_days;
	// The negated range also returns on NaN; its bounds keep the cast below defined and the
	// divisor at least 1.
	if(!(every >= 1.0f && every < 2147483648.0f))
		return;
	int32_t const period = int32_t(every);
	// The date alone decides, so armies step on the same days: with a period of 5, values 10 and
	// 15 pass, 11 to 14 return.
	if(s.current_date.value % period != 0)
		return;
	auto& c = s.container;
	for(uint32_t i = 0; i < c.army_size(); ++i) {
		auto const a = dcon::army_id::from_index(i);
		if(!c.army_is_valid(a))
			continue;
		if(c.army.is_retreating.get(a) || c.army.black_flag.get(a) || c.army_battle_participation.battle[a] ||
			c.army_transport.navy[a] || c.army.arrival_time[a].is_valid())
			continue;
		float const cap = nations::national_modifier(s, c.army_control.controller[a], sys::national_mod_offsets::dig_in_cap);
		if(!(cap > -2147483648.0f && cap < 2147483648.0f))
			continue;
		// The cap is truncated, so 4.7 stops growth at 4; an army already above its cap keeps its
		// level.
		if(int32_t(c.army.dig_in[a]) < int32_t(cap) && c.army.dig_in[a] < UINT8_MAX)
			c.army.dig_in[a] = uint8_t(c.army.dig_in[a] + 1);
	}
}

} // namespace military
