// How a condition code is defined: once, as a template over the lane configuration, from which the
// entries of all six tables are instantiated.
//
// Adding codes. A code is named in trigger/code_list.inc; a code with a payload gets a row of
// detail::payloads in trigger/codes.hpp saying what each payload word holds (its size follows from
// it); its leaf lives in the file of its topic (trigger/eval/leaves_<topic>.cpp), which
//   1. includes trigger/eval/leaf_support.hpp (the shared helpers) and the rule queries it needs,
//   2. defines the code with TRIGGER_LEAF(name) { ...body... }, a function template over the lane
//      configuration L receiving (node, ws, p, t, f): node is the code's view of its words
//      (trigger/eval/leaf_words.hpp): node.code() is the code word whose comparison compare_op and
//      compare_to_true read, node.get<i>() the value beginning at payload word i (1 to 3) as the type
//      its payload kind gives (a float, an integer, a typed id or key), node.slot<i>() an id word as
//      a single slot; a word read as another kind, or where the table has no value, does not compile,
//      and there is no raw access to the words; p and t are slots of L's shapes (`one`,
//      `contig` or `gath`, see trigger/eval/lanes.hpp), f is always `one`; p carries the main kind the
//      code declares in trigger/code_list.inc, t and f the kinds its keyword and scope rows fix
//      (trigger/eval/slot_kinds.hpp), so reading another kind's column through them does not
//      compile, and a slot whose index lies outside its kind's rows arrives empty; the body returns a
//      bool or a lane mask (bool is copied to four lanes where needed), computed with read/apply/compare_op/
//      compare_to_true so that the same text serves every table,
//   3. ends with TRIGGER_INSTANTIATE(name) for each of its codes, inside namespace trigger. Each code
//      is instantiated in exactly one file (a second one is a link error, a missing one an undefined
//      symbol of the table builder); the always-true, spare and scripted-condition codes live in
//      trigger/eval/fixed_codes.cpp and the scopes in trigger/eval/scopes.cpp (a scope's view gives
//      node.scope(), its words for the walk over its members, and node.parameter(), its parameter
//      word as scope_parameter_kind says).
// A new payload kind gets its value type in trigger/eval/leaf_words.hpp (detail::payload_value_of).
// A code without a definition keeps the primary template below: its entries assert when evaluated,
// and code_is_defined() reports it, so the cross-form test covers new codes as they are defined.
// The table builder (trigger/eval/tables.cpp) needs no change: it links against the instantiations.
// The cross-form test (tests/script/trigger/eval/forms_test.cpp) runs every defined code over the
// test world of tests/script/trigger/eval/eval_fixture.hpp; data a new code reads goes into that world.
#pragma once
#include "platform/assertion.hpp"
#include "script/trigger/eval/entries.hpp"
#include "script/trigger/eval/lanes.hpp"
#include "script/trigger/eval/leaf_words.hpp"
#include "script/trigger/slot_kinds.hpp"

namespace trigger {

[[noreturn]] void report_undefined_code(uint16_t code);

// The definition of one code; the primary template stands for a code not defined yet.
template<uint16_t code>
struct code_def {
	static constexpr bool defined = false;
	template<typename L>
	static typename L::result test(leaf_words<code>, sys::state const&, typename L::primary, typename L::this_slot, one) {
		report_undefined_code(code);
	}
};

#define TRIGGER_LEAF(name)                                                                                              \
	template<>                                                                                                          \
	struct code_def<codes::name> {                                                                                             \
		static constexpr bool defined = true;                                                                           \
		template<typename L>                                                                                            \
		static auto test(leaf_words<codes::name> node, sys::state const& ws,                                            \
			kinded<typename L::primary, main_kinds[codes::name]> p,                                                     \
			kinded<typename L::this_slot, other_kinds.this_slot[codes::name]> t, one_of<other_kinds.from_slot[codes::name]> f); \
	};                                                                                                                  \
	template<typename L>                                                                                                \
	auto code_def<codes::name>::test([[maybe_unused]] leaf_words<codes::name> node, [[maybe_unused]] sys::state const& ws, \
		[[maybe_unused]] kinded<typename L::primary, main_kinds[codes::name]> p,                                         \
		[[maybe_unused]] kinded<typename L::this_slot, other_kinds.this_slot[codes::name]> t,                             \
		[[maybe_unused]] one_of<other_kinds.from_slot[codes::name]> f)

// ---- slots as the kind their code reads them as ----

// The rows of a slot kind.
template<code_kind k>
inline uint32_t rows_of(sys::state const& ws) noexcept {
	static_assert(k != code_kind::any && k != code_kind::same);
	if constexpr(k == code_kind::province)
		return ws.container.province_size();
	else if constexpr(k == code_kind::state)
		return ws.container.state_instance_size();
	else if constexpr(k == code_kind::pop)
		return ws.container.pop_size();
	else if constexpr(k == code_kind::nation)
		return ws.container.nation_size();
	else
		return ws.container.rebel_faction_size();
}
// A slot read as kind k: an index outside [0, rows of k) is the empty slot, whatever put it there (an
// event's `from` holding another kind, a stale id). One compare for a single slot, one per four lanes
// for gathered ones and per block for contiguous ones (a block that runs past the rows goes lane by
// lane); a slot of no fixed kind passes as it is.
template<code_kind k>
inline one as_kind(sys::state const& ws, one s) noexcept {
	if constexpr(k == code_kind::any)
		return s;
	else
		return uint32_t(s.index) < rows_of<k>(ws) ? s : one{};
}
template<code_kind k>
inline gath as_kind(sys::state const& ws, gath s) noexcept {
	if constexpr(k == code_kind::any) {
		return s;
	} else {
		// With the sign bit flipped, a signed compare orders the indices as unsigned: -1 is past every row.
		ve::int_vector const flip(INT32_MIN);
		ve::int_vector const bound(int32_t(rows_of<k>(ws) ^ 0x80000000u));
		return gath{ve::select((s.index ^ flip) < bound, s.index, ve::int_vector(-1))};
	}
}
template<code_kind k>
inline contig as_kind(sys::state const&, contig s) noexcept {
	return s;
}

template<uint16_t code, typename L>
inline typename L::result run_code(uint16_t const* node, sys::state const& ws, typename L::primary p,
	typename L::this_slot t, one f);

// A block that runs past its kind's rows goes lane by lane through the scalar form.
template<uint16_t code, typename L>
ve::vbitfield_type run_lanes(uint16_t const* node, sys::state const& ws, typename L::primary p, typename L::this_slot t,
	one f) {
	bool r[4];
	for(int32_t k = 0; k < 4; ++k)
		r[k] = run_code<code, scalar_lanes>(node, ws, one{lane(p, k)}, one{lane(t, k)}, f);
	return ve::vbitfield_type(r[0], r[1], r[2], r[3]);
}

template<uint16_t code, typename L>
inline typename L::result run_code(uint16_t const* node, sys::state const& ws, typename L::primary p,
	typename L::this_slot t, one f) {
	constexpr code_kind main = main_kinds[code];
	constexpr code_kind this_kind = other_kinds.this_slot[code];
	if constexpr(L::four) {
		bool past_rows = false;
		if constexpr(main != code_kind::any && std::is_same_v<typename L::primary, contig>)
			past_rows = uint32_t(p.first) + 4 > rows_of<main>(ws);
		if constexpr(this_kind != code_kind::any && std::is_same_v<typename L::this_slot, contig>)
			past_rows = past_rows || uint32_t(t.first) + 4 > rows_of<this_kind>(ws);
		if(past_rows)
			return run_lanes<code, L>(node, ws, p, t, f);
	}
	constexpr code_kind from_kind = other_kinds.from_slot[code];
	return to_result<L>(code_def<code>::template test<L>(leaf_words<code>(node), ws, with_kind<main>(as_kind<main>(ws, p)),
		with_kind<this_kind>(as_kind<this_kind>(ws, t)), with_kind<from_kind>(as_kind<from_kind>(ws, f))));
}

template<uint16_t code>
bool entries<code>::scalar(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	return run_code<code, scalar_lanes>(node, ws, to_shape(p), to_shape(t), one{f});
}
template<uint16_t code>
ve::vbitfield_type entries<code>::contiguous(uint16_t const* node, sys::state const& ws, contiguous_slots p,
	contiguous_slots t, int32_t f) {
	return run_code<code, contiguous_lanes>(node, ws, to_shape(p), to_shape(t), one{f});
}
template<uint16_t code>
ve::vbitfield_type entries<code>::contiguous_this(uint16_t const* node, sys::state const& ws, int32_t p,
	contiguous_slots t, int32_t f) {
	return run_code<code, contiguous_this_lanes>(node, ws, to_shape(p), to_shape(t), one{f});
}
template<uint16_t code>
ve::vbitfield_type entries<code>::broadcast(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	return run_code<code, broadcast_lanes>(node, ws, to_shape(p), to_shape(t), one{f});
}
template<uint16_t code>
ve::vbitfield_type entries<code>::gathered(uint16_t const* node, sys::state const& ws, gathered_slots p, int32_t t,
	int32_t f) {
	return run_code<code, gathered_lanes>(node, ws, to_shape(p), to_shape(t), one{f});
}
template<uint16_t code>
ve::vbitfield_type entries<code>::gathered_contiguous_this(uint16_t const* node, sys::state const& ws, gathered_slots p,
	contiguous_slots t, int32_t f) {
	return run_code<code, gathered_contiguous_this_lanes>(node, ws, to_shape(p), to_shape(t), one{f});
}
template<uint16_t code>
bool entries<code>::defined() noexcept {
	return code_def<code>::defined;
}

// Instantiations are weak symbols, so a code instantiated in two files would link silently with
// either definition; the marker function makes that a link error.
#define TRIGGER_INSTANTIATE(name)                                                                                       \
	template struct entries<codes::name>;                                                                               \
	void code_instantiated_once_##name() { }

} // namespace trigger
