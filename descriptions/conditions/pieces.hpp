// What the condition describers read and name: slots as typed ids (checked against the kind's rows as
// the evaluator checks them), payload words as numbers and checked ids, and the plain names of the
// objects they show.
#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/layout.hpp"

namespace ui::conditions {

// A slot as an id of the kind the code reads it as: the null id for -1 and for a row past the kind's
// rows (an event's from holding another kind, a stale row).
template<typename Id>
[[nodiscard]] Id slot_id(sys::state const& state, trigger::code_kind kind, int32_t slot) noexcept {
	return Id::from_index(trigger::slot_as_kind(state, kind, slot));
}
[[nodiscard]] inline int32_t slot_of(auto id) noexcept {
	return id.index();
}

[[nodiscard]] inline float payload_float(uint16_t const* node, int word) noexcept {
	return std::bit_cast<float>(uint32_t(node[word]) | (uint32_t(node[word + 1]) << 16));
}
[[nodiscard]] inline int32_t payload_int32(uint16_t const* node, int word) noexcept {
	return int32_t(uint32_t(node[word]) | (uint32_t(node[word + 1]) << 16));
}

// A float cut toward zero to a whole number; NaN gives 0 and values past the range its end (a payload
// from a file may hold anything).
[[nodiscard]] inline int64_t whole_of(float v) noexcept {
	if(!(v == v))
		return 0;
	if(v >= 9.2e18f)
		return INT64_MAX;
	if(v <= -9.2e18f)
		return INT64_MIN;
	return int64_t(v);
}
[[nodiscard]] inline int32_t whole32_of(float v) noexcept {
	int64_t const w = whole_of(v);
	return w > INT32_MAX ? INT32_MAX : w < INT32_MIN ? INT32_MIN : int32_t(w);
}

// The rows of a kind, for checking a payload id; ids of a kind without a count here are not read.
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::nation_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::province_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::state_instance_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::national_identity_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::culture_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::culture_group_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::religion_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::government_type_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::modifier_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::commodity_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::rebel_type_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::technology_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::invention_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::stored_trigger_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::state_definition_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::region_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::ideology_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::pop_type_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::factory_type_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::issue_option_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::cb_type_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::national_focus_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::reform_option_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::issue_id) noexcept;
[[nodiscard]] uint32_t rows_of(sys::state const& state, dcon::reform_id) noexcept;

// A payload word (or its low byte) as an id of the kind; the null id past the kind's rows.
template<typename Id>
[[nodiscard]] Id payload_id(sys::state const& state, uint32_t raw) noexcept {
	return raw <= rows_of(state, Id{}) ? Id::from_value(raw) : Id{};
}

// Plain names (key text without markup); empty for the null id.
[[nodiscard]] std::string nation_name(sys::state const& state, dcon::nation_id n);
[[nodiscard]] std::string state_name(sys::state const& state, dcon::state_instance_id s);
[[nodiscard]] std::string province_name(sys::state const& state, dcon::province_id p);
[[nodiscard]] std::string key_text(sys::state const& state, dcon::text_key key);

} // namespace ui::conditions
