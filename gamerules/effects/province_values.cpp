// Effects on the values of provinces: the life rating, kept within 0 to 255. They draw nothing.
#include <algorithm>

#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// The payload word is a signed change.
void change_life_rating(sys::state& ws, dcon::province_id p, uint16_t change) {
	auto& rating = ws.container.province.life_rating[p];
	rating = uint8_t(std::clamp(int32_t(rating) + int32_t(int16_t(change)), 0, 255));
}

} // namespace

EFFECT_RUN(life_rating_province) {
	if(auto const province = province_slot(ws, p))
		change_life_rating(ws, province, node[1]);
	return 0;
}
EFFECT_RUN(life_rating_state) {
	if(auto const s = state_slot(ws, p))
		state_provinces(ws, s, [&](dcon::province_id q) { change_life_rating(ws, q, node[1]); });
	return 0;
}

EFFECT_INSTANTIATE(life_rating_province)
EFFECT_INSTANTIATE(life_rating_state)

} // namespace effect
