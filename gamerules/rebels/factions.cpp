// Rebel factions: which militant pops join or found which faction, the daily count of possible
// regiments and organisation, and the monthly revolts that raise rebel regiments from the pops.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gamerules/rebels/rebels_internal.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace rebel {

namespace detail {

// Moves pops in and out of rebel factions by their militancy and turns organised factions into
// armies on the map. The membership update keeps, drops, joins or founds a faction for one pop,
// picking the highest spawn weight; the faction update recounts what the members could raise and
// grows organisation; the revolt step rolls against a chance built from both, raises regiments and
// sets organisation back to zero. A pop's faction link and the faction's possible_regiments change
// together, so membership goes through the add and remove functions. The naming functions turn a
// faction's stored targets into display text for the revolt message.
scratch_lists& scratch() {
	// Each thread has its own lists, but all callers on one thread share them. A user clears its
	// list before filling it and must not call anything that refills the same list while still
	// reading it.
	thread_local scratch_lists lists;
	return lists;
}

} // namespace detail

namespace {

// The savings of a pop above the militancy to rise on its own count this many times ...
inline constexpr float rising_militancy_weight = 10.0f;
// ... those of a pop above the militancy to join a rising this many times.
inline constexpr float joining_militancy_weight = 5.0f;
// A faction's organisation grows from this share of its pops' savings x literacy x that weight ...
inline constexpr float savings_share = 0.4f;
// ... times this, times (1 + the organisation modifier), / (1 + the nation's administrative efficiency) / the
// regiments.
inline constexpr float organisation_per_savings = 0.001f;
// Revolt chance: spare regiments x organisation / (the nation's active regiments x this) ...
inline constexpr float revolt_regiment_divisor = 20.0f;
// ... + organisation x this ...
inline constexpr float revolt_org_chance = 0.05f;
// ... + this.
inline constexpr float revolt_base_chance = 0.02f;
// A revolt raises this share of the faction's spare regiments ...
inline constexpr float revolt_regiment_share = 0.2f;
// ... and each rising pop supports regiments for this share of its size.
inline constexpr float rising_pop_share = 0.2f;

// Regiments of size / divisor, truncated; nothing for a divisor that is not positive or a size that
// is not a number, the most an int holds for an overflow.
int32_t regiments_of(float size, float divisor) noexcept {
	if(!(divisor > 0.0f))
		return 0;
	float const v = size / divisor;
	if(!(v > 0.0f))
		return 0;
	// 2147483520 is the largest float below 2^31. Catching it and everything above, infinity
	// included, matters because converting a float outside the int range is undefined.
	if(v >= 2147483520.0f)
		return std::numeric_limits<int32_t>::max();
	return int32_t(v);
}

// The first core of the province whose identity has the culture as primary culture and may be
// released; 0 when none.
dcon::national_identity_id releasable_identity_of(sys::state const& s, dcon::province_id p, dcon::culture_id culture) {
	auto const& c = s.container;
	for(auto core : c.core_of_province(p)) {
		auto const i = c.core.identity[core];
		if(!c.national_identity.is_not_releasable.get(i) && c.national_identity.primary_culture[i] == culture)
			return i;
	}
	return dcon::national_identity_id{};
}

// Unlike releasable_identity_of, this ignores whether the identity may be released, so a pop can
// pass here and still be turned down by fill_faction for want of a releasable target.
bool has_core_of_pop_culture(sys::state const& s, dcon::pop_id p) {
	auto const& c = s.container;
	auto const culture = c.pop.culture[p];
	for(auto core : c.core_of_province(c.pop_get_province(p)))
		if(c.national_identity.primary_culture[c.core.identity[core]] == culture)
			return true;
	return false;
}

// Sets the faction's type and its target fields for pop p by the type's defection and independence
// kinds. With the drop tests, false when the type cannot serve the pop (fields then undefined).
bool fill_faction(sys::state& s, dcon::rebel_faction_id f, dcon::rebel_type_id t, dcon::pop_id p,
	dcon::national_identity_id releasable, bool drop_tests) {
	auto& c = s.container;
	auto const culture = c.pop.culture[p];
	auto const group = culture ? c.culture_get_group(culture) : dcon::culture_group_id{};
	auto const union_identity = group ? c.culture_group_get_identity(group) : dcon::national_identity_id{};
	bool const accepted = c.pop.is_primary_or_accepted_culture.get(p);

	c.rebel_faction.type[f] = t;
	// The membership update fills one candidate row for one type after another, so every target
	// field is cleared first; otherwise a culture or religion set for an earlier type would remain
	// in a later one.
	c.rebel_faction.defection_target[f] = dcon::national_identity_id{};
	c.rebel_faction.primary_culture[f] = dcon::culture_id{};
	c.rebel_faction.primary_culture_group[f] = dcon::culture_group_id{};
	c.rebel_faction.religion[f] = dcon::religion_id{};

	// The target is written even when the test then fails. With the drop tests on, it needs both a
	// releasable identity and a pop that is not of a primary or accepted culture; with them off it
	// passes with whatever identity was given, even none.
	auto const target_from_core = [&]() {
		c.rebel_faction.defection_target[f] = releasable;
		return !drop_tests || (releasable && !accepted);
	};
	switch(c.rebel_type.defection[t]) {
	case defection_culture:
		c.rebel_faction.primary_culture[f] = culture;
		if(!target_from_core())
			return false;
		break;
	case defection_culture_group:
		c.rebel_faction.primary_culture_group[f] = group;
		if(!target_from_core())
			return false;
		break;
	case defection_religion:
		c.rebel_faction.religion[f] = c.pop.religion[p];
		if(!target_from_core())
			return false;
		break;
	case defection_any:
		if(!target_from_core())
			return false;
		break;
	case defection_pan_nationalist:
		c.rebel_faction.defection_target[f] = union_identity;
		if(drop_tests && !union_identity)
			return false;
		break;
	default: // none, ideology
		break;
	}
	// This runs after the defection switch on the same fields, so for a type that has both kinds
	// the independence target replaces the defection target.
	switch(c.rebel_type.independence[t]) {
	case independence_culture:
		c.rebel_faction.primary_culture[f] = culture;
		if(!target_from_core())
			return false;
		break;
	case independence_culture_group:
		c.rebel_faction.primary_culture_group[f] = group;
		if(!target_from_core())
			return false;
		break;
	case independence_religion:
		c.rebel_faction.religion[f] = c.pop.religion[p];
		if(!target_from_core())
			return false;
		break;
	case independence_colonial:
	case independence_any:
		if(!target_from_core())
			return false;
		break;
	case independence_pan_nationalist:
		// Stricter than the pan-nationalist defection case above, which needs only a union
		// identity: here a pop of an accepted culture is refused as well.
		if(drop_tests && (!union_identity || accepted))
			return false;
		c.rebel_faction.defection_target[f] = union_identity;
		break;
	default:
		break;
	}
	return true;
}

float spawn_weight(sys::state const& s, dcon::rebel_type_id t, dcon::pop_id p, dcon::nation_id o,
	dcon::rebel_faction_id f) {
	auto const key = s.container.rebel_type.spawn_chance[t];
	// A type without a spawn chance never draws pops.
	if(!key)
		return 0.0f;
	return trigger::evaluate_multiplicative_modifier(s, key, p.index(), o.index(), f.index());
}

} // namespace

int32_t regiment_worth(sys::state const& s, dcon::pop_id p) noexcept {
	return regiments_of(s.container.pop.size[p], s.defines.pop_size_per_regiment);
}

// Leaving the old faction first keeps its regiment count right, and makes adding a pop to the
// faction it is already in harmless: its worth is subtracted and then added again. The count is a
// running figure that update_factions later replaces with a fresh sum over the members.
void add_pop_to_faction(sys::state& s, dcon::pop_id p, dcon::rebel_faction_id f) {
	auto& c = s.container;
	remove_pop_from_faction(s, p);
	c.rebel_faction.possible_regiments[f] += regiment_worth(s, p);
	c.pop_set_rebel_faction(p, f);
}

void remove_pop_from_faction(sys::state& s, dcon::pop_id p) {
	auto& c = s.container;
	auto const f = c.pop_get_rebel_faction(p);
	if(!f)
		return;
	c.rebel_faction.possible_regiments[f] -= regiment_worth(s, p);
	c.pop_set_rebel_faction(p, dcon::rebel_faction_id{});
}

bool pop_fits_faction(sys::state const& s, dcon::pop_id p, dcon::rebel_faction_id f) {
	auto const& c = s.container;
	auto const t = c.rebel_faction.type[f];
	bool const accepted = c.pop.is_primary_or_accepted_culture.get(p);
	// For a type with a target, acceptance and local cores are decided first. An accepted pop fits
	// a pan-nationalist faction outright and no other kind; a pop with a core of its culture in
	// its province fits outright. Only pops settled by neither go on to the culture, religion,
	// group and ideology checks.
	if(detail::has_target(s, t)) {
		if(detail::is_pan_nationalist(s, t)) {
			if(accepted)
				return true;
		} else if(accepted) {
			return false;
		}
		if(has_core_of_pop_culture(s, p))
			return true;
	}
	auto const culture = c.pop.culture[p];
	if(auto const fc = c.rebel_faction.primary_culture[f]; fc && fc != culture)
		return false;
	if(auto const fr = c.rebel_faction.religion[f]; fr && fr != c.pop.religion[p])
		return false;
	if(auto const fg = c.rebel_faction.primary_culture_group[f];
		fg && (!culture || fg != c.culture_get_group(culture)))
		return false;
	auto const ideology = c.rebel_type.ideology[t];
	if(ideology && c.rebel_type.ideology_restriction.get(t))
		return c.pop.dominant_ideology[p] == ideology;
	return true;
}

bool pop_can_form_faction(sys::state const& s, dcon::pop_id p, dcon::rebel_type_id t) {
	auto const& c = s.container;
	bool const accepted = c.pop.is_primary_or_accepted_culture.get(p);
	if(!detail::has_target(s, t)) {
		if(!accepted)
			return false;
		// A founder must share the type's ideology whenever the type has one, while
		// pop_fits_faction asks this of a joining pop only if the type also carries the ideology
		// restriction.
		auto const ideology = c.rebel_type.ideology[t];
		return !ideology || c.pop.dominant_ideology[p] == ideology;
	}
	if(detail::is_pan_nationalist(s, t) && accepted)
		return true;
	if(accepted)
		return false;
	return has_core_of_pop_culture(s, p);
}

// The steps run from cheapest to most costly and the first that applies ends the update. A pop
// that no longer fits its faction only leaves it here; it looks for another at a later update. A
// pop in a province without an owner keeps whatever membership it has.
void update_pop_rebel_membership(sys::state& s, dcon::pop_id p) {
	auto& c = s.container;
	auto const province = c.pop_get_province(p);
	auto const o = c.province_ownership.nation[province];
	if(!o)
		return;
	if(c.pop.militancy[p] < s.defines.mil_to_join_rebel) {
		remove_pop_from_faction(s, p);
		return;
	}
	if(auto const current = c.pop_get_rebel_faction(p); current && !pop_fits_faction(s, p, current)) {
		remove_pop_from_faction(s, p);
		return;
	}
	// Rebels who hold the province take a fitting pop without any weighing against other factions.
	// If the pop is already theirs, the call leaves their count unchanged.
	if(auto const holder = c.province_get_rebel_faction(province); holder && pop_fits_faction(s, p, holder)) {
		add_pop_to_faction(s, p, holder);
		return;
	}

	// One running best covers both the existing factions and the possible new ones. Comparisons
	// are strict, so a tie goes to the faction met first, and a new faction must beat the existing
	// ones outright. Weights 2 and 3 for existing factions and 3 for a new type give the second
	// existing faction.
	float best = 0.0f;
	dcon::rebel_faction_id best_faction;
	for(auto f : c.rebellion_within_of_ruler(o)) {
		if(!pop_fits_faction(s, p, f))
			continue;
		float const w = spawn_weight(s, c.rebel_faction.type[f], p, o, f);
		if(w > best) {
			best = w;
			best_faction = f;
		}
	}

	// A candidate row that the spawn conditions read as their from slot; without a free row only the
	// existing factions are considered.
	auto const candidate = c.create_rebel_faction();
	if(candidate) {
		auto const releasable = releasable_identity_of(s, province, c.pop.culture[p]);
		dcon::rebel_type_id best_type;
		for(auto t : c.rebel_type_range()) {
			if(!pop_can_form_faction(s, p, t))
				continue;
			// The row must hold this type's targets before spawn_weight is called, because the
			// weight is evaluated against that row.
			if(!fill_faction(s, candidate, t, p, releasable, true))
				continue;
			float const w = spawn_weight(s, t, p, o, candidate);
			if(w > best) {
				best = w;
				best_faction = candidate;
				best_type = t;
			}
		}
		// The candidate stays only if it won and could be linked to the nation. If an existing
		// faction won, or nothing did, the row is deleted and the code goes on; if the candidate
		// won but the link failed, its id is dead, so the function returns before adding the pop
		// to it.
		if(best_faction != candidate || !c.try_create_rebellion_within(candidate, o)) {
			c.delete_rebel_faction(candidate);
			if(best_faction == candidate)
				return;
		} else {
			(void)fill_faction(s, candidate, best_type, p, releasable, false);
			// The row was last filled for whichever type was tried last, so it has just been
			// refilled for the winning one. The count must start at zero because
			// add_pop_to_faction adds the founder's regiments to it below.
			c.rebel_faction.possible_regiments[candidate] = 0;
			c.rebel_faction.organization[candidate] = 0.0f;
			auto const culture = c.pop.culture[p];
			if(c.rebel_type.culture_restriction.get(best_type) && !c.rebel_faction.primary_culture[candidate])
				c.rebel_faction.primary_culture[candidate] = culture;
			if(c.rebel_type.culture_group_restriction.get(best_type) && !c.rebel_faction.primary_culture_group[candidate] &&
				culture)
				c.rebel_faction.primary_culture_group[candidate] = c.culture_get_group(culture);
		}
	}
	// With no weight above zero the pop stays as it was, including in a current faction that still
	// fits.
	if(best > 0.0f)
		add_pop_to_faction(s, p, best_faction);
}

void delete_faction(sys::state& s, dcon::rebel_faction_id f) {
	auto& c = s.container;
	// The provinces are copied out first because handing one back to its owner can alter the
	// relation being walked. The faction row goes last, while its control links are no longer
	// needed.
	auto& held = detail::scratch().provinces;
	held.clear();
	for(auto p : c.province_rebel_control_of_rebel_faction(f))
		held.push_back(p);
	for(auto p : held)
		provinces::set_province_controller(s, p, c.province_ownership.nation[p]);
	c.delete_rebel_faction(f);
}

void remove_invalid_factions(sys::state& s) {
	auto& c = s.container;
	// Going down from the last row means that a row moved from the end into a deleted slot has
	// already been looked at.
	for(uint32_t i = c.rebel_faction_size(); i-- > 0;) {
		auto const f = dcon::rebel_faction_id::from_index(int32_t(i));
		auto const pops = c.pop_rebellion_membership_of_rebel_faction(f);
		if(pops.empty()) {
			delete_faction(s, f);
			continue;
		}
		auto const n = c.rebel_faction_get_ruler(f);
		auto const target = c.rebel_faction.defection_target[f];
		// The faction's aim is met once its nation holds the target identity. Militancy is cleared
		// while the membership can still be walked; pops left militant could join rebels again at
		// their next update.
		if(n && target && c.identity_holder_of_nation(n) == target) {
			for(auto p : pops)
				c.pop.militancy[p] = 0.0f;
			delete_faction(s, f);
		}
	}
}

// Each faction's row is written only by the range that holds it, which lets the ranges run in
// parallel.
void update_factions(sys::state& s) {
	auto& c = s.container;
	auto const body = [&](size_t first, size_t last) {
		auto const& d = s.defines;
		for(size_t i = first; i < last; ++i) {
			auto const f = dcon::rebel_faction_id::from_index(int32_t(i));
			int32_t regiments = 0;
			for(auto p : c.pop_rebellion_membership_of_rebel_faction(f))
				regiments += regiment_worth(s, p);
			c.rebel_faction.possible_regiments[f] = regiments;
			if(regiments <= 0)
				continue;
			// Example: one pop with savings 100, literacy 0.5 and militancy above mil_to_autorise
			// gives 100 x 0.5 x 10 x 0.4 = 200. With no modifier, no administrative efficiency and
			// 2 regiments, organisation grows by 200 x 0.001 / 2 = 0.1, up to a limit of 1. The
			// early exit above keeps the division by regiments away from zero.
			float savings = 0.0f;
			for(auto p : c.pop_rebellion_membership_of_rebel_faction(f)) {
				float const militancy = c.pop.militancy[p];
				float const m = militancy > d.mil_to_autorise ? rising_militancy_weight : (militancy > d.mil_to_join_rising ? joining_militancy_weight : 1.0f);
				savings += c.pop.savings[p] * c.pop.literacy[p] * m * savings_share;
			}
			auto const n = c.rebel_faction_get_ruler(f);
			if(!n)
				continue;
			float const org_modifier = c.nation.rebel_org_modifier.get(n, c.rebel_faction.type[f]);
			c.rebel_faction.organization[f] = std::min(1.0f, c.rebel_faction.organization[f] +
				(1.0f + org_modifier) * savings * organisation_per_savings / (1.0f + c.nation.administrative_efficiency[n]) /
					float(regiments));
		}
	};
	parallel::for_each_range(0, c.rebel_faction_size(), body);
}

int32_t get_faction_active_regiments(sys::state const& s, dcon::rebel_faction_id f) {
	auto const& c = s.container;
	int32_t total = 0;
	for(auto a : c.army_rebel_control_of_controller(f))
		total += int32_t(c.army_membership_of_army(a).size());
	return total;
}

// Example: 10 spare regiments, organisation 0.5 and 20 active regiments in the nation give 10 x
// 0.5 / (20 x 20) + 0.5 x 0.05 + 0.02 = 0.0575. The nation's count is taken as at least 1, so a
// nation without an army does not divide by zero. A faction with nothing spare has no chance at
// all, not even the base one.
float get_faction_revolt_chance(sys::state const& s, dcon::rebel_faction_id f) {
	auto const& c = s.container;
	int64_t const spare = int64_t(c.rebel_faction.possible_regiments[f]) - get_faction_active_regiments(s, f);
	if(spare <= 0)
		return 0.0f;
	auto const n = c.rebel_faction_get_ruler(f);
	float const org = c.rebel_faction.organization[f];
	float const own = n ? float(std::max(1, int32_t(c.nation.active_regiments[n]))) : 1.0f;
	float const chance = float(spare) * org / (own * revolt_regiment_divisor) + org * revolt_org_chance + revolt_base_chance;
	// A chance that is not a number raises nothing.
	return chance >= 0.0f ? std::min(chance, 1.0f) : 0.0f;
}

// An army in battle is passed over, so new regiments never enter a fight under way. A created army
// is also noted in the scratch list, from which trigger_revolts later lets it arrive; the result
// is 0 when no row is free.
dcon::army_id find_or_create_rebel_army(sys::state& s, dcon::rebel_faction_id f, dcon::province_id p) {
	auto& c = s.container;
	for(auto a : c.army_rebel_control_of_controller(f))
		if(c.army_get_location(a) == p && !c.army_get_battle(a))
			return a;
	auto const a = c.create_army();
	if(!a)
		return a;
	c.army_rebel_control_set_controller(a, f);
	c.army_set_location(a, p);
	detail::scratch().new_armies.push_back(a);
	return a;
}

// Takes a copy of the name and the army counts, so that the message text does not depend on the
// faction still existing when it is laid out. It counts armies, not regiments, and includes those
// from earlier revolts: armies in A, B and A give A 2, B 1.
revolt_record revolt_of(sys::state const& s, dcon::rebel_faction_id f) {
	auto const& c = s.container;
	revolt_record r{ rebel_name(s, f), {} };
	for(auto a : c.army_rebel_control_of_controller(f)) {
		auto const p = c.army_get_location(a);
		auto const it = std::find_if(r.armies.begin(), r.armies.end(), [p](auto const& e) { return e.first == p; });
		if(it != r.armies.end())
			++it->second;
		else if(p)
			r.armies.emplace_back(p, 1);
	}
	return r;
}

void revolt_message_text(sys::state& s, text::layout_base& w, revolt_record const& r) {
	text::add_line_with_variable(s, w, "msg_revolt_1", text::variable::x, std::string_view(r.name));
	auto const colour = w.parameters.default_colour;
	for(auto const& [province, count] : r.armies) {
		auto box = text::open_layout_box(w, 0);
		text::add_substitution_to_box(s, w, box, province, colour);
		text::add_unparsed_text_to_box(s, w, box, " (", colour, text::substitution{});
		text::add_substitution_to_box(s, w, box, text::int_wholenum{ count }, colour);
		text::add_unparsed_text_to_box(s, w, box, ")", colour, text::substitution{});
		w.close_box(box);
	}
}

void trigger_revolts(sys::state& s) {
	auto& c = s.container;
	auto& new_armies = detail::scratch().new_armies;
	new_armies.clear();
	auto const irregular = s.military_definitions.irregular;
	bool tables_full = false;

	for(auto f : c.rebel_faction_range()) {
		// The roll lies in 0 up to but not including 1, so a chance of 1 always succeeds and a
		// chance of 0 never does.
		float const roll = float(rng::random64(s, uint32_t(f.value)) & 0xFFFF) / 65536.0f;
		if(!(get_faction_revolt_chance(s, f) > roll))
			continue;
		int32_t const spare = c.rebel_faction.possible_regiments[f] - get_faction_active_regiments(s, f);
		// Truncation means that fewer than 5 spare regiments raise nothing: 4 x 0.2 gives 0. Such
		// a faction is skipped before the reset below and keeps its organisation.
		int32_t k = int32_t(float(spare) * revolt_regiment_share);
		if(k <= 0)
			continue;
		int32_t raised = 0;
		// Each pop raises at most one regiment per revolt, however many it could support, so k is
		// an upper limit that may not be reached.
		for(auto p : c.pop_rebellion_membership_of_rebel_faction(f)) {
			if(k <= 0 || tables_full)
				break;
			if(c.pop.militancy[p] < s.defines.mil_to_join_rising)
				continue;
			auto const province = c.pop_get_province(p);
			auto const owner = c.province_ownership.nation[province];
			auto const capital = owner ? c.nation.capital[owner] : dcon::province_id{};
			float divisor = s.defines.pop_size_per_regiment;
			// A province counts as home if it shares the capital's continent or its connected
			// region. Elsewhere, or when the owner has no capital, the colony multiplier changes
			// the size needed per regiment.
			bool const home = capital && (c.province.continent[province] == c.province.continent[capital] ||
			                              c.province.connected_region_id[province] == c.province.connected_region_id[capital]);
			if(!home)
				divisor *= s.defines.pop_min_size_for_regiment_colony_multiplier;
			// Example: a pop of 12000 with a divisor of 1000 may support 12000 x 0.2 / 1000 = 2
			// regiments. Those it already supplies count against this.
			int32_t const allowed = regiments_of(c.pop.size[p] * rising_pop_share, divisor);
			if(int32_t(c.regiment_source_of_pop(p).size()) >= allowed)
				continue;
			// Both rows are taken before anything is linked, so a full table leaves nothing half raised.
			auto const regiment = military::create_regiment(s, dcon::nation_id{}, irregular);
			if(!regiment) {
				tables_full = true;
				break;
			}
			auto const army = find_or_create_rebel_army(s, f, province);
			if(!army) {
				c.delete_regiment(regiment);
				tables_full = true;
				break;
			}
			c.regiment_set_army(regiment, army);
			c.regiment_set_pop(regiment, p);
			--k;
			++raised;
		}
		// The organisation is spent even if no pop was militant or large enough to raise a
		// regiment.
		c.rebel_faction.organization[f] = 0.0f;
		if(raised > 0 && notification::wanted(s)) {
			notification::post(s, notification::message_type::revolt, "msg_revolt_title",
				[r = revolt_of(s, f)](sys::state& t, text::layout_base& w) { revolt_message_text(t, w, r); },
				c.rebel_faction_get_ruler(f));
		}
		// The tables are shared by all factions, so a full one ends the whole pass; the faction in
		// hand has still had its reset and message.
		if(tables_full)
			break;
	}

	// Arrival waits until all regiments are linked, so no new army arrives empty. One arrival may
	// affect another army on the list, hence the checks for each army just before its turn. Older
	// armies that were only reinforced do not arrive again.
	for(auto a : new_armies)
		if(c.army_is_valid(a) && !c.army_get_battle(a))
			military::army_arrives_in_province(s, a, c.army_get_location(a), military::crossing_type::none);
}

namespace {

// The localised text of a key; the key's own characters when the localisation has no text for it.
std::string_view text_of(sys::state const& s, dcon::text_key key) {
	if(auto const it = s.localised_text_index.find(key); it != s.localised_text_index.end()) {
		auto const& pos = it->second;
		if(size_t(pos.offset) + pos.length <= s.locale_text_buffer.size())
			return std::string_view(s.locale_text_buffer.data() + pos.offset, pos.length);
	}
	return s.to_string_view(key);
}

// Only the letters A to Z are folded; any other byte must match exactly, whatever the locale.
bool same_text_ignoring_case(std::string_view a, std::string_view b) noexcept {
	if(a.size() != b.size())
		return false;
	for(size_t i = 0; i < a.size(); ++i) {
		char x = a[i];
		char y = b[i];
		if(x >= 'A' && x <= 'Z')
			x = char(x - 'A' + 'a');
		if(y >= 'A' && y <= 'Z')
			y = char(y - 'A' + 'a');
		if(x != y)
			return false;
	}
	return true;
}

} // namespace

rebel_name_keys rebel_name_substitutions(sys::state const& s, dcon::rebel_faction_id f) {
	auto const& c = s.container;
	rebel_name_keys keys;
	auto const n = c.rebel_faction_get_ruler(f);
	auto const own = n ? c.identity_holder_of_nation(n) : dcon::national_identity_id{};
	if(own) {
		auto const government = c.nation.government_type[n];
		auto const by_government =
			government ? c.national_identity.government_adjective.get(own, government) : dcon::text_key{};
		// The adjective for the current form of government is used only if it has localised text;
		// otherwise the identity's general adjective stands in, so a raw key is not shown
		// needlessly.
		keys.country_adjective = by_government && s.localised_text_index.find(by_government) != s.localised_text_index.end()
		                             ? by_government
		                             : c.national_identity.adjective[own];
	}
	auto const culture = c.rebel_faction.primary_culture[f] ? c.rebel_faction.primary_culture[f]
	                                                        : (n ? c.nation.primary_culture[n] : dcon::culture_id{});
	if(culture)
		keys.culture = c.culture.name[culture];
	if(auto const religion = c.rebel_faction.religion[f]; religion)
		keys.religion = c.religion.name[religion];
	// A faction with a target uses that identity's adjective for both variables. Without one, the
	// union adjective comes from the culture group of the nation's primary culture and
	// independence stays unset.
	if(auto const target = c.rebel_faction.defection_target[f]; target) {
		keys.independence = c.national_identity.adjective[target];
		keys.union_adjective = keys.independence;
	} else if(auto const primary = n ? c.nation.primary_culture[n] : dcon::culture_id{}; primary) {
		auto const group = c.culture_get_group(primary);
		auto const union_identity = group ? c.culture_group_get_identity(group) : dcon::national_identity_id{};
		if(union_identity)
			keys.union_adjective = c.national_identity.adjective[union_identity];
	}
	return keys;
}

std::string rebel_name(sys::state const& s, dcon::rebel_faction_id f) {
	auto const& c = s.container;
	auto const t = c.rebel_faction.type[f];
	if(!t)
		return std::string{};
	auto const keys = rebel_name_substitutions(s, f);
	struct variable {
		std::string_view name;
		dcon::text_key value;
	};
	variable const variables[] = {
		{"country", keys.country_adjective},
		{"country_adj", keys.country_adjective},
		{"culture", keys.culture},
		{"religion", keys.religion},
		{"indep", keys.independence},
		{"union_adj", keys.union_adjective},
	};
	// Every variable written between dollar signs is replaced by its value's text; one without a
	// value shows as "???".
	auto const text = text_of(s, c.rebel_type.name[t]);
	std::string out;
	out.reserve(text.size());
	for(size_t i = 0; i < text.size(); ++i) {
		if(text[i] == '$') {
			// For "$CULTURE$ Rebels" the name between the signs is CULTURE, which matches
			// regardless of case, and the scan resumes after the second sign. Inserted text is not
			// scanned again, and a dollar sign without a partner is copied as it is.
			auto const end = text.find('$', i + 1);
			if(end != std::string_view::npos) {
				auto const name = text.substr(i + 1, end - i - 1);
				std::string_view value = "???";
				for(auto const& v : variables)
					if(v.value && same_text_ignoring_case(v.name, name))
						value = text_of(s, v.value);
				out += value;
				i = end;
				continue;
			}
		}
		out += text[i];
	}
	return out;
}

void update_all_pop_rebel_memberships(sys::state& s) {
	auto& c = s.container;
	// A pop below the joining militancy and in no faction is left as it is, and no other pop's update
	// changes its militancy or its faction: the walk passes over it without reading its province.
	float const join = s.defines.mil_to_join_rebel;
	float const* const militancy = c.pop.militancy.rows();
	// The pops are taken one after another because an update can found a faction, which later pops
	// in the same pass may then join.
	for(uint32_t i = 0; i < c.pop_size(); ++i) {
		auto const p = dcon::pop_id::from_index(i);
		if(militancy[i] < join && !c.pop_get_rebel_faction(p))
			continue;
		update_pop_rebel_membership(s, p);
	}
}

} // namespace rebel
