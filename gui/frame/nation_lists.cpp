#include "gui/frame/nation_lists.hpp"

#include <algorithm>
#include <cmath>

#include "commands/alliances.hpp"
#include "core/state.hpp"
#include "gamerules/ai/alliances.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

float relation_value(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	auto const r = s.container.find_diplomatic_relation(a, b);
	return r ? s.container.diplomatic_relation.value[r] : 0.0f;
}
// The great power's relationship with the nation it influences (the pair is target first).
uint8_t gp_status(sys::state const& s, dcon::nation_id gp, dcon::nation_id n) {
	auto const r = s.container.find_gp_relationship(n, gp);
	return r ? s.container.gp_relationship.status[r] : uint8_t(0);
}
float gp_influence(sys::state const& s, dcon::nation_id gp, dcon::nation_id n) {
	auto const r = s.container.find_gp_relationship(n, gp);
	return r ? s.container.gp_relationship.influence[r] : 0.0f;
}
float investment(sys::state const& s, dcon::nation_id investor, dcon::nation_id n) {
	auto const r = s.container.find_unilateral_relationship(n, investor);
	return r ? s.container.unilateral_relationship.foreign_investment[r] : 0.0f;
}
bool borders(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	return a && b && bool(s.container.find_nation_adjacency(a, b));
}

template<typename F>
void stable_by(std::vector<dcon::nation_id>& list, F&& before) {
	std::stable_sort(list.begin(), list.end(), before);
}

// Sorts by a key made once per nation, not once per comparison; ties keep the list's order.
template<typename Make, typename Before>
void stable_by_key(std::vector<dcon::nation_id>& list, Make&& make, Before&& before) {
	using key_t = decltype(make(dcon::nation_id{}));
	std::vector<std::pair<key_t, dcon::nation_id>> keyed;
	keyed.reserve(list.size());
	for(auto n : list)
		keyed.emplace_back(make(n), n);
	std::stable_sort(keyed.begin(), keyed.end(), [&](auto const& x, auto const& y) { return before(x.first, y.first); });
	for(size_t i = 0; i < list.size(); ++i)
		list[i] = keyed[i].second;
}

} // namespace

bool greater_nan_last(float a, float b) noexcept {
	if(std::isnan(a))
		return false;
	if(std::isnan(b))
		return true;
	return a > b;
}

bool nation_passes_filter(sys::state& s, uint8_t filter, dcon::nation_id player, dcon::nation_id n) {
	auto const& c = s.container;
	switch(filter) {
	case 1:
		return borders(s, player, n);
	case 2:
		return player && c.nation.in_sphere_of[n] == player;
	case 3:
		return military::are_at_war(s, player, n);
	case 4:
		return nations::are_allied(s, player, n);
	case 5:
		return ai::will_accept_alliance(s, n, player) && command::can_ask_for_alliance(s, player, command::alliance_target_data{ n });
	case 6:
		for(auto subject : c.overlord_of_ruler(n))
			if(borders(s, subject, player))
				return true;
		return !c.overlord.ruler[n] && borders(s, n, player);
	case 7:
		return nations::influence::get_priority(gp_status(s, player, n)) != 0 && c.nation.in_sphere_of[n] != player;
	default:
		return true;
	}
}

bool compare_nation_names(sys::state& s, dcon::nation_id a, dcon::nation_id b) {
	auto const x = text::key_to_plain_string(s, text::get_name(s, a));
	auto const y = text::key_to_plain_string(s, text::get_name(s, b));
	return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
		[](char l, char r) { return uint8_t(l) < uint8_t(r); });
}

int32_t nation_sort_value_sum(sys::state const& s, dcon::nation_id n) {
	int32_t total = 0;
	for(auto p : s.container.province_ownership_of_nation(n))
		total += int32_t(s.container.factory_location_of_province(p).size());
	return total;
}

bool compare_foreign_investment(sys::state const& s, dcon::nation_id great_power, dcon::nation_id a, dcon::nation_id b) {
	return greater_nan_last(investment(s, great_power, a), investment(s, great_power, b));
}

void sort_nations_by(sys::state& s, std::vector<dcon::nation_id>& list, uint8_t key, bool in_order) {
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	switch(key) {
	case 0:
		stable_by_key(
			list, [&](dcon::nation_id n) { return text::key_to_plain_string(s, text::get_name(s, n)); },
			[](std::string const& x, std::string const& y) {
				return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
					[](char l, char r) { return uint8_t(l) < uint8_t(r); });
			});
		break;
	case 1:
		stable_by(list, [&](dcon::nation_id a, dcon::nation_id b) {
			auto const la = c.nation.in_sphere_of[a];
			auto const lb = c.nation.in_sphere_of[b];
			if(!la || !lb)
				return bool(la) && !lb;
			return la.value > lb.value;
		});
		break;
	case 2:
		stable_by(list, [&](auto a, auto b) { return c.nation.industrial_rank[a] < c.nation.industrial_rank[b]; });
		break;
	case 3:
		stable_by(list, [&](auto a, auto b) { return c.nation.military_rank[a] < c.nation.military_rank[b]; });
		break;
	case 4:
		stable_by(list, [&](auto a, auto b) { return c.nation.prestige_rank[a] < c.nation.prestige_rank[b]; });
		break;
	case 5:
		stable_by(list, [&](auto a, auto b) { return c.nation.rank[a] < c.nation.rank[b]; });
		break;
	case 6:
		stable_by(list, [&](auto a, auto b) { return greater_nan_last(relation_value(s, player, a), relation_value(s, player, b)); });
		break;
	case 7:
		stable_by(list, [&](auto a, auto b) {
			return nations::influence::is_greater_level(uint8_t(gp_status(s, player, a) & nations::influence::level_mask),
				uint8_t(gp_status(s, player, b) & nations::influence::level_mask));
		});
		break;
	case 8:
		stable_by(list, [&](auto a, auto b) {
			return nations::influence::get_priority(gp_status(s, player, a)) > nations::influence::get_priority(gp_status(s, player, b));
		});
		break;
	case 9:
		stable_by(list, [&](auto a, auto b) { return greater_nan_last(investment(s, player, a), investment(s, player, b)); });
		break;
	case 10:
		stable_by(list, [&](auto a, auto b) { return greater_nan_last(gp_influence(s, player, a), gp_influence(s, player, b)); });
		break;
	case 11:
		stable_by(list, [&](auto a, auto b) { return nation_sort_value_sum(s, a) > nation_sort_value_sum(s, b); });
		break;
	default:
		if(key >= 0x40 && key < 0x80) {
			auto const gp = nations::get_nth_great_power(s, uint16_t(key - 0x40));
			stable_by_key(list, [&](dcon::nation_id n) { return gp_influence(s, gp, n); }, greater_nan_last);
		} else if(key >= 0x80) {
			auto const gp = nations::get_nth_great_power(s, uint16_t(key - 0x80));
			stable_by(list, [&](auto a, auto b) { return compare_foreign_investment(s, gp, a, b); });
		}
		break;
	}
	if(!in_order)
		std::reverse(list.begin(), list.end());
}

std::string nation_status_key(sys::state& s, dcon::nation_id n) {
	static constexpr char const* keys[] = { "diplomacy_greatnation_status", "diplomacy_colonialnation_status",
		"diplomacy_civilizednation_status", "diplomacy_almost_western_nation_status", "diplomacy_uncivilizednation_status",
		"diplomacy_primitivenation_status" };
	auto const status = size_t(nations::get_status(s, n));
	return text::key_name_to_plain_string(s, keys[std::min(status, std::size(keys) - 1)]);
}

} // namespace ui
