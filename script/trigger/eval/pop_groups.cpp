// The reads of a pop's conditions and the memo of their answers by group of pops.
#include "script/trigger/eval/pop_groups.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <emmintrin.h>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <xmmintrin.h>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/candidate_modifier.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/leaf_words.hpp"
#include "script/trigger/eval/value_modifier_folds.hpp"

namespace trigger {

namespace {

// The kind of object a scope's members see, and which of the pop's groups fixes that object: the
// members of the pop's location see a province that the pop's province fixes, the members of the
// capital of its owner a province that its owner fixes.
enum class seen : uint8_t { pop, province, state, nation };

uint8_t read_as(uint16_t const* node, seen kind, uint8_t fixed_by) noexcept;

uint8_t members_as(uint16_t const* node, seen kind, uint8_t fixed_by) noexcept {
	uint8_t r = pop_reads::none;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end && !(r & pop_reads::pop); m += node_length(m))
		r = uint8_t(r | read_as(m, kind, fixed_by));
	return r;
}

uint8_t read_at_pop(uint16_t const* node) noexcept {
	switch(node[0] & code_mask) {
	case codes::generic_scope:
		return members_as(node, seen::pop, pop_reads::pop);
	case codes::location_scope:
		return members_as(node, seen::province, pop_reads::province);
	case codes::state_scope_pop:
		return members_as(node, seen::state, pop_reads::state);
	case codes::country_scope_pop:
		return members_as(node, seen::nation, pop_reads::nation);
	case codes::capital_scope_pop:
		return members_as(node, seen::province, pop_reads::nation);
	case codes::has_pop_type_pop:
	case codes::strata_rich_pop:
	case codes::strata_middle_pop:
	case codes::strata_poor_pop:
		return pop_reads::type;
	case codes::is_primary_culture_pop:
	case codes::culture_group_pop:
		return pop_reads::culture;
	case codes::religion_pop:
		return pop_reads::religion;
	case codes::civilized_pop:
	case codes::primary_culture_pop:
		return pop_reads::nation;
	default:
		return pop_reads::pop;
	}
}

uint8_t read_at_province(uint16_t const* node, uint8_t fixed_by) noexcept {
	switch(node[0] & code_mask) {
	case codes::generic_scope:
		return members_as(node, seen::province, fixed_by);
	case codes::owner_scope_province:
	case codes::country_scope_province:
		return members_as(node, seen::nation, fixed_by == pop_reads::province ? pop_reads::nation : fixed_by);
	case codes::state_scope_province:
		return members_as(node, seen::state, fixed_by == pop_reads::province ? pop_reads::state : fixed_by);
	case codes::life_rating_province:
	case codes::is_coastal_province:
	case codes::port_province:
	case codes::terrain_province:
	case codes::continent_province:
	case codes::is_colonial_province:
	case codes::is_capital_province:
	case codes::is_state_capital_province:
		return fixed_by;
	default:
		return pop_reads::pop;
	}
}

uint8_t read_at_state(uint16_t const* node, uint8_t fixed_by) noexcept {
	switch(node[0] & code_mask) {
	case codes::generic_scope:
		return members_as(node, seen::state, fixed_by);
	case codes::owner_scope_state:
	case codes::country_scope_state:
		// The state's own owner: the state (or what fixed it) fixes it too.
		return members_as(node, seen::nation, fixed_by);
	case codes::life_rating_state:
	case codes::is_coastal_state:
		return fixed_by;
	default:
		return pop_reads::pop;
	}
}

uint8_t read_at_nation(uint16_t const* node, uint8_t fixed_by) noexcept {
	switch(node[0] & code_mask) {
	case codes::generic_scope:
		return members_as(node, seen::nation, fixed_by);
	case codes::capital_scope:
		return members_as(node, seen::province, fixed_by);
	case codes::rank_nation:
	case codes::invention_technology_nation:
	case codes::civilized_nation:
	case codes::is_greater_power_nation:
	case codes::is_secondary_power_nation:
	case codes::prestige_nation:
	case codes::literacy_nation:
		return fixed_by;
	default:
		return pop_reads::pop;
	}
}

uint8_t read_as(uint16_t const* node, seen kind, uint8_t fixed_by) noexcept {
	switch(node[0] & code_mask) {
	case codes::year:
	case codes::month:
		return pop_reads::none;
	default:
		break;
	}
	switch(kind) {
	case seen::pop:
		return read_at_pop(node);
	case seen::province:
		return read_at_province(node, fixed_by);
	case seen::state:
		return read_at_state(node, fixed_by);
	default:
		return read_at_nation(node, fixed_by);
	}
}

} // namespace

namespace {

uint8_t finest_reads(uint8_t r) noexcept {
	if(r & pop_reads::pop)
		return pop_reads::pop; // the pop is its own group: nothing else of it matters
	// The pop's province fixes its state and owner: one of them is read, the finest.
	uint8_t const place = r & (pop_reads::nation | pop_reads::state | pop_reads::province);
	uint8_t const finest =
		place & pop_reads::province ? pop_reads::province : (place & pop_reads::state ? pop_reads::state : place);
	return uint8_t((r & ~place) | finest);
}

} // namespace

stored_conditions_mark::stored_conditions_mark(sys::state const& ws) noexcept
	: words(ws.trigger_data.data()), word_count(ws.trigger_data.size()), key_count(ws.trigger_data_indices.size()),
	  segments(ws.value_modifier_segments.data()), segment_count(ws.value_modifier_segments.size()),
	  modifier_count(ws.value_modifiers.size()), load_generation(ws.load_generation.load(std::memory_order_relaxed)) { }

uint8_t pop_group_reads(uint16_t const* node) noexcept {
	return finest_reads(read_as(node, seen::pop, pop_reads::pop));
}


// What the plan was made from is its mark: a change of the stored conditions makes it anew.
struct pop_condition_plan : stored_conditions_mark {
	// The plan's number, new each time a plan is made (for the whole process): what is kept from a
	// plan elsewhere is known by it.
	uint64_t serial = 0;

	// Per stored condition (by key value): its members members[first[k]] .. members[first[k + 1]),
	// cheapest place first; a condition of no value modifier has none and is evaluated whole.
	std::vector<uint32_t> first;
	std::vector<uint32_t> members;
	// Per member: where its node begins in the stored words, and its place.
	std::vector<uint32_t> at;
	std::vector<uint8_t> place;
	// Per member: for a member that compares the pop's type, culture or religion with one id and
	// reads nothing else, the tag of that id (the tag of its place that the id gives; 0 for any
	// other member). Its answer is one for the pops of that id and one for all the others.
	std::vector<uint32_t> match_tag;
	// The members that read a pop's support shares anywhere in them.
	std::vector<uint32_t> support_readers;
	// Per member: whether it is a year or month condition alone, or a comparison of the pop's type
	// with one id alone: its answer is one for all pops of one type on one date (see
	// reduced_lane_program). The year and month members among them.
	std::vector<uint8_t> fixed_by_type_and_date;
	std::vector<uint32_t> date_members;
	// Per member: whether it is a comparison of a value of the pop alone (reads_pop_value_alone),
	// which reads nothing of `this` or `from`.
	std::vector<uint8_t> pop_value_alone;

	// Per value modifier (by index): where its program begins in `program`. A program is its factor
	// and base (as bits) and its count of segments with a condition, then per such segment, in
	// segment order, its factor (as bits), its count of members and the members as
	// member index * 8 + place. Read straight through, it folds the value modifier without looking
	// up the segments, their conditions or the conditions' members.
	std::vector<uint32_t> program_at;
	std::vector<uint32_t> program;
	// The same programs for pops asked in lanes, each segment's members in the order lanes ask them
	// (asking_order): alike word for word but for that order, so that one program_at serves both.
	std::vector<uint32_t> lane_program;
	// Per value modifier (by index): whether a condition of it reads a pop's support shares.
	std::vector<uint8_t> reads_support;

	// Per member of a place kept by id (see place_kept_by_id): its rank among the members of that
	// place, or no_rank (the pop's own members, those of every place, those of places not kept by
	// id, and those that read a pop's shares, which are asked again when the shares change); and the
	// count of ranked members per place.
	std::vector<uint32_t> rank;
	// Per ranked member: whether it is the pop's scope to its owner (a member of the owner) or to its
	// province (a member of the province), evaluated as that scope's members for the object itself
	// (object_members), or as its one member itself (object_member).
	std::vector<uint8_t> at_object;
	uint32_t ranked[8] = {};

	// The planned segments of the pop types' migration weights, each value modifier once; their
	// shared members (alike ones once) as offsets of their nodes, and each plan's references to them.
	std::vector<candidate_segments> candidate_plans;
	std::vector<uint32_t> candidate_member_at;
	std::vector<uint32_t> candidate_member_rank;
	std::vector<uint32_t> candidate_ref_ranks; // per reference, its member's rank
	uint32_t candidate_ranked[shared_place::count] = {};
	std::vector<uint32_t> candidate_refs;
	std::vector<segment_set> candidate_place_segments; // per plan, shared_place::count sets
	std::vector<uint32_t> candidate_summary_items;      // per plan, its summarized places' members
	std::vector<uint32_t> candidate_group_members;      // the groups' candidate members, by plan and segment
	std::vector<uint32_t> candidate_group_first;        // per plan, count + 1 entries
	std::vector<uint16_t> candidate_step_parts;         // per plan, as candidate_group_first
	uint32_t candidate_rows = 0;
};

namespace {

// The places of a member, coarsest first: nothing, the owner, the state,
// the province, the pop's type, its culture, its religion (a member that reads one of these and
// nothing else of the pop), the pop.
enum place_of : uint8_t {
	everywhere = 0,
	of_nation = 1,
	of_state = 2,
	of_province = 3,
	of_type = 4,
	of_culture = 5,
	of_religion = 6,
	of_pop = 7
};
constexpr uint32_t place_count = 8;
static_assert(place_count <= 8, "a place fits the three low bits of a member reference");

uint8_t place_from_reads(uint8_t r) noexcept {
	if(r == pop_reads::type)
		return of_type;
	if(r == pop_reads::culture)
		return of_culture;
	if(r == pop_reads::religion)
		return of_religion;
	if(r & (pop_reads::pop | pop_reads::type | pop_reads::culture | pop_reads::religion))
		return of_pop;
	if(r & pop_reads::province)
		return of_province;
	if(r & pop_reads::state)
		return of_state;
	if(r & pop_reads::nation)
		return of_nation;
	return everywhere;
}

// The same places as those of a candidate's shared members.
constexpr uint32_t shared_place_of[place_count] = { shared_place::everywhere, shared_place::nation, shared_place::state,
	shared_place::province, shared_place::type, shared_place::culture, shared_place::religion, shared_place::pop };

// The order in which pops asked in lanes ask a condition's members, by place: the pop's type first
// (one answer for lanes of one type, and it fails for most types), then the date, the culture and
// religion (two answers at most for a member comparing them with one id), the pop (its own values,
// asked four lanes at a time, fail for most pops), then the state, the province and the owner last
// (an answer per id of the lanes, found group by group of the lanes of one id, and the lanes of one
// type lie in many provinces and owners). A pop asked alone asks them by place, its kept answers of
// the owner first.
constexpr uint8_t asking_order[place_count] = { 1, 7, 5, 6, 0, 2, 3, 4 };

constexpr uint32_t no_program = ~0u;
// How a ranked member of the owner or the province is evaluated (pop_condition_plan::at_object):
// for the pop, as the scope's members for the object, or as the scope's one member for the object.
constexpr uint8_t object_members = 1;
constexpr uint8_t object_member = 2;
constexpr uint32_t no_rank = ~0u;

// The owners' and provinces' members: lanes of one type lie in a few owners and many provinces, and
// the pops of the other types of those provinces ask the same members. The other places' members are
// answered again for each look: in lanes of one type those mostly compare the type, culture or
// religion with one id (an answer or two a look).
bool place_kept_by_id(uint32_t place) noexcept {
	return place == of_nation || place == of_province;
}

// Whether a node reads, anywhere in it, a pop's ideology or issue shares.
bool reads_pop_support(uint16_t const* node) noexcept {
	uint16_t const* const end = node + node_length(node);
	for(uint16_t const* n = node; n < end;) {
		uint16_t const code = n[0] & code_mask;
		if(code >= first_scope_code) {
			n += 2 + (scope_has_parameter(n[0]) ? 1 : 0);
			continue;
		}
		if(code == codes::variable_ideology_name_pop || code == codes::variable_issue_name_pop ||
			code == codes::agree_with_ruling_party_pop)
			return true;
		n += 1 + data_sizes[code];
	}
	return false;
}

bool plan_fits(pop_condition_plan const& plan, sys::state const& ws) noexcept {
	return static_cast<stored_conditions_mark const&>(plan) == stored_conditions_mark(ws);
}

void list_shared_members(pop_condition_plan& plan, sys::state const& ws);

// The tag (the id's value plus 1, as place_tag gives it) of the id that a member compares the pop's
// type, culture or religion with, where the member is that comparison alone; else 0.
uint32_t match_tag_of(uint16_t const* node) noexcept {
	switch(node[0] & code_mask) {
	case codes::has_pop_type_pop:
		return uint32_t(leaf_words<codes::has_pop_type_pop>(node).get<1>().value) + 1;
	case codes::is_primary_culture_pop:
		return uint32_t(leaf_words<codes::is_primary_culture_pop>(node).get<1>().value) + 1;
	case codes::religion_pop:
		return uint32_t(leaf_words<codes::religion_pop>(node).get<1>().value) + 1;
	default:
		return 0;
	}
}

// Whether a node compares a value of its pop (the primary) and reads nothing else: not `this`, not
// `from`, nothing of another object. Its lanes may go through the gathered form four at a time with
// any `this`.
bool reads_pop_value_alone(uint16_t const* node) noexcept {
	switch(node[0] & code_mask) {
	case codes::literacy_pop:
	case codes::militancy_pop:
	case codes::consciousness_pop:
	case codes::life_needs_pop:
	case codes::everyday_needs_pop:
	case codes::luxury_needs_pop:
		return true;
	default:
		return false;
	}
}

// Plans are numbered for the whole process, so that no two plans share a number.
std::atomic<uint64_t> plans_made{ 0 };

void make_plan(pop_condition_plan& plan, sys::state const& ws) {
	static_cast<stored_conditions_mark&>(plan) = stored_conditions_mark(ws);
	plan.serial = plans_made.fetch_add(1, std::memory_order_relaxed) + 1;

	size_t const keys = plan.key_count;

	plan.first.assign(keys + 1, 0);
	plan.members.clear();
	plan.at.clear();
	plan.place.clear();
	plan.match_tag.clear();
	plan.support_readers.clear();
	plan.fixed_by_type_and_date.clear();
	plan.date_members.clear();
	plan.pop_value_alone.clear();
	// Members alike word for word are one member: they give the same answer for the same slots.
	std::unordered_map<std::string_view, uint32_t> known;
	std::vector<uint32_t> of_key;
	auto member_of = [&](uint16_t const* node) {
		std::string_view const words(reinterpret_cast<char const*>(node), size_t(node_length(node)) * sizeof(uint16_t));
		auto const [it, added] = known.try_emplace(words, uint32_t(plan.at.size()));
		if(added) {
			if(reads_pop_support(node))
				plan.support_readers.push_back(uint32_t(plan.at.size()));
			plan.at.push_back(uint32_t(node - ws.trigger_data.data()));
			plan.place.push_back(place_from_reads(pop_group_reads(node)));
			plan.match_tag.push_back(match_tag_of(node));
			uint16_t const code = node[0] & code_mask;
			bool const of_date = code == codes::year || code == codes::month;
			if(of_date)
				plan.date_members.push_back(uint32_t(plan.at.size() - 1));
			plan.fixed_by_type_and_date.push_back(of_date || (plan.place.back() == of_type && plan.match_tag.back() != 0));
			plan.pop_value_alone.push_back(reads_pop_value_alone(node));
		}
		return it->second;
	};
	for(size_t k = 0; k < keys; ++k) {
		plan.first[k] = uint32_t(plan.members.size());
		if(k == 0)
			continue; // the empty key: no condition
		uint16_t const* const node = ws.trigger_data.data() + ws.trigger_data_indices[k];
		of_key.clear();
		bool const conjunction =
			(node[0] & code_mask) == codes::generic_scope && !(node[0] & is_disjunctive_scope) && !scope_has_parameter(node[0]);
		if(conjunction) {
			uint16_t const* const end = node + 1 + node[1];
			for(uint16_t const* m = node + 2; m < end; m += node_length(m))
				of_key.push_back(member_of(m));
			if(of_key.empty())
				of_key.push_back(member_of(node)); // an empty conjunction holds: kept whole
		} else {
			of_key.push_back(member_of(node));
		}
		// The members of a conjunction may be answered in any order: none changes the state.
		std::stable_sort(of_key.begin(), of_key.end(),
			[&](uint32_t x, uint32_t y) { return plan.place[x] < plan.place[y]; });
		plan.members.insert(plan.members.end(), of_key.begin(), of_key.end());
	}
	plan.first[keys] = uint32_t(plan.members.size());
	plan.rank.assign(plan.at.size(), no_rank);
	std::fill(std::begin(plan.ranked), std::end(plan.ranked), 0u);
	std::vector<uint8_t> reads_shares(plan.at.size(), 0);
	for(uint32_t const m : plan.support_readers)
		reads_shares[m] = 1;
	plan.at_object.assign(plan.at.size(), 0);
	for(size_t m = 0; m < plan.at.size(); ++m) {
		if(reads_shares[m] || !place_kept_by_id(plan.place[m]))
			continue;
		plan.rank[m] = plan.ranked[plan.place[m]]++;
		uint16_t const* const node = ws.trigger_data.data() + plan.at[m];
		uint16_t const code = node[0] & code_mask;
		if((plan.place[m] == of_nation && code == codes::country_scope_pop) ||
			(plan.place[m] == of_province && code == codes::location_scope)) {
			// A scope of one member combines it with nothing: its answer is the member's.
			uint16_t const* const first = node + (scope_has_parameter(node[0]) ? 3 : 2);
			bool const one_member = first < node + 1 + node[1] && first + node_length(first) == node + 1 + node[1];
			plan.at_object[m] = one_member && first == node + 2 ? object_member : object_members;
		}
	}

	plan.program_at.assign(plan.modifier_count, 0);
	plan.program.clear();
	plan.reads_support.assign(plan.modifier_count, 0);
	std::vector<uint8_t> member_reads_support(plan.at.size(), 0);
	for(uint32_t const m : plan.support_readers)
		member_reads_support[m] = 1;
	for(size_t v = 0; v < plan.modifier_count; ++v) {
		auto const& vm = ws.value_modifiers[v];
		plan.program_at[v] = uint32_t(plan.program.size());
		plan.program.push_back(std::bit_cast<uint32_t>(vm.factor));
		plan.program.push_back(std::bit_cast<uint32_t>(vm.base));
		size_t const count_at = plan.program.size();
		plan.program.push_back(0);
		uint32_t const end = uint32_t(vm.first_segment_offset) + vm.segments_count;
		bool plain = end > plan.segment_count;
		for(uint32_t i = vm.first_segment_offset; i < end && !plain; ++i)
			plain = ws.value_modifier_segments[i].condition.value >= keys;
		if(plain) {
			// Not one of the stored conditions: folded by the conditions one by one.
			plan.program.resize(count_at - 2);
			plan.program_at[v] = no_program;
			// What its conditions read of the pops' shares is not known: taken as read.
			plan.reads_support[v] = 1;
			continue;
		}
		for(uint32_t i = vm.first_segment_offset; i < end; ++i) {
			auto const& seg = ws.value_modifier_segments[i];
			if(!seg.condition)
				continue; // never applied
			uint32_t const k = seg.condition.value;
			++plan.program[count_at];
			plan.program.push_back(std::bit_cast<uint32_t>(seg.factor));
			plan.program.push_back(plan.first[k + 1] - plan.first[k]);
			for(uint32_t j = plan.first[k]; j < plan.first[k + 1]; ++j) {
				plan.program.push_back(plan.members[j] << 3 | plan.place[plan.members[j]]);
				plan.reads_support[v] |= member_reads_support[plan.members[j]];
			}
		}
	}
	plan.lane_program = plan.program;
	for(uint32_t const at : plan.program_at) {
		if(at == no_program)
			continue;
		uint32_t* p = plan.lane_program.data() + at + 3;
		for(uint32_t i = 0, segments = p[-1]; i < segments; ++i, p += 2 + p[1])
			std::stable_sort(p + 2, p + 2 + p[1], [](uint32_t x, uint32_t y) { return asking_order[x & 7] < asking_order[y & 7]; });
	}

	plan.candidate_plans.clear();
	auto const& types = ws.container.pop_type;
	for(auto t : ws.container.pop_type_range()) {
		std::pair<dcon::value_modifier_key, bool> const weights[] = { { types.migration_target[t], true },
			{ types.country_migration_target[t], false } };
		for(auto const& [key, same_owner] : weights) {
			if(!key || uint32_t(key.index()) >= plan.modifier_count || stored_candidate_plan(plan, key, same_owner))
				continue;
			plan.candidate_plans.emplace_back();
			plan_candidate_segments(ws, key, same_owner, plan.candidate_plans.back());
		}
	}
	list_shared_members(plan, ws);
}

// Lists the shared members of each candidate plan's segments (those of a shared segment: the
// segment's condition itself), alike members once across the plans, with the segments of each
// place and the places whose decisions are kept; and each group's candidate members.
void list_shared_members(pop_condition_plan& plan, sys::state const& ws) {
	plan.candidate_member_at.clear();
	plan.candidate_member_rank.clear();
	std::fill(std::begin(plan.candidate_ranked), std::end(plan.candidate_ranked), 0u);
	plan.candidate_refs.clear();
	plan.candidate_ref_ranks.clear();
	plan.candidate_place_segments.assign(plan.candidate_plans.size() * shared_place::count, segment_set{});
	plan.candidate_summary_items.clear();
	plan.candidate_group_members.clear();
	plan.candidate_group_first.clear();
	std::vector<size_t> group_begins;
	for(auto const& cp : plan.candidate_plans) {
		group_begins.push_back(plan.candidate_group_first.size());
		for(uint32_t i = 0; i < cp.count; ++i) {
			plan.candidate_group_first.push_back(uint32_t(plan.candidate_group_members.size()));
			if(cp.parts[i] != segment_part::group)
				continue;
			uint16_t const* const node = cp.nodes[i];
			uint16_t const* const end = node + 1 + node[1];
			for(uint16_t const* m = node + 2; m < end; m += node_length(m))
				if(!is_shared_member(m, cp.same_owner))
					plan.candidate_group_members.push_back(uint32_t(m - ws.trigger_data.data()));
		}
		plan.candidate_group_first.push_back(uint32_t(plan.candidate_group_members.size()));
	}
	std::unordered_map<std::string_view, uint32_t> known;
	std::vector<size_t> begins;
	for(size_t at = 0; at < plan.candidate_plans.size(); ++at) {
		auto& cp = plan.candidate_plans[at];
		size_t const begin = plan.candidate_refs.size();
		begins.push_back(begin);
		auto add = [&](uint16_t const* node) {
			std::string_view const words(reinterpret_cast<char const*>(node), size_t(node_length(node)) * sizeof(uint16_t));
			auto const [it, added] = known.try_emplace(words, uint32_t(plan.candidate_member_at.size()));
			uint32_t const place = shared_member_place(node, cp.same_owner);
			if(added) {
				plan.candidate_member_at.push_back(uint32_t(node - ws.trigger_data.data()));
				plan.candidate_member_rank.push_back(shared_place::has_ids(place) ? plan.candidate_ranked[place]++ : 0);
			}
			plan.candidate_refs.push_back(it->second << 4 | place);
		};
		bool fits = true;
		cp.disjunctive = segment_set{};
		for(uint32_t i = 0; i < cp.count && fits; ++i) {
			cp.shared_first[i] = uint16_t(plan.candidate_refs.size() - begin);
			uint16_t const* const node = cp.nodes[i];
			if(cp.parts[i] == segment_part::shared) {
				add(node);
			} else if(cp.parts[i] == segment_part::group) {
				uint16_t const* const end = node + 1 + node[1];
				for(uint16_t const* m = node + 2; m < end; m += node_length(m))
					if(is_shared_member(m, cp.same_owner))
						add(m);
				// Whether some shared member decides the group does not depend on their order: the
				// ones kept for more pops are asked first, the pop's own last.
				std::stable_sort(plan.candidate_refs.begin() + ptrdiff_t(begin + cp.shared_first[i]), plan.candidate_refs.end(),
					[](uint32_t x, uint32_t y) { return (x & 15) < (y & 15); });
				if(node[0] & is_disjunctive_scope)
					cp.disjunctive.add(i);
			}
			fits = plan.candidate_refs.size() - begin <= 0xFFFF;
		}
		cp.listed_places = 0;
		cp.summarized_places = 0;
		if(fits) {
			for(size_t j = begin; j < plan.candidate_refs.size(); ++j)
				plan.candidate_ref_ranks.push_back(plan.candidate_member_rank[plan.candidate_refs[j] >> 4]);
		} else {
			// Too many to list: this plan's shared parts are evaluated whole.
			plan.candidate_refs.resize(begin);
			begins.back() = ~size_t(0);
			continue;
		}
		cp.shared_first[cp.count] = uint16_t(plan.candidate_refs.size() - begin);
		segment_set* const place_segments = plan.candidate_place_segments.data() + at * shared_place::count;
		for(uint32_t i = 0; i < cp.count; ++i)
			for(size_t j = begin + cp.shared_first[i]; j < begin + cp.shared_first[i + 1]; ++j)
				place_segments[plan.candidate_refs[j] & 15].add(i);
		// The date's summaries are one per plan; a place with ids has one per id, kept where the plan
		// has enough segments with its members.
		for(uint32_t place = 0; place < shared_place::count; ++place) {
			auto const& with = place_segments[place];
			uint32_t const segments = uint32_t(std::popcount(with.bits[0]) + std::popcount(with.bits[1]));
			if(segments == 0)
				continue;
			cp.listed_places |= 1u << place;
			if(shared_place::is_summarized(place) &&
				(place == shared_place::everywhere || segments >= shared_place::least_summarized_segments))
				cp.summarized_places |= 1u << place;
		}
		// The members of each summarized place, segment by segment in order.
		for(uint32_t place = 0; place < shared_place::count; ++place) {
			cp.summary_first[place] = uint32_t(plan.candidate_summary_items.size());
			if(!(cp.summarized_places >> place & 1))
				continue;
			for(uint32_t i = 0; i < cp.count; ++i) {
				uint32_t const kind = (cp.parts[i] == segment_part::group ? summary_item::group : 0u) |
					(cp.disjunctive.has(i) ? summary_item::disjunctive : 0u);
				for(uint32_t j = cp.shared_first[i]; j < cp.shared_first[i + 1]; ++j)
					if((plan.candidate_refs[begin + j] & 15) == place)
						plan.candidate_summary_items.push_back(j | i << summary_item::segment_shift | kind);
			}
		}
		cp.summary_first[shared_place::count] = uint32_t(plan.candidate_summary_items.size());
	}
	// Each plan's rows of kept candidate parts where its candidates are nations, which every pop of
	// a type weighs (the provinces of an owner are weighed by its own pops, too few of a type in a
	// task to pay for rows by province: their parts are kept per step of the walks over them), and
	// where it has several candidate parts to keep (a few are evaluated for less than the upkeep).
	constexpr uint32_t least_kept_parts = 4;
	plan.candidate_rows = 0;
	for(auto& cp : plan.candidate_plans) {
		uint32_t parts = 0;
		for(uint32_t w = 0; w < segment_set::words; ++w)
			parts += uint32_t(std::popcount(cp.candidate_only.bits[w]));
		cp.answers_at = plan.candidate_rows;
		cp.answer_rows = cp.same_owner || parts < least_kept_parts ? 0 : ws.container.nation_size();
		cp.walks_kept = cp.same_owner && parts >= least_kept_parts;
		plan.candidate_rows += cp.answer_rows;
	}
	// The candidate parts of the plans whose walks are kept, numbered across the plans so that a
	// step keeps alike ones once for all: the same candidate members combined the same way (a
	// condition, and a group of one candidate member, are that member) answer alike.
	plan.candidate_step_parts.assign(plan.candidate_group_first.size(), no_step_part);
	std::unordered_map<std::string, uint16_t> step_parts;
	std::string part_words;
	auto const add_words = [&](uint16_t const* node) {
		part_words.append(reinterpret_cast<char const*>(node), size_t(node_length(node)) * sizeof(uint16_t));
	};
	for(size_t j = 0; j < plan.candidate_plans.size(); ++j) {
		auto const& cp = plan.candidate_plans[j];
		if(!cp.walks_kept)
			continue;
		uint32_t const* const first = plan.candidate_group_first.data() + group_begins[j];
		for(uint32_t i = 0; i < cp.count; ++i) {
			if(!cp.candidate_only.has(i))
				continue;
			part_words.clear();
			if(cp.parts[i] == segment_part::candidate) {
				part_words.push_back('c');
				add_words(cp.nodes[i]);
			} else if(first[i + 1] - first[i] == 1) {
				part_words.push_back('c');
				add_words(ws.trigger_data.data() + plan.candidate_group_members[first[i]]);
			} else {
				part_words.push_back(cp.nodes[i][0] & is_disjunctive_scope ? 'o' : 'a');
				for(uint32_t m = first[i]; m < first[i + 1]; ++m)
					add_words(ws.trigger_data.data() + plan.candidate_group_members[m]);
			}
			auto it = step_parts.find(part_words);
			if(it == step_parts.end() && step_parts.size() < candidate_step_parts)
				it = step_parts.emplace(part_words, uint16_t(step_parts.size())).first;
			if(it != step_parts.end())
				plan.candidate_step_parts[group_begins[j] + i] = it->second;
		}
	}
	for(size_t j = 0; j < plan.candidate_plans.size(); ++j) {
		auto& cp = plan.candidate_plans[j];
		bool const listed = begins[j] != ~size_t(0);
		cp.shared_refs = listed ? plan.candidate_refs.data() + begins[j] : nullptr;
		cp.member_nodes = listed ? plan.candidate_member_at.data() : nullptr;
		cp.shared_ranks = listed ? plan.candidate_ref_ranks.data() + begins[j] : nullptr;
		cp.member_count = listed ? uint32_t(plan.candidate_member_at.size()) : 0;
		cp.plan_index = uint32_t(j);
		cp.place_segments = listed ? plan.candidate_place_segments.data() + j * shared_place::count : nullptr;
		cp.summary_items = listed ? plan.candidate_summary_items.data() : nullptr;
		cp.group_members = plan.candidate_group_members.data();
		cp.group_first = plan.candidate_group_first.data() + group_begins[j];
		cp.step_parts = cp.walks_kept ? plan.candidate_step_parts.data() + group_begins[j] : nullptr;
	}
}

void destroy_plan(pop_condition_plan* plan) {
	delete plan;
}

} // namespace

uint32_t shared_place_of_pop_members(uint16_t const* scope) noexcept {
	return shared_place_of[place_from_reads(finest_reads(members_as(scope, seen::pop, pop_reads::pop)))];
}

uint32_t candidate_member_count(pop_condition_plan const& plan) noexcept {
	return uint32_t(plan.candidate_member_at.size());
}

uint32_t candidate_place_members(pop_condition_plan const& plan, uint32_t place) noexcept {
	return place < shared_place::count ? plan.candidate_ranked[place] : 0;
}

uint32_t candidate_answer_rows(pop_condition_plan const& plan) noexcept {
	return plan.candidate_rows;
}

uint32_t candidate_plan_count(pop_condition_plan const& plan) noexcept {
	return uint32_t(plan.candidate_plans.size());
}

candidate_segments const* stored_candidate_plan(pop_condition_plan const& plan, dcon::value_modifier_key key,
	bool same_owner) noexcept {
	for(auto const& p : plan.candidate_plans)
		if(p.key == key && p.same_owner == same_owner)
			return &p;
	return nullptr;
}

pop_condition_plan const& pop_condition_plan_of(sys::state const& ws) {
	static std::mutex making;
	std::lock_guard const hold(making);
	auto& kept = ws.pop_condition_plans;
	if(!kept) {
		auto* const made = new pop_condition_plan();
		make_plan(*made, ws);
		kept.reset(made, destroy_plan);
	} else if(!plan_fits(*kept, ws)) {
		make_plan(*kept, ws);
	}
	return *kept;
}

namespace {

// The tags of the pops of `count` rows for one place but their own, into tags: the place's id
// plus 1. The answers of a member of the owner hold for every pop of that owner, whichever pops
// came between (the state stands still while an object lives).
void place_tags(dcon::data_container const& c, int32_t const* rows, uint32_t count, uint32_t place, uint32_t* tags) noexcept {
	uint32_t const pops = c.pop_size();
	auto province_of = [&](int32_t pop) {
		return uint32_t(pop) < pops ? c.pop_get_province(dcon::pop_id::from_index(pop)) : dcon::province_id{};
	};
	auto of_pop_column = [&](auto const& column) {
		for(uint32_t i = 0; i < count; ++i)
			tags[i] = (uint32_t(rows[i]) < pops ? uint32_t(column[dcon::pop_id::from_index(rows[i])].value) : 0) + 1;
	};
	switch(place) {
	case of_nation:
		for(uint32_t i = 0; i < count; ++i)
			tags[i] = uint32_t(c.province_ownership.nation[dcon::province_ownership_id{province_of(rows[i]).value}].value) + 1;
		break;
	case of_state:
		for(uint32_t i = 0; i < count; ++i)
			tags[i] = uint32_t(c.province.state_membership[province_of(rows[i])].value) + 1;
		break;
	case of_province:
		for(uint32_t i = 0; i < count; ++i)
			tags[i] = uint32_t(province_of(rows[i]).value) + 1;
		break;
	case of_type:
		of_pop_column(c.pop.poptype);
		break;
	case of_culture:
		of_pop_column(c.pop.culture);
		break;
	case of_religion:
		of_pop_column(c.pop.religion);
		break;
	default:
		std::fill(tags, tags + count, 1u); // everywhere
		break;
	}
}

// The tag of one pop's place.
uint32_t place_tag(dcon::data_container const& c, int32_t pop, uint32_t place) noexcept {
	uint32_t tag = 0;
	place_tags(c, &pop, 1, place, &tag);
	return tag;
}

} // namespace

// The lane answers of a thread's looks at lanes, per member: the lanes answered, those that hold, and
// the look they belong to (0: none). They outlive the objects, so that a task's object neither makes
// nor clears them: every look takes a new number, and answers of another look are not read. Objects
// of other plans on the thread only make the answers of a member be found again.
struct lane_answers {
	struct member {
		uint64_t known;
		uint64_t yes;
		uint32_t look;
	};
	std::vector<member> members;
	uint32_t last_look = 0;
	// The answers of the members of places kept by id, for every id, that the objects on the thread
	// found: per place, a row per id (by tag) of the object's number, then two bits per ranked
	// member, its rank's pair of a word of 32 pairs: whether it was answered (the low bit) and its
	// answer. An object takes a new number and reads only its own rows.
	std::vector<uint64_t> by_id;
	uint64_t last_object = 0;
	// The epoch whose objects share the rows as laid out now (0: none) and the number they mark them
	// with; an object of no epoch, or of another, lays them out anew.
	uint64_t rows_epoch = 0;
	uint64_t epoch_object = 0;
	// The object whose groups' rows were begun for it last (null after they were laid out anew): an
	// object whose groups' rows another has used since finds them again before it reads them.
	void const* rows_user = nullptr;
	// The layout of the rows last laid out: where each place's rows begin and how many words a row
	// takes. Rows laid out otherwise are cleared first, so that no word of their answers reads as an
	// object's number at the head of a row of the new layout.
	uint32_t layout_base[8] = {};
	uint32_t layout_words[8] = {};
	// Lane programs without the members whose answers are one for the lanes of one type on one date
	// (reduced_lane_program): made for the plan of number `reduced_plan` with the answers
	// `date_answers` of its year and month members (as bits, in the order of its date_members),
	// those of the day `reduced_date` of the start `reduced_start` and of every day since that
	// asked; per value modifier, the tag of the type its program was made for (0: none) and where it
	// begins in `reduced`.
	uint64_t reduced_plan = 0;
	uint32_t reduced_date = 0;
	int64_t reduced_start = 0;
	std::vector<uint64_t> date_answers;
	std::vector<uint64_t> answers_now;
	std::vector<uint32_t> reduced_type;
	std::vector<uint32_t> reduced_at;
	std::vector<uint32_t> reduced;

	void fit(size_t count) {
		if(members.size() < count)
			members.resize(count, member{ 0, 0, 0 });
	}
};

namespace {

lane_answers& lane_answers_of_thread() noexcept {
	thread_local lane_answers answers;
	return answers;
}

} // namespace

pop_group_conditions::pop_group_conditions(sys::state const& ws)
	: ws(ws), plan(pop_condition_plan_of(ws)), kept(plan.at.size(), 0u) {
	tags[everywhere] = 1;
	// Each place's table of groups is filled when its lanes are grouped; empty until then.
	std::memset(group_slot, no_group, sizeof(group_slot));
}

void pop_group_conditions::look_at(int32_t pop, int32_t this_slot) noexcept {
	if(pop == pop_row && this_slot == this_row)
		return;
	for(uint32_t place = of_nation; place < of_pop; ++place)
		tags[place] = place_tag(ws.container, pop, place);
	// The pop's own members: a new tag for every change of the slots. After 2^31 - 1 of them the
	// kept answers are forgotten and counting starts again.
	if(last_visit == (1u << 31) - 1) {
		std::fill(kept.begin(), kept.end(), 0u);
		last_visit = 0;
	}
	tags[of_pop] = ++last_visit;
	pop_row = pop;
	this_row = this_slot;
}

bool modifier_reads_pop_support(pop_condition_plan const& plan, dcon::value_modifier_key key) noexcept {
	return uint32_t(key.index()) >= plan.reads_support.size() || plan.reads_support[key.index()] != 0;
}

void pop_group_conditions::forget_support_answers() noexcept {
	auto& answers = lane_answers_of_thread();
	for(uint32_t const m : plan.support_readers) {
		kept[m] = 0;
		if(m < answers.members.size())
			answers.members[m].look = 0;
	}
}

bool pop_group_conditions::evaluate_member(uint32_t ref, int32_t pop, int32_t this_slot) noexcept {
	++made;
	uint32_t const m = ref >> 3;
	uint16_t const* const node = ws.trigger_data.data() + plan.at[m];
	bool const yes = scalar_trigger_functions[node[0] & code_mask](node, ws, pop, this_slot, -1);
	kept[m] = tags[ref & 7] << 1 | uint32_t(yes);
	return yes;
}

bool pop_group_conditions::holds(dcon::trigger_key key, int32_t pop, int32_t this_slot) noexcept {
	if(!key)
		return false;
	uint32_t const k = key.value;
	if(k >= plan.key_count || plan.first[k] == plan.first[k + 1])
		return evaluate(ws, key, pop, this_slot, -1);
	look_at(pop, this_slot);
	for(uint32_t i = plan.first[k]; i < plan.first[k + 1]; ++i) {
		uint32_t const m = plan.members[i];
		if(!member_holds(m << 3 | plan.place[m], pop, this_slot))
			return false;
	}
	return true;
}

// Folds the program at `at` for the slots looked at: multiplicative, the product of the factors of
// the segments that hold, stopping once it is zero; else the sum of their steps from the base, times
// the factor. The walk over the kept answers calls nothing, so that its values stay in registers: a
// member it finds unanswered for the slots stops it, is evaluated and kept, and the walk takes that
// segment again. The answers are read through locals: the kept answers and tags change only in
// evaluate_member.
template<bool multiply>
float pop_group_conditions::fold(uint32_t at, int32_t pop, int32_t this_slot) noexcept {
	uint32_t const* p = plan.program.data() + at;
	uint32_t const* const answers = kept.data();
	uint32_t const* const place_tags = tags;
	float const factor = std::bit_cast<float>(p[0]);
	float v = multiply ? factor : std::bit_cast<float>(p[1]);
	uint32_t const segments = p[2];
	p += 3;
	uint32_t hits = 0;
	uint32_t i = 0;
	if(multiply && v == 0.0f)
		i = segments;
	while(i < segments) {
		uint32_t missing = 0;
		bool missed = false;
		for(; i < segments; ++i) {
			float const f = std::bit_cast<float>(p[0]);
			uint32_t const count = p[1];
			uint32_t const* const refs = p + 2;
			bool yes = true;
			uint32_t asked = count;
			for(uint32_t j = 0; j < count; ++j) {
				uint32_t const ref = refs[j];
				uint32_t const answer = answers[ref >> 3];
				if((answer >> 1) != place_tags[ref & 7]) {
					missed = true;
					missing = ref;
					break;
				}
				if(!(answer & 1)) {
					yes = false;
					asked = j + 1;
					break;
				}
			}
			if(missed)
				break; // the segment is taken again once the member is answered
			hits += asked;
			p = refs + count;
			if(yes) {
				v = multiply ? v * f : v + f;
				if(multiply && v == 0.0f) {
					i = segments;
					break;
				}
			}
		}
		if(missed) {
			(void)evaluate_member(missing, pop, this_slot);
			--hits; // the member answered now is asked again as kept
		}
	}
	found += hits;
	return multiply ? v : factor * v;
}

void pop_group_conditions::look_at_lanes(int32_t const* rows, int32_t const* this_slots, uint32_t count) noexcept {
	ENGINE_ASSERT(count <= max_lanes, "at most max_lanes pops are looked at together");
	auto& answers = lane_answers_of_thread();
	answers.fit(plan.at.size());
	lane_store = &answers;
	if(object_number == 0)
		take_rows_by_id(answers);
	if(answers.last_look == ~0u) {
		for(auto& m : answers.members)
			m.look = 0;
		answers.last_look = 0;
	}
	lanes_look = ++answers.last_look;
	lane_count = count;
	for(uint32_t i = 0; i < count; ++i) {
		lane_rows[i] = rows[i];
		lane_this[i] = this_slots ? this_slots[i] : rows[i];
	}
	// Each place's groups are found when a member of the place is first asked.
	grouped_places = 0;
	// The lanes' one type, if they have one: found when a value modifier is first folded.
	lanes_type = ~0u;
}

// The tag of the type of every lane looked at, or 0 where they are not all of one type (or a lane
// is not a pop).
uint32_t pop_group_conditions::type_of_lanes() noexcept {
	if(lanes_type != ~0u)
		return lanes_type;
	auto const& c = ws.container;
	uint32_t const pops = c.pop_size();
	uint32_t tag = lane_count != 0 && uint32_t(lane_rows[0]) < pops ? place_tag(c, lane_rows[0], of_type) : 0;
	for(uint32_t i = 1; i < lane_count && tag != 0; ++i)
		if(!(uint32_t(lane_rows[i]) < pops && place_tag(c, lane_rows[i], of_type) == tag))
			tag = 0;
	lanes_type = tag;
	return tag;
}

// The lane program at `at` of value modifier `modifier` for lanes of one type (type_of_lanes),
// made for that type on the state's date and kept by the thread until the date or the plan changes:
// a segment with a member fixed by the type and date (fixed_by_type_and_date) that fails is left
// out, and such members that hold are left out of their segments (a segment left with none holds
// for every lane). Those members give the same answer for every pop of the type on the date, so the
// folds of the lanes apply the same segments' factors in the same order as the whole program's.
uint32_t const* pop_group_conditions::reduced_lane_program(uint32_t modifier, uint32_t at) noexcept {
	auto& r = *lane_store;
	uint32_t const type = lanes_type;
	bool const new_plan = r.reduced_plan != plan.serial;
	if(new_plan || r.reduced_date != ws.current_date.value || r.reduced_start != ws.start_date) {
		// Another day: the programs stand while the year and month members answer as before.
		auto& now = r.answers_now;
		now.assign((plan.date_members.size() + 63) / 64, uint64_t(0));
		for(size_t i = 0; i < plan.date_members.size(); ++i) {
			uint16_t const* const node = ws.trigger_data.data() + plan.at[plan.date_members[i]];
			if(scalar_trigger_functions[node[0] & code_mask](node, ws, lane_rows[0], lane_this[0], -1))
				now[i / 64] |= uint64_t(1) << (i % 64);
		}
		if(new_plan || now != r.date_answers) {
			std::fill(r.reduced_type.begin(), r.reduced_type.end(), 0u);
			r.reduced.clear();
			r.date_answers.swap(now);
		}
		r.reduced_plan = plan.serial;
		r.reduced_date = ws.current_date.value;
		r.reduced_start = ws.start_date;
	}
	if(r.reduced_type.size() < plan.modifier_count) {
		r.reduced_type.resize(plan.modifier_count, 0u);
		r.reduced_at.resize(plan.modifier_count, 0u);
	}
	if(r.reduced_type[modifier] == type)
		return r.reduced.data() + r.reduced_at[modifier];
	uint32_t const* p = plan.lane_program.data() + at;
	uint32_t const segments = p[2];
	// Programs made for other types than their modifiers' earlier ones add up: past a few times the
	// whole programs' size the kept ones are dropped.
	if(r.reduced.size() > 4 * plan.lane_program.size()) {
		std::fill(r.reduced_type.begin(), r.reduced_type.end(), 0u);
		r.reduced.clear();
	}
	auto& words = r.reduced;
	size_t const begin = words.size();
	words.push_back(p[0]);
	words.push_back(p[1]);
	words.push_back(0);
	p += 3;
	for(uint32_t i = 0; i < segments; ++i) {
		uint32_t const count = p[1];
		uint32_t const* const refs = p + 2;
		size_t const head = words.size();
		words.push_back(p[0]);
		words.push_back(0);
		bool fails = false;
		for(uint32_t j = 0; j < count && !fails; ++j) {
			uint32_t const m = refs[j] >> 3;
			if(!plan.fixed_by_type_and_date[m]) {
				words.push_back(refs[j]);
				++words[head + 1];
				continue;
			}
			++made;
			uint16_t const* const node = ws.trigger_data.data() + plan.at[m];
			fails = !scalar_trigger_functions[node[0] & code_mask](node, ws, lane_rows[0], lane_this[0], -1);
		}
		p = refs + count;
		if(fails)
			words.resize(head);
		else
			++words[begin + 2];
	}
	r.reduced_at[modifier] = uint32_t(begin);
	r.reduced_type[modifier] = type;
	return words.data() + begin;
}

// Lays out the thread's rows by id for the world as it stands (its counts of ids) and takes a new
// object number for them.
void pop_group_conditions::take_rows_by_id(lane_answers& answers) noexcept {
	auto const& c = ws.container;
	// Tags run from 1 to the count of ids plus 1 (the null id's tag is 1).
	uint32_t const ids[places] = { 0, c.nation_size() + 2, c.state_instance_size() + 2, c.province_size() + 2,
		c.pop_type_size() + 2, c.culture_size() + 2, c.religion_size() + 2, 0 };
	size_t size = 0;
	for(uint32_t place = 0; place < places; ++place) {
		uint32_t const words = (plan.ranked[place] + 31) / 32;
		row_base[place] = uint32_t(size);
		row_words[place] = words ? 1 + words : 0;
		size += size_t(ids[place]) * row_words[place];
	}
	ENGINE_ASSERT(size < (size_t(1) << 32), "the rows by id are indexed by 32 bits");
	answers.rows_user = nullptr;
	if(answers.by_id.size() < size)
		answers.by_id.resize(size, 0u);
	static_assert(std::size(lane_answers{}.layout_base) == places, "a layout has a row start per place");
	if(!std::equal(row_base, row_base + places, answers.layout_base) ||
		!std::equal(row_words, row_words + places, answers.layout_words)) {
		std::fill(answers.by_id.begin(), answers.by_id.end(), uint64_t(0)); // no object has number 0
		std::copy(row_base, row_base + places, answers.layout_base);
		std::copy(row_words, row_words + places, answers.layout_words);
	}
	// The objects of one epoch lay the rows out alike (the state's counts stand still with it).
	uint64_t const epoch = ws.pop_group_epoch;
	if(epoch != 0 && answers.rows_epoch == epoch) {
		object_number = answers.epoch_object;
		return;
	}
	object_number = ++answers.last_object;
	answers.rows_epoch = epoch;
	answers.epoch_object = object_number;
}

namespace {

// Epochs are numbered for the whole process, so that no two states' epochs share a number.
std::atomic<uint64_t> epochs_made{ 0 };

} // namespace

pop_group_epoch::pop_group_epoch(sys::state& ws) noexcept : ws(ws) {
	ENGINE_ASSERT(ws.pop_group_epoch == 0, "pop group epochs are not nested");
	ws.pop_group_epoch = epochs_made.fetch_add(1, std::memory_order_relaxed) + 1;
}

pop_group_epoch::~pop_group_epoch() {
	ws.pop_group_epoch = 0;
}

uint32_t pop_group_conditions::group_slot_of(uint32_t place, uint32_t tag) const noexcept {
	static_assert(group_slots == 128, "a tag's slot is the top seven bits of its hash");
	uint32_t s = (tag * 0x9E3779B1u) >> 25;
	while(group_slot[place][s] != no_group && group_tags[place][group_slot[place][s]] != tag)
		s = (s + 1) % group_slots;
	return s;
}

void pop_group_conditions::group_lanes(uint32_t place) noexcept {
	auto const& c = ws.container;
	uint32_t groups = 0;
	// The groups found so far by their tags, in an open-addressed table at most half full.
	uint8_t* const group_at = group_slot[place];
	if(place == of_pop) {
		for(uint32_t i = 0; i < lane_count; ++i) {
			lane_group[of_pop][i] = uint8_t(i);
			group_first_lane[of_pop][i] = uint8_t(i);
			group_lanes_of[of_pop][i] = uint64_t(1) << i;
		}
		grouped_places |= uint8_t(1u << place);
		return;
	}
	std::memset(group_at, no_group, sizeof(group_slot[place]));
	uint32_t tag_of_lane[max_lanes];
	place_tags(c, lane_rows, lane_count, place, tag_of_lane);
	// Neighbouring lanes mostly share their places: a run of lanes of one tag takes the group of its
	// first, and its lanes join the group at the run's end.
	uint8_t* const group_of_lane = lane_group[place];
	uint32_t g = 0;
	uint32_t run_tag = 0;
	uint64_t run_lanes = 0;
	for(uint32_t i = 0; i < lane_count; ++i) {
		uint32_t const tag = tag_of_lane[i];
		if(run_lanes == 0 || tag != run_tag) {
			if(run_lanes != 0)
				group_lanes_of[place][g] |= run_lanes;
			uint32_t const s = group_slot_of(place, tag);
			if(group_at[s] == no_group) {
				group_at[s] = uint8_t(groups);
				group_tags[place][groups] = tag;
				group_first_lane[place][groups] = uint8_t(i);
				group_lanes_of[place][groups] = 0;
				++groups;
			}
			g = group_at[s];
			run_tag = tag;
			run_lanes = 0;
		}
		run_lanes |= uint64_t(1) << i;
		group_of_lane[i] = uint8_t(g);
	}
	if(run_lanes != 0)
		group_lanes_of[place][g] |= run_lanes;
	for(uint32_t g = 0; g < groups; ++g)
		group_row_at[place][g] = row_base[place] + group_tags[place][g] * row_words[place];
	group_count[place] = groups;
	grouped_places |= uint8_t(1u << place);
	if(place_kept_by_id(place) && row_words[place] != 0) {
		fix_rows(place);
		// Rows begun anew for this object may be rows another object holds: it finds its own again.
		if(lane_store->rows_user != this)
			lane_store->rows_user = nullptr;
	}
}

void pop_group_conditions::fix_rows(uint32_t place) noexcept {
	uint64_t* const rows = lane_store->by_id.data();
	uint32_t const words = row_words[place] - 1;
	uint64_t const number = object_number;
	for(uint32_t g = 0; g < group_count[place]; ++g) {
		uint64_t* const row = rows + group_row_at[place][g];
		if(row[0] != number) {
			row[0] = number;
			std::fill(row + 1, row + 1 + words, uint64_t(0));
		}
		group_row[place][g] = row;
	}
}

void pop_group_conditions::claim_rows() noexcept {
	for(uint32_t place = 0; place < places; ++place)
		if((grouped_places >> place & 1) && place_kept_by_id(place) && row_words[place] != 0)
			fix_rows(place);
	lane_store->rows_user = this;
}

uint64_t pop_group_conditions::member_lanes(uint32_t ref, uint64_t want) noexcept {
	uint32_t const m = ref >> 3;
	uint32_t const place = ref & 7;
	auto& entry = lane_store->members[m];
	uint64_t& known = entry.known;
	uint64_t& yes = entry.yes;
	if(entry.look != lanes_look) {
		entry.look = lanes_look;
		known = 0;
		yes = 0;
	}
	uint64_t need = want & ~known;
	if(!need)
		return yes & want;
	if(!(grouped_places >> place & 1))
		group_lanes(place);
	// What stays the same over the groups, read once (the answers' stores may alias them). The node's
	// words are read only where a lane is evaluated: a member kept by id is mostly found in the rows.
	uint16_t const* const node = ws.trigger_data.data() + plan.at[m];
	auto const test_of = [node] { return scalar_trigger_functions[node[0] & code_mask]; };
	auto evaluated = [&](uint32_t lane) {
		auto const test = test_of();
		++made;
		return test(node, ws, lane_rows[lane], lane_this[lane], -1);
	};
	uint8_t const* const group_of_lane = lane_group[place];
	uint64_t const* const lanes_of_group = group_lanes_of[place];
	uint32_t const* const tag_of_group = group_tags[place];
	uint64_t known_now = known;
	uint64_t yes_now = yes;
	auto answered = [&](uint64_t group, bool answer) {
		known_now |= group;
		if(answer)
			yes_now |= group;
		need &= ~group;
	};
	if(place == of_pop) {
		// Every lane needed is answered: they are known at once, and each adds its answer. The count
		// of evaluations stays in a register across the calls.
		known_now |= need;
		if(plan.pop_value_alone[m] && (need & (need - 1)) != 0) {
			// A value of the pop alone: the lanes needed four at a time through the gathered form
			// (one `this` serves, it is not read), the last row repeated up to a whole four. The i-th
			// lane's answer is bit i of `listed_yes`; the lanes that hold are then set from it.
			int32_t needed_rows[max_lanes + 3];
			uint8_t needed_lane[max_lanes];
			uint32_t n = 0;
			for(uint64_t l = need; l; l &= l - 1) {
				uint32_t const lane = uint32_t(std::countr_zero(l));
				needed_lane[n] = uint8_t(lane);
				needed_rows[n++] = lane_rows[lane];
			}
			needed_rows[n] = needed_rows[n + 1] = needed_rows[n + 2] = needed_rows[n - 1];
			auto const four = gathered_trigger_functions[node[0] & code_mask];
			int32_t const this_slot = lane_this[needed_lane[0]];
			uint64_t listed_yes = 0;
			for(uint32_t i = 0; i < n; i += 4) {
				auto const primaries = ve::int_vector(_mm_loadu_si128(reinterpret_cast<__m128i const*>(needed_rows + i)));
				listed_yes |= uint64_t(four(node, ws, gathered_slots(primaries), this_slot, -1).bits()) << i;
			}
			// The bits past the n-th are the repeated rows' answers.
			if(n < 64)
				listed_yes &= (uint64_t(1) << n) - 1;
			for(; listed_yes; listed_yes &= listed_yes - 1)
				yes_now |= uint64_t(1) << needed_lane[std::countr_zero(listed_yes)];
			made += n;
		} else {
			auto const test = test_of();
			uint32_t evaluations = 0;
			for(; need; need &= need - 1) {
				uint32_t const lane = uint32_t(std::countr_zero(need));
				++evaluations;
				if(test(node, ws, lane_rows[lane], lane_this[lane], -1))
					yes_now |= uint64_t(1) << lane;
			}
			made += evaluations;
		}
	} else if(uint32_t const r = plan.rank[m]; r != no_rank) {
		// Kept for every id of the place the object saw: the id's row, begun anew for this object
		// when the place was grouped, and found again where another object used the rows since.
		// Only the groups of lanes still needed are visited (a segment's earlier members often leave
		// few of the look's lanes). The groups whose ids were not answered yet are evaluated after,
		// four at a time.
		if(lane_store->rows_user != this)
			claim_rows();
		uint64_t* const* const row_of = group_row[place];
		// The groups whose ids were not answered yet, and the row each is evaluated for, with room
		// for the last row repeated up to a whole four.
		uint8_t unanswered_group[max_lanes];
		int32_t unanswered_rows[max_lanes + 3];
		uint32_t unanswered_count = 0;
		// A member that is the pop's scope to its owner or to its province is that scope's members
		// with the object as primary: the group's tag is the object's id plus 2 (1: none, which the
		// scope's step from the pop gives as the empty slot too), so the step is left out and the
		// members are evaluated for the groups' objects.
		bool const at_object = plan.at_object[m] != 0;
		// What is evaluated for the unanswered groups: the member, its scope's members, or the
		// scope's one member (which the tables dispatch as the member itself is).
		bool const combined = plan.at_object[m] == object_members;
		uint16_t const* const asked = plan.at_object[m] == object_member ? node + 2 : node;
		uint32_t const word = 1 + r / 32;
		uint32_t const shift = 2 * (r % 32);
		// The lanes of the groups visited: all of them are known once the listed ones are evaluated.
		uint64_t listed = 0;
		uint32_t visits = 0;
		// Whether a group's id was answered is as often yes as no: the visit takes no branch on it.
		// Every group visited is written at the end of the list of the unanswered ones, which keeps
		// it only where its id was not answered yet.
		while(need) {
			uint32_t const g = group_of_lane[std::countr_zero(need)];
			uint64_t const lanes = lanes_of_group[g];
			uint64_t const* const row = row_of[g];
			need &= ~lanes;
			listed |= lanes;
			uint64_t const pair = row[word] >> shift;
			uint64_t const answered_here = pair & 1;
			yes_now |= lanes & (uint64_t(0) - (pair & (pair >> 1) & 1));
			unanswered_group[unanswered_count] = uint8_t(g);
			unanswered_count += uint32_t(answered_here ^ 1);
			++visits;
		}
		known_now |= listed;
		found += visits - unanswered_count;
		// Any lane of a group serves: the member reads only the place's object of the lane, nothing
		// of `this` (else it would be the pop's own), so the group's first lane is asked.
		uint8_t const* const first_lane = group_first_lane[place];
		for(uint32_t i = 0; i < unanswered_count; ++i) {
			uint32_t const g = unanswered_group[i];
			unanswered_rows[i] = at_object ? int32_t(tag_of_group[g]) - 2 : lane_rows[first_lane[g]];
		}
		// The answer of the i-th group listed, kept in its row.
		auto keep = [&](uint32_t i, bool answer) {
			uint32_t const g = unanswered_group[i];
			row_of[g][word] |= (uint64_t(1) | uint64_t(answer) << 1) << shift;
			yes_now |= lanes_of_group[g] & (uint64_t(0) - uint64_t(answer));
		};
		// One `this` serves four lanes; a lane left over alone is evaluated alone.
		uint32_t i = 0;
		if(unanswered_count >= 2) {
			int32_t const last_row = unanswered_rows[unanswered_count - 1];
			unanswered_rows[unanswered_count] = last_row;
			unanswered_rows[unanswered_count + 1] = last_row;
			unanswered_rows[unanswered_count + 2] = last_row;
			auto const four = gathered_trigger_functions[asked[0] & code_mask];
			for(; i + 1 < unanswered_count; i += 4) {
				uint32_t const n = std::min(4u, unanswered_count - i);
				made += n;
				auto const primaries = ve::int_vector(_mm_loadu_si128(reinterpret_cast<__m128i const*>(unanswered_rows + i)));
				int32_t const this_slot = lane_this[first_lane[unanswered_group[i]]];
				uint32_t const yes = (combined ? evaluate_scope_members_gathered(node, ws, gathered_slots(primaries), this_slot, -1)
											   : four(asked, ws, gathered_slots(primaries), this_slot, -1))
										 .bits();
				for(uint32_t k = 0; k < n; ++k)
					keep(i + k, (yes >> k & 1) != 0);
			}
		}
		for(; i < unanswered_count; ++i) {
			uint32_t const lane = first_lane[unanswered_group[i]];
			++made;
			keep(i, combined ? evaluate_scope_members(node, ws, unanswered_rows[i], lane_this[lane], -1)
							 : scalar_trigger_functions[asked[0] & code_mask](asked, ws, unanswered_rows[i], lane_this[lane], -1));
		}
	} else if(uint32_t const target = plan.match_tag[m]; target != 0) {
		// The lanes of the compared id, and the others: each answered from one lane of theirs.
		uint8_t const g = group_slot[place][group_slot_of(place, target)];
		uint64_t const matching = g != no_group ? lanes_of_group[g] : 0;
		uint64_t const looked = lane_count == max_lanes ? ~uint64_t(0) : (uint64_t(1) << lane_count) - 1;
		for(uint64_t const lanes : { matching, looked & ~matching }) {
			if(need & lanes)
				answered(lanes, evaluated(uint32_t(std::countr_zero(need & lanes))));
		}
	} else {
		uint32_t& kept_answer = kept[m];
		while(need) {
			uint32_t const lane = uint32_t(std::countr_zero(need));
			uint32_t const g = group_of_lane[lane];
			uint32_t const tag = tag_of_group[g];
			bool answer;
			if((kept_answer >> 1) == tag) {
				++found;
				answer = (kept_answer & 1) != 0;
			} else {
				answer = evaluated(lane);
				kept_answer = tag << 1 | uint32_t(answer);
			}
			answered(lanes_of_group[g], answer);
		}
	}
	known = known_now;
	yes = yes_now;
	return yes & want;
}

// fold() for every lane at once: each segment's members narrow the lanes that still hold, and the
// segment's factor goes to each lane left, in segment order, so every lane's value is its own fold's.
template<bool multiply>
void pop_group_conditions::fold_lanes(uint32_t const* p, uint64_t lanes, float* out) noexcept {
	float const factor = std::bit_cast<float>(p[0]);
	float const start = multiply ? factor : std::bit_cast<float>(p[1]);
	uint32_t const segments = p[2];
	p += 3;
	// The lanes asked are mostly all of the look's first ones: those are written four at a time.
	if((lanes & (lanes + 1)) == 0) {
		uint32_t const count = uint32_t(std::bit_width(lanes));
		__m128 const starts = _mm_set1_ps(start);
		uint32_t i = 0;
		for(; i + 4 <= count; i += 4)
			_mm_storeu_ps(out + i, starts);
		for(; i < count; ++i)
			out[i] = start;
	} else
		for(uint64_t l = lanes; l; l &= l - 1)
			out[std::countr_zero(l)] = start;
	lane_answers::member const* const entries = lane_store->members.data();
	uint32_t const look = lanes_look;
	// A product that reaches 0 stops there.
	uint64_t live = multiply && start == 0.0f ? 0 : lanes;
	for(uint32_t i = 0; i < segments && live; ++i) {
		float const f = std::bit_cast<float>(p[0]);
		uint32_t const count = p[1];
		uint32_t const* const refs = p + 2;
		p = refs + count;
		uint64_t holding = live;
		for(uint32_t j = 0; j < count && holding; ++j) {
			// Answered for these lanes already: most of the time.
			auto const& e = entries[refs[j] >> 3];
			if(e.look == look && !(holding & ~e.known)) {
				holding &= e.yes;
				continue;
			}
			// The lanes that a later member answered already shows failing fail the segment: this
			// member is asked only for the lanes left.
			for(uint32_t k = j + 1; k < count; ++k) {
				auto const& later = entries[refs[k] >> 3];
				uint64_t const known = later.look == look ? later.known : 0;
				holding &= later.yes | ~known;
			}
			if(holding)
				holding &= member_lanes(refs[j], holding);
		}
		for(; holding; holding &= holding - 1) {
			uint32_t const lane = uint32_t(std::countr_zero(holding));
			float const v = multiply ? out[lane] * f : out[lane] + f;
			out[lane] = v;
			if(multiply && v == 0.0f)
				live &= ~(uint64_t(1) << lane);
		}
	}
	if(!multiply)
		for(uint64_t l = lanes; l; l &= l - 1)
			out[std::countr_zero(l)] = factor * out[std::countr_zero(l)];
}

template<bool multiply>
void pop_group_conditions::modifier_lanes(dcon::value_modifier_key key, uint64_t lanes, float* out) noexcept {
	uint32_t const at = uint32_t(key.index()) < plan.program_at.size() ? plan.program_at[key.index()] : no_program;
	if(at == no_program) {
		for(uint64_t l = lanes; l; l &= l - 1) {
			uint32_t const lane = uint32_t(std::countr_zero(l));
			out[lane] = multiply ? multiplicative(key, lane_rows[lane], lane_this[lane]) : additive(key, lane_rows[lane], lane_this[lane]);
		}
		return;
	}
	// Lanes of one type fold the program made for it (the pops of a type's weights, as the lanes
	// should be).
	uint32_t const* const program =
		type_of_lanes() != 0 ? reduced_lane_program(uint32_t(key.index()), at) : plan.lane_program.data() + at;
	fold_lanes<multiply>(program, lanes, out);
}

void pop_group_conditions::multiplicative_lanes(dcon::value_modifier_key key, uint64_t lanes, float* out) noexcept {
	modifier_lanes<true>(key, lanes, out);
}

void pop_group_conditions::additive_lanes(dcon::value_modifier_key key, uint64_t lanes, float* out) noexcept {
	modifier_lanes<false>(key, lanes, out);
}

float pop_group_conditions::multiplicative(dcon::value_modifier_key key, int32_t pop, int32_t this_slot) noexcept {
	uint32_t const at = uint32_t(key.index()) < plan.program_at.size() ? plan.program_at[key.index()] : no_program;
	if(at == no_program)
		return fold_multiplicative(ws, key, [&](dcon::trigger_key condition) { return holds(condition, pop, this_slot); });
	look_at(pop, this_slot);
	return fold<true>(at, pop, this_slot);
}

float pop_group_conditions::additive(dcon::value_modifier_key key, int32_t pop, int32_t this_slot) noexcept {
	uint32_t const at = uint32_t(key.index()) < plan.program_at.size() ? plan.program_at[key.index()] : no_program;
	if(at == no_program)
		return fold_additive(ws, key, [&](dcon::trigger_key condition) { return holds(condition, pop, this_slot); });
	look_at(pop, this_slot);
	return fold<false>(at, pop, this_slot);
}

} // namespace trigger
