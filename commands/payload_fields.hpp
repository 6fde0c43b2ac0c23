// The field lists of the payloads: what the well-formedness check reads in each payload. Every entry
// is built from the member itself (its offset by offsetof, its kind and count from its type), so a
// list cannot drift from the structure that travels.
//
// A topic header gives each payload with checked fields its list right after the structure:
//   template<> inline constexpr field_list fields_of<move_army_data>{
//   	COMMAND_FIELD(move_army_data, army), COMMAND_FIELD(move_army_data, destination) };
// COMMAND_FIELD takes an id, a float or an array of either (flags: zero_allowed); a byte needs its
// largest legal value (COMMAND_SMALL_FIELD) and a button id its own macro (COMMAND_BUTTON_FIELD).
#pragma once

#include "core/interface/gfx_ids.hpp"
#include "core/state.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

namespace command {

// What a payload field holds, for the well-formedness check.
enum class field_kind : uint8_t {
	// ids: 1 <= id <= the kind's row count, and the row in use where the kind deletes rows
	nation,
	province,
	army,
	navy,
	regiment,
	ship,
	leader,
	war,
	land_battle,
	naval_battle,
	peace_offer,
	wargoal,
	state_instance,
	state_definition,
	national_identity,
	cb_type,
	technology,
	invention,
	factory_type,
	unit_type,
	commodity,
	decision,
	political_party,
	issue_option,
	reform_option,
	national_focus,
	culture,
	movement,
	rebel_faction,
	// a finite 32-bit float
	f32,
	// an unsigned byte no larger than the field's limit
	small_u8,
	// a 1-based button id of the interface definitions
	gui_button,
};

inline constexpr uint8_t zero_allowed = 1;

struct payload_field {
	uint16_t offset = 0; // from the first payload byte
	field_kind kind = field_kind::nation;
	uint8_t flags = 0;   // zero_allowed
	uint8_t count = 1;   // consecutive entries of the same kind (arrays of ids)
	uint8_t limit = 0;   // small_u8: the largest legal value

	friend constexpr bool operator==(payload_field const&, payload_field const&) = default;
};

// The kind of a member of type T (an id or a float); no kind for any other type.
template<typename T>
struct kind_of_member;

#define COMMAND_MEMBER_KIND(type, kind) \
	template<> \
	struct kind_of_member<type> { \
		static constexpr field_kind value = field_kind::kind; \
	};
COMMAND_MEMBER_KIND(dcon::nation_id, nation)
COMMAND_MEMBER_KIND(dcon::province_id, province)
COMMAND_MEMBER_KIND(dcon::army_id, army)
COMMAND_MEMBER_KIND(dcon::navy_id, navy)
COMMAND_MEMBER_KIND(dcon::regiment_id, regiment)
COMMAND_MEMBER_KIND(dcon::ship_id, ship)
COMMAND_MEMBER_KIND(dcon::leader_id, leader)
COMMAND_MEMBER_KIND(dcon::war_id, war)
COMMAND_MEMBER_KIND(dcon::land_battle_id, land_battle)
COMMAND_MEMBER_KIND(dcon::naval_battle_id, naval_battle)
COMMAND_MEMBER_KIND(dcon::peace_offer_id, peace_offer)
COMMAND_MEMBER_KIND(dcon::wargoal_id, wargoal)
COMMAND_MEMBER_KIND(dcon::state_instance_id, state_instance)
COMMAND_MEMBER_KIND(dcon::state_definition_id, state_definition)
COMMAND_MEMBER_KIND(dcon::national_identity_id, national_identity)
COMMAND_MEMBER_KIND(dcon::cb_type_id, cb_type)
COMMAND_MEMBER_KIND(dcon::technology_id, technology)
COMMAND_MEMBER_KIND(dcon::invention_id, invention)
COMMAND_MEMBER_KIND(dcon::factory_type_id, factory_type)
COMMAND_MEMBER_KIND(dcon::unit_type_id, unit_type)
COMMAND_MEMBER_KIND(dcon::commodity_id, commodity)
COMMAND_MEMBER_KIND(dcon::decision_id, decision)
COMMAND_MEMBER_KIND(dcon::political_party_id, political_party)
COMMAND_MEMBER_KIND(dcon::issue_option_id, issue_option)
COMMAND_MEMBER_KIND(dcon::reform_option_id, reform_option)
COMMAND_MEMBER_KIND(dcon::national_focus_id, national_focus)
COMMAND_MEMBER_KIND(dcon::culture_id, culture)
COMMAND_MEMBER_KIND(dcon::movement_id, movement)
COMMAND_MEMBER_KIND(dcon::rebel_faction_id, rebel_faction)
COMMAND_MEMBER_KIND(float, f32)
#undef COMMAND_MEMBER_KIND

// A member, or each element of an array member.
template<typename M>
struct member_shape {
	using element = M;
	static constexpr size_t count = 1;
};
template<typename E, size_t N>
struct member_shape<E[N]> {
	using element = E;
	static constexpr size_t count = N;
};
template<typename E, size_t N>
struct member_shape<std::array<E, N>> {
	using element = E;
	static constexpr size_t count = N;
};

template<typename M>
constexpr payload_field member_field(size_t offset, uint8_t flags = 0) noexcept {
	using shape = member_shape<M>;
	static_assert(sizeof(M) == shape::count * sizeof(typename shape::element));
	static_assert(shape::count <= 255);
	return payload_field{ uint16_t(offset), kind_of_member<typename shape::element>::value, flags, uint8_t(shape::count), 0 };
}
template<typename M>
constexpr payload_field small_member_field(size_t offset, uint8_t limit) noexcept {
	static_assert(std::is_same_v<M, uint8_t>, "a small field is one unsigned byte");
	return payload_field{ uint16_t(offset), field_kind::small_u8, 0, 1, limit };
}
template<typename M>
constexpr payload_field button_member_field(size_t offset, uint8_t flags = 0) noexcept {
	static_assert(std::is_same_v<M, ui::element_definition_id>, "a button field holds an element definition id");
	return payload_field{ uint16_t(offset), field_kind::gui_button, flags, 1, 0 };
}

#define COMMAND_FIELD(P, member, ...) \
	::command::member_field<decltype(P::member)>(offsetof(P, member) __VA_OPT__(, ) __VA_ARGS__)
#define COMMAND_SMALL_FIELD(P, member, limit) \
	::command::small_member_field<decltype(P::member)>(offsetof(P, member), uint8_t(limit))
#define COMMAND_BUTTON_FIELD(P, member, ...) \
	::command::button_member_field<decltype(P::member)>(offsetof(P, member) __VA_OPT__(, ) __VA_ARGS__)

// The checked fields of one payload, at most eight (more fails to compile).
struct field_list {
	std::array<payload_field, 8> entries = {};
	uint8_t count = 0;

	constexpr field_list() noexcept = default;
	constexpr field_list(std::initializer_list<payload_field> fields) noexcept {
		for(auto const& f : fields)
			entries[count++] = f;
	}
	[[nodiscard]] constexpr std::span<payload_field const> span() const noexcept {
		return { entries.data(), count };
	}
};

// The checked fields of payload P: none unless its header gives a list.
template<typename P>
inline constexpr field_list fields_of{};

} // namespace command
