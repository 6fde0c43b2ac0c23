// How a condition code is defined: once, as a template over the lane configuration, from which the
// entries of all six tables are instantiated.
//
// Adding codes. A code is named in trigger/code_list.inc; its leaf lives in the file of its topic
// (trigger_leaves_<topic>.cpp), which
//   1. includes trigger/eval/leaf_support.hpp (the shared helpers) and the rule queries it needs,
//   2. defines the code with TRIGGER_LEAF(name) { ...body... }, a function template over the lane
//      configuration L receiving (node, ws, p, t, f): p and t are slots of L's shapes (`one`,
//      `contig` or `gath`, see trigger/eval/lanes.hpp), f is always `one`; the body returns a bool or
//      a lane mask (bool is copied to four lanes where needed), computed with read/apply/compare_op/
//      compare_to_true so that the same text serves every table,
//   3. ends with TRIGGER_INSTANTIATE(name) for each of its codes, inside namespace trigger. Each code
//      is instantiated in exactly one file (a second one is a link error, a missing one an undefined
//      symbol of the table builder); the always-true, spare and scripted-condition codes live in
//      trigger/eval/fixed_codes.cpp and the scopes in trigger/eval/scopes.cpp.
// A code without a definition keeps the primary template below: its entries assert when evaluated,
// and code_is_defined() reports it, so the cross-form test covers new codes as they are defined.
// The table builder (trigger/eval/tables.cpp) needs no change: it links against the instantiations.
// The cross-form test (tests/script/trigger/eval/forms_test.cpp) runs every defined code over the
// test world of tests/script/trigger/eval/eval_fixture.hpp; data a new code reads goes into that world.
#pragma once
#include "platform/assertion.hpp"
#include "script/trigger/eval/entries.hpp"
#include "script/trigger/eval/lanes.hpp"

namespace trigger {

[[noreturn]] void report_undefined_code(uint16_t code);

// The definition of one code; the primary template stands for a code not defined yet.
template<uint16_t code>
struct code_def {
	static constexpr bool defined = false;
	template<typename L>
	static typename L::result test(uint16_t const*, sys::state const&, typename L::primary, typename L::this_slot, one) {
		report_undefined_code(code);
	}
};

#define TRIGGER_LEAF(name)                                                                                              \
	template<>                                                                                                          \
	struct code_def<codes::name> {                                                                                             \
		static constexpr bool defined = true;                                                                           \
		template<typename L>                                                                                            \
		static auto test(uint16_t const* node, sys::state const& ws, typename L::primary p, typename L::this_slot t,    \
			one f);                                                                                                     \
	};                                                                                                                  \
	template<typename L>                                                                                                \
	auto code_def<codes::name>::test([[maybe_unused]] uint16_t const* node, [[maybe_unused]] sys::state const& ws,            \
		[[maybe_unused]] typename L::primary p, [[maybe_unused]] typename L::this_slot t, [[maybe_unused]] one f)

template<uint16_t code, typename L>
inline typename L::result run_code(uint16_t const* node, sys::state const& ws, typename L::primary p,
	typename L::this_slot t, one f) {
	return to_result<L>(code_def<code>::template test<L>(node, ws, p, t, f));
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
