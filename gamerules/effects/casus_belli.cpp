// Effects that grant and withdraw casus belli between the primary nation N and a second nation K named
// by a target form: `casus_belli` gives N a casus belli against K, `add_casus_belli` gives K one against
// N, `remove_casus_belli` takes N's against K away and `this_remove_casus_belli` K's against N. A grant
// of m months expires 31 days a month from today; m <= 0 never expires. A grant adds an entry even
// when an equal one is held, and a withdrawal removes every matching entry. Without both nations, or
// with N = K, nothing changes. They draw nothing.
#include "queries/cb_queries.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

// The cb type in a payload word; none for 0 or a word beyond the cb types.
dcon::cb_type_id cb_word(sys::state const& ws, uint16_t word) noexcept {
	return word <= ws.container.cb_type_size() ? dcon::cb_type_id(word) : dcon::cb_type_id{};
}

// Appends {expiry, target, cb} to the holder's casus belli; a list that holds as many entries as a list
// can is left as it is.
void grant(sys::state& ws, dcon::nation_id holder, dcon::nation_id target, uint16_t const* node) {
	auto const cb = cb_word(ws, node[1]);
	if(!holder || !target || holder == target || !cb)
		return;
	auto& list = ws.container.nation.available_cbs;
	if(list.size(holder) >= military::most_held_cbs)
		return;
	int32_t const months = int16_t(node[2]);
	military::available_cb entry;
	entry.expiration = cb_expiration(ws, months);
	entry.target = target.value;
	entry.cb_type = cb.value;
	(void)list.push_back(holder, entry);
}

// Removes every entry of the holder's casus belli with the payload's cb type against the target,
// walking from the last entry to the first and moving the last entry into each freed place.
void withdraw(sys::state& ws, dcon::nation_id holder, dcon::nation_id target, uint16_t const* node) {
	if(!holder || !target)
		return;
	auto& con = ws.container;
	auto const list = con.nation.available_cbs.get(holder);
	uint32_t size = uint32_t(list.size());
	for(uint32_t i = size; i-- > 0;) {
		if(list[i].cb_type == node[1] && list[i].target == target.value) {
			list[i] = list[size - 1];
			--size;
		}
	}
	if(size != list.size())
		con.nation.available_cbs.resize(holder, size);
}

// The payload word naming K: after the cb type and the months of a grant, after the cb type of a
// withdrawal.
constexpr int32_t grant_target_word = 3;
constexpr int32_t withdrawal_target_word = 2;

template<target_form form>
uint32_t primary_gains_cb(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	grant(ws, nation_slot(ws, p), target_nation<form>(ws, node + grant_target_word, t, f), node);
	return 0;
}
template<target_form form>
uint32_t target_gains_cb(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	grant(ws, target_nation<form>(ws, node + grant_target_word, t, f), nation_slot(ws, p), node);
	return 0;
}
template<target_form form>
uint32_t primary_loses_cb(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	withdraw(ws, nation_slot(ws, p), target_nation<form>(ws, node + withdrawal_target_word, t, f), node);
	return 0;
}
template<target_form form>
uint32_t target_loses_cb(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	withdraw(ws, target_nation<form>(ws, node + withdrawal_target_word, t, f), nation_slot(ws, p), node);
	return 0;
}

} // namespace

EFFECT_TARGET_FORMS_WITH_PROVINCE_ID(casus_belli, primary_gains_cb)
EFFECT_TARGET_FORMS_WITH_PROVINCE_ID(add_casus_belli, target_gains_cb)
EFFECT_TARGET_FORMS_WITH_PROVINCE_ID(remove_casus_belli, primary_loses_cb)
EFFECT_TARGET_FORMS_WITH_PROVINCE_ID(this_remove_casus_belli, target_loses_cb)

} // namespace effect
