// Candidate weights with their shared condition parts kept, and the memo of whole conditions.
#include "script/trigger/eval/candidate_modifier.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <mutex>
#include <optional>
#include <type_traits>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/owned_province_answers.hpp"
#include "script/trigger/eval/pop_groups.hpp"
#include "script/trigger/eval/value_modifier_folds.hpp"
#include "script/trigger/slot_kinds.hpp"

namespace trigger {

namespace {

// What is kept of a segment: the answer of a shared condition, or whether a group's shared members
// decide it alone.
constexpr uint8_t unknown = 0;
constexpr uint8_t holds_shared = 1;
constexpr uint8_t fails_shared = 2;
constexpr uint8_t group_open = 1;
constexpr uint8_t group_decided = 2;

// How weights() answers a segment that may hold: it holds for every candidate, or by its condition,
// or by a group's candidate members; or (where the lanes' candidates have kept rows) from them.
constexpr uint8_t open_holding = 0;
constexpr uint8_t open_condition = 1;
constexpr uint8_t open_group = 2;
constexpr uint8_t open_by_kind = 3;
constexpr uint8_t open_kept = 4; // a flag besides the kind

// The lanes of four bits (bit k for lane k).
ve::vbitfield_type lanes_of_bits(uint32_t bits) noexcept {
	return ve::vbitfield_type(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(int32_t(bits)), _mm_set_epi32(8, 4, 2, 1)),
		_mm_set_epi32(8, 4, 2, 1)));
}

static_assert(!scope_has_parameter(codes::this_scope_pop) && other_kinds.this_slot[codes::this_scope_pop] == code_kind::pop &&
		other_kinds.from_slot[codes::this_scope_pop] == code_kind::any,
	"the scope to the pop in `this` has no parameter word and reads `this` as a pop, `from` as it is");

static_assert(!scope_has_parameter(codes::owner_scope_province), "the scope to a province's owner has no parameter word");

bool evaluate_node(uint16_t const* node, sys::state const& ws, int32_t primary, int32_t this_slot, int32_t from_slot) {
	// The scope to the pop in `this` with one member (the pop's own parts of a weight, as mods write
	// them) is that member with the pop as primary and `this`: the scope's step is left out. So is
	// the scope to the primary province's owner with one member (the candidates' owner's parts),
	// which is that member with the owner's index (-1 for none) as primary, as the scope passes it.
	uint32_t const code = node[0] & code_mask;
	if(code == codes::this_scope_pop && uint32_t(this_slot) < ws.container.pop_size()) {
		uint16_t const* const member = node + 2;
		if(member + node_length(member) == node + 1 + node[1])
			return scalar_trigger_functions[member[0] & code_mask](member, ws, this_slot, this_slot, from_slot);
	} else if(code == codes::owner_scope_province) {
		uint16_t const* const member = node + 2;
		if(member + node_length(member) == node + 1 + node[1]) {
			int32_t const owner = ws.container.province_ownership.nation[dcon::province_id::from_index(primary)].index();
			return scalar_trigger_functions[member[0] & code_mask](member, ws, owner, this_slot, from_slot);
		}
	}
	return scalar_trigger_functions[node[0] & code_mask](node, ws, primary, this_slot, from_slot);
}

ve::vbitfield_type evaluate_node(uint16_t const* node, sys::state const& ws, ve::int_vector primaries, int32_t this_slot,
	int32_t from_slot) {
	return gathered_trigger_functions[node[0] & code_mask](node, ws, gathered_slots(primaries), this_slot, from_slot);
}

bool is_group(uint16_t const* node) noexcept {
	return (node[0] & code_mask) == scope_code::generic_scope;
}

template<typename F>
uint8_t members_read(uint16_t const* node, F const& read) noexcept {
	uint8_t r = slot_reads::none;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end && !(r & slot_reads::other); m += node_length(m))
		r = uint8_t(r | read(m));
	return r;
}

// What a node reads of the pop when the pop is both its primary and `this`, and of the province of
// that pop when it is the primary: only the owner of that province (and what the owner's tests read
// of `this`) is known; anything else counts as other.
uint8_t read_at_location(uint16_t const* node) noexcept {
	switch(node[0] & code_mask) {
	case scope_code::generic_scope:
		return members_read(node, read_at_location);
	case codes::owner_scope_province: {
		uint8_t const r = members_read(node, slots_read);
		return r & slot_reads::other ? r : uint8_t(r | slot_reads::this_owner);
	}
	default:
		return slot_reads::other;
	}
}
uint8_t read_at_pop(uint16_t const* node) noexcept {
	switch(node[0] & code_mask) {
	case scope_code::generic_scope:
		return members_read(node, read_at_pop);
	case codes::location_scope:
		return members_read(node, read_at_location);
	case codes::year:
	case codes::month:
		return slot_reads::none;
	case codes::is_primary_culture_pop:
		return slot_reads::this_culture;
	default:
		return slot_reads::other;
	}
}

// A scope to `this` or `from` never reads the primary; a scope to a province's owner reads only the
// owner, which every candidate shares where they are provinces of one owner.
bool is_shared(uint16_t const* node, bool same_owner) noexcept {
	auto const code = node[0] & code_mask;
	if(code >= codes::this_scope_pop && code <= codes::from_scope_province)
		return true;
	if(code == codes::year || code == codes::month)
		return true; // the date, the same for every candidate
	return same_owner && code == codes::owner_scope_province;
}

// Whether what is shared of a segment reads of the pop at most its culture and owner: the segment
// itself where it is shared, else the shared members of a group.
bool shared_part_is_kept(uint16_t const* node, bool same_owner) noexcept {
	if(is_shared(node, same_owner))
		return !(slots_read(node) & slot_reads::other);
	if(!is_group(node))
		return false;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end; m += node_length(m))
		if(is_shared(m, same_owner) && (slots_read(m) & slot_reads::other))
			return false;
	return true;
}

// Whether what a segment's candidate part evaluates (the condition itself, or a group's candidate
// members) reads nothing but the candidate.
bool reads_only_the_candidate(uint16_t const* node, segment_part part, bool same_owner) noexcept {
	if(part == segment_part::candidate)
		return slots_read(node) == slot_reads::none;
	if(part != segment_part::group)
		return false;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end; m += node_length(m))
		if(!is_shared(m, same_owner) && slots_read(m) != slot_reads::none)
			return false;
	return true;
}

// Each planned segment's node, factor and how it is answered, and which may be kept where `keeping`.
void plan_segments(sys::state const& ws, dcon::value_modifier_key key, bool same_owner, bool keeping,
	candidate_segments& out) noexcept {
	auto const& vm = ws.value_modifiers[key.index()];
	out.key = key;
	out.same_owner = same_owner;
	out.count = vm.segments_count < candidate_kept_segments ? vm.segments_count : candidate_kept_segments;
	out.keepable = segment_set{};
	out.candidate_only = segment_set{};
	out.listed_parts = segment_set{};
	out.candidate_parts = segment_set{};
	out.answers_at = 0;
	out.answer_rows = 0;
	for(uint32_t i = 0; i < out.count; ++i) {
		auto const& seg = ws.value_modifier_segments[vm.first_segment_offset + i];
		out.nodes[i] = nullptr;
		out.factors[i] = 0.0f;
		out.parts[i] = segment_part::none;
		if(!seg.condition)
			continue;
		uint16_t const* const node = condition_node(ws, seg.condition);
		out.nodes[i] = node;
		out.factors[i] = seg.factor;
		out.parts[i] = is_shared(node, same_owner) ? segment_part::shared
			: is_group(node)                       ? segment_part::group
												   : segment_part::candidate;
		if(out.parts[i] == segment_part::candidate)
			out.candidate_parts.add(i);
		else
			out.listed_parts.add(i);
		if(keeping && shared_part_is_kept(node, same_owner))
			out.keepable.add(i);
		if(reads_only_the_candidate(node, out.parts[i], same_owner))
			out.candidate_only.add(i);
	}
}

} // namespace

// The candidate parts a cache found for a candidate: the segments answered and those holding, for
// the cache of number `object` (the table is the thread's; another cache's rows are found anew).
struct candidate_part_answers {
	uint32_t object;
	segment_set known;
	segment_set yes;
};

// What the members of one place with one id decide of a plan's listed segments, for the cache of
// number `object`: the segments they decide (a shared one's member answered, or a group's member
// holding in an or-group or failing in an and-group) and those of them that then hold for every
// candidate. The segments that the date decides are left to its own summary.
struct place_summary {
	uint32_t object;
	segment_set decided;
	segment_set holding;
};

// One weights() call of a pop's walk over the provinces of an owner, kept for the next pops of the
// cache that weigh them, by any plan: the walk's number (the owner) and the call's place in it, the
// four candidates, and for the candidate parts that read only the candidate (by their numbers among
// those of every plan), which were answered and their answers, a bit per lane.
struct candidate_step {
	uint32_t object;
	uint32_t walk;
	alignas(16) int32_t primaries[4];
	uint64_t known[candidate_step_parts / 64];
	uint8_t lanes[candidate_step_parts];
};

// Where a walk's steps lie in the thread's table of steps (for the cache of number `object`).
struct candidate_walk {
	uint32_t object;
	uint32_t first;
	uint32_t count;
};

namespace {

// A thread's kept candidate parts (rows by candidate), answers of members of places with ids
// (entries the cache's number times 2 plus the answer) and summaries of places (rows by plan and
// id), for the caches on the thread: each takes a new number (the caches of one pop_group_epoch
// share one), and reads only what was kept under its own.
// The steps of the walks over an owner's provinces (a walk per owner) are laid end to
// end in the order the walks began, from the first of `steps_object`'s (a step of another number
// is found anew).
struct candidate_tables {
	std::vector<candidate_part_answers> rows;
	std::vector<uint32_t> by_id;
	std::vector<place_summary> summaries;
	std::vector<candidate_walk> walks;
	std::vector<candidate_step> steps;
	uint32_t steps_object = 0;
	uint32_t steps_used = 0;
	uint32_t last_object = 0;
	// The epoch whose caches share one number (0: none), that number, and the layout of the tables
	// it was taken with; a cache of no epoch, of another or of another layout takes a new number.
	uint64_t epoch = 0;
	uint32_t epoch_object = 0;
	pop_condition_plan const* epoch_plan = nullptr;
	static constexpr size_t layout_words = 4 * shared_place::count;
	uint32_t epoch_layout[layout_words] = {};
};
candidate_tables& candidate_tables_of_thread() noexcept {
	thread_local candidate_tables tables;
	return tables;
}

} // namespace

bool is_shared_member(uint16_t const* node, bool same_owner) noexcept {
	return is_shared(node, same_owner);
}

uint32_t shared_member_place(uint16_t const* node, bool same_owner) noexcept {
	switch(node[0] & code_mask) {
	case codes::year:
	case codes::month:
		return shared_place::everywhere;
	case codes::this_scope_pop:
		// Its members see the pop in `this` as their primary, and `this` and the empty `from`.
		return shared_place_of_pop_members(node);
	case codes::owner_scope_province:
		// The one owner of the candidates (and the pop's culture, where its members read that of `this`),
		// where its members read nothing else of `this` or `from`.
		if(!same_owner)
			return shared_place::pop;
		switch(slots_read(node)) {
		case slot_reads::none:
			return shared_place::candidate_owner;
		case slot_reads::this_culture:
			return shared_place::owner_and_culture;
		default:
			return shared_place::pop;
		}
	default:
		return shared_place::pop;
	}
}

shared_answers::shared_answers(pop_condition_plan const& stored)
	: stored(&stored), member_kept(size_t(candidate_member_count(stored)) * kept_ways, 0u) { }

shared_answers::shared_answers(pop_condition_plan const& stored, shared_answers& with) : shared_answers(stored) {
	leader = with.leader ? with.leader : &with;
}

void plan_candidate_segments(sys::state const& ws, dcon::value_modifier_key key, bool same_owner,
	candidate_segments& out) noexcept {
	plan_segments(ws, key, same_owner, true, out);
}

uint8_t reads_of_pop(uint16_t const* node) noexcept {
	return read_at_pop(node);
}

// The codes listed read nothing but their primary (and the pop's culture or owner where said); their
// tests were read for it. A code not listed counts as reading anything.
uint8_t slots_read(uint16_t const* node) noexcept {
	switch(node[0] & code_mask) {
	// The scope to the pop in `this`: what its members read of the pop.
	case codes::this_scope_pop:
		return members_read(node, read_at_pop);
	case codes::port_province:
	case codes::life_rating_province:
	case codes::terrain_province:
	case codes::continent_province:
	case codes::is_coastal_province:
	case codes::is_overseas_province:
	case codes::is_colonial_province:
	case codes::is_capital_province:
	case codes::has_pop_type_province:
	case codes::is_greater_power_nation:
	case codes::civilized_nation:
	case codes::rank_nation:
	case codes::invention_technology_nation:
	case codes::year:
	case codes::month:
		return slot_reads::none;
	case codes::is_primary_culture_nation_this_pop:
	case codes::is_accepted_culture_nation_this_pop:
		return slot_reads::this_culture;
	case codes::is_core_province_this_pop:
		return slot_reads::this_owner;
	// Scopes that move only the primary (to the owner, over owned provinces or core holders) or group
	// their members, and pass `this` and `from` on unchanged; none has a parameter word.
	case codes::generic_scope:
	case codes::owner_scope_province:
	case codes::owner_scope_state:
	case codes::x_owned_province_scope_nation:
	case codes::x_core_scope_province:
		return members_read(node, slots_read);
	default:
		return slot_reads::other;
	}
}

candidate_modifier::candidate_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t this_slot,
	int32_t from_slot, bool same_owner) noexcept
	: ws(ws), key(key), this_slot(this_slot), from_slot(from_slot), same_owner(same_owner) {
	plan_segments(ws, key, same_owner, false, own);
}

candidate_modifier::candidate_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t pop, bool same_owner,
	int32_t candidate_set, shared_answers& answers) noexcept
	: ws(ws), key(key), this_slot(pop), from_slot(-1), same_owner(same_owner), cache(&answers) {
	if(candidate_segments const* const made = answers.stored ? stored_candidate_plan(*answers.stored, key, same_owner) : nullptr) {
		planned = made;
	} else {
		uint32_t slot = 0;
		while(slot < answers.plan_count && !(answers.plans[slot].key == key && answers.plans[slot].same_owner == same_owner))
			++slot;
		if(slot == answers.plan_count) {
			if(answers.plan_count < shared_answers::plan_slots) {
				++answers.plan_count;
			} else {
				slot = answers.next_plan;
				answers.next_plan = (answers.next_plan + 1) % shared_answers::plan_slots;
			}
			plan_segments(ws, key, same_owner, true, answers.plans[slot]);
		}
		planned = &answers.plans[slot];
	}
	auto const& c = ws.container;
	auto const p = dcon::pop_id::from_index(pop);
	if(planned->shared_refs && answers.member_kept.size() >= size_t(planned->member_count) * shared_answers::kept_ways) {
		// The shared members are answered once per place, whatever pops came between.
		listed = true;
		auto const prov = c.pop_get_province(p);
		place_tags[shared_place::everywhere] = 1;
		place_tags[shared_place::candidate_owner] = uint32_t(candidate_set + 2);
		place_tags[shared_place::nation] = uint32_t(c.province_ownership.nation[prov].value) + 1;
		place_tags[shared_place::state] = uint32_t(c.province.state_membership[prov].value) + 1;
		place_tags[shared_place::province] = uint32_t(prov.value) + 1;
		place_tags[shared_place::type] = uint32_t(c.pop.poptype[p].value) + 1;
		place_tags[shared_place::culture] = uint32_t(c.pop.culture[p].value) + 1;
		place_tags[shared_place::religion] = uint32_t(c.pop.religion[p].value) + 1;
		// Culture ids are below 2^16: the two tags side by side.
		place_tags[shared_place::owner_and_culture] =
			place_tags[shared_place::candidate_owner] << 17 | place_tags[shared_place::culture];
		// The pop's own members: a new tag for every pop weighed. After 2^30 of them the kept
		// answers are forgotten and counting starts again.
		if(answers.visits == (1u << 30)) {
			std::fill(answers.member_kept.begin(), answers.member_kept.end(), 0u);
			answers.visits = 0;
		}
		place_tags[shared_place::pop] = ++answers.visits;
		if(answers.table_object == 0)
			answers.take_tables(ws);
		table_object = answers.table_object;
		if(planned->walks_kept && planned->step_parts && same_owner && candidate_set >= 0 &&
			uint32_t(candidate_set) < answers.walk_sets && candidate_tables_of_thread().walks.size() >= answers.walk_sets)
			walk = uint32_t(candidate_set);
		return;
	}
	auto const& vm = ws.value_modifiers[key.index()];
	uint32_t const segments = vm.segments_count < kept_segments ? vm.segments_count : kept_segments;
	int32_t const culture = c.pop.culture[p].index();
	int32_t const owner = c.province_ownership.nation[c.pop_get_province(p)].index();
	auto condition = [&](uint32_t i) { return ws.value_modifier_segments[vm.first_segment_offset + i].condition; };
	for(uint32_t g = 0; g < shared_answers::groups; ++g) {
		auto const& k = answers.kept[g];
		if(k.stamp == 0 || k.same_owner != same_owner || k.candidate_set != candidate_set || k.culture != culture ||
			k.owner != owner || k.segments != segments)
			continue;
		bool same = true;
		for(uint32_t i = 0; i < segments && same; ++i)
			same = k.conditions[i] == condition(i);
		if(!same)
			continue;
		group = g;
		stamp = k.stamp;
		kept = k.kept;
		for(uint32_t i = 0; i < segments; ++i)
			if(kept.has(i))
				shared[i] = k.answers[i];
		++answers.found;
		return;
	}
	group = answers.next;
	answers.next = (answers.next + 1) % shared_answers::groups;
	stamp = ++answers.stamps;
	if(stamp == 0)
		stamp = ++answers.stamps;
	auto& k = answers.kept[group];
	k.stamp = stamp;
	k.same_owner = same_owner;
	k.candidate_set = candidate_set;
	k.culture = culture;
	k.owner = owner;
	k.segments = segments;
	for(uint32_t i = 0; i < segments; ++i) {
		k.conditions[i] = condition(i);
		k.answers[i] = 0;
		if(k.conditions[i] && planned->keepable.has(i))
			kept.add(i);
	}
	k.kept = kept;
	++answers.made;
}

// Lays out the thread's tables for the world as it stands (its counts of ids) and takes a new
// number for the cache; after 2^31 - 1 numbers what they kept is forgotten and counting starts again.
void shared_answers::take_tables(sys::state const& ws) noexcept {
	if(leader) {
		if(leader->table_object == 0)
			leader->take_tables(ws);
		table_object = leader->table_object;
		std::copy(std::begin(leader->place_base), std::end(leader->place_base), std::begin(place_base));
		std::copy(std::begin(leader->place_stride), std::end(leader->place_stride), std::begin(place_stride));
		std::copy(std::begin(leader->summary_base), std::end(leader->summary_base), std::begin(summary_base));
		std::copy(std::begin(leader->summary_stride), std::end(leader->summary_stride), std::begin(summary_stride));
		walk_sets = leader->walk_sets;
		return;
	}
	auto const& c = ws.container;
	auto& tables = candidate_tables_of_thread();
	uint32_t const rows = candidate_answer_rows(*stored);
	if(tables.rows.size() < rows)
		tables.rows.resize(rows, candidate_part_answers{ 0, {}, {} });
	// Tags run from 1 to the count of ids plus 1 (the null id's tag is 1).
	uint32_t const ids[shared_place::count] = { 0, c.nation_size() + 2, c.nation_size() + 2, c.state_instance_size() + 2,
		c.province_size() + 2, c.pop_type_size() + 2, c.culture_size() + 2, c.religion_size() + 2, 0, 0 };
	size_t size = 0;
	for(uint32_t place = 0; place < shared_place::count; ++place) {
		place_base[place] = uint32_t(size);
		place_stride[place] = shared_place::has_ids(place) ? candidate_place_members(*stored, place) : 0;
		size += size_t(ids[place]) * place_stride[place];
	}
	ENGINE_ASSERT(size < (size_t(1) << 32), "the answers by id are indexed by 32 bits");
	if(tables.by_id.size() < size)
		tables.by_id.resize(size, 0u);
	// The date's summary has the one tag 1.
	uint32_t const plans = candidate_plan_count(*stored);
	size_t summaries = 0;
	for(uint32_t place = 0; place < shared_place::count; ++place) {
		summary_base[place] = uint32_t(summaries);
		summary_stride[place] = !shared_place::is_summarized(place) ? 0 : place == shared_place::everywhere ? 2 : ids[place];
		summaries += size_t(plans) * summary_stride[place];
	}
	ENGINE_ASSERT(summaries < (size_t(1) << 32), "the summaries are indexed by 32 bits");
	if(tables.summaries.size() < summaries)
		tables.summaries.resize(summaries, place_summary{ 0, {}, {} });
	// A walk per owner of the weighed provinces.
	walk_sets = c.nation_size();
	if(tables.walks.size() < walk_sets)
		tables.walks.resize(walk_sets, candidate_walk{ 0, 0, 0 });
	// The caches of one epoch on the thread (the plan calls of one section of the day) share a number:
	// what one kept serves the next, since nothing their conditions read changes meanwhile.
	uint32_t layout[candidate_tables::layout_words];
	std::copy(std::begin(place_base), std::end(place_base), layout);
	std::copy(std::begin(place_stride), std::end(place_stride), layout + shared_place::count);
	std::copy(std::begin(summary_base), std::end(summary_base), layout + 2 * shared_place::count);
	std::copy(std::begin(summary_stride), std::end(summary_stride), layout + 3 * shared_place::count);
	uint64_t const epoch = ws.pop_group_epoch;
	if(epoch != 0 && tables.epoch == epoch && tables.epoch_plan == stored &&
		std::equal(std::begin(layout), std::end(layout), std::begin(tables.epoch_layout))) {
		table_object = tables.epoch_object;
		return;
	}
	if(tables.last_object == (1u << 31) - 1) {
		for(auto& r : tables.rows)
			r.object = 0;
		for(auto& r : tables.summaries)
			r.object = 0;
		for(auto& w : tables.walks)
			w.object = 0;
		for(auto& step : tables.steps)
			step.object = 0;
		tables.steps_object = 0;
		std::fill(tables.by_id.begin(), tables.by_id.end(), 0u);
		tables.last_object = 0;
	}
	table_object = ++tables.last_object;
	tables.epoch = epoch;
	tables.epoch_object = table_object;
	tables.epoch_plan = stored;
	std::copy(std::begin(layout), std::end(layout), std::begin(tables.epoch_layout));
}

void candidate_modifier::set_shared(uint32_t i, uint8_t v) noexcept {
	shared[i] = v;
	if(cache && kept.has(i) && cache->kept[group].stamp == stamp)
		cache->kept[group].answers[i] = v;
}

// A shared segment's answer, evaluated once with any candidate as the primary (all give the same).
bool candidate_modifier::shared_holds(uint32_t i, int32_t primary) noexcept {
	if(shared[i] == unknown)
		set_shared(i, evaluate_node(planned->nodes[i], ws, primary, this_slot, from_slot) ? holds_shared : fails_shared);
	return shared[i] == holds_shared;
}

// Whether a group's shared members decide it alone (they hold in an or-group or fail in an
// and-group), evaluated once. Groups have no parameter word.
bool candidate_modifier::shared_decides(uint32_t i, int32_t primary) noexcept {
	if(shared[i] == unknown) {
		uint16_t const* const node = planned->nodes[i];
		bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
		uint16_t const* const end = node + 1 + node[1];
		bool deciding = false;
		for(uint16_t const* m = node + 2; m < end && !deciding; m += node_length(m))
			deciding = is_shared(m, same_owner) && evaluate_node(m, ws, primary, this_slot, from_slot) == disjunctive;
		set_shared(i, deciding ? group_decided : group_open);
	}
	return shared[i] == group_decided;
}

// The listed member of the planned segments' reference j: its kept answer where it was answered for
// the pop's place (a place with ids: in the row of the pop's id in `rows`, with the cache's number),
// else evaluated and kept.
[[gnu::always_inline]] inline bool candidate_modifier::listed_member_holds(uint32_t j, int32_t primary, uint32_t* const* rows) noexcept {
	uint32_t const ref = planned->shared_refs[j];
	uint32_t const m = ref >> 4;
	uint32_t const place = ref & 15;
	auto evaluated = [&] {
		++cache->made;
		return evaluate_node(ws.trigger_data.data() + planned->member_nodes[m], ws, primary, this_slot, from_slot);
	};
	if(uint32_t* const row = rows[place]) {
		uint32_t& answer = row[planned->shared_ranks[j]];
		if((answer >> 1) == table_object) {
			++cache->found;
			return (answer & 1) != 0;
		}
		bool const yes = evaluated();
		answer = table_object << 1 | uint32_t(yes);
		return yes;
	}
	uint64_t* const ways = cache->member_kept.data() + size_t(m) * shared_answers::kept_ways;
	uint64_t const tag = place_tags[place];
	if(place == shared_place::pop) {
		// The pop's tag is new for every pop weighed: only its own earlier ask of the member kept
		// it, in the first way.
		if((ways[0] >> 1) == tag) {
			++cache->found;
			return (ways[0] & 1) != 0;
		}
		bool const yes = evaluated();
		ways[0] = tag << 1 | uint64_t(yes);
		return yes;
	}
	// The member's ways, newest first: a pop's places mostly repeat those of the pops just before.
	for(uint32_t w = 0; w < shared_answers::kept_ways; ++w) {
		if((ways[w] >> 1) == tag) {
			++cache->found;
			return (ways[w] & 1) != 0;
		}
	}
	bool const yes = evaluated();
	for(uint32_t w = shared_answers::kept_ways - 1; w > 0; --w)
		ways[w] = ways[w - 1];
	ways[0] = tag << 1 | uint64_t(yes);
	return yes;
}

// What the members of `place` decide for the pop's id of it, in the segments not `skipped` (those
// the date decides): found on the first ask for the id, from the members' kept answers where they
// were answered, and kept for the pops after.
place_summary const& candidate_modifier::summary_of(uint32_t place, int32_t primary, uint32_t* const* rows,
	segment_set const& skipped) noexcept {
	auto& s = candidate_tables_of_thread().summaries[cache->summary_base[place] +
		planned->plan_index * cache->summary_stride[place] + uint32_t(place_tags[place])];
	if(s.object == table_object) {
		++cache->found;
		return s;
	}
	// The place's members segment by segment, each segment's until one decides it. The items lie in
	// segment order: each word of the sets is walked through with its bits in registers. The members
	// of a place with ids are all answered in the pop's one row of it.
	segment_set decided;
	segment_set holding;
	uint32_t const* const items = planned->summary_items;
	uint32_t* const row = rows[place];
	auto holds = [&](uint32_t j) {
		if(!row)
			return listed_member_holds(j, primary, rows);
		uint32_t& answer = row[planned->shared_ranks[j]];
		if((answer >> 1) == table_object) {
			++cache->found;
			return (answer & 1) != 0;
		}
		++cache->made;
		uint16_t const* const node = ws.trigger_data.data() + planned->member_nodes[planned->shared_refs[j] >> 4];
		bool const yes = evaluate_node(node, ws, primary, this_slot, from_slot);
		answer = table_object << 1 | uint32_t(yes);
		return yes;
	};
	// Each word's items, found once: those of the second begin at the first item of a segment past
	// the first 64.
	static_assert(segment_set::words == 2);
	uint32_t const* const first = items + planned->summary_first[place];
	uint32_t const* const last = items + planned->summary_first[place + 1];
	uint32_t const* const second = std::partition_point(first, last,
		[](uint32_t item) { return (item >> summary_item::segment_shift & summary_item::segment_mask) < 64; });
	for(uint32_t word = 0; word < segment_set::words; ++word) {
		uint64_t const skip = skipped.bits[word];
		uint64_t decided_here = 0;
		uint64_t holding_here = 0;
		uint32_t const* const end = word == 0 ? second : last;
		for(uint32_t const* at = word == 0 ? first : second; at < end; ++at) {
			uint32_t const item = *at;
			uint64_t const bit = uint64_t(1) << (item >> summary_item::segment_shift & 63);
			if((skip | decided_here) & bit)
				continue;
			bool const yes = holds(item & summary_item::reference_mask);
			bool const group = (item & summary_item::group) != 0;
			bool const disjunctive = (item & summary_item::disjunctive) != 0;
			if(group && yes != disjunctive)
				continue;
			decided_here |= bit;
			if(group ? disjunctive : yes)
				holding_here |= bit;
		}
		decided.bits[word] = decided_here;
		holding.bits[word] = holding_here;
	}
	s = place_summary{ table_object, decided, holding };
	return s;
}

// prepare() with the answers of the listed shared members: a shared segment holds where its one
// member does; a group's shared members decide it where one of them holds in an or-group or fails
// in an and-group. What the members of the summarized places decide is the union of their
// summaries for the pop's ids; the members of the other places are asked in the segments still open.
void candidate_modifier::prepare_listed(int32_t primary) noexcept {
	// The pop's row of each place with ids in the thread's table (for the places with members).
	uint32_t* rows[shared_place::count] = {};
	uint32_t* const by_id = candidate_tables_of_thread().by_id.data();
	// The segments with members the pop asks itself.
	segment_set asked;
	segment_set decided;
	segment_set dated_decided;
	for(uint32_t places = planned->listed_places; places != 0; places &= places - 1) {
		uint32_t const place = uint32_t(std::countr_zero(places));
		if(shared_place::has_ids(place))
			rows[place] = by_id + cache->place_base[place] + uint32_t(place_tags[place]) * cache->place_stride[place];
		auto const& with = planned->place_segments[place];
		if(!(planned->summarized_places >> place & 1)) {
			for(uint32_t word = 0; word < segment_set::words; ++word)
				asked.bits[word] |= with.bits[word];
			continue;
		}
		// The date's first (the lowest place), whose decided segments the others leave to it.
		place_summary const& s = summary_of(place, primary, rows, dated_decided);
		for(uint32_t word = 0; word < segment_set::words; ++word) {
			decided.bits[word] |= s.decided.bits[word];
			fixed_holding.bits[word] |= s.holding.bits[word];
		}
		if(place == shared_place::everywhere)
			dated_decided = s.decided;
	}
	for(uint32_t word = 0; word < segment_set::words; ++word) {
		uint64_t const open = planned->listed_parts.bits[word] & ~decided.bits[word];
		// Groups whose members are all summarized and decide nothing are left open.
		per_candidate.bits[word] = planned->candidate_parts.bits[word] | (open & ~asked.bits[word]);
		for(uint64_t walked = open & asked.bits[word]; walked != 0; walked &= walked - 1) {
			uint32_t const i = word * 64 + uint32_t(std::countr_zero(walked));
			bool const group = planned->parts[i] == part::group;
			bool const disjunctive = planned->disjunctive.has(i);
			bool deciding = false;
			bool yes = false;
			for(uint32_t j = planned->shared_first[i]; j < planned->shared_first[i + 1] && !deciding; ++j) {
				if(planned->summarized_places >> (planned->shared_refs[j] & 15) & 1)
					continue;
				yes = listed_member_holds(j, primary, rows);
				deciding = !group || yes == disjunctive;
			}
			if(!deciding)
				per_candidate.add(i); // a group left open (a shared segment always has its member)
			else if(group ? disjunctive : yes)
				fixed_holding.add(i);
		}
	}
}

// The shared answers of the pop (with any candidate as the primary: all give the same), found once
// for all its candidates, and the segments that may hold listed in order for weights(), which then
// walks the list instead of testing each segment's sets for every four candidates.
void candidate_modifier::prepare(int32_t primary) noexcept {
	prepared = true;
	if(listed)
		prepare_listed(primary);
	else
		prepare_segments(primary);
	for(uint32_t word = 0; word < segment_set::words; ++word) {
		for(uint64_t open = fixed_holding.bits[word] | per_candidate.bits[word]; open != 0; open &= open - 1) {
			uint32_t const i = word * 64 + uint32_t(std::countr_zero(open));
			uint8_t const kind = fixed_holding.has(i)          ? open_holding
				: planned->parts[i] == part::candidate ? open_condition
													   : open_group;
			open_segments[open_count] = uint8_t(i);
			open_kinds[open_count] = uint8_t(kind | (kind != open_holding && planned->candidate_only.has(i) ? open_kept : 0));
			++open_count;
		}
	}
}

void candidate_modifier::prepare_segments(int32_t primary) noexcept {
	for(uint32_t i = 0; i < planned->count; ++i) {
		// The nodes of the segments ahead, which lie apart in the stored conditions.
		if(i + 4 < planned->count && planned->nodes[i + 4])
			__builtin_prefetch(planned->nodes[i + 4]);
		switch(planned->parts[i]) {
		case part::none:
			break;
		case part::shared:
			if(shared_holds(i, primary))
				fixed_holding.add(i);
			break;
		case part::group:
			if(!shared_decides(i, primary))
				per_candidate.add(i);
			else if(planned->nodes[i][0] & is_disjunctive_scope)
				fixed_holding.add(i);
			break;
		case part::candidate:
			per_candidate.add(i);
			break;
		}
	}
}

// A group's candidate part is what its candidate members give alone: all of them in an and-group, one
// of them in an or-group. Where the shared members do not decide the group, it holds exactly where
// its candidate part does.
bool candidate_modifier::candidate_part(uint32_t i, int32_t primary) noexcept {
	uint16_t const* const node = planned->nodes[i];
	if(planned->parts[i] == part::candidate)
		return evaluate_node(node, ws, primary, this_slot, from_slot);
	bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end; m += node_length(m))
		if(!is_shared(m, same_owner) && evaluate_node(m, ws, primary, this_slot, from_slot) == disjunctive)
			return disjunctive;
	return !disjunctive;
}

ve::vbitfield_type candidate_modifier::candidate_part(uint32_t i, ve::int_vector primaries) noexcept {
	uint16_t const* const node = planned->nodes[i];
	if(planned->parts[i] == part::candidate)
		return evaluate_node(node, ws, primaries, this_slot, from_slot);
	bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
	ve::vbitfield_type r(!disjunctive);
	// Whether the member's answers leave r settled for every lane.
	auto settled = [&](uint16_t const* m) {
		auto const v = evaluate_node(m, ws, primaries, this_slot, from_slot);
		if(disjunctive) {
			r = r | v;
			return ve::all(r);
		}
		r = r & v;
		return ve::none(r);
	};
	if(planned->group_members) {
		for(uint32_t j = planned->group_first[i]; j < planned->group_first[i + 1]; ++j)
			if(settled(ws.trigger_data.data() + planned->group_members[j]))
				break;
		return r;
	}
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end; m += node_length(m))
		if(!is_shared(m, same_owner) && settled(m))
			break;
	return r;
}

// candidate_part() for four lanes, from and to the rows kept for their candidates (null: none kept
// for the lane's candidate, or the lane is dead), for a segment whose candidate part reads only the
// candidate: a lane's answer is the same for every pop.
ve::vbitfield_type candidate_modifier::kept_candidate_part(uint32_t i, ve::int_vector primaries,
	candidate_part_answers* const* lanes) noexcept {
	uint32_t const word = i / 64;
	uint64_t const bit = uint64_t(1) << (i % 64);
	bool known = true;
	bool yes[4] = {false, false, false, false};
	for(int32_t k = 0; k < 4 && known; ++k) {
		if(primaries[k] < 0)
			continue;
		known = lanes[k] && (lanes[k]->known.bits[word] & bit) != 0;
		yes[k] = known && (lanes[k]->yes.bits[word] & bit) != 0;
	}
	if(known)
		return ve::vbitfield_type(yes[0], yes[1], yes[2], yes[3]);
	auto const r = candidate_part(i, primaries);
	uint32_t const bits = r.bits();
	for(int32_t k = 0; k < 4; ++k) {
		if(!lanes[k])
			continue;
		lanes[k]->known.bits[word] |= bit;
		if(bits >> k & 1)
			lanes[k]->yes.bits[word] |= bit;
	}
	return r;
}

// The step of the pop's walk that this weights() call is, where an earlier pop of the cache made
// the same step (the same walk's call of the same place, with the same four candidates) or where
// it is the walk's next one, laid at the end of the table; else null (nothing kept for the call).
candidate_step* candidate_modifier::walk_step(int32_t const* primaries) noexcept {
	auto& tables = candidate_tables_of_thread();
	uint32_t const k = walk_calls++;
	if(tables.steps_object != table_object) {
		tables.steps_object = table_object;
		tables.steps_used = 0;
	}
	auto& w = tables.walks[walk];
	if(w.object != table_object)
		w = candidate_walk{ table_object, tables.steps_used, 0 };
	if(k < w.count) {
		auto& step = tables.steps[w.first + k];
		bool const same = step.object == table_object && step.walk == walk && step.primaries[0] == primaries[0] &&
			step.primaries[1] == primaries[1] && step.primaries[2] == primaries[2] && step.primaries[3] == primaries[3];
		return same ? &step : nullptr;
	}
	if(k != w.count || w.first + w.count != tables.steps_used)
		return nullptr;
	if(tables.steps.size() <= tables.steps_used)
		tables.steps.resize(std::max<size_t>(256, 2 * tables.steps.size()));
	auto& step = tables.steps[tables.steps_used++];
	++w.count;
	step.object = table_object;
	step.walk = walk;
	std::copy(primaries, primaries + 4, step.primaries);
	std::fill(std::begin(step.known), std::end(step.known), uint64_t(0));
	return &step;
}

// candidate_part() for four lanes, from and to the step of the walk, for a segment whose candidate
// part reads only the candidate: the step's answers are those of its four candidates for every pop
// and every plan with the same part.
ve::vbitfield_type candidate_modifier::stepped_candidate_part(uint32_t i, ve::int_vector primaries, candidate_step& step) noexcept {
	uint32_t const part = planned->step_parts[i];
	auto const r = candidate_part(i, primaries);
	if(part == no_step_part)
		return r;
	step.known[part / 64] |= uint64_t(1) << (part % 64);
	step.lanes[part] = uint8_t(r.bits());
	return r;
}

// The open segments of weights() folded into `v` in order, stopping where every lane is 0: a
// segment whose candidate part reads only the candidate is answered by kept(i), where the caller
// keeps those parts (null: by candidate_part).
template<typename Kept>
[[gnu::always_inline]] inline ve::fp_vector candidate_modifier::fold_open(ve::int_vector primaries, ve::fp_vector v, Kept const& kept) noexcept {
	for(uint32_t j = 0; j < open_count; ++j) {
		uint32_t const i = open_segments[j];
		uint8_t const kind = open_kinds[j];
		auto const live = ~(v == ve::fp_vector(0.0f));
		if(ve::none(live))
			return v;
		ve::vbitfield_type holds;
		if(kind == open_holding)
			holds = live;
		else if constexpr(!std::is_same_v<Kept, std::nullptr_t>) {
			if((kind & open_kept) != 0)
				holds = kept(i) & live;
			else
				holds = (kind & open_by_kind) == open_condition ? evaluate_node(planned->nodes[i], ws, primaries, this_slot, from_slot) & live
																: candidate_part(i, primaries) & live;
		} else {
			holds = (kind & open_by_kind) == open_condition ? evaluate_node(planned->nodes[i], ws, primaries, this_slot, from_slot) & live
															: candidate_part(i, primaries) & live;
		}
		v = ve::select(holds, v * ve::fp_vector(planned->factors[i]), v);
	}
	return v;
}

// The segments in order, as the plain evaluation multiplies them: a planned one holds for every
// candidate, fails for every candidate, or by its candidate part; later ones are evaluated plainly.
float candidate_modifier::weight(int32_t primary) noexcept {
	if(!prepared)
		prepare(primary);
	auto const& vm = ws.value_modifiers[key.index()];
	float v = vm.factor;
	for(uint32_t i = 0; i < planned->count; ++i) {
		if(v == 0.0f)
			break;
		if(fixed_holding.has(i) || (per_candidate.has(i) && candidate_part(i, primary)))
			v = v * planned->factors[i];
	}
	for(uint32_t i = planned->count; i < vm.segments_count; ++i) {
		if(v == 0.0f)
			break;
		auto const& seg = ws.value_modifier_segments[vm.first_segment_offset + i];
		if(seg.condition && evaluate_node(condition_node(ws, seg.condition), ws, primary, this_slot, from_slot))
			v = v * seg.factor;
	}
	return v;
}

// The same four lanes at a time: a lane that reached zero keeps it (NaN is not zero and goes on, as
// in the scalar form).
ve::fp_vector candidate_modifier::weights(ve::int_vector primaries) noexcept {
	alignas(16) int32_t row[4];
	_mm_store_si128(reinterpret_cast<__m128i*>(row), primaries.v);
	if(!prepared) {
		int32_t live_primary = -1;
		for(int32_t k = 0; k < 4 && live_primary < 0; ++k)
			live_primary = row[k];
		prepare(live_primary);
	}
	auto const& vm = ws.value_modifiers[key.index()];
	ve::fp_vector v(vm.factor);
	// The kept candidate parts of the lanes' candidates.
	candidate_part_answers* lanes[4] = {nullptr, nullptr, nullptr, nullptr};
	bool kept_parts = false;
	// Where every live lane's candidate has all the open candidate parts kept, each lane multiplies the
	// factors of the segments that hold for it in order, stopping at zero: the walk below, lane by
	// lane. Found with the rows: the open segments that some live lane does not find kept (any that
	// is not a candidate part, and all of them for a lane without a row).
	bool all_kept = false;
	static_assert(segment_set::words == 2);
	if(table_object != 0 && planned->answer_rows > 0 &&
		candidate_tables_of_thread().rows.size() >= size_t(planned->answers_at) + planned->answer_rows) {
		candidate_part_answers* const candidate_table = candidate_tables_of_thread().rows.data() + planned->answers_at;
		// Read once: a row begun anew could otherwise be the object's own fields to the compiler.
		uint64_t const open0 = per_candidate.bits[0];
		uint64_t const open1 = per_candidate.bits[1];
		uint32_t const object = table_object;
		uint32_t const answer_rows = planned->answer_rows;
		uint64_t unkept = (open0 & ~planned->candidate_only.bits[0]) | (open1 & ~planned->candidate_only.bits[1]);
		for(int32_t k = 0; k < 4; ++k) {
			if(row[k] < 0)
				continue;
			if(uint32_t(row[k]) >= answer_rows) {
				unkept = ~uint64_t(0);
				continue;
			}
			auto& kept_row = candidate_table[uint32_t(row[k])];
			if(kept_row.object != object)
				kept_row = candidate_part_answers{ object, {}, {} };
			lanes[k] = &kept_row;
			kept_parts = true;
			unkept |= (open0 & ~kept_row.known.bits[0]) | (open1 & ~kept_row.known.bits[1]);
		}
		all_kept = kept_parts && unkept == 0;
	}
	if(all_kept) {
		// A lane's weight depends only on which of the pop's per-candidate segments hold for it: the
		// last such set is kept with its weight, for the lanes (of this call and the pop's next
		// calls) that find the same.
		float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
		for(int32_t k = 0; k < 4; ++k) {
			if(row[k] < 0)
				continue; // dead: its weight means nothing
			uint64_t const yes0 = per_candidate.bits[0] & lanes[k]->yes.bits[0];
			uint64_t const yes1 = per_candidate.bits[1] & lanes[k]->yes.bits[1];
			if(last_weight_known && yes0 == last_holding[0] && yes1 == last_holding[1]) {
				out[k] = last_weight;
				continue;
			}
			float x = vm.factor;
			uint64_t hold = fixed_holding.bits[0] | yes0;
			for(; hold != 0 && x != 0.0f; hold &= hold - 1)
				x = x * planned->factors[std::countr_zero(hold)];
			hold = fixed_holding.bits[1] | yes1;
			for(; hold != 0 && x != 0.0f; hold &= hold - 1)
				x = x * planned->factors[64 + std::countr_zero(hold)];
			out[k] = x;
			last_weight_known = true;
			last_holding[0] = yes0;
			last_holding[1] = yes1;
			last_weight = x;
		}
		v = ve::fp_vector(out[0], out[1], out[2], out[3]);
	}
	// Else, for the provinces of an owner, the step of the walk that the call is.
	candidate_step* const step = !kept_parts && walk != ~0u ? walk_step(row) : nullptr;
	// Only the segments that may hold: those failing for every candidate change no lane.
	if(step) {
		// The step's kept answers are those of its four candidates for every pop.
		v = fold_open(primaries, v, [&](uint32_t i) {
			uint32_t const part = planned->step_parts[i];
			return part != no_step_part && (step->known[part / 64] >> (part % 64) & 1) != 0 ? lanes_of_bits(step->lanes[part])
																						   : stepped_candidate_part(i, primaries, *step);
		});
	} else if(kept_parts && !all_kept) {
		v = fold_open(primaries, v, [&](uint32_t i) { return kept_candidate_part(i, primaries, lanes); });
	} else if(!all_kept) {
		v = fold_open(primaries, v, nullptr);
	}
	for(uint32_t i = planned->count; i < vm.segments_count; ++i) {
		auto const live = ~(v == ve::fp_vector(0.0f));
		if(ve::none(live))
			break;
		auto const& seg = ws.value_modifier_segments[vm.first_segment_offset + i];
		if(!seg.condition)
			continue;
		auto const holds = evaluate_node(condition_node(ws, seg.condition), ws, primaries, this_slot, from_slot) & live;
		v = ve::select(holds, v * ve::fp_vector(seg.factor), v);
	}
	return v;
}

condition_memo::condition_memo(sys::state const& ws, int32_t pop, pop_group_answers& answers) noexcept
	: ws(ws), primary(pop), this_slot(pop), from_slot(-1), group(&answers) {
	auto const& c = ws.container;
	auto const p = dcon::pop_id::from_index(pop);
	int32_t const culture = c.pop.culture[p].index();
	int32_t const owner = c.province_ownership.nation[c.pop_get_province(p)].index();
	if(answers.culture != culture || answers.owner != owner) {
		answers.culture = culture;
		answers.owner = owner;
		answers.count = 0;
	}
}

bool condition_memo::holds(dcon::trigger_key key) noexcept {
	for(uint32_t i = 0; i < count; ++i)
		if(keys[i] == key)
			return answers[i];
	bool const r = group ? group_holds(key) : evaluate(ws, key, primary, this_slot, from_slot);
	if(count < kept_conditions) {
		keys[count] = key;
		answers[count] = r;
		++count;
	}
	return r;
}

// The group's answer where the condition reads of the pop only its culture and owner, evaluated and
// kept there on first need; other conditions are evaluated for the pop.
bool condition_memo::group_holds(dcon::trigger_key key) noexcept {
	auto& g = *group;
	for(uint32_t i = 0; i < g.count; ++i) {
		if(g.keys[i] == key) {
			++g.found;
			return g.answers[i];
		}
	}
	bool const r = evaluate(ws, key, primary, this_slot, from_slot);
	for(uint32_t i = 0; i < g.other_count; ++i)
		if(g.others[i] == key)
			return r;
	if(reads_of_pop(condition_node(ws, key)) & slot_reads::other) {
		if(g.other_count < pop_group_answers::kept_conditions)
			g.others[g.other_count++] = key;
		return r;
	}
	if(g.count < pop_group_answers::kept_conditions) {
		g.keys[g.count] = key;
		g.answers[g.count] = r;
		++g.count;
		++g.made;
	}
	return r;
}

float condition_memo::additive(dcon::value_modifier_key key) noexcept {
	return fold_additive(ws, key, [&](dcon::trigger_key condition) { return holds(condition); });
}

namespace {

// What a list of the migration weights' scopes was made from: a change of any of these lists them anew.
struct listed_conditions {
	stored_conditions_mark stored;
	uint32_t pop_types = 0;
	uint32_t nations = 0;
	uint32_t cultures = 0;

	explicit listed_conditions(sys::state const& ws) noexcept
		: stored(ws), pop_types(ws.container.pop_type_size()), nations(ws.container.nation_size()),
		  cultures(ws.container.culture_size()) { }
	[[nodiscard]] bool operator==(listed_conditions const&) const noexcept = default;
};

} // namespace

epoch_owned_answers owned_province_answers_of_epoch(sys::state const& ws) {
	if(ws.pop_group_epoch == 0)
		return {};
	// The last list made, kept by every caller that holds it: a new one never disturbs their answers.
	static std::mutex listing;
	static std::shared_ptr<owned_province_answers> listed;
	static std::optional<listed_conditions> listed_from;
	std::lock_guard const hold(listing);
	listed_conditions const now(ws);
	if(!listed || !(*listed_from == now)) {
		auto made = std::make_shared<owned_province_answers>();
		made->clear();
		auto const& c = ws.container;
		for(auto type : c.pop_type_range()) {
			for(auto key : {c.pop_type.migration_target[type], c.pop_type.country_migration_target[type]}) {
				if(!key)
					continue;
				auto const& vm = ws.value_modifiers[key.index()];
				for(uint32_t i = 0; i < vm.segments_count; ++i)
					made->add_condition(ws, ws.value_modifier_segments[vm.first_segment_offset + i].condition);
			}
		}
		made->finish(ws);
		listed = std::move(made);
		listed_from = now;
	}
	// Epochs are numbered for the whole process; 31 bits of them name the generation (never 0).
	uint32_t const generation = uint32_t(ws.pop_group_epoch & 0x7FFF'FFFFu);
	return { listed, generation == 0 ? 1u : generation };
}

} // namespace trigger
