// The values of an event's text placeholders.
#include "descriptions/events/event_substitutions.hpp"
#include "descriptions/events/decision_substitutions.hpp"

#include "core/rng.hpp"
#include "core/state.hpp"
#include "gamerules/economy/production.hpp"
#include "queries/demographics.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace event {

namespace {

using text::variable;

// Every id is checked against its table before a lookup: a pending record may name a row that
// is gone since, and such a row is none.
struct lookups {
	// A view over the game state made per call; it holds references only, so it must not outlive
	// the state it was built from.
	sys::state const& s;
	// Bound from s, so it has to stay declared after it: members are initialised in declaration
	// order.
	dcon::data_container const& c = s.container;

	// The size test comes before nation_is_valid, so the table is not asked about a row beyond its
	// end. An index within the size can still name a deleted nation, which is why both tests are
	// needed.
	dcon::nation_id nation(dcon::nation_id n) const noexcept {
		return n && uint32_t(n.index()) < c.nation_size() && c.nation_is_valid(n) ? n : dcon::nation_id{};
	}
	// Provinces get a range test only, unlike nations and state instances, whose rows are also
	// tested for validity.
	dcon::province_id province(dcon::province_id p) const noexcept {
		return p && uint32_t(p.index()) < c.province_size() ? p : dcon::province_id{};
	}
	dcon::state_instance_id state(dcon::state_instance_id si) const noexcept {
		return si && uint32_t(si.index()) < c.state_instance_size() && c.state_instance_is_valid(si) ? si : dcon::state_instance_id{};
	}
	dcon::national_identity_id identity(dcon::national_identity_id i) const noexcept {
		return i && uint32_t(i.index()) < c.national_identity_size() ? i : dcon::national_identity_id{};
	}
	// Indexes the ownership table directly, so p has to come from province() or be none. The
	// stored owner is passed through nation() again before it is handed on.
	dcon::nation_id owner_of(dcon::province_id p) const noexcept {
		return p ? nation(c.province_ownership.nation[p]) : dcon::nation_id{};
	}
	dcon::state_instance_id state_of(dcon::province_id p) const noexcept {
		return p ? state(c.province.state_membership[p]) : dcon::state_instance_id{};
	}
	// Expects n already checked by nation(). Since none in gives none out, calls can be chained,
	// as in continent_name(capital_of(attacker)), without a test between them.
	dcon::province_id capital_of(dcon::nation_id n) const noexcept {
		return n ? province(c.nation.capital[n]) : dcon::province_id{};
	}
	// The capital of the state instance itself, which can differ from the capital of the nation
	// that owns it.
	dcon::province_id capital_of(dcon::state_instance_id si) const noexcept {
		return si ? province(c.state_instance.capital[si]) : dcon::province_id{};
	}
	dcon::nation_id state_owner(dcon::state_instance_id si) const noexcept {
		return si ? nation(c.state_ownership.nation[si]) : dcon::nation_id{};
	}
	// A continent is stored as a modifier on the province, so its name comes from the modifier
	// table.
	dcon::text_key continent_name(dcon::province_id p) const noexcept {
		auto const m = p ? c.province.continent[p] : dcon::modifier_id{};
		return m ? c.modifier.name[m] : dcon::text_key{};
	}
	dcon::text_key adjective(dcon::nation_id n) const {
		return n ? text::get_adjective(s, n) : dcon::text_key{};
	}
	dcon::text_key ruler_title(dcon::nation_id n) const {
		return n ? text::get_ruler_title(s, n) : dcon::text_key{};
	}
	// The cultural union of the group of the nation's primary culture.
	dcon::national_identity_id union_of(dcon::nation_id n) const noexcept {
		auto const culture = n ? c.nation.primary_culture[n] : dcon::culture_id{};
		auto const group = culture ? c.culture_group_membership.group[culture] : dcon::culture_group_id{};
		if(!group)
			return {};
		// The union relation is read with the group's raw value as its row id, so this relies on
		// both tables numbering their rows alike.
		return identity(c.cultural_union_of.identity[dcon::cultural_union_of_id(group.value)]);
	}
	// The nation that currently bears the identity, or none when nobody does; the identity itself
	// can still supply an adjective then.
	dcon::nation_id holder_of(dcon::national_identity_id i) const noexcept {
		return i ? nation(c.identity_holder.nation[i]) : dcon::nation_id{};
	}
	// Slots in a pending event are plain integers whose meaning depends on the slot type beside
	// them. A negative slot, the default in event_objects, means none and is filtered out before
	// an id is built from it.
	dcon::nation_id slot_nation(int32_t slot) const noexcept {
		return slot >= 0 ? nation(dcon::nation_id::from_index(slot)) : dcon::nation_id{};
	}
	dcon::state_instance_id slot_state(int32_t slot) const noexcept {
		return slot >= 0 ? state(dcon::state_instance_id::from_index(slot)) : dcon::state_instance_id{};
	}
	dcon::province_id slot_province(int32_t slot) const noexcept {
		return slot >= 0 ? province(dcon::province_id::from_index(slot)) : dcon::province_id{};
	}
};

// What an event is about, brought to one shape for the four kinds of record. objects_of fills it
// with checked ids, so later code may index tables with them after testing only for none.
struct event_objects {
	dcon::nation_id nation;
	dcon::province_id province;
	dcon::state_instance_id state;
	// The nation's capital for a national event, but the capital of the province's state for a
	// provincial one.
	dcon::province_id capital;
	// People of the nation for a national event, of the single province for a provincial one.
	int64_t population = 0;
	// The day stored in the record, not the current day; it also keys the random picks.
	sys::date date;
	// The primary slot is copied from national records only. For the other kinds it stays none,
	// which steers from_of into its fallback branches.
	slot_type primary_type = slot_type::none;
	int32_t primary_slot = -1;
	// Who or what caused the event. The two free kinds leave it none, so all their "from" values
	// come out empty.
	slot_type from_type = slot_type::none;
	int32_t from_slot = -1;
};

// Converts a float to a whole number, cutting the fraction. NaN gives 0 and large values are
// clamped to 9e18, just inside the int64_t range of about 9.22e18, because casting a float outside
// that range is undefined.
int64_t whole(float v) noexcept {
	if(!(v == v))
		return 0;
	return v >= 9.0e18f ? int64_t(9'000'000'000'000'000'000) : v <= -9.0e18f ? -int64_t(9'000'000'000'000'000'000) : int64_t(v);
}

// Resolves a pending record into checked objects. The record holds one of four layouts, and kind
// says which one may be read.
event_objects objects_of(lookups const& l, pending_event const& t) {
	auto const& c = l.c;
	event_objects o;
	// Starts from the nation and derives the place from its capital. Each step uses the one before
	// it, so the order matters; a nation that is gone leaves all of them none and the population
	// 0.
	auto national = [&](dcon::nation_id n, sys::date d) {
		o.nation = l.nation(n);
		o.province = l.capital_of(o.nation);
		o.state = l.state_of(o.province);
		o.capital = o.province;
		o.population = o.nation ? whole(c.nation.demographics.get(o.nation, demographics::key(demographics::total))) : 0;
		o.date = d;
	};
	// Works the other way round: the province comes first, and the owner and state follow from it.
	// An unowned province leaves the nation none while the province values remain.
	auto provincial = [&](dcon::province_id p, sys::date d) {
		o.province = l.province(p);
		o.nation = l.owner_of(o.province);
		o.state = l.state_of(o.province);
		o.capital = l.capital_of(o.state);
		o.population = o.province ? whole(c.province.demographics.get(o.province, demographics::key(demographics::total))) : 0;
		o.date = d;
	};
	switch(t.kind) {
	case pending_kind::national:
		national(t.national.n, t.national.date);
		o.primary_type = t.national.pt;
		o.primary_slot = t.national.primary_slot;
		o.from_type = t.national.ft;
		o.from_slot = t.national.from_slot;
		// A national event aimed at a state replaces only the state. Province and capital keep
		// pointing at the nation's capital, which may lie in another state.
		if(o.primary_type == slot_type::state)
			o.state = l.slot_state(o.primary_slot);
		break;
	case pending_kind::free_national:
		national(t.free_national.n, t.free_national.date);
		break;
	case pending_kind::provincial:
		provincial(t.provincial.p, t.provincial.date);
		o.from_type = t.provincial.ft;
		o.from_slot = t.provincial.from_slot;
		break;
	case pending_kind::free_provincial:
		provincial(t.free_provincial.p, t.free_provincial.date);
		break;
	}
	return o;
}

// The same kinds of object as event_objects, for the cause of the event; they all stay none when
// the record names no cause.
struct from_objects {
	dcon::nation_id nation;
	dcon::province_id province;
	dcon::state_instance_id state;
	dcon::province_id capital;
};

// Needs the finished result of objects_of, because the primary slot decides which place goes with
// a causing nation or state.
from_objects from_of(lookups const& l, event_objects const& o) {
	from_objects f;
	switch(o.from_type) {
	case slot_type::nation:
		f.nation = l.slot_nation(o.from_slot);
		f.capital = l.capital_of(f.nation);
		// With a causing nation, the place is the event's primary object if it is a state or
		// province, and otherwise the nation's own capital. A nation acting on a state thus gives
		// that state and the state's capital, while f.capital stays the nation's.
		if(o.primary_type == slot_type::state) {
			f.state = l.slot_state(o.primary_slot);
			f.province = l.capital_of(f.state);
		} else if(o.primary_type == slot_type::province) {
			f.province = l.slot_province(o.primary_slot);
			f.state = l.state_of(f.province);
		} else {
			f.province = f.capital;
			f.state = l.state_of(f.capital);
		}
		break;
	case slot_type::state:
		f.state = l.slot_state(o.from_slot);
		f.nation = l.state_owner(f.state);
		f.capital = l.capital_of(f.state);
		// A causing state is represented by its capital unless the event is about one particular
		// province.
		f.province = o.primary_type == slot_type::province ? l.slot_province(o.primary_slot) : f.capital;
		break;
	case slot_type::province:
		f.province = l.slot_province(o.from_slot);
		f.nation = l.owner_of(f.province);
		f.state = l.state_of(f.province);
		// For a causing province, the capital is the province itself, not that of its state or
		// owner.
		f.capital = f.province;
		break;
	default:
		break;
	}
	return f;
}


} // namespace

// Reads the definition table that matches the kind. An id outside that table leaves the result at
// its defaults, so callers get null keys and a null options pointer rather than a failure.
event_texts texts_of(sys::state const& s, pending_event const& e) noexcept {
	auto const& c = s.container;
	event_texts t;
	switch(e.kind) {
	case pending_kind::national:
		if(auto const id = e.national.e; id && uint32_t(id.index()) < c.national_event_size()) {
			// The options are handed out as a pointer to the definition's own entries, not copied,
			// so the result must not be kept past a reload of the definitions.
			t = {c.national_event.name[id], c.national_event.description[id], c.national_event.immediate_effect[id],
				c.national_event.options[id].data(), c.national_event.image[id]};
		}
		break;
	case pending_kind::free_national:
		if(auto const id = e.free_national.e; id && uint32_t(id.index()) < c.free_national_event_size()) {
			t = {c.free_national_event.name[id], c.free_national_event.description[id],
				c.free_national_event.immediate_effect[id], c.free_national_event.options[id].data(),
				c.free_national_event.image[id]};
		}
		break;
	case pending_kind::provincial:
		if(auto const id = e.provincial.e; id && uint32_t(id.index()) < c.provincial_event_size()) {
			// Provincial definitions supply no image here, so the last field stays none; the same
			// holds for the free provincial kind.
			t = {c.provincial_event.name[id], c.provincial_event.description[id], c.provincial_event.immediate_effect[id],
				c.provincial_event.options[id].data(), {}};
		}
		break;
	case pending_kind::free_provincial:
		if(auto const id = e.free_provincial.e; id && uint32_t(id.index()) < c.free_provincial_event_size()) {
			t = {c.free_provincial_event.name[id], c.free_provincial_event.description[id],
				c.free_provincial_event.immediate_effect[id], c.free_provincial_event.options[id].data(), {}};
		}
		break;
	}
	return t;
}

// The map has to be filled before either text is added, since both are resolved against it. Each
// box is closed before the next one opens, which places the description below the name.
void write_message_text(sys::state& state, text::layout_base& writer, pending_event const& target) {
	text::substitution_map map;
	fill_event_substitutions(state, map, target);
	auto const t = texts_of(state, target);
	auto name = text::open_layout_box(writer, 0);
	text::add_key_text_to_box(state, writer, name, t.name, map);
	writer.close_box(name);
	auto description = text::open_layout_box(writer, 0);
	text::add_line_break_to_box(state, writer, description);
	text::add_key_text_to_box(state, writer, description, t.description, map);
	writer.close_box(description);
}

// Resolves the event's objects first, then the cause, which depends on them, and then writes the
// variables. Most are written even when there is nothing to show, with a none value; the two
// culture names, the factory and anyprovince are added only if there is something to choose from.
void fill_event_substitutions(sys::state const& state, text::substitution_map& map, pending_event const& target) {
	lookups const l{state};
	auto const& c = state.container;
	auto const o = objects_of(l, target);
	auto const f = from_of(l, o);
	auto const n = o.nation;
	auto const p = o.province;

	// One draw for every pick of the call: fixed by the nation and the day.
	uint32_t const a = uint32_t(n ? n.index() : -1) * 64u;
	// Only the low 32 bits are kept, so that pick can multiply without overflow. Nation index 3
	// gives a = 192, and no nation wraps to 4294967232. The event itself is not part of the key,
	// so two events of one nation on the same day get the same picks.
	uint64_t const r = rng::random128_with_counter(state, a, o.date.to_raw_value()).second & 0xFFFFFFFFu;
	// Scales the draw to an index from 0 to count - 1: r is below 2^32, so the product shifted
	// down is always below count. With r = 2147483648 and count 5 the result is 2. An empty list
	// would give 0, so callers test for that first.
	auto pick = [&](size_t count) { return size_t((r * uint64_t(count)) >> 32); };

	auto key = [&](variable v, dcon::text_key k) { map.add(v, k); };
	auto culture_name = [&](dcon::culture_id k) { return k ? c.culture.name[k] : dcon::text_key{}; };
	auto religion_name = [&](dcon::religion_id k) { return k ? c.religion.name[k] : dcon::text_key{}; };
	auto identity_adjective = [&](dcon::national_identity_id i) { return i ? c.national_identity.adjective[i] : dcon::text_key{}; };

	// For a national event p is the capital, so the province variables describe the capital there.
	key(variable::continentname, l.continent_name(p));
	map.add(variable::provincename, p);
	key(variable::provinceculture, p ? culture_name(c.province.dominant_culture[p]) : dcon::text_key{});
	key(variable::provincereligion, p ? religion_name(c.province.dominant_religion[p]) : dcon::text_key{});
	map.add(variable::state, o.state);
	map.add(variable::statename, o.state);
	// Three spellings in the event texts for the same nation.
	map.add(variable::country, n);
	map.add(variable::countryname, n);
	map.add(variable::thiscountry, n);
	key(variable::country_adj, l.adjective(n));
	// The stored target may have ceased to exist since, so it is checked like the ids of the
	// record.
	auto const cb_target = n ? l.nation(c.nation.constructing_cb_target[n]) : dcon::nation_id{};
	map.add(variable::cb_target_name, cb_target);
	key(variable::cb_target_name_adj, l.adjective(cb_target));
	// Takes o.capital, which makes this the state's capital in a provincial event.
	map.add(variable::capital, o.capital);
	key(variable::monarchtitle, l.ruler_title(n));
	auto const primary_culture = n ? c.nation.primary_culture[n] : dcon::culture_id{};
	key(variable::culture, culture_name(primary_culture));
	auto const cultural_union = l.union_of(n);
	// The nation bearing the union identity is none while no one has formed it, but the adjective
	// below comes from the identity and is available regardless.
	map.add(variable::culture_group_union, l.holder_of(cultural_union));
	key(variable::union_adj, identity_adjective(cultural_union));
	key(variable::countryculture, culture_name(primary_culture));
	auto const sphere = n ? l.nation(c.nation.in_sphere_of[n]) : dcon::nation_id{};
	map.add(variable::spheremaster, sphere);
	key(variable::spheremaster_adj, l.adjective(sphere));
	// The union here is that of the sphere leader's own primary culture, not of the event's
	// nation.
	key(variable::spheremaster_union_adj, identity_adjective(l.union_of(sphere)));
	map.add(variable::fromcountry, f.nation);
	key(variable::fromcountry_adj, l.adjective(f.nation));
	map.add(variable::fromprovince, f.province);

	auto const& crisis = state.crisis_state;
	// Outside a crisis the members of crisis_state are not read for the texts: all crisis
	// variables become none and the temperature 0.
	bool const crisis_on = crisis.type != 0;
	auto const taker = crisis_on ? l.identity(crisis.liberation_tag) : dcon::national_identity_id{};
	// Taken from the identity rather than from a nation, so it is known even when no nation bears
	// that identity yet.
	auto const taker_capital = taker ? l.province(c.national_identity.capital[taker]) : dcon::province_id{};
	map.add(variable::crisistaker, taker);
	key(variable::crisistaker_adj, identity_adjective(taker));
	map.add(variable::crisistaker_capital, taker_capital);
	key(variable::crisistaker_continent, l.continent_name(taker_capital));
	auto const attacker = crisis_on ? l.nation(crisis.primary_attacker) : dcon::nation_id{};
	auto const defender = crisis_on ? l.nation(crisis.primary_defender) : dcon::nation_id{};
	map.add(variable::crisisattacker, attacker);
	map.add(variable::crisisattacker_capital, l.capital_of(attacker));
	key(variable::crisisattacker_continent, l.continent_name(l.capital_of(attacker)));
	map.add(variable::crisisdefender, defender);
	map.add(variable::crisisdefender_capital, l.capital_of(defender));
	key(variable::crisisdefender_continent, l.continent_name(l.capital_of(defender)));
	// The target is the same nation as the defender.
	map.add(variable::crisistarget, defender);
	key(variable::crisistarget_adj, l.adjective(defender));
	map.add(variable::crisisarea, crisis_on ? l.state(crisis.state) : dcon::state_instance_id{});
	map.add(variable::temperature, text::fp_two_places{crisis_on ? crisis.temperature : 0.0f});

	// The date is stored relative to the start date, which is therefore needed to get the calendar
	// year and day.
	auto const ymd = o.date.to_ymd(state.start_date);
	map.add(variable::year, int64_t(ymd.year));
	map.add(variable::day, int64_t(ymd.day));
	auto const government = n ? c.nation.government_type[n] : dcon::government_type_id{};
	key(variable::government, government ? c.government_type.name[government] : dcon::text_key{});
	auto const party = n ? c.nation.ruling_party[n] : dcon::political_party_id{};
	// Nation, party and ideology are followed one link at a time; a missing link makes the rest
	// none instead of indexing with an empty id.
	auto const ideology = party ? c.political_party.ideology[party] : dcon::ideology_id{};
	key(variable::ideology, ideology ? c.ideology.name[ideology] : dcon::text_key{});
	key(variable::party, party ? c.political_party.name[party] : dcon::text_key{});
	// The nation's or the province's total, depending on the kind of event.
	map.add(variable::pop, text::large_number{o.population});
	key(variable::fromcontinent, l.continent_name(f.province));
	// Written as the province's name key, while the capital variable above holds the province
	// itself.
	key(variable::fromcapital, f.capital ? c.province.name[f.capital] : dcon::text_key{});
	key(variable::religion, n ? religion_name(c.nation.religion[n]) : dcon::text_key{});
	float const infamy = n ? c.nation.infamy[n] : 0.0f;
	// Two names for one value: both variables show the nation's infamy with two decimals.
	map.add(variable::infamy, text::fp_two_places{infamy});
	map.add(variable::badboy, text::fp_two_places{infamy});
	map.add(variable::overlord, n ? l.nation(c.overlord.ruler[n]) : dcon::nation_id{});
	auto const value = n ? c.nation.national_value[n] : dcon::modifier_id{};
	key(variable::nationalvalue, value ? c.modifier.name[value] : dcon::text_key{});
	auto const rgo = p ? c.province.rgo[p] : dcon::commodity_id{};
	key(variable::good, rgo ? c.commodity.name[rgo] : dcon::text_key{});
	key(variable::resource, rgo ? c.commodity.name[rgo] : dcon::text_key{});
	auto const terrain = p ? c.province.terrain[p] : dcon::modifier_id{};
	key(variable::terrain, terrain ? c.modifier.name[terrain] : dcon::text_key{});
	// The factories are counted only when there is a state; otherwise the text shows 0.
	map.add(variable::numfactories, text::large_number{o.state ? int64_t(economy::state_factory_count(state, o.state)) : 0});
	key(variable::fromruler, l.ruler_title(f.nation));
	// The focus is the one the owner has placed on this state, so it follows o.state and not the
	// nation.
	auto const focus = o.state ? c.state_instance.owner_focus[o.state] : dcon::national_focus_id{};
	key(variable::focus, focus ? c.national_focus.name[focus] : dcon::text_key{});
	key(variable::nf, focus ? c.national_focus.name[focus] : dcon::text_key{});
	// Both lists must have entries, so a first name is never written without a last name. One draw
	// serves both: at a quarter of the range, lists of 8 and 20 names give entries 2 and 5.
	if(primary_culture) {
		auto const first = c.culture.first_names.get(primary_culture);
		auto const last = c.culture.last_names.get(primary_culture);
		if(!first.empty() && !last.empty()) {
			map.add(variable::culture_first_name, state.to_string_view(first[pick(first.size())]));
			map.add(variable::culture_last_name, state.to_string_view(last[pick(last.size())]));
		}
	}
	map.add(variable::fromstatename, f.state);
	if(p) {
		auto const factories = c.factory_location_of_province(p);
		if(!factories.empty()) {
			// A province may hold several factories; the first in the relation's order stands for
			// them, and the variable is left out if there is none.
			auto const type = c.factory.building_type[dcon::factory_id(*factories.begin())];
			if(type)
				key(variable::factory, c.factory_type.name[type]);
		}
	}
	auto const tech = n ? c.nation.current_research[n] : dcon::technology_id{};
	key(variable::tech, tech ? c.technology.name[tech] : dcon::text_key{});
	// The day of the event and the current day are separate variables, since a text can be built
	// later than the event's date.
	map.add(variable::date, o.date);
	map.add(variable::now, state.current_date);
	// The controller can differ from the owner, for example under occupation, so each is looked up
	// in its own relation.
	map.add(variable::control, p ? l.nation(c.province_control.nation[p]) : dcon::nation_id{});
	map.add(variable::owner, l.owner_of(p));
	if(n) {
		auto const owned = c.province_ownership_of_nation(n);
		if(!owned.empty()) {
			// The index is below the number of owned provinces, so the advance below stops before
			// the end of the range. It depends on that range's order as well as on the draw.
			auto const index = pick(owned.size());
			auto it = owned.begin();
			std::advance(it, std::ptrdiff_t(index));
			map.add(variable::anyprovince, dcon::province_id(*it));
		}
	}
}

} // namespace event

namespace ui {

// The decision counterpart of fill_event_substitutions, using the same checks and variable names.
// A decision has only a nation, so there are no variables for a cause, a state or a local
// province, and dates come from the current day.
void fill_decision_substitutions(sys::state const& state, text::substitution_map& map, dcon::nation_id nation) {
	using text::variable;
	// The helper sits in the unnamed namespace inside event, so it can be reached from here only
	// because both functions share one source file.
	event::lookups const l{state};
	auto const& c = state.container;
	auto const n = l.nation(nation);
	auto key = [&](variable v, dcon::text_key k) { map.add(v, k); };
	auto identity_adjective = [&](dcon::national_identity_id i) { return i ? c.national_identity.adjective[i] : dcon::text_key{}; };

	key(variable::country_adj, l.adjective(n));
	map.add(variable::country, n);
	map.add(variable::countryname, n);
	map.add(variable::thiscountry, n);
	auto const capital = l.capital_of(n);
	map.add(variable::capital, capital);
	key(variable::monarchtitle, l.ruler_title(n));
	// With no province of its own, the decision takes the continent from the nation's capital.
	key(variable::continentname, l.continent_name(capital));
	auto const ymd = state.current_date.to_ymd(state.start_date);
	map.add(variable::year, int64_t(ymd.year));
	map.add(variable::day, int64_t(ymd.day));
	auto const sphere = n ? l.nation(c.nation.in_sphere_of[n]) : dcon::nation_id{};
	map.add(variable::spheremaster, sphere);
	key(variable::spheremaster_adj, l.adjective(sphere));
	key(variable::spheremaster_union_adj, identity_adjective(l.union_of(sphere)));
	auto const government = n ? c.nation.government_type[n] : dcon::government_type_id{};
	key(variable::government, government ? c.government_type.name[government] : dcon::text_key{});
	auto const party = n ? c.nation.ruling_party[n] : dcon::political_party_id{};
	auto const ideology = party ? c.political_party.ideology[party] : dcon::ideology_id{};
	key(variable::ideology, ideology ? c.ideology.name[ideology] : dcon::text_key{});
	key(variable::party, party ? c.political_party.name[party] : dcon::text_key{});
	auto const religion = n ? c.nation.religion[n] : dcon::religion_id{};
	key(variable::religion, religion ? c.religion.name[religion] : dcon::text_key{});
	float const infamy = n ? c.nation.infamy[n] : 0.0f;
	map.add(variable::infamy, text::fp_two_places{infamy});
	map.add(variable::badboy, text::fp_two_places{infamy});
	map.add(variable::overlord, n ? l.nation(c.overlord.ruler[n]) : dcon::nation_id{});
	auto const value = n ? c.nation.national_value[n] : dcon::modifier_id{};
	key(variable::nationalvalue, value ? c.modifier.name[value] : dcon::text_key{});

	// The crisis as recorded, whether or not one is running.
	auto const& crisis = state.crisis_state;
	// No crisis type is tested here, unlike for events, so the last recorded identity and nations
	// may still appear. The lookups continue to turn ids that no longer name a row into none.
	auto const taker = l.identity(crisis.liberation_tag);
	auto const taker_capital = taker ? l.province(c.national_identity.capital[taker]) : dcon::province_id{};
	map.add(variable::crisistaker, taker);
	key(variable::crisistaker_adj, identity_adjective(taker));
	map.add(variable::crisistaker_capital, taker_capital);
	key(variable::crisistaker_continent, l.continent_name(taker_capital));
	auto const attacker = l.nation(crisis.primary_attacker);
	auto const defender = l.nation(crisis.primary_defender);
	map.add(variable::crisisattacker, attacker);
	map.add(variable::crisisattacker_capital, l.capital_of(attacker));
	key(variable::crisisattacker_continent, l.continent_name(l.capital_of(attacker)));
	map.add(variable::crisisdefender, defender);
	map.add(variable::crisisdefender_capital, l.capital_of(defender));
	key(variable::crisisdefender_continent, l.continent_name(l.capital_of(defender)));
	map.add(variable::crisistarget, defender);
	key(variable::crisistarget_adj, l.adjective(defender));
	map.add(variable::crisisarea, l.state(crisis.state));
	// The stored temperature is shown as it stands and is not forced to 0 outside a crisis.
	map.add(variable::temperature, text::fp_two_places{crisis.temperature});

	auto const culture = n ? c.nation.primary_culture[n] : dcon::culture_id{};
	key(variable::culture, culture ? c.culture.name[culture] : dcon::text_key{});
	key(variable::countryculture, culture ? c.culture.name[culture] : dcon::text_key{});
	auto const cultural_union = l.union_of(n);
	map.add(variable::culture_group_union, l.holder_of(cultural_union));
	key(variable::union_adj, identity_adjective(cultural_union));

	// One draw for the picks: fixed by the nation and its culture.
	uint32_t const a = uint32_t(n ? n.index() : -1) * 64u;
	// The culture takes the place the date has for events, so the picks do not change from day to
	// day. No culture becomes 4294967295, a key that differs from that of a real culture.
	uint32_t const b = uint32_t(culture ? culture.index() : -1);
	uint64_t const r = rng::random128_with_counter(state, a, b).second & 0xFFFFFFFFu;
	// The same scaling as for events: a result from 0 to count - 1 for a count above 0.
	auto pick = [&](size_t count) { return size_t((r * uint64_t(count)) >> 32); };
	if(culture) {
		auto const first = c.culture.first_names.get(culture);
		auto const last = c.culture.last_names.get(culture);
		// As for events, the two names are added together or not at all.
		if(!first.empty() && !last.empty()) {
			map.add(variable::culture_first_name, state.to_string_view(first[pick(first.size())]));
			map.add(variable::culture_last_name, state.to_string_view(last[pick(last.size())]));
		}
	}
	auto const tech = n ? c.nation.current_research[n] : dcon::technology_id{};
	key(variable::tech, tech ? c.technology.name[tech] : dcon::text_key{});
	map.add(variable::now, state.current_date);
	if(n) {
		auto const owned = c.province_ownership_of_nation(n);
		if(!owned.empty()) {
			auto it = owned.begin();
			// The pick stays below the number of owned provinces, so the iterator never reaches
			// the end. Gaining or losing provinces can change which one is chosen even though the
			// draw is fixed.
			std::advance(it, std::ptrdiff_t(pick(owned.size())));
			map.add(variable::anyprovince, dcon::province_id(*it));
		}
	}
}

} // namespace ui
