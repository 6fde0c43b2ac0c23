// The monthly invention rolls: for every invention, the nations that may discover it are found four
// ids at a time (the limit condition and the chance are evaluated for a whole group at once), then
// each eligible nation of the group rolls in id order.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/rng.hpp"
#include "core/state.hpp"
#include "core/ve/ve.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "text/lines.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace culture {

namespace {

// The chance truncated toward zero; a value outside the 32-bit range or not a number counts as the
// lowest 32-bit value, which never discovers.
int32_t whole_chance(float chance) noexcept {
	if(!(chance >= -2147483648.0f && chance < 2147483648.0f))
		return std::numeric_limits<int32_t>::min();
	return int32_t(chance);
}

// The nations of the group that own a province and lack the invention; lanes past the last nation
// slot are never eligible.
ve::vbitfield_type owners_without(sys::state const& s, uint8_t const* held, int32_t first, int32_t live) {
	auto const& c = s.container;
	auto const owned = ve::load4_widened(c.nation.owned_province_count.rows() + first);
	return ve::and_not(owned > ve::int_vector(0), ve::load_bit_nibble(held, first)) & ve::lanes_below(live);
}

// Whether n discovers i this month with the given chance, by its roll of today.
bool discovers(sys::state const& s, dcon::invention_id i, dcon::nation_id n, float chance) {
	uint32_t const value = (uint32_t(i.index()) << 5) ^ uint32_t(n.index());
	uint64_t const roll = rng::random64(s, value) % 100u;
	// Compared as signed numbers: a chance below 1 discovers nothing.
	return int64_t(roll) < int64_t(whole_chance(chance));
}

} // namespace

void discover_inventions(sys::state& s) {
	auto& c = s.container;
	int32_t const nations = int32_t(c.nation_size());
	for(auto i : c.invention_range()) {
		auto const limit = c.invention.limit[i];
		auto const chance = c.invention.chance[i];
		for(int32_t first = 0; first < nations; first += ve::vector_size) {
			uint8_t const* held = c.nation.active_inventions.bits(i.value);
			auto eligible = owners_without(s, held, first, nations - first);
			if(ve::none(eligible))
				continue;
			auto const group = ve::contiguous_tags<dcon::nation_id>(first);
			if(limit) {
				eligible = eligible & trigger::evaluate_contiguous(s, limit, group, group, -1);
				if(ve::none(eligible))
					continue;
			}
			ve::fp_vector const chances =
				chance ? trigger::evaluate_additive_modifier_contiguous(s, chance, group, group) : ve::fp_vector(1.0f);
			for(int32_t j = 0; j < ve::vector_size; ++j) {
				if(!eligible[j])
					continue;
				auto const n = dcon::nation_id::from_index(first + j);
				if(discovers(s, i, n, chances[j])) {
					apply_invention(s, n, i);
					// Its body names the invention and tells what it does, read when shown.
					notification::post(s, notification::message_type::invention, "msg_inv_title",
						[i](sys::state& st, text::layout_base& w) {
							text::add_line_with_variable(st, w, "msg_inv_1", text::variable::x, st.container.invention.name[i]);
							if(auto const describe = st.message_describers.invention)
								describe(st, w, i, 0);
						},
						n);
				}
			}
		}
	}
}

} // namespace culture
