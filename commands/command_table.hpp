// The command table: one row per command type with its payload's layout, its rule and its effect.
// The wire sizes, the well-formedness check, dispatch and the tests all read these rows.
//
// command_table.cpp generates the rows from the command list (command_list.hpp): the topic files
// hold only the payloads, rules and effects that the list names.
#pragma once

#include "commands/commands.hpp"
#include "commands/payload_fields.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace command {

using validate_fn = bool (*)(sys::state const&, command_record const&);
using execute_fn = void (*)(sys::state&, command_record const&);

struct command_row {
	command_type type = command_type::invalid;
	uint8_t wire_size = 76;
	command_kind kind = command_kind::never_valid;
	std::span<payload_field const> fields;
	validate_fn validate = nullptr; // none: valid once well formed
	execute_fn execute = nullptr;
};

// ---- The one adapter from records to rules and effects
//
// A command's rule takes the state, the source and its payload structure (or only the state and the
// source, when it reads no payload); so does its effect, whose result, if any, is dropped. The list
// names them, and these templates read the payload from the record and call them.

// The list's word for a command that has no rule of its own (valid once well formed).
struct no_rule_t {
	friend constexpr bool operator==(no_rule_t, no_rule_t) = default;
};
inline constexpr no_rule_t none{};
// The list's word for a command whose rule and effect its topic file still adapts itself.
struct topic_rows_t {
	friend constexpr bool operator==(topic_rows_t, topic_rows_t) = default;
};
inline constexpr topic_rows_t topic{};

template<typename P>
using payload_rule = bool (*)(sys::state const&, dcon::nation_id, P const&);
using source_rule = bool (*)(sys::state const&, dcon::nation_id);

template<typename P, payload_rule<P> rule>
bool check_payload(sys::state const& s, command_record const& r) {
	return rule(s, r.source, payload_of<P>(r));
}
template<source_rule rule>
bool check_source(sys::state const& s, command_record const& r) {
	return rule(s, r.source);
}
template<typename P, auto effect>
void run_effect(sys::state& s, command_record const& r) {
	if constexpr(std::is_invocable_v<decltype(effect), sys::state&, dcon::nation_id, P const&>)
		(void)effect(s, r.source, payload_of<P>(r));
	else
		(void)effect(s, r.source);
}

// The row's rule for payload P: overload resolution picks the rule's form (and, for a name with
// several overloads, the one that takes P).
template<typename P>
struct rule_of {
	template<payload_rule<P> rule>
	static constexpr validate_fn get() noexcept {
		return &check_payload<P, rule>;
	}
	template<source_rule rule>
	static constexpr validate_fn get() noexcept {
		return &check_source<rule>;
	}
	template<no_rule_t>
	static constexpr validate_fn get() noexcept {
		return nullptr;
	}
	template<topic_rows_t>
	static constexpr validate_fn get() noexcept {
		return nullptr;
	}
};
template<typename P>
struct effect_of {
	template<auto effect>
	static constexpr execute_fn get() noexcept {
		using E = std::remove_cv_t<decltype(effect)>;
		if constexpr(std::is_same_v<E, topic_rows_t> || std::is_same_v<E, no_rule_t>)
			return nullptr;
		else
			return &run_effect<P, effect>;
	}
};

// ---- Rows the notices still build themselves (the list names them `topic`)

// A row whose wire size is the header and the payload structure P.
template<typename P>
constexpr command_row make_row(command_type t, command_kind k, std::span<payload_field const> fields,
	validate_fn v, execute_fn e) noexcept {
	static_assert(sizeof(P) + 4 <= 76);
	return command_row{ t, uint8_t(sizeof(P) + 4), k, fields, v, e };
}
// A row with no payload (wire size 5: the header and one zero byte).
constexpr command_row make_empty_row(command_type t, command_kind k, validate_fn v, execute_fn e) noexcept {
	return command_row{ t, 5, k, {}, v, e };
}
// The rows of the command types whose bodies live above this library (the network's notices),
// which the list leaves to their topic. The program installs them once at start-up, before any
// command is checked or run; until then those types are no command.
void install_rows(std::span<command_row const> rows) noexcept;

// Bytes one entry of a field of this kind takes.
[[nodiscard]] size_t field_width(field_kind k) noexcept;

// The gathered table: the row of a type, or null for a number no command has.
[[nodiscard]] command_row const* find_row(uint8_t type) noexcept;
// Every row, in type order (for tests).
[[nodiscard]] std::span<command_row const* const> all_rows() noexcept;

} // namespace command
