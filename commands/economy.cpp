// The economy commands: national focuses, research, province buildings, factories, unit
// construction, the budget, stockpiles and rally points.
#include "commands/economy.hpp"

#include "core/definitions/game_definitions.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/military_queries.hpp"
#include "queries/state_queries.hpp"
#include "commands/command_table.hpp"
#include "platform/assertion.hpp"
#include "parsing/definitions/modifier_keys.hpp"

#include <algorithm>
#include <cmath>

namespace command {

namespace {

using building = economy::province_building_type;
namespace rule = culture::issue_rule;

// A value of a keyed array, the zero value for a key beyond the keys it holds.
template<typename A, typename I, typename K>
auto keyed(A const& array, I id, K key) noexcept {
	using T = std::remove_cvref_t<decltype(array.get(id, key))>;
	// Key values start at 1 because 0 is the null key, so the last valid value equals the count.
	// With a count of 5, values 1 to 5 are read, while 0 and 6 give the zero value. The result is
	// a copy, so callers can't write through it.
	return key && key.value <= array.key_count() ? array.get(id, key) : T{};
}

// A nation's rules are packed into one bit mask. Given several bits at once, this is true as soon
// as one of them is set.
bool has_rule(sys::state const& s, dcon::nation_id n, uint32_t bit) noexcept {
	return (s.container.nation.combined_issue_rules[n] & bit) != 0;
}

bool is_disarmed(sys::state const& s, dcon::nation_id n) noexcept {
	// An unset date means not disarmed. The comparison is strict, so on the stored day itself the
	// nation may build again.
	auto const until = s.container.nation.disarmed_until[n];
	return until && s.current_date < until;
}

// A great power may invest in a civilised minor that allows foreign investment and is at peace with it.
bool may_invest_abroad(sys::state const& s, dcon::nation_id source, dcon::nation_id owner) noexcept {
	// The foreign investment rule is read from the owner, not from the investor. A nation can't
	// pass this test against itself, since it would have to be a great power and not be one, so
	// callers handle the owner's own case first.
	auto const& c = s.container;
	return c.nation.is_great_power.get(source) && !c.nation.is_great_power.get(owner) && c.nation.is_civilized.get(owner) &&
		has_rule(s, owner, rule::allow_foreign_investment) && !military::are_at_war(s, source, owner);
}

// The price of a set of goods at the goods' base costs.
float cost_of(sys::state const& s, economy::commodity_set const& goods) noexcept {
	// Sets are filled from the front, so the first empty or invalid slot ends the sum and anything
	// behind it is ignored. For example, 10 units at cost 2 and 5 units at cost 4, then an empty
	// slot, give 40.
	auto const& c = s.container;
	float total = 0.0f;
	for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
		auto const g = dcon::commodity_id(goods.commodity_type[i]);
		if(!g || !c.commodity_is_valid(g))
			break;
		total += goods.commodity_amounts[i] * c.commodity.cost[g];
	}
	return total;
}

// Returns null for the null id and for an id beyond the definition table, so callers must test the
// result before they read through it. The pointer refers into the table itself and is not owned by
// the caller.
military::unit_definition const* unit_of(sys::state const& s, dcon::unit_type_id t) noexcept {
	auto const& defs = s.military_definitions.unit_definitions;
	return t && size_t(t.index()) < defs.size() ? &defs[size_t(t.index())] : nullptr;
}

// A unit type is usable if its definition is active for everybody or if this nation has unlocked
// it. An unknown type counts as not active.
bool unit_is_active(sys::state const& s, dcon::nation_id n, dcon::unit_type_id t) noexcept {
	auto const* def = unit_of(s, t);
	return def && (def->active || keyed(s.container.nation.active_unit, n, t));
}

// The provinces of a state instance that its owner owns.
template<typename F>
void for_each_owned_province(sys::state const& s, dcon::state_instance_id st, F&& f) {
	// The state's definition lists its provinces whoever owns them, so several nations may share
	// one definition. The ownership test keeps those that belong to this instance's owner. Callers
	// should make sure the state has an owner, because a null owner would match unowned provinces.
	auto const& c = s.container;
	auto const owner = c.state_ownership.nation[st];
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[st]))
		if(c.province_ownership.nation[p] == owner)
			f(dcon::province_id(p));
}

// Finds the first construction of this factory type in the state, whether it is a new factory or
// an upgrade and whichever nation ordered it. Callers that care about either must test the row
// they get back. The null id means there is none.
dcon::state_building_construction_id first_construction(sys::state const& s, dcon::state_instance_id st,
	dcon::factory_type_id t) noexcept {
	auto const& c = s.container;
	for(auto sc : c.state_building_construction_of_state(st))
		if(c.state_building_construction.type[sc] == t)
			return sc;
	return dcon::state_building_construction_id{};
}

// A province may hold several factories, but commands name one by province and type, so the first
// match stands for that pair. The null id means there is none.
dcon::factory_id first_factory(sys::state const& s, dcon::province_id p, dcon::factory_type_id t) noexcept {
	auto const& c = s.container;
	for(auto f : c.factory_location_of_province(p))
		if(c.factory.building_type[dcon::factory_id(f)] == t)
			return dcon::factory_id(f);
	return dcon::factory_id{};
}

// Lets an executor find out that a table is full before it writes anything else. A table of
// capacity 100 has room at 99 used rows and none at 100.
template<typename Relation>
bool has_free_row(uint32_t used) noexcept {
	return used < Relation::capacity;
}

} // namespace

// ---- National focus

bool can_set_national_focus(sys::state const& s, dcon::nation_id source, national_focus_data const& d) {
	dcon::state_instance_id const target_state = d.target_state;
	dcon::national_focus_id const focus = d.focus;
	// A null focus means clearing, which is accepted without looking at the state or the nation,
	// since it takes up no focus.
	if(!focus)
		return true;
	auto const& c = s.container;
	if(!source || !target_state || !nations::can_set_national_focus(s, source, target_state, focus))
		return false;
	// Replacing a focus already placed needs no free one.
	if(c.state_ownership.nation[target_state] == source) {
		// The state already carries a focus of its owner, so the new one takes its place and the
		// number in use stays the same.
		if(c.state_instance.owner_focus[target_state])
			return true;
	} else if(c.nation_get_state(source)) {
		// A nation holds a single state outside its own territory for this purpose. If one is set,
		// the new choice moves it there, so again the number in use doesn't grow.
		return true;
	}
	// What remains is a truly additional focus, which needs a free one: with a maximum of 3, it
	// passes at 2 in use and fails at 3.
	return nations::national_focuses_in_use(s, source) < nations::max_national_focuses(s, source);
}

void execute_set_national_focus(sys::state& s, dcon::nation_id source, national_focus_data const& d) {
	dcon::state_instance_id const target_state = d.target_state;
	dcon::national_focus_id const focus = d.focus;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	if(!source || !target_state)
		return;
	// A focus is stored in one of two places. In the nation's own state the focus id goes on the
	// state. For a state owned by someone else, the nation records which state it targets, not
	// which focus was sent, and a null focus resets that record.
	if(c.state_ownership.nation[target_state] == source)
		c.state_instance.owner_focus[target_state] = focus;
	else
		c.nation_set_state(source, focus ? target_state : dcon::state_instance_id{});
}

void post::set_national_focus(sys::state& s, dcon::nation_id source, dcon::state_instance_id target_state,
	dcon::national_focus_id focus) {
	// Posting changes no game state and checks nothing here. It packs the arguments into the
	// payload and queues the record, and the change comes when the executor runs. The other posts
	// follow the same pattern.
	add_to_command_queue(s, make_record(command_type::set_national_focus, source, national_focus_data{target_state, focus}));
}

// ---- Research

bool can_start_research(sys::state const& s, dcon::nation_id source, start_research_data const& d) {
	dcon::technology_id const tech = d.technology;
	auto const& c = s.container;
	if(!source || !tech)
		return false;
	// Besides known technologies, the one already being researched is refused. The executor resets
	// the points whenever research is under way, so choosing the same technology again would throw
	// away its progress.
	if(keyed(c.nation.active_technologies, source, tech) || c.nation.current_research[source] == tech)
		return false;
	if(!c.nation.is_civilized.get(source))
		return false;
	// Only the years are compared, so a technology of 1850 opens on the first day of 1850.
	if(int32_t(s.current_date.to_ymd(s.start_date).year) < int32_t(c.technology.year[tech]))
		return false;
	// The first technology in the table has no row before it, so the lookup below would have
	// nothing to read.
	if(tech.index() == 0)
		return true;
	// The prerequisite comes from table order: within a folder, each technology needs the one
	// directly before it. If rows 4 and 5 share a folder, row 5 needs row 4. If row 4 belongs to
	// another folder, row 5 opens its own and needs nothing. A folder's technologies must
	// therefore stay consecutive and in order.
	auto const previous = dcon::technology_id::from_index(tech.index() - 1);
	return c.technology.folder_index[previous] != c.technology.folder_index[tech] ||
		keyed(c.nation.active_technologies, source, previous);
}

void execute_start_research(sys::state& s, dcon::nation_id source, start_research_data const& d) {
	dcon::technology_id const tech = d.technology;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	// Switching away from unfinished research forfeits its points. If nothing was being
	// researched, the points gathered so far are kept and stay with the new choice.
	if(c.nation.current_research[source])
		c.nation.research_points[source] = 0.0f;
	c.nation.current_research[source] = tech;
}

void post::start_research(sys::state& s, dcon::nation_id source, dcon::technology_id tech) {
	add_to_command_queue(s, make_record(command_type::start_research, source, start_research_data{tech}));
}

// ---- Province buildings

bool can_begin_province_building_construction(sys::state const& s, dcon::nation_id source,
	province_building_data const& d) {
	dcon::province_id const p = d.location;
	uint8_t const building_type = d.building_type;
	auto const& c = s.container;
	// The type arrives as a plain byte, so its range is checked before it is cast to the
	// enumeration or turned into a key.
	if(!source || !p || building_type >= economy::max_building_types)
		return false;
	// Railroads, forts and naval bases have complete rules of their own in the provinces module,
	// and their answer is final. The other types go on to the general tests below.
	switch(building(building_type)) {
	case building::railroad:
		return provinces::can_build_railroad(s, p, source);
	case building::fort:
		return provinces::can_build_fort(s, p, source);
	case building::naval_base:
		return provinces::can_build_naval_base(s, p, source);
	default:
		break;
	}
	// These buildings need an owned province that its owner also controls and where no siege has
	// made progress, whether the builder is that owner or a foreign investor.
	auto const owner = c.province_ownership.nation[p];
	if(!owner || c.province_control.nation[p] != owner || c.province.siege_progress[p] > 0.0f)
		return false;
	if(owner == source) {
		if(building(building_type) == building::bank && !has_rule(s, source, rule::build_railway))
			return false;
		if(building(building_type) == building::university && !has_rule(s, source, rule::build_university))
			return false;
	} else if(!may_invest_abroad(s, source, owner)) {
		return false;
	}
	// The railroad's limit and its under-way test hold for every other building of this kind as well.
	auto const key = dcon::province_building_type_key::from_index(int32_t(building_type));
	float const adjustment = keyed(c.province.modifier_values, p,
		dcon::provincial_modifier_value_key(uint8_t(sys::provincial_mod_offsets::min_build_railroad)));
	// Converting a float that is not finite or doesn't fit to an integer is undefined in C++, so
	// such an adjustment counts as 0. Others are cut toward zero: 1.9 gives 1 and -1.9 gives -1.
	int32_t const whole = std::isfinite(adjustment) && std::fabs(adjustment) < 1.0e6f ? int32_t(adjustment) : 0;
	// Levels left to build, using the builder's maximum even in a foreign province. With a maximum
	// of 4, an adjustment of 1 and a present level of 2, one level is left and the order passes.
	// At level 3 nothing is left and it fails. A negative adjustment adds room.
	int32_t const room = int32_t(keyed(c.nation.max_building_level, source, key)) - whole -
		int32_t(keyed(c.province.building_level, p, key));
	return room > 0 && !provinces::has_railroad_being_built(s, p);
}

dcon::province_building_construction_id execute_begin_province_building_construction(sys::state& s,
	dcon::nation_id source, province_building_data const& d) {
	dcon::province_id const p = d.location;
	uint8_t const building_type = d.building_type;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	if(!source || !p || building_type >= economy::max_building_types)
		return dcon::province_building_construction_id{};
	// A full table leaves everything as it was.
	if(!has_free_row<dcon::detail::province_building_construction_kind>(c.province_building_construction_size()))
		return dcon::province_building_construction_id{};
	// From here on the state is changed before the construction row is created. The full-table
	// test above must stay ahead of these writes, or a failed order could leave the flag or the
	// investment behind.
	auto const type = building(building_type);
	if(type == building::naval_base) {
		// The state's naval base is marked as taken when it is ordered, not when it is finished. A
		// province outside every state has nothing to mark.
		if(auto const st = c.province.state_membership[p])
			c.state_instance.naval_base_is_taken.set(st, true);
	}
	auto const owner = c.province_ownership.nation[p];
	// Building in another nation's province counts as foreign investment at the full base cost,
	// credited when the order is made. Forts, naval bases, unowned provinces and the builder's own
	// provinces credit nothing.
	if(type != building::fort && type != building::naval_base && owner && owner != source) {
		float const cost = cost_of(s, s.economy_definitions.building_definitions[building_type].cost);
		nations::adjust_foreign_investment(s, source, owner, cost);
	}
	auto const bc = c.create_province_building_construction(p, source);
	if(!bc)
		return bc;
	c.province_building_construction.is_pop_project.set(bc, false);
	c.province_building_construction.type[bc] = building_type;
	return bc;
}

void post::begin_province_building_construction(sys::state& s, dcon::nation_id source, dcon::province_id p, uint8_t building_type) {
	add_to_command_queue(s, make_record(command_type::begin_province_building_construction, source,
		province_building_data{p, building_type}));
}

// ---- Factories

bool can_begin_factory_building_construction(sys::state const& s, dcon::nation_id source,
	factory_building_data const& d) {
	dcon::state_instance_id const location = d.location;
	dcon::factory_type_id const type = d.type;
	bool const is_upgrade = d.is_upgrade != 0;
	auto const& c = s.container;
	if(!source || !location || !type)
		return false;
	auto const owner = c.state_ownership.nation[location];
	if(!owner)
		return false;
	// The builder's own unlocked factory types count, also when it invests abroad. What the
	// state's owner has unlocked isn't looked at.
	if(!keyed(c.nation.active_building, source, type) && !c.factory_type.is_available_from_start.get(type))
		return false;
	// The capital province decides for the whole state whether it is colonial.
	if(c.province.is_colonial.get(c.state_instance.capital[location]))
		return false;
	// A state holds at most one factory of a type, so a new one is refused while another is being
	// built or already stands in one of the owner's provinces. Growing an existing one goes
	// through the upgrade path.
	if(!is_upgrade) {
		for(auto sc : c.state_building_construction_of_state(location))
			if(c.state_building_construction.type[sc] == type && !c.state_building_construction.is_upgrade.get(sc))
				return false;
		bool exists = false;
		for_each_owned_province(s, location, [&](dcon::province_id p) { exists = exists || first_factory(s, p, type); });
		if(exists)
			return false;
	}
	if(!c.nation.is_civilized.get(source))
		return false;
	// Abroad, the investment test replaces the nation's own rules. At home, building and expanding
	// are governed by two separate rules, so a nation may hold one without the other.
	if(owner != source) {
		if(!may_invest_abroad(s, source, owner))
			return false;
	} else if(!has_rule(s, source, is_upgrade ? rule::expand_factory : rule::build_factory)) {
		return false;
	}
	// An upgrade takes no new factory slot, so it returns before the coast and slot tests. It
	// needs a state with no construction of this type under way and at least one owned province
	// whose factory of the type is below level 255.
	if(is_upgrade) {
		if(first_construction(s, location, type))
			return false;
		bool expandable = false;
		for_each_owned_province(s, location, [&](dcon::province_id p) {
			auto const f = first_factory(s, p, type);
			expandable = expandable || (f && c.factory.level[f] < 255);
		});
		return expandable;
	}
	if(c.factory_type.is_coastal.get(type) && !provinces::state_is_coastal(s, location))
		return false;
	// The count must be below the limit before the new factory is added: with a limit of 8, a
	// state with 7 passes and one with 8 is refused.
	return float(economy::state_factory_count(s, location)) < s.defines.factories_per_state;
}

void execute_begin_factory_building_construction(sys::state& s, dcon::nation_id source,
	factory_building_data const& d) {
	dcon::state_instance_id const location = d.location;
	dcon::factory_type_id const type = d.type;
	bool const is_upgrade = d.is_upgrade != 0;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	// With a full table the command has no effect at all.
	if(!has_free_row<dcon::detail::state_building_construction_kind>(c.state_building_construction_size()))
		return;
	auto const sc = c.create_state_building_construction(location, source);
	if(!sc)
		return;
	c.state_building_construction.is_pop_project.set(sc, false);
	c.state_building_construction.is_upgrade.set(sc, is_upgrade);
	c.state_building_construction.type[sc] = type;
	// The investment is credited once the row exists, so a failed creation leaves relations
	// between the two nations untouched. An upgrade credits the same full construction cost as a
	// new factory.
	auto const owner = c.state_ownership.nation[location];
	if(owner && owner != source)
		nations::adjust_foreign_investment(s, source, owner, cost_of(s, c.factory_type.construction_costs[type]));
}

void post::begin_factory_building_construction(sys::state& s, dcon::nation_id source, dcon::state_instance_id location,
	dcon::factory_type_id type, bool is_upgrade) {
	add_to_command_queue(s, make_record(command_type::begin_factory_building_construction, source,
		factory_building_data{location, type, uint8_t(is_upgrade ? 1 : 0)}));
}

bool can_cancel_factory_building_construction(sys::state const& s, dcon::nation_id source,
	factory_in_state_data const& d) {
	dcon::state_instance_id const location = d.location;
	dcon::factory_type_id const type = d.type;
	auto const& c = s.container;
	if(!source || !location)
		return false;
	auto const sc = first_construction(s, location, type);
	// The nation that ordered the construction may cancel it, which in the case of foreign
	// investment is not the state's owner.
	if(!sc || c.state_building_construction.nation[sc] != source)
		return false;
	// Dropping an upgrade leaves the factory standing and needs no rule. Dropping a new factory is
	// treated like destroying one and needs that rule.
	return c.state_building_construction.is_upgrade.get(sc) || has_rule(s, source, rule::destroy_factory);
}

void execute_cancel_factory_building_construction(sys::state& s, dcon::nation_id source,
	factory_in_state_data const& d) {
	dcon::state_instance_id const location = d.location;
	dcon::factory_type_id const type = d.type;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	// The lookup and the builder test are repeated because the construction may have gone or
	// changed since the command was queued. The rule on destroying factories is left to the
	// validator.
	auto const sc = first_construction(s, location, type);
	if(sc && c.state_building_construction.nation[sc] == source)
		c.delete_state_building_construction(sc);
}

void post::cancel_factory_building_construction(sys::state& s, dcon::nation_id source, dcon::state_instance_id location,
	dcon::factory_type_id type) {
	add_to_command_queue(s, make_record(command_type::cancel_factory_building_construction, source,
		factory_in_state_data{location, type}));
}

void execute_change_factory_settings(sys::state& s, dcon::nation_id source, factory_settings_data const& d) {
	dcon::province_id const location = d.location;
	dcon::factory_type_id const type = d.type;
	uint8_t const priority = d.priority;
	bool const subsidized = d.subsidized != 0;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	// Every refusal in this executor comes before its first write, so a command that fails one
	// test changes neither the priority nor the subsidy.
	if(!source || !location || c.province_ownership.nation[location] != source)
		return;
	// The rule is needed whenever the command asks for a subsidised factory, even one that already
	// is. Ending a subsidy needs no rule.
	if(subsidized && !has_rule(s, source, rule::can_subsidise))
		return;
	auto const f = first_factory(s, location, type);
	if(!f)
		return;
	// Rebuilds the 0 to 3 priority from two flags: high counts 2 and low counts 1. High alone is
	// 2, both together are 3 and neither is 0.
	int32_t const current = (c.factory.priority_high.get(f) ? 2 : 0) + (c.factory.priority_low.get(f) ? 1 : 0);
	// The priority rule matters only for a real change. A nation without it can still switch the
	// subsidy, as long as the command repeats the present priority.
	if(current != int32_t(priority)) {
		if(!has_rule(s, source, rule::factory_priority))
			return;
		economy::set_factory_priority(s, f, int32_t(priority));
	}
	if(subsidized) {
		if(!c.factory.subsidized.get(f)) {
			// On the change to subsidised, production is lifted to at least half scale: 0.2
			// becomes 0.5 and 0.8 stays. Repeating the command on a subsidised factory doesn't
			// lift it again, and ending the subsidy leaves the scale alone.
			c.factory.production_scale[f] = std::max(c.factory.production_scale[f], 0.5f);
			c.factory.subsidized.set(f, true);
		}
	} else {
		c.factory.subsidized.set(f, false);
	}
}

void post::change_factory_settings(sys::state& s, dcon::nation_id source, dcon::factory_id f, uint8_t priority, bool subsidized) {
	auto const& c = s.container;
	factory_settings_data d;
	// The record names the factory by province and type instead of its id, and the executor looks
	// it up again. The factory must exist when this is called, and if it has gone by the time the
	// command runs, nothing happens.
	d.location = c.factory_location.province[f];
	d.type = c.factory.building_type[f];
	d.priority = priority;
	d.subsidized = uint8_t(subsidized ? 1 : 0);
	add_to_command_queue(s, make_record(command_type::change_factory_settings, source, d));
}

// Checks the place alone and ignores the nation. Ownership of the province and the rule on
// destroying factories are tested in the executor.
bool can_delete_factory(sys::state const& s, dcon::nation_id, factory_in_province_data const& d) {
	dcon::province_id const location = d.location;
	// A sea province or one outside every state has no state to look in.
	return location && s.container.abstract_state_membership.state[location] &&
		s.container.province.state_membership[location];
}

void execute_delete_factory(sys::state& s, dcon::nation_id source, factory_in_province_data const& d) {
	dcon::province_id const location = d.location;
	dcon::factory_type_id const type = d.type;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	if(!source || c.province_ownership.nation[location] != source || !has_rule(s, source, rule::destroy_factory))
		return;
	// A construction of the same type goes together with the factory, so that no upgrade is left
	// for a factory that no longer exists. The search covers the whole state and doesn't ask who
	// ordered it.
	if(auto const st = c.province.state_membership[location]) {
		if(auto const sc = first_construction(s, st, type))
			c.delete_state_building_construction(sc);
	}
	if(auto const f = first_factory(s, location, type))
		c.delete_factory(f);
}

void post::delete_factory(sys::state& s, dcon::nation_id source, dcon::province_id location, dcon::factory_type_id type) {
	add_to_command_queue(s, make_record(command_type::delete_factory, source, factory_in_province_data{location, type}));
}

// ---- Units

bool can_start_naval_unit_construction(sys::state const& s, dcon::nation_id source,
	naval_unit_construction_data const& d) {
	dcon::province_id const location = d.location;
	dcon::unit_type_id const type = d.type;
	auto const& c = s.container;
	if(!source || !location)
		return false;
	// Owning the province is not enough: one occupied by another nation can't build ships.
	if(c.province_ownership.nation[location] != source || c.province_control.nation[location] != source)
		return false;
	auto const* def = unit_of(s, type);
	// The null test has to come first because the later tests and the lines below read through the
	// pointer.
	if(!def || !unit_is_active(s, source, type) || is_disarmed(s, source) || def->is_land)
		return false;
	if(!c.province.is_coast.get(location))
		return false;
	auto const naval_base = dcon::province_building_type_key::from_index(int32_t(building::naval_base));
	// The ship's demand is compared with the naval base level. A ship that needs level 2 is
	// refused at a level 1 base, while one that needs level 0 can be built on a coast without any
	// base.
	if(int32_t(keyed(c.province.building_level, location, naval_base)) < def->min_port_level)
		return false;
	return def->can_build_overseas || !provinces::is_overseas(s, location);
}

void execute_start_naval_unit_construction(sys::state& s, dcon::nation_id source,
	naval_unit_construction_data const& d) {
	dcon::province_id const location = d.location;
	dcon::unit_type_id const type = d.type;
	dcon::province_id const template_province = d.template_province;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	if(!source || !location)
		return;
	auto const nc = c.create_province_naval_construction(location, source);
	if(!nc)
		return;
	c.province_naval_construction.type[nc] = type;
	// The template province is stored with the order and may be null, which means none was chosen.
	c.province_naval_construction.template_province[nc] = template_province;
}

void post::start_naval_unit_construction(sys::state& s, dcon::nation_id source, dcon::province_id location, dcon::unit_type_id type,
	dcon::province_id template_province) {
	naval_unit_construction_data d;
	d.location = location;
	d.type = type;
	d.template_province = template_province;
	add_to_command_queue(s, make_record(command_type::start_naval_unit_construction, source, d));
}

bool can_cancel_naval_unit_construction(sys::state const& s, dcon::nation_id source, cancel_naval_unit_data const& d) {
	dcon::province_id const location = d.location;
	// Control isn't asked for, so an owner can still cancel orders in an occupied province. This
	// also passes when there is nothing to cancel, in which case the executor does nothing.
	return source && location && s.container.province_ownership.nation[location] == source;
}

void execute_cancel_naval_unit_construction(sys::state& s, dcon::nation_id, cancel_naval_unit_data const& d) {
	dcon::province_id const location = d.location;
	dcon::unit_type_id const type = d.type;
	auto& c = s.container;
	// Keeps the last match in list order, so repeated commands take orders off from the end. The
	// row is deleted after the loop, since deleting it inside would change the list being walked.
	dcon::province_naval_construction_id last;
	for(auto nc : c.province_naval_construction_of_province(location))
		if(c.province_naval_construction.type[nc] == type)
			last = nc;
	if(last)
		c.delete_province_naval_construction(last);
}

void post::cancel_naval_unit_construction(sys::state& s, dcon::nation_id source, dcon::province_id location, dcon::unit_type_id type) {
	cancel_naval_unit_data d;
	d.location = location;
	d.type = type;
	add_to_command_queue(s, make_record(command_type::cancel_naval_unit_construction, source, d));
}

bool can_start_land_unit_construction(sys::state const& s, dcon::nation_id source,
	land_unit_construction_data const& d) {
	dcon::province_id const location = d.location;
	dcon::culture_id const pop_culture = d.pop_culture;
	dcon::unit_type_id const type = d.type;
	auto const& c = s.container;
	if(!source || !location || !pop_culture)
		return false;
	if(c.province_ownership.nation[location] != source || c.province_control.nation[location] != source)
		return false;
	auto const* def = unit_of(s, type);
	if(!def || !unit_is_active(s, source, type))
		return false;
	// Some unit types are reserved for the nation's primary and accepted cultures. For the others,
	// soldiers of any culture will do.
	if(def->primary_culture && pop_culture != c.nation.primary_culture[source] &&
		!keyed(c.nation.accepted_cultures, source, pop_culture))
		return false;
	if(is_disarmed(s, source) || !def->is_land)
		return false;
	// An order needs a soldier pop of this culture in the province that is still available, so the
	// soldiers there limit how many units can be under construction.
	return bool(military::find_available_soldier_pop(s, location, pop_culture));
}

void execute_start_land_unit_construction(sys::state& s, dcon::nation_id source, land_unit_construction_data const& d) {
	dcon::province_id const location = d.location;
	dcon::culture_id const pop_culture = d.pop_culture;
	dcon::unit_type_id const type = d.type;
	dcon::province_id const template_province = d.template_province;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	// The payload names a culture, not a pop, so the pop is chosen when the command runs. If
	// earlier orders have used up the available soldiers by then, nothing is created.
	auto const pop = military::find_available_soldier_pop(s, location, pop_culture);
	if(!pop || !source)
		return;
	// A land unit is attached to the pop that supplies it, while a ship is attached to its
	// province. This is why cancelling a land unit has to go through the province's pops.
	auto const lc = c.create_province_land_construction(pop, source);
	if(!lc)
		return;
	c.province_land_construction.type[lc] = type;
	c.province_land_construction.template_province[lc] = template_province;
}

void post::start_land_unit_construction(sys::state& s, dcon::nation_id source, dcon::province_id location,
	dcon::culture_id pop_culture, dcon::unit_type_id type, dcon::province_id template_province) {
	land_unit_construction_data d;
	d.location = location;
	d.pop_culture = pop_culture;
	d.type = type;
	d.template_province = template_province;
	add_to_command_queue(s, make_record(command_type::start_land_unit_construction, source, d));
}

bool can_cancel_land_unit_construction(sys::state const& s, dcon::nation_id source, cancel_land_unit_data const& d) {
	dcon::province_id const location = d.location;
	return source && location && s.container.province_ownership.nation[location] == source;
}

void execute_cancel_land_unit_construction(sys::state& s, dcon::nation_id, cancel_land_unit_data const& d) {
	dcon::province_id const location = d.location;
	dcon::unit_type_id const type = d.type;
	dcon::culture_id const culture = d.pop_culture;
	auto& c = s.container;
	// The last match is the last one met while walking pop by pop, not the one ordered last. If
	// the first pop has matching orders 4 and 9 and the second has order 6, order 6 is cancelled.
	// Deleting waits until both loops are done.
	dcon::province_land_construction_id last;
	for(auto pl : c.pop_location_of_province(location)) {
		auto const pop = dcon::pop_id(pl);
		// A null culture turns this filter off, so orders of every pop in the province are
		// considered.
		if(culture && c.pop.culture[pop] != culture)
			continue;
		for(auto lc : c.province_land_construction_of_pop(pop))
			if(c.province_land_construction.type[lc] == type)
				last = lc;
	}
	if(last)
		c.delete_province_land_construction(last);
}

void post::cancel_land_unit_construction(sys::state& s, dcon::nation_id source, dcon::province_id location,
	dcon::culture_id pop_culture, dcon::unit_type_id type) {
	cancel_land_unit_data d;
	d.location = location;
	d.pop_culture = pop_culture;
	d.type = type;
	add_to_command_queue(s, make_record(command_type::cancel_land_unit_construction, source, d));
}

// ---- Budget, stockpiles, rally points

void execute_change_budget_settings(sys::state& s, dcon::nation_id source, budget_settings_data const& v) {
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& n = s.container.nation;
	// The marker for an unchanged slider, -127, lies outside every allowed range, so it can't be
	// mistaken for a setting. Other values are clamped: 120 becomes 100, and -5 becomes 0 for a
	// tax but stays -5 for tariffs, whose lower bound is -100.
	auto set = [](int8_t& slider, int8_t value, int8_t low) {
		if(value != budget_unchanged)
			slider = std::clamp(value, low, int8_t(100));
	};
	set(n.education_spending[source], v.education_spending, 0);
	set(n.military_spending[source], v.military_spending, 0);
	set(n.administrative_spending[source], v.administrative_spending, 0);
	set(n.social_spending[source], v.social_spending, 0);
	set(n.land_spending[source], v.land_spending, 0);
	set(n.naval_spending[source], v.naval_spending, 0);
	set(n.construction_spending[source], v.construction_spending, 0);
	set(n.poor_tax[source], v.poor_tax, 0);
	set(n.middle_tax[source], v.middle_tax, 0);
	set(n.rich_tax[source], v.rich_tax, 0);
	set(n.tariffs[source], v.tariffs, -100);
	set(n.domestic_investment_spending[source], v.domestic_investment_spending, 0);
	set(n.overseas_spending[source], v.overseas_spending, 0);
	// Has to come after all the sliders are set, because it applies the nation's own limits to the
	// final values. It runs even if the command left every slider unchanged.
	economy::bound_budget_settings(s, source);
}

void post::change_budget_settings(sys::state& s, dcon::nation_id source, budget_settings_data const& values) {
	add_to_command_queue(s, make_record(command_type::change_budget_settings, source, values));
}

void execute_change_stockpile_settings(sys::state& s, dcon::nation_id source, stockpile_settings_data const& d) {
	dcon::commodity_id const g = d.c;
	float const amount = d.amount;
	bool const draw_on_stockpiles = d.draw_on_stockpiles != 0;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	// The writes below index the arrays directly instead of going through the bounds-checked
	// helper, so the key is tested against both arrays first. Values run from 1 up to and
	// including the count.
	if(!source || !g || g.value > c.nation.stockpile_targets.key_count() || g.value > c.nation.drawing_on_stockpiles.key_count())
		return;
	// The amount replaces the former target and is not added to it.
	c.nation.stockpile_targets.get(source, g) = amount;
	c.nation.drawing_on_stockpiles.set(source, g, draw_on_stockpiles);
}

void post::change_stockpile_settings(sys::state& s, dcon::nation_id source, dcon::commodity_id g, float amount, bool draw_on_stockpiles) {
	stockpile_settings_data d;
	d.amount = amount;
	d.c = g;
	d.draw_on_stockpiles = uint8_t(draw_on_stockpiles ? 1 : 0);
	add_to_command_queue(s, make_record(command_type::change_stockpile_settings, source, d));
}

void execute_set_rally_point(sys::state& s, dcon::nation_id source, rally_point_data const& d) {
	dcon::province_id const location = d.location;
	bool const naval = d.naval != 0;
	bool const enable = d.enable != 0;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	if(!source || !location || c.province_ownership.nation[location] != source)
		return;
	// A land rally point can be set in any province the nation owns, a naval one just on the
	// coast. A naval request for an inland province is dropped without effect, whether it switches
	// the point on or off.
	if(!naval)
		c.province.land_rally_point.set(location, enable);
	else if(c.province.is_coast.get(location))
		c.province.naval_rally_point.set(location, enable);
}

void post::set_rally_point(sys::state& s, dcon::nation_id source, dcon::province_id location, bool naval, bool enable) {
	add_to_command_queue(s, make_record(command_type::set_rally_point, source,
		rally_point_data{location, uint8_t(naval ? 1 : 0), uint8_t(enable ? 1 : 0)}));
}

} // namespace command
