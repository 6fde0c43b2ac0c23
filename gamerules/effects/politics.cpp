// Effects on a nation's government, its party in power, its elections and its laws. Only the removal
// of random reforms draws: one value per reform it may reset.
#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// Only the low byte counts, so 0x0103 reads as 3. A value above the number of government types
// becomes the null id, and 0 is the null id already, so callers need only test the result.
dcon::government_type_id government_word(sys::state const& ws, uint16_t word) noexcept {
	uint32_t const v = word & 0xFFu;
	return v <= ws.container.government_type_size() ? dcon::government_type_id(dcon::government_type_id::value_base_t(v))
		: dcon::government_type_id{};
}
dcon::ideology_id ideology_word(sys::state const& ws, uint16_t word) noexcept {
	uint32_t const v = word & 0xFFu;
	return v <= ws.container.ideology_size() ? dcon::ideology_id(dcon::ideology_id::value_base_t(v)) : dcon::ideology_id{};
}
// Option ids use the whole 16-bit word, unlike the byte-sized ids above: 0x0103 stays 259, and is
// null unless at least 259 options exist.
dcon::issue_option_id issue_option_word(sys::state const& ws, uint16_t word) noexcept {
	return word <= ws.container.issue_option_size() ? dcon::issue_option_id(dcon::issue_option_id::value_base_t(word))
		: dcon::issue_option_id{};
}
dcon::reform_option_id reform_option_word(sys::state const& ws, uint16_t word) noexcept {
	return word <= ws.container.reform_option_size() ? dcon::reform_option_id(dcon::reform_option_id::value_base_t(word))
		: dcon::reform_option_id{};
}

// The laws changed: the nation's rule bits and modifiers follow.
void refresh_laws(sys::state& ws, dcon::nation_id n) {
	culture::update_nation_issue_rules(ws, n);
	sys::recompute_national_modifiers(ws, n);
}

// Both ids are tested first, so an empty slot or a word out of range changes nothing and costs no
// recompute. The refresh must follow the set, or it would work from the old option.
void put_issue_option(sys::state& ws, dcon::nation_id n, dcon::issue_option_id o) {
	if(!n || !o)
		return;
	politics::set_issue_option(ws, n, o);
	refresh_laws(ws, n);
}
void put_reform_option(sys::state& ws, dcon::nation_id n, dcon::reform_option_id o) {
	if(!n || !o)
		return;
	politics::set_reform_option(ws, n, o);
	refresh_laws(ws, n);
}

// Resets up to `count` reforms of the category that stand away from their base option, chosen at
// random; reports `count` values consumed whatever it reset.
uint32_t remove_random_reforms(sys::state& ws, dcon::nation_id n, culture::issue_category category, uint16_t count,
	uint32_t r_lo, uint32_t r_hi) {
	// Even without a nation the full count is reported, because it is added to the offset of the
	// next sibling's draws; a smaller figure would shift them.
	if(!n)
		return count;
	auto const& c = ws.container;
	std::vector<dcon::reform_option_id> bases;
	for(auto r : c.reform_range()) {
		if(c.reform.reform_type[r] != uint8_t(category))
			continue;
		// Option 0 is the base. A reform that has none, or already stands at it, is left out, so
		// no draw is spent on it.
		auto const base = c.reform.options[r][0];
		if(base && c.nation.reforms.get(n, r) != base)
			bases.push_back(base);
	}
	// The offset runs down from count - 1, and the loop ends early once no candidate is left. With
	// count 3 and two candidates it draws at r_hi + 2 and r_hi + 1, resets both, and the function
	// still returns 3.
	for(uint32_t k = count; k-- > 0 && !bases.empty();) {
		uint64_t const position = draw(ws, r_lo, r_hi + k) % uint64_t(bases.size());
		politics::set_reform_option(ws, n, bases[size_t(position)]);
		// The last candidate fills the gap and the list shrinks by one, so no reform is drawn
		// twice and the modulo stays within the list.
		bases[size_t(position)] = bases.back();
		bases.pop_back();
	}
	// One refresh after the loop covers all the resets; it also runs when nothing was reset.
	refresh_laws(ws, n);
	return count;
}

// The primary nation takes the ideology of the party ruling nation `source`; nothing when none rules.
void follow_ruling_ideology(sys::state& ws, dcon::nation_id n, dcon::nation_id source) {
	if(!n || !source)
		return;
	auto const party = ws.container.nation.ruling_party[source];
	if(party)
		politics::force_ruling_party_ideology(ws, n, ws.container.political_party.ideology[party]);
}

} // namespace

EFFECT_RUN(government_name) {
	auto const n = nation_slot(ws, p);
	auto const government = government_word(ws, node[1]);
	if(n && government)
		politics::change_government_type(ws, n, government);
	return 0;
}
EFFECT_RUN(government_reb) {
	auto const n = nation_slot(ws, p);
	// The from slot is read as a rebel faction here, whereas ruling_party_ideology_from reads it
	// as a nation.
	auto const faction = rebel_slot(ws, f);
	if(!n || !faction)
		return 0;
	auto const& c = ws.container;
	auto const type = c.rebel_faction.type[faction];
	auto const current = c.nation.government_type[n];
	if(!type || !current)
		return 0;
	// The lookup uses both the rebel type and the government the nation has now, so one type of
	// rebel can lead to different governments; an empty entry leaves the present one in place.
	if(auto const next = c.rebel_type.government_change.get(type, current); next)
		politics::change_government_type(ws, n, next);
	return 0;
}
EFFECT_RUN(ruling_party_ideology_name) {
	auto const n = nation_slot(ws, p);
	auto const g = ideology_word(ws, node[1]);
	if(n && g)
		politics::force_ruling_party_ideology(ws, n, g);
	return 0;
}
EFFECT_RUN(ruling_party_ideology_this) {
	follow_ruling_ideology(ws, nation_slot(ws, p), nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(ruling_party_ideology_from) {
	follow_ruling_ideology(ws, nation_slot(ws, p), nation_slot(ws, f));
	return 0;
}
EFFECT_RUN(election) {
	if(auto const n = nation_slot(ws, p))
		politics::start_election(ws, n);
	return 0;
}
EFFECT_RUN(social_reform_nation) {
	put_issue_option(ws, nation_slot(ws, p), issue_option_word(ws, node[1]));
	return 0;
}
EFFECT_RUN(political_reform_nation) {
	put_issue_option(ws, nation_slot(ws, p), issue_option_word(ws, node[1]));
	return 0;
}
EFFECT_RUN(social_reform_province) {
	put_issue_option(ws, province_owner(ws, province_slot(ws, p)), issue_option_word(ws, node[1]));
	return 0;
}
EFFECT_RUN(political_reform_province) {
	put_issue_option(ws, province_owner(ws, province_slot(ws, p)), issue_option_word(ws, node[1]));
	return 0;
}
EFFECT_RUN(military_reform) {
	// Military and economic reforms use reform options, a separate id type from the issue options
	// of the social and political ones. The option alone decides which reform changes.
	put_reform_option(ws, nation_slot(ws, p), reform_option_word(ws, node[1]));
	return 0;
}
EFFECT_RUN(economic_reform) {
	put_reform_option(ws, nation_slot(ws, p), reform_option_word(ws, node[1]));
	return 0;
}
EFFECT_RUN(remove_random_military_reforms) {
	// The payload word is both the limit on resets and the number of values reported as consumed.
	return remove_random_reforms(ws, nation_slot(ws, p), culture::issue_category::military, node[1], r_lo, r_hi);
}
EFFECT_RUN(remove_random_economic_reforms) {
	return remove_random_reforms(ws, nation_slot(ws, p), culture::issue_category::economic, node[1], r_lo, r_hi);
}

EFFECT_INSTANTIATE(government_name)
EFFECT_INSTANTIATE(government_reb)
EFFECT_INSTANTIATE(ruling_party_ideology_name)
EFFECT_INSTANTIATE(ruling_party_ideology_this)
EFFECT_INSTANTIATE(ruling_party_ideology_from)
EFFECT_INSTANTIATE(election)
EFFECT_INSTANTIATE(social_reform_nation)
EFFECT_INSTANTIATE(political_reform_nation)
EFFECT_INSTANTIATE(social_reform_province)
EFFECT_INSTANTIATE(political_reform_province)
EFFECT_INSTANTIATE(military_reform)
EFFECT_INSTANTIATE(economic_reform)
EFFECT_INSTANTIATE(remove_random_military_reforms)
EFFECT_INSTANTIATE(remove_random_economic_reforms)

} // namespace effect
