// Value modifiers weighed for many candidates at once: the parts of their conditions that cannot see
// the candidate are evaluated once and kept, with the same results as the plain evaluation.
//
// A weight is a multiplicative value modifier evaluated with a candidate as the primary slot and the
// same `this` and `from` for every candidate (a pop choosing among its nation's provinces, or among
// nations). A member of a segment's condition that moves to `this` or `from`, or, when every
// candidate is a province of one owner, to the owner, gives the same answer for every candidate: the
// segments are sorted out once per pop, and on the first weight the shared answers (and whether a
// group's shared members decide it) are found for all its candidates. The rest of the condition is
// evaluated per candidate, or for four candidates at once through the gathered forms (one dispatch
// per condition for four candidates; a lane stops multiplying once it is zero, as the scalar form
// stops). Since conditions only read the state, the answers, and so the weights, are those of
// evaluate_multiplicative_modifier bit for bit.
//
// A shared_answers cache keeps those shared answers for the next pop that sees them alike: a shared
// part whose conditions read of the pop (`this`) at most its culture and its province's owner, and
// nothing of `from`, answers alike for every pop of one culture and owner weighing the same candidate
// set with the same conditions (the pops of one province, whose rows lie together, mostly do).
// With the plan of the stored conditions (the pop types' migration weights), it keeps instead each
// shared member's answer for the place the member reads: the candidates' owner, the pop's owner,
// state, province, type, culture or religion (per id of the place, in tables of the thread), the
// date, or the pop itself; a pop then asks again only what no pop of its places asked before. What
// the members of the date, the candidates' owner and the pop's religion decide of the segments is
// kept too, per plan and id, as two sets of segments (those decided, those then holding): a pop
// takes those segments from the sets and walks the members of its other places only in the
// segments they leave open. For the nations that every pop of a type weighs, it also keeps the
// candidate parts that read only the candidate, per nation; for the provinces of an owner, which its
// pops weigh in the same order four at a time, per weights() call of the walk over them (a step: its
// place in the walk and its four candidates), for the next pops of the walk by any plan (alike parts
// of the plans once).
//
// A condition_memo keeps the answers of whole conditions for one slot triple, for several value
// modifiers evaluated with the same slots (the promotion weights of one pop, whose targets often
// repeat the same conditions, which the store keeps once under one key).
//
// A pop_group_answers cache keeps, for a condition_memo of pops, the answers of whole conditions that
// read of the pop only its culture and its province's owner (through its location), for the next
// pops of the same culture and owner.
//
// All keep their answers on the caller's stack, or in tables of the thread under the object's own
// number: one object per caller and thread, never shared (but for caches made to share their tables
// side by side, and the shared_answers made one after another on a thread while a pop_group_epoch
// lives, which take one number: the state stands still meanwhile).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/container_types.hpp"
#include "core/ve/ve.hpp"

namespace sys {
struct state;
}

namespace trigger {

// What a condition reads besides its primary slot, as bits (other: anything else of `this` or `from`,
// or a code whose reads are not listed).
namespace slot_reads {
inline constexpr uint8_t none = 0;
inline constexpr uint8_t this_culture = 1; // the culture of the pop in `this`
inline constexpr uint8_t this_owner = 2;   // the owner of the province of the pop in `this`
inline constexpr uint8_t other = 4;
} // namespace slot_reads
[[nodiscard]] uint8_t slots_read(uint16_t const* node) noexcept;
// What a node reads of its pop when the pop is both its primary and `this` (culture and owner as
// above: through its location to the owner only).
[[nodiscard]] uint8_t reads_of_pop(uint16_t const* node) noexcept;

class shared_answers;
class owned_province_answers;

// The owned-province scopes of the pop types' migration weights (the candidates' weights of the
// movement plans), listed once for the stored conditions, and the generation under which the answers
// of the living pop group epoch are kept: the state stands still while it lives, and each epoch has a
// number of its own. Null outside an epoch. Safe to call from several threads.
struct epoch_owned_answers {
	std::shared_ptr<owned_province_answers const> answers;
	uint32_t generation = 0;
};
[[nodiscard]] epoch_owned_answers owned_province_answers_of_epoch(sys::state const& ws);

// The places of a shared member: the objects whose values fix its answer for every pop and candidate
// (a member reading more than one of them, or anything else of the pop, is the pop's own).
namespace shared_place {
inline constexpr uint32_t everywhere = 0;      // the date
inline constexpr uint32_t candidate_owner = 1; // the one owner of the candidate provinces
inline constexpr uint32_t nation = 2;          // the owner of the pop's province
inline constexpr uint32_t state = 3;
inline constexpr uint32_t province = 4;
inline constexpr uint32_t type = 5;
inline constexpr uint32_t culture = 6;
inline constexpr uint32_t religion = 7;
inline constexpr uint32_t owner_and_culture = 8; // the candidates' owner and the pop's culture
inline constexpr uint32_t pop = 9;
inline constexpr uint32_t count = 10;
// Whether the answers of a place's members are kept for each of its ids at once.
constexpr bool has_ids(uint32_t place) noexcept {
	return place >= candidate_owner && place <= religion;
}
// Whether what a place's members decide of a plan's segments may be kept per id of the place: the
// date, the candidates' owner, whose members a segment asks first after the date's, and the pop's
// religion, whose few ids many pops share (the culture's summaries cost more than they save). A
// segment is decided where any of its shared members decides it, in whatever order they are asked,
// so the union of the summaries is what the walk would find (a summary may answer a member that the
// walk would not have reached, which costs only its evaluation). The members of the other places
// are asked by the pop in the segments these leave open.
constexpr bool is_summarized(uint32_t place) noexcept {
	return place == everywhere || place == candidate_owner || place == religion;
}
// Segments with members of a place with ids that a plan has at least where it keeps the place's
// summaries (for fewer, the walk over their members costs less than a summary per id).
inline constexpr uint32_t least_summarized_segments = 16;
} // namespace shared_place

// A set of planned segments, by index.
struct segment_set {
	static constexpr uint32_t words = 2;
	uint64_t bits[words] = {};
	void add(uint32_t i) noexcept {
		bits[i / 64] |= uint64_t(1) << (i % 64);
	}
	[[nodiscard]] bool has(uint32_t i) const noexcept {
		return (bits[i / 64] >> (i % 64) & 1u) != 0;
	}
};

// Segments of a value modifier whose shared part is kept; later ones are evaluated plainly.
inline constexpr uint32_t candidate_kept_segments = 128;

// The bits of a member listed for a place's summaries: its reference's index in the low 16, its
// segment from segment_shift, and whether the segment is a group, and an or-group.
namespace summary_item {
inline constexpr uint32_t reference_mask = 0xFFFF;
inline constexpr uint32_t segment_shift = 16;
inline constexpr uint32_t segment_mask = candidate_kept_segments - 1;
inline constexpr uint32_t group = 1u << 24;
inline constexpr uint32_t disjunctive = 1u << 25;
static_assert((segment_mask << segment_shift) < group, "a segment's bits stay below its kind's");
} // namespace summary_item

// How a segment's condition is answered: it has none, it is shared, it is a group of shared and
// candidate members, or it reads the candidate alone.
enum class segment_part : uint8_t { none, shared, group, candidate };

// The planned segments of one value modifier weighing candidates that share an owner or not: each
// one's node, factor and how it is answered, and (where a shared_answers keeps them) which of them
// have a shared part that may be kept for the pops of one culture and owner. They depend only on
// the stored conditions.
struct candidate_segments {
	dcon::value_modifier_key key;
	bool same_owner = false;
	uint32_t count = 0; // at most candidate_kept_segments
	uint16_t const* nodes[candidate_kept_segments];
	float factors[candidate_kept_segments];
	segment_part parts[candidate_kept_segments];
	segment_set keepable;
	// Where the plan of the stored conditions lists the shared members of the segments (null: not
	// listed; a pop's shared parts are then evaluated whole, or kept by group): segment i's are
	// shared_refs[shared_first[i]] .. shared_refs[shared_first[i + 1]), by place (the pop's own
	// last), each a member times 16 plus its place; member_nodes gives each member's node as an
	// offset in the stored conditions.
	uint32_t const* shared_refs = nullptr;
	uint32_t const* member_nodes = nullptr;
	uint32_t const* shared_ranks = nullptr; // per reference, its member's rank among those of its place with ids
	uint32_t member_count = 0;
	uint16_t shared_first[candidate_kept_segments + 1] = {};
	segment_set disjunctive; // the or-groups
	// The segments with a shared part (shared ones and groups), and those read per candidate alone;
	// where the shared members are listed, the segments with a listed member of each place (one set
	// per place).
	segment_set listed_parts;
	segment_set candidate_parts;
	segment_set const* place_segments = nullptr;
	uint32_t listed_places = 0; // a bit per place with a listed member
	// Where the plan of the stored conditions lists each group's candidate members (null: not
	// listed): segment i's are group_members[group_first[i]] .. group_members[group_first[i + 1]),
	// in the group's order, as offsets in the stored conditions.
	uint32_t const* group_members = nullptr;
	uint32_t const* group_first = nullptr;
	// A bit per place whose members' decisions are kept per id (see shared_place::is_summarized):
	// the date wherever it has members, a place with ids where least_summarized_segments of the
	// segments have its members.
	uint32_t summarized_places = 0;
	// Where the summarized places' decisions are kept: each such place's members in segment order,
	// summary_items[summary_first[place]] .. summary_items[summary_first[place + 1]), each its
	// reference's index from the plan's first (below 2^16) with its segment and the segment's kind
	// (see summary_item).
	uint32_t const* summary_items = nullptr;
	uint32_t summary_first[shared_place::count + 1] = {};
	// The plan's index among those of the stored conditions, by which its summaries of places are
	// kept (see shared_answers).
	uint32_t plan_index = 0;
	// The segments whose candidate part reads nothing but the candidate: its answer holds for every
	// pop. Where the plan of the stored conditions gives them a place (answer_rows > 0), a cache
	// keeps them per candidate row below answer_rows, at answers_at + the row of a table of the
	// thread.
	segment_set candidate_only;
	uint32_t answers_at = 0;
	uint32_t answer_rows = 0;
	// Where the candidates are the provinces of one owner and the plan of the stored conditions
	// finds enough such segments to pay for it: a cache keeps their answers per step of the walks of
	// the owner's provinces (see candidate_modifier), each segment's under its part's number among
	// the candidate parts of every plan (alike parts once; no_step_part: not kept), per segment.
	bool walks_kept = false;
	uint16_t const* step_parts = nullptr;
};

// The candidate parts kept per step of a walk, and the number of a part that is not kept.
inline constexpr uint32_t candidate_step_parts = 256;
inline constexpr uint16_t no_step_part = 0xFFFF;

// Whether a member of a segment's condition gives the same answer for every candidate (see below),
// and its place where the pop is in `this` and `from` is empty.
[[nodiscard]] bool is_shared_member(uint16_t const* node, bool same_owner) noexcept;
[[nodiscard]] uint32_t shared_member_place(uint16_t const* node, bool same_owner) noexcept;

// Plans the segments of value modifier `key` into `out`, with which of them a shared_answers may keep.
void plan_candidate_segments(sys::state const& ws, dcon::value_modifier_key key, bool same_owner,
	candidate_segments& out) noexcept;

struct pop_condition_plan;
struct candidate_part_answers;
struct candidate_step;
struct place_summary;

class candidate_modifier {
public:
	// `same_owner`: every primary passed to weight() is a province owned by one nation.
	candidate_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t this_slot, int32_t from_slot,
		bool same_owner) noexcept;
	// For the pop of row `pop` in `this` and the empty `from`, starting from the shared answers that
	// the cache keeps for the pops of its culture and owner, and keeping the ones it finds there.
	// `candidate_set` names the candidates: the index of the owner whose provinces are weighed, or -1
	// for nations. One modifier at a time per cache.
	candidate_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t pop, bool same_owner,
		int32_t candidate_set, shared_answers& cache) noexcept;

	// evaluate_multiplicative_modifier(ws, key, primary, this_slot, from_slot).
	[[nodiscard]] float weight(int32_t primary) noexcept;
	// The same for four candidates: lane k for the row in lane k of `primaries`; a lane of -1 is dead
	// and its weight means nothing. At least one lane is live.
	[[nodiscard]] ve::fp_vector weights(ve::int_vector primaries) noexcept;

	// Segments whose shared part is kept; later ones are evaluated plainly.
	static constexpr uint32_t kept_segments = candidate_kept_segments;
	static_assert(kept_segments <= segment_set::words * 64);

private:
	using part = segment_part;

	// What the pop's shared answers fix of the planned segments, found on the first weight.
	void prepare(int32_t primary) noexcept;
	// The same from the segments' conditions (the answers kept for the cache's group, if any).
	void prepare_segments(int32_t primary) noexcept;
	// The same from the listed shared members, answered once per place and kept in the cache.
	void prepare_listed(int32_t primary) noexcept;
	[[nodiscard]] bool listed_member_holds(uint32_t j, int32_t primary, uint32_t* const* rows) noexcept;
	[[nodiscard]] place_summary const& summary_of(uint32_t place, int32_t primary, uint32_t* const* rows,
		segment_set const& skipped) noexcept;
	// Whether the candidate part of planned segment i holds for the candidate: the condition itself,
	// or what a group's candidate members give.
	[[nodiscard]] bool candidate_part(uint32_t i, int32_t primary) noexcept;
	[[nodiscard]] ve::vbitfield_type candidate_part(uint32_t i, ve::int_vector primaries) noexcept;
	// The same kept per candidate where the segment's candidate part reads only the candidate.
	[[nodiscard]] ve::vbitfield_type kept_candidate_part(uint32_t i, ve::int_vector primaries,
		candidate_part_answers* const* lanes) noexcept;
	// The step of the walk over an owner's provinces that a weights() call is, found or begun (null:
	// none kept for the call); and a candidate part evaluated and kept in it.
	[[nodiscard]] candidate_step* walk_step(int32_t const* primaries) noexcept;
	[[nodiscard]] ve::vbitfield_type stepped_candidate_part(uint32_t i, ve::int_vector primaries, candidate_step& step) noexcept;
	// The open segments folded into `v`, the parts that read only the candidate answered by `kept`
	// (null: evaluated).
	template<typename Kept>
	[[nodiscard]] ve::fp_vector fold_open(ve::int_vector primaries, ve::fp_vector v, Kept const& kept) noexcept;
	[[nodiscard]] bool shared_holds(uint32_t i, int32_t primary) noexcept;
	[[nodiscard]] bool shared_decides(uint32_t i, int32_t primary) noexcept;
	void set_shared(uint32_t i, uint8_t v) noexcept;

	sys::state const& ws;
	dcon::value_modifier_key key;
	int32_t this_slot;
	int32_t from_slot;
	bool same_owner;
	// The planned segments (at most kept_segments; later ones are evaluated plainly for each
	// candidate): the modifier's own, or those its cache keeps.
	candidate_segments own;
	candidate_segments const* planned = &own;
	// Once prepared: the planned segments that hold for every candidate, and those whose candidate
	// part decides (the rest fail for every candidate).
	bool prepared = false;
	segment_set fixed_holding;
	segment_set per_candidate;
	// The same as a list in order for weights(): each segment that may hold, and how it is answered.
	uint32_t open_count = 0;
	uint8_t open_segments[kept_segments];
	uint8_t open_kinds[kept_segments];
	// Per segment: what is known of its shared part (0 nothing yet).
	uint8_t shared[kept_segments] = {};
	// The cache's group whose answers this pop shares, and which segments it keeps there.
	shared_answers* cache = nullptr;
	uint32_t group = 0;
	uint32_t stamp = 0;
	segment_set kept;
	// Where the planned segments list their shared members and the cache keeps their answers: the
	// tags of the pop's places (an id plus 1; the pop's own, its visit).
	bool listed = false;
	uint64_t place_tags[shared_place::count] = {};
	// The cache's number in the thread's tables (0: none kept).
	uint32_t table_object = 0;
	// Where the candidates are the provinces of one owner and the plan has candidate parts that read
	// only the candidate: the pop's walk over them (the owner; ~0: none kept), and the weights()
	// calls made so far, each a step of the walk. The pops of an owner weigh the same provinces in
	// the same order, four at a time, and every plan's alike candidate parts answer alike.
	uint32_t walk = ~0u;
	uint32_t walk_calls = 0;
	// Where weights() finds every lane's candidate parts kept: the last set of per-candidate
	// segments found holding for a lane, and the weight they give.
	bool last_weight_known = false;
	float last_weight = 0.0f;
	uint64_t last_holding[segment_set::words] = {};
};

class shared_answers {
public:
	// Groups of pops kept at once; a new group replaces the oldest.
	static constexpr uint32_t groups = 4;

	shared_answers() noexcept = default;
	// Taking the planned segments of the pop types' migration weights from the plan of the stored
	// conditions, made once for them, with room for the answers of their listed shared members.
	explicit shared_answers(pop_condition_plan const& stored);
	// The same, sharing with `alongside` (and the others that share with it) what they keep of
	// candidates and of members of places with ids: for caches used side by side while the state
	// stands still (none outlives that, nor `alongside`).
	shared_answers(pop_condition_plan const& stored, shared_answers& alongside);
	shared_answers(shared_answers const&) = delete;
	shared_answers& operator=(shared_answers const&) = delete;

	// Pops that found their group kept, and pops that made a new one, since the cache was made;
	// with the listed members of the stored conditions' plan, members (and summaries of places)
	// answered from what was kept, and members evaluated.
	[[nodiscard]] uint32_t hits() const noexcept { return found; }
	[[nodiscard]] uint32_t misses() const noexcept { return made; }

private:
	friend class candidate_modifier;
	struct group {
		uint32_t stamp = 0; // 0: empty
		bool same_owner = false;
		int32_t candidate_set = 0;
		int32_t culture = 0;
		int32_t owner = 0;
		uint32_t segments = 0;
		segment_set kept; // segment i's shared answer is kept here
		dcon::trigger_key conditions[candidate_modifier::kept_segments];
		uint8_t answers[candidate_modifier::kept_segments];
	};
	group kept[groups];
	uint32_t next = 0;
	pop_condition_plan const* stored = nullptr;
	// The planned segments of the latest modifiers weighed through the cache (one at a time, so that
	// none in use is replaced).
	static constexpr uint32_t plan_slots = 16;
	candidate_segments plans[plan_slots];
	uint32_t plan_count = 0;
	uint32_t next_plan = 0;
	uint32_t stamps = 0;
	// Per listed member of no place with ids, kept_ways entries: the tag of a place it was answered
	// for times 2 plus its answer (0: none), the latest replacing the oldest; and the count of the
	// pops' visits, the tags of the pops' own members.
	static constexpr uint32_t kept_ways = 4;
	std::vector<uint64_t> member_kept;
	uint32_t visits = 0;
	// The cache's number in the thread's tables of candidate parts and of the answers of members of
	// places with ids (0: not taken yet), and where each place's rows of the latter begin and how
	// many members a row holds (a row per id, by tag).
	uint32_t table_object = 0;
	uint32_t place_base[shared_place::count] = {};
	uint32_t place_stride[shared_place::count] = {};
	// Where each summarized place's summaries begin in the thread's table, a row per plan and id (by
	// tag), and how many tags a plan's rows span.
	uint32_t summary_base[shared_place::count] = {};
	uint32_t summary_stride[shared_place::count] = {};
	// The owners whose provinces the walks may weigh (a walk per owner, for every plan).
	uint32_t walk_sets = 0;
	shared_answers* leader = nullptr; // the cache whose number and layout this one takes
	void take_tables(sys::state const& ws) noexcept;
	uint32_t found = 0;
	uint32_t made = 0;
};

class pop_group_answers {
public:
	pop_group_answers() noexcept = default;
	pop_group_answers(pop_group_answers const&) = delete;
	pop_group_answers& operator=(pop_group_answers const&) = delete;

	static constexpr uint32_t kept_conditions = 16;

	// Conditions answered from the group, and conditions evaluated and kept for it, since it was made.
	[[nodiscard]] uint32_t hits() const noexcept { return found; }
	[[nodiscard]] uint32_t misses() const noexcept { return made; }

private:
	friend class condition_memo;
	int32_t culture = -1;
	int32_t owner = -1;
	uint32_t count = 0;
	dcon::trigger_key keys[kept_conditions];
	bool answers[kept_conditions] = {};
	// Conditions known to read more of the pop (for any group).
	uint32_t other_count = 0;
	dcon::trigger_key others[kept_conditions];
	uint32_t found = 0;
	uint32_t made = 0;
};

class condition_memo {
public:
	condition_memo(sys::state const& ws, int32_t primary, int32_t this_slot, int32_t from_slot) noexcept
		: ws(ws), primary(primary), this_slot(this_slot), from_slot(from_slot) { }
	// For the pop of row `pop` as primary and `this` (the empty `from`), answering the conditions
	// that read of it only its culture and owner from `group`, and keeping them there.
	condition_memo(sys::state const& ws, int32_t pop, pop_group_answers& group) noexcept;

	// evaluate(ws, key, primary, this_slot, from_slot), kept for the next call with the same key.
	[[nodiscard]] bool holds(dcon::trigger_key key) noexcept;
	// evaluate_additive_modifier(ws, key, primary, this_slot, from_slot) with the memo's answers.
	[[nodiscard]] float additive(dcon::value_modifier_key key) noexcept;

	static constexpr uint32_t kept_conditions = 32;

private:
	[[nodiscard]] bool group_holds(dcon::trigger_key key) noexcept;

	sys::state const& ws;
	int32_t primary;
	int32_t this_slot;
	int32_t from_slot;
	uint32_t count = 0;
	dcon::trigger_key keys[kept_conditions];
	bool answers[kept_conditions] = {};
	pop_group_answers* group = nullptr;
};

} // namespace trigger
